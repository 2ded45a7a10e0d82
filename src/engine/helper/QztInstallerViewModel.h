#pragma once

#include "engine/helper/QztInstaller.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vantor {

// One running install that several callers may wait on.
class QztInstallFlight : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    std::optional<InstallReceipt> result;
    CancellationToken cancellation;

Q_SIGNALS:
    void finished();
};

// The main-thread face of the helper installer: the install state, the
// installed receipt, at most one install at a time (a second request joins the
// running one), cancel and dismissal of a failure.
class QztInstallerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StateKind stateKind READ stateKind NOTIFY stateChanged)
    // While installing: the running stage; after a failure: the failed one.
    Q_PROPERTY(QString stage READ stageName NOTIFY stateChanged)
    // The fraction of the download received, or -1 outside the download.
    Q_PROPERTY(double downloadFraction READ downloadFraction NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessageText NOTIFY stateChanged)
    Q_PROPERTY(bool isInstalling READ isInstalling NOTIFY stateChanged)
    Q_PROPERTY(bool isInstalled READ isInstalled NOTIFY installedReceiptChanged)
    Q_PROPERTY(QString installedVersion READ installedVersionText NOTIFY installedReceiptChanged)
    Q_PROPERTY(QString pinnedVersion READ pinnedVersion CONSTANT)
    Q_PROPERTY(QString executablePath READ executablePath CONSTANT)
    Q_PROPERTY(bool hasInFlightTask READ hasInFlightTask NOTIFY inFlightTaskChanged)

public:
    enum class StateKind { installing, failed, idle };
    Q_ENUM(StateKind)

    struct State
    {
        StateKind kind = StateKind::idle;
        // installing: the last report.
        InstallProgress progress;
        // failed: the stage and the underlying error's description.
        InstallStage failedStage = InstallStage::downloading;
        QString message;

        static State idle() { return {}; }
        static State installing(InstallProgress progress)
        {
            return {StateKind::installing, progress, InstallStage::downloading, {}};
        }
        static State failed(InstallStage stage, QString message)
        {
            return {StateKind::failed, {}, stage, std::move(message)};
        }
        bool operator==(const State &) const = default;
    };

    explicit QztInstallerViewModel(std::shared_ptr<QztInstaller> installer,
                                   QObject *parent = nullptr);
    ~QztInstallerViewModel() override;

    const State &state() const { return m_state; }
    StateKind stateKind() const { return m_state.kind; }
    const std::optional<InstallReceipt> &installedReceipt() const { return m_installedReceipt; }
    const std::shared_ptr<QztInstaller> &installer() const { return m_installer; }
    const std::shared_ptr<QztInstallFlight> &inFlightTask() const { return m_inFlight; }
    bool hasInFlightTask() const { return m_inFlight != nullptr; }

    // From the receipt held, not the disk.
    bool isInstalled() const { return m_installedReceipt.has_value(); }
    bool isInstalling() const { return m_state.kind == StateKind::installing; }
    QString executablePath() const { return m_installer->executablePath(); }
    std::optional<QString> installedVersion() const;
    QString pinnedVersion() const { return m_installer->pin().version; }
    std::optional<QString> failureMessage() const;

    QString stageName() const;
    double downloadFraction() const;
    QString failureMessageText() const { return failureMessage().value_or(QString()); }
    QString installedVersionText() const { return installedVersion().value_or(QString()); }

    // Reads the receipt from disk; a missing one clears the receipt held.
    QCoro::Task<> loadInstalledReceipt();
    // Starts an install, or joins the one running. The new receipt, or none
    // when the install failed or was cancelled (see `state`). Never throws.
    QCoro::Task<std::optional<InstallReceipt>> install();
    // The same for the interface: starts or joins, without waiting.
    Q_INVOKABLE void startInstall();
    // Stops the download of the running install; later steps run to the end.
    Q_INVOKABLE void cancel();
    // From failed back to idle; nothing in any other state.
    Q_INVOKABLE void clearFailure();

    // Hands an installer report to the main thread; safe from any thread. A
    // report that arrives after the install ended changes nothing.
    void applyProgress(const InstallProgress &progress);

Q_SIGNALS:
    void stateChanged();
    void installedReceiptChanged();
    void inFlightTaskChanged();

private:
    QCoro::Task<> runInstall(std::shared_ptr<QztInstallFlight> flight);
    void finishInstall(const std::shared_ptr<QztInstallFlight> &flight,
                       const std::optional<InstallReceipt> &receipt, std::exception_ptr error);
    void setState(State state);
    void setInstalledReceipt(std::optional<InstallReceipt> receipt);

    State m_state;
    std::optional<InstallReceipt> m_installedReceipt;
    std::shared_ptr<QztInstaller> m_installer;
    std::shared_ptr<QztInstallFlight> m_inFlight;
};

// Whether the installed helper is another release than the pinned one.
struct MemoryEngineReconcile
{
    // False when switched off or nothing is installed; otherwise whether the
    // versions differ once trimmed, lower-cased and stripped of one leading
    // "v".
    static bool needsReinstall(bool enabled, const std::optional<QString> &installedVersion,
                               const QString &pinnedVersion);
};

} // namespace vantor
