#pragma once

#include <QtGlobal>

#include <functional>

// A display that goes away under a running program: where the connection to
// an X server breaks (the server ended, the link was cut), Qt says so in one
// line and ends the program as soon as it returns to its events, whatever
// the worker is doing; and where the X library (Xlib, which Qt's X platform
// also draws through, a window's title, say) meets the broken connection
// first, that library says so and ends the program at once. While an object
// lives, every message Qt gives on the main thread is first passed on, then,
// where the connection has broken, onLost runs once, on that thread, before
// Qt ends anything; and the X library's handler of a broken connection is
// the object's, which runs onLost on the thread that met it, in the X
// library's place. The process ends then with the status onLost returns (or
// onLost ends it itself). A batch stops its run there as a signal stops it,
// and says which run point was cut; one that has not started yet starts
// again offscreen.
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
    // The X library's handler of a broken connection (its "IO error").
    static int OnXlibBroken(void* display);
    [[noreturn]] void End();

    std::function<int()> m_onLost;
    QtMessageHandler m_previous = nullptr;
    // The X connection and the X library's test of it, where there is one.
    void* m_library = nullptr;
    void* m_connection = nullptr;
    int (*m_hasError)(void*) = nullptr;
    // The X library's setter of its handler, and the handler before, where
    // Qt's X platform loaded the library.
    void* m_xlib = nullptr;
    using XlibHandler = int (*)(void*);
    XlibHandler (*m_setXlibHandler)(XlibHandler) = nullptr;
    XlibHandler m_previousXlib = nullptr;
};
