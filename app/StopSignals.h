// StopSignals: SIGINT and SIGTERM end a desktop run as closing the window does. The first one asks the
// shape to stop after the frame under way: the game's quit callbacks, the store's last commit and the
// log's buffered tail (stdout to a file is flushed only at exit) all still happen; the exit status is
// then 128 + the signal, as the shell reports a process it interrupted. A second signal ends the process
// at once (the default action).
#pragma once

namespace loomline::app {

void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace loomline::app
