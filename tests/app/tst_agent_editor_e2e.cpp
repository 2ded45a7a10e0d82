/*
 * Drives AgentEditorViewModel over HTTP against a stub engine and a stub cloud, and checks the
 * form, the requests and the files on disk after loads, saves and failures. The stubs start once
 * and keep what tests store in them, while init() gives each test a new view model and
 * coordinator. Tests that save the writer agent begin with loadWriterForSave(), which clears the
 * recorded requests and log lines after its load, so what they see next comes from the save. Late
 * replies are staged by holding a request in the engine, moving the editor on, then releasing it.
 */
#include "app/agents/editor/AgentEditorViewModel.h"
#include "chat/model/AgentDisplayNameError.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "engine/agents/AgentEditorClient.h"
#include "platform/Paths.h"
#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubCloudProcess;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// Messages of the editor's log category, in order. Tests compare the whole list, so one extra line
// fails them.
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

// Keeps the editor's messages whatever their type and passes other categories on to the handler
// that was installed before.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "run.morvane.quillmar.agenteditor") == 0)
        g_lines.append(text);
    else if (g_previous)
        g_previous(type, context, text);
}

// QJsonObject keeps its keys sorted, so two objects with the same content give the same text
// whatever order their keys were written in.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Text that is not a JSON object gives an empty object, so a bad body shows up as missing fields
// in the checks that follow.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Makes the parent folders first. A failed open is recorded as a test failure but returns from
// this helper only; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// With this overload beside the one for bytes, parse() can wrap a request body whether it comes as
// text or as an object.
QJsonObject parse(const QJsonObject &object)
{
    return object;
}

// The values here are repeated in the expectations of namedAgentLoads() and aNamedAgentSaves(), so
// change them together. The model tier "small" is one the editor does not know, which exercises
// its fallback to inherit; the effort tier "max" is known and is kept.
const QByteArray writerAgent = R"({
    "name": "writer", "display_name": "Writer", "prompt": "Write well",
    "commands": {"outline": "Make an outline", "draft": "Write a draft"},
    "skills": [{"name": "pdf"}],
    "config": {
        "cwd": "~/docs",
        "tools": {"deny": ["Bash"]},
        "auto_approve": true,
        "mcp_servers": {"inherit": false, "servers": {"alpha": {"command": "alpha-mcp"}}},
        "agent": {"model_tier": "small", "effort_tier": "max", "response_detail": "detailed"},
        "watch": [{"path": "~/docs/inbox", "glob": "*.md"}],
        "heartbeat": {"every": "2h", "model": "quill-small"}
    }})";

} // namespace

// Several slots rest on data posted in initTestCase(), so a change to the skills, servers or
// capabilities there reaches more than one test.
class TestAgentEditorE2E : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    StubCloudProcess m_cloud;
    QString m_key;

    QString engineHome() const { return platform::Paths::engineHome(); }

    // Waits until the key is stored before making the client, so the first cloud request already
    // has an account behind it.
    std::shared_ptr<MorvaneClient> cloudClient()
    {
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setAPIKey(m_key));
        return std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth);
    }

    // The view model holds a raw pointer to this coordinator. Members are destroyed in reverse
    // order, so with the coordinator declared first, m_vm goes before it when the test object
    // ends.
    std::unique_ptr<AgentConfigCoordinator> m_coordinator;
    std::unique_ptr<AgentEditorViewModel> m_vm;

    // Builds an editor for the engine on the given port. The coordinator stays in the member
    // because the view model does not own it; the port is a parameter so that theEngineDown() can
    // point at one where nothing listens.
    std::unique_ptr<AgentEditorViewModel> editorOn(int port)
    {
        m_coordinator = std::make_unique<AgentConfigCoordinator>(DaemonClient(port));
        return std::make_unique<AgentEditorViewModel>(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(port)), m_coordinator.get());
    }

    // The engine's requests since the last reset, as "METHOD path", leaving
    // out the load's reads.
    QStringList saveRequests()
    {
        QStringList out;
        for (const QJsonValue &value : m_engine.requests()) {
            const QJsonObject request = value.toObject();
            const QString path = request.value(u"path").toString();
            // The trailing slash lets "/agents/writer" through but not a bare "/agents", and
            // "/skills/disabled" passes where "/skills" does not. A load's GET of one agent does
            // pass, so callers clear the requests after loading.
            if (path.startsWith(u"/agents/"_qs) || path.startsWith(u"/config/reload"_qs)
                || path.startsWith(u"/skills/disabled"_qs)
                || path.startsWith(u"/mcp/default-disabled"_qs))
                out.append(request.value(u"method").toString() + u' ' + path + u' '
                           + request.value(u"body").toString());
        }
        return out;
    }

    // Puts the stored writer back to its first state, since a save in an earlier test may have
    // changed it. Its cwd is ~/docs, and aDeletedFolderStopsTheSave() shows that a save stops on a
    // missing folder, so that folder is made too.
    void seedWriter()
    {
        m_engine.controlCall("POST", u"/control/agents"_qs, writerAgent);
        QVERIFY(QDir().mkpath(QDir::homePath() + u"/docs"_qs));
    }

    // Leaves the editor on a clean writer form with nothing recorded. The clearing comes after the
    // load because the load itself sends a GET for the agent and logs the unknown model tier, and
    // both would upset the exact comparisons in the save tests.
    void loadWriterForSave()
    {
        seedWriter();
        wait(m_vm->load(u"writer"_qs));
        QCOMPARE(m_vm->error(), std::nullopt);
        m_engine.clearRequests();
        g_lines.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before any editor exists, so no message of its category is missed.
        g_previous = qInstallMessageHandler(collect);
        QVERIFY(m_engine.start());
        QVERIFY(m_cloud.start());
        // The certificate file is known once the cloud stub runs, and the variable is set before
        // cloudClient() makes its first client.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        m_key = m_cloud.addAccount(u"ann@example.test"_qs, u"secret pw"_qs);
        QVERIFY(!m_key.isEmpty());

        m_engine.controlCall("POST", u"/control/agents"_qs, writerAgent);
        m_engine.controlCall("POST", u"/control/agents"_qs, R"({"name":"reader","prompt":"Read"})");
        m_engine.controlCall("POST", u"/control/skills"_qs,
                             R"({"skills":[{"name":"web","description":"Browse","source":"bundled"},
                              {"name":"pdf","description":"PDFs","source":"bundled"},
                              {"name":"Notes","description":"N","source":"local"}]})");
        // The engine's own MCP servers: beta is switched off; the default
        // agent must not use gamma; pdf is off for it.
        QNetworkAccessManager network;
        // Waits up to 20 seconds for the reply and checks it, so each change is accepted before
        // the next request goes out.
        const auto send = [&](const QByteArray &verb, const QString &path, const QByteArray &body) {
            QNetworkRequest request(QUrl(m_engine.baseUrl().toString() + path));
            request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
            QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            reply->deleteLater();
        };
        // The three servers cover three cases: alpha is on, beta is off for the whole engine and
        // so is missing from the editor's list, and gamma is listed but turned off for the default
        // agent by the next call.
        send("PATCH", u"/config"_qs,
             R"({"mcp_servers":{"alpha":{"command":"a"},"beta":{"command":"b","disabled":true},"gamma":{"command":"g"}}})");
        send("POST", u"/mcp/default-disabled"_qs, R"({"server":"gamma"})");
        send("POST", u"/skills/disabled"_qs, R"({"skill":"pdf"})");
        // These capabilities switch on the per-agent MCP, default folder and response detail
        // flags. None is given for the default agent's skill denylist, and namedAgentLoads()
        // expects that flag to be false.
        m_engine.controlCall(
                "POST", u"/control/status"_qs,
                R"({"capabilities":["per_agent_mcp_scope","agent_default_cwd_v1","agent_response_detail_v1"]})");
    }

    void init()
    {
        // The agents, skills and config from initTestCase() outlive this reset: namedAgentLoads()
        // reads them after it. What a save has stored is therefore not to be taken as undone here.
        m_engine.reset();
        m_vm = editorOn(m_engine.port());
        g_lines.clear();
    }

    void namedAgentLoads()
    {
        // The checklist is read from this file and not from the engine's answer, so it must be on
        // disk before the load.
        writeFile(engineHome() + u"/agents/writer/HEARTBEAT.md"_qs, "- check the inbox\n");
        m_vm->setMorvaneClient(cloudClient());
        wait(m_vm->load(u"writer"_qs));
        QCOMPARE(m_vm->error(), std::nullopt);
        QVERIFY(!m_vm->isLoading());
        QCOMPARE(m_vm->displayName(), u"Writer"_qs);
        QCOMPARE(m_vm->prompt(), u"Write well"_qs);
        QCOMPARE(m_vm->cwd(), u"~/docs"_qs);
        QCOMPARE(m_vm->toolsMode(), AgentEditorViewModel::ToolsMode::deny);
        QCOMPARE(m_vm->toolsList(), u"Bash"_qs);
        QCOMPARE(m_vm->approvalMode(), AgentEditorViewModel::ApprovalMode::alwaysApprove);
        // An empty tier stands for inherit, which is where the unknown "small" ends up.
        QCOMPARE(m_vm->modelTier(), QString());
        QCOMPARE(m_vm->effortTier(), u"max"_qs);
        QCOMPARE(m_vm->responseDetail(), u"detailed"_qs);
        QCOMPARE(g_lines,
                 QStringList {u"[AgentEditor] Unknown model_tier small from daemon — picker falls "
                              u"back to inherit"_qs});
        // The commands come out by name, so "draft" is first although writerAgent lists "outline"
        // first.
        QCOMPARE(m_vm->commands().size(), 2);
        QCOMPARE(m_vm->commands().first().name, u"draft"_qs);
        QCOMPARE(m_vm->attachedSkillNames(), QSet<QString> {u"pdf"_qs});
        QStringList skills;
        for (const SkillSummary &skill : m_vm->availableSkillNames())
            skills.append(skill.name);
        // Posted as web, pdf, Notes and shown sorted by name. The list holds the engine's whole
        // set, not just the one skill that is attached.
        QCOMPARE(skills, (QStringList {u"Notes"_qs, u"pdf"_qs, u"web"_qs}));
        QCOMPARE(m_vm->allMCPServerNames(), (QStringList {u"alpha"_qs, u"gamma"_qs}));
        // The agent does not inherit and names only alpha itself, so gamma is offered but not
        // enabled.
        QCOMPARE(m_vm->enabledMCPServers(), QSet<QString> {u"alpha"_qs});
        QVERIFY(m_vm->supportsPerAgentMCPScope());
        QVERIFY(m_vm->supportsAgentDefaultCWD());
        QVERIFY(m_vm->supportsResponseDetail());
        QVERIFY(!m_vm->supportsDefaultAgentSkillDenylist());
        QStringList models;
        for (const ModelInfo &model : m_vm->availableModels())
            models.append(model.id);
        QCOMPARE(models, (QStringList {u"open-mini"_qs, u"quill-small"_qs, u"quill-large"_qs}));
        QCOMPARE(m_vm->watchEntries().size(), 1);
        QCOMPARE(m_vm->watchEntries().first().path, u"~/docs/inbox"_qs);
        QCOMPARE(m_vm->watchEntries().first().glob, u"*.md"_qs);
        QVERIFY(m_vm->heartbeatEnabled());
        QCOMPARE(m_vm->heartbeatEvery(), u"2h"_qs);
        QCOMPARE(m_vm->heartbeatModel(), u"quill-small"_qs);
        // writerAgent does not mention this setting, so true is the value an absent field gets.
        // aNamedAgentSaves() shows that the default is not written back either.
        QVERIFY(m_vm->heartbeatIsolatedSession());
        QCOMPARE(m_vm->heartbeatChecklist(), u"- check the inbox\n"_qs);
        QVERIFY(m_vm->snapshot().has_value());
        // The snapshot holds the form as it stands after the tier fallback, so replacing an
        // unknown tier does not count as an edit.
        QVERIFY(!m_vm->hasUnsavedChanges());
        // The agent's name went into the route as one segment.
        QCOMPARE(m_engine.lastRequest(u"/agents/writer"_qs)[u"method"].toString(), u"GET"_qs);
    }

    void defaultAgentLoads()
    {
        writeFile(engineHome() + u"/MEMORY.md"_qs, "Ann likes tea.");
        wait(m_vm->loadDefaultAgent());
        QVERIFY(m_vm->isDefaultAgent());
        QCOMPARE(m_vm->memory(), u"Ann likes tea."_qs);
        QVERIFY(QFile::exists(engineHome() + u"/memory/MEMORY.md"_qs));
        QVERIFY(!QFile::exists(engineHome() + u"/MEMORY.md"_qs));
        QCOMPARE(m_vm->disabledSkillNames(), QSet<QString> {u"pdf"_qs});
        QVERIFY(!m_vm->isSkillEnabled(u"pdf"_qs));
        QVERIFY(m_vm->isSkillEnabled(u"web"_qs));
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), QSet<QString> {u"gamma"_qs});
        // gamma stays in the list although it is off for this agent, so that it can be turned on
        // again. beta is left out, being off for the engine.
        QCOMPARE(m_vm->allMCPServerNames(), (QStringList {u"alpha"_qs, u"gamma"_qs}));
        QVERIFY(m_vm->supportsResponseDetail());
        // The default agent is not fetched as a named agent; its form is put together from the
        // memory file and the engine's lists.
        QVERIFY(m_engine.requests(u"/agents/Default"_qs).isEmpty());
        QVERIFY(m_vm->snapshot().has_value());
        QCOMPARE(m_vm->error(), std::nullopt);
    }

    void aFailedSkillsListLeavesItsMessage()
    {
        // Fails one matching request with a 500. The message then joins the editor's own prefix
        // with the engine's text.
        m_engine.failNext(u"GET"_qs, u"/skills"_qs, 500, R"({"error":"skills are broken"})");
        wait(m_vm->load(u"writer"_qs));
        QVERIFY(m_vm->error().has_value());
        QVERIFY2(m_vm->error()->startsWith(u"Could not load skills list: "_qs),
                 qPrintable(*m_vm->error()));
        QVERIFY(m_vm->error()->contains(u"skills are broken"_qs));
        QVERIFY(m_vm->availableSkillNames().isEmpty());
        // The load went on.
        QCOMPARE(m_vm->allMCPServerNames(), (QStringList {u"alpha"_qs, u"gamma"_qs}));
        QVERIFY(m_vm->heartbeatEnabled());
        QVERIFY(m_vm->snapshot().has_value());
        QVERIFY(!m_vm->isLoading());
    }

    void theEngineDown()
    {
        // Listening for a moment yields a port that was free; once the probe is closed, nothing
        // answers there and connections are refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int closedPort = probe.serverPort();
        probe.close();
        m_vm = editorOn(closedPort);
        wait(m_vm->load(u"writer"_qs));
        QVERIFY(m_vm->error().has_value());
        QVERIFY(!m_vm->isLoading());
        // A named agent that could not be fetched gets no snapshot, so there is no state to
        // compare edits with. The default agent below does get one, since its memory comes from
        // disk.
        QCOMPARE(m_vm->snapshot(), std::nullopt);
        QCOMPARE(m_vm->prompt(), QString());
        // The default agent loads its file all the same.
        writeFile(engineHome() + u"/memory/MEMORY.md"_qs, "kept");
        wait(m_vm->loadDefaultAgent());
        QCOMPARE(m_vm->memory(), u"kept"_qs);
        QVERIFY(m_vm->availableSkillNames().isEmpty());
        QVERIFY(m_vm->snapshot().has_value());
        QVERIFY(!m_vm->isLoading());
    }

    void aSupersededLoadLeavesTheNewFormAlone()
    {
        // Both agents get a checklist with different text, so a late writer load that touched the
        // form would show.
        writeFile(engineHome() + u"/agents/writer/HEARTBEAT.md"_qs, "writer's list");
        writeFile(engineHome() + u"/agents/reader/HEARTBEAT.md"_qs, "reader's list");
        m_engine.hold(u"writer"_qs, u"GET"_qs, u"/agents/writer"_qs);
        // The task starts running at the call and stays suspended on the held reply while the test
        // goes on.
        QCoro::Task<> first = m_vm->load(u"writer"_qs);
        // The second load must not start before the first one's request has reached the engine, or
        // there would be no late reply to test.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.requests(u"/agents/writer"_qs).isEmpty(), 20000);
        wait(m_vm->load(u"reader"_qs));
        QCOMPARE(m_vm->agentName(), u"reader"_qs);
        // A copy, taken before the writer's reply is let go, to compare with the form after that
        // reply has been handled.
        const AgentEditorViewModel::FormSnapshot reader = *m_vm->snapshot();
        m_engine.release(u"writer"_qs);
        wait(std::move(first));
        QCOMPARE(m_vm->agentName(), u"reader"_qs);
        QCOMPARE(m_vm->prompt(), u"Read"_qs);
        QCOMPARE(m_vm->heartbeatChecklist(), u"reader's list"_qs);
        QVERIFY(m_vm->watchEntries().isEmpty());
        QVERIFY(!m_vm->heartbeatEnabled());
        QVERIFY(m_vm->commands().isEmpty());
        QVERIFY(*m_vm->snapshot() == reader);
        QVERIFY(!m_vm->hasUnsavedChanges());
        QVERIFY(!m_vm->isLoading());
    }

    // ---- Saves.

    void aNamedAgentSaves()
    {
        loadWriterForSave();
        m_vm->setPrompt(u"Write very well"_qs);
        m_vm->setHeartbeatChecklist(u"- answer mail\n"_qs);
        QSignalSpy written(m_vm.get(), &AgentEditorViewModel::agentWritten);
        wait(m_vm->save());
        QCOMPARE(m_vm->error(), std::nullopt);
        QVERIFY(m_vm->saveSuccess());
        QCOMPARE(written.size(), 1);
        QVERIFY(!m_vm->hasUnsavedChanges());
        const QStringList requests = saveRequests();
        // The save first reads the agent again, then writes it, then asks the engine to reload its
        // config. The order matters: a reload ahead of the PUT would not pick up the change.
        QCOMPARE(requests.size(), 3);
        QVERIFY(requests[0].startsWith(u"GET /agents/writer"_qs));
        // saveRequests() puts a space between path and body, so the space here ends the path: a
        // PUT to "/agents/writer2" would not match.
        QVERIFY(requests[1].startsWith(u"PUT /agents/writer "_qs));
        QVERIFY(requests[2].startsWith(u"POST /config/reload"_qs));
        const QJsonObject body =
                parse(vantor::test::requestBodies(m_engine, u"/agents/writer"_qs).last());
        QCOMPARE(body.value(u"prompt").toString(), u"Write very well"_qs);
        // The display name was not edited, and a save leaves it out in that case.
        QVERIFY(!body.contains(u"display_name"));
        QVERIFY(!body.contains(u"memory")); // none was loaded, none is sent
        // The agent was stored with only the skill's name; the description is filled in from the
        // engine's skill list.
        const QJsonArray skills {
                QJsonObject {{u"name"_qs, u"pdf"_qs}, {u"description"_qs, u"PDFs"_qs}}};
        QCOMPARE(body.value(u"skills").toArray(), skills);
        QCOMPARE(body.value(u"commands").toObject(),
                 (QJsonObject {{u"outline"_qs, u"Make an outline"_qs},
                               {u"draft"_qs, u"Write a draft"_qs}}));
        // The unknown model tier fell back to inherit at the load, so it goes.
        QCOMPARE(compact(body.value(u"config").toObject()),
                 compact(parse(R"({"cwd":"~/docs","tools":{"deny":["Bash"]},"auto_approve":true,
                     "mcp_servers":{"inherit":false,"servers":{"alpha":{"command":"alpha-mcp"}}},
                     "agent":{"effort_tier":"max","response_detail":"detailed"},
                     "watch":[{"path":"~/docs/inbox","glob":"*.md"}],
                     "heartbeat":{"every":"2h","model":"quill-small"}})")));
        // The checklist does not travel in the PUT; the save writes it to its own file.
        QFile checklist(engineHome() + u"/agents/writer/HEARTBEAT.md"_qs);
        QVERIFY(checklist.open(QIODevice::ReadOnly));
        QCOMPARE(checklist.readAll(), QByteArray("- answer mail\n"));
    }

    // A save that lands after the editor moved on to another agent: the
    // engine holds it and says so (agentWritten), but the editor, now on
    // the other agent, reports nothing and keeps that agent's form.
    void aSaveLandingAfterTheEditorMovedOn()
    {
        loadWriterForSave();
        QSignalSpy written(m_vm.get(), &AgentEditorViewModel::agentWritten);
        m_vm->setPrompt(u"Write later"_qs);
        // Holds only the PUT, so the GET that comes before it in the save is still answered.
        m_engine.hold(u"put"_qs, u"PUT"_qs, u"/agents/writer"_qs);
        QCoro::Task<> saving = m_vm->save();
        // Loading the reader any earlier could overtake the save before its PUT was sent.
        QTRY_VERIFY_WITH_TIMEOUT(saveRequests().join(u'\n').contains(u"PUT /agents/writer"_qs),
                                 20000);
        wait(m_vm->load(u"reader"_qs));
        const AgentEditorViewModel::FormSnapshot reader = *m_vm->snapshot();
        m_engine.release(u"put"_qs);
        wait(std::move(saving));
        QCOMPARE(written.size(), 1);
        // The signal names the agent that was written, not the one the editor shows by now.
        QCOMPARE(written.first().at(0).toString(), u"writer"_qs);
        QCOMPARE(written.first().at(1).toBool(), false);
        QVERIFY(!m_vm->saveSuccess());
        QCOMPARE(m_vm->error(), std::nullopt);
        QCOMPARE(m_vm->agentName(), u"reader"_qs);
        QVERIFY(*m_vm->snapshot() == reader);
        QVERIFY(!m_vm->hasUnsavedChanges());
        // The body was fixed when the PUT went out, so it has the writer's edited prompt although
        // the form has since been replaced.
        QCOMPARE(parse(vantor::test::requestBodies(m_engine, u"/agents/writer"_qs).last())
                         .value(u"prompt")
                         .toString(),
                 u"Write later"_qs);
    }

    void aDroppedModelTierWarns()
    {
        loadWriterForSave();
        // Makes the engine leave model_tier out of its answer, as an engine without that setting
        // would. The editor notices by comparing what it sent with what came back: "large" against
        // nothing.
        m_engine.controlCall("POST", u"/control/agent-echo"_qs,
                             R"({"drop_model_settings":["model_tier"]})");
        m_vm->setModelTier(u"large"_qs);
        wait(m_vm->save());
        // Switched back before the checks, because a failed check returns from the slot at once
        // and would leave the setting on for later tests.
        m_engine.controlCall("POST", u"/control/agent-echo"_qs, R"({"drop_model_settings":[]})");
        const QString message =
                u"Daemon doesn't support model tier yet. Update Orlo and restart."_qs;
        QCOMPARE(m_vm->warningMessage(), message);
        QVERIFY(!m_vm->saveSuccess());
        // The PUT succeeded, yet the edit counts as unsaved and "large" stays in the form, since
        // the engine did not confirm it.
        QVERIFY(m_vm->hasUnsavedChanges());
        QCOMPARE(m_vm->modelTier(), u"large"_qs);
        QCOMPARE(
                g_lines,
                QStringList {u"[AgentEditor] "_qs + message + u" (sent=large, received=<nil>)"_qs});
        // It was sent, and the reload followed.
        const QJsonObject body =
                parse(vantor::test::requestBodies(m_engine, u"/agents/writer"_qs).last());
        QCOMPARE(body[u"config"][u"agent"][u"model_tier"].toString(), u"large"_qs);
        QVERIFY(saveRequests().last().startsWith(u"POST /config/reload"_qs));
    }

    void aPickedImageIsUploadedFirst()
    {
        loadWriterForSave();
        m_vm->setMorvaneClient(cloudClient());
        m_vm->setPendingLocalImageData(QByteArray("\x89PNG\r\n\x1a\n picture"));
        wait(m_vm->save());
        QCOMPARE(m_vm->error(), std::nullopt);
        QVERIFY(m_vm->saveSuccess());
        const std::optional<QString> url = m_vm->currentAvatarURL();
        QVERIFY(url && url->startsWith(m_cloud.baseUrl().toString().section(u'/', 0, 2)));
        QCOMPARE(m_vm->pendingLocalImageData(), std::nullopt);
        QCOMPARE(m_cloud.requests(u"/api/v1/uploads"_qs).size(), 1);
        const QJsonObject body =
                parse(vantor::test::requestBodies(m_engine, u"/agents/writer"_qs).last());
        // The agent is written with the address the upload returned, so the upload has to finish
        // before the PUT is built.
        QCOMPARE(body.value(u"avatar").toString(), *url);
        QVERIFY(!m_vm->hasUnsavedChanges());
    }

    void aDeletedFolderStopsTheSave()
    {
        loadWriterForSave();
        const QString folder = QDir::homePath() + u"/project"_qs;
        QVERIFY(QDir().mkpath(folder));
        m_vm->setCwd(u"~/project"_qs);
        QVERIFY(!m_vm->cwdIsInvalid());
        QVERIFY(QDir(folder).removeRecursively());
        // Nothing was set on the form since the check two lines up, so the answer comes from the
        // disk at the time of the call and not from a stored result.
        QVERIFY(m_vm->cwdIsInvalid());
        wait(m_vm->save());
        QCOMPARE(m_vm->error(), qtTrId("Settings.DefaultWorkingFolder.MissingOnSave"));
        // The folder is checked before anything is sent; not even the read that opens a save goes
        // out.
        QVERIFY(saveRequests().isEmpty());
        QVERIFY(m_vm->hasUnsavedChanges());
        QVERIFY(!m_vm->isSaving());
    }

    void aTakenDisplayName()
    {
        loadWriterForSave();
        // Refuses the PUT with a code. The editor turns the code into its own localized text,
        // keeps the edit and sends no reload.
        m_engine.failNext(u"PUT"_qs, u"/agents/writer"_qs, 409,
                          R"({"error":"taken","code":"display_name_taken","message":"taken"})");
        m_vm->setDisplayName(u"Reader"_qs);
        wait(m_vm->save());
        QCOMPARE(m_vm->error(),
                 localizedAgentDisplayNameError(u"display_name_taken"_qs, u"taken"_qs));
        QVERIFY(m_vm->hasUnsavedChanges());
        QVERIFY(!saveRequests().last().startsWith(u"POST /config/reload"_qs));
    }

    void theEngineDownAtSave()
    {
        loadWriterForSave();
        m_vm->setPrompt(u"changed"_qs);
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int closedPort = probe.serverPort();
        probe.close();
        // The same form, saved against an engine that is gone.
        AgentConfigCoordinator coordinator {DaemonClient(closedPort)};
        AgentEditorViewModel editor(
                std::make_shared<DaemonAgentEditorClient>(DaemonClient(closedPort)), &coordinator);
        editor.setAgentName(u"writer"_qs);
        editor.setPrompt(u"changed"_qs);
        // This editor has loaded nothing itself. The borrowed snapshot gives it a saved state,
        // against which the new prompt counts as an edit.
        editor.setSnapshot(m_vm->snapshot());
        QVERIFY(editor.hasUnsavedChanges());
        wait(editor.save());
        QVERIFY(editor.error().has_value());
        QVERIFY(!editor.saveSuccess());
        QVERIFY(editor.hasUnsavedChanges());
        QVERIFY(!editor.isSaving());
    }

    // Changes both off lists in both directions. Loaded with pdf and gamma off, the form ends with
    // web and alpha off, and only the differences are sent. This leaves the engine with other
    // lists than defaultAgentLoads() expects, so it has to run after that test.
    void theDefaultAgentSaves()
    {
        wait(m_vm->loadDefaultAgent());
        m_engine.clearRequests();
        m_vm->setMemory(u"Ann likes green tea."_qs);
        m_vm->setSkillEnabled(u"pdf"_qs, true);  // no longer denied
        m_vm->setSkillEnabled(u"web"_qs, false); // denied
        m_vm->setMCPServerEnabled(u"alpha"_qs, false);
        m_vm->setMCPServerEnabled(u"gamma"_qs, true);
        wait(m_vm->save());
        QCOMPARE(m_vm->error(), std::nullopt);
        QVERIFY(m_vm->saveSuccess());
        QVERIFY(!m_vm->hasUnsavedChanges());
        // Skills go before servers, and within each a POST adds the newly disabled name before a
        // DELETE removes the enabled one. The names are in the body, and no config reload follows.
        QCOMPARE(saveRequests(),
                 (QStringList {u"POST /skills/disabled {\"skill\":\"web\"}"_qs,
                               u"DELETE /skills/disabled {\"skill\":\"pdf\"}"_qs,
                               u"POST /mcp/default-disabled {\"server\":\"alpha\"}"_qs,
                               u"DELETE /mcp/default-disabled {\"server\":\"gamma\"}"_qs}));
        QFile memory(engineHome() + u"/memory/MEMORY.md"_qs);
        QVERIFY(memory.open(QIODevice::ReadOnly));
        QCOMPARE(memory.readAll(), QByteArray("Ann likes green tea."));
        // The engine now holds the new lists.
        wait(m_vm->loadDefaultAgent());
        QCOMPARE(m_vm->disabledSkillNames(), QSet<QString> {u"web"_qs});
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), QSet<QString> {u"alpha"_qs});
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAgentEditorE2E)
#include "tst_agent_editor_e2e.moc"
