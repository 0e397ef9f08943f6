/*
 * Tests ReadJpeg and WriteJpeg on a scanned form and on files written in a temporary session.
 * Reading gives BGR888 rows close to Qt's own decoder, broken or missing files raise AppError
 * messages that include the path, and a written image reads back with its colours within the loss
 * of JPEG.
 */
#include "render/Jpeg.h"

#include "base/AppError.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads a whole file, or gives an empty array when it cannot be opened.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the AppError message ReadJpeg raises, or an empty string when the file reads without
// error.
QString FailureOf(const QString& path) {
    try {
        ReadJpeg(path);
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

TEST(JpegTest, ReadsAScanAsBlueGreenRedRows) {
    const QImage scan = ReadJpeg(SourcePath("forms/receipt_146x103.jpg"));
    EXPECT_EQ(scan.size(), QSize(1035, 730));
    EXPECT_EQ(scan.format(), QImage::Format_BGR888);
    // The same file through Qt's own reader gives the same colours, give or take the decoder.
    const QImage qt = QImage(SourcePath("forms/receipt_146x103.jpg")).convertToFormat(QImage::Format_RGB32);
    // Only the red channel is compared, within 3 levels, at two corners and the middle.
    for (QPoint p : {QPoint(0, 0), QPoint(500, 300), QPoint(1034, 729)})
        EXPECT_NEAR(qRed(scan.pixel(p)), qRed(qt.pixel(p)), 3) << p.x() << "," << p.y();
}

TEST(JpegTest, BrokenFilesAreRefusedWithTheirName) {
    TestSession t;
    const QByteArray good = Bytes(SourcePath("forms/receipt_146x103.jpg"));
    // A file cut in half gets its own message; a 40-byte header, plain text and an empty file all
    // get the same other one.
    const struct { const char* name; QByteArray bytes; const char* says; } cases[] = {
        {"cut.jpg", good.left(good.size() / 2), "途中で終わっています"},
        {"header.jpg", good.left(40), "を読み込めません"},
        {"text.jpg", QByteArray("not a picture"), "を読み込めません"},
        {"empty.jpg", QByteArray(), "を読み込めません"},
    };
    for (const auto& c : cases) {
        t.WriteFile(c.name, c.bytes);
        const QString message = FailureOf(t.Path(c.name));
        EXPECT_TRUE(message.contains(t.Path(c.name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
    }
    EXPECT_TRUE(FailureOf(t.Path("missing.jpg")).contains(QStringLiteral("が見つかりません")));
}

TEST(JpegTest, WrittenImageOpensAgainWithItsContent) {
    TestSession t;
    QImage image(300, 200, QImage::Format_BGR888);
    image.fill(QColor(250, 250, 250));
    for (int y = 50; y < 150; ++y)
        for (int x = 100; x < 200; ++x) image.setPixelColor(x, y, QColor(200, 0, 0));
    WriteJpeg(image, t.Path("saved.jpg"), 60);
    const QImage back = ReadJpeg(t.Path("saved.jpg"));
    ASSERT_EQ(back.size(), image.size());
    // The red square's centre gets more room than the plain background, as JPEG at quality 60
    // loses more on the saturated colour.
    EXPECT_NEAR(back.pixelColor(150, 100).red(), 200, 12);
    EXPECT_NEAR(back.pixelColor(150, 100).green(), 0, 12);
    EXPECT_NEAR(back.pixelColor(10, 10).blue(), 250, 6);

    // A folder that does not exist makes WriteJpeg throw.
    EXPECT_THROW(WriteJpeg(image, t.Path("no/such/folder/saved.jpg"), 60), AppError);
}

}  // namespace
