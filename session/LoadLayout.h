#pragma once

struct Session;

// Reads the layout definition of the paper selected in the paper selector into the layout record
// of its kind, line by line over the values already there, then brings the receipt page's fields
// into line with the receipt layout.
// A missing or unreadable file is reported here. A line whose value cannot be taken ends the load
// with an AppError; the lines before it stay applied. Either way the paper is marked as not
// loaded (PaperNotLoaded.h) until a load of its layout succeeds.
void LoadLayoutDefinition(Session& session);

// The developer buttons of the layout files: "用紙定義ﾌｧｲﾙ読込" (Button26), "画像ﾘｽﾄ作成" (Button18)
// and "FormatFile作成" (Button23).
void RegisterLayoutHandlers(Session& session);
