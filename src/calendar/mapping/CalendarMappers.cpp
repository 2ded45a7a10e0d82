/*
 * Translates between the calendar store's records and the records that travel over RPC. The
 * CalendarMappers half goes from store to wire, where event, source and recurrenceRule build whole
 * records out of the smaller mappers for dates, colours, addresses and words. The StoreWrites half
 * goes back and throws CalendarRPCError::invalidArgument for numbers the store cannot hold. No
 * state is kept between calls. The halves mirror each other: an all-day end loses a second on the
 * way out and regains it on the way in, and alarm offsets change sign.
 */
#include "calendar/mapping/CalendarMappers.h"

#include "core/Json.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vantor::calendar {

namespace {

// Indexed by store weekday minus one, Sunday first; dayCode and weekdayFromCode both depend on
// this order.
constexpr QStringView dayCodes[] = {u"SU", u"MO", u"TU", u"WE", u"TH", u"FR", u"SA"};

// A weekday outside 1 to 7 comes out as MO instead of reading past the table.
QString dayCode(int weekday)
{
    return (weekday >= 1 && weekday <= 7 ? dayCodes[weekday - 1] : dayCodes[1]).toString();
}

// An empty text counts as absent, so the record holds no value rather than an empty string.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// The largest interval and count the store's files can hold.
constexpr qint64 maxInterval = std::numeric_limits<qint16>::max();
constexpr qint64 maxOccurrenceCount = std::numeric_limits<qint32>::max();

} // namespace

namespace CalendarMappers {

QString formatDate(const QDateTime &instant)
{
    return json::formatInternetDate(instant, true);
}

std::optional<QDateTime> parseDate(QStringView text)
{
    std::optional<QDateTime> instant = json::tryParseEngineDate(text);
    // Written back in UTC, an instant that an offset moves past a four-digit
    // year ("9999-12-31T23:30:00-01:00") would go out as a text no reader
    // takes: it is refused as it comes in.
    if (instant) {
        const int year = instant->toUTC().date().year();
        if (year < 1 || year > 9999)
            return std::nullopt;
    }
    return instant;
}

// The source's title decides before its type does, and the first match wins: a title with both
// "google" and "outlook" in it gives google.
QString accountType(const StoreCalendar &calendar)
{
    const QString title = calendar.source.title.toLower();
    if (title.contains(u"icloud"))
        return CalendarAccountTypes::icloud.toString();
    if (title.contains(u"google"))
        return CalendarAccountTypes::google.toString();
    if (title.contains(u"exchange") || title.contains(u"office"))
        return CalendarAccountTypes::exchange.toString();
    if (title.contains(u"outlook"))
        return CalendarAccountTypes::outlook.toString();
    // Reached only when the title names none of the services above.
    switch (calendar.source.type) {
    case SourceType::local:
        return CalendarAccountTypes::local.toString();
    case SourceType::subscribed:
        return CalendarAccountTypes::subscription.toString();
    default:
        return CalendarAccountTypes::other.toString();
    }
}

QString colorHex(const QList<double> &components)
{
    // Turns a component on a 0 to 1 scale into two hex digits: 0.5 becomes 127.5, rounds to 128
    // and is written 80. A component that is not finite gives 00, because converting it to int
    // would be undefined.
    auto channel = [](double component) {
        const double scaled = std::round(component * 255); // halves away from zero
        // Outside what a colour holds: pinned to the nearest channel value.
        const int value = std::isfinite(scaled) ? int(std::clamp(scaled, 0.0, 255.0)) : 0;
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    };
    if (components.isEmpty())
        return QStringLiteral("#000000");
    // Two components {0.5, 1} give #808080; from three up, those past the third are ignored.
    if (components.size() < 3)
        return u'#' + channel(components[0]).repeated(3);
    return u'#' + channel(components[0]) + channel(components[1]) + channel(components[2]);
}

CalendarSource source(const StoreCalendar &calendar)
{
    // Filled by position, so a change in the order of CalendarSource's fields must be followed
    // here.
    return {calendar.identifier,
            calendar.title,
            accountType(calendar),
            colorHex(calendar.colorComponents),
            calendar.allowsContentModifications,
            false};
}

QString attendeeStatus(ParticipantStatus status)
{
    switch (status) {
    case ParticipantStatus::accepted:
        return CalendarAttendeeStatuses::accepted.toString();
    case ParticipantStatus::declined:
        return CalendarAttendeeStatuses::declined.toString();
    case ParticipantStatus::tentative:
        return CalendarAttendeeStatuses::tentative.toString();
    // Statuses without a case of their own are reported as still waiting for an answer.
    default:
        return CalendarAttendeeStatuses::needsAction.toString();
    }
}

std::optional<QString> address(const StoreParticipant &participant)
{
    const QString &text = participant.url;
    if (text.startsWith(QLatin1String("mailto:")))
        return text.mid(7);
    if (text.contains(u'@'))
        return text;
    return std::nullopt;
}

CalendarEvent event(const StoreEvent &store, bool occurrence)
{
    CalendarEvent event;
    // A detached occurrence, or an event with recurrence dates, counts as recurring even when it
    // carries no rule.
    event.isRecurring =
            !store.recurrenceRules.isEmpty() || store.isDetached || store.hasRecurrenceDates;
    // Fetched by identifier, only a detached occurrence is an instance; the event that carries the
    // rule stands for its series.
    event.isRecurringInstance = occurrence ? event.isRecurring : store.isDetached;
    event.start = formatDate(store.startDate);
    // The store's all-day end is exclusive, the wire's is the event's last second: midnight at the
    // start of the 5th goes out as 23:59:59 on the 4th. StoreWrites::storeEnd is the reverse, so
    // the two must change together.
    event.end = formatDate(store.isAllDay ? store.endDate.addSecs(-1) : store.endDate);
    for (const StoreParticipant &participant :
         store.attendees.value_or(QList<StoreParticipant>())) {
        // A participant without an address is left out, so this list can be shorter than the
        // store's.
        if (const std::optional<QString> email = address(participant))
            event.attendees << Attendee {*email, participant.name,
                                         attendeeStatus(participant.status)};
    }
    event.id = store.eventIdentifier.value_or(QString());
    event.calendarID = store.calendarIdentifier;
    event.title = store.title.value_or(QString());
    event.allDay = store.isAllDay;
    event.location = nonEmpty(store.location);
    event.notes = nonEmpty(store.notes);
    if (store.url)
        event.url = store.url->toString(QUrl::FullyEncoded);
    if (store.organizer)
        event.organizerEmail = address(*store.organizer);
    event.hasAlarms = store.alarms && !store.alarms->isEmpty();
    return event;
}

std::optional<Alarm> alarm(const StoreAlarm &alarm)
{
    // Tested before the cast below: converting a double that is not finite, or that does not fit a
    // qint64 (about 9.22e18), is undefined.
    if (alarm.absoluteDate || !std::isfinite(alarm.relativeOffsetSeconds)
        || std::abs(alarm.relativeOffsetSeconds) >= 9.2e18)
        return std::nullopt;
    // Offsets before the start are negative: -930 gives 930 seconds and then 15 minutes, the odd
    // 30 seconds dropped. An offset of 600 gives -600 and is refused, while 0 is an alarm at the
    // start itself.
    const qint64 before = -qint64(std::trunc(alarm.relativeOffsetSeconds));
    if (before < 0)
        return std::nullopt;
    return Alarm {before / 60};
}

QList<Alarm> alarms(const std::optional<QList<StoreAlarm>> &store)
{
    QList<Alarm> result;
    // Alarms that have no wire form are dropped without an error and the rest keep their order; an
    // absent list gives an empty one.
    for (const StoreAlarm &one : store.value_or(QList<StoreAlarm>())) {
        if (const std::optional<Alarm> mapped = alarm(one))
            result << *mapped;
    }
    return result;
}

RecurrenceRule recurrenceRule(const StoreRecurrenceRule &store)
{
    RecurrenceRule rule;
    switch (store.frequency) {
    case StoreFrequency::weekly:
        rule.frequency = CalendarRecurrenceFreqs::weekly.toString();
        break;
    case StoreFrequency::monthly:
        rule.frequency = CalendarRecurrenceFreqs::monthly.toString();
        break;
    case StoreFrequency::yearly:
        rule.frequency = CalendarRecurrenceFreqs::yearly.toString();
        break;
    case StoreFrequency::daily:
        rule.frequency = CalendarRecurrenceFreqs::daily.toString();
        break;
    }
    // An absent day list stays absent and an empty one stays empty; rawRRule writes no BYDAY for
    // either.
    if (store.daysOfTheWeek) {
        QStringList codes;
        for (int day : *store.daysOfTheWeek)
            codes << dayCode(day);
        rule.byDay = codes;
    }
    // The end date is taken before the count, and a count below 1 sets no end. rawRRule chooses in
    // the same way when it builds the text, so fields and text agree.
    if (store.end) {
        if (store.end->endDate)
            rule.endDate = formatDate(*store.end->endDate);
        else if (store.end->occurrenceCount >= 1)
            rule.occurrenceCount = store.end->occurrenceCount;
    }
    rule.interval = store.interval;
    // Comes after the fields above because it reuses the frequency word and the day codes.
    rule.rawRRule = rawRRule(store, rule.frequency, rule.byDay);
    return rule;
}

QString rawRRule(const StoreRecurrenceRule &rule, QStringView frequency,
                 const std::optional<QStringList> &codes)
{
    // A rule read from a file goes on as the file says it, also where the
    // structured fields cannot carry it (an hourly rule, the fourth
    // Thursday of November): never as another rule that looks valid.
    if (!rule.rruleText.isEmpty())
        return rule.rruleText;
    QStringList parts {QStringLiteral("FREQ=") + frequency.toString().toUpper()};
    // An RRULE without INTERVAL means 1, so the part is written from 2 up: a weekly rule of
    // interval 1 on Monday and Wednesday gives FREQ=WEEKLY;BYDAY=MO,WE.
    if (rule.interval > 1)
        parts << QStringLiteral("INTERVAL=%1").arg(rule.interval);
    if (codes && !codes->isEmpty())
        parts << QStringLiteral("BYDAY=") + codes->join(u',');
    if (rule.end) {
        if (rule.end->endDate)
            parts << QStringLiteral("UNTIL=")
                            + rule.end->endDate->toUTC().toString(
                                    QStringLiteral("yyyyMMdd'T'HHmmss"));
        else if (rule.end->occurrenceCount >= 1)
            parts << QStringLiteral("COUNT=%1").arg(rule.end->occurrenceCount);
    }
    return parts.join(u';');
}

} // namespace CalendarMappers

namespace StoreWrites {

// The reverse of dayCode, but strict: "we" is found at index 3 and gives 4, while an unknown code
// gives none instead of Monday.
std::optional<int> weekdayFromCode(QStringView code)
{
    const QString upper = code.toString().toUpper();
    for (int i = 0; i < 7; ++i) {
        if (dayCodes[i] == upper)
            return i + 1;
    }
    return std::nullopt;
}

StoreRecurrenceRule applyRecurrenceRule(const RecurrenceRule &rule)
{
    StoreRecurrenceRule store;
    if (rule.frequency == CalendarRecurrenceFreqs::weekly)
        store.frequency = StoreFrequency::weekly;
    else if (rule.frequency == CalendarRecurrenceFreqs::monthly)
        store.frequency = StoreFrequency::monthly;
    else if (rule.frequency == CalendarRecurrenceFreqs::yearly)
        store.frequency = StoreFrequency::yearly;
    else
        store.frequency = StoreFrequency::daily;
    if (rule.byDay) {
        QList<int> days;
        // Unknown codes are skipped; a list of nothing else still sets daysOfTheWeek, to an empty
        // list.
        for (const QString &code : *rule.byDay) {
            if (const std::optional<int> day = weekdayFromCode(code))
                days << *day;
        }
        store.daysOfTheWeek = days;
    }
    if (rule.endDate) {
        if (const std::optional<QDateTime> end = CalendarMappers::parseDate(*rule.endDate))
            store.end = StoreRecurrenceEnd {*end, 0};
    }
    // The count is used only when no end date was taken, so store.end never holds both. Counts
    // below 1 are ignored, while one above the store's range is refused rather than cut down.
    if (!store.end && rule.occurrenceCount && *rule.occurrenceCount >= 1) {
        if (*rule.occurrenceCount > maxOccurrenceCount)
            throw CalendarRPCError::invalidArgument(
                    QStringLiteral("occurrence_count"),
                    QStringLiteral("at most %1").arg(maxOccurrenceCount));
        store.end = StoreRecurrenceEnd {std::nullopt, *rule.occurrenceCount};
    }
    // Too large is an error, too small is not: 32768 throws, while 0 or a negative interval
    // becomes 1.
    if (rule.interval > maxInterval)
        throw CalendarRPCError::invalidArgument(QStringLiteral("interval"),
                                                QStringLiteral("at most %1").arg(maxInterval));
    store.interval = rule.interval >= 2 ? rule.interval : 1;
    return store;
}

QList<StoreAlarm> storeAlarms(const QList<Alarm> &alarms)
{
    // The store's alarm offsets are 32-bit seconds.
    constexpr qint64 limit = std::numeric_limits<qint32>::max() / 60;
    QList<StoreAlarm> store;
    for (const Alarm &alarm : alarms) {
        // The limit is 35791394 minutes. Checking it before the multiplication also keeps
        // minutesBefore * 60 from overflowing.
        if (alarm.minutesBefore > limit || alarm.minutesBefore < -limit)
            throw CalendarRPCError::invalidArgument(QStringLiteral("minutes_before"),
                                                    QStringLiteral("out of range"));
        // Store offsets count from the start, hence the change of sign: 15 minutes before becomes
        // -900 seconds.
        store << StoreAlarm {std::nullopt, double(-(alarm.minutesBefore * 60))};
    }
    return store;
}

QDateTime storeEnd(const QDateTime &wireEnd, bool allDay)
{
    return allDay ? wireEnd.addSecs(1) : wireEnd;
}

} // namespace StoreWrites

} // namespace vantor::calendar
