#pragma once

#include "session/PaperImage.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <vector>

// Makes `paper` the session's only paper and loads it as the paper selection does, in
// IPAMincho with text frames on and the clock at 2024-03-15 09:05; `startDate` sets the page's
// dates from that clock.
void SelectBenchPaper(Session& session, const PaperEntry& paper, void (*startDate)(Session&));

// Times of one preview, in milliseconds of the process's processor time (Qt's raster engine
// hands the spans of large fills to its own threads), split where the chain tells the window
// about its steps.
struct PreviewTimes {
    double total = 0;
    double paper = 0;   // until the fresh paper image is shown
    double drawing = 0;  // from there to the first refresh of the reduced preview
    double shrink = 0;   // every refresh of the reduced preview
};

// The main window as far as the preview needs it: the reduced preview in the right column,
// refreshed as the window refreshes it. The image window is not open.
class BenchHost : public RecordingHost {
public:
    explicit BenchHost(const Session& session) : session_(session) {}

    void PaperImageShown() override;
    void RefreshReducedPreview() override;
    void RefreshImageWindow() override {}

    void StartPreview();
    PreviewTimes EndPreview();

    static constexpr int kColumnWidth = 1284 - 865 - 11;  // the right column of a full-HD window

private:
    const Session& session_;
    double start_ = 0;
    PreviewTimes times_;
    double drawingEnd_ = 0;
    ReducedCopy reduced_;
};

// Every receipt field filled in as a user types a receipt, both tax rates.
void FillBenchReceipt(Controls& c);

// A core-only session with a receipt paper on an A4 sheet (1488 x 2105 dots) selected and every
// receipt field filled in, text frames on: what the window holds after a user typed a receipt.
class ReceiptOnA4 {
public:
    ReceiptOnA4();

    // False, with the reason, when the paper or the preview did not come out as a user sees it.
    bool Ready(QString* why);
    // One press of "プレビュー".
    PreviewTimes Preview();

    Session& session() { return session_; }

private:
    QTemporaryDir dir_;
    Controls controls_;
    RecordingDialogs dialogs_;
    BenchHost host_;
    Session session_;
};

// Processor time of this thread, and of all threads of the process: other programs on a busy
// machine do not count against them.
double ThreadMilliseconds();
double ProcessMilliseconds();
