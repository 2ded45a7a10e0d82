// The voice owner lock and the voice controller: ownership (also against a
// second process that holds the lock, and one killed with SIGKILL), the
// wiring installed once, the reconcile chain and its retries, meeting-safe
// audio, the enabled mirror, the start of a call and the triggers.
//
// Run with "--hold-lock PATH" the program only takes the lock at PATH,
// prints "acquired" (or "busy") and waits to be killed: the second copy.
// With "--own-voice PATH" it runs a voice controller on that lock instead and
// prints "acquired" once the controller owns voice.
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/GlobalShortcuts.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopInstanceLock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ZopLogCapture.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantor;
using namespace vantor::voice;
using test::wait;
using Kind = ZopInstanceLock::AcquireResult::Kind;

Q_DECLARE_METATYPE(std::optional<qint32>)

namespace {

// A second copy of the application that holds the lock at `path`.
class LockHolder
{
public:
    // `mode`: "--hold-lock" (the lock alone) or "--own-voice" (a whole
    // voice controller that wins ownership and installs its wiring).
    bool start(const QString &path, const QString &mode = u"--hold-lock"_qs)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({mode, path});
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && m_process.waitForReadyRead(5000))
            out += m_process.readAll();
        return out.startsWith("acquired");
    }
    qint64 pid() const { return m_process.processId(); }
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }

private:
    QProcess m_process;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestZopController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_lines;

    QString lockPath(const char *name) const
    {
        return m_dir.filePath(QString::fromLatin1(name) + u"/zop-owner.lock"_qs);
    }
    ZopController::Options options(platform::Clock &clock, const QString &path,
                                   platform::GlobalShortcuts &shortcuts)
    {
        ZopController::Options o;
        o.clock = &clock;
        o.lockPath = path;
        o.shortcuts = &shortcuts;
        o.processRunning = [] { return false; };
        return o;
    }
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
        QVERIFY(m_dir.isValid());
        test::captureZopLog(&m_lines);
    }
    void init() { m_lines.clear(); }

    // ---- The lock.

    void lockOnAFreshAccount()
    {
        const QString path = lockPath("fresh");
        ZopInstanceLock lock(path);
        QCOMPARE(lock.descriptor(), -1);
        QCOMPARE(wait(lock.acquire()).kind, Kind::acquired);
        QVERIFY(lock.descriptor() >= 0);
        QCOMPARE(contents(path), QByteArray::number(qint64(::getpid())) + '\n');
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        // The holder asking again changes nothing, the file included.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("untouched");
        file.close();
        QCOMPARE(lock.acquireNow().kind, Kind::acquired);
        QCOMPARE(contents(path), QByteArray("untouched"));
    }

    void lockHeldByAnotherProcess()
    {
        const QString path = lockPath("other");
        LockHolder holder;
        QVERIFY(holder.start(path));
        ZopInstanceLock lock(path);
        const auto busy = wait(lock.acquire());
        // At once: a lock that waited for the holder would wait for ever,
        // and this call would not return.
        QCOMPARE(busy, ZopInstanceLock::AcquireResult::heldByOther(qint32(holder.pid())));
        QCOMPARE(lock.descriptor(), -1);
        // An owner whose file says nothing readable.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("4x");
        file.close();
        QCOMPARE(lock.acquireNow(), ZopInstanceLock::AcquireResult::heldByOther(std::nullopt));

        // The owner crashed: the kernel dropped its lock; the file still
        // names it until the new owner rewrites it.
        holder.kill();
        QCOMPARE(lock.acquireNow().kind, Kind::acquired);
        QCOMPARE(contents(path), QByteArray::number(qint64(::getpid())) + '\n');
    }

    void lockFailures()
    {
        // A symbolic link is not followed.
        const QString link = lockPath("link");
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(m_dir.filePath(u"elsewhere"_qs), link));
        const auto refused = ZopInstanceLock(link).acquireNow();
        QCOMPARE(refused.kind, Kind::failed);
        QVERIFY2(refused.message.startsWith(u"Could not open lock file (errno %1: "_qs.arg(ELOOP)),
                 qPrintable(refused.message));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"elsewhere"_qs)));

        // The folder cannot be made: a file stands where it should be.
        QFile blocker(m_dir.filePath(u"blocker"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto noFolder =
                ZopInstanceLock(m_dir.filePath(u"blocker/zop-owner.lock"_qs)).acquireNow();
        QCOMPARE(noFolder.kind, Kind::failed);
        QVERIFY2(noFolder.message.startsWith(u"Could not create lock directory: "_qs),
                 qPrintable(noFolder.message));
    }

    void ownerPidText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<qint32>>("pid");
        QTest::newRow("pid and line feed") << QByteArray("1234\n") << std::optional<qint32>(1234);
        QTest::newRow("blanks around") << QByteArray(" 42\n") << std::optional<qint32>(42);
        QTest::newRow("plus") << QByteArray("+7") << std::optional<qint32>(7);
        QTest::newRow("minus") << QByteArray("-3\r\n") << std::optional<qint32>(-3);
        QTest::newRow("largest") << QByteArray("2147483647") << std::optional<qint32>(2147483647);
        QTest::newRow("too large") << QByteArray("2147483648") << std::optional<qint32>();
        QTest::newRow("letters") << QByteArray("4x") << std::optional<qint32>();
        QTest::newRow("empty") << QByteArray("") << std::optional<qint32>();
        QTest::newRow("sign alone") << QByteArray("+") << std::optional<qint32>();
        QTest::newRow("inner blank") << QByteArray("4 2") << std::optional<qint32>();
        QTest::newRow("not utf-8") << QByteArray("4\xff") << std::optional<qint32>();
    }
    void ownerPidText()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<qint32>, pid);
        QCOMPARE(ZopInstanceLock::parseOwnerPID(text), pid);
    }

    // ---- Ownership.

    // A second copy waits 2, 4, 8, 16, 30, 30 s between tries, names the
    // owner once, and takes over at its next try after the owner is killed.
    void ownershipWaitsAndTakesOver()
    {
        const QString path = lockPath("contended");
        LockHolder holder;
        QVERIFY(holder.start(path, u"--own-voice"_qs));
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController controller(ui, options(clock, path, shortcuts));
        int bodies = 0;
        controller.setReconcileBody([&]() -> QCoro::Task<bool> {
            ++bodies;
            co_return true;
        });
        controller.setEnabled(true);
        QSignalSpy wired(&controller, &ZopController::runtimeWiringInstalled);
        controller.start();
        controller.start(); // does nothing more
        QVERIFY(controller.isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() == 1, 20000);
        QCOMPARE(controller.ownershipAttempts(), 1);
        QVERIFY(controller.isWaitingForOwnership());
        QVERIFY(!controller.enabled());
        QVERIFY(!ui.enabled());
        QCOMPARE(
                linesContaining(
                        u"[ZopController] Voice already owned by another Vantor Dadeziz pid=%1; waiting to retry"_qs
                                .arg(holder.pid())),
                1);
        int attempts = 1;
        for (const qint64 waitMs : {2000, 4000, 8000, 16000, 30000, 30000}) {
            clock.advance(waitMs - 1);
            test::runQueuedWork();
            QCOMPARE(controller.ownershipAttempts(), attempts);
            clock.advance(1);
            ++attempts;
            QTRY_COMPARE_WITH_TIMEOUT(controller.ownershipAttempts(), attempts, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() == 1, 20000);
        }
        QCOMPARE(linesContaining(u"Voice already owned"_qs), 1);
        QCOMPARE(wired.size(), 0);

        holder.kill();
        clock.advance(30000);
        QTRY_COMPARE_WITH_TIMEOUT(wired.size(), 1, 20000);
        QVERIFY(controller.didInstallRuntimeWiring());
        QVERIFY(!controller.isWaitingForOwnership());
        QCOMPARE(contents(path), QByteArray::number(qint64(::getpid())) + '\n');
        // The wiring: the custom shortcut's name, disabled, and a reconcile.
        QVERIFY(shortcuts.isRegistered(zopToggleShortcutName));
        QVERIFY(!shortcuts.isEnabled(zopToggleShortcutName));
        QTRY_COMPARE_WITH_TIMEOUT(bodies, 1, 20000);
        // Installed once: a later start does nothing.
        controller.start();
        QCOMPARE(controller.ownershipAttempts(), attempts + 1);
    }

    void anOwnerWithoutAReadablePid()
    {
        const QString path = lockPath("unknown");
        LockHolder holder;
        QVERIFY(holder.start(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController controller(ui, options(clock, path, shortcuts));
        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() == 1, 20000);
        QCOMPARE(linesContaining(u"pid=unknown; waiting to retry"_qs), 1);
    }

    void aLockFailureEndsVoiceForTheRun()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        QFile blocker(m_dir.filePath(u"blocked"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ZopController controller(
                ui, options(clock, m_dir.filePath(u"blocked/zop-owner.lock"_qs), shortcuts));
        controller.setEnabled(true);
        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isWaitingForOwnership(), 20000);
        QVERIFY(!controller.enabled());
        QVERIFY(!controller.didInstallRuntimeWiring());
        QCOMPARE(
                linesContaining(
                        u"[ZopController] Voice ownership unavailable; not starting Zop: Could not create lock directory: "_qs),
                1);
        clock.advance(120000);
        test::runQueuedWork();
        QCOMPARE(controller.ownershipAttempts(), 1);
    }

    // ---- Reconciles.

    // Configuration changes, audio-mode checks and direct requests all
    // queue: one reconcile at a time, in the order asked.
    void reconcilesNeverOverlap()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController controller(ui, options(clock, lockPath("chain"), shortcuts));
        int active = 0;
        int most = 0;
        QStringList order;
        int next = 0;
        controller.setReconcileBody([&]() -> QCoro::Task<bool> {
            const int id = next++;
            ++active;
            most = qMax(most, active);
            order << u"start %1"_qs.arg(id);
            co_await platform::ClockSleep(platform::Clock::system(), 15);
            order << u"end %1"_qs.arg(id);
            --active;
            co_return true;
        });
        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(controller.didInstallRuntimeWiring(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.reconcilesInFlight(), 0, 20000);
        next = 0;
        order.clear();
        auto &notices = platform::AppNotifications::shared();
        Q_EMIT notices.vdZopConfigChanged();
        Q_EMIT notices.vdZopConfigChanged();
        auto direct = controller.reconcile();
        // A meeting racing the configuration changes.
        auto meeting = controller.prepareAudioForMeetingCapture();
        Q_EMIT notices.vdZopConfigChanged();
        QCOMPARE(controller.reconcilesInFlight(), 5);
        QCOMPARE(wait(std::move(direct)), true);
        wait(std::move(meeting));
        QTRY_COMPARE_WITH_TIMEOUT(controller.reconcilesInFlight(), 0, 20000);
        QCOMPARE(most, 1);
        QCOMPARE(order,
                 (QStringList {u"start 0"_qs, u"end 0"_qs, u"start 1"_qs, u"end 1"_qs,
                               u"start 2"_qs, u"end 2"_qs, u"start 3"_qs, u"end 3"_qs,
                               u"start 4"_qs, u"end 4"_qs}));
        QVERIFY(controller.meetingCaptureAudioActive());
    }

    // After start-up the reconcile is retried until the engine answers:
    // 0.5 s after the first failure, then every 2 s.
    void retryingReconcile()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController controller(ui, options(clock, lockPath("retry"), shortcuts));
        QList<bool> answers {false, false, false, true};
        int bodies = 0;
        controller.setReconcileBody([&]() -> QCoro::Task<bool> {
            ++bodies;
            co_return answers.isEmpty() ? true : answers.takeFirst();
        });
        controller.start();
        QTRY_COMPARE_WITH_TIMEOUT(bodies, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() == 1, 20000);
        clock.advance(499);
        test::runQueuedWork();
        QCOMPARE(bodies, 1);
        clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(bodies, 2, 20000);
        for (int expected = 3; expected <= 4; ++expected) {
            QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() == 1, 20000);
            clock.advance(1999);
            test::runQueuedWork();
            QCOMPARE(bodies, expected - 1);
            clock.advance(1);
            QTRY_COMPARE_WITH_TIMEOUT(bodies, expected, 20000);
        }
        // It completed: no more tries.
        test::runQueuedWork();
        QCOMPARE(clock.pendingCalls(), 0);
        // A reconcile asked by a configuration change is not retried.
        answers = {false};
        Q_EMIT platform::AppNotifications::shared().vdZopConfigChanged();
        QTRY_COMPARE_WITH_TIMEOUT(bodies, 5, 20000);
        test::runQueuedWork();
        QCOMPARE(clock.pendingCalls(), 0);
    }

    // A controller that goes while a failed reconcile waits to be tried
    // again leaves nothing waiting on the clock.
    void retryPauseEndsWithTheController()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        auto controller = std::make_unique<ZopController>(
                ui, options(clock, lockPath("retry-gone"), shortcuts));
        int bodies = 0;
        controller->setReconcileBody([&bodies]() -> QCoro::Task<bool> {
            ++bodies;
            co_return false;
        });
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(bodies, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(clock.pendingCalls() == 1, 20000);
        controller.reset();
        QCOMPARE(clock.pendingCalls(), 0);
        clock.advance(60000);
        test::runQueuedWork();
        QCOMPARE(bodies, 1);
    }

    // ---- Meeting-safe audio.

    void meetingSafeAudio()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        bool running = false;
        auto o = options(clock, lockPath("meeting"), shortcuts);
        o.processRunning = [&] { return running; };
        ZopController controller(ui, o);
        bool engineAnswers = true;
        int bodies = 0;
        // A completed reconcile launches with the desired echo cancellation.
        controller.setReconcileBody([&]() -> QCoro::Task<bool> {
            ++bodies;
            if (engineAnswers)
                controller.setCurrentAEC(controller.desiredAEC());
            co_return engineAnswers;
        });

        // During a call a meeting is refused and nothing changes.
        controller.setCallState(ZopController::CallToggleState::onCall);
        const auto blocked = test::failureOf<MeetingCaptureAudioError>(
                controller.prepareAudioForMeetingCapture());
        QCOMPARE(blocked.kind(), MeetingCaptureAudioError::Kind::voiceCallActive);
        QVERIFY(!controller.meetingCaptureAudioActive());
        QCOMPARE(bodies, 0);
        controller.setCallState(ZopController::CallToggleState::idle);

        wait(controller.prepareAudioForMeetingCapture());
        QVERIFY(controller.meetingCaptureAudioActive());
        QCOMPARE(controller.currentAEC(), u"gate"_qs);
        wait(controller.prepareAudioForMeetingCapture()); // already safe
        QCOMPARE(bodies, 1);
        // Already in the desired mode: no reconcile.
        QCOMPARE(wait(controller.reconcileAudioMode()), true);
        QCOMPARE(bodies, 1);

        // The meeting ends during a call: the restore waits for the call.
        controller.setCallState(ZopController::CallToggleState::onCall);
        wait(controller.restoreAudioAfterMeetingCapture());
        QVERIFY(!controller.meetingCaptureAudioActive());
        QCOMPARE(bodies, 1);
        QCOMPARE(
                linesContaining(
                        u"[ZopController] deferring post-meeting audio restore until voice task ends"_qs),
                1);
        controller.setCallState(ZopController::CallToggleState::idle);
        QCOMPARE(wait(controller.reconcileAudioMode()), true);
        QCOMPARE(bodies, 2);
        QCOMPARE(controller.currentAEC(), QString());
        wait(controller.restoreAudioAfterMeetingCapture()); // nothing to restore
        QCOMPARE(bodies, 2);

        // The engine does not answer and no voice process runs: the meeting
        // goes ahead and the next good reconcile applies "gate".
        engineAnswers = false;
        wait(controller.prepareAudioForMeetingCapture());
        QVERIFY(controller.meetingCaptureAudioActive());
        QCOMPARE(
                linesContaining(
                        u"[ZopController] meeting-safe audio pending; daemon config unavailable"_qs),
                1);
        wait(controller.restoreAudioAfterMeetingCapture());

        // A voice process runs without "gate" and cannot be switched.
        running = true;
        controller.setCurrentAEC(u"vpio"_qs);
        const auto unavailable = test::failureOf<MeetingCaptureAudioError>(
                controller.prepareAudioForMeetingCapture());
        QCOMPARE(unavailable.kind(), MeetingCaptureAudioError::Kind::audioEnvironmentUnavailable);
        QVERIFY(!controller.meetingCaptureAudioActive());
        // One that already runs with "gate" is fine.
        controller.setCurrentAEC(u"gate"_qs);
        wait(controller.prepareAudioForMeetingCapture());
        QVERIFY(controller.meetingCaptureAudioActive());
        // The forced mode applies when no meeting is on.
        wait(controller.restoreAudioAfterMeetingCapture());
        controller.setForcedAEC(u"vpio"_qs);
        QCOMPARE(controller.desiredAEC(), u"vpio"_qs);
    }

    // ---- State and calls.

    void enabledMirror()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController controller(ui, options(clock, lockPath("mirror"), shortcuts));
        QSignalSpy uiChanged(&ui, &ZopUIState::enabledChanged);
        QSignalSpy changed(&controller, &ZopController::enabledChanged);
        controller.setEnabled(true);
        controller.setEnabled(true);
        QVERIFY(ui.enabled());
        QCOMPARE(uiChanged.size(), 1);
        QCOMPARE(changed.size(), 1);
        controller.setEnabled(false);
        QVERIFY(!ui.enabled());
        QCOMPARE(uiChanged.size(), 2);
        controller.setCallState(ZopController::CallToggleState::stopping);
        QVERIFY(ui.phase() == ZopCallState::stopping);
    }

    void requestStartCall()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        auto o = options(clock, lockPath("start"), shortcuts);
        o.foregroundHint = [] { return std::optional(ForegroundHint {77, u"Editor"_qs, {}}); };
        ZopController controller(ui, o);
        controller.requestStartCall(); // voice off
        QCOMPARE(controller.recordedCalls(), QStringList {u"requestStartCall"_qs});
        QVERIFY(!controller.pendingStartContext());
        controller.setEnabled(true);
        controller.requestStartCall();
        // Without a voice process's control client the call cannot begin.
        QCOMPARE(controller.callState(), ZopController::CallToggleState::idle);
        QCOMPARE(*controller.pendingStartContext(),
                 (ZopStartCallContext {std::nullopt, ForegroundHint {77, u"Editor"_qs, {}}}));
        controller.setCallState(ZopController::CallToggleState::starting);
        const qsizetype before = controller.recordedCalls().size();
        controller.requestStartCall(); // a call is starting: nothing happens
        QCOMPARE(controller.recordedCalls().mid(before), QStringList {u"requestStartCall"_qs});

        // The microphone switch needs a running call and a control client.
        const QString rejected = u"[ZopController] setMic(off: true) rejected: "_qs;
        controller.setMicOff(true);
        controller.setCallState(ZopController::CallToggleState::onCall);
        controller.setMicOff(true);
        test::runQueuedWork();
        QCOMPARE(linesContaining(rejected), 0);
        // Nothing listens on port 1: the switch is sent, and refused.
        controller.setControl(std::make_unique<ZopControlClient>(1, u"t"_qs));
        controller.setMicOff(true);
        QTRY_COMPARE_WITH_TIMEOUT(linesContaining(rejected), 1, 20000);
    }

    // ---- Triggers.

    void triggers()
    {
        platform::ManualClock clock;
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController controller(ui, options(clock, lockPath("triggers"), shortcuts));
        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(controller.didInstallRuntimeWiring(), 20000);
        controller.setEnabled(true);
        using platform::KeyEvent;
        const auto press = [&](KeyEvent::Key key) {
            controller.triggerMonitor()->handleKeyEvent({key, true, false, 0});
            controller.triggerMonitor()->handleKeyEvent({key, false, false, 0});
        };
        const auto countOf = [&](const QString &call) {
            return controller.recordedCalls().count(call);
        };

        controller.applyTriggerKey(u"left_option"_qs);
        QCOMPARE(ui.triggerKey(), u"left_option"_qs);
        controller.armTriggerMonitor(parseOptionSide(u"left_option"_qs));
        QVERIFY(controller.triggerMonitor()->isArmed());
        QCOMPARE(
                linesContaining(
                        u"[ZopController] monitors armed; keys of other windows reach them (X11 input)="_qs),
                1);
        press(KeyEvent::Key::leftAlt);
        clock.advance(300);
        press(KeyEvent::Key::leftAlt);
        QCOMPARE(countOf(u"toggleCall"_qs), 1);
        press(KeyEvent::Key::escape);
        QCOMPARE(countOf(u"requestEndCall"_qs), 1);

        // A changed key only moves the running detector's side.
        controller.applyTriggerKey(u"right_option"_qs);
        QVERIFY(controller.triggerMonitor()->detector().side == OptionSide::right);
        clock.advance(1000);
        press(KeyEvent::Key::rightAlt);
        clock.advance(100);
        press(KeyEvent::Key::rightAlt);
        QCOMPARE(countOf(u"toggleCall"_qs), 2);

        // "off": double taps do nothing, Esc still ends a call.
        controller.applyTriggerKey(u"off"_qs);
        clock.advance(1000);
        press(KeyEvent::Key::rightAlt);
        press(KeyEvent::Key::rightAlt);
        QCOMPARE(countOf(u"toggleCall"_qs), 2);
        press(KeyEvent::Key::escape);
        QCOMPARE(countOf(u"requestEndCall"_qs), 2);
        QVERIFY(!shortcuts.isEnabled(zopToggleShortcutName));

        // "custom": the shortcut is on while voice is, and its key-down
        // toggles the call; double taps do not.
        shortcuts.setCombination(
                zopToggleShortcutName,
                platform::KeyCombination {Qt::ControlModifier | Qt::AltModifier, Qt::Key_K});
        controller.applyTriggerKey(u"custom"_qs);
        QVERIFY(shortcuts.isEnabled(zopToggleShortcutName));
        QCOMPARE(ui.customShortcut(), u"Ctrl+Alt+K"_qs);
        QCOMPARE(ui.triggerLabel(), u"Ctrl+Alt+K"_qs);
        QVERIFY(shortcuts.invokeKeyDown(zopToggleShortcutName));
        QCOMPARE(countOf(u"toggleCall"_qs), 3);
        clock.advance(1000);
        press(KeyEvent::Key::rightAlt);
        press(KeyEvent::Key::rightAlt);
        QCOMPARE(countOf(u"toggleCall"_qs), 3);
        controller.setEnabled(false);
        QVERIFY(shortcuts.invokeKeyDown(zopToggleShortcutName));
        QCOMPARE(countOf(u"toggleCall"_qs), 3); // voice off: the handler does nothing
        controller.applyTriggerKey(u"custom"_qs);
        QVERIFY(!shortcuts.isEnabled(zopToggleShortcutName));

        controller.disarmTriggerMonitor();
        QVERIFY(!controller.triggerMonitor());
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        ZopInstanceLock lock(QString::fromLocal8Bit(argv[2]));
        const auto result = lock.acquireNow();
        std::printf("%s\n", result.kind == Kind::acquired ? "acquired" : "busy");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc == 3 && qstrcmp(argv[1], "--own-voice") == 0) {
        QCoreApplication app(argc, argv);
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController::Options options;
        options.lockPath = QString::fromLocal8Bit(argv[2]);
        options.shortcuts = &shortcuts;
        ZopController controller(ui, options);
        QObject::connect(&controller, &ZopController::runtimeWiringInstalled, [] {
            std::printf("acquired\n");
            std::fflush(stdout);
        });
        controller.start();
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    TestZopController test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zop_controller.moc"
