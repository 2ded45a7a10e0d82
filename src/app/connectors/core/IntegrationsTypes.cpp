/*
 * Converts MCP server entries of the configuration into editable rows and back, opens web
 * addresses in a browser, times the pauses of background polls and words Slack's authorization
 * errors. Rows are built in name order through fromEntry, and configEntry makes an entry from a
 * row again, leaving out most empty values. Opening an address tries a Chrome or Chromium program
 * first and goes to the default browser when none is found or it does not start. The sleeper waits
 * and tells the time on one clock.
 */
#include "app/connectors/core/IntegrationsTypes.h"

#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"

#include "platform/DesktopEntries.h"
#include "platform/Log.h"
#include "platform/WebBrowser.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace vantor::app {

namespace {
VANTOR_DEFINE_LOG(connectorsLog, "connectors")
}

MCPServerItem MCPServerItem::fromEntry(const QString &name, const MCPServerEntry &entry,
                                       const std::optional<MCPServerInfo> &info)
{
    MCPServerItem item;
    // The id is new on every call, so rows rebuilt from the same configuration do not keep their
    // ids; the name is what ties a row to its entry.
    item.id = QUuid::createUuid();
    item.name = name;
    item.command = entry.command.value_or(QString());
    item.args = entry.args.value_or(QStringList()).join(u' ');
    // The joined text loses the boundaries between arguments: ["--dir", "My Files"] reads "--dir
    // My Files". The list is kept beside it so that configEntry can restore the two arguments.
    item.entryArgs = entry.args;
    if (entry.env) {
        // QMap keeps its keys in ascending order already.
        for (auto env = entry.env->cbegin(); env != entry.env->cend(); ++env)
            item.env.append({QUuid::createUuid(), env.key(), env.value()});
    }
    item.context = entry.context.value_or(QString());
    item.disabled = entry.disabled.value_or(false);
    // An entry without a type becomes "stdio" here, and configEntry leaves that type out again, so
    // this default is not written into the configuration.
    item.type = entry.type.value_or(QStringLiteral("stdio"));
    item.url = entry.url.value_or(QString());
    item.keepAlive = entry.keepAlive.value_or(false);
    if (info) {
        item.isBuiltin = info->builtin.value_or(false);
        item.requiresAuth = info->requiresAuth.value_or(false);
    }
    return item;
}

MCPServerEntry MCPServerItem::configEntry() const
{
    MCPServerEntry entry;
    if (!command.isEmpty())
        entry.command = command;
    // The text the row was made with still stands: its own list goes back,
    // so that arguments holding spaces are not split.
    const QStringList pieces = entryArgs && entryArgs->join(u' ') == args
            ? *entryArgs
            : args.split(u' ', Qt::SkipEmptyParts);
    // Edited text is split at spaces, and a run of spaces adds no empty argument: "-a  b" gives
    // "-a" and "b". Without any piece the entry's args stay unset.
    if (!pieces.isEmpty())
        entry.args = pieces;
    TextMap variables;
    // Rows whose key is still empty are dropped. When two rows share a key, the later one's value
    // replaces the earlier one's.
    for (const IntegrationEnvVar &variable : env)
        if (!variable.key.isEmpty())
            variables.insert(variable.key, variable.value);
    if (!variables.isEmpty())
        entry.env = std::move(variables);
    if (type == u"http") {
        entry.type = type;
        if (!url.isEmpty())
            entry.url = url;
    }
    // Written even when false, unlike keepAlive below, which is written only when true. An entry
    // that had no disabled value therefore comes back with an explicit false.
    entry.disabled = disabled;
    if (!context.isEmpty())
        entry.context = context;
    if (keepAlive)
        entry.keepAlive = true;
    return entry;
}

QList<MCPServerItem> buildMCPServerItems(const GlobalConfig &config,
                                         const QMap<QString, MCPServerInfo> &info)
{
    QList<std::pair<QList<uint>, MCPServerItem>> keyed;
    if (!config.mcpServers)
        return {};
    for (auto it = config.mcpServers->cbegin(); it != config.mcpServers->cend(); ++it) {
        if (!it.value())
            continue; // a removal in a patch; a read configuration holds none
        // A server that `info` does not describe still gets its row; fromEntry then leaves the
        // builtin and authorization flags untouched.
        const auto described = info.constFind(it.key());
        const std::optional<MCPServerInfo> serverInfo =
                described == info.cend() ? std::nullopt : std::optional(*described);
        // The sort key is the name's NFC code points, so "é" typed as one character or as "e" plus
        // an accent gives equal keys. Letter case counts: "B" (66) comes before "a" (97).
        keyed.append({it.key().normalized(QString::NormalizationForm_C).toUcs4(),
                      MCPServerItem::fromEntry(it.key(), *it.value(), serverInfo)});
    }
    // Only the keys are compared. Names with equal keys keep the order in which they were
    // appended, so the list does not change between builds of the same configuration.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<MCPServerItem> items;
    items.reserve(keyed.size());
    for (auto &[key, item] : keyed)
        items.append(std::move(item));
    return items;
}

bool SystemBrowserLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    // The result says whether the process started; open() relies on it to decide on the default
    // browser.
    return QProcess::startDetached(program, arguments);
}

void SystemBrowserLauncher::openWithDefault(const QUrl &url)
{
    platform::WebBrowser::shared().open(url);
}

PreferredBrowserIntegrationURLOpener::PreferredBrowserIntegrationURLOpener()
    : PreferredBrowserIntegrationURLOpener(std::make_shared<SystemBrowserLauncher>())
{
}

PreferredBrowserIntegrationURLOpener::PreferredBrowserIntegrationURLOpener(
        std::shared_ptr<BrowserLaunching> launcher)
    : m_launcher(std::move(launcher))
{
}

bool PreferredBrowserIntegrationURLOpener::isOpenableAddress(const QUrl &url)
{
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
            && (url.scheme() == u"https" || url.scheme() == u"http");
}

QString PreferredBrowserIntegrationURLOpener::preferredBrowserProgram()
{
    // Desktop entries are asked before the executables on the PATH, and in both lists the first
    // usable match wins. An entry that yields no program is passed over and the search goes on.
    for (const char *id : {"google-chrome.desktop", "com.google.Chrome.desktop", "chromium.desktop",
                           "chromium-browser.desktop"})
        if (const auto entry = platform::findDesktopEntry(QString::fromLatin1(id))) {
            const QString program = platform::desktopEntryProgram(*entry);
            if (!program.isEmpty())
                return program;
        }
    for (const char *name :
         {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"})
        if (const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
            !program.isEmpty())
            return program;
    return {};
}

bool isChromeInstalled()
{
    // One match is enough, and no program is read from the entry, so this answers presence only
    // and not what open() would start.
    for (const char *id : {"google-chrome.desktop", "com.google.Chrome.desktop", "chromium.desktop",
                           "chromium-browser.desktop", "org.chromium.Chromium.desktop"})
        if (platform::findDesktopEntry(QString::fromLatin1(id)))
            return true;
    for (const char *name :
         {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    return false;
}

void PreferredBrowserIntegrationURLOpener::open(const QUrl &url)
{
    if (!isOpenableAddress(url)) {
        // Only the scheme is logged, which keeps the rest of the address, query parameters
        // included, out of the log.
        qCWarning(connectorsLog) << "not opening a non-web address:" << url.scheme();
        return;
    }
    const QString program = preferredBrowserProgram();
    // The address goes as a single, fully encoded argument without a shell, so characters such as
    // "&" in a query need no quoting.
    if (!program.isEmpty()
        && m_launcher->startDetached(program, {url.toString(QUrl::FullyEncoded)}))
        return;
    m_launcher->openWithDefault(url);
}

ContinuousIntegrationSleeper::ContinuousIntegrationSleeper()
    : ContinuousIntegrationSleeper(platform::Clock::system())
{
}

// The clock is held by pointer and not owned, so it must outlive the sleeper.
ContinuousIntegrationSleeper::ContinuousIntegrationSleeper(platform::Clock &clock)
    : m_clock(&clock)
{
}

QCoro::Task<> ContinuousIntegrationSleeper::sleep(std::chrono::milliseconds duration,
                                                  QObject *context)
{
    // The model's polls check their guard after every pause: one whose model
    // goes ends then instead of waiting for ever.
    co_await platform::ClockSleep(*m_clock, duration.count(), context,
                                  platform::ClockSleep::EndsWithContext);
}

qint64 IntegrationSleeping::monotonicNowMs() const
{
    return platform::Clock::system().monotonicMs();
}

// Reads the clock that sleep() waits on, so measured time and pauses agree when the constructor
// was given a clock other than the system's.
qint64 ContinuousIntegrationSleeper::monotonicNowMs() const
{
    return m_clock->monotonicMs();
}

// Codes are compared exactly, letter case included. One that matches none of them reaches the last
// return, which appends it as received: "foo" ends the text with "foo".
QString slackOAuthErrorMessage(const QString &code, const std::optional<QString> &teamName)
{
    // Read in the current language on every call.
    if (code == u"access_denied")
        return qtTrId("Slack authorization was cancelled");
    if (code == u"invalid_scope")
        return qtTrId("Slack rejected the requested permissions — contact support");
    if (code == u"invalid_team")
        return qtTrId("The selected Slack workspace is not available");
    if (code == u"server_error")
        return qtTrId("Slack is experiencing issues — please try again later");
    if (code == u"exchange_failed")
        return qtTrId("Slack authorization failed — please try again");
    if (code == u"save_failed")
        return qtTrId("Failed to save workspace connection — please try again");
    // The only code for which the team name matters: with "Acme" the sentence names it in
    // quotation marks, without a name the general sentence is used.
    if (code == u"workspace_already_connected") {
        if (teamName)
            //: A Slack workspace, named in quotation marks, belongs to another account.
            return qtTrId("\"%1\" is already connected to a different account").arg(*teamName);
        return qtTrId("This workspace is already connected to a different account");
    }
    //: Slack refused the connection; its error code follows.
    return qtTrId("Slack authorization failed: ") + code;
}

} // namespace vantor::app
