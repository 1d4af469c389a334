#pragma once

#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class CPollThread;

// Watches a scene of the screenshot program while it runs. A scene shows
// its windows without waiting on them, none of them modal: a modal window
// (a message box, or a dialog run until it is answered) is one the scene
// did not ask for, and would hold it until someone answers. The watch takes
// such a window down as Escape does (a question is answered Cancel) and
// keeps its title and text. A scene that has not ended within the limit is
// handed to overrun, by name, on a thread of the watch's own: the scene's
// thread may be the one that is held.
class CSceneWatch
{
public:
    // Far beyond the longest scene, two runs of 120 s at most.
    static constexpr std::chrono::seconds Limit{300};

    using Overrun = std::function<void(const std::string& scene)>;

    // Without overrun, a scene that overruns is named on standard error and
    // the process ends with the status 1.
    explicit CSceneWatch(std::chrono::milliseconds limit = Limit, Overrun overrun = {});
    ~CSceneWatch();

    CSceneWatch(const CSceneWatch&) = delete;
    CSceneWatch& operator=(const CSceneWatch&) = delete;

    // Watches the scene from now on. Called on the window's thread.
    void Begin(const std::string& scene);
    // Ends the watch of the scene; the windows it took down meanwhile,
    // "title: text" each.
    QStringList End();

private:
    void TakeDownModalWindow();

    const std::chrono::milliseconds m_limit;
    const Overrun m_overrun;
    QTimer m_look;
    QStringList m_takenDown;
    std::unique_ptr<CPollThread> m_deadline;
};
