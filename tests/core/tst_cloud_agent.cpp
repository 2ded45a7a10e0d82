/*
 * Checks how CloudAgent words tool approval requests and how it reads and writes agents and tasks
 * as JSON. The approval tests build an ApprovalPresentation from a tool name, an agent name and
 * raw arguments, then compare the texts it exposes. The JSON tests parse bytes into an object,
 * decode it with fromJson, and either expect a DecodeError or send the result through toJson and
 * back. Most tests are table driven: a slot ending in _data fills rows, and the slot of the same
 * name runs once per row.
 */
#include "core/CloudAgent.h"
#include "core/Json.h"

#include <QJsonArray>
#include <QTest>

using namespace vantor;

namespace {

// Expected in full by every computer use row of wording(), so a change to the shipped text, even
// in punctuation, has to be repeated here.
const QString computerUseDetail =
        QStringLiteral("This applies to all agents and automated tasks. Protected apps remain "
                       "blocked, and consequential actions still require confirmation.");

// Kept out of the test class: moc reads "//" inside a raw string as a comment.
const char *const fullAgent =
        R"({"id":"a1","name":"Ops","role":"Runs deploys","avatarURL":"https://cdn.example.com/a1.png","isEnabled":true,"connectedApps":["github","linear"],"extra":1})";
// The avatar sits under avatar_url instead of avatarURL. The agent still decodes, but without an
// avatar.
const char *const snakeAvatarAgent =
        R"({"id":"a","name":"n","role":"r","avatar_url":"https://x.example","isEnabled":false,"connectedApps":[]})";
// The space inside the host name makes this an invalid URL even for QUrl's tolerant parser, which
// would merely encode a space in a path.
const char *const badUrlAgent =
        R"({"id":"a","name":"n","role":"r","avatarURL":"http://exa mple.com","isEnabled":false,"connectedApps":[]})";

} // namespace

// Qt Test finds the private slots through the meta-object and pairs data with test by name, so
// renaming a test slot means renaming its _data slot too.
class TestCloudAgent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wording_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("computerUse");
        QTest::newRow("computer use") << u"computer_use"_qs << u"Ada"_qs
                                      << u"Allow Vantor to use apps on this computer?"_qs << true;
        // The computer use header never mentions the agent, so a null name gives the same text as
        // "Ada" does in the row above.
        QTest::newRow("computer use, no name")
                << u"computer_use"_qs << QString()
                << u"Allow Vantor to use apps on this computer?"_qs << true;
        QTest::newRow("bash") << u"bash"_qs << u"Ada"_qs << u"Ada wants to run:"_qs << false;
        // The name is put in front of " wants to run:" unchanged, so an empty one leaves the
        // leading space and no substitute name appears.
        QTest::newRow("empty name") << u"bash"_qs << QString() << u" wants to run:"_qs << false;
        // The tool name is matched exactly. Different case here, or a trailing space in the next
        // row, falls through to the general wording.
        QTest::newRow("capital letters")
                << u"Computer_Use"_qs << u"Ada"_qs << u"Ada wants to run:"_qs << false;
        QTest::newRow("trailing space")
                << u"computer_use "_qs << u"Ada"_qs << u"Ada wants to run:"_qs << false;
        // Names are arbitrary text. Sequences that look like format placeholders must reach the
        // header untouched, neither replaced nor dropped.
        QTest::newRow("name with placeholders")
                << u"bash"_qs << u"%@ %1 %s"_qs << u"%@ %1 %s wants to run:"_qs << false;
    }

    void wording()
    {
        QFETCH(QString, tool);
        QFETCH(QString, name);
        QFETCH(QString, header);
        QFETCH(bool, computerUse);
        // The arguments are an empty JSON object, as the wording checked here depends only on tool
        // and name.
        const ApprovalPresentation p(tool, name, u"{}"_qs);
        QCOMPARE(p.header, header);
        QCOMPARE(p.allowOnceLabel, u"Allow Once"_qs);
        if (computerUse) {
            QCOMPARE(p.detail, computerUseDetail);
            QCOMPARE(p.denyLabel, u"Cancel"_qs);
            QCOMPARE(p.alwaysAllowLabel, u"Always Allow & Continue"_qs);
        } else {
            // Outside computer use the detail is absent, which is different from present but
            // empty.
            QCOMPARE(p.detail, std::nullopt);
            QCOMPARE(p.denyLabel, u"Deny"_qs);
            QCOMPARE(p.alwaysAllowLabel, u"Always Allow"_qs);
        }
    }

    void equality()
    {
        const QString args = u"{\"command\":\"ls\"}"_qs;
        QCOMPARE(ApprovalPresentation(u"bash"_qs, u"Ada"_qs, args),
                 ApprovalPresentation(u"bash"_qs, u"Ada"_qs, args));
        // The agent name differs, yet the two are equal: computer use wording leaves the name out.
        // For the general wording a different name would change the header.
        QCOMPARE(ApprovalPresentation(u"computer_use"_qs, u"Ada"_qs, args),
                 ApprovalPresentation(u"computer_use"_qs, u"Bob"_qs, args));
        QVERIFY(ApprovalPresentation(u"computer_use"_qs, QString(), args)
                != ApprovalPresentation(u"bash"_qs, QString(), args));
    }

    // A description never takes the place of what will run.
    void commandStaysVisible_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<QString>("command");
        // Rows need a value of exactly the column's type, so a bare std::nullopt could not be
        // streamed in its place.
        const std::optional<QString> none;
        QTest::newRow("bash with description")
                << u"bash"_qs
                << u"{\"command\":\"rm -rf ~/Documents\",\"description\":\"Tidy the cache\"}"_qs
                << std::optional(u"Tidy the cache"_qs) << u"rm -rf ~/Documents"_qs;
        QTest::newRow("bash without description")
                << u"bash"_qs << u"{\"command\":\"ls -la\"}"_qs << none << u"ls -la"_qs;
        // After C++ unescaping, the JSON holds a space, an escaped newline and a space. The
        // description decodes to whitespace only and is reported as none.
        QTest::newRow("blank description counts as none")
                << u"bash"_qs << u"{\"command\":\"ls\",\"description\":\" \\n \"}"_qs << none
                << u"ls"_qs;
        // For file_write the path takes the place that the command has for bash.
        QTest::newRow("file write with description")
                << u"file_write"_qs
                << u"{\"path\":\"/etc/hosts\",\"description\":\"Save notes\"}"_qs
                << std::optional(u"Save notes"_qs) << u"/etc/hosts"_qs;
        // With no command to pull out, the whole argument text is shown, so the description
        // appears both alone and inside it.
        QTest::newRow("description, nothing else")
                << u"bash"_qs << u"{\"description\":\"Look around\"}"_qs
                << std::optional(u"Look around"_qs) << u"{\"description\":\"Look around\"}"_qs;
        // Arguments that do not parse as JSON are shown as they came, with no error raised.
        QTest::newRow("not JSON") << u"bash"_qs << u"echo hi"_qs << none << u"echo hi"_qs;
    }

    void commandStaysVisible()
    {
        QFETCH(QString, tool);
        QFETCH(QString, arguments);
        QFETCH(std::optional<QString>, description);
        QFETCH(QString, command);
        const ApprovalPresentation p(tool, u"Ada"_qs, arguments);
        QCOMPARE(p.description, description);
        QCOMPARE(p.command, command);
    }

    void alwaysAllow_data()
    {
        QTest::addColumn<std::optional<QString>>("tool");
        QTest::addColumn<QString>("decision");
        QTest::addColumn<bool>("expected");
        QTest::newRow("computer use, always")
                << std::optional(u"computer_use"_qs) << u"always_allow"_qs << true;
        QTest::newRow("computer use, allow")
                << std::optional(u"computer_use"_qs) << u"allow"_qs << false;
        QTest::newRow("computer use, deny")
                << std::optional(u"computer_use"_qs) << u"deny"_qs << false;
        // A missing tool is not assumed to be computer use, even when the decision is
        // always_allow.
        QTest::newRow("no tool") << std::optional<QString>() << u"always_allow"_qs << false;
        QTest::newRow("bash") << std::optional(u"bash"_qs) << u"always_allow"_qs << false;
        // The decision is compared case-sensitively, like the tool name.
        QTest::newRow("decision in capitals")
                << std::optional(u"computer_use"_qs) << u"Always_Allow"_qs << false;
    }

    void alwaysAllow()
    {
        QFETCH(std::optional<QString>, tool);
        QFETCH(QString, decision);
        QFETCH(bool, expected);
        QCOMPARE(ApprovalPresentation::isComputerUseAlwaysAllow(tool, decision), expected);
    }

    void agentDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("avatar"); // empty: none
        // The input also carries an unknown key, "extra", which must not make decoding fail.
        QTest::newRow("full") << QByteArray(fullAgent) << true
                              << u"https://cdn.example.com/a1.png"_qs;
        QTest::newRow("no avatar") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                      "isEnabled":false,"connectedApps":[]})")
                                   << true << QString();
        // Null counts as no avatar, whereas a number, a malformed URL or an empty string in the
        // rows below rejects the whole agent.
        QTest::newRow("null avatar") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                        "avatarURL":null,"isEnabled":false,"connectedApps":[]})")
                                     << true << QString();
        QTest::newRow("snake-case avatar ignored")
                << QByteArray(snakeAvatarAgent) << true << QString();
        QTest::newRow("avatar a number") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                            "avatarURL":5,"isEnabled":false,"connectedApps":[]})")
                                         << false << QString();
        QTest::newRow("avatar not a URL") << QByteArray(badUrlAgent) << false << QString();
        QTest::newRow("avatar empty") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                         "avatarURL":"","isEnabled":false,"connectedApps":[]})")
                                      << false << QString();
        QTest::newRow("no connectedApps") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                             "isEnabled":true})")
                                          << false << QString();
        QTest::newRow("no isEnabled") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                         "connectedApps":[]})")
                                      << false << QString();
        // The snake-case key is not recognised, and isEnabled is required, so this fails where the
        // snake-case avatar merely went missing.
        QTest::newRow("snake-case isEnabled")
                << QByteArray(R"({"id":"a","name":"n","role":"r","is_enabled":true,
                              "connectedApps":[]})")
                << false << QString();
        // One element of the wrong type rejects the whole list; it is not skipped to leave just
        // "x".
        QTest::newRow("app a number") << QByteArray(R"({"id":"a","name":"n","role":"r",
                                         "isEnabled":true,"connectedApps":["x",1]})")
                                      << false << QString();
        QTest::newRow("null name") << QByteArray(R"({"id":"a","name":null,"role":"r",
                                      "isEnabled":true,"connectedApps":[]})")
                                   << false << QString();
    }

    void agentDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QString, avatar);
        // Parsing stays outside the exception check below, so a row with broken JSON cannot pass
        // as an expected decoding failure.
        const QJsonObject object = json::parseObject(json).toQJson();
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, Agent::fromJson(object));
            return;
        }
        const Agent agent = Agent::fromJson(object);
        QCOMPARE(agent.avatarURL.has_value(), !avatar.isEmpty());
        if (agent.avatarURL)
            QCOMPARE(*agent.avatarURL, QUrl(avatar));
        // Encoding and decoding again must lose nothing, including the absence of an avatar.
        const Agent again = Agent::fromJson(agent.toJson());
        QCOMPARE(again.id, agent.id);
        QCOMPARE(again.avatarURL, agent.avatarURL);
        QCOMPARE(again.connectedApps, agent.connectedApps);
        QCOMPARE(again.isEnabled, agent.isEnabled);
    }

    void agentEncoding()
    {
        const Agent bare {u"a"_qs, u"n"_qs, u"r"_qs, std::nullopt, true, {u"gmail"_qs}};
        // QJsonObject returns its keys sorted, hence the alphabetical list. A missing avatar
        // leaves its key out entirely instead of writing null.
        QCOMPARE(bare.toJson().keys(),
                 (QStringList {u"connectedApps"_qs, u"id"_qs, u"isEnabled"_qs, u"name"_qs,
                               u"role"_qs}));
        Agent withAvatar = bare;
        withAvatar.avatarURL = QUrl(u"https://cdn.example.com/a b.png"_qs);
        // The URL is written percent-encoded: the space in "a b.png" becomes %20, so the output is
        // a valid URL string.
        QCOMPARE(withAvatar.toJson().value(u"avatarURL").toString(),
                 u"https://cdn.example.com/a%20b.png"_qs);
    }

    void agentTaskDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // Counts are kept as sent: 7 of 5 is neither rejected nor clamped.
        QTest::newRow("more done than planned")
                << QByteArray(R"({"id":"t","title":"Smoke test","completedCount":7,"totalCount":5,
                              "assignees":[{"id":"u1","name":"Mia","isOnline":true}]})")
                << true;
        // A missing list is an error, not an empty list.
        QTest::newRow("no assignees key")
                << QByteArray(R"({"id":"t","title":"x","completedCount":0,"totalCount":0})")
                << false;
        // A fault in one assignee fails the whole task.
        QTest::newRow("assignee without name")
                << QByteArray(R"({"id":"t","title":"x","completedCount":0,"totalCount":0,
                              "assignees":[{"id":"u1","isOnline":true}]})")
                << false;
        // Text is not converted to a number, even when it reads as one.
        QTest::newRow("count as text")
                << QByteArray(R"({"id":"t","title":"x","completedCount":"1","totalCount":0,
                              "assignees":[]})")
                << false;
        QTest::newRow("no totalCount")
                << QByteArray(R"({"id":"t","title":"x","completedCount":1,"assignees":[]})")
                << false;
    }

    void agentTaskDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const QJsonObject object = json::parseObject(json).toQJson();
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, AgentTask::fromJson(object));
            return;
        }
        const AgentTask task = AgentTask::fromJson(object);
        // These expected values belong to the single valid row. Another valid row would need
        // columns of its own for them.
        QCOMPARE(task.completedCount, 7);
        QCOMPARE(task.totalCount, 5);
        QCOMPARE(task.assignees.size(), 1);
        QCOMPARE(task.assignees.first().name, u"Mia"_qs);
        const AgentTask again = AgentTask::fromJson(task.toJson());
        QCOMPARE(again.id, task.id);
        QCOMPARE(again.title, task.title);
        QCOMPARE(again.assignees.size(), 1);
        QCOMPARE(again.assignees.first().id, u"u1"_qs);
        QCOMPARE(again.completedCount, task.completedCount);
        QCOMPARE(task.toJson().keys(),
                 (QStringList {u"assignees"_qs, u"completedCount"_qs, u"id"_qs, u"title"_qs,
                               u"totalCount"_qs}));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// supplies the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TestCloudAgent)
#include "tst_cloud_agent.moc"
