#include "ui/QtDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    MessageAnswer answer;
    const char16_t* caption;
};

QList<ButtonChoice> ChoicesFor(MessageButtons buttons) {
    const ButtonChoice ok{QMessageBox::Ok, MessageAnswer::Ok, u"OK"};
    const ButtonChoice cancel{QMessageBox::Cancel, MessageAnswer::Cancel, u"キャンセル"};
    const ButtonChoice yes{QMessageBox::Yes, MessageAnswer::Yes, u"はい(&Y)"};
    const ButtonChoice no{QMessageBox::No, MessageAnswer::No, u"いいえ(&N)"};
    switch (buttons) {
    case MessageButtons::Ok: return {ok};
    case MessageButtons::OkCancel: return {ok, cancel};
    case MessageButtons::YesCancel: return {yes, cancel};
    case MessageButtons::YesNo: return {yes, no};
    }
    return {ok};
}

// Closing a box by its close box or Escape answers with the box's "no" choice.
MessageAnswer EscapeAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

// Without a screen nobody can answer a box: it is written to the standard error output and
// answered as if closed, so nothing is confirmed that no one has seen.
bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

}  // namespace

MessageAnswer QtDialogs::Show(const MessageRequest& request) {
    if (Headless()) {
        std::fprintf(stderr, "[%s] %s\n", request.caption.toUtf8().constData(), request.text.toUtf8().constData());
        return EscapeAnswer(request.buttons);
    }
    QMessageBox box(Owner());
    box.setWindowTitle(request.caption);
    box.setTextFormat(Qt::PlainText);
    QString text = request.text;
    box.setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setIcon(ToQtIcon(request.icon));
    const QList<ButtonChoice> choices = ChoicesFor(request.buttons);
    for (const ButtonChoice& choice : choices)
        box.addButton(choice.button)->setText(QString::fromUtf16(choice.caption));
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(choices.back().button);
    const int result = box.exec();
    for (const ButtonChoice& choice : choices)
        if (result == choice.button) return choice.answer;
    return EscapeAnswer(request.buttons);
}

std::optional<int> QtDialogs::Choose(const ChoiceRequest& request) {
    if (Headless() || request.items.isEmpty()) return std::nullopt;
    QWidget* anchor = parent_ ? parent_->findChild<QWidget*>(request.anchor) : nullptr;
    QMenu menu(anchor ? anchor : parent_.data());
    for (int i = 0; i < request.items.size(); ++i) menu.addAction(request.items[i])->setData(i);
    menu.setActiveAction(menu.actions().constFirst());
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    const QAction* chosen = menu.exec(at);
    if (!chosen) return std::nullopt;
    return chosen->data().toInt();
}

void QtDialogs::SetParentWindow(QWidget* window) {
    parent_ = window;
    if (!qApp || !window || !used_.isEmpty()) return;
    used_ << parent_;
    QObject::connect(qApp, &QApplication::focusChanged, window, [this](QWidget*, QWidget* now) {
        if (!now) return;
        QWidget* w = now->window();
        used_.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p.data() == w; });
        used_ << w;
    });
}

// The window the user is working in (the ledger window, an editor...) owns the box, so that it
// stays in front, also in the moment between a dialog of that window closing and the window
// being active again.
QWidget* QtDialogs::Owner() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (auto it = used_.crbegin(); it != used_.crend(); ++it)
        if (*it && (*it)->isVisible()) return *it;
    return parent_.data();
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogRequest& request) { return RunFileDialog(request, false); }

std::optional<QString> QtDialogs::SaveFile(const FileDialogRequest& request) { return RunFileDialog(request, true); }

std::optional<QString> QtDialogs::RunFileDialog(const FileDialogRequest& request, bool save) {
    if (Headless()) return std::nullopt;
    QFileDialog dialog(Owner());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Saving over a file that is there asks first.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.isEmpty()) {
        QString suffix = request.defaultExtension;
        if (suffix.startsWith(u'.')) suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    }
    if (save && !request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front());
}

QStringList QtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        }
        const QString joined = patterns.join(u' ');
        // Qt reads the patterns from the last parentheses of a filter, so they go there.
        const QString withoutShown = description.contains(u'(') ? description.left(description.lastIndexOf(u'(')).trimmed()
                                                                 : description;
        result << QStringLiteral("%1 (%2)").arg(withoutShown, joined);
    }
    return result;
}
