// Retry and Edit of a message: what a reader offers, the nearest provision
// up the item tree, the edit's trimmed text, and the chat screen's test of a
// stored message id.
#include "chat/transcript/MessageActions.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Static QML plugins are linked in and registered by these imports; without them the "import
// Vantor.Chat" in nearestProvision would not resolve.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

// The default author is the person at this machine; the tests pass another id to get a reply or a
// system line.
Message actionMessage(const QString &id, const QString &author = u"local"_qs)
{
    Message m;
    m.id = id;
    m.author.id = author;
    m.content = u"hello"_qs;
    return m;
}

} // namespace

// Most tests call the static functions with hand-made messages and need no QML. nearestProvision
// alone builds an item tree, because there the place in the tree decides the result.
class TestMessageActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedMessageID_data()
    {
        // A stored id is the session id, a dash and then decimal digits only, at least one of
        // them. Each refused row breaks one part of that.
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("stored");
        QTest::newRow("index") << u"s1"_qs << u"s1-12"_qs << true;
        QTest::newRow("zero") << u"s1"_qs << u"s1-0"_qs << true;
        QTest::newRow("no number") << u"s1"_qs << u"s1-"_qs << false;
        QTest::newRow("not decimal") << u"s1"_qs << u"s1-1a"_qs << false;
        QTest::newRow("other session") << u"s1"_qs << u"s2-3"_qs << false;
        // "s10-3" does begin with "s1", so comparing the start alone would accept it; the dash has
        // to follow the session id directly.
        QTest::newRow("longer session id") << u"s1"_qs << u"s10-3"_qs << false;
        QTest::newRow("local echo") << u"s1"_qs << u"local-5f2c"_qs << false;
        // With an empty session the id "-3" would fit the pattern, so an empty session has to be
        // refused on its own.
        QTest::newRow("no session") << QString() << u"-3"_qs << false;
        // What follows the first dash is "-3", which a plain number conversion would read as minus
        // three; a sign is not a digit.
        QTest::newRow("sign") << u"s1"_qs << u"s1--3"_qs << false;
    }
    void storedMessageID()
    {
        QFETCH(QString, session);
        QFETCH(QString, id);
        QFETCH(bool, stored);
        QCOMPARE(MessageActions::isStoredMessageID(session, id), stored);
    }

    // What Retry under a message sends again: the person's own message, or
    // the one a reply answers; nothing under a step, a card or a line.
    void retriedMessage_data()
    {
        // An empty "retried" stands for no message at all. The rows refer to the list built in
        // retriedMessage.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("retried");
        QTest::newRow("the person's message") << u"s-0"_qs << u"s-0"_qs;
        // Looks back from the reply over the tool's step to the person's message before it.
        QTest::newRow("its reply") << u"s-2"_qs << u"s-0"_qs;
        // The nearest earlier message of the person's counts, s-5, and not the first one in the
        // conversation.
        QTest::newRow("a later turn's reply") << u"s-6"_qs << u"s-5"_qs;
        QTest::newRow("a tool's step") << u"s-tu-1"_qs << QString();
        QTest::newRow("a card") << u"card"_qs << QString();
        QTest::newRow("the stopped line") << u"s-7"_qs << QString();
        // s-1 stands first in the list, so there is nothing to go back to.
        QTest::newRow("a reply nothing of the person's comes before") << u"s-1"_qs << QString();
        QTest::newRow("not in the conversation") << u"s-9"_qs << QString();
    }
    void retriedMessage()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, retried);
        // A default tool block is enough: its presence marks the step, not what is in it. The same
        // goes for the card's action.
        Message step = actionMessage(u"s-tu-1"_qs, u"agent-Vantor"_qs);
        step.toolBlock = ToolBlockSnapshot {};
        Message card = actionMessage(u"card"_qs, u"agent-Vantor"_qs);
        card.agentAction = AgentAction {};
        // The place in the list decides, not the number in the id: s-1 is put before s-0 on
        // purpose.
        const QList<Message> messages {actionMessage(u"s-1"_qs, u"agent-Vantor"_qs),
                                       actionMessage(u"s-0"_qs),
                                       step,
                                       actionMessage(u"s-2"_qs, u"agent-Vantor"_qs),
                                       card,
                                       actionMessage(u"s-5"_qs),
                                       actionMessage(u"s-6"_qs, u"agent-Vantor"_qs),
                                       actionMessage(u"s-7"_qs, u"system"_qs)};
        const Message *found = MessageActions::retriedMessage(messages, pressed);
        // A null result is turned into an empty string, so one column can cover both outcomes.
        QCOMPARE(found ? found->id : QString(), retried);
    }

    void offers()
    {
        QStringList retried;
        // The first callable does the retry, the second says whether a message may be retried. The
        // first records ids, so that a call made by merely asking would show at the end.
        RetryMessageAction retry([&](const Message &m) { retried << m.id; },
                                 [](const Message &m) { return m.id != u"no"_qs; });
        // Edit has no handler here; offering it depends on the predicate alone.
        EditMessageAction edit({}, [](const Message &m) { return m.id != u"no"_qs; });
        const Message mine = actionMessage(u"yes"_qs);
        QVERIFY(MessageActions::offersRetry(mine, &retry, false));
        QVERIFY(MessageActions::offersEdit(mine, &edit, false));
        // The predicate hides one message only.
        QVERIFY(!MessageActions::offersRetry(actionMessage(u"no"_qs), &retry, false));
        QVERIFY(!MessageActions::offersEdit(actionMessage(u"no"_qs), &edit, false));
        // Streaming hides both, whatever the predicates say.
        QVERIFY(!MessageActions::offersRetry(mine, &retry, true));
        QVERIFY(!MessageActions::offersEdit(mine, &edit, true));
        // Another author never.
        QVERIFY(!MessageActions::offersRetry(actionMessage(u"yes"_qs, u"agent-a"_qs), &retry,
                                             false));
        // No provider: nothing.
        QVERIFY(!MessageActions::offersRetry(mine, nullptr, false));
        QVERIFY(!MessageActions::offersEdit(mine, nullptr, false));
        QVERIFY(retried.isEmpty()); // asking never invokes
    }

    void sendEdit_data()
    {
        // An empty "sent" means that no call is expected and that sendEdit returns false.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::newRow("trimmed") << u"  hi \n"_qs << u"hi"_qs;
        QTest::newRow("inner breaks kept") << u"a\nb"_qs << u"a\nb"_qs;
        // Nothing but white space trims to nothing, which counts as no edit, the same as an empty
        // text.
        QTest::newRow("blank") << u" \n\t "_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void sendEdit()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QStringList calls;
        EditMessageAction edit(
                [&](const Message &m, const QString &t) { calls << m.id + u':' + t; },
                [](const Message &) { return true; });
        const bool called = MessageActions::sendEdit(actionMessage(u"s1-1"_qs), text, &edit);
        QCOMPARE(called, !sent.isEmpty());
        // The handler notes id and text together, as in "s1-1:hi", so the row checks the message,
        // the trimmed text and that there was one call at most.
        QCOMPARE(calls, sent.isEmpty() ? QStringList {} : QStringList {u"s1-1:"_qs + sent});
        // The action gone meanwhile: nothing is called.
        QVERIFY(!MessageActions::sendEdit(actionMessage(u"s1-1"_qs), u"hi"_qs, nullptr));
    }

    void nearestProvision()
    {
        QQmlEngine engine;
        RetryMessageAction outer({}, {});
        RetryMessageAction inner({}, {});
        // The QML below refers to the two actions by these names, so they must be set before the
        // component is created.
        engine.rootContext()->setContextProperty(u"outerRetry"_qs, &outer);
        engine.rootContext()->setContextProperty(u"innerRetry"_qs, &inner);
        QQmlComponent component(&engine);
        // The root provides outerRetry and streaming, "middle" replaces just the retry action, and
        // "sibling" replaces just the streaming flag. Each property is therefore looked up by
        // itself.
        component.setData(R"(
            import QtQuick
            import Vantor.Chat
            Item {
                MessageActions.retryMessageAction: outerRetry
                MessageActions.isStreaming: true
                Item {
                    objectName: "middle"
                    MessageActions.retryMessageAction: innerRetry
                    Item { objectName: "leaf" }
                }
                Item { objectName: "sibling"; MessageActions.isStreaming: false }
            }
        )",
                          QUrl());
        // Declared last and so destroyed first: the items go before the component, the actions
        // they refer to and the engine.
        std::unique_ptr<QObject> root(component.create());
        // Prints the QML errors if creation fails, and keeps the null root from being used below.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *leaf = root->findChild<QQuickItem *>(u"leaf"_qs);
        auto *sibling = root->findChild<QQuickItem *>(u"sibling"_qs);
        QCOMPARE(MessageActions::retryFor(leaf), &inner);
        QCOMPARE(MessageActions::retryFor(sibling), &outer);
        // "middle" sets a retry action but no streaming flag, so the search passes it and ends at
        // the root.
        QVERIFY(MessageActions::isStreamingFor(leaf));
        // A false that was set counts as an answer and hides the root's true; it is not the same
        // as a flag left unset.
        QVERIFY(!MessageActions::isStreamingFor(sibling));
        // No item in the tree provides an edit action, so the search runs out and gives null.
        QCOMPARE(MessageActions::editFor(leaf), nullptr);

        // An item with no parent and no provision falls back to no action and not streaming.
        QQuickItem lone;
        QCOMPARE(MessageActions::retryFor(&lone), nullptr);
        QVERIFY(!MessageActions::isStreamingFor(&lone));
    }
};

QTEST_MAIN(TestMessageActions)
#include "tst_message_actions.moc"
