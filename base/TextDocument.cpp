#include "base/TextDocument.h"

#include "base/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The width of one code unit: line ends are found unit by unit, so that a byte 0x0A inside a
// UTF-16 character is never taken for one. In code page 932 and UTF-8 no byte of a character
// can be CR or LF.
int UnitSize(TextDocument::Encoding e) {
    return e == TextDocument::Encoding::Utf16Le || e == TextDocument::Encoding::Utf16Be ? 2 : 1;
}

// The code unit at `i` when it is CR or LF, else 0 (also past the end).
char BreakAt(const QByteArray& b, qsizetype i, TextDocument::Encoding e) {
    if (i >= b.size()) return 0;
    char c = 0;
    if (e == TextDocument::Encoding::Utf16Le && i + 1 < b.size() && b[i + 1] == 0) c = b[i];
    else if (e == TextDocument::Encoding::Utf16Be && i + 1 < b.size() && b[i] == 0) c = b[i + 1];
    else if (UnitSize(e) == 1) c = b[i];
    return c == '\r' || c == '\n' ? c : 0;
}

QString DecodeIn(TextDocument::Encoding e, const QByteArray& bytes) {
    switch (e) {
    case TextDocument::Encoding::Utf8: return QString::fromUtf8(bytes);
    case TextDocument::Encoding::Utf16Le: return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    case TextDocument::Encoding::Utf16Be: return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    case TextDocument::Encoding::Cp932: break;
    }
    return DecodeText(bytes);  // no mark: code page 932
}

}  // namespace

TextDocument TextDocument::FromBytes(const QByteArray& bytes) {
    TextDocument d;
    if (bytes.startsWith("\xEF\xBB\xBF")) d.encoding_ = Encoding::Utf8, d.mark_ = bytes.left(3);
    else if (bytes.startsWith("\xFF\xFE")) d.encoding_ = Encoding::Utf16Le, d.mark_ = bytes.left(2);
    else if (bytes.startsWith("\xFE\xFF")) d.encoding_ = Encoding::Utf16Be, d.mark_ = bytes.left(2);
    const int unit = UnitSize(d.encoding_);
    qsizetype start = d.mark_.size();
    qsizetype i = start;
    while (i < bytes.size()) {
        const char c = BreakAt(bytes, i, d.encoding_);
        if (!c) {
            i += unit;
            continue;
        }
        qsizetype endLength = unit;
        if (c == '\r' && BreakAt(bytes, i + unit, d.encoding_) == '\n') endLength += unit;
        const QByteArray raw = bytes.mid(start, i - start);
        d.lines_.append({DecodeIn(d.encoding_, raw), raw, bytes.mid(i, endLength)});
        i += endLength;
        start = i;
    }
    if (start < bytes.size()) {
        const QByteArray raw = bytes.mid(start);
        d.lines_.append({DecodeIn(d.encoding_, raw), raw, {}});
    }
    return d;
}

QStringList TextDocument::Lines() const {
    QStringList lines;
    for (const StoredLine& line : lines_) lines << line.text;
    return lines;
}

QByteArray TextDocument::Encode(const QString& text) const {
    switch (encoding_) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf16Le: return QStringEncoder(QStringEncoder::Utf16LE)(text);
    case Encoding::Utf16Be: return QStringEncoder(QStringEncoder::Utf16BE)(text);
    case Encoding::Cp932: break;
    }
    return EncodeCp932(text);
}

void TextDocument::SetLine(int index, const QString& text) {
    StoredLine& line = lines_[index];
    if (line.text == text) return;
    line.text = text;
    line.raw.clear();
    line.changed = true;
}

QByteArray TextDocument::UsualEnd() const {
    for (const StoredLine& line : lines_)
        if (!line.end.isEmpty()) return line.end;
    return Encode(QStringLiteral("\r\n"));
}

void TextDocument::AppendLine(const QString& text) {
    const QByteArray end = UsualEnd();
    if (!lines_.isEmpty() && lines_.last().end.isEmpty()) lines_.last().end = end;
    lines_.append({text, {}, end, true});
}

QByteArray TextDocument::Bytes() const {
    QByteArray bytes = mark_;
    for (const StoredLine& line : lines_) {
        bytes += line.changed ? Encode(line.text) : line.raw;
        bytes += line.end;
    }
    return bytes;
}

bool ReadTextDocument(const QString& path, TextDocument& document, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    document = TextDocument::FromBytes(bytes);
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
