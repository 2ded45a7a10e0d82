#pragma once

#include "app/updates/UpdateBackend.h"
#include "platform/Log.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

VANTOR_DECLARE_LOG(lcUpdates)

// The application's one owner of the update backend: mirrors its state into
// three properties, runs the check the user asks for and tells the user its
// result, and keeps the backend's install action so that the update can be
// installed from our own interface (banner, tray card, settings).
//
// Without a backend (tests, builds without an update feed) it keeps the
// automatic-download preference in the user defaults, and `offerUpdate` and
// `setCanCheckForUpdates` stand in for the backend's reports.
class UpdaterViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The launch makes the one updater")
    Q_PROPERTY(bool updateReady READ updateReady NOTIFY updateReadyChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(QString pendingUpdateVersion READ pendingUpdateVersionText NOTIFY
                       pendingUpdateVersionChanged)
    Q_PROPERTY(bool automaticDownloadsEnabled READ automaticDownloadsEnabled WRITE
                       setAutomaticDownloadsEnabled NOTIFY automaticDownloadsEnabledChanged)
    Q_PROPERTY(bool alertShowing READ alertShowing NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(bool alertIsWarning READ alertIsWarning NOTIFY alertChanged)

public:
    static constexpr char automaticDownloadsKey[] = "updates.automaticDownloads";

    enum class CheckOutcome { UpdateFound, NoUpdate, Failed };

    struct Alert
    {
        bool warning = false;
        QString title;
        QString message;
        bool operator==(const Alert &) const = default;
    };
    // Alerts wait their turn behind the one shown; a few at most.
    static constexpr qsizetype maximumQueuedAlerts = 4;

    explicit UpdaterViewModel(QObject *parent = nullptr);
    explicit UpdaterViewModel(platform::Defaults *defaults, QObject *parent = nullptr);
    // Drives `backend` (taken over); created unstarted.
    explicit UpdaterViewModel(std::unique_ptr<UpdateBackend> backend, QObject *parent = nullptr);
    ~UpdaterViewModel() override;

    bool updateReady() const { return m_updateReady; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    const std::optional<QString> &pendingUpdateVersion() const { return m_pendingUpdateVersion; }
    QString pendingUpdateVersionText() const { return m_pendingUpdateVersion.value_or(QString()); }
    UpdateBackend *backend() const { return m_backend.get(); }

    // Starts the backend (automatic checks), once launching has finished.
    void startUpdater();
    bool isStarted() const { return m_started; }

    // The user's check. With automatic downloads on it runs in the
    // background and its result is told in our alert; otherwise the
    // backend's own interactive check reports.
    Q_INVOKABLE void requestUpdateCheck();
    // Installs the ready update and relaunches. Without one it does nothing.
    // A failed install shows "Update failed" and offers the update again.
    Q_INVOKABLE void installNow();

    bool automaticDownloadsEnabled() const;
    void setAutomaticDownloadsEnabled(bool enabled);

    // The alert shown, if any; dismissing shows the next one waiting.
    bool alertShowing() const { return !m_alerts.isEmpty(); }
    std::optional<Alert> currentAlert() const;
    QString alertTitle() const { return m_alerts.isEmpty() ? QString() : m_alerts.first().title; }
    QString alertMessage() const
    {
        return m_alerts.isEmpty() ? QString() : m_alerts.first().message;
    }
    bool alertIsWarning() const { return !m_alerts.isEmpty() && m_alerts.first().warning; }
    Q_INVOKABLE void dismissAlert();

    // The version in the up-to-date alert (default: the application's).
    void setShortVersionProvider(std::function<QString()> provider);

    // Stand-ins for the backend's reports, applied at once.
    void offerUpdate(const QString &version, std::function<void()> install);
    void setCanCheckForUpdates(bool can);

    // "startUpdater", "requestUpdateCheck", "installNow", in call order.
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void updateReadyChanged();
    void canCheckForUpdatesChanged();
    void pendingUpdateVersionChanged();
    void automaticDownloadsEnabledChanged();
    void alertChanged();
    // A failed install (after its alert was queued).
    void installFailed(const QString &message);

private:
    void wireBackend();
    void updateReadyToInstall(const UpdateItem &item, UpdateInstallAction install);
    void checkCompleted(CheckOutcome outcome, const QString &errorText);
    void setPending(std::optional<QString> version, bool ready);
    void pushAlert(Alert alert);
    static QCoro::Task<> runInstall(QPointer<UpdaterViewModel> self, UpdateInstallAction install,
                                    std::optional<QString> version);

    platform::Defaults *m_defaults = nullptr;
    std::unique_ptr<UpdateBackend> m_backend;
    // Shared with the backend's callbacks, which may outlive this object.
    std::shared_ptr<bool> m_userInitiatedCheck = std::make_shared<bool>(false);
    UpdateInstallAction m_installBlock;
    bool m_updateReady = false;
    bool m_canCheckForUpdates = false;
    bool m_started = false;
    bool m_installing = false;
    std::optional<QString> m_pendingUpdateVersion;
    QList<Alert> m_alerts;
    std::function<QString()> m_shortVersion;
    QStringList m_calls;
};

} // namespace vantor::app
