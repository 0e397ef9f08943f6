#pragma once

#include <QElapsedTimer>
#include <QTextStream>

// The run's progress on standard error: slips done of all and pages per second (or how long the
// next slip has waited for the print system), about once a second while it lasts, and a summary
// line at the end.
class Progress {
public:
    Progress(QTextStream& out, int slips, bool japanese);
    // One slip more is done; `printed` when it gave a page.
    void SlipDone(bool printed);
    // The next slip has waited so long for the print system to take it.
    void Waiting(int seconds);
    void Summary();
    int Printed() const { return printed_; }
    int Failed() const { return done_ - printed_; }

private:
    double PagesPerSecond() const;

    QTextStream& out_;
    int slips_;
    bool japanese_;
    int done_ = 0;
    int printed_ = 0;
    qint64 lastShownMs_ = 0;
    QElapsedTimer clock_;
};
