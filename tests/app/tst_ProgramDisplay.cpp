#include "ProgramExit.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// An X server of the test's own (Xvfb, which the install script installs),
// at a display number it chooses itself, reporting every client that
// connects on its standard error.
class CTestDisplay
{
public:
    bool Start()
    {
        int numberPipe[2];
        if (!m_log.open() || pipe2(numberPipe, O_CLOEXEC) != 0)
            return false;
        const int writeEnd = numberPipe[1];
        m_server.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, 3); });
        m_server.setStandardErrorFile(m_log.fileName());
        m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "3", "-nolisten", "tcp", "-noreset", "-audit", "2",
                                                "-screen", "0", "1024x768x24"});
        ::close(writeEnd);
        m_number = ReadNumber(numberPipe[0]);
        ::close(numberPipe[0]);
        return m_number >= 0;
    }

    ~CTestDisplay()
    {
        Signal(SIGCONT);
        m_server.kill();
        m_server.waitForFinished();
    }

    QString Name() const { return QStringLiteral(":%1").arg(m_number); }
    QByteArray SocketPath() const { return "/tmp/.X11-unix/X" + QByteArray::number(m_number); }
    void Signal(int signal) const
    {
        if (m_server.processId() > 0)
            ::kill(static_cast<pid_t>(m_server.processId()), signal);
    }
    // The clients that connected so far.
    int Connections()
    {
        QFile log(m_log.fileName());
        return log.open(QIODevice::ReadOnly) ? static_cast<int>(log.readAll().count(" connected from ")) : -1;
    }

private:
    static int ReadNumber(int readEnd)
    {
        QByteArray number;
        char c = 0;
        pollfd wait{readEnd, POLLIN, 0};
        while (::poll(&wait, 1, 60000) == 1 && ::read(readEnd, &c, 1) == 1 && c != '\n')
            number += c;
        bool ok = false;
        const int value = number.toInt(&ok);
        return ok ? value : -1;
    }

    QProcess m_server;
    int m_number = -1;
    // What the server says, its clients among it.
    QTemporaryFile m_log;
};

// Carries connections from a TCP port of 127.0.0.1 to a display's socket,
// holding what goes each way for a delay: a display across a long link. A
// link that freezes stops carrying the connections open then, while new ones
// still go through; one that holds all but the first accepts every later
// connection and carries nothing of it. Where cutAt is given, a connection
// whose client sends those bytes is closed there, both ways, what came with
// them unsent: its server gone at that moment of the client's.
class CDelayingProxy
{
public:
    CDelayingProxy(QByteArray socketPath, std::chrono::milliseconds delay, bool holdAllButFirst = false,
                   QByteArray cutAt = {})
        : m_socketPath(std::move(socketPath)),
          m_delay(delay),
          m_holdAllButFirst(holdAllButFirst),
          m_cutAt(std::move(cutAt))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(m_listener, 8) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
        if (::pipe2(m_stop, O_CLOEXEC) == 0 && m_port > 6000)
            m_thread = std::thread([this] { Run(); });
    }

    ~CDelayingProxy()
    {
        if (m_thread.joinable()) {
            ::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (const SFlow& flow : m_flows)
            ::close(flow.from);
        for (const int held : m_held)
            ::close(held);
        ::close(m_listener);
    }

    // The connections open now carry nothing more, in either direction.
    void Freeze() { m_freeze = true; }
    // Whether a connection was closed at cutAt.
    bool Cut() const { return m_cut; }
    // The connections accepted so far.
    int Accepted() const { return m_accepted; }

    // The display name that leads through the proxy; "" when it did not start.
    QString Display() const
    {
        return m_thread.joinable() ? QStringLiteral("127.0.0.1:%1").arg(m_port - 6000) : QString();
    }

private:
    struct SFlow {
        int from = -1;
        int to = -1;
        std::deque<std::pair<Clock::time_point, std::string>> held;
        bool frozen = false;
        // The end of what came so far, where cutAt may begin.
        std::string tail;
    };

    // Whether the bytes that came on the flow, after what came before,
    // hold cutAt.
    bool HoldsCut(SFlow& flow, const char* bytes, ssize_t count) const
    {
        if (m_cutAt.isEmpty())
            return false;
        flow.tail.append(bytes, static_cast<std::size_t>(count));
        const bool holds = flow.tail.find(m_cutAt.toStdString()) != std::string::npos;
        flow.tail.erase(0, flow.tail.size() - std::min<std::size_t>(flow.tail.size(), m_cutAt.size()));
        return holds;
    }

    void Accept()
    {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_holdAllButFirst && m_accepted++ > 0) {
            m_held.push_back(client);
            return;
        }
        if (!m_holdAllButFirst)
            ++m_accepted;
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_socketPath.constData(), m_socketPath.size());
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        m_flows.push_back({client, server, {}, false, {}});
        m_flows.push_back({server, client, {}, false, {}});
    }

    // Sends what is due; the wait until the next is, in milliseconds, -1 when
    // nothing is held.
    int Forward()
    {
        int wait = -1;
        const Clock::time_point now = Clock::now();
        for (SFlow& flow : m_flows) {
            while (!flow.frozen && !flow.held.empty() && flow.held.front().first <= now) {
                const std::string& bytes = flow.held.front().second;
                (void)!::send(flow.to, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                flow.held.pop_front();
            }
            if (!flow.frozen && !flow.held.empty()) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(flow.held.front().first - now);
                wait = wait < 0 ? static_cast<int>(left.count()) : std::min(wait, static_cast<int>(left.count()));
            }
        }
        return wait;
    }

    void Run()
    {
        for (;;) {
            if (m_freeze.exchange(false))
                for (SFlow& flow : m_flows)
                    flow.frozen = true;
            std::vector<pollfd> waits{{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const SFlow& flow : m_flows)
                waits.push_back({flow.frozen ? -1 : flow.from, POLLIN, 0});
            const int due = Forward();
            ::poll(waits.data(), waits.size(), due < 0 ? 50 : std::min(due, 50));
            if (waits[0].revents != 0)
                return;
            if (waits[1].revents != 0)
                Accept();
            for (std::size_t i = 2; i < waits.size(); ++i) {
                char buffer[65536];
                const ssize_t got = waits[i].revents != 0 ? ::read(waits[i].fd, buffer, sizeof(buffer)) : -1;
                SFlow& flow = m_flows[i - 2];
                if (got > 0 && HoldsCut(flow, buffer, got)) {
                    m_cut = true;
                    ::shutdown(flow.from, SHUT_RDWR);
                    ::shutdown(flow.to, SHUT_RDWR);
                } else if (got > 0) {
                    flow.held.emplace_back(Clock::now() + m_delay, std::string(buffer, got));
                } else if (got == 0) {
                    ::shutdown(flow.to, SHUT_WR);
                }
            }
        }
    }

    QByteArray m_socketPath;
    std::chrono::milliseconds m_delay;
    bool m_holdAllButFirst = false;
    QByteArray m_cutAt;
    std::atomic<bool> m_cut{false};
    std::atomic<int> m_accepted{0};
    std::vector<int> m_held;
    std::atomic<bool> m_freeze{false};
    int m_listener = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::vector<SFlow> m_flows;
    std::thread m_thread;
};

}  // namespace

// The program on a display server of the test's own: Qt starts its platform
// once, however slowly the display answers; a batch ends with its status
// where the display stops answering after the run, and says which run point
// was cut where the display goes away during it. Each case starts its own
// server and the program as a process of its own, with the display variables
// its case sets alone.
class ProgramDisplayTest : public QObject
{
    Q_OBJECT

    using SExit = SProgramExit;

    // The silicon example: one run point of 10 electrons, or (scan) 40 run
    // points of the electrons given each (300: some 3 s in all offscreen).
    void WriteCase(const QString& name, bool scan, int electrons = 300)
    {
        QFile example(QStringLiteral(KORVALIS_EXAMPLES_DIR "/si_5to25keV.kvc"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QByteArray text = example.readAll();
        text.replace("\nNbElectron=1000", "\nNbElectron=" + QByteArray::number(scan ? electrons : 10));
        text.replace("\nEndEnergy=25", scan ? "\nEndEnergy=24.5" : "\nEndEnergy=5");
        text.replace("\nStepEnergy=5", scan ? "\nStepEnergy=0.5" : "\nStepEnergy=5");
        text.replace("\nNbStepEnergy=5", scan ? "\nNbStepEnergy=40" : "\nNbStepEnergy=1");
        QFile file(m_folder->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Starts the program on the display, its window alone where file is
    // empty; remote: as a client across a link,
    // which cannot share the server's memory; adjust: changes the
    // environment further.
    void Start(QProcess& program, const QString& display, const QString& file, bool remote = false,
               const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                 "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_XCB_NO_MITSHM"})
            environment.remove(QString::fromLatin1(name));
        if (remote)
            environment.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        if (adjust)
            adjust(environment);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(m_folder->path());
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(KORVALIS_PROGRAM), file.isEmpty() ? QStringList() : QStringList{file});
    }

    // A crash that the case makes on purpose ends the program by the
    // system's default action, also under the address sanitizer, whose
    // handler would report it as a finding of its own.
    static void LeaveCrashesToTheSystem(QProcessEnvironment& environment)
    {
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS"))
                                                               + QStringLiteral(":handle_segv=0:handle_sigbus=0"));
    }

    static SExit Finish(QProcess& program, const QByteArray& errors = {})
    {
        return FinishProgram(program, 180000, errors);
    }

    // The scan on the test's display, which gets the signal once the third
    // run point has started.
    SExit ScanWithDisplaySignalled(int signal)
    {
        QProcess program;
        Start(program, m_display->Name(), QStringLiteral("scan.kvc"));
        QByteArray errors;
        if (!ReadErrorsUntil(program, errors, "3/40"))
            return Finish(program, errors);
        m_display->Signal(signal);
        return Finish(program, errors);
    }

    // The run points of long.kvc that hold result files, where they come
    // first and the others hold none; -1 where they do not.
    int RunPointsWithResults() const
    {
        int with = 0;
        for (int run = 1; run <= 40; ++run) {
            if (ResultFiles(run, QStringLiteral("long")).isEmpty())
                continue;
            if (with != run - 1)
                return -1;
            ++with;
        }
        return with;
    }

    // The result files of a run point's folder, Option.kvc and Warnings.txt
    // aside.
    QStringList ResultFiles(int run, const QString& name = QStringLiteral("scan")) const
    {
        QStringList files =
            QDir(m_folder->filePath(QStringLiteral("Result/%1_%2").arg(name).arg(run, 3, 10, QChar('0'))))
                .entryList(QDir::Files);
        files.removeAll(QStringLiteral("Option.kvc"));
        files.removeAll(QStringLiteral("Warnings.txt"));
        return files;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<CTestDisplay> m_display;

private slots:
    // Where the test was started with SIGCHLD ignored, the system would reap
    // the program unseen and its exit status would be lost.
    void initTestCase() { ::signal(SIGCHLD, SIG_DFL); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        WriteCase(QStringLiteral("one.kvc"), false);
        WriteCase(QStringLiteral("scan.kvc"), true);
        WriteCase(QStringLiteral("long.kvc"), true, 6000);
        m_display = std::make_unique<CTestDisplay>();
        QVERIFY2(m_display->Start(), "Xvfb did not start: scripts/install.sh installs it");
    }

    void cleanup() { m_display.reset(); }

    // A batch on a display that answers, at once or across a slow link (a
    // round trip of 200 ms, where Qt takes some 12 s to start): Qt starts its
    // platform there once, after the one connection that asks whether the
    // display answers, and the batch runs on it, saying nothing of a
    // platform.
    void oneStart_data()
    {
        QTest::addColumn<int>("delay");  // each way, in milliseconds; 0: no proxy
        QTest::newRow("local") << 0;
        QTest::newRow("slow link") << 100;
    }

    void oneStart()
    {
        QFETCH(int, delay);
        std::unique_ptr<CDelayingProxy> proxy;
        QString display = m_display->Name();
        if (delay > 0) {
            proxy = std::make_unique<CDelayingProxy>(m_display->SocketPath(), std::chrono::milliseconds(delay));
            display = proxy->Display();
            QVERIFY(!display.isEmpty());
        }
        QProcess program;
        Start(program, display, QStringLiteral("one.kvc"), delay > 0);
        const SExit exit = Finish(program);
        QVERIFY2(!exit.crashed && exit.status == 0, exit.errors.constData());
        QVERIFY2(exit.errors.contains("End Simulation"), exit.errors.constData());
        for (const char* said : {"platform", "offscreen", "display"})
            QVERIFY2(!exit.errors.contains(said), exit.errors.constData());
        QCOMPARE(m_display->Connections(), 2);
    }

    // The display server stopped while a batch runs: the worker goes on and
    // writes every run point, and the program ends with the batch's status
    // some 15 s after the run (10 s, then 5 s for the display to answer a new
    // connection), saying why, where its window would wait on the display for
    // ever.
    void displayStopsAnswering()
    {
        const SExit exit = ScanWithDisplaySignalled(SIGSTOP);
        // The end of what it said: a failure's message holds some 1,000 characters.
        QVERIFY2(!exit.crashed && exit.status == 0,
                 (QByteArray::number(exit.status) + ": " + exit.errors.right(900)).constData());
        QCOMPARE(exit.errors.count("End Simulation"), 40);
        QVERIFY2(
            exit.errors.contains("The batch has ended and its results are written, but its window has not ended "
                                 "10 s later and its display (DISPLAY="
                                 + m_display->Name().toUtf8()
                                 + ") does not answer. Korvalis ends with the "
                                   "batch's exit status, 0.\n"),
            exit.errors.constData());
        QVERIFY(!ResultFiles(40).isEmpty());
    }

    // The display server gone while a batch runs: the run stops as a signal
    // stops it, the program names the run point it cut and says how many ran
    // no electron, after Qt's own line, and ends with the status 1; no run
    // point after the cut holds a result file.
    void displayGoesAway()
    {
        const SExit exit = ScanWithDisplaySignalled(SIGKILL);
        QVERIFY2(!exit.crashed && exit.status == 1, exit.errors.constData());
        QVERIFY2(exit.errors.contains("The X11 connection broke"), exit.errors.constData());
        const QRegularExpression stop(
            "Stopped as its display \\(DISPLAY=" + QRegularExpression::escape(m_display->Name())
            + "\\) went away(:| after) run point (\\d+)/40 \\(folder [^)]*\\) (was complete|was cut after [^;]*); "
              ".*the (\\d+) run points after it ran no electron\\.\n");
        const QRegularExpressionMatch said = stop.match(QString::fromUtf8(exit.errors));
        QVERIFY2(said.hasMatch(), exit.errors.constData());
        const int run = said.captured(2).toInt();
        QCOMPARE(said.captured(4).toInt(), 40 - run);
        QVERIFY(run >= 3 && run < 40);
        QVERIFY(!ResultFiles(run - 1).isEmpty());
        QCOMPARE(ResultFiles(run).isEmpty(), said.captured(3) != "was complete");
        for (int later = run + 1; later <= 40; ++later)
            QVERIFY2(ResultFiles(later).isEmpty(), qPrintable(ResultFiles(later).join(' ')));
    }

    // Standard error that nobody reads (a parent that reads only once its
    // child has ended), full as the program starts or once the batch runs:
    // it holds neither Qt's start, whose messages wait among the console's
    // lines (Qt says one where XDG_RUNTIME_DIR is not set), nor the window,
    // nor the batch. Where the X server goes away, the program ends with the
    // status 1, as where standard error is read: a batch stops its run, and
    // the run points before the cut hold their result files, and none after
    // it.
    void unreadStandardErrorAndTheDisplayGone_data()
    {
        QTest::addColumn<bool>("fullAtStart");
        QTest::addColumn<QString>("file");  // none: the window alone
        QTest::newRow("batch, full as the program starts") << true << QStringLiteral("long.kvc");
        QTest::newRow("batch, full once the batch runs") << false << QStringLiteral("long.kvc");
        QTest::newRow("window, full as the program starts") << true << QString();
    }

    void unreadStandardErrorAndTheDisplayGone()
    {
        QFETCH(bool, fullAtStart);
        QFETCH(QString, file);
        int ends[2] = {-1, -1};
        QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
        ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        if (fullAtStart)
            FillPipe(ends[1]);
        QProcess program;
        program.setChildProcessModifier([errors = ends[1]] { ::dup2(errors, STDERR_FILENO); });
        Start(program, m_display->Name(), file, false,
              [](QProcessEnvironment& environment) { environment.remove(QStringLiteral("XDG_RUNTIME_DIR")); });
        QByteArray read;
        if (!fullAtStart) {
            QVERIFY2(ReadUntil(ends[0], read, "1/40"), read.constData());
            FillPipe(ends[1]);
        }
        ::close(ends[1]);
        // The third run point written, or the window made (its start-up
        // writes default.kvc). A file still being written does not count:
        // the temporary file of the folder's Option.kvc, listed until its
        // rename, would end the wait and then fail the check after it.
        const auto started = [&] {
            if (file.isEmpty())
                return QFile::exists(m_folder->filePath(QStringLiteral("default.kvc")));
            const QStringList files = ResultFiles(3, QStringLiteral("long"));
            return std::any_of(files.begin(), files.end(),
                               [](const QString& name) { return !name.endsWith(QStringLiteral(".tmp")); });
        };
        QVERIFY(WaitUntil([&] { return started() || program.waitForFinished(1); }, 120s));
        QVERIFY(started() && program.state() == QProcess::Running);
        m_display->Signal(SIGKILL);
        // Nothing more is read until the program has ended.
        const SExit exit = Finish(program);
        ::close(ends[0]);
        QVERIFY(!exit.crashed);
        QCOMPARE(exit.status, 1);
        const int whole = RunPointsWithResults();
        QVERIFY2(file.isEmpty() ? whole == 0 : whole >= 3 && whole < 40, QByteArray::number(whole).constData());
    }

    // A forwarded display whose link freezes while a batch runs (the
    // connections open then carry nothing more, new ones still go through):
    // the run goes on to its end, and the program ends with its status,
    // whether its window or only its teardown waits on the frozen link.
    void linkFreezes()
    {
        CDelayingProxy proxy(m_display->SocketPath(), 0ms);
        QVERIFY(!proxy.Display().isEmpty());
        QProcess program;
        Start(program, proxy.Display(), QStringLiteral("scan.kvc"), true);
        QByteArray errors;
        QVERIFY2(ReadErrorsUntil(program, errors, "3/40"), errors.constData());
        proxy.Freeze();
        const SExit exit = Finish(program, errors);
        QVERIFY2(!exit.crashed && exit.status == 0, exit.errors.constData());
        QCOMPARE(exit.errors.count("End Simulation"), 40);
        QVERIFY(!ResultFiles(40).isEmpty());
    }

    // A stop asked while the display server is stopped, the window's thread
    // waiting on it: the run stops at its next check, whatever that thread
    // does; the stop line names the run point cut, every claim of it holds
    // against the folders, and the program ends with the signal's status. A
    // closed terminal's SIGHUP stops it as SIGTERM does.
    void stopWhileDisplayStopped_data() { AddSignalRows({SIGTERM, SIGHUP}); }

    void stopWhileDisplayStopped()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        QProcess program;
        // However the test was started, the program can be stopped.
        program.setChildProcessModifier([signal] { ::signal(signal, SIG_DFL); });
        Start(program, m_display->Name(), QStringLiteral("long.kvc"));
        QByteArray errors;
        QVERIFY2(ReadErrorsUntil(program, errors, "3/40"), errors.constData());
        m_display->Signal(SIGSTOP);
        std::this_thread::sleep_for(3s);
        ::kill(static_cast<pid_t>(program.processId()), signal);
        const SExit exit = Finish(program, errors);
        QVERIFY2(!exit.crashed && exit.status == 128 + signal, exit.errors.constData());
        const SStopLine said = ReadStopLine(exit.errors, name, 40, 6000);
        QVERIFY2(said.found, exit.errors.constData());
        QCOMPARE(said.later, 40 - said.run);
        QCOMPARE(ResultFiles(said.run, QStringLiteral("long")).isEmpty(), !said.complete);
        for (int later = said.run + 1; later <= 40; ++later)
            QVERIFY(ResultFiles(later, QStringLiteral("long")).isEmpty());
    }

    // A signal once the run has ended, while the window waits on a display
    // that stopped answering (its server stopped during the run): there is no
    // run left to stop, and the program ends at once, saying so, with the
    // batch's own status, its results all written, rather than when the end
    // watch would end it. A signal that comes as the run ends, before its
    // end is known, stops it after its last run point: its status and stop
    // line say so.
    void signalAfterTheRun_data() { AddSignalRows({SIGINT, SIGTERM, SIGHUP}); }

    void signalAfterTheRun()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        QProcess program;
        program.setChildProcessModifier([signal] { ::signal(signal, SIG_DFL); });
        Start(program, m_display->Name(), QStringLiteral("scan.kvc"));
        QByteArray errors;
        QVERIFY2(ReadErrorsUntil(program, errors, "3/40"), errors.constData());
        m_display->Signal(SIGSTOP);
        while (errors.count("End Simulation") < 40 && program.waitForReadyRead(120000))
            errors += program.readAllStandardError();
        QCOMPARE(errors.count("End Simulation"), 40);
        ::kill(static_cast<pid_t>(program.processId()), signal);
        const SExit exit = Finish(program, errors);
        QVERIFY(!exit.crashed);
        QVERIFY(!ResultFiles(40).isEmpty());
        if (exit.status == 128 + signal) {
            QVERIFY2(
                exit.errors.contains("Interrupted: Stopped by " + name.toUtf8() + " after run point 40/40 (folder "),
                exit.errors.constData());
            QVERIFY2(exit.errors.contains(") was complete; no run point came after it.\n"), exit.errors.constData());
            return;
        }
        QVERIFY2(exit.status == 0, exit.errors.constData());
        QVERIFY2(exit.errors.endsWith(name.toUtf8()
                                      + " received after the batch had completed and its results were written: "
                                        "Korvalis ends now, without waiting on its display (DISPLAY="
                                      + m_display->Name().toUtf8() + "), with the batch's exit status, 0.\n"),
                 exit.errors.constData());
        QVERIFY2(!exit.errors.contains("Stopped by"), exit.errors.constData());
    }

    // The X server gone before the batch starts: as the window is made,
    // after Qt's start (the link that carries Qt's connection closed where
    // Qt's X platform first sends the program's name, "Korvalis", the class
    // of the main window as it is shown), or in the middle of Qt's start
    // (closed where the X library asks for the keyboard extension as it
    // opens the display, which ends the program through the X library, or
    // where Qt's X platform asks for the names it needs, whose replies it
    // then lacks and crashes on). Nothing of the batch has run, and it
    // starts again offscreen, saying why, and runs whole. A crash after Qt's
    // start is the program's own, not Qt's: where the main window crashes as
    // it is made (a constructor of Qt's own, loaded before Qt's, crashes), the
    // program ends by the crash, saying nothing of a start offscreen, and
    // runs nothing.
    void startEndsBeforeTheBatch_data()
    {
        QTest::addColumn<QByteArray>("cutAt");  // none: the link is not cut
        QTest::addColumn<bool>("windowCrashes");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("display gone as the window is shown")
            << QByteArray("Korvalis") << false << QByteArray(") went away before the batch started");
        QTest::newRow("display gone: the X library's end") << QByteArray("XKEYBOARD") << false << QByteArray();
        QTest::newRow("display gone: Qt's crash") << QByteArray("_NET_WM_NAME") << false << QByteArray();
        QTest::newRow("the main window crashes") << QByteArray() << true << QByteArray();
    }

    void startEndsBeforeTheBatch()
    {
        QFETCH(QByteArray, cutAt);
        QFETCH(bool, windowCrashes);
        QFETCH(QByteArray, why);
        CDelayingProxy proxy(m_display->SocketPath(), 0ms, false, cutAt);
        QVERIFY(!proxy.Display().isEmpty());
        QProcess program;
        program.setChildProcessModifier([] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        });
        Start(program, proxy.Display(), QStringLiteral("scan.kvc"), true, [windowCrashes](QProcessEnvironment& e) {
            if (!windowCrashes)
                return;
            e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KORVALIS_CRASHING_WINDOW));
            // Under the address sanitizer, whose library would come first.
            e.insert(QStringLiteral("ASAN_OPTIONS"),
                     e.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
            LeaveCrashesToTheSystem(e);
        });
        const SExit exit = Finish(program);
        QCOMPARE(proxy.Cut(), !cutAt.isEmpty());
        if (windowCrashes) {
            // Ended by a signal (QProcess gives its number), not killed by the test.
            QVERIFY2(exit.crashed && exit.status > 0 && !exit.errors.contains("offscreen"), exit.errors.constData());
            QVERIFY(ResultFiles(1).isEmpty());
            return;
        }
        QVERIFY2(!exit.crashed && exit.status == 0, exit.errors.constData());
        // In the middle of Qt's start, the words depend on where Qt met the
        // loss.
        const QByteArray said =
            why.isEmpty() ? QByteArray() : "The display (DISPLAY=" + proxy.Display().toUtf8() + why;
        QVERIFY2(exit.errors.contains(said + "; the batch runs offscreen, without a window.\n"),
                 exit.errors.constData());
        QCOMPARE(exit.errors.count("End Simulation"), 40);
        QVERIFY(!ResultFiles(40).isEmpty());
    }

    // A display that answers the probe, then holds Qt's own connection (a
    // link that froze, a server that hung, in between): the batch says so
    // and runs offscreen once Qt's start has waited 10 s in one call.
    void displayHoldsQtsConnection()
    {
        CDelayingProxy proxy(m_display->SocketPath(), 0ms, true);
        QVERIFY(!proxy.Display().isEmpty());
        QProcess program;
        const Clock::time_point start = Clock::now();
        Start(program, proxy.Display(), QStringLiteral("one.kvc"), true);
        const SExit exit = Finish(program);
        QVERIFY2(!exit.crashed && exit.status == 0, exit.errors.constData());
        QVERIFY2(
            exit.errors.startsWith("The display (DISPLAY=" + proxy.Display().toUtf8()
                                   + ") answered, but Qt's start on it has waited 10 s for an answer; the batch "
                                     "runs offscreen, without a window.\n"),
            exit.errors.constData());
        QCOMPARE(exit.errors.count("End Simulation"), 1);
        QVERIFY(Clock::now() - start < 60s);
    }

    // A signal while Qt's start waits on a display that holds its
    // connection, before the batch has started: the program ends at once,
    // with the signal's status and one line saying that no run point had
    // started, rather than when the stall rule would start it again
    // offscreen; nothing was run. A SIGSEGV or SIGBUS that a process sends
    // is no crash of Qt's start: it ends the program as it would by default,
    // which says nothing of a start offscreen.
    void signalInQtsStart_data()
    {
        AddSignalRows({SIGINT, SIGTERM, SIGHUP});
        QTest::newRow("SIGSEGV sent") << SIGSEGV << QStringLiteral("SIGSEGV");
        QTest::newRow("SIGBUS sent") << SIGBUS << QStringLiteral("SIGBUS");
    }

    void signalInQtsStart()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        CDelayingProxy proxy(m_display->SocketPath(), 0ms, true);
        QVERIFY(!proxy.Display().isEmpty());
        QProcess program;
        program.setChildProcessModifier([signal] {
            ::signal(signal, SIG_DFL);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        });
        Start(program, proxy.Display(), QStringLiteral("one.kvc"), true, [signal](QProcessEnvironment& e) {
            if (signal == SIGSEGV || signal == SIGBUS)
                LeaveCrashesToTheSystem(e);
        });
        // The probe's connection, then Qt's, which the proxy holds.
        const Clock::time_point end = Clock::now() + 60s;
        while (proxy.Accepted() < 2 && Clock::now() < end && !program.waitForFinished(1)) {
        }
        QCOMPARE(proxy.Accepted(), 2);
        ::kill(static_cast<pid_t>(program.processId()), signal);
        const SExit exit = Finish(program);
        QVERIFY(!QDir(m_folder->filePath(QStringLiteral("Result"))).exists()
                || QDir(m_folder->filePath(QStringLiteral("Result"))).isEmpty());
        if (signal == SIGSEGV || signal == SIGBUS) {
            // Ended by a signal (QProcess gives its number), not killed by the test.
            QVERIFY2(exit.crashed && exit.status > 0 && !exit.errors.contains("offscreen"), exit.errors.constData());
            return;
        }
        QVERIFY2(!exit.crashed && exit.status == 128 + signal, exit.errors.constData());
        QCOMPARE(exit.errors, "Interrupted: " + name.toUtf8()
                                  + " received before any run point had started: Korvalis ends without running the "
                                    "batch.\n");
    }
};

QTEST_GUILESS_MAIN(ProgramDisplayTest)
#include "tst_ProgramDisplay.moc"
