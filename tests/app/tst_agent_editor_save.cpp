/*
 * Runs the agent editor's save from form to engine and checks what is sent, in which order, and
 * what the form shows afterwards. The first tests call the functions that build the request pieces
 * directly; the rest load an agent into a real view model and coordinator, edit it, save and look
 * at the recorded calls. The engine, the config writer and the cloud are fakes that can fail or be
 * held on request, while the heartbeat and memory files are real ones in a temporary folder. A
 * named agent saves through the config writer and then reloads the engine; the default agent
 * writes its memory and then sends denylist calls. init() builds all of this anew for each test
 * and each data row, so nothing carries over.
 */
#include "app/agents/editor/AgentEditorViewModel.h"
#include "chat/model/AgentDisplayNameError.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AsyncGate.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using namespace vantor::app::agenteditor;
using vantor::test::wait;

namespace {

// The log lines of the editor's category, read by echoChecks. It is global because a Qt message
// handler is a plain function without an object.
QStringList g_lines;

// Installed for the whole run. Messages of other categories are dropped, as no earlier handler is
// called.
void collect(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "run.morvane.quillmar.agenteditor") == 0)
        g_lines.append(text);
}

// Suspends the caller until the event loop has run a 1 ms timer. Without it the fakes would finish
// within the call, and the tests would never pass through the states in which a save is waiting.
QCoro::Task<> oneTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

QByteArray compact(const JSONValue &value)
{
    return value.toJsonBytes();
}

// Loads and update echoes both come from JSON text through this function, so the tests also
// exercise the parsing of the detail.
AgentDetail detailOf(const QByteArray &json)
{
    return AgentDetail::fromJson(json::Reader(json::parseObject(json)));
}

// An exception_ptr can be stored in updateFailure and thrown later from inside a coroutine, which
// a plain throw here could not do.
std::exception_ptr engineDown()
{
    return std::make_exception_ptr(
            DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"engine down"_qs));
}

// The editor's engine calls: loads, the reload and the denylist calls, each
// recorded with its argument; the denylist call with a given number fails.
class FakeEditorClient : public AgentEditorClient
{
public:
    // A name that was never inserted loads as a default AgentDetail, not as an error.
    QMap<QString, AgentDetail> details;
    // Holds the reload and denylist calls in the order they came; the loads add nothing, so tests
    // can compare the whole list.
    QStringList calls;
    int failingCall = 0; // 1-based among the denylist calls; 0: none
    bool reloadFails = false;
    int denylistCalls = 0;

    QCoro::Task<AgentDetail> agentDetail(QString name) override
    {
        co_await oneTurn();
        co_return details.value(name);
    }
    QCoro::Task<QList<SkillSummary>> listSkills() override { co_return {}; }
    QCoro::Task<ConfigStatusResponse> getConfigStatus() override { co_return {}; }
    QCoro::Task<DaemonStatus> status() override { co_return {}; }
    // Recorded before it waits or fails, so a reload that fails still shows up in calls.
    QCoro::Task<ReloadResponse> reloadConfig() override
    {
        calls.append(u"reload"_qs);
        co_await oneTurn();
        if (reloadFails)
            std::rethrow_exception(engineDown());
        co_return ReloadResponse();
    }
    QCoro::Task<> deleteAgent(QString) override { co_return; }
    QCoro::Task<> setSkillDisabledForDefaultAgent(QString skill) override
    {
        co_await denylist(u"POST skill "_qs + skill);
    }
    QCoro::Task<> clearSkillDisabledForDefaultAgent(QString skill) override
    {
        co_await denylist(u"DELETE skill "_qs + skill);
    }
    QCoro::Task<> addDefaultDisabledMCPServer(QString name) override
    {
        co_await denylist(u"POST mcp "_qs + name);
    }
    QCoro::Task<> removeDefaultDisabledMCPServer(QString name) override
    {
        co_await denylist(u"DELETE mcp "_qs + name);
    }

private:
    // The call is noted before it can fail, so a refused call is in the list too: with failingCall
    // 2 the list ends with the second call. The counter is raised first and thus starts at 1,
    // which is why failingCall 0 never matches.
    QCoro::Task<> denylist(QString call)
    {
        calls.append(call);
        co_await oneTurn();
        if (++denylistCalls == failingCall)
            throw DaemonClientError::serverError(500, u"denylist refused"_qs);
    }
};

// The agents' stored configurations; the update echoes the patched config,
// less the model settings named in `dropped`.
class FakeConfigWriter : public AgentConfigWriting
{
public:
    // updateAgent writes the new config back here, so a second save patches the result of the
    // first.
    QMap<QString, JSONValue> stored;
    // Only updates that went through, as pairs of agent name and request body; a failed update
    // leaves no entry.
    QList<std::pair<QString, QJsonObject>> updates;
    QStringList dropped;
    std::exception_ptr updateFailure;
    // When set, an update waits at this gate until the test calls open(). That is how tests act in
    // the middle of a save.
    std::shared_ptr<platform::AsyncGate> hold;

    QCoro::Task<JSONValue> readAgentConfig(QString name) override
    {
        co_await oneTurn();
        // An agent without a stored config reads as an empty object, which a patch can be applied
        // to.
        co_return stored.value(name, JSONValue(JSONValue::Object()));
    }
    QCoro::Task<AgentDetail> updateAgent(QString name, UpdateAgentRequest request) override
    {
        const QJsonObject body = request.toJson();
        co_await oneTurn();
        if (hold)
            co_await *hold;
        // Checked after the gate and before anything is recorded or stored, so a failed update
        // leaves no trace in this object.
        if (updateFailure)
            std::rethrow_exception(updateFailure);
        updates.append({name, body});
        QJsonObject config = body.value(u"config").toObject();
        QJsonObject agent = config.value(u"agent").toObject();
        // The dropped keys go from the stored config and from the echo, while the body in updates
        // stays as it was sent. That difference is what the save has to notice.
        for (const QString &key : dropped)
            agent.remove(key);
        // Without this check a config that had no "agent" member would get an empty one.
        if (config.contains(u"agent"))
            config.insert(u"agent", agent);
        stored.insert(name, JSONValue::fromQJson(config));
        // The echo carries only the name, the prompt and the config; the other members of the
        // request are not sent back.
        QJsonObject echo {
                {u"name"_qs, name}, {u"prompt"_qs, body.value(u"prompt")}, {u"config"_qs, config}};
        co_return detailOf(QJsonDocument(echo).toJson());
    }
};

class FakeCloud : public MorvaneClient
{
public:
    // The base class needs a server address and an AuthManager. uploadAvatar is overridden, so no
    // upload leaves the process.
    FakeCloud()
        : MorvaneClient(QUrl(u"https://cloud.invalid"_qs), std::make_shared<AuthManager>())
    {
    }
    QList<std::pair<QByteArray, QString>> uploads;
    bool fail = false;
    QCoro::Task<QString> uploadAvatar(QByteArray image, QString mimeType) override
    {
        co_await oneTurn();
        // Fails before the upload is recorded, so uploads lists the successful ones only.
        if (fail)
            throw MorvaneClientError::httpError(503, u"upload refused"_qs);
        uploads.append({image, mimeType});
        co_return u"https://cdn.test/avatars/1.png"_qs;
    }
};

// Turns each operation into one readable line, such as "set agent.max_iterations 30" or "remove
// cwd", so that whole patches compare as string lists. The JSON writer escapes slashes as \/,
// which is undone here to keep the expected rows legible.
QStringList describe(const QList<AgentConfigPatchOperation> &operations)
{
    QStringList out;
    for (const AgentConfigPatchOperation &op : operations) {
        const QString path = op.path.join(u'.');
        out.append(op.kind == AgentConfigPatchOperation::Kind::remove
                           ? QString(u"remove "_qs + path)
                           : QString(u"set "_qs + path + u' '
                                     + QString::fromUtf8(compact(op.value))
                                               .replace(u"\\/"_qs, u"/"_qs)));
    }
    return out;
}

// The model settings an untouched form removes, in patch order. response_detail is missing because
// it depends on a capability; patchOfAnUntouchedForm puts it in where it applies.
const QStringList modelRemovals {u"remove agent.model"_qs,          u"remove agent.model_tier"_qs,
                                 u"remove agent.effort_tier"_qs,    u"remove agent.language"_qs,
                                 u"remove agent.max_iterations"_qs, u"remove agent.temperature"_qs};

} // namespace

using FormEdit = std::function<void(FormSnapshot &)>;
// Lets a data row carry a function that edits the form. The macro has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(FormEdit)

class TestAgentEditorSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Shared with the view model, so that a test can change the fake's answers after the view
    // model has been built.
    std::shared_ptr<FakeEditorClient> m_client;
    std::shared_ptr<FakeConfigWriter> m_writer;
    // The view model holds only a raw pointer to it. Members are destroyed in reverse order, so
    // being declared before m_vm lets it outlive the view model at the end.
    std::unique_ptr<AgentConfigCoordinator> m_coordinator;
    std::unique_ptr<AgentEditorViewModel> m_vm;

    // Also given to the view model as its engine folder, so the tests look for files where the
    // save writes them.
    QString engineHome() const { return m_home->filePath(u".morvane"_qs); }
    QString heartbeatOf(const QString &agent) const
    {
        return engineHome() + u"/agents/"_qs + agent + u"/HEARTBEAT.md"_qs;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // Loads `name` from the fake engine: the snapshot is then the agent's.
    void loadAgent(const QString &name, const QByteArray &detail)
    {
        m_client->details.insert(name, detailOf(detail));
        const JSONValue document = JSONValue::parse(detail);
        // The writer gets the same config the form was loaded from, as a save patches what the
        // writer reads and not what the detail said.
        m_writer->stored.insert(name,
                                document.contains(u"config"_qs) ? document.value(u"config"_qs)
                                                                : JSONValue(JSONValue::Object()));
        wait(m_vm->load(name));
        QVERIFY(m_vm->snapshot().has_value());
    }

    // With no update recorded this is an empty object, so a comparison fails with a message where
    // last() on an empty list would abort.
    QJsonObject lastBody() const
    {
        return m_writer->updates.isEmpty() ? QJsonObject() : m_writer->updates.last().second;
    }

private Q_SLOTS:
    void initTestCase() { qInstallMessageHandler(collect); }

    // Qt Test calls this before each test function and before each data row, so every row starts
    // with an empty folder, new fakes and no log lines.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_client = std::make_shared<FakeEditorClient>();
        m_writer = std::make_shared<FakeConfigWriter>();
        m_coordinator = std::make_unique<AgentConfigCoordinator>(m_writer);
        m_vm = std::make_unique<AgentEditorViewModel>(
                m_client, m_coordinator.get(),
                AgentEditorViewModel::Folders {engineHome(), m_home->filePath(u"home"_qs)});
        g_lines.clear();
    }

    // ---- The request pieces, from a copy of the form.

    void patchOfAnUntouchedForm_data()
    {
        QTest::addColumn<bool>("mcpScope");
        QTest::addColumn<bool>("responseDetail");
        QTest::newRow("both capabilities") << true << true;
        QTest::newRow("no per-agent MCP scope: no mcp_servers operation") << false << true;
        QTest::newRow("no response detail: no response_detail operation") << true << false;
    }

    void patchOfAnUntouchedForm()
    {
        QFETCH(bool, mcpScope);
        QFETCH(bool, responseDetail);
        NamedAgentSaveInput input;
        input.supportsPerAgentMCPScope = mcpScope;
        input.supportsResponseDetail = responseDetail;
        // The operations come in a fixed order: cwd, tools, mcp_servers, auto_approve, watch,
        // heartbeat, then the model settings. An unset field gives a remove, so a value left in
        // the stored config does not survive.
        QStringList expected {u"remove cwd"_qs, u"remove tools"_qs};
        // Without the capability there is no operation at all. A remove would touch a setting that
        // the engine never said it supports for each agent.
        if (mcpScope)
            expected.append(u"set mcp_servers {\"inherit\":true}"_qs);
        expected << u"remove auto_approve"_qs << u"remove watch"_qs << u"remove heartbeat"_qs;
        QStringList model = modelRemovals;
        // Index 3 lies between effort_tier and language.
        if (responseDetail)
            model.insert(3, u"remove agent.response_detail"_qs);
        expected += model;
        QCOMPARE(describe(agentConfigPatch(input)), expected);
    }

    // One changed field at a time: the operation it gives.
    void patchRows_data()
    {
        QTest::addColumn<FormEdit>("edit");
        QTest::addColumn<QString>("row");
        QTest::newRow("30 iterations") << FormEdit([](FormSnapshot &f) { f.maxIterations = 30; })
                                       << u"set agent.max_iterations 30"_qs;
        QTest::newRow("temperature 0.7") << FormEdit([](FormSnapshot &f) { f.temperature = 0.7; })
                                         << u"set agent.temperature 0.7"_qs;
        // An empty language differs from an unset one: unset gives a remove, as in the untouched
        // form, and empty sends "".
        QTest::newRow("an empty reply language is sent")
                << FormEdit([](FormSnapshot &f) { f.language = QString(); })
                << u"set agent.language \"\""_qs;
        QTest::newRow("allow list parsed") << FormEdit([](FormSnapshot &f) {
            f.toolsMode = ToolsMode::allow;
            f.toolsList = u" Read ,, \tWrite "_qs;
        }) << u"set tools {\"allow\":[\"Read\",\"Write\"]}"_qs;
        // A blank list in deny mode is sent as an empty array; it does not turn back into a
        // removal of "tools".
        QTest::newRow("blank deny list") << FormEdit([](FormSnapshot &f) {
            f.toolsMode = ToolsMode::deny;
            f.toolsList = u"  "_qs;
        }) << u"set tools {\"deny\":[]}"_qs;
        QTest::newRow("always ask")
                << FormEdit([](FormSnapshot &f) { f.approvalMode = ApprovalMode::alwaysAsk; })
                << u"set auto_approve false"_qs;
        QTest::newRow("always approve")
                << FormEdit([](FormSnapshot &f) { f.approvalMode = ApprovalMode::alwaysApprove; })
                << u"set auto_approve true"_qs;
        // The folder is neither trimmed nor expanded on its way into the patch; the blank at the
        // end is sent too.
        QTest::newRow("cwd as typed, tilde kept")
                << FormEdit([](FormSnapshot &f) { f.cwd = u"~/code "_qs; })
                << u"set cwd \"~/code \""_qs;
        // The blank first path goes together with its absent glob. The second keeps its own glob,
        // so dropping an entry must not shift the pairs, and neither text is trimmed.
        QTest::newRow("blank watched paths dropped, globs kept") << FormEdit([](FormSnapshot &f) {
            f.watchPaths = {u" "_qs, u" ~/in"_qs};
            f.watchGlobs = {std::nullopt, u" *.md"_qs};
        }) << u"set watch [{\"glob\":\" *.md\",\"path\":\" ~/in\"}]"_qs;
        // "every" is trimmed to "1h", and the blank active hours are left out. An isolated session
        // is the form's default and is not written.
        QTest::newRow("heartbeat, isolated session on") << FormEdit([](FormSnapshot &f) {
            f.heartbeatEnabled = true;
            f.heartbeatEvery = u" 1h\t"_qs;
            f.heartbeatActiveHours = u"  "_qs;
        }) << u"set heartbeat {\"every\":\"1h\"}"_qs;
        // "every" is sent even when it is empty, while isolated_session appears only when it is
        // off and model only when one is set.
        QTest::newRow("heartbeat, isolated session off") << FormEdit([](FormSnapshot &f) {
            f.heartbeatEnabled = true;
            f.heartbeatActiveHours = u" 09:00-17:00 "_qs;
            f.heartbeatModel = u"quill"_qs;
            f.heartbeatIsolatedSession = false;
        }) << u"set heartbeat {\"active_hours\":\"09:00-17:00\",\"every\":\"\",\"isolated_session\":false,\"model\":\"quill\"}"_qs;
        // With no server chosen the object has no "servers" member, not an empty one.
        QTest::newRow("own MCP servers, none chosen")
                << FormEdit([](FormSnapshot &f) { f.mcpInherit = false; })
                << u"set mcp_servers {\"inherit\":false}"_qs;
    }

    void patchRows()
    {
        QFETCH(FormEdit, edit);
        QFETCH(QString, row);
        NamedAgentSaveInput input;
        input.supportsPerAgentMCPScope = true;
        edit(input.form);
        const QStringList ops = describe(agentConfigPatch(input));
        // Only the one expected operation is looked for, and a failure prints the whole patch.
        QVERIFY2(ops.contains(row), qPrintable(ops.join(u" | ")));
        // An edit changes what an operation says but not how many there are: the full patch has
        // 13, here always 12.
        QCOMPARE(ops.size(), 13 - 1); // no response_detail row without the capability
    }

    void aTemperatureThatIsNotANumberIsRefused()
    {
        NamedAgentSaveInput input;
        input.form.temperature = qQNaN();
        // JSON has no way to write NaN, so building the patch throws and no broken number is sent.
        QVERIFY_THROWS_EXCEPTION(JSONEncodeError, agentConfigPatch(input));
    }

    // Servers the form does not offer and servers left alone keep their
    // definitions; only this edit's switches change the map.
    void mcpServersKeepWhatTheEditDidNotSwitch()
    {
        NamedAgentSaveInput input;
        input.supportsPerAgentMCPScope = true;
        MCPServerEntry alpha;
        alpha.command = u"alpha-mcp"_qs;
        MCPServerEntry beta;
        beta.command = u"beta-mcp"_qs;
        // Switching beta on must clear this flag; the expected text for beta has no "disabled"
        // member.
        beta.disabled = true;
        MCPServerEntry hidden;
        hidden.url = u"http://hidden"_qs;
        MCPServerEntry gone;
        gone.command = u"gone-mcp"_qs;
        input.mcpServers = QMap<QString, MCPServerEntry> {{u"alpha"_qs, alpha},
                                                          {u"beta"_qs, beta},
                                                          {u"hidden"_qs, hidden},
                                                          {u"gone"_qs, gone}};
        // The saved snapshot is what tells a switch made in this edit from a state that was
        // already there. gone is enabled in it but not in the form, so it was switched off; hidden
        // is in neither, so it was never touched.
        input.saved = FormSnapshot();
        input.saved->enabledMCPServers = {u"alpha"_qs, u"gone"_qs};
        input.form.mcpInherit = false;
        // gone switched off; beta and new switched on; alpha as it was.
        input.form.enabledMCPServers = {u"alpha"_qs, u"beta"_qs, u"new"_qs};
        const QStringList ops = describe(agentConfigPatch(input));
        // mcp_servers is the third operation, after cwd and tools. gone is left out, hidden keeps
        // its definition, and new, which has none, becomes an empty object.
        QCOMPARE(
                ops[2],
                u"set mcp_servers "
                u"{\"inherit\":false,\"servers\":{\"alpha\":{\"command\":\"alpha-mcp\"},"
                "\"beta\":{\"command\":\"beta-mcp\"},\"hidden\":{\"url\":\"http://hidden\"},\"new\":{}}}"_qs);
    }

    // A server switched off stays off in later saves of the same load; the
    // servers the form does not offer survive every save.
    void mcpServersAcrossTwoSaves()
    {
        // Without this capability the saves would send no mcp_servers operation, as in patchRows'
        // untouched counterpart, and the config would stay as loaded.
        m_vm->applyEngineCapabilities(true, {u"per_agent_mcp_scope"_qs});
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P","config":{"mcp_servers":
                  {"inherit":false,"servers":{"x":{"command":"x-mcp"},"hidden":{"url":"u"}}}}})");
        m_vm->setEnabledMCPServers({u"x"_qs});
        // Takes the form with x switched on as the saved state, so that switching x off on the
        // next line counts as an edit.
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        m_vm->setMCPServerEnabled(u"x"_qs, false);
        wait(m_vm->save());
        // The second save changes only the prompt. It must not bring x back from the definitions
        // that came with the load.
        m_vm->setPrompt(u"again"_qs);
        wait(m_vm->save());
        QCOMPARE(m_writer->updates.size(), 2);
        // Both requests must carry the same map: x gone, hidden kept.
        for (const auto &[name, body] : m_writer->updates)
            QCOMPARE(body[u"config"][u"mcp_servers"].toObject(),
                     (QJsonObject {
                             {u"inherit"_qs, false},
                             {u"servers"_qs,
                              QJsonObject {{u"hidden"_qs, QJsonObject {{u"url"_qs, u"u"_qs}}}}}}));
    }

    void commandsSkillsAndMemory()
    {
        FormSnapshot form;
        // No commands at all gives std::nullopt, which is not the same as an empty map.
        QCOMPARE(commandsToSave(form), std::nullopt);
        // "go" is listed twice and the later content wins; the command with an empty name is kept
        // as well.
        form.commandNames = {u"go"_qs, u""_qs, u"go"_qs};
        form.commandContents = {u"first"_qs, u""_qs, u"second"_qs};
        QCOMPARE(commandsToSave(form), (TextMap {{u"go"_qs, u"second"_qs}, {u""_qs, u""_qs}}));

        NamedAgentSaveInput input;
        // The result is sorted by name: gone, pdf, web. A skill that is attached but no longer
        // installed stays in the list, without a description.
        input.form.attachedSkillNames = {u"web"_qs, u"pdf"_qs, u"gone"_qs};
        // pdf is installed twice, and the first description, "PDFs", is the one used.
        input.installedSkills = {
                {u"pdf"_qs, u"PDFs"_qs}, {u"web"_qs, u"Browse"_qs}, {u"pdf"_qs, u"later"_qs}};
        const QList<AgentSkill> skills = skillsToSave(input);
        QCOMPARE(skills.size(), 3);
        QCOMPARE(skills[0].name, u"gone"_qs);
        QCOMPARE(skills[0].description, std::nullopt);
        QCOMPARE(skills[1].description, u"PDFs"_qs);
        QCOMPARE(skills[2].name, u"web"_qs);
        QVERIFY(skillsToSave(NamedAgentSaveInput()).isEmpty());

        // A cleared memory reaches the engine only when one was loaded.
        QCOMPARE(memoryToSave(input), std::nullopt);
        // Three outcomes follow from here: std::nullopt above as nothing was ever loaded, an empty
        // string to clear "old", and the typed " new" with its blank kept.
        input.saved = FormSnapshot();
        input.saved->memory = u"old"_qs;
        QCOMPARE(memoryToSave(input), QString());
        input.form.memory = u" new"_qs;
        QCOMPARE(memoryToSave(input), u" new"_qs);
    }

    // ---- The named agent's save.

    void savesTheFormThroughTheCoordinator()
    {
        loadAgent(u"coder"_qs,
                  R"({"name":"coder","display_name":"Coder","prompt":"P","memory":"m",
                      "commands":{"b":"2","a":"1"},
                      "config":{"agent":{"model_tier":"large"},"extra":{"kept":true}}})");
        m_vm->applyEngineCapabilities(true, {u"agent_response_detail_v1"_qs});
        // Blanks are put around the loaded name on purpose: they must not count as a new name.
        m_vm->setDisplayName(u" Coder "_qs);
        m_vm->setPrompt(u"New prompt"_qs);
        m_vm->setEffortTier(u"high"_qs);
        m_vm->setResponseDetail(u"concise"_qs);
        m_vm->setHeartbeatChecklist(u"- tea\n"_qs);
        QVERIFY(m_vm->hasUnsavedChanges());
        // Two signals are expected, one when the save starts and one when it ends; more would mean
        // the flag flickers in between.
        QSignalSpy saving(m_vm.get(), &AgentEditorViewModel::isSavingChanged);
        wait(m_vm->save());
        QCOMPARE(saving.size(), 2);
        QVERIFY(!m_vm->isSaving());
        QCOMPARE(m_vm->error(), std::nullopt);
        QCOMPARE(m_vm->warningMessage(), std::nullopt);
        QVERIFY(m_vm->saveSuccess());
        QVERIFY(!m_vm->hasUnsavedChanges());
        QCOMPARE(m_writer->updates.size(), 1);
        const QJsonObject body = lastBody();
        // The trimmed name equals the loaded one: not sent.
        QVERIFY(!body.contains(u"display_name"));
        QCOMPARE(body.value(u"prompt").toString(), u"New prompt"_qs);
        QCOMPARE(body.value(u"memory").toString(), u"m"_qs);
        QCOMPARE(body.value(u"commands").toObject(),
                 (QJsonObject {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}}));
        // An agent without skills sends an empty array, not a missing member.
        QCOMPARE(body.value(u"skills").toArray(), QJsonArray());
        const QJsonObject config = body.value(u"config").toObject();
        // Members the editor does not know stay.
        QCOMPARE(config.value(u"extra").toObject(), (QJsonObject {{u"kept"_qs, true}}));
        QCOMPARE(config.value(u"agent").toObject(),
                 (QJsonObject {{u"model_tier"_qs, u"large"_qs},
                               {u"effort_tier"_qs, u"high"_qs},
                               {u"response_detail"_qs, u"concise"_qs}}));
        // The checklist is written although the heartbeat is off, because it is not blank;
        // heartbeatFileRules covers the blank case.
        QCOMPARE(bytesOf(heartbeatOf(u"coder"_qs)), QByteArray("- tea\n"));
        QCOMPARE(m_client->calls, QStringList {u"reload"_qs});

        // A changed name goes trimmed.
        m_vm->setDisplayName(u"  Coder Two "_qs);
        wait(m_vm->save());
        QCOMPARE(lastBody().value(u"display_name").toString(), u"Coder Two"_qs);
    }

    // The engine kept less than it was sent: warnings, log lines, and the form
    // stays marked as changed.
    void echoChecks_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("responseDetailSupported");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("lines");
        // The expected warning, used again inside the log lines below. Both have to match the view
        // model's text to the letter.
        const QString tier = u"Daemon doesn't support model tier yet. Update Orlo and restart."_qs;
        const QString detail = qtTrId("ResponseDetail.SaveRejected");
        QTest::newRow("everything kept") << QStringList() << true << QStringList() << QStringList();
        // A dropped setting is shown as "<nil>" in the log line, next to the value that was sent.
        QTest::newRow("model tier dropped")
                << QStringList {u"model_tier"_qs} << true << QStringList {tier}
                << QStringList {u"[AgentEditor] "_qs + tier + u" (sent=large, received=<nil>)"_qs};
        QTest::newRow("both dropped")
                << QStringList {u"model_tier"_qs, u"response_detail"_qs} << true
                << QStringList {tier, detail}
                << QStringList {
                           u"[AgentEditor] "_qs + tier + u" (sent=large, received=<nil>)"_qs,
                           u"[AgentEditor] response_detail was not persisted (sent=detailed received=<nil>)"_qs};
        // Without the capability the setting is not compared with the echo, so its absence gives
        // no warning.
        QTest::newRow("response detail not supported: never checked")
                << QStringList {u"response_detail"_qs} << false << QStringList() << QStringList();
    }

    void echoChecks()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, responseDetailSupported);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, lines);
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->applyEngineCapabilities(true,
                                      responseDetailSupported
                                              ? QSet<QString> {u"agent_response_detail_v1"_qs}
                                              : QSet<QString>());
        m_vm->setModelTier(u"large"_qs);
        m_vm->setResponseDetail(u"detailed"_qs);
        m_writer->dropped = dropped;
        // Cleared after the load, so that only lines logged by the save are compared.
        g_lines.clear();
        wait(m_vm->save());
        // Several warnings are joined with line breaks into one message; no warning reads as an
        // empty string here.
        QCOMPARE(m_vm->warningMessage().value_or(QString()), warnings.join(u'\n'));
        QCOMPARE(m_vm->saveSuccess(), warnings.isEmpty());
        QCOMPARE(m_vm->error(), std::nullopt);
        QCOMPARE(g_lines, lines);
        QCOMPARE(m_vm->hasUnsavedChanges(), !warnings.isEmpty());
        // The form still shows the user's choice.
        QCOMPARE(m_vm->modelTier(), u"large"_qs);
        // The engine is reloaded in spite of a warning, since the update itself went through.
        QCOMPARE(m_client->calls, QStringList {u"reload"_qs});
    }

    // Every failure leaves the form changed, sends what the row says and
    // ends the save.
    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        // Counts the updates the writer accepted. It is 0 wherever the save stops earlier or the
        // update itself fails.
        QTest::addColumn<int>("updates");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("folder gone")
                << u"cwd"_qs << qtTrId("Settings.DefaultWorkingFolder.MissingOnSave") << 0 << false;
        QTest::newRow("no cloud for a picked image")
                << u"no cloud"_qs << u"Avatar upload needs a cloud connection"_qs << 0 << false;
        QTest::newRow("upload fails") << u"upload"_qs << u"upload refused"_qs << 0 << false;
        QTest::newRow("display name taken")
                << u"taken"_qs
                << localizedAgentDisplayNameError(u"display_name_taken"_qs, u"taken"_qs) << 0
                << false;
        QTest::newRow("other validation code: the engine's message")
                << u"validation"_qs << u"Pick another avatar"_qs << 0 << false;
        QTest::newRow("engine down") << u"down"_qs << u"engine down"_qs << 0 << false;
        // By then the update has been accepted, hence 1 update and a reload: the engine should
        // pick up the new config even though the save reports an error.
        QTest::newRow("HEARTBEAT.md cannot be written: reloads all the same")
                << u"heartbeat"_qs << u"Failed to write HEARTBEAT.md: "_qs << 1 << true;
    }

    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(int, updates);
        QFETCH(bool, reloads);
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->setPrompt(u"changed"_qs);
        auto cloud = std::make_shared<FakeCloud>();
        // The folder is never created, so the save has to stop before it sends anything.
        if (fault == u"cwd")
            m_vm->setCwd(m_home->filePath(u"gone"_qs));
        // Both faults have an image waiting. They differ in whether there is a cloud client, which
        // only "upload" gets.
        if (fault == u"no cloud" || fault == u"upload") {
            m_vm->setPendingLocalImageData(QByteArray("png bytes"));
            if (fault == u"upload") {
                cloud->fail = true;
                m_vm->setMorvaneClient(cloud);
            }
        }
        // A taken name is shown in the user's language. The "validation" fault uses another code,
        // for which the engine's own message is shown.
        if (fault == u"taken")
            m_writer->updateFailure = std::make_exception_ptr(
                    DaemonClientError::validation(u"display_name_taken"_qs, u"taken"_qs));
        if (fault == u"validation")
            m_writer->updateFailure = std::make_exception_ptr(DaemonClientError::validation(
                    u"display_name_avatar"_qs, u"Pick another avatar"_qs));
        if (fault == u"down")
            m_writer->updateFailure = engineDown();
        if (fault == u"heartbeat") {
            // A folder in the file's place: the write fails for root too,
            // which a read-only folder would not stop.
            m_vm->setHeartbeatChecklist(u"- x"_qs);
            QVERIFY(QDir().mkpath(heartbeatOf(u"coder"_qs)));
        }
        wait(m_vm->save());
        // contains() and not equality, because the text after "Failed to write HEARTBEAT.md: "
        // comes from the system and varies.
        QVERIFY2(m_vm->error().value_or(QString()).contains(error),
                 qPrintable(m_vm->error().value_or(u"<none>"_qs)));
        // The same state is expected after every fault: the save has ended without success or
        // warning, and the edits are still marked as unsaved.
        QVERIFY(!m_vm->isSaving());
        QVERIFY(!m_vm->saveSuccess());
        QCOMPARE(m_vm->warningMessage(), std::nullopt);
        QVERIFY(m_vm->hasUnsavedChanges());
        QCOMPARE(m_writer->updates.size(), updates);
        QCOMPARE(m_client->calls.contains(u"reload"_qs), reloads);
        if (fault == u"upload") // still pending for the next try
            QCOMPARE(m_vm->pendingLocalImageData(), QByteArray("png bytes"));
    }

    void aFailedReloadChangesNothing()
    {
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->setPrompt(u"changed"_qs);
        // The update has already been accepted when the reload fails, so the save still counts as
        // a success and shows no error.
        m_client->reloadFails = true;
        wait(m_vm->save());
        QVERIFY(m_vm->saveSuccess());
        QCOMPARE(m_vm->error(), std::nullopt);
        QVERIFY(!m_vm->hasUnsavedChanges());
    }

    void aPickedImageIsUploadedOnce()
    {
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P","avatar":"a-01"})");
        auto cloud = std::make_shared<FakeCloud>();
        m_vm->setMorvaneClient(cloud);
        m_vm->setPendingLocalImageMIMEType(u"image/jpeg"_qs);
        m_vm->setPendingLocalImageData(QByteArray("jpeg bytes"));
        // The update fails after the upload: the address is kept for the next
        // save, which does not upload again.
        m_writer->updateFailure = engineDown();
        wait(m_vm->save());
        QCOMPARE(cloud->uploads.size(), 1);
        QCOMPARE(cloud->uploads[0].second, u"image/jpeg"_qs);
        // After the upload the new address takes the place of the picked image in the form, which
        // is why the second save finds nothing pending.
        QCOMPARE(m_vm->currentAvatarURL(), u"https://cdn.test/avatars/1.png"_qs);
        QCOMPARE(m_vm->pendingLocalImageData(), std::nullopt);
        // A null exception_ptr tests as false, so the next update goes through.
        m_writer->updateFailure = nullptr;
        wait(m_vm->save());
        QCOMPARE(cloud->uploads.size(), 1);
        QCOMPARE(lastBody().value(u"avatar").toString(), u"https://cdn.test/avatars/1.png"_qs);
        QVERIFY(m_vm->saveSuccess());
        QVERIFY(!m_vm->hasUnsavedChanges());
    }

    void heartbeatFileRules()
    {
        // Off and blank: left as it is.
        QDir().mkpath(engineHome() + u"/agents/coder"_qs);
        QFile file(heartbeatOf(u"coder"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("- keep");
        file.close();
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->setHeartbeatChecklist(QString());
        wait(m_vm->save());
        QCOMPARE(bytesOf(heartbeatOf(u"coder"_qs)), QByteArray("- keep"));
        // On and blank: the writer removes it.
        m_vm->setHeartbeatEnabled(true);
        wait(m_vm->save());
        QVERIFY(!QFile::exists(heartbeatOf(u"coder"_qs)));
    }

    // A second press while a save runs sends nothing more.
    void twoQuickSaves()
    {
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->setPrompt(u"changed"_qs);
        m_writer->hold = std::make_shared<platform::AsyncGate>();
        // A QCoro task starts running when it is called and returns at its first wait, so
        // isSaving() is already true on the next line.
        QCoro::Task<> first = m_vm->save();
        QVERIFY(m_vm->isSaving());
        // This call has to return although the gate is still closed; if it joined the running
        // save, the test would hang here.
        wait(m_vm->save());
        QVERIFY(m_vm->isSaving());
        m_writer->hold->open();
        // A QCoro task can be moved but not copied, hence std::move.
        wait(std::move(first));
        QCOMPARE(m_writer->updates.size(), 1);
        QCOMPARE(m_client->calls, QStringList {u"reload"_qs});
        QVERIFY(!m_vm->isSaving());
    }

    // Back during a save, then another agent's load: the late steps finish
    // the first agent's save (its file, the reload) and leave the new form
    // alone.
    void aSaveOutlivedByAnotherLoad()
    {
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->setPrompt(u"coder's new prompt"_qs);
        m_vm->setHeartbeatChecklist(u"- coder's list"_qs);
        m_vm->setModelTier(u"large"_qs);
        // Makes coder's update end in a warning, which must not turn up in the form of plain.
        m_writer->dropped = {u"model_tier"_qs};
        m_writer->hold = std::make_shared<platform::AsyncGate>();
        QCoro::Task<> saving = m_vm->save();
        loadAgent(u"plain"_qs, R"({"name":"plain","prompt":"Plain"})");
        m_vm->setPrompt(u"plain edited"_qs);
        // Copied before the gate opens, to show that the late end of the save does not replace the
        // snapshot of plain.
        const FormSnapshot plain = *m_vm->snapshot();
        m_writer->hold->open();
        wait(std::move(saving));
        QCOMPARE(m_writer->updates.size(), 1);
        // The request keeps the name and the prompt from the moment of the save, not those of the
        // form as it is now.
        QCOMPARE(m_writer->updates[0].first, u"coder"_qs);
        QCOMPARE(m_writer->updates[0].second.value(u"prompt").toString(), u"coder's new prompt"_qs);
        QCOMPARE(bytesOf(heartbeatOf(u"coder"_qs)), QByteArray("- coder's list"));
        QVERIFY(!QFile::exists(heartbeatOf(u"plain"_qs)));
        QCOMPARE(m_vm->agentName(), u"plain"_qs);
        QVERIFY(*m_vm->snapshot() == plain);
        QCOMPARE(m_vm->prompt(), u"plain edited"_qs);
        // The edit to plain must remain marked as unsaved; the finished save belongs to another
        // agent.
        QVERIFY(m_vm->hasUnsavedChanges());
        QCOMPARE(m_vm->warningMessage(), std::nullopt);
        QVERIFY(!m_vm->saveSuccess());
        QVERIFY(!m_vm->isSaving());
    }

    // Edits made while the save waits are not in the request and stay
    // unsaved.
    void editsDuringTheSaveStayUnsaved()
    {
        loadAgent(u"coder"_qs, R"({"name":"coder","prompt":"P"})");
        m_vm->setPrompt(u"sent"_qs);
        m_writer->hold = std::make_shared<platform::AsyncGate>();
        QCoro::Task<> saving = m_vm->save();
        // The save is held at the gate here, with its request already built from "sent".
        m_vm->setPrompt(u"typed later"_qs);
        m_writer->hold->open();
        wait(std::move(saving));
        QCOMPARE(lastBody().value(u"prompt").toString(), u"sent"_qs);
        QVERIFY(m_vm->hasUnsavedChanges());
        // Typing the sent text again makes the form clean, so the new snapshot is what was sent
        // and not what the form held when the save ended.
        m_vm->setPrompt(u"sent"_qs);
        QVERIFY(!m_vm->hasUnsavedChanges());
    }

    // ---- The default agent's save.

    void defaultAgentDenylists_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("failingCall");
        QTest::addColumn<QStringList>("calls");
        // Without a snapshot there is nothing to compare with, so each disabled name is sent as an
        // addition and no removal can be worked out.
        QTest::newRow("no snapshot: every name disabled, nothing cleared")
                << false << 0
                << QStringList {u"POST skill pdf"_qs, u"POST skill web"_qs, u"POST mcp beta"_qs};
        // Saved skills pdf, old against pdf, web in the form: web is added, old is cleared, and
        // pdf is in both and needs no call. For the servers, beta is added and alpha cleared.
        // Skills go before servers, and additions before removals.
        QTest::newRow("changes since the load, in the four groups")
                << true << 0
                << QStringList {u"POST skill web"_qs, u"DELETE skill old"_qs, u"POST mcp beta"_qs,
                                u"DELETE mcp alpha"_qs};
        // The calls go one after another and stop at the first failure, so the refused call is the
        // last one recorded.
        QTest::newRow("the second call fails: the third is not sent")
                << true << 2 << QStringList {u"POST skill web"_qs, u"DELETE skill old"_qs};
    }

    void defaultAgentDenylists()
    {
        QFETCH(bool, loaded);
        QFETCH(int, failingCall);
        QFETCH(QStringList, calls);
        m_vm->setIsDefaultAgent(true);
        if (loaded) {
            m_vm->setDisabledSkillNames({u"pdf"_qs, u"old"_qs});
            m_vm->setMcpDefaultAgentDisabled({u"alpha"_qs});
            // Makes the names set above the saved state; the names set below are the edits.
            m_vm->setSnapshot(m_vm->currentFormSnapshot());
        }
        m_vm->setMemory(u"Ann likes tea."_qs);
        m_vm->setDisabledSkillNames({u"pdf"_qs, u"web"_qs});
        m_vm->setMcpDefaultAgentDisabled({u"beta"_qs});
        // Switched off and on again: no request.
        m_vm->setSkillEnabled(u"zed"_qs, false);
        m_vm->setSkillEnabled(u"zed"_qs, true);
        m_client->failingCall = failingCall;
        wait(m_vm->save());
        QCOMPARE(m_client->calls, calls);
        // The memory went first, whatever followed.
        QCOMPARE(bytesOf(engineHome() + u"/memory/MEMORY.md"_qs), QByteArray("Ann likes tea."));
        QVERIFY(!m_vm->isSaving());
        QCOMPARE(m_vm->saveSuccess(), failingCall == 0);
        // After a failed call the form stays changed, as not every call got through. Without a
        // snapshot there is nothing it could differ from.
        QCOMPARE(m_vm->hasUnsavedChanges(), failingCall != 0 && loaded);
        QCOMPARE(m_vm->error().has_value(), failingCall != 0);
        if (failingCall)
            QVERIFY(m_vm->error()->contains(u"denylist refused"_qs));
        // The default agent uses neither the config writer nor the reload; its save consists of
        // the memory file and the denylist calls.
        QVERIFY(m_writer->updates.isEmpty());
        QVERIFY(!m_client->calls.contains(u"reload"_qs));
        if (failingCall == 0) {
            // Saved: the next save sends nothing.
            m_client->calls.clear();
            // The first save has become the new saved state, so even the names sent without a
            // snapshot are not sent again.
            wait(m_vm->save());
            QVERIFY(m_client->calls.isEmpty());
            QVERIFY(m_vm->saveSuccess());
        }
    }

    void defaultAgentMemoryFailureSendsNothing()
    {
        m_vm->setIsDefaultAgent(true);
        m_vm->setMemory(u"tea"_qs);
        m_vm->setDisabledSkillNames({u"pdf"_qs});
        // A folder in the place of MEMORY.md makes the write fail. The memory is written first, so
        // no denylist call may follow.
        QVERIFY(QDir().mkpath(engineHome() + u"/memory/MEMORY.md"_qs));
        wait(m_vm->save());
        QVERIFY(m_vm->error().has_value());
        QVERIFY(m_client->calls.isEmpty());
        QVERIFY(!m_vm->saveSuccess());
        QVERIFY(!m_vm->isSaving());
    }
};

// Provides the event loop that the timers in oneTurn() need, without a GUI.
QTEST_GUILESS_MAIN(TestAgentEditorSave)
#include "tst_agent_editor_save.moc"
