/*
 * Connects two tables of buttons to the text fields of the input pages. A convert button rewrites
 * each of its one or two fields through a half- or full-width conversion. A paste button replaces
 * its field's text with the host's clipboard text.
 */
#include "documents/TextHelperHandlers.h"

#include "base/TextHelpers.h"
#include "session/Session.h"

#include <QStringList>

namespace {

struct ConvertButton {
    const char* button;
    QString (*convert)(const QString&);
    // A nullptr second field means the button converts one field only.
    const char* fields[2];
};

// Each pair of fields has its own pair of buttons.
const ConvertButton kConvertButtons[] = {
    {"Button25", ToHalfWidth, {"Edit16", "Edit2"}},
    {"Button75", ToFullWidth, {"Edit16", "Edit2"}},
    {"Button77", ToHalfWidth, {"Edit3", "Edit18"}},
    {"Button78", ToFullWidth, {"Edit3", "Edit18"}},
    {"Button55", ToHalfWidth, {"Edit24", nullptr}},
    {"Button56", ToFullWidth, {"Edit24", nullptr}},
};

struct PasteButton {
    const char* button;
    const char* field;
};

const PasteButton kPasteButtons[] = {
    // receipt page
    {"Button84", "Edit16"}, {"Button85", "Edit2"}, {"Button86", "Edit1"}, {"Button87", "Edit3"},
    {"Button88", "Edit18"},
    // delivery page: recipient
    {"Button45", "Edit19"}, {"Button46", "Edit20"}, {"Button47", "Edit21"}, {"Button48", "Edit22"},
    {"Button49", "Edit23"}, {"Button50", "Edit24"},
    // contents and cash on delivery
    {"Button51", "Edit25"}, {"Button52", "Edit26"}, {"Button53", "Edit27"}, {"Button54", "Edit28"},
    {"Button89", "Edit34"},
    // shipper
    {"Button65", "Edit37"}, {"Button69", "Edit38"}, {"Button66", "Edit39"}, {"Button67", "Edit40"},
    {"Button68", "Edit41"},
};

}  // namespace

void RegisterTextHelperHandlers(Session& session) {
    Controls& controls = session.controls;
    for (const ConvertButton& b : kConvertButtons) {
        // The table entry is copied into the handler, while the controls are held by reference and
        // must outlive it.
        controls.OnClicked(QString::fromLatin1(b.button), [&controls, b] {
            for (const char* field : b.fields) {
                // Skips the empty slot of the single-field entries, such as Edit24.
                if (!field) continue;
                const QString name = QString::fromLatin1(field);
                controls.SetText(name, b.convert(controls.Text(name)));
            }
        });
    }
    // The clipboard's text as it is: no trimming, no conversion, line breaks kept.
    for (const PasteButton& p : kPasteButtons) {
        // The field name is built once at registration and copied into the handler.
        const QString field = QString::fromLatin1(p.field);
        controls.OnClicked(QString::fromLatin1(p.button),
                           [&session, field] { session.controls.SetText(field, session.host.ClipboardText()); });
    }
}
