/*
 * Converts the channel's records to and from JSON. Frame::decode() parses a body, picks the record
 * type from the envelope's "type" and lets that record read "payload"; encode() runs the same path
 * backwards. Optional members that are unset are left out of the output, while a request fills its
 * gaps with defaults on reading and writes every member. The constants at the end list the method
 * names and the event scopes.
 */
#include "engine/rpc/RPCProtocol.h"

namespace vantor {

namespace {

using Kind = json::DecodeError::Kind;

// Keeps an absent value apart from a present one, so that putOptional() can leave the key out
// again when the record is written.
std::optional<JSONValue> optJSON(const json::Reader &r, QStringView key)
{
    const std::optional<json::Value> value = r.optValue(key);
    if (!value)
        return std::nullopt;
    return JSONValue::fromJson(*value);
}

void putOptional(JSONValue::Object &o, const QString &key, const std::optional<JSONValue> &value)
{
    if (value)
        o.insert(key, *value);
}

} // namespace

// The details are the only optional member; the other three use the plain accessors.
RPCError RPCError::fromJson(const json::Reader &r)
{
    return {r.string(u"code"), r.string(u"message"), r.boolean(u"retriable"),
            optJSON(r, u"details")};
}

JSONValue RPCError::toJSONValue() const
{
    JSONValue::Object o {
            {u"code"_qs, code}, {u"message"_qs, message}, {u"retriable"_qs, retriable}};
    putOptional(o, u"details"_qs, details);
    return o;
}

// Only request_id and method have no default. A payload with just these two gets empty params, a
// time-out of 30000 ms and empty strings, and toJSONValue() then writes all eight members.
RPCRequest RPCRequest::fromJson(const json::Reader &r)
{
    RPCRequest request;
    request.requestID = r.string(u"request_id");
    request.method = r.string(u"method");
    request.params = optJSON(r, u"params").value_or(JSONValue(JSONValue::Object()));
    request.timeoutMs = r.optInt64(u"timeout_ms").value_or(30000);
    request.sessionID = r.optString(u"session_id").value_or(QString());
    request.agent = r.optString(u"agent").value_or(QString());
    request.source = r.optString(u"source").value_or(QString());
    request.ts = r.optString(u"ts").value_or(QString());
    return request;
}

JSONValue RPCRequest::toJSONValue() const
{
    return JSONValue::Object {{u"request_id"_qs, requestID}, {u"method"_qs, method},
                              {u"params"_qs, params},        {u"timeout_ms"_qs, timeoutMs},
                              {u"session_id"_qs, sessionID}, {u"agent"_qs, agent},
                              {u"source"_qs, source},        {u"ts"_qs, ts}};
}

// The flag is not checked against the other members: ok true without a result decodes without
// complaint, so a caller must test for the result itself, as the service's handshake does.
RPCResult RPCResult::fromJson(const json::Reader &r)
{
    RPCResult result;
    result.requestID = r.string(u"request_id");
    result.ok = r.boolean(u"ok");
    result.result = optJSON(r, u"result");
    if (const auto error = r.optObject(u"error"))
        result.error = RPCError::fromJson(*error);
    return result;
}

JSONValue RPCResult::toJSONValue() const
{
    JSONValue::Object o {{u"request_id"_qs, requestID}, {u"ok"_qs, ok}};
    putOptional(o, u"result"_qs, result);
    if (error)
        o.insert(u"error"_qs, error->toJSONValue());
    return o;
}

// Here ts is read as required, whereas a request may omit its own.
DadezizEvent DadezizEvent::fromJson(const json::Reader &r)
{
    return {r.string(u"event"), optJSON(r, u"data"), r.string(u"ts")};
}

JSONValue DadezizEvent::toJSONValue() const
{
    JSONValue::Object o {{u"event"_qs, event}, {u"ts"_qs, ts}};
    putOptional(o, u"data"_qs, data);
    return o;
}

// Must use the same constants as fromJson(); a new frame type has to be added in both, or one
// direction will not know it.
QStringView Frame::typeName() const
{
    switch (type()) {
    case Type::rpcRequest:
        return ProtocolConstants::FrameType::rpcRequest;
    case Type::rpcResult:
        return ProtocolConstants::FrameType::rpcResult;
    case Type::event:
        return ProtocolConstants::FrameType::event;
    }
    return {};
}

Frame Frame::decode(QByteArrayView body)
{
    return fromJson(json::parseObject(body));
}

// The type is decided before the payload is touched, so an unknown type is reported as such
// whatever its payload holds. In the service's loop that exception ends the session's reading.
Frame Frame::fromJson(const json::Reader &envelope)
{
    const QString type = envelope.string(u"type");
    if (type == ProtocolConstants::FrameType::rpcRequest)
        return {RPCRequest::fromJson(envelope.object(u"payload"))};
    if (type == ProtocolConstants::FrameType::rpcResult)
        return {RPCResult::fromJson(envelope.object(u"payload"))};
    if (type == ProtocolConstants::FrameType::event)
        return {DadezizEvent::fromJson(envelope.object(u"payload"))};
    throw json::DecodeError(Kind::DataCorrupted, envelope.pathOf(u"type"),
                            QStringLiteral("Unknown frame type: ") + type);
}

JSONValue Frame::toJSONValue() const
{
    // The visitor is generic: every alternative of the payload variant needs a toJSONValue() of
    // its own, or this does not compile.
    const JSONValue body =
            std::visit([](const auto &record) { return record.toJSONValue(); }, payload);
    return JSONValue::Object {{u"type"_qs, typeName().toString()}, {u"payload"_qs, body}};
}

QByteArray Frame::encode() const
{
    return toJSONValue().toJsonBytes();
}

namespace ProtocolConstants {

const QStringList &Method::all()
{
    // Built once on first use and then shared, so callers may keep the reference.
    static const QStringList names {systemPing.toString(),
                                    systemCapabilities.toString(),
                                    calendarListSources.toString(),
                                    calendarListEvents.toString(),
                                    calendarGetEvent.toString(),
                                    calendarCreateEvent.toString(),
                                    calendarUpdateEvent.toString(),
                                    calendarDeleteEvent.toString(),
                                    calendarCheckPermission.toString(),
                                    calendarRequestPermission.toString()};
    return names;
}

const QSet<QString> &EventScope::allScopes()
{
    static const QSet<QString> scopes {thisEvent.toString(), thisAndFuture.toString(),
                                       all.toString()};
    return scopes;
}

const QSet<QString> &EventScope::updateScopes()
{
    // Leaves out the scope "all", which allScopes() includes: the dispatcher has a fixed refusal
    // for an update that asks for it.
    static const QSet<QString> scopes {thisEvent.toString(), thisAndFuture.toString()};
    return scopes;
}

} // namespace ProtocolConstants

} // namespace vantor
