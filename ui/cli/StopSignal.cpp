#include "ui/cli/StopSignal.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t requested = 0;
int wakeUp[2] = {-1, -1};  // the pipe: the handler writes, the event loop reads

extern "C" void OnStopSignal(int) {
    requested = 1;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignal::StopSignal(std::function<void()> onRequest) {
    requested = 0;
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
    if (wakeUp[0] >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(wakeUp[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [onRequest = std::move(onRequest)] {
            char bytes[16];
            while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
            }
            onRequest();
        });
    }
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on (a print job being sent); a second signal ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

StopSignal::~StopSignal() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    notifier_.reset();
    for (int& end : wakeUp) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

bool StopSignal::Requested() { return requested != 0; }
