// The integrations model's automation browser part: its state, the status
// and profile reads, keep-alive, source profile and clone refresh with their
// texts; the lookup and runner of the local tools browser automation needs;
// the check and the setup.

#include "app/connectors/browser/model/IntegrationsBrowser.h"

#include "engine/client/DaemonClient.h"
#include "engine/helper/ShellRunner.h"
#include "engine/records/DaemonClientError.h"
#include "engine/supervisor/BinaryLocator.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QPointer>

#include <algorithm>

namespace vantor::app {

namespace {

const QString kBrowserServer = QStringLiteral("playwright");
const QString kAutoSourceProfileTag = QStringLiteral("__auto__");
const QString kToolDefaultSearchPath = QStringLiteral("/usr/bin:/bin");
const QString kCdpEndpoint = QStringLiteral("http://127.0.0.1:9223");
const QString kBrowserServerContext = QStringLiteral(
        "Browser automation via Playwright CDP. Connects to Chrome with full user sessions.");

QStringList playwrightArguments()
{
    return {QStringLiteral("--cdp-endpoint"), kCdpEndpoint, QStringLiteral("--caps"),
            QStringLiteral("vision,pdf")};
}

bool hasProfileText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

QString stoppedShellRunText(const std::chrono::milliseconds limit)
{
    //: A setup command ran out of time; its limit in seconds.
    return qtTrId("Stopped after %1 s without finishing").arg(limit.count() / 1000.0);
}

} // namespace

IntegrationsBrowser::IntegrationsBrowser(Host &host, std::shared_ptr<DaemonClient> engine,
                                         std::shared_ptr<IntegrationSleeping> sleeper,
                                         QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_daemonClient(std::move(engine))
    , m_integrationSleeper(std::move(sleeper))
{
}

IntegrationsBrowser::~IntegrationsBrowser() = default;

// ---- Observable state.

namespace {

template<typename T>
void assignIfChanged(IntegrationsBrowser *part, T &field, T value,
                     void (IntegrationsBrowser::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

} // namespace

void IntegrationsBrowser::setBrowserSetupState(BrowserSetupState value)
{
    assignIfChanged(this, m_browserSetupState, std::move(value),
                    &IntegrationsBrowser::browserSetupStateChanged);
}

void IntegrationsBrowser::setBrowserSetupStepLabel(QString value)
{
    assignIfChanged(this, m_browserSetupStepLabel, std::move(value),
                    &IntegrationsBrowser::browserSetupStepLabelChanged);
}

void IntegrationsBrowser::setChromeProfileState(std::optional<ChromeProfileState> value)
{
    assignIfChanged(this, m_chromeProfileState, std::move(value),
                    &IntegrationsBrowser::chromeProfileStateChanged);
}

void IntegrationsBrowser::setIsUpdatingChromeProfile(bool value)
{
    assignIfChanged(this, m_isUpdatingChromeProfile, std::move(value),
                    &IntegrationsBrowser::isUpdatingChromeProfileChanged);
}

void IntegrationsBrowser::setIsBrowserVisible(bool value)
{
    assignIfChanged(this, m_isBrowserVisible, std::move(value),
                    &IntegrationsBrowser::isBrowserVisibleChanged);
}

void IntegrationsBrowser::setIsChromeRunning(bool value)
{
    assignIfChanged(this, m_isChromeRunning, std::move(value),
                    &IntegrationsBrowser::isChromeRunningChanged);
}

// ---- Status and profile reads.

QCoro::Task<> IntegrationsBrowser::refreshChromeStatus()
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<ChromeStatus> status;
    try {
        status = co_await engine->chromeStatus();
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!status) {
        setIsChromeRunning(false);
        setIsBrowserVisible(false);
        co_return;
    }
    setIsChromeRunning(status->running);
    // A failed probe says nothing about the window.
    if (!status->probeError)
        setIsBrowserVisible(status->visible);
}

QCoro::Task<> IntegrationsBrowser::loadChromeProfile()
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<ChromeProfileState> state;
    if (isChromeInstalled()) {
        try {
            state = co_await engine->chromeProfile();
        } catch (...) {
        }
    }
    if (!self)
        co_return;
    setChromeProfileState(std::move(state));
}

// ---- Keep-alive.

bool IntegrationsBrowser::isBrowserKeepAlive() const
{
    const auto row =
            std::find_if(m_host.mcpServers().cbegin(), m_host.mcpServers().cend(),
                         [](const MCPServerItem &item) { return item.name == kBrowserServer; });
    return row != m_host.mcpServers().cend() && row->keepAlive;
}

QCoro::Task<> IntegrationsBrowser::setBrowserKeepAlive(bool value)
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    QList<MCPServerItem> rows = m_host.mcpServers();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const MCPServerItem &item) {
        return item.name == kBrowserServer;
    });
    // Without the server there is nothing to keep alive: a keep-alive-only
    // entry would register a server that cannot start.
    if (row == rows.end()) {
        auto profileLoad = loadChromeProfile();
        co_await std::move(profileLoad);
        co_return;
    }
    const bool before = row->keepAlive;
    row->keepAlive = value;
    m_host.setMcpServers(std::move(rows));

    MCPServerEntry entry;
    entry.keepAlive = value;
    GlobalConfig patch;
    patch.mcpServers = MCPServerMap {{kBrowserServer, entry}};
    std::exception_ptr failure;
    bool patched = false;
    std::optional<ReloadResponse> reload;
    try {
        auto patching = engine->patchConfig(std::move(patch));
        co_await std::move(patching);
        patched = true;
        if (self) {
            auto reloading = engine->reloadConfig();
            reload = co_await std::move(reloading);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_host.setFailure(qtTrId("Failed to update keep-alive: ") + describeError(failure),
                          failure);
        // The engine never took the change: the switch goes back. After a
        // failed reload the change is stored, so the row keeps it.
        if (!patched) {
            QList<MCPServerItem> current = m_host.mcpServers();
            const auto again =
                    std::find_if(current.begin(), current.end(), [](const MCPServerItem &item) {
                        return item.name == kBrowserServer;
                    });
            if (again != current.end() && again->keepAlive == value) {
                again->keepAlive = before;
                m_host.setMcpServers(std::move(current));
            }
        }
    } else if (reload) {
        m_host.setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));
    }
    co_await loadChromeProfile();
}

// ---- Source profile and clone.

QString IntegrationsBrowser::browserSourceProfileSelection() const
{
    if (m_chromeProfileState && m_chromeProfileState->mode == u"explicit"
        && hasProfileText(m_chromeProfileState->configuredProfile))
        return *m_chromeProfileState->configuredProfile;
    return kAutoSourceProfileTag;
}

QCoro::Task<> IntegrationsBrowser::setBrowserSourceProfile(QString tag)
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    setIsUpdatingChromeProfile(true);
    const bool automatic = tag == kAutoSourceProfileTag;
    std::optional<ChromeProfileState> state;
    std::exception_ptr failure;
    try {
        if (automatic)
            state = co_await engine->setChromeProfile(QStringLiteral("auto"), std::nullopt);
        else
            state = co_await engine->setChromeProfile(QStringLiteral("explicit"), tag);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (state) {
        setChromeProfileState(std::move(state));
        m_host.setSaveMessage(automatic
                                      ? qtTrId("Browser source profile set to automatic detection")
                                      : qtTrId("Browser source profile updated"));
    } else if (failure && !isCancelledRequest(failure)) {
        m_host.setFailure(qtTrId("Failed to update source profile: ") + describeError(failure),
                          failure);
    }
    co_await refreshChromeStatus();
    if (self)
        setIsUpdatingChromeProfile(false);
}

QCoro::Task<> IntegrationsBrowser::refreshBrowserClone()
{
    if (!m_chromeProfileState || m_chromeProfileState->resolvedCloneStatus() == u"missing")
        co_return;
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    setIsUpdatingChromeProfile(true);
    std::optional<ChromeProfileState> state;
    std::exception_ptr failure;
    try {
        state = co_await engine->refreshChromeProfile();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (state) {
        setChromeProfileState(std::move(state));
        //: The browser profile the agent uses was copied again.
        m_host.setSaveMessage(qtTrId("Browser automation clone refreshed"));
    } else if (failure && !isCancelledRequest(failure)) {
        m_host.setFailure(qtTrId("Failed to refresh browser clone: ") + describeError(failure),
                          failure);
    }
    co_await refreshChromeStatus();
    if (self)
        setIsUpdatingChromeProfile(false);
}

// ---- Texts.

QString IntegrationsBrowser::chromeProfileLabel(const QString &name) const
{
    if (!m_chromeProfileState)
        return name;
    const QList<ChromeProfileOption> &profiles = m_chromeProfileState->profiles;
    const auto option =
            std::find_if(profiles.cbegin(), profiles.cend(),
                         [&name](const ChromeProfileOption &item) { return item.name == name; });
    if (option == profiles.cend())
        return name;
    if (option->displayName == name)
        return name;
    return option->displayName + QStringLiteral(" (") + name + u')';
}

QString IntegrationsBrowser::chromeProfileOptionLabel(const ChromeProfileOption &option) const
{
    const QString label = chromeProfileLabel(option.name);
    if (option.exists)
        return label;
    return qtTrId("%1 [missing]").arg(label);
}

QString IntegrationsBrowser::sourceProfileDescription() const
{
    if (!m_chromeProfileState)
        return qtTrId("Choose which Chrome profile is cloned into the dedicated automation "
                      "browser.");
    const ChromeProfileState &state = *m_chromeProfileState;
    if (state.mode == u"explicit" && hasProfileText(state.effectiveProfile))
        return qtTrId("Pinned source profile: %1.")
                .arg(chromeProfileLabel(*state.effectiveProfile));
    if (hasProfileText(state.detectedProfile))
        return qtTrId("Automatic mode uses Chrome's last used profile: %1.")
                .arg(chromeProfileLabel(*state.detectedProfile));
    return qtTrId("Automatic mode will use Chrome's last used profile when Chrome is available.");
}

QString IntegrationsBrowser::cloneStatusDescription() const
{
    if (!m_chromeProfileState || m_chromeProfileState->resolvedCloneStatus() == u"missing")
        return qtTrId("No automation clone exists yet. It will be created on the next browser "
                      "launch.");
    if (hasProfileText(m_chromeProfileState->lastCloneSource))
        return qtTrId("Current automation clone was last refreshed from %1.")
                .arg(chromeProfileLabel(*m_chromeProfileState->lastCloneSource));
    return qtTrId("The dedicated automation clone will be rebuilt on the next browser launch.");
}

std::optional<QString> IntegrationsBrowser::browserProfileWarning() const
{
    if (!m_chromeProfileState)
        return std::nullopt;
    const ChromeProfileState &state = *m_chromeProfileState;
    if (state.mode == u"explicit" && state.configuredProfile) {
        const auto option = std::find_if(state.profiles.cbegin(), state.profiles.cend(),
                                         [&state](const ChromeProfileOption &item) {
                                             return item.name == *state.configuredProfile;
                                         });
        if (option != state.profiles.cend() && !option->exists)
            return qtTrId("The pinned source profile is not currently available on this "
                          "computer.");
    }
    if (state.resolvedCloneStatus() == u"stale")
        return qtTrId("The automation clone is out of date and will be rebuilt on the next "
                      "browser launch.");
    return std::nullopt;
}

// ---- Local tools.

QString IntegrationsBrowser::nvmVersionRoot()
{
    return platform::Paths::homeDir() + QStringLiteral("/.nvm/versions/node");
}

QProcessEnvironment IntegrationsBrowser::shellEnvironment(QProcessEnvironment base)
{
    const auto currentPath = [&base] {
        const QString path = base.value(QStringLiteral("PATH"));
        return base.contains(QStringLiteral("PATH")) && !path.isEmpty() ? path
                                                                        : kToolDefaultSearchPath;
    };
    for (const QString &node :
         BinaryLocator::versionFolderCandidates(nvmVersionRoot(), QStringLiteral("bin/node")))
        if (BinaryLocator::isExecutableFile(node)) {
            const QString folder = node.left(node.size() - QStringLiteral("/node").size());
            base.insert(QStringLiteral("PATH"), folder + u':' + currentPath());
            break;
        }
    base.insert(QStringLiteral("PATH"),
                QStringLiteral("/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:") + currentPath());
    return base;
}

QCoro::Task<IntegrationsBrowser::ShellResult>
IntegrationsBrowser::runShell(QString command, QStringList args,
                              std::chrono::milliseconds timeLimit,
                              std::shared_ptr<const bool> cancelled)
{
    ShellRunOptions options;
    options.environment = shellEnvironment(QProcessEnvironment::systemEnvironment());
    options.mergeOutput = true;
    options.timeLimit = timeLimit;
    options.cancelled = std::move(cancelled);
    std::optional<vantor::ShellResult> run;
    QString startFailure;
    try {
        auto running = DefaultShellRunner::runBounded(command, args, std::move(options));
        run = co_await std::move(running);
    } catch (const std::exception &error) {
        startFailure = describeError(error);
    }
    ShellResult result;
    if (!run) {
        result.output = startFailure;
        co_return result;
    }
    result.output = run->stdout;
    if (run->timedOut || run->cancelled) {
        if (!result.output.isEmpty() && !result.output.endsWith(u'\n'))
            result.output += u'\n';
        result.output += run->timedOut ? stoppedShellRunText(timeLimit)
                                       : qtTrId("Stopped: the run was cancelled");
        co_return result;
    }
    result.success = run->exitCode == 0;
    co_return result;
}

QCoro::Task<std::optional<QString>> IntegrationsBrowser::findExecutable(QString name)
{
    // A name is one file name: never a path, never shell text.
    if (name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)))
        co_return std::nullopt;
    QStringList candidates;
    for (const QString &folder : m_toolFolders)
        candidates.append(folder + name);
    candidates +=
            BinaryLocator::versionFolderCandidates(nvmVersionRoot(), QStringLiteral("bin/") + name);
    for (const QString &candidate : candidates)
        if (BinaryLocator::isExecutableFile(candidate))
            co_return candidate;

    QPointer<IntegrationsBrowser> self(this);
    const QStringList arguments {QStringLiteral("-l"), QStringLiteral("-c"),
                                 QStringLiteral("command -v \"$1\""), QStringLiteral("sh"), name};
    auto lookup = runShell(m_lookupShell, arguments, lookupTimeLimit);
    const ShellResult result = co_await std::move(lookup);
    if (!self || !result.success)
        co_return std::nullopt;
    const QString found = result.output.trimmed();
    if (!found.isEmpty() && BinaryLocator::isExecutableFile(found))
        co_return found;
    co_return std::nullopt;
}

// ---- Browser automation setup.

QString IntegrationsBrowser::nodeDownloadHost()
{
    const QString host = platform::Defaults::standard()
                                 .value(QStringLiteral("connectors/nodeDownloadHost"),
                                        QStringLiteral("nodejs.org"))
                                 .toString()
                                 .trimmed();
    return host.isEmpty() ? QStringLiteral("nodejs.org") : host;
}

void IntegrationsBrowser::checkBrowserConnection()
{
    startBrowserSetupTask(false);
}

void IntegrationsBrowser::setupBrowserAutomation()
{
    startBrowserSetupTask(true);
}

void IntegrationsBrowser::cancelBrowserSetup()
{
    // Cancelling also ends a running install's process group.
    if (m_browserSetupTask)
        m_browserSetupTask->cancel();
    m_browserSetupTask.reset();
    setBrowserSetupState({BrowserSetupState::Kind::idle, {}});
}

void IntegrationsBrowser::startBrowserSetupTask(bool setup)
{
    if (m_browserSetupTask)
        m_browserSetupTask->cancel();
    const IntegrationTaskHandle task;
    m_browserSetupTask = task;
    if (setup)
        runBrowserSetup(task);
    else
        runBrowserCheck(task);
}

void IntegrationsBrowser::failBrowserSetup(QString text, bool clearLabel)
{
    if (clearLabel)
        setBrowserSetupStepLabel(QString());
    setBrowserSetupState(BrowserSetupState::error(std::move(text)));
}

QCoro::Task<bool> IntegrationsBrowser::reloadForBrowserCheck(IntegrationTaskHandle task)
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<ReloadResponse> reload;
    std::exception_ptr failure;
    try {
        auto reloading = engine->reloadConfig();
        reload = co_await std::move(reloading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || task.isCancelled())
        co_return false;
    if (!reload) {
        failBrowserSetup(qtTrId("Failed to reach engine: ") + describeError(failure), false);
        co_return false;
    }
    m_host.setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));
    co_return true;
}

QCoro::Task<> IntegrationsBrowser::runBrowserCheck(IntegrationTaskHandle task)
{
    QPointer<IntegrationsBrowser> self(this);
    setBrowserSetupState({BrowserSetupState::Kind::checking, {}});
    setBrowserSetupStepLabel(qtTrId("Checking connection..."));
    if (!isChromeInstalled()) {
        setBrowserSetupState({BrowserSetupState::Kind::chromeNotInstalled, {}});
        co_return;
    }
    auto reloading = reloadForBrowserCheck(task);
    const bool reloaded = co_await std::move(reloading);
    if (!self || !reloaded)
        co_return;
    auto connectionWait = waitForPlaywrightConnection(task);
    co_await std::move(connectionWait);
}

QCoro::Task<> IntegrationsBrowser::runBrowserSetup(IntegrationTaskHandle task)
{
    QPointer<IntegrationsBrowser> self(this);
    const auto stopped = [&] { return !self || task.isCancelled(); };
    setBrowserSetupState({BrowserSetupState::Kind::checking, {}});
    setBrowserSetupStepLabel(qtTrId("Checking environment..."));
    if (!isChromeInstalled()) {
        setBrowserSetupState({BrowserSetupState::Kind::chromeNotInstalled, {}});
        co_return;
    }

    // Already registered with a program that is there: only check.
    if (m_host.isPlaywrightConfigured()) {
        const auto row =
                std::find_if(m_host.mcpServers().cbegin(), m_host.mcpServers().cend(),
                             [](const MCPServerItem &item) { return item.name == kBrowserServer; });
        if (!row->command.isEmpty() && BinaryLocator::isExecutableFile(row->command)) {
            auto reloading = reloadForBrowserCheck(task);
            const bool reloaded = co_await std::move(reloading);
            if (!self || !reloaded)
                co_return;
            auto connectionWait = waitForPlaywrightConnection(task);
            co_await std::move(connectionWait);
            co_return;
        }
    }

    auto nodeLookup = findExecutable(QStringLiteral("node"));
    const std::optional<QString> node = co_await std::move(nodeLookup);
    if (stopped())
        co_return;
    if (!node) {
        setBrowserSetupState({BrowserSetupState::Kind::installingNode, {}});
        setBrowserSetupStepLabel(qtTrId("Installing Node.js via Homebrew..."));
        bool installed = false;
        const QStringList brews = m_homebrewPrograms;
        for (const QString &brew : brews) {
            auto install = runShell(brew, {QStringLiteral("install"), QStringLiteral("node")},
                                    brewInstallTimeLimit, task.flag());
            const ShellResult result = co_await std::move(install);
            if (stopped())
                co_return;
            if (result.success) {
                installed = true;
                break;
            }
        }
        if (!installed) {
            failBrowserSetup(qtTrId("Node.js is required. Install it from %1 and try again.")
                                     .arg(nodeDownloadHost()),
                             false);
            co_return;
        }
    }

    auto serverLookup = findExecutable(QStringLiteral("playwright-mcp"));
    std::optional<QString> server = co_await std::move(serverLookup);
    if (stopped())
        co_return;
    if (!server) {
        setBrowserSetupState({BrowserSetupState::Kind::installingPlaywright, {}});
        setBrowserSetupStepLabel(qtTrId("Installing Playwright MCP..."));
        auto npmLookup = findExecutable(QStringLiteral("npm"));
        const std::optional<QString> npm = co_await std::move(npmLookup);
        if (stopped())
            co_return;
        if (!npm) {
            failBrowserSetup(qtTrId("npm not found. Install Node.js and try again."), false);
            co_return;
        }
        const QString prefix = platform::Paths::homeDir() + QStringLiteral("/.morvane");
        // One exact version, and none of its install scripts run.
        const QStringList arguments {QStringLiteral("install"), QStringLiteral("--prefix"), prefix,
                                     QStringLiteral("--ignore-scripts"),
                                     QString::fromUtf16(playwrightMCPPackage)};
        auto install = runShell(*npm, arguments, npmInstallTimeLimit, task.flag());
        const ShellResult result = co_await std::move(install);
        if (stopped())
            co_return;
        if (!result.success) {
            failBrowserSetup(qtTrId("Failed to install @playwright/mcp: ") + result.output, false);
            co_return;
        }
        const QString installed = prefix + QStringLiteral("/node_modules/.bin/playwright-mcp");
        if (BinaryLocator::isExecutableFile(installed)) {
            server = installed;
        } else {
            auto again = findExecutable(QStringLiteral("playwright-mcp"));
            server = co_await std::move(again);
            if (stopped())
                co_return;
        }
        if (!server) {
            failBrowserSetup(qtTrId("playwright-mcp installed but not found."), false);
            co_return;
        }
    }
    if (stopped())
        co_return;
    auto configuring = configurePlaywright(*server, task);
    co_await std::move(configuring);
}

QCoro::Task<> IntegrationsBrowser::configurePlaywright(QString path, IntegrationTaskHandle task)
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    setBrowserSetupState({BrowserSetupState::Kind::configuring, {}});
    setBrowserSetupStepLabel(qtTrId("Configuring Playwright MCP..."));

    // A stored "playwright" that was switched off has to be switched on, or
    // it never connects; the other stored fields stay as they are.
    MCPServerEntry entry;
    entry.command = path;
    entry.args = playwrightArguments();
    entry.context = kBrowserServerContext;
    entry.disabled = false;
    GlobalConfig patch;
    patch.mcpServers = MCPServerMap {{kBrowserServer, entry}};
    std::optional<ReloadResponse> reload;
    std::exception_ptr failure;
    try {
        auto patching = engine->patchConfig(std::move(patch));
        co_await std::move(patching);
        if (self && !task.isCancelled()) {
            auto reloading = engine->reloadConfig();
            reload = co_await std::move(reloading);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || task.isCancelled())
        co_return;
    if (!reload) {
        failBrowserSetup(qtTrId("Failed to configure: ") + describeError(failure), false);
        co_return;
    }
    m_host.setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));

    QList<MCPServerItem> rows = m_host.mcpServers();
    const auto existing = std::find_if(rows.begin(), rows.end(), [](const MCPServerItem &item) {
        return item.name == kBrowserServer;
    });
    if (existing == rows.end()) {
        MCPServerItem item;
        item.id = QUuid::createUuid();
        item.name = kBrowserServer;
        item.command = path;
        item.args = playwrightArguments().join(u' ');
        item.context = kBrowserServerContext;
        item.disabled = false;
        item.type = QStringLiteral("stdio");
        rows.append(std::move(item));
        std::sort(rows.begin(), rows.end(),
                  [](const MCPServerItem &a, const MCPServerItem &b) { return a.name < b.name; });
        m_host.setMcpServers(std::move(rows));
    } else {
        // The row follows what the engine now holds, so that a later full
        // save does not put the old program back or switch it off again.
        MCPServerItem followed = *existing;
        followed.command = path;
        followed.args = playwrightArguments().join(u' ');
        followed.entryArgs = playwrightArguments();
        followed.context = kBrowserServerContext;
        followed.disabled = false;
        if (followed != *existing) {
            *existing = std::move(followed);
            m_host.setMcpServers(std::move(rows));
        }
    }
    if (task.isCancelled())
        co_return;
    auto connectionWait = waitForPlaywrightConnection(task);
    co_await std::move(connectionWait);
}

QCoro::Task<> IntegrationsBrowser::waitForPlaywrightConnection(IntegrationTaskHandle task)
{
    QPointer<IntegrationsBrowser> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    const auto markConnected = [this] {
        setBrowserSetupStepLabel(QString());
        setBrowserSetupState({BrowserSetupState::Kind::connected, {}});
    };
    if (m_host.isPlaywrightActive()) {
        markConnected();
        auto profileLoad = loadChromeProfile();
        co_await std::move(profileLoad);
        co_return;
    }
    if (m_host.mcpStatus().value(kBrowserServer) == u"error") {
        failBrowserSetup(qtTrId("Playwright MCP server failed to start. Check that Node.js and "
                                "@playwright/mcp are installed correctly."),
                         true);
        co_return;
    }
    setBrowserSetupState({BrowserSetupState::Kind::checking, {}});
    setBrowserSetupStepLabel(qtTrId("Connecting to Chrome..."));
    int failures = 0;
    for (int attempt = 0;; ++attempt) {
        auto pause = sleeper->sleep(browserWaitInterval, this);
        co_await std::move(pause);
        if (!self || task.isCancelled())
            co_return;
        std::optional<ConfigStatusResponse> status;
        std::exception_ptr failure;
        try {
            auto statusRead = engine->getConfigStatus();
            status = co_await std::move(statusRead);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || task.isCancelled())
            co_return;
        if (status) {
            failures = 0;
            m_host.setMcpStatusIfChanged(status->mcpServers.value_or(QMap<QString, QString>()));
            if (m_host.isPlaywrightActive()) {
                markConnected();
                auto profileLoad = loadChromeProfile();
                co_await std::move(profileLoad);
                co_return;
            }
            if (m_host.mcpStatus().value(kBrowserServer) == u"error") {
                failBrowserSetup(qtTrId("Playwright MCP server failed to start."), true);
                co_return;
            }
        } else if (++failures > 2) {
            failBrowserSetup(qtTrId("Cannot reach Vantor Engine: ") + describeError(failure), true);
            co_return;
        }
        if (attempt + 1 >= browserWaitAttempts) {
            failBrowserSetup(
                    qtTrId("Playwright MCP did not connect. Check that Chrome is installed "
                           "and try again."),
                    true);
            co_return;
        }
    }
}

} // namespace vantor::app
