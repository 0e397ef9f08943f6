#include "receipt/SizeFields.h"

#include "layout/LayoutSyntax.h"
#include "session/Session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

struct SizeField {
    const char* field;
    const char* upDown;
};

const SizeField kSizeFields[] = {{"Edit14", "UpDown3"}, {"Edit15", "UpDown4"}};

std::optional<double> FieldNumber(const Session& s, const QString& field) {
    return ParseLayoutNumber(s.controls.Text(field).trimmed());
}

int TruncatedPosition(double value) {
    // Beyond the up-down's range anyway; keep the conversion defined.
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, -limit, limit)));
}

void SizeChanged(Session& s, const QString& field, const QString& upDown) {
    if (const std::optional<double> value = FieldNumber(s, field)) {
        s.controls.SetPosition(upDown, TruncatedPosition(*value));
        return;
    }
    s.controls.SetText(field, QString::number(s.controls.UpDown(upDown).position));
    ShowPlainMessage(s.dialogs, QStringLiteral("数値を入力して下さい"));
}

void ArrowClicked(Session& s, const QString& field, const QString& upDown, Controls::Direction direction) {
    // Down from 7.5 gives 7: the position (already moved to 6) goes back up by one first.
    const std::optional<double> value = FieldNumber(s, field);
    if (direction == Controls::Direction::Down && value && *value - std::trunc(*value) > 0) {
        Controls::UpDownRange range = s.controls.UpDown(upDown);
        s.controls.SetPosition(upDown, range.position + range.increment);
    }
    s.controls.SetText(field, QString::number(s.controls.UpDown(upDown).position));
}

}  // namespace

double SizeFieldValue(const Session& session, const QString& field) {
    return FieldNumber(session, field).value_or(0);
}

void StartSizeSpinners(Session& s) {
    for (const SizeField& f : kSizeFields) {
        const QString field = QString::fromLatin1(f.field);
        const int position = TruncatedPosition(FieldNumber(s, field).value_or(1));
        s.controls.SetUpDown(QString::fromLatin1(f.upDown), {1, 12, std::clamp(position, 1, 12), 1, false});
    }
}

void RegisterSizeFieldHandlers(Session& s) {
    for (const SizeField& f : kSizeFields) {
        const QString field = QString::fromLatin1(f.field);
        const QString upDown = QString::fromLatin1(f.upDown);
        s.controls.OnTextChanged(field, [&s, field, upDown] { SizeChanged(s, field, upDown); });
        s.controls.OnUpDownClick(upDown, [&s, field, upDown](Controls::Direction d) { ArrowClicked(s, field, upDown, d); });
    }
}
