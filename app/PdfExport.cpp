#include "app/PdfExport.h"

#include "base/AppError.h"
#include "documents/FontList.h"
#include "printing/PdfPagesPort.h"
#include "printing/PrinterJobs.h"
#include "session/IssueLog.h"
#include "session/PaperImage.h"
#include "session/Session.h"

#include <QDir>

void ExportPdf(Session& session, bool withScan) {
    const int paper = session.SelectedPaper();
    if (paper < 0 || paper >= session.papers.size()) throw AppError(QStringLiteral("用紙が選択されていません"));
    const auto path = AskPicturePath(session, QStringLiteral("PDFファイル (*.pdf)|*.pdf|すべてのファイル (*.*)|*.*"),
                                      QStringLiteral("pdf"));
    if (!path) return;

    const bool written = IssueThrough(
        session, QStringLiteral("PDF"),
        [&] {
            PdfPagesPort pdf(*path);
            pdf.SetPaper(session.appFolder + session.papers[paper].imagePath, withScan);
            // The face the kind's print uses.
            pdf.Page().SetFontFace(PrinterFontName(session, session.preview.Surface().FontFace()));
            // The paper's own millimetres: a printer's correction belongs to that printer.
            PrintSlipPage(session, pdf, PrintCorrection{});
            pdf.Finish();
        },
        *path);
    if (!written) return;
    session.SetStatus(QStringLiteral("PDFファイルに出力しました：%1").arg(QDir::toNativeSeparators(*path)));
}

void RegisterPdfExportHandlers(Session& session) {
    session.controls.OnClicked(QStringLiteral("actExportPdf"), [&session] { ExportPdf(session, false); });
    session.controls.OnClicked(QStringLiteral("actExportPdfWithScan"), [&session] { ExportPdf(session, true); });
}
