/*
 * Drives the page model through loading, polling, watching, failure and leaving, on a real graph
 * store whose target and build come from a fake memory. A test creates the fake first, gets a page
 * from `makePage`, and sets the answer for the next build before it starts, reloads or polls.
 * Builds run off the test thread, so results are awaited through `loadFinished` or the QTRY
 * macros, while the poll and the watch are fired by hand rather than by waiting for timers. The
 * fake has to outlive the page, since the callbacks hold references to it.
 */
#include "app/atlas/MemoryAtlasPageModel.h"
#include "platform/AppNotifications.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

using vantor::MemoryAtlasGraphStore;
using vantor::MemoryAtlasPageModel;
using vantor::MemoryStatus;
using BuildResult = MemoryAtlasGraphStore::BuildResult;
using Kind = vantor::MemoryAtlasPhase::Kind;

namespace {

// On a loaded machine the thread pool may take a while to run even a trivial
// build; a generous bound keeps the checks the same without timing flakes.
constexpr int kBuildTimeoutMs = 60000;

// The memory as the fake store's builds see it, changed by the test between
// loads; when held, a build waits for the test to let it finish.
struct FakeAtlasMemory
{
    // Raised on the build's thread and read on the test's, hence atomic, like `held`.
    std::atomic<int> builds = 0;
    std::atomic<bool> held = false;
    // Starts with no permits, so a held build blocks until the test releases one.
    QSemaphore release;
    // The target and the answer have no lock: change them only while no build can be reading them.
    QString target = QStringLiteral("/m/one");
    BuildResult answer = BuildResult::missing();
};

// Sets the provider alone; reason and detail keep their defaults, so nothing here asks for a
// repair.
std::optional<MemoryStatus> memoryProvider(const char *provider)
{
    MemoryStatus status;
    status.provider = QString::fromLatin1(provider);
    return status;
}

} // namespace

class TestMemoryAtlasPageModel : public QObject
{
    Q_OBJECT

    FakeAtlasMemory *m_memory = nullptr;
    // Owned here because the page gets only a raw pointer to it.
    std::unique_ptr<MemoryAtlasGraphStore> m_store;

    // Replaces `m_store`, which destroys the previous store, so a page from an earlier call must
    // not be used after another one.
    std::unique_ptr<MemoryAtlasPageModel> makePage(FakeAtlasMemory &memory, bool supported = true)
    {
        m_memory = &memory;
        m_store = std::make_unique<MemoryAtlasGraphStore>([&memory] { return memory.target; },
                                                          [&memory](const QUrl &) {
                                                              // Counted before blocking, so the test can see that
                                                              // a held build has begun.
                                                              ++memory.builds;
                                                              if (memory.held)
                                                                  memory.release.acquire();
                                                              return memory.answer;
                                                          });
        return std::make_unique<MemoryAtlasPageModel>(
                m_store.get(), [supported] { return supported; },
                [&memory] { return memory.target; });
    }

    // Runs `action` and waits for the load it starts to finish. The spy is
    // made first, so a load that finishes quickly is not missed.
    template<typename Action>
    static void settleAfter(MemoryAtlasPageModel &page, Action action)
    {
        QSignalSpy finished(&page, &MemoryAtlasPageModel::loadFinished);
        action();
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 1, kBuildTimeoutMs);
    }

private slots:
    void unsupportedNeverAsksTheStore()
    {
        FakeAtlasMemory memory;
        auto page = makePage(memory, false);
        page->start();
        QCOMPARE(page->phase().kind, Kind::Unsupported);
        page->setMemoryStatus(memoryProvider("enabled"));
        // The status change counts as a new attempt, yet support is checked before the store is
        // asked: attempts reach 1 while builds stay at 0.
        QCOMPARE(page->loadAttempt(), 1);
        QCOMPARE(page->phase().kind, Kind::Unsupported);
        QCOMPARE(memory.builds.load(), 0);
    }

    void buildingPollsUntilAGraph()
    {
        FakeAtlasMemory memory;
        auto page = makePage(memory);
        // The inner check runs before the event loop turns again, so it sees the phase `start`
        // sets at once, not the outcome of the load.
        settleAfter(*page, [&] {
            page->start();
            QCOMPARE(page->phase().kind, Kind::Loading);
        });
        // No status yet: the spinner stays.
        QCOMPARE(page->phase().kind, Kind::Loading);
        QVERIFY(!page->pollScheduled());

        // The answer is still `missing`; the status alone turns Loading into Building, through a
        // reload that makes the attempt count 1.
        settleAfter(*page, [&] { page->setMemoryStatus(memoryProvider("enabled")); });
        QCOMPARE(page->phase().kind, Kind::Building);
        QVERIFY(page->pollScheduled());
        QCOMPARE(page->pollInterval(), 20000);
        QVERIFY(!page->memoryOffBannerShown());

        // Still missing: no visible change, the next poll is due.
        const int builds = memory.builds;
        page->firePollForTest();
        // The counter rises when a build begins, not when it ends. Waiting for the next poll to be
        // scheduled as well lets the page handle the answer before the checks below.
        QTRY_COMPARE_WITH_TIMEOUT(memory.builds.load(), builds + 1, kBuildTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(page->pollScheduled(), kBuildTimeoutMs);
        QCOMPARE(page->phase().kind, Kind::Building);
        QCOMPARE(page->loadAttempt(), 1);

        memory.answer = BuildResult::ready(QStringLiteral("window.QZT_GRAPH = {};"));
        page->firePollForTest();
        QTRY_COMPARE_WITH_TIMEOUT(page->phase().kind, Kind::Ready, kBuildTimeoutMs);
        // A poll counts as an attempt only when it changes what is shown: 1 after the status
        // reload, still 1 after the poll that found nothing, 2 once the graph arrives.
        QCOMPARE(page->loadAttempt(), 2);
        QCOMPARE(page->dataScript(), u"window.QZT_GRAPH = {};");
        QCOMPARE(page->loadedTarget(), std::optional<QString>(QStringLiteral("/m/one")));
        // A graph ends the polling, and the watch for a newer target takes over.
        QVERIFY(!page->pollScheduled());
        QVERIFY(page->watchScheduled());
    }

    void watchShowsTheChipAndStatusLeavesTheGraph()
    {
        FakeAtlasMemory memory;
        memory.answer = BuildResult::ready(QStringLiteral("g1"));
        auto page = makePage(memory);
        // A status given before `start` is remembered without counting as an attempt, which is why
        // the count is still 0 further down.
        page->setMemoryStatus(memoryProvider("enabled"));
        settleAfter(*page, [&] { page->start(); });
        QCOMPARE(page->phase().kind, Kind::Ready);

        // The engine switches memory off: banner, no reload.
        page->setMemoryStatus(memoryProvider("disabled"));
        QVERIFY(page->memoryOffBannerShown());
        QCOMPARE(page->loadAttempt(), 0);

        // The target is still `/m/one`, the loaded one, so the watch finds nothing new and
        // schedules itself again.
        page->fireWatchForTest();
        QVERIFY(!page->newBundleAvailable());
        QVERIFY(page->watchScheduled());
        memory.target = QStringLiteral("/m/two");
        memory.answer = BuildResult::ready(QStringLiteral("g2"));
        // With the target now at `/m/two` the chip appears and the watch stops. The page keeps the
        // old graph until `reload`.
        page->fireWatchForTest();
        QVERIFY(page->newBundleAvailable());
        QVERIFY(!page->watchScheduled());

        // The chip goes away as soon as `reload` is called, before the new graph is there; the
        // watch is back once the load is done.
        settleAfter(*page, [&] {
            page->reload();
            QVERIFY(!page->newBundleAvailable());
        });
        QCOMPARE(page->dataScript(), u"g2");
        QCOMPARE(page->loadedTarget(), std::optional<QString>(QStringLiteral("/m/two")));
        QVERIFY(page->watchScheduled());
    }

    void failuresAndSettings()
    {
        FakeAtlasMemory memory;
        memory.answer = BuildResult::invalid();
        auto page = makePage(memory);
        settleAfter(*page, [&] { page->start(); });
        QCOMPARE(page->phase().kind, Kind::Failed);
        // A failed page ignores status changes, so the count stays at 0 and it takes an explicit
        // `reload` to recover.
        page->setMemoryStatus(memoryProvider("enabled"));
        QCOMPARE(page->loadAttempt(), 0);

        memory.answer = BuildResult::ready(QStringLiteral("g"));
        settleAfter(*page, [&] { page->reload(); });
        QCOMPARE(page->phase().kind, Kind::Ready);
        page->showFailure();
        QCOMPARE(page->phase().kind, Kind::Failed);
        QVERIFY(page->loadedTarget()); // a web failure leaves the target

        // The notifications object is shared by the whole process, and a spy records only what is
        // emitted after it is made, so it comes before the call.
        QSignalSpy settings(&vantor::platform::AppNotifications::shared(),
                            &vantor::platform::AppNotifications::vdOpenSettings);
        page->openMemorySettings();
        QCOMPARE(settings.size(), 1);
        QCOMPARE(settings.at(0).at(0).toInt(), 1);
    }

    void leavingDropsALoadInFlight()
    {
        FakeAtlasMemory memory;
        memory.answer = BuildResult::ready(QStringLiteral("g"));
        auto page = makePage(memory);
        // Set before `start`, so the build is sure to stop at the semaphore and the load is still
        // open when `stop` runs.
        memory.held = true;
        QSignalSpy finished(page.get(), &MemoryAtlasPageModel::loadFinished);
        page->start();
        page->stop();
        QTRY_COMPARE_WITH_TIMEOUT(memory.builds.load(), 1, kBuildTimeoutMs);
        // A second caller joins the same build and is answered after the
        // page's own call, so once it has its answer the page has had its.
        QCoro::Task<MemoryAtlasGraphStore::Load> joined = m_store->loadScript();
        // One permit is enough because both callers wait on one build. `held` is still true, so a
        // second build would block here instead of finishing.
        memory.release.release(1);
        const MemoryAtlasGraphStore::Load answer = QCoro::waitFor(joined);
        QVERIFY(answer.result.isReady());
        QCOMPARE(memory.builds.load(), 1);
        // The store did deliver a graph, but the stopped page neither announces it nor changes its
        // phase or target.
        QCOMPARE(finished.size(), 0);
        QCOMPARE(page->phase().kind, Kind::Loading);
        QVERIFY(!page->loadedTarget());
    }
};

// The class is declared in a source file, so its moc output has to be included below for the slots
// to be found.
QTEST_MAIN(TestMemoryAtlasPageModel)
#include "tst_memory_atlas_page_model.moc"
