#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Search keys as typed in the ledger window and on the command line.

// "2024-05-17", "2024/5/17" or "2024年5月17日" (digits in either width); nothing otherwise.
std::optional<QDate> SearchDate(const QString& text);
// Digits with or without thousands commas, in either width; nothing otherwise.
std::optional<qint64> SearchAmount(const QString& text);
