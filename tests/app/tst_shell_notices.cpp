// The navigation shell's reactions while its view is on screen, without
// QML: observers that live from appearance to disappearance, the appear
// task handing on the parked requests after the agents are known, the
// disappear action, the keyed billing and integration loads, the share and
// computer-use notices, project support lost and the island's meeting start.

#include "app/billing/BillingCoordinator.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/navigation/NavigationShell.h"
#include "chat/model/DaemonChatViewModel.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ToastManager.h"
#include "engine/history/SessionHistory.h"
#include "meeting/control/MeetingController.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/QueuedWork.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

using namespace vantor;
using namespace vantor::app;
using Section = ShellSection;
using Mode = ShellSidebarMode;
using Phase = meeting::MeetingController::Phase;

namespace {

// Records what the shell asks of the task surface, in order. Preparing the
// agents takes `prepareMs` (a load from the engine).
class RecordingSurface : public ShellTaskSurface
{
public:
    QStringList calls;
    int prepareMs = 0;
    QCoro::Task<> handle(TaskWindowRequest request) override
    {
        calls.append(u"handle:"_qs + request.id.toString(QUuid::WithoutBraces));
        co_return;
    }
    void cancelHandling() override { calls.append(u"cancel"_qs); }
    QCoro::Task<> prepareAgents() override
    {
        calls.append(u"prepare"_qs);
        if (prepareMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(prepareMs);
            co_await timer;
        }
        calls.append(u"prepared"_qs);
    }
    void setMainWindowKey(bool key) override
    {
        calls.append(u"key:"_qs + (key ? u"true"_qs : u"false"_qs));
    }
    void setMainChatVisible(bool visible) override
    {
        calls.append(u"chat:"_qs + (visible ? u"true"_qs : u"false"_qs));
    }
};

QString idOf(const TaskWindowRequest &r)
{
    return u"handle:"_qs + r.id.toString(QUuid::WithoutBraces);
}

} // namespace

class TestShellNotices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<platform::Defaults> m_defaults;
    platform::ManualClock m_clock;
    std::unique_ptr<SessionHistory> m_history;
    std::unique_ptr<DaemonChatViewModel> m_model;
    std::unique_ptr<design::ToastManager> m_toasts;
    RecordingSurface m_surface;
    PendingTaskRequestBox m_box;
    bool m_projects = true;
    bool m_captureAvailable = true;
    QStringList m_clipboard;
    std::unique_ptr<NavigationShell> m_shell;

    NavigationShell &shell() { return *m_shell; }
    QStringList toasts() const
    {
        QStringList messages;
        for (int row = 0; row < m_toasts->rowCount(); ++row)
            messages << m_toasts->index(row).data(design::ToastManager::MessageRole).toString();
        return messages;
    }
    static std::shared_ptr<MorvaneClient> client(const char *base)
    {
        return std::make_shared<MorvaneClient>(QUrl(QString::fromLatin1(base)),
                                               std::make_shared<AuthManager>());
    }
    // The last calls recorded, as many as `tail` holds.
    static bool endsWith(const QStringList &calls, const QStringList &tail)
    {
        return calls.size() >= tail.size() && calls.mid(calls.size() - tail.size()) == tail;
    }
    static platform::AppNotifications &notifications()
    {
        return platform::AppNotifications::shared();
    }

private Q_SLOTS:
    void init()
    {
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        for (const QString &key : m_defaults->keys())
            m_defaults->remove(key);
        m_history = std::make_unique<SessionHistory>(m_dir.filePath(u"engine"_qs));
        m_model = std::make_unique<DaemonChatViewModel>(
                nullptr, m_history.get(), nullptr, nullptr,
                DaemonChatViewModel::Environment {m_defaults.get(), &m_clock, u"/home/u"_qs, {}});
        m_toasts = std::make_unique<design::ToastManager>(m_clock);
        m_surface.calls.clear();
        m_surface.prepareMs = 0;
        m_box.takeAll();
        m_projects = true;
        m_captureAvailable = true;
        m_clipboard.clear();
        meeting::MeetingController::shared().setPhase(Phase::idle);
        meeting::MeetingController::shared().offerDetectedMeeting(std::nullopt);
        NavigationShell::Environment env;
        env.chatModel = m_model.get();
        env.taskSurface = &m_surface;
        env.pendingBox = &m_box;
        env.openTaskWindow = [](const TaskWindowRequest &) {};
        env.openNewSessionWithAgent = [](const QString &) {};
        env.projectsSupported = [this] { return m_projects; };
        env.meetingCaptureAvailable = [this] { return m_captureAvailable; };
        env.defaults = m_defaults.get();
        env.openUrl = [](const QUrl &) {};
        env.preferredLanguages = [] { return QStringList {u"en"_qs}; };
        env.toasts = m_toasts.get();
        env.setClipboardText = [this](const QString &text) { m_clipboard.append(text); };
        m_shell = std::make_unique<NavigationShell>(std::move(env));
    }
    void cleanup()
    {
        m_shell.reset();
        m_model.reset();
    }

    // Notifications reach the shell only while it is on screen, once each
    // however often it appeared, and again after a new appearance.
    void observersLiveFromAppearanceToDisappearance()
    {
        Q_EMIT notifications().vdCommandPalette();
        QVERIFY(!shell().showCommandPalette());
        shell().appear();
        shell().appear();
        Q_EMIT notifications().vdCommandPalette();
        QVERIFY(shell().showCommandPalette());
        Q_EMIT notifications().vdCommandPalette();
        QVERIFY(!shell().showCommandPalette());
        shell().disappear();
        Q_EMIT notifications().vdCommandPalette();
        Q_EMIT notifications().vdOpenSettings(QVariant(6));
        QVERIFY(!shell().showCommandPalette());
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        shell().appear();
        Q_EMIT notifications().vdOpenSettings(QVariant(6));
        QCOMPARE(shell().selectedSection(), Section::settingsMeetings);
    }

    // At appearance: the window's key state and whether Tasks shows, then
    // the agents, then the parked requests oldest first. Disappearing: the
    // chat first, then the key state, then the hand-off is stopped.
    void appearAndDisappearInTheirOrder()
    {
        const TaskWindowRequest first =
                TaskWindowRequest::make(TaskWindowRequest::Intent::openTasks);
        const TaskWindowRequest second = TaskWindowRequest::newSession(NewSessionInput {});
        m_box.put(first);
        m_box.put(second);
        shell().setWindowActive(true);
        shell().appear();
        QCOMPARE(m_surface.calls,
                 (QStringList {u"key:true"_qs, u"chat:false"_qs, u"prepare"_qs, u"prepared"_qs,
                               u"chat:true"_qs, idOf(first), u"chat:true"_qs, u"cancel"_qs,
                               idOf(second)}));
        QVERIFY(m_box.isEmpty());
        QCOMPARE(shell().completedAppearTasks(), 1);
        QVERIFY(shell().hasTaskRequestTask());

        // Leaving Tasks and the window losing the keyboard are passed on.
        m_surface.calls.clear();
        shell().jumpToSection(Section::dashboard);
        shell().setWindowActive(false);
        QCOMPARE(m_surface.calls, (QStringList {u"chat:false"_qs, u"key:false"_qs}));

        m_surface.calls.clear();
        shell().disappear();
        QCOMPARE(m_surface.calls, (QStringList {u"chat:false"_qs, u"key:false"_qs, u"cancel"_qs}));
        QVERIFY(!shell().hasTaskRequestTask());
        // Off screen nothing more is passed on.
        m_surface.calls.clear();
        shell().setWindowActive(true);
        shell().jumpToSection(Section::messages);
        QVERIFY(m_surface.calls.isEmpty());
    }

    // A request parked while the agents load waits for them; a request
    // parked when the view leaves before they are known stays for the next
    // appearance and is handled there once.
    void parkedRequestWaitsForTheAgents()
    {
        const TaskWindowRequest request = TaskWindowRequest::newSession(NewSessionInput {});
        m_box.put(request);
        m_surface.prepareMs = 50;
        shell().appear();
        QCOMPARE(m_surface.calls.count(idOf(request)), 0);
        shell().disappear();
        test::runQueuedWork();
        QCOMPARE(m_surface.calls.count(idOf(request)), 0);
        QVERIFY(!m_box.isEmpty());
        QCOMPARE(shell().completedAppearTasks(), 0);

        shell().appear();
        QTRY_COMPARE_WITH_TIMEOUT(shell().completedAppearTasks(), 1, 20000);
        QCOMPARE(m_surface.calls.count(idOf(request)), 1);
        QVERIFY(m_box.isEmpty());
        // Delivered again by notification: already handled.
        Q_EMIT notifications().vdTaskWindowRequest(QVariant::fromValue(request));
        QCOMPARE(m_surface.calls.count(idOf(request)), 1);
    }

    // The keyed loads start at appearance and again for each new cloud
    // address, the sign-out's none included; the same address starts nothing.
    void keyedLoadsFollowTheCloudAddress()
    {
        BillingCoordinator &billing = *shell().billingCoordinator();
        IntegrationsViewModel &integrations = *shell().integrationsVM();
        // Each load of the integrations model runs with the shell's client of
        // the moment (or none).
        const auto integrationsLoadedWith = [&](quint64 loads, const char *base) {
            const auto &client = integrations.morvaneClient();
            const QString address = client ? client->baseURL().toString() : u"none"_qs;
            return integrations.loadsStarted() == loads && address == QLatin1String(base);
        };
        // The billing loads are seen as the coordinator's client of the
        // moment (each assignment counted) and its refresh and catalogue
        // requests, always asked for together.
        int clientSets = 0;
        connect(&billing, &BillingCoordinator::clientChanged, this, [&] { ++clientSets; });
        const auto billingSeen = [&](int sets, const char *base, quint64 loads) {
            const auto &client = billing.client();
            const QString address = client ? client->baseURL().toString() : u"none"_qs;
            return clientSets == sets && address == QLatin1String(base)
                    && billing.refreshesRequested() == loads
                    && billing.catalogLoadsRequested() == loads;
        };
        // Closed loopback ports: the loads reach nothing beyond this machine.
        shell().setMorvaneClient(client("https://127.0.0.1:9/one/"));
        QVERIFY(billingSeen(0, "none", 0));
        const quint64 loads = integrations.loadsStarted();
        shell().appear();
        QVERIFY(billingSeen(1, "https://127.0.0.1:9/one/", 1));
        QVERIFY(integrationsLoadedWith(loads + 1, "https://127.0.0.1:9/one/"));

        shell().setMorvaneClient(client("https://127.0.0.1:9/one/"));
        QVERIFY(billingSeen(1, "https://127.0.0.1:9/one/", 1));
        QVERIFY(integrationsLoadedWith(loads + 1, "https://127.0.0.1:9/one/"));
        shell().setMorvaneClient(client("https://127.0.0.1:9/two/"));
        QVERIFY(billingSeen(2, "https://127.0.0.1:9/two/", 2));
        QVERIFY(integrationsLoadedWith(loads + 2, "https://127.0.0.1:9/two/"));
        shell().setMorvaneClient(nullptr);
        QVERIFY(billingSeen(3, "none", 2));
        QVERIFY(integrationsLoadedWith(loads + 3, "none"));

        // Off screen a new address waits for the next appearance.
        shell().disappear();
        shell().setMorvaneClient(client("https://127.0.0.1:9/three/"));
        QVERIFY(billingSeen(3, "none", 2));
        QVERIFY(integrationsLoadedWith(loads + 3, "none"));
        shell().appear();
        QVERIFY(billingSeen(4, "https://127.0.0.1:9/three/", 3));
        QVERIFY(integrationsLoadedWith(loads + 4, "https://127.0.0.1:9/three/"));
    }

    // A share finished in the background: its address replaces the
    // clipboard's text, one notice shows and the notice is taken.
    void shareNoticeCopiesAndShowsOnce()
    {
        m_model->shareTasks()->setShareCompletedNotice(
                ShareCompletedNotice::create(u"s1"_qs, u"https://a"_qs));
        QVERIFY(m_clipboard.isEmpty());
        m_model->shareTasks()->setShareCompletedNotice(std::nullopt);
        shell().appear();
        m_model->shareTasks()->setShareCompletedNotice(
                ShareCompletedNotice::create(u"s1"_qs, u"https://b"_qs));
        QCOMPARE(m_clipboard, QStringList {u"https://b"_qs});
        QCOMPARE(toasts(), QStringList {qtTrId("Session.Share.Toast.CompletedInBackground")});
        QVERIFY(!m_model->shareTasks()->shareCompletedNotice());
    }

    // The billing coordinator and the integrations model hear whether their
    // page is on screen (the section shown while the shell is), and what
    // came for the person who had left it is said once as a notice.
    void pagesShownAndTheirNoticesWhileAway()
    {
        BillingCoordinator &billing = *shell().billingCoordinator();
        shell().jumpToSection(Section::settingsBilling);
        QVERIFY(!billing.isPageShown());
        shell().appear();
        QVERIFY(billing.isPageShown());
        const quint64 visit = billing.pageVisit();
        shell().jumpToSection(Section::settingsGeneral);
        QVERIFY(!billing.isPageShown());
        QCOMPARE(billing.pageVisit(), visit + 1);
        shell().jumpToSection(Section::settingsBilling);
        QVERIFY(billing.isPageShown());
        shell().disappear();
        QVERIFY(!billing.isPageShown());
        QCOMPARE(billing.pageVisit(), visit + 2);

        Q_EMIT billing.pageWaiting(u"Your checkout page is ready in Plans & Billing."_qs);
        QCOMPARE(toasts(), QStringList {u"Your checkout page is ready in Plans & Billing."_qs});

        // The same for Connectors and the integrations model.
        IntegrationsViewModel &integrations = *shell().integrationsVM();
        shell().appear();
        QVERIFY(!integrations.isPageShown());
        shell().jumpToSection(Section::connectors);
        QVERIFY(integrations.isPageShown());
        QVERIFY(!billing.isPageShown());
        shell().jumpToSection(Section::dashboard);
        QVERIFY(!integrations.isPageShown());
        Q_EMIT integrations.noticeWhileAway(u"not opened"_qs);
        QCOMPARE(toasts().count(u"not opened"_qs), 1);
    }

    void computerUseNotice_data()
    {
        QTest::addColumn<Section>("section");
        QTest::addColumn<QVariant>("allowed");
        QTest::addColumn<int>("notices");
        QTest::newRow("home, allowed") << Section::dashboard << QVariant(true) << 2;
        QTest::newRow("permissions page") << Section::settingsPermissions << QVariant(true) << 0;
        QTest::newRow("not allowed") << Section::dashboard << QVariant(false) << 0;
    }
    // Every notification shows the notice again, except on the Permissions
    // page; "not allowed" shows nothing.
    void computerUseNotice()
    {
        QFETCH(Section, section);
        QFETCH(QVariant, allowed);
        QFETCH(int, notices);
        shell().appear();
        shell().jumpToSection(section);
        Q_EMIT notifications().vdComputerUsePermissionChanged(allowed.toBool());
        Q_EMIT notifications().vdComputerUsePermissionChanged(allowed.toBool());
        const QString text =
                qtTrId("Computer Use is ready. You can turn it off in Settings → Permissions.");
        QCOMPARE(toasts().count(text), notices);
    }

    // Projects going away while shown: Home, the return section and a
    // pending navigation to Projects with its alert go; another pending
    // navigation keeps its alert.
    void projectSupportLost()
    {
        // The top block's rows: Projects goes as one removed row, the
        // folded sections are never among them.
        ShellSectionListModel *top = shell().topChatSections();
        const QAbstractItemModelTester tester(
                top, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(top->rows().contains(Section::projects));
        QVERIFY(!top->rows().contains(Section::memoryAtlas));
        QVERIFY(!top->rows().contains(Section::publishedFiles));
        const qsizetype before = top->rows().size();
        QSignalSpy removed(top, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(top, &QAbstractItemModel::modelReset);
        shell().appear();
        shell().jumpToSection(Section::projects);
        shell().enterCustomize();
        QCOMPARE(shell().returnSectionAfterSubsidebar(), Section::projects);
        shell().jumpToSection(Section::projects);
        m_projects = false;
        shell().projectsSupportChanged();
        QCOMPARE(shell().selectedSection(), Section::dashboard);
        QCOMPARE(shell().sidebarMode(), Mode::chat);
        QCOMPARE(shell().returnSectionAfterSubsidebar(), Section::dashboard);
        QVERIFY(!shell().chatSections().contains(Section::projects));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(top->rows().size(), before - 1);
        QVERIFY(!top->rows().contains(Section::projects));

        // Again with unsaved edits on the agents page and Projects pending.
        m_projects = true;
        shell().projectsSupportChanged();
        shell().jumpToSection(Section::agents);
        shell().setShowingGlobalAgentSettings(true);
        shell().setGlobalAgentSettingsDirty(true);
        shell().selectSection(Section::projects);
        QVERIFY(shell().showNavigationUnsavedAlert());
        m_projects = false;
        shell().projectsSupportChanged();
        QVERIFY(!shell().showNavigationUnsavedAlert());
        QVERIFY(!shell().pendingNavigation());
        QCOMPARE(shell().selectedSection(), Section::agents);

        m_projects = true;
        shell().projectsSupportChanged();
        shell().selectSection(Section::schedules);
        QVERIFY(shell().showNavigationUnsavedAlert());
        m_projects = false;
        shell().projectsSupportChanged();
        QVERIFY(shell().showNavigationUnsavedAlert());
        QCOMPARE(shell().pendingNavigation()->section, Section::schedules);
    }

    void meetingFromIsland_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("starts");
        QTest::newRow("idle") << true << Phase::idle << true << true;
        QTest::newRow("done") << true << Phase::done << true << true;
        QTest::newRow("error") << true << Phase::error << true << true;
        QTest::newRow("recording") << true << Phase::recording << true << false;
        QTest::newRow("sealing") << true << Phase::sealing << true << false;
        QTest::newRow("finalizing") << true << Phase::finalizing << true << false;
        QTest::newRow("capture unavailable") << false << Phase::idle << true << false;
        QTest::newRow("nothing offered") << true << Phase::idle << false << false;
    }
    // The island's start records the offered meeting, unless a recording
    // runs, capture is unavailable or no meeting is offered.
    void meetingFromIsland()
    {
        QFETCH(bool, available);
        QFETCH(Phase, phase);
        QFETCH(bool, offered);
        QFETCH(bool, starts);
        auto &meetings = meeting::MeetingController::shared();
        m_captureAvailable = available;
        meetings.setPhase(phase);
        if (offered)
            meetings.offerDetectedMeeting(
                    meeting::MeetingController::DetectedMeetingApp {u"zoom"_qs, u"us.zoom"_qs, 42});
        const qsizetype before =
                meetings.recordedCalls().count(u"approveDetectedMeeting:us.zoom"_qs);
        shell().appear();
        Q_EMIT notifications().vdStartMeetingFromIsland();
        QCOMPARE(meetings.recordedCalls().count(u"approveDetectedMeeting:us.zoom"_qs),
                 before + (starts ? 1 : 0));
        // The offer is used up by a start.
        QCOMPARE(meetings.offeredMeeting().has_value(), offered && !starts);
        meetings.setPhase(Phase::idle);
    }
};

QTEST_GUILESS_MAIN(TestShellNotices)
#include "tst_shell_notices.moc"
