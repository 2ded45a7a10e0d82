/*
 * Drives a StatusItemController against a stub engine process, with a manual clock that each test
 * advances by hand, so polling intervals pass without real waiting. Icon tests script the stub's
 * answer to /status, run one poll and then compare the icon name with the running count of icon
 * changes. Panel tests toggle the menu panel, which asks a factory for a client, and wait with
 * timeouts because the card fills in asynchronously. The panel's placement is checked separately
 * as plain geometry from a data table.
 */
#include "app/shell/AppSetup.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/WindowCoordination.h"
#include "engine/client/DaemonClient.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Statically linked QML plugins need this reference, or the linker can drop them and their modules
// will not load.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::app::StatusItemController;

namespace {

// The port is read at the time of the call, and every call gives a separate client.
std::shared_ptr<DaemonClient> clientOf(const test::StubEngineProcess &stub)
{
    return std::make_shared<DaemonClient>(stub.port());
}

// Runs the poll that is due and waits for it to finish.
bool pollNow(platform::ManualClock &clock, StatusItemController &item, qint64 advanceMs)
{
    // The spy must exist before the clock moves, since a poll may finish inside advance().
    QSignalSpy polled(&item, &StatusItemController::polled);
    clock.advance(advanceMs);
    // wait() only sees later emissions, so the count is checked first; otherwise a poll that had
    // already finished would run into the timeout.
    return polled.count() > 0 || polled.wait(60000);
}

void scriptStatus(test::StubEngineProcess &stub, int status, const QJsonObject &body)
{
    // Earlier rules go first, so a new script replaces the previous one instead of queueing behind
    // it.
    stub.clearFailures();
    // The body travels as a string inside the rule, so it is serialised once on its own and again
    // with the rule.
    const QJsonObject rule {{u"method"_qs, u"GET"_qs},
                            {u"path"_qs, u"/status"_qs},
                            {u"status"_qs, status},
                            {u"body"_qs, QString::fromUtf8(QJsonDocument(body).toJson())},
                            {u"count"_qs, -1}};
    stub.controlCall("POST", u"/control/fail"_qs, QJsonDocument(rule).toJson());
}

} // namespace

class TestStatusItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The card tests compare visible English text, so the translations are installed before any
    // test runs.
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    // The icon follows the engine's answers, replaced only on a change.
    void iconFollowsTheEngineStatus()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        platform::ManualClock clock;
        StatusItemController item(clientOf(stub), {}, clock, nullptr);
        // lastActive() is an optional: this checks that no result exists yet, which differs from a
        // stored false.
        QVERIFY(!item.lastActive());
        QCOMPARE(item.iconName(), u"StatusBarIcon"_qs);

        // The first poll is due at once, so advancing by zero is enough to run it.
        QVERIFY(pollNow(clock, item, 0));
        QCOMPARE(item.iconName(), u"StatusBarIconActive"_qs);
        QCOMPARE(item.iconChanges(), 1);

        // Nothing is asked before five seconds have passed.
        stub.clearRequests();
        clock.advance(StatusItemController::pollIntervalMs - 1);
        // Lets queued work run, so a request sent too early would have reached the stub before the
        // count is read.
        test::runQueuedWork();
        QCOMPARE(stub.requests(u"/status"_qs).size(), 0);
        // The last millisecond completes the interval; the answer is unchanged, so the change
        // count stays at 1.
        QVERIFY(pollNow(clock, item, 1));
        QCOMPARE(item.iconChanges(), 1);

        // Failing answers: not connected, once.
        scriptStatus(stub, 503, QJsonObject {{u"error"_qs, u"down"_qs}});
        QVERIFY(pollNow(clock, item, StatusItemController::pollIntervalMs));
        QCOMPARE(item.iconName(), u"StatusBarIcon"_qs);
        QVERIFY(pollNow(clock, item, StatusItemController::pollIntervalMs));
        // Two failed polls add one change, from 1 to 2, because the second repeats the state of
        // the first.
        QCOMPARE(item.iconChanges(), 2);

        // An engine that answers but says it is not connected.
        scriptStatus(stub, 200, QJsonObject {{u"is_connected"_qs, false}, {u"uptime"_qs, 1.0}});
        QVERIFY(pollNow(clock, item, StatusItemController::pollIntervalMs));
        QCOMPARE(item.iconName(), u"StatusBarIcon"_qs);
        QCOMPARE(item.iconChanges(), 2);

        // Back to connected.
        stub.clearFailures();
        QVERIFY(pollNow(clock, item, StatusItemController::pollIntervalMs));
        QCOMPARE(item.iconName(), u"StatusBarIconActive"_qs);
        QCOMPARE(item.iconChanges(), 3);
    }

    void engineNotRunningShowsInactive()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        // The client is made while the stub still runs, then the stub stops, so polls go to an
        // engine that is gone.
        auto client = clientOf(stub);
        stub.stop();
        platform::ManualClock clock;
        StatusItemController item(client, {}, clock, nullptr);
        QVERIFY(pollNow(clock, item, 0));
        QCOMPARE(item.lastActive(), std::optional<bool>(false));
        QCOMPARE(item.iconName(), u"StatusBarIcon"_qs);
        // Polling goes on.
        QVERIFY(pollNow(clock, item, StatusItemController::pollIntervalMs));
        // The step from no result to false counts as a change although the icon name stays the
        // same; the second failure adds nothing.
        QCOMPARE(item.iconChanges(), 1);
    }

    void releasingStopsPolling()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        platform::ManualClock clock;
        {
            // The inner scope destroys the controller while the clock and stub live on, so a
            // leftover timer would still show up as a request.
            StatusItemController item(clientOf(stub), {}, clock, nullptr);
            QVERIFY(pollNow(clock, item, 0));
        }
        stub.clearRequests();
        clock.advance(StatusItemController::pollIntervalMs * 3);
        test::runQueuedWork();
        QCOMPARE(stub.requests(u"/status"_qs).size(), 0);
    }

    void panelToggles()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        platform::ManualClock clock;
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        int clientsMade = 0;
        StatusItemController item(
                clientOf(stub),
                [&] {
                    ++clientsMade;
                    return clientOf(stub);
                },
                clock, &engine);
        int opened = 0;
        item.setMainWindowOpener([&] { ++opened; });
        // The coordinator is shared across tests, so its opener is emptied here and again after
        // use; the stored one reaches the local counter by reference.
        auto &coordinator = app::MainWindowCoordinator::shared();
        coordinator.openMainWindow = {};
        QVERIFY(!item.isMenuPanelShown());
        item.toggleMenuPanel();
        QVERIFY(item.isMenuPanelShown());
        QCOMPARE(clientsMade, 1);
        QTRY_VERIFY_WITH_TIMEOUT(stub.requests(u"/status"_qs).size() > 0, 20000);
        // The card that came on screen stored the main-window opener.
        QVERIFY(coordinator.openMainWindow);
        coordinator.openMainWindow();
        QCOMPARE(opened, 1);
        coordinator.openMainWindow = {};
        item.toggleMenuPanel();
        QVERIFY(!item.isMenuPanelShown());
        item.toggleMenuPanel();
        // Each opening calls the factory again, while closing does not.
        QCOMPARE(clientsMade, 2);
        QVERIFY(item.isMenuPanelShown());
    }

    // The card reads the engine's status once per opening: running, with
    // the version up to its first hyphen.
    void cardShowsEngineStatusAndVersion()
    {
        test::StubEngineProcess stub;
        QVERIFY(stub.start());
        platform::ManualClock clock;
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        StatusItemController item(
                clientOf(stub), [&] { return clientOf(stub); }, clock, &engine);
        item.toggleMenuPanel();
        QQuickWindow *panel = item.menuPanel();
        QVERIFY(panel);
        // Captures panel by reference, so it follows the reassignments below. A missing object
        // gives an empty string, which lets the timed comparisons keep retrying until the card is
        // loaded.
        auto text = [&](const QString &name) {
            QObject *object = panel->findChild<QObject *>(name);
            return object ? object->property("text").toString() : QString();
        };
        // The stand-in engine is built with the application and reports the
        // project's version.
        QTRY_COMPARE_WITH_TIMEOUT(text(u"engineStatusText"_qs), u"Vantor Engine is running"_qs,
                                  20000);
        QCOMPARE(text(u"engineVersion"_qs), QString::fromLatin1("v" VANTOR_VERSION));

        // Status is read once per opening, so the panel is closed and reopened around the version
        // change, and the window pointer is fetched again.
        item.toggleMenuPanel();
        stub.controlCall("POST", u"/control/status"_qs, "{\"version\":\"1.4.0-beta.2\"}");
        item.toggleMenuPanel();
        panel = item.menuPanel();
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(text(u"engineVersion"_qs), u"v1.4.0"_qs, 20000);
        QCOMPARE(text(u"engineStatusText"_qs), u"Vantor Engine is running"_qs);
        QCOMPARE(text(u"engineVersion"_qs), u"v1.4.0"_qs);
        QVERIFY(panel->findChild<QObject *>(u"menuQuit"_qs));
        // The card takes its fitting height.
        QTRY_VERIFY_WITH_TIMEOUT(panel->height() > 200, 20000);

        // An engine that does not answer: the starting text, no version.
        item.toggleMenuPanel();
        stub.stop();
        item.toggleMenuPanel();
        panel = item.menuPanel();
        QVERIFY(panel);
        QTRY_COMPARE_WITH_TIMEOUT(text(u"engineStatusText"_qs), u"Vantor Engine starting…"_qs, 20000);
        // The version item still exists and is only hidden, so it is looked up as a QQuickItem to
        // ask for its visibility.
        QVERIFY(!panel->findChild<QQuickItem *>(u"engineVersion"_qs)->isVisible());
    }

    // Origins assume the 280 by 300 panel used in panelPosition(), a side margin of 6 and a gap of
    // 4 from the icon.
    void panelPosition_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<QPoint>("origin");
        const QRect screen(0, 0, 1600, 1000);
        const QRect visible(0, 28, 1600, 972);
        Q_UNUSED(screen);
        QTest::newRow("centred under the icon")
                << QRect(790, 0, 20, 24) << visible << QPoint(800 - 140, 28);
        // Centring gives 1590 - 140 = 1450, past the limit of 1314, so the limit is used.
        QTest::newRow("kept inside the right edge")
                << QRect(1580, 0, 20, 24) << visible << QPoint(1600 - 280 - 6, 28);
        QTest::newRow("kept inside the left edge")
                << QRect(0, 0, 20, 24) << visible << QPoint(6, 28);
        // Here the right limit is 200 - 280 - 6 = -86, so the two margins conflict and the left
        // one decides. The top is the icon's bottom plus the gap, 24 + 4 = 28.
        QTest::newRow("narrow screen: left margin wins")
                << QRect(100, 0, 20, 24) << QRect(0, 0, 200, 800) << QPoint(6, 28);
        // Below the icon the panel would start at 1004, outside the visible area, so it ends 4
        // above the icon's top: 976 - 4 - 300 = 672.
        QTest::newRow("bottom panel: above the icon")
                << QRect(790, 976, 20, 24) << QRect(0, 0, 1600, 976) << QPoint(660, 976 - 4 - 300);
    }

    void panelPosition()
    {
        QFETCH(QRect, icon);
        QFETCH(QRect, visible);
        QFETCH(QPoint, origin);
        QCOMPARE(StatusItemController::menuPanelOrigin(icon, visible, QSize(280, 300)), origin);
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before qExec, as initTestCase() dereferences the instance
    // and the panel tests create windows.
    QGuiApplication app(argc, argv);
    TestStatusItem test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_status_item.moc"
