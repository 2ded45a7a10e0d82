#pragma once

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

} // namespace vantor::app
