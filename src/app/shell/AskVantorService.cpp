/*
 * Takes text from a D-Bus call and opens the quick panel with it, adding a hint about the
 * application in front. The hint comes from a replaceable function, which falls back to asking the
 * platform.
 */
#include "app/shell/AskVantorService.h"
#include "app/shell/QuickPanelEntry.h"

#include "platform/ForegroundApplication.h"

#include <QDBusConnection>

namespace vantor::app {

AskVantorService::AskVantorService(std::function<std::optional<ForegroundHint>()> frontmost,
                                   QObject *parent)
    : QObject(parent)
    , m_frontmost(std::move(frontmost))
{
    if (!m_frontmost) {
        m_frontmost = []() -> std::optional<ForegroundHint> {
            const std::optional<platform::ForegroundApplication> app =
                    platform::ForegroundApplication::active();
            if (!app)
                return std::nullopt;
            return ForegroundHint {app->pid, app->name, app->bundleId};
        };
    }
}

bool AskVantorService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Only slots marked Q_SCRIPTABLE are exported, so the object's other slots stay off the bus.
    if (!bus.registerObject(QString::fromLatin1(dbusPath), this,
                            QDBusConnection::ExportScriptableSlots))
        return false;
    // The name lets the desktop's entry reach the instance; the object works
    // on the instance's unique name without it.
    bus.registerService(QString::fromLatin1(dbusService));
    return true;
}

void AskVantorService::AskVantor(const QString &text)
{
    // Read before the panel is shown, since a panel that takes the focus would itself become the
    // application in front.
    const std::optional<ForegroundHint> hint = m_frontmost();
    if (QuickPanelEntry *panel = QuickPanelEntry::shared())
        panel->show(text.isEmpty() ? std::nullopt : std::optional(text), hint);
}

} // namespace vantor::app
