#pragma once

#include "app/Batch.h"
#include "ui/cli/CliOptions.h"

#include <optional>

class QTextStream;

// Exit statuses of tobaro-print.
enum ExitStatus : int { kAllPrinted = 0, kSomeNotPrinted = 1, kCannotStart = 2 };

// The window's settings file: beside the program, else in the user's configuration folder.
QString WindowSettingsFile();

// The path made absolute (empty stays empty).
QString Absolute(const QString& path);

// Tells the lines on `err`, line breaks of the core's messages as plain ones.
void Tell(QTextStream& err, const QStringList& lines);

// The batch's settings from the options, every path as the caller meant it (before the forms
// folder becomes the working folder); nothing, said on `err`, when the font is not installed.
std::optional<BatchSettings> BatchSettingsOf(const CliOptions& options, bool japanese, QTextStream& err);

// How the order lists are read: in the format --format names (one of the readers' or a saved
// mapping's name), else as each file's header row shows, the saved mappings included; nothing,
// said on `err`, when --format names neither.
std::optional<OrderOptions> OrderOptionsOf(const CliOptions& options, bool japanese, QTextStream& err);

// Starts the batch, telling what its start-up says, then gives the order lists' rows their
// delivery paper and widths and where empty addresses are filled from; false, said on `err`, when
// nothing can be printed or the paper named is no delivery paper.
bool StartBatchForOrders(const CliOptions& options, Batch& batch, OrderOptions& orders, QTextStream& err);

// Prints the slips of the options' files on their output, telling on `err` what could not be
// printed and how the run goes.
ExitStatus RunBatch(const CliOptions& options, bool japanese, QTextStream& err);
