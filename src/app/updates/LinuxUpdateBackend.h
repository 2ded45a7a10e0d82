#pragma once

#include "app/updates/UpdateBackend.h"
#include "app/updates/UpdateFeed.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vantor {
class CancellationToken;
}

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// Where the update feed is and whose key signs its archives. Both are
// settings; what the build set (VANTOR_UPDATE_FEED_URL,
// VANTOR_UPDATE_PUBLIC_KEY) is their default value.
struct UpdateFeedSettings
{
    static constexpr char feedAddressKey[] = "updates.feedURL";
    // Base64 of the 32 raw bytes of the Ed25519 public key.
    static constexpr char publicKeyKey[] = "updates.publicKey";

    QUrl feedAddress;
    QByteArray publicKey; // 32 bytes, or empty

    // An acceptable address (https, or http on loopback) and a whole key.
    bool isUsable() const;
    static UpdateFeedSettings read(const platform::Defaults &defaults);
};

// A self-contained install, the only form that replaces itself: a folder
// holding the marker file and the executable below. A copy installed any
// other way (a distribution package, a build folder) is never touched.
struct UpdateInstallLayout
{
    static constexpr char markerName[] = ".vantor-self-contained";
    static constexpr char executablePath[] = "bin/vantor-dadeziz";

    // The install folder of the running copy (the folder above the
    // executable's) when it holds the marker; none otherwise.
    static std::optional<QString> runningInstallRoot();
};

// The update machinery on Linux: reads the signed release feed, downloads
// the announced archive into the staging folder, and offers it only once
// its SHA-256 digest and its Ed25519 signature match. Installing checks the
// archive again, unpacks it beside the install folder (plain files and
// folders only), swaps the new tree in in one step and starts the new copy
// once this one has quit.
//
// Checks run once soon after start and then on a fixed interval; a
// scheduled check downloads only while automatic downloads are on. The
// interactive check (automatic downloads off) downloads what it finds too,
// since the user asked, and tells its outcome through
// interactiveCheckReported.
class LinuxUpdateBackend final : public UpdateBackend
{
    Q_OBJECT

public:
    // Error codes of our own domain, beside UpdateFeedEntry's.
    static constexpr int feedUnavailable = 1005;
    static constexpr int notInstallable = 1006;
    static constexpr int archiveTooLarge = 1007;
    static constexpr int installFailed = 1008;
    static constexpr int downloadFailed = 1009;

    // The feed is a few hundred bytes; an archive never reaches this.
    static constexpr qint64 maximumFeedBytes = 64 * 1024;
    static constexpr qint64 maximumArchiveBytes = qint64(1024) * 1024 * 1024;

    struct Options
    {
        // Settings: the feed, its key and the automatic-download switch.
        platform::Defaults *defaults = nullptr;
        // The running copy's build; only a larger one is an update.
        qint64 currentBuild = 0;
        // The folder an install replaces; none: installing is refused.
        std::optional<QString> installRoot;
        // Where downloaded archives wait (created when needed).
        QString stagingFolder;
        // The feed's whole exchange.
        std::chrono::milliseconds feedTimeout {std::chrono::seconds(20)};
        // The archive: no bytes for `downloadIdleTimeout` ends it, and it
        // never lasts longer than `downloadTotalTimeout`.
        std::chrono::milliseconds downloadIdleTimeout {std::chrono::seconds(30)};
        std::chrono::milliseconds downloadTotalTimeout {std::chrono::minutes(30)};
        std::chrono::milliseconds firstCheckDelay {std::chrono::minutes(1)};
        std::chrono::milliseconds checkInterval {std::chrono::hours(24)};
        // Starts the installed executable once this process has gone; false
        // when it could not be started. Default: a detached process.
        std::function<bool(const QString &executable)> relaunch;
        // Ends this process after a successful install. Default: the
        // application's quit.
        std::function<void()> quit;
    };

    explicit LinuxUpdateBackend(Options options, QObject *parent = nullptr);
    ~LinuxUpdateBackend() override;

    // The backend of the running application over `defaults`.
    static std::unique_ptr<LinuxUpdateBackend> forThisApplication(platform::Defaults &defaults);

    void setDelegate(UpdateBackendDelegate delegate) override;
    void start() override;
    bool canCheckForUpdates() const override;
    bool automaticDownloadsEnabled() const override;
    void setAutomaticDownloadsEnabled(bool enabled) override;
    void checkInBackground() override;
    void checkInteractively() override;

    const UpdateFeedSettings &feedSettings() const { return m_settings; }
    bool isChecking() const { return m_checking; }

    // Starts `executable` once the process `pid` has ended (or after 30
    // seconds), detached from this one: the new copy would otherwise hand
    // its start to the old one, which is still running.
    static bool relaunchAfterExit(const QString &executable, qint64 pid);

Q_SIGNALS:
    // A check finished, whatever its outcome (tests wait on it).
    void checkFinished();

private:
    enum class CheckKind { Scheduled, Background, Interactive };

    struct Download
    {
        UpdateFeedEntry entry;
        QString archivePath;
    };

    void check(CheckKind kind);
    QCoro::Task<> runCheck(CheckKind kind);
    QCoro::Task<QByteArray> fetchFeed(QUrl address);
    QCoro::Task<Download> download(UpdateFeedEntry entry);
    void offer(const Download &download);
    void setChecking(bool checking);
    void reloadSettings();
    void reportInteractive(bool warning, const QString &title, const QString &message);

    Options m_options;
    UpdateFeedSettings m_settings;
    UpdateBackendDelegate m_delegate;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Cancels the transfers under way when this object goes.
    std::shared_ptr<CancellationToken> m_cancel;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QTimer m_firstCheck;
    QTimer m_schedule;
    bool m_started = false;
    bool m_checking = false;
    // The build already downloaded and offered: a later check finding it
    // again offers the same archive without fetching it again.
    std::optional<Download> m_offered;
};

} // namespace vantor::app
