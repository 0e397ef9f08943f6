#pragma once

#include "render/PainterSurface.h"
#include "render/PrinterPort.h"

#include <functional>
#include <vector>

// A printer that takes whole jobs and puts nothing on paper: its page measures text as a real
// page of the same device would and draws nothing. A print run on it meets every refusal and
// failure the real run would, before anything is spent on the real output. The job it ran last
// is kept as the steps it drew, so that a real output of the same device takes the page without
// composing it again.
class MeasuringPort : public PrinterPort {
public:
    // The device of the following jobs (the real output's, so that every measure is its own).
    void SetDevice(const PrinterDevice& device) { device_ = device; }

    QStringList PrinterNames() override { return {CurrentPrinterName()}; }
    QString CurrentPrinterName() override { return QStringLiteral("measure"); }
    void SelectPrinter(const QString&) override {}
    PrinterDevice Device() override { return device_; }
    DrawingSurface& Page() override { return page_; }
    void SetJobTitle(const QString& title) override { title_ = title; }
    void BeginJob() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobOpen() const override { return jobOpen_; }
    void DrawImage(int x, int y, const QImage& image) override;
    bool ChoosePrinterInDialog() override { return false; }

    // Runs the last job that ended here once more on `port`, whose device it was measured on:
    // the same title, and on its page every setting and drawing in the same order. AppError as
    // the port's job fails; the job is then dropped.
    void Replay(PrinterPort& port) const;

private:
    using Step = std::function<void(PrinterPort&)>;

    // Measures as a page without a painter does, and notes every setting and drawing of an open
    // job as a step on another port's page.
    class RecordingPage : public DrawingSurface {
    public:
        explicit RecordingPage(std::vector<Step>& steps, const bool& recording) : steps_(steps), recording_(recording) {}
        void ResetState() { page_.ResetState(); }

        void SetFontFace(const QString& family) override;
        QString FontFace() const override { return page_.FontFace(); }
        void SetFontColor(const QColor& color) override;
        void SetFontCellHeight(int dots) override;
        void SetBrushClear() override;
        void SetPenColor(const QColor& color) override;
        void SetPenWidth(int dots) override;
        void SetPenStyle(PenStyle style) override;
        int TextWidth(const QString& text) override { return page_.TextWidth(text); }
        int TextHeight(const QString& text) override { return page_.TextHeight(text); }
        void TextOut(int x, int y, const QString& text) override;
        void Rectangle(int left, int top, int right, int bottom) override;
        void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) override;
        void MoveTo(int x, int y) override;
        void LineTo(int x, int y) override;

    private:
        void Note(std::function<void(DrawingSurface&)> step);
        std::vector<Step>& steps_;
        const bool& recording_;
        PainterSurface page_;  // never given a painter
    };

    PrinterDevice device_;
    QString title_;
    bool jobOpen_ = false;
    std::vector<Step> steps_;      // of the open job, or of the last one that ended
    bool complete_ = false;        // the steps are a whole job's
    RecordingPage page_{steps_, jobOpen_};
};
