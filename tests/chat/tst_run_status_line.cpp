// The run-status line's rules: retry lines, tool labels and detail lines,
// the estimated height of the tool list, which rows a status shows, the
// run-state subtitle with its idle clock; and the queue notices' texts,
// channel labels, row texts, the pop-queue flag and the feed of the chat
// session model's queues.

#include "ChatModelFixture.h"
#include "chat/composer/ComposerShortcuts.h"
#include "chat/screen/QueueNoticeFeed.h"
#include "chat/screen/QueueNoticeTexts.h"
#include "chat/status/RunStateLine.h"
#include "chat/status/RunStatusText.h"
#include "chat/status/StreamingStatusRows.h"
#include "chat/transcript/ConversationReplyPrompt.h"
#include "core/Text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace vantor;
using Model = DaemonChatViewModel;
using Types = DaemonChatViewModelTypes;
using ToolState = Types::ToolRunStatus;

// The data table of toolDetailLines carries optional strings as columns, and QTest keeps column
// values by metatype. The macro has to stand at global scope, ahead of the first addColumn or
// QFETCH that names the type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The three optionals default to unset rather than to empty text, so a test can tell "no
// arguments" from "blank arguments". The entry is first built from name and state, then the given
// fields are written over whatever create left there.
Types::ToolStatusEntry tool(const QString &name, ToolState status = ToolState::running,
                            std::optional<QString> args = std::nullopt,
                            std::optional<QString> preview = std::nullopt,
                            std::optional<double> elapsed = std::nullopt)
{
    Types::ToolStatusEntry entry = Types::ToolStatusEntry::create(name, status);
    entry.args = std::move(args);
    entry.preview = std::move(preview);
    entry.elapsed = elapsed;
    return entry;
}

// The entries are alike, so a height depends on the count alone. With detail set, each completed
// tool has arguments but no preview; toolDetailLine then falls back to the arguments and the row
// gains a second line.
Types::StreamingStatus withTools(int count, bool detail = false)
{
    Types::StreamingStatus status;
    for (int i = 0; i < count; ++i)
        status.toolStatuses.append(
                tool(u"grep"_qs, ToolState::completed,
                     detail ? std::optional<QString>(u"pattern"_qs) : std::nullopt));
    return status;
}

// The start time is the real current time, so tests may check that it is valid but not compare it
// with a fixed value.
Types::CloudAgentEntry agent(const QString &status)
{
    return Types::CloudAgentEntry::create(u"researcher"_qs, status, u"Reading"_qs,
                                          QDateTime::currentDateTimeUtc());
}

// A run state as the subtitle's views hand it over and back.
QString subtitleAt(const Types::RunState &state, const QDateTime &now)
{
    // The marker stands for an unset optional, which keeps "no subtitle" apart from a subtitle
    // that is set but empty and lets both be compared as plain strings.
    return RunStatusText::runStateText(state, now).value_or(u"<none>"_qs);
}

Model::QueuedDraftMessage queued(const QString &id, const QString &text)
{
    Model::QueuedDraftMessage d;
    d.id = id;
    d.text = text;
    return d;
}

} // namespace

// Most rules are written as pairs: a slot ending in _data fills a table, and QTest runs the slot
// of the same name once per row. The texts and rows are checked first as plain function results,
// then through the objects that keep them up to date: StreamingStatusFeed, RunStateLine and
// QueueNoticeFeed. State shared by the whole process, such as the default locale and
// ComposerKeyState, has to be set or restored inside the test that touches it.
class TestRunStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Texts of the line.

    void retryLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with a reason") << u"Retrying request (attempt 2/5): rate limited"_qs
                                       << u"Retrying (2/5) — rate limited"_qs;
        // The blank after the colon is optional in the input, while the shown text has its own
        // separator: ":overloaded" and ": overloaded" would both end as "— overloaded".
        QTest::newRow("reason after no blank") << u"Retrying request (attempt 3/5):overloaded"_qs
                                               << u"Retrying (3/5) — overloaded"_qs;
        QTest::newRow("with an ellipsis")
                << u"Retrying request (attempt 2/5)…"_qs << u"Retrying (2/5)"_qs;
        QTest::newRow("bare") << u"Retrying request (attempt 10/12)"_qs << u"Retrying (10/12)"_qs;
        QTest::newRow("other retry text unchanged")
                << u"Retrying the upload"_qs << u"Retrying the upload"_qs;
        // The ellipsis has to be the end of the line. Anything behind it makes the whole pattern
        // fail, and the input comes back untouched rather than partly shortened.
        QTest::newRow("text after the ellipsis is no match")
                << u"Retrying request (attempt 2/5)… later"_qs
                << u"Retrying request (attempt 2/5)… later"_qs;
        QTest::newRow("no digits")
                << u"Retrying request (attempt x/5)"_qs << u"Retrying request (attempt x/5)"_qs;
        // A reason may not run over a line break. The line is then returned whole, break included,
        // instead of being cut at the first line.
        QTest::newRow("reason across lines is no match")
                << u"Retrying request (attempt 1/3): a\nb"_qs
                << u"Retrying request (attempt 1/3): a\nb"_qs;
    }
    void retryLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // Recognising a retry line is wider than rewriting it. Rows such as "Retrying the upload"
        // must pass here too, although formatRetryLine hands them back unchanged.
        QVERIFY(RunStatusText::isRetryLine(line));
        QCOMPARE(RunStatusText::formatRetryLine(line), shown);
    }

    void toolLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("bash") << u"bash"_qs << u"Running command"_qs;
        // The lookup is case-sensitive: "bash" has a label, "Bash" does not and is shown under its
        // own name, as any unknown tool is.
        QTest::newRow("capitalised is unknown") << u"Bash"_qs << u"Bash"_qs;
        QTest::newRow("subpage fetch") << u"web_subpage_fetch"_qs << u"Fetching page"_qs;
        QTest::newRow("memory recall") << u"memory_recall"_qs << u"Recalling episodic memory"_qs;
        QTest::newRow("loading tools") << u"tool_search"_qs << u"Loading tools…"_qs;
        QTest::newRow("unknown") << u"my_tool"_qs << u"my_tool"_qs;
    }
    void toolLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(RunStatusText::toolDisplayLabel(name), label);
    }

    void toolDetailLines_data()
    {
        // The state travels as an int and is cast back in toolDetailLines, so the enum itself
        // needs no metatype.
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("args");
        QTest::addColumn<std::optional<QString>>("preview");
        QTest::addColumn<std::optional<QString>>("detail");
        const auto none = std::optional<QString>();
        // Wraps a literal as a set optional. fromUtf16 without a length reads up to the
        // terminating zero, so the literals must not contain one.
        const auto text = [](const char16_t *t) {
            return std::optional<QString>(QString::fromUtf16(t));
        };
        const int running = int(ToolState::running);
        const int completed = int(ToolState::completed);
        const int denied = int(ToolState::denied);
        QTest::newRow("running shows trimmed arguments")
                << running << text(u"  ls -la \n") << none << text(u"ls -la");
        // Blank arguments count as none. A running tool does not borrow the preview in their
        // place, so the result is unset even though "result" is there.
        QTest::newRow("running ignores the preview")
                << running << text(u"  ") << text(u"result") << none;
        QTest::newRow("running without arguments") << running << none << text(u"result") << none;
        // The preview is trimmed and its inner line break becomes a blank: "  one\ntwo  " gives
        // "one two".
        QTest::newRow("completed shows the preview, lines joined")
                << completed << text(u"a") << text(u"  one\ntwo  ") << text(u"one two");
        // A preview of nothing but white space is treated as missing. The arguments that replace
        // it are trimmed at the ends only, so " x\ny " keeps its break as "x\ny".
        QTest::newRow("blank preview falls back to arguments, lines kept")
                << completed << text(u" x\ny ") << text(u" \n ") << text(u"x\ny");
        QTest::newRow("denied shows the preview")
                << denied << none << text(u"not allowed") << text(u"not allowed");
        // Arguments that trim to nothing give an unset optional, not an empty string; a caller can
        // therefore take a set value as a line worth drawing.
        QTest::newRow("nothing usable") << completed << text(u"\n") << none << none;
    }
    void toolDetailLines()
    {
        QFETCH(int, status);
        QFETCH(std::optional<QString>, args);
        QFETCH(std::optional<QString>, preview);
        QFETCH(std::optional<QString>, detail);
        QCOMPARE(RunStatusText::toolDetailLine(tool(u"bash"_qs, ToolState(status), args, preview)),
                 detail);
    }

    void statusWordsAndElapsedTimes()
    {
        QCOMPARE(RunStatusText::toolStatusWord(ToolState::running), u"running…"_qs);
        QCOMPARE(RunStatusText::toolStatusWord(ToolState::denied), u"denied"_qs);
        // A completed tool has no word at all, so the result is unset and not an empty string.
        QVERIFY(!RunStatusText::toolStatusWord(ToolState::completed));
        QCOMPARE(RunStatusText::toolElapsedText(
                         tool(u"bash"_qs, ToolState::completed, {}, {}, 2.34)),
                 u"(2.3s)"_qs);
        // One decimal, rounded and not cut off: 2.34 gives 2.3, and 0.05 gives 0.1 where
        // truncation would give 0.0. A running tool shows its time as well, if it has one.
        QCOMPARE(RunStatusText::toolElapsedText(tool(u"bash"_qs, ToolState::running, {}, {}, 0.05)),
                 u"(0.1s)"_qs);
        // A denied tool never shows its time.
        QVERIFY(!RunStatusText::toolElapsedText(tool(u"bash"_qs, ToolState::denied, {}, {}, 2.34)));
        // Without a measured time there is nothing to show; a missing value is not read as zero
        // seconds.
        QVERIFY(!RunStatusText::toolElapsedText(tool(u"bash"_qs, ToolState::completed)));
    }

    void toolListHeights()
    {
        // The figures fit 18 per row plus 4 between rows: one row is 18, five are 5 * 18 + 4 * 4 =
        // 106, fourteen are 14 * 18 + 13 * 4 = 304. No tools must give 0, where the bare formula
        // would give -4.
        QCOMPARE(RunStatusText::estimatedToolListHeight(withTools(0)), 0.0);
        QCOMPARE(RunStatusText::estimatedToolListHeight(withTools(1)), 18.0);
        QCOMPARE(RunStatusText::estimatedToolListHeight(withTools(5)), 106.0);
        QCOMPARE(RunStatusText::estimatedToolListHeight(withTools(14)), 304.0);
        // The estimate itself has no ceiling; toolListHeight is the one that holds it to 220, so
        // 304 becomes 220 here.
        QCOMPARE(RunStatusText::toolListHeight(withTools(14)), 220.0);
        // A detail line adds 16 to its row: 2 * (18 + 16) + 4 = 72.
        QCOMPARE(RunStatusText::estimatedToolListHeight(withTools(2, true)), 72.0);
        // Four tools stand unscrolled; the fifth turns the list into a scroll area.
        QVERIFY(!StreamingStatusRows::of(withTools(4)).toolListScrolls);
        // Five rows are only 106 high, well under the ceiling of 220, and yet the list scrolls.
        // The switch is made by the number of tools, not by the height.
        const StreamingStatusRows five = StreamingStatusRows::of(withTools(5));
        QVERIFY(five.toolListScrolls);
        QCOMPARE(five.toolListHeight, 106.0);
    }

    // ---- Which rows a status shows.

    void rowsOfAStatus()
    {
        // The same status is built up step by step from here on, so each check also holds with
        // everything that was added before it.
        Types::StreamingStatus status;
        StreamingStatusRows rows = StreamingStatusRows::of(status);
        QVERIFY(!rows.toolList && !rows.cloudAgents && !rows.taskProgress && !rows.browserPill
                && !rows.planCard && !rows.activity);
        // The subtitle is the one row that a default status shows; the steps below establish what
        // takes it away.
        QVERIFY(rows.subtitle);

        // An ordinary line: under a divider with tools, hidden by a cloud agent.
        status.activityLine = u"Reading the sources"_qs;
        rows = StreamingStatusRows::of(status);
        QVERIFY(rows.activity && !rows.activityDivider && !rows.retryRow);
        status.toolStatuses = {tool(u"bash"_qs)};
        QVERIFY(StreamingStatusRows::of(status).activityDivider);
        status.cloudAgents = {agent(u"started"_qs)};
        // The agent hides the ordinary line even though the tools are still there; the subtitle is
        // not affected.
        rows = StreamingStatusRows::of(status);
        QVERIFY(!rows.activity && rows.subtitle && rows.cloudAgents);

        // A retry line shows even with a cloud agent, and hides the subtitle.
        status.activityLine = u"Retrying request (attempt 2/5): rate limited"_qs;
        rows = StreamingStatusRows::of(status);
        // The divider comes back with the line because the tool from the earlier step is still in
        // the status.
        QVERIFY(rows.activity && rows.retryRow && rows.activityDivider && !rows.subtitle);
        // The map form carries the finished texts: activityText is already shortened by the retry
        // rule, while status.activityLine keeps the raw line.
        const QVariantMap value = StreamingStatusRows::value(status);
        QCOMPARE(value.value(u"activityText"_qs).toString(), u"Retrying (2/5) — rate limited"_qs);
        QCOMPARE(value.value(u"showsSubtitle"_qs).toBool(), false);

        // An empty plan draws no card; task progress 0 of 0 counts against 1.
        status.pendingPlan = Types::CloudPlan {u"research_plan"_qs, QString(), true};
        QVERIFY(!StreamingStatusRows::of(status).planCard);
        // The plan stays the same object and only gains content, which shows that the text decides
        // about the card and not the mere presence of a plan.
        status.pendingPlan->content = u"1. Read"_qs;
        QVERIFY(StreamingStatusRows::of(status).planCard);
        status.taskProgress = Types::TaskProgress {0, 0};
        QVariantMap progress = StreamingStatusRows::value(status);
        // The total is raised from 0 to 1, so a share worked out as completed by total has no zero
        // divisor. The text beside it keeps the real counts and still reads "0/0 tasks".
        QCOMPARE(progress.value(u"progressTotal"_qs).toDouble(), 1.0);
        QCOMPARE(progress.value(u"progressText"_qs).toString(), u"0/0 tasks"_qs);
        status.taskProgress = Types::TaskProgress {3, 7};
        progress = StreamingStatusRows::value(status);
        QCOMPARE(progress.value(u"progressCompleted"_qs).toDouble(), 3.0);
        QCOMPARE(progress.value(u"progressTotal"_qs).toDouble(), 7.0);
        status.browserToolUsedThisTurn = true;
        QVERIFY(StreamingStatusRows::of(status).browserPill);
    }

    void cloudAgentDots_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("dot");
        QTest::newRow("complete") << u"complete"_qs << u"success"_qs;
        // Matching is exact in case. "Complete" is not "complete" and gets the accent dot, the
        // same one that "started" gets.
        QTest::newRow("capitalised complete") << u"Complete"_qs << u"accent"_qs;
        QTest::newRow("thinking") << u"thinking"_qs << u"warning"_qs;
        QTest::newRow("started") << u"started"_qs << u"accent"_qs;
    }
    void cloudAgentDots()
    {
        QFETCH(QString, status);
        QFETCH(QString, dot);
        Types::StreamingStatus s;
        s.cloudAgents = {agent(status)};
        QCOMPARE(StreamingStatusRows::cloudAgentRows(s).first().dot, dot);
    }

    // The feed's tools and sub-agents change in place as the run moves: a
    // tool that completes keeps its row, a new one is inserted after it, and
    // an agent's new message changes only its row.
    void feedListsChangeInPlace()
    {
        // The feed has to be declared before the testers and references below, which point to its
        // lists. Locals are destroyed in reverse order, so the testers go first.
        StreamingStatusFeed feed;
        // The tester listens to the model's signals and fails the test when a row is added or
        // removed without the matching announcements, even where no check below looks at it.
        const QAbstractItemModelTester toolsTester(
                feed.tools(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester agentsTester(
                feed.cloudAgents(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ToolStatusListModel &tools = *feed.tools();
        CloudAgentListModel &agents = *feed.cloudAgents();
        // Reads a value by the role name that a QML delegate would use. QHash::key returns 0 for a
        // name it does not find, which is Qt::DisplayRole, so a misspelt name shows up as a wrong
        // value and not as an error of its own.
        const auto role = [](const QAbstractItemModel &model, int row, const char *name) {
            return model.data(model.index(row, 0), model.roleNames().key(name));
        };

        Types::StreamingStatus status;
        status.toolStatuses = {tool(u"bash"_qs, ToolState::running, u"ls"_qs)};
        status.cloudAgents = {agent(u"started"_qs)};
        feed.setStatus(status);
        QCOMPARE(tools.count(), 1);
        QCOMPARE(role(tools, 0, "toolState").toString(), u"running"_qs);
        QCOMPARE(role(tools, 0, "label").toString(), u"Running command"_qs);
        QCOMPARE(role(tools, 0, "detail").toString(), u"ls"_qs);
        QVERIFY(role(tools, 0, "hasDetail").toBool());
        QCOMPARE(agents.count(), 1);
        QCOMPARE(role(agents, 0, "agentID").toString(), u"researcher"_qs);
        QCOMPARE(role(agents, 0, "dot").toString(), u"accent"_qs);
        // The start time travels together with the agent's status in one value, so a reader of the
        // span gets both from the same role.
        const auto span = role(agents, 0, "span").value<AgentElapsedSpan>();
        QCOMPARE(span.status, u"started"_qs);
        QVERIFY(span.startedAt.isValid());

        // The spies are created after the first setStatus, so their counts cover the second update
        // alone.
        QSignalSpy toolInserts(&tools, &QAbstractItemModel::rowsInserted);
        QSignalSpy toolRemovals(&tools, &QAbstractItemModel::rowsRemoved);
        QSignalSpy toolChanges(&tools, &QAbstractItemModel::dataChanged);
        QSignalSpy toolCounts(&tools, &ToolStatusListModel::countChanged);
        QSignalSpy agentRemovals(&agents, &QAbstractItemModel::rowsRemoved);
        QSignalSpy agentChanges(&agents, &QAbstractItemModel::dataChanged);
        status.toolStatuses.first().status = ToolState::completed;
        status.toolStatuses.append(tool(u"file_read"_qs));
        // Two fields of the same agent change at once. They must arrive as one dataChanged for its
        // row, which the count of 1 below holds to.
        status.cloudAgents.first().status = u"complete"_qs;
        status.cloudAgents.first().message = u"Done"_qs;
        feed.setStatus(status);
        QCOMPARE(toolRemovals.size(), 0);
        QCOMPARE(toolInserts.size(), 1);
        // The arguments of rowsInserted are parent, first and last. A first row of 1 means that
        // the new tool went in behind the one already there.
        QCOMPARE(toolInserts.first().at(1).toInt(), 1);
        QCOMPARE(toolChanges.size(), 1);
        // The first argument of dataChanged is the top left index; row 0 is the tool that went
        // from running to completed.
        QCOMPARE(toolChanges.first().at(0).value<QModelIndex>().row(), 0);
        // The count goes from 1 to 2 in one step. Clearing and refilling the list would be likely
        // to announce it more than once.
        QCOMPARE(toolCounts.size(), 1);
        QCOMPARE(role(tools, 0, "toolState").toString(), u"completed"_qs);
        QCOMPARE(agentRemovals.size(), 0);
        QCOMPARE(agentChanges.size(), 1);
        QCOMPARE(role(agents, 0, "message").toString(), u"Done"_qs);
        QCOMPARE(role(agents, 0, "dot").toString(), u"success"_qs);

        // The same status again moves nothing; no status empties both lists.
        toolChanges.clear();
        feed.setStatus(status);
        QCOMPARE(toolChanges.size(), 0);
        feed.setStatus(std::nullopt);
        QCOMPARE(tools.count(), 0);
        QCOMPARE(agents.count(), 0);
        QVERIFY(!feed.hasStatus());
    }

    // ---- The run-state subtitle.

    void runStateTexts()
    {
        // A fixed instant is handed to both the state and the text, so the result does not depend
        // on when the test runs.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
        using RunState = Types::RunState;
        // Idle time is the base plus the time since the state's own timestamp: 12 + 3.7 = 15.7
        // seconds, cut down to 15. One second more gives 16.7 and so 16; rounding would give 16
        // and 17.
        QCOMPARE(subtitleAt(RunState::softIdle(now.addMSecs(-3700), 12), now),
                 u"Still thinking… (15s idle)"_qs);
        QCOMPARE(subtitleAt(RunState::softIdle(now.addMSecs(-4700), 12), now),
                 u"Still thinking… (16s idle)"_qs);
        QCOMPARE(subtitleAt(RunState::retrying(2), now), u"Retrying… (attempt 2)"_qs);
        QCOMPARE(subtitleAt(RunState::hardIdle(), now), u"Agent stalled — tap Stop if needed"_qs);
        QCOMPARE(subtitleAt(RunState::compacting(), now), u"Tidying context…"_qs);
        // An active run has no subtitle, and the optional is unset.
        QCOMPARE(subtitleAt(RunState::active(), now), u"<none>"_qs);
    }

    void idleTimesThatAreNoWholeNumber_data()
    {
        QTest::addColumn<double>("baseElapsed");
        QTest::addColumn<QString>("shown");
        // NaN and infinity have no whole number of seconds, so the line is dropped instead of
        // showing an invented figure.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"<none>"_qs;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << u"<none>"_qs;
        // The value is held to 1099511627776, which is 2 to the power of 40, before it is printed.
        // Converting a double such as 1e300 to an integer directly is undefined in C++.
        QTest::newRow("beyond any integer") << 1e300 << u"Still thinking… (1099511627776s idle)"_qs;
        // A negative sum is raised to 0, so the line does not count below zero.
        QTest::newRow("negative") << -50.0 << u"Still thinking… (0s idle)"_qs;
    }
    void idleTimesThatAreNoWholeNumber()
    {
        QFETCH(double, baseElapsed);
        QFETCH(QString, shown);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
        // The state's timestamp equals now, so no time is added and the base alone decides the
        // result.
        QCOMPARE(subtitleAt(Types::RunState::softIdle(now, baseElapsed), now), shown);
    }

    void idleLineTicksEverySecondOnTheContinuousClock()
    {
        // Time moves only when the test advances this clock, so no real waiting is needed. It is
        // declared before the line, which holds a pointer to it and is destroyed first.
        platform::ManualClock clock;
        RunStateLine line;
        line.setClock(&clock);
        // The spy is connected before the first state is set, so the first text counts as a change
        // too.
        QSignalSpy changes(&line, &RunStateLine::textChanged);
        line.setState(Types::RunState::softIdle(clock.now().addMSecs(-3700), 12));
        QCOMPARE(line.text(), u"Still thinking… (15s idle)"_qs);
        QVERIFY(!line.isWarning());
        // The stored text changes on the tick and not when the sum passes a whole second. At 15.7
        // seconds the next whole second is 300 ms away, yet after 999 ms the line still reads 15s;
        // the tick at 1000 ms finds 16.7 and shows 16s.
        clock.advance(999);
        QCOMPARE(line.text(), u"Still thinking… (15s idle)"_qs);
        clock.advance(1);
        QCOMPARE(line.text(), u"Still thinking… (16s idle)"_qs);
        // A wall clock set back does not move the line.
        clock.setWallTime(clock.now().addSecs(-3600));
        // Wall time is now an hour behind the state's timestamp. The line still goes to 17.7,
        // shown as 17s, because elapsed time is taken from the clock's continuous count.
        clock.advance(1000);
        QCOMPARE(line.text(), u"Still thinking… (17s idle)"_qs);
        // One change each for 15s, 16s and 17s. Setting the wall clock back adds none.
        QCOMPARE(changes.size(), 3);

        // Other states do not tick; the stalled line is a warning.
        line.setState(Types::RunState::hardIdle());
        QVERIFY(line.isWarning());
        clock.advance(5000);
        // No scheduled call is left, so the tick of the earlier idle state was cancelled and not
        // merely ignored.
        QCOMPARE(clock.pendingCalls(), 0);
        line.setState(Types::RunState::active());
        // The line object gives an empty string where runStateText gives an unset optional, so a
        // view can bind to it directly.
        QCOMPARE(line.text(), QString());
        QVERIFY(!line.isWarning());
        QCOMPARE(clock.pendingCalls(), 0);
    }

    // ---- Queue notices.

    void channelLabels_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        // The source is trimmed and compared without regard to case, so " SLACK\n" finds "Slack".
        QTest::newRow("padded upper case") << u" SLACK\n"_qs << u"Slack"_qs;
        QTest::newRow("line") << u"line"_qs << u"LINE"_qs;
        QTest::newRow("wecom") << u"WeCom"_qs << u"WeCom"_qs;
        QTest::newRow("telegram") << u"\ttelegram "_qs << u"Telegram"_qs;
        // Trimming serves the lookup only. A source that is not found comes back with its blanks
        // and its case as they were.
        QTest::newRow("unknown stays exactly") << u" Matrix "_qs << u" Matrix "_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void channelLabels()
    {
        QFETCH(QString, source);
        QFETCH(QString, label);
        QCOMPARE(externalChannelLabel(source), label);
    }

    void rowTextsCutAt120Characters()
    {
        // 120 characters are the longest text that passes whole. At 121 the first 120 are kept and
        // the ellipsis is added, so a cut text is itself 121 characters long.
        const QString exact = QString(120, u'a');
        QCOMPARE(queueNoticeRowText(exact), exact);
        QCOMPARE(queueNoticeRowText(exact + u'b'), exact + u'…');
        // Characters are what the user sees: a flag is one, never cut in two.
        const QString flag = u"🇯🇵"_qs;
        QString flags;
        for (int i = 0; i < 121; ++i)
            flags += flag;
        const QString cut = queueNoticeRowText(flags);
        // 121 flags are cut to 120, and the ellipsis makes 121 again. The next check rules out a
        // half flag in front of it.
        QCOMPARE(text::graphemeCount(cut), 121);
        QVERIFY(cut.endsWith(flag + u'…'));

        // The reply block goes before the cut.
        const QString reply = ConversationReplyPrompt::compose(
                u"  "_qs + exact + u"c"_qs, {ConversationAnnotation {u"a quote"_qs, u"why?"_qs}});
        // Makes sure that the composed text really starts with a reply block; otherwise the next
        // check would not exercise its removal.
        QVERIFY(reply.startsWith(ConversationReplyPrompt::openingTag));
        // What remains of the reply is two blanks, 120 letters and a "c". The result starts with
        // the first letter, so the blanks are dropped before counting, and the "c" is the 121st
        // character that brings on the cut.
        QCOMPARE(queuedDraftDisplayText(reply), exact + u'…');
        QCOMPARE(queuedDraftDisplayText(u"short"_qs), u"short"_qs);
        QCOMPARE(queuedDraftDisplayText(QString()), QString());
    }

    void noticeTextsFollowTheLanguageCode_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("draftTitle");
        // Both Chinese locales expect the same text, since the choice is made by language and not
        // by region or script.
        QTest::newRow("traditional chinese") << u"zh_TW"_qs << u"已加入待发队列(待当前任务收尾)"_qs;
        QTest::newRow("simplified chinese") << u"zh_CN"_qs << u"已加入待发队列(待当前任务收尾)"_qs;
        QTest::newRow("japanese") << u"ja_JP"_qs
                                  << u"キュー待機中（現在のタスクが落ち着いたら送信）"_qs;
        // A language without texts of its own falls back to English, and so does the C locale.
        QTest::newRow("french") << u"fr_FR"_qs << u"Queued (waiting for current task to settle)"_qs;
        QTest::newRow("c locale") << u"C"_qs << u"Queued (waiting for current task to settle)"_qs;
    }
    void noticeTextsFollowTheLanguageCode()
    {
        QFETCH(QString, locale);
        QFETCH(QString, draftTitle);
        // A default-constructed QLocale is a copy of the current default, which makes it the value
        // to put back.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        const QueueNoticeTexts texts = QueueNoticeTexts::current();
        // The default is restored before the first check, because a failing QCOMPARE returns from
        // the function at once and would leave the changed locale to the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(texts.draftTitle, draftTitle);
        // Ctrl stands for the Command key in every language.
        QVERIFY2(texts.sendNowHint.startsWith(u"Ctrl+Enter"), qPrintable(texts.sendNowHint));
        QVERIFY(texts.editHint.startsWith(u"↑"));
    }

    void popQueueFlag()
    {
        ComposerKeyState &state = ComposerKeyState::shared();
        // The key state is one object for the whole process. It starts from a known value here, so
        // that an earlier test cannot make the first check pass.
        state.setCanPopQueue(false);
        syncComposerKeyState(state, true, true, 1);
        QVERIFY(state.canPopQueue());
        // A screen that does not own the key state leaves it alone.
        syncComposerKeyState(state, false, false, 0);
        QVERIFY(state.canPopQueue());
        // The owner with nothing queued takes the flag down again; the count is what differs from
        // the first call.
        syncComposerKeyState(state, true, true, 0);
        QVERIFY(!state.canPopQueue());
        syncComposerKeyState(state, true, true, 2);
        // Two drafts are still queued, so the flag falls because of the third argument alone. The
        // call before it raises the flag first, or this check would prove nothing.
        syncComposerKeyState(state, true, false, 2);
        QVERIFY(!state.canPopQueue());
    }

    void feedFollowsTheShownConversation()
    {
        chattest::Fixture f;
        auto &model = f.model;
        // The agents and the session are set before the feed is attached, so the feed has to pick
        // up a conversation that is already shown and not wait for a change.
        model.setAgents({Model::AgentItem::defaultAgent(), chattest::agent(u"writer"_qs)});
        model.setSelectedAgent(chattest::agent(u"writer"_qs));
        model.setCurrentSessionID(u"S"_qs);

        QueueNoticeFeed feed;
        feed.setViewModel(&model);
        QueuedDraftListModel &drafts = *feed.queuedDrafts();
        QueueExternalMessageModel &external = *feed.externalMessages();
        const QAbstractItemModelTester draftsTester(
                &drafts, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester externalTester(
                &external, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Returns the ids in row order, so a comparison checks the order of the drafts as well as
        // their presence.
        const auto draftIDs = [&drafts] {
            QStringList ids;
            for (int row = 0; row < drafts.rowCount(); ++row)
                ids.append(drafts.index(row).data(QueuedDraftListModel::DraftIDRole).toString());
            return ids;
        };
        QCOMPARE(external.rowCount(), 0);
        QCOMPARE(drafts.rowCount(), 0);
        // This spy runs through every later change of store and session up to its check, which
        // comes before the view model is taken away.
        QSignalSpy resets(&drafts, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&drafts, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&drafts, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&drafts, &QAbstractItemModel::rowsRemoved);

        // Both sessions are filled in one update, but only the drafts under the key of the shown
        // session may appear. The draft keys carry the prefix "session:" before the id.
        model.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems({queued(u"d1"_qs, u"first"_qs), queued(u"d2"_qs, u"second"_qs)},
                           u"session:S"_qs);
            store.setItems({queued(u"o1"_qs, u"elsewhere"_qs)}, u"session:T"_qs);
        });
        QCOMPARE(draftIDs(), (QStringList {u"d1"_qs, u"d2"_qs}));
        QCOMPARE(drafts.index(1).data(QueuedDraftListModel::DisplayTextRole).toString(),
                 u"second"_qs);
        QCOMPARE(drafts.index(1).data(QueuedDraftListModel::TextRole).toString(), u"second"_qs);

        // A draft whose text changes is changed where it is; the other row
        // and the delegates stay.
        inserted.clear();
        model.updateQueuedDraftMessageStore([](Model::QueuedDraftStore &store) {
            store.setItems(
                    {queued(u"d1"_qs, u"first, reworded"_qs), queued(u"d2"_qs, u"second"_qs)},
                    u"session:S"_qs);
        });
        // The spy for changes is not cleared beforehand, so a count of 1 also proves that the
        // first fill came as inserted rows and not as changed ones.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(drafts.index(0).data(QueuedDraftListModel::DisplayTextRole).toString(),
                 u"first, reworded"_qs);
        QVERIFY(inserted.isEmpty());
        QVERIFY(removed.isEmpty());

        // Unlike the drafts, external messages are stored under the bare session id, without the
        // prefix.
        model.updateExternalQueuedMessageStore([](ExternalQueuedMessageStore &store) {
            ExternalQueuedMessage message;
            message.id = u"x1"_qs;
            message.source = u" SLACK\n"_qs;
            message.text = u"Add the March numbers"_qs;
            store.enqueue(message, u"S"_qs);
        });
        QCOMPARE(external.rowCount(), 1);
        QCOMPARE(external.index(0).data(QueueExternalMessageModel::MessageIDRole).toString(),
                 u"x1"_qs);
        // The stored source keeps its blanks and capitals; the label role gives it in the form
        // that externalChannelLabel makes.
        QCOMPARE(external.index(0).data(QueueExternalMessageModel::LabelRole).toString(),
                 u"Slack"_qs);
        QCOMPARE(external.index(0).data(QueueExternalMessageModel::TextRole).toString(),
                 u"Add the March numbers"_qs);

        // Another session shows its own queues at once: rows go and come,
        // the list is never reset.
        model.setCurrentSessionID(u"T"_qs);
        QCOMPARE(draftIDs(), QStringList {u"o1"_qs});
        QCOMPARE(external.rowCount(), 0);
        QVERIFY(!removed.isEmpty());
        // Without a session id there is no external notice.
        model.setCurrentSessionID(std::nullopt);
        QCOMPARE(external.rowCount(), 0);
        QCOMPARE(resets.size(), 0);

        // The flag is lowered first, so that a true value below can come only from this feed's own
        // call.
        ComposerKeyState::shared().setCanPopQueue(false);
        model.setCurrentSessionID(u"S"_qs);
        // The feed supplies the number of drafts itself. Session S is shown again with its two
        // drafts, so the flag goes up.
        feed.syncComposerKeyState(true, true);
        QVERIFY(ComposerKeyState::shared().canPopQueue());
        // Taking the view model away empties the list but does not touch the key state. The flag
        // falls only with the next sync, which then counts no drafts.
        feed.setViewModel(nullptr);
        QCOMPARE(drafts.rowCount(), 0);
        feed.syncComposerKeyState(true, true);
        QVERIFY(!ComposerKeyState::shared().canPopQueue());
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRunStatus)
#include "tst_run_status_line.moc"
