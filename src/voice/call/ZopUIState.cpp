#include "voice/call/ZopUIState.h"

namespace vantor::voice {

ZopUIState &ZopUIState::shared()
{
    static auto *state = new ZopUIState;
    return *state;
}

ZopUIState::ZopUIState(QObject *parent)
    : QObject(parent)
{
}

void ZopUIState::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void ZopUIState::setPhase(ZopCallState phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

} // namespace vantor::voice
