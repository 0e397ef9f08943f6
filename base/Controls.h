#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

// The names of the main window's controls, read from its form at build time, with the few that
// the form does not hold (the status text, the one-shot timer, the preview surface).
const QSet<QString>& FormControlNames();

// The state of the main window's controls as the handlers see it, addressed by the controls'
// names ("Edit2", "CheckBox3", "UpDown1", "ComboBox3", "Button21", "Label39", "StatusBar1" ...).
// The window binds its widgets to it (both ways); tests use it on its own.
//
// Only the names it was made with exist: any other name is a slip in the program and throws
// AppError at once, instead of reading as an empty control.
//
// Handlers fire as on the window toolkit the system was made for:
// - a text handler whenever the text really changes, by the user or by the program (not when the
//   same text is set again);
// - a check handler whenever the checked state changes, by the user or by the program;
// - an up-down click handler only for a click that could move the position (see ClickUpDown).
// Selections made by the program (SetCurrentIndex) run no handler; the user's (Activate) do.
// Handlers may change controls again; a change made inside a handler runs its own handlers at
// once, nested, as the toolkit does.
class Controls {
public:
    enum class Property { Text, Enabled, Visible, Checked, UpDown, Items, CurrentIndex, Focus };

    struct UpDownRange {
        int min = 0;
        int max = 100;
        int position = 0;
        int increment = 1;
        bool wrap = false;
    };

    enum class Direction { Up, Down };

    using Handler = std::function<void()>;
    using ClickHandler = std::function<void(Direction)>;
    using Observer = std::function<void(const QString& name, Property)>;

    explicit Controls(const QSet<QString>& names = FormControlNames()) : names_(names) {}

    // Text of an input field, a label or the status bar; for a list box the selected item's text.
    QString Text(const QString& name) const;
    void SetText(const QString& name, const QString& text);
    // Text typed by the user: SetText, then the edit handlers, which the program's own changes
    // (loading a document, tidying a field) do not run.
    void Edit(const QString& name, const QString& text);

    bool Enabled(const QString& name) const;
    void SetEnabled(const QString& name, bool enabled);
    void SetEnabled(std::initializer_list<const char*> names, bool enabled);
    bool Visible(const QString& name) const;
    void SetVisible(const QString& name, bool visible);
    bool Checked(const QString& name) const;
    void SetChecked(const QString& name, bool checked);

    UpDownRange UpDown(const QString& name) const;
    void SetUpDown(const QString& name, const UpDownRange& range);
    void SetPosition(const QString& name, int position);
    // A click on an arrow: moves the position by the increment within min and max (wrapping
    // when asked) and runs the click handler; a click that cannot move the position does nothing.
    void ClickUpDown(const QString& name, Direction direction);

    // The control that has the input focus, as far as the program gave it ("" before that).
    QString Focused() const { return focused_; }
    void SetFocus(const QString& name);

    QStringList Items(const QString& name) const;
    void SetItems(const QString& name, const QStringList& items);  // selection becomes -1
    int CurrentIndex(const QString& name) const;                    // -1 when nothing is selected
    void SetCurrentIndex(const QString& name, int index);          // no handler runs

    // A click on a button, label or image, by the user (the window forwards it) or by a test.
    void Click(const QString& name);
    // A selection made by the user in a list box or by a page tab: sets the index and runs the
    // selection handlers.
    void Activate(const QString& name, int index);

    void OnClicked(const QString& name, Handler handler);
    void OnActivated(const QString& name, Handler handler);
    void OnTextChanged(const QString& name, Handler handler);
    void OnEdited(const QString& name, Handler handler);
    void OnToggled(const QString& name, Handler handler);
    void OnUpDownClick(const QString& name, ClickHandler handler);

    // The window's binding listens here to mirror program changes into its widgets.
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    bool Has(const QString& name) const { return names_.contains(name); }
    const QSet<QString>& Names() const { return names_; }

private:
    struct Entry {
        QString text;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        UpDownRange upDown;
        QStringList items;
        int currentIndex = -1;
        std::vector<Handler> textHandlers;
        std::vector<Handler> editHandlers;
        std::vector<Handler> toggleHandlers;
        std::vector<Handler> buttonHandlers;
        std::vector<Handler> activateHandlers;
        std::vector<ClickHandler> clickHandlers;
    };

    void Check(const QString& name) const;
    Entry& At(const QString& name);
    const Entry* Find(const QString& name) const;
    void Notify(const QString& name, Property property);
    void Run(const std::vector<Handler>& handlers);

    QSet<QString> names_;
    QHash<QString, Entry> entries_;
    QString focused_;
    Observer observer_;
};
