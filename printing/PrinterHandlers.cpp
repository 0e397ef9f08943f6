#include "printing/PrinterHandlers.h"

#include "delivery/DeliveryPostcodes.h"
#include "printing/PrinterInfo.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSelection.h"
#include "session/Session.h"

void RegisterPrintingHandlers(Session& session) {
    Controls& c = session.controls;
    Session* s = &session;
    c.OnActivated(QStringLiteral("ComboBox1"), [s] { SelectPrinter(*s); });
    c.OnClicked(QStringLiteral("Button1"), [s] { ListPrinters(*s); });
    c.OnClicked(QStringLiteral("Button2"), [s] { ShowPrinterInfo(*s); });
    c.OnClicked(QStringLiteral("Button9"), [s] { PrintFrame(*s); });
    c.OnClicked(QStringLiteral("Button11"), [s] { PrintReceipt(*s); });
    c.OnClicked(QStringLiteral("Button12"), [s] { PrintPreviewImage(*s); });
    // A postcode that disagrees with its address is pointed out before the slip goes out.
    const auto printDelivery = [s] {
        WarnDeliveryPostcodeMismatches(*s);
        PrintDeliverySlip(*s);
    };
    c.OnClicked(QStringLiteral("Button30"), printDelivery);
    // The menu entry prints the page that is shown.
    c.OnClicked(QStringLiteral("actPrint"), [s, printDelivery] {
        const int page = s->controls.CurrentIndex(QStringLiteral("PageControl1"));
        if (page == 0) PrintReceipt(*s);
        if (page == 1) printDelivery();
    });
}
