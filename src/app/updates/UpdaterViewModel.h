#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The application's update view model. The release-feed checker does not
// exist yet: the view model keeps the state the menu-bar card and settings
// read and records the calls made on it ("startUpdater", "requestUpdateCheck",
// "installNow"); it checks and installs nothing. The automatic-download
// preference is kept in the user defaults, as the checker will keep it.
class UpdaterViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool updateReady READ updateReady NOTIFY updateReadyChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(QString pendingUpdateVersion READ pendingUpdateVersionText NOTIFY
                       pendingUpdateVersionChanged)
    Q_PROPERTY(bool automaticDownloadsEnabled READ automaticDownloadsEnabled WRITE
                       setAutomaticDownloadsEnabled NOTIFY automaticDownloadsEnabledChanged)

public:
    static constexpr char automaticDownloadsKey[] = "updates.automaticDownloads";

    // Keeps its preference in the standard defaults, or in `defaults`.
    explicit UpdaterViewModel(QObject *parent = nullptr);
    explicit UpdaterViewModel(platform::Defaults *defaults, QObject *parent = nullptr);

    bool updateReady() const { return m_updateReady; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    const std::optional<QString> &pendingUpdateVersion() const { return m_pendingUpdateVersion; }
    QString pendingUpdateVersionText() const { return m_pendingUpdateVersion.value_or(QString()); }

    // Starts the updater (automatic checks); created unstarted.
    void startUpdater();
    bool isStarted() const { return m_started; }

    // A user-initiated check: the one check, whichever control asks.
    Q_INVOKABLE void requestUpdateCheck();
    // Runs the waiting install once: clears the pending version and
    // updateReady first. Without a waiting install it does nothing.
    Q_INVOKABLE void installNow();

    // Whether a found update is downloaded without asking (default on).
    bool automaticDownloadsEnabled() const;
    void setAutomaticDownloadsEnabled(bool enabled);

    // A downloaded update waits (what the feed checker will call).
    void offerUpdate(const QString &version, std::function<void()> install);
    void setCanCheckForUpdates(bool can);

    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void updateReadyChanged();
    void canCheckForUpdatesChanged();
    void pendingUpdateVersionChanged();
    void automaticDownloadsEnabledChanged();

private:
    platform::Defaults *m_defaults;
    bool m_updateReady = false;
    bool m_canCheckForUpdates = false;
    bool m_started = false;
    std::optional<QString> m_pendingUpdateVersion;
    std::function<void()> m_install;
    QStringList m_calls;
};

} // namespace vantor::app
