#include "engine/history/SessionHistory.h"
#include "engine/records/DaemonSession.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <limits>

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
    void sessionMadeByATurnIsListed();
    void keptAliveConnectionAnswersAtOnce();
};

// A conversation that only a turn made is in the stand-in's session list and
// its search, once, under its agent, as one made through the control port is.
void TestSessionHistoryStub::sessionMadeByATurnIsListed()
{
    StubEngineProcess stub;
    QVERIFY(stub.start());
    // Made through the control port with what the list needs, and its file.
    QJsonObject made = QJsonDocument::fromJson(session(u"made-by-control"_qs, u"tides"_qs,
                                                       {{u"Hello"_qs, u"Hi"_qs}}))
                               .object();
    made.insert(u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs);
    made.insert(u"msg_count"_qs, 2);
    stub.controlCall("POST", u"/control/sessions"_qs,
                     QJsonDocument(made).toJson(QJsonDocument::Compact));
    stub.apiCall("POST", u"/message"_qs,
                 QJsonDocument(QJsonObject {{u"text"_qs, u"Tides and the moon"_qs},
                                            {u"session_id"_qs, u"made-by-a-turn"_qs},
                                            {u"agent"_qs, u"tides"_qs}})
                         .toJson(QJsonDocument::Compact));
    // Read as the application reads the list.
    const auto listed = [&](const QString &query) {
        QStringList out;
        const QJsonObject page =
                QJsonDocument::fromJson(stub.apiCall("GET", u"/sessions?"_qs + query)).object();
        try {
            for (const DaemonSession &session :
                 SessionsResponse::fromJson(json::Reader(page)).sessions)
                out << session.id + u'|' + session.title + u'|' + session.agent.value_or(QString())
                                + u'|' + QString::number(session.msgCount);
        } catch (const std::exception &error) {
            out << QString::fromUtf8(error.what());
        }
        return out;
    };
    QStringList tides = listed(u"agent=tides"_qs);
    tides.sort();
    QCOMPARE(tides,
             (QStringList {u"made-by-a-turn|Tides and the moon|tides|2"_qs,
                           u"made-by-control|Stub chat|tides|2"_qs}));
    QCOMPARE(listed(u"agent=main"_qs), QStringList());
    const QJsonArray hits =
            QJsonDocument::fromJson(stub.apiCall("GET", u"/sessions/search?q=moon"_qs))
                    .object()
                    .value(u"results"_qs)
                    .toArray();
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.at(0)[u"session_id"_qs].toString(), u"made-by-a-turn"_qs);
}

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

// The stand-in answers each request on a kept-alive connection as soon as
// it is made. With Nagle's algorithm on its sockets, every answer after the
// first waited for the client's delayed acknowledgement of its head (about
// 40 ms), which the window's measurements took for the application's time.
void TestSessionHistoryStub::keptAliveConnectionAnswersAtOnce()
{
    StubEngineProcess stub;
    QVERIFY(stub.start());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(stub.baseUrl().port()));
    QVERIFY(socket.waitForConnected(20000));
    const auto exchange = [&socket] {
        socket.write("GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray answer;
        qsizetype length = -1;
        qsizetype bodyAt = -1;
        while (length < 0 || answer.size() < bodyAt + length) {
            if (!socket.waitForReadyRead(20000))
                return false;
            answer += socket.readAll();
            bodyAt = answer.indexOf("\r\n\r\n");
            if (bodyAt < 0)
                continue;
            bodyAt += 4;
            const QByteArray head = answer.left(bodyAt).toLower();
            const qsizetype at = head.indexOf("content-length:");
            if (at < 0)
                return false;
            length = head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        }
        return answer.startsWith("HTTP/1.1 200");
    };
    QVERIFY(exchange());
    // More on the same connection (it takes five per connection, so a fresh
    // one every four). A delayed acknowledgement holds every exchange for
    // at least 40 ms however fast the machine is; a loaded machine slows
    // some exchanges, but not the fastest of twelve.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 12; ++i) {
        if (i > 0 && i % 4 == 0) {
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState)
                QVERIFY(socket.waitForDisconnected(20000));
            socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(stub.baseUrl().port()));
            QVERIFY(socket.waitForConnected(20000));
            QVERIFY(exchange()); // the first of a connection is never held
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(exchange());
        fastest = std::min(fastest, clock.elapsed());
    }
    QVERIFY2(fastest < 35, qPrintable(QString::number(fastest) + u" ms"_qs));
}
QTEST_GUILESS_MAIN(TestSessionHistoryStub)
#include "tst_session_history_stub.moc"
