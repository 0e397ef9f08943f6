#pragma once

#include <QImage>
#include <QString>

// JPEG files through libjpeg. Failures throw AppError with a message that names the file.

// Decodes to 24-bit rows in the order blue, green, red (QImage::Format_BGR888). A file that is
// missing, not a JPEG, damaged or cut short is refused.
QImage ReadJpeg(const QString& path);

// The JPEG bytes of a 24-bit copy of the image at the given quality (0..100); with `dotsPerInch`
// the file says its resolution.
QByteArray EncodeJpeg(const QImage& image, int quality, int dotsPerInch = 0);

// Encodes a 24-bit copy of the image at the given quality (0..100) and replaces the file.
void WriteJpeg(const QImage& image, const QString& path, int quality);
