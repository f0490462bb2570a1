#include "platform/stop_signal.h"

#include <csignal>
#include <cstdio>

namespace zv {

namespace {

volatile sig_atomic_t g_stop_signal = 0;

void on_stop_signal(int sig) {
    g_stop_signal = sig;
}

void install(int sig) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
}

} // namespace

void stop_signals_install() {
    install(SIGTERM);
    install(SIGINT);
}

bool stop_requested() {
    return g_stop_signal != 0;
}

int stop_exit(int rc) {
    const int sig = g_stop_signal;
    if (!sig) return rc;
    // The signal's default action ends the process without flushing what the program printed.
    fflush(stdout);
    fflush(stderr);
    signal(sig, SIG_DFL);
    raise(sig);
    return 128 + sig; // not reached: the default action of both signals ends the process
}

} // namespace zv
