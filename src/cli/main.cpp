#include "cli/clirun.h"
#include "platform/memorytuning.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
std::atomic<bool> g_running{true};
volatile std::sig_atomic_t g_signal = 0;

void requestStop(int signal)
{
    // like the STOP button: the current row finishes, for a second at most; a second signal does the
    // same, so the output files are always written
    g_signal = signal;
    g_running.store(false);
}
} // namespace

int main(int argc, char *argv[])
{
    MemoryTuning::returnLargeBuffersToSystem();
    QCoreApplication app(argc, argv);
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliStreams streams{out, err, &in, isatty(STDERR_FILENO) == 1};
    const int status = CliRun::run(app.arguments().mid(1), streams, g_running);
    // an interrupted scan never passes for a complete one: the shell's 128 + signal number
    return g_signal != 0 ? 128 + int(g_signal) : status;
}
