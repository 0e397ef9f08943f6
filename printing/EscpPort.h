#pragma once

#include "printing/EscpText.h"
#include "render/PainterSurface.h"
#include "render/PrinterPort.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

// One printer spoken to in ESC/P, without a driver: each job's page is drawn by the print runs as
// on any printer, onto dots at the printer's resolution from the sheet's top-left corner (the
// printer's top-of-form and left margin stop), and sent as the bytes of EncodeEscpPage.
// At 360 dots per inch across, the page is drawn at 360 both ways (the drawing primitives take one
// resolution for both axes) and each two rows become one row of the printer's 180.
// With the printer's fonts, the page's text is sent as the printer's characters (EscpText.h)
// and only the rest as dots: the same composition, drawn on a surface that keeps the text.
class EscpPort : public PrinterPort {
public:
    // Takes the bytes of one page and the job's title; AppError when they cannot be delivered.
    using Send = std::function<void(const QByteArray& page, const QString& title)>;

    EscpPort(QString printerName, int dotsPerInchX, Send send, bool printerFont = false);
    ~EscpPort() override;
    // Another printer of this kind in its place, for the jobs to come.
    void Use(QString printerName, int dotsPerInchX, Send send, bool printerFont = false);

    QStringList PrinterNames() override { return {name_}; }
    QString CurrentPrinterName() override { return name_; }
    void SelectPrinter(const QString& name) override;
    // Monochrome, the page the sheet in use without margins.
    PrinterDevice Device() override;
    // A4 unless a job asks for another; custom sizes from 2" square up to A3's width and 60 cm.
    PrinterSheets Sheets() override;
    void UseSheet(const PrinterSheet& sheet) override { sheet_ = sheet.mm; }
    DrawingSurface& Page() override { return printerFont_ ? static_cast<DrawingSurface&>(fontPage_) : page_; }
    void SetJobTitle(const QString& title) override { title_ = title; }
    void BeginJob() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobOpen() const override { return job_ != nullptr; }
    void DrawImage(int x, int y, const QImage& image) override;
    bool ChoosePrinterInDialog() override { return false; }

    // The dots of the page sent last, as EncodeEscpPage took them; null before any.
    const QImage& LastDots() const { return lastDots_; }
    // The text it sent in the printer's fonts.
    const QVector<EscpText>& LastTexts() const { return lastTexts_; }

private:
    struct Job {
        QImage page;
        QPainter painter;
    };

    QString name_;
    int dotsPerInchX_;
    bool printerFont_ = false;
    Send send_;
    QSizeF sheet_;
    std::unique_ptr<Job> job_;
    PainterSurface page_;
    PrinterFontSurface fontPage_{page_};
    QString title_;
    QImage lastDots_;
    QVector<EscpText> lastTexts_;
};

// The dots of a page drawn at twice the rows of the printer: each two rows are one.
QImage HalveRows(const QImage& dots);
