// The task surface store against orlo-stub: its binding to the engine's event
// stream (generations, the three subscriptions, the legacy pointer
// highlights), the faults around a binding that moves on, and the chat
// model's visibility flag.

#include "app/TaskSurfaceFixture.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QGuiApplication>

using namespace vantor;
using namespace vantor::apptest;
using Call = ComputerUseControlRuntime::Call;
using Recorded = ComputerUseControlRuntime::RecordedCall;

class TestTaskSurfaceStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    // A second engine, so that events of one binding can be told apart.
    std::unique_ptr<test::StubEngineProcess> m_other;
    QTemporaryDir m_engineHome;

    std::unique_ptr<StoreFixture> fixture()
    {
        return std::make_unique<StoreFixture>(m_stub->port(), m_engineHome.path());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        m_other = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_other->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    void init()
    {
        for (test::StubEngineProcess *stub : {m_stub.get(), m_other.get()}) {
            stub->reset();
            resetStatus(*stub);
        }
    }
    void cleanupTestCase()
    {
        m_stub.reset();
        m_other.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    void surfaceIsMadeOnceAndShared()
    {
        auto f = fixture();
        app::TaskSurfaceStore &store = f->store;
        // The chat model and an agent editor share the one folder coordinator.
        QCOMPARE(f->model().agentConfigCoordinator(), store.agentConfigCoordinator());
        QCOMPARE(f->model().history(), store.sessionHistory());
        QCOMPARE(store.sessionHistory()->engineHome(), m_engineHome.path());
        QVERIFY(store.inboxVM() && store.chatWebViewModel() && store.computerUseRuntime());
        QVERIFY(!store.isBound());
        QCOMPARE(store.eventBindingGeneration(), quint64(0));
        QVERIFY(!store.inboxSubscriptionTask() && !store.computerUseSubscriptionTask());
        QCOMPARE(f->runtime().bindingGeneration(), quint64(0));
        QVERIFY(!store.mainChatVisible() && !store.mainWindowKey());

        QCOMPARE(&app::TaskSurfaceStore::shared(), &app::TaskSurfaceStore::shared());
    }

    // The inbox's approvals wait as long as the conversations say they do:
    // one the engine never resolves (its turn stopped, its engine gone)
    // leaves the inbox, and so the sidebar, when the chat model lets it go.
    void inboxFollowsTheConversations()
    {
        auto f = fixture();
        app::TaskSurfaceStore &store = f->store;
        DaemonEvent::ApprovalRequest request;
        request.requestID = u"ap-1"_qs;
        request.sessionID = u"s1"_qs;
        request.tool = u"bash"_qs;
        store.inboxVM()->handle(DaemonEvent {request});
        QCOMPARE(store.inboxVM()->todos().size(), 1);
        Q_EMIT f->model().engineEvents()->requestSettled(u"ap-1"_qs);
        QVERIFY(store.inboxVM()->todos().isEmpty());
        // A late repeat stays away.
        store.inboxVM()->handle(DaemonEvent {request});
        QVERIFY(store.inboxVM()->todos().isEmpty());
    }

    // A first bind starts the three subscriptions; events reach the inbox.
    void bindStartsTheSubscriptions()
    {
        auto f = fixture();
        auto client = connectedClient(*m_stub);
        QVERIFY(f->store.bind(*client));
        QCOMPARE(f->store.eventBindingGeneration(), quint64(1));
        QCOMPARE(f->store.boundEventStream(), client.get());
        QVERIFY(f->model().engineEvents()->hasEngineEventSubscription());
        QVERIFY(f->store.inboxSubscriptionTask());
        QVERIFY(f->store.computerUseSubscriptionTask());
        QCOMPARE(f->store.inboxSubscriptionTask()->generation(), quint64(1));
        QCOMPARE(client->subscriberCount(), 3);
        QCOMPARE(f->runtime().recordedCalls().first(), (Recorded {Call::rebind, 1}));
        QTRY_COMPARE_WITH_TIMEOUT(f->runtime().count(Call::refreshCapabilities), 1, 20000);
        QCOMPARE(f->runtime().recordedCalls().at(1), (Recorded {Call::refreshCapabilities, 1}));

        emitEvents(*m_stub, {approvalRequest(u"r-1"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(todoIDs(*f->store.inboxVM()), QStringList {u"r-1"_qs}, 20000);
        // The computer-use subscription sees every event too.
        QTRY_COMPARE_WITH_TIMEOUT(f->runtime().count(Call::handleEngineEvent), 1, 20000);
    }

    // The root view binds again at every reconnection: only computer use is
    // refreshed, with the runtime's new generation.
    void bindingTheSameClientAgainRefreshesComputerUse()
    {
        auto f = fixture();
        auto client = connectedClient(*m_stub);
        QVERIFY(f->store.bind(*client));
        const app::TaskSurfaceSubscriptionHandle inbox = f->store.inboxSubscriptionTask();
        const app::TaskSurfaceSubscriptionHandle computerUse =
                f->store.computerUseSubscriptionTask();
        QSignalSpy generation(&f->store, &app::TaskSurfaceStore::eventBindingGenerationChanged);

        QVERIFY(!f->store.bind(*client));
        QCOMPARE(f->store.eventBindingGeneration(), quint64(1));
        QCOMPARE(generation.count(), 0);
        QCOMPARE(f->store.inboxSubscriptionTask(), inbox);
        QCOMPARE(f->store.computerUseSubscriptionTask(), computerUse);
        QVERIFY(!inbox->isCancelled() && !computerUse->isCancelled());
        QCOMPARE(client->subscriberCount(), 3);
        QCOMPARE(f->runtime().bindingGeneration(), quint64(2));
        QTRY_VERIFY_WITH_TIMEOUT(
                f->runtime().recordedCalls().contains(Recorded {Call::refreshCapabilities, 2}),
                20000);
    }

    void bindingAnotherClientSupersedesTheFirst()
    {
        auto f = fixture();
        auto first = connectedClient(*m_stub);
        auto second = connectedClient(*m_other);
        QVERIFY(f->store.bind(*first));
        const app::TaskSurfaceSubscriptionHandle oldInbox = f->store.inboxSubscriptionTask();
        const app::TaskSurfaceSubscriptionHandle oldComputerUse =
                f->store.computerUseSubscriptionTask();

        QVERIFY(f->store.bind(*second));
        QCOMPARE(f->store.eventBindingGeneration(), quint64(2));
        QVERIFY(oldInbox->isCancelled() && oldComputerUse->isCancelled());
        QVERIFY(f->store.inboxSubscriptionTask() != oldInbox);
        QTRY_VERIFY_WITH_TIMEOUT(oldInbox->isFinished() && oldComputerUse->isFinished(), 20000);
        QVERIFY(!oldInbox->streamEnded());
        // The old client lost every subscriber of this surface, the chat model's included.
        QTRY_COMPARE_WITH_TIMEOUT(first->subscriberCount(), 0, 20000);

        emitEvents(*m_stub, {approvalRequest(u"old"_qs)});
        emitEvents(*m_other, {approvalRequest(u"new"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(todoIDs(*f->store.inboxVM()), QStringList {u"new"_qs}, 20000);
        test::runQueuedWork();
        QCOMPARE(todoIDs(*f->store.inboxVM()), QStringList {u"new"_qs});
        // Superseded, not ended: the runtime is left to the new binding.
        QCOMPARE(f->runtime().count(Call::tearDown), 0);
    }

    void unbindEndsEverything()
    {
        auto f = fixture();
        // Never bound: the generation still moves and the runtime is torn down.
        f->store.unbind();
        QCOMPARE(f->store.eventBindingGeneration(), quint64(1));
        QVERIFY(!f->store.inboxSubscriptionTask() && !f->store.computerUseSubscriptionTask());
        QCOMPARE(f->runtime().count(Call::tearDown), 1);

        auto client = connectedClient(*m_stub);
        QVERIFY(f->store.bind(*client));
        QCOMPARE(f->store.eventBindingGeneration(), quint64(2));
        QCOMPARE(f->store.inboxSubscriptionTask()->generation(), quint64(2));
        const app::TaskSurfaceSubscriptionHandle inbox = f->store.inboxSubscriptionTask();

        f->store.unbind();
        QCOMPARE(f->store.eventBindingGeneration(), quint64(3));
        QVERIFY(!f->store.isBound());
        QVERIFY(!f->store.inboxSubscriptionTask() && !f->store.computerUseSubscriptionTask());
        QVERIFY(inbox->isCancelled());
        QVERIFY(!f->model().engineEvents()->hasEngineEventSubscription());
        QCOMPARE(f->runtime().count(Call::tearDown), 2);
        QTRY_COMPARE_WITH_TIMEOUT(client->subscriberCount(), 0, 20000);
        emitEvents(*m_stub, {approvalRequest(u"late"_qs)});
        QTest::qWait(150);
        QVERIFY(f->store.inboxVM()->todos().isEmpty());

        // Bound again after an unbind: a new binding.
        QVERIFY(f->store.bind(*client));
        QCOMPARE(f->store.eventBindingGeneration(), quint64(4));
    }

    // Fault: the second of two events buffered together arrives after the
    // first one's handling moved the binding on; it must not be applied.
    void eventBufferedForASupersededSubscriptionIsNeverApplied()
    {
        auto f = fixture();
        auto first = connectedClient(*m_stub);
        auto second = connectedClient(*m_other);
        QVERIFY(f->store.bind(*first));
        bool rebound = false;
        connect(f->store.inboxVM(), &MessagesInboxViewModel::todosChanged, this, [&] {
            if (!rebound) {
                rebound = true;
                f->store.bind(*second);
            }
        });
        const app::TaskSurfaceSubscriptionHandle inbox = f->store.inboxSubscriptionTask();
        emitEvents(*m_stub, {approvalRequest(u"a"_qs), approvalRequest(u"b"_qs)});
        QTRY_VERIFY_WITH_TIMEOUT(inbox->isFinished(), 20000);
        QVERIFY(rebound);
        test::runQueuedWork();
        QCOMPARE(todoIDs(*f->store.inboxVM()), QStringList {u"a"_qs});
    }

    // Fault: a newer bind while the first binding's capability probe is
    // still out. The stale answer sets nothing, and the old subscription ends
    // without handling an event or tearing the runtime down.
    void rebindDuringACapabilityProbe()
    {
        auto f = fixture();
        auto first = connectedClient(*m_stub);
        auto second = connectedClient(*m_other);
        // The store probes its own engine; the first probe is answered late.
        m_stub->delayNext(u"GET"_qs, u"/status"_qs, 1500);

        QVERIFY(f->store.bind(*first));
        const app::TaskSurfaceSubscriptionHandle oldComputerUse =
                f->store.computerUseSubscriptionTask();
        QTRY_COMPARE_WITH_TIMEOUT(f->runtime().count(Call::refreshCapabilities), 1, 20000);
        QVERIFY(f->store.bind(*second));
        // The second probe is answered at once: no control capability.
        QTRY_VERIFY_WITH_TIMEOUT(f->runtime().allowsLegacyRawToolStatus(), 20000);
        // The late answer would say otherwise.
        setCapabilities(*m_stub, {ComputerUseControlRuntime::controlCapability.toString()});
        // An event for the first binding while its probe is out.
        emitEvents(*m_stub, {approvalRequest(u"during-probe"_qs)});

        QTRY_VERIFY_WITH_TIMEOUT(oldComputerUse->isFinished(), 20000);
        QVERIFY(!oldComputerUse->streamEnded());
        QVERIFY(!f->runtime().hasControlCapability());
        QVERIFY(f->runtime().allowsLegacyRawToolStatus());
        QCOMPARE(f->runtime().count(Call::tearDown), 0);
        QCOMPARE(f->runtime().count(Call::handleEngineEvent), 0);
        QVERIFY(f->store.inboxVM()->todos().isEmpty());
    }

    // Fault: the stream ending. The stand-in closing its stream is a
    // reconnection, not an end; the client finishing the store's streams
    // tears the runtime down once, and binding that client again afterwards
    // is a new binding, so events flow again.
    void endOfTheEventStream()
    {
        auto f = fixture();
        auto client = connectedClient(*m_stub);
        QVERIFY(f->store.bind(*client));
        QTRY_COMPARE_WITH_TIMEOUT(f->runtime().count(Call::refreshCapabilities), 1, 20000);

        QSignalSpy reopened(client.get(), &EventStreamClient::streamOpened);
        m_stub->controlCall("POST", u"/control/events/close"_qs);
        // The reconnection may happen inside the control call's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!reopened.isEmpty(), 10000);
        emitEvents(*m_stub, {approvalRequest(u"after-reconnect"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(todoIDs(*f->store.inboxVM()), QStringList {u"after-reconnect"_qs},
                                  20000);
        QCOMPARE(f->runtime().count(Call::tearDown), 0);

        const app::TaskSurfaceSubscriptionHandle inbox = f->store.inboxSubscriptionTask();
        const app::TaskSurfaceSubscriptionHandle computerUse =
                f->store.computerUseSubscriptionTask();
        client->shutdown();
        QTRY_VERIFY_WITH_TIMEOUT(inbox->isFinished() && computerUse->isFinished(), 20000);
        QVERIFY(inbox->streamEnded() && computerUse->streamEnded());
        QTRY_COMPARE_WITH_TIMEOUT(f->runtime().count(Call::tearDown), 1, 20000);
        test::runQueuedWork();
        QCOMPARE(f->runtime().count(Call::tearDown), 1);
        // The binding record stays.
        QCOMPARE(f->store.boundEventStream(), client.get());
        QCOMPARE(f->store.eventBindingGeneration(), quint64(1));

        QSignalSpy opened(client.get(), &EventStreamClient::streamOpened);
        QVERIFY(f->store.bind(*client));
        QCOMPARE(f->store.eventBindingGeneration(), quint64(2));
        QVERIFY(f->model().engineEvents()->hasEngineEventSubscription());
        client->start();
        QVERIFY(opened.wait(60000));
        emitEvents(*m_stub, {approvalRequest(u"rebound"_qs)});
        QTRY_VERIFY_WITH_TIMEOUT(todoIDs(*f->store.inboxVM()).contains(u"rebound"_qs), 20000);
        QCOMPARE(f->runtime().count(Call::tearDown), 1);
    }

    // Raw tool-status events flash the pointer highlight only until the
    // engine shows authoritative computer-use activity.
    void legacyPointerHighlights()
    {
        auto f = fixture();
        auto client = connectedClient(*m_stub);
        QVERIFY(f->store.bind(*client));
        QTRY_VERIFY_WITH_TIMEOUT(f->runtime().allowsLegacyRawToolStatus(), 20000);

        emitEvents(*m_stub,
                   {computerToolStatus(u"running"_qs, u"t1"_qs),
                    computerToolStatus(u"completed"_qs, u"t1"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(f->highlighter.shown().size(), 1, 20000);
        QCOMPARE(f->highlighter.shown().first(),
                 (ComputerUsePointerHighlighter::Shown {PointerHighlightKind::click, std::nullopt,
                                                        kPointer}));

        // Activity the engine vouches for (here one that fails its checks)
        // ends the legacy mode: the gate is no longer consulted.
        emitEvents(*m_stub, {apptest::event(u"computer_use.activity"_qs, QJsonObject())});
        QTRY_VERIFY_WITH_TIMEOUT(!f->runtime().allowsLegacyRawToolStatus(), 20000);
        QVERIFY(f->runtime().hasSeenAuthoritativeActivityEvent());
        emitEvents(*m_stub,
                   {computerToolStatus(u"running"_qs, u"t2"_qs, u"move"_qs),
                    approvalRequest(u"after-tools"_qs)});
        QTRY_COMPARE_WITH_TIMEOUT(todoIDs(*f->store.inboxVM()), QStringList {u"after-tools"_qs},
                                  20000);
        QVERIFY(f->highlighter.gate().pendingByToolUseID().isEmpty());
        QCOMPARE(f->highlighter.shown().size(), 1);
    }

    void messagesViewVisibility_data()
    {
        QTest::addColumn<bool>("chatVisible");
        QTest::addColumn<bool>("windowKey");
        QTest::addColumn<bool>("visible");
        QTest::newRow("neither") << false << false << false;
        QTest::newRow("shown, window not key") << true << false << false;
        QTest::newRow("key, conversation hidden") << false << true << false;
        QTest::newRow("shown in the key window") << true << true << true;
    }

    void messagesViewVisibility()
    {
        QFETCH(bool, chatVisible);
        QFETCH(bool, windowKey);
        QFETCH(bool, visible);
        auto f = fixture();
        f->model().setIsMessagesViewVisible(!visible);
        f->store.setMainChatVisible(chatVisible);
        f->store.setMainWindowKey(windowKey);
        // The flags alone do not reach the model.
        QCOMPARE(f->model().isMessagesViewVisible(), !visible);
        QSignalSpy changes(&f->model(), &DaemonChatViewModel::isMessagesViewVisibleChanged);
        f->store.syncMessagesViewVisibility();
        QCOMPARE(f->model().isMessagesViewVisible(), visible);
        f->store.syncMessagesViewVisibility();
        QCOMPARE(changes.count(), 1);
    }

    // The navigation shell going away while the user looks at the conversation.
    void shellGoingAwayHidesTheConversation()
    {
        auto f = fixture();
        f->store.setMainChatVisible(true);
        f->store.setMainWindowKey(true);
        f->store.syncMessagesViewVisibility();
        QVERIFY(f->model().isMessagesViewVisible());
        f->store.setMainChatVisible(false);
        f->store.syncMessagesViewVisibility();
        f->store.setMainWindowKey(false);
        f->store.syncMessagesViewVisibility();
        QVERIFY(!f->model().isMessagesViewVisible());
    }

    void statusPresentationForViews()
    {
        auto f = fixture();
        const QVariantMap running = f->store.statusPresentation(u"running"_qs);
        QCOMPARE(running.value(u"systemImage"_qs).toString(), u"bolt"_qs);
        QCOMPARE(running.value(u"tint"_qs).toString(), u"vdAccent"_qs);
        QVERIFY(!running.value(u"label"_qs).toString().isEmpty());
        QVERIFY(f->store.statusPresentation(u"Running"_qs).isEmpty());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestTaskSurfaceStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_task_surface_store.moc"
