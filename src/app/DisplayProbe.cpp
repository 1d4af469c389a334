#include "app/DisplayProbe.h"

#include "platform/ChildExitStatus.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// How long a display server may take to answer: far beyond what a server
// that works takes, even on a busy machine or across a long link.
constexpr std::chrono::milliseconds AnswerLimit = 5s;

// The three calls of the X protocol library the probe needs, loaded at run
// time: the program needs no X library to build or to run offscreen.
struct SXcbCalls {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    Connect connect = nullptr;
    HasError hasError = nullptr;
    Disconnect disconnect = nullptr;

    explicit SXcbCalls(void* library)
        : connect(reinterpret_cast<Connect>(dlsym(library, "xcb_connect"))),
          hasError(reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"))),
          disconnect(reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect")))
    {
    }

    bool Complete() const { return connect != nullptr && hasError != nullptr && disconnect != nullptr; }
};

bool Empty(const char* text) { return text == nullptr || *text == '\0'; }

// The socket path of a Wayland display name, "" when there is none.
std::string WaylandSocketPath(const char* display)
{
    if (display[0] == '/')
        return display;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Empty(runtime))
        return {};
    return std::string(runtime) + "/" + display;
}

// The X protocol library's calls, loaded once and kept: loaded in the
// program before a probe's child starts, the child finds them ready, and
// Qt's X platform, which uses the same library, finds it loaded. Null when
// the library cannot be loaded.
const SXcbCalls* XcbCalls()
{
    static const std::optional<SXcbCalls> calls = []() -> std::optional<SXcbCalls> {
        void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return std::nullopt;
        const SXcbCalls loaded(library);
        return loaded.Complete() ? std::optional<SXcbCalls>(loaded) : std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

bool XConnects(const SXcbCalls& xcb, const char* display)
{
    // A failed connection is an object too, and is freed the same way.
    void* connection = xcb.connect(display, nullptr);
    const bool answers = connection != nullptr && xcb.hasError(connection) == 0;
    if (connection != nullptr)
        xcb.disconnect(connection);
    return answers;
}

bool WaylandConnects(const std::string& path)
{
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return false;
    const bool answers = connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socketFd);
    return answers;
}

}  // namespace

bool XDisplayAnswers(const char* display)
{
    const SXcbCalls* xcb = XcbCalls();
    if (Empty(display) || xcb == nullptr)
        return false;
    return ChildExitStatus([xcb, display] { return XConnects(*xcb, display) ? 0 : 1; }, AnswerLimit) == 0;
}

bool WaylandDisplayAnswers(const char* display)
{
    if (Empty(display))
        return false;
    const std::string path = WaylandSocketPath(display);
    return ChildExitStatus([&path] { return WaylandConnects(path) ? 0 : 1; }, AnswerLimit) == 0;
}

bool XDisplayAnswersOnThread(const char* display)
{
    const SXcbCalls* xcb = XcbCalls();
    if (Empty(display) || xcb == nullptr)
        return false;
    // Shared with the thread, which may outlive the call.
    struct SAnswer {
        std::mutex mutex;
        std::condition_variable given;
        std::optional<bool> answers;
    };
    const auto answer = std::make_shared<SAnswer>();
    std::thread([answer, xcb, name = std::string(display)] {
        const bool answers = XConnects(*xcb, name.c_str());
        const std::lock_guard<std::mutex> lock(answer->mutex);
        answer->answers = answers;
        answer->given.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->mutex);
    return answer->given.wait_for(lock, AnswerLimit, [&answer] { return answer->answers.has_value(); })
           && *answer->answers;
}
