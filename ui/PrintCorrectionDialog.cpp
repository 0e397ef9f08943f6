#include "ui/PrintCorrectionDialog.h"

#include "base/AppError.h"
#include "base/Guarded.h"
#include "printing/TestSheet.h"
#include "session/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PrintCorrectionDialog::PrintCorrectionDialog(Session& session, const CorrectionTarget& target,
                                             const PrintCorrection& stored, const PrintMethod& method,
                                             QWidget* parent)
    : QDialog(parent), session_(session), printerName_(target.printerName) {
    setObjectName(QStringLiteral("PrintCorrectionDialog"));
    setWindowTitle(QStringLiteral("印字位置の調整"));
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(QStringLiteral("プリンタ：%1\n用紙：%2").arg(target.printerName, target.paperName), this);
    about->setObjectName(QStringLiteral("CorrectionTarget"));
    layout->addWidget(about);

    auto* grid = new QGridLayout;
    const CorrectionTexts texts = FormatCorrection(stored);
    offsetX_ = AddField(grid, 0, QStringLiteral("左右の位置"), QStringLiteral("mm（＋で右へ、0.1 mm 刻み、±20 mm まで）"),
                        QStringLiteral("CorrectionOffsetX"), texts.offsetX);
    offsetY_ = AddField(grid, 1, QStringLiteral("上下の位置"), QStringLiteral("mm（＋で下へ、0.1 mm 刻み、±20 mm まで）"),
                        QStringLiteral("CorrectionOffsetY"), texts.offsetY);
    scaleX_ = AddField(grid, 2, QStringLiteral("左右の倍率"), QStringLiteral("%（＋で伸ばす、0.05 % 刻み、±3 % まで）"),
                       QStringLiteral("CorrectionScaleX"), texts.scaleX);
    scaleY_ = AddField(grid, 3, QStringLiteral("上下の倍率"), QStringLiteral("%（＋で伸ばす、0.05 % 刻み、±3 % まで）"),
                       QStringLiteral("CorrectionScaleY"), texts.scaleY);
    layout->addLayout(grid);

    // The printer's own setting, the same for all its papers.
    auto* methodGrid = new QGridLayout;
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("PrintMethod"));
    method_->addItems({kDriverMethodText, kEscpMethodText});
    method_->setCurrentIndex(method.escp ? 1 : 0);
    resolution_ = new QComboBox(this);
    resolution_->setObjectName(QStringLiteral("EscpResolution"));
    resolution_->addItems({QStringLiteral("180×180 dpi"), QStringLiteral("360×180 dpi")});
    resolution_->setCurrentIndex(method.dotsPerInchX == 360 ? 1 : 0);
    device_ = new QLineEdit(method.device, this);
    device_->setObjectName(QStringLiteral("EscpDevice"));
    device_->setPlaceholderText(QStringLiteral("空欄：プリンタのキューへ"));
    methodGrid->addWidget(new QLabel(QStringLiteral("印字方式"), this), 0, 0);
    methodGrid->addWidget(method_, 0, 1);
    methodGrid->addWidget(new QLabel(QStringLiteral("このプリンタのすべての用紙に使います（保存すると有効）"), this), 0, 2);
    methodGrid->addWidget(new QLabel(QStringLiteral("ESC/P の解像度"), this), 1, 0);
    methodGrid->addWidget(resolution_, 1, 1);
    methodGrid->addWidget(new QLabel(QStringLiteral("接続先デバイス"), this), 2, 0);
    methodGrid->addWidget(device_, 2, 1);
    methodGrid->addWidget(new QLabel(QStringLiteral("キューのないプリンタのみ（例 /dev/usb/lp0）"), this), 2, 2);
    printerFont_ = new QCheckBox(kPrinterFontText, this);
    printerFont_->setObjectName(QStringLiteral("EscpPrinterFont"));
    printerFont_->setChecked(method.printerFont);
    methodGrid->addWidget(printerFont_, 3, 1);
    methodGrid->addWidget(
        new QLabel(QStringLiteral("文字をプリンタ内蔵の書体と大きさで速く印字します（線や記号は画像のまま）"), this), 3, 2);
    const auto escpOnly = [this] {
        const bool escp = method_->currentIndex() == 1;
        resolution_->setEnabled(escp);
        device_->setEnabled(escp);
        printerFont_->setEnabled(escp);
    };
    escpOnly();
    connect(method_, &QComboBox::currentIndexChanged, this, escpOnly);
    layout->addLayout(methodGrid);
    layout->addWidget(new QLabel(
        QStringLiteral("テスト印字を用紙に重ね、ずれを読み取って入力して下さい。\nもう一度テスト印字すると結果を確かめられます。"),
        this));

    auto* buttons = new QDialogButtonBox(this);
    auto* testPrint = buttons->addButton(QStringLiteral("テスト印字"), QDialogButtonBox::ActionRole);
    auto* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    auto* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    testPrint->setObjectName(QStringLiteral("CorrectionTestPrint"));
    save->setObjectName(QStringLiteral("CorrectionSave"));
    close->setObjectName(QStringLiteral("CorrectionClose"));
    layout->addWidget(buttons);

    connect(testPrint, &QPushButton::clicked, this,
            [this] { Guarded(session_.dialogs, [this] { PrintTestSheet(session_, Typed()); }); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (Guarded(session_.dialogs, [this] {
                ParseCorrection(Typed());  // a bad value stores neither
                StorePrintMethod(session_.settingsPath, printerName_, TypedMethod());
                SaveCorrection(session_, Typed());
            }))
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* PrintCorrectionDialog::AddField(QGridLayout* grid, int row, const QString& label, const QString& hint,
                                           const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setMaximumWidth(80);
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(hint, this), row, 2);
    return edit;
}

CorrectionTexts PrintCorrectionDialog::Typed() const {
    return {offsetX_->text(), offsetY_->text(), scaleX_->text(), scaleY_->text()};
}

PrintMethod PrintCorrectionDialog::TypedMethod() const {
    return {method_->currentIndex() == 1, resolution_->currentIndex() == 1 ? 360 : 180, device_->text().trimmed(),
            printerFont_->isChecked()};
}

void OpenPrintCorrectionDialog(Session& session, QWidget* parent) {
    const CorrectionTarget target = CurrentCorrectionTarget(session);
    if (session.settingsPath.isEmpty()) throw AppError(QStringLiteral("設定ファイルの場所が決まっていません"));
    PrintCorrectionDialog dialog(session, target, CurrentCorrection(session),
                                 ReadPrintMethod(session.settingsPath, target.printerName), parent);
    dialog.exec();
}
