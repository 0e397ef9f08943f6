#pragma once

#include <QString>
#include <QStringList>

struct Session;

// The postcode index in use: the user's updated one (see UserPostcodeIndexPath) before the one
// shipped beside the program. Opening maps the file and reads nothing more.
QString UserPostcodeIndexPath(const Session& session);
QStringList PostcodeIndexPaths(const Session& session);
void OpenPostcodeIndex(Session& session);

// "郵便番号データの更新": builds a new index from a file of Japan Post's that the user picks, in
// place of the user's index only once complete, and takes it into use. A file that is not Japan
// Post's is refused with the reason; the index in use stays.
void UpdatePostcodeData(Session& session);

// The about box's lines on the postcode data: its source and date.
QStringList PostcodeDataLines(const Session& session);

// The first address line of the recipient and the shipper, where empty, from their postcodes
// (tobaro-print --fill-address). Returns a note for each postcode whose towns differ or that the
// index lacks, left empty.
QStringList FillEmptyAddresses(Session& session);

// A postcode typed into a postcode field fills its address (or offers it, see the README);
// "住所→〒" finds the postcode of the address.
void RegisterPostcodeHandlers(Session& session);
