#include "render/PreviewSurface.h"

#include "render/Jpeg.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kSmall = SourcePath("forms/receipt_146x103.jpg");
const QString kLarge = SourcePath("forms/receipt_182x128.jpg");

// Fills the box with the surface's fresh pen and brush.
void Draw(PreviewSurface& preview, const QRect& box) {
    preview.Surface().SetPenColor(Qt::black);
    preview.Surface().SetPenWidth(3);
    preview.Surface().Rectangle(box.left(), box.top(), box.right(), box.bottom());
}

// Each preview starts from the untouched scan, whatever was drawn on the one before, however
// much of it, and whichever paper was shown between; the decoded scan kept for the next preview
// never takes the drawings.
TEST(PreviewSurface, EachPreviewStartsFromTheUntouchedScan) {
    const QImage small = ReadJpeg(kSmall);
    const QImage large = ReadJpeg(kLarge);
    struct Case {
        const char* name;
        QRect drawn;       // on the small scan's first preview; empty: nothing drawn
        bool largeBetween;  // the other paper shown between the two previews
    };
    const Case cases[] = {
        {"nothing drawn", {}, false},
        {"a small box", {10, 10, 40, 30}, false},
        {"more than half", {0, 0, 1000, 700}, false},
        {"nothing drawn, other paper between", {}, true},
        {"a small box, other paper between", {10, 10, 40, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewSurface preview;
        preview.ShowPaper(kSmall);
        ASSERT_EQ(preview.Image(), small);
        if (!c.drawn.isEmpty()) {
            Draw(preview, c.drawn);
            EXPECT_NE(preview.Image(), small);
        }
        if (c.largeBetween) {
            preview.ShowPaper(kLarge);
            EXPECT_EQ(preview.Image(), large);
            Draw(preview, {20, 20, 60, 60});
        }
        preview.ShowPaper(kSmall);
        EXPECT_EQ(preview.Image(), small);
        // Drawn on again, and once more from the untouched scan.
        Draw(preview, {100, 100, 300, 200});
        const QImage drawnOn = preview.Image();
        EXPECT_NE(drawnOn, small);
        preview.ShowPaper(kSmall);
        EXPECT_EQ(preview.Image(), small);
        Draw(preview, {100, 100, 300, 200});
        EXPECT_EQ(preview.Image(), drawnOn);
    }
}

}  // namespace
