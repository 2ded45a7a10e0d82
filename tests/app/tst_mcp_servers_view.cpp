// The MCP servers pane end to end against orlo-stub on a manual clock, by
// clicks on the real view: the stand-in's servers listed without
// "playwright", the counters with "Needs attention", a server added through
// the editor saved with its "Connecting" message and its applying mark
// until the third status poll, a deletion through its confirmation reaching
// the stand-in's configuration.

#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/MCPServersPageState.h"
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"

#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubEngineProcess;
using test::wait;

namespace {

class NullBrowser final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

} // namespace

class TestMCPServersView : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    platform::ManualClock m_clock;

    int statusReads()
    {
        int n = 0;
        for (const QJsonValue &request : m_engine.requests(u"/config/status"_qs))
            if (request.toObject().value(u"method").toString() == u"GET")
                ++n;
        return n;
    }
    static void click(QQuickWindow &window, QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(item));
    }
    static void shoot(QQuickWindow &window, const QByteArray &name)
    {
        const QByteArray folder = qgetenv("VANTOR_MCP_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        window.setColor(design::Theme::shared().vdSurface());
        QTest::qWait(300);
        const QString base = QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name);
        window.grabWindow().save(base + u".png"_qs);
        design::Theme::shared().setAppearanceOverride(1);
        window.setColor(design::Theme::shared().vdSurface());
        QTest::qWait(300);
        window.grabWindow().save(base + u"-dark.png"_qs);
        design::Theme::shared().setAppearanceOverride(-1);
        QTest::qWait(100);
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
    }

    void paneEndToEnd()
    {
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(
                R"({"mcp_servers":{"playwright":{"command":"pw"},"github":{"command":"npx","args":["-y","@x/github"],"env":{"GITHUB_TOKEN":""}},"search":{"command":"uvx","args":["search-mcp"]}}})"))));

        IntegrationsViewModel model(
                std::make_shared<DaemonClient>(m_engine.port()), std::make_shared<NullBrowser>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms);
        QQmlEngine qml;
        qml.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(1400, 2200);
        QQmlComponent component(&qml, QUrl(u"qrc:/Vantor/App/connectors/IntegrationsView.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> view(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                        {{u"viewModel"_qs, QVariant::fromValue<QObject *>(&model)},
                         {u"pane"_qs, u"mcp"_qs},
                         {u"title"_qs, u"MCP Servers"_qs}})));
        QVERIFY(view);
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(1400, 2200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QQuickItem *pageItem = nullptr;
        QTRY_VERIFY((pageItem = test::itemNamed(view.get(), u"mcpServersPage"_qs)));
        auto *page = pageItem->property("page").value<MCPServersPageState *>();
        QVERIFY(page);
        QTRY_COMPARE(page->serverCards().size(), 2);
        QTRY_VERIFY(test::visibleItem(&window, u"mcpServer_github"_qs));
        QVERIFY(test::visibleItem(&window, u"mcpServer_search"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServer_playwright"_qs));
        QTRY_VERIFY(test::visibleItem(&window, u"mcpCounterAttention"_qs));
        QVERIFY(test::visibleItem(&window, u"mcpIntegrations"_qs));

        QStringList messages;
        connect(&model, &IntegrationsViewModel::saveMessageChanged, this, [&] {
            if (model.saveMessage())
                messages.append(*model.saveMessage());
        });

        // Once the page's own reload has been answered (the browser status
        // follows it), the next status words are the save's.
        QTRY_VERIFY(!m_engine.requests(u"/chrome/status"_qs).isEmpty());

        // Adding through the editor.
        m_engine.controlCall(
                "POST", u"/control/config/mcp-status"_qs,
                R"({"server":"fetch","words":["starting","starting","starting","connected"]})");
        click(window, test::visibleItem(&window, u"mcpAddServer"_qs));
        QTRY_VERIFY(test::visibleItem(&window, u"mcpEditorName"_qs));
        test::visibleItem(&window, u"mcpEditorName"_qs)->setProperty("text", u"fetch"_qs);
        test::visibleItem(&window, u"mcpEditorArgs"_qs)->setProperty("text", u"-y @x/fetch"_qs);
        QTRY_VERIFY(test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled());
        click(window, test::visibleItem(&window, u"mcpEditorSave"_qs));
        QTRY_VERIFY2(!page->isEditorOpen(), qPrintable(model.error().value_or(u"-"_qs)));
        // The connectors page turns the message into a toast and clears it.
        QTRY_VERIFY(messages.contains(u"Saved. Connecting to fetch\u2026"_qs));
        QTRY_VERIFY(test::visibleItem(&window, u"mcpServerMark_fetch"_qs));
        QCOMPARE(test::visibleItem(&window, u"mcpServerMark_fetch"_qs)->property("text").toString(),
                 u"Applying…"_qs);
        QVERIFY(!page->isEditorOpen());
        shoot(window, "mcp-pane");

        // Connected at the third poll: the mark goes after 9 seconds.
        const qint64 started = m_clock.monotonicMs();
        const int readsBefore = statusReads();
        for (int poll = 1; poll <= 3; ++poll) {
            QTRY_VERIFY(m_clock.pendingCalls() > 0);
            m_clock.advance(3000);
            QTRY_COMPARE(statusReads(), readsBefore + poll);
        }
        QTRY_VERIFY(!test::visibleItem(&window, u"mcpServerMark_fetch"_qs));
        QCOMPARE(m_clock.monotonicMs() - started, 9000);

        // Deleting through the confirmation.
        click(window, test::visibleItem(&window, u"mcpServerDelete_fetch"_qs));
        QTRY_VERIFY(page->deleteTargetText().size() > 0);
        QObject *dialog = view->findChild<QObject *>(u"confirm_deleteMCPServer"_qs);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::qWait(100);
        click(window, test::visibleItem(&window, u"confirmButton_deleteMCPServer"_qs));
        QTRY_VERIFY(!test::visibleItem(&window, u"mcpServer_fetch"_qs));
        QTRY_VERIFY(!model.isSavingMCP());
        QTRY_VERIFY(!wait(engine.getConfig()).mcpServers->contains(u"fetch"_qs));
        QVERIFY(wait(engine.getConfig()).mcpServers->contains(u"github"_qs));
        QCOMPARE(page->deleteTargetText(), QString());

        // A search that matches nothing shows the no-match block.
        page->setSearchText(u"zzzz"_qs);
        QTRY_VERIFY(test::visibleItem(&window, u"mcpNoMatch"_qs));
        QVERIFY(test::visibleItem(&window, u"mcpClearSearch"_qs));
        click(window, test::visibleItem(&window, u"mcpClearSearch"_qs));
        QTRY_COMPARE(page->searchText(), QString());
        QTRY_VERIFY(test::visibleItem(&window, u"mcpServer_github"_qs));
    }
};

QTEST_MAIN(TestMCPServersView)
#include "tst_mcp_servers_view.moc"
