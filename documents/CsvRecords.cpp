#include "documents/CsvRecords.h"

#include "base/TextFile.h"

#include <QByteArrayView>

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
        if (!QStringView(field).trimmed().isEmpty()) return false;
    return true;
}

// UTF-8 without a byte-order mark is what spreadsheet programs and shops' order systems write
// today; the file is looked at whole, so that a late non-UTF-8 byte still counts. Each piece is
// checked up to its last ASCII byte, which ends any character; the rest goes with the next piece.
bool IsUtf8(QFile& file) {
    QByteArray rest;
    while (!file.atEnd()) {
        rest += file.read(PieceOf(file));
        qsizetype end = rest.size();
        while (end > 0 && static_cast<unsigned char>(rest[end - 1]) >= 0x80) --end;
        if (!QByteArrayView(rest).first(end).isValidUtf8()) return false;
        rest.remove(0, end);
    }
    return QByteArrayView(rest).isValidUtf8();
}

// Tab separated when the first line holds more tabs than commas; neither byte is part of a
// character of the other encodings read here.
QChar SeparatorOf(QByteArrayView start) {
    const qsizetype end = start.indexOf('\n');
    const QByteArrayView first = end < 0 ? start : start.first(end);
    return first.count('\t') > first.count(',') ? u'\t' : u',';
}

constexpr qsizetype kStart = 4096;  // the bytes looked at for the separator

bool IsUtf16(const QByteArray& start) { return start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"); }
qsizetype BomSize(const QByteArray& start) { return start.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

}  // namespace

CsvRecordReader::CsvRecordReader(QString text) : text_(std::move(text)) {}

std::unique_ptr<CsvRecordReader> CsvRecordReader::Open(const QString& path, QString* error) {
    std::unique_ptr<CsvRecordReader> reader(new CsvRecordReader);
    QFile& file = reader->file_;
    file.setFileName(path);
    // Unbuffered: the pieces are read straight into their own arrays, and opening a file takes no
    // buffer of its own (lists are opened by the thousand in a batch or a fuzzer).
    const auto unreadable = [&] {
        *error = QStringLiteral("CSVファイル %1 を読み込めません\r\n(%2)").arg(path, file.errorString());
        return nullptr;
    };
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return unreadable();
    // A file of one piece is read once, whole; a larger one in pieces as the rows are asked for.
    if (!file.isSequential() && file.size() <= kPiece) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return unreadable();
        return FromBytes(bytes);
    }
    const QByteArray start = file.read(std::min<qint64>(kStart, PieceOf(file)));
    file.seek(0);
    if (IsUtf16(start)) {
        // Rare enough in CSV files to be read whole by the common reader.
        const QByteArray bytes = file.readAll();
        file.close();
        return FromBytes(bytes);
    }
    reader->encoding_ = IsUtf8(file) ? Encoding::Utf8 : Encoding::Other;
    file.seek(BomSize(start));
    reader->separator_ = SeparatorOf(start.mid(BomSize(start)));
    return reader;
}

std::unique_ptr<CsvRecordReader> CsvRecordReader::FromBytes(const QByteArray& bytes) {
    std::unique_ptr<CsvRecordReader> reader(new CsvRecordReader);
    if (IsUtf16(bytes)) {
        reader->text_ = DecodeText(bytes);
        reader->separator_ = SeparatorOf(reader->text_.left(reader->text_.indexOf(u'\n')).toUtf8());
        return reader;
    }
    const QByteArray text = BomSize(bytes) ? bytes.sliced(BomSize(bytes)) : bytes;
    reader->text_ = text.isValidUtf8() ? QString::fromUtf8(text) : DecodeText(text);
    reader->separator_ = SeparatorOf(QByteArrayView(text).first(std::min(kStart, text.size())));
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
    record.fields.reserve(width_);
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    bool any = false;        // a character of this record was read
    const auto endField = [&] {
        record.fields << (wasQuoted ? std::move(field) : std::move(field).trimmed());
        field = QString();
        wasQuoted = false;
    };
    // The character after the current one, reading on when the text has none yet.
    const auto peek = [&]() -> QChar {
        if (pos_ + 1 >= text_.size() && !ReadMore()) return {};
        return pos_ + 1 < text_.size() ? text_[pos_ + 1] : QChar();
    };
    // The characters from the current one up to the first that ends the run (a field's
    // characters go into it a run at a time, not one by one).
    const auto appendRun = [&](auto endsRun) {
        const QChar* const begin = text_.constData() + pos_;
        const QChar* const end = std::find_if(begin, text_.constData() + text_.size(), endsRun);
        field.append(begin, end - begin);
        pos_ += end - begin;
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
            } else if (c == u'\n' || c == u'\r') {
                if (c == u'\n' || peek() != u'\n') ++line_;
                field += c;
            } else {
                appendRun([](QChar x) { return x == u'"' || x == u'\n' || x == u'\r'; });
                continue;
            }
        } else if (c == u'"' && QStringView(field).trimmed().isEmpty()) {
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == separator_) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && peek() == u'\n') ++pos_;
            ++pos_;
            ++line_;
            endField();
            width_ = record.fields.size();
            if (!IsBlank(record.fields)) return record;
            record = CsvRecord{line_, {}, {}};
            record.fields.reserve(width_);
            any = false;
            continue;
        } else if (c == u'"') {
            field += c;
        } else {
            const QChar separator = separator_;
            appendRun([separator](QChar x) { return x == separator || x == u'"' || x == u'\n' || x == u'\r'; });
            continue;
        }
        ++pos_;
    }
    if (!any && !quoted) return std::nullopt;
    if (quoted) record.refusal = QStringLiteral("引用符 \" が閉じていません");
    endField();
    if (IsBlank(record.fields) && record.refusal.isEmpty()) return std::nullopt;
    return record;
}
