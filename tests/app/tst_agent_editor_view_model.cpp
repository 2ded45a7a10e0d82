/*
 * Drives the agent editor's view model through Qt Test, with no engine or cloud behind it: an
 * in-memory engine client and a cloud client with one scripted call answer its requests. Before
 * each test function or data row, a new temporary home, engine client and view model are built, so
 * form state does not carry over. A test scripts the fake's answers, failures or holds, starts a
 * load or calls setters, and then checks the getters, the signals and the files left on disk. The
 * fakes suspend for one turn of the event loop before answering, so a load runs as a real chain of
 * waits and can be overtaken or observed halfway. Lines logged by the editor go into a file-wide
 * list, because the message handler is a plain function with no object to write to.
 */
#include "app/agents/editor/AgentEditorViewModel.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "design/feedback/ToastManager.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "platform/AsyncGate.h"
#include "platform/AtomicFile.h"

#include <QAbstractItemModelTester>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::wait;
using ToolsMode = AgentEditorViewModel::ToolsMode;
using ApprovalMode = AgentEditorViewModel::ApprovalMode;
using ViewModelEdit = std::function<void(AgentEditorViewModel &)>;
// Lets a std::function travel inside a QVariant, which is how QTest::addColumn and QFETCH move it
// from a data table into the test.
Q_DECLARE_METATYPE(ViewModelEdit)

namespace {

// Filled by collect() and emptied by init(), so a test sees just the lines logged since its own
// view model was built.
QStringList g_lines;

// Replaces Qt's message handler for the rest of the run. It forwards nothing, so messages of other
// categories are dropped instead of printed.
void collect(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    // The match is on the exact category name. qstrcmp also accepts a null category, where plain
    // strcmp would not.
    if (qstrcmp(context.category, "run.morvane.quillmar.agenteditor") == 0)
        g_lines.append(text);
}

// Gives control back to the event loop once before the caller goes on. Without this suspension a
// fake's answer would be ready inside the call itself, and a load could run to its end before the
// test saw any state in between.
QCoro::Task<> oneTurn()
{
    // The timer lives in the coroutine's frame, so it survives the suspension and is destroyed
    // when the coroutine ends.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

// Builds the record through the same JSON decoding that AgentDetail offers, so fixtures written as
// JSON also exercise fromJson and its handling of absent keys.
AgentDetail detailOf(const QByteArray &json)
{
    return AgentDetail::fromJson(json::Reader(json::parseObject(json)));
}

// An engine in memory. Each call can fail, and can be held back until a
// test lets it go.
class FakeEditorClient : public AgentEditorClient
{
public:
    // Keyed by agent name. A name that is not in the map is answered with a 404 error.
    QMap<QString, AgentDetail> details;
    QList<SkillSummary> skills;
    ConfigStatusResponse configStatus;
    DaemonStatus engineStatus;
    // The key carries no agent, so a failure hits that call for whichever agent is being loaded,
    // and it stays in force until the test removes it.
    QMap<QString, std::exception_ptr> failures;                // by call name
    // An example key is "status plain": the call name, one space, the agent. Calls whose key is
    // absent run through without stopping.
    QMap<QString, std::shared_ptr<platform::AsyncGate>> holds; // by "call agent"
    // A call is listed as soon as it starts, before any hold or failure, so a test can wait for a
    // call that is still being held.
    QStringList calls;
    // The list and status calls receive no agent name, so they borrow the name from the latest
    // agentDetail() call to form their hold key. A default agent load makes no such call and
    // leaves this unchanged.
    QString currentAgent;

    // Must be set before the call gets past its first event loop turn, since step() looks for the
    // gate just once.
    void hold(const QString &key) { holds.insert(key, std::make_shared<platform::AsyncGate>()); }
    // The key must have been held first: value() of an unknown key gives a null pointer, which is
    // dereferenced here.
    void release(const QString &key) { holds.value(key)->open(); }

    // The name is recorded before the first wait, so the calls that follow in the same load find
    // it. The lookup comes after step(), so a scripted failure wins over the 404 for an unknown
    // agent.
    QCoro::Task<AgentDetail> agentDetail(QString name) override
    {
        currentAgent = name;
        co_await step(u"detail"_qs, name);
        if (!details.contains(name))
            throw DaemonClientError::serverError(404, u"Agent not found"_qs);
        co_return details.value(name);
    }
    QCoro::Task<QList<SkillSummary>> listSkills() override
    {
        co_await step(u"skills"_qs, currentAgent);
        co_return QList<SkillSummary>(skills); // a copy: co_return moves an lvalue
    }
    QCoro::Task<ConfigStatusResponse> getConfigStatus() override
    {
        co_await step(u"configStatus"_qs, currentAgent);
        co_return ConfigStatusResponse(configStatus);
    }
    QCoro::Task<DaemonStatus> status() override
    {
        co_await step(u"status"_qs, currentAgent);
        co_return DaemonStatus(engineStatus);
    }
    QCoro::Task<ReloadResponse> reloadConfig() override
    {
        // There is no agent here, so the hold key would be "reload " with its trailing space.
        co_await step(u"reload"_qs, QString());
        co_return ReloadResponse();
    }
    QCoro::Task<> deleteAgent(QString name) override { co_await step(u"delete"_qs, name); }
    // This call and the next three bypass step(): they finish at once, are not listed in calls,
    // and can be neither failed nor held.
    QCoro::Task<> setSkillDisabledForDefaultAgent(QString) override { co_return; }
    QCoro::Task<> clearSkillDisabledForDefaultAgent(QString) override { co_return; }
    QCoro::Task<> addDefaultDisabledMCPServer(QString) override { co_return; }
    QCoro::Task<> removeDefaultDisabledMCPServer(QString) override { co_return; }

private:
    // The common path of the scripted calls: record, yield one turn, wait at the gate if there is
    // one, then throw if a failure is set. The strings are taken by value because the coroutine
    // outlives the caller's temporaries once it suspends.
    QCoro::Task<> step(QString call, QString agent)
    {
        calls.append(call);
        // Formed before the first wait. A later load may change currentAgent meanwhile, but this
        // call keeps the key of the load that made it.
        const QString key = call + u' ' + agent;
        co_await oneTurn();
        // The local shared pointer keeps the gate alive while the coroutine waits on it, even if
        // the map entry is replaced by another hold().
        if (const std::shared_ptr<platform::AsyncGate> gate = holds.value(key))
            co_await *gate;
        // Read after the gate, so a failure added while the call is held still takes effect. A
        // missing entry yields a null exception_ptr, which counts as no failure.
        if (const std::exception_ptr failure = failures.value(call))
            std::rethrow_exception(failure);
    }
};

// Overrides just the model list. The two failure switches separate a refusal that carries an HTTP
// status from one that has none.
class FakeCloud : public MorvaneClient
{
public:
    // The host lies under the reserved .invalid domain, which does not resolve, so a request that
    // is not overridden cannot reach a real server.
    FakeCloud()
        : MorvaneClient(QUrl(u"https://cloud.invalid"_qs), std::make_shared<AuthManager>())
    {
    }
    QList<ModelInfo> models;
    // Checked before failStatus, so when both are set the error without a status is thrown.
    bool fail = false;
    // The cloud's answer, when it refuses with a status.
    int failStatus = 0;
    QCoro::Task<QList<ModelInfo>> fetchModels() override
    {
        // Suspends even when a failure is set, so the error reaches the load after a wait and not
        // from inside the call.
        co_await oneTurn();
        if (fail)
            throw MorvaneClientError::oauthFailed(u"no"_qs);
        // Zero means that no status is scripted; any other value is thrown as an HTTP error with a
        // small JSON body.
        if (failStatus)
            throw MorvaneClientError::httpError(failStatus, u"{\"message\":\"refused\"}"_qs);
        co_return QList<ModelInfo>(models);
    }
};

// The second field is the same for all models, so the ordering tests depend on id, tier and
// priority alone.
ModelInfo modelOf(const QString &id, const QString &tier, qint64 priority)
{
    return ModelInfo {id, u"p"_qs, tier, priority};
}

// A fully filled agent whose values differ from the defaults of a sparse one: 40 iterations
// against 25, a "1h" heartbeat against "30m", isolated_session false against true. A field that
// the load skipped would therefore show. It also holds awkward cases: an allow and a deny list
// together, command "b" written before "a", and server "y" disabled in the agent's own map.
const QByteArray coderDetail = R"({
    "name": "coder", "display_name": "Coder", "prompt": "Write code", "memory": "m",
    "avatar": "a-03",
    "commands": {"b": "second", "a": "first"},
    "skills": [{"name": "pdf"}, {"name": "web"}],
    "config": {
        "cwd": "/srv/code",
        "tools": {"allow": ["Read", "Write"], "deny": ["Bash"]},
        "auto_approve": false,
        "mcp_servers": {"inherit": false, "servers": {"x": {}, "y": {"disabled": true}, "z": {}}},
        "agent": {"model": "quill", "model_tier": "large", "effort_tier": "high",
                  "response_detail": "concise", "language": "ja", "max_iterations": 40,
                  "temperature": 0.4},
        "watch": [{"path": "~/src"}, {"path": "/data", "glob": "*.csv"}],
        "heartbeat": {"every": "1h", "active_hours": "09:00-18:00", "isolated_session": false}
    }})";

} // namespace

// Qt Test runs the private slots as tests, apart from init, initTestCase and the _data functions,
// which supply rows to the test of the same name. The helpers above the slots section are ordinary
// methods and are not run on their own.
class TestAgentEditorViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Shared with the view model, so a test can change answers, failures and holds after the view
    // model has been built.
    std::shared_ptr<FakeEditorClient> m_client;
    std::unique_ptr<AgentEditorViewModel> m_vm;

    // Just a path: the folder does not exist until a test writes into it or the code under test
    // creates it.
    QString engineHome() const { return m_home->filePath(u".morvane"_qs); }

    // Creates missing parent folders and replaces earlier content. A failing QVERIFY marks the
    // test as failed but returns from this helper alone, so the caller goes on. The file is
    // flushed and closed when it leaves scope.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // Scripts two agents, the full "coder" and the nearly empty "plain", together with the lists a
    // load asks for. Tests change this data afterwards, so they must call it first.
    void seedCoder()
    {
        m_client->details.insert(u"coder"_qs, detailOf(coderDetail));
        m_client->details.insert(u"plain"_qs, detailOf(R"({"name":"plain","prompt":"P"})"));
        // The order is deliberately not alphabetical: a load is expected to turn web, Zed, pdf
        // into Zed, pdf, web. The default agent test also relies on index 0 being web and index 1
        // being Zed.
        m_client->skills = {SkillSummary {u"web"_qs, u"Browse"_qs, u"bundled"_qs},
                            SkillSummary {u"Zed"_qs, u"Z"_qs, u"local"_qs},
                            SkillSummary {u"pdf"_qs, u"Read PDFs"_qs, u"bundled"_qs}};
        // Four servers with three kinds of status. The one reported as "disabled" is expected to
        // be left out of the editor's list, which leaves x, y and z.
        m_client->configStatus.mcpServers = QMap<QString, QString> {{u"z"_qs, u"connected"_qs},
                                                                    {u"x"_qs, u"starting"_qs},
                                                                    {u"off"_qs, u"disabled"_qs},
                                                                    {u"y"_qs, u"connected"_qs}};
        m_client->configStatus.mcpDefaultAgentDisabled = QStringList {u"x"_qs};
        // Turns on two of the optional features. Response detail is not among them, so a load from
        // this data must leave it unsupported.
        m_client->engineStatus.capabilities =
                QStringList {u"per_agent_mcp_scope"_qs, u"agent_default_cwd_v1"_qs};
    }

private Q_SLOTS:
    // Runs once before the first test, so the handler is in place for each view model built later.
    void initTestCase() { qInstallMessageHandler(collect); }

    // Runs before each test and again before each data row, so rows do not see each other's edits
    // or files.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_client = std::make_shared<FakeEditorClient>();
        // The first folder is the engine's. The second plays the user's home when watched paths
        // are shortened, so "home/src" below it is shown as "~/src".
        m_vm = std::make_unique<AgentEditorViewModel>(
                m_client, nullptr,
                AgentEditorViewModel::Folders {engineHome(), m_home->filePath(u"home"_qs)});
        // Comes last, so lines logged while the view model was being built do not count either.
        g_lines.clear();
    }

    // ---- Properties.

    void equalWritesAreSilent()
    {
        // A new form already holds 0.0, so the first write is silent and the second is the one
        // announcement.
        QSignalSpy temperature(m_vm.get(), &AgentEditorViewModel::temperatureChanged);
        m_vm->setTemperature(0.0);
        QCOMPARE(temperature.size(), 0);
        m_vm->setTemperature(0.5);
        QCOMPARE(temperature.size(), 1);

        // The names are kept as a set: {a, b} and {b, a} are equal, and the second write stays
        // silent.
        QSignalSpy skills(m_vm.get(), &AgentEditorViewModel::attachedSkillNamesChanged);
        m_vm->setAttachedSkillNames({u"a"_qs, u"b"_qs});
        m_vm->setAttachedSkillNames({u"b"_qs, u"a"_qs});
        QCOMPARE(skills.size(), 1);

        // Three writes, two changes: the bytes arrive, the same bytes come again, then they are
        // cleared.
        QSignalSpy image(m_vm.get(), &AgentEditorViewModel::pendingLocalImageDataChanged);
        m_vm->setPendingLocalImageData(QByteArray("png"));
        m_vm->setPendingLocalImageData(QByteArray("png"));
        m_vm->setPendingLocalImageData(std::nullopt);
        QCOMPARE(image.size(), 2);

        // An unset folder and an empty one are different values. The first write leaves it unset
        // and is silent, the empty string is a change, and the invalid QVariant, which is how
        // QML's undefined arrives, unsets it again: two signals.
        QSignalSpy cwd(m_vm.get(), &AgentEditorViewModel::cwdChanged);
        m_vm->setCwd(std::nullopt);
        m_vm->setCwd(QString());
        m_vm->setCwdValue(QVariant());
        QCOMPARE(cwd.size(), 2);

        QSignalSpy tools(m_vm.get(), &AgentEditorViewModel::toolsModeChanged);
        m_vm->setToolsMode(ToolsMode::inherit);
        m_vm->setToolsMode(ToolsMode::deny);
        QCOMPARE(tools.size(), 1);
    }

    // The counterpart of equalWritesAreSilent: these setters do not compare. Each list is already
    // empty or unset, yet two equal writes give two signals, so listeners must not take a signal
    // as proof of a difference.
    void listsOfRecordsAlwaysAnnounce()
    {
        QSignalSpy commands(m_vm.get(), &AgentEditorViewModel::commandsChanged);
        QSignalSpy models(m_vm.get(), &AgentEditorViewModel::availableModelsChanged);
        QSignalSpy skills(m_vm.get(), &AgentEditorViewModel::availableSkillNamesChanged);
        QSignalSpy watch(m_vm.get(), &AgentEditorViewModel::watchEntriesChanged);
        QSignalSpy servers(m_vm.get(), &AgentEditorViewModel::mcpServersChanged);
        for (int i = 0; i < 2; ++i) {
            m_vm->setCommands({});
            m_vm->setAvailableModels({});
            m_vm->setAvailableSkillNames({});
            m_vm->setWatchEntries({});
            m_vm->setMcpServers(std::nullopt);
        }
        // Walks over pointers because a QSignalSpy is a QObject and cannot be copied into a list.
        for (QSignalSpy *spy : {&commands, &models, &skills, &watch, &servers})
            QCOMPARE(spy->size(), 2);
    }

    // Commands and watched folders are edited by entry id: adding and
    // removing announce the list, typing into an entry only refreshes the
    // form's state.
    void listEditsById()
    {
        // No load has run, so the test takes the snapshot itself. Without one, hasUnsavedChanges()
        // stays false whatever is edited.
        m_vm->setSnapshot(m_vm->currentFormSnapshot());
        QSignalSpy commands(m_vm.get(), &AgentEditorViewModel::commandsChanged);
        const QString first = m_vm->addCommand();
        const QString second = m_vm->addCommand();
        QCOMPARE(commands.size(), 2);
        // The ids are plain UUID text that QML can hand back; they are compared below without
        // braces, which is the form the add methods return.
        QVERIFY(first != second && !QUuid::fromString(first).isNull());
        m_vm->setCommandName(second, u"/deploy"_qs);
        m_vm->setCommandContent(second, u"Ship it"_qs);
        // Still the two signals from adding: changing a name or content does not announce the
        // list, though it does count as an unsaved change.
        QCOMPARE(commands.size(), 2);
        QVERIFY(m_vm->hasUnsavedChanges());
        m_vm->removeCommand(first);
        m_vm->removeCommand(first); // a second press finds nothing
        m_vm->removeCommand(u"not an id"_qs);
        m_vm->setCommandName(first, u"gone"_qs);
        // Two additions and one removal. The repeated removal, the text that is not an id and the
        // rename of a removed entry all find no entry and stay silent.
        QCOMPARE(commands.size(), 3);
        QCOMPARE(m_vm->commands().size(), 1);
        QCOMPARE(m_vm->commands().first().name, u"/deploy"_qs);
        QCOMPARE(m_vm->commands().first().content, u"Ship it"_qs);
        QCOMPARE(m_vm->commands().first().id.toString(QUuid::WithoutBraces), second);

        QSignalSpy watch(m_vm.get(), &AgentEditorViewModel::watchEntriesChanged);
        QSignalSpy validation(m_vm.get(), &AgentEditorViewModel::validationChanged);
        const QString a = m_vm->addWatchEntry();
        const QString b = m_vm->addWatchEntry();
        const QString c = m_vm->addWatchEntry();
        // New entries start with a blank path, and one blank path is enough for the error.
        QVERIFY(m_vm->watchPathsError().has_value());
        const QString folder = m_home->filePath(u"home/src"_qs);
        // The return value tells whether a folder was taken. An empty selection, a URL that is not
        // a local file and an unknown entry id all give false and leave the list unannounced.
        QVERIFY(m_vm->chooseWatchPath(a, {QUrl::fromLocalFile(folder)}));
        m_vm->setWatchGlob(a, u"*.md"_qs);
        QVERIFY(!m_vm->chooseWatchPath(b, {}));                            // cancelled
        QVERIFY(!m_vm->chooseWatchPath(b, {QUrl(u"https://x.test/"_qs)})); // not local
        QVERIFY(!m_vm->chooseWatchPath(u"unknown"_qs, {QUrl::fromLocalFile(folder)}));
        QVERIFY(m_vm->chooseWatchPath(c, {QUrl::fromLocalFile(u"/data"_qs)}));
        m_vm->setWatchGlob(c, u" *.csv "_qs); // as typed
        // A new folder keeps the glob.
        QVERIFY(m_vm->chooseWatchPath(a, {QUrl::fromLocalFile(u"/srv"_qs)}));
        QCOMPARE(watch.size(), 6); // three adds and three choices
        m_vm->removeWatchEntry(b);
        QCOMPARE(watch.size(), 7);
        // Entry b was the last one with a blank path, so removing it clears the error that adding
        // the entries raised.
        QCOMPARE(m_vm->watchPathsError(), std::nullopt);
        // One change when the error appears and one when it goes. The bound is a minimum, so
        // further announcements are allowed.
        QVERIFY(validation.size() >= 2);
        const QList<WatchEntry> &entries = m_vm->watchEntries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].id().toString(QUuid::WithoutBraces), a);
        // Entry a was given a folder twice; the later choice stands, while its glob from before
        // that choice is kept.
        QCOMPARE(entries[0].path, u"/srv"_qs);
        QCOMPARE(entries[0].glob, std::optional<QString>(u"*.md"_qs));
        QCOMPARE(entries[1].id().toString(QUuid::WithoutBraces), c);
        QCOMPARE(entries[1].glob, std::optional<QString>(u" *.csv "_qs));
        // A cleared glob is absent, not empty.
        m_vm->setWatchGlob(a, QString());
        QCOMPARE(m_vm->watchEntries()[0].glob, std::nullopt);
        // Clearing the glob was typing too, so the count stays at seven: three additions, three
        // choices and one removal.
        QCOMPARE(watch.size(), 7);
        QCOMPARE(m_vm->abbreviatedWatchPath(folder), u"~/src"_qs);
    }

    // The rows the sections draw: typing into an entry changes its row where
    // it is, adding and removing insert and remove one row, a load replaces
    // them, never a reset (the other rows keep their fields and the keyboard).
    void listRowsChangeInPlace()
    {
        // Both row models are fetched once and used to the end, so the view model must go on
        // updating these same objects and not swap in new ones.
        AgentCommandListModel *commands = m_vm->commandRows();
        WatchEntryListModel *watch = m_vm->watchRows();
        // The tester listens to the model's signals for as long as it lives and turns a breach of
        // the item model protocol, such as a row count that disagrees with the announced
        // insertion, into a test failure.
        const QAbstractItemModelTester commandTester(
                commands, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester watchTester(
                watch, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // These spies are attached before the first addition, so they see each structural change
        // from the empty list onwards.
        QSignalSpy commandResets(commands, &QAbstractItemModel::modelReset);
        QSignalSpy commandsInserted(commands, &QAbstractItemModel::rowsInserted);
        QSignalSpy commandsRemoved(commands, &QAbstractItemModel::rowsRemoved);
        QSignalSpy commandsChanged(commands, &QAbstractItemModel::dataChanged);
        const QString first = m_vm->addCommand();
        const QString second = m_vm->addCommand();
        QCOMPARE(commandsInserted.size(), 2);
        QCOMPARE(commands->index(1).data(AgentCommandListModel::EntryIDRole).toString(), second);
        m_vm->setCommandName(second, u"/deploy"_qs);
        m_vm->setCommandContent(second, u"Ship it"_qs);
        // One dataChanged for the name and one for the content. The first argument of that signal
        // is the top left index, so row 1 shows that just the edited row was announced.
        QCOMPARE(commandsChanged.size(), 2);
        QCOMPARE(commandsChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(commands->index(1).data(AgentCommandListModel::NameRole).toString(),
                 u"/deploy"_qs);
        QCOMPARE(commands->index(1).data(AgentCommandListModel::ContentRole).toString(),
                 u"Ship it"_qs);
        // QML delegates bind to roles by this name, so renaming it would break them without a
        // compile error.
        QCOMPARE(commands->roleNames().value(AgentCommandListModel::ContentRole), "content");
        m_vm->removeCommand(first);
        QCOMPARE(commandsRemoved.size(), 1);
        QCOMPARE(commands->rowCount(), 1);
        // After the removal the second command moves up to row 0 and keeps its id, which is why
        // later edits go by id and not by row.
        QCOMPARE(commands->index(0).data(AgentCommandListModel::EntryIDRole).toString(), second);
        // A reset would make the view rebuild its delegates and lose the text field that has the
        // focus.
        QCOMPARE(commandResets.size(), 0);

        QSignalSpy watchResets(watch, &QAbstractItemModel::modelReset);
        QSignalSpy watchChanged(watch, &QAbstractItemModel::dataChanged);
        const QString a = m_vm->addWatchEntry();
        const QString b = m_vm->addWatchEntry();
        QCOMPARE(watch->index(0).data(WatchEntryListModel::PathRole).toString(), QString());
        QVERIFY(m_vm->chooseWatchPath(b, {QUrl::fromLocalFile(u"/data"_qs)}));
        m_vm->setWatchGlob(b, u"*.csv"_qs);
        // The chosen folder and the typed glob each changed row 1 where it stood. The two
        // additions before them are insertions and do not count here.
        QCOMPARE(watchChanged.size(), 2);
        QCOMPARE(watchChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(watchChanged.at(1).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(watch->index(1).data(WatchEntryListModel::PathRole).toString(), u"/data"_qs);
        QCOMPARE(watch->index(1).data(WatchEntryListModel::GlobRole).toString(), u"*.csv"_qs);
        QCOMPARE(watch->index(1).data(WatchEntryListModel::EntryIDRole).toString(), b);
        m_vm->setWatchGlob(b, QString());
        // The model shows an absent glob as empty text, although the entry itself holds no value.
        QCOMPARE(watch->index(1).data(WatchEntryListModel::GlobRole).toString(), QString());
        m_vm->removeWatchEntry(a);
        QCOMPARE(watch->rowCount(), 1);
        QCOMPARE(watchResets.size(), 0);
    }

    // The chips and the picker's rows follow their inputs where they are:
    // the installed skills, the agent's skills and the search text.
    void skillRowsFollowTheirInputs()
    {
        // Two models over the same skills: one holds the skills that are switched on, the other
        // those that match the search.
        SkillListModel *shown = m_vm->shownSkillRows();
        SkillListModel *filtered = m_vm->filteredSkillRows();
        const QAbstractItemModelTester shownTester(
                shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester filteredTester(
                filtered, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads the names in row order, so the comparisons below check order as well as content.
        const auto names = [](const SkillListModel *rows) {
            QStringList list;
            for (int row = 0; row < rows->rowCount(); ++row)
                list.append(rows->index(row).data(SkillListModel::NameRole).toString());
            return list;
        };
        // Attached to the picker's rows alone, so the final check for resets speaks for that model
        // and not for the chips.
        QSignalSpy resets(filtered, &QAbstractItemModel::modelReset);
        QSignalSpy counts(filtered, &SkillListModel::countChanged);
        // The setter keeps the order it is given: web, pdf, chart. Sorting belongs to the load,
        // not to this setter.
        m_vm->setAvailableSkillNames({{u"web"_qs, u"Browse pages"_qs},
                                      {u"pdf"_qs, u"Read documents"_qs},
                                      {u"chart"_qs, u"Draw a web chart"_qs}});
        QCOMPARE(names(filtered), QStringList({u"web"_qs, u"pdf"_qs, u"chart"_qs}));
        QCOMPARE(filtered->count(), 3);
        // Three rows arrive with one change of the count.
        QCOMPARE(counts.size(), 1);
        QCOMPARE(filtered->index(1).data(SkillListModel::DescriptionRole).toString(),
                 u"Read documents"_qs);
        QVERIFY(names(shown).isEmpty());
        // Returns the first row that claims to be the last, or -1 if none does. After filtering,
        // the flag has to move to the new final row, from 2 to 1 and then to 0.
        const auto lastRow = [filtered] {
            for (int row = 0; row < filtered->rowCount(); ++row) {
                if (filtered->index(row).data(SkillListModel::IsLastRole).toBool())
                    return row;
            }
            return -1;
        };
        QCOMPARE(lastRow(), 2);

        // The search ignores case and reads descriptions too: "WEB" finds the skill web by name
        // and chart through "Draw a web chart".
        m_vm->setSkillSearchText(u"WEB"_qs);
        QCOMPARE(names(filtered), QStringList({u"web"_qs, u"chart"_qs}));
        QCOMPARE(lastRow(), 1);
        // "pages" occurs in web's description alone, so a single row remains.
        m_vm->setSkillSearchText(u"pages"_qs);
        QCOMPARE(names(filtered), QStringList {u"web"_qs});
        QCOMPARE(lastRow(), 0);
        m_vm->setSkillSearchText(QString());
        QCOMPARE(names(filtered), QStringList({u"web"_qs, u"pdf"_qs, u"chart"_qs}));

        // Chart is switched on before web, yet web is shown first: the chips follow the order of
        // the installed skills, not the order of the clicks.
        m_vm->setSkillEnabled(u"chart"_qs, true);
        m_vm->setSkillEnabled(u"web"_qs, true);
        QCOMPARE(names(shown), QStringList({u"web"_qs, u"chart"_qs}));
        QCOMPARE(shown->count(), 2);
        m_vm->setSkillEnabled(u"web"_qs, false);
        QCOMPARE(names(shown), QStringList {u"chart"_qs});
        QCOMPARE(resets.size(), 0);
    }

    void selectionRule_data()
    {
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("default agent: on unless denied") << true;
        QTest::newRow("named agent: on only when allowed") << false;
    }

    // The default agent keeps a list of what is denied and a named agent a list of what is
    // allowed. With both lists empty, a skill or server is therefore on for the first and off for
    // the second, so the expected start value equals isDefault.
    void selectionRule()
    {
        QFETCH(bool, isDefault);
        m_vm->setIsDefaultAgent(isDefault);
        QCOMPARE(m_vm->isSkillEnabled(u"pdf"_qs), isDefault);
        QCOMPARE(m_vm->isMCPServerEnabled(u"x"_qs), isDefault);
        // Moves each switch away from its resting state, which puts the name into the set that
        // applies.
        m_vm->setSkillEnabled(u"pdf"_qs, !isDefault);
        m_vm->setMCPServerEnabled(u"x"_qs, !isDefault);
        QCOMPARE(m_vm->isSkillEnabled(u"pdf"_qs), !isDefault);
        QCOMPARE(m_vm->isMCPServerEnabled(u"x"_qs), !isDefault);
        // Only the set that applies changed.
        const QSet<QString> pdf {u"pdf"_qs};
        const QSet<QString> x {u"x"_qs};
        // For the default agent, switching pdf off gives a denied set of {pdf} and an empty
        // attached set. For a named agent, switching it on gives the reverse.
        QCOMPARE(m_vm->disabledSkillNames(), isDefault ? pdf : QSet<QString>());
        QCOMPARE(m_vm->attachedSkillNames(), isDefault ? QSet<QString>() : pdf);
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), isDefault ? x : QSet<QString>());
        QCOMPARE(m_vm->enabledMCPServers(), isDefault ? QSet<QString>() : x);
    }

    // The toggles announce their set on every call: a redrawn switch must
    // follow the model even when it was already as asked.
    void togglesAnnounceEveryCall()
    {
        // Both rounds use one view model. That works because the calls ask for the state already
        // held and leave the sets empty for the next round.
        for (const bool isDefault : {true, false}) {
            m_vm->setIsDefaultAgent(isDefault);
            // The spies are made after the agent kind is set, so signals caused by that setter are
            // not counted.
            QSignalSpy denied(m_vm.get(), &AgentEditorViewModel::disabledSkillNamesChanged);
            QSignalSpy attached(m_vm.get(), &AgentEditorViewModel::attachedSkillNamesChanged);
            QSignalSpy mcpDenied(m_vm.get(), &AgentEditorViewModel::mcpDefaultAgentDisabledChanged);
            QSignalSpy mcpEnabled(m_vm.get(), &AgentEditorViewModel::enabledMCPServersChanged);
            m_vm->setSkillEnabled(u"web"_qs, isDefault); // already so
            m_vm->setMCPServerEnabled(u"x"_qs, isDefault);
            // For the default agent the denied sets announce once and the allowed sets not at all;
            // for a named agent it is the other way round.
            QCOMPARE(denied.size(), isDefault ? 1 : 0);
            QCOMPARE(attached.size(), isDefault ? 0 : 1);
            QCOMPARE(mcpDenied.size(), isDefault ? 1 : 0);
            QCOMPARE(mcpEnabled.size(), isDefault ? 0 : 1);
            QVERIFY(m_vm->disabledSkillNames().isEmpty());
            QVERIFY(m_vm->attachedSkillNames().isEmpty());
        }
    }

    // Each row fills the form and names the four expected messages. Columns are fetched by name
    // and type, so a renamed column must be changed in validationMessages() as well.
    void validationMessages_data()
    {
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QStringList>("watchPaths");
        QTest::addColumn<bool>("heartbeat");
        QTest::addColumn<QString>("every");
        QTest::addColumn<QString>("hours");
        // Null: no message.
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("watchError");
        QTest::addColumn<QString>("intervalError");
        QTest::addColumn<QString>("hoursError");
        // Looked up through the translation id, as the test has no need of the wording. If no
        // translation is loaded, qtTrId returns the id itself.
        const QString required = qtTrId("Agent.DisplayName.Error.Required");
        const QString format = u"Format: HH:MM-HH:MM (24h)"_qs;
        // Blanks around the active hours are accepted here, while the row with a final line break
        // shows that a newline is not.
        QTest::newRow("all fine") << false << u"Coder"_qs << QStringList {u"~/src"_qs} << true
                                  << u"30m"_qs << u" 09:00-18:00 "_qs << QString() << QString()
                                  << QString() << QString();
        QTest::newRow("blank name, named agent")
                << false << u" \n\t"_qs << QStringList() << false << u""_qs << u"x"_qs << required
                << QString() << QString() << QString();
        QTest::newRow("blank name, default agent")
                << true << u""_qs << QStringList() << false << u""_qs << u""_qs << QString()
                << QString() << QString() << QString();
        QTest::newRow("a blank watched path")
                << false << u"A"_qs << QStringList {u"~/a"_qs, u" \t"_qs} << false << u""_qs
                << u""_qs << QString() << u"All watch paths must be non-empty"_qs << QString()
                << QString();
        QTest::newRow("heartbeat on: blank interval, one-digit hour")
                << false << u"A"_qs << QStringList() << true << u"  "_qs << u"9:00-18:00"_qs
                << QString() << QString() << u"Interval is required"_qs << format;
        // The pattern asks for two digits in each place and no more, so 99:99 passes this check.
        QTest::newRow("heartbeat on: digits are not range-checked")
                << false << u"A"_qs << QStringList() << true << u"1h"_qs << u"99:99-00:00"_qs
                << QString() << QString() << QString() << QString();
        QTest::newRow("heartbeat on: a final line break")
                << false << u"A"_qs << QStringList() << true << u"1h"_qs << u"09:00-18:00\n"_qs
                << QString() << QString() << QString() << format;
        // With the heartbeat off, neither its blank interval nor its malformed hours may keep the
        // form from being valid.
        QTest::newRow("heartbeat off: nothing checked")
                << false << u"A"_qs << QStringList() << false << u""_qs << u"nonsense"_qs
                << QString() << QString() << QString() << QString();
        // The create sheet's length rule: at most 256 Unicode scalars, as typed.
        const QString tooLong = qtTrId("Agent.DisplayName.Error.TooLong");
        // Separates the two ways of counting: 256 of these are 512 UTF-16 units and are still
        // accepted, so a check on QString::size() would wrongly refuse them.
        const QString face = u"\U0001F600"_qs; // two code units, one scalar
        // The limit applies to the name the form holds after clean-up. Adding a bell and an escape
        // sequence to 256 letters leaves 256 and is accepted; a tab becomes a space and makes 257,
        // which is refused. 255 letters and two blanks are also 257, since nothing is trimmed.
        const struct
        {
            const char *row;
            QString name;
            bool refused;
        } lengths[] = {
                {"256 letters", QString(256, u'a'), false},
                {"257 letters", QString(257, u'a'), true},
                {"500 letters", QString(500, u'a'), true},
                {"256 faces", face.repeated(256), false},
                {"257 faces", face.repeated(257), true},
                {"trailing blanks count", QString(255, u'a') + u"  "_qs, true},
                {"control characters go first", QString(256, u'a') + u"\u0007\u001b[0m"_qs, false},
                {"a pasted tab counts as its space", QString(256, u'a') + u"\t"_qs, true},
        };
        for (const auto &length : lengths)
            QTest::newRow(length.row) << false << length.name << QStringList() << false << u""_qs
                                      << u""_qs << (length.refused ? tooLong : QString())
                                      << QString() << QString() << QString();
        // The default agent's name is not checked, so neither a blank nor an overlong one gives a
        // message.
        QTest::newRow("long name, default agent")
                << true << QString(500, u'a') << QStringList() << false << u""_qs << u""_qs
                << QString() << QString() << QString() << QString();
    }

    // The name is one line: control characters typed or pasted are dropped
    // before the form holds it, so they reach neither the list nor the engine.
    void displayNameDropsControlCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        // The bell and the escape character vanish without a trace, while the tab leaves a space,
        // so words on either side of it stay apart.
        QTest::newRow("bell, escape, tab")
                << u"Ctrl\u0007Bell\u001bEsc\tTab"_qs << u"CtrlBellEsc Tab"_qs;
        // A line break becomes one space, and the pair \r\n counts as one break, hence a single
        // trailing space and not two.
        QTest::newRow("pasted lines") << u"Two\nlines\r\n"_qs << u"Two lines "_qs;
        // The whole colour sequence goes, including its printable part "[31m"; dropping the escape
        // character alone would leave that text in the name.
        QTest::newRow("pasted colour") << u"\u001b[31mRed\u001b[0m"_qs << u"Red"_qs;
        // U+009B is a control character from the range above ASCII. It is dropped, while the
        // printable U+00E9 in the next row is kept.
        QTest::newRow("c1") << u"a\u009bb"_qs << u"ab"_qs;
        QTest::newRow("clean") << u"Writer \u00e9"_qs << u"Writer \u00e9"_qs;
    }
    // Checks the getter and the QML property, since both must give the cleaned text and not what
    // was typed.
    void displayNameDropsControlCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        m_vm->setDisplayName(typed);
        QCOMPARE(m_vm->displayName(), held);
        QCOMPARE(m_vm->property("displayName").toString(), held);
    }

    void validationMessages()
    {
        QFETCH(bool, isDefault);
        QFETCH(QString, displayName);
        QFETCH(QStringList, watchPaths);
        QFETCH(bool, heartbeat);
        QFETCH(QString, every);
        QFETCH(QString, hours);
        QFETCH(QString, nameError);
        QFETCH(QString, watchError);
        QFETCH(QString, intervalError);
        QFETCH(QString, hoursError);
        QSignalSpy changed(m_vm.get(), &AgentEditorViewModel::validationChanged);
        // Set through the ordinary setters with no load, so the messages must follow from the
        // form's fields alone.
        m_vm->setIsDefaultAgent(isDefault);
        m_vm->setDisplayName(displayName);
        QList<WatchEntry> entries;
        for (const QString &path : watchPaths)
            entries.append(WatchEntry(path));
        m_vm->setWatchEntries(entries);
        m_vm->setHeartbeatEnabled(heartbeat);
        m_vm->setHeartbeatEvery(every);
        m_vm->setHeartbeatActiveHours(hours);
        // Turns a null column into "no message". The rows use QString() and not an empty literal
        // for this, because isNull() tells the two apart.
        const auto expect = [](const QString &text) {
            return text.isNull() ? std::nullopt : std::optional<QString>(text);
        };
        QCOMPARE(m_vm->displayNameError(), expect(nameError));
        QCOMPARE(m_vm->watchPathsError(), expect(watchError));
        QCOMPARE(m_vm->heartbeatIntervalError(), expect(intervalError));
        QCOMPARE(m_vm->heartbeatActiveHoursError(), expect(hoursError));
        // The properties QML binds to follow.
        QCOMPARE(m_vm->property("displayNameError").toString(), nameError);
        QCOMPARE(m_vm->property("heartbeatActiveHoursError").toString(), hoursError);
        const bool any = !nameError.isNull() || !watchError.isNull() || !intervalError.isNull()
                || !hoursError.isNull();
        // The summary flag must be the logical or of the four messages, both as a getter and as a
        // property.
        QCOMPARE(m_vm->hasValidationMessage(), any);
        QCOMPARE(m_vm->property("hasValidationMessage").toBool(), any);
        // Announced whenever it changed from the empty form's messages.
        if (any && isDefault)
            QVERIFY(!changed.isEmpty());
    }

    void cwdIsInvalid()
    {
        // The real home folder is needed here: the cases with "~/" expect the tilde of a working
        // folder to lead there, not to the home handed to the constructor.
        const QString home = QDir::homePath();
        // The six X are replaced by a unique suffix, and the folder is removed with its content
        // when the test ends.
        QTemporaryDir folders(home + u"/cwd-XXXXXX"_qs);
        const QString name = QFileInfo(folders.path()).fileName();
        writeFile(folders.filePath(u"a-file"_qs), "x");
        struct Case
        {
            std::optional<QString> cwd;
            bool invalid;
        };
        // An unset or empty folder is not an error. A path is invalid when it names a file or
        // nothing at all, with and without the tilde.
        const QList<Case> cases {
                {std::nullopt, false},
                {QString(), false},
                {folders.path(), false},
                {u"~/"_qs + name, false},
                {folders.filePath(u"a-file"_qs), true},
                {folders.filePath(u"gone"_qs), true},
                {u"~/"_qs + name + u"/gone"_qs, true},
        };
        for (const Case &c : cases) {
            m_vm->setCwd(c.cwd);
            // The message names the path that failed, since a loop does not show which case it was
            // in.
            QVERIFY2(m_vm->cwdIsInvalid() == c.invalid, qPrintable(c.cwd.value_or(u"<none>"_qs)));
        }
    }

    // Equal input gives new ids, within one call and across calls. The ids therefore identify rows
    // on screen and cannot be used to compare content.
    void commandEntriesHaveFreshIds()
    {
        const TextMap map {{u"b"_qs, u"two"_qs}, {u"a"_qs, u"one"_qs}};
        const auto first = AgentEditorViewModel::makeCommandEntries(map);
        const auto second = AgentEditorViewModel::makeCommandEntries(map);
        QCOMPARE(first.size(), 2);
        QVERIFY(first[0].id != first[1].id);
        QVERIFY(first[0].id != second[0].id);
        QVERIFY(AgentEditorViewModel::makeCommandEntries({}).isEmpty());
    }

    void shownName()
    {
        // The agent's name stands in until a display name is set, and each change of the visible
        // text is announced once: first "coder", then the single blank.
        QSignalSpy shown(m_vm.get(), &AgentEditorViewModel::effectiveDisplayNameChanged);
        m_vm->setAgentName(u"coder"_qs);
        QCOMPARE(m_vm->effectiveDisplayName(), u"coder"_qs);
        m_vm->setDisplayName(u" "_qs);
        // A blank is not empty, so it is shown as it is and does not fall back to the agent's
        // name.
        QCOMPARE(m_vm->effectiveDisplayName(), u" "_qs);
        // The agent's name no longer shows: changing it announces nothing.
        m_vm->setAgentName(u"other"_qs);
        QCOMPARE(shown.size(), 2);
        m_vm->setLoadedDisplayName(u"Coder"_qs);
        // Surrounding blanks alone do not make a name to be sent. The unsaved state is stricter:
        // there a trailing space does count as a change.
        m_vm->setDisplayName(u" Coder "_qs);
        QCOMPARE(m_vm->changedDisplayName(), std::nullopt);
    }

    void unsavedChanges()
    {
        QVERIFY(!m_vm->hasUnsavedChanges());
        m_vm->setPrompt(u"x"_qs);
        QVERIFY(!m_vm->hasUnsavedChanges()); // no snapshot yet
        seedCoder();
        wait(m_vm->load(u"coder"_qs));
        QVERIFY(!m_vm->hasUnsavedChanges());
        // Three flips are expected: Zed on, Zed off again, and the image bytes. The media type on
        // its own does not change the state.
        QSignalSpy unsaved(m_vm.get(), &AgentEditorViewModel::hasUnsavedChangesChanged);
        m_vm->setSkillEnabled(u"Zed"_qs, true);
        QVERIFY(m_vm->hasUnsavedChanges());
        m_vm->setSkillEnabled(u"Zed"_qs, false);
        QVERIFY(!m_vm->hasUnsavedChanges());
        m_vm->setPendingLocalImageMIMEType(u"image/jpeg"_qs);
        QVERIFY(!m_vm->hasUnsavedChanges());
        m_vm->setPendingLocalImageData(QByteArray("jpeg"));
        QVERIFY(m_vm->hasUnsavedChanges());
        QCOMPARE(unsaved.size(), 3);
        // A second load of the same agent: new command ids, equal snapshots.
        const AgentEditorViewModel::FormSnapshot first = *m_vm->snapshot();
        // Copied before the second load, which replaces both the commands and the snapshot.
        const QUuid firstId = m_vm->commands().first().id;
        wait(m_vm->load(u"coder"_qs));
        QVERIFY(m_vm->commands().first().id != firstId);
        // The command ids differ after the second load, so this equality holds only if snapshots
        // leave the ids out. Otherwise a reload would look like an edit.
        QVERIFY(*m_vm->snapshot() == first);
        QVERIFY(!m_vm->hasUnsavedChanges());
        // While another agent is read, the form holds nothing of the
        // person's: the last agent's edits do not count as its changes.
        m_vm->setPrompt(u"edited"_qs);
        QVERIFY(m_vm->hasUnsavedChanges());
        // Stops the second load at its first request, the moment when the old form is gone and the
        // new one has not arrived.
        m_client->hold(u"detail plain"_qs);
        // The coroutine starts running at the call and returns at its first suspension, so
        // isLoading() can be checked right away, with no event loop in between.
        QCoro::Task<> next = m_vm->load(u"plain"_qs);
        QVERIFY(m_vm->isLoading());
        QVERIFY(!m_vm->hasUnsavedChanges());
        m_client->release(u"detail plain"_qs);
        // Moved because a task has a single owner and cannot be copied.
        wait(std::move(next));
        QVERIFY(!m_vm->hasUnsavedChanges());
    }

    // What counts as a change after a load: untrimmed text, list order;
    // not set order, not the image's media type alone.
    void whatCountsAsAChange_data()
    {
        // The rows carry the edit itself as a function, so one test body can apply unrelated kinds
        // of edits. They assume the "coder" fixture to be loaded, with its two commands and two
        // watched folders.
        QTest::addColumn<ViewModelEdit>("edit");
        QTest::addColumn<bool>("changed");
        using Edit = ViewModelEdit;
        QTest::newRow("a trailing space in the display name")
                << Edit([](AgentEditorViewModel &vm) { vm.setDisplayName(u"Coder "_qs); }) << true;
        // The state compares the present value with the snapshot and not whether something was
        // touched, so going back to "Coder" is no change.
        QTest::newRow("a character typed and deleted") << Edit([](AgentEditorViewModel &vm) {
            vm.setDisplayName(u"Coderx"_qs);
            vm.setDisplayName(u"Coder"_qs);
        }) << false;
        QTest::newRow("commands reordered") << Edit([](AgentEditorViewModel &vm) {
            // Works on a copy and writes it back through the setter. The entries stay the same,
            // and just their order differs.
            QList<AgentEditorViewModel::CommandEntry> commands = vm.commands();
            std::swap(commands[0], commands[1]);
            vm.setCommands(commands);
        }) << true;
        QTest::newRow("watched folders reordered") << Edit([](AgentEditorViewModel &vm) {
            QList<WatchEntry> entries = vm.watchEntries();
            std::swap(entries[0], entries[1]);
            vm.setWatchEntries(entries);
        }) << true;
        QTest::newRow("a skill switched off and on") << Edit([](AgentEditorViewModel &vm) {
            vm.setSkillEnabled(u"pdf"_qs, false);
            vm.setSkillEnabled(u"pdf"_qs, true);
        }) << false;
        QTest::newRow("only a new media type") << Edit([](AgentEditorViewModel &vm) {
            vm.setPendingLocalImageMIMEType(u"image/webp"_qs);
        }) << false;
        // The fixture has this switch off, so turning it on is a real difference.
        QTest::newRow("heartbeat fields")
                << Edit([](AgentEditorViewModel &vm) { vm.setHeartbeatIsolatedSession(true); })
                << true;
    }

    void whatCountsAsAChange()
    {
        QFETCH(ViewModelEdit, edit);
        QFETCH(bool, changed);
        seedCoder();
        wait(m_vm->load(u"coder"_qs));
        // Guards the rows that expect true: the form must be clean before the edit, or the edit
        // would prove nothing.
        QVERIFY(!m_vm->hasUnsavedChanges());
        edit(*m_vm);
        QCOMPARE(m_vm->hasUnsavedChanges(), changed);
    }

    // ---- Loading a named agent.

    void loadFillsTheForm()
    {
        seedCoder();
        auto cloud = std::make_shared<FakeCloud>();
        // Expected order is l1, m1, m1b, m2. The large tier comes first although its priority
        // number is the highest; within the medium tier the lower number comes first, and m1 stays
        // ahead of m1b at equal priority.
        cloud->models = {modelOf(u"m2"_qs, u"medium"_qs, 2), modelOf(u"l1"_qs, u"large"_qs, 9),
                         modelOf(u"m1"_qs, u"medium"_qs, 1), modelOf(u"m1b"_qs, u"medium"_qs, 1)};
        m_vm->setMorvaneClient(cloud);
        QSignalSpy loading(m_vm.get(), &AgentEditorViewModel::isLoadingChanged);
        wait(m_vm->load(u"coder"_qs));
        // Exactly one change to loading and one back, however many requests the load makes.
        QCOMPARE(loading.size(), 2);
        QVERIFY(!m_vm->isLoading());
        QVERIFY(!m_vm->isDefaultAgent());
        QCOMPARE(m_vm->agentName(), u"coder"_qs);
        QCOMPARE(m_vm->displayName(), u"Coder"_qs);
        QCOMPARE(m_vm->loadedDisplayName(), u"Coder"_qs);
        QCOMPARE(m_vm->currentAvatarURL(), u"a-03"_qs);
        QCOMPARE(m_vm->prompt(), u"Write code"_qs);
        QCOMPARE(m_vm->memory(), u"m"_qs);
        QCOMPARE(m_vm->cwd(), u"/srv/code"_qs);
        QCOMPARE(m_vm->model(), u"quill"_qs);
        QCOMPARE(m_vm->modelTier(), u"large"_qs);
        QCOMPARE(m_vm->effortTier(), u"high"_qs);
        QCOMPARE(m_vm->responseDetail(), u"concise"_qs);
        QCOMPARE(m_vm->responseLanguage(), u"ja"_qs);
        QCOMPARE(m_vm->maxIterations(), 40);
        QCOMPARE(m_vm->temperature(), 0.4);
        // Both lists: allow wins.
        QCOMPARE(m_vm->toolsMode(), ToolsMode::allow);
        // The names are joined with a comma and a space into the text that the field shows.
        QCOMPARE(m_vm->toolsList(), u"Read, Write"_qs);
        // An explicit auto_approve of false means asking each time; leaving the key out gives
        // inherit, as the sparse agent shows.
        QCOMPARE(m_vm->approvalMode(), ApprovalMode::alwaysAsk);
        QVERIFY(!m_vm->mcpInherit());
        QCOMPARE(m_vm->commands().size(), 2);
        // The commands come out by name, although the JSON lists "b" first.
        QCOMPARE(m_vm->commands()[0].name, u"a"_qs);
        QCOMPARE(m_vm->commands()[1].content, u"second"_qs);
        QCOMPARE(m_vm->attachedSkillNames(), (QSet<QString> {u"pdf"_qs, u"web"_qs}));
        // Case-sensitive: upper case first.
        QStringList skillNames;
        for (const SkillSummary &skill : m_vm->availableSkillNames())
            skillNames.append(skill.name);
        QCOMPARE(skillNames, (QStringList {u"Zed"_qs, u"pdf"_qs, u"web"_qs}));
        // The server "off" is missing because the engine reports it as disabled. The server y is
        // listed, since it is merely switched off for this agent.
        QCOMPARE(m_vm->allMCPServerNames(), (QStringList {u"x"_qs, u"y"_qs, u"z"_qs}));
        // y is switched off in the agent's own map.
        QCOMPARE(m_vm->enabledMCPServers(), (QSet<QString> {u"x"_qs, u"z"_qs}));
        // The default agent's denied servers are filled in for a named agent too, but
        // isMCPServerEnabled() does not consult them there.
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), QSet<QString> {u"x"_qs});
        QStringList models;
        for (const ModelInfo &model : m_vm->availableModels())
            models.append(model.id);
        QCOMPARE(models, (QStringList {u"l1"_qs, u"m1"_qs, u"m1b"_qs, u"m2"_qs}));
        QCOMPARE(m_vm->watchEntries().size(), 2);
        QCOMPARE(m_vm->watchEntries()[1].glob, u"*.csv"_qs);
        QVERIFY(m_vm->heartbeatEnabled());
        QCOMPARE(m_vm->heartbeatEvery(), u"1h"_qs);
        QCOMPARE(m_vm->heartbeatActiveHours(), u"09:00-18:00"_qs);
        QCOMPARE(m_vm->heartbeatModel(), QString());
        QVERIFY(!m_vm->heartbeatIsolatedSession());
        QCOMPARE(m_vm->error(), std::nullopt);
        QVERIFY(m_vm->snapshot().has_value());
        QCOMPARE(m_vm->supportsPerAgentMCPScope(), true);
        QCOMPARE(m_vm->supportsAgentDefaultCWD(), true);
        QCOMPARE(m_vm->supportsResponseDetail(), false);
        // A fully understood agent causes no log line; unknown tiers are what
        // modelSettingsFromTheEngine() expects to be logged.
        QVERIFY(g_lines.isEmpty());
    }

    // The editor loads without the cloud's models when the cloud refuses
    // them; a credential the cloud no longer takes (401) is told, the one
    // way every page tells it, and no other refusal is.
    void modelsRefused_data()
    {
        // The second number is how often the expiry notice must be sent: once for 401 and not at
        // all for the others.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expired");
        QTest::newRow("session expired") << 401 << 1;
        QTest::newRow("forbidden") << 403 << 0;
        QTest::newRow("cloud down") << 503 << 0;
    }
    void modelsRefused()
    {
        QFETCH(int, status);
        QFETCH(int, expired);
        seedCoder();
        auto cloud = std::make_shared<FakeCloud>();
        cloud->failStatus = status;
        m_vm->setMorvaneClient(cloud);
        // The notifier is one object for the whole process. The spy counts from here on, so
        // notices from earlier rows do not matter.
        QSignalSpy told(&platform::AppNotifications::shared(),
                        &platform::AppNotifications::vdSessionExpired);
        wait(m_vm->load(u"coder"_qs));
        QCOMPARE(told.count(), expired);
        QVERIFY(m_vm->availableModels().isEmpty());
        // A refused model list is not an error of the load: the agent's own fields are filled in
        // as usual.
        QCOMPARE(m_vm->error(), std::nullopt);
        QCOMPARE(m_vm->displayName(), u"Coder"_qs);
    }

    void loadDefaultsOfASparseAgent()
    {
        seedCoder();
        auto cloud = std::make_shared<FakeCloud>();
        // A failure without an HTTP status must leave the list empty, just like a refusal with
        // one.
        cloud->fail = true;
        m_vm->setMorvaneClient(cloud);
        wait(m_vm->load(u"coder"_qs));
        QVERIFY(m_vm->availableModels().isEmpty());
        // Loaded on top of the full agent on purpose: a field the load forgot to reset would still
        // show coder's value in place of the default.
        wait(m_vm->load(u"plain"_qs));
        // The form shows the agent's name when no display name was sent, and the loaded name stays
        // unset, which keeps the two cases apart.
        QCOMPARE(m_vm->displayName(), u"plain"_qs);
        QCOMPARE(m_vm->loadedDisplayName(), std::nullopt);
        QCOMPARE(m_vm->cwd(), std::nullopt);
        QCOMPARE(m_vm->currentAvatarURL(), std::nullopt);
        QCOMPARE(m_vm->maxIterations(), 25);
        QCOMPARE(m_vm->temperature(), 0.0);
        QCOMPARE(m_vm->toolsMode(), ToolsMode::inherit);
        QCOMPARE(m_vm->approvalMode(), ApprovalMode::inherit);
        QVERIFY(m_vm->mcpInherit());
        QVERIFY(m_vm->enabledMCPServers().isEmpty());
        QVERIFY(m_vm->watchEntries().isEmpty());
        QVERIFY(!m_vm->heartbeatEnabled());
        QCOMPARE(m_vm->heartbeatEvery(), u"30m"_qs);
        QVERIFY(m_vm->heartbeatIsolatedSession());
        QVERIFY(m_vm->commands().isEmpty());
    }

    void modelSettingsFromTheEngine_data()
    {
        // Holds a piece of JSON, not a whole document; the test places it inside the "config"
        // object.
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("effort");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("line"); // null: none
        QTest::addColumn<int>("toolsMode");
        QTest::addColumn<QString>("toolsList");
        // "small" is a value the picker does not offer. The field becomes empty, which stands for
        // inherit, and one line is logged, while "medium" is taken without a word.
        QTest::newRow("small tier")
                << QByteArray(R"("agent":{"model_tier":"small"})") << u""_qs << u""_qs << u""_qs
                << u"[AgentEditor] Unknown model_tier small from daemon — picker falls back to inherit"_qs
                << int(ToolsMode::inherit) << u""_qs;
        QTest::newRow("medium tier")
                << QByteArray(R"("agent":{"model_tier":"medium"})") << u"medium"_qs << u""_qs
                << u""_qs << QString() << int(ToolsMode::inherit) << u""_qs;
        // The comparison is case-sensitive, so "HIGH" is as unknown as a made-up word.
        QTest::newRow("capital effort")
                << QByteArray(R"("agent":{"effort_tier":"HIGH"})") << u""_qs << u""_qs << u""_qs
                << u"[AgentEditor] Unknown effort_tier HIGH from daemon — picker falls back to inherit"_qs
                << int(ToolsMode::inherit) << u""_qs;
        QTest::newRow("unknown detail")
                << QByteArray(R"("agent":{"response_detail":"verbose"})") << u""_qs << u""_qs
                << u""_qs
                << u"[AgentEditor] Unknown response_detail verbose from daemon — picker falls back to inherit"_qs
                << int(ToolsMode::inherit) << u""_qs;
        // The presence of the key decides, not its length: an empty allow list still selects the
        // allow mode and does not fall back to inherit.
        QTest::newRow("empty allow list")
                << QByteArray(R"("tools":{"allow":[]})") << u""_qs << u""_qs << u""_qs << QString()
                << int(ToolsMode::allow) << u""_qs;
        QTest::newRow("deny list")
                << QByteArray(R"("tools":{"deny":["Bash","Web"]})") << u""_qs << u""_qs << u""_qs
                << QString() << int(ToolsMode::deny) << u"Bash, Web"_qs;
    }

    void modelSettingsFromTheEngine()
    {
        QFETCH(QByteArray, agent);
        QFETCH(QString, tier);
        QFETCH(QString, effort);
        QFETCH(QString, detail);
        QFETCH(QString, line);
        QFETCH(int, toolsMode);
        QFETCH(QString, toolsList);
        // The fragment is set between an opening that ends in "config":{ and two closing braces,
        // so it must be a bare key and value without braces of its own.
        m_client->details.insert(u"a"_qs,
                                 detailOf(R"({"name":"a","prompt":"","config":{)" + agent + "}}"));
        wait(m_vm->load(u"a"_qs));
        QCOMPARE(m_vm->modelTier(), tier);
        QCOMPARE(m_vm->effortTier(), effort);
        QCOMPARE(m_vm->responseDetail(), detail);
        QCOMPARE(int(m_vm->toolsMode()), toolsMode);
        QCOMPARE(m_vm->toolsList(), toolsList);
        // The whole list is compared, so an extra or repeated log line fails the test as well.
        QCOMPARE(g_lines, line.isNull() ? QStringList() : QStringList {line});
    }

    void loadFailures_data()
    {
        // "completes" tells whether the load goes on to take a new snapshot. A failure of the
        // detail or a cancellation at the detail or the skills ends it; a plain failure of the
        // skills or of either status call does not.
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("error"); // null: none
        QTest::addColumn<bool>("completes");
        QTest::newRow("detail fails") << u"detail"_qs << false << u"engine down"_qs << false;
        QTest::newRow("detail cancelled") << u"detail"_qs << true << QString() << false;
        // The load goes on with an empty skill list and tells the user, with a prefix before the
        // transport's own words.
        QTest::newRow("skills fail")
                << u"skills"_qs << false << u"Could not load skills list: engine down"_qs << true;
        QTest::newRow("skills cancelled") << u"skills"_qs << true << QString() << false;
        QTest::newRow("configuration status fails")
                << u"configStatus"_qs << false << QString() << true;
        QTest::newRow("engine status fails") << u"status"_qs << false << QString() << true;
    }

    void loadFailures()
    {
        QFETCH(QString, call);
        QFETCH(bool, cancelled);
        QFETCH(QString, error);
        QFETCH(bool, completes);
        seedCoder();
        // A first load without failures gives a known snapshot and known feature flags, against
        // which the failed load is measured. The failure must be added after it.
        wait(m_vm->load(u"plain"_qs));
        const AgentEditorViewModel::FormSnapshot before = *m_vm->snapshot();
        // A cancelled request is a transport error with its own code. Here it must end quietly and
        // not show up as a message.
        m_client->failures.insert(
                call,
                cancelled ? std::make_exception_ptr(DaemonTransportError(
                        QNetworkReply::OperationCanceledError, u"cancelled"_qs))
                          : std::make_exception_ptr(DaemonTransportError(
                                  QNetworkReply::ConnectionRefusedError, u"engine down"_qs)));
        wait(m_vm->load(u"coder"_qs));
        QVERIFY(!m_vm->isLoading());
        QCOMPARE(m_vm->error().value_or(QString()), error.isNull() ? QString() : error);
        QCOMPARE(m_vm->error().has_value(), !error.isNull());
        if (!error.isNull()) {
            // The toast says the engine is not running, whatever the
            // transport's words; the editor's text unfolds under it.
            design::ToastManager toast;
            m_vm->showErrorOn(&toast);
            QCOMPARE(toast.count(), 1);
            QCOMPARE(toast.items().first().message, u"Engine isn't running — starting it now…"_qs);
            QCOMPARE(toast.items().first().presented->originalText, error);
        }
        // An abandoned load must keep the previous agent's snapshot; a completed one replaces it
        // with coder's, which differs.
        QCOMPARE(*m_vm->snapshot() == before, !completes);
        if (call == u"skills")
            QVERIFY(m_vm->availableSkillNames().isEmpty());
        if (call == u"configStatus") {
            // With no configuration status there are no servers to list, so the enabled set is
            // empty too, although the agent's own map names some.
            QVERIFY(m_vm->allMCPServerNames().isEmpty());
            QVERIFY(m_vm->mcpDefaultAgentDisabled().isEmpty());
            QVERIFY(m_vm->enabledMCPServers().isEmpty());
        }
        if (call == u"status") // the flags of the first load stay
            QVERIFY(m_vm->supportsPerAgentMCPScope());
        if (call == u"detail")
            QCOMPARE(m_vm->prompt(), QString()); // the form stays reset
    }

    void capabilities()
    {
        seedCoder();
        // Unknown: nothing changes, the load still asks the engine.
        m_vm->applyEngineCapabilities(false, {u"agent_response_detail_v1"_qs});
        QVERIFY(!m_vm->hasStickyCapabilityState());
        QVERIFY(!m_vm->supportsResponseDetail());
        wait(m_vm->load(u"plain"_qs));
        QVERIFY(m_client->calls.contains(u"status"_qs));
        // What a load learns for itself is not sticky, so the next load will ask the engine again.
        QVERIFY(!m_vm->hasStickyCapabilityState());
        QVERIFY(m_vm->supportsAgentDefaultCWD());

        QSignalSpy cwd(m_vm.get(), &AgentEditorViewModel::supportsAgentDefaultCWDChanged);
        QSignalSpy mcp(m_vm.get(), &AgentEditorViewModel::supportsPerAgentMCPScopeChanged);
        m_vm->applyEngineCapabilities(true, {u"per_agent_mcp_scope"_qs});
        QVERIFY(m_vm->hasStickyCapabilityState());
        // The new list drops the default folder feature, one change, and keeps the server scope
        // that was already on, no change.
        QCOMPARE(cwd.size(), 1);
        QCOMPARE(mcp.size(), 0);
        // Emptied so that the check below speaks of the next load alone; the first one did ask for
        // the status.
        m_client->calls.clear();
        wait(m_vm->load(u"plain"_qs));
        // Once the features have been applied from outside, a load neither asks for them nor
        // overwrites them.
        QVERIFY(!m_client->calls.contains(u"status"_qs));
        QVERIFY(m_vm->supportsPerAgentMCPScope());
        QVERIFY(!m_vm->supportsAgentDefaultCWD());
        QVERIFY(!m_vm->supportsDefaultAgentSkillDenylist());
        QVERIFY(!m_vm->supportsResponseDetail());
    }

    void capabilitiesAppliedDuringALoadStay()
    {
        seedCoder();
        m_client->hold(u"status plain"_qs);
        QCoro::Task<> loading = m_vm->load(u"plain"_qs);
        // Runs the event loop until the load has reached the held call, for at most 20 seconds.
        // Applying the features earlier would test a different case.
        QTRY_VERIFY_WITH_TIMEOUT(m_client->calls.contains(u"status"_qs), 20000);
        m_vm->applyEngineCapabilities(true, {u"agent_response_detail_v1"_qs});
        m_client->release(u"status plain"_qs);
        wait(std::move(loading));
        QVERIFY(m_vm->supportsResponseDetail());
        // The held answer lists the server scope, so seeing it off shows that the late answer did
        // not replace what was applied meanwhile.
        QVERIFY(!m_vm->supportsPerAgentMCPScope());
    }

    // A load superseded at any of its waits writes nothing into the form of
    // the load that replaced it.
    void supersededLoadWritesNothing_data()
    {
        // One row for each engine request of a load, as each wait is a place where a newer load
        // can overtake it.
        QTest::addColumn<QString>("held");
        QTest::newRow("at the detail") << u"detail coder"_qs;
        QTest::newRow("at the skills") << u"skills coder"_qs;
        QTest::newRow("at the configuration status") << u"configStatus coder"_qs;
        QTest::newRow("at the engine status") << u"status coder"_qs;
    }

    void supersededLoadWritesNothing()
    {
        QFETCH(QString, held);
        seedCoder();
        // The two files differ in text, so the checklist in the form shows which load wrote it.
        writeFile(engineHome() + u"/agents/coder/HEARTBEAT.md"_qs, "coder's checklist");
        writeFile(engineHome() + u"/agents/plain/HEARTBEAT.md"_qs, "plain's checklist");
        m_client->hold(held);
        QCoro::Task<> first = m_vm->load(u"coder"_qs);
        // The part before the space is the call name: "skills coder" waits for "skills". The first
        // load is then known to be standing at its gate.
        QTRY_VERIFY_WITH_TIMEOUT(m_client->calls.contains(held.section(u' ', 0, 0)), 20000);
        // The second load uses keys that end in "plain", so the gate for coder does not stop it
        // and it runs to its end first.
        wait(m_vm->load(u"plain"_qs));
        const AgentEditorViewModel::FormSnapshot plain = *m_vm->snapshot();
        // Attached after the second load is complete, so a signal seen from here on can come only
        // from the old load as it wakes up.
        QSignalSpy anything(m_vm.get(), &AgentEditorViewModel::watchEntriesChanged);
        QSignalSpy loading(m_vm.get(), &AgentEditorViewModel::isLoadingChanged);
        m_client->release(held);
        // The old load must still end normally, or this wait would not return.
        wait(std::move(first));
        QCOMPARE(m_vm->agentName(), u"plain"_qs);
        QCOMPARE(m_vm->heartbeatChecklist(), u"plain's checklist"_qs);
        QVERIFY(m_vm->watchEntries().isEmpty());
        QVERIFY(!m_vm->heartbeatEnabled());
        QVERIFY(m_vm->currentFormSnapshot() == plain);
        QVERIFY(*m_vm->snapshot() == plain);
        QCOMPARE(anything.size(), 0);
        // The old load must not report its own end, as the loading state now belongs to the load
        // that replaced it.
        QCOMPARE(loading.size(), 0);
        QVERIFY(!m_vm->isLoading());
    }

    // ---- The default agent.

    void defaultAgent()
    {
        seedCoder();
        // Each skill carries its own flag for the default agent. The flag on web is what fills the
        // denied set; pdf, whose flag is not set here, stays on.
        m_client->skills[0].defaultAgentDisabled = true; // web
        m_client->skills[1].defaultAgentDisabled = false;
        // This is the old place of the file, directly in the engine's folder. The load shows the
        // text and the file is gone from there afterwards; memory/MEMORY.md is where later saves
        // go.
        writeFile(engineHome() + u"/MEMORY.md"_qs, "remember tea");
        wait(m_vm->loadDefaultAgent());
        QVERIFY(m_vm->isDefaultAgent());
        QCOMPARE(m_vm->agentName(), u"Default"_qs);
        QCOMPARE(m_vm->memory(), u"remember tea"_qs);
        QVERIFY(!QFile::exists(engineHome() + u"/MEMORY.md"_qs));
        QCOMPARE(m_vm->disabledSkillNames(), QSet<QString> {u"web"_qs});
        QCOMPARE(m_vm->availableSkillNames().size(), 3);
        QCOMPARE(m_vm->mcpDefaultAgentDisabled(), QSet<QString> {u"x"_qs});
        QVERIFY(m_vm->isMCPServerEnabled(u"y"_qs));
        QVERIFY(!m_vm->isMCPServerEnabled(u"x"_qs));
        // The default agent has no detail record to ask for, so its form is built from the lists
        // and from files.
        QVERIFY(!m_client->calls.contains(u"detail"_qs));
        QVERIFY(m_vm->snapshot().has_value());
        QVERIFY(!m_vm->isLoading());
        // The move of the memory file is the one thing logged.
        QCOMPARE(g_lines.size(), 1);
        QVERIFY(g_lines.first().startsWith(u"[AgentEditor] Migrated default memory: "_qs));

        // A failed skills list is silent here.
        m_client->failures.insert(
                u"skills"_qs,
                std::make_exception_ptr(DaemonClientError::serverError(500, u"no"_qs)));
        wait(m_vm->loadDefaultAgent());
        QVERIFY(m_vm->availableSkillNames().isEmpty());
        // The denied skills come from the flags in the skills list, so without that list the set
        // is empty and not left over from the first load.
        QVERIFY(m_vm->disabledSkillNames().isEmpty());
        QCOMPARE(m_vm->error(), std::nullopt);
    }

    // ---- Files the load could not read.

    void unreadFilesAreNotReplacedByTheirEmptyText()
    {
        seedCoder();
        const QString heartbeat = engineHome() + u"/agents/coder/HEARTBEAT.md"_qs;
        // These bytes are not valid UTF-8, so the load cannot turn them into text. It shows an
        // empty checklist without an error, and the save has to remember that the emptiness is not
        // the user's.
        writeFile(heartbeat, "\xff\xfe not text");
        wait(m_vm->load(u"coder"_qs));
        QCOMPARE(m_vm->heartbeatChecklist(), QString());
        QCOMPARE(m_vm->error(), std::nullopt);
        // Saved back as loaded: the file stays as it is.
        wait(m_vm->saveHeartbeatChecklist(u"coder"_qs, m_vm->heartbeatChecklist()));
        QCOMPARE(bytesOf(heartbeat), QByteArray("\xff\xfe not text"));
        // Changed by the user: written.
        wait(m_vm->saveHeartbeatChecklist(u"coder"_qs, u"- new"_qs));
        QCOMPARE(bytesOf(heartbeat), QByteArray("- new"));
        // From then on it was read: a blank text removes it.
        wait(m_vm->saveHeartbeatChecklist(u"coder"_qs, QString()));
        QVERIFY(!QFile::exists(heartbeat));

        // A readable file that the user emptied goes.
        writeFile(heartbeat, "- old");
        wait(m_vm->load(u"coder"_qs));
        QCOMPARE(m_vm->heartbeatChecklist(), u"- old"_qs);
        wait(m_vm->saveHeartbeatChecklist(u"coder"_qs, u"  \n"_qs));
        QVERIFY(!QFile::exists(heartbeat));

        // The default memory likewise.
        const QString memory = engineHome() + u"/memory/MEMORY.md"_qs;
        // The first byte announces a two-byte sequence and the second does not continue it, so
        // this is invalid UTF-8 again.
        writeFile(memory, "\xc3\x28");
        wait(m_vm->loadDefaultAgent());
        wait(m_vm->saveDefaultMemory(m_vm->memory()));
        // The empty text shown for unreadable bytes must not be saved over them; the bytes are
        // left exactly as they were.
        QCOMPARE(bytesOf(memory), QByteArray("\xc3\x28"));
        wait(m_vm->saveDefaultMemory(u"fresh"_qs));
        QCOMPARE(bytesOf(memory), QByteArray("fresh"));
    }

    void aFailedWriteReachesTheSave()
    {
        // A plain file where the folder should be makes it impossible to create the agent's folder
        // below it.
        writeFile(engineHome() + u"/agents"_qs, "a file in the way");
        // The error must pass through the save's coroutine to the caller; a save that swallowed it
        // would look like a success.
        QVERIFY_THROWS_EXCEPTION(agenteditor::AgentFileError,
                                 wait(m_vm->saveHeartbeatChecklist(u"coder"_qs, u"- x"_qs)));
        QVERIFY_THROWS_EXCEPTION(agenteditor::AgentFileError,
                                 wait(m_vm->saveHeartbeatChecklist(u"a/b"_qs, u"- x"_qs)));
        // Here a folder stands where the file should be, so the write itself fails and gives a
        // different error type from the checklist's.
        QVERIFY(QDir().mkpath(engineHome() + u"/memory/MEMORY.md"_qs));
        QVERIFY_THROWS_EXCEPTION(platform::FileWriteError,
                                 wait(m_vm->saveDefaultMemory(u"tea"_qs)));
    }

    void unreadableHeartbeatShowsItsMessage()
    {
        seedCoder();
        // A folder under the file's name exists but cannot be read as a file. Unlike bytes that
        // are not text, this read error is shown to the user.
        QVERIFY(QDir().mkpath(engineHome() + u"/agents/coder/HEARTBEAT.md"_qs));
        wait(m_vm->load(u"coder"_qs));
        QCOMPARE(m_vm->error(), u"Failed to read HEARTBEAT.md: Is a directory"_qs);
        // The message does not stop the load: the rest of the form is filled in and can be edited.
        QVERIFY(m_vm->snapshot().has_value());
        QVERIFY(!m_vm->isLoading());
    }

    // The file work waits for its own pool while the GUI thread goes on.
    void fileWorkRunsOffTheGuiThread()
    {
        // The editor has a pool of its own, so slow disk work does not take threads from other
        // users of the global pool.
        QThreadPool &pool = agenteditor::agentEditorFilePool();
        QCOMPARE(pool.threadPriority(), QThread::LowPriority);
        QVERIFY(&pool != QThreadPool::globalInstance());
        // Starts with nothing to acquire, so each job below blocks its thread. One job for each
        // thread leaves none free for the read.
        QSemaphore blocked;
        for (int i = 0; i < pool.maxThreadCount(); ++i)
            pool.start([&blocked] { blocked.acquire(); });
        bool done = false;
        // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
        // named variable that outlives the coroutine. A temporary would be gone by the first
        // resume.
        auto reading = [&]() -> QCoro::Task<> {
            QCoro::Task<agenteditor::FileText> fetch = m_vm->fetchHeartbeatChecklist(u"coder"_qs);
            co_await std::move(fetch);
            done = true;
        };
        // Starts the read, which is queued behind the blocked jobs.
        QCoro::Task<> running = reading();
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
        ticker.start(5);
        // Five timer ticks show that the event loop keeps turning while the read waits. If the
        // read blocked this thread, the ticks would not come.
        QTRY_VERIFY_WITH_TIMEOUT(turns >= 5, 20000);
        QVERIFY(!done);
        // Releases exactly as many permits as there are blocked jobs, so each thread is freed and
        // the queued read can run.
        blocked.release(pool.maxThreadCount());
        wait(std::move(running));
        QVERIFY(done);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without a display. The
// class with Q_OBJECT is declared in a source file, so the moc output has to be included below it.
QTEST_GUILESS_MAIN(TestAgentEditorViewModel)
#include "tst_agent_editor_view_model.moc"
