/*
 * Turns SIGINT and SIGTERM into a cleared run flag plus a record of the signal's number. It can
 * also ignore SIGPIPE and tell whether standard error or standard output is a terminal.
 */
#include "platform/stopsignals.h"

#include <csignal>
#include <unistd.h>

namespace StopSignals {

namespace {
std::atomic<bool> *g_running = nullptr;
// Being volatile and of type sig_atomic_t lets the handler write this value and received() read
// it.
volatile std::sig_atomic_t g_signal = 0;

void requestStop(int signal)
{
    g_signal = signal;
    if (g_running)
        g_running->store(false); // lock-free, so safe in a signal handler
}
} // namespace

void install(std::atomic<bool> &running)
{
    // The flag pointer is set before the handler is installed, so the handler never runs with it
    // unset.
    g_running = &running;
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART is set, so a blocking call interrupted by the signal returns with EINTR.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void ignoreBrokenPipes()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

int received()
{
    return int(g_signal);
}

bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

bool standardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

} // namespace StopSignals
