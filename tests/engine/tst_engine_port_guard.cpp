// The engine port guard: another user's program on the engine's port gets
// no byte of any request or stream, the verdict follows the port's listener,
// and the supervisor (and so the window) shows the port as taken.
#include "engine/client/DaemonClient.h"
#include "engine/client/EngineListener.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/Clock.h"
#include "support/ProcNet.h"
#include "support/WaitTask.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantor;
using vantor::test::wait;

namespace {

// A listener that counts what reaches it.
class Listener
{
public:
    virtual ~Listener() = default;
    virtual int port() const = 0;
    // Connections accepted and bytes received so far.
    virtual int connections() = 0;
    virtual qint64 bytes() = 0;
};

// A listener of this process whose owner the test fakes through the guard's
// tables.
class FakedListener final : public Listener
{
public:
    FakedListener()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                // What arrives is counted and the connection closed, so that
                // a request that got out fails at once.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_bytes += socket->readAll().size();
                    socket->close();
                });
            }
        });
    }
    bool fakeOtherUser()
    {
        if (!m_server.isListening() || !m_tables.isValid()
            || !test::writeOtherUserListener(m_tables.path(), port()))
            return false;
        engine::EnginePortGuard::shared().setProcNet(m_tables.path());
        return true;
    }
    int port() const override { return m_server.serverPort(); }
    int connections() override { return m_connections; }
    qint64 bytes() override { return m_bytes; }

private:
    QTcpServer m_server;
    QTemporaryDir m_tables;
    int m_connections = 0;
    qint64 m_bytes = 0;
};

// A real listener of another user (nobody, 65534), possible when the test
// runs as root: a child that drops to that user, listens on 127.0.0.1 and
// reports its port, then a 'c' for every connection and a 'b' when bytes
// came on it (which it then closes), through a pipe. The child calls nothing
// but system calls after the fork.
class OtherUserListener final : public Listener
{
public:
    static constexpr uid_t kNobody = 65534;

    ~OtherUserListener() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_pipe >= 0)
            ::close(m_pipe);
    }

    bool start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            ::close(fds[0]);
            runChild(fds[1]);
        }
        ::close(fds[1]);
        m_pipe = fds[0];
        quint16 port = 0;
        if (::read(m_pipe, &port, sizeof(port)) != ssize_t(sizeof(port)) || port == 0)
            return false;
        m_port = port;
        ::fcntl(m_pipe, F_SETFL, O_NONBLOCK);
        return true;
    }

    int port() const override { return m_port; }
    int connections() override
    {
        drain();
        return m_connections;
    }
    qint64 bytes() override
    {
        drain();
        return m_reads;
    }

private:
    [[noreturn]] static void runChild(int report)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const gid_t group = kNobody;
        if (::setgroups(1, &group) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(1);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(server, 8) != 0
            || ::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            ::_exit(1);
        const quint16 port = ntohs(address.sin_port);
        if (::write(report, &port, sizeof(port)) != ssize_t(sizeof(port)))
            ::_exit(1);
        for (;;) {
            const int connection = ::accept(server, nullptr, nullptr);
            if (connection < 0)
                continue;
            if (::write(report, "c", 1) != 1)
                ::_exit(1);
            char buffer[4096];
            if (::read(connection, buffer, sizeof(buffer)) > 0 && ::write(report, "b", 1) != 1)
                ::_exit(1);
            ::close(connection);
        }
    }

    void drain()
    {
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(m_pipe, buffer, sizeof(buffer))) > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] == 'c')
                    ++m_connections;
                else
                    ++m_reads;
            }
        }
    }

    pid_t m_pid = -1;
    int m_pipe = -1;
    int m_port = 0;
    int m_connections = 0;
    qint64 m_reads = 0;
};

using Send = std::function<void(int port)>;

// Runs one send through the client and expects the guard's refusal.
Send throughClient(std::function<QCoro::Task<>(const DaemonClient &)> call)
{
    return [call](int port) {
        const DaemonClient client(port);
        try {
            wait(call(client));
            QFAIL("the request was sent");
        } catch (const engine::EnginePortError &error) {
            QCOMPARE(error.kind(), engine::EnginePortError::Case::otherUser);
            QCOMPARE(error.port(), port);
            QCOMPARE(error.message(), u"Port %1 is in use by another user's program"_qs.arg(port));
        } catch (const std::exception &error) {
            QFAIL(qPrintable(u"the request went out and failed: "_qs
                             + QString::fromUtf8(error.what())));
        }
    };
}

QCoro::Task<> askStatus(const DaemonClient &client)
{
    QCoro::Task<DaemonStatus> asking = client.status();
    co_await std::move(asking);
}

QCoro::Task<> sendChatText(const DaemonClient &client)
{
    QCoro::Task<MessageReply> sending = client.sendMessage(u"my private chat text"_qs);
    co_await std::move(sending);
}

QCoro::Task<> putSecret(const DaemonClient &client)
{
    QMap<QString, QString> secrets;
    secrets.insert(u"API_KEY"_qs, u"s3cret"_qs);
    QCoro::Task<> putting = client.putSkillSecrets(u"mail"_qs, std::move(secrets));
    co_await std::move(putting);
}

QCoro::Task<> captureWindow(const DaemonClient &client)
{
    QCoro::Task<QByteArray> capturing =
            client.captureWindow(std::nullopt, std::nullopt, std::nullopt);
    co_await std::move(capturing);
}

QCoro::Task<> streamChatText(const DaemonClient &client)
{
    QCoro::Task<DaemonClient::StreamHandle> streaming =
            client.streamMessage(u"my private chat text"_qs);
    co_await std::move(streaming);
}

QCoro::Task<> listAgents(const DaemonClient &client)
{
    QCoro::Task<QList<DaemonAgent>> listing = client.listAgents();
    co_await std::move(listing);
}

// The global event stream's first attempt, refused: it waits as after a
// failure without connecting.
void openEventStream(int port)
{
    platform::ManualClock clock;
    EventStreamClient stream(engine::engineBaseUrl(port), u"device-1"_qs, clock);
    QSignalSpy connecting(&stream, &EventStreamClient::connecting);
    QSignalSpy retries(&stream, &EventStreamClient::retryScheduled);
    stream.start();
    QCOMPARE(retries.size(), 1);
    QCOMPARE(connecting.size(), 0);
    stream.shutdown();
}

} // namespace

Q_DECLARE_METATYPE(Send)

class TestEnginePortGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { engine::EnginePortGuard::shared().setProcNet(u"/proc/net"_qs); }

    // Every kind of traffic to the engine's port: plain requests with the
    // chat text or a secret, a token route, the streamed message with the
    // device id and the global event stream. None of it reaches another
    // user's listener, faked through the guard's tables or (as root) real.
    void nothingReachesAnotherUsersListener_data()
    {
        QTest::addColumn<bool>("realListener");
        QTest::addColumn<Send>("send");
        const QList<std::pair<QByteArray, Send>> sends {
                {"GET /status", throughClient(askStatus)},
                {"POST /message with the chat text", throughClient(sendChatText)},
                {"PUT a skill's secrets", throughClient(putSecret)},
                {"local-presence route", throughClient(captureWindow)},
                {"streamed message", throughClient(streamChatText)},
                {"global event stream", openEventStream},
        };
        for (const bool real : {false, true}) {
            for (const auto &[name, send] : sends) {
                QTest::addRow("%s, %s", real ? "real listener" : "faked owner", name.constData())
                        << real << send;
            }
        }
    }

    void nothingReachesAnotherUsersListener()
    {
        QFETCH(bool, realListener);
        QFETCH(Send, send);
        std::unique_ptr<Listener> listener;
        if (realListener) {
            if (::geteuid() != 0)
                QSKIP("only root can run a listener as another user");
            auto other = std::make_unique<OtherUserListener>();
            QVERIFY(other->start());
            listener = std::move(other);
        } else {
            auto faked = std::make_unique<FakedListener>();
            QVERIFY(faked->fakeOtherUser());
            listener = std::move(faked);
        }
        send(listener->port());
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(200);
        QCOMPARE(listener->connections(), 0);
        QCOMPARE(listener->bytes(), 0);
    }

    // The verdict is kept while the same sockets listen and worked out again
    // when they change: each arrival of another user is announced once, and
    // what was learnt of the engine is forgotten with its socket.
    void verdictFollowsTheListener()
    {
        QTemporaryDir tables;
        QVERIFY(tables.isValid());
        engine::EnginePortGuard &guard = engine::EnginePortGuard::shared();
        guard.setProcNet(tables.path());
        QSignalSpy announced(&guard, &engine::EnginePortGuard::otherUserListening);
        const int port = 7533;
        const uint self = platform::currentUid();
        using Kind = engine::PortOwner::Kind;
        struct Step
        {
            const char *what;
            std::optional<std::pair<uint, quint64>> listener; // uid, inode
            Kind kind;
            QList<quint64> inodes;
            int announcements;
        };
        const QList<Step> steps {
                {"nobody listens", std::nullopt, Kind::nobody, {}, 0},
                {"the engine", std::pair {self, 11u}, Kind::currentUser, {11}, 0},
                {"another user", std::pair {self + 1000, 12u}, Kind::otherUser, {}, 1},
                {"still the same one", std::pair {self + 1000, 12u}, Kind::otherUser, {}, 1},
                {"another of that user", std::pair {self + 1000, 13u}, Kind::otherUser, {}, 1},
                {"a new engine", std::pair {self, 14u}, Kind::currentUser, {14}, 1},
                {"another user again", std::pair {self + 2000, 15u}, Kind::otherUser, {}, 2},
        };
        for (const Step &step : steps) {
            if (step.listener)
                QVERIFY(test::writeListener(tables.path(), port, step.listener->first,
                                            step.listener->second));
            else
                QVERIFY(QFile::remove(tables.filePath(u"tcp"_qs))
                        || !QFile::exists(tables.filePath(u"tcp"_qs)));
            const engine::PortOwner owner = guard.owner(port);
            QVERIFY2(owner.kind == step.kind, step.what);
            QVERIFY2(owner.inodes == step.inodes, step.what);
            QVERIFY2(announced.size() == step.announcements, step.what);
            QCOMPARE(guard.owner(port), owner);
            QCOMPARE(announced.size(), step.announcements);
            if (step.kind == Kind::otherUser)
                QVERIFY_THROWS_EXCEPTION(engine::EnginePortError, guard.refuseOtherUser(port));
            else
                guard.refuseOtherUser(port);
        }

        // An engine learnt by its socket; a new socket is asked again.
        QVERIFY(test::writeListener(tables.path(), port, self, 21));
        const engine::PortOwner first = guard.owner(port);
        QVERIFY(!guard.isKnownEngine(port, first));
        guard.noteEngine(port, first);
        QVERIFY(guard.isKnownEngine(port, guard.owner(port)));
        QVERIFY(test::writeListener(tables.path(), port, self, 22));
        const engine::PortOwner second = guard.owner(port);
        QVERIFY(!guard.isKnownEngine(port, second));
        QVERIFY(!guard.isKnownEngine(port, first));
    }

    // A request of any part of the application that finds another user on
    // the port puts the supervisor into the port-taken failure the window
    // shows, with nothing sent.
    void supervisorShowsThePortTaken()
    {
        FakedListener listener;
        QVERIFY(listener.fakeOtherUser());
        DaemonManager::Options options;
        options.port = listener.port();
        DaemonManager supervisor(options);
        QCOMPARE(supervisor.state(), DaemonManager::State::unknown());
        throughClient(listAgents)(listener.port());
        const DaemonManager::State refused = DaemonManager::State::failed(
                u"Port %1 is in use by another user's program"_qs.arg(listener.port()));
        QTRY_COMPARE_WITH_TIMEOUT(supervisor.state(), refused, 20000);
        QCOMPARE(supervisor.startFailure().kind, EngineStartFailure::Kind::portHeldByOtherUser);
        QCOMPARE(supervisor.startFailure().port, listener.port());
        QCOMPARE(supervisor.localEndpoint(), DaemonManager::LocalEndpointHealth::down);
        QCOMPARE(listener.connections(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEnginePortGuard)
#include "tst_engine_port_guard.moc"
