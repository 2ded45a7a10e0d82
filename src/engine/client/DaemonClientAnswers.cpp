// How DaemonClient reads what the engine answered, apart from the network:
// the typed errors of refusals (the import routes' too), the health rule, the suggestion records
// and the checks of the computer-use replies. These take bytes and records, not requests, so the
// fuzz targets compile them without the client's transport.

#include "engine/client/DaemonClient.h"

#include "engine/computeruse/ComputerUseActivity.h"
#include "engine/computeruse/ComputerUseControl.h"
#include "engine/computeruse/ConsequentialRisk.h"
#include "engine/computeruse/RiskConfirmationErrors.h"
#include "engine/records/AuthSnapshot.h"
#include "engine/records/EngineJson.h"

#include <QStringDecoder>

namespace vantor {

namespace {

using RiskWireError = ComputerUseRiskConfirmationWireError;

// A body that does not decode gives an empty result, so streamError can still build its answer
// from the status alone instead of letting a decode error replace the refusal. Exceptions of other
// types pass through.
std::optional<StreamError> readStreamError(const QByteArray &body)
{
    try {
        return StreamError::fromJson(engine::parseEngineObject(body));
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

// Empty means that the refusal is no account limit and the caller must go on to its other rules.
// validate and streamError both ask here before anything else, so a limit is typed the same way on
// both paths.
std::optional<DaemonClientError> accountLimitError(const FailureBody &body)
{
    const auto failure = classifyFailureBody(body, FailureBodyReader::EngineResponse);
    if (!failure)
        return std::nullopt;
    if (const auto *credits = std::get_if<CreditsError>(&*failure))
        return DaemonClientError::creditsExhausted(*credits);
    // std::get throws when the variant holds something else, so a further kind of failure needs
    // its own branch above this line.
    return DaemonClientError::quotaExceeded(std::get<QuotaError>(*failure));
}

// Two families are matched by prefix and one code exactly: "skill_recommendation_x" passes, while
// "agent_not_found_x" does not.
bool isStreamValidationCode(const QString &code)
{
    return code.startsWith(u"skill_recommendation_") || code.startsWith(u"conversation_repl")
            || code == u"agent_not_found";
}

bool isKnownLeaseState(const ComputerUseLeaseState &state)
{
    return !state.isUnknown();
}

bool parsesAsEngineDate(const QString &text)
{
    return json::tryParseEngineDate(text).has_value();
}

// What a control or heartbeat reply says of its lease: the one asked
// about, a real revision, a state this application knows.
void checkLeaseReply(const QString &leaseID, quint64 revision, const ComputerUseLeaseState &state,
                     const QString &requested)
{
    using W = ComputerUseControlWireError;
    // The lease's identity is settled first: the revision and state of a reply about another lease
    // say nothing about the requested one and are not judged.
    if (leaseID != requested)
        throw W::mismatchedLease(requested, leaseID);
    if (revision == 0)
        throw W::invalidRevision();
    if (!isKnownLeaseState(state))
        throw W::unknownLeaseState(state.rawValue());
}

} // namespace

// ---- Refusals.

void DaemonClient::validate(const QByteArray &body, const EngineResponse &response)
{
    // Statuses up to 399 pass, and so does an answer that was not HTTP at all. Callers that must
    // not accept the latter have to test isHttp themselves, as sendIntegrationRequest does.
    if (!response.isHttp || response.statusCode <= 399)
        return;
    const int status = response.statusCode;
    FailureBody failure;
    try {
        failure = FailureBody::fromJson(engine::parseEngineObject(body));
    } catch (const json::DecodeError &) {
        // The decode error is swapped for a server error so that the caller still learns the
        // status.
        throw DaemonClientError::serverError(status, QStringLiteral("Unknown error"));
    }
    // The ordinary failure body must carry its "error" text.
    if (!failure.error)
        throw DaemonClientError::serverError(status, QStringLiteral("Unknown error"));
    // Limits come before the validation codes, so a body that classifies as one is thrown as quota
    // or credits whatever its code looks like.
    if (auto limit = accountLimitError(failure))
        throw *limit;
    // The "display_name_" family counts as validation only here; streamError does not know it and
    // reports such a code as a server error.
    if (failure.code
        && (failure.code->startsWith(u"display_name_") || isStreamValidationCode(*failure.code)))
        throw DaemonClientError::validation(*failure.code, *failure.error);
    throw DaemonClientError::serverError(status, *failure.error);
}

// Builds the error and returns it, unlike validate, which throws. The order decides: an account
// limit, then the full queue, then a validation code, then the plain server error. A 429 whose
// code classifies as a quota gives quotaExceeded, while a 429 with an empty body gives queueFull.
DaemonClientError DaemonClient::streamError(int status, const QByteArray &body,
                                            const QString &fallback)
{
    const std::optional<StreamError> decoded = readStreamError(body);
    // Only a record with a code is tried as a limit. It is repacked as a FailureBody so that
    // accountLimitError can serve both paths; the values are matched by position, so their order
    // must follow that type's fields.
    if (decoded && decoded->code) {
        FailureBody failure {decoded->error,
                             decoded->code,
                             decoded->message,
                             decoded->currentPlan,
                             decoded->resetAt,
                             decoded->autoRefillStarted,
                             decoded->retryAfterSeconds};
        if (auto limit = accountLimitError(failure))
            return *limit;
    }
    if (status == 429)
        return DaemonClientError::queueFull();
    // Reached only for statuses other than 429: a validation code sent with 429 has already become
    // queueFull.
    if (decoded && decoded->code && isStreamValidationCode(*decoded->code))
        return DaemonClientError::validation(*decoded->code, decoded->error.value_or(fallback));
    // The fallback text stands in both for an undecodable body and for a record without an error
    // text.
    return DaemonClientError::serverError(status,
                                          decoded ? decoded->error.value_or(fallback) : fallback);
}

// The status chooses the kind of error and the body only refines it, so an undecodable body leaves
// `failure` empty and is not an error of its own.
DaemonClientError DaemonClient::captureErrorForStatus(int status, const QByteArray &body)
{
    std::optional<CaptureError> failure;
    try {
        failure = CaptureError::fromJson(engine::parseEngineObject(body));
    } catch (const json::DecodeError &) {
    }
    switch (status) {
    case 403:
        return DaemonClientError::screenRecordingDenied();
    case 502:
        return DaemonClientError::captureFailed(
                failure && failure->error ? *failure->error : QStringLiteral("capture_failed"));
    case 404:
        // A code in the body shows that the capture route itself answered about a window. A 404
        // without one is taken as the route not being there.
        if (failure && failure->code)
            return DaemonClientError::windowNotFound(*failure->code);
        return DaemonClientError::screenshotEndpointUnavailable();
    default:
        return DaemonClientError::serverError(status,
                                              failure && failure->error
                                                      ? *failure->error
                                                      : QStringLiteral("captureWindow failed"));
    }
}

// Falls back field by field: a body with a code but no message keeps its code and gets the generic
// text with the HTTP status.
DaemonAuthError DaemonClient::makeAuthError(const QByteArray &body, int status)
{
    std::optional<AuthErrorBody> decoded;
    try {
        decoded = AuthErrorBody::fromJson(json::parseObject(body));
    } catch (const json::DecodeError &) {
    }
    const QString code =
            decoded && decoded->error ? *decoded->error : AuthErrorCode::serverError.toString();
    const QString message = decoded && decoded->message
            ? *decoded->message
            : QStringLiteral("Authentication request failed (HTTP %1)").arg(status);
    // Status and code must both agree. A 503 with another code stays an ordinary daemon error that
    // keeps its code, message and status.
    if (status == 503 && code == AuthErrorCode::platformUnsupported)
        return DaemonAuthError::platformUnsupported();
    return DaemonAuthError::daemon(code, message, status);
}

// ---- Status.

ClaudeMigrateError DaemonClient::migrateErrorForAnswer(int status, const QByteArray &body)
{
    // Stays empty when the body is no error record. That emptiness matters below: the
    // outdated-engine rule and the use of the raw text as message both depend on it.
    std::optional<MigrateErrorBody> errorBody;
    try {
        errorBody = engine::decodeBody<MigrateErrorBody>(body);
    } catch (const std::exception &) {
        // No error record: the text itself speaks.
    }
    // Valid UTF-8 only; otherwise no text at all.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(body);
    // After a decoding error the text may hold replacement characters, so it is dropped whole and
    // the message becomes "Unknown error".
    if (decoder.hasError())
        text.clear();
    // An engine without these routes answers its router's plain 404.
    if (status == 404 && !errorBody && text.contains(u"404 page not found"))
        return ClaudeMigrateError::make(ClaudeMigrateError::Case::engineOutdated);
    // Only the code is lower-cased. When the record has no message, its error word is shown in the
    // case it came in.
    const QString code = errorBody ? errorBody->error.toLower() : QString();
    QString message;
    if (errorBody)
        message = errorBody->message.value_or(errorBody->error);
    else
        message = text.isEmpty() ? u"Unknown error"_qs : text;
    return ClaudeMigrateError::forAnswer(status, code, message);
}

// Strict, because another program on the port could also answer with 200: the body must be a JSON
// object whose "status" is the string "ok". A 204, "OK" or a boolean true does not count.
bool DaemonClient::isEngineHealthAnswer(int status, const QByteArray &body)
{
    if (status != 200)
        return false;
    try {
        // The type is tested before the conversion, so a number or null under "status" gives
        // false.
        const std::optional<json::Value> value = json::parseObject(body).optValue(u"status");
        return value && value->isString() && value->toString() == u"ok";
    } catch (const json::DecodeError &) {
        return false;
    }
}

// ---- Session suggestions.

DaemonClient::SuggestionResponse DaemonClient::SuggestionResponse::fromJson(const json::Reader &in)
{
    // The field is read under its snake_case name; the pair given to the reader ties that name to
    // the camelCase spelling.
    const json::Reader r = engine::engineReader(in, {{u"suggested_at_unix", u"suggestedAtUnix"}});
    return {r.string(u"text"), r.int64(u"suggested_at_unix")};
}

DaemonClient::AcceptSuggestionResponse
DaemonClient::AcceptSuggestionResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engine::engineReader(in, {{u"suggested_at_unix", u"suggestedAtUnix"}});
    return {r.string(u"text"), r.string(u"suggestion"), r.int64(u"suggested_at_unix")};
}

// ---- Computer use.

void DaemonClient::validateActivitySnapshot(const ComputerUseActivitySnapshot &snapshot,
                                            const QDateTime &now)
{
    using W = ComputerUseControlWireError;
    // The version is checked first, since the remaining fields can only be judged under a layout
    // this code knows.
    if (snapshot.schemaVersion != 1)
        throw W::unsupportedSchemaVersion(snapshot.schemaVersion);
    if (snapshot.coordinatorInstanceId.isEmpty())
        throw W::missingAuthority(QStringLiteral("coordinator_instance_id"));
    // A snapshot without activity is valid, but only after the version and the coordinator's id
    // have passed.
    if (!snapshot.active)
        return;
    const ComputerUseActivity &active = *snapshot.active;
    if (active.leaseId.isEmpty() || active.sessionId.isEmpty())
        throw W::missingAuthority(QStringLiteral("active lease/session"));
    // Held on the wire: a terminal or unknown lease is no current activity,
    // and must not be taken as a cleared one either.
    if (!isKnownLeaseState(active.leaseState) || isTerminal(active.leaseState))
        throw W::invalidSnapshotState();
    // The marker is optional, but once present it must hold in full. One that says `required` is
    // false is refused, not treated as absent.
    if (const auto &marker = active.consequentialRisk) {
        if (marker->schemaVersion != 1)
            throw RiskWireError::unsupportedSchemaVersion(marker->schemaVersion);
        if (!marker->required)
            throw RiskWireError::invalidField(QStringLiteral("required"));
        validateRiskIntentID(marker->intentID);
        // Measured against the caller's `now`, not a clock read here, so the same snapshot and
        // time give the same verdict.
        validateRiskExpiry(marker->expiresAt, now, riskMarkerWindowSeconds);
    }
    // The time only has to parse; its age is not judged.
    if (!parsesAsEngineDate(active.timestamp))
        throw W::invalidTimestamp(QStringLiteral("ts"));
}

void DaemonClient::validateControlResponse(const ComputerUseControlResponse &response,
                                           const QString &leaseID)
{
    using W = ComputerUseControlWireError;
    // Tested before the comparison in checkLeaseReply, so an empty id is reported as missing and
    // not as a mismatch.
    if (response.leaseId.isEmpty())
        throw W::missingAuthority(QStringLiteral("lease_id"));
    checkLeaseReply(response.leaseId, response.revision, response.leaseState, leaseID);
}

void DaemonClient::validateHeartbeatResponse(const ComputerUseHeartbeatResponse &response,
                                             const QString &leaseID)
{
    using W = ComputerUseControlWireError;
    if (response.schemaVersion != 1)
        throw W::unsupportedSchemaVersion(response.schemaVersion);
    if (response.coordinatorInstanceId.isEmpty())
        throw W::missingAuthority(QStringLiteral("coordinator_instance_id"));
    checkLeaseReply(response.leaseId, response.revision, response.leaseState, leaseID);
    const auto heartbeatAt = json::tryParseEngineDate(response.heartbeatAt);
    if (!heartbeatAt)
        throw W::invalidTimestamp(QStringLiteral("heartbeat_at"));
    const auto expiresAt = json::tryParseEngineDate(response.expiresAt);
    if (!expiresAt)
        throw W::invalidTimestamp(QStringLiteral("expires_at"));
    // The two times are compared with each other and not with this process's clock. The expiry
    // must be strictly later: equal times are refused.
    if (!(*expiresAt > *heartbeatAt))
        throw W::invalidExpiryOrder();
}

} // namespace vantor
