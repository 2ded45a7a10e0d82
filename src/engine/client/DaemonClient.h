#pragma once

#include "core/ChatContent.h"
#include "core/Json.h"
#include "engine/client/ClaudeMigrationClient.h"
#include "engine/client/ComputerUseRuntimeClient.h"
#include "engine/client/EngineEndpoint.h"
#include "engine/client/EnginePath.h"
#include "engine/client/IntegrationBrokerClient.h"
#include "engine/client/PaletteSearchClient.h"
#include "engine/client/ProjectCatalogListing.h"
#include "engine/client/ProjectSessionListing.h"
#include "engine/client/RemotePairingCodeProviding.h"
#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/records/AuthSnapshot.h"
#include "engine/records/ClaudeMigrateRecords.h"
#include "engine/records/ConversationContext.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/EngineControlRecords.h"
#include "engine/records/EngineJson.h"
#include "engine/records/JSONValue.h"
#include "engine/records/MarketplaceRecords.h"
#include "engine/records/ProjectRecords.h"
#include "engine/records/ScheduleRecords.h"
#include "engine/records/ShareRecords.h"
#include "engine/records/SkillRecommendation.h"
#include "engine/records/SkillRecords.h"
#include "engine/records/UploadRecords.h"
#include "platform/TransferSession.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QNetworkReply;

namespace vantor {

class SSEEventStream;
// engine/agents/AgentRecords.h; the agent routes live in engine/agents/AgentRoutes.cpp.
struct AgentDetail;
struct AgentConfig;
struct AgentSkill;
struct CreateAgentRequest;
struct UpdateAgentRequest;
struct SSEEvent; // engine/streams/StreamEvent.h

namespace engine {

template<typename T>
concept JsonDecodable = requires(const json::Reader &reader)
{
    {
        T::fromJson(reader)
        } -> std::convertible_to<T>;
};

template<typename T>
concept JsonEncodable = requires(const T &value)
{
    {
        value.toJson()
        } -> std::convertible_to<QJsonValue>;
};

// Decodes a whole answer body as one record; failures throw json::DecodeError.
template<JsonDecodable T>
T decodeBody(const QByteArray &body)
{
    return T::fromJson(parseEngineObject(body));
}

// As decodeBody, but a JSON null gives nothing.
template<JsonDecodable T>
std::optional<T> decodeOptionalBody(const QByteArray &body)
{
    if (body.trimmed() == "null")
        return std::nullopt;
    return decodeBody<T>(body);
}

inline QJsonValue toJsonValue(const QJsonValue &value)
{
    return value;
}
inline QJsonValue toJsonValue(const QJsonObject &value)
{
    return value;
}
template<JsonEncodable T>
QJsonValue toJsonValue(const T &value)
{
    return value.toJson();
}

} // namespace engine

// The response head of an engine answer.
struct EngineResponse
{
    QUrl url;
    // False when the transport gave no HTTP response.
    bool isHttp = false;
    int statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

struct EngineAnswer
{
    QByteArray body;
    EngineResponse response;
    // The body passed the request's own bound and was not read on; `body`
    // is then empty.
    bool bodyExceeded = false;
};

// The application's HTTP client of the local engine. A client holds nothing
// that changes after it is made; its calls are coroutines that may overlap,
// and the client must outlive them. Failures are thrown: DaemonClientError
// when the engine refused, DaemonTransportError when it could not be reached,
// json::DecodeError when an answer does not read.
class DaemonClient : public ComputerUseRuntimeClient,
                     public ProjectCatalogListing,
                     public ProjectSessionListing,
                     public PaletteSearchClient,
                     public ClaudeMigrationClient,
                     public IntegrationBrokerClient,
                     public RemotePairingCodeProviding
{
public:
    class DataTaskCapturingDelegate; // below, with the streams

    static constexpr QStringView dadezizChannel = u"quillmar";
    static constexpr char deviceIDHeader[] = "X-Vantor-Dadeziz-Device-ID";
    static constexpr char consumerCapabilitiesHeader[] = "X-Vantor-Consumer-Capabilities";
    static constexpr char jsonContentType[] = "application/json";
    static constexpr char eventStreamType[] = "text/event-stream";
    // Write helpers and routes wait this long without bytes at most.
    static constexpr std::chrono::milliseconds requestTimeout {60000};
    // The health probe's own limit: an engine that takes longer to say it is
    // there is not answering (stopped, or hung), which the supervisor is to
    // see within seconds, not after the transfer's minute.
    static constexpr std::chrono::milliseconds healthTimeout {5000};
    // The most a whole answer body may hold; a larger one is not read.
    static constexpr qint64 maxBodyBytes = 64 * 1024 * 1024;
    // Ends `reply` as soon as its body passes maxBodyBytes; bodyTooLarge()
    // tells afterwards.
    static void limitBody(QNetworkReply *reply, qint64 limit = maxBodyBytes);
    static bool bodyTooLarge(const QNetworkReply *reply);

    // A client of the engine on the loopback `port`; the process-wide sessions.
    explicit DaemonClient(int port = engine::enginePort());
    // A client of `baseURL` with its own capture session and, when given, its
    // own control and long sessions (otherwise new ones configured as the
    // process-wide ones); its configuration session is always its own.
    static DaemonClient withSessions(const QUrl &baseURL,
                                     std::shared_ptr<TransferSession> captureSession,
                                     std::shared_ptr<TransferSession> controlSession = {},
                                     std::shared_ptr<TransferSession> longSession = {});

    const QUrl &baseURL() const { return m_baseURL; }
    TransferSession &longSession() const { return *m_long; }
    TransferSession &controlSession() const { return *m_control; }
    TransferSession &captureSession() const { return *m_capture; }
    TransferSession &configSession() const { return *m_config; }

    QUrl makeURL(const EnginePath &path, const QueryItems &items = {}) const;

    // Adds "Accept", the device identifier and the consumer capabilities that
    // every streaming route sends.
    static void addStreamingHeaders(QNetworkRequest &request);

    // ---- Generic request helpers. Checked answers pass `validate` first.
    template<engine::JsonDecodable T>
    QCoro::Task<T> get(EnginePath path) const
    {
        co_return co_await getURL<T>(makeURL(path));
    }
    template<engine::JsonDecodable T>
    QCoro::Task<T> getURL(QUrl url) const
    {
        const EngineAnswer answer = co_await checked(plainRequest("GET", url));
        co_return engine::decodeBody<T>(answer.body);
    }
    // The answer's response head too; status 200 when there was no HTTP response.
    template<engine::JsonDecodable T>
    QCoro::Task<std::pair<T, EngineResponse>> getWithResponse(QUrl url) const
    {
        EngineAnswer answer = co_await checked(plainRequest("GET", url));
        if (!answer.response.isHttp)
            answer.response = EngineResponse {url, false, 200, {}};
        co_return std::pair<T, EngineResponse>(engine::decodeBody<T>(answer.body), answer.response);
    }

    // A text map, keys unchanged.
    QCoro::Task<> putJSONObject(EnginePath path, QMap<QString, QString> map) const;
    template<typename V>
    QCoro::Task<> put(EnginePath path, V value) const
    {
        co_await checked(writeRequest("PUT", makeURL(path), engine::toJsonValue(value)));
    }
    template<engine::JsonDecodable T, typename V>
    QCoro::Task<T> putDecoding(EnginePath path, V value) const
    {
        const EngineAnswer answer =
                co_await checked(writeRequest("PUT", makeURL(path), engine::toJsonValue(value)));
        co_return engine::decodeBody<T>(answer.body);
    }
    // A JSON body already written (JSONValue keeps integers and doubles apart).
    template<engine::JsonDecodable T>
    QCoro::Task<T> putBytesDecoding(EnginePath path, QByteArray body) const
    {
        EngineRequest request = writeRequest("PUT", makeURL(path), std::nullopt);
        request.body = std::move(body);
        const EngineAnswer answer = co_await checked(std::move(request));
        co_return engine::decodeBody<T>(answer.body);
    }
    // No body when `value` is absent; "Content-Type" is sent all the same.
    QCoro::Task<> post(EnginePath path, std::optional<QJsonValue> value = {}) const;
    // A text map as a JSON object ("{}" for an empty map); no body without one.
    QCoro::Task<> postFields(EnginePath path,
                             std::optional<QMap<QString, QString>> fields = {}) const;
    // DELETE carrying the text map as its JSON body.
    QCoro::Task<> deleteFields(EnginePath path, QMap<QString, QString> fields) const;
    template<engine::JsonDecodable T>
    QCoro::Task<T> postDecoding(EnginePath path, std::optional<QJsonValue> value = {}) const
    {
        const EngineAnswer answer = co_await checked(writeRequest("POST", makeURL(path), value));
        co_return engine::decodeBody<T>(answer.body);
    }
    // Not checked: the caller judges the status (0 when not HTTP).
    QCoro::Task<std::pair<QByteArray, int>> postRaw(EnginePath path, QJsonValue value) const;
    template<typename V>
    QCoro::Task<> patch(EnginePath path, V value) const
    {
        co_await checked(writeRequest("PATCH", makeURL(path), engine::toJsonValue(value)));
    }
    template<engine::JsonDecodable T, typename V>
    QCoro::Task<T> patchDecoding(EnginePath path, V value) const
    {
        const EngineAnswer answer =
                co_await checked(writeRequest("PATCH", makeURL(path), engine::toJsonValue(value)));
        co_return engine::decodeBody<T>(answer.body);
    }
    template<engine::JsonDecodable T, typename V>
    QCoro::Task<T> patchDecodingWithSession(EnginePath path, V value,
                                            TransferSession &session) const
    {
        EngineRequest request = writeRequest("PATCH", makeURL(path), engine::toJsonValue(value));
        request.session = &session;
        const EngineAnswer answer = co_await checked(std::move(request));
        co_return engine::decodeBody<T>(answer.body);
    }
    template<engine::JsonDecodable T>
    QCoro::Task<T> postDecodingWithSession(EnginePath path, TransferSession &session) const
    {
        EngineRequest request = writeRequest("POST", makeURL(path), std::nullopt);
        request.session = &session;
        const EngineAnswer answer = co_await checked(std::move(request));
        co_return engine::decodeBody<T>(answer.body);
    }
    QCoro::Task<> deleteResource(EnginePath path) const;
    QCoro::Task<> deleteWithBody(EnginePath path, QJsonValue value) const;
    QCoro::Task<> deleteWithQuery(EnginePath path, QueryItems items) const;
    QCoro::Task<> postWithQuery(EnginePath path, QueryItems items) const;

    // Throws DaemonClientError for a status of 400 or more; anything else passes.
    static void validate(const QByteArray &body, const EngineResponse &response);
    // The error a failed streaming request raises (the caller throws it).
    static DaemonClientError streamError(int status, const QByteArray &body,
                                         const QString &fallback);

    // ---- Status and control.
    // True exactly when the engine answers 200; never throws.
    QCoro::Task<bool> health() const;
    // True when /health answers as the engine does: status 200 with a JSON
    // object whose "status" is "ok". A listener the application did not
    // start must pass this before it is sent "/shutdown"; never throws.
    QCoro::Task<bool> answersLikeEngine() const;
    // Whether a health answer is the engine's (the rule above).
    static bool isEngineHealthAnswer(int status, const QByteArray &body);
    QCoro::Task<> shutdown() const;
    QCoro::Task<DaemonStatus> status() const override;
    QCoro::Task<PermissionsStatus> permissions() const;
    QCoro::Task<PermissionResult> requestPermission(QString permission) const;
    QCoro::Task<ChromeStatus> chromeStatus() const;
    QCoro::Task<ChromeProfileState> chromeProfile() const;
    QCoro::Task<ChromeProfileState> setChromeProfile(QString mode,
                                                     std::optional<QString> profile) const;
    QCoro::Task<ChromeProfileState> refreshChromeProfile() const;
    QCoro::Task<> showChrome() const;
    QCoro::Task<> hideChrome() const;

    // ---- Configuration (ConfigRoutes.cpp). PATCH and reload go on the
    // configuration session, whose 20 s bound the whole exchange.
    // The stored configuration ("global" of GET /config).
    QCoro::Task<GlobalConfig> getConfig() const;
    // "effective" of GET /config when the engine reports it, else "global".
    QCoro::Task<GlobalConfig> getEffectiveConfig() const;
    // PATCH /config with only what `config` holds; fails with
    // serverError(200, "unexpected status: <status>") unless the engine
    // answers "updated".
    QCoro::Task<> patchConfig(GlobalConfig config) const;
    QCoro::Task<ConfigStatusResponse> getConfigStatus() const;
    // POST /config/reload; its status is returned as it came.
    QCoro::Task<ReloadResponse> reloadConfig() const;
    QCoro::Task<std::optional<QString>> getInstructions() const;
    QCoro::Task<> setInstructions(std::optional<QString> content) const;
    // POST / DELETE /mcp/default-disabled with {"server": name}.
    QCoro::Task<> addDefaultDisabledMCPServer(QString name) const;
    QCoro::Task<> removeDefaultDisabledMCPServer(QString name) const;
    // The PATCH itself: the answer's status text.
    QCoro::Task<QString> sendConfigPatch(EnginePath path, GlobalConfig config,
                                         TransferSession &session) const;
    // A bodyless POST read as a ReloadResponse.
    QCoro::Task<ReloadResponse> sendConfigPost(EnginePath path, TransferSession &session) const;

    // ---- Remote pairing (RemotePairingRoutes.cpp): on the control session,
    // with the local-presence header.
    QCoro::Task<RemotePairingCodeResponse> createRemotePairingCode() const override;
    QCoro::Task<RemotePairingsResponse> listRemotePairings() const override;
    QCoro::Task<RemoteRevokeResponse> revokeRemotePairing() const override;

    // ---- The integrations broker (IntegrationRoutes.cpp). Every exchange
    // goes on the control session, whose 5 s bound it whatever the request's
    // own time-out says; ids and providers are one path segment each.
    QCoro::Task<QList<IntegrationConnection>> listIntegrations() const override;
    QCoro::Task<IntegrationConnection> getIntegration(QString id) const override;
    QCoro::Task<IntegrationConnectResponse> connectIntegration(QString provider) const override;
    // Refusals (status above 399) throw IntegrationConnectError, never the
    // ordinary DaemonClientError mapping.
    QCoro::Task<IntegrationConnectResponse>
    connectIntegrationWithParams(QString provider, QMap<QString, QString> params) const override;
    QCoro::Task<> disconnectIntegration(QString id) const override;
    QCoro::Task<> refreshIntegrations() const override;
    // The one exchange of the broker routes: "/integrations" and the given
    // segments, "Content-Type" only with a body. An answer that is not HTTP
    // throws serverError(0, "Integration request failed"); the status is
    // not looked at.
    QCoro::Task<EngineAnswer> sendIntegrationRequest(QByteArray method, QStringList segments,
                                                     std::optional<QByteArray> body) const;

    // ---- Session attributes (ConfigRoutes.cpp).
    // "/sessions/<id>" with the query agent=<agent> when one is given and
    // not empty.
    QUrl sessionURL(const QString &id, const std::optional<QString> &agent = {}) const;
    QCoro::Task<> renameSession(QString id, QString title, std::optional<QString> agent = {}) const;
    // Sends only the marks given; nothing at all when both are absent.
    QCoro::Task<> setSessionFlags(QString id, std::optional<bool> pinned,
                                  std::optional<bool> favorite,
                                  std::optional<QString> agent = {}) const;
    // DELETE "/sessions/<id>", with agent=<agent> whenever an agent is given
    // (an empty one too).
    QCoro::Task<> deleteSession(QString id, std::optional<QString> agent = {}) const;
    QCoro::Task<> resetSession(QString id, QString agent) const;

    // ---- Local sign-in (AuthRoutes.cpp). Every failure is a
    // DaemonAuthError; request bodies (passwords, the API key) are never
    // logged nor echoed in an error.
    QCoro::Task<AuthSnapshot> getAuthState() const;
    QCoro::Task<AuthSnapshot> registerAccount(QString email, QString password,
                                              std::optional<QString> name = {},
                                              std::optional<QString> preferredLanguage = {}) const;
    QCoro::Task<AuthSnapshot> login(QString email, QString password) const;
    QCoro::Task<> resendVerification(std::optional<QString> email = {},
                                     std::optional<QString> language = {}) const;
    QCoro::Task<> forgotPassword(QString email, std::optional<QString> language = {}) const;
    QCoro::Task<AuthSnapshot> signOut() const;
    QCoro::Task<AuthSnapshot> signOutFull() const;
    QCoro::Task<AuthSnapshot> adoptKey(QString apiKey) const;
    // The error of a sign-in answer with status 400 or more.
    static DaemonAuthError makeAuthError(const QByteArray &body, int status);

    // ---- Agents and sessions.
    QCoro::Task<QList<DaemonAgent>> listAgents() const;
    QCoro::Task<AgentDetail> agentDetail(QString name) const;
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString> agent = {}) const;
    QCoro::Task<SessionPage> listSessionsFiltered(std::optional<QString> agent,
                                                  std::optional<QString> projectCwd,
                                                  std::optional<QString> scheduleId,
                                                  std::optional<QString> projectId) const;
    QCoro::Task<QList<DaemonSession>> listScheduleSessions(QString scheduleId,
                                                           std::optional<QString> agent) const;
    QCoro::Task<SessionPage> listSessionsPage(qint64 limit, qint64 offset,
                                              std::optional<QString> projectCwd = {},
                                              std::optional<QString> projectId = {}) const;
    // One project's page: listSessionsPage with the project id and no folder.
    QCoro::Task<SessionPage> listSessionsPage(ProjectSessionPageRequest request) const override;
    QCoro::Task<DaemonSessionDetail> sessionDetail(QString id,
                                                   std::optional<QString> agent = {}) const;
    QCoro::Task<QList<SearchResult>> searchSessionsInProject(std::optional<QString> agent,
                                                             std::optional<QString> projectCwd,
                                                             QString query) const;
    QCoro::Task<QList<SearchResult>> searchSessions(std::optional<QString> agent,
                                                    QString query) const override;
    QCoro::Task<QList<SearchResult>> searchAllSessionsInProject(std::optional<QString> projectCwd,
                                                                QString query) const;
    QCoro::Task<QList<SearchResult>> searchAllSessions(QString query) const override;

    // ---- One agent (engine/agents/AgentRoutes.cpp). Names and command and
    // skill names are one path segment each.
    // The agent's stored "config": {} when there is none or it is null. A
    // document or a "config" that is not a JSON object throws
    // AgentConfigShapeError: nothing may write such a config back.
    QCoro::Task<JSONValue> agentRawJSON(QString name) const;
    QCoro::Task<AgentDetail> createAgent(CreateAgentRequest request) const;
    // The configuration goes out exactly as the request holds it.
    QCoro::Task<AgentDetail> updateAgent(QString name, UpdateAgentRequest request) const;
    // DELETE with confirm=true.
    QCoro::Task<> deleteAgent(QString name) const;
    QCoro::Task<> putAgentConfig(QString name, AgentConfig config) const;
    QCoro::Task<> deleteAgentConfig(QString name) const;
    QCoro::Task<> putAgentCommand(QString name, QString command, QString content) const;
    QCoro::Task<> deleteAgentCommand(QString name, QString command) const;
    // The path takes the skill record's own name.
    QCoro::Task<> putAgentSkill(QString name, AgentSkill skill) const;
    QCoro::Task<> deleteAgentSkill(QString name, QString skill) const;

    // ---- Installed skills (SkillRoutes.cpp). A skill name, and a secret's
    // key, is one path segment. Secret values are never logged.
    QCoro::Task<QList<SkillSummary>> listSkills() const;
    QCoro::Task<SkillDetail> skillDetail(QString name) const;
    // PUT {"description","prompt"}, with force=true only when `force`. A 409
    // throws SkillAlreadyExistsError (or the decoding error of its body).
    QCoro::Task<> updateSkill(QString name, QString description, QString prompt,
                              bool force = false) const;
    // DELETE with confirm=true.
    QCoro::Task<> deleteSkill(QString name) const;
    // POST / DELETE "/skills/disabled" with {"skill": name}.
    QCoro::Task<> setSkillDisabledForDefaultAgent(QString name) const;
    QCoro::Task<> clearSkillDisabledForDefaultAgent(QString name) const;
    QCoro::Task<> putSkillSecrets(QString name, QMap<QString, QString> values) const;
    QCoro::Task<> deleteSkillSecrets(QString name) const;
    QCoro::Task<> deleteSkillSecret(QString name, QString key) const;
    QCoro::Task<UsageResponse> skillUsage(QString name) const;

    // ---- Skill upload, official and marketplace skills
    // (SkillStoreRoutes.cpp). Names and slugs are one path segment.
    // POST "/skills/upload" (force=true only when `force`) as a multipart
    // form of one part "file" of type "application/zip", under a fresh
    // upper-case UUID boundary. Only the base name of `fileName` is sent, with
    // '"', CR and LF escaped. A 409 throws SkillAlreadyExistsError (or the
    // decoding error of its body). `delegate`'s cancel aborts the transfer
    // (DaemonTransportError with OperationCanceledError).
    QCoro::Task<SkillSummary>
    uploadSkill(QByteArray data, QString fileName, bool force = false,
                std::shared_ptr<DataTaskCapturingDelegate> delegate = {}) const;
    // The exact multipart body uploadSkill sends.
    static QByteArray skillUploadBody(const QByteArray &boundary, const QByteArray &data,
                                      const QString &fileName);
    QCoro::Task<QList<DownloadableSkill>> listDownloadableSkills() const;
    // POST "/skills/install/<name>" without a body; the installed skill.
    QCoro::Task<SkillSummary> installSkill(QString name) const;
    // GET "/skills/marketplace" with page, size and sort, then "q" only for
    // a query that is present and not empty.
    QCoro::Task<MarketplaceListResult> listMarketplace(qint64 page, qint64 size,
                                                       MarketplaceSort sort,
                                                       std::optional<QString> query = {}) const;
    // The query items listMarketplace sends, in order.
    static QueryItems marketplaceQuery(qint64 page, qint64 size, MarketplaceSort sort,
                                       const std::optional<QString> &query);
    // Whether the answer's "X-Cache-Stale" (any letter case in its name) is
    // "true" in any letter case; anything else, or none, is not stale.
    static bool isCacheStale(const QList<std::pair<QByteArray, QByteArray>> &headers);
    QCoro::Task<MarketplaceEntryDetail> marketplaceEntry(QString slug) const;
    // `delegate`'s cancel aborts the request (DaemonTransportError with
    // OperationCanceledError).
    QCoro::Task<SkillSummary>
    installMarketplaceSkill(QString slug,
                            std::shared_ptr<DataTaskCapturingDelegate> delegate = {}) const;

    // ---- Schedules (ScheduleRoutes.cpp). An id is one path segment.
    QCoro::Task<QList<Schedule>> listSchedules() const;
    QCoro::Task<Schedule> createSchedule(CreateScheduleRequest request) const;
    // PATCH with only the request's values.
    QCoro::Task<Schedule> updateSchedule(QString id, UpdateScheduleRequest request) const;
    // DELETE with confirm=true.
    QCoro::Task<> deleteSchedule(QString id) const;
    // GET ".../last-run" with max_turns=<maxTurns>.
    QCoro::Task<ScheduleLastRun> scheduleLastRun(QString id, qint64 maxTurns) const;

    // ---- Session shares and fork (ShareRoutes.cpp). The "agent" query item
    // goes only with a non-empty agent.
    // Shares and waits for the link (on the long session).
    QCoro::Task<SessionShareResult> shareSession(QString sessionID,
                                                 std::optional<QString> agent = {}) const;
    // Starts a background share; its progress comes as engine events.
    QCoro::Task<SessionShareTaskHandle> startSessionShare(QString sessionID,
                                                          std::optional<QString> agent = {}) const;
    QCoro::Task<SessionShareTaskSnapshot> sessionShareTask(QString sessionID, QString taskID) const;
    QCoro::Task<QList<SessionShareEntry>>
    listSessionShares(QString sessionID, std::optional<QString> agent = {}) const;
    // "upload_id" is always sent, empty or not.
    QCoro::Task<SessionShareRetraction>
    retractSessionShare(QString sessionID, QString uploadID,
                        std::optional<QString> agent = {}) const;
    // A new session from `sessionID` at `messageIndex`, on the control
    // session. "agent" only when not empty; an empty target is "default".
    QCoro::Task<ForkSessionReply> forkSession(QString sessionID, qint64 messageIndex,
                                              std::optional<QString> agent = {},
                                              std::optional<QString> targetAgent = {}) const;

    // ---- Published uploads (UploadRoutes.cpp).
    // GET "/uploads": the limit clamped to 1..100, the offset to 0 or more;
    // "kind" only when given and not empty.
    QCoro::Task<PublishedUploadsList> listUploads(qint64 limit, qint64 offset,
                                                  std::optional<QString> kind = {}) const;
    static QueryItems uploadsQuery(qint64 limit, qint64 offset, const std::optional<QString> &kind);
    // DELETE "/uploads/<id>", the id one path segment; 60 s.
    QCoro::Task<PublishedUploadDeletion> deleteUpload(QString id) const;

    // ---- Importing another assistant's configuration (MigrateRoutes.cpp).
    // POST with "Content-Type" alone (no local-presence header), 60 s, on
    // the shared session. Error answers throw ClaudeMigrateError; transport
    // failures and undecodable successes throw as they are.
    QCoro::Task<ClaudeMigratePreview> previewClaudeMigration() const override;
    QCoro::Task<ClaudeMigrateApplyResult> applyClaudeMigration(QString planId) const override;
    // The case of an import route's error answer (status 400 or more).
    static ClaudeMigrateError migrateErrorForAnswer(int status, const QByteArray &body);
    static constexpr std::chrono::seconds migrateTimeout {60};

    // ---- Projects (ProjectRoutes.cpp). The engine's order is kept.
    QCoro::Task<QList<ProjectEntity>> listProjects() const override;
    QCoro::Task<ProjectEntity> project(QString id) const;
    QCoro::Task<ProjectEntity> createProject(QString name, std::optional<QString> description = {},
                                             std::optional<QString> color = {},
                                             std::optional<QString> instructions = {}) const;
    // PUT with exactly the patch's values ({} when it has none).
    QCoro::Task<ProjectEntity> updateProject(QString id, ProjectUpdatePatch patch) const;
    // DELETE with confirm=true.
    QCoro::Task<> deleteProject(QString id) const;
    // PATCH the session (sessionURL) with {"project_id": projectID}.
    QCoro::Task<> setSessionProject(QString sessionID, QString projectID,
                                    std::optional<QString> agent = {}) const;

    // ---- Window capture: the image bytes of one application window.
    QCoro::Task<QByteArray> captureWindow(std::optional<int> pid, std::optional<QString> appName,
                                          std::optional<QString> windowTitle) const;
    static DaemonClientError captureErrorForStatus(int status, const QByteArray &body);

    // ---- Session suggestions.
    struct SuggestionResponse
    {
        QString text;
        qint64 suggestedAtUnix = 0;
        static SuggestionResponse fromJson(const json::Reader &reader);
    };
    struct AcceptSuggestionResponse
    {
        QString text;
        QString suggestion;
        qint64 suggestedAtUnix = 0;
        static AcceptSuggestionResponse fromJson(const json::Reader &reader);
    };
    static EnginePath suggestionPath(const QString &sessionID, const std::optional<QString> &agent,
                                     bool accept);
    // Nothing when the session has no suggestion (a plain 404 or JSON null).
    QCoro::Task<std::optional<SuggestionResponse>>
    fetchSuggestion(QString sessionID, std::optional<QString> agent = {}) const;
    QCoro::Task<std::optional<AcceptSuggestionResponse>>
    acceptSuggestion(QString sessionID, std::optional<QString> agent = {}) const;

    // ---- Turn streams.
    // Events a turn's buffer keeps for a consumer that falls behind.
    static constexpr qsizetype streamRetentionLimit = 4096;

    // What a streaming call gives back: the turn's events, read once by one
    // consumer, and the action that stops the turn (any thread, any number
    // of times).
    struct StreamHandle
    {
        std::shared_ptr<SSEEventStream> stream;
        std::function<void()> cancel;
    };

    // Holds a request's network reply once it exists, so that a cancel asked
    // for before that still reaches it the moment it is made.
    class DataTaskCapturingDelegate : public std::enable_shared_from_this<DataTaskCapturingDelegate>
    {
    public:
        DataTaskCapturingDelegate() = default;
        // Call on the reply's thread, right after making it; the delegate
        // must be owned by a shared_ptr.
        void didCreateTask(QNetworkReply *task);
        // Any thread, any number of times.
        void cancel();
        bool cancelRequested() const;

    private:
        mutable std::mutex m_lock;
        QNetworkReply *m_capturedTask = nullptr;
        bool m_cancelRequested = false;
    };

    // POST "/message" and stream the reply of the turn. Fails before any
    // stream exists when the engine refuses or cannot be reached.
    QCoro::Task<StreamHandle>
    streamMessage(QString text, std::optional<QList<ContentBlockPayload>> contentBlocks = {},
                  std::optional<QString> agent = {}, std::optional<QString> sessionID = {},
                  bool newSession = false, std::optional<QString> cwd = {},
                  std::optional<QString> projectID = {},
                  std::optional<ForegroundHint> foregroundHint = {},
                  std::optional<QString> idempotencyKey = {}) const;

    // Adds `event` to the stream, putting dropped critical events back at the
    // newest end (at most `limit` times). False when the producer must stop:
    // the stream has ended, or it was just ended with SSEBufferOverflowError.
    static bool yieldRetainingCritical(SSEEventStream &stream, SSEEvent event, qsizetype limit);

    // One record of a turn stream as an event; nothing skips the record.
    static std::optional<SSEEvent> decodeStreamEvent(const QString &name, const QString &data);
    // The same for the data as the stream carries it (UTF-8).
    static std::optional<SSEEvent> decodeStreamEvent(const QString &name, QByteArrayView data);
    static std::optional<SSEEvent> decodeStreamEvent(const QString &name, const QByteArray &data);
    // A quota or credits failure described inside an error text.
    static std::optional<DaemonClientError> structuredStreamError(const QString &text);
    // The JSON-object texts inside `text`: the whole trimmed text when braced,
    // then the slice from the first "{" to the last "}".
    static QList<QByteArray> jsonObjectCandidates(const QString &text);

    // ---- Side chat and skill recommendations (streams/ContextStreams.cpp).
    // Both streams carry the device-identity headers.
    static constexpr qsizetype recommendationRetentionLimit = 256;
    // The most of a failed side chat's error body that is read.
    static constexpr qint64 sideChatErrorBodyLimit = 1024 * 1024;
    // A question about the session, with the side chat's earlier turns
    // ("history" is always sent, "agent" only when not empty), streamed back
    // as turn events on the long session. The handle's cancel ends the
    // transfer, also before the first event; a second call does nothing. A
    // caller that may stop before the engine answers passes its own
    // `delegate`: its cancel ends the request even before the reply head.
    QCoro::Task<StreamHandle>
    streamSideChat(QString sessionID, qint64 messageIndex, QString text,
                   QList<SideChatHistoryMessage> history, std::optional<QString> agent = {},
                   std::shared_ptr<DataTaskCapturingDelegate> delegate = {}) const;

    // How the engine answered a continue: a stream of the continued turn, or
    // a status.
    struct SkillRecommendationContinueResult
    {
        enum class Kind { stream, accepted, completed };
        Kind kind = Kind::accepted;
        // With stream.
        std::optional<StreamHandle> handle;
    };
    // The recommendation's id must be 1 to 128 ASCII letters, digits, "-" or
    // "_"; otherwise validation("skill_recommendation_invalid_id") and
    // nothing is sent. The continuation token is never logged.
    QCoro::Task<SkillRecommendationContinueResult>
    continueSkillRecommendation(SkillRecommendation recommendation,
                                std::shared_ptr<DataTaskCapturingDelegate> delegate = {}) const;
    // On the control session; the engine must answer {"status":"dismissed"}.
    QCoro::Task<> dismissSkillRecommendation(QString recommendationID) const;
    // Throws the invalid-id validation error for an id the routes refuse.
    static void checkRecommendationID(const QString &recommendationID);

    // ---- Turn control.
    using QuestionAnswer = std::pair<QString, QStringList>; // question id, chosen values
    QCoro::Task<> resolveApproval(QString requestId, QString decision) const;
    QCoro::Task<> answerQuestion(QString requestId, QString action,
                                 QList<QuestionAnswer> answers) const;
    QCoro::Task<> cancel(std::optional<QString> sessionId, std::optional<QString> agent = {},
                         std::optional<QString> routeKey = {}) const;
    // The queued message's identifier; empty when the engine already held it.
    QCoro::Task<QString> enqueueMessage(QString text, std::optional<QString> sessionId = {},
                                        std::optional<QString> routeKey = {},
                                        std::optional<QString> cwd = {}) const;
    QCoro::Task<> deleteQueuedMessage(QString messageId, std::optional<QString> routeKey = {},
                                      std::optional<QString> sessionId = {}) const;
    // Sends a message and waits for the whole reply.
    QCoro::Task<MessageReply> sendMessage(QString text, std::optional<QString> agent = {},
                                          std::optional<QString> sessionId = {},
                                          bool newSession = false, std::optional<QString> cwd = {},
                                          std::optional<QString> projectId = {}) const;
    // Replaces an earlier user message and streams the regenerated reply. The
    // consumer stops it by dropping or cancelling the stream.
    QCoro::Task<std::shared_ptr<SSEEventStream>>
    editMessageStream(QString sessionId, qint64 messageIndex, QString newContent,
                      std::optional<QList<ContentBlockPayload>> content = {},
                      std::optional<QString> agent = {}) const;
    struct PreparedRequest
    {
        QNetworkRequest request;
        QByteArray body;
    };
    static PreparedRequest makeEditRequest(const QUrl &baseURL, const QString &sessionId,
                                           qint64 messageIndex, const QString &newContent,
                                           const std::optional<QList<ContentBlockPayload>> &content,
                                           const std::optional<QString> &agent,
                                           const QString &deviceID);

    // ---- Injection into a running turn.
    // Success means the engine accepted the message; its effect shows on the
    // running turn's own stream.
    QCoro::Task<> injectMessage(QString text, QString clientMessageID,
                                std::optional<QList<ContentBlockPayload>> contentBlocks = {},
                                std::optional<QString> agent = {},
                                std::optional<QString> sessionID = {},
                                std::optional<QString> cwd = {}) const;
    // Never fails: anything but a clear answer is `unknown`.
    QCoro::Task<InjectRetractOutcome>
    retractInjectedMessage(QString clientMessageID, std::optional<QString> sessionID = {},
                           std::optional<QString> agent = {}) const;
    static constexpr std::chrono::milliseconds controlTimeout {5000};

    // One prepared exchange; the generic helpers and routes build these.
    struct EngineRequest
    {
        QByteArray verb;
        QUrl url;
        std::optional<QByteArray> body;
        bool jsonContentType = false;
        std::optional<std::chrono::milliseconds> timeout;
        TransferSession *session = nullptr;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // When given, its cancel aborts this exchange (also before it starts).
        std::shared_ptr<DataTaskCapturingDelegate> delegate;
        // A bound of the request's own: a body (or a declared
        // "Content-Length") past it stops the reading and answers with
        // `bodyExceeded` instead of throwing.
        std::optional<qint64> bodyLimit;
    };
    // Sends and waits for the whole answer. Throws DaemonTransportError when
    // no answer arrived, engine::EnginePortError (nothing sent) when another
    // user's program listens on the port; never looks at the status.
    static QCoro::Task<EngineAnswer> exchange(EngineRequest request);
    // Before anything goes to `url`'s port, requests and streams alike:
    // throws engine::EnginePortError when another user's program listens
    // there.
    static void refuseOtherUser(const QUrl &url);
    // Before the local-presence token goes to `url`'s port: throws
    // engine::EnginePortError when another user's program holds it, or a
    // program of this user that does not answer /health as the engine does.
    static QCoro::Task<> checkTokenListener(QUrl url);

    // ---- Computer use (ComputerUseRoutes.cpp). Every request but the
    // topology's carries the local-presence header, and none follows a
    // redirect.
    QCoro::Task<ComputerUseDisplayTopology> computerUseTopology() const override;
    QCoro::Task<ComputerUseActivitySnapshot> computerUseActivity(QDateTime now) const override;
    QCoro::Task<ComputerUseActivitySnapshot> computerUseActivity() const;
    QCoro::Task<ComputerUsePreviewFrame> computerUsePreview(QString leaseID) const override;
    QCoro::Task<ComputerUseControlResponse>
    computerUseControl(ComputerUseControlRequest request) const override;
    QCoro::Task<ComputerUseHeartbeatResponse> computerUseHeartbeat(QString leaseID) const override;
    // Grants (POST) or revokes (DELETE) the standing permission of the
    // computer-use tool.
    QCoro::Task<> setComputerUseAlwaysAllow(bool allow) const;
    // The per-application policy; a change answers the whole updated policy.
    QCoro::Task<ComputerUseAppPolicySnapshot> computerUseAppPolicy() const;
    QCoro::Task<ComputerUseAppPolicySnapshot>
    setComputerUseAppPolicy(QString bundleID, ComputerUseAppPolicyDecision decision) const;
    QCoro::Task<ComputerUseAppPolicySnapshot> removeComputerUseAppPolicy(QString bundleID) const;
    QCoro::Task<ConsequentialRiskDetailV1> fetchRiskIntent(ConsequentialRiskMarkerV1 marker,
                                                           QDateTime now) const override;
    QCoro::Task<ConsequentialRiskDecisionResponseV1>
    submitRiskDecision(QString intentID, ConsequentialRiskDecisionRequestV1::Decision decision,
                       std::function<QDateTime()> clock) const override;

    // The checks of the computer-use replies, apart from the network.
    static void checkComputerUseControlResponse(const EngineAnswer &answer);
    static void validateActivitySnapshot(const ComputerUseActivitySnapshot &snapshot,
                                         const QDateTime &now);
    static void validateControlResponse(const ComputerUseControlResponse &response,
                                        const QString &leaseID);
    static void validateHeartbeatResponse(const ComputerUseHeartbeatResponse &response,
                                          const QString &leaseID);
    static ComputerUsePreviewFrame previewFrame(const EngineAnswer &answer, const QUrl &requested,
                                                const QString &leaseID);
    static void checkRiskResponse(const EngineAnswer &answer, const QUrl &requested);

private:
    // How far ahead of now a consequential-risk marker may expire.
    static constexpr qint64 riskMarkerWindowSeconds = 300;

    DaemonClient(QUrl baseURL, std::shared_ptr<TransferSession> longSession,
                 std::shared_ptr<TransferSession> controlSession,
                 std::shared_ptr<TransferSession> captureSession,
                 std::shared_ptr<TransferSession> configSession);

    EngineRequest plainRequest(const QByteArray &verb, const QUrl &url) const;
    EngineRequest shareStartRequest(const QString &sessionID, const std::optional<QString> &agent,
                                    bool async) const;
    EngineRequest writeRequest(const QByteArray &verb, const QUrl &url,
                               const std::optional<QJsonValue> &body) const;
    static QCoro::Task<EngineAnswer> checked(EngineRequest request);
    QCoro::Task<QList<DaemonSession>> sessionsOnly(QueryItems items) const;
    QCoro::Task<SessionPage> sessionPage(QueryItems items) const;
    QCoro::Task<QList<SearchResult>> search(QueryItems items) const;
    // Opens a turn stream on the long session; see streamMessage.
    QCoro::Task<StreamHandle>
    openTurnStream(QNetworkRequest request, QByteArray body, QString fallback,
                   std::shared_ptr<DataTaskCapturingDelegate> delegate) const;
    // The general form: `retention` events kept for the consumer, at most
    // `errorBodyLimit` bytes of an error body read (a longer one counts as
    // empty); with `plainReplyUnlessEventStream`, a success whose type is not
    // "text/event-stream" is read whole and handed back instead of a stream.
    struct EventStreamOptions
    {
        qsizetype retention = streamRetentionLimit;
        qint64 errorBodyLimit = maxBodyBytes;
        bool plainReplyUnlessEventStream = false;
    };
    struct OpenedEventStream
    {
        std::optional<StreamHandle> handle;
        // Without a handle: the plain reply.
        EngineAnswer plainReply;
    };
    QCoro::Task<OpenedEventStream>
    openEventStream(QNetworkRequest request, QByteArray body, QString fallback,
                    std::shared_ptr<DataTaskCapturingDelegate> delegate,
                    EventStreamOptions options) const;

    QUrl m_baseURL;
    std::shared_ptr<TransferSession> m_long;
    std::shared_ptr<TransferSession> m_control;
    std::shared_ptr<TransferSession> m_capture;
    std::shared_ptr<TransferSession> m_config;
};

} // namespace vantor
