/*
 * Turns menu commands, deep links, messages from a second start and notification clicks into
 * application notifications or calls on the window coordinators. Where a notification needs the
 * main window, the calls nest: the application comes forward, the window is shown, and only then
 * is the notification posted. A second start packs its arguments with instanceMessage, and the
 * running instance unpacks them in handleInstanceMessage. Both sides pick out links with
 * deepLinks, so the same limits hold at each end.
 */
#include "app/shell/ShellCommands.h"

#include "app/shell/NotificationBadgeCenter.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/WindowCoordination.h"
#include "app/updates/UpdaterViewModel.h"
#include "computeruse/statusitem/ComputerUseStatusItemController.h"
#include "core/Json.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

VANTOR_DEFINE_LOG(lcShell, "shell")

namespace vantor::app {

namespace {

// A deep link longer than this is not one we made.
constexpr qsizetype kMaxDeepLinkLength = 8 * 1024;
// Further links are dropped, not kept for later: of 20 valid links the first 16 are used.
constexpr int kMaxDeepLinksPerMessage = 16;

// QUrl stores the scheme in lower case, so a link typed with capitals in its scheme matches too.
bool isDeepLink(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String(ShellCommands::urlScheme);
}

} // namespace

ShellCommands &ShellCommands::shared()
{
    static ShellCommands *instance =
            new ShellCommands(BackgroundModeManager::shared(), MainWindowCoordinator::shared(),
                              TaskWindowCoordinator::shared());
    return *instance;
}

ShellCommands *ShellCommands::create(QQmlEngine *, QJSEngine *)
{
    ShellCommands *instance = &shared();
    // QML would otherwise take ownership of the object and delete it with the engine, while C++
    // callers still hold the reference from shared().
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

ShellCommands::ShellCommands(BackgroundModeManager &background, MainWindowCoordinator &windows,
                             TaskWindowCoordinator &tasks, QObject *parent)
    : QObject(parent)
    , m_background(background)
    , m_windows(windows)
    , m_tasks(tasks)
{
}

void ShellCommands::newTask()
{
    m_tasks.open(TaskWindowRequest::newSession(NewSessionInput {}));
}

void ShellCommands::commandPalette()
{
    Q_EMIT platform::AppNotifications::shared().vdCommandPalette();
}

void ShellCommands::openSettings()
{
    Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant());
}

void ShellCommands::checkForUpdates()
{
    // This test also covers a missing updater, so the request below has an object to go to.
    if (!canCheckForUpdates()) {
        qCInfo(lcShell).noquote() << platform::LogLine(u"shell"_qs, u"no update check now"_qs);
        return;
    }
    m_updater->requestUpdateCheck();
}

bool ShellCommands::canCheckForUpdates() const
{
    return m_updater && m_updater->canCheckForUpdates();
}

void ShellCommands::setUpdater(UpdaterViewModel *updater)
{
    if (m_updater == updater)
        return;
    // Without this, a replaced updater that lives on would keep triggering our signal. On the
    // first call the connection is empty and nothing happens.
    disconnect(m_updaterConnection);
    m_updater = updater;
    if (updater)
        m_updaterConnection = connect(updater, &UpdaterViewModel::canCheckForUpdatesChanged, this,
                                      &ShellCommands::canCheckForUpdatesChanged);
    // Sent even if the new updater gives the same answer as the old one, since bindings cannot
    // know that the source has changed.
    Q_EMIT canCheckForUpdatesChanged();
}

void ShellCommands::showComputerUse()
{
    // The static cast holds because setComputerUseStatusItem is the only place that fills this
    // pointer. The QPointer turns null when the item is destroyed, which the test below catches.
    auto *item = static_cast<ComputerUseStatusItemController *>(m_computerUse.data());
    if (item && item->hasPresentation())
        item->togglePanelFromMenu();
}

bool ShellCommands::canShowComputerUse() const
{
    auto *item = static_cast<ComputerUseStatusItemController *>(m_computerUse.data());
    return item && item->hasPresentation();
}

// Unlike setUpdater, this does not stop early for the same item: it connects afresh and signals
// again. Null removes the item and makes canShowComputerUse false.
void ShellCommands::setComputerUseStatusItem(ComputerUseStatusItemController *item)
{
    disconnect(m_computerUseConnection);
    m_computerUse = item;
    if (item)
        m_computerUseConnection =
                connect(item, &ComputerUseStatusItemController::presentationChanged, this,
                        &ShellCommands::canShowComputerUseChanged);
    Q_EMIT canShowComputerUseChanged();
}

void ShellCommands::openTasks()
{
    m_tasks.open(TaskWindowRequest::make(TaskWindowRequest::Intent::openTasks));
}

void ShellCommands::quit()
{
    QCoreApplication::quit();
}

void ShellCommands::openMainWindow()
{
    m_background.bringToForeground([this] { m_windows.showMainWindow(); });
}

void ShellCommands::editAgent(const QString &agentName)
{
    // The name is copied into both callbacks, because the caller's string may be gone by the time
    // they run.
    m_background.bringToForeground([this, agentName] {
        m_windows.showMainWindow([agentName] {
            Q_EMIT platform::AppNotifications::shared().vdEditAgent(agentName);
        });
    });
}

// True means that the link was accepted, not that the window has already been shown or the link
// handled.
bool ShellCommands::openURL(const QUrl &url)
{
    if (!isDeepLink(url))
        return false;
    // The host names the destination; the rest may carry user data.
    qCInfo(lcShell).noquote()
            << platform::LogLine(u"shell"_qs, u"deep link"_qs).kv(u"host", url.host());
    m_background.bringToForeground([this, url] {
        m_windows.showMainWindow(
                [url] { Q_EMIT platform::AppNotifications::shared().vdDeepLink(url); });
    });
    return true;
}

// Takes a whole command line: the program path and plain options fail the scheme test and drop
// out, as does text that strict parsing rejects. Order and duplicates are kept.
QList<QUrl> ShellCommands::deepLinks(const QStringList &arguments)
{
    QList<QUrl> links;
    for (const QString &argument : arguments) {
        // Tested before parsing, so an oversized argument costs no URL work. It is skipped alone;
        // the arguments after it still count.
        if (argument.size() > kMaxDeepLinkLength)
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        if (isDeepLink(url) && links.size() < kMaxDeepLinksPerMessage)
            links.append(url);
    }
    return links;
}

// For the arguments "app --ask-vantor hello" the result is {"askVantor":"hello","urls":[]}. If the
// flag comes last, askVantor is present but empty, which the receiver still treats as a request to
// ask.
QByteArray ShellCommands::instanceMessage(const QStringList &arguments)
{
    QJsonArray urls;
    for (const QUrl &url : deepLinks(arguments))
        urls.append(url.toString(QUrl::FullyEncoded));
    QJsonObject message {{QStringLiteral("urls"), urls}};
    const qsizetype ask = arguments.indexOf(QStringLiteral("--ask-vantor"));
    if (ask >= 0)
        message.insert(QStringLiteral("askVantor"),
                       ask + 1 < arguments.size() ? arguments.at(ask + 1) : QString());
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

void ShellCommands::handleInstanceMessage(const QByteArray &message)
{
    QStringList urls;
    try {
        const json::Reader reader = json::parseObject(message);
        // A text to ask about takes precedence: any links in the same message are ignored, and the
        // window is not brought forward here.
        if (const auto ask = reader.optValue(u"askVantor"); ask && ask->isString()) {
            Q_EMIT askVantorRequested(ask->toString());
            return;
        }
        if (const auto list = reader.optValue(u"urls"); list && list->isArray()) {
            for (const json::Value &value : list->toArray()) {
                if (value.isString())
                    urls.append(value.toString());
            }
        }
    } catch (const json::DecodeError &error) {
        // When the message cannot be parsed, the list is still empty, so the code below just shows
        // the main window.
        qCWarning(lcShell).noquote()
                << platform::LogLine(u"shell"_qs, u"instance message unreadable"_qs)
                           .kv(u"error", error.message());
    }
    // The strings come from another process, so they pass through the same scheme, length and
    // count limits as our own arguments.
    const QList<QUrl> links = deepLinks(urls);
    if (links.isEmpty()) {
        // Started again without a link: the user wants the window.
        m_background.bringToForeground([this] { m_windows.showMainWindow(); });
        return;
    }
    for (const QUrl &url : links)
        openURL(url);
}

void ShellCommands::routeNotificationClick(const QVariantMap &userInfo,
                                           NotificationBadgeCenter &badge)
{
    const NotificationBadgeCenter::Route route = NotificationBadgeCenter::parseUserInfo(userInfo);
    switch (route.target) {
    case NotificationBadgeCenter::Route::Target::session:
        // The task coordinator brings the application and window forward itself, so only the
        // application-wide case below has to do it here.
        m_tasks.open(TaskWindowRequest::resumeSession(route.sessionID, route.scope));
        break;
    case NotificationBadgeCenter::Route::Target::app:
        m_background.bringToForeground([this] { m_windows.showMainWindow(); });
        break;
    case NotificationBadgeCenter::Route::Target::none:
        m_tasks.open(TaskWindowRequest::make(TaskWindowRequest::Intent::openTasks));
        break;
    }
    badge.clearIfUserIsLooking(true);
}

} // namespace vantor::app
