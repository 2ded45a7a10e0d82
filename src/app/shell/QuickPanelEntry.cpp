#include "app/shell/QuickPanelEntry.h"

namespace vantor::app {

namespace {
// Constant-initialized, so it is set whatever order the program's statics
// are made in.
QuickPanelEntry &(*quickPanelProvider)() = nullptr;
} // namespace

QuickPanelEntry *QuickPanelEntry::shared()
{
    return quickPanelProvider ? &quickPanelProvider() : nullptr;
}

void QuickPanelEntry::setProvider(QuickPanelEntry &(*provider)())
{
    quickPanelProvider = provider;
}

} // namespace vantor::app
