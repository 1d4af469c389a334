#include "app/CBatchEndWatch.h"
#include "platform/ChildExitStatus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

// The watch of a batch's end, in a child process of its own, as it ends the
// process: the run ends with the status 7, and the window ends in time or
// never, and then the program's teardown in time or never; the display
// answers a new connection, or does not. What the watch says and each
// question it asks go to a file.
class BatchEndWatchTest : public QObject
{
    Q_OBJECT

    struct SEnd {
        std::optional<int> status;
        QByteArray said;
    };

    enum class End { Window, Teardown, Never };

    SEnd Watch(bool answers, End end)
    {
        const std::string path = m_folder.filePath(QStringLiteral("said.txt")).toStdString();
        const std::optional<int> status = ChildExitStatus(
            [&] {
                std::ofstream said(path);
                const auto ask = [&] {
                    said << "asked" << std::endl;
                    return answers;
                };
                {
                    CBatchEndWatch watch("DISPLAY=:9", ask, said, 100ms, 2000ms, 300ms);
                    watch.RunEnded(7);
                    if (end == End::Never)
                        std::this_thread::sleep_for(60s);
                    watch.WindowEnded(7);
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
};

QTEST_APPLESS_MAIN(BatchEndWatchTest)
#include "tst_BatchEndWatch.moc"
