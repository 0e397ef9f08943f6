#pragma once

#include <QtGlobal>

// The header of the postcode index file and the packing of its records (see PostcodeIndex.h);
// the program runs on little-endian machines only, as the file is mapped as it lies.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

struct PostcodeIndexHeader {
    char magic[8];
    quint32 version;
    quint32 date;
    quint32 count;
    quint32 placeCount;
    quint32 bucketsAt;
    quint32 lowsAt;
    quint32 refsAt;
    quint32 placeTableAt;
    quint32 poolAt;
    quint32 poolLength;
    quint32 sourceOffset;
};

inline constexpr char kPostcodeIndexMagic[8] = {'T', 'B', 'R', 'P', 'O', 'S', 'T', '2'};
inline constexpr quint32 kPostcodeIndexVersion = 2;
inline constexpr int kBuckets = 1000;  // one per first three digits

// lows: the last four digits, a business bit, the place's twelfth bit.
inline constexpr quint16 kLowDigits = 0x3fff;
inline constexpr quint16 kLowBusiness = 0x4000;
inline constexpr int kLowPlaceShift = 15 - 11;  // bit 15 holds place bit 11
// refs: the town's pool offset, the place's eleven low bits.
inline constexpr int kRefPlaceShift = 21;
inline constexpr quint32 kRefTown = (1u << kRefPlaceShift) - 1;
inline constexpr quint32 kMaxPlaces = 1u << 12;
inline constexpr quint32 kMaxPool = 1u << kRefPlaceShift;
