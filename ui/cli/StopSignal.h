#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// SIGTERM and SIGINT ask a long run to stop after the slip it is printing. The handler does only
// what is safe in one: it sets a flag and writes a byte into a pipe, whose reading end wakes the
// event loop. A second signal ends the program at once, as the signal does by default.
class StopSignal {
public:
    // Catches the signals from now on; `onRequest` runs in the event loop after one came.
    explicit StopSignal(std::function<void()> onRequest);
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Whether a signal has come; asked between slips while the event loop waits for the print.
    static bool Requested();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};
