#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <QVector>

// What an ESC/P printer would put on paper from a byte stream: the dots and text runs of each
// page, in 1/360" from the top-of-form and the left margin stop. It understands the commands of
// the program's own stream and of CUPS's generic 24-pin driver (ESC @ P M g l Q D J 3 + 2 0 A $
// \ * C x U N O, ESC ( U V v C c $, LF CR FF HT DC2, FS & . and kanji), and refuses any other byte, so
// that a test fails on what a printer might take otherwise.

struct EscpTextRun {
    int x = 0;  // the first character's left edge
    int y = 0;  // the line's top
    QString text;  // ANK characters as they are, kanji as JIS code pairs "3021"
    bool kanji = false;
};

struct EscpPage {
    QImage dots;  // Format_Mono at 360 x 360 per inch, 1 is ink; as large as the ink reaches
    QVector<EscpTextRun> texts;
    int passes = 0;        // graphics lines printed: each a pass of the head
    double travelInches = 0;  // per pass, from the margin stop to the last column sent
    int inklessGraphics = 0;  // ESC * commands without a dot
    int neighboursInOnePass = 0;  // dots beside another dot of the same row in one ESC * 40/72/73
    QSet<int> modes;       // of its ESC * commands
    bool oneWay = false;   // ESC U 1 in force when the page ended
};

struct EscpStream {
    QVector<EscpPage> pages;  // each ended by FF
    QString error;            // the first byte not understood, with its offset; empty when none
    bool trailing = false;    // ink or text after the last FF
};

EscpStream ReadEscp(const QByteArray& bytes);

// The program's raster (1 is ink; `dotsPerInchX` 180 or 360 across, 180 down) in the reader's
// 1/360" grid, for comparison with EscpPage::dots.
QImage DotsAt360(const QImage& raster, int dotsPerInchX);

// Empty when both have the same ink, dot for dot (sizes may differ where there is no ink); else
// where the first difference is.
QString SameInk(const QImage& a, const QImage& b);

// The page over the paper's scan (180 dpi, the paper's corner at the top-of-form and the margin
// stop), to look at: the scan faded, the dots in red, the text runs in blue in a Gothic face 24
// dots high, each character at its place. Written by the tests when TOBARO_ESCP_OVERLAY names a
// folder.
QImage OverlayOnScan(const EscpPage& page, const QImage& scan);
