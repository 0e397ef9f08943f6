#pragma once

#include "base/Dialogs.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// Dialogs shown with Qt's message boxes and file dialogs. On a platform without a screen
// (offscreen) message boxes go to the standard error output and are answered as if closed
// (OK, Cancel or No), and file dialogs are cancelled.
class QtDialogs : public Dialogs {
public:

    // Boxes are centred on this window once it is set (none during the main window's creation).
    void SetParentWindow(QWidget* window);

    // The window a box opens over: the active one; while none is (a dialog just closed, before the
    // window manager activates the window under it), the window the user worked in last; else
    // the main window.
    QWidget* Owner() const;

    MessageAnswer Show(const MessageRequest& request) override;
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    // A pop-up menu under the anchor control; without a screen, nothing is chosen.
    std::optional<int> Choose(const ChoiceRequest& request) override;

private:
    std::optional<QString> RunFileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> parent_;
    QList<QPointer<QWidget>> used_;  // windows the user worked in, the latest last
};

// Qt name filters from the "description|pattern|description|pattern" form: "テキスト (*.txt)|*.txt"
// gives "テキスト (*.txt)"; patterns separated by ";" are accepted; "*.*" matches every file.
QStringList QtNameFilters(const QString& filter);
