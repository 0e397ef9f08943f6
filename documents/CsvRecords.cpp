#include "documents/CsvRecords.h"

#include "base/TextFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qint64 kPiece = 1 << 20;

// A piece, but no more than the file still holds: a read takes a buffer of the size it asks for,
// and small lists are opened many at a time.
qint64 PieceOf(const QFile& file) {
    if (file.isSequential()) return kPiece;
    return std::clamp<qint64>(file.size() - file.pos(), 1, kPiece);
}

bool IsBlank(const QStringList& fields) {
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty()) return false;
    return true;
}

// UTF-8 without a byte-order mark is what spreadsheet programs and shops' order systems write
// today; the file is looked at whole, so that a late non-UTF-8 byte still counts.
bool IsUtf8(QFile& file) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!file.atEnd()) {
        const QString piece = utf8.decode(file.read(PieceOf(file)));
        if (utf8.hasError()) return false;
    }
    return true;
}

// Tab separated when the first line holds more tabs than commas; neither byte is part of a
// character of the other encodings read here.
QChar SeparatorOf(const QByteArray& start) {
    const QByteArray first = start.left(start.indexOf('\n'));
    return first.count('\t') > first.count(',') ? u'\t' : u',';
}

}  // namespace

CsvRecordReader::CsvRecordReader(QString text) : text_(std::move(text)) {}

std::unique_ptr<CsvRecordReader> CsvRecordReader::Open(const QString& path, QString* error) {
    std::unique_ptr<CsvRecordReader> reader(new CsvRecordReader);
    QFile& file = reader->file_;
    file.setFileName(path);
    // Unbuffered: the pieces are read straight into their own arrays, and opening a file takes no
    // buffer of its own (lists are opened by the thousand in a batch or a fuzzer).
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("CSVファイル %1 を読み込めません\r\n(%2)").arg(path, file.errorString());
        return nullptr;
    }
    const QByteArray start = file.read(std::min<qint64>(4096, PieceOf(file)));
    const bool utf16 = start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
    file.seek(0);
    if (utf16) {
        // Rare enough in CSV files to be read whole by the common reader.
        reader->text_ = DecodeText(file.readAll());
        file.close();
        reader->separator_ = SeparatorOf(reader->text_.left(reader->text_.indexOf(u'\n')).toUtf8());
        return reader;
    }
    reader->encoding_ = IsUtf8(file) ? Encoding::Utf8 : Encoding::Other;
    const bool bom = start.startsWith("\xEF\xBB\xBF");
    file.seek(bom ? 3 : 0);
    reader->separator_ = SeparatorOf(start.mid(bom ? 3 : 0));
    return reader;
}

bool CsvRecordReader::ReadMore() {
    if (!file_.isOpen() || file_.atEnd()) return false;
    // A piece ends after a line feed, which is no part of a character in either encoding.
    QByteArray piece = file_.read(PieceOf(file_));
    while (!piece.endsWith('\n') && !file_.atEnd()) {
        const QByteArray line = file_.readLine(PieceOf(file_) + 1);
        piece += line;
    }
    text_.remove(0, pos_);
    pos_ = 0;
    text_ += encoding_ == Encoding::Utf8 ? QString::fromUtf8(piece) : DecodeText(piece);
    return true;
}

std::optional<CsvRecord> CsvRecordReader::Next() {
    CsvRecord record{line_, {}, {}};
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    bool any = false;        // a character of this record was read
    const auto endField = [&] {
        record.fields << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    // The character after the current one, reading on when the text has none yet.
    const auto peek = [&]() -> QChar {
        if (pos_ + 1 >= text_.size() && !ReadMore()) return {};
        return pos_ + 1 < text_.size() ? text_[pos_ + 1] : QChar();
    };
    for (;;) {
        if (pos_ >= text_.size() && !ReadMore()) break;
        const QChar c = text_[pos_];
        any = true;
        if (quoted) {
            if (c == u'"') {
                if (peek() == u'"') {
                    field += u'"';
                    ++pos_;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && peek() != u'\n')) ++line_;
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == separator_) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && peek() == u'\n') ++pos_;
            ++pos_;
            ++line_;
            endField();
            if (!IsBlank(record.fields)) return record;
            record = CsvRecord{line_, {}, {}};
            any = false;
            continue;
        } else {
            field += c;
        }
        ++pos_;
    }
    if (!any && !quoted) return std::nullopt;
    if (quoted) record.refusal = QStringLiteral("引用符 \" が閉じていません");
    endField();
    if (IsBlank(record.fields) && record.refusal.isEmpty()) return std::nullopt;
    return record;
}
