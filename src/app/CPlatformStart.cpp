#include "app/CPlatformStart.h"

#include "app/HeadlessPlatform.h"
#include "platform/CStallWatch.h"
#include "platform/CStandardErrorConsole.h"
#include "platform/PrintableText.h"
#include "platform/WriteWithoutWaiting.h"

#include <QGuiApplication>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

CPlatformStart* active = nullptr;
// The object whose batch starts on a display, until its start is over: the
// process's end or a crash meanwhile starts the batch again offscreen.
std::atomic<CPlatformStart*> restartable{nullptr};
// The handler before the object's: its own passes Qt's messages on to it
// once the start is over, where another one was installed over it since.
QtMessageHandler passOn = nullptr;

// The category of Qt's messages about the platform plug-ins it loads.
constexpr char PluginCategory[] = "qt.qpa.plugin";

std::string FirstLine(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.left(trimmed.indexOf(QLatin1Char('\n'))).toStdString();
}

// "The Qt platform plug-in "xcb" did not start (why)": why from what Qt
// said, its last message about a plug-in it could not load where it gave
// one, else the first line of its fatal error; control characters escaped.
std::string DidNotStart(const std::string& platform, const QString& pluginMessage, const QString& fatalMessage)
{
    return "The Qt platform plug-in \"" + PrintableName(platform) + "\" did not start ("
           + PrintableName(FirstLine(pluginMessage.isEmpty() ? fatalMessage : pluginMessage)) + ")";
}

// Whether Qt's start of the platform can wait on a display.
bool WaitsOnDisplay(const std::string& platform)
{
    return !platform.empty() && platform != "offscreen" && platform != "minimal";
}

// The process's environment with QT_QPA_PLATFORM=offscreen in place of its
// own. Made here rather than set into the environment: another thread may
// be reading it.
std::vector<std::string> OffscreenVariables()
{
    std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0)
            variables.emplace_back(*variable);
    return variables;
}

// The name of a crash's signal; safe in a signal handler.
const char* CrashName(int signal) { return signal == SIGBUS ? "SIGBUS" : "SIGSEGV"; }

}  // namespace

CPlatformStart::CPlatformStart(bool batch, char** arguments, std::ostream& errors,
                               std::chrono::milliseconds stallLimit)
    : m_batch(batch), m_arguments(arguments), m_errors(errors), m_stallLimit(stallLimit)
{
    active = this;
    m_previous = qInstallMessageHandler(OnMessage);
    passOn = m_previous;
    m_watching = true;
    if (!m_batch)
        return;
    m_offscreenVariables = OffscreenVariables();
    for (std::string& variable : m_offscreenVariables)
        m_offscreenEnvironment.push_back(variable.data());
    m_offscreenEnvironment.push_back(nullptr);
    const std::string platform = FirstPlatformTried();
    if (!WaitsOnDisplay(platform))
        return;
    const std::string display = DisplayOfPlatform(platform);
    const std::string offscreen = "; the batch runs offscreen, without a window.\n";
    m_brokeLine = "The connection to the display (" + display + ") broke as Qt started" + offscreen;
    m_crashLineHead = "Qt's start on the display (" + display + ") crashed (";
    m_crashLineTail = ")" + offscreen;
    CatchCrashes();
    m_stallWatch =
        std::make_unique<CStallWatch>(CStallWatch::CurrentThreadId(), m_stallLimit, [this] { OnStall(); });
}

CPlatformStart::~CPlatformStart() { Started(); }

void CPlatformStart::ApplicationMade() { LeaveCrashes(); }

void CPlatformStart::Started()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_watching)
            return;
        m_watching = false;
    }
    LeaveCrashes();
    m_stallWatch.reset();
    // A handler installed over this one since passes Qt's messages on to
    // this one's, which from here on passes them on unchanged.
    if (const QtMessageHandler current = qInstallMessageHandler(m_previous); current != OnMessage)
        qInstallMessageHandler(current);
    active = nullptr;
    TellPlatformPassed();
}

void CPlatformStart::RunOffscreenInstead(const std::string& why) const
{
    m_errors << why << "; the batch runs offscreen, without a window." << std::endl;
    StartOffscreen();
}

void CPlatformStart::TellPlatformPassed() const
{
    const std::string chosen = FirstPlatformTried();
    if (qGuiApp == nullptr || m_pluginMessage.isEmpty() || chosen.empty())
        return;
    const std::string started = QGuiApplication::platformName().toLower().toStdString();
    if (started == chosen)
        return;
    m_errors << DidNotStart(chosen, m_pluginMessage, {}) << "; "
             << (started == "offscreen" && m_batch ? std::string("the batch runs offscreen, without a window.")
                                                   : "Qt started \"" + PrintableName(started) + "\" in its place.")
             << std::endl;
}

void CPlatformStart::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    CPlatformStart* start = active;
    if (start == nullptr) {
        if (passOn != nullptr)
            passOn(type, context, text);
        return;
    }
    if (type == QtFatalMsg)
        start->Fail(text);
    if (context.category != nullptr && std::strcmp(context.category, PluginCategory) == 0) {
        start->m_pluginMessage = text;
        return;
    }
    if (start->m_previous != nullptr)
        start->m_previous(type, context, text);
}

void CPlatformStart::Fail(const QString& fatalMessage)
{
    const std::string platform = FirstPlatformTried();
    const std::string why = DidNotStart(platform, m_pluginMessage, fatalMessage);
    if (!m_batch) {
        m_errors << why << ". " << WindowNeedsDisplayText << std::flush;
        CStandardErrorConsole::WriteOut();
        _exit(1);
    }
    if (platform == "offscreen") {
        m_errors << why << "." << std::endl;
        CStandardErrorConsole::WriteOut();
        _exit(1);
    }
    m_errors << why << "; the batch runs offscreen, without a window." << std::endl;
    StartOffscreen();
    _exit(1);
}

void CPlatformStart::OnStall()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_watching)
        return;
    m_errors << "The display (" << DisplayOfPlatform(FirstPlatformTried())
             << ") answered, but Qt's start on it has waited "
             << std::chrono::duration_cast<std::chrono::seconds>(m_stallLimit).count()
             << " s for an answer; the batch runs offscreen, without a window." << std::endl;
    StartOffscreen();
    _exit(1);
}

void CPlatformStart::CatchCrashes()
{
    static bool exitTaken = std::atexit(OnExit) == 0;
    (void)exitTaken;
    struct sigaction crash {
    };
    crash.sa_sigaction = OnCrash;
    sigemptyset(&crash.sa_mask);
    // The handler may raise the signal again, to be taken by the action
    // before.
    crash.sa_flags = SA_SIGINFO | SA_NODEFER;
    ::sigaction(SIGSEGV, &crash, &m_previousSegmentation);
    ::sigaction(SIGBUS, &crash, &m_previousBus);
    restartable = this;
}

void CPlatformStart::LeaveCrashes()
{
    CPlatformStart* self = this;
    if (!restartable.compare_exchange_strong(self, nullptr))
        return;
    ::sigaction(SIGSEGV, &m_previousSegmentation, nullptr);
    ::sigaction(SIGBUS, &m_previousBus, nullptr);
}

void CPlatformStart::OnExit()
{
    CPlatformStart* start = restartable.exchange(nullptr);
    if (start == nullptr)
        return;
    start->m_errors << start->m_brokeLine << std::flush;
    start->StartOffscreen();
}

void CPlatformStart::OnCrash(int signal, siginfo_t* info, void* /*context*/)
{
    // A signal that a process sent (kill, sigqueue, tgkill) says so by a
    // code of 0 or below; the system's own, for a crash, by one above.
    CPlatformStart* start = restartable;
    if (info->si_code <= 0 && start != nullptr) {
        start->PassOnSent(signal);
        return;
    }
    // From here on the signal ends the process as it would by default:
    // returning runs the crashing instruction again, and a crash of the
    // handler itself ends it too.
    ::signal(signal, SIG_DFL);
    if (info->si_code <= 0)
        ::raise(signal);
    else if ((start = restartable.exchange(nullptr)) != nullptr)
        start->RestartAfterCrash(signal);
}

void CPlatformStart::PassOnSent(int signal) const
{
    const struct sigaction& previous = signal == SIGBUS ? m_previousBus : m_previousSegmentation;
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN)
        return;
    struct sigaction crash {
    };
    ::sigaction(signal, &previous, &crash);
    ::raise(signal);
    // The action before handled it and returned: the crashes are still
    // caught.
    ::sigaction(signal, &crash, nullptr);
}

void CPlatformStart::RestartAfterCrash(int signal) const
{
    WriteWithoutWaiting({m_crashLineHead, CrashName(signal), m_crashLineTail});
    ExecOffscreen();
    WriteWithoutWaiting({"Korvalis could not start again on the offscreen platform.\n"});
}

void CPlatformStart::ExecOffscreen() const { execve("/proc/self/exe", m_arguments, m_offscreenEnvironment.data()); }

void CPlatformStart::StartOffscreen() const
{
    CStandardErrorConsole::WriteOut();
    ExecOffscreen();
    m_errors << "Korvalis could not start again on the offscreen platform: " << std::strerror(errno) << "."
             << std::endl;
    CStandardErrorConsole::WriteOut();
}
