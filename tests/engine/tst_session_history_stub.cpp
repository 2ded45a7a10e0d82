#include "engine/history/SessionHistory.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

QByteArray session(const QString &id, const QString &agent, const QList<QStringList> &turns)
{
    QJsonArray list;
    for (const QStringList &turn : turns)
        list.append(QJsonObject {{u"user"_qs, turn.value(0)}, {u"reply"_qs, turn.value(1)}});
    QJsonObject body {{u"id"_qs, id}, {u"title"_qs, u"Stub chat"_qs}, {u"turns"_qs, list}};
    if (!agent.isEmpty())
        body.insert(u"agent"_qs, agent);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QStringList outline(const QList<SessionMessage> &messages)
{
    QStringList out;
    for (const SessionMessage &m : messages)
        out.append(m.role + u':' + m.content);
    return out;
}

} // namespace

class TestSessionHistoryStub : public QObject
{
    Q_OBJECT

private slots:
    void sessionMadeThroughTheStubLoads();
};

void TestSessionHistoryStub::sessionMadeThroughTheStubLoads()
{
    StubEngineProcess stub;
    QVERIFY(stub.start());
    stub.controlCall("POST", u"/control/sessions"_qs,
                     session(u"e2e-agent"_qs, u"research"_qs,
                             {{u"Hello"_qs, u"Hi there"_qs}, {u"Again"_qs, u"Sure"_qs}}));
    stub.controlCall("POST", u"/control/sessions"_qs,
                     session(u"e2e-default"_qs, {}, {{u"Only one"_qs, u"Reply"_qs}}));
    // Unsafe ids never reach the disk.
    stub.controlCall("POST", u"/control/sessions"_qs,
                     session(u"../escape"_qs, {}, {{u"x"_qs, u"y"_qs}}));

    // The stub writes where the application reads: the engine home in this HOME.
    const SessionHistory history;
    QCOMPARE(history.engineHome(), QDir::homePath() + u"/.morvane");
    QCOMPARE(history.resolveScope(u"e2e-agent"_qs), std::optional<QString>(u"research"_qs));
    QCOMPARE(history.resolveScope(u"e2e-default"_qs), std::nullopt);
    QVERIFY(!QFileInfo::exists(QDir::homePath() + u"/.morvane/escape.json"));

    const auto result = wait(history.loadMessages(u"e2e-agent"_qs, u"research"_qs, {}));
    QCOMPARE(outline(result.messages),
             (QStringList {u"user:Hello"_qs, u"assistant:Hi there"_qs, u"user:Again"_qs,
                           u"assistant:Sure"_qs}));
    QCOMPARE(result.totalCount, 4);
    QVERIFY(result.createdAt);
    QVERIFY(result.updatedAt);
    QVERIFY(result.fingerprint);
    for (const SessionMessage &m : result.messages)
        QVERIFY(m.timestamp);

    const auto single = wait(history.loadMessages(u"e2e-default"_qs, std::nullopt, {}));
    QCOMPARE(outline(single.messages), (QStringList {u"user:Only one"_qs, u"assistant:Reply"_qs}));
}

QTEST_GUILESS_MAIN(TestSessionHistoryStub)
#include "tst_session_history_stub.moc"
