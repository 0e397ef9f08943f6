#include "postcode/PostcodeIndexWriter.h"

#include "base/AppError.h"
#include "postcode/PostcodeIndexFormat.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// Rows that give the same key are one record of the index.
QString KeyOf(const PostcodeRow& row) {
    return QStringList{row.code, row.prefecture, row.city, row.town, row.business}.join(u'\t');
}

class Pool {
public:
    quint32 Add(const QString& text) {
        if (auto it = offsets_.constFind(text); it != offsets_.cend()) return it.value();
        return Append(text);
    }
    // Written in place even when the same text is in the pool already: a business's name follows
    // its town.
    quint32 Append(const QString& text) {
        const quint32 at = quint32(units_.size());
        units_.push_back(char16_t(std::min<qsizetype>(text.size(), 0xffff)));
        for (qsizetype i = 0; i < text.size() && i < 0xffff; ++i) units_.push_back(text[i].unicode());
        offsets_.insert(text, at);
        return at;
    }
    const QVector<char16_t>& units() const { return units_; }

private:
    QVector<char16_t> units_;
    QHash<QString, quint32> offsets_;
};

template <typename T>
void Put(QByteArray& out, const QVector<T>& values) {
    out.append(reinterpret_cast<const char*>(values.constData()), values.size() * qsizetype(sizeof(T)));
    while (out.size() % 4) out.append('\0');
}

}  // namespace

void WritePostcodeIndex(const QString& path, QVector<PostcodeRow> rows, const QDate& date, const QString& source) {
    std::stable_sort(rows.begin(), rows.end(), [](const PostcodeRow& a, const PostcodeRow& b) { return a.code < b.code; });
    Pool pool;
    QHash<QString, quint16> placeIndex;
    QVector<quint32> placeTable;
    QVector<quint32> buckets(kBuckets + 1, 0);
    QVector<quint16> lows;
    QVector<quint32> refs;
    QSet<QString> written;
    for (const PostcodeRow& row : rows) {
        const QString key = KeyOf(row);
        if (written.contains(key)) continue;
        written.insert(key);
        const QString placeKey = row.prefecture + u'\t' + row.city;
        auto place = placeIndex.constFind(placeKey);
        if (place == placeIndex.cend()) {
            if (quint32(placeIndex.size()) >= kMaxPlaces) throw AppError(QStringLiteral("市区町村が多すぎて索引にできません"));
            place = placeIndex.insert(placeKey, quint16(placeIndex.size()));
            placeTable << pool.Add(row.prefecture) << pool.Add(row.city);
        }
        const quint32 code = row.code.toUInt();
        ++buckets[code / 10000 + 1];
        const bool business = !row.business.isEmpty();
        const quint32 town = business ? pool.Append(row.town) : pool.Add(row.town);
        if (business) pool.Append(row.business);
        lows.push_back(quint16(code % 10000 | (business ? kLowBusiness : 0) | (place.value() >> 11) << 15));
        refs.push_back(town | quint32(place.value() & 0x7ff) << kRefPlaceShift);
    }
    const quint32 sourceOffset = pool.Add(source);
    if (quint32(pool.units().size()) > kMaxPool) throw AppError(QStringLiteral("郵便番号データが大きすぎて索引にできません"));
    for (int b = 0; b < kBuckets; ++b) buckets[b + 1] += buckets[b];

    PostcodeIndexHeader h{};
    std::memcpy(h.magic, kPostcodeIndexMagic, sizeof h.magic);
    h.version = kPostcodeIndexVersion;
    h.date = quint32(date.year() * 10000 + date.month() * 100 + date.day());
    h.count = quint32(lows.size());
    h.placeCount = quint32(placeTable.size() / 2);
    h.poolLength = quint32(pool.units().size());
    h.sourceOffset = sourceOffset;
    QByteArray out(sizeof h, '\0');
    h.bucketsAt = quint32(out.size());
    Put(out, buckets);
    h.lowsAt = quint32(out.size());
    Put(out, lows);
    h.refsAt = quint32(out.size());
    Put(out, refs);
    h.placeTableAt = quint32(out.size());
    Put(out, placeTable);
    h.poolAt = quint32(out.size());
    Put(out, pool.units());
    std::memcpy(out.data(), &h, sizeof h);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw AppError(QStringLiteral("郵便番号の索引 %1 を書けません（%2）").arg(path, file.errorString()));
}

namespace {

struct ReadFiles {
    QVector<PostcodeRow> rows;
    QDate addressDate, businessDate;
    bool addresses = false, businesses = false;
};

ReadFiles Read(const QStringList& files) {
    ReadFiles read;
    for (const QString& path : files) {
        PostcodeFile file = ReadPostcodeFile(path);
        (file.business ? read.businesses : read.addresses) = true;
        QDate& date = file.business ? read.businessDate : read.addressDate;
        date = std::max(date, file.date);
        read.rows += std::move(file.rows);
    }
    return read;
}

// What one kind of the update lacks, as lines of the message; none when it is whole.
QStringList MissingOfKind(const ReadFiles& read, bool business, const PostcodeIndex* current) {
    QSet<QString> keys, prefectures;
    for (const PostcodeRow& row : read.rows)
        if (row.business.isEmpty() != business) {
            keys.insert(KeyOf(row));
            prefectures.insert(row.prefecture);
        }
    const QString kind = business ? QStringLiteral("事業所の郵便番号") : QStringLiteral("住所の郵便番号");
    QStringList missing;
    QStringList absent;
    for (const QString& prefecture : JapanPrefectures())
        if (!prefectures.contains(prefecture)) absent << prefecture;
    if (!absent.isEmpty())
        missing << QStringLiteral("%1に%2がありません（47都道府県のうち%3）")
                       .arg(kind, absent.join(QStringLiteral("、")))
                       .arg(absent.size());
    int before = 0;
    if (current)
        for (int r = 0; r < current->size(); ++r)
            if (current->At(r).business.isEmpty() != business) ++before;
    if (qint64(keys.size()) * 100 < qint64(before) * 95)
        missing << QStringLiteral("%1が %L2 件しかありません（使用中のデータは %L3 件、更新には95%以上が必要です）")
                       .arg(kind)
                       .arg(keys.size())
                       .arg(before);
    return missing;
}

void Build(ReadFiles read, const QStringList& files, const PostcodeIndex* current, const QString& target,
           const QString& source) {
    QVector<PostcodeRow>& rows = read.rows;
    if (current && read.addresses != read.businesses) {
        for (int r = 0; r < current->size(); ++r) {
            const PostcodeEntry e = current->At(r);
            if (e.business.isEmpty() == read.businesses)
                rows.push_back({e.code, e.prefecture, e.city, e.town, e.business});
        }
    }
    QDate date = read.addresses ? read.addressDate : read.businessDate;
    if (!read.addresses && current) date = current->date();
    if (!date.isValid()) date = QDate::currentDate();
    QString note = source;
    if (note.isEmpty()) {
        QStringList names;
        for (const QString& path : files) names << QFileInfo(path).fileName();
        note = QStringLiteral("日本郵便の郵便番号データ（%1）").arg(names.join(QStringLiteral("、")));
    }
    WritePostcodeIndex(target, std::move(rows), date, note);
}

}  // namespace

const QStringList& JapanPrefectures() {
    static const QStringList names = QStringLiteral(
        "北海道 青森県 岩手県 宮城県 秋田県 山形県 福島県 茨城県 栃木県 群馬県 埼玉県 千葉県 東京都 神奈川県 "
        "新潟県 富山県 石川県 福井県 山梨県 長野県 岐阜県 静岡県 愛知県 三重県 滋賀県 京都府 大阪府 兵庫県 "
        "奈良県 和歌山県 鳥取県 島根県 岡山県 広島県 山口県 徳島県 香川県 愛媛県 高知県 福岡県 佐賀県 長崎県 "
        "熊本県 大分県 宮崎県 鹿児島県 沖縄県").split(u' ');
    return names;
}

void BuildPostcodeIndex(const QStringList& files, const PostcodeIndex* current, const QString& target,
                        const QString& source) {
    Build(Read(files), files, current, target, source);
}

void UpdatePostcodeIndex(const QStringList& files, const PostcodeIndex* current, const QString& target) {
    ReadFiles read = Read(files);
    QStringList missing;
    if (read.addresses) missing += MissingOfKind(read, false, current);
    if (read.businesses) missing += MissingOfKind(read, true, current);
    if (!missing.isEmpty())
        throw AppError(QStringLiteral("全国分の郵便番号データではないため使えません：\r\n") + missing.join(QStringLiteral("\r\n")));
    Build(std::move(read), files, current, target, {});
}
