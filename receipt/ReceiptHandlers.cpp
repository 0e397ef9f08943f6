#include "receipt/ReceiptHandlers.h"

#include "receipt/ReceiptChain.h"
#include "receipt/ReceiptDate.h"
#include "receipt/ReceiptNotes.h"
#include "receipt/SimplifiedInvoice.h"
#include "receipt/SizeFields.h"
#include "receipt/TaxHandlers.h"

void RegisterReceiptHandlers(Session& session) {
    RegisterSizeFieldHandlers(session);
    RegisterTaxHandlers(session);
    RegisterReceiptDateHandlers(session);
    RegisterReceiptChainHandlers(session);
    RegisterReceiptNoteHandlers(session);
    RegisterSimplifiedInvoiceHandlers(session);
}
