// The memory-engine hook-up beside the supervisor: installer set-up once,
// the version check after a status read, and the repair that installs,
// re-points the engine's configuration and restarts the engine.
#include "ReleaseServer.h"

#include "engine/supervisor/MemoryEngineRepair.h"
#include "platform/AtomicFile.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;

namespace {

// The installer is pinned to this release, and the reconcile tests judge receipts against it:
// "v1.0.0" counts as outdated, while " V2.0.0" counts as the same release.
const QString kVersion = QStringLiteral("v2.0.0");

// Builds a configuration with sections left out on demand. With memorySection false the provider
// argument is dropped altogether; with it true and no provider, the section exists but names none.
// Both forms must read as switched off.
MemoryConfigSections sections(std::optional<bool> sync, std::optional<QString> provider,
                              bool memorySection = true)
{
    MemoryConfigSections config;
    // Tests whether a value was passed, not what it is: an explicit false still creates a sync
    // section that says false.
    if (sync)
        config.sync = SyncConfig {sync};
    if (memorySection)
        config.memory = MemoryProviderConfig {provider, {}};
    return config;
}

// A release server with a good archive, an install root and hooks that
// record what the repair asked of the engine.
struct Fixture
{
    // Declared first because root below is computed from it during member initialisation, and so
    // destroyed last, after the server.
    QTemporaryDir dir;
    ReleaseServer server;
    QString root = dir.filePath(QStringLiteral("Helpers"));
    QString digest;

    // What readConfig answers. It starts as a switched-on engine, so a test sets it just for the
    // switched-off case, and it must hold a value whenever a read succeeds.
    std::optional<MemoryConfigSections> stored = sections(true, QStringLiteral("cloud"));
    bool readFails = false;
    bool patchFails = false;
    QList<MemoryConfigSections> patches;
    // Log of the actions in the order they happened. Configuration reads are counted in reads
    // instead, so they do not disturb the order comparisons.
    QStringList calls;
    int reads = 0;

    // Builds a real release: a small script is packed with tar, hashed and served under the path
    // that the pinned version resolves to. The digest comes from the very bytes served, so the pin
    // matches the download.
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("src/qzt"));
        const QString exe = dir.filePath(QStringLiteral("src/qzt/qzt"));
        platform::writeFileAtomically(exe, QByteArrayLiteral("#!/bin/sh\n"));
        // Set before packing, since tar stores file modes; the install test later expects the
        // unpacked file to be executable.
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
        const QString archive = dir.filePath(QStringLiteral("a.tar.gz"));
        QProcess tar;
        // Packing from inside src makes the entries start with "qzt/" instead of the temporary
        // directory's path.
        tar.setWorkingDirectory(dir.filePath(QStringLiteral("src")));
        tar.start(QStringLiteral("tar"), {QStringLiteral("-czf"), archive, QStringLiteral("qzt")});
        tar.waitForFinished(30000);
        QFile file(archive);
        file.open(QIODevice::ReadOnly);
        const QByteArray data = file.readAll();
        digest = QString::fromLatin1(
                QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        server.setRoute(QZTPin::downloadURL(kVersion, server.baseURL()).path(), {200, data});
    }

    // Writes the receipt alone, without a program beside it, which is enough for the version check
    // to see an installed release.
    void installReceipt(const QString &version)
    {
        platform::writeFileAtomically(
                root + QStringLiteral("/qzt.installed.json"),
                InstallReceipt {version, digest, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}
                        .toJson());
    }

    // The callbacks capture the fixture by pointer, so it must outlive the repair; the tests
    // declare it first for that reason. The failure flags are read at each call and can be flipped
    // later, whereas setupFails is fixed when the hooks are made.
    MemoryEngineRepair::Hooks hooks(bool setupFails = false)
    {
        MemoryEngineRepair::Hooks h;
        h.makeInstaller = [this, setupFails]() -> std::shared_ptr<QztInstaller> {
            // Logged before the throw, so a failed set-up attempt is counted too.
            calls << QStringLiteral("setup");
            if (setupFails)
                throw Error(QStringLiteral("no pin"));
            return std::make_shared<QztInstaller>(QZTPin {kVersion, digest}, root, server.baseURL(),
                                                  std::make_shared<DefaultDMGDownloader>(),
                                                  [] { return QDateTime::currentDateTimeUtc(); });
        };
        h.readConfig = [this]() -> QCoro::Task<MemoryConfigSections> {
            ++reads;
            if (readFails)
                throw Error(QStringLiteral("engine unreachable"));
            co_return *stored;
        };
        h.patchConfig = [this](MemoryConfigSections patch) -> QCoro::Task<> {
            // The call is logged before it can fail, but the patch is stored only on success: a
            // refused patch leaves "patch" in calls and nothing in patches.
            calls << QStringLiteral("patch");
            if (patchFails)
                throw Error(QStringLiteral("patch refused"));
            patches << patch;
            co_return;
        };
        h.stopEngine = [this] { calls << QStringLiteral("stop"); };
        h.startEngine = [this]() -> QCoro::Task<> {
            calls << QStringLiteral("start");
            co_return;
        };
        // Milliseconds. They are short here so that a full stop and start runs without a
        // noticeable pause.
        h.stopSettleMs = 20;
        h.restartSettleMs = 40;
        return h;
    }
};

// Returns at once when nothing is running, because a spy attached after repairFinished was emitted
// would wait out the whole minute. A failed check here marks the test as failed but returns just
// from this helper.
void waitForRepair(MemoryEngineRepair &repair)
{
    if (!repair.isRepairingMemoryEngine())
        return;
    QSignalSpy finished(&repair, &MemoryEngineRepair::repairFinished);
    QVERIFY(finished.wait(60000));
}

} // namespace

class MemoryEngineRepairTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The engine counts as on when sync is true and a provider is named that is not exactly
    // "disabled". The comparison respects case, so "Disabled" passes as an ordinary provider name.
    void switchedOn_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("provider"); // null: none named
        QTest::addColumn<bool>("memorySection");
        QTest::addColumn<bool>("on");

        QTest::newRow("sync and a provider") << true << "cloud" << true << true;
        QTest::newRow("no memory section") << true << QString() << false << false;
        QTest::newRow("no provider") << true << QString() << true << false;
        QTest::newRow("disabled") << true << "disabled" << true << false;
        QTest::newRow("Disabled is a provider") << true << "Disabled" << true << true;
        QTest::newRow("sync off") << false << "cloud" << true << false;
    }

    void switchedOn()
    {
        QFETCH(bool, sync);
        QFETCH(QString, provider);
        QFETCH(bool, memorySection);
        QFETCH(bool, on);
        // A null QString in the table becomes an absent provider.
        const auto config =
                sections(sync, provider.isNull() ? std::nullopt : std::optional<QString>(provider),
                         memorySection);
        QCOMPARE(config.memoryEngineEnabled(), on);
    }

    // Both requests are started before either is awaited, so the second arrives without knowing
    // the first one's result. One set-up must serve both.
    void setupOnceAndShared()
    {
        Fixture f;
        MemoryEngineRepair repair(nullptr, f.hooks());
        QztInstallerViewModel *first = nullptr;
        QztInstallerViewModel *second = nullptr;
        auto both = [&]() -> QCoro::Task<> {
            auto a = repair.ensureMemoryInstallerViewModel();
            auto b = repair.ensureMemoryInstallerViewModel();
            first = co_await a;
            second = co_await b;
        };
        wait(both());
        // Checked first, since two null pointers would also compare equal.
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(f.calls, QStringList {QStringLiteral("setup")});
    }

    // The callback's own text, "no pin", is not what gets reported; the repair gives a fixed
    // message and stops before any patch, stop or start.
    void repairAfterFailedSetup()
    {
        Fixture f;
        MemoryEngineRepair repair(nullptr, f.hooks(true));
        repair.repairMemoryEngine();
        waitForRepair(repair);
        QVERIFY(repair.memoryInstallerSetupFailed());
        QCOMPARE(repair.lastMemoryRepairError(),
                 std::optional<QString>(QStringLiteral("Memory engine installer is unavailable.")));
        // The set-up is not tried again.
        repair.repairMemoryEngine();
        waitForRepair(repair);
        QCOMPARE(f.calls, QStringList {QStringLiteral("setup")});
    }

    void repairInstallsRepointsAndRestarts()
    {
        Fixture f;
        MemoryEngineRepair repair(nullptr, f.hooks());
        repair.repairMemoryEngine();
        repair.repairMemoryEngine(); // joins the running one
        QVERIFY(repair.isRepairingMemoryEngine());
        waitForRepair(repair);

        // A single download shows that the second repair call did not start an installation of its
        // own.
        QCOMPARE(f.server.requests().size(), 1);
        // The patch carries the installed program's path, so it has to follow the installation;
        // the restart comes last so that the engine starts with the new configuration.
        QCOMPARE(f.calls, (QStringList {"setup", "patch", "stop", "start"}));
        QztInstallerViewModel *model = repair.memoryInstallerViewModel();
        QVERIFY(model && model->isInstalled());
        MemoryConfigSections expected;
        expected.memory = MemoryProviderConfig {QStringLiteral("cloud"), model->executablePath()};
        expected.sync = SyncConfig {true};
        QCOMPARE(f.patches, QList<MemoryConfigSections> {expected});
        QVERIFY(QFileInfo(model->executablePath()).isExecutable());
        QVERIFY(!repair.isRepairingMemoryEngine());
        QVERIFY(!repair.lastMemoryRepairError());
    }

    // Each row's call list ends at the step that failed. Neither reaches "stop", so a failed
    // repair leaves the running engine alone. A failed installation has no repair error text; it
    // shows in the installer's state instead.
    void repairFailures_data()
    {
        QTest::addColumn<bool>("installFails");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("error");

        QTest::newRow("install fails") << true << QStringList {"setup"} << QString();
        QTest::newRow("patch fails") << false << QStringList {"setup", "patch"} << "patch refused";
    }

    void repairFailures()
    {
        QFETCH(bool, installFails);
        QFETCH(QStringList, calls);
        QFETCH(QString, error);
        Fixture f;
        // Replaces the good answer that the fixture registered for the same path.
        if (installFails)
            f.server.setRoute(QZTPin::downloadURL(kVersion, f.server.baseURL()).path(), {404, {}});
        else
            f.patchFails = true;
        MemoryEngineRepair repair(nullptr, f.hooks());
        repair.repairMemoryEngine();
        waitForRepair(repair);
        QCOMPARE(f.calls, calls);
        QCOMPARE(repair.lastMemoryRepairErrorText(), error);
        if (installFails)
            QCOMPARE(repair.memoryInstallerViewModel()->stateKind(),
                     QztInstallerViewModel::StateKind::failed);
    }

    // A repair needs all three: a receipt, a version other than the pinned one, and a switched-on
    // engine. Leading space and the case of the "v" do not make a version different.
    void reconcile_data()
    {
        QTest::addColumn<QString>("installed"); // null: no receipt
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("repairs");

        QTest::newRow("older release, switched on") << "v1.0.0" << true << true;
        QTest::newRow("same release in other spelling") << " V2.0.0" << true << false;
        QTest::newRow("older release, switched off") << "v1.0.0" << false << false;
        QTest::newRow("nothing installed") << QString() << true << false;
    }

    void reconcile()
    {
        QFETCH(QString, installed);
        QFETCH(bool, enabled);
        QFETCH(bool, repairs);
        Fixture f;
        if (!installed.isNull())
            f.installReceipt(installed);
        if (!enabled)
            f.stored = sections(true, QStringLiteral("disabled"));
        MemoryEngineRepair repair(nullptr, f.hooks());
        wait(repair.reconcileMemoryEngineVersion());
        QVERIFY(repair.didReconcileMemoryVersion());
        QVERIFY(!repair.memoryReconcileInFlight());
        // Reconciling starts the repair but does not wait for it, so it is still running at this
        // point.
        QCOMPARE(repair.isRepairingMemoryEngine(), repairs);
        waitForRepair(repair);
        // Once per supervisor.
        wait(repair.reconcileMemoryEngineVersion());
        // Covers both reconcile calls and the repair between them: the second call returns without
        // reading, and the repair does not read either.
        QCOMPARE(f.reads, 1);
        QCOMPARE(f.patches.size(), repairs ? 1 : 0);
    }

    // A failed read must clear the in-flight flag and leave the check marked as not done, or the
    // next status could not try again.
    void reconcileRetriesAfterFailedRead()
    {
        Fixture f;
        f.installReceipt(QStringLiteral("v1.0.0"));
        f.readFails = true;
        MemoryEngineRepair repair(nullptr, f.hooks());
        wait(repair.reconcileMemoryEngineVersion());
        QVERIFY(!repair.didReconcileMemoryVersion());
        QVERIFY(!repair.memoryReconcileInFlight());
        QVERIFY(!repair.isRepairingMemoryEngine());

        f.readFails = false;
        wait(repair.reconcileMemoryEngineVersion());
        QVERIFY(repair.didReconcileMemoryVersion());
        QVERIFY(repair.isRepairingMemoryEngine());
        waitForRepair(repair);
        // One failed read and one good one.
        QCOMPARE(f.reads, 2);
        QCOMPARE(f.calls.count(QStringLiteral("setup")), 1);
    }
};

QTEST_GUILESS_MAIN(MemoryEngineRepairTest)
#include "tst_memory_engine_repair.moc"
