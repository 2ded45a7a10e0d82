// Sharing a session as a public link: the start of a share task, its
// progress from the engine, the table of the sessions' latest shares and the
// notice of a finished one.

#include "chat/model/ChatShareTasks.h"

#include "chat/sharing/SessionShareError.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Log.h"

#include <QPointer>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

// Moves `key` to the end of `order` and drops the oldest keys with their
// values while more than `cap` remain.
template<typename Map>
void touchCapped(const QString &key, Map &map, QStringList &order, qsizetype cap)
{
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

QCoro::Task<> ChatShareTasks::startSessionShare(QString sessionID, OptionalString agent)
{
    if (isShareInProgress(sessionID) || m_shareStartsInFlight.contains(sessionID))
        co_return;
    // Noted apart from the table, so a second tap sends nothing while the
    // table keeps what it held until the engine answers.
    const quint64 serial = ++m_shareStartSerial;
    m_shareStartsInFlight.insert(sessionID, ShareStart {serial, agent});

    QPointer<ChatShareTasks> self(this);
    std::optional<SessionShareTaskHandle> handle;
    std::exception_ptr failure;
    try {
        const DaemonClient client = m_client;
        QCoro::Task<SessionShareTaskHandle> request = client.startSessionShare(sessionID, agent);
        handle = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A state stored or removed meanwhile wins (storeShareTaskState and
    // removeShareTaskState forget the start).
    const auto start = m_shareStartsInFlight.constFind(sessionID);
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
    m_shareTaskStateOrder.removeAll(sessionID);
}

void ChatShareTasks::setShareSheetOpen(const QString &sessionID, bool open)
{
    if (m_sessionsWithActiveShareSheet.contains(sessionID) == open)
        return;
    updateSessionsWithActiveShareSheet([&](StringSet &sessions) {
        if (open)
            sessions.insert(sessionID);
        else
            sessions.remove(sessionID);
    });
}

void ChatShareTasks::cancelRunningShareTasks()
{
    // A restarted engine has forgotten its tasks: no event will end them. A
    // start still out ends cancelled too, whatever the old engine answers.
    bool changed = !m_shareStartsInFlight.isEmpty();
    for (const ShareTaskState &state : std::as_const(m_shareTaskStates))
        changed = changed || !isTerminal(state.phase);
    if (!changed)
        return;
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
        storeShareTaskState(start.key(), cancelled);
    }
}

void ChatShareTasks::applyShareProgress(const QString &taskID, const QString &sessionID,
                                        const QString &phase, const OptionalString &url,
                                        const OptionalString &uploadId, const OptionalString &error)
{
    const auto held = m_shareTaskStates.constFind(sessionID);
    // Progress of another (older) task of the same session is ignored.
    if (held == m_shareTaskStates.cend() || held->taskID != taskID)
        return;
    const std::optional<SharePhase> newPhase = sharePhaseFromText(phase);
    if (!newPhase)
        return;
    ShareTaskState state = *held;
    state.phase = *newPhase;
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
    m_shareStartsInFlight.remove(sessionID);
    updateShareTaskStates([&](ShareTaskStateMap &states) {
        states.insert(sessionID, state);
        touchCapped(sessionID, states, m_shareTaskStateOrder, shareTaskStatesCap);
    });
}

bool ChatShareTasks::isShareInProgress(const QString &sessionID) const
{
    const auto state = m_shareTaskStates.constFind(sessionID);
    return state != m_shareTaskStates.cend() && !isTerminal(state->phase);
}

} // namespace vantor
