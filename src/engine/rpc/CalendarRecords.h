#pragma once

#include "core/Json.h"
#include "engine/rpc/RPCProtocol.h"
#include "platform/Error.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// The calendar vocabulary of the desktop RPC channel. Keys are written exactly
// as below; optional members are left out when absent, and a member that is
// missing or JSON null reads as absent (or as its default). Reading checks
// JSON types only: timestamps, ranges and words are checked by whoever uses
// them. Timestamps stay text.

// One event calendar of the store.
struct CalendarSource
{
    QString id;
    QString title;
    QString accountType; // ProtocolConstants::AccountType
    QString colorHex;    // "#RRGGBB", upper case
    bool writable = false;
    bool defaultForNewEvents = false;

    static CalendarSource fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const CalendarSource &) const = default;
};

struct Attendee
{
    QString email;
    std::optional<QString> name;
    QString status; // ProtocolConstants::AttendeeStatus

    static Attendee fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const Attendee &) const = default;
};

struct RecurrenceRule
{
    QString frequency; // ProtocolConstants::RecurrenceFrequency
    // Kept as read: 0 and negative values too.
    qint64 interval = 1;
    std::optional<QStringList> byDay; // SU, MO, TU, WE, TH, FR, SA
    std::optional<QString> endDate;
    std::optional<qint64> occurrenceCount;
    // Informational: writes build the store's rule from the other fields.
    QString rawRRule;

    static RecurrenceRule fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const RecurrenceRule &) const = default;
};

struct Alarm
{
    qint64 minutesBefore = 0;

    static Alarm fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const Alarm &) const = default;
};

// One event, or one occurrence of a recurring event.
struct CalendarEvent
{
    QString id;
    QString calendarID;
    QString title;
    QString start;
    QString end; // the last second for all-day events
    bool allDay = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    bool isRecurring = false;
    bool isRecurringInstance = false;
    std::optional<QString> seriesMasterID;
    QList<Attendee> attendees;
    std::optional<QString> organizerEmail;
    bool hasAlarms = false;
    std::optional<RecurrenceRule> recurrenceRule;
    // Absent when not read (listings); empty when read and none fit.
    std::optional<QList<Alarm>> alarms;

    static CalendarEvent fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const CalendarEvent &) const = default;
};

struct CalendarEventList
{
    QList<CalendarEvent> events;
    bool truncated = false;

    static CalendarEventList fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const CalendarEventList &) const = default;
};

struct AttendeeDraft
{
    QString email;
    std::optional<QString> name;

    static AttendeeDraft fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AttendeeDraft &) const = default;
};

// What creating an event asks for.
struct CalendarEventDraft
{
    std::optional<QString> calendarID;
    QString title;
    QString start;
    QString end;
    bool allDay = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    QList<AttendeeDraft> attendees;
    QList<Alarm> alarms;
    std::optional<RecurrenceRule> recurrenceRule;

    static CalendarEventDraft fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const CalendarEventDraft &) const = default;
};

// The changes of an update: an absent member (or JSON null) leaves the value
// as it is; an empty text clears location, notes or url.
struct EventPatch
{
    std::optional<QString> title;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<bool> allDay;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    std::optional<QString> calendarID;
    std::optional<QList<AttendeeDraft>> attendees;
    std::optional<QList<Alarm>> alarms;
    std::optional<RecurrenceRule> recurrenceRule;

    static EventPatch fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const EventPatch &) const = default;
};

struct WriteEventResult
{
    QString id;
    bool pendingRemoteSync = false;
    std::optional<bool> invitationsSent;

    static WriteEventResult fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const WriteEventResult &) const = default;
};

struct DeleteEventResult
{
    bool ok = false;
    bool pendingRemoteSync = false;

    static DeleteEventResult fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const DeleteEventResult &) const = default;
};

// The application's access to the calendar store.
enum class CalendarPermissionStatus { notDetermined, restricted, denied, granted, writeOnly };
QString toWord(CalendarPermissionStatus status);
std::optional<CalendarPermissionStatus> permissionStatusFromWord(QStringView word);
const QList<CalendarPermissionStatus> &allPermissionStatuses();

// How far a change to a recurring event reaches.
enum class EventScope { thisEvent, thisAndFuture, all };
QString toWord(EventScope scope);
std::optional<EventScope> eventScopeFromWord(QStringView word);
const QList<EventScope> &allEventScopes();

// The wire codes of CalendarRPCError, in its case order.
namespace CalendarErrorWireCodes {
namespace Code = ProtocolConstants::ErrorCode;
inline constexpr QStringView permissionDenied = Code::calendarPermissionDenied;
inline constexpr QStringView permissionNotDetermined = Code::calendarPermissionNotDetermined;
inline constexpr QStringView notFound = Code::notFound;
inline constexpr QStringView invalidArgument = Code::invalidArgument;
inline constexpr QStringView readOnlyCalendar = Code::readOnlyCalendar;
inline constexpr QStringView internalError = Code::internalError;
inline constexpr QStringView timeout = Code::timeout;
} // namespace CalendarErrorWireCodes

// A failed calendar operation; message() is the text sent to the engine.
class CalendarRPCError : public Error
{
public:
    enum class Kind {
        permissionDenied,
        notFound,
        invalidArgument,
        readOnlyCalendar,
        internalError,
        permissionNotDetermined,
        timeout,
    };

    static CalendarRPCError permissionDenied(CalendarPermissionStatus currentStatus);
    static CalendarRPCError notFound(QString identifier);
    static CalendarRPCError invalidArgument(QString field, QString message);
    static CalendarRPCError readOnlyCalendar(QString calendarID);
    static CalendarRPCError internalError(QString message);
    static CalendarRPCError permissionNotDetermined();
    static CalendarRPCError timeout();

    Kind kind() const { return m_kind; }
    QString wireCode() const;
    // permissionDenied: the status found.
    CalendarPermissionStatus currentStatus() const { return m_status; }
    // notFound: the identifier; invalidArgument: the field; readOnlyCalendar:
    // the calendar; internalError: the message.
    const QString &subject() const { return m_subject; }
    // invalidArgument: what is wrong with the field.
    const QString &detail() const { return m_detail; }

    // The "error" member of a failed result: never retriable; details name
    // the status, identifier, field or calendar when the case has one.
    RPCError toRPCError() const;

    bool operator==(const CalendarRPCError &other) const
    {
        return m_kind == other.m_kind && m_status == other.m_status && m_subject == other.m_subject
                && m_detail == other.m_detail;
    }

private:
    CalendarRPCError(Kind kind, QString message, CalendarPermissionStatus status = {},
                     QString subject = {}, QString detail = {});

    Kind m_kind;
    CalendarPermissionStatus m_status;
    QString m_subject;
    QString m_detail;
};

} // namespace vantor
