#include "ui/LedgerWindow.h"

#include "app/LedgerActions.h"
#include "app/LedgerCheck.h"
#include "base/AppError.h"
#include "base/Guarded.h"
#include "layout/PaperList.h"
#include "ledger/IssueEntry.h"
#include "ledger/LedgerExport.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/SearchKeys.h"
#include "session/Session.h"
#include "ui/LedgerModel.h"
#include "ui/MonthChart.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kShownRows = 5000;  // the newest rows of a search; the CSV export writes them all

QPushButton* Button(QWidget* parent, QLayout* layout, const QString& caption, const std::function<void()>& action) {
    auto* button = new QPushButton(caption, parent);
    QObject::connect(button, &QPushButton::clicked, parent, action);
    layout->addWidget(button);
    return button;
}

QLineEdit* Field(QWidget* parent, QLayout* layout, const QString& placeholder, int width) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFixedWidth(width);
    layout->addWidget(field);
    return field;
}

}  // namespace

LedgerWindow::LedgerWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), model_(new LedgerModel(this)), summary_(new SummaryModel(this)) {
    setWindowTitle(QStringLiteral("発行台帳"));
    resize(1200, 640);
    auto* tabs = new QTabWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);

    // The rows.
    auto* rowsPage = new QWidget(tabs);
    auto* rowsLayout = new QVBoxLayout(rowsPage);
    auto* keys = new QHBoxLayout;
    keys->addWidget(new QLabel(QStringLiteral("日付"), rowsPage));
    from_ = Field(rowsPage, keys, QStringLiteral("2024-05-01"), 100);
    keys->addWidget(new QLabel(QStringLiteral("～"), rowsPage));
    to_ = Field(rowsPage, keys, QStringLiteral("2024-05-31"), 100);
    keys->addWidget(new QLabel(QStringLiteral("金額"), rowsPage));
    minAmount_ = Field(rowsPage, keys, QStringLiteral("下限"), 90);
    keys->addWidget(new QLabel(QStringLiteral("～"), rowsPage));
    maxAmount_ = Field(rowsPage, keys, QStringLiteral("上限"), 90);
    keys->addWidget(new QLabel(QStringLiteral("宛名"), rowsPage));
    name_ = Field(rowsPage, keys, QStringLiteral("名前の一部"), 160);
    kind_ = new QComboBox(rowsPage);
    kind_->addItems({QStringLiteral("すべての種類"), PaperKind::Receipt, PaperKind::Delivery});
    keys->addWidget(kind_);
    only_ = new QComboBox(rowsPage);
    only_->addItems({QStringLiteral("すべての行"), QStringLiteral("取消のみ"), QStringLiteral("再発行のみ")});
    keys->addWidget(only_);
    Button(rowsPage, keys, QStringLiteral("検索"), [this] { Run([this] { Search(); }); });
    keys->addStretch();
    rowsLayout->addLayout(keys);
    for (QLineEdit* field : {from_, to_, minAmount_, maxAmount_, name_})
        connect(field, &QLineEdit::returnPressed, this, [this] { Run([this] { Search(); }); });

    table_ = new QTableView(rowsPage);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setAlternatingRowColors(true);
    connect(table_, &QTableView::doubleClicked, this, [this] {
        Run([this] {
            if (const LedgerEntry* row = Selected()) OpenLedgerRow(session_, *row);
        });
    });
    rowsLayout->addWidget(table_, 1);

    auto* actions = new QHBoxLayout;
    count_ = new QLabel(rowsPage);
    actions->addWidget(count_);
    actions->addStretch();
    Button(rowsPage, actions, QStringLiteral("ページに開く"), [this] {
        Run([this] {
            if (const LedgerEntry* row = Selected()) OpenLedgerRow(session_, *row);
        });
    });
    Button(rowsPage, actions, QStringLiteral("再発行として印刷"), [this] {
        Run([this] {
            if (const LedgerEntry* row = Selected()) {
                ReprintAsReissue(session_, *row);
                Search();
            }
        });
    });
    Button(rowsPage, actions, QStringLiteral("取消..."), [this] { Run([this] { Void(); }); });
    Button(rowsPage, actions, QStringLiteral("PDFを開く"), [this] { Run([this] { OpenPdf(); }); });
    Button(rowsPage, actions, QStringLiteral("CSV出力 (UTF-8)"), [this] { Run([this] { ExportRows(false); }); });
    Button(rowsPage, actions, QStringLiteral("CSV出力 (Shift_JIS)"), [this] { Run([this] { ExportRows(true); }); });
    Button(rowsPage, actions, QStringLiteral("台帳の検証"), [this] { Run([this] { Verify(); }); });
    Button(rowsPage, actions, QStringLiteral("台帳をサーバーへ移行"), [this] {
        Run([this] {
            const QString done = MigrateLedgerToServer(session_);
            if (!done.isEmpty()) session_.dialogs.Show({QStringLiteral("台帳をサーバーへ移行"), done, MessageIcon::Information, MessageButtons::Ok});
        });
    });
    rowsLayout->addLayout(actions);
    tabs->addTab(rowsPage, QStringLiteral("発行一覧"));

    // The monthly summary.
    auto* summaryPage = new QWidget(tabs);
    auto* summaryLayout = new QVBoxLayout(summaryPage);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("年"), summaryPage));
    year_ = new QSpinBox(summaryPage);
    year_->setRange(2000, 2100);
    year_->setValue(session_.now().date().year());
    yearRow->addWidget(year_);
    Button(summaryPage, yearRow, QStringLiteral("集計"), [this] { Run([this] { Summarise(); }); });
    Button(summaryPage, yearRow, QStringLiteral("CSV出力"), [this] { Run([this] { ExportSummary(); }); });
    yearRow->addStretch();
    summaryLayout->addLayout(yearRow);
    chart_ = new MonthChart(summaryPage);
    summaryLayout->addWidget(chart_, 1);
    auto* totals = new QTableView(summaryPage);
    totals->setModel(summary_);
    totals->verticalHeader()->hide();
    totals->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    summaryLayout->addWidget(totals, 1);
    tabs->addTab(summaryPage, QStringLiteral("月別集計"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) Run([this] { Summarise(); });
    });

    // Rows another program adds to a server's ledger show as they come, without asking the server
    // again and again. A refresh that fails says so under the table, not in a box that would
    // pop up at every row another PC adds.
    try {
        SessionLedger(session_).WatchNewRows(this, [this] {
            if (!isVisible()) return;
            try {
                Search();
            } catch (const AppError& e) {
                count_->setText(e.message());
            }
        });
    } catch (const AppError&) {
        // No ledger: the window's first search says why.
    }
}

void LedgerWindow::Run(const std::function<void()>& action) { Guarded(session_.dialogs, action); }

const LedgerEntry* LedgerWindow::Selected() {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) throw AppError(QStringLiteral("行を選んでください"));
    return model_->RowAt(rows.front().row());
}

LedgerQuery LedgerWindow::Keys() const {
    LedgerQuery query;
    const auto date = [](QLineEdit* field, QDate& into) {
        if (field->text().trimmed().isEmpty()) return;
        const std::optional<QDate> d = SearchDate(field->text().trimmed());
        if (!d) throw AppError(QStringLiteral("日付「%1」が読めません（2024-05-17 の形で入力してください）").arg(field->text()));
        into = *d;
    };
    const auto amount = [](QLineEdit* field, std::optional<qint64>& into) {
        if (field->text().trimmed().isEmpty()) return;
        into = SearchAmount(field->text().trimmed());
        if (!into) throw AppError(QStringLiteral("金額「%1」が数値ではありません").arg(field->text()));
    };
    date(from_, query.from);
    date(to_, query.to);
    amount(minAmount_, query.minAmount);
    amount(maxAmount_, query.maxAmount);
    query.counterpart = name_->text().trimmed();
    if (kind_->currentIndex() > 0) query.kind = kind_->currentText();
    query.only = static_cast<LedgerQuery::Only>(only_->currentIndex());
    return query;
}

void LedgerWindow::Search() {
    LedgerQuery query = Keys();
    query.limit = kShownRows;
    model_->SetRows(SessionLedger(session_).Find(query));
    count_->setText(model_->rowCount() == kShownRows ? QStringLiteral("新しい %1 行を表示").arg(kShownRows)
                                                     : QStringLiteral("%1 行").arg(model_->rowCount()));
}

void LedgerWindow::Summarise() {
    const int year = year_->value();
    const QVector<MonthTotals> months = SessionLedger(session_).Summary(QDate(year, 1, 1), QDate(year, 12, 31));
    summary_->SetMonths(months);
    chart_->SetMonths(months);
}

void LedgerWindow::Void() {
    const LedgerEntry* row = Selected();
    VoidableOriginal(SessionLedger(session_), row->number);
    bool ok = false;
    const QString reason = QInputDialog::getText(this, QStringLiteral("取消"),
                                                 QStringLiteral("発行番号 %1 を取り消します。理由を入力してください：").arg(row->number),
                                                 QLineEdit::Normal, {}, &ok);
    if (!ok) return;
    const LedgerEntry added = VoidRow(SessionLedger(session_), row->number, reason, CurrentUser(), session_.now());
    Search();
    session_.SetStatus(QStringLiteral("発行番号 %1 を取り消しました（発行番号 %2）").arg(*added.refersTo).arg(added.number));
}

void LedgerWindow::OpenPdf() {
    const LedgerEntry* row = Selected();
    QDesktopServices::openUrl(QUrl::fromLocalFile(KeptPdfOf(session_, *row)));
}

void LedgerWindow::ExportRows(bool cp932) {
    // The same keys as the table, without its limit of rows shown.
    const LedgerQuery query = Keys();
    const std::optional<QString> path = session_.dialogs.SaveFile(
        {{}, QStringLiteral("CSVファイル (*.csv)|*.csv"), QStringLiteral("発行台帳.csv"), QStringLiteral("csv")});
    if (!path) return;
    const QVector<LedgerEntry> rows = SessionLedger(session_).Find(query);
    ExportLedgerCsv(*path, rows, cp932 ? CsvEncoding::Cp932 : CsvEncoding::Utf8WithBom);
    session_.SetStatus(QStringLiteral("%1 行を %2 に書き出しました").arg(rows.size()).arg(*path));
}

void LedgerWindow::ExportSummary() {
    const std::optional<QString> path =
        session_.dialogs.SaveFile({{}, QStringLiteral("CSVファイル (*.csv)|*.csv"), QStringLiteral("月別集計.csv"), QStringLiteral("csv")});
    if (!path) return;
    Summarise();
    ExportSummaryCsv(*path, summary_->Months(), CsvEncoding::Utf8WithBom);
}

void LedgerWindow::Verify() {
    const ChainCheck check = VerifySessionLedger(session_);
    const QString text = check.firstBroken
                             ? QStringLiteral("台帳の検証：発行番号 %1 でつながりが切れています。\n%2").arg(*check.firstBroken).arg(check.why)
                             : QStringLiteral("台帳の検証：%1 行、すべてつながっています。").arg(check.rows);
    session_.dialogs.Show({QStringLiteral("台帳の検証"), text,
                           check.firstBroken ? MessageIcon::Warning : MessageIcon::Information, MessageButtons::Ok});
}
