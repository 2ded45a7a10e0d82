#include "app/quickpanel/QuickPanelController.h"

namespace vantor::app {

QuickPanelController &QuickPanelController::shared()
{
    static auto *controller = new QuickPanelController;
    return *controller;
}

QuickPanelController::QuickPanelController(QObject *parent)
    : QObject(parent)
{
}

void QuickPanelController::show(const std::optional<QString> &prefill,
                                const std::optional<ForegroundHint> &foreground)
{
    if (m_capturing)
        return;
    m_calls.append(QStringLiteral("show"));
    m_lastPrefill = prefill;
    m_lastForeground = foreground;
    setShown(true);
}

void QuickPanelController::hide()
{
    m_calls.append(QStringLiteral("hide"));
    setShown(false);
}

void QuickPanelController::toggle()
{
    m_calls.append(QStringLiteral("toggle"));
    if (m_shown)
        setShown(false);
    else
        show(std::nullopt, std::nullopt);
}

void QuickPanelController::registerShortcuts()
{
    if (m_shortcutsRegistered)
        return;
    m_shortcutsRegistered = true;
    m_calls.append(QStringLiteral("registerShortcuts"));
}

void QuickPanelController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT isShownChanged();
}

} // namespace vantor::app
