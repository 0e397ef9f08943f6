#include "ui/TForm1.h"

#include "app/DeveloperMode.h"
#include "app/Handlers.h"
#include "app/LedgerCheck.h"
#include "app/Settings.h"
#include "app/StartUp.h"
#include "app/WindowGeometry.h"
#include "base/Guarded.h"
#include "editor/LayoutEditor.h"
#include "session/DataFolder.h"
#include "ui/ControlBinding.h"
#include "ui/CupsJobs.h"
#include "ui/FontItemDelegate.h"
#include "ui/ImportWindow.h"
#include "ui/LedgerWindow.h"
#include "ui/PaperEditor.h"
#include "ui/PrintCorrectionDialog.h"
#include "ui/ScrollingColumn.h"
#include "ui_TForm1.h"

#include <QClipboard>
#include <QStandardPaths>
#include <utility>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

namespace {

// How long after its show a window that has not been drawn waits for its ledger check.
constexpr int kLedgerCheckLatestMs = 1000;

}  // namespace

TForm1::TForm1(Dialogs& dialogs, const QString& appFolder, std::optional<ScreenRects> screen, bool installed,
               QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      printers_(printerPort_, [this] { return session_.settingsPath; }, CupsSubmitRaw),
      session_(controls_, dialogs, *this, appFolder),
      givenScreen_(screen) {
    ui_->setupUi(this);
    LetColumnScroll(ui_->Panel7, ui_->Panel2, ui_->PageControl1);
    WatchReducedPreview();
    // The status bar shows one text across its whole width.
    statusText_ = new QLabel(this);
    statusText_->setObjectName(QStringLiteral("StatusBar1"));
    ui_->statusbar->addPermanentWidget(statusText_, 1);
    ui_->statusbar->setSizeGripEnabled(false);
    ui_->statusbar->setFixedHeight(24);
    // Dragging the border sizes the window in steps.
    setSizeIncrement(kWindowSizeStep, kWindowSizeStep);

    MakeFontList(ui_->ComboBox2);
    binding_ = new ControlBinding(this, controls_, dialogs);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this,
            [this] { Guarded(session_.dialogs, [this] { controls_.Click(QStringLiteral("Timer1")); }); });

    session_.printer = &printers_;
    session_.installed = installed;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
    session_.dataFolder = WritableDataFolder(appFolder, userFolder);
    session_.ledgerFile = LedgerDataFolder(appFolder, userFolder) + kLedgerFileInDataFolder;
    session_.configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/');
    session_.settingsPath = SettingsFileInUse(session_);
    RegisterHandlers(session_);
    RegisterItemsBeyond(session_);
    controls_.OnClicked(QStringLiteral("actPrintCorrection"), [this] { OpenPrintCorrectionDialog(session_, this); });
    controls_.OnClicked(QStringLiteral("actLedger"), [this] { ShowLedgerWindow(); });
    controls_.OnClicked(QStringLiteral("actImportCsv"), [this] { ShowImportWindow(); });
    controls_.OnClicked(QStringLiteral("actPaperEditor"), [this] { OpenPaperEditor(session_, this); });
    // The first paper selection already shows or hides the developer's controls.
    session_.DeveloperMode = RunningUnderDebugger();
    // A failure during the set-up is shown; the window opens with the steps done so far.
    bool goOn = true;
    Guarded(dialogs, [&] { goOn = RunStartUp(session_); });
    startedUp_ = goOn;
    LockWindowSize(controls_.Checked(QStringLiteral("CheckBox6")));
}

void TForm1::ShowLedgerWindow() {
    if (!ledgerWindow_) ledgerWindow_ = new LedgerWindow(session_, this);
    ledgerWindow_->Search();
    ledgerWindow_->show();
    ledgerWindow_->raise();
    ledgerWindow_->activateWindow();
}

void TForm1::ShowImportWindow() {
    if (!importWindow_) importWindow_ = new ImportWindow(session_, this);
    importWindow_->show();
    importWindow_->raise();
    importWindow_->activateWindow();
}

// The binding watches controls_, which goes before the window's children do.
TForm1::~TForm1() { delete binding_; }

QString TForm1::ClipboardText() { return QGuiApplication::clipboard()->text(); }

void TForm1::StartOneShotTimer(int milliseconds) { timer_.start(milliseconds); }

void TForm1::ApplySizeLimits() {
    // The menu bar and the status bar are part of this window, not of its frame. The top band and
    // the page area count at their designed heights, which they keep where the screen has room.
    const int height = menuBar()->sizeHint().height() + ui_->Panel1->maximumHeight() + ui_->Panel2->maximumHeight() +
                       ui_->statusbar->height() + kWindowHeightMargin;
    minimumSize_ = QSize(kMinimumWindowWidth, height);
    resize(width(), 0);
}

void TForm1::LockWindowSize(bool locked) {
    sizeLocked_ = locked;
    ApplySizeConstraints();
}

void TForm1::ApplySizeConstraints() {
    if (sizeLocked_) {
        setFixedSize(size());
        return;
    }
    // Where the steps overshoot the room on the screen, the room wins over the steps.
    const QSize lowest = LowestSize();
    setMinimumSize(LowestSizeOnSteps(lowest, baseSize()).boundedTo(Room()).expandedTo(lowest));
    // Maximised, the window stays maximised (the platform's width) and takes the height at which
    // the reduced preview fills the right column, where the window manager honours a height limit.
    const int outerExtra = frameGeometry().height() - height();
    const bool limitHeight = isMaximized() && session_.MaximizedHeight - outerExtra >= minimumHeight();
    setMaximumSize(QWIDGETSIZE_MAX, limitHeight ? session_.MaximizedHeight - outerExtra : QWIDGETSIZE_MAX);
}

ScreenRects TForm1::Screen() const {
    if (givenScreen_) return *givenScreen_;
    const QScreen* shown = screen();
    return shown ? ScreenRects{shown->geometry(), shown->availableGeometry()} : ScreenRects{};
}

QSize TForm1::Room() const { return Screen().available.size() - (frameGeometry().size() - QMainWindow::size()); }

QSize TForm1::LowestSize() const { return minimumSize_.boundedTo(Room()).expandedTo(minimumSizeHint()); }

void TForm1::resize(const QSize& size) {
    const QSize lowest = LowestSize();
    setMinimumSize(lowest);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The whole window stays within the screen's available area, the fit buttons' widths included.
    const QSize decoration = frameGeometry().size() - QMainWindow::size();
    const QRect fitted = FittedToArea(QRect(frameGeometry().topLeft(), size.expandedTo(lowest) + decoration), Screen().available);
    const QSize wanted = (fitted.size() - decoration).expandedTo(lowest);
    if (fitted.topLeft() != frameGeometry().topLeft()) move(fitted.topLeft());
    // The user's drags go in steps; the steps start from a base that keeps this size exact.
    setBaseSize(StepBase(wanted));
    QMainWindow::resize(wanted);
    ApplySizeConstraints();
}

void TForm1::CentreWindow() { move(CentredWithinArea(Screen(), frameGeometry().size())); }

void TForm1::CloseMainWindow() { close(); }

// Every way of closing the window comes here; the program ends even when nothing could be saved.
void TForm1::closeEvent(QCloseEvent* event) {
    Guarded(session_.dialogs, [this] { SaveSettings(session_); });
    QMainWindow::closeEvent(event);
}

QSize TForm1::ControlSize(const QString& name) {
    const QWidget* widget = findChild<QWidget*>(name);
    return widget ? widget->size() : QSize();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) ApplySizeConstraints();
}

// The title bar's height is known only once the window manager has framed the window, after the
// window was sized to the screen; a window that turns out too large for the screen is fitted again.
void TForm1::FitWhenTooLarge() {
    if (!isVisible() || isMaximized() || isFullScreen()) return;
    const QSize room = Room();
    if (width() > room.width() || height() > room.height()) resize(size());
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    QTimer::singleShot(0, this, [this] { FitWhenTooLarge(); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { FitWhenTooLarge(); });
    Guarded(session_.dialogs, [this] { RefreshReducedPreview(); });
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;  // a window restored by the system is not shown anew
    Guarded(session_.dialogs, [this] {
        FillInformationPanel(session_);
        ApplyDeveloperMode(session_);
    });
    QTimer::singleShot(0, this, [this] { FitWhenTooLarge(); });
    // A window that is not drawn soon (a start minimised) has its ledger checked all the same.
    QTimer::singleShot(kLedgerCheckLatestMs, this, [this] { StartLedgerCheck(); });
}

// The ledger's check reads the whole file on other threads: it starts once the window has been
// drawn, so that the first paint does not share the processor with it.
void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!ledgerChecked_) QTimer::singleShot(0, this, [this] { StartLedgerCheck(); });
}

void TForm1::StartLedgerCheck() {
    if (std::exchange(ledgerChecked_, true)) return;
    Guarded(session_.dialogs, [this] { CheckLedgerInBackground(session_, this); });
}
