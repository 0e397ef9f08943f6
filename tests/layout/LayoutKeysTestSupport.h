#pragma once

#include "layout/LayoutKeys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>

// Every number key of `table` sets its own field and no other: each key is applied alone to a
// cleared record, and all fields of the table are read back.
template <typename Element, typename Apply>
void ExpectEachKeySetsExactlyItsField(const NumberKeyTable<Element>& table, Apply apply) {
    for (const NumberKey<Element>& target : table.keys()) {
        Element element{};
        CoverOffsets cover;
        EXPECT_EQ(apply(element, cover, target.key, QStringLiteral("7.25")), std::nullopt) << target.key.toStdString();
        for (const NumberKey<Element>& other : table.keys())
            EXPECT_EQ(element.*other.field, other.field == target.field ? 7.25 : 0.0)
                << target.key.toStdString() << " / " << other.key.toStdString();
        EXPECT_TRUE(element.FORM.isEmpty());
    }
}

// No field is listed twice and none is missing: the listed doubles fill the record's bytes that
// are not taken by its texts and arrays.
template <typename Element>
void ExpectTableCoversRecord(const NumberKeyTable<Element>& table, std::size_t otherBytes) {
    std::set<QString> keys;
    for (const NumberKey<Element>& k : table.keys()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key.toStdString();
        EXPECT_EQ(table.Find(k.key), k.field);
    }
    EXPECT_EQ(table.keys().size() * sizeof(double), sizeof(Element) - otherBytes);
}
