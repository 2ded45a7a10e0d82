#include "engine/client/EngineEndpoint.h"
#include "support/StubEngineProcess.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using vantor::test::StubEngineProcess;

namespace {

struct Answer
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
};

QCoro::Task<Answer> send(QNetworkAccessManager &network, QByteArray verb, QUrl url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(5000);
    // An explicit empty body makes the request carry "Content-Length: 0".
    QNetworkReply *reply = network.sendCustomRequest(request, verb, QByteArray());
    co_await reply;
    Answer answer {reply->error(),
                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                   reply->readAll()};
    reply->deleteLater();
    co_return answer;
}

QUrl withPath(QUrl url, const QString &path)
{
    url.setPath(path);
    return url;
}

} // namespace

class TestStubEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void healthAndShutdown()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        QNetworkAccessManager network;

        const Answer health =
                QCoro::waitFor(send(network, "GET", withPath(stub.baseUrl(), u"/health"_qs)));
        QCOMPARE(health.error, QNetworkReply::NoError);
        QCOMPARE(health.status, 200);

        const Answer shutdown =
                QCoro::waitFor(send(network, "POST", withPath(stub.baseUrl(), u"/shutdown"_qs)));
        QCOMPARE(shutdown.status, 200);
        QVERIFY(stub.process().waitForFinished(5000));
        QCOMPARE(stub.process().exitCode(), 0);

        const Answer after =
                QCoro::waitFor(send(network, "GET", withPath(stub.baseUrl(), u"/health"_qs)));
        QCOMPARE(after.error, QNetworkReply::ConnectionRefusedError);
    }

    void controlPortScriptsFailuresAndRecordsRequests()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        QNetworkAccessManager network;
        stub.failNext(u"GET"_qs, u"/health"_qs, 503, R"({"error":"busy"})");

        const Answer failed =
                QCoro::waitFor(send(network, "GET", withPath(stub.baseUrl(), u"/health"_qs)));
        QCOMPARE(failed.status, 503);
        QCOMPARE(QJsonDocument::fromJson(failed.body).object().value(u"error").toString(),
                 u"busy"_qs);
        const Answer next =
                QCoro::waitFor(send(network, "GET", withPath(stub.baseUrl(), u"/health"_qs)));
        QCOMPARE(next.status, 200);

        const QJsonArray seen = stub.requests(u"/health"_qs);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0).toObject().value(u"method").toString(), u"GET"_qs);
    }

    void stopsOnTerminate()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        stub.process().terminate();
        QVERIFY(stub.process().waitForFinished(5000));
        QCOMPARE(stub.process().exitStatus(), QProcess::NormalExit);
    }

    void enginePortOverrideIsReadInOnePlace()
    {
        qunsetenv("VANTOR_ENGINE_PORT");
        QCOMPARE(vantor::engine::enginePort(), 7533);
        QCOMPARE(vantor::engine::engineBaseUrl().toString(), u"http://127.0.0.1:7533"_qs);
        qputenv("VANTOR_ENGINE_PORT", "40123");
        QCOMPARE(vantor::engine::enginePort(), 40123);
        qputenv("VANTOR_ENGINE_PORT", "not-a-port");
        QCOMPARE(vantor::engine::enginePort(), 7533);
        qunsetenv("VANTOR_ENGINE_PORT");
    }
};

QTEST_GUILESS_MAIN(TestStubEngine)
#include "tst_stub_engine.moc"
