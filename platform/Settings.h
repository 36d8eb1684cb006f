// The program's settings store: one settings file in the user's config folder.
// It holds what the original kept in the registry and the values the program
// leaves configurable (designer-list key, workbook password, owner line,
// the program's default printer).
#pragma once

#include <QString>
#include <QVariant>

namespace platform {

QVariant SettingValue(const QString& key, const QVariant& defaultValue = {});
void SetSettingValue(const QString& key, const QVariant& value);
void RemoveSetting(const QString& key);
// Tests point the store at their own file.
void SetSettingsFile(const QString& path);
QString SettingsFilePath();

} // namespace platform
