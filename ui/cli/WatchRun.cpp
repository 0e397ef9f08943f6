#include "ui/cli/WatchRun.h"

#include "app/BatchOutputs.h"
#include "app/FolderWatch.h"
#include "base/AppError.h"
#include "render/PrinterPort.h"
#include "ui/cli/StopSignal.h"
#include "ui/cli/SystemPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int kPollMs = 250;

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The folder the PDF files go to, made when missing; AppError when it cannot be, or when it is
// the watched folder itself, where each PDF would be taken for a list.
void CheckPdfFolder(const QString& pdfFolder, const QString& watched) {
    if (QDir(pdfFolder).absolutePath() == QDir(watched).absolutePath())
        throw AppError(QStringLiteral("PDF の出力先 %1 は監視するフォルダとは別のフォルダにしてください").arg(Shown(pdfFolder)));
    if (!QDir().mkpath(pdfFolder) || !QFileInfo(pdfFolder).isWritable())
        throw AppError(QStringLiteral("フォルダ %1 を作成できません").arg(Shown(pdfFolder)));
}

}  // namespace

ExitStatus RunWatch(const CliOptions& o, bool japanese, QTextStream& err) {
    // From the start on, a stop request waits for a slip being printed; one during the start-up
    // ends the watch before its first look.
    StopSignal stop([] { QCoreApplication::exit(kAllPrinted); });
    const QString folder = Absolute(o.inputs.value(0));
    const QString target = o.output == CliOptions::Output::Printer ? o.target : Absolute(o.target);
    if (!QFileInfo(folder).isDir()) {
        Tell(err, {QStringLiteral("フォルダ %1 がありません").arg(Shown(folder))});
        return kCannotStart;
    }
    std::optional<BatchSettings> settings = BatchSettingsOf(o, japanese, err);
    if (!settings) return kCannotStart;
    // An order printed before, by this watch before a stop or a crash or by anyone, is passed over.
    settings->skipIssued = true;
    std::optional<OrderOptions> orders = OrderOptionsOf(o, japanese, err);
    if (!orders) return kCannotStart;

    std::unique_ptr<PrinterPort> printer;
    ListOutput output;
    try {
        if (o.output == CliOptions::Output::Printer) {
            printer = MakeSystemPrinterPort(settings->settingsFile);
            PrinterSlips check(*printer, target, o.allowCut);  // a printer the system lacks stops here
            output = [&printer, target, allowCut = o.allowCut](const QString&) {
                return std::make_unique<PrinterSlips>(*printer, target, allowCut);
            };
        } else {
            CheckPdfFolder(target, folder);
            output = PdfPerList(target, o.withScan);
        }
    } catch (const AppError& e) {
        Tell(err, {e.message()});
        return kCannotStart;
    }

    Batch batch(*settings);
    if (!StartBatchForOrders(o, batch, *orders, err)) return kCannotStart;

    const auto stopRequested = [] { return StopSignal::Requested(); };
    // A slip waiting for a full print system is given up on a stop; the list goes on at the next start.
    if (printer) printer->SetWaitReport([](int) { return !StopSignal::Requested(); });
    FolderWatch watch(batch, folder, *orders, output, [&err](const QString& line) { Tell(err, {line}); });
    Tell(err, {QStringLiteral("フォルダ %1 を監視しています（SIGTERM または Ctrl+C で止めます）").arg(Shown(folder))});

    QElapsedTimer clock;
    clock.start();
    int status = kAllPrinted;
    QTimer timer;
    timer.setInterval(kPollMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        try {
            if (!stopRequested() && watch.Poll(clock.elapsed(), stopRequested)) return;
            if (!watch.Failure().isEmpty()) {
                Tell(err, {watch.Failure()});
                status = kSomeNotPrinted;
            }
        } catch (const std::exception& e) {
            Tell(err, {QString::fromLocal8Bit(e.what())});
            status = kSomeNotPrinted;
        }
        timer.stop();
        QCoreApplication::exit(status);
    });
    timer.start();
    // The exit status the stop or the timer's last look gave.
    const auto ended = static_cast<ExitStatus>(QCoreApplication::exec());
    Tell(err, {QStringLiteral("監視を終了しました")});
    return ended;
}

QString WatchHelp(bool japanese) {
    if (japanese)
        return QStringLiteral(
            "\n"
            "使い方: tobaro-print watch フォルダ (--printer 名前 | --pdf-folder フォルダ) [オプション]\n"
            "\n"
            "フォルダに置かれた注文リスト (.csv、.tsv、1 行目にタブのある .txt) を印刷し続けます。起動時に\n"
            "あるリストを古い順に先に、その後に置かれたリストは大きさが 1 秒変わらなくなってから印刷します。\n"
            "印刷したリストはフォルダの done/ へ、印刷できない行のあったリストや注文リストでないファイルは\n"
            "error/ へ移し、横に「名前.txt」(UTF-8) で印刷しなかった行とその理由を書きます。同じ名前が\n"
            "あるときは「名前 (2).csv」のように別の名前にします。発行台帳にある注文は印刷しません\n"
            "(--skip-issued と同じ)。--pdf-folder ではリストごとに「リスト名.pdf」を書きます。\n"
            "--format、--mappings、--paper、--fill-address、--font、--forms、--settings、--ledger、\n"
            "--allow-cut、--with-scan はすべてのリストに使います。SIGTERM または Ctrl+C で、印刷中の伝票の後に止まり、\n"
            "途中のリストは次の起動で続きから印刷します。\n"
            "終了コード: 0 止められた、1 発行台帳に記録できなくなった、2 開始できない。\n");
    return QStringLiteral(
        "\n"
        "Usage: tobaro-print watch FOLDER (--printer NAME | --pdf-folder FOLDER) [options]\n"
        "\n"
        "Prints each order list (.csv, .tsv, or .txt with a tab in its first line) that lands in the\n"
        "folder: the lists there at the start first, oldest first, then each new one once its size\n"
        "has not changed for a second. A list printed goes into done/, a list with rows not printed or a\n"
        "file that is no list into error/, with a note \"NAME.txt\" (UTF-8) beside it naming every row\n"
        "not printed and why; a name taken there becomes \"NAME (2).csv\" and so on. Orders the issue\n"
        "ledger holds are passed over (as with --skip-issued). With --pdf-folder each list becomes\n"
        "\"LIST.pdf\". --format, --mappings, --paper, --fill-address, --font, --forms, --settings,\n"
        "--ledger, --allow-cut and --with-scan apply to every list. SIGTERM or Ctrl+C ends it after the slip being\n"
        "printed; a list stopped part-way goes on at the next start.\n"
        "Exit status: 0 stopped, 1 the issue ledger failed, 2 nothing could start.\n");
}
