/*
 * Tests CellFont, which sizes a named face so that text measures to the cell height asked for,
 * using the installed IPA faces. Measures, ascent and the drawing font must agree after every face
 * or height change, including one made after an earlier measure. A zero height measures nothing, a
 * negative one sets the pixel size to its magnitude, and a missing face falls back to one that
 * still keeps the asked cell height.
 */
#include "render/CellFont.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(CellFontTest, CellOfTheInstalledJapaneseFacesIsTheAskedHeight) {
    for (const QString face : {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho"}) {
        CellFont font(face);
        EXPECT_EQ(QFontInfo(font.Font()).family(), face);
        // Heights run from 1 to 1000 dots, odd ones included; the font's own ascent plus descent
        // may fall one dot short, but TextHeight must report the cell exactly and Ascent must
        // equal the font's ascent.
        for (int dots : {1, 7, 21, 35, 36, 71, 142, 200, 355, 1000}) {
            font.SetCellHeight(dots);
            EXPECT_EQ(font.TextHeight(), dots) << face.toStdString() << " " << dots;
            const QFontMetrics metrics(font.Font());
            EXPECT_GE(metrics.ascent() + metrics.descent(), dots - 1) << face.toStdString() << " " << dots;
            EXPECT_EQ(metrics.ascent(), font.Ascent());
            EXPECT_GT(font.TextWidth(QStringLiteral("領収書")), 0);
        }
    }
}

TEST(CellFontTest, WidthsFollowTheTextAndTheHeight) {
    CellFont font(QStringLiteral("IPAGothic"), 71);
    // IPAGothic is monospaced: full-width characters are one em, half-width ones half of it.
    const int full = font.TextWidth(QStringLiteral("領"));
    EXPECT_EQ(font.TextWidth(QStringLiteral("領収書")), 3 * full);
    // Two half-width letters come within a dot of one full-width character, and doubling the cell
    // height doubles the em within two dots of rounding.
    EXPECT_NEAR(font.TextWidth(QStringLiteral("AB")), full, 1);
    EXPECT_EQ(font.TextWidth(QString()), 0);
    font.SetCellHeight(142);
    EXPECT_NEAR(font.TextWidth(QStringLiteral("領")), 2 * full, 2);
}

TEST(CellFontTest, ZeroHeightMeasuresNothingAndNegativeHeightIsAnEmHeight) {
    CellFont font(QStringLiteral("IPAGothic"), 0);
    EXPECT_TRUE(font.DrawsNothing());
    EXPECT_EQ(font.TextWidth(QStringLiteral("領収書")), 0);
    EXPECT_EQ(font.TextHeight(), 0);
    font.SetCellHeight(-40);
    EXPECT_FALSE(font.DrawsNothing());
    EXPECT_EQ(font.Font().pixelSize(), 40);
}

// The font is found when first used: a face or height changed after a measure is what the next
// measure and the drawing font use.
TEST(CellFontTest, AChangeAfterAMeasureIsWhatTheNextMeasureUses) {
    CellFont font(QStringLiteral("IPAGothic"), 71);
    const int monospaced = font.TextWidth(QStringLiteral("il"));
    font.SetFace(QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(font.Font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_LT(font.TextWidth(QStringLiteral("il")), monospaced);  // proportional: narrow letters
    EXPECT_EQ(font.Ascent(), QFontMetrics(font.Font()).ascent());
    font.SetCellHeight(0);
    EXPECT_EQ(font.TextWidth(QStringLiteral("il")), 0);
    font.SetCellHeight(-40);
    EXPECT_EQ(font.Font().pixelSize(), 40);
    const QFontMetrics metrics(font.Font());
    // With a negative height the reported cell is the font's own ascent plus descent, not a forced
    // value.
    EXPECT_EQ(font.TextHeight(), metrics.ascent() + metrics.descent());
}

TEST(CellFontTest, AMissingFaceFallsBackToAnInstalledOneThatStillMeasures) {
    CellFont font(QStringLiteral("メイリオ"), 50);
    EXPECT_GT(font.TextWidth(QStringLiteral("領収書")), 0);
    // The fallback face still gives the asked 50-dot cell.
    EXPECT_EQ(font.TextHeight(), 50);
}

}  // namespace
