/*
 * Turns installer runs into observable state for the interface. install() creates a shared flight
 * or joins the current one, and runInstall carries it through the installer, whose progress comes
 * back through the event loop. At the end finishInstall updates receipt and state first; only then
 * is the flight marked done and its waiters woken. Coroutines that may outlive the view model hold
 * the installer and flight by shared pointer and reach the view model through a QPointer.
 */
#include "engine/helper/QztInstallerViewModel.h"

#include "platform/Log.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

VANTOR_DEFINE_LOG(lcQztInstallerViewModel, "qztinstaller")

namespace vantor {

// The receipt starts out empty, so isInstalled() is false until loadInstalledReceipt() or an
// install has finished.
QztInstallerViewModel::QztInstallerViewModel(std::shared_ptr<QztInstaller> installer,
                                             QObject *parent)
    : QObject(parent)
    , m_installer(std::move(installer))
{
}

// Does not cancel a running install: runInstall owns what it needs and goes on to wake its
// waiters.
QztInstallerViewModel::~QztInstallerViewModel() = default;

std::optional<QString> QztInstallerViewModel::installedVersion() const
{
    if (!m_installedReceipt)
        return std::nullopt;
    return m_installedReceipt->version;
}

std::optional<QString> QztInstallerViewModel::failureMessage() const
{
    if (m_state.kind != StateKind::failed)
        return std::nullopt;
    return m_state.message;
}

QString QztInstallerViewModel::stageName() const
{
    switch (m_state.kind) {
    case StateKind::installing:
        return installStageName(m_state.progress.stage);
    case StateKind::failed:
        return installStageName(m_state.failedStage);
    case StateKind::idle:
        break;
    }
    return {};
}

double QztInstallerViewModel::downloadFraction() const
{
    // Only download reports carry a fraction, so the value goes from 0 towards 1 and drops to -1
    // once verifying is reported.
    if (m_state.kind != StateKind::installing || !m_state.progress.downloadFraction)
        return -1;
    return *m_state.progress.downloadFraction;
}

QCoro::Task<> QztInstallerViewModel::loadInstalledReceipt()
{
    // The file is read on a pool thread; the future is named before it is
    // awaited (GCC 12 mishandles temporaries in co_await expressions).
    const QPointer<QztInstallerViewModel> self(this);
    // The pool thread gets its own reference, so the installer survives even if the view model is
    // destroyed during the read.
    const std::shared_ptr<QztInstaller> installer = m_installer;
    QFuture<std::optional<InstallReceipt>> reading =
            QtConcurrent::run([installer] { return installer->installedReceipt(); });
    std::optional<InstallReceipt> receipt = co_await reading;
    if (self)
        self->setInstalledReceipt(std::move(receipt));
}

QCoro::Task<std::optional<InstallReceipt>> QztInstallerViewModel::install()
{
    // This local reference keeps the flight alive for the caller after finishInstall has reset
    // m_inFlight.
    std::shared_ptr<QztInstallFlight> flight = m_inFlight;
    if (!flight) {
        flight = std::make_shared<QztInstallFlight>();
        // Set before any signal goes out, so a slot that calls install() again joins this flight
        // instead of starting another.
        m_inFlight = flight;
        setState(State::installing({InstallStage::downloading, 0.0}));
        Q_EMIT inFlightTaskChanged();
        // Runs on by itself; every caller waits on the flight.
        runInstall(flight);
    }
    // QCoro tasks start at once, so runInstall may already have ended, for example when the
    // install root cannot be made. Its signal is then past, and waiting for it would never return.
    if (!flight->done) {
        auto finishing = qCoro(flight.get(), &QztInstallFlight::finished);
        co_await finishing;
    }
    // A copy for each caller: QCoro moves from an lvalue given to co_return.
    co_return std::optional<InstallReceipt>(flight->result);
}

void QztInstallerViewModel::startInstall()
{
    // Dropping the returned task does not stop the coroutine; it runs on detached.
    install();
}

void QztInstallerViewModel::cancel()
{
    // The state stays at installing until the download has actually stopped and finishInstall
    // runs.
    if (m_inFlight)
        m_inFlight->cancellation.cancel();
}

void QztInstallerViewModel::clearFailure()
{
    if (m_state.kind == StateKind::failed)
        setState(State::idle());
}

void QztInstallerViewModel::applyProgress(const InstallProgress &progress)
{
    // Always through the event loop, so a report never overtakes the end of
    // the install it belongs to on the main thread, and one posted for a view
    // model that is gone is dropped with it.
    QMetaObject::invokeMethod(
            this,
            [this, progress] {
                // A report still queued when the install ends finds the state idle or failed and
                // is dropped here, so it cannot bring back the installing state.
                if (m_state.kind == StateKind::installing)
                    setState(State::installing(progress));
            },
            Qt::QueuedConnection);
}

QCoro::Task<> QztInstallerViewModel::runInstall(std::shared_ptr<QztInstallFlight> flight)
{
    const QPointer<QztInstallerViewModel> self(this);
    // The installer stays alive for this install even if the view model goes.
    const std::shared_ptr<QztInstaller> installer = m_installer;
    std::optional<InstallReceipt> receipt;
    std::exception_ptr error;
    try {
        QztInstaller::ProgressFn onProgress = [self](const InstallProgress &progress) {
            if (self)
                self->applyProgress(progress);
        };
        // Named before it is awaited: GCC 12 mishandles temporaries inside
        // co_await expressions.
        QCoro::Task<InstallReceipt> installing =
                installer->install(onProgress, &flight->cancellation);
        receipt = co_await installing;
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        self->finishInstall(flight, receipt, error);
    // Both fields are set before the signal, because waiters read the result as soon as they
    // resume.
    flight->done = true;
    flight->result = receipt;
    Q_EMIT flight->finished();
}

void QztInstallerViewModel::finishInstall(const std::shared_ptr<QztInstallFlight> &flight,
                                          const std::optional<InstallReceipt> &receipt,
                                          std::exception_ptr error)
{
    if (receipt) {
        // The receipt goes first, so listeners to stateChanged already see the new version when
        // the state turns idle.
        setInstalledReceipt(receipt);
        setState(State::idle());
    } else {
        // Rethrowing sorts the error by type. A cancellation, bare or inside an InstallError,
        // leaves the state idle and logs no warning.
        State next = State::idle();
        try {
            std::rethrow_exception(error);
        } catch (const OperationCancelledError &) {
        } catch (const InstallError &e) {
            if (!e.isCancellation())
                next = State::failed(e.stage(), e.underlyingMessage());
        } catch (...) {
            // The install root or staging folder could not be made.
            next = State::failed(InstallStage::downloading, describeError(error));
        }
        if (next.kind == StateKind::failed)
            qCWarning(lcQztInstallerViewModel).noquote()
                    << QString(platform::LogLine(QStringLiteral("qztinstaller"),
                                                 QStringLiteral("install failed"))
                                       .kv(u"stage", installStageName(next.failedStage))
                                       .kv(u"error", next.message));
        setState(next);
    }
    if (m_inFlight == flight) {
        m_inFlight.reset();
        Q_EMIT inFlightTaskChanged();
    }
}

void QztInstallerViewModel::setState(State state)
{
    // Compares the whole state, so a download moving from 0.41 to 0.42 is signalled while a
    // repeated report is not.
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void QztInstallerViewModel::setInstalledReceipt(std::optional<InstallReceipt> receipt)
{
    if (m_installedReceipt == receipt)
        return;
    m_installedReceipt = std::move(receipt);
    Q_EMIT installedReceiptChanged();
}

namespace {

QString normalisedVersion(const QString &version)
{
    // Trimming and lower-casing come first so that the prefix test also catches " V1.2.0", which
    // becomes "1.2.0".
    QString text = version.trimmed().toLower();
    if (text.startsWith(u'v'))
        text.remove(0, 1);
    return text;
}

} // namespace

bool MemoryEngineReconcile::needsReinstall(bool enabled,
                                           const std::optional<QString> &installedVersion,
                                           const QString &pinnedVersion)
{
    if (!enabled || !installedVersion)
        return false;
    // Compares text, not order: "v1.4.0" equals "1.4.0", but an installed "1.5.0" against a pinned
    // "1.4.0" asks for a reinstall, and so does "1.4" against "1.4.0".
    return normalisedVersion(*installedVersion) != normalisedVersion(pinnedVersion);
}

} // namespace vantor
