#include "ui/CupsJobs.h"

#include "base/AppError.h"

#include <cups/cups.h>

#include <algorithm>

namespace {

[[noreturn]] void Refused(const QString& printer) {
    throw AppError(QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした\r\n(%2)")
                       .arg(printer, QString::fromUtf8(cupsLastErrorString())));
}

int ResolutionOf(ipp_attribute_t* attribute) {
    if (!attribute || ippGetValueTag(attribute) != IPP_TAG_RESOLUTION) return 0;
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int xres = ippGetResolution(attribute, 0, &yres, &units);
    // Dots per centimetre are turned into dots per inch.
    return units == IPP_RES_PER_CM ? static_cast<int>(xres * 2.54 + 0.5) : xres;
}

// Whether the system holds jobs not yet done, of any printer: its limits count them all.
bool HoldsActiveJobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(std::max(count, 0), jobs);
    return count > 0;
}

}  // namespace

int CupsDefaultResolution(const QString& printer) {
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) return 0;
    int dpi = 0;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        dpi = ResolutionOf(cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution"));
        if (dpi <= 0)
            dpi = ResolutionOf(cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution"));
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return dpi > 0 ? dpi : 0;
}

int CupsSubmitPage(const QString& printer, const QString& pdfPath, const QString& title,
                   const QString& pageSizeKey) {
    const QByteArray name = printer.toUtf8();
    const QByteArray file = pdfPath.toLocal8Bit();
    const QByteArray jobTitle = title.toUtf8();
    const QByteArray pageSize = pageSizeKey.toUtf8();

    cups_option_t* options = nullptr;
    int count = 0;
    if (!pageSize.isEmpty()) count = cupsAddOption("PageSize", pageSize.constData(), count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("fit-to-page", "false", count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), file.constData(),
                                   jobTitle.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job > 0) return job;
    const ipp_status_t status = cupsLastError();
    const QString message = QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした\r\n(%2)")
                                .arg(printer, QString::fromUtf8(cupsLastErrorString()));
    // The server's words depend on the language asked for; "not possible" while it holds jobs is
    // a limit on their number (a refusal for any other reason stays one once they are done).
    if (status == IPP_STATUS_ERROR_NOT_POSSIBLE && HoldsActiveJobs()) throw PrintSystemFull(message);
    throw AppError(message);
}

void CupsSubmitRaw(const QString& printer, const QByteArray& bytes, const QString& title) {
    const QByteArray name = printer.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), 0, nullptr);
    if (job <= 0) Refused(printer);
    const bool sent =
        cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "page", CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The document is closed either way, so that the system does not wait for the rest of it.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (!sent || !finished) {
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        throw AppError(QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした\r\n(%2)").arg(printer, reason));
    }
}
