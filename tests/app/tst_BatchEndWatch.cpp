#include "app/CBatchEndWatch.h"
#include "platform/ChildExitStatus.h"

#include <csignal>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

// The watch of a batch's end, in a child process of its own, as it ends the
// process: the run ends with the status 7, and the window ends in time or
// never, and then the program's teardown in time or never; the display
// answers a new connection, or does not; a signal comes, or none. What the
// watch says and each question it asks go to a file.
class BatchEndWatchTest : public QObject
{
    Q_OBJECT

    struct SEnd {
        std::optional<int> status;
        QByteArray said;
    };

    enum class End { Window, Teardown, Never };

    // signal: has come as the run ends (afterWindow: as the window ends);
    // batchStatus: the batch's; stopped: the signal stopped the run.
    SEnd Watch(bool answers, End end, int signal = 0, bool afterWindow = false, int batchStatus = 7,
               bool stopped = false)
    {
        const std::string path = m_folder.filePath(QStringLiteral("said.txt")).toStdString();
        const std::optional<int> status = ChildExitStatus(
            [&] {
                std::ofstream said(path);
                const auto ask = [&] {
                    said << "asked" << std::endl;
                    return answers;
                };
                const auto say = [&](const std::string& line) { said << line << std::endl; };
                std::atomic<int> came{0};
                {
                    CBatchEndWatch watch(
                        "DISPLAY=:9", ask, say, [&came] { return came.load(); }, 100ms, 2000ms, 300ms);
                    came = afterWindow ? 0 : signal;
                    watch.RunEnded(batchStatus, stopped);
                    if (end == End::Never)
                        std::this_thread::sleep_for(60s);
                    came = signal;
                    watch.WindowEnded(batchStatus);
                    if (end == End::Teardown)
                        std::this_thread::sleep_for(60s);
                }
                return 0;
            },
            60s);
        QFile file(QString::fromStdString(path));
        return {status, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
    }

    QTemporaryDir m_folder;

private slots:
    // A window that ends as the run ends is never cut short, and its display
    // is not asked.
    void windowEndsInTime()
    {
        const SEnd end = Watch(false, End::Window);
        QCOMPARE(end.status, std::optional<int>(0));
        QCOMPARE(end.said, QByteArray());
    }

    // A teardown that waits for ever after the window has ended (on Qt's
    // connection to a display whose link froze) is cut short, without asking
    // the display, and the process ends with the batch's status.
    void teardownIsBounded()
    {
        const SEnd end = Watch(true, End::Teardown);
        QCOMPARE(end.status, std::optional<int>(7));
        QCOMPARE(end.said,
                 QByteArray("The batch has ended and its window has closed, but Korvalis has not ended 0 s "
                            "later: it waits on its display (DISPLAY=:9). Korvalis ends with the batch's "
                            "exit status, 7.\n"));
    }

    // A display that does not answer: the process ends with the batch's
    // status once the window has had its time, and says why.
    void displayDoesNotAnswer()
    {
        const SEnd end = Watch(false, End::Never);
        QCOMPARE(end.status, std::optional<int>(7));
        QCOMPARE(end.said, QByteArray("asked\nThe batch has ended and its results are written, but its window has "
                                      "not ended 0 s later and its display (DISPLAY=:9) does not answer. Korvalis "
                                      "ends with the batch's exit status, 7.\n"));
    }

    // A slow display that answers gives the window its time again, until
    // the longest time after the run's end.
    void slowDisplayIsGivenTime()
    {
        const SEnd end = Watch(true, End::Never);
        QCOMPARE(end.status, std::optional<int>(7));
        QVERIFY2(end.said.count("asked\n") >= 2, end.said.constData());
        QVERIFY2(
            end.said.endsWith("asked\nThe batch has ended and its results are written, but its window has not "
                              "ended 2 s later, though its display (DISPLAY=:9) answers. Korvalis ends with the "
                              "batch's exit status, 7.\n"),
            end.said.constData());
    }

    // A signal after the run's end, while the window has its time or during
    // the teardown, ends the process at once (before the display is asked
    // whether it answers) with the batch's own status, and says so; one that
    // stopped the run is not acted on again, whether the batch's status is
    // 128 + it or 1 for the files the run lost.
    void signalAfterTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("afterWindow");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QByteArray>("said");
        const QByteArray completed = " received after the batch had completed and its results were written: "
                                     "Korvalis ends now, without waiting on its display (DISPLAY=:9), with the "
                                     "batch's exit status, 7.\n";
        const QByteArray teardown = "The batch has ended and its window has closed, but Korvalis has not ended 0 s "
                                    "later: it waits on its display (DISPLAY=:9). Korvalis ends with the batch's "
                                    "exit status, ";
        QTest::newRow("SIGINT, window") << SIGINT << false << 7 << false << "SIGINT" + completed;
        QTest::newRow("SIGHUP, window") << SIGHUP << false << 7 << false << "SIGHUP" + completed;
        QTest::newRow("SIGTERM, teardown") << SIGTERM << true << 7 << false << "SIGTERM" + completed;
        QTest::newRow("stopped the run") << SIGTERM << true << 143 << true << teardown + "143.\n";
        QTest::newRow("stopped the run, files lost") << SIGTERM << true << 1 << true << teardown + "1.\n";
    }

    void signalAfterTheRun()
    {
        QFETCH(int, signal);
        QFETCH(bool, afterWindow);
        QFETCH(int, status);
        QFETCH(bool, stopped);
        QFETCH(QByteArray, said);
        const SEnd ended =
            Watch(false, afterWindow ? End::Teardown : End::Never, signal, afterWindow, status, stopped);
        QCOMPARE(ended.status, std::optional<int>(status));
        QCOMPARE(ended.said, said);
    }
};

QTEST_APPLESS_MAIN(BatchEndWatchTest)
#include "tst_BatchEndWatch.moc"
