/*
 * Sits between an update backend and the interface. The backend's delegate callbacks become queued
 * calls on this object's thread, which change the pending update or add to a short queue of
 * alerts, the first of which is shown. A user's check in the background sets a shared flag that
 * decides whether its result is told or kept silent. An offered update leaves its install action
 * here; installNow takes it out, runs it as a coroutine and puts it back if it fails and no newer
 * one has come.
 */
#include "app/updates/UpdaterViewModel.h"

#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcUpdates, "updates")

namespace {

// Runs `work` on the view model's thread soon after, if it still exists.
void onUpdaterThread(const QPointer<UpdaterViewModel> &target, std::function<void()> work)
{
    if (!target)
        return;
    QMetaObject::invokeMethod(
            target.data(),
            [target, work = std::move(work)] {
                // Tested again inside the queued call, because the object can be destroyed between
                // posting and running.
                if (target)
                    work();
            },
            Qt::QueuedConnection);
}

} // namespace

UpdaterViewModel::UpdaterViewModel(QObject *parent)
    : UpdaterViewModel(&platform::Defaults::standard(), parent)
{
}

UpdaterViewModel::UpdaterViewModel(platform::Defaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

UpdaterViewModel::UpdaterViewModel(std::unique_ptr<UpdateBackend> backend, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
    wireBackend();
}

UpdaterViewModel::~UpdaterViewModel()
{
    // The backend's callbacks hold this object weakly; drop them first.
    if (m_backend)
        m_backend->setDelegate({});
}

void UpdaterViewModel::wireBackend()
{
    if (!m_backend)
        return;
    const QPointer<UpdaterViewModel> self(this);
    const std::shared_ptr<bool> userCheck = m_userInitiatedCheck;
    connect(m_backend.get(), &UpdateBackend::canCheckForUpdatesChanged, this, [self] {
        // The state is read when the queued call runs, not when the signal arrives, so several
        // signals in a row end on the latest value.
        onUpdaterThread(self, [self] {
            self->setCanCheckForUpdates(self->m_backend->canCheckForUpdates());
        });
    });
    connect(m_backend.get(), &UpdateBackend::automaticDownloadsEnabledChanged, this,
            &UpdaterViewModel::automaticDownloadsEnabledChanged);
    // A backend without windows of its own tells its interactive checks here.
    connect(m_backend.get(), &UpdateBackend::interactiveCheckReported, this,
            [this](bool warning, const QString &title, const QString &message) {
                pushAlert({warning, title, message});
            });

    UpdateBackendDelegate delegate;
    delegate.willInstallOnQuit = [self](const UpdateItem &item, UpdateInstallAction install) {
        onUpdaterThread(self, [self, item, install = std::move(install)]() mutable {
            self->updateReadyToInstall(item, std::move(install));
        });
    };
    delegate.didFindValidUpdate = [self] {
        onUpdaterThread(self, [self] { self->checkCompleted(CheckOutcome::UpdateFound, {}); });
    };
    delegate.didNotFindUpdate = [self] {
        onUpdaterThread(self, [self] { self->checkCompleted(CheckOutcome::NoUpdate, {}); });
    };
    delegate.didAbortWithError = [self](const UpdateError &error) {
        // The backend's own "no update found" is not a failure, and says
        // nothing even after the user's check.
        if (error.isNoUpdateFound())
            return;
        // The error is passed by reference and may be gone when the queued call runs, so its text
        // is copied out now.
        const QString text = error.message();
        onUpdaterThread(self, [self, text] { self->checkCompleted(CheckOutcome::Failed, text); });
    };
    m_backend->setDelegate(std::move(delegate));
    // The first report arrives at once, as a queued one.
    onUpdaterThread(self,
                    [self] { self->setCanCheckForUpdates(self->m_backend->canCheckForUpdates()); });
}

bool UpdaterViewModel::automaticDownloadsEnabled() const
{
    if (m_backend)
        return m_backend->automaticDownloadsEnabled();
    // Downloads count as on without a store, and also when nothing is stored yet.
    return !m_defaults || m_defaults->boolValue(QLatin1String(automaticDownloadsKey), true);
}

void UpdaterViewModel::setAutomaticDownloadsEnabled(bool enabled)
{
    // With a backend the preference is the backend's own, and nothing is emitted here: the change
    // signal is the one it sends, passed on by wireBackend.
    if (m_backend) {
        if (enabled != m_backend->automaticDownloadsEnabled())
            m_backend->setAutomaticDownloadsEnabled(enabled);
        return;
    }
    if (!m_defaults || enabled == automaticDownloadsEnabled())
        return;
    m_defaults->setValue(QLatin1String(automaticDownloadsKey), enabled);
    Q_EMIT automaticDownloadsEnabledChanged();
}

void UpdaterViewModel::startUpdater()
{
    m_calls.append(QStringLiteral("startUpdater"));
    if (m_started)
        return;
    m_started = true;
    if (m_backend)
        m_backend->start();
}

void UpdaterViewModel::requestUpdateCheck()
{
    m_calls.append(QStringLiteral("requestUpdateCheck"));
    if (!m_backend)
        return;
    // In the background the result returns through the delegate, and the flag set here lets
    // checkCompleted show it. The interactive path leaves the flag alone, since its result comes
    // by another way.
    if (m_backend->automaticDownloadsEnabled()) {
        *m_userInitiatedCheck = true;
        m_backend->checkInBackground();
    } else {
        m_backend->checkInteractively();
    }
}

// A ready update answers the user's check, so the flag falls and a later background failure stays
// silent. The new action replaces one still held.
void UpdaterViewModel::updateReadyToInstall(const UpdateItem &item, UpdateInstallAction install)
{
    *m_userInitiatedCheck = false;
    m_installBlock = std::move(install);
    setPending(item.displayVersion.isEmpty() ? item.version : item.displayVersion, true);
}

void UpdaterViewModel::checkCompleted(CheckOutcome outcome, const QString &errorText)
{
    // UpdateFound leaves the flag set: the update is not ready yet, and a failure after this point
    // must still reach the user. Results of checks the user did not ask for end here in silence.
    if (!*m_userInitiatedCheck || outcome == CheckOutcome::UpdateFound)
        return;
    *m_userInitiatedCheck = false;
    if (outcome == CheckOutcome::NoUpdate) {
        const QString version =
                m_shortVersion ? m_shortVersion() : QCoreApplication::applicationVersion();
        pushAlert({false, qtTrId("You're up to date"),
                   qtTrId("Vantor Dadeziz %1 is the latest version.").arg(version)});
        return;
    }
    pushAlert({true, qtTrId("Update check failed"), errorText});
}

void UpdaterViewModel::installNow()
{
    m_calls.append(QStringLiteral("installNow"));
    if (!m_installBlock || m_installing)
        return;
    // Action and version are taken before setPending clears the properties, because its signals
    // can run handlers at once; one that calls installNow again finds no action and returns.
    UpdateInstallAction install = std::exchange(m_installBlock, {});
    const std::optional<QString> version = m_pendingUpdateVersion;
    setPending(std::nullopt, false);
    runInstall(this, std::move(install), version);
}

// Static with a QPointer because the object may be gone after the co_await. The parameters live in
// the coroutine frame, so the action outlasts the wait and can be offered again.
QCoro::Task<> UpdaterViewModel::runInstall(QPointer<UpdaterViewModel> self,
                                           UpdateInstallAction install,
                                           std::optional<QString> version)
{
    self->m_installing = true;
    std::optional<QString> failure;
    try {
        QCoro::Task<void> running = install();
        co_await std::move(running);
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    self->m_installing = false;
    if (!failure)
        co_return;
    qCWarning(lcUpdates) << "update install failed:" << *failure;
    // The update is still downloaded: offer it again, unless a newer one
    // arrived meanwhile.
    if (!self->m_installBlock) {
        self->m_installBlock = std::move(install);
        self->setPending(version, true);
    }
    self->pushAlert({true, qtTrId("Update failed"), *failure});
    Q_EMIT self->installFailed(*failure);
}

void UpdaterViewModel::setPending(std::optional<QString> version, bool ready)
{
    // Each property signals only on a real change. The version goes first, so its handlers still
    // read the old updateReady.
    if (m_pendingUpdateVersion != version) {
        m_pendingUpdateVersion = std::move(version);
        Q_EMIT pendingUpdateVersionChanged();
    }
    if (m_updateReady != ready) {
        m_updateReady = ready;
        Q_EMIT updateReadyChanged();
    }
}

void UpdaterViewModel::pushAlert(Alert alert)
{
    // With A, B, C and D queued, adding E removes B and leaves A, C, D, E.
    if (m_alerts.size() >= maximumQueuedAlerts)
        m_alerts.removeAt(1); // keep the one on screen, drop the oldest waiting
    m_alerts.append(std::move(alert));
    // The alert properties read the first entry alone, so an alert that joins behind it changes
    // nothing shown.
    if (m_alerts.size() == 1)
        Q_EMIT alertChanged();
}

std::optional<UpdaterViewModel::Alert> UpdaterViewModel::currentAlert() const
{
    if (m_alerts.isEmpty())
        return std::nullopt;
    return m_alerts.first();
}

void UpdaterViewModel::dismissAlert()
{
    if (m_alerts.isEmpty())
        return;
    m_alerts.removeFirst();
    Q_EMIT alertChanged();
}

void UpdaterViewModel::setShortVersionProvider(std::function<QString()> provider)
{
    m_shortVersion = std::move(provider);
}

void UpdaterViewModel::offerUpdate(const QString &version, std::function<void()> install)
{
    // The plain callback becomes a coroutine so that installNow runs it like a backend's action;
    // an exception it throws surfaces at the co_await in runInstall. An unset callback counts as a
    // successful install.
    m_installBlock = [install = std::move(install)]() -> QCoro::Task<void> {
        if (install)
            install();
        co_return;
    };
    setPending(version, true);
}

void UpdaterViewModel::setCanCheckForUpdates(bool can)
{
    if (m_canCheckForUpdates == can)
        return;
    m_canCheckForUpdates = can;
    Q_EMIT canCheckForUpdatesChanged();
}

} // namespace vantor::app
