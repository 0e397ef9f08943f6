#include "ui/UiFont.h"

#include <QApplication>
#include <QFontDatabase>

void UseJapaneseUiFont(QApplication& app) {
    // The desktop faces of the usual systems first, then the IPA faces of a Debian machine.
    static const QStringList preferred = {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                                          QStringLiteral("Hiragino Sans"), QStringLiteral("IPAPGothic"),
                                          QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    QFont font = app.font();
    QStringList families{font.family()};
    for (const QString& family : preferred)
        if (installed.contains(family)) families << family;
    font.setFamilies(families);
    app.setFont(font);
}
