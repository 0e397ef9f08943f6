#pragma once

#include "render/ShrinkKernels.h"

#include <QImage>

// Area-average resampling of a 24-bit image (bytes blue, green, red) to width x height; the
// same routine enlarges. Each destination channel is the weighted sum of the source pixels its
// span covers, divided by the nominal area and rounded half to even. The source is never changed.
// Throws AppError("アサートの失敗") for an empty source and AppError for a destination size
// below one pixel; returns a Format_BGR888 image.
QImage ShrinkBitmap(const QImage& source, int width, int height);

// The same with the sums done by the given vector unit, which the processor must have.
QImage ShrinkBitmap(const QImage& source, int width, int height, VectorUnit unit);
