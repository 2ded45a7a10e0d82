// The island's real window on an X server: a frameless tool window that
// takes no focus, above the others on every desktop, at the top centre of
// the screen; the pointer arriving over the pill opens it and leaving
// closes it; an approval opens it at once; its input shape lets the
// pointer through beside the island.

#include "island/panel/IslandController.h"
#include "island/panel/IslandPanelWindow.h"
#include "island/store/IslandMeetingControl.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Names the plugin classes so that statically linked QML modules are linked in and registered;
// without this the engine could not find their types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using namespace vantor::island;
using Phase = IslandPresence::Phase;

namespace {

// Asks the X server what it holds for the window, not Qt for what it requested. If the tool is
// missing or takes over five seconds to produce output, the text comes back empty and the callers'
// contains() checks fail.
QString xprop(WId window, const QString &property)
{
    QProcess process;
    process.start(u"xprop"_qs, {u"-id"_qs, QString::number(window), property});
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every QML timer that runs in the visual tree from `root`.
int runningTimers(QQuickItem *root)
{
    int running = 0;
    // A QML Timer is no visual item, so it turns up among an item's QObject children, while the
    // descent follows childItems(). `root` must not be null.
    const QList<QObject *> objects = root->children();
    for (QObject *object : objects)
        running += qstrcmp(object->metaObject()->className(), "QQmlTimer") == 0
                && object->property("running").toBool();
    const QList<QQuickItem *> items = root->childItems();
    for (QQuickItem *item : items)
        running += runningTimers(item);
    return running;
}

// A meeting whose live row the test names.
class LiveMeeting final : public IslandMeetingControl
{
public:
    QString liveRow;
    // Filled by observeChanges(). Setting liveRow tells nobody, so the test calls this after each
    // change; calling it before an observer is registered would throw.
    std::function<void()> changed;
    std::optional<QString> autoStartPromptRequestID() const override { return std::nullopt; }
    void clearAutoStartPrompt() override { }
    bool isActiveMeetingIslandRow(const QString &rowID) const override
    {
        // Without the check for empty, a row with an empty id would pass as live while there is no
        // meeting.
        return !liveRow.isEmpty() && rowID == liveRow;
    }
    void observeChanges(std::function<void()> callback) override { changed = std::move(callback); }
};

// Searches depth first, `from` included, and returns the first match or null. It follows the
// visual tree because list delegates hang there and need not be QObject children of the view.
QQuickItem *itemNamed(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    const QList<QQuickItem *> children = from->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

} // namespace

class TestIslandPanelWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelOnTheDesktop()
    {
        // Holds the settings file, so the test neither reads nor alters the user's own. Declared
        // first, it is destroyed last, after the objects that use it.
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        IslandStateStore store(defaults, platform::Clock::system(), nullptr, 7599);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        IslandPanelWindow *panel = nullptr;
        IslandController::Environment environment;
        environment.monitorPointer = true;
        // Ownership leaves with the returned pointer; `panel` is a plain observer, usable while
        // the controller keeps the window alive.
        environment.makePanel = [&](IslandController &controller) {
            std::unique_ptr<IslandPanelWindow> made = IslandPanelWindow::create(engine, controller);
            panel = made.get();
            return std::unique_ptr<IslandPanelSurface>(std::move(made));
        };
        // Parks the pointer well below the pill before the controller exists, so that no hover
        // opens the island early.
        QCursor::setPos(5, 500);
        IslandController controller(store, environment);
        controller.startObserving();
        controller.refresh();
        QVERIFY(panel);
        QQuickWindow *window = panel->window();
        // The window must be on the server before its properties and geometry can be read.
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // testFlag() asks for all bits of a value, which matters for Qt::Tool, as it is made of
        // several.
        const Qt::WindowFlags flags = window->flags();
        for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                    Qt::WindowDoesNotAcceptFocus})
            QVERIFY(flags.testFlag(flag));
        // No window manager here: the states stay as the window asked.
        const QString state = xprop(window->winId(), u"_NET_WM_STATE"_qs);
        QVERIFY2(state.contains(u"_NET_WM_STATE_ABOVE"_qs), qPrintable(state));
        QVERIFY2(state.contains(u"_NET_WM_STATE_STICKY"_qs), qPrintable(state));
        // This is 0xFFFFFFFF, the value by which a window asks to be on all desktops.
        QVERIFY(xprop(window->winId(), u"_NET_WM_DESKTOP"_qs).contains(u"4294967295"_qs));

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // On a screen 1920 wide the left edge is (1920 - 360) / 2 = 780. The rectangle presumes a
        // primary screen that starts at 0,0.
        const QRect pill((screen.width() - 360) / 2, 0, 360, 64);
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), pill, 20000);
        QCOMPARE(controller.presence().phase, Phase::collapsed);

        // Onto the pill: it opens, and closes once the pointer has gone.
        QCursor::setPos(screen.width() / 2, 15);
        // Nothing but the pointer has changed, so the hover alone must open it. State, width and
        // panel are awaited separately because they need not change at the same moment.
        QTRY_VERIFY_WITH_TIMEOUT(controller.isOpen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->width(), 520, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(controller.panelVisible(), 20000);
        QCursor::setPos(5, 500);
        QTRY_COMPARE_WITH_TIMEOUT(controller.presence().phase, Phase::collapsed, 10000);
        // The phase can change before the window has shrunk, so the exact pill rectangle gets a
        // wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), pill, 20000);

        // An approval opens it with the pointer away, and stays.
        IslandApprovalRequest approval;
        approval.sessionID = u"s1"_qs;
        approval.title = u"Asks"_qs;
        approval.tool = u"bash"_qs;
        approval.requestID = u"r1"_qs;
        store.presentApproval(approval);
        // The pointer is still at 5,500, so this expansion cannot come from hovering.
        QTRY_COMPARE_WITH_TIMEOUT(controller.presence().phase, Phase::expanded, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->width(), 520, 20000);
        // A fixed wait followed by a plain compare: a retrying compare would pass at once and miss
        // a collapse that comes late.
        QTest::qWait(1000);
        QCOMPARE(controller.presence().phase, Phase::expanded);

        // Disabled: hidden, and nothing fires afterwards.
        store.setIslandEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
        // Disabled while the approval still had it expanded, the case in which a timer left
        // running would show.
        QCOMPARE(controller.liveTimers(), 0);
    }

    // Engine texts are drawn as text: a 10,000-character title with markup
    // and placeholders shows as it is, on one line; the list runs no timer
    // without a live meeting row.
    void rowsShowEngineTextsAsText()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        IslandStateStore store(defaults, platform::Clock::system(), nullptr, 7599);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        IslandPanelWindow *panel = nullptr;
        LiveMeeting meeting;
        IslandController::Environment environment;
        // Passed by address, so the meeting is declared before the controller and outlives it.
        environment.meeting = &meeting;
        environment.makePanel = [&](IslandController &controller) {
            std::unique_ptr<IslandPanelWindow> made = IslandPanelWindow::create(engine, controller);
            panel = made.get();
            return std::unique_ptr<IslandPanelSurface>(std::move(made));
        };
        QCursor::setPos(5, 500);
        IslandController controller(store, environment);
        controller.startObserving();
        controller.refresh();
        QVERIFY(panel);
        QQuickWindow *window = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Each part would show a different mistake: the tags vanish if read as markup, %1 and %2
        // are replaced if the title is used as an arg() pattern, and the length wraps if lines may
        // break.
        const QString title = u"<b>%1%2</b> "_qs + QString(10000, u'x');
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.title = title;
        update.line = u"<i>busy</i>"_qs;
        store.updateActivity(update);
        store.setPanelPinned(true);
        // The pointer is parked away and monitorPointer is not set here, so the test opens the
        // panel by this call.
        controller.expandFromPill();
        QTRY_VERIFY_WITH_TIMEOUT(controller.panelVisible(), 20000);
        QQuickItem *shown = nullptr;
        // The assignment inside the condition repeats the search on each try, until the row
        // exists, and leaves the item in `shown`.
        QTRY_VERIFY_WITH_TIMEOUT((shown = itemNamed(window->contentItem(), u"rowTitle"_qs)), 20000);
        QCOMPARE(shown->property("text").toString(), title);
        // The text property returns the source string even when it is drawn as markup, so
        // comparing it is not enough; the format has to be plain as well.
        QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
        // Over 10,000 characters wrapped to the panel's width would be far taller than this.
        QVERIFY(shown->height() < 40);
        QQuickItem *status = itemNamed(window->contentItem(), u"rowStatus"_qs);
        QVERIFY(status);
        QCOMPARE(status->property("textFormat").toInt(), int(Qt::PlainText));
        QQuickItem *list = itemNamed(window->contentItem(), u"sessionList"_qs);
        QVERIFY(list);
        // The baseline: with no timer before the meeting, the one counted below must come from the
        // live row.
        QCOMPARE(runningTimers(list), 0);
        // The live meeting row ticks each second; ending mid-timer stops it.
        meeting.liveRow = u"s1"_qs;
        meeting.changed();
        QTRY_COMPARE_WITH_TIMEOUT(runningTimers(list), 1, 20000);
        QQuickItem *badge = itemNamed(window->contentItem(), u"timeBadge"_qs);
        QVERIFY(badge);
        // While live, the badge shows a running time with a colon; once the meeting ends it falls
        // back to the coarse "<1m".
        QTRY_VERIFY_WITH_TIMEOUT(badge->property("text").toString().contains(u':'), 20000);
        QVERIFY(!itemNamed(window->contentItem(), u"agentPill"_qs)->isVisible());
        // An empty liveRow makes isActiveMeetingIslandRow() false for any row, which ends the
        // meeting for the list.
        meeting.liveRow.clear();
        meeting.changed();
        QTRY_COMPARE_WITH_TIMEOUT(runningTimers(list), 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(badge->property("text").toString(), u"<1m"_qs, 20000);
        store.setPanelPinned(false);
    }
};

// Creates a GUI application, unlike a guiless main, so a display must be reachable.
QTEST_MAIN(TestIslandPanelWindow)
#include "tst_island_panel_window.moc"
