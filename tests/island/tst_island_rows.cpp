// The texts and choices of the island's rows, cards and expanded list:
// elapsed time, agent labels, status lines, the header tap, approval and
// question wording, the summary, the list and the voice-call region.

#include "island/panel/IslandListPresentation.h"
#include "island/rows/IslandSessionRowText.h"
#include "island/store/IslandMeetingControl.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>
#include <QTranslator>

using namespace vantor;
using namespace vantor::island;
namespace Row = vantor::island::IslandSessionRow;
// Both types are used as table columns, and QTest can only store a type known to the meta-type
// system.
Q_DECLARE_METATYPE(vantor::island::IslandSession)
Q_DECLARE_METATYPE(vantor::island::IslandSpriteState)
namespace List = vantor::island::IslandListPresentation;

namespace {

// A fixed moment in UTC keeps the rows free of the clock and of daylight saving changes.
QDateTime base()
{
    return QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
}

// Everything not set here keeps its default, so a row starts with no interaction, prompt, activity
// line or task counts, and each case adds just what it checks. The start minute matters only where
// rows are sorted.
IslandSession rowIn(IslandSpriteState state, const QString &id = u"s"_qs, int startMinute = 0)
{
    IslandSession row;
    row.id = id;
    row.title = u"Title"_qs;
    row.spriteState = state;
    row.startedAt = base().addSecs(startMinute * 60);
    return row;
}

// The default of two options stays within the focused layout's limit; cases about that limit pass
// 4 or 5.
Question questionWith(const QString &text, const QString &header, int options = 2)
{
    Question q;
    q.id = u"q1"_qs;
    q.question = text;
    q.header = header;
    for (int i = 0; i < options; ++i)
        q.options.append({u"Option %1"_qs.arg(i), QString(), std::nullopt, false});
    return q;
}

// Wraps the question as the single entry of a request on a waiting row, the state in which
// statusText and the focused layout look at it.
IslandSession waitingOn(const Question &question)
{
    IslandSession row = rowIn(IslandSpriteState::waiting);
    row.interaction = IslandInteraction::question({u"qu-1"_qs, {question}, std::nullopt});
    return row;
}

// Meeting control's answers, set by each case.
class FakeMeeting : public IslandMeetingControl
{
public:
    // Fixed at no prompt, so the auto-start case in headerTap cannot get its result from a request
    // ID.
    std::optional<QString> autoStartPromptRequestID() const override { return std::nullopt; }
    void clearAutoStartPrompt() override { }
    bool isActiveMeetingIslandRow(const QString &id) const override { return id == active; }
    bool isResumableSessionRow(const QString &id) const override { return id == resumable; }
    // Each id is matched by equality, so while a field is empty no row with a real id is active or
    // resumable.
    QString active;
    QString resumable;
};

// The English formats with their placeholders, as the translations give them.
class Formats final : public QTranslator
{
public:
    // Looks up by key alone and ignores context and plural count. A key missing from the table
    // gives a null string, which Qt takes as not translated, so that text falls back to its
    // source.
    QString translate(const char *, const char *key, const char *, int) const override
    {
        static const QHash<QByteArray, QString> texts {
                {"island.approval.prompt", u"Allow %1? %2"_qs},
                {"zop.micoff.row.off", u"Mic off — task keeps running · %1 or click to restore"_qs},
                {"zop.micoff.row.interrupt", u"%1 to interrupt · Esc to end the call"_qs},
                {"zop.micoff.row.hint", u"%1 to turn the mic off · Esc to end the call"_qs},
                {"island.row.youPrefix", u"You: %1"_qs},
        };
        return texts.value(key);
    }
    // No file is loaded, so the base class would report an empty translator, and installTranslator
    // asks this function.
    bool isEmpty() const override { return false; }
};

} // namespace

// Apart from formatsTakeEngineTextsVerbatim, no translator is installed, so translated texts come
// back as their source strings. That is why many expected values are keys such as
// island.row.finished, while others are plain English. A key has no placeholders, so values meant
// to be filled in cannot be seen in those cases.
class IslandRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compactElapsed_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // The unit changes exactly at 60, 3600 and 86400 seconds, and the rest is cut, not
        // rounded: 7199 s is one second short of two hours and still reads 1h.
        QTest::newRow("59 s") << qint64(59) << u"<1m"_qs;
        QTest::newRow("60 s") << qint64(60) << u"1m"_qs;
        QTest::newRow("3599 s") << qint64(3599) << u"59m"_qs;
        QTest::newRow("3600 s") << qint64(3600) << u"1h"_qs;
        QTest::newRow("7199 s") << qint64(7199) << u"1h"_qs;
        QTest::newRow("86399 s") << qint64(86399) << u"23h"_qs;
        QTest::newRow("86400 s") << qint64(86400) << u"1d"_qs;
        // Three days are 259200 s; the five seconds left over are dropped.
        QTest::newRow("259205 s") << qint64(259205) << u"3d"_qs;
        // A start in the future, as after a clock change, reads like a fresh one instead of
        // showing a negative time.
        QTest::newRow("5 s ahead") << qint64(-5) << u"<1m"_qs;
        QTest::newRow("a day ahead") << qint64(-86400) << u"<1m"_qs;
    }
    void compactElapsed()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(Row::compactElapsed(base(), base().addSecs(seconds)), text);
    }

    void agentsOfTheOwner()
    {
        IslandSession row = rowIn(IslandSpriteState::done);
        const QHash<QString, QString> names {{u"writer"_qs, u"Writer"_qs}};
        // The listed agent's display name differs from the one in names, so the checks can tell
        // which source was used.
        Row::AgentItem listed;
        listed.id = u"writer"_qs;
        listed.name = u"writer"_qs;
        listed.displayName = u"The Writer"_qs;
        listed.avatar = u"w.png"_qs;

        row.ownerScope = SessionScope::named(u"writer"_qs);
        QCOMPARE(Row::agentLabel(row, names), u"Writer"_qs);
        // With no entry in names the label falls back to the agent's id.
        QCOMPARE(Row::agentLabel(row, {}), u"writer"_qs);
        QCOMPARE(Row::suggestionAgent(row), std::optional<QString>(u"writer"_qs));
        // A listed agent is returned whole, with its own display name and avatar, and names is not
        // applied over it.
        QCOMPARE(Row::avatarAgent(row, {{u"writer"_qs, listed}}, names), listed);
        // For an agent that is not listed, an item is built from the scope's id and the label from
        // names, and the avatar stays unset.
        const Row::AgentItem bare = Row::avatarAgent(row, {}, names);
        QCOMPARE(bare.id, u"writer"_qs);
        QCOMPARE(bare.displayName, u"Writer"_qs);
        QVERIFY(!bare.avatar);

        row.ownerScope = SessionScope::defaultScope();
        QCOMPARE(Row::agentLabel(row, names), u"Default"_qs);
        const std::optional<QString> defaultAgent = Row::suggestionAgent(row);
        // The default scope gives an empty string, not an absent value. The unknown scope below
        // gives no value at all, so a caller must test for presence and not only for emptiness, or
        // the two become one.
        QVERIFY(defaultAgent && defaultAgent->isEmpty());
        QCOMPARE(Row::avatarAgent(row, {}, names).displayName, u"Default"_qs);
        QVERIFY(Row::avatarAgent(row, {}, names).id.isEmpty());

        row.ownerScope = SessionScope::unknown();
        QCOMPARE(Row::suggestionAgent(row), std::nullopt);
        // The label does not tell the two scopes apart: unknown also reads Default, and only
        // suggestionAgent shows the difference.
        QCOMPARE(Row::agentLabel(row, names), u"Default"_qs);
    }

    void statusText_data()
    {
        QTest::addColumn<IslandSession>("row");
        QTest::addColumn<QString>("text");
        IslandSession approval = rowIn(IslandSpriteState::waiting);
        // The line is set on purpose: an approval must win over it, while the done row further
        // down does show its line.
        approval.activityLine = u"ls"_qs;
        approval.interaction = IslandInteraction::approval({u"bash"_qs, u"ls"_qs, u"ap-1"_qs, {}});
        QTest::newRow("approval ignores its line") << approval << u"island.row.needsApproval"_qs;
        // Spaces and line ends around the header go, so the row shows one clean word.
        QTest::newRow("question header trimmed")
                << waitingOn(questionWith(u"Pick"_qs, u"  Colour \n"_qs)) << u"Colour"_qs;
        QTest::newRow("blank header")
                << waitingOn(questionWith(u"Pick"_qs, u"   "_qs)) << u"island.row.needsResponse"_qs;
        // A request with an empty question list must not be indexed; it falls back to the same
        // text as a blank header.
        IslandSession noQuestions = rowIn(IslandSpriteState::waiting);
        noQuestions.interaction = IslandInteraction::question({u"qu-2"_qs, {}, std::nullopt});
        QTest::newRow("no questions") << noQuestions << u"island.row.needsResponse"_qs;
        QTest::newRow("done, no line")
                << rowIn(IslandSpriteState::done) << u"island.row.finished"_qs;
        // The activity line replaces the finished text; that text is only the fallback for a done
        // row without a line.
        IslandSession doneWithLine = rowIn(IslandSpriteState::done);
        doneWithLine.activityLine = u"Wrote 3 files"_qs;
        QTest::newRow("done, line") << doneWithLine << u"Wrote 3 files"_qs;
        QTest::newRow("partial") << rowIn(IslandSpriteState::partial) << u"island.row.partial"_qs;
        QTest::newRow("error") << rowIn(IslandSpriteState::error) << u"island.row.failed"_qs;
        QTest::newRow("working") << rowIn(IslandSpriteState::working) << u"island.row.working"_qs;
    }
    void statusText()
    {
        QFETCH(IslandSession, row);
        QFETCH(QString, text);
        QCOMPARE(Row::statusText(row), text);
    }

    void linesAndPills()
    {
        IslandSession row = rowIn(IslandSpriteState::partial);
        // A prompt of white space alone counts as none, so the row gets no line instead of a bare
        // prefix.
        row.lastUserPrompt = u"  \n"_qs;
        QCOMPARE(Row::youPromptLine(row), std::nullopt);
        row.lastUserPrompt = u"Fix **the** build"_qs;
        // Only the key can appear here, as no format is installed; the filled-in line is checked
        // in formatsTakeEngineTextsVerbatim.
        QCOMPARE(Row::youPromptLine(row), std::optional<QString>(u"island.row.youPrefix"_qs));

        QCOMPARE(Row::partialDetailLine(row), std::nullopt);
        row.detailLine = u"Stopped at step 2"_qs;
        QCOMPARE(Row::partialDetailLine(row), std::optional<QString>(u"Stopped at step 2"_qs));
        // The detail line is still set, so only the state hides it now.
        row.spriteState = IslandSpriteState::done;
        QCOMPARE(Row::partialDetailLine(row), std::nullopt);

        QCOMPARE(Row::taskPillText(row), std::nullopt);
        // A total of zero is treated like no total, so the pill does not read 0/0.
        row.taskTotal = 0;
        QCOMPARE(Row::taskPillText(row), std::nullopt);
        row.taskTotal = 4;
        // The completed count has not been set yet and counts as zero.
        QCOMPARE(Row::taskPillText(row), std::optional<QString>(u"0/4"_qs));
        row.taskCompleted = 3;
        QCOMPARE(Row::taskPillText(row), std::optional<QString>(u"3/4"_qs));

        QCOMPARE(Row::showAllText(1), std::nullopt);
        // The number is what lies beyond the one row already shown: 3 - 1 = 2. With a single row
        // nothing is left to show, so there is no text.
        QCOMPARE(Row::showAllText(3), std::optional<QString>(u"+2"_qs));

        row.suggestedReply = QString();
        QCOMPARE(Row::suggestion(row), std::nullopt);
        row.suggestedReply = u" yes "_qs;
        // The reply keeps its outer spaces, unlike a question header, which is trimmed; only an
        // empty reply counts as none.
        QCOMPARE(Row::suggestion(row), std::optional<QString>(u" yes "_qs));
        row.spriteState = IslandSpriteState::working;
        // A row that is working again offers no suggestion, even though the reply is still stored.
        QCOMPARE(Row::suggestion(row), std::nullopt);

        row.kind = u"schedule"_qs;
        QVERIFY(Row::showsScheduledTag(row));
        // The kind is compared with case, so this spelling is not a scheduled row.
        row.kind = u"Schedule"_qs;
        QVERIFY(!Row::showsScheduledTag(row));
    }

    void headerTap_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<IslandSpriteState>("state");
        // The action is kept as a plain int, which spares a meta-type declaration for its enum;
        // headerTap converts the result the same way before comparing.
        QTest::addColumn<int>("action");
        using A = Row::HeaderAction;
        QTest::newRow("active meeting")
                << u"meeting-1"_qs << IslandSpriteState::working << int(A::openMeetings);
        // This id has the same shape as the failed job's below, but meeting control reports it as
        // resumable, so the tap opens the session and not the job list.
        QTest::newRow("resumable")
                << u"meeting-job-9"_qs << IslandSpriteState::done << int(A::openSession);
        QTest::newRow("plain session")
                << u"s-1"_qs << IslandSpriteState::error << int(A::openSession);
        QTest::newRow("failed job")
                << u"meeting-job-2"_qs << IslandSpriteState::error << int(A::openMeetingJobs);
        // The prompt row has nothing to open, so a tap on its header does nothing.
        QTest::newRow("auto-start prompt")
                << u"meeting-autostart"_qs << IslandSpriteState::waiting << int(A::none);
    }
    void headerTap()
    {
        QFETCH(QString, id);
        QFETCH(IslandSpriteState, state);
        QFETCH(int, action);
        FakeMeeting meeting;
        meeting.active = u"meeting-1"_qs;
        meeting.resumable = u"meeting-job-9"_qs;
        QCOMPARE(int(Row::headerAction(rowIn(state, id), &meeting)), action);
    }

    void approvalWording_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("deny");
        QTest::addColumn<QString>("always");
        QTest::addColumn<bool>("subtitle");
        // One tool name has wording of its own, including a detail text; the last column says
        // whether that detail is present.
        QTest::newRow("computer use")
                << u"computer_use"_qs << u"Allow Vantor to use apps on this computer?"_qs
                << u"Cancel"_qs << u"Always Allow & Continue"_qs << true;
        // The tool name is matched with case, so this spelling gets the general wording.
        QTest::newRow("other case") << u"Computer_Use"_qs << u"island.approval.prompt"_qs
                                    << u"Deny"_qs << u"Always Allow"_qs << false;
        QTest::newRow("bash") << u"bash"_qs << u"island.approval.prompt"_qs << u"Deny"_qs
                              << u"Always Allow"_qs << false;
    }
    void approvalWording()
    {
        QFETCH(QString, tool);
        QFETCH(QString, title);
        QFETCH(QString, deny);
        QFETCH(QString, always);
        QFETCH(bool, subtitle);
        const ApprovalPresentation presentation = Row::approvalPresentation(tool);
        // The detail is passed for each tool, but the computer-use title is a fixed sentence that
        // does not contain it.
        QCOMPARE(Row::approvalTitle(tool, u"detail"_qs, presentation), title);
        QCOMPARE(presentation.allowOnceLabel, u"Allow Once"_qs);
        QCOMPARE(presentation.denyLabel, deny);
        QCOMPARE(presentation.alwaysAllowLabel, always);
        QCOMPARE(presentation.detail.has_value(), subtitle);
    }

    void alwaysAllowFlag()
    {
        IslandApproval approval {u"bash"_qs, QString(), u"ap-1"_qs, {}};
        QVERIFY(!Row::isAlwaysAllowDisabled(approval));
        QVERIFY(Row::alwaysAllowTooltip(false).isEmpty());
        // The flag is matched exactly among the approval's flags; the spelling with capitals below
        // leaves Always Allow available.
        approval.flags = {u"always_allow_disabled"_qs};
        QVERIFY(Row::isAlwaysAllowDisabled(approval));
        // The tooltip explains why the choice is blocked, so it is empty whenever the choice is
        // allowed.
        QCOMPARE(Row::alwaysAllowTooltip(true),
                 u"This tool always requires fresh approval (paid or permanent public output) "
                 "and cannot be saved as Always Allow."_qs);
        approval.flags = {u"Always_Allow_Disabled"_qs};
        QVERIFY(!Row::isAlwaysAllowDisabled(approval));
    }

    void kickerAndPrompt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("kicker");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("both") << u" Pick one "_qs << u" Colour "_qs << u"Colour"_qs
                              << u"Pick one"_qs;
        // Without a question text the header moves down to be the prompt, and the kicker is
        // emptied so that the same word is not shown twice.
        QTest::newRow("no text") << QString() << u"Colour"_qs << QString() << u"Colour"_qs;
        // White space counts as no text, and with no header to take its place both parts are
        // empty.
        QTest::newRow("blank text, no header") << u"   "_qs << QString() << QString() << QString();
        QTest::newRow("blank header") << u"Pick"_qs << u"  "_qs << QString() << u"Pick"_qs;
        // The prompt goes through the Markdown reduction, so marks and backticks do not reach the
        // card.
        QTest::newRow("markdown") << u"**Pick** `one`"_qs << u"H"_qs << u"H"_qs << u"Pick one"_qs;
    }
    void kickerAndPrompt()
    {
        QFETCH(QString, text);
        QFETCH(QString, header);
        QFETCH(QString, kicker);
        QFETCH(QString, prompt);
        const Question q = questionWith(text, header);
        QCOMPARE(Row::questionKicker(q), kicker);
        QCOMPARE(Row::questionPrompt(q), prompt);
    }

    void focusedLayoutAndDeferReasons()
    {
        // Four options are the most the focused layout accepts; five are refused below. The second
        // argument must be true as well, whatever the question holds.
        const IslandSession inlineRow = waitingOn(questionWith(u"Pick"_qs, u"Colour"_qs, 4));
        QVERIFY(Row::usesFocusedQuestionLayout(inlineRow, true));
        QVERIFY(!Row::usesFocusedQuestionLayout(inlineRow, false));
        QVERIFY(!Row::usesFocusedQuestionLayout(waitingOn(questionWith(u"P"_qs, u"C"_qs, 5)),
                                                true));

        using Reason = IslandQuestionPresentation::DeferReason;
        const QList<Question> two {questionWith(u"a"_qs, u"A"_qs), questionWith(u"b"_qs, u"B"_qs)};
        QCOMPARE(Row::deferReasonText(Reason::multipleQuestions, two),
                 u"island.question.defer.multipleQuestions"_qs);
        QCOMPARE(Row::deferReasonText(Reason::tooManyOptions, {}),
                 u"island.question.defer.tooManyOptions"_qs);
        // An unusable question gives the same text as statusText does for a row without a usable
        // header.
        QCOMPARE(Row::deferReasonText(Reason::unusable, {}), u"island.row.needsResponse"_qs);
    }

    void summary_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("arguments");
        const int working = int(IslandSpriteState::working);
        const int waiting = int(IslandSpriteState::waiting);
        const int partial = int(IslandSpriteState::partial);
        const int error = int(IslandSpriteState::error);
        const int done = int(IslandSpriteState::done);
        // With only waiting rows beside the running ones, the summary names them as waiting: two
        // running, one waiting.
        QTest::newRow("running and waiting")
                << QList<int> {working, working, waiting} << u"island.pill.runningAndWaiting"_qs
                << QList<int> {2, 1};
        // One failed row is enough to change the wording, and the waiting row is then counted
        // together with it: 1 waiting + 1 error = 2 needing attention.
        QTest::newRow("running and attention")
                << QList<int> {working, waiting, error} << u"island.pill.runningAndAttention"_qs
                << QList<int> {1, 2};
        // Partial rows count towards attention too, so two waiting and one partial make 3.
        QTest::newRow("attention") << QList<int> {waiting, waiting, partial}
                                   << u"island.pill.attention"_qs << QList<int> {3};
        QTest::newRow("waiting") << QList<int> {waiting} << u"island.pill.waiting"_qs
                                 << QList<int> {1};
        // Done rows are not counted while something runs.
        QTest::newRow("running") << QList<int> {working, done} << u"island.pill.running"_qs
                                 << QList<int> {1};
        QTest::newRow("done") << QList<int> {done, done} << u"island.pill.done"_qs << QList<int> {};
        // No sessions at all reads the same as all done, and carries no arguments.
        QTest::newRow("none") << QList<int> {} << u"island.pill.done"_qs << QList<int> {};
    }
    void summary()
    {
        QFETCH(QList<int>, states);
        QFETCH(QString, key);
        QFETCH(QList<int>, arguments);
        IslandState state;
        for (int i = 0; i < states.size(); ++i)
            state.sessions.append(rowIn(IslandSpriteState(states[i]), u"s%1"_qs.arg(i)));
        const List::Summary picked = List::summary(state);
        QCOMPARE(QString::fromLatin1(picked.key), key);
        QCOMPARE(picked.arguments, arguments);
    }

    void listedSessionsAndHeight()
    {
        IslandState state;
        // The start minutes 0, 5, 2 and 1 are out of order, so the expected lists below cannot
        // come from simply keeping the input order.
        state.sessions = {rowIn(IslandSpriteState::working, u"w"_qs, 0),
                          rowIn(IslandSpriteState::done, u"d"_qs, 5),
                          rowIn(IslandSpriteState::error, u"e"_qs, 2),
                          rowIn(IslandSpriteState::waiting, u"q"_qs, 1)};
        const auto ids = [](const QList<IslandSession> &rows) {
            QStringList out;
            for (const IslandSession &row : rows)
                out.append(row.id);
            return out;
        };
        // The done row comes last although it started latest; the other three run from the newest
        // start to the oldest, minutes 2, 1 and 0.
        QCOMPARE(ids(List::listedSessions(state, false, std::nullopt, false)),
                 (QStringList {u"e"_qs, u"q"_qs, u"w"_qs, u"d"_qs}));
        // The last argument narrows the list to rows still in progress: the failed and the done
        // row drop out, and the order of the others is kept.
        QCOMPARE(ids(List::listedSessions(state, false, std::nullopt, true)),
                 (QStringList {u"q"_qs, u"w"_qs}));
        // In focus mode the list is just the focused session, whatever else is in the state.
        QCOMPARE(ids(List::listedSessions(state, true, state.sessions[3], false)),
                 QStringList {u"q"_qs});
        // Focus mode with no session gives an empty list; it does not fall back to all rows.
        QVERIFY(List::listedSessions(state, true, std::nullopt, false).isEmpty());

        // Focus needs the first argument true and both others false; each check below breaks one
        // of these conditions.
        QVERIFY(List::isFocusMode(true, false, false));
        QVERIFY(!List::isFocusMode(true, true, false));
        QVERIFY(!List::isFocusMode(true, false, true));
        QVERIFY(!List::isFocusMode(false, false, false));

        // The height follows the content but is held between 44 and 360, so an empty list still
        // has room and a long one has to scroll.
        QCOMPARE(List::listHeight(0), 44.0);
        QCOMPARE(List::listHeight(20), 44.0);
        QCOMPARE(List::listHeight(200), 200.0);
        QCOMPARE(List::listHeight(500), 360.0);
    }

    void voiceRegion()
    {
        using C = List::VoiceRegionContent;
        using P = IslandCallPhase;
        // The first argument outranks the phase: when it is false the region is empty even during
        // a call.
        QCOMPARE(List::voiceRegionContent(false, P::onCall, true), C::empty);
        QCOMPARE(List::voiceRegionContent(true, P::starting, false), C::empty);
        QCOMPARE(List::voiceRegionContent(true, P::idle, true), C::startCall);
        QCOMPARE(List::voiceRegionContent(true, P::onCall, true), C::liveCall);

        using M = List::MicSlot;
        // Either of the first two arguments is enough for the button, and it wins over the paused
        // icon. The icon needs the third argument, and the fourth then hides it, though it did not
        // hide the button.
        QCOMPARE(List::micSlot(true, false, false, true), M::micButton);
        QCOMPARE(List::micSlot(false, true, true, false), M::micButton);
        QCOMPARE(List::micSlot(false, false, true, false), M::pausedIcon);
        QCOMPARE(List::micSlot(false, false, true, true), M::none);
    }

    void voiceStatus_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("micOff");
        QTest::addColumn<bool>("taskPending");
        QTest::addColumn<bool>("speaking");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        const int on = int(IslandCallPhase::onCall);
        const QString alt = u"Double-tap left Alt"_qs;
        // The microphone is off in this row, yet the ending text is expected: the phase is looked
        // at before the microphone.
        QTest::newRow("stopping") << int(IslandCallPhase::stopping) << true << false << false << alt
                                  << u"Dashboard.VoicePill.Ending"_qs;
        QTest::newRow("starting") << int(IslandCallPhase::starting) << false << false << false
                                  << alt << u"Dashboard.VoicePill.Connecting"_qs;
        QTest::newRow("mic off, label")
                << on << true << false << false << alt << u"zop.micoff.row.off"_qs;
        // With no trigger label there is no key to name, so the text that speaks of clicking is
        // used.
        QTest::newRow("mic off") << on << true << false << false << QString()
                                 << u"zop.micoff.row.off.click"_qs;
        // Speech comes before a pending task, as interrupting is what the trigger would do at that
        // moment.
        QTest::newRow("speaking, pending")
                << on << false << true << true << alt << u"zop.micoff.row.interrupt"_qs;
        QTest::newRow("listening")
                << on << false << false << false << alt << u"zop.micoff.row.hint"_qs;
        // Without a label a pending task decides between the hint about clicking and the plain
        // on-call text in the next row.
        QTest::newRow("pending, no label")
                << on << false << true << false << QString() << u"zop.micoff.row.hint.click"_qs;
        QTest::newRow("plain") << on << false << false << false << QString()
                               << u"zop.micoff.row.oncall"_qs;
    }
    void voiceStatus()
    {
        QFETCH(int, phase);
        QFETCH(bool, micOff);
        QFETCH(bool, taskPending);
        QFETCH(bool, speaking);
        QFETCH(QString, label);
        QFETCH(QString, text);
        List::VoiceStatus status;
        status.phase = IslandCallPhase(phase);
        status.micOff = micOff;
        status.taskPending = taskPending;
        status.speaking = speaking;
        // An empty column stands for no label; the optional is left unset, since that is what
        // selects the click wording.
        if (!label.isEmpty())
            status.triggerLabel = label;
        QCOMPARE(List::voiceStatusText(status), text);
    }

    // Engine texts go into the formats whole: markup stays text and a
    // "%1" inside a tool name or a trigger label is not filled again.
    void formatsTakeEngineTextsVerbatim()
    {
        Formats formats;
        // From here on, the formats contain real placeholders. The translator lives on the stack,
        // and its destructor takes it out of the application if a failed check returns early.
        QCoreApplication::installTranslator(&formats);
        // Both values contain placeholders, so they have to be filled in one pass. Filling in turn
        // would put the tool in first, and the second step would then replace the %1 inside the
        // tool name with "rm %1" instead of reaching the format's own %2.
        const ApprovalPresentation plain = Row::approvalPresentation(u"<b>%1%2</b>"_qs);
        QCOMPARE(Row::approvalTitle(u"<b>%1%2</b>"_qs, u"rm %1"_qs, plain),
                 u"Allow <b>%1%2</b>? rm %1"_qs);
        List::VoiceStatus status;
        status.phase = IslandCallPhase::onCall;
        status.triggerLabel = u"Double-tap left Alt"_qs;
        QCOMPARE(List::voiceStatusText(status),
                 u"Double-tap left Alt to turn the mic off · Esc to end the call"_qs);
        status.speaking = true;
        QCOMPARE(List::voiceStatusText(status),
                 u"Double-tap left Alt to interrupt · Esc to end the call"_qs);
        // Speaking is still true, so this also shows that a switched-off microphone outranks
        // speech.
        status.micOff = true;
        QCOMPARE(List::voiceStatusText(status),
                 u"Mic off — task keeps running · Double-tap left Alt or click to restore"_qs);
        status.triggerLabel = u"Ctrl+%1"_qs;
        QCOMPARE(List::voiceStatusText(status),
                 u"Mic off — task keeps running · Ctrl+%1 or click to restore"_qs);
        IslandSession row = rowIn(IslandSpriteState::working);
        row.lastUserPrompt = QString(10000, u'x');
        const std::optional<QString> line = Row::youPromptLine(row);
        // The prefix "You: " takes 5 of the 150 units, which leaves 145 for the prompt and any
        // ellipsis; without a cut, the line would be 10005 units long.
        QVERIFY(line && line->size() <= 150);
        // Removed so that the slots that run afterwards see bare source strings again.
        QCoreApplication::removeTranslator(&formats);
    }

    void startCallTitle()
    {
        // The separator appears only together with a trigger label, so a title without one does
        // not end in a dangling dot.
        QCOMPARE(List::startCallTitle(u"Talk to Writer"_qs, u"Double-tap left Alt"_qs),
                 u"Talk to Writer · Double-tap left Alt"_qs);
        QCOMPARE(List::startCallTitle(u"Talk to Default Agent"_qs, std::nullopt),
                 u"Talk to Default Agent"_qs);
    }
};

// The main without a GUI still creates a QCoreApplication, which installTranslator needs, and no
// display is required.
QTEST_GUILESS_MAIN(IslandRowsTest)
#include "tst_island_rows.moc"
