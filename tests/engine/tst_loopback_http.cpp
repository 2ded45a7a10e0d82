/*
 * Plays scripted bytes from a local server to the loopback HTTP reply and checks what a reader of
 * that reply gets. A test usually scripts the server, builds a reply with get() and hands it to
 * readToEnd(), which runs the event loop until the reply has finished and gathers status, body,
 * error and signal counts. Tests about timing, such as abort and the read buffer, watch the
 * signals or read in steps themselves. The server has to be scripted before the event loop runs,
 * since the reply does its work from there.
 */
#include "engine/client/LoopbackHttpReply.h"
#include "platform/TransferSession.h"

#include "CannedHttpServer.h"
#include "support/QueuedWork.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vantor;
using engine::LoopbackHttpReply;
using vantor::test::CannedHttpServer;
using Then = CannedHttpServer::Then;
using namespace std::chrono_literals;

namespace {

// Upper bound in milliseconds for a wait. It is longer than the 5000 ms idle limit that get() sets
// by default, so a stalled reply ends with its own timeout before the test gives up.
constexpr int kWait = 10000;

// What a reader of the reply saw.
struct Seen
{
    // Stays 0 when the reply ended without a usable head, which the rows of answers_data() count
    // on.
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int finishedCount = 0;
    int headSignals = 0;
};

// Reads the reply as its readers do (the body as it arrives, the rest at
// the end) until it has finished.
Seen readToEnd(LoopbackHttpReply &reply)
{
    Seen seen;
    // The reply already exists when these connections are made. The counts are complete only
    // because no caller runs the event loop between building the reply and calling this.
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply,
                     [&seen] { ++seen.headSignals; });
    QObject::connect(&reply, &QNetworkReply::readyRead, &reply,
                     [&seen, &reply] { seen.body += reply.readAll(); });
    QObject::connect(&reply, &QNetworkReply::finished, &reply, [&seen] { ++seen.finishedCount; });
    // When the wait runs out, status and error keep their defaults, so answers() asks isFinished()
    // before it compares them.
    if (!QTest::qWaitFor([&] { return reply.isFinished(); }, kWait))
        return seen;
    // Takes only what the readyRead handler has not consumed yet, so no byte is counted twice.
    seen.body += reply.readAll();
    seen.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    seen.error = reply.error();
    QTest::qWait(20); // a second "finished" would show here
    return seen;
}

// The idle limit bounds the silence between bytes, the total limit the whole exchange; a total of
// 0 sets no such bound. Declare the server before the reply, as the tests do, so that the reply is
// destroyed first.
std::unique_ptr<LoopbackHttpReply> get(const CannedHttpServer &server,
                                       const QString &path = u"/x"_qs,
                                       std::chrono::milliseconds idle = 5000ms,
                                       std::chrono::milliseconds total = 0ms)
{
    QNetworkRequest request(QUrl(server.baseUrl().toString() + path));
    return std::make_unique<LoopbackHttpReply>(request, "GET", std::nullopt, idle, total);
}

} // namespace

// Keeps no state between tests: each one that needs a server builds its own, so request and
// connection counts start at zero.
class TestLoopbackHttp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyLoopbackHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("served");
        QTest::newRow("IPv4 loopback") << u"http://127.0.0.1:7533/events"_qs << true;
        // The whole 127.x.x.x block is loopback, not just 127.0.0.1.
        QTest::newRow("another loopback address") << u"http://127.3.0.1:7533"_qs << true;
        QTest::newRow("IPv6 loopback") << u"http://[::1]:7533/"_qs << true;
        QTest::newRow("localhost") << u"http://LocalHost:7533/"_qs << true;
        QTest::newRow("https") << u"https://127.0.0.1:7533/"_qs << false;
        // The port has to be written out; the HTTP default of 80 is not assumed.
        QTest::newRow("no port") << u"http://127.0.0.1/"_qs << false;
        QTest::newRow("another host") << u"http://192.0.2.1:7533/"_qs << false;
        QTest::newRow("a name") << u"http://engine.example:7533/"_qs << false;
    }
    void onlyLoopbackHttp()
    {
        QFETCH(QString, url);
        QFETCH(bool, served);
        QCOMPARE(LoopbackHttpReply::servesUrl(QUrl(url)), served);
    }

    // How each kind of answer ends; a body the server cut short is an error
    // however the cut falls, and what arrived before it stays readable.
    void answers_data()
    {
        // A row holds the pieces the server writes, whether it closes afterwards, and the status,
        // body and error expected. Where the server stays open, the reply has to find the end by
        // itself: nothing from the other side will end it.
        QTest::addColumn<QList<QByteArray>>("parts");
        QTest::addColumn<bool>("close");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QNetworkReply::NetworkError>("error");

        const QByteArray chunked = CannedHttpServer::chunkedHead("text/plain");
        const auto chunk = &CannedHttpServer::chunk;
        const QByteArray last = CannedHttpServer::lastChunk();
        const auto cut = QNetworkReply::RemoteHostClosedError;
        const auto bad = QNetworkReply::ProtocolFailure;
        const auto fine = QNetworkReply::NoError;

        QTest::newRow("chunked, whole")
                << QList<QByteArray> {chunked + chunk("hello ") + chunk("world") + last} << true
                << 200 << QByteArray("hello world") << fine;
        QTest::newRow("chunked, whole, connection left open")
                << QList<QByteArray> {chunked + chunk("hello") + last} << false << 200
                << QByteArray("hello") << fine;
        // Each byte is a part of its own, so the reader has to resume after every possible split:
        // within the head, a size line, the data or a line end.
        QTest::newRow("chunked, byte by byte") << [&] {
            QList<QByteArray> parts;
            const QByteArray whole = chunked + chunk("hey") + last;
            for (char c : whole)
                parts.append(QByteArray(1, c));
            return parts;
        }() << true << 200 << QByteArray("hey") << fine;
        // The text after the semicolon and the trailer line are skipped; only the five bytes of
        // data reach the body.
        QTest::newRow("chunked, extensions and trailers")
                << QList<QByteArray> {chunked + "5;name=v\r\nhello\r\n0\r\nX-Trailer: 1\r\n\r\n"}
                << true << 200 << QByteArray("hello") << fine;
        // The second chunk promises 6 bytes and brings 3, so hello and wor are readable and the
        // end is still an error.
        QTest::newRow("chunked, cut inside a chunk")
                << QList<QByteArray> {chunked + chunk("hello") + "6\r\nwor"} << true << 200
                << QByteArray("hellowor") << cut;
        QTest::newRow("chunked, cut at a chunk boundary")
                << QList<QByteArray> {chunked + chunk("hello")} << true << 200
                << QByteArray("hello") << cut;
        QTest::newRow("chunked, cut inside a size line")
                << QList<QByteArray> {chunked + chunk("hello") + "1"} << true << 200
                << QByteArray("hello") << cut;
        // All 5 announced bytes are there, but without the zero chunk the body is not complete.
        QTest::newRow("chunked, cut before the line end after a chunk")
                << QList<QByteArray> {chunked + "5\r\nhello"} << true << 200 << QByteArray("hello")
                << cut;
        // The zero chunk needs its closing empty line too; the size line alone does not end the
        // body.
        QTest::newRow("chunked, cut after the zero chunk's size line")
                << QList<QByteArray> {chunked + chunk("hello") + "0\r\n"} << true << 200
                << QByteArray("hello") << cut;
        QTest::newRow("chunked, bad size") << QList<QByteArray> {chunked + "zz\r\nhello\r\n" + last}
                                           << true << 200 << QByteArray() << bad;
        QTest::newRow("chunked, signed size")
                << QList<QByteArray> {chunked + "-5\r\nhello\r\n" + last} << true << 200
                << QByteArray() << bad;
        // After the 2 announced bytes a line end has to follow. Here ll comes instead, so he stays
        // readable and the rest is refused.
        QTest::newRow("chunked, data longer than its size")
                << QList<QByteArray> {chunked + "2\r\nhello\r\n" + last} << true << 200
                << QByteArray("he") << bad;
        // Neither a line end nor a close ever comes, so the reply has to stop at a length limit of
        // its own. Without one, this row would end as an idle timeout and not as a protocol
        // failure.
        QTest::newRow("chunked, size line without end")
                << QList<QByteArray> {chunked + QByteArray(2000, '1')} << false << 200
                << QByteArray() << bad;
        // The head itself is well formed, so the status is 200 although the body is refused.
        QTest::newRow("another transfer coding")
                << QList<QByteArray> {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nxx"}
                << true << 200 << QByteArray() << bad;

        const QByteArray withLength = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
        QTest::newRow("length, whole") << QList<QByteArray> {withLength + "hello"} << false << 200
                                       << QByteArray("hello") << fine;
        QTest::newRow("length, cut") << QList<QByteArray> {withLength + "hel"} << true << 200
                                     << QByteArray("hel") << cut;
        QTest::newRow("length, bytes past it are not read")
                << QList<QByteArray> {withLength + "hello, more"} << true << 200
                << QByteArray("hello") << fine;
        QTest::newRow("length, not a number")
                << QList<QByteArray> {"HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello"} << true
                << 200 << QByteArray() << bad;
        // Two lengths leave the end of the body undecided, so neither is used and no byte is
        // handed out.
        QTest::newRow("length, two that differ")
                << QList<QByteArray> {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"
                                      "Content-Length: 6\r\n\r\nhello!"}
                << true << 200 << QByteArray() << bad;
        QTest::newRow("length zero, connection left open")
                << QList<QByteArray> {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"} << false
                << 200 << QByteArray() << fine;

        QTest::newRow("no length: the body ends with the connection")
                << QList<QByteArray> {"HTTP/1.0 200 OK\r\n\r\nall of it"} << true << 200
                << QByteArray("all of it") << fine;
        QTest::newRow("204 ends with its head")
                << QList<QByteArray> {"HTTP/1.1 204 No Content\r\n\r\n"} << false << 204
                << QByteArray() << fine;
        // The 100 is skipped without being announced: answers() allows at most one head signal,
        // and the status read is the 200 that follows.
        QTest::newRow("an interim answer comes first")
                << QList<QByteArray> {"HTTP/1.1 100 Continue\r\n\r\n", withLength + "hello"}
                << false << 200 << QByteArray("hello") << fine;
        QTest::newRow("an error status is an answer, not an error")
                << QList<QByteArray> {"HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nboom"} << false
                << 500 << QByteArray("boom") << fine;
        QTest::newRow("a redirect is not followed")
                << QList<QByteArray> {"HTTP/1.1 302 Found\r\nLocation: http://192.0.2.1:1/\r\n"
                                      "Content-Length: 0\r\n\r\n"}
                << false << 302 << QByteArray() << fine;
        // A head that cannot be parsed leaves no status behind, hence the 0 in this row and the
        // ones below.
        QTest::newRow("bad status line")
                << QList<QByteArray> {"HTTP/2 200 OK\r\n\r\n"} << true << 0 << QByteArray() << bad;
        QTest::newRow("bad header line")
                << QList<QByteArray> {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n"} << true << 0
                << QByteArray() << bad;
        // The head is complete here, yet about 70000 bytes exceed what the reply accepts.
        QTest::newRow("head too large") << QList<QByteArray> {"HTTP/1.1 200 OK\r\nX-Big: "
                                                              + QByteArray(70000, 'a') + "\r\n\r\n"}
                                        << false << 0 << QByteArray() << bad;
        QTest::newRow("closed before the head ends")
                << QList<QByteArray> {"HTTP/1.1 200 OK\r\nContent-"} << true << 0 << QByteArray()
                << cut;
        QTest::newRow("closed without a byte")
                << QList<QByteArray> {} << true << 0 << QByteArray() << cut;
    }
    void answers()
    {
        QFETCH(QList<QByteArray>, parts);
        QFETCH(bool, close);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QNetworkReply::NetworkError, error);

        CannedHttpServer server;
        QVERIFY(server.isListening());
        // Several parts go out 2 ms apart so that they tend to arrive separately; a single part
        // needs no delay.
        server.answer(parts, close ? Then::close : Then::stayOpen, parts.size() > 1 ? 2 : 0);
        auto reply = get(server);
        const Seen seen = readToEnd(*reply);
        QVERIFY(reply->isFinished());
        QCOMPARE(seen.error, error);
        QCOMPARE(seen.status, status);
        QCOMPARE(seen.body, body);
        QCOMPARE(seen.finishedCount, 1);
        // No signal at all is allowed as well, for answers whose head never became readable.
        QVERIFY(seen.headSignals <= 1);
        if (status == 302)
            QCOMPARE(server.requests().size(), 1);
    }

    // The head is readable as Qt's replies make it, before the body.
    void headAsQtReadsIt()
    {
        CannedHttpServer server;
        // The 50 ms between the parts give the test time to look at the head while the body is
        // still outstanding.
        server.answer({"HTTP/1.1 200 Fine\r\nContent-Type: text/event-stream\r\n"
                       "X-A: 1\r\nx-a: 2\r\nContent-Length: 3\r\n\r\n",
                       "abc"},
                      Then::stayOpen, 50);
        auto reply = get(server);
        QSignalSpy head(reply.get(), &QNetworkReply::metaDataChanged);
        QVERIFY(head.wait(kWait));
        QVERIFY(!reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                 QByteArray("Fine"));
        QCOMPARE(reply->rawHeader("content-type"), QByteArray("text/event-stream"));
        // Lines whose names differ only in case are one header, their values joined in the order
        // they came.
        QCOMPARE(reply->rawHeader("X-A"), QByteArray("1, 2"));
        QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kWait);
        QCOMPARE(reply->readAll(), QByteArray("abc"));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

    // What goes out: one request per connection, the body's length, the
    // caller's headers; a header that would split the request never leaves.
    void request()
    {
        CannedHttpServer server;
        server.answer("HTTP/1.1 204 No Content\r\n\r\n", Then::stayOpen);
        // The escapes must go out as written: %2B turned into a plus sign would change the query.
        QNetworkRequest request(QUrl(server.baseUrl().toString() + u"/a%20b/c?x=1%2B2"_qs));
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("X-Device", "d-1");
        // Each connection carries one request, so the caller's value is replaced by close, as
        // checked below.
        request.setRawHeader("Connection", "keep-alive");
        LoopbackHttpReply reply(request, "POST", QByteArray("{\"a\":1}"), 5000ms, 0ms);
        QCOMPARE(readToEnd(reply).error, QNetworkReply::NoError);
        QCOMPARE(server.requests().size(), 1);
        const QByteArray sent = server.requests().first();
        const QString expectedHost = u"Host: 127.0.0.1:"_qs + QString::number(server.port());
        QVERIFY2(sent.startsWith("POST /a%20b/c?x=1%2B2 HTTP/1.1\r\n"), sent.constData());
        QVERIFY(sent.contains(QByteArray(expectedHost.toLatin1() + "\r\n")));
        QVERIFY(sent.contains("\r\nContent-Type: application/json\r\n"));
        QVERIFY(sent.contains("\r\nX-Device: d-1\r\n"));
        QVERIFY(sent.contains("\r\nContent-Length: 7\r\n"));
        QVERIFY(sent.contains("\r\nConnection: close\r\n"));
        QVERIFY(!sent.contains("keep-alive"));
        QVERIFY(sent.endsWith("\r\n\r\n{\"a\":1}"));

        // Sent as it is, the line break in the value would turn X-Evil into a header of its own.
        // The reply fails without connecting; queued work is run first so that a connection made
        // after all would show, and the count stays at the 1 of the POST above.
        QNetworkRequest injected(QUrl(server.baseUrl().toString() + u"/x"_qs));
        injected.setRawHeader("X-Token", "t\r\nX-Evil: 1");
        LoopbackHttpReply refused(injected, "GET", std::nullopt, 5000ms, 0ms);
        QCOMPARE(readToEnd(refused).error, QNetworkReply::ProtocolUnknownError);
        test::runQueuedWork();
        QCOMPARE(server.requests().size(), 1);
    }

    void timeouts()
    {
        CannedHttpServer server;
        server.stayQuiet();
        QElapsedTimer clock;
        clock.start();
        auto idle = get(server, u"/x"_qs, 200ms);
        QCOMPARE(readToEnd(*idle).error, QNetworkReply::TimeoutError);
        // The lower bound is below 200 so that a timer firing slightly early does not fail the
        // test.
        QVERIFY(clock.elapsed() >= 150);
        QVERIFY(!idle->property(TransferSession::kTotalTimeoutProperty).toBool());

        // Bytes keep coming, but the exchange has lasted too long.
        QList<QByteArray> trickle {CannedHttpServer::chunkedHead()};
        // With 20 ms between parts the 200 ms idle limit is never reached, while the 400 ms total
        // passes after about 20 of the 101 parts.
        for (int i = 0; i < 100; ++i)
            trickle.append(CannedHttpServer::chunk(": tick\n\n"));
        server.answer(trickle, Then::close, 20);
        auto total = get(server, u"/x"_qs, 200ms, 400ms);
        const Seen seen = readToEnd(*total);
        // An abort ends with this same error, so the property is what marks the total limit as the
        // cause.
        QCOMPARE(seen.error, QNetworkReply::OperationCanceledError);
        QVERIFY(total->property(TransferSession::kTotalTimeoutProperty).toBool());
        // The total limit ended it, not the trickle's end (2 s of chunks):
        // the property above says so.
        QVERIFY(seen.body.startsWith(": tick\n\n"));
    }

    void unreachable()
    {
        // The server takes a free port and gives it up when the inner scope ends, which leaves a
        // number where nothing should be listening.
        int port = 0;
        {
            CannedHttpServer gone;
            port = gone.port();
        }
        QNetworkRequest request(QUrl(u"http://127.0.0.1:"_qs + QString::number(port) + u"/x"_qs));
        LoopbackHttpReply reply(request, "GET", std::nullopt, 5000ms, 0ms);
        QCOMPARE(readToEnd(reply).error, QNetworkReply::ConnectionRefusedError);
    }

    // Abort reports the end at once, as Qt's replies do, and ends the
    // connection; before the start it sends nothing at all.
    void abort()
    {
        CannedHttpServer server;
        server.answer({CannedHttpServer::chunkedHead(), CannedHttpServer::chunk("data: 1\n\n")},
                      Then::stayOpen);
        // No event loop runs between get() and abort(), so this reply has not started. The request
        // count at the end, 1 for the second reply alone, proves that it sent nothing.
        auto early = get(server);
        QSignalSpy earlyEnd(early.get(), &QNetworkReply::finished);
        early->abort();
        // Checked without running the event loop: finished has to be emitted inside abort()
        // itself.
        QCOMPARE(earlyEnd.size(), 1);
        QCOMPARE(early->error(), QNetworkReply::OperationCanceledError);

        auto running = get(server);
        QSignalSpy body(running.get(), &QNetworkReply::readyRead);
        QVERIFY(body.wait(kWait));
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 1, 20000);
        QSignalSpy end(running.get(), &QNetworkReply::finished);
        running->abort();
        QCOMPARE(end.size(), 1);
        QCOMPARE(running->error(), QNetworkReply::OperationCanceledError);
        // The bytes that had arrived were never read; abort drops them.
        QCOMPARE(running->bytesAvailable(), 0);
        running->abort();
        QCOMPARE(end.size(), 1);
        // The server was told to stay open, so the count can reach 0 only if the reply closes its
        // side.
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 20000);
        QCOMPARE(server.requests().size(), 1);
    }

    // A reader that sets a read buffer holds at most about that much; the
    // rest waits in the socket and arrives whole as the reader catches up.
    void boundedReadBuffer()
    {
        QByteArray payload;
        // Running numbers make the content differ from place to place, so a lost, repeated or
        // swapped block shows in the comparison.
        for (int i = 0; payload.size() < 6 * 1024 * 1024; ++i)
            payload += QByteArray::number(i) + ',';
        QList<QByteArray> parts {CannedHttpServer::chunkedHead("application/octet-stream")};
        // A chunk of 100000 bytes is larger than the 65536 byte limit, so the reply has to hand
        // out a chunk in pieces.
        for (qsizetype at = 0; at < payload.size(); at += 100000)
            parts.append(CannedHttpServer::chunk(payload.mid(at, 100000)));
        parts.append(CannedHttpServer::lastChunk());
        CannedHttpServer server;
        server.answer(parts, Then::close);

        auto reply = get(server);
        constexpr qint64 kLimit = 64 * 1024;
        reply->setReadBufferSize(kLimit);
        QByteArray received;
        qint64 mostHeld = 0;
        // A reply may finish while it still holds bytes, so the loop goes on until both are
        // settled. Reading at most 16 KiB a turn, a quarter of the limit, keeps the reader slower
        // than the sender.
        while (!reply->isFinished() || reply->bytesAvailable() > 0) {
            QTest::qWait(1);
            // Measured before the read, when the reply holds the most.
            mostHeld = std::max(mostHeld, reply->bytesAvailable());
            received += reply->read(16 * 1024);
            QVERIFY(received.size() <= payload.size());
            if (received.size() == payload.size() && reply->isFinished())
                break;
        }
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(received.size(), payload.size());
        QVERIFY(received == payload);
        // One socket buffer is allowed on top of the limit, so the bound is 65536 plus that
        // constant, far below the 6 MiB sent.
        QVERIFY2(mostHeld <= kLimit + LoopbackHttpReply::kSocketBufferBytes,
                 QByteArray::number(mostHeld).constData());
    }
};

QTEST_GUILESS_MAIN(TestLoopbackHttp)
#include "tst_loopback_http.moc"
