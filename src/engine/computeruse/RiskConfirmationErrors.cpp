/*
 * Builds the two error types of the risk exchange through factory functions, one per kind, that
 * pair the kind with the payload it uses. The readable message is composed while the Error base is
 * constructed, and kind and payload are kept beside it for callers that branch or compare. Slots
 * that a kind does not use stay empty or zero, so the field-by-field equality of both types does
 * not separate two errors of the same case.
 */
#include "engine/computeruse/RiskConfirmationErrors.h"

namespace vantor {

using WireError = ComputerUseRiskConfirmationWireError;
using ServiceError = ComputerUseRiskConfirmationServiceError;

namespace {

// Reads only the argument its kind uses: `text` for InvalidJSON and InvalidField, `version` for
// UnsupportedSchemaVersion. The switch has no default, so a compiler can warn when a new kind
// lacks a message; a value outside the enumerators would give an empty string.
QString wireMessage(WireError::Kind kind, const QString &text, qint64 version)
{
    switch (kind) {
    case WireError::Kind::InvalidJSON:
        return QStringLiteral("invalid risk JSON: ") + text;
    case WireError::Kind::UnsupportedSchemaVersion:
        return QStringLiteral("unsupported risk schema version %1").arg(version);
    case WireError::Kind::InvalidField:
        return QStringLiteral("invalid risk field: ") + text;
    case WireError::Kind::InvalidIntentID:
        return QStringLiteral("invalid risk intent id");
    case WireError::Kind::Expired:
        return QStringLiteral("risk intent expired");
    case WireError::Kind::ExpiryTooFar:
        return QStringLiteral("risk intent expires too far ahead");
    case WireError::Kind::InvalidTaggedUnion:
        return QStringLiteral("risk detail does not carry exactly the detail of its kind");
    case WireError::Kind::TargetDigestMismatch:
        return QStringLiteral("risk target digest mismatch");
    case WireError::Kind::MarkerMismatch:
        return QStringLiteral("risk record does not belong to its marker or intent");
    case WireError::Kind::DecisionMismatch:
        return QStringLiteral("risk decision response does not fit the posted decision");
    }
    return {};
}

} // namespace

// The base is initialised before the members, so wireMessage reads `text` before it is moved into
// m_text.
WireError::ComputerUseRiskConfirmationWireError(Kind kind, QString text, qint64 version)
    : Error(wireMessage(kind, text, version))
    , m_kind(kind)
    , m_text(std::move(text))
    , m_version(version)
{
}

WireError WireError::invalidJSON(QString message)
{
    return {Kind::InvalidJSON, std::move(message), 0};
}
WireError WireError::unsupportedSchemaVersion(qint64 version)
{
    return {Kind::UnsupportedSchemaVersion, {}, version};
}
WireError WireError::invalidField(QString path)
{
    return {Kind::InvalidField, std::move(path), 0};
}
WireError WireError::invalidIntentID()
{
    return {Kind::InvalidIntentID, {}, 0};
}
WireError WireError::expired()
{
    return {Kind::Expired, {}, 0};
}
WireError WireError::expiryTooFar()
{
    return {Kind::ExpiryTooFar, {}, 0};
}
WireError WireError::invalidTaggedUnion()
{
    return {Kind::InvalidTaggedUnion, {}, 0};
}
WireError WireError::targetDigestMismatch()
{
    return {Kind::TargetDigestMismatch, {}, 0};
}
WireError WireError::markerMismatch()
{
    return {Kind::MarkerMismatch, {}, 0};
}
WireError WireError::decisionMismatch()
{
    return {Kind::DecisionMismatch, {}, 0};
}

ServiceError::ComputerUseRiskConfirmationServiceError(Kind kind, QString message)
    : Error(std::move(message))
    , m_kind(kind)
{
}

ServiceError ServiceError::responseTooLarge(qint64 actual, qint64 maximum)
{
    // The constructor takes only kind and message, so the numbers are set on the finished object;
    // the fields left alone keep their zero defaults.
    ServiceError error(
            Kind::ResponseTooLarge,
            QStringLiteral("risk route body of %1 bytes exceeds %2").arg(actual).arg(maximum));
    error.m_actual = actual;
    error.m_maximum = maximum;
    return error;
}
ServiceError ServiceError::serviceFailure(qint64 statusCode, std::optional<QString> code)
{
    // The code goes in by the last arg() call, so a "%1" inside it is not taken for a placeholder.
    // Status 409 with code "busy" reads "risk route failed with status 409 code=busy"; without a
    // code the text ends after the number. `code` is moved only after the message has been built.
    ServiceError error(Kind::ServiceFailure,
                       QStringLiteral("risk route failed with status %1%2")
                               .arg(statusCode)
                               .arg(code ? QStringLiteral(" code=") + *code : QString()));
    error.m_statusCode = statusCode;
    error.m_code = std::move(code);
    return error;
}
ServiceError ServiceError::intentNotFound()
{
    return {Kind::IntentNotFound, QStringLiteral("risk intent not found")};
}
ServiceError ServiceError::intentUnavailable()
{
    return {Kind::IntentUnavailable, QStringLiteral("risk intent no longer available")};
}
ServiceError ServiceError::intentExpired()
{
    return {Kind::IntentExpired, QStringLiteral("risk intent expired")};
}
ServiceError ServiceError::intentMismatch()
{
    return {Kind::IntentMismatch, QStringLiteral("risk intent does not match")};
}
ServiceError ServiceError::invalidHTTPResponse()
{
    return {Kind::InvalidHTTPResponse, QStringLiteral("risk route gave no usable HTTP response")};
}

} // namespace vantor
