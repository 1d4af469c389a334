#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>

// How the program, started as a process of its own, ended.
struct SProgramExit {
    int status = -1;
    // Also where it had not ended in time, and was killed.
    bool crashed = true;
    // Its standard error: what the test read before, then the rest.
    QByteArray errors;
};

// Reads the program's standard error into errors (what it said so far) until
// it holds text; false where the program ended, or said nothing for a
// while, first.
inline bool ReadErrorsUntil(QProcess& program, QByteArray& errors, const QByteArray& text)
{
    while (!errors.contains(text)) {
        if (!program.waitForReadyRead(120000))
            return false;
        errors += program.readAllStandardError();
    }
    return true;
}

// Waits up to limitMs for the program to end; one that has not by then is
// killed. errors: what the test already read of its standard error.
inline SProgramExit FinishProgram(QProcess& program, int limitMs, const QByteArray& errors = {})
{
    SProgramExit result;
    if (!program.waitForFinished(limitMs) && program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        result.errors = errors + program.readAllStandardError() + "\n[not ended within the limit, killed]\n";
        return result;
    }
    if (program.error() == QProcess::FailedToStart) {
        result.errors = "[did not start: " + program.errorString().toUtf8() + "]\n";
        return result;
    }
    result.status = program.exitCode();
    result.crashed = program.exitStatus() == QProcess::CrashExit;
    result.errors = errors + program.readAllStandardError();
    return result;
}

// Reads from the descriptor until what it gave holds text; false where it
// ended first, or gave nothing for a minute.
inline bool ReadUntil(int descriptor, QByteArray& read, const QByteArray& text)
{
    while (!read.contains(text)) {
        pollfd wait{descriptor, POLLIN, 0};
        char buffer[4096];
        const ssize_t got = ::poll(&wait, 1, 60000) == 1 ? ::read(descriptor, buffer, sizeof(buffer)) : -1;
        if (got <= 0)
            return false;
        read.append(buffer, got);
    }
    return true;
}

// Fills the pipe whose write end is given until it takes no more: a reader
// that stopped reading long ago.
inline void FillPipe(int writeEnd)
{
    const int flags = ::fcntl(writeEnd, F_GETFL);
    ::fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
    const QByteArray line(63, 'x');
    while (::write(writeEnd, (line + '\n').constData(), 64) == 64) {
    }
    ::fcntl(writeEnd, F_SETFL, flags);
}

// The line a stopped batch of runs run points ends with, read from its
// standard error: the run point the stop cut (or the last that was
// complete) and the run points after it that ran no electron, by the
// words and counts the line gives.
struct SStopLine {
    bool found = false;
    int run = 0;
    bool complete = false;
    int later = 0;
};

inline SStopLine ReadStopLine(const QByteArray& errors, const QString& signal, int runs, int electrons)
{
    const QRegularExpression stop(
        "Interrupted: Stopped by " + signal + "(:| after) run point (\\d+)/" + QString::number(runs)
        + " \\(folder [^)]*\\) (was complete|was cut after \\d+ of " + QString::number(electrons)
        + " electrons[^;]*); .*the (\\d+) run points after it ran no electron\\.\n");
    const QRegularExpressionMatch said = stop.match(QString::fromUtf8(errors));
    if (!said.hasMatch())
        return {};
    return {true, said.captured(2).toInt(), said.captured(3) == "was complete", said.captured(4).toInt()};
}

// The rows of a test over signals: its columns "signal" and "name", and a
// row for each signal, named as the program names it.
inline void AddSignalRows(std::initializer_list<int> caught)
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    for (const int signal : caught) {
        const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        QTest::newRow(name) << signal << QString::fromLatin1(name);
    }
}
