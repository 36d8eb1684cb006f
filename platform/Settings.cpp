#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace platform {
namespace {
QString g_settingsPath;
std::unique_ptr<QSettings> g_settings;

QString DefaultSettingsPath()
{
    // The config folder of organisation "Vantora", application "Vantora"
    // (what AppConfigLocation gives the program), named here so that it does
    // not depend on the names the running executable carries.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vantora/Vantora/Vantora.ini");
}

QSettings& Store()
{
    if (!g_settings) {
        if (g_settingsPath.isEmpty())
            g_settingsPath = DefaultSettingsPath();
        g_settings = std::make_unique<QSettings>(g_settingsPath, QSettings::IniFormat);
    }
    return *g_settings;
}
} // namespace

QVariant SettingValue(const QString& key, const QVariant& defaultValue)
{
    return Store().value(key, defaultValue);
}

void SetSettingValue(const QString& key, const QVariant& value)
{
    Store().setValue(key, value);
    Store().sync();
}

void RemoveSetting(const QString& key)
{
    Store().remove(key);
    Store().sync();
}

void SetSettingsFile(const QString& path)
{
    if (g_settings)
        g_settings->sync();
    g_settings.reset();
    g_settingsPath = path;
}

QString SettingsFilePath()
{
    Store();
    return g_settingsPath;
}

} // namespace platform
