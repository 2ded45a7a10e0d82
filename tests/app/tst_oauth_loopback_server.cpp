// The browser sign-in callback server: its ports, the request it takes, the
// page every request gets, and the faults a browser or the user brings
// (spare connections, silence, a late callback, a stop while waiting).

#include "app/signin/AuthError.h"
#include "app/signin/OAuthLoopbackServer.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace vantor;
using namespace vantor::app;
using Result = OAuthLoopbackServer::CallbackResult;
using ErrorCase = AuthError::Case;

// Test table columns of this type pass through Qt's meta-type system in addColumn and QFETCH. The
// macro specialises a global template, so it stays outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A wait started and left running; the test looks at what it delivered.
struct Outcome
{
    // Set last, after a result or an AuthError has been stored. An exception of another type would
    // skip it, so a test polling this flag fails by running out of time instead of reading an
    // empty outcome.
    bool done = false;
    std::optional<Result> result;
    std::optional<ErrorCase> error;
};

// Runs the wait as a detached coroutine. QCoro tasks start at once, so waitForCallback has been
// called by the time this returns, and the rest runs whenever the test spins the event loop. The
// server is held by reference only, while the outcome is shared, so it survives a test that
// returns early.
std::shared_ptr<Outcome> startWait(OAuthLoopbackServer &server, double seconds)
{
    auto outcome = std::make_shared<Outcome>();
    // The lambda captures nothing on purpose: it is a temporary that dies at the end of this
    // statement, and captures would die with it. Parameters are copied into the coroutine frame
    // and stay valid across the suspension.
    [](OAuthLoopbackServer &srv, double timeout, std::shared_ptr<Outcome> into) -> QCoro::Task<> {
        try {
            QCoro::Task<Result> waiting = srv.waitForCallback(timeout);
            // An exception thrown inside the awaited task is rethrown here, which is what lets the
            // handler below see failures that arise long after startWait has returned.
            into->result = co_await std::move(waiting);
        } catch (const AuthError &error) {
            into->error = error.errorCase();
        }
        into->done = true;
    }(server, seconds, outcome);
    return outcome;
}

// Returns null when the connection fails, and tests use that both ways: as a setup error, or as
// proof that the port is closed. Blocking here is fine although the server lives in the same
// thread, because the system completes the handshake for a listening port before the server
// accepts it.
std::unique_ptr<QTcpSocket> connectTo(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    // A refused connection fails at once; a loaded machine may be slow to
    // accept one.
    if (!socket->waitForConnected(20000))
        return nullptr;
    return socket;
}

// Everything the server sends until it closes.
QByteArray readToClose(QTcpSocket &socket)
{
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    // Server and client share this thread, so the loop must run the event loop for the server to
    // accept, read and answer, as well as wait on its own socket. After five seconds it gives up
    // and returns what has arrived; the caller's comparison then fails.
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        socket.waitForReadyRead(20);
        received += socket.readAll();
    }
    // Needed when the server has answered and closed before this function is called: the loop body
    // then never runs, and the whole reply is still sitting in the socket's buffer.
    received += socket.readAll();
    return received;
}

// Holds ports of the range so the server must look further.
std::vector<std::unique_ptr<QTcpServer>> holdPorts(quint16 first, quint16 last)
{
    std::vector<std::unique_ptr<QTcpServer>> held;
    // The counter is wider than a port number: with last at 65535 a quint16 would wrap to 0 and
    // the loop would never end.
    for (quint32 port = first; port <= last; ++port) {
        auto server = std::make_unique<QTcpServer>();
        // A port that someone else already holds is left out, so callers compare the size of the
        // result with the range. The ports are released when the returned vector is destroyed.
        if (server->listen(QHostAddress::LocalHost, quint16(port)))
            held.push_back(std::move(server));
    }
    return held;
}

// Turns the outcome of start() into a value that can be compared. If start() succeeds, the
// returned case matches none that the tests expect, so the comparison fails.
ErrorCase failureOfStart(OAuthLoopbackServer &server)
{
    try {
        server.start();
    } catch (const AuthError &error) {
        return error.errorCase();
    }
    return ErrorCase::profileUpdateFailed; // no failure: never expected
}

} // namespace

// QTest runs each private slot as a test and feeds it the rows of the slot with the same name plus
// _data. The tests build their own servers on real loopback ports, so they depend on which ports
// of 8000-8100 are free on the machine.
class TestOAuthLoopbackServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseCallback_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("state");
        QTest::addColumn<std::optional<QString>>("error");
        const std::optional<QString> none;
        const std::optional<QString> invalid = u"invalid request"_qs;
        // Wraps a literal as a present value. some("") is present but empty, which compares
        // unequal to none.
        auto some = [](const char *text) { return std::optional(QString::fromUtf8(text)); };

        QTest::newRow("code and state")
                << u"GET /?code=abc&state=xyz HTTP/1.1\r\nHost: x\r\n\r\n"_qs << some("abc")
                << some("xyz") << none;
        QTest::newRow("first item wins, decoded, path ignored")
                << u"GET /callback?state=s1&code=c%2F1&code=other HTTP/1.1\r\n"_qs << some("c/1")
                << some("s1") << none;
        // The query is percent-decoded but not form-decoded: c%2F1 above becomes c/1, while a+b
        // must not become "a b".
        QTest::newRow("plus stays a plus")
                << u"GET /?code=a+b&state=s HTTP/1.1"_qs << some("a+b") << some("s") << none;
        QTest::newRow("root without query") << u"GET / HTTP/1.1\r\n"_qs << none << none << none;
        QTest::newRow("favicon") << u"GET /favicon.ico HTTP/1.1\r\n"_qs << none << none << none;
        QTest::newRow("denied") << u"GET /?error=access_denied&state=s HTTP/1.1\r\n"_qs << none
                                << some("s") << some("access_denied");
        // "code=" yields a present, empty code, whereas "state" without an equals sign counts as
        // absent.
        QTest::newRow("empty value, name without equals")
                << u"GET /?code=&state HTTP/1.1\r\n"_qs << some("") << none << none;
        QTest::newRow("empty request") << QString() << none << none << invalid;
        QTest::newRow("no target") << u"GET HTTP/1.1\r\n"_qs << none << none << invalid;
        QTest::newRow("no HTTP") << u"GET /?code=a&state=s\r\n"_qs << none << none << invalid;
        // The pieces of a request line are there but in the wrong order, which must give the error
        // and not a crash or an odd target.
        QTest::newRow("HTTP before the target") << u"X HTTP /a"_qs << none << none << invalid;
        // The Referer line holds a query followed by " HTTP", so a search running past the first
        // line break would pick up its code.
        QTest::newRow("only the first line counts")
                << u"GET / HTTP/1.1\r\nReferer: http://x/?code=stolen&state=s HTTP\r\n"_qs << none
                << none << none;
    }
    void parseCallback()
    {
        QFETCH(QString, request);
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, state);
        QFETCH(std::optional<QString>, error);
        const Result result = OAuthLoopbackServer::parseCallback(request);
        QCOMPARE(result.code, code);
        QCOMPARE(result.state, state);
        QCOMPARE(result.error, error);
    }

    void responseHeadAndLength()
    {
        const QByteArray response = OAuthLoopbackServer::response();
        const QByteArray page = OAuthLoopbackServer::page();
        // The head is compared byte for byte, so a changed header, order or line ending in the
        // server must be changed here too.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                "Content-Length: "
                + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n";
        QCOMPARE(response, head + page);
        // The length counts bytes: the ellipsis is three of them.
        QVERIFY(page.contains("Returning to Vantor Dadeziz\xE2\x80\xA6"));
        // The ellipsis is one QString unit but three UTF-8 bytes, hence the difference of 2. Any
        // further non-ASCII character in the page would raise the difference and fail this line.
        QCOMPARE(QString::fromUtf8(page).size() + 2, page.size());
        QVERIFY(page.contains("<title>Login Successful</title>"));
        QVERIFY(page.contains("quillmar://oauth/done"));
        QVERIFY(page.contains("500"));
    }

    void bindsFirstFreePort()
    {
        // The holders must stay alive until the end of the test, or the ports would be free again.
        const auto held = holdPorts(8000, 8004);
        // Fails early if another program already has one of the five ports. The next check also
        // relies on 8005 being free.
        QCOMPARE(held.size(), 5u);
        OAuthLoopbackServer server;
        QCOMPARE(server.start(), quint16(8005));
        QCOMPARE(server.actualPort(), quint16(8005));
        // A started server is not started twice.
        QCOMPARE(failureOfStart(server), ErrorCase::noAvailablePort);
    }

    void allPortsTaken()
    {
        const auto held = holdPorts(8000, 8100);
        // Both ends count: 8100 - 8000 + 1 = 101.
        QCOMPARE(held.size(), 101u);
        OAuthLoopbackServer server;
        QCOMPARE(failureOfStart(server), ErrorCase::noAvailablePort);
        QCOMPARE(AuthError(ErrorCase::noAvailablePort).message(),
                 u"No available port for OAuth callback (8000-8100 all in use)"_qs);
        // Nothing to wait on.
        const auto outcome = startWait(server, 1);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QCOMPARE(outcome->error, std::optional(ErrorCase::noAvailablePort));
    }

    void answersOneRequest_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("callback") << QByteArray("GET /?code=c1&state=s1 HTTP/1.1\r\nHost: "
                                                "127.0.0.1\r\n\r\n")
                                  << std::optional(u"c1"_qs) << std::optional<QString>();
        QTest::newRow("unreadable") << QByteArray("X HTTP /a\r\n\r\n") << std::optional<QString>()
                                    << std::optional(u"invalid request"_qs);
        // The bytes FF and FE never occur in valid UTF-8. The request line is otherwise well
        // formed, so the encoding alone makes it invalid.
        QTest::newRow("not UTF-8")
                << QByteArray("GET /?code=\xFF\xFE&state=s1 HTTP/1.1\r\n\r\n")
                << std::optional<QString>() << std::optional(u"invalid request"_qs);
        // The bar marks where the test cuts the request and is not sent: first "GET
        // /?code=c2&state=s1 HT", then the rest. The server must keep the first part until the
        // line is complete.
        QTest::newRow("split over two writes")
                << QByteArray("GET /?code=c2&state=s1 HT|TP/1.1\r\n\r\n") << std::optional(u"c2"_qs)
                << std::optional<QString>();
    }
    void answersOneRequest()
    {
        QFETCH(QByteArray, request);
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, error);
        OAuthLoopbackServer server;
        const quint16 port = server.start();
        const auto outcome = startWait(server, 10);
        auto browser = connectTo(port);
        QVERIFY(browser);
        for (const QByteArray &piece : request.split('|')) {
            browser->write(piece);
            browser->flush();
            // Runs the event loop so that the server can read this piece by itself before the next
            // one is written.
            QTest::qWait(30);
        }
        // Every request, readable or not, gets the same page.
        QCOMPARE(readToClose(*browser), OAuthLoopbackServer::response());
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        // Also guards the two lines below: a failed QVERIFY leaves the function before the empty
        // optional is dereferenced.
        QVERIFY(outcome->result);
        QCOMPARE(outcome->result->code, code);
        QCOMPARE(outcome->result->error, error);
        QVERIFY(!server.isListening());
        // One request only: the port is closed now.
        QVERIFY(!connectTo(port));
    }

    void requestQueuedBeforeTheWait()
    {
        OAuthLoopbackServer server;
        const quint16 port = server.start();
        auto browser = connectTo(port);
        QVERIFY(browser);
        browser->write("GET /?code=early&state=s HTTP/1.1\r\n\r\n");
        browser->flush();
        // Lets the event loop run with the request already sent and no wait in progress. Whatever
        // arrives in this gap has to be kept for the wait that starts next.
        QTest::qWait(50);
        const auto outcome = startWait(server, 10);
        QCOMPARE(readToClose(*browser), OAuthLoopbackServer::response());
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QCOMPARE(outcome->result->code, std::optional(u"early"_qs));
    }

    // A browser's spare connection that never sends must not hold up the
    // one that carries the callback.
    void preConnectionThenRequest_data()
    {
        QTest::addColumn<bool>("spareCloses");
        QTest::newRow("spare stays open") << false;
        QTest::newRow("spare closes empty") << true;
    }
    void preConnectionThenRequest()
    {
        QFETCH(bool, spareCloses);
        OAuthLoopbackServer server;
        const quint16 port = server.start();
        const auto outcome = startWait(server, 10);
        auto spare = connectTo(port);
        QVERIFY(spare);
        // Gives the server time to take in the spare connection first, so that the real request is
        // the second one it sees.
        QTest::qWait(100);
        if (spareCloses) {
            spare->disconnectFromHost();
            QTest::qWait(100);
        }
        // Neither an idle connection nor one that closed without sending may end the wait.
        QVERIFY(!outcome->done);
        auto browser = connectTo(port);
        QVERIFY(browser);
        // The write only fills the socket's buffer; the event processing in readToClose sends it.
        browser->write("GET /?code=real&state=s HTTP/1.1\r\n\r\n");
        QCOMPARE(readToClose(*browser), OAuthLoopbackServer::response());
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QCOMPARE(outcome->result->code, std::optional(u"real"_qs));
        // The spare connection is closed with the rest.
        if (!spareCloses)
            QTRY_COMPARE_WITH_TIMEOUT(spare->state(), QAbstractSocket::UnconnectedState, 20000);
    }

    // The wait counts whole seconds: a fraction is dropped, and what is
    // left is held between one second and a day.
    void waitLength_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("ms");
        // 1.9 is cut to 1 second, giving 1000 ms; rounding would give 2000.
        QTest::newRow("fraction dropped") << 1.9 << qint64(1000);
        QTest::newRow("whole") << 60.0 << qint64(60000);
        QTest::newRow("just under two") << 1.999 << qint64(1000);
        QTest::newRow("under one") << 0.2 << qint64(1000);
        QTest::newRow("zero") << 0.0 << qint64(1000);
        QTest::newRow("negative") << -5.0 << qint64(1000);
        QTest::newRow("a day") << 86400.0 << qint64(86400000);
        // 1e12 seconds is held at 86400, giving 86400000 ms.
        QTest::newRow("past a day") << 1e12 << qint64(86400000);
        // Infinity falls to the one-second minimum, unlike the large finite value above, which
        // goes to the maximum.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(1000);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(1000);
    }
    void waitLength()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, ms);
        QCOMPARE(OAuthLoopbackServer::waitMilliseconds(seconds), ms);
    }

    void silentConnectionTimesOut()
    {
        OAuthLoopbackServer server;
        const quint16 port = server.start();
        // Started before the wait, so the measured time cannot come out shorter than the wait
        // itself. The limit of 900 ms checked below leaves room under the 950 ms that a 5 % early
        // timer could give.
        QElapsedTimer timer;
        timer.start();
        // 1.9 s waits one second (see waitLength); a connection that says
        // nothing does not hold the wait open.
        const auto outcome = startWait(server, 1.9);
        auto silent = connectTo(port);
        QVERIFY(silent);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 30000);
        // Not before its time (a coarse timer may be up to 5 % early).
        QVERIFY(timer.elapsed() >= 900);
        QCOMPARE(outcome->error, std::optional(ErrorCase::timeout));
        QCOMPARE(AuthError(ErrorCase::timeout).message(), u"Authentication timed out"_qs);
        QVERIFY(!server.isListening());
        // The client notices the close only when its own socket events are handled, so its state
        // is polled with the event loop running.
        QTRY_COMPARE_WITH_TIMEOUT(silent->state(), QAbstractSocket::UnconnectedState, 20000);
    }

    void callbackAfterTheTimeout()
    {
        OAuthLoopbackServer server;
        const quint16 port = server.start();
        const auto outcome = startWait(server, 1);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 30000);
        QCOMPARE(outcome->error, std::optional(ErrorCase::timeout));
        // Nobody listens any more: the late browser is refused, not answered.
        QVERIFY(!connectTo(port));
    }

    void stopDuringTheWait()
    {
        OAuthLoopbackServer server;
        const quint16 port = server.start();
        const auto outcome = startWait(server, 60);
        auto spare = connectTo(port);
        QVERIFY(spare);
        QTest::qWait(50);
        server.stop();
        // A second stop must do no harm.
        server.stop();
        // Ended by the stop, not by the 60 s deadline.
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 30000);
        // A stop is reported with the same case as an expired wait, so a caller cannot tell the
        // two apart by the error.
        QCOMPARE(outcome->error, std::optional(ErrorCase::timeout));
        QTRY_COMPARE_WITH_TIMEOUT(spare->state(), QAbstractSocket::UnconnectedState, 20000);
        QVERIFY(!connectTo(port));
        // Stopped is final.
        QCOMPARE(failureOfStart(server), ErrorCase::noAvailablePort);
    }

    void stopFromAnotherThread()
    {
        OAuthLoopbackServer server;
        server.start();
        const auto outcome = startWait(server, 60);
        // The joining thread is the one that runs the event loop, so stop() must return without
        // waiting for that loop, or both threads would hang. The wait itself can end afterwards,
        // while the next line spins the loop.
        std::thread([&server] { server.stop(); }).join();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QCOMPARE(outcome->error, std::optional(ErrorCase::timeout));
    }

    void destroyedWhileWaiting()
    {
        auto server = std::make_unique<OAuthLoopbackServer>();
        server->start();
        const auto outcome = startWait(*server, 60);
        // Destroying the server has to end the wait. The coroutine in startWait touches only the
        // shared outcome after its co_await, so its reference to the dead server is not used
        // again.
        server.reset();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QCOMPARE(outcome->error, std::optional(ErrorCase::timeout));
    }

    void waitBeforeStartOrAfterStop()
    {
        OAuthLoopbackServer never;
        auto outcome = startWait(never, 1);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        // Without a listening server the wait fails with noAvailablePort, not timeout. The same
        // holds below for a server stopped beforehand, in contrast to one stopped during a wait.
        QCOMPARE(outcome->error, std::optional(ErrorCase::noAvailablePort));

        OAuthLoopbackServer stopped;
        stopped.start();
        stopped.stop();
        outcome = startWait(stopped, 1);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QCOMPARE(outcome->error, std::optional(ErrorCase::noAvailablePort));
    }
};

// Provides a QCoreApplication, whose event loop the sockets and timers need, without requiring a
// display. The moc include after it is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestOAuthLoopbackServer)
#include "tst_oauth_loopback_server.moc"
