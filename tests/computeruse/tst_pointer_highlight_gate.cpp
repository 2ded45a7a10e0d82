/*
 * Checks how the gate turns pairs of tool_status events into pointer highlights: a "running" event
 * leaves a kind pending, and the matching "completed" event hands it out unless it reports an
 * error. Calls with an id wait in a map under that id, calls without one in a queue. An end that
 * matches no pending call makes the gate forget what it holds, since its pairing can no longer be
 * relied on. Each test feeds decoded events to a gate of its own, so the order of the handle calls
 * is what is being tested.
 */
#include "computeruse/runtime/PointerHighlightEventGate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vantor;
using K = PointerHighlightKind;

namespace {

// A "tool_status" event as the stream delivers it.
DaemonEvent toolStatus(const char *status, std::optional<QString> id = {},
                       std::optional<QString> args = u"{\"action\":\"click\",\"x\":10}"_qs,
                       bool isError = false, const char *tool = "computer_use")
{
    QJsonObject data {{u"tool"_qs, QString::fromLatin1(tool)},
                      {u"status"_qs, QString::fromLatin1(status)},
                      {u"isError"_qs, isError}};
    // The arguments travel as a string that contains JSON, not as a nested object, so a test can
    // send malformed ones. An absent value leaves its key out altogether.
    if (args)
        data.insert(u"args"_qs, *args);
    if (id)
        data.insert(u"toolUseId"_qs, *id);
    const auto event =
            decodeDaemonEvent(u"tool_status"_qs, QJsonDocument(data).toJson(QJsonDocument::Compact),
                              QDateTime::currentDateTimeUtc());
    // Stops the whole run: the event is dereferenced below, and a helper that cannot build its
    // event makes the checks meaningless.
    if (!event)
        qFatal("tool_status did not decode");
    return *event;
}

QString action(const char *name)
{
    return u"{\"action\":\"%1\"}"_qs.arg(QString::fromLatin1(name));
}

} // namespace

class TestPointerHighlightGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void otherToolsAndEventsChangeNothing()
    {
        PointerHighlightEventGate gate;
        // The tool name has to match exactly: other capitals, a shorter name or a trailing space
        // are ignored, even with valid arguments.
        for (const char *tool : {"Computer_Use", "computer", "COMPUTER_USE", "computer_use "})
            QVERIFY(!gate.handle(toolStatus("running", u"a"_qs, action("click"), false, tool)));
        QVERIFY(gate.pendingByToolUseID().isEmpty() && gate.legacyPending().isEmpty());
        const auto other = decodeDaemonEvent(u"heartbeat_alert"_qs,
                                             QByteArray("{\"agent\":\"a\",\"text\":\"t\"}"),
                                             QDateTime::currentDateTimeUtc());
        if (other)
            QVERIFY(!gate.handle(*other));
        gate.handle(toolStatus("running", u"a"_qs));
        // A status the gate does not act on neither ends the call nor counts as an unknown end;
        // the entry stays pending.
        QVERIFY(!gate.handle(toolStatus("queued", u"a"_qs)));
        QCOMPARE(gate.pendingByToolUseID().size(), 1);
    }

    void pairsById()
    {
        PointerHighlightEventGate gate;
        gate.handle(toolStatus("running", u"a"_qs));
        QCOMPARE(gate.handle(toolStatus("completed", u"a"_qs)), std::optional(K::click));
        // An error consumes the entry without a highlight.
        gate.handle(toolStatus("running", u"b"_qs));
        QVERIFY(!gate.handle(toolStatus("completed", u"b"_qs, {}, true)));
        QVERIFY(gate.pendingByToolUseID().isEmpty());
        // The newer start of one id replaces the older.
        gate.handle(toolStatus("running", u"c"_qs, action("click")));
        gate.handle(toolStatus("running", u"c"_qs, action("move")));
        // This end event carries the helper's default "click" arguments, yet the result is "move":
        // the kind comes from the start, not from the end.
        QCOMPARE(gate.handle(toolStatus("completed", u"c"_qs)), std::optional(K::move));
    }

    void argumentsWithoutAKind_data()
    {
        QTest::addColumn<std::optional<QString>>("args");
        QTest::newRow("other action") << std::optional(action("type"));
        QTest::newRow("capitalised") << std::optional(action("Click"));
        QTest::newRow("not JSON") << std::optional(u"click"_qs);
        QTest::newRow("not an object") << std::optional(u"[\"click\"]"_qs);
        QTest::newRow("no action") << std::optional(u"{\"x\":1}"_qs);
        QTest::newRow("action not text") << std::optional(u"{\"action\":1}"_qs);
        QTest::newRow("no arguments") << std::optional<QString>();
    }
    void argumentsWithoutAKind()
    {
        QFETCH(std::optional<QString>, args);
        PointerHighlightEventGate gate;
        // The call is remembered although it has no kind. Otherwise its end would look unknown and
        // would clear "other" as well.
        gate.handle(toolStatus("running", u"a"_qs, args));
        gate.handle(toolStatus("running", u"other"_qs));
        QVERIFY(!gate.handle(toolStatus("completed", u"a"_qs)));
        // The call was known: nothing else is forgotten.
        QCOMPARE(gate.pendingByToolUseID().size(), 1);
        // A second end for it is unknown and empties the gate.
        QVERIFY(!gate.handle(toolStatus("completed", u"a"_qs)));
        QVERIFY(gate.pendingByToolUseID().isEmpty());
    }

    void withoutIdsFirstInFirstOut()
    {
        PointerHighlightEventGate gate;
        gate.handle(toolStatus("running", {}, action("click")));
        // An empty id is treated like a missing one, so both starts share the queue and are paired
        // in the order they came.
        gate.handle(toolStatus("running", u""_qs, action("move")));
        QCOMPARE(gate.handle(toolStatus("completed")), std::optional(K::click));
        QCOMPARE(gate.handle(toolStatus("completed", u""_qs)), std::optional(K::move));
        // Nothing left to pair: resynchronise.
        gate.handle(toolStatus("running", u"kept"_qs));
        // An end without an id is not matched with "kept", which has one. With the queue empty it
        // counts as unknown, and the map is cleared too.
        QVERIFY(!gate.handle(toolStatus("completed")));
        QVERIFY(gate.pendingByToolUseID().isEmpty());
    }

    void denials()
    {
        PointerHighlightEventGate gate;
        gate.handle(toolStatus("running", u"a"_qs));
        gate.handle(toolStatus("running", u"b"_qs));
        gate.handle(toolStatus("running", {}, action("press")));
        // A denial of a known call removes just that call: "b" and the queued press stay pending.
        QVERIFY(!gate.handle(toolStatus("denied", u"a"_qs)));
        QCOMPARE(gate.pendingByToolUseID().keys(), QList<QString> {u"b"_qs});
        QCOMPARE(gate.legacyPending().size(), 1);
        // An unknown call's denial forgets every pending call.
        QVERIFY(!gate.handle(toolStatus("denied", u"zzz"_qs)));
        QVERIFY(gate.pendingByToolUseID().isEmpty() && gate.legacyPending().isEmpty());
    }

    void resetEmptiesBoth()
    {
        PointerHighlightEventGate gate;
        gate.handle(toolStatus("running", u"a"_qs));
        // One pending call of each sort, so that the reset is seen to empty the map and the queue.
        gate.handle(toolStatus("running"));
        gate.reset();
        QVERIFY(gate.pendingByToolUseID().isEmpty() && gate.legacyPending().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPointerHighlightGate)
#include "tst_pointer_highlight_gate.moc"
