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
    const uchar* d = index->data_;
    const auto bucketsInOrder = [&] {
        const quint32* buckets = reinterpret_cast<const quint32*>(d + h.bucketsAt);
        for (int b = 0; b < kBuckets; ++b)
            if (buckets[b] > buckets[b + 1]) return false;
        return buckets[0] == 0 && buckets[kBuckets] == h.count;
    };
    if (!d || std::memcmp(h.magic, kPostcodeIndexMagic, sizeof h.magic) != 0 || h.version != kPostcodeIndexVersion ||
        !DateOf(h.date).isValid() || h.count > 0x7fffffffu || !Fits(h.bucketsAt, 4ull * (kBuckets + 1), length) ||
        !Fits(h.lowsAt, 2ull * h.count, length) || !Fits(h.refsAt, 4ull * h.count, length) ||
        !Fits(h.placeTableAt, 8ull * h.placeCount, length) || !Fits(h.poolAt, 2ull * h.poolLength, length) ||
        !bucketsInOrder())
        return fail(QStringLiteral("%1 は郵便番号の索引ではありません").arg(path));
    index->date_ = DateOf(h.date);
    index->count_ = int(h.count);
    index->placeCount_ = h.placeCount;
    index->buckets_ = reinterpret_cast<const quint32*>(d + h.bucketsAt);
    index->lows_ = reinterpret_cast<const quint16*>(d + h.lowsAt);
    index->refs_ = reinterpret_cast<const quint32*>(d + h.refsAt);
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

quint32 PostcodeIndex::PlaceOf(int record) const {
    return (refs_[record] >> kRefPlaceShift) | quint32(lows_[record] & 0x8000) >> kLowPlaceShift;
}

bool PostcodeIndex::IsBusiness(int record) const { return lows_[record] & kLowBusiness; }

PostcodeEntry PostcodeIndex::Entry(int record) const {
    PostcodeEntry e;
    const quint32 prefix = quint32(std::upper_bound(buckets_, buckets_ + kBuckets + 1, quint32(record)) - buckets_ - 1);
    e.code = QStringLiteral("%1").arg(prefix * 10000 + (lows_[record] & kLowDigits), 7, 10, QLatin1Char('0'));
    const quint32 place = PlaceOf(record);
    if (place < placeCount_) {
        e.prefecture = PoolString(placeTable_[2 * place]);
        e.city = PoolString(placeTable_[2 * place + 1]);
    }
    const quint32 town = refs_[record] & kRefTown;
    e.town = PoolString(town);
    if (IsBusiness(record)) e.business = PoolString(town + 1 + quint32(e.town.size()));
    return e;
}

PostcodeEntry PostcodeIndex::At(int record) const { return record >= 0 && record < count_ ? Entry(record) : PostcodeEntry{}; }

QVector<PostcodeEntry> PostcodeIndex::Find(const QString& code) const {
    const QString digits = PostcodeDigits(code);
    if (digits.isEmpty()) return {};
    const quint32 number = digits.toUInt();
    const quint32 bucket = number / 10000;
    const quint16 low = quint16(number % 10000);
    const quint16* begin = lows_ + buckets_[bucket];
    const quint16* end = lows_ + buckets_[bucket + 1];
    const quint16* at = std::lower_bound(begin, end, low, [](quint16 x, quint16 key) { return (x & kLowDigits) < key; });
    QVector<PostcodeEntry> found;
    for (; at != end && (*at & kLowDigits) == low; ++at) found.push_back(Entry(int(at - lows_)));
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
        if (IsBusiness(r) || !places.contains(PlaceOf(r))) continue;
        const QString town = Folded(PoolString(refs_[r] & kRefTown));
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

QString FillingAddress(const PostcodeIndex& index, const QString& postcode, QString* note) {
    note->clear();
    if (postcode.trimmed().isEmpty()) return {};
    const QVector<PostcodeEntry> entries = index.Find(postcode);
    if (entries.isEmpty()) {
        const QString digits = PostcodeDigits(postcode);
        *note = QStringLiteral("〒%1 は郵便番号データにないため、住所を埋めていません")
                    .arg(digits.isEmpty() ? postcode.trimmed() : FormatPostcode(digits));
        return {};
    }
    QSet<QString> addresses;
    for (const PostcodeEntry& e : entries) addresses.insert(e.Address());
    if (addresses.size() > 1) {
        *note = QStringLiteral("〒%1 は住所が一つに決まらないため、住所を埋めていません").arg(FormatPostcode(entries.first().code));
        return {};
    }
    return entries.first().Address();
}
