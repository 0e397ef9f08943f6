// Draws the sample paper forms in forms/: for each paper a blank scan (JPEG, 180 dpi, one pixel
// per printer dot) and its layout definition, both from one description in millimetres, plus
// the paper list DirList.txt. The output is the same on every run.
//
// Regenerate from the repository root after a build:
//     build/bin/FormGenerator forms
#include "base/TextFile.h"
#include "layout/PaperList.h"
#include "tools/SampleForms.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Each entry yields baseName.jpg and baseName.txt; encoding selects the layout file's encoding,
// and codBoxes is read only by the delivery slip drawing.
QList<PaperDesign> Papers() {
    return {
        {.baseName = QStringLiteral("receipt_146x103"),
         .displayName = QStringLiteral("領収書（146×103）"),
         .kind = PaperKind::Receipt,
         .widthMm = 146,
         .heightMm = 103,
         .ink = QColor(214, 96, 84),
         .tint = QColor(251, 228, 222),
         .encoding = LayoutEncoding::Cp932},
        {.baseName = QStringLiteral("receipt_182x128"),
         .displayName = QStringLiteral("領収書（B6・182×128）"),
         .kind = PaperKind::Receipt,
         .widthMm = 182,
         .heightMm = 128,
         .ink = QColor(62, 96, 160),
         .tint = QColor(226, 233, 247),
         .encoding = LayoutEncoding::Utf8WithBom,
         .yenMarkPrinted = true,
         .eraPrinted = true},
        {.baseName = QStringLiteral("delivery_178x108"),
         .displayName = QStringLiteral("配送伝票（178×108）"),
         .kind = PaperKind::Delivery,
         .widthMm = 178,
         .heightMm = 108,
         .ink = QColor(46, 138, 88),
         .tint = QColor(222, 241, 228),
         .encoding = LayoutEncoding::Utf8WithBom,
         .codBoxes = 7},
        {.baseName = QStringLiteral("delivery_200x120"),
         .displayName = QStringLiteral("配送伝票（200×120・代引6桁）"),
         .kind = PaperKind::Delivery,
         .widthMm = 200,
         .heightMm = 120,
         .ink = QColor(196, 108, 40),
         .tint = QColor(252, 233, 214),
         .encoding = LayoutEncoding::Cp932,
         .codBoxes = 6},
    };
}

// Returns false so callers can end with `return Fail(...)`.
bool Fail(const QString& message) {
    std::fprintf(stderr, "FormGenerator: %s\n", qPrintable(message));
    return false;
}

// kind selects the drawing routine; the scan is written before the layout file, and the first
// failure stops with a message naming the file.
bool WritePaper(const PaperDesign& design, const QDir& folder, quint32 seed) {
    FormSheet sheet(design.widthMm, design.heightMm, design.ink, design.tint);
    LayoutFile layout;
    if (design.kind == PaperKind::Receipt)
        DrawReceipt(design, sheet, layout);
    else
        DrawDeliverySlip(design, sheet, layout);
    QString error;
    const QString image = folder.filePath(design.baseName + QStringLiteral(".jpg"));
    // Finish takes the seed for its noise, so one seed gives the same scan on every run.
    if (!SaveFormJpeg(sheet.Finish(seed), image, &error)) return Fail(image + QStringLiteral(": ") + error);
    const QString text = folder.filePath(design.baseName + QStringLiteral(".txt"));
    if (!layout.Save(text, design.encoding, &error)) return Fail(text + QStringLiteral(": ") + error);
    return true;
}

bool WritePaperList(const QList<PaperDesign>& papers, const QDir& folder) {
    QStringList lines;
    for (const PaperDesign& p : papers) {
        // One line per paper in the list's order, pointing at forms/ relative paths for both
        // files.
        lines << QStringLiteral("%1,%2,forms/%3.jpg,forms/%3.txt").arg(p.displayName, p.kind, p.baseName);
    }
    QString error;
    const QString path = folder.filePath(QStringLiteral("DirList.txt"));
    // The paper list is always written in CP932, whatever encoding the layouts use.
    if (!WriteCp932Lines(path, lines, &error)) return Fail(path + QStringLiteral(": ") + error);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform so the tool runs without a display, unless one is
    // already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: FormGenerator <output folder>\n");
        return 2;
    }
    // Both families are checked up front because FormSheet draws all its text with them.
    for (const QString& family : {QStringLiteral("IPAMincho"), QStringLiteral("IPAGothic")}) {
        if (!QFontDatabase::families().contains(family)) {
            Fail(family + QStringLiteral(" is not installed (fonts-ipafont-mincho, fonts-ipafont-gothic)"));
            return 1;
        }
    }
    const QDir folder(args[1]);
    if (!folder.exists()) {
        Fail(args[1] + QStringLiteral(": no such folder"));
        return 1;
    }
    const QList<PaperDesign> papers = Papers();
    // Seeds run 1, 2, 3 and so on in list order, so reordering Papers changes which noise each
    // scan gets.
    quint32 seed = 1;
    for (const PaperDesign& paper : papers) {
        if (!WritePaper(paper, folder, seed++)) return 1;
    }
    // The paper list is written last, only after every paper succeeded.
    return WritePaperList(papers, folder) ? 0 : 1;
}
