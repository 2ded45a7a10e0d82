#include "island/panel/IslandListPresentation.h"

#include <algorithm>

namespace vantor::island::IslandListPresentation {

bool isFocusMode(bool hasPendingInteraction, bool focusModeExpanded, bool hasLiveActivity)
{
    return hasPendingInteraction && !focusModeExpanded && !hasLiveActivity;
}

QList<IslandSession> listedSessions(const IslandState &state, bool focusMode,
                                    const std::optional<IslandSession> &focusedSession,
                                    bool voiceCallActive)
{
    if (focusMode)
        return focusedSession ? QList<IslandSession> {*focusedSession} : QList<IslandSession> {};
    QList<IslandSession> ordered = state.orderedSessions();
    if (voiceCallActive) {
        ordered.removeIf([](const IslandSession &session) {
            return session.spriteState != IslandSpriteState::working
                    && session.spriteState != IslandSpriteState::waiting;
        });
    }
    return ordered;
}

double listHeight(double rowsContentHeight)
{
    return std::min(360.0, std::max(44.0, rowsContentHeight));
}

Summary summary(const IslandState &state)
{
    const int running = state.workingCount();
    const int waiting = state.waitingCount();
    const int attention = state.partialCount() + state.errorCount();
    if (attention >= 1 && running >= 1)
        return {QT_TRID_NOOP("island.pill.runningAndAttention"), {running, waiting + attention}};
    if (attention >= 1)
        return {QT_TRID_NOOP("island.pill.attention"), {waiting + attention}};
    if (waiting >= 1 && running >= 1)
        return {QT_TRID_NOOP("island.pill.runningAndWaiting"), {running, waiting}};
    if (waiting >= 1)
        return {QT_TRID_NOOP("island.pill.waiting"), {waiting}};
    if (running >= 1)
        return {QT_TRID_NOOP("island.pill.running"), {running}};
    return {};
}

QString summaryText(const IslandState &state)
{
    const Summary picked = summary(state);
    // The rows that need attention (the last number) are counted with the
    // plural of the language, "%n"; the running ones go in as "%1".
    const bool counted = qstrcmp(picked.key, "island.pill.attention") == 0
            || qstrcmp(picked.key, "island.pill.runningAndAttention") == 0;
    QString text = counted ? qtTrId(picked.key, picked.arguments.last()) : qtTrId(picked.key);
    // A format without placeholders (a missing translation) stays as it is.
    if (!text.contains(u'%'))
        return text;
    for (const int argument : picked.arguments.mid(0, picked.arguments.size() - int(counted)))
        text = text.arg(argument);
    return text;
}

VoiceRegionContent voiceRegionContent(bool enabled, IslandCallPhase phase, bool hasVoiceState)
{
    if (!enabled)
        return VoiceRegionContent::empty;
    if (phase == IslandCallPhase::idle)
        return VoiceRegionContent::startCall;
    return hasVoiceState ? VoiceRegionContent::liveCall : VoiceRegionContent::empty;
}

MicSlot micSlot(bool micOff, bool taskPending, bool speaking, bool bargeIn)
{
    if (micOff || taskPending)
        return MicSlot::micButton;
    if (speaking && !bargeIn)
        return MicSlot::pausedIcon;
    return MicSlot::none;
}

QString voiceStatusText(const VoiceStatus &status)
{
    const bool hasLabel = status.triggerLabel && !status.triggerLabel->isEmpty();
    // The label goes in with a plain replacement: a "%1" inside it stays.
    const auto withLabel = [&status](const char *id) {
        QString text = qtTrId(id);
        text.replace(QStringLiteral("%1"), *status.triggerLabel);
        return text;
    };
    if (status.phase == IslandCallPhase::stopping)
        return qtTrId("Dashboard.VoicePill.Ending");
    if (status.phase == IslandCallPhase::starting)
        return qtTrId("Dashboard.VoicePill.Connecting");
    if (status.micOff)
        //: The call row while the microphone is off; %1 is the shortcut.
        return hasLabel ? withLabel("zop.micoff.row.off")
                        //: The call row while the microphone is off.
                        : qtTrId("zop.micoff.row.off.click");
    if (hasLabel)
        //: The call row while the agent speaks; %1 is the shortcut.
        return status.speaking ? withLabel("zop.micoff.row.interrupt")
                               //: The call row's hint; %1 is the shortcut.
                               : withLabel("zop.micoff.row.hint");
    if (status.taskPending)
        //: The call row while a task runs, without a shortcut.
        return qtTrId("zop.micoff.row.hint.click");
    return qtTrId("zop.micoff.row.oncall");
}

QString startCallTitle(const QString &callTitle, const std::optional<QString> &triggerLabel)
{
    if (triggerLabel && !triggerLabel->isEmpty())
        return callTitle + QStringLiteral(" · ") + *triggerLabel;
    return callTitle;
}

} // namespace vantor::island::IslandListPresentation
