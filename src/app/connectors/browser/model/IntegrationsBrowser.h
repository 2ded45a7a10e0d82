#pragma once

#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"
#include "engine/records/EngineControlRecords.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
} // namespace vantor

namespace vantor::app {

// The automation browser's side of the integrations model, a part the model
// owns (`IntegrationsViewModel::browser`). It owns the browser's state (the
// setup's state and step, the Chrome profile state and its update flag,
// whether Chrome runs and shows a window), the running check or setup, and
// the tools the setup uses (the lookup's shell and folders, the Homebrew
// programs). The MCP rows and statuses stay the model's: the part reads and
// writes them through its `Host`, as it reports failures and notices there.
//
// Who calls it: the integrations model, which forwards every operation and
// property of its own to this part and re-announces its signals, and the
// views through the model. Its tasks hold the part weakly: one still running
// when the part is gone ends without touching anything.
class IntegrationsBrowser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BrowserSetupState browserSetupState READ browserSetupState NOTIFY
                       browserSetupStateChanged)
    Q_PROPERTY(QString browserSetupStepLabel READ browserSetupStepLabel NOTIFY
                       browserSetupStepLabelChanged)
    Q_PROPERTY(std::optional<ChromeProfileState> chromeProfileState READ chromeProfileState NOTIFY
                       chromeProfileStateChanged)
    Q_PROPERTY(bool isUpdatingChromeProfile READ isUpdatingChromeProfile NOTIFY
                       isUpdatingChromeProfileChanged)
    Q_PROPERTY(bool isBrowserVisible READ isBrowserVisible NOTIFY isBrowserVisibleChanged)
    Q_PROPERTY(bool isChromeRunning READ isChromeRunning NOTIFY isChromeRunningChanged)

public:
    // What the part asks of the model that owns it; the model outlives it.
    class Host
    {
    public:
        virtual const QList<MCPServerItem> &mcpServers() const = 0;
        virtual void setMcpServers(QList<MCPServerItem> value) = 0;
        virtual const QMap<QString, QString> &mcpStatus() const = 0;
        virtual void setMcpStatusIfChanged(QMap<QString, QString> status) = 0;
        virtual bool isPlaywrightConfigured() const = 0;
        virtual bool isPlaywrightActive() const = 0;
        virtual void setFailure(const QString &text, const std::exception_ptr &failure) = 0;
        virtual void setSaveMessage(std::optional<QString> value) = 0;

    protected:
        ~Host() = default;
    };

    IntegrationsBrowser(Host &host, std::shared_ptr<DaemonClient> engine,
                        std::shared_ptr<IntegrationSleeping> sleeper, QObject *parent = nullptr);
    ~IntegrationsBrowser() override;

    // ---- Observable state: each announces only a real change.
    const BrowserSetupState &browserSetupState() const { return m_browserSetupState; }
    void setBrowserSetupState(BrowserSetupState value);
    const QString &browserSetupStepLabel() const { return m_browserSetupStepLabel; }
    void setBrowserSetupStepLabel(QString value);
    const std::optional<ChromeProfileState> &chromeProfileState() const
    {
        return m_chromeProfileState;
    }
    void setChromeProfileState(std::optional<ChromeProfileState> value);
    const bool &isUpdatingChromeProfile() const { return m_isUpdatingChromeProfile; }
    void setIsUpdatingChromeProfile(bool value);
    const bool &isBrowserVisible() const { return m_isBrowserVisible; }
    void setIsBrowserVisible(bool value);
    const bool &isChromeRunning() const { return m_isChromeRunning; }
    void setIsChromeRunning(bool value);

    // ---- Status and profile reads. A failed status read reads as not
    // running and not visible; a status whose visibility probe failed keeps
    // the visibility as it was. Without Chrome the profile state is none and
    // the engine is not asked; a failed read is none too.
    QCoro::Task<> refreshChromeStatus();
    QCoro::Task<> loadChromeProfile();

    // ---- The profile settings.

    // The first "playwright" row's keep-alive; false without one.
    bool isBrowserKeepAlive() const;
    // Without a "playwright" row nothing is sent; the profile is re-read.
    // Otherwise the row changes at once and a merge patch carrying only the
    // keep-alive goes to the engine, then a reload; a refused patch puts the
    // row back as it was. Ends with the profile read in every case.
    QCoro::Task<> setBrowserKeepAlive(bool value);
    // The picker's tag: the pinned profile in explicit mode, else "__auto__".
    QString browserSourceProfileSelection() const;
    // "__auto__" asks for automatic detection, any other tag pins that
    // profile; `isUpdatingChromeProfile` holds until the status re-read.
    QCoro::Task<> setBrowserSourceProfile(QString tag);
    // Rebuilds the clone, unless there is no state or no clone at all.
    QCoro::Task<> refreshBrowserClone();
    QString chromeProfileLabel(const QString &name) const;
    QString chromeProfileOptionLabel(const ChromeProfileOption &option) const;
    QString sourceProfileDescription() const;
    QString cloneStatusDescription() const;
    std::optional<QString> browserProfileWarning() const;

    // ---- Local software: the browser automation's tools.

    // The outcome of one program run: started and exited with status 0;
    // standard output and error in one stream as UTF-8 (empty when it does
    // not decode), or why it could not start, or that it was stopped.
    struct ShellResult
    {
        bool success = false;
        QString output;
        bool operator==(const ShellResult &) const = default;
    };
    // The time limit of the lookup's shell.
    static constexpr std::chrono::milliseconds lookupTimeLimit {10000};
    // The fixed tool folders, each ending in "/": Linuxbrew's, then
    // /usr/local/bin/ and /usr/bin/. Tests point them elsewhere.
    const QStringList &toolFolders() const { return m_toolFolders; }
    void setToolFolders(QStringList folders) { m_toolFolders = std::move(folders); }
    // ~/.nvm/versions/node of the current HOME.
    static QString nvmVersionRoot();
    // The fixed folders, then every nvm version's bin folder (text order,
    // last first), then `sh -l -c 'command -v "$1"' sh <name>` with the name
    // as an argument. A name that is empty or holds "/" finds nothing.
    QCoro::Task<std::optional<QString>> findExecutable(QString name);
    // Runs `command` with `args` under the widened search path, standard
    // input from /dev/null; past `timeLimit`, or once `cancelled` is set, the
    // program's whole process group is ended and the result is a failure
    // whose output says so.
    QCoro::Task<ShellResult> runShell(QString command, QStringList args,
                                      std::chrono::milliseconds timeLimit,
                                      std::shared_ptr<const bool> cancelled = {});
    // The lookup's shell (/bin/sh); tests put a stand-in there.
    const QString &lookupShell() const { return m_lookupShell; }
    void setLookupShell(QString program) { m_lookupShell = std::move(program); }
    // `base` with PATH led by the first nvm version holding node, then by
    // the Linuxbrew and /usr/local/bin folders ("/usr/bin:/bin" when `base`
    // has no PATH).
    static QProcessEnvironment shellEnvironment(QProcessEnvironment base);

    // ---- The setup.

    // The exact Playwright MCP server package installed; its install
    // scripts never run.
    static constexpr char16_t playwrightMCPPackage[] = u"@playwright/mcp@0.0.86";
    static constexpr std::chrono::milliseconds brewInstallTimeLimit {15 * 60 * 1000};
    static constexpr std::chrono::milliseconds npmInstallTimeLimit {10 * 60 * 1000};
    static constexpr std::chrono::milliseconds browserWaitInterval {3000};
    static constexpr int browserWaitAttempts = 10;
    // The Homebrew programs tried in turn to install Node.js: Linuxbrew's,
    // then /usr/local/bin/brew. Tests point them elsewhere.
    const QStringList &homebrewPrograms() const { return m_homebrewPrograms; }
    void setHomebrewPrograms(QStringList programs) { m_homebrewPrograms = std::move(programs); }
    // The host named in the Node.js message (setting
    // "connectors/nodeDownloadHost", "nodejs.org" by default).
    static QString nodeDownloadHost();
    // Both cancel the running check or setup and start their own; they
    // return at once. The check reloads the configuration and waits for the
    // "playwright" server; the setup finds or installs Node.js and the
    // Playwright MCP server, registers it with the engine and waits.
    void checkBrowserConnection();
    void setupBrowserAutomation();
    // The user's cancel: the running task stops (with any install it runs)
    // and the state is idle again.
    void cancelBrowserSetup();
    const std::optional<IntegrationTaskHandle> &browserSetupTask() const
    {
        return m_browserSetupTask;
    }
    // The common end of both: "connected" or "enabled" at once, else a
    // status read every 3 seconds, 10 at most.
    QCoro::Task<> waitForPlaywrightConnection(IntegrationTaskHandle task);

Q_SIGNALS:
    void browserSetupStateChanged();
    void browserSetupStepLabelChanged();
    void chromeProfileStateChanged();
    void isUpdatingChromeProfileChanged();
    void isBrowserVisibleChanged();
    void isChromeRunningChanged();

private:
    void startBrowserSetupTask(bool setup);
    QCoro::Task<> runBrowserCheck(IntegrationTaskHandle task);
    QCoro::Task<> runBrowserSetup(IntegrationTaskHandle task);
    QCoro::Task<> configurePlaywright(QString path, IntegrationTaskHandle task);
    // The reload of a check or of the setup's fast path: false (with the
    // error state) when it failed or the task was cancelled.
    QCoro::Task<bool> reloadForBrowserCheck(IntegrationTaskHandle task);
    void failBrowserSetup(QString text, bool clearLabel);

    Host &m_host;
    const std::shared_ptr<DaemonClient> m_daemonClient;
    const std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    BrowserSetupState m_browserSetupState {};
    QString m_browserSetupStepLabel {};
    std::optional<ChromeProfileState> m_chromeProfileState {};
    bool m_isUpdatingChromeProfile = false;
    bool m_isBrowserVisible = false;
    bool m_isChromeRunning = false;
    std::optional<IntegrationTaskHandle> m_browserSetupTask;
    QString m_lookupShell = QStringLiteral("/bin/sh");
    QStringList m_homebrewPrograms {QStringLiteral("/home/linuxbrew/.linuxbrew/bin/brew"),
                                    QStringLiteral("/usr/local/bin/brew")};
    QStringList m_toolFolders {QStringLiteral("/home/linuxbrew/.linuxbrew/bin/"),
                               QStringLiteral("/usr/local/bin/"), QStringLiteral("/usr/bin/")};
};

} // namespace vantor::app
