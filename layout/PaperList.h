#pragma once

#include "base/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The paper forms the program knows, from the paper list file "DirList.txt" in the working
// directory. Image and layout paths inside it are relative to the executable's folder.

namespace PaperKind {
inline const QString Receipt = QStringLiteral("領収書");
inline const QString Delivery = QStringLiteral("配送伝票");
}  // namespace PaperKind

inline const QString kPaperListFile = QStringLiteral("DirList.txt");

struct PaperEntry {
    QString displayName;
    QString kind;        // PaperKind::Receipt or PaperKind::Delivery
    QString imagePath;   // as written in the list
    QString layoutPath;  // as written in the list
};

// Accepted lines in file order; index i is item i of the paper selector.
using PaperList = QVector<PaperEntry>;

// Which kinds of paper a list holds; the program needs one of each.
struct PaperKinds {
    bool receipt = false;
    bool delivery = false;
    void Add(const QString& kind) {
        receipt = receipt || kind == PaperKind::Receipt;
        delivery = delivery || kind == PaperKind::Delivery;
    }
    bool Both() const { return receipt && delivery; }
};

// Fields of one paper-list line (comma separated, double quotes, blanks U+0001..U+0020).
QStringList SplitCommaText(const QString& line);

// The entry point's check: missing file, unreadable file, or no paper of one kind end the
// program after the messages. Returns true when the program may go on.
bool CheckPaperList(Dialogs& dialogs, const QString& listPath = kPaperListFile);

struct PaperListLoad {
    PaperList papers;
    QString report;  // the report lines, each ending in CR LF; empty when every line was good
};

// Reads and validates the list line by line; `baseFolder` ends with a path separator.
PaperListLoad ReadPaperList(const QString& listPath, const QString& baseFolder);

// The error box of the reload, when `report` holds lines.
void ShowPaperListReport(Dialogs& dialogs, const QString& report);

// Index of the first entry equal to `text`, letter case included; -1 when none.
int IndexOfExact(const QString& text, const QStringList& list);
