#pragma once

#include <QByteArray>
#include <QProcess>

// How the program, started as a process of its own, ended.
struct SProgramExit {
    int status = -1;
    // Also where it had not ended in time, and was killed.
    bool crashed = true;
    // Its standard error: what the test read before, then the rest.
    QByteArray errors;
};

// Waits up to limitMs for the program to end; one that has not by then is
// killed. errors: what the test already read of its standard error.
inline SProgramExit FinishProgram(QProcess& program, int limitMs, const QByteArray& errors = {})
{
    SProgramExit result;
    if (!program.waitForFinished(limitMs)) {
        program.kill();
        program.waitForFinished();
        return result;
    }
    result.status = program.exitCode();
    result.crashed = program.exitStatus() == QProcess::CrashExit;
    result.errors = errors + program.readAllStandardError();
    return result;
}
