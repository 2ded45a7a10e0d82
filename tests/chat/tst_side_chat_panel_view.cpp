// The passage chip, the side chat panel and its approval card as views:
// the chip's two forms, its clear button, the popover's rows in both owners'
// configurations and the reply editor's rules; the panel's empty state, its
// Escape, and the composer's send rules and keys; the card's lines and
// decisions; Tab and the focus ring through the panel, the card and a
// passage's row.
#include "chat/sidechat/ConversationSideChatState.h"
#include "support/InlineQml.h"
#include "support/KeyboardChecks.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Builds chat controls from inline QML inside one shown window and drives them through object
// names, properties, signal spies and synthetic input. initTestCase makes the engine and the
// window that the cases share; create() instantiates a QML body under the window's content item,
// and chip() adds a list model that a case can change while the view is alive. Items are found by
// walking the visual tree, from the item under test or, for popover rows, from the top of the
// window. Each case owns its root item, so that item leaves the window when the case ends.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

// Walks the visual tree depth first and returns the first match, the starting item included, or
// null when there is none. Callers mostly use the result directly, so the objectName values in the
// QML are part of what these cases depend on.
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

// Same walk as findItem, but it goes on below and beside a match and collects hidden items too.
// The result keeps tree order, which is why replyEditing can read rows[0] and rows[1] as the first
// two passages.
QList<QQuickItem *> findAll(QQuickItem *from, const QString &name)
{
    QList<QQuickItem *> found;
    if (from->objectName() == name)
        found.append(from);
    for (QQuickItem *child : from->childItems())
        found += findAll(child, name);
    return found;
}

// Makes passages with the ids a0, a1 and so on. The end offset of 9 is the length of "passage 0"
// through "passage 9", so it fits the text for counts up to ten, the largest used here.
QList<MessageTextAnchor> anchors(int count, bool withReplies = false)
{
    QList<MessageTextAnchor> list;
    for (int i = 0; i < count; ++i) {
        MessageTextAnchor anchor;
        anchor.id = QStringLiteral("a%1").arg(i);
        anchor.messageId = u"m"_qs;
        anchor.selectedText = QStringLiteral("passage %1").arg(i);
        anchor.endOffset = 9;
        // With replies, index 1 gets an empty one and the others "note 0", "note 2"; this gives
        // replyEditing both a row with a reply line and a row without. Otherwise the field keeps
        // its default.
        if (withReplies)
            anchor.reply = i == 1 ? QString() : QStringLiteral("note %1").arg(i);
        list.append(anchor);
    }
    return list;
}

// Sends a real mouse click to the item's centre in scene coordinates, so the item must be shown in
// a window and not be covered. Cases that invoke "clicked" by name go past this input delivery.
void click(QQuickItem *item)
{
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, center.toPoint());
}

} // namespace

class TestSideChatPanelView : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Destroyed before the engine: members go first, while the engine is a QObject child of the
    // test and is deleted by the base class destructor afterwards.
    std::unique_ptr<QQuickWindow> m_window;

    // The window's content item becomes the visual parent only, which does not own the item. The
    // returned pointer does, and when it goes the item also leaves the window. The body holds just
    // the object, as the import lines are put in front here.
    std::unique_ptr<QQuickItem> create(const QString &body, const QVariantMap &initial = {})
    {
        return std::unique_ptr<QQuickItem>(
                test::createInlineItem(*m_engine, test::designAndChatImports() + body,
                                       m_window->contentItem(), nullptr, initial));
    }
    // A chip over a list of its own, which the test changes as the owner would.
    std::unique_ptr<QQuickItem> chip(const QList<MessageTextAnchor> &list, bool composer)
    {
        // Parented to the test object, so the model outlives the chip that reads it, even though
        // the chip is destroyed at the end of its case.
        auto *rows = new ReplyAnchorListModel(this);
        rows->setAnchors(list);
        // The composer form shows replies and an excerpt; the side chat form switches reply
        // editing and jumping off. The title is fixed text that does not follow the list:
        // popoverRowsInBothConfigurations puts ten rows under "3 selected passages".
        return create(composer ? u"ConversationAnchorChip { title: \"3 annotations\"; "
                                 "showsReplies: true; showsExcerpt: true }"_qs
                               : u"ConversationAnchorChip { title: \"3 selected passages\"; "
                                 "canUpdateReply: false; canJumpToAnchor: false }"_qs,
                      {{u"replyAnchors"_qs, QVariant::fromValue(rows)}});
    }
    // Reads the model back from the chip, so a case changes the same instance that the view is
    // bound to.
    static ReplyAnchorListModel *rowsOf(QQuickItem *chip)
    {
        return chip->property("replyAnchors").value<ReplyAnchorListModel *>();
    }
    // Setting showsDetails on this object opens and closes the popover without a mouse click.
    static QObject *popoverState(QQuickItem *chip)
    {
        return chip->property("popoverState").value<QObject *>();
    }
    // The popover's items live in the window's overlay.
    QQuickItem *overlayItem(const QString &name)
    {
        // The search starts at the content item's parent when there is one, and at the content
        // item otherwise, so it spans the window instead of a single chip. For a name that each
        // row repeats, such as anchorRowDelete, it gives the first row's item.
        return findItem(m_window->contentItem()->parentItem()
                                ? m_window->contentItem()->parentItem()
                                : m_window->contentItem(),
                        name);
    }
    QList<QQuickItem *> overlayItems(const QString &name)
    {
        // Spans the whole window as well, so rows of any popover still open are counted, whichever
        // chip they belong to.
        return findAll(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                             : m_window->contentItem(),
                       name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlEngine(this);
        // The modules linked in by the plugin imports are found under this resource path; without
        // it the QML import lines would not resolve from there.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        // Larger than the 420 by 640 panel, so its controls lie inside the window.
        m_window->resize(900, 700);
        m_window->show();
        // Mouse and key events need a window that is really on screen, so no case starts before it
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void chipForms()
    {
        auto excerpt = chip(anchors(3), true);
        QVERIFY(excerpt);
        // The excerpt is the first passage's text between typographic quotation marks, written as
        // code points here.
        QCOMPARE(findItem(excerpt.get(), u"anchorChipExcerpt"_qs)->property("text").toString(),
                 QString::fromUtf8("\u201Cpassage 0\u201D"));
        // The count tells how many passages the excerpt leaves out: three passages with one shown
        // give "+2".
        QQuickItem *count = findItem(excerpt.get(), u"anchorChipCount"_qs);
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), u"+2"_qs);
        QVERIFY(!findItem(excerpt.get(), u"anchorChipTitle"_qs)->isVisible());
        QCOMPARE(excerpt->height(), 32.0);
        QVERIFY(findItem(excerpt.get(), u"anchorChipExcerpt"_qs)->width() <= 180);

        // With one passage nothing is left out, so the count hides. The count pointer stays valid
        // because only the model's content changes, not the chip.
        rowsOf(excerpt.get())->setAnchors(anchors(1));
        QVERIFY(!count->isVisible());

        auto title = chip(anchors(3), false);
        // Without showsExcerpt the owner's title takes the excerpt's place, even though the same
        // three passages are present.
        QQuickItem *titleText = findItem(title.get(), u"anchorChipTitle"_qs);
        QVERIFY(titleText->isVisible());
        QCOMPARE(titleText->property("text").toString(), u"3 selected passages"_qs);
        QVERIFY(!findItem(title.get(), u"anchorChipExcerpt"_qs)->isVisible());

        // The signal is named as a string because the item's type is defined in QML and is known
        // here only as a QQuickItem, so there is no C++ member to point at.
        QSignalSpy cleared(title.get(), SIGNAL(clear()));
        click(findItem(title.get(), u"anchorChipClear"_qs));
        QCOMPARE(cleared.size(), 1);
    }
    void popoverRowsInBothConfigurations()
    {
        auto sideChat = chip(anchors(10), false);
        popoverState(sideChat.get())->setProperty("showsDetails", true);
        // Rows appear some time after the popover opens, so the count is polled until it reaches
        // ten.
        QTRY_COMPARE_WITH_TIMEOUT(overlayItems(u"ConversationAnchorDetailRow"_qs).size(), 10,
                                  20000);
        // Dividers stand between rows, so ten rows show nine. The walk also finds hidden ones,
        // hence the visibility check instead of a plain count.
        int dividers = 0;
        for (QQuickItem *divider : overlayItems(u"anchorChipDivider"_qs))
            dividers += divider->isVisible() ? 1 : 0;
        QCOMPARE(dividers, 9);
        for (QQuickItem *edit : overlayItems(u"anchorRowEdit"_qs))
            QVERIFY(!edit->isVisible());
        for (QQuickItem *reply : overlayItems(u"anchorRowReply"_qs))
            QVERIFY(!reply->isVisible());
        QVERIFY(overlayItem(u"anchorRowDelete"_qs)->isVisible());
        // The height limit is checked only when the popover can be found under this name in the
        // window's tree.
        QQuickItem *popover = overlayItem(u"anchorChipPopover"_qs);
        QVERIFY(!popover || popover->height() <= 482);
        QSignalSpy deleted(sideChat.get(), SIGNAL(deleteAnchor(QString)));
        // overlayItem gave the first row's button, so the chip's signal must carry that row's id,
        // "a0".
        QMetaObject::invokeMethod(overlayItem(u"anchorRowDelete"_qs), "clicked");
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().first().toString(), u"a0"_qs);
        popoverState(sideChat.get())->setProperty("showsDetails", false);
        // Waits until the rows are gone, because the next case counts rows over the whole window
        // and would include any left over.
        QTRY_COMPARE_WITH_TIMEOUT(overlayItems(u"ConversationAnchorDetailRow"_qs).size(), 0, 20000);
    }
    void replyEditing()
    {
        auto composer = chip(anchors(3, true), true);
        popoverState(composer.get())->setProperty("showsDetails", true);
        QTRY_COMPARE_WITH_TIMEOUT(overlayItems(u"ConversationAnchorDetailRow"_qs).size(), 3, 20000);
        QList<QQuickItem *> rows = overlayItems(u"ConversationAnchorDetailRow"_qs);
        // An empty reply shows no line, like none.
        QVERIFY(findItem(rows[0], u"anchorRowReply"_qs)->isVisible());
        QVERIFY(!findItem(rows[1], u"anchorRowReply"_qs)->isVisible());

        QQuickItem *row = rows[0];
        QQuickItem *edit = findItem(row, u"anchorRowEdit"_qs);
        // One button both starts and ends editing: this first press opens the editor with the
        // current reply, and the later press saves it.
        QMetaObject::invokeMethod(edit, "clicked");
        QVERIFY(row->property("isEditing").toBool());
        QQuickItem *editor = findItem(row, u"anchorRowReplyEditor"_qs);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->property("text").toString(), u"note 0"_qs);
        // A draft of nothing but white space cannot be saved, so the button that would save it is
        // disabled.
        editor->setProperty("text", u" \n "_qs);
        QVERIFY(!edit->isEnabled());
        // The draft is cut at 2000 characters, so 500 of these 2500 are dropped.
        editor->setProperty("text", QString(2500, u'x'));
        QCOMPARE(row->property("draftReply").toString().size(), 2000);
        // The owner's change is kept out while editing.
        QList<MessageTextAnchor> changed = anchors(3, true);
        changed[0].reply = u"owner's"_qs;
        // Had the owner's "owner's" replaced the draft, its length would now be 7 instead of 2000.
        rowsOf(composer.get())->setAnchors(changed);
        QCOMPARE(row->property("draftReply").toString().size(), 2000);

        QSignalSpy updated(composer.get(), SIGNAL(updateReply(QString, QString)));
        // Saving trims the draft: "  ok  " goes out as "ok", together with the id of the passage
        // it belongs to, and the row then leaves editing.
        editor->setProperty("text", u"  ok  "_qs);
        QMetaObject::invokeMethod(edit, "clicked");
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated.first(), (QVariantList {u"a0"_qs, u"ok"_qs}));
        QVERIFY(!row->property("isEditing").toBool());
        // Not editing: the owner's reply becomes the draft; the row stayed.
        changed = anchors(3, true);
        changed[0].reply = u"from owner"_qs;
        rowsOf(composer.get())->setAnchors(changed);
        // The same pointer shows that the model updated the row in place. A reset would have built
        // new rows, and an open editor would have been lost with the old one.
        QCOMPARE(overlayItems(u"ConversationAnchorDetailRow"_qs).first(), row);
        QCOMPARE(row->property("draftReply").toString(), u"from owner"_qs);
        QSignalSpy jumped(composer.get(), SIGNAL(jumpToAnchor(QString)));
        Q_UNUSED(jumped);
        popoverState(composer.get())->setProperty("showsDetails", false);
    }

    void panelEmptyStateAndEscape()
    {
        // Declared before the panel, so the panel, which only holds a pointer to it, is destroyed
        // first. The other cases keep the same order.
        ConversationSideChatState state;
        auto panel = create(u"ConversationSideChatPanel { width: 420; height: 640 }"_qs,
                            {{u"sideChatState"_qs, QVariant::fromValue(&state)}});
        QVERIFY(panel);
        QVERIFY(findItem(panel.get(), u"sideChatEmptyState"_qs)->isVisible());
        QVERIFY(findItem(panel.get(), u"sideChatEmptyClose"_qs)->isVisible());
        QVERIFY(!findItem(panel.get(), u"sideChatEmptyBack"_qs)->isVisible());
        QVERIFY(!findItem(panel.get(), u"sideChatAnchorChip"_qs)->isVisible());
        QVERIFY(!findItem(panel.get(), u"SideChatApprovalCard"_qs)->isVisible());
        QVERIFY(!findItem(panel.get(), u"sideChatError"_qs)->isVisible());

        QSignalSpy closed(panel.get(), SIGNAL(close()));
        QSignalSpy back(panel.get(), SIGNAL(back()));
        QQuickItem *field = findItem(panel.get(), u"sideChatField"_qs);
        // The window hands a key to the item with focus, so focus has to be inside the panel
        // before Escape can reach it.
        field->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        // With a way back on offer, the same key gives back() instead of close(); the close count
        // therefore stays at 1 below.
        panel->setProperty("offersBack", true);
        QVERIFY(findItem(panel.get(), u"sideChatEmptyBack"_qs)->isVisible());
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(back.size(), 1);
        QCOMPARE(closed.size(), 1);

        MessageTextAnchor a;
        a.id = u"a"_qs;
        a.selectedText = u"p"_qs;
        // The chip follows the state through its bindings, so it is visible right after this call
        // and no waiting is needed.
        state.setAnchors({a});
        QQuickItem *chipItem = findItem(panel.get(), u"sideChatAnchorChip"_qs);
        QVERIFY(chipItem->isVisible());
        QCOMPARE(findItem(chipItem, u"anchorChipTitle"_qs)->property("text").toString(),
                 qtTrId("Conversation.SideChat.SelectionCount", 1));
        // Clearing makes the full round: the button's press empties the state's list, and the
        // emptied list hides the chip again.
        QMetaObject::invokeMethod(findItem(chipItem, u"anchorChipClear"_qs), "clicked");
        QVERIFY(state.anchors().isEmpty());
        QVERIFY(!chipItem->isVisible());
    }
    void composerSendRulesAndKeys()
    {
        ConversationSideChatState state;
        auto panel = create(u"ConversationSideChatPanel { width: 420; height: 640 }"_qs,
                            {{u"sideChatState"_qs, QVariant::fromValue(&state)}});
        QObject *model = panel->property("model").value<QObject *>();
        QQuickItem *field = findItem(panel.get(), u"sideChatField"_qs);
        QQuickItem *send = findItem(panel.get(), u"sideChatSend"_qs);
        QVERIFY(send);
        // White space counts as nothing to send. The text still reaches the field unchanged, but
        // the button is disabled and dimmed.
        model->setProperty("draft", u"  \n"_qs);
        QCOMPARE(field->property("text").toString(), u"  \n"_qs);
        QVERIFY(!send->isEnabled());
        QCOMPARE(send->opacity(), 0.42);
        field->forceActiveFocus();
        // Return on such a draft neither sends it nor adds a line; the draft stays exactly as it
        // was.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(model->property("draft").toString(), u"  \n"_qs);

        model->setProperty("draft", QString());
        QTest::keyClick(m_window.get(), 'h');
        QTest::keyClick(m_window.get(), 'i');
        // Shift with Return types a line break instead of sending, so the draft reads "hi" and a
        // newline, which is enough text to enable the button.
        QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(model->property("draft").toString(), u"hi\n"_qs);
        QVERIFY(send->isEnabled());
        QCOMPARE(send->opacity(), 1.0);
        // Return asks (without a chat model nothing goes out, but the field
        // empties at once).
        QTest::keyClick(m_window.get(), Qt::Key_Enter);
        // Key_Enter is the keypad's key, distinct from Key_Return above. An empty draft shows that
        // it sent the text, since a typed line break would have left "hi" in place.
        QCOMPARE(model->property("draft").toString(), QString());
        QCOMPARE(field->property("text").toString(), QString());

        // A handed-back question fills the empty field.
        state.setRestoredDraft(u"Q"_qs);
        QCOMPARE(field->property("text").toString(), u"Q"_qs);

        // Tab leaves the field for the next control and types nothing.
        field->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(field->property("text").toString(), u"Q"_qs);
        QVERIFY(!field->hasActiveFocus());
    }

    // What a screen reader names: the buttons by their tooltips, the field
    // by its prompt, the send button by what it does.
    void controlsAreNamed()
    {
        ConversationSideChatState state;
        auto panel = create(u"ConversationSideChatPanel { width: 420; height: 640 }"_qs,
                            {{u"sideChatState"_qs, QVariant::fromValue(&state)}});
        QVERIFY(panel);
        panel->setProperty("offersBack", true);
        // A control that cannot be found gives "(missing)", so the comparison fails with a
        // readable text instead of using a null item.
        const auto name = [&](const char *objectName) {
            QQuickItem *item = findItem(panel.get(), QString::fromLatin1(objectName));
            return item ? QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name)
                        : u"(missing)"_qs;
        };
        QCOMPARE(name("sideChatEmptyBack"), qtTrId("Conversation.SideChat.Back"));
        QCOMPARE(name("sideChatEmptyClose"), qtTrId("Close"));
        QCOMPARE(name("sideChatBack"), qtTrId("Conversation.SideChat.Back"));
        QCOMPARE(name("sideChatClose"), qtTrId("Close"));
        QCOMPARE(name("sideChatField"), qtTrId("Conversation.SideChat.Placeholder"));
        QCOMPARE(name("sideChatSend"), qtTrId("Send"));
    }
    // Tab walks every control of the panel, its approval card and a
    // passage's row, in order and round; each is named for a screen reader
    // and draws the focus ring, and Space and Return press its button.
    void tabReachesEveryControlWithItsRing_data()
    {
        QTest::addColumn<QString>("body");
        // The accessible names along the Tab path, from the first control.
        QTest::addColumn<QStringList>("path");
        // The button that Space presses, then Return, and the signal it gives.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QByteArray>("pressSignal");
        // The panel's six stops depend on what the case sets up: the one passage gives the chip
        // and its Clear button, and the draft enables Send.
        QTest::newRow("panel")
                << u"ConversationSideChatPanel { width: 420; height: 640; offersBack: true }"_qs
                << QStringList {qtTrId("Conversation.SideChat.Back"),
                                qtTrId("Close"),
                                qtTrId("Conversation.SideChat.SelectionCount", 1),
                                qtTrId("Clear"),
                                qtTrId("Conversation.SideChat.Placeholder"),
                                qtTrId("Send")}
                << qtTrId("Close") << QByteArray(SIGNAL(close()));
        // Both buttons of the card give the same signal and differ only in its argument, so
        // pressing Deny twice is counted on resolve.
        QTest::newRow("approval card") << u"SideChatApprovalCard { width: 380; tool: \"bash\" }"_qs
                                       << QStringList {qtTrId("Allow"), qtTrId("Deny")}
                                       << qtTrId("Deny") << QByteArray(SIGNAL(resolve(QString)));
        // The passage itself is the first stop and takes its name from the selected text; Edit and
        // Delete follow because their flags are on.
        QTest::newRow("passage row")
                << u"ConversationAnchorDetailRow { width: 360; anchorId: \"a\"; "
                   "selectedText: \"passage\"; reply: \"note\"; hasReply: true; "
                   "showsReply: true; canUpdateReply: true; canDelete: true; canJump: true }"_qs
                << QStringList {u"passage"_qs, qtTrId("Edit"), qtTrId("Delete")} << qtTrId("Delete")
                << QByteArray(SIGNAL(deleteAnchor(QString)));
    }
    void tabReachesEveryControlWithItsRing()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, path);
        QFETCH(QString, pressed);
        QFETCH(QByteArray, pressSignal);
        QAccessible::setActive(true);
        // A failed QVERIFY returns from the case at once, so the guard is what switches
        // accessibility off again on every way out.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        ConversationSideChatState state;
        MessageTextAnchor a;
        a.id = u"a"_qs;
        a.selectedText = u"p"_qs;
        state.setAnchors({a});
        const bool isPanel = body.startsWith(u"ConversationSideChatPanel");
        auto item =
                create(body,
                       isPanel ? QVariantMap {{u"sideChatState"_qs, QVariant::fromValue(&state)}}
                               : QVariantMap {});
        QVERIFY(item);
        // Tab passes over disabled controls, and Send is disabled while the draft is empty, so the
        // expected path needs some text here.
        if (isPanel)
            item->property("model").value<QObject *>()->setProperty("draft", u"hi"_qs);
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActive(), 20000);
        // Focus starts on the content item, outside every control, so that the first Tab lands on
        // the first stop.
        m_window->contentItem()->forceActiveFocus();

        const auto nameOf = [](QQuickItem *focused) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            return face ? face->text(QAccessible::Name) : QString();
        };
        QStringList reached;
        QQuickItem *press = nullptr;
        // Takes one step more than there are stops to see the path close. For the card that is
        // three Tabs: Allow, Deny, Allow.
        for (int step = 0; step <= path.size(); ++step) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY(focused);
            reached << nameOf(focused);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            QVERIFY(face && face->role() != QAccessible::NoRole);
            // A field shows the keyboard by its caret; every button by its ring.
            if (face->role() != QAccessible::EditableText)
                QVERIFY2(vantor::test::ownRingShows(focused), qPrintable(reached.last()));
            if (reached.last() == pressed)
                press = focused;
        }
        QCOMPARE(reached, path + QStringList {path.first()});
        // Shift+Tab goes back the same way.
        QStringList backwards;
        // Focus is on the first stop again, so going back reaches the last stop first. Prepending
        // each name gives the forward order: Deny, then Allow, becomes Allow, Deny.
        for (int step = 0; step < path.size(); ++step) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
            backwards.prepend(nameOf(m_window->activeFocusItem()));
        }
        QCOMPARE(backwards, path);

        QVERIFY(press);
        QSignalSpy spy(item.get(), pressSignal.constData());
        // Focus is given with the Tab reason, as the keyboard would give it. Space and Return must
        // then each press the button once, which makes two signals.
        press->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(spy.size(), 2);
    }

    void approvalCard()
    {
        auto card = create(u"SideChatApprovalCard { width: 380; tool: \"bash\" }"_qs);
        QVERIFY(card);
        // The translated title holds a %1 for the tool's name, so the expected text is built by
        // filling in "bash".
        QCOMPARE(findItem(card.get(), u"sideChatApprovalTitle"_qs)->property("text").toString(),
                 qtTrId("Conversation.SideChat.ApprovalTitle").replace(u"%1"_qs, u"bash"_qs));
        QVERIFY(!findItem(card.get(), u"sideChatApprovalArgs"_qs)->isVisible());
        // Long enough to overflow three lines at this width. Truncation is known only once the
        // text is laid out, hence the wait below.
        card->setProperty("args", QString(600, u'a'));
        QQuickItem *args = findItem(card.get(), u"sideChatApprovalArgs"_qs);
        QVERIFY(args->isVisible());
        QCOMPARE(args->property("maximumLineCount").toInt(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(args->property("truncated").toBool(), 20000);
        QSignalSpy resolved(card.get(), SIGNAL(resolve(QString)));
        // The card stays usable after a decision, so one card can report both; each arrives as a
        // plain word, "allow" or "deny".
        click(findItem(card.get(), u"sideChatAllow"_qs));
        click(findItem(card.get(), u"sideChatDeny"_qs));
        QCOMPARE(resolved.size(), 2);
        QCOMPARE(resolved[0].first().toString(), u"allow"_qs);
        QCOMPARE(resolved[1].first().toString(), u"deny"_qs);
    }
};

// Provides the GUI application that the shown window and its input events need.
QTEST_MAIN(TestSideChatPanelView)
#include "tst_side_chat_panel_view.moc"
