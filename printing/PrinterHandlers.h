#pragma once

struct Session;

// The printer list, "現在のプリンタ", "印刷情報", the print buttons and menu entry, and the
// developer's test prints.
void RegisterPrintingHandlers(Session& session);
