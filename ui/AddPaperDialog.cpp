#include "ui/AddPaperDialog.h"

#include "session/PaperListLoad.h"
#include "session/Session.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

AddPaperDialog::AddPaperDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(QStringLiteral("用紙の追加"));
    auto* form = new QFormLayout(this);
    auto* pathRow = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("ScanPath"));
    path_->setMinimumWidth(360);
    auto* browse = new QPushButton(QStringLiteral("参照…"), this);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(browse);
    form->addRow(QStringLiteral("用紙画像 (JPEG/PNG)"), pathRow);
    resolution_ = new QLabel(this);
    form->addRow(QStringLiteral("解像度"), resolution_);
    for (QDoubleSpinBox** box : {&width_, &height_}) {
        *box = new QDoubleSpinBox(this);
        (*box)->setRange(10, 1000);
        (*box)->setDecimals(1);
        (*box)->setSuffix(QStringLiteral(" mm"));
    }
    form->addRow(QStringLiteral("用紙の幅"), width_);
    form->addRow(QStringLiteral("用紙の高さ"), height_);
    kind_ = new QComboBox(this);
    kind_->addItems({PaperKind::Receipt, PaperKind::Delivery});
    form->addRow(QStringLiteral("用紙タイプ"), kind_);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("PaperName"));
    form->addRow(QStringLiteral("表示用紙名"), name_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("追加"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);

    connect(browse, &QPushButton::clicked, this, &AddPaperDialog::ChooseScan);
    connect(path_, &QLineEdit::editingFinished, this, &AddPaperDialog::LoadScan);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddPaperDialog::Add);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void AddPaperDialog::ChooseScan() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("用紙画像を選ぶ"), QDir::homePath(),
                                                      QStringLiteral("用紙画像 (*.jpg *.jpeg *.png);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    path_->setText(path);
    LoadScan();
}

void AddPaperDialog::LoadScan() {
    const QString path = path_->text().trimmed();
    if (path.isEmpty() || (scan_ && path_->property("loaded").toString() == path)) return;
    QString error;
    scan_ = ReadPaperScan(path, &error);
    path_->setProperty("loaded", scan_ ? path : QString());
    if (!scan_) {
        resolution_->clear();
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    resolution_->setText(QStringLiteral("%1 × %2 ドット、%3 dpi")
                             .arg(scan_->image.width())
                             .arg(scan_->image.height())
                             .arg(qRound(scan_->dotsPerInch)));
    width_->setValue(scan_->WidthMm());
    height_->setValue(scan_->HeightMm());
    if (name_->text().isEmpty()) name_->setText(QFileInfo(path).completeBaseName());
}

void AddPaperDialog::Add() {
    LoadScan();
    if (!scan_) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("用紙画像を選んで下さい"));
        return;
    }
    const NewPaper paper{name_->text().trimmed(), kind_->currentText(),
                         ScanAtPaperResolution(scan_->image, width_->value(), height_->value())};
    const AddedPaper added = AddPaper(session_.appFolder, QDir::current().absoluteFilePath(kPaperListFile),
                                      session_.papers, paper);
    if (!added.error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), added.error);
        return;
    }
    added_ = added.entry.displayName;
    accept();
}
