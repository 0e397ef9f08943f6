#include "app/Handlers.h"

#include "app/DocumentMenu.h"
#include "app/PaperSelection.h"
#include "app/PdfExport.h"
#include "app/PostcodeHandlers.h"
#include "app/PreviewHandlers.h"
#include "app/ShellHandlers.h"
#include "delivery/DeliveryHandlers.h"
#include "documents/CompanyRecords.h"
#include "documents/FontList.h"
#include "documents/TextHelperHandlers.h"
#include "printing/PrinterHandlers.h"
#include "receipt/ReceiptHandlers.h"
#include "session/LoadLayout.h"
#include "session/Session.h"

// Each subsystem registers its own handlers; keep the calls in subsystem order.
void RegisterHandlers(Session& session) {
    RegisterShellHandlers(session);
    RegisterLayoutHandlers(session);
    RegisterPrintingHandlers(session);
    RegisterPreviewHandlers(session);
    RegisterReceiptHandlers(session);
    RegisterDeliveryHandlers(session);
    RegisterTextHelperHandlers(session);
    RegisterCompanyRecordHandlers(session);
    RegisterFontHandlers(session);
    RegisterPaperSelectionHandlers(session);
    RegisterDocumentHandlers(session);
    RegisterPdfExportHandlers(session);
    RegisterPostcodeHandlers(session);
}
