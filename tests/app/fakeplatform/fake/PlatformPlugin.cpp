#include <QObject>
#include <QtPlugin>

// Declares the interface of Qt's platform plug-ins, and implements none of
// it: Qt loads the file, finds no platform in it and gives up.
class FakePlatformPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "platform.json")
};

#include "PlatformPlugin.moc"
