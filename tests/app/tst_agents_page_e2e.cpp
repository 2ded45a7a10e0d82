// The agents page against orlo-stub: the list of the default agent and the
// engine's agents; a named agent's detail from GET /agents/{name}; the
// default agent's memory file read from the home folder with no engine call;
// the default capacity from GET /skills; slow answers for an agent left
// behind; the engine down; the editor's form across a selection change
// while its first load is still out; and the page's view with its keys,
// rows, detail card and unsaved-changes alert. Removal and reset through
// the chat model (refusals, a failed reload, two at once), creation through
// the sheet (the request, a taken name, a slow answer, a long refusal), and
// the list rows, context menu, removal alert and detail pane as drawn; the
// list column from the keyboard and a screen reader; an agent's
// configuration in the narrowest pane, in English and Japanese.

#include "app/agents/editor/AgentEditorFiles.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentSplitView.h"
#include "app/agents/list/CreateAgentSheetModel.h"
#include "app/shell/AppSetup.h"
#include "app/skills/SkillsViewModel.h"
#include "chat/model/DaemonChatViewModel.h"
#include "core/SuggestionPrompts.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "support/DrawnMark.h"
#include "support/FreePort.h"
#include "support/InlineQml.h"
#include "support/KeyboardChecks.h"
#include "support/LanguageScope.h"
#include "support/SegmentGroup.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextOption>
#include <QUuid>
#include <QtQml/QQmlExtensionPlugin>

#include <optional>
#include <tuple>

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

// What a screen reader reads as the name of `item`.
QString accessibleName(QQuickItem *item)
{
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(true);
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    const QString name = face ? face->text(QAccessible::Name) : u"<no item>"_qs;
    QAccessible::setActive(wasActive);
    return name;
}

// Whether two items' boxes overlap in the scene.
bool overlapping(const QQuickItem *one, const QQuickItem *other)
{
    const auto box = [](const QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    return box(one).intersects(box(other));
}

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

bool listsName(const QList<AgentItem> &agents, const QString &name)
{
    return std::any_of(agents.begin(), agents.end(),
                       [&](const AgentItem &agent) { return agent.name == name; });
}

QStringList namesOf(const QList<AgentItem> &agents)
{
    QStringList names;
    for (const AgentItem &agent : agents)
        names.append(agent.displayName);
    return names;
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
    // The DELETE requests sent for `path`, as their query strings.
    QStringList deleteQueries(const QString &path)
    {
        QStringList queries;
        for (const QJsonValue &value : m_engine.requests(path)) {
            if (value.toObject().value(u"method"_qs).toString() == u"DELETE")
                queries.append(value.toObject().value(u"query"_qs).toString());
        }
        return queries;
    }
    QJsonObject lastCreateBody()
    {
        QJsonObject body;
        for (const QJsonValue &value : m_engine.requests(u"/agents"_qs)) {
            if (value.toObject().value(u"method"_qs).toString() != u"POST")
                continue;
            const QJsonValue sent = value.toObject().value(u"body"_qs);
            body = sent.isObject() ? sent.toObject()
                                   : QJsonDocument::fromJson(sent.toString().toUtf8()).object();
        }
        return body;
    }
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

    // The create-agent sheet over the test's chat model, filling `window`.
    // A window of 900 x 700 for a sheet, shown (and active when asked),
    // `engine` finding the application's types.
    static bool showSheetWindow(QQmlEngine &engine, QQuickWindow &window, bool active = false)
    {
        engine.addImportPath(u"qrc:/"_qs);
        window.resize(900, 700);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        if (!active)
            return true;
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }
    QQuickItem *createSheetIn(QQmlEngine &engine, QQuickWindow &window)
    {
        return test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nCreateAgentSheet { anchors.fill: parent }"_qs,
                window.contentItem(), this,
                {{u"viewModel"_qs, QVariant::fromValue(static_cast<QObject *>(m_chat.get()))}});
    }

    // The page's split view over `agents` (the test's, by default), in an
    // active window of its own of `size`.
    struct ShownSplitView
    {
        QQmlEngine engine;
        QQuickWindow window;
        AgentItemListModel agents;
        QQuickItem *view = nullptr;
    };
    bool showSplitView(ShownSplitView &shown, const QSize &size = {1100, 720},
                       const std::optional<QList<AgentItem>> &agents = std::nullopt)
    {
        shown.engine.addImportPath(u"qrc:/"_qs);
        shown.window.resize(size);
        shown.window.show();
        if (!QTest::qWaitForWindowExposed(&shown.window))
            return false;
        shown.window.requestActivate();
        if (!QTest::qWaitForWindowActive(&shown.window))
            return false;
        shown.agents.setAgents(agents.value_or(m_agents));
        shown.view = test::createInlineItem(
                shown.engine,
                u"import QtQuick\nimport Vantor.App\nAgentSplitView { width: %1; height: %2 }"_qs
                        .arg(size.width())
                        .arg(size.height()),
                shown.window.contentItem(), this,
                {{u"agents"_qs, QVariant::fromValue(&shown.agents)},
                 {u"agentEditorVM"_qs, QVariant::fromValue(static_cast<QObject *>(m_editor.get()))},
                 {u"title"_qs, u"Agents"_qs}});
        return shown.view != nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // Roles and states as the application's screen readers get them.
        design::installDimmedAccessibility();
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
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();

        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        m_history = std::make_unique<SessionHistory>(engineHome());
        m_chat = std::make_unique<DaemonChatViewModel>(
                nullptr, m_history.get(), nullptr, nullptr,
                DaemonChatViewModel::Environment {
                        m_defaults.get(), &m_clock, QDir::homePath(), {}});
        wait(m_chat->chatAgents()->loadAgents());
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
        QTRY_VERIFY_WITH_TIMEOUT(page.defaultCapacity().has_value(), 20000);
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
        QTRY_VERIFY_WITH_TIMEOUT(page.defaultCapacity().has_value(), 20000);
        QCOMPARE(page.detailSnapshot()->memory, u"\n- prefers short answers\n\n"_qs);
        QVERIFY(page.detailSnapshot()->isDefaultAgent);
        QVERIFY(page.defaultCapacity()->hasMemory);
        for (const QString &request : agentRequests())
            QVERIFY2(!request.startsWith(u"GET /agents/"_qs), qPrintable(request));
    }

    void defaultCapacityCountsEnabledSkills()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        QTRY_VERIFY_WITH_TIMEOUT(page.defaultCapacity().has_value(), 20000);
        QCOMPARE(*page.defaultCapacity(), (AgentDefaultCapacity {2, 0, false}));
        // Each agent counts the skills it holds: the writer's three, none
        // for the others, and the default agent's two.
        QCOMPARE(page.workforceSummary().totalSkills, 3 + 2);
    }

    // The counts follow what the engine holds: a skill attached in the editor
    // counts on the agent's row once saved, a skill switched off for the
    // default agent leaves its count, and an uninstalled skill leaves both.
    void countsFollowAttachSwitchAndUninstall()
    {
        const auto skillsOf = [this](const QString &name) -> qint64 {
            wait(m_chat->chatAgents()->loadAgents());
            for (const AgentItem &agent : m_chat->agents())
                if (agent.name == name)
                    return agent.skillCount;
            return -1;
        };
        QCOMPARE(skillsOf(u"reader"_qs), 0);
        QCOMPARE(skillsOf(u"main"_qs), 0);
        AgentEditorViewModel editor(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(m_engine.port())),
                m_coordinator.get());
        wait(editor.load(u"reader"_qs));
        QCOMPARE(editor.error(), std::nullopt);
        editor.setSkillEnabled(u"Notes"_qs, true);
        wait(editor.save());
        QCOMPARE(editor.error(), std::nullopt);
        QCOMPARE(skillsOf(u"reader"_qs), 1);

        m_agents = m_chat->agents();
        AgentSplitView &page = pageOn(m_engine.port());
        QTRY_VERIFY_WITH_TIMEOUT(page.defaultCapacity().has_value(), 20000);
        QCOMPARE(page.defaultCapacity()->skills, 2); // pdf is off
        QCOMPARE(page.workforceSummary().totalSkills, 3 + 1 + 2);

        // Removing Notes takes it from the writer and the reader, and from
        // the default agent's skills.
        SkillsViewModel skills(std::make_shared<DaemonClient>(m_engine.port()));
        wait(skills.load());
        wait(skills.requestUninstall(u"Notes"_qs));
        QCOMPARE(skills.pendingUninstall()->attachedAgents,
                 (QStringList {u"reader"_qs, u"writer"_qs}));
        QVERIFY(wait(skills.confirmUninstall()));
        QCOMPARE(skillsOf(u"reader"_qs), 0);
        QCOMPARE(skillsOf(u"writer"_qs), 2);
        m_agents = m_chat->agents();
        page.setAgents(m_agents);
        page.reloadDefaultCapacity();
        QTRY_COMPARE_WITH_TIMEOUT(page.defaultCapacity()->skills, 1, 20000);
        QCOMPARE(page.workforceSummary().totalSkills, 2 + 0 + 1);

        // Put back as it was for the other cases.
        m_engine.controlCall("POST", u"/control/skills"_qs,
                             R"({"skills":[{"name":"Notes","description":"N","source":"local"}]})");
        m_engine.controlCall("POST", u"/control/agents"_qs, writerAgent);
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"reader","display_name":"reader","prompt":"Read"})");
        wait(m_chat->chatAgents()->loadAgents());
        m_agents = m_chat->agents();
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
        AgentSplitView &page = pageOn(vantor::test::closedPort());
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
        QTRY_VERIFY_WITH_TIMEOUT(agentRequests().count(u"GET /agents/writer"_qs) == 2,
                                 20000); // detail and editor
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
    // the editor for a row's Edit and for Edit pressed from the keys, and
    // the alert over unsaved changes.
    void view()
    {
        test::WarningCollector::install();
        ShownSplitView shown;
        QVERIFY(showSplitView(shown));
        QQuickWindow &window = shown.window;
        QQuickItem *view = shown.view;
        auto *page = view->property("model").value<AgentSplitView *>();
        QVERIFY(page);
        view->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!page->detailIsLoading(), 20000);
        // The loaded name; empty while the pane shows another state.
        const auto shownName = [view] {
            QQuickItem *name = test::visibleItem(view, u"agentDetailName"_qs);
            return name ? name->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), u"Default"_qs, 20000);
        QVERIFY(test::visibleItem(view, u"agentsGlobalDefaults"_qs));
        QVERIFY(test::visibleItem(view, u"agentsSearchField"_qs));
        // Edit is offered when it is drawn and can be pressed.
        const auto editOffered = [view] {
            QQuickItem *edit = test::visibleItem(view, u"agentsEdit"_qs);
            return edit && edit->opacity() > 0 && edit->isEnabled();
        };
        QVERIFY(editOffered());
        QQuickItem *globalDefaults = test::visibleItem(view, u"agentsGlobalDefaults"_qs);
        const QPointF globalDefaultsAt = globalDefaults->mapToScene({0, 0});

        // The list lays its rows out on the next frame.
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentRow_writer"_qs), 20000);
        QQuickItem *row = test::visibleItem(view, u"agentRow_writer"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QCOMPARE(page->selectedID(), std::optional(u"writer"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), u"Writer"_qs, 20000);
        // Writer is the last row: the down arrow stays.
        view->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(page->selectedID(), std::optional(u"writer"_qs));
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(page->selectedID(), std::optional(u"reader"_qs));

        // With the keyboard on a row, the arrows move the selection in the
        // list's order, and the keyboard goes with it, also past a row added
        // after the others were made (its delegate made last, shown first).
        {
            QList<AgentItem> more = m_agents;
            AgentItem added = m_agents.last();
            added.id = added.name = u"apprentice"_qs;
            added.displayName = u"Apprentice"_qs;
            more.append(added);
            shown.agents.setAgents(more);
            QTRY_COMPARE_WITH_TIMEOUT(page->navigableIDs().size(), m_agents.size() + 1, 20000);
            const QStringList ids = page->navigableIDs();
            const auto rowOf = [view](const QString &id) -> QQuickItem * {
                QQuickItem *slot = test::visibleItem(
                        view, u"agentRow_"_qs + (id.isEmpty() ? u"default"_qs : id));
                return slot ? slot->property("row").value<QQuickItem *>() : nullptr;
            };
            page->requestSelection(ids.last());
            QTRY_VERIFY_WITH_TIMEOUT(rowOf(ids.last()), 20000);
            rowOf(ids.last())->forceActiveFocus(Qt::TabFocusReason);
            for (qsizetype i = ids.size() - 2; i >= 0; --i) {
                QTest::keyClick(&window, Qt::Key_Up);
                QCOMPARE(page->selectedID(), std::optional(ids.at(i)));
                QTRY_VERIFY_WITH_TIMEOUT(rowOf(ids.at(i)) && rowOf(ids.at(i))->hasActiveFocus(),
                                         20000);
            }
            QTest::keyClick(&window, Qt::Key_Down);
            QCOMPARE(page->selectedID(), std::optional(ids.at(1)));
            QTRY_VERIFY_WITH_TIMEOUT(rowOf(ids.at(1))->hasActiveFocus(), 20000);
            shown.agents.setAgents(m_agents);
            QTRY_COMPARE_WITH_TIMEOUT(page->navigableIDs().size(), m_agents.size(), 20000);
            page->requestSelection(u"reader"_qs);
            view->forceActiveFocus();
        }

        // Edit pressed from the keys: the editor opens with the keyboard in
        // it, and Edit, gone from sight, lets go of its Tab stop without a
        // word from Qt (the warnings are read at the end).
        {
            QQuickItem *edit = test::visibleItem(view, u"agentsEdit"_qs);
            QVERIFY(edit);
            edit->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, Qt::Key_Space);
            QQuickItem *editor = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((editor = test::visibleItem(view, u"agentEditorSlot"_qs)),
                                     20000);
            QTRY_VERIFY_WITH_TIMEOUT(m_editor->snapshot().has_value() && !m_editor->isLoading(),
                                     20000);
            QVERIFY(!editOffered());
            QQuickItem *focused = window.activeFocusItem();
            QVERIFY(focused && editor->isAncestorOf(focused));
            // The arrows inside the editor are its fields' own: on the
            // prompt's first and last line, where it has no use for them,
            // they take the person to no other agent.
            const std::optional<QString> editing = page->selectedID();
            QQuickItem *prompt = test::visibleItem(view, u"agentEditorPrompt"_qs);
            QVERIFY(prompt);
            prompt->forceActiveFocus(Qt::TabFocusReason);
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
                QTest::keyClick(&window, key);
                QCOMPARE(page->selectedID(), editing);
                QVERIFY(!page->showSwitchAlert());
                QVERIFY(test::visibleItem(view, u"agentEditorSlot"_qs));
            }
            // Back from the keys: the keyboard goes to the agent's row, not
            // to whatever control the page holds first.
            test::visibleItem(view, u"agentEditorBack"_qs)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view, u"agentEditorSlot"_qs), 20000);
            const QString selected = page->selectedID().value_or(QString());
            QQuickItem *row = test::visibleItem(
                    view, u"agentRow_"_qs + (selected.isEmpty() ? u"default"_qs : selected));
            QVERIFY(row);
            QTRY_VERIFY_WITH_TIMEOUT(window.activeFocusItem()
                                             && (window.activeFocusItem() == row
                                                 || row->isAncestorOf(window.activeFocusItem())),
                                     20000);
            view->forceActiveFocus();
        }

        // The editor with a change: a row press raises the alert.
        page->editAgent(u"reader"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentEditorSlot"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->snapshot().has_value() && !m_editor->isLoading(), 20000);
        m_editor->setPrompt(u"Read carefully"_qs);
        QVERIFY(!editOffered());
        // What sat beside Edit stays where the pointer left it.
        QCOMPARE(globalDefaults->mapToScene({0, 0}), globalDefaultsAt);
        page->requestSelection(QString());
        QVERIFY(page->showSwitchAlert());
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"agentsUnsavedDiscard"_qs), 20000);
        // Clicked once the alert is open and drawn, not during its opening.
        QObject *unsaved = view->findChild<QObject *>(u"agentsUnsavedAlert"_qs);
        QVERIFY(unsaved);
        QTRY_VERIFY_WITH_TIMEOUT(unsaved->property("opened").toBool(), 20000);
        (void)window.grabWindow();
        QQuickItem *discard = test::visibleItem(&window, u"agentsUnsavedDiscard"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          discard->mapToScene(QPointF(discard->width() / 2, discard->height() / 2))
                                  .toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!page->showSwitchAlert(), 20000);
        QCOMPARE(page->selectedID(), std::optional(QString()));
        QVERIFY(!page->isEditing());
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view, u"agentEditorSlot"_qs), 20000);

        // No agents: no rows, no selection, the empty state.
        shown.agents.setAgents({});
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentDetailEmpty"_qs), 20000);
        // A removed row's delegate goes with the deferred deletions.
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view, u"agentRow_default"_qs), 20000);
        QVERIFY(!editOffered());
        QCOMPARE(page->selectedID(), std::nullopt);
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // Delete and reset are one request, DELETE /agents/<name>?confirm=true,
    // sent for the agent's name; the reloaded list reaches the page, whose
    // selection moves to the default agent.
    void removeAndReset()
    {
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"temp","display_name":"Temp","prompt":"t"})");
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"tuned","display_name":"Tuned","prompt":"t",
                                 "builtin":true,"override":true})");
        wait(m_chat->chatAgents()->loadAgents());
        AgentSplitView &page = pageOn(m_engine.port());
        page.setAgents(m_chat->agents());
        connect(&page, &AgentSplitView::deleteAgent, m_chat.get(), [this](const QVariant &agent) {
            m_chat->chatAgents()->deleteAgent(AgentSplitView::agentFromVariant(agent).name);
        });
        connect(m_chat.get(), &DaemonChatViewModel::agentsChanged, &page,
                [this, &page] { page.setAgents(m_chat->agents()); });
        page.requestSelection(u"temp"_qs);
        QVERIFY(page.requestRemoval(u"temp"_qs));
        QCOMPARE(page.pendingRemovalValue().toMap().value(u"confirmLabel"_qs), qtTrId("Delete"));
        page.confirmRemoval();
        QTRY_VERIFY_WITH_TIMEOUT(!listsName(page.agents(), u"temp"_qs), 20000);
        QCOMPARE(page.selectedID(), std::optional(QString()));
        QCOMPARE(m_chat->error(), std::nullopt);
        QCOMPARE(deleteQueries(u"/agents/temp"_qs), QStringList {u"confirm=true"_qs});

        // Reset of a customised built-in agent: the same request, another
        // label.
        page.requestSelection(u"tuned"_qs);
        QVERIFY(page.requestRemoval(u"tuned"_qs));
        QCOMPARE(page.pendingRemovalValue().toMap().value(u"confirmLabel"_qs), qtTrId("Reset"));
        page.confirmRemoval();
        QTRY_VERIFY_WITH_TIMEOUT(!listsName(page.agents(), u"tuned"_qs), 20000);
        QCOMPARE(deleteQueries(u"/agents/tuned"_qs), QStringList {u"confirm=true"_qs});
        QCOMPARE(page.selectedID(), std::optional(QString()));
    }

    // The engine refuses: its text in the chat model's error, the agent
    // kept, the selection where it was.
    void removalRefused()
    {
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"kept","display_name":"Kept","prompt":"k"})");
        wait(m_chat->chatAgents()->loadAgents());
        AgentSplitView &page = pageOn(m_engine.port());
        page.setAgents(m_chat->agents());
        page.requestSelection(u"kept"_qs);
        m_engine.failNext("DELETE", u"/agents/kept"_qs, 409,
                          R"({"error":"agent is in use","code":"agent_busy"})");
        const qsizetype listings = m_engine.requests(u"/agents"_qs).size();
        wait(m_chat->chatAgents()->deleteAgent(u"kept"_qs));
        QVERIFY(m_chat->error().has_value());
        QVERIFY(!m_chat->error()->isEmpty());
        QVERIFY(listsName(m_chat->agents(), u"kept"_qs));
        QCOMPARE(page.selectedID(), std::optional(u"kept"_qs));
        QCOMPARE(m_engine.requests(u"/agents"_qs).size(), listings); // no reload
        m_chat->setError(std::nullopt);
        wait(m_chat->chatAgents()->deleteAgent(u"kept"_qs));
    }

    // The removal went through but the reload failed: its message stays, so
    // the list's state is not passed off as the engine's.
    void reloadAfterRemovalFails()
    {
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"gone","display_name":"Gone","prompt":"g"})");
        wait(m_chat->chatAgents()->loadAgents());
        m_engine.failNext("GET", u"/agents"_qs, 500, R"({"error":"list unavailable"})");
        wait(m_chat->chatAgents()->deleteAgent(u"gone"_qs));
        QVERIFY(m_chat->error().has_value());
        QVERIFY(m_chat->error()->contains(u"list unavailable"_qs) || !m_chat->error()->isEmpty());
        wait(m_chat->chatAgents()->loadAgents());
        QCOMPARE(m_chat->error(), std::nullopt);
        QVERIFY(!listsName(m_chat->agents(), u"gone"_qs));
    }

    // Two removals one after the other run on their own and both land.
    void twoRemovalsInARow()
    {
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"one","display_name":"One","prompt":"1"})");
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"two","display_name":"Two","prompt":"2"})");
        wait(m_chat->chatAgents()->loadAgents());
        m_engine.delayNext("DELETE", u"/agents/one"_qs, 300);
        QCoro::Task<> first = m_chat->chatAgents()->deleteAgent(u"one"_qs);
        QCoro::Task<> second = m_chat->chatAgents()->deleteAgent(u"two"_qs);
        wait(std::move(second));
        wait(std::move(first));
        QVERIFY(!listsName(m_chat->agents(), u"one"_qs));
        QVERIFY(!listsName(m_chat->agents(), u"two"_qs));
        QCOMPARE(m_chat->error(), std::nullopt);
    }

    // Creating through the sheet: POST /agents with the trimmed display
    // name, the template's prompt and a configuration holding only an
    // MCP scope that inherits nothing; the sheet closes, then reports the
    // engine's name, and the page opens the editor on it. The same name
    // again is refused with its text under the field, the name kept.
    void createThroughSheet()
    {
        AgentSplitView &page = pageOn(m_engine.port());
        settle(page);
        CreateAgentSheetModel sheet;
        sheet.setViewModel(m_chat.get());
        QStringList events;
        connect(&sheet, &CreateAgentSheetModel::dismissRequested, this,
                [&] { events.append(u"dismiss"_qs); });
        connect(&sheet, &CreateAgentSheetModel::created, this, [&](const QString &name) {
            events.append(name);
            page.setAgents(m_chat->agents());
            page.setEditingAgent(AgentSplitView::EditingAgent::named(name));
        });
        const SuggestionPrompts::AgentTemplate &writer =
                SuggestionPrompts::agentTemplates().first();
        sheet.pickTemplate(writer.id);
        QCOMPARE(sheet.displayName(), u"Copy Writer"_qs);
        sheet.create();
        QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList {u"dismiss"_qs, u"copy-writer"_qs}), 10000);
        const QJsonObject body = lastCreateBody();
        QCOMPARE(body.value(u"display_name"_qs).toString(), u"Copy Writer"_qs);
        QCOMPARE(body.value(u"prompt"_qs).toString(), writer.systemPrompt.resolved());
        // The new agent inherits no MCP server and gets none of its own.
        QCOMPARE(body.value(u"config"_qs),
                 QJsonValue(
                         QJsonObject {{u"mcp_servers"_qs, QJsonObject {{u"inherit"_qs, false}}}}));
        for (const char *absent : {"avatar", "memory", "commands", "skills"})
            QVERIFY2(!body.contains(QLatin1String(absent)), absent);
        QCOMPARE(page.selectedID(), std::optional(u"copy-writer"_qs));
        QCOMPARE(page.detailFace(), AgentSplitView::DetailFace::editor);
        page.setEditingAgent(std::nullopt);

        // Taken.
        CreateAgentSheetModel again;
        again.setViewModel(m_chat.get());
        again.pickTemplate(writer.id);
        again.create();
        QTRY_VERIFY_WITH_TIMEOUT(!again.isCreating(), 10000);
        QCOMPARE(again.errorLine(), qtTrId("Agent.DisplayName.Error.Taken"));
        QCOMPARE(again.displayName(), u"Copy Writer"_qs);
        QVERIFY(again.advancedToName());
        wait(m_chat->chatAgents()->deleteAgent(u"copy-writer"_qs));
    }

    // The sheet as drawn: a slow answer while Return is pressed again sends
    // one request; a refusal of 10,000 characters is shown, wrapped, and
    // the sheet stays responsive.
    void createSheetView()
    {
        test::WarningCollector::install();
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(showSheetWindow(engine, window, true));
        QQuickItem *view = createSheetIn(engine, window);
        QVERIFY(view);
        auto *sheet = view->property("model").value<CreateAgentSheetModel *>();
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentFromScratch"_qs), 20000);
        QCOMPARE(test::itemsNamed(window.contentItem(), u"createAgentGrid"_qs).size(), 1);
        QQuickItem *scratch = test::visibleItem(&window, u"createAgentFromScratch"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(scratch));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentNameField"_qs), 20000);
        // Back from the keys, Return as Space, then on again.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            test::visibleItem(&window, u"createAgentBack"_qs)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, key);
            QVERIFY2(!sheet->advancedToName(), key == Qt::Key_Return ? "Return" : "Space");
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentFromScratch"_qs),
                                     20000);
            sheet->startFromScratch();
            QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentBack"_qs), 20000);
        }
        QQuickItem *field = test::visibleItem(&window, u"createAgentNameField"_qs);
        field->forceActiveFocus();
        for (const char key : QByteArray("  Slow one "))
            QTest::keyClick(&window, key);
        QCOMPARE(sheet->displayName(), u"  Slow one "_qs);
        QVERIFY(!test::visibleItem(&window, u"createAgentTemplateName"_qs));

        m_engine.delayNext("POST", u"/agents"_qs, 5000);
        QSignalSpy created(sheet, &CreateAgentSheetModel::created);
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(sheet->isCreating());
        QTest::qWait(200);
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter);
        QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, 15000);
        QCOMPARE(m_engine.requests(u"/agents"_qs).size() >= 1, true);
        int posts = 0;
        for (const QJsonValue &value : m_engine.requests(u"/agents"_qs))
            posts += value.toObject().value(u"method"_qs).toString() == u"POST";
        QCOMPARE(posts, 1);
        const QJsonObject body = lastCreateBody();
        QCOMPARE(body.value(u"display_name"_qs).toString(), u"Slow one"_qs);
        QCOMPARE(body.value(u"prompt"_qs).toString(), u"You are a helpful assistant."_qs);
        wait(m_chat->chatAgents()->deleteAgent(created.first().first().toString()));

        // A long refusal under the field.
        const QString longText(10000, u'x');
        m_engine.failNext(
                "POST", u"/agents"_qs, 400,
                QJsonDocument(QJsonObject {{u"error"_qs, longText}, {u"code"_qs, u"other"_qs}})
                        .toJson(QJsonDocument::Compact));
        // A fresh sheet: the last one closed itself on success.
        delete view;
        view = createSheetIn(engine, window);
        QVERIFY(view);
        sheet = view->property("model").value<CreateAgentSheetModel *>();
        sheet->startFromScratch();
        sheet->setDisplayName(u"Another"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentNameField"_qs), 20000);
        sheet->create();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentError"_qs), 20000);
        QQuickItem *error = test::visibleItem(&window, u"createAgentError"_qs);
        QVERIFY(error->property("text").toString().contains(longText));
        QCOMPARE(error->property("wrapMode").toInt(), int(QTextOption::WrapAnywhere));
        QVERIFY(error->width() <= 520);
        QVERIFY(error->height() > 0);
        // Laid out as a few lines, the rest cut: not thousands of lines.
        QVERIFY(error->property("truncated").toBool());
        QVERIFY(error->property("lineCount").toInt() <= 6);
        QCOMPARE(sheet->displayName(), u"Another"_qs);
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // The starting points are one Tab stop, a grid of two columns the arrows
    // move through as the cells lie (no wrap at an edge, "Start from scratch"
    // the last cell); the cell with the keyboard is ringed, and read by its
    // name as focused; Tab comes back to it; Space picks it, and Back gives
    // the keyboard to it again.
    void createSheetGridFromTheKeys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // The cells: the templates, then "Start from scratch".
        const int cells = int(SuggestionPrompts::agentTemplates().size()) + 1;
        const int lastRowStart = (cells - 1) / 2 * 2;
        QTest::newRow("Right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("Left") << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 3;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 0;
        QTest::newRow("Left at the first column") << 2 << int(Qt::Key_Left) << 2;
        QTest::newRow("Right at the last column") << 1 << int(Qt::Key_Right) << 1;
        QTest::newRow("Up on the first row") << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("Down onto Start from scratch")
                << cells - 3 << int(Qt::Key_Down) << cells - 1;
        QTest::newRow("Down on the last row") << lastRowStart << int(Qt::Key_Down) << lastRowStart;
    }
    void createSheetGridFromTheKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(showSheetWindow(engine, window, true));
        std::unique_ptr<QQuickItem> view(createSheetIn(engine, window));
        QVERIFY(view);
        auto *sheet = view->property("model").value<CreateAgentSheetModel *>();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentFromScratch"_qs), 20000);
        QList<QQuickItem *> cells;
        for (const SuggestionPrompts::AgentTemplate &each : SuggestionPrompts::agentTemplates())
            cells.append(test::visibleItem(&window, u"createAgentTemplate_"_qs + each.id));
        cells.append(test::visibleItem(&window, u"createAgentFromScratch"_qs));
        QVERIFY(!cells.contains(nullptr));
        QQuickItem *cancel = test::visibleItem(&window, u"createAgentCancel"_qs);
        QVERIFY(cancel);

        cells.at(from)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key(key));
        QQuickItem *current = cells.at(to);
        QTRY_VERIFY_WITH_TIMEOUT(current->hasActiveFocus(), 5000);
        QVERIFY(test::ownRingShows(current));
        const bool wasActive = QAccessible::isActive();
        QAccessible::setActive(true);
        const auto restore = qScopeGuard([wasActive] { QAccessible::setActive(wasActive); });
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(current);
        QVERIFY(face);
        QVERIFY(face->state().focused);
        QCOMPARE(face->text(QAccessible::Name),
                 current->property("title").isValid() ? current->property("title").toString()
                                                      : qtTrId("Start from scratch"));
        // The pick step's stops: the grid's current cell, then Cancel.
        test::walkTabPathBothWays(&window, 2, [&](qsizetype stop) {
            QQuickItem *want = stop == 0 ? current : cancel;
            QVERIFY2(want->hasActiveFocus(),
                     qPrintable(u"stop %1 is not where the keyboard is"_qs.arg(stop)));
        });
        if (QTest::currentTestFailed())
            return;

        // Space picks the cell; back from the name step, the keyboard is on it.
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->advancedToName(), 5000);
        QCOMPARE(sheet->pickedTemplateName(),
                 current->property("title").isValid() ? current->property("title").toString()
                                                      : QString());
        QQuickItem *back = test::visibleItem(&window, u"createAgentBack"_qs);
        QVERIFY(back);
        back->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->advancedToName(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(current->hasActiveFocus(), 5000);
    }

    // The detail pane's scroll area, in a window too low for it: a region
    // named by the agent, which never reads as focused while a control in it
    // has the keyboard; the keys that control leaves scroll it, and never
    // move the list's selection; a control Tab moves to comes into view.
    void detailScrollAreaFromTheKeys()
    {
        test::WarningCollector::install();
        ShownSplitView shown;
        QVERIFY(showSplitView(shown, {1100, 420}));
        QQuickWindow &window = shown.window;
        QQuickItem *view = shown.view;
        auto *page = view->property("model").value<AgentSplitView *>();
        QVERIFY(page);
        page->requestSelection(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!page->detailIsLoading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentDetailProfile"_qs), 20000);
        QQuickItem *scroll = test::visibleItem(view, u"agentDetailScroll"_qs);
        QQuickItem *chat = test::visibleItem(view, u"agentDetailChat"_qs);
        QQuickItem *name = test::visibleItem(view, u"agentDetailName"_qs);
        QVERIFY(scroll && chat && name);
        QTRY_VERIFY_WITH_TIMEOUT(scroll->property("contentHeight").toReal() > scroll->height() + 80,
                                 20000);
        const auto selected = page->selectedID();
        chat->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(chat->hasActiveFocus());

        const bool wasActive = QAccessible::isActive();
        QAccessible::setActive(true);
        const auto restore = qScopeGuard([wasActive] { QAccessible::setActive(wasActive); });
        QAccessibleInterface *region = QAccessible::queryAccessibleInterface(scroll);
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(chat);
        QVERIFY(region && button);
        QCOMPARE(region->role(), QAccessible::Pane);
        QVERIFY(!name->property("text").toString().isEmpty());
        QCOMPARE(region->text(QAccessible::Name), name->property("text").toString());
        QVERIFY(!region->state().focused);
        QVERIFY(button->state().focused);

        const auto at = [scroll] { return scroll->property("contentY").toReal(); };
        const qreal bottom = scroll->property("contentHeight").toReal() - scroll->height();
        struct Step
        {
            Qt::Key key;
            std::function<bool(qreal)> lands;
        };
        for (const Step &step :
             {Step {Qt::Key_Down, [](qreal y) { return y > 0; }},
              Step {Qt::Key_End, [bottom](qreal y) { return qFuzzyCompare(y, bottom); }},
              Step {Qt::Key_Up, [bottom](qreal y) { return y < bottom; }},
              Step {Qt::Key_Home, [](qreal y) { return qFuzzyIsNull(y); }},
              Step {Qt::Key_PageDown, [](qreal y) { return y > 0; }}}) {
            QTest::keyClick(&window, step.key);
            QVERIFY2(
                    step.lands(at()),
                    qPrintable(u"key %1: at %2 of %3"_qs.arg(int(step.key)).arg(at()).arg(bottom)));
            QVERIFY(chat->hasActiveFocus());
            QCOMPARE(page->selectedID(), selected);
        }

        // Back at the top, the last starter prompt Tab moves to comes into view.
        QTest::keyClick(&window, Qt::Key_Home);
        QList<QQuickItem *> cards;
        for (QQuickItem *card : test::itemsNamed(view, u"agentStarterPromptCard"_qs))
            if (card->isVisible())
                cards.append(card);
        QVERIFY(!cards.isEmpty());
        QQuickItem *last = cards.last();
        const QRectF viewport =
                scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
        QVERIFY(!viewport.contains(last->mapRectToScene(last->boundingRect())));
        last->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(viewport.contains(last->mapRectToScene(last->boundingRect())),
                                 5000);
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // The name step's back arrow, as drawn in both appearances: a glyph a person can see and
    // aim at (about as tall as a 12-point symbol) that stands out from the sheet by at least
    // 3:1, as a control's glyph must.
    void createSheetBackArrowVisible_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void createSheetBackArrowVisible()
    {
        QFETCH(int, appearance);
        design::Theme::shared().setAppearanceOverride(appearance);
        const auto lift = qScopeGuard([] { design::Theme::shared().setAppearanceOverride(-1); });
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(showSheetWindow(engine, window));
        std::unique_ptr<QQuickItem> view(createSheetIn(engine, window));
        QVERIFY(view);
        view->property("model").value<CreateAgentSheetModel *>()->startFromScratch();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"createAgentBack"_qs), 20000);
        QQuickItem *back = test::visibleItem(&window, u"createAgentBack"_qs);
        // The step may still be coming in (faded) on a busy machine: the
        // arrow as it is once drawn whole.
        QString drawn;
        QTRY_VERIFY2_WITH_TIMEOUT(
                test::glyphReads(window, *back, design::Theme::shared().vdSurface(), drawn),
                qPrintable(drawn), 20000);
    }

    // The rows as drawn: kinds, counts, memory mark, dividers, the menu's
    // removal rules and the alert; "No matches"; the default agent's pane
    // with its profile and starter prompts (a card sends its prompt); a
    // named agent's configuration.
    void listAndPaneView()
    {
        m_engine.controlCall("POST", u"/control/agents"_qs,
                             R"({"name":"tuned","display_name":"Tuned","prompt":"t",
                                 "builtin":true,"override":true,
                                 "skills":[{"name":"web"},{"name":"pdf"},{"name":"Notes"}],
                                 "commands":{"a":"A","b":"B"},"has_memory":true})");
        wait(m_chat->chatAgents()->loadAgents());
        test::WarningCollector::install();
        ShownSplitView shown;
        QVERIFY(showSplitView(shown, {1100, 760}, m_chat->agents()));
        QQuickWindow &window = shown.window;
        QQuickItem *view = shown.view;
        auto *page = view->property("model").value<AgentSplitView *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->defaultCapacity().has_value(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentRow_writer"_qs), 20000);
        const auto rowText = [view](const QString &row, const QString &part) {
            QQuickItem *item = test::itemNamed(test::visibleItem(view, row), part);
            return item ? item->property("text").toString() : QString();
        };
        QCOMPARE(rowText(u"agentRow_default"_qs, u"agentRowKind"_qs), qtTrId("General Agent"));
        QCOMPARE(rowText(u"agentRow_default"_qs, u"agentRowSkills"_qs),
                 QString::number(page->defaultCapacity()->skills));
        QCOMPARE(rowText(u"agentRow_writer"_qs, u"agentRowKind"_qs), qtTrId("Custom"));
        QCOMPARE(rowText(u"agentRow_tuned"_qs, u"agentRowSkills"_qs), u"3"_qs);
        QCOMPARE(rowText(u"agentRow_tuned"_qs, u"agentRowCommands"_qs), u"2"_qs);
        QVERIFY(test::visibleItem(test::visibleItem(view, u"agentRow_tuned"_qs),
                                  u"agentRowMemory"_qs));
        QVERIFY(!test::visibleItem(test::visibleItem(view, u"agentRow_reader"_qs),
                                   u"agentRowMemory"_qs));
        QCOMPARE(rowText(u"agentRow_zzz"_qs, u"agentRowKind"_qs), qtTrId("Builtin"));
        QCOMPARE(rowText(u"agentRow_tuned"_qs, u"agentRowKind"_qs), qtTrId("Customized"));
        // The last row has no divider below it.
        QVERIFY(!test::visibleItem(test::visibleItem(view, u"agentRow_writer"_qs),
                                   u"agentRowDivider"_qs));
        QVERIFY(test::visibleItem(test::visibleItem(view, u"agentRow_reader"_qs),
                                  u"agentRowDivider"_qs));

        // The context menu: removal only where allowed, then the alert.
        const auto openMenu = [&](const QString &row) -> QQuickItem * {
            QQuickItem *item = test::visibleItem(view, row);
            QTest::mouseClick(&window, Qt::RightButton, {}, test::centreOf(item));
            QTest::qWaitFor([&] { return test::visibleItem(&window, u"agentRowMenuEdit"_qs); },
                            10000);
            // A click during the menu's opening transition, or before its items
            // are laid out, lands beside them: wait until it is open and drawn.
            if (QQuickItem *edit = test::visibleItem(&window, u"agentRowMenuEdit"_qs)) {
                QObject *menu = edit->property("menu").value<QObject *>();
                QTest::qWaitFor([&] { return menu && menu->property("opened").toBool(); }, 10000);
            }
            (void)window.grabWindow();
            return test::visibleItem(&window, u"agentRowMenuRemove"_qs);
        };
        const auto closeMenu = [&] {
            QTest::keyClick(&window, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"agentRowMenuEdit"_qs), 20000);
        };
        QVERIFY(!openMenu(u"agentRow_default"_qs));
        closeMenu();
        QVERIFY(!openMenu(u"agentRow_zzz"_qs));
        closeMenu();
        QQuickItem *reset = openMenu(u"agentRow_tuned"_qs);
        QVERIFY(reset);
        QCOMPARE(reset->property("text").toString(), qtTrId("Reset to Default"));
        closeMenu();
        QQuickItem *remove = openMenu(u"agentRow_reader"_qs);
        QVERIFY(remove);
        QCOMPARE(remove->property("text").toString(), qtTrId("Delete"));
        QSignalSpy deletions(page, &AgentSplitView::deleteAgent);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(remove));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"agentsRemovalConfirm"_qs), 20000);
        QObject *alert = view->findChild<QObject *>(u"agentsRemovalAlert"_qs);
        QVERIFY(alert);
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        (void)window.grabWindow();
        QCOMPARE(alert->property("title").toString(), qtTrId("Delete Agent"));
        QCOMPARE(
                test::visibleItem(&window, u"agentsRemovalMessage"_qs)->property("text").toString(),
                qtTrId("This agent and its configuration will be permanently removed."));
        QCOMPARE(deletions.count(), 0);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          test::centreOf(test::visibleItem(&window, u"agentsRemovalConfirm"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(deletions.count(), 1, 20000);
        QCOMPARE(AgentSplitView::agentFromVariant(deletions.first().first()).name, u"reader"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"agentsRemovalConfirm"_qs), 20000);

        // The default agent's pane: profile, four starter prompts; a card
        // sends its prompt.
        page->requestSelection(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!page->detailIsLoading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentDetailProfile"_qs), 20000);
        QVERIFY(test::visibleItem(view, u"agentCategoryChip"_qs));
        QVERIFY(test::visibleItem(view, u"agentDetailDescription"_qs));
        QList<QQuickItem *> cards;
        for (QQuickItem *card : test::itemsNamed(view, u"agentStarterPromptCard"_qs))
            if (card->isVisible())
                cards.append(card);
        QCOMPARE(cards.size(), 4);
        QSignalSpy prompts(page, &AgentSplitView::startChatWithPrompt);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(cards.first()));
        QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 20000);
        QCOMPARE(prompts.first().at(1).toString(), cards.first()->property("prompt").toString());
        QVERIFY(prompts.first().at(1).toString() != cards.first()->property("title").toString());
        QVERIFY(test::visibleItem(view, u"agentDetailConfiguration"_qs)); // its button

        // A named agent's configuration.
        page->requestSelection(u"writer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->detailSnapshot() && page->detailSnapshot()->id == u"writer",
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentDetailExamples"_qs), 20000);
        QQuickItem *configure = test::visibleItem(view, u"agentDetailConfiguration"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(configure));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentDetailConfigurationBox"_qs), 20000);
        QStringList values;
        for (QQuickItem *value : test::itemsNamed(view, u"agentConfigValue"_qs))
            values.append(value->property("text").toString());
        QCOMPARE(values.size(), 4);
        QCOMPARE(values.at(0), u"Large"_qs);
        QCOMPARE(values.at(1), u"ja"_qs);
        QVERIFY(values.at(3).startsWith(u'/'));
        QVERIFY(test::visibleItem(view, u"agentDetailPromptCard"_qs));

        // A search that finds nothing.
        page->setSearchText(u"nothing like it"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentListNoMatches"_qs), 20000);
        page->setSearchText(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view, u"agentListNoMatches"_qs), 20000);
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
        wait(m_chat->chatAgents()->deleteAgent(u"tuned"_qs));
    }

    // The list column from the keyboard and a screen reader: the filters
    // read as one named group of choices, each chosen by Return or Enter as
    // by Space; the Chat button of the row under the pointer is named and
    // pressed by Return.
    void listColumnFromTheKeys()
    {
        test::WarningCollector::install();
        ShownSplitView shown;
        QVERIFY(showSplitView(shown));
        QQuickWindow &window = shown.window;
        QQuickItem *view = shown.view;
        auto *page = view->property("model").value<AgentSplitView *>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentRow_writer"_qs), 20000);

        QCOMPARE(test::segmentsGroupName(test::visibleItem(view, u"agentFilterChips"_qs)),
                 qtTrId("Agents.Filter"));
        struct Press
        {
            const char *filter;
            Qt::Key key;
        };
        for (const Press &press :
             {Press {"official", Qt::Key_Return}, Press {"all", Qt::Key_Enter},
              Press {"official", Qt::Key_Space}, Press {"all", Qt::Key_Return}}) {
            const QString filter = QString::fromLatin1(press.filter);
            QQuickItem *chip = test::visibleItem(view, u"agentFilter_"_qs + filter);
            QVERIFY2(chip, press.filter);
            chip->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window, press.key);
            QCOMPARE(page->filterName(), filter);
            QVERIFY(chip->property("accessibleChecked").toBool());
        }
        // One Tab stop, the chosen chip; the arrow keys choose the chip
        // beside it, round the ends, and take the keyboard (and its ring)
        // along.
        QQuickItem *all = test::visibleItem(view, u"agentFilter_all"_qs);
        QQuickItem *official = test::visibleItem(view, u"agentFilter_official"_qs);
        QVERIFY(all && official);
        all->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        QVERIFY(window.activeFocusItem() != official);
        QVERIFY(window.activeFocusItem() != all);
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(window.activeFocusItem(), all);
        const QList<std::tuple<Qt::Key, QString>> arrows = {
                {Qt::Key_Right, u"official"_qs}, {Qt::Key_Right, u"all"_qs},
                {Qt::Key_Left, u"official"_qs},  {Qt::Key_Up, u"all"_qs},
                {Qt::Key_Down, u"official"_qs},
        };
        for (const auto &[key, filter] : arrows) {
            QTest::keyClick(&window, key);
            QCOMPARE(page->filterName(), filter);
            QQuickItem *chosen = filter == u"all"_qs ? all : official;
            QCOMPARE(window.activeFocusItem(), chosen);
            QVERIFY(chosen->property("visualFocus").toBool());
            QVERIFY(chosen->property("accessibleChecked").toBool());
        }
        // Official chosen: Tab leaves the group, Backtab comes back to it.
        QTest::keyClick(&window, Qt::Key_Tab);
        QVERIFY(window.activeFocusItem() != all && window.activeFocusItem() != official);
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(window.activeFocusItem(), official);
        official->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Backtab);
        QVERIFY(window.activeFocusItem() != all);
        all->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(page->filterName(), u"all"_qs);

        // Back on all, the list lays its rows out again on the next frame.
        // Until then a row made before may stand where the pointer is, and
        // the keyboard given to its button goes back with it: the pointer
        // and the keyboard go to Writer's Chat once it stays there.
        QQuickItem *row = nullptr;
        QQuickItem *chat = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    row = test::visibleItem(view, u"agentRow_writer"_qs);
                    if (!row)
                        return false;
                    QTest::mouseMove(&window, test::centreOf(row));
                    chat = test::visibleItem(row, u"agentRowChat"_qs);
                    if (chat && !chat->hasActiveFocus())
                        chat->forceActiveFocus(Qt::TabFocusReason);
                    return chat && chat->hasActiveFocus();
                }(),
                20000);
        // Among the rows, the button says whose chat it opens.
        QCOMPARE(accessibleName(chat), qtTrId("AgentRow.ChatWith").arg(u"Writer"_qs));
        QSignalSpy chats(page, &AgentSplitView::startChat);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(chats.count(), 1);
        QCOMPARE(AgentSplitView::agentFromVariant(chats.first().first()).name, u"writer"_qs);
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // A configuration in the narrowest pane the window leaves, in each
    // language: a long text card's title keeps clear of its View full and
    // Copy buttons and is read whole, and a skill name longer than its box
    // is cut at the box's edge, whole on hover.
    void configurationInANarrowPane_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << u"en"_qs;
        QTest::newRow("Japanese") << u"ja"_qs;
    }
    void configurationInANarrowPane()
    {
        QFETCH(QString, language);
        const QString longSkill = u"research-assistant-for-the-whole-marketing-team"_qs;
        m_engine.controlCall(
                "POST", u"/control/agents"_qs,
                QJsonDocument(QJsonObject {{u"name"_qs, u"planner"_qs},
                                           {u"display_name"_qs, u"Planner"_qs},
                                           {u"prompt"_qs, QString(1300, u'p')},
                                           {u"memory"_qs, QString(1300, u'm')},
                                           {u"skills"_qs,
                                            QJsonArray {QJsonObject {{u"name"_qs, u"pdf"_qs}},
                                                        QJsonObject {{u"name"_qs, longSkill}}}}})
                        .toJson(QJsonDocument::Compact));
        wait(m_chat->chatAgents()->loadAgents());
        const auto removePlanner =
                qScopeGuard([this] { wait(m_chat->chatAgents()->deleteAgent(u"planner"_qs)); });
        const test::LanguageScope translated(language);
        test::WarningCollector::install();
        ShownSplitView shown;
        // The window's minimum, less the sidebar.
        QVERIFY(showSplitView(shown, {610, 470}, m_chat->agents()));
        QQuickWindow &window = shown.window;
        QQuickItem *view = shown.view;
        auto *page = view->property("model").value<AgentSplitView *>();
        QVERIFY(page);
        page->requestSelection(u"planner"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->detailSnapshot() && page->detailSnapshot()->id == u"planner"
                                         && !page->detailIsLoading(),
                                 20000);
        QQuickItem *configure = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (configure = test::visibleItem(view, u"agentDetailConfiguration"_qs)), 20000);
        configure->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view, u"agentDetailConfigurationBox"_qs), 20000);
        (void)window.grabWindow();

        for (const QString &card : {u"agentDetailPromptCard"_qs, u"agentDetailMemoryCard"_qs}) {
            QQuickItem *item = test::visibleItem(view, card);
            QVERIFY2(item, qPrintable(card));
            QQuickItem *title = test::visibleItem(item, u"longTextTitle"_qs);
            QVERIFY(title);
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(card));
            QVERIFY2(title->property("contentWidth").toReal() <= title->width() + 1,
                     qPrintable(card));
            for (const QString &button : {u"longTextViewFull"_qs, u"longTextCopy"_qs}) {
                QQuickItem *control = test::visibleItem(item, button);
                QVERIFY2(control, qPrintable(card + u' ' + button));
                QVERIFY2(!overlapping(title, control), qPrintable(card + u' ' + button));
                QVERIFY2(control->mapRectToItem(item,
                                                QRectF(0, 0, control->width(), control->height()))
                                         .right()
                                 <= item->width() + 0.5,
                         qPrintable(card + u' ' + button));
            }
        }
        QQuickItem *skills = test::visibleItem(view, u"agentDetailSkills"_qs);
        QVERIFY(skills);
        const QList<QQuickItem *> chips = test::itemsNamed(skills, u"agentSkillChip"_qs);
        QCOMPARE(chips.size(), 2);
        for (QQuickItem *chip : chips) {
            QQuickItem *flow = chip->parentItem();
            const QRectF box =
                    chip->mapRectToItem(flow, QRectF(0, 0, chip->width(), chip->height()));
            QVERIFY2(box.right() <= flow->width() + 0.5,
                     qPrintable(u"%1 ends at %2 in a box %3 wide"_qs
                                        .arg(chip->property("modelData").toString())
                                        .arg(box.right())
                                        .arg(flow->width())));
        }
        delete view;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // The full text in a window at its smallest and in a taller one: the sheet is centred
    // with room above and below, never flush against the window's top.
    void fullTextSheetCentred_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("smallest window") << 500;
        QTest::newRow("tall window") << 900;
    }
    void fullTextSheetCentred()
    {
        QFETCH(int, height);
        test::WarningCollector::install();
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, height);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QVariantMap payload {
                {u"id"_qs, QUuid::createUuid().toString()},
                {u"title"_qs, u"System Prompt"_qs},
                {u"text"_qs, QString(u"Always check the brand voice. "_qs).repeated(400)}};
        QQuickItem *host = test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nItem { id: host; anchors.fill: parent\n"
                u" property var payload: null\n"
                u" AgentFullTextSheet { payload: host.payload } }"_qs,
                window.contentItem(), this, {{u"payload"_qs, payload}});
        QVERIFY(host);
        QObject *popup = host->findChild<QObject *>(u"agentFullTextSheet"_qs);
        QVERIFY(popup);
        QVERIFY(QMetaObject::invokeMethod(popup, "open"));
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 20000);
        QQuickItem *sheet = popup->property("background").value<QQuickItem *>();
        QVERIFY(sheet);
        (void)window.grabWindow();
        const QRectF box = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
        const double above = box.top();
        const double below = window.height() - box.bottom();
        QVERIFY2(above >= 12 && below >= 12,
                 qPrintable(u"%1 above, %2 below"_qs.arg(above).arg(below)));
        QVERIFY2(std::abs(above - below) <= 1,
                 qPrintable(u"%1 above, %2 below"_qs.arg(above).arg(below)));
        delete host;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // The full-text sheet keeps the reader's selection while refreshes
    // bring the same text, and takes a new text when it changes.
    void fullTextSheetKeepsSelection()
    {
        test::WarningCollector::install();
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(showSheetWindow(engine, window));
        const QString text = u"First line of the prompt.\nSecond line."_qs;
        const auto payload = [](const QString &body) {
            return QVariantMap {{u"id"_qs, QUuid::createUuid().toString()},
                                {u"title"_qs, u"System Prompt"_qs},
                                {u"text"_qs, body}};
        };
        QQuickItem *host = test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nItem { id: host; anchors.fill: parent\n"
                u" property var payload: null\n"
                u" AgentFullTextSheet { id: sheet; payload: host.payload } }"_qs,
                window.contentItem(), this, {{u"payload"_qs, payload(text)}});
        QVERIFY(host);
        QObject *popup = host->findChild<QObject *>(u"agentFullTextSheet"_qs);
        QVERIFY(popup);
        QVERIFY(QMetaObject::invokeMethod(popup, "open"));
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"fullTextArea"_qs), 20000);
        QQuickItem *area = test::visibleItem(&window, u"fullTextArea"_qs);
        QCOMPARE(area->property("text").toString(), text);
        QVERIFY(area->property("readOnly").toBool());
        // A screen reader reads the text area by the sheet's title.
        QCOMPARE(accessibleName(area), u"System Prompt"_qs);
        QVERIFY(QMetaObject::invokeMethod(area, "select", Q_ARG(int, 6), Q_ARG(int, 10)));
        QCOMPARE(area->property("selectedText").toString(), u"line"_qs);
        host->setProperty("payload", payload(text));
        QCOMPARE(area->property("selectedText").toString(), u"line"_qs);
        host->setProperty("payload", payload(u"Another text"_qs));
        QCOMPARE(area->property("text").toString(), u"Another text"_qs);
        QCOMPARE(area->property("selectedText").toString(), QString());
        delete host;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }
};

QTEST_MAIN(TestAgentsPageE2E)
#include "tst_agents_page_e2e.moc"
