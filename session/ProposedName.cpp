#include "session/ProposedName.h"

#include "session/Session.h"

QString AsFileName(QString name) {
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
    return name;
}

QString ProposedFileName(const Session& session, const QString& description) {
    return AsFileName(session.now().toString(QStringLiteral("yyMMdd_HHmm")) + u' ' + description);
}

QString AmountForFileName(QString amount) { return amount.remove(u',').remove(u'-').remove(u'\\'); }
