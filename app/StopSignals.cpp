// The stop request: a flag the handler sets, read by the shapes between frames.
#include "app/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace loomline::app {

namespace {
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) {
    gStopSignal = sig;
    std::signal(sig, SIG_DFL);  // a second one ends the process at once
}
}  // namespace

void InstallStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal() { return gStopSignal; }

}  // namespace loomline::app
