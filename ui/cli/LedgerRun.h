#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The window's issue ledger: "Ledger/ledger.sqlite" in the folder beside the program when files
// can be made there, else in the user's data folder for Tobaro_RH, as the window decides.
QString WindowLedgerFile();

// "tobaro-print ledger find|export|summary|verify|purge ...": the ledger's rows looked up
// without the window. `arguments` follow the word "ledger". Returns the exit status.
int RunLedger(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage of the ledger commands, in Japanese or in English.
QString LedgerHelp(bool japanese);
