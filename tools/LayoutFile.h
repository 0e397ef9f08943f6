#pragma once

#include <QString>
#include <QStringList>

enum class LayoutEncoding { Cp932, Utf8WithBom };

// A layout definition file as a maintainer writes it: key lines "[KEY],value", each group
// introduced by a "//" comment. Keys are given without brackets.
class LayoutFile {
public:
    void Comment(const QString& text);
    void Blank();
    void Key(const QString& key, double value, const QString& comment = {});
    void Key(const QString& key, const QString& text, const QString& comment = {});

    // CR LF after every line.
    bool Save(const QString& path, LayoutEncoding encoding, QString* error) const;

private:
    QStringList lines_;
};

// Millimetres as a maintainer writes them: no trailing zeros ("12", "34.5", "82.25").
QString FormatMm(double value);
