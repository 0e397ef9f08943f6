#include "app/PreviewHandlers.h"

#include "delivery/DeliveryPostcodes.h"
#include "receipt/ReceiptChain.h"
#include "render/Primitives.h"
#include "session/PaperImage.h"
#include "session/Session.h"

#include <functional>

void PreviewShownPage(Session& session) {
    if (session.controls.CurrentIndex(QStringLiteral("PageControl1")) == 1)
        PreviewDeliveryPage(session);
    else
        PreviewReceipt(session);
}

void RegisterPreviewHandlers(Session& session) {
    Session* s = &session;
    const auto onClick = [s](const char* name, std::function<void()> action) {
        s->controls.OnClicked(QString::fromLatin1(name), std::move(action));
    };
    // "文字領域" outlines every text while checked.
    s->controls.OnToggled(QStringLiteral("CheckBox1"),
                          [s] { s->render.TextFramesFlag = s->controls.Checked(QStringLiteral("CheckBox1")) ? 1 : 0; });
    onClick("Button3", [s] { LoadPaperImage(*s); });
    onClick("Button7", [s] { s->host.RefreshReducedPreview(); });
    onClick("Button93", [s] { s->host.RefreshImageWindow(); });
    onClick("Button76", [s] { DrawTestMark(s->render); });
    onClick("Button94", [s] { s->host.FitWindowToImage(FitDirection::Height); });
    onClick("Button95", [s] { s->host.FitWindowToImage(FitDirection::Width); });
    onClick("actSaveImage", [s] { SaveImage(*s); });
    const auto showImageWindow = [s] {
        s->host.ShowImageWindow();
        s->host.RefreshImageWindow();
    };
    onClick("actShowImageWindow", showImageWindow);
    onClick("Image2", showImageWindow);
    onClick("actRefresh", [s] { PreviewShownPage(*s); });
}
