/*
 * Resolves a face name to the family name Qt lists for it. A case-insensitive match among Qt's
 * families is tried first. Failing that, and only in builds with fontconfig, each family name of
 * every face that carries the given name is tried against Qt's list in turn. Answers, misses
 * included, are kept for the rest of the run.
 */
#include "render/FontFamilies.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#ifdef TOBARO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

QString ListedFamily(const QString& name) {
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
    return {};
}

// Every name of every face that has `name` among its names, the way fontconfig knows them.
QStringList NamesOfFacesNamed(const QString& name) {
    QStringList names;
#ifdef TOBARO_HAVE_FONTCONFIG
    // An empty pattern that asks only for the family lists every installed face with all of its
    // family names.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcPattern* all = FcPatternCreate();
    FcFontSet* fonts = objects && all ? FcFontList(nullptr, all, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        QStringList faceNames;
        FcChar8* value = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &value) == FcResultMatch; ++k)
            faceNames << QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (faceNames.contains(name, Qt::CaseInsensitive)) names << faceNames;
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (all) FcPatternDestroy(all);
    if (objects) FcObjectSetDestroy(objects);
#else
    Q_UNUSED(name);
#endif
    return names;
}

}  // namespace

QString InstalledFamily(const QString& name) {
    if (name.isEmpty()) return {};
    // The font list does not change while the program runs; the answers are kept.
    static QHash<QString, QString> known;
    // Keyed by the exact string given, so names differing only in letter case are looked up and
    // stored apart.
    if (auto it = known.constFind(name); it != known.cend()) return it.value();
    QString family = ListedFamily(name);
    if (family.isEmpty()) {
        for (const QString& other : NamesOfFacesNamed(name)) {
            family = ListedFamily(other);
            if (!family.isEmpty()) break;
        }
    }
    // An empty answer is stored too, so a name with no face is never searched again.
    known.insert(name, family);
    return family;
}
