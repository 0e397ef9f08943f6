#include "session/PaperListLoad.h"

#include "session/Session.h"

bool HasBothKinds(const PaperList& papers) {
    PaperKinds kinds;
    for (const PaperEntry& paper : papers) kinds.Add(paper.kind);
    return kinds.Both();
}

bool LoadPaperList(Session& session) {
    const PaperListLoad load = ReadPaperList(kPaperListFile, session.appFolder);
    ShowPaperListReport(session.dialogs, load.report);
    // Paper selection relies on a paper of each kind; a list without one would leave it nothing.
    if (!HasBothKinds(load.papers)) {
        ShowPlainMessage(session.dialogs,
                         QStringLiteral("用紙リストファイル(DirList.txt)に使用できる「領収書」または「配送伝票」の用紙がありません"));
        return false;
    }
    session.papers = load.papers;
    QStringList names;
    for (const PaperEntry& paper : load.papers) names << paper.displayName;
    session.controls.SetItems(QStringLiteral("ComboBox3"), names);
    session.controls.SetCurrentIndex(QStringLiteral("ComboBox3"), 0);
    return true;
}
