#include "engine/computeruse/ComputerUseControl.h"

#include "engine/computeruse/WireJsonWriter.h"

#include <array>

namespace vantor {

namespace {

constexpr std::array<std::pair<ComputerUseControlAction, QStringView>, 4> kActions {{
        {ComputerUseControlAction::Pause, u"pause"},
        {ComputerUseControlAction::Resume, u"resume"},
        {ComputerUseControlAction::TakeOver, u"take_over"},
        {ComputerUseControlAction::Stop, u"stop"},
}};

using WireError = ComputerUseControlWireError;

QString wireMessage(WireError::Kind kind, qint64 version, const QString &text,
                    const QString &actual)
{
    switch (kind) {
    case WireError::Kind::UnsupportedSchemaVersion:
        return QStringLiteral("unsupported computer-use schema version %1").arg(version);
    case WireError::Kind::MissingAuthority:
        return QStringLiteral("computer-use reply is missing ") + text;
    case WireError::Kind::MismatchedLease:
        return QStringLiteral("computer-use reply names lease %1 instead of %2").arg(actual, text);
    case WireError::Kind::UnknownLeaseState:
        return QStringLiteral("unknown computer-use lease state: ") + text;
    case WireError::Kind::InvalidTimestamp:
        return QStringLiteral("invalid computer-use timestamp: ") + text;
    case WireError::Kind::InvalidRevision:
        return QStringLiteral("computer-use reply has revision 0");
    case WireError::Kind::InvalidExpiryOrder:
        return QStringLiteral("computer-use lease expires before its heartbeat");
    case WireError::Kind::InvalidSnapshotState:
        return QStringLiteral("computer-use snapshot's active lease is unknown or terminal");
    }
    return {};
}

} // namespace

QString wireText(ComputerUseControlAction action)
{
    for (const auto &[value, text] : kActions)
        if (value == action)
            return text.toString();
    return {};
}

ComputerUseControlAction controlActionFromWire(const QString &text, const QString &path)
{
    for (const auto &[value, wire] : kActions)
        if (text == wire)
            return value;
    throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, path,
                            QStringLiteral("Unknown computer-use control action: ") + text);
}

ComputerUseControlRequest ComputerUseControlRequest::fromJson(const json::Reader &r)
{
    ComputerUseControlRequest q;
    q.leaseId = r.string(u"lease_id");
    q.action = controlActionFromWire(r.string(u"action"), r.pathOf(u"action"));
    q.idempotencyKeyValue = r.string(u"idempotency_key");
    return q;
}

QByteArray ComputerUseControlRequest::toJson() const
{
    return WireJsonObject()
            .string(u"lease_id", leaseId)
            .string(u"action", wireText(action))
            .string(u"idempotency_key", idempotencyKeyValue)
            .toJson();
}

ComputerUseControlResponse ComputerUseControlResponse::fromJson(const json::Reader &r)
{
    ComputerUseControlResponse p;
    p.accepted = r.boolean(u"accepted");
    p.quiesced = r.boolean(u"quiesced");
    p.leaseId = r.string(u"lease_id");
    p.revision = r.uint64(u"revision");
    p.leaseState = ComputerUseLeaseState::read(r, u"lease_state");
    return p;
}

QByteArray ComputerUseControlResponse::toJson() const
{
    return WireJsonObject()
            .boolean(u"accepted", accepted)
            .boolean(u"quiesced", quiesced)
            .string(u"lease_id", leaseId)
            .uint64(u"revision", revision)
            .string(u"lease_state", leaseState.rawValue())
            .toJson();
}

ComputerUseHeartbeatRequest ComputerUseHeartbeatRequest::fromJson(const json::Reader &r)
{
    ComputerUseHeartbeatRequest q;
    q.schemaVersion = r.int64(u"schema_version");
    q.leaseId = r.string(u"lease_id");
    return q;
}

QByteArray ComputerUseHeartbeatRequest::toJson() const
{
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .string(u"lease_id", leaseId)
            .toJson();
}

ComputerUseHeartbeatResponse ComputerUseHeartbeatResponse::fromJson(const json::Reader &r)
{
    ComputerUseHeartbeatResponse p;
    p.schemaVersion = r.int64(u"schema_version");
    p.coordinatorInstanceId = r.string(u"coordinator_instance_id");
    p.revision = r.uint64(u"revision");
    p.leaseId = r.string(u"lease_id");
    p.leaseState = ComputerUseLeaseState::read(r, u"lease_state");
    p.heartbeatAt = r.string(u"heartbeat_at");
    p.expiresAt = r.string(u"expires_at");
    return p;
}

QByteArray ComputerUseHeartbeatResponse::toJson() const
{
    return WireJsonObject()
            .int64(u"schema_version", schemaVersion)
            .string(u"coordinator_instance_id", coordinatorInstanceId)
            .uint64(u"revision", revision)
            .string(u"lease_id", leaseId)
            .string(u"lease_state", leaseState.rawValue())
            .string(u"heartbeat_at", heartbeatAt)
            .string(u"expires_at", expiresAt)
            .toJson();
}

WireError::ComputerUseControlWireError(Kind kind, qint64 version, QString text, QString actual)
    : Error(wireMessage(kind, version, text, actual))
    , m_kind(kind)
    , m_version(version)
    , m_text(std::move(text))
    , m_actual(std::move(actual))
{
}

WireError WireError::unsupportedSchemaVersion(qint64 version)
{
    return {Kind::UnsupportedSchemaVersion, version, {}, {}};
}
WireError WireError::missingAuthority(QString name)
{
    return {Kind::MissingAuthority, 0, std::move(name), {}};
}
WireError WireError::mismatchedLease(QString expected, QString actual)
{
    return {Kind::MismatchedLease, 0, std::move(expected), std::move(actual)};
}
WireError WireError::unknownLeaseState(QString state)
{
    return {Kind::UnknownLeaseState, 0, std::move(state), {}};
}
WireError WireError::invalidTimestamp(QString field)
{
    return {Kind::InvalidTimestamp, 0, std::move(field), {}};
}
WireError WireError::invalidRevision()
{
    return {Kind::InvalidRevision, 0, {}, {}};
}
WireError WireError::invalidExpiryOrder()
{
    return {Kind::InvalidExpiryOrder, 0, {}, {}};
}
WireError WireError::invalidSnapshotState()
{
    return {Kind::InvalidSnapshotState, 0, {}, {}};
}

ComputerUseControlServiceError::ComputerUseControlServiceError(int statusCode,
                                                               std::optional<QString> code,
                                                               QString message)
    : Error(std::move(message))
    , m_statusCode(statusCode)
    , m_code(std::move(code))
{
}

ComputerUseControlServiceError ComputerUseControlServiceError::noResponse()
{
    return {0, std::nullopt, QStringLiteral("computer-use control returned no HTTP response")};
}

ComputerUseControlServiceError ComputerUseControlServiceError::fromReply(int statusCode,
                                                                         QByteArrayView body)
{
    std::optional<QString> code;
    QString message = QStringLiteral("computer-use control failed");
    try {
        const json::Reader r = json::parseObject(body);
        if (const auto value = r.optValue(u"code"); value && value->isString())
            code = value->toString();
        if (const auto value = r.optValue(u"error"); value && value->isString())
            message = value->toString();
    } catch (const Error &) {
        // Not a JSON object: the status alone says what happened.
    }
    return {statusCode, std::move(code), std::move(message)};
}

} // namespace vantor
