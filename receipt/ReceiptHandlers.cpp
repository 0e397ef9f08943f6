#include "receipt/ReceiptHandlers.h"

#include "receipt/ReceiptDate.h"
#include "receipt/SizeFields.h"

void RegisterReceiptHandlers(Session& session) {
    RegisterSizeFieldHandlers(session);
    RegisterReceiptDateHandlers(session);
}
