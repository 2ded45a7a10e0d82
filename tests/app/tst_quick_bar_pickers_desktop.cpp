// The quick bar's pickers, region overlay and window-shot pill on a desktop
// of two screens (RandR monitors) with openbox and orlo-stub, driven with real
// clicks and drags (xdotool): the agent dropdown opens above the bar's right
// end, a chosen agent's recent sessions arrive and the dropdown grows, a
// chosen session sets the title; the application picker lists the test's
// windows and attaches a window screenshot from the engine; a drag on the
// second screen attaches the pixels under it; the pill follows a moved
// window, hides after it closes, and a refused capture asks for the
// permission and opens the settings. The other applications are this
// program started again with --foreign-window.

#include "app/quickpanel/QuickBarDropdownController.h"
#include "app/quickpanel/QuickBarPanelWindow.h"
#include "app/quickpanel/QuickPanelController.h"
#include "app/quickpanel/ScreenshotOverlay.h"
#include "app/quickpanel/WindowShotController.h"
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Defaults.h"
#include "platform/StackedWindows.h"
#include "platform/TransferSession.h"
#include "support/ChildProcess.h"
#include "support/StubEngineProcess.h"
#include "support/TwoScreens.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

// One program plays both sides of the test: main either shows a plain coloured window for another
// process to find, or prepares the screens and runs the test class. initTestCase starts the stub
// engine and two such windows, builds the controller and points the shared dropdown and pill
// controllers at it. Each test then calls showBarFor, sends real clicks through xdotool and polls
// the view model, the windows and the stub's recorded requests. The slots share all this state and
// run in the order declared. That order matters: thePillFollowsTheWindow kills the painted window,
// so later tests can use the other one only.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

// The output is dropped, so a command that fails shows only in the later check that waits for its
// effect.
void xdotool(const QStringList &arguments)
{
    test::outputOf(u"xdotool"_qs, arguments);
}

void clickAt(QPoint point)
{
    // Without --sync, which waits forever when the pointer is already there.
    xdotool({u"mousemove"_qs, QString::number(point.x()), QString::number(point.y())});
    // As the move is not waited for, this pause lets the pointer arrive before the button is
    // pressed.
    QTest::qWait(50);
    xdotool({u"click"_qs, u"1"_qs});
}

void writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    // QVERIFY returns from this helper only: the test is marked as failed, but the caller runs on.
    // QFile creates the file but not its folder, so the folder must exist first.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

// The window is one flat colour from edge to edge, so a capture of any part inside it can be
// compared pixel by pixel.
class ColourWindow final : public QRasterWindow
{
public:
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), colour);
    }
};

// The other application: one window of a colour, at a place; prints its id.
int runForeignWindow(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The four values are read by their place after the flag: title, colour, x, y. A missing one
    // reads as an empty string, and a missing coordinate therefore as 0.
    const int at = int(args.indexOf(u"--foreign-window"_qs));
    ColourWindow window;
    window.setTitle(args.value(at + 1));
    window.colour = QColor(args.value(at + 2));
    // This places and sizes the area inside the window manager's decorations, so the outer frame
    // can be larger and start elsewhere.
    window.setGeometry(args.value(at + 3).toInt(), args.value(at + 4).toInt(), 500, 360);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    // Stdout is a pipe here and is buffered in full. Without the flush the id would stay in the
    // buffer while the event loop runs, and startForeign would wait for its line in vain.
    std::fflush(stdout);
    return app.exec();
}

// The id is kept as the text the child printed, since it only goes back to xdotool as an argument.
// The process stays null until startForeign has run, which cleanupTestCase allows for.
struct Foreign
{
    std::unique_ptr<QProcess> process;
    QString windowID;
    qint32 pid = 0;
};

// Searches depth first, the root included, and returns the first match or null. It walks the
// visual children, not the QObject ones, so rows made by a repeater are found as well.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// The visible window holding an item of that name, and the item.
QQuickItem *itemOnScreen(const QString &name)
{
    // Only the window has to be visible. An item that is hidden inside a shown window is still
    // returned.
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            if (quick->isVisible())
                if (QQuickItem *item = findItem(quick->contentItem(), name))
                    return item;
    return nullptr;
}

QPoint centreOf(QQuickItem *item)
{
    // The result goes to xdotool as it is, so Qt's global coordinates must equal the pixels of the
    // X screen, as they do at a scale of 1.
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// With VANTOR_QUICKBAR_SHOTS set to a folder, the screen around the bar
// is saved there at the interesting moments, for a person to look at.
void saveShot(const QString &name, QRect area)
{
    const QString folder = qEnvironmentVariable("VANTOR_QUICKBAR_SHOTS");
    if (folder.isEmpty())
        return;
    // Gives the last change time to be painted before the screen is read.
    QTest::qWait(300);
    const QString suffix = design::Theme::shared().isDark() ? u"-dark"_qs : u"-light"_qs;
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Callers pass generous margins that can reach past the edge of the desktop, such as the 20
    // points below the bar.
    area = area.intersected(desktop);
    QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(folder + u'/' + name + suffix + u".png"_qs);
}

// Both are opaque, so colour.name() carries them to the child without loss: 0x22, 0xaa, 0x44
// travels as #22aa44 and is parsed back to the same colour.
const QColor foreignColour(0x33, 0x66, 0x99);
const QColor paintedColour(0x22, 0xaa, 0x44);

} // namespace

class TestQuickBarPickersDesktop : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;
    // Holds the stub's data and the defaults file, so a run neither reads nor changes the settings
    // of the user.
    QTemporaryDir m_dir;
    Foreign m_foreign;
    Foreign m_painted;
    // Members are destroyed in reverse order. The controller keeps a plain pointer to the
    // defaults, and its panel is created with this QML engine, so both are declared before it.
    QQmlEngine m_engine;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<QuickPanelController> m_controller;
    // Not owned: the controller holds the panel. It is set when makePanel runs and is null before
    // that.
    QuickBarPanelWindow *m_panel = nullptr;
    // The panes asked for, in order, by the view model and the pill alike.
    QList<int> m_settings;

    // There is no null check, so it can be used only between initTestCase and cleanupTestCase.
    QuickPanelViewModel &model() { return m_controller->viewModel(); }
    // The bar and the 400 points above it, in the window system's space.
    QRect aroundTheBar() const { return m_panel->window()->geometry().adjusted(-20, -420, 20, 20); }

    bool startForeign(Foreign &foreign, const QString &title, const QColor &colour, QPoint at)
    {
        foreign.process = std::make_unique<QProcess>();
        foreign.process->start(QCoreApplication::applicationFilePath(),
                               {u"--foreign-window"_qs, title, colour.name(),
                                QString::number(at.x()), QString::number(at.y())});
        if (!foreign.process->waitForStarted())
            return false;
        // Waits at most 100 times 100 ms, about ten seconds, and stops as soon as a whole line has
        // arrived.
        for (int i = 0; i < 100 && !foreign.process->canReadLine(); ++i)
            foreign.process->waitForReadyRead(100);
        foreign.windowID = QString::fromUtf8(foreign.process->readLine()).trimmed();
        foreign.pid = qint32(foreign.process->processId());
        // The child prints its id right after show(), when the window manager may not have mapped
        // the window yet. The search is repeated until a visible window of that process turns up.
        // After 100 rounds the start counts as failed.
        for (int i = 0; i < 100; ++i) {
            if (!test::outputOf(u"xdotool"_qs,
                                {u"search"_qs, u"--onlyvisible"_qs, u"--pid"_qs,
                                 QString::number(foreign.pid)})
                         .isEmpty())
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Empty when the process has no window in the list. Callers that dereference the result
    // directly rely on the window being there.
    std::optional<QRect> frameOf(qint32 pid)
    {
        for (const platform::StackedWindow &window : platform::stackedClientWindows())
            if (window.pid == pid)
                return window.frame;
        return std::nullopt;
    }

    // Reads the list as last refreshed and returns an empty name for a process that is not in it.
    QString appNameOf(qint32 pid)
    {
        for (const PickableApp &app : model().runningApps())
            if (app.id == pid)
                return app.name;
        return {};
    }

    void showBarFor(const Foreign &foreign)
    {
        // The previous test leaves the bar shown. Hiding it first makes every test begin with a
        // fresh show.
        if (m_controller->isShown())
            m_controller->hide();
        QTest::qWait(250);
        // Must come before show(), because the hint takes its name from this list.
        model().refreshRunningApps();
        // The hint names the process outright, so the test does not depend on which window happens
        // to be in front.
        m_controller->show(std::nullopt,
                           ForegroundHint {foreign.pid, appNameOf(foreign.pid), std::nullopt});
        QVERIFY(QTest::qWaitForWindowExposed(m_panel->window()));
        // Being exposed is not enough: the window manager hands over the keyboard later, and the
        // tests expect the bar to have it.
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->window()->isActive(), 20000);
    }

private Q_SLOTS:
    // When a check fails here, Qt Test skips the test functions but still calls cleanupTestCase.
    void initTestCase()
    {
        QVERIFY2(!test::outputOf(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs})
                          .contains(u"not found"_qs),
                 "no window manager");
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // The fixed positions below count on this layout. A window at x 1800 begins 200 pixels
        // into the second screen, which starts at 1600.
        QCOMPARE(QGuiApplication::screens().at(1)->geometry(), QRect(1600, 0, 1280, 800));
        m_engine.addImportPath(u"qrc:/"_qs);
        // A fixed appearance keeps the pictures independent of the desktop's own setting.
        if (qEnvironmentVariableIsSet("VANTOR_QUICKBAR_SHOTS_DARK"))
            design::Theme::shared().setAppearanceOverride(1);
        else if (qEnvironmentVariableIsSet("VANTOR_QUICKBAR_SHOTS"))
            design::Theme::shared().setAppearanceOverride(0);
        // Pictures for a person show the words, not the keys.
        if (qEnvironmentVariableIsSet("VANTOR_QUICKBAR_SHOTS"))
            installTranslations(*qApp, {u"en"_qs});
        QVERIFY(m_stub.startAsEngine(m_dir.filePath(u"engine"_qs)));
        const QString folder = m_stub.dataDir() + u"/sessions"_qs;
        QDir().mkpath(folder);
        // Seven sessions, one more than a day's step never shared: each is a day newer than the
        // one before, so coder-6 is the newest. Seven is also more than the five the model keeps
        // as recent, so the limit is exercised.
        for (int i = 0; i < 7; ++i) {
            const QString when = u"2026-12-0%1T10:00:00Z"_qs.arg(i + 1);
            writeJson(folder + u"/coder-%1.json"_qs.arg(i),
                      {{u"id"_qs, u"coder-%1"_qs.arg(i)},
                       {u"title"_qs, u"Refactor the parser, step %1"_qs.arg(i)},
                       {u"agent"_qs, u"coder"_qs},
                       {u"created_at"_qs, when},
                       {u"updated_at"_qs, when},
                       {u"msg_count"_qs, 1}});
        }
        // theAgentDropdown expects this agent in the first row and two agents in all.
        writeJson(m_stub.dataDir() + u"/agents/coder.json"_qs,
                  {{u"name"_qs, u"coder"_qs},
                   {u"display_name"_qs, u"Coder"_qs},
                   {u"builtin"_qs, false},
                   {u"override"_qs, false},
                   {u"has_memory"_qs, false},
                   {u"has_config"_qs, false},
                   {u"command_count"_qs, 0},
                   {u"skill_count"_qs, 0}});

        // One window on each screen, so that the pickers, the overlay and the pill are tried on
        // both.
        QVERIFY(startForeign(m_foreign, u"Foreign"_qs, foreignColour, {200, 150}));
        QVERIFY(startForeign(m_painted, u"Painted"_qs, paintedColour, {1800, 200}));

        auto capture = std::make_shared<TransferSession>(TransferSession::Config {
                u"capture"_qs, std::chrono::milliseconds(10000), std::chrono::milliseconds(10000)});
        auto client = std::make_shared<DaemonClient>(
                DaemonClient::withSessions(m_stub.baseUrl(), capture));
        const std::shared_ptr<QuickPanelEngine> engine = QuickPanelEngine::overClient(client);
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        QuickPanelController::Environment env;
        env.defaults = m_defaults.get();
        env.viewModel.engine = engine;
        env.viewModel.openTaskWindow = [](const TaskWindowRequest &) {};
        env.viewModel.openSettings = [this](int pane) { m_settings.append(pane); };
        // The plain pointer is taken before ownership passes to the controller. The cast holds
        // because create() is the only source of the surface.
        env.makePanel = [this](QuickPanelViewModel &viewModel) {
            std::unique_ptr<QuickBarPanelSurface> made =
                    QuickBarPanelWindow::create(viewModel, &m_engine);
            m_panel = static_cast<QuickBarPanelWindow *>(made.get());
            return made;
        };
        m_controller = std::make_unique<QuickPanelController>(env);

        // The shared neighbours work for this bar.
        QuickBarDropdownController::Environment dropdowns;
        // Asks the controller at each call instead of storing a panel, so the answer stays
        // current.
        dropdowns.bar = [this]() -> QuickBarPanelSurface * { return m_controller->panel(); };
        QuickBarDropdownController::shared().setEnvironment(dropdowns);
        WindowShotController::Environment pill;
        pill.engine = engine;
        // Without a panel there is no window id to give, and the pill gets an empty value.
        pill.barWindow = [this]() -> std::optional<std::uint32_t> {
            return m_panel ? m_panel->windowId() : std::nullopt;
        };
        pill.iconOf = [this](const QString &name) { return model().iconOfApp(name); };
        pill.openSettings = [this](int pane) { m_settings.append(pane); };
        WindowShotController::shared().setEnvironment(pill);
    }

    void cleanupTestCase()
    {
        // Both shared controllers outlive this object, and their callbacks read m_controller and
        // m_panel. They are put away before the controller goes.
        WindowShotController::shared().hide();
        QuickBarDropdownController::shared().close();
        m_controller.reset();
        for (Foreign *foreign : {&m_foreign, &m_painted})
            if (foreign->process) {
                // The painted window's process has usually ended by now. For a process that is not
                // running both calls return at once.
                foreign->process->kill();
                foreign->process->waitForFinished();
            }
    }

    void theAgentDropdown()
    {
        showBarFor(m_foreign);
        QuickBarDropdownController &dropdowns = QuickBarDropdownController::shared();
        QTRY_VERIFY_WITH_TIMEOUT(itemOnScreen(u"quickPanelAgentMenuButton"_qs), 20000);
        // The agents come from the engine some time after the bar is shown, so the click waits
        // until the list is filled.
        QTRY_COMPARE_WITH_TIMEOUT(model().agents().size(), 2, 20000);
        clickAt(centreOf(itemOnScreen(u"quickPanelAgentMenuButton"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.openID(), std::optional<QString>(u"agent"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dropdowns.panelShown(), 20000);
        // Above the bar's right end (bottom-left space).
        // The window system confirms a resize and a move apart: under load
        // the frame can be read between the two, so it is waited for.
        const QRectF bar = m_panel->frame();
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.panel()->frame().right(), bar.right() - 8, 20000);
        // With y growing upwards, QRectF's bottom() is the upper edge and top() the lower one. For
        // a bar at y 100 and 60 high, bottom() is 160, so the dropdown's lower edge has to be at
        // 166.
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.panel()->frame().top(), bar.bottom() + 6, 20000);

        // The agent: chosen, dismissed; opened again while its recent
        // sessions are on their way, the dropdown grows when they arrive.
        QTRY_VERIFY_WITH_TIMEOUT(itemOnScreen(u"agentDropdownAgent0"_qs), 20000);
        // The item can exist before its window has its final place, and a centre read too early
        // would send the click elsewhere.
        QTest::qWait(200);
        // Has to be set before the click, since choosing the agent is what loads its sessions. The
        // two seconds leave time to see the dropdown close, open it again and measure it while the
        // list is still empty.
        m_stub.delayNext(u"GET"_qs, u"/sessions"_qs, 2000);
        clickAt(centreOf(itemOnScreen(u"agentDropdownAgent0"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(model().selectedAgent(), std::optional<QString>(u"coder"_qs),
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dropdowns.openID(), 20000);
        QVERIFY(model().recent().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(
                itemOnScreen(u"quickPanelAgentMenuTitle"_qs)->property("text").toString(),
                u"Coder"_qs, 20000);
        QTest::qWait(250);
        clickAt(centreOf(itemOnScreen(u"quickPanelAgentMenuButton"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(dropdowns.panelShown(), 20000);
        QVERIFY(model().recent().isEmpty());
        const double withoutSessions = dropdowns.panel()->frame().height();
        QVERIFY(!itemOnScreen(u"agentDropdownSession0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(model().recent().size(), 5, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(dropdowns.panel()->frame().height() > withoutSessions, 20000);
        // The dropdown must grow upwards: its lower edge keeps the gap of 6 above the bar while
        // its height changes.
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.panel()->frame().top(), m_panel->frame().bottom() + 6,
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.panel()->frame().right(), m_panel->frame().right() - 8,
                                  20000);
        saveShot(u"agent-dropdown"_qs, aroundTheBar());

        // A session: the title is its cut title.
        QTRY_VERIFY_WITH_TIMEOUT(itemOnScreen(u"agentDropdownSession0"_qs), 20000);
        QTest::qWait(200);
        clickAt(centreOf(itemOnScreen(u"agentDropdownSession0"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(model().targetSession(), 20000);
        // The first row is the newest session. The id is what proves it, because all seven titles
        // begin alike and look the same once cut.
        QCOMPARE(model().targetSession()->id, u"coder-6"_qs);
        // The first 16 characters of "Refactor the parser, step 6" are kept, then the ellipsis.
        QTRY_COMPARE_WITH_TIMEOUT(
                itemOnScreen(u"quickPanelAgentMenuTitle"_qs)->property("text").toString(),
                u"Refactor the par\u2026"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dropdowns.openID(), 20000);
        // The bar has the keyboard again.
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->window()->isActive(), 20000);

        // The trigger while open closes it, and it stays closed.
        QTest::qWait(250);
        clickAt(centreOf(itemOnScreen(u"quickPanelAgentMenuButton"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(dropdowns.panelShown(), 20000);
        QTest::qWait(300);
        clickAt(centreOf(itemOnScreen(u"quickPanelAgentMenuButton"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(!dropdowns.openID(), 20000);
        // The check before passes at the first moment the dropdown is closed. Looking again after
        // a pause catches a click that closes it and then opens it anew.
        QTest::qWait(400);
        QVERIFY(!dropdowns.openID());
        // The view model is shared, so the chosen agent is cleared for the tests that follow.
        model().selectAgent(std::nullopt);
    }

    void theApplicationPicker()
    {
        showBarFor(m_foreign);
        QuickBarDropdownController &dropdowns = QuickBarDropdownController::shared();
        const QList<PickableApp> apps = model().runningApps();
        // The rows are named by their place in this list, so the index leads to the item to click.
        // It stays at -1 when the window is not listed.
        qsizetype index = -1;
        for (qsizetype i = 0; i < apps.size(); ++i)
            if (apps.at(i).id == m_foreign.pid)
                index = i;
        QVERIFY(index >= 0);
        // The painted window is on the other screen, so the list has to cover both.
        QVERIFY(!appNameOf(m_painted.pid).isEmpty());
        const QString name = apps.at(index).name;

        QTest::qWait(250);
        clickAt(centreOf(itemOnScreen(u"quickPanelAppMenuButton"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.openID(), std::optional<QString>(u"app"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(dropdowns.panelShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(dropdowns.panel()->frame().left(), m_panel->frame().left() + 8,
                                  20000);
        const QString rowName = u"appDropdownApp%1"_qs.arg(index);
        QTRY_VERIFY_WITH_TIMEOUT(itemOnScreen(rowName), 20000);
        saveShot(u"app-dropdown"_qs, aroundTheBar());
        QTest::qWait(200);
        clickAt(centreOf(itemOnScreen(rowName)));
        QTRY_VERIFY_WITH_TIMEOUT(itemOnScreen(u"appDropdownScreenshot"_qs), 20000);
        saveShot(u"app-actions"_qs, aroundTheBar());
        QTest::qWait(200);
        clickAt(centreOf(itemOnScreen(u"appDropdownScreenshot"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(!dropdowns.openID(), 20000);
        // The capture goes through the engine, which a busy machine can keep
        // for a while.
        QTRY_COMPARE_WITH_TIMEOUT(model().attachmentState()->count(), 1, 30000);
        QCOMPARE(model().attachmentState()->pending().first().filename, name + u".png"_qs);
        // The stub records the body as text. Parsing it shows that the engine was asked for the
        // chosen window, which the file name alone would not prove.
        const QJsonObject sent =
                QJsonDocument::fromJson(m_stub.lastRequest(u"/local/screenshot/window"_qs)
                                                .value(u"body"_qs)
                                                .toString()
                                                .toUtf8())
                        .object();
        QCOMPARE(sent.value(u"pid"_qs).toInt(), m_foreign.pid);
        QCOMPARE(sent.value(u"app_name"_qs).toString(), name);
    }

    void aRegionOnTheSecondScreen()
    {
        showBarFor(m_foreign);
        // The test before left an attachment. Starting afresh makes the count of 1 below stand for
        // the region.
        model().prepare(std::nullopt);
        ScreenshotOverlay &overlay = ScreenshotOverlay::shared();
        model().beginRegionCapture();
        // One overlay window for each screen.
        QTRY_COMPARE_WITH_TIMEOUT(overlay.windowCount(), 2, 20000);
        QTest::qWait(300);
        // Inside the painted window, which sits at (1800, 200) and more.
        const std::optional<QRect> frame = frameOf(m_painted.pid);
        QVERIFY(frame);
        // The drag covers 240 by 160 around the centre of a window of 500 by 360. That leaves
        // about 130 pixels at the sides and 100 above and below, so a title bar cannot get into
        // the picture.
        const QPoint from = frame->center() - QPoint(120, 80);
        const QPoint to = frame->center() + QPoint(120, 80);
        // The button must go down exactly at the start point, so the move is waited for. This
        // cannot hang, as the pointer comes from somewhere else.
        xdotool({u"mousemove"_qs, u"--sync"_qs, QString::number(from.x()),
                 QString::number(from.y())});
        xdotool({u"mousedown"_qs, u"1"_qs});
        // Four moves of (60, 40) each, so the overlay sees the pointer travel with the button
        // held, as in a drag by hand.
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            xdotool({u"mousemove"_qs, u"--sync"_qs, QString::number(at.x()),
                     QString::number(at.y())});
            QTest::qWait(30);
        }
        // Taken before the release, which ends the selection.
        saveShot(u"overlay"_qs, QGuiApplication::screens().at(1)->geometry());
        xdotool({u"mouseup"_qs, u"1"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(model().attachmentState()->count(), 1, 10000);
        const AttachmentState::PendingAttachment attached =
                model().attachmentState()->pending().first();
        QCOMPARE(attached.filename, u"screenshot.png"_qs);
        const QImage image = QImage::fromData(attached.data, "PNG");
        QCOMPARE(image.size(), QSize(240, 160));
        // PNG keeps colours exactly, so equality can be asked for. The first and last pixels would
        // show a selection border or a dimmed overlay caught in the capture.
        for (const QPoint &at : {QPoint(0, 0), QPoint(120, 80), QPoint(239, 159)})
            QCOMPARE(image.pixelColor(at), paintedColour);
        QVERIFY(!overlay.isRunning());
    }

    void thePillFollowsTheWindow()
    {
        showBarFor(m_painted);
        WindowShotController &pill = WindowShotController::shared();
        QTRY_VERIFY_WITH_TIMEOUT(pill.isPillVisible(), 20000);
        // Looks the window up at each call and gives null while no pill is shown. The wait below
        // comes first because expected() dereferences it.
        const auto pillWindow = [] {
            QQuickItem *item = itemOnScreen(u"windowShotPill"_qs);
            return item ? item->window() : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pillWindow(), 20000);
        // Here y grows downwards. For a frame at (1900, 300) and a pill 30 high, the pill belongs
        // at (1906, 266).
        const auto expected = [&](const QRect &frame) {
            return QPoint(frame.x() + 6, frame.y() - 4 - pillWindow()->height());
        };
        QTRY_COMPARE_WITH_TIMEOUT(pillWindow()->position(), expected(*frameOf(m_painted.pid)),
                                  20000);
        // A click on the pill leaves the bar with the keyboard.
        QVERIFY(pillWindow()->flags() & Qt::WindowDoesNotAcceptFocus);

        xdotool({u"windowmove"_qs, u"--sync"_qs, m_painted.windowID, u"1900"_qs, u"300"_qs});
        // The window started at about y 200 and goes to about 300. Waiting for more than 250 makes
        // sure the new frame is reported. Otherwise the next comparison could pass with the pill
        // and the frame both still at the old place.
        QTRY_VERIFY_WITH_TIMEOUT(frameOf(m_painted.pid)->y() > 250, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(pillWindow()->position(), expected(*frameOf(m_painted.pid)),
                                  20000);
        saveShot(u"pill"_qs, frameOf(m_painted.pid)->adjusted(-40, -80, 40, 20));

        // Closed: hidden after the third tick that misses it.
        m_painted.process->kill();
        m_painted.process->waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(!pill.isPillVisible(), 20000);
        QVERIFY(!pill.targetPID());
    }

    void aRefusedCaptureAsksForThePermission()
    {
        showBarFor(m_foreign);
        WindowShotController &pill = WindowShotController::shared();
        QTRY_VERIFY_WITH_TIMEOUT(pill.isPillVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(itemOnScreen(u"windowShotPillButton"_qs), 20000);
        // The panes and the recorded requests are emptied first, so the one pane and the one
        // permission request below must come from this click.
        m_settings.clear();
        m_stub.reset();
        model().prepare(std::nullopt);
        // Only the next capture is refused, and the second click further down goes through.
        m_stub.failNext(u"POST"_qs, u"/local/screenshot/window"_qs, 403, R"({"error":"denied"})",
                        1);
        clickAt(centreOf(itemOnScreen(u"windowShotPillButton"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(m_settings, QList<int> {2}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/permissions/request"_qs).size(), 1, 20000);
        const QJsonObject body =
                QJsonDocument::fromJson(m_stub.lastRequest(u"/permissions/request"_qs)
                                                .value(u"body"_qs)
                                                .toString()
                                                .toUtf8())
                        .object();
        // The whole object is compared, so an extra field would fail as well.
        QCOMPARE(body, QJsonObject({{u"permission"_qs, u"screen_recording"_qs}}));
        QCOMPARE(model().attachmentState()->count(), 0);
        // The pill stays and the next click captures.
        QTRY_VERIFY_WITH_TIMEOUT(!pill.isCapturing(), 20000);
        clickAt(centreOf(itemOnScreen(u"windowShotPillButton"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(model().attachmentState()->count(), 1, 10000);
        QVERIFY(m_panel->window()->isActive());
        m_controller->hide();
        // Checked without waiting: hiding the bar has to take the pill away at once.
        QVERIFY(!pill.isPillVisible());
    }
};

int main(int argc, char **argv)
{
    // Looked for before anything else, so a child neither sets up the screens again nor runs the
    // tests.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--foreign-window") == 0)
            return runForeignWindow(argc, argv);
    // Comes before QGuiApplication is built, so that Qt finds both screens when it starts.
    if (!test::defineTwoScreens()) {
        std::fprintf(stderr, "the two screens could not be set up\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    TestQuickBarPickersDesktop test;
    // The exit code is the number of failed checks as Qt Test counts them, so 0 means that all
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quick_bar_pickers_desktop.moc"
