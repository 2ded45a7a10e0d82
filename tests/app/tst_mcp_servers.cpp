// The MCP servers page and what it stands on: the configuration save with
// its merge patch, the merged passes and the apply poll on a manual clock;
// the page's search, overview, editor, confirmations and load tasks; the
// automation browser's profile settings and texts; the local tool lookup
// and the bounded command runner. Against orlo-stub where the engine
// answers.

#include "app/connectors/IntegrationsViewModel.h"
#include "app/connectors/mcp/MCPServersPageState.h"
#include "app/shell/AppSetup.h"

#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"

#include "support/LanguageScope.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <csignal>

using namespace vantor;
using namespace vantor::app;
using namespace std::chrono_literals;
using test::StubEngineProcess;
using test::wait;
using Placeholder = MCPServersOverview::Placeholder;

namespace {

// Connecting an integration hands an address to this object to open. Doing nothing with it keeps a
// test run from starting a real browser, and the flow stays at waiting for authorization until a
// test cancels it or the model goes away.
class NoOpener final : public IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

// Runs the event loop without waiting for time to pass. One round may post work for the next, so
// twenty rounds let a chain of queued continuations finish. It does not wait for an answer still
// on its way from the engine process, so the tests first wait for the request with a QTRY macro
// and then call this.
void settleEvents()
{
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

// Each call draws a new id, so two calls with the same name give rows that differ only in their
// id. Tests that hand the model a rebuilt list rely on a save comparing entries by name and
// content, not by id.
MCPServerItem row(const QString &name, const QString &command = u"npx"_qs, const QString &args = {})
{
    MCPServerItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.command = command;
    item.args = args;
    return item;
}

// Text that is not a JSON object comes back as an empty object, not as an error. A comparison
// against a filled object therefore also proves that the body could be parsed.
QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Gone, or a zombie nobody reaped yet.
bool isAlive(pid_t pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists. A zombie still answers,
    // which is why the state in /proc is read as well.
    if (::kill(pid, 0) != 0)
        return false;
    QFile stat(u"/proc/%1/stat"_qs.arg(pid));
    // The process can end between the signal and this open. Its entry has gone then, so it counts
    // as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces or a closing parenthesis,
    // so the last one marks its end. The state letter follows after one blank: in "123 (sh) Z 1"
    // the parenthesis is at index 7 and the letter at index 9.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

// Makes the parent folders, replaces a file already there and puts the shell line in front, so
// callers pass only the script's body. The file must be closed before anything runs it, because
// until then part of the text may still sit in the buffer.
void writeExecutable(const QString &path, const QByteArray &script)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// One engine process serves the whole class, while the clock, the home folder and the model are
// made anew for each test. A typical test scripts the engine, acts on the model or page, moves the
// manual clock and then reads the engine's request log to see what was really sent.
class TestMCPServers : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    // The model's sleeper keeps a reference to this clock, so the clock must outlive the model.
    // Members are destroyed in reverse order, which makes this declaration order matter, and
    // init() replaces the clock only after cleanup() has dropped the model.
    std::unique_ptr<platform::ManualClock> m_clock;
    std::unique_ptr<IntegrationsViewModel> m_model;
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_savedHome;

    // Valid only between makeModel() and a reset of m_model. A test that destroys the model itself
    // must not call this again before it has built a new one.
    IntegrationsViewModel &model() { return *m_model; }

    // Wraps the manual clock in the sleeper, so the model's pauses end only when a test advances
    // m_clock. The requests still travel to the stub process in real time, which is why tests mix
    // clock steps with QTRY waits.
    void makeModel()
    {
        auto engine = std::make_shared<DaemonClient>(m_engine.port());
        m_model = std::make_unique<IntegrationsViewModel>(
                engine, std::make_shared<NoOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
    }
    // The stand-in's stored MCP section.
    QJsonObject engineServers()
    {
        DaemonClient engine(m_engine.port());
        const GlobalConfig config = wait(engine.getConfig());
        return config.toJson().value(u"mcp_servers").toObject();
    }
    // Writes the section behind the model's back; the model learns of it only through a load. An
    // empty argument just clears the section. The patches sent here land in the same request log
    // as the model's, so a test that counts patches clears the log afterwards.
    void setEngineServers(const QByteArray &servers)
    {
        // Replaces the whole section: the old one goes first.
        DaemonClient engine(m_engine.port());
        GlobalConfig clear;
        // A patch merges into what is stored, so servers the new text does not name would survive
        // it. The explicit null removes the section first.
        clear.mcpServers = MergeField<MCPServerMap>::null();
        wait(engine.patchConfig(clear));
        if (!servers.isEmpty()) {
            const QByteArray body = QByteArray(R"({"mcp_servers":)") + servers + '}';
            GlobalConfig set = GlobalConfig::fromJson(json::parseObject(body));
            wait(engine.patchConfig(set));
        }
    }
    // Sets the status words the engine gives for one server. A reload's answer takes a word and so
    // does each answered status read; the last word then repeats, so a single "starting" lasts
    // through forty polls. An empty list returns the server to the default, which the tests meet
    // as connected.
    void scriptWords(const QString &server, const QStringList &words)
    {
        QJsonObject body {{u"server"_qs, server}, {u"words"_qs, QJsonArray::fromStringList(words)}};
        m_engine.controlCall("POST", u"/control/config/mcp-status"_qs,
                             QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    // Counts what has arrived since the log was last cleared. The method has to be compared too,
    // because /config is read with GET and changed with PATCH under the same path.
    int requestCount(const QString &method, const QString &path)
    {
        int count = 0;
        for (const QJsonValue &request : m_engine.requests(path))
            if (request.toObject().value(u"method").toString() == method)
                ++count;
        return count;
    }
    // The bodies stand in the order of arrival, so last() is the newest patch. An empty list means
    // that no patch was sent, and a test calling first() therefore also relies on there being one.
    QList<QJsonObject> patchBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &request : m_engine.requests(u"/config"_qs))
            if (request.toObject().value(u"method").toString() == u"PATCH")
                bodies.append(jsonOf(request.toObject().value(u"body").toString().toUtf8()));
        return bodies;
    }
    // Stand-ins for the setup's tools under the temporary HOME: a lookup
    // that knows only HOME/bin, a missing first Homebrew and a second one
    // that logs its run.
    QString toolLog() const { return m_home->path() + u"/tools.log"_qs; }
    QStringList toolLines() const
    {
        // The log is created by the first fake tool that runs, so a missing file means that
        // nothing ran and gives an empty list.
        QFile file(toolLog());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Call this before a setup starts and add the tools a test needs afterwards. It leaves
    // HOME/bin without node or npm, so a test begins with nothing installed.
    void useFakeTools()
    {
        const QString home = m_home->path();
        QDir().mkpath(home + u"/bin"_qs);
        model().setToolFolders({home + u"/bin/"_qs});
        // A lookup shell that always fails keeps the machine's real login shell from finding a
        // real node or npm, which would make the result depend on the computer.
        writeExecutable(home + u"/nosh"_qs, "exit 1");
        model().setLookupShell(home + u"/nosh"_qs);
        // This Homebrew reports success without putting a node anywhere. The setup goes on to npm
        // after its exit code 0, which the install test relies on.
        writeExecutable(home + u"/brew2"_qs, "echo \"brew2 $*\" >> \"$HOME/tools.log\"");
        // The first path is never written here, so the setup has to pass over a missing program
        // and use the second. The log line "brew2 install node" proves that it did.
        model().setHomebrewPrograms({home + u"/brew1"_qs, home + u"/brew2"_qs});
    }
    // An npm that logs its run, makes the server's program under the
    // prefix (unless the script says "#nobin") and then runs `script`.
    void writeNpm(const QByteArray &script)
    {
        QByteArray body = "echo \"npm $*\" >> \"$HOME/tools.log\"\n";
        // The marker works as plain text for this test and as a shell comment for sh, so "exit 0
        // #nobin" still exits with 0. In the other case "$3" is the prefix folder, because the
        // command reads "install --prefix FOLDER"; another order of arguments would put the
        // program elsewhere.
        if (!script.contains("#nobin"))
            body += "mkdir -p \"$3/node_modules/.bin\"\n"
                    "printf '#!/bin/sh\\nexit 0\\n' > \"$3/node_modules/.bin/playwright-mcp\"\n"
                    "chmod 700 \"$3/node_modules/.bin/playwright-mcp\"\n";
        writeExecutable(m_home->path() + u"/bin/npm"_qs, body + script);
    }

    // One apply-poll pause, then the status read it makes.
    void pollOnce(int expectedReads)
    {
        // The pause must be registered before the clock moves. One registered after the step would
        // count from the later time and would not end in this round.
        QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        m_clock->advance(3000);
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/config/status"_qs), expectedReads,
                                  20000);
        // The request is logged before its answer is handled. Running the loop here lets the model
        // take the answer and register the next pause, or end its wait.
        settleEvents();
    }

private Q_SLOTS:
    // Starts the engine once for all tests. The port also goes into the environment, because the
    // client turns to the application's port when its own stops answering. HOME is kept before
    // init() changes it for the first time.
    void initTestCase()
    {
        QVERIFY(m_engine.start());
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
        m_savedHome = qgetenv("HOME");
    }

    // The order matters: the engine's scripted answers and stored servers go first, then the log
    // is cleared so that this tidying is not counted, and the model comes last, when HOME and the
    // clock are already the new ones.
    void init()
    {
        m_engine.reset();
        m_engine.controlCall("POST", u"/control/config/reload-answer"_qs, "{}");
        m_engine.controlCall("DELETE", u"/control/integrations"_qs);
        // Words scripted by an earlier test would otherwise be given to the next one that uses the
        // same server name. The list covers the names the tests script.
        for (const char *name : {"a", "b", "c", "srv", "old", "playwright", "github"})
            scriptWords(QString::fromLatin1(name), {});
        setEngineServers({});
        m_engine.clearRequests();
        m_clock = std::make_unique<platform::ManualClock>();
        m_home = std::make_unique<QTemporaryDir>();
        // Set before the model exists, so that tool lookups and installs stay inside a folder that
        // is deleted again and never touch the person's own home.
        qputenv("HOME", m_home->path().toLocal8Bit());
        makeModel();
    }

    // The model goes first, so its tasks are cancelled while clock and home folder still exist.
    // The loop then runs what they had queued, and only after that is the real HOME put back.
    void cleanup()
    {
        m_model.reset();
        settleEvents();
        qputenv("HOME", m_savedHome);
    }

    // ---- The save.

    void firstSaveFollowsEveryChangedServer()
    {
        for (const char *name : {"a", "b", "c"})
            scriptWords(QString::fromLatin1(name), {u"starting"_qs});
        model().setMcpServers({row(u"a"_qs), row(u"b"_qs), row(u"c"_qs)});
        wait(model().saveMCPConfig());
        QCOMPARE(model().saveMessage(), u"Saved. Connecting to 3 servers\u2026"_qs);
        // The set is compared as a whole: three changed servers, none of them connected, give
        // three names and the count 3 in the message above.
        QCOMPARE(model().applyingServers(), (QSet<QString> {u"a"_qs, u"b"_qs, u"c"_qs}));
        QVERIFY(model().applyTask());
        QCOMPARE(model().isSavingMCP(), false);

        // Saving the same entries again follows nothing.
        wait(model().saveMCPConfig());
        QCOMPARE(model().applyingServers(), QSet<QString>());
        QVERIFY(!model().applyTask());
        QCOMPARE(model().saveMessage(), u"Saved and applied"_qs);
    }

    // The message of a save, in each language the application offers.
    void messages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("reloadAnswer");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("servers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("applying");
        const QStringList starting {u"starting"_qs};
        // A scripted reload answer carries no statuses: nothing is connected.
        const QByteArray restart(R"({"restart_required":true})");
        // No words are scripted here, yet the server is followed: the scripted answer names no
        // status, so it cannot count as connected. The text "configuration changed" fills in for
        // the reason that is not given.
        QTest::newRow("restart without a reason")
                << u"en"_qs << restart << QStringList() << 1
                << u"Saved. Restart required: configuration changed"_qs << true;
        QTest::newRow("restart with its reason")
                << u"en"_qs
                << QByteArray(R"({"restart_required":true,"restart_reason":"port changed"})")
                << QStringList() << 1 << u"Saved. Restart required: port changed"_qs << true;
        // With one server the message names it; from two on it gives the number instead, which the
        // next row checks.
        QTest::newRow("one server connecting") << u"en"_qs << QByteArray() << starting << 1
                                               << u"Saved. Connecting to a\u2026"_qs << true;
        QTest::newRow("two servers connecting")
                << u"en"_qs << QByteArray() << starting << 2
                << u"Saved. Connecting to 2 servers\u2026"_qs << true;
        QTest::newRow("connected at once") << u"en"_qs << QByteArray() << QStringList() << 1
                                           << u"Saved and applied"_qs << false;
        QTest::newRow("ja restart without a reason")
                << u"ja"_qs << restart << QStringList() << 1
                << u"保存しました。再起動が必要です: 設定が変更されました"_qs << true;
        QTest::newRow("ja one server connecting")
                << u"ja"_qs << QByteArray() << starting << 1
                << u"保存しました。a に接続しています\u2026"_qs << true;
        QTest::newRow("ja three servers connecting")
                << u"ja"_qs << QByteArray() << starting << 3
                << u"保存しました。3 件のサーバーに接続しています\u2026"_qs << true;
        QTest::newRow("ja connected at once") << u"ja"_qs << QByteArray() << QStringList() << 1
                                              << u"保存して適用しました"_qs << false;
        QTest::newRow("zh restart without a reason")
                << u"zh-Hans"_qs << restart << QStringList() << 1
                << u"已保存。需要重启：配置已更改"_qs << true;
        QTest::newRow("zh one server connecting") << u"zh-Hans"_qs << QByteArray() << starting << 1
                                                  << u"已保存。正在连接 a\u2026"_qs << true;
        QTest::newRow("zh three servers connecting")
                << u"zh-Hans"_qs << QByteArray() << starting << 3
                << u"已保存。正在连接 3 个服务器\u2026"_qs << true;
        QTest::newRow("zh connected at once") << u"zh-Hans"_qs << QByteArray() << QStringList() << 1
                                              << u"已保存并应用"_qs << false;
    }

    // Servers are named a, b and c in turn, so a row with three servers scripts exactly the names
    // that init() clears again.
    void messages()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, reloadAnswer);
        QFETCH(QStringList, words);
        QFETCH(int, servers);
        QFETCH(QString, message);
        QFETCH(bool, applying);
        // The message is put together in the language in force during the save, so the language
        // has to be changed before saving. It stays until the end of the test.
        const test::LanguageScope inLanguage(language);
        if (!reloadAnswer.isEmpty())
            m_engine.controlCall("POST", u"/control/config/reload-answer"_qs, reloadAnswer);
        QList<MCPServerItem> rows;
        for (int i = 0; i < servers; ++i) {
            const QString name(QChar(u'a' + i));
            scriptWords(name, words);
            rows.append(row(name));
        }
        model().setMcpServers(rows);
        wait(model().saveMCPConfig());
        QCOMPARE(model().saveMessage(), message);
        // Tracking runs even when a restart is asked for.
        QCOMPARE(model().applyingServers().contains(u"a"_qs), applying);
    }

    // In a merge patch a missing key means "keep" and a null means "remove". A row that lost a
    // field must therefore send a null for it, or the engine would go on using the old value. The
    // test follows one entry through that rule, then removes servers down to an empty section.
    void patchCarriesWholeEntriesAndRemovals()
    {
        setEngineServers("{\"old\":{\"command\":\"x\"},\"srv\":{\"command\":\"npx\",\"url\":"
                         "\"https:/"
                         "/u\",\"context\":\"c\",\"env\":{\"A\":\"1\",\"B\":\"2\"}}}");
        wait(model().loadMCPConfig());
        QCOMPARE(model().mcpServers().size(), 2);
        // The entries as the engine holds them are the base for finding removals: whatever is in
        // there but no longer in the rows gets a null.
        QCOMPARE(model().engineUserMCPEntries().keys(), (QStringList {u"old"_qs, u"srv"_qs}));

        // "old" deleted; "srv" loses its context and its variable B.
        QList<MCPServerItem> rows;
        // The rows are changed as copies and set back, which keeps each row's id and the fields
        // the test does not touch.
        for (MCPServerItem item : model().mcpServers()) {
            if (item.name == u"old")
                continue;
            item.context.clear();
            item.env.removeIf([](const IntegrationEnvVar &var) { return var.key == u"B"; });
            rows.append(item);
        }
        model().setMcpServers(rows);
        m_engine.clearRequests();
        wait(model().saveMCPConfig());

        const QList<QJsonObject> bodies = patchBodies();
        QCOMPARE(bodies.size(), 1);
        const QJsonObject servers = bodies.first().value(u"mcp_servers").toObject();
        // A missing key reads as undefined, for which isNull() is false. These checks therefore
        // prove that the null was really sent and not that the key was left out.
        QVERIFY(servers.value(u"old").isNull());
        const QJsonObject srv = servers.value(u"srv").toObject();
        QVERIFY(srv.value(u"context").isNull());
        QVERIFY(srv.value(u"url").isNull()); // a stdio row has no url
        QVERIFY(srv.value(u"keep_alive").isNull());
        QCOMPARE(srv.value(u"env").toObject().value(u"A").toString(), u"1"_qs);
        QVERIFY(srv.value(u"env").toObject().value(u"B").isNull());
        // The default for a missing value is true, so this passes only when the patch states false
        // itself.
        QCOMPARE(srv.value(u"disabled").toBool(true), false);

        // The engine's stored entry is now exactly the row.
        const QJsonObject stored = engineServers();
        // What the engine stored after the merge shows the nulls at work: the old server, the
        // context, the url and the variable B are gone, while A and the command stay.
        QVERIFY(!stored.contains(u"old"));
        QCOMPARE(stored.value(u"srv").toObject(),
                 QJsonObject({{u"command"_qs, u"npx"_qs},
                              {u"disabled"_qs, false},
                              {u"env"_qs, QJsonObject {{u"A"_qs, u"1"_qs}}}}));

        // Deleting the last server sends its null.
        model().setMcpServers({});
        m_engine.clearRequests();
        wait(model().saveMCPConfig());
        // With no rows left the section must still be sent, as it carries the removal. Leaving it
        // out would keep "srv" in the engine for good.
        QVERIFY(patchBodies().first().value(u"mcp_servers").toObject().value(u"srv").isNull());
        QVERIFY(engineServers().isEmpty());
        // Nothing left to remove: the next patch has no section at all.
        m_engine.clearRequests();
        wait(model().saveMCPConfig());
        // The patch is still sent, with an empty object as its body. That the first body exists at
        // all is part of the check.
        QCOMPARE(patchBodies().first(), QJsonObject());
    }

    // While one pass is under way, further saves only set a pending mark. When the pass ends, one
    // more runs with the rows as they are by then: five calls to save give two patches, not five.
    void savesDuringASlowPatchMergeIntoOnePass()
    {
        model().setMcpServers({row(u"a"_qs)});
        // Holds the patch inside the engine until it is released by its name, so the first pass is
        // certain to be still open when the other saves come.
        m_engine.hold(u"patch"_qs, u"PATCH"_qs, u"/config"_qs);
        model().saveMCPConfig();
        QTRY_VERIFY_WITH_TIMEOUT(model().isSavingMCP(), 20000);
        model().setMcpServers({row(u"a"_qs), row(u"b"_qs)});
        for (int i = 0; i < 4; ++i)
            model().saveMCPConfig();
        QVERIFY(model().mcpSavePending());
        m_engine.release(u"patch"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSavingMCP(), 20000);
        const QList<QJsonObject> bodies = patchBodies();
        QCOMPARE(bodies.size(), 2);
        // The second pass sends the whole list, "a" included, although "a" was already in the
        // first.
        QCOMPARE(bodies.last().value(u"mcp_servers").toObject().keys(),
                 (QStringList {u"a"_qs, u"b"_qs}));
    }

    // A refused patch changes nothing in the engine, so what belongs to the last good save must
    // stay: the servers being followed, the entries to compare with and the message. Only the
    // error is new.
    void engineDownLeavesTrackingAlone()
    {
        scriptWords(u"a"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"a"_qs)});
        wait(model().saveMCPConfig());
        const auto saved = model().lastSavedEntries();
        const auto message = model().saveMessage();

        m_engine.failNext(u"PATCH"_qs, u"/config"_qs, 500, R"({"error":"engine down"})");
        model().setMcpServers({row(u"a"_qs, u"uvx"_qs)});
        wait(model().saveMCPConfig());
        QVERIFY(model().error().has_value());
        // The engine's reason is shown without a prefix of the model's own, unlike the errors of
        // switching a server, which begin with "Failed to".
        QVERIFY(!model().error()->startsWith(u"Failed"));
        QCOMPARE(model().applyingServers(), QSet<QString> {u"a"_qs});
        QVERIFY(model().applyTask());
        // Had the refused entries been kept as saved, the next save would find no difference for
        // "a" and would not follow its changed command.
        QCOMPARE(model().lastSavedEntries(), saved);
        QCOMPARE(model().saveMessage(), message);
    }

    // Checks the poll's pace and its end: one status read every three seconds, and the mark goes
    // with the first answer that says connected.
    void applyMarkEndsAtTheThirdPoll()
    {
        // The reload, two polls still starting, connected at the third.
        scriptWords(u"srv"_qs, {u"starting"_qs, u"starting"_qs, u"starting"_qs, u"connected"_qs});
        model().setMcpServers({row(u"srv"_qs)});
        wait(model().saveMCPConfig());
        QCOMPARE(model().applyingServers(), QSet<QString> {u"srv"_qs});
        const qint64 started = m_clock->monotonicMs();
        pollOnce(1);
        pollOnce(2);
        QCOMPARE(model().applyingServers(), QSet<QString> {u"srv"_qs});
        pollOnce(3);
        QTRY_COMPARE_WITH_TIMEOUT(model().applyingServers(), QSet<QString>(), 20000);
        // Three pauses of 3000 ms make 9000 on the manual clock. A read made at once or a pause of
        // another length would change the sum.
        QCOMPARE(m_clock->monotonicMs() - started, 9000);
        QVERIFY(!model().applyTask());
        QVERIFY(model().applyFailedServers().isEmpty());
    }

    // A refused status read uses up an attempt just as an answer of "starting" does. After forty
    // of them, 120 seconds on the manual clock, the server moves from being followed to having
    // failed.
    void everyPollFailingEndsInApplyFailed()
    {
        scriptWords(u"srv"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"srv"_qs)});
        wait(model().saveMCPConfig());
        m_engine.failNext(u"GET"_qs, u"/config/status"_qs, 500, R"({"error":"x"})", 40);
        for (int poll = 1; poll <= 40; ++poll) {
            // Checked before each round, so the mark is known to last up to the fortieth poll and
            // not to end sooner.
            QCOMPARE(model().applyingServers(), QSet<QString> {u"srv"_qs});
            pollOnce(poll);
        }
        QTRY_COMPARE_WITH_TIMEOUT(model().applyFailedServers(), QSet<QString> {u"srv"_qs}, 20000);
        QCOMPARE(model().applyingServers(), QSet<QString>());
        QVERIFY(!model().applyTask());
        settleEvents();
        // No pause may be left behind: one more would mean that the poll went on after its end.
        QCOMPARE(m_clock->pendingCalls(), 0);

        // The next save that follows it again takes the mark away.
        model().setMcpServers({row(u"srv"_qs, u"uvx"_qs)});
        wait(model().saveMCPConfig());
        QVERIFY(model().applyFailedServers().isEmpty());
        QCOMPARE(model().applyingServers(), QSet<QString> {u"srv"_qs});
    }

    // A new save drops the running poll and starts one for the servers changed by that save. The
    // rows are built anew with new ids, so "a" counts as unchanged because of its content.
    void saveDuringAnApplyPollReplacesIt()
    {
        scriptWords(u"a"_qs, {u"starting"_qs});
        scriptWords(u"b"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"a"_qs), row(u"b"_qs)});
        wait(model().saveMCPConfig());
        pollOnce(1);
        // Only b changes: a stops being followed, without a failure mark.
        model().setMcpServers({row(u"a"_qs), row(u"b"_qs, u"uvx"_qs)});
        wait(model().saveMCPConfig());
        QCOMPARE(model().applyingServers(), QSet<QString> {u"b"_qs});
        QVERIFY(model().applyFailedServers().isEmpty());
        // One pause belongs to the dropped poll and one to the new. The clock keeps both, and
        // ending both must still cause only one read, which brings the total to 2.
        QCOMPARE(m_clock->pendingCalls(), 2); // the old poll's pause is dropped, not run
        m_clock->advance(3000);
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/config/status"_qs), 2, 20000);
        settleEvents();
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 2);
    }

    // No words are scripted, so the server is connected in the reload's own answer. A plain save
    // is enough to bring the browser's state to connected; no setup has run.
    void playwrightConnectedMovesTheBrowserState()
    {
        model().setMcpServers({row(u"playwright"_qs)});
        wait(model().saveMCPConfig());
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::connected);
    }

    // ---- The page: search, overview, editor, confirmations.

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // Only the last word of the arguments is searched: "@x/github" matches for "a", while
        // "github-mcp -v" ends in "-v", so "b" is not found.
        QTest::newRow("last word of the args") << u"github"_qs << QStringList {u"a"_qs};
        QTest::newRow("trimmed, case-insensitive") << u" \n GITHUB \t"_qs << QStringList {u"a"_qs};
        QTest::newRow("by command") << u"NPX"_qs << QStringList {u"a"_qs, u"b"_qs};
        QTest::newRow("by url") << u"example.com"_qs << QStringList {u"remote"_qs};
        QTest::newRow("empty keeps all")
                << u"  "_qs << QStringList {u"a"_qs, u"b"_qs, u"blank"_qs, u"remote"_qs};
        QTest::newRow("blank args never match") << u"zzz"_qs << QStringList();
        QTest::newRow("playwright is never listed") << u"playwright"_qs << QStringList();
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        // A remote server has no command and is found by its url. The blank arguments of the row
        // "blank" have no last word at all, a case that must neither match nor fail.
        MCPServerItem remote = row(u"remote"_qs, {});
        remote.type = u"http"_qs;
        remote.url = u"https://example.com/mcp"_qs;
        model().setMcpServers({row(u"a"_qs, u"npx"_qs, u"-y  @x/github "_qs),
                               row(u"b"_qs, u"npx"_qs, u"github-mcp -v"_qs),
                               row(u"blank"_qs, {}, u"   "_qs), remote, row(u"playwright"_qs)});
        MCPServersPageState page;
        page.setViewModel(&model());
        page.setSearchText(query);
        QStringList names;
        for (const MCPServerItem &server : page.filteredServers())
            names.append(server.name);
        QCOMPARE(names, found);
    }

    // The id is given in capitals, so the match has to ignore case. An empty search gives back the
    // whole list in its own order.
    void providerSearchUsesNameAndID()
    {
        MCPServersPageState page;
        page.setViewModel(&model());
        const IntegrationProvider first = IntegrationsViewModel::integrationProviders().first();
        page.setSearchText(first.id.toUpper());
        QVERIFY(page.filteredProviders().contains(first));
        page.setSearchText({});
        QCOMPARE(page.filteredProviders(), IntegrationsViewModel::integrationProviders());
    }

    // Builds each count from servers and broker integrations together; the sums in the checks are
    // written as servers plus integrations.
    void overviewCounts()
    {
        MCPServerItem missingValue = row(u"env"_qs);
        // The variable has a name but no value, which asks for attention even though the server is
        // connected.
        missingValue.env = {{QUuid::createUuid(), u"TOKEN"_qs, {}}};
        MCPServerItem broken = row(u"broken"_qs);
        broken.disabled = true;
        const QMap<QString, QString> status {{u"env"_qs, u"connected"_qs},
                                             {u"broken"_qs, u"error"_qs},
                                             {u"playwright"_qs, u"error"_qs}};
        // "playwright" has a status of error but is not in this list, so it must not add to the
        // count of servers that need attention.
        const QList<MCPServerItem> listed {missingValue, broken, row(u"quiet"_qs)};
        const auto waiting = MCPServersOverview::brokerState(
                std::nullopt, IntegrationFlowState::waitingForAuthorization());
        // Waiting for authorization already counts as enabled, but not as connected. A revoked
        // connection is neither and needs attention instead.
        QCOMPARE(waiting, (MCPServersOverview::BrokerState {true, true, false, false}));
        const auto lost = MCPServersOverview::brokerState(
                std::nullopt,
                IntegrationFlowState::reconnectable(IntegrationReconnectReason::revoked));
        QCOMPARE(lost, (MCPServersOverview::BrokerState {true, false, false, true}));
        IntegrationConnection active;
        active.status = u"active"_qs;
        const auto connected = MCPServersOverview::brokerState(active, std::nullopt);
        QCOMPARE(connected, (MCPServersOverview::BrokerState {true, true, true, false}));

        const MCPServersOverview overview = MCPServersOverview::compute(
                listed, status, 3, 0, {}, false, false, {waiting, lost, connected});
        // Three servers and three integrations are configured. Enabled are "env" and "quiet" with
        // the waiting and the connected integration, since "broken" is disabled. Connected are
        // "env" and one integration. Attention goes to "env" for its missing value, to "broken"
        // for its error and to the lost integration.
        QCOMPARE(overview.configured, 6);
        QCOMPARE(overview.enabled, 2 + 2);
        QCOMPARE(overview.connected, 1 + 1);
        QCOMPARE(overview.needsAttention, 2 + 1);
        QCOMPARE(overview.placeholder, Placeholder::none);
    }

    // The columns are the number of servers, the servers and providers left after the search, the
    // search text and the two flags. They show which placeholder wins when several conditions hold
    // at once.
    void placeholders_data()
    {
        QTest::addColumn<int>("servers");
        QTest::addColumn<int>("filtered");
        QTest::addColumn<int>("providers");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<Placeholder>("expected");
        QTest::newRow("nothing, no broker")
                << 0 << 0 << 0 << QString() << false << true << Placeholder::empty;
        QTest::newRow("no servers, integrations listed")
                << 0 << 0 << 22 << QString() << false << false << Placeholder::none;
        QTest::newRow("no servers, search matches nothing")
                << 0 << 0 << 0 << u"zz"_qs << false << false << Placeholder::noSearchResults;
        // While nothing is listed and the load runs, loading wins even with 22 providers at hand.
        // Once servers are listed, as in the next row, the result of the search decides.
        QTest::newRow("loading, nothing listed yet")
                << 0 << 0 << 22 << QString() << true << false << Placeholder::loading;
        QTest::newRow("loading with servers listed")
                << 2 << 0 << 0 << u"zz"_qs << true << true << Placeholder::noSearchResults;
        // Nothing is left after filtering here, but a search of blanks is no search, so "no
        // results" would be the wrong thing to show.
        QTest::newRow("blank search counts as none")
                << 2 << 0 << 0 << u"  "_qs << false << true << Placeholder::none;
    }

    void placeholders()
    {
        QFETCH(int, servers);
        QFETCH(int, filtered);
        QFETCH(int, providers);
        QFETCH(QString, search);
        QFETCH(bool, loading);
        QFETCH(bool, unsupported);
        QFETCH(Placeholder, expected);
        QList<MCPServerItem> listed;
        for (int i = 0; i < servers; ++i)
            listed.append(row(QString::number(i)));
        // Without a broker there are no integration states to count. Otherwise the list holds 22
        // default states, none of which may count as needing attention.
        QList<MCPServersOverview::BrokerState> brokers;
        if (!unsupported)
            brokers.resize(22);
        const MCPServersOverview overview = MCPServersOverview::compute(
                listed, {}, filtered, providers, search, loading, unsupported, brokers);
        QCOMPARE(overview.placeholder, expected);
        QCOMPARE(overview.needsAttention, 0);
    }

    // Walks the editor and the delete question through one model, so each part starts from the
    // rows the part before it left. The waits for isSavingMCP keep a running pass from being
    // counted in the next part.
    void editorAddEditDelete()
    {
        model().setMcpServers({row(u"a"_qs)});
        MCPServersPageState page;
        page.setViewModel(&model());

        page.addServer();
        QVERIFY(page.isEditorOpen());
        QVERIFY(page.isAddingNew());
        QCOMPARE(page.editingServer()->command, u"npx"_qs);
        QCOMPARE(page.editingServer()->type, u"stdio"_qs);
        // Only the fields given here change; the rest comes from the new row, which starts as a
        // stdio server with the command npx.
        page.saveEditor({{u"name"_qs, u"new"_qs}, {u"args"_qs, u"-y pkg"_qs}});
        // Up until the engine took it; Cancel does not take it back meanwhile.
        QVERIFY(page.isSavingEditor());
        // The new row is in the list before the engine has answered. The sheet stays open
        // meanwhile, because a refused save takes the row out again.
        QCOMPARE(model().mcpServers().size(), 2);
        page.cancelEditor();
        QVERIFY(page.isEditorOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!page.isEditorOpen(), 20000);
        QVERIFY(!page.isAddingNew());
        QVERIFY(!page.isSavingEditor());
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSavingMCP(), 20000);
        QVERIFY(engineServers().contains(u"new"));
        QCOMPARE(model().saveMessage(), u"Saved and applied"_qs);

        // Cancelling changes nothing; an edit replaces the row by id.
        const QString id = model().mcpServers().first().id.toString();
        page.editServer(id);
        QVERIFY(!page.isAddingNew());
        page.cancelEditor();
        QVERIFY(!page.isEditorOpen());
        page.editServer(id);
        page.saveEditor({{u"command"_qs, u"uvx"_qs}});
        // The edit is in the row as soon as the save is asked for, before the engine answers.
        QCOMPARE(model().mcpServers().first().command, u"uvx"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!page.isEditorOpen(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSavingMCP(), 20000);

        // An edit whose row is gone changes nothing but still saves.
        page.editServer(id);
        // The row vanishes while its editor is open. The edit finds no id to replace and must not
        // add the row again, yet exactly one patch goes out.
        model().setMcpServers({});
        m_engine.clearRequests();
        page.saveEditor({{u"command"_qs, u"other"_qs}});
        QVERIFY(model().mcpServers().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"PATCH"_qs, u"/config"_qs), 1, 20000);

        // Delete: cancel keeps it, Delete removes it and saves.
        model().setMcpServers({row(u"x"_qs), row(u"y"_qs)});
        const QString target = model().mcpServers().last().id.toString();
        page.requestDelete(target);
        QCOMPARE(page.deleteTargetText(), QUuid(target).toString());
        page.dismissDelete();
        QCOMPARE(model().mcpServers().size(), 2);
        // Lets any pass still running finish, so that the single patch counted below belongs to
        // the delete.
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSavingMCP(), 20000);
        m_engine.clearRequests();
        page.requestDelete(target);
        page.confirmDelete();
        QCOMPARE(page.deleteTargetText(), QString());
        QCOMPARE(model().mcpServers().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"PATCH"_qs, u"/config"_qs), 1, 20000);
        // The first confirmation took the target away. A second click therefore removes no other
        // server and sends no other patch, as the unchanged count below shows.
        page.confirmDelete(); // nothing pending: nothing happens
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSavingMCP(), 20000);
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 1);
    }

    // The sheet keeps what was typed for either transport while it is open,
    // but Save writes only the chosen one's fields, the command and address
    // without blanks around them.
    void editorSavesOnlyTheChosenTransport_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QJsonObject>("stored");
        // The command and arguments typed for stdio do not appear in the entry, and the address
        // loses the blanks around it.
        QTest::newRow("switched to http")
                << u"http"_qs << u"npx"_qs << u"-y pkg"_qs << u" https://mcp.example/x "_qs
                << QJsonObject {{u"type"_qs, u"http"_qs},
                                {u"url"_qs, u"https://mcp.example/x"_qs},
                                {u"disabled"_qs, false}};
        // The address is dropped here, the command is trimmed, and the arguments are split at the
        // blank into an array of two.
        QTest::newRow("switched back to stdio")
                << u"stdio"_qs << u" uvx "_qs << u"-y pkg"_qs << u"https://mcp.example/x"_qs
                << QJsonObject {{u"command"_qs, u"uvx"_qs},
                                {u"args"_qs, QJsonArray {u"-y"_qs, u"pkg"_qs}},
                                {u"disabled"_qs, false}};
    }

    // The stored entry is compared as a whole, so a leftover field of the other transport fails
    // the test, as would a missing one.
    void editorSavesOnlyTheChosenTransport()
    {
        QFETCH(QString, type);
        QFETCH(QString, command);
        QFETCH(QString, args);
        QFETCH(QString, url);
        QFETCH(QJsonObject, stored);
        model().setMcpServers({});
        MCPServersPageState page;
        page.setViewModel(&model());
        page.addServer();
        MCPServerEditorForm *form = page.editor();
        form->setName(u"remote"_qs);
        // Both transports filled in, one after the other.
        form->setType(type == u"http" ? u"stdio"_qs : u"http"_qs);
        form->setCommand(command);
        form->setArgs(args);
        form->setURL(url);
        form->setType(type);
        page.saveEditorForm();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isEditorOpen(), 20000);
        QCOMPARE(engineServers().value(u"remote").toObject(), stored);
    }

    // Refused by the engine, the editor's server is not kept behind the
    // person's back: the list is as the engine has it, the sheet stays with
    // what was typed and the engine's reason is told; the next Save that the
    // engine takes closes it.
    void editorRefusedKeepsTheSheet()
    {
        model().setMcpServers({row(u"a"_qs)});
        QTRY_VERIFY_WITH_TIMEOUT(!model().isSavingMCP(), 20000);
        // Clears any earlier error, so that the later check for no error shows that the refused
        // save itself added none.
        model().setError(std::nullopt);
        MCPServersPageState page;
        page.setViewModel(&model());
        page.addServer();
        page.editor()->setName(u"files"_qs);
        page.editor()->setArgs(u"-y files-mcp"_qs);
        // The refusal holds for one request only, which is why the second save with the same text
        // goes through.
        m_engine.failNext("PATCH", u"/config"_qs, 500, R"({"error":"disk on fire"})");
        page.saveEditorForm();
        QVERIFY(page.isSavingEditor());
        QTRY_VERIFY_WITH_TIMEOUT(!page.isSavingEditor(), 20000);
        QVERIFY(page.isEditorOpen());
        QVERIFY(page.isAddingNew());
        QCOMPARE(page.editor()->name(), u"files"_qs);
        QCOMPARE(page.editor()->args(), u"-y files-mcp"_qs);
        // The row was added for the save and taken out again when the engine refused it, so only
        // "a" is left.
        QCOMPARE(model().mcpServers().size(), 1);
        // Told in the sheet, in the engine's words, and not a second time
        // behind it.
        QCOMPARE(page.editorSaveError(), u"Couldn't save the server: disk on fire"_qs);
        QCOMPARE(model().error(), std::nullopt);
        QVERIFY(!engineServers().contains(u"files"));

        page.saveEditorForm();
        // The old reason is cleared when the new save starts, not when it ends. Otherwise it would
        // still stand there while the engine is being asked.
        QCOMPARE(page.editorSaveError(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!page.isEditorOpen(), 20000);
        QCOMPARE(model().mcpServers().size(), 2);
        QVERIFY(engineServers().contains(u"files"));

        // The engine's words may quote the address it refused: its password
        // and token are masked there as in the list.
        page.addServer();
        page.editor()->setName(u"remote"_qs);
        page.editor()->setArgs(u"-y remote-mcp"_qs);
        m_engine.failNext("PATCH", u"/config"_qs, 400,
                          "{\"error\":\"cannot reach https:\/\/ann:s3cret@host.example/x?token=abc123\"}");
        page.saveEditorForm();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isSavingEditor(), 20000);
        // The beginning of the address must still be readable, so masking the whole message would
        // fail this line.
        QVERIFY(page.editorSaveError().startsWith(u"Couldn't save the server: cannot reach https://"));
        QVERIFY2(!page.editorSaveError().contains(u"s3cret")
                         && !page.editorSaveError().contains(u"abc123"),
                 qPrintable(page.editorSaveError()));
        // Closing the sheet matters for the next step: while one waits, a failed save is told
        // there and not through the model.
        page.cancelEditor();

        // Once no sheet waits, a failed save is told through the model again.
        m_engine.failNext("PATCH", u"/config"_qs, 500, R"({"error":"disk on fire"})");
        wait(model().saveMCPConfig());
        QVERIFY(model().error() && model().error()->contains(u"disk on fire"));
    }

    // The name shown falls back step by step: empty without a pending server, the server's own
    // name without further information, and the display name when there is one. Both dismissing
    // and confirming clear the pending name.
    void enableConfirmationNamesTheServer()
    {
        MCPServersPageState page;
        page.setViewModel(&model());
        QCOMPARE(page.pendingAuthServerDisplayName(), QString());
        model().setPendingAuthConfirmServerName(u"gh"_qs);
        QVERIFY(page.isEnableConfirmOpen());
        QCOMPARE(page.pendingAuthServerDisplayName(), u"gh"_qs);
        MCPServerInfo info;
        info.displayName = u"GitHub"_qs;
        model().setMcpServerInfoMap({{u"gh"_qs, info}});
        QCOMPARE(page.pendingAuthServerDisplayName(), u"GitHub"_qs);
        page.dismissEnable();
        QVERIFY(!page.isEnableConfirmOpen());
        model().setPendingAuthConfirmServerName(u"gh"_qs);
        page.confirmEnable();
        QVERIFY(!model().pendingAuthConfirmServerName());
    }

    // This provider needs an address before it can connect, so switching it on opens a sheet
    // instead of starting the authorization.
    void addressSheetChecksAndResets()
    {
        MCPServersPageState page;
        page.setViewModel(&model());
        QCOMPARE(page.addressProvider(), MCPAddressProviderState {});
        page.toggleIntegration(u"shopify"_qs, true);
        QVERIFY(page.addressProvider().isShown);
        QCOMPARE(page.addressProvider().id, u"shopify"_qs);
        QVERIFY(!page.addressProvider().fieldLabel.isEmpty());
        model().setConnectParamValue(u"not a store!"_qs);
        page.submitAddress();
        QVERIFY(model().connectParamFieldError().has_value());
        QVERIFY(!page.addressProvider().fieldError.isEmpty());
        // The wrong address is caught before anything is sent: the field shows an error and no
        // provider counts as connecting.
        QVERIFY(!model().connectingIntegrationProvider());
        page.closeAddressSheet();
        // Closing takes away the typed value, the error and the reconnect mark as well. Left
        // behind, they would show up in the next provider's sheet.
        QCOMPARE(page.addressProvider(), MCPAddressProviderState {});
        QCOMPARE(model().connectParamValue(), QString());
        QCOMPARE(model().connectParamFieldError(), std::nullopt);
        QVERIFY(!model().connectParamIsReconnect());
    }

    // ---- The page's tasks against the stand-in.

    void pageListsTheEnginesServersWithoutPlaywright()
    {
        setEngineServers(R"({"playwright":{"command":"pw"},"gh":{"command":"npx"}})");
        MCPServersPageState page;
        MCPServerListModel *cards = page.serverCardsModel();
        // Attached before the model gets its view model, so the tester sees every row being added
        // and removed and reports signals that do not fit the rows.
        const QAbstractItemModelTester tester(
                cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(&model());
        page.appeared();
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"POST"_qs, u"/config/reload"_qs), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(cards->rowCount(), 1, 20000);
        QCOMPARE(cards->data(cards->index(0), MCPServerListModel::NameRole).toString(), u"gh"_qs);
        // The list model must hold exactly what the page would compute now; a missed update would
        // show here.
        QCOMPARE(cards->rows(), page.serverCardList());
        // A search that hides the server takes its card away; clearing it
        // brings the card back.
        page.setSearchText(u"no such server"_qs);
        QCOMPARE(cards->rowCount(), 0);
        page.clearSearch();
        QCOMPARE(cards->rowCount(), 1);
    }

    // The load is still waiting for the configuration when the page goes away. Its answer may end
    // the model's loading state, but the page's next step, the reload, must not follow.
    void closingThePageDuringItsLoadWritesNothingLater()
    {
        m_engine.hold(u"config"_qs, u"GET"_qs, u"/config"_qs);
        {
            // The braces end the page's life at a chosen moment, while its load is held in the
            // engine.
            MCPServersPageState page;
            page.setViewModel(&model());
            page.appeared();
            QTRY_VERIFY_WITH_TIMEOUT(model().isLoading(), 20000);
        }
        m_engine.release(u"config"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!model().isLoading(), 20000);
        settleEvents();
        // Work may still be queued after the answer. Running it here makes the count of zero below
        // mean "never" and not "not yet".
        test::runQueuedWork();
        QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 0);
    }

    // A 404 means that this engine has no integrations. The page still asks again, in case the
    // engine was only starting, but stops after the third call.
    void withoutABrokerThreeListCallsTwoSecondsApart()
    {
        // Refuses up to ten calls, more than the page should make, so a fourth call would get the
        // same refusal and show up in the count.
        m_engine.failNext(u"GET"_qs, u"/integrations"_qs, 404, R"({"error":"not found"})", 10);
        MCPServersPageState page;
        page.setViewModel(&model());
        page.appeared();
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/integrations"_qs), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model().integrationsUnsupported(), 20000);
        for (int call = 2; call <= 3; ++call) {
            QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
            // One millisecond before two seconds there must be no call; the single millisecond
            // that follows brings it. Together the steps pin the pause to exactly 2000 ms.
            m_clock->advance(1999);
            settleEvents();
            QCOMPARE(requestCount(u"GET"_qs, u"/integrations"_qs), call - 1);
            m_clock->advance(1);
            QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/integrations"_qs), call, 20000);
        }
        // Waits in real time, so that a pause wrongly started after the third answer would be
        // registered before the clock moves on.
        QTest::qWait(100);
        m_clock->advance(10000);
        settleEvents();
        QCOMPARE(requestCount(u"GET"_qs, u"/integrations"_qs), 3);
        QCOMPARE(page.integrationRowsModel()->rowCount(), 0);
    }

    // The page has not appeared here, so a request can only come from the application becoming
    // active again, as when the person returns from the browser.
    void activationRefreshesTheIntegrationsOnce()
    {
        MCPServersPageState page;
        page.setViewModel(&model());
        // Calls the application's signal directly, without a real window. Inactive comes first, so
        // that active is a change and not a repetition.
        QMetaObject::invokeMethod(qApp, "applicationStateChanged", Qt::DirectConnection,
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        QMetaObject::invokeMethod(qApp, "applicationStateChanged", Qt::DirectConnection,
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/integrations"_qs), 1, 20000);
        settleEvents();
        // Neither the configuration nor the statuses are read again.
        QCOMPARE(requestCount(u"GET"_qs, u"/config"_qs), 0);
        QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 0);
    }

    // ---- The app integration card.

    void integrationSwitchRules_data()
    {
        QTest::addColumn<bool>("hasConnection");
        QTest::addColumn<int>("state"); // -1: none, else an index of `states` below
        QTest::addColumn<bool>("disconnecting");
        QTest::addColumn<bool>("needsUpdate");
        QTest::addColumn<QString>("connecting"); // empty: none
        QTest::addColumn<bool>("disabled");
        QTest::newRow("idle") << false << -1 << false << false << QString() << false;
        QTest::newRow("disconnecting") << true << 5 << true << false << QString() << true;
        QTest::newRow("update needed, no connection")
                << false << -1 << false << true << QString() << true;
        QTest::newRow("update needed, connected")
                << true << 5 << false << true << QString() << false;
        QTest::newRow("syncing after connect") << true << 0 << false << false << QString() << true;
        QTest::newRow("syncing after disconnect")
                << false << 1 << false << false << QString() << true;
        QTest::newRow("retry after connect") << true << 2 << false << false << QString() << false;
        QTest::newRow("retry after disconnect")
                << false << 3 << false << false << QString() << true;
        QTest::newRow("another connects") << false << -1 << false << false << u"a"_qs << true;
        QTest::newRow("another connects, reconnectable")
                << false << 4 << false << false << u"a"_qs << true;
        QTest::newRow("another connects, connected")
                << true << 5 << false << false << u"a"_qs << false;
        QTest::newRow("itself connecting") << false << 6 << false << false << u"notion"_qs << false;
    }

    void integrationSwitchRules()
    {
        using State = IntegrationFlowState;
        using Context = IntegrationToolRefreshContext;
        // The numbers in the rows are positions in this list, so an entry may only be added at the
        // end.
        const QList<State> states {State::syncingTools(Context::connected),
                                   State::syncingTools(Context::disconnected),
                                   State::needsToolRetry(Context::connected),
                                   State::needsToolRetry(Context::disconnected),
                                   State::reconnectable(IntegrationReconnectReason::revoked),
                                   State::ready(),
                                   State::waitingForAuthorization()};
        QFETCH(bool, hasConnection);
        QFETCH(int, state);
        QFETCH(bool, disconnecting);
        QFETCH(bool, needsUpdate);
        QFETCH(QString, connecting);
        QFETCH(bool, disabled);
        IntegrationConnection connection;
        connection.id = u"n1"_qs;
        connection.provider = u"notion"_qs;
        connection.status = u"active"_qs;
        // The function is static and gets everything as arguments, so the rule is tested without a
        // page or an engine.
        QCOMPARE(MCPServersPageState::isIntegrationSwitchDisabled(
                         u"notion"_qs, hasConnection ? std::optional(connection) : std::nullopt,
                         state < 0 ? std::nullopt : std::optional(states.at(state)), disconnecting,
                         needsUpdate,
                         connecting.isEmpty() ? std::nullopt : std::optional(connecting)),
                 disabled);
    }

    // What the page hands each card, and what the card's controls do.
    void integrationCards()
    {
        using State = IntegrationFlowState;
        MCPServersPageState page;
        const QAbstractItemModelTester tester(
                page.integrationRowsModel(),
                QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setViewModel(&model());
        // The card as the list model holds it, which must be what the page
        // computes now.
        const auto card = [&page](const QString &id) {
            // On failure QCOMPARE leaves with a plain return, which a lambda that returns a row
            // does not allow. The inner lambda returns nothing and so can hold it.
            [&page] { QCOMPARE(page.integrationRowsModel()->rows(), page.integrationRowList()); }();
            for (const AppIntegrationRow &row : page.integrationRowsModel()->rows())
                if (row.integrationId == id)
                    return row;
            // An unknown id gives a default row, so the comparison that follows fails instead of
            // reading past the list.
            return AppIntegrationRow();
        };

        // An address rule the engine cannot take: no switch, and a disabled
        // Reconnect while reconnectable; a connection keeps the switch.
        model().updateConnectParamsSupport(true, {});
        QCOMPARE(card(u"shopify"_qs).switchEnabled, false);
        QCOMPARE(card(u"shopify"_qs).status, u"Update the engine to connect"_qs);
        model().setIntegrationFlowState(State::reconnectable(IntegrationReconnectReason::failed),
                                        u"shopify"_qs);
        QCOMPARE(card(u"shopify"_qs).element, u"reconnect"_qs);
        QCOMPARE(card(u"shopify"_qs).needsEngineUpdate, true);
        QCOMPARE(card(u"shopify"_qs).tone, u"destructive"_qs);
        IntegrationConnection shop;
        shop.id = u"s1"_qs;
        shop.provider = u"shopify"_qs;
        shop.status = u"revoked"_qs;
        shop.displayName = u""_qs;
        // Even a revoked connection counts as one: the switch is usable and on again although the
        // engine still lacks the address rule, so the person can remove it.
        model().setIntegrations({shop});
        QCOMPARE(card(u"shopify"_qs).switchEnabled, true);
        QCOMPARE(card(u"shopify"_qs).isOn, true);
        QCOMPARE(card(u"shopify"_qs).title, u"Shopify"_qs); // empty name
        shop.displayName = u"Acme Store"_qs;
        model().setIntegrations({shop});
        QCOMPARE(card(u"shopify"_qs).title, u"Acme Store"_qs);
        // Takes the missing engine support back, so that the later steps are not held by it.
        model().updateConnectParamsSupport(false, {});

        // Turning a provider on waits for its authorization: "Cancel", and
        // every provider without a connection is held.
        page.toggleIntegration(u"notion"_qs, true);
        QCOMPARE(model().connectingIntegrationProvider(), u"notion"_qs);
        QCOMPARE(card(u"notion"_qs).element, u"cancel"_qs);
        QCOMPARE(card(u"notion"_qs).tone, u"warning"_qs);
        QCOMPARE(card(u"notion"_qs).isOn, true);
        QCOMPARE(card(u"notion"_qs).switchEnabled, true);
        // Only one authorization runs at a time. A provider without a connection waits for it,
        // while one that has a connection can still be switched.
        QCOMPARE(card(u"linear"_qs).switchEnabled, false);
        QCOMPARE(card(u"shopify"_qs).switchEnabled, true); // has a connection
        page.toggleIntegration(u"notion"_qs, false);
        QCOMPARE(model().connectingIntegrationProvider(), std::nullopt);
        // Switching off during the wait is a cancel, not a disconnect. The state becomes
        // reconnectable with that reason and the other providers are free again.
        QCOMPARE(model().integrationFlowState(u"notion"_qs),
                 State::reconnectable(IntegrationReconnectReason::cancelled));
        QCOMPARE(card(u"linear"_qs).switchEnabled, true);

        // Off without a connection or a pending authorization: nothing.
        const QHash<QString, IntegrationFlowState> before = model().integrationFlowStates();
        page.toggleIntegration(u"linear"_qs, false);
        QCOMPARE(model().integrationFlowStates(), before);

        // Retry only while a tool retry is due.
        model().setIntegrationFlowState(
                State::syncingTools(IntegrationToolRefreshContext::connected), u"shopify"_qs);
        QCOMPARE(card(u"shopify"_qs).element, u"spinner"_qs);
        // The tools are already syncing, so this retry must do nothing; the count of refreshes
        // stays at zero.
        page.retryIntegrationTools(u"shopify"_qs);
        settleEvents();
        QCOMPARE(requestCount(u"POST"_qs, u"/integrations/refresh"_qs), 0);
        model().setIntegrationFlowState(
                State::needsToolRetry(IntegrationToolRefreshContext::connected), u"shopify"_qs);
        QCOMPARE(card(u"shopify"_qs).element, u"retry"_qs);
        page.retryIntegrationTools(u"shopify"_qs);
        // The state changes to syncing before the request is answered, so a second click falls
        // under the rule checked above.
        QCOMPARE(model().integrationFlowState(u"shopify"_qs),
                 State::syncingTools(IntegrationToolRefreshContext::connected));
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"POST"_qs, u"/integrations/refresh"_qs), 1, 20000);

        // While disconnecting: off and held, whatever the state.
        model().setDisconnectingProviders({u"shopify"_qs});
        QCOMPARE(card(u"shopify"_qs).isOn, false);
        QCOMPARE(card(u"shopify"_qs).switchEnabled, false);
        QCOMPARE(card(u"shopify"_qs).status, u"Disconnecting…"_qs);
        model().setDisconnectingProviders({});
        // Waits for the refresh that is still running to end, so that its answer does not arrive
        // when the test is already over.
        QTRY_VERIFY_WITH_TIMEOUT(
                model().integrationFlowState(u"shopify"_qs)
                        != State::syncingTools(IntegrationToolRefreshContext::connected),
                20000);
    }

    // A connected "notion" switched off on its card is deleted in the
    // engine, its tools refreshed; a refused delete puts it back.
    void integrationCardDisconnects()
    {
        m_engine.controlCall("POST", u"/control/integrations/connections"_qs,
                             R"({"connections":[{"id":"n1","provider":"notion",)"
                             R"("status":"active"}]})");
        MCPServersPageState page;
        page.setViewModel(&model());
        QVERIFY(wait(model().refreshIntegrations()));
        // The connection counts as ready only after its tools were refreshed. The refreshes made
        // until then are counted here and taken off the later sum.
        QTRY_COMPARE_WITH_TIMEOUT(model().integrationFlowState(u"notion"_qs),
                                  IntegrationFlowState::ready(), 20000);
        const int refreshes = requestCount(u"POST"_qs, u"/integrations/refresh"_qs);

        m_engine.failNext(u"DELETE"_qs, u"/integrations/n1"_qs, 500, R"({"error":"boom"})");
        page.toggleIntegration(u"notion"_qs, false);
        // Read right after the click: the provider is marked and its connection hidden while the
        // engine has not yet answered.
        QCOMPARE(model().disconnectingProviders(), QSet<QString> {u"notion"_qs});
        QVERIFY(model().integrations().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(model().disconnectingProviders().isEmpty(), 20000);
        QCOMPARE(model().integrations().size(), 1);
        QVERIFY(model().error());
        QCOMPARE(model().integrationFlowState(u"notion"_qs), IntegrationFlowState::ready());

        page.toggleIntegration(u"notion"_qs, false);
        QTRY_COMPARE_WITH_TIMEOUT(model().saveMessage(), u"Integration disconnected"_qs, 20000);
        QVERIFY(model().integrations().isEmpty());
        // One delete was refused and one accepted. The tools are refreshed only after the accepted
        // one, so that count grows by one and not by two.
        QCOMPARE(requestCount(u"DELETE"_qs, u"/integrations/n1"_qs), 2);
        QCOMPARE(requestCount(u"POST"_qs, u"/integrations/refresh"_qs), refreshes + 1);
        QCOMPARE(model().integrationFlowState(u"notion"_qs), std::nullopt);
        QVERIFY(wait(model().refreshIntegrations()));
        QVERIFY(model().integrations().isEmpty()); // gone in the engine too
    }

    // ---- The automation browser's profile settings.

    void profileTexts()
    {
        ChromeProfileOption work {u"Profile 1"_qs, u"Work"_qs, true, false, true, true};
        ChromeProfileOption same {u"Default"_qs, u"Default"_qs, true, true, false, false};
        ChromeProfileState state;
        state.mode = u"explicit"_qs;
        state.configuredProfile = u"Profile 1"_qs;
        state.effectiveProfile = u"Profile 1"_qs;
        state.profiles = {work, same};
        model().setChromeProfileState(state);
        // The label joins the display name and the profile's own name, unless both are the same,
        // as for "Default". A name that is not in the list is shown as it stands.
        QCOMPARE(model().chromeProfileLabel(u"Profile 1"_qs), u"Work (Profile 1)"_qs);
        QCOMPARE(model().chromeProfileLabel(u"Default"_qs), u"Default"_qs);
        QCOMPARE(model().chromeProfileLabel(u"Gone"_qs), u"Gone"_qs);
        // Changes only this local copy. The model still holds a profile that exists, so the
        // warning a few lines down is still absent.
        work.exists = false;
        QCOMPARE(model().chromeProfileOptionLabel(work), u"Work (Profile 1) [missing]"_qs);
        QCOMPARE(model().browserSourceProfileSelection(), u"Profile 1"_qs);
        QCOMPARE(model().sourceProfileDescription(),
                 u"Pinned source profile: Work (Profile 1)."_qs);
        QCOMPARE(
                model().cloneStatusDescription(),
                u"No automation clone exists yet. It will be created on the next browser launch."_qs);
        QCOMPARE(model().browserProfileWarning(), std::nullopt);

        // The pinned profile is missing: that warning, even with a stale clone.
        state.profiles = {work, same};
        state.lastCloneSource = u"Profile 1"_qs;
        state.refreshRequired = true;
        model().setChromeProfileState(state);
        QCOMPARE(model().browserProfileWarning(),
                 u"The pinned source profile is not currently available on this computer."_qs);
        // Not listed at all: only the stale warning.
        state.configuredProfile = u"Elsewhere"_qs;
        state.cloneStatus = u""_qs;
        model().setChromeProfileState(state);
        QCOMPARE(
                model().browserProfileWarning(),
                u"The automation clone is out of date and will be rebuilt on the next browser launch."_qs);
        QCOMPARE(model().cloneStatusDescription(),
                 u"Current automation clone was last refreshed from Work (Profile 1)."_qs);

        // Explicit with no effective profile reads as automatic.
        state.effectiveProfile = u""_qs;
        state.detectedProfile = u"Default"_qs;
        model().setChromeProfileState(state);
        QCOMPARE(model().sourceProfileDescription(),
                 u"Automatic mode uses Chrome's last used profile: Default."_qs);

        model().setChromeProfileState(std::nullopt);
        QCOMPARE(model().browserSourceProfileSelection(), u"__auto__"_qs);
        QCOMPARE(model().browserProfileWarning(), std::nullopt);
        QCOMPARE(
                model().sourceProfileDescription(),
                u"Choose which Chrome profile is cloned into the dedicated automation browser."_qs);
        m_engine.clearRequests();
        // Without a known state there is nothing to refresh, and the request log confirms that the
        // call sends nothing.
        wait(model().refreshBrowserClone());
        QCOMPARE(m_engine.requests(u"/chrome/profile/refresh"_qs).size(), 0);
    }

    // Changes the profile three times, the last one refused, and then refreshes the clone twice,
    // the second time refused. A refusal leaves the state as it was and always ends the busy mark.
    void sourceProfileAndCloneAgainstTheEngine()
    {
        const QTemporaryDir apps;
        // The model reads the profile only when Chrome is installed, so without this entry the
        // load would return with no state.
        installChromeEntry(apps.path());
        m_engine.controlCall(
                "POST", u"/control/chrome/profile"_qs,
                R"({"mode":"explicit","configured_profile":"Profile 1","last_clone_source":"Profile 1","refresh_required":true,"profiles":[{"name":"Profile 1","display_name":"Work","exists":true,"is_last_used":false,"is_configured":true,"is_effective":true}]})");
        wait(model().loadChromeProfile());
        QVERIFY(model().chromeProfileState());
        QCOMPARE(model().browserSourceProfileSelection(), u"Profile 1"_qs);

        QSignalSpy busy(&model(), &IntegrationsViewModel::isUpdatingChromeProfileChanged);
        wait(model().setBrowserSourceProfile(u"__auto__"_qs));
        // Automatic mode sends no profile name at all. The explicit change below sends both
        // fields.
        QCOMPARE(m_engine.lastRequest(u"/chrome/profile"_qs).value(u"body").toString().toUtf8(),
                 R"({"mode":"auto"})");
        QCOMPARE(model().saveMessage(), u"Browser source profile set to automatic detection"_qs);
        QCOMPARE(model().browserSourceProfileSelection(), u"__auto__"_qs);
        // Two signals, one when the update starts and one when it ends. More would make the
        // controls flicker.
        QCOMPARE(busy.size(), 2);
        QVERIFY(!model().isUpdatingChromeProfile());

        wait(model().setBrowserSourceProfile(u"Profile 1"_qs));
        QCOMPARE(jsonOf(m_engine.lastRequest(u"/chrome/profile"_qs)
                                .value(u"body")
                                .toString()
                                .toUtf8()),
                 QJsonObject({{u"mode"_qs, u"explicit"_qs}, {u"profile"_qs, u"Profile 1"_qs}}));
        QCOMPARE(model().saveMessage(), u"Browser source profile updated"_qs);

        m_engine.failNext(u"POST"_qs, u"/chrome/profile"_qs, 500, R"({"error":"no"})");
        const auto before = model().chromeProfileState();
        wait(model().setBrowserSourceProfile(u"__auto__"_qs));
        QVERIFY(model().error()->startsWith(u"Failed to update source profile: "));
        QCOMPARE(model().chromeProfileState(), before);
        QVERIFY(!model().isUpdatingChromeProfile());

        wait(model().refreshBrowserClone());
        QCOMPARE(model().saveMessage(), u"Browser automation clone refreshed"_qs);
        QCOMPARE(model().chromeProfileState()->cloneStatus, u"ready"_qs);
        m_engine.failNext(u"POST"_qs, u"/chrome/profile/refresh"_qs, 500, R"({"error":"no"})");
        wait(model().refreshBrowserClone());
        QVERIFY(model().error()->startsWith(u"Failed to refresh browser clone: "));
        restoreDataDirs();
    }

    // Keep-alive is a field of the "playwright" server, so without that row there is nothing to
    // change in the engine.
    void keepAlive()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        // Without the server nothing is sent; the profile is read again.
        wait(model().setBrowserKeepAlive(true));
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 0);
        QCOMPARE(requestCount(u"GET"_qs, u"/chrome/profile"_qs), 1);
        QCOMPARE(model().isBrowserKeepAlive(), false);

        model().setMcpServers({row(u"a"_qs), row(u"playwright"_qs)});
        wait(model().setBrowserKeepAlive(true));
        QVERIFY(model().isBrowserKeepAlive());
        // The patch names one field of one server. The merge in the engine keeps the rest, and "a"
        // is not sent at all.
        QCOMPARE(patchBodies().last(),
                 jsonOf(R"({"mcp_servers":{"playwright":{"keep_alive":true}}})"));
        QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 1);

        // A refused patch puts the switch back.
        m_engine.failNext(u"PATCH"_qs, u"/config"_qs, 500, R"({"error":"no"})");
        wait(model().setBrowserKeepAlive(false));
        QVERIFY(model().error()->startsWith(u"Failed to update keep-alive: "));
        // The switch had been set to off before the engine refused; it must be on again
        // afterwards, as the engine still has it.
        QVERIFY(model().isBrowserKeepAlive());
        // Each of the three calls reads the profile once: the one without the server, the one that
        // worked and the refused one.
        QCOMPARE(requestCount(u"GET"_qs, u"/chrome/profile"_qs), 3);
        restoreDataDirs();
    }

    // A failed probe says nothing about the window, so the last known visibility stays while the
    // browser runs. A failed request is different: then nothing is known, and both values go to
    // false.
    void chromeStatusKeepsVisibilityWhenTheProbeFailed()
    {
        m_engine.controlCall("POST", u"/control/chrome"_qs, R"({"running":true,"visible":true})");
        wait(model().refreshChromeStatus());
        QVERIFY(model().isChromeRunning());
        QVERIFY(model().isBrowserVisible());
        m_engine.controlCall("POST", u"/control/chrome"_qs,
                             R"({"running":true,"visible":false,"probe_error":true})");
        wait(model().refreshChromeStatus());
        QVERIFY(model().isBrowserVisible());
        m_engine.failNext(u"GET"_qs, u"/chrome/status"_qs, 500, R"({"error":"x"})");
        wait(model().refreshChromeStatus());
        QVERIFY(!model().isChromeRunning());
        QVERIFY(!model().isBrowserVisible());
        // Puts the engine's answer back to a browser that is not running, so the next test does
        // not inherit this one.
        m_engine.controlCall("POST", u"/control/chrome"_qs, R"({"running":false,"visible":false})");
    }

    // Points the program search path and both data folders at an empty place, so that a Chrome
    // installed on the test computer cannot be found.
    void chromeIsFoundByItsDesktopEntry()
    {
        const QTemporaryDir apps;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(apps.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(apps.path() + u"/nohome"_qs));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(apps.path()));
        QVERIFY(!isChromeInstalled());
        // Without Chrome the load ends before it asks the engine: there is no state and no
        // request.
        wait(model().loadChromeProfile());
        QCOMPARE(model().chromeProfileState(), std::nullopt);
        QCOMPARE(requestCount(u"GET"_qs, u"/chrome/profile"_qs), 0);
        installChromeEntry(apps.path());
        // Found in the same process as soon as the entry exists, so an earlier "not installed" is
        // not remembered.
        QVERIFY(isChromeInstalled());
        qputenv("PATH", path);
        restoreDataDirs();
    }

    // ---- Switching one server from its card.

    void enableRequest_data()
    {
        QTest::addColumn<bool>("requiresAuth");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("info"); // 0: none, 1: authorized false, 2: true
        QTest::addColumn<bool>("asks");
        QTest::newRow("needs auth, no information") << true << true << 0 << true;
        QTest::newRow("needs auth, not authorized") << true << true << 1 << true;
        QTest::newRow("needs auth, authorized") << true << true << 2 << false;
        QTest::newRow("needs auth, already enabled") << true << false << 0 << false;
        QTest::newRow("no auth needed") << false << true << 0 << false;
    }

    void enableRequest()
    {
        QFETCH(bool, requiresAuth);
        QFETCH(bool, disabled);
        QFETCH(int, info);
        QFETCH(bool, asks);
        MCPServerItem github = row(u"github"_qs);
        github.requiresAuth = requiresAuth;
        github.disabled = disabled;
        model().setMcpServers({github});
        // With 0 the map stays empty, which differs from an entry that says false. Both must lead
        // to the question.
        if (info) {
            MCPServerInfo granted;
            granted.authorized = info == 2;
            model().setMcpServerInfoMap({{u"github"_qs, granted}});
        }
        // A name that is not in the list is ignored: no question, no mark and no request.
        model().requestEnableMCPServer(u"nobody"_qs);
        QCOMPARE(model().pendingAuthConfirmServerName(), std::nullopt);
        QCOMPARE(model().enablingServers(), QSet<QString>());

        model().requestEnableMCPServer(u"github"_qs);
        if (asks) {
            QCOMPARE(model().pendingAuthConfirmServerName(), u"github"_qs);
            // Until the person agrees the row stays off and nothing is sent.
            QCOMPARE(model().mcpServers().first().disabled, true);
            settleEvents();
            QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 0);
            return;
        }
        QCOMPARE(model().pendingAuthConfirmServerName(), std::nullopt);
        QCOMPARE(model().mcpServers().first().disabled, false); // before any answer
        QVERIFY(model().enablingServers().contains(u"github"_qs));
        // The watch begins only after the patch and the reload have been answered, so waiting for
        // it also means that both requests are in the log.
        QTRY_VERIFY_WITH_TIMEOUT(model().hasEnableWatch(u"github"_qs), 20000);
        // Only the switch: every other stored field keeps its value.
        QCOMPARE(patchBodies(),
                 QList<QJsonObject> {jsonOf(R"({"mcp_servers":{"github":{"disabled":false}}})")});
        QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 1);
    }

    // "connected" at the second poll: the mark goes 6 s after the reload.
    void enableConnectsAtTheSecondPoll()
    {
        setEngineServers(R"({"github":{"command":"gh-mcp","args":["serve"],"disabled":true}})");
        // The load's status read takes the first word, the reload the second.
        scriptWords(u"github"_qs,
                    {u"starting"_qs, u"starting"_qs, u"starting"_qs, u"connected"_qs});
        wait(model().loadMCPConfig());
        // The load has read the configuration and the status already. Clearing the log lets
        // pollOnce() count from 1.
        m_engine.clearRequests();
        wait(model().enableMCPServer(u"github"_qs));
        QCOMPARE(model().mcpStatus().value(u"github"_qs), u"starting"_qs);
        pollOnce(1);
        QVERIFY(model().enablingServers().contains(u"github"_qs));
        pollOnce(2);
        QTRY_COMPARE_WITH_TIMEOUT(model().enablingServers(), QSet<QString>(), 20000);
        QCOMPARE(model().enablingTimedOutServers(), QSet<QString>());
        QCOMPARE(model().mcpServers().first().disabled, false);
        // The merge kept the stored command and arguments.
        QCOMPARE(engineServers().value(u"github").toObject(),
                 jsonOf(R"({"command":"gh-mcp","args":["serve"],"disabled":false})"));
        // No pause remains, so the watch is really over and not only its mark gone.
        QCOMPARE(m_clock->pendingCalls(), 0);
    }

    // The single word repeats, so the server never connects. After forty polls, two minutes on the
    // manual clock, the model switches it off again and reloads.
    void enableTimesOutAndRetries()
    {
        scriptWords(u"github"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"github"_qs)});
        wait(model().enableMCPServer(u"github"_qs));
        for (int poll = 1; poll <= IntegrationsViewModel::enableWatchAttempts; ++poll)
            pollOnce(poll);
        // The first reload came with enabling, the second follows the patch that switches the
        // server off. Waiting for the second makes the checks below see the end state.
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"POST"_qs, u"/config/reload"_qs), 2, 20000);
        QCOMPARE(model().enablingTimedOutServers(), QSet<QString> {u"github"_qs});
        QCOMPARE(model().enablingServers(), QSet<QString>());
        QCOMPARE(model().mcpServers().first().disabled, true);
        QVERIFY(!model().hasEnableWatch(u"github"_qs));
        QCOMPARE(patchBodies().last(), jsonOf(R"({"mcp_servers":{"github":{"disabled":true}}})"));
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 40);

        // The retry clears the mark before anything is sent.
        const int patches = requestCount(u"PATCH"_qs, u"/config"_qs);
        // (the request leaves only once the event loop runs again).
        model().enableMCPServer(u"github"_qs);
        QCOMPARE(model().enablingTimedOutServers(), QSet<QString>());
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"PATCH"_qs, u"/config"_qs), patches + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(model().hasEnableWatch(u"github"_qs), 20000);
    }

    // Both directions are refused at either of their two requests, the patch and the reload.
    void switchFailures_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("enable, patch refused") << true << u"PATCH"_qs << u"/config"_qs;
        QTest::newRow("enable, reload refused") << true << u"POST"_qs << u"/config/reload"_qs;
        QTest::newRow("disable, patch refused") << false << u"PATCH"_qs << u"/config"_qs;
        QTest::newRow("disable, reload refused") << false << u"POST"_qs << u"/config/reload"_qs;
    }

    void switchFailures()
    {
        QFETCH(bool, enable);
        QFETCH(QString, method);
        QFETCH(QString, path);
        MCPServerItem github = row(u"github"_qs);
        // Starts from the opposite of what is asked for, so there is something to switch.
        github.disabled = enable;
        model().setMcpServers({github});
        m_engine.failNext(method, path, 500, R"({"error":"boom"})");
        if (enable)
            wait(model().enableMCPServer(u"github"_qs));
        else
            wait(model().disableMCPServer(u"github"_qs));
        const QString prefix =
                enable ? u"Failed to enable github: "_qs : u"Failed to disable github: "_qs;
        QVERIFY(model().error());
        QVERIFY2(model().error()->startsWith(prefix), qPrintable(*model().error()));
        // The text must go on after the prefix, so the reason for the refusal is told as well.
        QVERIFY(model().error()->size() > prefix.size());
        // All four cases end with the row off. An enable is taken back, while a refused disable
        // keeps the row as the person set it.
        QCOMPARE(model().mcpServers().first().disabled, true);
        QCOMPARE(model().enablingServers(), QSet<QString>());
        QVERIFY(!model().hasEnableWatch(u"github"_qs));
    }

    // A disable during the watch stops it at once: no later time-out.
    void disableStopsTheWatch()
    {
        scriptWords(u"github"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"github"_qs)});
        wait(model().enableMCPServer(u"github"_qs));
        pollOnce(1);
        wait(model().disableMCPServer(u"github"_qs));
        QVERIFY(!model().hasEnableWatch(u"github"_qs));
        QCOMPARE(model().enablingServers(), QSet<QString>());
        QCOMPARE(model().mcpServers().first().disabled, true);
        QCOMPARE(patchBodies().last(), jsonOf(R"({"mcp_servers":{"github":{"disabled":true}}})"));
        const int patches = requestCount(u"PATCH"_qs, u"/config"_qs);
        // 45 steps of three seconds are 135 seconds, more than the 120 after which a watch would
        // time out. A watch still alive would send another patch or set the time-out mark.
        for (int step = 0; step < 45; ++step) {
            m_clock->advance(3000);
            settleEvents();
        }
        test::runQueuedWork();
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 1);
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), patches);
        QCOMPARE(model().enablingTimedOutServers(), QSet<QString>());
    }

    // Destroys the model while its watch waits for the clock. The pause may still end afterwards,
    // but it must not reach the deleted object or send anything.
    void modelGoneDuringTheWatch()
    {
        scriptWords(u"github"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"github"_qs)});
        wait(model().enableMCPServer(u"github"_qs));
        pollOnce(1);
        m_model.reset();
        for (int step = 0; step < 45; ++step) {
            m_clock->advance(3000);
            settleEvents();
        }
        test::runQueuedWork();
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 1);
        // The one patch is that of the enabling. A watch that ran on would have added a second to
        // switch the server off.
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 1);
        makeModel();
    }

    // ---- Browser automation setup.

    void setupWithoutChrome()
    {
        const QTemporaryDir apps;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(apps.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(apps.path() + u"/nohome"_qs));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(apps.path()));
        useFakeTools();
        model().setupBrowserAutomation();
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::chromeNotInstalled);
        model().checkBrowserConnection();
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::chromeNotInstalled);
        // The connection check sets its label before it looks for Chrome, so the label stays after
        // this outcome.
        QCOMPARE(model().browserSetupStepLabel(), u"Checking connection..."_qs);
        settleEvents();
        // An empty path asks for the requests to every path, so this rules out any contact with
        // the engine.
        QVERIFY(m_engine.requests({}).isEmpty());
        QVERIFY(!QFile::exists(toolLog()));
        qputenv("PATH", path);
        restoreDataDirs();
    }

    // Node.js from the second Homebrew, the server from npm, the exact
    // patch, the local row, then "enabled" at the first poll.
    void setupInstallsRegistersAndConnects()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        writeNpm("exit 0");
        // The reload takes the first word, so the server is not usable yet and the wait begins.
        // The first poll then gets "enabled", which is as good as "connected" here.
        scriptWords(u"playwright"_qs, {u"starting"_qs, u"enabled"_qs});
        // Given out of order on purpose: after the setup the list is sorted by name, with the new
        // row between the two.
        model().setMcpServers({row(u"zeta"_qs), row(u"alpha"_qs)});
        QSignalSpy labels(&model(), &IntegrationsViewModel::browserSetupStepLabelChanged);
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupStepLabel(), u"Connecting to Chrome..."_qs,
                                  20000);
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::checking);

        const QString home = m_home->path();
        const QString server = home + u"/.morvane/node_modules/.bin/playwright-mcp"_qs;
        // The log is compared in order and in full. It fixes the package's version and the option
        // that keeps install scripts from running.
        QCOMPARE(toolLines(),
                 (QStringList {u"brew2 install node"_qs,
                               u"npm install --prefix "_qs + home
                                       + u"/.morvane --ignore-scripts @playwright/mcp@0.0.86"_qs}));
        const QByteArray expected = "{\"mcp_servers\":{\"playwright\":{\"command\":\""
                + server.toUtf8()
                + "\",\"args\":[\"--cdp-endpoint\",\"http://127.0.0.1:9223\",\"--caps\","
                  "\"vision,pdf\"],\"context\":\"Browser automation via Playwright CDP. "
                  "Connects to Chrome with full user sessions.\",\"disabled\":false}}}";
        QCOMPARE(patchBodies(), QList<QJsonObject> {jsonOf(expected)});
        QStringList names;
        for (const MCPServerItem &item : model().mcpServers())
            names.append(item.name);
        QCOMPARE(names, (QStringList {u"alpha"_qs, u"playwright"_qs, u"zeta"_qs}));
        const MCPServerItem added = model().mcpServers().at(1);
        QCOMPARE(added.command, server);
        QCOMPARE(added.args, u"--cdp-endpoint http://127.0.0.1:9223 --caps vision,pdf"_qs);
        QCOMPARE(added.type, u"stdio"_qs);
        QVERIFY(!added.disabled && !added.keepAlive && !added.isBuiltin && !added.requiresAuth);
        QVERIFY(model().isPlaywrightConfigured());
        QVERIFY(!model().isBrowserConnected());

        // The profile is read only once the browser is connected, so there must be no read yet.
        QCOMPARE(requestCount(u"GET"_qs, u"/chrome/profile"_qs), 0);
        m_clock->advance(3000);
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind,
                                  BrowserSetupState::Kind::connected, 20000);
        QCOMPARE(model().browserSetupStepLabel(), QString());
        QVERIFY(model().isBrowserConnected());
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/chrome/profile"_qs), 1, 20000);
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 1);
        QCOMPARE(labels.size(), 6); // environment, Node.js, server, configuring, Chrome, cleared
        restoreDataDirs();
    }

    // A stored "playwright" that is switched off is switched on, and the
    // row follows what the engine now holds.
    void setupEnablesADisabledServer()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        writeExecutable(m_home->path() + u"/bin/node"_qs, "exit 0");
        writeExecutable(m_home->path() + u"/bin/playwright-mcp"_qs, "exit 0");
        scriptWords(u"playwright"_qs, {u"connected"_qs});
        MCPServerItem stored = row(u"playwright"_qs, u"/gone/playwright-mcp"_qs, u"--old"_qs);
        stored.disabled = true;
        stored.keepAlive = true;
        model().setMcpServers({stored});
        QVERIFY(!model().isPlaywrightConfigured());
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind,
                                  BrowserSetupState::Kind::connected, 20000);
        QVERIFY(!QFile::exists(toolLog())); // nothing installed
        QCOMPARE(patchBodies().size(), 1);
        // Compared with a real false, because a missing key would be undefined and would leave the
        // server switched off in the engine.
        QCOMPARE(patchBodies()
                         .first()
                         .value(u"mcp_servers")
                         .toObject()
                         .value(u"playwright")
                         .toObject()
                         .value(u"disabled"),
                 QJsonValue(false));
        QCOMPARE(model().mcpServers().size(), 1);
        const MCPServerItem followed = model().mcpServers().first();
        // The row is updated, not replaced: its id and keep-alive stay, while the command and the
        // arguments take the new values.
        QCOMPARE(followed.id, stored.id);
        QCOMPARE(followed.disabled, false);
        QCOMPARE(followed.keepAlive, true);
        QCOMPARE(followed.command, m_home->path() + u"/bin/playwright-mcp"_qs);
        QCOMPARE(followed.args, u"--cdp-endpoint http://127.0.0.1:9223 --caps vision,pdf"_qs);
        restoreDataDirs();
    }

    // Configured, enabled and executable: no lookup, no install, no patch.
    void setupFastPath()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        const QString program = m_home->path() + u"/elsewhere/playwright-mcp"_qs;
        writeExecutable(program, "exit 0");
        scriptWords(u"playwright"_qs, {u"enabled"_qs});
        model().setMcpServers({row(u"playwright"_qs, program)});
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind,
                                  BrowserSetupState::Kind::connected, 20000);
        QCOMPARE(requestCount(u"POST"_qs, u"/config/reload"_qs), 1);
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 0);
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 0); // usable at once
        QVERIFY(!QFile::exists(toolLog()));
        restoreDataDirs();
    }

    // The rows go through the setup's steps in order: Node.js, npm, the install, and the program
    // the install should have left. Each has its own text.
    void setupFailures_data()
    {
        QTest::addColumn<QByteArray>("brew"); // empty: no Homebrew at all
        QTest::addColumn<bool>("withNode");
        QTest::addColumn<QByteArray>("npm"); // empty: no npm
        QTest::addColumn<QString>("text");
        QTest::newRow("no node, no Homebrew")
                << QByteArray() << false << QByteArray("exit 0")
                << u"Node.js is required. Install it from nodejs.org and try again."_qs;
        QTest::newRow("no node, Homebrew fails")
                << QByteArray("exit 3") << false << QByteArray("exit 0")
                << u"Node.js is required. Install it from nodejs.org and try again."_qs;
        QTest::newRow("no npm") << QByteArray() << true << QByteArray()
                                << u"npm not found. Install Node.js and try again."_qs;
        // What npm printed is added to the message as it came, with its line break at the end.
        QTest::newRow("npm fails")
                << QByteArray() << true << QByteArray("echo 'E404 not found'; exit 1")
                << u"Failed to install @playwright/mcp: E404 not found\n"_qs;
        QTest::newRow("installed but missing")
                << QByteArray() << true << QByteArray("exit 0 #nobin")
                << u"playwright-mcp installed but not found."_qs;
    }

    void setupFailures()
    {
        QFETCH(QByteArray, brew);
        QFETCH(bool, withNode);
        QFETCH(QByteArray, npm);
        QFETCH(QString, text);
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        // Both Homebrew paths get the failing script, so trying the next one does not help.
        // Without a script the one that useFakeTools() wrote is removed, and no Homebrew is left.
        if (!brew.isEmpty()) {
            writeExecutable(m_home->path() + u"/brew1"_qs, brew);
            writeExecutable(m_home->path() + u"/brew2"_qs, brew);
        } else {
            QFile::remove(m_home->path() + u"/brew2"_qs);
        }
        if (withNode)
            writeExecutable(m_home->path() + u"/bin/node"_qs, "exit 0");
        if (!npm.isEmpty())
            writeNpm(npm);
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind, BrowserSetupState::Kind::error,
                                  20000);
        QCOMPARE(model().browserSetupState(), BrowserSetupState::error(text));
        // Whatever step fails, the engine's configuration must stay untouched.
        QCOMPARE(requestCount(u"PATCH"_qs, u"/config"_qs), 0);
        restoreDataDirs();
    }

    // The setup's steps and its failures read in the person's language.
    void setupSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("firstStep");
        QTest::addColumn<QString>("text");
        QTest::newRow("Japanese")
                << u"ja"_qs << u"環境を確認中..."_qs
                << u"npm が見つかりません。Node.js をインストールして、もう一度お試しください。"_qs;
        QTest::newRow("Chinese") << u"zh_CN"_qs << u"正在检查环境..."_qs
                                 << u"未找到 npm。请安装 Node.js 后重试。"_qs;
    }
    // Node.js is there but neither npm nor Homebrew, so the setup passes its first step and then
    // stops with the message about npm.
    void setupSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, firstStep);
        QFETCH(QString, text);
        const test::LanguageScope inLanguage(language);
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        QFile::remove(m_home->path() + u"/brew2"_qs);
        writeExecutable(m_home->path() + u"/bin/node"_qs, "exit 0");
        QStringList steps;
        // The connection lives as long as this object. It is declared after the list, so it goes
        // first, and no later label change can reach a list that no longer exists.
        const QObject listening;
        connect(&model(), &IntegrationsViewModel::browserSetupStepLabelChanged, &listening,
                [&] { steps.append(model().browserSetupStepLabel()); });
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind, BrowserSetupState::Kind::error,
                                  20000);
        QCOMPARE(model().browserSetupState(), BrowserSetupState::error(text));
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.first(), firstStep);
        restoreDataDirs();
    }

    // A megabyte of npm output reaches the message whole, without a hang.
    void setupNpmFailureWithLargeOutput()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        writeExecutable(m_home->path() + u"/bin/node"_qs, "exit 0");
        writeExecutable(m_home->path() + u"/bin/npm"_qs,
                        "head -c 1048576 /dev/zero | tr '\\000' a; exit 1");
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind, BrowserSetupState::Kind::error,
                                  20000);
        const QString text = model().browserSetupState().errorText;
        QVERIFY(text.startsWith(u"Failed to install @playwright/mcp: aaa"_qs));
        QCOMPARE(text.size(), u"Failed to install @playwright/mcp: "_qs.size() + 1048576);
        restoreDataDirs();
    }

    // A second setup while the first installs ends the first one's install
    // (its whole process group); a cancel does the same.
    void secondSetupEndsTheFirstInstall()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        useFakeTools();
        const QString pidFile = m_home->path() + u"/brew.pid"_qs;
        // The first run starts the sleep, notes its process id and waits. A later run finds the
        // note and succeeds at once, so the second setup can go on.
        writeExecutable(m_home->path() + u"/brew2"_qs,
                        "if [ -e \"$HOME/brew.pid\" ]; then exit 0; fi\n"
                        "sleep 60 &\necho $! > \"$HOME/brew.pid\"\nwait");
        writeNpm("exit 0");
        scriptWords(u"playwright"_qs, {u"connected"_qs});
        model().setupBrowserAutomation();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind,
                                  BrowserSetupState::Kind::installingNode, 20000);
        // The shell creates the file before it writes the number, so the size has to be checked as
        // well.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile) && QFile(pidFile).size() > 0, 20000);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t sleeper = file.readAll().trimmed().toInt();
        QVERIFY(sleeper > 0 && isAlive(sleeper));
        model().setupBrowserAutomation();
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(sleeper), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind,
                                  BrowserSetupState::Kind::connected, 20000);
        QCOMPARE(patchBodies().size(), 1); // the first task configured nothing

        // Cancelling ends a running install too, and the state is idle.
        QFile::remove(pidFile);
        model().setMcpServers({});
        model().setupBrowserAutomation();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile) && QFile(pidFile).size() > 0, 20000);
        QFile again(pidFile);
        QVERIFY(again.open(QIODevice::ReadOnly));
        const pid_t second = again.readAll().trimmed().toInt();
        model().cancelBrowserSetup();
        // The state is idle when the call returns. It is checked again after the process has died,
        // because the ended install must not overwrite it with an error.
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::idle);
        QVERIFY(!model().browserSetupTask());
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(second), 20000);
        settleEvents();
        QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::idle);
        restoreDataDirs();
    }

    // The connection wait of a check, by what the status reads answer.
    void connectionWait_data()
    {
        QTest::addColumn<QStringList>("words"); // the reload's, then each read's
        QTest::addColumn<int>("failFirst");     // status reads refused first
        QTest::addColumn<int>("reads");
        QTest::addColumn<QString>("text"); // empty: connected
        QTest::newRow("enabled after the reload")
                << QStringList {u"enabled"_qs} << 0 << 0 << QString();
        QTest::newRow("connected at the third read")
                << QStringList {u"starting"_qs, u"starting"_qs, u"starting"_qs, u"connected"_qs}
                << 0 << 3 << QString();
        // An error in the reload's own answer ends the check without any read and with a longer
        // text than an error met during the wait.
        QTest::newRow("error before the loop")
                << QStringList {u"error"_qs} << 0 << 0
                << u"Playwright MCP server failed to start. Check that Node.js and "
                   u"@playwright/mcp are installed correctly."_qs;
        QTest::newRow("error inside the loop") << QStringList {u"starting"_qs, u"error"_qs} << 0
                                               << 1 << u"Playwright MCP server failed to start."_qs;
        QTest::newRow("never usable")
                << QStringList {u"starting"_qs} << 0 << 10
                << u"Playwright MCP did not connect. Check that Chrome is installed and try "
                   u"again."_qs;
        // A refused read takes no word from the script, so the third read gets "connected". Two
        // failures in a row are still tolerated.
        QTest::newRow("two failures then success")
                << QStringList {u"starting"_qs, u"connected"_qs} << 2 << 3 << QString();
        QTest::newRow("engine unreachable")
                << QStringList {u"starting"_qs} << 3 << 3 << u"Cannot reach Vantor Engine: "_qs;
    }

    // One path for all rows: start the check, see whether it ends at once, otherwise take the
    // first pause by hand and the remaining ones with pollOnce().
    void connectionWait()
    {
        QFETCH(QStringList, words);
        QFETCH(int, failFirst);
        QFETCH(int, reads);
        QFETCH(QString, text);
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        scriptWords(u"playwright"_qs, words);
        model().setMcpServers({row(u"playwright"_qs)});
        if (failFirst)
            m_engine.controlCall("POST", u"/control/fail"_qs,
                                 QJsonDocument(QJsonObject {{u"method"_qs, u"GET"_qs},
                                                            {u"path"_qs, u"/config/status"_qs},
                                                            {u"status"_qs, 503},
                                                            {u"body"_qs, u"{}"_qs},
                                                            {u"count"_qs, failFirst}})
                                         .toJson(QJsonDocument::Compact));
        model().checkBrowserConnection();
        const auto ended = [this] {
            const auto kind = model().browserSetupState().kind;
            return kind == BrowserSetupState::Kind::connected
                    || kind == BrowserSetupState::Kind::error;
        };
        // Either the check is over already or its first pause is registered. Going on before one
        // of the two is true would move the clock too early.
        QTRY_VERIFY_WITH_TIMEOUT(ended() || m_clock->pendingCalls() > 0, 20000);
        // The first read is 3 s in, not before.
        if (!ended()) {
            m_clock->advance(2999);
            settleEvents();
            QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), 0);
            m_clock->advance(1);
            QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/config/status"_qs), 1, 20000);
            settleEvents();
        }
        // Starts at 2 because the first read was made above. For rows with no read or one the loop
        // does not run.
        for (int read = 2; read <= reads; ++read)
            pollOnce(read);
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 20000);
        QCOMPARE(requestCount(u"GET"_qs, u"/config/status"_qs), reads);
        if (text.isEmpty()) {
            QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::connected);
            QTRY_COMPARE_WITH_TIMEOUT(requestCount(u"GET"_qs, u"/chrome/profile"_qs), 1, 20000);
        } else {
            QVERIFY2(model().browserSetupState().errorText.startsWith(text),
                     qPrintable(model().browserSetupState().errorText));
            QCOMPARE(model().browserSetupState().kind, BrowserSetupState::Kind::error);
        }
        // Inside the wait the label clears with the outcome.
        if (reads > 0)
            QCOMPARE(model().browserSetupStepLabel(), QString());
        QCOMPARE(m_clock->pendingCalls(), 0);
        restoreDataDirs();
    }

    // Two refused reads, one answer, two refused again...: only three in a
    // row end the wait, so it runs to its tenth read.
    void failureCountResets()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        scriptWords(u"playwright"_qs, {u"starting"_qs});
        model().setMcpServers({row(u"playwright"_qs)});
        model().checkBrowserConnection();
        for (int read = 1; read <= IntegrationsViewModel::browserWaitAttempts; ++read) {
            // Reads 1, 2, 4, 5, 7, 8 and 10 are refused; 3, 6 and 9 are answered. There are seven
            // refusals in all but never three in a row, so the final text is the one for not
            // connecting, not the one for an engine out of reach.
            if (read % 3 != 0)
                m_engine.failNext(u"GET"_qs, u"/config/status"_qs, 503, "{}");
            pollOnce(read);
        }
        QTRY_COMPARE_WITH_TIMEOUT(
                model().browserSetupState(),
                BrowserSetupState::error(u"Playwright MCP did not connect. Check that "
                                         u"Chrome is installed and try again."_qs),
                20000);
        restoreDataDirs();
    }

    // The reload itself is refused, so the wait never begins. The text is a different one and the
    // label keeps its first value.
    void checkWithoutTheEngine()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        m_engine.failNext(u"POST"_qs, u"/config/reload"_qs, 500, R"({"error":"boom"})");
        model().checkBrowserConnection();
        QTRY_COMPARE_WITH_TIMEOUT(model().browserSetupState().kind, BrowserSetupState::Kind::error,
                                  20000);
        QVERIFY(model().browserSetupState().errorText.startsWith(u"Failed to reach engine: "_qs));
        QCOMPARE(model().browserSetupStepLabel(), u"Checking connection..."_qs);
        restoreDataDirs();
    }

    // An engine that answers the reload and then goes away for the whole
    // wait: three refused connections end it, with no further read.
    void engineGoneForTheWholeWait()
    {
        const QTemporaryDir apps;
        installChromeEntry(apps.path());
        StubEngineProcess gone;
        QVERIFY(gone.start());
        // The client follows the application's engine port when its own
        // stops answering: that one is gone too.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(gone.port()));
        // A failed check leaves the test at once. The guard still puts the port and the data
        // folders back, so the next tests talk to the shared engine again.
        const auto restore = qScopeGuard([this] {
            qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_engine.port()));
            restoreDataDirs();
        });
        gone.controlCall("POST", u"/control/config/mcp-status"_qs,
                         R"({"server":"playwright","words":["starting"]})");
        // Declared after the guard and the engine, so this model is destroyed before either of
        // them goes.
        IntegrationsViewModel local(
                std::make_shared<DaemonClient>(gone.port()), std::make_shared<NoOpener>(),
                std::make_shared<ContinuousIntegrationSleeper>(*m_clock), 200, 3000ms);
        local.setMcpServers({row(u"playwright"_qs)});
        local.checkBrowserConnection();
        QTRY_COMPARE_WITH_TIMEOUT(local.browserSetupStepLabel(), u"Connecting to Chrome..."_qs,
                                  20000);
        QCOMPARE(local.mcpStatus().value(u"playwright"_qs), u"starting"_qs);
        // Stopped only after the label shows that the wait has begun and the reload has been
        // answered. Earlier, the refusal would hit the reload instead.
        gone.stop();
        for (int read = 1; read <= 3; ++read) {
            QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
            m_clock->advance(3000);
            settleEvents();
            // A refused connection takes real time, so the next pause has to be waited for. After
            // the third refusal none comes.
            if (read < 3)
                QTRY_VERIFY_WITH_TIMEOUT(m_clock->pendingCalls() > 0, 20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(local.browserSetupState().kind, BrowserSetupState::Kind::error,
                                  20000);
        const QString text = local.browserSetupState().errorText;
        QVERIFY2(text.startsWith(u"Cannot reach Vantor Engine: "_qs), qPrintable(text));
        QVERIFY(text.size() > u"Cannot reach Vantor Engine: "_qs.size());
        QCOMPARE(local.browserSetupStepLabel(), QString());
        QCOMPARE(m_clock->pendingCalls(), 0);
    }

    // ---- Local tools.

    void findExecutableOrder()
    {
        const QString home = m_home->path();
        QCOMPARE(model().toolFolders(),
                 (QStringList {u"/home/linuxbrew/.linuxbrew/bin/"_qs, u"/usr/local/bin/"_qs,
                               u"/usr/bin/"_qs}));
        const QString fixed = home + u"/fixed/"_qs;
        model().setToolFolders({fixed});
        for (const char *version : {"9", "20", "22"})
            writeExecutable(home + u"/.nvm/versions/node/"_qs + QString::fromLatin1(version)
                                    + u"/bin/node"_qs,
                            "exit 0");
        QCOMPARE(wait(model().findExecutable(u"node"_qs)),
                 home + u"/.nvm/versions/node/9/bin/node"_qs);
        // The same name in a fixed folder now wins over the version folders below .nvm.
        writeExecutable(fixed + u"node"_qs, "exit 0");
        QCOMPARE(wait(model().findExecutable(u"node"_qs)), fixed + u"node"_qs);

        // Only the login shell knows it: its answer, when it is executable.
        writeExecutable(home + u"/loginbin/ltool"_qs, "exit 0");
        // A login shell reads this file from HOME, which is the temporary folder. The tool is in
        // none of the other places, so only the shell's answer can find it.
        QFile profile(home + u"/.profile"_qs);
        QVERIFY(profile.open(QIODevice::WriteOnly));
        profile.write("PATH=\"$HOME/loginbin:$PATH\"; export PATH\n");
        profile.close();
        QCOMPARE(wait(model().findExecutable(u"ltool"_qs)), home + u"/loginbin/ltool"_qs);
        QCOMPARE(wait(model().findExecutable(u"no-such-tool-anywhere"_qs)), std::nullopt);

        // A name is never shell text nor a path.
        const QString marker = home + u"/pwned"_qs;
        // A name put into the shell's command as it stands would create the marker file. Its
        // absence proves that the text was not run.
        QCOMPARE(wait(model().findExecutable(u"x; touch "_qs + marker)), std::nullopt);
        QCOMPARE(wait(model().findExecutable(u"$(touch "_qs + marker + u")"_qs)), std::nullopt);
        QVERIFY(!QFile::exists(marker));
        // The file exists and could be run, so only the check on the name itself can refuse it.
        QCOMPARE(wait(model().findExecutable(u"../loginbin/ltool"_qs)), std::nullopt);
    }

    // A command that cannot start, one that fails and one that works all give a result with a
    // success flag and a text, never an exception.
    void runShellResults()
    {
        using Result = IntegrationsViewModel::ShellResult;
        const Result missing = wait(model().runShell(u"/nonexistent/tool"_qs, {}, 5000ms));
        QVERIFY(!missing.success);
        QVERIFY(!missing.output.isEmpty());

        const Result failed = wait(model().runShell(
                u"/bin/sh"_qs, {u"-c"_qs, u"echo out; echo err >&2; exit 1"_qs}, 5000ms));
        // Standard output and standard error end up in one text, in the order in which they were
        // written.
        QCOMPARE(failed, (Result {false, u"out\nerr\n"_qs}));

        const Result big = wait(model().runShell(
                u"/bin/sh"_qs, {u"-c"_qs, u"head -c 1048576 /dev/zero | tr '\\000' a"_qs},
                20000ms));
        QVERIFY(big.success);
        QCOMPARE(big.output.size(), 1048576);

        // Standard input is empty, not the test's.
        const Result input =
                wait(model().runShell(u"/bin/sh"_qs, {u"-c"_qs, u"cat; echo done"_qs}, 5000ms));
        // cat meets the end of its input at once. If it read the test's own input, it would wait
        // there until the time limit.
        QCOMPARE(input, (Result {true, u"done\n"_qs}));
    }

    // The shell starts a sleep of its own and waits for it. Ending only the shell would leave that
    // sleep running for five minutes, so its process id is noted and checked.
    void runShellEndsTheWholeGroup()
    {
        using Result = IntegrationsViewModel::ShellResult;
        const QString pidFile = m_home->path() + u"/child.pid"_qs;
        const QString script =
                u"sleep 300 & echo $! > '"_qs + pidFile + u"'; echo started; wait"_qs;
        const Result timedOut = wait(model().runShell(u"/bin/sh"_qs, {u"-c"_qs, script}, 500ms));
        QVERIFY(!timedOut.success);
        // What was printed before the time limit is kept, and the note about the stop comes after
        // it.
        QVERIFY(timedOut.output.startsWith(u"started\n"));
        QVERIFY(timedOut.output.contains(u"Stopped after"));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t child = pid_t(file.readAll().trimmed().toLongLong());
        QVERIFY(child > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(child), 20000);

        auto cancelled = std::make_shared<bool>(false);
        auto running =
                model().runShell(u"/bin/sh"_qs, {u"-c"_qs, u"sleep 300"_qs}, 60000ms, cancelled);
        // Gives the program real time to start, so that the flag stops something that runs and not
        // something that has yet to begin.
        QTest::qWait(200);
        *cancelled = true;
        const Result stopped = wait(std::move(running));
        QVERIFY(!stopped.success);
        QVERIFY(stopped.output.contains(u"cancelled"));
    }

    // A desktop application may start with a short search path. The environment for child programs
    // therefore puts the usual tool folders in front and keeps the path it was given at the end.
    void childSearchPath()
    {
        QProcessEnvironment none;
        QCOMPARE(IntegrationsViewModel::shellEnvironment(none).value(u"PATH"_qs),
                 u"/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/usr/bin:/bin"_qs);
        const QString home = m_home->path();
        writeExecutable(home + u"/.nvm/versions/node/18/bin/node"_qs, "exit 0");
        QDir().mkpath(home + u"/.nvm/versions/node/20/bin"_qs); // no node in it
        QProcessEnvironment some;
        some.insert(u"PATH"_qs, u"/opt/x"_qs);
        // Without a path of its own the list ends in the system folders; with one, it ends in
        // that. Between them comes only the version folder that really holds a node, so 18 is in
        // and 20 is not.
        QCOMPARE(IntegrationsViewModel::shellEnvironment(some).value(u"PATH"_qs),
                 u"/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:"_qs + home
                         + u"/.nvm/versions/node/18/bin:/opt/x"_qs);
    }

private:
    // Read when the test object is made, before any test changes the variables, so these are the
    // values of the person's session.
    QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
    QByteArray m_dataDirs = qgetenv("XDG_DATA_DIRS");
    // Makes Chrome count as installed without a browser: an entry in the folder and the variables
    // pointing to it. The home variable names a folder that does not exist, so the person's own
    // entries are not seen. Each caller puts the variables back with restoreDataDirs().
    void installChromeEntry(const QString &folder)
    {
        QDir().mkpath(folder + u"/applications"_qs);
        QFile entry(folder + u"/applications/google-chrome.desktop"_qs);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Google Chrome\nExec=/bin/true %U\n");
        entry.close();
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder + u"/nohome"_qs));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(folder));
    }
    // A variable that was not set before comes back as an empty one. For these two that means the
    // same, since the desktop standard uses its default folders in both cases.
    void restoreDataDirs()
    {
        qputenv("XDG_DATA_HOME", m_dataHome);
        qputenv("XDG_DATA_DIRS", m_dataDirs);
    }
};

// Creates the application object that the event loop and the processes need, then runs the slots
// in the order in which they are declared.
QTEST_MAIN(TestMCPServers)
#include "tst_mcp_servers.moc"
