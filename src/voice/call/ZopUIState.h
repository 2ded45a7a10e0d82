#pragma once

#include "chat/model/ChatModelTypes.h"
#include "island/store/IslandStateStore.h"
#include "voice/call/ZopProtocol.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vantor::voice {

// The voice activity during a call (kept by the island's store).
using island::ZopVoiceState;
using ZopAgentItem = DaemonChatViewModelTypes::AgentItem;

// The title of the button that starts a call with `agentDisplayName`, or
// with the default agent when there is none: "Talk to <name>".
QString voiceCallCTATitle(const std::optional<QString> &agentDisplayName);

// The voice feature's state as the interface reads it: the island, the
// tray card, the sidebar, the dashboard pill and the settings. The voice
// controller is its only writer. Every setter stores and announces only a
// value that differs from the stored one.
class ZopUIState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int phase READ phaseValue NOTIFY phaseChanged)
    Q_PROPERTY(bool inCall READ inCall NOTIFY phaseChanged)
    Q_PROPERTY(QString triggerKey READ triggerKey NOTIFY triggerKeyChanged)
    Q_PROPERTY(QString customShortcut READ customShortcutText NOTIFY customShortcutChanged)
    Q_PROPERTY(bool taskPending READ taskPending NOTIFY taskPendingChanged)
    Q_PROPERTY(bool micOff READ micOff WRITE setMicOff NOTIFY micOffChanged)
    Q_PROPERTY(bool bargeIn READ bargeIn WRITE setBargeIn NOTIFY bargeInChanged)
    // Empty when there is no label.
    Q_PROPERTY(QString triggerLabel READ triggerLabelText NOTIFY triggerLabelChanged)
    // voiceCallCTATitle of the bound agent.
    Q_PROPERTY(QString callTitle READ callTitle NOTIFY boundAgentChanged)

public:
    static ZopUIState &shared();

    explicit ZopUIState(QObject *parent = nullptr);

    ZopCallState phase() const { return m_phase; }
    int phaseValue() const { return int(m_phase); }
    void setPhase(ZopCallState phase);
    // Anything but idle counts as in a call.
    bool inCall() const { return m_phase != ZopCallState::idle; }

    // Voice is switched on and this copy of the application owns it.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // "left_option", "right_option", "custom" or "off".
    const QString &triggerKey() const { return m_triggerKey; }
    // The recorded custom shortcut's printable text, while the trigger is
    // "custom" and one is recorded.
    const std::optional<QString> &customShortcut() const { return m_customShortcut; }
    QString customShortcutText() const { return m_customShortcut.value_or(QString()); }
    // Writes the key, then the shortcut text, each only when it differs.
    void updateTrigger(const QString &triggerKey, const std::optional<QString> &customShortcut);

    bool taskPending() const { return m_taskPending; }
    // The call's microphone is muted.
    bool micOff() const { return m_micOff; }
    void setMicOff(bool off);
    // Writes task pending, then microphone off, each only when it differs.
    void setTaskState(bool taskPending, bool micOff);

    // Effective barge-in: configured (on when absent) and an echo
    // cancellation other than "gate".
    bool bargeIn() const { return m_bargeIn; }
    void setBargeIn(bool bargeIn);

    // The agent calls talk to; none for the default agent.
    const std::optional<ZopAgentItem> &boundAgent() const { return m_boundAgent; }
    void setBoundAgent(const std::optional<ZopAgentItem> &agent);
    QString callTitle() const;

    // How the user triggers voice, for hints: the double tap of the chosen
    // Alt key, the custom shortcut's text, or none.
    std::optional<QString> triggerLabel() const;
    QString triggerLabelText() const { return triggerLabel().value_or(QString()); }

Q_SIGNALS:
    void enabledChanged();
    void phaseChanged();
    void triggerKeyChanged();
    void customShortcutChanged();
    void taskPendingChanged();
    void micOffChanged();
    void bargeInChanged();
    void boundAgentChanged();
    // After triggerKeyChanged or customShortcutChanged.
    void triggerLabelChanged();

private:
    ZopCallState m_phase = ZopCallState::idle;
    bool m_enabled = false;
    QString m_triggerKey = QStringLiteral("left_option");
    std::optional<QString> m_customShortcut;
    bool m_taskPending = false;
    bool m_micOff = false;
    bool m_bargeIn = true;
    std::optional<ZopAgentItem> m_boundAgent;
};

} // namespace vantor::voice
