#pragma once

#include "postcode/PostcodeData.h"
#include "postcode/PostcodeIndex.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// Writes the index of the rows (see PostcodeIndex.h): sorted by code, the published order kept
// within a code, repeated rows once. The file is replaced only by a complete write; a failure
// throws AppError with the system's reason and leaves the old file as it was.
void WritePostcodeIndex(const QString& path, QVector<PostcodeRow> rows, const QDate& date, const QString& source);

// Builds a new index at `target` from Japan Post's files (zipped or not). When the files hold
// only addresses or only business codes, the other kind is taken over from `current` (may be
// null), so that an update with utf_ken_all.zip alone keeps the business codes. The date is the
// address data's when there is any. Throws AppError, `target` untouched, on a file that is not
// Japan Post's.
void BuildPostcodeIndex(const QStringList& files, const PostcodeIndex* current, const QString& target,
                        const QString& source = {});

// As BuildPostcodeIndex, for an update of the index in use: a part of the country is no update.
// Each kind the files bring (addresses, business codes) must name all 47 prefectures and hold at
// least 95 % of that kind's records in `current`; otherwise AppError says what is missing and
// `target` stays untouched.
void UpdatePostcodeIndex(const QStringList& files, const PostcodeIndex* current, const QString& target);

// The 47 prefectures in the order of their codes (北海道 01 ... 沖縄県 47).
const QStringList& JapanPrefectures();
