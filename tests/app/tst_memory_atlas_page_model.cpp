#include "app/atlas/MemoryAtlasPageModel.h"
#include "platform/AppNotifications.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

using vantor::MemoryAtlasGraphStore;
using vantor::MemoryAtlasPageModel;
using vantor::MemoryStatus;
using BuildResult = MemoryAtlasGraphStore::BuildResult;
using Kind = vantor::MemoryAtlasPhase::Kind;

namespace {

// The memory as the fake store's builds see it, changed by the test between loads.
struct FakeAtlasMemory
{
    std::atomic<int> builds = 0;
    QString target = QStringLiteral("/m/one");
    BuildResult answer = BuildResult::missing();
};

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
    std::unique_ptr<MemoryAtlasGraphStore> m_store;

    std::unique_ptr<MemoryAtlasPageModel> makePage(FakeAtlasMemory &memory, bool supported = true)
    {
        m_memory = &memory;
        m_store = std::make_unique<MemoryAtlasGraphStore>([&memory] { return memory.target; },
                                                          [&memory](const QUrl &) {
                                                              ++memory.builds;
                                                              return memory.answer;
                                                          });
        return std::make_unique<MemoryAtlasPageModel>(
                m_store.get(), [supported] { return supported; },
                [&memory] { return memory.target; });
    }

    static void settle(MemoryAtlasPageModel &page)
    {
        QSignalSpy finished(&page, &MemoryAtlasPageModel::loadFinished);
        QVERIFY(finished.wait(5000));
    }

private slots:
    void unsupportedNeverAsksTheStore()
    {
        FakeAtlasMemory memory;
        auto page = makePage(memory, false);
        page->start();
        QCOMPARE(page->phase().kind, Kind::Unsupported);
        page->setMemoryStatus(memoryProvider("enabled"));
        QCOMPARE(page->loadAttempt(), 1);
        QCOMPARE(page->phase().kind, Kind::Unsupported);
        QCOMPARE(memory.builds.load(), 0);
    }

    void buildingPollsUntilAGraph()
    {
        FakeAtlasMemory memory;
        auto page = makePage(memory);
        page->start();
        QCOMPARE(page->phase().kind, Kind::Loading);
        settle(*page);
        // No status yet: the spinner stays.
        QCOMPARE(page->phase().kind, Kind::Loading);
        QVERIFY(!page->pollScheduled());

        page->setMemoryStatus(memoryProvider("enabled"));
        settle(*page);
        QCOMPARE(page->phase().kind, Kind::Building);
        QVERIFY(page->pollScheduled());
        QCOMPARE(page->pollInterval(), 20000);
        QVERIFY(!page->memoryOffBannerShown());

        // Still missing: no visible change, the next poll is due.
        const int builds = memory.builds;
        page->firePollForTest();
        QTRY_COMPARE(memory.builds.load(), builds + 1);
        QTRY_VERIFY(page->pollScheduled());
        QCOMPARE(page->phase().kind, Kind::Building);
        QCOMPARE(page->loadAttempt(), 1);

        memory.answer = BuildResult::ready(QStringLiteral("window.QZT_GRAPH = {};"));
        page->firePollForTest();
        QTRY_COMPARE(page->phase().kind, Kind::Ready);
        QCOMPARE(page->loadAttempt(), 2);
        QCOMPARE(page->dataScript(), u"window.QZT_GRAPH = {};");
        QCOMPARE(page->loadedTarget(), std::optional<QString>(QStringLiteral("/m/one")));
        QVERIFY(!page->pollScheduled());
        QVERIFY(page->watchScheduled());
    }

    void watchShowsTheChipAndStatusLeavesTheGraph()
    {
        FakeAtlasMemory memory;
        memory.answer = BuildResult::ready(QStringLiteral("g1"));
        auto page = makePage(memory);
        page->setMemoryStatus(memoryProvider("enabled"));
        page->start();
        settle(*page);
        QCOMPARE(page->phase().kind, Kind::Ready);

        // The engine switches memory off: banner, no reload.
        page->setMemoryStatus(memoryProvider("disabled"));
        QVERIFY(page->memoryOffBannerShown());
        QCOMPARE(page->loadAttempt(), 0);

        page->fireWatchForTest();
        QVERIFY(!page->newBundleAvailable());
        QVERIFY(page->watchScheduled());
        memory.target = QStringLiteral("/m/two");
        memory.answer = BuildResult::ready(QStringLiteral("g2"));
        page->fireWatchForTest();
        QVERIFY(page->newBundleAvailable());
        QVERIFY(!page->watchScheduled());

        page->reload();
        QVERIFY(!page->newBundleAvailable());
        settle(*page);
        QCOMPARE(page->dataScript(), u"g2");
        QCOMPARE(page->loadedTarget(), std::optional<QString>(QStringLiteral("/m/two")));
        QVERIFY(page->watchScheduled());
    }

    void failuresAndSettings()
    {
        FakeAtlasMemory memory;
        memory.answer = BuildResult::invalid();
        auto page = makePage(memory);
        page->start();
        settle(*page);
        QCOMPARE(page->phase().kind, Kind::Failed);
        page->setMemoryStatus(memoryProvider("enabled"));
        QCOMPARE(page->loadAttempt(), 0);

        memory.answer = BuildResult::ready(QStringLiteral("g"));
        page->reload();
        settle(*page);
        QCOMPARE(page->phase().kind, Kind::Ready);
        page->showFailure();
        QCOMPARE(page->phase().kind, Kind::Failed);
        QVERIFY(page->loadedTarget()); // a web failure leaves the target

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
        QSignalSpy phases(page.get(), &MemoryAtlasPageModel::phaseChanged);
        page->start();
        page->stop();
        QTRY_COMPARE(memory.builds.load(), 1);
        QTest::qWait(50);
        QCOMPARE(page->phase().kind, Kind::Loading);
        QVERIFY(!page->loadedTarget());
    }
};

QTEST_MAIN(TestMemoryAtlasPageModel)
#include "tst_memory_atlas_page_model.moc"
