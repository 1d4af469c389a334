#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <csignal>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CStallWatch;

// Qt's start of its platform: the application object and the first window
// shown, the one start of the platform a program makes. Where the platform
// chosen (ChooseHeadlessPlatform) does not start after all (its plug-in does
// not load, a library it needs is missing, or it ends the start with a fatal
// error of its own), Qt would abort the process. While an object lives, that
// fatal error is taken instead:
//  - a batch says why in one line and starts the program again, the same
//    arguments in the same working folder, on the offscreen platform (its
//    signals' actions and mask carry over, as across any exec);
//  - the window says why and that it needs a display, and the program ends
//    with the status 1.
// What Qt says about the plug-ins it could not load while the object lives is
// held to tell why, and not printed; its other messages pass on.
//
// Qt's start takes what it takes, however slow its display: a batch waits as
// long as Qt's start goes on. Where it stops going on, its thread waiting in
// one call for StallLimit without running at all (a display that answered
// the probe, then not Qt: a link that froze, a server that hung), Qt would
// wait for ever: a batch says so in one line and starts again on the
// offscreen platform, as above (CStallWatch).
//
// Where a batch's display goes away in the middle of Qt's start (its X
// server killed, the link cut), the X library or Qt's X platform ends the
// process (exit, with a line of their own), or Qt's X platform crashes on
// the replies it lacks (SIGSEGV, or SIGBUS). From the object's start until
// the application object has been made (ApplicationMade), where it watches a
// batch's start on a display, either is taken instead: the batch says so in
// one line, naming the signal of a crash, and starts again on the offscreen
// platform, as above; nothing of it has run. A crash after that (in the main
// window's making, say) is the program's own, and ends it as a crash does;
// so does a SIGSEGV or SIGBUS that a process sent (kill, sigqueue), which is
// no crash: it acts as it would without the object.
//
// The lines go to errors (std::cerr, which the program's console writes:
// CStandardErrorConsole); before the process ends or starts again, the
// console has its bounded time to write them out.
// One object at a time, on the main thread.
class CPlatformStart
{
public:
    // Far beyond any one wait of Qt's start on a display that answers (a
    // round trip, some 0.2 s across a long link), and twice the probe's
    // bound for a display's first answer.
    static constexpr std::chrono::milliseconds StallLimit{10000};

    // arguments: the program's own (main's argv), which a batch starts again.
    CPlatformStart(bool batch, char** arguments, std::ostream& errors,
                   std::chrono::milliseconds stallLimit = StallLimit);
    ~CPlatformStart();

    CPlatformStart(const CPlatformStart&) = delete;
    CPlatformStart& operator=(const CPlatformStart&) = delete;

    // The application object has been made: Qt's platform has started. From
    // here on the process's end or a crash is not taken for the start's.
    void ApplicationMade();
    // The platform has started and shown a window: Qt's messages go where
    // they went before (through a handler installed since, such as
    // CDisplayLossWatch's, which stays). Where Qt passed the platform chosen
    // for a later one of its list (a QT_QPA_PLATFORM of "xcb;offscreen" whose
    // xcb plug-in does not load), one line says which did not start and why.
    void Started();
    // For a batch whose display cannot be used after all, before it has run
    // anything (its X server went away): says so in one line, why (which
    // names the display) and that the batch runs offscreen, and starts the
    // program again on the offscreen platform as a start that failed does.
    // Returns only where that failed, having said why.
    void RunOffscreenInstead(const std::string& why) const;

private:
    void TellPlatformPassed() const;
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void Fail(const QString& fatalMessage);
    // On the stall watch's thread: Qt's start waits for ever.
    void OnStall();
    // The process ends (exit) or crashes in the middle of a batch's start on
    // a display.
    static void OnExit();
    static void OnCrash(int signal, siginfo_t* info, void* context);
    // A SIGSEGV or SIGBUS that a process sent while the crashes are caught:
    // it acts as it would under the action before the object's. Only calls
    // safe in a signal handler.
    void PassOnSent(int signal) const;
    // Takes the crash of a batch's start on a display: says so, naming the
    // signal, and starts again offscreen. Only calls safe in a signal
    // handler.
    void RestartAfterCrash(int signal) const;
    void CatchCrashes();
    void LeaveCrashes();
    // The program again, the same arguments in the same folder, on the
    // offscreen platform; returns only where that failed. Only calls safe in
    // a signal handler: the environment is made with the object.
    void ExecOffscreen() const;
    // ExecOffscreen, saying why where it failed.
    void StartOffscreen() const;

    bool m_batch;
    char** m_arguments;
    std::ostream& m_errors;
    QtMessageHandler m_previous = nullptr;
    const std::chrono::milliseconds m_stallLimit;
    // Guards m_watching, which the stall watch's thread reads.
    std::mutex m_mutex;
    bool m_watching = false;
    QString m_pluginMessage;
    std::unique_ptr<CStallWatch> m_stallWatch;
    // A batch's: its environment on the offscreen platform, and what it says
    // where its start on a display ends the process or crashes.
    std::vector<std::string> m_offscreenVariables;
    std::vector<char*> m_offscreenEnvironment;
    std::string m_brokeLine;
    // The crash's line, before and after the signal's name.
    std::string m_crashLineHead;
    std::string m_crashLineTail;
    struct sigaction m_previousSegmentation {
    };
    struct sigaction m_previousBus {
    };
};
