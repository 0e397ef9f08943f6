#pragma once

#include "ui/cli/BatchRun.h"

// "tobaro-print watch FOLDER": prints each order list dropped into the folder until SIGTERM or
// SIGINT, which end it after the slip being printed (exit status 0). Exit status 1 when the issue
// ledger failed, 2 when it cannot start.
ExitStatus RunWatch(const CliOptions& options, bool japanese, QTextStream& err);

// The usage of the watch, in Japanese or in English.
QString WatchHelp(bool japanese);
