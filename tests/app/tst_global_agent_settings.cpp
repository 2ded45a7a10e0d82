/*
 * Drives the global agent settings page model against a stub engine that answers over HTTP, and
 * checks the form, the requests sent, the toasts shown and the lines logged. One engine process
 * serves the whole run, so its stored configuration, answer overrides and request record are put
 * back before each test. A test usually stores a configuration, builds a page, loads it, edits the
 * form and waits for the save. The page, the toast manager and the captured log lines are shared
 * through the fixture and file globals, and the page must be destroyed before the toast manager it
 * points to.
 */
#include "app/agents/settings/GlobalAgentSettingsModel.h"
#include "design/feedback/ToastManager.h"
#include "support/StubEngineProcess.h"
#include "voice/call/ZopDeveloperRoutingModel.h"

#include <QAbstractItemModelTester>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using namespace vantor::app::globalsettings;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// Log lines of the settings page, in order of arrival. Tests compare the whole list, so init
// empties it, and a test that loads twice has to clear it in between.
QStringList g_lines;
// The handler that was in place before collect; null until initTestCase has installed collect,
// which is why collect tests it.
QtMessageHandler g_previous = nullptr;

// Diverts messages of the settings page's category into g_lines and passes the rest on, so other
// logging still reaches the handler Qt Test had in place. The category must match exactly; a
// renamed category would leave g_lines empty and send the lines to the normal output.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "run.morvane.quillmar.globalagentsettings") == 0)
        g_lines.append(text);
    else if (g_previous)
        g_previous(type, context, text);
}

// Text that is not a JSON object, the empty string included, comes out as an empty object.
// Comparing parsed objects rather than text makes member order and white space irrelevant.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Overload for plain raw string literals, whose bytes are handed to the parser as UTF-8 without a
// detour through QString.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The capabilities a page gets by default. Without them the page leaves response_detail and
// service_tier out of the agent section, so tests of those members rely on this set.
const QSet<QString> kBothTokens {u"agent_response_detail_v1"_qs, u"agent_service_tier_v1"_qs};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with init and cleanup around each row; initTestCase
// runs once before them all.
class TestGlobalAgentSettings : public QObject
{
    Q_OBJECT

    StubEngineProcess m_engine;
    // Used by api() alone, apart from the page's own client, so a test can change what the engine
    // stores without going through the model under test.
    QNetworkAccessManager m_network;
    // Made anew for each test, so counts start at zero. The page gets the bare pointer, so this
    // object has to outlive it.
    std::unique_ptr<design::ToastManager> m_toasts;
    // The one live page. QPointer turns null when the page is destroyed, so deleting it again in
    // makePage or cleanup, as happens after closedMidSave, does nothing.
    QPointer<GlobalAgentSettingsModel> m_page;

    // A request to the stand-in's engine routes, as the engine's other
    // clients would send it.
    void api(const QByteArray &verb, const QString &path, const QByteArray &body)
    {
        // The paths start with a slash, so resolving replaces the path of the base URL and keeps
        // its host and port.
        QNetworkRequest request(m_engine.baseUrl().resolved(QUrl(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // QNetworkAccessManager has no call of its own for PATCH, so the verb is passed as bytes
        // for all requests.
        QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
        // Turns the asynchronous request into a blocking one: the loop runs until the reply has
        // finished, so the stored state is in place when the caller goes on.
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // On failure QCOMPARE marks the test as failed but returns from this helper alone; the
        // calling test goes on to its next statement.
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();
    }
    // The engine merges the patch into what it holds: members not named stay as they were, and a
    // null clears the named one.
    void storeConfig(const QByteArray &patch) { api("PATCH", u"/config"_qs, patch); }

    // Replaces the current page, so a reference from an earlier call is dangling afterwards. Port
    // 0 means the stub engine's port; another port lets a test point the page at nothing. The
    // fixture keeps ownership of the page, and the page returned has not been loaded yet.
    GlobalAgentSettingsModel *makePage(QSet<QString> tokens = kBothTokens, int port = 0)
    {
        delete m_page;
        auto *voiceRouting =
                new voice::ZopDeveloperRoutingModel(DaemonClient(port ? port : m_engine.port()),
                                                    [](ZopConfig) -> QCoro::Task<> { co_return; });
        m_page = new GlobalAgentSettingsModel(DaemonClient(port ? port : m_engine.port()),
                                              voiceRouting);
        m_page->setToast(m_toasts.get());
        // The set is moved out of the by-value parameter; the caller's set, kBothTokens for
        // instance, stays whole.
        m_page->setCapabilityState({true, std::move(tokens)});
        return m_page;
    }
    void loadPage(GlobalAgentSettingsModel &page)
    {
        wait(page.load());
        // A snapshot exists once a load has succeeded. engineDownAtLoad expects none, so it waits
        // for load() itself instead of using this helper.
        QVERIFY(page.hasSnapshot());
    }

    // The requests since the last reset, "METHOD path".
    QStringList calls()
    {
        QStringList out;
        for (const QJsonValue &value : m_engine.requests()) {
            const QJsonObject request = value.toObject();
            out.append(request.value(u"method").toString() + u' '
                       + request.value(u"path").toString());
        }
        return out;
    }
    // Gives the body of the first matching request, so a test that saves twice must clear the
    // record in between or it reads the older body. No match gives an empty string, which parse()
    // turns into an empty object.
    QString bodyOf(const QString &method, const QString &path)
    {
        for (const QJsonValue &value : m_engine.requests(path)) {
            const QJsonObject request = value.toObject();
            if (request.value(u"method").toString() == method)
                return request.value(u"body").toString();
        }
        return {};
    }
    // Every toast so far: its raw text, with "error: " in front of errors.
    QStringList toasts() const
    {
        QStringList out;
        for (const design::ToastItem &item : m_toasts->items())
            out.append((item.style == design::ToastStyle::error ? u"error: "_qs : QString())
                       + m_toasts->copyText(item.id.toString()));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before the engine starts, and the old handler is kept for forwarding.
        g_previous = qInstallMessageHandler(collect);
        // If the engine does not start, initTestCase fails and Qt Test runs none of the test
        // functions.
        QVERIFY(m_engine.start());
    }

    void init()
    {
        m_engine.reset();
        // The overrides that single tests set are undone first: members dropped after a patch, the
        // reload answer and the capabilities. Left in place, a drop list from droppedRoute would
        // still apply to the patch sent below.
        m_engine.controlCall("POST", u"/control/config/drop-after-patch"_qs, R"({"members": []})");
        m_engine.controlCall("POST", u"/control/config/reload-answer"_qs, "{}");
        m_engine.controlCall("POST", u"/control/capabilities"_qs, R"({"reset": true})");
        // Nulls for the four top-level members the tests write, since a merging patch would
        // otherwise leave the previous test's values behind.
        storeConfig(R"({"model_tier": null, "agent": null, "permissions": null, "daemon": null})");
        api("PUT", u"/instructions"_qs, "{}");
        // Comes after the setup requests, so that they do not show up in calls().
        m_engine.clearRequests();
        m_toasts = std::make_unique<design::ToastManager>();
        // With a window of 0 a repeated notice is not folded into an earlier one, so the tests can
        // count toasts exactly.
        m_toasts->setDedupeWindow(0);
        g_lines.clear();
    }

    void cleanup()
    {
        // The page goes first because it holds a bare pointer to the toast manager. The short wait
        // then lets the event loop finish what the page left pending before the manager is
        // destroyed.
        delete m_page;
        QTest::qWait(50);
        m_toasts.reset();
    }

    void accessListEntries_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid QVariant stands for "no value", which the function keeps apart from a list;
        // text with nothing but white space has to give no value, not an empty list.
        QTest::addColumn<QVariant>("entries");
        const auto list = [](QStringList entries) { return QVariant(entries); };
        QTest::newRow("empty") << QString() << QVariant();
        QTest::newRow("blank lines, spaces, tabs") << u" \t\n"_qs << QVariant();
        // The text splits into "  git ", "", "<tab>npm" and "": trimming gives git and npm, and
        // the two empty lines drop out.
        QTest::newRow("trimmed, blank line dropped")
                << u"  git \n\n\tnpm\n"_qs << list({u"git"_qs, u"npm"_qs});
        QTest::newRow("inner space kept") << u"git status"_qs << list({u"git status"_qs});
        QTest::newRow("duplicates kept") << u"npm\nnpm"_qs << list({u"npm"_qs, u"npm"_qs});
        QTest::newRow("inner tab kept") << u"\ta\tb\t"_qs << list({u"a\tb"_qs});
        // A carriage return ends a line as well, so neither entry may keep one at its end; the
        // next row has it as the sole separator.
        QTest::newRow("CR LF") << u"git\r\nnpm\r\n"_qs << list({u"git"_qs, u"npm"_qs});
        QTest::newRow("lone CR") << u"git\rnpm"_qs << list({u"git"_qs, u"npm"_qs});
        // Trimming covers Unicode spaces too: the no-break space in front and the em space behind
        // both go.
        QTest::newRow("no-break space") << u"\u00a0git\u2003"_qs << list({u"git"_qs});
    }

    void accessListEntries()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, entries);
        // The qualifier is needed: inside the class the plain name finds this test slot, not the
        // function under test.
        const std::optional<QStringList> result = globalsettings::accessListEntries(text);
        // Presence is compared first, so the list is read just when there is one, and a wrong "no
        // value" still fails the row.
        QCOMPARE(result.has_value(), entries.isValid());
        if (result)
            QCOMPARE(*result, entries.toStringList());
    }

    // The summary rows of the exact route for a model and an effort.
    void routeLabels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("effort");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("modelRow");
        QTest::addColumn<QString>("effortRow");
        QTest::newRow("sonnet high")
                << u"claude-sonnet-5"_qs << u"high"_qs << u"Anthropic"_qs
                << u"Anthropic · Claude Sonnet 5"_qs << u"Balanced · Anthropic high"_qs;
        // The tier name and the provider's effort are separate mappings, and the second depends on
        // the model: high is "Anthropic high" for Sonnet but "OpenAI medium" for Luna, while max
        // stays max for Luna.
        QTest::newRow("luna high") << u"gpt-5.6-luna"_qs << u"high"_qs << u"OpenAI"_qs
                                   << u"OpenAI · GPT-5.6 Luna"_qs << u"Balanced · OpenAI medium"_qs;
        QTest::newRow("luna max") << u"gpt-5.6-luna"_qs << u"max"_qs << u"OpenAI"_qs
                                  << u"OpenAI · GPT-5.6 Luna"_qs << u"Max · OpenAI max"_qs;
        // The text begins with gpt-5.6 but is another model, so a bare prefix test would be wrong.
        // The provider is still OpenAI, the name stays the raw identifier, and xhigh becomes high
        // where gpt-5.6-sol keeps xhigh.
        QTest::newRow("outside the family") << u"gpt-5.60"_qs << u"xhigh"_qs << u"OpenAI"_qs
                                            << u"OpenAI · gpt-5.60"_qs << u"Deep · OpenAI high"_qs;
        // For this model the effort shown is one step below the chosen one: max gives xhigh, and
        // xhigh in the next row gives high.
        QTest::newRow("grok max") << u"grok-4.6"_qs << u"max"_qs << u"xAI"_qs
                                  << u"xAI · Grok 4.6"_qs << u"Max · xAI xhigh"_qs;
        QTest::newRow("grok xhigh") << u"grok-4.6"_qs << u"xhigh"_qs << u"xAI"_qs
                                    << u"xAI · Grok 4.6"_qs << u"Deep · xAI high"_qs;
        // The date at the end of the identifier is left out of the display name. The tier is still
        // shown as chosen, but the provider part says that the model takes no effort.
        QTest::newRow("haiku") << u"claude-haiku-4-5-20251001"_qs << u"max"_qs << u"Anthropic"_qs
                               << u"Anthropic · Claude Haiku 4.5"_qs
                               << u"Max · Model default; Haiku does not expose effort"_qs;
        // Provider inference is case-sensitive, so the capital C gives "Configured" and the raw
        // name. The effort row still reads Anthropic, so the two labels must not be assumed to
        // share one lookup.
        QTest::newRow("capital letter")
                << u"Claude-sonnet-5"_qs << u"high"_qs << u"Configured"_qs
                << u"Configured · Claude-sonnet-5"_qs << u"Balanced · Anthropic high"_qs;
        // The prefix is enough to find the provider and the effort mapping, but the display name
        // stays the whole identifier, as it is not a catalogue entry.
        QTest::newRow("prefixed") << u"openai:gpt-5.6-sol"_qs << u"xhigh"_qs << u"OpenAI"_qs
                                  << u"OpenAI · openai:gpt-5.6-sol"_qs << u"Deep · OpenAI xhigh"_qs;
        // An empty effort means that none was chosen, and the label then names no provider.
        QTest::newRow("default effort")
                << u"gpt-5.6-sol"_qs << QString() << u"OpenAI"_qs << u"OpenAI · GPT-5.6 Sol"_qs
                << u"Default · Provider default"_qs;
    }

    void routeLabels()
    {
        QFETCH(QString, model);
        QFETCH(QString, effort);
        QFETCH(QString, provider);
        QFETCH(QString, modelRow);
        QFETCH(QString, effortRow);
        // The labels come from the form values alone: the page is not loaded and the exact route
        // is not switched on.
        GlobalAgentSettingsModel &page = *makePage();
        page.setExactModel(model);
        page.setEffort(effort);
        QCOMPARE(inferredProvider(model), provider);
        QCOMPARE(page.exactModelProviderLabel() + u" · " + page.exactModelDisplayName(), modelRow);
        QCOMPARE(page.effortTierLabel() + u" · " + page.providerEffortLabel(), effortRow);
    }

    // The model menu lists an identifier outside the catalogue under
    // "Configured"; a catalogue model adds no such section. The menu's
    // entries change in place: the configured identifier adds and removes
    // its own entry only, never a reset.
    void modelMenu()
    {
        GlobalAgentSettingsModel &page = *makePage();
        ModelMenuListModel *menu = page.modelMenuRows();
        // Watches the model from here on and turns any inconsistent row signal or index into a
        // test failure, which covers the in-place changes below.
        const QAbstractItemModelTester tester(
                menu, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Collects the section headers in menu order and the number of entries in each section.
        // Headers come from the firstInSection flag, so a section flagged twice would be listed
        // twice and break the size checks.
        const auto sections = [menu] {
            QStringList headers;
            QMap<QString, int> counts;
            for (const ModelMenuEntry &entry : menu->rows()) {
                if (entry.firstInSection)
                    headers.append(entry.section);
                ++counts[entry.section];
            }
            return std::pair(headers, counts);
        };
        QCOMPARE(menu->rows(), page.modelMenuEntries());
        QCOMPARE(sections().first.size(), 3);
        QCOMPARE(sections().first.at(1), u"OpenAI"_qs);
        QCOMPARE(sections().second.value(u"OpenAI"_qs), 3);
        QCOMPARE(menu->roleNames().value(ModelMenuListModel::FirstInSectionRole), "firstInSection");

        // The spies are made after the menu has its catalogue rows, so they count just the changes
        // made by the two setExactModel calls.
        QSignalSpy resets(menu, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(menu, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(menu, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(menu, &QAbstractItemModel::dataChanged);
        const int catalogue = menu->rowCount();
        // The catalogue has an OpenAI section, but the prefixed identifier is not one of its
        // entries, so a fourth section appears at the end with this one row.
        page.setExactModel(u"openai:gpt-5.6-sol"_qs);
        QCOMPARE(sections().first.size(), 4);
        QCOMPARE(sections().first.at(3), u"Configured"_qs);
        QCOMPARE(menu->rows().last().modelID, u"openai:gpt-5.6-sol"_qs);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(menu->rowCount(), catalogue + 1);
        // A catalogue identifier takes the configured row out again: the count returns to its
        // starting value with one removal.
        page.setExactModel(page.modelMenuEntries().first().modelID);
        QCOMPARE(menu->rowCount(), catalogue);
        QCOMPARE(removed.size(), 1);
        // Both counts are at least zero, so a sum of 0 shows that there was neither a reset nor a
        // rewritten row.
        QCOMPARE(changed.size() + resets.size(), 0);
    }

    // The agent section: iterations and temperature only when not the
    // defaults; detail and service tier only with their tokens; the model
    // present (empty) with the route off; fast processing off for a model
    // of another provider.
    void agentSection()
    {
        GlobalAgentSettingsModel &page = *makePage();
        // 25 iterations and temperature 0 are the defaults. The comparison of the whole object
        // below therefore also proves that neither member is written.
        page.setMaxIterations(25);
        page.setTemperature(0);
        QJsonObject agent = page.makeAgentModelConfig().toJson();
        QCOMPARE(agent, parse(R"({"model": "", "effort_tier": "", "response_detail": "balanced",
                                  "service_tier": "", "language": ""})"));
        page.setMaxIterations(24);
        page.setTemperature(0.5);
        page.setExactModelEnabled(true);
        page.setExactModel(u"gpt-5.6-luna"_qs);
        page.setFastProcessing(true);
        agent = page.makeAgentModelConfig().toJson();
        QCOMPARE(agent.value(u"max_iterations").toInt(), 24);
        QCOMPARE(agent.value(u"temperature").toDouble(), 0.5);
        QCOMPARE(agent.value(u"model").toString(), u"gpt-5.6-luna"_qs);
        QCOMPARE(agent.value(u"service_tier").toString(), u"fast"_qs);
        // Changing to an Anthropic model turns fast processing off by itself; the test does not
        // call setFastProcessing again.
        page.setExactModel(u"claude-opus-5"_qs);
        QVERIFY(!page.fastProcessing());
        // Taking the tokens away on a live page has to affect the next section built, without a
        // new page or a load.
        page.setCapabilityState({true, {}});
        agent = page.makeAgentModelConfig().toJson();
        QVERIFY(!agent.contains(u"service_tier"));
        QVERIFY(!agent.contains(u"response_detail"));
    }

    void loadMapping()
    {
        // The medium here is an effort and not a model tier. It is no effort the picker knows, so
        // effort() is empty and a line is logged, while model() gives medium because no model_tier
        // is stored.
        storeConfig(R"({"agent": {"effort_tier": "medium", "service_tier": "fast",
                                  "model": "gpt-5.6-sol"}})");
        GlobalAgentSettingsModel &page = *makePage();
        loadPage(page);
        QCOMPARE(page.model(), u"medium"_qs);
        QCOMPARE(page.effort(), QString());
        // No stored flag says that the exact route is on; a model in the agent section is what
        // switches it on.
        QVERIFY(page.exactModelEnabled());
        QCOMPARE(page.exactModel(), u"gpt-5.6-sol"_qs);
        QVERIFY(page.fastProcessing());
        QCOMPARE(page.responseDetail(), u"balanced"_qs);
        QCOMPARE(
                g_lines,
                QStringList {
                        u"[GlobalAgentSettings] Unknown effort_tier medium from daemon — picker falls back to inherit"_qs});
        // Falling back from an unknown value is not an edit: the snapshot is taken from the mapped
        // form, so the page is clean. It can be saved all the same, since saving does not depend
        // on being dirty.
        QVERIFY(!page.isDirty());
        QVERIFY(page.canSave());

        g_lines.clear();
        // Clears the old agent section first; merged into it, the next patch would leave the
        // earlier effort_tier and service_tier in place and log further lines.
        storeConfig(R"({"agent": null})");
        storeConfig(R"({"model_tier": "small", "agent": {"model": "claude-opus-5",
                                  "response_detail": "verbose", "max_iterations": 30,
                                  "temperature": 0.7, "language": "Deutsch"},
                        "permissions": {"allowed_commands": ["git", "npm"], "allowed_dirs": []},
                        "daemon": {"auto_approve": true}})");
        loadPage(page);
        QVERIFY(!page.fastProcessing());
        QCOMPARE(page.model(), u"small"_qs);
        QCOMPARE(page.maxIterations(), 30);
        QCOMPARE(page.temperature(), 0.7);
        QCOMPARE(page.responseLanguage(), u"Deutsch"_qs);
        // Stored lists become one entry per line, the reverse of accessListEntries; an empty list
        // shows as empty text.
        QCOMPARE(page.allowedCommands(), u"git\nnpm"_qs);
        QCOMPARE(page.allowedDirs(), QString());
        QVERIFY(page.autoApprove());
        // The service tier is absent, so only the detail leaves a line.
        QCOMPARE(
                g_lines,
                QStringList {
                        u"[GlobalAgentSettings] Unknown response_detail verbose from daemon — picker falls back to balanced"_qs});
        // Both reads, started at once (so they may arrive in either order).
        QStringList reads = calls().mid(calls().size() - 2);
        reads.sort();
        QCOMPARE(reads, (QStringList {u"GET /config"_qs, u"GET /instructions"_qs}));
    }

    void dirtyFlag()
    {
        api("PUT", u"/instructions"_qs, R"({"content": "Be brief"})");
        GlobalAgentSettingsModel &page = *makePage();
        // Attached before the load, so the count of 2 below also shows that loading emits no
        // change: one signal for becoming dirty, one for becoming clean again.
        QSignalSpy dirty(&page, &GlobalAgentSettingsModel::isDirtyChanged);
        loadPage(page);
        QCOMPARE(page.instructions(), u"Be brief"_qs);
        QVERIFY(!page.isDirty());
        page.setInstructions(u"Be brief!"_qs);
        QVERIFY(page.isDirty());
        page.setInstructions(u"Be brief"_qs);
        QVERIFY(!page.isDirty());
        QCOMPARE(dirty.size(), 2);
        // A blank text gives the same entries as an empty one, yet the page is dirty, because the
        // texts themselves are compared.
        page.setAllowedCommands(u" "_qs);
        QVERIFY(page.isDirty());
    }

    // The engine down at load: one toast, Save off, never dirty.
    void engineDownAtLoad()
    {
        // Listening and closing again yields a port on which nothing answers, so the connection is
        // refused at once instead of running into a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        GlobalAgentSettingsModel &page = *makePage(kBothTokens, port);
        wait(page.load());
        QVERIFY(!page.hasSnapshot());
        QVERIFY(!page.isLoading());
        QVERIFY(!page.canSave());
        QCOMPARE(m_toasts->count(), 1);
        QVERIFY(toasts()[0].startsWith(u"error: "_qs));
        // It says the engine is not running, not the transport's words.
        QCOMPARE(m_toasts->items().first().message, u"Engine isn't running — starting it now…"_qs);
        QCOMPARE(m_toasts->items().first().presented->classKey, u"daemon.not-running"_qs);
        // Dirty means different from the snapshot. Without one there is nothing to differ from, so
        // typing changes nothing here, and the save below ends without a second toast.
        page.setInstructions(u"typed"_qs);
        QVERIFY(!page.isDirty());
        wait(page.save());
        QCOMPARE(m_toasts->count(), 1);
    }

    // A new trigger mid-load: the first load writes nothing when it ends.
    void triggerChangedMidLoad()
    {
        api("PUT", u"/instructions"_qs, R"({"content": "stored"})");
        GlobalAgentSettingsModel &page = *makePage();
        // Holds back just the next GET /config, the one of the first load; the load begun by the
        // new trigger gets its answer at once.
        m_engine.delayNext(u"GET"_qs, u"/config"_qs, 1500);
        page.start();
        // The first request must have reached the engine before the trigger changes, or the second
        // load could take the delay instead.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.requests(u"/config"_qs).size() == 1, 20000);
        page.setReloadTrigger(u"second"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page.hasSnapshot(), 20000);
        QVERIFY(!page.isLoading());
        page.setInstructions(u"typed"_qs);
        // Longer than the 1500 ms delay, so the first load's answer has come by now. Had it been
        // applied, the instructions would be back to "stored" and the page clean.
        QTest::qWait(1800);
        QCOMPARE(page.instructions(), u"typed"_qs);
        QVERIFY(page.isDirty());
        QVERIFY(!page.isLoading());
        QCOMPARE(m_toasts->count(), 0);
    }

    // A freshly loaded empty configuration saves with all four calls and
    // the exact body; without the tokens the agent section is smaller.
    void saveBody_data()
    {
        QTest::addColumn<bool>("tokens");
        QTest::addColumn<QString>("agent");
        QTest::newRow("both tokens")
                << true
                << uR"({"model":"","effort_tier":"","response_detail":"balanced","service_tier":"","language":""})"_qs;
        QTest::newRow("no tokens") << false << uR"({"model":"","effort_tier":"","language":""})"_qs;
    }

    void saveBody()
    {
        QFETCH(bool, tokens);
        QFETCH(QString, agent);
        GlobalAgentSettingsModel &page = *makePage(tokens ? kBothTokens : QSet<QString>());
        loadPage(page);
        // Drops the two GET requests of the load, so that the list below holds the save alone.
        m_engine.clearRequests();
        wait(page.save());
        // The order matters: the configuration is read back after the patch to see what the engine
        // kept, and the reload comes last.
        QCOMPARE(calls(),
                 (QStringList {u"PUT /instructions"_qs, u"PATCH /config"_qs, u"GET /config"_qs,
                               u"POST /config/reload"_qs}));
        // Empty instructions are sent as an object without content. A missing request would parse
        // to the same value, but the call list above has already shown that the PUT was made.
        QCOMPARE(parse(bodyOf(u"PUT"_qs, u"/instructions"_qs)), QJsonObject());
        // The tier is sent as medium although none is stored, as that is what the form shows.
        // Blank access lists that were blank at load add no members to permissions.
        QJsonObject expected = parse(R"({"model_tier":"medium","permissions":{},
                                         "daemon":{"auto_approve":false}})");
        expected.insert(u"agent", parse(agent));
        QCOMPARE(parse(bodyOf(u"PATCH"_qs, u"/config"_qs)), expected);
        QCOMPARE(toasts(), QStringList {u"Agent settings saved"_qs});
        QVERIFY(!page.isDirty());
        QVERIFY(!page.isSaving());
    }

    // Edits saved in four calls with one notice; a new page shows them.
    void saveEndToEnd()
    {
        GlobalAgentSettingsModel &page = *makePage();
        loadPage(page);
        page.setInstructions(u"Use British spelling"_qs);
        page.setAutoApprove(true);
        page.setModel(u"large"_qs);
        page.setEffort(u"xhigh"_qs);
        page.setResponseLanguage(u"Deutsch"_qs);
        page.setAllowedCommands(u"git\nnpm"_qs);
        QVERIFY(page.isDirty());
        m_engine.clearRequests();
        wait(page.save());
        QCOMPARE(calls(),
                 (QStringList {u"PUT /instructions"_qs, u"PATCH /config"_qs, u"GET /config"_qs,
                               u"POST /config/reload"_qs}));
        QCOMPARE(toasts(), QStringList {u"Agent settings saved"_qs});
        QVERIFY(!page.isDirty());

        // Destroys the first page, so the reference "page" must not be used from here on. The new
        // page gets its values from the engine, not from the old form.
        GlobalAgentSettingsModel &fresh = *makePage();
        loadPage(fresh);
        QCOMPARE(fresh.instructions(), u"Use British spelling"_qs);
        QVERIFY(fresh.autoApprove());
        QCOMPARE(fresh.model(), u"large"_qs);
        QCOMPARE(fresh.effort(), u"xhigh"_qs);
        QCOMPARE(fresh.responseLanguage(), u"Deutsch"_qs);
        QCOMPARE(fresh.allowedCommands(), u"git\nnpm"_qs);

        // Clearing the list reaches the engine, which merges the patch.
        fresh.setAllowedCommands(u"\n"_qs);
        m_engine.clearRequests();
        wait(fresh.save());
        // A list that had entries and is now blank goes out as an explicit empty array, since
        // leaving it out of a merged patch would keep git and npm. allowed_dirs had none, so it
        // stays out.
        QCOMPARE(parse(bodyOf(u"PATCH"_qs, u"/config"_qs))[u"permissions"].toObject(),
                 parse(R"({"allowed_commands": []})"));
        loadPage(fresh);
        QCOMPARE(fresh.allowedCommands(), QString());
    }

    // What the engine did not keep: one toast of all problems, the form
    // keeps the choices, the page stays dirty; a save again sends them.
    void droppedRoute()
    {
        GlobalAgentSettingsModel &page = *makePage({u"agent_response_detail_v1"_qs});
        loadPage(page);
        // Set after the load: the stub now forgets these two members once a patch has been
        // applied, so the read-back differs from what was sent.
        m_engine.controlCall("POST", u"/control/config/drop-after-patch"_qs,
                             R"({"members": ["model_tier", "agent.model"]})");
        page.setExactModelEnabled(true);
        page.setExactModel(u"claude-opus-5"_qs);
        wait(page.save());
        // Two problems make one toast, joined by a line break, while the log below gets a line for
        // each with the sent and received values.
        QCOMPARE(
                toasts(),
                QStringList {
                        u"error: Daemon doesn't support model tier yet. Update Orlo and restart.\nSaved, but the engine did not accept the developer route."_qs});
        QCOMPARE(
                g_lines,
                (QStringList {
                        u"[GlobalAgentSettings] Daemon doesn't support model tier yet. Update Orlo and restart. (sent=medium, received=<nil>)"_qs,
                        u"[GlobalAgentSettings] Saved, but the engine did not accept the developer route. (model sent=claude-opus-5 received=<nil>, service_tier sent= received=<nil>)"_qs}));
        QVERIFY(page.exactModelEnabled());
        QCOMPARE(page.exactModel(), u"claude-opus-5"_qs);
        QCOMPARE(page.model(), u"medium"_qs);
        QVERIFY(page.isDirty());
        // The snapshot holds what the engine reported, not what was sent, and that keeps the page
        // dirty. The missing tier stays empty here, whereas at load it is shown as medium; filling
        // it in would hide that the tier was dropped.
        QVERIFY(!page.snapshot()->exactModelEnabled);
        QCOMPARE(page.snapshot()->model, QString());
    }

    // An alias the engine replaced counts as saved and shows the engine's
    // identifier.
    void canonicalisedAlias()
    {
        // Braces give an empty token set, not the default argument, so neither the detail nor the
        // service tier is part of this save.
        GlobalAgentSettingsModel &page = *makePage({});
        loadPage(page);
        // Nothing is dropped, but the stub writes another identifier over the one it was sent, so
        // the read-back returns a different, non-empty model. That counts as saved, unlike the
        // missing one in droppedRoute.
        m_engine.controlCall(
                "POST", u"/control/config/drop-after-patch"_qs,
                R"({"members": [], "set": {"agent.model": "claude-opus-5-20260101"}})");
        page.setExactModelEnabled(true);
        page.setExactModel(u"claude-opus-5"_qs);
        wait(page.save());
        QCOMPARE(toasts(), QStringList {u"Agent settings saved"_qs});
        QCOMPARE(
                g_lines,
                QStringList {
                        u"[GlobalAgentSettings] Engine canonicalized model alias (sent=claude-opus-5, received=claude-opus-5-20260101)"_qs});
        // Form and snapshot both take the engine's identifier. If just the snapshot did, the page
        // would stay dirty after a successful save.
        QCOMPARE(page.exactModel(), u"claude-opus-5-20260101"_qs);
        QVERIFY(!page.isDirty());
    }

    void restartRequired_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("reason") << QByteArray(
                R"({"restart_required": true, "restart_reason": "R"})")
                                << u"Saved. Restart required: R"_qs;
        // Without a reason from the engine the notice ends in a fixed phrase, so the text after
        // the colon is not left blank.
        QTest::newRow("no reason") << QByteArray(R"({"restart_required": true})")
                                   << u"Saved. Restart required: configuration changed"_qs;
        QTest::newRow("false") << QByteArray(R"({"restart_required": false})")
                               << u"Agent settings saved"_qs;
    }

    void restartRequired()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, notice);
        m_engine.controlCall("POST", u"/control/config/reload-answer"_qs, answer);
        GlobalAgentSettingsModel &page = *makePage();
        loadPage(page);
        // Saves without an edit: a clean page still sends its requests and so gets the reload
        // answer.
        wait(page.save());
        QCOMPARE(toasts(), QStringList {notice});
    }

    // A failed step: one error toast, form and snapshot kept, no later call.
    void failedStep_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Requests expected in all, the failing one included; it equals that step's place in the
        // save sequence, from 1 for the instructions to 4 for the reload.
        QTest::addColumn<int>("calls");
        QTest::newRow("instructions") << u"PUT"_qs << u"/instructions"_qs << 500
                                      << QByteArray(R"({"error": "disk full"})") << 1;
        // The HTTP status is a success, but the answer's status is not the expected one, so the
        // save must look into the body to notice.
        QTest::newRow("patch not updated") << u"PATCH"_qs << u"/config"_qs << 200
                                           << QByteArray(R"({"status": "queued"})") << 2;
        QTest::newRow("read-back")
                << u"GET"_qs << u"/config"_qs << 503 << QByteArray(R"({"error": "busy"})") << 3;
        QTest::newRow("reload") << u"POST"_qs << u"/config/reload"_qs << 500
                                << QByteArray(R"({"error": "reload failed"})") << 4;
    }

    void failedStep()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, calls);
        GlobalAgentSettingsModel &page = *makePage();
        loadPage(page);
        page.setInstructions(u"edited"_qs);
        // A copy, not a pointer, so that it can still be compared after the save may have replaced
        // the page's own snapshot.
        const FormSnapshot snapshot = *page.snapshot();
        m_engine.clearRequests();
        // Set after the load, because the load also sends GET /config and would use up the failure
        // meant for the read-back.
        m_engine.failNext(method, path, status, body);
        wait(page.save());
        // The column variable hides the method of the same name, hence this->.
        QCOMPARE(this->calls().size(), calls);
        QCOMPARE(m_toasts->count(), 1);
        QVERIFY(toasts()[0].startsWith(u"error: "_qs));
        if (path == u"/config" && method == u"PATCH")
            QVERIFY(toasts()[0].contains(u"unexpected status: queued"));
        QVERIFY(!page.isSaving());
        QVERIFY(page.isDirty());
        QCOMPARE(page.instructions(), u"edited"_qs);
        // Holds for the late steps too: if the read-back or the reload fails, the engine may
        // already have the patch, but the page keeps the old snapshot, stays dirty and can send
        // everything again.
        QVERIFY(*page.snapshot() == snapshot);
        QVERIFY(page.canSave());
    }

    // An edit typed while the save runs is not sent and stays unsaved.
    void editDuringSave()
    {
        GlobalAgentSettingsModel &page = *makePage();
        loadPage(page);
        page.setInstructions(u"first"_qs);
        m_engine.delayNext(u"PATCH"_qs, u"/config"_qs, 400);
        // Starts the save without waiting for it; isSaving is already true on return, which blocks
        // a second save.
        page.startSave();
        QVERIFY(page.isSaving());
        QVERIFY(!page.canSave());
        // Typed before the event loop runs again. The PUT still carries "first", so a save works
        // from the values the form had when it started.
        page.setInstructions(u"second"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 20000);
        QCOMPARE(parse(bodyOf(u"PUT"_qs, u"/instructions"_qs)), parse(R"({"content": "first"})"));
        // The snapshot takes the text that was sent, not the current form. Taking the form would
        // mark "second" as saved although the engine never got it.
        QCOMPARE(page.snapshot()->instructions, u"first"_qs);
        QCOMPARE(page.instructions(), u"second"_qs);
        QVERIFY(page.isDirty());
    }

    // The page closed while its save waits: nothing more is sent, nothing
    // breaks.
    void closedMidSave()
    {
        GlobalAgentSettingsModel &page = *makePage();
        loadPage(page);
        m_engine.clearRequests();
        m_engine.delayNext(u"PATCH"_qs, u"/config"_qs, 300);
        page.startSave();
        // Waits until the PATCH has reached the engine, so the page is destroyed while its save is
        // waiting for that answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.requests(u"/config"_qs).size() == 1, 20000);
        delete m_page;
        // Twice the 300 ms delay: the answer has had time to come, and a save still running would
        // have sent its read-back and reload by then.
        QTest::qWait(600);
        QCOMPARE(calls(), (QStringList {u"PUT /instructions"_qs, u"PATCH /config"_qs}));
        QCOMPARE(m_toasts->count(), 0);
    }
};

// Runs the tests with a QCoreApplication: networking and timers get their event loop, and no
// display is needed. The moc output is included below because the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(TestGlobalAgentSettings)
#include "tst_global_agent_settings.moc"
