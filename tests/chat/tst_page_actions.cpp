#include "chat/transcript/ChatWebViewResyncPlanner.h"
#include "chat/transcript/MessageNavigation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/PageActions.h"
#include "chat/transcript/TranscriptWebView.h"
#include "platform/AppNotifications.h"

#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace vantor;
using namespace vantor::PageActions;

namespace {

QJsonValue parseJson(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    // Scalars: wrap and unwrap.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// An HTTP server on loopback that answers every request with one scripted
// response. `body` bytes are sent, then `endless` keeps sending until the
// client goes away; `bytesSent` and `clientLeft` tell how far it got.
class ScriptedServer : public QObject
{
public:
    QByteArray head;
    qint64 bodySize = 0;
    bool chunked = false;
    bool endless = false;
    qint64 bytesSent = 0;
    bool clientLeft = false;

    ScriptedServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                socket->readAll();
                if (m_started)
                    return;
                m_started = true;
                socket->write(head);
                pump(socket);
            });
            QObject::connect(socket, &QTcpSocket::bytesWritten, this,
                             [this, socket] { pump(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this,
                             [this] { clientLeft = true; });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const
    {
        return QUrl(u"http://127.0.0.1:"_qs + QString::number(m_server.serverPort())
                    + u"/i.png"_qs);
    }

private:
    void pump(QTcpSocket *socket)
    {
        // Keeps about 1 MiB in flight.
        while (socket->state() == QAbstractSocket::ConnectedState
               && socket->bytesToWrite() < (1 << 20)) {
            const qint64 left = endless ? (1 << 20) : bodySize - bytesSent;
            if (left <= 0) {
                if (chunked && !m_ended) {
                    socket->write("0\r\n\r\n");
                    m_ended = true;
                }
                if (!chunked && !m_ended) {
                    m_ended = true;
                    socket->disconnectFromHost();
                }
                return;
            }
            const qint64 n = qMin<qint64>(left, 256 * 1024);
            const QByteArray data(n, 'x');
            if (chunked)
                socket->write(QByteArray::number(n, 16) + "\r\n" + data + "\r\n");
            else
                socket->write(data);
            bytesSent += n;
        }
    }

    QTcpServer m_server;
    bool m_started = false;
    bool m_ended = false;
};

} // namespace

class TestPageActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageMessageShapes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("action");
        QTest::newRow("object") << u"{\"action\":\"ready\"}"_qs << u"ready"_qs;
        QTest::newRow("unknown action still read") << u"{\"action\":\"nope\"}"_qs << u"nope"_qs;
        QTest::newRow("array") << u"[{\"action\":\"ready\"}]"_qs << QString();
        QTest::newRow("text") << u"\"ready\""_qs << QString();
        QTest::newRow("number") << u"7"_qs << QString();
        QTest::newRow("numeric action") << u"{\"action\":3}"_qs << QString();
        QTest::newRow("no action") << u"{\"messageId\":\"a\"}"_qs << QString();
    }
    void pageMessageShapes()
    {
        QFETCH(QString, body);
        QFETCH(QString, action);
        const auto message = readPageMessage(parseJson(body.toUtf8().constData()));
        QCOMPARE(message.has_value(), !action.isEmpty());
        if (message)
            QCOMPARE(message->action, action);
    }

    void knownActionsAreExact()
    {
        QVERIFY(isKnownAction(u"saveImage"));
        QVERIFY(isKnownAction(u"visibleMessage"));
        QVERIFY(!isKnownAction(u"SaveImage"));
        QVERIFY(!isKnownAction(u"evaluate"));
    }

    void anchors_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("reply");
        const QString base = u"\"anchorId\":\"a1\",\"messageId\":\"m\",\"selectedText\":\"x\","_qs;
        QTest::newRow("whole") << u"{"_qs + base
                        + u"\"startOffset\":3,\"endOffset\":5,\"reply\":\"ok\"}"
                               << true << qint64(3) << u"ok"_qs;
        QTest::newRow("fraction truncates")
                << u"{"_qs + base + u"\"startOffset\":12.9,\"endOffset\":5}" << true << qint64(12)
                << QString();
        QTest::newRow("negative fraction toward zero")
                << u"{"_qs + base + u"\"startOffset\":-1.5,\"endOffset\":5}" << true << qint64(-1)
                << QString();
        QTest::newRow("numeric reply is none")
                << u"{"_qs + base + u"\"startOffset\":1,\"endOffset\":5,\"reply\":4}" << true
                << qint64(1) << QString();
        QTest::newRow("text offset") << u"{"_qs + base + u"\"startOffset\":\"1\",\"endOffset\":5}"
                                     << false << qint64(0) << QString();
        QTest::newRow("no selected text")
                << u"{\"anchorId\":\"a1\",\"messageId\":\"m\",\"startOffset\":1,\"endOffset\":5}"_qs
                << false << qint64(0) << QString();
    }
    void anchors()
    {
        QFETCH(QString, body);
        QFETCH(bool, valid);
        QFETCH(qint64, start);
        QFETCH(QString, reply);
        const auto anchor = anchorFromPageMessage(QJsonDocument::fromJson(body.toUtf8()).object());
        QCOMPARE(anchor.has_value(), valid);
        if (!anchor)
            return;
        QCOMPARE(anchor->id, u"a1"_qs);
        QCOMPARE(anchor->startOffset, start);
        QCOMPARE(anchor->reply.value_or(QString()), reply);
        QCOMPARE(anchor->reply.has_value(), !reply.isEmpty());
    }

    void questionAnswersDropEntriesWithoutId()
    {
        const QJsonObject body =
                parseJson("{\"answers\":[{\"id\":\"q1\",\"values\":[\"a\",2,\"b\"]},"
                          "{\"values\":[\"c\"]},{\"id\":\"q2\",\"values\":\"x\"},7]}")
                        .toObject();
        QCOMPARE(questionAnswers(body),
                 (QList<QuestionAnswer> {{u"q1"_qs, {u"a"_qs, u"b"_qs}}, {u"q2"_qs, {}}}));
        QVERIFY(questionAnswers(parseJson("{\"answers\":{}}").toObject()).isEmpty());
    }

    void artifactNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << u"report"_qs << u"report.html"_qs;
        QTest::newRow("html") << u"report.html"_qs << u"report.html"_qs;
        QTest::newRow("upper case") << u"report.HTML"_qs << u"report.HTML.html"_qs;
    }
    void artifactNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, proposed);
        QCOMPARE(artifactFileName(given), proposed);
    }

    void webLinksAndDataUrls()
    {
        QVERIFY(isWebLink(u"https://example.com/a"_qs));
        QVERIFY(isWebLink(u"http://example.com"_qs));
        QVERIFY(!isWebLink(u"HTTPS://example.com"_qs));
        QVERIFY(!isWebLink(u"mailto:a@example.com"_qs));
        QVERIFY(!isWebLink(u"file:///etc/passwd"_qs));
        QVERIFY(!isWebLink(u"https://"_qs));

        QCOMPARE(dataUrlBytes(u"data:image/png;base64,aGVs\nbG8=").value_or(""),
                 QByteArray("hello"));
        QCOMPARE(dataUrlBytes(u"data:anything,aG*Vs bG8="), std::optional<QByteArray>("hello"));
        QCOMPARE(dataUrlBytes(u"data:image/png;base64aGVsbG8="), std::nullopt);
    }

    void linkPolicy_data()
    {
        using Type = platform::web::NavigationType;
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QUrl>("outside");
        const QUrl page = MessageWebViewModel::bundledPageUrl();
        const QUrl https(u"https://example.com/x"_qs);
        QTest::newRow("https click opens outside")
                << https << int(Type::linkClicked) << true << false << https;
        QTest::newRow("http click opens outside")
                << QUrl(u"http://example.com"_qs) << int(Type::linkClicked) << true << false
                << QUrl(u"http://example.com"_qs);
        QTest::newRow("mailto click dropped") << QUrl(u"mailto:a@example.com"_qs)
                                              << int(Type::linkClicked) << true << false << QUrl();
        QTest::newRow("file click dropped") << QUrl(u"file:///etc/passwd"_qs)
                                            << int(Type::linkClicked) << true << false << QUrl();
        QTest::newRow("empty click") << QUrl() << int(Type::linkClicked) << true << false << QUrl();
        QTest::newRow("page load") << page << int(Type::typed) << true << true << QUrl();
        QTest::newRow("reload") << page << int(Type::reload) << true << true << QUrl();
        QTest::newRow("page with fragment") << QUrl(page.toString() + u"#m1")
                                            << int(Type::backForward) << true << true << QUrl();
        QTest::newRow("script navigation away")
                << https << int(Type::other) << true << false << QUrl();
        QTest::newRow("page in a frame") << page << int(Type::typed) << false << false << QUrl();
        QTest::newRow("form to the page")
                << page << int(Type::formSubmitted) << true << false << QUrl();
    }
    void linkPolicy()
    {
        QFETCH(QUrl, url);
        QFETCH(int, type);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allow);
        QFETCH(QUrl, outside);
        const auto decision =
                TranscriptWebView::decide(MessageWebViewModel::bundledPageUrl(), url,
                                          platform::web::NavigationType(type), mainFrame);
        QCOMPARE(decision.allow, allow);
        QCOMPARE(decision.openOutside.value_or(QUrl()), outside);
    }

    void resyncPlans()
    {
        using Kind = ChatWebViewResyncCommand::Kind;
        for (bool streaming : {false, true}) {
            for (bool indicator : {false, true})
                QVERIFY(ChatWebViewResyncPlanner::commands(false, streaming, indicator).isEmpty());
        }
        QCOMPARE(ChatWebViewResyncPlanner::commands(true, false, true),
                 (QList<ChatWebViewResyncCommand> {{Kind::reinjectTheme, false},
                                                   {Kind::reloadAllMessages, false},
                                                   {Kind::repaintViewport, false},
                                                   {Kind::setStreamingState, false},
                                                   {Kind::setProcessingIndicator, true}}));
        QVERIFY((ChatWebViewResyncCommand {Kind::setProcessingIndicator, true})
                != (ChatWebViewResyncCommand {Kind::setProcessingIndicator, false}));
        QVERIFY((ChatWebViewResyncCommand {Kind::reinjectTheme})
                == (ChatWebViewResyncCommand {Kind::reinjectTheme}));
    }

    void navigationUserInfo()
    {
        using namespace MessageNavigation;
        QCOMPARE(messageID(visibleMessageInfo(u"m1"_qs)), u"m1"_qs);
        QCOMPARE(messageID({{u"messageId"_qs, u"m1"_qs}}), std::nullopt);
        QCOMPARE(messageID({{u"messageID"_qs, 7}}), std::nullopt);
        QCOMPARE(messageID({}), std::nullopt);

        QCOMPARE(editingChange(editingInfo(u"m"_qs, true, u"text"_qs)),
                 (EditingChange {u"m"_qs, true, u"text"_qs}));
        QCOMPARE(editingChange(editingInfo(u"m"_qs, false)), (EditingChange {u"m"_qs, false, {}}));
        QVERIFY(!editingInfo(u"m"_qs, false).contains(u"content"_qs));
        // Editing without content forgets, like the end of editing.
        QCOMPARE(editingChange({{u"messageID"_qs, u"m"_qs}, {u"editing"_qs, true}}),
                 (EditingChange {u"m"_qs, true, {}}));
        QCOMPARE(editingChange({{u"messageId"_qs, u"m"_qs}, {u"editing"_qs, true}}), std::nullopt);

        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdMessageEditingChanged);
        postMessageEditingChanged(u"m"_qs, true, u"draft"_qs);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().first().toMap(),
                 (QVariantMap {{u"messageID"_qs, u"m"_qs},
                               {u"editing"_qs, true},
                               {u"content"_qs, u"draft"_qs}}));
    }

    // The remote image download against a loopback server.
    void remoteImageBounds_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("bodySize");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<qint64>("expected"); // -1: nothing
        const qint64 limit = remoteImageLimit;
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
        QTest::newRow("exact limit, declared")
                << ok + "Content-Length: " + QByteArray::number(limit) + "\r\n\r\n"
                << limit << false << false << limit;
        QTest::newRow("exact limit, chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n"
                                              << limit << true << false << limit;
        QTest::newRow("one byte more, undeclared") << ok + "Connection: close\r\n\r\n"
                                                   << limit + 1 << false << false << qint64(-1);
        QTest::newRow("one byte more, chunked, never ending")
                << ok + "Transfer-Encoding: chunked\r\n\r\n"
                << limit + 1 << true << true << qint64(-1);
        QTest::newRow("declared too long, trickling")
                << ok + "Content-Length: " + QByteArray::number(limit + 1) + "\r\n\r\n"
                << qint64(1000) << false << true << qint64(-1);
        QTest::newRow("not modified") << QByteArray("HTTP/1.1 304 Not Modified\r\n\r\n")
                                      << qint64(0) << false << false << qint64(-1);
        QTest::newRow("not found")
                << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\n") << qint64(5)
                << false << false << qint64(-1);
    }
    void remoteImageBounds()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, bodySize);
        QFETCH(bool, chunked);
        QFETCH(bool, endless);
        QFETCH(qint64, expected);
        ScriptedServer server;
        server.head = head;
        server.bodySize = bodySize;
        server.chunked = chunked;
        server.endless = endless;
        QNetworkAccessManager network;
        const std::optional<QByteArray> bytes =
                test::wait(fetchRemoteImageData(&network, server.url()));
        QCOMPARE(bytes ? bytes->size() : qint64(-1), expected);
        // An endless body ends only because the transfer was stopped.
        if (endless)
            QTRY_VERIFY_WITH_TIMEOUT(server.clientLeft, 30000);
    }

    void remoteImageSendsNoCookiesOrCredentials()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray request;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                request += socket->readAll();
                if (request.contains("\r\n\r\n"))
                    socket->write(
                            "HTTP/1.1 200 OK\r\nSet-Cookie: a=b\r\nContent-Length: 2\r\n\r\nok");
            });
        });
        QNetworkAccessManager network;
        const QUrl url(u"http://user:secret@127.0.0.1:"_qs + QString::number(server.serverPort())
                       + u"/p.png"_qs);
        QCOMPARE(test::wait(fetchRemoteImageData(&network, url)), QByteArray("ok"));
        request.clear();
        QCOMPARE(test::wait(fetchRemoteImageData(&network, url)), QByteArray("ok"));
        QVERIFY2(!request.toLower().contains("cookie:"), request.constData());
        QVERIFY2(!request.toLower().contains("authorization:"), request.constData());
    }
};

QTEST_MAIN(TestPageActions)
#include "tst_page_actions.moc"
