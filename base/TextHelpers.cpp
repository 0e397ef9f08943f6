#include "base/TextHelpers.h"

#include "base/AppError.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr char16_t kCombiningVoiced = 0x3099;
constexpr char16_t kCombiningSemiVoiced = 0x309A;
constexpr char16_t kHalfVoiced = 0xFF9E;
constexpr char16_t kHalfSemiVoiced = 0xFF9F;

bool IsVoicingMark(char16_t c) { return c == kCombiningVoiced || c == kCombiningSemiVoiced; }
char16_t HalfMarkFor(char16_t combining) { return combining == kCombiningVoiced ? kHalfVoiced : kHalfSemiVoiced; }

// The width pairs of a Japanese locale, taken from the Unicode compatibility decompositions:
// <wide> for the ideographic space, the ASCII variants and the signs U+FFE0..U+FFE6, <narrow>
// for the half-width katakana and punctuation U+FF61..U+FF9F. Hangul and the half-width
// arrows and shapes are left alone.
struct WidthTables {
    QHash<char16_t, char16_t> toHalf;
    QHash<char16_t, char16_t> toFull;
    QHash<char16_t, QString> voicedToHalf;         // ガ -> ｶﾞ
    QHash<quint32, char16_t> voicedFromHalf;       // (ｶ, ﾞ) -> ガ

    static quint32 PairKey(char16_t base, char16_t mark) { return (quint32(base) << 16) | mark; }

    void AddPair(char16_t full, char16_t half) {
        toHalf.insert(full, half);
        toFull.insert(half, full);
    }

    WidthTables() {
        auto addWide = [this](char16_t first, char16_t last) {
            for (char16_t c = first; c <= last; ++c) AddPair(c, QChar::decomposition(c).at(0).unicode());
        };
        addWide(0x3000, 0x3000);
        addWide(0xFF01, 0xFF5E);
        addWide(0xFFE0, 0xFFE6);

        for (char16_t half = 0xFF61; half <= 0xFF9F; ++half) {
            const char16_t full = QChar::decomposition(half).at(0).unicode();
            if (IsVoicingMark(full)) {
                // The half-width marks stand for the spacing ゛ and ゜ in Japanese text; the
                // combining marks of decomposed text map to them as well.
                AddPair(full == kCombiningVoiced ? u'\u309B' : u'\u309C', half);
                toHalf.insert(full, half);
            } else {
                AddPair(full, half);
            }
        }

        // Katakana that are a base letter plus a sound mark (ガ, パ, ヴ, ヺ ...) whose base has a
        // half-width form.
        for (char16_t kana = 0x30A1; kana <= 0x30FA; ++kana) {
            const QString parts = QChar::decomposition(kana);
            if (QChar::decompositionTag(kana) != QChar::Canonical || parts.size() != 2) continue;
            const char16_t base = parts.at(0).unicode();
            const char16_t mark = parts.at(1).unicode();
            if (!IsVoicingMark(mark) || !toHalf.contains(base)) continue;
            const char16_t halfBase = toHalf.value(base);
            voicedToHalf.insert(kana, QString(QChar(halfBase)) + QChar(HalfMarkFor(mark)));
            voicedFromHalf.insert(PairKey(halfBase, HalfMarkFor(mark)), kana);
        }
    }
};

const WidthTables& Tables() {
    static const WidthTables tables;
    return tables;
}

QString TrimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20) ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20) --last;
    return text.mid(first, last - first);
}

// Characters between the first `open` and the first `close`; everything before `close` when
// `open` is absent; empty when `close` is absent or comes first.
QString Between(const QString& text, QChar open, QChar close) {
    const qsizetype a = text.indexOf(open);
    const qsizetype b = text.indexOf(close);
    if (b < 0 || b < a) return {};
    return text.mid(a + 1, b - a - 1);
}

}  // namespace

QString ToHalfWidth(const QString& text) {
    const WidthTables& t = Tables();
    QString out;
    out.reserve(text.size() + 4);
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (auto it = t.toHalf.constFind(c); it != t.toHalf.cend())
            out += QChar(it.value());
        else if (auto pair = t.voicedToHalf.constFind(c); pair != t.voicedToHalf.cend())
            out += pair.value();
        else
            out += ch;
    }
    return TrimControls(out);
}

QString ToFullWidth(const QString& text) {
    const WidthTables& t = Tables();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i + 1 < text.size()) {
            const char16_t next = text.at(i + 1).unicode();
            if (next == kHalfVoiced || next == kHalfSemiVoiced) {
                if (auto it = t.voicedFromHalf.constFind(WidthTables::PairKey(c, next));
                    it != t.voicedFromHalf.cend()) {
                    out += QChar(it.value());
                    ++i;
                    continue;
                }
            }
        }
        out += QChar(t.toFull.value(c, c));
    }
    return TrimControls(out);
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

bool IsNumberFieldText(const QString& text) {
    static const QString signs = QStringLiteral(", \\\u00A5円");  // after ToHalfWidth: "，" is ",", "￥" is "¥"
    QString half = ToHalfWidth(text);
    if (half.endsWith(u'-')) half.chop(1);
    for (QChar c : half)
        if ((c < u'0' || c > u'9') && !signs.contains(c)) return false;
    return true;
}

void RequireNumberFieldText(const QString& caption, const QString& text) {
    if (!IsNumberFieldText(text)) throw InputError(QStringLiteral("「%1」に数字以外の文字があります：%2").arg(caption, text));
}

QString WithoutAsciiBlanks(QString text) {
    text.removeIf([](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); });
    return text;
}

QString HeaderKey(const QString& name) {
    // NFKC leaves ASCII as it is, and most lists' headers are ASCII: those are spared the
    // normalizing, which takes a copy of every name.
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return WithoutAsciiBlanks(ascii ? name : name.normalized(QString::NormalizationForm_KC)).toLower();
}

QString MonthFromDateText(const QString& text) { return Between(text, u'年', u'月'); }

QString DayFromDateText(const QString& text) { return Between(text, u'月', u'日'); }

std::optional<int> ParseWholeNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^ *[+-]?[0-9]+ *$"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
