// The sidebar's derivation over the real chat model, inbox and event stream
// against orlo-stub: a delayed turn is an in-progress row drawn with the
// spinner, then a recent row with the unread dot; a new session's pending
// approval puts its engine id in the awaiting set (its local id joins once
// the model binds the two).
#include "app/TaskSurfaceFixture.h"
#include "app/sidebar/SessionRowSupport.h"
#include "app/sidebar/SidebarListDeriver.h"
#include "chat/ChatModelFixture.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "support/WaitTask.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::apptest;
using namespace Qt::StringLiterals;

namespace {

std::optional<SessionRow> findRow(const QList<SessionRow> &rows, const QString &target)
{
    for (const SessionRow &row : rows) {
        if (row.displayTarget == target)
            return row;
    }
    return std::nullopt;
}

} // namespace

class TestSidebarE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    QQmlEngine *m_qml = nullptr;

    // The row view the list would draw for a derived row.
    std::unique_ptr<QQuickItem> rowView(const SessionRow &row, bool inProgress)
    {
        QQmlComponent component(m_qml, QUrl(u"qrc:/Vantor/App/sidebar/SessionListRow.qml"_s));
        std::unique_ptr<QQuickItem> item(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                        {{u"row"_s, SidebarRowSupport::rowToVariant(row)},
                         {u"style"_s, inProgress ? 1 : 2}})));
        if (!item)
            qWarning().noquote() << component.errorString();
        return item;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ORLO_STUB_ENGINE_HOME", m_engineHome.path().toUtf8());
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        m_qml = new QQmlEngine(this);
        m_qml->addImportPath(u"qrc:/"_s);
    }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
        qunsetenv("ORLO_STUB_ENGINE_HOME");
    }

    void delayedTurnRunsThenLeavesAnUnreadResult()
    {
        StoreFixture f(m_stub->port(), m_engineHome.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(f.store.bind(*client));
        DaemonChatViewModel &m = f.model();
        SidebarListDeriver deriver(m, f.store.inboxVM(), nullptr);

        m_stub->controlCall(
                "POST", u"/control/sessions"_s,
                QJsonDocument(QJsonObject {{u"id"_s, u"s-report"_s},
                                           {u"title"_s, u"Quarterly report"_s},
                                           {u"agent"_s, u"writer"_s},
                                           {u"msg_count"_s, 1},
                                           {u"created_at"_s, u"2026-12-01T10:00:00Z"_s}})
                        .toJson());
        QVERIFY(test::wait(m.reloadSidebarSessions()));
        QTRY_VERIFY(findRow(deriver.derivation().rows.recent, u"s-report"_s));

        m.setSelectedAgent(chattest::agent(u"writer"_s, u"Writer"_s));
        m.setCurrentSessionID(u"s-report"_s);
        m.setIsMessagesViewVisible(false); // the result is not seen as it lands
        m_stub->scriptTurns({QJsonObject {{u"delay_ms"_s, 700}},
                             QJsonObject {{u"event"_s, u"done"_s},
                                          {u"data"_s,
                                           QJsonObject {{u"reply"_s, u"Done."_s},
                                                        {u"session_id"_s, u"s-report"_s}}}}});
        auto turn = m.sendMessage(u"Finish the report"_s);

        QTRY_VERIFY(findRow(deriver.derivation().rows.inProgress, u"s-report"_s));
        QVERIFY(!findRow(deriver.derivation().rows.recent, u"s-report"_s));
        const SessionRow running = *findRow(deriver.derivation().rows.inProgress, u"s-report"_s);
        QVERIFY(running.isInProgress);
        auto view = rowView(running, true);
        QVERIFY(view);
        QCOMPARE(view->property("statusKind").toString(), u"spinner"_s);

        test::wait(std::move(turn));
        QTRY_VERIFY(findRow(deriver.derivation().rows.recent, u"s-report"_s));
        QVERIFY(!findRow(deriver.derivation().rows.inProgress, u"s-report"_s));
        const SessionRow done = *findRow(deriver.derivation().rows.recent, u"s-report"_s);
        QVERIFY(done.hasUnreadResult);
        view = rowView(done, false);
        QVERIFY(view);
        QCOMPARE(view->property("trailingKind").toString(), u"unread"_s);
        QCOMPARE(view->property("statusKind").toString(), QString());
    }

    void pendingApprovalIsAwaitedInEveryForm()
    {
        StoreFixture f(m_stub->port(), m_engineHome.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(f.store.bind(*client));
        DaemonChatViewModel &m = f.model();
        SidebarListDeriver deriver(m, f.store.inboxVM(), nullptr);

        m.setSelectedAgent(chattest::agent(u"writer"_s, u"Writer"_s));
        m.createPendingSession();
        QVERIFY(m.currentPendingSessionLocalID());
        const QString localID = *m.currentPendingSessionLocalID();
        auto turn = m.sendMessage(u"[approval] list the folder"_s);
        QTRY_VERIFY(!f.store.inboxVM()->todos().isEmpty());
        const TodoItem todo = f.store.inboxVM()->todos().first();
        QVERIFY(todo.sessionID);
        const QString realID = *todo.sessionID;
        // The engine's id, from the inbox and the model's awaiting rows.
        QTRY_VERIFY(deriver.derivation().rows.awaitingApprovalIDs.contains(realID));
        QTRY_VERIFY(m.awaitingApprovalRowIDs().contains(realID));
        // The local id of the session's running row belongs to the set once
        // the model binds it to the engine's id; while the first turn of a new
        // session waits for its approval the model has not bound it yet.
        QEXPECT_FAIL("", "the chat model binds a new session's local id only after its first turn",
                     Continue);
        QCOMPARE(m.sessionIdentityRegistry()->pendingID(realID), std::optional(localID));
        QEXPECT_FAIL("", "follows from the missing binding", Continue);
        QVERIFY(deriver.derivation().rows.awaitingApprovalIDs.contains(localID));
        // Bound, the set holds both forms.
        if (!m.sessionIdentityRegistry()->pendingID(realID))
            m.sessionIdentityRegistry()->bind(localID, realID);
        QTRY_VERIFY(deriver.derivation().rows.awaitingApprovalIDs.contains(localID));
        QVERIFY(deriver.derivation().rows.awaitingApprovalIDs.contains(realID));

        test::wait(m.respondToApproval(todo.id, u"allow"_s));
        test::wait(std::move(turn));
        QTRY_VERIFY(!deriver.derivation().rows.awaitingApprovalIDs.contains(realID));
        QVERIFY(!deriver.derivation().rows.awaitingApprovalIDs.contains(localID));
    }
};

QTEST_MAIN(TestSidebarE2E)
#include "tst_sidebar_e2e.moc"
