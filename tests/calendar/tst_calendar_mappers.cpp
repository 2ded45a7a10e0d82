/*
 * Checks the translation between the calendar store's records and the wire records in both
 * directions. CalendarMappers turns store values into text, words and flags, and StoreWrites turns
 * wire values back into what the store takes. Several tests run a value through both, so a change
 * on one side has to be matched on the other. Reading is lenient, with unusable parts dropped or
 * replaced by a default, while numbers the store cannot hold are refused with a CalendarRPCError.
 * The tests share no state and need no real calendar.
 */
#include "calendar/mapping/CalendarMappers.h"

#include <QTest>

using namespace vantor;
using namespace vantor::calendar;

// Lets the data-driven tests below carry these types in QTest columns.
Q_DECLARE_METATYPE(vantor::calendar::SourceType)
Q_DECLARE_METATYPE(vantor::calendar::StoreRecurrenceRule)

namespace {

// The text has to end in Z: without an offset Qt would read it as local time, and the results
// would change with the machine's time zone.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// Just the source's title and type vary, as the account word is derived from those two. The rest
// is fixed, with opaque red as the colour.
StoreCalendar calendarFrom(QString sourceTitle, SourceType type)
{
    return {u"C1"_qs, u"Work"_qs, {std::move(sourceTitle), type}, {1, 0, 0, 1}, true};
}

} // namespace

class TestCalendarMappers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsAndParsesDates()
    {
        QCOMPARE(CalendarMappers::formatDate(utc("2025-03-04T08:30:00Z")),
                 u"2025-03-04T08:30:00.000Z"_qs);
        // 09:00 at +08:00 is 01:00 UTC, so the two instants lie just the 250 ms fraction apart.
        const auto offset = CalendarMappers::parseDate(u"2025-03-01T09:00:00+08:00");
        const auto fraction = CalendarMappers::parseDate(u"2025-03-01T01:00:00.250Z");
        QVERIFY(offset && fraction);
        QCOMPARE(offset->msecsTo(*fraction), 250);
        // Without an offset a text names no single instant, so it is refused and not taken as
        // local or UTC time. A date alone is refused for the same reason.
        QVERIFY(!CalendarMappers::parseDate(u"2025-03-01T09:00:00"));
        QVERIFY(!CalendarMappers::parseDate(u"2025-03-01"));
    }

    // What is read is written back in UTC: an offset that moves the instant
    // out of four-digit years would make a text no reader takes, so the
    // instant is refused, and a rule's end falls back to its count.
    void refusesDatesItCannotWriteBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("last second") << u"9999-12-31T23:59:59.999Z"_qs << true;
        // 23:30 at -01:00 is 00:30 UTC on the first day of year 10000, which needs five digits.
        QTest::newRow("last hour, west") << u"9999-12-31T23:30:00-01:00"_qs << false;
        QTest::newRow("first second") << u"0001-01-01T00:00:00Z"_qs << true;
        // 00:30 at +01:00 is 23:30 UTC on the day before year 1 begins.
        QTest::newRow("first hour, east") << u"0001-01-01T00:30:00+01:00"_qs << false;
    }
    void refusesDatesItCannotWriteBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        const std::optional<QDateTime> instant = CalendarMappers::parseDate(text);
        QCOMPARE(instant.has_value(), read);
        if (instant)
            QCOMPARE(CalendarMappers::parseDate(CalendarMappers::formatDate(*instant)), instant);
        // The wire rule carries both an end date and a count of 7. A readable date wins; a refused
        // one leaves the count, so the rule has an end in either case and can be dereferenced
        // below.
        const StoreRecurrenceRule rule = StoreWrites::applyRecurrenceRule(
                {u"yearly"_qs, 1, std::nullopt, text, 7, QString()});
        QCOMPARE(rule.end->endDate.has_value(), read);
        // Whichever end was chosen has to survive the way to the wire and back unchanged.
        QCOMPARE(StoreWrites::applyRecurrenceRule(CalendarMappers::recurrenceRule(rule)), rule);
    }

    void namesAccountTypes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<SourceType>("type");
        QTest::addColumn<QString>("word");
        QTest::newRow("icloud") << u"iCloud"_qs << SourceType::calDAV << u"icloud"_qs;
        QTest::newRow("google") << u"me@Google.com"_qs << SourceType::calDAV << u"google"_qs;
        QTest::newRow("office") << u"Office 365"_qs << SourceType::exchange << u"exchange"_qs;
        QTest::newRow("exchange") << u"Exchange"_qs << SourceType::exchange << u"exchange"_qs;
        QTest::newRow("outlook and office")
                << u"Outlook Office"_qs << SourceType::exchange << u"exchange"_qs;
        QTest::newRow("outlook") << u"Outlook.com"_qs << SourceType::calDAV << u"outlook"_qs;
        QTest::newRow("untitled local") << QString() << SourceType::local << u"local"_qs;
        QTest::newRow("feed") << u"Holidays"_qs << SourceType::subscribed << u"subscription"_qs;
        QTest::newRow("caldav") << u"Fastmail"_qs << SourceType::calDAV << u"other"_qs;
        QTest::newRow("birthdays") << u"Birthdays"_qs << SourceType::birthdays << u"other"_qs;
    }
    void namesAccountTypes()
    {
        QFETCH(QString, title);
        QFETCH(SourceType, type);
        QFETCH(QString, word);
        QCOMPARE(CalendarMappers::accountType(calendarFrom(title, type)), word);
    }

    void writesColours()
    {
        // The fourth component is alpha and does not appear in the text.
        QCOMPARE(CalendarMappers::colorHex({1, 0, 0, 1}), u"#FF0000"_qs);
        // One component is a grey used for all three channels: 0.5 * 255 = 127.5 rounds up to 128,
        // which is 80 in hex.
        QCOMPARE(CalendarMappers::colorHex({0.5}), u"#808080"_qs);
        // Two components are a grey and its alpha; the 1 must not be taken for a colour channel.
        QCOMPARE(CalendarMappers::colorHex({0.0, 1}), u"#000000"_qs);
        QCOMPARE(CalendarMappers::colorHex({0.2, 0.4, 0.6}), u"#336699"_qs);
        const CalendarSource source =
                CalendarMappers::source(calendarFrom(u"x"_qs, SourceType::local));
        QCOMPARE(source,
                 (CalendarSource {u"C1"_qs, u"Work"_qs, u"local"_qs, u"#FF0000"_qs, true, false}));
    }

    void mapsEvents()
    {
        StoreEvent store;
        store.eventIdentifier = u"E1"_qs;
        store.calendarIdentifier = u"C1"_qs;
        store.startDate = utc("2025-03-04T00:00:00Z");
        store.endDate = utc("2025-03-05T00:00:00Z");
        store.isAllDay = true;
        store.location = QString(); // empty counts as none
        store.notes = u"bring slides"_qs;
        store.url = QUrl(u"https://example.com/a b"_qs);
        // Three kinds of address: a lowercase mailto: prefix is stripped, an uppercase one is kept
        // as it stands, and an address that is not a mailto one drops the attendee. The organizer
        // below has such an address too and so ends up without an email.
        store.attendees = QList<StoreParticipant> {
                {u"mailto:ann@example.com"_qs, u"Ann"_qs, ParticipantStatus::accepted},
                {u"MAILTO:bob@example.com"_qs, std::nullopt, ParticipantStatus::delegated},
                {u"urn:uuid:1234"_qs, u"Nobody"_qs, ParticipantStatus::declined},
        };
        store.organizer = StoreParticipant {u"urn:uuid:9"_qs, {}, ParticipantStatus::unknown};
        // An alarm at a fixed date cannot be told in minutes before the start. The event still
        // says that it has alarms, but the alarm list leaves this one out.
        store.alarms = QList<StoreAlarm> {{utc("2025-03-03T00:00:00Z"), 0}};

        const CalendarEvent event = CalendarMappers::event(store, true);
        QCOMPARE(event.id, u"E1"_qs);
        QCOMPARE(event.start, u"2025-03-04T00:00:00.000Z"_qs);
        // The store's all-day end is exclusive, midnight after the last day. The wire's is one
        // second earlier, so that it falls on the last day itself.
        QCOMPARE(event.end, u"2025-03-04T23:59:59.000Z"_qs);
        QVERIFY(!event.location);
        QCOMPARE(event.notes, std::optional<QString>(u"bring slides"_qs));
        QCOMPARE(event.url, std::optional<QString>(u"https://example.com/a%20b"_qs));
        QCOMPARE(event.attendees,
                 (QList<Attendee> {{u"ann@example.com"_qs, u"Ann"_qs, u"accepted"_qs},
                                   {u"MAILTO:bob@example.com"_qs, {}, u"needs_action"_qs}}));
        QVERIFY(!event.organizerEmail);
        QVERIFY(event.hasAlarms);
        QVERIFY(CalendarMappers::alarms(store.alarms).isEmpty());
        QVERIFY(!event.isRecurring && !event.isRecurringInstance);
        // event() leaves these three unset even though the store event has an alarm; a caller that
        // wants them has to fill them in.
        QVERIFY(!event.alarms && !event.recurrenceRule && !event.seriesMasterID);

        // Writing the all-day end back restores the store's exclusive end.
        QCOMPARE(StoreWrites::storeEnd(*CalendarMappers::parseDate(event.end), true),
                 store.endDate);

        // With a time of day the end is passed on as it is; the one-second shift is for all-day
        // events.
        store.isAllDay = false;
        QCOMPARE(CalendarMappers::event(store, true).end, u"2025-03-05T00:00:00.000Z"_qs);
    }

    // An event is recurring when it has rules or is detached from a series. It is an instance when
    // detached, or when it has rules and was listed as an occurrence; a series fetched by itself
    // is the master. Being listed as an occurrence does not make a single event recurring.
    void flagsRecurrence_data()
    {
        QTest::addColumn<bool>("hasRules");
        QTest::addColumn<bool>("detached");
        QTest::addColumn<bool>("occurrence");
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<bool>("instance");
        QTest::newRow("series listed") << true << false << true << true << true;
        QTest::newRow("series fetched") << true << false << false << true << false;
        QTest::newRow("detached fetched") << false << true << false << true << true;
        QTest::newRow("single listed") << false << false << true << false << false;
    }
    void flagsRecurrence()
    {
        QFETCH(bool, hasRules);
        QFETCH(bool, detached);
        QFETCH(bool, occurrence);
        QFETCH(bool, recurring);
        QFETCH(bool, instance);
        StoreEvent store;
        if (hasRules)
            store.recurrenceRules << StoreRecurrenceRule {};
        store.isDetached = detached;
        const CalendarEvent event = CalendarMappers::event(store, occurrence);
        QCOMPARE(event.isRecurring, recurring);
        QCOMPARE(event.isRecurringInstance, instance);
    }

    // Seconds before the start are negative and become whole minutes, cut toward zero: -90 / 60
    // gives 1 and -59.9 gives 0. An alarm after the start or with an offset that is no number has
    // no such form and is dropped.
    void mapsAlarms_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<qint64>("minutes"); // -1: dropped
        QTest::newRow("15 min") << -900.0 << qint64(15);
        QTest::newRow("90 s") << -90.0 << qint64(1);
        QTest::newRow("at start") << 0.0 << qint64(0);
        QTest::newRow("after start") << 300.0 << qint64(-1);
        QTest::newRow("fraction") << -59.9 << qint64(0);
        QTest::newRow("not finite") << qQNaN() << qint64(-1);
    }
    void mapsAlarms()
    {
        QFETCH(double, offset);
        QFETCH(qint64, minutes);
        const std::optional<Alarm> alarm = CalendarMappers::alarm({std::nullopt, offset});
        // -1 can stand for a dropped alarm, since a mapped one is never negative.
        QCOMPARE(alarm ? alarm->minutesBefore : -1, minutes);
    }

    // Days are numbered from Sunday as 1, so 2, 4 and 6 are MO, WE and FR. INTERVAL is written
    // only above 1, and an end that has neither a date nor a count adds nothing to the text.
    void rendersRules_data()
    {
        QTest::addColumn<StoreRecurrenceRule>("rule");
        QTest::addColumn<QString>("rrule");
        QTest::newRow("every two weeks, ten times")
                << StoreRecurrenceRule {StoreFrequency::weekly, 2, QList<int> {2, 4},
                                        StoreRecurrenceEnd {std::nullopt, 10}}
                << u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10"_qs;
        QTest::newRow("weekly, no end")
                << StoreRecurrenceRule {StoreFrequency::weekly, 1, QList<int> {2, 6}, std::nullopt}
                << u"FREQ=WEEKLY;BYDAY=MO,FR"_qs;
        QTest::newRow("until") << StoreRecurrenceRule {StoreFrequency::monthly, 1, std::nullopt,
                                                       StoreRecurrenceEnd {
                                                               utc("2025-12-31T23:00:00Z"), 0}}
                               << u"FREQ=MONTHLY;UNTIL=20251231T230000"_qs;
        QTest::newRow("day out of range, empty days")
                << StoreRecurrenceRule {StoreFrequency::yearly, 0, QList<int> {9},
                                        StoreRecurrenceEnd {}}
                << u"FREQ=YEARLY;BYDAY=MO"_qs;
    }
    void rendersRules()
    {
        QFETCH(StoreRecurrenceRule, rule);
        QFETCH(QString, rrule);
        const RecurrenceRule wire = CalendarMappers::recurrenceRule(rule);
        QCOMPARE(wire.rawRRule, rrule);
        // The interval field keeps the store's number, even the 0 that the text leaves out.
        QCOMPARE(wire.interval, rule.interval);
        if (!rule.daysOfTheWeek)
            QVERIFY(!wire.byDay);
    }

    void rendersEndsAndEmptyDays()
    {
        // The end has both a date and a count of 3; the date wins and the count is not passed on.
        // The empty day list stays an empty list, distinct from the absent one that rendersRules
        // checks.
        const RecurrenceRule until = CalendarMappers::recurrenceRule(
                {StoreFrequency::daily, 1, QList<int>(),
                 StoreRecurrenceEnd {utc("2025-12-31T23:00:00Z"), 3}});
        QCOMPARE(until.endDate, std::optional<QString>(u"2025-12-31T23:00:00.000Z"_qs));
        QVERIFY(!until.occurrenceCount);
        QCOMPARE(until.byDay, std::optional<QStringList>(QStringList()));
        const RecurrenceRule count = CalendarMappers::recurrenceRule(
                {StoreFrequency::daily, 1, std::nullopt, StoreRecurrenceEnd {std::nullopt, 4}});
        QCOMPARE(count.occurrenceCount, std::optional<qint64>(4));
        QCOMPARE(count.frequency, u"daily"_qs);
    }

    void buildsStoreRules()
    {
        // Several repairs at once: interval 0 becomes 1, the unknown day xx is skipped, day codes
        // match in any case, and the end date without an offset cannot be read, so the count of 5
        // takes its place. The raw rule text is not consulted, or the result would be yearly.
        RecurrenceRule wire {u"weekly"_qs,
                             0,
                             QStringList {u"mo"_qs, u"xx"_qs, u"Fr"_qs},
                             u"2025-12-31T23:00:00"_qs,
                             5,
                             u"FREQ=YEARLY"_qs};
        QCOMPARE(StoreWrites::applyRecurrenceRule(wire),
                 (StoreRecurrenceRule {StoreFrequency::weekly, 1, QList<int> {2, 6},
                                       StoreRecurrenceEnd {std::nullopt, 5}}));
        // Unlike day codes, frequency words have to match exactly, so this one falls back to
        // daily. With no known day left the list is empty but still present, and the date,
        // readable now, wins over the count.
        wire.frequency = u"Weekly"_qs;
        wire.byDay = QStringList {u"xx"_qs};
        wire.endDate = u"2025-12-31T23:00:00Z"_qs;
        wire.interval = 3;
        QCOMPARE(StoreWrites::applyRecurrenceRule(wire),
                 (StoreRecurrenceRule {StoreFrequency::daily, 3, QList<int>(),
                                       StoreRecurrenceEnd {utc("2025-12-31T23:00:00Z"), 0}}));
        wire.byDay.reset();
        wire.endDate.reset();
        // A count of 0 is no end at all, not a rule that never occurs.
        wire.occurrenceCount = 0;
        QCOMPARE(StoreWrites::applyRecurrenceRule(wire),
                 (StoreRecurrenceRule {StoreFrequency::daily, 3, std::nullopt, std::nullopt}));
        QCOMPARE(StoreWrites::weekdayFromCode(u"su"), std::optional<int>(1));
        // Day codes have two letters; a longer one is not cut down to fit.
        QCOMPARE(StoreWrites::weekdayFromCode(u"SAT"), std::optional<int>());
    }

    void refusesNumbersOutOfRange()
    {
        RecurrenceRule wire {u"daily"_qs, 40000, {}, {}, {}, {}};
        // Caught by hand because the error's details matter here: they name the field at fault.
        // The checks below look at the exception's type alone.
        try {
            StoreWrites::applyRecurrenceRule(wire);
            QFAIL("built");
        } catch (const CalendarRPCError &error) {
            QCOMPARE(error.toRPCError().details->value(u"field"_qs).toString(), u"interval"_qs);
        }
        // Back in range, so that the count is the one value left to refuse. It is 2 to the power
        // of 40, beyond 32 bits, and must not be cut down silently.
        wire.interval = 1;
        wire.occurrenceCount = qint64(1) << 40;
        QVERIFY_THROWS_EXCEPTION(CalendarRPCError, StoreWrites::applyRecurrenceRule(wire));
        QVERIFY_THROWS_EXCEPTION(
                CalendarRPCError,
                StoreWrites::storeAlarms({Alarm {std::numeric_limits<qint64>::max() / 2}}));
        const QList<StoreAlarm> alarms = StoreWrites::storeAlarms({Alarm {15}, Alarm {0}});
        QCOMPARE(alarms.size(), 2);
        // 15 minutes before is 15 * 60 seconds with the sign turned, and mapping it back gives 15
        // again.
        QCOMPARE(alarms[0].relativeOffsetSeconds, -900.0);
        QCOMPARE(CalendarMappers::alarm(alarms[0])->minutesBefore, 15);
    }
};

QTEST_GUILESS_MAIN(TestCalendarMappers)
#include "tst_calendar_mappers.moc"
