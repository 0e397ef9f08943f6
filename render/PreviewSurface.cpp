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

void PreviewSurface::ShowPaper(const QString& path) {
    const QImage& scan = DecodedScan(path);
    if (painter_.isActive()) painter_.end();
    // Same size as before: the scan goes into the buffer that is there, with no new pages.
    if (image_.size() == scan.size() && image_.format() == scan.format())
        std::memcpy(image_.bits(), scan.constBits(), static_cast<size_t>(scan.sizeInBytes()));
    else
        image_ = scan.copy();
    surface_.SetDevice(&image_);
    surface_.ResetState();
    ++papers_;
}
