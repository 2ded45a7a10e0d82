#pragma once

#include "core/Json.h"
#include "engine/records/JSONValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <variant>

namespace vantor {

// What travels inside one frame of the desktop RPC channel: the engine calls
// the application with requests, the application answers with results, and
// announces itself with events. Keys are written exactly as below, with no
// key conversion; a member that is absent or JSON null reads as absent.

// One failure of a call.
struct RPCError
{
    QString code; // ProtocolConstants::ErrorCode
    QString message;
    bool retriable = false;
    std::optional<JSONValue> details;

    static RPCError fromJson(const json::Reader &reader);
    JSONValue toJSONValue() const;
    bool operator==(const RPCError &) const = default;
};

// One call. Decoding fills the defaults: params {}, timeout_ms 30000 (taken
// as it comes, zero and negative values too), empty texts.
struct RPCRequest
{
    QString requestID;
    QString method; // ProtocolConstants::Method
    JSONValue params = JSONValue::Object();
    qint64 timeoutMs = 30000;
    QString sessionID;
    QString agent;
    QString source;
    QString ts;

    static RPCRequest fromJson(const json::Reader &reader);
    // Every member is written, params {} included.
    JSONValue toJSONValue() const;
    bool operator==(const RPCRequest &) const = default;
};

// The answer to one request. A success carries a result, a failure an
// error; reading does not insist on the pairing.
struct RPCResult
{
    QString requestID;
    bool ok = false;
    std::optional<JSONValue> result;
    std::optional<RPCError> error;

    static RPCResult fromJson(const json::Reader &reader);
    JSONValue toJSONValue() const;
    bool operator==(const RPCResult &) const = default;
};

// A one-way notice; unlike a request's, its "ts" is required.
struct DadezizEvent
{
    QString event; // ProtocolConstants::DadezizEvent
    std::optional<JSONValue> data;
    QString ts;

    static DadezizEvent fromJson(const json::Reader &reader);
    JSONValue toJSONValue() const;
    bool operator==(const DadezizEvent &) const = default;
};

// One frame body: {"type": ..., "payload": {...}}. Other envelope members are
// ignored.
struct Frame
{
    enum class Type { rpcRequest, rpcResult, event };
    std::variant<RPCRequest, RPCResult, DadezizEvent> payload;

    Type type() const { return Type(payload.index()); }
    // "dadeziz_rpc_request", "dadeziz_rpc_result" or "dadeziz_event".
    QStringView typeName() const;

    // Throws json::DecodeError: text that is not a JSON object, a "type"
    // missing or not text, "Unknown frame type: <type>" (at "type"), or a
    // payload that does not read as the type's record. Never a partial frame.
    static Frame decode(QByteArrayView body);
    static Frame fromJson(const json::Reader &envelope);
    // The envelope as UTF-8 JSON text; throws JSONEncodeError when a value
    // inside is not finite.
    QByteArray encode() const;
    JSONValue toJSONValue() const;
    bool operator==(const Frame &) const = default;
};

// The protocol's fixed vocabulary; compared exactly, case included.
namespace ProtocolConstants {

inline constexpr QStringView protocolVersion = u"1.0.0";

namespace Method {
inline constexpr QStringView systemPing = u"system.ping";
inline constexpr QStringView systemCapabilities = u"system.capabilities";
inline constexpr QStringView calendarListSources = u"calendar.list_sources";
inline constexpr QStringView calendarListEvents = u"calendar.list_events";
inline constexpr QStringView calendarGetEvent = u"calendar.get_event";
inline constexpr QStringView calendarCreateEvent = u"calendar.create_event";
inline constexpr QStringView calendarUpdateEvent = u"calendar.update_event";
inline constexpr QStringView calendarDeleteEvent = u"calendar.delete_event";
inline constexpr QStringView calendarCheckPermission = u"calendar.check_permission";
inline constexpr QStringView calendarRequestPermission = u"calendar.request_permission";
// The ten names in the order above: the capabilities answer's method list.
const QStringList &all();
} // namespace Method

namespace FrameType {
inline constexpr QStringView rpcRequest = u"dadeziz_rpc_request";
inline constexpr QStringView rpcResult = u"dadeziz_rpc_result";
inline constexpr QStringView event = u"dadeziz_event";
// Reserved: no frame of this type is read or written.
inline constexpr QStringView rpcCancel = u"dadeziz_rpc_cancel";
} // namespace FrameType

namespace ErrorCode {
inline constexpr QStringView calendarPermissionDenied = u"calendar_permission_denied";
inline constexpr QStringView calendarPermissionNotDetermined =
        u"calendar_permission_not_determined";
inline constexpr QStringView notFound = u"not_found";
inline constexpr QStringView invalidArgument = u"invalid_argument";
inline constexpr QStringView readOnlyCalendar = u"read_only_calendar";
inline constexpr QStringView internalError = u"internal_error";
inline constexpr QStringView timeout = u"timeout";
// Fails the application's own calls when the link is lost; never sent.
inline constexpr QStringView dadezizDisconnected = u"dadeziz_disconnected";
} // namespace ErrorCode

namespace PermissionStatus {
inline constexpr QStringView notDetermined = u"not_determined";
inline constexpr QStringView restricted = u"restricted";
inline constexpr QStringView denied = u"denied";
inline constexpr QStringView granted = u"granted";
inline constexpr QStringView writeOnly = u"write_only";
} // namespace PermissionStatus

namespace AccountType {
inline constexpr QStringView icloud = u"icloud";
inline constexpr QStringView google = u"google";
inline constexpr QStringView exchange = u"exchange";
inline constexpr QStringView outlook = u"outlook";
inline constexpr QStringView local = u"local";
inline constexpr QStringView subscription = u"subscription";
inline constexpr QStringView other = u"other";
} // namespace AccountType

namespace AttendeeStatus {
inline constexpr QStringView accepted = u"accepted";
inline constexpr QStringView tentative = u"tentative";
inline constexpr QStringView declined = u"declined";
inline constexpr QStringView needsAction = u"needs_action";
} // namespace AttendeeStatus

namespace EventScope {
inline constexpr QStringView thisEvent = u"this";
inline constexpr QStringView thisAndFuture = u"this_and_future";
inline constexpr QStringView all = u"all";
// All three scopes; the two an update of a recurring event accepts.
const QSet<QString> &allScopes();
const QSet<QString> &updateScopes();
} // namespace EventScope

namespace DadezizEvent {
inline constexpr QStringView online = u"dadeziz_online";
// Reserved: never sent.
inline constexpr QStringView offline = u"dadeziz_offline";
inline constexpr QStringView calendarPermissionChanged = u"calendar_permission_changed";
inline constexpr QStringView calendarDataChanged = u"calendar_data_changed";
} // namespace DadezizEvent

namespace RecurrenceFrequency {
inline constexpr QStringView daily = u"daily";
inline constexpr QStringView weekly = u"weekly";
inline constexpr QStringView monthly = u"monthly";
inline constexpr QStringView yearly = u"yearly";
} // namespace RecurrenceFrequency

namespace DeepLinkPath {
inline constexpr QStringView settingsHost = u"settings";
inline constexpr QStringView calendar = u"/permissions/calendar";
inline constexpr QStringView reminders = u"/permissions/reminders";
inline constexpr QStringView contacts = u"/permissions/contacts";
} // namespace DeepLinkPath

} // namespace ProtocolConstants

} // namespace vantor
