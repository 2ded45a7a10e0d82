// The chat screen with --native-transcript, end to end against the stand-in
// engine: the native table in place of the transcript page, a streamed reply
// that reloads only its own row, an approval answered in a row, a message's
// editor closed from the keyboard, the
// outline's jump and the visible-message report.
#include "ChatScreenWindow.h"
#include "chat/messagelist/MessageTableModel.h"
#include "chat/screen/DaemonMessagesPane.h"
#include "chat/transcript/MessageNavigation.h"
#include "platform/AppNotifications.h"
#include "support/Placement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::visibleItem;

namespace {

constexpr int kTurnTimeoutMs = 20000;

} // namespace

class TestNativeTranscriptE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::ChatScreenWindow m_screen;
    QQuickWindow *m_window = nullptr;

    DaemonChatViewModel &model() { return m_screen.model(); }
    QQuickItem *table() { return visibleItem(m_window, u"NativeMessageTable"_qs); }
    MessageTableModel *tableModel()
    {
        QQuickItem *item = table();
        return item ? item->property("model").value<MessageTableModel *>() : nullptr;
    }
    QQuickItem *listView()
    {
        QQuickItem *item = table();
        return item ? item->property("listView").value<QQuickItem *>() : nullptr;
    }
    void click(QQuickItem *item) { test::clickCentre(m_window, item); }
    // Neither the item nor the table moves: a row still laid out or a table
    // still following the bottom would take a click elsewhere. The window's
    // pending layout is waited for, and the item must not have moved by it.
    bool resting(QQuickItem *item)
    {
        const QPointF before = item->mapToScene(QPointF(0, 0));
        if (!QQuickTest::qWaitForPolish(m_window))
            return false;
        QQuickItem *list = listView();
        return item->mapToScene(QPointF(0, 0)) == before && list
                && !list->property("moving").toBool() && !list->property("flicking").toBool();
    }
    void storeSession(const QString &id, int turns)
    {
        QJsonArray list;
        for (int i = 0; i < turns; ++i) {
            list.append(
                    QJsonObject {{u"user"_qs, u"Question %1"_qs.arg(i)},
                                 {u"reply"_qs, u"Answer %1\n\nwith a second paragraph"_qs.arg(i)}});
        }
        m_stub->controlCall("POST", u"/control/sessions"_qs,
                            QJsonDocument(QJsonObject {{u"id"_qs, id},
                                                       {u"agent"_qs, u"main"_qs},
                                                       {u"title"_qs, u"Stored"_qs},
                                                       {u"turns"_qs, list}})
                                    .toJson(QJsonDocument::Compact));
    }

private Q_SLOTS:
    void initTestCase()
    {
        DaemonMessagesPane::setNativeTranscript(true);
        m_stub = test::startChatScreenEngine(m_engineHome.path());
        QVERIFY(m_stub);
    }

    void init()
    {
        m_stub->reset();
        QVERIFY(m_screen.open(m_engineHome.path()));
        m_window = m_screen.window;
    }

    void cleanup()
    {
        m_window = nullptr;
        m_screen.close();
    }

    void cleanupTestCase()
    {
        m_stub.reset();
        DaemonMessagesPane::setNativeTranscript(false);
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    void streamedReplyReloadsOnlyItsRow()
    {
        m_screen.type(u"Plan the week [bench-stream]"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(tableModel(), kTurnTimeoutMs);
        // No page is made in native mode.
        QVERIFY(!m_window->findChild<QObject *>(u"transcriptWebView"_qs));
        MessageTableModel *rows = tableModel();
        // Every in-place reload touches the row whose message changed: the
        // last one, the reply that streams.
        QList<std::pair<int, int>> reloads;
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &from, const QModelIndex &, const QList<int> &roles) {
                    if (roles.isEmpty())
                        reloads.append({from.row(), rows->rowCount()});
                });
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(rows->currentMessages().cbegin(), rows->currentMessages().cend(),
                            [](const Message &m) { return m.content.contains(u"word 1999"_qs); }),
                20000);
        QVERIFY(!reloads.isEmpty());
        for (const auto &[row, count] : std::as_const(reloads))
            QCOMPARE(row, count - 1);
        QCOMPARE(rows->reloadedRowCount(), qsizetype(reloads.size()));
        // Shown in a row of the table, the bottom followed.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"markdownBlocks"_qs), 20000);
        // (Within the table's near-bottom rule of 96 points.)
        const auto distanceToEnd = [&] {
            QQuickItem *list = listView();
            const double end = list->property("originY").toDouble()
                    + list->property("contentHeight").toDouble()
                    + list->property("bottomMargin").toDouble() - list->height();
            return end - list->property("contentY").toDouble();
        };
        QTRY_VERIFY_WITH_TIMEOUT(distanceToEnd() <= 96, 10000);
    }

    void approvalAnsweredInARow()
    {
        m_screen.type(u"Tidy the notes [approval]"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *allow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((allow = visibleItem(m_window, u"approvalAllowOnce"_qs)),
                                 kTurnTimeoutMs);
        MessageTableModel *rows = tableModel();
        QVERIFY(rows);
        // The table may still be following the bottom as the card's row
        // grows: click once the button rests.
        QTRY_VERIFY_WITH_TIMEOUT(resting(allow), 10000);
        const qsizetype reloadsBefore = rows->reloadedRowCount();
        click(allow);
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub->requests(u"/approval"_qs).isEmpty(), 10000);
        // The buttons went with the keyboard the click gave them: the
        // composer has it again.
        QTRY_VERIFY_WITH_TIMEOUT(m_screen.editor() && m_screen.editor()->hasActiveFocus(), 10000);
        const QJsonObject body = QJsonDocument::fromJson(m_stub->requests(u"/approval"_qs)
                                                                 .first()
                                                                 .toObject()
                                                                 .value(u"body")
                                                                 .toString()
                                                                 .toUtf8())
                                         .object();
        QCOMPARE(body.value(u"decision"_qs), QJsonValue(u"allow"_qs));
        // The row reloads with its card answered.
        QTRY_VERIFY_WITH_TIMEOUT(rows->reloadedRowCount() > reloadsBefore, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window, u"approvalResponseSent"_qs), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
    }

    // The message's editor, closed from the keyboard by Escape or Return,
    // hands the keyboard to the composer: its field and buttons go with it,
    // and what is typed next lands in the composer.
    void editorClosedFromTheKeyboardHandsItOn()
    {
        m_screen.type(u"First words"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(tableModel() && tableModel()->rowCount() >= 2, kTurnTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        for (const bool send : {false, true}) {
            QQuickItem *edit = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((edit = visibleItem(m_window, u"editButton"_qs)), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(resting(edit), 10000);
            click(edit);
            QQuickItem *field = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((field = visibleItem(m_window, u"messageEditor"_qs))
                                             && field->hasActiveFocus(),
                                     10000);
            if (send) {
                QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
                for (const QChar c : u"Other words"_qs)
                    QTest::keyClick(m_window, c.toLatin1());
            }
            QTest::keyClick(m_window, send ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(m_window, u"messageEditor"_qs), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(m_screen.editor() && m_screen.editor()->hasActiveFocus(),
                                     10000);
            const QString next = send ? u"after the send"_qs : u"after the cancel"_qs;
            for (const QChar c : next)
                QTest::keyClick(m_window, c.toLatin1());
            QTRY_COMPARE_WITH_TIMEOUT(m_screen.editor()->property("text").toString(), next, 10000);
            QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m_window, Qt::Key_Backspace);
            QTRY_VERIFY_WITH_TIMEOUT(!model().isSending(), kTurnTimeoutMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
                std::any_of(tableModel()->currentMessages().cbegin(),
                            tableModel()->currentMessages().cend(),
                            [](const Message &m) { return m.content == u"Other words"_qs; }),
                kTurnTimeoutMs);
    }

    // A conversation opened again, its messages already parsed, is shown by
    // the table at once: the render it reports is that of the new load, and
    // the failure screen never comes.
    void conversationOpenedAgainIsRendered()
    {
        storeSession(u"native-a"_qs, 3);
        storeSession(u"native-b"_qs, 3);
        for (const QString &id : {u"native-a"_qs, u"native-b"_qs, u"native-a"_qs}) {
            test::wait(model().sessionWindows()->resumeSessionForAgent(id, u"main"_qs));
            QTRY_VERIFY_WITH_TIMEOUT(tableModel() && tableModel()->rowCount() >= 6, kTurnTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(!model().isAwaitingContentRender(), 20000);
            QVERIFY(!model().didWebContentLoadFail());
        }
    }

    void outlineJumpAndVisibleMessage()
    {
        storeSession(u"native-long"_qs, 25);
        test::wait(model().sessionWindows()->resumeSessionForAgent(u"native-long"_qs, u"main"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(tableModel() && tableModel()->rowCount() >= 50, kTurnTimeoutMs);
        QQuickItem *list = listView();
        QVERIFY(list);
        // Opened at the bottom (its rows measured first: on a busy machine
        // that can take longer than the default wait).
        QTRY_VERIFY_WITH_TIMEOUT(list->property("atYEnd").toBool(), kTurnTimeoutMs);
        const QList<Message> messages = tableModel()->currentMessages();
        const QString first = messages.first().id;

        QSignalSpy visible(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdVisibleMessageChanged);
        QSignalSpy jumps(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdScrollToMessage);
        // A click on the outline's first turn, in its panel opened by hovering
        // its strip, brings the first row into view.
        QQuickItem *strip = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((strip = visibleItem(m_window, u"outlineStrip"_qs)), 20000);
        QVERIFY(QQuickTest::qWaitForPolish(strip));
        QTest::mouseMove(
                m_window,
                strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint());
        QQuickItem *turn = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((turn = visibleItem(m_window, u"outlineTurnRow"_qs)), 20000);
        click(turn);
        QTRY_COMPARE_WITH_TIMEOUT(jumps.size(), 1, 20000);
        QCOMPARE(jumps.first().first().toMap().value(u"messageID"_qs).toString(), first);
        const auto firstRowInView = [&] {
            int index = -1;
            QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 10),
                                      Q_ARG(qreal, list->property("contentY").toDouble() + 10));
            return index;
        };
        QTRY_COMPARE_WITH_TIMEOUT(firstRowInView(), 0, 10000);
        // Scrolling there reports the first user message once it rests.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(visible.cbegin(), visible.cend(),
                                             [&](const QList<QVariant> &args) {
                                                 return args.first().toMap().value(u"messageID"_qs)
                                                         == first;
                                             }),
                                 20000);
        // A jump to an id no row has moves nothing.
        const double y = list->property("contentY").toDouble();
        MessageNavigation::postScrollToMessage(u"no-such-message"_qs);
        QTest::qWait(400);
        QCOMPARE(list->property("contentY").toDouble(), y);
        // A 5,000-message table would make only the rows in view: here the
        // rows made are far fewer than the rows.
        int made = 0;
        for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
            made += child->isVisible() ? 1 : 0;
        QVERIFY2(made < tableModel()->rowCount(), qPrintable(QString::number(made)));
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestNativeTranscriptE2E)
#include "tst_native_transcript_e2e.moc"
