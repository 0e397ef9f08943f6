#include "app/StartUp.h"

#include "app/PaperSelection.h"
#include "base/AppError.h"
#include "base/Dialogs.h"
#include "delivery/DeliveryDates.h"
#include "documents/CompanyRecords.h"
#include "documents/FontList.h"
#include "printing/PrinterSelection.h"
#include "receipt/ReceiptDate.h"
#include "receipt/SizeFields.h"
#include "session/LoadLayout.h"
#include "session/PaperImage.h"
#include "session/PaperListLoad.h"
#include "session/Session.h"

bool RunStartUp(Session& session) {
    // The paper list, with the first paper selected.
    if (!LoadPaperList(session)) {
        ShowPlainMessage(session.dialogs, QStringLiteral("アプリケーションを終了します"));
        return false;
    }
    LoadLayoutDefinition(session);
    // The selected paper's scan on the preview surface; a scan that cannot be read is reported
    // and the set-up goes on without it.
    try {
        LoadPaperImage(session);
    } catch (const AppError& e) {
        ShowFailure(session.dialogs, e.message());
    }
    // "現在のプリンタ": the printer list, showing the current printer.
    ListPrinters(session);
    // The fonts of both kinds, the printer page's font and the Japanese font list.
    StartFonts(session);
    // The window's size limits; the window takes its lowest height.
    session.host.ApplySizeLimits();
    // The receipt date and slip number, and the shipping date, from today; then the size
    // spinners from the size fields.
    StartReceiptDate(session);
    StartShippingDate(session);
    StartSizeSpinners(session);
    // The printer named in the printer list becomes current.
    SelectPrinter(session);
    // The selected paper as if the user had chosen it, then the saved issuer and shipper.
    SelectPaper(session);
    LoadIssuer(session);
    LoadShipper(session);
    return true;
}
