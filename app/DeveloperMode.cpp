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
    session.controls.SetText(QStringLiteral("Label4"), QStringLiteral("トバロ領収書_V") + ProgramVersion());
    session.controls.SetText(QStringLiteral("Label5"), MakerName());
    session.controls.SetText(QStringLiteral("Label6"), QStringLiteral("240118"));
}

const std::vector<std::pair<QString, QString>>& SamplePageValues() {
    static const std::vector<std::pair<QString, QString>> samples = {
        {QStringLiteral("Edit16"), QStringLiteral("◆◆◆◆")},
        {QStringLiteral("Edit2"), QStringLiteral("有限会社 〇〇〇〇")},
        {QStringLiteral("Edit1"), QStringLiteral("154900")},
        {QStringLiteral("Edit3"), QStringLiteral("EPSON ﾄﾞｯﾄﾌﾟﾘﾝﾀ PLQ-50S … 1台 および 印刷ｿﾌﾄ ﾄﾊﾞﾛ_RH")},
        {QStringLiteral("Edit18"), QStringLiteral("[ｸﾚｼﾞｯﾄｶｰﾄﾞ決済]")},
        {QStringLiteral("Edit19"), QStringLiteral("000-0000")},
        {QStringLiteral("Edit21"), QStringLiteral("××県 ▽▽市")},
        {QStringLiteral("Edit22"), QStringLiteral("■■町 XX-XX-XX")},
        {QStringLiteral("Edit23"), QStringLiteral("☆☆☆☆マンション XXX号")},
        {QStringLiteral("Edit24"), QStringLiteral("有限会社 〇〇〇〇")},
        {QStringLiteral("Edit20"), QStringLiteral("9876543210")},
        {QStringLiteral("Edit25"), QStringLiteral("1) EPSON プリンタ PLQ-50S")},
        {QStringLiteral("Edit26"), QStringLiteral("2) 印刷ｿﾌﾄ ﾄﾊﾞﾛ_RH")},
        {QStringLiteral("Edit27"), QStringLiteral("3) USBメモリ")},
        {QStringLiteral("Edit28"), QStringLiteral("4) 領収書用紙（レイアウトデータ作成 見本用）")},
        {QStringLiteral("Edit34"), QStringLiteral("155560")},
    };
    return samples;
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
    for (const auto& [name, value] : SamplePageValues()) c.SetText(name, value);
}
