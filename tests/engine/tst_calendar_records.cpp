/*
 * Checks how the calendar records turn into JSON and back, and how calendar errors turn into RPC
 * errors. Reading tests parse literal JSON text into a reader and hand it to a record's fromJson,
 * while writing tests compare the sorted key names of toJson, so a key that appears or disappears
 * fails the test. Much of the checking concerns the difference between a member that is absent,
 * null, or present but empty. The tests share no state, so they can run in any order.
 */
#include "engine/records/JSONValue.h"
#include "engine/rpc/CalendarRecords.h"
#include "engine/rpc/RPCProtocol.h"

#include <QJsonDocument>
#include <QTest>

using namespace vantor;
using ErrorPointer = std::shared_ptr<CalendarRPCError>;
// Lets the pointer travel through a QTest data column and QFETCH. The macro has to stand at global
// scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(ErrorPointer)

namespace {

json::Reader readerOf(const QByteArray &text)
{
    return json::parseObject(text);
}

// Pairs with sorted(): both sides of a comparison go through the same sort, so expected keys can
// be listed in reading order.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestCalendarRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Unset optionals such as location leave no key, while plain members are written even when
    // never assigned: title appears here although only id, calendar and times were set.
    void eventWritesOnlyWhatItHolds()
    {
        CalendarEvent event;
        event.id = u"E1"_qs;
        event.calendarID = u"C1"_qs;
        event.start = u"2025-03-04T08:30:00.000Z"_qs;
        event.end = u"2025-03-04T09:30:00.000Z"_qs;
        QCOMPARE(keysOf(event.toJson()),
                 sorted({u"id"_qs, u"calendar_id"_qs, u"title"_qs, u"start"_qs, u"end"_qs,
                         u"all_day"_qs, u"is_recurring"_qs, u"is_recurring_instance"_qs,
                         u"attendees"_qs, u"has_alarms"_qs}));
        QVERIFY(event.toJson().value(u"attendees").isArray());
        // An engaged but empty list differs from an unset one and must still write its key. The
        // isEmpty check alone would also pass for a missing key, because an undefined value
        // converts to an empty array, hence the contains check.
        event.alarms = QList<Alarm>();
        QVERIFY(event.toJson().value(u"alarms").toArray().isEmpty());
        QVERIFY(event.toJson().contains(u"alarms"));

        // Full round trip through the free-form value the dispatcher uses.
        event.location = u"Room 1"_qs;
        event.attendees = {Attendee {u"a@example.com"_qs, std::nullopt, u"accepted"_qs}};
        // Mixes filled and empty optional members, so the comparison below shows that both survive
        // the round trip.
        event.recurrenceRule =
                RecurrenceRule {u"weekly"_qs, 2, QStringList {u"MO"_qs}, {}, 10, u"FREQ=WEEKLY"_qs};
        event.alarms = QList<Alarm> {Alarm {15}};
        QCOMPARE(JSONValue::fromRecord(event).toRecord<CalendarEvent>(), event);
    }

    void readsRequiredAndOptionalMembers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reads");
        // Left without its closing brace so that each row can append its own members and close the
        // object.
        const QByteArray base =
                R"({"id":"E","calendar_id":"C","title":"T","start":"s","end":"e",)"
                R"("all_day":false,"is_recurring":false,"is_recurring_instance":false,)"
                R"("has_alarms":false)";
        // Attendees is required when reading, even if the list is empty; alarms may be missing or
        // null.
        QTest::newRow("no attendees") << base + "}" << false;
        QTest::newRow("attendees, no alarms") << base + R"(,"attendees":[]})" << true;
        QTest::newRow("null alarms") << base + R"(,"attendees":[],"alarms":null})" << true;
        QTest::newRow("attendee without status")
                << base + R"(,"attendees":[{"email":"a@b"}]})" << false;
        // An optional member of the wrong type is an error and is not treated as absent.
        QTest::newRow("wrong type") << base + R"(,"attendees":[],"location":5})" << false;
    }
    void readsRequiredAndOptionalMembers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reads);
        // A row fails both ways: an unexpected success trips the check on reads, an unexpected
        // DecodeError trips the one in the handler.
        try {
            const CalendarEvent event = CalendarEvent::fromJson(readerOf(text));
            QVERIFY(reads);
            QVERIFY(!event.alarms);
        } catch (const json::DecodeError &) {
            QVERIFY(!reads);
        }
    }

    void recurrenceRuleDefaults()
    {
        const RecurrenceRule rule = RecurrenceRule::fromJson(readerOf(R"({"frequency":"daily"})"));
        QCOMPARE(rule, (RecurrenceRule {u"daily"_qs, 1, {}, {}, {}, QString()}));
        QCOMPARE(keysOf(rule.toJson()), sorted({u"frequency"_qs, u"interval"_qs, u"raw_rrule"_qs}));
        // A missing key would also give an empty string here; the key comparison above is what
        // proves raw_rrule is written.
        QCOMPARE(rule.toJson().value(u"raw_rrule").toString(), QString());
        // Out-of-range intervals are neither rejected nor clamped: 0 stays 0 and -3 stays -3. Only
        // a missing interval becomes 1.
        for (const QByteArray interval : {QByteArray("0"), QByteArray("-3")}) {
            const RecurrenceRule kept = RecurrenceRule::fromJson(
                    readerOf(R"({"frequency":"daily","interval":)" + interval + "}"));
            QCOMPARE(kept.interval, interval.toLongLong());
        }
    }

    // A draft is more lenient than an event: a null all_day reads as false, and missing attendees
    // or alarms become empty lists, which are then written out. The required title still may not
    // be null.
    void draftDefaults()
    {
        const CalendarEventDraft draft = CalendarEventDraft::fromJson(
                readerOf(R"({"title":"T","start":"s","end":"e","all_day":null})"));
        QVERIFY(!draft.allDay);
        QVERIFY(!draft.calendarID);
        QVERIFY(draft.attendees.isEmpty() && draft.alarms.isEmpty());
        QCOMPARE(keysOf(draft.toJson()),
                 sorted({u"title"_qs, u"start"_qs, u"end"_qs, u"all_day"_qs, u"attendees"_qs,
                         u"alarms"_qs}));
        QVERIFY_THROWS_EXCEPTION(
                json::DecodeError,
                CalendarEventDraft::fromJson(readerOf(R"({"title":null,"start":"s","end":"e"})")));
    }

    // Null counts as absent, so it leaves the patch equal to an empty one. Only an empty string
    // yields an engaged location, and that is how a caller asks for the value to be cleared.
    void patchTellsClearingFromAbsent()
    {
        QCOMPARE(EventPatch::fromJson(readerOf("{}")), EventPatch());
        QCOMPARE(EventPatch::fromJson(readerOf(R"({"location":null})")), EventPatch());
        const EventPatch clearing = EventPatch::fromJson(readerOf(R"({"location":""})"));
        QCOMPARE(clearing.location, std::optional<QString>(QString()));
        QVERIFY(EventPatch().toJson().isEmpty());
    }

    void resultsWriteTheirKeys()
    {
        QCOMPARE(keysOf(WriteEventResult {u"E"_qs, true, {}}.toJson()),
                 sorted({u"id"_qs, u"pending_remote_sync"_qs}));
        // An optional false is still written; only an unset value drops invitations_sent.
        QCOMPARE(keysOf(WriteEventResult {u"E"_qs, true, false}.toJson()),
                 sorted({u"id"_qs, u"pending_remote_sync"_qs, u"invitations_sent"_qs}));
        QCOMPARE(keysOf(DeleteEventResult {}.toJson()),
                 sorted({u"ok"_qs, u"pending_remote_sync"_qs}));
    }

    void convertsWords()
    {
        QCOMPARE(permissionStatusFromWord(u"write_only"), CalendarPermissionStatus::writeOnly);
        QCOMPARE(eventScopeFromWord(u"this_and_future"), EventScope::thisAndFuture);
        QCOMPARE(eventScopeFromWord(u"this"), EventScope::thisEvent);
        // Matching is exact and case-sensitive: "all" is a scope, "ALL" is not. Unknown words give
        // an empty optional.
        for (QStringView word : {u"Granted", u"", u"ALL"}) {
            QVERIFY(!permissionStatusFromWord(word));
            QVERIFY(!eventScopeFromWord(word));
        }
        for (CalendarPermissionStatus status : allPermissionStatuses())
            QCOMPARE(permissionStatusFromWord(toWord(status)), status);
        // The sizes pin the lists, so adding a status or scope means updating these numbers too.
        QCOMPARE(allPermissionStatuses().size(), 5);
        QCOMPARE(allEventScopes().size(), 3);
        QCOMPARE(toWord(allEventScopes().last()), u"all"_qs);
    }

    void reportsErrors_data()
    {
        QTest::addColumn<ErrorPointer>("pointer");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("details"); // empty: none
        auto row = [](const char *name, CalendarRPCError error, const char *code,
                      const char *message, QByteArray details) {
            QTest::newRow(name) << std::make_shared<CalendarRPCError>(std::move(error))
                                << QString::fromUtf8(code) << QString::fromUtf8(message) << details;
        };
        row("denied", CalendarRPCError::permissionDenied(CalendarPermissionStatus::writeOnly),
            "calendar_permission_denied",
            "Calendar access write_only; user must grant full access in Vantor Dadeziz settings.",
            R"({"status":"write_only"})");
        // An empty identifier still produces a details object, unlike the errors that carry no
        // details.
        row("not found", CalendarRPCError::notFound(QString()), "not_found",
            "Calendar or event not found: ", R"({"identifier":""})");
        row("invalid",
            CalendarRPCError::invalidArgument(u"start"_qs,
                                              u"expected RFC 3339 with zone offset"_qs),
            "invalid_argument", "Invalid argument for `start`: expected RFC 3339 with zone offset",
            R"({"field":"start"})");
        row("read-only", CalendarRPCError::readOnlyCalendar(u"C9"_qs), "read_only_calendar",
            "Calendar C9 is read-only (subscription / birthdays / feed).",
            R"({"calendar_id":"C9"})");
        row("internal", CalendarRPCError::internalError(u"disk full"_qs), "internal_error",
            "disk full", {});
        row("not determined", CalendarRPCError::permissionNotDetermined(),
            "calendar_permission_not_determined",
            "Calendar permission has not been requested yet; call calendar.request_permission "
            "first.",
            {});
        row("timeout", CalendarRPCError::timeout(), "timeout", "Operation timed out.", {});
    }
    void reportsErrors()
    {
        QFETCH(ErrorPointer, pointer);
        const CalendarRPCError &error = *pointer;
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QByteArray, details);
        QCOMPARE(error.wireCode(), code);
        QCOMPARE(error.message(), message);
        const RPCError reported = error.toRPCError();
        QCOMPARE(reported.code, code);
        QCOMPARE(reported.message, message);
        // Holds for each row, timeout included.
        QVERIFY(!reported.retriable);
        // Empty bytes in the row mean details must be unset, not an empty object. Otherwise parsed
        // values are compared, so key order and spacing don't matter.
        if (details.isEmpty())
            QVERIFY(!reported.details);
        else
            QCOMPARE(reported.details, std::optional<JSONValue>(JSONValue::parse(details)));
    }
};

// Runs the tests without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCalendarRecords)
#include "tst_calendar_records.moc"
