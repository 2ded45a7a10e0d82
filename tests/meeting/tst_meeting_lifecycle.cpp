// Meeting application detection, the auto-stop reducer's table and the
// lifecycle coordinator's countdown on a manual clock.

#include "MeetingLifecycleFakes.h"
#include "core/Json.h"
#include "meeting/control/MeetingApplicationDetection.h"
#include "meeting/control/MeetingLifecycle.h"
#include "platform/Clock.h"

#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using Detection = MeetingApplicationDetection;
using Action = MeetingLifecycleAction;
using Phase = MeetingLifecyclePhase;
using Family = MeetingApplicationFamily;
using vantor::meeting::test::FakeProcessObserver;
using vantor::meeting::test::zoomSnapshot;

// Checks how running audio processes become a detected meeting application, how a meeting's origin
// is written to and read from JSON, and when a recording stops by itself. The detector, the JSON
// functions and the reducer are called directly with plain values and need no fixture. The
// coordinator tests share the fixture's clock, observer and event list, and call makeCoordinator
// first. From there a snapshot set on the observer reaches the coordinator through the event loop,
// its callbacks append text to m_events, and takeEvents empties that list for comparison. Time
// moves only through advance, so a 30 second countdown runs without real waiting.
Q_DECLARE_METATYPE(Detection)

namespace {

AudioProcessState process(quint32 object, qint32 pid, const QString &id, bool input,
                          bool output = false)
{
    // The values follow the field order of AudioProcessState. A row with a single flag therefore
    // means a process that uses input but no output.
    return {object, pid, id, input, output};
}

// The identity whose family is looked up in each detection row, and the origin of the detected
// recordings further down.
const MeetingApplicationIdentity zoom42 {Family::zoom, u"us.zoom.xos"_qs, 42};

} // namespace

class TestMeetingLifecycle : public QObject
{
    Q_OBJECT

    // What the coordinator reported, in order: "grace 30", "grace -", "stop
    // explicit", "snapshot".
    QStringList m_events;
    // Declared before m_coordinator, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the clock outlives the coordinator. It is not reset between tests, which
    // is why they only rely on time that has passed, not on absolute values.
    platform::ManualClock m_clock;
    std::shared_ptr<FakeProcessObserver> m_observer;
    // Replaced by makeCoordinator, so a test starts without the reducer state of the previous one.
    std::unique_ptr<MeetingLifecycleCoordinator> m_coordinator;

    void makeCoordinator()
    {
        // Events left over from an earlier test would otherwise be compared as if this one had
        // caused them.
        m_events.clear();
        m_observer = std::make_shared<FakeProcessObserver>();
        MeetingLifecycleCoordinator::Callbacks callbacks;
        callbacks.onStopRequested = [this](MeetingStopReason reason) {
            m_events << u"stop "_qs + wireString(reason);
        };
        // An empty value means that no countdown is shown any more and is logged as "grace -". A
        // running countdown logs its remaining seconds, for example "grace 30".
        callbacks.onGraceChanged = [this](std::optional<int> seconds) {
            m_events << (seconds ? u"grace %1"_qs.arg(*seconds) : u"grace -"_qs);
        };
        callbacks.onSnapshot = [this](const AudioProcessSnapshot &) { m_events << u"snapshot"_qs; };
        // The test keeps its own share of the observer to feed it snapshots later. The last
        // argument is the grace period in seconds, which the countdown tests count down from.
        m_coordinator = std::make_unique<MeetingLifecycleCoordinator>(m_observer, callbacks,
                                                                      &m_clock, 30.0);
    }

    static void settle()
    {
        // Several rounds, because a handler that runs in one round may queue work that is only
        // delivered in a later one.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Moves the clock in 100 ms steps, running the event loop between them.
    void advance(qint64 ms)
    {
        // The last step is cut to what is left: 250 ms becomes 100, 100 and 50. Small steps matter
        // because a wait may be armed only after the previous one has fired; with one big jump it
        // would start counting from the end of the jump.
        for (qint64 done = 0; done < ms; done += 100) {
            m_clock.advance(std::min<qint64>(100, ms - done));
            settle();
        }
    }

    QStringList takeEvents()
    {
        // Work still queued has to run first, or its events would turn up in the next comparison
        // instead of this one.
        settle();
        QStringList events = m_events;
        m_events.clear();
        // Snapshots arrive besides the countdown and stop events and would blur their order. A
        // test that cares about them reads m_events itself.
        events.removeAll(u"snapshot"_qs);
        return events;
    }

private Q_SLOTS:
    void detect_data()
    {
        QTest::addColumn<QList<AudioProcessState>>("states");
        QTest::addColumn<Detection>("detection");
        QTest::addColumn<bool>("zoomActive");
        // Detection needs input, while an already known family counts as active with output alone.
        // A muted participant who still listens thus keeps the meeting alive.
        QTest::newRow("output only") << QList {process(1, 42, u"us.zoom.xos"_qs, false, true)}
                                     << Detection::none() << true;
        // The id is matched without regard to case, but the identity carries the text as the
        // process reported it.
        QTest::newRow("upper case keeps its text")
                << QList {process(1, 42, u"US.ZOOM.XOS"_qs, true)}
                << Detection::identified({Family::zoom, u"US.ZOOM.XOS"_qs, 42}) << true;
        // An id that merely begins with a known one is no match, neither for detection nor for
        // activity.
        QTest::newRow("longer id") << QList {process(1, 42, u"us.zoom.xos.audio"_qs, true)}
                                   << Detection::none() << false;
        // Two different identities use input at once, and the detector reports that instead of
        // picking the first.
        QTest::newRow("two teams") << QList {process(1, 10, u"com.microsoft.teams"_qs, true),
                                             process(2, 11, u"com.microsoft.teams2"_qs, true)}
                                   << Detection::ambiguous() << false;
        // Two audio objects with the same id and pid are one application, so this is not
        // ambiguous.
        QTest::newRow("same identity twice") << QList {process(1, 42, u"us.zoom.xos"_qs, true),
                                                       process(2, 42, u"us.zoom.xos"_qs, true)}
                                             << Detection::identified(zoom42) << true;
        // The browser uses input too but is not a known meeting application, so it neither wins
        // nor makes the result ambiguous.
        QTest::newRow("linux client")
                << QList {process(1, 7, u"teams-for-linux"_qs, true),
                          process(2, 8, u"firefox"_qs, true)}
                << Detection::identified({Family::microsoftTeams, u"teams-for-linux"_qs, 7})
                << false;
        // A process that is listed but uses neither input nor output does not count as activity.
        QTest::newRow("zoom restarted, idle")
                << QList {process(1, 99, u"zoom"_qs, false, false)} << Detection::none() << false;
        QTest::newRow("empty") << QList<AudioProcessState> {} << Detection::none() << false;
    }

    void detect()
    {
        QFETCH(QList<AudioProcessState>, states);
        QFETCH(Detection, detection);
        QFETCH(bool, zoomActive);
        const AudioProcessSnapshot snapshot(states);
        QCOMPARE(MeetingApplicationDetector::detect(snapshot), detection);
        QCOMPARE(MeetingApplicationDetector::isFamilyActive(zoom42, snapshot), zoomActive);
    }

    // The written form is an object with exactly one key naming the case. In the broken identities
    // below, pid 4294967296 is 2^32: cut to 32 bits it would silently become 0, so it has to be
    // rejected.
    void originJson()
    {
        QCOMPARE(QString::fromStdString(toJson(MeetingStartOrigin::manual()).dump()),
                 u"{\"manual\":{}}"_qs);
        // Compared as parsed values, so the order of the keys does not matter here, unlike in the
        // exact text check above.
        const nlohmann::json detected = toJson(MeetingStartOrigin::detectedBy(zoom42));
        QVERIFY(detected
                == nlohmann::json::parse(
                        R"({"detected":{"_0":{"family":"zoom","bundleID":"us.zoom.xos","pid":42}}})"));
        QCOMPARE(startOriginFromJson(detected), MeetingStartOrigin::detectedBy(zoom42));
        QCOMPARE(startOriginFromJson(nlohmann::json::parse(R"({"manual":{}})")),
                 MeetingStartOrigin::manual());
        // Two known keys, no key and an unknown key all end in the same error: an unknown key is
        // not counted as a case.
        for (const char *text : {R"({"manual":{},"detected":{}})", R"({})", R"({"other":{}})"}) {
            try {
                startOriginFromJson(nlohmann::json::parse(text));
                QFAIL(text);
            } catch (const json::DecodeError &error) {
                QCOMPARE(error.kind(), json::DecodeError::Kind::TypeMismatch);
                QCOMPARE(error.detail(), u"Invalid number of keys found, expected one."_qs);
            }
        }
        // A broken identity fails the read, never a crash.
        for (const char *text :
             {R"({"detected":{"_0":{"family":"skype","bundleID":"x","pid":1}}})",
              R"({"detected":{"_0":{"family":"zoom","bundleID":"x","pid":4294967296}}})",
              R"({"detected":{"_0":{"family":"zoom","pid":1}}})", R"({"detected":[]})", R"([])"})
            QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                     startOriginFromJson(nlohmann::json::parse(text)));
    }

    // The reducer's table, with the generation and tokens.
    void reducerTable()
    {
        // The reducer takes the time as an argument, so a fixed value is enough and no clock is
        // involved.
        const QDateTime t = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
        const MeetingStartOrigin detected = MeetingStartOrigin::detectedBy(zoom42);
        MeetingLifecycleReducer reducer(30);
        reducer.start(detected);
        QCOMPARE(reducer.generation(), 1u);
        QCOMPARE(reducer.applicationActivityChanged(true, t), QList<Action> {});
        // Falling quiet raises the generation from 1 to 2, and that number becomes the token of
        // the scheduled expiry. The deadline is t plus 30 seconds.
        const QList<Action> grace = reducer.applicationActivityChanged(false, t);
        QCOMPARE(grace, QList<Action> {Action::scheduleGrace(t.addSecs(30), {2})});
        QCOMPARE(reducer.phase(), Phase::endingGrace(detected, t.addSecs(30), {2}));
        // A repeated quiet report yields no action, so it does not push the deadline from t+30 to
        // t+35.
        QCOMPARE(reducer.applicationActivityChanged(false, t.addSecs(5)), QList<Action> {});
        QCOMPARE(reducer.applicationActivityChanged(true, t),
                 QList<Action> {Action::cancelGrace()});
        QCOMPARE(reducer.phase(), Phase::recording(detected));
        // Cancelling raises the generation again, which makes an expiry still under way with token
        // 2 stale.
        QCOMPARE(reducer.generation(), 3u);

        // Expiry: too early, at the deadline, with a stale token.
        reducer = MeetingLifecycleReducer(30);
        reducer.start(detected);
        reducer.applicationActivityChanged(false, t);
        // The token is right but the deadline is one second away. The next call is late enough but
        // carries an old token; both conditions must hold, and the exact deadline already counts
        // as reached.
        QCOMPARE(reducer.graceExpired({2}, t.addSecs(29)), QList<Action> {});
        QCOMPARE(reducer.graceExpired({1}, t.addSecs(31)), QList<Action> {});
        QCOMPARE(reducer.graceExpired({2}, t.addSecs(30)),
                 QList<Action> {Action::stop(MeetingStopReason::detectedApplicationEnded)});
        QCOMPARE(reducer.phase(), Phase::stopping(MeetingStopReason::detectedApplicationEnded));
        // Stopping leaves the generation alone: 1 from start, 2 from the grace period. Only the
        // reset below moves it to 3.
        QCOMPARE(reducer.generation(), 2u);
        // A second stop changes nothing.
        QCOMPARE(reducer.requestStop(MeetingStopReason::explicitStop), QList<Action> {});
        QCOMPARE(reducer.generation(), 2u);
        reducer.reset();
        QCOMPARE(reducer.phase(), Phase::idle());
        QCOMPARE(reducer.generation(), 3u);

        // Sleep and keep recording during the grace period.
        reducer = MeetingLifecycleReducer(30);
        reducer.start(detected);
        reducer.applicationActivityChanged(false, t);
        // A copy taken during the grace period lets both ways out of it be tried from the same
        // state.
        MeetingLifecycleReducer kept = reducer;
        // The order matters to whoever applies the list: the countdown is ended before the stop is
        // requested.
        QCOMPARE(reducer.requestStop(MeetingStopReason::sleep),
                 (QList<Action> {Action::cancelGrace(), Action::stop(MeetingStopReason::sleep)}));
        QCOMPARE(kept.keepRecording(), QList<Action> {Action::cancelGrace()});
        QCOMPARE(kept.phase(), Phase::recording(MeetingStartOrigin::manual()));
        // A manual recording never reacts to activity; keep recording there
        // is nothing.
        const MeetingLifecycleReducer before = kept;
        QCOMPARE(kept.applicationActivityChanged(false, t), QList<Action> {});
        QCOMPARE(kept.keepRecording(), QList<Action> {});
        // The whole state is compared, so a silent change of generation or phase would fail here
        // too.
        QVERIFY(kept == before);
        // Idle ignores everything but start and reset.
        MeetingLifecycleReducer idle(30);
        QCOMPARE(idle.requestStop(MeetingStopReason::explicitStop), QList<Action> {});
        // Token 0 equals the idle generation, so it is the phase and not the token that makes this
        // expiry void.
        QCOMPARE(idle.graceExpired({0}, t), QList<Action> {});
        QCOMPARE(idle.generation(), 0u);
    }

    // start twice: the observer is started twice, one observation; snapshots
    // reach onSnapshot first; a manual recording has no countdown.
    void observation()
    {
        makeCoordinator();
        m_coordinator->start();
        m_coordinator->start();
        QCOMPARE(m_observer->starts, 2);
        QCOMPARE(m_observer->streams, 1);
        settle();
        // Read directly, because takeEvents would drop the very entry that is checked.
        QCOMPARE(m_events, QStringList {u"snapshot"_qs});
        m_coordinator->recordingStarted(MeetingStartOrigin::manual());
        m_observer->set(zoomSnapshot(false));
        m_observer->set(zoomSnapshot(true));
        QCOMPARE(takeEvents(), QStringList {});
        QVERIFY(!m_coordinator->hasGraceTask());
        // The stream ends: no second observation later.
        m_observer->finishAll();
        settle();
        m_coordinator->start();
        QCOMPARE(m_observer->streams, 1);
    }

    // A detected meeting whose application is already quiet counts 30 ... 1
    // a second apart, then expires.
    void countdownExpires()
    {
        makeCoordinator();
        // Set before start, so the first snapshot delivered is already a quiet one and no change
        // of activity is needed to begin the countdown.
        m_observer->current = zoomSnapshot(false);
        m_coordinator->start();
        m_coordinator->recordingStarted(MeetingStartOrigin::detectedBy(zoom42));
        QCOMPARE(takeEvents(), QStringList {u"grace 30"_qs});
        QStringList expected;
        for (int s = 29; s >= 1; --s)
            expected << u"grace %1"_qs.arg(s);
        advance(29000);
        QCOMPARE(takeEvents(), expected);
        // The last second takes the count from 1 to the deadline. The cleared countdown is
        // reported twice when a stop ends it, and once when it is merely cancelled, as the rows of
        // the next test show.
        advance(1000);
        QCOMPARE(takeEvents(),
                 (QStringList {u"grace -"_qs, u"grace -"_qs, u"stop detectedApplicationEnded"_qs}));
        QVERIFY(!m_coordinator->hasGraceTask());
        // The phase stays at stopping; the coordinator does not return to idle by itself.
        QCOMPARE(m_coordinator->reducer.phaseKind(), MeetingLifecyclePhase::Kind::stopping);
        // No timer after the grace period.
        QCOMPARE(m_clock.pendingCalls(), 0);
    }

    void countdownInterrupted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("explicit stop")
                << u"stop"_qs << QStringList {u"grace -"_qs, u"grace -"_qs, u"stop explicit"_qs};
        QTest::newRow("application back") << u"back"_qs << QStringList {u"grace -"_qs};
        QTest::newRow("keep recording") << u"keep"_qs << QStringList {u"grace -"_qs};
        QTest::newRow("reset") << u"reset"_qs << QStringList {u"grace -"_qs};
        QTest::newRow("sleep") << u"sleep"_qs
                               << QStringList {u"grace -"_qs, u"grace -"_qs, u"stop sleep"_qs};
    }

    // Whatever ends the countdown, no value follows it and no late expiry
    // stops the recording.
    void countdownInterrupted()
    {
        // Each row starts from a countdown at 25 and ends it in its own way; the events column
        // lists what must follow.
        QFETCH(QString, how);
        QFETCH(QStringList, events);
        makeCoordinator();
        m_coordinator->start();
        m_coordinator->recordingStarted(MeetingStartOrigin::detectedBy(zoom42));
        m_observer->set(zoomSnapshot(false));
        settle();
        advance(5000);
        QCOMPARE(takeEvents().constLast(), u"grace 25"_qs);
        // The reducer only returns actions; nothing happens until they are handed to apply. The
        // reference stays valid in the reset row, since that calls the coordinator's own reset and
        // does not destroy it.
        MeetingLifecycleReducer &reducer = m_coordinator->reducer;
        if (how == u"stop")
            m_coordinator->apply(reducer.requestStop(MeetingStopReason::explicitStop));
        else if (how == u"sleep")
            m_coordinator->apply(reducer.requestStop(MeetingStopReason::sleep));
        else if (how == u"keep")
            m_coordinator->apply(reducer.keepRecording());
        else if (how == u"reset")
            m_coordinator->reset();
        else
            m_observer->set(zoomSnapshot(true));
        QCOMPARE(takeEvents(), events);
        QVERIFY(!m_coordinator->hasGraceTask());
        // Longer than the 25 seconds that were left, so an expiry that survived would show up.
        advance(40000);
        QCOMPARE(takeEvents(), QStringList {});
        if (how == u"keep") {
            // A kept recording is manual: a quiet application no longer ends it.
            m_observer->set(zoomSnapshot(false));
            advance(40000);
            QCOMPARE(takeEvents(), QStringList {});
        }
        if (how == u"reset")
            QCOMPARE(reducer.phase(), Phase::idle());
    }

    // The coordinator going away mid-countdown and mid-observation: nothing
    // runs after it.
    void destroyedWhileCounting()
    {
        makeCoordinator();
        m_coordinator->start();
        m_coordinator->recordingStarted(MeetingStartOrigin::detectedBy(zoom42));
        m_observer->set(zoomSnapshot(false));
        settle();
        // This destroys the coordinator, unlike the reset call through the arrow above. The
        // fixture's clock and observer live on and are used below to provoke late calls.
        m_coordinator.reset();
        m_observer->set(zoomSnapshot(true));
        advance(31000);
        // Only the event from before the destruction remains; destroying the coordinator does not
        // even report a cleared countdown.
        QCOMPARE(takeEvents(), QStringList {u"grace 30"_qs});
    }
};

// Provides a QCoreApplication without a GUI, which the event processing in settle depends on.
QTEST_GUILESS_MAIN(TestMeetingLifecycle)
#include "tst_meeting_lifecycle.moc"
