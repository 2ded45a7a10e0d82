#include "app/shell/AppDelegate.h"
#include "app/shell/QuickPanelEntry.h"

#include "app/shell/AskVantorService.h"
#include "app/shell/NotificationBadgeCenter.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/TaskWindowRequest.h"
#include "app/shell/WindowCoordination.h"
#include "app/updates/LinuxUpdateBackend.h"
#include "core/AutomatedRun.h"
#include "engine/client/EngineEndpoint.h"
#include "engine/client/EngineListener.h"
#include "engine/supervisor/DaemonManager.h"
#include "island/panel/IslandController.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingLifecycle.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingTranscriptionJobProcessor.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/DesktopNotifications.h"
#include "platform/KeepAwake.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SystemSleep.h"
#include "platform/WindowObject.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopProcessManager.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTcpSocket>
#include <QTimer>
#include <QWindow>

VANTOR_DEFINE_LOG(lcAppDelegate, "app-delegate")

namespace vantor::app {

namespace {

void logOnce(const QString &message)
{
    qCInfo(lcAppDelegate).noquote()
            << platform::LogLine(QStringLiteral("app-delegate"), message).text();
}

// Sees every window that is about to close and hands it to the delegate.
class WindowCloseFilter : public QObject
{
public:
    explicit WindowCloseFilter(AppDelegate *delegate)
        : m_delegate(delegate)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && platform::isApplicationWindow(watched) && m_delegate)
            m_delegate->handleWindowWillClose(static_cast<QWindow *>(watched));
        return false;
    }

private:
    QPointer<AppDelegate> m_delegate;
};

// Makes the application's job processor (its notes go to the chat model's
// default work folder), connects the store's job-ready callback to it, lets
// the store recover the jobs a crash interrupted and then starts it. An
// automated run recovers the jobs but makes no processor: its engine and
// cloud are the test's stand-ins.
QCoro::Task<> resumeMeetingJobs()
{
    using meeting::MeetingTranscriptionJobProcessor;
    meeting::MeetingService &service = meeting::MeetingService::shared();
    meeting::MeetingTranscriptionJobStore &store = service.jobStore();
    MeetingTranscriptionJobProcessor *processor = nullptr;
    if (!isAutomationRun())
        processor = &service.makeJobProcessor(platform::Paths::desktopDir());
    meeting::MeetingController::shared().connectMeetingJobPipeline();
    QCoro::Task<> resumed = store.resumeAfterLaunch();
    co_await std::move(resumed);
    if (processor)
        processor->start();
}

} // namespace

AppDelegate::AppDelegate(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_updater(LinuxUpdateBackend::forThisApplication(
              m_env.defaults ? *m_env.defaults : platform::Defaults::standard()))
{
    if (!m_env.defaults)
        m_env.defaults = &platform::Defaults::standard();
    if (!m_env.notifications)
        m_env.notifications = &platform::AppNotifications::shared();
    if (!m_env.underUnitTest)
        m_env.underUnitTest = isUnitTestRun();
    if (!m_env.now)
        m_env.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (m_env.enginePort <= 0)
        m_env.enginePort = engine::enginePort();
    if (!m_env.trayHostAvailable)
        m_env.trayHostAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    if (!m_env.quit)
        m_env.quit = [] { QCoreApplication::quit(); };
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;

    // 1. The updater.
    m_updater.startUpdater();
    step(QStringLiteral("updater"));
    // 2. Images sent from composers are kept a week.
    if (m_env.purgeTemporaryImages)
        m_env.purgeTemporaryImages(m_env.now());
    step(QStringLiteral("purgeTemporaryImages"));
    // 3. Clicks on the application's desktop notifications come here;
    // notifications need no permission on this desktop.
    if (!m_env.desktopNotifications)
        m_env.desktopNotifications = &platform::DesktopNotifications::shared();
    connect(m_env.desktopNotifications, &platform::DesktopNotifications::activated, this,
            &AppDelegate::routeNotificationResponse);
    logOnce(QStringLiteral("notifications need no authorization on this desktop"));
    step(QStringLiteral("notifications"));
    // 4. The unread badge starts at zero.
    NotificationBadgeCenter &badge = NotificationBadgeCenter::shared();
    badge.startObserving();
    badge.clear();
    step(QStringLiteral("badge"));
    // 5. Keep-awake.
    platform::KeepAwakeManager::shared().setEnabled(
            m_env.defaults->boolValue(QStringLiteral("preventComputerSleep"), false));
    step(QStringLiteral("keepAwake"));
    // 6. The island.
    if (m_env.island) {
        m_env.island->startObserving();
        m_env.island->reconcile();
    }
    step(QStringLiteral("island"));
    // 7. The quick panel's shortcuts.
    if (QuickPanelEntry *panel = QuickPanelEntry::shared())
        panel->registerShortcuts();
    step(QStringLiteral("quickPanelShortcuts"));
    // 8. Voice.
    voice::ZopController::shared().start();
    step(QStringLiteral("voice"));
    // 9. The Services entry; the desktop's list needs no refresh.
    m_askVantor = std::make_unique<AskVantorService>();
    m_askVantor->registerOnSessionBus();
    // A second start with "--ask-vantor TEXT" asks as the Services entry does.
    QObject::connect(&ShellCommands::shared(), &ShellCommands::askVantorRequested,
                     m_askVantor.get(), &AskVantorService::AskVantor);
    logOnce(QStringLiteral("the services list needs no refresh on this desktop"));
    step(QStringLiteral("services"));
    // 10, 11. The tray item and the computer-use status item.
    if (m_env.createStatusItem)
        m_env.createStatusItem(m_updater);
    step(QStringLiteral("statusItem"));
    if (m_env.createComputerUseStatusItem)
        m_env.createComputerUseStatusItem();
    step(QStringLiteral("computerUseStatusItem"));
    // 12. Screen changes.
    observeScreens();
    step(QStringLiteral("screenObserver"));
    // 13. Meeting auto-detection.
    meeting::MeetingController::shared().applyMeetingAutoDetectSetting(*m_env.defaults);
    step(QStringLiteral("meetingAutoDetect"));
    // 14. System sleep.
    m_sleepObserver = connect(&platform::SystemSleepMonitor::shared(),
                              &platform::SystemSleepMonitor::willSleep, this,
                              &AppDelegate::handleSystemSleep);
    step(QStringLiteral("sleepObserver"));
    // 15. Meeting jobs a crash interrupted; not waited for.
    if (!*m_env.underUnitTest) {
        QTimer::singleShot(0, this, [] { resumeMeetingJobs(); });
        step(QStringLiteral("meetingJobs"));
    }
    // 16. Window closing.
    m_windowCloseFilter = std::make_unique<WindowCloseFilter>(this);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(m_windowCloseFilter.get());
    step(QStringLiteral("windowCloseObserver"));
    // 17. New-session requests.
    m_newSessionObserver = connect(m_env.notifications, &platform::AppNotifications::vdNewSession,
                                   this, &AppDelegate::bridgeNewSession);
    step(QStringLiteral("newSessionBridge"));
    // 18. The composer's focus.
    m_composerFocused = false;
    m_composerFocusObserver =
            connect(m_env.notifications, &platform::AppNotifications::vdComposerFocusChanged, this,
                    [this](bool focused) { m_composerFocused = focused; });
    step(QStringLiteral("composerFocus"));
    // 19. The composer key monitor is installed by the application before
    // its first window (it filters every key press).
    step(QStringLiteral("composerKeyMonitor"));
}

void AppDelegate::observeScreens()
{
    // Only a GUI application has screens (qGuiApp would merely cast).
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    const auto watch = [this](QScreen *screen) {
        m_screenObservers.append(connect(screen, &QScreen::geometryChanged, this,
                                         &AppDelegate::handleScreenParametersChanged));
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    m_screenObservers.append(
            connect(app, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
                watch(screen);
                handleScreenParametersChanged();
            }));
    m_screenObservers.append(connect(app, &QGuiApplication::screenRemoved, this,
                                     &AppDelegate::handleScreenParametersChanged));
}

void AppDelegate::stopObservingScreens()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_screenObservers))
        disconnect(connection);
    m_screenObservers.clear();
}

void AppDelegate::applicationWillTerminate()
{
    // 1. Screen changes.
    stopObservingScreens();
    step(QStringLiteral("removeScreenObserver"));
    // 2. Computer use.
    if (m_env.tearDownComputerUse)
        m_env.tearDownComputerUse();
    step(QStringLiteral("tearDownComputerUse"));
    // 3. System sleep.
    disconnect(m_sleepObserver);
    step(QStringLiteral("removeSleepObserver"));
    // 4. Pending composer drafts reach the disk.
    if (m_env.flushDrafts)
        m_env.flushDrafts();
    step(QStringLiteral("flushDrafts"));
    // 5. Keep-awake ends.
    platform::KeepAwakeManager::shared().setEnabled(false);
    step(QStringLiteral("endKeepAwake"));
    // 6. The voice process: at most 2 s.
    voice::ZopProcessManager::shared().stopBlocking();
    step(QStringLiteral("stopVoice"));
    // 7. Tests leave the engine alone.
    if (*m_env.underUnitTest)
        return;
    // 8. The supervisor's own bounded stop.
    if (DaemonManager *supervisor = DaemonManager::current())
        supervisor->stop();
    step(QStringLiteral("stopSupervisor"));
    // 9. Ask the engine to exit; at most a second.
    sendShutdownRequest(m_env.enginePort, m_env.shutdownWaitMs);
    step(QStringLiteral("shutdownRequest"));
}

void AppDelegate::sendShutdownRequest(int port, int waitMs)
{
    // Blocking on the GUI thread on purpose: the process is about to exit
    // and nothing else runs. Every wait shares one deadline.
    const QDeadlineTimer deadline(waitMs);
    // Only an engine of this user is asked to stop: another user's program
    // on the port is sent nothing, not even a connection.
    if (engine::EnginePortGuard::shared().owner(port).kind != engine::PortOwner::Kind::currentUser)
        return;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(int(qMax<qint64>(0, deadline.remainingTime()))))
        return;
    const QByteArray request = QByteArrayLiteral("POST /shutdown HTTP/1.1\r\nHost: 127.0.0.1:")
            + QByteArray::number(port)
            + QByteArrayLiteral("\r\nContent-Length: 0\r\nConnection: close\r\n");
    QByteArray presence = qgetenv("VANTOR_LOCAL_PRESENCE_TOKEN");
    const QByteArray headers = presence.isEmpty()
            ? QByteArray()
            : QByteArrayLiteral("X-Vantor-Local-Presence: ") + presence + QByteArrayLiteral("\r\n");
    socket.write(request + headers + QByteArrayLiteral("\r\n"));
    if (!socket.waitForBytesWritten(int(qMax<qint64>(0, deadline.remainingTime()))))
        return;
    // The answer is not read, only waited for.
    socket.waitForReadyRead(int(qMax<qint64>(0, deadline.remainingTime())));
}

bool AppDelegate::applicationShouldHandleReopen()
{
    BackgroundModeManager::shared().bringToForeground(
            [] { MainWindowCoordinator::shared().showMainWindow(); });
    NotificationBadgeCenter::shared().clearIfUserIsLooking(true);
    return true;
}

void AppDelegate::routeNotificationResponse(const QVariantMap &userInfo)
{
    ShellCommands::shared().routeNotificationClick(userInfo, NotificationBadgeCenter::shared());
}

void AppDelegate::handleScreenParametersChanged()
{
    if (m_env.island)
        m_env.island->screenParamsChanged();
    if (m_env.screenParametersChanged)
        m_env.screenParametersChanged();
}

void AppDelegate::handleSystemSleep()
{
    meeting::MeetingController &meetings = meeting::MeetingController::shared();
    if (meetings.hasPendingStart()) {
        meetings.cancelPendingStart();
        return;
    }
    meeting::MeetingLifecycleCoordinator &lifecycle =
            meeting::MeetingLifecycleCoordinator::shared();
    lifecycle.apply(lifecycle.reducer.requestStop(meeting::MeetingStopReason::sleep));
}

void AppDelegate::handleWindowWillClose(QWindow *closing)
{
    const auto isMain = [](QWindow *window) {
        return window->property("windowIdentifier").toString() == mainWindowIdentifier
                || MainWindowCoordinator::canBecomeMain(window);
    };
    const auto isTheMainWindow = [](QWindow *window) {
        return window->property("windowIdentifier").toString() == mainWindowIdentifier;
    };
    // Only the main window's close may end the application: a panel closing
    // while the main window is hidden leaves it running, and the island (a
    // window of its own) does not keep it running.
    const bool mainClosing = closing == nullptr || isTheMainWindow(closing);
    QTimer::singleShot(0, this, [this, isMain, isTheMainWindow, mainClosing] {
        int visibleMainWindows = 0;
        bool mainWindowShown = false;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (!window->isVisible())
                continue;
            if (isMain(window))
                ++visibleMainWindows;
            mainWindowShown = mainWindowShown || isTheMainWindow(window);
        }
        if (mainClosing && !mainWindowShown && !m_env.trayHostAvailable()) {
            m_env.quit();
            return;
        }
        BackgroundModeManager &background = BackgroundModeManager::shared();
        if (visibleMainWindows == 0 && background.hideDockWhenWindowClosed()
            && background.setPolicy)
            background.setPolicy(ActivationPolicy::accessory);
    });
}

void AppDelegate::bridgeNewSession(const QVariant &object)
{
    TaskWindowCoordinator::shared().open(
            TaskWindowRequest::newSession(NewSessionInput::fromNotification(object)));
}

} // namespace vantor::app
