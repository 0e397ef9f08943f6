#include "app/DeveloperMode.h"

#include "app/MakerInfo.h"
#include "session/Session.h"

#include <QFile>
#include <QRegularExpression>

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool HasTracer(const QByteArray& procStatus) {
    static const QRegularExpression tracer(QStringLiteral("^TracerPid:\\s*(\\d+)"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = tracer.match(QString::fromLatin1(procStatus));
    return match.hasMatch() && match.captured(1).toLongLong() != 0;
}

bool RunningUnderDebugger() {
#if defined(Q_OS_WIN)
    return IsDebuggerPresent() != 0;
#elif defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    return status.open(QIODevice::ReadOnly) && HasTracer(status.readAll());
#else
    return false;
#endif
}

const QStringList& DeveloperControls() {
    static const QStringList names = {
        // top band
        "Button3", "Button4", "Button18", "Button23", "Button26", "Button7", "Button9", "ListBox1",
        // information panel
        "Button93", "Button76", "Button83",
        // receipt page
        "Button15", "Button17", "Button19", "Button20", "Button24", "Button27", "Button28",
        "Button22", "Button13", "Button14", "Button12",
        // delivery page
        "Button31", "Button32", "Button33", "Button34", "Button35", "Button36", "Button38", "Button58",
        "Button60", "Button61", "Button62", "Button63", "Button42", "Button43", "Button59", "Button64",
        "Button79", "Button90", "Button91", "Button92",
    };
    return names;
}

void FillInformationPanel(Session& session) {
    session.controls.SetText(QStringLiteral("Label4"), QStringLiteral("トバロ領収書_V1.1"));
    session.controls.SetText(QStringLiteral("Label5"), MakerName());
    session.controls.SetText(QStringLiteral("Label6"), QStringLiteral("240118"));
}

void ApplyDeveloperMode(Session& session) {
    Controls& c = session.controls;
    if (!session.DeveloperMode) {
        for (const QString& name : DeveloperControls()) {
            c.SetEnabled(name, false);
            c.SetVisible(name, false);
        }
        return;
    }
    static const std::pair<const char*, const char*> samples[] = {
        {"Edit16", "◆◆◆◆"},
        {"Edit2", "有限会社 〇〇〇〇"},
        {"Edit1", "154900"},
        {"Edit3", "EPSON ﾄﾞｯﾄﾌﾟﾘﾝﾀ PLQ-50S … 1台 および 印刷ｿﾌﾄ ﾄﾊﾞﾛ_RH"},
        {"Edit18", "[ｸﾚｼﾞｯﾄｶｰﾄﾞ決済]"},
        {"Edit19", "000-0000"},
        {"Edit21", "××県 ▽▽市"},
        {"Edit22", "■■町 XX-XX-XX"},
        {"Edit23", "☆☆☆☆マンション XXX号"},
        {"Edit24", "有限会社 〇〇〇〇"},
        {"Edit20", "9876543210"},
        {"Edit25", "1) EPSON プリンタ PLQ-50S"},
        {"Edit26", "2) 印刷ｿﾌﾄ ﾄﾊﾞﾛ_RH"},
        {"Edit27", "3) USBメモリ"},
        {"Edit28", "4) 領収書用紙（レイアウトデータ作成 見本用）"},
        {"Edit34", "155560"},
    };
    for (const auto& [name, value] : samples) c.SetText(QString::fromUtf8(name), QString::fromUtf8(value));
}
