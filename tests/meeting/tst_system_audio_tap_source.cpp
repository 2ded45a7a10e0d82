// The system-audio route over a scripted sound server: every binding error
// leaves nothing behind, exclusions resolve and follow, a rebinding marks the
// transition before anything goes and updates the format, tear-down is
// idempotent, refresh forces an apply and a stop during a bind's waits
// cancels it.
#include "MeetingProcessorFakes.h"
#include "meeting/capture/SystemAudioTapSource.h"
#include "support/WaitTask.h"

#include <QtTest>

using namespace vantor;
using namespace vantor::meeting;

namespace {

// Kept in a function because a Qt message handler is a plain function without state of its own.
// The handler appends here and the tests read the same list, so a test that expects a line after a
// later step clears it first.
QStringList &sourceLines()
{
    static QStringList lines;
    return lines;
}

// Stands in for Qt's handler while a test runs. Only lines that begin with "systap:" are kept, and
// other messages are dropped without being printed.
void collectSourceLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(u"systap:"))
        sourceLines() << message;
}

// Plays the sound server from a script. A step absent from statuses succeeds with 0, and the calls
// log keeps the order of the logged steps, so a test can pair what was made with what was undone.
// Creation steps log their name and destroy steps log a matching name with a leading "-".
struct ScriptedTap final : SystemTapBackend
{
    QStringList calls;
    // Answers for successive reads of the default output. The last one is never removed, so the
    // list must hold at least one entry.
    QList<std::optional<QString>> uids {u"out1"_qs};
    // Process id to server object. An id missing here translates to 0, which is how a test scripts
    // a process the server doesn't know yet.
    QHash<qint32, quint32> objects;
    QHash<QString, int> statuses; // step -> status
    quint32 frames = 1024;
    std::optional<PCMFormat> format = PCMFormat {48000, 1, false};
    std::function<void()> listener;
    IOCycle cycle;
    QList<QList<quint32>> exclusions;

    // A failed step is logged with "!": nothing was made to undo.
    int status(const QString &step)
    {
        const int s = statuses.value(step);
        calls << (s == 0 ? step : step + u'!');
        return s;
    }
    std::optional<QString> defaultOutputUID() override
    {
        // With {"out1", "out2"} the first read gives out1 and each later one gives out2. A single
        // entry answers every read the same way.
        return uids.size() > 1 ? uids.takeFirst() : uids.constFirst();
    }
    std::optional<QString> defaultOutputName() override { return u"Speakers"_qs; }
    quint32 translatePID(qint32 pid) override { return objects.value(pid); }
    int installOutputListener(std::function<void()> handler) override
    {
        const int s = status(u"listen"_qs);
        if (s == 0)
            listener = std::move(handler);
        return s;
    }
    int removeOutputListener() override
    {
        // Dropped before the status is looked up, so the listener is gone even when a test scripts
        // this step to fail.
        listener = nullptr;
        return status(u"unlisten"_qs);
    }
    int createTap(const QString &uid, const QList<quint32> &excluded) override
    {
        // The list is recorded even if the creation fails, whereas updateTapExclusions() records
        // only a list that was accepted.
        exclusions << excluded;
        // The step name carries the device, so a scripted status must use the full "tap out1", and
        // the log shows which output was tapped.
        return status(u"tap " + uid);
    }
    int updateTapExclusions(const QList<quint32> &excluded) override
    {
        const int s = status(u"update"_qs);
        if (s == 0)
            exclusions << excluded;
        return s;
    }
    std::optional<PCMFormat> tapFormat() override
    {
        calls << u"format"_qs;
        return format;
    }
    int createAggregate() override { return status(u"aggregate"_qs); }
    // Leaves no entry in calls. The status and the size are scripted apart from each other, so a
    // test can have a failed read or a successful read of 0 frames.
    quint32 readBufferFrameSize(int *s) override
    {
        *s = statuses.value(u"frames"_qs);
        return frames;
    }
    int createIOProc(IOCycle c) override
    {
        // Kept so that a test can call it in place of the server's audio thread and hand buffers
        // to the source.
        cycle = std::move(c);
        return status(u"ioproc"_qs);
    }
    int startDevice() override { return status(u"start"_qs); }
    void stopDevice() override { calls << u"stop"_qs; }
    void destroyIOProc() override { calls << u"-ioproc"_qs; }
    void destroyAggregate() override { calls << u"-aggregate"_qs; }
    void destroyTap() override { calls << u"-tap"_qs; }
};

struct SinkLog final : RecordingSink
{
    QStringList calls;
    QStringList failures;
    // Counted apart from calls, so delivered audio doesn't disturb the exact order that tests
    // compare there.
    int appended = 0;

    QCoro::Task<> prepare(PCMFormat) override
    {
        calls << u"prepare"_qs;
        co_return;
    }
    void markRouteTransition(quint64) override { calls << u"transition"_qs; }
    void updateFormat(const PCMFormat &) override { calls << u"updateFormat"_qs; }
    void append(const PCMBuffer &, std::optional<CaptureTimestamp>) override { ++appended; }
    void recordFailure(const TrackRecordingFailure &failure) override
    {
        failures << failure.text();
    }
};

struct ListedPIDs final : AudioProcessExclusionSource
{
    QList<qint32> pids;
    vantor::meeting::test::Gate gate;
    bool holding = false;
    std::vector<std::weak_ptr<PIDListStream>> streams;

    // With holding set, the caller is suspended here until the gate opens, which gives a test a
    // point in the middle of start() at which to act.
    QCoro::Task<QList<qint32>> currentPIDs() override
    {
        if (holding)
            co_await gate;
        // A copy: a member named in co_return would be moved from.
        QList<qint32> answer = pids;
        co_return answer;
    }
    std::shared_ptr<PIDListStream> pidUpdates() override
    {
        auto stream = std::make_shared<PIDListStream>(1);
        streams.push_back(stream);
        return stream;
    }
};

constexpr qint32 ownPID = 100;

// Wires a source to its three fakes and keeps shared ownership of them, so a test can script them
// before start() and inspect them after a stop. By default the own process 100 is object 7 and
// process 200 is object 9; other ids are unknown.
struct TapRig
{
    std::shared_ptr<ScriptedTap> backend = std::make_shared<ScriptedTap>();
    std::shared_ptr<SinkLog> sink = std::make_shared<SinkLog>();
    std::shared_ptr<ListedPIDs> pids = std::make_shared<ListedPIDs>();
    std::shared_ptr<SystemAudioTapSource> source;

    explicit TapRig(bool withExclusions = true)
    {
        backend->objects = {{ownPID, 7}, {200, 9}};
        source = std::make_shared<SystemAudioTapSource>(sink, withExclusions ? pids : nullptr,
                                                        nullptr, backend, ownPID);
    }
    // What was made and not yet undone.
    bool nothingLeft() const
    {
        const QStringList &c = backend->calls;
        const auto made = [&](const QString &what) { return c.count(what) - c.count(u'-' + what); };
        return !backend->listener && made(u"aggregate"_qs) <= 0 && made(u"ioproc"_qs) <= 0
                && c.count(u"tap out1"_qs) == c.count(u"-tap"_qs);
    }
};

// One pass may run a handler that posts further work, so several passes are made. The number is
// fixed, which lets a test also check that something did not happen.
void settleTap()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(SystemTapError::Case)

class TestSystemAudioTapSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so lines from one row can't satisfy the
    // checks of the next.
    void init()
    {
        sourceLines().clear();
        qInstallMessageHandler(collectSourceLine);
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    // Each step must be spelled exactly as the fake looks it up, or start() would succeed and the
    // row would fail. The statuses all differ, so an error that carries another step's status is
    // noticed.
    void bindErrorsLeaveNothing_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<SystemTapError::Case>("expected");
        using C = SystemTapError::Case;
        QTest::newRow("listener") << u"listen"_qs << 3 << C::outputDeviceListenerFailed;
        QTest::newRow("tap") << u"tap out1"_qs << 4 << C::createTapFailed;
        QTest::newRow("first apply") << u"update"_qs << 5 << C::updateTapDescriptionFailed;
        QTest::newRow("aggregate") << u"aggregate"_qs << 6 << C::createAggregateFailed;
        QTest::newRow("frames") << u"frames"_qs << 7 << C::bufferFrameSizeFailed;
        QTest::newRow("ioproc") << u"ioproc"_qs << 8 << C::ioProcFailed;
        QTest::newRow("device start") << u"start"_qs << 9 << C::deviceStartFailed;
    }
    void bindErrorsLeaveNothing()
    {
        QFETCH(QString, step);
        QFETCH(int, status);
        QFETCH(SystemTapError::Case, expected);
        TapRig rig;
        rig.backend->statuses.insert(step, status);
        try {
            vantor::test::wait(rig.source->start());
            QFAIL("start succeeded");
        } catch (const SystemTapError &error) {
            QCOMPARE(error.errorCase(), expected);
            QCOMPARE(error.status(), status);
        }
        QVERIFY2(rig.nothingLeft(), qPrintable(rig.backend->calls.join(u' ')));
        QVERIFY(!rig.backend->calls.contains(u"stop"_qs)); // never started
        QVERIFY(!rig.source->exclusionMonitor());
        // The log line is checked for two rows only. In the last row each earlier step has
        // succeeded, so their fields read 0, only deviceStart carries the 9, and 1024 is the
        // fake's frame size.
        if (step == u"aggregate")
            QVERIFY(sourceLines().contains(u"systap: createAgg err=6"_qs));
        if (step == u"start")
            QVERIFY(sourceLines().contains(u"systap: createTap err=0 createAgg err=0 ioProc err=0 "
                                           u"deviceStart err=9 callbackFrames=1024"_qs));
    }

    void setupErrorsWithoutServerObjects()
    {
        using C = SystemTapError::Case;
        // False both when start() succeeds and when it throws a different case, so the caller
        // needs a single check.
        const auto failsWith = [](TapRig &rig, C expected) {
            try {
                vantor::test::wait(rig.source->start());
            } catch (const SystemTapError &error) {
                return error.errorCase() == expected;
            }
            return false;
        };
        {
            TapRig rig;
            rig.backend->objects.remove(ownPID);
            try {
                vantor::test::wait(rig.source->start());
                QFAIL("start succeeded");
            } catch (const SystemTapError &error) {
                QCOMPARE(error.errorCase(), C::processTranslationFailed);
                QCOMPARE(error.pids(), QList<qint32> {ownPID});
            }
            // Reading the output and translating ids aren't logged, so an empty log means that no
            // listener, tap or other server object was even attempted.
            QVERIFY(rig.backend->calls.isEmpty());
        }
        {
            TapRig rig;
            rig.backend->uids = {std::nullopt};
            QVERIFY(failsWith(rig, C::noOutputDevice));
            QVERIFY(rig.nothingLeft());
        }
        {
            TapRig rig;
            // The two reads during one start disagree, as if the user switched outputs midway. The
            // "unlisten" entry below shows that the listener was already installed and had to be
            // removed.
            rig.backend->uids = {u"out1"_qs, u"out2"_qs};
            QVERIFY(failsWith(rig, C::outputDeviceChangedDuringStart));
            QVERIFY(rig.nothingLeft());
            QVERIFY(rig.backend->calls.contains(u"unlisten"_qs));
        }
        {
            TapRig rig;
            rig.backend->format.reset();
            QVERIFY(failsWith(rig, C::noFormat));
            QVERIFY(rig.nothingLeft());
        }
        {
            TapRig rig;
            // The read itself reports success here, so this is a separate case from the failed
            // read in the table above.
            rig.backend->frames = 0;
            QVERIFY(failsWith(rig, C::invalidBufferFrameSize));
            QVERIFY(rig.nothingLeft());
        }
    }

    void startExcludesAndDelivers()
    {
        TapRig rig;
        // The repeated 200 must yield object 9 once, and 812 and 1204 have no object yet. The
        // result is {7, 9} with the own process included, and the two unknown ids stay listed as
        // unresolved instead of failing the start.
        rig.pids->pids = {200, 200, 812, 1204};
        vantor::test::wait(rig.source->start());
        QVERIFY(rig.source->isBound());
        QVERIFY(sourceLines().contains(
                u"systap: waiting for inactive exclusion pids=[812, 1204]"_qs));
        QCOMPARE(rig.backend->exclusions.first(), (QList<quint32> {7, 9}));
        QVERIFY(sourceLines().contains(u"systap: exclusion updated objects=[7, 9]"_qs));
        QVERIFY(sourceLines().contains(u"systap: tap fmt=48000.000000Hz/1ch"_qs));
        QCOMPARE(rig.sink->calls, QStringList {u"prepare"_qs});
        QCOMPARE(rig.source->exclusionMonitor()->unresolvedPIDs(), (QSet<qint32> {812, 1204}));

        std::vector<float> tone(1024, 0.1f);
        // Called directly, with no event loop pass before the count is checked, so the buffer must
        // reach the sink within the callback itself.
        rig.backend->cycle(tone.data(), 1024, {0, 1, 3});
        QCOMPARE(rig.sink->appended, 1);

        // The route change handler sees a change of the default output.
        int changes = 0;
        rig.source->setRouteChangeHandler([&] { ++changes; });
        rig.backend->listener();
        QCOMPARE(changes, 1);

        rig.source->stop();
        QVERIFY(rig.nothingLeft());
        QVERIFY(rig.backend->calls.contains(u"stop"_qs));
        QCOMPARE(rig.source->currentRoute(), (AudioCaptureRoute {u"out1"_qs, u"Speakers"_qs}));
    }

    void restartMarksThenUpdates()
    {
        TapRig rig;
        vantor::test::wait(rig.source->start());
        // A single entry, so both reads during the rebinding agree on out2 and it isn't taken for
        // a change in the middle of a start.
        rig.backend->uids = {u"out2"_qs};
        sourceLines().clear();
        vantor::test::wait(rig.source->restart());
        // The sink is prepared once, by start(). A rebinding marks the transition and then updates
        // the format without preparing again.
        QCOMPARE(rig.sink->calls,
                 (QStringList {u"prepare"_qs, u"transition"_qs, u"updateFormat"_qs}));
        QVERIFY(rig.backend->calls.contains(u"tap out2"_qs));
        QVERIFY(sourceLines().contains(u"systap: rebound route uid=out2"_qs));

        // A failing rebinding leaves the route unbound, handler kept.
        int changes = 0;
        rig.source->setRouteChangeHandler([&] { ++changes; });
        rig.backend->statuses.insert(u"start"_qs, 2);
        QVERIFY_THROWS_EXCEPTION(SystemTapError, vantor::test::wait(rig.source->restart()));
        QVERIFY(!rig.source->isBound());
        QVERIFY(!rig.backend->listener);
    }

    void tearDownTwiceCallsNothing()
    {
        TapRig rig;
        vantor::test::wait(rig.source->start());
        rig.source->tearDownRoute();
        // Counted after the first tear-down, so any further call to the server by the second one
        // or by stop() changes the size.
        const qsizetype calls = rig.backend->calls.size();
        rig.source->tearDownRoute();
        rig.source->stop();
        QCOMPARE(rig.backend->calls.size(), calls);
    }

    void refreshForcesAndFailuresAreRecorded()
    {
        TapRig rig;
        rig.pids->pids = {200};
        vantor::test::wait(rig.source->start());
        // Lets work left over from start() finish before the lines are cleared, otherwise its
        // exclusion line could be counted as the refresh's.
        settleTap();
        sourceLines().clear();
        rig.source->refresh();
        settleTap();
        // The list is the same as at start, so the line appears again only because a refresh
        // applies it without regard to what is already set.
        QCOMPARE(sourceLines().count(u"systap: exclusion updated objects=[7, 9]"_qs), 1);

        // The same failing step makes start() throw, but refresh() has no caller waiting for a
        // result, so the error goes to the sink with its status in the text.
        rig.backend->statuses.insert(u"update"_qs, 11);
        rig.source->refresh();
        settleTap();
        QCOMPARE(rig.sink->failures.size(), 1);
        QVERIFY(rig.sink->failures.at(0).contains(u"11"));
        QVERIFY(rig.source->isBound()); // capture goes on

        // Without an exclusion source refresh does nothing.
        TapRig bare(false);
        vantor::test::wait(bare.source->start());
        QVERIFY(!bare.source->exclusionMonitor());
        bare.source->refresh();
        QVERIFY(!bare.backend->calls.contains(u"update"_qs));
    }

    // Stops the source while start() is suspended on the exclusion list. The wait comes before the
    // listener and the tap, so once the gate opens start() must end as cancelled with nothing
    // logged by the server.
    void stopDuringTheWaitCancels()
    {
        TapRig rig;
        rig.pids->holding = true;
        bool failed = false;
        // The lambda captures nothing and takes its data as parameters, because the closure is
        // gone after this statement while the coroutine is still suspended. Parameters live in the
        // coroutine's own frame.
        auto starting = [](std::shared_ptr<SystemAudioTapSource> source,
                           bool *failed) -> QCoro::Task<> {
            try {
                QCoro::Task<> start = source->start();
                co_await std::move(start);
            } catch (const SystemTapError &error) {
                *failed = error.errorCase() == SystemTapError::Case::cancelled;
            }
        }(rig.source, &failed);
        // The task runs eagerly, so start() is already waiting at the gate when this is called.
        rig.source->stop();
        rig.pids->gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(failed, 20000);
        QVERIFY(rig.backend->calls.isEmpty());
        QVERIFY(!rig.source->isBound());
    }
};

QTEST_GUILESS_MAIN(TestSystemAudioTapSource)
#include "tst_system_audio_tap_source.moc"
