#include "render/PreviewSurface.h"

#include "render/Jpeg.h"

#include <QFileInfo>
#include <QRegion>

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

// The dots of the scan under any of `areas`, as rectangles that do not overlap.
QRegion Covered(const QImage& scan, const QVector<QRect>& areas) {
    QRegion covered;
    for (const QRect& area : areas) covered += area & scan.rect();
    return covered;
}

qint64 Dots(const QRegion& region) {
    qint64 dots = 0;
    for (const QRect& r : region) dots += qint64(r.width()) * r.height();
    return dots;
}

void CopyArea(const QImage& scan, QImage& image, const QRect& area) {
    const int pixel = scan.depth() / 8;
    uchar* to = image.bits();
    const uchar* from = scan.constBits();
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(to + y * image.bytesPerLine() + area.left() * pixel,
                    from + y * scan.bytesPerLine() + area.left() * pixel, size_t(area.width()) * pixel);
}

}  // namespace

void PreviewSurface::ShowPaper(const QString& path) {
    const QImage& scan = DecodedScan(path);
    if (painter_.isActive()) painter_.end();
    const QRegion drawn = Covered(scan, surface_.TakeDrawnAreas());
    if (image_.constBits() == scan.constBits()) {
        // Still the scan itself: nothing was drawn since.
    } else if (image_.size() != scan.size() || image_.format() != scan.format()) {
        // The scan's own pixels, copied only when first drawn on: a paper that is shown and left
        // again untouched (the first paper at the start, when the settings name another) costs
        // no copy.
        image_ = scan;
    } else if (copiedFrom_ == scan.cacheKey() && scan.depth() % 8 == 0 &&
               Dots(drawn) < qint64(scan.width()) * scan.height() / 2) {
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

void PreviewSurface::ShowNothing() {
    if (painter_.isActive()) painter_.end();
    surface_.TakeDrawnAreas();
    surface_.SetDevice(nullptr);
    image_ = QImage();
    copiedFrom_ = 0;
    ++papers_;
}
