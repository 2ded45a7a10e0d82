/*
 * Converts the chosen appearance between its enum, its stored text, its translated label and the
 * dark flag it forces. A stored value that is missing or not recognised reads as system.
 */
#include "design/theme/AppTheme.h"

namespace vantor::design {

const QList<AppTheme> &allAppThemes()
{
    static const QList<AppTheme> themes {AppTheme::system, AppTheme::light, AppTheme::dark};
    return themes;
}

QString rawValue(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light:
        return QStringLiteral("light");
    case AppTheme::dark:
        return QStringLiteral("dark");
    case AppTheme::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<AppTheme> appThemeFromRawValue(const QString &raw)
{
    // Compares with what rawValue writes, so reading and writing cannot drift apart; a new theme
    // is found only once allAppThemes lists it.
    for (AppTheme theme : allAppThemes()) {
        if (rawValue(theme) == raw)
            return theme;
    }
    return std::nullopt;
}

AppTheme storedAppTheme(const std::optional<QString> &stored)
{
    if (!stored)
        return AppTheme::system;
    return appThemeFromRawValue(*stored).value_or(AppTheme::system);
}

QString label(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light:
        return qtTrId("Light");
    case AppTheme::dark:
        return qtTrId("Dark");
    case AppTheme::system:
        break;
    }
    return qtTrId("System");
}

std::optional<bool> forcedDark(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light:
        return false;
    case AppTheme::dark:
        return true;
    case AppTheme::system:
        break;
    }
    // No value differs from false: false forces light, while none leaves the choice to the
    // desktop.
    return std::nullopt;
}

} // namespace vantor::design
