#pragma once

#include <QString>

struct Session;

// The document entries of the menu "ファイル(&F)". "新規作成", "上書き保存" and "名前をつけて保存"
// work on the kind of the page shown; "開く" on the kind the file names.

// "開く": reads a chosen document, selects the paper it names (the first paper of its kind, with a
// message, when the list lacks it), fills the page and previews it.
void OpenDocument(Session& session);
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
