#include "ui/cli/Progress.h"

#include "ui/cli/CliTexts.h"

namespace {
constexpr qint64 kIntervalMs = 1000;
}

Progress::Progress(QTextStream& out, int slips, bool japanese) : out_(out), slips_(slips), japanese_(japanese) {
    clock_.start();
}

double Progress::PagesPerSecond() const {
    const qint64 ms = clock_.elapsed();
    return ms > 0 ? printed_ * 1000.0 / ms : 0;
}

void Progress::SlipDone(bool printed) {
    ++done_;
    if (printed) ++printed_;
    const qint64 now = clock_.elapsed();
    if (now - lastShownMs_ < kIntervalMs || done_ == slips_) return;
    lastShownMs_ = now;
    out_ << CliText(CliMessage::Progress, japanese_).arg(done_).arg(slips_).arg(PagesPerSecond(), 0, 'f', 0) << '\n';
    out_.flush();
}

void Progress::Waiting(int seconds) {
    const qint64 now = clock_.elapsed();
    if (now - lastShownMs_ < kIntervalMs) return;
    lastShownMs_ = now;
    out_ << CliText(CliMessage::Waiting, japanese_).arg(done_).arg(slips_).arg(seconds) << '\n';
    out_.flush();
}

void Progress::Summary() {
    out_ << CliText(CliMessage::Summary, japanese_)
                .arg(printed_)
                .arg(slips_)
                .arg(Failed())
                .arg(clock_.elapsed() / 1000.0, 0, 'f', 1)
                .arg(PagesPerSecond(), 0, 'f', 0)
         << '\n';
    out_.flush();
}
