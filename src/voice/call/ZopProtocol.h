#pragma once

#include "engine/records/EngineControlRecords.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <variant>

namespace vantor::voice {

// The voice process's control vocabulary: the commands the application posts
// and the events the process streams back. Plain values; the transport is
// ZopControlClient's.

// Where a voice call stands, as the interface shows it (never on the wire).
enum class ZopCallState { idle, starting, onCall, stopping };
QString toString(ZopCallState state);

enum class ZopCommand { startCall, endCall, interruptCall };
// "start_call", "end_call", "interrupt_call".
QString wireName(ZopCommand command);
// "/call/start", "/call/end", "/call/interrupt".
QString route(ZopCommand command);

// What travels with a start: the working folder for the call and the
// application that was in front when it was asked for.
struct ZopStartCallContext
{
    std::optional<QString> cwd;
    std::optional<ForegroundHint> foregroundHint;

    bool operator==(const ZopStartCallContext &) const = default;
};

// The bodies, compact JSON. A start with a context adds "cwd" when it is not
// empty and "foreground_hint" when the hint has a member; every other command
// is {"command": <wire name>}.
QJsonObject commandBody(ZopCommand command,
                        const std::optional<ZopStartCallContext> &context = std::nullopt);
// {"mic": "off"} or {"mic": "on"}.
QJsonObject micBody(bool off);

enum class ZopVoicePhase { idle, listening, thinking, speaking };
enum class ZopCallPhase { connecting, onCall, ended };
enum class ZopControlAction { show, hide, newConversation, openSettings };
enum class ZopMicStatus { silent, ok };

// One event of the voice process's stream.
struct ZopEvent
{
    struct VoiceState
    {
        ZopVoicePhase phase = ZopVoicePhase::idle;
        std::optional<double> level;
        bool taskPending = false;
        bool micOff = false;
        bool operator==(const VoiceState &) const = default;
    };
    struct ControlApp
    {
        ZopControlAction action = ZopControlAction::show;
        bool operator==(const ControlApp &) const = default;
    };
    struct CallState
    {
        ZopCallPhase phase = ZopCallPhase::connecting;
        bool operator==(const CallState &) const = default;
    };
    struct MicStatus
    {
        ZopMicStatus status = ZopMicStatus::ok;
        bool operator==(const MicStatus &) const = default;
    };

    std::variant<VoiceState, ControlApp, CallState, MicStatus> payload;

    bool operator==(const ZopEvent &) const = default;

    static ZopEvent voiceState(ZopVoicePhase phase, std::optional<double> level, bool taskPending,
                               bool micOff)
    {
        return {VoiceState {phase, level, taskPending, micOff}};
    }
    static ZopEvent controlApp(ZopControlAction action) { return {ControlApp {action}}; }
    static ZopEvent callState(ZopCallPhase phase) { return {CallState {phase}}; }
    static ZopEvent micStatus(ZopMicStatus status) { return {MicStatus {status}}; }

    // One "data:" line's JSON. Anything that is not one of the four event
    // objects gives nothing; it never throws.
    static std::optional<ZopEvent> parse(QByteArrayView text);
};

} // namespace vantor::voice
