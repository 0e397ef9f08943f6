#pragma once

#include <QString>

struct Session;

// The text of the "用紙タイプ" box: the receipt and the delivery paper remembered last.
QString PaperTypesText(const Session& session);

// Handlers of the application shell's own controls.
void RegisterShellHandlers(Session& session);
