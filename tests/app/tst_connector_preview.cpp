// The connector experience preview: the seven sample conversations and
// which of their texts follow the language, the phone's widths and the
// avatar letters, the scenario built again only when the connector changes,
// the line limits of the two mock-ups, each connector's preview on the
// real Connectors page, and the secret fields of the sheets the page hosts.

#include "app/connectors/IntegrationsPageState.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/preview/ConnectorPreviewScenario.h"
#include "app/shell/AppSetup.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"

#include "support/InlineQml.h"
#include "support/IntegrationsPage.h"
#include "support/VisibleItem.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML modules into the program, so the engines below find their types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;

namespace {

// Every text marked, so that a text that was looked up shows.
class MarkingTranslator final : public QTranslator
{
public:
    // An empty translator is installed without a language change being sent. This one has loaded
    // no file and would count as empty, so it has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return u"«"_qs + QString::fromUtf8(sourceText) + u"»"_qs;
    }
};

class NullOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

// 639 characters in short words, far more than three or four lines at a width of 300.
QString longText()
{
    return QStringList(40, u"words that wrap"_qs).join(u' ');
}

// The Connectors page in a window at the size the detail column gives it,
// over a model whose engine is never reached.
struct ConnectorsPage
{
    // The order of the members is also the order of their lifetime. The clock comes before the
    // model whose sleeper refers to it, and the view is destroyed first, then the window, the
    // engine and the model it shows.
    platform::ManualClock clock;
    IntegrationsViewModel model {std::make_shared<DaemonClient>(), std::make_shared<NullOpener>(),
                                 std::make_shared<ContinuousIntegrationSleeper>(clock), 200,
                                 3000ms};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    // Read from the view's property and not owned here. It is null until open() succeeds.
    IntegrationsPageState *page = nullptr;

    // Empty once the page shows; else what went wrong.
    QString open()
    {
        // The helper reports a failure as text, which is passed on unchanged. Being a plain
        // function that returns a string, open() leaves the QVERIFY to the test, where a failure
        // really ends it.
        if (const QString made =
                    test::showIntegrationsView(engine, window, view, &model, QSizeF(1100, 720));
            !made.isEmpty())
            return made;
        page = view->property("page").value<IntegrationsPageState *>();
        return page ? QString() : u"the page has no state"_qs;
    }
};

} // namespace

class TestConnectorPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expectations below are English texts, so the language is fixed and not taken from the
    // machine.
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void everyScenarioHasItsShape()
    {
        for (const ConnectorProvider provider : allConnectorProviders()) {
            const ConnectorConversationScenario scenario(provider);
            QCOMPARE(scenario.provider, provider);
            QCOMPARE(scenario.dadezizMessages.size(), 3);
            QCOMPARE(scenario.mobileMessages.size(), 2);
            // A person asks, the agent answers and a person speaks again. The phone shows one
            // question and one answer.
            const QList<bool> desktop {scenario.dadezizMessages[0].isVantor,
                                       scenario.dadezizMessages[1].isVantor,
                                       scenario.dadezizMessages[2].isVantor};
            QCOMPARE(desktop, QList<bool>({false, true, false}));
            QVERIFY(!scenario.mobileMessages[0].isVantor && scenario.mobileMessages[1].isVantor);
            for (const ConnectorMessage &message :
                 scenario.dadezizMessages + scenario.mobileMessages) {
                // Both directions at once: the agent's messages carry its name, and no person's
                // message does.
                QCOMPARE(message.author == u"Vantor", message.isVantor);
                QVERIFY(!message.body.isEmpty());
            }
            // The colour has to be opaque and in RGB, because the tests compare it with RGB
            // colours and with pixels of the drawn window.
            QCOMPARE(scenario.brandColor.alphaF(), 1.0f);
            QCOMPARE(scenario.brandColor.spec(), QColor::Rgb);
        }
    }

    void theTablesAsWritten()
    {
        // Builds a new scenario at each call, so the texts are looked up in the language installed
        // at that moment.
        const auto of = [](ConnectorProvider provider) {
            return ConnectorConversationScenario(provider);
        };
        using P = ConnectorProvider;
        QCOMPARE(of(P::slack).mobileMessages[1].body,
                 u"Only QA sign-off is still red. I will ping Zelka at 10:00."_qs);
        QCOMPARE(of(P::slack).mobileMessages[0].author, u"Zelka"_qs);
        QCOMPARE(of(P::slack).dadezizMessages[2].author, u"Quon"_qs);
        QCOMPARE(of(P::wechat).dadezizChannel, u"WeChat Wrenlet"_qs);
        QCOMPARE(of(P::line).dadezizTitle, u"LINE Dadeziz"_qs);
        // The two connectors share this sentence at different places in their conversations.
        // Comparing them with each other, and then one with the text, pins both.
        QCOMPARE(of(P::teams).dadezizMessages[2].body, of(P::feishu).dadezizMessages[0].body);
        QCOMPARE(of(P::teams).dadezizMessages[2].body,
                 u"@Vantor collect today's open decisions."_qs);
        // Built from the same fractions as expected of the scenario, since the colours are
        // compared exactly and not within a tolerance.
        const QColor blue = QColor::fromRgbF(0.16f, 0.45f, 0.9f);
        QCOMPARE(of(P::lark).brandColor, blue);
        QCOMPARE(of(P::feishu).brandColor, blue);
        // The two share a colour but not a title, so one must not stand in for the other.
        QVERIFY(of(P::lark).dadezizTitle != of(P::feishu).dadezizTitle);
        QCOMPARE(of(P::slack).brandColor, QColor::fromRgbF(0.29f, 0.08f, 0.31f));
        QCOMPARE(of(P::teams).brandColor, QColor::fromRgbF(0.24f, 0.4f, 0.86f));
        for (const P provider : {P::slack, P::teams}) {
            QCOMPARE(of(provider).mobileSubtitle, u"Vantor is in this channel"_qs);
            QCOMPARE(of(provider).mobileInput, u"Ask Vantor..."_qs);
        }
        for (const P provider : {P::line, P::wechat}) {
            QCOMPARE(of(provider).dadezizSubtitle, u"Personal chat"_qs);
            QCOMPARE(of(provider).dadezizInput, u"Send a message"_qs);
            QCOMPARE(of(provider).dadezizMessages[0].author, u"You"_qs);
        }
        for (const P provider : {P::line, P::lark, P::feishu, P::wecom, P::wechat})
            QCOMPARE(of(provider).mobileInput, u"Message"_qs);
    }

    // Looked up when built: everything but the agent's name and LINE's
    // contact.
    void onlyTheProductWordStaysUntranslated()
    {
        // The translator is installed just while the two scenarios are built. The marks that
        // remain after its removal show that the texts are looked up in the constructor and then
        // kept.
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        const ConnectorConversationScenario line(ConnectorProvider::line);
        const ConnectorConversationScenario slack(ConnectorProvider::slack);
        QCoreApplication::removeTranslator(&marking);
        // No marks here: the agent's name is used as it stands, also where it serves as LINE's
        // channel and phone title. A person's name and a channel's name do go through the
        // translation.
        QCOMPARE(line.dadezizChannel, u"Vantor"_qs);
        QCOMPARE(line.mobileTitle, u"Vantor"_qs);
        QCOMPARE(line.dadezizSubtitle, u"«Personal chat»"_qs);
        QCOMPARE(line.mobileInput, u"«Message»"_qs);
        QCOMPARE(line.dadezizMessages[0].author, u"«You»"_qs);
        QCOMPARE(line.dadezizMessages[1].author, u"Vantor"_qs);
        QCOMPARE(slack.mobileMessages[1].author, u"Vantor"_qs);
        QCOMPARE(slack.mobileMessages[0].author, u"«Zelka»"_qs);
        QCOMPARE(slack.dadezizChannel, u"«#launch-room»"_qs);
        QCOMPARE(slack.mobileMessages[1].body,
                 u"«Only QA sign-off is still red. I will ping Zelka at 10:00.»"_qs);
        // Built again without the translator: the English texts.
        QCOMPARE(ConnectorConversationScenario(ConnectorProvider::line).dadezizSubtitle,
                 u"Personal chat"_qs);
    }

    void phoneWidthsAndAvatarLetters()
    {
        // Three fixed widths: 340 from 340 upwards, 300 from 300 to 339, and 260 below that. The
        // phone does not shrink further, so with 200 or 0 available it is wider than its space.
        const QList<std::pair<qreal, qreal>> widths {
                {1000, 340}, {340, 340}, {339, 300}, {300, 300}, {299, 260}, {200, 260}, {0, 260}};
        for (const auto &[available, width] : widths)
            QCOMPARE(connectorPhoneWidth(available), width);
        // The agent's letter is V even when its name is wrapped in marks. A person's letter keeps
        // its case, an empty author gives none, and an emoji of two UTF-16 units is kept whole
        // instead of being cut in half.
        QCOMPARE(connectorAvatarLetter({u"Vantor"_qs, {}, true}), u"V"_qs);
        QCOMPARE(connectorAvatarLetter({u"«Vantor»"_qs, {}, true}), u"V"_qs);
        QCOMPARE(connectorAvatarLetter({QString(), {}, false}), QString());
        QCOMPARE(connectorAvatarLetter({u"mina"_qs, {}, false}), u"m"_qs);
        QCOMPARE(connectorAvatarLetter({u"\U0001F600x"_qs, {}, false}), u"\U0001F600"_qs);
    }

    void theScenarioIsBuiltOnlyWhenTheConnectorChanges()
    {
        ConnectorPreviewModel model;
        // The testers watch the two models for the rest of the test and fail it when a change
        // breaks the rules of an item model, such as a row count that changes without notice.
        const QAbstractItemModelTester desktopTester(
                model.dadezizMessagesModel(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester phoneTester(
                model.mobileMessagesModel(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Before a connector is chosen there is no scenario, and the model answers with a
        // transparent colour and empty texts.
        QCOMPARE(model.brandColor(), QColor(Qt::transparent));
        QCOMPARE(model.mobileTitle(), QString());
        model.setProvider(u"slack"_qs);
        // The same connector again must not build again, so the count stays at 1.
        model.setProvider(u"slack"_qs);
        QCOMPARE(model.buildCount(), 1);
        QCOMPARE(model.dadezizMessagesModel()->rowCount(), 3);
        // Another connector's conversation changes the messages in place.
        QSignalSpy inserted(model.mobileMessagesModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.mobileMessagesModel(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.mobileMessagesModel(), &QAbstractItemModel::dataChanged);
        // An unknown name is ignored: the connector shown and the number of builds stay as they
        // were.
        model.setProvider(u"nonsense"_qs);
        QCOMPARE(model.buildCount(), 1);
        QCOMPARE(model.provider(), u"slack"_qs);
        model.setProvider(u"line"_qs);
        QCOMPARE(model.buildCount(), 2);
        QCOMPARE(model.mobileTitle(), u"Vantor"_qs);
        // Both conversations have two phone messages, so the rows keep their places and just
        // report new data. Removing and inserting them would make a view rebuild its bubbles.
        QCOMPARE(inserted.size() + removed.size(), 0);
        QVERIFY(changed.size() > 0);
        QCOMPARE(model.brandColor(), model.scenario()->brandColor);
        QCOMPARE(model.mobileMessagesModel()->rows(),
                 connectorMessageRows(model.scenario()->mobileMessages));
    }

    // A language change shows in the connector already chosen: its texts and
    // messages are looked up again, the agent's name still not.
    void theScenarioFollowsALanguageChange()
    {
        ConnectorPreviewModel model;
        model.setProvider(u"slack"_qs);
        QCOMPARE(model.mobileSubtitle(), u"Vantor is in this channel"_qs);
        QSignalSpy changed(&model, &ConnectorPreviewModel::scenarioChanged);
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        // Checked without a turn of the event loop: installing the translator sends the language
        // change directly, and the model rebuilds within that call, once.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.provider(), u"slack"_qs);
        QCOMPARE(model.mobileSubtitle(), u"«Vantor is in this channel»"_qs);
        QCOMPARE(model.dadezizTitle(), u"«Slack»"_qs);
        // The messages live in a model of their own, so they are checked apart from the plain
        // texts, which could be refreshed while the rows stay old.
        const QList<ConnectorMessageRow> rows = model.dadezizMessagesModel()->rows();
        QCOMPARE(rows.value(0).author, u"«Zelka»"_qs);
        QCOMPARE(rows.value(1).author, u"Vantor"_qs);
        QCOMPARE(rows.value(1).body,
                 u"«3 blockers: QA sign-off, JP copy, and ad budget approval. I opened "
                 u"follow-ups for each owner.»"_qs);
        QCOMPARE(model.mobileMessagesModel()->rows().value(0).body, u"«Any new blockers?»"_qs);
        // Removing a translator is a language change too, so the count goes to 2 and the English
        // texts return.
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(model.mobileSubtitle(), u"Vantor is in this channel"_qs);
        QCOMPARE(model.dadezizMessagesModel()->rows().value(0).author, u"Zelka"_qs);
    }

    // The mock-ups cut long bodies: three lines on the desktop, four in a
    // phone bubble; an empty author draws no letter.
    void theMockUpsCutLongLines()
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The row gets its data as initial properties, the way a list would hand it over, with no
        // model behind it.
        const QVariantMap person {{u"author"_qs, QString()},
                                  {u"body"_qs, longText()},
                                  {u"isVantor"_qs, false},
                                  {u"avatarLetter"_qs, QString()},
                                  {u"brandColor"_qs, QColor(Qt::red)}};
        std::unique_ptr<QQuickItem> row(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nConnectorDadezizMessageRow { width: 300 }"_qs,
                window.contentItem(), nullptr, person));
        QVERIFY(row);
        QQuickItem *body = test::itemNamed(row.get(), u"messageBody"_qs);
        // The number of lines is known once the text has been laid out, so it is waited for. The
        // truncated check shows that text was really cut and did not happen to fit.
        QTRY_COMPARE_WITH_TIMEOUT(body->property("lineCount").toInt(), 3, 20000);
        QVERIFY(body->property("truncated").toBool());
        QCOMPARE(test::itemNamed(row.get(), u"avatarLetter"_qs)->property("text").toString(),
                 QString());
        std::unique_ptr<QQuickItem> bubble(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nConnectorMobileBubble { width: 300 }"_qs,
                window.contentItem(), nullptr,
                {{u"body"_qs, longText()},
                 {u"isVantor"_qs, false},
                 {u"brandColor"_qs, QColor(Qt::red)}}));
        QVERIFY(bubble);
        QQuickItem *text = test::itemNamed(bubble.get(), u"mobileBubbleText"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(text->property("lineCount").toInt(), 4, 20000);
        QVERIFY(text->property("truncated").toBool());
        // A person's bubble sits at the right edge, the agent's at the left.
        QQuickItem *shape = test::itemNamed(bubble.get(), u"mobileBubble"_qs);
        // The right edge of the bubble has to meet the item's width of 300. Less than one point of
        // difference is allowed for rounding.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(shape->x() + shape->width() - 300) < 1, 20000);
        // The same item changes sides when isVantor changes, so the position follows the property
        // and is not fixed at creation.
        bubble->setProperty("body", u"short"_qs);
        bubble->setProperty("isVantor", true);
        QTRY_COMPARE_WITH_TIMEOUT(shape->x(), 0.0, 20000);
    }

    // The Connectors page shows each connector's own preview, the phone at
    // the width the detail leaves, and builds it once per selection.
    void eachConnectorShowsItsPreviewOnThePage()
    {
        qputenv("VANTOR_ENGINE_PORT", "1");
        ConnectorsPage connectors;
        const QString failure = connectors.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QQmlEngine &engine = connectors.engine;
        QQuickWindow &window = connectors.window;
        QQuickItem *const view = connectors.view.get();
        IntegrationsPageState *const page = connectors.page;
        // The preview's model is made inside the QML, so it is looked up among the view's
        // children.
        auto *preview = view->findChild<ConnectorPreviewModel *>();
        QVERIFY(preview);
        QQuickItem *phone = test::itemNamed(view, u"connectorMobileMock"_qs);
        QVERIFY(phone);
        // Opening the page has already built a preview, so the builds are counted from here.
        const int before = preview->buildCount();
        for (const ConnectorProvider provider : allConnectorProviders()) {
            page->selectConnector(rawValue(provider));
            const ConnectorConversationScenario scenario(provider);
            // The channel's label is waited for, and the rest is compared at once, because those
            // texts come from the same scenario.
            QTRY_COMPARE_WITH_TIMEOUT(
                    test::itemNamed(view, u"highlightedChannel"_qs)->property("label").toString(),
                    scenario.dadezizChannel, 20000);
            QCOMPARE(test::itemNamed(view, u"paneTitle"_qs)->property("text").toString(),
                     scenario.dadezizChannel);
            QCOMPARE(test::itemNamed(view, u"mobileTitle"_qs)->property("text").toString(),
                     scenario.mobileTitle);
            QStringList letters;
            // The letters are compared as a list, so their order and number must match the desktop
            // messages as well. A letter left over from the previous connector would make the list
            // too long.
            for (QQuickItem *letter : test::itemsNamed(view, u"avatarLetter"_qs))
                letters.append(letter->property("text").toString());
            QStringList expected;
            for (const ConnectorMessage &message : scenario.dadezizMessages)
                expected.append(message.isVantor ? u"V"_qs : message.author.left(1));
            QCOMPARE(letters, expected);
            QCOMPARE(phone->width(), 340.0);
            QCOMPARE(phone->height(), 560.0);
            QCOMPARE(test::itemNamed(view, u"connectorDadezizMock"_qs)->height(), 400.0);
            // Selects the same connector a second time, which must not add a build to the count
            // checked after the loop.
            page->selectConnector(rawValue(provider));
        }
        // One build fewer than there are connectors: the first one in the list was already shown
        // when the page opened. With seven connectors that makes six.
        QCOMPARE(preview->buildCount() - before, allConnectorProviders().size() - 1);

        // A narrower preview draws the narrower phones.
        std::unique_ptr<QQuickItem> narrow(test::createInlineItem(
                engine, u"import QtQuick\nimport Vantor.App\nConnectorExperiencePreview { }"_qs,
                window.contentItem(), nullptr, {{u"provider"_qs, u"line"_qs}}));
        QVERIFY(narrow);
        QQuickItem *narrowPhone = test::itemNamed(narrow.get(), u"connectorMobileMock"_qs);
        // The same limits as in connectorPhoneWidth(), now through the QML. At 200 the phone keeps
        // its 260 and is wider than the preview.
        for (const auto &[width, phoneWidth] :
             QList<std::pair<qreal, qreal>> {{340, 340}, {339, 300}, {299, 260}, {200, 260}}) {
            narrow->setWidth(width);
            QTRY_COMPARE_WITH_TIMEOUT(narrowPhone->width(), phoneWidth, 20000);
        }
    }

    // What the window draws, not only what the items hold: under the
    // software renderer (the windows' renderer on a display without a
    // graphics device, and this test's) each connector's phone shows its
    // own bubbles and keeps its rounded corners over the page's tint.
    void thePhoneIsDrawnForEachConnector()
    {
        qputenv("VANTOR_ENGINE_PORT", "1");
        ConnectorsPage connectors;
        const QString failure = connectors.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QQuickWindow &window = connectors.window;
        QQuickItem *const view = connectors.view.get();
        QQuickItem *phone = test::itemNamed(view, u"connectorMobileMock"_qs);
        QVERIFY(phone);
        // Compares channel by channel with a tolerance of 12 out of 255, so that small differences
        // in drawing do not count while another connector's colour still does.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
                    && std::abs(a.blue() - b.blue()) <= 12;
        };
        // The connectors follow one another in the same window, so a phone that keeps the previous
        // drawing is caught by its colour.
        for (const ConnectorProvider provider : allConnectorProviders()) {
            connectors.page->selectConnector(rawValue(provider));
            const ConnectorConversationScenario scenario(provider);
            QTRY_COMPARE_WITH_TIMEOUT(
                    test::itemNamed(view, u"mobileTitle"_qs)->property("text").toString(),
                    scenario.mobileTitle, 20000);
            // The person's bubble, first on the phone, in the connector's colour.
            QQuickItem *bubble = nullptr;
            // Takes the topmost visible bubble by its position in the scene, and so does not
            // depend on the order in which the items are found.
            for (QQuickItem *b : test::itemsNamed(phone, u"mobileBubble"_qs))
                if (b->isVisible()
                    && (!bubble || b->mapToScene({0, 0}).y() < bubble->mapToScene({0, 0}).y()))
                    bubble = b;
            QVERIFY(bubble);
            // The grab lays out and draws the window as it is now.
            const QImage picture = window.grabWindow();
            // Five points from the bubble's left edge at mid-height, close enough to the edge to
            // read the fill and not the text. The factor turns window points into the pixels of
            // the grab.
            const QPoint inBubble = bubble->mapToScene(QPointF(5, bubble->height() / 2)).toPoint()
                    * picture.devicePixelRatio();
            QVERIFY2(near(picture.pixelColor(inBubble), scenario.brandColor),
                     qPrintable(u"%1: %2 where %3 belongs"_qs.arg(
                             rawValue(provider), picture.pixelColor(inBubble).name(),
                             scenario.brandColor.name())));
            // This point lies in the phone's rectangle but outside its rounded corner, so the page
            // should show through. A lightness of 60 or less out of 255 means that something dark
            // was drawn over it.
            const QPoint corner =
                    phone->mapToScene(QPointF(2, 2)).toPoint() * picture.devicePixelRatio();
            QVERIFY2(picture.pixelColor(corner).lightness() > 60,
                     qPrintable(u"%1: the phone's corner is %2"_qs.arg(
                             rawValue(provider), picture.pixelColor(corner).name())));
        }
    }

    // The two registration sheets hosted by the page ask for their secrets
    // in masked fields whose placeholders name the keys.
    void theSecretFieldsNameTheirKeys()
    {
        qputenv("VANTOR_ENGINE_PORT", "1");
        ConnectorsPage connectors;
        const QString failure = connectors.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QQuickWindow &window = connectors.window;
        IntegrationsPageState *const page = connectors.page;
        // The placeholders below are paired with the sheets by position, so the two lists must
        // keep the same order.
        const QList<std::pair<QString, QString>> sheets {
                {u"wecomRegistration"_qs, u"weComBotSecretField"_qs},
                {u"feishuAppRegistration"_qs, u"feishuAppSecretField"_qs}};
        const QStringList placeholders {u"bot_secret"_qs, u"app_secret"_qs};
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            // The second sheet is presented without closing the first, so the wait below has to
            // find the new sheet's field and not merely some sheet.
            page->presentSheet(sheets[i].first);
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, sheets[i].second), 20000);
            // Searched from the window and not from the page's view, so the field is found
            // wherever in the window its sheet is placed.
            QQuickItem *field = test::visibleItem(&window, sheets[i].second);
            QCOMPARE(field->property("placeholder").toString(), placeholders[i]);
            QVERIFY(field->property("masked").toBool());
        }
    }
};

// The tests open windows and grab pictures, which needs a GUI application and not just the core
// one.
QTEST_MAIN(TestConnectorPreview)
#include "tst_connector_preview.moc"
