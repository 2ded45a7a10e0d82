// The Linux update backend against a release feed on loopback, driven through
// the update view model as the window drives it: a newer release found,
// downloaded, offered and installed over a self-contained install; tampered
// and foreign-signed archives refused before anything is unpacked; up to
// date; a feed that is missing, unreadable, silent or unreachable; the feed
// settings; installing where the copy cannot replace itself.
#include "../engine/ReleaseServer.h"
#include "../engine/TarBuilder.h"
#include "UpdateSigningKey.h"
#include "app/updates/LinuxUpdateBackend.h"
#include "app/updates/UpdaterViewModel.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "support/FreePort.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using vantor::app::LinuxUpdateBackend;
using vantor::app::UpdateFeedSettings;
using vantor::app::UpdateInstallLayout;
using vantor::app::UpdaterViewModel;
using vantor::test::TarEntry;

namespace {

const QByteArray newExecutable = QByteArrayLiteral("#!/bin/sh\necho 0.5.0\n");

QByteArray releaseArchive()
{
    return vantor::test::tarGz({{u".vantor-self-contained"_qs, TarEntry::file, {}, {}, 0644},
                                {u"bin"_qs, TarEntry::folder, {}, {}, 0755},
                                {u"bin/vantor-dadeziz"_qs, TarEntry::file, newExecutable, {}, 0755},
                                {u"share/notes.txt"_qs, TarEntry::file, "new", {}, 0644}});
}

QByteArray hexDigest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray feedJson(qint64 build, const QUrl &archive, const QByteArray &digest,
                    const QByteArray &signature)
{
    return QJsonDocument(QJsonObject {{u"version"_qs, u"0.5.0"_qs},
                                      {u"build"_qs, build},
                                      {u"url"_qs, archive.toString()},
                                      {u"sha256"_qs, QString::fromLatin1(digest)},
                                      {u"signature"_qs, QString::fromLatin1(signature.toBase64())}})
            .toJson(QJsonDocument::Compact);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestUpdateBackendE2E : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<ReleaseServer> m_server;
    vantor::test::UpdateSigningKey m_key;
    QString m_root;
    QStringList m_relaunched;
    int m_quits = 0;

    QString staging() const { return m_dir->filePath(u"staging"_qs); }
    QUrl feedURL() const { return m_server->baseURL().resolved(QUrl(u"feed.json"_qs)); }
    QUrl archiveURL() const { return m_server->baseURL().resolved(QUrl(u"vantor.tar.gz"_qs)); }

    void serveRelease(qint64 build, const QByteArray &archive, const QByteArray &digest,
                      const QByteArray &signature)
    {
        m_server->setRoute(u"/releases/feed.json"_qs,
                           {200, feedJson(build, archiveURL(), digest, signature)});
        m_server->setRoute(u"/releases/vantor.tar.gz"_qs, {200, archive});
    }

    LinuxUpdateBackend::Options options()
    {
        LinuxUpdateBackend::Options options;
        options.defaults = m_defaults.get();
        options.currentBuild = 70;
        options.installRoot = m_root;
        options.stagingFolder = staging();
        options.feedTimeout = std::chrono::milliseconds(500);
        options.firstCheckDelay = std::chrono::hours(1);
        options.relaunch = [this](const QString &executable) {
            m_relaunched << executable;
            return true;
        };
        options.quit = [this] { ++m_quits; };
        return options;
    }

    std::unique_ptr<UpdaterViewModel> makeUpdater(LinuxUpdateBackend::Options options)
    {
        auto updater = std::make_unique<UpdaterViewModel>(
                std::make_unique<LinuxUpdateBackend>(std::move(options)));
        updater->setShortVersionProvider([] { return u"0.4.9"_qs; });
        updater->startUpdater();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(updater->canCheckForUpdates(), 20000); }();
        return updater;
    }

    static LinuxUpdateBackend *backendOf(UpdaterViewModel &updater)
    {
        return static_cast<LinuxUpdateBackend *>(updater.backend());
    }

    // The user's check, waited for to its end.
    static void userCheck(UpdaterViewModel &updater)
    {
        QSignalSpy finished(backendOf(updater), &LinuxUpdateBackend::checkFinished);
        updater.requestUpdateCheck();
        QVERIFY(finished.wait(30000));
        QCoreApplication::processEvents(); // the queued reports
    }

    bool installUntouched() const
    {
        return readAll(m_root + u"/bin/vantor-dadeziz"_qs) == "old"
                && QFile::exists(m_root + u"/old-only.txt"_qs);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<platform::Defaults>(m_dir->filePath(u"settings.ini"_qs));
        m_server = std::make_unique<ReleaseServer>();
        m_relaunched.clear();
        m_quits = 0;
        m_root = m_dir->filePath(u"install/vantor-dadeziz"_qs);
        QVERIFY(QDir().mkpath(m_root + u"/bin"_qs));
        platform::writeFileAtomically(m_root + u"/bin/vantor-dadeziz"_qs, "old");
        platform::writeFileAtomically(m_root + u"/old-only.txt"_qs, "old");
        platform::writeFileAtomically(m_root + u"/.vantor-self-contained"_qs, {});
        m_defaults->setValue(QLatin1String(UpdateFeedSettings::feedAddressKey),
                             feedURL().toString());
        m_defaults->setValue(QLatin1String(UpdateFeedSettings::publicKeyKey),
                             QString::fromLatin1(m_key.publicKey.toBase64()));
    }

    void newerReleaseIsOfferedThenInstalled()
    {
        const QByteArray archive = releaseArchive();
        serveRelease(71, archive, hexDigest(archive), m_key.sign(archive));
        const auto updater = makeUpdater(options());

        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->updateReady(), 20000);
        QCOMPARE(updater->pendingUpdateVersionText(), u"0.5.0"_qs);
        QVERIFY(!updater->alertShowing());
        QCOMPARE(readAll(staging() + u"/vantor-dadeziz-71.tar.gz"_qs), archive);
        QVERIFY(installUntouched());

        // The same release found again is offered from the staging folder.
        userCheck(*updater);
        QCOMPARE(m_server->requests().count(u"/releases/vantor.tar.gz"_qs), 1);
        // Unless it is gone from there.
        QVERIFY(QFile::remove(staging() + u"/vantor-dadeziz-71.tar.gz"_qs));
        userCheck(*updater);
        QCOMPARE(m_server->requests().count(u"/releases/vantor.tar.gz"_qs), 2);
        QTRY_VERIFY_WITH_TIMEOUT(updater->updateReady(), 20000);

        QSignalSpy failed(updater.get(), &UpdaterViewModel::installFailed);
        updater->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(m_quits, 1, 20000);
        QVERIFY(failed.isEmpty());
        QVERIFY(!updater->updateReady());
        QCOMPARE(m_relaunched, QStringList {m_root + u"/bin/vantor-dadeziz"_qs});
        QCOMPARE(readAll(m_root + u"/bin/vantor-dadeziz"_qs), newExecutable);
        QVERIFY(QFileInfo(m_root + u"/bin/vantor-dadeziz"_qs).isExecutable());
        QCOMPARE(readAll(m_root + u"/share/notes.txt"_qs), "new");
        QVERIFY(!QFile::exists(m_root + u"/old-only.txt"_qs));
        // Nothing of the unpacking or of the old tree is left beside it.
        QCOMPARE(QDir(m_dir->filePath(u"install"_qs))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {u"vantor-dadeziz"_qs});
    }

    void refusedChecksTellWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("digest mismatch") << u"digest"_qs << u"The downloaded update is damaged."_qs;
        QTest::newRow("foreign signature")
                << u"signature"_qs << u"The downloaded update is not signed by Vantor."_qs;
        QTest::newRow("archive missing")
                << u"archive404"_qs << u"The release download failed: HTTP 404"_qs;
        QTest::newRow("feed missing")
                << u"feed404"_qs << u"The update server answered HTTP 404."_qs;
        QTest::newRow("feed unreadable")
                << u"garbage"_qs << u"The update feed could not be read."_qs;
        QTest::newRow("feed silent")
                << u"stall"_qs << u"The update server did not answer in time."_qs;
        QTest::newRow("feed too large")
                << u"huge"_qs << u"The update feed is larger than expected."_qs;
    }

    void refusedChecksTellWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QByteArray archive = releaseArchive();
        const vantor::test::UpdateSigningKey other;
        if (kind == u"digest")
            serveRelease(71, archive + "x", hexDigest(archive), m_key.sign(archive + "x"));
        else if (kind == u"signature")
            serveRelease(71, archive, hexDigest(archive), other.sign(archive));
        else
            serveRelease(71, archive, hexDigest(archive), m_key.sign(archive));
        if (kind == u"archive404")
            m_server->setRoute(u"/releases/vantor.tar.gz"_qs, {404, "gone"});
        if (kind == u"feed404")
            m_server->setRoute(u"/releases/feed.json"_qs, {404, "gone"});
        if (kind == u"garbage")
            m_server->setRoute(u"/releases/feed.json"_qs, {200, "<html>"});
        if (kind == u"stall")
            m_server->setRoute(u"/releases/feed.json"_qs, {200, "{}", 0, 0, true});
        if (kind == u"huge")
            m_server->setRoute(u"/releases/feed.json"_qs,
                               {200, QByteArray(LinuxUpdateBackend::maximumFeedBytes + 10, ' ')});
        const auto updater = makeUpdater(options());

        // A silent server is ended by the feed's time limit, which its
        // message names.
        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->alertShowing(), 20000);
        QVERIFY(updater->alertIsWarning());
        QCOMPARE(updater->alertTitle(), u"Update check failed"_qs);
        QCOMPARE(updater->alertMessage(), message);
        QVERIFY(!updater->updateReady());
        // A refused archive is not kept, and nothing was unpacked or run.
        QVERIFY(QDir(staging()).entryList(QDir::Files).isEmpty());
        QVERIFY(installUntouched());
        QVERIFY(m_relaunched.isEmpty());
        // The next check can start.
        QTRY_VERIFY_WITH_TIMEOUT(updater->canCheckForUpdates(), 20000);
    }

    void upToDate()
    {
        const QByteArray archive = releaseArchive();
        serveRelease(70, archive, hexDigest(archive), m_key.sign(archive));
        const auto updater = makeUpdater(options());

        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->alertShowing(), 20000);
        QVERIFY(!updater->alertIsWarning());
        QCOMPARE(updater->alertTitle(), u"You're up to date"_qs);
        QCOMPARE(updater->alertMessage(), u"Vantor Dadeziz 0.4.9 is the latest version."_qs);
        QCOMPARE(m_server->requests(), QStringList {u"/releases/feed.json"_qs});
    }

    void serverDown()
    {
        m_defaults->setValue(QLatin1String(UpdateFeedSettings::feedAddressKey),
                             u"http://127.0.0.1:%1/feed.json"_qs.arg(vantor::test::closedPort()));
        const auto updater = makeUpdater(options());

        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->alertShowing(), 20000);
        QCOMPARE(updater->alertTitle(), u"Update check failed"_qs);
        QVERIFY2(updater->alertMessage().startsWith(u"The update server could not be reached: "_qs),
                 qPrintable(updater->alertMessage()));
    }

    // Without automatic downloads: the scheduled check only looks, the
    // user's interactive check downloads and tells its result itself.
    void withoutAutomaticDownloads()
    {
        const QByteArray archive = releaseArchive();
        LinuxUpdateBackend::Options scheduled = options();
        scheduled.firstCheckDelay = std::chrono::milliseconds(0);
        m_defaults->setValue(QLatin1String(UpdaterViewModel::automaticDownloadsKey), false);
        serveRelease(71, archive, hexDigest(archive), m_key.sign(archive));
        const auto updater = makeUpdater(scheduled);
        QVERIFY(!updater->automaticDownloadsEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(), QStringList {u"/releases/feed.json"_qs},
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(updater->canCheckForUpdates(), 20000);
        QVERIFY(!updater->updateReady());
        QVERIFY(!updater->alertShowing());

        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->updateReady(), 20000);
        QVERIFY(!updater->alertShowing());

        serveRelease(71, archive, hexDigest(archive), m_key.sign(archive));
        const auto upToDate = makeUpdater([&] {
            LinuxUpdateBackend::Options current = options();
            current.currentBuild = 71;
            return current;
        }());
        userCheck(*upToDate);
        QTRY_VERIFY_WITH_TIMEOUT(upToDate->alertShowing(), 20000);
        QCOMPARE(upToDate->alertTitle(), u"You're up to date"_qs);
    }

    // A copy that is not a self-contained install (a distribution package,
    // a build folder) is never replaced: the install fails with the reason
    // and the update stays offered.
    void installRefusedWhereTheCopyCannotReplaceItself()
    {
        const QByteArray archive = releaseArchive();
        serveRelease(71, archive, hexDigest(archive), m_key.sign(archive));
        LinuxUpdateBackend::Options packaged = options();
        packaged.installRoot.reset();
        const auto updater = makeUpdater(packaged);
        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->updateReady(), 20000);

        QSignalSpy failed(updater.get(), &UpdaterViewModel::installFailed);
        updater->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QCOMPARE(updater->alertTitle(), u"Update failed"_qs);
        QVERIFY(updater->alertMessage().contains(u"cannot update itself"_qs));
        QVERIFY(updater->updateReady());
        QCOMPARE(m_quits, 0);
        QVERIFY(installUntouched());

        // An archive without the install's marker is refused after
        // unpacking, and the install is left as it was.
        const QByteArray partial = vantor::test::tarGz(
                {{u"bin/vantor-dadeziz"_qs, TarEntry::file, newExecutable, {}, 0755}});
        serveRelease(72, partial, hexDigest(partial), m_key.sign(partial));
        const auto second = makeUpdater(options());
        userCheck(*second);
        QTRY_VERIFY_WITH_TIMEOUT(second->updateReady(), 20000);
        QSignalSpy secondFailed(second.get(), &UpdaterViewModel::installFailed);
        second->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(secondFailed.size(), 1, 20000);
        QVERIFY(second->alertMessage().contains(u"complete copy"_qs));
        QVERIFY(installUntouched());
        QCOMPARE(QDir(m_dir->filePath(u"install"_qs))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                         .size(),
                 1);
    }

    // The staged archive changed after it was offered: the install checks
    // it again and refuses it before unpacking anything.
    void archiveChangedAfterTheOfferIsRefused()
    {
        const QByteArray archive = releaseArchive();
        serveRelease(71, archive, hexDigest(archive), m_key.sign(archive));
        const auto updater = makeUpdater(options());
        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->updateReady(), 20000);
        platform::writeFileAtomically(
                staging() + u"/vantor-dadeziz-71.tar.gz"_qs,
                vantor::test::tarGz(
                        {{u".vantor-self-contained"_qs, TarEntry::file, {}, {}, 0644}}));

        QSignalSpy failed(updater.get(), &UpdaterViewModel::installFailed);
        updater->installNow();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QCOMPARE(updater->alertTitle(), u"Update failed"_qs);
        QCOMPARE(updater->alertMessage(), u"The downloaded update is damaged."_qs);
        QVERIFY(updater->updateReady());
        QVERIFY(installUntouched());
        QCOMPARE(m_quits, 0);
    }

    // Scheduled checks fail silently; the next user check still tells.
    void scheduledFailureIsSilent()
    {
        m_server->setRoute(u"/releases/feed.json"_qs, {404, "gone"});
        LinuxUpdateBackend::Options scheduled = options();
        scheduled.firstCheckDelay = std::chrono::milliseconds(0);
        const auto updater = makeUpdater(scheduled);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(updater->canCheckForUpdates(), 20000);
        QCoreApplication::processEvents();
        QVERIFY(!updater->alertShowing());

        userCheck(*updater);
        QTRY_VERIFY_WITH_TIMEOUT(updater->alertShowing(), 20000);
        QCOMPARE(updater->alertTitle(), u"Update check failed"_qs);
    }

    void feedSettings_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("usable");
        const QString key =
                QString::fromLatin1(vantor::test::UpdateSigningKey().publicKey.toBase64());
        QTest::newRow("https") << u"https://releases.example.org/feed.json"_qs << key << true;
        QTest::newRow("loopback http") << u"http://127.0.0.1:9/feed.json"_qs << key << true;
        QTest::newRow("remote http") << u"http://releases.example.org/feed.json"_qs << key << false;
        QTest::newRow("no address") << QString() << key << false;
        QTest::newRow("short key") << u"https://releases.example.org/feed.json"_qs
                                   << QString::fromLatin1(QByteArray(16, 'k').toBase64()) << false;
        QTest::newRow("not base64")
                << u"https://releases.example.org/feed.json"_qs << u"k*y"_qs << false;
    }

    void feedSettings()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        QFETCH(bool, usable);
        m_defaults->setValue(QLatin1String(UpdateFeedSettings::feedAddressKey), address);
        m_defaults->setValue(QLatin1String(UpdateFeedSettings::publicKeyKey), key);
        QCOMPARE(UpdateFeedSettings::read(*m_defaults).isUsable(), usable);

        // A backend follows the settings as they change.
        m_defaults->remove(QLatin1String(UpdateFeedSettings::feedAddressKey));
        LinuxUpdateBackend backend(options());
        backend.start();
        QVERIFY(!backend.canCheckForUpdates());
        QSignalSpy changed(&backend, &LinuxUpdateBackend::canCheckForUpdatesChanged);
        m_defaults->setValue(QLatin1String(UpdateFeedSettings::feedAddressKey), address);
        QCOMPARE(backend.canCheckForUpdates(), usable);
        QCOMPARE(changed.size(), usable ? 1 : 0);
    }

    // The view model (and its backend) gone while the feed is still
    // coming: nothing is reported and nothing breaks.
    void destroyedDuringCheck()
    {
        m_server->setRoute(u"/releases/feed.json"_qs, {200, "{}", 0, 0, true});
        auto updater = makeUpdater(options());
        updater->requestUpdateCheck();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 20000);
        updater.reset();
        QTest::qWait(700); // past the feed's time limit
        QVERIFY(m_relaunched.isEmpty());
    }

    void runningInstallRootNeedsTheMarker()
    {
        // The test program is not a self-contained install.
        QVERIFY(!UpdateInstallLayout::runningInstallRoot());
    }
};

QTEST_GUILESS_MAIN(TestUpdateBackendE2E)
#include "tst_update_backend_e2e.moc"
