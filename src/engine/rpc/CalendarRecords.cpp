/*
 * Converts calendar records between C++ structs and JSON objects, maps two enums to their wire
 * words, and builds the errors that calendar calls report. Reading goes through json::Reader, with
 * small templates handling nested records and lists; writing builds a QJsonObject and leaves out
 * optional members that hold no value. Nested records are converted by their own fromJson and
 * toJson, so an event list pulls in events, attendees, rules and alarms. Each key is spelled once
 * in the reader and once in the writer, and the two spellings must stay equal. Errors are made by
 * named factories and turned into an RPCError by toRPCError.
 */
#include "engine/rpc/CalendarRecords.h"

#include "engine/rpc/RPCProtocol.h"

#include <QJsonArray>

namespace vantor {

namespace {

// Tests whether a value is present, not whether it is true or non-empty. An optional<bool> holding
// false is written as false and an optional text holding "" is written as "". EventPatch depends
// on this, because there an empty text means something different from an absent one.
template<typename T>
void putOptional(QJsonObject &o, const QString &key, const std::optional<T> &value)
{
    if (value)
        o.insert(key, *value);
}

// Keeps the order of the list. An empty list gives an empty array, so the key is still written by
// the callers.
template<typename T>
QJsonArray arrayOf(const QList<T> &records)
{
    QJsonArray array;
    for (const T &record : records)
        array.append(record.toJson());
    return array;
}

template<typename T>
QList<T> listOf(const json::Reader &r, QStringView key)
{
    return r.objectList<T>(key, &T::fromJson);
}

// Keeps "no list" apart from "empty list": an absent key gives nullopt, while [] gives a list with
// no elements. Callers that don't need the difference add value_or.
template<typename T>
std::optional<QList<T>> optListOf(const json::Reader &r, QStringView key)
{
    return r.optObjectList<T>(key, &T::fromJson);
}

// Only an absent object gives nullopt. When the object is there, T::fromJson reads it in full, and
// whatever that throws passes on to the caller instead of turning the record into an absent one.
template<typename T>
std::optional<T> optRecord(const json::Reader &r, QStringView key)
{
    if (const std::optional<json::Reader> object = r.optObject(key))
        return T::fromJson(*object);
    return std::nullopt;
}

} // namespace

// The values are matched to the struct's members by position, not by name. The two flags at the
// end have the same type, so swapping them, or reordering the members in the header, would still
// compile and exchange their meaning.
CalendarSource CalendarSource::fromJson(const json::Reader &r)
{
    return {r.string(u"id"),        r.string(u"title"),     r.string(u"account_type"),
            r.string(u"color_hex"), r.boolean(u"writable"), r.boolean(u"default_for_new_events")};
}

QJsonObject CalendarSource::toJson() const
{
    return {{u"id"_qs, id},
            {u"title"_qs, title},
            {u"account_type"_qs, accountType},
            {u"color_hex"_qs, colorHex},
            {u"writable"_qs, writable},
            {u"default_for_new_events"_qs, defaultForNewEvents}};
}

Attendee Attendee::fromJson(const json::Reader &r)
{
    return {r.string(u"email"), r.optString(u"name"), r.string(u"status")};
}

// The status is written in every case; only the name can be missing from the object.
QJsonObject Attendee::toJson() const
{
    QJsonObject o {{u"email"_qs, email}, {u"status"_qs, status}};
    putOptional(o, u"name"_qs, name);
    return o;
}

// A rule without "interval" repeats with 1, and one without "raw_rrule" gets an empty text. Since
// toJson writes both in any case, a rule read with only a frequency comes back with "interval": 1
// and "raw_rrule": "" added.
RecurrenceRule RecurrenceRule::fromJson(const json::Reader &r)
{
    return {r.string(u"frequency"),          r.optInt64(u"interval").value_or(1),
            r.optStringList(u"by_day"),      r.optString(u"end_date"),
            r.optInt64(u"occurrence_count"), r.optString(u"raw_rrule").value_or(QString())};
}

QJsonObject RecurrenceRule::toJson() const
{
    QJsonObject o {
            {u"frequency"_qs, frequency}, {u"interval"_qs, interval}, {u"raw_rrule"_qs, rawRRule}};
    // A list of strings needs its own conversion to an array, so it can't go through putOptional.
    // A present but empty list is written as [].
    if (byDay)
        o.insert(u"by_day"_qs, QJsonArray::fromStringList(*byDay));
    putOptional(o, u"end_date"_qs, endDate);
    putOptional(o, u"occurrence_count"_qs, occurrenceCount);
    return o;
}

Alarm Alarm::fromJson(const json::Reader &r)
{
    return {r.int64(u"minutes_before")};
}

QJsonObject Alarm::toJson() const
{
    return {{u"minutes_before"_qs, minutesBefore}};
}

// Members are assigned by name here, so their order in the struct doesn't matter. "attendees" is
// read as a plain list, whereas "alarms" stays optional because an event without alarm data must
// not look like one with no alarms.
CalendarEvent CalendarEvent::fromJson(const json::Reader &r)
{
    CalendarEvent event;
    event.id = r.string(u"id");
    event.calendarID = r.string(u"calendar_id");
    event.title = r.string(u"title");
    event.start = r.string(u"start");
    event.end = r.string(u"end");
    event.allDay = r.boolean(u"all_day");
    event.location = r.optString(u"location");
    event.notes = r.optString(u"notes");
    event.url = r.optString(u"url");
    event.isRecurring = r.boolean(u"is_recurring");
    event.isRecurringInstance = r.boolean(u"is_recurring_instance");
    event.seriesMasterID = r.optString(u"series_master_id");
    event.attendees = listOf<Attendee>(r, u"attendees");
    event.organizerEmail = r.optString(u"organizer_email");
    event.hasAlarms = r.boolean(u"has_alarms");
    event.recurrenceRule = optRecord<RecurrenceRule>(r, u"recurrence_rule");
    event.alarms = optListOf<Alarm>(r, u"alarms");
    return event;
}

QJsonObject CalendarEvent::toJson() const
{
    QJsonObject o {{u"id"_qs, id},
                   {u"calendar_id"_qs, calendarID},
                   {u"title"_qs, title},
                   {u"start"_qs, start},
                   {u"end"_qs, end},
                   {u"all_day"_qs, allDay},
                   {u"is_recurring"_qs, isRecurring},
                   {u"is_recurring_instance"_qs, isRecurringInstance},
                   {u"attendees"_qs, arrayOf(attendees)},
                   {u"has_alarms"_qs, hasAlarms}};
    putOptional(o, u"location"_qs, location);
    putOptional(o, u"notes"_qs, notes);
    putOptional(o, u"url"_qs, url);
    putOptional(o, u"series_master_id"_qs, seriesMasterID);
    putOptional(o, u"organizer_email"_qs, organizerEmail);
    // Records and lists of records have to be converted first, so the two members below are tested
    // by hand. Alarms that were read but are empty go out as [], and alarms that were not read
    // leave no key.
    if (recurrenceRule)
        o.insert(u"recurrence_rule"_qs, recurrenceRule->toJson());
    if (alarms)
        o.insert(u"alarms"_qs, arrayOf(*alarms));
    return o;
}

CalendarEventList CalendarEventList::fromJson(const json::Reader &r)
{
    return {listOf<CalendarEvent>(r, u"events"), r.boolean(u"truncated")};
}

QJsonObject CalendarEventList::toJson() const
{
    return {{u"events"_qs, arrayOf(events)}, {u"truncated"_qs, truncated}};
}

AttendeeDraft AttendeeDraft::fromJson(const json::Reader &r)
{
    return {r.string(u"email"), r.optString(u"name")};
}

QJsonObject AttendeeDraft::toJson() const
{
    QJsonObject o {{u"email"_qs, email}};
    putOptional(o, u"name"_qs, name);
    return o;
}

// Fills in what a creation request may leave out: all_day becomes false, and attendees and alarms
// become empty lists. A draft read from title, start and end alone is therefore written back with
// "all_day": false, "attendees": [] and "alarms": [] as well. The calendar stays optional, so a
// missing one can still be told from a named one.
CalendarEventDraft CalendarEventDraft::fromJson(const json::Reader &r)
{
    CalendarEventDraft draft;
    draft.calendarID = r.optString(u"calendar_id");
    draft.title = r.string(u"title");
    draft.start = r.string(u"start");
    draft.end = r.string(u"end");
    draft.allDay = r.optBool(u"all_day").value_or(false);
    draft.location = r.optString(u"location");
    draft.notes = r.optString(u"notes");
    draft.url = r.optString(u"url");
    draft.attendees = optListOf<AttendeeDraft>(r, u"attendees").value_or(QList<AttendeeDraft>());
    draft.alarms = optListOf<Alarm>(r, u"alarms").value_or(QList<Alarm>());
    draft.recurrenceRule = optRecord<RecurrenceRule>(r, u"recurrence_rule");
    return draft;
}

QJsonObject CalendarEventDraft::toJson() const
{
    QJsonObject o {{u"title"_qs, title},
                   {u"start"_qs, start},
                   {u"end"_qs, end},
                   {u"all_day"_qs, allDay},
                   {u"attendees"_qs, arrayOf(attendees)},
                   {u"alarms"_qs, arrayOf(alarms)}};
    putOptional(o, u"calendar_id"_qs, calendarID);
    putOptional(o, u"location"_qs, location);
    putOptional(o, u"notes"_qs, notes);
    putOptional(o, u"url"_qs, url);
    if (recurrenceRule)
        o.insert(u"recurrence_rule"_qs, recurrenceRule->toJson());
    return o;
}

// Unlike the draft, nothing gets a default here, because absent means "leave unchanged". Adding
// value_or(false) to all_day, for example, would turn each patch that doesn't mention it into a
// change to a timed event. For the same reason an empty attendee or alarm list stays a present
// value.
EventPatch EventPatch::fromJson(const json::Reader &r)
{
    EventPatch patch;
    patch.title = r.optString(u"title");
    patch.start = r.optString(u"start");
    patch.end = r.optString(u"end");
    patch.allDay = r.optBool(u"all_day");
    patch.location = r.optString(u"location");
    patch.notes = r.optString(u"notes");
    patch.url = r.optString(u"url");
    patch.calendarID = r.optString(u"calendar_id");
    patch.attendees = optListOf<AttendeeDraft>(r, u"attendees");
    patch.alarms = optListOf<Alarm>(r, u"alarms");
    // JSON null reads as absent, so a patch can't express removing a rule. The update request
    // carries a separate clear_recurrence flag for that.
    patch.recurrenceRule = optRecord<RecurrenceRule>(r, u"recurrence_rule");
    return patch;
}

// Writes only the members that are set; a patch with no changes becomes an empty object.
QJsonObject EventPatch::toJson() const
{
    QJsonObject o;
    putOptional(o, u"title"_qs, title);
    putOptional(o, u"start"_qs, start);
    putOptional(o, u"end"_qs, end);
    putOptional(o, u"all_day"_qs, allDay);
    putOptional(o, u"location"_qs, location);
    putOptional(o, u"notes"_qs, notes);
    putOptional(o, u"url"_qs, url);
    putOptional(o, u"calendar_id"_qs, calendarID);
    if (attendees)
        o.insert(u"attendees"_qs, arrayOf(*attendees));
    if (alarms)
        o.insert(u"alarms"_qs, arrayOf(*alarms));
    if (recurrenceRule)
        o.insert(u"recurrence_rule"_qs, recurrenceRule->toJson());
    return o;
}

WriteEventResult WriteEventResult::fromJson(const json::Reader &r)
{
    return {r.string(u"id"), r.boolean(u"pending_remote_sync"), r.optBool(u"invitations_sent")};
}

QJsonObject WriteEventResult::toJson() const
{
    QJsonObject o {{u"id"_qs, id}, {u"pending_remote_sync"_qs, pendingRemoteSync}};
    // Three states are kept: true, false, and no key when nothing is known about invitations.
    putOptional(o, u"invitations_sent"_qs, invitationsSent);
    return o;
}

DeleteEventResult DeleteEventResult::fromJson(const json::Reader &r)
{
    return {r.boolean(u"ok"), r.boolean(u"pending_remote_sync")};
}

QJsonObject DeleteEventResult::toJson() const
{
    return {{u"ok"_qs, ok}, {u"pending_remote_sync"_qs, pendingRemoteSync}};
}

namespace {

namespace Status = ProtocolConstants::PermissionStatus;
namespace Scope = ProtocolConstants::EventScope;

// Both tables are indexed by the enum's value, so their order must match the enumerators in the
// header. Status::granted is entry 3 and CalendarPermissionStatus::granted has the value 3. A new
// enumerator needs its word at the same position, and an entry in the matching list of all values
// below.
constexpr QStringView statusWords[] = {Status::notDetermined, Status::restricted, Status::denied,
                                       Status::granted, Status::writeOnly};
constexpr QStringView scopeWords[] = {Scope::thisEvent, Scope::thisAndFuture, Scope::all};

// The inverse of toWord: the position of the word becomes the enum value. The comparison is exact,
// including case, and an unknown word gives nullopt so that the caller decides how to report it.
template<typename E, std::size_t N>
std::optional<E> fromWord(const QStringView (&words)[N], QStringView word)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == word)
            return E(i);
    }
    return std::nullopt;
}

} // namespace

// Requires one of the declared enumerators, as the value is used as an index without a range
// check.
QString toWord(CalendarPermissionStatus status)
{
    return statusWords[int(status)].toString();
}

std::optional<CalendarPermissionStatus> permissionStatusFromWord(QStringView word)
{
    return fromWord<CalendarPermissionStatus>(statusWords, word);
}

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// until the program ends.
const QList<CalendarPermissionStatus> &allPermissionStatuses()
{
    static const QList<CalendarPermissionStatus> all {
            CalendarPermissionStatus::notDetermined, CalendarPermissionStatus::restricted,
            CalendarPermissionStatus::denied, CalendarPermissionStatus::granted,
            CalendarPermissionStatus::writeOnly};
    return all;
}

QString toWord(EventScope scope)
{
    return scopeWords[int(scope)].toString();
}

std::optional<EventScope> eventScopeFromWord(QStringView word)
{
    return fromWord<EventScope>(scopeWords, word);
}

const QList<EventScope> &allEventScopes()
{
    static const QList<EventScope> all {EventScope::thisEvent, EventScope::thisAndFuture,
                                        EventScope::all};
    return all;
}

// Private, so errors come from the factories below. Kinds that have no status pass {}, which is
// notDetermined, the enumerator with value 0; m_status therefore has meaning only for
// permissionDenied.
CalendarRPCError::CalendarRPCError(Kind kind, QString message, CalendarPermissionStatus status,
                                   QString subject, QString detail)
    : Error(std::move(message))
    , m_kind(kind)
    , m_status(status)
    , m_subject(std::move(subject))
    , m_detail(std::move(detail))
{
}

// The status is used twice: as a word inside the message and as the value that toRPCError later
// puts into the details.
CalendarRPCError CalendarRPCError::permissionDenied(CalendarPermissionStatus currentStatus)
{
    return {Kind::permissionDenied,
            QStringLiteral("Calendar access %1; user must grant full access in Vantor Dadeziz "
                           "settings.")
                    .arg(toWord(currentStatus)),
            currentStatus};
}

CalendarRPCError CalendarRPCError::notFound(QString identifier)
{
    return {Kind::notFound,
            QStringLiteral("Calendar or event not found: ") + identifier,
            {},
            identifier};
}

// Both texts go into one arg() call, which replaces %1 and %2 in a single pass. With two chained
// calls, a "%2" inside the field text would be taken for a placeholder.
CalendarRPCError CalendarRPCError::invalidArgument(QString field, QString message)
{
    return {Kind::invalidArgument,
            QStringLiteral("Invalid argument for `%1`: %2").arg(field, message),
            {},
            field,
            message};
}

CalendarRPCError CalendarRPCError::readOnlyCalendar(QString calendarID)
{
    return {Kind::readOnlyCalendar,
            QStringLiteral("Calendar %1 is read-only (subscription / birthdays / feed).")
                    .arg(calendarID),
            {},
            calendarID};
}

// The message also serves as the subject, so subject() returns the same text as message() for this
// kind.
CalendarRPCError CalendarRPCError::internalError(QString message)
{
    return {Kind::internalError, message, {}, message};
}

CalendarRPCError CalendarRPCError::permissionNotDetermined()
{
    return {Kind::permissionNotDetermined,
            QStringLiteral("Calendar permission has not been requested yet; call "
                           "calendar.request_permission first.")};
}

CalendarRPCError CalendarRPCError::timeout()
{
    return {Kind::timeout, QStringLiteral("Operation timed out.")};
}

// The switch has no default, which lets the compiler warn when a Kind is added without a code. A
// value that matches no case would reach Q_UNREACHABLE, where behavior is undefined.
QString CalendarRPCError::wireCode() const
{
    switch (m_kind) {
    case Kind::permissionDenied:
        return u"calendar_permission_denied"_qs;
    case Kind::notFound:
        return u"not_found"_qs;
    case Kind::invalidArgument:
        return u"invalid_argument"_qs;
    case Kind::readOnlyCalendar:
        return u"read_only_calendar"_qs;
    case Kind::internalError:
        return u"internal_error"_qs;
    case Kind::permissionNotDetermined:
        return u"calendar_permission_not_determined"_qs;
    case Kind::timeout:
        return u"timeout"_qs;
    }
    Q_UNREACHABLE();
}

// Adds at most one detail, under a key that depends on the kind. A bad "start" field gives the
// code invalid_argument with details {"field": "start"}; the reason in m_detail isn't repeated
// there because the message already contains it.
RPCError CalendarRPCError::toRPCError() const
{
    RPCError error {wireCode(), message(), false, std::nullopt};
    auto detailsWith = [](const QString &key, const QString &value) {
        return JSONValue(JSONValue::Object {{key, value}});
    };
    switch (m_kind) {
    case Kind::permissionDenied:
        error.details = detailsWith(u"status"_qs, toWord(m_status));
        break;
    case Kind::notFound:
        error.details = detailsWith(u"identifier"_qs, m_subject);
        break;
    case Kind::invalidArgument:
        error.details = detailsWith(u"field"_qs, m_subject);
        break;
    case Kind::readOnlyCalendar:
        error.details = detailsWith(u"calendar_id"_qs, m_subject);
        break;
    // No details for these: the subject of internalError would only repeat the message, and the
    // other two have none.
    case Kind::internalError:
    case Kind::permissionNotDetermined:
    case Kind::timeout:
        break;
    }
    return error;
}

} // namespace vantor
