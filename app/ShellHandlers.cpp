#include "app/ShellHandlers.h"

#include "app/HelpAbout.h"
#include "app/MakerInfo.h"
#include "app/SizeReport.h"
#include "session/PaperListLoad.h"
#include "session/Session.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

QString PaperName(const Session& session, int index) {
    const QStringList names = session.controls.Items(QStringLiteral("ComboBox3"));
    return index >= 0 && index < names.size() ? names[index] : QString();
}

}  // namespace

QString PaperTypesText(const Session& session) {
    return QStringLiteral("領収書　 : ") + PaperName(session, session.LastReceiptPaper) + QStringLiteral("\r\n") +
           QStringLiteral("配送伝票 : ") + PaperName(session, session.LastDeliveryPaper);
}

void RegisterShellHandlers(Session& session) {
    Controls& c = session.controls;
    Session* s = &session;
    c.OnClicked(QStringLiteral("Button4"), [s] {
        if (!LoadPaperList(*s))
            ShowPlainMessage(s->dialogs, QStringLiteral("用紙リストは読込前のままです"));
    });
    c.OnClicked(QStringLiteral("Button70"), [s] {
        s->dialogs.Show({QStringLiteral("用紙タイプ"), PaperTypesText(*s), MessageIcon::None, MessageButtons::Ok});
    });
    // The maker's name in the information panel is a link; a browser that does not open is ignored.
    c.OnClicked(QStringLiteral("Label5"), [] { QDesktopServices::openUrl(QUrl(MakerUrl())); });
    c.OnToggled(QStringLiteral("CheckBox6"),
                [s] { s->host.LockWindowSize(s->controls.Checked(QStringLiteral("CheckBox6"))); });
    c.OnClicked(QStringLiteral("Button82"), [s] { s->host.CentreWindow(); });
    c.OnClicked(QStringLiteral("actExit"), [s] { s->host.CloseMainWindow(); });
    c.OnClicked(QStringLiteral("Button22"), [s] {
        ShowPlainMessage(s->dialogs, SizeReportText(s->host.ControlSize(QStringLiteral("Panel6")),
                                                    s->host.ControlSize(QStringLiteral("Image2")), s->pictWidth,
                                                    s->pictHeight));
    });
    c.OnClicked(QStringLiteral("actHelp"), [s] { ShowHelp(*s); });
    c.OnClicked(QStringLiteral("actAbout"), [s] { ShowAbout(*s); });
}
