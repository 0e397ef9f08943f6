#include "delivery/DeliveryPostcodes.h"

#include "delivery/DeliveryChain.h"
#include "postcode/PostcodeIndex.h"
#include "session/Session.h"

QStringList DeliveryPostcodeMismatches(const Session& s) {
    QStringList notes;
    const Controls& c = s.controls;
    for (const auto& [postcode, address] : {std::pair{"Edit19", "Edit21"}, std::pair{"Edit37", "Edit39"}}) {
        if (!c.Enabled(QString::fromLatin1(postcode))) continue;
        const QString note = PostcodeMismatch(s.postcodes.get(), c.Text(QString::fromLatin1(postcode)),
                                              c.Text(QString::fromLatin1(address)));
        if (!note.isEmpty()) notes << note;
    }
    return notes;
}

void WarnDeliveryPostcodeMismatches(Session& s) {
    const QStringList notes = DeliveryPostcodeMismatches(s);
    if (!notes.isEmpty())
        s.dialogs.Show({QStringLiteral("確認"), notes.join(QStringLiteral("\r\n")), MessageIcon::Warning, MessageButtons::Ok});
}

void PreviewDeliveryPage(Session& s) {
    PreviewDeliverySlip(s);
    WarnDeliveryPostcodeMismatches(s);
}
