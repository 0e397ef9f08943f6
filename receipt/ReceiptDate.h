#pragma once

#include <QDate>
#include <QString>

#include <optional>

struct Session;

// The receipt's date as the three date fields show it, its era year and the slip number.

// Years of the 令和 era count from 2019 (2019 -> 1); an era year e is the Western year e + 2018.
constexpr int kEraYearOffset = 2018;
// Dates before 2019 give 0 or less: the date is never moved to fit the era, the year field
// shows that number, and a typed era year below 1 is refused.
int EraYear(const QDate& date);

// The year a year-field text stands for, or nothing when it is not one. Era mode: a whole
// number of at least 1 (an era year). Otherwise one to four digits; one or two digits fall in
// the hundred years from 50 years before `currentYear` to 49 years after it.
std::optional<int> YearFromField(const QString& text, bool era, int currentYear);

// "yymmdd", "-" and the sequence with at least two digits: 240517-01.
QString SlipNumberText(const QDate& date, int sequence);

struct YearOfDateText {
    QString year;
    bool era = false;
};

// The year part of a stored date text: "令和6年5月17日" -> ("6", era); "2024年5月17日" -> "2024".
YearOfDateText YearFromDateText(const QString& text);

// Fills Edit4..Edit6 from ReceiptDate (era year when "元号" is checked); the date is not changed.
// Nothing to show before the start-up has set ReceiptDate.
void ShowReceiptDate(Session& session);

// Edit7 := the slip number of ReceiptDate and the sequence stepper UpDown2.
void BuildSlipNumber(Session& session);

// The sequence stepper UpDown2 := the first sequence not yet issued for ReceiptDate (1 without a
// ledger, at most 99), and the slip number.
void UseFirstFreeSequence(Session& session);

// Start-up: ReceiptDate := now, the date fields, the day stepper (0..32, no wrap) and the
// sequence stepper (1..99, at the first free sequence), the slip number.
void StartReceiptDate(Session& session);

// The date fields' checks, "元号", the day and sequence steppers and "現在の日時".
void RegisterReceiptDateHandlers(Session& session);
