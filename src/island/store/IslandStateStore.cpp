/*
 * Keeps the island's rows, its settings and the state of decisions sent to the engine, and signals
 * when one of them really changes. Reports about sessions come in as activity, finishes and
 * requests; row changes go through changeState, or setState for a whole replacement, which compare
 * before they signal. Activity for a known row is queued and merged for a short window, while
 * finishes and requests act at once. A finish that meets an open request is held and applied once
 * the request is resolved. Code that alters a row's request or the dismissed ids must call
 * refreshFocusedRequest afterwards, or the focus can point at a request that is gone.
 */
#include "island/store/IslandStateStore.h"

#include "core/ApprovalArguments.h"
#include "core/CloudAgent.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/EngineEndpoint.h"
#include "island/store/IslandPendingFocus.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vantor::island {

namespace {

// A Bool counts as stored only as "true" or "false".
bool readBool(const platform::Defaults &defaults, const char *key, bool fallback)
{
    const std::optional<QString> text = defaults.string(QString::fromLatin1(key));
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    // A missing key and text such as "1" or "TRUE" both end here, so the caller's default decides
    // instead of a plain false.
    return fallback;
}

// Decimal text in 0...4294967295; anything else reads 0.
quint32 readDisplayID(const platform::Defaults &defaults)
{
    const std::optional<QString> text =
            defaults.string(QString::fromLatin1(IslandStateStore::displayIDKey));
    if (!text)
        return 0;
    bool ok = false;
    // Parsed as 64 bits so that the range check sees the real number: 4294967297 is rejected here,
    // where a direct cast to 32 bits would turn it into 1.
    const qlonglong value = text->toLongLong(&ok);
    if (!ok || value < 0 || value > qlonglong(std::numeric_limits<quint32>::max()))
        return 0;
    return quint32(value);
}

// A queued update merged with a newer one of the same window.
IslandActivityUpdate merged(const IslandActivityUpdate &old, const IslandActivityUpdate &update)
{
    // Starting from the newer update gives it the last word on the title; the lines below only put
    // back what it would lose.
    IslandActivityUpdate result = update;
    result.ownerIsAuthoritative = old.ownerIsAuthoritative || update.ownerIsAuthoritative;
    // An authoritative update decides the agent even when it names none. Otherwise an earlier
    // authoritative agent stands: old "a" (authoritative) and new "b" (not) give "a", still marked
    // authoritative. With no authority on either side the newer named agent wins.
    if (update.ownerIsAuthoritative)
        result.agent = update.agent;
    else if (old.ownerIsAuthoritative)
        result.agent = old.agent;
    else
        result.agent = update.agent ? update.agent : old.agent;
    // Fills a field only when the newer update left it out. With 2 of 5 tasks queued and a newer
    // update that says just 3 completed, the result is 3 of 5.
    const auto keep = [](auto &field, const auto &earlier) {
        if (!field)
            field = earlier;
    };
    keep(result.kind, old.kind);
    keep(result.line, old.line);
    keep(result.detail, old.detail);
    keep(result.userPrompt, old.userPrompt);
    keep(result.taskCompleted, old.taskCompleted);
    keep(result.taskTotal, old.taskTotal);
    return result;
}

} // namespace

// Settings are read in the initialisers, so no change signal is sent for them. With nothing stored
// the island is on, sounds are not muted and completion notifications are hidden. A port of 0 or
// less means the one engine::enginePort() gives. The sound player may be null; play() checks for
// it.
IslandStateStore::IslandStateStore(platform::Defaults &defaults, platform::Clock &clock,
                                   IslandSoundPlayer *sounds, int enginePort, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_sounds(sounds)
    , m_islandEnabled(readBool(defaults, enabledKey, true))
    , m_soundMuted(readBool(defaults, soundMutedKey, false))
    , m_hideCompletionNotifications(readBool(defaults, hideCompletionNotificationsKey, true))
    , m_islandDisplayID(readDisplayID(defaults))
    , m_client(std::make_shared<DaemonClient>(enginePort > 0 ? enginePort : engine::enginePort()))
{
    // What is pending follows from the rows and the dismissed ids. This connection covers the
    // rows; code that changes just the dismissed ids has to emit pendingChanged itself.
    connect(this, &IslandStateStore::stateChanged, this, &IslandStateStore::pendingChanged);
}

IslandStateStore::~IslandStateStore()
{
    // Activity still queued at this point is dropped with the store, not flushed.
    m_flush.cancel();
}

// Runs one change on the rows and emits stateChanged once if they differ afterwards, however many
// steps the change took. Group steps that belong together in one call, so that listeners don't see
// a state in between. Listeners run before the result is returned, so the caller's remaining steps
// have not happened yet when they read the store.
template<typename Change>
auto IslandStateStore::changeState(Change change)
{
    // QList shares its data until one side writes, so this copy costs little when the change does
    // nothing.
    const IslandState before = m_state;
    // Change may return nothing or a value. The two cases need separate branches because a void
    // result can't be stored while the signal is sent.
    if constexpr (std::is_void_v<decltype(change(m_state))>) {
        change(m_state);
        if (m_state != before)
            Q_EMIT stateChanged();
    } else {
        auto result = change(m_state);
        if (m_state != before)
            Q_EMIT stateChanged();
        return result;
    }
}

// Replaces all rows at once. The focus is refreshed after the signal, because the new rows may no
// longer hold the focused request.
void IslandStateStore::setState(const IslandState &state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    refreshFocusedRequest();
}

// Writes exactly the two words readBool accepts; other text would read back as the default.
void IslandStateStore::writeBool(const char *key, bool value)
{
    m_defaults.setValue(QString::fromLatin1(key), value ? u"true"_qs : u"false"_qs);
    m_defaults.sync();
}

void IslandStateStore::setIslandEnabled(bool enabled)
{
    if (m_islandEnabled == enabled)
        return;
    // The member and the stored value are both updated before the signal, so a listener finds the
    // new value in either place. The other stored settings keep the same order.
    m_islandEnabled = enabled;
    writeBool(enabledKey, enabled);
    Q_EMIT islandEnabledChanged();
}

void IslandStateStore::setSoundMuted(bool muted)
{
    if (m_soundMuted == muted)
        return;
    m_soundMuted = muted;
    writeBool(soundMutedKey, muted);
    Q_EMIT soundMutedChanged();
}

void IslandStateStore::setHideCompletionNotifications(bool hide)
{
    if (m_hideCompletionNotifications == hide)
        return;
    m_hideCompletionNotifications = hide;
    writeBool(hideCompletionNotificationsKey, hide);
    Q_EMIT hideCompletionNotificationsChanged();
}

void IslandStateStore::setIslandDisplayID(quint32 displayID)
{
    if (m_islandDisplayID == displayID)
        return;
    m_islandDisplayID = displayID;
    // Stored as decimal text, the form readDisplayID parses. A stored 0 and a missing value read
    // back the same.
    m_defaults.setValue(QString::fromLatin1(displayIDKey), QString::number(displayID));
    m_defaults.sync();
    Q_EMIT islandDisplayIDChanged();
}

// Not written to the defaults, so the pin lasts only as long as this store.
void IslandStateStore::setPanelPinned(bool pinned)
{
    if (m_panelPinned == pinned)
        return;
    m_panelPinned = pinned;
    Q_EMIT panelPinnedChanged();
}

// A missing level leaves the current level alone, but a missing voice clears the voice. Both
// values share one signal, sent after both are set.
void IslandStateStore::setZopVoice(std::optional<ZopVoiceState> voice, std::optional<double> level)
{
    bool changed = false;
    if (level) {
        // NaN needs its own case: std::clamp would pass it through, and since NaN differs from
        // itself every later call would count as a change. Other values are limited, so 1.7
        // becomes 1.0 and -0.2 becomes 0.0.
        const double clamped = std::isnan(*level) ? 0.0 : std::clamp(*level, 0.0, 1.0);
        if (clamped != m_zopVoiceLevel) {
            m_zopVoiceLevel = clamped;
            changed = true;
        }
    }
    if (m_zopVoice != voice) {
        m_zopVoice = voice;
        changed = true;
    }
    if (changed)
        Q_EMIT zopVoiceChanged();
}

void IslandStateStore::setZopStatus(bool taskPending, bool micOff)
{
    if (m_zopMicOff != micOff) {
        m_zopMicOff = micOff;
        Q_EMIT zopMicOffChanged();
    }
    // The time is taken only when pending begins. Repeated calls with taskPending true keep the
    // first time, so a duration measured from it doesn't restart; it is reset once taskPending is
    // false.
    if (taskPending && !m_zopTaskPendingSince) {
        m_zopTaskPendingSince = m_clock.now();
        Q_EMIT zopTaskPendingSinceChanged();
    } else if (!taskPending && m_zopTaskPendingSince) {
        m_zopTaskPendingSince.reset();
        Q_EMIT zopTaskPendingSinceChanged();
    }
}

void IslandStateStore::clearZopVoice()
{
    // Level and voice are reported together at the end, so a listener doesn't see one cleared and
    // the other still set.
    bool voiceChanged = false;
    if (m_zopVoiceLevel != 0) {
        m_zopVoiceLevel = 0;
        voiceChanged = true;
    }
    if (m_zopMicOff) {
        m_zopMicOff = false;
        Q_EMIT zopMicOffChanged();
    }
    if (m_zopTaskPendingSince) {
        m_zopTaskPendingSince.reset();
        Q_EMIT zopTaskPendingSinceChanged();
    }
    if (m_zopVoice) {
        m_zopVoice.reset();
        voiceChanged = true;
    }
    if (voiceChanged)
        Q_EMIT zopVoiceChanged();
}

void IslandStateStore::setZopBloomText(const std::optional<QString> &text)
{
    if (m_zopBloomText == text)
        return;
    m_zopBloomText = text;
    Q_EMIT zopBloomTextChanged();
}

void IslandStateStore::setZopMicRestoredPulse(qint64 pulse)
{
    if (m_zopMicRestoredPulse == pulse)
        return;
    m_zopMicRestoredPulse = pulse;
    Q_EMIT zopMicRestoredPulseChanged();
}

void IslandStateStore::setAgentDisplayNames(const QHash<QString, QString> &names)
{
    if (m_agentDisplayNames == names)
        return;
    m_agentDisplayNames = names;
    Q_EMIT agentDisplayNamesChanged();
}

void IslandStateStore::setAgentItems(
        const QHash<QString, DaemonChatViewModelTypes::AgentItem> &items)
{
    if (m_agentItems == items)
        return;
    m_agentItems = items;
    Q_EMIT agentItemsChanged();
}

// Does nothing without a player or while shouldPlaySounds() says no, so callers ask for cues
// without checking either.
void IslandStateStore::play(IslandSoundPlayer::Cue cue)
{
    if (m_sounds && shouldPlaySounds())
        m_sounds->play(cue);
}

// Tells whether activity would start a turn on this row, which earns the start cue. A finished row
// that still holds a request doesn't count, because activity leaves it as it is. Ask before
// applying the activity; afterwards the row is already working.
bool IslandStateStore::isNewOrFinishedSession(const QString &sessionID) const
{
    const IslandSession *row = m_state.session(sessionID);
    if (!row)
        return true;
    return !row->interaction && row->isFinished();
}

void IslandStateStore::updateActivity(const IslandActivityUpdate &update)
{
    // Activity after a held finish is the next turn's.
    m_heldFinishes.remove(update.sessionID);
    // The first activity of an unknown session is applied at once, so its row and start cue don't
    // wait for the window. Known rows, finished ones included, go through the queue, and flush()
    // decides about their cue.
    if (!m_state.session(update.sessionID)) {
        changeState([&](IslandState &state) {
            state.applyActivity(update.sessionID, update.title, update.agent,
                                update.ownerIsAuthoritative, update.kind, update.line,
                                update.detail, update.userPrompt, update.taskCompleted,
                                update.taskTotal, m_clock.now());
        });
        play(IslandSoundPlayer::Cue::start);
        return;
    }
    // The queue holds one update per session, so a burst within one window becomes a single change
    // to the row.
    const auto queued = m_pendingActivity.constFind(update.sessionID);
    if (queued == m_pendingActivity.constEnd())
        m_pendingActivity.insert(update.sessionID, update);
    else
        m_pendingActivity.insert(update.sessionID, merged(*queued, update));
    scheduleFlush();
}

void IslandStateStore::scheduleFlush()
{
    // A running timer is not restarted. The window counts from the first queued update, so a
    // steady stream of activity can't put the flush off forever.
    if (m_flush.isActive())
        return;
    // The clock runs the call only while the store exists.
    m_flush = m_clock.callAfter(flushDelayMs, this, [this] { flush(); });
}

void IslandStateStore::flush()
{
    // Cleared first so that scheduleFlush no longer sees an active call and the next update can
    // start a new window.
    m_flush = {};
    // The queue is emptied before rows change, so an update that arrives from a stateChanged
    // listener goes into the next window instead of the hash being walked.
    const QHash<QString, IslandActivityUpdate> taken = std::exchange(m_pendingActivity, {});
    if (taken.isEmpty())
        return;
    const QDateTime now = m_clock.now();
    int starts = 0;
    changeState([&](IslandState &state) {
        for (const IslandActivityUpdate &update : taken) {
            // Checked before each update is applied, on the live rows. With one finished and two
            // working rows in the queue, starts becomes 1. The cues play after the loop, once the
            // rows have changed and been signalled.
            if (isNewOrFinishedSession(update.sessionID))
                ++starts;
            state.applyActivity(update.sessionID, update.title, update.agent,
                                update.ownerIsAuthoritative, update.kind, update.line,
                                update.detail, update.userPrompt, update.taskCompleted,
                                update.taskTotal, now);
        }
    });
    for (int i = 0; i < starts; ++i)
        play(IslandSoundPlayer::Cue::start);
}

// A turn can finish before its coalesced activity is flushed. Its activity
// line is stale by then, but the prompt it carries is the one just answered:
// dropping it would leave the row showing the message before.
void IslandStateStore::keepPendingPrompt(IslandState &state, const QString &sessionID) const
{
    // Only the prompt is copied; applying the whole update would bring back the stale line too. A
    // missing or blank prompt leaves the row's earlier one. The queue entry stays, and the caller
    // removes it when the finish takes effect.
    const auto queued = m_pendingActivity.constFind(sessionID);
    if (queued == m_pendingActivity.constEnd() || !queued->userPrompt
        || queued->userPrompt->trimmed().isEmpty())
        return;
    for (IslandSession &row : state.sessions) {
        if (row.id == sessionID)
            row.lastUserPrompt = queued->userPrompt;
    }
}

void IslandStateStore::markSessionDone(const QString &sessionID,
                                       const std::optional<QString> &preview,
                                       const std::optional<QString> &agent,
                                       const std::optional<QString> &kind)
{
    const IslandSession *row = m_state.session(sessionID);
    // Read before the change, which can alter the row or move it in memory and leave the pointer
    // dangling. The cue depends on it: a second finish for a row that is already finished stays
    // silent.
    const bool wasWorking = row && row->spriteState == IslandSpriteState::working;
    // The result is what markDone reports, not whether the rows differ. The prompt may have been
    // kept and signalled even though the finish was refused.
    const bool changed = changeState([&](IslandState &state) {
        keepPendingPrompt(state, sessionID);
        return state.markDone(sessionID, preview, agent, kind, m_clock.now());
    });
    if (!changed) {
        holdFinishWhileRequestShown(sessionID, {IslandSpriteState::done, preview, {}, agent, kind});
        return;
    }
    // Left in the queue, the old activity would be flushed later and bring the finished row back
    // to working.
    m_pendingActivity.remove(sessionID);
    if (wasWorking)
        play(IslandSoundPlayer::Cue::done);
}

void IslandStateStore::markSessionStopped(const QString &sessionID, const QString &line)
{
    const IslandSession *row = m_state.session(sessionID);
    const bool wasWorking = row && row->spriteState == IslandSpriteState::working;
    const bool changed = changeState([&](IslandState &state) {
        keepPendingPrompt(state, sessionID);
        return state.markStopped(sessionID, line, m_clock.now());
    });
    if (!changed) {
        // A stopped row is also done, so the extra flag is what lets applyHeldFinish choose
        // markSessionStopped again.
        HeldFinish finish {IslandSpriteState::done, line, {}, std::nullopt, std::nullopt};
        finish.stopped = true;
        holdFinishWhileRequestShown(sessionID, std::move(finish));
        return;
    }
    m_pendingActivity.remove(sessionID);
    if (wasWorking)
        play(IslandSoundPlayer::Cue::done);
}

// The preview becomes the row's line and the reason its detail. The cue is needsYou, not done,
// because a partial row waits for the user.
void IslandStateStore::markSessionPartial(const QString &sessionID,
                                          const std::optional<QString> &preview,
                                          const QString &reason,
                                          const std::optional<QString> &agent,
                                          const std::optional<QString> &kind)
{
    const IslandSession *row = m_state.session(sessionID);
    const bool wasWorking = row && row->spriteState == IslandSpriteState::working;
    const bool changed = changeState([&](IslandState &state) {
        keepPendingPrompt(state, sessionID);
        return state.markPartial(sessionID, preview, reason, agent, kind, m_clock.now());
    });
    if (!changed) {
        holdFinishWhileRequestShown(sessionID,
                                    {IslandSpriteState::partial, preview, reason, agent, kind});
        return;
    }
    m_pendingActivity.remove(sessionID);
    if (wasWorking)
        play(IslandSoundPlayer::Cue::needsYou);
}

// Works like the other finishes, but plays no cue.
void IslandStateStore::markSessionFailed(const QString &sessionID,
                                         const std::optional<QString> &text,
                                         const std::optional<QString> &agent,
                                         const std::optional<QString> &kind)
{
    const bool changed = changeState([&](IslandState &state) {
        keepPendingPrompt(state, sessionID);
        return state.markFailed(sessionID, text, agent, kind, m_clock.now());
    });
    if (changed)
        m_pendingActivity.remove(sessionID);
    else
        holdFinishWhileRequestShown(sessionID, {IslandSpriteState::error, text, {}, agent, kind});
}

// Keeps a finish that was refused because the row still shows a request. A newer finish for the
// same session replaces the held one. Without a row or a request there is nothing to wait for, so
// the finish is dropped and false is returned.
bool IslandStateStore::holdFinishWhileRequestShown(const QString &sessionID, HeldFinish finish)
{
    const IslandSession *row = m_state.session(sessionID);
    if (!row || !row->interaction)
        return false;
    m_heldFinishes.insert(sessionID, std::move(finish));
    return true;
}

void IslandStateStore::applyHeldFinish(const QString &sessionID)
{
    const auto held = m_heldFinishes.constFind(sessionID);
    if (held == m_heldFinishes.constEnd())
        return;
    const IslandSession *row = m_state.session(sessionID);
    // Still another request on the row: the finish keeps waiting.
    if (row && row->interaction)
        return;
    // Copied and taken out before it is applied, since erase ends the iterator's life and the mark
    // calls below may hold a finish for this session again. If the row is gone, the finish is
    // dropped.
    const HeldFinish finish = *held;
    m_heldFinishes.erase(held);
    if (!row)
        return;
    // The finish goes through the ordinary mark methods, so the prompt, the queue and the cue are
    // treated as if it had arrived just now. The default case covers done, the one other state
    // that is held.
    switch (finish.state) {
    case IslandSpriteState::partial:
        markSessionPartial(sessionID, finish.line, finish.reason, finish.agent, finish.kind);
        break;
    case IslandSpriteState::error:
        markSessionFailed(sessionID, finish.line, finish.agent, finish.kind);
        break;
    default:
        if (finish.stopped)
            markSessionStopped(sessionID, finish.line.value_or(QString()));
        else
            markSessionDone(sessionID, finish.line, finish.agent, finish.kind);
        break;
    }
}

void IslandStateStore::failWorkingSessions(const QString &line)
{
    // Emptied first, because a later flush would turn the failed rows back to working. A timer
    // still running then finds an empty queue and returns.
    m_pendingActivity.clear();
    changeState([&](IslandState &state) { state.failWorkingSessions(line, m_clock.now()); });
}

void IslandStateStore::renameSession(const QString &from, const QString &to,
                                     const std::optional<QString> &title)
{
    if (from == to)
        return;
    // The queue is keyed by session id. An update left under the old id would create a row for
    // that id again at the next flush.
    if (auto queued = m_pendingActivity.find(from); queued != m_pendingActivity.end()) {
        IslandActivityUpdate update = *queued;
        m_pendingActivity.erase(queued);
        update.sessionID = to;
        if (title)
            update.title = *title;
        m_pendingActivity.insert(to, update);
    }
    // A held finish must follow the row as well: resolveRequest looks it up by the id the row has
    // at that moment.
    if (auto held = m_heldFinishes.find(from); held != m_heldFinishes.end()) {
        const HeldFinish finish = *held;
        m_heldFinishes.erase(held);
        m_heldFinishes.insert(to, finish);
    }
    changeState([&](IslandState &state) { state.renameSession(from, to, title); });
    refreshFocusedRequest();
}

// An empty title counts as no title, so a queued update keeps the one it has.
void IslandStateStore::renameSession(const QString &oldID, const QString &newID,
                                     const QString &title, const std::optional<QString> &agent)
{
    Q_UNUSED(agent)
    renameSession(oldID, newID, title.isEmpty() ? std::nullopt : std::optional<QString>(title));
}

void IslandStateStore::setSuggestedReply(const QString &sessionID, const QString &text,
                                         const std::optional<QString> &agent)
{
    Q_UNUSED(agent)
    changeState([&](IslandState &state) { state.setSuggestedReply(sessionID, text); });
}

void IslandStateStore::clearSuggestedReply(const QString &sessionID)
{
    changeState([&](IslandState &state) { state.clearSuggestedReply(sessionID); });
}

void IslandStateStore::retitleSession(const QString &sessionID, const QString &title)
{
    // The queued update is retitled too; otherwise the next flush would write the old title back
    // over the new one.
    if (auto queued = m_pendingActivity.find(sessionID); queued != m_pendingActivity.end())
        queued->title = title;
    changeState([&](IslandState &state) {
        for (IslandSession &session : state.sessions) {
            if (session.id == sessionID) {
                session.title = title;
                return;
            }
        }
    });
}

void IslandStateStore::removeFinishedSession(const QString &sessionID)
{
    changeState([&](IslandState &state) { state.removeFinishedSession(sessionID); });
}

// Puts a request on a session's row. A new request clears an old decision error for its id,
// records its arrival, refreshes the focus and plays needsYou. A request already on a row is a
// repeat: it makes no sound and doesn't count as an arrival.
void IslandStateStore::attach(const QString &sessionID, const QString &title,
                              const IslandInteraction &interaction,
                              const std::optional<QString> &agent, bool ownerIsAuthoritative,
                              const std::optional<QString> &kind)
{
    const QDateTime now = m_clock.now();
    if (const IslandSession *shown = m_state.sessionWithRequest(interaction.requestID())) {
        // Shown already: only the session's own turn may move it to its id.
        if (!ownerIsAuthoritative)
            return;
        // Copied because renaming changes the list the pointer leads into.
        const QString shownID = shown->id;
        // Rename and attach are one change, so listeners don't see the request between two rows.
        // If "r1" is shown on row "tmp" and the authoritative report names "s1", the row becomes
        // "s1" and still holds "r1". The true passed on is the flag already checked above.
        changeState([&](IslandState &state) {
            if (shownID != sessionID)
                state.renameSession(shownID, sessionID, title);
            state.setPendingInteraction(sessionID, title, interaction, agent, true, kind, now);
        });
        refreshFocusedRequest();
        return;
    }
    changeState([&](IslandState &state) {
        state.setPendingInteraction(sessionID, title, interaction, agent, ownerIsAuthoritative,
                                    kind, now);
    });
    if (m_decisionErrors.remove(interaction.requestID()) > 0)
        Q_EMIT decisionsChanged();
    setLastPendingArrivalAt(now);
    refreshFocusedRequest();
    play(IslandSoundPlayer::Cue::needsYou);
}

void IslandStateStore::presentApproval(const IslandApprovalRequest &request)
{
    attach(request.sessionID, request.title,
           IslandInteraction::approval(
                   {request.tool, request.detail, request.requestID, request.flags}),
           request.agent, request.authoritative, request.kind);
}

void IslandStateStore::presentInteraction(const IslandInteractionRequest &request)
{
    IslandInteraction interaction;
    if (const auto *approval = std::get_if<ApprovalInfo>(&request.interaction)) {
        const QString detail =
                ApprovalArgsParser::parse(approval->tool, approval->args).displayLabel;
        interaction = IslandInteraction::approval(
                {approval->tool, detail, approval->requestID, approval->flags});
    } else {
        // std::get throws if the variant holds anything but a QuestionInfo here.
        interaction = IslandInteraction::question(std::get<QuestionInfo>(request.interaction));
    }
    attach(request.sessionID, request.title, interaction, request.agent, request.authoritative,
           request.kind);
}

void IslandStateStore::resolveRequest(const QString &requestID)
{
    // The single bar is deliberate: both removals must run, and || would skip the second when the
    // first succeeds.
    const bool decisions =
            m_decisionsInFlight.remove(requestID) | (m_decisionErrors.remove(requestID) > 0);
    const bool dismissed = m_dismissedRequestIDs.remove(requestID);
    if (decisions)
        Q_EMIT decisionsChanged();
    if (dismissed)
        Q_EMIT pendingChanged();
    // The owners are collected first, because once the request is resolved no row carries its id.
    // They are copies of the ids, since applying a held finish changes the rows.
    QStringList owners;
    for (const IslandSession &row : m_state.sessions)
        if (row.interaction && row.interaction->requestID() == requestID)
            owners.append(row.id);
    changeState([&](IslandState &state) { state.resolveInteraction(requestID); });
    // Runs after the request has left the rows; before that, applyHeldFinish would see it and keep
    // waiting.
    for (const QString &owner : std::as_const(owners))
        applyHeldFinish(owner);
    refreshFocusedRequest();
    clearFocusModeWhenNothingIsLive();
}

// Passes the current focus, the rows and the dismissed ids to IslandPendingFocus and signals only
// if its answer differs. Calling it once too often is harmless.
void IslandStateStore::refreshFocusedRequest()
{
    const std::optional<QString> focused = IslandPendingFocus::focusedRequestID(
            m_focusedRequestID, m_state.sessions, m_dismissedRequestIDs);
    if (focused == m_focusedRequestID)
        return;
    m_focusedRequestID = focused;
    Q_EMIT focusedRequestIDChanged();
}

bool IslandStateStore::hasPendingInteraction() const
{
    return pendingCount() > 0;
}

QStringList IslandStateStore::pendingSessionIDs() const
{
    QStringList ids;
    for (const IslandSession &session :
         IslandPendingFocus::pendingSessions(m_state.sessions, m_dismissedRequestIDs))
        ids.append(session.id);
    return ids;
}

int IslandStateStore::pendingCount() const
{
    return int(IslandPendingFocus::pendingSessions(m_state.sessions, m_dismissedRequestIDs).size());
}

std::optional<IslandSession> IslandStateStore::focusedSession() const
{
    const QList<IslandSession> live =
            IslandPendingFocus::pendingSessions(m_state.sessions, m_dismissedRequestIDs);
    const auto carrying =
            [&](const std::optional<QString> &requestID) -> std::optional<IslandSession> {
        if (!requestID)
            return std::nullopt;
        for (const IslandSession &row : live) {
            if (row.interaction && row.interaction->requestID() == *requestID)
                return row;
        }
        return std::nullopt;
    };
    // The stored focus can be out of date while stateChanged listeners run, since it is refreshed
    // after that signal. If no live row carries it, the choice is made afresh, as if nothing were
    // focused.
    if (auto row = carrying(m_focusedRequestID))
        return row;
    return carrying(IslandPendingFocus::focusedRequestID(std::nullopt, m_state.sessions,
                                                         m_dismissedRequestIDs));
}

// Dismissing leaves the requests on their rows and just remembers their ids; resolveRequest
// forgets an id again. With no request on any row it returns early and leaves focus mode as it is.
void IslandStateStore::dismissAllPending()
{
    QSet<QString> requests;
    for (const IslandSession &row : m_state.sessions) {
        if (row.interaction)
            requests.insert(row.interaction->requestID());
    }
    if (requests.isEmpty())
        return;
    const qsizetype before = m_dismissedRequestIDs.size();
    m_dismissedRequestIDs.unite(requests);
    // A larger set means at least one id was new: {a} joined with {a, b} grows from 1 to 2 and
    // signals, while a second call leaves it at 2 and doesn't.
    if (m_dismissedRequestIDs.size() != before)
        Q_EMIT pendingChanged();
    refreshFocusedRequest();
    setFocusModeExpanded(false);
}

void IslandStateStore::dismissSession(const QString &sessionID)
{
    if (sessionID.isEmpty())
        return;
    removeFinishedSession(sessionID);
    // Only a finished row is removed. If the row is still there, its held finish must stay, or the
    // row would go on working after its request is resolved.
    if (!m_state.session(sessionID))
        m_heldFinishes.remove(sessionID);
    refreshFocusedRequest();
    clearFocusModeWhenNothingIsLive();
}

void IslandStateStore::setLastPendingArrivalAt(const QDateTime &at)
{
    if (m_lastPendingArrivalAt == at)
        return;
    m_lastPendingArrivalAt = at;
    Q_EMIT lastPendingArrivalAtChanged();
}

void IslandStateStore::setFocusModeExpanded(bool expanded)
{
    if (m_focusModeExpanded == expanded)
        return;
    m_focusModeExpanded = expanded;
    Q_EMIT focusModeExpandedChanged();
}

void IslandStateStore::clearFocusModeWhenNothingIsLive()
{
    if (!hasPendingInteraction())
        setFocusModeExpanded(false);
}

// ---- Decisions.

void IslandStateStore::settleMeetingAutoStart(const QString &requestID, const QString &decision)
{
    // Only "allow" starts the meeting; any other word clears the prompt. The caller must have
    // checked that m_meetingControl is set.
    if (decision == u"allow")
        Q_EMIT platform::AppNotifications::shared().vdStartMeetingFromIsland();
    else
        m_meetingControl->clearAutoStartPrompt();
    // Resolved before the row is marked done, because a finish doesn't overwrite a pending request
    // and would be held instead.
    resolveRequest(requestID);
    markSessionDone(QString::fromLatin1(meetingAutoStartSessionID), std::nullopt, std::nullopt,
                    u"interactive"_qs);
}

// Claims a request for one decision. A second call while the first is under way returns false, so
// a double click sends one answer. An earlier error is cleared for the retry. After true,
// endDecision must follow, or the request stays blocked.
bool IslandStateStore::beginDecision(const QString &requestID)
{
    if (m_decisionsInFlight.contains(requestID))
        return false;
    m_decisionsInFlight.insert(requestID);
    m_decisionErrors.remove(requestID);
    Q_EMIT decisionsChanged();
    return true;
}

void IslandStateStore::endDecision(const QString &requestID, bool succeeded,
                                   const QString &errorText)
{
    // Removed before resolveRequest, which then finds no decision to report, so the signal at the
    // end is the only one for this step. On failure the request stays on its row with the error
    // text, and the user can decide again.
    m_decisionsInFlight.remove(requestID);
    if (succeeded) {
        resolveRequest(requestID);
    } else {
        m_decisionErrors.insert(requestID, errorText);
    }
    Q_EMIT decisionsChanged();
}

void IslandStateStore::decideApproval(const QString &requestID, const QString &decision,
                                      const QString &toolName, const QString &errorText)
{
    // Only the prompt meeting control is waiting on is settled here; any
    // other id, whatever it looks like, is the engine's to decide.
    if (m_meetingControl && requestID.startsWith(QLatin1String(meetingAutoStartPrefix))
        && m_meetingControl->autoStartPromptRequestID() == requestID) {
        settleMeetingAutoStart(requestID, decision);
        return;
    }
    // Taken in the application's own window: the engine hears of it from
    // there.
    if (requestID.startsWith(QLatin1String(windowDecisionPrefix))) {
        // Nothing is marked in flight or resolved here, so the row keeps its request until
        // resolveRequest is called for it. Without a handler the decision has no effect.
        if (m_windowDecisions)
            m_windowDecisions(requestID, decision);
        return;
    }
    if (!beginDecision(requestID))
        return;
    // The lambda captures nothing and takes everything as parameters by value: those are copied
    // into the coroutine, while captures would die with the temporary lambda at the first
    // suspension. The shared pointer keeps the client alive during the call, and the QPointer
    // becomes null if the store is destroyed meanwhile.
    [](QPointer<IslandStateStore> self, std::shared_ptr<DaemonClient> client, QString requestID,
       QString decision, QString toolName, QString errorText) -> QCoro::Task<> {
        bool succeeded = true;
        try {
            co_await client->resolveApproval(requestID, decision);
        } catch (const std::exception &) {
            // The card shows the caller's text; the engine's is not for users.
            succeeded = false;
        }
        if (!self)
            co_return;
        self->endDecision(requestID, succeeded, errorText);
        // Announced only after the engine has accepted the decision, so a failed call doesn't
        // report a permission that was not granted.
        if (succeeded && ApprovalPresentation::isComputerUseAlwaysAllow(toolName, decision))
            Q_EMIT platform::AppNotifications::shared().vdComputerUsePermissionChanged(true);
    }(this, m_client, requestID, decision, toolName, errorText);
}

// Sends the user's answers along the same path as an engine approval, with one decision at a time
// per request. For "decline" the answers are replaced by an empty list, so nothing the user had
// filled in is sent.
void IslandStateStore::answerQuestion(const QString &requestID, const QString &action,
                                      const QList<std::pair<QString, QStringList>> &answers,
                                      const QString &errorText)
{
    if (!beginDecision(requestID))
        return;
    [](QPointer<IslandStateStore> self, std::shared_ptr<DaemonClient> client, QString requestID,
       QString action, QList<std::pair<QString, QStringList>> answers,
       QString errorText) -> QCoro::Task<> {
        bool succeeded = true;
        try {
            co_await client->answerQuestion(requestID, action, answers);
        } catch (const std::exception &) {
            succeeded = false;
        }
        if (self)
            self->endDecision(requestID, succeeded, errorText);
    }(this, m_client, requestID, action,
                          action == u"decline" ? QList<std::pair<QString, QStringList>> {}
                                               : answers,
                          errorText);
}

} // namespace vantor::island
