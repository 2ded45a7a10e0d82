#include "core/Json.h"
#include "core/RemoteTranscript.h"

#include <QTest>

using namespace vantor;

namespace {

// Kept out of the test class: moc reads "//" inside a raw string as a comment.
const char *const iconWorkspace =
        R"({"id":"w1","name":"Acme","iconURL":"https://cdn.example.com/acme.png","extra":[]})";

} // namespace

class TestRemoteTranscript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // -1: none
        QTest::newRow("user") << u"user"_qs << int(RemoteTranscriptKind::user);
        QTest::newRow("assistant") << u"assistant"_qs << int(RemoteTranscriptKind::assistant);
        QTest::newRow("tool") << u"tool"_qs << int(RemoteTranscriptKind::tool);
        QTest::newRow("system") << u"system"_qs << int(RemoteTranscriptKind::system);
        QTest::newRow("error") << u"error"_qs << int(RemoteTranscriptKind::error);
        QTest::newRow("User") << u"User"_qs << -1;
        QTest::newRow("trailing space") << u"assistant "_qs << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void kindText()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        const auto parsed = remoteTranscriptKindFromString(text);
        QCOMPARE(parsed.has_value(), kind >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), kind);
            QCOMPARE(rawValue(*parsed), text);
        }
    }

    void workspaceDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("icon"); // empty: none
        QTest::newRow("with icon")
                << QByteArray(iconWorkspace) << true << u"https://cdn.example.com/acme.png"_qs;
        QTest::newRow("no icon") << QByteArray(R"({"id":"w","name":"n"})") << true << QString();
        QTest::newRow("null icon")
                << QByteArray(R"({"id":"w","name":"n","iconURL":null})") << true << QString();
        QTest::newRow("no name") << QByteArray(R"({"id":"w"})") << false << QString();
        QTest::newRow("null id") << QByteArray(R"({"id":null,"name":"n"})") << false << QString();
        QTest::newRow("icon a number")
                << QByteArray(R"({"id":"w","name":"n","iconURL":1})") << false << QString();
        QTest::newRow("icon empty")
                << QByteArray(R"({"id":"w","name":"n","iconURL":""})") << false << QString();
    }

    void workspaceDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QString, icon);
        const QJsonObject object = json::parseObject(json);
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, Workspace::fromJson(object));
            return;
        }
        const Workspace workspace = Workspace::fromJson(object);
        QCOMPARE(workspace.iconURL.has_value(), !icon.isEmpty());
        if (workspace.iconURL)
            QCOMPARE(*workspace.iconURL, QUrl(icon));
        const Workspace again = Workspace::fromJson(workspace.toJson());
        QCOMPARE(again.id, workspace.id);
        QCOMPARE(again.name, workspace.name);
        QCOMPARE(again.iconURL, workspace.iconURL);
    }

    void workspaceEncoding()
    {
        const Workspace bare {u"w"_qs, u"n"_qs, std::nullopt};
        QCOMPARE(bare.toJson().keys(), (QStringList {u"id"_qs, u"name"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestRemoteTranscript)
#include "tst_remote_transcript.moc"
