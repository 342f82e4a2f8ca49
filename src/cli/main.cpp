/*
 * Program entry: it hands large freed buffers back to the system, installs stop signals on a
 * shared flag, ignores broken pipes, and wraps standard input, output and error into CliStreams
 * for CliRun::run. A received signal overrides the run's status, e.g. signal 2 gives exit status
 * 130.
 */
#include "cli/clirun.h"
#include "platform/memorytuning.h"
#include "platform/stopsignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <atomic>
#include <cstdio>

int main(int argc, char *argv[])
{
    MemoryTuning::returnLargeBuffersToSystem();
    QCoreApplication app(argc, argv);
    static std::atomic<bool> running{true};
    StopSignals::install(running);
    StopSignals::ignoreBrokenPipes();

    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliStreams streams{out, err, &in, StopSignals::standardErrorIsTerminal(),
                       StopSignals::standardOutputIsTerminal() && qEnvironmentVariableIsEmpty("NO_COLOR")};
    const int status = CliRun::run(app.arguments().mid(1), streams, running);
    // an interrupted scan never passes for a complete one: the shell's 128 + signal number
    const int signal = StopSignals::received();
    return signal != 0 ? 128 + signal : status;
}
