#pragma once

#include "base/Controls.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

// Binds the named widgets and menu actions of a window to Controls, both ways: Controls starts
// from the widgets' state, program changes made through Controls show in the widgets without
// running anything again, and the user's actions run the handlers on Controls. Every forwarded
// user action runs guarded: an unexpected failure is shown and the program goes on.
//
// Bound are the children named like the designer names: EditN, ButtonN, CheckBoxN, UpDownN,
// ComboBoxN, LabelN, PanelN, ImageN, ListBoxN, PageControl1, StatusBar1, the actions actXxx, and
// the notes XxxNote that the program writes beside an input.
class ControlBinding : public QObject {
    Q_OBJECT
public:
    ControlBinding(QWidget* window, Controls& controls, Dialogs& dialogs);
    ~ControlBinding() override;

    static bool IsControlName(const QString& name);

    QStringList BoundNames() const { return objects_.keys(); }
    QObject* Object(const QString& name) const { return objects_.value(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Bind(QObject* object);
    void Initialise(const QString& name, QObject* object);
    void Connect(const QString& name, QObject* object);
    void Mirror(const QString& name, Controls::Property property);
    void MirrorText(const QString& name, QObject* object);
    void MirrorItems(const QString& name, QObject* object);
    void MirrorIndex(const QString& name, QObject* object);
    template <typename Fn>
    void Forward(Fn&& action);

    Controls& controls_;
    Dialogs& dialogs_;
    QHash<QString, QPointer<QObject>> objects_;
    bool mirroring_ = false;  // set while a program change is written into a widget
    QString typing_;          // the field whose typed text is being handled
};
