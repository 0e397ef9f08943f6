#include "base/IniFile.h"

#include "base/TextFile.h"

#include <QSaveFile>

namespace {

// "[name]" gives the section's name; anything else is not a section header.
std::optional<QString> SectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<IniFile> IniFile::Read(const QString& path, QString* error) {
    const TextFileLines file = ReadTextLines(path);
    IniFile ini;
    if (!file.exists) return ini;
    if (!file.readable) {
        if (error) *error = QStringLiteral("設定ファイル %1 を読み込めません").arg(path);
        return std::nullopt;
    }
    ini.lines_ = file.lines;
    return ini;
}

IniFile::Range IniFile::FindSection(const QString& section) const {
    Range range;
    for (int i = 0; i < lines_.size(); ++i) {
        const std::optional<QString> name = SectionName(lines_[i]);
        if (!name) continue;
        if (range.begin >= 0) {
            range.end = i;
            return range;
        }
        if (SameName(*name, section)) range.begin = i;
    }
    range.end = int(lines_.size());
    return range;
}

int IniFile::FindKey(const Range& range, const QString& key) const {
    if (range.begin < 0) return -1;
    for (int i = range.begin + 1; i < range.end; ++i) {
        const qsizetype eq = lines_[i].indexOf(u'=');
        if (eq > 0 && SameName(lines_[i].left(eq).trimmed(), key)) return i;
    }
    return -1;
}

QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    const int line = FindKey(FindSection(section), key);
    if (line < 0) return fallback;
    return lines_[line].mid(lines_[line].indexOf(u'=') + 1).trimmed();
}

bool IniFile::Contains(const QString& section, const QString& key) const {
    return FindKey(FindSection(section), key) >= 0;
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString line = key + u'=' + value;
    Range range = FindSection(section);
    if (range.begin < 0) {
        lines_.append(u'[' + section + u']');
        lines_.append(line);
        return;
    }
    const int existing = FindKey(range, key);
    if (existing >= 0) {
        lines_[existing] = line;
        return;
    }
    // After the section's last non-empty line, so a blank line before the next section stays.
    int at = range.end;
    while (at > range.begin + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
    lines_.insert(at, line);
}

bool IniFile::Write(const QString& path, QString* error) const {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines_) bytes += line.toUtf8() + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
