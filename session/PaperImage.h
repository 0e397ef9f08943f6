#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

class PreviewSurface;
struct Session;

// The preview's paper image and what follows from its size.

// Makes the preview surface a fresh copy of the selected paper's scan, sets pictWidth and
// pictHeight and the font face from the font list, and lets the window size itself. An image
// that cannot be read throws AppError and marks the paper as not loaded (PaperNotLoaded.h): the
// preview then shows no scan, and the sizes are 0.
void LoadPaperImage(Session& session);

// The selected paper's size, from its scan (0 × 0 while none is loaded).
QSizeF PaperSizeMm(const Session& session);

// Height of a copy `width` wide in the paper image's proportions (truncated, not rounded).
int ReducedHeight(int pictWidth, int pictHeight, int width);

// The reduced copy one view shows. A preview refreshes the views more than once (after the free
// lines and at its end); the copy is made again only when the surface or the size has changed.
class ReducedCopy {
public:
    // Makes the copy by ShrinkBitmap when it is out of date and returns true then; with no paper
    // image or no room the copy is empty.
    bool Update(const PreviewSurface& preview, int width, int height);
    const QImage& Image() const { return image_; }

private:
    QImage image_;
    quint64 version_ = 0;
};

// "yymmdd_hhnn 領収書_「addressee」_amount円" or "yymmdd_hhnn 配送伝票_「name」", as a file name:
// characters no file name may hold are replaced.
QString ProposedImageName(const Session& session);

// Asks where to save a picture of the page, in the folder "SavePict" (made when missing), proposing
// ProposedImageName; nothing when the user cancels.
std::optional<QString> AskPicturePath(Session& session, const QString& filter, const QString& extension);

// Saves the preview surface as a JPEG (quality 60) in the folder "SavePict" after asking where.
void SaveImage(Session& session);
