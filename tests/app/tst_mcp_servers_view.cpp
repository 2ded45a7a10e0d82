// The MCP servers pane end to end against orlo-stub on a manual clock, by
// clicks on the real view: the stand-in's servers listed without
// "playwright", the counters with "Needs attention", a server added through
// the editor saved with its "Connecting" message and its applying mark
// until the third status poll, a deletion through its confirmation reaching
// the stand-in's configuration.

#include "app/connectors/ConnectorProvider.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/mcp/MCPServersPageState.h"
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"

#include "support/ClipChecks.h"
#include "support/IntegrationsPage.h"
#include "support/KeyboardChecks.h"
#include "support/LanguageScope.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/ReadTree.h"
#include "support/SegmentGroup.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QAccessible>
#include <QColor>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>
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

// What reaches the default browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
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
    // Where the item stays: rows added just before may still be moving it.
    static void click(QQuickWindow &window, QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(test::waitSettled(item));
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

    // The MCP servers pane over `model` in a window of its own.
    struct Pane
    {
        QQmlEngine qml;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
        MCPServersPageState *page = nullptr;
    };
    // The pane's model over the stand-in engine.
    std::unique_ptr<IntegrationsViewModel> paneModel()
    {
        return std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(m_engine.port()), std::make_shared<NullBrowser>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms);
    }
    // The pane in a window of `size` (tall enough for every row, unless a
    // case asks for the window's minimum).
    void showPane(Pane &pane, IntegrationsViewModel &model, QSize size = QSize(1400, 2200))
    {
        const QString made =
                test::showIntegrationsView(pane.qml, pane.window, pane.view, &model, size, nullptr,
                                           u"mcp"_qs, u"MCP Servers"_qs);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        QQuickItem *pageItem = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (pageItem = test::itemNamed(pane.view.get(), u"mcpServersPage"_qs)), 20000);
        pane.page = pageItem->property("page").value<MCPServersPageState *>();
        QVERIFY(pane.page);
    }
    static QString textOf(QQuickWindow &window, const QString &name)
    {
        QQuickItem *item = test::visibleItem(&window, name);
        return item ? item->property("text").toString() : QString();
    }
    static void typeInto(QQuickWindow &window, const QString &name, const QString &text)
    {
        QQuickItem *field = test::visibleItem(&window, name);
        QVERIFY(field);
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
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

        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;
        QQuickItem *view = pane.view.get();
        MCPServersPageState *page = pane.page;
        QTRY_COMPARE_WITH_TIMEOUT(page->serverCardsModel()->rowCount(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_github"_qs), 20000);
        QVERIFY(test::visibleItem(&window, u"mcpServer_search"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServer_playwright"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpCounterAttention"_qs), 20000);
        QVERIFY(test::visibleItem(&window, u"mcpIntegrations"_qs));

        QStringList messages;
        connect(&model, &IntegrationsViewModel::saveMessageChanged, this, [&] {
            if (model.saveMessage())
                messages.append(*model.saveMessage());
        });

        // Once the page's own reload has been answered (the browser status
        // follows it), the next status words are the save's.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.requests(u"/chrome/status"_qs).isEmpty(), 20000);

        // Adding through the editor.
        m_engine.controlCall(
                "POST", u"/control/config/mcp-status"_qs,
                R"({"server":"fetch","words":["starting","starting","starting","connected"]})");
        click(window, test::visibleItem(&window, u"mcpAddServer"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        test::visibleItem(&window, u"mcpEditorName"_qs)->setProperty("text", u"fetch"_qs);
        test::visibleItem(&window, u"mcpEditorArgs"_qs)->setProperty("text", u"-y @x/fetch"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled(),
                                 20000);
        click(window, test::visibleItem(&window, u"mcpEditorSave"_qs));
        QTRY_VERIFY2_WITH_TIMEOUT(!page->isEditorOpen(),
                                  qPrintable(model.error().value_or(u"-"_qs)), 20000);
        // The connectors page turns the message into a toast and clears it.
        QTRY_VERIFY_WITH_TIMEOUT(messages.contains(u"Saved. Connecting to fetch\u2026"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServerMark_fetch"_qs), 20000);
        QCOMPARE(test::visibleItem(&window, u"mcpServerMark_fetch"_qs)->property("text").toString(),
                 u"Applying…"_qs);
        QVERIFY(!page->isEditorOpen());
        shoot(window, "mcp-pane");

        // Connected at the third poll: the mark goes after 9 seconds.
        const qint64 started = m_clock.monotonicMs();
        const int readsBefore = statusReads();
        for (int poll = 1; poll <= 3; ++poll) {
            QTRY_VERIFY_WITH_TIMEOUT(m_clock.pendingCalls() > 0, 20000);
            m_clock.advance(3000);
            QTRY_COMPARE_WITH_TIMEOUT(statusReads(), readsBefore + poll, 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"mcpServerMark_fetch"_qs), 20000);
        QCOMPARE(m_clock.monotonicMs() - started, 9000);

        // Deleting through the confirmation.
        click(window, test::visibleItem(&window, u"mcpServerDelete_fetch"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(page->deleteTargetText().size() > 0, 20000);
        QObject *dialog = view->findChild<QObject *>(u"confirm_deleteMCPServer"_qs);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 20000);
        QTest::qWait(100);
        click(window, test::visibleItem(&window, u"confirmButton_deleteMCPServer"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"mcpServer_fetch"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isSavingMCP(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!wait(engine.getConfig()).mcpServers->contains(u"fetch"_qs),
                                 20000);
        QVERIFY(wait(engine.getConfig()).mcpServers->contains(u"github"_qs));
        QCOMPARE(page->deleteTargetText(), QString());

        // A search that matches nothing shows the no-match block.
        page->setSearchText(u"zzzz"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpNoMatch"_qs), 20000);
        QVERIFY(test::visibleItem(&window, u"mcpClearSearch"_qs));
        click(window, test::visibleItem(&window, u"mcpClearSearch"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(page->searchText(), QString(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_github"_qs), 20000);
    }

    // Servers the engine cannot give at all say so in place of the list, in
    // the engine's words, with Retry; the next read that reads them brings
    // the list back.
    void listThatCannotBeReadSaysSo()
    {
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(
                json::parseObject(R"({"mcp_servers":{"github":{"command":"npx"}}})"))));
        m_engine.failNext("GET", u"/config"_qs, 500, R"({"error":"disk on fire"})", 1000);
        auto clearFailures = qScopeGuard([this] { m_engine.clearFailures(); });
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        Pane pane;
        showPane(pane, *owned);
        QQuickWindow &window = pane.window;
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpListFailed"_qs), 20000);
        QCOMPARE(pane.page->loadFailure(), u"Failed to load MCP config: disk on fire"_qs);
        QVERIFY(!test::visibleItem(&window, u"mcpContent"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServer_github"_qs));
        shoot(window, "mcp-failed");

        m_engine.clearFailures();
        click(window, test::visibleItem(&window, u"mcpListFailedRetry"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_github"_qs), 20000);
        QVERIFY(!test::visibleItem(&window, u"mcpListFailed"_qs));
        QCOMPARE(pane.page->loadFailure(), QString());
    }

    // The editor by keys and clicks: the name rules under the field, the
    // transport that decides what Save needs, the environment rows and
    // Escape, which drops the copy.
    void editorInTheWindow()
    {
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(
                R"({"mcp_servers":{"github":{"command":"npx","args":["-y","@x/github"]}}})"))));
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_github"_qs), 20000);
        const QList<MCPServerItem> before = model.mcpServers();

        click(window, test::visibleItem(&window, u"mcpAddServer"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        QCOMPARE(textOf(window, u"mcpEditorTitle"_qs), u"Add MCP Server"_qs);
        QCOMPARE(textOf(window, u"mcpEditorSave"_qs), u"Save & Connect"_qs);
        QCOMPARE(textOf(window, u"mcpEditorCommand"_qs), u"npx"_qs);
        QVERIFY(!test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled()); // no name
        QVERIFY(!test::visibleItem(&window, u"mcpEditorNameError"_qs));

        // Typed capitals are lowered; the underscore is refused.
        typeInto(window, u"mcpEditorName"_qs, u"My_Server"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorName"_qs), u"my_server"_qs, 20000);
        QCOMPARE(textOf(window, u"mcpEditorNameError"_qs),
                 u"Lowercase letters, numbers, and hyphens only"_qs);
        QVERIFY(!test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled());
        test::visibleItem(&window, u"mcpEditorName"_qs)->setProperty("text", u"github"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorNameError"_qs),
                                  u"A server with this name already exists"_qs, 20000);
        test::visibleItem(&window, u"mcpEditorName"_qs)->setProperty("text", u"9-"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"mcpEditorNameError"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled(),
                                 20000);

        // "http": the address is needed even with a command filled in.
        QQuickItem *type = test::visibleItem(&window, u"mcpEditorType"_qs);
        QVERIFY(type);
        QTest::mouseClick(
                &window, Qt::LeftButton, {},
                type->mapToScene(QPointF(type->width() * 0.75, type->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorURL"_qs), 20000);
        QVERIFY(!test::visibleItem(&window, u"mcpEditorCommand"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled());
        typeInto(window, u"mcpEditorURL"_qs, u"https://mcp.example.test"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled(),
                                 20000);

        // Three rows, the middle one removed after its click.
        for (int i = 0; i < 3; ++i)
            click(window, test::visibleItem(&window, u"mcpEditorAddVariable"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorEnvKey_2"_qs), 20000);
        for (int i = 0; i < 3; ++i)
            typeInto(window, u"mcpEditorEnvKey_"_qs + QString::number(i), QString(QChar(u'A' + i)));
        typeInto(window, u"mcpEditorEnvValue_2"_qs, u"s3cret"_qs);
        QCOMPARE(test::visibleItem(&window, u"mcpEditorEnvValue_2"_qs)
                         ->property("displayText")
                         .toString()
                         .contains(u"s3cret"_qs),
                 false);
        click(window, test::visibleItem(&window, u"mcpEditorEnvRemove_1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"mcpEditorEnvKey_2"_qs), 20000);
        QCOMPARE(textOf(window, u"mcpEditorEnvKey_0"_qs), u"A"_qs);
        QCOMPARE(textOf(window, u"mcpEditorEnvKey_1"_qs), u"C"_qs);
        QCOMPARE(pane.page->editor()->server().env.last().value, u"s3cret"_qs);
        shoot(window, "mcp-editor");

        // Escape drops the copy; the model never saw it.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!pane.page->isEditorOpen(), 20000);
        QCOMPARE(model.mcpServers(), before);

        // Editing: the title follows the name.
        pane.page->editServer(before.first().id.toString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorTitle"_qs), u"Edit github"_qs, 20000);
        QCOMPARE(textOf(window, u"mcpEditorSave"_qs), u"Save"_qs);
        QVERIFY(!test::visibleItem(&window, u"mcpEditorNameError"_qs)); // its own name
        test::visibleItem(&window, u"mcpEditorName"_qs)->setProperty("text", QString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorTitle"_qs), u"Edit "_qs, 20000);
        click(window, test::visibleItem(&window, u"mcpEditorCancel"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!pane.page->isEditorOpen(), 20000);
    }

    // The form in a window of the minimum size, with one and with several
    // variables: Cancel and Save show whole inside the sheet without any
    // scrolling, the fields scroll above them with their scroll bar shown,
    // and a form opened again (Edit after a scrolled Add) starts at its
    // title.
    void editorScrollsAboveItsButtons_data()
    {
        QTest::addColumn<int>("variables");
        QTest::newRow("one variable") << 1;
        QTest::newRow("four variables") << 4;
    }
    void editorScrollsAboveItsButtons()
    {
        QFETCH(int, variables);
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(
                R"({"mcp_servers":{"github":{"command":"npx","args":["-y","@x/github"]}}})"))));
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        Pane pane;
        showPane(pane, *owned, QSize(900, 500));
        QQuickWindow &window = pane.window;
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(900, 500), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_github"_qs), 20000);
        pane.page->addServer();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        for (int i = 0; i < variables; ++i)
            pane.page->editor()->addVariable();
        const QString last = u"mcpEditorEnvKey_"_qs + QString::number(variables - 1);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, last), 20000);
        QQuickItem *scroll = test::visibleItem(&window, u"mcpEditorScroll"_qs);
        QVERIFY(scroll && test::waitSettled(scroll));
        QQuickItem *sheet = scroll;
        while (sheet && !sheet->inherits("QQuickPopupItem"))
            sheet = sheet->parentItem();
        QVERIFY(sheet);
        const auto sceneBox = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF inWindow(0, 0, window.width(), window.height());
        QVERIFY(inWindow.contains(sceneBox(sheet)));
        // The form does not fit: it scrolls, and says so.
        QVERIFY(scroll->property("contentHeight").toReal() > scroll->height());
        QQuickItem *bar = nullptr;
        for (QQuickItem *child : scroll->childItems())
            if (child->inherits("QQuickScrollBar"))
                bar = child;
        QVERIFY(bar);
        QVERIFY(bar->isVisible() && bar->opacity() > 0);
        QQuickItem *barHandle = bar->property("contentItem").value<QQuickItem *>();
        QVERIFY(barHandle && barHandle->isVisible() && barHandle->opacity() > 0);
        // Whole inside the sheet, at the top and scrolled to the end alike.
        const auto buttonsShowWhole = [&] {
            for (const QString &name : {u"mcpEditorCancel"_qs, u"mcpEditorSave"_qs}) {
                QQuickItem *button = test::visibleItem(&window, name);
                QVERIFY(button && test::waitSettled(button));
                QVERIFY2(sceneBox(sheet).contains(sceneBox(button)),
                         qPrintable(u"%1 ends at %2 in a sheet down to %3"_qs.arg(name)
                                            .arg(sceneBox(button).bottom())
                                            .arg(sceneBox(sheet).bottom())));
            }
        };
        buttonsShowWhole();
        if (QTest::currentTestFailed())
            return;
        scroll->setProperty("contentY",
                            scroll->property("contentHeight").toReal() - scroll->height());
        buttonsShowWhole();
        if (QTest::currentTestFailed())
            return;
        // No field runs under the scroll bar.
        QQuickItem *key = test::visibleItem(&window, last);
        QQuickItem *value = test::visibleItem(
                &window, u"mcpEditorEnvRemove_"_qs + QString::number(variables - 1));
        QVERIFY(key && value);
        QVERIFY(sceneBox(value).right() <= sceneBox(bar).left());

        // Edit after the scrolled Add: the title shows.
        click(window, test::visibleItem(&window, u"mcpEditorCancel"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!pane.page->isEditorOpen(), 20000);
        for (const MCPServerItem &server : owned->mcpServers())
            if (server.name == u"github")
                pane.page->editServer(server.id.toString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorTitle"_qs), u"Edit github"_qs, 20000);
        QCOMPARE(scroll->property("contentY").toReal(), 0.0);
        QQuickItem *title = test::visibleItem(&window, u"mcpEditorTitle"_qs);
        QVERIFY(title && test::waitSettled(title));
        QVERIFY(sceneBox(scroll).contains(sceneBox(title)));
        click(window, test::visibleItem(&window, u"mcpEditorCancel"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!pane.page->isEditorOpen(), 20000);
    }

    // Add Variable in a window of the minimum size, at the bottom edge of
    // the scrolled form, pressed by a click and from the keyboard: each time
    // the new key field (with the keyboard) shows whole inside the form,
    // its focus glow included, without the person scrolling to it.
    void addedVariableShowsWhole_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("by clicks") << false;
        QTest::newRow("from the keyboard") << true;
    }
    void addedVariableShowsWhole()
    {
        QFETCH(bool, byKeyboard);
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        Pane pane;
        showPane(pane, *owned, QSize(900, 500));
        QQuickWindow &window = pane.window;
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(900, 500), 20000);
        pane.page->addServer();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        QQuickItem *scroll = test::visibleItem(&window, u"mcpEditorScroll"_qs);
        QVERIFY(scroll);
        // The field's glow lies up to 3 outside it.
        constexpr qreal glow = 3;
        for (int at = 0; at < 6; ++at) {
            QQuickItem *add = test::visibleItem(&window, u"mcpEditorAddVariable"_qs);
            QVERIFY(add);
            if (byKeyboard)
                add->forceActiveFocus(Qt::TabFocusReason);
            // The person has scrolled the button to the form's bottom edge:
            // the new row takes its place there.
            if (scroll->property("interactive").toBool()) {
                auto *content = scroll->property("contentItem").value<QQuickItem *>();
                const qreal bottom = add->mapToItem(content, QPointF(0, add->height())).y();
                scroll->setProperty("contentY", std::max(0.0, bottom - scroll->height()));
            }
            QVERIFY(test::waitSettled(add));
            if (byKeyboard)
                QTest::keyClick(&window, Qt::Key_Space);
            else
                click(window, add);
            const QString keyName = u"mcpEditorEnvKey_"_qs + QString::number(at);
            QTRY_VERIFY_WITH_TIMEOUT(window.activeFocusItem()
                                             && window.activeFocusItem()->objectName() == keyName,
                                     20000);
            QQuickItem *key = window.activeFocusItem();
            QVERIFY(test::waitSettled(key));
            QTRY_COMPARE_WITH_TIMEOUT(
                    test::sidesCutOff(key,
                                      QRectF(-glow, -glow, key->width() + 2 * glow,
                                             key->height() + 2 * glow)),
                    QStringList(), 20000);
        }
        QVERIFY(scroll->property("interactive").toBool());
        pane.page->cancelEditor();
    }

    // What a screen reader reads of the form: the sheet by its title, each
    // field with a caption (and the type's group of options) by the caption
    // (not its placeholder), a
    // variable's two fields by their words and its remove button as
    // "Remove"; the type's segments in the group of its caption.
    void editorIsNamedForAScreenReader()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        Pane pane;
        showPane(pane, *owned);
        QQuickWindow &window = pane.window;
        pane.page->addServer();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        pane.page->editor()->addVariable();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorEnvRemove_0"_qs), 20000);
        const auto nameOf = [](QQuickItem *item) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            return face ? face->text(QAccessible::Name) : u"(no interface)"_qs;
        };
        QQuickItem *sheet = test::visibleItem(&window, u"mcpEditorTitle"_qs);
        while (sheet && !sheet->inherits("QQuickPopupItem"))
            sheet = sheet->parentItem();
        QVERIFY(sheet);
        // The sheet's item, a page, is what the tree reads: its title is the
        // sheet's name (the tree takes it once a reader is running).
        QCOMPARE(sheet->property("title").toString(), u"Add MCP Server"_qs);
        const QList<std::pair<QString, QString>> stdio {
                {u"mcpEditorName"_qs, u"Name"_qs},
                {u"mcpEditorType"_qs, u"Type"_qs},
                {u"mcpEditorCommand"_qs, u"Command"_qs},
                {u"mcpEditorArgs"_qs, u"Args"_qs},
                {u"mcpEditorEnvKey_0"_qs, u"KEY"_qs},
                {u"mcpEditorEnvValue_0"_qs, u"value"_qs},
                {u"mcpEditorEnvRemove_0"_qs, u"Remove"_qs},
                {u"mcpEditorContext"_qs, u"Context (optional)"_qs}};
        for (const auto &[name, read] : stdio) {
            QQuickItem *item = test::visibleItem(&window, name);
            QVERIFY2(item, qPrintable(name));
            QCOMPARE(nameOf(item), read);
        }
        QCOMPARE(test::segmentsGroupName(test::visibleItem(&window, u"mcpEditorType"_qs)),
                 u"Type"_qs);
        pane.page->editor()->setType(u"http"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorURL"_qs), 20000);
        QCOMPARE(nameOf(test::visibleItem(&window, u"mcpEditorURL"_qs)), u"URL"_qs);
        // A name refused is read out as its message shows, and again with
        // the field when the keyboard comes back to it.
        const QString refused = u"Lowercase letters, numbers, and hyphens only"_qs;
        pane.page->editor()->setName(u"my_server"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorNameError"_qs), 20000);
        QVERIFY2(test::ReadTree(&window).alerts.contains(refused),
                 qPrintable(test::ReadTree(&window).alerts.join(u" | "_qs)));
        QAccessibleInterface *nameField = QAccessible::queryAccessibleInterface(
                test::visibleItem(&window, u"mcpEditorName"_qs));
        QVERIFY(nameField);
        QCOMPARE(nameField->text(QAccessible::Description), refused);
        pane.page->cancelEditor();
    }

    // A variable removed from the keyboard leaves it on the Remove button
    // of the variable now in its place, of the one above when the last
    // went, or on Add Variable when none is left; its ring shows.
    void editorRemoveKeepsTheKeyboard_data()
    {
        QTest::addColumn<int>("variables");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("keyboardOn");
        QTest::newRow("the middle of three") << 3 << 1 << u"mcpEditorEnvRemove_1"_qs;
        QTest::newRow("the last of two") << 2 << 1 << u"mcpEditorEnvRemove_0"_qs;
        QTest::newRow("the only one") << 1 << 0 << u"mcpEditorAddVariable"_qs;
    }
    void editorRemoveKeepsTheKeyboard()
    {
        QFETCH(int, variables);
        QFETCH(int, removed);
        QFETCH(QString, keyboardOn);
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        Pane pane;
        showPane(pane, *owned);
        QQuickWindow &window = pane.window;
        pane.page->addServer();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        for (int i = 0; i < variables; ++i)
            pane.page->editor()->addVariable();
        const QString remove = u"mcpEditorEnvRemove_"_qs + QString::number(removed);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, remove), 20000);
        test::visibleItem(&window, remove)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(pane.page->editor()->server().env.size(), variables - 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), test::visibleItem(&window, keyboardOn),
                                  20000);
        QVERIFY(test::ownRingShows(window.activeFocusItem()));
        pane.page->cancelEditor();
    }

    // The address sheet over the pane: blank text, the rule's refusal under
    // the field, the form error with and without its details, and Cancel
    // while the engine holds the connect, which stops it.
    // The page's header at the width the window's minimum size leaves it
    // (900 less the sidebar), in each language: the subtitle wraps rather
    // than losing its end, and the title stays whole.
    void headerFitsAtTheMinimumSize_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << u"en"_qs;
        QTest::newRow("japanese") << u"ja"_qs;
        QTest::newRow("simplified chinese") << u"zh-Hans"_qs;
    }
    void headerFitsAtTheMinimumSize()
    {
        QFETCH(QString, language);
        const test::LanguageScope inLanguage(language);
        IntegrationsViewModel model(
                std::make_shared<DaemonClient>(m_engine.port()), std::make_shared<NullBrowser>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms);
        Pane pane;
        showPane(pane, model);
        pane.view->setSize(QSizeF(900 - 290, 500 - 30));
        for (const QString name : {u"mcpTitle"_qs, u"mcpSubtitle"_qs}) {
            QQuickItem *text = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((text = test::visibleItem(&pane.window, name)), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(!text->property("truncated").toBool(),
                                      qPrintable(text->property("text").toString()), 20000);
        }
    }

    // The form's title over a server with a long name, in a window of the
    // minimum size, in each language: the name is cut short inside the
    // title, and the words around it ("Edit", "を編集") show whole.
    void editorTitleKeepsItsWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("english") << u"en"_qs << u"Edit "_qs << QString();
        QTest::newRow("japanese") << u"ja"_qs << QString() << u" を編集"_qs;
        QTest::newRow("simplified chinese") << u"zh-Hans"_qs << u"编辑 "_qs << QString();
    }
    void editorTitleKeepsItsWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const test::LanguageScope inLanguage(language);
        const QString name = u"a-remote-knowledge-base-server-with-a-very-long-name-indeed"_qs;
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(
                uR"({"mcp_servers":{"%1":{"command":"npx"}}})"_qs.arg(name).toUtf8()))));
        const auto removed = qScopeGuard([&] {
            GlobalConfig gone;
            gone.mcpServerReplacements = MCPServerReplacementMap {{name, std::nullopt}};
            wait(engine.patchConfig(std::move(gone)));
        });
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        Pane pane;
        showPane(pane, *owned, QSize(900, 500));
        QQuickWindow &window = pane.window;
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(900, 500), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_"_qs + name), 20000);
        const QList<MCPServerItem> servers = owned->mcpServers();
        const auto server =
                std::find_if(servers.cbegin(), servers.cend(),
                             [&](const MCPServerItem &item) { return item.name == name; });
        QVERIFY(server != servers.cend());
        pane.page->editServer(server->id.toString());
        QQuickItem *title = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((title = test::visibleItem(&window, u"mcpEditorTitle"_qs)), 20000);
        QVERIFY(test::waitForPlacement(title));
        const QString shown = title->property("text").toString();
        QVERIFY2(shown.startsWith(before) && shown.endsWith(after), qPrintable(shown));
        QVERIFY2(shown.contains(u'\u2026'), qPrintable(shown)); // the name was cut
        QVERIFY2(!title->property("truncated").toBool(), qPrintable(shown));
        pane.page->cancelEditor();
    }

    void addressSheetInTheWindow()
    {
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;

        pane.page->toggleIntegration(u"shopify"_qs, true);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"integrationAddressField"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"integrationAddressTitle"_qs),
                                  u"Connect Shopify"_qs, 20000);
        QQuickItem *proceed = test::visibleItem(&window, u"integrationAddressContinue"_qs);
        QVERIFY(!proceed->isEnabled());
        typeInto(window, u"integrationAddressField"_qs, u"   "_qs);
        QVERIFY(!proceed->isEnabled());
        // Return in the field still submits, and the field says why.
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"integrationAddressHint"_qs), u"Required"_qs,
                                  20000);
        QCOMPARE(test::visibleItem(&window, u"integrationAddressHint"_qs)
                         ->property("color")
                         .value<QColor>()
                         .rgba(),
                 design::Theme::shared().vdDestructive().rgba());

        // A form error alone shows no details; with a detail it does.
        model.setConnectParamFormError(u"Connection failed — please try again later"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"integrationAddressFormError"_qs),
                                 20000);
        QVERIFY(!test::visibleItem(&window, u"integrationAddressDetails"_qs));
        model.setConnectParamFormErrorDetail(QString());
        QVERIFY(!test::visibleItem(&window, u"integrationAddressDetails"_qs));
        model.setConnectParamFormErrorDetail(QStringList(40, u"engine said no"_qs).join(u'\n'));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"integrationAddressDetails"_qs),
                                 20000);
        QVERIFY(!test::visibleItem(&window, u"integrationAddressDetailArea"_qs));
        click(window, test::visibleItem(&window, u"integrationAddressDetails"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"integrationAddressDetailArea"_qs),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
                test::visibleItem(&window, u"integrationAddressDetailArea"_qs)->height() <= 120,
                20000);
        shoot(window, "address-sheet-error");

        // Continue submits; the held connect shows "Connecting…".
        m_engine.hold(u"shopify-connect"_qs, u"POST"_qs, u"/integrations/shopify/connect"_qs);
        QQuickItem *field = test::visibleItem(&window, u"integrationAddressField"_qs);
        field->setProperty("text", QString());
        typeInto(window, u"integrationAddressField"_qs, u"https://admin.shopify.com/store/acme"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(proceed->isEnabled(), 20000);
        click(window, proceed);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"integrationAddressContinue"_qs),
                                  u"Connecting…"_qs, 20000);
        QVERIFY(!proceed->isEnabled());
        QVERIFY(test::visibleItem(&window, u"integrationAddressSpinner"_qs));
        QCOMPARE(model.connectParamValue(), u"acme"_qs);
        QVERIFY(!test::visibleItem(&window, u"integrationAddressFormError"_qs));
        shoot(window, "address-sheet-connecting");

        click(window, test::visibleItem(&window, u"integrationAddressCancel"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"integrationAddressField"_qs), 20000);
        QCOMPARE(model.integrationFlowStates().value(u"shopify"_qs),
                 IntegrationFlowState::reconnectable(IntegrationReconnectReason::cancelled));
        QCOMPARE(model.connectingIntegrationProvider(), std::nullopt);
        QCOMPARE(model.connectParamValue(), QString());
        QVERIFY(!model.connectParamIsReconnect());
        m_engine.release(u"shopify-connect"_qs);

        // Escape is Cancel too.
        pane.page->toggleIntegration(u"shopify"_qs, true);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"integrationAddressField"_qs), 20000);
        QTest::qWait(100);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!model.connectParamProvider(), 20000);
    }

    // The app integration cards by clicks (near the top: the window is
    // taller than the screen): a connected service switched
    // off is deleted; a service turned on waits with "Cancel" while the
    // others without a connection are held; "Cancel" ends the wait.
    void integrationCardsInTheWindow()
    {
        m_engine.controlCall("DELETE", u"/control/integrations"_qs);
        m_engine.controlCall("POST", u"/control/integrations/connections"_qs,
                             R"({"connections":[{"id":"n1","provider":"notion",)"
                             R"("status":"active","display_name":"Team Notion"}]})");
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpIntegrationStatus_notion"_qs), u"Ready"_qs,
                                  20000);
        // The page turns each message into a toast and clears it at once:
        // what was said is caught as it is set.
        QStringList messages;
        connect(&model, &IntegrationsViewModel::saveMessageChanged, this, [&] {
            if (model.saveMessage())
                messages.append(*model.saveMessage());
        });
        // The page's loads have answered before the first click.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QTest::qWait(300);
        QTest::mouseMove(&window, QPoint(5, 5));
        QCOMPARE(textOf(window, u"mcpIntegrationTitle_notion"_qs), u"Team Notion"_qs);
        QCOMPARE(test::visibleItem(&window, u"mcpIntegrationStatus_notion"_qs)
                         ->property("color")
                         .value<QColor>()
                         .rgba(),
                 design::Theme::shared().vdSuccess().rgba());

        // The cards change as the page's loads answer: a click that meets
        // a switch between two states is clicked again.
        const auto clickUntil = [&window](const QString &name, const auto &done) {
            for (int attempt = 0; attempt < 20 && !done(); ++attempt) {
                if (QQuickItem *item = test::visibleItem(&window, name))
                    QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(item));
                for (int wait = 0; wait < 10 && !done(); ++wait)
                    QTest::qWait(50);
            }
            return done();
        };
        QVERIFY(clickUntil(u"mcpIntegrationSwitch_figma"_qs,
                           [&model] { return model.connectingIntegrationProvider().has_value(); }));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpIntegrationCancel_figma"_qs),
                                 20000);
        QCOMPARE(textOf(window, u"mcpIntegrationStatus_figma"_qs),
                 u"Waiting for authorization…"_qs);
        QVERIFY(!test::visibleItem(&window, u"mcpIntegrationSwitch_asana"_qs)->isEnabled());
        QVERIFY(test::visibleItem(&window, u"mcpIntegrationSwitch_notion"_qs)->isEnabled());
        shoot(window, "integration-cards-waiting");
        QVERIFY(clickUntil(u"mcpIntegrationCancel_figma"_qs,
                           [&model] { return !model.connectingIntegrationProvider(); }));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpIntegrationReconnect_figma"_qs),
                                 20000);
        QVERIFY(test::visibleItem(&window, u"mcpIntegrationSwitch_asana"_qs)->isEnabled());

        QVERIFY(clickUntil(u"mcpIntegrationSwitch_notion"_qs,
                           [&model] { return model.integrations().isEmpty(); }));
        QTRY_VERIFY_WITH_TIMEOUT(messages.contains(u"Integration disconnected"_qs), 20000);
        QVERIFY(model.integrations().isEmpty());
        QCOMPARE(textOf(window, u"mcpIntegrationTitle_notion"_qs), u"Notion"_qs);
        QCOMPARE(test::visibleItem(&window, u"mcpIntegrationSwitch_notion"_qs)
                         ->property("checked")
                         .toBool(),
                 false);
        int deletes = 0;
        for (const QJsonValue &request : m_engine.requests(u"/integrations/n1"_qs))
            deletes += request.toObject().value(u"method").toString() == u"DELETE";
        QCOMPARE(deletes, 1);
    }

    // Every state a card can show, side by side: ready, waiting with
    // "Cancel", reconnectable, syncing with its spinner, a tool retry after
    // a connect and after a disconnect, and an address provider held back by
    // an engine that takes no connect parameters.
    void integrationCardStatesInTheWindow()
    {
        using State = IntegrationFlowState;
        using Context = IntegrationToolRefreshContext;
        m_engine.controlCall("DELETE", u"/control/integrations"_qs);
        m_engine.controlCall(
                "POST", u"/control/integrations/connections"_qs,
                R"({"connections":[{"id":"n1","provider":"notion","status":"active"},)"
                R"({"id":"l1","provider":"linear","status":"active"},)"
                R"({"id":"g1","provider":"github","status":"active","display_name":""},)"
                R"({"id":"a1","provider":"asana","status":"active"}]})");
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpIntegrationStatus_notion"_qs), u"Ready"_qs,
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QTest::qWait(300);

        model.updateConnectParamsSupport(true, {});
        QHash<QString, IntegrationFlowState> states = model.integrationFlowStates();
        states.insert(u"linear"_qs, State::syncingTools(Context::connected));
        states.insert(u"github"_qs, State::needsToolRetry(Context::connected));
        states.insert(u"gitlab"_qs, State::needsToolRetry(Context::disconnected));
        states.insert(u"asana"_qs, State::reconnectable(IntegrationReconnectReason::revoked));
        states.insert(u"figma"_qs, State::waitingForAuthorization());
        states.insert(u"shopify"_qs, State::reconnectable(IntegrationReconnectReason::failed));
        model.setIntegrationFlowStates(states);

        const auto shown = [&window](const QString &name) {
            return test::visibleItem(&window, name) != nullptr;
        };
        const auto switchOf = [&window](const QString &provider) {
            return test::visibleItem(&window, u"mcpIntegrationSwitch_"_qs + provider);
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"mcpIntegrationSpinner_linear"_qs), 20000);
        QVERIFY(!switchOf(u"linear"_qs)->isEnabled());
        QVERIFY(switchOf(u"linear"_qs)->property("checked").toBool());
        QVERIFY(shown(u"mcpIntegrationRetry_github"_qs));
        QVERIFY(switchOf(u"github"_qs)->isEnabled());
        QCOMPARE(textOf(window, u"mcpIntegrationTitle_github"_qs), u"GitHub"_qs);
        QVERIFY(shown(u"mcpIntegrationRetry_gitlab"_qs));
        QVERIFY(!switchOf(u"gitlab"_qs)->isEnabled());
        QVERIFY(shown(u"mcpIntegrationReconnect_asana"_qs));
        QVERIFY(switchOf(u"asana"_qs)->property("checked").toBool());
        QVERIFY(shown(u"mcpIntegrationCancel_figma"_qs));
        QVERIFY(switchOf(u"figma"_qs)->property("checked").toBool());
        QVERIFY(!shown(u"mcpIntegrationSpinner_notion"_qs));
        QVERIFY(!shown(u"mcpIntegrationRetry_notion"_qs));
        // Held by the engine: no switch, and Reconnect shown but disabled.
        QCOMPARE(textOf(window, u"mcpIntegrationStatus_shopify"_qs),
                 u"Update the engine to connect"_qs);
        QVERIFY(!switchOf(u"shopify"_qs)->isEnabled());
        QVERIFY(!test::visibleItem(&window, u"mcpIntegrationReconnect_shopify"_qs)->isEnabled());

        const design::Theme &palette = design::Theme::shared();
        const auto tone = [&window](const QString &provider) {
            return test::visibleItem(&window, u"mcpIntegrationStatus_"_qs + provider)
                    ->property("color")
                    .value<QColor>()
                    .rgba();
        };
        QCOMPARE(tone(u"notion"_qs), palette.vdSuccess().rgba());
        QCOMPARE(tone(u"linear"_qs), palette.vdWarning().rgba());
        QCOMPARE(tone(u"figma"_qs), palette.vdWarning().rgba());
        QCOMPARE(tone(u"asana"_qs), palette.vdDestructive().rgba());
        QCOMPARE(tone(u"clickup"_qs), palette.vdTextSecondary().rgba());
        shoot(window, "integration-card-states");
    }

    // The cards over the model's values: colours, warnings and hints, the
    // built-in guide card with its link, and the double click and menu of
    // the servers that are not built in.
    void cardsInTheWindow()
    {
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(
                R"({"mcp_servers":{"github":{"command":"npx","args":["-y","@x/github"],"env":{"GITHUB_TOKEN":""}},"search":{"command":"uvx","args":["search-mcp"]},"remote":{"type":"http","url":""},"intercom":{"command":"npx","args":["intercom-mcp"]}}})"))));
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_intercom"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(statusReads() > 0, 20000);
        QTest::qWait(200);

        QList<MCPServerItem> servers = model.mcpServers();
        for (MCPServerItem &server : servers) {
            server.isBuiltin = server.name == u"intercom";
            server.disabled = server.name == u"search";
        }
        model.setMcpServers(servers);
        model.setMcpStatus({{u"github"_qs, u"connected"_qs}, {u"remote"_qs, u"error"_qs}});
        model.setEnablingServers({u"search"_qs});
        model.setEnablingTimedOutServers({u"remote"_qs});
        const design::Theme &theme = design::Theme::shared();
        const auto colour = [&window](const QString &name) {
            QQuickItem *item = test::visibleItem(&window, name);
            return item ? item->property("color").value<QColor>().rgba() : 0u;
        };
        QTRY_COMPARE_WITH_TIMEOUT(colour(u"mcpServerDot_github"_qs), theme.vdSuccess().rgba(),
                                  20000);
        QCOMPARE(colour(u"mcpServerDot_remote"_qs), theme.vdDestructive().rgba());
        QVERIFY(test::visibleItem(&window, u"mcpServerMissing_github"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServerMissing_search"_qs));
        QCOMPARE(textOf(window, u"mcpServerDetail_github"_qs), u"@x/github"_qs);
        QCOMPARE(textOf(window, u"mcpServerDetail_remote"_qs), u"No URL configured"_qs);
        // Enabling a disabled server: its hint, and the switch shows on.
        QCOMPARE(
                test::visibleItem(&window, u"mcpServerMark_search"_qs)->property("text").toString(),
                u"Waiting for sign-in in the browser…"_qs);
        QVERIFY(test::visibleItem(&window, u"mcpServerSwitch_search"_qs)
                        ->property("checked")
                        .toBool());
        QVERIFY(test::visibleItem(&window, u"mcpServerRetry_remote"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServerMark_remote"_qs));
        // Applying wins over the time-out, without Retry.
        model.setApplyingServers({u"remote"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServerMark_remote"_qs), 20000);
        QVERIFY(!test::visibleItem(&window, u"mcpServerRetry_remote"_qs));
        model.setApplyingServers({});
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServerRetry_remote"_qs), 20000);

        // The built-in card: the guide and the switch only.
        QVERIFY(!test::visibleItem(&window, u"mcpServerEdit_intercom"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServerDelete_intercom"_qs));
        QVERIFY(!test::visibleItem(&window, u"mcpServerGuide_github"_qs));
        QVERIFY(test::visibleItem(&window, u"mcpServerSwitch_intercom"_qs));
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(u"https"_qs, &recorder, "open");
        click(window, test::visibleItem(&window, u"mcpServerGuide_intercom"_qs));
        QDesktopServices::unsetUrlHandler(u"https"_qs);
        QCOMPARE(recorder.opened.size(), 1);
        QCOMPARE(recorder.opened.first(), setupGuideURL(u"intercom"_qs));
        QVERIFY(recorder.opened.first().path().endsWith(u"/help/intercom/"));
        QQuickItem *intercom = test::visibleItem(&window, u"mcpServer_intercom"_qs);
        QTest::mouseDClick(&window, Qt::LeftButton, {}, test::centreOf(intercom));
        test::runQueuedWork();
        QVERIFY(!pane.page->isEditorOpen());
        shoot(window, "mcp-cards");

        // Double click and the menu on a card that is not built in.
        QQuickItem *github = test::visibleItem(&window, u"mcpServer_github"_qs);
        const QPoint blank = github->mapToScene(QPointF(github->width() * 0.5, 8)).toPoint();
        QTest::mouseDClick(&window, Qt::LeftButton, {}, blank);
        QTRY_VERIFY_WITH_TIMEOUT(pane.page->isEditorOpen(), 20000);
        QCOMPARE(pane.page->editingServer()->name, u"github"_qs);
        pane.page->cancelEditor();
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"mcpEditorName"_qs), 20000);
        QTest::mouseClick(&window, Qt::RightButton, {}, blank);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServerMenuDelete_github"_qs),
                                 20000);
        click(window, test::visibleItem(&window, u"mcpServerMenuDelete_github"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(pane.page->deleteTargetText(), servers.first().id.toString(),
                                  20000);
        pane.page->dismissDelete();
    }

    // Last: the server it adds stays in the stand-in's configuration.
    // A stored name with capitals (imported as "GitHub") opens as it is:
    // the field shows it with the name message, Save stays disabled and
    // nothing renames the server. A command of blanks alone keeps Save
    // disabled too.
    void editorKeepsAStoredCapitalisedName()
    {
        DaemonClient engine(m_engine.port());
        wait(engine.patchConfig(GlobalConfig::fromJson(json::parseObject(
                R"({"mcp_servers":{"GitHub":{"command":"npx","args":["-y","@x/github"]}}})"))));
        const std::unique_ptr<IntegrationsViewModel> owned = paneModel();
        IntegrationsViewModel &model = *owned;
        Pane pane;
        showPane(pane, model);
        QQuickWindow &window = pane.window;
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpServer_GitHub"_qs), 20000);
        const QList<MCPServerItem> before = model.mcpServers();
        const auto held = std::find_if(before.cbegin(), before.cend(),
                                       [](const MCPServerItem &s) { return s.name == u"GitHub"; });
        QVERIFY(held != before.cend());

        pane.page->editServer(held->id.toString());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorTitle"_qs), u"Edit GitHub"_qs, 20000);
        QCOMPARE(textOf(window, u"mcpEditorName"_qs), u"GitHub"_qs);
        QCOMPARE(pane.page->editor()->name(), u"GitHub"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorNameError"_qs),
                                  u"Lowercase letters, numbers, and hyphens only"_qs, 20000);
        QVERIFY(!test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled());
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(pane.page->isEditorOpen());
        shoot(window, "mcp-editor-capitals");

        // One more letter typed lowers the whole name, which may be saved.
        typeInto(window, u"mcpEditorName"_qs, u"x"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window, u"mcpEditorName"_qs), u"githubx"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled(),
                                 20000);

        // A command of blanks alone: Save disabled, Return does nothing.
        test::visibleItem(&window, u"mcpEditorCommand"_qs)->setProperty("text", u"   "_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"mcpEditorSave"_qs)->isEnabled(),
                                 20000);
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(pane.page->isEditorOpen());
        shoot(window, "mcp-editor-blank-command");

        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!pane.page->isEditorOpen(), 20000);
        QCOMPARE(model.mcpServers(), before);
        QVERIFY(wait(engine.getConfig()).mcpServers->contains(u"GitHub"_qs));
    }
};

QTEST_MAIN(TestMCPServersView)
#include "tst_mcp_servers_view.moc"
