/*
 * Checks how a chat message becomes the payload a web page draws, and which attached files get an
 * image URL. Most tests start from one agent message, change the part they are about, run it
 * through MessagePayloadBuilder and compare the plain fields that come out. Callbacks set on the
 * builder supply what the message itself does not hold, such as whether a card is resolved or what
 * was chosen on it. The image tests write real files into a temporary directory that is replaced
 * before each test function and data row, because both the file's name and its content decide
 * whether it is served.
 */
#include "chat/transcript/MessagePayloadBuilder.h"
#include "chat/transcript/VantorImageSchemeHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;

namespace {

// Fixed and in UTC, so the offsets that tests add to it give the same result in any time zone.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0), Qt::UTC);
// The literal holds zero bytes. QByteArrayLiteral takes the length from the literal itself and
// keeps all 16 bytes, where a plain const char pointer would end at the first zero, after 8.
const QByteArray pngHead = QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR");

// The shared starting point: no action, tool block, attachments or annotations are set. Tests
// compare against its id directly and inside the resource id "att:s1-4:0:f1", so a change here
// reaches them. The space in the avatar URL is there for the encoding check.
Message agentMessage()
{
    Message m;
    m.id = QStringLiteral("s1-4");
    m.channelID = QStringLiteral("session:s1");
    m.author = User {QStringLiteral("agent-main"), QStringLiteral("Main"),
                     QUrl(QStringLiteral("https://example.com/a b.png")), false};
    m.content = QStringLiteral("Done.");
    m.timestamp = t0;
    return m;
}

// Type and cards are chosen independently, so a caller can build a mismatch such as a progress
// action that carries an approval. The request ids "ap-1" and "qu-1" are the ones the tests'
// callbacks answer to; other ids would make them report nothing.
AgentAction action(AgentAction::ActionType type, bool withApproval, bool withQuestion)
{
    AgentAction a;
    a.type = type;
    a.label = QStringLiteral("label");
    a.toolIcons = {QStringLiteral("terminal")};
    if (withApproval)
        a.approval = ApprovalInfo {"ap-1", "bash", "{\"command\":\"ls\"}", {}};
    if (withQuestion) {
        Question q {"q1", "Format", "Which?", false, true, {{"PDF", "Print", std::nullopt, true}}};
        a.question = QuestionInfo {"qu-1", {q}, std::nullopt};
    }
    return a;
}

} // namespace

class TestMessagePayloadBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so it is not a
    // test itself.
    void init();
    void messageFields();
    void humanAuthor_data();
    void humanAuthor();
    void resolvedFlags_data();
    void resolvedFlags();
    void cardLabels();
    void answeredCards_data();
    void answeredCards();
    void toolBlock();
    void fullImageURLs_data();
    void fullImageURLs();
    void imageSignatures_data();
    void imageSignatures();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);

    // Owns the current directory. QTemporaryDir deletes its content when destroyed, so paths from
    // writeFile() hold only until the next init().
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMessagePayloadBuilder::init()
{
    // The assignment destroys the previous row's directory with its files, so fixed names such as
    // "f" and "link" can be reused by every row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns the path under the current temporary directory. A failed or short write only logs a
// warning, and the path is returned all the same. The file is closed when the local QFile goes out
// of scope, so the bytes can be read back as soon as the caller has the path.
QString TestMessagePayloadBuilder::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning() << "cannot write" << path;
    return path;
}

// Converts one message three times with the same builder: with no callbacks set, with callbacks
// and extra resources, and with the annotations removed.
void TestMessagePayloadBuilder::messageFields()
{
    MessagePayloadBuilder builder;
    Message m = agentMessage();
    // The second annotation has an empty second field. It is still passed on and counted, hence "2
    // annotations" below.
    m.conversationAnnotations = QList<ConversationAnnotation> {{"a", "b"}, {"c", ""}};
    // The attachment has a thumbnail but no local path (the nullopt before it). The payload lists
    // these the other way round: thumbnail first, then the full image URL, which stays empty here.
    m.attachments = QList<Attachment> {{"f1", Attachment::Kind::fileRef, "notes.txt", "text/plain",
                                        12, std::nullopt, QStringLiteral("dGh1bWI=")}};
    m.threadReplies = QList<Message> {agentMessage()};
    m.usage = UsageInfo {};

    // Without providers: false and empty.
    WebMessagePayload p = builder.messagePayload(m);
    QCOMPARE(p.id, m.id);
    QCOMPARE(p.channelID, m.channelID);
    QCOMPARE(p.authorID, u"agent-main"_qs);
    QCOMPARE(p.authorName, u"Main"_qs);
    // The URL leaves in its encoded form: the space in "a b.png" becomes %20.
    QCOMPARE(p.authorAvatarURL, u"https://example.com/a%20b.png"_qs);
    QCOMPARE(p.content, m.content);
    QCOMPARE(p.timestamp, t0);
    QVERIFY(!p.canRetry && !p.canBranch && !p.approvalResolved && !p.questionResolved);
    QVERIFY(p.citations.isEmpty());
    QCOMPARE(p.agentAction, std::nullopt);
    QCOMPARE(p.toolBlock, std::nullopt);
    QCOMPARE(p.conversationAnnotations,
             QList<WebConversationAnnotationPayload>({{"a", "b"}, {"c", ""}}));
    QCOMPARE(p.annotationCountLabel, u"2 annotations"_qs);
    QCOMPARE(p.attachments,
             QList<WebAttachmentPayload>({{"f1", "fileRef", "notes.txt", "text/plain", 12,
                                           QStringLiteral("dGh1bWI="), std::nullopt}}));
    // The attachment's thumbnail is a resource of the message.
    QCOMPARE(p.resources.size(), 1);
    QCOMPARE(p.resources.at(0).id, u"att:s1-4:0:f1"_qs);

    // Providers, asked with the message id; extra resources of the map.
    QStringList asked;
    // The callback writes to a local list by reference, so the list has to live as long as the
    // builder may call it.
    builder.canRetryProvider = [&](const QString &id) {
        asked << id;
        return true;
    };
    builder.canBranchProvider = [&](const QString &id) { return id == u"s1-4"; };
    // As with the avatar, the space in this query has to reach the page as %20.
    builder.citationsProvider = [](const QString &) {
        return QList<ParsedCitation> {
                {7, "Docs", QUrl(QStringLiteral("https://example.com/d?q=a b"))}};
    };
    SessionResource extra;
    extra.id = QStringLiteral("deliverable-1");
    extra.kind = SessionResource::Kind::file;
    extra.url = QStringLiteral("file:///out/report.pdf");
    extra.filePath = QStringLiteral("/out/report.pdf");
    builder.resourcesByMessage.insert(m.id, {extra});
    // Resources of another message must not leak in: with them the count below would be 4 instead
    // of 2.
    builder.resourcesByMessage.insert(QStringLiteral("other"), {extra, extra});
    p = builder.messagePayload(m);
    // Exactly one entry shows that the callback ran once for the conversion and got the message
    // id. The comparison has to come before the last conversion below, which adds a second entry.
    QCOMPARE(asked, QStringList {u"s1-4"_qs});
    QVERIFY(p.canRetry && p.canBranch);
    QCOMPARE(p.citations,
             QList<WebCitationPayload>({{7, "Docs", "https://example.com/d?q=a%20b"}}));
    // One thumbnail from the attachment plus one entry from the map. The attachment's comes first,
    // so the map's entry is at index 1.
    QCOMPARE(p.resources.size(), 2);
    QCOMPARE(p.resources.at(1),
             WebResourcePayload({"deliverable-1", "report.pdf", "Document \u00B7 PDF", "pdf"}));

    // No annotations: an empty list and still a label.
    m.conversationAnnotations.reset();
    p = builder.messagePayload(m);
    QVERIFY(p.conversationAnnotations.isEmpty());
    QCOMPARE(p.annotationCountLabel, u"0 annotations"_qs);
}

// Only the exact id "local" counts as human. The comparison is case sensitive, so "Local" is not,
// and neither is an empty id.
void TestMessagePayloadBuilder::humanAuthor_data()
{
    QTest::addColumn<QString>("authorID");
    QTest::addColumn<bool>("isHuman");
    QTest::newRow("local") << "local" << true;
    QTest::newRow("Local") << "Local" << false;
    QTest::newRow("agent") << "agent-main" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMessagePayloadBuilder::humanAuthor()
{
    QFETCH(QString, authorID);
    QFETCH(bool, isHuman);
    Message m = agentMessage();
    m.author.id = authorID;
    // A missing avatar has to stay missing in the payload and not turn into an empty string.
    m.author.avatarURL.reset();
    const WebMessagePayload p = MessagePayloadBuilder().messagePayload(m);
    QCOMPARE(p.isHuman, isHuman);
    QCOMPARE(p.authorAvatarURL, std::nullopt);
}

// A resolved flag needs three things at once: the action's type matches, the card is present, and
// the callback says yes for the card's request id. The callbacks in the test say yes for both ids,
// so each false in the flag columns comes from the type or from a missing card.
void TestMessagePayloadBuilder::resolvedFlags_data()
{
    using T = AgentAction::ActionType;
    QTest::addColumn<AgentAction>("action");
    QTest::addColumn<bool>("approvalResolved");
    QTest::addColumn<bool>("questionResolved");
    QTest::addColumn<bool>("hasApproval");
    QTest::addColumn<bool>("hasQuestion");

    QTest::newRow("approval with information")
            << action(T::approval, true, false) << true << false << true << false;
    // Without a card there is no request id to ask about, so the flag stays false although the
    // type matches.
    QTest::newRow("approval without information")
            << action(T::approval, false, false) << false << false << false << false;
    // The card is carried whatever the type; only the resolved flag needs it.
    QTest::newRow("progress carrying an approval")
            << action(T::progress, true, false) << false << false << true << false;
    QTest::newRow("question with information")
            << action(T::question, false, true) << false << true << false << true;
    QTest::newRow("question without information")
            << action(T::question, false, false) << false << false << false << false;
    // Both cards reach the page, yet neither flag is set, because the type is neither approval nor
    // question.
    QTest::newRow("tool execution carrying both")
            << action(T::toolExecution, true, true) << false << false << true << true;
}

void TestMessagePayloadBuilder::resolvedFlags()
{
    QFETCH(AgentAction, action);
    QFETCH(bool, approvalResolved);
    QFETCH(bool, questionResolved);
    QFETCH(bool, hasApproval);
    QFETCH(bool, hasQuestion);

    Message m = agentMessage();
    m.agentAction = action;
    MessagePayloadBuilder builder;
    // Without providers nothing is resolved.
    QVERIFY(!builder.messagePayload(m).approvalResolved);
    QVERIFY(!builder.messagePayload(m).questionResolved);

    // These callbacks get the card's request id, unlike canRetryProvider, which gets the message
    // id. Setting them after the first conversions also shows that the builder consults them anew
    // on each call.
    builder.approvalResolvedProvider = [](const QString &id) { return id == u"ap-1"; };
    builder.questionResolvedProvider = [](const QString &id) { return id == u"qu-1"; };
    const WebMessagePayload p = builder.messagePayload(m);
    QCOMPARE(p.approvalResolved, approvalResolved);
    QCOMPARE(p.questionResolved, questionResolved);
    // The checks below dereference the optional, so the test has to stop here if the action is
    // missing.
    QVERIFY(p.agentAction);
    QCOMPARE(p.agentAction->type, AgentAction::actionTypeText(action.type));
    QCOMPARE(p.agentAction->label, u"label"_qs);
    QCOMPARE(p.agentAction->toolIcons, QStringList {u"terminal"_qs});
    QCOMPARE(p.agentAction->approval.has_value(), hasApproval);
    QCOMPARE(p.agentAction->question.has_value(), hasQuestion);
}

using Answers = QList<std::pair<QString, QStringList>>;

// An answered card keeps what was decided or chosen: a line the page shows
// in place of the buttons, only once the card is resolved.
void TestMessagePayloadBuilder::answeredCards_data()
{
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<std::optional<QString>>("decision");
    // The Answers alias is needed for QFETCH further down: it is a macro, and the comma inside
    // std::pair<QString, QStringList> would split its arguments.
    QTest::addColumn<std::optional<Answers>>("answers");
    QTest::addColumn<QList<Question>>("questions");
    QTest::addColumn<std::optional<QString>>("decisionLine");
    QTest::addColumn<std::optional<QString>>("answerLine");
    const Question colour {"q1", "Colour", "Which colour?", false, false, {}};
    // The empty header makes the builder fall back to the question's text as the heading, "Which
    // size?".
    const Question size {"q2", "", "Which size?", true, true, {}};
    // The data stream operator stores the exact type it is given, which must match the column's. A
    // bare std::nullopt would be a different type, so the empty value is spelled out as
    // std::optional<QString>.
    const std::optional<QString> none;
    QTest::newRow("allowed once") << true << std::optional<QString>(u"allow"_qs)
                                  << std::optional<Answers>() << QList<Question> {colour}
                                  << std::optional<QString>(u"Allowed once"_qs) << none;
    QTest::newRow("always allowed")
            << true << std::optional<QString>(u"always_allow"_qs) << std::optional<Answers>()
            << QList<Question> {colour} << std::optional<QString>(u"Always allowed"_qs) << none;
    QTest::newRow("denied") << true << std::optional<QString>(u"deny"_qs)
                            << std::optional<Answers>() << QList<Question> {colour}
                            << std::optional<QString>(u"Denied"_qs) << none;
    // A decision word the builder does not know gives no line, and the word itself is withheld
    // from the page too.
    QTest::newRow("unknown decision word")
            << true << std::optional<QString>(u"later"_qs) << std::optional<Answers>()
            << QList<Question> {colour} << none << none;
    // With a single question the values stand alone, without a heading.
    QTest::newRow("one question, its values")
            << true << none << std::optional<Answers>(Answers {{u"q1"_qs, {u"Blue"_qs}}})
            << QList<Question> {colour} << none << std::optional<QString>(u"Blue"_qs);
    // With two questions each gets its own line, headed by header or question text, and several
    // values are joined by a comma: q2 with "S" and "my own" becomes "Which size?: S, my own".
    QTest::newRow("two questions, headed by header or question")
            << true << none
            << std::optional<Answers>(
                       Answers {{u"q1"_qs, {u"Blue"_qs}}, {u"q2"_qs, {u"S"_qs, u"my own"_qs}}})
            << QList<Question> {colour, size} << none
            << std::optional<QString>(u"Colour: Blue\nWhich size?: S, my own"_qs);
    // An empty list of answers is not the same input as no answers at all, but both end without a
    // line.
    QTest::newRow("declined: nothing chosen") << true << none << std::optional<Answers>(Answers {})
                                              << QList<Question> {colour} << none << none;
    // Both callbacks have something to tell here. The lines stay empty only because the card is
    // not resolved yet.
    QTest::newRow("open card shows nothing yet")
            << false << std::optional<QString>(u"allow"_qs)
            << std::optional<Answers>(Answers {{u"q1"_qs, {u"Blue"_qs}}})
            << QList<Question> {colour} << none << none;
}

// Runs each row through an approval card and a question card. The callbacks capture the fetched
// values by reference, which works because the builder is used only inside this function.
void TestMessagePayloadBuilder::answeredCards()
{
    QFETCH(bool, resolved);
    QFETCH(std::optional<QString>, decision);
    QFETCH(std::optional<Answers>, answers);
    QFETCH(QList<Question>, questions);
    QFETCH(std::optional<QString>, decisionLine);
    QFETCH(std::optional<QString>, answerLine);

    MessagePayloadBuilder builder;
    builder.approvalResolvedProvider = [&](const QString &) { return resolved; };
    builder.questionResolvedProvider = [&](const QString &) { return resolved; };
    // Answering only for "ap-1" proves that the builder asks with the card's request id; with any
    // other id the expected line would be missing.
    builder.approvalDecisionProvider = [&](const QString &id) {
        return id == u"ap-1" ? decision : std::nullopt;
    };
    builder.questionAnswersProvider = [&](const QString &id) {
        return id == u"qu-1" ? answers : std::nullopt;
    };
    Message approval = agentMessage();
    approval.agentAction = action(AgentAction::ActionType::approval, true, false);
    QCOMPARE(builder.messagePayload(approval).agentAction->approval->labelDecision, decisionLine);
    // The page learns the word too: a refusal is drawn without a success mark.
    QCOMPARE(builder.messagePayload(approval).agentAction->approval->decision,
             decisionLine ? decision : std::nullopt);

    Message question = agentMessage();
    question.agentAction = action(AgentAction::ActionType::question, false, true);
    // Replaces the helper's question with the row's own. The request id stays "qu-1", so the
    // answers callback still matches.
    question.agentAction->question->questions = questions;
    const WebMessagePayload payload = builder.messagePayload(question);
    QCOMPARE(payload.agentAction->question->labelAnswer, answerLine);
    // The page reads the line under its own key, absent while there is none.
    const QString json = webPayloadJSON(payload);
    QCOMPARE(json.contains(u"\"labelAnswer\""), answerLine.has_value());
}

// The card functions are static and need neither a message nor callbacks. The agent's name is
// passed in because it becomes part of the label.
void TestMessagePayloadBuilder::cardLabels()
{
    const WebApprovalPayload bash = MessagePayloadBuilder::approvalPayload(
            {"ap-1", "bash", "{\"command\":\"ls\"}", {}}, QStringLiteral("Main"));
    QCOMPARE(bash.requestID, u"ap-1"_qs);
    QCOMPARE(bash.tool, u"bash"_qs);
    QCOMPARE(bash.args, u"{\"command\":\"ls\"}"_qs);
    QVERIFY(!bash.alwaysAllowDisabled);
    QCOMPARE(bash.labelWantsToRun, u"Main wants to run:"_qs);
    QCOMPARE(bash.labelDetail, std::nullopt);
    QCOMPARE(bash.labelAllow, u"Allow Once"_qs);
    QCOMPARE(bash.labelDeny, u"Deny"_qs);
    QCOMPARE(bash.labelAlwaysAllow, u"Always Allow"_qs);
    // The tooltip text is filled in even though this card does allow "Always Allow";
    // alwaysAllowDisabled is what tells the two cases apart.
    QCOMPARE(bash.labelAlwaysAllowDisabledTooltip,
             u"This tool always requires fresh approval (paid or permanent public output) and "
             u"cannot be saved as Always Allow."_qs);
    QCOMPARE(bash.labelResponseSent, u"Response sent"_qs);
    QCOMPARE(bash.labelViewCommand, u"View command"_qs);
    QCOMPARE(bash.labelViewDetails, u"View details"_qs);

    // Differs from the first card in both tool and flags. The flag sets alwaysAllowDisabled, and
    // this card also has a detail line and different button texts.
    const WebApprovalPayload computer = MessagePayloadBuilder::approvalPayload(
            {"ap-2", "computer_use", "{}", {u"always_allow_disabled"_qs}}, QStringLiteral("Main"));
    QVERIFY(computer.alwaysAllowDisabled);
    QVERIFY(computer.labelDetail);
    QCOMPARE(computer.labelDeny, u"Cancel"_qs);
    QCOMPARE(computer.labelAlwaysAllow, u"Always Allow & Continue"_qs);

    const Question q {
            "q1",
            "Format",
            "Which?",
            true,
            true,
            {{"PDF", "Print", QStringLiteral("p"), true}, {"HTML", "Web", std::nullopt, false}}};
    const WebQuestionPayload question =
            MessagePayloadBuilder::questionPayload({"qu-1", {q}, 30000});
    QCOMPARE(question.requestID, u"qu-1"_qs);
    QCOMPARE(question.autoResolutionMs, 30000);
    // The comparison covers every field of the question and its options, so a value dropped or
    // swapped on the way fails here.
    QCOMPARE(question.questions,
             QList<WebQuestionEntryPayload>({{"q1",
                                              "Format",
                                              "Which?",
                                              true,
                                              true,
                                              {{"PDF", "Print", QStringLiteral("p"), true},
                                               {"HTML", "Web", std::nullopt, false}}}}));
    QCOMPARE(question.labelSubmit, u"Confirm choice"_qs);
    QCOMPARE(question.labelOther, u"Other\u2026"_qs);
    QCOMPARE(question.labelOtherPlaceholder, u"Type your answer"_qs);
    QCOMPARE(question.labelResponseSent, u"Response sent"_qs);
    QCOMPARE(question.labelRecommended, u"Recommended"_qs);
    QCOMPARE(question.labelSelectedPrefix, u"Selected"_qs);
    QCOMPARE(question.labelViewPreview, u"Preview"_qs);
}

// Covers the status words, the labels, the length limits and the times of a tool block, first for
// one still running and then for one that has ended.
void TestMessagePayloadBuilder::toolBlock()
{
    // The last field, "use-1", has no counterpart in the payload entry expected below.
    ToolEntrySnapshot question {
            "t1",         "ask_user_question", ToolRunStatus::completed, 1.25, false,
            std::nullopt, std::nullopt,        QStringLiteral("use-1")};
    // The two texts sit on either side of the limit of 300: 301 characters lose the last one, with
    // no ellipsis added, and 300 stay whole. The missing duration stays missing in the entry.
    ToolEntrySnapshot bash {"t2",
                            "bash",
                            ToolRunStatus::denied,
                            std::nullopt,
                            true,
                            QString(301, u'a'),
                            QString(300, u'b'),
                            std::nullopt};
    // This tool has no label of its own, so its raw name is shown instead.
    ToolEntrySnapshot running {"t3",  "mcp_tool",   ToolRunStatus::running, 2.5,
                               false, std::nullopt, std::nullopt,           std::nullopt};
    CloudProgressSnapshot cloud;
    // The first agent's second time lies 5 seconds before its first, which gives 0.0 and not -5.
    // The second agent's is 1500 ms later, which gives 1.5 seconds.
    cloud.agents = {{"c1", "working", "reading", t0, t0.addSecs(-5)},
                    {"c2", "done", "ok", t0, t0.addMSecs(1500)}};
    cloud.planType = QStringLiteral("steps");
    // One character over the limit for the plan, which is cut to 500.
    cloud.planContent = QString(501, u'p');
    cloud.taskCompleted = 1;
    cloud.taskTotal = 3;
    cloud.planNeedsReview = true;
    cloud.activityLine = QStringLiteral("step 2");

    const WebToolBlockPayload block = MessagePayloadBuilder::toolBlockPayload(
            {"b1", {question, bash, running}, t0, std::nullopt, cloud});
    QCOMPARE(block.id, u"b1"_qs);
    QCOMPARE(block.startedAt, t0);
    QCOMPARE(block.endedAt, std::nullopt);
    QVERIFY(block.isRunning);
    // The sum of the tools' durations, 1.25 + 2.5; the denied tool has none and adds nothing.
    QCOMPARE(block.totalElapsed, 3.75);
    QCOMPARE(block.tools,
             QList<WebToolEntryPayload>({{"t1", "ask_user_question", "Question answered",
                                          "complete", 1.25, false, std::nullopt, std::nullopt},
                                         {"t2", "bash", "Running command", "denied", std::nullopt,
                                          true, QString(300, u'a'), QString(300, u'b')},
                                         {"t3", "mcp_tool", "mcp_tool", "running", 2.5, false,
                                          std::nullopt, std::nullopt}}));
    QVERIFY(block.cloudProgress);
    QCOMPARE(block.cloudProgress->agents,
             QList<WebCloudAgentPayload>(
                     {{"c1", "working", "reading", 0.0}, {"c2", "done", "ok", 1.5}}));
    QCOMPARE(block.cloudProgress->planContent, QString(500, u'p'));
    QCOMPARE(block.cloudProgress->taskCompleted, 1);
    QCOMPARE(block.cloudProgress->taskTotal, 3);
    QCOMPARE(block.cloudProgress->planNeedsReview, true);
    QCOMPARE(block.cloudProgress->activityLine, u"step 2"_qs);

    const WebToolBlockPayload ended =
            MessagePayloadBuilder::toolBlockPayload({"b2", {}, t0, t0.addSecs(3), std::nullopt});
    QVERIFY(!ended.isRunning);
    QCOMPARE(ended.endedAt, t0.addSecs(3));
    // The total comes from the tools and not from the block's own times: the block lasted 3
    // seconds but has no tools, so it is 0.0.
    QCOMPARE(ended.totalElapsed, 0.0);
    QCOMPARE(ended.cloudProgress, std::nullopt);
}

// An image URL needs both a fitting file name and fitting content. Each refused row fails at least
// one of the two.
void TestMessagePayloadBuilder::fullImageURLs_data()
{
    // The enum travels as an int and is cast back when the test builds the attachment.
    QTest::addColumn<int>("kind"); // Attachment::Kind
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("mimeType"); // registered

    const int image = int(Attachment::Kind::image);
    const int fileRef = int(Attachment::Kind::fileRef);
    QTest::newRow("image") << image << "shot.png" << pngHead << true << "image/png";
    // The extension is matched without regard to case, and a plain file reference is served too
    // when it is an image.
    QTest::newRow("file reference in capitals")
            << fileRef << "photo.JPG" << QByteArray("\xff\xd8\xff\xe0", 4) << true << "image/jpeg";
    QTest::newRow("file reference, text")
            << fileRef << "notes.txt" << QByteArray("hello") << false << "";
    // Session files name the paths: nothing but image files is served.
    QTest::newRow("image named like one, but text")
            << image << "secret.png" << QByteArray("-----BEGIN KEY-----") << false << "";
    // The content is a real PNG start, so the name alone is what refuses it.
    QTest::newRow("image without image extension") << image << "id_rsa" << pngHead << false << "";
    // The same four bytes pass hasImageSignature() in the "tiff little-endian" row, so the refusal
    // comes from the file type and not from the content.
    QTest::newRow("tif is not served")
            << fileRef << "scan.tif" << QByteArray("II*\0", 4) << false << "";
    QTest::newRow("empty file") << image << "empty.png" << QByteArray() << false << "";
}

void TestMessagePayloadBuilder::fullImageURLs()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, served);
    QFETCH(QString, mimeType);

    VantorImageSchemeHandler handler;
    MessagePayloadBuilder builder;
    // The builder gets the address of a local object and does not own it. The handler is declared
    // first and is therefore destroyed after the builder.
    builder.imageSchemeHandler = &handler;
    const QString path = writeFile(name, bytes);
    // The space in the id has to be encoded in the URL, giving "id%201", and the handler has to
    // find the entry again under that form.
    const Attachment attachment {
            "id 1", Attachment::Kind(kind), name, "application/x-test", 9, path, std::nullopt};
    Message m = agentMessage();
    m.attachments = QList<Attachment> {attachment};

    const WebAttachmentPayload payload = builder.messagePayload(m).attachments.at(0);
    // The payload keeps the attachment's own type.
    QCOMPARE(payload.mimeType, u"application/x-test"_qs);
    if (!served) {
        QCOMPARE(payload.fullImageURL, std::nullopt);
        // A refused file must not be registered either: the handler would otherwise answer for a
        // URL that the payload never gave out.
        QCOMPARE(handler.lookupEntry(QUrl(u"vantor-image://attachment/id%201"_qs)), std::nullopt);
        return;
    }
    QCOMPARE(payload.fullImageURL, u"vantor-image://attachment/id%201"_qs);
    const auto entry = handler.lookupEntry(QUrl(*payload.fullImageURL));
    QVERIFY(entry);
    // The registered type follows the image file, such as image/png, while the payload above still
    // says application/x-test.
    QCOMPARE(entry->mimeType, mimeType);
    // The handler keeps the canonical path. The expected side is resolved the same way, since the
    // temporary directory may itself lie behind a link.
    QCOMPARE(entry->filePath, QFileInfo(path).canonicalFilePath());
}

void TestMessagePayloadBuilder::imageSignatures_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("image");
    QTest::newRow("png") << pngHead << true;
    QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xdb", 4) << true;
    QTest::newRow("gif87a") << QByteArray("GIF87a") << true;
    QTest::newRow("gif89a") << QByteArray("GIF89a") << true;
    // Explicit lengths keep the zero bytes inside these literals. This row and the next share
    // their first 8 bytes, so the check has to read on to "WEBP" or "WAVE" to tell an image from a
    // sound.
    QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << true;
    QTest::newRow("wave") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << false;
    // The literal is split on purpose: a hex escape takes every hex digit that follows, so
    // "\x18ftyp" would swallow the "f". The pieces are joined only after the escapes are read.
    QTest::newRow("heic") << QByteArray("\0\0\0\x18"
                                        "ftypheic",
                                        12)
                          << true;
    QTest::newRow("avif") << QByteArray("\0\0\0\x1c"
                                        "ftypavif",
                                        12)
                          << true;
    // Same layout as the two rows above, with "ftyp" after the first four bytes. Only the four
    // letters that follow it, "isom" instead of "heic" or "avif", make it a video.
    QTest::newRow("mp4") << QByteArray("\0\0\0\x18"
                                       "ftypisom",
                                       12)
                         << false;
    QTest::newRow("tiff little-endian") << QByteArray("II*\0", 4) << true;
    QTest::newRow("tiff big-endian") << QByteArray("MM\0*", 4) << true;
    QTest::newRow("bmp") << QByteArray("BM\x36\0", 4) << true;
    QTest::newRow("text") << QByteArray("just text") << false;
    // A file that ends within the signature is not an image, even though the bytes it has do
    // match.
    QTest::newRow("short") << QByteArray("\x89P") << false;
}

void TestMessagePayloadBuilder::imageSignatures()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, image);
    QCOMPARE(MessagePayloadBuilder::hasImageSignature(writeFile(u"f"_qs, head)), image);
    // Never through a link, nor from something that is not a regular file.
    const QString link = m_dir->filePath(u"link"_qs);
    // The link leads to the file just checked, so in the rows with a real image only the link
    // itself can be the reason for the refusal. QFile::link() fails if the name is taken, which
    // the new directory for each row prevents.
    QVERIFY(QFile::link(m_dir->filePath(u"f"_qs), link));
    QVERIFY(!MessagePayloadBuilder::hasImageSignature(link));
    QVERIFY(!MessagePayloadBuilder::hasImageSignature(m_dir->path()));
    QVERIFY(!MessagePayloadBuilder::hasImageSignature(u"/dev/zero"_qs));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMessagePayloadBuilder)
#include "tst_message_payload_builder.moc"
