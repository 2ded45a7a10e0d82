#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor::design {

// The appearance the user chose, stored as its raw text under "appTheme":
// `system` forces nothing and follows the desktop's light or dark mode.
enum class AppTheme { system, light, dark };

inline const QString appThemeKey = QStringLiteral("appTheme");

const QList<AppTheme> &allAppThemes();
// "system", "light", "dark".
QString rawValue(AppTheme theme);
// The whole text, case included; anything else is no value.
std::optional<AppTheme> appThemeFromRawValue(const QString &raw);
// A stored value as it reads: `system` when absent or not a raw value.
AppTheme storedAppTheme(const std::optional<QString> &stored);
// "System", "Light", "Dark", translated.
QString label(AppTheme theme);
// The appearance the theme forces: dark, light, or none for `system`.
std::optional<bool> forcedDark(AppTheme theme);

} // namespace vantor::design
