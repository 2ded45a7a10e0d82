#include "engine/client/EngineEndpoint.h"
#include "support/StubEngineProcess.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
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
    // The published page of a shared conversation shows what the share
    // sheet promises: what the person saw of each message, no hidden
    // instructions, no file path, no secret; the rest of the words as said.
    void sharedPageShowsWhatTheSheetPromises_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QString meeting = u"meeting-1b4e28ba-2fa1-11d2-883f-0016d3cca427"_qs;
        QTest::newRow("a meeting's notes task")
                << meeting
                << u"You are given a meeting transcript. Produce structured meeting notes and "
                   "save them as the exact file \"Vantor Meeting Notes 1b4e.md\"\nin the current "
                   "working directory.\n\nTranscript:\n\nLocal: the budget is final"_qs
                << QStringList {u"Meeting transcript submitted."_qs}
                << QStringList {u"You are given"_qs, u"Vantor Meeting Notes"_qs, u".md"_qs,
                                u"budget"_qs};
        QTest::newRow("paths") << u"share-paths"_qs
                               << u"Read /home/demo/notes/plan.md, ~/drafts/a.txt and "
                                  "file:///srv/x.pdf, then C:\\Users\\demo\\b.doc."_qs
                               << QStringList {u"Read [file path removed], [file path removed] "
                                               "and [file path removed], then [file path "
                                               "removed]."_qs}
                               << QStringList {u"/home"_qs, u"plan.md"_qs, u"drafts"_qs, u"srv"_qs,
                                               u"Users"_qs};
        QTest::newRow("secrets") << u"share-secrets"_qs
                                 << u"Use https://user:s3cret@host.example/x?token=abc and "
                                    "api_key=k9Z then Bearer eyJhbGci"_qs
                                 << QStringList {u"https://host.example/x?[redacted]"_qs,
                                                 u"api_key=[redacted]"_qs, u"Bearer [redacted]"_qs}
                                 << QStringList {u"s3cret"_qs, u"abc"_qs, u"k9Z"_qs, u"eyJ"_qs};
        QTest::newRow("a message's own framing")
                << u"share-framing"_qs
                << u"[New message from user]\n<vantor_replies>\n<reply index=\"1\">\n"
                   "<quote>old words</quote>\n</reply>\n</vantor_replies>\n\nLooks good"_qs
                << QStringList {u"Looks good"_qs}
                << QStringList {u"New message from user"_qs, u"vantor_replies"_qs, u"old words"_qs};
        QTest::newRow("words like paths and secrets kept")
                << u"share-kept"_qs
                << u"Open 24/7, and/or see https://docs.example/guide with max_tokens=5"_qs
                << QStringList {u"Open 24/7, and/or see https://docs.example/guide with "
                                "max_tokens=5"_qs}
                << QStringList {u"[file path removed]"_qs, u"[redacted]"_qs};
    }
    void sharedPageShowsWhatTheSheetPromises()
    {
        QFETCH(QString, session);
        QFETCH(QString, said);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        StubEngineProcess stub;
        QVERIFY(stub.start());
        const QJsonObject seeded {
                {u"id"_qs, session},
                {u"title"_qs, u"Notes"_qs},
                {u"turns"_qs,
                 QJsonArray {QJsonObject {{u"user"_qs, said}, {u"reply"_qs, u"Done."_qs}}}}};
        stub.controlCall("POST", u"/control/sessions"_qs,
                         QJsonDocument(seeded).toJson(QJsonDocument::Compact));
        const QJsonObject share =
                QJsonDocument::fromJson(
                        stub.apiCall("POST", u"/sessions/"_qs + session + u"/share?async=false"_qs))
                        .object();
        const QString upload = share.value(u"upload_id").toString();
        QVERIFY2(!upload.isEmpty(), QJsonDocument(share).toJson().constData());
        QNetworkAccessManager network;
        const Answer page = QCoro::waitFor(
                send(network, "GET",
                     withPath(stub.baseUrl(),
                              u"/files/"_qs + upload + u"/"_qs + session + u".html"_qs)));
        QCOMPARE(page.status, 200);
        // The page's words, its markup and escapes undone.
        QString words = QString::fromUtf8(page.body);
        words.replace(QRegularExpression(u"<[^>]*>"_qs), u" "_qs);
        words.replace(u"&quot;"_qs, u"\""_qs).replace(u"&lt;"_qs, u"<"_qs);
        words.replace(u"&gt;"_qs, u">"_qs).replace(u"&amp;"_qs, u"&"_qs);
        QVERIFY2(words.contains(u"Done."_qs), qPrintable(words));
        for (const QString &each : shown)
            QVERIFY2(words.contains(each), qPrintable(each + u" not in: "_qs + words));
        for (const QString &each : hidden)
            QVERIFY2(!words.contains(each), qPrintable(each + u" in: "_qs + words));
    }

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
