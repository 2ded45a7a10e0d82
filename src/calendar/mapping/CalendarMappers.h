#pragma once

#include "calendar/store/StoreRecords.h"
#include "engine/rpc/CalendarRecords.h"
#include "engine/rpc/RPCProtocol.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantor::calendar {

// The words of the wire's enumerated text fields.
namespace CalendarAccountTypes = ProtocolConstants::AccountType;
namespace CalendarAttendeeStatuses = ProtocolConstants::AttendeeStatus;
namespace CalendarRecurrenceFreqs = ProtocolConstants::RecurrenceFrequency;

// Store records to wire records. Pure functions: they read what they are
// given and change nothing.
namespace CalendarMappers {

// UTC with three fractional digits and Z: 2025-03-04T08:30:00.000Z.
QString formatDate(const QDateTime &instant);
// An internet date-time with a zone (Z or an offset), with or without a
// fraction, whose UTC year is 1 to 9999 (what formatDate can write); none
// for anything else.
std::optional<QDateTime> parseDate(QStringView text);

QString accountType(const StoreCalendar &calendar);
// "#RRGGBB" in upper case; a grey of one or two components uses the first
// for all three channels.
QString colorHex(const QList<double> &components);
// default_for_new_events is left false: the listing sets it.
CalendarSource source(const StoreCalendar &calendar);
// Without recurrence rule and alarms. `occurrence`: listed from a range
// (a recurring event then counts as an instance) rather than fetched by id.
CalendarEvent event(const StoreEvent &event, bool occurrence);
QString attendeeStatus(ParticipantStatus status);
// The address of a participant: after "mailto:", or the whole text when it
// holds an "@"; none otherwise.
std::optional<QString> address(const StoreParticipant &participant);
// None for an absolute alarm or one after the start.
std::optional<Alarm> alarm(const StoreAlarm &alarm);
QList<Alarm> alarms(const std::optional<QList<StoreAlarm>> &alarms);
RecurrenceRule recurrenceRule(const StoreRecurrenceRule &rule);
// FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10; a rule read from a file is
// its file's text.
QString rawRRule(const StoreRecurrenceRule &rule, QStringView frequency,
                 const std::optional<QStringList> &dayCodes);

} // namespace CalendarMappers

// Wire records to store records.
namespace StoreWrites {

// Store weekday (Sunday = 1) of a two-letter code, in any letter case.
std::optional<int> weekdayFromCode(QStringView code);
// The store rule a wire rule asks for; raw_rrule is not read. Unknown
// frequency words build a daily rule, an interval below 2 means 1, an
// end_date that does not parse falls back to occurrence_count.
StoreRecurrenceRule applyRecurrenceRule(const RecurrenceRule &rule);
// minutes_before values as alarms before the start, in the wire's order.
// Throws CalendarRPCError::invalidArgument("minutes_before") for a value
// whose seconds the store cannot hold (32 bits).
QList<StoreAlarm> storeAlarms(const QList<Alarm> &alarms);
// The store's exclusive end of an all-day event: the wire's last second + 1 s.
QDateTime storeEnd(const QDateTime &wireEnd, bool allDay);

} // namespace StoreWrites

} // namespace vantor::calendar
