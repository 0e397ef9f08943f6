#pragma once

#include <QString>
#include <QStringList>

// The command line of tobaro-print.
struct CliOptions {
    enum class Output { None, Printer, Pdf, Escp, Jpeg };

    QStringList inputs;  // saved documents and CSV files, in the order given
    Output output = Output::None;
    QString target;      // the printer's name, the PDF or ESC/P file or the JPEG folder
    bool withScan = false;
    bool allowCut = false;  // print a slip whose paper the printer's sheets do not hold
    bool fillAddress = false;  // empty address lines from the postcodes
    bool skipIssued = false;   // slips the ledger holds as issued are passed over, not refused
    QString formsFolder;  // empty: the folder the working folder or the program's files name
    QString fontName;
    QString settingsFile;  // empty: the window's settings file
    QString ledgerFile;    // empty: the window's issue ledger
    QString format;        // a name of OrderFormatNamed or of a saved mapping; empty: as each CSV file's header shows
    QString mappingsFolder;  // the saved mappings; empty: the window's
    QString paper;         // the delivery paper of B2 and Shopify rows; empty: the window's
    bool help = false;
};

struct ParsedOptions {
    CliOptions options;
    QString error;  // a plain sentence; empty when the line is usable
};

// `arguments` without the program's name. Options take their value as the next argument or after
// "=" ("--pdf out.pdf", "--pdf=out.pdf"); "--" ends the options. Errors are in Japanese when
// `japanese`, else in English.
ParsedOptions ParseOptions(const QStringList& arguments, bool japanese);
