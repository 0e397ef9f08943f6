#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every text file the program reads goes through here: paper list, layout definitions,
// documents, issuer and shipper records and the settings file.
//
// A UTF-8 or UTF-16 (LE/BE) byte-order mark selects that encoding; anything else is code page
// 932 (Microsoft's Shift_JIS). Lines end at CR LF, CR or LF; a last line without a break is a
// line, and a break at the very end of the file does not add an empty one.

QString DecodeText(const QByteArray& bytes);
QStringList SplitLines(const QString& text);

// Code page 932 with "?" for characters it cannot hold. A few characters that the code page
// lacks are written as their look-alike and read back as it: "〜" U+301C as "～" U+FF5E,
// "−" U+2212 as "－" U+FF0D, "‖" U+2016 as "∥" U+2225, "—" U+2014 as "―" U+2015, "¢" "£" "¬"
// as their full-width forms, "¥" U+00A5 as the byte 0x5C (the yen mark of Japanese fonts) and
// "‾" U+203E as "~".
QByteArray EncodeCp932(const QString& text);

struct TextFileLines {
    bool exists = false;    // a regular file is there
    bool readable = false;  // it could be opened and read
    QStringList lines;
};

TextFileLines ReadTextLines(const QString& path);

// Writes code page 932 with CR LF after every line, the last one included. The file is replaced
// only by a complete write. Returns false when it cannot be written, the previous file left as
// it was; `error` then holds the system's reason.
bool WriteCp932Lines(const QString& path, const QStringList& lines, QString* error = nullptr);
