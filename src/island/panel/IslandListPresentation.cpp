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
        return {"island.pill.runningAndAttentionCount", {running, waiting + attention}};
    if (attention >= 1)
        return {"island.pill.attentionCount", {waiting + attention}};
    if (waiting >= 1 && running >= 1)
        return {"island.pill.runningAndWaiting", {running, waiting}};
    if (waiting >= 1)
        return {"island.pill.waiting", {waiting}};
    if (running >= 1)
        return {"island.pill.running", {running}};
    return {};
}

namespace {

// The rows that need attention are counted with the plural of the language:
// "%n" is their number. Untranslated, the English forms.
QString attentionText(const Summary &picked)
{
    const int count = picked.arguments.last();
    const bool withRunning = picked.arguments.size() == 2;
    QString text = qtTrId(picked.key, count);
    if (text == QLatin1StringView(picked.key)) {
        text = count == 1 ? QStringLiteral("%n needs attention")
                          : QStringLiteral("%n need attention");
        if (withRunning)
            text.prepend(u"%1 running · ");
        text.replace(u"%n"_qs, QString::number(count));
    }
    return withRunning ? text.arg(picked.arguments.first()) : text;
}

} // namespace

QString summaryText(const IslandState &state)
{
    const Summary picked = summary(state);
    if (qstrcmp(picked.key, "island.pill.attentionCount") == 0
        || qstrcmp(picked.key, "island.pill.runningAndAttentionCount") == 0)
        return attentionText(picked);
    QString text = qtTrId(picked.key);
    // A format without placeholders (a missing translation) stays as it is.
    if (!text.contains(u'%'))
        return text;
    if (picked.arguments.size() == 2)
        return text.arg(picked.arguments[0]).arg(picked.arguments[1]);
    if (picked.arguments.size() == 1)
        return text.arg(picked.arguments[0]);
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
