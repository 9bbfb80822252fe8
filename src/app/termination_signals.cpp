/*
 * Turns termination signals into a Qt signal. The handler writes the signal number as one byte
 * into one end of a socket pair. A socket notifier on the other end wakes Drain on the event
 * loop's thread, which reads that byte and emits received. The constructor saves each earlier
 * handler, and the destructor restores them.
 */
#include "app/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace orvane {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// A signal handler may do next to nothing: it writes the signal's number into a socket that
// the window's event loop watches.
int gSocket[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> gPrevious;

void OnSignal(int number) {
    // Only the low byte is sent; SIGTERM, SIGHUP and SIGINT fit in it.
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(gSocket[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Without the socket pair no handler is installed and notifier_ stays null, which tells the
    // destructor there is nothing to undo.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSocket) != 0) return;
    notifier_ = new QSocketNotifier(gSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume rather than fail.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    }
    delete notifier_;
    ::close(gSocket[0]);
    ::close(gSocket[1]);
    gSocket[0] = gSocket[1] = -1;
}

void TerminationSignals::Drain() {
    unsigned char byte = 0;
    if (::read(gSocket[1], &byte, 1) == 1) emit received(byte);
}

}  // namespace orvane
