#include "base/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ShowPlainMessage(Dialogs& dialogs, const QString& text) {
    dialogs.Show({ApplicationTitle(), text, MessageIcon::None, MessageButtons::Ok});
}

QString FailureText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > 0x2E) return message + u'.';
    return message;
}

void ShowFailure(Dialogs& dialogs, const QString& message) {
    dialogs.Show({ApplicationTitle(), FailureText(message), MessageIcon::Error, MessageButtons::Ok});
}

void ShowInputError(Dialogs& dialogs, const QString& text) {
    dialogs.Show({QStringLiteral("入力エラー"), text, MessageIcon::Error, MessageButtons::Ok});
}
