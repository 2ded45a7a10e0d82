#pragma once

#include "platform/Error.h"

#include <QString>

#include <optional>

namespace vantor {

// Risk data that cannot be read, written or validated. The case and its
// payload say why; two errors are equal when case and payload are.
class ComputerUseRiskConfirmationWireError : public Error
{
public:
    enum class Kind {
        InvalidJSON,              // text: a message
        UnsupportedSchemaVersion, // the version read
        InvalidField,             // text: the field path of the rule that failed
        InvalidIntentID,
        Expired,
        ExpiryTooFar,
        InvalidTaggedUnion,
        TargetDigestMismatch,
        MarkerMismatch,
        DecisionMismatch,
    };

    static ComputerUseRiskConfirmationWireError invalidJSON(QString message);
    static ComputerUseRiskConfirmationWireError unsupportedSchemaVersion(qint64 version);
    static ComputerUseRiskConfirmationWireError invalidField(QString path);
    static ComputerUseRiskConfirmationWireError invalidIntentID();
    static ComputerUseRiskConfirmationWireError expired();
    static ComputerUseRiskConfirmationWireError expiryTooFar();
    static ComputerUseRiskConfirmationWireError invalidTaggedUnion();
    static ComputerUseRiskConfirmationWireError targetDigestMismatch();
    static ComputerUseRiskConfirmationWireError markerMismatch();
    static ComputerUseRiskConfirmationWireError decisionMismatch();

    Kind kind() const { return m_kind; }
    // The message of InvalidJSON or the path of InvalidField; empty otherwise.
    const QString &text() const { return m_text; }
    // The version of UnsupportedSchemaVersion; 0 otherwise.
    qint64 schemaVersion() const { return m_version; }

    bool operator==(const ComputerUseRiskConfirmationWireError &other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text && m_version == other.m_version;
    }

private:
    ComputerUseRiskConfirmationWireError(Kind kind, QString text, qint64 version);

    Kind m_kind;
    QString m_text;
    qint64 m_version = 0;
};

// An engine risk route that failed as a whole.
class ComputerUseRiskConfirmationServiceError : public Error
{
public:
    enum class Kind {
        ResponseTooLarge, // actual, maximum
        ServiceFailure,   // statusCode, code
        IntentNotFound,
        IntentUnavailable,
        IntentExpired,
        IntentMismatch,
        InvalidHTTPResponse,
    };

    static ComputerUseRiskConfirmationServiceError responseTooLarge(qint64 actual, qint64 maximum);
    static ComputerUseRiskConfirmationServiceError serviceFailure(qint64 statusCode,
                                                                  std::optional<QString> code);
    static ComputerUseRiskConfirmationServiceError intentNotFound();
    static ComputerUseRiskConfirmationServiceError intentUnavailable();
    static ComputerUseRiskConfirmationServiceError intentExpired();
    static ComputerUseRiskConfirmationServiceError intentMismatch();
    static ComputerUseRiskConfirmationServiceError invalidHTTPResponse();

    Kind kind() const { return m_kind; }
    qint64 actual() const { return m_actual; }
    qint64 maximum() const { return m_maximum; }
    qint64 statusCode() const { return m_statusCode; }
    const std::optional<QString> &code() const { return m_code; }

    bool operator==(const ComputerUseRiskConfirmationServiceError &other) const
    {
        return m_kind == other.m_kind && m_actual == other.m_actual && m_maximum == other.m_maximum
                && m_statusCode == other.m_statusCode && m_code == other.m_code;
    }

private:
    ComputerUseRiskConfirmationServiceError(Kind kind, QString message);

    Kind m_kind;
    qint64 m_actual = 0;
    qint64 m_maximum = 0;
    qint64 m_statusCode = 0;
    std::optional<QString> m_code;
};

} // namespace vantor
