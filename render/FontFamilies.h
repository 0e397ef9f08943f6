#pragma once

#include <QString>

// A face may be named in any of the languages its font file names it in ("IPAMincho" and
// "IPA明朝" are one face), while Qt lists each family under one name only, the one of the
// session's language.

// The family Qt lists for the face named `name` in any of its languages (letter case ignored);
// empty when no installed face has that name.
QString InstalledFamily(const QString& name);
