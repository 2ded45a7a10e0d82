#include "calendar/store/CalendarStore.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/OnDemandLibrary.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

VANTOR_DEFINE_LOG(lcCalendarStore, "calendar-store")

namespace vantor::calendar {

namespace {

// Read and written only by the calendar store; the library is opened when
// the store first reads or writes a calendar.
#define VANTOR_LIBICAL_FUNCTIONS(F)       \
    F(icalcomponent_add_component)        \
    F(icalcomponent_add_property)         \
    F(icalcomponent_as_ical_string_r)     \
    F(icalcomponent_free)                 \
    F(icalcomponent_get_description)      \
    F(icalcomponent_get_first_component)  \
    F(icalcomponent_get_first_property)   \
    F(icalcomponent_get_location)         \
    F(icalcomponent_get_next_component)   \
    F(icalcomponent_get_next_property)    \
    F(icalcomponent_get_summary)          \
    F(icalcomponent_get_uid)              \
    F(icalcomponent_isa)                  \
    F(icalcomponent_new)                  \
    F(icalcomponent_new_clone)            \
    F(icalcomponent_remove_component)     \
    F(icalcomponent_remove_property)      \
    F(icaldurationtype_as_int)            \
    F(icaldurationtype_from_int)          \
    F(icaldurationtype_null_duration)     \
    F(icalerror_set_errors_are_fatal)     \
    F(icalmemory_free_buffer)             \
    F(icalparameter_get_cn)               \
    F(icalparameter_get_partstat)         \
    F(icalparameter_get_tzid)             \
    F(icalparameter_new_tzid)             \
    F(icalparser_parse_string)            \
    F(icalproperty_add_parameter)         \
    F(icalproperty_free)                  \
    F(icalproperty_get_attendee)          \
    F(icalproperty_get_dtend)             \
    F(icalproperty_get_dtstart)           \
    F(icalproperty_get_duration)          \
    F(icalproperty_get_exdate)            \
    F(icalproperty_get_first_parameter)   \
    F(icalproperty_get_organizer)         \
    F(icalproperty_get_recurrenceid)      \
    F(icalproperty_get_rrule)             \
    F(icalproperty_get_trigger)           \
    F(icalproperty_get_url)               \
    F(icalproperty_get_x)                 \
    F(icalproperty_get_x_name)            \
    F(icalproperty_new_action)            \
    F(icalproperty_new_created)           \
    F(icalproperty_new_description)       \
    F(icalproperty_new_dtend)             \
    F(icalproperty_new_dtstamp)           \
    F(icalproperty_new_dtstart)           \
    F(icalproperty_new_exdate)            \
    F(icalproperty_new_lastmodified)      \
    F(icalproperty_new_location)          \
    F(icalproperty_new_prodid)            \
    F(icalproperty_new_recurrenceid)      \
    F(icalproperty_new_rrule)             \
    F(icalproperty_new_summary)           \
    F(icalproperty_new_trigger)           \
    F(icalproperty_new_uid)               \
    F(icalproperty_new_url)               \
    F(icalproperty_new_version)           \
    F(icalproperty_new_x)                 \
    F(icalproperty_set_x_name)            \
    F(icalrecur_iterator_free)            \
    F(icalrecur_iterator_new)             \
    F(icalrecur_iterator_next)            \
    F(icalrecur_iterator_set_start)       \
    F(icalrecurrencetype_clear)           \
    F(icalrecurrencetype_day_day_of_week) \
    F(icaltime_from_timet_with_zone)      \
    F(icaltime_is_null_time)              \
    F(icaltime_is_utc)                    \
    F(icaltime_null_date)                 \
    F(icaltime_null_time)                 \
    F(icaltimezone_get_utc_timezone)

VANTOR_ON_DEMAND_LIBRARY(IcalFunctions, icalLibrary, VANTOR_LIBICAL_SONAME,
                         VANTOR_LIBICAL_FUNCTIONS)

// Only where requireIcal() or haveIcal() answered.
const IcalFunctions &ical()
{
    return icalLibrary().opened();
}

bool haveIcal()
{
    static const bool ready = [] {
        const IcalFunctions *f = icalLibrary().functions();
        // A malformed file is the reader's to skip, never the process's end.
        if (f)
            f->icalerror_set_errors_are_fatal(0);
        return f != nullptr;
    }();
    return ready;
}

void requireIcal()
{
    if (!haveIcal())
        throw CalendarStoreError(QStringLiteral("Calendars cannot be read or written: %1")
                                         .arg(icalLibrary().error()));
}

platform::LogLine logLine(const QString &message)
{
    return platform::LogLine(QStringLiteral("calendar-store"), message);
}

struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { ical().icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

std::optional<QString> optText(const char *value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

QByteArray tzidOf(icalproperty *property)
{
    if (!property)
        return {};
    icalparameter *parameter =
            ical().icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return parameter ? QByteArray(ical().icalparameter_get_tzid(parameter)) : QByteArray();
}

// A date is midnight local time (the store's all-day instants); a floating
// time is local time; a TZID that the system knows is honoured.
QDateTime toDateTime(const icaltimetype &time, const QByteArray &tzid)
{
    if (ical().icaltime_is_null_time(time))
        return {};
    const QDate date(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);
    const QTime clock(time.hour, time.minute, std::min(time.second, 59));
    if (ical().icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC);
    if (!tzid.isEmpty()) {
        const QTimeZone zone(tzid);
        if (zone.isValid())
            return QDateTime(date, clock, zone);
    }
    return QDateTime(date, clock, Qt::LocalTime);
}

icaltimetype utcTime(const QDateTime &instant)
{
    return ical().icaltime_from_timet_with_zone(time_t(instant.toSecsSinceEpoch()), 0,
                                                ical().icaltimezone_get_utc_timezone());
}

icaltimetype dateValue(const QDate &date)
{
    icaltimetype time = ical().icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.is_date = 1;
    return time;
}

// The same wall time in the zone and form of `like` (for recurrence starts).
icaltimetype fieldsLike(const QDateTime &instant, const icaltimetype &like, const QByteArray &tzid)
{
    QDateTime local;
    if (like.is_date || tzid.isEmpty())
        local = ical().icaltime_is_utc(like) ? instant.toUTC() : instant.toLocalTime();
    else
        local = instant.toTimeZone(QTimeZone(tzid));
    icaltimetype time = like;
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    if (!like.is_date) {
        time.hour = local.time().hour();
        time.minute = local.time().minute();
        time.second = local.time().second();
    }
    return time;
}

void removeAll(icalcomponent *component, icalproperty_kind kind)
{
    while (icalproperty *property = ical().icalcomponent_get_first_property(component, kind)) {
        ical().icalcomponent_remove_property(component, property);
        ical().icalproperty_free(property);
    }
}

void removeAlarms(icalcomponent *component)
{
    while (icalcomponent *alarm =
                   ical().icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT)) {
        ical().icalcomponent_remove_component(component, alarm);
        ical().icalcomponent_free(alarm);
    }
}

QString xProperty(icalcomponent *component, const char *name)
{
    for (icalproperty *property =
                 ical().icalcomponent_get_first_property(component, ICAL_X_PROPERTY);
         property; property = ical().icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstricmp(ical().icalproperty_get_x_name(property), name) == 0)
            return text(ical().icalproperty_get_x(property));
    }
    return {};
}

icalproperty *newX(const char *name, const QString &value)
{
    icalproperty *property = ical().icalproperty_new_x(value.toUtf8().constData());
    ical().icalproperty_set_x_name(property, name);
    return property;
}

ParticipantStatus participantStatus(icalproperty *property)
{
    icalparameter *parameter =
            ical().icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (!parameter)
        return ParticipantStatus::pending;
    switch (ical().icalparameter_get_partstat(parameter)) {
    case ICAL_PARTSTAT_ACCEPTED:
        return ParticipantStatus::accepted;
    case ICAL_PARTSTAT_DECLINED:
        return ParticipantStatus::declined;
    case ICAL_PARTSTAT_TENTATIVE:
        return ParticipantStatus::tentative;
    case ICAL_PARTSTAT_DELEGATED:
        return ParticipantStatus::delegated;
    case ICAL_PARTSTAT_COMPLETED:
        return ParticipantStatus::completed;
    case ICAL_PARTSTAT_INPROCESS:
        return ParticipantStatus::inProcess;
    case ICAL_PARTSTAT_NEEDSACTION:
        return ParticipantStatus::pending;
    default:
        return ParticipantStatus::unknown;
    }
}

StoreParticipant participant(icalproperty *property, const char *address)
{
    StoreParticipant result;
    result.url = text(address);
    if (icalparameter *cn = ical().icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        result.name = text(ical().icalparameter_get_cn(cn));
    result.status = participantStatus(property);
    return result;
}

StoreRecurrenceRule storeRule(const icalrecurrencetype &rule, const QByteArray &tzid)
{
    StoreRecurrenceRule result;
    switch (rule.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        result.frequency = StoreFrequency::weekly;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        result.frequency = StoreFrequency::monthly;
        break;
    case ICAL_YEARLY_RECURRENCE:
        result.frequency = StoreFrequency::yearly;
        break;
    default:
        result.frequency = StoreFrequency::daily;
        break;
    }
    result.interval = std::max<short>(rule.interval, 1);
    if (rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
        QList<int> days;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            days << int(ical().icalrecurrencetype_day_day_of_week(rule.by_day[i]));
        result.daysOfTheWeek = days;
    }
    if (!ical().icaltime_is_null_time(rule.until))
        result.end = StoreRecurrenceEnd {toDateTime(rule.until, tzid), 0};
    else if (rule.count > 0)
        result.end = StoreRecurrenceEnd {std::nullopt, rule.count};
    return result;
}

icalrecurrencetype icalRule(const StoreRecurrenceRule &rule)
{
    icalrecurrencetype result;
    ical().icalrecurrencetype_clear(&result);
    switch (rule.frequency) {
    case StoreFrequency::daily:
        result.freq = ICAL_DAILY_RECURRENCE;
        break;
    case StoreFrequency::weekly:
        result.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case StoreFrequency::monthly:
        result.freq = ICAL_MONTHLY_RECURRENCE;
        break;
    case StoreFrequency::yearly:
        result.freq = ICAL_YEARLY_RECURRENCE;
        break;
    }
    result.interval =
            short(std::clamp<qint64>(rule.interval, 1, std::numeric_limits<short>::max()));
    if (rule.daysOfTheWeek) {
        int slot = 0;
        for (int day : *rule.daysOfTheWeek) {
            if (day >= 1 && day <= 7 && slot < ICAL_BY_DAY_SIZE - 1)
                result.by_day[slot++] = short(day);
        }
    }
    if (rule.end) {
        if (rule.end->endDate)
            result.until = utcTime(*rule.end->endDate);
        else if (rule.end->occurrenceCount >= 1)
            result.count = int(
                    std::min<qint64>(rule.end->occurrenceCount, std::numeric_limits<int>::max()));
    }
    return result;
}

// The store's alarms of an event; relative triggers count from the start.
QList<StoreAlarm> readAlarms(icalcomponent *event)
{
    QList<StoreAlarm> alarms;
    for (icalcomponent *alarm =
                 ical().icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm; alarm = ical().icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *trigger =
                ical().icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            continue;
        const icaltriggertype value = ical().icalproperty_get_trigger(trigger);
        StoreAlarm one;
        if (!ical().icaltime_is_null_time(value.time))
            one.absoluteDate = toDateTime(value.time, tzidOf(trigger));
        else
            one.relativeOffsetSeconds = ical().icaldurationtype_as_int(value.duration);
        alarms << one;
    }
    return alarms;
}

bool sameAlarms(const QList<StoreAlarm> &a, const QList<StoreAlarm> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].absoluteDate != b[i].absoluteDate
            || a[i].relativeOffsetSeconds != b[i].relativeOffsetSeconds)
            return false;
    }
    return true;
}

} // namespace

// One series (or single event) of a calendar file, read once per file change.
struct CalendarStore::Series
{
    StoreEvent master;
    std::optional<icalrecurrencetype> rule;
    icaltimetype dtstart {};
    QByteArray tzid;
    qint64 durationSeconds = 0;
    qint64 durationDays = 0;
    // Sets: every occurrence of a series is looked up in both.
    QSet<QDateTime> exceptions;
    QList<StoreEvent> overrides;
    QSet<QDateTime> overrideStarts;
    // Which VEVENT of the file the master was read from.
    qsizetype position = -1;
};

struct CalendarStore::CalendarFile
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    Component root;
    StoreCalendar calendar;
    QList<Series> series;
};

namespace {

// Reads the fields of one VEVENT; none when it has no usable start.
std::optional<StoreEvent> readEvent(icalcomponent *component, const QString &calendarID)
{
    icalproperty *startProperty =
            ical().icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const icaltimetype start = ical().icalproperty_get_dtstart(startProperty);
    const QByteArray tzid = tzidOf(startProperty);
    StoreEvent event;
    event.startDate = toDateTime(start, tzid);
    if (!event.startDate.isValid())
        return std::nullopt;
    event.isAllDay = start.is_date;
    if (icalproperty *endProperty =
                ical().icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY))
        event.endDate = toDateTime(ical().icalproperty_get_dtend(endProperty), tzidOf(endProperty));
    else if (icalproperty *duration =
                     ical().icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY))
        event.endDate = event.startDate.addSecs(
                ical().icaldurationtype_as_int(ical().icalproperty_get_duration(duration)));
    if (!event.endDate.isValid() || event.endDate < event.startDate)
        event.endDate = event.isAllDay ? event.startDate.addDays(1) : event.startDate;
    if (const char *uid = ical().icalcomponent_get_uid(component))
        event.eventIdentifier = QString::fromUtf8(uid);
    event.calendarIdentifier = calendarID;
    if (ical().icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY))
        event.title = optText(ical().icalcomponent_get_summary(component));
    if (ical().icalcomponent_get_first_property(component, ICAL_LOCATION_PROPERTY))
        event.location = optText(ical().icalcomponent_get_location(component));
    if (ical().icalcomponent_get_first_property(component, ICAL_DESCRIPTION_PROPERTY))
        event.notes = optText(ical().icalcomponent_get_description(component));
    if (icalproperty *url = ical().icalcomponent_get_first_property(component, ICAL_URL_PROPERTY)) {
        const QUrl value(text(ical().icalproperty_get_url(url)));
        if (value.isValid() && !value.isEmpty())
            event.url = value;
    }
    for (icalproperty *rule =
                 ical().icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
         rule; rule = ical().icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY))
        event.recurrenceRules << storeRule(ical().icalproperty_get_rrule(rule), tzid);
    event.isDetached =
            ical().icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
    QList<StoreParticipant> attendees;
    for (icalproperty *attendee =
                 ical().icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY);
         attendee;
         attendee = ical().icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY))
        attendees << participant(attendee, ical().icalproperty_get_attendee(attendee));
    if (!attendees.isEmpty())
        event.attendees = attendees;
    if (icalproperty *organizer =
                ical().icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY))
        event.organizer = participant(organizer, ical().icalproperty_get_organizer(organizer));
    const QList<StoreAlarm> alarms = readAlarms(component);
    if (!alarms.isEmpty())
        event.alarms = alarms;
    return event;
}

void writeDates(icalcomponent *component, const StoreEvent &event)
{
    removeAll(component, ICAL_DTSTART_PROPERTY);
    removeAll(component, ICAL_DTEND_PROPERTY);
    removeAll(component, ICAL_DURATION_PROPERTY);
    if (event.isAllDay) {
        const QDate first = event.startDate.toLocalTime().date();
        const QDateTime end = event.endDate.toLocalTime();
        QDate last = end.time() == QTime(0, 0) ? end.date() : end.date().addDays(1);
        if (last <= first)
            last = first.addDays(1);
        ical().icalcomponent_add_property(component,
                                          ical().icalproperty_new_dtstart(dateValue(first)));
        ical().icalcomponent_add_property(component,
                                          ical().icalproperty_new_dtend(dateValue(last)));
    } else {
        ical().icalcomponent_add_property(
                component, ical().icalproperty_new_dtstart(utcTime(event.startDate)));
        ical().icalcomponent_add_property(component,
                                          ical().icalproperty_new_dtend(utcTime(event.endDate)));
    }
}

void writeText(icalcomponent *component, icalproperty_kind kind,
               const std::optional<QString> &value, icalproperty *(*make)(const char *))
{
    removeAll(component, kind);
    if (value)
        ical().icalcomponent_add_property(component, make(value->toUtf8().constData()));
}

void writeAlarms(icalcomponent *component, const QList<StoreAlarm> &alarms, const QString &title)
{
    removeAlarms(component);
    for (const StoreAlarm &alarm : alarms) {
        icaltriggertype trigger;
        if (alarm.absoluteDate) {
            trigger.time = utcTime(*alarm.absoluteDate);
            trigger.duration = ical().icaldurationtype_null_duration();
        } else {
            trigger.time = ical().icaltime_null_time();
            trigger.duration = ical().icaldurationtype_from_int(int(
                    std::clamp<double>(alarm.relativeOffsetSeconds, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max())));
        }
        icalcomponent *valarm = ical().icalcomponent_new(ICAL_VALARM_COMPONENT);
        ical().icalcomponent_add_property(valarm,
                                          ical().icalproperty_new_action(ICAL_ACTION_DISPLAY));
        ical().icalcomponent_add_property(
                valarm,
                ical().icalproperty_new_description(
                        (title.isEmpty() ? QStringLiteral("Reminder") : title)
                                .toUtf8()
                                .constData()));
        ical().icalcomponent_add_property(valarm, ical().icalproperty_new_trigger(trigger));
        ical().icalcomponent_add_component(component, valarm);
    }
}

void touch(icalcomponent *component)
{
    const icaltimetype now = utcTime(QDateTime::currentDateTimeUtc());
    removeAll(component, ICAL_DTSTAMP_PROPERTY);
    removeAll(component, ICAL_LASTMODIFIED_PROPERTY);
    ical().icalcomponent_add_property(component, ical().icalproperty_new_dtstamp(now));
    ical().icalcomponent_add_property(component, ical().icalproperty_new_lastmodified(now));
}

// Rewrites the managed fields in which `now` differs from `old` (all of
// them when there is no old event); recurrence only when `rules`.
void applyChanges(icalcomponent *component, const std::optional<StoreEvent> &old,
                  const StoreEvent &now, bool rules)
{
    if (!old || old->startDate != now.startDate || old->endDate != now.endDate
        || old->isAllDay != now.isAllDay)
        writeDates(component, now);
    if (!old || old->title != now.title)
        writeText(component, ICAL_SUMMARY_PROPERTY, now.title, ical().icalproperty_new_summary);
    if (!old || old->location != now.location)
        writeText(component, ICAL_LOCATION_PROPERTY, now.location,
                  ical().icalproperty_new_location);
    if (!old || old->notes != now.notes)
        writeText(component, ICAL_DESCRIPTION_PROPERTY, now.notes,
                  ical().icalproperty_new_description);
    if (!old || old->url != now.url) {
        std::optional<QString> url;
        if (now.url)
            url = now.url->toString(QUrl::FullyEncoded);
        writeText(component, ICAL_URL_PROPERTY, url, ical().icalproperty_new_url);
    }
    const QList<StoreAlarm> alarms = now.alarms.value_or(QList<StoreAlarm>());
    if (!old || !sameAlarms(old->alarms.value_or(QList<StoreAlarm>()), alarms))
        writeAlarms(component, alarms, now.title.value_or(QString()));
    if (rules && (!old || old->recurrenceRules != now.recurrenceRules)) {
        removeAll(component, ICAL_RRULE_PROPERTY);
        for (const StoreRecurrenceRule &rule : now.recurrenceRules)
            ical().icalcomponent_add_property(component,
                                              ical().icalproperty_new_rrule(icalRule(rule)));
        if (now.recurrenceRules.isEmpty()) {
            removeAll(component, ICAL_EXDATE_PROPERTY);
            removeAll(component, ICAL_RDATE_PROPERTY);
        }
    }
    touch(component);
}

bool isMaster(icalcomponent *event)
{
    return event && !ical().icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
}

// The VEVENT components of one stored event in `root`: the master it was
// read from (the `position`th VEVENT) first, then any other master with its
// UID (a file should hold one, but files merged from several exports repeat
// UIDs, and the store skips masters it cannot read), then its overrides.
// Changes go to the first; a removal of the whole series takes them all.
// Empty when that component is not a master with a UID.
QList<icalcomponent *> componentsOf(icalcomponent *root, qsizetype position)
{
    icalcomponent *master = ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    for (qsizetype i = 0; master && i < position; ++i)
        master = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT);
    if (!isMaster(master) || !ical().icalcomponent_get_uid(master))
        return {};
    const QByteArray uid(ical().icalcomponent_get_uid(master));
    QList<icalcomponent *> masters {master};
    QList<icalcomponent *> overrides;
    for (icalcomponent *event =
                 ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const char *id = ical().icalcomponent_get_uid(event);
        if (event == master || !id || uid != id)
            continue;
        if (isMaster(event))
            masters.append(event);
        else
            overrides.append(event);
    }
    return masters + overrides;
}

QByteArray serialize(icalcomponent *root)
{
    char *raw = ical().icalcomponent_as_ical_string_r(root);
    const QByteArray bytes(raw);
    ical().icalmemory_free_buffer(raw);
    return bytes;
}

// The calendar of an iCalendar text (the first one, when a file holds
// several); none when the text holds none.
Component parseCalendar(const QByteArray &text)
{
    icalcomponent *parsed = ical().icalparser_parse_string(text.constData());
    if (parsed && ical().icalcomponent_isa(parsed) == ICAL_XROOT_COMPONENT) {
        icalcomponent *first =
                ical().icalcomponent_get_first_component(parsed, ICAL_VCALENDAR_COMPONENT);
        if (first)
            ical().icalcomponent_remove_component(parsed, first);
        ical().icalcomponent_free(parsed);
        parsed = first;
    }
    if (parsed && ical().icalcomponent_isa(parsed) != ICAL_VCALENDAR_COMPONENT) {
        ical().icalcomponent_free(parsed);
        parsed = nullptr;
    }
    return Component(parsed);
}

Component newCalendar(const QString &title, bool readOnly, const QString &colorHex)
{
    Component root(ical().icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    ical().icalcomponent_add_property(
            root.get(), ical().icalproperty_new_prodid("-//Vantor Dadeziz//Calendar//EN"));
    ical().icalcomponent_add_property(root.get(), ical().icalproperty_new_version("2.0"));
    ical().icalcomponent_add_property(root.get(), newX("X-WR-CALNAME", title));
    ical().icalcomponent_add_property(root.get(), newX("X-VANTOR-COLOR", colorHex));
    if (readOnly)
        ical().icalcomponent_add_property(root.get(), newX("X-VANTOR-READ-ONLY", u"TRUE"_qs));
    return root;
}

QList<double> colorComponents(const QString &hex)
{
    if (hex.size() < 7 || !hex.startsWith(u'#'))
        return {0.2, 0.47, 0.96};
    QList<double> components;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = hex.mid(1 + 2 * i, 2).toInt(&ok, 16);
        components << (ok ? value / 255.0 : 0.0);
    }
    return components;
}

} // namespace

CalendarStore::CalendarStore(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watch();
        Q_EMIT changed();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watch();
        Q_EMIT changed();
    });
    if (QDir().mkpath(m_folder))
        QFile::setPermissions(
                m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    watch();
}

CalendarStore::~CalendarStore() = default;

QString CalendarStore::defaultFolder()
{
    return platform::Paths::appDataDir() + QStringLiteral("/calendars");
}

void CalendarStore::watch()
{
    if (!m_watcher.directories().contains(m_folder) && QFileInfo(m_folder).isDir())
        m_watcher.addPath(m_folder);
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.ics")}, QDir::Files);
    QStringList paths;
    for (const QString &name : files)
        paths << QDir(m_folder).filePath(name);
    const QStringList watched = m_watcher.files();
    for (const QString &path : paths) {
        if (!watched.contains(path))
            m_watcher.addPath(path);
    }
}

void CalendarStore::refresh()
{
    // Without the library no calendar can be read: the store shows none, and
    // a change is refused with the reason.
    if (!haveIcal()) {
        m_files.clear();
        return;
    }
    QDir dir(m_folder);
    const QString defaultPath = dir.filePath(defaultCalendarID.toString() + u".ics");
    if (!QFileInfo::exists(defaultPath)) {
        // The first use: a writable calendar for new events.
        const Component root =
                newCalendar(QStringLiteral("Calendar"), false, QStringLiteral("#3478F6"));
        if (const auto failure = platform::tryWriteFileAtomically(
                    defaultPath, serialize(root.get()),
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            qCWarning(lcCalendarStore).noquote()
                    << logLine(QStringLiteral("cannot create the default calendar"))
                               .kv(u"error", *failure)
                               .text();
    }
    std::vector<std::unique_ptr<CalendarFile>> files;
    const QFileInfoList entries =
            dir.entryInfoList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString id = entry.completeBaseName();
        auto existing = std::find_if(m_files.begin(), m_files.end(), [&](const auto &file) {
            return file && file->calendar.identifier == id;
        });
        if (existing != m_files.end() && (*existing)->modified == entry.lastModified()
            && (*existing)->size == entry.size()) {
            files.push_back(std::move(*existing));
            continue;
        }
        auto file = std::make_unique<CalendarFile>();
        file->path = entry.filePath();
        file->modified = entry.lastModified();
        file->size = entry.size();
        QString why;
        QByteArray bytes;
        if (entry.size() > maxFileBytes) {
            why = QStringLiteral("file too large");
        } else {
            QFile in(entry.filePath());
            if (!in.open(QIODevice::ReadOnly))
                why = in.errorString();
            else
                bytes = in.readAll();
        }
        if (why.isEmpty()) {
            // Read in the form the store writes: libical writes a value
            // without the blanks around it or the carriage returns inside
            // it, and any save rewrites the whole file. Read as written from
            // the start, an event keeps its identifier and texts across
            // saves, its own and its neighbours'.
            if (const Component parsed = parseCalendar(bytes))
                file->root = parseCalendar(serialize(parsed.get()));
            if (!file->root)
                why = QStringLiteral("not an iCalendar file");
        }
        if (!why.isEmpty()) {
            qCWarning(lcCalendarStore).noquote()
                    << logLine(QStringLiteral("skipping unreadable calendar file"))
                               .kv(u"path", entry.filePath())
                               .kv(u"error", why)
                               .text();
            continue;
        }
        icalcomponent *root = file->root.get();
        StoreCalendar &calendar = file->calendar;
        calendar.identifier = id;
        calendar.title = xProperty(root, "X-WR-CALNAME");
        if (calendar.title.isEmpty())
            calendar.title = id;
        calendar.colorComponents = colorComponents(xProperty(root, "X-VANTOR-COLOR"));
        calendar.allowsContentModifications =
                xProperty(root, "X-VANTOR-READ-ONLY").compare(u"TRUE", Qt::CaseInsensitive) != 0;
        calendar.source = calendar.allowsContentModifications
                ? StoreSource {QStringLiteral("On this computer"), SourceType::local}
                : StoreSource {QStringLiteral("Subscriptions"), SourceType::subscribed};
        QHash<QString, qsizetype> masters;
        QList<std::pair<QString, icalcomponent *>> overrides;
        qsizetype position = -1;
        for (icalcomponent *event =
                     ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
             event; event = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            ++position;
            const std::optional<StoreEvent> read = readEvent(event, id);
            if (!read || !read->eventIdentifier) {
                qCWarning(lcCalendarStore).noquote()
                        << logLine(QStringLiteral("skipping an event without start or UID"))
                                   .kv(u"path", entry.filePath())
                                   .text();
                continue;
            }
            if (read->isDetached) {
                overrides.append({*read->eventIdentifier, event});
                continue;
            }
            Series series;
            series.master = *read;
            series.position = position;
            icalproperty *start =
                    ical().icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
            series.dtstart = ical().icalproperty_get_dtstart(start);
            series.tzid = tzidOf(start);
            series.durationSeconds = read->startDate.secsTo(read->endDate);
            series.durationDays = read->startDate.date().daysTo(read->endDate.date());
            if (icalproperty *rule =
                        ical().icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
                series.rule = ical().icalproperty_get_rrule(rule);
            for (icalproperty *exdate =
                         ical().icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
                 exdate;
                 exdate = ical().icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
                series.exceptions << toDateTime(ical().icalproperty_get_exdate(exdate),
                                                tzidOf(exdate));
            // A repeated UID: its overrides belong to the first master, the
            // one found under that identifier.
            if (!masters.contains(*read->eventIdentifier))
                masters.insert(*read->eventIdentifier, qsizetype(file->series.size()));
            file->series.append(series);
        }
        for (const auto &[uid, event] : overrides) {
            const auto master = masters.constFind(uid);
            if (master == masters.constEnd())
                continue;
            Series &series = file->series[*master];
            icalproperty *recurrence =
                    ical().icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            series.overrideStarts << toDateTime(ical().icalproperty_get_recurrenceid(recurrence),
                                                tzidOf(recurrence));
            series.overrides << *readEvent(event, id);
        }
        files.push_back(std::move(file));
    }
    std::stable_sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        const bool aDefault = a->calendar.identifier == defaultCalendarID;
        const bool bDefault = b->calendar.identifier == defaultCalendarID;
        if (aDefault != bDefault)
            return aDefault;
        return a->calendar.identifier < b->calendar.identifier;
    });
    m_files = std::move(files);
}

CalendarStore::CalendarFile *CalendarStore::fileOf(const QString &identifier)
{
    for (const auto &file : m_files) {
        if (file->calendar.identifier == identifier)
            return file.get();
    }
    return nullptr;
}

std::pair<CalendarStore::CalendarFile *, const CalendarStore::Series *>
CalendarStore::find(const QString &identifier)
{
    for (const auto &file : m_files) {
        for (const Series &series : file->series) {
            if (series.master.eventIdentifier == identifier)
                return {file.get(), &series};
        }
    }
    return {nullptr, nullptr};
}

QList<StoreCalendar> CalendarStore::calendars()
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QList<StoreCalendar> result;
    for (const auto &file : m_files)
        result << file->calendar;
    return result;
}

std::optional<StoreCalendar> CalendarStore::calendar(const QString &identifier)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    if (CalendarFile *file = fileOf(identifier))
        return file->calendar;
    return std::nullopt;
}

std::optional<StoreCalendar> CalendarStore::defaultCalendarForNewEvents()
{
    QMutexLocker lock(&m_mutex);
    refresh();
    CalendarFile *file = fileOf(defaultCalendarID.toString());
    if (file && file->calendar.allowsContentModifications)
        return file->calendar;
    return std::nullopt;
}

QList<StoreEvent> CalendarStore::events(const QDateTime &start, const QDateTime &end,
                                        const std::optional<QStringList> &calendarIDs)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QList<StoreEvent> result;
    auto overlaps = [&](const QDateTime &from, const QDateTime &to) {
        return from < end && (to > start || from >= start);
    };
    // Once the budget is spent, series are no longer expanded; single
    // events and moved occurrences are still listed.
    int budget = maxOccurrencesPerListing;
    for (const auto &file : m_files) {
        if (calendarIDs && !calendarIDs->contains(file->calendar.identifier))
            continue;
        for (const Series &series : file->series) {
            for (const StoreEvent &detached : series.overrides) {
                if (overlaps(detached.startDate, detached.endDate))
                    result << detached;
            }
            if (!series.rule) {
                if (overlaps(series.master.startDate, series.master.endDate))
                    result << series.master;
                continue;
            }
            if (budget <= 0)
                continue;
            icalrecur_iterator *it = ical().icalrecur_iterator_new(*series.rule, series.dtstart);
            if (!it)
                continue;
            const QDateTime skipTo = start.addSecs(-series.durationSeconds).addDays(-1);
            if (series.rule->count == 0 && skipTo > series.master.startDate)
                ical().icalrecur_iterator_set_start(
                        it, fieldsLike(skipTo, series.dtstart, series.tzid));
            for (;;) {
                if (budget-- == 0) {
                    qCWarning(lcCalendarStore).noquote()
                            << logLine(QStringLiteral("listing cut short: too many occurrences"))
                                       .kv(u"path", file->path)
                                       .kv(u"limit", qint64(maxOccurrencesPerListing))
                                       .text();
                    break;
                }
                const icaltimetype next = ical().icalrecur_iterator_next(it);
                if (ical().icaltime_is_null_time(next))
                    break;
                const QDateTime from = toDateTime(next, series.tzid);
                if (!from.isValid() || from >= end)
                    break;
                if (series.exceptions.contains(from) || series.overrideStarts.contains(from))
                    continue;
                const QDateTime to = series.master.isAllDay ? from.addDays(series.durationDays)
                                                            : from.addSecs(series.durationSeconds);
                if (!overlaps(from, to))
                    continue;
                StoreEvent occurrence = series.master;
                occurrence.startDate = from;
                occurrence.endDate = to;
                result << occurrence;
            }
            ical().icalrecur_iterator_free(it);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const StoreEvent &a, const StoreEvent &b) {
        return a.startDate < b.startDate;
    });
    return result;
}

std::optional<StoreEvent> CalendarStore::event(const QString &identifier)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const auto [file, series] = find(identifier);
    if (!series)
        return std::nullopt;
    return series->master;
}

void CalendarStore::write(CalendarFile &file, const QByteArray &bytes)
{
    try {
        platform::writeFileAtomically(file.path, bytes,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const platform::FileWriteError &error) {
        throw CalendarStoreError(error.message());
    }
    // Read back at the next operation.
    file.size = -1;
}

QString CalendarStore::save(const StoreEvent &event, StoreSpan span)
{
    requireIcal();
    QMutexLocker lock(&m_mutex);
    refresh();
    CalendarFile *target = fileOf(event.calendarIdentifier);
    if (!target)
        throw CalendarStoreError(
                QStringLiteral("The calendar %1 does not exist.").arg(event.calendarIdentifier));
    if (!target->calendar.allowsContentModifications)
        throw CalendarStoreError(
                QStringLiteral("The calendar %1 is read-only.").arg(event.calendarIdentifier));

    if (!event.eventIdentifier || event.eventIdentifier->isEmpty()) {
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        Component root(ical().icalcomponent_new_clone(target->root.get()));
        icalcomponent *component = ical().icalcomponent_new(ICAL_VEVENT_COMPONENT);
        ical().icalcomponent_add_property(component,
                                          ical().icalproperty_new_uid(uid.toUtf8().constData()));
        ical().icalcomponent_add_property(
                component,
                ical().icalproperty_new_created(utcTime(QDateTime::currentDateTimeUtc())));
        applyChanges(component, std::nullopt, event, true);
        ical().icalcomponent_add_component(root.get(), component);
        write(*target, serialize(root.get()));
        return uid;
    }

    const QString uid = *event.eventIdentifier;
    const auto [source, series] = find(uid);
    if (!series)
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(uid));
    const StoreEvent old = series->master;
    const bool recurring = !old.recurrenceRules.isEmpty();
    Component sourceRoot(ical().icalcomponent_new_clone(source->root.get()));
    QList<icalcomponent *> components = componentsOf(sourceRoot.get(), series->position);
    if (components.isEmpty())
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(uid));

    if (recurring && span == StoreSpan::thisEvent && source == target) {
        // Only the first occurrence changes: it becomes an override of its own.
        icalcomponent *master = components.first();
        icalproperty *start =
                ical().icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
        const QDateTime firstStart =
                toDateTime(ical().icalproperty_get_dtstart(start), tzidOf(start));
        icalcomponent *detached = nullptr;
        for (icalcomponent *candidate : components.mid(1)) {
            icalproperty *id =
                    ical().icalcomponent_get_first_property(candidate, ICAL_RECURRENCEID_PROPERTY);
            if (id
                && toDateTime(ical().icalproperty_get_recurrenceid(id), tzidOf(id)) == firstStart)
                detached = candidate;
        }
        if (!detached) {
            detached = ical().icalcomponent_new_clone(master);
            removeAll(detached, ICAL_RRULE_PROPERTY);
            removeAll(detached, ICAL_EXDATE_PROPERTY);
            removeAll(detached, ICAL_RDATE_PROPERTY);
            icalproperty *id =
                    ical().icalproperty_new_recurrenceid(ical().icalproperty_get_dtstart(start));
            if (const QByteArray tzid = tzidOf(start); !tzid.isEmpty())
                ical().icalproperty_add_parameter(id,
                                                  ical().icalparameter_new_tzid(tzid.constData()));
            ical().icalcomponent_add_property(detached, id);
            ical().icalcomponent_add_component(sourceRoot.get(), detached);
        }
        applyChanges(detached, old, event, false);
        write(*source, serialize(sourceRoot.get()));
        return uid;
    }

    applyChanges(components.first(), old, event, true);
    if (source == target) {
        write(*source, serialize(sourceRoot.get()));
        return uid;
    }
    // A move: the series goes to the new calendar first, so a failure
    // leaves a copy rather than nothing.
    Component targetRoot(ical().icalcomponent_new_clone(target->root.get()));
    for (icalcomponent *component : std::as_const(components)) {
        ical().icalcomponent_remove_component(sourceRoot.get(), component);
        ical().icalcomponent_add_component(targetRoot.get(), component);
    }
    write(*target, serialize(targetRoot.get()));
    write(*source, serialize(sourceRoot.get()));
    return uid;
}

void CalendarStore::remove(const QString &identifier, StoreSpan span)
{
    requireIcal();
    QMutexLocker lock(&m_mutex);
    refresh();
    const auto [file, series] = find(identifier);
    if (!series)
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(identifier));
    if (!file->calendar.allowsContentModifications)
        throw CalendarStoreError(
                QStringLiteral("The calendar %1 is read-only.").arg(file->calendar.identifier));
    Component root(ical().icalcomponent_new_clone(file->root.get()));
    const QList<icalcomponent *> components = componentsOf(root.get(), series->position);
    if (components.isEmpty())
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(identifier));
    if (series->rule && span == StoreSpan::thisEvent) {
        // The first occurrence goes: an exception date, and its override.
        icalcomponent *master = components.first();
        icalproperty *start =
                ical().icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
        const QDateTime firstStart =
                toDateTime(ical().icalproperty_get_dtstart(start), tzidOf(start));
        icalproperty *exdate =
                ical().icalproperty_new_exdate(ical().icalproperty_get_dtstart(start));
        if (const QByteArray tzid = tzidOf(start); !tzid.isEmpty())
            ical().icalproperty_add_parameter(exdate,
                                              ical().icalparameter_new_tzid(tzid.constData()));
        ical().icalcomponent_add_property(master, exdate);
        for (icalcomponent *candidate : components.mid(1)) {
            icalproperty *id =
                    ical().icalcomponent_get_first_property(candidate, ICAL_RECURRENCEID_PROPERTY);
            if (id
                && toDateTime(ical().icalproperty_get_recurrenceid(id), tzidOf(id)) == firstStart) {
                ical().icalcomponent_remove_component(root.get(), candidate);
                ical().icalcomponent_free(candidate);
            }
        }
        touch(master);
    } else {
        for (icalcomponent *component : components) {
            ical().icalcomponent_remove_component(root.get(), component);
            ical().icalcomponent_free(component);
        }
    }
    write(*file, serialize(root.get()));
}

QString CalendarStore::addCalendar(const QString &identifier, const QString &title, bool readOnly,
                                   const QString &colorHex)
{
    requireIcal();
    QMutexLocker lock(&m_mutex);
    const Component root = newCalendar(title, readOnly, colorHex);
    const QString path = QDir(m_folder).filePath(identifier + u".ics");
    try {
        platform::writeFileAtomically(path, serialize(root.get()),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const platform::FileWriteError &error) {
        throw CalendarStoreError(error.message());
    }
    return identifier;
}

} // namespace vantor::calendar
