/*
 * Turns the command-line arguments into CliOptions in one pass from left to right, then checks
 * that the options fit together. Flag options are matched by their exact name. Any other argument
 * that begins with '-' is looked up in a table that pairs each option name with the CliOptions
 * string field it fills and, for output options, the output it selects. The first unknown option,
 * missing value or second output ends the parse at once with that text and skips the final checks.
 */
#include "ui/cli/CliOptions.h"

#include "orders/OrderLists.h"
#include "ui/cli/CliTexts.h"

#include <utility>

namespace {

// One option that takes a value. `field` is a pointer to member, so a single assignment in
// ParseOptions serves every row.
struct ValueOption {
    const char* name;
    QString CliOptions::*field;
    CliOptions::Output output;  // None for options that name no output
};

const ValueOption kValueOptions[] = {
    {"--printer", &CliOptions::target, CliOptions::Output::Printer},
    {"--pdf", &CliOptions::target, CliOptions::Output::Pdf},
    {"--escp", &CliOptions::target, CliOptions::Output::Escp},
    {"--jpeg", &CliOptions::target, CliOptions::Output::Jpeg},
    {"--pdf-folder", &CliOptions::target, CliOptions::Output::PdfFolder},
    {"--forms", &CliOptions::formsFolder, CliOptions::Output::None},
    {"--font", &CliOptions::fontName, CliOptions::Output::None},
    {"--settings", &CliOptions::settingsFile, CliOptions::Output::None},
    {"--ledger", &CliOptions::ledgerFile, CliOptions::Output::None},
    {"--format", &CliOptions::format, CliOptions::Output::None},
    {"--mappings", &CliOptions::mappingsFolder, CliOptions::Output::None},
    {"--paper", &CliOptions::paper, CliOptions::Output::None},
};

const ValueOption* ValueOptionNamed(const QString& name) {
    for (const ValueOption& option : kValueOptions)
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

// Tests the combinations in a fixed order and returns the text of the first one that fails. Help
// skips every test, so "-h" given beside anything else is never refused.
QString Checked(const CliOptions& o, bool ja) {
    if (o.help) return {};
    if (o.watch && o.output != CliOptions::Output::Printer && o.output != CliOptions::Output::PdfFolder)
        return CliText(CliMessage::WatchOutput, ja);
    if (o.output == CliOptions::Output::None) return CliText(CliMessage::NoOutput, ja);
    const bool pdf = o.output == CliOptions::Output::Pdf || o.output == CliOptions::Output::PdfFolder;
    if (o.withScan && !pdf) return CliText(CliMessage::ScanWithoutPdf, ja);
    if (o.allowCut && o.output != CliOptions::Output::Printer) return CliText(CliMessage::CutWithoutPrinter, ja);
    if (!o.watch && o.output == CliOptions::Output::PdfFolder) return CliText(CliMessage::PdfFolderWithoutWatch, ja);
    if (o.watch && o.inputs.size() != 1) return CliText(CliMessage::WatchFolder, ja);
    if (o.inputs.isEmpty()) return CliText(CliMessage::NoInputs, ja);
    return {};
}

}  // namespace

ParsedOptions ParseOptions(const QStringList& arguments, bool ja) {
    ParsedOptions parsed;
    CliOptions& o = parsed.options;
    bool optionsEnded = false;
    // "watch" counts only as the very first argument. Anywhere else, or after "--", it is an
    // input.
    o.watch = arguments.value(0) == QStringLiteral("watch");
    for (int i = o.watch ? 1 : 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" and anything not starting with '-' are inputs, so options and files may be
        // mixed. For example, "a.csv --pdf out.pdf b.csv" gives two inputs.
        if (optionsEnded || !argument.startsWith(u'-') || argument == QStringLiteral("-")) {
            o.inputs << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            o.help = true;
            continue;
        }
        if (argument == QStringLiteral("--with-scan")) {
            o.withScan = true;
            continue;
        }
        if (argument == QStringLiteral("--allow-cut")) {
            o.allowCut = true;
            continue;
        }
        if (argument == QStringLiteral("--fill-address")) {
            o.fillAddress = true;
            continue;
        }
        if (argument == QStringLiteral("--skip-issued")) {
            o.skipIssued = true;
            continue;
        }
        // A flag written with a value, such as "--with-scan=1", reaches this point and is reported
        // as unknown, because its name is not in the table.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const ValueOption* option = ValueOptionNamed(name);
        if (!option) {
            parsed.error = CliText(CliMessage::UnknownOption, ja).arg(argument);
            return parsed;
        }
        QString value;
        if (equals >= 0) value = argument.mid(equals + 1);
        else if (i + 1 < arguments.size()) value = arguments[++i];
        if (value.isEmpty()) {
            parsed.error = CliText(CliMessage::MissingValue, ja).arg(name);
            return parsed;
        }
        if (option->output != CliOptions::Output::None) {
            // A second output option is an error, even a repeat such as "--pdf a --pdf b". A
            // repeated option that names no output simply keeps its last value.
            if (o.output != CliOptions::Output::None) {
                parsed.error = CliText(CliMessage::TwoOutputs, ja);
                return parsed;
            }
            o.output = option->output;
        }
        o.*(option->field) = std::move(value);
    }
    parsed.error = Checked(o, ja);
    return parsed;
}
