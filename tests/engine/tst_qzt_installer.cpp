// The helper installer and its view model against a release server on
// loopback, with archives built by tar at test time.
#include "ReleaseServer.h"

#include "engine/helper/QztInstaller.h"
#include "engine/helper/QztInstallerViewModel.h"
#include "engine/helper/SHA256Verifier.h"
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

const QString kVersion = QStringLiteral("v1.2.3");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    platform::writeFileAtomically(path, data);
    if (executable)
        QFile::setPermissions(path,
                              QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                      | QFile::ExeOther);
}

void run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(30000), qPrintable(program));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

// The kinds of archive the release server can hand out.
enum class Archive {
    good,
    parentEntry,   // an entry "../evil.txt"
    absoluteEntry, // an entry with an absolute name
    symlinkOut,    // qzt/escape -> the outside folder
    hardlinkOut,   // a hard link to "../evil.txt"
    noExecutable,  // a "qzt" folder without its executable
    notAnArchive,  // bytes that are no tarball
};

// Builds archives from a small helper tree in a folder of its own; the
// "outside" folder beside it is where escaping entries would land.
class ArchiveMaker
{
public:
    ArchiveMaker()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("src/qzt"));
        QDir(m_dir.path()).mkpath(QStringLiteral("outside"));
        writeFile(src(QStringLiteral("qzt/qzt")), QByteArrayLiteral("#!/bin/sh\necho qzt\n"), true);
        writeFile(src(QStringLiteral("qzt/README")), QByteArrayLiteral("the helper\n"));
        writeFile(evilPath(), QByteArrayLiteral("evil\n"));
    }

    QString outside() const { return m_dir.filePath(QStringLiteral("outside")); }
    QString evilPath() const { return m_dir.filePath(QStringLiteral("src/../evil.txt")); }

    QByteArray make(Archive kind, const QString &marker = QStringLiteral("new"))
    {
        if (kind == Archive::notAnArchive)
            return QByteArrayLiteral("this is not a tarball");
        writeFile(src(QStringLiteral("qzt/VERSION")), marker.toUtf8());
        const QString archive = m_dir.filePath(QStringLiteral("archive.tar.gz"));
        QFile::remove(archive);
        QStringList arguments {QStringLiteral("-czPf"), archive};
        QString tree = QStringLiteral("qzt");
        switch (kind) {
        case Archive::good:
            arguments << tree;
            break;
        case Archive::parentEntry:
            arguments << tree << QStringLiteral("../evil.txt");
            break;
        case Archive::absoluteEntry:
            arguments << tree << m_dir.filePath(QStringLiteral("evil.txt"));
            break;
        case Archive::symlinkOut:
            QFile::link(outside(), src(QStringLiteral("qzt/escape")));
            arguments << tree;
            break;
        case Archive::hardlinkOut:
            QFile::remove(src(QStringLiteral("qzt/hard")));
            run(QStringLiteral("ln"), {QStringLiteral("../evil.txt"), QStringLiteral("qzt/hard")},
                src(QString()));
            // The outside file first, so that the one inside is stored as a
            // hard link to it.
            arguments << QStringLiteral("../evil.txt") << tree;
            break;
        case Archive::noExecutable:
            arguments << QStringLiteral("qzt/README");
            break;
        case Archive::notAnArchive:
            break;
        }
        run(QStringLiteral("tar"), arguments, src(QString()));
        QFile::remove(src(QStringLiteral("qzt/escape")));
        QFile::remove(src(QStringLiteral("qzt/hard")));
        return readFile(archive);
    }

private:
    QString src(const QString &relative) const
    {
        return m_dir.filePath(QStringLiteral("src/") + relative);
    }
    QTemporaryDir m_dir;
};

QString digestOf(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// One install root served by one release server.
struct Fixture
{
    QTemporaryDir home;
    ReleaseServer server;
    ArchiveMaker archives;
    QString root = home.filePath(QStringLiteral("data/Helpers"));
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1750000000789LL, Qt::UTC);

    QString route() const { return QZTPin::downloadURL(kVersion, server.baseURL()).path(); }

    // Serves `archive`; the pin names `pinnedData`'s digest (the archive's
    // own when absent).
    void serve(const QByteArray &archive, std::optional<QByteArray> pinnedData = {},
               int chunkSize = 0, int chunkDelayMs = 0)
    {
        server.setRoute(route(), {200, archive, chunkSize, chunkDelayMs});
        pinnedDigest = digestOf(pinnedData.value_or(archive));
    }

    std::shared_ptr<QztInstaller> installer()
    {
        return std::make_shared<QztInstaller>(
                QZTPin {kVersion, pinnedDigest}, root, server.baseURL(),
                std::make_shared<DefaultShellRunner>(), std::make_shared<DefaultDMGDownloader>(),
                [this] { return now; });
    }

    // An earlier release in place, with its receipt.
    void installOld()
    {
        QDir().mkpath(root + QStringLiteral("/qzt"));
        writeFile(root + QStringLiteral("/qzt/qzt"), QByteArrayLiteral("old"), true);
        writeFile(root + QStringLiteral("/qzt.installed.json"), oldReceipt().toJson());
    }
    static InstallReceipt oldReceipt()
    {
        return {QStringLiteral("v1.0.0"), QString(64, u'a'),
                QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)};
    }

    QStringList stagingFolders() const
    {
        return QDir(root).entryList({QStringLiteral(".staging-*")},
                                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString pinnedDigest;
};

InstallError installError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const InstallError &error) {
        return error;
    }
    qFatal("no install error");
}

} // namespace

class QztInstallerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stages()
    {
        QStringList names;
        for (InstallStage stage : allInstallStages())
            names << installStageName(stage);
        QCOMPARE(names,
                 (QStringList {"downloading", "verifying", "mounting", "extracting", "finalizing",
                               "completed"}));
        QCOMPARE(installStageFromName(u"mounting"), InstallStage::mounting);
        QVERIFY(!installStageFromName(u"Mounting"));
    }

    void listingLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("safe");

        const QString head = QStringLiteral("-rw-r--r-- 0/0            12 2026-01-01 00:00 ");
        const QString link = QStringLiteral("lrwxrwxrwx 0/0             0 2026-01-01 00:00 ");
        const QString hard = QStringLiteral("hrw-r--r-- 0/0             0 2026-01-01 00:00 ");
        QTest::newRow("file") << QString(head + u"qzt/qzt") << true;
        QTest::newRow("name with blanks") << QString(head + u"qzt/a b/c") << true;
        QTest::newRow("dot components") << QString(head + u"./qzt/./x") << true;
        QTest::newRow("dots inside a name") << QString(head + u"qzt/..x/y..") << true;
        QTest::newRow("directory")
                << QStringLiteral("drwxr-xr-x 0/0 0 2026-01-01 00:00 qzt/") << true;
        QTest::newRow("absolute") << QString(head + u"/etc/passwd") << false;
        QTest::newRow("parent") << QString(head + u"../x") << false;
        QTest::newRow("parent inside") << QString(head + u"qzt/../../x") << false;
        QTest::newRow("link within") << QString(link + u"qzt/lib/a.so -> ../b/a.so.1") << true;
        QTest::newRow("link to the root's parent") << QString(link + u"qzt/x -> ../../y") << false;
        QTest::newRow("absolute link") << QString(link + u"qzt/x -> /etc") << false;
        QTest::newRow("ambiguous link") << QString(link + u"a -> b -> /etc") << false;
        QTest::newRow("hard link within") << QString(hard + u"qzt/a link to qzt/b") << true;
        QTest::newRow("hard link outside") << QString(hard + u"qzt/a link to ../b") << false;
        QTest::newRow("device") << QStringLiteral("crw-r--r-- 0/0 1,3 2026-01-01 00:00 qzt/null")
                                << false;
        QTest::newRow("fifo") << QStringLiteral("prw-r--r-- 0/0 0 2026-01-01 00:00 qzt/pipe")
                              << false;
        QTest::newRow("truncated") << QStringLiteral("-rw-r--r-- 0/0 12") << false;
    }

    void listingLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, safe);
        if (safe)
            checkArchiveListingLine(line);
        else
            QVERIFY_THROWS_EXCEPTION(UnsafeArchiveError, checkArchiveListingLine(line));
    }

    void goodInstall()
    {
        Fixture f;
        f.serve(f.archives.make(Archive::good));
        auto installer = f.installer();

        QList<InstallProgress> reports;
        const InstallReceipt receipt =
                wait(installer->install([&](const InstallProgress &p) { reports.append(p); }));

        // The root was created, parents included, and holds the helper.
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("#!/bin/sh\necho qzt\n"));
        QVERIFY(QFileInfo(installer->executablePath()).isExecutable());
        QCOMPARE(readFile(installer->appPath() + QStringLiteral("/VERSION")),
                 QByteArrayLiteral("new"));
        QCOMPARE(receipt,
                 (InstallReceipt {kVersion, f.pinnedDigest,
                                  QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC)}));
        QCOMPARE(installer->installedReceipt(), receipt);
        QVERIFY(f.stagingFolders().isEmpty());

        // Downloads, then each later stage once, in order.
        QVERIFY(!reports.isEmpty());
        QList<InstallStage> later;
        for (const InstallProgress &p : std::as_const(reports)) {
            if (p.stage == InstallStage::downloading) {
                QVERIFY(later.isEmpty());
                QVERIFY(p.downloadFraction);
            } else {
                QVERIFY(!p.downloadFraction);
                later.append(p.stage);
            }
        }
        QCOMPARE(later,
                 (QList<InstallStage> {InstallStage::verifying, InstallStage::mounting,
                                       InstallStage::extracting, InstallStage::finalizing,
                                       InstallStage::completed}));
    }

    void replacesEarlierRelease()
    {
        Fixture f;
        f.installOld();
        writeFile(f.root + QStringLiteral("/qzt/stale-file"), QByteArrayLiteral("x"));
        f.serve(f.archives.make(Archive::good));
        auto installer = f.installer();
        const InstallReceipt receipt = wait(installer->install({}));

        QCOMPARE(readFile(installer->appPath() + QStringLiteral("/VERSION")),
                 QByteArrayLiteral("new"));
        QVERIFY(!QFile::exists(installer->appPath() + QStringLiteral("/stale-file")));
        QCOMPARE(installer->installedReceipt(), receipt);
        QVERIFY(f.stagingFolders().isEmpty());
    }

    void failedInstallKeepsEarlierRelease_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<InstallStage>("stage");

        QTest::newRow("tampered archive")
                << int(Archive::good) << true << false << InstallStage::verifying;
        QTest::newRow("404") << int(Archive::good) << false << true << InstallStage::downloading;
        QTest::newRow("parent entry")
                << int(Archive::parentEntry) << false << false << InstallStage::mounting;
        QTest::newRow("absolute entry")
                << int(Archive::absoluteEntry) << false << false << InstallStage::mounting;
        QTest::newRow("link out") << int(Archive::symlinkOut) << false << false
                                  << InstallStage::mounting;
        QTest::newRow("hard link out")
                << int(Archive::hardlinkOut) << false << false << InstallStage::mounting;
        QTest::newRow("not an archive")
                << int(Archive::notAnArchive) << false << false << InstallStage::mounting;
        QTest::newRow("no executable")
                << int(Archive::noExecutable) << false << false << InstallStage::extracting;
    }

    void failedInstallKeepsEarlierRelease()
    {
        QFETCH(int, archive);
        QFETCH(bool, tampered);
        QFETCH(bool, missing);
        QFETCH(InstallStage, stage);

        Fixture f;
        f.installOld();
        const QByteArray data = f.archives.make(Archive(archive));
        QByteArray served = data;
        if (tampered)
            served[served.size() / 2] = char(served[served.size() / 2] ^ 0x01);
        f.serve(served, data);
        if (missing)
            f.server.setRoute(f.route(), {404, QByteArrayLiteral("gone")});
        const QStringList outsideBefore =
                QDir(f.archives.outside()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

        auto installer = f.installer();
        const InstallError error = installError([&] { wait(installer->install({})); });
        QCOMPARE(error.stage(), stage);
        if (tampered) {
            try {
                std::rethrow_exception(error.underlying());
            } catch (const SHA256Verifier::MismatchError &mismatch) {
                QCOMPARE(mismatch.expected(), digestOf(data));
                QCOMPARE(mismatch.actual(), digestOf(served));
            }
        }
        if (missing) {
            try {
                std::rethrow_exception(error.underlying());
            } catch (const DMGDownloadError &http) {
                QCOMPARE(http.statusCode(), std::optional<int>(404));
            }
        }

        // The earlier release and its receipt are untouched, nothing is
        // left in staging and nothing landed outside the root.
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("old"));
        QCOMPARE(installer->installedReceipt(), Fixture::oldReceipt());
        QVERIFY(f.stagingFolders().isEmpty());
        QCOMPARE(QDir(f.root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList {"qzt", "qzt.installed.json"}));
        QCOMPARE(QDir(f.archives.outside()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 outsideBefore);
        QVERIFY(!QFile::exists(f.home.filePath(QStringLiteral("data/evil.txt"))));
    }

    void cancelledMidway()
    {
        Fixture f;
        f.installOld();
        QByteArray data = f.archives.make(Archive::good);
        // Padding after the gzip stream makes the body long enough to watch.
        data.append(QByteArray(256 * 1024, '\0'));
        f.serve(data, {}, 8 * 1024, 20);
        auto installer = f.installer();
        CancellationToken cancel;
        const InstallError error = installError([&] {
            wait(installer->install(
                    [&](const InstallProgress &p) {
                        if (p.downloadFraction.value_or(0) > 0)
                            cancel.cancel();
                    },
                    &cancel));
        });
        QCOMPARE(error.stage(), InstallStage::downloading);
        QVERIFY(error.isCancellation());
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("old"));
        QVERIFY(f.stagingFolders().isEmpty());
    }

    void receiptWriteFailureIsAFailure()
    {
        Fixture f;
        f.serve(f.archives.make(Archive::good));
        auto installer = f.installer();
        // A folder where the receipt belongs cannot be replaced by a file.
        QDir().mkpath(installer->receiptPath() + QStringLiteral("/occupied"));
        const InstallError error = installError([&] { wait(installer->install({})); });
        QCOMPARE(error.stage(), InstallStage::finalizing);
        QVERIFY(!installer->installedReceipt());
        QVERIFY(f.stagingFolders().isEmpty());
    }

    void staleStagingSwept()
    {
        Fixture f;
        QDir().mkpath(f.root + QStringLiteral("/.staging-OLD/mount/qzt"));
        writeFile(f.root + QStringLiteral("/.staging-OLD/qzt.tar.gz"), QByteArrayLiteral("x"));
        // A link with a staging name is removed, never followed.
        writeFile(f.archives.outside() + QStringLiteral("/keep"), QByteArrayLiteral("keep"));
        QFile::link(f.archives.outside(), f.root + QStringLiteral("/.staging-LINK"));
        f.installOld();

        auto installer = f.installer();
        QVERIFY(f.stagingFolders().isEmpty());
        QCOMPARE(readFile(f.archives.outside() + QStringLiteral("/keep")),
                 QByteArrayLiteral("keep"));
        QCOMPARE(readFile(installer->executablePath()), QByteArrayLiteral("old"));
    }

    void viewModelJoinsOneInstall()
    {
        Fixture f;
        f.serve(f.archives.make(Archive::good), {}, 4 * 1024, 5);
        QztInstallerViewModel model(f.installer());
        QSignalSpy flights(&model, &QztInstallerViewModel::inFlightTaskChanged);

        std::optional<InstallReceipt> first;
        std::optional<InstallReceipt> second;
        QztInstallerViewModel::StateKind during = QztInstallerViewModel::StateKind::idle;
        bool inFlight = false;
        auto both = [&]() -> QCoro::Task<> {
            auto a = model.install();
            during = model.stateKind();
            inFlight = model.hasInFlightTask();
            auto b = model.install();
            first = co_await a;
            second = co_await b;
        };
        wait(both());
        QCOMPARE(during, QztInstallerViewModel::StateKind::installing);
        QVERIFY(inFlight);

        QVERIFY(first);
        QVERIFY(second);
        QCOMPARE(first, second);
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
        QVERIFY(model.isInstalled());
        QCOMPARE(model.installedVersion(), std::optional<QString>(kVersion));
        QVERIFY(!model.hasInFlightTask());
        QCOMPARE(flights.count(), 2);

        // A report that arrives after the end changes nothing.
        model.applyProgress({InstallStage::finalizing, {}});
        QTest::qWait(20);
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
    }

    void viewModelFailureAndClear()
    {
        Fixture f;
        const QByteArray data = f.archives.make(Archive::good);
        f.serve(data, QByteArrayLiteral("other bytes"));
        QztInstallerViewModel model(f.installer());
        wait(model.loadInstalledReceipt());
        QVERIFY(!model.isInstalled());

        std::optional<InstallReceipt> first;
        std::optional<InstallReceipt> second;
        QztInstallerViewModel::StateKind during = QztInstallerViewModel::StateKind::idle;
        auto both = [&]() -> QCoro::Task<> {
            auto a = model.install();
            // Dismissing while an install runs changes nothing.
            model.clearFailure();
            during = model.stateKind();
            auto b = model.install();
            first = co_await a;
            second = co_await b;
        };
        wait(both());
        QCOMPARE(during, QztInstallerViewModel::StateKind::installing);
        QVERIFY(!first && !second);
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::failed);
        QCOMPARE(model.state().failedStage, InstallStage::verifying);
        QCOMPARE(model.stageName(), QStringLiteral("verifying"));
        QVERIFY(model.failureMessage());
        QVERIFY(model.failureMessage()->contains(digestOf(data)));
        QVERIFY(!model.hasInFlightTask());

        model.clearFailure();
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
        QVERIFY(!model.failureMessage());

        // A retry after the server was fixed installs.
        f.serve(data);
        QztInstallerViewModel fixed(f.installer());
        QVERIFY(wait(fixed.install()));
        QVERIFY(fixed.isInstalled());
    }

    void viewModelCancel()
    {
        Fixture f;
        f.installOld();
        QByteArray data = f.archives.make(Archive::good);
        data.append(QByteArray(256 * 1024, '\0'));
        f.serve(data, {}, 8 * 1024, 20);
        QztInstallerViewModel model(f.installer());
        wait(model.loadInstalledReceipt());
        QCOMPARE(model.installedReceipt(), Fixture::oldReceipt());

        connect(&model, &QztInstallerViewModel::stateChanged, &model, [&model] {
            if (model.downloadFraction() > 0)
                model.cancel();
        });
        QVERIFY(!wait(model.install()));
        QCOMPARE(model.stateKind(), QztInstallerViewModel::StateKind::idle);
        QVERIFY(!model.failureMessage());
        QVERIFY(!model.hasInFlightTask());
        // The earlier receipt is kept.
        QCOMPARE(model.installedReceipt(), Fixture::oldReceipt());
    }

    void viewModelReloadsReceipt()
    {
        Fixture f;
        f.installOld();
        QztInstallerViewModel model(f.installer());
        wait(model.loadInstalledReceipt());
        QCOMPARE(model.installedVersion(), std::optional<QString>(QStringLiteral("v1.0.0")));
        QCOMPARE(model.pinnedVersion(), kVersion);
        QFile::remove(f.root + QStringLiteral("/qzt.installed.json"));
        wait(model.loadInstalledReceipt());
        QVERIFY(!model.isInstalled());
    }

    void needsReinstall_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("installed"); // null: nothing installed
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<bool>("reinstall");

        QTest::newRow("switched off") << false << "v1"
                                      << "v2" << false;
        QTest::newRow("nothing installed") << true << QString() << "v2" << false;
        QTest::newRow("same") << true << "v1.2"
                              << "v1.2" << false;
        QTest::newRow("case, blanks and v") << true << " V1.2\n"
                                            << "v1.2" << false;
        QTest::newRow("missing v") << true << "1.2"
                                   << "v1.2" << false;
        QTest::newRow("only one v dropped") << true << "vv1.2"
                                            << "v1.2" << true;
        QTest::newRow("different") << true << "v1.2"
                                   << "v1.3" << true;
    }

    void needsReinstall()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, installed);
        QFETCH(QString, pinned);
        QFETCH(bool, reinstall);
        const std::optional<QString> version =
                installed.isNull() ? std::nullopt : std::optional<QString>(installed);
        QCOMPARE(MemoryEngineReconcile::needsReinstall(enabled, version, pinned), reinstall);
    }
};

QTEST_GUILESS_MAIN(QztInstallerTest)
#include "tst_qzt_installer.moc"
