#include "app/StartUp.h"

#include "app/LedgerStartUp.h"
#include "app/PaperSelection.h"
#include "app/PostcodeHandlers.h"
#include "app/Settings.h"
#include "base/Dialogs.h"
#include "base/Guarded.h"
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

// The window itself, when it is made, has its caption, its status bar of one text and its timer
// stopped; the set-up goes on from there.
bool RunStartUp(Session& session) {
    // The paper list, with the first paper selected.
    if (!LoadPaperList(session)) {
        ShowPlainMessage(session.dialogs, QStringLiteral("アプリケーションを終了します"));
        return false;
    }
    // That paper's layout and scan. A broken file is reported once, here; the steps that do not
    // need it still run, so that the window is whole and the paper can be selected again once
    // the file is mended.
    const int firstPaper = session.SelectedPaper();
    const bool layoutRead = Guarded(session.dialogs, [&] { LoadLayoutDefinition(session); });
    const bool scanRead = Guarded(session.dialogs, [&] { LoadPaperImage(session); });
    // The remembered papers, printer, fonts and sizes, under a guard of their own.
    RestoreSettings(session);
    // The issue ledger, before anything can be printed.
    OpenIssueLog(session);
    ListJapaneseFonts(session);
    session.controls.SetText(QStringLiteral("Edit42"), PrinterFontName(session));
    // The window's size limits; the window takes its lowest height.
    session.host.ApplySizeLimits();
    // The receipt date and slip number, and the shipping date, from today; then the size
    // spinners from the size fields.
    StartReceiptDate(session);
    StartShippingDate(session);
    StartSizeSpinners(session);
    // The printer named in the printer list becomes current.
    SelectPrinter(session);
    // The selected paper as if the user had chosen it; the paper that has just failed would
    // only fail again with the same message. It stays marked as not loaded, with the switches
    // of what its layout gave, so that the page's controls agree with each other.
    const bool loaded = layoutRead && scanRead && session.layoutNotLoaded.isEmpty();
    if (loaded || session.SelectedPaper() != firstPaper)
        Guarded(session.dialogs, [&] { SelectPaper(session); });
    else
        ApplyLayoutSwitches(session);
    LoadIssuer(session);
    LoadShipper(session);
    OpenPostcodeIndex(session);
    return true;
}
