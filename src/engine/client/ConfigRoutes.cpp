/*
 * Reads and changes the engine's configuration and instructions, and edits single sessions. Reads
 * go through `getURL`, which returns the decoded record. Writes are built by `writeRequest` or
 * handed to the generic helpers of the client. Configuration writes run on a session passed in by
 * their caller, here the configuration session, and two of the replies are decoded further: a
 * patch has to answer with the right word, and a reload returns its record. Session ids are added
 * to paths as segments of their own.
 */
#include "engine/client/DaemonClient.h"

#include <QJsonDocument>

namespace vantor {

// ---- Configuration.

QCoro::Task<GlobalConfig> DaemonClient::getConfig() const
{
    const ConfigResponse response =
            co_await getURL<ConfigResponse>(makeURL(EnginePath(u"/config")));
    co_return response.global;
}

QCoro::Task<GlobalConfig> DaemonClient::getEffectiveConfig() const
{
    ConfigResponse response = co_await getURL<ConfigResponse>(makeURL(EnginePath(u"/config")));
    // Falls back to the global configuration when the reply has no effective one. `response` is
    // local, so either part can be moved out.
    co_return response.effective ? std::move(*response.effective) : std::move(response.global);
}

// Returns the engine's status word unjudged; the caller decides which word means success.
QCoro::Task<QString> DaemonClient::sendConfigPatch(EnginePath path, GlobalConfig config,
                                                   TransferSession &session) const
{
    // Encoded first: a value JSON cannot hold fails before anything is sent.
    EngineRequest request = writeRequest("PATCH", makeURL(path), std::nullopt);
    // Replaces the empty body set by `writeRequest`, whose JSON content type and timeout stay in
    // force.
    request.body = config.toJsonBytes();
    request.session = &session;
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<ConfigUpdateResponse>(answer.body).status;
}

QCoro::Task<> DaemonClient::patchConfig(GlobalConfig config) const
{
    const QString status =
            co_await sendConfigPatch(EnginePath(u"/config"), std::move(config), configSession());
    // A reply that passed the HTTP check but says anything other than "updated" still counts as a
    // failed patch.
    if (status != u"updated")
        throw DaemonClientError::serverError(200, QStringLiteral("unexpected status: ") + status);
}

QCoro::Task<ConfigStatusResponse> DaemonClient::getConfigStatus() const
{
    co_return co_await getURL<ConfigStatusResponse>(makeURL(EnginePath(u"/config/status")));
}

QCoro::Task<ReloadResponse> DaemonClient::sendConfigPost(EnginePath path,
                                                         TransferSession &session) const
{
    // No value is given, so the POST goes out with an explicit empty body.
    EngineRequest request = writeRequest("POST", makeURL(path), std::nullopt);
    request.session = &session;
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<ReloadResponse>(answer.body);
}

QCoro::Task<ReloadResponse> DaemonClient::reloadConfig() const
{
    co_return co_await sendConfigPost(EnginePath(u"/config/reload"), configSession());
}

QCoro::Task<std::optional<QString>> DaemonClient::getInstructions() const
{
    const InstructionsResponse response =
            co_await getURL<InstructionsResponse>(makeURL(EnginePath(u"/instructions")));
    co_return response.content;
}

QCoro::Task<> DaemonClient::setInstructions(std::optional<QString> content) const
{
    const InstructionsRequest body {std::move(content)};
    co_await put(EnginePath(u"/instructions"), body);
}

namespace {
// {"server": name}, the server's name as it stands.
QJsonObject serverBody(const QString &name)
{
    QJsonObject body;
    body.insert(u"server", name);
    return body;
}
} // namespace

QCoro::Task<> DaemonClient::addDefaultDisabledMCPServer(QString name) const
{
    const QJsonObject body = serverBody(name);
    co_await post(EnginePath(u"/mcp/default-disabled"), body);
}

QCoro::Task<> DaemonClient::removeDefaultDisabledMCPServer(QString name) const
{
    const QJsonObject body = serverBody(name);
    co_await deleteWithBody(EnginePath(u"/mcp/default-disabled"), body);
}

// ---- Session attributes.

QUrl DaemonClient::sessionURL(const QString &id, const std::optional<QString> &agent) const
{
    QueryItems items;
    // An empty agent is treated like a missing one and leaves the query out.
    if (agent && !agent->isEmpty())
        items.append({u"agent"_qs, *agent});
    return makeURL(EnginePath(u"/sessions") / id, items);
}

QCoro::Task<> DaemonClient::renameSession(QString id, QString title,
                                          std::optional<QString> agent) const
{
    const QJsonObject body = SessionTitleBody {std::move(title)}.toJson();
    co_await checked(writeRequest("PATCH", sessionURL(id, agent), body));
}

QCoro::Task<> DaemonClient::setSessionFlags(QString id, std::optional<bool> pinned,
                                            std::optional<bool> favorite,
                                            std::optional<QString> agent) const
{
    QJsonObject flags;
    // A flag that is not set is left out of the body, so one can be changed without naming the
    // other: `pinned` true and no `favorite` gives {"pinned":true}.
    json::insertIfPresent(flags, u"pinned", pinned);
    json::insertIfPresent(flags, u"favorite", favorite);
    // With neither flag given there is nothing to change, and no request is sent.
    if (flags.isEmpty())
        co_return;
    co_await checked(writeRequest("PATCH", sessionURL(id, agent), flags));
}

QCoro::Task<> DaemonClient::deleteSession(QString id, std::optional<QString> agent) const
{
    // The id stays one segment here too: a "/" inside it must not reach
    // another route.
    const EnginePath path = EnginePath(u"/sessions") / id;
    // The two helpers differ in the address alone: one adds the agent as a query, the other sends
    // the bare path.
    if (agent) {
        const QueryItems items {{u"agent"_qs, *agent}};
        co_await deleteWithQuery(path, items);
    } else
        co_await deleteResource(path);
}

QCoro::Task<> DaemonClient::resetSession(QString id, QString agent) const
{
    // The agent is not optional for a reset, so the query is present in every such request.
    const QueryItems items {{u"agent"_qs, std::move(agent)}};
    co_await postWithQuery(EnginePath(u"/sessions") / id / u"reset"_qs, items);
}

} // namespace vantor
