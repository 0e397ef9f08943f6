/*
 * Checks the delivery slip's key handling. It tests the number-key table against the record's
 * size, that each key writes only its own field, how unknown keys and bad values are refused, and
 * how cover offsets and time-slot boxes follow their keys. ApplyDeliveryKey is called directly on
 * a DeliveryElement and a CoverOffsets, and it returns a problem text or nullopt.
 */
#include "layout/DeliveryKeys.h"
#include "layout/TimeSlots.h"

#include "LayoutKeysTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(DeliveryKeys, TableCoversEveryField) {
    // The record is one QString plus doubles, so 152 keys of eight bytes each must fill the rest
    // exactly.
    ExpectTableCoversRecord(DeliveryNumberKeys(), sizeof(QString));
    EXPECT_EQ(DeliveryNumberKeys().keys().size(), 152u);
    for (const char* key : {"[TO-TEL-X1]", "[TO-TEL-X10]", "[RECEPTION-DATE-YEAR-X]", "[DELIVERY-DATE-DAY-Y]",
                            "[TO-POD-X7]", "[SHIPPER]", "[CHECKBOX1-H]", "[QUANTITY-X3]", "[FROM-ADDRESS2-X]",
                            "[TIMESLOT-H]", "[TIMESLOT-0812-X]", "[TIMESLOT-2021-Y]"})
        EXPECT_NE(DeliveryNumberKeys().Find(key), nullptr) << key;
}

TEST(DeliveryKeys, EachKeySetsExactlyItsField) {
    // The lambda gives ApplyDeliveryKey the shape the shared helper calls, so the helper can apply
    // each key of the table in turn.
    ExpectEachKeySetsExactlyItsField(DeliveryNumberKeys(), [](DeliveryElement& e, CoverOffsets& cover,
                                                              const QString& key, const QString& value) {
        return ApplyDeliveryKey(e, cover, key, value);
    });
}

TEST(DeliveryKeys, FormUnknownKeysAndBadValues) {
    DeliveryElement element;
    CoverOffsets cover{3, 4};
    element.TO_NAME_X = 5;
    // Keys match only exactly: another letter case, a blank after the bracket or underscores for
    // hyphens are unknown and return no problem. A bad value returns its message and leaves the
    // field as it was.
    struct Case {
        QString key;
        QString value;
        std::optional<QString> problem;
    } cases[] = {
        {"[FORM]", "伝票, 2枚複写", std::nullopt},
        {"[to-name-x]", "1", std::nullopt},   // another case: unknown
        {"[TO-NAME-X] ", "1", std::nullopt},  // blank before the comma: unknown
        {"[TO_NAME_X]", "1", std::nullopt},
        {"[TO-NAME-X]", "", QStringLiteral("'' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）")},
        {"[TO-NAME-X]", "1,5", QStringLiteral("'1,5' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）")},
        {"[COV-X]", "x", QStringLiteral("'x' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）")},
        {"[COV-X]", "1e300", QStringLiteral("位置または大きさの値 '1e300' が範囲を超えています")},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyDeliveryKey(element, cover, c.key, c.value), c.problem);
    EXPECT_EQ(element.FORM, "伝票, 2枚複写");
    EXPECT_EQ(element.TO_NAME_X, 5);
    // Both [COV-X] values were refused, the text and the out-of-range number alike, so neither the
    // field nor the carried offset of 3 moved.
    EXPECT_EQ(element.COV_X, 0);
    EXPECT_EQ(cover.x, 3);
}

TEST(DeliveryKeys, CoverOffsetsFollowTheirKeysOnly) {
    DeliveryElement element;
    CoverOffsets cover{3, 4};
    ASSERT_EQ(ApplyDeliveryKey(element, cover, "[COV-Y]", "-1.5"), std::nullopt);
    EXPECT_EQ(element.COV_Y, -1.5);
    EXPECT_EQ(cover.y, -1.5);
    EXPECT_EQ(cover.x, 3);  // a layout without "[COV-X]" keeps the offset of the one before
}

// Every carrier's wording of a slot comes down to one of the page's slots, whose keys are its
// box; wording for no slot of the list is none.
TEST(DeliveryKeys, SlotWordingsNameTheListsSlotsAndTheirBoxes) {
    const struct {
        const char* text;
        const char* slot;  // nullptr: none
    } cases[] = {
        {"午前中", "午前中"},         {"８-１２時", "午前中"},       {"8時～12時", "午前中"},
        {"12-14時", "12-14時"},       {"14時〜16時", "14-16時"},     {"14:00-16:00", "14-16時"},
        {" 16-18時 ", "16-18時"},     {"18時から20時", "18-20時"},   {"18-21時", "18-21時"},
        {"19～21時", "19-21時"},      {"20-21時", "20-21時"},        {"午前10時まで", nullptr},
        {"午後5時まで", nullptr},     {"14-17時", nullptr},          {"夕方", nullptr},
        {"指定なし", nullptr},        {"", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // Wordings with full-width digits, colons or blanks around still name a slot, while ranges
        // not on the list, such as 14-17, and the empty text name none.
        const std::optional<TimeSlot> slot = TimeSlotNamed(QString::fromUtf8(k.text));
        // ASSERT ends the test on a mismatch, so the name is compared only when both sides agree
        // that a slot exists.
        ASSERT_EQ(slot.has_value(), k.slot != nullptr);
        if (slot) EXPECT_STREQ(slot->name, k.slot);
    }

    DeliveryElement e;
    CoverOffsets cover;
    // A slot carries member pointers to its box's fields, read back below as e.*evening.x.
    const TimeSlot evening = *TimeSlotNamed(QStringLiteral("19-21時"));
    EXPECT_FALSE(HasTimeSlotMark(e, evening));
    ApplyDeliveryKey(e, cover, QStringLiteral("[TIMESLOT-1921-X]"), QStringLiteral("164"));
    EXPECT_FALSE(HasTimeSlotMark(e, evening));  // a box needs both
    ApplyDeliveryKey(e, cover, QStringLiteral("[TIMESLOT-1921-Y]"), QStringLiteral("36.5"));
    EXPECT_TRUE(HasTimeSlotMark(e, evening));
    EXPECT_EQ(e.*evening.x, 164);
    // Setting the 19-21 box marks that slot alone, not the 18-21 one.
    EXPECT_FALSE(HasTimeSlotMark(e, *TimeSlotNamed(QStringLiteral("18-21時"))));
}
