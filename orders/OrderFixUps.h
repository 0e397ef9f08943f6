#pragma once

#include "orders/OrderLists.h"

#include <QString>
#include <QStringList>

// The mending every order list's rows share; each fix names itself in the row's notes.

// Digits of a postcode or telephone number a spreadsheet has taken for a number: the leading
// zero it dropped is restored ("123456" → "0123456", "9012345678" → "09012345678"), and a
// telephone number in international form loses "+81" for "0". `what` names the field in the note.
// A postcode or telephone number in the exponent form a spreadsheet writes ("9.012345678E+09") is
// given back its digits first when the form holds all of them.
QString RestorePostcode(const QString& postcode, QStringList* notes, const QString& what);
QString RestorePhone(const QString& phone, QStringList* notes, const QString& what);

// The digits of a number a spreadsheet wrote in exponent form ("9.012345678E+09" → "9012345678")
// when the form holds every digit; empty for any other cell. *lost tells of such a number whose
// digits were rounded away ("9.01E+09").
QString DigitsFromExponent(const QString& cell, bool* lost);

// An address over the three address lines, each within `width` full-width characters: broken
// after the prefecture and city, before the building (`building`, and `company` on its own
// segment), inside a segment only when it is longer than a line. An error in *error when three
// lines do not hold it.
QStringList SplitAddress(const QString& street, const QString& building, const QString& company, int width,
                         QString* error);

// Items on `lines` lines of `width`: one a line when they fit, else joined with "、"; what still
// does not fit ends the last line as "ほかN点" and is noted.
QStringList FitItems(const QStringList& items, int lines, int width, QStringList* notes);

// Characters of the texts that code page 932 cannot hold, named in a note.
void NoteCharactersOutsideCp932(const QStringList& texts, QStringList* notes);

// How wide a text prints, in full-width characters.
double TextWidth(const QString& text);
