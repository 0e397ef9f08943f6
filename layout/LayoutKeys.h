#pragma once

#include "layout/LayoutState.h"
#include "layout/LayoutSyntax.h"

#include <QHash>
#include <QString>

#include <vector>

// Key tables shared by the receipt and delivery-slip readers: every number field of a layout
// record with the key derived from its name, so that reading and tests use the same list.

template <typename Element>
using NumberField = double Element::*;

template <typename Element>
struct NumberKey {
    QString key;
    NumberField<Element> field;
};

// One table entry; the key comes from the field's own name ("ATENA_X1" -> "[ATENA-X1]").
#define LAYOUT_NUMBER_KEY(Element, field) NumberKey<Element>{LayoutKeyOf(#field), &Element::field}

template <typename Element>
class NumberKeyTable {
public:
    explicit NumberKeyTable(std::vector<NumberKey<Element>> keys) : keys_(std::move(keys)) {
        for (const NumberKey<Element>& k : keys_) index_.insert(k.key, k.field);
    }
    const std::vector<NumberKey<Element>>& keys() const { return keys_; }
    // The field of `key`; nullptr for a key that is not in the table.
    NumberField<Element> Find(const QString& key) const { return index_.value(key, nullptr); }

private:
    std::vector<NumberKey<Element>> keys_;
    QHash<QString, NumberField<Element>> index_;
};

inline const QString kFormKey = QStringLiteral("[FORM]");

// "[COV-X]" and "[COV-Y]" also move the print offsets shared by both kinds of layout.
inline void CopyToCover(const QString& key, double value, CoverOffsets& cover) {
    if (key == QLatin1String("[COV-X]")) cover.x = value;
    if (key == QLatin1String("[COV-Y]")) cover.y = value;
}
