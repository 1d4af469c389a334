#include "platform/CWarningSink.h"

#include "platform/PrintableText.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace {
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

CWarningSink::Handler& WarningHandler()
{
    static CWarningSink::Handler handler;
    return handler;
}

CWarningSink::Handler& TraceHandler()
{
    static CWarningSink::Handler handler;
    return handler;
}
}  // namespace

CWarningSink::Handler CWarningSink::SetWarningHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    return std::exchange(WarningHandler(), std::move(handler));
}

CWarningSink::Handler CWarningSink::SetTraceHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    return std::exchange(TraceHandler(), std::move(handler));
}

void CWarningSink::Warn(const std::string& message)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (WarningHandler())
        WarningHandler()(message);
    else
        std::cerr << "Warning: " << PrintableText(message) << '\n';
}

void CWarningSink::Trace(const std::string& text)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (TraceHandler())
        TraceHandler()(text);
}
