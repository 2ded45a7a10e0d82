#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor::app {

// The settings tabs, by the number every caller opens settings with. The
// numbering is the tabs' own and differs from the order the sidebar shows.
enum class SettingsPane {
    general = 0,
    advanced = 1,
    permissions = 2,
    billing = 3,
    voice = 4,
    remote = 5,
    meetings = 6,
};

inline std::optional<SettingsPane> settingsPaneFromRaw(int raw)
{
    if (raw < 0 || raw > 6)
        return std::nullopt;
    return SettingsPane(raw);
}

namespace settingspane {

// In the order the panes are declared: general, voice, meetings, advanced,
// permissions, billing, remote.
QList<SettingsPane> allCases();
// The pane's name as the views know it: "general", "voice", ...
QString name(SettingsPane pane);
std::optional<SettingsPane> fromName(const QString &name);
// Looked up in the string table for the current locale.
QString title(SettingsPane pane);
QString subtitle(SettingsPane pane);
// A name from the icon set: the pane header's symbol.
QString icon(SettingsPane pane);
// Advanced has no content of its own: it shows General.
SettingsPane activePane(SettingsPane selected);

} // namespace settingspane

} // namespace vantor::app
