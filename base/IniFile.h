#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A settings file of "[section]" lines and "key=value" lines. Section and key names match without
// regard to letter case, as on the platform the settings format comes from. Lines the program
// does not know (comments, other sections, other keys) are kept as they are when it writes.
class IniFile {
public:
    // An empty file when none exists; nothing when one exists but cannot be read (`error` says
    // why). Read with the common text rules, so a file in code page 932 still loads.
    static std::optional<IniFile> Read(const QString& path, QString* error = nullptr);

    // The value with blanks around it removed; `fallback` when the section or key is missing.
    QString Value(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool Contains(const QString& section, const QString& key) const;
    // Replaces the key's value where it stands, or adds the key at the end of its section (and
    // the section at the end of the file).
    void SetValue(const QString& section, const QString& key, const QString& value);

    // UTF-8 with a byte-order mark and CR LF; the old file is replaced only after the whole new
    // one is written. Returns false with the reason in `error` when it cannot be written.
    bool Write(const QString& path, QString* error = nullptr) const;

    const QStringList& Lines() const { return lines_; }

private:
    struct Range {
        int begin = -1;  // the section's header line; -1 when the section is missing
        int end = 0;     // one past its last line
    };
    Range FindSection(const QString& section) const;
    int FindKey(const Range& range, const QString& key) const;

    QStringList lines_;
};
