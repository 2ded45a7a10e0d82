// The remote pairing routes against the stand-in engine, and their records
// as the engine's answers read.

#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/EngineJson.h"
#include "engine/records/RemotePairingRecords.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QTest>

#include "RouteTestText.h"

using namespace vantor;
using vantor::test::headerOf;
using vantor::test::j;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

class TestRemotePairingRoutes : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Declared after the stub and therefore destroyed before it, so the client never outlives the
    // engine it talks to.
    std::unique_ptr<DaemonClient> m_client;

private Q_SLOTS:
    void initTestCase()
    {
        // The port is read only after a successful start. A failure here makes QTest skip the
        // remaining tests.
        QVERIFY(m_stub.start());
        m_client = std::make_unique<DaemonClient>(m_stub.port());
    }

    // Runs before each test and each data row. `claimAndRevoke` relies on it: it makes one claim
    // and expects exactly one phone in the list.
    void init()
    {
        m_stub.reset();
        m_stub.controlCall("DELETE", u"/control/remote"_qs);
    }

    void requestsAreBodylessWithPresence()
    {
        const RemotePairingCodeResponse code = wait(m_client->createRemotePairingCode());
        QCOMPARE(code.code.size(), 6);
        QVERIFY(json::tryParseEngineDate(code.expiresAt));
        QVERIFY(!code.error);
        const QJsonObject codeRequest = m_stub.lastRequest(u"/remote/pairing-code"_qs);
        wait(m_client->listRemotePairings());
        const QJsonObject listRequest = m_stub.lastRequest(u"/remote/pairings"_qs);
        wait(m_client->revokeRemotePairing());
        const QJsonObject revokeRequest = m_stub.lastRequest(u"/remote/revoke"_qs);

        QCOMPARE(codeRequest[u"method"_qs].toString(), u"POST"_qs);
        QCOMPARE(listRequest[u"method"_qs].toString(), u"GET"_qs);
        QCOMPARE(revokeRequest[u"method"_qs].toString(), u"POST"_qs);
        // The code request's token is the reference. The other two requests must carry the same
        // one, the plain GET included.
        const QString token = headerOf(codeRequest, u"X-Vantor-Local-Presence"_qs);
        QVERIFY(!token.isEmpty());
        for (const QJsonObject &request : {codeRequest, listRequest, revokeRequest})
            QCOMPARE(headerOf(request, u"X-Vantor-Local-Presence"_qs), token);
        // An absent header and an empty one both pass, because a null QString equals an empty one.
        // The list request is a GET and is left out of this check.
        for (const QJsonObject &request : {codeRequest, revokeRequest}) {
            QCOMPARE(request[u"body"_qs].toString(), QString());
            QCOMPARE(headerOf(request, u"Content-Type"_qs), QString());
        }
    }

    void claimAndRevoke()
    {
        m_stub.controlCall("POST", u"/control/remote/claim"_qs,
                           j("{'display_name':'Ann','platform':'iOS','app_version':'1.2'}"));
        RemotePairingsResponse list = wait(m_client->listRemotePairings());
        QCOMPARE(list.controllers.size(), 1);
        QCOMPARE(list.controllers[0].displayName, u"Ann"_qs);
        QVERIFY(!list.controllers[0].revokedAt);
        QVERIFY(!wait(m_client->revokeRemotePairing()).error);
        // Revoking does not remove the phone: the list still has one entry, now with `revokedAt`
        // set. Code that looks for an active pairing must check that member, not the length of the
        // list.
        list = wait(m_client->listRemotePairings());
        QCOMPARE(list.controllers.size(), 1);
        QVERIFY(list.controllers[0].revokedAt);
    }

    void decoding_data()
    {
        // In the `controllers` column, -1 means that decoding has to throw; 0 or more is the
        // number of phones read.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("controllers");
        QTest::addColumn<QString>("failure");
        // Left without its closing brace so that a row can append further members before closing
        // the object.
        const char *active = "{'id':'p','controller_device_id':'d','paired_at':"
                             "'2026-01-02T03:04:05Z','last_seen_at':'2026-01-02T03:04:05.5Z'";
        QTest::newRow("revoked null is active")
                << j(QByteArray(QByteArray("{'controllers':[") + active + ",'revoked_at':null}]}")
                             .constData())
                << 1 << QString();
        QTest::newRow("empty list") << j("{'controllers':[]}") << 0 << QString();
        // A missing list is an error, unlike the empty one above, which is a valid answer with no
        // phones.
        QTest::newRow("no list") << j("{'error':'x'}") << -1 << QString();
        // A phone whose pairing date cannot be read is left out of the list.
        QTest::newRow("date only")
                << j("{'controllers':[{'id':'p','controller_device_id':'d','paired_at':"
                     "'2024-05-01','last_seen_at':'2026-01-02T03:04:05Z'}]}")
                << 0 << QString();
    }

    void decoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, controllers);
        QFETCH(QString, failure);
        // Both ways out are checked against the same column. If a -1 row decodes after all, its
        // size cannot equal -1; if a row expecting 0 or 1 throws, the comparison in the handler
        // fails.
        try {
            const auto list = engine::decodeBody<RemotePairingsResponse>(body);
            QCOMPARE(list.controllers.size(), controllers);
            if (controllers > 0)
                QVERIFY(!list.controllers[0].revokedAt);
        } catch (const vantor::Error &error) {
            QCOMPARE(controllers, -1);
            if (!failure.isEmpty())
                QVERIFY2(describeError(error).contains(failure), qPrintable(describeError(error)));
        }
    }

    void codeAnswers()
    {
        // Only an error member does not make a code answer.
        QVERIFY_THROWS_EXCEPTION(
                vantor::Error, engine::decodeBody<RemotePairingCodeResponse>(j("{'error':'no'}")));
        m_stub.controlCall("POST", u"/control/remote/code"_qs,
                           j("{'code':'  123456\\n','expires_at':'soon','error':' '}"));
        // The texts arrive exactly as sent: the spaces and newline around the code stay, "soon" is
        // not rejected as a date, and a blank error is still an error member that is set. Trimming
        // and date parsing are left to whoever uses the record.
        const RemotePairingCodeResponse code = wait(m_client->createRemotePairingCode());
        QCOMPARE(code, (RemotePairingCodeResponse {u"  123456\n"_qs, u"soon"_qs, u" "_qs}));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("error text") << j("{'error':'pairing disabled'}") << u"pairing disabled"_qs;
        // Without a body there is no error text to show, so the client supplies a fixed one.
        QTest::newRow("empty body") << QByteArray() << u"Unknown error"_qs;
    }

    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // Must be set before the call, as it applies to the next revoke request. The status and
        // the text then have to reach the caller through the exception.
        m_stub.failNext("POST", u"/remote/revoke"_qs, 500, body);
        try {
            wait(m_client->revokeRemotePairing());
            QFAIL("a refused revoke succeeded");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.status(), 500);
            QCOMPARE(error.text(), text);
        }
    }

    void slowAnswerTimesOut()
    {
        // The answer comes after 6 s: a timeout is the client's own limit.
        m_stub.delayNext("GET", u"/remote/pairings"_qs, 6000);
        try {
            wait(m_client->listRemotePairings());
            QFAIL("an answer after 6 s arrived");
        } catch (const DaemonTransportError &error) {
            // A timeout is reported as a transport error, not as the DaemonClientError that a
            // refusal gives, and the flag tells it from other transport failures.
            QVERIFY(error.isTimeout());
        }
    }
};

QTEST_GUILESS_MAIN(TestRemotePairingRoutes)
#include "tst_remote_pairing_routes.moc"
