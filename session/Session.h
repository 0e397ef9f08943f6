#pragma once

#include "base/Controls.h"
#include "base/Dialogs.h"
#include "base/WindowHost.h"
#include "layout/DeliveryElement.h"
#include "layout/LayoutState.h"
#include "layout/PaperList.h"
#include "layout/ReceiptElement.h"
#include "postcode/PostcodeIndex.h"
#include "render/PreviewSurface.h"
#include "render/RenderContext.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IssueLog;
class PrinterPort;

// Everything the main window owns, apart from its widgets: the handlers of every subsystem work
// on it, in the window and in tests alike.
struct Session {
    Session(Controls& c, Dialogs& d, WindowHost& h, QString folder)
        : controls(c), dialogs(d), host(h), appFolder(std::move(folder)), dataFolder(appFolder) {
        render.preview = &preview.Surface();
    }

    Controls& controls;
    Dialogs& dialogs;
    WindowHost& host;
    QString appFolder;   // the executable's folder, ending with a path separator
    QString dataFolder;  // where SaveText and SavePict live (see WritableDataFolder)
    QString configFolder;  // the user's folder for the settings file; empty: beside the executable only
    // The program runs installed and appFolder is the user's data folder (see FormsFolder): the
    // settings file is then the user's alone, never one beside the forms.
    bool installed = false;
    QString settingsPath;  // the settings file; the print runs read their printer's correction from it
    // The settings file a run without the window starts from, in place of the search beside the
    // executable and in the user's folder; empty in the window.
    QString startUpSettings;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    bool DeveloperMode = false;

    void SetStatus(const QString& text) { controls.SetText(QStringLiteral("StatusBar1"), text); }

    // --- paper list and selection
    PaperList papers;  // parallel to the items of the paper selector ComboBox3
    QString CurrentPaperKind;
    int LastReceiptPaper = 0;
    int LastDeliveryPaper = 0;
    int SelectedPaper() const { return controls.CurrentIndex(QStringLiteral("ComboBox3")); }

    // --- layouts
    ReceiptElement receipt;
    DeliveryElement delivery;
    LayoutCounters counters;
    QString unreadableLayoutReported;  // the layout file whose unreadable bytes were shown last
    // Why the selected paper's layout or scan did not load, as the load said it; empty once it
    // has (see session/PaperNotLoaded.h).
    QString layoutNotLoaded;
    QString scanNotLoaded;

    // --- rendering
    RenderContext render;
    PrinterPort* printer = nullptr;  // the system's printers; none in tests that print nothing
    PreviewSurface preview;  // the full-size preview (Image1); render.preview draws on it
    int pictWidth = 0;        // size of the paper image last loaded
    int pictHeight = 0;
    int MaximizedHeight = 0;  // the main window's height when maximised
    int SavedFormWidth = 0;   // width to go back to after a fit button; 0 when none

    // --- receipt
    QDateTime ReceiptDate;

    // --- delivery slip
    QDateTime ShippingDate;

    // --- documents and fonts
    QString ReceiptFontName;
    QString DeliveryFontName;
    QString ReceiptDocumentPath;
    QString DeliveryDocumentPath;

    // --- issue ledger
    std::shared_ptr<IssueLog> issueLog;  // none while the ledger is off
    QString ledgerFile;  // the ledger's file (see LedgerDataFolder); empty: the data folder's
    bool reissueMark = false;  // the next print carries the "再発行" mark
    bool testPrintMark = false;  // the page is a test print and carries the "テスト印字" mark
    // The captions of the page's items, as it draws them now, that reach right of or below the
    // edges (millimetres from the paper's corner); none where no front end has set it.
    std::function<QStringList(const QSizeF& edgesMm)> itemsBeyond;

    // --- postcodes: the index in use (see OpenPostcodeIndex); none when none was found
    std::shared_ptr<const PostcodeIndex> postcodes;
};
