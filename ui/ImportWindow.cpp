/*
 * Builds the CSV import window and runs its flow: a file is read into an OrderImport shown through
 * ImportModel, a selected row's slip opens on the main window's page, and the checked rows print
 * through a Batch and BatchLoop to a printer port or into a PDF. The Batch is started on first
 * need and kept; it is dropped when the fill-address box changes or when its ledger failed. Every
 * button and combo action goes through Run, which hands it to Guarded with the session's dialogs,
 * and the actions report user mistakes by throwing AppError.
 */
#include "ui/ImportWindow.h"

#include "ui/MappingDialog.h"

#include "app/Batch.h"
#include "app/BatchLoop.h"
#include "app/BatchOutputs.h"
#include "app/DocumentMenu.h"
#include "app/LedgerStartUp.h"
#include "base/AppError.h"
#include "base/Guarded.h"
#include "documents/SavedDocument.h"
#include "editor/LayoutEditor.h"
#include "layout/PaperList.h"
#include "session/Session.h"
#include "ui/CupsPrinterPort.h"
#include "ui/ImportModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Added as the last entry of the output list; PrintClicked tells it apart from a printer name by
// comparing the combo's text with it.
const QString kPdfOutput = QStringLiteral("PDFファイルに出力…");

}  // namespace

ImportWindow::ImportWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), port_(RoutedCupsPrinters([&session] { return session.settingsPath; })) {
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(QStringLiteral("CSV取込"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("ファイルを選ぶ…"), this);
    choose->setObjectName(QStringLiteral("ChooseFile"));
    connect(choose, &QPushButton::clicked, this, [this] { Run([this] { ChooseFile(); }); });
    file_ = new QLabel(this);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("Format"));
    format_->addItem(QStringLiteral("形式を自動判定"));
    // Entry 0 carries no data, so Open passes no format and the import detects it; every other
    // entry carries its OrderFormat as an int.
    for (OrderFormat format : {OrderFormat::B2, OrderFormat::Shopify, OrderFormat::Amazon, OrderFormat::Sagawa,
                               OrderFormat::Yupack, OrderFormat::NextEngine, OrderFormat::Captions})
        format_->addItem(OrderFormatName(format), int(format));
    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("Paper"));
    // Only delivery papers are offered; the last delivery paper used is preselected by its display
    // name, provided its index lies within session_.papers.
    for (const PaperEntry& paper : session_.papers)
        if (paper.kind == PaperKind::Delivery) paper_->addItem(paper.displayName);
    if (session_.LastDeliveryPaper >= 0 && session_.LastDeliveryPaper < session_.papers.size())
        paper_->setCurrentText(session_.papers[session_.LastDeliveryPaper].displayName);
    top->addWidget(choose);
    top->addWidget(file_, 1);
    top->addWidget(new QLabel(QStringLiteral("形式"), this));
    top->addWidget(format_);
    top->addWidget(new QLabel(QStringLiteral("用紙"), this));
    top->addWidget(paper_);
    fillAddress_ = new QCheckBox(QStringLiteral("空の住所を郵便番号から埋める"), this);
    fillAddress_->setObjectName(QStringLiteral("FillAddress"));
    top->addWidget(fillAddress_);
    auto* map = new QPushButton(QStringLiteral("項目の対応付け…"), this);
    map->setObjectName(QStringLiteral("MapColumns"));
    connect(map, &QPushButton::clicked, this, [this] { Run([this] { MapColumns(); }); });
    top->addWidget(map);
    layout->addLayout(top);
    // Changing the format or the paper rereads the current file, since Load takes both the format
    // and the paper's slip widths.
    connect(format_, &QComboBox::activated, this, [this] { Run([this] { Reload(); }); });
    connect(paper_, &QComboBox::activated, this, [this] { Run([this] { Reload(); }); });
    // The batch is dropped before the reread so the next StartBatch builds one with the new
    // setting.
    connect(fillAddress_, &QCheckBox::toggled, this, [this] {
        Run([this] {
            batch_.reset();  // its pages fill the addresses of caption rows, or not
            Reload();
        });
    });

    model_ = new ImportModel(import_, this);
    // A box ticked or cleared in the table changes the count of rows to print.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateSummary(); });
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("ImportTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    // Rows are one text line plus six pixels high, keeping long lists compact.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Problems gets no fixed width: as the last section it stretches.
    for (const auto& [column, width] : {std::pair{ImportModel::Check, 60}, {ImportModel::Line, 50}, {ImportModel::Name, 130},
                                        {ImportModel::Postcode, 80}, {ImportModel::Address, 300}, {ImportModel::Items, 180},
                                        {ImportModel::CashOnDelivery, 70}, {ImportModel::TimeSlot, 80}})
        table_->setColumnWidth(column, width);
    layout->addWidget(table_, 1);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { Run([&] { ShowRow(current.row()); }); });

    auto* bottom = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("ImportSummary"));
    // The summary has a line of its own, so that its counts stay in sight beside the buttons at any
    // width; a longer one is cut rather than widening the window over the main window's preview.
    summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* takeBack = new QPushButton(QStringLiteral("ページの内容を行に戻す"), this);
    takeBack->setObjectName(QStringLiteral("TakeBack"));
    connect(takeBack, &QPushButton::clicked, this, [this] { Run([this] { TakeBackSelected(); }); });
    for (const auto& [caption, check] : {std::pair{QStringLiteral("すべて選択"), true}, {QStringLiteral("すべて解除"), false}}) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(check ? QStringLiteral("CheckAll") : QStringLiteral("UncheckAll"));
        // check is copied into the lambda because the pair it names belongs to the loop's
        // initializer list, which is gone once the loop ends.
        connect(button, &QPushButton::clicked, this, [this, check = check] {
            model_->CheckAll(check);
            UpdateSummary();
        });
        bottom->addWidget(button);
    }
    output_ = new QComboBox(this);
    output_->setObjectName(QStringLiteral("Output"));
    output_->addItems(port_->PrinterNames());
    output_->addItem(kPdfOutput);
    // The printer chosen in the main window (kept over a restart), else the system's default.
    int current = output_->findText(session_.controls.Text(QStringLiteral("ComboBox1")));
    if (current < 0) current = output_->findText(port_->CurrentPrinterName());
    if (current >= 0) output_->setCurrentIndex(current);
    auto* print = new QPushButton(QStringLiteral("選択した伝票を印刷"), this);
    print->setObjectName(QStringLiteral("PrintChecked"));
    connect(print, &QPushButton::clicked, this, [this] { Run([this] { PrintClicked(); }); });
    // The stretch at position 0 pushes all the buttons to the right edge.
    bottom->insertStretch(0, 1);
    bottom->addWidget(takeBack);
    bottom->addWidget(new QLabel(QStringLiteral("出力先"), this));
    bottom->addWidget(output_);
    bottom->addWidget(print);
    layout->addWidget(summary_);
    layout->addLayout(bottom);
    // Under the main window's page, leaving its preview in sight.
    if (const QScreen* screen = parent ? parent->screen() : nullptr) {
        const QRect room = screen->availableGeometry();
        // For example, on a 1920x1040 available area the window is 1280 wide and 480 tall and
        // starts 520 below the top.
        setGeometry(room.left(), room.top() + room.height() / 2, room.width() * 2 / 3, room.height() / 2 - 40);
    } else {
        resize(1000, 400);
    }
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::Run(const std::function<void()>& action) { Guarded(session_.dialogs, action); }

bool ImportWindow::StartBatch() {
    // An existing batch is reused together with the fill-address setting it was built with, which
    // is why the checkbox resets it.
    if (batch_) return true;
    const BatchSettings settings{QDir(session_.appFolder).absolutePath(), session_.settingsPath, {},
                                 LedgerFile(session_), fillAddress_->isChecked()};
    auto batch = std::make_unique<Batch>(settings);
    const bool started = batch->Start();
    // Called with the batch's session whether or not Start succeeded.
    RegisterItemsBeyond(batch->session());
    const QStringList messages = batch->Messages();
    if (!started) {
        // With no messages a generic text is shown; otherwise all messages are joined by CRLF.
        ShowPlainMessage(session_.dialogs, messages.isEmpty() ? QStringLiteral("印刷の準備ができません")
                                                              : messages.join(QStringLiteral("\r\n")));
        return false;
    }
    // Kept only after a successful start, so a failed start leaves batch_ empty and the next call
    // tries again.
    batch_ = std::move(batch);
    return true;
}

void ImportWindow::ChooseFile() {
    const std::optional<QString> path = session_.dialogs.OpenFile(
        {session_.dataFolder, QStringLiteral("CSVファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*"), {}, {}});
    if (path) Open(*path);
    // The window is brought back to the front after the file dialog, whether or not a file was
    // chosen.
    raise();
    activateWindow();
}

bool ImportWindow::Open(const QString& path) {
    // Recorded before any check, so MapColumns can still work on a file that failed to load.
    lastPath_ = path;
    if (!StartBatch()) return false;
    // Without known widths for this paper, default SlipWidths are used.
    const std::optional<SlipWidths> widths = batch_->WidthsOf(paper_->currentText());
    const QVariant format = format_->currentData();
    QString error;
    // The file is loaded into a fresh import, which replaces import_ only on success, so a failed
    // read keeps the previous file in the table.
    OrderImport next;
    // Postcode data is passed only while the box is ticked; otherwise nullptr is passed.
    next.FillAddressesFrom(fillAddress_->isChecked() ? session_.postcodes : nullptr);
    // The auto entry has no data, which becomes nullopt; saved mappings are read from the mapping
    // folder on every load.
    if (!next.Load(path, format.isValid() ? std::optional(OrderFormat(format.toInt())) : std::nullopt,
                   paper_->currentText(), widths.value_or(SlipWidths{}), session_.dataFolder + QStringLiteral("Imports/"),
                   &error, ReadListMappings(MappingFolder()))) {
        ShowPlainMessage(session_.dialogs, QStringLiteral("%1 を読み込めません\r\n%2\r\n"
                                                          "ほかの形式の一覧は「項目の対応付け…」で列を選ぶと読み込めます")
                                               .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    import_ = std::move(next);
    file_->setText(QDir::toNativeSeparators(path));
    model_->Reload();
    UpdateSummary();
    return true;
}

QString ImportWindow::MappingFolder() const { return session_.dataFolder + kMappingFolderInDataFolder; }

void ImportWindow::MapColumns() {
    // A chosen file is needed even if it failed to load, which is why this checks lastPath_ rather
    // than import_.Path().
    if (lastPath_.isEmpty()) throw AppError(QStringLiteral("先に「ファイルを選ぶ…」で一覧のファイルを選んでください"));
    if (!StartBatch()) return;
    QString error;
    // An empty header counts as unreadable, and the reason is whatever HeaderOfList put into
    // error.
    const QStringList header = HeaderOfList(lastPath_, &error);
    if (header.isEmpty()) throw AppError(QStringLiteral("%1 を読み込めません\r\n%2").arg(QDir::toNativeSeparators(lastPath_), error));
    const MappingDialog::List list{lastPath_, header, paper_->currentText(),
                                   batch_->WidthsOf(paper_->currentText()).value_or(SlipWidths{})};
    MappingDialog dialog(list, MappingForHeader(ReadListMappings(MappingFolder()), header), MappingFolder(),
                         session_.dialogs, this);
    // Exposed only while exec runs; the scope guard clears the pointer on every exit, exceptions
    // included, because dialog is a local.
    mappingDialog_ = &dialog;
    const auto forget = qScopeGuard([this] { mappingDialog_ = nullptr; });
    if (dialog.exec() != QDialog::Accepted) return;
    format_->setCurrentIndex(0);  // the saved mapping is found by the header
    Open(lastPath_);
}

void ImportWindow::Reload() {
    // Does nothing until a file has loaded, since import_ only takes a path from a successful
    // Open.
    if (!import_.Path().isEmpty()) Open(import_.Path());
}

void ImportWindow::UpdateSummary() {
    int errors = 0, checked = 0, printed = 0;
    for (const ImportedRow& r : import_.Rows()) {
        // A row with both an order error and a print problem counts once.
        errors += !r.order.error.isEmpty() || !r.printProblem.isEmpty();
        checked += r.checked;
        printed += r.printed;
    }
    QString text = QStringLiteral("%1：%2 件（選択 %3 件、エラー %4 件、印刷済 %5 件）")
                       .arg(import_.FormatName())
                       .arg(import_.Rows().size())
                       .arg(checked)
                       .arg(errors)
                       .arg(printed);
    if (import_.Skipped() > 0) text += QStringLiteral("　前回までに印刷した %1 件は省きました").arg(import_.Skipped());
    summary_->setText(text);
}

int ImportWindow::SelectedRow() const {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) throw AppError(QStringLiteral("行を選んでください"));
    return current.row();
}

void ImportWindow::ShowRow(int row) {
    // Ignored out of range or before any batch exists, because only the batch can build a
    // document.
    if (row < 0 || row >= import_.Rows().size() || !batch_) return;
    QStringList document = import_.Rows()[row].document;
    // A document stored in the row is used as it is; only an empty one is built by the batch from
    // the row's slip, and a refusal goes to the status line instead of opening anything.
    if (document.isEmpty()) {
        QString refusal;
        document = batch_->DocumentOf(import_.SlipOf(row), &refusal);
        if (!refusal.isEmpty()) {
            session_.SetStatus(QStringLiteral("%1 行目：%2").arg(import_.Rows()[row].order.line).arg(refusal));
            return;
        }
    }
    OpenDocumentLines(session_, document,
                      QStringLiteral("%1 の %2 行目").arg(QFileInfo(import_.Path()).fileName()).arg(import_.Rows()[row].order.line));
}

void ImportWindow::TakeBackSelected() {
    const int row = SelectedRow();
    // Only a delivery slip page can go back into a row, so any other paper kind is refused before
    // the page is read.
    if (session_.CurrentPaperKind != PaperKind::Delivery)
        throw AppError(QStringLiteral("配送伝票のページを表示してから戻してください"));
    import_.TakeEdited(row, DeliveryDocumentLines(session_, HiddenAmounts::Included));
    model_->RowChanged(row);
    UpdateSummary();
}

void ImportWindow::PrintClicked() {
    // Any entry other than the PDF one is taken as a printer name.
    if (output_->currentText() != kPdfOutput) {
        PrintChecked(output_->currentText(), {});
        return;
    }
    const std::optional<QString> pdf = session_.dialogs.SaveFile(
        {session_.dataFolder, QStringLiteral("PDFファイル (*.pdf)|*.pdf"), QFileInfo(import_.Path()).completeBaseName() + QStringLiteral(".pdf"),
         QStringLiteral("pdf")});
    // Cancelling the save dialog prints nothing.
    if (pdf) PrintChecked({}, *pdf);
}

void ImportWindow::PrintChecked(const QString& printer, const QString& pdfFile) {
    const QList<int> rows = model_->CheckedRows();
    if (rows.isEmpty()) throw AppError(QStringLiteral("印刷する行にチェックを付けてください"));
    // A ledger that failed in an earlier run is opened anew: it says at once if it still cannot record.
    if (batch_ && batch_->LedgerFailed()) batch_.reset();
    if (!StartBatch()) return;
    std::unique_ptr<SlipOutput> output;
    // An empty printer name means PDF output to pdfFile; otherwise pdfFile is not used.
    if (printer.isEmpty()) output = std::make_unique<PdfSlips>(pdfFile, false);
    else output = std::make_unique<PrinterSlips>(*port_, printer, false);

    QProgressDialog progress(QStringLiteral("伝票を印刷しています…"), QStringLiteral("中止"), 0, int(rows.size()), this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(QStringLiteral("選択した伝票を印刷"));
    // Window-modal and shown at once with no delay, so even a single slip shows progress.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QElapsedTimer clock;
    clock.start();
    int slip = 0;
    // While the print system's job queue is full, the port calls this with the seconds waited;
    // processing events keeps the cancel button live, and the answer is whether the user has not
    // cancelled.
    port_->SetWaitReport([&](int seconds) {
        progress.setLabelText(QStringLiteral("%1 / %2 件　印刷システムのジョブが一杯のため、空くのを待っています（%3 秒）")
                                  .arg(slip)
                                  .arg(rows.size())
                                  .arg(seconds));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    // The wait report captures locals by reference, so it is removed on every exit from this
    // function.
    const auto quiet = qScopeGuard([this] { port_->SetWaitReport({}); });
    QList<int> done;  // printed, or written into the PDF that is not yet complete
    BatchLoop loop(
        *batch_, *output,
        [&](const BatchSlip&, const SlipOutcome& outcome) {
            const int row = rows[slip];
            if (outcome.kind == SlipOutcome::Kind::Refused) {
                import_.Rows()[row].printProblem = outcome.refusal;
                import_.Rows()[row].checked = false;
            } else if (printer.isEmpty()) {
                done << row;
            } else {
                import_.MarkPrinted(row);
            }
            model_->RowChanged(row);
            // The remaining time comes from the average so far; for example, 10 rows with 4000 ms
            // elapsed after slip 1 give 4000*8/2/1000 = 16 seconds.
            const qint64 left = clock.elapsed() * (rows.size() - slip - 1) / (slip + 1) / 1000;
            progress.setLabelText(QStringLiteral("%1 / %2 件　残り約 %3 秒").arg(slip + 1).arg(rows.size()).arg(left));
            progress.setValue(slip + 1);
        },
        // A cancel stops before the next slip: the one under way is finished.
        [&progress] { return progress.wasCanceled(); });
    // Stops early once the loop reports it has stopped, as after a cancel.
    for (; slip < rows.size() && !loop.Stopped(); ++slip) loop.Print(import_.SlipOf(rows[slip]));
    progress.close();
    loop.Finish();
    // If finishing fails, the rows in done are never marked printed; the summary is refreshed
    // first so that refusals already recorded show.
    if (!loop.FinishFailure().isEmpty()) {
        UpdateSummary();
        throw AppError(loop.FinishFailure());
    }
    for (int row : done) {
        import_.MarkPrinted(row);
        model_->RowChanged(row);
    }
    UpdateSummary();
    // The ledger stop is reported only after the printed rows are marked, so the table shows what
    // did print.
    if (!loop.LedgerStop().isEmpty()) {
        QString message = loop.LedgerStopMessage();
        if (!loop.LedgerFault().isEmpty()) message += QStringLiteral("\r\n") + loop.LedgerFault();
        throw AppError(message);
    }
    if (loop.Cancelled()) session_.SetStatus(QStringLiteral("CSV取込：印刷を中止しました。残りの行はもう一度「選択した伝票を印刷」で印刷できます"));
}
