// One native message row: expansion rules, the bubble's text, the editor's
// notifications and send, the copy check mark, the provided actions and the
// time text.
#include "chat/messagelist/MessageRowState.h"
#include "chat/transcript/MessageActions.h"
#include "chat/transcript/MessageNavigation.h"
#include "platform/AppNotifications.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;

namespace {

MessageRowContent rowContentOf(const QString &author, const QString &content,
                               const QString &id = u"s-1"_qs)
{
    MessageRowContent c;
    c.message.id = id;
    c.message.author.id = author;
    c.message.author.name = u"Ada"_qs;
    c.message.content = content;
    return c;
}

QString joinedLines(int count, const QString &separator = u"\n"_qs)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << u"line"_qs;
    return lines.join(separator);
}

} // namespace

class TestMessageRowState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userExpansion_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("expands");
        QTest::newRow("10 lines") << joinedLines(10) << false;
        QTest::newRow("11 lines") << joinedLines(11) << true;
        QTest::newRow("401 characters") << QString(401, u'x') << true;
        QTest::newRow("400 characters") << QString(400, u'x') << false;
        // CR LF does not split: one piece of 11 × 4 + 10 characters.
        QTest::newRow("11 CR LF lines") << joinedLines(11, u"\r\n"_qs) << false;
        QTest::newRow("a CR LF b") << u"a\r\nb"_qs << false;
        // 400 flags of two scalars each are 400 characters.
        QTest::newRow("400 flags")
                << QString::fromUcs4(U"\U0001F1E9\U0001F1EA").repeated(400) << false;
    }
    void userExpansion()
    {
        QFETCH(QString, content);
        QFETCH(bool, expands);
        QCOMPARE(MessageRowState::userBubbleNeedsExpansion(content), expands);
    }

    void bubbleText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("shown");
        QTest::newRow("text") << u"hi"_qs << true;
        QTest::newRow("attached files") << u"[Attached files]"_qs << false;
        QTest::newRow("user attached") << u"[User attached 2 files]"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void bubbleText()
    {
        QFETCH(QString, content);
        QFETCH(bool, shown);
        QCOMPARE(MessageRowState::showsBubbleText(content), shown);
    }

    void agentExpansion()
    {
        MessageRowState state;
        MessageRowContent content = rowContentOf(u"agent-a"_qs, u"x"_qs);
        QStringList paragraphs;
        for (int i = 0; i < 21; ++i)
            paragraphs << u"p%1"_qs.arg(i);
        content.renderedContent = ParsedMarkdown::parse(paragraphs.join(u"\n\n"_qs));
        state.setContent(content);
        QVERIFY(state.needsExpansion());
        QCOMPARE(state.shownBlocks().value<QList<ParsedMarkdownBlock>>().size(), 20);
        state.toggleExpanded();
        QCOMPARE(state.shownBlocks().value<QList<ParsedMarkdownBlock>>().size(), 21);

        content.renderedContent->blocks.removeLast();
        state.setContent(content);
        QVERIFY(!state.needsExpansion());

        // 1,200 three-byte characters: all shown, still offered.
        state.setContent(rowContentOf(u"agent-a"_qs, QString(1200, QChar(0x20AC)), u"other"_qs));
        QVERIFY(state.needsExpansion());
        QVERIFY(!state.isExpanded());
    }

    void editorPostsAndSends()
    {
        QList<std::pair<QString, QString>> edits;
        EditMessageAction edit(
                [&](const Message &m, const QString &text) {
                    edits.append({m.id, text});
                },
                [](const Message &) { return true; });
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(u"rowEdit"_qs, &edit);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantor.Chat\n"
                          "Item { MessageActions.editMessageAction: rowEdit }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        auto *attached = qobject_cast<MessageActionsAttached *>(
                qmlAttachedPropertiesObject<MessageActions>(item, false));
        QVERIFY(attached);

        MessageRowState state;
        state.setHost(item);
        state.setContent(rowContentOf(u"local"_qs, u"first words"_qs));
        QVERIFY(state.offersEdit());
        QVERIFY(!state.offersRetry());
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdMessageEditingChanged);
        state.beginEditing();
        QVERIFY(state.isEditing());
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.last().first().toMap(),
                 MessageNavigation::editingInfo(u"s-1"_qs, true, u"first words"_qs));

        state.setEditText(u"  \n "_qs);
        QVERIFY(state.isEditTextBlank());
        state.submitEdit();
        QVERIFY(edits.isEmpty());
        QVERIFY(state.isEditing());

        state.setEditText(u"  better words\n"_qs);
        state.submitEdit();
        QCOMPARE(edits, (QList<std::pair<QString, QString>> {{u"s-1"_qs, u"better words"_qs}}));
        QVERIFY(!state.isEditing());
        QCOMPARE(posted.last().first().toMap(), MessageNavigation::editingInfo(u"s-1"_qs, false));
        QVERIFY(!posted.last().first().toMap().contains(u"content"_qs));

        // While a reply streams neither action is offered.
        attached->setIsStreaming(true);
        QVERIFY(!state.offersEdit());
        // Another message starts from the initial state.
        attached->setIsStreaming(false);
        state.beginEditing();
        state.setContent(rowContentOf(u"local"_qs, u"x"_qs, u"s-2"_qs));
        QVERIFY(!state.isEditing());
        // An agent's message never offers edit.
        state.setContent(rowContentOf(u"agent-a"_qs, u"x"_qs, u"s-3"_qs));
        QVERIFY(!state.offersEdit());
    }

    void copyCheckMarkLastsFromTheFirstPress()
    {
        MessageRowState state;
        state.setContent(rowContentOf(u"agent-a"_qs, u"copy me"_qs));
        QElapsedTimer clock;
        clock.start();
        state.copyMessage();
        QVERIFY(state.copied());
        QCOMPARE(QGuiApplication::clipboard()->text(), u"copy me"_qs);
        QTest::qWait(700);
        state.copyMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!state.copied(), 3000);
        QVERIFY2(clock.elapsed() < 2100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(clock.elapsed() >= 1450);
        // The menu's copy leaves the mark alone.
        state.copyToClipboard();
        QVERIFY(!state.copied());
    }

    void formattedTime()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(15, 0));
        const QString today = MessageRowState::formattedTime(
                QDateTime(QDate(2026, 3, 4), QTime(9, 5)), now, english);
        const QString yesterday = MessageRowState::formattedTime(
                QDateTime(QDate(2026, 3, 3), QTime(9, 5)), now, english);
        QVERIFY2(today.contains(u"9:05"_qs) && !today.contains(u"Mar"_qs), qPrintable(today));
        QVERIFY2(yesterday.contains(u"Mar"_qs) && yesterday.contains(u"3"_qs)
                         && yesterday.contains(u"9:05"_qs),
                 qPrintable(yesterday));
        QVERIFY(MessageRowState::formattedTime(QDateTime(), now).isEmpty());
    }

    void agentActions()
    {
        MessageRowState state;
        MessageRowContent content = rowContentOf(u"agent-a"_qs, u"x"_qs);
        AgentAction approval;
        approval.type = AgentAction::ActionType::approval;
        content.message.agentAction = approval;
        state.setContent(content);
        QCOMPARE(state.actionType(), u"approval"_qs);
        QVERIFY(state.approvalInfo().isEmpty());
        ApprovalInfo info;
        info.requestID = u"r"_qs;
        info.tool = u"bash"_qs;
        content.message.agentAction->approval = info;
        state.setContent(content);
        QCOMPARE(state.approvalInfo().value(u"requestID"_qs).toString(), u"r"_qs);
        QVERIFY(!state.offersConfirm());
    }
};

QTEST_MAIN(TestMessageRowState)
#include "tst_message_row_state.moc"
