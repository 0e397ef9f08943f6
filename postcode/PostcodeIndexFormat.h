#pragma once

#include <QtGlobal>

// The header of the postcode index file (see PostcodeIndex.h); the program runs on
// little-endian machines only, as the file is mapped as it lies.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

struct PostcodeIndexHeader {
    char magic[8];
    quint32 version;
    quint32 date;
    quint32 count;
    quint32 placeCount;
    quint32 codesAt;
    quint32 townsAt;
    quint32 placesAt;
    quint32 placeTableAt;
    quint32 poolAt;
    quint32 poolLength;
    quint32 sourceOffset;
};

inline constexpr char kPostcodeIndexMagic[8] = {'T', 'B', 'R', 'P', 'O', 'S', 'T', '1'};
inline constexpr quint32 kPostcodeIndexVersion = 1;
inline constexpr quint32 kBusinessBit = 0x80000000u;
