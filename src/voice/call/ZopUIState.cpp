/*
 * Keeps the voice state the interface binds to and turns parts of it into display text. Every
 * setter compares, stores and then emits, so a slot that reads the getter already sees the new
 * value. The call title and the trigger label are not stored but worked out at each read; bindings
 * learn when to read them again from boundAgentChanged and from the connections made in the
 * constructor.
 */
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
    // A function-local static: its first initialisation is thread-safe.
    static auto *state = new ZopUIState;
    // Never deleted, so the reference stays valid while other statics are destroyed at exit.
    return *state;
}

ZopUIState::ZopUIState(QObject *parent)
    : QObject(parent)
{
    // The label depends on both the key and the shortcut text, so either change announces it; an
    // updateTrigger that changes both emits triggerLabelChanged twice.
    connect(this, &ZopUIState::triggerKeyChanged, this, &ZopUIState::triggerLabelChanged);
    connect(this, &ZopUIState::customShortcutChanged, this, &ZopUIState::triggerLabelChanged);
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

void ZopUIState::updateTrigger(const QString &triggerKey,
                               const std::optional<QString> &customShortcut)
{
    // Key first: going from "left_option" to "custom" with a first shortcut "Ctrl+K", slots of
    // this signal still find no shortcut and get no label; the second signal then gives "Ctrl+K".
    if (m_triggerKey != triggerKey) {
        m_triggerKey = triggerKey;
        Q_EMIT triggerKeyChanged();
    }
    if (m_customShortcut != customShortcut) {
        m_customShortcut = customShortcut;
        Q_EMIT customShortcutChanged();
    }
}

void ZopUIState::setMicOff(bool off)
{
    if (m_micOff == off)
        return;
    m_micOff = off;
    Q_EMIT micOffChanged();
}

void ZopUIState::setTaskState(bool taskPending, bool micOff)
{
    if (m_taskPending != taskPending) {
        m_taskPending = taskPending;
        Q_EMIT taskPendingChanged();
    }
    setMicOff(micOff);
}

void ZopUIState::setBargeIn(bool bargeIn)
{
    if (m_bargeIn == bargeIn)
        return;
    m_bargeIn = bargeIn;
    Q_EMIT bargeInChanged();
}

void ZopUIState::setBoundAgent(const std::optional<ZopAgentItem> &agent)
{
    if (m_boundAgent == agent)
        return;
    m_boundAgent = agent;
    Q_EMIT boundAgentChanged();
}

QString ZopUIState::callTitle() const
{
    if (!m_boundAgent)
        return voiceCallCTATitle(std::nullopt);
    // The display name wins over the name. When both are empty the default name is used, because
    // voiceCallCTATitle tests only for presence and would insert an empty string as it is.
    const QString &name =
            m_boundAgent->displayName.isEmpty() ? m_boundAgent->name : m_boundAgent->displayName;
    return voiceCallCTATitle(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

std::optional<QString> ZopUIState::triggerLabel() const
{
    if (m_triggerKey == u"left_option")
        return qtTrId("zop.gesture.doubletap.left");
    if (m_triggerKey == u"right_option")
        return qtTrId("zop.gesture.doubletap.right");
    if (m_triggerKey == u"custom" && m_customShortcut && !m_customShortcut->isEmpty())
        return *m_customShortcut;
    return std::nullopt;
}

} // namespace vantor::voice
