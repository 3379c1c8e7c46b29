/*
 * The handler only sets a flag and the run polls it, so the saving happens in ordinary code.
 */
#include "app/stop_signal.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t gStopRequested = 0;

extern "C" void OnStopSignal(int) {
    gStopRequested = 1;
}
}  // namespace

void InstallStopSignalHandlers() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() {
    return gStopRequested != 0;
}

}  // namespace app
