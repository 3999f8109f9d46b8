#pragma once

namespace galley {

// SIGINT and SIGTERM during a headless run: the handler only notes the signal; the script stops
// between two frames, the game's temporary save folder is removed as at a normal end, and galley
// exits 128 + the signal (130, 143). A second signal ends the process at once.
void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
inline bool StopRequested() {
    return StopSignal() != 0;
}
// "SIGINT" / "SIGTERM".
const char* StopSignalName();

} // namespace galley
