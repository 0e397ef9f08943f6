#include "shell/StartUp.h"

#include "layout/LoadLayout.h"
#include "receipt/ReceiptDate.h"
#include "receipt/SizeFields.h"
#include "render/PaperImage.h"
#include "render/PrinterSelection.h"
#include "shell/Dialogs.h"
#include "shell/Guarded.h"
#include "shell/PaperListLoad.h"
#include "shell/Session.h"

bool RunStartUp(Session& session) {
    // The paper list, with the first paper selected.
    if (!LoadPaperList(session)) {
        ShowPlainMessage(session.dialogs, QStringLiteral("アプリケーションを終了します"));
        return false;
    }
    LoadLayoutDefinition(session);
    // The selected paper's scan on the preview surface; a scan that cannot be read is reported
    // and the set-up goes on without it.
    Guarded(session.dialogs, [&session] { LoadPaperImage(session); });
    // "現在のプリンタ": the printer list, showing the current printer.
    ListPrinters(session);
    // The window's size limits; the window takes its lowest height.
    session.host.ApplySizeLimits();
    // The receipt date and slip number from today, then the size spinners from the size fields.
    StartReceiptDate(session);
    StartSizeSpinners(session);
    // The printer named in the printer list becomes current.
    SelectPrinter(session);
    return true;
}
