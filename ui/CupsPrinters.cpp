#include "ui/CupsPrinters.h"

#include "render/Units.h"
#include "ui/CupsJobs.h"

#include <QPageSize>
#include <QSize>

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// For a printer that tells no resolution at all; a common one among office printers.
constexpr int kFallbackDpi = 300;

struct DestsDeleter {
    int count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
using Dests = std::unique_ptr<cups_dest_t, DestsDeleter>;

Dests AllDests() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    return Dests(dests, DestsDeleter{count});
}

QString NameOf(const cups_dest_t& dest) {
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance) name += u'/' + QString::fromLocal8Bit(dest.instance);
    return name;
}

// The printer's paper before it becomes a page layout: sizes and margins in points.
struct Paper {
    QString key;
    QString name;
    QSizeF size;
    QMarginsF printable;
};

// The page size Qt's CUPS backend makes of a paper: a standard size when the key names one or
// the size, rounded to whole points, comes within Qt's tolerance of one; otherwise a size of
// its own. Only the points reach the page's dots.
QPageSize PageSizeOf(const Paper& paper) {
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        if (QPageSize::key(QPageSize::PageSizeId(id)) == paper.key) return QPageSize(QPageSize::PageSizeId(id));
    }
    const QSize points(qRound(paper.size.width()), qRound(paper.size.height()));
    return QPageSize(points, paper.name, QPageSize::FuzzyMatch);
}

// libcups keeps its PPD interface for printers with a driver, which is what Qt reads as well.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct Ppd {
    std::optional<Paper> paper;  // the default page size, or the one asked for
    int highestDpi = 0;          // among the resolutions it offers
    PrinterSheets sheets;        // every page size it offers and its custom sizes
};

// The QPrintUtils reading of "360dpi" or "360x180dpi": the horizontal dots per inch.
int PpdResolution(const char* choice) {
    QByteArray text = QByteArray(choice).split('x').first();
    if (text.endsWith("dpi")) text.chop(3);
    return text.toInt();
}

constexpr double kMmPerPoint = kMmPerInch / 72.0;

QSizeF PointsToMm(float width, float length) { return QSizeF(width * kMmPerPoint, length * kMmPerPoint); }

// The key of a custom size in the PPD's terms, in whole points ("Custom.567x341"), none smaller
// than the sheet asked for and within the sizes the printer takes: the page is laid out in whole
// points, so that the job's sheet and the page agree to the dot.
QByteArray CustomKey(const ppd_file_t& ppd, const QSizeF& mm) {
    const auto points = [](double mm, float least, float most) {
        return std::clamp(std::ceil(mm / kMmPerPoint - 0.01), std::ceil(double(least)), std::floor(double(most)));
    };
    return QStringLiteral("Custom.%1x%2")
        .arg(points(mm.width(), ppd.custom_min[0], ppd.custom_max[0]))
        .arg(points(mm.height(), ppd.custom_min[1], ppd.custom_max[1]))
        .toUtf8();
}

// The printer's PPD with its defaults and the queue's own options marked; empty when it has none.
// With `sheet` the paper is that sheet in place of the default page size.
std::optional<Ppd> ReadPpd(const cups_dest_t& dest, const PrinterSheet* sheet) {
    const char* file = cupsGetPPD(dest.name);
    if (!file) return std::nullopt;
    ppd_file_t* ppd = ppdOpenFile(file);
    unlink(file);  // a copy of the system's PPD made for this call
    if (!ppd) return std::nullopt;
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, dest.num_options, dest.options);

    Ppd read;
    const ppd_choice_t* choice = ppdFindMarkedChoice(ppd, "PageSize");
    QByteArray key = choice ? QByteArray(choice->choice) : QByteArray();
    if (sheet) key = sheet->key.isEmpty() ? CustomKey(*ppd, sheet->mm) : sheet->key.toUtf8();
    if (const ppd_size_t* size = key.isEmpty() ? nullptr : ppdPageSize(ppd, key.constData())) {
        const ppd_choice_t* named = ppdFindChoice(ppdFindOption(ppd, "PageSize"), size->name);
        read.paper = Paper{QString::fromUtf8(key), QString::fromUtf8(named ? named->text : size->name),
                           QSizeF(size->width, size->length),
                           QMarginsF(size->left, size->length - size->top, size->width - size->right, size->bottom)};
    }
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        if (qstrcmp(size.name, "Custom") == 0) continue;
        read.sheets.fixed.append({QString::fromUtf8(size.name), PointsToMm(size.width, size.length)});
        if (choice && qstrcmp(size.name, choice->choice) == 0) read.sheets.standard = read.sheets.fixed.last();
    }
    if (ppd->variable_sizes) {
        read.sheets.customMin = PointsToMm(ppd->custom_min[0], ppd->custom_min[1]);
        read.sheets.customMax = PointsToMm(ppd->custom_max[0], ppd->custom_max[1]);
    }
    if (const ppd_option_t* resolutions = ppdFindOption(ppd, "Resolution")) {
        for (int i = 0; i < resolutions->num_choices; ++i)
            read.highestDpi = std::max(read.highestDpi, PpdResolution(resolutions->choices[i].choice));
    }
    ppdClose(ppd);
    return read;
}

#pragma GCC diagnostic pop

// A printer without a PPD (a driverless one): the default media the system reports for it.
std::optional<Paper> DefaultMedia(cups_dest_t* dest) {
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) return std::nullopt;
    cups_size_t size{};
    const bool found = cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size);
    cupsFreeDestInfo(info);
    if (!found) return std::nullopt;
    constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
    return Paper{QString::fromUtf8(size.media), QString::fromUtf8(size.media),
                 QSizeF(size.width, size.length) * kPointsPerHundredthMm,
                 QMarginsF(size.left, size.top, size.right, size.bottom) * kPointsPerHundredthMm};
}

}  // namespace

CupsPrinterList ListCupsPrinters() {
    const Dests dests = AllDests();
    CupsPrinterList list;
    for (int i = 0; i < dests.get_deleter().count; ++i) {
        const cups_dest_t& dest = dests.get()[i];
        list.names.append(NameOf(dest));
        if (dest.is_default && list.standard.isEmpty()) list.standard = list.names.last();
    }
    return list;
}

namespace {

Dests NamedDest(const QString& printer) {
    const QByteArray name = printer.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = printer.section(u'/', 1).toLocal8Bit();
    return Dests(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()),
                 DestsDeleter{1});
}

}  // namespace

std::optional<CupsPrinterDefaults> CupsPrinterDefaultsOf(const QString& printer, const PrinterSheet* sheet) {
    const Dests dest = NamedDest(printer);
    if (!dest) return std::nullopt;

    const std::optional<Ppd> ppd = ReadPpd(*dest, sheet);
    const std::optional<Paper> paper = ppd && ppd->paper ? ppd->paper : DefaultMedia(dest.get());
    if (!paper) return std::nullopt;

    CupsPrinterDefaults defaults;
    // The page's printable area is the printer's own for its paper, as the window's port sets it.
    defaults.layout = QPageLayout(PageSizeOf(*paper), QPageLayout::Portrait, paper->printable, QPageLayout::Point,
                                  paper->printable);
    defaults.paperKey = paper->key;
    defaults.dpi = CupsDefaultResolution(printer);
    if (defaults.dpi <= 0) defaults.dpi = ppd && ppd->highestDpi > 0 ? ppd->highestDpi : kFallbackDpi;
    const uint type = QString::fromUtf8(cupsGetOption("printer-type", dest->num_options, dest->options)).toUInt();
    defaults.colour = type & CUPS_PRINTER_COLOR;
    return defaults;
}

PrinterSheets CupsPrinterSheets(const QString& printer, const QPageLayout& standard) {
    const QRectF full = standard.fullRect(QPageLayout::Millimeter);
    PrinterSheets sheets;
    if (const Dests dest = NamedDest(printer)) {
        if (std::optional<Ppd> ppd = ReadPpd(*dest, nullptr)) sheets = std::move(ppd->sheets);
    }
    // The sheet in use is the standard one, also where the PPD marks none (a driverless printer).
    if (sheets.standard.key.isEmpty()) sheets.standard.mm = full.size();
    return sheets;
}

PrinterDevice PrinterDeviceOf(const QRect& paper, const QRect& page, int dpiX, int dpiY, bool colour) {
    PrinterDevice device;
    device.logPixelsX = dpiX;
    device.logPixelsY = dpiY;
    device.physicalOffsetX = page.left() - paper.left();
    device.physicalOffsetY = page.top() - paper.top();
    device.physicalWidth = paper.width();
    device.physicalHeight = paper.height();
    device.horzRes = page.width();
    device.vertRes = page.height();
    device.colour = colour ? 2 : 1;
    return device;
}
