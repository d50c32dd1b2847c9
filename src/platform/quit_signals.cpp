#include <csignal>
#include <signal.h>

#include "platform/host_common.h"

namespace {

volatile std::sig_atomic_t quit_signal = 0;

void note_quit_signal(int) { quit_signal = 1; }

}  // namespace

// The handler is taken back after the first signal, so a second Ctrl-C still stops a program that hangs.
void install_quit_signals() {
    struct sigaction action {};
    action.sa_handler = note_quit_signal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quit_signal_received() { return quit_signal != 0; }
