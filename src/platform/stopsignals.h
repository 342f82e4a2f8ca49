#pragma once

#include <atomic>

// SIGINT and SIGTERM as stop requests: each clears the run flag, like the STOP button (a second one
// does the same, so a program that writes its files at the end always gets to write them).
namespace StopSignals {

void install(std::atomic<bool> &running);
// Writing to a closed pipe (standard output read by `head`, say) fails as a write instead of ending
// the program, so a scan still writes its files.
void ignoreBrokenPipes();
// The number of the last stop signal received, 0 when none came.
int received();
// Whether standard error is a terminal (progress is drawn only there), and standard output (status
// lines are coloured only there).
bool standardErrorIsTerminal();
bool standardOutputIsTerminal();

} // namespace StopSignals
