/*
 * Turns one named record of a turn's reply into a typed SSEEvent. The name selects a decoder from
 * kDecoders, the data is parsed as a JSON object, and the decoder reads its keys; an unknown name
 * or a payload that does not decode gives nullopt, which TurnStreamReader passes over. Error
 * records go further: their text is searched for an embedded JSON object, which may become a
 * credits or quota error instead of plain text. isCritical sorts the finished events for the
 * bounded buffer they wait in.
 */
#include "engine/streams/StreamEvent.h"

#include "core/JsonInPlace.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/EngineKeys.h"
#include "engine/records/QuestionPayloads.h"
#include "platform/Log.h"

VANTOR_DEFINE_LOG(lcTurnEvents, "engine.turn")

namespace vantor {

using platform::LogLine;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a Kind is added. A value that matches no case counts as critical and is kept rather than
// dropped.
bool SSEEvent::isCritical(Kind kind)
{
    switch (kind) {
    case Kind::approval:
    case Kind::question:
    case Kind::error:
    case Kind::failure:
    case Kind::done:
    case Kind::injectedCommitted:
    case Kind::sessionStarted:
    case Kind::injected:
        return true;
    case Kind::tool:
    case Kind::delta:
    case Kind::assistantText:
    case Kind::cloudAgent:
    case Kind::cloudProgress:
    case Kind::cloudPlan:
        return false;
    }
    return true;
}

SSEBufferOverflowError::SSEBufferOverflowError()
    : Error(QStringLiteral("The event consumer could not keep up with critical daemon events."))
{
}

StreamCancelledError::StreamCancelledError()
    : Error(QStringLiteral("The event stream was cancelled."))
{
}

namespace {

using json::Reader;
using E = SSEEvent;

// The payloads of most events are read with their wire keys exactly; each
// reader throws json::DecodeError.

E tool(const Reader &r)
{
    // The tool name and the status are required, the other keys may be absent. An absent is_error
    // counts as no error.
    return {E::Tool {r.string(u"tool"), r.string(u"status"), r.optNumber(u"elapsed"),
                     r.optBool(u"is_error").value_or(false), r.optString(u"args"),
                     r.optString(u"preview"), r.optString(u"tool_use_id")}};
}

E approval(const Reader &r)
{
    return {E::Approval {r.string(u"request_id"), r.string(u"tool"), r.string(u"args"),
                         r.optStringList(u"flags").value_or(QStringList())}};
}

E question(const Reader &in)
{
    // The engine's question record, read the way the engine reader reads it.
    const QuestionRequestPayload p =
            QuestionRequestPayload::fromJson(engine::withFieldNameKeys(in));
    return {E::Question {p.requestId, p.sessionId, p.agent, p.source, p.channel, p.threadId,
                         makeQuestions(p.questions), p.autoResolutionMs}};
}

E errorEvent(const Reader &r)
{
    const QString text = r.string(u"error");
    const std::optional<QString> code = r.optString(u"code");
    // The code is compared before the text is searched. An absent code is an empty optional, which
    // equals neither literal, so such a record goes on to the text.
    if (code == u"idempotent_request_failed"_qs)
        return {E::Failure {DaemonClientError::idempotentRequestFailed()}};
    if (code == u"idempotent_request_in_progress"_qs)
        return {E::Failure {DaemonClientError::idempotentRequestInProgress()}};
    // The text can carry a JSON object that describes a reached limit. Only when none is
    // recognised does the raw text travel on as ErrorText.
    if (std::optional<DaemonClientError> limit = DaemonClient::structuredStreamError(text))
        return {E::Failure {*limit}};
    return {E::ErrorText {text}};
}

std::optional<E> injectedCommitted(const Reader &r)
{
    E::InjectedCommitted e {r.string(u"message_id"), r.string(u"text")};
    // Without an id the event could not be matched to a message, so it is left out as if its name
    // were unknown, and nothing is logged.
    if (e.messageID.isEmpty())
        return std::nullopt;
    return E {e};
}

std::optional<E> sessionStarted(const Reader &r)
{
    const QString id = r.string(u"session_id");
    if (id.isEmpty())
        return std::nullopt;
    return E {E::SessionStarted {id}};
}

// The text of a reply, the most frequent event by far: its one key read in
// one pass over the object.
E delta(const Reader &r)
{
    // Built once and shared by later calls. The 0 below is the position of "text" in this list, so
    // the two must change together.
    static const json::Keys keys {u"text"};
    const json::Fields f(r, keys);
    return {E::Delta {f.string(0)}};
}

using Decoder = std::optional<E> (*)(const Reader &);

// A plain function pointer lets the table be constexpr. A function returning E does not convert to
// one returning an optional, which is why several entries are wrapped in lambdas; these must stay
// without captures.
struct NamedDecoder
{
    QStringView name;
    Decoder decode;
};

// The decoder of each known name, the frequent ones first.
constexpr NamedDecoder kDecoders[] {
        {u"delta", [](const Reader &r) -> std::optional<E> { return delta(r); }},
        {u"tool", [](const Reader &r) -> std::optional<E> { return tool(r); }},
        {u"assistant_text",
         [](const Reader &r) -> std::optional<E> {
             return E {E::AssistantText {r.string(u"text")}};
         }},
        {u"approval", [](const Reader &r) -> std::optional<E> { return approval(r); }},
        {u"question", [](const Reader &r) -> std::optional<E> { return question(r); }},
        {u"error", [](const Reader &r) -> std::optional<E> { return errorEvent(r); }},
        {u"done",
         [](const Reader &r) -> std::optional<E> {
             return E {E::Done {MessageReply::fromJson(r)}};
         }},
        {u"injected_committed", &injectedCommitted},
        {u"session_started", &sessionStarted},
        {u"cloud_agent",
         [](const Reader &r) -> std::optional<E> {
             return E {E::CloudAgent {r.string(u"agent_id"), r.string(u"status"),
                                      r.string(u"message")}};
         }},
        {u"cloud_progress",
         [](const Reader &r) -> std::optional<E> {
             return E {E::CloudProgress {r.int64(u"completed"), r.int64(u"total")}};
         }},
        {u"cloud_plan",
         [](const Reader &r) -> std::optional<E> {
             return E {E::CloudPlan {r.string(u"type"), r.string(u"content"),
                                     r.boolean(u"needs_review")}};
         }},
};

// Null for a name the turn stream does not know.
Decoder decoderFor(QStringView name)
{
    // A linear scan in table order, so a text delta is found at the first comparison.
    for (const NamedDecoder &entry : kDecoders)
        if (entry.name == name)
            return entry.decode;
    return nullptr;
}

// A dropped approval or question leaves a turn waiting for an answer the user
// is never asked for; the log line is what explains such a turn later. The
// request id is named when it can be read; the payload is never logged.
void logDroppedRequest(const QString &name, QByteArrayView bytes, const QString &reason)
{
    std::optional<QString> requestId;
    // The payload is parsed again just for the id. It may not be an object at all, and then the
    // line is logged without one. The first of the two spellings that holds a string wins.
    try {
        const Reader object = json::parseObject(bytes);
        for (const auto key : {u"request_id", u"requestId"}) {
            if (const auto value = object.optValue(key); value && value->isString()) {
                requestId = value->toString();
                break;
            }
        }
    } catch (const json::DecodeError &) {
    }
    LogLine line(u"turn"_qs, QStringLiteral("dropped malformed %1 record").arg(name));
    if (requestId)
        line.kv(u"requestId", *requestId);
    line.kv(u"reason", reason);
    qCWarning(lcTurnEvents).noquote() << line.text();
}

} // namespace

std::optional<SSEEvent> DaemonClient::decodeStreamEvent(const QString &name, const QString &data)
{
    return decodeStreamEvent(name, data.toUtf8());
}

// The array made here borrows the bytes instead of copying them, so they must stay valid until the
// call returns.
std::optional<SSEEvent> DaemonClient::decodeStreamEvent(const QString &name, QByteArrayView bytes)
{
    // Not padded: the parser copies it.
    return decodeStreamEvent(name, QByteArray::fromRawData(bytes.data(), bytes.size()));
}

std::optional<SSEEvent> DaemonClient::decodeStreamEvent(const QString &name,
                                                        const QByteArray &bytes)
{
    // Answered before any parsing: this event carries no fields, so its data may be anything, even
    // text that is not JSON.
    if (name == u"injected")
        return SSEEvent {SSEEvent::Injected {}};
    const Decoder decode = decoderFor(name);
    if (!decode)
        return std::nullopt;
    try {
        // The stream parser leaves the JSON parser's padding after the data:
        // parsed where it is.
        return decode(json::parseObjectInPlace(bytes));
    } catch (const json::DecodeError &error) {
        // Only these two leave a trace, because a turn waits on them. Other malformed payloads
        // vanish just like unknown names.
        if (name == u"approval" || name == u"question")
            logDroppedRequest(name, bytes, error.message());
        return std::nullopt;
    }
}

QList<QByteArray> DaemonClient::jsonObjectCandidates(const QString &text)
{
    QList<QByteArray> candidates;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && trimmed.startsWith(u'{') && trimmed.endsWith(u'}'))
        candidates.append(trimmed.toUtf8());
    // Finds an object inside surrounding words. In `limit: {"a":1} now` the braces stand at 7 and
    // 13, so seven characters are cut out. Text that is an object already gives the same bytes as
    // above and is not added twice. A closing brace before the first opening one gives nothing.
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.lastIndexOf(u'}');
    if (open >= 0 && close > open) {
        const QByteArray slice = text.mid(open, close - open + 1).toUtf8();
        if (candidates.isEmpty() || candidates.first() != slice)
            candidates.append(slice);
    }
    return candidates;
}

std::optional<DaemonClientError> DaemonClient::structuredStreamError(const QString &text)
{
    for (const QByteArray &candidate : jsonObjectCandidates(text)) {
        std::optional<StreamError> decoded;
        try {
            // A candidate that is no valid error object is passed over, not reported: the caller
            // still has the text to show.
            decoded = StreamError::fromJson(json::parseObject(candidate));
        } catch (const json::DecodeError &) {
            continue;
        }
        const FailureBody body {decoded->error,
                                decoded->code,
                                decoded->message,
                                decoded->currentPlan,
                                decoded->resetAt,
                                decoded->autoRefillStarted,
                                decoded->retryAfterSeconds};
        const auto limit = classifyFailureBody(body, FailureBodyReader::EngineStreamEvent);
        if (!limit)
            continue;
        // Whatever is not a CreditsError has to be a QuotaError, since std::get throws
        // std::bad_variant_access otherwise. A further alternative needs its own branch here.
        if (const auto *credits = std::get_if<CreditsError>(&*limit))
            return DaemonClientError::creditsExhausted(*credits);
        return DaemonClientError::quotaExceeded(std::get<QuotaError>(*limit));
    }
    return std::nullopt;
}

} // namespace vantor
