#include "session/PaperNotLoaded.h"

#include "base/AppError.h"
#include "session/Session.h"

namespace {

// "領収書用紙「"B6"」の用紙定義ファイルを読み込めませんでした", beside the status of a load that
// succeeds ("領収書用紙「B6」を読み込みました"); a failed layout is named before a failed scan.
void ShowNotLoadedStatus(Session& s) {
    const int selected = s.SelectedPaper();
    const QString kind = selected >= 0 && selected < s.papers.size() ? s.papers[selected].kind : QString();
    const QString file = s.layoutNotLoaded.isEmpty() ? QStringLiteral("画像") : QStringLiteral("用紙定義ファイル");
    s.SetStatus(kind + QStringLiteral("用紙「\"") + s.controls.Text(QStringLiteral("ComboBox3")) +
                QStringLiteral("\"」の") + file + QStringLiteral("を読み込めませんでした"));
}

}  // namespace

void MarkLayoutNotLoaded(Session& s, const QString& message) {
    s.layoutNotLoaded = message;
    ShowNotLoadedStatus(s);
}

void MarkScanNotLoaded(Session& s, const QString& message) {
    s.scanNotLoaded = message;
    s.preview.ShowNothing();
    s.pictWidth = 0;
    s.pictHeight = 0;
    s.host.RefreshReducedPreview();
    s.host.RefreshImageWindow();
    ShowNotLoadedStatus(s);
}

void RequirePaperLoaded(const Session& s) {
    if (!s.layoutNotLoaded.isEmpty()) throw AppError(s.layoutNotLoaded);
    if (!s.scanNotLoaded.isEmpty()) throw AppError(s.scanNotLoaded);
}
