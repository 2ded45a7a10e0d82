// The native list's view model: overlapping loads (only the newest publishes
// and ends the loading state), failures, sources split into citations,
// markdown parsed before a message shows, and sends.
#include "chat/messagelist/MessageListViewModel.h"
#include "core/DemoConversation.h"
#include "platform/Error.h"
#include "support/QueuedWork.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vantor;

namespace {

struct ScriptedFetch
{
    int delayMs = 0;
    QList<Message> messages;
    bool fails = false;
    // When given, the answer waits for this promise instead (the test
    // finishes it), so that the order of answers does not depend on the
    // machine.
    QPromise<void> *gate = nullptr;
};

class ScriptedProvider final : public MessageProvider
{
public:
    QList<ScriptedFetch> fetches;
    // Fetches answered so far.
    int answered = 0;
    bool sendFails = false;
    QString sentID = u"sent"_qs;

    QCoro::Task<QList<Message>> fetchMessages(QString) override
    {
        const ScriptedFetch fetch = fetches.takeFirst();
        QTimer timer;
        timer.setSingleShot(true);
        if (fetch.gate) {
            // Not qCoro(timer, &QTimer::timeout): awaiting a signal that
            // carries QPrivateSignal binds a reference to a null pointer.
            co_await fetch.gate->future();
        } else {
            timer.start(fetch.delayMs);
            co_await timer;
        }
        ++answered;
        if (fetch.fails)
            throw Error(u"offline"_qs);
        co_return fetch.messages;
    }
    QCoro::Task<Message> sendMessage(QString content, QString channel) override
    {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer;
        if (sendFails)
            throw Error(u"refused"_qs);
        Message m;
        m.id = sentID;
        m.channelID = channel;
        m.author.id = u"local"_qs;
        m.content = content;
        co_return m;
    }
};

Message listMessage(const QString &id, const QString &content = u"hello"_qs)
{
    Message m;
    m.id = id;
    m.author.id = u"agent-a"_qs;
    m.content = content;
    return m;
}

QStringList idsOf(const QList<Message> &messages)
{
    QStringList ids;
    for (const Message &m : messages)
        ids << m.id;
    return ids;
}

} // namespace

class TestMessageListViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newerLoadWinsWhicheverEndsFirst_data()
    {
        QTest::addColumn<bool>("firstAnswersLast");
        QTest::newRow("first answers last") << true;
        QTest::newRow("second answers last") << false;
    }
    void newerLoadWinsWhicheverEndsFirst()
    {
        QFETCH(bool, firstAnswersLast);
        QPromise<void> firstGate;
        QPromise<void> secondGate;
        for (QPromise<void> *gate : {&firstGate, &secondGate})
            gate->start();
        ScriptedProvider provider;
        provider.fetches = {{0, {listMessage(u"one"_qs)}, false, &firstGate},
                            {0, {listMessage(u"two"_qs)}, false, &secondGate}};
        MessageListViewModel model(provider);
        model.startLoad(u"c"_qs);
        model.startLoad(u"c"_qs);
        QCOMPARE(model.loadGeneration(), 2);
        QVERIFY(model.isLoading());
        QPromise<void> &earlier = firstAnswersLast ? secondGate : firstGate;
        QPromise<void> &later = firstAnswersLast ? firstGate : secondGate;
        earlier.finish();
        QTRY_COMPARE_WITH_TIMEOUT(provider.answered, 1, 20000);
        if (!firstAnswersLast) {
            // Until the second load ends, the list is not published and the
            // model keeps loading.
            QVERIFY(model.isLoading());
            QVERIFY(model.messages().isEmpty());
        } else {
            // The newer one answered first: published (once its markdown is
            // parsed), and the loading ends.
            QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
            QCOMPARE(idsOf(model.messages()), QStringList {u"two"_qs});
        }
        later.finish();
        QTRY_COMPARE_WITH_TIMEOUT(provider.answered, 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
        QCOMPARE(idsOf(model.messages()), QStringList {u"two"_qs});
    }

    void failures()
    {
        ScriptedProvider provider;
        provider.fetches = {{1, {listMessage(u"one"_qs)}, false},
                            {1, {}, true},
                            {50, {}, true},
                            {1, {listMessage(u"three"_qs)}, false}};
        MessageListViewModel model(provider);
        model.startLoad(u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model.messageCount(), 1, 20000);
        // A failed current load empties the list and says so.
        model.startLoad(u"c"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model.loadFailed(), 20000);
        QCOMPARE(model.messageCount(), 0);
        QVERIFY(!model.isLoading());
        // A stale failure changes nothing of the newer load.
        model.startLoad(u"c"_qs);
        model.startLoad(u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model.messageCount(), 1, 20000);
        QVERIFY(!model.loadFailed());
        // The stale one fails later (its answer takes longer): then too.
        QTRY_COMPARE_WITH_TIMEOUT(provider.answered, 4, 20000);
        test::runQueuedWork();
        QCOMPARE(model.messageCount(), 1);
        QVERIFY(!model.loadFailed());
    }

    void sourcesSplitAndMarkdownReady()
    {
        ScriptedProvider provider;
        const QString reply =
                u"See the notes.\n\n## Sources\n[1] Handbook (https://example.org/h)\n"_qs;
        provider.fetches = {
                {1, {listMessage(u"r"_qs, reply), listMessage(u"p"_qs, u"# Hi"_qs)}, false}};
        MessageListViewModel model(provider);
        QSignalSpy changed(&model, &MessageTableDataSource::messagesChanged);
        model.startLoad(u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 20000);
        QCOMPARE(model.messages().at(0).content, u"See the notes."_qs);
        const QList<ParsedCitation> citations = model.citations(u"r"_qs);
        QCOMPARE(citations.size(), 1);
        QCOMPARE(citations.first().url, QUrl(u"https://example.org/h"_qs));
        QVERIFY(model.citations(u"p"_qs).isEmpty());
        QVERIFY(model.citations(u"unknown"_qs).isEmpty());
        // Parsed before the list was published.
        const ParsedMarkdown *parsed = model.renderedContent(u"p"_qs);
        QVERIFY(parsed);
        QCOMPARE(parsed->blocks.size(), 1);
        QCOMPARE(model.renderedContent(u"unknown"_qs), nullptr);
        QVERIFY(!model.isApprovalResolved(u"any"_qs));
    }

    void sends()
    {
        ScriptedProvider provider;
        provider.fetches = {{1, {listMessage(u"sent"_qs, u"old"_qs), listMessage(u"b"_qs)}, false}};
        MessageListViewModel model(provider);
        model.startLoad(u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model.messageCount(), 2, 20000);

        // A sent id already listed replaces its entry.
        QSignalSpy finished(&model, &MessageListViewModel::sendFinished);
        model.startSend(u"new text"_qs, u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY(finished.first().at(0).toBool());
        QCOMPARE(idsOf(model.messages()), (QStringList {u"sent"_qs, u"b"_qs}));
        QCOMPARE(model.messages().first().content, u"new text"_qs);

        provider.sentID = u"c3"_qs;
        model.startSend(u"third"_qs, u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(idsOf(model.messages()), (QStringList {u"sent"_qs, u"b"_qs, u"c3"_qs}));

        // A refused send changes nothing and hands its text back.
        provider.sendFails = true;
        model.startSend(u"lost?"_qs, u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 20000);
        QVERIFY(!finished.last().at(0).toBool());
        QCOMPARE(finished.last().at(1).toString(), u"lost?"_qs);
        QCOMPARE(model.messageCount(), 3);
    }

    void overMockProvider()
    {
        MockMessageProvider provider;
        MessageListViewModel model(provider);
        model.startLoad(u"2"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model.messageCount(), provider.data().value(u"2"_qs).size(),
                                  20000);
        QVERIFY(model.renderedContent(u"e1"_qs));
    }

    // A model gone while its load runs: the answer that comes later is
    // dropped (nothing is published from the dead model) and the provider
    // serves the next model as usual.
    void destroyedWhileLoading()
    {
        ScriptedProvider provider;
        QPromise<void> gate;
        gate.start();
        provider.fetches = {{0, {listMessage(u"one"_qs)}, false, &gate}};
        auto *model = new MessageListViewModel(provider);
        int emitted = 0;
        QObject observer;
        for (auto signal :
             {&MessageListViewModel::isLoadingChanged, &MessageListViewModel::loadFailedChanged,
              &MessageListViewModel::loadGenerationChanged})
            connect(model, signal, &observer, [&emitted] { ++emitted; });
        connect(model, &MessageListViewModel::messagesChanged, &observer,
                [&emitted] { ++emitted; });
        bool gone = false;
        connect(model, &QObject::destroyed, &observer, [&gone] { gone = true; });
        model->startLoad(u"c"_qs);
        QVERIFY(model->isLoading());
        const int emittedBefore = emitted;
        delete model;
        QVERIFY(gone);
        gate.finish();
        QTRY_COMPARE_WITH_TIMEOUT(provider.answered, 1, 20000);
        test::runQueuedWork();
        QCOMPARE(emitted, emittedBefore);

        provider.fetches = {{0, {listMessage(u"two"_qs)}, false}};
        MessageListViewModel next(provider);
        next.startLoad(u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(next.messageCount(), 1, 20000);
        QCOMPARE(next.messages().first().id, u"two"_qs);
        QVERIFY(!next.isLoading());
    }
};

QTEST_GUILESS_MAIN(TestMessageListViewModel)
#include "tst_message_list_view_model.moc"
