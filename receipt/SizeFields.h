#pragma once

#include <QString>

struct Session;

// The text-height fields "宛名ｻｲｽﾞ" (Edit14 with UpDown3) and "但書ｻｲｽﾞ" (Edit15 with UpDown4):
// millimetres, fractions allowed; the arrows step whole millimetres within 1..12.

// The number in a size field; 0 when it holds none (the change handler sees to it that it does).
double SizeFieldValue(const Session& session, const QString& field);

// Start-up: each up-down gets range 1..12, step 1, and the field's number truncated as position.
void StartSizeSpinners(Session& session);

void RegisterSizeFieldHandlers(Session& session);
