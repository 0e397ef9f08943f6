#pragma once

#include <QImage>
#include <QString>

// Scans made up for measuring: paper-white with printed rules, boxes, text and scanner noise,
// at 180 dots per inch.
QImage MakeScan(int width, int height);

inline constexpr int kA4Width = 1488, kA4Height = 2105;
inline constexpr int kB4Width = 1822, kB4Height = 2579;
inline constexpr int kReceiptWidth = 1035, kReceiptHeight = 730;
