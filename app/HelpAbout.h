#pragma once

#include <QString>

struct Session;

// The boxes of the menu "ヘルプ(&H)".
QString HelpText();
QString AboutText();
void ShowHelp(Session& session);
void ShowAbout(Session& session);
