#pragma once

#include <QString>

// What tobaro-print says about its own command line and run, in Japanese or in English. Messages
// of the slips themselves are the program's own, in Japanese.
enum class CliMessage {
    UnknownOption,     // %1: the option
    MissingValue,      // %1: the option
    NoOutput,
    TwoOutputs,
    ScanWithoutPdf,
    CutWithoutPrinter,
    NoInputs,
    WatchOutput,
    WatchFolder,
    PdfFolderWithoutWatch,
    SeeHelp,
    FontNotInstalled,  // %1: the font
    UnknownFormat,     // %1: the word after --format
    Progress,          // %1 slips done, %2 of all, %3 pages per second
    Waiting,           // %1 slips done, %2 of all, %3 seconds the slip has waited
    Summary,           // %1 printed, %2 of all, %3 not printed, %4 seconds, %5 pages per second
};

QString CliText(CliMessage message, bool japanese);

// The whole of "--help".
QString HelpText(bool japanese);

// Whether the user's locale is Japanese.
bool JapaneseLocale();
