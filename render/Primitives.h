#pragma once

#include "render/RenderContext.h"

#include <QString>

// The drawing primitives every composition chain uses. Positions and heights are millimetres
// on the paper form; `context.PrintingFlag` alone decides whether they land on the preview
// surface or on the page of the open print job (cover offsets and physical offsets applied).

// Text with the top-left corner of its cell at (x, y), cell height h, black, no background.
void DrawTextAt(RenderContext& context, const QString& text, double x, double y, double h);
// Text with the right edge of its cell at x and the bottom of its cell at y.
void DrawTextRightAt(RenderContext& context, const QString& text, double x, double y, double h);
// A black line; `pen` is a width in device dots, `style` a pen style number (0 solid,
// 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 invisible, anything else solid). A styled
// line is one dot wide.
void DrawLine(RenderContext& context, double pen, double style, double x1, double y1, double x2, double y2);
// Centres one character on (x, y): the width is measured on the preview surface at a font
// Trunc(h) dots high and taken as millimetres, and the cell's top lies Trunc(h)/2 above y. Stored
// layouts are placed by this rule, on the printer as on the preview.
void DrawCharCentredAt(RenderContext& context, QChar character, double x, double y, double h);
// Text with its cell's left edge at x and its top Trunc(h)/2 above y (the same vertical rule).
void DrawTextLeftMiddleAt(RenderContext& context, const QString& text, double x, double y, double h);
// Width in preview dots of text in the preview surface's face at a cell `cellDots` high,
// whatever the target; the font height stays set on the preview surface.
int PreviewTextWidth(RenderContext& context, const QString& text, int cellDots);
// Where, in whole millimetres, the right edge of text drawn from x at height h falls; measured
// on the preview surface whatever the target, so preview and print agree. Draws nothing.
int TextRightEdgeMm(RenderContext& context, const QString& text, double x, double h);

// The developer's test mark: a red rounded frame and "見本" at fixed preview dots.
void DrawTestMark(RenderContext& context);
