#include "voice/call/ZopController.h"

#include "voice/call/ZopUIState.h"

namespace vantor::voice {

ZopController &ZopController::shared()
{
    static auto *controller = new ZopController(ZopUIState::shared());
    return *controller;
}

ZopController::ZopController(ZopUIState &ui, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
{
}

void ZopController::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void ZopController::start()
{
    if (m_started)
        return;
    m_started = true;
    m_calls.append(QStringLiteral("start"));
}

void ZopController::toggleCall()
{
    m_calls.append(QStringLiteral("toggleCall"));
}

void ZopController::requestStartCall()
{
    m_calls.append(QStringLiteral("requestStartCall"));
}

void ZopController::requestEndCall()
{
    m_calls.append(QStringLiteral("requestEndCall"));
}

} // namespace vantor::voice
