#pragma once

#include "render/PainterSurface.h"
#include "render/PrinterPort.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

// The device of a page the size of a paper's scan at 180 dpi, without margins.
PrinterDevice PaperPageDevice(const QSize& scan);

// One PDF file of paper-sized pages, filled by print runs: every job is one page the size of its
// paper's scan at 180 dpi, with its origin at the paper's corner and no correction, so that the
// data lies where a 180-dpi printer puts it on the sheet. Text stays text in the chosen face. With
// the scan, the page shows the paper under the data; a scan used on many pages is stored once.
class PdfPagesPort : public PrinterPort {
public:
    static constexpr int kDotsPerInch = 180;

    explicit PdfPagesPort(QString path);
    ~PdfPagesPort() override;

    // The paper of the following jobs, by its scan; decoded once per file. With `withScan` the
    // scan is drawn under each page's data. AppError when the scan cannot be read.
    void SetPaper(const QString& scanPath, bool withScan);

    // Completes the file and puts it in place of any file of that name; before, no file of that
    // name is touched. AppError when nothing was printed or the file cannot be written; a job that
    // was dropped after it had drawn leaves its page half done, so the file is refused then too.
    void Finish();
    int PageCount() const { return pages_; }

    // A PDF file is its only printer.
    QStringList PrinterNames() override { return {CurrentPrinterName()}; }
    QString CurrentPrinterName() override { return QStringLiteral("PDF"); }
    void SelectPrinter(const QString& name) override;
    PrinterDevice Device() override;
    DrawingSurface& Page() override { return page_; }
    void SetJobTitle(const QString& title) override { title_ = title; }
    void BeginJob() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobOpen() const override { return jobOpen_; }
    void DrawImage(int x, int y, const QImage& image) override;
    bool ChoosePrinterInDialog() override { return false; }

private:
    struct Output;

    QString path_;
    std::unique_ptr<Output> output_;  // open from the first job to Finish
    QHash<QString, QImage> scans_;
    QImage paper_;   // the scan of the current paper (its size is the page's)
    bool withScan_ = false;
    PainterSurface page_;
    QString title_;
    bool jobOpen_ = false;
    bool spoiled_ = false;
    int pages_ = 0;
};
