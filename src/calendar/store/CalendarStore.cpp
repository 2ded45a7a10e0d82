/*
 * Keeps calendars as iCalendar files, one .ics file per calendar in a single folder, and answers
 * listings and changes from a parsed copy of each. Reading calls and changes to events take the
 * mutex and refresh first: unchanged files are reused by time and size, and the others are read on
 * the global thread pool. Reading turns a file into series with their rule, dates, exceptions and
 * overrides, and a listing expands these within the asked range. Changes edit a clone of the
 * parsed tree, write it atomically and mark the cached copy stale. libical is opened on demand, so
 * haveIcal() or requireIcal() has to answer before ical() is used.
 */
#include "calendar/store/CalendarStore.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/OnDemandLibrary.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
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
    F(icalcomponent_get_timezone)         \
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
    F(icalparameter_get_related)          \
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
    F(icalproperty_get_rdate)             \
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
    F(icalrecurrencetype_as_string_r)     \
    F(icalrecurrencetype_clear)           \
    F(icalrecurrencetype_from_string)     \
    F(icalrecurrencetype_day_day_of_week) \
    F(icalrecurrencetype_day_position)    \
    F(icaltime_adjust)                    \
    F(icaltime_as_timet_with_zone)        \
    F(icaltime_from_timet_with_zone)      \
    F(icaltime_is_null_time)              \
    F(icaltime_is_utc)                    \
    F(icaltime_null_date)                 \
    F(icaltime_null_time)                 \
    F(icaltimezone_get_utc_timezone)

// Calls to libical go through members of IcalFunctions named in the list above, so a function
// newly used in this code has to be added there first.
VANTOR_ON_DEMAND_LIBRARY(IcalFunctions, icalLibrary, VANTOR_LIBICAL_SONAME,
                         VANTOR_LIBICAL_FUNCTIONS)

// Only where requireIcal() or haveIcal() answered.
const IcalFunctions &ical()
{
    return icalLibrary().opened();
}

// The static local runs the lambda once, even when several threads arrive together, and keeps the
// answer for the life of the process, a failure to open the library included.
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

// For the operations that change something: they must fail with a reason. Reading goes through
// haveIcal() in refresh() instead and shows no calendars.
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

// Frees a whole component tree through its root. A component taken out with
// icalcomponent_remove_component no longer belongs to the tree, so whoever takes it out has to
// free it or add it to another.
struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { ical().icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A null pointer gives a null QString, so callers can hand over what a libical getter returned
// without checking it.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Keeps a missing value apart from an empty one, which text() does not.
std::optional<QString> optText(const char *value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// An empty result stands for both a missing property and a property without TZID; zoneRule() reads
// it as floating time.
QByteArray tzidOf(icalproperty *property)
{
    if (!property)
        return {};
    icalparameter *parameter =
            ical().icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return parameter ? QByteArray(ical().icalparameter_get_tzid(parameter)) : QByteArray();
}

// How the times of one TZID read. A file's own VTIMEZONE comes first; then
// an IANA name, also at the end of a longer one ("/mozilla.org/20050126_1/
// Europe/Berlin", "/freeassociation.sourceforge.net/Tzfile/Europe/Berlin");
// then a Windows name ("W. Europe Standard Time"); only a TZID none of these
// knows is floating time.
struct ZoneRule
{
    // Says which member below counts: `vtimezone` for a zone defined in the file, `zone` for a
    // system zone, neither for floating time.
    enum class Kind { floating, vtimezone, system };
    Kind kind = Kind::floating;
    // Belongs to the calendar component the TZID was looked up in.
    icaltimezone *vtimezone = nullptr;
    // Valid when `kind` is system; otherwise left as constructed or as the failed lookup gave it.
    QTimeZone zone;
};

QTimeZone systemZoneNamed(const QByteArray &tzid)
{
    // Any zone the system's zone data holds, not only those its zone table
    // lists: the table leaves out the older names ("Asia/Calcutta") that
    // the Windows names map to and older files use, and the "Etc/" zones.
    const auto zone = [](const QByteArray &id) {
        return id.isEmpty() ? QTimeZone() : QTimeZone(id);
    };
    if (const QTimeZone named = zone(tzid); named.isValid())
        return named;
    // Tries the tails of the name from the longest to the shortest.
    // "/mozilla.org/20050126_1/Europe/Berlin" splits into an empty part and four names; the tails
    // starting at "mozilla.org" and "20050126_1" name no zone, and the next one, "Europe/Berlin",
    // does.
    const QList<QByteArray> parts = tzid.split('/');
    for (qsizetype first = 1; first < parts.size(); ++first)
        if (const QTimeZone named = zone(parts.mid(first).join('/')); named.isValid())
            return named;
    // An unknown Windows name maps to an empty identifier, which the lambda turns into an invalid
    // zone, so callers need to test isValid() and nothing else.
    return zone(QTimeZone::windowsIdToDefaultIanaId(tzid.trimmed()));
}

// The rule can point into `calendar`, so it must not be used after that component is freed.
ZoneRule zoneRule(icalcomponent *calendar, const QByteArray &tzid)
{
    ZoneRule rule;
    if (tzid.isEmpty())
        return rule;
    if (calendar) {
        if (icaltimezone *own = ical().icalcomponent_get_timezone(calendar, tzid.constData())) {
            rule.kind = ZoneRule::Kind::vtimezone;
            rule.vtimezone = own;
            return rule;
        }
    }
    // Reached when the file defines no zone of that name. If the system knows none either, the
    // kind stays floating and the time reads as local.
    rule.zone = systemZoneNamed(tzid);
    if (rule.zone.isValid())
        rule.kind = ZoneRule::Kind::system;
    return rule;
}

// The rules of one calendar component's TZIDs, each looked up once.
class Zones
{
public:
    // The calendar is borrowed and has to outlive this object, and so do the rules that point into
    // it.
    explicit Zones(icalcomponent *calendar)
        : m_calendar(calendar)
    {
    }
    const ZoneRule &rule(const QByteArray &tzid)
    {
        auto found = m_rules.find(tzid);
        if (found == m_rules.end())
            found = m_rules.insert(tzid, zoneRule(m_calendar, tzid));
        return *found;
    }

private:
    // May be null in principle: zoneRule() then goes straight to the system's zones.
    icalcomponent *m_calendar;
    QHash<QByteArray, ZoneRule> m_rules;
};

// A date is midnight local time (the store's all-day instants); a UTC time
// is UTC; any other time reads by its zone's rule.
QDateTime toDateTime(const icaltimetype &time, const ZoneRule &zone)
{
    // A null time becomes an invalid QDateTime, which callers have to test for; readEvent() drops
    // an event whose start comes out so.
    if (ical().icaltime_is_null_time(time))
        return {};
    const QDate date(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);
    // A time may carry second 60 for a leap second, which QTime does not accept, so it is read as
    // 59.
    const QTime clock(time.hour, time.minute, std::min(time.second, 59));
    if (ical().icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC);
    // Instants in UTC: comparing, hashing, sorting and adding to a time of
    // a zone asks the zone's rules each time, which costs most of a listing.
    switch (zone.kind) {
    case ZoneRule::Kind::vtimezone: {
        // The zone pointer on the copy is cleared and the file's zone passed as an argument, so
        // the digits are read as wall time by that one rule.
        icaltimetype wall = time;
        wall.zone = nullptr;
        return QDateTime::fromSecsSinceEpoch(
                qint64(ical().icaltime_as_timet_with_zone(wall, zone.vtimezone)), Qt::UTC);
    }
    case ZoneRule::Kind::system:
        // For example, 09:00 in Europe/Berlin in July is two hours ahead of UTC and comes out as
        // 07:00 UTC.
        return QDateTime(date, clock, zone.zone).toUTC();
    case ZoneRule::Kind::floating:
        break;
    }
    // Floating time takes the zone of the computer, so the same file gives other instants after
    // the computer's zone changes and the file is read again.
    return QDateTime(date, clock, Qt::LocalTime).toUTC();
}

// For the few places that read one time of a calendar on their own.
QDateTime toDateTime(const icaltimetype &time, const QByteArray &tzid, icalcomponent *calendar)
{
    return toDateTime(time, zoneRule(calendar, tzid));
}

// The wall time of `instant` in the zone and form of `like` (a series'
// start): what the recurrence rules count in.
icaltimetype wallTime(const QDateTime &instant, const icaltimetype &like, const ZoneRule &zone)
{
    // Starting from a copy keeps the date flag and the zone pointer of `like`, so the result has
    // the same form as the series start and can be given to the recurrence iterator.
    icaltimetype time = like;
    QDateTime local;
    if (like.is_date)
        local = instant.toLocalTime();
    else if (ical().icaltime_is_utc(like))
        local = instant.toUTC();
    else if (zone.kind == ZoneRule::Kind::vtimezone) {
        // QTimeZone knows nothing of a zone defined in the file, so libical does this conversion;
        // the digits alone are copied and the form of `like` stays.
        const icaltimetype wall = ical().icaltime_from_timet_with_zone(
                time_t(instant.toSecsSinceEpoch()), 0, zone.vtimezone);
        time.year = wall.year;
        time.month = wall.month;
        time.day = wall.day;
        time.hour = wall.hour;
        time.minute = wall.minute;
        time.second = wall.second;
        return time;
    } else if (zone.kind == ZoneRule::Kind::system)
        local = instant.toTimeZone(zone.zone);
    else
        local = instant.toLocalTime();
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    // For a date the clock fields stay as `like` had them, since a date has no time of day.
    if (!like.is_date) {
        time.hour = local.time().hour();
        time.minute = local.time().minute();
        time.second = local.time().second();
    }
    return time;
}

// `instant` moved by whole calendar days in its zone's wall time (a day
// across a daylight-saving change is 23 or 25 hours), then by exact seconds.
QDateTime addCalendarTime(const QDateTime &instant, const icaltimetype &like, const ZoneRule &zone,
                          qint64 days, qint64 seconds)
{
    // Without whole days the wall clock does not matter, and the zone need not be asked: most
    // timed events with a DTEND take this path.
    if (days == 0)
        return instant.addSecs(seconds);
    if (!like.is_date && !ical().icaltime_is_utc(like) && zone.kind == ZoneRule::Kind::vtimezone) {
        icaltimetype wall = wallTime(instant, like, zone);
        // The clamp keeps the count within an int for libical; the bound is about ten thousand
        // years either way.
        ical().icaltime_adjust(&wall, int(std::clamp<qint64>(days, -3660000, 3660000)), 0, 0, 0);
        return toDateTime(wall, zone).addSecs(seconds);
    }
    // A UTC start matches neither branch below, so its days are counted on `instant` as it is, 24
    // hours long.
    QDateTime local = instant;
    if (!like.is_date && !ical().icaltime_is_utc(like) && zone.kind == ZoneRule::Kind::system)
        local = instant.toTimeZone(zone.zone);
    else if (!ical().icaltime_is_utc(like))
        local = instant.toLocalTime();
    // From 20:00 on the eve of a 25-hour day, one day leads to 20:00 the next evening, 25 hours
    // later. The result may be in a zone other than UTC; comparisons still hold, because QDateTime
    // compares instants.
    return local.addDays(days).addSecs(seconds);
}

// Parts of a second are dropped, as iCalendar times count whole seconds.
icaltimetype utcTime(const QDateTime &instant)
{
    return ical().icaltime_from_timet_with_zone(time_t(instant.toSecsSinceEpoch()), 0,
                                                ical().icaltimezone_get_utc_timezone());
}

// The date flag makes libical write the value as a plain date, without a time of day or zone.
icaltimetype dateValue(const QDate &date)
{
    icaltimetype time = ical().icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.is_date = 1;
    return time;
}

// A series' occurrences in a system zone, read without asking the zone's
// rules for each: the offset of the last one holds while the wall times
// stay three hours inside the same pair of transitions (away from any
// time a change skips or repeats); outside that the zone is asked again.
class ZoneClock
{
public:
    // The rule is held by reference and must outlive the clock. In listEvents() it belongs to a
    // Series of m_files, which the held mutex keeps in place.
    explicit ZoneClock(const ZoneRule &zone)
        : m_zone(zone)
    {
    }

    QDateTime instant(const icaltimetype &time)
    {
        // The shortcut serves wall times in system zones. Dates, UTC times, null times and zones
        // of other kinds take the plain conversion.
        if (m_zone.kind != ZoneRule::Kind::system || time.is_date || ical().icaltime_is_utc(time)
            || ical().icaltime_is_null_time(time))
            return toDateTime(time, m_zone);
        const QDate date(time.year, time.month, time.day);
        if (!date.isValid())
            return {};
        // The wall time as seconds since 1970 as though it were UTC, so it can be compared and
        // shifted without a zone. 1970-01-02 01:00 gives 1 * 86400 + 3600 = 90000.
        const qint64 wall = (date.toJulianDay() - kJulianDayOfEpoch) * 86400
                + qint64(time.hour) * 3600 + qint64(time.minute) * 60 + std::min(time.second, 59);
        // The bounds are wall seconds too, the upper one excluded. Within them the instant is a
        // subtraction: with an offset of 7200, wall 09:00 gives 07:00 UTC.
        if (m_known && wall >= m_from && wall < m_to)
            return QDateTime::fromSecsSinceEpoch(wall - m_offset, Qt::UTC);
        // The slow path asks the zone and then stores the offset and the span in which it holds
        // for the occurrences that follow.
        const QDateTime exact = toDateTime(time, m_zone);
        if (!exact.isValid())
            return exact;
        const qint64 at = exact.toSecsSinceEpoch();
        // Wall minus UTC seconds, positive east of Greenwich: 09:00 against 07:00 UTC gives 7200.
        m_offset = wall - at;
        constexpr qint64 margin = 3 * 3600;
        const QDateTime utcAt = QDateTime::fromSecsSinceEpoch(at, Qt::UTC);
        const QTimeZone::OffsetData previous = m_zone.zone.previousTransition(utcAt);
        const QTimeZone::OffsetData next = m_zone.zone.nextTransition(utcAt);
        // Transitions come in UTC and are shifted into wall seconds before the margin is applied.
        // In Berlin's summer of 2024 they lie at 01:00 UTC on 31 March and 27 October; with an
        // offset of two hours the span runs from 06:00 on 31 March to 00:00 on 27 October. Without
        // a transition on one side the span is open there.
        m_from = previous.atUtc.isValid() ? previous.atUtc.toSecsSinceEpoch() + m_offset + margin
                                          : std::numeric_limits<qint64>::min();
        m_to = next.atUtc.isValid() ? next.atUtc.toSecsSinceEpoch() + m_offset - margin
                                    : std::numeric_limits<qint64>::max();
        m_known = true;
        return exact;
    }

private:
    static constexpr qint64 kJulianDayOfEpoch = 2440588;
    // Belongs to the caller; the cached span below is good for this one zone, so a clock must not
    // be shared between series.
    const ZoneRule &m_zone;
    bool m_known = false;
    qint64 m_from = 0;
    // First wall second past the cached span. `m_from` and `m_to` mean nothing until `m_known` is
    // set.
    qint64 m_to = 0;
    qint64 m_offset = 0;
};

// Asks for the first property again after each removal, so the loop does not step on from one that
// was freed. Removing merely detaches a property, which is why it is freed here.
void removeAll(icalcomponent *component, icalproperty_kind kind)
{
    while (icalproperty *property = ical().icalcomponent_get_first_property(component, kind)) {
        ical().icalcomponent_remove_property(component, property);
        ical().icalproperty_free(property);
    }
}

// Alarms are subcomponents, not properties, so removeAll() does not reach them; they too are
// detached first and then freed.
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
    // libical keeps the place of such a loop inside the component itself, so the body must not
    // start another property loop on the same component.
    for (icalproperty *property =
                 ical().icalcomponent_get_first_property(component, ICAL_X_PROPERTY);
         property; property = ical().icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        // Names are compared without regard to case and the first match wins; without a match the
        // result is a null string.
        if (qstricmp(ical().icalproperty_get_x_name(property), name) == 0)
            return text(ical().icalproperty_get_x(property));
    }
    return {};
}

// The property belongs to the caller until it is added to a component, which then frees it. The
// value comes first because libical builds the property from it and takes the name afterwards.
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
    // Without PARTSTAT iCalendar means NEEDS-ACTION, so a missing parameter reads like the
    // explicit value further down.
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
    // Covers status values that have no counterpart in ParticipantStatus, so they are not taken
    // for pending.
    default:
        return ParticipantStatus::unknown;
    }
}

// The address is passed in because attendees and organizers are read with different libical
// getters; name and status are parameters on both.
StoreParticipant participant(icalproperty *property, const char *address)
{
    StoreParticipant result;
    result.url = text(address);
    if (icalparameter *cn = ical().icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        result.name = text(ical().icalparameter_get_cn(cn));
    result.status = participantStatus(property);
    return result;
}

// The _r form returns a buffer that the caller owns, so the text is copied before the buffer goes
// back to libical.
QString ruleText(icalrecurrencetype rule)
{
    char *raw = ical().icalrecurrencetype_as_string_r(&rule);
    const QString text = raw ? QString::fromUtf8(raw) : QString();
    if (raw)
        ical().icalmemory_free_buffer(raw);
    return text;
}

// Turns a libical rule into the store's plain fields and, where these cannot hold it, adds the
// rule's own text, which icalRule() prefers when writing.
StoreRecurrenceRule storeRule(const icalrecurrencetype &rule, const ZoneRule &zone)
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
    // Rules finer than a day land here as daily. They also fail the test for `whole` below, so
    // their exact text is kept beside the field.
    default:
        result.frequency = StoreFrequency::daily;
        break;
    }
    result.interval = std::max<short>(rule.interval, 1);
    // libical ends its BY lists with ICAL_RECURRENCE_ARRAY_MAX; the marker in the first slot means
    // that the part is absent, and daysOfTheWeek stays unset.
    if (rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
        QList<int> days;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            days << int(ical().icalrecurrencetype_day_day_of_week(rule.by_day[i]));
        result.daysOfTheWeek = days;
    }
    // UNTIL is preferred to COUNT. The end holds a date with count 0 or a count without a date,
    // and a rule with neither has no end set.
    if (!ical().icaltime_is_null_time(rule.until))
        result.end = StoreRecurrenceEnd {toDateTime(rule.until, zone), 0};
    else if (rule.count > 0)
        result.end = StoreRecurrenceEnd {std::nullopt, rule.count};
    // The fields hold a frequency of a day or more, an interval, weekdays
    // without numbers and the end; a rule with more keeps its text.
    bool whole = rule.freq >= ICAL_DAILY_RECURRENCE && rule.freq <= ICAL_YEARLY_RECURRENCE
            && rule.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX && !rule.rscale
            && (rule.week_start == ICAL_MONDAY_WEEKDAY || rule.week_start == ICAL_NO_WEEKDAY);
    // A numbered weekday is more than the fields hold. In FREQ=MONTHLY;BYDAY=2MO the entry is 18:
    // weekday 2 (Monday) and position (18 - 2) / 8 = 2. The list above keeps Monday alone, so the
    // rule counts as not whole and its text is stored.
    for (int i = 0; whole && i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX;
         ++i)
        whole = ical().icalrecurrencetype_day_position(rule.by_day[i]) == 0;
    if (!whole)
        result.rruleText = ruleText(rule);
    return result;
}

// The reverse of storeRule(). As long as `rruleText` parses, the other fields are not looked at,
// so a caller that changes the frequency, days or end has to clear the text for the change to be
// written.
icalrecurrencetype icalRule(const StoreRecurrenceRule &rule)
{
    // A rule as its file gave it is written back as it was.
    if (!rule.rruleText.isEmpty()) {
        const icalrecurrencetype exact =
                ical().icalrecurrencetype_from_string(rule.rruleText.toUtf8().constData());
        // Text that does not parse gives a rule without frequency; the fields are used then.
        if (exact.freq != ICAL_NO_RECURRENCE)
            return exact;
    }
    icalrecurrencetype result;
    // Fills the BY lists with their end marker. Without it the struct would hold arbitrary values
    // that read as rule parts.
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
    // libical holds the interval in a short, so values below 1 become 1 and large ones are capped
    // instead of wrapping round.
    result.interval =
            short(std::clamp<qint64>(rule.interval, 1, std::numeric_limits<short>::max()));
    if (rule.daysOfTheWeek) {
        int slot = 0;
        for (int day : *rule.daysOfTheWeek) {
            // Days run from 1 for Sunday to 7 for Saturday, and others are dropped. The last slot
            // stays free so that the list keeps its end marker.
            if (day >= 1 && day <= 7 && slot < ICAL_BY_DAY_SIZE - 1)
                result.by_day[slot++] = short(day);
        }
    }
    // An end date goes before a count. With neither a date nor a count of at least 1 the rule is
    // written without an end.
    if (rule.end) {
        if (rule.end->endDate)
            result.until = utcTime(*rule.end->endDate);
        else if (rule.end->occurrenceCount >= 1)
            result.count = int(
                    std::min<qint64>(rule.end->occurrenceCount, std::numeric_limits<int>::max()));
    }
    return result;
}

// The store's alarms of an event; relative triggers count from the start,
// those related to the end from the end (`durationSeconds` after it).
QList<StoreAlarm> readAlarms(icalcomponent *event, Zones &zones, qint64 durationSeconds)
{
    QList<StoreAlarm> alarms;
    for (icalcomponent *alarm =
                 ical().icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm; alarm = ical().icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *trigger =
                ical().icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        // An alarm without a trigger has no time to go off and is left out.
        if (!trigger)
            continue;
        const icaltriggertype value = ical().icalproperty_get_trigger(trigger);
        StoreAlarm one;
        // A trigger is either an instant or a duration; libical leaves the time null for a
        // duration, and writeAlarms() relies on the same mark.
        if (!ical().icaltime_is_null_time(value.time)) {
            one.absoluteDate = toDateTime(value.time, zones.rule(tzidOf(trigger)));
        } else {
            // Signed seconds from the start: -600 is ten minutes before it.
            one.relativeOffsetSeconds = ical().icaldurationtype_as_int(value.duration);
            icalparameter *related =
                    ical().icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
            // Moved over to count from the start: ten minutes before the end of a one-hour event
            // is -600 + 3600 = 3000 seconds after its start.
            if (related && ical().icalparameter_get_related(related) == ICAL_RELATED_END)
                one.relativeOffsetSeconds += double(durationSeconds);
        }
        alarms << one;
    }
    return alarms;
}

// Order counts: the same alarms in another order compare as different, and applyChanges() then
// writes them anew.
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
    // The event as its file gives it. Occurrences are copies of it with other start and end dates,
    // so they carry its identifier. For an override without a master in the file this is the
    // override itself.
    StoreEvent master;
    // The rule a listing steps through: without UNTIL, which is compared
    // here in one time base, and without COUNT once where it ends is known
    // (so that a listing can start the rule at its range).
    std::optional<icalrecurrencetype> rule;
    // The start as the file wrote it, with date or wall time. The rule is stepped in these terms
    // and turned into instants afterwards, which keeps 09:00 at 09:00 across a daylight-saving
    // change.
    icaltimetype dtstart {};
    // May point to a VTIMEZONE inside the file's tree, so a series must not outlive the
    // CalendarFile it came from.
    ZoneRule zone;
    // Seconds and days are kept apart and handed to addCalendarTime() for each occurrence, because
    // a calendar day is not of fixed length.
    qint64 durationSeconds = 0;
    qint64 durationDays = 0;
    // Where the rule ends: the instant of its last occurrence (UNTIL in
    // UTC, or COUNT worked out), the last wall date (a DATE UNTIL) or the
    // last wall time (a floating UNTIL).
    std::optional<QDateTime> lastStart;
    std::optional<QDate> lastDate;
    // Wall digits stored as if they were UTC. Compare it with digits built the same way, not with
    // an instant.
    std::optional<QDateTime> lastWall;
    // RDATE occurrences with their ends, by start.
    QList<std::pair<QDateTime, QDateTime>> dates;
    // Sets: every occurrence of a series is looked up in both.
    QSet<QDateTime> exceptions;
    // The moved or changed occurrences, each with its new dates. They are listed on their own,
    // whatever the rule gives.
    QList<StoreEvent> overrides;
    // The original starts that the overrides replace, taken from RECURRENCE-ID. The rule's
    // occurrence at such an instant is passed over, so the event does not show twice.
    QSet<QDateTime> overrideStarts;
    // Which VEVENT of the file the master was read from.
    qsizetype position = -1;
};

struct CalendarStore::CalendarFile
{
    QString path;
    // Time and size as the folder listing gave them. refresh() reuses the parsed file while both
    // match.
    QDateTime modified;
    // A value no file on disk has, so a CalendarFile with it is read again; write() sets it for
    // that purpose.
    qint64 size = -1;
    // The tree that the zones in `series` point into. Changes are made on clones, so a failed save
    // leaves it as it was read.
    Component root;
    StoreCalendar calendar;
    QList<Series> series;
};

// A file being read on a worker.
struct CalendarStore::Pending
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    // Shared, so that several refreshes can wait on the same read; copies of a Pending refer to
    // one result.
    std::shared_future<std::shared_ptr<CalendarStore::FileRead>> result;
};

// What the worker hands back: the file read, or why it is not shown.
struct CalendarStore::FileRead
{
    // Null when the file could not be read, and `why` then says so. refresh() moves the file out,
    // so a result is good for one use.
    std::unique_ptr<CalendarFile> file;
    QString why;
};

// Remembered by path, time and size, so a file that cannot be shown is neither read nor logged
// again until it changes.
struct CalendarStore::Skipped
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QString reason;
};

namespace {

// How long an event lasts: whole calendar days (an all-day event, or a
// DURATION of days and weeks), then exact seconds.
struct EventLength
{
    // Kept apart from the seconds because a day across a daylight-saving change lasts 23 or 25
    // hours. A length can hold both, as P1DT2H does.
    qint64 days = 0;
    qint64 seconds = 0;
};

// Reads the fields of one VEVENT; none when it has no usable start.
std::optional<StoreEvent> readEvent(icalcomponent *component, const QString &calendarID,
                                    Zones &zones, EventLength *length = nullptr)
{
    // An event needs a start that converts to a valid instant; without one the caller gets no
    // event, skips the component and goes on with the rest of the file.
    icalproperty *startProperty =
            ical().icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const icaltimetype start = ical().icalproperty_get_dtstart(startProperty);
    const ZoneRule &zone = zones.rule(tzidOf(startProperty));
    StoreEvent event;
    event.startDate = toDateTime(start, zone);
    if (!event.startDate.isValid())
        return std::nullopt;
    event.isAllDay = start.is_date;
    EventLength span;
    if (icalproperty *endProperty =
                ical().icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        event.endDate = toDateTime(ical().icalproperty_get_dtend(endProperty),
                                   zones.rule(tzidOf(endProperty)));
        // DTEND of an all-day event is the day after its last: 1 May to 3 May gives two days, 1
        // and 2 May.
        if (event.isAllDay)
            span.days = event.startDate.date().daysTo(event.endDate.date());
        else
            span.seconds = event.startDate.secsTo(event.endDate);
    } else if (icalproperty *duration =
                       ical().icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        // Days and weeks are calendar days: P1D across a daylight-saving
        // change ends at the same time of day.
        const icaldurationtype value = ical().icalproperty_get_duration(duration);
        // The sign covers the whole duration. P1W2D gives 9 days and no seconds; -P1DT2H gives -1
        // day and -7200 seconds, which puts the end before the start and is set right below.
        const qint64 sign = value.is_neg ? -1 : 1;
        span.days = sign * (qint64(value.weeks) * 7 + qint64(value.days));
        span.seconds = sign
                * (qint64(value.hours) * 3600 + qint64(value.minutes) * 60 + qint64(value.seconds));
        event.endDate = addCalendarTime(event.startDate, start, zone, span.days, span.seconds);
    } else if (event.isAllDay) {
        // Without an end an all-day event lasts its one day. The end date is still invalid here
        // and is filled in by the next block.
        span.days = 1;
    }
    // One place for an end that is missing, unreadable or before the start: an all-day event then
    // lasts a day, a timed one no time at all. The length is set along with it, so repeated
    // occurrences get the same.
    if (!event.endDate.isValid() || event.endDate < event.startDate) {
        event.endDate = event.isAllDay ? event.startDate.addDays(1) : event.startDate;
        span = event.isAllDay ? EventLength {1, 0} : EventLength {};
    }
    if (length)
        *length = span;
    // Without UID the identifier stays unset, and readFile() derives one.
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
        // An empty or invalid address leaves the field unset, so callers see either a usable URL
        // or none.
        if (value.isValid() && !value.isEmpty())
            event.url = value;
    }
    for (icalproperty *rule =
                 ical().icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
         rule; rule = ical().icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY))
        event.recurrenceRules << storeRule(ical().icalproperty_get_rrule(rule), zone);
    event.hasRecurrenceDates =
            ical().icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY) != nullptr;
    // RECURRENCE-ID marks an override of one occurrence; readFile() sorts such events to their
    // series by this flag.
    event.isDetached =
            ical().icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
    QList<StoreParticipant> attendees;
    for (icalproperty *attendee =
                 ical().icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY);
         attendee;
         attendee = ical().icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY))
        attendees << participant(attendee, ical().icalproperty_get_attendee(attendee));
    // No attendees leaves the list unset instead of empty; alarms below follow the same rule.
    if (!attendees.isEmpty())
        event.attendees = attendees;
    if (icalproperty *organizer =
                ical().icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY))
        event.organizer = participant(organizer, ical().icalproperty_get_organizer(organizer));
    // Alarms count in exact seconds, so the distance between the two instants is used here and not
    // the days of `span`.
    const QList<StoreAlarm> alarms =
            readAlarms(component, zones, event.startDate.secsTo(event.endDate));
    if (!alarms.isEmpty())
        event.alarms = alarms;
    return event;
}

// DTEND and DURATION exclude each other in an event, so both go with the old start before the new
// pair is written.
void writeDates(icalcomponent *component, const StoreEvent &event)
{
    removeAll(component, ICAL_DTSTART_PROPERTY);
    removeAll(component, ICAL_DTEND_PROPERTY);
    removeAll(component, ICAL_DURATION_PROPERTY);
    if (event.isAllDay) {
        const QDate first = event.startDate.toLocalTime().date();
        const QDateTime end = event.endDate.toLocalTime();
        // The written end is the first day after the event. An end at 00:00 on 3 May stays 3 May;
        // an end at 15:00 on 3 May becomes 4 May, so that the day counts.
        QDate last = end.time() == QTime(0, 0) ? end.date() : end.date().addDays(1);
        // Keeps an all-day event at least one day long when its end falls on its start or before.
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

// An unset value removes the property, while an empty text still writes an empty one. `make` is
// the libical constructor that fits `kind`.
void writeText(icalcomponent *component, icalproperty_kind kind,
               const std::optional<QString> &value, icalproperty *(*make)(const char *))
{
    removeAll(component, kind);
    if (value)
        ical().icalcomponent_add_property(component, make(value->toUtf8().constData()));
}

void writeAlarms(icalcomponent *component, const QList<StoreAlarm> &alarms, const QString &title)
{
    // The alarms are replaced as a whole; whatever else the old ones carried, such as another
    // action, goes with them.
    removeAlarms(component);
    for (const StoreAlarm &alarm : alarms) {
        icaltriggertype trigger;
        if (alarm.absoluteDate) {
            trigger.time = utcTime(*alarm.absoluteDate);
            trigger.duration = ical().icaldurationtype_null_duration();
        } else {
            // The null time marks the trigger as relative, the mark by which readAlarms() tells
            // the two kinds apart.
            trigger.time = ical().icaltime_null_time();
            // Offsets are doubles in the store and an int in libical; converting a double outside
            // the int range is undefined, hence the clamp.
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
        // Each part belongs to the alarm once added, and the alarm to the event, so nothing is
        // freed here.
        ical().icalcomponent_add_property(valarm, ical().icalproperty_new_trigger(trigger));
        ical().icalcomponent_add_component(component, valarm);
    }
}

// Both stamps are removed first so that one of each remains, and both get the same instant.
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
    // Dates that did not change are left alone, so an edit of the title keeps DTSTART with the
    // zone it was written in.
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
    // An unset list and an empty one mean the same here, so going from one to the other rewrites
    // nothing.
    const QList<StoreAlarm> alarms = now.alarms.value_or(QList<StoreAlarm>());
    if (!old || !sameAlarms(old->alarms.value_or(QList<StoreAlarm>()), alarms))
        writeAlarms(component, alarms, now.title.value_or(QString()));
    if (rules && (!old || old->recurrenceRules != now.recurrenceRules)) {
        removeAll(component, ICAL_RRULE_PROPERTY);
        for (const StoreRecurrenceRule &rule : now.recurrenceRules)
            ical().icalcomponent_add_property(component,
                                              ical().icalproperty_new_rrule(icalRule(rule)));
        // An event that no longer repeats must lose its extra dates as well: a left-over RDATE
        // would still give occurrences, and an EXDATE would have nothing to except.
        if (now.recurrenceRules.isEmpty()) {
            removeAll(component, ICAL_EXDATE_PROPERTY);
            removeAll(component, ICAL_RDATE_PROPERTY);
        }
    }
    // Runs even when no field differed, so a save leaves a fresh time of change.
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
// An event without UID, and an override whose master is not in the file (a
// single invitation), stand alone. Empty when that component is an override
// of a master in the file.
QList<icalcomponent *> componentsOf(icalcomponent *root, qsizetype position)
{
    // Counts VEVENTs as readFile() does, the unreadable ones included, so `position` finds the
    // same component in the tree or in an unedited clone.
    icalcomponent *master = ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    for (qsizetype i = 0; master && i < position; ++i)
        master = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT);
    if (!master)
        return {};
    const char *uidText = ical().icalcomponent_get_uid(master);
    // Without UID nothing can be matched to the event, so it stands for itself.
    if (!uidText)
        return {master};
    const QByteArray uid(uidText);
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
    // `masters` starts with the component itself, so a size of one means that no other master
    // shares its UID and the override stands alone.
    if (!isMaster(master))
        return masters.size() == 1 ? QList<icalcomponent *> {master} : QList<icalcomponent *> {};
    return masters + overrides;
}

// Writes the identifier each event without UID is listed under (`listed`,
// by its place among the VEVENTs of `root`) as its UID. A change to a file
// then leaves every other event its identifier: one derived from the
// event's text would pass to an identical twin once the first is removed.
void keepListedIdentifiers(icalcomponent *root, const QHash<qsizetype, QString> &listed)
{
    // Places are counted over the VEVENTs as the file was read, so this has to run on a clone
    // before a component is added or removed.
    qsizetype position = 0;
    for (icalcomponent *event =
                 ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event;
         event = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT), ++position) {
        if (ical().icalcomponent_get_uid(event))
            continue;
        // An event that readFile() skipped has no entry and stays without UID.
        if (const auto id = listed.constFind(position); id != listed.cend())
            ical().icalcomponent_add_property(
                    event, ical().icalproperty_new_uid(id->toUtf8().constData()));
    }
}

// The buffer belongs to the caller; it is copied into the byte array and then given back.
QByteArray serialize(icalcomponent *root)
{
    char *raw = ical().icalcomponent_as_ical_string_r(root);
    const QByteArray bytes(raw);
    ical().icalmemory_free_buffer(raw);
    return bytes;
}

// The calendar of an iCalendar text; a text of several VCALENDARs (files
// joined from exports) is read as one, the later ones' events and zones
// moved into the first. None when the text holds none.
Component parseCalendar(const QByteArray &text)
{
    icalcomponent *parsed = ical().icalparser_parse_string(text.constData());
    // libical puts an XROOT component round a text with several top-level components; a text with
    // one calendar comes back as that calendar and skips this block.
    if (parsed && ical().icalcomponent_isa(parsed) == ICAL_XROOT_COMPONENT) {
        // Gathered before they are moved, because removing components would disturb the place
        // libical keeps for the loop.
        QList<icalcomponent *> calendars;
        for (icalcomponent *c =
                     ical().icalcomponent_get_first_component(parsed, ICAL_VCALENDAR_COMPONENT);
             c; c = ical().icalcomponent_get_next_component(parsed, ICAL_VCALENDAR_COMPONENT))
            calendars << c;
        icalcomponent *first = calendars.isEmpty() ? nullptr : calendars.first();
        // Freeing a component frees what is still inside it, so the calendars are detached before
        // the root goes.
        for (icalcomponent *calendar : std::as_const(calendars))
            ical().icalcomponent_remove_component(parsed, calendar);
        for (icalcomponent *calendar : calendars.mid(1)) {
            QList<icalcomponent *> children;
            for (icalcomponent *child =
                         ical().icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
                 child;
                 child = ical().icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
                children << child;
            for (icalcomponent *child : std::as_const(children)) {
                // A child is detached from its old calendar before it joins the first, so one tree
                // owns it. Properties of the later calendars, such as their names, are freed with
                // them.
                ical().icalcomponent_remove_component(calendar, child);
                ical().icalcomponent_add_component(first, child);
            }
            ical().icalcomponent_free(calendar);
        }
        ical().icalcomponent_free(parsed);
        parsed = first;
    }
    // Text that holds something other than a calendar at the top, such as a lone event, is refused
    // here and gives a null result.
    if (parsed && ical().icalcomponent_isa(parsed) != ICAL_VCALENDAR_COMPONENT) {
        ical().icalcomponent_free(parsed);
        parsed = nullptr;
    }
    return Component(parsed);
}

// Why a calendar text must not reach the parser, whose cost grows with the
// square of a property's parameters; empty when it may.
QString hostileReason(const QByteArray &bytes, int maxParameters)
{
    // Counts the semicolons of one property up to its colon: ATTENDEE;CN=a;ROLE=b:mailto:c has two
    // parameters. The count starts again with each unfolded line.
    int parameters = 0;
    bool inValue = false;
    bool inQuotes = false;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            // A folded line goes on after a blank.
            if (i + 1 < size && (data[i + 1] == ' ' || data[i + 1] == '\t')) {
                // Skips the blank as well and leaves the state alone, so parameters spread over
                // folded lines are counted together.
                ++i;
                continue;
            }
            parameters = 0;
            inValue = false;
            inQuotes = false;
            continue;
        }
        // Past the colon only the end of the line matters; the semicolons in
        // RRULE:FREQ=DAILY;COUNT=5 are no parameters.
        if (inValue)
            continue;
        if (c == '"') {
            // Inside quotes a colon or semicolon is text, so CN="a;b:c" is a single parameter and
            // does not end the name part.
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == ':') {
            inValue = true;
        } else if (!inQuotes && c == ';' && ++parameters > maxParameters) {
            // Exactly `maxParameters` still passes; one more refuses the whole file, and the
            // reason reaches skippedFiles().
            return QStringLiteral("a property with more than %1 parameters").arg(maxParameters);
        }
    }
    return {};
}

// The parser reads long physical lines in quadratic time (a megabyte is a
// tenth of a second, eight are seven seconds) and folded ones in linear
// time: lines are folded at 4000 bytes, never inside a UTF-8 character.
QByteArray foldedLongLines(const QByteArray &bytes)
{
    constexpr qsizetype fold = 4000;
    // The first pass measures the longest line, so that an ordinary file is returned as it is,
    // without a copy.
    qsizetype longest = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    if (longest <= fold)
        return bytes;
    QByteArray out;
    // Room for three bytes at each fold and a little over, so that the loop rarely has to grow the
    // array.
    out.reserve(bytes.size() + bytes.size() / fold * 3 + 16);
    qsizetype run = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Bytes of the form 10xxxxxx continue a UTF-8 character; folding waits for the next byte
        // that starts one, so a line can run a few bytes over.
        const bool continuation = (uchar(c) & 0xC0) == 0x80;
        // Line ends are not folded either, so a carriage return stays beside its newline. A line
        // of 10000 ASCII bytes becomes pieces of 4000, 3999 and 2001 bytes, the later ones after a
        // blank.
        if (run >= fold && c != '\n' && c != '\r' && !continuation) {
            out.append("\r\n ", 3);
            // The blank that marks the fold counts as the first byte of the new line.
            run = 1;
        }
        out.append(c);
        run = c == '\n' ? 0 : run + 1;
    }
    return out;
}

// A stable identifier for an event without UID: its calendar and its text.
QString derivedIdentifier(const QString &calendarID, icalcomponent *event)
{
    // The text is the event as libical writes it, so a changed field gives another identifier. Two
    // identical events in one file get the same hash; readFile() tells them apart with a number.
    char *raw = ical().icalcomponent_as_ical_string_r(event);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing the calendar's identifier first gives equal events in two calendars different
    // identifiers.
    hash.addData(calendarID.toUtf8());
    hash.addData(QByteArrayView("\n"));
    if (raw) {
        hash.addData(QByteArrayView(raw));
        ical().icalmemory_free_buffer(raw);
    }
    // Twelve bytes of the hash make 24 hexadecimal digits after the prefix.
    return QStringLiteral("derived-") + QString::fromLatin1(hash.result().left(12).toHex());
}

// The end marker in the first slot of a list means that the rule has no such part.
bool hasNoRuleParts(const icalrecurrencetype &rule)
{
    return rule.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX
            && rule.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX && !rule.rscale;
}

// The wall time of the last occurrence of a COUNT rule made only of a
// frequency and an interval (of at most a week): the start and count - 1
// intervals, as the rule steps. None for other rules, or one that lasts
// beyond any listing.
std::optional<icaltimetype> simpleCountEnd(const icalrecurrencetype &rule,
                                           const icaltimetype &start)
{
    if (!hasNoRuleParts(rule))
        return std::nullopt;
    qint64 unit = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        unit = 1;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        unit = 60;
        break;
    case ICAL_HOURLY_RECURRENCE:
        unit = 3600;
        break;
    case ICAL_DAILY_RECURRENCE:
        unit = 86400;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        unit = 7 * 86400;
        break;
    // Months and years have no fixed length, so their last occurrence has to be found by stepping.
    default:
        return std::nullopt;
    }
    // The start is the first occurrence, so COUNT=5 takes four intervals. Weekly with INTERVAL=2
    // makes 4 * 2 = 8 weeks, or 56 days; hourly with INTERVAL=7 makes 28 hours, or one day and a
    // rest of 14400 seconds.
    const qint64 steps = qint64(rule.count - 1) * std::max<qint64>(rule.interval, 1);
    // Whole days are wall days, the rest wall hours, minutes and seconds.
    const qint64 total = steps * unit;
    const qint64 days = total / 86400;
    // About ten thousand years. The caller treats such a rule like one it has to step through.
    if (days > 3650000)
        return std::nullopt;
    const qint64 rest = total % 86400;
    icaltimetype last = start;
    // Splits the rest into hours, minutes and seconds, so 14400 becomes four hours, and libical
    // carries over into days and months.
    ical().icaltime_adjust(&last, int(days), int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return last;
}

// readFile() looks for these X properties by the same names, so a name changed here has to change
// there too.
Component newCalendar(const QString &title, bool readOnly, const QString &colorHex)
{
    Component root(ical().icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    ical().icalcomponent_add_property(
            root.get(), ical().icalproperty_new_prodid("-//Vantor Dadeziz//Calendar//EN"));
    ical().icalcomponent_add_property(root.get(), ical().icalproperty_new_version("2.0"));
    ical().icalcomponent_add_property(root.get(), newX("X-WR-CALNAME", title));
    ical().icalcomponent_add_property(root.get(), newX("X-VANTOR-COLOR", colorHex));
    // Written for read-only calendars alone; readFile() takes its absence to mean that the
    // calendar can be changed.
    if (readOnly)
        ical().icalcomponent_add_property(root.get(), newX("X-VANTOR-READ-ONLY", u"TRUE"_qs));
    return root;
}

// Text that is not "#" with at least six characters after it gives a default blue.
QList<double> colorComponents(const QString &hex)
{
    if (hex.size() < 7 || !hex.startsWith(u'#'))
        return {0.2, 0.47, 0.96};
    QList<double> components;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Two hexadecimal digits per channel: #3478F6 gives 52, 120 and 246, or about 0.20, 0.47
        // and 0.96. A pair that does not parse counts as 0, and characters after the third pair
        // are ignored.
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
    // A new calendar file shows up as a change of the folder; watch() then adds the file itself,
    // so that later edits of its content are noticed.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watch();
        Q_EMIT changed();
    });
    // The watcher drops a file that was removed or renamed, as happens when a save puts a new file
    // in its place, so the path is added again before the change is announced.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watch();
        Q_EMIT changed();
    });
    // Calendar content is private to the user, so the folder is limited to its owner even when it
    // existed before.
    if (QDir().mkpath(m_folder))
        QFile::setPermissions(
                m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    watch();
}

// Defined here because the held CalendarFile objects are complete types only in this place, and
// their unique_ptr needs that to delete them.
CalendarStore::~CalendarStore() = default;

QString CalendarStore::defaultFolder()
{
    return platform::Paths::appDataDir() + QStringLiteral("/calendars");
}

// Can be called repeatedly: paths already watched are left out. It touches the watcher and the
// folder name but none of the data under m_mutex, so it takes no lock.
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

// Runs on a pool thread without the mutex. It takes what it needs as arguments and builds a tree
// of its own, so several files can be read side by side. The result holds either the file or the
// reason it is not shown.
std::shared_ptr<CalendarStore::FileRead> CalendarStore::readFile(const QString &path,
                                                                 const QString &id,
                                                                 const QDateTime &modified,
                                                                 qint64 size)
{
    auto failed = std::make_shared<FileRead>();
    auto file = std::make_unique<CalendarFile>();
    file->path = path;
    file->modified = modified;
    file->size = size;
    QByteArray bytes;
    // Judged by the size from the folder listing, before anything is loaded into memory.
    if (size > maxFileBytes) {
        failed->why = QStringLiteral("file too large");
        return failed;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        failed->why = in.errorString();
        return failed;
    }
    bytes = in.readAll();
    // Has to come before the parser, as it guards against text that would keep the parser busy for
    // too long.
    failed->why = hostileReason(bytes, maxParametersPerProperty);
    if (!failed->why.isEmpty())
        return failed;
    // Read in the form the store writes: libical writes a value without
    // the blanks around it or the carriage returns inside it, and any save
    // rewrites the whole file. Read as written from the start, an event
    // keeps its identifier and texts across saves, its own and its
    // neighbours'.
    if (const Component parsed = parseCalendar(foldedLongLines(bytes)))
        file->root = parseCalendar(serialize(parsed.get()));
    if (!file->root) {
        failed->why = QStringLiteral("not an iCalendar file");
        return failed;
    }
    // The raw text has been turned into the tree, so its memory is given back before the events
    // are read.
    bytes.clear();

    icalcomponent *root = file->root.get();
    Zones zones(root);
    StoreCalendar &calendar = file->calendar;
    calendar.identifier = id;
    calendar.title = xProperty(root, "X-WR-CALNAME");
    // A calendar without a name goes by its file name.
    if (calendar.title.isEmpty())
        calendar.title = id;
    calendar.colorComponents = colorComponents(xProperty(root, "X-VANTOR-COLOR"));
    // Only the value TRUE, in any case, makes a calendar read-only; a missing property gives an
    // empty string and leaves it writable. save() and remove() check this flag.
    calendar.allowsContentModifications =
            xProperty(root, "X-VANTOR-READ-ONLY").compare(u"TRUE", Qt::CaseInsensitive) != 0;
    calendar.source = calendar.allowsContentModifications
            ? StoreSource {QStringLiteral("On this computer"), SourceType::local}
            : StoreSource {QStringLiteral("Subscriptions"), SourceType::subscribed};
    // Maps a UID to an index in `file->series`, not to a pointer, because appending can move the
    // series in memory.
    QHash<QString, qsizetype> masters;
    // Overrides wait until the whole file is read, since one may stand before its master.
    QList<std::tuple<icalcomponent *, qsizetype, StoreEvent>> overrides;
    // One budget for the whole file: the steps spent on finding where COUNT rules end are not
    // granted anew for each rule.
    int countSteps = maxCountStepsPerFile;
    // The UIDs the file gives: a derived identifier is none of them.
    QSet<QString> uids;
    for (icalcomponent *event =
                 ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
        if (const char *uid = ical().icalcomponent_get_uid(event))
            uids << QString::fromUtf8(uid);
    qsizetype position = -1;
    for (icalcomponent *event =
                 ical().icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = ical().icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        // Counted before anything is skipped, because componentsOf() and keepListedIdentifiers()
        // count the same way.
        ++position;
        EventLength length;
        std::optional<StoreEvent> read = readEvent(event, id, zones, &length);
        if (!read) {
            qCWarning(lcCalendarStore).noquote()
                    << logLine(QStringLiteral("skipping an event without start"))
                               .kv(u"path", path)
                               .text();
            continue;
        }
        if (!read->eventIdentifier) {
            // Stable while the event is unchanged; a save writes it as the
            // event's UID, so it then stays.
            const QString base = derivedIdentifier(id, event);
            QString derivedID = base;
            // Identical events without UID come out as the base, then base-2, base-3 and so on in
            // file order, also clear of UIDs that appear later in the file.
            for (int n = 2; uids.contains(derivedID); ++n)
                derivedID = base + u'-' + QString::number(n);
            uids << derivedID;
            read->eventIdentifier = derivedID;
        }
        if (read->isDetached) {
            // The component pointer stays good until the second loop, because nothing here changes
            // the tree.
            overrides.append({event, position, *read});
            continue;
        }
        Series series;
        series.master = *read;
        series.position = position;
        icalproperty *start = ical().icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        // The raw start is kept beside the instant in `master`, since the rule iterator counts in
        // wall time.
        series.dtstart = ical().icalproperty_get_dtstart(start);
        series.zone = zones.rule(tzidOf(start));
        series.durationSeconds = length.seconds;
        series.durationDays = length.days;
        if (icalproperty *rule =
                    ical().icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype recurrence = ical().icalproperty_get_rrule(rule);
            // UNTIL is compared here, with each occurrence in its zone:
            // the parser would hold a UTC end against floating wall time.
            if (!ical().icaltime_is_null_time(recurrence.until)) {
                const icaltimetype until = recurrence.until;
                // One of three ends is set by the form: 20240630 sets `lastDate`, 20240630T220000Z
                // sets `lastStart`, and 20240630T220000 sets `lastWall`.
                if (until.is_date)
                    series.lastDate = QDate(until.year, until.month, until.day);
                else if (ical().icaltime_is_utc(until))
                    series.lastStart = toDateTime(until, ZoneRule {});
                else
                    series.lastWall = QDateTime(
                            QDate(until.year, until.month, until.day),
                            QTime(until.hour, until.minute, std::min(until.second, 59)), Qt::UTC);
                // With the end taken over, the iterator runs on freely and listEvents() does the
                // comparing.
                recurrence.until = ical().icaltime_null_time();
            }
            if (recurrence.count > 0) {
                std::optional<icaltimetype> last = simpleCountEnd(recurrence, series.dtstart);
                // The rule has more parts or a monthly or yearly step, so it is run to its end, as
                // far as the budget allows.
                if (!last && countSteps > 0) {
                    if (icalrecur_iterator *it =
                                ical().icalrecur_iterator_new(recurrence, series.dtstart)) {
                        icaltimetype previous = ical().icaltime_null_time();
                        for (;;) {
                            const icaltimetype next = ical().icalrecur_iterator_next(it);
                            if (ical().icaltime_is_null_time(next)) {
                                // The iterator answers null after the last occurrence, so the one
                                // before is the end. If it was null at once, `previous` is still
                                // null and the branch for a rule without occurrences applies.
                                last = previous;
                                break;
                            }
                            previous = next;
                            // With the budget spent `last` stays empty and COUNT stays in the
                            // rule; a listing then steps that rule from its beginning.
                            if (--countSteps <= 0)
                                break;
                        }
                        ical().icalrecur_iterator_free(it);
                    }
                }
                if (last && !ical().icaltime_is_null_time(*last)) {
                    const QDateTime lastStart = toDateTime(*last, series.zone);
                    // With both UNTIL and COUNT the earlier end holds.
                    if (!series.lastStart || lastStart < *series.lastStart)
                        series.lastStart = lastStart;
                    // A listing may jump ahead in a rule without COUNT; with it, the jump would
                    // start the counting at the wrong occurrence.
                    recurrence.count = 0;
                } else if (last) {
                    // A COUNT rule without any occurrence.
                    series.lastStart = series.master.startDate.addSecs(-1);
                    recurrence.count = 0;
                }
            }
            series.rule = recurrence;
        }
        for (icalproperty *rdate =
                     ical().icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
             rdate; rdate = ical().icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = ical().icalproperty_get_rdate(rdate);
            const ZoneRule &zone = zones.rule(tzidOf(rdate));
            QDateTime from;
            QDateTime to;
            // RDATE can hold a period with its own end or duration, or a bare time, which then
            // lasts as long as the master.
            if (!ical().icaltime_is_null_time(value.period.start)) {
                from = toDateTime(value.period.start, zone);
                if (!ical().icaltime_is_null_time(value.period.end))
                    to = toDateTime(value.period.end, zone);
                else
                    to = from.addSecs(ical().icaldurationtype_as_int(value.period.duration));
            } else {
                from = toDateTime(value.time, zone);
                to = addCalendarTime(from, value.time, zone, series.durationDays,
                                     series.durationSeconds);
            }
            if (!from.isValid())
                continue;
            // An end that is missing or before the start leaves an occurrence without length.
            if (!to.isValid() || to < from)
                to = from;
            series.dates.append({from, to});
        }
        // listEvents() depends on this order: it stops at the first date past the range and
        // searches the list by halves.
        std::sort(series.dates.begin(), series.dates.end());
        for (icalproperty *exdate =
                     ical().icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
             exdate; exdate = ical().icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            series.exceptions << toDateTime(ical().icalproperty_get_exdate(exdate),
                                            zones.rule(tzidOf(exdate)));
        // A repeated UID: its overrides belong to the first master, the one
        // found under that identifier.
        if (!masters.contains(*read->eventIdentifier))
            masters.insert(*read->eventIdentifier, qsizetype(file->series.size()));
        file->series.append(series);
    }
    for (const auto &[event, at, read] : overrides) {
        const auto master = masters.constFind(*read.eventIdentifier);
        if (master == masters.constEnd()) {
            // An occurrence whose series is not in the file (a single
            // invitation): shown as it stands.
            Series lone;
            // With neither rule nor dates it is listed like a single event, and it can be found by
            // its identifier.
            lone.master = read;
            lone.position = at;
            file->series.append(lone);
            continue;
        }
        Series &series = file->series[*master];
        icalproperty *recurrence =
                ical().icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        // RECURRENCE-ID gives the start the occurrence had under the rule, not the one it was
        // moved to; the rule's own occurrence is dropped by this instant.
        series.overrideStarts << toDateTime(ical().icalproperty_get_recurrenceid(recurrence),
                                            zones.rule(tzidOf(recurrence)));
        series.overrides << read;
    }
    auto done = std::make_shared<FileRead>();
    done->file = std::move(file);
    return done;
}

// Brings m_files in line with the folder. The caller holds m_mutex, and pointers got from fileOf()
// or find() before the call are no longer good after it.
void CalendarStore::refresh()
{
    // Without the library no calendar can be read: the store shows none, and
    // a change is refused with the reason.
    m_incomplete = false;
    if (!haveIcal()) {
        m_files.clear();
        return;
    }
    QDir dir(m_folder);
    // Tested on each refresh, so the default calendar is made again after its file was removed.
    const QString defaultPath = dir.filePath(defaultCalendarID.toString() + u".ics");
    if (!QFileInfo::exists(defaultPath)) {
        // The first use: a writable calendar for new events.
        const Component root =
                newCalendar(QStringLiteral("Calendar"), false, QStringLiteral("#3478F6"));
        // A failure is logged and not thrown, so the other calendars can still be listed.
        if (const auto failure = platform::tryWriteFileAtomically(
                    defaultPath, serialize(root.get()),
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            qCWarning(lcCalendarStore).noquote()
                    << logLine(QStringLiteral("cannot create the default calendar"))
                               .kv(u"error", *failure)
                               .text();
    }
    // The new state is built beside the old one and swapped in at the end; a file that is gone
    // from the folder is simply not carried over.
    std::vector<std::unique_ptr<CalendarFile>> files;
    std::vector<Skipped> skipped;
    std::vector<Pending> pending;
    // The reads this refresh waits for, and whether it started them.
    std::vector<std::pair<Pending, bool>> reads;
    // Every file, readable or not: one that cannot be opened is reported.
    const QFileInfoList entries =
            dir.entryInfoList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // The file name without its last suffix is the calendar's identifier: work.ics is "work".
        // addCalendar() forms its path the other way round.
        const QString id = entry.completeBaseName();
        const QString path = entry.filePath();
        const QDateTime modified = entry.lastModified();
        const qint64 size = entry.size();
        auto existing = std::find_if(m_files.begin(), m_files.end(), [&](const auto &file) {
            // Entries already moved to the new list are null, hence the first test.
            return file && file->calendar.identifier == id;
        });
        // A difference in either value has the file read again.
        if (existing != m_files.end() && (*existing)->modified == modified
            && (*existing)->size == size) {
            files.push_back(std::move(*existing));
            continue;
        }
        // A file skipped before and unchanged since: reported once.
        const auto known = std::find_if(m_skipped.begin(), m_skipped.end(), [&](const Skipped &s) {
            return s.path == path && s.modified == modified && s.size == size;
        });
        if (known != m_skipped.end()) {
            skipped.push_back(*known);
            continue;
        }
        // Read on a worker: the files to read are read side by side, and a
        // listing waits for them a second at most.
        const auto running =
                std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending &p) {
                    return p.path == path && p.modified == modified && p.size == size;
                });
        if (running != m_pending.end()) {
            reads.push_back({*running, false});
            continue;
        }
        // Held by a shared pointer because the pool takes a copyable function, and because the
        // read may finish after this refresh has stopped waiting.
        auto promise = std::make_shared<std::promise<std::shared_ptr<FileRead>>>();
        reads.push_back({Pending {path, modified, size, promise->get_future().share()}, true});
        // The task holds no pointer to the store, so it can end after the store is gone.
        QThreadPool::globalInstance()->start([promise, path, id, modified, size] {
            try {
                promise->set_value(readFile(path, id, modified, size));
            } catch (...) {
                // An exception must not leave a pool task; it travels through the promise and is
                // thrown again by get() below.
                promise->set_exception(std::current_exception());
            }
        });
    }
    // One deadline for the files together, so ten slow files delay the caller no longer than one.
    const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(readWaitMilliseconds);
    for (auto &[read, started] : reads) {
        // A read that has finished counts as ready even when the deadline has passed, so one slow
        // file does not push out those after it.
        if (read.result.wait_until(deadline) != std::future_status::ready) {
            // The refresh that started the read logs it once; later ones wait without repeating
            // the message.
            if (started)
                qCWarning(lcCalendarStore).noquote()
                        << logLine(QStringLiteral("calendar file still being read, listed "
                                                  "without it for now"))
                                   .kv(u"path", read.path)
                                   .text();
            pending.push_back(read);
            // listEvents() passes this on as `cut`, so its caller learns that a calendar is
            // missing for now.
            m_incomplete = true;
            continue;
        }
        std::shared_ptr<FileRead> done;
        try {
            done = read.result.get();
        } catch (const std::exception &error) {
            // A read that ended in an exception is treated like a file that cannot be shown, with
            // the exception's text as the reason.
            done = std::make_shared<FileRead>();
            done->why = QString::fromLocal8Bit(error.what());
        }
        if (!done->file) {
            qCWarning(lcCalendarStore).noquote()
                    << logLine(QStringLiteral("skipping unreadable calendar file"))
                               .kv(u"path", read.path)
                               .kv(u"error", done->why)
                               .text();
            skipped.push_back(Skipped {read.path, read.modified, read.size, done->why});
            continue;
        }
        // Takes the file out of the shared result. The read is not put into `pending`, so no later
        // refresh meets the emptied one.
        files.push_back(std::move(done->file));
    }
    // The default calendar comes first and the others follow by identifier. The order matters
    // beyond display, since find() returns the first match.
    std::stable_sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        const bool aDefault = a->calendar.identifier == defaultCalendarID;
        const bool bDefault = b->calendar.identifier == defaultCalendarID;
        if (aDefault != bDefault)
            return aDefault;
        return a->calendar.identifier < b->calendar.identifier;
    });
    m_files = std::move(files);
    m_skipped = std::move(skipped);
    m_pending = std::move(pending);
}

// The pointer is good while the mutex is held and until the next refresh(). Null when no such
// calendar is loaded, which includes one that was skipped or is still being read.
CalendarStore::CalendarFile *CalendarStore::fileOf(const QString &identifier)
{
    for (const auto &file : m_files) {
        if (file->calendar.identifier == identifier)
            return file.get();
    }
    return nullptr;
}

// With one identifier in several calendars the first calendar in order wins, and within a file the
// first series. Both pointers are null when nothing matches; otherwise they last as long as those
// of fileOf().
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

// None when the default calendar is missing, could not be read or is marked read-only; no other
// calendar is put in its place.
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
    // Drops the mark that the listing was cut; a caller that needs it uses listEvents().
    return listEvents(start, end, calendarIDs).events;
}

QList<SkippedCalendarFile> CalendarStore::skippedFiles()
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QList<SkippedCalendarFile> result;
    // A file that is still being read is not among these, as nothing is known against it yet.
    for (const Skipped &skipped : m_skipped)
        result << SkippedCalendarFile {skipped.path, skipped.reason};
    return result;
}

StoreListing CalendarStore::listEvents(const QDateTime &start, const QDateTime &end,
                                       const std::optional<QStringList> &calendarIDs)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    StoreListing listing;
    // A calendar still being read makes the listing incomplete from the start.
    listing.cut = m_incomplete;
    // Single events and moved occurrences are bounded by the files; the
    // occurrences of rules and dates are bounded here.
    QList<StoreEvent> singles;
    QList<StoreEvent> result;
    auto overlaps = [&](const QDateTime &from, const QDateTime &to) {
        // The range includes its start and excludes its end. For 10:00 to 12:00, an event from
        // 9:00 to 10:00 is out and one from 12:00 is out, while one without length at 10:00 is in
        // thanks to the second test.
        return from < end && (to > start || from >= start);
    };
    // Once more than twice the kept number are held, the earliest are kept
    // and nothing that starts after them is taken any more.
    std::optional<QDateTime> cutoff;
    const auto byStart = [](const StoreEvent &a, const StoreEvent &b) {
        return a.startDate < b.startDate;
    };
    const auto keepEarliest = [&] {
        // Sorting is stable, so occurrences with the same start keep the order in which they were
        // found when the rest is cut off.
        std::stable_sort(result.begin(), result.end(), byStart);
        result.resize(maxOccurrencesPerListing);
        // The start of the last one kept: anything that begins later could not be among the
        // earliest and need not be stored.
        cutoff = result.last().startDate;
        listing.cut = true;
    };
    const auto add = [&](StoreEvent event) {
        // An occurrence that starts exactly at the cut-off is still taken; the final sort settles
        // which ones stay.
        if (cutoff && event.startDate > *cutoff)
            return;
        result << std::move(event);
        // Letting the list grow to twice its limit before sorting spreads the cost, since a sort
        // comes after many additions and not after each one.
        if (result.size() > 2 * qsizetype(maxOccurrencesPerListing))
            keepEarliest();
    };

    // One series stepped through in rounds: its rule's occurrences from
    // where the range needs them.
    struct Cursor
    {
        const Series *series = nullptr;
        // Made in the first round and kept over the rounds, so a series goes on where its last
        // share ended.
        icalrecur_iterator *it = nullptr;
        ZoneClock clock;
        bool done = false;
        explicit Cursor(const Series *of)
            : series(of)
            , clock(of->zone)
        {
        }
        // The cursor owns a libical iterator; a copy would free it twice.
        Cursor(const Cursor &) = delete;
        Cursor &operator=(const Cursor &) = delete;
        ~Cursor()
        {
            if (it)
                ical().icalrecur_iterator_free(it);
        }
    };
    std::vector<std::unique_ptr<Cursor>> active;
    for (const auto &file : m_files) {
        // No list means all calendars; an empty list means none.
        if (calendarIDs && !calendarIDs->contains(file->calendar.identifier))
            continue;
        for (const Series &series : file->series) {
            for (const StoreEvent &detached : series.overrides) {
                // Tested by its own dates, so an occurrence moved into the range is listed even
                // when its original start lies outside.
                if (overlaps(detached.startDate, detached.endDate))
                    singles << detached;
            }
            const auto listedAlone = [&](const QDateTime &from) {
                // True for a start that is excepted or replaced by an override, and which
                // therefore must not be listed as an ordinary occurrence.
                return series.exceptions.contains(from) || series.overrideStarts.contains(from);
            };
            if (!series.rule) {
                // A single event, or one with dates only: its start is the
                // first occurrence.
                if (overlaps(series.master.startDate, series.master.endDate)
                    && (series.dates.isEmpty() || !listedAlone(series.master.startDate)))
                    singles << series.master;
            }
            for (const auto &[from, to] : series.dates) {
                // The dates are sorted by start, so those that follow lie past the range too.
                if (from >= end)
                    break;
                // Without a rule the master's own start was dealt with above, so a date that
                // repeats it is passed over.
                if (listedAlone(from) || !overlaps(from, to)
                    || (!series.rule && from == series.master.startDate))
                    continue;
                StoreEvent occurrence = series.master;
                occurrence.startDate = from;
                occurrence.endDate = to;
                add(std::move(occurrence));
            }
            // Points into m_files, which does not change while this method holds the mutex.
            if (series.rule)
                active.push_back(std::make_unique<Cursor>(&series));
        }
    }

    // The steps are shared out in rounds: every unfinished series has an
    // even share of what is left, so none is left out by another.
    qint64 remaining = maxStepsPerListing;
    // The condition gives each series at least one step per round. With 100 steps left and three
    // series, each may take 33; what they leave unused goes into the next round.
    while (!active.empty() && remaining >= qint64(active.size())) {
        const qint64 share = remaining / qint64(active.size());
        for (const auto &cursor : active) {
            const Series &series = *cursor->series;
            icalrecur_iterator *&it = cursor->it;
            if (!it) {
                it = ical().icalrecur_iterator_new(*series.rule, series.dtstart);
                // A rule that libical refuses gives no occurrences and is dropped after this
                // round.
                if (!it) {
                    cursor->done = true;
                    continue;
                }
                // Skip ahead to the range (a rule with a COUNT whose end is
                // not known starts at its beginning).
                const QDateTime skipTo =
                        start.addSecs(-series.durationSeconds).addDays(-series.durationDays - 1);
                // An occurrence that began before the range can still reach into it, so stepping
                // starts one length and a day earlier. For two-hour events and a range from 10 May
                // 00:00, that is 8 May 22:00. A series that begins later than this starts at its
                // own beginning.
                if (series.rule->count == 0 && skipTo > series.master.startDate)
                    ical().icalrecur_iterator_set_start(
                            it, wallTime(skipTo, series.dtstart, series.zone));
            }
            qint64 steps = 0;
            while (steps < share) {
                // Counted before the tests below, so occurrences that end up not listed use up the
                // share as well.
                ++steps;
                const icaltimetype next = ical().icalrecur_iterator_next(it);
                if (ical().icaltime_is_null_time(next)) {
                    cursor->done = true;
                    break;
                }
                // A date as the end includes the whole day, so wall dates are compared and the
                // time of day plays no part.
                if (series.lastDate && QDate(next.year, next.month, next.day) > *series.lastDate) {
                    cursor->done = true;
                    break;
                }
                // Both sides are wall digits dressed as UTC, so the comparison depends on no zone.
                if (series.lastWall
                    && QDateTime(QDate(next.year, next.month, next.day),
                                 QTime(next.hour, next.minute, std::min(next.second, 59)), Qt::UTC)
                            > *series.lastWall) {
                    cursor->done = true;
                    break;
                }
                const QDateTime from = cursor->clock.instant(next);
                // Occurrences come in ascending order, so the first one past the range, the rule's
                // end or the cut-off finishes the series. One exactly at `lastStart` still counts.
                if (!from.isValid() || from >= end || (series.lastStart && from > *series.lastStart)
                    || (cutoff && from > *cutoff)) {
                    cursor->done = true;
                    break;
                }
                // Sets make this lookup cheap; it runs for each occurrence, also for those before
                // the range.
                if (series.exceptions.contains(from) || series.overrideStarts.contains(from))
                    continue;
                // An RDATE that is also the rule's occurrence is listed once.
                if (!series.dates.isEmpty()
                    && std::binary_search(
                            series.dates.begin(), series.dates.end(), std::pair {from, QDateTime()},
                            [](const auto &a, const auto &b) { return a.first < b.first; }))
                    continue;
                // Worked out anew for each occurrence, since the same number of days can span
                // different numbers of hours.
                const QDateTime to = addCalendarTime(from, series.dtstart, series.zone,
                                                     series.durationDays, series.durationSeconds);
                if (!overlaps(from, to))
                    continue;
                StoreEvent occurrence = series.master;
                occurrence.startDate = from;
                occurrence.endDate = to;
                add(std::move(occurrence));
            }
            // Charges the steps really taken, so a series that finishes early leaves the rest to
            // the others.
            remaining -= steps;
        }
        // Finished series go, which frees their iterators and enlarges the share of the others.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [](const auto &cursor) { return cursor->done; }),
                     active.end());
    }
    // Series left over here ran out of steps; what was found of them is still returned and the
    // listing is marked as cut.
    if (!active.empty()) {
        listing.cut = true;
        QStringList cut;
        for (const auto &cursor : active)
            cut << cursor->series->master.eventIdentifier.value_or(QString());
        qCWarning(lcCalendarStore).noquote()
                << logLine(QStringLiteral("listing cut short: too many occurrences"))
                           .kv(u"series", cut.mid(0, 10).join(u", "))
                           .kv(u"unfinished", qint64(active.size()))
                           .kv(u"limit", qint64(maxStepsPerListing))
                           .text();
    }
    std::stable_sort(result.begin(), result.end(), byStart);
    // Between the limit and twice the limit keepEarliest() has not run, so the rest is cut here.
    if (result.size() > maxOccurrencesPerListing) {
        result.resize(maxOccurrencesPerListing);
        listing.cut = true;
    }
    // Single events and overrides are not subject to the limit, so the listing can hold more than
    // maxOccurrencesPerListing events.
    std::stable_sort(singles.begin(), singles.end(), byStart);
    listing.events.reserve(singles.size() + result.size());
    // Both lists are sorted by start, so one pass joins them; at the same start the single events
    // come first.
    std::merge(singles.begin(), singles.end(), result.begin(), result.end(),
               std::back_inserter(listing.events), byStart);
    return listing;
}

std::optional<StoreEvent> CalendarStore::event(const QString &identifier)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const auto [file, series] = find(identifier);
    if (!series)
        return std::nullopt;
    // The series as its file holds it, with the dates of its first occurrence and not those of a
    // later one.
    return series->master;
}

// Pairs the place of each listed event among the VEVENTs with its identifier, the form
// keepListedIdentifiers() takes.
QHash<qsizetype, QString> CalendarStore::listedIdentifiers(const CalendarFile &file)
{
    QHash<qsizetype, QString> listed;
    for (const Series &series : file.series) {
        if (series.position >= 0 && series.master.eventIdentifier)
            listed.insert(series.position, *series.master.eventIdentifier);
    }
    return listed;
}

// The callers pass text made from a clone, so if writing fails the exception leaves the cached
// file as it is on disk. After success the cached tree is out of date and is not to be used for
// another change before a refresh.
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

// Adds an event without identifier, or changes the one with that identifier, and returns the
// identifier. `event` is the whole wanted state, not a patch: a managed field left unset is
// removed from the file.
QString CalendarStore::save(const StoreEvent &event, StoreSpan span)
{
    requireIcal();
    QMutexLocker lock(&m_mutex);
    refresh();
    // The calendar the event is to be in afterwards, which can differ from the one that holds it
    // now.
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
        // Comes before the new event is added, while places in the clone still match those in the
        // cached file.
        keepListedIdentifiers(root.get(), listedIdentifiers(*target));
        icalcomponent *component = ical().icalcomponent_new(ICAL_VEVENT_COMPONENT);
        ical().icalcomponent_add_property(component,
                                          ical().icalproperty_new_uid(uid.toUtf8().constData()));
        ical().icalcomponent_add_property(
                component,
                ical().icalproperty_new_created(utcTime(QDateTime::currentDateTimeUtc())));
        // Without an old event the managed fields are all written, and the time stamps with them.
        applyChanges(component, std::nullopt, event, true);
        ical().icalcomponent_add_component(root.get(), component);
        write(*target, serialize(root.get()));
        return uid;
    }

    const QString uid = *event.eventIdentifier;
    // Looks through all loaded calendars, because the event may be asked to move out of another
    // one.
    const auto [source, series] = find(uid);
    if (!series)
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(uid));
    const StoreEvent old = series->master;
    const bool recurring = !old.recurrenceRules.isEmpty();
    Component sourceRoot(ical().icalcomponent_new_clone(source->root.get()));
    keepListedIdentifiers(sourceRoot.get(), listedIdentifiers(*source));
    // The clone has its components in the same order as the cached tree, so the position found at
    // reading fits it. The pointers belong to the clone.
    QList<icalcomponent *> components = componentsOf(sourceRoot.get(), series->position);
    if (components.isEmpty())
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(uid));
    // An event read without UID keeps the identifier it was listed under.
    if (!ical().icalcomponent_get_uid(components.first()))
        ical().icalcomponent_add_property(components.first(),
                                          ical().icalproperty_new_uid(uid.toUtf8().constData()));

    // The other cases change the series as a whole: an event without rules, a wider span, or a
    // move to another calendar, which takes the series along whatever the span.
    if (recurring && span == StoreSpan::thisEvent && source == target) {
        // Only the first occurrence changes: it becomes an override of its own.
        icalcomponent *master = components.first();
        icalproperty *start =
                ical().icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
        const QDateTime firstStart =
                toDateTime(ical().icalproperty_get_dtstart(start), tzidOf(start), sourceRoot.get());
        icalcomponent *detached = nullptr;
        // The components after the first can include another master with the same UID, which has
        // no RECURRENCE-ID and is passed over.
        for (icalcomponent *candidate : components.mid(1)) {
            icalproperty *id =
                    ical().icalcomponent_get_first_property(candidate, ICAL_RECURRENCEID_PROPERTY);
            if (id
                && toDateTime(ical().icalproperty_get_recurrenceid(id), tzidOf(id),
                              sourceRoot.get())
                        == firstStart)
                detached = candidate;
        }
        if (!detached) {
            // A clone keeps what the store does not manage, such as attendees. The recurrence
            // properties have to go, or the override would repeat by itself.
            detached = ical().icalcomponent_new_clone(master);
            removeAll(detached, ICAL_RRULE_PROPERTY);
            removeAll(detached, ICAL_EXDATE_PROPERTY);
            removeAll(detached, ICAL_RDATE_PROPERTY);
            // The same value and zone as DTSTART: on reading, this instant has to match the rule's
            // first occurrence, or that occurrence would be listed beside its replacement.
            icalproperty *id =
                    ical().icalproperty_new_recurrenceid(ical().icalproperty_get_dtstart(start));
            if (const QByteArray tzid = tzidOf(start); !tzid.isEmpty())
                ical().icalproperty_add_parameter(id,
                                                  ical().icalparameter_new_tzid(tzid.constData()));
            ical().icalcomponent_add_property(detached, id);
            ical().icalcomponent_add_component(sourceRoot.get(), detached);
        }
        // An override has no rule of its own, so rule changes are left out here.
        applyChanges(detached, old, event, false);
        write(*source, serialize(sourceRoot.get()));
        return uid;
    }

    // Changes the first master alone; overrides keep the dates and texts they were given.
    applyChanges(components.first(), old, event, true);
    if (source == target) {
        write(*source, serialize(sourceRoot.get()));
        return uid;
    }
    // A move: the series goes to the new calendar first, so a failure
    // leaves a copy rather than nothing.
    Component targetRoot(ical().icalcomponent_new_clone(target->root.get()));
    keepListedIdentifiers(targetRoot.get(), listedIdentifiers(*target));
    for (icalcomponent *component : std::as_const(components)) {
        // Taken out of one clone before it joins the other, so that a single tree owns and frees
        // it.
        ical().icalcomponent_remove_component(sourceRoot.get(), component);
        ical().icalcomponent_add_component(targetRoot.get(), component);
    }
    write(*target, serialize(targetRoot.get()));
    write(*source, serialize(sourceRoot.get()));
    return uid;
}

// Removes a whole stored event, or with StoreSpan::thisEvent the first occurrence of one that has
// a rule. For an event without a rule the span makes no difference.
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
    keepListedIdentifiers(root.get(), listedIdentifiers(*file));
    const QList<icalcomponent *> components = componentsOf(root.get(), series->position);
    if (components.isEmpty())
        throw CalendarStoreError(QStringLiteral("The event %1 does not exist.").arg(identifier));
    if (series->rule && span == StoreSpan::thisEvent) {
        // The first occurrence goes: an exception date, and its override.
        icalcomponent *master = components.first();
        icalproperty *start =
                ical().icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
        const QDateTime firstStart =
                toDateTime(ical().icalproperty_get_dtstart(start), tzidOf(start), root.get());
        // Keeps DTSTART and excludes its instant, so the rule goes on counting from the same start
        // and the later occurrences stay where they are. Value and zone are those of DTSTART, so
        // that the exception meets the occurrence when the file is read.
        icalproperty *exdate =
                ical().icalproperty_new_exdate(ical().icalproperty_get_dtstart(start));
        if (const QByteArray tzid = tzidOf(start); !tzid.isEmpty())
            ical().icalproperty_add_parameter(exdate,
                                              ical().icalparameter_new_tzid(tzid.constData()));
        ical().icalcomponent_add_property(master, exdate);
        for (icalcomponent *candidate : components.mid(1)) {
            icalproperty *id =
                    ical().icalcomponent_get_first_property(candidate, ICAL_RECURRENCEID_PROPERTY);
            // An override of the first occurrence has to go as well, because overrides are listed
            // without regard to exceptions.
            if (id
                && toDateTime(ical().icalproperty_get_recurrenceid(id), tzidOf(id), root.get())
                        == firstStart) {
                // Freeing within the loop is sound because the loop runs over a separate list and
                // not over the tree.
                ical().icalcomponent_remove_component(root.get(), candidate);
                ical().icalcomponent_free(candidate);
            }
        }
        touch(master);
    } else {
        // The list holds the overrides and any repeated master too; one left behind would show up
        // as an event at the next reading.
        for (icalcomponent *component : components) {
            ical().icalcomponent_remove_component(root.get(), component);
            ical().icalcomponent_free(component);
        }
    }
    // The file stays in place even when its last event has gone, and the calendar is then listed
    // empty.
    write(*file, serialize(root.get()));
}

// Writes an empty calendar and returns its identifier unchanged. No refresh is needed, since the
// next operation finds the file in the folder; the identifier becomes the file name.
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
