#pragma once

#include <QObject>

namespace vantor::voice {

// Where a voice call stands.
enum class ZopCallState { idle, starting, onCall, stopping };

// The voice interface's shared state, read by the menu-bar card and the
// island: whether voice is enabled and the call's phase (anything but idle
// counts as in a call).
class ZopUIState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int phase READ phaseValue NOTIFY phaseChanged)
    Q_PROPERTY(bool inCall READ inCall NOTIFY phaseChanged)

public:
    static ZopUIState &shared();

    explicit ZopUIState(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    ZopCallState phase() const { return m_phase; }
    int phaseValue() const { return int(m_phase); }
    void setPhase(ZopCallState phase);
    bool inCall() const { return m_phase != ZopCallState::idle; }

Q_SIGNALS:
    void enabledChanged();
    void phaseChanged();

private:
    bool m_enabled = false;
    ZopCallState m_phase = ZopCallState::idle;
};

} // namespace vantor::voice
