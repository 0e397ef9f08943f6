#pragma once

#include <QString>

struct Session;

// `name` with the characters no file name may hold (those Windows refuses, which covers the other
// systems': path separators, ":", controls ...) replaced by "_".
QString AsFileName(QString name);

// What a save dialog proposes: "yymmdd_hhnn " (the session's current time) and a description, as
// a file name. Characters no file name may hold (path separators, ":", controls ...) become "_",
// so that an addressee like "A/B" cannot lead into another folder.
QString ProposedFileName(const Session& session, const QString& description);

// An amount as a name shows it: without ",", "-" and the yen mark "\".
QString AmountForFileName(QString amount);
