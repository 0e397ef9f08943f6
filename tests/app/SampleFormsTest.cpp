// The sample paper forms in forms/: the paper list names them, their layout files read cleanly,
// and the layout positions fall on the matching printed boxes, lines and labels of the scans.
#include "base/TextFile.h"
#include "layout/DeliveryKeys.h"
#include "layout/LayoutSyntax.h"
#include "layout/PaperList.h"
#include "layout/ReceiptKeys.h"
#include "layout/TimeSlots.h"
#include "render/Units.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Loads the sample paper list from forms/DirList.txt and, for each entry, reads its layout file's
// bracketed key lines into a ReceiptElement or DeliveryElement through the layout readers. The
// tests then check the list, the file encodings and the parsed values. Finally they convert layout
// positions from millimetres to preview dots and probe the scanned forms with Scan, a pixel test
// that tells ink from paper. The Expect helpers turn common shapes into such probes: a blank cell,
// a rule under it, a date part, a row of boxes. Every test loads the list and layouts again
// itself, so no state passes between tests.
PaperList SamplePapers() {
    const PaperListLoad load = ReadPaperList(SourcePath("forms/DirList.txt"), SourcePath(""));
    EXPECT_EQ(load.report, QString());
    return load.papers;
}

// An unreadable layout file records a failure but still returns whatever lines the reader gives,
// so the caller goes on with the next paper.
QStringList KeyLines(const PaperEntry& paper) {
    const TextFileLines file = ReadTextLines(SourcePath(paper.layoutPath));
    EXPECT_TRUE(file.readable) << paper.layoutPath.toStdString();
    return file.lines;
}

// Printed ink against bare paper: the form colours are strong in at least one channel, while
// paper, grain and fibres stay light in all three.
class Scan {
public:
    // QImage loads the file in its constructor and stays null when loading fails, which Loaded
    // reports.
    explicit Scan(const QString& path) : image_(path) {}
    bool Loaded() const { return !image_.isNull(); }

    // Dots outside the image count as paper, so walks and rectangles that run past an edge find no
    // ink instead of failing. Ink means the darkest channel is under 200: pure red (255, 0, 0) has
    // minimum 0 and is ink, while light grey (220, 220, 220) is paper.
    bool Ink(int x, int y) const {
        if (!image_.valid(x, y)) return false;
        const QRgb p = image_.pixel(x, y);
        return std::min({qRed(p), qGreen(p), qBlue(p)}) < 200;
    }
    // Any ink in the rectangle of dots, both corners included.
    bool InkIn(int x1, int y1, int x2, int y2) const {
        // The corners are ordered with min and max, so either corner may come first; the scan
        // stops at the first inked dot.
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                if (Ink(x, y)) return true;
        return false;
    }
    // Dots walked from (x, y) in the direction (dx, dy) until the first ink; -1 within `limit` none.
    int ReachInk(int x, int y, int dx, int dy, int limit) const {
        // The walk starts one dot away, so the starting dot is never counted; the result is the
        // distance in dots, e.g. 5 when a border lies five dots to the left.
        for (int step = 1; step <= limit; ++step)
            if (Ink(x + dx * step, y + dy * step)) return step;
        return -1;
    }

private:
    QImage image_;
};

// The scans declare 180 dpi with one pixel per preview dot (checked in the first test), so these
// dot values index pixels directly.
int D(double mm) { return MmToPreviewDots(mm); }

// The character cell of height h centred on y and starting at x (width in mm) is bare paper.
void ExpectBlankCell(const Scan& scan, const char* what, double x, double y, double h, double width) {
    // The vertical range is pulled in by one dot at top and bottom so a border that just touches
    // the cell edge is not taken as ink inside it. For y = 20 and h = 4 the rows run from D(18) +
    // 1 to D(22) - 1.
    EXPECT_FALSE(scan.InkIn(D(x), D(y - h / 2) + 1, D(x + width), D(y + h / 2) - 1)) << what;
}

// A printed rule (solid or dotted) runs under the cell of height h centred on y.
void ExpectRuleUnder(const Scan& scan, const char* what, double x, double y, double h) {
    // The probe band starts one dot below the cell, reaches 1.5 mm further down, and is only six
    // dots wide. A dotted rule therefore passes only if one of its dots falls within those six
    // columns.
    EXPECT_TRUE(scan.InkIn(D(x), D(y + h / 2) + 1, D(x) + 6, D(y + h / 2 + 1.5))) << what;
}

// A date part right-aligned on x: blank where its digits go, the printed unit ("年" …) after it.
void ExpectDatePart(const Scan& scan, const char* what, double x, double y, double h, int digits) {
    // Each digit is taken as half the height wide, and 0.2 mm before x is left out for the unit.
    // With 4 digits and h = 3, the blank span runs from x - 6 to x - 0.2 mm.
    ExpectBlankCell(scan, what, x - digits * h / 2, y, h, digits * h / 2 - 0.2);
    // The unit is looked for from one dot right of x to one height further, three dots above and
    // below the middle.
    EXPECT_TRUE(scan.InkIn(D(x) + 1, D(y) - 3, D(x + h), D(y) + 3)) << what;
}

// A row of printed boxes: each middle is bare paper, its side borders lie half a box width
// away, and its top and bottom borders enclose the character cell with a margin under h/2.
void ExpectBoxRow(const Scan& scan, const QString& what, const std::vector<double>& middles, double y, double h) {
    // The box width is the distance between the first two middles, so a row needs at least two
    // boxes and is taken to be evenly spaced. ASSERT here returns only from this helper.
    ASSERT_GE(middles.size(), 2u);
    const double boxWidth = middles[1] - middles[0];
    for (size_t i = 0; i < middles.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("%1 box %2").arg(what).arg(i + 1).toStdString());
        const int cx = D(middles[i]);
        const int cy = D(y);
        // An inked middle ends the helper, so the boxes after it in the row are not checked.
        ASSERT_FALSE(scan.InkIn(cx - 2, cy - 2, cx + 2, cy + 2));
        // The half width is taken as a difference of rounded dots from this box's own middle dot.
        // With middles at 10 and 15 mm this is D(12.5) - D(10).
        const int halfBox = D(middles[i] + boxWidth / 2) - cx;
        // Each side is searched up to a full box width; finding no border gives -1, which then
        // fails the nearness check.
        const int left = scan.ReachInk(cx, cy, -1, 0, 2 * halfBox);
        const int right = scan.ReachInk(cx, cy, 1, 0, 2 * halfBox);
        EXPECT_NEAR(left, halfBox, 2);
        EXPECT_NEAR(right, halfBox, 2);
        // Upward and downward, the border must be at least half a height from the middle, so it
        // stays off the character cell, and at most D(h) + 1 dots away. For h = 4 that is between
        // D(2) and D(4) + 1 dots.
        for (int dy : {-1, 1}) {
            const int border = scan.ReachInk(cx, cy, 0, dy, D(h) + 2);
            EXPECT_GE(border, D(h / 2)) << "border cuts into the cell, direction " << dy;
            EXPECT_LE(border, D(h) + 1) << "no border around the cell, direction " << dy;
        }
    }
}

// A key line's key is one the readers know: a number key, "[FORM]", or a numbered free-text or
// free-line key whose number lies within its count.
bool IsKnownReceiptKey(const QString& key, const ReceiptElement& e) {
    if (key == QLatin1String("[FORM]") || ReceiptNumberKeys().Find(key)) return true;
    // The pattern captures the kind, a number without a leading zero, and the ending.
    static const QRegularExpression numbered(
        QStringLiteral(R"(^\[(TEXT|LINE)_([1-9][0-9]*)-(H|X|Y|STR|PEN|STYLE|X1|Y1|X2|Y2)\]$)"));
    const QRegularExpressionMatch m = numbered.match(key);
    if (!m.hasMatch()) return false;
    const bool text = m.captured(1) == QLatin1String("TEXT");
    const QString ending = m.captured(3);
    // H, X, Y and STR end only TEXT keys; PEN, STYLE and the coordinates end only LINE keys.
    // Comparing textEnding with text rejects a mix such as [TEXT_3-PEN].
    const bool textEnding = QStringList{"H", "X", "Y", "STR"}.contains(ending);
    // Receipts calls this after applying the key, so the count already includes the line being
    // checked. [LINE_2-X1] fails while the layout has only one line.
    const int count = static_cast<int>(text ? e.TEXT : e.LINE);
    return textEnding == text && m.captured(2).toInt() <= count;
}

// One receipt entry from the paper list, with the layout built from its key lines.
struct ReceiptSample {
    PaperEntry paper;
    ReceiptElement layout;
};

struct DeliverySample {
    PaperEntry paper;
    DeliveryElement layout;
    // The keys the layout file actually gave, so the delivery test can tell a missing key from a
    // default value.
    QSet<QString> keys;
};

// Each paper gets fresh counters and cover offsets, so numbering of free texts and lines starts
// again per file. Every rejected or unknown key is reported with its whole line.
std::vector<ReceiptSample> Receipts() {
    std::vector<ReceiptSample> out;
    for (const PaperEntry& paper : SamplePapers()) {
        if (paper.kind != PaperKind::Receipt) continue;
        ReceiptSample sample{paper, {}};
        LayoutCounters counters;
        CoverOffsets cover;
        for (const QString& line : KeyLines(paper)) {
            const LayoutLine kv = SplitLayoutLine(line);
            // Lines whose key does not start with '[' are not layout keys and are skipped.
            if (!kv.key.startsWith(u'[')) continue;
            const auto problem = ApplyReceiptKey(sample.layout, counters, cover, kv.key, kv.value);
            EXPECT_FALSE(problem.has_value()) << line.toStdString();
            EXPECT_TRUE(IsKnownReceiptKey(kv.key, sample.layout)) << line.toStdString();
        }
        out.push_back(sample);
    }
    return out;
}

// Builds delivery layouts the same way as Receipts, but needs no counters and records every key
// seen.
std::vector<DeliverySample> DeliverySlips() {
    std::vector<DeliverySample> out;
    for (const PaperEntry& paper : SamplePapers()) {
        if (paper.kind != PaperKind::Delivery) continue;
        DeliverySample sample{paper, {}, {}};
        CoverOffsets cover;
        for (const QString& line : KeyLines(paper)) {
            const LayoutLine kv = SplitLayoutLine(line);
            if (!kv.key.startsWith(u'[')) continue;
            const auto problem = ApplyDeliveryKey(sample.layout, cover, kv.key, kv.value);
            EXPECT_FALSE(problem.has_value()) << line.toStdString();
            EXPECT_TRUE(kv.key == QLatin1String("[FORM]") || DeliveryNumberKeys().Find(kv.key))
                << line.toStdString();
            sample.keys << kv.key;
        }
        out.push_back(sample);
    }
    return out;
}

TEST(SampleForms, PaperListNamesTwoReceiptsAndTwoDeliverySlipsWithTheirFiles) {
    const PaperList papers = SamplePapers();
    // A wrong count stops the test here, since the checks below depend on the list.
    ASSERT_EQ(papers.size(), 4);
    EXPECT_EQ(std::count_if(papers.begin(), papers.end(), [](const PaperEntry& p) { return p.kind == PaperKind::Receipt; }), 2);
    bool hasStandardReceipt = false;
    for (const PaperEntry& paper : papers) {
        SCOPED_TRACE(paper.imagePath.toStdString());
        EXPECT_TRUE(paper.imagePath.startsWith(QLatin1String("forms/")));
        const QImage image(SourcePath(paper.imagePath));
        ASSERT_FALSE(image.isNull());
        // 180 dpi declared in the file, one pixel per preview dot.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 180.0, 0.5);
        EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, 180.0, 0.5);
        // At 180 dpi, 1035 × 730 pixels is 1035 / 180 × 25.4 ≈ 146 mm by 730 / 180 × 25.4 ≈ 103
        // mm.
        hasStandardReceipt |= paper.kind == PaperKind::Receipt && image.size() == QSize(1035, 730);
    }
    EXPECT_TRUE(hasStandardReceipt) << "a 146 x 103 mm receipt";
}

TEST(SampleForms, LayoutFilesComeInBothEncodingsAndDecodeCleanly) {
    bool sawCp932 = false;
    bool sawUtf8Bom = false;
    for (const PaperEntry& paper : SamplePapers()) {
        SCOPED_TRACE(paper.layoutPath.toStdString());
        QFile file(SourcePath(paper.layoutPath));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // These three bytes are the UTF-8 byte order mark.
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        (bom ? sawUtf8Bom : sawCp932) = true;
        const QString text = DecodeText(bytes);
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        EXPECT_FALSE(text.contains(u'?')) << "a character the code page could not hold";
        EXPECT_TRUE(text.contains(QStringLiteral("[FORM],") + paper.displayName));
        if (!bom) {
            // Without a mark the bytes must really be code page 932, not UTF-8.
            EXPECT_TRUE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
        }
    }
    EXPECT_TRUE(sawCp932);
    EXPECT_TRUE(sawUtf8Bom);
}

TEST(SampleForms, ReceiptLayoutsSwitchOnEveryItemAndFillTheirFreeTextsAndLines) {
    const std::vector<ReceiptSample> receipts = Receipts();
    ASSERT_EQ(receipts.size(), 2u);
    for (const ReceiptSample& r : receipts) {
        SCOPED_TRACE(r.paper.layoutPath.toStdString());
        const ReceiptElement& e = r.layout;
        // The switches are held as doubles and compared to 1, meaning switched on.
        for (double sw : {e.ATENA, e.KATAGAKI, e.MONEY, e.TADASI, e.DATE, e.FORMNO, e.VENDOR, e.NAME, e.ADDRESS,
                          e.TEL, e.FAX, e.GTAX, e.RTAX})
            EXPECT_EQ(sw, 1);
        EXPECT_EQ(e.INVOICENO, 2);
        EXPECT_EQ(e.GTAXRATE_V, 10);
        EXPECT_EQ(e.RTAXRATE_V, 8);
        EXPECT_LT(e.ATENA_X1, e.ATENA_X2);
        ASSERT_GT(e.TEXT, 0);
        // The count is a double in the element, so it is cast to bound the loop.
        for (int i = 0; i < static_cast<int>(e.TEXT); ++i) {
            EXPECT_GT(e.TEXT_H[i], 0);
            EXPECT_FALSE(e.TEXT_STR[i].isEmpty());
        }
        ASSERT_GT(e.LINE, 0);
        for (int i = 0; i < static_cast<int>(e.LINE); ++i) EXPECT_GT(e.LINE_PEN[i], 0);
    }
    // Only the two receipts together can show that the layouts differ in these switches.
    EXPECT_NE(receipts[0].layout.MONEY_YEN, receipts[1].layout.MONEY_YEN) << "one form prints its own yen mark";
    EXPECT_NE(receipts[0].layout.ERA, receipts[1].layout.ERA) << "one form prints the era name";
}

TEST(SampleForms, DeliveryLayoutsGiveEveryKeyAndOneHasSixAmountBoxes) {
    const std::vector<DeliverySample> slips = DeliverySlips();
    ASSERT_EQ(slips.size(), 2u);
    int sixBoxForms = 0;
    for (const DeliverySample& d : slips) {
        SCOPED_TRACE(d.paper.layoutPath.toStdString());
        // A form without [TO-POD-X7] is counted as the one with six cash-on-delivery boxes.
        const bool sixBoxes = !d.keys.contains(QStringLiteral("[TO-POD-X7]"));
        sixBoxForms += sixBoxes;
        // Every known delivery number key must appear, except the seventh amount box on the
        // six-box form, the reissue keys and the slot keys other than the shared height.
        for (const auto& k : DeliveryNumberKeys().keys()) {
            if (sixBoxes && k.key == QLatin1String("[TO-POD-X7]")) continue;
            // The reissue mark's place is optional: the sample forms leave it at its default.
            if (k.key.startsWith(QLatin1String("[REISSUE-"))) continue;
            // Slots have keys where the form prints their boxes (checked on the scans below).
            if (k.key.startsWith(QLatin1String("[TIMESLOT-")) && k.key != QLatin1String("[TIMESLOT-H]")) continue;
            EXPECT_TRUE(d.keys.contains(k.key)) << k.key.toStdString();
        }
        for (double sw : {d.layout.TO_POD, d.layout.SHIPPER, d.layout.CHECKBOX1, d.layout.QUANTITY}) EXPECT_EQ(sw, 1);
    }
    // Exactly one of the two slips may lack the seventh box.
    EXPECT_EQ(sixBoxForms, 1);
}

TEST(SampleForms, ReceiptPositionsFallOnTheirPrintedFields) {
    for (const ReceiptSample& r : Receipts()) {
        SCOPED_TRACE(r.paper.imagePath.toStdString());
        const Scan scan(SourcePath(r.paper.imagePath));
        ASSERT_TRUE(scan.Loaded());
        const ReceiptElement& e = r.layout;

        // Addressee: bare paper between X1 and X2 above a long underline, "様" after X2.
        const double atenaMiddle = e.ATENA_Y - e.ATENA_H / 2;
        ExpectBlankCell(scan, "addressee", e.ATENA_X1, atenaMiddle, e.ATENA_H, e.ATENA_X2 - e.ATENA_X1);
        ExpectRuleUnder(scan, "addressee line, left", e.ATENA_X1, atenaMiddle, e.ATENA_H);
        // The right-hand probe starts 2 mm before X2, so its six-dot band ends short of where the
        // line stops.
        ExpectRuleUnder(scan, "addressee line, right", e.ATENA_X2 - 2, atenaMiddle, e.ATENA_H);
        // The honorific is looked for from one dot past X2 to one height plus 2 mm further.
        EXPECT_TRUE(scan.InkIn(D(e.ATENA_X2) + 1, D(atenaMiddle) - 3, D(e.ATENA_X2 + e.ATENA_H + 2), D(atenaMiddle) + 3))
            << "様";

        // Amount: inside its frame, something printed just before it (label border or "￥").
        ExpectBlankCell(scan, "amount", e.MONEY_X, e.MONEY_Y, e.MONEY_H, 40);
        // The frame is probed 10 mm into the amount field. Above and below, the frame must lie
        // beyond half a height but within half a height plus 4 mm.
        const int amountX = D(e.MONEY_X + 10);
        const int amountY = D(e.MONEY_Y);
        const int frameReach = D(e.MONEY_H / 2 + 4);
        EXPECT_GT(scan.ReachInk(amountX, amountY, 0, -1, frameReach), D(e.MONEY_H / 2));
        EXPECT_GT(scan.ReachInk(amountX, amountY, 0, 1, frameReach), D(e.MONEY_H / 2));
        // Some ink must lie within 10 mm left of MONEY_X.
        EXPECT_NE(scan.ReachInk(D(e.MONEY_X), amountY, -1, 0, D(10)), -1);

        ExpectBlankCell(scan, "proviso", e.TADASI_X, e.TADASI_Y, e.TADASI_H, 40);
        ExpectRuleUnder(scan, "proviso line", e.TADASI_X + 5, e.TADASI_Y, e.TADASI_H);

        // An era year has up to two digits; the form then prints the era name before them.
        const bool eraYear = e.ERA == 1;
        ExpectDatePart(scan, "year", e.DATE_YEAR_X, e.DATE_YEAR_Y, e.DATE_H, eraYear ? 2 : 4);
        if (eraYear) {
            // The era name is looked for between three heights and one height left of the year's
            // right edge.
            EXPECT_TRUE(scan.InkIn(D(e.DATE_YEAR_X - e.DATE_H * 3), D(e.DATE_YEAR_Y) - 3, D(e.DATE_YEAR_X - e.DATE_H),
                                   D(e.DATE_YEAR_Y) + 3))
                << "令和";
        }
        ExpectDatePart(scan, "month", e.DATE_MONTH_X, e.DATE_MONTH_Y, e.DATE_H, 2);
        ExpectDatePart(scan, "day", e.DATE_DATE_X, e.DATE_DATE_Y, e.DATE_H, 2);

        // As with the addressee, the middle is half a height above the Y value.
        const double formNoMiddle = e.FORMNO_Y - e.FORMNO_H / 2;
        ExpectBlankCell(scan, "slip number", e.FORMNO_X, formNoMiddle, e.FORMNO_H, 20);
        ExpectRuleUnder(scan, "slip number line", e.FORMNO_X + 5, formNoMiddle, e.FORMNO_H);

        // Tax breakdown: each value sits in an empty table cell between two rules.
        struct Cell {
            const char* what;
            double x, y, h;
        };
        for (const Cell& c : {Cell{"standard without tax", e.GTAXEXC_X, e.GTAXEXC_Y, e.GTAX_H},
                              Cell{"standard tax", e.GTAXVAL_X, e.GTAXVAL_Y, e.GTAX_H},
                              Cell{"reduced without tax", e.RTAXEXC_X, e.RTAXEXC_Y, e.RTAX_H},
                              Cell{"reduced tax", e.RTAXVAL_X, e.RTAXVAL_Y, e.RTAX_H}}) {
            ExpectBlankCell(scan, c.what, c.x, c.y, c.h, 18);
            // Both rules must lie beyond half a height from the middle and within half a height
            // plus 3 mm, probed 5 mm into the cell.
            const int reach = D(c.h / 2 + 3);
            EXPECT_GT(scan.ReachInk(D(c.x + 5), D(c.y), 0, -1, reach), D(c.h / 2)) << c.what;
            EXPECT_GT(scan.ReachInk(D(c.x + 5), D(c.y), 0, 1, reach), D(c.h / 2)) << c.what;
        }

        // Issuer block: blank where it is printed; the telephone and fax labels just before.
        ExpectBlankCell(scan, "issuer name", e.NAME_X, e.NAME_Y + e.NAME_H / 2, e.NAME_H, 50);
        ExpectBlankCell(scan, "issuer postcode", e.POSTCODE_X, e.POSTCODE_Y + e.POSTCODE_H / 2, e.POSTCODE_H, 50);
        ExpectBlankCell(scan, "issuer address", e.ADDRESS_X, e.ADDRESS_Y + e.ADDRESS_H / 2, e.ADDRESS_H, 50);
        for (const Cell& c : {Cell{"TEL", e.TEL_X, e.TEL_Y + e.TEL_H / 2, e.TEL_H},
                              Cell{"FAX", e.FAX_X, e.FAX_Y + e.FAX_H / 2, e.FAX_H}}) {
            ExpectBlankCell(scan, c.what, c.x, c.y, c.h, 18);
            // The label must have ink in the 7 mm before x, ending one dot short of it.
            EXPECT_TRUE(scan.InkIn(D(c.x - 7), D(c.y) - 2, D(c.x) - 1, D(c.y) + 2)) << c.what << " label";
        }
        // The invoice number's middle lies a full height below INVOICENO_Y.
        const double invoiceMiddle = e.INVOICENO_Y + e.INVOICENO_H;
        ExpectBlankCell(scan, "invoice number", e.INVOICENO_X, invoiceMiddle, e.INVOICENO_H, 40);
        ExpectRuleUnder(scan, "invoice number line", e.INVOICENO_X + 5, invoiceMiddle, e.INVOICENO_H);
    }
}

TEST(SampleForms, DeliveryPositionsFallOnTheirPrintedBoxesAndLines) {
    for (const DeliverySample& d : DeliverySlips()) {
        SCOPED_TRACE(d.paper.imagePath.toStdString());
        const Scan scan(SourcePath(d.paper.imagePath));
        ASSERT_TRUE(scan.Loaded());
        const DeliveryElement& e = d.layout;

        const std::vector<double> codBoxes = {e.TO_POD_X1, e.TO_POD_X2, e.TO_POD_X3, e.TO_POD_X4,
                                              e.TO_POD_X5, e.TO_POD_X6, e.TO_POD_X7};
        // The postcode is split at the hyphen into rows of three and four boxes, because the wider
        // gap there breaks the even spacing ExpectBoxRow takes from its first two boxes.
        ExpectBoxRow(scan, "recipient postcode", {e.TO_POSTCODE_X1, e.TO_POSTCODE_X2, e.TO_POSTCODE_X3},
                     e.TO_POSTCODE_Y, e.TO_POSTCODE_H);
        ExpectBoxRow(scan, "recipient postcode",
                     {e.TO_POSTCODE_X4, e.TO_POSTCODE_X5, e.TO_POSTCODE_X6, e.TO_POSTCODE_X7}, e.TO_POSTCODE_Y,
                     e.TO_POSTCODE_H);
        ExpectBoxRow(scan, "recipient telephone",
                     {e.TO_TEL_X1, e.TO_TEL_X2, e.TO_TEL_X3, e.TO_TEL_X4, e.TO_TEL_X5, e.TO_TEL_X6, e.TO_TEL_X7,
                      e.TO_TEL_X8, e.TO_TEL_X9, e.TO_TEL_X10, e.TO_TEL_X11, e.TO_TEL_X12, e.TO_TEL_X13},
                     e.TO_TEL_Y, e.TO_TEL_H);
        ExpectBoxRow(scan, "shipper postcode", {e.FROM_POSTCODE_X1, e.FROM_POSTCODE_X2, e.FROM_POSTCODE_X3},
                     e.FROM_POSTCODE_Y, e.FROM_POSTCODE_H);
        ExpectBoxRow(scan, "shipper postcode",
                     {e.FROM_POSTCODE_X4, e.FROM_POSTCODE_X5, e.FROM_POSTCODE_X6, e.FROM_POSTCODE_X7},
                     e.FROM_POSTCODE_Y, e.FROM_POSTCODE_H);
        ExpectBoxRow(scan, "shipper telephone",
                     {e.FROM_TEL_X1, e.FROM_TEL_X2, e.FROM_TEL_X3, e.FROM_TEL_X4, e.FROM_TEL_X5, e.FROM_TEL_X6,
                      e.FROM_TEL_X7, e.FROM_TEL_X8, e.FROM_TEL_X9, e.FROM_TEL_X10, e.FROM_TEL_X11, e.FROM_TEL_X12,
                      e.FROM_TEL_X13},
                     e.FROM_TEL_Y, e.FROM_TEL_H);
        // A zero seventh position means the six-box form, so only the first six middles are
        // passed.
        ExpectBoxRow(scan, "cash on delivery",
                     {codBoxes.begin(), codBoxes.begin() + (e.TO_POD_X7 != 0 ? 7 : 6)}, e.TO_POD_Y, e.TO_POD_H);
        ExpectBoxRow(scan, "quantity", {e.QUANTITY_X1, e.QUANTITY_X2, e.QUANTITY_X3}, e.QUANTITY_Y, e.QUANTITY_H);

        // The hyphen of the postcodes is printed between boxes 3 and 4.
        for (const auto& [x3, x4, y] : {std::tuple{e.TO_POSTCODE_X3, e.TO_POSTCODE_X4, e.TO_POSTCODE_Y},
                                        std::tuple{e.FROM_POSTCODE_X3, e.FROM_POSTCODE_X4, e.FROM_POSTCODE_Y}}) {
            // Both rows' gaps are compared with the recipient postcode's box spacing.
            EXPECT_GT(x4 - x3, e.TO_POSTCODE_X2 - e.TO_POSTCODE_X1);
            // The dot midway between boxes 3 and 4 must be ink, where the hyphen is printed.
            EXPECT_TRUE(scan.Ink(D((x3 + x4) / 2), D(y)));
        }

        // The tick boxes of "指定なし" and of the slots the form prints surround their marks' middles.
        std::vector<std::tuple<QString, double, double>> ticks{{kNoTimeSlot, e.CHECKBOX1_X, e.CHECKBOX1_Y}};
        QStringList keyed;
        for (const TimeSlot& slot : TimeSlots()) {
            // Only slots whose marks the layout places are checked on the scan, in the order
            // TimeSlots gives them.
            if (!HasTimeSlotMark(e, slot)) continue;
            keyed << QString::fromUtf8(slot.name);
            ticks.emplace_back(QString::fromUtf8(slot.name), e.*slot.x, e.*slot.y);
        }
        EXPECT_EQ(keyed, QStringList({"午前中", "14-16時", "16-18時", "18-20時", "19-21時"}));
        EXPECT_EQ(e.TIMESLOT_H, e.CHECKBOX1_H);
        for (const auto& [name, x, y] : ticks) {
            SCOPED_TRACE(name.toStdString());
            const int tickX = D(x);
            const int tickY = D(y);
            // The mark's middle must be paper. In each direction the box edge must lie at least a
            // quarter height away, searching at most one full height.
            EXPECT_FALSE(scan.Ink(tickX, tickY));
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int reach = scan.ReachInk(tickX, tickY, dx, dy, D(e.CHECKBOX1_H));
                EXPECT_GE(reach, D(e.CHECKBOX1_H / 4));
                // The box is the mark's, not a neighbour's: the same distance to each side.
                EXPECT_NEAR(reach, scan.ReachInk(tickX, tickY, -dx, -dy, D(e.CHECKBOX1_H)), 2);
            }
            // Its caption follows at its right.
            EXPECT_TRUE(scan.InkIn(tickX + D(e.CHECKBOX1_H / 2 + 0.6), tickY - 3, tickX + D(e.CHECKBOX1_H / 2 + 6), tickY + 3));
        }

        struct Line {
            const char* what;
            double x, y, h;
        };
        for (const Line& l : {Line{"address 1", e.TO_ADDRESS1_X, e.TO_ADDRESS1_Y, e.TO_ADDRESS1_H},
                              Line{"address 2", e.TO_ADDRESS2_X, e.TO_ADDRESS2_Y, e.TO_ADDRESS2_H},
                              Line{"address 3", e.TO_ADDRESS3_X, e.TO_ADDRESS3_Y, e.TO_ADDRESS3_H},
                              Line{"name", e.TO_NAME_X, e.TO_NAME_Y, e.TO_NAME_H},
                              Line{"contents 1", e.CONTENT1_X, e.CONTENT1_Y, e.CONTENT1_H},
                              Line{"contents 2", e.CONTENT2_X, e.CONTENT2_Y, e.CONTENT2_H},
                              Line{"contents 3", e.CONTENT3_X, e.CONTENT3_Y, e.CONTENT3_H},
                              Line{"contents 4", e.CONTENT4_X, e.CONTENT4_Y, e.CONTENT4_H},
                              Line{"shipper address 1", e.FROM_ADDRESS1_X, e.FROM_ADDRESS1_Y, e.FROM_ADDRESS1_H},
                              Line{"shipper address 2", e.FROM_ADDRESS2_X, e.FROM_ADDRESS2_Y, e.FROM_ADDRESS2_H},
                              Line{"shipper name", e.FROM_NAME_X, e.FROM_NAME_Y, e.FROM_NAME_H}}) {
            // Each writing line must be blank for 40 mm and have a rule 5 mm in.
            ExpectBlankCell(scan, l.what, l.x, l.y, l.h, 40);
            ExpectRuleUnder(scan, l.what, l.x + 5, l.y, l.h);
        }

        // The shipping year has four digits; the delivery date has only a month and a day.
        ExpectDatePart(scan, "shipping year", e.RECEPTION_DATE_YEAR_X, e.RECEPTION_DATE_YEAR_Y, e.RECEPTION_DATE_H, 4);
        ExpectDatePart(scan, "shipping month", e.RECEPTION_DATE_MONTH_X, e.RECEPTION_DATE_MONTH_Y,
                       e.RECEPTION_DATE_H, 2);
        ExpectDatePart(scan, "shipping day", e.RECEPTION_DATE_DAY_X, e.RECEPTION_DATE_DAY_Y, e.RECEPTION_DATE_H, 2);
        ExpectDatePart(scan, "delivery month", e.DELIVERY_DATE_MONTH_X, e.DELIVERY_DATE_MONTH_Y, e.DELIVERY_DATE_H,
                       2);
        ExpectDatePart(scan, "delivery day", e.DELIVERY_DATE_DAY_X, e.DELIVERY_DATE_DAY_Y, e.DELIVERY_DATE_H, 2);
    }
}

}  // namespace
