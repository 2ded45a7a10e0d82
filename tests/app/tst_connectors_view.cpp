// The Connectors page end to end against orlo-stub and morvane-stub, by
// clicks on the real view: the seven rows with their lines, the Slack
// section (a workspace opened loads its channels, "Set agent" and the
// picker, Refresh, Disconnect through its confirmation), every other
// confirmation removing its install at the stand-in with its notice, a
// cancelled confirmation, and the polls ending when the page goes.

#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/shell/AppSetup.h"
#include "engine/client/DaemonClient.h"

#include "cloud/client/MorvaneClient.h"
#include "core/Json.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "platform/Clock.h"

#include "support/ClipChecks.h"
#include "support/IntegrationsPage.h"
#include "support/KeyboardChecks.h"
#include "support/LanguageScope.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/SignedInConnectors.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/ToastTexts.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::toastTexts;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubCloudProcess;
using test::StubEngineProcess;
using test::wait;

namespace {

// The one account that all seeded connectors belong to. Control calls and the signed-in model must
// agree on it, or the model would load none of what a test has set up.
const QString kEmail = u"connectors-view@example.test"_qs;

} // namespace

// Qt Test runs initTestCase once, then the other private slots in the order of their declaration.
// A slot ending in _data supplies the rows for the slot of the same name. The members live for the
// whole run, not for one test.
class TestConnectorsView : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    StubCloudProcess m_cloud;
    // Handed out by addAccount in initTestCase and used by each loadedModel call to sign in. It is
    // empty until then.
    QString m_key;
    // Shared by the signed-in models and the toast managers. The tests move it by hand at one
    // place, the end of pageEndToEnd, to show that a cancelled poll does not come back.
    platform::ManualClock m_clock;

    QJsonObject addItem(const char *list, const QJsonObject &item)
    {
        const QByteArray answer = m_cloud.controlCall(
                "POST", u"/control/channels/items"_qs,
                QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                           {u"list"_qs, QString::fromLatin1(list)},
                                           {u"item"_qs, item}})
                        .toJson());
        return QJsonDocument::fromJson(answer).object();
    }
    // Sends the whole value for one key, so a list is given complete and not item by item. The
    // answer is dropped; whether the value took effect shows in the checks that follow.
    void setState(const char *key, const QJsonValue &value)
    {
        m_cloud.controlCall("POST", u"/control/channels/set"_qs,
                            QJsonDocument(QJsonObject {{u"email"_qs, kEmail},
                                                       {u"key"_qs, QString::fromLatin1(key)},
                                                       {u"value"_qs, value}})
                                    .toJson());
    }
    QJsonObject channelState()
    {
        return QJsonDocument::fromJson(
                       m_cloud.controlCall(
                               "GET",
                               u"/control/channels?email="_qs
                                       + QString::fromUtf8(QUrl::toPercentEncoding(kEmail))))
                .object();
    }
    // A key that is missing counts as 0, just like an empty list. A check for a removal therefore
    // needs to know that the count was higher before the click.
    int listed(const char *list)
    {
        return int(channelState().value(QLatin1String(list)).toArray().size());
    }
    int count(const QString &method, const QString &path)
    {
        int n = 0;
        for (const QJsonValue &request : m_cloud.requests(path))
            if (request.toObject().value(u"method").toString() == method)
                ++n;
        return n;
    }
    // A confirmation is clicked only once it has opened and its button box
    // has laid its two buttons side by side, so a click lands where its
    // button stays.
    static void waitOpened(QQuickWindow &window, QQuickItem *view, const QString &kind)
    {
        // A popup is a QObject but not an item, so it is sought among the view's child objects.
        // Its buttons are items and are sought through the window instead.
        QObject *dialog = view->findChild<QObject *>(u"confirm_"_qs + kind);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 20000);
        // Looks the button up on each call and gives an empty rectangle while it is not shown, so
        // the wait below simply tries again.
        const auto sceneRect = [&window](const QString &name) {
            QQuickItem *item = test::visibleItem(&window, name);
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                        : QRectF();
        };
        // While both buttons still lie at the same place their rectangles overlap; once one stands
        // beside the other they no longer do. An empty rectangle intersects nothing, so without
        // the isEmpty() test a Cancel button that is not there yet would pass as laid out.
        QTRY_VERIFY_WITH_TIMEOUT(
                !sceneRect(u"confirmCancel_"_qs + kind).isEmpty()
                        && !sceneRect(u"confirmCancel_"_qs + kind)
                                    .intersects(sceneRect(u"confirmButton_"_qs + kind)),
                20000);
    }
    // A click lands where the item stays: not before its layout has placed
    // it, nor while it moves.
    static void click(QQuickWindow &window, QQuickItem *item)
    {
        // A failed check in a helper returns from the helper alone: the test is marked as failed,
        // but the calling slot runs on with its next line.
        QVERIFY(item);
        QVERIFY(test::waitSettled(item));
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(item));
    }
    // The shown item of that name, looked up again should the view make it
    // anew while it settles.
    static void click(QQuickWindow &window, const QString &name)
    {
        QQuickItem *item = nullptr;
        // Lookup and settling form one condition, so each try starts from a fresh lookup and no
        // pointer to an item the view has since replaced is kept. The last successful try leaves
        // in item the one that is clicked below. The name goes into the message, as the line
        // number alone would not tell which click failed.
        QTRY_VERIFY2_WITH_TIMEOUT((item = test::visibleItem(&window, name))
                                          && test::waitSettled(item),
                                  qPrintable(name), 20000);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(item));
    }

private:
    // The page's model, signed in to the stand-in cloud and loaded from it.
    std::unique_ptr<IntegrationsViewModel> loadedModel()
    {
        // Stands outside the slots section, since a private slot without arguments would be run as
        // a test.
        auto model = test::signedInConnectorsModel(m_clock, m_cloud.baseUrl(), m_key);
        wait(model->load());
        return model;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare shown texts with English words, so the language is fixed here whatever
        // the machine is set to.
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_engine.start());
        // The port and the certificate file are taken from stubs that have already started, and
        // both variables are set before any test makes a model or a view.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(kEmail, u"pw"_qs);
        // The name and the display name differ in their first letter on purpose of the later
        // check: the picker's menu shows "Writer", while the model and the mapping carry "writer".
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"writer","display_name":"Writer"})");
    }

    // The page as it opens beside the sidebar at the window's default and
    // minimum sizes: made first and given its size after, as the window
    // shows it. The header is one row: the icon, the name over the tagline
    // (wrapped within the room left) and the status pill, each within the
    // row's height, the tagline as high as its lines.
    void headerIsOneRow_data()
    {
        QTest::addColumn<QSizeF>("size");
        // The page gets the window's size less what surrounds it: 1100 by 700 leaves 810 by 670,
        // and the minimum of 900 by 500 leaves 610 by 470.
        QTest::newRow("default window") << QSizeF(1100 - 290, 700 - 30);
        QTest::newRow("minimum window") << QSizeF(900 - 290, 500 - 30);
        // Narrower than the minimum window's 610, so the tagline has less room still and the pill
        // has to hold its place beside it.
        QTest::newRow("narrow card") << QSizeF(520, 470);
    }
    void headerIsOneRow()
    {
        QFETCH(QSizeF, size);
        // Neither signed in nor loaded: the header is there without any connector data, so this
        // test does not touch the cloud.
        IntegrationsViewModel model;
        QQmlEngine engine;
        QQuickWindow window;
        // Declared after the engine, the window and the model, and so destroyed before them. Keep
        // this order, or the view's bindings would outlive what they read.
        std::unique_ptr<QQuickItem> view;
        // The helper answers with an error text, and an empty one means the view is up. The text
        // then serves as the message of the failure.
        const QString made = test::showIntegrationsView(engine, window, view, &model, size);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        QQuickItem *header = test::itemNamed(view.get(), u"providerHeader"_qs);
        QQuickItem *tagline = test::itemNamed(view.get(), u"providerTagline"_qs);
        QQuickItem *pill = test::itemNamed(view.get(), u"statusPill"_qs);
        QVERIFY(header && tagline && pill);
        // The view gets its size only after it is made, so the first geometry is not the final
        // one. Nothing is measured until tagline and pill have their places and the pill has
        // stopped moving.
        QVERIFY(test::waitForPlacement(tagline) && test::waitForPlacement(pill));
        QVERIFY(test::waitSettled(pill));
        const auto box = [header](QQuickItem *item) {
            return item->mapRectToItem(header, QRectF(0, 0, item->width(), item->height()));
        };
        for (QQuickItem *item : header->childItems()) {
            const QRectF inHeader = box(item);
            // Half a pixel is allowed for rounding in the layout. In a header 60 high, an item
            // from -0.3 to 60.3 passes and one that ends at 61 fails.
            QVERIFY2(inHeader.top() > -0.5 && inHeader.bottom() < header->height() + 0.5,
                     qPrintable(u"%1 at %2 to %3 in a header %4 high"_qs
                                        .arg(QString::fromLatin1(item->metaObject()->className()))
                                        .arg(inHeader.top())
                                        .arg(inHeader.bottom())
                                        .arg(header->height())));
        }
        // The implicit height of a wrapped text is that of its lines at the present width. A
        // smaller height would cut lines off, a greater one would mean that the row stretches the
        // text.
        QCOMPARE(tagline->height(), tagline->implicitHeight());
        QVERIFY(box(tagline).bottom() < header->height() + 0.5);
        QVERIFY(box(pill).left() >= box(tagline).right());
        QVERIFY(box(pill).right() < header->width() + 0.5);
    }

    // The "Setup guide" link of every section that has one reads on one
    // line beside its row's buttons, in English and Japanese, at the
    // window's default and minimum sizes. Only where the row has no room
    // left (the narrow card of the minimum size, in Japanese) do its words
    // wrap under their symbol; nothing of its row is cut off.
    void setupGuideLinkIsOneLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("connector");
        QTest::addColumn<QString>("topic");
        const QList<std::pair<const char *, QSizeF>> sizes {
                {"default window", QSizeF(1100 - 290, 700 - 30)},
                {"minimum window", QSizeF(900 - 290, 500 - 30)}};
        // The first name selects the connector's row, the second completes the link's object name.
        // Feishu has the same guide as Lark, so both look for setupGuide_lark.
        const QList<std::pair<QString, QString>> sections {{u"wecom"_qs, u"wecom"_qs},
                                                           {u"teams"_qs, u"teams"_qs},
                                                           {u"lark"_qs, u"lark"_qs},
                                                           {u"feishu"_qs, u"lark"_qs}};
        // Two languages, two sizes and four sections make 16 rows, each with a name such as "ja,
        // minimum window, feishu" that can be picked on the command line.
        for (const QString language : {u"en"_qs, u"ja"_qs})
            for (const auto &[sizeName, size] : sizes)
                for (const auto &[connector, topic] : sections)
                    QTest::addRow("%s, %s, %s", qPrintable(language), sizeName,
                                  qPrintable(connector))
                            << language << size << connector << topic;
    }
    void setupGuideLinkIsOneLine()
    {
        QFETCH(QString, language);
        QFETCH(QSizeF, size);
        QFETCH(QString, connector);
        QFETCH(QString, topic);
        // Must stand before the model and the view, so that their texts are made in this language
        // from the start.
        const test::LanguageScope inLanguage(language);
        IntegrationsViewModel model;
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
        const QString made = test::showIntegrationsView(engine, window, view, &model, size);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        // The view makes this state object itself and hands it out through its "page" property.
        // The cast gives null if the property is missing or has another type.
        auto *page = view->property("page").value<IntegrationsPageState *>();
        QVERIFY(page);
        // Teams keeps its link in the folded part.
        QVERIFY(page->setProperty("teamsAdvancedExpanded", true));
        page->selectConnector(connector);
        QQuickItem *link = nullptr;
        // The section changes with the selection, so the link is waited for. The lookup goes by
        // what is visible, as two sections use the same link name.
        QTRY_VERIFY_WITH_TIMEOUT((link = test::visibleItem(&window, u"setupGuide_"_qs + topic)),
                                 20000);
        QVERIFY(test::waitSettled(link));
        QQuickItem *label = test::itemNamed(link, u"setupGuideLabel"_qs);
        QVERIFY(label);
        // The row's flexible space between the link and the buttons.
        qreal room = 0;
        // The spacer is told by its class: a plain Item is exactly "QQuickItem", while texts,
        // buttons and items with a QML type of their own have other class names. A row without a
        // spacer leaves room at 0, which counts as no room left.
        for (QQuickItem *item : link->parentItem()->childItems())
            if (qstrcmp(item->metaObject()->className(), "QQuickItem") == 0)
                room = item->width();
        const int lines = label->property("lineCount").toInt();
        // Two lines with 40 to spare fail, because the words could have stayed on one line; two
        // lines with 0.4 to spare pass. A single line passes whatever the room.
        QVERIFY2(lines == 1 || room < 1,
                 qPrintable(u"%1 lines, %2 wide for %3, with %4 to spare"_qs.arg(lines)
                                    .arg(label->width())
                                    .arg(label->implicitWidth())
                                    .arg(room)));
        // The allowance above is thereby left to Japanese alone: in English the link has to fit on
        // one line at both sizes.
        if (language == u"en")
            QCOMPARE(lines, 1);
        for (QQuickItem *item : link->parentItem()->childItems()) {
            // Hidden items, and a spacer squeezed to nothing, have no sides that could be cut off.
            if (!item->isVisible() || item->width() <= 0)
                continue;
            // Compared with an empty list instead of tested for emptiness, so a failure prints
            // which sides are cut off.
            QCOMPARE(test::sidesCutOff(item, QRectF(0, 0, item->width(), item->height())),
                     QStringList());
        }
    }

    // One long run in which the steps build on each other: the workspace must be opened before a
    // channel can be mapped, Slack goes before the other connectors are removed one by one, and
    // the view is destroyed last. A step put elsewhere may find its button gone.
    void pageEndToEnd()
    {
        // One of everything at the stand-in.
        const QJsonObject workspace = addItem(
                "slack_installs", {{u"team_id"_qs, u"T1"_qs}, {u"team_name"_qs, u"Acme"_qs}});
        setState("slack_channels",
                 QJsonObject {{workspace.value(u"id").toString(),
                               QJsonArray {QJsonObject {{u"id"_qs, u"C1"_qs},
                                                        {u"name"_qs, u"general"_qs},
                                                        {u"is_member"_qs, true}},
                                           QJsonObject {{u"id"_qs, u"C2"_qs},
                                                        {u"name"_qs, u"random"_qs},
                                                        {u"is_member"_qs, false}}}}});
        const QJsonObject larkBot = addItem("feishu_app_installs",
                                            {{u"channel_type"_qs, u"lark"_qs},
                                             {u"app_id"_qs, u"cli_lark"_qs},
                                             {u"agent_name"_qs, u""_qs},
                                             {u"display_name"_qs, u"Lark bot"_qs}});
        // This install belongs to the Feishu row, while the app install above, with channel_type
        // "lark", is the one removed from the Lark row. That is why each of the two rows reads "1
        // connection".
        addItem("feishu_installs",
                {{u"app_id"_qs, u"cli"_qs},
                 {u"app_name"_qs, u"Feishu org"_qs},
                 {u"tenant_key"_qs, u"t1"_qs}});
        addItem("wecom_installs",
                {{u"bot_id"_qs, u"wb"_qs},
                 {u"agent_name"_qs, u""_qs},
                 {u"display_name"_qs, u"WeCom bot"_qs}});
        addItem("wechat_installs",
                {{u"ilink_bot_id"_qs, u"wx"_qs}, {u"display_name"_qs, u"My WeChat"_qs}});
        addItem("teams_installs",
                {{u"app_id"_qs, u"app"_qs},
                 {u"app_tenant_id"_qs, u""_qs},
                 {u"display_name"_qs, u"Teams bot"_qs}});
        // Teams has two things to remove, each in a list of its own: this conversation among the
        // mappings and the bot in teams_installs. Its row's line speaks of the conversation.
        addItem("mappings", {{u"type"_qs, u"teams"_qs}, {u"name"_qs, u"Team room"_qs}});
        // LINE is a single object and not a list, so its removal is checked by the value turning
        // null. The empty agent name is what the pill later shows as "Default agent".
        setState("line_link", QJsonObject {{u"linked"_qs, true}, {u"agent_name"_qs, u""_qs}});

        const std::unique_ptr<IntegrationsViewModel> model = loadedModel();
        design::ToastManager toasts(m_clock);
        // The manual clock stands still during the clicks, so a dedupe window of any length would
        // never run out. With 0, each notice can be looked for on its own.
        toasts.setDedupeWindow(0);

        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
        const QString made = test::showIntegrationsView(engine, window, view, model.get(),
                                                        QSizeF(1100, 720), &toasts);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        auto *page = view->property("page").value<IntegrationsPageState *>();
        QVERIFY(page);

        // The seven rows and their lines; the polls run.
        const QList<std::pair<QString, QString>> lines {
                {u"slack"_qs, u"1 workspace"_qs},   {u"line"_qs, u"Connected"_qs},
                {u"lark"_qs, u"1 connection"_qs},   {u"feishu"_qs, u"1 connection"_qs},
                {u"wecom"_qs, u"1 bot"_qs},         {u"wechat"_qs, u"1 account"_qs},
                {u"teams"_qs, u"1 conversation"_qs}};
        // Each line is waited for separately, since the rows need not be filled in at the same
        // moment.
        for (const auto &[raw, line] : lines)
            QTRY_COMPARE_WITH_TIMEOUT(test::itemNamed(view.get(), u"connectorRowSummary_"_qs + raw)
                                              ->property("text")
                                              .toString(),
                                      line, 20000);
        // The dividers are numbered from 0 like the seven rows, so number 6 belongs to the last
        // row, which has nothing below it to be divided from. Number 5 shows that the others are
        // not hidden along with it.
        QVERIFY(!test::itemNamed(view.get(), u"connectorDivider_6"_qs)->isVisible());
        QVERIFY(test::itemNamed(view.get(), u"connectorDivider_5"_qs)->isVisible());
        // Both tasks must be there by now: the end of this test dereferences them to prove that
        // they are cancelled.
        QTRY_VERIFY_WITH_TIMEOUT(model->weComPollingTask() && model->weChatPollingTask(), 20000);
        QCOMPARE(test::itemNamed(view.get(), u"statusPillWord"_qs)->property("text").toString(),
                 u"Connected"_qs);
        // The 3/7 split.
        QQuickItem *list = test::itemNamed(view.get(), u"connectorList"_qs);
        // Three sevenths of 1100 are about 471.4, so a width of 470 or 473 passes and one of 475
        // does not.
        QVERIFY(qAbs(list->width() - 1100.0 * 3 / 7) < 2);
        // The card's wash: the selected provider's three colours, in order.
        const auto cardStops = [&view] {
            QVariant stops = test::itemNamed(view.get(), u"connectorCard"_qs)->property("stops");
            // A list held in a QML var property can arrive wrapped in a QJSValue, on which
            // toList() would give nothing. It is unwrapped first, and a plain list goes through as
            // it is.
            if (stops.canConvert<QJSValue>())
                stops = stops.value<QJSValue>().toVariant();
            QList<QColor> colours;
            for (const QVariant &stop : stops.toList())
                colours.append(stop.value<QColor>());
            return colours;
        };
        const std::array<QColor, 3> slackTint = connectorPanelTint(ConnectorProvider::slack);
        QCOMPARE(cardStops(), (QList<QColor> {slackTint.begin(), slackTint.end()}));

        // Opening the workspace loads its channels.
        const QString wid = page->slackWorkspaceList().at(0).workspaceId;
        click(window, u"slackWorkspaceToggle_"_qs + wid);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"slackChannel_C1"_qs), 20000);
        // This channel has is_member set to false, so the check shows that such channels are
        // listed as well.
        QVERIFY(test::visibleItem(&window, u"slackChannel_C2"_qs));
        // "Set agent" makes the mapping, then the picker shows.
        click(window, u"slackSetAgent_C1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"slackAgentPicker_C1"_qs), 20000);
        const QJsonObject created = m_cloud.lastRequest(u"/api/v1/channels"_qs);
        QCOMPARE(created.value(u"method").toString(), u"POST"_qs);
        QCOMPARE(QJsonDocument::fromJson(created.value(u"body").toString().toUtf8())
                         .object()
                         .value(u"name")
                         .toString(),
                 u"#general"_qs);
        // Choosing "Writer" in the picker's menu updates that mapping.
        click(window, u"slackAgentPicker_C1"_qs);
        QQuickItem *writer = nullptr;
        // The option is found by its text, because its place in the menu depends on what else is
        // listed there. Each try goes through the names ending in 0 to 19 until the menu is open
        // and "Writer" is among them; once found, the pointer is kept for the click.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (int i = 0; i < 20 && !writer; ++i)
                        if (QQuickItem *option = test::visibleItem(
                                    &window, u"slackAgentOption_C1_"_qs + QString::number(i));
                            option && option->property("text").toString() == u"Writer")
                            writer = option;
                    return writer != nullptr;
                }(),
                20000);
        click(window, writer);
        QTRY_COMPARE_WITH_TIMEOUT(model->agentNameForSlackChannel(u"C1"_qs), u"writer"_qs, 20000);
        // The mapping just made is the last in the model's list, after the Teams conversation that
        // was seeded. Its id is new, so the count can be exact: one PUT, and no second POST in its
        // stead.
        QCOMPARE(count(u"PUT"_qs,
                       u"/api/v1/channels/"_qs
                               + json::uuidString(model->channelMappings().last().id)),
                 1);

        // Refresh toasts its outcome.
        click(window, u"slackRefresh"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts(toasts).contains(u"Channels refreshed"_qs), 20000);

        // A look at the page, when asked for.
        if (const QByteArray shot = qgetenv("VANTOR_CONNECTORS_SCREENSHOT"); !shot.isEmpty()) {
            // This waits in real time, not on the manual clock, to give the view a moment to
            // finish drawing.
            QTest::qWait(300);
            window.grabWindow().save(QString::fromLocal8Bit(shot));
            design::Theme::shared().setAppearanceOverride(1);
            QTest::qWait(300);
            // For "page.png" the second picture becomes "page-dark.png". A path without ".png"
            // stays as it is, and the second picture then takes the place of the first.
            window.grabWindow().save(
                    QString::fromLocal8Bit(shot).replace(u".png"_qs, u"-dark.png"_qs));
            // The theme object is shared by the whole process, so the override is taken back
            // before the remaining steps and tests.
            design::Theme::shared().setAppearanceOverride(-1);
        }

        // Disconnect asks first; Cancel leaves everything.
        click(window, u"slackDisconnect_"_qs + wid);
        QTRY_VERIFY_WITH_TIMEOUT(
                page->isConfirmationOpen(IntegrationsPageState::Confirmation::disconnectSlack),
                20000);
        waitOpened(window, view.get(), u"disconnectSlack"_qs);
        click(window, u"confirmCancel_disconnectSlack"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
                !page->isConfirmationOpen(IntegrationsPageState::Confirmation::disconnectSlack),
                20000);
        // Lets pending work run before the count is read. A removal set off by Cancel would
        // otherwise still be on its way, and the check would pass too early.
        test::runQueuedWork();
        QCOMPARE(listed("slack_installs"), 1);
        // Confirmed: the workspace goes, the mappings reload.
        const int mappingLoads = count(u"GET"_qs, u"/api/v1/channels"_qs);
        click(window, u"slackDisconnect_"_qs + wid);
        waitOpened(window, view.get(), u"disconnectSlack"_qs);
        click(window, u"confirmButton_disconnectSlack"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(listed("slack_installs"), 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model->workspaces().isEmpty(), 20000);
        // The path has been loaded before, so the count is compared with the one taken just ahead
        // of the click. Exactly one more means that the disconnect reloads the mappings, and does
        // so once.
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, u"/api/v1/channels"_qs), mappingLoads + 1,
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::itemNamed(view.get(), u"connectorRowSummary_slack"_qs)
                                          ->property("text")
                                          .toString(),
                                  u"Not connected"_qs, 20000);

        // Every other confirmation, by its row's button, with its notice.
        struct Case
        {
            QString connector;
            QString remove;
            // Completes confirm_, confirmCancel_ and confirmButton_, so one string finds the
            // dialog and both its buttons.
            QString kind;
            const char *list;
            // Left empty where no notice is looked for, as with Feishu.
            QString notice;
            // Opened first when the button sits inside a folded part.
            QString opener = {};
        };
        // The object names end in the display names seeded above, so a change there has to be made
        // here too. The two Teams cases take from different lists, and only the second has to
        // unfold a part first to reach its button.
        const QList<Case> cases {
                {u"lark"_qs, u"feishuBotDelete_Lark bot"_qs, u"deleteFeishuApp"_qs,
                 "feishu_app_installs", u"Bot deleted"_qs},
                {u"feishu"_qs, u"feishuDisconnect_Feishu org"_qs, u"disconnectFeishu"_qs,
                 "feishu_installs", QString(), u"feishuWorkspaceToggle_Feishu org"_qs},
                {u"wecom"_qs, u"weComDelete_WeCom bot"_qs, u"deleteWeCom"_qs, "wecom_installs",
                 u"WeCom bot deleted"_qs},
                {u"wechat"_qs, u"weChatDelete_My WeChat"_qs, u"deleteWeChat"_qs, "wechat_installs",
                 u"WeChat account disconnected"_qs},
                {u"teams"_qs, u"teamsUnbind_Team room"_qs, u"unbindTeams"_qs, "mappings",
                 u"Teams conversation disconnected"_qs},
                {u"teams"_qs, u"teamsDeleteBot_Teams bot"_qs, u"deleteTeamsInstall"_qs,
                 "teams_installs", u"Teams bot deleted"_qs, u"teamsCreateBot"_qs},
        };
        for (const Case &c : cases) {
            click(window, u"connectorRow_"_qs + c.connector);
            QTRY_COMPARE_WITH_TIMEOUT(page->selectedConnectorRaw(), c.connector, 20000);
            if (!c.opener.isEmpty()) {
                QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, c.opener), 20000);
                click(window, c.opener);
            }
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, c.remove), 20000);
            // Counted afresh and not taken to be 1, since a list can hold more than the item at
            // hand: the mapping that "Set agent" made went into the same kind of list as the Teams
            // conversation.
            const int before = listed(c.list);
            click(window, c.remove);
            waitOpened(window, view.get(), c.kind);
            click(window, u"confirmButton_"_qs + c.kind);
            QTRY_COMPARE_WITH_TIMEOUT(listed(c.list), before - 1, 20000);
            if (!c.notice.isEmpty())
                QTRY_VERIFY2_WITH_TIMEOUT(toastTexts(toasts).contains(c.notice),
                                          qPrintable(c.notice), 20000);
            // Also holds back the next case until the view has dropped the row, so its clicks do
            // not meet a layout that is still changing.
            QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, c.remove), 20000);
        }
        // LINE presents on its flag.
        click(window, u"connectorRow_line"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"lineDisconnect"_qs), 20000);
        // The card's wash follows the selection.
        const std::array<QColor, 3> lineTint = connectorPanelTint(ConnectorProvider::line);
        QCOMPARE(cardStops(), (QList<QColor> {lineTint.begin(), lineTint.end()}));
        QCOMPARE(test::itemNamed(view.get(), u"lineAgentPill"_qs)
                         ->findChild<QQuickItem *>(u"agentPillText"_qs)
                         ->property("text")
                         .toString(),
                 u"Default agent"_qs);
        click(window, u"lineDisconnect"_qs);
        waitOpened(window, view.get(), u"disconnectLine"_qs);
        click(window, u"confirmButton_disconnectLine"_qs);
        // isNull() is true for an explicit null but false for a key that is missing. An empty
        // object from a failed call therefore does not pass for a disconnected LINE.
        QTRY_VERIFY_WITH_TIMEOUT(channelState().value(u"line_link").isNull(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts(toasts).contains(u"LINE disconnected"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::itemNamed(view.get(), u"connectorRowSummary_line"_qs)
                                          ->property("text")
                                          .toString(),
                                  u"Not connected"_qs, 20000);

        // A sheet closes with its action.
        model->setIsShowingWeChatConnect(true);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"weChatCancel"_qs), 20000);
        click(window, u"weChatCancel"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isShowingWeChatConnect(), 20000);

        // Leaving the page cancels both polls.
        const IntegrationTaskHandle weCom = *model->weComPollingTask();
        // Both handles are copied while the view still stands. The model gives up its own when the
        // page goes, as checked below, and the copies can then still tell whether their tasks were
        // cancelled.
        const IntegrationTaskHandle weChat = *model->weChatPollingTask();
        // Destroying the view is the step under test; the model lives on, so the polls must end
        // through the page and not through the model's destruction.
        view.reset();
        QVERIFY(weCom.isCancelled() && weChat.isCancelled());
        QVERIFY(!model->weComPollingTask() && !model->weChatPollingTask());
        const int polls = count(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs);
        // The count above was taken after the view had gone. The clock is moved first and the
        // queued work run second, so a poll that was still waiting for its time would now send its
        // request and raise the count.
        m_clock.advance(12000);
        test::runQueuedWork();
        QCOMPARE(count(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs), polls);
    }

    // The Slack section by the keys, at the width the window's minimum size
    // leaves the page: a workspace is read as a disclosure, expanded once
    // opened; a channel's long name gives way to its button, which stays
    // inside the section; "Set agent" hands the keyboard to the picker that
    // takes its place, not to the next channel's button; Refresh keeps it
    // while the lists load; a workspace disconnected hands it to the one in
    // its place, the last one to the connect button.
    void slackSectionByKeys()
    {
        // Fixed ids, so the test can name each workspace's toggle and button without asking the
        // page for them.
        const QString first = u"0e1f2a3b-0000-4000-8000-000000000001"_qs;
        const QString second = u"0e1f2a3b-0000-4000-8000-000000000002"_qs;
        const auto install = [](const QString &id, const QString &team) {
            return QJsonObject {{u"id"_qs, id},
                                {u"team_id"_qs, team},
                                {u"team_name"_qs, team},
                                {u"enabled"_qs, true},
                                {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs},
                                {u"updated_at"_qs, u"2026-01-01T00:00:00Z"_qs}};
        };
        // Given as a whole list, so the test starts with exactly these two workspaces whatever
        // pageEndToEnd has left. Two are needed to see the keyboard move from one to the other.
        setState("slack_installs",
                 QJsonArray {install(first, u"Acme"_qs), install(second, u"Beta"_qs)});
        // The channel ids differ from those in pageEndToEnd, so a mapping made there for C1 cannot
        // put a picker where this test expects a "Set agent" button. The second workspace gets no
        // channels.
        setState("slack_channels",
                 QJsonObject {{first,
                               QJsonArray {QJsonObject {{u"id"_qs, u"C7"_qs},
                                                        {u"name"_qs, u"general"_qs},
                                                        {u"is_member"_qs, true}},
                                           QJsonObject {{u"id"_qs, u"C8"_qs},
                                                        {u"name"_qs,
                                                         u"announcements-for-every-office-"
                                                         u"and-every-team-worldwide"_qs},
                                                        {u"is_member"_qs, false}}}}});
        const std::unique_ptr<IntegrationsViewModel> model = loadedModel();
        design::ToastManager toasts(m_clock);
        toasts.setDedupeWindow(0);

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        // The window's minimum width less the sidebar.
        const QSize size(640, 500);
        std::unique_ptr<QQuickItem> view;
        const QString made =
                test::showIntegrationsView(engine, window, view, model.get(), size, &toasts);
        QVERIFY2(made.isEmpty(), qPrintable(made));

        // The clickable part of a workspace's disclosure row.
        const auto toggleOf = [&window](const QString &id) -> QQuickItem * {
            // Gives null while the row is not there, which lets callers wait on it. Call it again
            // after each change of the list instead of keeping the item.
            QQuickItem *row = test::visibleItem(&window, u"slackWorkspaceToggle_"_qs + id);
            if (!row)
                return nullptr;
            // The class name of a type written in QML carries a suffix made at run time, such as
            // "_QMLTYPE_12", so only its beginning is compared.
            for (QQuickItem *child : row->childItems())
                if (QByteArray(child->metaObject()->className()).startsWith("VdClickable"))
                    return child;
            return nullptr;
        };
        QQuickItem *toggle = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((toggle = toggleOf(first)) && toggleOf(second), 20000);
        // What the application's accessibility reads of it (its interface
        // reads these properties): a disclosure, no check box.
        const auto stateOf = [](QQuickItem *item) {
            // Puts the three properties into one string, so a single comparison checks them all:
            // "expandable" when closed, "expandable expanded" when open. A property that does not
            // exist reads as false.
            return u"%1%2%3"_qs.arg(
                    item->property("accessibleExpandable").toBool() ? u"expandable"_qs : u""_qs,
                    item->property("accessibleExpanded").toBool() ? u" expanded"_qs : u""_qs,
                    item->property("checkable").toBool() ? u" checkable"_qs : u""_qs);
        };
        QCOMPARE(stateOf(toggle), u"expandable"_qs);
        // The Tab reason makes the focus count as coming from the keyboard, as it would for
        // someone tabbing to the row; Space then presses it.
        toggle->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"slackSetAgent_C8"_qs), 20000);
        QCOMPARE(stateOf(toggle), u"expandable expanded"_qs);

        // The long name's row keeps its button inside the section.
        QQuickItem *section = test::visibleItem(&window, u"slackSection"_qs);
        QVERIFY(section);
        // Only the right edge is of use here, so a strip one pixel high is enough.
        const QRectF shown = section->mapRectToScene(QRectF(0, 0, section->width(), 1));
        const QStringList buttons {u"slackSetAgent_C7"_qs, u"slackSetAgent_C8"_qs,
                                   u"slackDisconnect_"_qs + first, u"slackRefresh"_qs};
        for (const QString &name : buttons) {
            QQuickItem *button = test::visibleItem(&window, name);
            QVERIFY2(button && test::waitSettled(button), qPrintable(name));
            const QRectF box =
                    button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            QVERIFY2(box.right() <= shown.right() + 0.5,
                     qPrintable(u"%1 ends at %2 in a section ending at %3"_qs.arg(name)
                                        .arg(box.right())
                                        .arg(shown.right())));
        }

        // "Set agent": the keyboard goes to the picker in its place.
        test::visibleItem(&window, u"slackSetAgent_C7"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"slackAgentPicker_C7"_qs), 20000);
        // The picker is looked up on each try, so the focus is compared with the item on show at
        // that moment.
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(),
                                  test::visibleItem(&window, u"slackAgentPicker_C7"_qs), 20000);

        // Refresh keeps the keyboard while the lists load and after.
        QQuickItem *refresh = test::visibleItem(&window, u"slackRefresh"_qs);
        refresh->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        // Checked at once and without a wait, while the load is just starting. An item that gets
        // disabled loses the active focus, so a button that disabled itself during the load would
        // fail here.
        QCOMPARE(window.activeFocusItem(), refresh);
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts(toasts).contains(u"Channels refreshed"_qs), 20000);
        QCOMPARE(window.activeFocusItem(), refresh);

        // Disconnected by the keys: the keyboard goes to the workspace now
        // in its place, then to the connect button.
        const QList<std::pair<QString, std::function<QQuickItem *()>>> disconnects {
                {first, [&] { return toggleOf(second); }},
                {second, [&] { return test::visibleItem(&window, u"slackConnect"_qs); }}};
        // The next item is a function, as what should take the keyboard may not exist until the
        // row has gone: the connect button is looked for only after the second workspace is
        // removed.
        for (const auto &[id, next] : disconnects) {
            QQuickItem *disconnect = nullptr;
            // The first workspace was opened at the start of the test, but the second is still
            // folded and has to be opened before its Disconnect button shows.
            if (id == second) {
                toggleOf(second)->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(&window, Qt::Key_Space);
            }
            QTRY_VERIFY_WITH_TIMEOUT(
                    (disconnect = test::visibleItem(&window, u"slackDisconnect_"_qs + id)), 20000);
            disconnect->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, Qt::Key_Space);
            waitOpened(window, view.get(), u"disconnectSlack"_qs);
            click(window, u"confirmButton_disconnectSlack"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"slackDisconnect_"_qs + id),
                                     20000);
            // The test for next() matters: with no item found and no item focused, both sides
            // would be null and the comparison alone would hold.
            QTRY_VERIFY_WITH_TIMEOUT(next() && window.activeFocusItem() == next(), 20000);
            // Having the focus is not enough; the item that was handed it must also show that to
            // someone using the keys.
            QVERIFY(test::ownRingShows(window.activeFocusItem()));
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it, or the program would not link.
QTEST_MAIN(TestConnectorsView)
#include "tst_connectors_view.moc"
