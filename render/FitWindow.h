#pragma once

#include <optional>

// The two buttons that widen the main window to the paper's proportions, and put it back.

// Sizes of the main window and its panels, in pixels.
struct WindowSizes {
    int width = 0;
    int left = 0;
    int screenWidth = 0;
    int panel7Width = 0;   // left column
    int panel7Height = 0;
    int panel11Height = 0;  // information panel under the reduced preview
    int image2Height = 0;   // reduced preview
    int statusBarHeight = 0;
};

struct WindowChange {
    int width = 0;
    std::optional<int> outerHeight;
};

// "画像を縦サイズに適合": the reduced preview as high as the left column, or back to the saved width.
WindowChange FitToHeight(int& savedFormWidth, const WindowSizes& sizes, int pictWidth, int pictHeight);
// "画像を横サイズに適合": as wide as the screen from the window's left edge, or back.
WindowChange FitToWidth(int& savedFormWidth, const WindowSizes& sizes);
