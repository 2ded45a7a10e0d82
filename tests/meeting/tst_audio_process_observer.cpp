// The audio processes and call activity: the snapshot's normal form, the
// observer's refreshes and subscribers over a scripted backend, the call
// reducer, and the monitor following the default input.
#include "meeting/capture/AudioProcessObserver.h"
#include "platform/AudioActivity.h"
#include "support/WaitTask.h"

#include <QtTest>

using namespace vantor;
using namespace vantor::meeting;

namespace {

struct ScriptedProcesses final : AudioProcessBackend
{
    std::shared_ptr<QList<AudioProcessState>> states = std::make_shared<QList<AudioProcessState>>();
    std::shared_ptr<std::function<void()>> handler = std::make_shared<std::function<void()>>();
    std::shared_ptr<int> starts = std::make_shared<int>(0);
    std::shared_ptr<int> stops = std::make_shared<int>(0);

    AudioProcessSnapshot readSnapshot() override { return AudioProcessSnapshot(*states); }
    void start(std::function<void()> h) override
    {
        ++*starts;
        *handler = std::move(h);
    }
    void stop() override
    {
        ++*stops;
        *handler = nullptr;
    }
};

struct ScriptedInputs final : InputActivityBackend
{
    struct Script
    {
        std::optional<QString> defaultInput;
        QHash<QString, bool> running;
        std::function<void()> handler;
        int listens = 0;
        int unlistens = 0;
    };
    std::shared_ptr<Script> script = std::make_shared<Script>();

    std::optional<QString> defaultInput() override { return script->defaultInput; }
    std::optional<bool> isRunningSomewhere(const QString &device) override
    {
        if (!script->running.contains(device))
            return std::nullopt;
        return script->running.value(device);
    }
    void startListening(std::function<void()> handler) override
    {
        ++script->listens;
        script->handler = std::move(handler);
    }
    void stopListening() override
    {
        ++script->unlistens;
        script->handler = nullptr;
    }
};

AudioProcessState proc(quint32 object, qint32 pid, bool output = false)
{
    return {object, pid, u"app.%1"_qs.arg(pid), false, output};
}

} // namespace

class TestAudioProcessObserver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshotNormalForm()
    {
        const AudioProcessSnapshot snapshot({proc(5, 10), proc(3, 11), proc(5, 12)});
        QCOMPARE(snapshot.states(), (QList<AudioProcessState> {proc(3, 11), proc(5, 12)}));
        QCOMPARE(snapshot.stateForPID(12)->objectID, 5u);
        QVERIFY(!snapshot.stateForPID(10));
        // Unsigned order: a large id sorts last.
        const AudioProcessSnapshot wide({proc(0x80000000u, 1), proc(2, 2)});
        QCOMPARE(wide.states().constFirst().objectID, 2u);
        QCOMPARE(AudioProcessSnapshot({proc(1, 1), proc(2, 2)}),
                 AudioProcessSnapshot({proc(2, 2), proc(1, 1)}));
    }

    // The server's listing folded into processes and the snapshot: flags
    // OR-ed over a process's clients, corked streams and monitor recordings
    // not running, the first application id kept, pid-less clients left out.
    void serverListingToSnapshot()
    {
        platform::AudioServerListing listing;
        listing.clients[1] = {10, u"us.zoom.xos"_qs};
        listing.clients[2] = {10, u"zoom"_qs};
        listing.clients[3] = {11, QString()};
        listing.clients[4] = {12, u"player"_qs};
        listing.clients[5] = {13, u"recorder"_qs};
        listing.clients[6] = {0, u"daemon"_qs};
        listing.monitorSources = {7};
        // Process 10 plays through its second client and records through
        // its first; 11 plays corked; 12 records only a monitor.
        listing.sinkInputs = {{2, 0, false}, {3, 0, true}, {6, 0, false}};
        listing.sourceOutputs = {{1, 8, false}, {4, 7, false}, {5, 8, true}};
        const QList<platform::AudioClientProcess> processes =
                platform::foldClientProcesses(listing);
        const QList<platform::AudioClientProcess> expected {{0, u"daemon"_qs, false, true},
                                                            {10, u"us.zoom.xos"_qs, true, true},
                                                            {11, QString(), false, false},
                                                            {12, u"player"_qs, false, false},
                                                            {13, u"recorder"_qs, false, false}};
        QCOMPARE(processes, expected);
        const AudioProcessSnapshot snapshot = soundServerProcessSnapshot(processes);
        QCOMPARE(snapshot.states().size(), 4);
        QCOMPARE(snapshot.stateForPID(10),
                 std::optional(AudioProcessState {10, 10, u"us.zoom.xos"_qs, true, true}));
        QVERIFY(!snapshot.stateForPID(0));
    }

    void observerStreamsChanges()
    {
        ScriptedProcesses backend;
        auto states = backend.states;
        auto handler = backend.handler;
        auto stops = backend.stops;
        AudioProcessObserver observer(std::make_unique<ScriptedProcesses>(backend));
        *states = {proc(1, 100, true)};

        // Attached before the start: the first value is the forced refresh.
        std::shared_ptr<AudioProcessSnapshotStream> early = observer.snapshots();
        QVERIFY(!early->tryNext());
        observer.startObserving();
        QVERIFY(observer.isRunning());
        QCOMPARE(early->tryNext()->states(), states->mid(0));
        // Starting again does nothing.
        observer.startObserving();
        QCOMPARE(*backend.starts, 1);

        // Late subscriber: the current snapshot at once.
        std::shared_ptr<AudioProcessSnapshotStream> late = observer.snapshots();
        QCOMPARE(late->tryNext()->states(), states->mid(0));

        // An unchanged plain refresh sends nothing; a change goes to both,
        // and a slow reader only keeps the newest.
        (*handler)();
        QVERIFY(!early->tryNext());
        *states = {proc(1, 100, true), proc(2, 200)};
        (*handler)();
        *states = {proc(2, 200, true)};
        (*handler)();
        QCOMPARE(early->pending(), 1);
        QCOMPARE(early->tryNext()->states(), (QList<AudioProcessState> {proc(2, 200, true)}));
        QCOMPARE(late->tryNext()->states(), (QList<AudioProcessState> {proc(2, 200, true)}));
        QCOMPARE(observer.snapshot().states(), (QList<AudioProcessState> {proc(2, 200, true)}));

        // A dropped subscriber leaves; stop finishes the others and keeps the
        // snapshot; refreshes while stopped send nothing.
        late.reset();
        observer.stopObserving();
        QCOMPARE(*stops, 1);
        QVERIFY(early->isFinished());
        QCOMPARE(observer.snapshot().states().size(), 1);
        *states = {};
        std::shared_ptr<AudioProcessSnapshotStream> idle = observer.snapshots();
        QVERIFY(!idle->tryNext());

        // Restartable: the stopped observer's subscriber gets the forced one.
        observer.startObserving();
        QCOMPARE(idle->tryNext()->states(), QList<AudioProcessState> {});
        QCOMPARE(observer.snapshot(), AudioProcessSnapshot {});
    }

    void reducer()
    {
        using Event = CallActivityReducer::Event;
        CallActivityReducer r;
        QCOMPARE(r.inputRunningChanged(true), std::optional(Event::callStarted));
        QCOMPARE(r.inputRunningChanged(true), std::nullopt);
        QCOMPARE(r.inputRunningChanged(false), std::optional(Event::callEnded));
        QCOMPARE(r.inputRunningChanged(false), std::nullopt);
        r.selfRecordingChanged(true);
        QCOMPARE(r.inputRunningChanged(true), std::nullopt);
        QCOMPARE(r.inputRunningChanged(false), std::nullopt);
        // A call begun before the recording stays active through it.
        r.selfRecordingChanged(false);
        QCOMPARE(r.inputRunningChanged(true), std::optional(Event::callStarted));
        r.selfRecordingChanged(true);
        QVERIFY(r.callActive);
        QCOMPARE(r.inputRunningChanged(false), std::optional(Event::callEnded));
    }

    void monitorFollowsTheDefaultInput()
    {
        using Event = CallActivityMonitor::Event;
        ScriptedInputs inputs;
        auto script = inputs.script;
        script->defaultInput = u"builtin"_qs;
        script->running = {{u"builtin"_qs, false}, {u"headset"_qs, false}};
        CallActivityMonitor monitor(std::make_unique<ScriptedInputs>(inputs));
        QList<Event> events;
        monitor.onEvent = [&](Event e) { events << e; };

        monitor.stop(); // never started: nothing
        QCOMPARE(script->unlistens, 0);
        monitor.start();
        QCOMPARE(monitor.device(), std::optional(u"builtin"_qs));
        monitor.start();
        QCOMPARE(script->listens, 1);

        script->running[u"builtin"_qs] = true;
        script->handler();
        script->handler();
        QCOMPARE(events, (QList<Event> {Event::callStarted}));
        script->running[u"builtin"_qs] = false;
        script->handler();
        QCOMPARE(events, (QList<Event> {Event::callStarted, Event::callEnded}));

        // A headset becomes the default and is busy: a call, seen at once.
        script->defaultInput = u"headset"_qs;
        script->running[u"headset"_qs] = true;
        script->handler();
        QCOMPARE(monitor.device(), std::optional(u"headset"_qs));
        QCOMPARE(events.size(), 3);
        QCOMPARE(events.last(), Event::callStarted);
        // An unreadable state changes nothing.
        script->running.remove(u"headset"_qs);
        script->handler();
        QCOMPARE(events.size(), 3);
        // The default input goes away: nothing records from it.
        script->defaultInput.reset();
        script->handler();
        QCOMPARE(events.last(), Event::callEnded);

        // While self-recording, busy and idle report nothing.
        script->defaultInput = u"builtin"_qs;
        monitor.setSelfRecording(true);
        script->running[u"builtin"_qs] = true;
        script->handler();
        script->running[u"builtin"_qs] = false;
        script->handler();
        QCOMPARE(events.size(), 4);

        monitor.stop();
        monitor.stop();
        QCOMPARE(script->unlistens, 1);
        QVERIFY(!monitor.device());
    }

    void monitorWithoutDefaultInputDoesNotStart()
    {
        ScriptedInputs inputs;
        auto script = inputs.script;
        CallActivityMonitor monitor(std::make_unique<ScriptedInputs>(inputs));
        monitor.start();
        QVERIFY(!monitor.device());
        QCOMPARE(script->listens, 0);
    }
};

QTEST_GUILESS_MAIN(TestAudioProcessObserver)
#include "tst_audio_process_observer.moc"
