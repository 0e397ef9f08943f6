/*
 * Runs the delivery-slip placement steps against a recording printer page and compares the logged
 * text calls with positions rebuilt here from the same millimetre-to-dot rule. The fixture wires a
 * Session so output lands on `page`, while `preview` only measures. Each test then fills just the
 * DeliveryElement layout fields it needs. CentredAt and InBoxes build the expected log for one
 * character per box. The tests cover how the postcode, telephone, amount and quantity fields are
 * rewritten, drawn or refused, the time-slot mark, and the whole run through PreviewDeliverySlip
 * or a button.
 */
#include "delivery/DeliveryChain.h"

#include "base/AppError.h"
#include "delivery/DeliveryHandlers.h"
#include "delivery/TimeSlotChoice.h"
#include "render/Primitives.h"
#include "render/RecordingSurface.h"
#include "render/Units.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Joins the log lines with newlines into one std::string, so a mismatch prints as readable text in
// the gtest failure.
std::string Joined(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

// The chain runs here as a print run on a 180-dpi page without offsets, so the page's dots are
// the preview's; the preview surface only measures.
class DeliveryChain : public ::testing::Test {
protected:
    DeliveryChain() {
        s.render.preview = &preview;
        s.render.printerPage = &page;
        // Selects the printer page as the drawing target, so every text call of a placement step
        // is recorded in `page` and can be compared in full.
        s.render.PrintingFlag = kPrinterPage;
        s.render.printer.logPixelsX = s.render.printer.logPixelsY = 180;
        // Registers the delivery handlers on the session, so control events such as
        // Click("Button31") and Activate on the time-slot list reach the placement steps.
        RegisterDeliveryHandlers(s);
        // Starts with CheckBox4 unchecked; the time-slot mark test relies on this to show that
        // nothing is drawn until the box is ticked.
        c.SetChecked("CheckBox4", false);
    }

    // The log line of `character` centred on (x, y) by the rule: the width measured at a font
    // Trunc(h) dots high and taken as millimetres, the top Trunc(h)/2 above y.
    static QString CentredAt(QChar character, double x, double y, double h) {
        // For h = 4.5 this gives t = 4, so the top is 2 mm above y. For h = 5 it gives t = 5 and
        // 2.5 mm.
        const int t = int(std::trunc(h));
        RecordingSurface measure;
        measure.SetFontCellHeight(t);
        // The width comes back in the measuring surface's units and is halved and subtracted as
        // millimetres. A width of 4 at x = 50 would put the left edge at 48 mm before conversion
        // to dots.
        const int w = measure.TextWidth(QString(character));
        return QStringLiteral("%1,%2 h=%3 %4")
            .arg(MmToPreviewDots(x - w / 2.0))
            .arg(MmToPreviewDots(y - t / 2.0))
            .arg(MmToPreviewDots(h))
            .arg(character);
    }
    // `drawn` one character to a box, from the first box on.
    static QStringList InBoxes(const QString& drawn, const std::vector<double>& boxes, double y, double h) {
        QStringList log;
        // Uses only as many boxes as `drawn` has characters, so a short string leaves the later
        // boxes out of the log. Each space still yields a line, which is how right alignment
        // appears in the expectations.
        for (qsizetype i = 0; i < drawn.size(); ++i) log << CentredAt(drawn[i], boxes[size_t(i)], y, h);
        return log;
    }

    // Writes the seven postcode and thirteen telephone box positions from postcodeBoxes and
    // telBoxes, so expectations built with InBoxes use the same x values as the layout.
    void UsePostcodeAndTelephoneBoxes() {
        DeliveryElement& e = s.delivery;
        e.TO_POSTCODE_H = 4.5, e.TO_POSTCODE_Y = 18.9;
        double* postcode[] = {&e.TO_POSTCODE_X1, &e.TO_POSTCODE_X2, &e.TO_POSTCODE_X3, &e.TO_POSTCODE_X4,
                              &e.TO_POSTCODE_X5, &e.TO_POSTCODE_X6, &e.TO_POSTCODE_X7};
        for (int i = 0; i < 7; ++i) *postcode[i] = postcodeBoxes[size_t(i)];
        e.TO_TEL_H = 4, e.TO_TEL_Y = 20;
        double* tel[] = {&e.TO_TEL_X1, &e.TO_TEL_X2, &e.TO_TEL_X3, &e.TO_TEL_X4, &e.TO_TEL_X5, &e.TO_TEL_X6, &e.TO_TEL_X7,
                         &e.TO_TEL_X8, &e.TO_TEL_X9, &e.TO_TEL_X10, &e.TO_TEL_X11, &e.TO_TEL_X12, &e.TO_TEL_X13};
        for (int i = 0; i < 13; ++i) *tel[i] = telBoxes[size_t(i)];
    }
    // Switches the cash-on-delivery amount on (TO_POD = 1) with six boxes from 150 to 175 mm.
    // `seven` adds a seventh at 180, and X7 = 0 is how the form gets only six, as the " 12345"
    // versus "  12345" rows show.
    void UseAmountBoxes(bool seven) {
        DeliveryElement& e = s.delivery;
        e.TO_POD = 1, e.TO_POD_H = 5, e.TO_POD_Y = 83.3;
        e.TO_POD_X1 = 150, e.TO_POD_X2 = 155, e.TO_POD_X3 = 160, e.TO_POD_X4 = 165, e.TO_POD_X5 = 170, e.TO_POD_X6 = 175;
        e.TO_POD_X7 = seven ? 180 : 0;
    }

    // These tables must match the values the Use helpers write. amountBoxes lists seven, and
    // InBoxes takes only the first six when six characters are expected.
    const std::vector<double> postcodeBoxes{20.8, 26.4, 32, 41, 46.6, 52.2, 57.8};
    const std::vector<double> telBoxes{73, 77.5, 82, 86.5, 91, 95.5, 100, 104.5, 109, 113.5, 118, 122.5, 127};
    const std::vector<double> amountBoxes{150, 155, 160, 165, 170, 175, 180};

    // `s` and `c` are references into `t`, so they must be declared after it, because members
    // initialise in declaration order.
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    RecordingSurface preview;
    RecordingSurface page;
};

TEST_F(DeliveryChain, CharacterIsCentredByTheTruncatedHeightAndItsWidthAtThatFont) {
    // 4.5 mm: the top 2 mm above y, not 2.25; 5 mm: 2.5 mm above. The width comes from a 4- or
    // 5-dot font on the preview also on a 360-dpi page.
    for (const double h : {4.5, 5.0}) {
        SCOPED_TRACE(h);
        // Each height is drawn on a cleared page, so at(0) is the single call this draw made.
        page.Clear();
        DrawCharCentredAt(s.render, u'8', 50, 30, h);
        EXPECT_EQ(Joined(page.TextLog()), Joined({CentredAt(u'8', 50, 30, h)}));
        EXPECT_EQ(page.Texts().at(0).y, MmToPreviewDots(30 - std::trunc(h) / 2));
    }

    // At 360 dpi the page's dots no longer equal the preview's. The expected x and y are therefore
    // converted by hand as mm × 360 / 25.4, rounded half up. For y this is 30 − 4/2 = 28 mm.
    s.render.printer.logPixelsX = s.render.printer.logPixelsY = 360;
    page.Clear();
    preview.Clear();
    DrawCharCentredAt(s.render, u'8', 50, 30, 4.5);
    RecordingSurface measure;
    measure.SetFontCellHeight(4);
    const int w = measure.TextWidth(QStringLiteral("8"));
    ASSERT_EQ(page.Texts().size(), 1u);
    EXPECT_EQ(page.Texts()[0].x, int(std::trunc((50 - w / 2.0) * 360 / 25.4 + 0.5)));
    EXPECT_EQ(page.Texts()[0].y, int(std::trunc(28 * 360 / 25.4 + 0.5)));
    // The 4-dot font, the truncated 4.5 mm, is set on the preview, and the preview records no
    // text: it only measures, even when the page has a different resolution.
    EXPECT_EQ(preview.Of(RecordingSurface::Kind::FontCellHeight).at(0).value, 4);
    EXPECT_TRUE(preview.Texts().empty());
}

TEST_F(DeliveryChain, PostcodeAndTelephoneAreRewrittenHalfWidthAndDrawnWithoutHyphens) {
    UsePostcodeAndTelephoneBoxes();
    const struct {
        const char* field;
        QString typed;
        QString shown;  // the field afterwards
        QString drawn;  // one character a box
    } cases[] = {
        {"Edit19", QStringLiteral("１２３－４５６７"), QStringLiteral("123-4567"), QStringLiteral("1234567")},
        {"Edit19", QStringLiteral("12345678"), QStringLiteral("12345678"), QStringLiteral("1234567")},
        {"Edit19", QStringLiteral("123 4567"), QStringLiteral("123 4567"), QStringLiteral("123 456")},
        {"Edit19", QStringLiteral("　123‐4567 "), QStringLiteral("123‐4567"), QStringLiteral("123‐456")},
        {"Edit19", QStringLiteral("ーー"), QStringLiteral("ｰｰ"), QStringLiteral("ｰｰ")},
        {"Edit19", QStringLiteral("---"), QStringLiteral("---"), QString()},
        {"Edit19", QString(), QString(), QString()},
        {"Edit20", QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5678"), QStringLiteral("0312345678")},
        {"Edit20", QStringLiteral("０３－１２３４－５６７８"), QStringLiteral("03-1234-5678"), QStringLiteral("0312345678")},
        {"Edit20", QStringLiteral("－"), QStringLiteral("-"), QString()},
    };
    // Each row starts on a cleared page and types into the one field its step reads.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed.toStdString());
        page.Clear();
        c.SetText(item.field, item.typed);
        // The field name picks both the step and the box table. Edit19 is the postcode (7 boxes at
        // y 18.9, 4.5 mm high); anything else is the telephone (13 boxes at y 20, 4 mm high).
        const bool postcode = QLatin1String(item.field) == QLatin1String("Edit19");
        if (postcode)
            PlaceRecipientPostcode(s);
        else
            PlaceRecipientTelephone(s);
        // The field is rewritten in place. Full-width digits and '－' become half-width, 'ー'
        // becomes 'ｰ', and outer spaces, including the full-width one, are trimmed. Inner spaces
        // and '‐' stay as typed.
        EXPECT_EQ(c.Text(item.field), item.shown);
        // The drawn text drops only '-' and is cut at the box count. "12345678" draws "1234567" in
        // the seven postcode boxes, "123 4567" draws "123 456" with its space in a box, and "---"
        // draws nothing.
        EXPECT_EQ(Joined(page.TextLog()),
                  Joined(postcode ? InBoxes(item.drawn, postcodeBoxes, 18.9, 4.5) : InBoxes(item.drawn, telBoxes, 20, 4)));
    }
}

TEST_F(DeliveryChain, DisabledCodeFieldIsNeitherDrawnNorRewritten) {
    UsePostcodeAndTelephoneBoxes();
    c.SetText("Edit19", QStringLiteral("１２３"));
    c.SetEnabled("Edit19", false);
    PlaceRecipientPostcode(s);
    // A disabled field is skipped before it is rewritten, so the full-width text stays as typed
    // and nothing reaches the page.
    EXPECT_TRUE(page.Texts().empty());
    EXPECT_EQ(c.Text("Edit19"), QStringLiteral("１２３"));
}

TEST_F(DeliveryChain, AmountIsRightAlignedInSixOrSevenBoxesAndTooLongShowsHyphens) {
    const QString tooLong = QStringLiteral("代引金額が入力欄の桁数を超えています");
    const struct {
        bool seven;
        QString typed;
        QString drawn;  // over all boxes, from the first
        bool reported;
    } cases[] = {
        {true, QStringLiteral("12,345"), QStringLiteral("  12345"), false},
        {false, QStringLiteral("12,345"), QStringLiteral(" 12345"), false},
        {true, QStringLiteral("1234567"), QStringLiteral("1234567"), false},
        {true, QStringLiteral("12345678"), QStringLiteral("-------"), true},
        {false, QStringLiteral("1,234,567"), QStringLiteral("------"), true},
        {false, QStringLiteral("¥１,０００"), QStringLiteral(" ¥１０００"), false},
        {true, QStringLiteral(",,"), QString(), false},
        {true, QString(), QString(), false},
    };
    // Each row sets its own box count and clears both the page and the dialog log, so a message
    // can be pinned to that row.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed.toStdString() + (item.seven ? " in 7" : " in 6"));
        page.Clear();
        t.dialogs.messages.clear();
        UseAmountBoxes(item.seven);
        c.SetText("Edit34", item.typed);
        // Commas are dropped and the characters right-aligned with leading blanks. "12,345" has
        // five digits, so seven boxes get two blanks and six get one. "¥１,０００" keeps its sign and
        // full-width digits in the six boxes. More digits than boxes fill every box with '-' and
        // raise one error dialog.
        PlaceCashOnDelivery(s);
        EXPECT_EQ(Joined(page.TextLog()), Joined(InBoxes(item.drawn, amountBoxes, 83.3, 5)));
        // The field text itself is never rewritten, whether the amount was drawn, overflowed or
        // left nothing, as with ",,".
        EXPECT_EQ(c.Text("Edit34"), item.typed);
        if (item.reported) {
            ASSERT_EQ(t.dialogs.messages.size(), 1u);
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("入力エラー"));
            EXPECT_EQ(t.dialogs.messages[0].text, tooLong);
            EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
        } else {
            EXPECT_TRUE(t.dialogs.messages.empty());
        }
    }

    // Words are refused, not drawn: the field keeps them.
    for (const QString& typed : {QStringLiteral("5万5千"), QStringLiteral("abc"), QStringLiteral("12.5")}) {
        page.Clear();
        c.SetText("Edit34", typed);
        // Text that is not a number throws InputError naming the field, instead of showing a
        // dialog as an overflow does. Nothing is drawn and the field keeps the words.
        try {
            PlaceCashOnDelivery(s);
            ADD_FAILURE() << typed.toStdString();
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("「代引金額」に数字以外の文字があります：") + typed);
        }
        EXPECT_TRUE(page.Texts().empty());
        EXPECT_EQ(c.Text("Edit34"), typed);
    }

    // Without the switch the amount is never drawn.
    page.Clear();
    // TO_POD = 0 turns the amount off. Nine digits, which would overflow six boxes, still draw
    // nothing and raise no message.
    s.delivery.TO_POD = 0;
    c.SetText("Edit34", QStringLiteral("123456789"));
    PlaceCashOnDelivery(s);
    EXPECT_TRUE(page.Texts().empty());
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(DeliveryChain, QuantityFillsThreeBoxesFromTheRight) {
    DeliveryElement& e = s.delivery;
    e.QUANTITY = 2;  // drawn for any value but 0
    e.QUANTITY_H = 5, e.QUANTITY_Y = 93.9, e.QUANTITY_X1 = 154.5, e.QUANTITY_X2 = 160.1, e.QUANTITY_X3 = 165.7;
    const std::vector<double> boxes{154.5, 160.1, 165.7};
    // Digits of either width; words (and a sign) are refused, with nothing drawn.
    const struct {
        QString typed;
        QString drawn;  // empty: refused
    } cases[] = {
        {QStringLiteral("1"), QStringLiteral("  1")},      {QString(), QStringLiteral("  0")},
        {QStringLiteral("1234"), QStringLiteral("123")},   {QStringLiteral(" 42 "), QStringLiteral(" 42")},
        {QStringLiteral("１"), QStringLiteral("  1")},     {QStringLiteral("１２"), QStringLiteral(" 12")},
        {QStringLiteral("x"), QString()},                  {QStringLiteral("-5"), QString()},
        {QStringLiteral("3個"), QString()},
    };
    // Three boxes are filled from the right. Empty input draws '0' in the third box, outer spaces
    // are trimmed, full-width digits become half-width, and "1234" keeps its first three digits.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed.toStdString());
        page.Clear();
        c.SetText("Edit36", item.typed);
        if (item.drawn.isEmpty()) {
            // A refused value throws before anything is drawn, so the page stays empty.
            EXPECT_THROW(PlaceQuantity(s), InputError);
            EXPECT_TRUE(page.Texts().empty());
        } else {
            PlaceQuantity(s);
            EXPECT_EQ(Joined(page.TextLog()), Joined(InBoxes(item.drawn, boxes, 93.9, 5)));
        }
    }

    page.Clear();
    e.QUANTITY = 0;
    PlaceQuantity(s);
    EXPECT_TRUE(page.Texts().empty());
}

TEST_F(DeliveryChain, CheckMarkOnlyWhileNoTimeSlotIsChecked) {
    DeliveryElement& e = s.delivery;
    e.CHECKBOX1 = 1, e.CHECKBOX1_H = 3.5, e.CHECKBOX1_X = 155.6, e.CHECKBOX1_Y = 33.9;
    // CheckBox4 is unchecked from the constructor, so the mark is not drawn even though CHECKBOX1
    // is on.
    PlaceTimeSlotMark(s);
    EXPECT_TRUE(page.Texts().empty());

    // Ticking CheckBox4 draws U+2713 centred on the CHECKBOX1 position at its 3.5 mm height.
    c.SetChecked("CheckBox4", true);
    PlaceTimeSlotMark(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined({CentredAt(QChar(0x2713), 155.6, 33.9, 3.5)}));

    page.Clear();
    // CHECKBOX1 = 0 removes the mark even while CheckBox4 stays ticked.
    e.CHECKBOX1 = 0;
    PlaceTimeSlotMark(s);
    EXPECT_TRUE(page.Texts().empty());
}

// A chosen slot is marked in its box, at the slots' height (else that of "指定なし"); a slot the
// form has no box for, and every slot on a form without slot keys, draws nothing, as before.
TEST_F(DeliveryChain, AChosenSlotIsMarkedInItsBoxWhereTheFormHasOne) {
    DeliveryElement& e = s.delivery;
    e.CHECKBOX1 = 1, e.CHECKBOX1_H = 3.5, e.CHECKBOX1_X = 155.6, e.CHECKBOX1_Y = 33.9;
    // `choose` looks each name up in this list, so the Activate index follows this order; "指定なし"
    // is index 0.
    const QStringList choices = c.Items(kTimeSlotList);
    ASSERT_EQ(choices, QStringList({"指定なし", "午前中", "12-14時", "14-16時", "16-18時", "18-20時", "18-21時",
                                    "19-21時", "20-21時"}));
    // Each choice starts on a cleared page and returns only what PlaceTimeSlotMark drew for it.
    const auto choose = [&](const char* name) {
        page.Clear();
        c.Activate(kTimeSlotList, int(choices.indexOf(QString::fromUtf8(name))));
        PlaceTimeSlotMark(s);
        return Joined(page.TextLog());
    };
    for (const char* name : {"午前中", "14-16時", "20-21時"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(choose(name), "");  // an older form: written by hand
        // Choosing a real slot leaves CheckBox4 unchecked.
        EXPECT_FALSE(c.Checked("CheckBox4"));
    }

    // Only these three slots get positions, for "午前中", "14-16時" and "20-21時". "午前中" is drawn
    // before TIMESLOT_H is set, so it uses CHECKBOX1_H, 3.5 mm. The next two use the 4 mm set on
    // the following line.
    e.TIMESLOT_0812_X = 140, e.TIMESLOT_0812_Y = 36.5;
    e.TIMESLOT_1416_X = 152.5, e.TIMESLOT_1416_Y = 36.5;
    e.TIMESLOT_2021_X = 165, e.TIMESLOT_2021_Y = 42;
    EXPECT_EQ(choose("午前中"), Joined({CentredAt(QChar(0x2713), 140, 36.5, 3.5)}));
    e.TIMESLOT_H = 4;
    EXPECT_EQ(choose("14-16時"), Joined({CentredAt(QChar(0x2713), 152.5, 36.5, 4)}));
    EXPECT_EQ(choose("20-21時"), Joined({CentredAt(QChar(0x2713), 165, 42, 4)}));
    EXPECT_EQ(choose("16-18時"), "");  // no box on this form
    // "指定なし" chosen checks its box, and the box checked puts the list back.
    EXPECT_EQ(choose("指定なし"), Joined({CentredAt(QChar(0x2713), 155.6, 33.9, 3.5)}));
    EXPECT_TRUE(c.Checked("CheckBox4"));
    // After a real slot is chosen, ticking the box must move the list back to index 0.
    choose("20-21時");
    c.SetChecked("CheckBox4", true);
    EXPECT_EQ(c.CurrentIndex(kTimeSlotList), 0);
}

// The whole chain on the larger sample form's positions: every item in its order, the lines
// centred on their rows, the dates right-aligned; with the shipper's fields disabled (its
// "印字する" off) the shipper block is gone.
TEST_F(DeliveryChain, PreviewDrawsEveryItemInOrderAndTheShipperOnlyWhileItsFieldsAreOn) {
    UsePostcodeAndTelephoneBoxes();
    UseAmountBoxes(false);
    DeliveryElement& e = s.delivery;
    e.TO_ADDRESS1_H = 4.5, e.TO_ADDRESS1_Y = 29.4, e.TO_ADDRESS1_X = 15.7;
    e.TO_NAME_H = 6.5, e.TO_NAME_Y = 55.6, e.TO_NAME_X = 15.7;
    e.CONTENT2_H = 4.5, e.CONTENT2_Y = 57.2, e.CONTENT2_X = 141.6;
    e.RECEPTION_DATE_H = 4.5, e.RECEPTION_DATE_YEAR_X = 165.2, e.RECEPTION_DATE_YEAR_Y = 16.7;
    e.DELIVERY_DATE_H = 4, e.DELIVERY_DATE_DAY_X = 187.6, e.DELIVERY_DATE_DAY_Y = 25.6;
    e.QUANTITY = 1, e.QUANTITY_H = 5, e.QUANTITY_X3 = 165.7, e.QUANTITY_Y = 93.9;
    e.FROM_POSTCODE_H = 4.5, e.FROM_POSTCODE_Y = 68.9, e.FROM_POSTCODE_X1 = 20.8;
    e.FROM_NAME_H = 5.5, e.FROM_NAME_Y = 98.3, e.FROM_NAME_X = 15.7;
    const std::pair<const char*, QString> fields[] = {
        {"Edit19", QStringLiteral("1")},          {"Edit20", QStringLiteral("0")},
        {"Edit21", QStringLiteral("東京都")},     {"Edit22", QString()},
        {"Edit23", QString()},                    {"Edit24", QStringLiteral("山田 太郎")},
        {"Edit25", QString()},                    {"Edit26", QStringLiteral("書籍")},
        {"Edit27", QString()},                    {"Edit28", QString()},
        {"Edit29", QStringLiteral("2024")},       {"Edit30", QString()},
        {"Edit31", QString()},                    {"Edit32", QString()},
        {"Edit33", QStringLiteral("9")},          {"Edit34", QStringLiteral("5")},
        {"Edit36", QStringLiteral("3")},          {"Edit37", QStringLiteral("9")},
        {"Edit38", QString()},                    {"Edit39", QString()},
        {"Edit40", QString()},                    {"Edit41", QStringLiteral("トバロ商店")},
    };
    // Every field gets a text, and empty fields still yield a log line each, so the expected lists
    // keep one entry per printed item in order.
    for (const auto& [field, text] : fields) c.SetText(QString::fromLatin1(field), text);
    // Expected line of left-aligned text: x as given and the top Trunc(h)/2 above y. An empty
    // field whose layout values are unset is expected with all values zero.
    const auto lineAt = [](double x, double y, double h, const QString& text) {
        return QStringLiteral("%1,%2 h=%3 %4")
            .arg(MmToPreviewDots(x))
            .arg(MmToPreviewDots(y - std::trunc(h) / 2))
            .arg(MmToPreviewDots(h))
            .arg(text);
    };
    // Expected line of a right-aligned date part. The text ends at x, so its width, measured at an
    // h-mm font converted to dots rather than the truncated height, is subtracted from x's dots.
    // The top is the row's bottom, y + h/2, less h, with each term rounded to dots separately.
    const auto rightAt = [](double x, double y, double h, const QString& text) {
        RecordingSurface measure;
        measure.SetFontCellHeight(MmToPreviewDots(h));
        return QStringLiteral("%1,%2 h=%3 %4")
            .arg(MmToPreviewDots(x) - measure.TextWidth(text))
            .arg(MmToPreviewDots(y + h / 2) - MmToPreviewDots(h))
            .arg(MmToPreviewDots(h))
            .arg(text);
    };
    // Recipient order: postcode, telephone, Edit21 to Edit28 as lines, then five right-aligned
    // date parts, then amount and quantity. "2024" from Edit29 is expected at the reception-date
    // year position, and "9" from Edit33 at the delivery-date day position.
    QStringList recipient{CentredAt(u'1', 20.8, 18.9, 4.5), CentredAt(u'0', 73, 20, 4), lineAt(15.7, 29.4, 4.5, "東京都"),
                          lineAt(0, 0, 0, QString()), lineAt(0, 0, 0, QString()), lineAt(15.7, 55.6, 6.5, "山田 太郎"),
                          lineAt(0, 0, 0, QString()), lineAt(141.6, 57.2, 4.5, "書籍"), lineAt(0, 0, 0, QString()),
                          lineAt(0, 0, 0, QString()), rightAt(165.2, 16.7, 4.5, "2024"), rightAt(0, 0, 4.5, QString()),
                          rightAt(0, 0, 4.5, QString()), rightAt(0, 0, 4, QString()), rightAt(187.6, 25.6, 4, "9")};
    // The amount "5" is right-aligned in six boxes after five blanks, and the quantity "3" sits in
    // the third box. The first two quantity boxes are unset, so they are expected at x 0.
    recipient << InBoxes(QStringLiteral("     5"), amountBoxes, 83.3, 5) << InBoxes(QStringLiteral("  3"), {0, 0, 165.7}, 93.9, 5);
    // Shipper block: postcode "9" from Edit37 in the first box at y 68.9, two unset lines, then
    // the Edit41 name at y 98.3.
    const QStringList shipper{CentredAt(u'9', 20.8, 68.9, 4.5), lineAt(0, 0, 0, QString()), lineAt(0, 0, 0, QString()),
                              lineAt(15.7, 98.3, 5.5, "トバロ商店")};

    PreviewDeliverySlip(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(recipient + shipper));
    // A full preview also asks the host to refresh the reduced preview and then the image window,
    // in that order.
    EXPECT_EQ(t.host.calls, (QStringList{"RefreshReducedPreview", "RefreshImageWindow"}));
    EXPECT_EQ(c.Text("StatusBar1"), QStringLiteral("配送伝票の印字イメージを表示しました"));

    page.Clear();
    // Disabling the five shipper fields drops the whole shipper block and leaves the recipient log
    // unchanged.
    c.SetEnabled({"Edit37", "Edit38", "Edit39", "Edit40", "Edit41"}, false);
    PreviewDeliverySlip(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(recipient));
}

// A number field the layout prints that holds words stops the preview before anything is drawn,
// with one message naming the field and the text; a field the layout leaves out is not looked at.
TEST_F(DeliveryChain, PreviewStopsOnANumberFieldThatHoldsWords) {
    UseAmountBoxes(true);
    s.delivery.QUANTITY_H = 5, s.delivery.QUANTITY_Y = 93.9;
    const struct {
        double pod, quantity;
        QString amount, count;
        QString message;  // empty: the slip is drawn
    } cases[] = {
        {1, 1, QStringLiteral("5万5千"), QStringLiteral("1"), QStringLiteral("「代引金額」に数字以外の文字があります：5万5千")},
        {1, 1, QStringLiteral("１２，０００円"), QStringLiteral("二"), QStringLiteral("「数量」に数字以外の文字があります：二")},
        {0, 1, QStringLiteral("abc"), QStringLiteral("３"), QString()},
        {1, 0, QStringLiteral("\\980"), QStringLiteral("abc"), QString()},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.message.toStdString());
        // `pod` and `quantity` switch the amount and quantity on or off. In the last two rows the
        // switched-off field holds words and the slip is still drawn.
        s.delivery.TO_POD = item.pod, s.delivery.QUANTITY = item.quantity;
        c.SetText("Edit34", item.amount);
        c.SetText("Edit36", item.count);
        c.SetText("StatusBar1", "before");
        page.Clear();
        t.dialogs.messages.clear();
        t.host.calls.clear();
        // The click goes through UserClick, so a refusal arrives as one dialog and the test keeps
        // running.
        t.UserClick("Button29");
        EXPECT_EQ(c.Text("Edit34"), item.amount);
        EXPECT_EQ(c.Text("Edit36"), item.count);
        if (item.message.isEmpty()) {
            EXPECT_TRUE(t.dialogs.messages.empty());
            EXPECT_FALSE(page.Texts().empty());
            continue;
        }
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("入力エラー"));
        EXPECT_EQ(t.dialogs.messages[0].text, item.message);
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
        // A refusal leaves no trace: no text is drawn, no host refresh is called, and the status
        // bar keeps "before".
        EXPECT_TRUE(page.Texts().empty());
        EXPECT_TRUE(t.host.calls.isEmpty());
        EXPECT_EQ(c.Text("StatusBar1"), "before");
    }
}

TEST_F(DeliveryChain, PlacementButtonsRunTheirStepAlone) {
    UsePostcodeAndTelephoneBoxes();
    c.SetText("Edit19", QStringLiteral("７"));
    c.SetText("Edit20", QStringLiteral("8"));
    // Button31 runs only the postcode step. The full-width "７" is drawn half-width, the telephone
    // "8" is not drawn, and the host is not asked to refresh.
    c.Click("Button31");
    EXPECT_EQ(Joined(page.TextLog()), Joined({CentredAt(u'7', 20.8, 18.9, 4.5)}));
    EXPECT_TRUE(t.host.calls.isEmpty());
}

}  // namespace
