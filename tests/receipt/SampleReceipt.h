#pragma once

#include "app/Handlers.h"
#include "receipt/ReceiptDate.h"
#include "session/LoadLayout.h"
#include "session/PaperListLoad.h"
#include "ShellFolders.h"
#include "TestSupport.h"

// A whole session over a copy of the sample forms with the receipt 146 x 103 loaded on
// 2024-05-17, in the standard-only tax state at 10 %; false when the paper list did not load.
inline bool StartSampleReceipt(TestSession& t) {
    Session& s = t.session;
    Controls& c = t.controls;
    PutSampleForms(t.dir.path());
    {
        const WorkingDirectory listFolder(t.dir.path());
        if (!LoadPaperList(s)) return false;
    }
    RegisterHandlers(s);
    s.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); };
    StartReceiptDate(s);
    LoadLayoutDefinition(s);
    c.SetChecked(QStringLiteral("CheckBox11"), true);  // the standard-only state, as a paper selection leaves it
    c.SetChecked(QStringLiteral("CheckBox11"), false);
    c.SetText(QStringLiteral("Edit17"), QStringLiteral("10"));
    return true;
}
