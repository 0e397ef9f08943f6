#include "shell/StartUp.h"

#include "shell/Dialogs.h"
#include "shell/PaperListLoad.h"
#include "shell/Session.h"

bool RunStartUp(Session& session) {
    // The paper list, with the first paper selected.
    if (!LoadPaperList(session)) {
        ShowPlainMessage(session.dialogs, QStringLiteral("アプリケーションを終了します"));
        return false;
    }
    return true;
}
