// ComposerPane.qml over a real chat session model: it loads with its
// controls in place, hands the composer card the pane's values, keeps the
// typed text with its conversation, and finishes an input method composition
// before the conversation changes.

#include "chat/ChatModelFixture.h"
#include "chat/screen/DaemonComposerPane.h"
#include "support/InlineQml.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Tests a pane inside one shared window, driving it through model setters, QML properties,
// synthesized keys and input method events. Results come back by object name and property from the
// item tree, from the model's draft store, and from the DaemonComposerPane behind the QML item.
// Engine and window are made once in initTestCase, while each test makes its own model fixture
// first and its pane after it, so the pane is destroyed before the model it is bound to. Focus and
// conversation switches may settle later than the call that starts them, so those checks wait up
// to 20 seconds.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using Model = DaemonChatViewModel;

namespace {

// Depth-first over childItems(), the visual tree, which can hold items whose QObject parent lies
// elsewhere, such as those a Loader or a delegate makes. `from` itself may match and must not be
// null; with duplicate names the first in child order wins.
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

// sendEvent() delivers synchronously, so callers can check the result on the next line. An empty
// preedit with a commit string inserts finished text; a preedit alone leaves the editor composing.
void sendInputMethodEvent(QObject *item, const QString &preedit, const QString &commit = {})
{
    QList<QInputMethodEvent::Attribute> attributes;
    // The attribute puts a visible caret after the last composed character: for "ご" it starts at
    // 1. An empty preedit has no place for a caret, so it gets no attribute.
    if (!preedit.isEmpty())
        attributes.append({QInputMethodEvent::Cursor, int(preedit.size()), 1, {}});
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty())
        event.setCommitString(commit);
    QCoreApplication::sendEvent(item, &event);
}

} // namespace

class TestComposerPaneView : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // The engine is a QObject child of the test, so it is deleted in the base destructor, after
    // this member: the window and what it still holds go before the engine.
    std::unique_ptr<QQuickWindow> m_window;

    // A ComposerPane over `model`, in the window.
    QQuickItem *createPane(Model *model, const QString &extra = {})
    {
        // Set before the item is created, since `viewModel: chatModel` is resolved while it loads.
        // The root context is shared, so a second call rebinds the name for panes still alive too;
        // two panes at once therefore need the same model.
        m_engine->rootContext()->setContextProperty(u"chatModel"_qs, model);
        // `extra` is spliced inside the braces of ComposerPane, so it must be whole QML lines,
        // each ending in a line break. The callers own the returned item and hold it in a
        // unique_ptr.
        return test::createInlineItem(*m_engine,
                                      u"import QtQuick\nimport Vantor.Chat\nComposerPane {\n"
                                      u"    width: 640\n    viewModel: chatModel\n"_qs
                                              + extra + u"}\n"_qs,
                                      m_window->contentItem(), m_window->contentItem(), {},
                                      QUrl(u"qrc:/composer-pane-test.qml"_qs));
    }

    // Reads the C++ object out of the QML item's "pane" property. A missing property or an object
    // of another type both give null.
    static DaemonComposerPane *logicOf(QQuickItem *pane)
    {
        return qobject_cast<DaemonComposerPane *>(pane->property("pane").value<QObject *>());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 400);
        m_window->show();
        // An item gets active focus only while its window has the focus, so the focus tests depend
        // on this activation.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void loadsWithItsControls()
    {
        chattest::Fixture f;
        f.model.setAgents({Model::AgentItem::defaultAgent(), chattest::agent(u"writer"_qs)});
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs));
        std::unique_ptr<QQuickItem> pane(createPane(&f.model));
        QVERIFY(pane);
        QVERIFY(pane->height() > 0);

        QQuickItem *picker = findItem(pane.get(), u"ComposerAgentPickerControl"_qs);
        QVERIFY(picker);
        QCOMPARE(picker->property("maxDropdownHeight").toReal(), 360.0);
        QCOMPARE(picker->property("dropdownRowHeight").toReal(), 45.0);
        QCOMPARE(picker->property("dividerHeight").toReal(), 1.0);
        auto *agentRows = picker->property("agents").value<ComposerAgentListModel *>();
        QVERIFY(agentRows);
        QCOMPARE(agentRows->rowCount(), 2);
        QVERIFY(findItem(pane.get(), u"ComposerWorkFolderControl"_qs));
        QVERIFY(findItem(pane.get(), u"ComposerProjectPickerControl"_qs));
        // The reply chip is made only once passages are attached.
        QVERIFY(!findItem(pane.get(), u"ConversationAnchorChip"_qs));

        // The pool of a new task, then one line for a conversation with
        // messages, then the reply invitation while passages are attached.
        QQuickItem *view = findItem(pane.get(), u"composerView"_qs);
        QVERIFY(view);
        QCOMPARE(view->property("placeholderPool").toStringList().size(), 8);
        pane->setProperty("hasMessagesForChrome", true);
        QCOMPARE(view->property("placeholderPool").toStringList(),
                 QStringList {u"Add direction…"_qs});
        // The signal is reached by its string signature because the pane is handled as a plain
        // QQuickItem, without a C++ type that declares it. QML `var` parameters appear as
        // QVariant.
        QSignalSpy selected(pane.get(), SIGNAL(selectAgent(QVariant)));
        // The last row is the writer, as the default agent was put first in setAgents(). The
        // argument is wrapped in a QVariant because an untyped QML function parameter is matched
        // as one.
        QVERIFY(QMetaObject::invokeMethod(
                picker, "select", Q_ARG(QVariant, QVariant(agentRows->rows().last().agent))));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().toMap().value(u"name"_qs), QVariant(u"writer"_qs));

        ReplyAnchorListModel anchors;
        MessageTextAnchor passage;
        passage.id = u"a1"_qs;
        passage.messageId = u"m-1"_qs;
        passage.selectedText = u"a passage"_qs;
        // "a passage" has nine characters, so the end offset covers the whole selected text.
        passage.endOffset = 9;
        anchors.setAnchors({passage});
        // The chip is looked up right after this line without waiting: setting the property has to
        // create it synchronously.
        pane->setProperty("replyAnchors", QVariant::fromValue(&anchors));
        QQuickItem *chip = findItem(pane.get(), u"ConversationAnchorChip"_qs);
        QVERIFY(chip);
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->property("title").toString(), u"1 annotations"_qs);
        QCOMPARE(view->property("placeholderPool").toStringList(),
                 QStringList {u"Add more context, or just send…"_qs});
        // An attached passage is content enough, so the card must let an empty text be sent.
        QVERIFY(view->property("allowsEmptySubmit").toBool());
        QSignalSpy cleared(pane.get(), SIGNAL(clearReplyAnchors()));
        QVERIFY(QMetaObject::invokeMethod(chip, "clear"));
        QCOMPARE(cleared.size(), 1);
    }

    // A pane made behind another screen (the chat screen while the engine
    // starts) makes its composer appear at once, for a seed's text; the
    // composer takes the keyboard focus, and the keys typed, only once the
    // pane is shown.
    void hiddenPaneTakesNoKeysUntilShown()
    {
        chattest::Fixture f;
        std::unique_ptr<QQuickItem> pane(createPane(&f.model, u"    visible: false\n"_qs));
        QVERIFY(pane);
        QQuickItem *view = findItem(pane.get(), u"composerView"_qs);
        QVERIFY(view);
        // A wait of fixed length, because a negative check cannot be polled: QTRY would pass at
        // once, before a delayed grab of the focus had its chance to happen.
        QTest::qWait(300);
        QVERIFY(!view->property("focused").toBool());
        // Sent to the window and not to the editor, so the key goes wherever the focus is, as a
        // real one would.
        QTest::keyClick(m_window.get(), Qt::Key_X);
        QVERIFY(!view->property("focused").toBool());
        QCOMPARE(view->property("text").toString(), QString());
        pane->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("focused").toBool(), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Y);
        // Exactly "y": the X pressed while the pane was hidden must not turn up later either.
        QCOMPARE(view->property("text").toString(), u"y"_qs);
    }

    // The screen's pending image reaches the composer once, and the pane
    // tells the screen it is used.
    void pendingImageIsUsedOnce()
    {
        chattest::Fixture f;
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs));
        std::unique_ptr<QQuickItem> pane(createPane(&f.model));
        QVERIFY(pane);
        QQuickItem *view = findItem(pane.get(), u"composerView"_qs);
        QVERIFY(view);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Attached before the property is set, so it sees both changes: the image coming in and
        // the pane setting the property back to null. That makes the 2 expected below.
        QSignalSpy used(pane.get(), SIGNAL(pendingImageInjectionChanged()));
        pane->setProperty("pendingImageInjection",
                          QVariantMap {{u"data"_qs, png},
                                       {u"filename"_qs, u"shot.png"_qs},
                                       {u"mimeType"_qs, u"image/png"_qs}});
        QObject *attachments = view->property("attachments").value<QObject *>();
        QVERIFY(attachments);
        QTRY_COMPARE_WITH_TIMEOUT(attachments->property("count").toInt(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pane->property("pendingImageInjection").isNull(), 20000);
        QCOMPARE(used.size(), 2);
        // Counted again after the reset, since the second change of the property must not attach
        // the image a second time.
        QCOMPARE(attachments->property("count").toInt(), 1);
    }

    void typedTextStaysWithItsConversation()
    {
        chattest::Fixture f;
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs));
        f.model.setCurrentSessionID(u"A"_qs);
        // Stored before the pane exists and under the key of a conversation not on screen, so B's
        // text can reach the editor only by being read at the switch.
        f.model.composerDrafts()->setDraftText(u"kept for B"_qs, u"session:B"_qs);
        std::unique_ptr<QQuickItem> pane(createPane(&f.model));
        QVERIFY(pane);
        QQuickItem *editor = findItem(pane.get(), u"composerEditor"_qs);
        QVERIFY(editor);

        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(pane->property("focused").toBool(), 20000);
        sendInputMethodEvent(editor, QString(), u"for A"_qs);
        // Checked without waiting: the draft store has to hold the typed text as soon as the event
        // is handled, before any switch.
        QCOMPARE(f.model.composerDrafts()->draftText(u"session:A"_qs), std::optional(u"for A"_qs));

        f.model.setCurrentSessionID(u"B"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), u"kept for B"_qs, 20000);
        f.model.setCurrentSessionID(u"A"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), u"for A"_qs, 20000);
    }

    // The composer that took over from the new-task pane (the conversation
    // after its first message) keeps what is typed in it before the engine
    // names the session, though the new-task pane, out of its window, is
    // not destroyed yet when the name comes.
    void theComposerTakingOverKeepsItsTextIntoTheSession()
    {
        chattest::Fixture f;
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs));
        QCOMPARE(f.model.currentDraftKey(), std::optional(u"pending:new-task"_qs));
        std::unique_ptr<QQuickItem> leaving(createPane(&f.model));
        // Both panes now show the same model and the same draft key, "pending:new-task", which is
        // the overlap under test.
        std::unique_ptr<QQuickItem> taking(createPane(&f.model));
        QVERIFY(leaving && taking);
        // As a loader lets its old item go.
        leaving->setParentItem(nullptr);
        leaving->setVisible(false);
        // Searched from `taking`, since each of the two panes has an editor of this name.
        QQuickItem *editor = findItem(taking.get(), u"composerEditor"_qs);
        QVERIFY(editor);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(taking->property("focused").toBool(), 20000);
        sendInputMethodEvent(editor, QString(), u"more"_qs);

        // Must come before the id changes: it names the session that the new task's text may
        // follow into. The checks below then find "more" under "session:S" and nothing left under
        // the pending key.
        f.model.authorizeNewTaskDraftCarry(u"S"_qs);
        f.model.setCurrentSessionID(u"S"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(logicOf(taking.get())->activeDraftKey(),
                                  std::optional(u"session:S"_qs), 20000);
        QCOMPARE(editor->property("text").toString(), u"more"_qs);
        QCOMPARE(f.model.composerDrafts()->draftText(u"session:S"_qs), std::optional(u"more"_qs));
        // value_or() lets a removed entry and an empty one both count as gone.
        QCOMPARE(f.model.composerDrafts()->draftText(u"pending:new-task"_qs).value_or(QString()),
                 QString());
    }

    // A switch while an input method composes: the composition is committed
    // into the conversation it was typed in, then the other conversation's
    // draft comes in untouched.
    void compositionIsCommittedBeforeTheSwitch()
    {
        chattest::Fixture f;
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs));
        f.model.setCurrentSessionID(u"A"_qs);
        f.model.composerDrafts()->setDraftText(u"draft of B"_qs, u"session:B"_qs);
        std::unique_ptr<QQuickItem> pane(createPane(&f.model));
        QVERIFY(pane);
        DaemonComposerPane *logic = logicOf(pane.get());
        QVERIFY(logic);
        QQuickItem *editor = findItem(pane.get(), u"composerEditor"_qs);
        QVERIFY(editor);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(logic->focused(), 20000);

        sendInputMethodEvent(editor, QString(), u"日本"_qs);
        // Committed "日本" is followed by "ご" still being composed. The draft holds only the
        // committed part until the composition ends, as the check of draftText() shows.
        sendInputMethodEvent(editor, u"ご"_qs);
        QVERIFY(editor->property("inputMethodComposing").toBool());
        QCOMPARE(logic->draftText(), u"日本"_qs);

        // The pane has to finish the composition while A's key is still active. Done after the
        // change of key, "ご" would be written into B's draft or lost.
        f.model.setCurrentSessionID(u"B"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(logic->activeDraftKey(), std::optional(u"session:B"_qs), 20000);
        QVERIFY(!editor->property("inputMethodComposing").toBool());
        // Committed "日本" plus the composed "ご", joined under A although B is already on screen.
        QCOMPARE(f.model.composerDrafts()->draftText(u"session:A"_qs), std::optional(u"日本ご"_qs));
        QCOMPARE(f.model.composerDrafts()->draftText(u"session:B"_qs),
                 std::optional(u"draft of B"_qs));
        QCOMPARE(editor->property("text").toString(), u"draft of B"_qs);
    }
};

QTEST_MAIN(TestComposerPaneView)
#include "tst_composer_pane_view.moc"
