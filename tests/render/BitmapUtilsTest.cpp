/*
 * Holds ShrinkBitmap, an area-averaging resize to 24-bit BGR, to worked figures and to
 * ReferenceShrink, a slow pixel-by-pixel version of the same averaging. Noise from seeded
 * generators feeds the comparisons, so every failure repeats, and each vector unit the machine has
 * must match the reference bit for bit, form-sized scans included. Other cases check that channels
 * stay apart, that a same-size call copies without touching the source, that other input formats
 * read as 24 bits, and which errors an empty source or a non-positive size raises.
 */
#include "render/BitmapUtils.h"

#include "base/AppError.h"

#include <QRandomGenerator>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The resampling written out plainly, step by step, to hold the fast one to.
QImage ReferenceShrink(const QImage& source, int W, int H) {
    const QImage src = source.convertToFormat(QImage::Format_BGR888);
    const int sw = src.width(), sh = src.height();
    // area is the number of source pixels under one destination pixel, kept as a float: three
    // pixels onto two gives 1.5, and each weighted sum is divided by it.
    const float area = static_cast<float>(static_cast<double>(sw) * sh / W / H);
    const double sx = static_cast<double>(sw) / W, sy = static_cast<double>(sh) / H;
    QImage dest(W, H, QImage::Format_BGR888);
    // Gives how much of the span a0..a1 falls in pixel i: all of it for an inner pixel, the part
    // after a0 or before a1 at the ends, and a1 − a0 when the span lies in one pixel; span
    // 1.5..2.999999 over pixel 1 gives 0.5.
    const auto weight = [](double a0, double a1, int i) {
        if (a0 < i && a1 > i + 1) return 1.0;
        if (a0 >= i && a1 > i + 1) return (i + 1) - a0;
        if (a0 < i && a1 <= i + 1) return a1 - i;
        return a1 - a0;
    };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The far ends are pulled in by a millionth so a span ending on a pixel boundary does
            // not reach the next pixel, which at the last column would be past the image; it also
            // shortens every span slightly in both directions.
            const double x0 = x * sx, x1 = (x + 1) * sx - 0.000001;
            const double y0 = y * sy, y1 = (y + 1) * sy - 0.000001;
            double sum[3] = {0, 0, 0};
            for (int iy = static_cast<int>(std::floor(y0)); iy <= static_cast<int>(std::floor(y1)); ++iy) {
                const uchar* row = src.constScanLine(iy);
                for (int ix = static_cast<int>(std::floor(x0)); ix <= static_cast<int>(std::floor(x1)); ++ix) {
                    const double w = weight(x0, x1, ix) * weight(y0, y1, iy);
                    for (int c = 0; c < 3; ++c) sum[c] = sum[c] + w * row[3 * ix + c];
                }
            }
            for (int c = 0; c < 3; ++c) {
                const double rounded = std::nearbyint(sum[c] / area);  // halves to even
                dest.scanLine(y)[3 * x + c] = static_cast<uchar>(std::clamp(rounded, 0.0, 255.0));
            }
        }
    }
    return dest;
}

// Builds a grey BGR888 image from rows of levels; every row must be at least as long as the first.
QImage Gray(const std::vector<std::vector<int>>& rows) {
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_BGR888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(rows[y][x], rows[y][x], rows[y][x]));
    return image;
}

// Collects the first byte of each pixel, blue in BGR888, row by row; in grey images it equals the
// other two.
std::vector<int> Blues(const QImage& image) {
    std::vector<int> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) values.push_back(image.constScanLine(y)[3 * x]);
    return values;
}

// Fills every byte with one of levels evenly spaced values from 0 to 255, so 2 levels give only 0
// and 255; the max keeps one level from dividing by zero.
QImage Noise(QRandomGenerator& random, int width, int height, int levels) {
    QImage image(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<uchar>(random.bounded(levels) * 255 / std::max(1, levels - 1));
    }
    return image;
}

TEST(ShrinkBitmapTest, WorkedFigures) {
    // Onto two pixels {0, 90, 180} puts 1.5 source pixels under each, about (0 + 90 × 0.5) / 1.5 =
    // 30 and (90 × 0.5 + 180) / 1.5 = 150; enlarging 2 × 2 to 4 × 4 repeats each pixel in a 2 × 2
    // block.
    const struct { std::vector<std::vector<int>> source; int w, h; std::vector<int> expected; } cases[] = {
        {{{200, 200, 200, 200}, {200, 200, 200, 200}, {200, 200, 200, 200}, {200, 200, 200, 200}}, 2, 2, {200, 200, 200, 200}},
        {{{0, 90, 180}}, 2, 1, {30, 150}},
        {{{100, 101}}, 1, 1, {100}},  // 100.49985: a half is pulled just below it
        {{{100, 102}}, 1, 1, {101}},  // 100.99985
        {{{10, 20}, {30, 40}}, 4, 4, {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40}},
        {{{7, 9, 11}}, 3, 1, {7, 9, 11}},
        {{{255, 255, 255}}, 1, 1, {255}},
    };
    for (const auto& c : cases) {
        const QImage result = ShrinkBitmap(Gray(c.source), c.w, c.h);
        EXPECT_EQ(result.size(), QSize(c.w, c.h));
        EXPECT_EQ(Blues(result), c.expected) << c.source[0][0] << " to " << c.w << "x" << c.h;
    }
}

TEST(ShrinkBitmapTest, ChannelsStayApartAndTheSameSizeGivesAnEqualCopy) {
    // A same-size shrink must equal the source and leave it unchanged, and a flat colour with
    // three different channel values must come out flat, which fails if one channel's bytes reach
    // another.
    QRandomGenerator random(7);
    const QImage source = Noise(random, 37, 23, 256);
    const QImage before = source.copy();
    EXPECT_EQ(ShrinkBitmap(source, 37, 23), source);
    EXPECT_EQ(source, before);

    QImage pure(6, 4, QImage::Format_BGR888);
    pure.fill(QColor(10, 128, 250));
    const QImage small = ShrinkBitmap(pure, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(small.pixel(x, y), qRgb(10, 128, 250));
}

TEST(ShrinkBitmapTest, MatchesThePlainVersionBitForBit) {
    QRandomGenerator random(20240315);
    for (int round = 0; round < 300; ++round) {
        // 300 seeded rounds of sizes from 1 to 60, with every third round allowing widths and the
        // next one heights up to 120 so enlargements occur; only units HasVectorUnit reports are
        // run.
        const int sw = 1 + random.bounded(60), sh = 1 + random.bounded(60);
        const int w = 1 + random.bounded(round % 3 == 0 ? 120 : 60), h = 1 + random.bounded(round % 3 == 1 ? 120 : 60);
        // Few levels make sums land on halves often; 256 levels exercise every byte.
        const QImage source = Noise(random, sw, sh, round % 2 ? 2 : 256);
        const QImage expected = ReferenceShrink(source, w, h);
        for (VectorUnit unit : {VectorUnit::None, VectorUnit::Avx2, VectorUnit::Avx512})
            if (HasVectorUnit(unit))
                ASSERT_EQ(ShrinkBitmap(source, w, h, unit), expected)
                    << sw << "x" << sh << " to " << w << "x" << h << " unit " << static_cast<int>(unit);
    }
    // Form-sized cases: mild and strong shrinks and an enlargement, which the kernels take in
    // groups of pixels of different sizes, or pixel by pixel.
    const struct { int sw, sh, w, h; } forms[] = {{1488, 2105, 800, 1131}, {1035, 730, 386, 272}, {1035, 730, 800, 564},
                                                  {1035, 730, 1200, 846}, {1488, 2105, 100, 141}};
    for (const auto& f : forms) {
        const QImage source = Noise(random, f.sw, f.sh, 256);
        EXPECT_EQ(ShrinkBitmap(source, f.w, f.h), ReferenceShrink(source, f.w, f.h)) << f.sw << " to " << f.w;
    }
}

TEST(ShrinkBitmapTest, OtherFormatsAreReadAsTwentyFourBits) {
    QRandomGenerator random(3);
    const QImage source = Noise(random, 30, 20, 256);
    // RGB32 input must give the same result as the BGR888 image it was converted from.
    EXPECT_EQ(ShrinkBitmap(source.convertToFormat(QImage::Format_RGB32), 13, 7), ShrinkBitmap(source, 13, 7));
}

TEST(ShrinkBitmapTest, EmptySourceAndZeroSizeAreReported) {
    // An empty source fails with the general assertion message; a zero or negative width or height
    // fails with its own message instead.
    try {
        ShrinkBitmap(QImage(), 10, 10);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("アサートの失敗"));
    }
    const QImage one(1, 1, QImage::Format_BGR888);
    for (QSize size : {QSize(0, 5), QSize(5, 0), QSize(-1, 5)}) {
        try {
            ShrinkBitmap(one, size.width(), size.height());
            FAIL();
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("縮小画像の大きさ"))) << e.what();
        }
    }
}

}  // namespace
