#pragma once

#include "core/Json.h"
#include "engine/DaemonClientError.h"
#include "engine/DaemonSession.h"
#include "engine/DaemonStatus.h"
#include "engine/EngineControlRecords.h"
#include "engine/EngineEndpoint.h"
#include "engine/EnginePath.h"
#include "engine/TransferSession.h"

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
#include <memory>
#include <optional>

namespace vantor {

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
    return T::fromJson(json::Reader(json::parseObject(body)));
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
};

// The application's HTTP client of the local engine. A client holds nothing
// that changes after it is made; its calls are coroutines that may overlap,
// and the client must outlive them. Failures are thrown: DaemonClientError
// when the engine refused, DaemonTransportError when it could not be reached,
// json::DecodeError when an answer does not read.
class DaemonClient
{
public:
    static constexpr QStringView dadezizChannel = u"quillmar";
    static constexpr char deviceIDHeader[] = "X-Vantor-Dadeziz-Device-ID";
    static constexpr char consumerCapabilitiesHeader[] = "X-Vantor-Consumer-Capabilities";
    static constexpr char jsonContentType[] = "application/json";
    static constexpr char eventStreamType[] = "text/event-stream";
    // Write helpers and routes wait this long without bytes at most.
    static constexpr std::chrono::milliseconds requestTimeout {60000};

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
    // No body when `value` is absent; "Content-Type" is sent all the same.
    QCoro::Task<> post(EnginePath path, std::optional<QJsonValue> value = {}) const;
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
    QCoro::Task<> shutdown() const;
    QCoro::Task<DaemonStatus> status() const;
    QCoro::Task<PermissionsStatus> permissions() const;
    QCoro::Task<PermissionResult> requestPermission(QString permission) const;
    QCoro::Task<ChromeStatus> chromeStatus() const;
    QCoro::Task<ChromeProfileState> chromeProfile() const;
    QCoro::Task<ChromeProfileState> setChromeProfile(QString mode,
                                                     std::optional<QString> profile) const;
    QCoro::Task<ChromeProfileState> refreshChromeProfile() const;
    QCoro::Task<> showChrome() const;
    QCoro::Task<> hideChrome() const;

    // ---- Agents and sessions.
    QCoro::Task<QList<DaemonAgent>> listAgents() const;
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
    QCoro::Task<DaemonSessionDetail> sessionDetail(QString id,
                                                   std::optional<QString> agent = {}) const;
    QCoro::Task<QList<SearchResult>> searchSessionsInProject(std::optional<QString> agent,
                                                             std::optional<QString> projectCwd,
                                                             QString query) const;
    QCoro::Task<QList<SearchResult>> searchSessions(std::optional<QString> agent,
                                                    QString query) const;
    QCoro::Task<QList<SearchResult>> searchAllSessionsInProject(std::optional<QString> projectCwd,
                                                                QString query) const;
    QCoro::Task<QList<SearchResult>> searchAllSessions(QString query) const;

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
    };
    // Sends and waits for the whole answer. Throws DaemonTransportError when
    // no answer arrived; never looks at the status.
    static QCoro::Task<EngineAnswer> exchange(EngineRequest request);

private:
    DaemonClient(QUrl baseURL, std::shared_ptr<TransferSession> longSession,
                 std::shared_ptr<TransferSession> controlSession,
                 std::shared_ptr<TransferSession> captureSession,
                 std::shared_ptr<TransferSession> configSession);

    EngineRequest plainRequest(const QByteArray &verb, const QUrl &url) const;
    EngineRequest writeRequest(const QByteArray &verb, const QUrl &url,
                               const std::optional<QJsonValue> &body) const;
    static QCoro::Task<EngineAnswer> checked(EngineRequest request);
    QCoro::Task<QList<DaemonSession>> sessionsOnly(QueryItems items) const;
    QCoro::Task<SessionPage> sessionPage(QueryItems items) const;
    QCoro::Task<QList<SearchResult>> search(QueryItems items) const;

    QUrl m_baseURL;
    std::shared_ptr<TransferSession> m_long;
    std::shared_ptr<TransferSession> m_control;
    std::shared_ptr<TransferSession> m_capture;
    std::shared_ptr<TransferSession> m_config;
};

} // namespace vantor
