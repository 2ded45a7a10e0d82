// How the calendar store reads calendar files written elsewhere: zones by
// any name, UNTIL in UTC, series that recur often beside others, RDATE and
// single invitations, the rule as the engine is told it, hostile files, and
// the smaller cases (a day's DURATION, several VCALENDARs, events without
// UID, files skipped). Each case is a small file of its own.
#include "calendar/mapping/CalendarMappers.h"
#include "calendar/store/CalendarStore.h"
#include "support/CalendarFiles.h"
#include "support/TimeBudget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace vantor;
using namespace vantor::calendar;

namespace calendar_reading {

using test::readFile;
using test::utc;
using test::writeFile;

// One calendar around the given components.
QByteArray ics(const QByteArray &body)
{
    // The body has to end with its own line break, or END:VCALENDAR would join its last line. Each
    // call gives a complete calendar, so two results put together make a file with two calendars.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// As with ics(), the given lines must end in CRLF. An empty uid leaves the UID line out
// altogether, which eventsWithoutUidHaveStableIdentifiers needs.
QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    QByteArray text = "BEGIN:VEVENT\r\n";
    if (!uid.isEmpty())
        text += "UID:" + uid + "\r\n";
    return text + lines + "END:VEVENT\r\n";
}

// A zone of the file's own: fixed at +05:30, under a name no system knows.
const QByteArray officeZone = "BEGIN:VTIMEZONE\r\nTZID:My Office Time\r\n"
                              "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                              "TZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nEND:STANDARD\r\n"
                              "END:VTIMEZONE\r\n";
// A zone of the file's own with daylight saving, as US Eastern.
const QByteArray easternLikeZone = "BEGIN:VTIMEZONE\r\nTZID:Custom Eastern\r\n"
                                   "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\n"
                                   "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                                   "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\n"
                                   "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\n"
                                   "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                                   "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
                                   "END:VTIMEZONE\r\n";
// A file's own definition under an IANA name wins over the system's.
const QByteArray berlinAtThree = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                                 "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                 "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\n"
                                 "END:VTIMEZONE\r\n";

// Keeps the order of the listing, so comparing the result also checks the order. Events of other
// identifiers, or without any, are left out.
QList<QDateTime> startsOf(const QList<StoreEvent> &events, const QString &uid)
{
    QList<QDateTime> starts;
    for (const StoreEvent &e : events)
        if (e.eventIdentifier == uid)
            starts << e.startDate.toUTC();
    return starts;
}

// The listing once every file is read. A listing waits a second for the files
// being read and leaves out one not read by then (the listing says it was
// cut): a large file on a slow or busy machine takes longer. Under the
// address sanitizer much longer: libical finds each line's end with strchr
// on the rest of the text, which the sanitizer's strict string check then
// measures whole, so a file of many lines costs the square of its length
// there (a folded two-megabyte line, some 20 s).
StoreListing listingOnceRead(CalendarStore &store, const QDateTime &start, const QDateTime &end)
{
    StoreListing listing;
    // Lists again until nothing is cut or the time is up, and then returns the last listing even
    // if it is still cut. Callers therefore have to check cut themselves. The factor stretches the
    // 20 seconds for slow builds.
    QTest::qWaitFor(
            [&] {
                listing = store.listEvents(start, end, std::nullopt);
                return !listing.cut;
            },
            20000 * vantor::test::timeBudgetFactor);
    return listing;
}

} // namespace calendar_reading

using namespace calendar_reading;

// Most tests come in pairs: a _data function fills a table, and the function of the same name runs
// once for each row. They write their files into a temporary folder of their own and only then
// open a CalendarStore on it. The folder is declared before the store, so it is removed after the
// store is gone.
class TestCalendarReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Time zones by any name.

    void zonesByAnyName_data()
    {
        // zones goes in front of the event as written. start holds the DTSTART line and, for a
        // series, its rule, without the last line break, which the test adds.
        QTest::addColumn<QByteArray>("zones");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QList<QDateTime>>("expected");
        const auto one = [](const char *text) { return QList<QDateTime> {utc(text)}; };
        // 09:00 at +05:30 is 03:30 in UTC.
        QTest::newRow("the file's own zone under a custom name")
                << officeZone << QByteArray("DTSTART;TZID=My Office Time:20260303T090000")
                << one("2026-03-03T03:30:00Z");
        // With the file's +03:00 the start is 06:00 UTC. The system's Berlin, one hour ahead in
        // March, would give 08:00, as in the next row.
        QTest::newRow("the file's own zone before the system's of that name")
                << berlinAtThree << QByteArray("DTSTART;TZID=Europe/Berlin:20260303T090000")
                << one("2026-03-03T06:00:00Z");
        QTest::newRow("an IANA name")
                << QByteArray() << QByteArray("DTSTART;TZID=Europe/Berlin:20260303T090000")
                << one("2026-03-03T08:00:00Z");
        // The prefix and the part after it, which looks like a date, have to be dropped to reach
        // America/New_York. On 3 March that zone is still on winter time, five hours behind, so
        // 09:00 is 14:00 UTC.
        QTest::newRow("an IANA name after a mozilla.org prefix")
                << QByteArray()
                << QByteArray("DTSTART;TZID=/mozilla.org/20050126_1/America/New_York:"
                              "20260303T090000")
                << one("2026-03-03T14:00:00Z");
        // Here the part after the host is a word instead of a number. London is on summer time in
        // July, so 09:00 is 08:00 UTC.
        QTest::newRow("an IANA name after a freeassociation prefix")
                << QByteArray()
                << QByteArray("DTSTART;TZID=/freeassociation.sourceforge.net/Tzfile/Europe/"
                              "London:20260701T090000")
                << one("2026-07-01T08:00:00Z");
        // Keeping just the last two parts of the path would lose "America" and find no zone.
        // Buenos Aires is three hours behind UTC.
        QTest::newRow("an IANA name of three parts after a citadel prefix")
                << QByteArray()
                << QByteArray("DTSTART;TZID=/citadel.org/20190914_1/America/Argentina/"
                              "Buenos_Aires:20260303T090000")
                << one("2026-03-03T12:00:00Z");
        // "Standard Time" belongs to the Windows name all year and does not mean winter time: in
        // July the zone is four hours behind UTC, so the start is 13:00 and not 14:00.
        QTest::newRow("a Windows name in summer")
                << QByteArray() << QByteArray("DTSTART;TZID=Eastern Standard Time:20260701T090000")
                << one("2026-07-01T13:00:00Z");
        // The quotes delimit the parameter and are not part of the name that is looked up.
        QTest::newRow("a quoted Windows name in winter")
                << QByteArray()
                << QByteArray("DTSTART;TZID=\"W. Europe Standard Time\":20260115T090000")
                << one("2026-01-15T08:00:00Z");
        // Names the zone data holds beside the current ones, left out of its
        // zone table.
        QTest::newRow("a Windows name whose zone has an older name")
                << QByteArray() << QByteArray("DTSTART;TZID=India Standard Time:20260303T090000")
                << one("2026-03-03T03:30:00Z");
        // Nepal is 5 hours and 45 minutes ahead, so 09:00 is 03:15 UTC.
        QTest::newRow("an older IANA name")
                << QByteArray() << QByteArray("DTSTART;TZID=Asia/Katmandu:20260303T090000")
                << one("2026-03-03T03:15:00Z");
        // POSIX counts westward: GMT+2 is two hours behind UTC, and 09:00 becomes 11:00. Read the
        // usual way, the sign would give 07:00.
        QTest::newRow("a fixed offset of the Etc area, its sign POSIX's")
                << QByteArray() << QByteArray("DTSTART;TZID=Etc/GMT+2:20260303T090000")
                << one("2026-03-03T11:00:00Z");
        // The zone's own rule changes its clocks on the second Sunday of March, which is 8 March
        // 2026. 09:00 is 14:00 UTC on 2 March and 13:00 on the 9th and 16th.
        QTest::newRow("a series in the file's own zone keeps its wall time across DST")
                << easternLikeZone
                << QByteArray("DTSTART;TZID=Custom Eastern:20260302T090000\r\n"
                              "RRULE:FREQ=WEEKLY;COUNT=3")
                << QList<QDateTime> {utc("2026-03-02T14:00:00Z"), utc("2026-03-09T13:00:00Z"),
                                     utc("2026-03-16T13:00:00Z")};
        // Floating means local time wherever the file is read, so the expected value is worked out
        // in the machine's zone and the row holds on any machine.
        QTest::newRow("an unknown name without definition is floating")
                << QByteArray() << QByteArray("DTSTART;TZID=Nowhere Standard Time:20260303T090000")
                << QList<QDateTime> {
                           QDateTime(QDate(2026, 3, 3), QTime(9, 0), Qt::LocalTime).toUTC()};
    }

    void zonesByAnyName()
    {
        QFETCH(QByteArray, zones);
        QFETCH(QByteArray, start);
        QFETCH(QList<QDateTime>, expected);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"zones.ics"_qs),
                  ics(zones + vevent("z", start + "\r\nDURATION:PT1H\r\nSUMMARY:Zoned\r\n")));
        CalendarStore store(dir.path());
        // The range is the whole of 2026, since the rows use dates from January to July.
        const QList<StoreEvent> events = store.events(utc("2026-01-01T00:00:00Z"),
                                                      utc("2027-01-01T00:00:00Z"), std::nullopt);
        QCOMPARE(startsOf(events, u"z"_qs), expected);
        // An hour long, in every zone.
        for (const StoreEvent &e : events)
            QCOMPARE(e.startDate.secsTo(e.endDate), 3600);
    }

    // Series as mail programs and online calendars export them: a Windows
    // zone name with UNTIL in UTC, a series worked out from years back
    // across a clock change, exceptions and extra dates in another time
    // base than the start, overrides under a Windows name.
    void exportedSeriesKeepTheirTimes_data()
    {
        // lines again lacks its last line break. from and to are columns because one row looks at
        // two days of July and the others at March.
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<QDateTime>>("expected");
        const QDateTime march = utc("2026-03-01T00:00:00Z");
        const QDateTime april = utc("2026-04-01T00:00:00Z");
        // 09:00 in Pacific winter time is 17:00 UTC, exactly the UNTIL on 5 March. UNTIL is
        // inclusive, so the fourth start counts.
        QTest::newRow("a Windows zone with UNTIL in UTC at the last start")
                << QByteArray("DTSTART;TZID=Pacific Standard Time:20260302T090000\r\n"
                              "RRULE:FREQ=DAILY;UNTIL=20260305T170000Z")
                << march << april
                << QList<QDateTime> {utc("2026-03-02T17:00:00Z"), utc("2026-03-03T17:00:00Z"),
                                     utc("2026-03-04T17:00:00Z"), utc("2026-03-05T17:00:00Z")};
        // The clocks change on 8 March 2026: 09:00 is 17:00 UTC up to the 7th and 16:00 from the
        // 8th on.
        QTest::newRow("a Windows zone across its spring change")
                << QByteArray("DTSTART;TZID=Pacific Standard Time:20260306T090000\r\n"
                              "RRULE:FREQ=DAILY;COUNT=4")
                << march << april
                << QList<QDateTime> {utc("2026-03-06T17:00:00Z"), utc("2026-03-07T17:00:00Z"),
                                     utc("2026-03-08T16:00:00Z"), utc("2026-03-09T16:00:00Z")};
        // 3,000 days from January 2020 reach into 2028, so both July days are inside the series.
        // It starts in winter, five hours behind UTC; July has to be worked out at four, which
        // gives 13:00.
        QTest::newRow("a COUNT series from 2020 keeps its wall time in summer")
                << QByteArray("DTSTART;TZID=America/New_York:20200106T090000\r\n"
                              "RRULE:FREQ=DAILY;COUNT=3000")
                << utc("2026-07-01T00:00:00Z") << utc("2026-07-03T00:00:00Z")
                << QList<QDateTime> {utc("2026-07-01T13:00:00Z"), utc("2026-07-02T13:00:00Z")};
        // The last Sunday of March 2026 is the 29th, the very day on which Berlin changes its
        // clocks. By noon it is two hours ahead, hence 10:00 UTC.
        QTest::newRow("the last Sunday of March, worked out from 2020")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20200329T120000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU")
                << march << april << QList<QDateTime> {utc("2026-03-29T10:00:00Z")};
        // 08:00 UTC is 09:00 in Berlin on 3 March, so the exclusion has to be matched as a moment.
        // Comparing the written times would leave the occurrence in.
        QTest::newRow("an excluded date in UTC from a zoned series")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20260302T090000\r\n"
                              "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE:20260303T080000Z")
                << march << april
                << QList<QDateTime> {utc("2026-03-02T08:00:00Z"), utc("2026-03-04T08:00:00Z")};
        // The extra date keeps its own moment, 15:00 UTC, and is not moved to the 09:00 wall time
        // of the start. The start itself still counts as an occurrence.
        QTest::newRow("an extra date in UTC beside a zoned start")
                << QByteArray("DTSTART;TZID=America/New_York:20260302T090000\r\n"
                              "RDATE:20260305T150000Z")
                << march << april
                << QList<QDateTime> {utc("2026-03-02T14:00:00Z"), utc("2026-03-05T15:00:00Z")};
        // The event is listed at its new time, 11:00 in Berlin or 10:00 UTC, not at the 10:00 of
        // the occurrence that it replaces.
        QTest::newRow("a single invitation under a Windows name")
                << QByteArray("RECURRENCE-ID;TZID=W. Europe Standard Time:20260303T100000\r\n"
                              "DTSTART;TZID=W. Europe Standard Time:20260303T110000")
                << march << april << QList<QDateTime> {utc("2026-03-03T10:00:00Z")};
    }

    void exportedSeriesKeepTheirTimes()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<QDateTime>, expected);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"exported.ics"_qs),
                  ics(vevent("x", lines + "\r\nDURATION:PT30M\r\nSUMMARY:Exported\r\n")));
        CalendarStore store(dir.path());
        const StoreListing listing = store.listEvents(from, to, std::nullopt);
        QCOMPARE(startsOf(listing.events, u"x"_qs), expected);
        // A listing that was cut could still hold the expected starts by luck, so the flag is
        // checked as well.
        QVERIFY(!listing.cut);
        for (const StoreEvent &e : listing.events)
            QCOMPARE(e.startDate.secsTo(e.endDate), 1800);
    }

    // ---- UNTIL in UTC, compared with each occurrence in one time base.

    void untilInOneTimeBase_data()
    {
        // lines holds the start and the rule; count is how many occurrences September 1997 must
        // show.
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("count");
        // 17:00 UTC is 13:00 in New York, so 09:00 and 12:00 remain. Read as local time, the limit
        // would let 15:00 in as a third.
        QTest::newRow("every 3 hours from 9 to 5 in New York (RFC 5545 3.8.5.3)")
                << QByteArray("DTSTART;TZID=America/New_York:19970902T090000\r\n"
                              "RRULE:FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T170000Z")
                << 2;
        // 09:00 in Tokyo is midnight UTC, so the start on the 7th falls exactly on UNTIL and
        // stays. Comparing the written 09:00 with 00:00 would drop it.
        QTest::newRow("east of UTC the last occurrence stays")
                << QByteArray("DTSTART;TZID=Asia/Tokyo:19970905T090000\r\n"
                              "RRULE:FREQ=DAILY;UNTIL=19970907T000000Z")
                << 3;
        // 20:00 in Los Angeles is 03:00 UTC the next day. The second start, on the 6th, is
        // therefore 03:00 on the 7th, an hour past the limit, although its written time looks
        // earlier.
        QTest::newRow("west of UTC no occurrence is added")
                << QByteArray("DTSTART;TZID=America/Los_Angeles:19970905T200000\r\n"
                              "RRULE:FREQ=DAILY;UNTIL=19970907T020000Z")
                << 1;
        // 03:30 UTC is 09:00 at +05:30, so the limit meets the third start. The offset has to come
        // from the file, since no system knows the zone.
        QTest::newRow("the file's own zone")
                << QByteArray("DTSTART;TZID=My Office Time:19970905T090000\r\n"
                              "RRULE:FREQ=DAILY;UNTIL=19970907T033000Z")
                << 3;
        // Dates are compared as dates, and the last one is included: the 5th, 6th and 7th.
        QTest::newRow("dates until a date")
                << QByteArray("DTSTART;VALUE=DATE:19970905\r\nRRULE:FREQ=DAILY;UNTIL=19970907")
                << 3;
        QTest::newRow("floating until floating")
                << QByteArray("DTSTART:19970905T090000\r\nRRULE:FREQ=DAILY;UNTIL=19970907T090000")
                << 3;
        // The limit is one second before the third start, so two remain.
        QTest::newRow("UTC until UTC")
                << QByteArray("DTSTART:19970905T090000Z\r\nRRULE:FREQ=DAILY;UNTIL=19970907T085959Z")
                << 2;
    }

    void untilInOneTimeBase()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, count);
        QTemporaryDir dir;
        // The zone definition is part of every row's file, though only one row refers to it.
        writeFile(dir.filePath(u"until.ics"_qs),
                  ics(officeZone + vevent("u", lines + "\r\nDURATION:PT30M\r\n")));
        CalendarStore store(dir.path());
        const StoreListing listing = store.listEvents(utc("1997-09-01T00:00:00Z"),
                                                      utc("1997-10-01T00:00:00Z"), std::nullopt);
        QCOMPARE(startsOf(listing.events, u"u"_qs).size(), count);
        QVERIFY(!listing.cut);
    }

    // ---- One series cannot hide another.

    void noSeriesHidesAnother_data()
    {
        // The first column is the text of the busy file's events. busyCount is -1 where the number
        // is not checked, and weeklyCount is compared only in rows that are not cut.
        QTest::addColumn<QByteArray>("busy");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("busyCount");
        QTest::addColumn<int>("weeklyCount");
        QTest::addColumn<bool>("cut");
        const QDateTime weekStart = utc("2026-03-02T00:00:00Z");
        const QDateTime weekEnd = utc("2026-03-09T00:00:00Z");
        // 200,000 hours reach from 2015 to 2037, so the week is full: 7 days of 24 starts make
        // 168.
        QTest::newRow("an hourly COUNT series from 2015, worked out to its end")
                << vevent("busy",
                          "DTSTART:20150101T000000Z\r\nDURATION:PT30M\r\n"
                          "RRULE:FREQ=HOURLY;COUNT=200000\r\n")
                << weekStart << weekEnd << 168 << 1 << false;
        // About 229,000 starts come before the week asked for, and the rule has to be stepped
        // through them. The listing gives up on this series, shows none of it and says that it was
        // cut, but the weekly meeting must still be there.
        QTest::newRow("an hourly COUNT series with parts, stepped from its start")
                << vevent("busy",
                          "DTSTART:20000101T090000Z\r\nDURATION:PT30M\r\n"
                          "RRULE:FREQ=HOURLY;BYMINUTE=0;COUNT=300000\r\n")
                << weekStart << weekEnd << 0 << 1 << true;
        // 5,000 days from 2015 reach into 2028, so each of the thirty series has seven starts in
        // the week, 210 in all. Stepping through one is cheap; the row checks that thirty together
        // still leave the listing complete.
        QTest::newRow("thirty daily COUNT series from 2015 with parts") << [] {
            QByteArray text;
            for (int i = 0; i < 30; ++i)
                text += vevent("busy-" + QByteArray::number(i),
                               "DTSTART:20150101T090000Z\r\nDURATION:PT30M\r\n"
                               "RRULE:FREQ=DAILY;BYHOUR=9;COUNT=5000\r\n");
            return text;
        }() << weekStart << weekEnd << 30 * 7 << 1 << false;
        // More than a listing holds: the earliest are kept, and it says so.
        QTest::newRow("a minutely series without end over a year")
                << vevent("busy",
                          "DTSTART:20260101T000000Z\r\nDURATION:PT1M\r\n"
                          "RRULE:FREQ=MINUTELY\r\n")
                << utc("2026-01-01T00:00:00Z") << utc("2027-01-01T00:00:00Z") << -1 << 52 << true;
    }

    void noSeriesHidesAnother()
    {
        QFETCH(QByteArray, busy);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, busyCount);
        QFETCH(int, weeklyCount);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        // The busy file comes first by name, the weekly meeting after it.
        writeFile(dir.filePath(u"a-busy.ics"_qs), ics(busy));
        writeFile(dir.filePath(u"b-team.ics"_qs),
                  ics(vevent("weekly",
                             "DTSTART:20250106T100000Z\r\nDURATION:PT1H\r\n"
                             "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n")));
        CalendarStore store(dir.path());
        // The warning is announced only for cut rows, since QTest fails a test whose announced
        // message does not come.
        if (cut)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"listing cut short"_qs));
        const StoreListing listing = store.listEvents(from, to, std::nullopt);
        QCOMPARE(listing.cut, cut);
        // Cut or not, what is listed is every event up to its last start:
        // the weekly meeting is never missing there.
        QVERIFY(!listing.events.isEmpty());
        // A cut listing is complete only up to its last start, so the Mondays are counted up to
        // there; an uncut one is complete for the whole range.
        const QDateTime listedUntil = cut ? listing.events.last().startDate : to;
        qsizetype mondays = 0;
        // Starts at the meeting's first date, 6 January 2025, and steps seven days in UTC, in
        // which the meeting is also written, so no clock change shifts the count.
        for (QDateTime monday = utc("2025-01-06T10:00:00Z"); monday < to;
             monday = monday.addDays(7))
            if (monday >= from && monday <= listedUntil)
                ++mondays;
        QCOMPARE(startsOf(listing.events, u"weekly"_qs).size(), mondays);
        if (!cut)
            QCOMPARE(mondays, qsizetype(weeklyCount));
        // The prefix catches both the single "busy" series and the numbered "busy-0" to "busy-29".
        const qsizetype busyListed = std::count_if(
                listing.events.begin(), listing.events.end(),
                [](const StoreEvent &e) { return e.eventIdentifier->startsWith(u"busy"); });
        if (busyCount >= 0)
            QCOMPARE(busyListed, qsizetype(busyCount));
        QVERIFY(listing.events.size() <= CalendarStore::maxOccurrencesPerListing);
        // The check above takes the last event's start as the latest, which holds only for a
        // sorted list. Equal starts are allowed.
        QVERIFY(std::is_sorted(listing.events.begin(), listing.events.end(),
                               [](const StoreEvent &a, const StoreEvent &b) {
                                   return a.startDate < b.startDate;
                               }));
    }

    // A listing that starts a rule at its range lists what a listing from
    // the rule's start lists there.
    void skipAheadListsWhatTheWholeSeriesHas_data()
    {
        QTest::addColumn<QByteArray>("lines");
        // When the start is skipped over, the new starting week has to be a multiple of three
        // weeks from January 2000. Otherwise the days are right and the weeks are wrong.
        QTest::newRow("every 3 weeks on two days")
                << QByteArray("DTSTART:20000103T090000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=3;"
                              "BYDAY=MO,WE");
        // The months have to stay in step with January 2010. BYSETPOS then picks the last of all
        // weekdays in the month, so each month must be worked out whole.
        QTest::newRow("the last weekday of every other month")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20100129T090000\r\nRRULE:FREQ=MONTHLY;"
                              "INTERVAL=2;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
        // Every five days, 800 times, reaches to the end of 2030, so 2026 lies inside. Chile
        // changes its clocks at midnight, so this series at 00:00 can meet a day without that
        // time.
        QTest::newRow("daily COUNT worked out")
                << QByteArray("DTSTART;TZID=America/Santiago:20200101T000000\r\n"
                              "RRULE:FREQ=DAILY;INTERVAL=5;COUNT=800");
        // 23 November 1995 is itself a fourth Thursday, so the start agrees with the rule.
        QTest::newRow("yearly on the fourth Thursday of November")
                << QByteArray("DTSTART:19951123T170000Z\r\nRRULE:FREQ=YEARLY;BYMONTH=11;"
                              "BYDAY=4TH");
    }

    void skipAheadListsWhatTheWholeSeriesHas()
    {
        QFETCH(QByteArray, lines);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"s.ics"_qs), ics(vevent("s", lines + "\r\nDURATION:PT1H\r\n")));
        CalendarStore store(dir.path());
        const QDateTime from = utc("2026-01-01T00:00:00Z");
        const QDateTime to = utc("2027-01-01T00:00:00Z");
        QList<QDateTime> whole;
        // 1990 lies before the start of every row, so this listing has nothing to skip. Its part
        // from 2026 on is what the shorter listing has to match.
        for (const QDateTime &start :
             startsOf(store.events(utc("1990-01-01T00:00:00Z"), to, std::nullopt), u"s"_qs))
            if (start >= from)
                whole << start;
        // Without this, two empty lists would compare as equal and prove nothing.
        QVERIFY(!whole.isEmpty());
        QCOMPARE(startsOf(store.events(from, to, std::nullopt), u"s"_qs), whole);
    }

    // ---- RDATE and overrides whose series is not in the file.

    void recurrenceDatesAndLoneOverrides_data()
    {
        // starts and lengths run in parallel, one entry for each occurrence, with lengths in
        // seconds. recurring is what the mapper must report for all of them.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QList<QDateTime>>("starts");
        QTest::addColumn<QList<qint64>>("lengths");
        QTest::addColumn<bool>("recurring");
        // There is no rule here: the dates alone make the event a series, with DTSTART as its
        // first occurrence.
        QTest::newRow("dates only, in a zone")
                << vevent("r",
                          "DTSTART;TZID=Europe/Berlin:20260302T090000\r\nDURATION:PT1H\r\n"
                          "RDATE;TZID=Europe/Berlin:20260304T090000,20260310T090000\r\n")
                << u"r"_qs
                << QList<QDateTime> {utc("2026-03-02T08:00:00Z"), utc("2026-03-04T08:00:00Z"),
                                     utc("2026-03-10T08:00:00Z")}
                << QList<qint64> {3600, 3600, 3600} << true;
        // The extra occurrence runs from 12:00 to 15:00, three hours, while the rule's own keep
        // the hour of DURATION. It has to be sorted in between them.
        QTest::newRow("a period with its own end, beside a rule")
                << vevent("r",
                          "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\n"
                          "RRULE:FREQ=WEEKLY;COUNT=2\r\n"
                          "RDATE;VALUE=PERIOD:20260305T120000Z/20260305T150000Z\r\n")
                << u"r"_qs
                << QList<QDateTime> {utc("2026-03-02T09:00:00Z"), utc("2026-03-05T12:00:00Z"),
                                     utc("2026-03-09T09:00:00Z")}
                << QList<qint64> {3600, 3 * 3600, 3600} << true;
        // 9 March comes from both the rule and the extra date and must appear once. 11 March is
        // added and excluded, and the exclusion wins.
        QTest::newRow("a date that is also the rule's, once; an excluded date, never")
                << vevent("r",
                          "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\n"
                          "RRULE:FREQ=WEEKLY;COUNT=2\r\nRDATE:20260309T090000Z\r\n"
                          "RDATE:20260311T090000Z\r\nEXDATE:20260311T090000Z\r\n")
                << u"r"_qs
                << QList<QDateTime> {utc("2026-03-02T09:00:00Z"), utc("2026-03-09T09:00:00Z")}
                << QList<qint64> {3600, 3600} << true;
        // All-day events begin at local midnight, so the expected starts are built in local time.
        // A length of 86,400 seconds holds as long as both days have 24 hours in the machine's
        // zone.
        QTest::newRow("all-day dates")
                << vevent("r",
                          "DTSTART;VALUE=DATE:20260302\r\nDTEND;VALUE=DATE:20260303\r\n"
                          "RDATE;VALUE=DATE:20260305\r\n")
                << u"r"_qs
                << QList<QDateTime> {QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::LocalTime)
                                             .toUTC(),
                                     QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::LocalTime)
                                             .toUTC()}
                << QList<qint64> {86400, 86400} << true;
        // Runs from 11:00 to 11:30 in Berlin, hence 1,800 seconds from 10:00 UTC. It counts as
        // recurring although the file has no series for it.
        QTest::newRow("a single invitation to one occurrence")
                << vevent("invite",
                          "RECURRENCE-ID;TZID=Europe/Berlin:20260303T100000\r\n"
                          "DTSTART;TZID=Europe/Berlin:20260303T110000\r\n"
                          "DTEND;TZID=Europe/Berlin:20260303T113000\r\n"
                          "SUMMARY:Moved review\r\n")
                << u"invite"_qs << QList<QDateTime> {utc("2026-03-03T10:00:00Z")}
                << QList<qint64> {1800} << true;
    }

    void recurrenceDatesAndLoneOverrides()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, uid);
        QFETCH(QList<QDateTime>, starts);
        QFETCH(QList<qint64>, lengths);
        QFETCH(bool, recurring);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"r.ics"_qs), ics(body));
        CalendarStore store(dir.path());
        const QList<StoreEvent> events = store.events(utc("2026-03-01T00:00:00Z"),
                                                      utc("2026-04-01T00:00:00Z"), std::nullopt);
        QCOMPARE(startsOf(events, uid), starts);
        // Takes all listed events without filtering by identifier, so a stray extra event would
        // show up here.
        QList<qint64> listedLengths;
        for (const StoreEvent &e : events)
            listedLengths << e.startDate.secsTo(e.endDate);
        QCOMPARE(listedLengths, lengths);
        for (const StoreEvent &e : events)
            QCOMPARE(CalendarMappers::event(e, true).isRecurring, recurring);
        // The event can be read by its identifier.
        QVERIFY(store.event(uid));
    }

    // A single invitation can be changed like any event.
    void aLoneOverrideCanBeChanged()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"default.ics"_qs),
                  ics(vevent("invite",
                             "RECURRENCE-ID:20260303T100000Z\r\n"
                             "DTSTART:20260303T110000Z\r\nDTEND:20260303T113000Z\r\n"
                             "SUMMARY:Review\r\n")));
        CalendarStore store(dir.path());
        // Works on a copy: the changed title reaches the store only through save().
        StoreEvent invite = *store.event(u"invite"_qs);
        // Detached means an occurrence with data of its own. Here it has no series to fall back
        // on, so saving and removing must act on the event itself.
        QVERIFY(invite.isDetached);
        invite.title = u"Review, moved"_qs;
        store.save(invite, StoreSpan::thisEvent);
        QCOMPARE(store.event(u"invite"_qs)->title, std::optional(u"Review, moved"_qs));
        store.remove(u"invite"_qs, StoreSpan::thisEvent);
        // After the removal nothing may remain under the identifier, since no series is left to
        // bring the occurrence back.
        QVERIFY(!store.event(u"invite"_qs));
    }

    // ---- The rule the engine is told is the file's.

    void wireRulesAreTheFilesRules_data()
    {
        // rawParts holds the parts of the rule one by one, to be found in any order. A single
        // entry containing semicolons is the whole rule, compared as it stands.
        QTest::addColumn<QByteArray>("rrule");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<std::optional<QStringList>>("byDay");
        QTest::addColumn<QStringList>("rawParts");
        // The wire's frequency field tells an hourly rule as daily. Only the raw rule says what
        // the series really does, so it has to keep FREQ=HOURLY.
        QTest::newRow("every 3 hours") << QByteArray("FREQ=HOURLY;INTERVAL=3") << u"daily"_qs
                                       << qint64(3) << std::optional<QStringList>()
                                       << QStringList {u"FREQ=HOURLY"_qs, u"INTERVAL=3"_qs};
        // byDay carries the bare weekday, TH. The "fourth" and the month survive only in the raw
        // rule.
        QTest::newRow("the fourth Thursday of November")
                << QByteArray("FREQ=YEARLY;BYMONTH=11;BYDAY=4TH") << u"yearly"_qs << qint64(1)
                << std::optional(QStringList {u"TH"_qs})
                << QStringList {u"FREQ=YEARLY"_qs, u"BYMONTH=11"_qs, u"BYDAY=4TH"_qs};
        // byDay has to be unset here, not an empty list.
        QTest::newRow("a day of the month")
                << QByteArray("FREQ=MONTHLY;BYMONTHDAY=15,-1") << u"monthly"_qs << qint64(1)
                << std::optional<QStringList>()
                << QStringList {u"FREQ=MONTHLY"_qs, u"BYMONTHDAY=15,-1"_qs};
        // The fields alone would read as every weekday; BYSETPOS=-1 in the raw rule narrows that
        // to the last one.
        QTest::newRow("the last weekday of the month")
                << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1") << u"monthly"_qs
                << qint64(1)
                << std::optional(QStringList {u"MO"_qs, u"TU"_qs, u"WE"_qs, u"TH"_qs, u"FR"_qs})
                << QStringList {u"FREQ=MONTHLY"_qs, u"BYDAY=MO,TU,WE,TH,FR"_qs, u"BYSETPOS=-1"_qs};
        // The file has COUNT before INTERVAL, and the expected text has it last: a rule that the
        // fields can express in full is written anew from them.
        QTest::newRow("a rule the fields hold whole, in their form")
                << QByteArray("FREQ=WEEKLY;COUNT=10;INTERVAL=2;BYDAY=MO,WE") << u"weekly"_qs
                << qint64(2) << std::optional(QStringList {u"MO"_qs, u"WE"_qs})
                << QStringList {u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10"_qs};
    }

    void wireRulesAreTheFilesRules()
    {
        QFETCH(QByteArray, rrule);
        QFETCH(QString, frequency);
        QFETCH(qint64, interval);
        QFETCH(std::optional<QStringList>, byDay);
        QFETCH(QStringList, rawParts);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"rules.ics"_qs),
                  ics(vevent("rule",
                             "DTSTART:19951123T170000Z\r\nDURATION:PT1H\r\nRRULE:" + rrule
                                     + "\r\n")));
        CalendarStore store(dir.path());
        const std::optional<StoreEvent> stored = store.event(u"rule"_qs);
        // Checked first because first() on an empty list is not allowed.
        QVERIFY(stored && !stored->recurrenceRules.isEmpty());
        const RecurrenceRule wire =
                CalendarMappers::recurrenceRule(stored->recurrenceRules.first());
        QCOMPARE(wire.frequency, frequency);
        QCOMPARE(wire.interval, interval);
        QCOMPARE(wire.byDay, byDay);
        // Exactly these parts, in any order (a rule the fields hold whole
        // in the fields' own form).
        if (rawParts.size() == 1 && rawParts.first().contains(u';')) {
            QCOMPARE(wire.rawRRule, rawParts.first());
        } else {
            QStringList parts = wire.rawRRule.split(u';');
            QStringList wanted = rawParts;
            // Sorting both sides makes the comparison independent of order and still notices a
            // missing, extra or doubled part.
            parts.sort();
            wanted.sort();
            QCOMPARE(parts, wanted);
        }
    }

    void alarmsRelatedToTheEnd_data()
    {
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<QByteArray>("duration");
        // The wire counts in minutes before the start, whichever end the trigger refers to. An
        // empty list means that the alarm cannot be told that way.
        QTest::addColumn<QList<qint64>>("minutesBefore");
        QTest::newRow("15 minutes before the start")
                << QByteArray("TRIGGER:-PT15M") << QByteArray("PT1H") << QList<qint64> {15};
        // 15 minutes before the end of an hour is 45 minutes after the start. That is not before
        // the start, so the alarm is left out.
        QTest::newRow("15 minutes before the end of an hour")
                << QByteArray("TRIGGER;RELATED=END:-PT15M") << QByteArray("PT1H")
                << QList<qint64> {};
        // 15 minutes before the end of a 10-minute event is 5 minutes before its start.
        QTest::newRow("15 minutes before the end of 10 minutes")
                << QByteArray("TRIGGER;RELATED=END:-PT15M") << QByteArray("PT10M")
                << QList<qint64> {5};
        // Zero is a valid value, an alarm at the start, and must not be mistaken for no alarm.
        QTest::newRow("at the start, told as related to it")
                << QByteArray("TRIGGER;RELATED=START:PT0S") << QByteArray("PT1H")
                << QList<qint64> {0};
    }

    void alarmsRelatedToTheEnd()
    {
        QFETCH(QByteArray, trigger);
        QFETCH(QByteArray, duration);
        QFETCH(QList<qint64>, minutesBefore);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"alarms.ics"_qs),
                  ics(vevent("a",
                             "DTSTART:20260302T090000Z\r\nDURATION:" + duration
                                     + "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                       "DESCRIPTION:x\r\n"
                                     + trigger + "\r\nEND:VALARM\r\n")));
        CalendarStore store(dir.path());
        QList<qint64> minutes;
        for (const Alarm &alarm : CalendarMappers::alarms(store.event(u"a"_qs)->alarms))
            minutes << alarm.minutesBefore;
        QCOMPARE(minutes, minutesBefore);
    }

    // ---- Hostile files.

    void hostileFilesAreBounded_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("skipped");
        QByteArray parameters = "SUMMARY";
        // 170,000 times six bytes is a little over a million bytes, all on one line.
        for (int i = 0; i < 170000; ++i)
            parameters += ";FOO=R";
        QTest::newRow("a megabyte of parameters on one line")
                << ics(vevent("h", "DTSTART:20260302T090000Z\r\n" + parameters + ":x\r\n")) << true;
        QByteArray folded = "SUMMARY";
        // Each line is short, but a line break followed by a space continues the line before. The
        // 200 parameters therefore belong to one property and have to be counted across the folds.
        for (int i = 0; i < 200; ++i)
            folded += ";FOO=R\r\n ";
        QTest::newRow("parameters folded over many lines")
                << ics(vevent("h", "DTSTART:20260302T090000Z\r\n" + folded + ":x\r\n")) << true;
        // Inside quotes, semicolons and colons are plain text. Counting them without regard to the
        // quotes would find 500 parameters and skip a valid file.
        QTest::newRow("colons and semicolons inside a quoted parameter are one parameter")
                << ics(vevent("h",
                              "DTSTART:20260302T090000Z\r\nSUMMARY;X-A=\"" + QByteArray(500, ';')
                                      + ":\":x\r\n"))
                << false;
        // Only what stands before the colon can be a parameter; the 100,000 semicolons after it
        // are text.
        QTest::newRow("semicolons in values are no parameters") << ics(vevent(
                "h", "DTSTART:20260302T090000Z\r\nDESCRIPTION:" + QByteArray(100000, ';') + "\r\n"))
                                                                << false;
        QTest::newRow("a two-megabyte line is folded before it is read")
                << ics(vevent("h",
                              "DTSTART:20260302T090000Z\r\nDESCRIPTION:"
                                      + QByteArray(2 * 1024 * 1024, 'a') + "\r\n"))
                << false;
    }

    void hostileFilesAreBounded()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, skipped);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"hostile.ics"_qs), text);
        // The harmless file comes after the hostile one by name, so its event shows that reading
        // goes on after a skipped file.
        writeFile(dir.filePath(u"team.ics"_qs),
                  ics(vevent("fine", "DTSTART:20260302T100000Z\r\nDURATION:PT1H\r\n")));
        CalendarStore store(dir.path());
        // Set up after the store is opened and before the listing, so the warning is expected from
        // the reading and not from the constructor.
        if (skipped)
            QTest::ignoreMessage(
                    QtWarningMsg,
                    QRegularExpression(u"skipping unreadable calendar file.*hostile.*more than "
                                       "100 parameters"_qs));
        const StoreListing listing =
                listingOnceRead(store, utc("2026-03-02T00:00:00Z"), utc("2026-03-03T00:00:00Z"));
        // Skipping a file does not count as a cut: the listing is complete for the files that can
        // be read.
        QVERIFY(!listing.cut);
        QCOMPARE(startsOf(listing.events, u"fine"_qs).size(), 1);
        QCOMPARE(startsOf(listing.events, u"h"_qs).size(), skipped ? 0 : 1);
        const QList<SkippedCalendarFile> files = store.skippedFiles();
        QCOMPARE(files.size(), skipped ? 1 : 0);
        if (skipped)
            QVERIFY(files.first().path.endsWith(u"hostile.ics"));
        // Of the rows that are read, only the one with the two-megabyte line passes this size. Its
        // text must come back at full length, with nothing lost or added where the line was
        // folded.
        if (!skipped && text.size() > 1024 * 1024)
            QCOMPARE(store.event(u"h"_qs)->notes->size(), 2 * 1024 * 1024);
    }

    // ---- The smaller cases.

    void aDurationOfDaysIsCalendarDays_data()
    {
        QTest::addColumn<QByteArray>("lines");
        // The ends are checked instead of the starts, because a day and 24 hours differ only
        // there.
        QTest::addColumn<QList<QDateTime>>("ends");
        // Noon on the 28th is 11:00 UTC, and noon on the 29th, after the change, is 10:00 UTC. The
        // calendar day is 23 hours long.
        QTest::newRow("one day across the spring change in Berlin")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20260328T120000\r\nDURATION:P1D")
                << QList<QDateTime> {utc("2026-03-29T10:00:00Z")};
        // The week is counted in calendar days, to noon on 1 April, and the twelve hours are added
        // after it, to midnight or 22:00 UTC. Counted in hours throughout, the end would be 23:00
        // UTC.
        QTest::newRow("a week and a half day across it")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20260325T120000\r\nDURATION:P1WT12H")
                << QList<QDateTime> {utc("2026-04-01T22:00:00Z")};
        // Same start as the first row, but a duration in hours runs on the clock: 11:00 UTC to
        // 11:00 UTC, which is 13:00 in Berlin.
        QTest::newRow("24 hours are 24 hours")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20260328T120000\r\nDURATION:PT24H")
                << QList<QDateTime> {utc("2026-03-29T11:00:00Z")};
        // The length has to be worked out for each occurrence: the first lasts 23 hours and the
        // second 24, yet both end at noon in Berlin.
        QTest::newRow("a daily series of one-day events across it")
                << QByteArray("DTSTART;TZID=Europe/Berlin:20260328T120000\r\nDURATION:P1D\r\n"
                              "RRULE:FREQ=DAILY;COUNT=2")
                << QList<QDateTime> {utc("2026-03-29T10:00:00Z"), utc("2026-03-30T10:00:00Z")};
        // Noon on 7 March is 17:00 UTC and noon on the 8th is 16:00 UTC, by the rule in the file.
        QTest::newRow("one day in the file's own zone across its change")
                << QByteArray("DTSTART;TZID=Custom Eastern:20260307T120000\r\nDURATION:P1D")
                << QList<QDateTime> {utc("2026-03-08T16:00:00Z")};
    }

    void aDurationOfDaysIsCalendarDays()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QList<QDateTime>, ends);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"d.ics"_qs), ics(easternLikeZone + vevent("d", lines + "\r\n")));
        CalendarStore store(dir.path());
        QList<QDateTime> listed;
        for (const StoreEvent &e :
             store.events(utc("2026-03-01T00:00:00Z"), utc("2026-04-30T00:00:00Z"), std::nullopt))
            listed << e.endDate.toUTC();
        QCOMPARE(listed, ends);
    }

    void everyCalendarOfAFileIsRead()
    {
        QTemporaryDir dir;
        // Three complete calendars in one file. The third uses the office zone, which only the
        // first defines, so zone definitions have to count for the whole file.
        writeFile(dir.filePath(u"joined.ics"_qs),
                  ics("X-WR-CALNAME:Joined\r\n" + officeZone
                      + vevent("first", "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\n"))
                          + ics(easternLikeZone
                                + vevent("second",
                                         "DTSTART;TZID=Custom Eastern:"
                                         "20260303T090000\r\nDURATION:PT1H\r\n"))
                          + ics(vevent("third",
                                       "DTSTART;TZID=My Office Time:"
                                       "20260304T090000\r\nDURATION:PT1H\r\n")));
        CalendarStore store(dir.path());
        const QList<StoreEvent> events = store.events(utc("2026-03-01T00:00:00Z"),
                                                      utc("2026-03-08T00:00:00Z"), std::nullopt);
        QCOMPARE(startsOf(events, u"first"_qs), QList<QDateTime> {utc("2026-03-02T09:00:00Z")});
        // 09:00 in the custom Eastern zone, five hours behind until 8 March.
        QCOMPARE(startsOf(events, u"second"_qs), QList<QDateTime> {utc("2026-03-03T14:00:00Z")});
        // 09:00 at +05:30. Had the zone not been found, the time would be taken as the machine's
        // local time.
        QCOMPARE(startsOf(events, u"third"_qs), QList<QDateTime> {utc("2026-03-04T03:30:00Z")});
        // The identifier is the file's name without its ending; the title comes from X-WR-CALNAME.
        QCOMPARE(store.calendar(u"joined"_qs)->title, u"Joined"_qs);
        // A save keeps all three.
        StoreEvent first = *store.event(u"first"_qs);
        first.title = u"First"_qs;
        // Saving rewrites a file that holds all three calendars. A writer that kept only the
        // calendar of the changed event would lose the other two.
        store.save(first, StoreSpan::thisEvent);
        QCOMPARE(
                store.events(utc("2026-03-01T00:00:00Z"), utc("2026-03-08T00:00:00Z"), std::nullopt)
                        .size(),
                3);
    }

    void eventsWithoutUidHaveStableIdentifiers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"default.ics"_qs);
        const QByteArray noUid = vevent({},
                                        "DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\n"
                                        "SUMMARY:No identifier\r\n");
        // The two events are equal to the byte, so an identifier made from the content alone would
        // be the same for both.
        writeFile(path,
                  ics(noUid + noUid
                      + vevent("other", "DTSTART:20260303T090000Z\r\nDURATION:PT1H\r\n")));
        QStringList ids;
        {
            // The block ends this store before the next one is opened, so the second store has to
            // work out the identifiers afresh from the file.
            CalendarStore store(path.left(path.lastIndexOf(u'/')));
            for (const StoreEvent &e : store.events(utc("2026-03-02T00:00:00Z"),
                                                    utc("2026-03-03T00:00:00Z"), std::nullopt))
                ids << *e.eventIdentifier;
        }
        QCOMPARE(ids.size(), 2);
        // The prefix marks an identifier that was worked out and not read from a UID line.
        QVERIFY(ids[0].startsWith(u"derived-"));
        QVERIFY(ids[0] != ids[1]);
        // Read again, and after a neighbour changed: the same identifiers.
        CalendarStore store(dir.path());
        StoreEvent other = *store.event(u"other"_qs);
        other.title = u"Changed"_qs;
        // Writes the file again with a changed neighbour. The identifiers must not depend on the
        // rest of the file.
        store.save(other, StoreSpan::thisEvent);
        QStringList again;
        for (const StoreEvent &e :
             store.events(utc("2026-03-02T00:00:00Z"), utc("2026-03-03T00:00:00Z"), std::nullopt))
            again << *e.eventIdentifier;
        QCOMPARE(again, ids);
        // A change of the event itself keeps its identifier too.
        StoreEvent first = *store.event(ids[0]);
        first.title = u"Named now"_qs;
        // Once the title changes, an identifier worked out from the event would change too. The
        // save therefore writes it into the event as its UID, as the check of the file's text
        // shows.
        QCOMPARE(store.save(first, StoreSpan::thisEvent), ids[0]);
        QCOMPARE(store.event(ids[0])->title, std::optional(u"Named now"_qs));
        QVERIFY(readFile(path).contains(QByteArray(QByteArray("UID:") + ids[0].toUtf8())));
        // Its twin, still without UID, keeps its own.
        QCOMPARE(store.event(ids[1])->title, std::optional(u"No identifier"_qs));
    }

    void skippedFilesAreReported_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("unreadable");
        // Empty where the wording is not fixed by the test; then any reason will do, as long as
        // there is one.
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a calendar")
                << QByteArray("hello") << false << u"not an iCalendar file"_qs;
        // The content is a valid, empty calendar, so the missing permission is the only cause for
        // skipping it.
        QTest::newRow("no permission") << ics({}) << true << QString();
    }

    void skippedFilesAreReported()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, unreadable);
        QFETCH(QString, reason);
        // Permission bits do not stop root from reading, so the file would be read and the row
        // would fail.
        if (unreadable && geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bad.ics"_qs);
        writeFile(path, text);
        // Leaves the owner only the right to write, so opening the file for reading fails.
        if (unreadable)
            QFile::setPermissions(path, QFileDevice::WriteOwner);
        CalendarStore store(dir.path());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"skipping unreadable calendar file.*bad.ics"_qs));
        // No listing comes first: asking for the skipped files has to start the reading by itself,
        // which also brings the announced warning.
        const QList<SkippedCalendarFile> skipped = store.skippedFiles();
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped.first().path, path);
        QVERIFY(!skipped.first().reason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(skipped.first().reason, reason);
        // Reported once: a second look logs nothing new and still lists it.
        QCOMPARE(store.skippedFiles(), skipped);
    }

    // ---- A year of ten busy calendars.

    void aYearOfTenBusyCalendars()
    {
        QTemporaryDir dir;
        // Counts on across all ten files, so the identifiers are unique and the final count is
        // exact: 27 series in each file, 270 in all.
        int series = 0;
        for (int c = 0; c < 10; ++c) {
            QByteArray body = easternLikeZone;
            // i % 10 gives start hours from 00 to 09, so the digit after T0 stays a single one.
            // The excluded date, 5 January 2026, is a Monday at the same hour and removes a real
            // occurrence from each series.
            for (int i = 0; i < 20; ++i, ++series)
                body += vevent("weekly-" + QByteArray::number(series),
                               "DTSTART;TZID=Europe/Berlin:20250106T0" + QByteArray::number(i % 10)
                                       + "0000\r\nDURATION:PT30M\r\n"
                                         "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR\r\n"
                                         "EXDATE;TZID=Europe/Berlin:20260105T0"
                                       + QByteArray::number(i % 10) + "0000\r\n");
            for (int i = 0; i < 5; ++i, ++series)
                body += vevent("daily-" + QByteArray::number(series),
                               "DTSTART;TZID=Custom Eastern:20240101T083000\r\nDURATION:PT15M\r\n"
                               "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR\r\n");
            // Hourly, but limited to nine hours on weekdays, so most of the steps from one hour to
            // the next give no occurrence.
            body += vevent("hourly-" + QByteArray::number(series++),
                           "DTSTART;TZID=America/New_York:20250101T090000\r\nDURATION:PT5M\r\n"
                           "RRULE:FREQ=HOURLY;BYHOUR=9,10,11,12,13,14,15,16,17;BYDAY=MO,TU,WE,"
                           "TH,FR\r\n");
            body += vevent("monthly-" + QByteArray::number(series++),
                           "DTSTART:20200131T150000Z\r\nDURATION:PT1H\r\n"
                           "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n");
            // Months run from 1 to 12 and days only to 28, so each date exists. rightJustified
            // pads 3 to 03, as the date format requires.
            for (int i = 0; i < 500; ++i)
                body += vevent("single-" + QByteArray::number(c) + "-" + QByteArray::number(i),
                               "DTSTART:2026"
                                       + QByteArray::number(1 + i % 12).rightJustified(2, '0')
                                       + QByteArray::number(1 + i % 28).rightJustified(2, '0')
                                       + "T120000Z\r\nDURATION:PT1H\r\nSUMMARY:One-off\r\n");
            writeFile(dir.filePath(u"busy-%1.ics"_qs.arg(c)), ics(body));
        }
        CalendarStore store(dir.path());
        QElapsedTimer timer;
        timer.start();
        const StoreListing listing =
                listingOnceRead(store, utc("2026-01-01T00:00:00Z"), utc("2027-01-01T00:00:00Z"));
        // restart() returns the time so far and begins again, so the next figure covers only the
        // second listing.
        const qint64 withReading = timer.restart();
        // The files have been read by now, so a plain listing is enough and its time shows the
        // cost of listing alone.
        const StoreListing again = store.listEvents(utc("2026-01-01T00:00:00Z"),
                                                    utc("2027-01-01T00:00:00Z"), std::nullopt);
        const qint64 listingOnly = timer.elapsed();
        QVERIFY(!listing.cut);
        // Listing from what is already read must give as many events as the listing that waited
        // for the reading.
        QCOMPARE(again.events.size(), listing.events.size());
        QSet<QString> seen;
        for (const StoreEvent &e : listing.events)
            seen << *e.eventIdentifier;
        // Every series and every single event is there.
        QCOMPARE(seen.size(), series + 10 * 500);
        // Not a bound (the machine's speed is no test's business): the
        // figures for the record.
        qInfo().noquote() << u"a year of ten busy calendars: %1 occurrences; %2 ms with the "
                             "first reading, %3 ms listing alone"_qs.arg(listing.events.size())
                                     .arg(withReading)
                                     .arg(listingOnly);
    }
};

// A core application without a display is enough. Its event loop also serves the wait in
// listingOnceRead.
QTEST_GUILESS_MAIN(TestCalendarReading)
#include "tst_calendar_reading.moc"
