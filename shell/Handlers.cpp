#include "shell/Handlers.h"

#include "documents/TextHelperHandlers.h"
#include "layout/LoadLayout.h"
#include "receipt/ReceiptHandlers.h"
#include "render/PrinterHandlers.h"
#include "render/RenderHandlers.h"
#include "shell/Session.h"
#include "shell/ShellHandlers.h"

// Each subsystem registers its own handlers; keep the calls in subsystem order.
void RegisterHandlers(Session& session) {
    RegisterShellHandlers(session);
    RegisterLayoutHandlers(session);
    RegisterPrintingHandlers(session);
    RegisterRenderHandlers(session);
    RegisterReceiptHandlers(session);
    RegisterTextHelperHandlers(session);
}
