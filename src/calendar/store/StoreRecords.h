#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor::calendar {

// The calendar store's own view of calendars and events, before they become
// wire records. The store fills these from its files; tests build them by
// hand, also with account kinds and answers our own store never produces.

// The kind of account a calendar belongs to.
enum class SourceType { local, exchange, calDAV, mobileMe, subscribed, birthdays };

struct StoreSource
{
    QString title;
    SourceType type = SourceType::local;
};

struct StoreCalendar
{
    QString identifier;
    QString title;
    StoreSource source;
    // Red, green, blue (and alpha), each 0 to 1; one or two components
    // for a grey (white, alpha).
    QList<double> colorComponents;
    bool allowsContentModifications = true;
};

enum class ParticipantStatus {
    unknown,
    pending,
    accepted,
    declined,
    tentative,
    delegated,
    completed,
    inProcess,
};

struct StoreParticipant
{
    // "mailto:someone@example.com", or any other address form.
    QString url;
    std::optional<QString> name;
    ParticipantStatus status = ParticipantStatus::unknown;
};

struct StoreAlarm
{
    // An alarm at a fixed time; otherwise `relativeOffsetSeconds` from the
    // start (negative: before it).
    std::optional<QDateTime> absoluteDate;
    double relativeOffsetSeconds = 0;
};

enum class StoreFrequency { daily, weekly, monthly, yearly };

struct StoreRecurrenceEnd
{
    std::optional<QDateTime> endDate;
    qint64 occurrenceCount = 0;
};

struct StoreRecurrenceRule
{
    StoreFrequency frequency = StoreFrequency::daily;
    qint64 interval = 1;
    // Weekdays counted from Sunday = 1; absent when the rule names no days.
    std::optional<QList<int>> daysOfTheWeek;
    std::optional<StoreRecurrenceEnd> end;
    // The rule exactly as a calendar file gives it (RRULE text), for rules
    // the fields above cannot hold whole (an hourly frequency, months,
    // days of the month, set positions, numbered weekdays); empty for a
    // rule made from those fields.
    QString rruleText;

    bool operator==(const StoreRecurrenceRule &other) const
    {
        return frequency == other.frequency && interval == other.interval
                && daysOfTheWeek == other.daysOfTheWeek && endsEqual(other)
                && rruleText == other.rruleText;
    }

private:
    bool endsEqual(const StoreRecurrenceRule &other) const
    {
        if (end.has_value() != other.end.has_value())
            return false;
        return !end
                || (end->endDate == other.end->endDate
                    && end->occurrenceCount == other.end->occurrenceCount);
    }
};

struct StoreEvent
{
    std::optional<QString> eventIdentifier;
    QString calendarIdentifier;
    std::optional<QString> title;
    QDateTime startDate;
    // Exclusive: for an all-day event the first instant after it.
    QDateTime endDate;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    QList<StoreRecurrenceRule> recurrenceRules;
    // An occurrence of a series that was changed on its own.
    bool isDetached = false;
    // The series also recurs on dates listed one by one (RDATE).
    bool hasRecurrenceDates = false;
    std::optional<QList<StoreParticipant>> attendees;
    std::optional<StoreParticipant> organizer;
    std::optional<QList<StoreAlarm>> alarms;
};

} // namespace vantor::calendar
