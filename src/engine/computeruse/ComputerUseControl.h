#pragma once

#include "core/Json.h"
#include "engine/computeruse/ComputerUseOpenEnums.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <optional>

// The control and heartbeat exchanges of a computer-use lease: pause,
// resume, take over and stop go to POST "/local/computer-use/control", lease
// keep-alives to POST "/local/computer-use/heartbeat". Reading checks shape
// and types only (every member present, non-null, of its type; other members
// ignored); whether a reply fits its request is the route's check, which
// raises `ComputerUseControlWireError`.

namespace vantor {

// A closed set: a text outside it fails to read, unlike the open
// enumerations of the activity records.
enum class ComputerUseControlAction { Pause, Resume, TakeOver, Stop };

QString wireText(ComputerUseControlAction action);
// The action of an exact wire text; anything else throws json::DecodeError
// (DataCorrupted) naming `path`.
ComputerUseControlAction controlActionFromWire(const QString &text, const QString &path = {});

inline size_t qHash(ComputerUseControlAction action, size_t seed = 0) noexcept
{
    return ::qHash(int(action), seed);
}

struct ComputerUseControlRequest
{
    QString leaseId;
    ComputerUseControlAction action = ComputerUseControlAction::Pause;
    QString idempotencyKeyValue;

    static ComputerUseControlRequest fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseControlRequest &) const = default;
};

struct ComputerUseControlResponse
{
    // Passed on as received: a refused command is still a successful
    // exchange, and the caller must look here.
    bool accepted = false;
    bool quiesced = false;
    QString leaseId;
    quint64 revision = 0;
    ComputerUseLeaseState leaseState = ComputerUseLeaseState::Case::Active;

    static ComputerUseControlResponse fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseControlResponse &) const = default;
};

struct ComputerUseHeartbeatRequest
{
    qint64 schemaVersion = 1;
    QString leaseId;

    static ComputerUseHeartbeatRequest fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseHeartbeatRequest &) const = default;
};

struct ComputerUseHeartbeatResponse
{
    qint64 schemaVersion = 0;
    QString coordinatorInstanceId;
    quint64 revision = 0;
    QString leaseId;
    ComputerUseLeaseState leaseState = ComputerUseLeaseState::Case::Active;
    QString heartbeatAt; // as sent; the route checks the date
    QString expiresAt;

    static ComputerUseHeartbeatResponse fromJson(const json::Reader &object);
    QByteArray toJson() const;
    bool operator==(const ComputerUseHeartbeatResponse &) const = default;
};

// A reply that reads but breaks a rule of its exchange; the first broken
// rule decides.
class ComputerUseControlWireError : public Error
{
public:
    enum class Kind {
        UnsupportedSchemaVersion, // version()
        MissingAuthority,         // text(): what is empty
        MismatchedLease,          // expected(), actual()
        UnknownLeaseState,        // text(): the lease state received
        InvalidTimestamp,         // text(): the field's wire name
        InvalidRevision,
        InvalidExpiryOrder,
        InvalidSnapshotState,
    };

    static ComputerUseControlWireError unsupportedSchemaVersion(qint64 version);
    static ComputerUseControlWireError missingAuthority(QString name);
    static ComputerUseControlWireError mismatchedLease(QString expected, QString actual);
    static ComputerUseControlWireError unknownLeaseState(QString state);
    static ComputerUseControlWireError invalidTimestamp(QString field);
    static ComputerUseControlWireError invalidRevision();
    static ComputerUseControlWireError invalidExpiryOrder();
    static ComputerUseControlWireError invalidSnapshotState();

    Kind kind() const { return m_kind; }
    qint64 version() const { return m_version; }
    const QString &text() const { return m_text; }
    const QString &expected() const { return m_text; }
    const QString &actual() const { return m_actual; }

    bool operator==(const ComputerUseControlWireError &other) const
    {
        return m_kind == other.m_kind && m_version == other.m_version && m_text == other.m_text
                && m_actual == other.m_actual;
    }

private:
    ComputerUseControlWireError(Kind kind, qint64 version, QString text, QString actual);

    Kind m_kind;
    qint64 m_version = 0;
    QString m_text;
    QString m_actual;
};

// An exchange that failed at the HTTP level: status 400 or higher (a
// redirect too, which the client never follows), or no HTTP reply at all
// (status 0).
class ComputerUseControlServiceError : public Error
{
public:
    ComputerUseControlServiceError(int statusCode, std::optional<QString> code, QString message);

    // No HTTP reply arrived.
    static ComputerUseControlServiceError noResponse();
    // From an error reply: "code" and "error" of its JSON body when present
    // and texts; anything unreadable leaves the fallback message.
    static ComputerUseControlServiceError fromReply(int statusCode, QByteArrayView body);

    int statusCode() const { return m_statusCode; }
    const std::optional<QString> &code() const { return m_code; }

    bool operator==(const ComputerUseControlServiceError &other) const
    {
        return m_statusCode == other.m_statusCode && m_code == other.m_code
                && message() == other.message();
    }

private:
    int m_statusCode;
    std::optional<QString> m_code;
};

} // namespace vantor
