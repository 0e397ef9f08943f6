#pragma once

#include "printing/EscpText.h"

#include <QByteArray>
#include <QImage>
#include <QVector>

// A 24-pin passbook printer's own language (ESC/P), spoken without a driver: a page of dots at
// 180 dots per inch down the sheet and 180 or 360 across is sent as bands of 24 dot rows, only
// where there is ink, so that the head makes no more passes than the ink needs.

inline constexpr int kEscpRowsPerInch = 180;
inline constexpr int kEscpBandRows = 24;

// The dots of one page: Format_Mono, 1 is ink; row 0 is the sheet's top edge (top-of-form), column
// 0 the printer's left margin stop. Columns are 1/180" or 1/360" apart, rows 1/180".
// `page` is a drawn page of the same size; any dot darker than mid grey is ink.
QImage InkDots(const QImage& page);

// The complete bytes of one page: ESC @ (the printer's defaults), ESC U 1 (one-way printing, so
// that columns of a form line up), then per band that holds ink: ESC J down to its first inked row
// (rows without ink are passed over), ESC $ to its first inked column (1/60", the dots in between
// sent as blank columns) and ESC * over the inked span only; ESC * 39 at 180 dots per inch, at 360
// ESC * 40 in two passes over the same band, the even and the odd columns, because a 24-pin head
// prints no two neighbouring dots of a row in one pass. FF ends the page (the sheet is ejected).
// Text in the printer's fonts goes on the line of its top row, after that row's band: ESC $ and
// ESC \ (1/180") to its first character, ANK as its bytes and kanji as JIS codes between FS &
// and FS . (kanji mode); the paper is moved to it by ESC J as to a band.
QByteArray EncodeEscpPage(const QImage& dots, int dotsPerInchX, QVector<EscpText> texts = {});
