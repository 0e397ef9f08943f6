#include "base/Allocator.h"
#include "ui/cli/BatchRun.h"
#include "ui/cli/CliOptions.h"
#include "ui/cli/CliTexts.h"
#include "ui/cli/LedgerRun.h"
#include "ui/cli/WatchRun.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    KeepLargeBuffersAllocated();
    // No window is ever shown; fonts still come from the system's font configuration.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool japanese = JapaneseLocale();
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == QStringLiteral("ledger")) return RunLedger(arguments.mid(1), out, err);
    const ParsedOptions parsed = ParseOptions(arguments, japanese);
    if (parsed.options.help) {
        out << HelpText(japanese) << LedgerHelp(japanese) << WatchHelp(japanese);
        return kAllPrinted;
    }
    if (!parsed.error.isEmpty()) {
        err << parsed.error << '\n' << CliText(CliMessage::SeeHelp, japanese) << '\n';
        return kCannotStart;
    }
    return parsed.options.watch ? RunWatch(parsed.options, japanese, err) : RunBatch(parsed.options, japanese, err);
}
