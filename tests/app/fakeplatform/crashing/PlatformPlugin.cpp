#include <QObject>
#include <QtPlugin>

#include <sys/mman.h>
#include <unistd.h>

// Declares the interface of Qt's platform plug-ins, and crashes as Qt makes
// the plug-in's object, in the middle of Qt's start: a real SIGBUS, from
// reading a page of a file past its end.
class CrashingPlatformPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "platform.json")

public:
    CrashingPlatformPlugin()
    {
        const int empty = memfd_create("korvalis-empty", 0);
        const auto* page = static_cast<const volatile char*>(
            mmap(nullptr, static_cast<std::size_t>(getpagesize()), PROT_READ, MAP_SHARED, empty, 0));
        m_read = *page;
    }

private:
    char m_read = 0;
};

#include "PlatformPlugin.moc"
