#pragma once

#include <QString>
#include <QStringList>

struct Session;

// The document entries of the menu "ファイル(&F)". "新規作成", "上書き保存" and "名前をつけて保存"
// work on the kind of the page shown; "開く" on the kind the file names.

// "開く": reads a chosen document, selects the paper it names (the first paper of its kind, with a
// message, when the list lacks it), fills the page and previews it.
void OpenDocument(Session& session);
// A document's lines that come from elsewhere (a row of the issue ledger), opened as "開く" opens
// a file, without a file path: "上書き保存" asks where. `origin` names them in the status bar.
void OpenDocumentLines(Session& session, const QStringList& lines, const QString& origin);
// "上書き保存": writes over the page's document path; without one, as "名前をつけて保存".
void SaveDocument(Session& session);
// "名前をつけて保存": asks where, proposing a name made from the page's fields. Returns false when
// the user cancels; nothing is written then.
bool SaveDocumentAs(Session& session);
// "新規作成": the page's "全入力クリア"; the document paths stay.
void NewDocument(Session& session);

// The name "名前をつけて保存" proposes for the page shown.
QString ProposedDocumentName(const Session& session);

void RegisterDocumentHandlers(Session& session);
