// The agents page against orlo-stub: the list of the default agent and the
// engine's agents; a named agent's detail from GET /agents/{name}; the
// default agent's memory file read from the home folder with no engine call;
// the default capacity from GET /skills; slow answers for an agent left
// behind; the engine down; the editor's form across a selection change
// while its first load is still out; and the page's view with its keys,
// rows, detail card and unsaved-changes alert.

#include "app/agents/AgentEditorFiles.h"
#include "app/agents/AgentEditorViewModel.h"
#include "app/agents/AgentSplitView.h"
#include "app/shell/AppSetup.h"
#include "chat/model/DaemonChatViewModel.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "support/InlineQml.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include "support/WaitTask.h"

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;
using AgentItem = AgentSplitView::AgentItem;

namespace {

const QByteArray writerAgent = R"({
    "name": "writer", "display_name": "Writer", "prompt": "Write well", "memory": "likes tea",
    "commands": {"outline": "Make an outline", "Draft": "Write a draft"},
    "skills": [{"name": "pdf"}, {"name": "Notes"}, {"name": "web"}],
    "config": {"auto_approve": false, "agent": {"model_tier": "large", "language": "ja"}},
    "category": {"code": "writing", "label": {"en": "Writing"}},
    "description": {"en": "Writes drafts"},
    "guide_prompts": [{"title": {"en": "Outline"}, "prompt": {"en": "Outline my essay"}},
                      {"title": {"en": "Polish"}, "prompt": {"en": "Polish this"}}],
    "examples": [{"title": {"en": "A draft"}, "turns": [{"role": "user", "text": {"en": "Hi"}}]}]
})";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList namesOf(const QList<AgentItem> &agents)
{
    QStringList names;
    for (const AgentItem &agent : agents)
        names.append(agent.displayName);
    return names;
}

// A loopback port that nothing listens on.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class TestAgentsPageE2E : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    QTemporaryDir m_dir;
    platform::ManualClock m_clock;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<SessionHistory> m_history;
    std::unique_ptr<DaemonChatViewModel> m_chat;
    std::unique_ptr<AgentConfigCoordinator> m_coordinator;
    std::unique_ptr<AgentEditorViewModel> m_editor;
    std::unique_ptr<AgentSplitView> m_page;
    QList<AgentItem> m_agents;

    QString engineHome() const { return platform::Paths::engineHome(); }
    QString memoryFile() const { return agenteditor::defaultMemoryFilePath(engineHome()); }

    AgentSplitView &pageOn(int port)
    {
        m_page = std::make_unique<AgentSplitView>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(port)), engineHome());
        m_page->setAgentEditorVM(m_editor.get());
        m_page->setAgents(m_agents);
        m_page->appear();
        return *m_page;
    }
    void settle(AgentSplitView &page) { QTRY_VERIFY_WITH_TIMEOUT(!page.detailIsLoading(), 10000); }
    QStringList agentRequests()
    {
        QStringList out;
        for (const QJsonValue &value : m_engine.requests()) {
            const QString path = value.toObject().value(u"path").toString();
            if (path.startsWith(u"/agents/"_qs) || path == u"/skills")
                out.append(value.toObject().value(u"method").toString() + u' ' + path);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_engine.startAsEngine(engineHome()));
        m_engine.controlCall("POST", u"/control/agents"_qs, writerAgent);
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"reader","display_name":"reader","prompt":"Read"})");
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"zzz","display_name":"Archivist","prompt":"Keep",
                                 "builtin":true})");
        m_engine.controlCall("POST", u"/control/skills"_qs,
                             R"({"skills":[{"name":"web","description":"Browse","source":"bundled"},
                              {"name":"pdf","description":"PDFs","source":"bundled"},
                              {"name":"Notes","description":"N","source":"local"}]})");
        // pdf is off for the default agent.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_engine.baseUrl().toString() + u"/skills/disabled"_qs));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
        QNetworkReply *reply = network.post(request, QByteArray(R"({"skill":"pdf"})"));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();

        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        m_history = std::make_unique<SessionHistory>(engineHome());
        m_chat = std::make_unique<DaemonChatViewModel>(
                nullptr, m_history.get(), nullptr, nullptr,
                DaemonChatViewModel::Environment {
                        m_defaults.get(), &m_clock, QDir::homePath(), {}});
        wait(m_chat->loadAgents());
        m_agents = m_chat->agents();
        m_coordinator = std::make_unique<AgentConfigCoordinator>(DaemonClient(m_engine.port()));
        m_editor = std::make_unique<AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(m_engine.port())),
                m_coordinator.get());
    }

    void init()
    {
        m_engine.reset();
        QFile::remove(memoryFile());
    }
    void cleanup()
    {
        if (m_page)
            m_page->disappear();
        m_page.reset();
        m_engine.reset();
        QTest::qWait(20);
    }

    void listsDefaultAndEngineAgents()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        QCOMPARE(namesOf(page.listEntries()),
                 (QStringList {u"Default"_qs, u"Archivist"_qs, u"Main"_qs, u"reader"_qs,
                               u"Writer"_qs}));
        QCOMPARE(page.selectedID(), std::optional(QString()));
        page.setFilter(AgentSplitView::AgentListFilter::official);
        QCOMPARE(namesOf(page.listEntries()),
                 (QStringList {u"Default"_qs, u"Archivist"_qs, u"Main"_qs}));
    }

    void namedAgentDetail()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        settle(page);
        QTRY_VERIFY(page.defaultCapacity().has_value());
        m_engine.clearRequests();
        page.requestSelection(u"writer"_qs);
        settle(page);
        QCOMPARE(agentRequests(), QStringList {u"GET /agents/writer"_qs});
        const AgentDetailSnapshot &snapshot = *page.detailSnapshot();
        QCOMPARE(snapshot.id, u"writer"_qs);
        QCOMPARE(snapshot.displayName, u"Writer"_qs);
        QCOMPARE(snapshot.memory, u"likes tea"_qs);
        QCOMPARE(snapshot.attachedSkillNames, (QStringList {u"Notes"_qs, u"pdf"_qs, u"web"_qs}));
        QCOMPARE(snapshot.commandNames, (QStringList {u"Draft"_qs, u"outline"_qs}));
        QCOMPARE(snapshot.modelTier, u"large"_qs);
        QCOMPARE(snapshot.responseLanguage, std::optional(u"ja"_qs));
        QCOMPARE(snapshot.approvalMode, AgentDetailSnapshot::ApprovalMode::alwaysAsk);
        QCOMPARE(snapshot.category->code, u"writing"_qs);
        QCOMPARE(snapshot.guidePrompts.size(), 2);
        QCOMPARE(snapshot.examples.size(), 1);
    }

    void defaultAgentReadsMemoryFile()
    {
        writeFile(memoryFile(), "\n- prefers short answers\n\n");
        AgentSplitView &page = pageOn(m_engine.port());
        settle(page);
        QTRY_VERIFY(page.defaultCapacity().has_value());
        QCOMPARE(page.detailSnapshot()->memory, u"\n- prefers short answers\n\n"_qs);
        QVERIFY(page.detailSnapshot()->isDefaultAgent);
        QVERIFY(page.defaultCapacity()->hasMemory);
        for (const QString &request : agentRequests())
            QVERIFY2(!request.startsWith(u"GET /agents/"_qs), qPrintable(request));
    }

    void defaultCapacityCountsEnabledSkills()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        QTRY_VERIFY(page.defaultCapacity().has_value());
        QCOMPARE(*page.defaultCapacity(), (AgentDefaultCapacity {2, 0, false}));
        // The stand-in's main agent lists two skills; the default agent two.
        QCOMPARE(page.workforceSummary().totalSkills, 2 + 2);
    }

    // A slow answer for the agent left behind never shows under the next.
    void slowAnswerStaysBehind()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        settle(page);
        m_engine.delayNext("GET", u"/agents/writer"_qs, 600);
        page.requestSelection(u"writer"_qs);
        QTest::qWait(50);
        page.requestSelection(u"reader"_qs);
        settle(page);
        QCOMPARE(page.detailSnapshot()->id, u"reader"_qs);
        QTest::qWait(800);
        QCOMPARE(page.detailSnapshot()->id, u"reader"_qs);
        QCOMPARE(page.detailSnapshot()->prompt, u"Read"_qs);
        QVERIFY(!page.detailIsLoading());
    }

    void tenQuickMoves()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        settle(page);
        for (const QString &name : {u"writer"_qs, u"reader"_qs, u"zzz"_qs, u"main"_qs})
            m_engine.delayNext("GET", u"/agents/"_qs + name, 300, {}, 10);
        const QList<int> keys {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up,   Qt::Key_Down,
                               Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
        for (int key : keys) {
            QVERIFY(page.handleKey(key));
            QTest::qWait(15);
        }
        // Rows: Default, Archivist, Main, reader, Writer; the steps end on Main.
        QCOMPARE(page.selectedID(), std::optional(u"main"_qs));
        QVERIFY(page.detailIsLoading());
        settle(page);
        QCOMPARE(page.detailSnapshot()->id, u"main"_qs);
        QTest::qWait(400);
        QCOMPARE(page.detailSnapshot()->id, u"main"_qs);
        QVERIFY(!page.detailIsLoading());
    }

    // The engine down: the detail shows the error, the capacity counts no
    // skills; the memory file still counts.
    void engineDown()
    {
        writeFile(memoryFile(), "notes");
        AgentSplitView &page = pageOn(closedPort());
        QTRY_VERIFY_WITH_TIMEOUT(page.defaultCapacity().has_value(), 10000);
        QCOMPARE(*page.defaultCapacity(), (AgentDefaultCapacity {0, 0, true}));
        page.requestSelection(u"writer"_qs);
        settle(page);
        QCOMPARE(page.detailSnapshot(), std::nullopt);
        QVERIFY(page.detailError().has_value());
        QVERIFY(!page.detailError()->isEmpty());
        QCOMPARE(page.detailFace(), AgentSplitView::DetailFace::detail);
    }

    // The editor's first load is still out when the user opens another
    // agent: the late answer does not land in the new agent's form, so a
    // save cannot write one agent's values over another.
    void editorLoadAcrossSelectionChange()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        settle(page);
        m_engine.hold(u"writer"_qs, u"GET"_qs, u"/agents/writer"_qs);
        page.editAgent(u"writer"_qs);
        QTRY_VERIFY(agentRequests().count(u"GET /agents/writer"_qs) == 2); // detail and editor
        QVERIFY(m_editor->isLoading());
        QVERIFY(!m_editor->hasUnsavedChanges());
        page.editAgent(u"reader"_qs);
        QCOMPARE(page.editingAgent(),
                 std::optional(AgentSplitView::EditingAgent::named(u"reader"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_editor->isLoading(), 10000);
        QCOMPARE(m_editor->agentName(), u"reader"_qs);
        QCOMPARE(m_editor->prompt(), u"Read"_qs);
        m_engine.release(u"writer"_qs);
        QTest::qWait(300);
        QCOMPARE(m_editor->agentName(), u"reader"_qs);
        QCOMPARE(m_editor->prompt(), u"Read"_qs);
        QCOMPARE(m_editor->displayName(), u"reader"_qs);
        QVERIFY(!m_editor->hasUnsavedChanges());
        QCOMPARE(page.detailSnapshot()->id, u"reader"_qs);
    }

    // The view: the rows in order, a row press and the arrow keys (handled
    // by the page even at the ends), the detail card with the loaded name,
    // the editor for a row's Edit and the alert over unsaved changes.
    void view()
    {
        test::WarningCollector::install();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(1100, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVariantList agents;
        for (const AgentItem &agent : m_agents)
            agents.append(AgentSplitView::agentToVariant(agent));
        QQuickItem *view = test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nAgentSplitView { width: 1100; height: 720 }"_qs,
                window.contentItem(), this,
                {{u"agents"_qs, agents},
                 {u"agentEditorVM"_qs, QVariant::fromValue(static_cast<QObject *>(m_editor.get()))},
                 {u"title"_qs, u"Agents"_qs}});
        QVERIFY(view);
        auto *page = view->property("model").value<AgentSplitView *>();
        QVERIFY(page);
        view->forceActiveFocus();
        QTRY_VERIFY(!page->detailIsLoading());
        // The loaded name; empty while the pane shows another state.
        const auto shownName = [view] {
            QQuickItem *name = test::visibleItem(view, u"agentDetailName"_qs);
            return name ? name->property("text").toString() : QString();
        };
        QTRY_COMPARE(shownName(), u"Default"_qs);
        QVERIFY(test::visibleItem(view, u"agentsGlobalDefaults"_qs));
        QVERIFY(test::visibleItem(view, u"agentsSearchField"_qs));
        QVERIFY(test::visibleItem(view, u"agentsEdit"_qs));

        // The list lays its rows out on the next frame.
        QTRY_VERIFY(test::visibleItem(view, u"agentRow_writer"_qs));
        QQuickItem *row = test::visibleItem(view, u"agentRow_writer"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QCOMPARE(page->selectedID(), std::optional(u"writer"_qs));
        QTRY_COMPARE(shownName(), u"Writer"_qs);
        // Writer is the last row: the down arrow stays.
        view->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(page->selectedID(), std::optional(u"writer"_qs));
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(page->selectedID(), std::optional(u"reader"_qs));

        // The editor with a change: a row press raises the alert.
        page->editAgent(u"reader"_qs);
        QTRY_VERIFY(test::visibleItem(view, u"agentEditorSlot"_qs));
        QTRY_VERIFY(m_editor->snapshot().has_value() && !m_editor->isLoading());
        m_editor->setPrompt(u"Read carefully"_qs);
        QVERIFY(!test::visibleItem(view, u"agentsEdit"_qs));
        page->requestSelection(QString());
        QVERIFY(page->showSwitchAlert());
        QTRY_VERIFY(test::visibleItem(&window, u"agentsUnsavedDiscard"_qs));
        QQuickItem *discard = test::visibleItem(&window, u"agentsUnsavedDiscard"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          discard->mapToScene(QPointF(discard->width() / 2, discard->height() / 2))
                                  .toPoint());
        QTRY_VERIFY(!page->showSwitchAlert());
        QCOMPARE(page->selectedID(), std::optional(QString()));
        QVERIFY(!page->isEditing());
        QTRY_VERIFY(!test::visibleItem(view, u"agentEditorSlot"_qs));

        // No agents: no rows, no selection, the empty state.
        view->setProperty("agents", QVariantList());
        QTRY_VERIFY(test::visibleItem(view, u"agentDetailEmpty"_qs));
        QVERIFY(!test::visibleItem(view, u"agentRow_default"_qs));
        QVERIFY(!test::visibleItem(view, u"agentsEdit"_qs));
        QCOMPARE(page->selectedID(), std::nullopt);
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }
};

QTEST_MAIN(TestAgentsPageE2E)
#include "tst_agents_page_e2e.moc"
