/*
 * Translates between the voice process's JSON and the application's plain values. Outgoing,
 * route() and commandBody() give the path and the body for one command, with wireName() supplying
 * the name inside it. Incoming, ZopEvent::parse() reads one JSON text and hands its object to
 * parseObject(), which picks the event by "type" and looks up its words in fixed tables through
 * caseOf(). Nothing here keeps state between calls.
 */
#include "voice/call/ZopProtocol.h"

#include "core/Json.h"
#include "platform/Error.h"

#include <array>
#include <utility>

namespace vantor::voice {

QString toString(ZopCallState state)
{
    switch (state) {
    case ZopCallState::idle:
        return QStringLiteral("idle");
    case ZopCallState::starting:
        return QStringLiteral("starting");
    case ZopCallState::onCall:
        return QStringLiteral("onCall");
    case ZopCallState::stopping:
        return QStringLiteral("stopping");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can point out a newly added state that lacks a case.
    return {};
}

QString wireName(ZopCommand command)
{
    switch (command) {
    case ZopCommand::startCall:
        return QStringLiteral("start_call");
    case ZopCommand::endCall:
        return QStringLiteral("end_call");
    case ZopCommand::interruptCall:
        return QStringLiteral("interrupt_call");
    }
    return {};
}

QString route(ZopCommand command)
{
    switch (command) {
    case ZopCommand::startCall:
        return QStringLiteral("/call/start");
    case ZopCommand::endCall:
        return QStringLiteral("/call/end");
    case ZopCommand::interruptCall:
        return QStringLiteral("/call/interrupt");
    }
    return {};
}

// A start with the folder "/tmp" and no hint gives {"command": "start_call", "cwd": "/tmp"}.
QJsonObject commandBody(ZopCommand command, const std::optional<ZopStartCallContext> &context)
{
    QJsonObject body {{QStringLiteral("command"), wireName(command)}};
    // A context handed in with another command is ignored, so callers may pass one regardless.
    if (command != ZopCommand::startCall || !context)
        return body;
    if (context->cwd && !context->cwd->isEmpty())
        body.insert(QStringLiteral("cwd"), *context->cwd);
    if (context->foregroundHint && !context->foregroundHint->isEmpty())
        body.insert(QStringLiteral("foreground_hint"), context->foregroundHint->toJson());
    return body;
}

QJsonObject micBody(bool off)
{
    // Carries no "command" member, unlike the bodies made by commandBody().
    return {{QStringLiteral("mic"), off ? QStringLiteral("off") : QStringLiteral("on")}};
}

namespace {

// The case whose wire string is `text` exactly, if any.
template<typename E, std::size_t N>
std::optional<E> caseOf(const std::array<std::pair<QStringView, E>, N> &table,
                        const std::optional<json::Value> &value)
{
    // A missing member and one of another JSON type are treated like an unknown word: no case.
    if (!value || !value->isString())
        return std::nullopt;
    const QString text = value->toString();
    for (const auto &[wire, item] : table) {
        if (text == wire)
            return item;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<QStringView, ZopVoicePhase>, 4> voicePhases {{
        {u"idle", ZopVoicePhase::idle},
        {u"listening", ZopVoicePhase::listening},
        {u"thinking", ZopVoicePhase::thinking},
        {u"speaking", ZopVoicePhase::speaking},
}};
// These are the spellings of the wire: "on_call" here, whereas toString() writes "onCall" for the
// interface. The comparison is exact, so the two cannot stand in for each other.
constexpr std::array<std::pair<QStringView, ZopCallPhase>, 3> callPhases {{
        {u"connecting", ZopCallPhase::connecting},
        {u"on_call", ZopCallPhase::onCall},
        {u"ended", ZopCallPhase::ended},
}};
constexpr std::array<std::pair<QStringView, ZopControlAction>, 4> controlActions {{
        {u"show", ZopControlAction::show},
        {u"hide", ZopControlAction::hide},
        {u"new_conversation", ZopControlAction::newConversation},
        {u"open_settings", ZopControlAction::openSettings},
}};
constexpr std::array<std::pair<QStringView, ZopMicStatus>, 2> micStatuses {{
        {u"silent", ZopMicStatus::silent},
        {u"ok", ZopMicStatus::ok},
}};

// A voice state needs a known "state"; its other members are optional, and one that is missing or
// of the wrong type takes its default without costing the event. With "state": "speaking" and
// "level": "0.4" the result is a speaking event without a level, because the text is not a number.
// The other three kinds have a single word and give nothing when it is unknown.
std::optional<ZopEvent> parseObject(const json::Reader &event)
{
    const auto type = event.optValue(u"type");
    if (!type || !type->isString())
        return std::nullopt;
    const QString kind = type->toString();
    if (kind == u"voice_state") {
        const auto phase = caseOf(voicePhases, event.optValue(u"state"));
        if (!phase)
            return std::nullopt;
        // Stays empty when no number was sent, which keeps "no level" apart from a level of 0. The
        // number is passed on without a range check.
        std::optional<double> level;
        if (const auto value = event.optValue(u"level"); value && value->isNumber())
            level = value->toDouble();
        bool taskPending = false;
        if (const auto value = event.optValue(u"task_pending"); value && value->isBool())
            taskPending = value->toBool();
        bool micOff = false;
        // Only the exact text "off" counts as off; any other text means on.
        if (const auto value = event.optValue(u"mic"); value && value->isString())
            micOff = value->toString() == u"off";
        return ZopEvent::voiceState(*phase, level, taskPending, micOff);
    }
    if (kind == u"control_app") {
        if (const auto action = caseOf(controlActions, event.optValue(u"action")))
            return ZopEvent::controlApp(*action);
        return std::nullopt;
    }
    if (kind == u"call_state") {
        if (const auto phase = caseOf(callPhases, event.optValue(u"state")))
            return ZopEvent::callState(*phase);
        return std::nullopt;
    }
    if (kind == u"mic_status") {
        if (const auto status = caseOf(micStatuses, event.optValue(u"state")))
            return ZopEvent::micStatus(*status);
        return std::nullopt;
    }
    // A type not listed above is skipped like a malformed one, so the caller cannot tell the two
    // apart.
    return std::nullopt;
}

} // namespace

std::optional<ZopEvent> ZopEvent::parse(QByteArrayView text)
{
    try {
        // Malformed text leaves by the exception caught below. Valid JSON such as 5 or [] gets
        // past this line and is turned away by the object check.
        const json::Value value = json::parseValue(text);
        if (!value.isObject())
            return std::nullopt;
        return parseObject(value.toObject());
    } catch (const vantor::Error &) {
        return std::nullopt;
    }
}

} // namespace vantor::voice
