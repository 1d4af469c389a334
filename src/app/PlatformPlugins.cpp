#include "app/PlatformPlugins.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QStringList>

#include <cstdlib>

namespace {

// The interface every platform plug-in of Qt 6 declares.
constexpr QLatin1StringView PlatformInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");

// Whether a plug-in description is a platform plug-in's offering the name.
bool Offers(const QJsonObject& description, const QString& name)
{
    if (description.value(QLatin1StringView("IID")).toString() != PlatformInterface)
        return false;
    const QJsonArray keys =
        description.value(QLatin1StringView("MetaData")).toObject().value(QLatin1StringView("Keys")).toArray();
    for (const QJsonValue& key : keys)
        if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The folders Qt looks for platform plug-ins in, before the application
// object exists.
QStringList PlatformFolders()
{
    QStringList folders;
    const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!direct.isEmpty())
        folders << direct;
    QStringList roots{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    roots << qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    roots << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString& root : roots)
        folders << root + QStringLiteral("/platforms");
    return folders;
}

bool FolderOffers(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // Qt's own plug-ins are named after their platform ("libqxcb.so"): that
    // file is read first, the folder's others only where it does not offer
    // the name.
    const QString usual = QStringLiteral("libq%1.so").arg(name.toLower());
    if (dir.exists(usual) && Offers(QPluginLoader(dir.filePath(usual)).metaData(), name))
        return true;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Readable)) {
        if (!QLibrary::isLibrary(file))
            continue;
        const QPluginLoader plugin(dir.filePath(file));
        if (Offers(plugin.metaData(), name))
            return true;
    }
    return false;
}

}  // namespace

bool PlatformPluginInstalled(std::string_view platform)
{
    const QString name = QString::fromUtf8(platform.data(), static_cast<qsizetype>(platform.size()));
    if (name.isEmpty())
        return false;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (Offers(plugin.metaData(), name))
            return true;
    for (const QString& folder : PlatformFolders())
        if (FolderOffers(folder, name))
            return true;
    return false;
}
