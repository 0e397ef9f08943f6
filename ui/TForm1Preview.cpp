#include "ui/TForm1.h"

#include "base/Guarded.h"
#include "render/FitWindow.h"
#include "session/PaperImage.h"
#include "ui/ImageView.h"
#include "ui/TForm2.h"
#include "ui_TForm1.h"

#include <QEvent>
#include <QMenuBar>
#include <QStatusBar>

#include <functional>

// The window's side of the preview: image sizes, the reduced preview and the image window.

namespace {

// Runs an action after each size change of the watched widget, once it has its new size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* watched, std::function<void()> action) : QObject(watched), action_(std::move(action)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) action_();
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void TForm1::WatchReducedPreview() {
    // The column's layout gives Image2 its width after the window's own size change.
    new ResizeWatcher(ui_->Image2, [this] { Guarded(session_.dialogs, [this] { RefreshReducedPreview(); }); });
}

int TForm1::FrameHeight() const {
    return frameGeometry().height() - geometry().height() + menuBar()->height();
}

void TForm1::PaperImageShown() {
    const int pictWidth = session_.pictWidth, pictHeight = session_.pictHeight;
    if (pictWidth <= 0) return;
    const int statusHeight = ui_->statusbar->height();
    const int screenWidth = Screen().whole.width();
    // The height at which the reduced preview fills the right column of a screen-wide window.
    session_.MaximizedHeight =
        (screenWidth - ui_->Panel1->width() - ui_->Panel9->width()) * pictHeight / pictWidth + statusHeight + FrameHeight();
    // The client area follows the paper's proportions at the right column's width.
    const int clientHeight = ui_->Panel6->width() * pictHeight / pictWidth + statusHeight + 2;
    resize(width(), clientHeight + menuBar()->height());
}

void TForm1::RefreshReducedPreview() {
    const int w = ui_->Image2->width();
    const int h = ReducedHeight(session_.pictWidth, session_.pictHeight, w);
    if (image2Copy_.Update(session_.preview, w, h)) ui_->Image2->SetImage(image2Copy_.Image());
}

void TForm1::RefreshImageWindow() {
    // A closed image window is only hidden and keeps being brought up to date.
    if (!form2_) return;
    ImageView* view = form2_->Image();
    const int w = view->width();
    const int h = ReducedHeight(session_.pictWidth, session_.pictHeight, w);
    // A new height comes back here through the window's size change and is then right.
    if (form2_->height() != h) form2_->resize(form2_->width(), h);
    if (form2Copy_.Update(session_.preview, w, h)) view->SetImage(form2Copy_.Image());
    form2_->setWindowTitle(controls_.Text(QStringLiteral("ComboBox3")));
}

void TForm1::SetImageWindow(TForm2* form2) {
    if (form2_) form2_->OnResized(nullptr);  // the old window must not call back into this one
    form2_ = form2;
    form2Copy_ = {};  // a new window shows nothing yet
    if (form2_) form2_->OnResized([this] { Guarded(session_.dialogs, [this] { RefreshImageWindow(); }); });
}

void TForm1::ShowImageWindow() {
    if (!form2_) return;
    form2_->show();
    form2_->raise();
}

void TForm1::FitWindowToImage(FitDirection direction) {
    WindowSizes sizes;
    sizes.width = width();
    sizes.left = x();
    sizes.screenWidth = Screen().whole.width();
    sizes.panel7Width = ui_->Panel7->width();
    sizes.panel7Height = ui_->Panel7->height();
    sizes.panel11Height = ui_->Panel11->height();
    sizes.image2Height = ui_->Image2->height();
    sizes.statusBarHeight = ui_->statusbar->height();
    const WindowChange change = direction == FitDirection::Height
                                    ? FitToHeight(session_.SavedFormWidth, sizes, session_.pictWidth, session_.pictHeight)
                                    : FitToWidth(session_.SavedFormWidth, sizes);
    const int frame = frameGeometry().height() - geometry().height();
    resize(change.width, change.outerHeight ? *change.outerHeight - frame : height());
}
