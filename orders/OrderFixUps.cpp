#include "orders/OrderFixUps.h"

#include "base/TextFile.h"
#include "base/TextHelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace {

QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : ToHalfWidth(text))
        if (c.isDigit()) digits += c;
    return digits;
}

// How wide a character prints: a half-width one is half.
double CharWidth(QChar c) { return (c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)) ? 0.5 : 1; }

// Splits `text` into pieces of at most `width`.
QStringList Chop(const QString& text, int width) {
    QStringList pieces;
    QString piece;
    double pieceWidth = 0;
    for (const QChar c : text) {
        if (pieceWidth + CharWidth(c) > width) {
            pieces << piece;
            piece.clear();
            pieceWidth = 0;
        }
        piece += c;
        pieceWidth += CharWidth(c);
    }
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

// The street cut where a line may end: after the prefecture, after the city (with its ward or
// its district's town), and before a building written after a blank.
QStringList StreetSegments(const QString& street) {
    static const QRegularExpression parts(QStringLiteral(
        "^(北海道|東京都|京都府|大阪府|\\S{2,3}県)?(\\S+?市\\S*?区|\\S+?郡\\S+?[町村]|\\S+?[市区町村])?(.*)$"));
    const auto m = parts.match(street.trimmed());
    QStringList segments;
    const QString city = m.captured(1) + m.captured(2);
    if (!city.isEmpty()) segments << city;
    QString rest = m.captured(3).trimmed();
    // "梅田1-2-3 梅田ビル5階": the building after the first blank that follows a digit.
    static const QRegularExpression building(QStringLiteral("^(.*?[0-9０-９])[ 　]+(.+)$"));
    const auto b = building.match(rest);
    if (b.hasMatch()) segments << b.captured(1) << b.captured(2).trimmed();
    else if (!rest.isEmpty()) segments << rest;
    return segments;
}

}  // namespace

double TextWidth(const QString& text) {
    double width = 0;
    for (const QChar c : text) width += CharWidth(c);
    return width;
}

QString DigitsFromExponent(const QString& cell, bool* lost) {
    *lost = false;
    // Every postcode and telephone number is asked: most hold no exponent mark and are spared the
    // pattern, which takes a half-width copy of the cell.
    if (!std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c == u'e' || c == u'E' || c == u'ｅ' || c == u'Ｅ'; }))
        return {};
    static const QRegularExpression exponent(QStringLiteral("^([1-9])(?:\\.([0-9]+))?[eE]\\+?([0-9]{1,2})$"));
    const auto m = exponent.match(ToHalfWidth(cell).trimmed());
    if (!m.hasMatch()) return {};
    const QString fraction = m.captured(2);
    const int power = m.captured(3).toInt();
    // Fewer digits after the point than the power: the form cannot say what the rest were.
    if (fraction.size() != power) {
        *lost = fraction.size() < power;
        return {};
    }
    return m.captured(1) + fraction;
}

namespace {

// The cell with a spreadsheet's exponent form written out, and the long vowel mark or a dash
// typed for the hyphen between digits made a hyphen (each box of the form takes a digit, and
// only the hyphen is left out), each noted.
QString WrittenOut(const QString& cell, QStringList* notes, const QString& what) {
    bool lost = false;
    const QString digits = DigitsFromExponent(cell, &lost);
    if (!digits.isEmpty()) {
        notes->append(QStringLiteral("%1「%2」を表計算ソフトの指数の形から戻しました").arg(what, cell.trimmed()));
        return digits;
    }
    static const QRegularExpression dashes(QStringLiteral("[ー‐‑‒–—―−ｰ]"));
    static const QRegularExpression dashed(QStringLiteral("^[0-9０-９]+(?:[-－ー‐‑‒–—―−ｰ][0-9０-９]+)+$"));
    // Every dash mended here lies outside ASCII.
    if (std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.unicode() < 0x80; })) return cell;
    const QString trimmed = cell.trimmed();
    if (!trimmed.contains(dashes) || !dashed.match(trimmed).hasMatch()) return cell;
    notes->append(QStringLiteral("%1「%2」の長音記号やダッシュをハイフンにしました").arg(what, trimmed));
    return QString(trimmed).replace(dashes, QStringLiteral("-"));
}

}  // namespace

QString RestorePostcode(const QString& cell, QStringList* notes, const QString& what) {
    const QString postcode = WrittenOut(cell, notes, what);
    const QString digits = DigitsOf(postcode);
    if (digits.size() != 6 || digits != ToHalfWidth(postcode).trimmed()) return postcode.trimmed();
    notes->append(QStringLiteral("%1の先頭の 0 を補いました").arg(what));
    return u'0' + digits;
}

QString RestorePhone(const QString& cell, QStringList* notes, const QString& what) {
    const QString phone = WrittenOut(cell, notes, what);
    QString half = ToHalfWidth(phone).trimmed();
    static const QRegularExpression international(QStringLiteral("^\\+81[- ]?\\(?0?\\)?"));
    if (half.startsWith(QLatin1String("+81")) && half.contains(international)) {
        notes->append(QStringLiteral("%1の +81 を 0 にしました").arg(what));
        return u'0' + half.remove(international);
    }
    const QString digits = DigitsOf(half);
    // Numbers in Japan start with 0 and have 10 or 11 digits; a spreadsheet's number has 9 or 10.
    if (digits == half && (digits.size() == 9 || digits.size() == 10) && !digits.startsWith(u'0')) {
        notes->append(QStringLiteral("%1の先頭の 0 を補いました").arg(what));
        return u'0' + digits;
    }
    return phone.trimmed();
}

QStringList SplitAddress(const QString& street, const QString& building, const QString& company, int width,
                         QString* error) {
    QStringList segments = StreetSegments(street);
    if (!building.trimmed().isEmpty()) segments << building.trimmed();
    if (!company.trimmed().isEmpty()) segments << company.trimmed();
    QStringList lines;
    QString line;
    for (int i = 0; i < segments.size(); ++i) {
        const QString& segment = segments[i];
        // The town follows its city directly; a building or company follows a blank.
        const QString joined = line.isEmpty() ? segment : line + (i >= 2 ? QStringLiteral(" ") : QString()) + segment;
        if (TextWidth(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        QStringList pieces = Chop(segment, width);
        line = pieces.takeLast();
        lines << pieces;
    }
    if (!line.isEmpty()) lines << line;
    if (lines.size() > 3) {
        *error = QStringLiteral("住所が長すぎて3行に入りません");
        lines = lines.mid(0, 3);
    }
    while (lines.size() < 3) lines << QString();
    return lines;
}

QStringList FitItems(const QStringList& items, int lines, int width, QStringList* notes) {
    if (items.size() <= lines) return items;
    QStringList fitted;
    QString line;
    int placed = 0;
    for (const QString& item : items) {
        const QString joined = line.isEmpty() ? item : line + QStringLiteral("、") + item;
        if (TextWidth(joined) <= width || line.isEmpty()) {
            line = joined;
        } else {
            if (fitted.size() == lines - 1) break;
            fitted << line;
            line = item;
        }
        ++placed;
    }
    const int left = static_cast<int>(items.size()) - placed;
    if (left > 0) {
        line += QStringLiteral("、ほか%1点").arg(left);
        notes->append(QStringLiteral("品名が %1 点あり、%2 点は「ほか%2点」としか書けません").arg(items.size()).arg(left));
    } else {
        notes->append(QStringLiteral("品名 %1 点を %2 行にまとめました").arg(items.size()).arg(lines));
    }
    fitted << line;
    return fitted;
}

namespace {

// Whether the code page holds the character (a surrogate pair is one): each character of the
// plane is converted once and the answer kept, as every row of every list asks again.
bool InCp932(QStringView character) {
    if (character.size() != 1 || character[0].isSurrogate()) return EncodeCp932(character.toString()) != "?";
    enum : std::uint8_t { kUnknown, kHeld, kLacking };
    static std::array<std::atomic<std::uint8_t>, 0x10000> known{};
    std::atomic<std::uint8_t>& answer = known[character[0].unicode()];
    std::uint8_t held = answer.load(std::memory_order_relaxed);
    if (held == kUnknown) {
        held = EncodeCp932(character.toString()) != "?" ? kHeld : kLacking;
        answer.store(held, std::memory_order_relaxed);
    }
    return held == kHeld;
}

}  // namespace

void NoteCharactersOutsideCp932(const QStringList& texts, QStringList* notes) {
    QStringList named;
    for (const QString& text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].unicode() < 0x80) continue;  // ASCII is all in the code page
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QStringView character = QStringView(text).sliced(i, length);
            i += length - 1;
            if (!InCp932(character) && !named.contains(character)) named << character.toString();
        }
    }
    for (const QString& character : named)
        notes->append(QStringLiteral("「%1」(U+%2) はシフトJISにない文字です")
                          .arg(character)
                          .arg(QString::number(character.toUcs4().value(0), 16).toUpper(), 4, u'0'));
}
