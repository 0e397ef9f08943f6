#pragma once

#include "render/PainterSurface.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QString>

// The full-size preview: a 24-bit copy of the paper scan that the primitives draw on, one pixel
// per preview dot. It also keeps the decoded scan while its file stays unchanged, so that each
// preview starts from an untouched copy without decoding again; of that copy, only the areas
// drawn on since are copied again.
class PreviewSurface {
public:
    PreviewSurface();
    PreviewSurface(const PreviewSurface&) = delete;
    PreviewSurface& operator=(const PreviewSurface&) = delete;

    DrawingSurface& Surface() { return surface_; }
    // Closes the painter first: a QImage copies all its pixels while a painter is open on it, and
    // the shrink and the JPEG writer take copies.
    const QImage& Image() const;
    // Changes with every fresh paper and everything drawn on it.
    quint64 Version() const { return papers_ + surface_.Drawings(); }

    // Puts a fresh copy of the scan in `path` on the surface, with a fresh surface's pen and
    // brush; the font face is kept. Throws AppError and changes nothing when the file cannot
    // be read.
    void ShowPaper(const QString& path);
    // No scan at all (the selected paper's could not be read): an empty image that nothing
    // draws on until the next ShowPaper.
    void ShowNothing();

private:
    struct Scan {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        QImage image;
    };
    const QImage& DecodedScan(const QString& path);

    QImage image_;
    mutable QPainter painter_;  // opened by the surface when it draws
    PainterSurface surface_;
    Scan scan_;
    qint64 copiedFrom_ = 0;  // cache key of the scan the image is a copy of, drawings aside
    quint64 papers_ = 0;
};
