#pragma once

struct Session;

// "PDF出力" of the menu "ファイル(&F)": the page's slip as a one-page PDF of its paper, the data
// where the printer would put it, as text in the chosen face; with `withScan` on the paper's
// scan, as the filled-in paper looks. Asks where, in the folder of saved images; nothing is
// written when the user cancels or the page cannot be drawn.
void ExportPdf(Session& session, bool withScan);

void RegisterPdfExportHandlers(Session& session);
