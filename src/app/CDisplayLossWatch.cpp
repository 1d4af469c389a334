#include "app/CDisplayLossWatch.h"

#include "platform/CInterruptSignals.h"

#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>
#include <utility>

namespace {

// The object that watches; none once one thread has taken the loss over.
std::atomic<CDisplayLossWatch*> active{nullptr};

// The X connection of Qt's X platform, none on any other.
void* XConnection()
{
    auto* x = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x != nullptr ? static_cast<void*>(x->connection()) : nullptr;
}

}  // namespace

CDisplayLossWatch::CDisplayLossWatch(std::function<int()> onLost) : m_onLost(std::move(onLost))
{
    m_connection = XConnection();
    if (m_connection == nullptr)
        return;
    // The library Qt's X platform loaded: taken without loading it again.
    m_library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (m_library != nullptr)
        m_hasError = reinterpret_cast<int (*)(void*)>(dlsym(m_library, "xcb_connection_has_error"));
    if (m_hasError == nullptr)
        return;
    active = this;
    m_previous = qInstallMessageHandler(OnMessage);
    // The library of the X platform's own drawing, where it uses one: taken
    // without loading it, through its C interface.
    m_xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (m_xlib != nullptr)
        m_setXlibHandler = reinterpret_cast<XlibHandler (*)(XlibHandler)>(dlsym(m_xlib, "XSetIOErrorHandler"));
    if (m_setXlibHandler != nullptr)
        m_previousXlib = m_setXlibHandler(OnXlibBroken);
}

CDisplayLossWatch::~CDisplayLossWatch()
{
    CDisplayLossWatch* self = this;
    if (active.compare_exchange_strong(self, nullptr))
        qInstallMessageHandler(m_previous);
    if (m_setXlibHandler != nullptr)
        m_setXlibHandler(m_previousXlib);
    if (m_xlib != nullptr)
        dlclose(m_xlib);
    if (m_library != nullptr)
        dlclose(m_library);
}

bool CDisplayLossWatch::Broken() const { return m_hasError != nullptr && m_hasError(m_connection) != 0; }

void CDisplayLossWatch::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    CDisplayLossWatch* watch = active;
    if (watch == nullptr)
        return;
    if (watch->m_previous != nullptr)
        watch->m_previous(type, context, text);
    if (QThread::currentThread() != qGuiApp->thread() || !watch->Broken())
        return;
    if (active.compare_exchange_strong(watch, nullptr))
        watch->End();
}

int CDisplayLossWatch::OnXlibBroken(void* /*display*/)
{
    CDisplayLossWatch* watch = active.exchange(nullptr);
    // Another thread met the loss first and ends the process: returning
    // here would have the X library end it first.
    while (watch == nullptr)
        ::pause();
    watch->End();
}

void CDisplayLossWatch::End()
{
    // What Qt says from here on goes where it went before.
    qInstallMessageHandler(m_previous);
    CInterruptSignals::EndProcess(m_onLost());
}
