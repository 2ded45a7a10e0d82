#pragma once

#include "cloud/records/RemoteJSONValue.h"
#include "core/ChatContent.h"
#include "core/Json.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The records of the cloud relay through which a controlling device works a
// paired host. Responses read strictly through json::Reader under the cloud's
// snake-case rule (a missing required key, null for it, or a value of the
// wrong type fails the whole answer, naming the path); requests are written
// with their wire keys spelt out, optional members only when present.
// Equality and hashing compare texts by canonical equivalence.

namespace vantor {

namespace remote {

template<typename T>
bool same(const T &a, const T &b)
{
    return a == b;
}
inline bool same(const QString &a, const QString &b)
{
    return sameText(a, b);
}
template<typename T>
bool same(const std::optional<T> &a, const std::optional<T> &b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}
template<typename T>
bool same(const QList<T> &a, const QList<T> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}
template<typename... T>
bool sameFields(const std::tuple<const T &...> &a, const std::tuple<const T &...> &b)
{
    return std::apply(
            [&](const auto &...x) {
                return std::apply([&](const auto &...y) { return (same(x, y) && ...); }, b);
            },
            a);
}

// Field by field, in order; an optional's presence counts.
class Hasher
{
public:
    explicit Hasher(size_t seed)
        : m_seed(seed)
    {
    }
    void add(const QString &text) { combine(::qHash(canonicalText(text))); }
    void add(bool value) { combine(::qHash(value)); }
    void add(qint64 value) { combine(::qHash(value)); }
    void add(const QStringList &list)
    {
        combine(::qHash(list.size()));
        for (const QString &text : list)
            add(text);
    }
    template<typename T>
    void add(const std::optional<T> &value)
    {
        combine(::qHash(value.has_value()));
        if (value)
            add(*value);
    }
    template<typename... T>
    size_t all(const std::tuple<const T &...> &fields)
    {
        std::apply([this](const auto &...x) { (add(x), ...); }, fields);
        return m_seed;
    }

private:
    void combine(size_t h) { m_seed = QtPrivate::QHashCombine()(m_seed, h); }
    size_t m_seed;
};

} // namespace remote

// The capability tokens a host lists.
namespace RemoteDaemonCapability {
inline constexpr char16_t remoteSessionTimelineV1[] = u"remote_session_timeline_v1";
}

#define VANTOR_REMOTE_RECORD(Type)                         \
    friend bool operator==(const Type &a, const Type &b)   \
    {                                                      \
        return remote::sameFields(a.fields(), b.fields()); \
    }

// One host of the account. Identity: id.
struct RemoteHost
{
    QString id;
    std::optional<QString> deviceId;
    std::optional<QString> displayName;
    std::optional<QString> platform;
    bool online = false;
    std::optional<QString> connectedAt;
    std::optional<QString> lastActive;
    std::optional<QString> daemonVersion;
    std::optional<QString> brand;
    std::optional<QStringList> capabilities;
    bool remoteControlSupported = false;
    bool remoteEnabled = false;
    std::optional<QString> pairedAt;
    std::optional<QString> revokedAt;
    std::optional<QString> lastSeenAt;

    // Whether the host's engine offers the session timeline view: the token
    // as a whole, case-sensitive, anywhere in the list.
    bool supportsRemoteSessionTimeline() const;

    static RemoteHost fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(id, deviceId, displayName, platform, online, connectedAt, lastActive,
                        daemonVersion, brand, capabilities, remoteControlSupported, remoteEnabled,
                        pairedAt, revokedAt, lastSeenAt);
    }
    VANTOR_REMOTE_RECORD(RemoteHost)
};

struct RemoteHostsResponse
{
    QList<RemoteHost> hosts;
    static RemoteHostsResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(hosts); }
    VANTOR_REMOTE_RECORD(RemoteHostsResponse)
};

// An agent of a host's engine. Identity: name. Written with all nine keys.
struct RemoteDaemonAgent
{
    QString name;
    std::optional<QString> displayName;
    std::optional<QString> avatar;
    bool builtin = false;
    bool isOverride = false; // wire key "override"
    bool hasMemory = false;
    bool hasConfig = false;
    qint64 commandCount = 0;
    qint64 skillCount = 0;

    static RemoteDaemonAgent fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(name, displayName, avatar, builtin, isOverride, hasMemory, hasConfig,
                        commandCount, skillCount);
    }
    VANTOR_REMOTE_RECORD(RemoteDaemonAgent)
};

struct RemoteAgentsResponse
{
    QList<RemoteDaemonAgent> agents;
    static RemoteAgentsResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(agents); }
    VANTOR_REMOTE_RECORD(RemoteAgentsResponse)
};

// A session in a host engine's list. Identity: id.
struct RemoteDaemonSession
{
    QString id;
    QString title;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    qint64 msgCount = 0;
    std::optional<QString> source;
    std::optional<bool> inProgress;
    std::optional<bool> awaitingApproval;
    std::optional<QString> kind;
    std::optional<bool> pinned;
    std::optional<bool> favorite;

    static RemoteDaemonSession fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(id, title, createdAt, updatedAt, msgCount, source, inProgress,
                        awaitingApproval, kind, pinned, favorite);
    }
    VANTOR_REMOTE_RECORD(RemoteDaemonSession)
};

struct RemoteSessionsResponse
{
    QList<RemoteDaemonSession> sessions;
    static RemoteSessionsResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(sessions); }
    VANTOR_REMOTE_RECORD(RemoteSessionsResponse)
};

struct RemoteDaemonMessage
{
    QString role;
    RemoteJSONValue content; // required; null gives the null value
    std::optional<QString> name;
    std::optional<QString> toolCallId;

    static RemoteDaemonMessage fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(role, content, name, toolCallId); }
    VANTOR_REMOTE_RECORD(RemoteDaemonMessage)
};

struct RemoteDaemonMessageMeta
{
    std::optional<QString> source;
    std::optional<QString> messageId;
    std::optional<QString> timestamp;
    std::optional<bool> systemInjected;

    static RemoteDaemonMessageMeta fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(source, messageId, timestamp, systemInjected); }
    VANTOR_REMOTE_RECORD(RemoteDaemonMessageMeta)
};

// One session with one page of its messages.
struct RemoteDaemonSessionDetail
{
    QString id;
    std::optional<QString> title;
    std::optional<QString> cwd;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    QList<RemoteDaemonMessage> messages;
    std::optional<QList<RemoteDaemonMessageMeta>> messageMeta;
    std::optional<qint64> pageVersion;
    std::optional<qint64> startIndex;
    std::optional<qint64> totalMessages;
    std::optional<bool> hasMore;
    std::optional<QString> nextCursor;
    std::optional<qint64> omittedContentCount;

    static RemoteDaemonSessionDetail fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(id, title, cwd, createdAt, updatedAt, messages, messageMeta, pageVersion,
                        startIndex, totalMessages, hasMore, nextCursor, omittedContentCount);
    }
    VANTOR_REMOTE_RECORD(RemoteDaemonSessionDetail)
};

// Request.
struct RemotePairingClaimRequest
{
    QString code;
    std::optional<QString> controllerDeviceId;
    std::optional<QString> controllerDisplayName;
    std::optional<QString> controllerPlatform;
    std::optional<QString> controllerAppVersion;

    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(code, controllerDeviceId, controllerDisplayName, controllerPlatform,
                        controllerAppVersion);
    }
    VANTOR_REMOTE_RECORD(RemotePairingClaimRequest)
};

// A controlling device paired with a host. Identity: id.
struct RemotePairingController
{
    QString id;
    QString controllerDeviceId;
    std::optional<QString> displayName;
    std::optional<QString> platform;
    std::optional<QString> appVersion;
    std::optional<QString> pairedAt;
    std::optional<QString> lastSeenAt;
    std::optional<QString> revokedAt;

    static RemotePairingController fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(id, controllerDeviceId, displayName, platform, appVersion, pairedAt,
                        lastSeenAt, revokedAt);
    }
    VANTOR_REMOTE_RECORD(RemotePairingController)
};

// The answer to a claim and to a host revoke.
struct RemotePairingClaimResponse
{
    RemoteHost host;
    std::optional<RemotePairingController> controller;

    static RemotePairingClaimResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(host, controller); }
    VANTOR_REMOTE_RECORD(RemotePairingClaimResponse)
};

// A file handed to a run. `authHeader` may carry a credential: the record is
// never logged.
struct RemoteRunFileAttachment
{
    QString name;
    QString mimetype;
    qint64 size = 0;
    QString url;
    std::optional<QString> authHeader;
    std::optional<QString> documentB64;
    std::optional<QString> extractedText;
    std::optional<QString> extractionNote;

    static RemoteRunFileAttachment fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(name, mimetype, size, url, authHeader, documentB64, extractedText,
                        extractionNote);
    }
    VANTOR_REMOTE_RECORD(RemoteRunFileAttachment)
};

// Request.
struct RemoteRunCreateRequest
{
    QString text;
    std::optional<QString> sessionId;
    std::optional<QString> agent;
    bool newSession = false;
    std::optional<QString> clientMessageId;
    std::optional<QList<ContentBlockPayload>> content;
    QList<RemoteRunFileAttachment> files;

    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(text, sessionId, agent, newSession, clientMessageId, content, files);
    }
    VANTOR_REMOTE_RECORD(RemoteRunCreateRequest)
};

struct RemoteRunCreateResponse
{
    QString runId;
    static RemoteRunCreateResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(runId); }
    VANTOR_REMOTE_RECORD(RemoteRunCreateResponse)
};

struct RemoteRunStatus
{
    QString runId;
    QString hostId;
    std::optional<QString> tenantId;
    std::optional<QString> userId;
    QString status;
    std::optional<QString> sessionId;
    std::optional<QString> lastEventId;
    std::optional<RemoteJSONValue> terminalPayload; // null reads as absent
    std::optional<QString> startedAt;
    std::optional<QString> endedAt;

    static RemoteRunStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(runId, hostId, tenantId, userId, status, sessionId, lastEventId,
                        terminalPayload, startedAt, endedAt);
    }
    VANTOR_REMOTE_RECORD(RemoteRunStatus)
};

struct RemoteRunStatusResponse
{
    RemoteRunStatus run;
    static RemoteRunStatusResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(run); }
    VANTOR_REMOTE_RECORD(RemoteRunStatusResponse)
};

// Travels as the bare text "allow" or "deny"; any other text fails to read.
enum class RemoteApprovalDecision { allow, deny };
QString remoteApprovalDecisionText(RemoteApprovalDecision decision);
RemoteApprovalDecision readRemoteApprovalDecision(const json::Value &value);

// Request.
struct RemoteApprovalRequest
{
    RemoteApprovalDecision decision = RemoteApprovalDecision::allow;
    QJsonObject toJson() const;
    bool operator==(const RemoteApprovalRequest &) const = default;
};

struct RemoteApprovalState
{
    QString runId;
    QString hostId;
    std::optional<QString> tenantId;
    std::optional<QString> userId;
    QString requestId;
    QString status;
    std::optional<QString> decision; // any text, kept as it came
    std::optional<QString> resolvedBy;
    std::optional<QString> createdAt;
    std::optional<QString> resolvedAt;

    static RemoteApprovalState fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(runId, hostId, tenantId, userId, requestId, status, decision, resolvedBy,
                        createdAt, resolvedAt);
    }
    VANTOR_REMOTE_RECORD(RemoteApprovalState)
};

struct RemoteApprovalResolveResponse
{
    std::optional<RemoteApprovalState> approval;
    static RemoteApprovalResolveResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(approval); }
    VANTOR_REMOTE_RECORD(RemoteApprovalResolveResponse)
};

// One event of a host's run-event stream.
struct RemoteRunEvent
{
    std::optional<QString> id;
    QString hostId;
    std::optional<QString> runId;
    std::optional<quint64> eventId;
    QString type;
    std::optional<QString> sessionId;
    std::optional<QString> requestId;
    std::optional<RemoteJSONValue> payload; // null reads as absent

    // `id` when present (also when empty); otherwise hostId, runId, type and
    // requestId, those present, joined with ":".
    QString stableKey() const;

    // The strict read: "event_id" only as a whole, non-negative number.
    static RemoteRunEvent fromJson(const json::Reader &reader);
    // An "event_id" past 2^63 - 1 is written as a double: Qt's JSON holds no
    // larger integer. The client reads events only.
    QJsonObject toJson() const;
    auto fields() const
    {
        return std::tie(id, hostId, runId, eventId, type, sessionId, requestId, payload);
    }
    VANTOR_REMOTE_RECORD(RemoteRunEvent)
};

// Request: one engine call relayed to a host.
struct RemoteRPCRequest
{
    QString method;
    QString path;
    std::optional<QMap<QString, QString>> headers; // keys written as they are

    QJsonObject toJson() const;
    bool operator==(const RemoteRPCRequest &) const = default;
};

// The answer of the ephemeral upload; every field required.
struct RemoteEphemeralUploadResponse
{
    QString url;
    QString filename;
    qint64 size = 0;
    QString contentType;

    static RemoteEphemeralUploadResponse fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    auto fields() const { return std::tie(url, filename, size, contentType); }
    VANTOR_REMOTE_RECORD(RemoteEphemeralUploadResponse)
};

#undef VANTOR_REMOTE_RECORD

// Hashes agree with equality (canonical texts, presence of optionals).
size_t qHash(const RemoteHost &host, size_t seed = 0);
size_t qHash(const RemoteDaemonAgent &agent, size_t seed = 0);
size_t qHash(const RemoteDaemonSession &session, size_t seed = 0);
size_t qHash(const RemotePairingController &controller, size_t seed = 0);
size_t qHash(const RemoteRunFileAttachment &file, size_t seed = 0);

} // namespace vantor
