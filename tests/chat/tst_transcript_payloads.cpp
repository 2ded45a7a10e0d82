/*
 * Checks the JSON documents, labels and string literals made for the transcript page. Fixture
 * functions build messages with every optional member, with none, or with durations JSON cannot
 * hold; their serialized text is compared with golden files under the folder that VANTOR_TEST_DATA
 * names, or parsed again to look at single members. Data tables cover tool labels, resource
 * entries, image types and script literals, the last by running them in a script engine.
 * Translators belong to the whole application, so the test that installs them also takes them out
 * again.
 */
#include "app/shell/AppSetup.h"
#include "chat/transcript/ToolActivityLabels.h"
#include "chat/transcript/TranscriptPayloadHelpers.h"
#include "chat/transcript/WebPayloads.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTranslator>

#include <limits>

using namespace vantor;

namespace {

// Milliseconds and an offset other than zero are set so that the treatment of both shows in the
// output; the moment is 09:30:00.789 in UTC.
const QDateTime t0 =
        QDateTime(QDate(2025, 6, 1), QTime(11, 30, 0, 789), Qt::OffsetFromUTC, 2 * 3600);

// The golden files are indented for reading; white space outside strings is
// dropped before comparing, so key order and escapes are compared exactly.
QString minified(const QString &json)
{
    // Copies the text in one pass instead of parsing and writing it again, which could reorder
    // keys or change escapes and so hide the differences the test looks for.
    QString out;
    bool inString = false;
    bool escaped = false;
    for (const QChar c : json) {
        if (inString) {
            out.append(c);
            // The flag covers exactly one character. After two backslashes it is clear again, so a
            // quote that follows them ends the string, while a quote after a single backslash does
            // not.
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
            out.append(c);
        } else if (!c.isSpace()) {
            out.append(c);
        }
    }
    return out;
}

QString golden(const QString &name)
{
    QFile file(qEnvironmentVariable("VANTOR_TEST_DATA") + u"/transcript/" + name);
    // An unreadable file gives only a warning here; the empty text returned then fails the
    // caller's comparison. With the variable unset the path starts at "/transcript/", so the test
    // has to be run with it set.
    if (!file.open(QIODevice::ReadOnly))
        qWarning() << "cannot read" << file.fileName();
    return minified(QString::fromUtf8(file.readAll()));
}

// Used by fullMessage() and runningMessage(), so a change here affects both message_list.json and
// message.json.
WebQuestionPayload questionCard()
{
    WebQuestionPayload q;
    q.requestID = QStringLiteral("q-1");
    // The first option has its optional text and the second has none, so one card shows both
    // forms.
    q.questions = {{"pick",
                    "Format",
                    "Which format?",
                    true,
                    true,
                    {{"PDF", "Print ready", QStringLiteral("<b>pdf</b>"), true},
                     {"HTML", "For the web", std::nullopt, false}}}};
    q.labelSubmit = QStringLiteral("Confirm choice");
    q.labelOther = QStringLiteral("Other…");
    q.labelOtherPlaceholder = QStringLiteral("Type your answer");
    q.labelResponseSent = QStringLiteral("Response sent");
    q.labelRecommended = QStringLiteral("Recommended");
    q.labelSelectedPrefix = QStringLiteral("Selected");
    q.labelViewPreview = QStringLiteral("Preview");
    return q;
}

// Every optional member present.
WebMessagePayload fullMessage()
{
    WebMessagePayload m;
    m.id = QStringLiteral("s1-7");
    m.channelID = QStringLiteral("session:s1");
    m.authorID = QStringLiteral("agent-main");
    m.authorName = QStringLiteral("Main");
    m.authorAvatarURL = QStringLiteral("https://example.com/a.png");
    // Quotes, a backslash, a slash, a line break, a tab and non-ASCII text are the places where
    // JSON writers differ in their escapes.
    m.content = QStringLiteral("See [1]: \"quoted\" \\ a/b\n\tend – 日本");
    m.timestamp = t0;
    m.canRetry = true;
    m.canBranch = true;

    // The action below carries an approval and a question at once, so that both optional members
    // are written in one document.
    WebApprovalPayload a;
    a.requestID = QStringLiteral("ap-1");
    a.tool = QStringLiteral("computer_use");
    a.args = QStringLiteral("{\"app\":\"Files\"}");
    a.alwaysAllowDisabled = true;
    a.labelWantsToRun = QStringLiteral("Allow Vantor to use apps on this computer?");
    a.labelDetail = QStringLiteral("This applies to all agents.");
    a.labelAllow = QStringLiteral("Allow Once");
    a.labelDeny = QStringLiteral("Cancel");
    a.labelAlwaysAllow = QStringLiteral("Always Allow & Continue");
    a.labelAlwaysAllowDisabledTooltip = QStringLiteral("Cannot be saved.");
    a.labelResponseSent = QStringLiteral("Response sent");
    a.labelViewCommand = QStringLiteral("View command");
    a.labelViewDetails = QStringLiteral("View details");
    WebQuestionPayload q = questionCard();
    // Set on this copy only; the card in runningMessage() leaves it as questionCard() does.
    q.autoResolutionMs = 30000;
    m.agentAction = WebAgentActionPayload {
            "approval", "Main wants to run computer_use", {"cursorarrow", "macwindow"}, a, q};

    // The address already holds an escape and a query, so encoding it a second time would change
    // the document.
    m.citations = {{1, "Docs", "https://example.com/docs?q=a%20b"}};
    m.approvalResolved = true;
    // 5,000,000,000 is above the 32-bit limit of 4,294,967,295, so a size narrowed on its way to
    // the JSON would show. The id has a space, which its address writes as %20.
    m.attachments = {{"a 1", "image", "p.png", "image/png", 5000000000LL, "iVBOR",
                      "vantor-image://attachment/a%201"}};
    m.conversationAnnotations = {{"quoted", "why?"}};
    m.annotationCountLabel = QStringLiteral("1 annotations");

    // The member order of the aggregate matters in these initializers: a value moved by one place
    // may still compile and land in another member.
    WebCloudProgressPayload cloud {{{"c1", "working", "reading", 90.5}},
                                   2,
                                   5,
                                   QStringLiteral("1. read"),
                                   true,
                                   QStringLiteral("step 2")};
    m.toolBlock =
            WebToolBlockPayload {"b1",
                                 {{"t1", "file_read", "Reading file", "complete", 1.5, false,
                                   QStringLiteral("{\"path\":\"/tmp/x\"}"), QStringLiteral("ok")}},
                                 t0,
                                 t0.addSecs(61),
                                 false,
                                 1.5,
                                 cloud};
    m.resources = {{"r1", "report.pdf", "Document \u00B7 PDF", "pdf"}};
    return m;
}

// Every optional member absent; the lists are still written.
WebMessagePayload minimalMessage()
{
    WebMessagePayload m;
    m.id = QStringLiteral("local-1");
    m.channelID = QStringLiteral("pending:default");
    m.authorID = QStringLiteral("local");
    m.authorName = QStringLiteral("You");
    m.timestamp = t0;
    m.isHuman = true;
    m.annotationCountLabel = QStringLiteral("0 annotations");
    return m;
}

// A running block whose durations JSON cannot carry, with a question card
// and nothing else optional.
WebMessagePayload runningMessage()
{
    // Starting from the minimal message keeps every other optional member absent; only the
    // identity and the author kind are replaced.
    WebMessagePayload m = minimalMessage();
    m.id = QStringLiteral("s1-8");
    m.authorID = QStringLiteral("agent-main");
    m.authorName = QStringLiteral("Main");
    m.isHuman = false;
    m.agentAction = WebAgentActionPayload {"question", "Main", {}, std::nullopt, questionCard()};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // t1 has an infinite duration and t2 none at all, while the block's required total is NaN.
    // presenceRules() relies on t1 being first.
    m.toolBlock = WebToolBlockPayload {
            "b2",
            {{"t1", "bash", "Running command", "running", std::numeric_limits<double>::infinity(),
              false, std::nullopt, std::nullopt},
             {"t2", "mcp_tool", "mcp_tool", "denied", std::nullopt, true, std::nullopt,
              std::nullopt}},
            t0,
            std::nullopt,
            true,
            nan,
            std::nullopt};
    return m;
}

// Every resource gets the id "r"; a test that needs distinct or equal ids sets them afterwards, as
// messageResourcesMerge() does.
SessionResource resource(SessionResource::Kind kind, const QString &url,
                         std::optional<QString> filePath = std::nullopt,
                         std::optional<QString> mimeType = std::nullopt,
                         std::optional<QString> title = std::nullopt)
{
    SessionResource r;
    r.id = QStringLiteral("r");
    r.kind = kind;
    r.url = url;
    r.filePath = std::move(filePath);
    r.mimeType = std::move(mimeType);
    r.title = std::move(title);
    return r;
}

} // namespace

// Needed for the resource column in resourceEntries_data(), and placed outside the anonymous
// namespace because the macro works only at global scope.
Q_DECLARE_METATYPE(SessionResource)
Q_DECLARE_METATYPE(ToolRunStatus)

class TestTranscriptPayloads : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void presenceRules();
    void anchorAndAgentReading();
    void toolActivityLabels_data();
    void toolActivityLabels();
    void questionToolLabels();
    void resourceEntries_data();
    void resourceEntries();
    void messageResourcesMerge();
    void imageMimeTypes_data();
    void imageMimeTypes();
    void replyCountLabels();
    void jsStringLiteral_data();
    void jsStringLiteral();
    void translatedTexts();
    void defaultAgentAvatar();
};

void TestTranscriptPayloads::documents_data()
{
    // The JSON is made while the table is built, so documents() receives finished text and only
    // has to know which golden file goes with it.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("json");

    // One message with every optional member and one with none put the present and the absent
    // forms into the same document.
    QTest::newRow("message list") << "message_list.json"
                                  << webPayloadsJSON({fullMessage(), minimalMessage()});
    QTest::newRow("single message") << "message.json" << webPayloadJSON(runningMessage());
    // The first text holds characters special to HTML and JSON; the second anchor has no reply.
    QTest::newRow("reply anchors")
            << "reply_anchors.json"
            << replyAnchorsJSON({{"an-1", "s1-7", "a < b & \"c\"", 3, 12, QStringLiteral("why?")},
                                 {"an-2", "s1-7", "step 2", 20, 26, std::nullopt}});
    QTest::newRow("branch agents")
            << "branch_agents.json"
            << branchAgentsJSON(
                       {{"main", "Main", QStringLiteral("https://example.com/m.png"), true},
                        {"writer", "Writer", std::nullopt, false}});
}

void TestTranscriptPayloads::documents()
{
    QFETCH(QString, file);
    QFETCH(QString, json);
    QJsonParseError error;
    // Parsing comes first so that malformed output is reported as such and not as a mere
    // difference from the golden text.
    QJsonDocument::fromJson(json.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Only the golden side is minified, so the serializer itself must write no white space outside
    // strings.
    QCOMPARE(json, golden(file));
}

void TestTranscriptPayloads::presenceRules()
{
    // Empty lists and the empty documents.
    QCOMPARE(webPayloadsJSON({}), QStringLiteral("[]"));
    QCOMPARE(replyAnchorsJSON({}), QStringLiteral("[]"));
    QCOMPARE(branchAgentsJSON({}), QStringLiteral("[]"));

    // A non-finite duration never blanks the document: a required one is
    // null, an optional one left out, and the rest of the message stays.
    const QJsonObject running =
            QJsonDocument::fromJson(webPayloadJSON(runningMessage()).toUtf8()).object();
    const QJsonObject block = running.value("toolBlock").toObject();
    // value() gives undefined for a missing key, and isNull() is false for that, so this line
    // proves that the key is there and that its value is null.
    QVERIFY(block.value("totalElapsed").isNull());
    // Here the key itself must be missing. Tool 0 is the one with the infinite duration.
    QVERIFY(!block.value("tools").toArray().at(0).toObject().contains("elapsed"));
    QCOMPARE(running.value("id"), QJsonValue("s1-8"));

    // An invalid optional date is left out too.
    WebMessagePayload ended = runningMessage();
    // The optional now holds a value, but an invalid date; runningMessage() left it absent, so
    // this is a separate case.
    ended.toolBlock->endedAt = QDateTime();
    // A search of the whole text is enough, as nothing else in this message contains that word.
    QVERIFY(!webPayloadJSON(ended).contains(u"endedAt"));
}

void TestTranscriptPayloads::anchorAndAgentReading()
{
    // Both records go through the writer and back through fromJson(). The second of each pair
    // lacks the optional member, which must come back absent and not as an empty text.
    const MessageTextAnchor anchor {"an-1", "s1-7", "text", 3, 12, QStringLiteral("why?")};
    const MessageTextAnchor bare {"an-2", "s1-7", "text", 0, 4, std::nullopt};
    const QJsonArray anchors =
            QJsonDocument::fromJson(replyAnchorsJSON({anchor, bare}).toUtf8()).array();
    QCOMPARE(MessageTextAnchor::fromJson(anchors.at(0).toObject()), anchor);
    QCOMPARE(MessageTextAnchor::fromJson(anchors.at(1).toObject()), bare);
    // Guards the comparisons above: an operator== that accepted everything would let them pass.
    QVERIFY(!(anchor == bare));

    const MessageBranchAgent agent {"main", "Main", QStringLiteral("https://x/m.png"), true};
    const MessageBranchAgent plain {"w", "Writer", std::nullopt, false};
    const QJsonArray agents =
            QJsonDocument::fromJson(branchAgentsJSON({agent, plain}).toUtf8()).array();
    QCOMPARE(MessageBranchAgent::fromJson(agents.at(0).toObject()), agent);
    QCOMPARE(MessageBranchAgent::fromJson(agents.at(1).toObject()), plain);

    // A required member missing or of another type fails the record.
    const QJsonObject good = anchors.at(0).toObject();
    for (const char *key : {"id", "messageId", "selectedText", "startOffset", "endOffset"}) {
        // A fresh copy for each key, so exactly one member is missing at a time and the exception
        // can come only from that one.
        QJsonObject missing = good;
        missing.remove(QLatin1StringView(key));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, MessageTextAnchor::fromJson(missing));
    }
    QJsonObject wrong = good;
    // A number written as text is refused, not converted.
    wrong.insert("startOffset", "3");
    QVERIFY_THROWS_EXCEPTION(json::DecodeError, MessageTextAnchor::fromJson(wrong));
    // The reply may be missing, as the second anchor shows, but when it is there it has to be
    // text.
    QJsonObject wrongReply = good;
    wrongReply.insert("reply", 5);
    QVERIFY_THROWS_EXCEPTION(json::DecodeError, MessageTextAnchor::fromJson(wrongReply));
    QJsonObject wrongFlag = agents.at(0).toObject();
    wrongFlag.insert("isCurrent", "yes");
    QVERIFY_THROWS_EXCEPTION(json::DecodeError, MessageBranchAgent::fromJson(wrongFlag));
}

void TestTranscriptPayloads::toolActivityLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    // Plain char pairs keep the table short; fromUtf8() below is needed because one label ends in
    // a non-ASCII ellipsis.
    const std::pair<const char *, const char *> rows[] = {
            {"cloud_delegate", "Cloud agent"},
            {"bash", "Running command"},
            {"use_skill", "Running skill"},
            {"think", "Thinking"},
            {"wait_for", "Waiting"},
            {"file_read", "Reading file"},
            {"file_write", "Writing file"},
            {"file_edit", "Editing file"},
            {"glob", "Finding files"},
            {"grep", "Searching code"},
            {"directory_list", "Listing directory"},
            {"browser", "Browsing"},
            {"http", "Fetching URL"},
            {"web_search", "Searching web"},
            {"web_fetch", "Fetching page"},
            {"web_subpage_fetch", "Fetching page"},
            {"web_crawl", "Crawling site"},
            {"page_screenshot", "Taking screenshot"},
            {"screenshot", "Taking screenshot"},
            {"computer", "Controlling computer"},
            {"applescript", "Running script"},
            {"accessibility", "Reading UI"},
            {"clipboard", "Accessing clipboard"},
            {"notify", "Sending notification"},
            {"process", "Managing process"},
            {"ghostty", "Terminal action"},
            {"system_info", "Reading system info"},
            {"imaging", "Processing image"},
            {"memory_append", "Updating memory"},
            {"session_search", "Searching sessions"},
            {"tool_search", "Loading tools\u2026"},
            {"schedule_create", "Creating schedule"},
            {"schedule_list", "Listing schedules"},
            {"schedule_update", "Updating schedule"},
            {"schedule_remove", "Removing schedule"},
            {"generate_image", "Generating image"},
            {"edit_image", "Editing image"},
            {"publish_to_web", "Publishing file"},
            // Unknown names, names in another case and the empty name come
            // back as they are.
            {"Bash", "Bash"},
            {"mcp__github__create_issue", "mcp__github__create_issue"},
            {"", ""},
    };
    // The empty name gets the tag "empty", as the tag is what identifies a row in the test report.
    for (const auto &[name, label] : rows)
        QTest::newRow(*name ? name : "empty")
                << QString::fromUtf8(name) << QString::fromUtf8(label);
}

void TestTranscriptPayloads::toolActivityLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    // Only the question tool depends on the run state.
    for (ToolRunStatus status :
         {ToolRunStatus::running, ToolRunStatus::completed, ToolRunStatus::denied})
        QCOMPARE(toolActivityLabel(name, status), label);
}

void TestTranscriptPayloads::questionToolLabels()
{
    // The one tool whose label changes with the run state, which is why it is left out of the
    // table above.
    const QString name = QStringLiteral("ask_user_question");
    QCOMPARE(toolActivityLabel(name, ToolRunStatus::running), u"Waiting for your choice"_qs);
    QCOMPARE(toolActivityLabel(name, ToolRunStatus::completed), u"Question answered"_qs);
    QCOMPARE(toolActivityLabel(name, ToolRunStatus::denied), u"Question unavailable"_qs);
}

void TestTranscriptPayloads::resourceEntries_data()
{
    QTest::addColumn<SessionResource>("resource");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("icon");

    using K = SessionResource::Kind;
    // The extension is matched without regard to case and shown in capitals, while the name keeps
    // the file's own spelling.
    QTest::newRow("pdf in upper case")
            << resource(K::file, "file:///d/report.PDF", QStringLiteral("/d/report.PDF"))
            << "report.PDF"
            << "Document \u00B7 PDF"
            << "pdf";
    // A title replaces only the name; category and icon still come from the extension.
    QTest::newRow("title wins") << resource(K::file, "file:///d/a.docx",
                                            QStringLiteral("/d/a.docx"), std::nullopt,
                                            QStringLiteral("Plan"))
                                << "Plan"
                                << "Document \u00B7 DOCX"
                                << "doc";
    // QString() here is a title that is present but empty. It counts as none, so the name comes
    // from the last part of the address.
    QTest::newRow("empty title") << resource(K::link, "https://example.com/files/data.csv",
                                             std::nullopt, std::nullopt, QString())
                                 << "data.csv"
                                 << "Spreadsheet \u00B7 CSV"
                                 << "sheet";
    QTest::newRow("link without extension")
            << resource(K::link, "https://example.com/page") << "page"
            << "Link"
            << "link";
    // The slash at the end must not lead to an empty name: the last part that is not empty is
    // used.
    QTest::newRow("trailing slash") << resource(K::link, "https://example.com/docs/") << "docs"
                                    << "Link"
                                    << "link";
    // The extension says nothing about the kind, so the MIME type picks category and icon, yet the
    // subtitle still shows BIN.
    QTest::newRow("file with image type") << resource(
            K::file, "file:///d/x.bin", QStringLiteral("/d/x.bin"), QStringLiteral("image/png"))
                                          << "x.bin"
                                          << "Image \u00B7 BIN"
                                          << "image";
    QTest::newRow("image kind") << resource(K::image, "https://example.com/p.jpg") << "p.jpg"
                                << "Image \u00B7 JPG"
                                << "image";
    QTest::newRow("json file") << resource(K::file, "file:///d/c.json", QStringLiteral("/d/c.json"))
                               << "c.json"
                               << "File \u00B7 JSON"
                               << "text";
    // Same extension as the row before but another kind: the category follows the kind and the
    // icon follows the extension.
    QTest::newRow("json link") << resource(K::link, "https://example.com/c.json") << "c.json"
                               << "Link \u00B7 JSON"
                               << "text";
    QTest::newRow("markdown") << resource(K::file, "file:///d/n.md", QStringLiteral("/d/n.md"))
                              << "n.md"
                              << "Document \u00B7 MD"
                              << "text";
    // The extension counts as a page format and not as an image, for the icon as well.
    QTest::newRow("svg is a web page")
            << resource(K::file, "file:///d/logo.svg", QStringLiteral("/d/logo.svg")) << "logo.svg"
            << "Web page \u00B7 SVG"
            << "web";
    QTest::newRow("slides") << resource(K::file, "file:///d/deck.key",
                                        QStringLiteral("/d/deck.key"))
                            << "deck.key"
                            << "Slides \u00B7 KEY"
                            << "slides";
    QTest::newRow("other file") << resource(K::file, "file:///d/a.zip", QStringLiteral("/d/a.zip"))
                                << "a.zip"
                                << "File \u00B7 ZIP"
                                << "file";
    // With both present, name and extension come from the path: b.txt gives TXT although the
    // address ends in .pdf.
    QTest::newRow("file path over address")
            << resource(K::file, "https://example.com/a.pdf", QStringLiteral("/d/b.txt")) << "b.txt"
            << "Document \u00B7 TXT"
            << "text";
    // Without an extension the subtitle is the category alone, with no separator after it.
    QTest::newRow("no extension, no kind hint")
            << resource(K::file, "file:///d/Makefile", QStringLiteral("/d/Makefile")) << "Makefile"
            << "File"
            << "file";
}

void TestTranscriptPayloads::resourceEntries()
{
    QFETCH(SessionResource, resource);
    QFETCH(QString, name);
    QFETCH(QString, subtitle);
    QFETCH(QString, icon);
    const WebResourcePayload payload = makeResourcePayload(resource);
    QCOMPARE(payload.id, resource.id);
    QCOMPARE(payload.name, name);
    QCOMPARE(payload.subtitle, subtitle);
    QCOMPARE(payload.icon, icon);
    QCOMPARE(resourceIconName(resource), icon);
    QCOMPARE(resourceCategoryLabel(resource), subtitle.section(u" \u00B7 "_qs, 0, 0));
}

void TestTranscriptPayloads::messageResourcesMerge()
{
    Message m;
    m.id = QStringLiteral("m1");
    m.author = User {QStringLiteral("local"), QStringLiteral("You"), std::nullopt, false};
    m.attachments = QList<Attachment> {{"a1", Attachment::Kind::fileRef, "r.pdf", "application/pdf",
                                        7, QStringLiteral("/d/r.pdf"), std::nullopt}};
    // The id of an attachment's entry is built from the message id, the attachment's position and
    // its own id, here m1, 0 and a1.
    const QString ownID = QStringLiteral("att:m1:0:a1");

    // Another file under the attachment's id. Its name would be elsewhere.txt, so the name check
    // below shows which of the two was kept.
    SessionResource same = resource(SessionResource::Kind::file, "file:///elsewhere.txt");
    same.id = ownID;
    SessionResource first = resource(SessionResource::Kind::link, "https://example.com/one");
    first.id = QStringLiteral("x");
    SessionResource second = resource(SessionResource::Kind::link, "https://example.com/two");
    second.id = QStringLiteral("x");

    const QList<WebResourcePayload> payloads = messageResourcePayloads(m, {same, first, second});
    // One attachment and three extras, less the extra whose id is taken, make three.
    QCOMPARE(payloads.size(), 3);
    // The message's own first; an extra with its id is dropped; two extras
    // sharing an id both stay.
    QCOMPARE(payloads.at(0).id, ownID);
    QCOMPARE(payloads.at(0).name, u"r.pdf"_qs);
    QCOMPARE(payloads.at(1).name, u"one"_qs);
    QCOMPARE(payloads.at(2).name, u"two"_qs);
    QVERIFY(messageResourcePayloads(Message {}, {}).isEmpty());
}

void TestTranscriptPayloads::imageMimeTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("jpg") << "/p/a.jpg"
                         << "image/jpeg";
    QTest::newRow("JPEG") << "/p/a.JPEG"
                          << "image/jpeg";
    // For these the subtype is the extension itself; jpg is the exception tested above.
    for (const char *ext : {"png", "gif", "webp", "heic", "heif", "avif", "tiff", "bmp"})
        QTest::newRow(ext) << QString(u"/p/a." + QLatin1StringView(ext))
                           << QString(u"image/" + QLatin1StringView(ext));
    // Only the long spelling "tiff" is known. The short one gets image/png, the same default as a
    // path without an extension.
    QTest::newRow("tif") << "/p/a.tif"
                         << "image/png";
    QTest::newRow("none") << "/p/a"
                          << "image/png";
    // Only a dot in the last path part starts an extension; the one in the folder name must be
    // ignored.
    QTest::newRow("dot in folder") << "/p.d/a"
                                   << "image/png";
}

void TestTranscriptPayloads::imageMimeTypes()
{
    QFETCH(QString, path);
    QFETCH(QString, mimeType);
    QCOMPARE(imageMimeType(path), mimeType);
}

void TestTranscriptPayloads::replyCountLabels()
{
    // Without string tables the program's own default.
    QCOMPARE(replyCountLabel(0), u"0 annotations"_qs);
    QCOMPARE(replyCountLabel(3), u"3 annotations"_qs);
}

void TestTranscriptPayloads::jsStringLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal"); // empty: only the round trip is checked

    // The slash is escaped as well, which JavaScript reads back as a plain slash.
    QTest::newRow("quote, backslash, line break, slash")
            << "a\"b\\c\nd/e" << QStringLiteral("\"a\\\"b\\\\c\\nd\\/e\"");
    QTest::newRow("empty") << "" << QStringLiteral("\"\"");
    QTest::newRow("non-ASCII unchanged") << "日本語 \U0001F600 é"
                                         << "\"日本語 \U0001F600 é\"";
    // The length is given because the text begins with a NUL, at which a search for the end would
    // stop at once.
    QTest::newRow("control characters") << QString::fromUtf16(u"\u0000\u0001\b\f\r\t\u001f", 7)
                                        << "\"\\u0000\\u0001\\b\\f\\r\\t\\u001f\"";
    // The escaped slash keeps the end tag from appearing in the literal, where an HTML parser
    // would close the script element in the middle of the string.
    QTest::newRow("script end tag") << "</script><script>alert(1)</script>" << QString();
    // Older script engines end a line at these two even inside a string.
    QTest::newRow("line and paragraph separators") << "a\u2028b\u2029c"
                                                   << "\"a\\u2028b\\u2029c\"";
    // The payload already contains JSON escapes, so its backslashes and quotes are escaped a
    // second time and one evaluation must give back the exact JSON.
    QTest::newRow("JSON payload") << webPayloadJSON(fullMessage()) << QString();
}

void TestTranscriptPayloads::jsStringLiteral()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    // The namespace is written out because inside the class the plain name means the test method.
    const QString quoted = vantor::jsStringLiteral(text);
    // The row for the empty text is still compared, as its literal is two quotes and not an empty
    // string.
    if (!literal.isEmpty())
        QCOMPARE(quoted, literal);
    QJSEngine engine;
    // In parentheses the literal is an ordinary expression; a string standing alone at the start
    // of a script would be read as a directive.
    const QJSValue value = engine.evaluate(u"(" + quoted + u")");
    QVERIFY2(!value.isError(), qPrintable(value.toString()));
    QCOMPARE(value.toString(), text);
}

void TestTranscriptPayloads::translatedTexts()
{
    QCoreApplication &app = *QCoreApplication::instance();
    // Taken before anything is installed, so the clean-up can tell the translators added here from
    // those that were there already.
    const auto before = app.findChildren<QTranslator *>();
    const auto removeAdded = [&] {
        // findChildren() returns its own list, so deleting a translator inside the loop does not
        // disturb it. It sees only objects owned by the application, directly or through a child.
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    };

    QCOMPARE(app::installTranslations(app, {u"en"_qs}), u"en"_qs);
    QCOMPARE(replyCountLabel(0), u"0 annotations"_qs);
    // Only one takes the singular; zero and two both take the plural.
    QCOMPARE(replyCountLabel(1), u"1 annotation"_qs);
    QCOMPARE(replyCountLabel(2), u"2 annotations"_qs);
    QCOMPARE(toolActivityLabel(u"file_read"_qs, ToolRunStatus::running), u"Reading file"_qs);
    // Qt asks the newest translator first and then the older ones, so a language left installed
    // could answer for texts missing in the next.
    removeAdded();

    QCOMPARE(app::installTranslations(app, {u"ja"_qs}), u"ja"_qs);
    QCOMPARE(replyCountLabel(2), u"2 件の注釈"_qs);
    QCOMPARE(toolActivityLabel(u"file_read"_qs, ToolRunStatus::running),
             u"ファイルを読み込み中"_qs);
    // An unknown tool name is returned as it is in a translated interface too.
    QCOMPARE(toolActivityLabel(u"mcp_tool"_qs, ToolRunStatus::running), u"mcp_tool"_qs);
    removeAdded();

    // The result is the name of the language chosen, which can differ from the one asked for:
    // zh-Hans is served by zh_CN.
    QCOMPARE(app::installTranslations(app, {u"zh-Hans"_qs}), u"zh_CN"_qs);
    QCOMPARE(replyCountLabel(2), u"2 条批注"_qs);
    QCOMPARE(toolActivityLabel(u"ask_user_question"_qs, ToolRunStatus::completed),
             u"问题已回答"_qs);
    removeAdded();
}

void TestTranscriptPayloads::defaultAgentAvatar()
{
    const std::optional<QString> url = defaultAgentAvatarDataURL();
    // Must come before the lines that dereference the optional, since a failed QVERIFY leaves the
    // method.
    QVERIFY(url);
    const QString prefix = QStringLiteral("data:image/png;base64,");
    QVERIFY(url->startsWith(prefix));
    // Base64 text is sometimes wrapped into lines; here it has to be one unbroken address.
    QVERIFY(!url->contains(u'\n'));
    // Data that does not decode as PNG gives a null image, which the size check below then
    // catches.
    const QImage image =
            QImage::fromData(QByteArray::fromBase64(url->mid(prefix.size()).toLatin1()), "PNG");
    // 42 points at three pixels per point, a circle on a pale container.
    QCOMPARE(image.size(), QSize(126, 126));
    // The corner lies outside the circle and stays fully transparent.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    // Column 63 is the middle of 126. At row 10 the point is 53 pixels from the centre, within the
    // radius of 63, so something must be drawn there.
    QVERIFY(image.pixelColor(63, 10).alpha() > 0);
    // Drawn once and kept.
    QCOMPARE(defaultAgentAvatarDataURL(), url);
}

// Starts a GUI application object, unlike the guiless runner, so a machine without a display needs
// a headless platform plugin.
QTEST_MAIN(TestTranscriptPayloads)
#include "tst_transcript_payloads.moc"
