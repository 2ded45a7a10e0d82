/*
 * Shares a session, follows or withdraws its shares, and forks it. Both ways of sharing start from
 * shareStartRequest and differ in the async flag: one waits for the finished result, the other
 * gets a task handle at once, and sessionShareTask then reads that task's state. The optional
 * agent travels in the query for the share calls that take it, but in the JSON body for a fork.
 */
#include "engine/client/DaemonClient.h"

namespace vantor {

namespace {

EnginePath sessionRoute(const QString &sessionID, QStringView tail)
{
    return EnginePath(u"/sessions") / sessionID / tail.toString();
}

// An absent agent and an empty one are treated alike: the parameter is left out, so the engine is
// not sent a bare "agent=".
void addAgent(QueryItems &items, const std::optional<QString> &agent)
{
    if (agent && !agent->isEmpty())
        items.append({u"agent"_qs, *agent});
}

} // namespace

DaemonClient::EngineRequest DaemonClient::shareStartRequest(const QString &sessionID,
                                                            const std::optional<QString> &agent,
                                                            bool async) const
{
    // The flag is written out in both cases, so a waiting share sends async=false instead of
    // relying on the engine's default.
    QueryItems items {{u"async"_qs, async ? u"true"_qs : u"false"_qs}};
    addAgent(items, agent);
    EngineRequest request = plainRequest("POST", makeURL(sessionRoute(sessionID, u"share"), items));
    // The POST has an empty body because its parameters are all in the query.
    request.body = QByteArray();
    request.timeout = requestTimeout;
    return request;
}

QCoro::Task<SessionShareResult> DaemonClient::shareSession(QString sessionID,
                                                           std::optional<QString> agent) const
{
    // Rendering and uploading take long: the long session's limits apply.
    EngineRequest request = shareStartRequest(sessionID, agent, false);
    // Set after the shared builder has run, so the rest of the request stays the same as for a
    // background share. The request borrows the session; the client keeps owning it.
    request.session = m_long.get();
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<SessionShareResult>(answer.body);
}

QCoro::Task<SessionShareTaskHandle>
DaemonClient::startSessionShare(QString sessionID, std::optional<QString> agent) const
{
    const EngineAnswer answer = co_await checked(shareStartRequest(sessionID, agent, true));
    co_return engine::decodeBody<SessionShareTaskHandle>(answer.body);
}

// Reads the task's state once per call; repeating the call until the task ends is up to the
// caller.
QCoro::Task<SessionShareTaskSnapshot> DaemonClient::sessionShareTask(QString sessionID,
                                                                     QString taskID) const
{
    co_return co_await get<SessionShareTaskSnapshot>(EnginePath(u"/sessions") / sessionID
                                                     / u"share"_qs / u"tasks"_qs / taskID);
}

QCoro::Task<QList<SessionShareEntry>>
DaemonClient::listSessionShares(QString sessionID, std::optional<QString> agent) const
{
    QueryItems items;
    addAgent(items, agent);
    const SessionSharesList list =
            co_await getURL<SessionSharesList>(makeURL(sessionRoute(sessionID, u"shares"), items));
    co_return list.shares;
}

QCoro::Task<SessionShareRetraction>
DaemonClient::retractSessionShare(QString sessionID, QString uploadID,
                                  std::optional<QString> agent) const
{
    // The upload to withdraw is named in the query, because the path stops at the session's share
    // route.
    QueryItems items {{u"upload_id"_qs, uploadID}};
    addAgent(items, agent);
    EngineRequest request =
            plainRequest("DELETE", makeURL(sessionRoute(sessionID, u"share"), items));
    request.timeout = requestTimeout;
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<SessionShareRetraction>(answer.body);
}

QCoro::Task<ForkSessionReply> DaemonClient::forkSession(QString sessionID, qint64 messageIndex,
                                                        std::optional<QString> agent,
                                                        std::optional<QString> targetAgent) const
{
    QJsonObject body {{u"message_index"_qs, messageIndex}};
    if (agent && !agent->isEmpty())
        body.insert(u"agent", *agent);
    // Unlike the source agent, an empty target is meaningful: no value omits target_agent, ""
    // sends "default", and "x" sends "x".
    if (targetAgent)
        body.insert(u"target_agent", targetAgent->isEmpty() ? u"default"_qs : *targetAgent);
    // The control session's 5 s bound the whole exchange.
    EngineRequest request = writeRequest("POST", makeURL(sessionRoute(sessionID, u"fork")), body);
    request.session = m_control.get();
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<ForkSessionReply>(answer.body);
}

} // namespace vantor
