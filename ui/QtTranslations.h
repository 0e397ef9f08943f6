#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

// Qt's own texts (file dialogs, the buttons of message boxes, context menus) in the language of
// `locale`, from the system's Qt translations, as the desktop shows them. Nothing changes when the
// system has none for that language. Returns the installed translator (owned by `app`), or null.
QTranslator* UseSystemQtTranslations(QCoreApplication& app, const QLocale& locale);
