/*
 * Turns a configuration's MCP servers into sorted rows for editing, and supplies the working
 * collaborators behind the connectors model's interfaces. An address to open is checked first,
 * then handed to an installed Chrome or Chromium, and to the desktop's default handler if there is
 * none or it will not start. The launcher and the clock can be passed in, so both the opening and
 * the waiting can run without a real browser or real time.
 */
#include "app/connectors/IntegrationsTypes.h"

#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"

#include "platform/DesktopEntries.h"
#include "platform/Log.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace vantor::app {

namespace {
VANTOR_DEFINE_LOG(connectorsLog, "connectors")
}

QList<MCPServerItem> buildMCPServerItems(const GlobalConfig &config,
                                         const QMap<QString, MCPServerInfo> &info)
{
    QList<MCPServerItem> items;
    // A configuration without a server map gives an empty list, the same as one whose map is
    // empty.
    if (!config.mcpServers)
        return items;
    for (auto it = config.mcpServers->cbegin(); it != config.mcpServers->cend(); ++it) {
        if (!it.value())
            continue; // a removal in a patch; a read configuration holds none
        const MCPServerEntry &entry = *it.value();
        MCPServerItem item;
        // Ids are new on each build and take part in the row's ==, so rows from two builds of the
        // same configuration never compare equal.
        item.id = QUuid::createUuid();
        item.name = it.key();
        // The row does not show whether a field was absent or held its default: a missing command
        // reads as "" and a missing type as "stdio".
        item.command = entry.command.value_or(QString());
        // The list ["-y", "pkg"] becomes the text "-y pkg".
        item.args = entry.args.value_or(QStringList()).join(u' ');
        if (entry.env) {
            // QMap keeps its keys in ascending order already.
            for (auto env = entry.env->cbegin(); env != entry.env->cend(); ++env)
                item.env.append({QUuid::createUuid(), env.key(), env.value()});
        }
        item.context = entry.context.value_or(QString());
        item.disabled = entry.disabled.value_or(false);
        item.type = entry.type.value_or(QStringLiteral("stdio"));
        item.url = entry.url.value_or(QString());
        item.keepAlive = entry.keepAlive.value_or(false);
        // A server the info map does not know keeps both flags false.
        const auto described = info.constFind(it.key());
        if (described != info.cend()) {
            item.isBuiltin = described->builtin.value_or(false);
            item.requiresAuth = described->requiresAuth.value_or(false);
        }
        items.append(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const MCPServerItem &a, const MCPServerItem &b) {
                         // Case counts, so "Zed" comes before "alpha".
                         return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
                     });
    return items;
}

EngineIntegrationBroker::EngineIntegrationBroker()
    : m_client(std::make_unique<DaemonClient>())
{
}

// Defined here because the header only forward-declares DaemonClient, and unique_ptr needs the
// complete type to delete it.
EngineIntegrationBroker::~EngineIntegrationBroker() = default;

bool SystemBrowserLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void SystemBrowserLauncher::openWithDefault(const QUrl &url)
{
    QDesktopServices::openUrl(url);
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
    for (const char *id : {"google-chrome.desktop", "com.google.Chrome.desktop", "chromium.desktop",
                           "chromium-browser.desktop"})
        if (const auto entry = platform::findDesktopEntry(QString::fromLatin1(id))) {
            // An entry that yields no program does not end the search; the next id is tried.
            const QString program = platform::desktopEntryProgram(*entry);
            if (!program.isEmpty())
                return program;
        }
    // Reached only when no desktop entry gave a program; these names are looked up on the
    // executable search path.
    for (const char *name :
         {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"})
        if (const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
            !program.isEmpty())
            return program;
    return {};
}

void PreferredBrowserIntegrationURLOpener::open(const QUrl &url)
{
    if (!isOpenableAddress(url)) {
        // Logs the scheme alone, so the rest of the address stays out of the log.
        qCWarning(connectorsLog) << "not opening a non-web address:" << url.scheme();
        return;
    }
    // Looked up on each call, so a browser installed while the application runs is found the next
    // time.
    const QString program = preferredBrowserProgram();
    if (!program.isEmpty()
        && m_launcher->startDetached(program, {url.toString(QUrl::FullyEncoded)}))
        return;
    // Also reached when a browser was found but did not start.
    m_launcher->openWithDefault(url);
}

ContinuousIntegrationSleeper::ContinuousIntegrationSleeper()
    : ContinuousIntegrationSleeper(platform::Clock::system())
{
}

// Keeps only a pointer, so the clock must outlive the sleeper.
ContinuousIntegrationSleeper::ContinuousIntegrationSleeper(platform::Clock &clock)
    : m_clock(&clock)
{
}

QCoro::Task<> ContinuousIntegrationSleeper::sleep(std::chrono::milliseconds duration,
                                                  QObject *context)
{
    co_await platform::ClockSleep(*m_clock, duration.count(), context);
}

// The second argument has no effect on the text: code "access_denied" gives "Slack authorization
// failed: access_denied" with or without it.
QString slackOAuthErrorMessage(const QString &code, const std::optional<QString> &)
{
    // The table of known codes comes with the channel registration flows.
    return QStringLiteral("Slack authorization failed: ") + code;
}

} // namespace vantor::app
