// The dashboard's activity feed and operational overview as drawn: the
// feed's filter row, empty state, rows and menus; the overview's counts,
// rows, toggle and the entries that cannot be opened; the gallery page; the
// home page's activity panel with its settings button and keyboard.
// No QML warning.

#include "app/connectors/IntegrationsViewModel.h"
#include "app/dashboard/DashboardActivity.h"
#include "app/dashboard/DashboardCard.h"
#include "app/dashboard/DashboardHero.h"
#include "app/dashboard/DashboardSuggestionEngine.h"
#include "app/navigation/ShellSection.h"
#include "app/shell/AppSetup.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/theme/Theme.h"
#include "platform/Defaults.h"

#include "support/DrawnContrast.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

DashboardActivityItem entry(const QString &id, DashboardEventType type,
                            SessionScope scope = SessionScope::named(u"writer"_qs),
                            std::optional<QString> sessionID = u"s"_qs)
{
    DashboardActivityItem item;
    item.id = id;
    item.icon = u"checkmark.circle"_qs;
    item.color = DashboardTint::success;
    item.text = u"Entry "_qs + id;
    item.timestamp = QDateTime::currentDateTime().addSecs(-60);
    item.sessionScope = std::move(scope);
    item.sessionID = std::move(sessionID);
    item.type = type;
    item.bucket = ChannelBucket::slack;
    return item;
}

} // namespace

class TestDashboardViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_view = nullptr;

    static QQuickItem *findIn(QQuickItem *from, const QString &name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *find(const QString &name) const { return findIn(m_window->contentItem(), name); }
    int visibleNamed(const QString &prefix, QQuickItem *from = nullptr) const
    {
        int count = 0;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName().startsWith(prefix) && item->isVisible())
                ++count;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(from ? from : m_window->contentItem());
        return count;
    }

    void show(const QString &file, const QVariantMap &properties, QSizeF size = {900, 700})
    {
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/App/dashboard/"_qs).resolved(QUrl(file)));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        m_view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        QVERIFY2(m_view, qPrintable(component.errorString()));
        m_view->setParentItem(m_window->contentItem());
        m_view->setParent(m_window->contentItem());
        m_view->setSize(size);
        QTest::qWait(50);
    }

    // The view's signal `name`, which hands over a typed activity entry.
    static QMetaMethod entrySignal(QObject *view, const char *name)
    {
        const QMetaObject *meta = view->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == name) {
                if (method.parameterCount() != 1
                    || method.parameterMetaType(0) != QMetaType::fromType<DashboardActivityItem>())
                    qWarning() << "not a typed entry signal:" << method.methodSignature();
                return method;
            }
        }
        qWarning() << "no signal" << name;
        return {};
    }

    void clickOn(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(item));
        QTest::qWait(50);
    }

    static QRectF sceneRect(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // The home page `size` large, with the activity panel as wide as
    // `panelWidth`, its cards made; the page's model.
    QObject *showHomePage(QSizeF size, double panelWidth)
    {
        platform::Defaults::standard().setValue(u"dashboard.activityPanelWidth"_qs, panelWidth);
        // The start-up task asks an engine that is not there.
        qputenv("VANTOR_ENGINE_PORT", "9");
        m_window->resize(int(size.width()) + 40, int(size.height()) + 40);
        show(u"DashboardView.qml"_qs, {}, size);
        qunsetenv("VANTOR_ENGINE_PORT");
        if (!QTest::qWaitFor([&] { return find(u"dashboardCardRow"_qs)->isVisible(); }, 10000))
            return nullptr;
        return m_view->property("pageModel").value<QObject *>();
    }

    // Opens the panel and waits until it has slid in.
    bool openPanel(QObject *model, QQuickItem *opener = nullptr)
    {
        if (opener)
            clickOn(opener);
        else
            QMetaObject::invokeMethod(model, "setActivityPanelVisible", Q_ARG(bool, true));
        QQuickItem *card = find(u"dashboardActivityCard"_qs);
        const qreal width = std::min(m_view->width(), model->property("panelWidth").toReal());
        // The card lies 12 inside the panel's leading edge.
        return QTest::qWaitFor(
                [&] {
                    return model->property("showActivityPanel").toBool()
                            && qAbs(sceneRect(card).left()
                                    - (sceneRect(m_view).right() - width + 12))
                            < 0.5;
                },
                20000);
    }

    // The visible text the window's overlay shows (a tool tip), if any.
    QStringList overlayTexts() const
    {
        QStringList texts;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            const QVariant text = item->property("text");
            if (item->inherits("QQuickText") && !text.toString().isEmpty())
                texts << text.toString();
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        for (QQuickItem *child : m_window->contentItem()->childItems())
            if (child->inherits("QQuickOverlay"))
                walk(child);
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1000, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // As in the application's windows: Tab passes by what does not show.
        design::keepFocusShowing(m_window.get());
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    void init() { vantor::test::WarningCollector::clear(); }
    void cleanup()
    {
        delete m_view;
        m_view = nullptr;
        m_window->resize(1000, 760);
        platform::Defaults::standard().remove(u"dashboard.activityPanelWidth"_qs);
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void emptyFeed()
    {
        show(u"DashboardEventFeed.qml"_qs, {});
        QVERIFY(!find(u"feedFilterRow"_qs)->isVisible());
        QVERIFY(find(u"feedEmptyState"_qs)->isVisible());
        QVERIFY(!find(u"feedCloseButton"_qs)->isVisible());
    }

    void feedRowsAndMenus()
    {
        const QList<DashboardActivityItem> items {
                entry(u"a"_qs, DashboardEventType::failed),
                entry(u"b"_qs, DashboardEventType::completed, SessionScope::unknown(), {})};
        show(u"DashboardEventFeed.qml"_qs,
             {{u"items"_qs, QVariant::fromValue(items)}, {u"closable"_qs, true}});
        QVERIFY(find(u"feedFilterRow"_qs)->isVisible());
        QVERIFY(find(u"feedCloseButton"_qs)->isVisible());
        QVERIFY(!find(u"feedEmptyState"_qs)->isVisible());
        QCOMPARE(visibleNamed(u"feedRow_"_qs), 2);

        // Any row, whatever its scope or session, reports its item.
        QSignalSpy selected(m_view, entrySignal(m_view, "select"));
        clickOn(find(u"feedRow_b"_qs));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().value<DashboardActivityItem>(), items.last());
        QSignalSpy closed(m_view, SIGNAL(close()));
        clickOn(find(u"feedCloseButton"_qs));
        QCOMPARE(closed.count(), 1);

        // A choice in the type menu goes back to the page's filter.
        clickOn(find(u"feedTypeMenu"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(
                find(u"feedTypeOption_4"_qs) && find(u"feedTypeOption_4"_qs)->isVisible(), 20000);
        clickOn(find(u"feedTypeOption_4"_qs));
        QCOMPARE(m_view->property("typeFilter").toString(), u"failed"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(visibleNamed(u"feedRow_"_qs), 1, 20000);
        m_view->setProperty("channelFilter", u"wecom"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"feedEmptyState"_qs)->isVisible(), 20000);
        QVERIFY(find(u"feedFilterRow"_qs)->isVisible());
    }

    void overviewLanes()
    {
        QList<DashboardActivityItem> items;
        for (int i = 0; i < 7; ++i)
            items << entry(u"f" + QString::number(i), DashboardEventType::failed);
        items << entry(u"loose"_qs, DashboardEventType::completed, SessionScope::unknown(), {});
        show(u"DashboardOperationalOverview.qml"_qs,
             {{u"items"_qs, QVariant::fromValue(items)}, {u"collapsedItemLimit"_qs, 4}});
        QQuickItem *attention = find(u"overviewLane_attention"_qs);
        QVERIFY(attention);
        QCOMPARE(find(u"laneCount_attention"_qs)->property("text").toString(), u"7"_qs);
        QCOMPARE(visibleNamed(u"laneRow_"_qs, attention), 4);
        QCOMPARE(findIn(attention, u"laneToggleText"_qs)->property("text").toString(), u"More"_qs);
        QVERIFY(find(u"laneEmpty_active"_qs)->isVisible());
        QVERIFY(!find(u"laneToggle_active"_qs)->isVisible());

        clickOn(find(u"laneToggle_attention"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(visibleNamed(u"laneRow_"_qs, find(u"overviewLane_attention"_qs)),
                                  7, 20000);
        QCOMPARE(findIn(find(u"overviewLane_attention"_qs), u"laneToggleText"_qs)
                         ->property("text")
                         .toString(),
                 u"Collapse"_qs);

        // An entry without scope or session cannot be opened.
        QSignalSpy selected(m_view, entrySignal(m_view, "select"));
        QQuickItem *loose = find(u"laneRow_loose"_qs);
        QVERIFY(loose);
        QVERIFY(!findIn(loose, u"laneRowChevron"_qs)->isVisible());
        clickOn(loose);
        QCOMPARE(selected.count(), 0);
        clickOn(find(u"laneRow_f0"_qs));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().value<DashboardActivityItem>(), items.first());
        QSignalSpy all(m_view, SIGNAL(showAll()));
        clickOn(find(u"overviewViewAll"_qs));
        QCOMPARE(all.count(), 1);
    }

    // Every card drawn from the application's own artwork finds it.
    void cardArtwork()
    {
        IntegrationsViewModel integrations;
        int assets = 0;
        for (const DashboardCard &card :
             DashboardCard::catalog({DashboardCard::Integrations::of(&integrations)})) {
            if (card.icon.kind != DashboardCard::CardIcon::Case::asset)
                continue;
            ++assets;
            const QUrl url = DashboardCard::CardIcon::assetUrl(card.icon.name);
            QVERIFY2(QFile::exists(u":"_qs + url.path()), qPrintable(url.toString()));
        }
        QCOMPARE(assets, 5);
    }

    void galleryPage()
    {
        show(u"../samples/DashboardGallery.qml"_qs, {}, {1000, 760});
        QVERIFY(find(u"galleryFeed"_qs));
        QVERIFY(find(u"galleryOverview"_qs));
        QVERIFY(visibleNamed(u"feedRow_"_qs) > 5);
    }

    // A suggestion card draws its texts and badge and reports the tile's
    // and the dismiss button's clicks apart.
    void suggestionCard()
    {
        DashboardCard card;
        card.id = u"setup.episodicMemory"_qs;
        card.kind = DashboardCard::Kind::setup;
        card.title = {QByteArray("t"), u"Episodic Memory"_qs};
        card.icon = DashboardCard::CardIcon::sfSymbol(u"brain"_qs, DashboardCard::Tint::brand);
        card.staticBadge = DashboardCard::Badge::beta;
        // The card's roles as the page's card model gives them.
        DashboardCardListModel cards;
        cards.setRows({DashboardSuggestionEngine::cardRow(card)});
        QVariantMap roles;
        const QHash<int, QByteArray> names = cards.roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            roles.insert(QString::fromUtf8(it.value()), cards.index(0).data(it.key()));
        show(u"DashboardSuggestionCardView.qml"_qs, roles, {240, 132});
        QVERIFY(find(u"cardBetaBadge"_qs)->isVisible());
        QVERIFY(!find(u"cardStatusBadge"_qs)->isVisible());
        QVERIFY(!find(u"cardSubtitle"_qs)->isVisible());
        QSignalSpy tapped(m_view, SIGNAL(tapped()));
        QSignalSpy dismissed(m_view, SIGNAL(dismissed()));
        clickOn(find(u"cardDismiss"_qs));
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(tapped.count(), 0);
        clickOn(find(u"cardTitle"_qs));
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(dismissed.count(), 1);
    }

    // The overview panel: plain figures, the usage text, its bar and rows.
    void overviewPanel()
    {
        BillingInfo info;
        info.quotas.monthlyUsage = 2500000;
        info.quotas.monthlyLimit = 5000000;
        info.quotas.overageTokens = 12;
        show(u"DashboardOverviewPanel.qml"_qs,
             {{u"agentCount"_qs, 1500},
              {u"usage"_qs, QVariant::fromValue(DashboardOverviewPanel::usage(info))}},
             {600, 160});
        QCOMPARE(findIn(find(u"figureAgents"_qs), u"figureValue"_qs)->property("text").toString(),
                 u"1500"_qs);
        QCOMPARE(findIn(find(u"monthlyRow"_qs), u"usageValue"_qs)->property("text").toString(),
                 u"2.5M / 5.0M"_qs);
        QVERIFY(find(u"usageBar"_qs)->isVisible());
        QCOMPARE(find(u"usageBarFill"_qs)->width(), find(u"usageBar"_qs)->width() / 2);
        QVERIFY(!find(u"graceRow"_qs)->isVisible());
        QVERIFY(find(u"overageRow"_qs)->isVisible());
        QSignalSpy billing(m_view, SIGNAL(tapBilling()));
        QSignalSpy agents(m_view, SIGNAL(tapAgents()));
        clickOn(find(u"usageBlock"_qs));
        clickOn(find(u"figureAgents"_qs));
        QCOMPARE(billing.count(), 1);
        QCOMPARE(agents.count(), 1);
    }

    // The usage block's texts read as drawn, with the pointer away and over
    // it (its content then dimmed), with and without the account's figures,
    // in both appearances: the secondary label fell to 3.2:1 under the pointer.
    void usageReadsUnderThePointer_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<bool>("withInfo");
        for (const int appearance : {0, 1}) {
            const char *look = appearance ? "dark" : "light";
            QTest::addRow("no figures, %s", look) << appearance << false;
            QTest::addRow("with grace and overage, %s", look) << appearance << true;
        }
    }
    void usageReadsUnderThePointer()
    {
        QFETCH(int, appearance);
        QFETCH(bool, withInfo);
        const auto still = vantor::test::motionReducedIn(*m_engine);
        vantor::design::Theme::shared().setAppearanceOverride(appearance);
        // Over the page's surface, as the hero lies.
        const QColor window = m_window->color();
        m_window->setColor(vantor::design::Theme::shared().vdSurface());
        const auto back = qScopeGuard([this, window] {
            vantor::design::Theme::shared().setAppearanceOverride(-1);
            m_window->setColor(window);
        });
        BillingInfo info;
        info.quotas.monthlyUsage = 2500000;
        info.quotas.monthlyLimit = 5000000;
        info.quotas.graceTokensUsed = 40;
        info.quotas.overageTokens = 12;
        show(u"DashboardOverviewPanel.qml"_qs,
             {{u"usage"_qs,
               QVariant::fromValue(DashboardOverviewPanel::usage(withInfo ? std::optional(info)
                                                                          : std::nullopt))}},
             {600, 160});
        QQuickItem *block = find(u"usageBlock"_qs);
        QVERIFY(block);
        for (const bool over : {false, true}) {
            QTest::mouseMove(m_window.get(), over ? vantor::test::centreOf(block) : QPoint(1, 1));
            QTRY_COMPARE(m_view->property("tokensHovered").toBool(), over);
            QVERIFY(vantor::test::waitUntilDrawnSteady(m_window.get()));
            QVERIFY(vantor::test::drawnTexts(m_window.get(), block).size() >= (withInfo ? 6 : 2));
            const QStringList faults = vantor::test::drawnContrastFaults(m_window.get(), block);
            for (const QString &fault : faults)
                qInfo().noquote() << (over ? "under the pointer" : "") << "does not read:" << fault;
            QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
        }
        QTest::mouseMove(m_window.get(), QPoint(1, 1));
    }

    // The whole page with nothing from the shell: the hero, no pill while
    // voice is off, the cards once the start-up task ends, the panel.
    void homePage()
    {
        // The start-up task asks an engine that is not there.
        qputenv("VANTOR_ENGINE_PORT", "9");
        show(u"DashboardView.qml"_qs, {}, {1000, 760});
        QVERIFY(find(u"dashboardHero"_qs)->isVisible());
        QCOMPARE(find(u"heroGreeting"_qs)->property("text").toString(), u"Welcome to Vantor"_qs);
        // Sign-in may store the person's name while the page shows: the
        // greeting takes it up, and lets it go again.
        platform::Defaults::standard().setValue(u"userDisplayName"_qs, u"Ann"_qs);
        QCOMPARE(find(u"heroGreeting"_qs)->property("text").toString(),
                 u"Ann, Welcome to Vantor"_qs);
        platform::Defaults::standard().remove(u"userDisplayName"_qs);
        QCOMPARE(find(u"heroGreeting"_qs)->property("text").toString(), u"Welcome to Vantor"_qs);
        QVERIFY(!find(u"dashboardVoiceCallPill"_qs)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(find(u"dashboardCardRow"_qs)->isVisible(), 10000);
        QVERIFY(visibleNamed(u"suggestionCard_"_qs) >= 1);
        QVERIFY(!find(u"dashboardActivityPanel"_qs)->isVisible());
        QObject *model = m_view->property("pageModel").value<QObject *>();
        QVERIFY(model);
        // The column settles at the page's width.
        QTRY_COMPARE_WITH_TIMEOUT(find(u"dashboardScroll"_qs)->width(), m_view->width(), 20000);
        clickOn(find(u"figureAwaiting"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(model->property("showActivityPanel").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"dashboardActivityPanel"_qs)->isVisible(), 20000);
        QSignalSpy navigate(m_view, SIGNAL(navigate(QString)));
        clickOn(find(u"dashboardSettingsButton"_qs));
        QCOMPARE(navigate.count(), 1);
        QCOMPARE(navigate.first().first().toString(), u"General"_qs);
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // The settings button keeps the page's top-right corner while the panel
    // is open, over nothing: not the panel, which starts below it and stays
    // inside the page, and not the hero, whichever way the panel lies.
    void settingsButtonStaysClearOfThePanel_data()
    {
        QTest::addColumn<QSizeF>("pageSize");
        QTest::addColumn<double>("panelWidth");
        QTest::newRow("panel over the column") << QSizeF(800, 660) << 460.0;
        QTest::newRow("narrowest page, wider panel") << QSizeF(600, 460) << 611.0;
        QTest::newRow("narrowest page, widest panel") << QSizeF(600, 460) << 720.0;
        QTest::newRow("panel beside the column") << QSizeF(1200, 700) << 460.0;
    }
    void settingsButtonStaysClearOfThePanel()
    {
        QFETCH(QSizeF, pageSize);
        QFETCH(double, panelWidth);
        QObject *model = showHomePage(pageSize, panelWidth);
        QVERIFY(model);
        QVERIFY(openPanel(model));
        const QRectF page = sceneRect(m_view);
        const QRectF button = sceneRect(find(u"dashboardSettingsButton"_qs));
        const QRectF card = sceneRect(find(u"dashboardActivityCard"_qs));
        QVERIFY(page.contains(button));
        QVERIFY(button.right() >= page.right() - 12);
        QVERIFY(page.contains(card));
        QVERIFY(!button.intersects(card));
        QVERIFY(!button.intersects(sceneRect(find(u"dashboardHero"_qs))));
    }

    // The open panel has the keyboard: it takes it as it opens, Tab passes
    // by the cards and buttons it covers, and Escape closes it, giving the
    // keyboard back to the figure that opened it. Its figure's tool tip goes
    // as the panel covers it.
    void panelOverTheColumnHasTheKeyboard()
    {
        QObject *model = showHomePage({800, 660}, 460);
        QVERIFY(model);
        QQuickItem *close = find(u"feedCloseControl"_qs);
        QQuickItem *awaiting = find(u"figureAwaiting"_qs);
        QQuickItem *settings = find(u"dashboardSettingsButton"_qs);
        QVERIFY(close && awaiting && settings);
        // The pointer moves about over the figure until its tool tip shows.
        const QString awaitingLabel = qtTrId("Dashboard.Banner.Awaiting");
        int nudge = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
                (QTest::mouseMove(m_window.get(),
                                  vantor::test::centreOf(awaiting) + QPoint(++nudge % 2, 0)),
                 overlayTexts().contains(awaitingLabel)),
                20000);
        // The panel comes over the figure under the resting pointer.
        QVERIFY(openPanel(model));
        QTRY_VERIFY_WITH_TIMEOUT(!overlayTexts().contains(awaitingLabel), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(close->hasActiveFocus(), 20000);

        // The controls of the column that lie wholly under the panel.
        const QRectF card = sceneRect(find(u"dashboardActivityCard"_qs));
        QList<QQuickItem *> covered;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->activeFocusOnTab() && item->isVisible() && card.contains(sceneRect(item)))
                covered << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(find(u"dashboardScroll"_qs));
        QVERIFY(!covered.isEmpty());

        // Once round the page: the column's showing controls, the settings
        // button, then the panel's close button again.
        QList<QQuickItem *> reached;
        for (int step = 0; step < 80; ++step) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QQuickItem *now = m_window->activeFocusItem();
            QVERIFY(now);
            if (now == close)
                break;
            reached << now;
        }
        QVERIFY(close->hasActiveFocus());
        QVERIFY(!reached.isEmpty());
        QCOMPARE(reached.last(), settings);
        for (QQuickItem *item : std::as_const(covered))
            QVERIFY2(!reached.contains(item), qPrintable(item->objectName()));

        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!model->property("showActivityPanel").toBool(), 20000);

        // From the keyboard: Space on the figure opens it, Escape closes it.
        QQuickItem *figureControl = nullptr;
        for (QQuickItem *child : awaiting->childItems())
            if (child->activeFocusOnTab())
                figureControl = child;
        QVERIFY(figureControl);
        figureControl->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QVERIFY(openPanel(model));
        QTRY_VERIFY_WITH_TIMEOUT(close->hasActiveFocus(), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!model->property("showActivityPanel").toBool(), 20000);
        QVERIFY(figureControl->hasActiveFocus());
    }
};

QTEST_MAIN(TestDashboardViews)
#include "tst_dashboard_views.moc"
