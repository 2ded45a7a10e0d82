#include "cloud/records/RemoteRecords.h"

#include "cloud/records/CloudJson.h"

#include <QJsonArray>

#include <limits>

namespace vantor {

namespace {

using json::DecodeError;

// Required, any JSON value; only a missing key fails, null is the null value.
RemoteJSONValue requiredValue(const json::Reader &r, QStringView key)
{
    if (!r.contains(key))
        throw DecodeError(DecodeError::Kind::KeyNotFound, r.pathOf(key),
                          QStringLiteral("no value for key \"%1\"").arg(key));
    const auto value = r.optValue(key);
    return value ? RemoteJSONValue::fromJson(*value) : RemoteJSONValue::null();
}

std::optional<RemoteJSONValue> optionalValue(const json::Reader &r, QStringView key)
{
    if (const auto value = r.optValue(key))
        return RemoteJSONValue::fromJson(*value);
    return std::nullopt;
}

template<typename T>
QList<T> records(const json::Reader &r, QStringView key)
{
    return r.array(key).objects<T>(
            [](const json::Reader &element) { return T::fromJson(element); });
}

// A list a person browses: an element that cannot be read is logged and left
// out. (A session's messages stay whole: their metadata pairs with them by
// place.)
template<typename T>
QList<T> readableRecords(const json::Reader &r, QStringView key, QStringView what)
{
    return r.array(key).readableObjects<T>(
            [](const json::Reader &element) { return T::fromJson(element); }, what);
}

template<typename T>
QJsonArray written(const QList<T> &list)
{
    QJsonArray out;
    for (const T &element : list)
        out.append(element.toJson());
    return out;
}

void put(QJsonObject &o, const char16_t *key, const std::optional<QString> &value)
{
    if (value)
        o.insert(QStringView(key), *value);
}
void put(QJsonObject &o, const char16_t *key, const std::optional<bool> &value)
{
    if (value)
        o.insert(QStringView(key), *value);
}
void put(QJsonObject &o, const char16_t *key, const std::optional<qint64> &value)
{
    if (value)
        o.insert(QStringView(key), *value);
}

} // namespace

// ---- Hosts

bool RemoteHost::supportsRemoteSessionTimeline() const
{
    return capabilities && capabilities->contains(RemoteDaemonCapability::remoteSessionTimelineV1);
}

RemoteHost RemoteHost::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteHost h;
    h.id = r.string(u"id");
    h.deviceId = r.optString(u"device_id");
    h.displayName = r.optString(u"display_name");
    h.platform = r.optString(u"platform");
    h.online = r.boolean(u"online");
    h.connectedAt = r.optString(u"connected_at");
    h.lastActive = r.optString(u"last_active");
    h.daemonVersion = r.optString(u"daemon_version");
    h.brand = r.optString(u"brand");
    h.capabilities = r.optStringList(u"capabilities");
    h.remoteControlSupported = r.boolean(u"remote_control_supported");
    h.remoteEnabled = r.boolean(u"remote_enabled");
    h.pairedAt = r.optString(u"paired_at");
    h.revokedAt = r.optString(u"revoked_at");
    h.lastSeenAt = r.optString(u"last_seen_at");
    return h;
}

QJsonObject RemoteHost::toJson() const
{
    QJsonObject o {{u"id"_qs, id},
                   {u"online"_qs, online},
                   {u"remote_control_supported"_qs, remoteControlSupported},
                   {u"remote_enabled"_qs, remoteEnabled}};
    put(o, u"device_id", deviceId);
    put(o, u"display_name", displayName);
    put(o, u"platform", platform);
    put(o, u"connected_at", connectedAt);
    put(o, u"last_active", lastActive);
    put(o, u"daemon_version", daemonVersion);
    put(o, u"brand", brand);
    if (capabilities)
        o.insert(u"capabilities", QJsonArray::fromStringList(*capabilities));
    put(o, u"paired_at", pairedAt);
    put(o, u"revoked_at", revokedAt);
    put(o, u"last_seen_at", lastSeenAt);
    return o;
}

RemoteHostsResponse RemoteHostsResponse::fromJson(const json::Reader &reader)
{
    return {readableRecords<RemoteHost>(cloud::snakeCase(reader), u"hosts", u"remote host")};
}

QJsonObject RemoteHostsResponse::toJson() const
{
    return {{u"hosts"_qs, written(hosts)}};
}

// ---- Agents

RemoteDaemonAgent RemoteDaemonAgent::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteDaemonAgent a;
    a.name = r.string(u"name");
    a.displayName = r.optString(u"display_name");
    a.avatar = r.optString(u"avatar");
    a.builtin = r.optBool(u"builtin").value_or(false);
    // The key is "override": "is_override" is no key of this record.
    a.isOverride = r.optBool(u"override").value_or(false);
    a.hasMemory = r.optBool(u"has_memory").value_or(false);
    a.hasConfig = r.optBool(u"has_config").value_or(false);
    a.commandCount = r.optInt64(u"command_count").value_or(0);
    a.skillCount = r.optInt64(u"skill_count").value_or(0);
    return a;
}

QJsonObject RemoteDaemonAgent::toJson() const
{
    QJsonObject o {{u"name"_qs, name},
                   {u"builtin"_qs, builtin},
                   {u"override"_qs, isOverride},
                   {u"has_memory"_qs, hasMemory},
                   {u"has_config"_qs, hasConfig},
                   {u"command_count"_qs, commandCount},
                   {u"skill_count"_qs, skillCount}};
    // All nine keys, always: an absent text is written as null here.
    o.insert(u"display_name", displayName ? QJsonValue(*displayName) : QJsonValue());
    o.insert(u"avatar", avatar ? QJsonValue(*avatar) : QJsonValue());
    return o;
}

RemoteAgentsResponse RemoteAgentsResponse::fromJson(const json::Reader &reader)
{
    return {readableRecords<RemoteDaemonAgent>(cloud::snakeCase(reader), u"agents",
                                               u"remote agent")};
}

QJsonObject RemoteAgentsResponse::toJson() const
{
    return {{u"agents"_qs, written(agents)}};
}

// ---- Sessions

RemoteDaemonSession RemoteDaemonSession::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteDaemonSession s;
    s.id = r.string(u"id");
    s.title = r.string(u"title");
    s.createdAt = r.optString(u"created_at");
    s.updatedAt = r.optString(u"updated_at");
    s.msgCount = r.int64(u"msg_count");
    s.source = r.optString(u"source");
    s.inProgress = r.optBool(u"in_progress");
    s.awaitingApproval = r.optBool(u"awaiting_approval");
    s.kind = r.optString(u"kind");
    s.pinned = r.optBool(u"pinned");
    s.favorite = r.optBool(u"favorite");
    return s;
}

QJsonObject RemoteDaemonSession::toJson() const
{
    QJsonObject o {{u"id"_qs, id}, {u"title"_qs, title}, {u"msg_count"_qs, msgCount}};
    put(o, u"created_at", createdAt);
    put(o, u"updated_at", updatedAt);
    put(o, u"source", source);
    put(o, u"in_progress", inProgress);
    put(o, u"awaiting_approval", awaitingApproval);
    put(o, u"kind", kind);
    put(o, u"pinned", pinned);
    put(o, u"favorite", favorite);
    return o;
}

RemoteSessionsResponse RemoteSessionsResponse::fromJson(const json::Reader &reader)
{
    return {readableRecords<RemoteDaemonSession>(cloud::snakeCase(reader), u"sessions",
                                                 u"remote session")};
}

QJsonObject RemoteSessionsResponse::toJson() const
{
    return {{u"sessions"_qs, written(sessions)}};
}

RemoteDaemonMessage RemoteDaemonMessage::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteDaemonMessage m;
    m.role = r.string(u"role");
    m.content = requiredValue(r, u"content");
    m.name = r.optString(u"name");
    m.toolCallId = r.optString(u"tool_call_id");
    return m;
}

QJsonObject RemoteDaemonMessage::toJson() const
{
    QJsonObject o {{u"role"_qs, role}, {u"content"_qs, content.toJson()}};
    put(o, u"name", name);
    put(o, u"tool_call_id", toolCallId);
    return o;
}

RemoteDaemonMessageMeta RemoteDaemonMessageMeta::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    return {r.optString(u"source"), r.optString(u"message_id"), r.optString(u"timestamp"),
            r.optBool(u"system_injected")};
}

QJsonObject RemoteDaemonMessageMeta::toJson() const
{
    QJsonObject o;
    put(o, u"source", source);
    put(o, u"message_id", messageId);
    put(o, u"timestamp", timestamp);
    put(o, u"system_injected", systemInjected);
    return o;
}

RemoteDaemonSessionDetail RemoteDaemonSessionDetail::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteDaemonSessionDetail d;
    d.id = r.string(u"id");
    d.title = r.optString(u"title");
    d.cwd = r.optString(u"cwd");
    d.createdAt = r.optString(u"created_at");
    d.updatedAt = r.optString(u"updated_at");
    d.messages = records<RemoteDaemonMessage>(r, u"messages");
    if (r.has(u"message_meta"))
        d.messageMeta = records<RemoteDaemonMessageMeta>(r, u"message_meta");
    d.pageVersion = r.optInt64(u"page_version");
    d.startIndex = r.optInt64(u"start_index");
    d.totalMessages = r.optInt64(u"total_messages");
    d.hasMore = r.optBool(u"has_more");
    d.nextCursor = r.optString(u"next_cursor");
    d.omittedContentCount = r.optInt64(u"omitted_content_count");
    return d;
}

QJsonObject RemoteDaemonSessionDetail::toJson() const
{
    QJsonObject o {{u"id"_qs, id}, {u"messages"_qs, written(messages)}};
    put(o, u"title", title);
    put(o, u"cwd", cwd);
    put(o, u"created_at", createdAt);
    put(o, u"updated_at", updatedAt);
    if (messageMeta)
        o.insert(u"message_meta", written(*messageMeta));
    put(o, u"page_version", pageVersion);
    put(o, u"start_index", startIndex);
    put(o, u"total_messages", totalMessages);
    put(o, u"has_more", hasMore);
    put(o, u"next_cursor", nextCursor);
    put(o, u"omitted_content_count", omittedContentCount);
    return o;
}

// ---- Pairing

QJsonObject RemotePairingClaimRequest::toJson() const
{
    QJsonObject o {{u"code"_qs, code}};
    put(o, u"controller_device_id", controllerDeviceId);
    put(o, u"controller_display_name", controllerDisplayName);
    put(o, u"controller_platform", controllerPlatform);
    put(o, u"controller_app_version", controllerAppVersion);
    return o;
}

RemotePairingController RemotePairingController::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemotePairingController c;
    c.id = r.string(u"id");
    c.controllerDeviceId = r.string(u"controller_device_id");
    c.displayName = r.optString(u"display_name");
    c.platform = r.optString(u"platform");
    c.appVersion = r.optString(u"app_version");
    c.pairedAt = r.optString(u"paired_at");
    c.lastSeenAt = r.optString(u"last_seen_at");
    c.revokedAt = r.optString(u"revoked_at");
    return c;
}

QJsonObject RemotePairingController::toJson() const
{
    QJsonObject o {{u"id"_qs, id}, {u"controller_device_id"_qs, controllerDeviceId}};
    put(o, u"display_name", displayName);
    put(o, u"platform", platform);
    put(o, u"app_version", appVersion);
    put(o, u"paired_at", pairedAt);
    put(o, u"last_seen_at", lastSeenAt);
    put(o, u"revoked_at", revokedAt);
    return o;
}

RemotePairingClaimResponse RemotePairingClaimResponse::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemotePairingClaimResponse response;
    response.host = RemoteHost::fromJson(r.object(u"host"));
    if (const auto controller = r.optObject(u"controller"))
        response.controller = RemotePairingController::fromJson(*controller);
    return response;
}

QJsonObject RemotePairingClaimResponse::toJson() const
{
    QJsonObject o {{u"host"_qs, host.toJson()}};
    if (controller)
        o.insert(u"controller", controller->toJson());
    return o;
}

// ---- Runs

RemoteRunFileAttachment RemoteRunFileAttachment::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteRunFileAttachment f;
    f.name = r.string(u"name");
    f.mimetype = r.string(u"mimetype");
    f.size = r.int64(u"size");
    f.url = r.string(u"url");
    f.authHeader = r.optString(u"auth_header");
    f.documentB64 = r.optString(u"document_b64");
    f.extractedText = r.optString(u"extracted_text");
    f.extractionNote = r.optString(u"extraction_note");
    return f;
}

QJsonObject RemoteRunFileAttachment::toJson() const
{
    QJsonObject o {
            {u"name"_qs, name}, {u"mimetype"_qs, mimetype}, {u"size"_qs, size}, {u"url"_qs, url}};
    put(o, u"auth_header", authHeader);
    put(o, u"document_b64", documentB64);
    put(o, u"extracted_text", extractedText);
    put(o, u"extraction_note", extractionNote);
    return o;
}

QJsonObject RemoteRunCreateRequest::toJson() const
{
    QJsonObject o {
            {u"text"_qs, text}, {u"new_session"_qs, newSession}, {u"files"_qs, written(files)}};
    put(o, u"session_id", sessionId);
    put(o, u"agent", agent);
    put(o, u"client_message_id", clientMessageId);
    if (content)
        o.insert(u"content", written(*content));
    return o;
}

RemoteRunCreateResponse RemoteRunCreateResponse::fromJson(const json::Reader &reader)
{
    return {cloud::snakeCase(reader).string(u"run_id")};
}

QJsonObject RemoteRunCreateResponse::toJson() const
{
    return {{u"run_id"_qs, runId}};
}

RemoteRunStatus RemoteRunStatus::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteRunStatus s;
    s.runId = r.string(u"run_id");
    s.hostId = r.string(u"host_id");
    s.tenantId = r.optString(u"tenant_id");
    s.userId = r.optString(u"user_id");
    s.status = r.string(u"status");
    s.sessionId = r.optString(u"session_id");
    s.lastEventId = r.optString(u"last_event_id");
    s.terminalPayload = optionalValue(r, u"terminal_payload");
    s.startedAt = r.optString(u"started_at");
    s.endedAt = r.optString(u"ended_at");
    return s;
}

QJsonObject RemoteRunStatus::toJson() const
{
    QJsonObject o {{u"run_id"_qs, runId}, {u"host_id"_qs, hostId}, {u"status"_qs, status}};
    put(o, u"tenant_id", tenantId);
    put(o, u"user_id", userId);
    put(o, u"session_id", sessionId);
    put(o, u"last_event_id", lastEventId);
    if (terminalPayload)
        o.insert(u"terminal_payload", terminalPayload->toJson());
    put(o, u"started_at", startedAt);
    put(o, u"ended_at", endedAt);
    return o;
}

RemoteRunStatusResponse RemoteRunStatusResponse::fromJson(const json::Reader &reader)
{
    return {RemoteRunStatus::fromJson(cloud::snakeCase(reader).object(u"run"))};
}

QJsonObject RemoteRunStatusResponse::toJson() const
{
    return {{u"run"_qs, run.toJson()}};
}

// ---- Approvals

QString remoteApprovalDecisionText(RemoteApprovalDecision decision)
{
    return decision == RemoteApprovalDecision::allow ? QStringLiteral("allow")
                                                     : QStringLiteral("deny");
}

RemoteApprovalDecision readRemoteApprovalDecision(const json::Value &value)
{
    const QString text = value.toString();
    if (text == u"allow")
        return RemoteApprovalDecision::allow;
    if (text == u"deny")
        return RemoteApprovalDecision::deny;
    throw DecodeError(DecodeError::Kind::DataCorrupted, value.path(),
                      QStringLiteral("Cannot initialize RemoteApprovalDecision from invalid String "
                                     "value %1")
                              .arg(text));
}

QJsonObject RemoteApprovalRequest::toJson() const
{
    return {{u"decision"_qs, remoteApprovalDecisionText(decision)}};
}

RemoteApprovalState RemoteApprovalState::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteApprovalState a;
    a.runId = r.string(u"run_id");
    a.hostId = r.string(u"host_id");
    a.tenantId = r.optString(u"tenant_id");
    a.userId = r.optString(u"user_id");
    a.requestId = r.string(u"request_id");
    a.status = r.string(u"status");
    a.decision = r.optString(u"decision");
    a.resolvedBy = r.optString(u"resolved_by");
    a.createdAt = r.optString(u"created_at");
    a.resolvedAt = r.optString(u"resolved_at");
    return a;
}

QJsonObject RemoteApprovalState::toJson() const
{
    QJsonObject o {{u"run_id"_qs, runId},
                   {u"host_id"_qs, hostId},
                   {u"request_id"_qs, requestId},
                   {u"status"_qs, status}};
    put(o, u"tenant_id", tenantId);
    put(o, u"user_id", userId);
    put(o, u"decision", decision);
    put(o, u"resolved_by", resolvedBy);
    put(o, u"created_at", createdAt);
    put(o, u"resolved_at", resolvedAt);
    return o;
}

RemoteApprovalResolveResponse RemoteApprovalResolveResponse::fromJson(const json::Reader &reader)
{
    RemoteApprovalResolveResponse response;
    if (const auto approval = cloud::snakeCase(reader).optObject(u"approval"))
        response.approval = RemoteApprovalState::fromJson(*approval);
    return response;
}

QJsonObject RemoteApprovalResolveResponse::toJson() const
{
    QJsonObject o;
    if (approval)
        o.insert(u"approval", approval->toJson());
    return o;
}

// ---- Events

QString RemoteRunEvent::stableKey() const
{
    if (id)
        return *id;
    QStringList parts {hostId};
    if (runId)
        parts.append(*runId);
    parts.append(type);
    if (requestId)
        parts.append(*requestId);
    return parts.join(u':');
}

RemoteRunEvent RemoteRunEvent::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    RemoteRunEvent e;
    e.id = r.optString(u"id");
    e.hostId = r.string(u"host_id");
    e.runId = r.optString(u"run_id");
    e.eventId = r.optUInt64(u"event_id");
    e.type = r.string(u"type");
    e.sessionId = r.optString(u"session_id");
    e.requestId = r.optString(u"request_id");
    e.payload = optionalValue(r, u"payload");
    return e;
}

QJsonObject RemoteRunEvent::toJson() const
{
    QJsonObject o {{u"host_id"_qs, hostId}, {u"type"_qs, type}};
    put(o, u"id", id);
    put(o, u"run_id", runId);
    if (eventId) {
        // Exact up to 2^63; beyond, Qt's JSON holds only a double.
        if (*eventId <= quint64(std::numeric_limits<qint64>::max()))
            o.insert(u"event_id", qint64(*eventId));
        else
            o.insert(u"event_id", double(*eventId));
    }
    put(o, u"session_id", sessionId);
    put(o, u"request_id", requestId);
    if (payload)
        o.insert(u"payload", payload->toJson());
    return o;
}

// ---- Relay calls and uploads

QJsonObject RemoteRPCRequest::toJson() const
{
    QJsonObject o {{u"method"_qs, method}, {u"path"_qs, path}};
    if (headers) {
        QJsonObject map;
        for (auto it = headers->cbegin(); it != headers->cend(); ++it)
            map.insert(it.key(), it.value());
        o.insert(u"headers", map);
    }
    return o;
}

RemoteEphemeralUploadResponse RemoteEphemeralUploadResponse::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    return {r.string(u"url"), r.string(u"filename"), r.int64(u"size"), r.string(u"content_type")};
}

QJsonObject RemoteEphemeralUploadResponse::toJson() const
{
    return {{u"url"_qs, url},
            {u"filename"_qs, filename},
            {u"size"_qs, size},
            {u"content_type"_qs, contentType}};
}

// ---- Hashing

size_t qHash(const RemoteHost &host, size_t seed)
{
    return remote::Hasher(seed).all(host.fields());
}
size_t qHash(const RemoteDaemonAgent &agent, size_t seed)
{
    return remote::Hasher(seed).all(agent.fields());
}
size_t qHash(const RemoteDaemonSession &session, size_t seed)
{
    return remote::Hasher(seed).all(session.fields());
}
size_t qHash(const RemotePairingController &controller, size_t seed)
{
    return remote::Hasher(seed).all(controller.fields());
}
size_t qHash(const RemoteRunFileAttachment &file, size_t seed)
{
    return remote::Hasher(seed).all(file.fields());
}

} // namespace vantor
