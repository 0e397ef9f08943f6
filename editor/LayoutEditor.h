#pragma once

#include "base/TextDocument.h"
#include "editor/LayoutItems.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

struct Session;

// Sets Session::itemsBeyond, so that a print that loses part of the paper names the items lost.
void RegisterItemsBeyond(Session& session);

// Key -> value in millimetres (or a switch's number).
using LayoutValues = QMap<QString, double>;

// Edits the layout of the paper selected in the session: values go into the session's layout
// record, so the page's own composition chain draws them on the preview as it prints them, and
// into the layout file's text, which is written back with only those values changed.
class LayoutEditor {
public:
    explicit LayoutEditor(Session& session);

    // Reads the selected paper's layout file; the message for the user when it cannot be read.
    QString Open();
    const QString& Kind() const { return kind_; }
    const QString& Path() const { return path_; }
    const std::vector<LayoutItem>& Items() const { return items_; }

    double Value(const QString& key) const;
    void SetValues(const LayoutValues& values);
    // The words of a free text ("[TEXT_1-STR]").
    QString Words(const QString& key) const;
    // What keeps the words from the layout file as the page reads them back; empty when they fit.
    QString WordsProblem(const QString& words) const;
    // Sets words that fit, blanks at their ends left off as the page reads them.
    void SetWords(const QString& key, const QString& words);
    bool Modified() const { return document_.Bytes() != saved_; }
    // Writes the layout file whole; the message for the user when it cannot be written.
    QString Save();

    // The item's position keys (X and Y) with their values; boxes a row leaves at 0 are left out,
    // so that they stay there, and so are keys the file does not give (a tax rate printed on the
    // form), unless it gives none of the item's (a layout without a print offset).
    LayoutValues Positions(int item) const;
    // Position values moved by (dx, dy) mm: X keys by dx, Y keys by dy.
    static LayoutValues Shifted(const LayoutValues& positions, double dxMm, double dyMm);
    // The values after moving the item by (dx, dy) mm.
    LayoutValues Moved(int item, double dxMm, double dyMm) const { return Shifted(Positions(item), dxMm, dyMm); }
    // The values that put the item's row of boxes from the centre `first` to the centre `last`
    // (mm), its row on their mean height; empty for an item without boxes.
    LayoutValues BoxesFitted(int item, QPointF first, QPointF last) const;

    // Fills the page's empty fields with sample texts, so that every item shows; Restore empties
    // them again.
    void FillSamples();
    void RemoveSamples();

    // "テスト印字": the page printed on the listed printer with the sample texts in place of the
    // customer's, amount and number (a slip number of zeros) and the mark "テスト印字", so that
    // the sheet cannot pass for a real one; it is no issue and the ledger keeps no row. The page's
    // fields are as before afterwards (AppError from the print goes to the caller).
    void PrintTestPage();

    // The page's composition chain on the preview, then the items measured (AppError from the
    // chain goes to the caller).
    void Redraw();
    // Each item's rectangle in preview dots as last drawn; where the chain drew nothing, the
    // rectangle its keys span.
    const std::vector<QRect>& ItemRects() const { return rects_; }
    // The smallest item under the point (preview dots); -1 for none.
    int ItemAt(QPoint dots) const;

private:
    double* Field(const QString& key) const;
    QRect RectFromKeys(const LayoutItem& item) const;
    QRect MarkRect(const LayoutItem& item) const;
    void MeasureItems();

    Session& session_;
    QString kind_;
    QString path_;
    std::vector<LayoutItem> items_;
    TextDocument document_;
    QByteArray saved_;
    std::vector<QRect> rects_;
    QStringList filledSamples_;
};
