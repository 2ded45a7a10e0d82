// The capture engine over scripted routes: start order, route checks through
// the gate, rebinds and their reports, stop; the callback router's timestamp
// conversions; and one engine following a private sound server's defaults.

#include "meeting/capture/AudioStreamSource.h"
#include "meeting/capture/MeetingCaptureEngine.h"
#include "platform/AudioDevices.h"
#include "platform/Defaults.h"
#include "support/SoundServer.h"
#include "support/WaitTask.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace vantor::meeting;
using vantor::test::wait;
using Activity = MeetingAudioRouteActivity;
using Transition = MeetingAudioRouteTransition;

// The timestamp table keeps its expected value in a column of this type, which QTest carries
// through the meta-type system. The macro specialises a Qt template, so it stands at global scope
// and not in the anonymous namespace below.
Q_DECLARE_METATYPE(std::optional<CaptureTimestamp>)

namespace {

// A type of its own, so that startFailure can tell the route's exception, passed on by the
// engine's start(), from another kind of error.
class RouteFailure : public vantor::Error
{
public:
    explicit RouteFailure(const QString &text)
        : Error(text)
    {
    }
};

// What the routes did, in order, across both routes ("system.start").
struct RouteLog
{
    // Both routes append here without a lock, so the engine has to call them on the test's thread.
    // Tests clear the list after start() when they compare only what a check did.
    QStringList entries;
    // Matches whole entries: "mic.restart" counts neither "mic.restarted" nor "mic.restart vmicB".
    int count(const QString &entry) const { return int(entries.count(entry)); }
};

// A route driven by the test: its device, and how start and restart behave.
class ScriptedRoute final : public AudioStreamSource
{
public:
    // The log is kept by reference and has to outlive the route.
    ScriptedRoute(QString name, TranscriptSource source, RouteLog &log)
        : m_name(std::move(name))
        , m_source(source)
        , m_log(log)
    {
    }

    // The device the route reports; a provider, when set, wins.
    AudioCaptureRoute route;
    // Called anew for each read, so it can return another device every time, as in
    // routeChangeStorm.
    std::function<AudioCaptureRoute()> routeProvider;
    bool failStart = false;
    bool failRestart = false;
    // restart() waits while this holds.
    std::atomic<bool> holdRestart = false;
    // True from the start of a restart() until its hold is lifted; startWithRebindHeld waits on it
    // to know that the rebind is in flight.
    std::atomic<bool> inRestart = false;
    // Counts calls of currentRoute(). The difference between two moments gives the number of reads
    // made in between.
    int routeReads = 0;
    // What the latest currentRoute() returned. restart() names the device from here, because
    // asking the provider again would use up a value of a counting provider and shift the numbers.
    AudioCaptureRoute lastRoute;
    // The thread of the latest read, which shows where a check ran.
    QThread *readThread = nullptr;
    int restartsInFlight = 0;
    int maxRestartsInFlight = 0;

    TranscriptSource source() const override { return m_source; }
    // The interface declares this const, but the test needs each read recorded, hence the cast. It
    // is well defined because the routes are created as non-const objects.
    AudioCaptureRoute currentRoute() const override
    {
        auto *self = const_cast<ScriptedRoute *>(this);
        ++self->routeReads;
        self->readThread = QThread::currentThread();
        self->lastRoute = routeProvider ? routeProvider() : route;
        return lastRoute;
    }
    // The entry is logged before the failure, so an attempt that throws still appears in the log.
    QCoro::Task<> start() override
    {
        m_log.entries.append(m_name + u".start");
        if (failStart)
            throw RouteFailure(m_name + u" cannot start");
        // Makes the function a coroutine. The throw above is then stored in the task and rethrown
        // to whoever awaits it, instead of leaving the call itself.
        co_return;
    }
    void stop() override { m_log.entries.append(m_name + u".stop"); }
    // Logs its begin, suspends at least once, logs its end and only then fails if told to. A
    // failed rebind therefore leaves the same two entries as a good one; the difference shows in
    // the activity that the engine reports.
    QCoro::Task<> restart() override
    {
        // A provided device is named, so the log shows which one was bound.
        const QString uid = routeProvider ? lastRoute.uid.value_or(QString()) : QString();
        m_log.entries.append(m_name + u".restart" + (uid.isEmpty() ? QString() : u" " + uid));
        // Keeps the highest number of restarts that ran at once. A second one entering while the
        // first is suspended would raise it to 2.
        maxRestartsInFlight = std::max(maxRestartsInFlight, ++restartsInFlight);
        inRestart = true;
        // Always yields once, so two checks could overlap if the gate let them.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Polled on a timer, so after the flag is lowered the restart goes on only while the event
        // loop runs, within about 5 ms.
        while (holdRestart)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        inRestart = false;
        // Lowered before the possible throw, so a failed restart does not leave the count raised
        // for the next one.
        --restartsInFlight;
        m_log.entries.append(m_name + u".restarted");
        if (failRestart)
            throw RouteFailure(m_name + u" cannot rebind");
    }
    // An empty function removes the handler, after which hasHandler() is false and
    // announceChange() does nothing.
    void setRouteChangeHandler(std::function<void()> handler) override
    {
        m_handler = std::move(handler);
    }
    // The checks below expect this entry only where no device id changed on a route in use; once
    // one route is rebound, the other is not refreshed.
    void refresh() override { m_log.entries.append(m_name + u".refresh"); }

    bool hasHandler() const { return bool(m_handler); }
    const std::function<void()> &handler() const { return m_handler; }
    // Calls the handler directly on the caller's thread, which handlerFromAnotherThread relies on.
    void announceChange() const
    {
        if (m_handler)
            m_handler();
    }

private:
    QString m_name;
    TranscriptSource m_source;
    RouteLog &m_log;
    std::function<void()> m_handler;
};

// The uid is the identity and the name only a label: device("mic-1") gives "mic-1" with "mic-1
// device", while device("mic-1", "renamed") keeps the uid and changes the name to "renamed
// device".
AudioCaptureRoute device(const char *uid, const char *name = nullptr)
{
    return {QString::fromLatin1(uid),
            QString::fromLatin1(name ? name : uid) + QStringLiteral(" device")};
}

// One engine with its two scripted routes. The usual course is to start the engine, change a
// route's device, announce it, and compare the activities and the log. Member order matters: the
// log comes before the routes that refer to it, and the engine comes last so that it is destroyed
// first.
struct Rig
{
    RouteLog log;
    std::shared_ptr<ScriptedRoute> mic =
            std::make_shared<ScriptedRoute>(u"mic"_qs, TranscriptSource::local, log);
    std::shared_ptr<ScriptedRoute> system =
            std::make_shared<ScriptedRoute>(u"system"_qs, TranscriptSource::remote, log);
    // The engine reads this through the callback given to it below, so a test sets it before
    // start().
    bool systemDisabled = false;
    int disabledReads = 0;
    std::unique_ptr<MeetingCaptureEngine> engine;

    explicit Rig(vantor::platform::AudioDeviceService *devices = nullptr)
    {
        mic->route = device("mic-1");
        system->route = device("out-1");
        // The closure captures this Rig and the routes refer to its log, so a Rig has to stay
        // where it was built.
        engine = std::make_unique<MeetingCaptureEngine>(
                mic, system,
                [this] {
                    ++disabledReads;
                    return systemDisabled;
                },
                devices);
    }

    // Every activity delivered so far.
    QList<Activity> activities() const
    {
        // Reading takes an activity out of the stream, so a second call returns only what arrived
        // since the first.
        QList<Activity> all;
        while (auto activity = engine->routeActivities()->tryNext())
            all.append(*activity);
        return all;
    }
    // Waits until `count` activities arrived (or 5 s passed) and takes them.
    QList<Activity> awaitActivities(int count)
    {
        QList<Activity> all;
        // A shortfall shows in the caller's comparison.
        (void)QTest::qWaitFor(
                [&] {
                    // Each poll empties the stream, so the results are added up over the polls.
                    // More than `count` may come back if several arrived together, and a count of
                    // 0 returns at once without waiting for anything.
                    all += activities();
                    return all.size() >= count;
                },
                5000);
        return all;
    }
    // Lets queued checks run to their end.
    void settle() { QTest::qWait(50); }
    // Starts, then switches the microphone to mic-2 with its rebind held;
    // false unless the rebind is in flight. The log starts after the start.
    bool startWithRebindHeld()
    {
        wait(engine->start());
        log.entries.clear();
        mic->route = device("mic-2");
        // The hold is set before the announcement, or the restart could run through before the
        // test looks. The caller has to lower it again, since the rebind and a stop() queued
        // behind it do not end before that.
        mic->holdRestart = true;
        mic->announceChange();
        return QTest::qWaitFor([this] { return bool(mic->inRestart); }, 5000);
    }
};

} // namespace

// Pure conversions come first, then start and its failures, single route checks, stop and
// destruction, and last a real sound server. A slot ending in _data fills the rows for the slot of
// the same name. Tests of the engine build their own Rig, so no state passes between them, and
// queued checks and held restarts move on while a test waits with the event loop running.
class TestMeetingCaptureEngine : public QObject
{
    Q_OBJECT

private slots:
    void timestampFromDeviceCallback_data()
    {
        QTest::addColumn<double>("sampleTime");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<std::optional<CaptureTimestamp>>("expected");
        constexpr quint32 both = AudioTimeStamp::sampleTimeValid | AudioTimeStamp::hostTimeValid;
        // The host time 777 is the one that timestampFromDeviceCallback passes in for each row;
        // the two have to agree.
        const auto at = [](qint64 sampleTime) {
            return std::make_optional(CaptureTimestamp {777, sampleTime});
        };
        QTest::newRow("whole") << 480.0 << both << at(480);
        // The two half rows together fix rounding away from zero: 10.5 gives 11 and -10.5 gives
        // -11. Rounding to even would give 10, and floor(x + 0.5) would give -10 for the second.
        QTest::newRow("half up") << 10.5 << both << at(11);
        QTest::newRow("half down") << -10.5 << both << at(-11);
        QTest::newRow("no host time")
                << 10.0 << AudioTimeStamp::sampleTimeValid << std::optional<CaptureTimestamp>();
        QTest::newRow("no sample time")
                << 10.0 << AudioTimeStamp::hostTimeValid << std::optional<CaptureTimestamp>();
        // NaN and infinity have no integer value, so the result is empty even though both flags
        // are set.
        QTest::newRow("NaN") << std::nan("") << both << std::optional<CaptureTimestamp>();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << both
                                  << std::optional<CaptureTimestamp>();
        // The largest qint64 is about 9.22e18, so 1e19 cannot be converted and has to be caught
        // before a cast.
        QTest::newRow("beyond 64 bits") << 1e19 << both << std::optional<CaptureTimestamp>();
        // The lower bound itself is valid: -2^63 is exact as a double and fits qint64. The upper
        // side differs, as 2^63 is already one past the largest value.
        QTest::newRow("lowest 64-bit")
                << -9223372036854775808.0 << both << at(std::numeric_limits<qint64>::min());
    }
    void timestampFromDeviceCallback()
    {
        QFETCH(double, sampleTime);
        QFETCH(quint32, flags);
        QFETCH(std::optional<CaptureTimestamp>, expected);
        QCOMPARE(CaptureCallbackRouter::captureTimestamp(AudioTimeStamp {sampleTime, 777, flags}),
                 expected);
    }

    // Both times carry their own valid flag, and either one being false empties the result. A
    // negative sample time such as -3 is kept as it is.
    void timestampFromAudioEngine()
    {
        QCOMPARE(CaptureCallbackRouter::captureTimestamp(AudioTime {5, true, -3, true}),
                 std::make_optional(CaptureTimestamp {5, -3}));
        QCOMPARE(CaptureCallbackRouter::captureTimestamp(AudioTime {5, false, 3, true}),
                 std::nullopt);
        QCOMPARE(CaptureCallbackRouter::captureTimestamp(AudioTime {5, true, 3, false}),
                 std::nullopt);
    }

    // The raw strings are matched exactly, including case: "remote" converts back, "Remote" gives
    // no value.
    void transcriptSourceRawValues()
    {
        QCOMPARE(rawValue(TranscriptSource::local), u"local"_qs);
        QCOMPARE(rawValue(TranscriptSource::remote), u"remote"_qs);
        QCOMPARE(transcriptSourceFromRaw(u"remote"), TranscriptSource::remote);
        QCOMPARE(transcriptSourceFromRaw(u"Remote"), std::nullopt);
    }

    void disableSettingIsReadFromDefaults()
    {
        // Declared before the defaults, so the folder is removed only after the object using a
        // file in it is gone.
        QTemporaryDir folder;
        vantor::platform::Defaults defaults(folder.filePath(u"defaults.ini"_qs));
        // A key that was never written counts as not disabled.
        QVERIFY(!MeetingCaptureEngine::systemCaptureDisabled(defaults));
        defaults.setValue(u"VantorMeetingDisableSystap"_qs, true);
        QVERIFY(MeetingCaptureEngine::systemCaptureDisabled(defaults));
    }

    void startOrder_data()
    {
        QTest::addColumn<bool>("systemDisabled");
        QTest::addColumn<QStringList>("started");
        // The system route starts before the microphone, while stop() below goes the other way
        // round, microphone first.
        QTest::newRow("both routes") << false << QStringList {u"system.start"_qs, u"mic.start"_qs};
        QTest::newRow("microphone only") << true << QStringList {u"mic.start"_qs};
    }
    void startOrder()
    {
        QFETCH(bool, systemDisabled);
        QFETCH(QStringList, started);
        Rig rig;
        rig.systemDisabled = systemDisabled;
        wait(rig.engine->start());
        QCOMPARE(rig.log.entries, started);
        // start() reads the setting once for the whole start, not once per route.
        QCOMPARE(rig.disabledReads, 1);
        QVERIFY(rig.mic->hasHandler());
        // The system route gets its handler even when system capture is disabled and it was not
        // started.
        QVERIFY(rig.system->hasHandler());
        wait(rig.engine->stop());
        // The system route is stopped even when it never started.
        QCOMPARE(rig.log.entries, started + QStringList({u"mic.stop"_qs, u"system.stop"_qs}));
    }

    // The system route starts first, so its failure means that the microphone is never tried.
    void startFailure_data()
    {
        QTest::addColumn<bool>("systemFails");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("system route") << true << QStringList {u"system.start"_qs};
        QTest::newRow("microphone route")
                << false << QStringList {u"system.start"_qs, u"mic.start"_qs};
    }
    void startFailure()
    {
        QFETCH(bool, systemFails);
        QFETCH(QStringList, started);
        Rig rig;
        (systemFails ? rig.system : rig.mic)->failStart = true;
        QVERIFY_THROWS_EXCEPTION(RouteFailure, wait(rig.engine->start()));
        // No stop entry appears here: when the microphone fails, the system route already started
        // is left running until the caller calls stop().
        QCOMPARE(rig.log.entries, started);
        // No handlers: device changes start no check.
        QVERIFY(!rig.mic->hasHandler());
        QVERIFY(!rig.system->hasHandler());
        wait(rig.engine->stop());
        // Skips the start entries, leaving the work of stop(). The extra parentheses keep the
        // commas in the braces from being taken as macro argument separators.
        QCOMPARE(rig.log.entries.mid(started.size()),
                 (QStringList {u"mic.stop"_qs, u"system.stop"_qs}));
    }

    // One check after one notification: what changed decides what is rebound
    // and reported.
    void routeCheck_data()
    {
        QTest::addColumn<bool>("systemDisabled");
        QTest::addColumn<AudioCaptureRoute>("newMic");
        QTest::addColumn<AudioCaptureRoute>("newSystem");
        QTest::addColumn<bool>("micRebindFails");
        QTest::addColumn<bool>("systemRebindFails");
        QTest::addColumn<QStringList>("routeWork");
        QTest::addColumn<QList<Activity>>("expected");

        const auto transition = [](AudioCaptureRoute mic, AudioCaptureRoute system,
                                   QList<TrackSource> changed) {
            return Transition {std::move(mic), std::move(system), std::move(changed)};
        };
        // A transition carries the current device of both routes; the list names the ones that
        // changed.
        const Transition micOnly = transition(device("mic-2"), device("out-1"), {TrackSource::mic});
        QTest::newRow("microphone switched")
                << false << device("mic-2") << device("out-1") << false << false
                << QStringList {u"mic.restart"_qs, u"mic.restarted"_qs}
                << QList<Activity> {Activity::switching(micOnly), Activity::continued(micOnly)};
        // The restart ends in the log as usual, but the episode closes with degraded, naming the
        // microphone, in place of continued.
        QTest::newRow("microphone rebind fails")
                << false << device("mic-2") << device("out-1") << true << false
                << QStringList {u"mic.restart"_qs, u"mic.restarted"_qs}
                << QList<Activity> {Activity::switching(micOnly),
                                    Activity::degraded(micOnly, {TrackSource::mic})};

        const Transition both = transition(device("mic-2"), device("out-2"),
                                           {TrackSource::system, TrackSource::mic});
        QTest::newRow("both switched, system first")
                << false << device("mic-2") << device("out-2") << false << false
                << QStringList {u"system.restart"_qs, u"system.restarted"_qs, u"mic.restart"_qs,
                                u"mic.restarted"_qs}
                << QList<Activity> {Activity::switching(both), Activity::continued(both)};
        // The failure of the first rebind does not cut the check short: the microphone is still
        // rebound, and only the system track is reported as lost.
        QTest::newRow("system rebind fails, microphone goes on")
                << false << device("mic-2") << device("out-2") << false << true
                << QStringList {u"system.restart"_qs, u"system.restarted"_qs, u"mic.restart"_qs,
                                u"mic.restarted"_qs}
                << QList<Activity> {Activity::switching(both),
                                    Activity::degraded(both, {TrackSource::system})};

        // Same uids with new names: nothing is rebound or reported, and both routes are refreshed,
        // microphone first.
        QTest::newRow("names only")
                << false << device("mic-1", "renamed") << device("out-1", "renamed") << false
                << false << QStringList {u"mic.refresh"_qs, u"system.refresh"_qs}
                << QList<Activity> {};
        // A route without a uid differs from mic-1, so losing the device counts as a change like
        // any other. The episode ends in continued because the restart itself succeeds.
        QTest::newRow("microphone gone")
                << false << AudioCaptureRoute {} << device("out-1") << false << false
                << QStringList {u"mic.restart"_qs, u"mic.restarted"_qs}
                << QList<Activity> {
                           Activity::switching(transition({}, device("out-1"), {TrackSource::mic})),
                           Activity::continued(
                                   transition({}, device("out-1"), {TrackSource::mic}))};

        // With system capture disabled, the system route is neither rebound nor refreshed although
        // its device went from out-1 to out-2.
        QTest::newRow("microphone only: a system change is ignored")
                << true << device("mic-1") << device("out-2") << false << false
                << QStringList {u"mic.refresh"_qs} << QList<Activity> {};
        // The transition still shows out-2 as the system device, but the system is not among the
        // changed sources.
        const Transition micWithoutSystem =
                transition(device("mic-2"), device("out-2"), {TrackSource::mic});
        // The microphone rebind succeeds here; the episode is degraded because there is no system
        // track at all.
        QTest::newRow("microphone only: every episode is degraded")
                << true << device("mic-2") << device("out-2") << false << false
                << QStringList {u"mic.restart"_qs, u"mic.restarted"_qs}
                << QList<Activity> {Activity::switching(micWithoutSystem),
                                    Activity::degraded(micWithoutSystem, {TrackSource::system})};
    }
    void routeCheck()
    {
        QFETCH(bool, systemDisabled);
        QFETCH(AudioCaptureRoute, newMic);
        QFETCH(AudioCaptureRoute, newSystem);
        QFETCH(bool, micRebindFails);
        QFETCH(bool, systemRebindFails);
        QFETCH(QStringList, routeWork);
        QFETCH(QList<Activity>, expected);

        Rig rig;
        rig.systemDisabled = systemDisabled;
        wait(rig.engine->start());
        rig.log.entries.clear();
        rig.mic->route = newMic;
        rig.system->route = newSystem;
        rig.mic->failRestart = micRebindFails;
        rig.system->failRestart = systemRebindFails;
        // The system route announces in every row, also where only the microphone changed: a check
        // looks at both routes, whichever one called. Both devices are set beforehand, so one
        // check sees the whole change.
        rig.system->announceChange();
        const QList<Activity> activities = rig.awaitActivities(int(expected.size()));
        rig.settle();
        // Anything that arrived after the expected number is added, so a surplus activity fails
        // the comparison too. For rows that expect none, the wait above returns at once and
        // settle() gives the check its time.
        QCOMPARE(activities + rig.activities(), expected);
        QCOMPARE(rig.log.entries, routeWork);
        wait(rig.engine->stop());
    }

    // A route that failed to rebind stays unavailable until a later change
    // rebinds it; the other route keeps recording meanwhile.
    void unavailableUntilRebound()
    {
        Rig rig;
        wait(rig.engine->start());
        rig.mic->route = device("mic-2");
        rig.mic->failRestart = true;
        rig.mic->announceChange();
        // The two activities are switching and then degraded.
        QCOMPARE(rig.awaitActivities(2).last().kind, Activity::Kind::degraded);

        // No id change: only refreshes, nothing reported.
        rig.mic->failRestart = false;
        // The failed mic-2 already counts as the current device, so this check sees no new uid and
        // does not try the rebind again, although it would succeed now.
        rig.mic->announceChange();
        rig.settle();
        QVERIFY(rig.activities().isEmpty());

        rig.mic->route = device("mic-3");
        rig.mic->announceChange();
        // mic-3 differs from mic-2, so the microphone is rebound and the episode ends in
        // continued.
        const Transition next {device("mic-3"), device("out-1"), {TrackSource::mic}};
        QCOMPARE(rig.awaitActivities(2),
                 (QList<Activity> {Activity::switching(next), Activity::continued(next)}));
        // The failed rebind stopped neither route.
        QCOMPARE(rig.log.count(u"mic.stop"_qs) + rig.log.count(u"system.stop"_qs), 0);
        wait(rig.engine->stop());
    }

    // Handlers may be called on any thread; the check runs on the engine's.
    void handlerFromAnotherThread()
    {
        Rig rig;
        wait(rig.engine->start());
        rig.mic->route = device("mic-2");
        // The thread is joined before anything is awaited, so the handler has returned by then and
        // the check is left to run on this thread.
        std::thread([&rig] { rig.mic->announceChange(); }).join();
        QCOMPARE(rig.awaitActivities(2).size(), 2);
        // A check done inside the handler would have left the other thread's pointer here.
        QCOMPARE(rig.mic->readThread, QThread::currentThread());
        wait(rig.engine->stop());
    }

    void stopOnce()
    {
        Rig rig;
        wait(rig.engine->start());
        wait(rig.engine->stop());
        // The second stop() completes as well but adds no entry to the log.
        wait(rig.engine->stop());
        QCOMPARE(rig.log.count(u"mic.stop"_qs), 1);
        QCOMPARE(rig.log.count(u"system.stop"_qs), 1);
        QVERIFY(!rig.mic->hasHandler());
        QVERIFY(!rig.system->hasHandler());
        // The stream is finished by stop(), so next() resolves to no value instead of waiting for
        // another activity.
        QCOMPARE(wait(rig.engine->routeActivities()->next()), std::nullopt);
    }

    // A rebind queued before stop finishes first; stop then runs, and the
    // episode ends without a last activity.
    void stopWhileRebindQueued()
    {
        Rig rig;
        QVERIFY(rig.startWithRebindHeld());

        bool stopped = false;
        // The closure is named so that it outlives the coroutine, which reads its
        // captures through it.
        auto stoppingBody = [&]() -> QCoro::Task<> {
            co_await rig.engine->stop();
            stopped = true;
        };
        // A QCoro task starts running when it is created, so stop() is already called here and
        // waits behind the held rebind.
        auto stopping = stoppingBody();
        QTest::qWait(50);
        QVERIFY(!stopped);
        // Neither route has been stopped yet: stopping one during its restart would break the
        // order that the engine keeps.
        QCOMPARE(rig.log.entries, QStringList {u"mic.restart"_qs});
        rig.mic->holdRestart = false;
        QVERIFY(QTest::qWaitFor([&] { return stopped; }, 5000));
        QCOMPARE(rig.log.entries,
                 (QStringList {u"mic.restart"_qs, u"mic.restarted"_qs, u"mic.stop"_qs,
                               u"system.stop"_qs}));
        const Transition transition {device("mic-2"), device("out-1"), {TrackSource::mic}};
        // The rebind finished, yet its continued activity is not delivered because stop() had been
        // called before.
        QCOMPARE(rig.activities(), QList<Activity> {Activity::switching(transition)});
        QVERIFY(rig.engine->routeActivities()->isFinished());

        // Changes after stop are ignored.
        rig.mic->route = device("mic-3");
        // stop() removed the handler, so this call reaches nothing, and the count below stays at
        // the one restart from before.
        rig.mic->announceChange();
        rig.settle();
        QCOMPARE(rig.log.count(u"mic.restart"_qs), 1);
    }

    // A storm of notifications: one full check each, strictly in order and
    // never two at once; a reader that fell behind sees the newest 8.
    void routeChangeStorm()
    {
        Rig rig;
        // Every read finds a new device, so every check rebinds.
        int reads = 0;
        rig.mic->routeProvider = [&reads] {
            return AudioCaptureRoute {QStringLiteral("mic-%1").arg(++reads), std::nullopt};
        };
        wait(rig.engine->start());
        rig.log.entries.clear();
        // Announced in one go without returning to the event loop, so the checks pile up. They are
        // queued one by one and not merged into a single check.
        for (int i = 0; i < 100; ++i)
            rig.mic->announceChange();
        QVERIFY(QTest::qWaitFor([&] { return rig.log.count(u"mic.restarted"_qs) == 100; }, 20000));
        rig.settle();

        // The start read mic-1; check k reads mic-(k+1) and binds it.
        QStringList expected;
        // Check 1 reads and binds mic-2, check 100 mic-101. Each "restarted" directly follows its
        // own "restart", so no two rebinds interleave.
        for (int i = 2; i <= 101; ++i)
            expected << u"mic.restart mic-%1"_qs.arg(i) << u"mic.restarted"_qs;
        QCOMPARE(rig.log.entries, expected);
        QCOMPARE(rig.mic->maxRestartsInFlight, 1);
        // One read by start() and one for each of the 100 checks; a check that read the device
        // twice would skip numbers.
        QCOMPARE(reads, 101);

        const QList<Activity> seen = rig.activities();
        // The 100 checks report switching and continued each, 200 activities, and none was read
        // until now. The last one kept belongs to mic-101, so it is the oldest that are dropped.
        QCOMPARE(seen.size(), MeetingCaptureEngine::routeActivityLimit);
        QCOMPARE(seen.last(),
                 Activity::continued(Transition {
                         {u"mic-101"_qs, std::nullopt}, device("out-1"), {TrackSource::mic}}));
        wait(rig.engine->stop());
    }

    // An engine that is gone ignores the handlers its routes still hold.
    void handlerOutlivesEngine()
    {
        Rig rig;
        wait(rig.engine->start());
        // A copy, so that it can still be called after the engine is gone, whatever the route
        // itself holds by then.
        const std::function<void()> handler = rig.mic->handler();
        rig.engine.reset();
        handler();
        rig.settle();
        // The device did not change, so a check would have shown up as a refresh. A count of 0
        // means that none ran.
        QCOMPARE(rig.log.count(u"mic.refresh"_qs), 0);
    }

    // An engine destroyed while a rebind runs and its stop waits behind it:
    // the rebind ends without touching the engine, the stop queued behind it
    // still stops the routes, and its caller is resumed instead of waiting
    // for ever.
    void destroyedWhileRebinding()
    {
        Rig rig;
        QVERIFY(rig.startWithRebindHeld());
        // Not awaited: the task runs up to its wait behind the held rebind and is kept, so that
        // its end can be seen after the engine is destroyed.
        QCoro::Task<> stopping = rig.engine->stop();
        rig.engine.reset();
        // Lowered only after the engine is gone, so the rebind has to finish without it.
        rig.mic->holdRestart = false;
        QVERIFY(QTest::qWaitFor([&] { return stopping.isReady(); }, 5000));
        QCOMPARE(rig.log.entries,
                 (QStringList {u"mic.restart"_qs, u"mic.restarted"_qs, u"mic.stop"_qs,
                               u"system.stop"_qs}));
    }

    // The audio device service announces a new default device: one check.
    void soundServerDefaultSwitch()
    {
        // Declared before the device service that connects to it, so it is still there when the
        // service is destroyed.
        vantor::test::SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        vantor::platform::AudioDeviceService devices(server.server());
        // The defaults arrive asynchronously after connecting; both have to be known before the
        // engine's first read of its routes.
        QTRY_VERIFY_WITH_TIMEOUT(devices.defaultInputDevice() && devices.defaultOutputDevice(),
                                 10000);
        QCOMPARE(devices.defaultInputDevice()->uid, u"vmicA"_qs);
        // The announcement of these first defaults is posted just after they
        // are stored: it goes before the engine listens, or it would count
        // as a check of its own.
        QTest::qWait(200);

        // The engine gets the service itself here. The routes never announce a change in this
        // test, so a check can only come from the service.
        Rig rig(&devices);
        const auto route = [](const std::optional<vantor::platform::AudioDeviceInfo> &info) {
            return info ? AudioCaptureRoute {info->uid, info->name} : AudioCaptureRoute {};
        };
        // The providers ask the service at the time of each read, so a check sees the default that
        // is current then.
        rig.mic->routeProvider = [&] { return route(devices.defaultInputDevice()); };
        rig.system->routeProvider = [&] { return route(devices.defaultOutputDevice()); };
        wait(rig.engine->start());
        // start() reads the route too, so the count is taken as a baseline for the check that
        // follows.
        const int readsAfterStart = rig.mic->routeReads;

        QVERIFY(server.pactl({u"set-default-source"_qs, u"vmicB"_qs}));
        const QList<Activity> activities = rig.awaitActivities(2);
        QCOMPARE(activities.size(), 2);
        QCOMPARE(activities[0].kind, Activity::Kind::switching);
        QCOMPARE(activities[0].transition.changedSources, QList<TrackSource> {TrackSource::mic});
        QCOMPARE(activities[0].transition.microphone.uid, u"vmicB"_qs);
        QCOMPARE(activities[1].kind, Activity::Kind::continued);
        // Leaves time for a second check to show up, which would raise the read count below.
        QTest::qWait(500);
        // One check: the microphone route was read once.
        QCOMPARE(rig.mic->routeReads - readsAfterStart, 1);
        // The entry names the device because a provider is set, which proves that the new default
        // was the one bound.
        QCOMPARE(rig.log.count(u"mic.restart vmicB"_qs), 1);

        QVERIFY(server.pactl({u"set-default-sink"_qs, u"vsinkB"_qs}));
        const QList<Activity> systemSwitch = rig.awaitActivities(2);
        QCOMPARE(systemSwitch.size(), 2);
        // The microphone default stayed at vmicB, so only the system is listed as changed.
        QCOMPARE(systemSwitch[1].transition.changedSources,
                 QList<TrackSource> {TrackSource::system});
        QCOMPARE(systemSwitch[1].transition.systemAudio.uid, u"vsinkB"_qs);
        wait(rig.engine->stop());
    }
};

// Runs with a QCoreApplication: the timers and queued checks need an event loop, but no display.
QTEST_GUILESS_MAIN(TestMeetingCaptureEngine)
#include "tst_meeting_capture_engine.moc"
