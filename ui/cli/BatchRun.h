#pragma once

#include "ui/cli/CliOptions.h"

class QTextStream;

// Exit statuses of tobaro-print.
enum ExitStatus : int { kAllPrinted = 0, kSomeNotPrinted = 1, kCannotStart = 2 };

// The window's settings file: beside the program, else in the user's configuration folder.
QString WindowSettingsFile();

// Prints the slips of the options' files on their output, telling on `err` what could not be
// printed and how the run goes.
ExitStatus RunBatch(const CliOptions& options, bool japanese, QTextStream& err);
