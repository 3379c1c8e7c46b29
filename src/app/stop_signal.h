#pragma once
// Ctrl-C and a polite kill end a run the way quitting does, so the progress reaches the disk.

namespace app {

// Installs handlers for SIGINT and SIGTERM that only raise a flag.
void InstallStopSignalHandlers();
// True once such a signal has arrived.
bool StopRequested();

}  // namespace app
