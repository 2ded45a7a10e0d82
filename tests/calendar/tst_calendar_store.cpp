/*
 * Exercises CalendarStore on real .ics files: what it lists, what it refuses, and what a save or
 * removal leaves in the file. A test makes a temporary folder, puts calendar text into it, lets
 * the store read it, and compares the store's answers, and sometimes the raw file text, with fixed
 * expectations. Events come out of the store as values; a test changes a field and hands the event
 * back to save() with a span that chooses between one occurrence and the series. The folder is
 * declared before the store in these tests, so it is deleted only after the store is gone.
 */
#include "calendar/store/CalendarStore.h"
#include "support/CalendarFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace vantor;
using namespace vantor::calendar;

namespace {

using test::readFile;
using test::utc;
using test::writeFile;

// A weekly series on Mondays from 2026-03-02 09:00 UTC, one hour long,
// without its second occurrence and with the third moved to 14:00.
const QByteArray seriesCalendar = "BEGIN:VCALENDAR\r\n"
                                  "VERSION:2.0\r\n"
                                  "PRODID:-//test//EN\r\n"
                                  "X-WR-CALNAME:Team\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:series-1\r\n"
                                  "DTSTART:20260302T090000Z\r\n"
                                  "DTEND:20260302T100000Z\r\n"
                                  "SUMMARY:Standup\r\n"
                                  "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
                                  "EXDATE:20260309T090000Z\r\n"
                                  "X-CUSTOM-KEPT:yes\r\n"
                                  "BEGIN:VALARM\r\n"
                                  "ACTION:DISPLAY\r\n"
                                  "DESCRIPTION:x\r\n"
                                  "TRIGGER:-PT15M\r\n"
                                  "END:VALARM\r\n"
                                  "END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:series-1\r\n"
                                  "RECURRENCE-ID:20260316T090000Z\r\n"
                                  "DTSTART:20260316T140000Z\r\n"
                                  "DTEND:20260316T150000Z\r\n"
                                  "SUMMARY:Standup moved\r\n"
                                  "END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:zoned-1\r\n"
                                  "DTSTART;TZID=Europe/Berlin:20260303T100000\r\n"
                                  "DTEND;TZID=Europe/Berlin:20260303T110000\r\n"
                                  "SUMMARY:Zoned\r\n"
                                  "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.com\r\n"
                                  "END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\n"
                                  "UID:allday-1\r\n"
                                  "DTSTART;VALUE=DATE:20260304\r\n"
                                  "DTEND;VALUE=DATE:20260305\r\n"
                                  "SUMMARY:Holiday\r\n"
                                  "END:VEVENT\r\n"
                                  "END:VCALENDAR\r\n";

} // namespace

// QTest runs each private slot as a separate test. The class has no fields, so the tests share
// only the constant seriesCalendar text and can run alone or in any order.
class TestCalendarStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty folder must yield one writable local calendar. Its identifier is the file name
    // without the extension: "default" belongs to default.ics, which must exist on disk once the
    // calendars have been listed.
    void makesTheDefaultCalendarOnFirstUse()
    {
        QTemporaryDir dir;
        CalendarStore store(dir.path());
        const QList<StoreCalendar> calendars = store.calendars();
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.first().identifier, u"default"_qs);
        QVERIFY(calendars.first().allowsContentModifications);
        QCOMPARE(calendars.first().source.type, SourceType::local);
        QVERIFY(QFile::exists(dir.filePath(u"default.ics"_qs)));
        QCOMPARE(store.defaultCalendarForNewEvents()->identifier, u"default"_qs);
    }

    // Reads the shared calendar text and checks expansion, ordering and field parsing in one pass.
    // The weekly rule has no end, so the range passed to events() is what limits the result.
    void readsSeriesOverridesZonesAndAllDayEvents()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"team.ics"_qs), seriesCalendar);
        CalendarStore store(dir.path());
        // The range holds the Mondays 2, 9, 16 and 23 March; the next one, the 30th, lies outside.
        // With the 9th excluded, three occurrences of the series remain beside the two single
        // events.
        const QList<StoreEvent> events = store.events(utc("2026-03-01T00:00:00Z"),
                                                      utc("2026-03-24T00:00:00Z"), std::nullopt);
        QStringList seen;
        // Folds identifier, UTC start and a star for a detached occurrence into one string, so a
        // single comparison covers content and order. Berlin is one hour ahead of UTC on 3 March,
        // so 10:00 there becomes 09:00Z. The all-day event starts at local midnight, and its
        // expected text is therefore computed in the machine's own zone; even at UTC+14 that is
        // 10:00Z on 3 March, still after the zoned event.
        for (const StoreEvent &event : events)
            seen << event.eventIdentifier.value_or(QString()) + u'@'
                            + event.startDate.toUTC().toString(Qt::ISODate)
                            + (event.isDetached ? u"*"_qs : QString());
        // Sorted by start; the 9th is an exception, the 16th an override.
        QCOMPARE(seen,
                 QStringList({u"series-1@2026-03-02T09:00:00Z"_qs,
                              u"zoned-1@2026-03-03T09:00:00Z"_qs,
                              u"allday-1@"_qs
                                      + QDateTime(QDate(2026, 3, 4), QTime(0, 0), Qt::LocalTime)
                                                .toUTC()
                                                .toString(Qt::ISODate),
                              u"series-1@2026-03-16T14:00:00Z*"_qs,
                              u"series-1@2026-03-23T09:00:00Z"_qs}));
        const StoreEvent zoned = *store.event(u"zoned-1"_qs);
        QCOMPARE(zoned.attendees->first().url, u"mailto:ann@example.com"_qs);
        QCOMPARE(zoned.attendees->first().status, ParticipantStatus::accepted);
        const StoreEvent series = *store.event(u"series-1"_qs);
        QCOMPARE(series.recurrenceRules.size(), 1);
        // The trigger -PT15M is 15 * 60 = 900 seconds, negative because it fires before the start.
        QCOMPARE(series.alarms->first().relativeOffsetSeconds, -900.0);
        // The series and its moved occurrence share one UID. A lookup by that UID must return the
        // series itself, not the override.
        QVERIFY(!series.isDetached);
    }

    void skipsAnUnreadableFileAndLogsIt()
    {
        QTemporaryDir dir;
        // The length is given because the data begins with a zero byte, at which a plain C string
        // would end. Two control bytes and seven letters make 9.
        writeFile(dir.filePath(u"broken.ics"_qs), QByteArray("\x00\x01garbage", 9));
        writeFile(dir.filePath(u"team.ics"_qs), seriesCalendar);
        CalendarStore store(dir.path());
        // Has to be registered before the warning is logged, and the test fails if the warning
        // never comes. Since the store already exists here, the warning must come from the
        // calendars() call below, not from the constructor.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"skipping unreadable calendar file.*broken"_qs));
        QStringList ids;
        for (const StoreCalendar &calendar : store.calendars())
            ids << calendar.identifier;
        // The broken file gives no calendar and does not stop the readable one from loading. The
        // default calendar is present although team.ics already exists.
        QCOMPARE(ids, QStringList({u"default"_qs, u"team"_qs}));
    }

    void refusesWritesToASubscription()
    {
        QTemporaryDir dir;
        CalendarStore store(dir.path());
        // The last argument makes the calendar a subscription, which the two checks below see as a
        // subscribed source that allows no modifications.
        store.addCalendar(u"feed"_qs, u"Holidays"_qs, true);
        const StoreCalendar feed = *store.calendar(u"feed"_qs);
        QVERIFY(!feed.allowsContentModifications);
        QCOMPARE(feed.source.type, SourceType::subscribed);
        // The event has a proper start and end, so the exception comes from the target calendar
        // and not from missing dates.
        StoreEvent event;
        event.calendarIdentifier = u"feed"_qs;
        event.startDate = utc("2026-03-02T09:00:00Z");
        event.endDate = utc("2026-03-02T10:00:00Z");
        QVERIFY_THROWS_EXCEPTION(CalendarStoreError, store.save(event, StoreSpan::thisEvent));
    }

    // Changes one field of a series and looks at the file text, because properties that a caller
    // never touched must survive the rewrite too.
    void savesOnlyChangedFieldsAndKeepsTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"team.ics"_qs);
        writeFile(path, seriesCalendar);
        CalendarStore store(dir.path());
        StoreEvent series = *store.event(u"series-1"_qs);
        series.title = u"Daily standup"_qs;
        // The event returned for the UID stands for the first occurrence, so "future events" from
        // there covers the entire series. Nothing is split off, and the identifier stays the same.
        QCOMPARE(store.save(series, StoreSpan::futureEvents), u"series-1"_qs);
        const QByteArray written = readFile(path);
        QVERIFY(written.contains("SUMMARY:Daily standup"));
        QVERIFY(written.contains("X-CUSTOM-KEPT:yes"));
        QVERIFY(written.contains("RRULE:FREQ=WEEKLY;BYDAY=MO"));
        QVERIFY(written.contains("TRIGGER:-PT15M"));
        QCOMPARE(store.event(u"series-1"_qs)->title, u"Daily standup"_qs);
    }

    // Follows one series through three steps that build on each other: an override of its first
    // occurrence, the removal of that occurrence, and the removal of the series.
    void changesOnlyTheFirstOccurrenceForThisEvent()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"team.ics"_qs), seriesCalendar);
        CalendarStore store(dir.path());
        StoreEvent series = *store.event(u"series-1"_qs);
        series.title = u"Kick-off"_qs;
        store.save(series, StoreSpan::thisEvent);
        // The new title belongs to the override for 2 March only, so the series still answers with
        // its old one.
        QCOMPARE(store.event(u"series-1"_qs)->title, u"Standup"_qs);
        // Ends at midnight before the zoned event of 3 March, which leaves the first Monday as the
        // sole match.
        const QList<StoreEvent> events = store.events(utc("2026-03-01T00:00:00Z"),
                                                      utc("2026-03-03T00:00:00Z"), std::nullopt);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, u"Kick-off"_qs);
        QVERIFY(events.first().isDetached);

        // Dropping only the override would bring the plain "Standup" back on 2 March. The
        // occurrence itself has to go as well, which the empty listing proves.
        store.remove(u"series-1"_qs, StoreSpan::thisEvent);
        QVERIFY(store.events(utc("2026-03-01T00:00:00Z"), utc("2026-03-03T00:00:00Z"), std::nullopt)
                        .isEmpty());
        // The occurrence on 23 March is still there, so the previous removal did not reach the
        // rest of the series.
        QCOMPARE(
                store.events(utc("2026-03-22T00:00:00Z"), utc("2026-03-24T00:00:00Z"), std::nullopt)
                        .size(),
                1);
        store.remove(u"series-1"_qs, StoreSpan::wholeSeries);
        QVERIFY(!store.event(u"series-1"_qs));
        // The two left are zoned-1 and allday-1. The moved occurrence of 16 March must disappear
        // with its series, or there would be three.
        QVERIFY(store.events(utc("2026-03-01T00:00:00Z"), utc("2026-04-01T00:00:00Z"), std::nullopt)
                        .size()
                == 2);
    }

    // Files merged from several exports can repeat a UID. The store lists
    // the first event under it that it can read, so a change must reach that
    // one and leave the others (here one without a start, which the store
    // skips) as they were.
    void changesTheEventItListsUnderARepeatedUid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"merged.ics"_qs);
        writeFile(path,
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                  "BEGIN:VEVENT\r\nUID:dup\r\nSUMMARY:Unread\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:dup\r\nDTSTART:20260105T090000Z\r\n"
                  "DTEND:20260105T100000Z\r\nSUMMARY:First\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:dup\r\nDTSTART:20260106T090000Z\r\n"
                  "DTEND:20260106T100000Z\r\nSUMMARY:Second\r\nEND:VEVENT\r\n"
                  "END:VCALENDAR\r\n");
        CalendarStore store(dir.path());
        // Picks the event of 5 January: the one before it in the file has no start, and the one
        // after it is a later repeat of the UID.
        StoreEvent first = *store.event(u"dup"_qs);
        QCOMPARE(first.title, u"First"_qs);
        first.title = u"First, renamed"_qs;
        store.save(first, StoreSpan::wholeSeries);

        const std::optional<StoreEvent> saved = store.event(u"dup"_qs);
        QCOMPARE(saved->title, u"First, renamed"_qs);
        // The start date tells the repeated events apart, so this confirms that the renamed one is
        // still the event of 5 January.
        QCOMPARE(saved->startDate, utc("2026-01-05T09:00:00Z"));
        QStringList titles;
        for (const StoreEvent &event :
             store.events(utc("2026-01-01T00:00:00Z"), utc("2026-02-01T00:00:00Z"), std::nullopt))
            titles << *event.title;
        QCOMPARE(titles, (QStringList {u"First, renamed"_qs, u"Second"_qs}));
        // The listing cannot show the event without a start, so only the file text can prove that
        // the save kept it.
        QVERIFY(readFile(path).contains("SUMMARY:Unread"));
    }

    // A save rewrites the whole file, in libical's own form (no carriage
    // returns inside values). An event whose file text differs from that
    // form must keep the identifier and title the store listed, through a
    // save of its own and of a neighbour.
    void keepsIdentifiersAndTextsAcrossRewrites()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"odd.ics"_qs),
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                  "BEGIN:VEVENT\r\nUID:odd\rid\r\nDTSTART:20260105T090000Z\r\n"
                  "SUMMARY:Carriage\rreturn\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:plain\r\nDTSTART:20260106T090000Z\r\n"
                  "SUMMARY:Plain\r\nEND:VEVENT\r\n"
                  "END:VCALENDAR\r\n");
        CalendarStore store(dir.path());
        const QList<StoreEvent> listed = store.events(utc("2026-01-05T00:00:00Z"),
                                                      utc("2026-01-06T00:00:00Z"), std::nullopt);
        QCOMPARE(listed.size(), 1);
        // Taken from the listing and not written out, since the test requires only that the
        // identifier stays stable, not how the carriage return inside the UID is represented.
        const QString id = *listed.first().eventIdentifier;
        const std::optional<QString> title = listed.first().title;

        StoreEvent neighbour = *store.event(u"plain"_qs);
        neighbour.title = u"Plain, renamed"_qs;
        // Saving the neighbour rewrites the odd event as well, so the identifier listed from the
        // old text must still find it in the new text.
        store.save(neighbour, StoreSpan::wholeSeries);
        QVERIFY(store.event(id));
        QCOMPARE(store.event(id)->title, title);

        // Saves the odd event unchanged. The lookup and the save both go through the identifier
        // obtained before the first rewrite.
        store.save(*store.event(id), StoreSpan::wholeSeries);
        QVERIFY(store.event(id));
        QCOMPARE(store.event(id)->title, title);
    }

    // Two identical events without UID (a file pasted together twice) are
    // listed under two identifiers. Removing one leaves the other under its
    // own: the identifier of the removed one does not pass to its twin.
    void removingOneOfTwinsWithoutUidKeepsTheOther()
    {
        QTemporaryDir dir;
        const QByteArray twin = "BEGIN:VEVENT\r\nDTSTART:20260105T090000Z\r\n"
                                "DTEND:20260105T100000Z\r\nSUMMARY:Twin\r\nEND:VEVENT\r\n";
        writeFile(dir.filePath(u"twins.ics"_qs),
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + twin + twin
                          + "END:VCALENDAR\r\n");
        CalendarStore store(dir.path());
        // Asks the store anew on each call, so the same code gives the identifiers before and
        // after the removal.
        const auto ids = [&store] {
            QStringList out;
            for (const StoreEvent &event : store.events(utc("2026-01-05T00:00:00Z"),
                                                        utc("2026-01-06T00:00:00Z"), std::nullopt))
                out << *event.eventIdentifier;
            return out;
        };
        const QStringList before = ids();
        QCOMPARE(before.size(), 2);
        QVERIFY(before.first() != before.last());

        store.remove(before.first(), StoreSpan::wholeSeries);
        QCOMPARE(store.event(before.first()), std::nullopt);
        // Identifiers handed out purely by position in the file would fail here: the survivor
        // would move up and take over the first one.
        QCOMPARE(ids(), QStringList {before.last()});
        QCOMPARE(store.event(before.last())->title, u"Twin"_qs);
    }

    // Series that each last a millennium and recur weekly from the year
    // 1000 overlap any range with tens of thousands of occurrences apiece.
    // A listing stops expanding series at its budget, and still lists the
    // single events.
    void boundsTheOccurrencesOfOneListing()
    {
        QTemporaryDir dir;
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
        // Each occurrence lasts 1100 years, so one that began in the year 1000 still reaches 2026.
        // Weekly starts over 1026 years give about 53,500 overlapping occurrences per series, or
        // roughly 428,000 for the eight.
        for (int i = 0; i < 8; ++i)
            text += "BEGIN:VEVENT\r\nUID:ages-" + QByteArray::number(i)
                    + "\r\nDTSTART:10000101T000000Z\r\nDTEND:21000101T000000Z\r\n"
                      "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n";
        text += "BEGIN:VEVENT\r\nUID:single\r\nDTSTART:20260105T090000Z\r\n"
                "DTEND:20260105T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        writeFile(dir.filePath(u"ages.ics"_qs), text);
        CalendarStore store(dir.path());
        const QList<StoreEvent> events = store.events(utc("2026-01-05T00:00:00Z"),
                                                      utc("2026-01-06T00:00:00Z"), std::nullopt);
        // More than one event means that the series are cut short, not left out altogether.
        QVERIFY(events.size() > 1);
        // The extra one is the single event, which is listed in addition to the budget for series.
        QVERIFY(events.size() <= CalendarStore::maxOccurrencesPerListing + 1);
        // The single event stands last in the file, behind all the series, and must be listed even
        // when they have used up the budget.
        QVERIFY(std::any_of(events.begin(), events.end(), [](const StoreEvent &event) {
            return event.eventIdentifier == u"single"_qs;
        }));
    }

    void movesAnEventToAnotherCalendar()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"team.ics"_qs), seriesCalendar);
        CalendarStore store(dir.path());
        StoreEvent event = *store.event(u"allday-1"_qs);
        // Changing the calendar identifier and saving is how an event moves. It must leave one
        // file and appear in the other, under the same UID.
        event.calendarIdentifier = u"default"_qs;
        store.save(event, StoreSpan::thisEvent);
        QCOMPARE(store.event(u"allday-1"_qs)->calendarIdentifier, u"default"_qs);
        QVERIFY(!readFile(dir.filePath(u"team.ics"_qs)).contains("allday-1"));
        QVERIFY(readFile(dir.filePath(u"default.ics"_qs)).contains("allday-1"));
    }

    void reportsChangesOnDisk()
    {
        QTemporaryDir dir;
        CalendarStore store(dir.path());
        // Makes the store read the folder while team.ics is still absent, so that the file written
        // below counts as a change.
        store.calendars();
        // The spy is attached before the write so that an early signal is not missed. wait() runs
        // the event loop and returns as soon as the signal arrives; the 60 seconds are only an
        // upper limit.
        QSignalSpy changed(&store, &CalendarStore::changed);
        writeFile(dir.filePath(u"team.ics"_qs), seriesCalendar);
        QVERIFY(changed.wait(60000));
        QCOMPARE(store.calendars().size(), 2);
    }
};

// Provides a main() with a QCoreApplication, whose event loop the change test needs, and without a
// GUI. The .moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCalendarStore)
#include "tst_calendar_store.moc"
