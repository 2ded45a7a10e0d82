// The engine's computer-use routes. Two families: the control family
// (activity, control, heartbeat, always-allow) turns every status from 300
// on into one service error; the strict family (preview and the two risk
// routes) also requires the answer to come from exactly the requested URL,
// bounds the body while it is read, requires its caching and type headers
// and maps single statuses to their own errors. No route follows a
// redirect: the local-presence header goes to the engine's URL only.

#include "engine/client/DaemonClient.h"

#include "engine/client/DaemonLocalPresence.h"
#include "engine/computeruse/RiskConfirmationCodec.h"
#include "engine/computeruse/RiskConfirmationErrors.h"
#include "engine/records/EngineJson.h"

#include <QJsonDocument>

#include <cmath>

namespace vantor {

namespace {

using RiskWireError = ComputerUseRiskConfirmationWireError;
using RiskServiceError = ComputerUseRiskConfirmationServiceError;
using PreviewError = ComputerUsePreviewWireError;

// Applied twice to a risk reply: `riskRequest` hands it to `exchange` as the limit while bytes
// arrive, and `checkRiskResponse` holds the declared and received lengths against it.
constexpr qint64 kRiskMaxBytes = 65'536;
// A failure reply with a larger body is reported by its status alone; its body is not parsed for a
// code.
constexpr qint64 kRiskErrorBodyMaxBytes = 4'096;
// Bounds the encoded decision that is sent, not the reply to it.
constexpr qint64 kRiskDecisionMaxBytes = 4'096;
// The preview and risk requests' own limit, inside their session's.
constexpr std::chrono::milliseconds kStrictTimeout {5000};

// Asked for anew for each request that is built, so no request here reuses a token kept from an
// earlier one.
QByteArray presenceToken()
{
    return DaemonLocalPresence::token().toUtf8();
}

// The first header named `name`, compared without regard to case.
std::optional<QByteArray> header(const EngineResponse &response, QByteArrayView name)
{
    for (const auto &[key, value] : response.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    // An absent header gives nullopt, which callers tell apart from a header that is present with
    // an empty value.
    return std::nullopt;
}

// Compares the fully encoded text of both addresses, query included, so an answer for another
// lease or intent does not pass as this one's. A response without a URL never matches.
bool sameURL(const EngineResponse &response, const QUrl &requested)
{
    return !response.url.isEmpty()
            && response.url.toString(QUrl::FullyEncoded) == requested.toString(QUrl::FullyEncoded);
}

// Trims spaces and tabs only, not line breaks.
QByteArray trimBlanks(QByteArray text)
{
    // The kept text is the half-open range from `begin` to `end`. For a space, a tab, "no-store"
    // and a space, `begin` stops at 2 and `end` at 10, which leaves the 8 bytes between. Text of
    // blanks alone ends with both equal and gives an empty result.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

// Some comma-separated piece of the header, lower-cased and trimmed by
// `trim`, is "no-store".
template<typename Trim>
bool listsNoStore(const std::optional<QByteArray> &cacheControl, Trim trim)
{
    // A missing header counts as a failure: the engine has to forbid caching explicitly.
    if (!cacheControl)
        return false;
    // "Private, No-Store" splits into "private" and " no-store", and the second matches once
    // trimmed. The whole piece is compared, so "no-store=1" does not match.
    for (const QByteArray &piece : cacheControl->toLower().split(','))
        if (!piece.isEmpty() && trim(piece) == "no-store")
            return true;
    return false;
}

// An unsigned decimal: an optional "+", then digits only, no overflow.
std::optional<quint64> parseUnsigned(QByteArrayView text)
{
    // A single "+" is dropped; a second one is caught by the digit test in the loop.
    if (text.startsWith('+'))
        text = text.sliced(1);
    // Refuses both an empty header value and a lone "+", which would otherwise come out as 0.
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const quint64 digit = quint64(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap without a sign of it.
        // With `value` at 1844674407370955161 a digit of 5 still fits and gives the largest
        // quint64, while a 6 lowers the bound to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// A signed decimal: an optional sign, then digits only, no overflow.
std::optional<qint64> parseSigned(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    if (negative)
        text = text.sliced(1);
    else if (text.startsWith('+'))
        text = text.sliced(1);
    // `parseUnsigned` accepts a "+" of its own, so without this test "-+5" would be read as -5.
    if (text.startsWith('+') || text.startsWith('-'))
        return std::nullopt;
    const auto magnitude = parseUnsigned(text);
    if (!magnitude)
        return std::nullopt;
    // The negative range reaches one further than the positive: 9223372036854775808 is accepted
    // with a minus sign and refused without one.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (*magnitude > limit)
        return std::nullopt;
    // Negated while still unsigned, because the magnitude of the smallest qint64 has no positive
    // qint64 form. For 5, the subtraction wraps to 2^64 - 5, which converts to -5.
    return negative ? qint64(0 - *magnitude) : qint64(*magnitude);
}

// The whole text as a floating-point number, no leading white space.
std::optional<double> parseDouble(const QByteArray &text)
{
    if (text.isEmpty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The route's own risk errors: a lapsed intent or a record of another
// intent are answers about the intent, not faults of the wire.
[[noreturn]] void rethrowRiskMapped(const RiskWireError &error)
{
    if (error.kind() == RiskWireError::Kind::Expired)
        throw RiskServiceError::intentExpired();
    if (error.kind() == RiskWireError::Kind::MarkerMismatch)
        throw RiskServiceError::intentMismatch();
    // Other kinds go on as wire errors, so callers of the risk routes have to expect both error
    // types. As this function never returns, the coroutines can end their catch blocks with a call
    // to it.
    throw error;
}

// Best effort: an `Error` raised while reading the body gives no code, so a malformed error body
// cannot displace the status failure that is being reported.
std::optional<QString> riskErrorCode(const QByteArray &body)
{
    try {
        const json::Reader r = engine::engineReader(json::parseObject(body));
        return r.optString(u"code");
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

// ---- Checks.

void DaemonClient::checkComputerUseControlResponse(const EngineAnswer &answer)
{
    // Has to come before the status test: `exchange` fills in status 0 when there was no HTTP
    // status, and 0 would pass as below 300.
    if (!answer.response.isHttp)
        throw ComputerUseControlServiceError::noResponse();
    // A redirect is never followed (it would carry the presence header
    // elsewhere), so it fails like a refusal instead of passing as a reply.
    if (answer.response.statusCode < 300)
        return;
    throw ComputerUseControlServiceError::fromReply(answer.response.statusCode, answer.body);
}

// Turns one answer into a frame or throws at the first rule it breaks. The order matters: source
// and URL come first, then the status, so a 404 or 409 keeps its own meaning even when the reply
// lacks the caching headers. Metadata is read only from a 200 that has passed the header and size
// rules.
ComputerUsePreviewFrame DaemonClient::previewFrame(const EngineAnswer &answer,
                                                   const QUrl &requested, const QString &leaseID)
{
    const EngineResponse &response = answer.response;
    const auto fail = [](PreviewError::Kind kind) { return PreviewError(kind); };
    if (!response.isHttp || !sameURL(response, requested))
        throw fail(PreviewError::Kind::InvalidHTTPResponse);
    if (response.statusCode == 404)
        throw fail(PreviewError::Kind::Unavailable);
    if (response.statusCode == 409)
        throw fail(PreviewError::Kind::StaleLease);
    // Exactly 200 is needed; another success such as 204 or 206 does not count as a frame.
    if (response.statusCode != 200)
        throw fail(PreviewError::Kind::InvalidHTTPResponse);
    if (!listsNoStore(header(response, "Cache-Control"), trimBlanks))
        throw fail(PreviewError::Kind::InvalidHTTPResponse);
    // Compared whole after lower-casing and without trimming, so a value with anything added to
    // "nosniff" is refused.
    const auto options = header(response, "X-Content-Type-Options");
    if (!options || options->toLower() != "nosniff")
        throw fail(PreviewError::Kind::InvalidHTTPResponse);
    // Both tests are needed: when `exchange` stops an overlong reply it returns an empty body with
    // `bodyExceeded` set, so the size alone would not show it.
    if (answer.bodyExceeded || answer.body.size() > ComputerUsePreviewFrame::kMaxBytes)
        throw fail(PreviewError::Kind::InvalidHTTPResponse);

    // A missing header fails here as a metadata error. One that is present but empty is returned,
    // and the code that uses the value has to judge it.
    const auto metadata = [&](QByteArrayView name) {
        auto value = header(response, name);
        if (!value)
            throw fail(PreviewError::Kind::InvalidMetadata);
        return *value;
    };
    // The media type is the first piece before ";", lower-cased, untrimmed:
    // "image/png ;x" keeps its space and fails later as a frame rule.
    const QList<QByteArray> typePieces = metadata("Content-Type").split(';');
    // Empty pieces are skipped, so ";Image/PNG" gives "image/png". A value of "" or ";" has no
    // other piece, leaves this empty and is refused below.
    QByteArray mediaType;
    for (const QByteArray &piece : typePieces)
        if (!piece.isEmpty()) {
            mediaType = piece.toLower();
            break;
        }
    if (mediaType.isEmpty())
        throw fail(PreviewError::Kind::InvalidMetadata);
    // Ties the picture to the lease that was asked for: a frame labelled with another lease is
    // refused even though the status was 200.
    const QString headerLease = QString::fromUtf8(metadata("X-Vantor-Computer-Use-Lease-ID"));
    if (headerLease != leaseID)
        throw fail(PreviewError::Kind::InvalidMetadata);
    const QString frameID = QString::fromUtf8(metadata("X-Vantor-Computer-Use-Frame-ID"));
    // The revision has no sign, but the sizes are parsed as signed numbers. A width of "-5"
    // therefore gets through the parsing and reaches `ComputerUsePreviewFrame::make` as -5.
    const auto revision = parseUnsigned(metadata("X-Vantor-Computer-Use-Revision"));
    const auto width = parseSigned(metadata("X-Vantor-Computer-Use-Width"));
    const auto height = parseSigned(metadata("X-Vantor-Computer-Use-Height"));
    if (!revision || !width || !height)
        throw fail(PreviewError::Kind::InvalidMetadata);

    const auto cursorX = header(response, "X-Vantor-Computer-Use-Cursor-X");
    const auto cursorY = header(response, "X-Vantor-Computer-Use-Cursor-Y");
    const auto cursorKind = header(response, "X-Vantor-Computer-Use-Cursor-Kind");
    std::optional<ComputerUsePreviewCursor> cursor;
    // The cursor is all or nothing. Three headers give a cursor, none gives a frame without one,
    // and one or two are refused rather than filled in with defaults.
    const int cursorHeaders =
            int(cursorX.has_value()) + int(cursorY.has_value()) + int(cursorKind.has_value());
    if (cursorHeaders == 3) {
        const auto x = parseDouble(*cursorX);
        const auto y = parseDouble(*cursorY);
        if (!x || !y)
            throw fail(PreviewError::Kind::InvalidCursor);
        cursor = ComputerUsePreviewCursor::make(*x, *y, QString::fromUtf8(*cursorKind));
    } else if (cursorHeaders != 0) {
        throw fail(PreviewError::Kind::InvalidCursor);
    }
    return ComputerUsePreviewFrame::make(headerLease, frameID, *revision,
                                         QString::fromUtf8(mediaType), *width, *height, answer.body,
                                         std::move(cursor));
}

// Returns only for a 200 with acceptable headers, so the callers may decode the body right after
// it. Size comes before status: an overlong 404 is reported as too large, not as an unknown
// intent.
void DaemonClient::checkRiskResponse(const EngineAnswer &answer, const QUrl &requested)
{
    const EngineResponse &response = answer.response;
    if (!response.isHttp || !sameURL(response, requested))
        throw RiskServiceError::invalidHTTPResponse();
    // When `exchange` has stopped the reply, the body is empty but the declared length is still
    // known: 70000 is reported as 70000 against the limit of 65536. A length that does not parse
    // is passed over, since the received size is tested next.
    if (const auto length = header(response, "Content-Length")) {
        const auto declared = parseSigned(length->trimmed());
        if (declared && *declared > kRiskMaxBytes)
            throw RiskServiceError::responseTooLarge(*declared, kRiskMaxBytes);
    }
    // A stopped reply has no known full size, so the smallest size past the limit, 65537, is
    // reported for it.
    if (answer.bodyExceeded || answer.body.size() > kRiskMaxBytes)
        throw RiskServiceError::responseTooLarge(
                answer.bodyExceeded ? kRiskMaxBytes + 1 : answer.body.size(), kRiskMaxBytes);
    const auto trimmed = [](const QByteArray &piece) { return piece.trimmed(); };
    const auto contentType = header(response, "Content-Type");
    // Text after the first ";" is ignored, so "Application/JSON; charset=utf-8" is accepted.
    // `split` returns at least one piece even for empty text, which `constFirst` relies on.
    const bool headersAcceptable = listsNoStore(header(response, "Cache-Control"), trimmed)
            && contentType
            && contentType->split(';').constFirst().trimmed().toLower() == "application/json";
    // The headers are required of a 200 only. For 404, 409 and 410 the status says enough, and for
    // the remaining statuses the headers decide whether the body is read for a code.
    switch (response.statusCode) {
    case 200:
        if (!headersAcceptable)
            throw RiskServiceError::invalidHTTPResponse();
        return;
    case 404:
        throw RiskServiceError::intentNotFound();
    case 409:
        throw RiskServiceError::intentMismatch();
    case 410:
        throw RiskServiceError::intentUnavailable();
    default:
        break;
    }
    // Stays empty when the headers or the size rule the body out; the failure then carries the
    // status alone.
    std::optional<QString> code;
    if (headersAcceptable && answer.body.size() <= kRiskErrorBodyMaxBytes)
        code = riskErrorCode(answer.body);
    throw RiskServiceError::serviceFailure(response.statusCode, std::move(code));
}

// ---- Routes.

namespace {

// Builds a control-family request. Its presence header makes `exchange` refuse redirects and check
// who listens on the port before sending.
DaemonClient::EngineRequest computerUseRequest(const DaemonClient &client, const QByteArray &verb,
                                               const EnginePath &path,
                                               std::optional<QByteArray> body = {})
{
    DaemonClient::EngineRequest request;
    request.verb = verb;
    request.url = client.makeURL(path);
    request.body = std::move(body);
    // Verbs other than GET get the JSON type, DELETE included, because the removing routes here
    // send a body as well.
    request.jsonContentType = verb != "GET";
    request.timeout = DaemonClient::requestTimeout;
    // A plain pointer to a session of the client, which therefore has to stay alive until the
    // exchange has ended. No body limit is set here, so an overlong reply makes `exchange` throw
    // instead of returning a flagged answer.
    request.session = &client.controlSession();
    request.headers = {{"Accept", "application/json"},
                       {DaemonLocalPresence::headerName, presenceToken()}};
    return request;
}

// Takes a finished URL instead of a path because the caller needs the same URL again to compare it
// with the reply's.
DaemonClient::EngineRequest riskRequest(const DaemonClient &client, const QByteArray &verb,
                                        const QUrl &url, std::optional<QByteArray> body = {})
{
    DaemonClient::EngineRequest request;
    request.verb = verb;
    request.url = url;
    request.body = std::move(body);
    request.jsonContentType = verb == "POST";
    request.timeout = kStrictTimeout;
    request.session = &client.controlSession();
    // Setting a limit makes `exchange` return an overlong reply with `bodyExceeded` set, which
    // `checkRiskResponse` turns into this family's own error.
    request.bodyLimit = kRiskMaxBytes;
    request.headers = {{"Accept", "application/json"},
                       {"Cache-Control", "no-store"},
                       {"Pragma", "no-cache"},
                       {DaemonLocalPresence::headerName, presenceToken()}};
    return request;
}

// Both callers run `validateRiskIntentID` on the id before it gets here and becomes part of an
// address.
EnginePath riskIntentPath(const QString &intentID)
{
    return EnginePath(u"/local/computer-use/risk-intents") / intentID;
}

} // namespace

QCoro::Task<ComputerUseDisplayTopology> DaemonClient::computerUseTopology() const
{
    // The one computer-use route without any extra header.
    EngineRequest request;
    request.verb = "GET";
    request.url = makeURL(EnginePath(u"/local/computer-use/topology"));
    request.timeout = requestTimeout;
    request.session = &captureSession();
    const EngineAnswer answer = co_await checked(std::move(request));
    ComputerUseDisplayTopology topology = ComputerUseDisplayTopology::fromJson(
            engine::engineReader(json::parseObject(answer.body)));
    // `validate` returns the fault instead of throwing it. Raising it here means that a topology
    // which reaches the caller has passed.
    if (const auto invalid = topology.validate())
        throw ComputerUseDisplayTopologyInvalid(*invalid);
    co_return topology;
}

QCoro::Task<ComputerUseActivitySnapshot> DaemonClient::computerUseActivity(QDateTime now) const
{
    const EngineAnswer answer = co_await exchange(
            computerUseRequest(*this, "GET", EnginePath(u"/local/computer-use/activity")));
    // The status comes first, since an error reply's body is not a snapshot and would fail below
    // with a misleading decoding error.
    checkComputerUseControlResponse(answer);
    // Works on the raw bytes, so it runs next to the typed decoding and not on its result. Both
    // time-dependent checks get the same `now` and cannot disagree about the moment.
    ComputerUseRiskConfirmationCodec::validateActivityRiskMemberJSON(answer.body, now);
    const auto snapshot = ComputerUseActivitySnapshot::fromJson(
            engine::engineReader(json::parseObject(answer.body)));
    validateActivitySnapshot(snapshot, now);
    co_return snapshot;
}

QCoro::Task<ComputerUseActivitySnapshot> DaemonClient::computerUseActivity() const
{
    // The clock is read before the request goes out, so the snapshot is judged by the time of
    // asking, not by that of the reply.
    co_return co_await computerUseActivity(QDateTime::currentDateTimeUtc());
}

// `control` is taken by value so that the coroutine owns it: its lease is needed again after the
// wait, when a caller's reference could already be gone.
QCoro::Task<ComputerUseControlResponse>
DaemonClient::computerUseControl(ComputerUseControlRequest control) const
{
    const EngineAnswer answer = co_await exchange(computerUseRequest(
            *this, "POST", EnginePath(u"/local/computer-use/control"), control.toJson()));
    checkComputerUseControlResponse(answer);
    const auto response = ComputerUseControlResponse::fromJson(
            engine::engineReader(json::parseObject(answer.body)));
    validateControlResponse(response, control.leaseId);
    co_return response;
}

QCoro::Task<ComputerUseHeartbeatResponse> DaemonClient::computerUseHeartbeat(QString leaseID) const
{
    ComputerUseHeartbeatRequest heartbeat;
    heartbeat.schemaVersion = 1;
    heartbeat.leaseId = leaseID;
    const EngineAnswer answer = co_await exchange(computerUseRequest(
            *this, "POST", EnginePath(u"/local/computer-use/heartbeat"), heartbeat.toJson()));
    checkComputerUseControlResponse(answer);
    const auto response = ComputerUseHeartbeatResponse::fromJson(
            engine::engineReader(json::parseObject(answer.body)));
    // An accepted status is not enough; the reply is also validated against the lease that was
    // sent.
    validateHeartbeatResponse(response, leaseID);
    co_return response;
}

QCoro::Task<> DaemonClient::setComputerUseAlwaysAllow(bool allow) const
{
    // The same body for granting and revoking.
    const QByteArray body = QJsonDocument(QJsonObject {{u"tool"_qs, u"computer_use"_qs}})
                                    .toJson(QJsonDocument::Compact);
    const EngineAnswer answer = co_await exchange(computerUseRequest(
            *this, allow ? "POST" : "DELETE", EnginePath(u"/permissions/always-allow"), body));
    checkComputerUseControlResponse(answer);
    const QString status = engine::engineReader(json::parseObject(answer.body)).string(u"status");
    // The word has to fit the request: "added" for a grant, "removed" for a revocation. An "added"
    // in reply to a DELETE is an error even though its HTTP status was accepted.
    if (status != (allow ? u"added" : u"removed"))
        throw DaemonClientError::serverError(
                200, QStringLiteral("unexpected Computer Use permission status: ") + status);
}

namespace {

// Shared by reading, setting and removing: each of them answers with a policy snapshot, so a
// change needs no second request to learn the result.
ComputerUseAppPolicySnapshot appPolicy(const EngineAnswer &answer)
{
    DaemonClient::checkComputerUseControlResponse(answer);
    return decodeAppPolicySnapshot(answer.body);
}

// One path for all three policy routes; the verb tells them apart.
const EnginePath kAppPolicyPath(u"/local/computer-use/app-policy");

} // namespace

QCoro::Task<ComputerUseAppPolicySnapshot> DaemonClient::computerUseAppPolicy() const
{
    QCoro::Task<EngineAnswer> answering =
            exchange(computerUseRequest(*this, "GET", kAppPolicyPath));
    const EngineAnswer answer = co_await answering;
    co_return appPolicy(answer);
}

QCoro::Task<ComputerUseAppPolicySnapshot>
DaemonClient::setComputerUseAppPolicy(QString bundleID, ComputerUseAppPolicyDecision decision) const
{
    // Made before anything is sent: an invalid identifier never reaches the engine.
    const QByteArray body = ComputerUseAppPolicyUpdateRequest::make(bundleID, decision).toJson();
    QCoro::Task<EngineAnswer> answering =
            exchange(computerUseRequest(*this, "PUT", kAppPolicyPath, body));
    const EngineAnswer answer = co_await answering;
    co_return appPolicy(answer);
}

QCoro::Task<ComputerUseAppPolicySnapshot>
DaemonClient::removeComputerUseAppPolicy(QString bundleID) const
{
    // The identifier travels in the DELETE's body, so the path is the same for every application.
    // As with setting, the body is made before the request.
    const QByteArray body = ComputerUseAppPolicyRevokeRequest::make(bundleID).toJson();
    QCoro::Task<EngineAnswer> answering =
            exchange(computerUseRequest(*this, "DELETE", kAppPolicyPath, body));
    const EngineAnswer answer = co_await answering;
    co_return appPolicy(answer);
}

QCoro::Task<ComputerUsePreviewFrame> DaemonClient::computerUsePreview(QString leaseID) const
{
    // Refused before sending: without a lease there is nothing to compare the reply's lease header
    // with.
    if (leaseID.isEmpty())
        throw PreviewError(PreviewError::Kind::InvalidMetadata);
    // Kept in a variable because `previewFrame` later requires the answer to come from this very
    // URL.
    const QUrl url =
            makeURL(EnginePath(u"/local/computer-use/preview"), {{u"lease_id"_qs, leaseID}});
    if (!url.isValid())
        throw PreviewError(PreviewError::Kind::InvalidMetadata);
    EngineRequest request;
    request.verb = "GET";
    request.url = url;
    request.timeout = kStrictTimeout;
    request.session = &captureSession();
    // With a limit of its own the request gets a flagged answer for an oversized picture, which
    // `previewFrame` reports as an invalid response.
    request.bodyLimit = ComputerUsePreviewFrame::kMaxBytes;
    request.headers = {{"Accept", "image/png, image/jpeg"},
                       {"Cache-Control", "no-store"},
                       {"Pragma", "no-cache"},
                       {DaemonLocalPresence::headerName, presenceToken()}};
    const EngineAnswer answer = co_await exchange(std::move(request));
    co_return previewFrame(answer, url, leaseID);
}

QCoro::Task<ConsequentialRiskDetailV1>
DaemonClient::fetchRiskIntent(ConsequentialRiskMarkerV1 marker, QDateTime now) const
{
    // Nothing is asked about a marker that could not be answered.
    if (marker.schemaVersion != 1)
        throw RiskWireError::unsupportedSchemaVersion(marker.schemaVersion);
    if (!marker.required)
        throw RiskWireError::invalidField(QStringLiteral("required"));
    // Has to precede `riskIntentPath`, which puts the id into the address.
    validateRiskIntentID(marker.intentID);
    try {
        // A marker that has already lapsed ends here without a request, with the same error that a
        // lapse found while decoding gives.
        validateRiskExpiry(marker.expiresAt, now, riskMarkerWindowSeconds);
    } catch (const RiskWireError &error) {
        if (error.kind() == RiskWireError::Kind::Expired)
            throw RiskServiceError::intentExpired();
        throw;
    }
    const QUrl url = makeURL(riskIntentPath(marker.intentID));
    const EngineAnswer answer = co_await exchange(riskRequest(*this, "GET", url));
    checkRiskResponse(answer, url);
    try {
        // Returned from inside the try block so that errors of the decoder are caught and mapped.
        // The `now` is the caller's, the same one the marker was tested with.
        co_return ComputerUseRiskConfirmationCodec::decodeDetail(answer.body, marker, now);
    } catch (const RiskWireError &error) {
        rethrowRiskMapped(error);
    }
}

QCoro::Task<ConsequentialRiskDecisionResponseV1>
DaemonClient::submitRiskDecision(QString intentID,
                                 ConsequentialRiskDecisionRequestV1::Decision decision,
                                 std::function<QDateTime()> clock) const
{
    validateRiskIntentID(intentID);
    const QUrl url = makeURL(riskIntentPath(intentID) / u"decision"_qs);
    const QByteArray body = ComputerUseRiskConfirmationCodec::encodeDecisionRequest(
            ConsequentialRiskDecisionRequestV1::create(intentID, decision));
    // Guards the outgoing body: past the limit nothing is sent, although the error is the one also
    // used for replies.
    if (body.size() > kRiskDecisionMaxBytes)
        throw RiskServiceError::responseTooLarge(body.size(), kRiskDecisionMaxBytes);
    const EngineAnswer answer = co_await exchange(riskRequest(*this, "POST", url, body));
    checkRiskResponse(answer, url);
    // The grant's window is judged against the time the reply arrived.
    const QDateTime now = clock();
    try {
        // The decoder is given the id and decision that were sent, together with the reply and the
        // time read after it arrived.
        co_return ComputerUseRiskConfirmationCodec::decodeDecisionResponse(answer.body, intentID,
                                                                           decision, now);
    } catch (const RiskWireError &error) {
        rethrowRiskMapped(error);
    }
}

} // namespace vantor
