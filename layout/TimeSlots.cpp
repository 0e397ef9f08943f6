/*
 * Turns a carrier's or shop's wording of a delivery window into one entry of a fixed slot table,
 * and builds the page's choice list from that table. Each entry carries member pointers to the
 * DeliveryElement fields where its mark sits on the form.
 */
#include "layout/TimeSlots.h"

#include "base/TextHelpers.h"

#include <QRegularExpression>

const std::vector<TimeSlot>& TimeSlots() {
    using E = DeliveryElement;
    // A function-local static, built once on the first call and kept in the order the page's list
    // shows.
    static const std::vector<TimeSlot> all{
        {"午前中", 8, 12, &E::TIMESLOT_0812_X, &E::TIMESLOT_0812_Y},
        {"12-14時", 12, 14, &E::TIMESLOT_1214_X, &E::TIMESLOT_1214_Y},
        {"14-16時", 14, 16, &E::TIMESLOT_1416_X, &E::TIMESLOT_1416_Y},
        {"16-18時", 16, 18, &E::TIMESLOT_1618_X, &E::TIMESLOT_1618_Y},
        {"18-20時", 18, 20, &E::TIMESLOT_1820_X, &E::TIMESLOT_1820_Y},
        {"18-21時", 18, 21, &E::TIMESLOT_1821_X, &E::TIMESLOT_1821_Y},
        {"19-21時", 19, 21, &E::TIMESLOT_1921_X, &E::TIMESLOT_1921_Y},
        {"20-21時", 20, 21, &E::TIMESLOT_2021_X, &E::TIMESLOT_2021_Y},
    };
    return all;
}

QStringList TimeSlotChoices() {
    QStringList choices{kNoTimeSlot};
    for (const TimeSlot& slot : TimeSlots()) choices << QString::fromUtf8(slot.name);
    return choices;
}

std::optional<TimeSlot> TimeSlotNamed(const QString& text) {
    // The text is put through ToHalfWidth, trimmed and stripped of ASCII blanks first, so that
    // full-width digits and spaces around the dash still match the pattern below.
    const QString key = WithoutAsciiBlanks(ToHalfWidth(text).trimmed());
    int from = 0, to = 0;
    if (key == QStringLiteral("午前中") || key == QStringLiteral("午前")) {
        from = 8;
        to = 12;
    } else {
        // 14-16時, 14時～16時, 14:00-16:00, 14時から16時
        static const QRegularExpression range(
            QStringLiteral("^(\\d{1,2})(?::00)?時?(?:-|~|～|〜|ー|−|―|から)(\\d{1,2})(?::00)?時?(?:まで)?$"));
        const QRegularExpressionMatch m = range.match(key);
        if (!m.hasMatch()) return std::nullopt;
        from = m.captured(1).toInt();
        to = m.captured(2).toInt();
    }
    // Only hour pairs that the table holds count: "8-12時" gives 8 and 12 and so finds 午前中, while
    // "10-12時" parses but finds nothing.
    for (const TimeSlot& slot : TimeSlots())
        if (slot.from == from && slot.to == to) return slot;
    return std::nullopt;
}

bool HasTimeSlotMark(const DeliveryElement& element, const TimeSlot& slot) {
    // Both coordinates must be non-zero, so a box placed at 0 on either axis reads as no box.
    return element.*slot.x != 0 && element.*slot.y != 0;
}
