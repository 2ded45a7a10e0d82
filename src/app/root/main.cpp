#include "app/dashboard/DashboardVoiceCallPill.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/launch/EagerIncubation.h"
#include "app/launch/FileSelectorRemoval.h"
#include "app/launch/SharedGraphicsContext.h"
#include "app/launch/WindowProbeHooks.h"
#include "app/launch/WindowTeardown.h"
#include "app/navigation/SidebarSupport.h"
#include "app/quickpanel/QuickPanelController.h"
#include "app/root/IslandBridges.h"
#include "app/root/MainWindowHost.h"
#include "app/samples/ChatScreenSample.h"
#include "app/samples/ClaudeImportSample.h"
#include "app/samples/TrayCardSample.h"
#include "app/settings/CalendarPermissionsViewModel.h"
#include "app/settings/GeneralTabModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppSetup.h"
#include "app/shell/AppVoiceActions.h"
#include "app/shell/CalendarConsentDialog.h"
#include "app/shell/ComputerUseTaskOpening.h"
#include "app/shell/EngineStatus.h"
#include "app/shell/MainWindowFrame.h"
#include "app/shell/MicrophoneConsent.h"
#include "app/shell/NotificationBadgeCenter.h"
#include "app/shell/QuitKey.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/WindowCoordination.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "calendar/provider/CalendarAuthorization.h"
#include "calendar/provider/CalendarProvider.h"
#include "calendar/store/CalendarStore.h"
#include "chat/composer/TemporaryImages.h"
#include "chat/messagelist/MessageListSample.h"
#include "chat/model/ChatQueuedDrafts.h"
#include "chat/screen/DaemonMessagesPane.h"
#include "chat/transcript/TranscriptEngineFlags.h"
#include "chat/transcript/TranscriptSample.h"
#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/statusitem/ComputerUseStatusItemController.h"
#include "core/DraftStorage.h"
#include "core/WindowProbe.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "design/accessibility/FocusAnnouncements.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/accessibility/MenuKey.h"
#include "design/theme/DesignTokens.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "island/panel/IslandController.h"
#include "island/panel/IslandPanelWindow.h"
#include "island/store/IslandSoundPlayer.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingIslandBridge.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/ApplicationTeardown.h"
#include "platform/Defaults.h"
#include "platform/LeftoverFiles.h"
#include "platform/LogRedaction.h"
#include "platform/MemoryAllocator.h"
#include "platform/MicrophoneAccess.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/WebBrowser.h"
#include "platform/WebEngine.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"
#include "voice/hud/ZopVoicePopupPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)
Q_IMPORT_QML_PLUGIN(Vantor_VoicePlugin)

namespace {

// How long after the main window's first frame the island's panel is made.
constexpr int kIslandAfterFirstFrameMs = 400;

// How long after the main window's first frame the web engine's load begins.
constexpr int kWebEngineAfterFirstFrameMs = 300;

// How long the window's load waits at most for the engine's spawn begun
// ahead of it: the window is never later than this for it.
constexpr int kEngineHeadStartMs = 100;

// Runs `step` (which must bear being run twice) `delayMs` after the main
// window's first frame, and in any case a second later than that from now,
// should no frame come.
void afterFirstFrame(QQmlApplicationEngine &engine, QObject *context, int delayMs,
                     const std::function<void()> &step)
{
    const QPointer<QObject> guard(context);
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root)) {
            // Queued: the frame is reported from the render thread.
            QObject::connect(
                    window, &QQuickWindow::frameSwapped, context,
                    [guard, delayMs, step] {
                        if (guard)
                            QTimer::singleShot(delayMs, guard, step);
                    },
                    Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
            break;
        }
    }
    QTimer::singleShot(delayMs + 1000, context, step);
}

// The island shows sessions, home and new tasks in the main window through
// the task-window and main-window coordinators.
class AppIslandNavigation final : public vantor::island::IslandNavigation
{
public:
    void openSession(const QString &sessionID, const vantor::SessionScope &scope,
                     const std::optional<QString> &autoSendText) override
    {
        using vantor::app::TaskWindowRequest;
        TaskWindowRequest request = TaskWindowRequest::resumeSession(sessionID, scope);
        request.autoSendText = autoSendText;
        vantor::app::TaskWindowCoordinator::shared().open(request);
    }
    void openHome() override
    {
        using vantor::app::TaskWindowRequest;
        vantor::app::TaskWindowCoordinator::shared().open(
                TaskWindowRequest::make(TaskWindowRequest::Intent::openHome));
    }
    void startNewTask() override
    {
        vantor::app::TaskWindowCoordinator::shared().open(
                vantor::app::TaskWindowRequest::newSession({}));
    }
    void showMainWindowThen(std::function<void()> step) override
    {
        vantor::app::MainWindowCoordinator::shared().showMainWindow(std::move(step));
    }
    bool showsSession(const QString &sessionID) const override
    {
        if (!m_chat || !m_chat->isMessagesViewVisible()
            || m_chat->currentSessionID() != std::optional<QString>(sessionID))
            return false;
        // The main window is the one the person is working in; another of
        // the application's windows in front (the quick bar, a dialog) is not.
        const QWindow *focus = QGuiApplication::focusWindow();
        return focus && m_isMainWindow && m_isMainWindow(focus)
                && !(focus->windowStates() & Qt::WindowMinimized);
    }
    void observeShownSession(std::function<void()> changed) override
    {
        m_changed = std::move(changed);
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &m_context,
                         [this] { notify(); });
        bindSignals();
    }
    // The chat model and the test for the main window, once they exist.
    void bind(vantor::DaemonChatViewModel *chat, std::function<bool(const QWindow *)> isMainWindow)
    {
        m_chat = chat;
        m_isMainWindow = std::move(isMainWindow);
        bindSignals();
        notify();
    }

private:
    void notify()
    {
        if (m_changed)
            m_changed();
    }
    void bindSignals()
    {
        if (!m_chat || !m_changed || m_bound)
            return;
        m_bound = true;
        QObject::connect(m_chat, &vantor::DaemonChatViewModel::currentSessionIDChanged, &m_context,
                         [this] { notify(); });
        QObject::connect(m_chat, &vantor::DaemonChatViewModel::isMessagesViewVisibleChanged,
                         &m_context, [this] { notify(); });
    }

    QObject m_context;
    QPointer<vantor::DaemonChatViewModel> m_chat;
    std::function<bool(const QWindow *)> m_isMainWindow;
    std::function<void()> m_changed;
    bool m_bound = false;
};

} // namespace

using namespace vantor;

int main(int argc, char *argv[])
{
    windowprobe::mark("main");
    // Error texts of the engine, the cloud and the network quote the links
    // they failed on; none of their credentials reaches the log.
    platform::redactSecretsInLog();
    platform::returnLargeBlocksWhenFreed();
    app::setApplicationIdentity();
    // Pages may ask for a garbage collection: the transcript frees what a
    // conversation it replaced held.
    TranscriptEngineFlags::apply();
    // The web engine itself is opened a moment after the window's first
    // frame (platform/WebEngine.h); it learns the schemes given here then.
    app::prepareForWebViews();
    // Reserved here so that the application object's construction does not
    // make it; made beside the window's load, complete before its first
    // frame. With the software renderer it is never made: nothing draws
    // with OpenGL then, and the driver is not loaded at all.
    app::SharedGraphicsContext sharedGraphics;
    windowprobe::mark("webengine-prepared");
    // QApplication rather than QGuiApplication: the tray item lives in Qt Widgets.
    QApplication application(argc, argv);
    windowprobe::mark("app-made");
    // A screen reader hears a dimmed control as dimmed.
    design::installDimmedAccessibility();
    // A focus announced is on the control that has the keyboard, never on a
    // panel round an item of no accessibility of its own.
    design::announceFocusOnlyWhereItIs();
    // Shift+F10 opens the focused control's menu, as the menu key does.
    design::treatShiftF10AsMenuKey();
    // Ctrl+Q quits also while a sheet or an alert is open.
    app::quitOnCtrlQEverywhere();
    const bool openGLWindows = app::chooseWindowRenderer();
    // The application's font faces register on a thread of their own while
    // the start goes on; the window's load waits for them (below).
    std::jthread fontFaces([] { design::PoppinsFont::registerFacesAhead(); });
    platform::quitOnTerminationSignals();
    // --design-gallery shows the design system's gallery instead of the main
    // window, --composer-sample a page with one composer, --transcript-sample
    // the transcript page with a sample conversation (--sample-dark for the
    // dark appearance), --chat-screen-sample the chat screen over the
    // stand-in engine, --tray-card-sample the tray item's card over it,
    // --claude-import-sample the Claude Code import sheet over it,
    // --message-list-sample the native message list (--sample-channel ID).
    const QStringList arguments = QCoreApplication::arguments();
    const bool designGallery = arguments.contains(QStringLiteral("--design-gallery"));
    const bool composerSample = arguments.contains(QStringLiteral("--composer-sample"));
    const bool transcriptSample = arguments.contains(QStringLiteral("--transcript-sample"));
    const bool chatScreenSample = arguments.contains(QStringLiteral("--chat-screen-sample"));
    const bool trayCardSample = arguments.contains(QStringLiteral("--tray-card-sample"));
    const bool claudeImportSample = arguments.contains(QStringLiteral("--claude-import-sample"));
    // --agents-sample: the record samples (channels, agents, message, task).
    const bool agentsSample = arguments.contains(QStringLiteral("--agents-sample"));
    const bool messageListSample = arguments.contains(QStringLiteral("--message-list-sample"));
    // A developer switch: the chat screen shows the native message table in
    // place of the transcript page.
    DaemonMessagesPane::setNativeTranscript(
            arguments.contains(QStringLiteral("--native-transcript")));
    const bool gallery = designGallery || composerSample || transcriptSample || chatScreenSample
            || trayCardSample || claudeImportSample || agentsSample || messageListSample;

    // One instance per user: a later start hands its deep links to the
    // running one and leaves.
    platform::SingleInstance instance;
    if (!gallery) {
        switch (instance.start()) {
        case platform::SingleInstance::Role::secondary:
            if (instance.sendToPrimary(
                        app::ShellCommands::instanceMessage(QCoreApplication::arguments())))
                return 0;
            std::fputs("vantor-dadeziz: the running instance did not answer\n", stderr);
            return 1;
        case platform::SingleInstance::Role::failed:
            std::fputs("vantor-dadeziz: cannot check for a running instance; starting anyway\n",
                       stderr);
            break;
        case platform::SingleInstance::Role::primary:
            break;
        }
    }

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantor Dadeziz"));
    // Web pages open through the desktop's opener, watched: when no browser
    // could be opened the window offers the address to copy.
    platform::WebBrowser::shared().installAsUrlHandler();
    app::applyWindowClosePolicy(QSystemTrayIcon::isSystemTrayAvailable());

    // Temporary files of writes killed mid-way in an earlier run, beside the
    // settings and the drafts. Only the one running instance removes them,
    // and before either store writes: a write under way would lose its file.
    if (!gallery) {
        platform::removeLeftoverTemporaryFiles(platform::Defaults::standard().filePath());
        const QUrl drafts = DraftStorage::Configuration::standard().fileURL;
        if (drafts.isLocalFile())
            platform::removeLeftoverTemporaryFiles(drafts.toLocalFile());
    }

    platform::Defaults &defaults = platform::Defaults::standard();
    app::applyLanguageOverride(defaults);
    app::useLocaleForLanguage(
            app::installTranslations(application, app::preferredLanguages(defaults)));
    // The stored colour theme is in place before the first view draws.
    design::Theme::shared().applyStoredColorTheme(
            defaults.string(QStringLiteral("colorTheme")).value_or(QString()));

    // The composer shortcuts are read from every key press while a composer
    // has the focus.
    app::ComposerKeyMonitor::installForApplication();

    windowprobe::mark("settings-read");
    // Declared before the engine, which it outlives.
    app::EagerIncubationController incubation;
    QQmlApplicationEngine engine;
    engine.setIncubationController(&incubation);
    app::removeFileSelector(engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
            &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
            [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // The keyboard of each window the engine makes stays on a control that shows.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &application,
                     [](QObject *object, const QUrl &) {
                         design::keepFocusShowing(qobject_cast<QQuickWindow *>(object));
                     });
    const QUrl mainUrl(QStringLiteral("qrc:/Vantor/App/shell/Main.qml"));
    // The window's types and their modules load on the engine's loader
    // thread while the start goes on; the window's load takes them from
    // there instead of waiting for that thread then.
    // The samples show their windows at once.
    QQmlComponent windowTypes(&engine);
    if (gallery) {
        design::PoppinsFont::registerIfNeeded();
        if (openGLWindows)
            sharedGraphics.wait();
        // The samples may show web views at once.
        platform::WebEngine::shared().load();
    } else {
        windowTypes.loadUrl(mainUrl, QQmlComponent::Asynchronous);
    }
    // Pictures of the window in the dark appearance.
    if (arguments.contains(QStringLiteral("--sample-dark")))
        design::Theme::shared().setAppearanceOverride(1);
    if (transcriptSample) {
        design::Theme::shared().setAppearanceOverride(
                arguments.contains(QStringLiteral("--sample-dark")) ? 1 : 0);
        TranscriptSample::showWindow(engine);
        return application.exec();
    }
    if (messageListSample) {
        design::Theme::shared().setAppearanceOverride(
                arguments.contains(QStringLiteral("--sample-dark")) ? 1 : 0);
        MessageListSample::showWindow(engine, MessageListSample::channelFromArguments(arguments));
        return application.exec();
    }
    if (chatScreenSample)
        return app::runChatScreenSample(engine, arguments);
    if (trayCardSample)
        return app::runTrayCardSample(engine, arguments);
    if (claudeImportSample)
        return app::runClaudeImportSample(engine, arguments);
    if (agentsSample) {
        engine.load(QUrl(QStringLiteral("qrc:/Vantor/App/samples/SamplesWindow.qml")));
        if (engine.rootObjects().isEmpty())
            return 1;
        return application.exec();
    }
    if (gallery) {
        engine.load(QUrl(
                designGallery
                        ? QStringLiteral("qrc:/Vantor/Design/gallery/DesignGalleryWindow.qml")
                        : QStringLiteral("qrc:/Vantor/Chat/composer/ComposerSampleWindow.qml")));
        if (engine.rootObjects().isEmpty())
            return 1;
        return application.exec();
    }

    // The island's one store, with its sound cues and its panel's controller;
    // the chat model, the supervisor, the tray card and the sidebar are
    // handed it.
    island::IslandSoundPlayer islandSounds;
    island::IslandStateStore islandStore(defaults, platform::Clock::system(), &islandSounds);
    // The voice indicators follow the call on the island; the voice process's
    // requests reach the window.
    static app::AppVoiceActions voiceActions(app::BackgroundModeManager::shared(),
                                             app::MainWindowCoordinator::shared());
    voice::ZopController::shared().setIslandStore(&islandStore);
    voice::ZopController::shared().setAppActions(&voiceActions);
    // While the island is off, a call shows in the heads-up panel, made on
    // its first show.
    voice::ZopVoicePopupController::shared().setPanelFactory(
            [&engine](voice::ZopVoicePopupState &state) {
                return std::unique_ptr<voice::ZopVoicePanelSurface>(
                        voice::ZopVoicePopupPanel::create(engine, state,
                                                          &voice::ZopUIState::shared(),
                                                          &voice::ZopController::shared()));
            });
    // A call or a recording that first needs the microphone asks in the
    // main window.
    platform::MicrophoneAccess::shared().setAsker(&app::MicrophoneConsent::shared());
    AppIslandNavigation islandNavigation;
    app::AppIslandVoiceCall islandVoice(voice::ZopUIState::shared(),
                                        voice::ZopController::shared());
    // The meeting service holds the job store, the notes hand-off and the
    // processor, and the application's one audio process observer.
    meeting::MeetingService &meetingService = meeting::MeetingService::shared();
    app::AppIslandMeetingControl islandMeeting(meeting::MeetingController::shared(),
                                               meetingService.jobStore());
    islandStore.setMeetingControl(&islandMeeting);
    // Meeting rows go through the bridge; the controller reaches the job
    // store, the capture pipeline and voice through its hooks.
    meeting::MeetingIslandBridge meetingIsland(islandStore);
    meeting::MeetingIslandBridge::setApplication(&meetingIsland);
    app::installMeetingControllerHooks(meeting::MeetingController::shared(), meetingIsland,
                                       meetingService, voice::ZopController::shared());
    // Recordings start and stop through the meeting service from here on;
    // its offers and refused starts go to the island's rows.
    const QPointer<island::IslandStateStore> islandRows(&islandStore);
    meetingService.setIsland(
            [islandRows]() -> island::IslandMeetingRows * { return islandRows.data(); });
    meetingService.setVoiceCallIdle(
            [] { return voice::ZopUIState::shared().phase() == voice::ZopCallState::idle; });
    meetingService.takeOverControllerRequests();
    island::IslandController::Environment islandEnvironment;
    islandEnvironment.navigation = &islandNavigation;
    islandEnvironment.voice = &islandVoice;
    islandEnvironment.meeting = &islandMeeting;
    islandEnvironment.monitorPointer = true;
    // The island's panel is made a moment after the main window has drawn
    // its first frame (or after a while without one): its window's first
    // frame holds the GUI thread for a tenth of a second or so (a context and
    // shaders of its own), which would otherwise fall on the person's first
    // keys in the window they started the application for.
    auto islandMayShow = std::make_shared<bool>(false);
    islandEnvironment.makePanel = [&engine, islandMayShow](island::IslandController &controller) {
        if (!*islandMayShow)
            return std::unique_ptr<island::IslandPanelSurface>();
        return std::unique_ptr<island::IslandPanelSurface>(
                island::IslandPanelWindow::create(engine, controller));
    };
    island::IslandController islandController(islandStore, islandEnvironment);
    app::SidebarSupport::shared().setIslandStore(&islandStore);
    app::DashboardVoiceCallPillModel::setSharedIslandStore(&islandStore);
    app::GeneralTabModel::setSharedIslandStore(&islandStore);

    // The supervisor finds, starts and watches the engine; the main window's
    // root view starts it and the termination sequence stops it.
    DaemonManager *supervisor = DaemonManager::createForApplication(&application);
    supervisor->readEnvironmentAhead();
    app::EngineStatus::shared().setSupervisor(supervisor);
    QObject::connect(supervisor, &DaemonManager::workingSessionsFailed, &islandStore,
                     &island::IslandStateStore::failWorkingSessions);
    // The engine reaches the calendars through the desktop RPC channel; the
    // person's consent is asked over the main window. Locals, so that they
    // go in reverse order when main returns: the provider (and its worker)
    // before the store it reads.
    calendar::CalendarStore calendarStore(calendar::CalendarStore::defaultFolder());
    app::CalendarConsentDialog calendarConsent;
    calendar::ConsentCalendarAuthorization calendarAccess(defaults, calendarConsent);
    calendar::CalendarProvider calendarProvider(calendarStore, calendarAccess,
                                                platform::Clock::system());
    supervisor->installRPCChannel(calendarProvider, QCoreApplication::applicationVersion());
    // The Permissions pane's calendar row reads and asks the same consent.
    app::CalendarPermissionsViewModel calendarPermissions(calendarAccess);
    app::CalendarPermissionsViewModel::setShared(&calendarPermissions);

    // The task surface: the chat model, the inbox and computer use, bound
    // to the engine's event stream while it runs.
    app::TaskSurfaceStore &store = app::TaskSurfaceStore::shared();
    ComputerUseControlRuntime *computerUse = store.computerUseRuntime();
    std::unique_ptr<app::AppIslandTaskTitles> islandTitles;
    if (DaemonChatViewModel *chat = store.daemonViewModel()) {
        chat->setIslandAgentSink(&islandStore);
        islandTitles = std::make_unique<app::AppIslandTaskTitles>(islandStore, *chat);
        islandNavigation.bind(chat, [&engine](const QWindow *window) {
            const QList<QObject *> roots = engine.rootObjects();
            return std::any_of(roots.cbegin(), roots.cend(),
                               [window](const QObject *root) { return root == window; });
        });
        // An open request starts reading its session while the window is
        // raised and settles.
        app::TaskWindowCoordinator::shared().setRequestObserver(
                [chat = QPointer<DaemonChatViewModel>(chat)](
                        const app::TaskWindowRequest &request) {
                    if (chat && request.intent == app::TaskWindowRequest::Intent::resumeSession
                        && request.sessionID && !request.sessionID->isEmpty())
                        chat->sessionWindows()->prefetchSessionHistory(*request.sessionID,
                                                                       request.sessionScope);
                });
        // Each restart of the engine ends the shares it was running, and
        // what it was asking the person goes with it.
        QObject::connect(supervisor, &DaemonManager::restartCountChanged, chat,
                         [supervisor, chat, last = supervisor->restartCount()]() mutable {
                             const int count = supervisor->restartCount();
                             if (count > last) {
                                 chat->shareTasks()->cancelRunningShareTasks();
                                 chat->engineEvents()->withdrawAllRequests();
                             }
                             last = count;
                         });
    }

    // Launching: the updater, the purge of old composer images, the badge,
    // keep-awake, the island, voice, the Services entry, the tray items and
    // the observers.
    std::unique_ptr<app::StatusItemController> statusItem;
    std::unique_ptr<ComputerUseStatusItemController> computerUseItem;
    std::unique_ptr<app::AppIslandDecisionWaiting> computerUseIsland;
    std::unique_ptr<app::AppIslandComputerUseRun> computerUseRunIsland;
    app::AppDelegateEnvironment launch;
    launch.createStatusItem = [&](app::UpdaterViewModel &updater) {
        statusItem = std::make_unique<app::StatusItemController>(
                std::make_shared<DaemonClient>(), [] { return std::make_shared<DaemonClient>(); },
                platform::Clock::system(), &engine);
        statusItem->setUpdater(&updater);
        statusItem->setIslandStore(&islandStore);
        statusItem->showInTray();
    };
    app::ComputerUseTaskOpening computerUseTasks(app::TaskWindowCoordinator::shared());
    launch.createComputerUseStatusItem = [&] {
        ComputerUseStatusItemController::Environment environment;
        environment.taskOpener = &computerUseTasks;
        environment.engine = &engine;
        computerUseItem = std::make_unique<ComputerUseStatusItemController>(
                computerUse, false, 0.25, std::move(environment));
        // A decision whose window went out of sight waits on the island too.
        const QPointer<DaemonChatViewModel> chat(store.daemonViewModel());
        computerUseIsland = std::make_unique<app::AppIslandDecisionWaiting>(
                islandStore, *computerUseItem->decisionWaiting(), [chat](const QString &session) {
                    return chat ? chat->sessionDisplayTitle(session, std::nullopt) : QString();
                });
        // A paused run is told on its task's island row.
        if (computerUse)
            computerUseRunIsland = std::make_unique<app::AppIslandComputerUseRun>(
                    islandStore, computerUse->activityStore());
        // Without a tray host the Window menu opens the same panel.
        app::ShellCommands::shared().setComputerUseStatusItem(computerUseItem.get());
    };
    launch.tearDownComputerUse = [computerUse] {
        if (computerUse)
            computerUse->tearDown();
    };
    launch.screenParametersChanged = [computerUse] {
        if (!computerUse)
            return;
        computerUse->screenParametersDidChange();
        if (computerUse->hasTopologyCapability())
            computerUse->refreshTopology(computerUse->bindingGeneration());
    };
    launch.purgeTemporaryImages = [](const QDateTime &now) {
        return TemporaryImages::purgeStale(now);
    };
    // The queued messages live in the window only: at quit they go back into
    // their conversations' composer drafts, which reach the disk here.
    launch.flushDrafts = [chat = QPointer<DaemonChatViewModel>(store.daemonViewModel())] {
        if (chat)
            chat->queuedDrafts()->keepQueuedDraftsAsComposerDrafts();
        appDraftStorage().flushNow();
    };
    launch.island = &islandController;
    app::AppDelegate delegate(std::move(launch));
    windowprobe::mark("launch-begin");
    delegate.applicationDidFinishLaunching();
    windowprobe::mark("launched");
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });

    app::MainWindowHost host(supervisor, store);
    const QVariantMap windowProperties {
            {QStringLiteral("host"), QVariant::fromValue<QObject *>(&host)},
            {QStringLiteral("updater"),
             QVariant::fromValue<QObject *>(&delegate.updaterViewModel())}};
    // The window comes back at the size it was left at.
    const auto loadMainWindow = [&engine, mainUrl, windowProperties] {
        QVariantMap properties = windowProperties;
        properties.insert(app::MainWindowFrame::initialProperties(
                platform::Defaults::standard(), QGuiApplication::primaryScreen()));
        engine.setInitialProperties(properties);
        engine.load(mainUrl);
        const QList<QObject *> roots = engine.rootObjects();
        if (!roots.isEmpty())
            app::MainWindowFrame::remember(qobject_cast<QQuickWindow *>(roots.last()),
                                           platform::Defaults::standard());
    };
    // Another start's message may come while the engine's start runs ahead.
    app::ShellCommands &commands = app::ShellCommands::shared();
    QObject::connect(&instance, &platform::SingleInstance::messageReceived, &commands,
                     &app::ShellCommands::handleInstanceMessage);
    // The File menu's "Check for Updates…".
    commands.setUpdater(&delegate.updaterViewModel());
    windowprobe::mark("engine-start-begin");
    host.startBeforeWindow(kEngineHeadStartMs);
    // Begun after the engine's launch: while the graphics driver loads, a
    // thread being made or a library being opened waits for it, and the
    // steps to the launch make several. The window's load beside it needs
    // no context; its first frame does, which comes after this function.
    if (openGLWindows)
        sharedGraphics.start();
    windowprobe::mark("qml-load-begin");
    // The shell's types load on the loader thread while the window is made
    // and shows its first frame, once the window's own types are in: the
    // shell's loader then finds them ready. (Begun together, the two loads
    // would share that thread and hold the window back.)
    QQmlComponent shellTypes(&engine);
    // The faces are registered by now; the shipped family becomes the
    // application's font before anything draws text.
    design::PoppinsFont::registerIfNeeded();
    {
        const QQmlComponent windowTypesLoaded(&engine, mainUrl);
    }
    windowprobe::mark("qml-types-ready");
    shellTypes.loadUrl(QUrl(QStringLiteral("qrc:/Vantor/App/shell/MainWindowShell.qml")),
                       QQmlComponent::Asynchronous);
    loadMainWindow();
    if (openGLWindows)
        sharedGraphics.wait();
    if (engine.rootObjects().isEmpty())
        return 1;
    {
        const QPointer<DaemonSidebarView> sidebar(host.sidebar());
        app::SidebarProbe probe;
        probe.press = [sidebar](const QString &sessionID) {
            if (sidebar)
                sidebar->readSessionAhead(sessionID, SessionScope::defaultScope());
        };
        probe.click = [sidebar](const QString &sessionID) {
            if (sidebar)
                sidebar->openSession(sessionID, SessionScope::defaultScope(), std::nullopt);
        };
        app::installWindowProbeHooks(engine, std::move(probe));
    }
    {
        const QPointer<island::IslandController> island(&islandController);
        const auto showIsland = [island, islandMayShow] {
            if (*islandMayShow)
                return;
            *islandMayShow = true;
            if (island)
                island->reconcile();
        };
        afterFirstFrame(engine, &islandController, kIslandAfterFirstFrameMs, showIsland);
    }
    {
        // The web engine loads on a thread of its own a moment after the
        // window's first frame, before a conversation is likely to be shown:
        // its load would otherwise hold up every library loaded beside it
        // while the window comes up. A view wanted sooner asks for it then.
        QObject::connect(&platform::WebEngine::shared(), &platform::WebEngine::loaded, &application,
                         [] { windowprobe::mark("webengine-loaded"); });
        afterFirstFrame(engine, &application, kWebEngineAfterFirstFrameMs,
                        [] { platform::WebEngine::shared().loadInBackground(); });
    }
    // The window hides when closed and is raised again; should it be gone
    // altogether, it is loaded anew.
    // The tray card stores the same opener again each time it appears.
    const std::function<void()> openMainWindow = [&engine, loadMainWindow] {
        for (QObject *root : engine.rootObjects()) {
            if (qobject_cast<QQuickWindow *>(root))
                return;
        }
        loadMainWindow();
    };
    app::MainWindowCoordinator::shared().openMainWindow = openMainWindow;
    if (statusItem)
        statusItem->setMainWindowOpener(openMainWindow);

    for (const QUrl &url : app::ShellCommands::deepLinks(QCoreApplication::arguments()))
        commands.openURL(url);

    // A plain click on the tray item toggles the quick bar.
    if (statusItem) {
        QObject::connect(statusItem.get(), &app::StatusItemController::quickPanelToggleRequested,
                         &app::QuickPanelController::shared(), &app::QuickPanelController::toggle);
        app::NotificationBadgeCenter &badge = app::NotificationBadgeCenter::shared();
        QObject::connect(&badge, &app::NotificationBadgeCenter::badgeChanged, statusItem.get(),
                         [&] { statusItem->setBadgeLabel(badge.badgeLabel()); });
    }

    const int status = application.exec();
    // With a screen reader listening, every item the engine deletes below
    // announces that it hides, and the accessibility bridge, asked about an
    // item half destroyed, crashed the quit: from here on nothing is sent.
    QAccessible::installUpdateHandler([](QAccessibleEvent *) {});
    app::releaseWindows(engine);
    // What the engine (or anything else) still holds ends now, while every
    // object its waits report to is still there: they finish and free
    // their replies.
    platform::endRequestsAtQuit();
    app::ShellCommands::shared().setComputerUseStatusItem(nullptr);
    app::ShellCommands::shared().setUpdater(nullptr);
    // The chat model outlives this function; the island store does not.
    if (DaemonChatViewModel *chat = store.daemonViewModel())
        chat->setIslandAgentSink(nullptr);
    app::SidebarSupport::shared().setIslandStore(nullptr);
    app::DashboardVoiceCallPillModel::setSharedIslandStore(nullptr);
    app::GeneralTabModel::setSharedIslandStore(nullptr);
    return status;
}
