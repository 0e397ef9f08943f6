#pragma once

#include <QSize>
#include <QString>

enum class FitDirection { Height, Width };

// What the core asks of the windows. The main window implements it; tests record the calls.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // A new paper image is on the preview surface: size the image controls and the main window
    // from pictWidth x pictHeight.
    virtual void PaperImageShown() = 0;
    // Rebuild the reduced preview in the main window from the preview surface.
    virtual void RefreshReducedPreview() = 0;
    // Rebuild the image window from the preview surface; nothing before it exists.
    virtual void RefreshImageWindow() = 0;
    // Show the image window (not modal).
    virtual void ShowImageWindow() = 0;
    // Widen the main window to the paper's proportions, or put its width back.
    virtual void FitWindowToImage(FitDirection direction) = 0;
    // The clipboard's text; empty when it holds none.
    virtual QString ClipboardText() = 0;
    // Start the main window's one-shot timer (the receipt's free texts and lines).
    virtual void StartOneShotTimer(int milliseconds) = 0;
    // The window's size limits: at least 730 wide and as high as the top band, the page area and
    // the status bar need; the window takes its lowest height.
    virtual void ApplySizeLimits() = 0;
    // Locked, the user cannot change the window's size; the program still can.
    virtual void LockWindowSize(bool locked) = 0;
    // Centre the window on the primary screen.
    virtual void CentreWindow() = 0;
    // Close the main window, which ends the program.
    virtual void CloseMainWindow() = 0;
    // The size of a control of the main window; empty for a name it does not have.
    virtual QSize ControlSize(const QString& name) = 0;
};

// A window that is not there, for runs without one (the command line, the fuzz targets).
class NoWindow : public WindowHost {
public:
    void PaperImageShown() override {}
    void RefreshReducedPreview() override {}
    void RefreshImageWindow() override {}
    void ShowImageWindow() override {}
    void FitWindowToImage(FitDirection) override {}
    QString ClipboardText() override { return {}; }
    void StartOneShotTimer(int) override {}
    void ApplySizeLimits() override {}
    void LockWindowSize(bool) override {}
    void CentreWindow() override {}
    void CloseMainWindow() override {}
    QSize ControlSize(const QString&) override { return {}; }
};
