// The native message list view in a window: header, dividers, table and
// composer with no gaps, the empty channel name, the load failure, a large
// table that makes only the rows in view, the block view and a run of tool
// calls in a row, and the sample's refused send.
#include "chat/messagelist/MarkdownBlocksView.h"
#include "chat/messagelist/MessageListViewModel.h"
#include "chat/messagelist/MessageRowContent.h"
#include "chat/messagelist/MessageRowState.h"
#include "chat/transcript/MessageActions.h"
#include "core/DemoConversation.h"
#include "platform/Error.h"
#include "support/InlineQml.h"
#include "support/Placement.h"
#include "support/VisibleItem.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

// The inline QML in the tests imports Vantor.Chat by name. When the modules are linked as static
// plugins, these macros pull in their registration code; without a reference to it the linker may
// drop it, and the import would then fail at run time.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

// In-memory provider. The tests set its plain fields directly, and each call reads them afresh, so
// a flag flipped between two calls changes the next one. The methods read the fields through this,
// which is why the tests declare the provider before the model that uses it: it is then destroyed
// last.
class ListViewProvider final : public MessageProvider
{
public:
    QList<Message> list;
    bool fails = false;
    bool sendFails = false;

    QCoro::Task<QList<Message>> fetchMessages(QString) override
    {
        // The co_return below makes this a coroutine, so the error does not leave the call itself:
        // it is kept in the task and comes out where the task is awaited.
        if (fails)
            throw Error(u"offline"_qs);
        co_return list;
    }
    QCoro::Task<Message> sendMessage(QString content, QString) override
    {
        if (sendFails)
            throw Error(u"refused"_qs);
        // The id is the same on every call, so a test that needs two accepted messages in one list
        // would need distinct ids here. The author "local" marks the message as the user's own.
        Message m;
        m.id = u"sent"_qs;
        m.author.id = u"local"_qs;
        m.content = content;
        co_return m;
    }
};

// Even indexes are the user's plain questions, odd ones an agent's markdown with a heading and
// bold text. With a count of 5000 the last message is m4999, an odd one, so the end of the list is
// an agent's markdown; frameWithoutGaps relies on that.
QList<Message> manyMessages(int count)
{
    QList<Message> list;
    for (int i = 0; i < count; ++i) {
        Message m;
        m.id = u"m%1"_qs.arg(i);
        m.author.id = i % 2 == 0 ? u"local"_qs : u"agent-a"_qs;
        m.author.name = i % 2 == 0 ? u"You"_qs : u"Writer"_qs;
        m.content =
                i % 2 == 0 ? u"Question %1"_qs.arg(i) : u"## Answer %1\n\nSome **text**."_qs.arg(i);
        m.timestamp = QDateTime::currentDateTime();
        list.append(m);
    }
    return list;
}

// Depth-first search through the visual children, starting with the item itself; the first match
// wins, visible or not. A null start gives null, so a view that was not created shows up as a
// missing item in the caller's check. Menus are not visual children and need findChild instead.
QQuickItem *namedItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = namedItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// The tests share one engine and one exposed window. Each test puts its own item into that window
// and holds it in a unique_ptr, so the item goes when the test returns, also after a failed check,
// and cannot cover the next test's item or take its clicks. Loading, layout and animation finish
// in the event loop, hence the polling QTRY checks with a generous limit before anything that
// depends on them.
class TestMessageListView : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // A member is destroyed before the QObject base deletes its children, so the window and what
    // is in it go before the engine, which is a child of this object.
    std::unique_ptr<QQuickWindow> m_window;

    std::unique_ptr<QQuickItem> createView(MessageListViewModel &model, const QString &name)
    {
        // The view is given a bare pointer to the model, so the model has to outlive it: callers
        // declare the model first. The caller owns the returned item.
        return std::unique_ptr<QQuickItem>(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\nMessageListView { width: 800; height: 600 }\n"_qs,
                m_window->contentItem(), nullptr,
                {{u"viewModel"_qs, QVariant::fromValue(&model)}, {u"channelName"_qs, name}}));
    }

private Q_SLOTS:
    // Qt Test runs this once before the tests, and skips them if it fails. The window has to be
    // exposed, not just shown, before layout and simulated mouse input can be relied on.
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        // The QML modules are looked up in the compiled-in resources.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void frameWithoutGaps()
    {
        ListViewProvider provider;
        // Far more rows than fit into 600 points, so that the row count further down tells a table
        // that makes rows on demand from one that makes them all.
        provider.list = manyMessages(5000);
        MessageListViewModel model(provider);
        auto view = createView(model, u"general"_qs);
        QVERIFY(view);
        model.startLoad(u"c"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model.messageCount(), 5000, 20000);

        QQuickItem *header = namedItem(view.get(), u"messageListHeader"_qs);
        QQuickItem *composer = namedItem(view.get(), u"messageListComposer"_qs);
        QQuickItem *list = namedItem(view.get(), u"messageTable"_qs);
        QVERIFY(header && composer && list);
        // Positions settle during polish; read earlier, they could still be those from before the
        // layout.
        QVERIFY(QQuickTest::qWaitForPolish(view.get()));
        // Header (10 above and below), a 1-point divider, the table, a
        // divider and the composer, to the bottom edge.
        const QPointF listTop = list->mapToItem(view.get(), QPointF(0, 0));
        // y() is relative to the item's parent, while the table's edges are mapped into the view.
        // Comparing the two works only as long as the parents of the header and the composer sit
        // at the view's origin.
        QCOMPARE(header->y(), 10.0);
        // For example, a header 24 high ends at 34; 10 of padding and the divider put the table's
        // top at 45.
        QCOMPARE(listTop.y(), header->y() + header->height() + 10 + 1);
        const QPointF listBottom = list->mapToItem(view.get(), QPointF(0, list->height()));
        QCOMPARE(composer->y(), listBottom.y() + 1);
        // With the view 600 high and a composer of height h, the composer starts at 600 - h and
        // the table ends at 599 - h, which leaves one point for the divider.
        QCOMPARE(composer->y() + composer->height(), view->height());
        QCOMPARE(header->x(), 16.0);

        // A table of 5,000 messages makes only the rows in view.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() == 5000, 20000);
        QVERIFY(QQuickTest::qWaitForPolish(list));
        auto *content = list->property("contentItem").value<QQuickItem *>();
        QVERIFY(content->childItems().size() < 60);
        // Without this lower bound an empty table would pass the check above.
        QVERIFY(content->childItems().size() > 1);
        // At the end, where the table follows the conversation.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("atYEnd").toBool(), 20000);
        // Only the rows near the view exist, so finding a markdown body here also shows that the
        // agent's message at the end was really built.
        QVERIFY(namedItem(view.get(), u"markdownBlocks"_qs));
        // And there it stays as the table gets shorter or taller (the window
        // resized, or the composer below it growing a line).
        for (const qreal height : {450.0, 600.0}) {
            // The view starts at 600, so the first pass shrinks the table by 150 and the second
            // gives it back. Both directions matter: each changes where the end lies relative to
            // the scroll position.
            view->setHeight(height);
            QVERIFY(QQuickTest::qWaitForPolish(view.get()));
            QTRY_VERIFY_WITH_TIMEOUT(list->property("atYEnd").toBool(), 20000);
        }
    }

    void emptyNameKeepsTheHeader()
    {
        // Nothing is loaded here; both views share one empty model and differ only in the name.
        // Comparing the two headers with each other keeps the test independent of the font's size.
        ListViewProvider provider;
        MessageListViewModel model(provider);
        auto named = createView(model, u"general"_qs);
        auto unnamed = createView(model, QString());
        QVERIFY(QQuickTest::qWaitForPolish(named.get()));
        QVERIFY(QQuickTest::qWaitForPolish(unnamed.get()));
        QQuickItem *a = namedItem(named.get(), u"messageListHeader"_qs);
        QQuickItem *b = namedItem(unnamed.get(), u"messageListHeader"_qs);
        QCOMPARE(b->height(), a->height());
        QCOMPARE(b->y(), 10.0);
    }

    void loadFailureIsShown()
    {
        ListViewProvider provider;
        provider.fails = true;
        MessageListViewModel model(provider);
        auto view = createView(model, u"general"_qs);
        // The text item exists from the start and is only hidden, so one pointer serves the whole
        // test. This check also catches a view that could not be created.
        QQuickItem *failure = namedItem(view.get(), u"loadFailedText"_qs);
        QVERIFY(failure);
        QVERIFY(!failure->isVisible());
        model.startLoad(u"c"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), 20000);
        QCOMPARE(failure->property("text").toString(), u"Messages could not be loaded."_qs);
        // The second load uses the same channel id on the same model, so this also covers that
        // asking again for a channel whose load failed does load it and takes the message away.
        provider.fails = false;
        provider.list = manyMessages(2);
        model.startLoad(u"c"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!failure->isVisible(), 20000);
    }

    // One row in the window: the user's editor opened and closed with its
    // buttons, Send held back while a reply streams, the copy check mark; an
    // agent's long markdown shown 20 blocks at a time, and an approval
    // without its info drawing no card.
    void rowInAWindow()
    {
        // The row gets a pointer to this action, so it is declared before the host and outlives
        // it. The save callback does nothing, and the predicate accepts every message, so it is
        // never the reason for a missing Edit.
        EditMessageAction edit([](const Message &, const QString &) {},
                               [](const Message &) { return true; });
        // The actions are attached to the host Item and not to the row, so the row has to pick
        // them up from its parent. The test drives the row through the host's content and
        // streaming properties, and the bindings carry each change on.
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\n"
                u"Item { width: 800; height: 600\n"
                u"  property var content\n"
                u"  property EditMessageAction editAction\n"
                u"  property bool streaming: false\n"
                u"  MessageActions.editMessageAction: editAction\n"
                u"  MessageActions.isStreaming: streaming\n"
                u"  MessageRow { objectName: \"row\"; width: parent.width; rowContent: parent.content } }\n"_qs,
                m_window->contentItem(), nullptr,
                {{u"editAction"_qs, QVariant::fromValue(&edit)}}));
        QVERIFY(host);
        MessageRowContent content;
        content.message.id = u"u1"_qs;
        content.message.author.id = u"local"_qs;
        content.message.author.name = u"You"_qs;
        content.message.content = u"first words"_qs;
        content.message.timestamp = QDateTime::currentDateTime();
        // The variant holds a copy: later changes to content reach the row only with another
        // setProperty call.
        host->setProperty("content", QVariant::fromValue(content));
        // The item is looked up on every call, because the row may create and drop parts as its
        // state changes. A missing item counts as not shown, so a negated check accepts both a
        // hidden part and one that was never made.
        const auto shown = [&](const QString &name) {
            QQuickItem *item = namedItem(host.get(), name);
            return item && item->isVisible();
        };
        // The position is taken only once the item has settled, since the click goes to a point in
        // the window and not to the item. The lambda returns nothing because QVERIFY leaves with a
        // plain return.
        const auto click = [&](const QString &name) {
            QQuickItem *item = namedItem(host.get(), name);
            QVERIFY(item && item->isVisible());
            QVERIFY(test::waitForPlacement(item));
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(item));
        };

        QTRY_VERIFY_WITH_TIMEOUT(shown(u"bubbleText"_qs), 20000);
        QVERIFY(!shown(u"messageEditor"_qs));
        click(u"editButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"messageEditor"_qs), 20000);
        QVERIFY(!shown(u"bubbleText"_qs));
        QVERIFY(!shown(u"userActionBar"_qs));
        QCOMPARE(namedItem(host.get(), u"messageEditor"_qs)->property("text").toString(),
                 u"first words"_qs);
        // Send is enabled although the text is still unchanged, so the next check can only be met
        // by streaming turning it off.
        QVERIFY(namedItem(host.get(), u"editSend"_qs)->isEnabled());
        host->setProperty("streaming", true);
        QTRY_VERIFY_WITH_TIMEOUT(!namedItem(host.get(), u"editSend"_qs)->isEnabled(), 20000);
        host->setProperty("streaming", false);
        click(u"editCancel"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"bubbleText"_qs), 20000);
        QVERIFY(!shown(u"messageEditor"_qs));

        // Opened, the editor has the keyboard with the caret after the text;
        // Escape leaves the message as it was.
        click(u"editButton"_qs);
        QQuickItem *editor = namedItem(host.get(), u"messageEditor"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        // 11 is the length of "first words": 5 + 1 + 5.
        QCOMPARE(editor->property("cursorPosition").toInt(), 11);
        // The key is sent to the window, which passes it to the item with active focus; the wait
        // for focus above is what makes it reach the editor.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"bubbleText"_qs), 20000);
        QVERIFY(!shown(u"messageEditor"_qs));

        // The row's menu: Copy Message and, for the user's own, Edit.
        QObject *menu = host->findChild<QObject *>(u"messageRowMenu"_qs);
        // The menu is a popup, a plain QObject and not an item among the row's visual children, so
        // it was found through the object tree.
        QVERIFY(menu);
        QQuickItem *bubble = namedItem(host.get(), u"userBubble"_qs);
        // The point lies 4 inside the bubble's left edge at half its height, mapped to the scene
        // because mouseClick takes window coordinates.
        QTest::mouseClick(m_window.get(), Qt::RightButton, {},
                          bubble->mapToScene(QPointF(4, bubble->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        QStringList entries;
        // The count includes hidden entries, so each one is checked for visibility before its text
        // is collected. itemAt is invoked by name, which spares the test the private type of the
        // menu.
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                      Q_ARG(int, i));
            if (item && item->isVisible())
                entries << item->property("text").toString();
        }
        QCOMPARE(entries, (QStringList {u"Copy Message"_qs, u"Edit"_qs}));
        QMetaObject::invokeMethod(menu, "close");
        // A popup stays visible until its exit transition ends. Clicking on before that could hit
        // the closing menu instead of the button below.
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);

        // Copy says it copied, beside its check mark, and goes back.
        QCOMPARE(namedItem(host.get(), u"copyButton"_qs)->property("text").toString(), QString());
        click(u"copyButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(
                namedItem(host.get(), u"copyButton"_qs)->property("iconName").toString(),
                u"checkmark"_qs, 20000);
        QCOMPARE(namedItem(host.get(), u"copyButton"_qs)->property("text").toString(),
                 u"Copied"_qs);
        // No input is sent here: the label has to go back by itself. The button is looked up again
        // at every poll.
        QTRY_COMPARE_WITH_TIMEOUT(
                namedItem(host.get(), u"copyButton"_qs)->property("text").toString(), QString(),
                20000);

        // 21 paragraphs, numbered 0 to 20 and parted by blank lines, make 21 blocks: one more than
        // the row shows at first, the smallest case that needs the expand button.
        QStringList paragraphs;
        for (int i = 0; i < 21; ++i)
            paragraphs << u"Paragraph %1"_qs.arg(i);
        content.message.id = u"a1"_qs;
        content.message.author.id = u"agent-a"_qs;
        content.message.content = paragraphs.join(u"\n\n"_qs);
        // The parsed form is what brings up the block view. collapsedTextStopsAtItsLineLimit
        // leaves it unset and gets the plain agentText body instead.
        content.renderedContent = ParsedMarkdown::parse(content.message.content);
        // The same row that just showed the user's message now gets an agent's, so the switch
        // between the two layouts is covered too.
        host->setProperty("content", QVariant::fromValue(content));
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"markdownBlocks"_qs), 20000);
        auto *blocks =
                qobject_cast<MarkdownBlocksView *>(namedItem(host.get(), u"markdownBlocks"_qs));
        QVERIFY(blocks);
        QCOMPARE(blocks->blocks().size(), 20);
        // The edit action is still attached and its predicate still says yes, so it is the
        // message's author that keeps the button away.
        QVERIFY(!shown(u"editButton"_qs));
        click(u"agentExpandButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(blocks->blocks().size(), 21, 20000);

        AgentAction approval;
        // Only the type is set. The action bar has to appear all the same, and waiting for it
        // first shows that the row has taken the new content before the card's absence is checked.
        approval.type = AgentAction::ActionType::approval;
        content.message.id = u"a2"_qs;
        content.message.agentAction = approval;
        host->setProperty("content", QVariant::fromValue(content));
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"agentActionBar"_qs), 20000);
        QVERIFY(!shown(u"rowApprovalCard"_qs));

        // A run of tool calls alone: its card, no body and nothing to copy;
        // a click on its summary lists the calls, and the row grows.
        ToolEntrySnapshot call;
        call.id = u"t1"_qs;
        call.name = u"file_read"_qs;
        call.status = ToolRunStatus::completed;
        call.elapsed = 0.4;
        ToolBlockSnapshot block;
        block.id = u"b1"_qs;
        block.tools = {call};
        block.endedAt = QDateTime::currentDateTime();
        // A fresh value, not the content used so far: that one still holds text, parsed blocks and
        // an approval, which would give the row a body and an action bar.
        MessageRowContent steps;
        steps.message.id = u"a3"_qs;
        steps.message.author = content.message.author;
        steps.message.timestamp = QDateTime::currentDateTime();
        steps.message.toolBlock = block;
        host->setProperty("content", QVariant::fromValue(steps));
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"toolStepsCard"_qs), 20000);
        QCOMPARE(namedItem(host.get(), u"toolStepsLabel"_qs)->property("text").toString(),
                 u"1 step"_qs);
        QVERIFY(!shown(u"agentText"_qs) && !shown(u"markdownBlocks"_qs));
        QVERIFY(!shown(u"agentCopyButton"_qs));
        QVERIFY(!shown(u"toolStepsList"_qs));
        QQuickItem *row = namedItem(host.get(), u"row"_qs);
        QQuickItem *card = namedItem(host.get(), u"toolStepsCard"_qs);
        QVERIFY(row && card);
        QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
        // 34 is the height of the folded card, its summary alone; the sums below count from it.
        QCOMPARE(card->height(), 34.0);
        // Taken before the click, as the base for the row's growth.
        const qreal collapsed = row->implicitHeight();
        click(u"toolStepsSummary"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"toolStepsList"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(card->height() > 34 + 20, 20000);
        // The row has to grow by exactly what the card gains: a card that goes from 34 to 90 makes
        // the row 56 taller. Otherwise the opened list would overlap the next row or leave a gap.
        QTRY_COMPARE_WITH_TIMEOUT(row->implicitHeight(), collapsed + card->height() - 34, 20000);
    }

    // A sent message's attachments: a pill for a file without a thumbnail;
    // a renamed attachment keeps its pill, which shows the new name.
    void sentAttachmentsInTheBubble()
    {
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\n"
                u"Item { width: 800; height: 600\n"
                u"  property var content\n"
                u"  MessageRow { width: parent.width; rowContent: parent.content } }\n"_qs,
                m_window->contentItem()));
        QVERIFY(host);
        Attachment file;
        file.id = u"f1"_qs;
        file.filename = u"notes.txt"_qs;
        file.byteSize = 1200;
        MessageRowContent content;
        content.message.id = u"u1"_qs;
        content.message.author.id = u"local"_qs;
        content.message.author.name = u"You"_qs;
        content.message.content = u"see the notes"_qs;
        content.message.timestamp = QDateTime::currentDateTime();
        content.message.attachments = QList<Attachment> {file};
        host->setProperty("content", QVariant::fromValue(content));
        QQuickItem *pill = nullptr;
        // The lookup is part of the polled condition, so pill is refreshed at each try and holds
        // the found item afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(
                (pill = namedItem(host.get(), u"attachmentPill"_qs)) && pill->isVisible(), 20000);
        QCOMPARE(pill->property("filename").toString(), u"notes.txt"_qs);
        // A QPointer turns null when its item is deleted. Had the rename rebuilt the pill, the
        // last comparison would meet null or another item and fail.
        const QPointer<QQuickItem> kept = pill;
        (*content.message.attachments)[0].filename = u"notes-v2.txt"_qs;
        // Only the filename differs; the attachment's id is still f1, so the row can match it to
        // the pill it already has.
        host->setProperty("content", QVariant::fromValue(content));
        QTRY_COMPARE_WITH_TIMEOUT(pill->property("filename").toString(), u"notes-v2.txt"_qs, 20000);
        QCOMPARE(namedItem(host.get(), u"attachmentPill"_qs), kept.data());
    }

    // Long text stops at its line limit until expanded: the user's bubble at
    // 10 lines, an agent's plain body at 120; "Show more…" shows it all and
    // "Show less" folds it again.
    void collapsedTextStopsAtItsLineLimit_data()
    {
        // QFETCH in the test finds these columns by name, and the types have to match exactly;
        // that is why the button's name is given as a QString.
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expandButton");
        QTest::newRow("user bubble") << true << 15 << 10 << u"expandButton"_qs;
        QTest::newRow("agent body") << false << 1600 << 120 << u"agentExpandButton"_qs;
    }

    void collapsedTextStopsAtItsLineLimit()
    {
        QFETCH(bool, local);
        QFETCH(int, lines);
        QFETCH(int, limit);
        QFETCH(QString, expandButton);
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\n"
                u"Item { width: 800; height: 600\n"
                u"  property var content\n"
                u"  MessageRow { objectName: \"row\"; width: parent.width; rowContent: parent.content } }\n"_qs,
                m_window->contentItem()));
        QVERIFY(host);
        MessageRowContent content;
        content.message.id = u"long"_qs;
        content.message.author.id = local ? u"local"_qs : u"agent-a"_qs;
        content.message.author.name = local ? u"You"_qs : u"Writer"_qs;
        QStringList text;
        // The lines are short enough not to wrap at this width, so each newline gives one line on
        // screen: 15 for the bubble, 1600 for the agent's body. The height arithmetic below
        // depends on it.
        for (int i = 0; i < lines; ++i)
            text << (local ? u"Line %1"_qs.arg(i) : u"a"_qs);
        content.message.content = text.join(u'\n');
        content.message.timestamp = QDateTime::currentDateTime();
        host->setProperty("content", QVariant::fromValue(content));
        const QString frameName = local ? u"bubbleTextFrame"_qs : u"agentTextFrame"_qs;
        const QString textName = local ? u"bubbleText"_qs : u"agentText"_qs;
        QQuickItem *frame = namedItem(host.get(), frameName);
        QQuickItem *body = namedItem(host.get(), textName);
        QVERIFY(frame && body);
        QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), 20000);
        QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
        // Every line here is one line high: the first one's height.
        const double lineHeight = MessageRowState::richTextLinesHeight(
                body->property("text").toString(), body->property("font").value<QFont>(),
                body->width(), 1);
        // Guards the divisions that follow.
        QVERIFY(lineHeight > 0);
        // Shows that the whole text really exceeds the limit; otherwise a frame that never folds
        // could pass. Rounding absorbs fractions of a point in the line height.
        QVERIFY(qRound(body->implicitHeight() / lineHeight) > limit);
        // The body keeps its full height inside the shorter frame, so without clipping the lines
        // past the limit would be painted over what lies below.
        QVERIFY(frame->clip());
        QCOMPARE(qRound(frame->height() / lineHeight), limit);
        QVERIFY(frame->height() < body->implicitHeight());

        QQuickItem *button = namedItem(host.get(), expandButton);
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->property("text").toString(), u"Show more…"_qs);
        QVERIFY(test::waitForPlacement(button));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(button));
        QTRY_COMPARE_WITH_TIMEOUT(button->property("text").toString(), u"Show less"_qs, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(frame->height(), body->implicitHeight(), 20000);
        QVERIFY(qRound(frame->height() / lineHeight) > limit);
        // Unfolding the text can move the button, so its place is waited for and its centre worked
        // out again before the second click.
        QVERIFY(test::waitForPlacement(button));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(button));
        QTRY_COMPARE_WITH_TIMEOUT(button->property("text").toString(), u"Show more…"_qs, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(frame->height() / lineHeight), limit, 20000);
    }

    // A confirm-or-cancel action offers Confirm and Auto-run; other actions
    // do not.
    void confirmCancelOffersItsButtons_data()
    {
        // The enum travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("offered");
        QTest::newRow("confirm or cancel") << int(AgentAction::ActionType::confirmCancel) << true;
        QTest::newRow("progress") << int(AgentAction::ActionType::progress) << false;
        QTest::newRow("tool execution") << int(AgentAction::ActionType::toolExecution) << false;
    }

    void confirmCancelOffersItsButtons()
    {
        QFETCH(int, type);
        QFETCH(bool, offered);
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\n"
                u"Item { width: 800; height: 600\n"
                u"  property var content\n"
                u"  MessageRow { width: parent.width; rowContent: parent.content } }\n"_qs,
                m_window->contentItem()));
        QVERIFY(host);
        MessageRowContent content;
        content.message.id = u"act"_qs;
        content.message.author.id = u"agent-a"_qs;
        content.message.author.name = u"Writer"_qs;
        content.message.content = u"Deploy?"_qs;
        content.message.timestamp = QDateTime::currentDateTime();
        AgentAction action;
        action.type = AgentAction::ActionType(type);
        action.label = u"Deploy to production?"_qs;
        content.message.agentAction = action;
        host->setProperty("content", QVariant::fromValue(content));
        // isVisible() also depends on the parents. Without waiting for the bar, the buttons would
        // count as hidden just because the bar is, and the rows that expect no buttons would pass
        // too early.
        QTRY_VERIFY_WITH_TIMEOUT(namedItem(host.get(), u"agentActionBar"_qs)->isVisible(), 20000);
        for (const QString &name : {u"actionConfirm"_qs, u"actionAutoRun"_qs}) {
            QQuickItem *button = namedItem(host.get(), name);
            // The buttons have to exist in every case, also where they are not offered: they are
            // hidden, not left out.
            QVERIFY(button);
            QCOMPARE(button->isVisible(), offered);
        }
        if (offered) {
            QCOMPARE(namedItem(host.get(), u"actionConfirm"_qs)->property("text").toString(),
                     u"Confirm"_qs);
            QCOMPARE(namedItem(host.get(), u"actionAutoRun"_qs)->property("text").toString(),
                     u"Auto-run"_qs);
        }
    }

    // The sample's composer: a sent message shows once the model lists it;
    // a refused one puts its text back into the composer.
    void sampleSendsAndHandsBackARefusedText()
    {
        ListViewProvider provider;
        MessageListViewModel model(provider);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Chat\n"
                u"MessageListSampleWindow { width: 800; height: 600 }\n"_qs,
                m_window->contentItem(), nullptr,
                {{u"viewModel"_qs, QVariant::fromValue(&model)}, {u"channelID"_qs, u"c"_qs}}));
        QVERIFY(view);
        auto *composer = view->property("composer").value<QObject *>();
        QVERIFY(composer);
        // The handler is taken from the view and called directly, so no text is typed into the
        // composer at any point in this test.
        QJSValue send = view->property("sendHandler").value<QJSValue>();
        QVERIFY(send.isCallable());
        const auto sendText = [&](const QString &text) {
            // The object comes from the engine that runs the view, since a QJSValue cannot be
            // handed to a different engine. The handler gets the message as an object with a text
            // property.
            QJSValue message = m_engine->newObject();
            message.setProperty(u"text"_qs, text);
            send.call({message});
        };

        sendText(u"first"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model.messageCount(), 1, 20000);
        QCOMPARE(composer->property("text").toString(), QString());

        // Set only after the first message is listed, so that send has already gone through.
        provider.sendFails = true;
        sendText(u"not lost"_qs);
        // The composer was empty before and nothing was typed, so this text can only have been put
        // there by the failed send.
        QTRY_COMPARE_WITH_TIMEOUT(composer->property("text").toString(), u"not lost"_qs, 20000);
        // Still 1: the refused message has not been left in the list.
        QCOMPARE(model.messageCount(), 1);
    }
};

// The test class is declared in a .cpp file, so its generated .moc has to be included after it;
// without that the class's meta-object would be missing at link time.
QTEST_MAIN(TestMessageListView)
#include "tst_message_list_view.moc"
