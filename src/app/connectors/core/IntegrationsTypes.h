#pragma once

#include "app/connectors/core/APIErrorBody.h"
#include "engine/client/IntegrationBrokerClient.h"
#include "engine/records/EngineConfig.h"
#include "platform/AsyncGate.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <exception>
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

// How long a LINE pairing code or a Teams binding code is held: as long as
// the cloud says, up to a day, which is also the most its sheet counts
// down. A huge figure from the cloud must not overflow the deadline
// reckoned from it in milliseconds.
inline constexpr qint64 longestCodeValiditySeconds = 24 * 3600;
constexpr qint64 codeValidityMs(qint64 seconds)
{
    return std::clamp<qint64>(seconds, 0, longestCodeValiditySeconds) * 1000;
}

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
    // The entry's own argument list, kept so that a row whose argument text
    // was not edited writes back exactly what it was made from (an argument
    // holding a space stays one argument).
    std::optional<QStringList> entryArgs;
    bool operator==(const MCPServerItem &) const = default;

    // A row of the server `name`: absent texts empty, "stdio" for no type,
    // absent switches off, the environment sorted by key, the info's
    // builtin and requiresAuth flags (false without info).
    static MCPServerItem fromEntry(const QString &name, const MCPServerEntry &entry,
                                   const std::optional<MCPServerInfo> &info);
    // The entry a save writes for the row: empty texts, a false keep-alive
    // and any type but exactly "http" are left out, `disabled` is always
    // there; arguments split at single spaces (unless unchanged since the
    // row was made); environment rows without a key dropped, the later of
    // equal keys kept.
    MCPServerEntry configEntry() const;
};

// The rows of the configuration's MCP servers: one per entry (with a new
// row id each time), sorted by name (code points of the composed text,
// ties kept).
QList<MCPServerItem> buildMCPServerItems(const GlobalConfig &config,
                                         const QMap<QString, MCPServerInfo> &info);

// A management console whose address carries the store name in its path:
// the segment after `pathPrefix`.
struct IntegrationConsolePathRule
{
    QString host;
    QString pathPrefix;
    bool operator==(const IntegrationConsolePathRule &) const = default;
};

// How a provider reached at an address of the customer's own is asked for,
// and how a pasted address is reduced to the bare name the engine takes.
// `fieldLabel`, `hint` and `formatError` are translation ids (their English
// text); the placeholder is shown as it is.
struct IntegrationSubdomainSpec
{
    QString pattern;
    QStringList domainSuffixes;
    std::optional<IntegrationConsolePathRule> consolePath;
    std::optional<QString> requiredTail;
    QString placeholder;
    QString fieldLabel;
    QString hint;
    QString formatError;
    bool operator==(const IntegrationSubdomainSpec &) const = default;

    static const IntegrationSubdomainSpec &shopify();
    static const IntegrationSubdomainSpec &salesforce();
    static const IntegrationSubdomainSpec &atlassian();
};

// One app integration of the catalogue; `id` is the engine's provider id.
struct IntegrationProvider
{
    QString id;
    QString displayName;
    QString iconName;
    std::optional<IntegrationSubdomainSpec> subdomain;
    bool operator==(const IntegrationProvider &) const = default;
};

using vantor::IntegrationBrokerClient;
using vantor::IntegrationConnectError;
using vantor::IntegrationConnection;
using vantor::IntegrationConnectResponse;

// Whether a tool refresh follows a connect or a disconnect.
enum class IntegrationToolRefreshContext { connected, disconnected };

enum class IntegrationReconnectReason {
    revoked,
    declined,
    timedOut,
    cancelled,
    interrupted,
    failed
};

// Where a provider's connect, authorization and tool refresh stand. The
// context belongs to syncingTools and needsToolRetry, the reason to
// reconnectable; equality looks only at what the kind carries.
struct IntegrationFlowState
{
    enum class Kind { syncingTools, needsToolRetry, reconnectable, waitingForAuthorization, ready };
    Kind kind = Kind::ready;
    IntegrationToolRefreshContext context = IntegrationToolRefreshContext::connected;
    IntegrationReconnectReason reason = IntegrationReconnectReason::failed;

    static IntegrationFlowState syncingTools(IntegrationToolRefreshContext context)
    {
        return {Kind::syncingTools, context, IntegrationReconnectReason::failed};
    }
    static IntegrationFlowState needsToolRetry(IntegrationToolRefreshContext context)
    {
        return {Kind::needsToolRetry, context, IntegrationReconnectReason::failed};
    }
    static IntegrationFlowState reconnectable(IntegrationReconnectReason reason)
    {
        return {Kind::reconnectable, IntegrationToolRefreshContext::connected, reason};
    }
    static IntegrationFlowState waitingForAuthorization()
    {
        return {Kind::waitingForAuthorization, IntegrationToolRefreshContext::connected,
                IntegrationReconnectReason::failed};
    }
    static IntegrationFlowState ready() { return {}; }

    bool operator==(const IntegrationFlowState &other) const
    {
        if (kind != other.kind)
            return false;
        switch (kind) {
        case Kind::syncingTools:
        case Kind::needsToolRetry:
            return context == other.context;
        case Kind::reconnectable:
            return reason == other.reason;
        case Kind::waitingForAuthorization:
        case Kind::ready:
            break;
        }
        return true;
    }
};

// The connect request of the provider "x" while it runs, and its outcome
// once it has one. Whoever holds the record may wait for the outcome; the
// request itself belongs to no attempt, so no cancel ends it.
struct XConnectPOSTSettlement
{
    struct Outcome
    {
        platform::AsyncGate settled;
        std::optional<IntegrationConnectResponse> response;
        std::exception_ptr failure;
    };
    QUuid id;
    std::shared_ptr<Outcome> outcome;
    bool operator==(const XConnectPOSTSettlement &other) const { return id == other.id; }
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

// Google Chrome or Chromium is installed: a desktop entry of either, or one
// of their executables on PATH. Looked up afresh on every call.
bool isChromeInstalled();

// The pause between polls.
class IntegrationSleeping
{
public:
    virtual ~IntegrationSleeping() = default;
    // Resumes on `context`'s thread once `duration` has passed, or at once
    // when `context` goes first (a QPointer to it then reads null): the
    // caller checks its guard after each pause.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, QObject *context) = 0;
    // Now on the monotonic clock the sleeps count on, in milliseconds.
    virtual qint64 monotonicNowMs() const;
};

// Waits on a clock's monotonic time that keeps counting across suspend (the
// platform clock by default; tests move a ManualClock).
class ContinuousIntegrationSleeper final : public IntegrationSleeping
{
public:
    ContinuousIntegrationSleeper();
    explicit ContinuousIntegrationSleeper(platform::Clock &clock);
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QObject *context) override;
    qint64 monotonicNowMs() const override;

private:
    platform::Clock *m_clock;
};

// The text shown for a failed Slack authorization return link, used as it
// is (not translated: the codes are Slack's own).
QString slackOAuthErrorMessage(const QString &code, const std::optional<QString> &teamName);

} // namespace vantor::app
