// The quick bar's controller over a fake window and a fake desktop of one or
// two screens, with a manual clock: showing, toggling and hiding, the
// shortcuts and their one-time default restore, placement and the slide,
// fitting the height, following the pointer across screens, the hint on
// activation, the region and window-shot hand-offs and screen changes.

#include "app/quickpanel/QuickBarDropdownController.h"
#include "app/quickpanel/QuickPanelController.h"
#include "app/quickpanel/ScreenshotOverlay.h"
#include "app/quickpanel/WindowShotController.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

// Stands in for the bar's window. Geometry is in bottom-left space, where y grows upwards, so
// rect.top() is the lower edge of the bar and rect.topLeft() its bottom-left corner. The tests
// read the fields directly instead of asking a window system.
class FakePanel final : public QuickBarPanelSurface
{
public:
    // Starts at 10 × 10, so a size of 680 × 80 after show can only have been set by the
    // controller.
    QRectF rect {0, 0, 10, 10};
    // The height fittingHeight reports. Changing it moves nothing by itself: rect keeps its old
    // height until the controller fits the bar again, which is how the tests measure the delay
    // before a fit.
    double content = 80;
    bool visible = false;
    bool key = false;
    double alpha = 1;
    bool ignoresMouse = false;
    QStringList calls;
    // The handler the controller installs. A test calls it in place of a key press; true means the
    // key was used up, false that it goes on to whoever else wants it.
    std::function<bool()> escape;
    // Each origin in the order it was set, so a slide, which sets many, can be told from a single
    // jump.
    QList<QPointF> origins;

    QRectF frame() const override { return rect; }
    void setFrameOrigin(QPointF origin) override
    {
        // Moves the rectangle and keeps its size. The origin is the bottom-left corner, which
        // QRectF calls top left because its top is the smaller y.
        rect.moveTopLeft(origin);
        origins.append(origin);
    }
    void setContentSize(QSizeF size) override { rect.setSize(size); }
    std::optional<double> fittingHeight() override { return content; }
    bool isVisible() const override { return visible; }
    bool isKey() const override { return key; }
    void setAlpha(double a) override { alpha = a; }
    void setIgnoresMouseEvents(bool ignores) override { ignoresMouse = ignores; }
    void makeKeyAndOrderFront() override
    {
        calls.append(u"makeKeyAndOrderFront"_qs);
        // Showing also takes the keyboard. A test that needs a visible bar without it clears key
        // afterwards.
        visible = key = true;
    }
    // Recorded only: visible and key stay as they are, so this call alone does not make the fake
    // count as shown.
    void orderFrontRegardless() override { calls.append(u"orderFrontRegardless"_qs); }
    void makeKey() override
    {
        calls.append(u"makeKey"_qs);
        key = true;
    }
    void orderOut() override
    {
        calls.append(u"orderOut"_qs);
        visible = key = false;
    }
    void setEscapeHandler(std::function<bool()> handler) override { escape = std::move(handler); }
};

// A desktop whose state is plain fields. Tests set the screens, the pointer and the applications,
// and emit the inherited signals by hand to play a report from the system.
class FakeDesktop final : public QuickBarDesktop
{
public:
    QList<QuickBarScreen> list;
    QPointF mouse;
    bool buttons = false;
    std::optional<ForegroundHint> frontmost;
    QHash<qint32, ForegroundHint> running;
    std::optional<std::uint32_t> foreignWindow;
    QList<std::uint32_t> activated;
    // A balance of starts and stops, not a flag: a second show that started watching again without
    // a stop would leave 2 here, and a missed stop would leave 1 after hiding.
    int watching = 0;

    QList<QuickBarScreen> screens() const override { return list; }
    int screenCount() const override { return int(list.size()); }
    std::optional<QuickBarScreen> screenAt(QPointF p) const override
    {
        // Left and top edges belong to a screen, right and bottom ones do not, so neighbours never
        // both claim a point: x = 1440 fails 1440 < 1440 on the main screen and falls to the right
        // one.
        for (const QuickBarScreen &s : list)
            if (p.x() >= s.frame.left() && p.x() < s.frame.right() && p.y() >= s.frame.top()
                && p.y() < s.frame.bottom())
                return s;
        // A point on no screen counts as on the first, so (5000, 5000) gives the main screen. Only
        // an empty list gives no screen at all.
        return list.isEmpty() ? std::nullopt : std::optional(list.first());
    }
    std::optional<QuickBarScreen> screenNamed(const QString &name) const override
    {
        for (const QuickBarScreen &s : list)
            if (s.name == name)
                return s;
        return std::nullopt;
    }
    QPointF mouseLocation() const override { return mouse; }
    bool mouseButtonsDown() const override { return buttons; }
    std::optional<ForegroundHint> frontmostApplication() const override { return frontmost; }
    std::optional<ForegroundHint> runningApplication(qint32 pid) const override
    {
        const auto found = running.constFind(pid);
        // A pid that no test has inserted, such as 99, gives no hint.
        return found == running.constEnd() ? std::nullopt : std::optional(*found);
    }
    // The pid the tests report when the bar's own process is activated; it must not replace the
    // application the bar was opened over.
    qint32 ownPid() const override { return 1000; }
    std::optional<std::uint32_t> activeForeignWindow() const override { return foreignWindow; }
    void activateWindow(std::uint32_t window) override { activated.append(window); }
    void startWatching() override { ++watching; }
    void stopWatching() override { --watching; }
};

// An engine that answers at once. While down is set both list calls fail, so the load after show
// ends in the error path without any clock time passing.
class SilentEngine final : public QuickPanelEngine
{
public:
    bool down = true;
    QCoro::Task<QList<DaemonAgent>> listAgents() override
    {
        // This is a coroutine, so the exception is kept in the task and comes out where the caller
        // awaits it, not at the call.
        if (down)
            throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"down"_qs);
        DaemonAgent coder;
        coder.name = u"coder"_qs;
        co_return QList<DaemonAgent> {coder};
    }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString>) override
    {
        if (down)
            throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"down"_qs);
        co_return QList<DaemonSession> {};
    }
    // What a window capture returns. It is empty until a test fills it.
    QByteArray image;
    QCoro::Task<QByteArray> captureWindow(qint32, QString, std::optional<QString>) override
    {
        co_return image;
    }
    QCoro::Task<> requestPermission(QString) override { co_return; }
};

// The neighbours' windows: nothing on screen.
class NoDropdown final : public QuickBarDropdownSurface
{
public:
    QRectF rect;
    QRectF frame() const override { return rect; }
    void setContentSize(QSizeF size) override { rect.setSize(size); }
    void setFrameOrigin(QPointF origin) override { rect.moveTopLeft(origin); }
    void orderFrontRegardless() override { }
    void makeKey() override { }
    void orderOut() override { }
};

// Shows nothing and reports no selection. The tests end a capture through
// ScreenshotOverlay::finish or by dismissing it, so the callbacks given to makeWindow are dropped.
class NoOverlayWindow final : public OverlaySurface
{
public:
    void show() override { }
    void orderOut() override { }
};

class NoPill final : public WindowShotPillSurface
{
public:
    void setContent(const QString &, const QImage &) override { }
    // A fixed size, since no content is laid out here.
    QSizeF size() const override { return {200, 32}; }
    void setFrameOrigin(QPointF) override { }
    void orderFrontRegardless() override { }
    void orderOut() override { }
    std::optional<std::uint32_t> windowId() const override { return std::nullopt; }
};

// Bottom-left space: the primary 1440 × 900 with a 25-point bar on top, and
// a second 1920 × 1080 screen to its right.
const QuickBarScreen mainScreen {u"main"_qs, {0, 0, 1440, 900}, {0, 0, 1440, 875}};
// Its foot is level with the main screen's, so the bar's resting y is 120 on both and only x tells
// them apart. It has no bar on top: the visible frame is the whole frame.
const QuickBarScreen rightScreen {u"right"_qs, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};
// Stands for a captured image. The tests check the name and number of the attachments, not the
// pixels.
const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");

} // namespace

// The data-driven test keeps a list of screens in a table column, which needs both types known to
// the meta-type system. The macros have to stand outside any namespace.
Q_DECLARE_METATYPE(QuickBarScreen)
Q_DECLARE_METATYPE(QList<QuickBarScreen>)

class TestQuickPanelController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One clock for all tests. It is not wound back between them, so the tests advance it by spans
    // and do not rely on an absolute time.
    platform::ManualClock m_clock;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<platform::GlobalShortcuts> m_shortcuts;
    // Owned by the controller as its QObject child, so it dies with m_controller. Check
    // m_controller before using it from a callback that may outlive a test.
    FakeDesktop *m_desktop = nullptr;
    // Borrowed from the controller, which owns the panel. It is null from make until the
    // controller first asks for a panel, which is how a test can tell that none was built.
    FakePanel *m_panel = nullptr;
    std::shared_ptr<SilentEngine> m_engine;
    int m_panelsMade = 0;
    // Counts up over the whole run, so each make gets a settings file of its own, defaults1.ini,
    // then defaults2.ini. A flag stored by one test, such as the restored default shortcut, cannot
    // reach the next.
    int m_made = 0;
    // Declared after the settings, shortcuts and engine it uses, so it is destroyed before them.
    std::unique_ptr<QuickPanelController> m_controller;
    // The desktop's windows for the pill (top-left space).
    QList<platform::StackedWindow> m_windows;

    // Opens a dropdown with no anchor item, for tests of what closes it. A failed QCOMPARE in here
    // leaves only this helper; the test is marked as failed but runs on.
    void openDropdown()
    {
        QuickBarDropdownController::shared().toggle(u"agent"_qs,
                                                    QuickBarDropdownController::Trailing, nullptr);
        QCOMPARE(QuickBarDropdownController::shared().openID(),
                 std::optional<QString>(u"agent"_qs));
    }

    // Points the three shared controllers at fakes. They live longer than a test, so this runs on
    // every make: the pill is given the engine by value and would otherwise keep the one from the
    // previous controller.
    void installNeighbours()
    {
        QuickBarDropdownController::Environment dropdowns;
        dropdowns.clock = &m_clock;
        // Looks the controller up at each call, so a shared object that asks after m_controller
        // was reset gets null instead of a deleted panel.
        dropdowns.bar = [this]() -> QuickBarPanelSurface * {
            return m_controller ? m_controller->panel() : nullptr;
        };
        dropdowns.screens = [this] {
            // The controller is tested first because m_desktop is deleted along with it and is not
            // set to null.
            return m_controller ? m_desktop->list : QList<QuickBarScreen> {};
        };
        dropdowns.makePanel = [](QQmlComponent *, std::function<void()>) {
            return std::unique_ptr<QuickBarDropdownSurface>(new NoDropdown);
        };
        QuickBarDropdownController::shared().setEnvironment(dropdowns);
        ScreenshotOverlay::Environment overlay;
        overlay.clock = &m_clock;
        overlay.available = [] { return true; };
        // One grabbed screen even where the desktop has two, so a running capture has exactly one
        // overlay window.
        overlay.grabScreens = [] {
            return QList<OverlayScreen> {{u"main"_qs, QRect(0, 0, 1440, 900), QImage()}};
        };
        overlay.primaryHeight = [] { return 900.0; };
        overlay.makeWindow = [](const OverlayScreen &, std::function<void(QRectF)>,
                                std::function<void()>) {
            return std::unique_ptr<OverlaySurface>(new NoOverlayWindow);
        };
        ScreenshotOverlay::shared().setEnvironment(overlay);
        WindowShotController::Environment pill;
        pill.clock = &m_clock;
        pill.engine = m_engine;
        pill.windows = [this] { return m_windows; };
        // The height that links the two spaces: m_windows counts y down from the top of this
        // screen, the bar counts y up from its foot.
        pill.primaryScreen = [] { return QRect(0, 0, 1440, 900); };
        pill.barWindow = [] { return std::optional<std::uint32_t>(); };
        pill.iconOf = [](const QString &) { return QImage(); };
        pill.makePill = [](std::function<void()>) {
            return std::unique_ptr<WindowShotPillSurface>(new NoPill);
        };
        pill.openSettings = [](int) {};
        WindowShotController::shared().setEnvironment(pill);
    }

    // Builds a fresh controller with its fakes. Everything from an earlier make is gone
    // afterwards, including the objects m_desktop and m_panel pointed to, so references to the old
    // controller must not be used again.
    QuickPanelController &make(QList<QuickBarScreen> screens = {mainScreen})
    {
        // The old controller goes first because it holds plain pointers to the settings and
        // shortcuts replaced below.
        m_controller.reset();
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults%1.ini"_qs.arg(++m_made)));
        m_shortcuts = std::make_unique<platform::GlobalShortcuts>();
        m_desktop = new FakeDesktop;
        m_desktop->list = std::move(screens);
        // On the main screen, so the bar appears there unless a test moves the pointer before
        // show.
        m_desktop->mouse = {700, 400};
        m_engine = std::make_shared<SilentEngine>();
        m_panel = nullptr;
        m_panelsMade = 0;
        QuickPanelController::Environment env;
        env.clock = &m_clock;
        env.desktop = m_desktop;
        env.shortcuts = m_shortcuts.get();
        env.defaults = m_defaults.get();
        env.viewModel.engine = m_engine;
        env.viewModel.runningApplications = [] { return QList<platform::DesktopApplication> {}; };
        env.viewModel.openTaskWindow = [](const TaskWindowRequest &) {};
        env.viewModel.activateApplication = [](qint32) {};
        // Runs when the controller first needs a panel, not here. It counts the call and keeps a
        // borrowed pointer before ownership passes to the controller.
        env.makePanel = [this](QuickPanelViewModel &) {
            ++m_panelsMade;
            auto panel = std::make_unique<FakePanel>();
            m_panel = panel.get();
            return std::unique_ptr<QuickBarPanelSurface>(std::move(panel));
        };
        m_controller = std::make_unique<QuickPanelController>(env);
        // Ties the desktop's life to the controller's; nothing else deletes it.
        m_desktop->setParent(m_controller.get());
        // Comes last because it copies m_engine, which has to be the new one by then.
        installNeighbours();
        return *m_controller;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Runs after each test, failed ones too. The shared controllers are closed while the bar still
    // exists, so no open dropdown, overlay or pill is carried into the next test.
    void cleanup()
    {
        WindowShotController::shared().hide();
        QuickBarDropdownController::shared().close();
        ScreenshotOverlay::shared().dismiss();
        m_controller.reset();
    }

    void showPresentsTheBarAtTheBottomCentre()
    {
        QuickPanelController &controller = make();
        // Before show, because showing enables the dismiss shortcut that is registered here.
        controller.registerShortcuts();
        m_desktop->frontmost = ForegroundHint {55, u"Gedit"_qs, u"org.gnome.gedit"_qs};
        // Separate from the frontmost application: that one becomes the hint, while this window
        // gets the keyboard back on hiding.
        m_desktop->foreignWindow = 0x4200001;
        // Counts changes of state, not calls: the second show below adds nothing, and the hide
        // brings it to 2.
        QSignalSpy shown(&controller, &QuickPanelController::isShownChanged);
        controller.show(u"prefill"_qs, std::nullopt);
        QuickPanelViewModel &model = controller.viewModel();
        QCOMPARE(model.foreground(), m_desktop->frontmost);
        QCOMPARE(model.text(), u"prefill"_qs);
        QVERIFY(model.barVisible());
        QVERIFY(controller.isShown());
        QCOMPARE(shown.count(), 1);
        // Only the first two calls are compared, so what the controller calls later does not
        // matter; the order of these two does.
        QCOMPARE(m_panel->calls.mid(0, 2),
                 (QStringList {u"makeKeyAndOrderFront"_qs, u"orderFrontRegardless"_qs}));
        // 680 × 80 (the fitting height), centred, 120 above the visible bottom.
        QCOMPARE(m_panel->rect, QRectF(380, 120, 680, 80));
        QCOMPARE(WindowShotController::shared().targetPID(), std::optional<qint32>(55));
        QCOMPARE(WindowShotController::shared().targetApp(), u"Gedit"_qs);
        QVERIFY(controller.isFollowing());
        QCOMPARE(m_desktop->watching, 1);
        QVERIFY(m_shortcuts->isEnabled(QuickPanelController::dismissShortcut));

        // The engine is down: empty lists, no message; the height is fitted
        // again 40 ms after the load.
        m_panel->content = 130;
        // The failing load takes no clock time, so the 40 ms run from show itself. Stopping at 39
        // and then adding 1 pins the delay to the millisecond.
        m_clock.advance(39);
        QCOMPARE(m_panel->rect.height(), 80.0);
        m_clock.advance(1);
        QCOMPARE(m_panel->rect.height(), 130.0);
        QVERIFY(model.agents().isEmpty() && model.recent().isEmpty());
        QVERIFY(!model.errorMessage());

        // A second show runs everything again: prepare, present, one panel,
        // watching once, the dismiss key enabled once.
        model.setText(u"typed"_qs);
        // The given hint wins over the frontmost application, which is still Gedit, and a missing
        // text empties the field instead of keeping what was typed.
        controller.show(std::nullopt, ForegroundHint {9, u"Files"_qs, std::nullopt});
        QCOMPARE(model.text(), QString());
        QCOMPARE(model.foreground(), std::optional(ForegroundHint {9, u"Files"_qs, std::nullopt}));
        QCOMPARE(m_panelsMade, 1);
        QCOMPARE(m_panel->calls.count(u"makeKeyAndOrderFront"_qs), 2);
        QCOMPARE(m_desktop->watching, 1);
        // The panel still has the keyboard at this point, which is the condition for handing it
        // back.
        controller.hide();
        QVERIFY(!m_shortcuts->isEnabled(QuickPanelController::dismissShortcut));
        QCOMPARE(shown.count(), 2);
        // The keyboard goes back to the window it came from.
        QCOMPARE(m_desktop->activated, QList<std::uint32_t> {0x4200001});

        // No frontmost application: a hint with nothing in it.
        m_desktop->frontmost.reset();
        controller.show(std::nullopt, std::nullopt);
        // Neither null nor the Files hint of the earlier show: the old target must not linger.
        QCOMPARE(model.foreground(), std::optional(ForegroundHint {}));
    }

    void hideAndToggle()
    {
        QuickPanelController &controller = make();
        controller.toggle();
        QVERIFY(controller.isShown());
        m_panel->key = false;
        openDropdown();
        // The callback must not run: hiding drops the capture instead of ending it with an empty
        // result. QFAIL inside it would mark the test as failed.
        ScreenshotOverlay::shared().start([](auto, auto) { QFAIL("not dismissed"); });
        controller.toggle();
        QVERIFY(!controller.isShown());
        QVERIFY(!controller.viewModel().barVisible());
        QVERIFY(!controller.isFollowing());
        QCOMPARE(m_desktop->watching, 0);
        QVERIFY(!WindowShotController::shared().targetPID());
        QVERIFY(!QuickBarDropdownController::shared().openID());
        QVERIFY(!ScreenshotOverlay::shared().isRunning());
        QCOMPARE(m_panel->calls.last(), u"orderOut"_qs);
        // Not key when hidden: nothing is activated.
        QVERIFY(m_desktop->activated.isEmpty());
        // hide without a panel, twice: quiet.
        make().hide();
        m_controller->hide();
        // Hiding a bar that was never shown must not build a panel.
        QVERIFY(!m_panel);
    }

    void shortcuts()
    {
        QuickPanelController &controller = make();
        controller.registerShortcuts();
        // The stored flag that keeps the default from being restored a second time; the end of
        // this test depends on it.
        QVERIFY(m_defaults->boolValue(QuickPanelController::restoreDefaultKey));
        const auto toggle = m_shortcuts->combination(QuickPanelController::toggleShortcut);
        QVERIFY(toggle);
        QCOMPARE(toggle->key, Qt::Key_K);
        QCOMPARE(toggle->modifiers, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        QVERIFY(m_shortcuts->isEnabled(QuickPanelController::toggleShortcut));
        QCOMPARE(m_shortcuts->combination(QuickPanelController::dismissShortcut)->key,
                 Qt::Key_Escape);
        // Escape is free until the bar shows.
        QVERIFY(!m_shortcuts->invokeKeyDown(QuickPanelController::dismissShortcut));
        // With a text set, Escape has three things to undo, one per press: the dropdown, then the
        // text, then the bar itself.
        controller.show(u"text"_qs, std::nullopt);
        // With a dropdown open over the bar, Escape closes only the dropdown
        // and gives the keyboard back to the bar, which keeps its text.
        m_clock.advance(QuickBarDropdownController::reopenGuardMs);
        openDropdown();
        // Forgets the calls made by show, so the check below can only be met by the Escape press.
        m_panel->calls.clear();
        QVERIFY(m_shortcuts->invokeKeyDown(QuickPanelController::dismissShortcut));
        QVERIFY(!QuickBarDropdownController::shared().openID());
        QCOMPARE(controller.viewModel().text(), u"text"_qs);
        QVERIFY(controller.isShown());
        QVERIFY(m_panel->calls.contains(u"makeKeyAndOrderFront"_qs));
        // The second press empties the text and leaves the bar up; the third finds nothing else to
        // undo and hides it.
        QVERIFY(m_shortcuts->invokeKeyDown(QuickPanelController::dismissShortcut));
        QCOMPARE(controller.viewModel().text(), QString());
        QVERIFY(controller.isShown());
        QVERIFY(m_shortcuts->invokeKeyDown(QuickPanelController::dismissShortcut));
        QVERIFY(!controller.isShown());
        // Hiding disabled the shortcut, so the press is no longer taken.
        QVERIFY(!m_shortcuts->invokeKeyDown(QuickPanelController::dismissShortcut));

        // The default is restored once per settings file: a later launch
        // keeps what the person recorded.
        const platform::KeyCombination chosen {Qt::ControlModifier, Qt::Key_J};
        m_shortcuts->setCombination(QuickPanelController::toggleShortcut, chosen);
        QuickPanelController::Environment env;
        env.clock = &m_clock;
        env.desktop = new FakeDesktop;
        env.shortcuts = m_shortcuts.get();
        env.defaults = m_defaults.get();
        env.viewModel.engine = m_engine;
        // This controller is never shown, so it needs no panel.
        env.makePanel = [](QuickPanelViewModel &) { return nullptr; };
        // Plays a later launch: it shares the settings and shortcuts of the first controller,
        // finds the restore flag set and must leave Ctrl+J alone.
        QuickPanelController second(env);
        env.desktop->setParent(&second);
        second.registerShortcuts();
        QCOMPARE(m_shortcuts->combination(QuickPanelController::toggleShortcut), chosen);
    }

    // The shortcuts are not registered here, so only the handler installed in the panel is at
    // work. It follows the same steps: text first, then the bar.
    void escapeInTheBar()
    {
        QuickPanelController &controller = make();
        controller.show(u"x"_qs, std::nullopt);
        QVERIFY(m_panel->escape);
        QVERIFY(m_panel->escape());
        QCOMPARE(controller.viewModel().text(), QString());
        // Not the key window: the key goes through.
        m_panel->key = false;
        QVERIFY(!m_panel->escape());
        m_panel->key = true;
        QVERIFY(m_panel->escape());
        QVERIFY(!controller.isShown());
    }

    void fittingTheHeight_data()
    {
        QTest::addColumn<QList<QuickBarScreen>>("screens");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("height");
        // 30 is raised to the smallest height, 52.
        QTest::newRow("short content") << QList<QuickBarScreen> {mainScreen} << 30.0 << 52.0;
        QTest::newRow("fits") << QList<QuickBarScreen> {mainScreen} << 300.0 << 300.0;
        // The limit is the visible frame less 32: 875 - 32 = 843. The full frame would have
        // allowed 868.
        QTest::newRow("capped by the visible frame")
                << QList<QuickBarScreen> {mainScreen} << 900.0 << 843.0;
        // With no screen to measure, 768 is the upper limit; the lower one of 52 still holds.
        QTest::newRow("no screen, tall") << QList<QuickBarScreen> {} << 900.0 << 768.0;
        QTest::newRow("no screen, short") << QList<QuickBarScreen> {} << 40.0 << 52.0;
        QTest::newRow("no screen, between") << QList<QuickBarScreen> {} << 60.0 << 60.0;
    }
    void fittingTheHeight()
    {
        QFETCH(QList<QuickBarScreen>, screens);
        QFETCH(double, content);
        QFETCH(double, height);
        QuickPanelController &controller = make(screens);
        controller.show(std::nullopt, std::nullopt);
        // Set after show, which has already fitted the bar to 80, so the result comes from
        // resizeToFit alone.
        m_panel->content = content;
        controller.resizeToFit();
        QCOMPARE(m_panel->rect.width(), 680.0);
        QCOMPARE(m_panel->rect.height(), height);
        // A content change re-fits 20 ms later.
        m_panel->content = 52;
        // Called by hand, since the fake panel has no content that could report a change.
        controller.viewModel().contentResized();
        m_clock.advance(19);
        QCOMPARE(m_panel->rect.height(), height);
        m_clock.advance(1);
        QCOMPARE(m_panel->rect.height(), 52.0);
    }

    void shortScreenPlacement()
    {
        // Low enough for both bounds to matter. The top may reach 200 - 8 = 192. A bar of 100 at y
        // = 120 would end at 220, so it goes down to 192 - 100 = 92; x is (1000 - 680) / 2 = 160.
        const QuickBarScreen low {u"low"_qs, {0, 0, 1000, 200}, {0, 0, 1000, 200}};
        QuickPanelController &controller = make({low});
        m_panel = nullptr;
        controller.show(std::nullopt, std::nullopt);
        m_panel->content = 100;
        controller.resizeToFit();
        // 120 above the bottom would cross the top: the top stays 8 under it.
        QCOMPARE(m_panel->rect, QRectF(160, 92, 680, 100));
        // The tallest bar this screen allows, 200 - 32 = 168, which puts its foot at 192 - 168 =
        // 24.
        m_panel->content = 168;
        controller.resizeToFit();
        QCOMPARE(m_panel->rect, QRectF(160, 24, 680, 168));
        // Both cannot hold: the lower bound wins.
        m_panel->rect.setHeight(190);
        // The height of 190 was written straight into the fake because a fit would cap it at 168.
        // The upper bound asks for 192 - 190 = 2, which is below the lowest foot of 8.
        controller.handleScreenChange();
        QCOMPARE(m_panel->rect.top(), 8.0);
    }

    void followingThePointer()
    {
        QuickPanelController &controller = make({mainScreen, rightScreen});
        controller.show(std::nullopt, std::nullopt);
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"main"_qs));
        const QRectF start = m_panel->rect;

        // Same screen: nothing pending.
        controller.followMouse({800, 500}, false);
        QVERIFY(!controller.hasPendingFollow());
        // To the second screen and back within 50 ms: no move.
        controller.followMouse({2000, 500}, false);
        QVERIFY(controller.hasPendingFollow());
        // Less than the 50 ms a move waits, so the return to the main screen still comes in time.
        m_clock.advance(30);
        controller.followMouse({700, 500}, false);
        QVERIFY(!controller.hasPendingFollow());
        // Well past the first deadline: a cancelled move must not fire late.
        m_clock.advance(100);
        QCOMPARE(m_panel->rect, start);
        // A button down cancels.
        controller.followMouse({2000, 500}, false);
        controller.followMouse({2000, 500}, true);
        QVERIFY(!controller.hasPendingFollow());
        // Over the bar the pending move stays.
        controller.followMouse({2000, 500}, false);
        // The bar's centre, (720, 160), is on the main screen, where the pointer would otherwise
        // cancel the move. Being over the bar takes precedence.
        controller.followMouse(start.center(), false);
        QVERIFY(controller.hasPendingFollow());
        // It applies only if the pointer is still there.
        m_desktop->mouse = {2000, 500};
        // A dropdown is placed relative to the bar, so it has to close when the bar leaves.
        openDropdown();
        m_clock.advance(50);
        // The name changes when the slide starts, not when it arrives; the bar is still on its way
        // here.
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"right"_qs));
        QVERIFY(!QuickBarDropdownController::shared().openID());
        QVERIFY(controller.isSliding());
        m_clock.advance(200);
        QVERIFY(!controller.isSliding());
        // Centred at the bottom of the right screen.
        QCOMPARE(m_panel->rect.topLeft(), QPointF(1440 + (1920 - 680) / 2.0, 120));
        // One origin comes from show; the others are steps of the slide, which shows that it did
        // not jump.
        QVERIFY(m_panel->origins.size() > 5);

        // One screen: moving never moves the bar.
        QuickPanelController &single = make({mainScreen});
        // The make above has deleted the first controller, so only single may be used from here
        // on.
        single.show(std::nullopt, std::nullopt);
        single.followMouse({5000, 5000}, false);
        QVERIFY(!single.hasPendingFollow());
    }

    void hideDuringASlide()
    {
        QuickPanelController &controller = make({mainScreen, rightScreen});
        controller.show(std::nullopt, std::nullopt);
        m_desktop->mouse = {2000, 500};
        controller.followMouse(m_desktop->mouse, false);
        // 50 ms until the move begins, then 40 ms into the slide.
        m_clock.advance(50 + 40);
        QVERIFY(controller.isSliding());
        controller.hide();
        QVERIFY(!controller.isSliding());
        // Somewhere between the two screens. Hiding stops the bar where it is and does not send it
        // to the end of the slide.
        const QRectF frozen = m_panel->rect;
        m_clock.advance(500);
        QCOMPARE(m_panel->rect, frozen);
    }

    void activationUpdatesTheHint()
    {
        QuickPanelController &controller = make();
        // The only application the desktop knows in the first part of the test; a report is looked
        // up here by pid.
        m_desktop->running.insert(77, ForegroundHint {77, u"Files"_qs, u"org.gnome.Nautilus"_qs});
        const ForegroundHint first {55, u"Gedit"_qs, std::nullopt};
        controller.show(std::nullopt, first);
        // Four reports that must change nothing: the bar's own process, the application already
        // targeted, a pid the desktop does not know, and none at all.
        for (const std::optional<qint32> pid :
             {std::optional<qint32>(1000), std::optional<qint32>(55), std::optional<qint32>(99),
              std::optional<qint32>()})
            controller.handleAppActivated(pid);
        QCOMPARE(controller.viewModel().foreground(), std::optional(first));
        QCOMPARE(WindowShotController::shared().targetPID(), std::optional<qint32>(55));
        // Through the desktop's report, while shown.
        Q_EMIT m_desktop->applicationActivated(77);
        QCOMPARE(controller.viewModel().foreground()->appName, std::optional<QString>(u"Files"_qs));
        QCOMPARE(WindowShotController::shared().targetPID(), std::optional<qint32>(77));
        QCOMPARE(WindowShotController::shared().targetApp(), u"Files"_qs);
        // Hidden: reports are ignored.
        controller.hide();
        // Known to the desktop, so being hidden is the only reason left for ignoring it.
        m_desktop->running.insert(88, ForegroundHint {88, u"Other"_qs, std::nullopt});
        Q_EMIT m_desktop->applicationActivated(88);
        QCOMPARE(controller.viewModel().foreground()->pid, std::optional<int>(77));
    }

    void regionCapture()
    {
        QuickPanelController &controller = make({mainScreen, rightScreen});
        controller.registerShortcuts();
        m_desktop->frontmost = ForegroundHint {55, u"Gedit"_qs, std::nullopt};
        controller.show(std::nullopt, std::nullopt);
        controller.viewModel().beginRegionCapture();
        QVERIFY(controller.isCapturingRegion());
        // The bar is made transparent and lets the mouse through instead of being ordered out, so
        // it still counts as shown while the region is chosen.
        QCOMPARE(m_panel->alpha, 0.0);
        QVERIFY(m_panel->ignoresMouse);
        QVERIFY(m_panel->visible);
        // The pill loses its target for the length of the capture and gets it back at the end.
        QVERIFY(!WindowShotController::shared().targetPID());
        QVERIFY(ScreenshotOverlay::shared().isRunning());
        // show is ignored meanwhile; a second start too.
        controller.show(u"ignored"_qs, std::nullopt);
        QCOMPARE(controller.viewModel().text(), QString());
        controller.viewModel().beginRegionCapture();
        // The screens are grabbed only after this delay, so there is no overlay window before it.
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        QCOMPARE(ScreenshotOverlay::shared().windowCount(), 1);

        // A region on the right screen, near its bottom: the image is
        // attached and the bar goes 8 above the visible bottom, not 16
        // under the region.
        ScreenshotOverlay::shared().finish(png, QRectF(2000, 30, 400, 300));
        // The region's foot is at y = 30. Going 16 under it with a bar of 80 would give 30 - 16 -
        // 80 = -66, so the lower bound of 8 applies. In x the bar is centred on the region: 2000 +
        // 200 - 340 = 1860.
        QVERIFY(!controller.isCapturingRegion());
        QCOMPARE(m_panel->alpha, 1.0);
        QVERIFY(!m_panel->ignoresMouse);
        QCOMPARE(controller.viewModel().attachmentState()->pending().first().filename,
                 u"screenshot.png"_qs);
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"right"_qs));
        // Long enough for the slide to the right screen to finish before the position is read.
        m_clock.advance(300);
        QCOMPARE(m_panel->rect.topLeft(), QPointF(2200 - 340, 8));
        QCOMPARE(WindowShotController::shared().targetPID(), std::optional<qint32>(55));

        // The dismiss key during a capture ends it with nothing attached,
        // and the bar comes back at the bottom centre under the pointer.
        controller.viewModel().beginRegionCapture();
        QVERIFY(m_shortcuts->invokeKeyDown(QuickPanelController::dismissShortcut));
        QVERIFY(!controller.isCapturingRegion());
        // Still the one image from the first capture.
        QCOMPARE(controller.viewModel().attachmentState()->count(), 1);
        // The pointer has been at (700, 400) all along; the bar was on the right screen only
        // because of the region.
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"main"_qs));
        QCOMPARE(m_panel->alpha, 1.0);

        // Toggling during a capture hides the bar and drops the capture.
        controller.viewModel().beginRegionCapture();
        controller.toggle();
        QVERIFY(!controller.isCapturingRegion());
        QVERIFY(!controller.isShown());
        QVERIFY(!ScreenshotOverlay::shared().isRunning());
        QCOMPARE(controller.viewModel().attachmentState()->count(), 1);
    }

    void windowShotFromThePill()
    {
        // Only 400 high, so the limit here, 400 - 32 = 368, differs from the main screen's 843 and
        // shows which screen was used. The window below covers y from 100 to 300 in bottom-left
        // space and so lies on this screen.
        const QuickBarScreen shortRight {u"right"_qs, {1440, 0, 1920, 400}, {1440, 0, 1920, 400}};
        QuickPanelController &controller = make({mainScreen, shortRight});
        m_desktop->frontmost = ForegroundHint {55, u"Gedit"_qs, std::nullopt};
        // A window on the right screen in top-left space (y from the top of
        // the 900-high primary): the bar moves to that screen.
        m_windows = {{0x500001, 55, 0, QRect(1600, 600, 500, 200)}};
        m_engine->image = png;
        controller.show(std::nullopt, std::nullopt);
        // The window list has an entry with the target's pid, 55, so there is something for the
        // pill to sit on.
        QVERIFY(WindowShotController::shared().isPillVisible());
        // Fits under the main screen's limit but not under this one's.
        m_panel->content = 600;
        WindowShotController::shared().capture();
        // Waits on the real event loop for the attachment; the manual clock stands still
        // meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(controller.viewModel().attachmentState()->count(), 1, 20000);
        QCOMPARE(controller.viewModel().attachmentState()->pending().first().filename,
                 u"window.png"_qs);
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"right"_qs));
        // The height is capped by the bar's own screen, not the pointer's.
        controller.resizeToFit();
        QCOMPARE(m_panel->rect.height(), 400.0 - 32);
        // Without a rectangle the bar stays.
        const QRectF before = m_panel->rect;
        // The capture still returns an image, but there is no longer a window to take a rectangle
        // from.
        m_windows.clear();
        WindowShotController::shared().capture();
        QTRY_COMPARE_WITH_TIMEOUT(controller.viewModel().attachmentState()->count(), 2, 20000);
        // Gives a slide time to run, so an unwanted move would show up in the comparison.
        m_clock.advance(300);
        QCOMPARE(m_panel->rect, before);
    }

    void screenRemovedWhileShown()
    {
        QuickPanelController &controller = make({mainScreen, rightScreen});
        m_desktop->mouse = {2000, 500};
        controller.show(std::nullopt, std::nullopt);
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"right"_qs));
        // The pointer stays at (2000, 500), now on no screen, and the lookup falls back to the
        // first one.
        m_desktop->list = {mainScreen};
        openDropdown();
        Q_EMIT m_desktop->screensChanged();
        QCOMPARE(controller.barScreenName(), std::optional<QString>(u"main"_qs));
        // No clock time has passed since the signal: the bar is put in place at once, without a
        // slide.
        QCOMPARE(m_panel->rect.topLeft(), QPointF(380, 120));
        QVERIFY(!QuickBarDropdownController::shared().openID());
        // All screens gone: the bar stays where it is.
        m_desktop->list.clear();
        Q_EMIT m_desktop->screensChanged();
        QCOMPARE(m_panel->rect.topLeft(), QPointF(380, 120));
        // With no screen left the fit uses the fixed limits, and 80 lies between 52 and 768.
        controller.resizeToFit();
        QCOMPARE(m_panel->rect.height(), 80.0);
    }
};

// The include after it is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestQuickPanelController)
#include "tst_quick_panel_controller.moc"
