#pragma once

#include "base/AppError.h"

#include <QByteArray>
#include <QString>

// What the printer ports ask of CUPS directly: Qt Print Support neither reads a printer's own
// default resolution nor reports whether the system accepted a job, and the port without widgets
// has no Qt Print Support at all.

// The printer's default resolution in dots per inch ("printer-resolution-default"; the first
// supported one when it names none); 0 when the system tells neither.
int CupsDefaultResolution(const QString& printer);

// The system refused a job only because it holds as many jobs as it may (its MaxJobs limits,
// "Too many active jobs"): it takes the same job once some of those are printed.
class PrintSystemFull : public AppError {
public:
    using AppError::AppError;
};

// Sends a finished page (a PDF file) to the printer as one job titled `title`, on the paper
// `pageSizeKey` and unscaled, so that a dot of the page lands on the same dot of the sheet.
// Returns the job's id; throws AppError with the system's reason when it refuses the job, as
// PrintSystemFull when it refuses it for the jobs it holds.
int CupsSubmitPage(const QString& printer, const QString& pdfPath, const QString& title,
                   const QString& pageSizeKey);

// Sends the bytes of one page to the printer's queue unchanged (application/vnd.cups-raw), as
// one job titled `title`; a printer's own language that no driver is to touch. Throws AppError
// with the system's reason when it refuses the job.
void CupsSubmitRaw(const QString& printer, const QByteArray& bytes, const QString& title);
