#include "tools/LayoutFile.h"

#include "base/TextFile.h"

#include <QFile>

#include <cmath>

QString FormatMm(double value) {
    QString text = QString::number(std::round(value * 100) / 100, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

void LayoutFile::Comment(const QString& text) { lines_ << QStringLiteral("// ") + text; }

void LayoutFile::Blank() { lines_ << QString(); }

void LayoutFile::Key(const QString& key, double value, const QString& comment) {
    Key(key, FormatMm(value), comment);
}

void LayoutFile::Key(const QString& key, const QString& text, const QString& comment) {
    QString line = QStringLiteral("[%1],%2").arg(key, text);
    if (!comment.isEmpty()) line = line.leftJustified(32) + QStringLiteral("// ") + comment;
    lines_ << line;
}

bool LayoutFile::Save(const QString& path, LayoutEncoding encoding, QString* error) const {
    const QString text = lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes;
    if (encoding == LayoutEncoding::Cp932) {
        bytes = EncodeCp932(text);
    } else {
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
