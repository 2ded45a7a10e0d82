/*
 * Loads session transcripts, from fixtures and from files written into temporary homes, and checks
 * the messages, tool blocks, windows, deliverables and anchors that come out. Many tests go
 * through load(), which reads a fixture and waits for the result, and compare it with literal
 * values, using outline() for messages and at() for times. The last two tests instead convert a
 * whole file in one go and require each loaded window to equal the matching part of that
 * conversion. Tests that need to write a file do so in a temporary home, so the fixtures stay as
 * they are.
 */
#include "engine/history/SessionHistory.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;
using Window = SessionHistory::WindowArguments;

namespace {

// This is the home directory; the session files lie in its "sessions" subdirectory, one
// "<id>.json" for each session.
const QString transcripts = QStringLiteral(VANTOR_HISTORY_FIXTURES "/transcripts");

// Makes a new SessionHistory for each call, so no test depends on what an earlier load left behind
// in the object.
SessionHistory::LoadResult load(const QString &name, Window window = {})
{
    return SessionHistory(transcripts).loadMessagesBlocking(name, std::nullopt, window);
}

// at(5) is 09:30:05 UTC on 1 March 2025. The second must lie between 0 and 59, as QTime is invalid
// outside that range.
QDateTime at(int second)
{
    return QDateTime(QDate(2025, 3, 1), QTime(9, 30, second), Qt::UTC);
}

// "role:content" of every message, tool blocks as "tools:<id>".
QStringList outline(const QList<SessionMessage> &messages)
{
    QStringList out;
    // For a tool block just the id is shown, so tests that care about its entries look into the
    // block themselves. Both arms are made a QString because the conditional needs one common
    // type.
    for (const SessionMessage &m : messages)
        out.append(m.toolBlock ? QString(u"tools:" + m.toolBlock->id)
                               : QString(m.role + u':' + m.content));
    return out;
}

// rawIndex is the message's place in the file; nullopt stands for a message without one, which
// anchors() uses as a case of its own.
SessionMessage assistantText(const QString &text, std::optional<qint64> rawIndex)
{
    SessionMessage m;
    m.role = u"assistant"_qs;
    m.content = text;
    m.rawIndex = rawIndex;
    return m;
}

// rawIndex stays unset, as it does for the tool blocks that a load produces. Every entry id ends
// in "#0" whatever its place, which does no harm here because the anchors are looked up by
// toolUseId.
SessionMessage toolMessage(const QString &id, const QStringList &toolUseIds)
{
    SessionMessage m;
    m.role = u"assistant"_qs;
    ToolBlockSnapshot block;
    block.id = id;
    for (const QString &useId : toolUseIds) {
        ToolEntrySnapshot entry;
        entry.id = useId + u"#0";
        entry.toolUseId = useId;
        block.tools.append(entry);
    }
    m.toolBlock = block;
    return m;
}

// Writes `bytes` as the session `id` of the engine home `home`.
bool writeSession(const QTemporaryDir &home, const QString &id, const QByteArray &bytes)
{
    QDir().mkpath(home.filePath(u"sessions"_qs));
    QFile file(home.filePath(u"sessions/"_qs + id + u".json"_qs));
    // QFile buffers its writes, so write() can report the full size before the bytes have left the
    // process. flush() brings such a late failure into the result.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestSessionHistoryLoad : public QObject
{
    Q_OBJECT

private slots:
    void toolRoundTrip();
    // QTest calls a slot ending in _data first, to fill the table, and then runs the slot of the
    // same name without that ending once for each row.
    void transcriptRules_data();
    void transcriptRules();
    void pendingToolsStatusesAndEnd();
    void pendingToolsWithoutTimes();
    void earlyResultIsMatchedLater();
    void resultsOfLargeAndSmallGroups_data();
    void resultsOfLargeAndSmallGroups();
    void attachmentsOfKeptMessages();
    void windows_data();
    void windows();
    void emptyFile();
    void loadRunsOffTheCallerAndReportsErrors();
    void fileThatGrowsDuringTheReadHasNoFingerprint();
    void aLongFileReadsAsAShortOne();

    void deliverables_data();
    void deliverables();
    void deliverableTimestamps();
    void deliverablesOnlyWhenAsked();
    void anchors_data();
    void anchors();
    void argsSummaries_data();
    void argsSummaries();
    void everyWindowMatchesTheWholeConversion();
    void aLongFileOfEveryKindConvertsAsAWhole();
};

void TestSessionHistoryLoad::toolRoundTrip()
{
    const auto result = load(u"tool-round-trip"_qs);
    // The total counts converted messages. One assistant message of the file gives two of them
    // here, its text and its tool block.
    QCOMPARE(result.totalCount, 4);
    QCOMPARE(outline(result.messages),
             (QStringList {u"user:Hi"_qs, u"assistant:Let me check"_qs,
                           u"tools:session-toolblock-1"_qs, u"assistant:Done"_qs}));
    QCOMPARE(result.messages[0].rawIndex, 0);
    QCOMPARE(result.messages[1].rawIndex, 1);
    // The raw index counts the file's messages, so it goes from 1 to 3 over the tool block:
    // message 2 of the file shows no message of its own.
    QCOMPARE(result.messages[3].rawIndex, 3);
    const SessionMessage &tools = result.messages[2];
    QCOMPARE(tools.rawIndex, std::nullopt);
    QCOMPARE(tools.content, QString());
    QCOMPARE(tools.timestamp, std::optional(at(1)));
    const ToolBlockSnapshot &block = *tools.toolBlock;
    QCOMPARE(block.startedAt, at(1));
    // Ended by the next text, "Done".
    QCOMPARE(block.endedAt, std::optional(at(5)));
    QCOMPARE(block.tools.size(), 1);
    const ToolEntrySnapshot &entry = block.tools.first();
    // An entry's id is the tool use id, "#" and its place in the block. That keeps ids apart
    // within a block even if a tool use id repeats.
    QCOMPARE(entry.id, u"X#0"_qs);
    QCOMPARE(entry.name, u"bash"_qs);
    QCOMPARE(entry.status, ToolRunStatus::completed);
    QCOMPARE(entry.args, std::optional<QString>(u"ls"_qs));
    QCOMPARE(entry.preview, std::optional<QString>(u"a.txt"_qs));
    QCOMPARE(entry.toolUseId, std::optional<QString>(u"X"_qs));
    // The entry has its own duration of 3 seconds, while the block lasts 4, from second 1 to
    // second 5.
    QCOMPARE(entry.elapsed, std::optional(3.0));
    QVERIFY(!entry.isError);
    // The file did not change while it was read, so the result can be tied to a fingerprint.
    QVERIFY(result.fingerprint);
    QVERIFY(result.deliverables.isEmpty());
}

void TestSessionHistoryLoad::transcriptRules_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("expected");
    // Assistant texts in a row are joined with a blank line between them, while the two user
    // messages in a row stay apart.
    QTest::newRow("assistant texts merge")
            << u"merge"_qs << QStringList {u"user:Q"_qs, u"user:Q2"_qs, u"assistant:A\n\nB"_qs};
    QTest::newRow("work plan calls never show")
            << u"work-plan"_qs
            << QStringList {u"user:plan"_qs, u"tools:session-toolblock-1"_qs,
                            u"assistant:Found them"_qs};
    // The last text keeps its leading space, so user content is not trimmed on the way.
    QTest::newRow("injected and nudges dropped")
            << u"injected"_qs
            << QStringList {u"user:Real question"_qs, u"user:STOP. Retry later"_qs,
                            u"user: STOP. kept: leading space"_qs};
    QTest::newRow("ten") << u"ten"_qs
                         << QStringList {u"user:m0"_qs,      u"assistant:m1"_qs, u"user:m2"_qs,
                                         u"assistant:m3"_qs, u"user:m4"_qs,      u"assistant:m5"_qs,
                                         u"user:m6"_qs,      u"assistant:m7"_qs, u"user:m8"_qs,
                                         u"assistant:m9"_qs};
}

void TestSessionHistoryLoad::transcriptRules()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);
    const auto result = load(fixture);
    QCOMPARE(outline(result.messages), expected);
    // The total is taken after merging and dropping. In "merge" it is 3, although raw indexes go
    // up to 4.
    QCOMPARE(result.totalCount, expected.size());
    if (fixture == u"merge") {
        const SessionMessage &merged = result.messages.last();
        // A merged message covers a range of the file, here messages 3 to 4, with the end
        // included.
        QCOMPARE(merged.rawIndex, 3);
        QCOMPARE(merged.rawIndexEnd, 4);
        // The second part has no time: the first part's stays.
        QCOMPARE(merged.timestamp, std::optional(at(3)));
    }
    if (fixture == u"work-plan") {
        const ToolBlockSnapshot &block = *result.messages[1].toolBlock;
        // The hidden calls must leave no entry in the block either, so grep is the one tool left.
        QCOMPARE(block.tools.size(), 1);
        QCOMPARE(block.tools.first().name, u"grep"_qs);
        QCOMPARE(block.tools.first().args, std::optional<QString>(u"TODO"_qs));
        QCOMPARE(block.tools.first().preview, std::optional<QString>(u"3 hits"_qs));
    }
}

void TestSessionHistoryLoad::pendingToolsStatusesAndEnd()
{
    const auto result = load(u"pending-tools"_qs);
    QCOMPARE(outline(result.messages),
             (QStringList {u"user:go"_qs, u"tools:session-toolblock-1"_qs}));
    const ToolBlockSnapshot &block = *result.messages[1].toolBlock;
    QCOMPARE(block.tools.size(), 3);
    QCOMPARE(block.tools[0].status, ToolRunStatus::completed);
    QCOMPARE(block.tools[0].elapsed, std::optional(3.0));
    // A failed call is told by both its status and isError, and its args are kept.
    QCOMPARE(block.tools[1].status, ToolRunStatus::denied);
    QVERIFY(block.tools[1].isError);
    QCOMPARE(block.tools[1].args, std::optional<QString>(u"/etc/hosts"_qs));
    // A call without a result stays running; its duration and preview are unset, not zero or
    // empty.
    QCOMPARE(block.tools[2].status, ToolRunStatus::running);
    QCOMPARE(block.tools[2].elapsed, std::nullopt);
    QCOMPARE(block.tools[2].preview, std::nullopt);
    QCOMPARE(block.tools[2].id, u"C#2"_qs);
    // No text follows: the block ends where it started.
    QCOMPARE(block.startedAt, at(10));
    QCOMPARE(block.endedAt, std::optional(at(10)));
}

void TestSessionHistoryLoad::pendingToolsWithoutTimes()
{
    // Taken before the load, since a block without any time starts at the moment of reading, which
    // can just be bounded from below.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto result = load(u"pending-tools-no-times"_qs);
    const ToolBlockSnapshot &block = *result.messages.last().toolBlock;
    // The start is the one value that gets a substitute. The end and the message's timestamp stay
    // unset, and checkWindowsMatchTheWholeConversion() relies on the missing timestamp to
    // recognise such blocks.
    QCOMPARE(block.endedAt, std::nullopt);
    QVERIFY(block.startedAt >= before.addSecs(-1));
    QCOMPARE(result.messages.last().timestamp, std::nullopt);
}

void TestSessionHistoryLoad::earlyResultIsMatchedLater()
{
    const auto result = load(u"early-result"_qs);
    QCOMPARE(outline(result.messages),
             (QStringList {u"user:go"_qs, u"tools:session-toolblock-1"_qs, u"assistant:ok"_qs}));
    const ToolEntrySnapshot &entry = result.messages[1].toolBlock->tools.first();
    // Completed rather than running shows that the result was joined to its call, and the preview
    // shows that it was the right one.
    QCOMPARE(entry.status, ToolRunStatus::completed);
    QCOMPARE(entry.preview, std::optional<QString>(u"late answer"_qs));
}

void TestSessionHistoryLoad::resultsOfLargeAndSmallGroups_data()
{
    QTest::addColumn<int>("calls");
    QTest::newRow("small group") << 3;
    // The outcome must not depend on the number of calls, however the results are looked up.
    QTest::newRow("large group") << 40;
}

// Results come in any order; for an id answered twice the later answer
// counts; a call without an answer still runs.
void TestSessionHistoryLoad::resultsOfLargeAndSmallGroups()
{
    QFETCH(int, calls);
    QStringList uses;
    for (int i = 0; i < calls; ++i)
        uses.append(QStringLiteral(R"({"type":"tool_use","id":"c%1","name":"bash","input":{}})")
                            .arg(i));
    // The first arg() fills both places marked %1, which leaves %2 for the second.
    const auto result = [](int i, bool isError) {
        return QStringLiteral(R"({"type":"tool_result","tool_use_id":"c%1","content":"r%1",)"
                              R"("is_error":%2})")
                .arg(i)
                .arg(isError ? u"true"_qs : u"false"_qs);
    };
    // With 3 calls the results are c1 failed, c2 failed, c1 failed, c1 succeeded, in that order.
    // c1 must end as completed because its last answer counts, and c0 gets no answer at all.
    QStringList results {result(1, true)};
    for (int i = calls - 1; i >= 1; --i)
        results.append(result(i, true));
    results.append(result(1, false));
    // Both lists go in through one arg() call, which replaces the markers in a single pass. Text
    // put in for %1 is therefore not searched for %2.
    const QString file = QStringLiteral(R"({"id":"s","title":"t","messages":[)"
                                        R"({"role":"user","content":"go"},)"
                                        R"({"role":"assistant","content":[%1]},)"
                                        R"({"role":"user","content":[%2]}]})")
                                 .arg(uses.join(u','), results.join(u','));
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath(u"sessions"_qs)));
    QFile out(home.filePath(u"sessions/group.json"_qs));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file.toUtf8());
    // `out` lives until the end of the test, so it has to be closed here for the buffered bytes to
    // reach the file before it is loaded.
    out.close();

    const auto loaded =
            SessionHistory(home.path()).loadMessagesBlocking(u"group"_qs, std::nullopt, {});
    // Just "go" and the tool block remain; the user message made up of results does not show.
    QCOMPARE(loaded.messages.size(), 2);
    const QList<ToolEntrySnapshot> &tools = loaded.messages[1].toolBlock->tools;
    QCOMPARE(tools.size(), calls);
    for (int i = 0; i < calls; ++i) {
        QCOMPARE(tools[i].id, u"c"_qs + QString::number(i) + u'#' + QString::number(i));
        // c0 has no answer, the last answer of c1 is no error, and each other call has an error as
        // its one answer.
        const ToolRunStatus expected = i == 0 ? ToolRunStatus::running
                : i == 1                      ? ToolRunStatus::completed
                                              : ToolRunStatus::denied;
        QCOMPARE(tools[i].status, expected);
        QCOMPARE(tools[i].preview,
                 i == 0 ? std::nullopt : std::optional(u"r"_qs + QString::number(i)));
    }
}

void TestSessionHistoryLoad::attachmentsOfKeptMessages()
{
    const auto result = load(u"attachments-only"_qs);
    // The first message (an image and its notice) has no text and is gone.
    QCOMPARE(outline(result.messages), (QStringList {u"user:Read this"_qs, u"user:Look"_qs}));
    // attachments is optional and is dereferenced here, so it has to be set for a message that has
    // files.
    const auto &blocks = *result.messages[0].attachments;
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks[0].filename, u"a.txt"_qs);
    QCOMPARE(blocks[0].byteSize, 18);
    // The second file comes out with the generic name and the generic type, so neither field is
    // left empty.
    QCOMPARE(blocks[1].filename, u"file"_qs);
    QCOMPARE(blocks[1].mimeType, u"application/octet-stream"_qs);
    const auto &notices = *result.messages[1].attachments;
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].filename, u"report.pdf"_qs);
    QCOMPARE(notices[0].byteSize, 120);
    // An attachment known from a notice also has the path of its file.
    QCOMPARE(notices[0].filePath, std::optional<QString>(u"/tmp/report.pdf"_qs));
    QCOMPARE(notices[0].mimeType, u"application/pdf"_qs);
}

void TestSessionHistoryLoad::windows_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("excludingNewest");
    QTest::addColumn<std::optional<qint64>>("fromIndex");
    QTest::addColumn<std::optional<QString>>("anchor");
    QTest::addColumn<QStringList>("contents");
    using I = std::optional<qint64>;
    using A = std::optional<QString>;
    QTest::newRow("limit 3") << qint64(3) << qint64(0) << I() << A()
                             << QStringList {u"m7"_qs, u"m8"_qs, u"m9"_qs};
    // Of 10 messages the newest 2 are cut, so the window ends at 8 and starts at 8 - 3 = 5.
    QTest::newRow("limit 3, two left out")
            << qint64(3) << qint64(2) << I() << A() << QStringList {u"m5"_qs, u"m6"_qs, u"m7"_qs};
    // A limit of 0 means no limit, not an empty window.
    QTest::newRow("no limit") << qint64(0) << qint64(0) << I() << A()
                              << QStringList {u"m0"_qs, u"m1"_qs, u"m2"_qs, u"m3"_qs, u"m4"_qs,
                                              u"m5"_qs, u"m6"_qs, u"m7"_qs, u"m8"_qs, u"m9"_qs};
    // The end is held at 0 when 20 of 10 messages are left out, so the window is empty.
    QTest::newRow("more left out than there are")
            << qint64(3) << qint64(20) << I() << A() << QStringList();
    // A start index overrides the other two values. Limit 3 with 5 left out would give m2 to m4.
    QTest::newRow("from 8") << qint64(3) << qint64(5) << I(8) << A()
                            << QStringList {u"m8"_qs, u"m9"_qs};
    QTest::newRow("from 20") << qint64(0) << qint64(0) << I(20) << A() << QStringList();
    // A start below 0 counts as 0, and one past the end, as in the row before, gives nothing.
    QTest::newRow("from negative")
            << qint64(0) << qint64(0) << I(-4) << A()
            << QStringList {u"m0"_qs, u"m1"_qs, u"m2"_qs, u"m3"_qs, u"m4"_qs,
                            u"m5"_qs, u"m6"_qs, u"m7"_qs, u"m8"_qs, u"m9"_qs};
    // With an anchor the limit of 1 is ignored but the cut at the newest end still holds: the
    // window runs from 4 up to 10 - 3 = 7, with 7 not included.
    QTest::newRow("anchor 4, three left out") << qint64(1) << qint64(3) << I() << A(u"4"_qs)
                                              << QStringList {u"m4"_qs, u"m5"_qs, u"m6"_qs};
    // The cut ends the window at 5, before the anchor at 8. That must give an empty list, not a
    // negative length.
    QTest::newRow("anchor 8 past the end")
            << qint64(0) << qint64(5) << I() << A(u"8"_qs) << QStringList();
    // The anchor wins over the start index, so the window begins at 7 and not at 1.
    QTest::newRow("anchor with from") << qint64(0) << qint64(0) << I(1) << A(u"7"_qs)
                                      << QStringList {u"m7"_qs, u"m8"_qs, u"m9"_qs};
    // An anchor that isn't found gives no messages, rather than falling back to the whole
    // transcript.
    QTest::newRow("unknown anchor") << qint64(0) << qint64(0) << I() << A(u"x"_qs) << QStringList();
}

void TestSessionHistoryLoad::windows()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, excludingNewest);
    QFETCH(std::optional<qint64>, fromIndex);
    QFETCH(std::optional<QString>, anchor);
    QFETCH(QStringList, contents);
    Window window;
    window.limit = limit;
    window.excludingNewest = excludingNewest;
    window.fromIndex = fromIndex;
    window.anchorID = anchor;
    const auto result = load(u"ten"_qs, window);
    // The total covers the whole transcript whatever the window is, so a caller can tell how much
    // lies outside it.
    QCOMPARE(result.totalCount, 10);
    QStringList got;
    for (const SessionMessage &m : result.messages)
        got.append(m.content);
    QCOMPARE(got, contents);
}

void TestSessionHistoryLoad::emptyFile()
{
    Window window;
    window.includeDeliverables = true;
    const auto result = load(u"empty"_qs, window);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(result.totalCount, 0);
    QVERIFY(result.deliverables.isEmpty());
    QVERIFY(result.deliverableAnchors.isEmpty());
    // The dates and the fingerprint belong to the file and are present even when it has no
    // messages.
    QCOMPARE(result.createdAt, std::optional(at(15)));
    QVERIFY(result.updatedAt);
    QVERIFY(result.fingerprint);
}

void TestSessionHistoryLoad::loadRunsOffTheCallerAndReportsErrors()
{
    SessionHistory history(transcripts);
    Qt::HANDLE readingThread = nullptr;
    // The observer runs on the thread that reads and writes to a local captured by reference. The
    // read must therefore be over before this function goes on, which holds because wait() returns
    // the load's result.
    history.setReadObserver([&](const QString &) { readingThread = QThread::currentThreadId(); });
    Window window;
    window.limit = 2;
    const auto result = wait(history.loadMessages(u"ten"_qs, std::nullopt, window));
    QCOMPARE(result.messages.size(), 2);
    QCOMPARE(result.totalCount, 10);
    QVERIFY(readingThread != nullptr);
    QVERIFY(readingThread != QThread::currentThreadId());
    // A fingerprint taken separately from the unchanged file equals the one from the load, so the
    // two can be compared to see whether a loaded session is still current.
    QCOMPARE(result.fingerprint, std::optional(history.fingerprint(u"ten"_qs, std::nullopt)));

    // Errors from the reading thread must arrive at the one who waits, with their type kept: a
    // missing file and content that can't be decoded stay distinct.
    QVERIFY_THROWS_EXCEPTION(SessionFileError,
                             wait(history.loadMessages(u"missing"_qs, std::nullopt, {})));
    const SessionHistory invalid(QStringLiteral(VANTOR_HISTORY_FIXTURES "/invalid"));
    QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                             wait(invalid.loadMessages(u"content-null"_qs, std::nullopt, {})));
}

void TestSessionHistoryLoad::fileThatGrowsDuringTheReadHasNoFingerprint()
{
    QTemporaryDir home;
    const QString path = home.filePath(u"sessions/s1.json"_qs);
    QDir().mkpath(home.filePath(u"sessions"_qs));
    // The test appends to the file, so it works on a copy and leaves the fixture alone.
    QVERIFY(QFile::copy(transcripts + u"/sessions/ten.json", path));
    SessionHistory history(home.path());
    // Loading without the observer first shows that this file does get a fingerprint. Its absence
    // later must then come from the growth.
    const auto steady = wait(history.loadMessages(u"s1"_qs, std::nullopt, {}));
    QVERIFY(steady.fingerprint);
    history.setReadObserver([](const QString &read) {
        QFile file(read);
        // A line feed after the closing brace changes the file's size but leaves the JSON valid,
        // so the load itself still succeeds.
        if (file.open(QIODevice::Append))
            file.write("\n");
    });
    const auto grown = wait(history.loadMessages(u"s1"_qs, std::nullopt, {}));
    // A fingerprint of the grown file would describe other bytes than those the messages came
    // from, so none is given.
    QCOMPARE(grown.fingerprint, std::nullopt);
    // What was read is still a whole transcript.
    QCOMPARE(grown.totalCount, 10);
}

// A file of several megabytes is read in pieces at once and parsed while
// its pages are mapped in on other threads: every message still arrives
// whole and in order, with the ones that straddle the pieces' ends.
void TestSessionHistoryLoad::aLongFileReadsAsAShortOne()
{
    QByteArray bytes = R"({"id":"long","title":"t","messages":[)";
    QStringList expected;
    const int count = 3000;
    // The roles alternate because neighbouring assistant texts would be merged and the total would
    // fall below 3000.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            bytes += ',';
        // Texts of differing lengths, so that the messages fall across the
        // pieces' ends at every offset; escapes are read too.
        const QByteArray role = i % 2 ? "assistant" : "user";
        // The letters number 1500 for message 0, 1537 for message 1 and 1525 for message 25, where
        // 25 * 37 = 925 wraps round at 900. The number in front makes each text unique, so swapped
        // messages would show.
        const QByteArray text = "m" + QByteArray::number(i) + ' '
                + QByteArray(1500 + (i * 37) % 900, char('a' + i % 26));
        // The literal is raw, so both escapes reach the file as written and the parser has to
        // decode them. The expected text holds the decoded form: one accented letter and one
        // backslash.
        bytes += R"({"role":")" + role + R"(","content":")" + text + R"(\u00e9\\"})";
        expected.append(QString::fromLatin1(role + ':' + text) + QStringLiteral("\u00e9\\"));
    }
    bytes += "]}";
    // The shift binds tighter than the comparison, so the file must be larger than 5242880 bytes.
    // This keeps the test meaningful if the texts above are ever shortened.
    QVERIFY(bytes.size() > 5 << 20);
    QTemporaryDir home;
    QVERIFY(writeSession(home, u"long"_qs, bytes));

    Window all;
    // As large as the transcript, so the window takes in every message.
    all.limit = count;
    const auto result =
            SessionHistory(home.path()).loadMessagesBlocking(u"long"_qs, std::nullopt, all);
    QCOMPARE(result.totalCount, count);
    QCOMPARE(outline(result.messages), expected);
    QVERIFY(result.fingerprint);
}

void TestSessionHistoryLoad::deliverables_data()
{
    QTest::addColumn<QString>("fixture");
    // "id|kind|title|url|toolUseID" per deliverable.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("wrapper, not delivered")
            << u"deliverable-wrapper"_qs << QStringList {u"d1|image|a.png|file:///tmp/a.png|D1"_qs};
    // A result marked as an error delivers nothing.
    QTest::newRow("error result") << u"deliverable-error"_qs << QStringList();
    // A space in the path is encoded as %20 in the URL.
    QTest::newRow("line after prose")
            << u"deliverable-lines"_qs
            << QStringList {u"d2|file|Report|file:///tmp/my%20report.pdf|D2"_qs};
    QTest::newRow("later line wins")
            << u"deliverable-two-lines"_qs << QStringList {u"late|file|2|file:///tmp/2|D3"_qs};
    // This is the opposite of the rule in the row before. Within one result the last line counts,
    // but across results the first one to deliver an id keeps it.
    QTest::newRow("first delivery of an id wins")
            << u"deliverable-duplicate"_qs
            << QStringList {u"d1|image|a.png|file:///tmp/a.png|D1"_qs};
    QTest::newRow("result of another tool") << u"deliverable-other-tool"_qs << QStringList();
    QTest::newRow("no deliverable call") << u"deliverable-none"_qs << QStringList();
    QTest::newRow("unreadable forms")
            << u"deliverable-bad-forms"_qs << QStringList {u"d7|file|7|file:///tmp/7|D7"_qs};
}

void TestSessionHistoryLoad::deliverables()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);
    const SessionHistory history(transcripts);
    const auto describe = [](const QList<ReloadedDeliverable> &list) {
        QStringList out;
        for (const ReloadedDeliverable &d : list) {
            const SessionResource &r = d.resource;
            // A broken rule is reported as an extra line in the output, which makes the comparison
            // fail. QCOMPARE can't be used here, because on failure it returns without a value and
            // this lambda has to return a list.
            if (r.source != SessionResource::Source::deliverable || !r.messageID.isEmpty()
                || r.thumbnailBase64)
                out.append(u"not a plain deliverable resource"_qs);
            out.append(QStringList {r.id, SessionResource::kindText(r.kind),
                                    r.title.value_or(u"-"_qs), r.url, d.toolUseID}
                               .join(u'|'));
        }
        return out;
    };
    // The deliverables read on their own and those that come with a load must be the same list.
    QCOMPARE(describe(history.loadDeliverables(fixture, std::nullopt)), expected);
    Window window;
    window.includeDeliverables = true;
    QCOMPARE(describe(history.loadMessagesBlocking(fixture, std::nullopt, window).deliverables),
             expected);
}

void TestSessionHistoryLoad::deliverableTimestamps()
{
    const SessionHistory history(transcripts);
    // updated_at first, then created_at, then the time of reading.
    const auto wrapper = history.loadDeliverables(u"deliverable-wrapper"_qs, std::nullopt);
    QCOMPARE(wrapper.first().resource.timestamp,
             QDateTime(QDate(2025, 3, 2), QTime(10, 0), Qt::UTC));
    QCOMPARE(wrapper.first().resource.mimeType, std::optional<QString>(u"image/png"_qs));
    QCOMPARE(wrapper.first().resource.filePath, std::optional<QString>(u"/tmp/a.png"_qs));
    const auto lines = history.loadDeliverables(u"deliverable-lines"_qs, std::nullopt);
    QCOMPARE(lines.first().resource.timestamp, at(15));
    // This fixture has no date to compare with, so the stamp can just be checked against the time
    // before the read.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto undated = history.loadDeliverables(u"deliverable-two-lines"_qs, std::nullopt);
    QVERIFY(undated.first().resource.timestamp >= before.addSecs(-1));
}

void TestSessionHistoryLoad::deliverablesOnlyWhenAsked()
{
    const auto without = load(u"deliverable-wrapper"_qs);
    QVERIFY(without.deliverables.isEmpty());
    QVERIFY(without.deliverableAnchors.isEmpty());
    Window window;
    window.includeDeliverables = true;
    // The smallest window that still has a message: the deliverable must be found all the same, so
    // the search is not bound to the window.
    window.limit = 1;
    const auto with = load(u"deliverable-wrapper"_qs, window);
    QCOMPARE(with.messages.size(), 1);
    QCOMPARE(with.deliverables.size(), 1);
    // Anchors come from the whole transcript, not only the window.
    QCOMPARE(with.deliverableAnchors.value(u"D1"_qs), u"3"_qs);
}

void TestSessionHistoryLoad::anchors_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("anchor");
    // A real reply gives its own raw index, 5. In the other rows the reply has nothing to show and
    // the anchor falls back to the id of the tool block, "B".
    QTest::newRow("text reply") << u"Done"_qs << u"5"_qs;
    QTest::newRow("cancelled") << u"[cancelled before response]"_qs << u"B"_qs;
    // The marker is compared after trimming, so blanks and line feeds around it make no
    // difference.
    QTest::newRow("cancelled with blanks") << u"  [cancelled before response]\n"_qs << u"B"_qs;
    QTest::newRow("only spaces") << u"   "_qs << u"B"_qs;
}

void TestSessionHistoryLoad::anchors()
{
    QFETCH(QString, reply);
    QFETCH(QString, anchor);
    SessionMessage user;
    user.role = u"user"_qs;
    user.content = u"thanks"_qs;
    // This user message is the nearest one after the block and has an index too, yet no row
    // expects "4": an anchor must be a reply by the assistant.
    user.rawIndex = 4;
    const QList<SessionMessage> messages {toolMessage(u"B"_qs, {u"t1"_qs}), user,
                                          assistantText(reply, 5)};
    const auto anchors = buildDeliverableAnchors(messages);
    QCOMPARE(anchors.value(u"t1"_qs), anchor);

    // An earlier block's call takes the reply that follows it; a repeated id
    // keeps the earliest message's value.
    const QList<SessionMessage> longer {
            toolMessage(u"A"_qs, {u"t0"_qs, u"t9"_qs}), assistantText(u"First"_qs, 2),
            toolMessage(u"B"_qs, {u"t9"_qs}), assistantText(u"no index"_qs, std::nullopt)};
    const auto more = buildDeliverableAnchors(longer);
    QCOMPARE(more.value(u"t0"_qs), u"2"_qs);
    // t9 stands in both blocks. The value "2" has to come from block A, since the one text after
    // block B has no raw index.
    QCOMPARE(more.value(u"t9"_qs), u"2"_qs);
}

void TestSessionHistoryLoad::argsSummaries_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<std::optional<QString>>("summary");
    using S = std::optional<QString>;
    // The command is preferred over the description, and its line feed becomes a space so that the
    // summary fits on one line.
    QTest::newRow("bash command, line feed")
            << u"bash"_qs << QStringList {u"command=ls\n-la"_qs, u"description=list"_qs}
            << S(u"ls -la"_qs);
    // An empty preferred member counts as missing, so the next one is used.
    QTest::newRow("preferred member empty")
            << u"bash"_qs << QStringList {u"command="_qs, u"description=list"_qs} << S(u"list"_qs);
    // For a tool without preferred members the first non-empty one counts. The input is a QMap, so
    // "first" means in key order.
    QTest::newRow("unlisted tool")
            << u"custom"_qs << QStringList {u"a="_qs, u"b=second"_qs} << S(u"second"_qs);
    // With nothing to show the summary is unset, not an empty string.
    QTest::newRow("all empty") << u"custom"_qs << QStringList {u"a="_qs} << S();
    QTest::newRow("no input") << u"bash"_qs << QStringList() << S();
    // The tab and the spaces at the ends go, but the carriage return inside stays, as just line
    // feeds are replaced.
    QTest::newRow("blanks trimmed, other breaks stay")
            << u"grep"_qs << QStringList {u"pattern=\t a\rb  "_qs} << S(u"a\rb"_qs);
    // 250 characters are cut to 200 and an ellipsis is added, which makes 201.
    QTest::newRow("long command") << u"bash"_qs
                                  << QStringList {QString(u"command=" + QString(250, u'x'))}
                                  << S(QString(QString(200, u'x') + QChar(0x2026)));
}

void TestSessionHistoryLoad::argsSummaries()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, members);
    QFETCH(std::optional<QString>, summary);
    ContentBlock block;
    block.type = u"tool_use"_qs;
    block.id = u"c1"_qs;
    block.name = tool;
    // Without members inputArgs stays unset, which is a different input from an empty map.
    if (!members.isEmpty()) {
        QMap<QString, QString> input;
        // Splits at the first "=" and keeps any further ones in the value.
        for (const QString &member : members)
            input.insert(member.section(u'=', 0, 0), member.section(u'=', 1));
        block.inputArgs = input;
    }
    const QList<ToolUseExtract> extracts =
            toolUseExtracts(RawContent {QList<ContentBlock> {block}});
    QCOMPARE(extracts.size(), 1);
    QCOMPARE(extracts.first().argsSummary, summary);
    if (summary && summary->size() > 200)
        QCOMPARE(summary->size(), 201);
    // Content that is plain text has no blocks and so no tool calls.
    QVERIFY(toolUseExtracts(RawContent {u"plain"_qs}).isEmpty());
}

// The macro and the moc file need just the class declaration, so the slots defined further down
// still belong to this test and run with it.
QTEST_GUILESS_MAIN(TestSessionHistoryLoad)
#include "tst_session_history_load.moc"

namespace {

// Every window in `windows` of the file `id` read by `history` must equal that
// part of the whole conversion of its bytes.
void checkWindowsMatchTheWholeConversion(const SessionHistory &history, const QString &id,
                                         const QByteArray &bytes, const QList<Window> &windows)
{
    // Attachments get a new id on every conversion.
    const auto withoutIds = [](QList<SessionMessage> messages) {
        // The list was passed by value, so clearing the ids leaves the caller's messages
        // untouched.
        for (SessionMessage &m : messages)
            if (m.attachments)
                for (Attachment &a : *m.attachments)
                    a.id.clear();
        return messages;
    };
    const SessionFile decoded = SessionFile::decode(bytes);
    // Serves as the reference for all windows and is therefore made once.
    const QList<SessionMessage> whole = convertTranscript(decoded, QDateTime::currentDateTimeUtc());
    for (const Window &window : windows) {
        const auto result = history.loadMessagesBlocking(id, std::nullopt, window);
        // The bounds are half open, so end - start is the window's length. They come from the
        // program's own function; windows() is the test that checks them against literal contents.
        const auto [start, end] = transcriptWindow(whole, window);
        QCOMPARE(result.totalCount, whole.size());
        // Tool blocks without any time start "now": compared apart.
        QList<SessionMessage> got = withoutIds(result.messages);
        QList<SessionMessage> want = withoutIds(whole.mid(start, end - start));
        // Stops at the shorter list, so lists of different length reach the comparison below and
        // fail there instead of being read past the end.
        for (qsizetype i = 0; i < got.size() && i < want.size(); ++i)
            if (got[i].toolBlock && want[i].toolBlock && !got[i].timestamp)
                got[i].toolBlock->startedAt = want[i].toolBlock->startedAt;
        // A failure returns from this helper alone, not from the test that called it. The id in
        // the message tells which file it was.
        QVERIFY2(got == want, qPrintable(id));
        // Deliverables of a file without dates are stamped "now".
        const auto deliverableKeys = [](const QList<ReloadedDeliverable> &list) {
            QStringList keys;
            for (const ReloadedDeliverable &d : list)
                keys.append(d.toolUseID + u'/' + d.resource.id + u'/' + d.resource.url);
            return keys;
        };
        // The keys leave the timestamp out, so the time passed here has no effect on the
        // comparison.
        QCOMPARE(deliverableKeys(result.deliverables),
                 deliverableKeys(reloadedDeliverables(decoded, at(0))));
        // Compared with the anchors of the whole transcript for every window, since a small window
        // must not lose or change them.
        QCOMPARE(result.deliverableAnchors, buildDeliverableAnchors(whole));
    }
}

} // namespace

// Opening converts the file's outline and completes only the window; every
// window of every transcript must equal that part of the whole conversion.
void TestSessionHistoryLoad::everyWindowMatchesTheWholeConversion()
{
    const QStringList files = QDir(transcripts + u"/sessions"_qs).entryList({u"*.json"_qs});
    // A wrong path would give an empty list, and the test would pass without having checked
    // anything.
    QVERIFY(files.size() > 10);
    const SessionHistory history(transcripts);
    for (const QString &file : files) {
        QFile bytes(transcripts + u"/sessions/"_qs + file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        const qsizetype count =
                convertTranscript(SessionFile::decode(content), QDateTime::currentDateTimeUtc())
                        .size();
        QList<Window> windows;
        // For n messages this makes n(n + 1) / 2 windows, 55 for the 10 messages of "ten". With
        // all messages left out the inner loop doesn't run, so a transcript without messages gives
        // no windows.
        for (qint64 excluded = 0; excluded <= count; ++excluded) {
            for (qint64 limit = 1; limit <= count - excluded; ++limit) {
                Window window;
                window.limit = limit;
                window.excludingNewest = excluded;
                window.includeDeliverables = true;
                windows.append(window);
            }
        }
        // Cuts off ".json", as the session id is the file name without it.
        checkWindowsMatchTheWholeConversion(history, file.chopped(5), content, windows);
        // The helper's failed check does not end this function, so the state is asked for here to
        // stop at the first file that fails.
        if (QTest::currentTestFailed())
            return;
    }
}

// A long file is read in slices on several threads, each message digested
// where it is read: its tool groups, results, merged replies, nudges and
// deliverables span the slices' ends and still convert as a short file's.
void TestSessionHistoryLoad::aLongFileOfEveryKindConvertsAsAWhole()
{
    // Every fixture's messages, with their meta (empty where a fixture has
    // none), over and over.
    QJsonArray messages;
    QJsonArray meta;
    const QStringList files = QDir(transcripts + u"/sessions"_qs).entryList({u"*.json"_qs});
    // The size is checked after a full pass over the fixtures, so the array can end up longer than
    // 2700 but holds each fixture in full.
    while (messages.size() < 2700) {
        for (const QString &file : files) {
            QFile bytes(transcripts + u"/sessions/"_qs + file);
            QVERIFY(bytes.open(QIODevice::ReadOnly));
            const QJsonObject object = QJsonDocument::fromJson(bytes.readAll()).object();
            const QJsonArray own = object.value(u"messages").toArray();
            const QJsonArray ownMeta = object.value(u"message_meta").toArray();
            for (qsizetype i = 0; i < own.size(); ++i) {
                messages.append(own.at(i));
                // The meta entries are matched to the messages by position, so both arrays must
                // grow together. If a fixture had 4 messages and 2 entries, two empty objects
                // would be added; without them the next fixture's entries would slide onto the
                // wrong messages.
                meta.append(i < ownMeta.size() ? ownMeta.at(i) : QJsonObject());
            }
        }
    }
    const QByteArray bytes = QJsonDocument(QJsonObject {{u"id"_qs, u"long"_qs},
                                                        {u"title"_qs, u"t"_qs},
                                                        {u"messages"_qs, messages},
                                                        {u"message_meta"_qs, meta}})
                                     .toJson(QJsonDocument::Compact);
    // The directory is deleted along with this object, so it has to live until the last window has
    // been checked.
    QTemporaryDir home;
    QVERIFY(writeSession(home, u"long"_qs, bytes));

    QList<Window> windows;
    // Six windows stand in for all of them: limits of 1, 200 and none, each with 0 and 777 of the
    // newest left out. Trying every window, as the test before does, would take 3646350 loads for
    // 2700 messages.
    for (const qint64 limit : {qint64(1), qint64(200), qint64(0)}) {
        for (const qint64 excluded : {qint64(0), qint64(777)}) {
            Window window;
            window.limit = limit;
            window.excludingNewest = excluded;
            window.includeDeliverables = true;
            windows.append(window);
        }
    }
    checkWindowsMatchTheWholeConversion(SessionHistory(home.path()), u"long"_qs, bytes, windows);
}
