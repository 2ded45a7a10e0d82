/*
 * Exercises the calendar provider from permission check to stored file, on a real CalendarStore in
 * a temporary folder. QTest calls init() before each test function and data row, which gives each
 * of them an empty store and a new provider. The fake authorization, the scripted prompt and the
 * manual clock replace the user and real time, so deadlines pass only when a test advances the
 * clock. Provider calls are coroutines: test::wait runs one to its end, and a refusal arrives as a
 * thrown CalendarRPCError, which failureOf turns into a value to compare.
 */
#include "calendar/mapping/CalendarMappers.h"
#include "calendar/provider/CalendarAuthorization.h"
#include "calendar/provider/CalendarProvider.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include "support/WaitTask.h"

#include <QCoroSignal>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::calendar;

// Lets QTest carry the enum in a data column and QFETCH read it back. The macro has to stand at
// global scope, hence the qualified name.
Q_DECLARE_METATYPE(vantor::CalendarPermissionStatus)

namespace {

// An authorization source whose status the test sets.
class FakeAuthorization : public CalendarAuthorizationSource
{
public:
    // checksAccess changes this after init() has built the provider, so the provider has to ask
    // status() again on later calls for the change to count.
    CalendarPermissionStatus current = CalendarPermissionStatus::granted;
    CalendarPermissionStatus status() const override { return current; }
    QCoro::Task<bool> requestFullAccess() override
    {
        // Finishes without suspending. Only full access counts as a yes, so writeOnly answers
        // false like a refusal.
        co_return current == CalendarPermissionStatus::granted;
    }
};

// A file that cannot be opened reads as empty, so a negative contains() check also passes when the
// file is absent; only a positive one shows that it was written.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text needs its trailing Z: Qt::ISODate reads a time without zone as local time, and the
// comparisons would then depend on the machine.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A draft of one hour on Monday 2 March 2026, inside the range of listMarch. It names no calendar,
// so the provider has to choose the default one, stored as default.ics.
CalendarEventDraft draft(QString title, QString start = u"2026-03-02T09:00:00Z"_qs,
                         QString end = u"2026-03-02T10:00:00Z"_qs)
{
    CalendarEventDraft draft;
    draft.title = std::move(title);
    draft.start = std::move(start);
    draft.end = std::move(end);
    return draft;
}

// Runs a call that has to fail and hands back its error. A call that succeeds ends the whole test
// program through qFatal, which does not return and so needs no value after it; exceptions of
// other types pass through.
template<typename T>
CalendarRPCError failureOf(QCoro::Task<T> task)
{
    try {
        test::wait(std::move(task));
    } catch (const CalendarRPCError &error) {
        return error;
    }
    qFatal("expected a CalendarRPCError");
}

} // namespace

// The consent question, answered by the test.
class ScriptedPrompt : public QObject, public CalendarConsentPrompt
{
    Q_OBJECT

public:
    // Counts the questions shown. It rises before the coroutine suspends, so a test can check it
    // as soon as the request has been started.
    int asked = 0;
    QCoro::Task<bool> askForCalendarAccess() override
    {
        ++asked;
        // Waits here until the test emits answer(). An emission before this point has no listener
        // and is lost, so a test must start the request first and answer afterwards.
        const bool granted = co_await qCoro(this, &ScriptedPrompt::answer);
        co_return granted;
    }

Q_SIGNALS:
    void answer(bool granted);
};

class TestCalendarProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before m_provider, as are the authorization and the clock: members are destroyed in
    // reverse order, so the provider goes first and does not outlive what it works on.
    std::unique_ptr<CalendarStore> m_store;
    FakeAuthorization m_authorization;
    platform::ManualClock m_clock;
    std::unique_ptr<CalendarProvider> m_provider;
    // Numbers the store folders, store1, store2 and so on, so that events written by one test do
    // not show up in the next although all share m_dir.
    int m_stores = 0;

    // Lists from 1 March up to 1 April 2026. For ids, no value means every calendar, while an
    // empty list means none; filtersCapsAndSearches relies on the difference.
    CalendarEventList listMarch(std::optional<QString> query = std::nullopt, qint64 limit = 500,
                                std::optional<QStringList> ids = std::nullopt)
    {
        return test::wait(m_provider->listEvents(utc("2026-03-01T00:00:00Z"),
                                                 utc("2026-04-01T00:00:00Z"), std::move(ids),
                                                 std::move(query), limit));
    }

private Q_SLOTS:
    void init()
    {
        // The old provider must go before the assignment below destroys the store it was built on.
        m_provider.reset();
        m_store = std::make_unique<CalendarStore>(m_dir.path() + u"/store"_qs
                                                  + QString::number(++m_stores));
        // The fake outlives each test, so a status left behind by checksAccess has to be set back.
        m_authorization.current = CalendarPermissionStatus::granted;
        m_provider = std::make_unique<CalendarProvider>(*m_store, m_authorization, m_clock);
    }

    // An empty code means that the call succeeds. Reads and writes have a column each because
    // write-only access separates them: a read is denied while a write goes through.
    void checksAccess_data()
    {
        QTest::addColumn<CalendarPermissionStatus>("status");
        QTest::addColumn<QString>("readCode");
        QTest::addColumn<QString>("writeCode");
        using S = CalendarPermissionStatus;
        QTest::newRow("granted") << S::granted << QString() << QString();
        QTest::newRow("write only")
                << S::writeOnly << u"calendar_permission_denied"_qs << QString();
        // An open question has a code of its own, for reads and writes alike, so a caller can tell
        // it from a refusal.
        QTest::newRow("not determined")
                << S::notDetermined << u"calendar_permission_not_determined"_qs
                << u"calendar_permission_not_determined"_qs;
        QTest::newRow("restricted") << S::restricted << u"calendar_permission_denied"_qs
                                    << u"calendar_permission_denied"_qs;
        QTest::newRow("denied") << S::denied << u"calendar_permission_denied"_qs
                                << u"calendar_permission_denied"_qs;
    }
    void checksAccess()
    {
        QFETCH(CalendarPermissionStatus, status);
        QFETCH(QString, readCode);
        QFETCH(QString, writeCode);
        m_authorization.current = status;
        // Turns success into an empty string, which lets one comparison cover both outcomes. The
        // parameter is auto because the calls return tasks of different types.
        auto codeOf = [](auto task) {
            try {
                test::wait(std::move(task));
                return QString();
            } catch (const CalendarRPCError &error) {
                return error.wireCode();
            }
        };
        QCOMPARE(codeOf(m_provider->listSources()), readCode);
        // The new store holds no event "x", so a permitted read gets as far as not_found. In the
        // other rows the permission code has to come first, which shows that access is checked
        // before the lookup.
        QCOMPARE(codeOf(m_provider->getEvent(u"x"_qs)),
                 readCode.isEmpty() ? u"not_found"_qs : readCode);
        QCOMPARE(codeOf(m_provider->createEvent(draft(u"t"_qs))), writeCode);
        // Asking for the status is itself allowed under every status: it reports a denial instead
        // of throwing one.
        QCOMPARE(test::wait(m_provider->checkPermission()), status);
        // Write-only shares its wire code with denied and restricted. What tells it apart is the
        // status name write_only, in the message and in the details.
        if (status == CalendarPermissionStatus::writeOnly) {
            const CalendarRPCError error = failureOf(m_provider->listSources());
            QCOMPARE(error.message(),
                     u"Calendar access write_only; user must grant full access in Vantor "
                     "Dadeziz settings."_qs);
            QCOMPARE(error.toRPCError().details->toJsonBytes(),
                     QByteArray("{\"status\":\"write_only\"}"));
        }
    }

    // Takes one event through its whole life and reads default.ics after each write, so the checks
    // cover the file as well as the provider's answers.
    void createsListsChangesAndDeletesAnEvent()
    {
        const QString file = m_store->folder() + u"/default.ics"_qs;
        CalendarEventDraft lunch = draft(u"Team lunch"_qs);
        lunch.location = u"Canteen"_qs;
        lunch.url = u"https://example.com/lunch"_qs;
        lunch.alarms = {Alarm {15}};
        lunch.attendees = {AttendeeDraft {u"ann@example.com"_qs, std::nullopt}};
        const WriteEventResult created = test::wait(m_provider->createEvent(lunch));
        QVERIFY(!created.id.isEmpty());
        QVERIFY(created.pendingRemoteSync);
        // The attendee is neither invited nor kept: the result says an explicit false, the address
        // stays out of the file, and getEvent later returns no attendees.
        QCOMPARE(created.invitationsSent, std::optional<bool>(false));
        QVERIFY(readFile(file).contains("SUMMARY:Team lunch"));
        QVERIFY(!readFile(file).contains("ann@example.com"));

        const QList<CalendarSource> sources = test::wait(m_provider->listSources());
        QCOMPARE(sources.size(), 1);
        QVERIFY(sources.first().defaultForNewEvents);
        QCOMPARE(sources.first().accountType, u"local"_qs);

        CalendarEventList list = listMarch();
        QCOMPARE(list.events.size(), 1);
        // Times come back in one form, UTC with milliseconds, whatever form they were written in.
        QCOMPARE(list.events.first().start, u"2026-03-02T09:00:00.000Z"_qs);
        // A listing leaves the alarms unset; the single event fetched next carries them.
        QVERIFY(!list.events.first().alarms);
        const CalendarEvent fetched = test::wait(m_provider->getEvent(created.id));
        QCOMPARE(fetched.location, std::optional<QString>(u"Canteen"_qs));
        QCOMPARE(fetched.url, std::optional<QString>(u"https://example.com/lunch"_qs));
        QCOMPARE(fetched.alarms, std::optional<QList<Alarm>>({Alarm {15}}));
        QVERIFY(fetched.attendees.isEmpty());

        EventPatch patch;
        patch.title = u"Team dinner"_qs;
        // A field that is set but empty clears the value, while a field left unset keeps it. Here
        // the location goes and the start stays.
        patch.location = QString();
        // The offset is written as +00:00 and read back as Z. Only the end moves, so the event
        // grows from one hour to two.
        patch.end = u"2026-03-02T11:00:00+00:00"_qs;
        test::wait(m_provider->updateEvent(created.id, EventScope::thisEvent, patch, false));
        const CalendarEvent changed = test::wait(m_provider->getEvent(created.id));
        QCOMPARE(changed.title, u"Team dinner"_qs);
        QVERIFY(!changed.location);
        QCOMPARE(changed.end, u"2026-03-02T11:00:00.000Z"_qs);
        QVERIFY(readFile(file).contains("SUMMARY:Team dinner"));

        const DeleteEventResult deleted =
                test::wait(m_provider->deleteEvent(created.id, EventScope::thisEvent));
        QVERIFY(deleted.ok && deleted.pendingRemoteSync);
        QVERIFY(!readFile(file).contains("Team dinner"));
        QCOMPARE(failureOf(m_provider->getEvent(created.id)).wireCode(), u"not_found"_qs);
    }

    void keepsAllDayEnds()
    {
        // The wire's last second of an all-day event is stored as the next
        // midnight and read back as it was written.
        const QDateTime first(QDate(2026, 3, 4), QTime(0, 0), Qt::LocalTime);
        // One second before the next midnight, that is 4 March 23:59:59 local time. An iCalendar
        // end date is exclusive, so the file has to name 5 March, and reading must take the second
        // off again.
        const QDateTime last = first.addDays(1).addSecs(-1);
        CalendarEventDraft holiday = draft(u"Holiday"_qs, CalendarMappers::formatDate(first),
                                           CalendarMappers::formatDate(last));
        holiday.allDay = true;
        const QString id = test::wait(m_provider->createEvent(holiday)).id;
        QVERIFY(readFile(m_store->folder() + u"/default.ics"_qs).contains("VALUE=DATE"));
        const CalendarEvent event = test::wait(m_provider->getEvent(id));
        QVERIFY(event.allDay);
        QCOMPARE(event.start, CalendarMappers::formatDate(first));
        QCOMPARE(event.end, CalendarMappers::formatDate(last));
    }

    void filtersCapsAndSearches()
    {
        test::wait(m_provider->createEvent(draft(u"team lunch"_qs)));
        // Has no title, so the search can find this event only through its notes.
        CalendarEventDraft notes =
                draft(QString(), u"2026-03-03T09:00:00Z"_qs, u"2026-03-03T10:00:00Z"_qs);
        notes.notes = u"LUNCH with the board"_qs;
        test::wait(m_provider->createEvent(notes));
        CalendarEventDraft place =
                draft(u"Review"_qs, u"2026-03-04T09:00:00Z"_qs, u"2026-03-04T10:00:00Z"_qs);
        place.location = u"Lunch room"_qs;
        test::wait(m_provider->createEvent(place));

        // Finds "team lunch" by title and "LUNCH with the board" by notes, both regardless of
        // case. The event in the "Lunch room" is not found, because the location is not searched.
        QCOMPARE(listMarch(u"Lunch"_qs).events.size(), 2);
        QCOMPARE(listMarch().events.size(), 3);
        QVERIFY(listMarch(std::nullopt, 500, QStringList()).events.isEmpty());
        // Only unknown calendars: nothing, never every calendar.
        QVERIFY(listMarch(std::nullopt, 500, QStringList({u"nope"_qs})).events.isEmpty());
        // An unknown identifier beside a known one is passed over: the three events of the default
        // calendar still come.
        QCOMPARE(listMarch(std::nullopt, 500, QStringList({u"nope"_qs, u"default"_qs}))
                         .events.size(),
                 3);
        // A cap of zero returns nothing but still reports that events were left out; a negative
        // cap does the same.
        const CalendarEventList none = listMarch(std::nullopt, 0);
        QVERIFY(none.events.isEmpty() && none.truncated);
        QVERIFY(listMarch(std::nullopt, -1).truncated);
        const CalendarEventList two = listMarch(std::nullopt, 2);
        QCOMPARE(two.events.size(), 2);
        QVERIFY(two.truncated);
        // A cap far above the three events is accepted and leaves nothing out.
        QVERIFY(!listMarch(std::nullopt, 5000).truncated);
    }

    // A listing the store had to cut says so, also when what is left after
    // the search fits the cap.
    void aCutListingIsTruncated()
    {
        // Written straight into the folder after the store was opened, so the store has to pick up
        // the new file by itself.
        QFile file(m_store->folder() + u"/noise.ics"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The minutely series alone has 525,600 starts in the year asked for, more than a listing
        // holds. The weekly lunch has at most 52, so the provider's cap of 500 cannot be what sets
        // truncated.
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                   "BEGIN:VEVENT\r\nUID:noise\r\nDTSTART:20260301T000000Z\r\nDURATION:PT1M\r\n"
                   "SUMMARY:Noise\r\nRRULE:FREQ=MINUTELY\r\nEND:VEVENT\r\n"
                   "BEGIN:VEVENT\r\nUID:lunch\r\nDTSTART:20260302T120000Z\r\nDURATION:PT1H\r\n"
                   "SUMMARY:Lunch\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        file.close();
        // Has to come before the call that logs. QTest also fails the test if the announced
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"listing cut short"_qs));
        const CalendarEventList lunches = test::wait(
                m_provider->listEvents(utc("2026-03-01T00:00:00Z"), utc("2027-03-01T00:00:00Z"),
                                       std::nullopt, u"lunch"_qs, 500));
        QVERIFY(!lunches.events.isEmpty());
        QVERIFY(lunches.events.size() < 500);
        QVERIFY(lunches.truncated);
    }

    void answersWriteFailures()
    {
        // The last argument makes the calendar read-only.
        m_store->addCalendar(u"feed"_qs, u"Holidays"_qs, true);
        CalendarEventDraft toFeed = draft(u"x"_qs);
        toFeed.calendarID = u"feed"_qs;
        QCOMPARE(failureOf(m_provider->createEvent(toFeed)),
                 CalendarRPCError::readOnlyCalendar(u"feed"_qs));
        toFeed.calendarID = u"missing"_qs;
        QCOMPARE(failureOf(m_provider->createEvent(toFeed)),
                 CalendarRPCError::notFound(u"missing"_qs));
        // The start is a valid time without an offset, which gets a message of its own; text that
        // is no time at all, like "tomorrow" further down, gets the shorter one.
        QCOMPARE(failureOf(m_provider->createEvent(draft(u"x"_qs, u"2026-03-02T09:00:00"_qs))),
                 CalendarRPCError::invalidArgument(u"start"_qs,
                                                   u"expected RFC 3339 with zone offset"_qs));
        CalendarEventDraft early = draft(u"x"_qs);
        // The largest number of minutes that still fits a qint64 once turned into seconds; in
        // milliseconds it would overflow. The error has to name the field.
        early.alarms = {Alarm {std::numeric_limits<qint64>::max() / 60}};
        QCOMPARE(failureOf(m_provider->createEvent(early)).subject(), u"minutes_before"_qs);
        CalendarEventDraft often = draft(u"x"_qs);
        often.recurrenceRule = RecurrenceRule {u"daily"_qs, 1'000'000, {}, {}, {}, {}};
        QCOMPARE(failureOf(m_provider->createEvent(often)).subject(), u"interval"_qs);

        const QString id = test::wait(m_provider->createEvent(draft(u"Keep"_qs))).id;
        EventPatch cleared;
        // Set but empty asks for clearing, which works for a location but not for a start.
        cleared.start = QString();
        QCOMPARE(failureOf(m_provider->updateEvent(id, EventScope::thisEvent, cleared, false)),
                 CalendarRPCError::invalidArgument(u"start"_qs, u"start cannot be cleared"_qs));
        // A patch that fails half-way stores nothing.
        EventPatch half;
        // The title is valid and the end is not. The title read afterwards must still be "Keep",
        // so the whole patch has to be checked before anything is saved.
        half.title = u"Changed"_qs;
        half.end = u"tomorrow"_qs;
        QCOMPARE(failureOf(m_provider->updateEvent(id, EventScope::thisEvent, half, false)),
                 CalendarRPCError::invalidArgument(u"end"_qs, u"expected RFC 3339"_qs));
        QCOMPARE(test::wait(m_provider->getEvent(id)).title, u"Keep"_qs);
        EventPatch move;
        move.calendarID = u"feed"_qs;
        QCOMPARE(failureOf(m_provider->updateEvent(id, EventScope::thisEvent, move, false)),
                 CalendarRPCError::readOnlyCalendar(u"feed"_qs));

        // A default calendar that became read-only is no default.
        QFile::remove(m_store->folder() + u"/default.ics"_qs);
        // Brings the identifier "default" back as a read-only calendar, once its file has been
        // removed.
        m_store->addCalendar(u"default"_qs, u"Calendar"_qs, true);
        // The draft names no calendar, so the error is about the missing default and not about a
        // read-only calendar.
        QCOMPARE(failureOf(m_provider->createEvent(draft(u"x"_qs))),
                 CalendarRPCError::internalError(u"no default calendar for new events"_qs));
    }

    void handlesRecurringEvents()
    {
        CalendarEventDraft series = draft(u"Sync"_qs);
        series.recurrenceRule =
                RecurrenceRule {u"weekly"_qs, 2, QStringList({u"MO"_qs, u"WE"_qs}), {}, 10, {}};
        series.alarms = {Alarm {1}};
        const QString id = test::wait(m_provider->createEvent(series)).id;
        const CalendarEvent fetched = test::wait(m_provider->getEvent(id));
        // Fetching by identifier gives the series itself; only entries of a listing are instances.
        QVERIFY(fetched.isRecurring && !fetched.isRecurringInstance);
        QCOMPARE(fetched.recurrenceRule->rawRRule,
                 u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10"_qs);
        QCOMPARE(fetched.alarms, std::optional<QList<Alarm>>({Alarm {1}}));
        const CalendarEventList occurrences = listMarch();
        // Mondays and Wednesdays of every other week from 2 March.
        QCOMPARE(occurrences.events.size(), 5);
        for (const CalendarEvent &occurrence : occurrences.events) {
            // All occurrences share the identifier of their series, so an identifier alone does
            // not tell them apart.
            QCOMPARE(occurrence.id, id);
            QVERIFY(occurrence.isRecurringInstance);
        }

        EventPatch noRepeat;
        noRepeat.recurrenceRule = RecurrenceRule {u"daily"_qs, 1, {}, {}, {}, {}};
        // The last argument, true, removes the rule and wins over the daily rule in the same
        // patch. Applied from the first occurrence on, that leaves a single event in March.
        test::wait(m_provider->updateEvent(id, EventScope::thisAndFuture, noRepeat, true));
        QVERIFY(!test::wait(m_provider->getEvent(id)).recurrenceRule);
        QCOMPARE(listMarch().events.size(), 1);

        const QString again = test::wait(m_provider->createEvent(series)).id;
        test::wait(m_provider->deleteEvent(again, EventScope::all));
        // Of the six entries in March, the five of the second series go and the earlier single
        // event stays.
        QCOMPARE(listMarch().events.size(), 1);
    }

    void asksForPermissionUnderADeadline()
    {
        QTemporaryDir settings;
        platform::Defaults defaults(settings.filePath(u"settings.ini"_qs));
        ScriptedPrompt prompt;
        ConsentCalendarAuthorization consent(defaults, prompt);
        // Built here instead of using m_provider, because this test needs the real consent logic
        // behind the prompt. The clock is the shared manual one.
        CalendarProvider provider(*m_store, consent, m_clock);
        QCOMPARE(test::wait(provider.checkPermission()), CalendarPermissionStatus::notDetermined);

        // Too short to ask: no question is shown.
        QCOMPARE(failureOf(provider.requestPermission(2000)).wireCode(), u"timeout"_qs);
        QCOMPARE(prompt.asked, 0);

        // The question stays open past the deadline; the late answer counts.
        std::optional<CalendarPermissionStatus> result;
        QString failure;
        // A lambda coroutine reads its captures from the lambda object after each suspension, so
        // the lambda needs a name and has to outlive both requests. The error is caught inside, to
        // be read once the clock has moved.
        auto request = [&](qint64 timeoutMs) -> QCoro::Task<> {
            try {
                result = co_await provider.requestPermission(timeoutMs);
            } catch (const CalendarRPCError &error) {
                failure = error.wireCode();
            }
        };
        // The task starts at once and runs up to its first wait, so the question is already
        // counted on the next line.
        auto first = request(62000);
        QCOMPARE(prompt.asked, 1);
        // Of the 62,000 ms, 2,000 are held back, so the request fails at 60,000: still open at
        // 59,999, over one millisecond later. The same margin leaves nothing of the 2,000 ms asked
        // for earlier.
        m_clock.advance(59999);
        QVERIFY(!result && failure.isEmpty());
        m_clock.advance(1);
        QCOMPARE(failure, u"timeout"_qs);
        Q_EMIT prompt.answer(true);
        // The answer is taken up by a coroutine resumed from the event loop, so the setting is
        // polled for. The 20 seconds only bound a failure.
        QTRY_COMPARE_WITH_TIMEOUT(defaults.string(u"calendarAccess"_qs),
                                  std::optional<QString>(u"granted"_qs), 20000);
        QCOMPARE(provider.changeEvents().take(),
                 std::optional(CalendarChangeEvent::permissionChanged(
                         CalendarPermissionStatus::granted)));
        // Once answered, no question again.
        QCOMPARE(test::wait(provider.requestPermission(300000)), CalendarPermissionStatus::granted);
        QCOMPARE(prompt.asked, 1);

        // A refusal within the deadline; the wait is capped at an hour.
        defaults.remove(u"calendarAccess"_qs);
        // The first request left "timeout" in failure, which would spoil the checks of the second.
        result.reset();
        failure.clear();
        auto second = request(4'000'000);
        // One millisecond short of an hour, the request for 4,000,000 ms still waits.
        m_clock.advance(3'599'999);
        QVERIFY(!result && failure.isEmpty());
        Q_EMIT prompt.answer(false);
        QTRY_COMPARE_WITH_TIMEOUT(result, std::optional(CalendarPermissionStatus::denied), 20000);
        // The refusal is remembered. If the prompt were shown again, nobody would answer it here.
        QCOMPARE(test::wait(provider.requestPermission(300000)), CalendarPermissionStatus::denied);
    }

    void keepsTheNewestChangeOfEachKind()
    {
        CalendarChangeStream &stream = m_provider->changeEvents();
        for (int i = 0; i < 20; ++i)
            test::wait(m_provider->createEvent(draft(u"n"_qs)));
        // Twenty writes leave one pending change, since a new data change replaces the one still
        // waiting. Its arrival is polled for.
        QTRY_COMPARE_WITH_TIMEOUT(stream.pending(), 1, 20000);
        stream.post(CalendarChangeEvent::permissionChanged(CalendarPermissionStatus::denied));
        stream.post(CalendarChangeEvent::permissionChanged(CalendarPermissionStatus::granted));
        // One data change and one permission change: the granted status has taken the place of the
        // denied one.
        QCOMPARE(stream.pending(), 2);
        QList<CalendarChangeEvent> taken;
        while (const auto event = stream.take())
            taken << *event;
        QCOMPARE(taken.size(), 2);
        // Checks what was kept, not in which order it is handed out.
        QVERIFY(taken.contains(CalendarChangeEvent::dataChanged()));
        QVERIFY(taken.contains(
                CalendarChangeEvent::permissionChanged(CalendarPermissionStatus::granted)));
    }
};

// Creates a QCoreApplication, whose event loop the waits need, without a display. The moc file is
// included after it because classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(TestCalendarProvider)
#include "tst_calendar_provider.moc"
