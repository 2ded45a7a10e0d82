/*
 * Turns an event's name and JSON bytes into a typed DaemonEvent, or into nothing. The
 * decodeDaemonEvent overloads all end in the one taking a QByteArray, which finds a decoder by
 * name in kDecoders; that decoder parses the object and has a reader function build the event's
 * case. Unknown names and payloads that fail to decode both give an empty optional, except that a
 * failing computer_use.activity becomes an event of its own. A new event of the usual kind needs a
 * reader function and a row in the table.
 */
#include "engine/streams/DaemonEvent.h"

#include "core/JsonInPlace.h"
#include "engine/computeruse/RiskConfirmationCodec.h"
#include "engine/records/QuestionPayloads.h"

#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <vector>

namespace vantor {

namespace {

using json::Reader;
using E = DaemonEvent;

// The payloads are read straight into the event's case, from an object whose
// keys were turned into field names. Each reader throws json::DecodeError.

// The frequent events read their keys in one pass over the object
// (json::Fields) rather than one search per key; the values that name
// something many events share (agents, sessions, tools, states) are read as
// shared strings.

E::MessageReceived messageReceived(const Reader &r)
{
    // The numbers passed to f below are positions in this list, so a key that is moved or inserted
    // shifts the numbers after it. Being static, the list is built once.
    static const json::Keys keys {u"agent",     u"source", u"sender",      u"sessionId",
                                  u"messageId", u"text",   u"textPreview", u"queued"};
    const json::Fields f(r, keys);
    E::MessageReceived e;
    e.agent = f.sharedString(0);
    e.source = f.sharedString(1);
    e.sender = f.sharedString(2);
    e.sessionID = f.optSharedString(3);
    e.messageID = f.optString(4);
    const auto text = f.optString(5);
    const auto preview = f.optString(6);
    // The preview is used only when text is absent: an empty text with the preview "Hi" still
    // gives an empty text.
    e.text = text ? *text : preview.value_or(QString());
    e.queued = f.optBool(7).value_or(false);
    return e;
}

E::AgentReply agentReply(const Reader &r)
{
    // The braces fill the case's fields in their order of declaration, so a reordered struct must
    // be followed here. partial stays optional, because isPartial consults failureCode only when
    // the flag is absent.
    return {r.string(u"agent"), r.string(u"source"),   r.string(u"sessionId"),
            r.string(u"text"),  r.optBool(u"partial"), r.optString(u"failureCode")};
}

E::ApprovalRequest approvalRequest(const Reader &r)
{
    E::ApprovalRequest e;
    // requestId, tool and args are required, and a payload lacking one of them is dropped whole.
    // The optional members stay absent, except flags, which becomes an empty list.
    e.requestID = r.string(u"requestId");
    e.sessionID = r.optString(u"sessionId");
    e.agent = r.optString(u"agent");
    e.tool = r.string(u"tool");
    e.title = r.optString(u"title");
    e.source = r.optString(u"source");
    e.channel = r.optString(u"channel");
    e.args = r.string(u"args");
    e.flags = r.optStringList(u"flags").value_or(QStringList());
    e.ts = r.optString(u"ts");
    return e;
}

E::ApprovalResolved approvalResolved(const Reader &r)
{
    return {r.string(u"requestId"), r.string(u"decision"), r.string(u"resolvedBy")};
}

E::QuestionRequest questionRequest(const Reader &r)
{
    // The payload record reads the object itself; the questions go through makeQuestions and the
    // other members are passed on as they are.
    const QuestionRequestPayload p = QuestionRequestPayload::fromJson(r);
    return {p.requestId,
            p.sessionId,
            p.agent,
            p.source,
            p.channel,
            p.threadId,
            makeQuestions(p.questions),
            p.autoResolutionMs,
            p.ts};
}

E::QuestionResolved questionResolved(const Reader &r)
{
    const QuestionResolvedPayload p = QuestionResolvedPayload::fromJson(r);
    // A missing resolvedBy becomes an empty text, so it cannot be told from one that was sent
    // empty.
    return {p.requestId, p.action, p.resolvedBy.value_or(QString()), p.ts};
}

E::ApprovalNotice approvalNotice(const Reader &r)
{
    return {r.string(u"severity"), r.optString(u"code"), r.optString(u"tool"),
            r.string(u"message")};
}

E::AgentError agentError(const Reader &r)
{
    E::AgentError e;
    e.agent = r.string(u"agent");
    e.error = r.string(u"error");
    // The friendly text replaces the error only when it has content: error "E1" with an empty
    // friendlyError stays "E1". The plain error is required even when it is then replaced.
    if (const auto friendly = r.optString(u"friendlyError"); friendly && !friendly->isEmpty())
        e.error = *friendly;
    e.failureCode = r.optString(u"failureCode");
    e.source = r.optString(u"source");
    e.sessionID = r.optString(u"sessionId");
    return e;
}

E::HeartbeatAlert heartbeatAlert(const Reader &r)
{
    return {r.string(u"agent"), r.string(u"text"), r.optString(u"sessionId")};
}

E::ToolStatus toolStatus(const Reader &r)
{
    static const json::Keys keys {u"tool", u"status",  u"elapsed",   u"isError",
                                  u"args", u"preview", u"toolUseId", u"sessionId"};
    const json::Fields f(r, keys);
    E::ToolStatus e;
    e.name = f.sharedString(0);
    e.status = f.sharedString(1);
    // A missing elapsed stays absent instead of becoming 0, whereas a missing isError reads as
    // false.
    e.elapsed = f.optNumber(2);
    e.isError = f.optBool(3).value_or(false);
    e.args = f.optString(4);
    e.preview = f.optString(5);
    e.toolUseId = f.optString(6);
    e.sessionID = f.optSharedString(7);
    return e;
}

E::AssistantText assistantText(const Reader &r)
{
    static const json::Keys keys {u"text", u"agent", u"sessionId"};
    const json::Fields f(r, keys);
    E::AssistantText e;
    // Read as a plain string, unlike the agent and session, since a passage of text is unlikely to
    // recur in other events.
    e.text = f.string(0);
    e.agent = f.optSharedString(1);
    e.sessionID = f.optSharedString(2);
    return e;
}

E::SuggestionReady suggestionReady(const Reader &r)
{
    return {r.string(u"sessionId"), r.string(u"agent"), r.string(u"text")};
}

E::Notification notification(const Reader &r)
{
    static const json::Keys keys {u"title", u"body", u"sessionId", u"agent", u"source", u"sound"};
    const json::Fields f(r, keys);
    E::Notification e;
    // Only the title is required; without the other members the notification has an empty body and
    // no sound.
    e.title = f.string(0);
    e.body = f.optString(1).value_or(QString());
    e.sessionID = f.optSharedString(2);
    e.agent = f.optSharedString(3);
    e.source = f.optSharedString(4);
    e.sound = f.optBool(5).value_or(false);
    return e;
}

E::Usage usage(const Reader &r)
{
    static const json::Keys keys {
            u"inputTokens", u"outputTokens", u"cacheReadTokens", u"cacheWriteTokens",
            u"costUsd",     u"llmCalls",     u"model",           u"sessionId"};
    const json::Fields f(r, keys);
    E::Usage e;
    // The two cache counts default to 0, but the input and output counts, the cost, the calls and
    // the model are required: a payload without costUsd gives no usage event at all.
    e.inputTokens = f.int64(0);
    e.outputTokens = f.int64(1);
    e.cacheReadTokens = f.optInt64(2).value_or(0);
    e.cacheWriteTokens = f.optInt64(3).value_or(0);
    e.costUSD = f.number(4);
    e.llmCalls = f.int64(5);
    e.model = f.sharedString(6);
    e.sessionID = f.optSharedString(7);
    return e;
}

E::CloudAgent cloudAgent(const Reader &r)
{
    return {r.string(u"agentId"), r.string(u"status"), r.optString(u"message"),
            r.optString(u"sessionId")};
}

E::CloudProgress cloudProgress(const Reader &r)
{
    return {r.int64(u"completed"), r.int64(u"total"), r.optString(u"sessionId")};
}

E::CloudPlan cloudPlan(const Reader &r)
{
    // The plan type travels under "type", not under a form of its field name.
    return {r.string(u"type"), r.string(u"content"), r.boolean(u"needsReview"),
            r.optString(u"sessionId")};
}

E::WorkPlanUpdated workPlanUpdated(const Reader &r)
{
    static const json::Keys keys {u"sessionId", u"planId",      u"runId",       u"revision",
                                  u"lifecycle", u"closeReason", u"explanation", u"steps",
                                  u"updatedAt", u"completed",   u"total",       u"ts"};
    // Static, so the lambda below can use it without capturing it, and the key list is not rebuilt
    // for every step.
    static const json::Keys stepKeys {u"content", u"status"};
    const json::Fields f(r, keys);
    E::WorkPlanUpdated e;
    e.sessionID = f.sharedString(0);
    DaemonWorkPlan &plan = e.plan;
    plan.planId = f.sharedString(1);
    plan.runId = f.optSharedString(2);
    plan.revision = f.uint64(3);
    plan.lifecycle = f.sharedString(4);
    plan.closeReason = f.optString(5);
    plan.explanation = f.optString(6);
    // Without a steps member the plan simply has no steps; that alone does not fail the event.
    if (const std::optional<json::Array> steps = f.optArray(7)) {
        plan.steps = steps->objects<DaemonWorkPlanStep>([](const Reader &step) {
            const json::Fields s(step, stepKeys);
            return DaemonWorkPlanStep {s.string(0), s.sharedString(1)};
        });
    }
    plan.updatedAt = f.optString(8);
    // The steps must be read before this point, because missing counts are derived from them: four
    // steps and no total give a total of 4. Counts that were sent win, even if they disagree with
    // the steps.
    e.completed = f.optInt64(9).value_or(qint64(plan.completedStepCount()));
    e.total = f.optInt64(10).value_or(qint64(plan.steps.size()));
    e.ts = f.optString(11);
    return e;
}

E::RunStatus runStatus(const Reader &r)
{
    return {r.string(u"code"), r.string(u"detail"), r.optString(u"sessionId")};
}

E::ScheduleRun scheduleRun(const Reader &r)
{
    // As in agentReply, partial and failureCode are handed on undecided, for isPartial to weigh
    // together.
    return {r.string(u"scheduleId"),     r.string(u"sessionId"), r.string(u"agent"),
            r.string(u"phase"),          r.optString(u"error"),  r.optBool(u"partial"),
            r.optString(u"failureCode"), r.optString(u"ts")};
}

E::ShareProgress shareProgress(const Reader &r)
{
    return {r.string(u"taskId"),  r.string(u"sessionId"), r.optString(u"agent").value_or(QString()),
            r.string(u"phase"),   r.optString(u"url"),    r.optString(u"uploadId"),
            r.optString(u"error")};
}

E::SessionTitleUpdated sessionTitleUpdated(const Reader &r)
{
    return {r.string(u"sessionId"), r.string(u"title")};
}

E::Deliverable deliverable(const Reader &r)
{
    E::Deliverable e;
    e.sessionID = r.string(u"sessionId");
    e.id = r.string(u"id");
    e.path = r.string(u"path");
    e.filename = r.string(u"filename");
    e.agent = r.optString(u"agent").value_or(QString());
    e.source = r.optString(u"source").value_or(QString());
    // Falls back on the filename, which must therefore be read first: "a.pdf" without a title is
    // titled "a.pdf".
    e.title = r.optString(u"title").value_or(e.filename);
    e.mime = r.optString(u"mime").value_or(u"application/octet-stream"_qs);
    e.byteSize = r.optInt64(u"byteSize").value_or(0);
    e.ts = r.optString(u"ts").value_or(QString());
    return e;
}

std::optional<E::SkillRecommendation> skillRecommendation(const Reader &r)
{
    // A malformed record throws here, while a well-formed one that fails the test below returns
    // nothing; in both cases decodeDaemonEvent ends with an empty optional.
    SkillRecommendation recommendation = SkillRecommendation::fromJson(r);
    // Only a live offer that can be continued reaches the application.
    if (recommendation.schemaVersion != 1 || recommendation.state != u"offered"
        || recommendation.recommendationID.isEmpty() || recommendation.sessionID.isEmpty()
        || recommendation.continuationToken.isEmpty() || recommendation.items.isEmpty())
        return std::nullopt;
    return E::SkillRecommendation {std::move(recommendation)};
}

// The raw text is vetted first (strict JSON, one risk member at most, a live
// marker), then read as the flat event; any failure is reported, not dropped.
DaemonEvent computerUseActivity(const QByteArray &bytes, const QDateTime &now)
{
    // The failure is caught here, before the handler in decodeDaemonEvent could turn it into a
    // dropped event. The validation and the reading share the block, so either one failing gives
    // the same Invalid case.
    try {
        ComputerUseRiskConfirmationCodec::validateActivityRiskMemberJSON(bytes, now);
        const Reader r = json::parseObjectInPlace(bytes, json::KeyRule::FieldNames);
        return {E::ComputerUseActivity {ComputerUseActivityEvent::fromJson(r)}};
    } catch (const Error &) {
        return {E::ComputerUseActivityInvalid {}};
    }
}

template<typename Case>
using Decoder = Case (*)(const Reader &);

// Case is deduced from the reader's return type, and the result is wrapped as a DaemonEvent. This
// path either yields an event or throws; a reader that may decline needs a decoder of its own.
template<typename Case>
std::optional<DaemonEvent> decodeWith(const QByteArray &bytes, Decoder<Case> decode)
{
    const Reader r = json::parseObjectInPlace(bytes, json::KeyRule::FieldNames);
    return DaemonEvent {decode(r)};
}

} // namespace

std::optional<QString> DaemonEvent::sessionID() const
{
    return std::visit(
            [](const auto &e) -> std::optional<QString> {
                using T = std::decay_t<decltype(e)>;
                // The choice is made at compile time for each case. The two cases that keep the id
                // deeper inside are named first; any other case with a sessionID field is picked
                // up by itself, and one without it gives nothing. A required id that was sent
                // empty comes back as an empty text, not as absent.
                if constexpr (std::is_same_v<T, ComputerUseActivity>)
                    return e.event.activity.sessionId;
                else if constexpr (std::is_same_v<T, SkillRecommendation>)
                    return e.recommendation.sessionID;
                else if constexpr (requires { e.sessionID; })
                    return e.sessionID;
                else
                    return std::nullopt;
            },
            value);
}

// An explicit flag wins in both directions: false with "iteration_limit" is not partial. Only
// without a flag does that failure code make the reply partial, and with neither the answer is
// false.
bool DaemonEvent::isPartial(std::optional<bool> partial, const std::optional<QString> &failureCode)
{
    if (partial)
        return *partial;
    return failureCode && *failureCode == u"iteration_limit";
}

bool DaemonEvent::isDroppable(Kind kind)
{
    switch (kind) {
    case Kind::ToolStatus:
    case Kind::AssistantText:
    case Kind::Usage:
    case Kind::CloudAgent:
    case Kind::CloudProgress:
    case Kind::CloudPlan:
    case Kind::RunStatus:
    case Kind::ShareProgress:
    case Kind::WorkPlanUpdated:
        return true;
    // Kinds not listed above, newly added ones included, count as not droppable until they are
    // named here.
    default:
        return false;
    }
}

std::optional<DaemonEvent> decodeDaemonEvent(const QString &name, const QString &data,
                                             const QDateTime &now)
{
    // The converted bytes are a QByteArray, so this picks the overload that does the decoding and
    // not the one for views. The temporary lives until that call returns.
    return decodeDaemonEvent(name, data.toUtf8(), now);
}

// The view is wrapped without a copy, so the caller's bytes must stay valid for the whole call.
std::optional<DaemonEvent> decodeDaemonEvent(const QString &name, QByteArrayView data,
                                             const QDateTime &now)
{
    // Not padded: the parser copies it.
    return decodeDaemonEvent(name, QByteArray::fromRawData(data.data(), data.size()), now);
}

namespace {

// The payload as the stream parser made it: with the JSON parser's padding
// after it, it is parsed where it is.
using EventDecoder = std::optional<DaemonEvent> (*)(const QByteArray &bytes, const QDateTime &now);

// Having the reader as a template argument gives each one a plain function of the same signature,
// which is what lets a single table hold readers with different return types. The time is not
// needed by these events.
template<auto Decode>
std::optional<DaemonEvent> decodeAs(const QByteArray &bytes, const QDateTime &)
{
    return decodeWith(bytes, Decode);
}

std::optional<DaemonEvent> authStateChanged(const QByteArray &bytes, const QDateTime &)
{
    const Reader r = json::parseObjectInPlace(bytes, json::KeyRule::FieldNames);
    return DaemonEvent {E::AuthStateChanged {AuthSnapshot::fromJson(r)}};
}

// Separate from decodeAs because an offer may be declined without an error, which decodeWith
// cannot express.
std::optional<DaemonEvent> skillRecommendationEvent(const QByteArray &bytes, const QDateTime &)
{
    const Reader r = json::parseObjectInPlace(bytes, json::KeyRule::FieldNames);
    if (auto recommendation = skillRecommendation(r))
        return DaemonEvent {std::move(*recommendation)};
    return std::nullopt;
}

std::optional<DaemonEvent> computerUseActivityEvent(const QByteArray &bytes, const QDateTime &now)
{
    return computerUseActivity(bytes, now);
}

struct NamedDecoder
{
    QStringView name;
    EventDecoder decode;
};

// Names are matched whole, dots and version suffix included. The lookup buckets are filled from
// this table, so a new row needs no other registration; if a name stood here twice, the earlier
// row would win.
constexpr NamedDecoder kDecoders[] {
        {u"computer_use.activity", &computerUseActivityEvent},
        {u"message_received", &decodeAs<&messageReceived>},
        {u"agent_reply", &decodeAs<&agentReply>},
        {u"approval_request", &decodeAs<&approvalRequest>},
        {u"approval_resolved", &decodeAs<&approvalResolved>},
        {u"question.request", &decodeAs<&questionRequest>},
        {u"question.resolved", &decodeAs<&questionResolved>},
        {u"approval_notice", &decodeAs<&approvalNotice>},
        {u"agent_error", &decodeAs<&agentError>},
        {u"heartbeat_alert", &decodeAs<&heartbeatAlert>},
        {u"tool_status", &decodeAs<&toolStatus>},
        {u"assistant_text", &decodeAs<&assistantText>},
        {u"suggestion_ready", &decodeAs<&suggestionReady>},
        {u"notification", &decodeAs<&notification>},
        {u"usage", &decodeAs<&usage>},
        {u"cloud_agent", &decodeAs<&cloudAgent>},
        {u"cloud_progress", &decodeAs<&cloudProgress>},
        {u"cloud_plan", &decodeAs<&cloudPlan>},
        {u"work_plan.updated", &decodeAs<&workPlanUpdated>},
        {u"run_status", &decodeAs<&runStatus>},
        {u"schedule_run", &decodeAs<&scheduleRun>},
        {u"share_progress", &decodeAs<&shareProgress>},
        {u"auth_state_changed", &authStateChanged},
        {u"session_title_updated", &decodeAs<&sessionTitleUpdated>},
        {u"deliverable", &decodeAs<&deliverable>},
        {u"skill.recommendation.v1", &skillRecommendationEvent},
};

// The decoder of an event name, looked up once per event: the names are
// told apart by their length and last character first, so that a lookup
// compares one or two names and hashes none.
EventDecoder decoderFor(QStringView name)
{
    constexpr size_t kBuckets = 64;
    const auto bucketOf = [](QStringView n) {
        // "usage" has 5 characters and ends in 'e' (101): 5 * 7 + 101 = 136, and 136 % 64 = bucket
        // 8. The empty name is handled apart because back() needs at least one character.
        return n.isEmpty() ? size_t(0) : (size_t(n.size()) * 7 + n.back().unicode()) % kBuckets;
    };
    // Built on the first call and kept for the rest of the run. The lambda may capture the local
    // bucketOf by reference because it is run at once and not stored.
    static const auto buckets = [&bucketOf] {
        std::array<std::vector<NamedDecoder>, kBuckets> out;
        for (const NamedDecoder &entry : kDecoders)
            out[bucketOf(entry.name)].push_back(entry);
        return out;
    }();
    // Different names can share a bucket, so the full name still decides; a name that matches no
    // entry gives a null decoder.
    for (const NamedDecoder &entry : buckets[bucketOf(name)])
        if (entry.name == name)
            return entry.decode;
    return nullptr;
}

} // namespace

std::optional<DaemonEvent> decodeDaemonEvent(const QString &name, const QByteArray &bytes,
                                             const QDateTime &now)
{
    const EventDecoder decode = decoderFor(name);
    if (!decode)
        return std::nullopt;
    // Only the program's own Error type is absorbed; other exceptions pass through to the caller.
    try {
        return decode(bytes, now);
    } catch (const Error &) {
        // Data that does not decode drops the event; the stream goes on.
    }
    return std::nullopt;
}

} // namespace vantor
