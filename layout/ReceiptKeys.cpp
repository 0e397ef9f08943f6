#include "layout/ReceiptKeys.h"

#include <cmath>

#define K(field) LAYOUT_NUMBER_KEY(ReceiptElement, field)

const NumberKeyTable<ReceiptElement>& ReceiptNumberKeys() {
    static const NumberKeyTable<ReceiptElement> table({
        K(COV_X), K(COV_Y), K(ATENA), K(ATENA_H), K(ATENA_X1), K(ATENA_X2), K(ATENA_Y), K(ATENA_SAMA), K(KATAGAKI),
        K(MONEY), K(MONEY_YEN), K(MONEY_H), K(MONEY_X), K(MONEY_Y), K(TADASI), K(TADASI_H), K(TADASI_X),
        K(TADASI_Y), K(DATE), K(DATE_H), K(DATE_YEAR_X), K(DATE_YEAR_Y), K(DATE_MONTH_X), K(DATE_MONTH_Y),
        K(DATE_DATE_X), K(DATE_DATE_Y), K(ERA), K(FORMNO), K(FORMNO_H), K(FORMNO_X), K(FORMNO_Y), K(VENDOR),
        K(VENDOR_HN), K(VENDOR_H), K(NAME), K(NAME_H), K(NAME_X), K(NAME_Y), K(POSTCODE), K(POSTCODE_H),
        K(POSTCODE_X), K(POSTCODE_Y), K(ADDRESS), K(ADDRESS_H), K(ADDRESS_X), K(ADDRESS_Y), K(TEL), K(TEL_H),
        K(TEL_X), K(TEL_Y), K(FAX), K(FAX_H), K(FAX_X), K(FAX_Y), K(GTAX), K(GTAX_H), K(GTAXROUND),
        K(GTAXEXC), K(GTAXEXC_X), K(GTAXEXC_Y), K(GTAXRATE), K(GTAXRATE_V), K(GTAXRATE_X), K(GTAXRATE_Y),
        K(GTAXVAL), K(GTAXVAL_X), K(GTAXVAL_Y), K(RTAX), K(RTAX_H), K(RTAXROUND), K(RTAXEXC), K(RTAXEXC_X),
        K(RTAXEXC_Y), K(RTAXRATE), K(RTAXRATE_V), K(RTAXRATE_X), K(RTAXRATE_Y), K(RTAXVAL), K(RTAXVAL_X),
        K(RTAXVAL_Y), K(INVOICENO), K(INVOICENO_H), K(INVOICENO_X), K(INVOICENO_Y), K(REISSUE_X), K(REISSUE_Y), K(TEXT), K(LINE),
    });
    return table;
}

#undef K

namespace {

using Numbers = QVector<double> ReceiptElement::*;

// A numbered group: its count key and the arrays that its numbered keys fill.
struct Group {
    NumberField<ReceiptElement> count;
    int LayoutCounters::*counter;
    QString prefix;  // the numbered keys: prefix, entry number from 1, ending
    std::vector<std::pair<QString, Numbers>> numberEndings;
    QString textEnding;  // fills TEXT_STR; only the free texts have one
};

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {&ReceiptElement::TEXT, &LayoutCounters::LayoutTextCount, QStringLiteral("[TEXT_"),
         {{QStringLiteral("-H]"), &ReceiptElement::TEXT_H},
          {QStringLiteral("-X]"), &ReceiptElement::TEXT_X},
          {QStringLiteral("-Y]"), &ReceiptElement::TEXT_Y}},
         QStringLiteral("-STR]")},
        {&ReceiptElement::LINE, &LayoutCounters::LayoutLineCount, QStringLiteral("[LINE_"),
         {{QStringLiteral("-PEN]"), &ReceiptElement::LINE_PEN},
          {QStringLiteral("-STYLE]"), &ReceiptElement::LINE_STYLE},
          {QStringLiteral("-X1]"), &ReceiptElement::LINE_X1},
          {QStringLiteral("-Y1]"), &ReceiptElement::LINE_Y1},
          {QStringLiteral("-X2]"), &ReceiptElement::LINE_X2},
          {QStringLiteral("-Y2]"), &ReceiptElement::LINE_Y2}},
         QString()},
    };
    return groups;
}

// Keeps the entries that fit; new entries are 0 or empty.
void Resize(ReceiptElement& element, const Group& group, int size) {
    for (const auto& [ending, numbers] : group.numberEndings) (element.*numbers).resize(size);
    if (!group.textEnding.isEmpty()) element.TEXT_STR.resize(size);
}

// The count a "[TEXT]" or "[LINE]" value stands for, or the problem with it.
std::optional<QString> CountProblem(const QString& key, const QString& value, double count) {
    if (count < 0) return QStringLiteral("範囲チェックエラー");
    if (count > kMaxLayoutCount)
        return QStringLiteral("%1 の値 '%2' が上限 %3 を超えています").arg(key, value).arg(kMaxLayoutCount);
    return std::nullopt;
}

struct NumberedKey {
    int entry = 0;  // from 1
    QString ending;
};

// "[TEXT_12-X]" -> 12, "-X]". The number is plain decimal without leading zeros.
std::optional<NumberedKey> ParseNumberedKey(const QString& key, const QString& prefix) {
    if (!key.startsWith(prefix)) return std::nullopt;
    qsizetype i = prefix.size();
    const qsizetype start = i;
    qint64 entry = 0;
    while (i < key.size() && key[i] >= u'0' && key[i] <= u'9' && entry <= kMaxLayoutCount)
        entry = entry * 10 + (key[i++].unicode() - u'0');
    if (i == start || key[start] == u'0' || entry > kMaxLayoutCount) return std::nullopt;
    return NumberedKey{int(entry), key.mid(i)};
}

std::optional<QString> ApplyNumberedKey(ReceiptElement& element, const LayoutCounters& counters, const Group& group,
                                        const QString& key, const QString& value) {
    const std::optional<NumberedKey> numbered = ParseNumberedKey(key, group.prefix);
    if (!numbered || numbered->entry > counters.*group.counter) return std::nullopt;
    const int index = numbered->entry - 1;
    // The arrays follow the count line; the size checks only keep a record cleared behind the
    // counters' back from being written past its end.
    if (!group.textEnding.isEmpty() && numbered->ending == group.textEnding) {
        if (index < element.TEXT_STR.size()) element.TEXT_STR[index] = value;
        return std::nullopt;
    }
    for (const auto& [ending, numbers] : group.numberEndings) {
        if (numbered->ending != ending) continue;
        const std::optional<double> number = ParseLayoutNumber(value);
        if (!number) return NotANumberMessage(value);
        if (auto problem = OutOfRangeProblem(value, *number)) return problem;
        if (index < (element.*numbers).size()) (element.*numbers)[index] = *number;
    }
    return std::nullopt;
}

QStringList NumberedKeys(const Group& group, int entry) {
    QStringList keys;
    for (const auto& [ending, numbers] : group.numberEndings) keys << group.prefix + QString::number(entry) + ending;
    return keys;
}

}  // namespace

QStringList FreeTextKeys(int entry) { return NumberedKeys(Groups()[0], entry); }
QStringList FreeLineKeys(int entry) { return NumberedKeys(Groups()[1], entry); }

QString FreeTextWordsKey(int entry) { return Groups()[0].prefix + QString::number(entry) + Groups()[0].textEnding; }

QString* FreeTextWordsField(ReceiptElement& element, const QString& key) {
    const std::optional<NumberedKey> numbered = ParseNumberedKey(key, Groups()[0].prefix);
    if (!numbered || numbered->ending != Groups()[0].textEnding || numbered->entry > element.TEXT_STR.size())
        return nullptr;
    return &element.TEXT_STR[numbered->entry - 1];
}

double* NumberedReceiptField(ReceiptElement& element, const QString& key) {
    for (const Group& group : Groups()) {
        const std::optional<NumberedKey> numbered = ParseNumberedKey(key, group.prefix);
        if (!numbered) continue;
        for (const auto& [ending, numbers] : group.numberEndings)
            if (numbered->ending == ending && numbered->entry <= (element.*numbers).size())
                return &(element.*numbers)[numbered->entry - 1];
    }
    return nullptr;
}

std::optional<QString> ApplyReceiptKey(ReceiptElement& element, LayoutCounters& counters, CoverOffsets& cover,
                                       const QString& key, const QString& value) {
    if (key == kFormKey) {
        element.FORM = value;
        return std::nullopt;
    }
    if (const NumberField<ReceiptElement> field = ReceiptNumberKeys().Find(key)) {
        const std::optional<double> number = ParseLayoutNumber(value);
        if (!number) return NotANumberMessage(value);
        for (const Group& group : Groups()) {
            if (field != group.count) continue;
            const double count = std::trunc(*number);
            if (auto problem = CountProblem(key, value, count)) return problem;
            Resize(element, group, int(count));
            counters.*group.counter = int(count);
        }
        if (auto problem = OutOfRangeProblem(value, *number)) return problem;
        element.*field = *number;
        CopyToCover(key, *number, cover);
        return std::nullopt;
    }
    for (const Group& group : Groups())
        if (key.startsWith(group.prefix)) return ApplyNumberedKey(element, counters, group, key, value);
    return std::nullopt;
}
