#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// CSV records as RFC 4180 reads them, one at a time: fields separated by commas, in double quotes
// when they hold commas, quotes (doubled) or line breaks. A file is read in pieces, so that a
// file of any size takes little memory.

struct CsvRecord {
    int line = 0;         // the file's line where the record starts, from 1
    QStringList fields;
    QString refusal;      // a record the file's syntax breaks (a quote never closed)
};

class CsvRecordReader {
public:
    // Over text given whole.
    explicit CsvRecordReader(QString text);
    // Over a file: UTF-8 with or without a byte-order mark when the whole file is valid UTF-8,
    // else as the common text reader takes it (code page 932; UTF-16 with its mark). Fields are
    // separated by tabs instead when the first line holds more tabs than commas (the reports some
    // shops export). Null with the reason in *error when the file cannot be read.
    static std::unique_ptr<CsvRecordReader> Open(const QString& path, QString* error);
    // Over a file's bytes already in memory, read as Open reads the file (a file read once and
    // handed to several readers).
    static std::unique_ptr<CsvRecordReader> FromBytes(const QByteArray& bytes);

    // The next record; blank lines are left out. Nothing at the end of the text.
    std::optional<CsvRecord> Next();

private:
    enum class Encoding { Utf8, Other };
    CsvRecordReader() = default;
    // Appends the next piece of the file to the text; false at its end.
    bool ReadMore();

    QFile file_;
    Encoding encoding_ = Encoding::Utf8;
    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    QChar separator_ = u',';
    qsizetype width_ = 0;  // the fields of the last record: the next one most likely has as many
};
