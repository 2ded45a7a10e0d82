#pragma once

#include "island/store/IslandStateStore.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vantor::voice {

// Where a voice call stands.
enum class ZopCallState { idle, starting, onCall, stopping };
// The voice activity during a call (kept by the island's store).
using island::ZopVoiceState;

// The title of the button that starts a call with `agentDisplayName`, or
// with the default agent when there is none: "Talk to <name>".
QString voiceCallCTATitle(const std::optional<QString> &agentDisplayName);

// The voice interface's shared state, read by the menu-bar card and the
// island: whether voice is enabled and the call's phase (anything but idle
// counts as in a call).
class ZopUIState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int phase READ phaseValue NOTIFY phaseChanged)
    Q_PROPERTY(bool inCall READ inCall NOTIFY phaseChanged)
    Q_PROPERTY(bool micOff READ micOff WRITE setMicOff NOTIFY micOffChanged)
    // voiceCallCTATitle of the bound agent.
    Q_PROPERTY(QString callTitle READ callTitle NOTIFY boundAgentChanged)

public:
    static ZopUIState &shared();

    explicit ZopUIState(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    ZopCallState phase() const { return m_phase; }
    int phaseValue() const { return int(m_phase); }
    void setPhase(ZopCallState phase);
    bool inCall() const { return m_phase != ZopCallState::idle; }
    // The call's microphone is muted.
    bool micOff() const { return m_micOff; }
    void setMicOff(bool off);
    // The display name of the agent the next call talks to; none for the
    // default agent.
    const std::optional<QString> &boundAgent() const { return m_boundAgent; }
    void setBoundAgent(const std::optional<QString> &displayName);
    QString callTitle() const { return voiceCallCTATitle(m_boundAgent); }

Q_SIGNALS:
    void enabledChanged();
    void phaseChanged();
    void micOffChanged();
    void boundAgentChanged();

private:
    bool m_enabled = false;
    ZopCallState m_phase = ZopCallState::idle;
    bool m_micOff = false;
    std::optional<QString> m_boundAgent;
};

} // namespace vantor::voice
