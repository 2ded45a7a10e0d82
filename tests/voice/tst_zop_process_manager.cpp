// The voice process manager against orlo-stub's voice mode: the command line,
// the environment and the log of a launch, its refusals, exits it did not
// ask for, the bounded stops (also of a child that ignores SIGTERM) and the
// published process ids.
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "support/QueuedWork.h"
#include "support/StubProcess.h"
#include "support/WaitTask.h"
#include "voice/call/ZopProcessManager.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "ZopLogCapture.h"

#include <csignal>
#include <sys/stat.h>

using namespace vantor;
using namespace vantor::voice;

// Lets the inputs travel through a QVariant, as the data table's column and QFETCH need. The macro
// has to stand outside the namespaces.
Q_DECLARE_METATYPE(vantor::voice::ZopLaunchInputs)

namespace {

// Starts from the environment of the test run, removes names first and then sets values, so a name
// in both lists ends up set. An empty value leaves the variable present but empty, which is not
// the same as removing it; the arguments rows depend on that difference.
QProcessEnvironment environmentWith(const QMap<QString, QString> &values,
                                    const QStringList &removed = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : removed)
        environment.remove(name);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

// Opens the file anew on each call, so it sees what has been appended since the last one. A file
// that is not there yet reads as empty.
QByteArray logText()
{
    QFile file(ZopProcessManager::logFilePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The stand-in the manager started, found through the line it printed to the
// log (the newest one).
class LaunchedZop : public test::StubProcess
{
public:
    // The child listening on `port`.
    bool find(int port)
    {
        static const QRegularExpression line(
                QStringLiteral("orlo-stub: zop listening port=(\\d+) control_port=(\\d+)"));
        // Generous: a loaded machine starts the stand-in slowly.
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            auto matches = line.globalMatch(QString::fromUtf8(logText()));
            while (matches.hasNext()) {
                const auto match = matches.next();
                // The first line with this port wins, and the log keeps the lines of earlier
                // launches. A test that launches twice therefore takes a new port for the second
                // child.
                if (match.captured(1).toInt() == port) {
                    attach(port, match.captured(2).toInt());
                    return true;
                }
            }
            // Waits with the event loop running, so that work of this process, the manager's
            // included, goes on between two looks at the log.
            QTest::qWait(50);
        }
        return false;
    }
    // An answer that is not a JSON object gives an empty one, so a state that is not empty also
    // proves that the child still replies.
    QJsonObject state()
    {
        return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/zop/state")))
                .object();
    }
    void post(const QString &path, const QJsonObject &body)
    {
        controlCall("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
};

// A value that is not a string becomes an empty string and keeps its place, so a comparison fails
// instead of passing over it.
QStringList strings(const QJsonArray &array)
{
    QStringList list;
    for (const auto &value : array)
        list << value.toString();
    return list;
}

} // namespace

// The tests share one log file and one notification object. Each has its own manager, which also
// serves as the context of its connections, so those end with the manager and do not reach into
// the next test.
class TestZopProcessManager : public QObject
{
    Q_OBJECT

    QStringList m_lines;

    // Empty when the variable is not set, which the check in initTestCase() turns into an early
    // failure.
    static QString stub() { return qEnvironmentVariable("ORLO_STUB_BIN"); }
    // The smallest inputs the launches use. The fields left alone keep their defaults, from which
    // the command line still gets --aec and --barge-in=true.
    static ZopLaunchInputs inputs()
    {
        ZopLaunchInputs in;
        in.model = u"gpt-realtime-2.1"_qs;
        in.audioProcessing = u"auto"_qs;
        return in;
    }
    // Counts lines, not occurrences, so that a check for 1 also catches a message logged twice.
    int linesContaining(const QString &text) const
    {
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::captureZopLog(&m_lines);
        QVERIFY(QFileInfo(stub()).isExecutable());
    }
    void init() { m_lines.clear(); }

    void arguments_data()
    {
        QTest::addColumn<ZopLaunchInputs>("in");
        QTest::addColumn<QProcessEnvironment>("environment");
        QTest::addColumn<QStringList>("expected");
        const QStringList head {u"zop"_qs, u"--control-port"_qs, u"4711"_qs, u"--daemon-url"_qs,
                                u"http://127.0.0.1:7533"_qs};
        // Removed explicitly, so that a value set on the machine running the tests cannot change
        // the expected list.
        const auto noAEC = environmentWith({}, {u"ZOP_AEC"_qs});
        // With neither an input nor the variable, the echo mode falls back to vpio.
        QTest::newRow("defaults") << inputs() << noAEC
                                  << head + QStringList {u"--model"_qs,
                                                         u"gpt-realtime-2.1"_qs,
                                                         u"--audio-processing"_qs,
                                                         u"auto"_qs,
                                                         u"--aec"_qs,
                                                         u"vpio"_qs,
                                                         u"--barge-in=true"_qs};
        // A variable that is set but empty is a choice of its own: the --aec option is left out
        // altogether instead of falling back to vpio.
        QTest::newRow("ZOP_AEC set but empty")
                << inputs() << environmentWith({{u"ZOP_AEC"_qs, QString()}})
                << head
                        + QStringList {u"--model"_qs, u"gpt-realtime-2.1"_qs,
                                       u"--audio-processing"_qs, u"auto"_qs, u"--barge-in=true"_qs};
        // Input and variable disagree on purpose here, gate against vpio, so the result shows
        // which one wins. The barge-in switch is written out when false as well, not dropped.
        ZopLaunchInputs meeting = inputs();
        meeting.aec = u"gate"_qs;
        meeting.bargeIn = false;
        QTest::newRow("meeting: the input wins over ZOP_AEC")
                << meeting << environmentWith({{u"ZOP_AEC"_qs, u"vpio"_qs}})
                << head + QStringList {u"--model"_qs,
                                       u"gpt-realtime-2.1"_qs,
                                       u"--audio-processing"_qs,
                                       u"auto"_qs,
                                       u"--aec"_qs,
                                       u"gate"_qs,
                                       u"--barge-in=false"_qs};
        // The values differ from one another, so two swapped options would show up. The agent's
        // name has spaces and must remain a single argument without quotes, as the list is passed
        // on without a shell.
        ZopLaunchInputs all;
        all.provider = u"qwen"_qs;
        all.model = u"m"_qs;
        all.voice = u"v"_qs;
        all.qwenModel = u"qm"_qs;
        all.qwenVoice = u"qv"_qs;
        all.language = u"ja"_qs;
        all.agent = u"agent with space"_qs;
        all.micDevice = u"mic"_qs;
        all.speakerDevice = u"spk"_qs;
        all.audioProcessing = u"off"_qs;
        // Both persona fields are filled, yet neither value appears in the expected list below.
        all.personaSource = u"custom"_qs;
        all.customPersona = u"never on the command line"_qs;
        // The aec input is left empty in this row, so gate has to come from the variable.
        QTest::newRow("every input, in order; personas never passed")
                << all << environmentWith({{u"ZOP_AEC"_qs, u"gate"_qs}})
                << head
                        + QStringList {u"--provider"_qs,
                                       u"qwen"_qs,
                                       u"--model"_qs,
                                       u"m"_qs,
                                       u"--voice"_qs,
                                       u"v"_qs,
                                       u"--qwen-model"_qs,
                                       u"qm"_qs,
                                       u"--qwen-voice"_qs,
                                       u"qv"_qs,
                                       u"--language"_qs,
                                       u"ja"_qs,
                                       u"--agent"_qs,
                                       u"agent with space"_qs,
                                       u"--mic-device"_qs,
                                       u"mic"_qs,
                                       u"--speaker-device"_qs,
                                       u"spk"_qs,
                                       u"--audio-processing"_qs,
                                       u"off"_qs,
                                       u"--aec"_qs,
                                       u"gate"_qs,
                                       u"--barge-in=true"_qs};
    }
    void arguments()
    {
        QFETCH(ZopLaunchInputs, in);
        QFETCH(QProcessEnvironment, environment);
        QFETCH(QStringList, expected);
        // Whole lists are compared, so an option that is missing, added or out of order fails the
        // row.
        QCOMPARE(zopArguments(in, 4711, u"http://127.0.0.1:7533"_qs, environment), expected);
    }

    void smallOperations()
    {
        // A normal exit passes its code through. For a crash the second argument is the signal
        // number, and the result follows the shell's rule of 128 plus the signal: SIGKILL is 9,
        // which gives 137.
        QCOMPARE(terminationStatus(QProcess::NormalExit, 124), 124);
        QCOMPARE(terminationStatus(QProcess::NormalExit, 0), 0);
        QCOMPARE(terminationStatus(QProcess::CrashExit, SIGKILL), 137);
        const QString a = makeControlToken();
        const QString b = makeControlToken();
        // 64 lowercase hex digits stand for 32 bytes. The pattern is anchored at both ends, so
        // nothing may surround them.
        QVERIFY(QRegularExpression(u"^[0-9a-f]{64}$"_qs).match(a).hasMatch());
        QVERIFY(a != b);
        const int port = pickFreeLoopbackPort();
        QVERIFY(port > 0 && port < 65536);
    }

    // A launch: the exact command line, the token in the environment (never
    // on the command line), the home folder, a private log with one header
    // per launch, and the pids published.
    void launchAndExitByItself()
    {
        ZopProcessManager manager;
        // Without ZOP_AEC the launch takes the default echo mode, which the argument list further
        // down expects.
        manager.setBaseEnvironment(environmentWith({}, {u"ZOP_AEC"_qs}));
        QList<QVariantMap> pids;
        QList<QVariantMap> exits;
        auto &notices = platform::AppNotifications::shared();
        connect(&notices, &platform::AppNotifications::vdZopPIDChanged, &manager,
                [&](QObject *, const QVariantMap &info) { pids << info; });
        connect(&notices, &platform::AppNotifications::vdZopProcessExited, &manager,
                [&](QObject *object, const QVariantMap &info) {
                    // The notification object serves the whole process, so exits of other managers
                    // are left out. Storing how many pid notices had arrived by then records the
                    // order of the two kinds.
                    if (object == &manager)
                        exits << QVariantMap {{u"status"_qs, info.value(u"status"_qs)},
                                              {u"pidsBefore"_qs, pids.size()}};
                });
        const int port = pickFreeLoopbackPort();
        const QString token = makeControlToken();
        QVERIFY(manager.start(stub(), inputs(), port, token));
        QVERIFY(manager.isRunning());
        const auto pid = int(manager.process()->processId());
        // No wait is needed: the pid notice has to be sent before start() returns.
        QCOMPARE(pids.size(), 1);
        QCOMPARE(pids[0].value(u"pid"_qs).toInt(), pid);
        QCOMPARE(pids[0].value(u"pids"_qs).toList(), QVariantList {pid});
        QCOMPARE(manager.voicePIDs(), QList<qint32> {pid});
        QCOMPARE(linesContaining(
                         u"[ZopProcessManager] Started Zop pid=%1 port=%2"_qs.arg(pid).arg(port)),
                 1);

        LaunchedZop child;
        QVERIFY(child.find(port));
        const QJsonObject state = child.state();
        // This is the list as the child received it, not as the manager meant to send it. The
        // program's own name is not part of it.
        QCOMPARE(strings(state.value(u"argv"_qs).toArray()),
                 (QStringList {u"zop"_qs, u"--control-port"_qs, QString::number(port),
                               u"--daemon-url"_qs, u"http://127.0.0.1:7533"_qs, u"--model"_qs,
                               u"gpt-realtime-2.1"_qs, u"--audio-processing"_qs, u"auto"_qs,
                               u"--aec"_qs, u"vpio"_qs, u"--barge-in=true"_qs}));
        // The state tells just that a token arrived. Its value is checked through /proc below.
        QVERIFY(state.value(u"token_set"_qs).toBool());
        // On Linux this link names the working directory of the running process, so the child must
        // still be alive here.
        QCOMPARE(QFile::symLinkTarget(u"/proc/%1/cwd"_qs.arg(pid)), QDir::homePath());
        // The entries in this file are separated by NUL bytes. Splitting there and comparing a
        // whole entry rules out a match inside some other variable.
        QFile environ(u"/proc/%1/environ"_qs.arg(pid));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        QVERIFY(environ.readAll().split('\0').contains("ZOP_CONTROL_TOKEN=" + token.toLatin1()));

        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(ZopProcessManager::logFilePath()).constData(), &info), 0);
        // The mask leaves the permission bits and drops the file type that st_mode also carries.
        // The expected value lets the owner read and write, and nobody else.
        QCOMPARE(info.st_mode & 0777, 0600u);
        // Counts over the whole file, so no launch may come before this one in the log. The tests
        // above start no process; one that did would have to account for its header here.
        QCOMPARE(logText().count("--- Zop launch "), 1);

        // A second launch while one runs is refused.
        QVERIFY(!manager.start(stub(), inputs(), pickFreeLoopbackPort(), token));
        QCOMPARE(linesContaining(
                         u"[ZopProcessManager] Refusing to start a second Zop; existing pid=%1"_qs
                                 .arg(pid)),
                 1);

        // It exits by itself: reported with its status, then the pids.
        child.post(u"/control/zop/exit"_qs, {{u"status"_qs, 124}});
        QTRY_COMPARE_WITH_TIMEOUT(exits.size(), 1, 20000);
        QCOMPARE(exits[0].value(u"status"_qs).toInt(), 124);
        QCOMPARE(exits[0].value(u"pidsBefore"_qs).toInt(), 1); // the exit, then the pids
        QTRY_COMPARE_WITH_TIMEOUT(pids.size(), 2, 20000);
        // With no process running the pid key is absent, not zero, so a receiver has to test for
        // its presence.
        QVERIFY(!pids[1].contains(u"pid"_qs));
        QVERIFY(pids[1].value(u"pids"_qs).toList().isEmpty());
        QVERIFY(!manager.process());

        // A death by signal reports 128 + the signal.
        const int second = pickFreeLoopbackPort();
        // The same manager can start again once its child has exited. A new port keeps find() from
        // stopping at the first child's line.
        QVERIFY(manager.start(stub(), inputs(), second, token));
        QVERIFY(child.find(second));
        // Two headers in one file show that the log is appended to and not started over.
        QCOMPARE(logText().count("--- Zop launch "), 2);
        child.post(u"/control/zop/exit"_qs, {{u"signal"_qs, SIGKILL}});
        QTRY_COMPARE_WITH_TIMEOUT(exits.size(), 2, 20000);
        QCOMPARE(exits[1].value(u"status"_qs).toInt(), 128 + SIGKILL);
    }

    // A stop never reports an exit; a child that ignores SIGTERM is killed
    // after its 2 s grace (counted on the stop's clock) and stays listed
    // until its exit is seen; a start while the stop waits is refused.
    void stopIsBoundedAndSilent()
    {
        // Two kinds of time run in this test. The child lives in real time and is waited for with
        // the retrying checks, while the stop's own waits move on when the manual clock is
        // advanced. This lets the test halt the stop between two of its checks.
        platform::ManualClock clock;
        ZopProcessManager manager(clock);
        int exits = 0;
        QList<QVariantMap> pids;
        auto &notices = platform::AppNotifications::shared();
        // This counter takes an exit notice from any sender, so the final zero also covers both
        // children.
        connect(&notices, &platform::AppNotifications::vdZopProcessExited, &manager,
                [&] { ++exits; });
        connect(&notices, &platform::AppNotifications::vdZopPIDChanged, &manager,
                [&](QObject *, const QVariantMap &info) { pids << info; });
        bool stopped = false;
        // The coroutine reaches its captures through the lambda object, which therefore has to
        // stay alive until the task is done. Keeping it in a named variable does that; a lambda
        // called in place would be gone at the first suspension.
        const auto runStop = [&]() -> QCoro::Task<> {
            co_await manager.stop();
            stopped = true;
        };
        // The grace is a number of checks times the interval between them. The cast makes the
        // product 64 bits wide, like the clock's argument.
        const qint64 grace = qint64(ZopProcessManager::stopChecks) * ZopProcessManager::stopCheckMs;

        // A polite child: gone on SIGTERM, so the stop ends at the first
        // check after its exit, long before the grace is used up.
        QVERIFY(manager.start(stub(), inputs(), pickFreeLoopbackPort(), u"t"_qs));
        // The manager may delete the process object once the child is gone. The guarded pointer
        // then turns null, which is why the waits below accept either null or a stopped process.
        const QPointer<QProcess> polite = manager.process();
        const auto politePid = pid_t(polite->processId());
        QCoro::Task<> stopping = runStop();
        // The task runs up to its first suspension when it is called, so the stop is already under
        // way here although the clock has not moved.
        QVERIFY(manager.isStopping());
        QTRY_VERIFY_WITH_TIMEOUT(!polite || polite->state() == QProcess::NotRunning, 30000);
        clock.advance(ZopProcessManager::stopCheckMs);
        QVERIFY(stopped);
        // Signal 0 delivers nothing and just asks whether the process exists. The number was saved
        // earlier, as the process object may be gone by now.
        QVERIFY(::kill(politePid, 0) != 0);
        QVERIFY(!manager.process());
        QVERIFY(manager.voicePIDs().isEmpty());
        QVERIFY(!manager.isStopping());

        // A stubborn one.
        stopped = false;
        const int port = pickFreeLoopbackPort();
        QVERIFY(manager.start(stub(), inputs(), port, u"t"_qs));
        const QPointer<QProcess> stubborn = manager.process();
        const auto pid = qint32(stubborn->processId());
        LaunchedZop child;
        QVERIFY(child.find(port));
        child.post(u"/control/zop/ignore-term"_qs, {{u"ignore"_qs, true}});
        // Cleared so that the last entry checked at the end belongs to this stop and not to the
        // first child.
        pids.clear();
        stopping = runStop();
        QVERIFY(manager.isStopping());
        QCOMPARE(manager.voicePIDs(), QList<qint32> {pid}); // still excluded
        // The process slot must not be filled again while the old child may still be alive, so the
        // start is refused.
        QVERIFY(!manager.start(stub(), inputs(), pickFreeLoopbackPort(), u"t"_qs));
        QCOMPARE(
                linesContaining(
                        u"[ZopProcessManager] Refusing to start Zop while a stop is in progress"_qs),
                1);
        // Not killed before the grace is over: the child answers the
        // SIGTERM by living on.
        clock.advance(grace - ZopProcessManager::stopCheckMs);
        // The clock now stands one interval short of the grace, the latest point at which the
        // child must not have been killed.
        QVERIFY(!stopped);
        QVERIFY(manager.isStopping());
        QVERIFY(!child.state().isEmpty()); // still answering
        // Asking for the state waits for a reply, and the stop could have gone on meanwhile, so
        // the flag is read once more.
        QVERIFY(!stopped);
        // The last check of the grace sends the kill; the stop ends at the
        // first check that sees the child gone.
        clock.advance(ZopProcessManager::stopCheckMs);
        QTRY_VERIFY_WITH_TIMEOUT(!stubborn || stubborn->state() == QProcess::NotRunning, 30000);
        // The child is dead by now, but the clock has not moved since the kill, so the stop is
        // still waiting for its next check.
        QVERIFY(!stopped);
        // When the process object is already deleted there is no status left to read. Qt reports a
        // death by signal as a crash.
        if (stubborn)
            QCOMPARE(stubborn->exitStatus(), QProcess::CrashExit);
        clock.advance(ZopProcessManager::stopCheckMs);
        QVERIFY(stopped);
        QVERIFY(!manager.isStopping());
        // The list is emptied when the child's exit is seen, which can happen later than the end
        // of the stop, so this one is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(manager.voicePIDs().isEmpty(), 20000);
        QVERIFY(!pids.isEmpty());
        QVERIFY(!pids.constLast().contains(u"pid"_qs));
        QVERIFY(pids.constLast().value(u"pids"_qs).toList().isEmpty());
        // Lets queued notices arrive first. Without it the zero below could merely mean that an
        // exit notice was still on its way.
        test::runQueuedWork();
        QCOMPARE(exits, 0);
    }

    // A stop whose child never dies still ends: the kill's checks run out.
    void stopGivesUpAfterTheKillChecks()
    {
        platform::ManualClock clock;
        ZopProcessManager manager(clock);
        QVERIFY(manager.start(stub(), inputs(), pickFreeLoopbackPort(), u"t"_qs));
        const auto pid = pid_t(manager.process()->processId());
        // Paused, it neither answers SIGTERM nor dies before it is resumed
        // (SIGKILL still ends it).
        ::kill(pid, SIGSTOP);
        bool stopped = false;
        const auto runStop = [&]() -> QCoro::Task<> {
            co_await manager.stop();
            stopped = true;
        };
        const QCoro::Task<> stopping = runStop();
        // Covers both rounds in one step, the checks after SIGTERM and those after SIGKILL, which
        // is the longest a stop may last. Advancing by stopChecks alone would end at the kill with
        // the stop still waiting.
        clock.advance(qint64(ZopProcessManager::stopChecks + ZopProcessManager::killChecks)
                      * ZopProcessManager::stopCheckMs);
        QVERIFY(stopped);
        QVERIFY(!manager.isStopping());
        // The kill it sent ends the child, whose exit is then seen.
        QTRY_VERIFY_WITH_TIMEOUT(manager.voicePIDs().isEmpty(), 30000);
    }

    void stopBlockingAtTermination()
    {
        // Built without the manual clock, since the blocking stop is measured in real time below.
        ZopProcessManager manager;
        int exits = 0;
        connect(&platform::AppNotifications::shared(),
                &platform::AppNotifications::vdZopProcessExited, &manager, [&] { ++exits; });
        // A stop with no child must simply return, as it may be called at shutdown whether voice
        // ran or not.
        manager.stopBlocking(); // nothing runs
        const int port = pickFreeLoopbackPort();
        QVERIFY(manager.start(stub(), inputs(), port, u"t"_qs));
        const auto pid = pid_t(manager.process()->processId());
        LaunchedZop child;
        QVERIFY(child.find(port));
        // Makes the child outlast SIGTERM, so that the call has to use up its whole wait before it
        // kills.
        child.post(u"/control/zop/ignore-term"_qs, {{u"ignore"_qs, true}});
        QElapsedTimer timer;
        timer.start();
        manager.stopBlocking();
        // The wait is about 2 s. The lower bound leaves 100 ms for timer inaccuracy and shows that
        // the child got its grace; the upper one allows for a slow machine yet still catches a
        // call that hangs.
        QVERIFY2(timer.elapsed() >= 1900 && timer.elapsed() < 10000,
                 qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!manager.process());
        // Killed: gone a moment later, and never reported as an exit.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0 || manager.voicePIDs().isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(manager.voicePIDs().isEmpty(), 20000);
        // Checked after the pid list has emptied, that is after the manager has seen the exit, so
        // the zero does not come from looking too early.
        QCOMPARE(exits, 0);
    }

    // What the child prints, on standard output and error, reaches the log
    // as it comes with its secrets cut, its last unfinished line too.
    void logOutputIsRedacted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(u"talker"_qs);
        {
            // The inner block closes the file before the launch. Linux refuses to run a file that
            // is still open for writing.
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The script prints a secret in four shapes: an assignment from its environment, a URL
            // with both a login and a query, a bearer header on standard error, and a last line
            // without a line break.
            file.write("#!/bin/sh\n"
                       "echo \"env ZOP_CONTROL_TOKEN=$ZOP_CONTROL_TOKEN\"\n"
                       "echo 'GET https://me:SECRET123@h/p?sig=SECRET123 done'\n"
                       "echo 'Authorization: Bearer SECRET123' >&2\n"
                       "printf 'last api_key=SECRET123'\n");
            // The owner's execute bit is what lets the script be started as a program.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | QFileDevice::ExeOwner);
        }
        ZopProcessManager manager;
        int exits = 0;
        connect(&platform::AppNotifications::shared(),
                &platform::AppNotifications::vdZopProcessExited, &manager,
                [&](QObject *object, const QVariantMap &) { exits += object == &manager; });
        // Text from earlier tests is still in the log. Its length is taken now, so the checks look
        // at what this launch adds.
        const QByteArray before = logText();
        // The token given here is the same text the script prints elsewhere, so one search finds a
        // leak from any of the four lines.
        QVERIFY(manager.start(script, inputs(), pickFreeLoopbackPort(), u"SECRET123"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(exits, 1, 20000);
        // Read right after the exit notice without another wait, so the manager must have written
        // the remaining output before it reports the exit.
        const QByteArray written = logText().mid(before.size());
        QVERIFY2(!written.contains("SECRET123"), written.constData());
        // The login disappears from the URL while its query is replaced by the marker. Each
        // expected line ends in a line break, the last one too, although the script does not print
        // it.
        for (const char *line :
             {"env ZOP_CONTROL_TOKEN=[redacted]\n", "GET https://h/p?[redacted] done\n",
              "Authorization: Bearer [redacted]\n", "last api_key=[redacted]\n"})
            QVERIFY2(written.contains(line), line);
    }

    // A log past 10 MiB is moved aside before the next launch's header; a
    // program that cannot start is refused and leaves nothing behind.
    void logRotationAndFailedLaunch()
    {
        const QString path = ZopProcessManager::logFilePath();
        {
            QFile big(path);
            // Truncating drops what earlier tests logged. The file is then extended to one byte
            // past the limit, the smallest size that must cause a move, without writing that much
            // data.
            QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
            big.resize(ZopProcessManager::maxLogBytes + 1);
        }
        ZopProcessManager manager;
        // The program does not exist, and start() has to report this by its return value and not
        // through a later exit notice.
        QVERIFY(!manager.start(u"/nonexistent/orlo"_qs, inputs(), pickFreeLoopbackPort(), u"t"_qs));
        // The text after the colon is the system's reason, which may vary, so the check stops
        // before it.
        QCOMPARE(linesContaining(u"[ZopProcessManager] Failed to start Zop: "_qs), 1);
        QVERIFY(!manager.process());
        // The old log keeps its full size under the new name, so it was moved and not cut down.
        QVERIFY(QFileInfo(path + u".1"_qs).size() > ZopProcessManager::maxLogBytes);
        // Under 200 bytes leaves room for little more than the header, so nothing of the old log
        // was carried over.
        QVERIFY(QFileInfo(path).size() < 200);
        // The header is there although the launch failed, as it is written before the program is
        // tried. Its leading line break sets it apart from text that comes before it in a longer
        // log.
        QVERIFY(logText().startsWith("\n--- Zop launch "));
    }
};

// Processes, timers and notices need an event loop but no display, so this test also runs without
// an X server.
QTEST_GUILESS_MAIN(TestZopProcessManager)

#include "tst_zop_process_manager.moc"
