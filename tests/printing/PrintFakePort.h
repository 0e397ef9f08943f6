#pragma once

#include "base/AppError.h"
#include "printing/PrinterSelection.h"
#include "render/PrinterPort.h"
#include "render/RecordingSurface.h"

#include <QStringList>

#include <optional>
#include <vector>

// A printer system of a few printers that keeps what it was asked to do, in order, in `log`:
// "select NAME", "title TITLE", "begin", "image X,Y WxH", "end", "abort", "dialog".
class FakePrinterPort : public PrinterPort {
public:
    struct Printer {
        QString name;
        PrinterDevice device;
    };

    std::vector<Printer> printers;
    QString current;  // empty: no printer
    QStringList log;
    RecordingSurface page;
    bool jobOpen = false;
    QStringList sentTitles;             // titles of the pages that reached a printer
    std::optional<QString> refusal;     // EndJob fails with this message
    std::optional<QString> dialogPick;  // the print dialog's choice; nothing: cancelled

    QStringList PrinterNames() override {
        QStringList names;
        for (const Printer& p : printers) names << p.name;
        return names;
    }
    QString CurrentPrinterName() override { return current; }
    void SelectPrinter(const QString& name) override {
        log << QStringLiteral("select ") + name;
        if (!Find(name)) throw AppError(PrinterNotFoundMessage(name));
        current = name;
    }
    PrinterDevice Device() override {
        if (const Printer* p = Find(current)) return p->device;
        throw AppError(NoPrinterMessage());
    }
    // The sheets every printer offers; the port's own answer (the sheet of Device()) when none.
    std::optional<PrinterSheets> sheets;
    std::optional<PrinterSheet> usedSheet;  // the last sheet asked for
    PrinterSheets Sheets() override { return sheets ? *sheets : PrinterPort::Sheets(); }
    void UseSheet(const PrinterSheet& sheet) override { usedSheet = sheet; }
    DrawingSurface& Page() override { return page; }
    void SetJobTitle(const QString& title) override {
        title_ = title;
        log << QStringLiteral("title ") + title;
    }
    void BeginJob() override {
        Device();
        log << QStringLiteral("begin");
        jobOpen = true;
    }
    void EndJob() override {
        log << QStringLiteral("end");
        jobOpen = false;
        if (refusal) throw AppError(*refusal);
        sentTitles << title_;
    }
    void AbortJob() override {
        log << QStringLiteral("abort");
        jobOpen = false;
    }
    bool JobOpen() const override { return jobOpen; }
    void DrawImage(int x, int y, const QImage& image) override {
        log << QStringLiteral("image %1,%2 %3x%4").arg(x).arg(y).arg(image.width()).arg(image.height());
        lastImage = image;
    }
    bool ChoosePrinterInDialog() override {
        Device();
        log << QStringLiteral("dialog");
        if (!dialogPick) return false;
        current = *dialogPick;
        return true;
    }

    QImage lastImage;

    // The printer of the test queues: 180 dpi, offsets 30 and 40 dots, a 1035 x 2000 sheet with
    // a printable area of 960 x 1900; at other resolutions the same sheet in more dots.
    static PrinterDevice Passbook(int dpi) {
        const int f = dpi / 180;
        return {dpi, dpi, 30 * f, 40 * f, 1035 * f, 2000 * f, 960 * f, 1900 * f, 1};
    }

    // A sheet that holds every sample paper: A4 at 180 dpi, printable to its edges.
    static PrinterDevice A4() { return {180, 180, 0, 0, 1488, 2105, 1488, 2105, 1}; }

private:
    const Printer* Find(const QString& name) const {
        for (const Printer& p : printers)
            if (p.name == name) return &p;
        return nullptr;
    }

    QString title_;
};
