#include "app/CDisplayLossWatch.h"

#include <QGuiApplication>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>
#include <utility>

namespace {

CDisplayLossWatch* active = nullptr;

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
}

CDisplayLossWatch::~CDisplayLossWatch()
{
    if (active == this) {
        qInstallMessageHandler(m_previous);
        active = nullptr;
    }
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
    // Once: what Qt says from here on goes where it went before.
    qInstallMessageHandler(watch->m_previous);
    active = nullptr;
    _exit(watch->m_onLost());
}
