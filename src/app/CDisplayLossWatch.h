#pragma once

#include <QtGlobal>

#include <functional>

// A display that goes away under a running program: where the connection to
// an X server breaks (the server ended, the link was cut), Qt says so in one
// line and ends the program as soon as it returns to its events, whatever
// the worker is doing. While an object lives, every message Qt gives on the
// main thread is first passed on, then, where the connection has broken,
// onLost runs once, on that thread, before Qt ends anything; the process
// ends then with the status onLost returns. A batch stops its run there as a
// signal stops it, and says which run point was cut.
//
// Only the X platform has a connection to watch; on any other the object
// does nothing. One object at a time, made on the main thread once the
// application object exists.
class CDisplayLossWatch
{
public:
    explicit CDisplayLossWatch(std::function<int()> onLost);
    ~CDisplayLossWatch();

    CDisplayLossWatch(const CDisplayLossWatch&) = delete;
    CDisplayLossWatch& operator=(const CDisplayLossWatch&) = delete;

    // Whether the connection to the X server has broken; false on any other
    // platform.
    bool Broken() const;

private:
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::function<int()> m_onLost;
    QtMessageHandler m_previous = nullptr;
    // The X connection and the X library's test of it, where there is one.
    void* m_library = nullptr;
    void* m_connection = nullptr;
    int (*m_hasError)(void*) = nullptr;
};
