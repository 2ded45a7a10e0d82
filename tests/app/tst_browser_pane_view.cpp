// The browser pane and the browser setup sheet drawn for real: the cards
// side by side from 900 points and stacked below, the pill and the Chrome
// row showing one status text, Cancel during a running step bringing back
// the enable button, the keep-alive switch showing the model's value; the
// sheet's footer leaving once, with Skip for Now while not finished.

#include "app/browsersetup/BrowserSetupSheetState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"

#include "support/KeyboardChecks.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using Kind = BrowserSetupState::Kind;

namespace {

class NullBrowser final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

MCPServerItem playwrightRow()
{
    MCPServerItem item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("playwright");
    item.command = QStringLiteral("playwright-mcp");
    return item;
}

} // namespace

class TestBrowserPaneView : public QObject
{
    Q_OBJECT

    vantor::test::StubEngineProcess m_engine;
    platform::ManualClock m_clock;

    std::unique_ptr<IntegrationsViewModel> makeModel(QObject *parent = nullptr)
    {
        return std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(m_engine.port()), std::make_shared<NullBrowser>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms, parent);
    }
    static void click(QQuickWindow &window, QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(&window, Qt::LeftButton, {}, vantor::test::centreOf(item));
    }
    static QString textOf(QQuickWindow &window, const QString &name)
    {
        QQuickItem *item = vantor::test::visibleItem(&window, name);
        return item ? item->property("text").toString() : QString();
    }

    // With VANTOR_BROWSER_SCREENSHOT_DIR set: the window, light and dark.
    static void shoot(QQuickWindow &window, const QByteArray &name)
    {
        const QByteArray folder = qgetenv("VANTOR_BROWSER_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QString base = QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name);
        window.setColor(design::Theme::shared().vdSurfaceSecondary());
        QTest::qWait(300);
        window.grabWindow().save(base + u".png"_qs);
        design::Theme::shared().setAppearanceOverride(1);
        window.setColor(design::Theme::shared().vdSurfaceSecondary());
        QTest::qWait(300);
        window.grabWindow().save(base + u"-dark.png"_qs);
        design::Theme::shared().setAppearanceOverride(-1);
        QTest::qWait(100);
    }

    struct Pane
    {
        QQmlEngine qml;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
    };
    void showPane(Pane &pane, IntegrationsViewModel &model, qreal width)
    {
        pane.qml.addImportPath(u"qrc:/"_qs);
        pane.window.resize(int(width) + 10, 1200);
        QQmlComponent component(&pane.qml,
                                QUrl(u"qrc:/Vantor/App/connectors/IntegrationsView.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        pane.view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"viewModel"_qs, QVariant::fromValue<QObject *>(&model)},
                 {u"pane"_qs, u"browser"_qs},
                 {u"title"_qs, u"Browser"_qs}})));
        QVERIFY(pane.view);
        pane.view->setParentItem(pane.window.contentItem());
        pane.view->setSize(QSizeF(width, 1200));
        pane.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.window));
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&pane.window, u"browserPane"_qs), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
    }

    void cleanup() { BrowserSetupSheetState::setModelFactory({}); }

    void cardsFollowTheOfferedWidth()
    {
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        Pane pane;
        showPane(pane, *model, 900);
        QQuickItem *browser = vantor::test::visibleItem(&pane.window, u"browserPane"_qs);
        QCOMPARE(browser->width(), 900.0);
        QVERIFY(vantor::test::visibleItem(&pane.window, u"browserCardsSideBySide"_qs));
        QQuickItem *connection =
                vantor::test::visibleItem(&pane.window, u"browserConnectionCard"_qs);
        QQuickItem *profile = vantor::test::visibleItem(&pane.window, u"browserProfileCard"_qs);
        QVERIFY(connection && profile);
        QCOMPARE(connection->y(), profile->y());
        QVERIFY(profile->x() > connection->x());

        pane.view->setWidth(899.5);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&pane.window, u"browserCardsStacked"_qs),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(profile->y() > connection->y(), 20000);
        QCOMPARE(profile->x(), connection->x());
    }

    void statusTextAndCancel()
    {
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        Pane pane;
        showPane(pane, *model, 1000);
        QCOMPARE(textOf(pane.window, u"browserStatusPillText"_qs), u"Not configured"_qs);
        // Nothing configured: the enable button alone, and the placeholder.
        QVERIFY(vantor::test::visibleItem(&pane.window, u"browserEnableButton"_qs));
        QVERIFY(vantor::test::visibleItem(&pane.window, u"browserProfilePlaceholder"_qs));
        QVERIFY(!vantor::test::visibleItem(&pane.window, u"browserKeepAliveSwitch"_qs));

        model->setBrowserSetupState({Kind::installingPlaywright, {}});
        model->setBrowserSetupStepLabel(u"Installing Playwright MCP..."_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::visibleItem(&pane.window, u"browserCancelSetupButton"_qs), 20000);
        QCOMPARE(textOf(pane.window, u"browserStatusPillText"_qs),
                 u"Installing Playwright MCP..."_qs);
        QCOMPARE(textOf(pane.window, u"browserChromeRowStatus"_qs),
                 u"Installing Playwright MCP..."_qs);
        click(pane.window, vantor::test::visibleItem(&pane.window, u"browserCancelSetupButton"_qs));
        QCOMPARE(model->browserSetupState().kind, Kind::idle);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&pane.window, u"browserEnableButton"_qs),
                                 20000);

        // Configured and connected: the ready block and the settings.
        model->setMcpServers({playwrightRow()});
        model->setMcpStatus({{u"playwright"_qs, u"connected"_qs}});
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::visibleItem(&pane.window, u"browserPaneSetup_connected"_qs), 20000);
        QCOMPARE(textOf(pane.window, u"browserStatusPillText"_qs), u"Connected to Chrome"_qs);
        QQuickItem *keepAlive =
                vantor::test::visibleItem(&pane.window, u"browserKeepAliveSwitch"_qs);
        QVERIFY(keepAlive);
        QCOMPARE(keepAlive->property("checked").toBool(), false);
        QQuickItem *refresh =
                vantor::test::visibleItem(&pane.window, u"browserRefreshCloneButton"_qs);
        QVERIFY(refresh);
        QCOMPARE(refresh->isEnabled(), false);

        // An info button toggles the page's flag that opens its popover.
        QObject *page = pane.view->property("page").value<QObject *>();
        QVERIFY(page);
        QCOMPARE(page->property("showChromeInfo").toBool(), false);
        click(pane.window, vantor::test::visibleItem(&pane.window, u"browserChromeInfoButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(page->property("showChromeInfo").toBool(), true, 20000);
        QCOMPARE(page->property("showKeepAliveInfo").toBool(), false);
    }

    void sheetSkipLeavesOnce()
    {
        BrowserSetupSheetState::setModelFactory(
                [this](QObject *parent) { return makeModel(parent).release(); });
        QQmlEngine qml;
        qml.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 700);
        QQmlComponent component(&qml,
                                QUrl(u"qrc:/Vantor/App/browsersetup/BrowserSetupSheet.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
                {{u"parent"_qs, QVariant::fromValue<QObject *>(window.contentItem())}}));
        QVERIFY(sheet);
        QSignalSpy completed(sheet.get(), SIGNAL(completed()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        sheet->setProperty("visible", true);
        QQuickItem *footer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (footer = vantor::test::visibleItem(&window, u"browserSetupFooterButton"_qs)),
                20000);
        QCOMPARE(footer->property("text").toString(), u"Skip for Now"_qs);
        QVERIFY(vantor::test::visibleItem(&window, u"browserSheetSetup_enable"_qs));
        shoot(window, "browser-sheet");
        click(window, footer);
        QCOMPARE(completed.count(), 1);
    }

    // Opened, the sheet has the keyboard on its first step, Enable, ringed;
    // Tab goes on to Skip for Now and round inside the sheet, never to the
    // page behind it; each reads as a named button, and Space or Return
    // presses it. Escape leaves the step where it is (the sequence goes on
    // only by Skip for Now or Done).
    void sheetFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void sheetFromTheKeyboard()
    {
        QFETCH(int, key);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        BrowserSetupSheetState::setModelFactory(
                [this](QObject *parent) { return makeModel(parent).release(); });
        QQmlEngine qml;
        qml.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 700);
        QQmlComponent page(&qml);
        page.setData("import Vantor.Design\nVdButton { text: \"Page\" }",
                     QUrl(u"qrc:/page.qml"_qs));
        std::unique_ptr<QQuickItem> behind(qobject_cast<QQuickItem *>(page.create()));
        QVERIFY2(behind, qPrintable(page.errorString()));
        behind->setParentItem(window.contentItem());
        QQmlComponent component(&qml,
                                QUrl(u"qrc:/Vantor/App/browsersetup/BrowserSetupSheet.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
                {{u"parent"_qs, QVariant::fromValue<QObject *>(window.contentItem())}}));
        QVERIFY(sheet);
        QSignalSpy completed(sheet.get(), SIGNAL(completed()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), 20000);
        behind->forceActiveFocus(Qt::TabFocusReason);
        sheet->setProperty("visible", true);
        QQuickItem *footer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (footer = vantor::test::visibleItem(&window, u"browserSetupFooterButton"_qs)),
                20000);
        QQuickItem *enable = vantor::test::visibleItem(&window, u"browserEnableButton"_qs);
        QVERIFY(enable);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), enable, 20000);

        const QList<QQuickItem *> path {enable, footer, enable};
        const QStringList names {qtTrId("Enable Browser Automation"), qtTrId("Skip for Now"),
                                 qtTrId("Enable Browser Automation")};
        for (int step = 0; step < path.size(); ++step) {
            if (step > 0)
                QTest::keyClick(&window, Qt::Key_Tab);
            QQuickItem *focused = window.activeFocusItem();
            QCOMPARE(focused, path[step]);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Button);
            QCOMPARE(face->text(QAccessible::Name), names[step]);
            QVERIFY2(vantor::test::ownRingShows(focused), qPrintable(names[step]));
        }
        QTest::keyClick(&window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(window.activeFocusItem(), footer);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(sheet->property("visible").toBool());
        QCOMPARE(window.activeFocusItem(), footer);
        QTest::keyClick(&window, Qt::Key(key));
        QCOMPARE(completed.count(), 1);
    }
};

QTEST_MAIN(TestBrowserPaneView)
#include "tst_browser_pane_view.moc"
