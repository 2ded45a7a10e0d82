// Sharing a session as a public link: the start of a share task, its
// progress from the engine, the table of the sessions' latest shares and the
// notice of a finished one.

#include "chat/model/ChatShareTasks.h"

#include "chat/sharing/SessionShareError.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Log.h"

#include <QPointer>

#include <algorithm>

namespace vantor {

// Starts a share request, keeps one state per session in a capped table, and updates that state
// from engine progress events. A share called off by the user leaves the table for a separate
// list, where it is known by start serial until the engine answers and by task id afterwards. Its
// end can arrive by a progress event or by a single direct read; whichever removes the record
// first handles the end, and a completed share then has its link retracted. Requests are
// coroutines, so state can change while one is suspended: code that resumes checks that the object
// still exists and that its start or record is still held.
VANTOR_DECLARE_LOG(lcChatModel)

namespace {

// Moves `key` to the end of `order` and drops the oldest keys with their
// values while more than `cap` remain.
template<typename Map>
void touchCapped(const QString &key, Map &map, QStringList &order, qsizetype cap)
{
    // Removing the key before appending it keeps one entry per key, so storing a known session
    // again renews its place without growing the list. With a cap of 20, a 21st distinct key
    // pushes out the one at the front. The key just touched sits last, so it is the last candidate
    // for removal.
    order.removeAll(key);
    order.append(key);
    while (order.size() > cap)
        map.remove(order.takeFirst());
}

} // namespace

ChatShareTasks::ChatShareTasks(const DaemonClient &client)
    : m_client(client)
{
}

ChatShareTasks::~ChatShareTasks() = default;

// The arguments are taken by value because the coroutine uses them after its suspension, when the
// caller's strings may be gone.
QCoro::Task<> ChatShareTasks::startSessionShare(QString sessionID, OptionalString agent)
{
    if (isShareInProgress(sessionID) || m_shareStartsInFlight.contains(sessionID))
        co_return;
    // Noted apart from the table, so a second tap sends nothing while the
    // table keeps what it held until the engine answers.
    const quint64 serial = ++m_shareStartSerial;
    // The serial tells this start from a later one for the same session. It is incremented before
    // use, so the first is 1; takeWithdrawnShare reads 0 as "look up by task id instead".
    m_shareStartsInFlight.insert(sessionID, ShareStart {serial, agent});

    QPointer<ChatShareTasks> self(this);
    std::optional<SessionShareTaskHandle> handle;
    std::exception_ptr failure;
    try {
        // The copy lives in the coroutine frame, so the request does not lean on a member of an
        // object that may be destroyed while it is out.
        const DaemonClient client = m_client;
        QCoro::Task<SessionShareTaskHandle> request = client.startSessionShare(sessionID, agent);
        handle = co_await std::move(request);
    } catch (...) {
        // Kept instead of handled here, because the checks for a destroyed object, a withdrawn
        // share and a superseded start come first and apply to success and failure alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Called off while it was out: whatever the engine made of it is taken
    // back, and nothing of it shows.
    if (std::optional<WithdrawnShare> withdrawn = takeWithdrawnShare(serial, {})) {
        // A failed start has no task to take back, so its withdrawn record is simply dropped.
        // Otherwise the record changes key from serial to task id, and must be back in the list
        // before it is followed, since both the read and the progress events look for it there.
        if (handle) {
            withdrawn->startSerial = 0;
            withdrawn->taskID = handle->taskId;
            keepWithdrawnShare(*withdrawn);
            followWithdrawnShare(*withdrawn);
        }
        co_return;
    }
    // A state stored or removed meanwhile wins (storeShareTaskState and
    // removeShareTaskState forget the start).
    const auto start = m_shareStartsInFlight.constFind(sessionID);
    // Finding an entry for the session is not enough. If start 1 was forgotten and start 2 is now
    // out, the answer to 1 finds serial 2 here and leaves that entry for its own answer.
    if (start == m_shareStartsInFlight.cend() || start->serial != serial)
        co_return;
    m_shareStartsInFlight.erase(start);
    if (handle) {
        ShareTaskState accepted;
        accepted.taskID = handle->taskId;
        accepted.phase = SharePhase::accepted;
        accepted.agent = agent;
        storeShareTaskState(sessionID, accepted);
        co_return;
    }
    // A start that was called off leaves the table as it was.
    if (isCancelledRequest(failure))
        co_return;
    const SessionShareError error = SessionShareError::from(failure);
    qCInfo(lcChatModel).noquote() << platform::LogLine(QStringLiteral("chat"),
                                                       QStringLiteral("share start failed"))
                                             .kv(u"session", sessionID)
                                             .kv(u"reason", error.localizedMessage())
                                             .text();
    ShareTaskState failed;
    // This state carries no task id, so a progress event that names a task does not match it in
    // applyShareProgress.
    failed.phase = SharePhase::failed;
    failed.error = error.localizedMessage();
    failed.agent = agent;
    failed.startError = error;
    storeShareTaskState(sessionID, failed);
}

void ChatShareTasks::removeShareTaskState(const QString &sessionID)
{
    m_shareStartsInFlight.remove(sessionID);
    updateShareTaskStates([&](ShareTaskStateMap &states) { states.remove(sessionID); });
    // The order list must lose the key together with the table. A leftover key would still count
    // towards the cap and push out a live session early.
    m_shareTaskStateOrder.removeAll(sessionID);
}

void ChatShareTasks::setShareSheetOpen(const QString &sessionID, bool open)
{
    // Compares present membership with the wanted one, so a repeated open or close leaves the set
    // untouched.
    if (m_sessionsWithActiveShareSheet.contains(sessionID) == open)
        return;
    updateSessionsWithActiveShareSheet([&](StringSet &sessions) {
        if (open)
            sessions.insert(sessionID);
        else
            sessions.remove(sessionID);
    });
}

void ChatShareTasks::withdrawShare(const QString &sessionID)
{
    // A session can have a start out and an older finished state in the table at once, for example
    // during a retry after a failure. The start is withdrawn here, and the older state is then
    // judged separately below.
    if (const auto start = m_shareStartsInFlight.constFind(sessionID);
        start != m_shareStartsInFlight.cend()) {
        // The record is built from the iterator, so this has to happen before the erase that
        // invalidates it. The task id stays empty until startSessionShare gets its answer.
        keepWithdrawnShare({start->serial, {}, sessionID, start->agent});
        m_shareStartsInFlight.erase(start);
    }
    const auto held = m_shareTaskStates.constFind(sessionID);
    if (held == m_shareTaskStates.cend())
        return;
    // A copy, because removeShareTaskState changes the hash that the iterator points into while
    // the fields are still needed afterwards.
    const ShareTaskState state = *held;
    if (!isTerminal(state.phase) && !state.taskID.isEmpty()) {
        const WithdrawnShare share {0, state.taskID, sessionID, state.agent};
        removeShareTaskState(sessionID);
        // Kept before being followed: the read claims the record from the list when it finds the
        // task ended, and would do nothing if it were absent. The state has already left the
        // table, so nothing more is shown for it.
        keepWithdrawnShare(share);
        followWithdrawnShare(share);
    } else if (state.phase == SharePhase::completed && (!state.url || state.url->isEmpty())) {
        // Finished, but the link was not shown yet: the sheet still read
        // as sharing.
        removeShareTaskState(sessionID);
        // The end is already known, so no record is kept and no read is made. The link is absent
        // or empty in this branch, which leaves the upload id as the means of retracting it.
        endWithdrawnShare({0, state.taskID, sessionID, state.agent}, state.phase, state.url,
                          state.uploadId);
    }
}

void ChatShareTasks::keepWithdrawnShare(WithdrawnShare share)
{
    qCInfo(lcChatModel).noquote() << platform::LogLine(QStringLiteral("chat"),
                                                       QStringLiteral("share withdrawn"))
                                             .kv(u"session", share.sessionID)
                                             .kv(u"task", share.taskID)
                                             .text();
    m_withdrawnShares.append(std::move(share));
    // Once a record is dropped here, neither a progress event nor a finished read finds it in the
    // list, hence the warning. With the cap at 20, the 21st record displaces the first.
    while (m_withdrawnShares.size() > withdrawnSharesCap) {
        const WithdrawnShare dropped = m_withdrawnShares.takeFirst();
        qCWarning(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("withdrawn share no longer followed"))
                           .kv(u"session", dropped.sessionID)
                           .kv(u"task", dropped.taskID)
                           .text();
    }
}

// Looks up by serial when it is non-zero, otherwise by task id: (7, "") finds the start numbered
// 7, and (0, "t1") finds task t1. Taking the record out of the list also claims it, so two paths
// that learn of the same end cannot both act on it.
std::optional<ChatShareTasks::WithdrawnShare>
ChatShareTasks::takeWithdrawnShare(quint64 startSerial, const QString &taskID)
{
    for (qsizetype i = 0; i < m_withdrawnShares.size(); ++i) {
        const WithdrawnShare &share = m_withdrawnShares.at(i);
        // Records whose start is still out have an empty task id; the emptiness check stops an
        // empty argument from matching one of them.
        if (startSerial ? share.startSerial == startSerial
                        : !taskID.isEmpty() && share.taskID == taskID)
            return m_withdrawnShares.takeAt(i);
    }
    return std::nullopt;
}

QCoro::Task<> ChatShareTasks::followWithdrawnShare(WithdrawnShare share)
{
    QPointer<ChatShareTasks> self(this);
    const DaemonClient client = m_client;
    std::optional<SessionShareTaskSnapshot> snapshot;
    try {
        QCoro::Task<SessionShareTaskSnapshot> reading =
                client.sessionShareTask(share.sessionID, share.taskID);
        snapshot = co_await std::move(reading);
    } catch (...) {
        // Its progress events still end it.
        qCInfo(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("withdrawn share task not read"))
                           .kv(u"session", share.sessionID)
                           .kv(u"reason", describeError(std::current_exception()))
                           .text();
    }
    // Without a snapshot the record stays in the list, where a later progress event can still find
    // it.
    if (!self || !snapshot)
        co_return;
    const std::optional<SharePhase> phase = sharePhaseFromText(snapshot->phase);
    // An unrecognised phase is treated like a running one: the record stays and waits for an
    // event.
    if (!phase || !isTerminal(*phase))
        co_return;
    // Still followed unless a progress event ended it meanwhile.
    if (const std::optional<WithdrawnShare> ended = takeWithdrawnShare(0, share.taskID))
        endWithdrawnShare(*ended, *phase, snapshot->url, snapshot->uploadId);
}

void ChatShareTasks::endWithdrawnShare(const WithdrawnShare &share, SharePhase phase,
                                       const OptionalString &url, const OptionalString &uploadId)
{
    // A share that ended in another phase, such as failed or cancelled, is treated as having no
    // link to take back.
    if (phase != SharePhase::completed)
        return;
    // Either value is enough to go on: the upload id is used directly, and the link alone lets the
    // upload be looked up in the engine's list.
    if ((!url || url->isEmpty()) && (!uploadId || uploadId->isEmpty())) {
        qCWarning(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("withdrawn share ended without its link"))
                           .kv(u"session", share.sessionID)
                           .kv(u"task", share.taskID)
                           .text();
        return;
    }
    retractWithdrawnShare(m_client, share, url, uploadId);
}

// Static, with its arguments held by value, so the retraction uses no member and can finish after
// the ChatShareTasks object is gone.
QCoro::Task<> ChatShareTasks::retractWithdrawnShare(DaemonClient client, WithdrawnShare share,
                                                    OptionalString url, OptionalString uploadId)
{
    try {
        QString upload = uploadId.value_or(QString());
        if (upload.isEmpty()) {
            // The engine's list names the upload of the link.
            QCoro::Task<QList<SessionShareEntry>> listing =
                    client.listSessionShares(share.sessionID, share.agent);
            const QList<SessionShareEntry> shares = co_await std::move(listing);
            for (const SessionShareEntry &entry : shares) {
                if (url && entry.url == *url) {
                    upload = entry.uploadId;
                    break;
                }
            }
            // Thrown to reach the handler below, so a link missing from the list is logged in the
            // same way as a refused request.
            if (upload.isEmpty())
                throw DaemonClientError::serverError(404, u"upload not found after share"_qs);
        }
        QCoro::Task<SessionShareRetraction> retracting =
                client.retractSessionShare(share.sessionID, upload, share.agent);
        co_await std::move(retracting);
        qCInfo(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("withdrawn share retracted"))
                           .kv(u"session", share.sessionID)
                           .kv(u"upload", upload)
                           .text();
    } catch (...) {
        // The link stays published; the published files list shows it, and
        // it can be deleted there.
        qCWarning(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("withdrawn share not retracted"))
                           .kv(u"session", share.sessionID)
                           .kv(u"reason", describeError(std::current_exception()))
                           .text();
    }
}

// Emptying the withdrawn list also settles called-off starts that are still out: when such an
// answer arrives it finds neither a withdrawn record nor a start in flight, and is dropped.
void ChatShareTasks::cancelRunningShareTasks()
{
    // A restarted engine has forgotten its tasks: no event will end them,
    // called off or not. A start still out ends cancelled too, whatever the
    // old engine answers.
    for (const WithdrawnShare &share : std::exchange(m_withdrawnShares, {}))
        qCWarning(lcChatModel).noquote()
                << platform::LogLine(QStringLiteral("chat"),
                                     QStringLiteral("withdrawn share no longer followed"))
                           .kv(u"session", share.sessionID)
                           .kv(u"task", share.taskID)
                           .text();
    // Starts count as a change on their own, because a first share whose request is unanswered has
    // no table entry for the loop to find.
    bool changed = !m_shareStartsInFlight.isEmpty();
    for (const ShareTaskState &state : std::as_const(m_shareTaskStates))
        changed = changed || !isTerminal(state.phase);
    if (!changed)
        return;
    // Moved out before the loop below, because storeShareTaskState removes from this same hash and
    // would disturb an iteration over the member.
    const QHash<QString, ShareStart> starts = std::exchange(m_shareStartsInFlight, {});
    updateShareTaskStates([](ShareTaskStateMap &states) {
        for (ShareTaskState &state : states) {
            if (!isTerminal(state.phase))
                state.phase = SharePhase::cancelled;
        }
    });
    for (auto start = starts.cbegin(); start != starts.cend(); ++start) {
        ShareTaskState cancelled;
        cancelled.phase = SharePhase::cancelled;
        cancelled.agent = start->agent;
        // Replaces whatever the table held for the session. A failed share being retried therefore
        // ends as cancelled, with the agent of the retry.
        storeShareTaskState(start.key(), cancelled);
    }
}

void ChatShareTasks::applyShareProgress(const QString &taskID, const QString &sessionID,
                                        const QString &phase, const OptionalString &url,
                                        const OptionalString &uploadId, const OptionalString &error)
{
    // The withdrawn list is searched before the table and ends the call on a match, so an event
    // for a called-off task cannot touch the session's newer state or raise a notice.
    if (const auto withdrawn = std::find_if(m_withdrawnShares.cbegin(), m_withdrawnShares.cend(),
                                            [&](const WithdrawnShare &share) {
                                                return share.taskID == taskID
                                                        && share.sessionID == sessionID;
                                            });
        withdrawn != m_withdrawnShares.cend()) {
        // A called-off task shows nothing; only its end matters.
        const std::optional<SharePhase> newPhase = sharePhaseFromText(phase);
        if (newPhase && isTerminal(*newPhase)) {
            // Copied before the erase, which destroys the element, and erased before the end is
            // handled, so a read still under way finds nothing left to claim.
            const WithdrawnShare share = *withdrawn;
            m_withdrawnShares.erase(withdrawn);
            endWithdrawnShare(share, *newPhase, url, uploadId);
        }
        return;
    }
    const auto held = m_shareTaskStates.constFind(sessionID);
    // Progress of another (older) task of the same session is ignored.
    if (held == m_shareTaskStates.cend() || held->taskID != taskID)
        return;
    const std::optional<SharePhase> newPhase = sharePhaseFromText(phase);
    if (!newPhase)
        return;
    // The copy carries over the task id and agent, which the event does not replace. It also keeps
    // the argument to storeShareTaskState from being a reference into the hash that call modifies.
    ShareTaskState state = *held;
    state.phase = *newPhase;
    // Link, upload id and error are taken as the event gives them, so a missing value clears an
    // earlier one.
    state.url = url;
    state.uploadId = uploadId;
    state.error = error;
    state.startError.reset();
    storeShareTaskState(sessionID, state);
    if (*newPhase == SharePhase::completed && url
        && !m_sessionsWithActiveShareSheet.contains(sessionID))
        setShareCompletedNotice(ShareCompletedNotice::create(sessionID, *url));
}

void ChatShareTasks::storeShareTaskState(const QString &sessionID, const ShareTaskState &state)
{
    // Forgetting the start makes this state win over an answer that arrives later:
    // startSessionShare then finds no matching serial and stops.
    m_shareStartsInFlight.remove(sessionID);
    updateShareTaskStates([&](ShareTaskStateMap &states) {
        states.insert(sessionID, state);
        // Runs inside the same update as the insertion, so the table is back within its cap when
        // the update function returns.
        touchCapped(sessionID, states, m_shareTaskStateOrder, shareTaskStatesCap);
    });
}

// Looks at the table alone. A start still awaiting its answer does not count here, which is why
// startSessionShare checks the starts in flight as well.
bool ChatShareTasks::isShareInProgress(const QString &sessionID) const
{
    const auto state = m_shareTaskStates.constFind(sessionID);
    return state != m_shareTaskStates.cend() && !isTerminal(state->phase);
}

} // namespace vantor
