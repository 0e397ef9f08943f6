#include "ui/ControlBinding.h"

#include "base/Guarded.h"
#include "ui/ImageView.h"
#include "ui/UpDownWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

QStringList TabTitles(const QTabWidget* tabs) {
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    return titles;
}

QStringList ListItems(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

QStringList ComboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Restores a flag on every way out, also when a widget call throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

}  // namespace

ControlBinding::ControlBinding(QWidget* window, Controls& controls, Dialogs& dialogs)
    : QObject(window), controls_(controls), dialogs_(dialogs) {
    for (QObject* child : window->findChildren<QObject*>())
        if (IsControlName(child->objectName())) Bind(child);
    controls_.SetObserver([this](const QString& name, Controls::Property property) { Mirror(name, property); });
}

ControlBinding::~ControlBinding() { controls_.SetObserver({}); }

bool ControlBinding::IsControlName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral(
        "^((Edit|Button|CheckBox|UpDown|ComboBox|Label|Panel|Image|ListBox)[0-9]+|PageControl1|StatusBar1|act[A-Z]\\w*|"
        "[A-Z]\\w*Note)$"));
    return pattern.match(name).hasMatch();
}

template <typename Fn>
void ControlBinding::Forward(Fn&& action) {
    Guarded(dialogs_, std::forward<Fn>(action));
}

void ControlBinding::Bind(QObject* object) {
    const QString name = object->objectName();
    if (objects_.contains(name)) return;
    objects_.insert(name, object);
    Initialise(name, object);
    Connect(name, object);
}

void ControlBinding::Initialise(const QString& name, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        controls_.SetText(name, action->text());
        controls_.SetEnabled(name, action->isEnabled());
        controls_.SetVisible(name, action->isVisible());
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) controls_.SetText(name, edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) controls_.SetText(name, label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        controls_.SetText(name, button->text());
        controls_.SetChecked(name, button->isChecked());
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        controls_.SetItems(name, ComboItems(combo));
        controls_.SetCurrentIndex(name, combo->currentIndex());
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        controls_.SetItems(name, ListItems(list));
        controls_.SetCurrentIndex(name, list->currentRow());
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        controls_.SetItems(name, TabTitles(tabs));
        controls_.SetCurrentIndex(name, tabs->currentIndex());
    }
    controls_.SetEnabled(name, widget->isEnabled());
    controls_.SetVisible(name, !widget->isHidden());
}

void ControlBinding::Connect(const QString& name, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        connect(action, &QAction::triggered, this, [this, name] { Forward([&] { controls_.Click(name); }); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            const QString outer = typing_;
            typing_ = name;
            Forward([&] { controls_.Edit(name, text); });
            typing_ = outer;
        });
    } else if (auto* box = qobject_cast<QCheckBox*>(object)) {
        connect(box, &QCheckBox::clicked, this,
                [this, name](bool checked) { Forward([&] { controls_.SetChecked(name, checked); }); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        connect(button, &QAbstractButton::clicked, this, [this, name] { Forward([&] { controls_.Click(name); }); });
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
        connect(combo, &QComboBox::activated, this,
                [this, name](int index) { Forward([&] { controls_.Activate(name, index); }); });
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, name](int row) {
            if (!mirroring_) Forward([&] { controls_.Activate(name, row); });
        });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
        // Any switch that the program did not make is the user's: a tab click or the keyboard.
        connect(tabs, &QTabWidget::currentChanged, this, [this, name](int index) {
            if (!mirroring_) Forward([&] { controls_.Activate(name, index); });
        });
    } else if (auto* upDown = qobject_cast<UpDownWidget*>(object)) {
        connect(upDown, &UpDownWidget::arrowClicked, this, [this, name](Controls::Direction direction) {
            Forward([&] { controls_.ClickUpDown(name, direction); });
        });
        connect(upDown, &UpDownWidget::released, this, [this, name] { Forward([&] { controls_.Click(name); }); });
    } else if (auto* image = qobject_cast<ImageView*>(object)) {
        connect(image, &ImageView::doubleClicked, this, [this, name] { Forward([&] { controls_.Click(name); }); });
    } else if (qobject_cast<QLabel*>(object)) {
        object->installEventFilter(this);
    }
}

bool ControlBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            const QString name = label->objectName();
            Forward([&] { controls_.Click(name); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ControlBinding::Mirror(const QString& name, Controls::Property property) {
    QObject* object = objects_.value(name);
    if (!object) return;
    FlagScope scope(mirroring_);
    auto* widget = qobject_cast<QWidget*>(object);
    auto* action = qobject_cast<QAction*>(object);
    switch (property) {
    case Controls::Property::Text:
        MirrorText(name, object);
        break;
    case Controls::Property::Enabled:
        if (widget) widget->setEnabled(controls_.Enabled(name));
        if (action) action->setEnabled(controls_.Enabled(name));
        break;
    case Controls::Property::Visible:
        if (widget) widget->setVisible(controls_.Visible(name));
        if (action) action->setVisible(controls_.Visible(name));
        break;
    case Controls::Property::Checked:
        if (auto* button = qobject_cast<QAbstractButton*>(object)) button->setChecked(controls_.Checked(name));
        break;
    case Controls::Property::Items:
        MirrorItems(name, object);
        break;
    case Controls::Property::CurrentIndex:
        MirrorIndex(name, object);
        break;
    case Controls::Property::Focus:
        if (widget) widget->setFocus(Qt::OtherFocusReason);
        // The program hands a field over for typing on: after what it holds.
        if (auto* edit = qobject_cast<QLineEdit*>(object)) edit->end(false);
        break;
    case Controls::Property::UpDown:
        break;  // the arrows show no position
    }
}

void ControlBinding::MirrorText(const QString& name, QObject* object) {
    const QString text = controls_.Text(name);
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // Setting the same text again would move the cursor while the user types; a text the
        // program puts into a field the user is not typing in is shown from its start.
        if (edit->text() != text) {
            edit->setText(text);
            if (name != typing_) edit->setCursorPosition(0);
        }
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(text);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
        // A list shows a text of its own only while no entry is selected.
        combo->setPlaceholderText(combo->currentIndex() < 0 ? text : QString());
    }
}

void ControlBinding::MirrorItems(const QString& name, QObject* object) {
    const QStringList items = controls_.Items(name);
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(controls_.CurrentIndex(name));
        MirrorText(name, object);
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        list->clear();
        list->addItems(items);
        list->setCurrentRow(controls_.CurrentIndex(name));
    }
}

void ControlBinding::MirrorIndex(const QString& name, QObject* object) {
    const int index = controls_.CurrentIndex(name);
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        combo->setCurrentIndex(index);
        MirrorText(name, object);
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        list->setCurrentRow(index);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
        if (index >= 0) tabs->setCurrentIndex(index);
    }
}
