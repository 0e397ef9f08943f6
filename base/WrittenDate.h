#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A date as people, shops' lists and spreadsheets write it: 2024/5/17, 2024-05-17, 2024.5.17,
// 2024年5月17日, 令和6年5月17日 (also 令和6/5/17), 20240517; digits of either width, blanks around
// it. One reader for the slip CSV, the order lists and the ledger's search.
struct WrittenDate {
    QDate date;
    bool reiwa = false;  // written in the 令和 era
    // The year as written: 6 for 令和6年.
    int Year() const { return reiwa ? date.year() - 2018 : date.year(); }
};

// Nothing for any other text, or for a day the calendar does not have.
std::optional<WrittenDate> ReadWrittenDate(const QString& text);
