#pragma once

#include "app/WindowGeometry.h"
#include "base/Controls.h"
#include "base/WindowHost.h"
#include "session/PaperImage.h"
#include "session/Session.h"
#include "printing/RoutedPrinterPort.h"
#include "ui/QtPrinterPort.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class ControlBinding;
class Dialogs;
class QLabel;
class ImportWindow;
class LedgerWindow;
class TForm2;

// The main window. It owns the controls' state, the session and the binding of its widgets to
// them; all behaviour is in the handlers registered on the session. Creating it runs the
// start-up set-up.
class TForm1 : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    // appFolder: the folder of the paper forms (see FormsFolder), ending with a path separator:
    // the executable's folder, or the user's data folder of an installed program. screen: a
    // screen to keep within in place of the one the window is on (a test's screen).
    TForm1(Dialogs& dialogs, const QString& appFolder, std::optional<ScreenRects> screen = std::nullopt,
           bool installed = false, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when the start-up found that the program cannot go on.
    bool StartedUp() const { return startedUp_; }

    Ui::TForm1& ui() { return *ui_; }
    Session& session() { return session_; }
    Controls& controls() { return controls_; }
    ControlBinding& binding() { return *binding_; }

    // The image window, created after this window; null before.
    TForm2* imageWindow() const { return form2_; }
    // "発行台帳" of the view menu: the ledger window, made once, with the newest rows.
    void ShowLedgerWindow();
    LedgerWindow* ledgerWindow() const { return ledgerWindow_; }
    void ShowImportWindow();
    ImportWindow* importWindow() const { return importWindow_; }
    void SetImageWindow(TForm2* form2);

    // WindowHost
    void PaperImageShown() override;
    void RefreshReducedPreview() override;
    void RefreshImageWindow() override;
    void ShowImageWindow() override;
    void FitWindowToImage(FitDirection direction) override;
    QString ClipboardText() override;
    void StartOneShotTimer(int milliseconds) override;
    void ApplySizeLimits() override;
    void LockWindowSize(bool locked) override;
    void CentreWindow() override;
    void CloseMainWindow() override;
    QSize ControlSize(const QString& name) override;

    // Resizing from the program passes the size lock, which binds only the user. (These hide
    // QWidget::resize, which a locked window would refuse.)
    void resize(const QSize& size);
    void resize(int width, int height) { resize(QSize(width, height)); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Outer height of the window minus its client area (the area below the menu bar).
    int FrameHeight() const;
    // The screen the window keeps within.
    ScreenRects Screen() const;
    // The largest client size the screen's available area has room for.
    QSize Room() const;
    // The lowest size: the designed one as far as the screen's available area has room for it,
    // never below what the controls need.
    QSize LowestSize() const;
    void FitWhenTooLarge();
    // The ledger's whole-file check, once.
    void StartLedgerCheck();
    // Rebuilds the reduced preview whenever Image2 changes size.
    void WatchReducedPreview();

private:
    std::unique_ptr<Ui::TForm1> ui_;
    Controls controls_;
    QtPrinterPort printerPort_;
    RoutedPrinterPort printers_;  // the printer port above, or ESC/P where the settings say so
    Session session_;
    QLabel* statusText_ = nullptr;
    LedgerWindow* ledgerWindow_ = nullptr;
    ImportWindow* importWindow_ = nullptr;
    ControlBinding* binding_ = nullptr;
    QTimer timer_;
    TForm2* form2_ = nullptr;
    ReducedCopy image2Copy_;
    ReducedCopy form2Copy_;
    bool startedUp_ = false;
    bool ledgerChecked_ = false;  // the ledger's check after the first paint has started
    QSize minimumSize_{0, 0};  // none until the size limits are applied
    bool sizeLocked_ = false;
    std::optional<ScreenRects> givenScreen_;

    void ApplySizeConstraints();
};
