// The quick bar's dropdowns: where one goes against the bar, opening,
// toggling and the re-open guard, the fallback height, placement that sets
// nothing when nothing changed, Escape and focus loss, and many quick
// toggles, over fake windows and a manual clock; the agent picker's title;
// then the two pickers' real contents in their real window (offscreen): the
// rows, the checkmarks, each choice followed by the dismissal, the two
// pages of the application picker; the rows as menu items from the keyboard
// and to assistive technology.

#include "app/quickpanel/QuickBarDropdownController.h"
#include "app/quickpanel/QuickBarPickers.h"
#include "app/quickpanel/QuickPanelViewModel.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Drives the dropdown controller in two ways, beside plain comparisons of the functions for
// placement and titles. The controller tests call make(), whose factory hands out FakeDropdown
// panels; they play the window's part by calling onHeight, onResignKey and onEscape, then read the
// frames and counters the fakes recorded. The picker tests call makeRealContents, which feeds a
// view model from ListEngine and lets the controller open its own window, where rows are found by
// object name. Both ways share the FakeBar and the manual clock, which moves only where a test
// advances it.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::WarningCollector;

namespace {

// Stands in for the bar: the frame is a plain rectangle the controller places against, and raised
// counts the calls that bring the bar forward with the keyboard. The other window calls are
// accepted and ignored.
class FakeBar final : public QuickBarPanelSurface
{
public:
    QRectF rect {380, 145, 680, 52};
    bool visible = true;
    int raised = 0;
    QRectF frame() const override { return rect; }
    void setFrameOrigin(QPointF origin) override { rect.moveTopLeft(origin); }
    void setContentSize(QSizeF size) override { rect.setSize(size); }
    std::optional<double> fittingHeight() override { return 52; }
    bool isVisible() const override { return visible; }
    bool isKey() const override { return false; }
    void setAlpha(double) override { }
    void setIgnoresMouseEvents(bool) override { }
    void makeKeyAndOrderFront() override { ++raised; }
    void orderFrontRegardless() override { }
    void makeKey() override { }
    void orderOut() override { visible = false; }
    void setEscapeHandler(std::function<bool()>) override { }
};

// Counts the fake dropdowns that are made and not yet ordered out, so that a test sees a panel
// left open behind another one.
int liveDropdowns = 0;

// Records what the controller does to its panel. The setters count even when the value is the same
// as before, which is how a test tells "nothing set" from "set again to the same frame".
class FakeDropdown final : public QuickBarDropdownSurface
{
public:
    QRectF rect {0, 0, 260, 1};
    int sizeSets = 0;
    int originSets = 0;
    int fronted = 0;
    bool key = false;
    bool visible = false;
    bool out = false;
    // Live: not ordered out.
    FakeDropdown() { ++liveDropdowns; }
    ~FakeDropdown() override
    {
        // A panel ordered out has already been taken off the count, so only one destroyed while
        // still live is subtracted here. Without the check, closing and then destroying a panel
        // would count it twice and take liveDropdowns below the true number.
        if (!out)
            --liveDropdowns;
    }
    QRectF frame() const override { return rect; }
    void setContentSize(QSizeF size) override
    {
        ++sizeSets;
        rect.setSize(size);
    }
    void setFrameOrigin(QPointF origin) override
    {
        ++originSets;
        rect.moveTopLeft(origin);
    }
    void orderFrontRegardless() override
    {
        ++fronted;
        visible = true;
    }
    void makeKey() override { key = true; }
    void orderOut() override
    {
        visible = false;
        // Ordering out twice must count once, so the flag is tested before it is set.
        if (!out)
            --liveDropdowns;
        out = true;
    }
};

// Answers at once from fixed lists. "coder" has a display name and "writer" has none, so both ways
// of naming an agent's row come up.
class ListEngine final : public QuickPanelEngine
{
public:
    QCoro::Task<QList<DaemonAgent>> listAgents() override
    {
        DaemonAgent coder {u"coder"_qs};
        coder.displayName = u"Coder"_qs;
        co_return QList<DaemonAgent> {coder, DaemonAgent {u"writer"_qs}};
    }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString> agent) override
    {
        QList<DaemonSession> sessions;
        // Only "coder" has sessions: s0 to s2, titled "Task 0" to "Task 2". With no agent the
        // comparison with an empty optional is false and the list stays empty, so the picker opens
        // first without recent sessions.
        if (agent == u"coder"_qs)
            for (int i = 0; i < 3; ++i)
                sessions.append(DaemonSession {u"s%1"_qs.arg(i), u"Task %1"_qs.arg(i)});
        co_return sessions;
    }
    QCoro::Task<QByteArray> captureWindow(qint32, QString, std::optional<QString>) override
    {
        co_return QByteArray();
    }
    QCoro::Task<> requestPermission(QString) override { co_return; }
};

// Coordinates have their origin at the bottom left, y growing upwards. The second rectangle is the
// visible frame: of the 900 points of height it covers 25 to 875, which leaves out 25 at the foot
// and 25 at the top.
const QuickBarScreen mainScreen {u"main"_qs, {0, 0, 1440, 900}, {0, 25, 1440, 850}};

} // namespace

// The macro specialises a Qt template and so must stand at global scope; that is why the unnamed
// namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(QuickBarDropdownController::Side)

namespace {

// A key pressed in an open dropdown, and the row that then has the keyboard
// with the name assistive technology reads on it; no row: the dropdown has
// closed on a choice.
struct KeyStep
{
    Qt::Key key;
    QString row;
    // Compared with the accessible name, not with a label's text. It stays empty on a step that
    // closes the dropdown, since the loop stops there before it reads a name.
    QString name;
};

} // namespace

Q_DECLARE_METATYPE(QList<KeyStep>)

class TestQuickBarDropdowns : public QObject
{
    Q_OBJECT

    platform::ManualClock m_clock;
    FakeBar m_bar;
    bool m_hasBar = true;
    QList<FakeDropdown *> m_made;
    std::unique_ptr<QuickBarDropdownController> m_controller;

    // Starts a test with a fresh bar, bar flag and controller. The clock is not set back, so a
    // test may rely on the time it advances itself but not on an absolute time.
    QuickBarDropdownController &make()
    {
        m_made.clear();
        m_bar = FakeBar();
        m_hasBar = true;
        QuickBarDropdownController::Environment env;
        env.clock = &m_clock;
        // Asked through the flag at each call rather than once, so a test can take the bar away
        // while a dropdown is already open.
        env.bar = [this]() -> QuickBarPanelSurface * { return m_hasBar ? &m_bar : nullptr; };
        env.screens = [] { return QList<QuickBarScreen> {mainScreen}; };
        // The component is ignored, which is why these tests can pass nullptr as the content. The
        // controller gets the ownership; m_made keeps bare pointers that may outlive their panels,
        // so it serves to tell whether a panel was made and not to reach into one.
        env.makePanel = [this](QQmlComponent *, std::function<void()>) {
            auto *panel = new FakeDropdown;
            m_made.append(panel);
            return std::unique_ptr<QuickBarDropdownSurface>(panel);
        };
        m_controller = std::make_unique<QuickBarDropdownController>(env);
        return *m_controller;
    }

    // The cast holds because make() lets the controller create nothing but FakeDropdown panels; it
    // must not be used with the controller of RealContents. The result is null when no dropdown is
    // open.
    FakeDropdown *open() { return static_cast<FakeDropdown *>(m_controller->panel()); }

private Q_SLOTS:
    // Runs after each test function and each data row. The controller holds pointers to the clock
    // and to this object through its environment, so it goes before the next test changes them.
    void cleanup() { m_controller.reset(); }

    void placement_data()
    {
        QTest::addColumn<QRectF>("bar");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QuickBarDropdownController::Side>("side");
        QTest::addColumn<double>("content");
        QTest::addColumn<QRectF>("frame");
        using C = QuickBarDropdownController;
        const QRectF bar(380, 145, 680, 52);
        const QRectF vf(0, 25, 1440, 850);
        // The dropdown is 260 wide, stands 6 above the bar and 8 in from the bar's end. Here y =
        // 145 + 52 + 6 = 203, and for the trailing side x = 380 + 680 - 8 - 260 = 792; the leading
        // side below gives x = 380 + 8 = 388.
        QTest::newRow("agent") << bar << vf << C::Trailing << 300.0 << QRectF(792, 203, 260, 300);
        QTest::newRow("app") << bar << vf << C::Leading << 300.0 << QRectF(388, 203, 260, 300);
        // The height is kept between 24 and 380, whatever the content asks for: 500 becomes 380
        // here, and 10 becomes 24 in the next row.
        QTest::newRow("tall content")
                << bar << vf << C::Trailing << 500.0 << QRectF(792, 203, 260, 380);
        QTest::newRow("short content")
                << bar << vf << C::Trailing << 10.0 << QRectF(792, 203, 260, 24);
        // Above the bar it would start at 800 + 52 + 6 = 858 and leave the visible frame, which
        // ends at 875. It is pulled down to keep 8 free at the top, 875 - 8 - 300 = 567, even
        // though it then covers the bar.
        QTest::newRow("bar near the top") << QRectF(380, 800, 680, 52) << vf << C::Trailing << 300.0
                                          << QRectF(792, 567, 260, 300);
        // The bar's own end would give x = 1680 - 8 - 260 = 1412; the limit is 8 inside the
        // visible frame's right edge, 1440 - 8 - 260 = 1172.
        QTest::newRow("bar past the right edge") << QRectF(1000, 145, 680, 52) << vf << C::Trailing
                                                 << 300.0 << QRectF(1172, 203, 260, 300);
        // A frame 270 wide cannot hold 260 with 8 on both sides: the right limit would be 270 - 8
        // - 260 = 2. The left margin wins, so x is 8.
        QTest::newRow("narrow visible frame") << bar << QRectF(0, 25, 270, 850) << C::Trailing
                                              << 300.0 << QRectF(8, 203, 260, 300);
        // The same conflict in height: the top limit is 225 - 8 - 300 = -83, and the lower limit,
        // 25 + 8 = 33, wins. The dropdown then reaches past the top of the frame, up to 333.
        QTest::newRow("never below the frame")
                << QRectF(380, 145, 680, 52) << QRectF(0, 25, 1440, 200) << C::Leading << 300.0
                << QRectF(388, 33, 260, 300);
    }
    void placement()
    {
        QFETCH(QRectF, bar);
        QFETCH(QRectF, bounds);
        QFETCH(QuickBarDropdownController::Side, side);
        QFETCH(double, content);
        QFETCH(QRectF, frame);
        QCOMPARE(QuickBarDropdownController::placement(bar, bounds, side, content), frame);
    }

    void openPlaceAndClose()
    {
        QuickBarDropdownController &controller = make();
        // Toggling only creates the panel. It stays hidden until a height is known, so it never
        // shows at its placeholder size first.
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        QCOMPARE(controller.openID(), std::optional<QString>(u"agent"_qs));
        FakeDropdown *panel = open();
        QVERIFY(panel && !panel->visible);
        // The content's height places and shows it, with the keyboard.
        panel->onHeight(300);
        QCOMPARE(panel->rect, QRectF(792, 203, 260, 300));
        QVERIFY(panel->visible && panel->key);
        // An unchanged report sets nothing; a grown list grows upwards,
        // without coming to the front again.
        const int sizes = panel->sizeSets;
        const int origins = panel->originSets;
        panel->onHeight(300);
        QCOMPARE(panel->sizeSets, sizes);
        QCOMPARE(panel->originSets, origins);
        panel->onHeight(360);
        // The origin stays at 203 and the top edge moves from 503 to 563, so the edge next to the
        // bar does not jump while a list grows.
        QCOMPARE(panel->rect, QRectF(792, 203, 260, 360));
        QCOMPARE(panel->fronted, 1);

        // The trigger again: closed, and the bar takes the keyboard.
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        QVERIFY(!controller.openID());
        // Closing through the trigger gives the keyboard back to the bar; compare theReopenGuard,
        // where closing by focus loss leaves the count at 0.
        QCOMPARE(m_bar.raised, 1);
        QCOMPARE(liveDropdowns, 0);

        // The other picker while one is open: switched.
        m_clock.advance(1000);
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        controller.toggle(u"app"_qs, QuickBarDropdownController::Leading, nullptr);
        QCOMPARE(controller.openID(), std::optional<QString>(u"app"_qs));
        // Switching has to close the first panel as well as open the second; a count of 2 would
        // mean the agent picker was left behind.
        QCOMPARE(liveDropdowns, 1);
        open()->onHeight(100);
        QCOMPARE(open()->rect.x(), 388.0);

        // Escape: closed, consumed by the window, the bar raised.
        open()->onEscape();
        QVERIFY(!controller.openID());
        QCOMPARE(m_bar.raised, 2);
    }

    void theReopenGuard()
    {
        QuickBarDropdownController &controller = make();
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        open()->onHeight(200);
        // A click on the trigger first takes the keyboard away.
        open()->onResignKey();
        // Pressing the trigger of an open dropdown gives two events: the window loses the keyboard
        // and closes, then the trigger toggles. Without the guard the toggle would find nothing
        // open and open the same picker again, so the trigger could never close it.
        QVERIFY(!controller.openID());
        // The keyboard has just gone somewhere else, so the bar must not take it back here.
        QCOMPARE(m_bar.raised, 0);
        m_clock.advance(100);
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        QVERIFY(!controller.openID());
        // Another picker is not guarded.
        controller.toggle(u"app"_qs, QuickBarDropdownController::Leading, nullptr);
        QCOMPARE(controller.openID(), std::optional<QString>(u"app"_qs));
        controller.close();
        m_clock.advance(100);
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        // The agent picker opens although the app picker closed only 100 ms ago. For the agent
        // picker itself 200 ms have passed since it lost the keyboard.
        QCOMPARE(controller.openID(), std::optional<QString>(u"agent"_qs));
    }

    void theFallbackHeight()
    {
        QuickBarDropdownController &controller = make();
        controller.toggle(u"app"_qs, QuickBarDropdownController::Leading, nullptr);
        // The limit is exact: after 199 ms without a height the panel is still hidden, and one
        // more millisecond shows it with the fallback height of 240.
        m_clock.advance(199);
        QVERIFY(!open()->visible);
        m_clock.advance(1);
        QCOMPARE(open()->rect, QRectF(388, 203, 260, 240));
        QVERIFY(open()->visible);
        // A report later still sizes it.
        open()->onHeight(120);
        QCOMPARE(open()->rect.height(), 120.0);
        // The fallback of a closed dropdown never places a later one.
        controller.close();
        m_clock.advance(1000);
        controller.toggle(u"app"_qs, QuickBarDropdownController::Leading, nullptr);
        open()->onHeight(50);
        m_clock.advance(300);
        // The 300 ms go past the 200 ms mark of this opening. A height of 240 here would mean that
        // the fallback had overridden the height already reported.
        QCOMPARE(open()->rect.height(), 50.0);
    }

    void withoutABar()
    {
        QuickBarDropdownController &controller = make();
        m_hasBar = false;
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        QVERIFY(!controller.openID());
        // Without a bar there is nothing to place against, so the controller must not even create
        // a panel.
        QVERIFY(m_made.isEmpty());
        // The bar goes while a dropdown waits for its height.
        m_hasBar = true;
        controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, nullptr);
        m_hasBar = false;
        m_clock.advance(300);
        // The fallback comes due after 200 ms but finds no bar, so the panel stays hidden. It
        // still exists until close(), which is why it can be read here.
        QVERIFY(!open()->visible);
        // Closing twice is quiet.
        controller.close();
        controller.close();
        QCOMPARE(liveDropdowns, 0);
    }

    void manyQuickToggles()
    {
        QuickBarDropdownController &controller = make();
        for (int i = 0; i < 20; ++i) {
            const QString id = i % 3 == 0 ? u"app"_qs : u"agent"_qs;
            controller.toggle(id,
                              id == u"app"_qs ? QuickBarDropdownController::Leading
                                              : QuickBarDropdownController::Trailing,
                              nullptr);
            // The panel is null when the toggle above has just closed the picker or was refused by
            // the guard.
            if (i % 4 == 1 && controller.panel())
                controller.panel()->onResignKey();
            QVERIFY(liveDropdowns <= 1);
            // After every step the controller's own idea of what is open must agree with the
            // panels that exist: one for an open id, none otherwise.
            QCOMPARE(liveDropdowns, controller.openID() ? 1 : 0);
            // The 50 ms pause follows odd steps, where the focus losses are, so a toggle of the
            // same picker comes inside the guard. The 150 ms pauses vary the timing between the
            // others.
            m_clock.advance(i % 2 ? 50 : 150);
        }
        controller.close();
        QCOMPARE(liveDropdowns, 0);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        const QString e = u"e\u0301"_qs;
        // A title is cut after 16 characters and the ellipsis comes on top of them. The sixteenth
        // character here is the space after "launch", and it is kept, so the space before the
        // ellipsis belongs to the title.
        QTest::newRow("long") << u"Plan the launch of the new site"_qs
                              << u"Plan the launch \u2026"_qs;
        QTest::newRow("sixteen") << u"Plan the launch!"_qs << u"Plan the launch!"_qs;
        QTest::newRow("seventeen") << u"Plan the launches"_qs << u"Plan the launche\u2026"_qs;
        // White space at the ends is dropped first; a title with nothing left shows the ellipsis
        // alone rather than an empty row.
        QTest::newRow("blank") << u" \n "_qs << u"\u2026"_qs;
        QTest::newRow("trimmed") << u"  Short  "_qs << u"Short"_qs;
        // A letter with its combining accent is two code units but counts as one character: 17
        // pairs are cut to 16 pairs, 32 code units, and no accent is parted from its letter.
        QTest::newRow("combining marks") << e.repeated(17) << e.repeated(16) + u"\u2026"_qs;
    }
    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(QuickBarPickers::cutSessionTitle(title), shown);
    }

    void triggerTitles()
    {
        DaemonAgent coder {u"coder"_qs};
        coder.displayName = u"Coder"_qs;
        const QList<DaemonAgent> agents {coder, DaemonAgent {u"writer"_qs}};
        using QuickBarPickers::triggerTitle;
        // The title is chosen in this order: the target session's title, the chosen agent's
        // display name, its plain name, the bare id of an agent that is not listed, and the given
        // default only when nothing is chosen.
        QCOMPARE(triggerTitle(std::nullopt, std::nullopt, agents, u"Default agent"_qs),
                 u"Default agent"_qs);
        QCOMPARE(triggerTitle(std::nullopt, u"coder"_qs, agents, {}), u"Coder"_qs);
        QCOMPARE(triggerTitle(std::nullopt, u"writer"_qs, agents, {}), u"writer"_qs);
        QCOMPARE(triggerTitle(std::nullopt, u"ghost"_qs, agents, {}), u"ghost"_qs);
        QCOMPARE(triggerTitle(DaemonSession {u"s"_qs, u"Fix it"_qs}, u"coder"_qs, agents, {}),
                 u"Fix it"_qs);
        const DaemonChatViewModelTypes::AgentItem item = QuickBarPickers::defaultAgentItem();
        QVERIFY(item.id.isEmpty() && item.name.isEmpty());
        QCOMPARE(item.displayName, u"Default"_qs);
        const DaemonChatViewModelTypes::AgentItem writer =
                DaemonChatViewModelTypes::AgentItem::of(agents.at(1));
        QCOMPARE(writer.id, u"writer"_qs);
        QCOMPARE(writer.displayName, u"writer"_qs);
    }

    void theRealContents();
    void theRowsFromTheKeyboard_data();
    void theRowsFromTheKeyboard();

private:
    // Only declared here; it is defined further down, after the helpers, so the bodies of the
    // tests that create one have to come after that definition.
    struct RealContents;
    void makeRealContents(RealContents &contents, bool keyed = false);
};

namespace {

// The visibility check passes over a dropdown window that is not shown yet or no longer shown, so
// the tests can wait on this function both for an opening and for a closing.
QQuickWindow *dropdownWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            if (quick->isVisible()
                && quick->findChild<QQuickItem *>(u"quickBarDropdownContainer"_qs))
                return quick;
    return nullptr;
}

// By the visual tree: a repeater's rows have no object parent.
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

// Looks the row up anew on each call, because the rows belong to the window that is open at that
// moment. The result is null when no dropdown is shown or it has no row of that name.
QQuickItem *row(const char *name)
{
    QQuickWindow *window = dropdownWindow();
    return window ? findItem(window->contentItem(), QString::fromLatin1(name)) : nullptr;
}

bool checked(QQuickItem *item)
{
    if (!item) {
        // A missing row must not pass for an unchecked one. The warning is kept by the
        // WarningCollector, so a test that expects "not checked" of a row that does not exist
        // still fails at its final check.
        qWarning() << "no such row";
        return false;
    }
    QQuickItem *mark = findItem(item, u"dropdownRowCheckmark"_qs);
    return mark && mark->isVisible();
}

void click(QQuickItem *item)
{
    QVERIFY(item);
    // Emits the row's signal directly, so the result does not depend on where the row lies or on
    // pointer events.
    QMetaObject::invokeMethod(item, "clicked");
}

} // namespace

namespace {

// Returns true for the messages that count against a test. The offscreen platform cannot raise or
// activate windows and says so each time a dropdown opens or the bar is asked for, so those two
// texts are left out.
bool notOffscreenNoise(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    return (type == QtWarningMsg || type == QtCriticalMsg)
            && !text.contains(u"does not support raise"_qs)
            && !text.contains(u"does not support requestActivate"_qs);
}

} // namespace

// The pickers' real contents over a view model with two agents ("coder"
// with three sessions) and three applications, opened by a dropdown
// controller against the fake bar; the contents opened by a click or, when
// `keyed`, from the keyboard.
struct TestQuickBarDropdowns::RealContents
{
    // Members are destroyed in reverse order: the QML items of host go first and the engine last,
    // after the model those items are bound to.
    QQmlEngine engine;
    std::unique_ptr<QuickPanelViewModel> model;
    std::unique_ptr<QuickBarDropdownController> controller;
    std::unique_ptr<QQuickItem> host;

    QQmlComponent *component(const QString &name) const
    {
        return host->property(name.toLatin1().constData()).value<QQmlComponent *>();
    }
};

void TestQuickBarDropdowns::makeRealContents(RealContents &contents, bool keyed)
{
    contents.engine.addImportPath(u"qrc:/"_qs);
    QuickPanelViewModel::Environment modelEnv;
    modelEnv.engine = std::make_shared<ListEngine>();
    // The picker lists these by name: Atlas (33) is row 0, the first Notes (31) row 1 and the
    // second (32) row 2. The two equal names show that a choice goes by pid, and only pid 31 has
    // an icon.
    modelEnv.runningApplications = [] {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        return QList<platform::DesktopApplication> {{31, u"Notes"_qs, u"notes"_qs, icon, 1},
                                                    {32, u"Notes"_qs, QString(), QImage(), 2},
                                                    {33, u"Atlas"_qs, QString(), QImage(), 3}};
    };
    contents.model = std::make_unique<QuickPanelViewModel>(modelEnv);
    QuickPanelViewModel &model = *contents.model;
    model.composerFocusRequested = [] {};
    model.loadAgents();
    // The agents arrive through a coroutine. Without the wait a picker could open before its agent
    // rows exist.
    QTRY_COMPARE_WITH_TIMEOUT(model.agents().size(), 2, 20000);
    model.refreshRunningApps();

    QuickBarDropdownController::Environment env;
    env.clock = &m_clock;
    // Does not look at m_hasBar, which withoutABar leaves false when it ends. No makePanel is
    // given either, so the controller opens its own window instead of a fake.
    env.bar = [this]() -> QuickBarPanelSurface * { return &m_bar; };
    env.screens = [] { return QList<QuickBarScreen> {mainScreen}; };
    contents.controller = std::make_unique<QuickBarDropdownController>(env);

    // The contents opened from the keyboard have a document of their own,
    // so that the others are made whatever becomes of it.
    const QString content = keyed ? u"keyed: true"_qs : QString();
    QQmlComponent host(&contents.engine);
    // The single arg() call fills both places marked %1, so the two contents are either both keyed
    // or both not.
    host.setData(u"import QtQuick\nimport Vantor.App\nItem {\n"
                 "  id: root\n  property var viewModel: null\n"
                 "  property Component agents: Component { AgentDropdownContent { viewModel: "
                 "root.viewModel; %1 } }\n"
                 "  property Component apps: Component { AppDropdownContent { viewModel: "
                 "root.viewModel; %1 } }\n"
                 "}\n"_qs.arg(content)
                         .toUtf8(),
                 QUrl(u"qrc:/test.qml"_qs));
    QVERIFY2(host.isReady(), qPrintable(host.errorString()));
    // The view model is set as an initial property, so the bindings to root.viewModel have it from
    // their first evaluation and raise no warning about null, which the collector would count.
    contents.host.reset(qobject_cast<QQuickItem *>(host.createWithInitialProperties(
            {{u"viewModel"_qs, QVariant::fromValue<QObject *>(&model)}})));
    QVERIFY(contents.host);
}

void TestQuickBarDropdowns::theRealContents()
{
    WarningCollector::install(notOffscreenNoise);
    // Uninstalls on every way out, including the early return inside a failed QVERIFY, so the
    // collector does not stay on for the next test.
    const auto uninstall = qScopeGuard([] { WarningCollector::uninstall(); });
    RealContents contents;
    makeRealContents(contents);
    // A failed QVERIFY returns only from the function it stands in. Without this check the test
    // would go on with contents that are half made.
    if (QTest::currentTestFailed())
        return;
    QuickPanelViewModel &model = *contents.model;
    QuickBarDropdownController &controller = *contents.controller;
    QQmlComponent *agents = contents.component(u"agents"_qs);
    QQmlComponent *apps = contents.component(u"apps"_qs);

    // Fresh: the default row is checked; the window takes the content's
    // height, above the bar's right end.
    controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, agents);
    // The manual clock stands still here, so the fallback height cannot show the window. That it
    // appears means the content has reported its own height.
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    QQuickWindow *window = dropdownWindow();
    const int before = window->height();
    QVERIFY(before > 100 && before < 380);
    QCOMPARE(controller.panel()->frame().x(), 792.0);
    QCOMPARE(controller.panel()->frame().y(), 203.0);
    QVERIFY(checked(row("agentDropdownDefault")));
    QVERIFY(!checked(row("agentDropdownAgent0")));
    QVERIFY(!row("agentDropdownRecentHeader")->isVisible());

    // Choosing an agent dismisses; its sessions arrive and the next
    // opening is taller.
    const int raised = m_bar.raised;
    click(row("agentDropdownAgent0"));
    QVERIFY(!controller.openID());
    // Compared with the count before the click, because makeRealContents does not reset the bar
    // and earlier tests may have raised it.
    QCOMPARE(m_bar.raised, raised + 1);
    QCOMPARE(model.selectedAgent(), std::optional<QString>(u"coder"_qs));
    QCOMPARE(model.triggerTitle(), u"Coder"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(model.recent().size(), 3, 20000);
    // No real time counts for the guard, so the clock is stepped by its full length before the
    // same picker is toggled again.
    m_clock.advance(QuickBarDropdownController::reopenGuardMs);
    controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, agents);
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    // The heading and the three sessions of "coder" are added to the list, so the window must now
    // ask for more than at the first opening.
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow()->height() > before, 20000);
    QVERIFY(checked(row("agentDropdownAgent0")));
    QVERIFY(!checked(row("agentDropdownDefault")));
    QVERIFY(row("agentDropdownRecentHeader")->isVisible());

    // A session: it becomes the target, no agent row is checked.
    click(row("agentDropdownSession1"));
    QCOMPARE(model.targetSession()->id, u"s1"_qs);
    QCOMPARE(model.triggerTitle(), u"Task 1"_qs);
    m_clock.advance(QuickBarDropdownController::reopenGuardMs);
    controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, agents);
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    QVERIFY(checked(row("agentDropdownSession1")));
    QVERIFY(!checked(row("agentDropdownAgent0")) && !checked(row("agentDropdownDefault")));
    // The new-session row clears the target and the text.
    model.setText(u"draft"_qs);
    click(row("agentDropdownNewSession"));
    QVERIFY(!model.targetSession());
    QCOMPARE(model.text(), QString());
    // An agent that is not listed: its name on the trigger, no row checked,
    // not even the default one.
    model.selectAgent(u"ghost"_qs);
    QCOMPARE(model.triggerTitle(), u"ghost"_qs);
    m_clock.advance(QuickBarDropdownController::reopenGuardMs);
    controller.toggle(u"agent"_qs, QuickBarDropdownController::Trailing, agents);
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    QVERIFY(!checked(row("agentDropdownDefault")));
    QVERIFY(!checked(row("agentDropdownAgent0")) && !checked(row("agentDropdownAgent1")));
    // The default row.
    click(row("agentDropdownDefault"));
    QVERIFY(!model.selectedAgent());

    // The application picker: both "Notes", each with its own pid, one
    // with the generic symbol; an application's page and back.
    m_clock.advance(QuickBarDropdownController::reopenGuardMs);
    controller.toggle(u"app"_qs, QuickBarDropdownController::Leading, apps);
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    QCOMPARE(controller.panel()->frame().x(), 388.0);
    QVERIFY(row("appDropdownApp2"));
    QVERIFY(!row("appDropdownApp3"));
    QVERIFY(!row("appDropdownEmpty")->isVisible());
    // Clicking an application turns the page inside the open dropdown; it is not yet a choice and
    // does not dismiss.
    click(row("appDropdownApp2"));
    QVERIFY(row("appDropdownActions")->isVisible());
    QVERIFY(!row("appDropdownList")->isVisible());
    QCOMPARE(row("appDropdownSelectedName")->property("text").toString(), u"Notes"_qs);
    // Escape, and a new opening shows the list again.
    controller.panel()->onEscape();
    // Escape closes the whole dropdown from the second page too; it does not step back to the
    // list.
    QVERIFY(!controller.openID());
    m_clock.advance(QuickBarDropdownController::reopenGuardMs);
    controller.toggle(u"app"_qs, QuickBarDropdownController::Leading, apps);
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    QVERIFY(row("appDropdownList")->isVisible());
    // The content row of the second "Notes" (pid 32).
    click(row("appDropdownApp2"));
    click(row("appDropdownContent"));
    QVERIFY(!controller.openID());
    // The pid tells the second "Notes" from the first, which the name in the text cannot do.
    QCOMPARE(model.foreground()->pid, std::optional<qint32>(32));
    QCOMPARE(model.text(), qtTrId("quickbar.ax.prompt %1").arg(u"Notes"_qs));

    controller.close();
    // Waits for the window to go before the warnings are read, so that those raised while it
    // closes count as well.
    QTRY_VERIFY_WITH_TIMEOUT(!dropdownWindow(), 20000);
    QVERIFY2(WarningCollector::isEmpty(), qPrintable(WarningCollector::text()));
}

void TestQuickBarDropdowns::theRowsFromTheKeyboard_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QString>("id");
    // The row that has the keyboard as the dropdown opens; none: the
    // dropdown itself has it.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QList<KeyStep>>("steps");
    // What the choice made: the agent chosen, the text in the bar.
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("text");

    // The new-session row stands above the default row, at the top of the menu. So Down from the
    // last agent, "writer", goes round to it, and Up from it goes back to "writer".
    const QString newSession = qtTrId("quickbar.newSession");
    const QString defaultAgent = qtTrId("quickbar.defaultAgent");
    // From the keyboard, on the chosen row; the arrows go round the ends.
    QTest::newRow("agents, from the keyboard")
            << true << u"agent"_qs << u"agentDropdownDefault"_qs
            << QList<KeyStep> {{Qt::Key_Down, u"agentDropdownAgent0"_qs, u"Coder"_qs},
                               {Qt::Key_Down, u"agentDropdownAgent1"_qs, u"writer"_qs},
                               {Qt::Key_Down, u"agentDropdownNewSession"_qs, newSession},
                               {Qt::Key_Up, u"agentDropdownAgent1"_qs, u"writer"_qs},
                               {Qt::Key_Return, {}, {}}}
            << u"writer"_qs << QString();
    // Opened by a click: Up takes the last row, Down the first.
    QTest::newRow("agents, by a click")
            << false << u"agent"_qs << QString()
            << QList<KeyStep> {{Qt::Key_Up, u"agentDropdownAgent1"_qs, u"writer"_qs},
                               {Qt::Key_Up, u"agentDropdownAgent0"_qs, u"Coder"_qs},
                               {Qt::Key_Up, u"agentDropdownDefault"_qs, defaultAgent},
                               {Qt::Key_Space, {}, {}}}
            << QString() << QString();
    // An application's page and back, then the content row of the first
    // "Notes" (pid 31).
    const QString back = qtTrId("Back");
    // Going back puts the keyboard on the row the page was opened from: Space on Back returns to
    // Atlas, row 0. On the page, Up from Back goes round to the content row, the last one.
    QTest::newRow("applications, from the keyboard")
            << true << u"app"_qs << u"appDropdownApp0"_qs
            << QList<KeyStep> {{Qt::Key_Return, u"appDropdownBack"_qs, back},
                               {Qt::Key_Down, u"appDropdownScreenshot"_qs,
                                qtTrId("quickbar.app.sendScreenshot")},
                               {Qt::Key_Up, u"appDropdownBack"_qs, back},
                               {Qt::Key_Space, u"appDropdownApp0"_qs, u"Atlas"_qs},
                               {Qt::Key_Down, u"appDropdownApp1"_qs, u"Notes"_qs},
                               {Qt::Key_Enter, u"appDropdownBack"_qs, back},
                               {Qt::Key_Up, u"appDropdownContent"_qs,
                                qtTrId("quickbar.app.sendContent")},
                               {Qt::Key_Return, {}, {}}}
            << QString() << qtTrId("quickbar.ax.prompt %1").arg(u"Notes"_qs);
    // The steps end on an application's page, with no choice made. Agent and text must therefore
    // still be empty, and the close at the end of the test shuts the dropdown.
    QTest::newRow("applications, by a click")
            << false << u"app"_qs << QString()
            << QList<KeyStep> {{Qt::Key_Down, u"appDropdownApp0"_qs, u"Atlas"_qs},
                               {Qt::Key_Return, u"appDropdownBack"_qs, back}}
            << QString() << QString();
}

// The rows are menu items, named and checked as they show; the arrows go
// from row to row, Space and Return choose, whether the dropdown opened
// from the keyboard or by a click.
void TestQuickBarDropdowns::theRowsFromTheKeyboard()
{
    QFETCH(bool, keyed);
    QFETCH(QString, id);
    QFETCH(QString, first);
    QFETCH(QList<KeyStep>, steps);
    QFETCH(QString, agent);
    QFETCH(QString, text);
    WarningCollector::install(notOffscreenNoise);
    const auto uninstall = qScopeGuard([] { WarningCollector::uninstall(); });
    design::installDimmedAccessibility();
    RealContents contents;
    makeRealContents(contents, keyed);
    if (QTest::currentTestFailed())
        return;
    QuickBarDropdownController &controller = *contents.controller;
    QuickPanelViewModel &model = *contents.model;

    controller.toggle(id,
                      id == u"app"_qs ? QuickBarDropdownController::Leading
                                      : QuickBarDropdownController::Trailing,
                      contents.component(id == u"app"_qs ? u"apps"_qs : u"agents"_qs));
    QTRY_VERIFY_WITH_TIMEOUT(dropdownWindow(), 20000);
    QQuickWindow *window = dropdownWindow();
    // The dropdown is a menu named as its trigger is.
    QQuickItem *menu = row("quickBarDropdownContent")->childItems().value(0);
    QVERIFY(menu);
    QAccessibleInterface *menuFace = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(menuFace);
    QCOMPARE(menuFace->role(), QAccessible::PopupMenu);
    QCOMPARE(menuFace->text(QAccessible::Name),
             id == u"app"_qs ? qtTrId("quickbar.picker.tooltip") : model.triggerTitle());

    const auto focused = [&]() -> QString {
        QQuickItem *now = window->activeFocusItem();
        return now ? now->objectName() : QString();
    };
    // Opened by a click, no row may look chosen: the container has the keyboard and the first
    // arrow key decides where to start.
    if (!first.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(focused(), first, 20000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(window->activeFocusItem()
                                         && window->activeFocusItem()->objectName()
                                                 == u"quickBarDropdownContainer"_qs,
                                 20000);
    for (const KeyStep &step : steps) {
        QTest::keyClick(window, step.key);
        if (step.row.isEmpty()) {
            QVERIFY2(!controller.openID(), "a choice closes the dropdown");
            // After a choice the window is closed, so no focus may be read from it any more.
            break;
        }
        QCOMPARE(focused(), step.row);
        QQuickItem *now = window->activeFocusItem();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(now);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::MenuItem);
        QCOMPARE(face->text(QAccessible::Name), step.name);
        QVERIFY(face->state().focusable);
        // Ties what assistive technology is told to the checkmark that is drawn, so the two cannot
        // drift apart unnoticed.
        QCOMPARE(bool(face->state().checked), checked(now));
        QVERIFY(face->actionInterface()
                && face->actionInterface()->actionNames().contains(
                        QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(model.selectedAgent().value_or(QString()), agent);
    QCOMPARE(model.text(), text);

    controller.close();
    QTRY_VERIFY_WITH_TIMEOUT(!dropdownWindow(), 20000);
    QVERIFY2(WarningCollector::isEmpty(), qPrintable(WarningCollector::text()));
}

QTEST_MAIN(TestQuickBarDropdowns)
#include "tst_quick_bar_dropdowns.moc"
