#include "postcode/PostcodeIndex.h"

#include "base/TextHelpers.h"
#include "postcode/PostcodeIndexFormat.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

QDate DateOf(quint32 yyyymmdd) { return QDate(int(yyyymmdd / 10000), int(yyyymmdd / 100 % 100), int(yyyymmdd % 100)); }

bool Fits(quint64 at, quint64 bytes, qint64 length) { return at % 4 == 0 && at + bytes <= quint64(length); }

// The form in which typed and published addresses are compared.
QString Folded(const QString& text) {
    QString out = ToFullWidth(text);
    out.remove(QChar(0x3000));
    out.replace(u'ヶ', u'ケ').replace(u'ヵ', u'カ');
    return out;
}

// "桑名郡木曽岬町" is often written without its district.
QString WithoutDistrict(const QString& city) {
    const qsizetype gun = city.indexOf(u'郡');
    return gun > 0 && gun + 1 < city.size() ? city.mid(gun + 1) : city;
}

// How far the place begins the folded address: its prefecture and city, or the city alone; 0
// when it does not.
qsizetype PlaceMatch(const QString& address, const QString& prefecture, const QString& city) {
    for (const QString& form : {Folded(prefecture + city), Folded(prefecture + WithoutDistrict(city)), Folded(city),
                                Folded(WithoutDistrict(city))})
        if (address.startsWith(form)) return form.size();
    return 0;
}

}  // namespace

std::unique_ptr<PostcodeIndex> PostcodeIndex::Open(const QString& path, QString* error) {
    std::unique_ptr<PostcodeIndex> index(new PostcodeIndex);
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return nullptr;
    };
    index->file_.setFileName(path);
    if (!index->file_.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 を開けません（%2）").arg(path, index->file_.errorString()));
    index->length_ = index->file_.size();
    if (index->length_ >= qint64(sizeof(PostcodeIndexHeader))) index->data_ = index->file_.map(0, index->length_);
    PostcodeIndexHeader h{};
    if (index->data_) std::memcpy(&h, index->data_, sizeof h);
    const qint64 length = index->length_;
    if (!index->data_ || std::memcmp(h.magic, kPostcodeIndexMagic, sizeof h.magic) != 0 ||
        h.version != kPostcodeIndexVersion || !DateOf(h.date).isValid() || !Fits(h.codesAt, 4ull * h.count, length) ||
        !Fits(h.townsAt, 4ull * h.count, length) || !Fits(h.placesAt, 2ull * h.count, length) ||
        !Fits(h.placeTableAt, 8ull * h.placeCount, length) || !Fits(h.poolAt, 2ull * h.poolLength, length) ||
        h.count > 0x7fffffffu)
        return fail(QStringLiteral("%1 は郵便番号の索引ではありません").arg(path));
    const uchar* d = index->data_;
    index->date_ = DateOf(h.date);
    index->count_ = int(h.count);
    index->placeCount_ = h.placeCount;
    index->codes_ = reinterpret_cast<const quint32*>(d + h.codesAt);
    index->towns_ = reinterpret_cast<const quint32*>(d + h.townsAt);
    index->places_ = reinterpret_cast<const quint16*>(d + h.placesAt);
    index->placeTable_ = reinterpret_cast<const quint32*>(d + h.placeTableAt);
    index->pool_ = reinterpret_cast<const char16_t*>(d + h.poolAt);
    index->poolLength_ = h.poolLength;
    index->sourceOffset_ = h.sourceOffset;
    return index;
}

// A string of the pool; a damaged offset gives an empty string rather than a read past the map.
QString PostcodeIndex::PoolString(quint32 offset) const {
    if (offset >= poolLength_) return {};
    const quint32 length = pool_[offset];
    if (length > poolLength_ - offset - 1) return {};
    return QString(reinterpret_cast<const QChar*>(pool_ + offset + 1), length);
}

QString PostcodeIndex::source() const { return PoolString(sourceOffset_); }

PostcodeEntry PostcodeIndex::Entry(int record) const {
    PostcodeEntry e;
    e.code = QStringLiteral("%1").arg(codes_[record], 7, 10, QLatin1Char('0'));
    const quint32 place = places_[record];
    if (place < placeCount_) {
        e.prefecture = PoolString(placeTable_[2 * place]);
        e.city = PoolString(placeTable_[2 * place + 1]);
    }
    const quint32 town = towns_[record] & ~kBusinessBit;
    e.town = PoolString(town);
    if (towns_[record] & kBusinessBit) e.business = PoolString(town + 1 + quint32(e.town.size()));
    return e;
}

PostcodeEntry PostcodeIndex::At(int record) const { return record >= 0 && record < count_ ? Entry(record) : PostcodeEntry{}; }

QVector<PostcodeEntry> PostcodeIndex::Find(const QString& code) const {
    const QString digits = PostcodeDigits(code);
    if (digits.isEmpty()) return {};
    const quint32 key = digits.toUInt();
    const quint32* first = std::lower_bound(codes_, codes_ + count_, key);
    QVector<PostcodeEntry> found;
    for (const quint32* at = first; at != codes_ + count_ && *at == key; ++at) found.push_back(Entry(int(at - codes_)));
    return found;
}

QVector<PostcodeEntry> PostcodeIndex::FindAddress(const QString& address) const {
    const QString folded = Folded(address);
    if (folded.isEmpty()) return {};
    // The places that begin the address the longest way.
    QHash<quint32, qsizetype> places;
    qsizetype placeLength = 0;
    for (quint32 p = 0; p < placeCount_; ++p) {
        const qsizetype length = PlaceMatch(folded, PoolString(placeTable_[2 * p]), PoolString(placeTable_[2 * p + 1]));
        if (length == 0 || length < placeLength) continue;
        if (length > placeLength) places.clear();
        placeLength = length;
        places.insert(p, length);
    }
    if (places.isEmpty()) return {};
    // Their towns that go on from there the longest way; the whole city's codes when none does.
    const QString rest = folded.mid(placeLength);
    QVector<int> best;
    QVector<int> wholeCity;
    qsizetype townLength = 0;
    for (int r = 0; r < count_; ++r) {
        if ((towns_[r] & kBusinessBit) || !places.contains(places_[r])) continue;
        const QString town = Folded(PoolString(towns_[r]));
        if (town.isEmpty()) {
            wholeCity.push_back(r);
        } else if (rest.startsWith(town) && town.size() >= townLength) {
            if (town.size() > townLength) best.clear();
            townLength = town.size();
            best.push_back(r);
        }
    }
    QVector<PostcodeEntry> found;
    QSet<QString> seen;
    for (int r : best.isEmpty() ? wholeCity : best) {
        PostcodeEntry e = Entry(r);
        if (!seen.contains(e.code + e.Address())) {
            seen.insert(e.code + e.Address());
            found.push_back(std::move(e));
        }
    }
    return found;
}

QString PostcodeDigits(const QString& text) {
    QString digits;
    for (QChar c : ToHalfWidth(text)) {
        if (c >= u'0' && c <= u'9') digits += c;
        else if (c != u'-' && c != u' ' && c != u'〒' && c != u'ー' && c != QChar(0x2212)) return {};
    }
    return digits.size() == 7 ? digits : QString();
}

QString FormatPostcode(const QString& digits) { return digits.left(3) + u'-' + digits.mid(3); }

QString PostcodeMismatch(const PostcodeIndex* index, const QString& postcode, const QString& address1) {
    const QString line = Folded(address1);
    if (!index || line.isEmpty()) return {};
    const QVector<PostcodeEntry> entries = index->Find(postcode);
    if (entries.isEmpty()) return {};
    QStringList places;
    for (const PostcodeEntry& e : entries) {
        if (PlaceMatch(line, e.prefecture, e.city) > 0 || Folded(e.Place()).startsWith(line)) return {};
        if (!places.contains(e.Place())) places << e.Place();
    }
    return QStringLiteral("郵便番号と住所が一致しません：〒%1 は%2です")
        .arg(FormatPostcode(entries.first().code), places.join(u'、'));
}
