#include "render/PreviewSurface.h"

#include "render/Jpeg.h"

#include <QFileInfo>

#include <cstring>

PreviewSurface::PreviewSurface() : surface_(&painter_) {}

const QImage& PreviewSurface::DecodedScan(const QString& path) {
    const QFileInfo file(path);
    if (scan_.path != path || scan_.size != file.size() || scan_.modified != file.lastModified() || !file.exists()) {
        QImage decoded = ReadJpeg(path);
        scan_ = {path, file.size(), file.lastModified(), std::move(decoded)};
    }
    return scan_.image;
}

const QImage& PreviewSurface::Image() const {
    if (painter_.isActive()) painter_.end();
    return image_;
}

namespace {

// The part of the scan that `areas` cover, in dots; a dot under several areas counts each time.
qint64 CoveredDots(const QImage& scan, const QVector<QRect>& areas) {
    qint64 dots = 0;
    for (const QRect& area : areas) {
        const QRect inside = area & scan.rect();
        dots += qint64(inside.width()) * inside.height();
    }
    return dots;
}

void CopyArea(const QImage& scan, QImage& image, const QRect& area) {
    const QRect inside = area & scan.rect();
    if (inside.isEmpty()) return;
    const int pixel = scan.depth() / 8;
    uchar* to = image.bits();
    const uchar* from = scan.constBits();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memcpy(to + y * image.bytesPerLine() + inside.left() * pixel,
                    from + y * scan.bytesPerLine() + inside.left() * pixel, size_t(inside.width()) * pixel);
}

}  // namespace

void PreviewSurface::ShowPaper(const QString& path) {
    const QImage& scan = DecodedScan(path);
    if (painter_.isActive()) painter_.end();
    const QVector<QRect> drawn = surface_.TakeDrawnAreas();
    if (image_.size() != scan.size() || image_.format() != scan.format()) {
        image_ = scan.copy();
    } else if (copiedFrom_ == scan.cacheKey() && scan.depth() % 8 == 0 &&
               CoveredDots(scan, drawn) < qint64(scan.width()) * scan.height() / 2) {
        // A copy of this scan already: only what was drawn since goes back to the scan's dots.
        for (const QRect& area : drawn) CopyArea(scan, image_, area);
    } else {
        // Same size as before: the scan goes into the buffer that is there, with no new pages.
        std::memcpy(image_.bits(), scan.constBits(), static_cast<size_t>(scan.sizeInBytes()));
    }
    copiedFrom_ = scan.cacheKey();
    surface_.SetDevice(&image_);
    surface_.ResetState();
    ++papers_;
}
