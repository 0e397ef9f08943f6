#include "ui/TForm1.h"

#include "app/DeveloperMode.h"
#include "app/Handlers.h"
#include "app/StartUp.h"
#include "app/WindowGeometry.h"
#include "base/Guarded.h"
#include "session/DataFolder.h"
#include "ui/ControlBinding.h"
#include "ui/FontItemDelegate.h"
#include "ui/PrintCorrectionDialog.h"
#include "ui_TForm1.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

TForm1::TForm1(Dialogs& dialogs, const QString& appFolder, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()), session_(controls_, dialogs, *this, appFolder) {
    ui_->setupUi(this);
    WatchReducedPreview();
    // The status bar shows one text across its whole width.
    statusText_ = new QLabel(this);
    statusText_->setObjectName(QStringLiteral("StatusBar1"));
    ui_->statusbar->addPermanentWidget(statusText_, 1);
    ui_->statusbar->setSizeGripEnabled(false);
    ui_->statusbar->setFixedHeight(24);
    // Dragging the border sizes the window in steps.
    setSizeIncrement(kWindowSizeStep, kWindowSizeStep);
    setBaseSize(0, 0);

    MakeFontList(ui_->ComboBox2);
    binding_ = new ControlBinding(this, controls_, dialogs);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this,
            [this] { Guarded(session_.dialogs, [this] { controls_.Click(QStringLiteral("Timer1")); }); });

    session_.printer = &printerPort_;
    session_.dataFolder = WritableDataFolder(
        appFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/'));
    session_.settingsPath = appFolder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                            QStringLiteral(".ini");
    RegisterHandlers(session_);
    controls_.OnClicked(QStringLiteral("actPrintCorrection"), [this] { OpenPrintCorrectionDialog(session_, this); });
    // The first paper selection already shows or hides the developer's controls.
    session_.DeveloperMode = RunningUnderDebugger();
    // A failure during the set-up is shown; the window opens with the steps done so far.
    bool goOn = true;
    Guarded(dialogs, [&] { goOn = RunStartUp(session_); });
    startedUp_ = goOn;
    LockWindowSize(controls_.Checked(QStringLiteral("CheckBox6")));
}

// The binding watches controls_, which goes before the window's children do.
TForm1::~TForm1() { delete binding_; }

QString TForm1::ClipboardText() { return QGuiApplication::clipboard()->text(); }

void TForm1::StartOneShotTimer(int milliseconds) { timer_.start(milliseconds); }

void TForm1::ApplySizeLimits() {
    // The menu bar and the status bar are part of this window, not of its frame.
    const int height = menuBar()->sizeHint().height() + ui_->Panel1->height() + ui_->Panel2->height() +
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
    setMinimumSize(minimumSize_);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TForm1::resize(const QSize& size) {
    setMinimumSize(minimumSize_);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QMainWindow::resize(size.expandedTo(minimumSize_));
    ApplySizeConstraints();
}

void TForm1::CentreWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) move(CentredPosition(screen->geometry().size(), frameGeometry().size()));
}

void TForm1::CloseMainWindow() { close(); }

QSize TForm1::ControlSize(const QString& name) {
    const QWidget* widget = findChild<QWidget*>(name);
    return widget ? widget->size() : QSize();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized() && session_.MaximizedHeight > 0)
        QTimer::singleShot(0, this, [this] { FitMaximizedHeight(); });
}

// Maximised, the window spans the screen's width from its left edge but keeps its top and takes
// the height at which the reduced preview fills the right column.
void TForm1::FitMaximizedHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!isMaximized() || !screen) return;
    // normalGeometry() is the client area's; move() places the frame.
    const int top = normalGeometry().top() - (geometry().top() - frameGeometry().top());
    const QSize frame = frameGeometry().size() - size();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    move(screen->availableGeometry().left(), top);
    resize(screen->availableGeometry().width() - frame.width(), session_.MaximizedHeight - frame.height());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Guarded(session_.dialogs, [this] { RefreshReducedPreview(); });
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;  // a window restored by the system is not shown anew
    Guarded(session_.dialogs, [this] {
        FillInformationPanel(session_);
        ApplyDeveloperMode(session_);
    });
}
