#include "ui/MappingDialog.h"

#include "base/AppError.h"
#include "base/Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNone = QStringLiteral("（なし）");
constexpr int kColumnsPerField = 3;
constexpr int kPreviewRows = 5;

// The preview's columns: the slip's fields a shop checks at a glance.
const char* const kPreviewCaptions[] = {"行", "注文番号", "郵便番号", "住所", "氏名", "品名", "時間帯", "問題"};

}  // namespace

MappingDialog::MappingDialog(const List& list, const std::optional<ListMapping>& kept, const QString& folder,
                             Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), list_(list), folder_(folder), dialogs_(dialogs) {
    setObjectName(QStringLiteral("MappingDialog"));
    setWindowTitle(QStringLiteral("項目の対応付け"));
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("名前"), this));
    name_ = new QLineEdit(kept ? kept->name : QFileInfo(list.path).completeBaseName(), this);
    name_->setObjectName(QStringLiteral("MappingName"));
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("伝票の項目"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("一覧の列（分かれているときは続けて選びます）"), this), 0, 1, 1, kColumnsPerField);
    const QStringList& fields = MappedFields();
    for (int f = 0; f < fields.size(); ++f) {
        grid->addWidget(new QLabel(fields[f], this), f + 1, 0);
        const QStringList chosen = kept ? kept->Columns(fields[f]) : QStringList();
        std::vector<QComboBox*> combos;
        for (int c = 0; c < kColumnsPerField; ++c) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(QStringLiteral("Pick_%1_%2").arg(f).arg(c));
            combo->addItem(kNone);
            combo->addItems(list.header);
            const int at = combo->findText(chosen.value(c));
            combo->setCurrentIndex(at > 0 ? at : 0);
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { ShowPreview(); });
            grid->addWidget(combo, f + 1, c + 1);
            combos.push_back(combo);
        }
        picks_.push_back(std::move(combos));
    }
    layout->addLayout(grid);

    layout->addWidget(new QLabel(QStringLiteral("最初の %1 件の伝票").arg(kPreviewRows), this));
    preview_ = new QTableWidget(0, int(std::size(kPreviewCaptions)), this);
    preview_->setObjectName(QStringLiteral("MappingPreview"));
    QStringList captions;
    for (const char* caption : kPreviewCaptions) captions << QString::fromUtf8(caption);
    preview_->setHorizontalHeaderLabels(captions);
    preview_->verticalHeader()->hide();
    preview_->horizontalHeader()->setStretchLastSection(true);
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setWordWrap(false);
    preview_->verticalHeader()->setDefaultSectionSize(preview_->fontMetrics().height() + 6);
    int column = 0;
    for (const int width : {40, 90, 80, 260, 110, 170, 70}) preview_->setColumnWidth(column++, width);
    layout->addWidget(preview_, 1);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("MappingProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(problem_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("SaveMapping"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the preview's slips, within the screen the window is on.
    const QRect room = parent && parent->screen() ? parent->screen()->availableGeometry() : QRect(0, 0, 1000, 740);
    resize(std::min(1000, room.width() - 40), std::min(740, room.height() - 20));
    ShowPreview();
}

ListMapping MappingDialog::Mapping() const {
    ListMapping mapping;
    mapping.name = name_->text();
    mapping.header = list_.header;
    const QStringList& fields = MappedFields();
    for (int f = 0; f < fields.size(); ++f) {
        QStringList columns;
        for (const QComboBox* combo : picks_[f])
            if (combo->currentIndex() > 0) columns << combo->currentText();
        if (!columns.isEmpty()) mapping.columns.insert(fields[f], columns);
    }
    return mapping;
}

void MappingDialog::Pick(const QString& field, const QStringList& columns) {
    const std::vector<QComboBox*>& combos = picks_[MappedFields().indexOf(field)];
    for (int c = 0; c < kColumnsPerField; ++c) {
        const int at = combos[c]->findText(columns.value(c));
        combos[c]->setCurrentIndex(at > 0 ? at : 0);
    }
}

void MappingDialog::SetName(const QString& name) { name_->setText(name); }

bool MappingDialog::Save() {
    const ListMapping mapping = Mapping();
    try {
        const QString incomplete = mapping.Incomplete();
        if (!incomplete.isEmpty()) throw AppError(incomplete);
        SaveListMapping(folder_, mapping);
    } catch (const AppError& e) {
        ShowInputError(dialogs_, e.message());
        return false;
    }
    return true;
}

void MappingDialog::ShowPreview() {
    preview_->setRowCount(0);
    const ListMapping mapping = Mapping();
    problem_->setText(mapping.Incomplete());
    if (!problem_->text().isEmpty()) return;
    QString error;
    const std::unique_ptr<OrderReader> reader =
        OpenOrders(list_.path, OrderFormat::Mapped, list_.paper, list_.widths, &error, {mapping});
    if (!reader) {
        problem_->setText(error);
        return;
    }
    const CsvColumns& columns = *reader->Columns();
    for (int r = 0; r < kPreviewRows; ++r) {
        const std::optional<OrderRow> row = reader->Next();
        if (!row) break;
        const auto cell = [&](const char* caption) { return CellOf(columns, row->values, QString::fromUtf8(caption)); };
        const QString address = QStringList{cell("お届け先 住所 １"), cell("お届け先 住所 ２"), cell("お届け先 住所 ３")}.join(u' ').trimmed();
        const QString items = QStringList{cell("品名 １"), cell("品名 ２"), cell("品名 ３"), cell("品名 ４")}.join(u' ').trimmed();
        const QStringList texts{QString::number(row->line), row->reference, cell("お届け先 郵便番号"), address,
                                cell("お届け先 氏名"), items, row->timeSlot, row->error.isEmpty() ? row->notes.join(u' ') : row->error};
        preview_->insertRow(r);
        for (int c = 0; c < texts.size(); ++c) preview_->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
}
