/*
 * Feeds server-sent event bodies to the parser in many chunk sizes and compares the events that
 * come out with hand-written lists. Most slots are table driven: a _data slot fills rows of body
 * and expected events, and the slot of the same name replays each row on fresh streams. Within a
 * stream, feed() hands over events as their blank lines arrive, and finish() closes the body,
 * delivers what is left and readies the stream for another. Default streams and Remote streams are
 * checked against separate tables because they disagree on names, bare fields, carriage returns
 * and invalid UTF-8. Further slots pin buffer reuse, running time and the size bound.
 */
#include "core/SSEParser.h"

#include <QTest>

using vantor::SSEParser::Dialect;
using vantor::SSEParser::Event;
using vantor::SSEParser::Stream;

// Test table columns store their values through Qt's metatype system, so the list type is declared
// to it before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QList<Event>)

namespace {

// Builds an expected event. Passing {} as the id means no id line was seen, which is not the same
// as a present but empty id.
Event ev(std::optional<QString> id, QString name, QString data)
{
    // The parser hands out data as UTF-8 bytes, so expected text is encoded the same way before
    // comparing.
    return Event {std::move(id), std::move(name), data.toUtf8()};
}

// Renders events for failure messages. An absent id prints as none and an empty one as "", so the
// two can be told apart, and line feeds and carriage returns are written as escapes.
QString describe(const QList<Event> &events)
{
    QStringList out;
    // The strings go into one arg() call, which fills the places in a single pass, so a %2 inside
    // an id or a name is printed as it stands.
    for (const Event &e : events)
        out << QStringLiteral("[id=%1 event=%2 data=%3]")
                        .arg(e.id ? u'"' + *e.id + u'"' : u"none"_qs, e.event,
                             QString::fromUtf8(e.data)
                                     .replace(u'\n', u"\\n"_qs)
                                     .replace(u'\r', u"\\r"_qs));
    return out.join(u' ');
}

} // namespace

// Each slot makes its own streams, so slots share no state and can run alone or in any order.
class TestSSEParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows for the default dialect. An event needs both a non-empty name and at least one data
    // line, otherwise its block vanishes without a trace.
    void parsesBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<Event>>("expected");

        QTest::newRow("no space after colon equals one space")
                << QByteArray("event:a\ndata:x\n\nevent: a\ndata: x\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"x"_qs), ev({}, u"a"_qs, u"x"_qs)};
        // One space after the colon belongs to the syntax and any further one to the value, so
        // "data:  x" yields " x".
        QTest::newRow("two spaces keep one")
                << QByteArray("event: a\ndata:  x\n\n") << QList<Event> {ev({}, u"a"_qs, u" x"_qs)};
        // The line feed stands between data lines and not after the last, so a and b give three
        // bytes.
        QTest::newRow("multi-line data joined with line feed")
                << QByteArray("event: a\ndata: a\ndata: b\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"a\nb"_qs)};
        // Having seen a data line is what counts, not having bytes: "data:" alone is enough for an
        // event with empty data.
        QTest::newRow("empty data line still delivers")
                << QByteArray("event: a\ndata:\n\n") << QList<Event> {ev({}, u"a"_qs, QString())};
        // Unlike the last event id a browser's EventSource remembers, an id here belongs to its
        // own block, so the second event has none.
        QTest::newRow("id does not carry over")
                << QByteArray("id: 7\nevent: a\ndata: 1\n\nevent: a\ndata: 2\n\n")
                << QList<Event> {ev(u"7"_qs, u"a"_qs, u"1"_qs), ev({}, u"a"_qs, u"2"_qs)};
        QTest::newRow("id without space, repeated id replaces")
                << QByteArray("id:1\nid:2\nevent: a\ndata: x\n\n")
                << QList<Event> {ev(u"2"_qs, u"a"_qs, u"x"_qs)};
        // The blank line clears the nameless block's data. Were it kept, the second event would
        // read "lost\nkept".
        QTest::newRow("block without event is dropped and does not leak")
                << QByteArray("data: lost\n\nevent: a\ndata: kept\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"kept"_qs)};
        QTest::newRow("block without data is dropped")
                << QByteArray("event: a\n\nevent: b\ndata: y\n\n")
                << QList<Event> {ev({}, u"b"_qs, u"y"_qs)};
        // In this dialect an empty name counts as no name. The Remote table further down keeps
        // such an event.
        QTest::newRow("empty event name drops the block")
                << QByteArray("event:\ndata: x\n\n") << QList<Event> {};
        QTest::newRow("CRLF behaves as LF") << QByteArray("id: 3\r\nevent: a\r\ndata: x\r\n\r\n")
                                            << QList<Event> {ev(u"3"_qs, u"a"_qs, u"x"_qs)};
        // Just a line feed, with or without a carriage return before it, ends a line here, so the
        // \r between x and y is data.
        QTest::newRow("lone carriage return stays in the text")
                << QByteArray("event: a\ndata: x\ry\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"x\ry"_qs)};
        // Field names match exactly, so "Event" and " event" are unknown and the name stays a. A
        // bare "data" without a colon is no field either: if it counted, the data would be "\nx"
        // instead of "x".
        QTest::newRow("comments, retry and unknown lines change nothing") << QByteArray(
                ": keep-alive\nretry: 10\nEvent: b\n event: c\ndata\nevent: a\ndata: x\n\n")
                                                                          << QList<Event> {
                                                                                     ev({}, u"a"_qs,
                                                                                        u"x"_qs)};
        // Blank lines after the first close blocks with nothing in them, and those give no event.
        QTest::newRow("several blank lines give one event")
                << QByteArray("event: a\ndata: x\n\n\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"x"_qs)};
        // The body stops before its blank line, so this event comes from finish() and not from
        // feed().
        QTest::newRow("last block without blank line")
                << QByteArray("event: a\ndata: x\n") << QList<Event> {ev({}, u"a"_qs, u"x"_qs)};
        // The carriage return is dropped as part of a CR LF pair. With no line feed after it, it
        // remains in the value even when finish() takes the line.
        QTest::newRow("last partial line without line feed keeps its carriage return")
                << QByteArray("event: a\ndata: x\r") << QList<Event> {ev({}, u"a"_qs, u"x\r"_qs)};
        // Each invalid byte reads as one U+FFFD once decoded, and the lines around it survive. The
        // literal is split before "d" because d is a hex digit and would otherwise be read as part
        // of the \xfe escape.
        QTest::newRow("invalid UTF-8 neither ends nor cuts the event")
                << QByteArray("event: a\ndata: one\ndata: b\xff\xfe"
                              "d\ndata: two\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"one\nb\uFFFD\uFFFDd\ntwo"_qs)};
        // With small chunks the two-byte and three-byte characters are cut in the middle and must
        // come out whole.
        QTest::newRow("multi-byte text")
                << QByteArray("event: a\ndata: caf\xc3\xa9 \xe2\x9c\x93\n\n")
                << QList<Event> {ev({}, u"a"_qs, u"caf\u00e9 \u2713"_qs)};
        // Lines ending at, before and after the 64-byte blocks a chunk is
        // scanned in, and bytes past ASCII in a later block than the first,
        // in the middle of a line or at its end.
        {
            QByteArray body;
            QList<Event> expected;
            // The first event takes 7 + 9 + 6 + 40 + 2 = 64 bytes, so in a whole-body feed it
            // fills a block exactly and the second event starts on the next one. The later sizes
            // move the line ends to other offsets.
            for (const int size : {40, 47, 48, 49, 111, 112, 113, 200}) {
                const QByteArray text(size, 'x');
                body += "id: " + QByteArray::number(size) + "\nevent: a\ndata: " + text + "\n\n";
                expected << ev(QString::number(size), u"a"_qs, QString::fromLatin1(text));
            }
            // The row takes the body as it is now. The appends below change the local copy and
            // leave this row plain ASCII.
            QTest::newRow("lines across blocks") << body << expected;
            // Seventy y's put the first byte past ASCII more than 64 bytes into the value. It is
            // followed by an invalid byte and more ASCII, so the switch between the two kinds of
            // text happens inside a line, and event c then ends on such a character.
            body += "event: b\ndata: " + QByteArray(70, 'y') + "\xc3\xa9\xff" + QByteArray(30, 'z')
                    + "\n\nevent: c\ndata: \xe2\x9c\x93\n\n";
            expected << ev({}, u"b"_qs, QString(70, u'y') + u"\u00e9\uFFFD" + QString(30, u'z'))
                     << ev({}, u"c"_qs, u"\u2713"_qs);
            QTest::newRow("text past ASCII in a later block") << body << expected;
        }
    }

    // The same body gives the same events however the network splits it.
    void parsesBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<Event>, expected);

        // One byte per feed cuts at every possible place, 63 to 65 lie around the block size, and
        // the body's own size gives a single feed.
        for (const int chunk : {1, 2, 3, 7, 63, 64, 65, 130, int(body.size())}) {
            Stream stream;
            QList<Event> got;
            // The last piece is usually shorter than the chunk, and sliced() must not reach past
            // the end, hence the minimum.
            for (qsizetype i = 0; i < body.size(); i += chunk)
                stream.feed(
                        QByteArrayView(body).sliced(i, std::min<qsizetype>(chunk, body.size() - i)),
                        got);
            // Rows without a closing blank line get their last event here, appended to the same
            // list as the events from feed().
            stream.finish(got);
            QVERIFY2(got == expected,
                     qPrintable(u"chunk %1: got %2, expected %3"_qs.arg(chunk).arg(
                             describe(got), describe(expected))));
            // Handed on one at a time, the events are the same.
            Stream handing;
            QList<Event> handed;
            // The sink receives each event as an rvalue and may move from it, so the list takes
            // over the buffers without a copy.
            const Stream::EventSink sink = [&](Event &&event) { handed.append(std::move(event)); };
            for (qsizetype i = 0; i < body.size(); i += chunk)
                handing.feed(
                        QByteArrayView(body).sliced(i, std::min<qsizetype>(chunk, body.size() - i)),
                        sink);
            handing.finish(sink);
            QVERIFY2(
                    handed == expected,
                    qPrintable(u"handed on, chunk %1: got %2"_qs.arg(chunk).arg(describe(handed))));
        }
    }

    // A client shows events while the connection is open, so an event must not wait for later
    // input or for finish().
    void eventsArriveAsSoonAsTheirBlankLineDoes()
    {
        Stream stream;
        QVERIFY(stream.feed("event: a\ndata: x\n").isEmpty());
        // The leading line feed completes the blank line and releases event a. "event: b" is a
        // finished line of the next block.
        QCOMPARE(stream.feed("\nevent: b\n").size(), 1);
        // pendingBytes() counts the unfinished line alone: block b is open, but its line has
        // already been consumed.
        QCOMPARE(stream.pendingBytes(), 0);
        QCOMPARE(stream.feed("data: partial").size(), 0);
        // These 13 bytes have no line feed yet, so they are held as they came.
        QCOMPARE(stream.pendingBytes(), qsizetype(strlen("data: partial")));
    }

    void finishResetsForTheNextBody()
    {
        // The input ends in the middle of a line, so finish() has to take both the partial line
        // and the open block.
        Stream stream;
        stream.feed("event: a\ndata: x");
        QCOMPARE(stream.finish().size(), 1);
        // Nothing of the first body leaks into the second.
        QCOMPARE(stream.feed("data: y\n\n").size(), 0);
        // The data line of the second body had no event name. Had the name a survived the first
        // finish(), one event would have appeared.
        QCOMPARE(stream.finish().size(), 0);
    }

    // Names are kept for reuse, within bounds: many distinct names, long
    // names, names beyond ASCII and invalid bytes all arrive as written, and
    // an event outlives its stream.
    void eventNamesAcrossManyAndLongNames()
    {
        // 403 distinct names: 400 numbered ones, one of 100 letters and two outside ASCII.
        QList<QString> names;
        for (int i = 0; i < 400; ++i)
            names << u"name_"_qs + QString::number(i);
        names << QString(100, u'n') << u"\u00e9v\u00e9nement"_qs << u"\u4e8b\u4ef6"_qs;
        QByteArray body;
        // The second round repeats each name after the other 402 have passed, so a name found
        // again and a name read anew must give the same text.
        for (int round = 0; round < 2; ++round)
            for (const QString &name : names)
                body += "event: " + name.toUtf8() + "\ndata: x\n\n";
        body += "event: bad\xff\ndata: x\n\n";
        QList<Event> events;
        {
            // The stream is destroyed before the events are examined, so a name that merely
            // pointed into its storage would show up as a wrong value.
            Stream stream;
            events = stream.feed(body);
        }
        // Two rounds of 403 names and the one with an invalid byte make 807 events.
        QCOMPARE(events.size(), names.size() * 2 + 1);
        for (qsizetype i = 0; i < names.size() * 2; ++i)
            QCOMPARE(events[i].event, names[i % names.size()]);
        QCOMPARE(events.last().event, u"bad\ufffd"_qs);
    }

    // A reader that drops ids gets the same events, each without its id.
    void droppedIdsLeaveTheEventsAsTheyAre()
    {
        const QByteArray body = "id: 1\nevent: a\ndata: x\n\nid: 2\nevent: b\ndata: y\ndata: z\n\n";
        Stream keeping;
        Stream dropping(Stream::Ids::Drop);
        QList<Event> kept = keeping.feed(body);
        const QList<Event> dropped = dropping.feed(body);
        QCOMPARE(kept.size(), 2);
        // Confirms that the ids really were present in the keeping stream. Otherwise clearing them
        // below would prove nothing.
        QCOMPARE(kept[1].id, std::optional<QString>(u"2"_qs));
        // With the ids cleared, names and data are left, and these must match the dropping stream
        // in full.
        for (Event &event : kept)
            event.id.reset();
        QCOMPARE(dropped, kept);
    }

    // The buffers an event leaves behind serve the next one: whatever a
    // sink reads in place, copies or takes, every event it kept keeps its
    // own data and id, and the next event's data has the JSON parser's
    // spare bytes after it.
    void sinksKeepTheirEventsWhileBuffersServeAgain()
    {
        QByteArray body;
        // Odd events get a second data line after their JSON, so single-line and joined data take
        // turns in the same buffers.
        for (int i = 0; i < 6; ++i)
            body += "id: id-" + QByteArray::number(i) + "\nevent: e\ndata: {\"n\":"
                    + QByteArray::number(i) + (i % 2 ? "}\ndata: more" : "}") + "\n\n";
        // Rebuilds the data of event i from its number: 0 gives {"n":0} and 1 gives {"n":1}, a
        // line feed and "more".
        const auto expectedData = [](int i) -> QByteArray {
            return "{\"n\":" + QByteArray::number(i) + (i % 2 ? "}\nmore" : "}");
        };
        QList<Event> copies;
        QList<Event> taken;
        QList<QByteArray> seen;
        bool padded = true;
        int i = 0;
        Stream stream;
        const Stream::EventSink sink = [&](Event &&event) {
            // Building an array from pointer and size copies the bytes, so this record stays as it
            // was even if the event's buffer is written again.
            seen << QByteArray(event.data.constData(), event.data.size()); // read in place
            // Room of at least 64 bytes is asked of single-line data alone, so odd i, whose data
            // is joined from two lines, passes without the check.
            padded &= event.data.capacity() - event.data.size() >= 64 || i % 2;
            // The remainder by 3 picks the treatment: events 0 and 3 are just read, 1 and 4 are
            // copied, 2 and 5 are moved out. Reuse of a buffer thus follows each way of handling
            // an event.
            if (i % 3 == 1)
                copies << event; // shares the buffers
            else if (i % 3 == 2)
                taken << std::move(event);
            ++i;
        };
        // Seven bytes per feed split ids, names and data, so values are gathered from pieces too.
        for (qsizetype at = 0; at < body.size(); at += 7)
            stream.feed(QByteArrayView(body).sliced(at, std::min<qsizetype>(7, body.size() - at)),
                        sink);
        stream.finish(sink);
        QVERIFY(padded); // single data lines
        QCOMPARE(seen.size(), 6);
        for (int k = 0; k < 6; ++k)
            QCOMPARE(seen[k], expectedData(k));
        QCOMPARE(copies.size(), 2);
        QCOMPARE(taken.size(), 2);
        // Checked after the whole body has run, when later events have had their chance to
        // overwrite shared or moved buffers. k = 1 stands for events 4 and 5.
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(copies[k].data, expectedData(1 + 3 * k));
            QCOMPARE(copies[k].id, std::optional<QString>(u"id-"_qs + QString::number(1 + 3 * k)));
            QCOMPARE(taken[k].data, expectedData(2 + 3 * k));
            QCOMPARE(taken[k].id, std::optional<QString>(u"id-"_qs + QString::number(2 + 3 * k)));
        }
    }

    // Drives the line-level function directly. The caller owns the state and passes lines without
    // their line ends, and the result stays empty until a blank line closes a block.
    void consumeLineFollowsTheFieldRules()
    {
        vantor::SSEParser::State state;
        QVERIFY(!vantor::SSEParser::consumeLine(u"event: a", state));
        QVERIFY(!vantor::SSEParser::consumeLine(u"data: x", state));
        QCOMPARE(state.eventType, u"a"_qs);
        QCOMPARE(state.dataLines, QStringList {u"x"_qs});
        // An empty line dispatches: name and data move from the state into the event.
        const auto event = vantor::SSEParser::consumeLine(u"", state);
        QVERIFY(event);
        QCOMPARE(event->data, QByteArray("x"));
        // The state must be back to empty, id included, or the next block would inherit from this
        // one.
        QVERIFY(state.eventType.isEmpty() && state.dataLines.isEmpty() && !state.eventID);
    }

    // One pass over the input: a body with one huge line and many small ones
    // parses in time linear in its size (a re-scan per line would take
    // minutes here).
    void linearInTheInput()
    {
        // The value plus its "data: " prefix comes to 10 bytes under the bound, so the line is as
        // good as maximal yet still accepted.
        constexpr qsizetype huge = vantor::SSEParser::kMaxEventBytes - 16;
        QByteArray body = "event: a\ndata: ";
        body += QByteArray(huge, 'x');
        body += "\n\n";
        QByteArray many;
        for (int i = 0; i < 200000; ++i)
            many += "event: a\ndata: y\n\n";
        Stream stream;
        QElapsedTimer timer;
        // Started after both bodies are built, so the time measured is that of parsing.
        timer.start();
        QList<Event> got;
        for (qsizetype i = 0; i < body.size(); i += 1024)
            stream.feed(QByteArrayView(body).sliced(i, std::min<qsizetype>(1024, body.size() - i)),
                        got);
        // Each small event is 18 bytes long and 1000 is no multiple of 18, so feeds keep cutting
        // events at changing places.
        for (qsizetype i = 0; i < many.size(); i += 1000)
            stream.feed(QByteArrayView(many).sliced(i, std::min<qsizetype>(1000, many.size() - i)),
                        got);
        // The huge event and the 200,000 small ones.
        QCOMPARE(got.size(), 200001);
        QCOMPARE(got.first().data.size(), huge);
        // Ten seconds is a wide margin for slow machines. It is meant to catch quadratic growth,
        // not small losses of speed.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    }

    // A line or an event past the bound ends the stream with a typed error and
    // no partial event; memory stays at the bound, and the next body parses.
    void oversizedLinesAndEventsEndTheStream_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<qsizetype>("units");
        QTest::addColumn<qsizetype>("chunk"); // 0: the whole body in one feed()
        QTest::newRow("one 9 MB line") << QByteArray("event: a\ndata: ") << QByteArray("x")
                                       << qsizetype(9000000) << qsizetype(1024);
        // No line here is longer than 16 bytes, so the bound on the whole event has to fire. The
        // values and the line feeds that join them would come to 8,799,999 bytes.
        QTest::newRow("an event of many data lines")
                << QByteArray("event: a\n") << QByteArray("data: 0123456789\n") << qsizetype(800000)
                << qsizetype(1024);
        // A comment adds nothing to an event, but its line is still held to the bound.
        QTest::newRow("a long comment line")
                << QByteArray(":") << QByteArray("c") << qsizetype(9000000) << qsizetype(1024);
        // Lines of 8,000,017 bytes, just past the bound, whose values are
        // kept whole rather than gathered with a bound of their own.
        for (const qsizetype chunk : {qsizetype(0), qsizetype(4096)}) {
            const QByteArray how = chunk ? "in 4 KiB chunks" : "in one feed";
            // The unit counts make up for the prefixes: 7 + 8,000,010 here, 4 + 8,000,013 for the
            // id and 1 + 8,000,016 for the comment give the same line length.
            QTest::newRow(QByteArray("an event line " + how).constData())
                    << QByteArray("event: ") << QByteArray("e") << qsizetype(8000010) << chunk;
            QTest::newRow(QByteArray("an id line " + how).constData())
                    << QByteArray("id: ") << QByteArray("7") << qsizetype(8000013) << chunk;
            QTest::newRow(QByteArray("a comment line " + how).constData())
                    << QByteArray(":") << QByteArray("c") << qsizetype(8000016) << chunk;
        }
    }

    void oversizedLinesAndEventsEndTheStream()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, unit);
        QFETCH(qsizetype, units);
        QFETCH(qsizetype, chunk);
        // A good event goes first, to be delivered despite the error, and another goes last, to be
        // swallowed with the rest of the failed body.
        QByteArray body = "event: a\ndata: before\n\n" + head;
        body += unit.repeated(units);
        body += "\n\nevent: a\ndata: after\n\n";
        if (chunk == 0)
            chunk = body.size();
        Stream stream;
        // Events are collected in the caller's list. When the whole body is one feed, that call
        // throws, and a returned list would be lost together with the event before the error.
        QList<Event> got;
        bool failed = false;
        for (qsizetype i = 0; i < body.size() && !failed; i += chunk) {
            try {
                stream.feed(
                        QByteArrayView(body).sliced(i, std::min<qsizetype>(chunk, body.size() - i)),
                        got);
            } catch (const vantor::SSEParser::EventTooLargeError &error) {
                QCOMPARE(error.message(), u"event too large"_qs);
                failed = true;
            }
            // Checked after each feed, the failing one included, so memory is watched on the way
            // up and not just at the end.
            QVERIFY(stream.pendingBytes() <= vantor::SSEParser::kMaxEventBytes);
            QVERIFY(stream.pendingEventBytes() <= vantor::SSEParser::kMaxEventBytes);
        }
        QVERIFY(failed);
        // No truncated event may slip in, and nothing after the oversized part may be parsed.
        QCOMPARE(got, (QList<Event> {ev({}, u"a"_qs, u"before"_qs)}));
        QCOMPARE(stream.pendingBytes(), 0);
        // Nothing more is read from the failed body; the next one parses.
        QVERIFY(stream.feed("event: a\ndata: late\n\n").isEmpty());
        // After an error the stream ignores input until finish(). That call returns nothing and
        // makes the stream usable again.
        QVERIFY(stream.finish().isEmpty());
        QCOMPARE(stream.feed("event: b\ndata: next\n\n"),
                 (QList<Event> {ev({}, u"b"_qs, u"next"_qs)}));
    }

    // A line of exactly the bound is read, however its bytes arrive.
    void linesAtTheBoundAreRead()
    {
        // The prefix "id: " takes the 4 bytes left out here, so the line is exactly as long as the
        // bound.
        const QByteArray id(vantor::SSEParser::kMaxEventBytes - 4, '7');
        const QByteArray body = "event: a\nid: " + id + "\ndata: x\n\n";
        // One feed sees the line whole while 4096-byte feeds have to gather it, and both must draw
        // the limit at the same byte.
        for (const qsizetype chunk : {body.size(), qsizetype(4096)}) {
            Stream stream;
            QList<Event> got;
            for (qsizetype i = 0; i < body.size(); i += chunk)
                stream.feed(QByteArrayView(body).sliced(i, std::min(chunk, body.size() - i)), got);
            QCOMPARE(got.size(), 1);
            QCOMPARE(got.first().id->size(), id.size());
        }
    }

    void byteOrderMarkOnlyAtTheStartOfTheBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<Event>>("expected");
        QTest::newRow("at the start") << QByteArray("\xEF\xBB\xBF"
                                                    "event: a\ndata: x\n\n")
                                      << QList<Event> {ev({}, u"a"_qs, u"x"_qs)};
        // The mark makes the field name unknown, so the block has a name but no data and is
        // dropped.
        QTest::newRow("at a later line is not a field") << QByteArray("event: a\n\xEF\xBB\xBF"
                                                                      "data: x\n\n")
                                                        << QList<Event> {};
        // Within a value the three bytes are ordinary text and decode to U+FEFF.
        QTest::newRow("inside a value stays") << QByteArray("event: a\ndata: \xEF\xBB\xBF"
                                                            "x\n\n")
                                              << QList<Event> {ev({}, u"a"_qs, u"\uFEFFx"_qs)};
    }

    void byteOrderMarkOnlyAtTheStartOfTheBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<Event>, expected);
        Stream stream;
        QList<Event> got;
        // Byte by byte, so a mark split over chunks is covered too.
        for (const char c : body)
            stream.feed(QByteArrayView(&c, 1), got);
        // A mark is skipped at the start of a body, so finish() has to come before the body is fed
        // again below.
        stream.finish(got);
        QCOMPARE(got, expected);
        // The next body starts afresh.
        QCOMPARE(stream.feed(body), expected);
    }

    // The relay's dialect: a default name, dispatch on data alone, bare field
    // names, invalid UTF-8 as a blank line, carriage returns trimmed at both
    // ends, no byte-order mark skipped. The same events for every chunking,
    // one byte per read included.
    void remoteDialect_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<Event>>("expected");
        // Takes data before name, the reverse of ev(), so that the name can default to "message".
        // Mind the order when adding rows.
        const auto msg = [](std::optional<QString> id, QString data, QString name = u"message"_qs) {
            return ev(std::move(id), std::move(name), std::move(data));
        };

        QTest::newRow("one message, default name")
                << QByteArray("data: a\n\n") << QList<Event> {msg({}, u"a"_qs)};
        QTest::newRow("CR LF line ends")
                << QByteArray("data: a\r\ndata: b\r\n\r\n") << QList<Event> {msg({}, u"a\nb"_qs)};
        QTest::newRow("no space, two spaces") << QByteArray("data:a\n\ndata:  a\n\n")
                                              << QList<Event> {msg({}, u"a"_qs), msg({}, u" a"_qs)};
        // A field name without a colon counts as that field with an empty value, which the default
        // dialect ignores.
        QTest::newRow("bare data line gives empty data")
                << QByteArray("data\n\n") << QList<Event> {msg({}, QString())};
        // The blank line forgets the name even though nothing was dispatched, so x arrives as
        // "message" and not as "ping".
        QTest::newRow("event without data is forgotten")
                << QByteArray("event: ping\n\ndata: x\n\n") << QList<Event> {msg({}, u"x"_qs)};
        QTest::newRow("id does not carry over")
                << QByteArray("id: 7\ndata: x\n\ndata: y\n\n")
                << QList<Event> {msg(u"7"_qs, u"x"_qs), msg({}, u"y"_qs)};
        // An id line without a value sets an empty id. Most rows here expect no id at all, and the
        // comparison tells the two apart.
        QTest::newRow("empty id is present")
                << QByteArray("id:\ndata: x\n\n") << QList<Event> {msg(u""_qs, u"x"_qs)};
        QTest::newRow("bare id is present and empty")
                << QByteArray("id\ndata: x\n\n") << QList<Event> {msg(u""_qs, u"x"_qs)};
        // The default name stands in for a missing event line, not for an empty one.
        QTest::newRow("empty event name is kept")
                << QByteArray("event:\ndata: x\n\n") << QList<Event> {msg({}, u"x"_qs, QString())};
        QTest::newRow("named event, later name wins")
                << QByteArray("event: a\nevent: b\ndata: x\n\n")
                << QList<Event> {msg({}, u"x"_qs, u"b"_qs)};
        QTest::newRow("comment changes nothing") << QByteArray(": keep-alive\ndata: x\n: more\n\n")
                                                 << QList<Event> {msg({}, u"x"_qs)};
        QTest::newRow("unknown fields ignored") << QByteArray("retry: 10\nDATA: no\ndata: x\n\n")
                                                << QList<Event> {msg({}, u"x"_qs)};
        // Trimming leaves "\r\r" empty, so it closes the first block just as a blank line does.
        QTest::newRow("line of carriage returns is blank")
                << QByteArray("data: x\n\r\r\ndata: y\n\n")
                << QList<Event> {msg({}, u"x"_qs), msg({}, u"y"_qs)};
        QTest::newRow("carriage returns trimmed at the start too")
                << QByteArray("\r\rdata: x\r\r\n\n") << QList<Event> {msg({}, u"x"_qs)};
        QTest::newRow("carriage return inside a line stays")
                << QByteArray("data: a\rb\n\n") << QList<Event> {msg({}, u"a\rb"_qs)};
        // Without a line feed the second "data: b" is no field but part of the first value.
        QTest::newRow("lone carriage return does not end a line")
                << QByteArray("data: a\r\rdata: b\n\n")
                << QList<Event> {msg({}, u"a\r\rdata: b"_qs)};
        QTest::newRow("ends after data without line feed")
                << QByteArray("data: z") << QList<Event> {msg({}, u"z"_qs)};
        // The last line is a lone carriage return that trims to nothing. It and the end of the
        // body must together give one event, not two.
        QTest::newRow("ends after data, LF, CR")
                << QByteArray("data: z\n\r") << QList<Event> {msg({}, u"z"_qs)};
        QTest::newRow("invalid UTF-8 line dispatches")
                << QByteArray("data: a\n\xff\xfe\ndata: b\n\n")
                << QList<Event> {msg({}, u"a"_qs), msg({}, u"b"_qs)};
        // The bad line acts as a blank one: it dispatches a and its own text is lost. The real
        // blank line after it then finds no data and gives nothing.
        QTest::newRow("invalid UTF-8 inside a data line drops only that line")
                << QByteArray("data: a\ndata: \xc3(\n\n") << QList<Event> {msg({}, u"a"_qs)};
        QTest::newRow("split two-byte character")
                << QByteArray("data: caf\xc3\xa9\n\n") << QList<Event> {msg({}, u"caf\u00e9"_qs)};
        // The mark sticks to the first field name, so x is lost while the next block is read
        // normally.
        QTest::newRow("byte-order mark is not skipped") << QByteArray("\xEF\xBB\xBF"
                                                                      "data: x\n\ndata: y\n\n")
                                                        << QList<Event> {msg({}, u"y"_qs)};
        QTest::newRow("data on an empty stream gives nothing") << QByteArray() << QList<Event> {};
    }

    void remoteDialect()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<Event>, expected);
        // An empty body gets a chunk of 1, its feeding loop does not run, and finish() alone must
        // produce no events.
        for (const int chunk : {1, 2, 3, 7, int(std::max<qsizetype>(body.size(), 1))}) {
            Stream stream(Dialect::Remote);
            QList<Event> got;
            for (qsizetype i = 0; i < body.size(); i += chunk)
                stream.feed(
                        QByteArrayView(body).sliced(i, std::min<qsizetype>(chunk, body.size() - i)),
                        got);
            stream.finish(got);
            QVERIFY2(got == expected,
                     qPrintable(u"chunk %1: got %2, expected %3"_qs.arg(chunk).arg(
                             describe(got), describe(expected))));
        }
    }

    // A whole text: every line feed ends a line, the remainder after the last
    // one is a line too; a line without its line feed dispatches nothing.
    void remoteConsumeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Event>>("expected");
        // The text splits into "data: x" and an empty remainder, and that empty line is what
        // dispatches.
        QTest::newRow("one line feed dispatches")
                << u"data: x\n"_qs << QList<Event> {ev({}, u"message"_qs, u"x"_qs)};
        QTest::newRow("no line feed, no message") << u"data: x"_qs << QList<Event> {};
        // Here "\r" trims to a blank line and dispatches, so the empty remainder after it has
        // nothing left to send.
        QTest::newRow("CR before LF is trimmed")
                << u"id: 1\r\ndata: x\r\n\r\n"_qs
                << QList<Event> {ev(u"1"_qs, u"message"_qs, u"x"_qs)};
        QTest::newRow("two events")
                << u"data: a\n\nevent: e\ndata: b\n"_qs
                << QList<Event> {ev({}, u"message"_qs, u"a"_qs), ev({}, u"e"_qs, u"b"_qs)};
    }

    void remoteConsumeText()
    {
        QFETCH(QString, text);
        QFETCH(QList<Event>, expected);
        Stream stream(Dialect::Remote);
        QCOMPARE(stream.consumeText(text), expected);
        // The unfinished line of fed bytes is left alone.
        Stream feeding(Dialect::Remote);
        QVERIFY(feeding.feed("data: pend").isEmpty());
        // Text passed in whole must not be joined to the 10 bytes waiting from feed(), which are
        // still pending afterwards.
        QCOMPARE(feeding.consumeText(text).size(), expected.size());
        QCOMPARE(feeding.pendingBytes(), qsizetype(10));
    }

    // The relay stream keeps the engine's bound per line and per event.
    void remoteOversizedEndsTheStream_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray big(vantor::SSEParser::kMaxEventBytes + 1, 'x');
        // This line has no line feed, so the error must come while it is still being gathered.
        QTest::newRow("one long line") << QByteArray("data: " + big);
        QTest::newRow("a long comment") << QByteArray(": " + big + "\n");
        QByteArray many;
        // Each line is far below the bound, but nine values of 1,000,000 bytes in one event are
        // too much.
        for (int i = 0; i < 9; ++i)
            many += "data: " + QByteArray(1000000, 'y') + "\n";
        QTest::newRow("many lines of one event") << many;
    }

    void remoteOversizedEndsTheStream()
    {
        QFETCH(QByteArray, body);
        Stream stream(Dialect::Remote);
        QList<Event> got;
        bool failed = false;
        try {
            // Delivered before the oversized input begins, so it must still be in the list after
            // the error.
            stream.feed("data: before\n\n", got);
            for (qsizetype i = 0; i < body.size(); i += 65536)
                stream.feed(
                        QByteArrayView(body).sliced(i, std::min<qsizetype>(65536, body.size() - i)),
                        got);
        } catch (const vantor::SSEParser::EventTooLargeError &error) {
            failed = true;
            QCOMPARE(QString::fromUtf8(error.what()), u"event too large"_qs);
        }
        QVERIFY(failed);
        QCOMPARE(got.size(), 1);
        // Both the partial line and the open event are released, so a failed stream does not hold
        // on to megabytes.
        QVERIFY(stream.pendingBytes() == 0 && stream.pendingEventBytes() == 0);
    }
};

// Runs with a QCoreApplication and no window system. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSSEParser)
#include "tst_sse_parser.moc"
