#pragma once

#include "editor/LayoutEditor.h"
#include "render/LineFinder.h"

#include <QDialog>
#include <QUndoStack>

#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
struct Session;

class PaperEditorCanvas;

// "用紙の設定…": the selected paper's scan with every item drawn by the page's own composition
// chain, to be moved with the mouse (snapping to the lines of the scan, Alt or Ctrl to go free) or the
// arrow keys (0.1 mm, Shift 1 mm), its keys edited in the side panel, rows of boxes fitted by
// two clicks, every change undoable. "保存" writes the layout file with only the changed values;
// the main window's page reloads the paper then, and when the window closes.
class PaperEditor : public QDialog {
    Q_OBJECT
public:
    PaperEditor(Session& session, QWidget* parent = nullptr);
    ~PaperEditor() override;

    LayoutEditor& editor() { return editor_; }
    // Applies `after` (undoably, as one step) and draws again.
    void Change(const QString& text, const LayoutValues& before, const LayoutValues& after);
    // Sets a free text's words (undoably); the message for the user, and no change, for words the
    // layout file cannot hold.
    QString ChangeWords(const QString& key, const QString& words);
    // Draws the page again with the values in force and refreshes the view and the side panel.
    void Redraw();
    int Selected() const { return selected_; }
    void Select(int item);
    const FoundLines& Lines() const { return lines_; }
    bool BoxFitting() const { return fitClicks_.has_value(); }
    // One of the two clicks of the box fitting, in millimetres.
    void BoxClick(QPointF mm);
    // The arrow keys move the selected item by 0.1 mm, with Shift by 1 mm; Esc ends the box
    // fitting. False for any other key.
    bool MoveByKey(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // Opens the selected paper: layout, sample texts, lines of the scan, a fresh undo history.
    bool OpenPaper();
    void ReloadPage();
    void FillSidePanel();
    void Save();
    void AddPaper();
    void TestPrint();
    void StartBoxFitting();
    void ShowHint(const QString& text);

    Session& session_;
    LayoutEditor editor_;
    QUndoStack undo_;
    FoundLines lines_;
    int selected_ = -1;
    std::optional<std::vector<QPointF>> fitClicks_;
    PaperEditorCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QComboBox* printers_ = nullptr;
    QListWidget* items_ = nullptr;
    QWidget* keyPanel_ = nullptr;
    QFormLayout* keyForm_ = nullptr;
    QPushButton* fitButton_ = nullptr;
    QLabel* hint_ = nullptr;
    bool filling_ = false;
};

// The menu entry: the editor of the selected paper, modal.
void OpenPaperEditor(Session& session, QWidget* parent);
