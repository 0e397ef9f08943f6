#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Every message box, confirmation and file dialog goes through this interface, so that the
// handlers can run in tests, where a recorder answers in place of the user.

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The buttons' own words in place of はい, いいえ..., in the order of `buttons`; the first is
    // the default. Empty: the usual words.
    QStringList captions = {};
};

struct FileDialogRequest {
    QString folder;          // initial folder
    QString filter;          // in the form "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*"
    QString proposedName;    // save dialogs only
    QString defaultExtension;  // added when the chosen name has none (save dialogs)
};

// A short list to pick one line from, shown beside a control (a postcode's addresses, say).
struct ChoiceRequest {
    QString anchor;  // the control the list opens under
    QStringList items;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The index of the chosen item, or nothing when the list is dismissed; runs without a
    // window choose nothing.
    virtual std::optional<int> Choose(const ChoiceRequest&) { return std::nullopt; }
    virtual MessageAnswer Show(const MessageRequest& request) = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;
};

// The application's title: the executable's name without extension. Plain message boxes and
// unexpected failures are captioned with it.
QString ApplicationTitle();

// A plain message box: the application's title, no icon, an OK button.
void ShowPlainMessage(Dialogs& dialogs, const QString& text);

// The text of an unexpected failure as shown to the user: a full stop is appended when the last
// character is above U+002E.
QString FailureText(const QString& message);

// Shows an unexpected failure: error icon, OK button, captioned with the application's title.
void ShowFailure(Dialogs& dialogs, const QString& message);

// Shows an input error: "入力エラー", error icon, OK button, the text as it is.
void ShowInputError(Dialogs& dialogs, const QString& text);
