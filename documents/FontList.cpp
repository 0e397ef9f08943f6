/*
 * Keeps the font list ComboBox2, the printer page's face and the preview's face in step. Three
 * buttons refill the list from Qt's font database: Japanese families, all families, or smoothly
 * scalable families. The first two then select the printer page's current face. Choosing an entry
 * sets the face on the printer page and the preview, redraws the preview of the current paper
 * kind, stores the face as that kind's font and shows the printer page's name in Edit42. A
 * remembered face that is not installed gives way to "ＭＳ 明朝", else to a system Japanese serif
 * family.
 */
#include "documents/FontList.h"

#include "delivery/DeliveryChain.h"
#include "layout/PaperList.h"
#include "receipt/ReceiptChain.h"
#include "render/DrawingSurface.h"
#include "render/FontFamilies.h"
#include "render/PrinterPort.h"
#include "session/Session.h"

#include <QFontDatabase>

#ifdef TOBARO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

const QString kFontList = QStringLiteral("ComboBox2");
const QString kFontNameField = QStringLiteral("Edit42");

// Vertical variants are the families whose names begin with "@"; the others keep their order.
QStringList WithoutVertical(const QStringList& families) {
    QStringList kept;
    for (const QString& family : families)
        if (!family.startsWith(u'@')) kept << family;
    return kept;
}

// The family fontconfig picks for Japanese serif text.
QString SystemJapaneseSerif() {
#ifdef TOBARO_HAVE_FONTCONFIG
    QString family;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("serif:lang=ja"));
    if (!pattern) return family;
    // The configuration and default substitutions complete the pattern before matching; the result
    // stays empty when parsing or matching fails.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        // Only the first family name of the match is taken.
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
#else
    // Without fontconfig, the first Japanese family Qt reports stands in, or an empty name when
    // there is none.
    const QStringList japanese = JapaneseFontFamilies();
    return japanese.isEmpty() ? QString() : japanese.first();
#endif
}

// The list holds the names Qt lists; a face named in another language is found under that name.
void SelectListEntry(Session& s, const QString& name) {
    // When InstalledFamily finds nothing, the name is looked up as given; a name the list lacks
    // gives index -1.
    const QString family = InstalledFamily(name);
    s.controls.SetCurrentIndex(kFontList, IndexIgnoringCase(family.isEmpty() ? name : family, s.controls.Items(kFontList)));
}

void FillList(Session& s, const QStringList& families, bool selectPrinterFont) {
    s.controls.SetItems(kFontList, families);
    // The scalable list passes false and selects nothing.
    if (selectPrinterFont) SelectListEntry(s, PrinterFontName(s));
}

// A new entry chosen in the list: the kind's font becomes it, on paper and on the preview.
void FontChosen(Session& s) {
    const QString chosen = s.controls.Text(kFontList);
    // The faces are set before the preview is drawn, so that the preview uses the new face; a
    // paper kind other than the two changes only the faces.
    UseSlipFace(s, chosen);
    if (s.CurrentPaperKind == PaperKind::Receipt) {
        PreviewReceipt(s);
        s.ReceiptFontName = chosen;
    } else if (s.CurrentPaperKind == PaperKind::Delivery) {
        PreviewDeliverySlip(s);
        s.DeliveryFontName = chosen;
    }
    // With no printer, Edit42 shows the chosen name itself.
    s.controls.SetText(kFontNameField, PrinterFontName(s, chosen));
}

}  // namespace

int IndexIgnoringCase(const QString& text, const QStringList& list) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

bool FontIsInstalled(const QString& name) { return !InstalledFamily(name).isEmpty(); }

QString FallbackFontName() {
    const QString fallback = QStringLiteral("ＭＳ 明朝");
    return FontIsInstalled(fallback) ? fallback : SystemJapaneseSerif();
}

QStringList JapaneseFontFamilies() { return WithoutVertical(QFontDatabase::families(QFontDatabase::Japanese)); }

QStringList AllFontFamilies() { return QFontDatabase::families(); }

QStringList ScalableFontFamilies() {
    QStringList kept;
    for (const QString& family : WithoutVertical(QFontDatabase::families()))
        if (QFontDatabase::isSmoothlyScalable(family)) kept << family;
    return kept;
}

// Integer division truncates, e.g. at 96 dpi: 14 × 96 / 72 = 18, plus 7 gives 25.
int FontEntryHeight(int dpi) { return kFontEntryPoints * dpi / 72 + 7; }

QString PrinterFontName(const Session& s, const QString& fallback) {
    return s.printer ? s.printer->Page().FontFace() : fallback;
}

void UseFontOfKind(Session& s, const QString& name) {
    SelectListEntry(s, name);
    SetPrinterFontName(s, name);
    s.controls.SetText(kFontNameField, PrinterFontName(s, name));
}

void SetPrinterFontName(Session& s, const QString& name) {
    if (!s.printer) return;
    s.printer->Page().SetFontFace(name);
    // The colour is reset to black with every face change.
    s.printer->Page().SetFontColor(Qt::black);
}

void UseSlipFace(Session& s, const QString& face) {
    SetPrinterFontName(s, face);
    s.preview.Surface().SetFontFace(face);
    s.preview.Surface().SetFontColor(Qt::black);
}

void ListJapaneseFonts(Session& s) { FillList(s, JapaneseFontFamilies(), true); }

void RegisterFontHandlers(Session& s) {
    Controls& c = s.controls;
    // The handlers hold the session by reference, so it must outlive the controls that call them.
    c.OnClicked(QStringLiteral("Button16"), [&s] { ListJapaneseFonts(s); });
    c.OnClicked(QStringLiteral("Button6"), [&s] { FillList(s, AllFontFamilies(), true); });
    c.OnClicked(QStringLiteral("Button10"), [&s] { FillList(s, ScalableFontFamilies(), false); });
    c.OnActivated(kFontList, [&s] {
        // An activation that leaves no current entry (index -1) is ignored.
        if (s.controls.CurrentIndex(kFontList) >= 0) FontChosen(s);
    });
}
