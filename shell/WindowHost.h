#pragma once

#include <QString>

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
    // The clipboard's text; empty when it holds none.
    virtual QString ClipboardText() = 0;
    // Start the main window's one-shot timer (the receipt's free texts and lines).
    virtual void StartOneShotTimer(int milliseconds) = 0;
};
