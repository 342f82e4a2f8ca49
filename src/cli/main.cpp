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

void requestStop(int)
{
    g_running.store(false); // like the STOP button: the current row finishes
}
} // namespace

int main(int argc, char *argv[])
{
    MemoryTuning::returnLargeBuffersToSystem();
    QCoreApplication app(argc, argv);
    struct sigaction action = {};
    action.sa_handler = requestStop;
    action.sa_flags = SA_RESETHAND; // a second signal ends the program at once
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliStreams streams{out, err, &in, isatty(STDERR_FILENO) == 1};
    return CliRun::run(app.arguments().mid(1), streams, g_running);
}
