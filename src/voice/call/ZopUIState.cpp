#include "voice/call/ZopUIState.h"

namespace vantor::voice {

QString voiceCallCTATitle(const std::optional<QString> &agentDisplayName)
{
    const QString name =
            agentDisplayName ? *agentDisplayName : qtTrId("Voice.CallTarget.DefaultName");
    return qtTrId("Voice.CallCTA.Talk").arg(name);
}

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

namespace vantor::voice {

void ZopUIState::setMicOff(bool off)
{
    if (m_micOff == off)
        return;
    m_micOff = off;
    Q_EMIT micOffChanged();
}

void ZopUIState::setBoundAgent(const std::optional<QString> &displayName)
{
    if (m_boundAgent == displayName)
        return;
    m_boundAgent = displayName;
    Q_EMIT boundAgentChanged();
}

} // namespace vantor::voice
