#include "ProgramExit.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QMap>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

// The program itself, started as a process of its own as a user starts it:
// what reaches it before and around the window (its arguments, the limits
// and signals of its process). The process runs in a working folder of its
// own on the offscreen platform; the test changes nothing in its own
// process but SIGCHLD's action (initTestCase).
class ProgramProcessTest : public QObject
{
    Q_OBJECT

    using SExit = SProgramExit;

    // An example written into the working folder as name, each pair of
    // texts replaced.
    void WriteExample(const char* example, const char* name, const QList<QPair<QByteArray, QByteArray>>& changes)
    {
        QFile in(QStringLiteral(KORVALIS_EXAMPLES_DIR "/") + QLatin1String(example));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        for (const auto& [from, to] : changes)
            text.replace(from, to);
        QFile file(m_folder->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Copper at 20 keV as map.kvc: the electrons given each of the beam
    // positions given, 1 nm apart in x.
    void WriteMap(int electrons, int positions)
    {
        WriteExample("cu_20keV.kvc", "map.kvc",
                     {{"NbElectron=1000", "NbElectron=" + QByteArray::number(electrons)},
                      {"MultiPosXInit=0", "MultiPosXInit=1"},
                      {"EndPosXInit=0", "EndPosXInit=" + QByteArray::number(positions - 1)},
                      {"NbStepPosXInit=1", "NbStepPosXInit=" + QByteArray::number(positions)}});
    }

    // The silicon example, one run point of 10 electrons, every result file on.
    void WriteCase()
    {
        WriteExample("si_5to25keV.kvc", "case.kvc",
                     {{"NbElectron=1000", "NbElectron=10"},
                      {"EndEnergy=25", "EndEnergy=5"},
                      {"NbStepEnergy=5", "NbStepEnergy=1"},
                      {"NbTrajectory=200", "NbTrajectory=10"}});
    }

    // Runs the program with the arguments; fileSizeLimit: the RLIMIT_FSIZE
    // of its process, whose SIGXFSZ keeps the system's default action.
    SExit Run(const QStringList& arguments, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        QProcess process;
        process.setChildProcessModifier([fileSizeLimit] {
            ::signal(SIGXFSZ, SIG_DFL);
            sigset_t file;
            sigemptyset(&file);
            sigaddset(&file, SIGXFSZ);
            ::sigprocmask(SIG_UNBLOCK, &file, nullptr);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        Start(process, m_folder->path(), arguments);
        return Finish(process);
    }

    // Starts the program with the arguments in the working folder.
    void Start(QProcess& process, const QString& folder, const QStringList& arguments)
    {
        process.setWorkingDirectory(folder);
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(KORVALIS_PROGRAM), arguments);
    }

    // Waits for a started program to end.
    static SExit Finish(QProcess& process) { return FinishProgram(process, 120000); }

    // Copper at 20 keV on a scan of two beam positions 1 nm apart, 50
    // electrons each, with the generator and the seed; drawn: IdumFixed=0.
    void WriteSeededScan(const QString& path, int generator, int seed, bool drawn = false)
    {
        QFile example(QStringLiteral(KORVALIS_EXAMPLES_DIR "/cu_20keV.kvc"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QByteArray text = example.readAll();
        text.replace("NbElectron=1000", "NbElectron=50").replace("MultiPosXInit=0", "MultiPosXInit=1");
        text.replace("EndPosXInit=0", "EndPosXInit=1").replace("NbStepPosXInit=1", "NbStepPosXInit=2");
        text.replace("TypeRandomGenerator=5", "TypeRandomGenerator=" + QByteArray::number(generator));
        text.replace("IdumFixed=1", drawn ? "IdumFixed=0" : "IdumFixed=1");
        text.replace("\nIdum=-1\n", "\nIdum=" + QByteArray::number(seed) + "\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The electrons a run point walked, told by its backscattered electrons'
    // lateral and energy distributions (laid out around its beam position);
    // empty when it wrote none.
    QByteArray Walk(const QString& resultFolder) const
    {
        QByteArray walk;
        for (const char* name : {"BSELatX.txt", "BSEEnergy.txt"}) {
            QFile file(m_folder->filePath("Result/" + resultFolder + "/" + name));
            if (!file.open(QIODevice::ReadOnly))
                return {};
            walk += file.readAll();
        }
        return walk;
    }

    // The line "<key>=<value>" of a configuration file, without the key.
    static QString ValueOf(const QString& path, const QString& key)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression line("^" + key + "=(.*)$", QRegularExpression::MultilineOption);
        return line.match(QString::fromUtf8(file.readAll())).captured(1).trimmed();
    }

    QStringList ResultFolders() const
    {
        return QDir(m_folder->filePath("Result")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Whether every folder under Result holds its option snapshot, and no
    // temporary file or folder of a run is left there.
    bool OnlyWholeFolders() const
    {
        const QString result = m_folder->filePath("Result");
        QDirIterator all(result, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        bool whole = true;
        while (all.hasNext()) {
            const QFileInfo found(all.next());
            const bool left = found.fileName().endsWith(".tmp")
                              || (found.fileName().contains(".korvalis-") && found.fileName().endsWith(".new"))
                              || (found.isDir() && !QFile::exists(found.filePath() + "/Option.kvc"));
            if (left)
                qWarning("left in Result: %s", qPrintable(found.filePath()));
            whole = whole && !left;
        }
        return whole;
    }

    // Keeps the calling process on the first core it may use (in a child
    // about to start the program).
    static void OnOneCore()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &allowed))
                continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }

    // A socket address, of any family.
    struct SAddress {
        sockaddr_storage storage{};
        socklen_t size = 0;

        sockaddr* Get() { return reinterpret_cast<sockaddr*>(&storage); }
        int Family() const { return storage.ss_family; }
        int Port() const { return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port); }
    };

    static SAddress Loopback()
    {
        SAddress address;
        auto* inet = reinterpret_cast<sockaddr_in*>(&address.storage);
        inet->sin_family = AF_INET;
        inet->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.size = sizeof(sockaddr_in);
        return address;
    }

    // A Unix socket at the path; in the abstract namespace (no file) where
    // the path starts with "@", as Linux's X servers listen.
    static SAddress Local(const QByteArray& path)
    {
        SAddress address;
        auto* local = reinterpret_cast<sockaddr_un*>(&address.storage);
        local->sun_family = AF_UNIX;
        const qsizetype length = std::min<qsizetype>(path.size(), sizeof(local->sun_path) - 1);
        std::memcpy(local->sun_path, path.constData(), length);
        if (path.startsWith('@'))
            local->sun_path[0] = '\0';
        address.size = offsetof(sockaddr_un, sun_path) + length + (path.startsWith('@') ? 0 : 1);
        return address;
    }

    // Listens at the address, with the smallest queue, and never reads.
    bool Listen(SAddress& address)
    {
        const int server = Socket(address.Family(), 0);
        return bind(server, address.Get(), address.size) == 0 && listen(server, 0) == 0
               && getsockname(server, address.Get(), &address.size) == 0;
    }

    // A server that never says a word: a socket that listens and is never
    // read. "port": at a TCP port of 127.0.0.1; "socket": at the socket of a
    // free X display number; "wayland": at a path in the test's folder.
    // "full ...": connections fill its queue first, and it takes no further
    // one (a connect waits). Returns the display name that leads there, ""
    // when none could be made.
    QString MuteServer(const QString& kind)
    {
        SAddress address;
        QString display;
        if (kind.endsWith(QStringLiteral("port"))) {
            address = Loopback();
            // An X display n is at TCP port 6000 + n.
            if (Listen(address) && address.Port() > 6000)
                display = QStringLiteral("127.0.0.1:%1").arg(address.Port() - 6000);
        } else if (kind.endsWith(QStringLiteral("socket"))) {
            for (int number = 1000 + getpid() % 1000; display.isEmpty() && number < 3000; ++number) {
                address = Local("@/tmp/.X11-unix/X" + QByteArray::number(number));
                if (Listen(address))
                    display = QStringLiteral("unix:%1").arg(number);
            }
        } else {
            display = m_folder->filePath(QStringLiteral("wayland-0"));
            address = Local(QFile::encodeName(display));
            if (!Listen(address))
                display.clear();
        }
        for (int i = 0; !display.isEmpty() && kind.startsWith(QStringLiteral("full")) && i < 3; ++i)
            ::connect(Socket(address.Family(), SOCK_NONBLOCK), address.Get(), address.size);
        return display;
    }

    int Socket(int family, int flags)
    {
        const int socketFd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
        m_sockets << socketFd;
        return socketFd;
    }

    // The silicon example stepped over 40 energies, the electrons given each
    // (300: some 2 s in all): scan.kvc.
    void WriteScan(int electrons)
    {
        QFile example(QStringLiteral(KORVALIS_EXAMPLES_DIR "/si_5to25keV.kvc"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QByteArray text = example.readAll();
        text.replace("\nNbElectron=1000", "\nNbElectron=" + QByteArray::number(electrons));
        text.replace("\nEndEnergy=25", "\nEndEnergy=24.5").replace("\nStepEnergy=5", "\nStepEnergy=0.5");
        text.replace("\nNbStepEnergy=5", "\nNbStepEnergy=40");
        QFile file(m_folder->filePath("scan.kvc"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Starts the program on the scan as a shell starts it: SIGINT, SIGTERM,
    // SIGHUP and SIGPIPE at their default action, but ignored, which it is
    // started with ignored (nohup, a job of a script), whatever the test was
    // started with. errors: its standard error, the process's own pipe where
    // below 0; terminal: the name of a terminal that becomes its controlling
    // terminal, in a session of its own, and its standard error.
    void StartScan(QProcess& process, int ignored, int errors = -1, const QByteArray& terminal = {})
    {
        process.setChildProcessModifier([ignored, errors, terminal] {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
                ::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
            if (!terminal.isEmpty() && ::setsid() >= 0) {
                const int opened = ::open(terminal.constData(), O_RDWR);
                ::dup2(opened, STDERR_FILENO);
            } else if (errors >= 0) {
                ::dup2(errors, STDERR_FILENO);
            }
        });
        process.setReadChannel(QProcess::StandardError);
        Start(process, m_folder->path(), {"scan.kvc"});
    }

    // The run points of the scan that wrote their results, where every
    // folder holds the result files of a whole run point or none, and those
    // that hold them come first; -1 where one does not, or a temporary file
    // is left anywhere under Result.
    int WholeRunPoints() const
    {
        QDirIterator all(m_folder->filePath("Result"), QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext())
            if (all.next().endsWith(".tmp"))
                return -1;
        QStringList whole;
        int written = 0;
        for (int run = 1; run <= 40; ++run) {
            QStringList files =
                QDir(m_folder->filePath(QStringLiteral("Result/scan_%1").arg(run, 3, 10, QChar('0'))))
                    .entryList(QDir::Files);
            files.removeAll(QStringLiteral("Option.kvc"));
            files.removeAll(QStringLiteral("Warnings.txt"));
            if (files.isEmpty())
                continue;
            if (written != run - 1 || (!whole.isEmpty() && files != whole))
                return -1;
            whole = files;
            ++written;
        }
        return written;
    }

    // The texts of the result files under the folder's Result, by their
    // paths there, without the lines that tell the run's time or the folder
    // it ran in.
    static QMap<QString, QByteArray> ResultTexts(const QString& folder)
    {
        QMap<QString, QByteArray> texts;
        const QDir result(folder + "/Result");
        QDirIterator all(result.path(), QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            QFile file(all.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray text;
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.startsWith("Path: ") && !line.startsWith("Temps de Calcul"))
                    text += line + '\n';
            texts.insert(result.relativeFilePath(file.fileName()), text);
        }
        return texts;
    }

    // Sends the signal to the process again and again, every interval,
    // until the object ends: through a descriptor of that very process,
    // which no other can take over once it has ended.
    class CSignalRepeater
    {
    public:
        CSignalRepeater(qint64 process, int signal, std::chrono::microseconds interval)
            : m_process(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(process), 0)))
        {
            m_thread = std::thread([this, signal, interval] {
                while (!m_over && ::syscall(SYS_pidfd_send_signal, m_process, signal, nullptr, 0) == 0)
                    std::this_thread::sleep_for(interval);
            });
        }
        ~CSignalRepeater()
        {
            m_over = true;
            m_thread.join();
            ::close(m_process);
        }
        bool Started() const { return m_process >= 0; }

    private:
        const int m_process;
        std::atomic<bool> m_over{false};
        std::thread m_thread;
    };

    std::unique_ptr<QTemporaryDir> m_folder;
    QList<int> m_sockets;
    // The program's environment: the test's own, on the offscreen platform.
    QProcessEnvironment m_environment;

private slots:
    // Where the test was started with SIGCHLD ignored (a shell's trap, a
    // scheduler), the system would reap the program unseen and its exit
    // status would be lost.
    void initTestCase() { ::signal(SIGCHLD, SIG_DFL); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        WriteCase();
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void cleanup()
    {
        for (const int socketFd : std::as_const(m_sockets))
            ::close(socketFd);
        m_sockets.clear();
    }

    // Every argument the program does not run is named as the console build
    // names it, Qt's own options (-style, -platform, -reverse, -qwindowtitle)
    // too: Qt never sees them, so none changes the window or ends the
    // program; the configuration file beside them runs. Control characters
    // of a name reach the terminal escaped.
    void argumentsNotRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("named");
        const QString notAFile = QStringLiteral(" is not run: it does not name a configuration file (*.kvc).");
        QTest::newRow("-style") << QStringList{"-style", "case.kvc"}
                                << QStringList{"The argument -style" + notAFile};
        QTest::newRow("-platform") << QStringList{"-platform", "case.kvc"}
                                   << QStringList{"The argument -platform" + notAFile};
        QTest::newRow("-reverse -qwindowtitle")
            << QStringList{"-reverse", "-qwindowtitle", "Title", "case.kvc"}
            << QStringList{"The argument -reverse" + notAFile, "The argument -qwindowtitle" + notAFile,
                           "The argument Title" + notAFile};
        QTest::newRow("escape sequences")
            << QStringList{QStringLiteral("\x1b]0;pwned\a\x1b[2Jx.kvc"), "case.kvc"}
            << QStringList{"The argument \\x1b]0;pwned\\a\\x1b[2Jx.kvc is not run: there is no such file."};
    }

    void argumentsNotRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, named);
        const SExit exit = Run(arguments);
        QVERIFY2(!exit.crashed, exit.errors.constData());
        QCOMPARE(exit.status, 1);
        for (const QString& text : named)
            QVERIFY2(exit.errors.contains(text.toUtf8()), exit.errors.constData());
        QVERIFY2(!exit.errors.contains('\x1b') && !exit.errors.contains('\a'), exit.errors.constData());
        QCOMPARE(ResultFolders(), QStringList{"case_001"});
    }

    // A write past the file-size limit (ulimit -f) fails with the system's
    // reason, named with the file, instead of ending the program: the batch
    // runs to its end and its exit status says that files were lost.
    void fileSizeLimit()
    {
        const SExit exit = Run({"case.kvc"}, 6000);
        QVERIFY2(!exit.crashed, exit.errors.constData());
        QCOMPARE(exit.status, 1);
        QVERIFY2(exit.errors.contains("File too large"), exit.errors.constData());
        QVERIFY2(exit.errors.contains("End Simulation"), exit.errors.constData());
        QVERIFY2(exit.errors.endsWith("Status 1: run point 1 of 1 could not write every result file.\n"),
                 exit.errors.constData());
        QCOMPARE(ResultFolders(), QStringList{"case_001"});
        const QStringList left = QDir(m_folder->filePath("Result/case_001")).entryList(QDir::Files);
        QVERIFY2(left.filter(".korvalis-").isEmpty(), qPrintable(left.join(' ')));
        QVERIFY2(left.contains("Option.kvc"), qPrintable(left.join(' ')));
    }

    // An element that nothing names runs as oxygen, with its warning, and the
    // batch ends with status 1, its last line saying which run point and why;
    // a name of the other spelling names its element.
    void unnamedElement()
    {
        WriteExample("si_5to25keV.kvc", "slip.kvc",
                     {{"NbElectron=1000", "NbElectron=10"},
                      {"EndEnergy=25", "EndEnergy=5"},
                      {"NbStepEnergy=5", "NbStepEnergy=1"},
                      {"Symbol_1=Si\nName_1=Silicon\nZ_1=14\n", "Symbol_1=Sii\n"}});
        WriteExample("si_5to25keV.kvc", "sulphur.kvc",
                     {{"NbElectron=1000", "NbElectron=10"},
                      {"EndEnergy=25", "EndEnergy=5"},
                      {"NbStepEnergy=5", "NbStepEnergy=1"},
                      {"Symbol_1=Si\nName_1=Silicon\nZ_1=14\n", "Name_1=sulphur\n"}});
        const SExit named = Run({"sulphur.kvc"});
        QVERIFY2(!named.crashed, named.errors.constData());
        QCOMPARE(named.status, 0);
        QVERIFY2(!named.errors.contains("Status"), named.errors.constData());
        const SExit exit = Run({"case.kvc", "slip.kvc"});
        QVERIFY2(!exit.crashed, exit.errors.constData());
        QCOMPARE(exit.status, 1);
        QVERIFY2(exit.errors.contains("Warning: slip.kvc: [Region_1] element 1 runs as oxygen (Z = 8)"),
                 exit.errors.constData());
        QVERIFY2(exit.errors.endsWith("Status 1: run point 2 of 2 ran an element as oxygen for want of a Z, symbol "
                                      "or name that names it.\n"),
                 exit.errors.constData());
    }

    // A display that does not answer (a stale ssh or cron environment, a
    // hung server: none at the path, or one that stays mute, or takes no
    // connection), named by DISPLAY or asked for by QT_QPA_PLATFORM, or a
    // platform Qt has no plug-in for, or one it finds but cannot start (or
    // that crashes as Qt starts it, the signal named): a batch says so in one
    // line and runs whole offscreen, started again on that platform; the
    // window says so and ends, without an abort. A mute server is given up
    // after a few seconds.
    void noDisplay_data()
    {
        QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM, unset when empty
        QTest::addColumn<QString>("server");    // DISPLAY's, unset when empty
        QTest::addColumn<bool>("wayland");      // WAYLAND_DISPLAY names a live socket
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("note");  // its start; %1: DISPLAY
        const QString silent = QStringLiteral("No display answers at DISPLAY=%1");
        const QString bogus = QStringLiteral("The Qt platform plug-in \"bogus\" cannot be loaded");
        const QString wayland = QStringLiteral("The Qt platform plug-in \"wayland\" cannot be loaded");
        const QString mute = QStringLiteral("mute socket");
        const QString fails = QStringLiteral("The Qt platform plug-in \"korvalisfails\" did not start (");
        // clang-format off
        QTest::newRow("DISPLAY, batch") << QString() << "none" << false << true << silent;
        QTest::newRow("xcb, batch") << "xcb" << "none" << false << true << silent;
        QTest::newRow("xcb without DISPLAY, batch") << "xcb" << QString() << false << true
                                                    << QStringLiteral("No display answers at DISPLAY (not set)");
        QTest::newRow("DISPLAY, window") << QString() << "none" << false << false << silent;
        QTest::newRow("xcb, window") << "xcb" << "none" << false << false << silent;
        QTest::newRow("mute socket, batch") << QString() << mute << false << true << silent;
        QTest::newRow("mute socket, window") << QString() << mute << false << false << silent;
        QTest::newRow("mute socket, xcb;offscreen, batch") << "xcb;offscreen" << mute << false << true << silent;
        QTest::newRow("mute socket, xcb;offscreen, window") << "xcb;offscreen" << mute << false << false << silent;
        QTest::newRow("full socket, batch") << QString() << "full socket" << false << true << silent;
        QTest::newRow("mute port, batch") << QString() << "mute port" << false << true << silent;
        QTest::newRow("full port, batch") << QString() << "full port" << false << true << silent;
        QTest::newRow("bogus, batch") << "bogus" << QString() << false << true << bogus;
        QTest::newRow("bogus, window") << "bogus" << QString() << false << false << bogus;
        QTest::newRow("wayland, batch") << "wayland" << QString() << true << true << wayland;
        QTest::newRow("WAYLAND_DISPLAY, batch") << QString() << QString() << true << true << wayland;
        QTest::newRow("WAYLAND_DISPLAY, window") << QString() << QString() << true << false << wayland;
        QTest::newRow("found, does not start, batch") << "korvalisfails" << QString() << false << true << fails;
        QTest::newRow("found, does not start, window") << "korvalisfails" << QString() << false << false << fails;
        QTest::newRow("found, does not start, offscreen next, batch")
            << "korvalisfails;offscreen" << QString() << false << true << fails;
        QTest::newRow("found, crashes as it starts, batch")
            << "korvalisbus" << QString() << false << true
            << QStringLiteral("Qt's start on the display (the Qt platform \"korvalisbus\") crashed (SIGBUS)");
        // clang-format on
    }

    void noDisplay()
    {
        QFETCH(QString, platform);
        QFETCH(QString, server);
        QFETCH(bool, wayland);
        QFETCH(bool, batch);
        QFETCH(QString, note);
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DISPLAY", "XDG_SESSION_TYPE"})
            m_environment.remove(QString::fromLatin1(name));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"), QStringLiteral(KORVALIS_FAKE_PLATFORMS));
        if (!platform.isEmpty())
            m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        // No server ever listens in a folder of the test's own, but those it starts.
        QString display = m_folder->filePath(QStringLiteral("X0")) + QStringLiteral(":0");
        if (server.contains(' '))
            display = MuteServer(server);
        QVERIFY(!display.isEmpty());
        if (!server.isEmpty())
            m_environment.insert(QStringLiteral("DISPLAY"), display);
        if (wayland) {
            m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), MuteServer(QStringLiteral("wayland")));
            QVERIFY(!m_environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty());
        }
        SExit exit = Run(batch ? QStringList{"case.kvc"} : QStringList{});
        QVERIFY2(!exit.crashed, exit.errors.constData());
        // What Qt says of its own folders as it starts, where XDG_RUNTIME_DIR is not set.
        if (exit.errors.startsWith("QStandardPaths: "))
            exit.errors.remove(0, exit.errors.indexOf('\n') + 1);
        QVERIFY2(exit.errors.startsWith(QString(note).replace(QStringLiteral("%1"), display).toUtf8()),
                 exit.errors.constData());
        QVERIFY2(!exit.errors.contains("qt.qpa"), exit.errors.constData());
        if (!batch) {
            QCOMPARE(exit.status, 1);
            QVERIFY2(exit.errors.contains(". Korvalis needs a display for its window"), exit.errors.constData());
            QVERIFY(!QDir(m_folder->filePath("Result")).exists());
            return;
        }
        QCOMPARE(exit.status, 0);
        const QByteArray firstLine = exit.errors.left(exit.errors.indexOf('\n'));
        QVERIFY2(firstLine.endsWith("; the batch runs offscreen, without a window."), exit.errors.constData());
        QVERIFY2(exit.errors.contains("End Simulation"), exit.errors.constData());
        QCOMPARE(ResultFolders(), QStringList{"case_001"});
        QVERIFY(QFile::exists(m_folder->filePath("Result/case_001/Option.kvc")));
    }
    // Programs started at once, each in a working folder of its own, on a
    // scan whose run points draw their seeds: every run point of every
    // program draws a seed of its own, negative, which its Option.kvc keeps
    // as a fixed one. Programs that start within the same second, as on a
    // busy machine, are kept apart as well as any others.
    void drawnSeedsOfProgramsAtOnceDiffer()
    {
        constexpr int Programs = 6;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < Programs; ++i) {
            const QString folder = m_folder->filePath(QStringLiteral("batch_%1").arg(i));
            QVERIFY(QDir().mkpath(folder));
            WriteSeededScan(folder + "/scan.kvc", 5, -1, true);
            processes.push_back(std::make_unique<QProcess>());
            Start(*processes.back(), folder, {"scan.kvc"});
        }
        QSet<QString> seeds;
        for (int i = 0; i < Programs; ++i) {
            const SExit exit = Finish(*processes[i]);
            QVERIFY2(!exit.crashed && exit.status == 0, exit.errors.constData());
            for (const char* point : {"scan_001", "scan_002"}) {
                const QString options =
                    m_folder->filePath(QStringLiteral("batch_%1/Result/%2/Option.kvc").arg(i).arg(point));
                QCOMPARE(ValueOf(options, "IdumFixed"), QStringLiteral("1"));
                const QString seed = ValueOf(options, "Idum");
                QVERIFY2(seed.toInt() <= -1 && seed.toInt() >= -161803398, qPrintable(seed));
                seeds.insert(seed);
            }
        }
        QCOMPARE(seeds.size(), 2 * Programs);
    }

    // What a positive seed does with each generator, as its warning says, in
    // programs of their own: the first run point of a program that uses the
    // generator runs again from its Option.kvc in a new program, and with
    // ran1 and ran3 walks as the negative seed the warning names; a later
    // one runs again only with ran4, whose run points all draw the same
    // numbers; after a negative seed of the generator in the same program,
    // the run points walk otherwise.
    void positiveSeeds_data()
    {
        QTest::addColumn<int>("generator");
        QTest::addColumn<QString>("drawsOf");  // the seed the warning names, if any
        QTest::addColumn<bool>("repeats");     // the run points repeat one another
        QTest::newRow("ran1") << 3 << QStringLiteral("-1") << false;
        QTest::newRow("ran2") << 4 << QString() << false;
        QTest::newRow("ran3") << 5 << QStringLiteral("-17") << false;
        QTest::newRow("ran4") << 6 << QString() << true;
    }

    void positiveSeeds()
    {
        QFETCH(int, generator);
        QFETCH(QString, drawsOf);
        QFETCH(bool, repeats);
        WriteSeededScan(m_folder->filePath("positive.kvc"), generator, 17);
        const SExit exit = Run({"positive.kvc"});
        QVERIFY2(!exit.crashed && exit.status == 0, exit.errors.constData());
        const QByteArray named = "draws the random numbers of Idum = ";
        QCOMPARE(exit.errors.contains(named), !drawsOf.isEmpty());
        QVERIFY2(drawsOf.isEmpty() || exit.errors.contains(named + drawsOf.toUtf8() + ","), exit.errors.constData());
        const QByteArray walks[] = {Walk("positive_001"), Walk("positive_002")};
        QVERIFY(!walks[0].isEmpty() && !walks[1].isEmpty());
        QCOMPARE(walks[0] == walks[1], repeats);
        for (int r = 0; r < 2; ++r) {
            const QString again = QStringLiteral("again_%1").arg(r + 1);
            QVERIFY(QFile::copy(m_folder->filePath(QStringLiteral("Result/positive_00%1/Option.kvc").arg(r + 1)),
                                m_folder->filePath(again + ".kvc")));
            QCOMPARE(Run({again + ".kvc"}).status, 0);
            QCOMPARE(Walk(again + "_001") == walks[r], r == 0 || repeats);
        }
        if (!drawsOf.isEmpty()) {
            WriteSeededScan(m_folder->filePath("named.kvc"), generator, drawsOf.toInt());
            QCOMPARE(Run({"named.kvc"}).status, 0);
            QCOMPARE(Walk("named_001"), walks[0]);
        }
        WriteSeededScan(m_folder->filePath("negative.kvc"), generator, -5);
        QCOMPARE(Run({"negative.kvc", "positive.kvc"}).status, 0);
        QVERIFY(Walk("positive_003") != walks[0]);
        QVERIFY(Walk("positive_004") != walks[1]);
        QCOMPARE(Walk("positive_003") == Walk("positive_004"), repeats);
    }

    // A signal stops the batch at the end of the electron under way, once
    // the files under way are written whole: a closed terminal's SIGHUP as
    // SIGTERM does. The program says so, and then names the run point the
    // stop cut and how many ran no electron after it, and every claim holds
    // against the folders; no temporary file is left. A signal the program
    // was started with ignored stays ignored: the run goes on past it, and a
    // SIGTERM later still stops it.
    void signalStopsTheBatch_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("ignored");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGINT") << SIGINT << false << 130;
        QTest::newRow("SIGTERM") << SIGTERM << false << 143;
        QTest::newRow("SIGHUP") << SIGHUP << false << 129;
        QTest::newRow("SIGHUP ignored (nohup)") << SIGHUP << true << 143;
        QTest::newRow("SIGINT ignored (a script's job)") << SIGINT << true << 143;
    }

    void signalStopsTheBatch()
    {
        QFETCH(int, signal);
        QFETCH(bool, ignored);
        QFETCH(int, status);
        WriteScan(3000);
        QProcess program;
        StartScan(program, ignored ? signal : 0);
        QByteArray errors;
        QVERIFY2(ReadErrorsUntil(program, errors, "3/40"), errors.constData());
        ::kill(static_cast<pid_t>(program.processId()), signal);
        int stopping = signal;
        if (ignored) {
            QVERIFY2(ReadErrorsUntil(program, errors, "5/40"), errors.constData());
            stopping = SIGTERM;
            ::kill(static_cast<pid_t>(program.processId()), stopping);
        }
        const SExit exit = FinishProgram(program, 120000, errors);
        QVERIFY2(!exit.crashed && exit.status == status, exit.errors.constData());
        const QByteArray name = stopping == SIGINT ? "SIGINT" : stopping == SIGTERM ? "SIGTERM" : "SIGHUP";
        QCOMPARE(exit.errors.count(" received: stopping the run at the end of the electron under way.\n"), 1);
        QVERIFY2(exit.errors.contains("Interrupted: " + name + " received: "), exit.errors.constData());
        const SStopLine said = ReadStopLine(exit.errors, QString::fromLatin1(name), 40, 3000);
        QVERIFY2(said.found, exit.errors.constData());
        QCOMPARE(said.later, 40 - said.run);
        QVERIFY(said.run >= (ignored ? 5 : 3));
        QCOMPARE(WholeRunPoints(), said.complete ? said.run : said.run - 1);
    }

    // A second SIGINT or SIGTERM while the run points after a stop are given
    // their folders ends the program at once, with the status of the first,
    // and leaves no run point folder without its option snapshot and no
    // temporary file: the folder under way goes with the snapshot it was
    // getting. Twice, the second signal sent once the passed-over folders
    // have begun to appear.
    void secondSignalAmidThePassOver_data() { AddSignalRows({SIGINT, SIGTERM}); }

    void secondSignalAmidThePassOver()
    {
        QFETCH(int, signal);
        WriteMap(2, 4000);
        const QDir result(m_folder->filePath("Result"));
        const auto folders = [&result] { return result.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
        for (int round = 0; round < 2; ++round) {
            QVERIFY(!result.exists() || QDir(result).removeRecursively());
            QProcess program;
            program.setChildProcessModifier([] {
                for (const int caught : {SIGINT, SIGTERM})
                    ::signal(caught, SIG_DFL);
            });
            program.setReadChannel(QProcess::StandardError);
            Start(program, m_folder->path(), {"map.kvc"});
            QVERIFY(WaitUntil([&] { return folders() > 3; }, 120s));
            // Through a descriptor of that very process: the second signal
            // reaches no other, should the program have ended meanwhile.
            const int process =
                static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(program.processId()), 0));
            QVERIFY(process >= 0);
            ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0);
            QByteArray errors;
            QVERIFY2(ReadErrorsUntil(program, errors, "received: stopping the run"), errors.constData());
            const int stopped = folders();
            WaitUntil([&] { return folders() > stopped + 20; }, 60s);
            ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0);
            ::close(process);
            const SExit exit = FinishProgram(program, 120000, errors);
            QVERIFY2(!exit.crashed && exit.status == 128 + signal && !exit.errors.contains("Error"),
                     exit.errors.constData());
            QVERIFY(OnlyWholeFolders());
        }
    }

    // Batches of one name side by side, each stopped by a double Ctrl+C (or
    // SIGTERM) 20 ms apart, the first at any moment of a run point, its
    // start among them: each ends with the second signal's status and no
    // error line, what the ending cancels being no failure of the run, and
    // no folder is left without its option snapshot, nor any folder or file
    // that a run was making. The batches share one core, as on a machine
    // whose every core is busy: the thread that takes a signal then waits
    // its turn while the others go on.
    void doubleSignalsSideBySide_data() { AddSignalRows({SIGINT, SIGTERM}); }

    void doubleSignalsSideBySide()
    {
        QFETCH(int, signal);
        WriteMap(5, 2000);
        const auto folders = [this] { return ResultFolders().size(); };
        constexpr int Batches = 3;
        for (int round = 0; round < 4; ++round) {
            std::vector<std::unique_ptr<QProcess>> programs;
            for (int b = 0; b < Batches; ++b) {
                programs.push_back(std::make_unique<QProcess>());
                programs.back()->setChildProcessModifier([] {
                    for (const int caught : {SIGINT, SIGTERM})
                        ::signal(caught, SIG_DFL);
                    OnOneCore();
                });
                Start(*programs.back(), m_folder->path(), {"map.kvc"});
            }
            const int before = folders();
            QVERIFY(WaitUntil([&] { return folders() > before + 5 * (round + 1); }, 120s));
            for (int twice = 0; twice < 2; ++twice) {
                for (const auto& program : programs)
                    ::kill(static_cast<pid_t>(program->processId()), signal);
                std::this_thread::sleep_for(20ms);
            }
            for (const auto& program : programs) {
                const SExit exit = FinishProgram(*program, 120000);
                QVERIFY2(!exit.crashed && exit.status == 128 + signal && !exit.errors.contains("Error"),
                         exit.errors.constData());
            }
            QVERIFY(OnlyWholeFolders());
        }
    }

    // A disk that fills as the run points after a stop are given their
    // folders (here the program's file-size limit lowered below an
    // Option.kvc as the stop comes, which fails its writes as a full disk
    // does): the program ends with 1, not with the signal's status, and no
    // folder is left empty; standard error tells the failure once, with the
    // count, and the stop line counts the run points that got no folder.
    void fullDiskAmidThePassOver()
    {
        WriteMap(1000000, 1000);
        QProcess program;
        program.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
        program.setReadChannel(QProcess::StandardError);
        Start(program, m_folder->path(), {"map.kvc"});
        // The first run point walks its million electrons long after this.
        QVERIFY(WaitUntil([&] { return QFile::exists(m_folder->filePath("Result/map_001/Option.kvc")); }, 120s));
        const auto process = static_cast<pid_t>(program.processId());
        rlimit limit{};
        QVERIFY(::prlimit(process, RLIMIT_FSIZE, nullptr, &limit) == 0);
        limit.rlim_cur = 100;
        QVERIFY(::prlimit(process, RLIMIT_FSIZE, &limit, nullptr) == 0);
        ::kill(process, SIGTERM);
        const SExit exit = FinishProgram(program, 120000);
        QVERIFY2(!exit.crashed && exit.status == 1, exit.errors.constData());
        QVERIFY2(exit.errors.contains("\nError: After the stop, 999 of the 999 run points passed over got no "
                                      "folder; the first failure: Can not write the result file: "),
                 exit.errors.constData());
        QVERIFY2(exit.errors.contains("the 999 run points after it ran no electron; 999 of them got no folder.\n"),
                 exit.errors.constData());
        QVERIFY2(!exit.errors.contains("map_003") && !exit.errors.contains("after the batch had completed"),
                 exit.errors.constData());
        QCOMPARE(ResultFolders(), QStringList{"map_001"});
    }

    // Standard error that goes, or stops taking text, costs the batch at
    // most its lines: a reader that stops reading (a pager held, a "| tee"
    // stopped) holds no run point back; one that ends (a "| tee" ended with
    // the session) ends nothing; a terminal that closes stops the batch as
    // SIGHUP does, its files whole, and under nohup leaves it running to its
    // end while every line it writes fails.
    void standardErrorGoes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("reader stops reading") << "held pipe" << 0;
        QTest::newRow("reader ends") << "closed pipe" << 0;
        QTest::newRow("terminal closes") << "terminal" << 129;
        QTest::newRow("terminal closes, nohup") << "terminal, nohup" << 0;
    }

    void standardErrorGoes()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        const bool terminal = kind.startsWith(QStringLiteral("terminal"));
        WriteScan(status == 0 ? 300 : 3000);
        int ends[2] = {-1, -1};
        QByteArray terminalName;
        if (terminal) {
            ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            QVERIFY(ends[0] >= 0 && ::grantpt(ends[0]) == 0 && ::unlockpt(ends[0]) == 0);
            terminalName = ::ptsname(ends[0]);
        } else {
            QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
            // The least a pipe holds: the batch's lines fill it many times over.
            ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        }
        QProcess program;
        StartScan(program, kind.endsWith(QStringLiteral("nohup")) ? SIGHUP : 0, ends[1], terminalName);
        if (ends[1] >= 0)
            ::close(ends[1]);
        QByteArray read;
        QVERIFY2(ReadUntil(ends[0], read, terminal ? "3/40" : "1/40"), read.constData());
        if (kind == QStringLiteral("held pipe")) {
            const QString last = m_folder->filePath(QStringLiteral("Result/scan_040/GenResult.txt"));
            const bool ran = WaitUntil([&] { return QFile::exists(last); }, std::chrono::seconds(120));
            while (ReadUntil(ends[0], read, "no such text")) {
            }
            QVERIFY2(ran, read.constData());
        }
        ::close(ends[0]);
        const SExit exit = FinishProgram(program, 120000);
        QVERIFY(!exit.crashed);
        QCOMPARE(exit.status, status);
        const int whole = WholeRunPoints();
        QVERIFY(status == 0 ? whole == 40 : whole >= 2 && whole < 40);
    }

    // Standard input, output and error closed as the program starts (">&-
    // 2>&-", a supervisor that closes them): each is open on /dev/null from
    // the program's start to its end, so that no file it opens takes one of
    // them and the console's lines with it; every result file is that of a
    // run with them open.
    void closedStandardStreams_data()
    {
        QTest::addColumn<QList<int>>("closed");
        QTest::newRow("0, 1 and 2") << QList<int>{0, 1, 2};
        QTest::newRow("1 and 2") << QList<int>{1, 2};
        QTest::newRow("2 alone") << QList<int>{2};
    }

    void closedStandardStreams()
    {
        QFETCH(QList<int>, closed);
        WriteScan(300);
        QTemporaryDir reference;
        QVERIFY(QFile::copy(m_folder->filePath("scan.kvc"), reference.filePath("scan.kvc")));
        QProcess open;
        Start(open, reference.path(), {"scan.kvc"});
        const SExit opened = Finish(open);
        QVERIFY2(!opened.crashed && opened.status == 0, opened.errors.constData());
        QProcess program;
        program.setChildProcessModifier([closed] {
            for (const int descriptor : closed)
                ::close(descriptor);
        });
        Start(program, m_folder->path(), {"scan.kvc"});
        QVERIFY(program.waitForStarted());
        const QString descriptors = QStringLiteral("/proc/%1/fd/").arg(program.processId());
        const auto target = [&descriptors](int descriptor) {
            return QFile::symLinkTarget(descriptors + QString::number(descriptor));
        };
        const auto allNull = [&] {
            return std::all_of(closed.begin(), closed.end(), [&](int d) { return target(d) == "/dev/null"; });
        };
        // Before main, the system's loader may hold a library on one of them
        // for a moment.
        QVERIFY(WaitUntil([&] { return allNull() || program.waitForFinished(1); }, 60s));
        QVERIFY(allNull());
        bool stayed = true;
        while (!program.waitForFinished(10))
            stayed = stayed && (allNull() || target(closed.front()).isEmpty());
        QVERIFY(stayed);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QMap<QString, QByteArray> texts = ResultTexts(m_folder->path());
        QCOMPARE(texts.size(), ResultTexts(reference.path()).size());
        QVERIFY(texts == ResultTexts(reference.path()));
        QVERIFY(texts.size() > 40);
    }

    // Standard error that nobody reads any more (a pager left unscrolled, a
    // parent that reads only once its child has ended), full from the first
    // run point on: a SIGTERM ends the program all the same. During the run it
    // stops the run, and the program ends with 143 once the console has had
    // its bound, its files whole; after a complete run it ends the program
    // at once with the batch's own status.
    void unreadStandardErrorAndASignal_data()
    {
        QTest::addColumn<bool>("afterTheRun");
        QTest::newRow("during the run") << false;
        QTest::newRow("after the run") << true;
    }

    void unreadStandardErrorAndASignal()
    {
        QFETCH(bool, afterTheRun);
        WriteScan(afterTheRun ? 300 : 3000);
        int ends[2] = {-1, -1};
        QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
        ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        QProcess program;
        StartScan(program, 0, ends[1]);
        QByteArray read;
        QVERIFY2(ReadUntil(ends[0], read, "1/40"), read.constData());
        FillPipe(ends[1]);
        ::close(ends[1]);
        const auto whole = [&](int run) {
            return WaitUntil([&] { return WholeRunPoints() >= run || program.waitForFinished(1); }, 120s);
        };
        QVERIFY(whole(afterTheRun ? 40 : 3));
        if (afterTheRun)
            std::this_thread::sleep_for(1s);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        // Nothing more is read until the program has ended.
        const SExit exit = Finish(program);
        ::close(ends[0]);
        QVERIFY(!exit.crashed);
        if (!afterTheRun) {
            QCOMPARE(exit.status, 143);
            QVERIFY(WholeRunPoints() >= 3 && WholeRunPoints() < 40);
            return;
        }
        QCOMPARE(WholeRunPoints(), 40);
        // A SIGTERM as the last run point's files were written stops the
        // run, after its last run point: 143 then (FinishConsole's and
        // CInterruptSignals' own tests pin the status of each case).
        QVERIFY2(exit.status == 0 || exit.status == 143, QByteArray::number(exit.status).constData());
    }

    // Signals after the stop line, as the process ends (a closing
    // terminal's SIGHUPs after a Ctrl+C, here one every 0.1 ms): the status
    // stays the stop's, and what was written stays whole.
    void signalsAsTheProgramEnds_data() { AddSignalRows({SIGINT, SIGTERM}); }

    void signalsAsTheProgramEnds()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        WriteScan(3000);
        QProcess program;
        StartScan(program, 0);
        QByteArray errors;
        QVERIFY2(ReadErrorsUntil(program, errors, "3/40"), errors.constData());
        ::kill(static_cast<pid_t>(program.processId()), signal);
        QVERIFY2(ReadErrorsUntil(program, errors, "Stopped by"), errors.constData());
        SExit exit;
        {
            const CSignalRepeater hangUps(program.processId(), SIGHUP, 100us);
            QVERIFY(hangUps.Started());
            exit = FinishProgram(program, 120000, errors);
        }
        QVERIFY2(!exit.crashed && exit.status == 128 + signal, exit.errors.constData());
        const SStopLine said = ReadStopLine(exit.errors, name, 40, 3000);
        QVERIFY2(said.found, exit.errors.constData());
        QCOMPARE(WholeRunPoints(), said.complete ? said.run : said.run - 1);
    }
};

QTEST_MAIN(ProgramProcessTest)
#include "tst_ProgramProcess.moc"
