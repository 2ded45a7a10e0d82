// The browser pane and the browser setup sheet drawn for real: the cards
// side by side from 900 points and stacked below, the pill and the Chrome
// row showing one status text, Cancel during a running step bringing back
// the enable button, the keep-alive switch showing the model's value; the
// sheet's footer leaving once, with Skip for Now while not finished; every
// setup step walked from the keyboard, in the sheet and in the pane.

#include "app/browsersetup/BrowserSetupSheetState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/shell/AppSetup.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"

#include "support/IntegrationsPage.h"
#include "support/KeyboardChecks.h"
#include "support/ReadTree.h"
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

#include <functional>

// Loads the real QML through the imported plugins and drives it with view models whose state the
// tests set by hand, so a setup step can be shown without doing its work. One stub engine process
// serves all the tests, so initTestCase has to start it before a model is made on its port. The
// pane is given its model, while the sheet builds its own through a factory that has to be
// installed before the component is created. A test then waits for a drawn item by its object
// name, acts with the mouse or the keyboard, and compares what is drawn, focused or read aloud.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using Kind = BrowserSetupState::Kind;

namespace {

// Addresses the view model asks to have opened are dropped here, so a test run brings up no web
// page through this interface.
class NullBrowser final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

// The name is the same text that statusTextAndCancel uses as its key in setMcpStatus, so keep the
// two alike. A new id is made on each call, so two rows from here are different servers.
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
    // The sleeper of each model is built on this clock and no test here moves it. The waits of the
    // tests themselves, QTRY and qWait, run on real time and don't depend on it.
    platform::ManualClock m_clock;

    // The engine must already run, because its port is read here. Without a parent the returned
    // pointer is the sole owner. A caller that passes a parent has to release the pointer, as the
    // sheet factories do, because a QObject parent deletes its children and the model would
    // otherwise have two owners.
    std::unique_ptr<IntegrationsViewModel> makeModel(QObject *parent = nullptr)
    {
        return std::make_unique<IntegrationsViewModel>(
                std::make_shared<DaemonClient>(m_engine.port()), std::make_shared<NullBrowser>(),
                std::make_shared<ContinuousIntegrationSleeper>(m_clock), 200, 3000ms, parent);
    }
    // A null item fails the test here and sends no click. QVERIFY returns from this helper alone,
    // so the caller's next lines still run.
    static void click(QQuickWindow &window, QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(&window, Qt::LeftButton, {}, vantor::test::centreOf(item));
    }
    // An item that isn't visible gives an empty string, as does one with no text property. The
    // caller's QCOMPARE then fails with both texts shown instead of the test crashing on a null
    // pointer.
    static QString textOf(QQuickWindow &window, const QString &name)
    {
        QQuickItem *item = vantor::test::visibleItem(&window, name);
        return item ? item->property("text").toString() : QString();
    }

    // With VANTOR_BROWSER_SCREENSHOT_DIR set: the window, light and dark.
    static void shoot(QQuickWindow &window, const QByteArray &name)
    {
        // An unset variable and an empty one both end the function here, before the waits below,
        // so an ordinary run loses no time to pictures.
        const QByteArray folder = qgetenv("VANTOR_BROWSER_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QString base = QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name);
        // The window's own background is not part of the QML drawn in it, so it takes the theme's
        // surface colour by hand, and again after the appearance changes.
        window.setColor(design::Theme::shared().vdSurfaceSecondary());
        QTest::qWait(300);
        window.grabWindow().save(base + u".png"_qs);
        // The override has to come before the next setColor, which reads the colour from the theme
        // as it is at that moment.
        design::Theme::shared().setAppearanceOverride(1);
        window.setColor(design::Theme::shared().vdSurfaceSecondary());
        QTest::qWait(300);
        window.grabWindow().save(base + u"-dark.png"_qs);
        // The theme is one shared object, so the override of 1 would carry over into the tests
        // that follow. The short wait lets the window be drawn again before the caller goes on to
        // click in it.
        design::Theme::shared().setAppearanceOverride(-1);
        QTest::qWait(100);
    }

    // Members are destroyed in reverse order, so the view goes first, then the window, then the
    // engine that the view's QML runs in. Keep the view last.
    struct Pane
    {
        QQmlEngine qml;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
    };
    // The view works on the caller's model, so callers declare the model before the Pane and the
    // view is gone before the model is. The height is fixed at 1200, and the width is what the
    // tests vary.
    void showPane(Pane &pane, IntegrationsViewModel &model, qreal width)
    {
        const QString made = test::showIntegrationsView(pane.qml, pane.window, pane.view, &model,
                                                        QSizeF(width, 1200), nullptr, u"browser"_qs,
                                                        u"Browser"_qs);
        // The helper hands back its error as text, and an empty string means that the view was
        // made.
        QVERIFY2(made.isEmpty(), qPrintable(made));
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&pane.window, u"browserPane"_qs), 20000);
    }

private Q_SLOTS:
    // QtTest calls this once before the tests, and a failure in here keeps the test functions from
    // running at all.
    void initTestCase()
    {
        // The tests compare English texts, so the language is fixed here and does not follow the
        // machine's locale.
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // The texts a person reads in the tree, as the application has them.
        design::installDimmedAccessibility();
        QVERIFY(m_engine.start());
        // Code that makes its own client and is not handed a port can find the stub through the
        // environment. The number is taken from the engine after its start.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
    }

    // QtTest runs this after each test function and each data row, failed ones too. The factories
    // capture this object, and one of them also captures a local variable of its test, so none may
    // stay installed once its test has returned.
    void cleanup() { BrowserSetupSheetState::setModelFactory({}); }

    void cardsFollowTheOfferedWidth()
    {
        std::unique_ptr<IntegrationsViewModel> model = makeModel();
        Pane pane;
        showPane(pane, *model, 900);
        QQuickItem *browser = vantor::test::visibleItem(&pane.window, u"browserPane"_qs);
        // 900 is the smallest width that still gives two columns, so this pins the limit as
        // inclusive. It also shows that the pane takes the whole width offered to it.
        QCOMPARE(browser->width(), 900.0);
        QVERIFY(vantor::test::visibleItem(&pane.window, u"browserCardsSideBySide"_qs));
        QQuickItem *connection =
                vantor::test::visibleItem(&pane.window, u"browserConnectionCard"_qs);
        QQuickItem *profile = vantor::test::visibleItem(&pane.window, u"browserProfileCard"_qs);
        QVERIFY(connection && profile);
        // Equal tops together with a larger x for the profile card are what side by side means
        // here. Below the limit the same two cards must have equal x and a larger y for the
        // profile card.
        QCOMPARE(connection->y(), profile->y());
        QVERIFY(profile->x() > connection->x());

        // Half a point below the limit has to stack the cards. A layout that rounded the width
        // would turn 899.5 into 900 and keep the two columns.
        pane.view->setWidth(899.5);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&pane.window, u"browserCardsStacked"_qs),
                                 20000);
        // The pointers found before the resize are used again, so this relies on the layout moving
        // the same two cards and not making new ones. Their positions get a wait of their own
        // because they may settle after the stacked layout is first visible.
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
        // The switch belongs to a configured browser, so it has to be absent until the server row
        // is set further down.
        QVERIFY(!vantor::test::visibleItem(&pane.window, u"browserKeepAliveSwitch"_qs));

        // Setting the state by hand shows the step without installing anything. The label is a
        // separate value, and it is the label, not the kind, that supplies the text compared
        // below.
        model->setBrowserSetupState({Kind::installingPlaywright, {}});
        model->setBrowserSetupStepLabel(u"Installing Playwright MCP..."_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::visibleItem(&pane.window, u"browserCancelSetupButton"_qs), 20000);
        QCOMPARE(textOf(pane.window, u"browserStatusPillText"_qs),
                 u"Installing Playwright MCP..."_qs);
        QCOMPARE(textOf(pane.window, u"browserChromeRowStatus"_qs),
                 u"Installing Playwright MCP..."_qs);
        // A real click is sent so that the button's own handler has to reach the model. The
        // model's state is compared straight after it, without a wait, so cancelling must take
        // effect within the click; just the redrawing is waited for.
        click(pane.window, vantor::test::visibleItem(&pane.window, u"browserCancelSetupButton"_qs));
        QCOMPARE(model->browserSetupState().kind, Kind::idle);
        QTRY_VERIFY_WITH_TIMEOUT(vantor::test::visibleItem(&pane.window, u"browserEnableButton"_qs),
                                 20000);

        // Configured and connected: the ready block and the settings.
        model->setMcpServers({playwrightRow()});
        // The status is keyed by server name. The row set just above and this entry together give
        // the connected step, so both are needed.
        model->setMcpStatus({{u"playwright"_qs, u"connected"_qs}});
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::visibleItem(&pane.window, u"browserPaneSetup_connected"_qs), 20000);
        QCOMPARE(textOf(pane.window, u"browserStatusPillText"_qs), u"Connected to Chrome"_qs);
        QQuickItem *keepAlive =
                vantor::test::visibleItem(&pane.window, u"browserKeepAliveSwitch"_qs);
        QVERIFY(keepAlive);
        QCOMPARE(keepAlive->property("checked").toBool(), false);
        // A screen reader hears which setting the switch is, as it is read.
        QAccessibleInterface *keepAliveFace = QAccessible::queryAccessibleInterface(keepAlive);
        QVERIFY(keepAliveFace);
        QCOMPARE(keepAliveFace->text(QAccessible::Name), u"Keep browser connection alive"_qs);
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
        // Two info buttons have a flag each. Checking the other one shows that a click on the
        // Chrome button leaves the keep-alive popover shut.
        QCOMPARE(page->property("showKeepAliveInfo").toBool(), false);
    }

    void sheetSkipLeavesOnce()
    {
        // The factory has to be in place before the sheet is created, since the sheet asks it for
        // a model. The pointer is released because the parent passed in becomes the owner.
        BrowserSetupSheetState::setModelFactory(
                [this](QObject *parent) { return makeModel(parent).release(); });
        QQmlEngine qml;
        qml.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 700);
        QQmlComponent component(&qml,
                                QUrl(u"qrc:/Vantor/App/browsersetup/BrowserSetupSheet.qml"_qs));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The parent goes in as an initial property, so it is already set when the sheet's
        // bindings are first evaluated. The sheet is declared after the engine and the window and
        // is therefore destroyed before them.
        std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
                {{u"parent"_qs, QVariant::fromValue<QObject *>(window.contentItem())}}));
        QVERIFY(sheet);
        // The sheet is held as a plain QObject and has no C++ member to point at, so the signal is
        // named by string.
        QSignalSpy completed(sheet.get(), SIGNAL(completed()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        sheet->setProperty("visible", true);
        QQuickItem *footer = nullptr;
        // The assignment inside the condition is repeated with each poll, so footer holds the item
        // from the poll that succeeded.
        QTRY_VERIFY_WITH_TIMEOUT(
                (footer = vantor::test::visibleItem(&window, u"browserSetupFooterButton"_qs)),
                20000);
        QCOMPARE(footer->property("text").toString(), u"Skip for Now"_qs);
        QVERIFY(vantor::test::visibleItem(&window, u"browserSheetSetup_enable"_qs));
        shoot(window, "browser-sheet");
        click(window, footer);
        // The count is read directly after the click and must be exactly 1, so a second signal
        // sent during the same click would fail the test too.
        QCOMPARE(completed.count(), 1);
    }

    // Opened, the sheet has the keyboard on its first step, Enable, ringed;
    // Tab goes on to Skip for Now and round inside the sheet, never to the
    // page behind it; each reads as a named button, and Space or Return
    // presses it. Escape leaves the step where it is (the sequence goes on
    // only by Skip for Now or Done).
    void sheetFromTheKeyboard_data()
    {
        // The key travels as an int and is cast back to Qt::Key where it is pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void sheetFromTheKeyboard()
    {
        QFETCH(int, key);
        // Accessibility is switched on before any item exists, and the scope guard switches it off
        // again even when a failed check returns early.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        BrowserSetupSheetState::setModelFactory(
                [this](QObject *parent) { return makeModel(parent).release(); });
        QQmlEngine qml;
        qml.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 700);
        QQmlComponent page(&qml);
        // This button stands for the page under the sheet. Without something focusable there, a
        // Tab that slipped out of the sheet would have nowhere to land and would go unnoticed.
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
        // Keyboard focus is given to items of an active window, so the test waits for activation
        // before it looks at the focus or sends keys.
        window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), 20000);
        // The keyboard starts on the page behind, so finding it on Enable later proves that the
        // sheet took it on opening.
        behind->forceActiveFocus(Qt::TabFocusReason);
        sheet->setProperty("visible", true);
        QQuickItem *footer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (footer = vantor::test::visibleItem(&window, u"browserSetupFooterButton"_qs)),
                20000);
        QQuickItem *enable = vantor::test::visibleItem(&window, u"browserEnableButton"_qs);
        QVERIFY(enable);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), enable, 20000);

        // There are two buttons but three stops. Step 0 presses nothing and finds Enable, the
        // first Tab reaches the footer, and the second must come round to Enable again.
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
        // The walk ended on Enable, the first stop, so going backwards from it has to wrap to the
        // footer. The footer keeps the focus through Escape and is the button that the last key
        // presses.
        QTest::keyClick(&window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(window.activeFocusItem(), footer);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(sheet->property("visible").toBool());
        QCOMPARE(window.activeFocusItem(), footer);
        QTest::keyClick(&window, Qt::Key(key));
        QCOMPARE(completed.count(), 1);
    }

    // The later steps of the setup, in the sheet and in the pane's
    // Connection card, from the keyboard. Tab goes through the step's
    // controls in order and on out of the block (in the sheet to its
    // footer and round), Shift+Tab back; each is ringed and read as a named
    // button, and Return or Space presses it. What the step says is in the
    // accessibility tree, a failure as an alert. When the next step
    // replaces the control that has the keyboard, the keyboard goes on to
    // the new step's first control (or, with none, to what follows the
    // block), ringed, never left on the block.
    void setupStepsFromTheKeyboard_data()
    {
        // The columns hold the step shown, its own controls in Tab order, the texts and the alert
        // expected in the accessibility tree, the key to try on the first control, the step that
        // follows, and the object name that must have the keyboard after it. An empty alert means
        // that none may be raised.
        QTest::addColumn<bool>("inPane");
        QTest::addColumn<BrowserSetupState>("step");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("pressKey");
        QTest::addColumn<BrowserSetupState>("next");
        QTest::addColumn<QString>("focusAfter");

        const QString failure = u"Playwright MCP server failed to start."_qs;
        const QStringList setUp {u"browserSetUpButton"_qs};
        const QStringList chrome {u"browserDownloadChromeLink"_qs, u"browserRetryChromeButton"_qs};
        // A failure offers Retry alone when the server row exists. Without the row the link for
        // Node comes after it, which is why the failed rows vary the configured column.
        const QStringList retry {u"browserRetryErrorButton"_qs};
        const QStringList retryOrNode {u"browserRetryErrorButton"_qs,
                                       u"browserDownloadNodeLink"_qs};
        const QStringList setUpTexts {
                qtTrId("Browser automation needs setup on this computer"),
                qtTrId("Playwright MCP is configured but not connected. Run setup to connect to "
                       "Chrome.")};
        const QStringList chromeTexts {
                qtTrId("Google Chrome is required"),
                qtTrId("Browser automation uses Playwright MCP which requires Chrome. Install "
                       "Chrome and try again.")};
        const QString stepLabel = u"Checking environment..."_qs;
        const BrowserSetupState needsSetup {Kind::needsSetup, {}};
        const BrowserSetupState noChrome {Kind::chromeNotInstalled, {}};
        const BrowserSetupState checking {Kind::checking, {}};
        const BrowserSetupState failed = BrowserSetupState::error(failure);
        const BrowserSetupState idle {Kind::idle, {}};
        const QString footer = u"browserSetupFooterButton"_qs;
        // A control pressed only where pressing it stays on this computer
        // (no download page opened, nothing installed): key 0 presses none.
        const int noKey = 0;

        // The sheet draws no control of its own for the checking step, so after Set Up is replaced
        // the keyboard is expected on the footer. The same change in the pane ends on its Cancel
        // button.
        QTest::newRow("sheet, set up") << false << needsSetup << true << setUp << setUpTexts
                                       << QString() << int(Qt::Key_Return) << checking << footer;
        QTest::newRow("sheet, Chrome required")
                << false << noChrome << true << chrome << chromeTexts << chromeTexts[0] << noKey
                << checking << footer;
        // With no control in the step, the footer is the sole stop and already has the keyboard.
        // When the failure brings a Retry button, the focus must stay on the footer and not be
        // pulled into the block.
        QTest::newRow("sheet, progress")
                << false << checking << true << QStringList() << QStringList {stepLabel}
                << QString() << noKey << failed << footer;
        QTest::newRow("sheet, failed")
                << false << failed << true << retry << QStringList {failure} << failure
                << int(Qt::Key_Space) << noChrome << u"browserDownloadChromeLink"_qs;
        // The configured value holds for the following step as well, so idle without a server row
        // gives the enable button here.
        QTest::newRow("sheet, failed before configuring")
                << false << failed << false << retryOrNode << QStringList {failure} << failure
                << noKey << idle << u"browserEnableButton"_qs;
        QTest::newRow("pane, set up")
                << true << needsSetup << true << setUp << setUpTexts << QString()
                << int(Qt::Key_Space) << checking << u"browserCancelSetupButton"_qs;
        QTest::newRow("pane, Chrome required")
                << true << noChrome << true << chrome << chromeTexts << chromeTexts[0] << noKey
                << checking << u"browserCancelSetupButton"_qs;
        // The pane's progress step has Cancel, which the sheet's doesn't. Return on it changes the
        // state, then the step is put back so that the move to the failed step starts from Cancel.
        QTest::newRow("pane, progress")
                << true << checking << true << QStringList {u"browserCancelSetupButton"_qs}
                << QStringList {stepLabel} << QString() << int(Qt::Key_Return) << failed
                << u"browserRetryErrorButton"_qs;
        QTest::newRow("pane, failed")
                << true << failed << true << retry << QStringList {failure} << failure
                << int(Qt::Key_Return) << noChrome << u"browserDownloadChromeLink"_qs;
        QTest::newRow("pane, failed before configuring")
                << true << failed << false << retryOrNode << QStringList {failure} << failure
                << noKey << needsSetup << u"browserSetUpButton"_qs;
    }
    void setupStepsFromTheKeyboard()
    {
        QFETCH(bool, inPane);
        QFETCH(BrowserSetupState, step);
        QFETCH(bool, configured);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, texts);
        QFETCH(QString, alert);
        QFETCH(int, pressKey);
        QFETCH(BrowserSetupState, next);
        QFETCH(QString, focusAfter);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });

        // The sheet makes its own model; the pane is given one.
        IntegrationsViewModel *model = nullptr;
        // Declared before the Pane, so the view that uses this model is destroyed first. It stays
        // empty in the sheet's rows.
        std::unique_ptr<IntegrationsViewModel> paneModel;
        // The sheet creates its model out of the test's reach, so the factory notes the pointer on
        // its way through. Until then model is null.
        BrowserSetupSheetState::setModelFactory([this, &model](QObject *parent) {
            model = makeModel(parent).release();
            return model;
        });
        // Both cases use this engine and window. In the sheet's rows the view inside stays null
        // and the sheet is held separately, declared later so that it is destroyed earlier.
        Pane pane;
        QQuickWindow &window = pane.window;
        std::unique_ptr<QObject> sheet;
        if (inPane) {
            paneModel = makeModel();
            model = paneModel.get();
            showPane(pane, *model, 1000);
        } else {
            pane.qml.addImportPath(u"qrc:/"_qs);
            window.resize(900, 700);
            QQmlComponent component(&pane.qml,
                                    QUrl(u"qrc:/Vantor/App/browsersetup/BrowserSetupSheet.qml"_qs));
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            sheet.reset(component.createWithInitialProperties(
                    {{u"parent"_qs, QVariant::fromValue<QObject *>(window.contentItem())}}));
            QVERIFY(sheet);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            sheet->setProperty("visible", true);
            // The model's first load has to be over before a state is set by hand, or its result
            // could arrive on top of it. Asking isLoading alone is not enough, because a load that
            // hasn't begun isn't running either, hence the count of started loads.
            QTRY_VERIFY_WITH_TIMEOUT(model && model->loadsStarted() > 0 && !model->isLoading(),
                                     20000);
        }
        window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), 20000);

        // A program that is there: Set Up and Retry only check the
        // connection, they install nothing.
        MCPServerItem row = playwrightRow();
        row.command = u"/bin/sh"_qs;
        // Puts a step on screen from the row's data and is used three times: for the step itself,
        // to restore it after a key press, and for the next step. The label is filled for checking
        // alone and cleared otherwise, so that no text is left over from an earlier step.
        const auto show = [&](const BrowserSetupState &state) {
            model->setMcpServers(configured ? QList<MCPServerItem> {row} : QList<MCPServerItem>());
            model->setBrowserSetupState(state);
            model->setBrowserSetupStepLabel(
                    state.kind == Kind::checking ? u"Checking environment..."_qs : QString());
        };
        show(step);
        // The sheet's footer is the last stop after the step's controls. It also keeps the list
        // from being empty in the sheet's progress row, where names.first() is then the footer.
        QStringList names = controls;
        if (!inPane)
            names.append(u"browserSetupFooterButton"_qs);
        QList<QQuickItem *> path;
        for (const QString &name : std::as_const(names)) {
            QQuickItem *item = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((item = vantor::test::visibleItem(&window, name)),
                                      qPrintable(name), 20000);
            path.append(item);
        }
        // Climbs from an item through its parents to see whether the pane's setup block contains
        // it. The prefix covers the block under its different step names, such as
        // browserPaneSetup_connected.
        const auto inBlock = [&](QQuickItem *item) {
            for (QQuickItem *at = item; at; at = at->parentItem())
                if (at->objectName().startsWith(u"browserPaneSetup_"_qs))
                    return true;
            return false;
        };
        // Checks the stop that has the keyboard now. A failed check returns from this lambda and
        // not from the test, so the loops below ask currentTestFailed after each call.
        const auto checkStop = [&](QQuickItem *expected) {
            QQuickItem *focused = window.activeFocusItem();
            QVERIFY2(focused == expected,
                     qPrintable(u"%1 instead of %2"_qs.arg(focused ? focused->objectName()
                                                                   : u"nothing"_qs,
                                                           expected->objectName())));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Button);
            QCOMPARE(face->text(QAccessible::Name), focused->property("text").toString());
            // Two empty strings would pass the comparison above, so an unnamed button is ruled out
            // separately.
            QVERIFY(!face->text(QAccessible::Name).isEmpty());
            QVERIFY2(vantor::test::ownRingShows(focused), qPrintable(focused->objectName()));
        };

        if (!path.isEmpty())
            path.first()->forceActiveFocus(Qt::TabFocusReason);
        if (!inPane) {
            vantor::test::walkTabPathBothWays(&window, path.size(),
                                              [&](qsizetype i) { checkStop(path[i]); });
        } else {
            // The pane goes on past the block both ways, to controls of its own.
            for (QQuickItem *stop : std::as_const(path)) {
                // The first stop already has the focus, so a Tab before it would skip it.
                if (stop != path.first())
                    QTest::keyClick(&window, Qt::Key_Tab);
                checkStop(stop);
                if (QTest::currentTestFailed())
                    return;
            }
            QTest::keyClick(&window, Qt::Key_Tab);
            QVERIFY(window.activeFocusItem() && !inBlock(window.activeFocusItem()));
            // The focus is now just past the block, so the first Backtab must return to the last
            // control. With two controls the loop checks index 1 and then 0, and the Backtab after
            // it must leave the block at the front.
            for (qsizetype i = path.size() - 1; i >= 0; --i) {
                QTest::keyClick(&window, Qt::Key_Backtab);
                checkStop(path[i]);
                if (QTest::currentTestFailed())
                    return;
            }
            QTest::keyClick(&window, Qt::Key_Backtab);
            QVERIFY(window.activeFocusItem() && !inBlock(window.activeFocusItem()));
        }
        if (QTest::currentTestFailed())
            return;

        // What a sighted person reads of the step.
        const test::ReadTree read(&window);
        // Other names may be in the tree, so each text just has to be among them. The alerts below
        // are compared as a whole list, so an alert too many fails as well.
        for (const QString &text : std::as_const(texts))
            QVERIFY2(read.names.contains(text), qPrintable(text));
        QCOMPARE(read.alerts, alert.isEmpty() ? QStringList() : QStringList {alert});

        if (pressKey != 0) {
            // The spy is made after the step was shown, so it counts the changes the key causes
            // and not those made by show.
            QSignalSpy changes(model, &IntegrationsViewModel::browserSetupStateChanged);
            path.first()->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, Qt::Key(pressKey));
            QVERIFY2(changes.count() > 0, "the key pressed nothing");
            // Whatever the key started is stopped before the step is put back. Work still running
            // could otherwise change the state while the test shows the next step.
            model->cancelBrowserSetup();
            show(step);
        }

        // The next step: the keyboard goes on with it.
        QQuickItem *first = nullptr;
        // The item is looked up again by name because the key press may have replaced the step's
        // controls, which would leave the pointers in path out of date.
        QTRY_VERIFY_WITH_TIMEOUT((first = vantor::test::visibleItem(&window, names.first()))
                                         && first->isEnabled(),
                                 20000);
        // The keyboard must be on the old step's control at the moment it is replaced, so the
        // focus is set directly before the next step is shown.
        first->forceActiveFocus(Qt::TabFocusReason);
        show(next);
        QQuickItem *after = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((after = vantor::test::visibleItem(&window, focusAfter)), 20000);
        // Handed on as soon as the new step is made.
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), after, 5000);
        QVERIFY(vantor::test::ownRingShows(after));
    }
};

// This main creates a GUI application, which the windows and the accessibility checks need.
QTEST_MAIN(TestBrowserPaneView)
#include "tst_browser_pane_view.moc"
