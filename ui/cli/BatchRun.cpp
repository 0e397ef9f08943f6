#include "ui/cli/BatchRun.h"

#include "app/Batch.h"
#include "app/BatchLoop.h"
#include "app/BatchOutputs.h"
#include "base/AppError.h"
#include "documents/FontList.h"
#include "editor/LayoutEditor.h"
#include "layout/PaperList.h"
#include "render/PrinterPort.h"
#include "session/DataFolder.h"
#include "session/FormsFolder.h"
#include "ui/cli/CliTexts.h"
#include "ui/cli/LedgerRun.h"
#include "ui/cli/Progress.h"
#include "ui/cli/SystemPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

QString WindowSettingsFile() {
    const QString fileName = QStringLiteral("Tobaro_RH.ini");
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (QFileInfo(beside).isFile()) return beside;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tobaro_RH/") +
           fileName;
}

QString Absolute(const QString& path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); }

void Tell(QTextStream& err, const QStringList& lines) {
    for (QString line : lines) err << line.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    err.flush();
}

namespace {

// The folder --forms names; else the working folder when it holds the paper list; else the
// window's choice: the program's folder when it holds one, else the user's data folder (given the
// installed sample forms on the first run). With none of them, the working folder, which the
// paper list check then reports.
QString FormsFolderOf(const CliOptions& o, QTextStream& err) {
    if (!o.formsFolder.isEmpty()) return Absolute(o.formsFolder);
    if (QFileInfo(kPaperListFile).isFile()) return QDir::currentPath();
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    const FormsFolder forms = ChooseFormsFolder(
        programFolder, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tobaro_RH/"),
        InstalledFormsFolder(programFolder));
    if (!forms.note.isEmpty()) Tell(err, {forms.note});
    return forms.source == FormsSource::None ? QDir::currentPath() : forms.folder;
}

// The output the options name, made before anything is printed so that an output that cannot be
// written stops the run at once.
struct Output {
    std::unique_ptr<PrinterPort> printer;
    std::unique_ptr<SlipOutput> slips;
};

Output MakeOutput(const CliOptions& o, const QString& target, const QString& settingsFile) {
    Output output;
    switch (o.output) {
    case CliOptions::Output::Pdf: {
        QSaveFile probe(target);
        if (!probe.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("PDFファイル %1 を書き込めません\n(%2)").arg(QDir::toNativeSeparators(target), probe.errorString()));
        probe.cancelWriting();
        output.slips = std::make_unique<PdfSlips>(target, o.withScan);
        break;
    }
    case CliOptions::Output::Escp:
        output.slips = std::make_unique<EscpFileSlips>(target);
        break;
    case CliOptions::Output::Jpeg:
        if (!QDir().mkpath(target) || !QFileInfo(target).isWritable())
            throw AppError(QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(target)));
        output.slips = std::make_unique<JpegSlips>(target);
        break;
    case CliOptions::Output::Printer:
        output.printer = MakeSystemPrinterPort(settingsFile);
        output.slips = std::make_unique<PrinterSlips>(*output.printer, target, o.allowCut);
        break;
    case CliOptions::Output::None:
    case CliOptions::Output::PdfFolder:  // the watch's own
        break;
    }
    return output;
}

// The window's saved mappings: "mappings" in its data folder.
QString WindowMappingFolder() {
    return WritableDataFolder(QCoreApplication::applicationDirPath() + u'/',
                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  QStringLiteral("/Tobaro_RH/")) +
           kMappingFolderInDataFolder;
}

}  // namespace

std::optional<BatchSettings> BatchSettingsOf(const CliOptions& o, bool japanese, QTextStream& err) {
    if (!o.fontName.isEmpty() && !FontIsInstalled(o.fontName)) {
        Tell(err, {CliText(CliMessage::FontNotInstalled, japanese).arg(o.fontName)});
        return std::nullopt;
    }
    return BatchSettings{FormsFolderOf(o, err), o.settingsFile.isEmpty() ? WindowSettingsFile() : Absolute(o.settingsFile),
                         o.fontName, o.ledgerFile.isEmpty() ? WindowLedgerFile() : Absolute(o.ledgerFile),
                         o.fillAddress, o.skipIssued};
}

std::optional<OrderOptions> OrderOptionsOf(const CliOptions& o, bool japanese, QTextStream& err) {
    // The lists of shops' own layouts are read by the mappings saved in the window.
    OrderOptions orders;
    orders.mappings = ReadListMappings(o.mappingsFolder.isEmpty() ? WindowMappingFolder() : Absolute(o.mappingsFolder));
    if (!o.format.isEmpty()) {
        orders.format = OrderFormatNamed(o.format);
        if (const std::optional<ListMapping> mapping = MappingNamed(orders.mappings, o.format); !orders.format && mapping) {
            orders.format = OrderFormat::Mapped;
            orders.mappings = {*mapping};
        }
        if (!orders.format) {
            Tell(err, {CliText(CliMessage::UnknownFormat, japanese).arg(o.format)});
            return std::nullopt;
        }
    }
    return orders;
}

bool StartBatchForOrders(const CliOptions& o, Batch& batch, OrderOptions& orders, QTextStream& err) {
    const bool started = batch.Start();
    RegisterItemsBeyond(batch.session());
    Tell(err, batch.Messages());
    if (!started) return false;
    orders.paper = o.paper.isEmpty() ? batch.DeliveryPaper() : o.paper;
    if (o.fillAddress) orders.fillFrom = batch.session().postcodes;
    const std::optional<SlipWidths> widths = batch.WidthsOf(orders.paper);
    if (widths) {
        orders.widths = *widths;
    } else if (!o.paper.isEmpty()) {
        Tell(err, {QStringLiteral("用紙「%1」は用紙リスト(DirList.txt)の配送伝票にありません").arg(o.paper)});
        return false;
    }
    return true;
}

ExitStatus RunBatch(const CliOptions& o, bool japanese, QTextStream& err) {
    // Every path as the caller meant it, before the forms folder becomes the working folder.
    QStringList inputs;
    for (const QString& input : o.inputs) inputs << Absolute(input);
    const QString target = o.output == CliOptions::Output::Printer ? o.target : Absolute(o.target);
    const std::optional<BatchSettings> settings = BatchSettingsOf(o, japanese, err);
    if (!settings) return kCannotStart;

    std::optional<OrderOptions> read = OrderOptionsOf(o, japanese, err);
    if (!read) return kCannotStart;
    OrderOptions& orders = *read;
    // A first pass checks every file and counts its slips, a row at a time; the second prints.
    int count = 0;
    const QString error = ForEachSlip(inputs, orders, [&](const BatchSlip&) { ++count; });
    if (!error.isEmpty()) {
        Tell(err, {error});
        return kCannotStart;
    }
    Output output;
    try {
        output = MakeOutput(o, target, settings->settingsFile);
    } catch (const AppError& e) {
        Tell(err, {e.message()});
        return kCannotStart;
    }
    Batch batch(*settings);
    if (!StartBatchForOrders(o, batch, orders, err)) return kCannotStart;

    Progress progress(err, count, japanese);
    if (output.printer)
        output.printer->SetWaitReport([&progress](int seconds) {
            progress.Waiting(seconds);
            return true;
        });
    BatchLoop loop(batch, *output.slips, [&](const BatchSlip& slip, const SlipOutcome& outcome) {
        for (const QString& warning : outcome.warnings) Tell(err, {slip.origin + QStringLiteral(": ") + warning});
        const bool refused = outcome.kind == SlipOutcome::Kind::Refused;
        if (refused) Tell(err, {slip.origin + QStringLiteral(": ") + outcome.refusal});
        progress.SlipDone(!refused);
    });
    const QString lateError = ForEachSlip(inputs, orders, [&](const BatchSlip& slip) { loop.Print(slip); });
    if (!loop.LedgerStop().isEmpty()) Tell(err, {loop.LedgerStopMessage()});
    // A file changed or removed since the first pass.
    if (!lateError.isEmpty()) Tell(err, {lateError});
    ExitStatus status = progress.Failed() > 0 || !lateError.isEmpty() || !loop.LedgerStop().isEmpty() ? kSomeNotPrinted
                                                                                                     : kAllPrinted;
    loop.Finish();
    if (!loop.FinishFailure().isEmpty()) {
        Tell(err, {loop.FinishFailure()});
        // With no page to put in the file the slips have said why; otherwise the output failed,
        // unless every slip had been issued before and was passed over.
        if (status == kAllPrinted && batch.Skipped() < count) status = kCannotStart;
    }
    progress.Summary();
    return status;
}
