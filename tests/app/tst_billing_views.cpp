// The Plans & Billing pane and the published files' preview window on
// screen: the pane for a Pro account at 80 % of its tokens, past due, with
// credits and a promotion, in both appearances (Buy opens the checkout, the
// Max to Pro change asks first), and the preview window showing a picture.
// With VANTOR_SHOT_DIR set, each state is also written there as a PNG.

#include "app/billing/BillingCoordinator.h"
#include "app/published/PublishedFileQuickLookController.h"
#include "app/shell/AppSetup.h"
#include "cloud/client/MorvaneClient.h"
#include "design/theme/Theme.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/DrawnContrast.h"
#include "support/FrameDrawn.h"
#include "support/KeyboardChecks.h"
#include "support/SheetName.h"
#include "support/StubCloudProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::itemNamed;

namespace {

class RecordingOpener final : public URLOpening
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void saveShot(QQuickWindow &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VANTOR_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Drawn as it stands, after the frame its last change asked for.
    vantor::test::waitForFrameDrawn(&window, 60000);
    window.grabWindow().save(QDir(folder).filePath(name));
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

QAccessible::State accessibleState(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->state() : QAccessible::State();
}

QAccessible::Role accessibleRole(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->role() : QAccessible::NoRole;
}

} // namespace

class TestBillingViews : public QObject
{
    Q_OBJECT

    test::StubCloudProcess m_stub;
    QString m_key;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_folder;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<platform::ManualClock> m_clock;
    std::shared_ptr<RecordingOpener> m_opener;

    std::unique_ptr<BillingCoordinator> connected()
    {
        auto auth = std::make_shared<AuthManager>();
        test::wait(auth->setBearerToken(m_key));
        auto billing = std::make_unique<BillingCoordinator>(
                BillingCoordinator::Environment {m_defaults.get(), m_clock.get(), m_opener});
        billing->setClient(std::make_shared<MorvaneClient>(m_stub.baseUrl(), std::move(auth)));
        return billing;
    }
    void control(const QJsonObject &body)
    {
        m_stub.controlCall("POST", u"/control/billing"_qs, compact(body));
    }
    QQuickItem *make(const QString &path, const QVariantMap &properties)
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/"_qs + path));
        QObject *object = component.createWithInitialProperties(properties);
        if (!object)
            qWarning().noquote() << component.errorString();
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item) {
            item->setParentItem(m_window->contentItem());
            item->setSize(m_window->size());
        }
        return item;
    }
    void click(QQuickItem *item)
    {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(item));
    }
    // A Pro account with `used` of its 20 million tokens this month.
    void seedProAccount(int used = 16000000)
    {
        control({{u"reset"_qs, true},
                 {u"tier"_qs, u"pro"_qs},
                 {u"profile"_qs,
                  QJsonObject {{u"quotas"_qs,
                                QJsonObject {{u"monthly_tokens"_qs, 20000000},
                                             {u"monthly_usage"_qs, used},
                                             {u"daily_tokens"_qs, QJsonValue()},
                                             {u"daily_usage"_qs, 0},
                                             {u"overage_tokens"_qs, 0},
                                             {u"grace_tokens_used"_qs, 0}}},
                               {u"billing_state"_qs, u"past_due"_qs},
                               {u"credits"_qs,
                                QJsonObject {{u"balance_cents"_qs, 1234},
                                             {u"auto_refill_enabled"_qs, true},
                                             {u"auto_refill_pack_cents"_qs, 2500}}}}},
                 {u"catalogue"_qs,
                  QJsonObject {
                          {u"plans"_qs,
                           QJsonArray {QJsonObject {{u"tier"_qs, u"free"_qs},
                                                    {u"display_name"_qs, u"Free"_qs},
                                                    {u"monthly_tokens"_qs, 3000000},
                                                    {u"monthly_price_cents"_qs, 0}},
                                       QJsonObject {{u"tier"_qs, u"pro"_qs},
                                                    {u"display_name"_qs, u"Pro"_qs},
                                                    {u"monthly_tokens"_qs, 20000000},
                                                    {u"monthly_price_cents"_qs, 2000}},
                                       QJsonObject {{u"tier"_qs, u"max"_qs},
                                                    {u"display_name"_qs, u"Max"_qs},
                                                    {u"monthly_tokens"_qs, 100000000},
                                                    {u"monthly_price_cents"_qs, 10000},
                                                    {u"promo_price_cents"_qs, 7900}}}},
                          {u"credits"_qs,
                           QJsonObject {{u"per_million_cents"_qs, 500},
                                        {u"promo_per_million_cents"_qs, 400},
                                        {u"pack_cents"_qs, QJsonArray {1000, 2500, 5000, 10000}},
                                        {u"default_pack_cents"_qs, 2500}}},
                          {u"promo"_qs,
                           QJsonObject {
                                   {u"label"_qs, u"Spring offer: Max for $79 this month"_qs}}}}}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_stub.caFile().toUtf8());
        m_key = m_stub.addAccount(u"payer@example.test"_qs, u"pw"_qs);
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1000, 1200);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_defaults = std::make_unique<platform::Defaults>(m_folder.filePath(u"defaults.ini"_qs));
        m_clock = std::make_unique<platform::ManualClock>();
        // The first cloud call logs the test authorities it trusts.
        m_opener = std::make_shared<RecordingOpener>();
        test::wait(connected()->refreshBillingInfo());
    }
    void cleanupTestCase()
    {
        design::Theme::shared().setAppearanceOverride(-1);
        test::WarningCollector::uninstall();
    }
    void init()
    {
        test::WarningCollector::clear();
        m_stub.reset();
        m_opener = std::make_shared<RecordingOpener>();
    }
    void cleanup()
    {
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    void billingPane_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void billingPane()
    {
        QFETCH(int, appearance);
        design::Theme::shared().setAppearanceOverride(appearance);
        seedProAccount();
        auto billing = connected();
        std::unique_ptr<QQuickItem> tab(
                make(u"billing/BillingTab.qml"_qs,
                     {{u"coordinator"_qs, QVariant::fromValue<QObject *>(billing.get())}}));
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPlanCard"_qs), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPromoBanner"_qs), 10000);
        QVERIFY(test::visibleItem(tab.get(), u"billingPaymentBanner"_qs));
        QVERIFY(!test::visibleItem(tab.get(), u"billingPlanNote"_qs));
        QVERIFY(test::visibleItem(tab.get(), u"billingUsageBar"_qs));
        QCOMPARE(itemNamed(tab.get(), u"billingUsedPercent"_qs)->property("text").toString(),
                 u"80% used"_qs);
        QVERIFY(test::visibleItem(tab.get(), u"billingCredits"_qs));
        QVERIFY(test::visibleItem(tab.get(), u"billingRefillPicker"_qs));
        // The pack pickers mark the chosen packs; a segment chooses its cents.
        QObject *page = tab->property("model").value<QObject *>();
        QQuickItem *packPicker = test::visibleItem(tab.get(), u"billingPackPicker"_qs);
        QQuickItem *refillPicker = test::visibleItem(tab.get(), u"billingRefillPicker"_qs);
        QVERIFY(packPicker && refillPicker);
        QTRY_COMPARE_WITH_TIMEOUT(packPicker->property("selectedIndex").toInt(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(refillPicker->property("selectedIndex").toInt(), 1, 10000);
        QVERIFY(QMetaObject::invokeMethod(packPicker, "choose", Q_ARG(QVariant, 2)));
        QCOMPARE(page->property("selectedPack").toInt(), 5000);
        QCOMPARE(packPicker->property("selectedIndex").toInt(), 2);
        QVERIFY(QMetaObject::invokeMethod(packPicker, "choose", Q_ARG(QVariant, 1)));
        QCOMPARE(page->property("selectedPack").toInt(), 2500);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPlanCard_max"_qs), 20000);
        saveShot(*m_window, u"billing-%1.png"_qs.arg(appearance ? u"dark"_qs : u"light"_qs));

        // The refill row coming into view sent nothing.
        QCOMPARE(m_stub.requests(u"/api/v1/billing/credits/auto-refill"_qs).size(), 0);
        QQuickItem *buy = test::visibleItem(tab.get(), u"billingBuy"_qs);
        QVERIFY(buy && buy->isEnabled());
        click(buy);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 10000);

        // Pro to Max asks first.
        QQuickItem *maxCard = itemNamed(tab.get(), u"billingPlanCard_max"_qs);
        QQuickItem *upgrade = itemNamed(maxCard, u"planAction"_qs);
        QVERIFY(upgrade && upgrade->isVisible() && upgrade->isEnabled());
        click(upgrade);
        QTRY_VERIFY_WITH_TIMEOUT(
                tab->property("model").value<QObject *>()->property("hasPendingChange").toBool(),
                20000);
        QObject *dialog = tab->findChild<QObject *>(u"billingConfirmation"_qs);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), 20000);
        // A screen reader calls it by the title it shows.
        const QString shownTitle = test::visibleItem(m_window.get(), u"billingConfirmationTitle"_qs)
                                           ->property("text")
                                           .toString();
        QVERIFY(!shownTitle.isEmpty());
        QCOMPARE(test::sheetName(dialog), shownTitle);
        saveShot(*m_window,
                 u"billing-confirm-%1.png"_qs.arg(appearance ? u"dark"_qs : u"light"_qs));
        QMetaObject::invokeMethod(tab->property("model").value<QObject *>(), "cancelPlanChange");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), 20000);
        QCOMPARE(m_stub.requests(u"/api/v1/billing/checkout"_qs).size(), 0);
    }

    // Every text of the pane reads as it is drawn, its dimmer shades and
    // the usage's level colour included, in both appearances: a Pro account
    // at 80 % of its tokens, and one that has used none of them.
    void textsReadAsDrawn_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<int>("usedTokens");
        QTest::addColumn<QString>("usedText");
        for (const int appearance : {0, 1}) {
            const char *look = appearance ? "dark" : "light";
            QTest::addRow("at 80 %%, %s", look) << appearance << 16000000 << u"80% used"_qs;
            QTest::addRow("none used, %s", look) << appearance << 0 << u"0% used"_qs;
        }
    }
    void textsReadAsDrawn()
    {
        QFETCH(int, appearance);
        QFETCH(int, usedTokens);
        QFETCH(QString, usedText);
        const auto still = test::motionReducedIn(*m_engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        seedProAccount(usedTokens);
        auto billing = connected();
        std::unique_ptr<QQuickItem> tab(
                make(u"billing/BillingTab.qml"_qs,
                     {{u"coordinator"_qs, QVariant::fromValue<QObject *>(billing.get())}}));
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPlanCard_max"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
                itemNamed(tab.get(), u"billingUsedPercent"_qs)->property("text").toString(),
                usedText, 10000);
        // Nothing under the pointer is drawn lit: it rests on the pane's
        // margin, left of its content.
        QTest::mouseMove(m_window.get(), QPoint(1, 1));
        QVERIFY(test::waitUntilDrawnSteady(m_window.get()));
        const QStringList faults = test::drawnContrastFaults(m_window.get(), tab.get());
        // Each on a line of its own: a failure's message is cut short.
        for (const QString &fault : faults)
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // Tab goes through every control of the pane in the order they show,
    // each ringed, named and read with its role, scrolled into view on the
    // way, and comes round; Shift+Tab goes back the same way. Each of the
    // two pack pickers, the same prices in each, is one stop, its chosen
    // pack, read inside a group named by the text the picker sits under. A
    // new account on Free has no credits to buy, so its plans' Upgrade
    // buttons are all there is.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<bool>("pro");
        // The accessible names and roles along the Tab path.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("roles");
        // The name of the group each control is read in, "" for none looked at.
        QTest::addColumn<QStringList>("groups");
        const int button = QAccessible::Button;
        const int radio = QAccessible::RadioButton;
        const QString manage = qtTrId("Manage Subscription");
        const QString upgrade = qtTrId("Upgrade");
        // The chosen packs of the account seeded.
        const QString buyPack = u"$25"_qs;
        const QString refillPack = u"$25"_qs;
        // The plan, its payment trouble, the pack to buy and Buy, the refill
        // and its pack, then the one plan above this one (Free offers none).
        QTest::newRow("pro, past due, with credits")
                << true << QStringList {manage,
                                        manage,
                                        buyPack,
                                        qtTrId("Buy"),
                                        qtTrId("Auto-refill when balance runs out"),
                                        refillPack,
                                        upgrade}
                << QList<int> {button, button, radio, button, QAccessible::CheckBox, radio, button}
                << QStringList {QString(), QString(), qtTrId("Credits"),
                                QString(), QString(), qtTrId("Refill amount:"),
                                QString()};
        QTest::newRow("new account on Free") << false << QStringList {upgrade, upgrade}
                                             << QList<int> {button, button} << QStringList(2);
    }
    void tabReachesEveryControl()
    {
        QFETCH(bool, pro);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, roles);
        QFETCH(QStringList, groups);
        design::Theme::shared().setAppearanceOverride(0);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        if (pro) {
            seedProAccount();
        } else {
            control({{u"reset"_qs, true},
                     {u"tier"_qs, u"free"_qs},
                     {u"balance_cents"_qs, QJsonValue()},
                     {u"profile"_qs,
                      QJsonObject {{u"quotas"_qs, QJsonValue()},
                                   {u"billing_state"_qs, QJsonValue()}}}});
        }
        auto billing = connected();
        std::unique_ptr<QQuickItem> tab(
                make(u"billing/BillingTab.qml"_qs,
                     {{u"coordinator"_qs, QVariant::fromValue<QObject *>(billing.get())}}));
        QVERIFY(tab);
        // Short enough that the plans lie below the fold.
        tab->setHeight(pro ? 600 : 300);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPlanCard"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPlanCard_max"_qs), 20000);
        if (pro)
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingRefillPicker"_qs),
                                     20000);
        QCOMPARE(test::visibleItem(tab.get(), u"billingCredits"_qs) != nullptr, pro);
        // Taller than the pane once its layout has placed what shows (the
        // layout settles after the cards show, on a slow machine frames later).
        QTRY_VERIFY_WITH_TIMEOUT(tab->property("contentHeight").toReal() > tab->height(), 20000);
        // Laid out, as the pane is once a person sees it: a control scrolled
        // into view is scrolled to where it then stands.
        QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActive(), 20000);
        m_window->contentItem()->forceActiveFocus();

        QList<QQuickItem *> reached;
        QStringList reachedNames;
        for (int step = 0; step <= names.size(); ++step) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY(focused);
            reached << focused;
            reachedNames << accessibleName(focused);
            if (step == names.size())
                break;
            QVERIFY2(reachedNames.last() == names[step], qPrintable(reachedNames.join(u", "_qs)));
            QCOMPARE(int(accessibleRole(focused)), roles[step]);
            if (!groups[step].isEmpty()) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
                QAccessibleInterface *group = face ? face->parent() : nullptr;
                QVERIFY(group);
                QCOMPARE(group->role(), QAccessible::Grouping);
                QCOMPARE(group->text(QAccessible::Name), groups[step]);
            }
            QVERIFY2(vantor::test::ringShowsWithin(focused), qPrintable(names[step]));
            // On screen inside the pane, not under its edge.
            QTRY_VERIFY2_WITH_TIMEOUT(
                    QRectF(0, 0, tab->width(), tab->height())
                            .contains(focused->mapRectToItem(tab.get(), focused->boundingRect())),
                    qPrintable(
                            names[step] + u" "_qs + QString::number(step) + u" at "_qs
                            + QString::number(
                                    focused->mapRectToItem(tab.get(), focused->boundingRect()).y())
                            + u"/"_qs
                            + QString::number(
                                    focused->mapRectToItem(tab.get(), focused->boundingRect())
                                            .height())
                            + u" contentY "_qs + tab->property("contentY").toString() + u" h "_qs
                            + QString::number(tab->height()) + u" ch "_qs
                            + tab->property("contentHeight").toString()),
                    20000);
        }
        // Past the last plan the keyboard comes round to the first control.
        QCOMPARE(reached.last(), reached.first());
        for (int step = names.size() - 1; step >= 0; --step) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(m_window->activeFocusItem(), reached[step]);
        }

        QQuickItem *upgrade = reached[names.size() - 1];
        if (!pro) {
            // Return on Upgrade to Max goes to the checkout at once.
            upgrade->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/api/v1/billing/checkout"_qs).size(), 1,
                                      20000);
            return;
        }
        // The arrow key on the chosen pack chooses the next one, the keyboard
        // with it; Return on Buy opens the checkout; Space on the switch asks
        // the account to refill.
        QObject *page = tab->property("model").value<QObject *>();
        reached[2]->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Right);
        QCOMPARE(page->property("selectedPack").toInt(), 5000);
        QCOMPARE(accessibleName(m_window->activeFocusItem()), u"$50"_qs);
        QVERIFY(accessibleState(m_window->activeFocusItem()).checked);
        reached[3]->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_opener->opened.size(), 1, 20000);
        reached[4]->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(accessibleState(reached[4]).checked);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/api/v1/billing/credits/auto-refill"_qs).size(),
                                  1, 20000);

        // Return on Upgrade asks first, with the keyboard in the question;
        // Escape closes it and gives the keyboard back to the button, ringed.
        upgrade->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QObject *dialog = tab->findChild<QObject *>(u"billingConfirmation"_qs);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 20000);
        const QList<QQuickItem *> answers {
                test::visibleItem(m_window.get(), u"billingConfirmationCancel"_qs),
                test::visibleItem(m_window.get(), u"billingConfirmationConfirm"_qs)};
        QTRY_VERIFY_WITH_TIMEOUT(answers.contains(m_window->activeFocusItem()), 20000);
        QVERIFY(vantor::test::ringShowsWithin(m_window->activeFocusItem()));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), upgrade, 20000);
        QVERIFY(vantor::test::ringShowsWithin(upgrade));
        QCOMPARE(m_stub.requests(u"/api/v1/billing/checkout"_qs).size(), 0);
    }

    // A plan button that cannot be pressed says why under itself, and to
    // the accessibility tree, inside its card.
    void disabledUpgradeSaysWhy_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void disabledUpgradeSaysWhy()
    {
        QFETCH(int, appearance);
        design::Theme::shared().setAppearanceOverride(appearance);
        // No cloud client yet: the plans are the built-in catalogue's.
        BillingCoordinator billing(
                BillingCoordinator::Environment {m_defaults.get(), m_clock.get(), m_opener});
        std::unique_ptr<QQuickItem> tab(
                make(u"billing/BillingTab.qml"_qs,
                     {{u"coordinator"_qs, QVariant::fromValue<QObject *>(&billing)}}));
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(tab.get(), u"billingPlanCard_max"_qs), 20000);
        QQuickItem *maxCard = itemNamed(tab.get(), u"billingPlanCard_max"_qs);
        QQuickItem *upgrade = itemNamed(maxCard, u"planAction"_qs);
        QVERIFY(upgrade && upgrade->isVisible() && !upgrade->isEnabled());
        QQuickItem *reason = itemNamed(maxCard, u"planActionReason"_qs);
        QVERIFY(reason && reason->isVisible());
        QCOMPARE(reason->property("text").toString(), u"Sign in to change your plan."_qs);
        // Where the plan and this period's usage would be, the page says why they are not.
        QQuickItem *note = test::visibleItem(tab.get(), u"billingPlanNote"_qs);
        QVERIFY(note);
        QVERIFY(!test::visibleItem(tab.get(), u"billingPlanCard"_qs));
        QVERIFY(note->mapRectToItem(tab.get(), note->boundingRect()).bottom()
                < maxCard->mapRectToItem(tab.get(), maxCard->boundingRect()).top());
        // Once the cards are laid out around it.
        const auto insideItsCard = [&] {
            const QRectF inCard = reason->mapRectToItem(maxCard, reason->boundingRect());
            return QRectF(0, 0, maxCard->width(), maxCard->height() - 8).contains(inCard);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(insideItsCard(), "the reason runs out of its card", 20000);
        QQuickItem *freeCard = itemNamed(tab.get(), u"billingPlanCard_free"_qs);
        QVERIFY(!itemNamed(freeCard, u"planActionReason"_qs)->isVisible());
        saveShot(*m_window,
                 u"billing-disabled-%1.png"_qs.arg(appearance ? u"dark"_qs : u"light"_qs));
    }

    void previewWindowShowsAPicture_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void previewWindowShowsAPicture()
    {
        QFETCH(int, appearance);
        design::Theme::shared().setAppearanceOverride(appearance);
        QImage picture(1200, 800, QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, 1200, 800);
            gradient.setColorAt(0, QColor(0x2E6BE6));
            gradient.setColorAt(1, QColor(0xE64A8B));
            painter.fillRect(picture.rect(), gradient);
            painter.setPen(Qt::white);
            painter.setFont(QFont(QString(), 64, QFont::Bold));
            painter.drawText(picture.rect(), Qt::AlignCenter, u"Q3 chart"_qs);
        }
        const QString path = m_folder.filePath(u"chart.png"_qs);
        QVERIFY(picture.save(path));

        PublishedFileQuickLookController controller;
        QQmlComponent component(
                m_engine, QUrl(u"qrc:/Vantor/App/published/PublishedFileQuickLookWindow.qml"_qs));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
                {{u"controller"_qs, QVariant::fromValue<QObject *>(&controller)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window && !window->isVisible());
        QSignalSpy loaded(&controller, &PublishedFileQuickLookController::contentLoaded);
        controller.show(QUrl::fromLocalFile(path));
        QVERIFY(window->isVisible());
        // Read and scaled on a worker: a busy machine takes its time.
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 60000);
        QCOMPARE(controller.kind(), u"image"_qs);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *image = itemNamed(window->contentItem(), u"quickLookImage"_qs);
        QVERIFY(image && image->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, 20000); // Image.Ready
        saveShot(*window, u"preview-%1.png"_qs.arg(appearance ? u"dark"_qs : u"light"_qs));
        controller.close();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestBillingViews)
#include "tst_billing_views.moc"
