/*
 * Checks a feed for a newer build, downloads and verifies its archive, and hands the delegate an
 * action that swaps it over the running install folder. The timers and the two public check calls
 * meet in check(), which lets one check run at a time; runCheck() then goes through fetchFeed(),
 * download() and offer(). Its coroutines may outlive the backend, so they hold the shared alive
 * flag or cancellation token and copies of the settings they need. The install action works from a
 * copied plan alone and verifies the archive a second time before unpacking. Nothing is checked
 * before start().
 */
#include "app/updates/LinuxUpdateBackend.h"

#include "app/updates/UpdaterViewModel.h"
#include "app/updates/WhatsNewController.h"
#include "engine/helper/HelperArchive.h"
#include "engine/helper/QztDownloader.h"
#include "platform/ApplicationTeardown.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/PathExchange.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include <unistd.h>

#ifndef VANTOR_UPDATE_FEED_URL
// A build may define the feed address itself; a value stored in the settings still takes
// precedence in UpdateFeedSettings::read.
#define VANTOR_UPDATE_FEED_URL ""
#endif
#ifndef VANTOR_UPDATE_PUBLIC_KEY
#define VANTOR_UPDATE_PUBLIC_KEY ""
#endif

namespace vantor::app {

namespace {

// Being noreturn, it can end a branch whose result is needed afterwards: verifyStagedArchive
// dereferences its optional right after such a branch.
[[noreturn]] void updateFailure(int code, const QString &text)
{
    throw UpdateError(QLatin1String(UpdateError::ownDomain), code, text);
}

// Deleter for the network objects of fetchFeed. That coroutine can be resumed from within the
// reply's own finished signal, where deleting the sender directly would pull it away under its
// emission.
struct DeleteLater
{
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

// Reads the staged archive (within the bound) and checks it against the
// feed's digest and signature. Blocking.
void verifyStagedArchive(const QString &path, const UpdateFeedEntry &entry,
                         const QByteArray &publicKey)
{
    // An empty result stands for both an oversized and an unreadable file, hence the one message
    // for the two. The bound also limits how much of the archive is held in memory.
    const std::optional<QByteArray> archive =
            platform::readFileUpTo(path, LinuxUpdateBackend::maximumArchiveBytes);
    if (!archive)
        updateFailure(LinuxUpdateBackend::archiveTooLarge,
                      QStringLiteral("The downloaded update is too large or could not be read."));
    entry.verifyArchive(*archive, publicKey);
}

// Runs `work` on the worker pool; what it throws is rethrown here.
template<typename Work>
QCoro::Task<> onWorkerPool(Work work)
{
    // The exception travels as the future's value, and a null pointer means success. Left to
    // QtConcurrent, an exception that is not a QException would arrive as QUnhandledException, and
    // the handlers for UpdateError further up would no longer match.
    QFuture<std::exception_ptr> running = QtConcurrent::run([work = std::move(work)] {
        try {
            work();
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr failure = co_await running;
    if (failure)
        std::rethrow_exception(failure);
}

// Returns an empty string when the folder can be replaced, otherwise the text for the user. The
// parent must be writable too, because the new tree is unpacked there and swapped in by name: for
// /opt/x both /opt/x and /opt are tested.
QString folderWritableRefusal(const QString &root)
{
    const QFileInfo folder(root);
    const QFileInfo parent(folder.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || !parent.isWritable())
        return QStringLiteral("Vantor Dadeziz cannot replace its folder %1: it is not "
                              "writable. Install the new version the way this copy was "
                              "installed.")
                .arg(root);
    return {};
}

// Everything an install needs, copied out of the backend, which may be gone
// by the time the user installs.
struct InstallPlan
{
    UpdateFeedEntry entry;
    QString archivePath;
    QByteArray publicKey;
    std::optional<QString> installRoot;
    std::function<bool(const QString &)> relaunch;
    std::function<void()> quit;
};

// The blocking part of an install: check the archive again (the staging
// folder is the user's and may have changed since the download), unpack it
// beside the install folder, check what came out and swap it in. The old
// tree is removed afterwards.
void replaceInstall(const InstallPlan &plan)
{
    // Precondition: installRoot is set. install() refuses a plan without one before it comes here.
    const QString root = *plan.installRoot;
    verifyStagedArchive(plan.archivePath, plan.entry, plan.publicKey);

    // The folder is made beside the root, in the parent that folderWritableRefusal has tested. The
    // fresh UUID keeps it apart from anything an interrupted install left behind, and mkdir fails
    // rather than reuse an existing folder.
    const QString unpacked = QFileInfo(root).absolutePath() + QStringLiteral("/.vantor-update-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkdir(unpacked))
        updateFailure(LinuxUpdateBackend::installFailed,
                      QStringLiteral("Cannot create the folder %1.").arg(unpacked));
    try {
        unpackHelperArchive(plan.archivePath, unpacked);
        // The marker and the executable are what runningInstallRoot looks for as well, so a tree
        // lacking either could not be recognised as an install later. Both are tested while the
        // current install is still in place.
        const QFileInfo marker(unpacked + u'/' + QLatin1String(UpdateInstallLayout::markerName));
        const QFileInfo executable(unpacked + u'/'
                                   + QLatin1String(UpdateInstallLayout::executablePath));
        if (!marker.isFile() || !executable.isFile() || !executable.isExecutable())
            updateFailure(LinuxUpdateBackend::installFailed,
                          QStringLiteral("The update does not hold a complete copy of Vantor "
                                         "Dadeziz."));
        // Up to here the installed tree is untouched, and a failure only throws the unpacked copy
        // away. After the exchange the path in unpacked stands for the old tree, which is why the
        // same path is removed below.
        platform::exchangeIntoPlace(unpacked, root);
    } catch (...) {
        QDir(unpacked).removeRecursively();
        throw;
    }
    // Now the old tree; the running process keeps what it has open.
    QDir(unpacked).removeRecursively();
    // Removing a folder that does not exist counts as success, so this needs no test of its own.
    QDir(unpacked + QStringLiteral(".previous")).removeRecursively();
}

// The cheap refusals come first, then the blocking replacement on the worker pool, then relaunch
// and quit. The plan is taken by value so that the coroutine owns it across its awaits.
QCoro::Task<void> install(InstallPlan plan)
{
    if (!plan.installRoot)
        updateFailure(LinuxUpdateBackend::notInstallable,
                      QStringLiteral("This copy of Vantor Dadeziz was not installed as a "
                                     "self-contained folder and cannot update itself. Install "
                                     "the new version the way this copy was installed."));
    const QString refusal = folderWritableRefusal(*plan.installRoot);
    if (!refusal.isEmpty())
        updateFailure(LinuxUpdateBackend::notInstallable, refusal);

    QCoro::Task<> replacing = onWorkerPool([plan] { replaceInstall(plan); });
    co_await replacing;

    // The path is the same as before the swap but now leads to the new version's executable.
    const QString executable =
            *plan.installRoot + u'/' + QLatin1String(UpdateInstallLayout::executablePath);
    // Relaunch comes before quit because the default one starts a helper that waits for this
    // process to end. If it fails, the application keeps running, with the new files already in
    // place.
    if (!plan.relaunch(executable))
        updateFailure(LinuxUpdateBackend::installFailed,
                      QStringLiteral("The new version is installed, but it could not be "
                                     "started. Start Vantor Dadeziz again."));
    plan.quit();
}

} // namespace

bool UpdateFeedSettings::isUsable() const
{
    return UpdateFeedEntry::isAcceptableAddress(feedAddress) && publicKey.size() == 32;
}

// Stored settings win over the build's values, which serve only when no value is stored. An
// unusable key leaves publicKey unset, so isUsable() turns checks off instead of an error being
// raised here.
UpdateFeedSettings UpdateFeedSettings::read(const platform::Defaults &defaults)
{
    UpdateFeedSettings settings;
    const QString address = defaults.string(QLatin1String(feedAddressKey))
                                    .value_or(QStringLiteral(VANTOR_UPDATE_FEED_URL))
                                    .trimmed();
    settings.feedAddress = QUrl(address, QUrl::StrictMode);
    const QString key = defaults.string(QLatin1String(publicKeyKey))
                                .value_or(QStringLiteral(VANTOR_UPDATE_PUBLIC_KEY))
                                .trimmed();
    // With this option one invalid character fails the whole key instead of being skipped. A
    // 32-byte key is 44 base64 characters, padding included.
    const auto decoded =
            QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == 32)
        settings.publicKey = decoded.decoded;
    return settings;
}

// Works out the install folder from the running executable: links are resolved, then two levels
// are taken off, so /opt/x/bin/y gives /opt/x. Empty when the layout or the marker does not match,
// and install() then refuses to replace anything.
std::optional<QString> UpdateInstallLayout::runningInstallRoot()
{
    const QString executable =
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (executable.isEmpty())
        return std::nullopt;
    const QString root = QFileInfo(QFileInfo(executable).absolutePath()).absolutePath();
    // The executable must be the one an install puts in place.
    if (executable != QFileInfo(root + u'/' + QLatin1String(executablePath)).canonicalFilePath()
        || !QFileInfo(root + u'/' + QLatin1String(markerName)).isFile())
        return std::nullopt;
    return root;
}

LinuxUpdateBackend::LinuxUpdateBackend(Options options, QObject *parent)
    : UpdateBackend(parent)
    , m_options(std::move(options))
    , m_cancel(std::make_shared<CancellationToken>())
{
    // Only hooks the caller left out get a default, so a caller can replace the relaunch and the
    // quit separately.
    if (!m_options.relaunch)
        m_options.relaunch = [](const QString &executable) {
            return relaunchAfterExit(executable, QCoreApplication::applicationPid());
        };
    if (!m_options.quit)
        m_options.quit = [] { QCoreApplication::quit(); };
    reloadSettings();
    // Without a settings object the feed settings stay empty, so checks are off, while automatic
    // downloads count as enabled.
    if (m_options.defaults) {
        connect(m_options.defaults, &platform::Defaults::changed, this, [this](const QString &key) {
            if (key == QLatin1String(UpdateFeedSettings::feedAddressKey)
                || key == QLatin1String(UpdateFeedSettings::publicKeyKey))
                reloadSettings();
            else if (key == QLatin1String(UpdaterViewModel::automaticDownloadsKey))
                Q_EMIT automaticDownloadsEnabledChanged();
        });
    }
    // The timers are only wired here; start() sets them going.
    m_firstCheck.setSingleShot(true);
    connect(&m_firstCheck, &QTimer::timeout, this, [this] { check(CheckKind::Scheduled); });
    connect(&m_schedule, &QTimer::timeout, this, [this] { check(CheckKind::Scheduled); });
}

LinuxUpdateBackend::~LinuxUpdateBackend()
{
    *m_alive = false;
    // The flag is cleared before the cancel, so a check that resumes because of it already finds
    // the backend gone and touches no member.
    m_cancel->cancel();
}

std::unique_ptr<LinuxUpdateBackend>
LinuxUpdateBackend::forThisApplication(platform::Defaults &defaults)
{
    Options options;
    options.defaults = &defaults;
    // An unknown build number becomes 0, so a feed entry with any build above 0 counts as newer.
    options.currentBuild = WhatsNewController::bundleBuildNumber().value_or(0);
    options.installRoot = UpdateInstallLayout::runningInstallRoot();
    options.stagingFolder = platform::Paths::cacheDir() + QStringLiteral("/updates");
    return std::make_unique<LinuxUpdateBackend>(std::move(options));
}

// With sh -c the arguments after the script become $0, the executable, and $1, the pid. kill -0
// sends no signal and only tests that the process exists. The loop gives up after 300 rounds of
// 0.1 s, about 30 seconds, and starts the executable either way. The result tells whether the
// shell was started, not whether the new version runs.
bool LinuxUpdateBackend::relaunchAfterExit(const QString &executable, qint64 pid)
{
    // The paths and the pid are arguments of the script, never part of it.
    static const QString script =
            QStringLiteral("i=0; while kill -0 \"$1\" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; "
                           "i=$((i+1)); done; exec \"$0\"");
    return QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), script, executable, QString::number(pid)});
}

void LinuxUpdateBackend::setDelegate(UpdateBackendDelegate delegate)
{
    m_delegate = std::move(delegate);
}

void LinuxUpdateBackend::start()
{
    if (m_started)
        return;
    m_started = true;
    Q_EMIT canCheckForUpdatesChanged();
    // Both timers count from now: one check after the first delay, then one per interval. They
    // also run while the settings are unusable, when check() just returns, so settings entered
    // later take effect without another start().
    m_firstCheck.start(m_options.firstCheckDelay);
    m_schedule.start(m_options.checkInterval);
}

bool LinuxUpdateBackend::canCheckForUpdates() const
{
    // The same three conditions guard check(). Code that changes one of them compares this answer
    // before and after, or announces it outright as start() does.
    return m_started && !m_checking && m_settings.isUsable();
}

bool LinuxUpdateBackend::automaticDownloadsEnabled() const
{
    return !m_options.defaults
            || m_options.defaults->boolValue(QLatin1String(UpdaterViewModel::automaticDownloadsKey),
                                             true);
}

void LinuxUpdateBackend::setAutomaticDownloadsEnabled(bool enabled)
{
    if (!m_options.defaults || enabled == automaticDownloadsEnabled())
        return;
    // The settings' change signal tells the observers.
    m_options.defaults->setValue(QLatin1String(UpdaterViewModel::automaticDownloadsKey), enabled);
}

void LinuxUpdateBackend::checkInBackground()
{
    check(CheckKind::Background);
}

void LinuxUpdateBackend::checkInteractively()
{
    check(CheckKind::Interactive);
}

void LinuxUpdateBackend::reloadSettings()
{
    const bool could = canCheckForUpdates();
    m_settings = m_options.defaults ? UpdateFeedSettings::read(*m_options.defaults)
                                    : UpdateFeedSettings();
    // An empty address simply means that no feed is set up and is not worth a warning.
    if (!m_settings.feedAddress.isEmpty() && !m_settings.isUsable())
        qCWarning(lcUpdates) << "the update feed settings are not usable (an https address and "
                                "a base64 Ed25519 key); checks are off";
    if (could != canCheckForUpdates())
        Q_EMIT canCheckForUpdatesChanged();
}

void LinuxUpdateBackend::setChecking(bool checking)
{
    const bool could = canCheckForUpdates();
    m_checking = checking;
    if (could != canCheckForUpdates())
        Q_EMIT canCheckForUpdatesChanged();
}

void LinuxUpdateBackend::reportInteractive(bool warning, const QString &title,
                                           const QString &message)
{
    Q_EMIT interactiveCheckReported(warning, title, message);
}

void LinuxUpdateBackend::check(CheckKind kind)
{
    // A request that comes while a check is running is dropped, not queued.
    if (!m_started || m_checking || !m_settings.isUsable())
        return;
    // Set before the coroutine starts, since it runs at once up to its first suspension. The task
    // returned by runCheck is not kept; a QCoro task goes on without it.
    setChecking(true);
    runCheck(kind);
}

QCoro::Task<> LinuxUpdateBackend::runCheck(CheckKind kind)
{
    // The flag is shared, so it can still be read when the backend is gone. It is tested after an
    // await before any member is used, and what is thrown or downloaded meanwhile goes into
    // locals.
    const std::shared_ptr<bool> alive = m_alive;
    std::optional<UpdateFeedEntry> entry;
    std::optional<Download> downloaded;
    std::exception_ptr failure;
    bool newer = false;
    try {
        QCoro::Task<QByteArray> fetching = fetchFeed(m_settings.feedAddress);
        const QByteArray feed = co_await fetching;
        if (!*alive)
            co_return;
        entry = UpdateFeedEntry::parse(feed);
        // Strictly greater: with build 120 running, a feed at 120 or 119 means up to date, and 121
        // is an update.
        newer = entry->build > m_options.currentBuild;
        // The automatic downloads setting holds back scheduled checks only. Such a check still
        // tells the delegate that an update exists but offers nothing to install.
        const bool wanted = kind != CheckKind::Scheduled || automaticDownloadsEnabled();
        if (newer && wanted) {
            // An archive offered earlier is used again if build and digest are unchanged and the
            // file still exists, so repeated checks do not download it anew. The same build
            // published with another digest is fetched again.
            if (m_offered && m_offered->entry.build == entry->build
                && m_offered->entry.sha256 == entry->sha256
                && QFileInfo::exists(m_offered->archivePath)) {
                downloaded = m_offered;
            } else {
                QCoro::Task<Download> downloading = download(*entry);
                downloaded = co_await downloading;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    // Cleared before anything is reported, so a handler that asks finds checks possible again.
    setChecking(false);

    if (failure) {
        // Rethrown only to sort the failure by type. A cancel is silent apart from checkFinished;
        // an error reaches the delegate whatever the kind of check, and the user only after an
        // interactive one. Other exceptions are wrapped as downloadFailed.
        try {
            std::rethrow_exception(failure);
        } catch (const OperationCancelledError &) {
        } catch (const UpdateError &error) {
            qCWarning(lcUpdates) << "update check failed:" << error.message();
            if (m_delegate.didAbortWithError)
                m_delegate.didAbortWithError(error);
            if (kind == CheckKind::Interactive)
                reportInteractive(true, qtTrId("Update check failed"), error.message());
        } catch (const std::exception &other) {
            const UpdateError error(QLatin1String(UpdateError::ownDomain), downloadFailed,
                                    describeError(other));
            qCWarning(lcUpdates) << "update check failed:" << error.message();
            if (m_delegate.didAbortWithError)
                m_delegate.didAbortWithError(error);
            if (kind == CheckKind::Interactive)
                reportInteractive(true, qtTrId("Update check failed"), error.message());
        }
        Q_EMIT checkFinished();
        co_return;
    }

    if (!newer) {
        if (m_delegate.didNotFindUpdate)
            m_delegate.didNotFindUpdate();
        if (kind == CheckKind::Interactive)
            reportInteractive(false, qtTrId("You're up to date"),
                              qtTrId("Vantor Dadeziz %1 is the latest version.")
                                      .arg(QCoreApplication::applicationVersion()));
        Q_EMIT checkFinished();
        co_return;
    }
    if (m_delegate.didFindValidUpdate)
        m_delegate.didFindValidUpdate();
    if (downloaded)
        offer(*downloaded);
    Q_EMIT checkFinished();
}

// Members are copied before the first await, as the backend may be destroyed during it. The size
// limit, the total time limit and a cancel each set their own flag and abort the reply; the flags
// then tell the aborts apart.
QCoro::Task<QByteArray> LinuxUpdateBackend::fetchFeed(QUrl address)
{
    const std::shared_ptr<CancellationToken> cancel = m_cancel;
    const std::chrono::milliseconds timeout = m_options.feedTimeout;

    const std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // A redirect may not leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The transfer timeout watches for a stall, while the timer below bounds the whole request.
    // With a limit of 30 s, a server sending a byte every 10 s would not trip the first but is
    // stopped by the second.
    request.setTransferTimeout(int(std::min<qint64>(timeout.count(), INT_MAX)));
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manager->get(request));
    QNetworkReply *r = reply.get();

    bool timedOut = false;
    bool tooLarge = false;
    bool cancelled = false;
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [&, r](qint64 received, qint64) {
        if (received <= maximumFeedBytes || tooLarge)
            return;
        tooLarge = true;
        // Queued, so the reply is not aborted in the middle of its own signal; the tooLarge flag
        // keeps this to one abort.
        QMetaObject::invokeMethod(
                r, [r] { r->abort(); }, Qt::QueuedConnection);
    });
    QTimer totalTimer;
    totalTimer.setSingleShot(true);
    QObject::connect(&totalTimer, &QTimer::timeout, r, [&, r] {
        timedOut = true;
        r->abort();
    });
    totalTimer.start(timeout);
    const QMetaObject::Connection cancelConnection =
            QObject::connect(cancel.get(), &CancellationToken::cancelled, r, [&, r] {
                cancelled = true;
                QMetaObject::invokeMethod(
                        r, [r] { r->abort(); }, Qt::QueuedConnection);
            });
    // A cancel signalled before the connection was made is not delivered to it, so the state is
    // asked as well.
    if (cancel->isCancelled())
        throw OperationCancelledError();

    // A reply that has already finished would not signal again, and waiting for it would not end.
    if (!r->isFinished()) {
        // Ended at quit as a cancel would: no event loop answers it then.
        const platform::EndsAtQuit waiting(r, r);
        auto finishing = qCoro(r, &QNetworkReply::finished);
        co_await finishing;
    }
    totalTimer.stop();
    QObject::disconnect(cancelConnection);
    // The reply lives on until its deferred deletion, while the connected lambdas refer to locals
    // of this coroutine.
    r->disconnect();

    // The order matters: all the aborts end as OperationCanceledError, so the cancel and the size
    // limit must be ruled out before that error is read as a timeout.
    if (cancelled)
        throw OperationCancelledError();
    if (tooLarge)
        updateFailure(feedUnavailable, QStringLiteral("The update feed is larger than expected."));
    // The transfer's own time limit aborts the request, which Qt reports
    // as cancelled.
    if (timedOut || r->error() == QNetworkReply::OperationCanceledError
        || r->error() == QNetworkReply::TimeoutError)
        updateFailure(feedUnavailable, QStringLiteral("The update server did not answer in time."));
    // Tested before the general error, because Qt reports a status such as 404 as a network error
    // too and the message should name the code. The status is invalid when no HTTP answer came,
    // and the error below then explains it.
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        updateFailure(feedUnavailable,
                      QStringLiteral("The update server answered HTTP %1.").arg(status.toInt()));
    if (r->error() != QNetworkReply::NoError)
        updateFailure(
                feedUnavailable,
                QStringLiteral("The update server could not be reached: %1").arg(r->errorString()));
    const QByteArray body = r->readAll();
    if (body.size() > maximumFeedBytes)
        updateFailure(feedUnavailable, QStringLiteral("The update feed is larger than expected."));
    co_return body;
}

QCoro::Task<LinuxUpdateBackend::Download> LinuxUpdateBackend::download(UpdateFeedEntry entry)
{
    // The local handle keeps the token alive for the downloader, which gets only a plain pointer,
    // even if the backend goes away meanwhile.
    const std::shared_ptr<CancellationToken> cancel = m_cancel;
    const QByteArray publicKey = m_settings.publicKey;
    const QString folder = m_options.stagingFolder;
    if (!platform::Paths::ensurePrivateDir(folder))
        updateFailure(installFailed, QStringLiteral("Cannot create the folder %1.").arg(folder));
    // Earlier archives are of no use any more.
    const QString name = QStringLiteral("vantor-dadeziz-%1.tar.gz").arg(entry.build);
    for (const QString &old :
         QDir(folder).entryList({QStringLiteral("vantor-dadeziz-*.tar.gz")}, QDir::Files)) {
        if (old != name)
            QFile::remove(folder + u'/' + old);
    }
    const QString path = folder + u'/' + name;

    DefaultDMGDownloader downloader(
            {m_options.downloadIdleTimeout, m_options.downloadTotalTimeout});
    QCoro::Task<> fetching = downloader.download(entry.url, path, {}, cancel.get());
    co_await fetching;

    // Nothing of it is unpacked or run before it matches the feed.
    try {
        QCoro::Task<> verifying = onWorkerPool(
                [path, entry, publicKey] { verifyStagedArchive(path, entry, publicKey); });
        co_await verifying;
    } catch (...) {
        // A rejected archive is removed at once, so it does not stay in the staging folder.
        QFile::remove(path);
        throw;
    }
    co_return Download {std::move(entry), path};
}

void LinuxUpdateBackend::offer(const Download &download)
{
    // Remembered even without a delegate to tell, so that the next check can reuse the archive.
    m_offered = download;
    if (!m_delegate.willInstallOnQuit)
        return;
    InstallPlan plan {download.entry,        download.archivePath, m_settings.publicKey,
                      m_options.installRoot, m_options.relaunch,   m_options.quit};
    // The lambda is no coroutine itself: it passes a copy of the plan to install(), whose frame
    // owns it. A running install therefore depends neither on the action object nor on the
    // backend.
    UpdateInstallAction action = [plan]() -> QCoro::Task<void> { return install(plan); };
    m_delegate.willInstallOnQuit(
            UpdateItem {download.entry.version, QString::number(download.entry.build)},
            std::move(action));
}

} // namespace vantor::app
