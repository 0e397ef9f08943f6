#pragma once

class QTabWidget;
class QWidget;

// The pages' height the window keeps at least: the tab bar and a few input lines above it.
inline constexpr int kLowestPageAreaHeight = 240;

// Lets the left column's controls scroll where the window is smaller than they are, so that the
// right column, the tab bar and the status bar stay where they are. `column` is the left column
// (of its designed, fixed width) in its row; `pageArea` holds `pages`, whose tabs stay in view
// below their scrolling pages.
void LetColumnScroll(QWidget* column, QWidget* pageArea, QTabWidget* pages);
