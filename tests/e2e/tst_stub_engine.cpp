#include "engine/client/EngineEndpoint.h"
#include "support/StubEngineProcess.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

using vantor::test::StubEngineProcess;

namespace {

struct Answer
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
};

// The finished reply's error, status and body; the reply goes.
QCoro::Task<Answer> answerOf(QNetworkReply *reply)
{
    co_await reply;
    Answer answer {reply->error(),
                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                   reply->readAll()};
    reply->deleteLater();
    co_return answer;
}

QCoro::Task<Answer> send(QNetworkAccessManager &network, QByteArray verb, QUrl url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(5000);
    // An explicit empty body makes the request carry "Content-Length: 0".
    QNetworkReply *reply = network.sendCustomRequest(request, verb, QByteArray());
    co_return co_await answerOf(reply);
}

QCoro::Task<Answer> postJson(QNetworkAccessManager &network, QUrl url, QByteArray body)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(5000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply *reply = network.post(request, body);
    co_return co_await answerOf(reply);
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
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

    // Beside a stand-in cloud, a completed sign-in of the cloud's account
    // puts its key into the run's cloud configuration (every other line
    // kept); another account's sign-in leaves the file alone.
    void signInHandsTheCloudKeyOver()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"cloud.yaml"_qs);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("endpoint: https://127.0.0.1:4443\napi_key: old\n");
        }
        qputenv("VANTOR_CLOUD_CONFIG", file.toUtf8());
        qputenv("ORLO_STUB_CLOUD_KEY", "demo@example.com:mk_cloud");
        qputenv("ORLO_STUB_ACCOUNT", "other@example.com:password");
        StubEngineProcess stub;
        const bool started = stub.start();
        qunsetenv("VANTOR_CLOUD_CONFIG");
        qunsetenv("ORLO_STUB_CLOUD_KEY");
        qunsetenv("ORLO_STUB_ACCOUNT");
        QVERIFY(started);
        QNetworkAccessManager network;
        const QUrl login = withPath(stub.baseUrl(), u"/local/auth/login"_qs);

        Answer answer = QCoro::waitFor(
                postJson(network, login, R"({"email":"other@example.com","password":"password"})"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(fileText(file), QByteArray("endpoint: https://127.0.0.1:4443\napi_key: old\n"));

        answer = QCoro::waitFor(postJson(network,
                                         withPath(stub.baseUrl(), u"/local/auth/register"_qs),
                                         R"({"email":"demo@example.com","password":"password"})"));
        QCOMPARE(answer.status, 200);
        stub.controlCall("POST", u"/control/auth/verify"_qs, R"({"email":"demo@example.com"})");
        answer = QCoro::waitFor(
                postJson(network, login, R"({"email":"demo@example.com","password":"password"})"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(fileText(file),
                 QByteArray("endpoint: https://127.0.0.1:4443\napi_key: mk_cloud\n"));
        QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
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
