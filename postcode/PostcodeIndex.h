#pragma once

#include <QDate>
#include <QFile>
#include <QString>
#include <QVector>

#include <memory>

// The postcode index the program carries: one file, mapped and never parsed as a whole, looked
// up by a binary search over its sorted codes. Built by WritePostcodeIndex (PostcodeIndexWriter.h).
//
// Layout (little-endian, every part 4-aligned), six bytes a record:
//   header   magic "TBRPOST2", u32 version, u32 date (yyyymmdd), u32 record count,
//            u32 place count, u32 offsets of buckets, lows, refs, place table and pool,
//            u32 pool length (in UTF-16 units), u32 pool offset of the source note
//   buckets  u32 x 1001: the first record of each first three digits, then the record count;
//            records are in the order of their codes (a code with several towns: adjacent)
//   lows     u16 per record: its last four digits (14 bits), a business bit, the place's
//            twelfth bit
//   refs     u32 per record: its town's pool offset (21 bits), the place's eleven low bits;
//            a business's name follows its town in the pool
//   place table  u32 pool offsets, two per place: prefecture, city
//   pool     strings as a u16 length and that many UTF-16 units

struct PostcodeEntry {
    QString code;  // seven digits
    QString prefecture;
    QString city;
    QString town;
    QString business;  // the business's name for a business code

    QString Place() const { return prefecture + city; }
    QString Address() const { return prefecture + city + town; }
    bool operator==(const PostcodeEntry&) const = default;
};

class PostcodeIndex {
public:
    // Maps the file; nothing when it is missing or not an index (then *error says why).
    static std::unique_ptr<PostcodeIndex> Open(const QString& path, QString* error = nullptr);

    QDate date() const { return date_; }
    QString source() const;  // how the data came, as the converter was told
    int size() const { return count_; }
    PostcodeEntry At(int record) const;

    // Every entry of the code, in the published order; the code in any form PostcodeDigits reads.
    QVector<PostcodeEntry> Find(const QString& code) const;
    // The entries whose prefecture, city and town begin the address the longest way (spaces,
    // letter width, "ヶ"/"ケ" do not matter); the whole city's entry when no town matches.
    QVector<PostcodeEntry> FindAddress(const QString& address) const;

private:
    PostcodeIndex() = default;
    QString PoolString(quint32 offset) const;
    PostcodeEntry Entry(int record) const;
    quint32 PlaceOf(int record) const;
    bool IsBusiness(int record) const;

    QFile file_;
    const uchar* data_ = nullptr;
    qint64 length_ = 0;
    QDate date_;
    int count_ = 0;
    quint32 placeCount_ = 0;
    const quint32* buckets_ = nullptr;
    const quint16* lows_ = nullptr;
    const quint32* refs_ = nullptr;
    const quint32* placeTable_ = nullptr;
    const char16_t* pool_ = nullptr;
    quint32 poolLength_ = 0;
    quint32 sourceOffset_ = 0;
};

// The seven digits of a postcode typed in any usual way ("6048001", "604-8001", "６０４－８００１",
// "〒604 8001"); empty when the text is not one.
QString PostcodeDigits(const QString& text);
// "604-8001".
QString FormatPostcode(const QString& digits);

// The warning for a postcode whose places do not begin the first address line (the prefecture
// may be left out, and the district before a town or village); empty when they agree, or when
// the code, the line or the index give nothing to compare.
QString PostcodeMismatch(const PostcodeIndex* index, const QString& postcode, const QString& address1);

// The address (prefecture, city and town) an empty address is filled with from its postcode;
// empty, with the reason in *note, when the index lacks the code or the code has several places
// (nothing for an empty postcode).
QString FillingAddress(const PostcodeIndex& index, const QString& postcode, QString* note);
