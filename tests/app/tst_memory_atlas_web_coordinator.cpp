/*
 * Checks the decisions the web coordinator makes for the view: where it may navigate, what to do
 * after a failed load or a crash, which messages to accept and which scripts to inject. It runs
 * without a browser, by calling the handlers directly with the values a view would pass. Load and
 * crash handlers return an action, and `webFailure` is emitted along with `Fail`. Accepted
 * messages go into the shared session state, which outlives a coordinator and so carries over
 * between tests.
 */
#include "app/atlas/MemoryAtlasSessionState.h"
#include "app/atlas/MemoryAtlasWebCoordinator.h"
#include "platform/webengine/WebEngineModule.h"

#include <QSignalSpy>
#include <QTest>

using vantor::MemoryAtlasWebCoordinator;
using Action = MemoryAtlasWebCoordinator::Action;

class TestMemoryAtlasWebCoordinator : public QObject
{
    Q_OBJECT

private slots:
    // Main-frame pages inside the atlas folder are allowed, not just the one start page.
    void navigation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the page") << "qrc:/Vantor/App/MemoryAtlas/atlas.html" << true << true;
        QTest::newRow("a page beside it")
                << "qrc:/Vantor/App/MemoryAtlas/help.html" << true << true;
        // Same address as the first row, so the frame alone decides.
        QTest::newRow("sub-frame") << "qrc:/Vantor/App/MemoryAtlas/atlas.html" << false << false;
        // Dot segments have to be resolved before the folder is compared: this path starts with
        // the right folder but ends up at `/Vantor/App/Chat/x.html`.
        QTest::newRow("climbing out")
                << "qrc:/Vantor/App/MemoryAtlas/../Chat/x.html" << true << false;
        // `%2E%2E` is `..` in percent-encoding, so this resolves to `/Vantor/App/x.html`;
        // comparing the raw text would miss it.
        QTest::newRow("encoded climb")
                << "qrc:/Vantor/App/MemoryAtlas/%2E%2E/x.html" << true << false;
        // The folder name must match up to its slash, or `MemoryAtlasX` would pass as
        // `MemoryAtlas`.
        QTest::newRow("prefix only") << "qrc:/Vantor/App/MemoryAtlasX/atlas.html" << true << false;
        QTest::newRow("other folder") << "qrc:/Vantor/Chat/WebView/index.html" << true << false;
        // This row and the next keep the right path and change the scheme, so matching the path
        // alone is not enough.
        QTest::newRow("web") << "https://example.com/Vantor/App/MemoryAtlas/atlas.html" << true
                             << false;
        QTest::newRow("file") << "file:///Vantor/App/MemoryAtlas/atlas.html" << true << false;
    }

    void navigation()
    {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allowed);
        QCOMPARE(MemoryAtlasWebCoordinator::allowNavigation(QUrl(url), mainFrame), allowed);
    }

    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<Action>("action");
        QTest::newRow("loaded") << int(vantor::platform::web::LoadStatus::succeeded) << 0
                                << Action::None;
        QTest::newRow("stopped") << int(vantor::platform::web::LoadStatus::stopped) << 0
                                 << Action::None;
        // A failed status is not enough for `Fail`: the error code decides, with -3 ignored and -6
        // reported.
        QTest::newRow("cancelled")
                << int(vantor::platform::web::LoadStatus::failed) << -3 << Action::None;
        QTest::newRow("not found")
                << int(vantor::platform::web::LoadStatus::failed) << -6 << Action::Fail;
    }

    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(Action, action);
        MemoryAtlasWebCoordinator coordinator;
        QSignalSpy failures(&coordinator, &MemoryAtlasWebCoordinator::webFailure);
        QCOMPARE(coordinator.loadFinished(status, error), action);
        // Ties the signal to the return value: one emission for `Fail`, none for `None`.
        QCOMPARE(failures.size(), action == Action::Fail ? 1 : 0);
    }

    void crashesReloadOnce()
    {
        MemoryAtlasWebCoordinator coordinator;
        QSignalSpy failures(&coordinator, &MemoryAtlasWebCoordinator::webFailure);
        QCOMPARE(coordinator.renderProcessTerminated(), Action::Reload);
        QCOMPARE(failures.size(), 0);
        // The one reload is used up, so the second crash gives `Fail` and the signal. The counter
        // holds reloads granted, not crashes, and stays at 1.
        QCOMPARE(coordinator.renderProcessTerminated(), Action::Fail);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(coordinator.terminationReloads(), 1);
        // A new view starts again.
        MemoryAtlasWebCoordinator next;
        QCOMPARE(next.renderProcessTerminated(), Action::Reload);
    }

    void messagesOnlyFromThePage()
    {
        MemoryAtlasWebCoordinator coordinator;
        const QUrl page = MemoryAtlasWebCoordinator::pageUrl();
        const QString body = QStringLiteral("{\"zoom\":2}");
        // The shared state may already hold something from elsewhere in the process, so refused
        // messages are checked against this snapshot rather than against an empty state.
        const std::optional<QString> before = vantor::MemoryAtlasSessionState::shared().stateJSON();
        // Each of the three calls gets one thing wrong, in turn the message name, the frame and
        // the sender's address, so each condition is shown to refuse on its own.
        QVERIFY(!coordinator.messageReceived(QStringLiteral("other"), body, page, true));
        QVERIFY(!coordinator.messageReceived(QStringLiteral("atlasState"), body, page, false));
        QVERIFY(!coordinator.messageReceived(QStringLiteral("atlasState"), body,
                                             QUrl(QStringLiteral("https://example.com/")), true));
        QCOMPARE(vantor::MemoryAtlasSessionState::shared().stateJSON(), before);
        QVERIFY(coordinator.messageReceived(QStringLiteral("atlasState"), body, page, true));
        QCOMPARE(vantor::MemoryAtlasSessionState::shared().stateJSON(),
                 std::optional<QString>(body));
    }

    void scriptsInOrder()
    {
        // The order is graph, strings, theme, state, and the empty theme argument becomes an empty
        // object so that the script stays valid.
        const QStringList scripts = MemoryAtlasWebCoordinator::documentStartScripts(
                QStringLiteral("window.QZT_GRAPH = {};"), QString());
        QCOMPARE(scripts.size(), 4);
        QCOMPARE(scripts.at(0), u"window.QZT_GRAPH = {};");
        QVERIFY(scripts.at(1).startsWith(u"window.QZT_STRINGS = {"));
        QCOMPARE(scripts.at(2), u"window.QZT_THEME = {};");
        // Only the start is compared, because the value depends on what the shared state holds by
        // now, such as the zoom report accepted in the test above.
        QVERIFY(scripts.at(3).startsWith(u"window.QZT_STATE = "));
    }
};

// No window or web view is created, so a core application is enough.
QTEST_GUILESS_MAIN(TestMemoryAtlasWebCoordinator)
#include "tst_memory_atlas_web_coordinator.moc"
