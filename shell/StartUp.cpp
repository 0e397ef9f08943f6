#include "shell/StartUp.h"

#include "receipt/ReceiptDate.h"
#include "receipt/SizeFields.h"
#include "shell/Dialogs.h"
#include "shell/PaperListLoad.h"
#include "shell/Session.h"

bool RunStartUp(Session& session) {
    // The paper list, with the first paper selected.
    if (!LoadPaperList(session)) {
        ShowPlainMessage(session.dialogs, QStringLiteral("アプリケーションを終了します"));
        return false;
    }
    // The receipt date and slip number from today, then the size spinners from the size fields.
    StartReceiptDate(session);
    StartSizeSpinners(session);
    return true;
}
