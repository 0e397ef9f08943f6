#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// A text file kept as it was read, so that it can be written back with only some lines changed:
// the byte-order mark, the encoding (UTF-8, UTF-16 LE/BE or code page 932, as ReadTextLines
// chooses it) and the line end of every line stay. A line that is not changed is written with
// its own bytes, so bytes that are no text in the encoding survive too.
class TextDocument {
public:
    enum class Encoding { Cp932, Utf8, Utf16Le, Utf16Be };

    // The bytes of a whole file; never fails (as ReadTextLines, unreadable bytes become U+FFFD).
    static TextDocument FromBytes(const QByteArray& bytes);

    int LineCount() const { return int(lines_.size()); }
    // The text of a line without its line end, as ReadTextLines gives it.
    const QString& Line(int index) const { return lines_[index].text; }
    QStringList Lines() const;
    Encoding encoding() const { return encoding_; }

    // Replaces the text of a line; its line end stays.
    void SetLine(int index, const QString& text);
    // Adds a line at the end with the file's usual line end (that of its first line, CR LF in a
    // file without any); a last line that had none gets one first.
    void AppendLine(const QString& text);

    QByteArray Bytes() const;

private:
    struct StoredLine {
        QString text;
        QByteArray raw;      // the line's bytes as read; empty once changed
        QByteArray end;      // its line end in the file's encoding, empty for a last line without one
        bool changed = false;
    };
    QByteArray Encode(const QString& text) const;
    QByteArray UsualEnd() const;

    QByteArray mark_;  // the byte-order mark, as read
    Encoding encoding_ = Encoding::Cp932;
    QVector<StoredLine> lines_;
};

// Reads a file into a document; false when it is missing or cannot be read (`error` says why).
bool ReadTextDocument(const QString& path, TextDocument& document, QString* error = nullptr);

// Replaces the file at `path` with `bytes` only by a complete write; false when it cannot be
// written (`error` says why), the previous file left as it was.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
