#pragma once

#include "engine/records/EngineConfig.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
namespace platform {
class Clock;
}
} // namespace vantor

// The value types and collaborators of the connectors model that its channel
// operations do not use themselves: the MCP rows, the app-integration and
// browser-setup states, and the broker, opener and sleeper it is built with.
namespace vantor::app {

// One environment-variable row of an MCP server.
struct IntegrationEnvVar
{
    QUuid id;
    QString key;
    QString value;
    bool operator==(const IntegrationEnvVar &) const = default;
};

// One editable row of the MCP servers list.
struct MCPServerItem
{
    QUuid id;
    QString name;
    QString command;
    QString args; // the arguments joined with single spaces
    QList<IntegrationEnvVar> env;
    QString context;
    bool disabled = false;
    QString type = QStringLiteral("stdio");
    QString url;
    bool keepAlive = false;
    bool isBuiltin = false;
    bool requiresAuth = false;
    bool operator==(const MCPServerItem &) const = default;
};

// The rows of the configuration's MCP servers: one per entry (with a new
// row id each time), the environment sorted by key, the info map's builtin
// and requiresAuth flags, sorted by name (plain text order, ties kept).
QList<MCPServerItem> buildMCPServerItems(const GlobalConfig &config,
                                         const QMap<QString, MCPServerInfo> &info);

// How a provider's address part is asked for.
struct IntegrationSubdomainSpec
{
    QString pattern;
    QString formatError;
    bool operator==(const IntegrationSubdomainSpec &) const = default;
};

struct IntegrationProvider
{
    QString id;
    std::optional<IntegrationSubdomainSpec> subdomain;
    bool operator==(const IntegrationProvider &) const = default;
};

// One app integration as the broker lists it; kept, not read, so far.
struct IntegrationConnection
{
    QString provider;
    QString status;
    bool operator==(const IntegrationConnection &) const = default;
};

enum class IntegrationFlowState {
    syncingTools,
    needsToolRetry,
    reconnectable,
    waitingForAuthorization,
    ready
};

enum class IntegrationReconnectReason {
    revoked,
    declined,
    timedOut,
    cancelled,
    interrupted,
    failed
};

// What the app-integration connect flow settled its POST with; kept whole.
struct XConnectPOSTSettlement
{
    QString provider;
    bool accepted = false;
    bool operator==(const XConnectPOSTSettlement &) const = default;
};

// The browser-automation setup's state; `errorText` only for `error`.
struct BrowserSetupState
{
    enum class Kind {
        error,
        idle,
        needsSetup,
        chromeNotInstalled,
        checking,
        installingNode,
        installingPlaywright,
        configuring,
        connected
    };
    Kind kind = Kind::idle;
    QString errorText;

    static BrowserSetupState error(QString text) { return {Kind::error, std::move(text)}; }
    bool operator==(const BrowserSetupState &) const = default;
};

// The engine's integration broker. Its operations come with the app
// integrations; the model only holds it.
class IntegrationBrokerClient
{
public:
    virtual ~IntegrationBrokerClient() = default;
};

// The broker the application uses: a second engine client, apart from the
// model's own.
class EngineIntegrationBroker final : public IntegrationBrokerClient
{
public:
    EngineIntegrationBroker();
    ~EngineIntegrationBroker() override;
    DaemonClient &client() const { return *m_client; }

private:
    std::unique_ptr<DaemonClient> m_client;
};

// Opens an authorization address in a browser.
class IntegrationURLOpening
{
public:
    virtual ~IntegrationURLOpening() = default;
    virtual void open(const QUrl &url) = 0;
};

// How the opener starts a browser: a program detached with the address as
// its one argument (never through a shell), or the desktop's default handler.
class BrowserLaunching
{
public:
    virtual ~BrowserLaunching() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    virtual void openWithDefault(const QUrl &url) = 0;
};

// QProcess::startDetached and QDesktopServices::openUrl.
class SystemBrowserLauncher final : public BrowserLaunching
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    void openWithDefault(const QUrl &url) override;
};

// Google Chrome (or Chromium) when it is installed, found by its desktop
// entry or its executable, else the default handler. Only absolute http and
// https addresses are opened; anything else is dropped with a log line.
class PreferredBrowserIntegrationURLOpener final : public IntegrationURLOpening
{
public:
    PreferredBrowserIntegrationURLOpener();
    explicit PreferredBrowserIntegrationURLOpener(std::shared_ptr<BrowserLaunching> launcher);
    void open(const QUrl &url) override;
    // The Chrome or Chromium program to start; empty when none is installed.
    static QString preferredBrowserProgram();
    static bool isOpenableAddress(const QUrl &url);

private:
    std::shared_ptr<BrowserLaunching> m_launcher;
};

// The pause between polls.
class IntegrationSleeping
{
public:
    virtual ~IntegrationSleeping() = default;
    // Resumes on `context`'s thread once `duration` has passed; never while
    // `context` is gone.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, QObject *context) = 0;
};

// Waits on a clock's monotonic time that keeps counting across suspend (the
// platform clock by default; tests move a ManualClock).
class ContinuousIntegrationSleeper final : public IntegrationSleeping
{
public:
    ContinuousIntegrationSleeper();
    explicit ContinuousIntegrationSleeper(platform::Clock &clock);
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QObject *context) override;

private:
    platform::Clock *m_clock;
};

// The text shown for a failed Slack authorization return link, used as it
// is. So far only the general row: "Slack authorization failed: <code>".
QString slackOAuthErrorMessage(const QString &code, const std::optional<QString> &teamName);

} // namespace vantor::app
