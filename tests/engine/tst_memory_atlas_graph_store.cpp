/*
 * Checks when the store starts a build, shares a running one, answers from its cache or throws a
 * result away. Most tests hand it a changeable target and a fake build that counts its runs and
 * can be held, so that the target can move while a build is under way. Loads are coroutine tasks,
 * and QCoro::waitFor() runs the event loop until one is done. The last two tests use real
 * directories and a link under a temporary HOME.
 */
#include "engine/memory/MemoryAtlasGraphStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using vantor::MemoryAtlasGraphStore;
using BuildResult = MemoryAtlasGraphStore::BuildResult;

namespace {

// A build that counts its runs, answers from a table by directory and, when
// held, waits for the test to let it finish.
struct FakeMemoryBuild
{
    // The build runs on another thread while the test reads and sets these two, so they are
    // atomic. The table is not, and is therefore filled before the first load.
    std::atomic<int> runs = 0;
    std::atomic<bool> held = false;
    QSemaphore release;
    QHash<QString, BuildResult> answers;

    // The function keeps a pointer to this object, so the fake must outlive the store; the tests
    // declare it first. A run is counted before it waits, and a held run needs one release. A
    // directory that is not in the table gives a sparse result.
    MemoryAtlasGraphStore::BuildFunction function()
    {
        return [this](const QUrl &directory) {
            ++runs;
            if (held)
                release.acquire();
            // The build must not run on the thread that owns the store.
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                return BuildResult::invalid();
            return answers.value(directory.toLocalFile(), BuildResult::sparse());
        };
    }
};

} // namespace

class TestMemoryAtlasGraphStore : public QObject
{
    Q_OBJECT

private slots:
    void sharedBuildAndCache()
    {
        FakeMemoryBuild fake;
        fake.answers.insert(QStringLiteral("/m/a"), BuildResult::ready(QStringLiteral("A")));
        fake.answers.insert(QStringLiteral("/m/b"), BuildResult::ready(QStringLiteral("B")));
        QString target = QStringLiteral("/m/a");
        MemoryAtlasGraphStore store([&] { return target; }, fake.function());

        fake.held = true;
        // The second load joins the build that the first one started, so one release serves both.
        // The build number can be checked at once, while the run count is read after the waits
        // because the other thread may not have started yet.
        auto first = store.loadScript();
        auto second = store.loadScript();
        QCOMPARE(store.lastBuildNumber(), quint64(1));
        fake.release.release(1);
        const MemoryAtlasGraphStore::Load one = QCoro::waitFor(first);
        const MemoryAtlasGraphStore::Load two = QCoro::waitFor(second);
        QCOMPARE(fake.runs.load(), 1);
        QCOMPARE(one.target, u"/m/a");
        QCOMPARE(one.result, BuildResult::ready(QStringLiteral("A")));
        QCOMPARE(two.result, one.result);

        // Cached: no build.
        fake.held = false;
        QCOMPARE(QCoro::waitFor(store.loadScript()).result.dataScript, u"A");
        QCOMPARE(fake.runs.load(), 1);

        // "current" points elsewhere: a new build, which replaces the cache.
        target = QStringLiteral("/m/b");
        const MemoryAtlasGraphStore::Load moved = QCoro::waitFor(store.loadScript());
        QCOMPARE(moved.target, u"/m/b");
        QCOMPARE(moved.result.dataScript, u"B");
        QCOMPARE(fake.runs.load(), 2);
        QCOMPARE(store.lastBuildNumber(), quint64(2));
        // The cache holds one bundle. Loading /m/b pushed out /m/a, so going back takes a third
        // run.
        target = QStringLiteral("/m/a");
        QCOMPARE(QCoro::waitFor(store.loadScript()).result.dataScript, u"A");
        QCOMPARE(fake.runs.load(), 3);
    }

    // A cached sparse result would hide later changes to the same bundle, so a second load has to
    // build again.
    void notReadyIsNeverCached()
    {
        FakeMemoryBuild fake;
        MemoryAtlasGraphStore store([] { return QStringLiteral("/m/s"); }, fake.function());
        QCOMPARE(QCoro::waitFor(store.loadScript()).result, BuildResult::sparse());
        QCOMPARE(QCoro::waitFor(store.loadScript()).result, BuildResult::sparse());
        QCOMPARE(fake.runs.load(), 2);
    }

    void bundleSwitchedMidBuild()
    {
        FakeMemoryBuild fake;
        fake.answers.insert(QStringLiteral("/m/a"), BuildResult::ready(QStringLiteral("A")));
        fake.answers.insert(QStringLiteral("/m/b"), BuildResult::ready(QStringLiteral("B")));
        QString target = QStringLiteral("/m/a");
        MemoryAtlasGraphStore store([&] { return target; }, fake.function());
        QVERIFY(QCoro::waitFor(store.loadScript()).result.isReady()); // /m/a cached

        // /m/b builds while the engine moves on to /m/c.
        target = QStringLiteral("/m/b");
        fake.held = true;
        // The load has already taken /m/b as its target here, so the switch below does not change
        // what it returns, only whether the result is cached.
        auto building = store.loadScript();
        target = QStringLiteral("/m/c");
        fake.release.release(1);
        const MemoryAtlasGraphStore::Load load = QCoro::waitFor(building);
        QCOMPARE(load.target, u"/m/b");
        QCOMPARE(load.result.dataScript, u"B");
        fake.held = false;

        // Not cached: asking for /m/b again builds again. The cache of /m/a
        // was left alone, since that build was of another bundle.
        target = QStringLiteral("/m/b");
        // Two runs have been made by now. The third is for /m/b, and as the target stays put this
        // time, its result replaces /m/a in the cache; that is why /m/a then needs a fourth.
        const int before = fake.runs;
        QVERIFY(QCoro::waitFor(store.loadScript()).result.isReady());
        QCOMPARE(fake.runs.load(), before + 1);
        target = QStringLiteral("/m/a");
        QVERIFY(QCoro::waitFor(store.loadScript()).result.isReady());
        QCOMPARE(fake.runs.load(), before + 2);
    }

    void currentTargetFollowsTheLink()
    {
        QTemporaryDir home;
        // HOME belongs to the whole process, so the old value is kept and put back after the
        // checks.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const QString memory = home.filePath(QStringLiteral(".morvane/memory"));
        QVERIFY(QDir().mkpath(memory + QStringLiteral("/bundle-1")));
        // The temporary directory may itself lie behind a link, so the expected paths start from
        // the resolved one.
        const QString canonicalMemory = QDir(memory).canonicalPath();
        // No "current" yet: the path as written.
        QCOMPARE(MemoryAtlasGraphStore::currentTarget(),
                 canonicalMemory + QStringLiteral("/current"));
        QVERIFY(QFile::link(QStringLiteral("bundle-1"), memory + QStringLiteral("/current")));
        QCOMPARE(MemoryAtlasGraphStore::currentTarget(),
                 canonicalMemory + QStringLiteral("/bundle-1"));
        qputenv("HOME", oldHome);
    }

    void realBundlesThroughTheLink()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const QString memory = home.filePath(QStringLiteral(".morvane/memory"));
        for (const char *bundle : {"b1", "b2"}) {
            const QString dir = memory + u'/' + QString::fromLatin1(bundle);
            QVERIFY(QDir().mkpath(dir));
            QFile registry(dir + QStringLiteral("/entity_registry.json"));
            QVERIFY(registry.open(QIODevice::WriteOnly));
            registry.write("{\"a\":{},\"b\":{}}");
            registry.close();
            QFile facts(dir + QStringLiteral("/fact_view.json"));
            QVERIFY(facts.open(QIODevice::WriteOnly));
            facts.write(
                    "[{\"status\":\"active\",\"head\":\"a\",\"tail\":\"b\",\"relation\":\"r\"}]");
        }
        // This store uses its own target lookup and the real build. The link is made after it, so
        // the target has to be looked up at load time.
        MemoryAtlasGraphStore store;
        QVERIFY(QFile::link(QStringLiteral("b1"), memory + QStringLiteral("/current")));
        const MemoryAtlasGraphStore::Load first = QCoro::waitFor(store.loadScript());
        QVERIFY(first.target.endsWith(u"/b1"));
        QVERIFY(first.result.dataScript.contains(u"\"bundle\":\"b1\""));
        // QFile::link() does not replace an existing name, so the old link goes first. The bundle
        // it points to is untouched.
        QVERIFY(QFile::remove(memory + QStringLiteral("/current")));
        QVERIFY(QFile::link(QStringLiteral("b2"), memory + QStringLiteral("/current")));
        const MemoryAtlasGraphStore::Load second = QCoro::waitFor(store.loadScript());
        QVERIFY(second.target.endsWith(u"/b2"));
        QVERIFY(second.result.dataScript.contains(u"\"bundle\":\"b2\""));
        QCOMPARE(store.lastBuildNumber(), quint64(2));
        qputenv("HOME", oldHome);
    }
};

QTEST_GUILESS_MAIN(TestMemoryAtlasGraphStore)
#include "tst_memory_atlas_graph_store.moc"
