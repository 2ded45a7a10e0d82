// The messages pane as a view over a chat session model: which of its layers
// shows for the conversation's state, the starter cards, the reload button,
// the scroll-to-bottom button and the chrome flag it writes back.

#include "chat/ChatModelFixture.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonMessagesPane.h"
#include "support/InlineQml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

#include <memory>

// Loads QML items into one window and checks them from C++ by object name, property and opacity.
// initTestCase creates the engine and window that the tests share; a pane test then fills a
// fixture's model, binds a pane to it through createPane and goes on changing the model while the
// pane lives, so later checks exercise live bindings. Checks that poll allow an update to arrive
// through the event loop, while the plain ones need it to have taken effect already.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using Model = DaemonChatViewModel;

namespace {

// Depth-first search that tests the item itself before its children and returns the first match,
// or null. It walks visual children because items made by a Repeater or Loader need not be QObject
// children of the item they appear in.
QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Goes on below a match and ignores visibility, so hidden items count too. Results keep child
// order, which lets a test address a card by index.
QList<QQuickItem *> findItems(QQuickItem *from, const QString &name)
{
    QList<QQuickItem *> found;
    if (from->objectName() == name)
        found.append(from);
    for (QQuickItem *child : from->childItems())
        found.append(findItems(child, name));
    return found;
}

} // namespace

class TestMessagesPaneView : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Destroyed before the engine, which is a QObject child of the test and goes only in the base
    // destructor.
    std::unique_ptr<QQuickWindow> m_window;

    // A MessagesPane over `model`, 800 x 600, in the test's window.
    std::unique_ptr<QQuickItem> createPane(Model &model)
    {
        // The model stays in the caller's fixture, so the fixture must be declared before the pane
        // to outlive it.
        return std::unique_ptr<QQuickItem>(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\nMessagesPane { width: 800; height: 600 }\n"_qs,
                m_window->contentItem(), nullptr,
                {{u"viewModel"_qs, QVariant::fromValue<QObject *>(&model)}}));
    }

    // isVisible() already accounts for hidden ancestors, but opacity() is the item's own value
    // only. A missing item counts as not shown, so a negative check also holds for a layer that
    // was never created.
    static bool shown(QQuickItem *root, const QString &name)
    {
        QQuickItem *item = findItem(root, name);
        return item && item->isVisible() && item->opacity() > 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        // Not shown yet: item visibility does not depend on the window being on screen, and only
        // the tooltip test needs real pointer delivery.
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 600);
    }

    void newTaskGreetingAndStarterCards()
    {
        chattest::Fixture f;
        Model &m = f.model;
        m.setSelectedAgent(chattest::agent(u"writer"_qs));
        QList<GuidePrompt> prompts;
        // Six prompts against the four cards expected below, so the cap is exercised; the numbered
        // titles prove that the first four are kept in order.
        for (int i = 0; i < 6; ++i) {
            GuidePrompt prompt;
            prompt.title.values.insert(u"en"_qs, u"Title "_qs + QString::number(i));
            prompts.append(prompt);
        }
        m.starterPrompts()->setAgentGuidePromptsByName({{u"writer"_qs, prompts}});
        auto pane = createPane(m);
        QVERIFY(pane);
        QVERIFY(shown(pane.get(), u"MessagesPaneWelcome"_qs));
        QVERIFY(!shown(pane.get(), u"MessagesPaneSessionEmpty"_qs));
        QCOMPARE(findItem(pane.get(), u"MessagesPaneGreeting"_qs)->property("text").toString(),
                 qtTrId("Welcome to Vantor"));
        const QList<QQuickItem *> cards = findItems(pane.get(), u"GuidePromptStarterCard"_qs);
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards.at(3)->property("title").toString(), u"Title 3"_qs);
        // The transcript stays, unseen and untouchable, under the empty state.
        QQuickItem *transcript = findItem(pane.get(), u"MessagesPaneTranscriptLayer"_qs);
        // Zero opacity alone does not stop an item from taking input, hence the separate check
        // that it is disabled.
        QCOMPARE(transcript->opacity(), 0.0);
        QVERIFY(!transcript->isEnabled());

        m.starterPrompts()->setAgentGuidePromptsByName({});
        QVERIFY(!shown(pane.get(), u"MessagesPaneStarterGrid"_qs));
        QCOMPARE(findItems(pane.get(), u"GuidePromptStarterCard"_qs).size(), 0);
    }

    void sessionStates()
    {
        chattest::Fixture f;
        Model &m = f.model;
        m.setCurrentSessionID(u"S"_qs);
        // Set while there are no messages and left set, so the failure layer appears once the
        // first message arrives.
        m.setDidWebContentLoadFail(true);
        auto pane = createPane(m);
        QVERIFY(pane);
        QQuickItem *text = findItem(pane.get(), u"MessagesPaneEmptyText"_qs);
        QVERIFY(shown(pane.get(), u"MessagesPaneSessionEmpty"_qs));
        QCOMPARE(text->property("text").toString(), qtTrId("Empty"));
        QVERIFY(!shown(pane.get(), u"MessagesPaneFailure"_qs)); // not while empty
        m.setRunningSessionIDs({u"S"_qs});
        QCOMPARE(text->property("text").toString(), qtTrId("Thinking"));
        m.setRunningSessionIDs({});

        // Messages: the transcript shows, the failure covers it, and its
        // button reloads the conversation.
        Message message = chattest::message(u"S-0"_qs, u"hello"_qs);
        m.setMessages({message});
        QVERIFY(!shown(pane.get(), u"MessagesPaneEmptyState"_qs));
        QCOMPARE(findItem(pane.get(), u"MessagesPaneTranscriptLayer"_qs)->opacity(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(pane->property("hasMessagesForChrome").toBool(), 20000);
        QVERIFY(shown(pane.get(), u"MessagesPaneFailure"_qs));
        // Read before the click, which must raise it by exactly one.
        const qint64 generation = m.sessionLoadGeneration();
        // Emits the button's signal by name, so neither a pointer position nor an exposed window
        // is needed.
        QVERIFY(QMetaObject::invokeMethod(findItem(pane.get(), u"MessagesPaneReloadButton"_qs),
                                          "clicked"));
        QCOMPARE(m.sessionLoadGeneration(), generation + 1);
        QVERIFY(!shown(pane.get(), u"MessagesPaneFailure"_qs));
        QVERIFY(shown(pane.get(), u"MessagesPaneLoading"_qs)); // awaiting the render
        // Reads the generation again, because the saved value is one behind after the reload.
        m.transcriptDidRender(m.sessionLoadGeneration());
        QVERIFY(!shown(pane.get(), u"MessagesPaneLoading"_qs));
        // With the render already reported, isLoading has to bring the layer up by itself.
        m.setIsLoading(true);
        QVERIFY(shown(pane.get(), u"MessagesPaneLoading"_qs));
        m.setIsLoading(false);
        m.setDidDocumentLoadFail(true);
        QVERIFY(shown(pane.get(), u"MessagesPaneFailure"_qs));
        m.setDidDocumentLoadFail(false);

        // The work-plan card, the run-status line and the scroll button.
        QVERIFY(!shown(pane.get(), u"WorkPlanCardView"_qs));
        QVERIFY(!shown(pane.get(), u"StreamingStatusView"_qs));
        DaemonWorkPlan plan;
        plan.planId = u"P"_qs;
        plan.lifecycle = u"active"_qs;
        // Keyed by the current session's ID, "S".
        m.workPlans()->setWorkPlansBySession({{u"S"_qs, plan}});
        QTRY_VERIFY_WITH_TIMEOUT(shown(pane.get(), u"WorkPlanCardView"_qs), 20000);
        Model::StreamingStatus status;
        status.activityLine = u"Reading"_qs;
        m.setStreamingStatus(status);
        QVERIFY(shown(pane.get(), u"StreamingStatusView"_qs));
        QQuickItem *button = findItem(pane.get(), u"ScrollToBottomButton"_qs);
        QVERIFY(!button->property("shown").toBool());
        m.setIsAtBottom(false);
        QVERIFY(button->property("shown").toBool());
        // The running list was emptied earlier; the streaming status set above is still in place
        // here.
        QVERIFY(button->property("isProcessing").toBool());
        // Set on the pane, not the model: the button hides although the model is still away from
        // the bottom.
        pane->setProperty("isImagePreviewOpen", true);
        QVERIFY(!button->property("shown").toBool());

        // Back to an empty conversation: the chrome flag follows.
        m.setMessages({});
        QTRY_VERIFY_WITH_TIMEOUT(!pane->property("hasMessagesForChrome").toBool(), 20000);
    }

    // The pointer over the scroll-to-bottom button shows its tooltip, the
    // same words assistive technology reads.
    void scrollButtonTooltip()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        std::unique_ptr<QQuickItem> button(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport QtQuick.Controls\nimport Vantor.Chat\n"
                u"ScrollToBottomButton { x: 100; y: 100 }\n"_qs,
                m_window->contentItem()));
        QVERIFY(button);
        QCOMPARE(button->property("accessibleName").toString(), qtTrId("Scroll to bottom"));
        // ToolTip is an attached type, so its name resolves only through the item's QML context,
        // and the inline source has to import QtQuick.Controls.
        const QQmlProperty tip(button.get(), u"ToolTip.toolTip"_qs, qmlContext(button.get()));
        auto *toolTip = tip.read().value<QObject *>();
        QVERIFY(toolTip);
        QVERIFY(!toolTip->property("opened").toBool());
        // The button's origin is at (100, 100), so this point lies 20 pixels inside it on both
        // axes.
        QTest::mouseMove(m_window.get(), QPoint(120, 120));
        QTRY_VERIFY_WITH_TIMEOUT(button->property("isHovered").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(toolTip->property("opened").toBool(), 20000);
        QCOMPARE(toolTip->property("text").toString(), qtTrId("Scroll to bottom"));
        QTest::mouseMove(m_window.get(), QPoint(400, 400));
        // Waits on visible, not opened, because opened already turns false when the exit
        // transition starts.
        QTRY_VERIFY_WITH_TIMEOUT(!toolTip->property("visible").toBool(), 20000);
    }
};

QTEST_MAIN(TestMessagesPaneView)
#include "tst_messages_pane_view.moc"
