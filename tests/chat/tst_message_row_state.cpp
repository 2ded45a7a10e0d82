// One native message row: expansion rules, the bubble's text, the editor's
// notifications and send, the copy check mark, the provided actions and the
// time text, and a run of tool calls.
#include "chat/messagelist/MessageRowState.h"
#include "chat/transcript/MessageActions.h"
#include "chat/transcript/MessageNavigation.h"
#include "core/ToolLabels.h"
#include "design/markdown/StyledText.h"
#include "platform/AppNotifications.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>
#include <limits>

// Feeds MessageRowContent values to a MessageRowState through setContent and checks what the row
// then reports through its getters, signals and list models. The message id links successive
// calls: content with the same id updates the row and keeps what the user toggled, while a new id
// starts the row over. Pure rules, such as line limits and time texts, are static or free
// functions checked from data tables. Only the edit test needs a QML engine, since the row finds
// its actions on a host item; its inline QML imports Vantor.Chat, which must be linked in by the
// plugin imports here.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

// The author id decides how the row behaves: the tests use "local" for the user's own message and
// "agent-a" for a reply. The default id matters too, because two contents built without an id
// count as the same message, so a test that wants a fresh row must pass another one.
MessageRowContent rowContentOf(const QString &author, const QString &content,
                               const QString &id = u"s-1"_qs)
{
    MessageRowContent c;
    c.message.id = id;
    c.message.author.id = author;
    c.message.author.name = u"Ada"_qs;
    c.message.content = content;
    return c;
}

// The lines are short on purpose: 11 of them joined by a line feed make 11 × 4 + 10 = 54
// characters, far below the 400-character limit, so a result built from them depends on the line
// count alone.
QString joinedLines(int count, const QString &separator = u"\n"_qs)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << u"line"_qs;
    return lines.join(separator);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and reads its values
// with QFETCH, so column names and types must match in both.
class TestMessageRowState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows sit on both sides of the two limits: more than 10 lines, or more than 400 characters,
    // makes a bubble expandable. Characters are counted as a reader sees them and not as QString
    // units: 400 flags take 1,600 UTF-16 units and still stay within the limit.
    void userExpansion_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("expands");
        QTest::newRow("10 lines") << joinedLines(10) << false;
        QTest::newRow("11 lines") << joinedLines(11) << true;
        // A single line, so only the length limit can trigger here.
        QTest::newRow("401 characters") << QString(401, u'x') << true;
        QTest::newRow("400 characters") << QString(400, u'x') << false;
        // CR LF does not split: one piece of 11 × 4 + 10 characters.
        QTest::newRow("11 CR LF lines") << joinedLines(11, u"\r\n"_qs) << false;
        QTest::newRow("a CR LF b") << u"a\r\nb"_qs << false;
        // 400 flags of two scalars each are 400 characters.
        QTest::newRow("400 flags")
                << QString::fromUcs4(U"\U0001F1E9\U0001F1EA").repeated(400) << false;
    }
    void userExpansion()
    {
        QFETCH(QString, content);
        QFETCH(bool, expands);
        QCOMPARE(MessageRowState::userBubbleNeedsExpansion(content), expands);
    }

    // A bubble is left out when there is no text, or when the text is just the bracketed note that
    // stands for attached files.
    void bubbleText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("shown");
        QTest::newRow("text") << u"hi"_qs << true;
        QTest::newRow("attached files") << u"[Attached files]"_qs << false;
        QTest::newRow("user attached") << u"[User attached 2 files]"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void bubbleText()
    {
        QFETCH(QString, content);
        QFETCH(bool, shown);
        QCOMPARE(MessageRowState::showsBubbleText(content), shown);
    }

    // A reply is limited by its parsed blocks as well as by its length. The first part uses short
    // paragraphs, so that only the number of blocks can matter; the last part uses one long text
    // with no parsed content set.
    void agentExpansion()
    {
        MessageRowState state;
        MessageRowContent content = rowContentOf(u"agent-a"_qs, u"x"_qs);
        QStringList paragraphs;
        for (int i = 0; i < 21; ++i)
            paragraphs << u"p%1"_qs.arg(i);
        // Blank lines separate the paragraphs, so the 21 of them parse to 21 blocks, one more than
        // the 20 shown while collapsed. The plain content stays "x" and has no say in the result.
        content.renderedContent = ParsedMarkdown::parse(paragraphs.join(u"\n\n"_qs));
        state.setContent(content);
        QVERIFY(state.needsExpansion());
        QCOMPARE(state.shownBlocks().value<QList<ParsedMarkdownBlock>>().size(), 20);
        state.toggleExpanded();
        QCOMPARE(state.shownBlocks().value<QList<ParsedMarkdownBlock>>().size(), 21);

        // Twenty blocks is exactly the limit, so nothing would be hidden and no expansion is
        // offered, even though the row was expanded just before.
        content.renderedContent->blocks.removeLast();
        state.setContent(content);
        QVERIFY(!state.needsExpansion());

        // 1,200 three-byte characters: all shown, still offered.
        state.setContent(rowContentOf(u"agent-a"_qs, QString(1200, QChar(0x20AC)), u"other"_qs));
        QVERIFY(state.needsExpansion());
        // The row was expanded under the id "s-1"; the new id "other" has to drop that, or a
        // reused row would open another message already expanded.
        QVERIFY(!state.isExpanded());
    }

    // Follows one edit from opening the editor to sending, then the cases that withdraw or reset
    // it. Declaration order matters for lifetimes: the edit action is created before the engine
    // and item that refer to it, and the state after its host item, so each is destroyed before
    // what it points to.
    void editorPostsAndSends()
    {
        QList<std::pair<QString, QString>> edits;
        // The first callback records what is sent. The second, the action's own test of a message,
        // accepts every message, so when offersEdit turns false further down, the cause is
        // streaming or the author and not this action.
        EditMessageAction edit(
                [&](const Message &m, const QString &text) {
                    edits.append({m.id, text});
                },
                [](const Message &) { return true; });
        QQmlEngine engine;
        // The property has to exist before the component is created, because the inline QML binds
        // to rowEdit by name. The context does not take ownership of the object, which stays on
        // the stack.
        engine.rootContext()->setContextProperty(u"rowEdit"_qs, &edit);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantor.Chat\n"
                          "Item { MessageActions.editMessageAction: rowEdit }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        // If the QML fails to load, create() gives null and the cast does as well; the component's
        // error string then says why in the test log.
        QVERIFY2(item, qPrintable(component.errorString()));
        // Passing false asks for the attached object only if it already exists. A null result
        // would mean the QML above never set the action, instead of being hidden by a new, empty
        // object.
        auto *attached = qobject_cast<MessageActionsAttached *>(
                qmlAttachedPropertiesObject<MessageActions>(item, false));
        QVERIFY(attached);

        MessageRowState state;
        // The row looks up its actions through the host item's attached object, which is why
        // switching streaming on that object later changes what the state offers.
        state.setHost(item);
        state.setContent(rowContentOf(u"local"_qs, u"first words"_qs));
        QVERIFY(state.offersEdit());
        // The QML sets an edit action and no retry action, so retry is not offered.
        QVERIFY(!state.offersRetry());
        // The notification object is shared by the whole process, so the spy is attached just
        // before the editor opens, and the count of one covers this step alone.
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdMessageEditingChanged);
        state.beginEditing();
        QVERIFY(state.isEditing());
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.last().first().toMap(),
                 MessageNavigation::editingInfo(u"s-1"_qs, true, u"first words"_qs));

        // A draft of only spaces and line breaks counts as blank. Submitting it sends nothing and
        // leaves the editor open, so the user does not lose their place.
        state.setEditText(u"  \n "_qs);
        QVERIFY(state.isEditTextBlank());
        state.submitEdit();
        QVERIFY(edits.isEmpty());
        QVERIFY(state.isEditing());

        state.setEditText(u"  better words\n"_qs);
        state.submitEdit();
        // The text is trimmed before it is sent: "  better words\n" arrives as "better words",
        // together with the id of the message being edited.
        QCOMPARE(edits, (QList<std::pair<QString, QString>> {{u"s-1"_qs, u"better words"_qs}}));
        QVERIFY(!state.isEditing());
        QCOMPARE(posted.last().first().toMap(), MessageNavigation::editingInfo(u"s-1"_qs, false));
        // The notification for closing carries no content key at all, whereas the opening one
        // carried the message text. A receiver can therefore not rely on the key being there.
        QVERIFY(!posted.last().first().toMap().contains(u"content"_qs));

        // While a reply streams neither action is offered.
        attached->setIsStreaming(true);
        QVERIFY(!state.offersEdit());
        // Another message starts from the initial state.
        attached->setIsStreaming(false);
        state.beginEditing();
        // The editor is open on "s-1" when content for "s-2" arrives. It must close, or the draft
        // of one message could be submitted against another.
        state.setContent(rowContentOf(u"local"_qs, u"x"_qs, u"s-2"_qs));
        QVERIFY(!state.isEditing());
        // An agent's message never offers edit.
        state.setContent(rowContentOf(u"agent-a"_qs, u"x"_qs, u"s-3"_qs));
        QVERIFY(!state.offersEdit());
    }

    // Checks the timing with a real clock, so it takes about 1.5 s to run.
    void copyCheckMarkLastsFromTheFirstPress()
    {
        MessageRowState state;
        state.setContent(rowContentOf(u"agent-a"_qs, u"copy me"_qs));
        QElapsedTimer clock;
        // Started before the copy, so the measured time is never shorter than the time the mark
        // was really shown, and the lower bound below cannot fail because of a slow start.
        clock.start();
        state.copyMessage();
        QVERIFY(state.copied());
        QCOMPARE(QGuiApplication::clipboard()->text(), u"copy me"_qs);
        // A second press while the mark shows changes nothing, so the mark's
        // 1.5 s still count from the first: it goes once, no sooner.
        QSignalSpy changed(&state, &MessageRowState::stateChanged);
        state.copyMessage();
        QCOMPARE(changed.size(), 0);
        // Ten seconds is only a ceiling for slow machines; the wait ends as soon as the mark is
        // gone.
        QTRY_VERIFY_WITH_TIMEOUT(!state.copied(), 10000);
        // A coarse timer may end up to 5% early.
        QVERIFY(clock.elapsed() >= 1425);
        // The spy was attached after the first press and the second press emitted nothing, so the
        // single signal is the mark going away.
        QCOMPARE(changed.size(), 1);
        // The menu's copy leaves the mark alone.
        state.copyToClipboard();
        QVERIFY(!state.copied());
    }

    // The current time and the locale are passed in, so the result depends neither on the day the
    // test runs nor on the system's language. A time on the same day as now shows no month; one
    // from the day before shows its date as well.
    void formattedTime()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(15, 0));
        const QString today = MessageRowState::formattedTime(
                QDateTime(QDate(2026, 3, 4), QTime(9, 5)), now, english);
        const QString yesterday = MessageRowState::formattedTime(
                QDateTime(QDate(2026, 3, 3), QTime(9, 5)), now, english);
        // Only parts of the text are compared, which leaves separators and the AM or PM spelling
        // to the locale data. In the second text the digit 3 has to come from the day, since
        // neither 9:05 nor 2026 contains one.
        QVERIFY2(today.contains(u"9:05"_qs) && !today.contains(u"Mar"_qs), qPrintable(today));
        QVERIFY2(yesterday.contains(u"Mar"_qs) && yesterday.contains(u"3"_qs)
                         && yesterday.contains(u"9:05"_qs),
                 qPrintable(yesterday));
        // An invalid date gives an empty text.
        QVERIFY(MessageRowState::formattedTime(QDateTime(), now).isEmpty());
    }

    // The action's type and its details arrive separately: an action can be of the approval type
    // while its details are still unset, and approvalInfo is then an empty map, not a map of empty
    // values.
    void agentActions()
    {
        MessageRowState state;
        MessageRowContent content = rowContentOf(u"agent-a"_qs, u"x"_qs);
        AgentAction approval;
        approval.type = AgentAction::ActionType::approval;
        content.message.agentAction = approval;
        state.setContent(content);
        QCOMPARE(state.actionType(), u"approval"_qs);
        QVERIFY(state.approvalInfo().isEmpty());
        ApprovalInfo info;
        info.requestID = u"r"_qs;
        info.tool = u"bash"_qs;
        content.message.agentAction->approval = info;
        state.setContent(content);
        QCOMPARE(state.approvalInfo().value(u"requestID"_qs).toString(), u"r"_qs);
        // An approval does not bring up the confirm choice; only the confirmCancel action set
        // below does.
        QVERIFY(!state.offersConfirm());
        AgentAction confirm;
        confirm.type = AgentAction::ActionType::confirmCancel;
        content.message.agentAction = confirm;
        QSignalSpy changed(&state, &MessageRowState::contentChanged);
        state.setContent(content);
        // At least one signal is required but the exact number is left open, so a single
        // setContent may notify more than once.
        QVERIFY(changed.size() >= 1);
        QVERIFY(state.offersConfirm());
    }

    // The height of a rich text's first lines: the line limit the views
    // show collapsed text at.
    void richTextLinesHeight_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("shown");
        QTest::newRow("more lines than the limit") << 15 << 10 << 10;
        QTest::newRow("as many as the limit") << 10 << 10 << 10;
        QTest::newRow("fewer") << 3 << 10 << 3;
        QTest::newRow("one line of one") << 1 << 1 << 1;
        QTest::newRow("120 of 200") << 200 << 120 << 120;
    }

    // Pixel heights differ between fonts and platforms, so the result is turned back into a number
    // of lines. The unlimited height divided by the line count gives one line's height; with 15
    // lines and a limit of 10, the limited height is about 10/15 of the whole and comes out as 10.
    void richTextLinesHeight()
    {
        QFETCH(int, lines);
        QFETCH(int, limit);
        QFETCH(int, shown);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << u"Line **%1**"_qs.arg(i);
        const QString markup = styledTextMarkup(parseInlineMarkdown(text.join(u'\n')));
        QFont font;
        font.setPixelSize(15);
        // A limit of a million lines is as good as none here. The width of 500 lets each short
        // line fit without wrapping, which the division by the line count below relies on.
        const double whole = MessageRowState::richTextLinesHeight(markup, font, 500, 1'000'000);
        const double height = MessageRowState::richTextLinesHeight(markup, font, 500, limit);
        QVERIFY(whole > 0);
        // Rounding absorbs small differences between the average line height and that of the first
        // lines.
        QCOMPARE(qRound(height / (whole / lines)), shown);
        // Wrapping counts: at a narrow width one line of text takes several.
        const QString wide = styledTextMarkup(StyledText::plain(QString(200, u'x')));
        // The text has no spaces to break at and is far wider than 100 pixels, so a limit of one
        // line has to cut it.
        QVERIFY(MessageRowState::richTextLinesHeight(wide, font, 100, 1)
                < MessageRowState::richTextLinesHeight(wide, font, 100, 1000));
    }

    // The summary line names the running call (the last that runs) while the
    // block runs and counts the steps after; a failed or denied call marks
    // it. The calls are listed while one runs, until the summary is clicked,
    // and a new message starts from that rule again.
    void toolSteps()
    {
        // Builds one call. The name doubles as the id, so calls in the same block need different
        // names, and args is left unset unless a text is given.
        const auto tool = [](const QString &name, ToolRunStatus status,
                             std::optional<double> elapsed, const QString &args = {}) {
            ToolEntrySnapshot entry;
            entry.id = name;
            entry.name = name;
            entry.status = status;
            entry.elapsed = elapsed;
            if (!args.isNull())
                entry.args = args;
            return entry;
        };
        MessageRowState state;
        // The tester listens to the model for the rest of the test and reports a wrong insert,
        // remove or change signal as a test failure. It is therefore attached before the first
        // content arrives.
        const QAbstractItemModelTester tester(
                state.toolStepModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        MessageRowContent content = rowContentOf(u"agent-a"_qs, QString());
        state.setContent(content);
        // With empty content and no tool block the row has neither text nor steps to show.
        QVERIFY(!state.hasToolSteps() && !state.hasText() && !state.toolStepsShown());
        QVERIFY(state.toolSummary().isEmpty() && state.toolSteps().isEmpty());

        ToolBlockSnapshot block;
        block.id = u"b"_qs;
        // The running call stands between two finished ones, so the summary must pick it by its
        // status and not by its position. Only the finished calls have a time: 0.25 + 2 = 2.25
        // seconds, which the group shows as "2.3s".
        block.tools = {
                tool(u"first_tool"_qs, ToolRunStatus::completed, 0.25, u"{\"path\":\"a.md\"}"_qs),
                tool(u"second_tool"_qs, ToolRunStatus::running, std::nullopt),
                tool(u"third_tool"_qs, ToolRunStatus::completed, 2)};
        content.message.toolBlock = block;
        state.setContent(content);
        QVERIFY(state.hasToolSteps());
        QCOMPARE(state.toolSummary(), u"second_tool"_qs);
        QCOMPARE(state.toolSummaryState(), u"running"_qs);
        QCOMPARE(state.toolElapsed(), u"2.3s"_qs);
        // A running group whose calls have told no time yet shows none, not
        // "0.0s".
        {
            // A second state with its own copy of the content keeps these cases from touching the
            // expansion and steps of the outer one, which is checked again after this block.
            MessageRowState running;
            MessageRowContent only = content;
            only.message.toolBlock->tools = {tool(u"slow"_qs, ToolRunStatus::running, {})};
            running.setContent(only);
            QCOMPARE(running.toolSummary(), u"slow"_qs);
            QVERIFY(running.toolElapsed().isEmpty());
            // Stopped before its result came: the closed block's call did
            // not finish, so it reads as stopped, not done, and with no
            // "0.0s"; a finished call beside it keeps its time.
            only.message.toolBlock->endedAt = QDateTime::currentDateTimeUtc();
            // An explicit zero, unlike the missing value before, would format as "0.0s" if the
            // stopped call were not left out.
            only.message.toolBlock->tools[0].elapsed = 0;
            running.setContent(only);
            QCOMPARE(running.toolSummary(), u"1 step"_qs);
            // The entry's own status is still running; it is the block's end time that turns it
            // into stopped, for the summary and for the step alike.
            QCOMPARE(running.toolSummaryState(), u"stopped"_qs);
            QVERIFY(running.toolElapsed().isEmpty());
            QCOMPARE(running.toolSteps().at(0).state, u"stopped"_qs);
            QVERIFY(running.toolSteps().at(0).elapsed.isEmpty());
            only.message.toolBlock->tools.prepend(tool(u"quick"_qs, ToolRunStatus::completed, 0.5));
            running.setContent(only);
            QCOMPARE(running.toolSummaryState(), u"stopped"_qs);
            // The finished call gives 0.5 seconds and the stopped one adds nothing. One stopped
            // call is enough to mark the whole group, though the finished step keeps an empty
            // state.
            QCOMPARE(running.toolElapsed(), u"0.5s"_qs);
            QVERIFY(running.toolSteps().at(0).state.isEmpty());
        }
        QVERIFY(state.toolStepsShown());
        const QList<ToolStepRow> steps = state.toolSteps();
        QCOMPARE(steps.size(), 3);
        // The detail is the path taken from the call's JSON arguments.
        QCOMPARE(steps.at(0).detail, u"a.md"_qs);
        QCOMPARE(steps.at(0).elapsed, u"0.3s"_qs);
        QCOMPARE(steps.at(1).state, u"running"_qs);
        QVERIFY(steps.at(1).elapsed.isEmpty());
        ToolStepListModel &model = *state.toolStepModel();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0).data(ToolStepListModel::NameRole).toString(), u"first_tool"_qs);
        QCOMPARE(model.index(1).data(ToolStepListModel::StepStateRole).toString(), u"running"_qs);

        QSignalSpy changed(&state, &MessageRowState::stateChanged);
        // The calls are listed by default while one runs, so the first click hides them.
        state.toggleToolSteps();
        QVERIFY(!state.toolStepsShown());
        QCOMPARE(changed.size(), 1);

        // Done, with a denied call: counted, marked, and still as clicked;
        // the call's row changes where it is.
        QSignalSpy stepChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy stepsRemoved(&model, &QAbstractItemModel::rowsRemoved);
        block.tools[1].status = ToolRunStatus::denied;
        block.endedAt = QDateTime::currentDateTimeUtc();
        content.message.toolBlock = block;
        state.setContent(content);
        // The ids are the same as before and only the second call differs, so exactly one row,
        // number 1, reports a change.
        QCOMPARE(stepChanged.size(), 1);
        QCOMPARE(stepChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QVERIFY(stepsRemoved.isEmpty());
        QCOMPARE(state.toolSummary(), u"3 steps"_qs);
        // A denied call shows as "error" in the summary, while its own step keeps the more exact
        // "denied".
        QCOMPARE(state.toolSummaryState(), u"error"_qs);
        QCOMPARE(state.toolSteps().at(1).state, u"denied"_qs);
        QVERIFY(!state.toolStepsShown());
        state.toggleToolSteps();
        QVERIFY(state.toolStepsShown());

        // Another message: one completed step, listed only when asked.
        block.tools = {tool(u"first_tool"_qs, ToolRunStatus::completed, 0.1)};
        // The list was just opened by a click, and the block still has its id and end time. Only
        // the message id changes, and that alone brings the default back: hidden, as nothing runs.
        content.message.id = u"s-2"_qs;
        content.message.toolBlock = block;
        state.setContent(content);
        QCOMPARE(state.toolSummary(), u"1 step"_qs);
        QVERIFY(state.toolSummaryState().isEmpty());
        QVERIFY(!state.toolStepsShown());
    }

    // The sent attachments: keyed by id, a thumbnail or a file path where
    // there is one, a re-sent message changes a row in place, the count
    // follows.
    void attachments()
    {
        // The optional arguments keep "no thumbnail" and "no path" apart from empty strings, so
        // that the roles for missing values can be checked.
        const auto attachment = [](const QString &id, std::optional<QString> thumbnail,
                                   std::optional<QString> path) {
            Attachment sent;
            sent.id = id;
            sent.filename = id + u".png"_qs;
            sent.byteSize = 2048;
            sent.thumbnailData = std::move(thumbnail);
            sent.filePath = std::move(path);
            return sent;
        };
        MessageRowState state;
        SentAttachmentListModel &model = *state.attachmentModel();
        const QAbstractItemModelTester tester(
                &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&model, &SentAttachmentListModel::countChanged);
        MessageRowContent content = rowContentOf(u"local"_qs, u"see"_qs);
        state.setContent(content);
        QCOMPARE(model.count(), 0);
        content.message.attachments =
                QList<Attachment> {attachment(u"a"_qs, u"iVBOR"_qs, std::nullopt),
                                   attachment(u"b"_qs, std::nullopt, u"/tmp/b.pdf"_qs)};
        state.setContent(content);
        QCOMPARE(model.count(), 2);
        // Two rows arrive with one count signal, and the earlier content without attachments gave
        // none.
        QCOMPARE(counted.size(), 1);
        // Makes a new index for each read, so a value read after an update is the current one.
        const auto at = [&model](int row, SentAttachmentListModel::Role role) {
            return model.index(row).data(role);
        };
        QCOMPARE(at(0, SentAttachmentListModel::AttachmentIDRole).toString(), u"a"_qs);
        QCOMPARE(at(0, SentAttachmentListModel::FilenameRole).toString(), u"a.png"_qs);
        QCOMPARE(at(0, SentAttachmentListModel::ByteSizeRole).toDouble(), 2048.0);
        QVERIFY(at(0, SentAttachmentListModel::HasThumbnailRole).toBool());
        QCOMPARE(at(0, SentAttachmentListModel::ThumbnailDataRole).toString(), u"iVBOR"_qs);
        // A missing path reads as an empty string; a missing thumbnail is told by its own role,
        // below.
        QCOMPARE(at(0, SentAttachmentListModel::FilePathRole).toString(), QString());
        QVERIFY(!at(1, SentAttachmentListModel::HasThumbnailRole).toBool());
        QCOMPARE(at(1, SentAttachmentListModel::FilePathRole).toString(), u"/tmp/b.pdf"_qs);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        (*content.message.attachments)[1].filePath = u"/tmp/moved.pdf"_qs;
        state.setContent(content);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        // The ids "a" and "b" match the existing rows, so the new path is written to row 1 and
        // nothing is removed.
        QVERIFY(removed.isEmpty());
        QCOMPARE(at(1, SentAttachmentListModel::FilePathRole).toString(), u"/tmp/moved.pdf"_qs);

        content.message.attachments.reset();
        state.setContent(content);
        QCOMPARE(model.count(), 0);
        // The second signal comes from clearing the list. The change of path in between did not
        // alter the count and so gave none.
        QCOMPARE(counted.size(), 2);
    }

    // The reply's citations, as the content brings them; a row given
    // another message shows that message's citations only, and the model
    // stays the one the view holds.
    void citations()
    {
        MessageRowState state;
        // The pointer is kept from the start, so the last check can show that new content refills
        // this model instead of replacing it.
        CitationListModel *model = state.citationModel();
        const QAbstractItemModelTester tester(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MessageRowContent content = rowContentOf(u"agent-a"_qs, u"see the sources"_qs);
        state.setContent(content);
        QCOMPARE(model->count(), 0);
        content.citations = {{1, u"Alpha"_qs, QUrl(u"https://a.example/"_qs)},
                             {2, u"Beta"_qs, QUrl(u"https://b.example/"_qs)}};
        state.setContent(content);
        QCOMPARE(state.citations(), content.citations);
        QCOMPARE(model->index(1).data(CitationListModel::TitleRole).toString(), u"Beta"_qs);
        // The same name means two things: the C++ getter returns the plain list, while the
        // property that QML reads gives the model.
        QCOMPARE(state.property("citations").value<CitationListModel *>(), model);

        state.setContent(rowContentOf(u"agent-a"_qs, u"no sources"_qs, u"other"_qs));
        QCOMPARE(model->count(), 0);
        QCOMPARE(state.citationModel(), model);
    }

    // A call's arguments read as words on its step, never as the JSON they
    // come in; a command, a path or an address is drawn as code.
    void toolArgumentReading_data()
    {
        // A known key's text stands alone, trimmed; without one, the plain arguments are listed as
        // "name: value" pairs. Text that is not a JSON object is shown as it is, trimmed and drawn
        // as code.
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("isCode");
        QTest::newRow("empty") << QString() << QString() << false;
        QTest::newRow("blank") << u"  \n"_qs << QString() << false;
        QTest::newRow("a known key") << u"{\"path\": \" notes.md \"}"_qs << u"notes.md"_qs << true;
        // The known keys in their order, whatever the object's own order.
        QTest::newRow("command before path")
                << u"{\"path\": \"a\", \"command\": \"ls\"}"_qs << u"ls"_qs << true;
        QTest::newRow("a description is words")
                << u"{\"description\": \"Tidy the folder\"}"_qs << u"Tidy the folder"_qs << false;
        QTest::newRow("a question asks in words")
                << u"{\"questions\": [{\"header\": \"Colour\", \"question\": \"Which colour?\"}]}"_qs
                << u"Which colour?"_qs << false;
        QTest::newRow("no known key: each argument by its name")
                << u"{\"action\": \"type_text\", \"app\": \"Mail\"}"_qs
                << u"action: type_text \u00b7 app: Mail"_qs << false;
        // The path is a number and not a text, so it does not count as a known key's value and
        // falls back to the list of names.
        QTest::newRow("a known key that is no text")
                << u"{\"path\": 3, \"zeta\": \"z\"}"_qs << u"path: 3 \u00b7 zeta: z"_qs << false;
        // Lists and objects are left out of the pairs, which here leaves nothing to show.
        QTest::newRow("nothing plain") << u"{\"n\": [3], \"b\": {}}"_qs << QString() << false;
        QTest::newRow("not an object") << u" [1, 2] "_qs << u"[1, 2]"_qs << true;
        QTest::newRow("not JSON") << u"plain words"_qs << u"plain words"_qs << true;
        QTest::newRow("a long text is cut")
                << (u"{\"text\": \""_qs + QString(400, u'x') + u"\"}"_qs) << QString(300, u'x')
                << false;
        // Not read: its beginning stands for it.
        const QString unread =
                u"{\"path\": \"p\", \"content\": \""_qs + QString(70000, u'y') + u"\"}"_qs;
        // The path "p" would have been the summary if this had been parsed. Past the size limit
        // the raw text is cut to 300 characters instead, braces included, and counts as code.
        QTest::newRow("too long to read") << unread << unread.left(300) << true;
    }
    void toolArgumentReading()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, summary);
        QFETCH(bool, isCode);
        // The namespace is needed: inside this class the plain name would find the test slot and
        // not the function.
        const ToolArgumentReading reading = vantor::toolArgumentReading(arguments);
        QCOMPARE(reading.text, summary);
        // With an empty summary there is nothing to draw, so the flag is not checked and its value
        // in those rows has no meaning.
        if (!summary.isEmpty())
            QCOMPARE(reading.isCode, isCode);
    }

    // The format is chosen before rounding: 9.96 is below 10 and keeps its tenths, giving "10.0s"
    // and not "10s". Minutes drop the fraction: 125.9 is 2 × 60 + 5.9 and reads "2m 5s". Negative
    // and non-finite values give an empty text.
    void formattedElapsed_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenths below 10 s") << 0.25 << u"0.3s"_qs;
        QTest::newRow("9.96 s") << 9.96 << u"10.0s"_qs;
        QTest::newRow("whole seconds from 10 s") << 12.4 << u"12s"_qs;
        QTest::newRow("a minute and more") << 125.9 << u"2m 5s"_qs;
        QTest::newRow("negative") << -1.0 << QString();
        QTest::newRow("not a number") << std::nan("") << QString();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QString();
    }
    void formattedElapsed()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(MessageRowState::formattedElapsed(seconds), text);
        // An absent time gives an empty text too; the check does not depend on the row and simply
        // repeats with each.
        QVERIFY(MessageRowState::formattedElapsed(std::nullopt).isEmpty());
    }
};

// Supplies main(), which creates the application object that the clipboard, fonts and timers need.
// The class is declared in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestMessageRowState)
#include "tst_message_row_state.moc"
