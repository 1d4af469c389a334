#include "AppTestSupport.h"

#include "app/CGuardedApplication.h"
#include "app/RunProgram.h"
#include "app/SBatchLifetime.h"
#include "app/SelectFontName.h"
#include "platform/COSVersion.h"
#include "platform/ChildExitStatus.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>

// The program as a whole: start-up, its failures and exit status, the batch
// from the command line, the interface font and errors that reach the event
// loop.
class ProgramTest : public QObject
{
    Q_OBJECT

private slots:
    // A folder or the default configuration that cannot be made ends the
    // start-up with a message naming it and exit status 1, without a box.
    void startUpFailure_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<QString>("named");
        // A symbolic link that leads nowhere stands where default.kvc is to be made.
        QTest::newRow("default.kvc cannot be written") << true << "default.kvc";
        QTest::newRow("Result is a file") << false << "Result";
    }

    void startUpFailure()
    {
        QFETCH(bool, dangling);
        QFETCH(QString, named);
        CWorkingFolder folder;
        CRecordingMessageBox messages;
        if (dangling)
            QVERIFY(QFile::link("nowhere.kvc", "default.kvc"));
        else
            QVERIFY(QFile("Result").open(QIODevice::WriteOnly));

        TFMain window;
        QString message;
        QVERIFY(!window.FormCreate(&message));
        QVERIFY2(message.contains(named), qPrintable(message));
        QCOMPARE(window.Session().Options().m_count, 0);

        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        QCOMPARE(RunProgram(application, {"x.kvc"}), 1);
        // No display: the message went to standard error, not to a box.
        QVERIFY(messages.texts.isEmpty());
    }

    // A batch whose start failed has said so and ends with 1, whatever
    // signal comes as it ends (standard error full, say): a signal finds no
    // run to stop. In a child, through the lifetime the program's main gives
    // RunProgram, its signals caught since its start.
    void signalAfterAFailedStart_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalAfterAFailedStart()
    {
        QFETCH(int, signal);
        CWorkingFolder folder;
        QVERIFY(QFile::remove("Tabulated") && QFile::link("gone", "Tabulated"));
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        const std::optional<int> status = ChildExitStatus(
            [&application, signal] {
                for (const int caught : {SIGINT, SIGTERM, SIGHUP})
                    ::signal(caught, SIG_DFL);
                SBatchLifetime lifetime;
                lifetime.interrupts.emplace(CInterruptSignals::EScope::Program);
                if (RunProgram(application, {"x.kvc"}, nullptr, &lifetime) != 1)
                    return 2;
                std::raise(signal);
                std::raise(signal);
                return 3;
            },
            std::chrono::seconds(60));
        QCOMPARE(status, std::optional<int>(1));
    }

    // The batch of the command line through the whole program: the window
    // closes at the end and the exit status tells how the batch went.
    void commandLineBatch()
    {
        CWorkingFolder folder;
        CRecordingMessageBox messages;
        const std::string copper = folder.WriteExample("cu_20keV.kvc", "copper.kvc", 100);
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        QCOMPARE(RunProgram(application, {copper}), 0);
        // An argument that names no configuration file fails the batch; the others run.
        QCOMPARE(RunProgram(application, {copper, "notes.txt"}), 1);
        QCOMPARE(RunProgram(application, {"missing.kvc"}), 1);
        QVERIFY(QFile::exists("default.kvc"));
        QVERIFY(messages.texts.isEmpty());
    }

    // No argument and no display: no window that nobody could see or close.
    void windowWithoutDisplay()
    {
        CWorkingFolder folder;
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        QCOMPARE(RunProgram(application, {}), 2);
        QVERIFY(!QFile::exists("default.kvc"));
    }

    void font_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("Windows NT 5") << "Windows NT" << "5.1.2600" << "Tahoma";
        QTest::newRow("Windows NT 10") << "Windows NT" << "10.0.19045" << "Tahoma";
        QTest::newRow("Windows NT 4") << "Windows NT" << "4.0.1381" << "Microsoft Sans Serif";
        QTest::newRow("Windows 9x") << "Windows 9x" << "4.10.2222" << "Microsoft Sans Serif";
        QTest::newRow("Linux") << "Linux" << "6.1.0" << "Platform Sans";
        QTest::newRow("unknown") << "Unknown" << "" << "Platform Sans";
        // clang-format on
    }

    void font()
    {
        QFETCH(QString, system);
        QFETCH(QString, release);
        QFETCH(QString, expected);
        const COSVersion os(system.toStdString(), release.toStdString(), "");
        QCOMPARE(SelectFontName(os, "Platform Sans"), expected);
    }

    // An exception out of a command is logged and shown once; the window
    // goes on serving its commands.
    void exceptionInAHandler()
    {
        auto& application = *static_cast<CGuardedApplication*>(QCoreApplication::instance());
        application.SetBoxesAllowed(true);
        CRecordingMessageBox messages;
        QWidget window;
        QPushButton failing("fail", &window);
        QPushButton working("work", &window);
        working.move(0, 40);
        int worked = 0;
        connect(&failing, &QPushButton::clicked, [] { throw std::runtime_error("disk on fire"); });
        connect(&working, &QPushButton::clicked, [&worked] { ++worked; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(&failing, Qt::LeftButton);
        QTRY_COMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains("disk on fire"));
        QCOMPARE(messages.captions[0], QString("Error"));
        QTest::mouseClick(&working, Qt::LeftButton);
        QCOMPARE(worked, 1);
        QTest::mouseClick(&failing, Qt::LeftButton);
        QTRY_COMPARE(messages.texts.size(), 2);
        QTest::qWait(20);
        QCOMPARE(messages.texts.size(), 2);
        application.SetBoxesAllowed(false);
    }
};

int main(int argc, char** argv)
{
    CGuardedApplication application(argc, argv);
    application.SetBoxesAllowed(false);
    ProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Program.moc"
