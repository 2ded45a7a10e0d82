// The computer-use status item end to end: the stand-in engine's activity
// coordinator drives the runtime; the tray items are read from a mock
// StatusNotifierWatcher on a private session bus; the windows from the X
// server (openbox managing them), keys sent with xdotool.
#include "app/TaskSurfaceFixture.h"
#include "engine/RiskFixtures.h"
#include "support/DBusMock.h"

#include "app/shell/ComputerUseTaskOpening.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "computeruse/statusitem/ComputerUseStatusItemController.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is registered only if its plugin class is referenced from the
// program. Both imports must stay at global scope, and the engine in followsTheLease relies on
// them to load the windows under test.
Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;
using namespace vantor::apptest;
using H = ComputerUsePointerHighlighter;

namespace {

// Serves as both the bus name and the interface name: the mock service takes it in initTestCase,
// and trayItems passes it twice.
const QString kWatcher = u"org.kde.StatusNotifierWatcher"_qs;

// Waits up to ten seconds and returns the trimmed standard output. The exit code is not looked at,
// and a program that does not start gives an empty string, so callers poll for the text they
// expect.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The time is converted first, so the literal Z in the format is true. Fractions of a second are
// cut: 12:00:00.900 becomes 12:00:00Z, which makes a deadline up to one second earlier than the
// one passed in.
QString utc(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_qs);
}

// Asks the watcher over the bus at each call, so it can be polled. A property that cannot be read
// comes back as an empty list.
QStringList trayItems()
{
    QDBusInterface watcher(kWatcher, u"/StatusNotifierWatcher"_qs, kWatcher);
    return watcher.property("RegisteredStatusNotifierItems").toStringList();
}

// The item's tool tip: the title and the description of its ToolTip struct.
QString toolTipOf(const QString &service)
{
    // The tool tip is read through the standard Properties interface, as a tray host would read
    // it, not from the controller object.
    QDBusMessage call = QDBusMessage::createMethodCall(
            service, u"/StatusNotifierItem"_qs, u"org.freedesktop.DBus.Properties"_qs, u"Get"_qs);
    call << u"org.kde.StatusNotifierItem"_qs << u"ToolTip"_qs;
    // The item lives in this same process, so the event loop has to keep running while the call
    // waits. BlockWithGui does that; a plain blocking call would hold up the thread that serves
    // the item.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Get wraps its result in a variant, and the struct inside has no registered C++ type, so it
    // arrives as a QDBusArgument to be taken apart by hand.
    const QDBusArgument arg =
            reply.arguments().at(0).value<QDBusVariant>().variant().value<QDBusArgument>();
    QString iconName, title, description;
    arg.beginStructure();
    arg >> iconName;
    // The argument is a forward stream: the icon images (width, height, bytes) are read and
    // dropped just to reach the two strings after them. The order of the reads has to match the
    // struct.
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray data;
        arg.beginStructure();
        arg >> w >> h >> data;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> description;
    arg.endStructure();
    // Trimming removes the joining space when the title or the description is empty, so "Mail" and
    // "" give "Mail".
    return QString(title + u' ' + description).trimmed();
}

// Sent without waiting for a reply; the caller polls for the panel instead. The coordinates are
// screen positions.
void activateItem(const QString &service, const QPoint &at)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
            service, u"/StatusNotifierItem"_qs, u"org.kde.StatusNotifierItem"_qs, u"Activate"_qs);
    call << at.x() << at.y();
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

// A complete activity with a foreground lease on Mail. The tests change single keys through
// `extra` and keep the rest.
QJsonObject activityJson(const char *state = "active", const QJsonObject &extra = {})
{
    QJsonObject a {{u"lease_id"_qs, u"lease-1"_qs},
                   {u"session_id"_qs, u"session-1"_qs},
                   {u"lease_state"_qs, QString::fromLatin1(state)},
                   {u"action_phase"_qs, u"acting"_qs},
                   {u"action_kind"_qs, u"click"_qs},
                   {u"execution_lane"_qs, u"foreground"_qs},
                   {u"source_kind"_qs, u"slack"_qs},
                   {u"target_bundle_id"_qs, u"com.example.mail"_qs},
                   {u"target_app_name"_qs, u"Mail"_qs},
                   {u"ts"_qs, u"2025-06-15T12:00:00Z"_qs}};
    // Inserting an existing key replaces its value, so `extra` can override a default, such as
    // target_app_name, as well as add a key like consequential_risk.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// Posts a whole activity object, not a difference from the one before, so a changed or added key
// has to be passed again to be in the next one.
void publish(test::StubEngineProcess &stub, const QJsonObject &activity)
{
    stub.controlCall("POST", u"/control/computer-use/coordinator"_qs,
                     compactJson({{u"activity"_qs, activity}}));
}

// A purchase at the Corner Shop, or a send, for Mail, expiring at `expires`.
QJsonObject riskIntent(const QString &intentID, const QDateTime &expires, bool purchase)
{
    // The fixture is edited as text, by its exact literals: the first timestamp becomes the
    // deadline and the second one ten minutes after it. If the fixture's literals change, these
    // replacements silently match nothing.
    QByteArray text = risktest::detailJson();
    text.replace("2025-06-15T12:04:00Z", utc(expires).toLatin1());
    text.replace("2025-06-15T12:10:00.123456789Z", utc(expires.addSecs(600)).toLatin1());
    text.replace(risktest::kIntent.toLatin1(), intentID.toLatin1());
    // Has to happen before parsing: the largest unsigned 64-bit number does not fit QJsonValue's
    // integers and would be rounded to a double.
    text.replace("18446744073709551615", "7");
    QJsonObject intent = QJsonDocument::fromJson(text).object();
    // The fixture describes a send. A purchase changes the kind, sets the send part to null and
    // adds its own part; the amount is in minor units, so 1299 USD is shown as $12.99.
    if (purchase) {
        intent.insert(u"kind"_qs, u"purchase"_qs);
        intent.insert(u"send"_qs, QJsonValue::Null);
        intent.insert(u"purchase"_qs,
                      QJsonObject {{u"merchant_label"_qs, u"Corner Shop"_qs},
                                   {u"item_label"_qs, u"Oolong tea, 250 g"_qs},
                                   {u"amount_minor"_qs, 1299},
                                   {u"currency"_qs, u"USD"_qs}});
    }
    return intent;
}

// The marker names an intent but does not carry its details. Identifier, deadline and kind must
// agree with the intent built by riskIntent, so the test hands the same three values to both.
QJsonObject marked(const QString &intentID, const QDateTime &expires, bool purchase)
{
    return activityJson("active",
                        {{u"consequential_risk"_qs,
                          QJsonObject {{u"schema_version"_qs, 1},
                                       {u"required"_qs, true},
                                       {u"kind"_qs, purchase ? u"purchase"_qs : u"send"_qs},
                                       {u"intent_id"_qs, intentID},
                                       {u"expires_at"_qs, utc(expires)}}}});
}

// Reads back the controls the stub has received so far, in its order. Comparing the whole list
// therefore also catches a control sent twice.
QStringList controlActions(test::StubEngineProcess &stub)
{
    QStringList actions;
    const QJsonObject received =
            QJsonDocument::fromJson(stub.controlCall("GET", u"/control/computer-use/received"_qs))
                    .object();
    for (const QJsonValue &c : received.value(u"controls"_qs).toArray())
        actions << c.toObject().value(u"action"_qs).toString();
    return actions;
}

// Asks the X server, so it shows what the window manager made of the window and not the flags Qt
// was given.
QString windowState(const QWindow &window)
{
    return runTool(u"xprop"_qs, {u"-id"_qs, QString::number(window.winId()), u"_NET_WM_STATE"_qs});
}

// Emits the signal directly, without a pointer event. That would work on a hidden or disabled
// button too, hence the check first.
void press(QQuickItem *button)
{
    QVERIFY(button && button->isEnabled() && button->isVisible());
    QMetaObject::invokeMethod(button, "clicked");
}

// The store gets pointers to the members above it, so the declaration order matters: they are
// constructed before the store and destroyed after it. The defaults in turn need the path of
// `dir`.
struct Surface
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    H highlighter {H::Environment {[] { return false; }, true}};
    app::TaskSurfaceStore store;

    Surface(int port, const QString &home)
        : store(environment(port, home))
    {
    }
    // Called from the constructor's initialiser list while `store` does not exist yet, so it may
    // use the members declared before the store but not the store itself.
    app::TaskSurfaceStoreEnvironment environment(int port, const QString &home)
    {
        app::TaskSurfaceStoreEnvironment e;
        e.enginePort = port;
        e.engineHome = home;
        e.draftStorage = nullptr;
        e.chat = {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}};
        e.clock = &clock;
        e.highlighter = &highlighter;
        e.activateComputerUseTarget = [](const QString &) {};
        return e;
    }
    ComputerUseControlRuntime &runtime() { return *store.computerUseRuntime(); }
};

// Does nothing unless the environment variable names a directory, so a normal run spends no time
// on the waits below.
void saveShot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("VANTOR_STATUS_ITEM_SHOTS");
    if (dir.isEmpty() || !window)
        return;
    QTest::qWait(400);
    window->grabWindow().save(dir + u'/' + name + u".png");
    // The theme is shared by the whole process, so the override for the dark picture is taken back
    // afterwards. The waits leave time to repaint before each grab and before the test goes on.
    design::Theme::shared().setAppearanceOverride(1);
    QTest::qWait(300);
    window->grabWindow().save(dir + u'/' + name + u"-dark.png");
    design::Theme::shared().setAppearanceOverride(-1);
    QTest::qWait(300);
}

} // namespace

// The engine stub, the watcher and the window manager run for the whole class. The single test is
// one long sequence: a step starts from the lease, panel and tray state that the step before it
// left behind.
class TestComputerUseStatusItemE2E : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    std::unique_ptr<test::MockService> m_watcher;
    QTemporaryDir m_home;
    QProcess m_wm;

private Q_SLOTS:
    void initTestCase()
    {
        // Another platform fails the run, while a missing tool skips it. Pointer position, window
        // states and stacking are read from X, so nothing here works without it.
        QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs an X server");
        for (const char *tool : {"openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("openbox, xdotool and xprop are needed");
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        // The watcher first: the toolkit asks once whether a tray host exists.
        const QString watcherTemplate = qEnvironmentVariable("VANTOR_TEST_DATA")
                + u"/../support/status_notifier_watcher.py"_qs;
        m_watcher = std::make_unique<test::MockService>(watcherTemplate, kWatcher);
        QVERIFY(m_watcher->waitUntilReady());
        m_wm.start(u"openbox"_qs, {u"--sm-disable"_qs});
        QVERIFY(m_wm.waitForStarted(5000));
        // A started process is not yet a managing one. The window manager sets this property on
        // the root window once it has taken over; windows shown earlier could miss their state and
        // placement.
        QTRY_VERIFY_WITH_TIMEOUT(runTool(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs})
                                         .contains(u"window id"_qs),
                                 10000);
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // Done before a client connects, since the test needs both the control and the risk
        // confirmation features offered by the engine.
        setCapabilities(*m_stub,
                        {ComputerUseControlRuntime::controlCapability.toString(),
                         ComputerUseControlRuntime::riskConfirmationCapability.toString()});
    }

    void cleanupTestCase()
    {
        // Waits for the exit so that the QProcess member is not destroyed with its program still
        // running.
        m_wm.terminate();
        m_wm.waitForFinished(3000);
    }

    void followsTheLease()
    {
        // Fixes how amounts are written; the purchase summary is later compared with " for
        // $12.99".
        QLocale::setDefault(QLocale(u"en_US"_qs));
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        // The shell's own tray item, always there.
        app::StatusItemController shellItem(
                std::make_shared<DaemonClient>(), [] { return std::make_shared<DaemonClient>(); },
                platform::Clock::system(), nullptr);
        shellItem.showInTray();
        QTRY_COMPARE_WITH_TIMEOUT(trayItems().size(), 1, 20000);
        // Remembered so that the computer-use item can be told apart from this one later, and so
        // that the last step can check that this one is left.
        const QString shellService = trayItems().constFirst();

        Surface s(m_stub->port(), m_home.path());
        app::ComputerUseTaskOpening opener(app::TaskWindowCoordinator::shared());
        ComputerUseStatusItemController::Environment environment;
        environment.taskOpener = &opener;
        environment.engine = &engine;
        ComputerUseStatusItemController item(&s.runtime(), false, 0.25, std::move(environment));
        // The store is not bound to a client yet, so there is no activity and the controller adds
        // no item of its own.
        QTRY_COMPARE_WITH_TIMEOUT(trayItems().size(), 1, 20000);

        // A lease: the second item registers, named after the operated app.
        publish(*m_stub, activityJson());
        auto client = connectedClient(*m_stub);
        QVERIFY(s.store.bind(*client));
        QTRY_COMPARE_WITH_TIMEOUT(trayItems().size(), 2, 10000);
        QString service;
        // Takes the name that is not the shell's instead of trusting the order of the watcher's
        // list.
        for (const QString &name : trayItems())
            if (name != shellService)
                service = name;
        // Composed from the activity: the target_app_name "Mail", then the label of the
        // "foreground" lane.
        QTRY_COMPARE_WITH_TIMEOUT(toolTipOf(service), u"Vantor is controlling Mail · Foreground"_qs,
                                  20000);

        // A degraded feed: the tool tip says so.
        s.runtime().dropConnectionSnapshot(s.runtime().bindingGeneration());
        // The interruption replaces the whole line: neither the app nor the lane is named here.
        QTRY_COMPARE_WITH_TIMEOUT(toolTipOf(service), u"Computer Use connection interrupted"_qs,
                                  20000);
        // Publishing the same activity again gives the runtime a current snapshot. The test waits
        // for that first, then for the tool tip to return to its former text.
        publish(*m_stub, activityJson());
        QTRY_VERIFY_WITH_TIMEOUT(s.runtime().hasCurrentConnectionSnapshot(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(toolTipOf(service), u"Vantor is controlling Mail · Foreground"_qs,
                                  20000);

        // Activated: the control panel near the pointer, above the rest on
        // every desktop.
        runTool(u"xdotool"_qs, {u"mousemove"_qs, u"900"_qs, u"300"_qs});
        // The pointer is moved by another process, so the test waits until Qt sees it at the new
        // place before it activates the item.
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), QPoint(900, 300), 20000);
        activateItem(service, QPoint(900, 300));
        QTRY_VERIFY_WITH_TIMEOUT(item.panel() && item.panel()->isVisible(), 20000);
        QQuickWindow *panel = item.panel()->window();
        QCOMPARE(panel->width(), 320);
        // The panel's right edge is at the pointer and its top 5 pixels below: x runs from 901 -
        // 320 = 581 to 900, and y starts at 300 + 5 = 305.
        QTRY_COMPARE_WITH_TIMEOUT(panel->position(), QPoint(901 - 320, 305), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(windowState(*panel).contains(u"_NET_WM_STATE_ABOVE"_qs), 20000);
        // On every desktop (the window manager keeps that as the desktop).
        QTRY_VERIFY_WITH_TIMEOUT(
                runTool(u"xprop"_qs,
                        {u"-id"_qs, QString::number(panel->winId()), u"_NET_WM_DESKTOP"_qs})
                        .contains(u"4294967295"_qs),
                20000);
        // Looks the item up anew at each call, so no pointer is kept if the content is rebuilt.
        // Null means no content or no such name, so wait for a control before using it.
        const auto control = [&](const char *name) {
            QQuickItem *content = item.panelContent();
            return content ? content->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(control("vantor.computer-use.pause-resume"), 20000);
        saveShot(panel, u"control-panel"_qs);
        // A long source, app and mode line wraps under the title instead of
        // being cut.
        const QString longApp = u"Mail and Calendar Workspace for Teams"_qs;
        publish(*m_stub, activityJson("active", {{u"target_app_name"_qs, longApp}}));
        // Polled until the new text is there. The null check comes first because the expression is
        // evaluated again and again, and the two checks below would otherwise look at the old
        // subtitle.
        QTRY_VERIFY_WITH_TIMEOUT(control("panelSubtitle")
                                         && control("panelSubtitle")
                                                    ->property("text")
                                                    .toString()
                                                    .contains(longApp),
                                 20000);
        QVERIFY(!control("panelSubtitle")->property("truncated").toBool());
        QVERIFY(control("panelSubtitle")->property("lineCount").toInt() > 1);
        // The panel grows with it: the buttons stay inside.
        QTRY_VERIFY_WITH_TIMEOUT(
                control("vantor.computer-use.stop")
                                ->mapToScene(QPointF(0, control("vantor.computer-use.stop")
                                                                ->height()))
                                .y()
                        <= panel->height(),
                20000);
        saveShot(panel, u"control-panel-long-subtitle"_qs);
        // Goes back to the short name and waits for it, so that the steps below do not start with
        // the long subtitle.
        publish(*m_stub, activityJson());
        QTRY_VERIFY_WITH_TIMEOUT(
                !control("panelSubtitle")->property("text").toString().contains(longApp), 20000);

        // Pause reaches the engine; the paused lease offers Resume and no
        // Take Over.
        press(control("vantor.computer-use.pause-resume"));
        // The full list is compared: one pause, and no other control before or beside it.
        QTRY_COMPARE_WITH_TIMEOUT(controlActions(*m_stub), QStringList {u"pause"_qs}, 20000);
        // The test itself publishes the paused state; the control that was received is only
        // recorded as far as this step goes.
        publish(*m_stub, activityJson("paused"));
        // Pause and Resume share one button and one object name; only the text tells which of them
        // is offered.
        QTRY_COMPARE_WITH_TIMEOUT(
                control("vantor.computer-use.pause-resume")->property("text").toString(),
                u"Resume"_qs, 20000);
        QVERIFY(!control("vantor.computer-use.take-over")->isVisible());
        QVERIFY(control("vantor.computer-use.stop")->isEnabled());

        // Open Task: the main window is asked for the lease's session; the
        // panel goes.
        app::TaskWindowCoordinator::shared().pendingBox().takeAll();
        // The coordinator is shared by the process, so its box was emptied just before. A request
        // found in it now comes from this press.
        press(control("vantor.computer-use.open-task"));
        // Read without polling: the request must be filed and the panel hidden by the time the
        // clicked signal returns.
        const std::optional<app::TaskWindowRequest> request =
                app::TaskWindowCoordinator::shared().pendingBox().pending();
        QVERIFY(request);
        QCOMPARE(request->intent, app::TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(request->sessionID, std::optional(u"session-1"_qs));
        QVERIFY(!panel->isVisible());

        // Without a tray host the Window menu's "Computer Use…" opens it.
        app::ShellCommands &commands = app::ShellCommands::shared();
        // The commands object is shared and outlives `item`, which is a local, so the pointer is
        // cleared again at the end of the test.
        commands.setComputerUseStatusItem(&item);
        QVERIFY(commands.canShowComputerUse());
        commands.showComputerUse();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 20000);
        // A second call hides the visible panel, so the command works as a toggle.
        commands.showComputerUse();
        QVERIFY(!panel->isVisible());

        // A purchase marker: the risk panel, centred, loading first.
        publish(*m_stub, activityJson());
        const QString intent = u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs;
        const QDateTime expires = QDateTime::currentDateTimeUtc().addSecs(120);
        // The details go to the stub before the marker is published, because the marker leads to a
        // request for exactly this intent.
        m_stub->controlCall("POST", u"/control/computer-use/risk-intent"_qs,
                            compactJson({{u"intent"_qs, riskIntent(intent, expires, true)}}));
        m_stub->controlCall("POST", u"/control/computer-use/grant-expiry"_qs,
                            compactJson({{u"grant_expires_at"_qs,
                                          utc(QDateTime::currentDateTimeUtc().addSecs(8))}}));
        // Holds back the reply to the details request so that the loading state lasts long enough
        // to be checked. It has to be in place before the marker is published.
        m_stub->hold(u"intent"_qs, u"GET"_qs, u"/local/computer-use/risk-intents/"_qs + intent);
        publish(*m_stub, marked(intent, expires, true));
        QTRY_VERIFY_WITH_TIMEOUT(item.riskConfirmationPanel(), 20000);
        // The controller owns the window and may delete it at any time after the decision; a
        // QPointer turns null then instead of dangling.
        QPointer<QQuickWindow> risk = item.riskConfirmationPanel();
        QTRY_VERIFY_WITH_TIMEOUT(risk->isVisible(), 20000);
        const auto riskItem = [&](const char *name) {
            return item.riskConfirmationPanel()
                    ? item.riskConfirmationPanel()->findChild<QQuickItem *>(
                            QString::fromLatin1(name))
                    : nullptr;
        };
        QVERIFY(riskItem("loadingRow")->isVisible());
        QCOMPARE(riskItem("loadingText")->property("text").toString(),
                 u"Loading exact action details…"_qs);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Allows for rounding in whole pixels: on a screen 1920 wide from 0, center() is 959,
        // while a window centred exactly has its middle at 960.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(risk->x() + risk->width() / 2 - screen.center().x()) <= 2,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(windowState(*risk).contains(u"_NET_WM_STATE_ABOVE"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(risk->isActive(), 20000);

        // Lets the held reply through; the sheet then changes from the loading row to the details.
        m_stub->release(u"intent"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(riskItem("presentationCard")->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(riskItem("confirmButton")->property("text").toString(),
                                  u"Purchase"_qs, 20000);
        QVERIFY(item.riskConfirmationSheet()->actionSummary().endsWith(u" for $12.99"_qs));
        saveShot(risk, u"risk-purchase"_qs);

        // Purchase: "allow" goes out; the panel closes on the next refresh.
        press(riskItem("confirmButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!item.riskConfirmationPanel(), 20000);
        // The stub records the body as a string, so the answer is searched for in its quoted form.
        const QJsonObject decision = m_stub->lastRequest(u"/local/computer-use/risk-intents/"_qs
                                                         + intent + u"/decision"_qs);
        QVERIFY(decision.value(u"body"_qs).toString().contains(u"\"allow\""_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!risk || !risk->isVisible(), 20000);

        // Unanswered: the engine's deadline ends it, and its window. The
        // deadline leaves a slow build the time to show the sheet ready first.
        const QString ignored = u"cri_BBBBBBBBBBBBBBBBBBBBBA"_qs;
        // The wait for "expired" below has to be longer than this. With the fraction cut by utc,
        // the deadline is nine to ten seconds away, within the 20 seconds allowed.
        const QDateTime soon = QDateTime::currentDateTimeUtc().addSecs(10);
        m_stub->controlCall("POST", u"/control/computer-use/risk-intent"_qs,
                            compactJson({{u"intent"_qs, riskIntent(ignored, soon, false)}}));
        publish(*m_stub, marked(ignored, soon, false));
        QTRY_VERIFY_WITH_TIMEOUT(item.riskConfirmationPanel(), 20000);
        QPointer<QQuickWindow> unanswered = item.riskConfirmationPanel();
        // Returns an empty string while there is no sheet, so polling goes on instead of following
        // a null pointer.
        const auto sheetStatus = [&item] {
            const auto *sheet = item.riskConfirmationSheet();
            return sheet ? sheet->status() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(sheetStatus(), u"ready"_qs, 20000);
        // Its window stays to say so, until closed.
        QTRY_COMPARE_WITH_TIMEOUT(sheetStatus(), u"expired"_qs, 20000);
        QVERIFY(unanswered && unanswered->isVisible());
        // Closing destroys the window, possibly only once the event loop runs, so the test waits
        // for the QPointer to turn null.
        unanswered->close();
        QTRY_VERIFY_WITH_TIMEOUT(!unanswered, 20000);
        QVERIFY(!item.riskConfirmationPanel());

        // An idle feed: the item leaves the tray.
        publish(*m_stub, activityJson("terminal"));
        // The exact list is compared: the computer-use item must be gone and the shell's own must
        // still be registered.
        QTRY_COMPARE_WITH_TIMEOUT(trayItems(), QStringList {shellService}, 10000);
        QVERIFY(!item.hasPresentation());
        // The item is still set on the commands here; with nothing to present, the menu entry is
        // off all the same.
        QVERIFY(!commands.canShowComputerUse());
        commands.setComputerUseStatusItem(nullptr);
    }
};

QTEST_MAIN(TestComputerUseStatusItemE2E)
#include "tst_computer_use_status_item_e2e.moc"
