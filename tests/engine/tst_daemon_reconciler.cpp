/*
 * Checks the pidfile reader, the socket path choice and the reconciler that decides whether a
 * running daemon is reused, replaced or reported as fatal. The reconciler touches the outside
 * world through the callbacks of a ReconcileEnvironment, and the tests fill these with a fake
 * process, a manual clock and a probe with a fixed answer. Signals and sleeps change the shared
 * fake, so after a run its signal list and counters show what the reconciler did and in which
 * order. init() puts that shared state back before each test and each data row.
 */
#include "engine/supervisor/DaemonPaths.h"
#include "engine/supervisor/DaemonReconciler.h"
#include "engine/supervisor/PidfileReader.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include "../support/WaitTask.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace vantor;

// QTest can carry a type in a data table only when it is known as a metatype. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<qint32>)

namespace {

// One process as the reconciler sees it through kill(2).
struct FakeProcess
{
    // Says what makes the process go away: a given signal, a number of sleeps, or nothing.
    // afterPolls is carried out by the sleep callback in environment(), not by kill().
    enum class Dies { never, onTerm, onKill, afterPolls };
    bool alive = true;
    bool otherUser = false;
    Dies dies = Dies::never;
    int pollsUntilExit = 0;
    QList<int> signalsSent; // signals other than 0
    int liveChecks = 0;

    // Returns the errno value itself, 0 for success, instead of the -1 of kill(2). A dead process
    // answers ESRCH before anything is recorded, so signals sent after its death do not show up in
    // signalsSent.
    int kill(int signal)
    {
        if (!alive)
            return ESRCH;
        // Signal 0 delivers nothing and asks whether the PID exists. EPERM still means that it
        // does, but under another user, which the reconciler has to tell apart from ESRCH.
        if (signal == 0) {
            ++liveChecks;
            return otherUser ? EPERM : 0;
        }
        signalsSent << signal;
        // The signal that kills still returns 0, because delivery succeeded. The death shows at
        // the next liveness check.
        if ((dies == Dies::onTerm && signal == SIGTERM)
            || (dies == Dies::onKill && signal == SIGKILL))
            alive = false;
        return 0;
    }
};

} // namespace

class TestDaemonReconciler : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    platform::ManualClock m_clock;
    FakeProcess m_process;
    int m_sleeps = 0;

    QString pidfile() const { return m_dir.filePath(QStringLiteral("daemon.pid")); }

    void writePidfile(const QByteArray &content)
    {
        QFile file(pidfile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Builds the environment around m_process, m_clock and m_sleeps. The callbacks capture this,
    // so what happens in a reconcile run can be read from the members afterwards. Tests may
    // overwrite single fields before they pass it on.
    ReconcileEnvironment environment(std::function<QCoro::Task<QString>()> probe)
    {
        ReconcileEnvironment env;
        env.pidfilePath = pidfile();
        env.expectedProtocolVersion = QStringLiteral("1.0.0");
        env.probe = std::move(probe);
        env.termGraceSeconds = 1;
        env.killGraceSeconds = 0.5;
        env.pollIntervalSeconds = 0.1;
        // The fake system holds one process, PID 4242. Pidfiles written by the tests must name
        // that number to reach m_process.
        env.kill = [this](qint64 pid, int signal) {
            return pid == 4242 ? m_process.kill(signal) : ESRCH;
        };
        // No real time passes: a sleep of 0.1 s arrives as 100'000'000 ns and moves the clock on
        // by 100 ms. Without this step a wait measured on m_clock would never reach its deadline.
        env.sleep = [this](qint64 nanoseconds) -> QCoro::Task<> {
            ++m_sleeps;
            m_clock.advance(nanoseconds / 1'000'000);
            // The count goes down before it is compared: with pollsUntilExit at 3, the sleeps
            // leave 2, 1 and 0, and the process is dead after the third.
            if (m_process.dies == FakeProcess::Dies::afterPolls && --m_process.pollsUntilExit <= 0)
                m_process.alive = false;
            co_return;
        };
        env.isOurEngine = [](qint64 pid) { return pid == 4242; };
        env.clock = &m_clock;
        return env;
    }

    static std::function<QCoro::Task<QString>()> answering(QString version)
    {
        return [version]() -> QCoro::Task<QString> { co_return version; };
    }

private Q_SLOTS:
    // QTest runs this before each test function and each data row. m_clock is not set back, so its
    // time runs on from one test to the next and only differences in it mean anything.
    void init()
    {
        m_process = {};
        m_sleeps = 0;
        QFile::remove(pidfile());
    }

    void readsPidfiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<qint32>>("pid");
        QTest::newRow("blank around") << QByteArray(" 4242\n") << std::optional<qint32>(4242);
        QTest::newRow("tabs and CRLF") << QByteArray("\t4242\r\n") << std::optional<qint32>(4242);
        QTest::newRow("plus") << QByteArray("+4242") << std::optional<qint32>(4242);
        // 2147483647 is 2^31 - 1, the last value a qint32 holds. The row "past 32 bits" is one
        // higher and must be refused, not wrapped to a negative PID.
        QTest::newRow("largest") << QByteArray("2147483647") << std::optional<qint32>(2147483647);
        QTest::newRow("zero") << QByteArray("0") << std::optional<qint32>();
        QTest::newRow("negative") << QByteArray("-5") << std::optional<qint32>();
        QTest::newRow("letters") << QByteArray("abc") << std::optional<qint32>();
        QTest::newRow("trailing letters") << QByteArray("4242x") << std::optional<qint32>();
        QTest::newRow("inner blank") << QByteArray("42 42") << std::optional<qint32>();
        QTest::newRow("empty") << QByteArray("") << std::optional<qint32>();
        QTest::newRow("sign only") << QByteArray("+") << std::optional<qint32>();
        QTest::newRow("past 32 bits") << QByteArray("2147483648") << std::optional<qint32>();
        QTest::newRow("huge") << QByteArray("99999999999999999999") << std::optional<qint32>();
        // The byte 0xff never occurs in UTF-8, and in the next row 0xe3 opens a three-byte
        // sequence that is cut off. The digits in front must not be accepted on their own.
        QTest::newRow("not UTF-8") << QByteArray("42\xff") << std::optional<qint32>();
        QTest::newRow("UTF-8 cut off") << QByteArray(" +1\xe3") << std::optional<qint32>();
    }
    void readsPidfiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(std::optional<qint32>, pid);
        writePidfile(content);
        QCOMPARE(PidfileReader::read(pidfile()), pid);
    }

    void writesAndReplacesPidfiles()
    {
        // init() has removed the file, so this read also covers a path that does not exist.
        QVERIFY(!PidfileReader::read(pidfile()));
        PidfileReader::write(17, pidfile());
        PidfileReader::write(4242, pidfile());
        QFile file(pidfile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The second write must replace the first. Appending would leave "17\n4242\n" here.
        QCOMPARE(file.readAll(), QByteArray("4242\n"));
        QCOMPARE(PidfileReader::read(pidfile()), std::optional<qint32>(4242));
    }

    void judgesLiveness()
    {
        QVERIFY(PidfileReader::isAlive(::getpid()));
        QVERIFY(PidfileReader::isAlive(1)); // another user's process counts as alive
        // To kill(2), 0 means the caller's process group and -1 means every process it may signal.
        // Both would look alive if they were passed on, so they must be refused beforehand.
        QVERIFY(!PidfileReader::isAlive(0));
        QVERIFY(!PidfileReader::isAlive(-1));
        // Cut down to 32 bits, 2^40 becomes 0, which kill(2) would again take for the caller's own
        // group.
        QVERIFY(!PidfileReader::isAlive(qint64(1) << 40));
    }

    void movesLongSocketPathsToTheRuntimeFolder()
    {
        const QString shortData = QStringLiteral("/home/u/.local/share/run.morvane.quillmar");
        QCOMPARE(DaemonPaths::socketPathIn(shortData, QStringLiteral("/run/user/1000")),
                 shortData + QStringLiteral("/daemon.sock"));
        // These 106 bytes and the 12 of "/daemon.sock" make 118, over the limit of 107, so the
        // runtime folder is used with a subfolder of its own.
        const QString longData = QStringLiteral("/home/") + QString(100, u'x');
        QCOMPARE(DaemonPaths::socketPathIn(longData, QStringLiteral("/run/user/1000")),
                 QStringLiteral("/run/user/1000/run.morvane.quillmar/daemon.sock"));
        // Exactly 107 bytes still fits.
        const QString edge = QStringLiteral("/") + QString(107 - 13, u'y');
        // The slash and 94 letters make 95 bytes, and "/daemon.sock" adds 12. This check guards
        // the arithmetic, so that the next one really tests the boundary.
        QCOMPARE((edge + QStringLiteral("/daemon.sock")).toUtf8().size(), 107);
        QCOMPARE(DaemonPaths::socketPathIn(edge, QStringLiteral("/run/user/1000")),
                 edge + QStringLiteral("/daemon.sock"));
        QVERIFY(DaemonPaths::socketPath().toUtf8().size() <= DaemonPaths::maxSocketPathBytes);
    }

    void decides_data()
    {
        QTest::addColumn<QByteArray>("pidfileContent"); // empty: no file
        QTest::addColumn<int>("dies");
        QTest::addColumn<bool>("alive");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<QString>("version"); // empty: the probe fails
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("signalsSent");
        using D = FakeProcess::Dies;
        using K = ReconcileDecision::Kind;
        const QString mismatch =
                QStringLiteral("protocol version mismatch (expected 1.0.0, got 0.9.0)");
        // The version would match, yet the answer is respawn: a dead PID outweighs what the probe
        // says.
        QTest::newRow("stale pid")
                << QByteArray("4242\n") << int(D::never) << false << false
                << QStringLiteral("1.0.0") << int(K::respawn)
                << QStringLiteral("pidfile points to stale PID 4242 (process not running)")
                << QList<int>();
        QTest::newRow("same version")
                << QByteArray("4242\n") << int(D::never) << true << false << QStringLiteral("1.0.0")
                << int(K::reuse) << QString() << QList<int>();
        // A live process whose probe fails is replaced without being signalled, unlike one that
        // answers with the wrong version.
        QTest::newRow("probe fails")
                << QByteArray("4242\n") << int(D::never) << true << false << QString()
                << int(K::respawn) << QStringLiteral("system.capabilities probe failed: no answer")
                << QList<int>();
        QTest::newRow("exits on TERM")
                << QByteArray("4242\n") << int(D::onTerm) << true << false
                << QStringLiteral("0.9.0") << int(K::respawn)
                << mismatch + QStringLiteral("; old daemon exited on SIGTERM")
                << QList<int> {SIGTERM};
        // The process dies in the third sleep, 0.3 s into the 1 s grace, so SIGKILL must not
        // follow.
        QTest::newRow("exits after polls")
                << QByteArray("4242\n") << int(D::afterPolls) << true << false
                << QStringLiteral("0.9.0") << int(K::respawn)
                << mismatch + QStringLiteral("; old daemon exited on SIGTERM")
                << QList<int> {SIGTERM};
        QTest::newRow("exits on KILL")
                << QByteArray("4242\n") << int(D::onKill) << true << false
                << QStringLiteral("0.9.0") << int(K::respawn)
                << mismatch + QStringLiteral("; old daemon exited on SIGKILL")
                << QList<int> {SIGTERM, SIGKILL};
        QTest::newRow("survives both")
                << QByteArray("4242\n") << int(D::never) << true << false << QStringLiteral("0.9.0")
                << int(K::fatal)
                << QStringLiteral("Failed to terminate residual Vantor Engine process (PID 4242) "
                                  "after SIGTERM + SIGKILL. Please restart this computer.")
                << QList<int> {SIGTERM, SIGKILL};
        // The version is a mismatch, which would normally lead to SIGTERM. The EPERM from the
        // liveness check must settle the case before that.
        QTest::newRow("another user's pid")
                << QByteArray("4242\n") << int(D::never) << true << true << QStringLiteral("0.9.0")
                << int(K::respawn) << QStringLiteral("pidfile points to PID 4242 of another user")
                << QList<int>();
    }
    void decides()
    {
        QFETCH(QByteArray, pidfileContent);
        QFETCH(int, dies);
        QFETCH(bool, alive);
        QFETCH(bool, otherUser);
        QFETCH(QString, version);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QList<int>, signalsSent);
        writePidfile(pidfileContent);
        m_process.alive = alive;
        m_process.otherUser = otherUser;
        m_process.dies = FakeProcess::Dies(dies);
        m_process.pollsUntilExit = 3;
        auto probe = version.isEmpty()
                ? std::function<QCoro::Task<QString>()>([]() -> QCoro::Task<QString> {
                      // The co_return after the throw is never reached, but it makes the lambda a
                      // coroutine. The error therefore travels through the task, as it would from
                      // a real probe.
                      throw Error(QStringLiteral("no answer"));
                      co_return QString();
                  })
                : answering(version);
        const ReconcileDecision decision =
                test::wait(DaemonReconciler::reconcile(environment(probe)));
        QCOMPARE(int(decision.kind), kind);
        QCOMPARE(decision.text, text);
        QCOMPARE(m_process.signalsSent, signalsSent);
    }

    void missingPidfileRespawns()
    {
        const ReconcileDecision decision =
                test::wait(DaemonReconciler::reconcile(environment(answering("1.0.0"))));
        QCOMPARE(decision,
                 ReconcileDecision::respawn(QStringLiteral("no pidfile or unparseable content at ")
                                            + pidfile()));
    }

    void signalsOnlyOurEngine()
    {
        writePidfile("4242\n");
        ReconcileEnvironment env = environment(answering(QStringLiteral("0.9.0")));
        // Now the PID is alive but belongs to some other program, as after the system has reused a
        // number. The version mismatch alone must not get it signalled.
        env.isOurEngine = [](qint64) { return false; };
        const ReconcileDecision decision = test::wait(DaemonReconciler::reconcile(env));
        QCOMPARE(decision.kind, ReconcileDecision::Kind::respawn);
        QVERIFY(decision.text.endsWith(
                QStringLiteral("; PID 4242 is not the engine, not signalled")));
        QVERIFY(m_process.signalsSent.isEmpty());
    }

    void graceBoundsTheWait()
    {
        writePidfile("4242\n");
        ReconcileEnvironment env = environment(answering(QStringLiteral("0.9.0")));
        env.termGraceSeconds = 0;
        env.killGraceSeconds = 0;
        // A grace of 0: one liveness check after each signal, no sleep.
        test::wait(DaemonReconciler::reconcile(env));
        QCOMPARE(m_sleeps, 0);
        // One check before the probe's verdict is acted on, one after SIGTERM and one after
        // SIGKILL.
        QCOMPARE(m_process.liveChecks, 3);

        // 1 s at 0.1 s polls: ten sleeps, then one last check past the deadline.
        init();
        // init() deleted the pidfile together with the counters, so it is written again.
        writePidfile("4242\n");
        env = environment(answering(QStringLiteral("0.9.0")));
        env.killGraceSeconds = 0;
        test::wait(DaemonReconciler::reconcile(env));
        QCOMPARE(m_sleeps, 10);
        // One first check, eleven in the SIGTERM wait (one before each of the ten sleeps and one
        // at the end), and one after SIGKILL with its grace of 0.
        QCOMPARE(m_process.liveChecks, 1 + 11 + 1);
    }

    void failedSleepEndsTheWait()
    {
        writePidfile("4242\n");
        ReconcileEnvironment env = environment(answering(QStringLiteral("0.9.0")));
        // Replaces the callback that counts sleeps and moves the clock, so the waits can end here
        // only through the error.
        env.sleep = [](qint64) -> QCoro::Task<> {
            throw Error(QStringLiteral("cancelled"));
            co_return;
        };
        const ReconcileDecision decision = test::wait(DaemonReconciler::reconcile(env));
        QCOMPARE(decision.kind, ReconcileDecision::Kind::fatal);
        QCOMPARE(m_process.signalsSent, (QList<int> {SIGTERM, SIGKILL}));
        // Each wait checks once, fails to sleep and gives up. A failed sleep shortens the wait but
        // does not skip SIGKILL.
        QCOMPARE(m_process.liveChecks, 3);
    }
};

QTEST_GUILESS_MAIN(TestDaemonReconciler)
#include "tst_daemon_reconciler.moc"
