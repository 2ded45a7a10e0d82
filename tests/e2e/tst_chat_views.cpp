// The chat screen's toolbar, work-plan card, browser pill and quota banner
// end to end: one window over a real chat session model, the stand-in engine
// and the web transcript, for the whole process (the web engine takes one
// window per process here).
#include "ChatScreenWindow.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "design/feedback/ToastManager.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"
#include "support/StubEngineProcess.h"
#include "support/TimeBudget.h"
#include "support/WaitTask.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::visibleItem;

namespace {

QString textOf(QObject *root, const QString &name)
{
    QQuickItem *item = visibleItem(root, name);
    return item ? item->property("text").toString() : QString();
}

QJsonObject step(const QString &event, const QJsonObject &data)
{
    return {{u"event"_qs, event}, {u"data"_qs, data}};
}

QJsonObject tool(const QString &name, const QString &status, const QString &useID)
{
    return step(u"tool"_qs,
                {{u"tool"_qs, name}, {u"status"_qs, status}, {u"tool_use_id"_qs, useID}});
}

// The end of a scripted turn of the agent "main" in `session`.
QJsonObject done(const QString &reply, const QString &session)
{
    return step(u"done"_qs,
                {{u"reply"_qs, reply}, {u"session_id"_qs, session}, {u"agent"_qs, u"main"_qs}});
}

// A step that keeps the turn open until the test lets it go (see
// letTurnGoOn), however long a loaded machine takes over the checks in
// between.
QJsonObject holdUntilLetGo(const QString &name)
{
    return {{u"await_answer"_qs, name}, {u"timeout_ms"_qs, 300000}};
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestChatViews : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    // The engine's global events (work plans) reach the model through it.
    std::unique_ptr<EventStreamClient> m_events;
    test::ChatScreenWindow m_screen;
    QQuickWindow *m_window = nullptr;
    DaemonChatView *m_view = nullptr;

    DaemonChatViewModel &model() { return m_screen.model(); }

    void send(const QString &text)
    {
        m_screen.type(text);
        QQuickItem *editor = m_screen.editor();
        // The new-session pane and its editor go once the turn starts.
        QPointer<QQuickItem> sent(editor);
        QSignalSpy sending(&model(), &DaemonChatViewModel::isSendingChanged);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!sending.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!sent || sent->property("text").toString().isEmpty(), 20000);
    }
    // Ends the hold of holdUntilLetGo(name): the stand-in's turn goes on as
    // if a request of that id had been answered.
    void letTurnGoOn(const QString &name)
    {
        m_stub->apiCall("POST", u"/approval"_qs,
                        compact({{u"request_id"_qs, name}, {u"decision"_qs, u"allow"_qs}}));
    }

    void waitForTurnEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), 20000 * test::timeBudgetFactor);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = test::startChatScreenEngine(m_engineHome.path());
        QVERIFY(m_stub);
        QVERIFY(m_screen.open(m_engineHome.path()));
        m_window = m_screen.window;
        m_view = m_screen.view;
        m_events = std::make_unique<EventStreamClient>(m_stub->baseUrl(), u"device"_qs,
                                                       platform::Clock::system());
        model().engineEvents()->subscribeToEngineEvents(m_events.get());
        // The screen may hold a connection of its own.
        QVERIFY(m_stub->startEventStream([this] { m_events->start(); }, 1, true));
    }

    void init()
    {
        m_stub->reset();
        m_stub->controlCall("POST", u"/control/chrome"_qs, "{\"running\":false}");
        model().startNewSession();
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), 20000);
    }

    void cleanupTestCase()
    {
        m_view = nullptr;
        m_window = nullptr;
        model().engineEvents()->cancelEngineEventSubscription();
        m_screen.close();
        m_events.reset();
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    // Without a session the title is the agent's name; then the session's
    // title, and a new title as it arrives.
    void toolbarTitleFollowsTheSession()
    {
        QTRY_COMPARE_WITH_TIMEOUT(textOf(m_window, u"toolbarTitle"_qs),
                                  model().selectedAgent()->displayName, 20000);
        QVERIFY(visibleItem(m_window, u"toolbarConfigureAgent"_qs));
        QVERIFY(visibleItem(m_window, u"toolbarInspectorToggle"_qs));
        QVERIFY(!visibleItem(m_window, u"toolbarShare"_qs));

        send(u"Plan the week"_qs);
        waitForTurnEnd();
        QVERIFY(model().currentSessionID().has_value());
        const QString session = *model().currentSessionID();
        // A new title of the session reaches the toolbar.
        DaemonSession row;
        row.id = session;
        row.agent = u"main"_qs;
        test::wait(model().sessionActions()->renameSession(row, u"Weekly planning"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(m_window, u"toolbarTitle"_qs), u"Weekly planning"_qs,
                                  20000);
        QVERIFY(visibleItem(m_window, u"toolbarNewTask"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"toolbarShare"_qs), 20000);
    }

    // The toolbar's share item: the sheet starts the share, follows the
    // engine's progress to the link, copies it, and revokes it after the
    // confirmation; a session the engine cannot render fails with Retry.
    void shareFromTheToolbar()
    {
        design::ToastManager toasts;
        m_view->setToast(&toasts);
        const auto clickItem = [&](const QString &name) {
            QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, name), 20000);
            // The footer lays out its buttons after a change: a grab polishes
            // and draws the window as it is now.
            (void)m_window->grabWindow();
            QTest::mouseClick(m_window, Qt::LeftButton, {},
                              test::centreOf(visibleItem(m_window, name)));
        };
        send(u"Notes to share"_qs);
        waitForTurnEnd();
        const QString session = *model().currentSessionID();
        clickItem(u"toolbarShare"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->shareViewModel(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"sessionShareCopy"_qs),
                                 20000 * test::timeBudgetFactor);
        // The sheet has the keyboard as it opens: Escape closes a finished
        // share, and opening it again shares anew.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->showShareSheet(), 20000);
        clickItem(u"toolbarShare"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"sessionShareCopy"_qs),
                                 20000 * test::timeBudgetFactor);
        const QString link = textOf(m_window, u"sessionShareLink"_qs);
        QVERIFY2(link.startsWith(u"https://"), qPrintable(link));
        QVERIFY(!model().shareTasks()->shareCompletedNotice()); // the sheet is open
        clickItem(u"sessionShareCopy"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        QCOMPARE(toasts.items().last().message, qtTrId("Session.Share.Toast.Copied"));

        clickItem(u"sessionShareRevoke"_qs);
        clickItem(u"retractConfirmRevoke"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"sessionShareDone"_qs), 20000);
        QCOMPARE(textOf(m_window, u"sessionShareTitle"_qs),
                 qtTrId("Session.Share.Sheet.Title.Retracted"));
        const QJsonObject retraction =
                m_stub->lastRequest(u"/sessions/"_qs + session + u"/share"_qs);
        QCOMPARE(retraction[u"method"_qs].toString(), u"DELETE"_qs);
        QVERIFY(retraction[u"target"_qs].toString().contains(u"/share?upload_id=up-"_qs));
        clickItem(u"sessionShareDone"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->showShareSheet(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(m_window, u"sessionShareTitle"_qs), 20000);
        QVERIFY(!model().shareTasks()->sessionsWithActiveShareSheet().contains(session));

        // The engine cannot render this one.
        model().startNewSession();
        QTRY_VERIFY_WITH_TIMEOUT(m_view->showsNewSessionPane(), 20000);
        send(u"unshareable notes"_qs);
        waitForTurnEnd();
        clickItem(u"toolbarShare"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"sessionShareRetry"_qs),
                                 20000 * test::timeBudgetFactor);
        QCOMPARE(textOf(m_window, u"sessionShareTitle"_qs),
                 qtTrId("Session.Share.Sheet.Title.Failed"));
        clickItem(u"sessionShareClose"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->showShareSheet(), 20000);
        m_view->setToast(nullptr);
    }

    // A turn that publishes a work plan shows the card with its progress.
    void workPlanCard()
    {
        QJsonArray steps;
        steps.append(step(u"session_started"_qs, {{u"session_id"_qs, u"plan-session"_qs}}));
        QJsonArray planSteps;
        planSteps.append(QJsonObject {{u"content"_qs, u"Collect the invoices"_qs},
                                      {u"status"_qs, u"completed"_qs}});
        planSteps.append(QJsonObject {{u"content"_qs, u"Sum them up"_qs},
                                      {u"status"_qs, u"in_progress"_qs}});
        planSteps.append(QJsonObject {{u"content"_qs, u"Write the summary"_qs},
                                      {u"status"_qs, u"pending"_qs}});
        steps.append(QJsonObject {{u"publish"_qs, u"work_plan.updated"_qs},
                                  {u"data"_qs,
                                   QJsonObject {{u"session_id"_qs, u"plan-session"_qs},
                                                {u"plan_id"_qs, u"plan-1"_qs},
                                                {u"revision"_qs, 1},
                                                {u"lifecycle"_qs, u"active"_qs},
                                                {u"steps"_qs, planSteps}}}});
        steps.append(holdUntilLetGo(u"plan-hold"_qs));
        steps.append(step(u"delta"_qs, {{u"text"_qs, u"Done."_qs}}));
        steps.append(done(u"Done."_qs, u"plan-session"_qs));
        m_stub->scriptTurns(steps);
        send(u"Sum the invoices"_qs);

        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"WorkPlanCardView"_qs), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(m_window, u"workPlanCounter"_qs), u"1/3"_qs, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"workPlanSteps"_qs), 20000);
        QCOMPARE(test::itemsNamed(m_window->contentItem(), u"WorkPlanStepRow"_qs).size(), 3);
        // The card lines up with the composer's card, and the scroll-to-
        // bottom button stands over the transcript, above the card.
        QQuickItem *card = visibleItem(m_window, u"WorkPlanCardView"_qs);
        QQuickItem *composer = visibleItem(m_window, u"composerCard"_qs);
        QVERIFY(card && composer);
        QTRY_COMPARE_WITH_TIMEOUT(
                card->mapToScene(QPointF(card->property("leadingMargin").toReal(), 0)).x(),
                composer->mapToScene(QPointF(0, 0)).x(), 20000);
        // The column lays the card out on its next polish.
        QTRY_COMPARE_WITH_TIMEOUT(card->width() - card->property("leadingMargin").toReal()
                                          - card->property("trailingMargin").toReal(),
                                  composer->width(), 20000);
        const auto scrollButtons =
                test::itemsNamed(m_window->contentItem(), u"ScrollToBottomButton"_qs);
        QCOMPARE(scrollButtons.size(), 1);
        QQuickItem *scrollButton = scrollButtons.first();
        QVERIFY(scrollButton->mapToScene(QPointF(0, scrollButton->height())).y()
                <= card->mapToScene(QPointF(0, 0)).y());
        letTurnGoOn(u"plan-hold"_qs);
        waitForTurnEnd();
    }

    // A browser tool places the pill in the run-status line, which asks for
    // the browser's status until the stand-in reports it running; then its
    // button hides and shows the browser, and a failed hide shows its reason
    // in one line until the next click.
    void browserPill()
    {
        QJsonArray steps;
        steps.append(step(u"session_started"_qs, {{u"session_id"_qs, u"browser-session"_qs}}));
        steps.append(tool(u"browser_navigate"_qs, u"running"_qs, u"tu-browser"_qs));
        steps.append(tool(u"browser_navigate"_qs, u"completed"_qs, u"tu-browser"_qs));
        // The agent's interim text closes the tool's block in the transcript,
        // and the run-status line takes over from it.
        steps.append(step(u"assistant_text"_qs, {{u"text"_qs, u"The site is open."_qs}}));
        // The pill is the turn's: the turn is held open through every step
        // below, or the pill (and the items held here) would go with it.
        steps.append(holdUntilLetGo(u"browser-hold"_qs));
        steps.append(done(u"The site is open."_qs, u"browser-session"_qs));
        m_stub->scriptTurns(steps);
        send(u"Open the site"_qs);

        // Placed, not drawn: the browser does not run yet, and the pill keeps
        // asking every 2 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
                !test::itemsNamed(m_window->contentItem(), u"BrowserVisibilityPill"_qs).isEmpty(),
                10000);
        QQuickItem *pill =
                test::itemsNamed(m_window->contentItem(), u"BrowserVisibilityPill"_qs).constFirst();
        QVERIFY(!pill->isVisible());
        QVERIFY(pill->property("pill").value<QObject *>()->property("isPolling").toBool());
        const qsizetype placedAt = m_stub->requests(u"/chrome/status"_qs).size();
        QTRY_VERIFY_WITH_TIMEOUT(m_stub->requests(u"/chrome/status"_qs).size() >= placedAt + 2,
                                 20000);
        QVERIFY(!pill->isVisible());

        m_stub->controlCall("POST", u"/control/chrome"_qs, "{\"running\":true,\"visible\":true}");
        QTRY_VERIFY_WITH_TIMEOUT(pill->isVisible(), 20000);
        QVERIFY(!pill->property("pill").value<QObject *>()->property("isPolling").toBool());
        QQuickItem *toggle = visibleItem(pill, u"browserToggle"_qs);
        QVERIFY(toggle);
        QCOMPARE(textOf(toggle, u"browserToggleText"_qs), u"Hide Browser"_qs);
        const qsizetype asked = m_stub->requests(u"/chrome/status"_qs).size();
        const auto click = [&] {
            const QPointF centre =
                    toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2));
            QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        };

        click();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/chrome/hide"_qs).size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(toggle, u"browserToggleText"_qs), u"Show Browser"_qs,
                                  20000);
        click();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/chrome/show"_qs).size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(toggle, u"browserToggleText"_qs), u"Hide Browser"_qs,
                                  20000);
        // Only the toggles' own refreshes: the polling ended once the
        // browser ran.
        QTest::qWait(2500);
        QCOMPARE(m_stub->requests(u"/chrome/status"_qs).size(), asked + 2);
        QVERIFY(!visibleItem(pill, u"browserToggleError"_qs));

        m_stub->failNext(u"POST"_qs, u"/chrome/hide"_qs, 500,
                         compact({{u"error"_qs, u"The browser window is busy"_qs}}));
        click();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(pill, u"browserToggleError"_qs), 20000);
        QQuickItem *error = visibleItem(pill, u"browserToggleError"_qs);
        QVERIFY(error->property("text").toString().contains(u"The browser window is busy"_qs));
        QCOMPARE(error->property("maximumLineCount").toInt(), 1);
        // The browser stays visible after the failed hide.
        QCOMPARE(textOf(toggle, u"browserToggleText"_qs), u"Hide Browser"_qs);
        click();
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/chrome/hide"_qs).size(), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(toggle, u"browserToggleText"_qs), u"Show Browser"_qs,
                                  20000);
        QVERIFY(!visibleItem(pill, u"browserToggleError"_qs));

        letTurnGoOn(u"browser-hold"_qs);
        waitForTurnEnd();
    }

    // The search bar shows over the conversation while a search has
    // matches in it; its close button ends the search.
    void searchBar()
    {
        QVERIFY(!visibleItem(m_window, u"SearchNavigationBar"_qs));
        model().sessionSearch()->setSearchMatchIDs({u"a"_qs, u"b"_qs});
        model().sessionSearch()->setActiveSearchQuery(u"plan"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"SearchNavigationBar"_qs), 20000);
        QQuickItem *bar = visibleItem(m_window, u"SearchNavigationBar"_qs);
        QCOMPARE(textOf(bar, u"searchCounter"_qs), u"1/2"_qs);
        QCOMPARE(bar->width(), bar->parentItem()->width());
        QVERIFY(bar->height() > 0);
        m_view->searchNext();
        QCOMPARE(textOf(bar, u"searchCounter"_qs), u"2/2"_qs);
        QQuickItem *dismiss = visibleItem(bar, u"searchDismiss"_qs);
        QVERIFY(dismiss);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          dismiss->mapToScene(QPointF(dismiss->width() / 2, dismiss->height() / 2))
                                  .toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(m_window, u"SearchNavigationBar"_qs), 20000);
        QVERIFY(model().sessionSearch()->searchMatchIDs().isEmpty());
    }

    // A turn refused with the quota error shows the banner with its reset.
    void quotaBanner()
    {
        const QString reset =
                QDateTime::currentDateTimeUtc().addSecs(3 * 3600 + 120).toString(Qt::ISODate);
        m_stub->failNext(u"POST"_qs, u"/message"_qs, 429,
                         compact({{u"error"_qs, u"Monthly quota used up"_qs},
                                  {u"code"_qs, u"quota_exceeded"_qs},
                                  {u"message"_qs, u"Monthly quota used up"_qs},
                                  {u"reset_at"_qs, reset}}));
        send(u"One more"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"QuotaBanner"_qs), 10000);
        QQuickItem *banner = visibleItem(m_window, u"QuotaBanner"_qs);
        QCOMPARE(textOf(banner, u"bannerHeading"_qs), u"Monthly quota used up"_qs);
        QCOMPARE(textOf(banner, u"bannerCaption"_qs), u"Resets in 3 hours"_qs);
        // As wide as the composer's card, and over it.
        QQuickItem *composer = visibleItem(m_window, u"composerCard"_qs);
        QVERIFY(composer);
        QTRY_COMPARE_WITH_TIMEOUT(banner->mapToScene(QPointF(0, 0)).x(),
                                  composer->mapToScene(QPointF(0, 0)).x(), 20000);
        QCOMPARE(banner->width(), composer->width());
        m_view->dismissQuotaError();
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(m_window, u"QuotaBanner"_qs), 20000);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestChatViews)
#include "tst_chat_views.moc"
