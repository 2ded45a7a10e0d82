// What a person makes against the stand-in engine is still there after it
// stops and starts again: each kind of thing is made through the engine
// client the application uses, the stand-in is stopped, a new one starts on
// the same home, and a new client finds the thing as it was made. The
// conversation is read back the way the application reads the engine's
// session files.

#include "engine/StreamEventText.h"
#include "engine/agents/AgentRecords.h"
#include "engine/client/DaemonClient.h"
#include "engine/history/SessionHistory.h"
#include "engine/records/DaemonClientError.h"
#include "engine/records/EngineCapabilities.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/EngineControlRecords.h"
#include "engine/records/IntegrationRecords.h"
#include "engine/records/MarketplaceRecords.h"
#include "engine/records/ProjectRecords.h"
#include "engine/records/ScheduleRecords.h"
#include "engine/records/ShareRecords.h"
#include "engine/records/SkillRecords.h"
#include "engine/records/UploadRecords.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/TurnStream.h"
#include "platform/Clock.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace vantor;
using vantor::test::describe;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// A 1x1 PNG.
const QString kPixel = u"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAE"
                       u"hQGAhKmMIQAAAABJRU5ErkJggg=="_qs;

// The lines of a stream up to its end, answering its cards on the way: the
// approval with `decision`, the question with `choice`.
QStringList playAnswering(const DaemonClient &client, SSEEventStream &stream,
                          const QString &decision, const QString &choice)
{
    QStringList out;
    auto body = [&]() -> QCoro::Task<> {
        while (auto event = co_await stream.next()) {
            const QString line = describe(*event);
            out.append(line);
            const QString requestID = line.section(u'|', 1, 1);
            if (line.startsWith(u"approval|"))
                co_await client.resolveApproval(requestID, decision);
            else if (line.startsWith(u"question|")) {
                // Made before the co_await: GCC cannot build a braced list
                // inside a coroutine's await expression.
                QList<DaemonClient::QuestionAnswer> answers {{u"q1"_qs, QStringList {choice}}};
                co_await client.answerQuestion(requestID, u"submit"_qs, std::move(answers));
            }
        }
    };
    QCoro::waitFor(body());
    return out;
}

// Reads a "[long]" turn up to its tool step, after which it waits; the
// conversation's id.
QString readToTheToolStep(SSEEventStream &stream)
{
    QString session;
    auto steps = [&]() -> QCoro::Task<> {
        while (auto event = co_await stream.next()) {
            const QString line = describe(*event);
            if (line.startsWith(u"session_started|"))
                session = line.section(u'|', 1, 1);
            if (line.startsWith(u"tool|file_read|completed"))
                co_return;
        }
    };
    QCoro::waitFor(steps());
    return session;
}

// Makes a folder unwritable, or writable again: as root (whom permissions do
// not stop) with the immutable attribute, else by its permissions. False
// when the folder can still be written.
bool lockFolder(const QString &path, bool lock)
{
    if (::geteuid() == 0) {
        if (QProcess::execute(u"chattr"_qs, {lock ? u"+i"_qs : u"-i"_qs, path}) != 0)
            return false;
    } else {
        const QFileDevice::Permissions all =
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        if (!QFile::setPermissions(path, lock ? all & ~QFileDevice::WriteOwner : all))
            return false;
    }
    if (!lock)
        return true;
    QFile probe(path + u"/.probe"_qs);
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        lockFolder(path, false);
        return false;
    }
    return true;
}

QString outline(const SessionMessage &message)
{
    QString line = message.role + u':' + message.content;
    for (const Attachment &attachment : message.attachments.value_or(QList<Attachment>()))
        line += u" [" + attachment.filename + u' ' + attachment.mimeType + u']';
    if (message.toolBlock)
        for (const ToolEntrySnapshot &tool : message.toolBlock->tools)
            line += u" {" + tool.name + u' '
                    + (tool.isError                                    ? u"refused"_qs
                               : tool.status == ToolRunStatus::running ? u"waiting"_qs
                                                                       : u"ok"_qs)
                    + u'}';
    return line;
}

} // namespace

class TestStubRestart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void conversationWithItsCards();
    void conversationAttributes();
    void conversationBegunInAProject();
    void titleFromTheFirstLine_data();
    void titleFromTheFirstLine();
    void agentsSkillsSchedulesProjects();
    void mcpServersAndSettings();
    void integrationConnectionsAreKept();
    void sharesAndPublishedFiles();
    void stoppedTurnKeepsItsWords_data();
    void stoppedTurnKeepsItsWords();
    void aTurnCutByTheEnginesStopKeepsItsWords();
    void aTurnCutByAKillKeepsWhatCameOfIt_data();
    void aTurnCutByAKillKeepsWhatCameOfIt();
    void aRetractTakesBackWhatNoTurnTookIn();
    void aMessageTakenIntoTheTurnIsKept_data();
    void aMessageTakenIntoTheTurnIsKept();
    void refusesAMessageItCannotKeep_data();
    void refusesAMessageItCannotKeep();
    void meetingNotesSessionIsKept();
    void workItCannotKeepFails_data();
    void workItCannotKeepFails();
    void unreadableFilesAreKeptAndSkipped();
    void refusesWhatTheEngineRefuses_data();
    void refusesWhatTheEngineRefuses();
    void answersUnknownRoutesAsTheEngineDoes_data();
    void answersUnknownRoutesAsTheEngineDoes();
    void reportsACurrentEnginesCapabilities();

private:
    // Stops the stand-in and starts a new one on the same home; the client
    // then talks to the new one.
    void restart();

    QTemporaryDir m_home;
    std::unique_ptr<StubEngineProcess> m_stub;
    std::unique_ptr<DaemonClient> m_client;
};

void TestStubRestart::init()
{
    QVERIFY(m_home.isValid());
    m_stub = std::make_unique<StubEngineProcess>();
    QVERIFY(m_stub->startAsEngine(m_home.path() + u"/.morvane"));
    m_client = std::make_unique<DaemonClient>(m_stub->port());
}

void TestStubRestart::cleanup()
{
    m_client.reset();
    m_stub.reset();
    QDir(m_home.path()).removeRecursively();
    QDir().mkpath(m_home.path());
}

void TestStubRestart::restart()
{
    m_client.reset();
    m_stub->stop();
    QVERIFY(m_stub->startAsEngine(m_home.path() + u"/.morvane"));
    m_client = std::make_unique<DaemonClient>(m_stub->port());
}

// A first message with a picture, an approval refused and a question
// answered: after a restart the conversation is listed, and its file reads
// back with the picture, both calls with what came of them, and the reply.
void TestStubRestart::conversationWithItsCards()
{
    const QList<ContentBlockPayload> blocks {ContentBlockPayload::image(u"image/png"_qs, kPixel)};
    const DaemonClient::StreamHandle handle =
            wait(m_client->streamMessage(u"Plan the garden [approval] [question]"_qs, blocks));
    const QStringList played = playAnswering(*m_client, *handle.stream, u"deny"_qs, u"Blue"_qs);
    QVERIFY2(played.last().startsWith(u"done|"), qPrintable(played.join(u'\n')));
    const QString session = played.first().section(u'|', 1, 1);

    restart();
    const QList<DaemonSession> listed = wait(m_client->listSessions());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().id, session);
    QCOMPARE(listed.first().title, u"Plan the garden [approval] [question]"_qs);

    const SessionHistory history(m_home.path() + u"/.morvane");
    const auto loaded = wait(history.loadMessages(session, std::nullopt, {}));
    QStringList lines;
    for (const SessionMessage &message : loaded.messages)
        lines << outline(message);
    const QString all = lines.join(u'\n');
    QVERIFY2(lines.first().startsWith(
                     u"user:Plan the garden [approval] [question] [image image/png]"),
             qPrintable(all));
    QVERIFY2(all.contains(u"{bash refused}"), qPrintable(all));
    QVERIFY2(all.contains(u"{ask_user_question ok}"), qPrintable(all));
    QVERIFY2(lines.last().startsWith(u"assistant:Hello, world"), qPrintable(all));
    // The answer itself is kept with the question.
    QFile file(m_home.path() + u"/.morvane/sessions/" + session + u".json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(stored.contains("Colour: Blue"));
    QVERIFY(stored.contains("Which colour should the chart use?"));
}

// A conversation that a first message made is renamed, pinned, marked and
// moved into a project like any other, and keeps all of it over a restart;
// deleted, it stays gone.
void TestStubRestart::titleFromTheFirstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("short") << u"Hello there"_qs << u"Hello there"_qs;
    QTest::newRow("first line") << u"Plan the garden\nwith roses"_qs << u"Plan the garden"_qs;
    QTest::newRow("long: whole words and an ellipsis")
            << u"Compare the two starter plans and tell me which of the two of our teams should take"_qs
            << u"Compare the two starter plans and tell me which of the two\u2026"_qs;
    QTest::newRow("long, a comma before the cut")
            << u"Write to Anna, Bert, Carla, Dieter, Emma, Franz, Greta, Hanna, Ivo"_qs
            << u"Write to Anna, Bert, Carla, Dieter, Emma, Franz, Greta\u2026"_qs;
    QTest::newRow("long without a space, not inside a character") << QString(58, u'a')
                    + u"\u00e9\u00e9\u00e9"_qs << QString(58, u'a') + u"\u00e9\u2026"_qs;
}

// The title the stand-in gives a new conversation: its first line, and a
// long one cut after a whole word, with an ellipsis.
void TestStubRestart::titleFromTheFirstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(text));
    playAnswering(*m_client, *handle.stream, {}, {});
    const QList<DaemonSession> listed = wait(m_client->listSessions());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().title, title);
}

void TestStubRestart::conversationAttributes()
{
    const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"Hello there"_qs));
    const QStringList played = playAnswering(*m_client, *handle.stream, {}, {});
    const QString session = played.first().section(u'|', 1, 1);
    const DaemonClient::StreamHandle other = wait(m_client->streamMessage(u"Second one"_qs));
    const QString second =
            playAnswering(*m_client, *other.stream, {}, {}).first().section(u'|', 1, 1);
    const ProjectEntity project = wait(m_client->createProject(u"Garden"_qs));

    wait(m_client->renameSession(session, u"Garden plan"_qs));
    wait(m_client->setSessionFlags(session, true, true));
    wait(m_client->setSessionProject(session, project.id, std::nullopt));
    wait(m_client->deleteSession(second));

    restart();
    const QList<DaemonSession> listed = wait(m_client->listSessions());
    QCOMPARE(listed.size(), 1);
    const DaemonSession &kept = listed.first();
    QCOMPARE(kept.id, session);
    QCOMPARE(kept.title, u"Garden plan"_qs);
    QCOMPARE(kept.pinned, std::optional(true));
    QCOMPARE(kept.favorite, std::optional(true));
    QCOMPARE(kept.projectId, std::optional(project.id));
    QCOMPARE(wait(m_client->listProjects()).first().sessionCount, 1);
    QVERIFY(!QFile::exists(m_home.path() + u"/.morvane/sessions/" + second + u".json"));
    // The session's file carries the new title, as the engine keeps it.
    QFile file(m_home.path() + u"/.morvane/sessions/" + session + u".json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value(u"title").toString(),
             u"Garden plan"_qs);

    // A later turn still lands in the same conversation, which keeps its name.
    const DaemonClient::StreamHandle more = wait(
            m_client->streamMessage(u"And the roses?"_qs, std::nullopt, std::nullopt, session));
    playAnswering(*m_client, *more.stream, {}, {});
    const QList<DaemonSession> after = wait(m_client->listSessions());
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().title, u"Garden plan"_qs);
    QCOMPARE(after.first().msgCount, 8);
}

// A message that begins a conversation in a project files it there, as the
// engine does: the project lists it, before and after a restart, and a
// later turn or a move out of the project is kept as well.
void TestStubRestart::conversationBegunInAProject()
{
    const ProjectEntity project = wait(m_client->createProject(u"Garden"_qs));
    // The desktop names a new conversation itself.
    const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const DaemonClient::StreamHandle handle =
            wait(m_client->streamMessage(u"Plan the tomato beds"_qs, std::nullopt, std::nullopt,
                                         session, true, std::nullopt, project.id));
    playAnswering(*m_client, *handle.stream, {}, {});
    const DaemonClient::StreamHandle loose = wait(m_client->streamMessage(u"Elsewhere"_qs));
    playAnswering(*m_client, *loose.stream, {}, {});

    const auto inProject = [&] {
        QStringList ids;
        for (const DaemonSession &listed :
             wait(m_client->listSessionsPage(20, 0, std::nullopt, project.id)).sessions)
            ids.append(listed.id);
        return ids;
    };
    QCOMPARE(inProject(), QStringList {session});
    restart();
    QCOMPARE(inProject(), QStringList {session});
    QCOMPARE(wait(m_client->listProjects()).first().sessionCount, 1);

    const DaemonClient::StreamHandle more = wait(
            m_client->streamMessage(u"And the roses?"_qs, std::nullopt, std::nullopt, session));
    playAnswering(*m_client, *more.stream, {}, {});
    const SessionPage page = wait(m_client->listSessionsPage(20, 0, std::nullopt, project.id));
    QCOMPARE(page.sessions.size(), 1);
    QCOMPARE(page.sessions.first().msgCount, 8);

    wait(m_client->setSessionProject(session, QString(), std::nullopt));
    restart();
    QVERIFY(inProject().isEmpty());
}

void TestStubRestart::agentsSkillsSchedulesProjects()
{
    // An installed skill, switched off for the default agent, with a secret.
    const SkillSummary installed = wait(m_client->installSkill(u"pdf"_qs));
    wait(m_client->setSkillDisabledForDefaultAgent(installed.name));
    wait(m_client->putSkillSecrets(installed.name, {{u"TOKEN"_qs, u"s3cret"_qs}}));
    // An agent with that skill.
    CreateAgentRequest agent;
    agent.displayName = u"Gardener"_qs;
    agent.prompt = u"You tend gardens."_qs;
    const AgentDetail made = wait(m_client->createAgent(agent));
    wait(m_client->putAgentSkill(made.name, AgentSkill {installed.name}));
    // Its picture, chosen after it was made.
    UpdateAgentRequest picture;
    picture.avatar = u"avatar-7.png"_qs;
    wait(m_client->updateAgent(made.name, picture));
    CreateScheduleRequest schedule;
    schedule.cron = u"0 9 * * 1"_qs;
    schedule.prompt = u"Water the plants"_qs;
    const Schedule created = wait(m_client->createSchedule(schedule));
    UpdateScheduleRequest pause;
    pause.enabled = false;
    wait(m_client->updateSchedule(created.id, pause));
    const ProjectEntity project =
            wait(m_client->createProject(u"Allotment"_qs, u"Beds and paths"_qs, u"green"_qs));

    restart();
    const QList<SkillSummary> skills = wait(m_client->listSkills());
    QCOMPARE(skills.size(), 1);
    QCOMPARE(skills.first().name, installed.name);
    QCOMPARE(skills.first().defaultAgentDisabled, std::optional(true));
    QCOMPARE(wait(m_client->skillDetail(installed.name)).configuredSecrets,
             std::optional(QStringList {u"TOKEN"_qs}));
    const AgentDetail agentAfter = wait(m_client->agentDetail(made.name));
    QCOMPARE(agentAfter.skills.value_or(QList<AgentSkill>()).size(), 1);
    QCOMPARE(agentAfter.avatar, std::optional(u"avatar-7.png"_qs));
    QCOMPARE(agentAfter.prompt, u"You tend gardens."_qs);
    QCOMPARE(wait(m_client->skillUsage(installed.name)).agents, QStringList {made.name});

    const QList<Schedule> schedules = wait(m_client->listSchedules());
    QCOMPARE(schedules.size(), 1);
    QCOMPARE(schedules.first().id, created.id);
    QCOMPARE(schedules.first().prompt, u"Water the plants"_qs);
    QCOMPARE(schedules.first().enabled, false);
    // A new schedule gets an id of its own.
    QVERIFY(wait(m_client->createSchedule(schedule)).id != created.id);

    const QList<ProjectEntity> projects = wait(m_client->listProjects());
    QCOMPARE(projects.size(), 1);
    QCOMPARE(projects.first().name, u"Allotment"_qs);
    QCOMPARE(projects.first().description, u"Beds and paths"_qs);
    QCOMPARE(projects.first().color, u"green"_qs);
    QVERIFY(wait(m_client->createProject(u"Orchard"_qs)).id != project.id);

    // Deleted, they stay gone.
    wait(m_client->deleteSkill(installed.name));
    wait(m_client->deleteSchedule(created.id));
    wait(m_client->deleteProject(project.id));
    restart();
    QVERIFY(wait(m_client->listSkills()).isEmpty());
    QCOMPARE(wait(m_client->listSchedules()).size(), 1);
    QCOMPARE(wait(m_client->listProjects()).size(), 1);
}

// An MCP server, the prompt suggestions of General, the voice provider of
// Voice, the model tier of Intelligence, the browser profile and the
// instructions: the configuration is kept whole.
// A server without a command is refused and leaves the configuration alone.
void TestStubRestart::mcpServersAndSettings()
{
    GlobalConfig patch;
    MCPServerEntry files;
    files.command = u"npx"_qs;
    files.args = QStringList {u"files-mcp"_qs};
    patch.mcpServers = MCPServerMap {{u"files"_qs, files}};
    wait(m_client->patchConfig(patch));
    wait(m_client->addDefaultDisabledMCPServer(u"files"_qs));

    GlobalConfig settings;
    AgentModelConfig agent;
    PromptSuggestionConfig suggestion;
    suggestion.enabled = false;
    agent.promptSuggestion = suggestion;
    settings.agent = agent;
    settings.modelTier = u"high"_qs;
    ZopConfig voice;
    voice.provider = u"qwen"_qs;
    settings.zop = voice;
    wait(m_client->patchConfig(settings));
    // The automation browser's profile, chosen in the browser pane.
    wait(m_client->setChromeProfile(u"explicit"_qs, u"Default"_qs));
    // The instructions every agent is given.
    wait(m_client->setInstructions(u"Answer in British English."_qs));
    // Computer use allowed without asking, from the permissions pane.
    wait(m_client->setComputerUseAlwaysAllow(true));
    const auto alwaysAllowed = [this] {
        const GlobalConfig read = wait(m_client->getConfig());
        return read.permissions && read.permissions->alwaysAllowTools
                && read.permissions->alwaysAllowTools->contains(u"computer_use"_qs);
    };
    QVERIFY(alwaysAllowed());

    GlobalConfig blank;
    MCPServerEntry nothing;
    nothing.command = u"   "_qs;
    blank.mcpServers = MCPServerMap {{u"empty"_qs, nothing}};
    try {
        wait(m_client->patchConfig(blank));
        QFAIL("a server without a command was taken");
    } catch (const DaemonClientError &error) {
        QCOMPARE(error.status(), 400);
        QVERIFY(error.text().contains(u"command"));
    }

    restart();
    const GlobalConfig config = wait(m_client->getConfig());
    QVERIFY(config.mcpServers);
    QCOMPARE(config.mcpServers->keys(), QStringList {u"files"_qs});
    QCOMPARE(config.mcpServers->value(u"files"_qs)->command, std::optional(u"npx"_qs));
    QCOMPARE(*config.modelTier, u"high"_qs);
    QCOMPARE(config.zop->provider, std::optional(u"qwen"_qs));
    QCOMPARE(config.agent->promptSuggestion->enabled, std::optional(false));
    const ConfigStatusResponse status = wait(m_client->getConfigStatus());
    QCOMPARE(status.mcpDefaultAgentDisabled, std::optional(QStringList {u"files"_qs}));
    const ChromeProfileState browser = wait(m_client->chromeProfile());
    QCOMPARE(browser.mode, u"explicit"_qs);
    QCOMPARE(browser.configuredProfile, std::optional(u"Default"_qs));
    QCOMPARE(wait(m_client->getInstructions()), std::optional(u"Answer in British English."_qs));
    QVERIFY(alwaysAllowed());
    // Taken back, it stays taken back.
    wait(m_client->setComputerUseAlwaysAllow(false));
    QVERIFY(!alwaysAllowed());
    restart();
    QVERIFY(!alwaysAllowed());
}

// A connected integration is listed after a restart under the same id; a
// disconnected one stays gone.
void TestStubRestart::integrationConnectionsAreKept()
{
    const IntegrationConnectResponse kept = wait(m_client->connectIntegration(u"notion"_qs));
    const IntegrationConnectResponse dropped = wait(m_client->connectIntegration(u"slack"_qs));
    QVERIFY(kept.connectionId && dropped.connectionId);
    wait(m_client->disconnectIntegration(*dropped.connectionId));

    restart();
    const QList<IntegrationConnection> listed = wait(m_client->listIntegrations());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().id, *kept.connectionId);
    QCOMPARE(listed.first().provider, u"notion"_qs);
    // A new connection takes an id of its own.
    QVERIFY(wait(m_client->connectIntegration(u"slack"_qs)).connectionId != kept.connectionId);
}

// A shared conversation keeps its link and its published page; a deleted
// published file stays deleted.
void TestStubRestart::sharesAndPublishedFiles()
{
    const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(u"Share me <now>"_qs));
    const QString session =
            playAnswering(*m_client, *handle.stream, {}, {}).first().section(u'|', 1, 1);
    const SessionShareResult shared = wait(m_client->shareSession(session));
    const PublishedUploadsList before = wait(m_client->listUploads(100, 0));
    const QString dropped = before.uploads.last().id;
    wait(m_client->deleteUpload(dropped));

    restart();
    const QList<SessionShareEntry> shares = wait(m_client->listSessionShares(session));
    QCOMPARE(shares.size(), 1);
    QCOMPARE(shares.first().url, shared.url);
    QStringList ids;
    QString page;
    for (const PublishedUpload &upload : wait(m_client->listUploads(100, 0)).uploads) {
        ids << upload.id;
        if (upload.id == shared.uploadId)
            page = upload.url;
    }
    QCOMPARE(ids.size(), before.uploads.size() - 1);
    QVERIFY(ids.contains(shared.uploadId));
    QVERIFY(!ids.contains(dropped));
    // The shared page is there to be read, as its preview reads it.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(page))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(u"text/html"));
    // It holds the conversation, the person's words escaped.
    QVERIFY(QString::fromUtf8(reply->readAll()).contains(u"Share me &lt;now&gt;"_qs));
}

// A stopped turn keeps the person's words, the reply as far as it came and,
// last, the engine's mark of a cancelled turn.
void TestStubRestart::stoppedTurnKeepsItsWords_data()
{
    QTest::addColumn<QString>("text");
    // The event the turn is stopped at.
    QTest::addColumn<QString>("stopAt");
    // Whether some of the reply came before the stop.
    QTest::addColumn<bool>("replied");
    QTest::newRow("before the reply")
            << u"Take your time [long]"_qs << u"tool|file_read|completed"_qs << false;
    QTest::newRow("in the reply") << u"Tell me slowly [slow-stream]"_qs << u"delta|"_qs << true;
}

void TestStubRestart::stoppedTurnKeepsItsWords()
{
    QFETCH(QString, text);
    QFETCH(QString, stopAt);
    QFETCH(bool, replied);
    const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(text));
    QString session;
    bool stopped = false;
    auto body = [&]() -> QCoro::Task<> {
        while (auto event = co_await handle.stream->next()) {
            const QString line = describe(*event);
            if (line.startsWith(u"session_started|"))
                session = line.section(u'|', 1, 1);
            if (line.startsWith(stopAt) && !stopped) {
                stopped = true;
                co_await m_client->cancel(session);
            }
        }
    };
    try {
        QCoro::waitFor(body());
    } catch (const std::exception &) {
        // A stopped turn's stream may end with the engine's cancel error.
    }
    QVERIFY(!session.isEmpty());

    restart();
    QFile file(m_home.path() + u"/.morvane/sessions/" + session + u".json");
    QTRY_VERIFY_WITH_TIMEOUT(file.exists(), 10000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray messages =
            QJsonDocument::fromJson(file.readAll()).object().value(u"messages").toArray();
    QCOMPARE(messages.first()[u"content"_qs].toString(), text);
    QCOMPARE(messages.last()[u"role"_qs].toString(), u"assistant"_qs);
    QCOMPARE(messages.last()[u"content"_qs][0][u"text"_qs].toString(),
             u"[cancelled before response]"_qs);
    const QJsonValue before = messages.at(messages.size() - 2);
    if (replied) {
        QCOMPARE(before[u"role"_qs].toString(), u"assistant"_qs);
        QVERIFY2(before[u"content"_qs][0][u"text"_qs].toString().startsWith(u"Piece 1 "),
                 qPrintable(before[u"content"_qs][0][u"text"_qs].toString()));
    } else {
        // Nothing of the reply: the mark follows the turn's tool call.
        QVERIFY2(before[u"content"_qs][0][u"type"_qs].toString() == u"tool_result",
                 qPrintable(QJsonDocument(before.toObject()).toJson()));
    }
    QCOMPARE(wait(m_client->listSessions()).size(), 1);
}

// A turn the engine is stopped in the middle of (the person quits while it
// runs) keeps the person's words, and the conversation is listed after the
// restart.
void TestStubRestart::aTurnCutByTheEnginesStopKeepsItsWords()
{
    const DaemonClient::StreamHandle handle =
            wait(m_client->streamMessage(u"Take your time [long]"_qs));
    const QString session = readToTheToolStep(*handle.stream);
    QVERIFY(!session.isEmpty());

    restart();
    const QList<DaemonSession> listed = wait(m_client->listSessions());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().id, session);
    const SessionHistory history(m_home.path() + u"/.morvane");
    const auto loaded = wait(history.loadMessages(session, std::nullopt, {}));
    QVERIFY(!loaded.messages.isEmpty());
    QCOMPARE(loaded.messages.first().content, u"Take your time [long]"_qs);
}

// The engine keeps a turn as it goes: killed in the middle of one, with
// nothing written at its end, the stand-in started again lists the
// conversation with the message and what came of the turn before the kill
// (the interim text, the call and its result, the reply as far as it came).
// A message sent then goes on in the same conversation, after it.
void TestStubRestart::aTurnCutByAKillKeepsWhatCameOfIt_data()
{
    QTest::addColumn<QString>("text");
    // The event the engine is killed at, once the client has read it.
    QTest::addColumn<QString>("killAt");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("at the tool step")
            << u"Take your time [long]"_qs << u"tool|file_read|completed"_qs
            << QStringList {u"user:Take your time [long]"_qs, u"assistant:Let me check that."_qs,
                            u"assistant: {file_read ok}"_qs};
    QTest::newRow("in the reply")
            << u"Tell me slowly [slow-stream]"_qs << u"delta|Piece 3 "_qs
            << QStringList {u"user:Tell me slowly [slow-stream]"_qs,
                            u"assistant:Let me check that."_qs, u"assistant: {file_read ok}"_qs,
                            u"assistant:Piece 1 of the reply, Piece 2 of the reply, Piece 3"_qs};
    // The call that waits for the person is written as the card is shown,
    // without a result until they answer.
    QTest::newRow("while an approval waits")
            << u"List the folder [approval]"_qs << u"approval|"_qs
            << QStringList {u"user:List the folder [approval]"_qs,
                            u"assistant:Let me check that."_qs,
                            u"assistant: {file_read ok} {bash waiting}"_qs};
    QTest::newRow("while a question waits")
            << u"Ask me [question]"_qs << u"question|"_qs
            << QStringList {u"user:Ask me [question]"_qs, u"assistant:Let me check that."_qs,
                            u"assistant: {file_read ok} {ask_user_question waiting}"_qs};
}

void TestStubRestart::aTurnCutByAKillKeepsWhatCameOfIt()
{
    QFETCH(QString, text);
    QFETCH(QString, killAt);
    QFETCH(QStringList, kept);
    const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(text));
    QString session;
    auto steps = [&]() -> QCoro::Task<> {
        while (auto event = co_await handle.stream->next()) {
            const QString line = describe(*event);
            if (line.startsWith(u"session_started|"))
                session = line.section(u'|', 1, 1);
            if (line.startsWith(killAt))
                co_return;
        }
    };
    QCoro::waitFor(steps());
    QVERIFY(!session.isEmpty());

    m_client.reset();
    m_stub->process().kill();
    QVERIFY(m_stub->process().waitForFinished(10000));
    QCOMPARE(m_stub->process().exitStatus(), QProcess::CrashExit);
    restart();
    const QList<DaemonSession> listed = wait(m_client->listSessions());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().id, session);
    const SessionHistory history(m_home.path() + u"/.morvane");
    const auto cut = wait(history.loadMessages(session, std::nullopt, {}));
    QStringList read;
    for (const SessionMessage &message : cut.messages)
        read.append(outline(message));
    QCOMPARE(read.size(), kept.size());
    // The reply as far as it came: at least what the client had read.
    for (qsizetype i = 0; i < kept.size(); ++i)
        QVERIFY2(read[i].startsWith(kept[i]), qPrintable(read.join(u'\n')));

    const DaemonClient::StreamHandle next =
            wait(m_client->streamMessage(u"And now"_qs, {}, {}, session));
    const QStringList played = playAnswering(*m_client, *next.stream, {}, {});
    QVERIFY2(played.last().startsWith(u"done|"), qPrintable(played.join(u'\n')));
    const auto after = wait(history.loadMessages(session, std::nullopt, {}));
    QCOMPARE(after.messages.size(), cut.messages.size() + 4);
    QCOMPARE(after.messages.first().content, text);
    QCOMPARE(after.messages.at(kept.size()).role, u"user"_qs);
    QCOMPARE(after.messages.at(kept.size()).content, u"And now"_qs);
    QCOMPARE(after.messages.last().content, u"Hello, world"_qs);
    QCOMPARE(wait(m_client->listSessions()).size(), 1);
}

// A message sent into a running turn and taken back before the turn took it
// in never reaches the turn; one the turn took in is too late to take back;
// a turn being stopped takes nothing more in, so the message sent meanwhile
// can be taken back (and sent on its own) instead of ending in the stopped
// turn.
void TestStubRestart::aRetractTakesBackWhatNoTurnTookIn()
{
    const auto linesTo = [&](SSEEventStream &stream, const QString &until,
                             const std::function<QCoro::Task<>(const QString &)> &on = {}) {
        QStringList out;
        auto reading = [&]() -> QCoro::Task<> {
            while (auto event = co_await stream.next()) {
                const QString line = describe(*event);
                out.append(line);
                if (on)
                    co_await on(line);
                if (!until.isEmpty() && line.startsWith(until))
                    co_return;
            }
        };
        QCoro::waitFor(reading());
        return out;
    };
    const auto retract = [&](const QString &id, const QString &session) {
        return wait(m_client->retractInjectedMessage(id, session));
    };

    // Taken in, then too late.
    const DaemonClient::StreamHandle first =
            wait(m_client->streamMessage(u"Tell me slowly [slow-stream]"_qs));
    QString session;
    linesTo(*first.stream, u"injected_committed|taken"_qs,
            [&](const QString &line) -> QCoro::Task<> {
                if (line.startsWith(u"session_started|"))
                    session = line.section(u'|', 1, 1);
                if (line.startsWith(u"delta|Piece 2 "))
                    co_await m_client->injectMessage(u"Taken in"_qs, u"taken"_qs, {}, {}, session);
            });
    QCOMPARE(retract(u"taken"_qs, session), InjectRetractOutcome::alreadyCommitted);
    linesTo(*first.stream, {});

    // Taken back while the turn waits, so the turn never takes it in.
    const DaemonClient::StreamHandle held =
            wait(m_client->streamMessage(u"Wait [held]"_qs, {}, {}, session));
    linesTo(*held.stream, u"tool|file_read|completed"_qs);
    wait(m_client->injectMessage(u"Taken back"_qs, u"back"_qs, {}, {}, session));
    QCOMPARE(retract(u"back"_qs, session), InjectRetractOutcome::retracted);
    m_stub->releaseTurn(u"held"_qs);
    QVERIFY(!linesTo(*held.stream, {}).join(u'\n').contains(u"injected_committed"_qs));

    // A turn being stopped takes nothing more in.
    const DaemonClient::StreamHandle stopped =
            wait(m_client->streamMessage(u"Wait again [held]"_qs, {}, {}, session));
    linesTo(*stopped.stream, u"tool|file_read|completed"_qs);
    wait(m_client->injectMessage(u"After the stop"_qs, u"after"_qs, {}, {}, session));
    wait(m_client->cancel(session));
    const QStringList ends = linesTo(*stopped.stream, {});
    QVERIFY2(!ends.join(u'\n').contains(u"injected_committed"_qs), qPrintable(ends.join(u'\n')));
    QCOMPARE(retract(u"after"_qs, session), InjectRetractOutcome::retracted);
}

// A message the person sends while a turn runs, which the engine takes into
// it, is kept in the turn with the engine's mark, before the reply (where the
// client shows it), whether the turn ends or its engine is killed after it.
void TestStubRestart::aMessageTakenIntoTheTurnIsKept_data()
{
    QTest::addColumn<bool>("kill");
    QTest::newRow("to the turn's end") << false;
    QTest::newRow("killed after it") << true;
}

void TestStubRestart::aMessageTakenIntoTheTurnIsKept()
{
    QFETCH(bool, kill);
    const DaemonClient::StreamHandle handle =
            wait(m_client->streamMessage(u"Tell me slowly [slow-stream]"_qs));
    QString session;
    bool injected = false;
    auto steps = [&]() -> QCoro::Task<> {
        while (auto event = co_await handle.stream->next()) {
            const QString line = describe(*event);
            if (line.startsWith(u"session_started|"))
                session = line.section(u'|', 1, 1);
            if (line.startsWith(u"delta|Piece 2 ") && !injected) {
                injected = true;
                co_await m_client->injectMessage(u"And this too"_qs, u"local-1"_qs, {}, {},
                                                 session);
            }
            if (line.startsWith(u"injected_committed|local-1|And this too") && kill)
                co_return;
        }
    };
    QCoro::waitFor(steps());
    QVERIFY(injected);
    if (kill) {
        m_client.reset();
        m_stub->process().kill();
        QVERIFY(m_stub->process().waitForFinished(10000));
    }
    restart();
    const SessionHistory history(m_home.path() + u"/.morvane");
    const auto kept = wait(history.loadMessages(session, std::nullopt, {}));
    QStringList read;
    for (const SessionMessage &message : kept.messages)
        read.append(outline(message));
    QVERIFY2(read.size() == 5, qPrintable(read.join(u'\n')));
    QCOMPARE(read[0], u"user:Tell me slowly [slow-stream]"_qs);
    QCOMPARE(read[2], u"assistant: {file_read ok}"_qs);
    QCOMPARE(read[3], u"user:[New message from user]\nAnd this too"_qs);
    QVERIFY2(read[4].startsWith(u"assistant:Piece 1 of the reply, Piece 2 of the reply"),
             qPrintable(read[4]));
    if (!kill)
        QVERIFY(read[4].contains(u"Piece 30 of the reply."_qs));
}

// A message the stand-in cannot keep it refuses, with why, and keeps
// nowhere; a stored file it cannot read stays as it was. So does an edit.
void TestStubRestart::refusesAMessageItCannotKeep_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("why");
    QTest::newRow("a file that does not read")
            << u"file"_qs << false << 409 << u"stored file cannot be read"_qs;
    QTest::newRow("an edit of a file that does not read")
            << u"file"_qs << true << 409 << u"stored file cannot be read"_qs;
    QTest::newRow("a sessions folder that cannot be written")
            << u"folder"_qs << false << 500 << u"cannot store the session"_qs;
    QTest::newRow("an edit where the folder cannot be written")
            << u"folder"_qs << true << 500 << u"cannot store the session"_qs;
}

void TestStubRestart::refusesAMessageItCannotKeep()
{
    QFETCH(QString, damage);
    QFETCH(bool, edit);
    QFETCH(int, status);
    QFETCH(QString, why);
    const DaemonClient::StreamHandle first = wait(m_client->streamMessage(u"Keep me"_qs));
    const QStringList played = playAnswering(*m_client, *first.stream, {}, {});
    const QString session = played.first().section(u'|', 1, 1);
    QVERIFY2(played.last().startsWith(u"done|"), qPrintable(played.join(u'\n')));
    const QString sessions = m_home.path() + u"/.morvane/sessions"_qs;
    const QString path = sessions + u'/' + session + u".json";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray before = file.readAll();
    if (damage == u"file") {
        before.chop(before.size() / 2);
        QVERIFY(file.resize(0));
        file.write(before);
        file.close();
    } else {
        file.close();
        if (!lockFolder(sessions, true))
            QSKIP("no way to make a folder unwritable here");
    }
    const auto unlock = qScopeGuard([&] {
        if (damage == u"folder")
            lockFolder(sessions, false);
    });
    const auto refusal = [&]() -> std::optional<DaemonClientError> {
        try {
            if (edit)
                wait(m_client->editMessageStream(session, 0, u"Edited"_qs, std::nullopt,
                                                 std::nullopt));
            else
                wait(m_client->streamMessage(u"Lost?"_qs, {}, {}, session));
        } catch (const DaemonClientError &error) {
            return error;
        }
        return std::nullopt;
    }();
    QVERIFY(refusal);
    QCOMPARE(refusal->status(), status);
    QVERIFY2(refusal->text().contains(why), qPrintable(refusal->text()));
    // A new conversation is refused the same way where nothing can be written.
    if (damage == u"folder") {
        try {
            wait(m_client->streamMessage(u"A new one"_qs));
            QFAIL("a message that cannot be kept was taken");
        } catch (const DaemonClientError &error) {
            QCOMPARE(error.status(), 500);
        }
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(wait(m_client->listSessions()).size(), 1);
}

// The meeting hand-off names its session: once the notes are delivered the
// stand-in keeps it like any conversation, named as an engine names one and
// with the notes presented as its deliverable, so its task is listed, opens
// and shows the file.
void TestStubRestart::meetingNotesSessionIsKept()
{
    const QString job = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString session = u"meeting-"_qs + job;
    QTemporaryDir notes;
    const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(
            u"Write the meeting notes"_qs, std::nullopt, std::nullopt, session, true, notes.path(),
            std::nullopt, std::nullopt, u"meeting-notes:"_qs + job));
    const QStringList played = playAnswering(*m_client, *handle.stream, {}, {});
    QVERIFY2(played.last().startsWith(u"done|"), qPrintable(played.join(u'\n')));

    restart();
    const QList<DaemonSession> listed = wait(m_client->listSessions());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().id, session);
    QCOMPARE(listed.first().cwd, std::optional(notes.path()));
    QCOMPARE(listed.first().title, u"Meeting notes"_qs);
    const SessionHistory history(m_home.path() + u"/.morvane");
    QCOMPARE(history.resolveScope(session), std::nullopt); // the default agent's
    const auto loaded = wait(history.loadMessages(session, std::nullopt, {}));
    // The prompt, the call that presents the notes, the reply.
    QCOMPARE(loaded.messages.size(), 3);
    QCOMPARE(loaded.messages.last().content, u"The meeting notes are saved."_qs);
    QVERIFY(QFile::exists(notes.filePath(u"Vantor Meeting Notes "_qs + job + u".md"_qs)));
}

// A run started elsewhere and the meeting notes, where the sessions folder
// cannot be written, end as failures with the engine's reason, as a message
// does: the run with an "agent_error" (and no reply), the notes turn with an
// error record in place of its end. Nothing is written.
void TestStubRestart::workItCannotKeepFails_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("a run started elsewhere") << u"run"_qs;
    QTest::newRow("a run that goes on in a conversation") << u"run in"_qs;
    QTest::newRow("meeting notes") << u"notes"_qs;
}

void TestStubRestart::workItCannotKeepFails()
{
    QFETCH(QString, work);
    const DaemonClient::StreamHandle first = wait(m_client->streamMessage(u"Keep me"_qs));
    const QStringList played = playAnswering(*m_client, *first.stream, {}, {});
    const QString session = played.first().section(u'|', 1, 1);
    const QString sessions = m_home.path() + u"/.morvane/sessions"_qs;
    QFile file(sessions + u'/' + session + u".json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    if (!lockFolder(sessions, true))
        QSKIP("no way to make a folder unwritable here");
    const auto unlock = qScopeGuard([&] { lockFolder(sessions, false); });

    EventStreamClient events(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
    const std::unique_ptr<EventStreamSubscription> heard(events.subscribe());
    bool opened = false;
    QObject::connect(&events, &EventStreamClient::streamOpened, [&] { opened = true; });
    events.start();
    QTRY_VERIFY_WITH_TIMEOUT(opened, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_stub->openEventStreams() > 0, 15000);
    const auto ended = [&]() -> std::optional<DaemonEvent> {
        while (std::optional<DaemonEvent> event = heard->next())
            if (event->as<DaemonEvent::AgentError>() || event->as<DaemonEvent::AgentReply>())
                return event;
        return std::nullopt;
    };
    std::optional<DaemonEvent> end;
    if (work == u"notes") {
        const QString job = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QTemporaryDir notes;
        const DaemonClient::StreamHandle handle = wait(m_client->streamMessage(
                u"Write the meeting notes"_qs, std::nullopt, std::nullopt, u"meeting-"_qs + job,
                true, notes.path(), std::nullopt, std::nullopt, u"meeting-notes:"_qs + job));
        const QStringList lines = playAnswering(*m_client, *handle.stream, {}, {});
        QVERIFY2(lines.last().startsWith(u"error|"), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.last().contains(u"cannot store the session"), qPrintable(lines.last()));
        QVERIFY(!lines.join(u'\n').contains(u"done|"));
        // Announced nowhere either: a list read on the reply would not hold it.
        QTest::qWait(200);
        QVERIFY(!ended());
    } else {
        m_stub->controlCall(
                "POST", u"/control/runs/start"_qs,
                QJsonDocument(QJsonObject {{u"session_id"_qs,
                                            work == u"run in" ? session : u"elsewhere-1"_qs},
                                           {u"text"_qs, u"Check the inbox"_qs},
                                           {u"tools"_qs, QJsonArray {u"grep"_qs}},
                                           {u"reply"_qs, u"All done"_qs}})
                        .toJson(QJsonDocument::Compact));
        QTRY_VERIFY_WITH_TIMEOUT((end = end ? end : ended()).has_value(), 15000);
        const auto *failed = end->as<DaemonEvent::AgentError>();
        QVERIFY(failed);
        QVERIFY2(failed->error.contains(u"cannot store the session"), qPrintable(failed->error));
    }
    events.shutdown();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(sessions).entryList(QDir::Files).size(), 1);
}

// A home holding files the stand-in cannot read: each is logged and skipped
// and stays as it was; everything readable is served, and the stand-in
// starts.
void TestStubRestart::unreadableFilesAreKeptAndSkipped()
{
    const ProjectEntity project = wait(m_client->createProject(u"Kept"_qs));
    GlobalConfig patch;
    patch.modelTier = u"low"_qs;
    wait(m_client->patchConfig(patch));
    m_client.reset();
    m_stub->stop();

    const QString data = m_stub->dataDir();
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(data + u"/projects/broken.json"_qs, "{not json");
    write(data + u"/schedules/odd.json"_qs, R"({"id": 5})");
    write(data + u"/sessions/no-id.json"_qs, R"({"title": "no id"})");
    write(data + u"/config.json"_qs, "[]");
    // A session record without a creation date, as an older engine wrote it.
    write(data + u"/sessions/old.json"_qs,
          R"({"id": "old", "title": "Old one", "msg_count": 2,
              "updated_at": "2025-01-02T03:04:05Z"})");

    QVERIFY(m_stub->startAsEngine(m_home.path() + u"/.morvane"));
    m_client = std::make_unique<DaemonClient>(m_stub->port());
    QCOMPARE(wait(m_client->listProjects()).size(), 1);
    QCOMPARE(wait(m_client->listProjects()).first().id, project.id);
    QVERIFY(wait(m_client->listSchedules()).isEmpty());
    // The dateless session is listed by its last change, the others with it.
    const QList<DaemonSession> sessions = wait(m_client->listSessions());
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions.first().title, u"Old one"_qs);
    // The configuration it could not read is kept aside before a new one is
    // written.
    patch.modelTier = u"medium"_qs;
    wait(m_client->patchConfig(patch));
    QFile aside(data + u"/config.json.unreadable"_qs);
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray("[]"));
    for (const char *kept :
         {"/projects/broken.json", "/schedules/odd.json", "/sessions/no-id.json"})
        QVERIFY2(QFile::exists(data + QString::fromLatin1(kept)), kept);
}

// What the engine refuses the stand-in refuses, with the engine's status and
// code, so the application shows its own words for it; nothing refused is
// kept.
void TestStubRestart::refusesWhatTheEngineRefuses_data()
{
    QTest::addColumn<QString>("what");
    // A display-name refusal reads as a validation error with its code; the
    // others as the engine's status with its text.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("an agent without a name")
            << u"agent:   "_qs << 0 << u"display_name_required"_qs << u"display name"_qs;
    QTest::newRow("an agent name of 65 characters")
            << u"agent:"_qs + QString(65, u'a') << 0 << u"display_name_too_long"_qs
            << u"display name"_qs;
    QTest::newRow("an agent name with a slash")
            << u"agent:Garden/Shed"_qs << 0 << u"display_name_invalid_chars"_qs
            << u"display name"_qs;
    QTest::newRow("an agent name taken")
            << u"agent:Gardener"_qs << 0 << u"display_name_taken"_qs << u"display name"_qs;
    QTest::newRow("a project without a name")
            << u"project:  "_qs << 400 << QString() << u"name is required"_qs;
    QTest::newRow("a schedule cron does not run")
            << u"schedule:every day at 9"_qs << 400 << QString()
            << u"invalid cron expression \"every day at 9\""_qs;
}

void TestStubRestart::refusesWhatTheEngineRefuses()
{
    QFETCH(QString, what);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, text);
    CreateAgentRequest gardener;
    gardener.displayName = u"Gardener"_qs;
    gardener.prompt = u"p"_qs;
    wait(m_client->createAgent(gardener));
    const QString kind = what.section(u':', 0, 0);
    const QString value = what.section(u':', 1);
    try {
        if (kind == u"agent") {
            CreateAgentRequest agent;
            agent.displayName = value;
            agent.prompt = u"p"_qs;
            wait(m_client->createAgent(agent));
        } else if (kind == u"project") {
            wait(m_client->createProject(value));
        } else {
            CreateScheduleRequest schedule;
            schedule.cron = value;
            schedule.prompt = u"p"_qs;
            wait(m_client->createSchedule(schedule));
        }
        QFAIL("taken");
    } catch (const DaemonClientError &error) {
        QCOMPARE(error.status(), status);
        QCOMPARE(error.code(), code);
        QVERIFY2(error.text().startsWith(text), qPrintable(error.text()));
    }
    restart();
    QCOMPARE(wait(m_client->listProjects()).size(), 0);
    QCOMPARE(wait(m_client->listSchedules()).size(), 0);
    QCOMPARE(wait(m_client->agentDetail(u"gardener"_qs)).displayName,
             std::optional(u"Gardener"_qs));
}

// A path or method the stand-in has no route for is answered as the engine
// answers it, never with a made-up success.
void TestStubRestart::answersUnknownRoutesAsTheEngineDoes_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::newRow("a path of no route") << QByteArray("GET") << u"/no-such-route"_qs;
    QTest::newRow("a method the configuration does not take")
            << QByteArray("DELETE") << u"/config"_qs;
    QTest::newRow("a method the route does not take") << QByteArray("PUT") << u"/projects"_qs;
}

void TestStubRestart::answersUnknownRoutesAsTheEngineDoes()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1%2"_qs.arg(m_stub->port()).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, "{}"));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    QCOMPARE(reply->readAll(), QByteArray("404 page not found\n"));
}

// Without a list of its own the stand-in is a current engine: side chat and
// the rest need no switch on its control port.
void TestStubRestart::reportsACurrentEnginesCapabilities()
{
    const QByteArray fromTests = qgetenv("ORLO_STUB_CAPABILITIES");
    qunsetenv("ORLO_STUB_CAPABILITIES");
    StubEngineProcess current;
    const bool started = current.start();
    qputenv("ORLO_STUB_CAPABILITIES", fromTests);
    QVERIFY(started);
    const DaemonStatus status = wait(DaemonClient(current.port()).status());
    for (QStringView token :
         {EngineCapability::conversationContextActions, EngineCapability::sessionsScopeAll,
          EngineCapability::sessionProjects, EngineCapability::projectEntity,
          EngineCapability::scheduleBroadcastGate, EngineCapability::messageIdempotencyReceipt,
          EngineCapability::integrationConnectBody, EngineCapability::zopRealtimeProvider})
        QVERIFY2(status.hasCapability(token.toString()), qPrintable(token.toString()));
}

QTEST_GUILESS_MAIN(TestStubRestart)
#include "tst_stub_restart.moc"
