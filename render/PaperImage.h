#pragma once

#include <QString>

struct Session;

// The preview's paper image and what follows from its size.

// Makes the preview surface a fresh copy of the selected paper's scan, sets pictWidth and
// pictHeight and the font face from the font list, and lets the window size itself. An image
// that cannot be read throws AppError; the previous preview and sizes stay.
void LoadPaperImage(Session& session);

// Height of a copy `width` wide in the paper image's proportions (truncated, not rounded).
int ReducedHeight(int pictWidth, int pictHeight, int width);

// "yymmdd_hhnn 領収書_「addressee」_amount円" or "yymmdd_hhnn 配送伝票_「name」", as a file name:
// characters no file name may hold are replaced.
QString ProposedImageName(const Session& session);

// Saves the preview surface as a JPEG (quality 60) in the folder "SavePict" after asking where.
void SaveImage(Session& session);
