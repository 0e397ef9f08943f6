#include "session/PaperImage.h"

#include "base/AppError.h"
#include "render/BitmapUtils.h"
#include "render/Jpeg.h"
#include "render/Units.h"
#include "session/DataFolder.h"
#include "session/PaperNotLoaded.h"
#include "session/ProposedName.h"
#include "session/Session.h"

#include <QDir>

#include <cmath>

void LoadPaperImage(Session& session) {
    const int index = session.SelectedPaper();
    if (index < 0 || index >= session.papers.size()) throw AppError(QStringLiteral("用紙が選択されていません"));
    try {
        session.preview.ShowPaper(session.appFolder + session.papers[index].imagePath);
    } catch (const AppError& e) {
        MarkScanNotLoaded(session, e.message());
        throw;
    }
    session.scanNotLoaded.clear();
    session.pictWidth = session.preview.Image().width();
    session.pictHeight = session.preview.Image().height();
    // With no entry selected in the font list the surface keeps its face.
    const QString face = session.controls.Text(QStringLiteral("ComboBox2"));
    if (!face.isEmpty()) session.preview.Surface().SetFontFace(face);
    session.host.PaperImageShown();
}

QSizeF PaperSizeMm(const Session& session) { return ScanSizeMm(QSize(session.pictWidth, session.pictHeight)); }

int ReducedHeight(int pictWidth, int pictHeight, int width) {
    if (pictWidth <= 0) return 0;  // no paper image yet: nothing to reduce
    return static_cast<int>(std::trunc(static_cast<double>(pictHeight) / pictWidth * width));
}

bool ReducedCopy::Update(const PreviewSurface& preview, int width, int height) {
    // No paper image yet (its file could not be read), or no room: there is nothing to show.
    if (preview.Image().isNull() || width <= 0 || height <= 0) {
        const bool changed = !image_.isNull();
        image_ = QImage();
        return changed;
    }
    if (!image_.isNull() && version_ == preview.Version() && image_.size() == QSize(width, height)) return false;
    image_ = ShrinkBitmap(preview.Image(), width, height);
    version_ = preview.Version();
    return true;
}

QString ProposedImageName(const Session& session) {
    const Controls& c = session.controls;
    if (c.CurrentIndex(QStringLiteral("PageControl1")) == 1)
        return ProposedFileName(session, QStringLiteral("配送伝票_「") + c.Text(QStringLiteral("Edit24")) + QStringLiteral("」"));
    return ProposedFileName(session, QStringLiteral("領収書_「") + c.Text(QStringLiteral("Edit2")) + QStringLiteral("」_") +
                                         AmountForFileName(c.Text(QStringLiteral("Edit1"))) + QStringLiteral("円"));
}

std::optional<QString> AskPicturePath(Session& session, const QString& filter, const QString& extension) {
    const QString folder = KeptFolder(session, QStringLiteral("SavePict"));
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(folder)));
    return session.dialogs.SaveFile({folder, filter, ProposedImageName(session), extension});
}

void SaveImage(Session& session) {
    const auto path = AskPicturePath(session, QStringLiteral("JPEG(*.JPG)|*.jpg|All(*.*)|*.*"), QStringLiteral("jpg"));
    if (!path) return;
    WriteJpeg(session.preview.Image(), *path, 60);
    session.SetStatus(QStringLiteral("領収書画像を保存しました"));
}
