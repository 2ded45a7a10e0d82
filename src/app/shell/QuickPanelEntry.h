#pragma once

#include "engine/records/EngineControlRecords.h"

#include <QString>

#include <optional>

namespace vantor::app {

// What the shell asks of the quick bar: the Services entry shows it, the
// launch registers its shortcuts, quitting hides it. The quick bar lives
// above the shell and installs itself here, so the shell does not depend
// on it.
class QuickPanelEntry
{
public:
    virtual ~QuickPanelEntry() = default;
    virtual void show(const std::optional<QString> &prefill,
                      const std::optional<ForegroundHint> &foreground) = 0;
    virtual void hide() = 0;
    virtual void toggle() = 0;
    virtual void registerShortcuts() = 0;

    // The quick bar, made on first use; none when no quick bar is built in.
    static QuickPanelEntry *shared();
    // Called once by the quick bar, as the program loads.
    static void setProvider(QuickPanelEntry &(*provider)());
};

} // namespace vantor::app
