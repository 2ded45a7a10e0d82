// The server-setup sheet's state against morvane-stub (the health check) and
// orlo-stub (the configuration route): the health address, the enabling
// rule, every outcome text, the save through the engine or the file, the
// application's own store, and the sheet going away while a task runs.

#include "app/signin/SetupSheetModel.h"
#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/CloudCredentials.h"
#include "engine/client/DaemonClient.h"
#include "platform/SecretStore.h"

#include "support/FreePort.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubCloudProcess;
using vantor::test::StubEngineProcess;

namespace {

// Nothing in the secret store: only the file is written.
class SetupNoStore final : public platform::BlockingSecretStore
{
public:
    std::optional<QByteArray> read(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    // Writes are dropped, so a later read still finds no entry.
    void write(const QString &, const QString &, const QByteArray &) override { }
    void remove(const QString &, const QString &) override { }
};

// What the application's store was asked to keep.
struct StoredPairs
{
    QList<std::pair<QString, QString>> pairs;
    // When set, the store callback throws with this text before it records the pair, so pairs
    // stays as it was.
    std::optional<QString> refusal;
};

// The marker text keeps a file that cannot be opened apart from one that is empty, so a failed
// comparison shows which it was.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The two stub servers start once for the whole run and are reset before each test or data row,
// while sheets are built per test in a folder of their own under m_dir. Tests either await
// runTest() and runGetStarted() directly, or call test() and getStarted() as the buttons would and
// watch the model's flags and signals.
class TestSetupSheetModel : public QObject
{
    Q_OBJECT

    StubCloudProcess m_cloud;
    StubEngineProcess m_engine;
    QString m_key;
    QTemporaryDir m_dir;
    SetupNoStore m_secrets;

    // Member order matters: the model is declared last and so destroyed first, while the
    // credentials it reaches through a plain pointer still exist.
    struct Sheet
    {
        std::unique_ptr<StoredCloudCredentials> credentials;
        std::shared_ptr<StoredPairs> stored = std::make_shared<StoredPairs>();
        std::unique_ptr<SetupSheetModel> model;
    };

    // A sheet whose engine runs (or not) and whose file lives in `home`.
    Sheet sheet(const QString &home, bool engineRunning = true)
    {
        Sheet out;
        out.credentials = std::make_unique<StoredCloudCredentials>(
                home, m_secrets, StoredCloudCredentials::Switches {});
        SetupSheetModel::Environment env;
        // A closed port stands for an engine that is not running: the connection is refused and
        // the save has to take the file route.
        env.engine = std::make_shared<DaemonClient>(engineRunning ? m_engine.port()
                                                                  : vantor::test::closedPort());
        env.credentials = out.credentials.get();
        std::shared_ptr<StoredPairs> stored = out.stored;
        // The callback holds its own shared pointer to the record, so the pairs can still be read
        // after the model has been destroyed.
        env.storeAppCredentials = [stored](const QString &endpoint, const QString &key) {
            if (stored->refusal)
                throw CloudCredentialError(CloudCredentialError::Reason::secretStore,
                                           *stored->refusal);
            stored->pairs.append({endpoint, key});
        };
        out.model = std::make_unique<SetupSheetModel>(std::move(env));
        return out;
    }

    QString endpoint() const { return m_cloud.baseUrl().toString(); }

    // Waits until neither the test nor the save is running. On a timeout the macro records the
    // failure and leaves this helper only; the calling test goes on.
    static void settle(SetupSheetModel &model)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!model.isTesting() && !model.isSaving(), 15000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_cloud.start());
        // Set before the first sheet is made, so that no request goes out without the stub's CA
        // file named in the environment.
        qputenv("VANTOR_CLOUD_TEST_CA", QFile::encodeName(m_cloud.caFile()));
        // The key is fetched once, yet tests use it after init() has reset the stub, so the
        // account has to outlast reset().
        m_key = m_cloud.addAccount(u"setup@example.com"_qs, u"pw-123456"_qs);
        QVERIFY(m_engine.start());
    }

    void init()
    {
        // Tests count requests and script answers, so leftovers from an earlier row would upset
        // the exact counts below.
        m_cloud.reset();
        m_engine.reset();
    }

    void healthAddress_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("health");
        // All trailing slashes go before "/health" is added, so the result never holds a doubled
        // slash.
        QTest::newRow("trailing slashes") << u"https://h///"_qs << u"https://h/health"_qs;
        QTest::newRow("spaces and a path") << u" https://h/api/ "_qs << u"https://h/api/health"_qs;
        QTest::newRow("line end") << u"https://h\n"_qs << u"https://h/health"_qs;
        QTest::newRow("http loopback")
                << u"http://127.0.0.1:8080"_qs << u"http://127.0.0.1:8080/health"_qs;
        // Without "//" the text before the colon reads as a scheme, so "localhost:8080" is refused
        // like any scheme other than http and https.
        QTest::newRow("no scheme") << u"localhost:8080"_qs << QString();
        QTest::newRow("other scheme") << u"ftp://h"_qs << QString();
        QTest::newRow("no host") << u"https:///x"_qs << QString();
        QTest::newRow("words") << u"not a url"_qs << QString();
    }

    void healthAddress()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, health);
        const std::optional<QUrl> url = SetupSheetModel::healthUrl(endpoint);
        // An empty expected string stands for no address at all, since a missing URL is turned
        // into an empty string for the comparison.
        QCOMPARE(url ? url->toString() : QString(), health);
    }

    void buttonsFollowTheFieldsAndEditsClearTheResult()
    {
        Sheet s = sheet(m_dir.filePath(u"enable"_qs));
        SetupSheetModel &model = *s.model;
        QCOMPARE(model.endpoint(), u"https://api.dev.morvane.run"_qs);
        // The endpoint is already filled in with a default, so the missing key alone keeps the
        // buttons off.
        QVERIFY(!model.buttonsEnabled()); // no key yet
        model.setApiKey(u"k"_qs);
        QVERIFY(model.buttonsEnabled());
        model.setEndpoint(u"  "_qs);
        // Blank characters count as empty: two spaces in the address field disable submitting
        // although a key is set.
        QVERIFY(!model.canSubmit());
        QVERIFY(!model.buttonsEnabled());
        model.setEndpoint(u"localhost:8080"_qs);
        model.test(); // runs to its end at once: nothing to send
        QVERIFY(model.hasResult());
        QCOMPARE(model.resultMessage(), u"Invalid URL"_qs);
        // The spy starts after the result has appeared, so the single signal it counts is the
        // clearing caused by the edit.
        QSignalSpy cleared(&model, &SetupSheetModel::resultChanged);
        model.setApiKey(u"k2"_qs);
        QVERIFY(!model.hasResult());
        QCOMPARE(cleared.size(), 1);
        model.setApiKey(u"\n "_qs);
        QVERIFY(!model.buttonsEnabled());
        // The invalid address was turned down before any network use, so the cloud stub has seen
        // no health request.
        QCOMPARE(m_cloud.requests(u"/health"_qs).size(), 0);
    }

    void testOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        // Status 0 means nothing is scripted: the stub answers by itself and accepts the real key.
        QTest::newRow("the stand-in's own answer") << 0 << true << u"Connected successfully"_qs;
        QTest::newRow("204") << 204 << true << u"Connected successfully"_qs;
        QTest::newRow("401") << 401 << false << u"Invalid API key"_qs;
        QTest::newRow("403") << 403 << false << u"Invalid API key"_qs;
        QTest::newRow("404") << 404 << false << u"Unexpected response"_qs;
        QTest::newRow("500") << 500 << false << u"Unexpected response"_qs;
    }

    void testOutcomes()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(QString, message);
        if (status > 0)
            m_cloud.script(u"GET"_qs, u"/health"_qs, status, QByteArray());
        Sheet s = sheet(m_dir.filePath(u"outcomes"_qs));
        // Two extra slashes on the address and blanks around the key check that both are tidied
        // before use; a newline left in the key would spoil the Authorization header compared
        // below.
        s.model->setEndpoint(endpoint() + u"//"_qs);
        s.model->setApiKey(u" "_qs + m_key + u" \n"_qs);
        test::wait(s.model->runTest());
        QVERIFY(s.model->hasResult());
        QCOMPARE(s.model->resultSucceeded(), success);
        QCOMPARE(s.model->resultMessage(), message);
        QVERIFY(!s.model->isTesting());
        const QJsonArray requests = m_cloud.requests(u"/health"_qs);
        // Exactly one request: an error status such as 500 must not lead to a second try.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0][u"method"_qs].toString(), u"GET"_qs);
        QCOMPARE(requests[0][u"headers"_qs][u"Authorization"_qs].toString(), u"Bearer "_qs + m_key);
    }

    void unknownKeyAndRefusedAddresses()
    {
        Sheet s = sheet(m_dir.filePath(u"unknown"_qs));
        s.model->setEndpoint(endpoint());
        // No answer is scripted here, so the refusal comes from the stub's own check of the key.
        s.model->setApiKey(u"mk_unknown"_qs);
        test::wait(s.model->runTest());
        QCOMPARE(s.model->resultMessage(), u"Invalid API key"_qs);

        // The key would cross the network in the clear: nothing is sent.
        m_cloud.clearRequests();
        // Plain http passes for a loopback address, as in the healthAddress rows, but not for a
        // remote host, where the message asks for https.
        s.model->setEndpoint(u"http://example.com"_qs);
        test::wait(s.model->runTest());
        QCOMPARE(s.model->resultMessage(), u"Use an https:// address for a remote server"_qs);
        QVERIFY(!s.model->resultSucceeded());

        // Nothing listens there: the transport's own text.
        s.model->setEndpoint(u"https://127.0.0.1:%1"_qs.arg(vantor::test::closedPort()));
        test::wait(s.model->runTest());
        QVERIFY(!s.model->resultSucceeded());
        QVERIFY(!s.model->resultMessage().isEmpty());
        // The wording belongs to the network layer and may vary, so the test asks only for some
        // text that is not the one used for an odd HTTP status.
        QVERIFY(s.model->resultMessage() != u"Unexpected response"_qs);
        // The list was cleared after the unknown key was tried, so zero covers both the refused
        // http address and the closed port.
        QCOMPARE(m_cloud.requests(u"/health"_qs).size(), 0);
    }

    void slowServerTimesOut()
    {
        // The answer comes after 15 s: a timeout is the check's own limit,
        // and not reached before it.
        m_cloud.script(u"GET"_qs, u"/health"_qs, 200, QByteArray(), 15000);
        Sheet s = sheet(m_dir.filePath(u"slow"_qs));
        s.model->setEndpoint(endpoint());
        s.model->setApiKey(m_key);
        QElapsedTimer clock;
        clock.start();
        test::wait(s.model->runTest());
        QCOMPARE(s.model->resultMessage(), u"The request timed out."_qs);
        // The lower bound leaves 500 ms of slack for coarse timers, while a check that gives up
        // much too early still fails. The upper side is held by the message: an answer received
        // after 15 s would not read as a timeout.
        QVERIFY2(clock.elapsed() >= SetupSheetModel::kHealthTimeoutMs - 500,
                 qPrintable(QString::number(clock.elapsed())));
    }

    void getStartedThroughTheEngine()
    {
        const QString home = m_dir.filePath(u"engine"_qs);
        Sheet s = sheet(home);
        QSignalSpy completed(s.model.get(), &SetupSheetModel::completed);
        // Blanks around the address are trimmed but its slash is kept, so the engine is sent the
        // address ending in "/". Only the health address drops trailing slashes.
        s.model->setEndpoint(u" "_qs + endpoint() + u"/ "_qs);
        s.model->setApiKey(m_key + u"\n"_qs);
        s.model->getStarted();
        // The testing flag is already set when getStarted() returns, so a second click finds the
        // buttons disabled.
        QVERIFY(s.model->isTesting());
        QVERIFY(!s.model->buttonsEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 15000);
        // The completed signal may arrive before the flags have dropped, so wait for both to clear
        // before looking at what was sent.
        settle(*s.model);
        const QJsonArray patches = m_engine.requests(u"/config"_qs);
        QCOMPARE(patches.size(), 1);
        const QJsonObject body =
                QJsonDocument::fromJson(patches[0][u"body"_qs].toString().toUtf8()).object();
        QCOMPARE(body.value(u"endpoint"_qs).toString(), endpoint() + u"/"_qs);
        QCOMPARE(body.value(u"api_key"_qs).toString(), m_key);
        // The new values are followed by one reload request, so the engine is told to take them
        // up.
        QCOMPARE(m_engine.requests(u"/config/reload"_qs).size(), 1);
        // The application keeps the pair too, trimmed.
        QCOMPARE(s.stored->pairs.size(), 1);
        QCOMPARE(s.stored->pairs[0].second, m_key);
        // With the engine reachable the configuration goes through it, and this process must not
        // write the file as well.
        QVERIFY(!QFile::exists(s.credentials->configFilePath()));
    }

    void getStartedWritesTheFileWhenTheEngineIsAway()
    {
        const QString home = m_dir.filePath(u"away/.morvane"_qs);
        QVERIFY(QDir().mkpath(home));
        Sheet s = sheet(home, false);
        {
            QFile file(s.credentials->configFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file starts with an unrelated line and an old key, to show that saving edits the
            // file instead of replacing it.
            file.write("model: x\napi_key: old\n");
        }
        QSignalSpy completed(s.model.get(), &SetupSheetModel::completed);
        s.model->setEndpoint(endpoint());
        s.model->setApiKey(m_key);
        test::wait(s.model->runGetStarted());
        QCOMPARE(completed.size(), 1);
        // The model line is untouched, the key is replaced where it stood, and the endpoint, which
        // had no line yet, is added at the end. Both written values are quoted.
        QCOMPARE(readAll(s.credentials->configFilePath()),
                 "model: x\napi_key: \"" + m_key.toUtf8() + "\"\nendpoint: \"" + endpoint().toUtf8()
                         + "\"\n");
        QCOMPARE(s.stored->pairs.size(), 1);
        QVERIFY(!s.model->isSaving());

        // A home without the folder: it is made first.
        const QString fresh = m_dir.filePath(u"fresh/.morvane"_qs);
        Sheet t = sheet(fresh, false);
        t.model->setEndpoint(endpoint());
        t.model->setApiKey(m_key);
        test::wait(t.model->runGetStarted());
        // With no earlier lines to keep in place, the endpoint comes first and the key second, the
        // reverse of the edited file above.
        QCOMPARE(readAll(t.credentials->configFilePath()),
                 "endpoint: \"" + endpoint().toUtf8() + "\"\napi_key: \"" + m_key.toUtf8()
                         + "\"\n");
    }

    // Every way the save can fail: shown as "Save failed: …", nothing kept
    // by the application, no completion.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder is a file") << u"folder"_qs;
        QTest::newRow("file unreadable") << u"unreadable"_qs;
        QTest::newRow("folder read-only") << u"readonly"_qs;
        QTest::newRow("application store refuses") << u"store"_qs;
    }

    void saveFailures()
    {
        QFETCH(QString, fault);
        const QString root = m_dir.filePath(u"fault-"_qs + fault);
        const QString home = root + u"/.morvane"_qs;
        // Only the parent is made here; each fault then decides what, if anything, stands at the
        // home path.
        QVERIFY(QDir().mkpath(root));
        if (fault == u"folder"_qs) {
            QFile blocker(home);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (fault == u"unreadable"_qs) {
            // A folder where the file should be: it cannot be read, and the
            // engine's file is never replaced blindly.
            QVERIFY(QDir().mkpath(home + u"/config.yaml"_qs));
        } else if (fault == u"readonly"_qs) {
            // Permission bits do not stop the superuser, so the save would succeed and the row
            // would fail for the wrong reason.
            if (::geteuid() == 0)
                QSKIP("the superuser writes into a read-only folder");
            QVERIFY(QDir().mkpath(home));
            QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
        }
        // The engine runs only for the store fault, where the configuration save must succeed so
        // that the refusal comes from the application's store. The other faults sit in the file
        // route, which needs the engine away.
        Sheet s = sheet(home, fault == u"store"_qs);
        if (fault == u"store"_qs)
            s.stored->refusal = u"The keyring is locked"_qs;
        QSignalSpy completed(s.model.get(), &SetupSheetModel::completed);
        s.model->setEndpoint(endpoint());
        s.model->setApiKey(m_key);
        test::wait(s.model->runGetStarted());
        QCOMPARE(completed.size(), 0);
        QVERIFY(!s.model->isSaving());
        QVERIFY(!s.model->resultSucceeded());
        QVERIFY2(s.model->resultMessage().startsWith(u"Save failed: "_qs),
                 qPrintable(s.model->resultMessage()));
        // The prefix "Save failed: " is 13 characters long, so a longer message proves that a
        // reason follows it.
        QVERIFY(s.model->resultMessage().size() > 13);
        if (fault == u"readonly"_qs) // the temporary folder can go again
            QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The store's own words are passed on unchanged. In the other rows the configuration save
        // fails first, so the application's store must hold no pair.
        if (fault == u"store"_qs)
            QCOMPARE(s.model->resultMessage(), u"Save failed: The keyring is locked"_qs);
        else
            QVERIFY(s.stored->pairs.isEmpty());
    }

    void failedTestSavesNothing()
    {
        Sheet s = sheet(m_dir.filePath(u"failed"_qs));
        QSignalSpy completed(s.model.get(), &SetupSheetModel::completed);
        s.model->setEndpoint(endpoint());
        // The engine is running and could take the configuration, so an empty request list shows
        // that the failed health check stopped the save.
        s.model->setApiKey(u"mk_wrong"_qs);
        test::wait(s.model->runGetStarted());
        QCOMPARE(s.model->resultMessage(), u"Invalid API key"_qs);
        QCOMPARE(completed.size(), 0);
        QCOMPARE(m_engine.requests(u"/config"_qs).size(), 0);
        QVERIFY(s.stored->pairs.isEmpty());
    }

    // The sheet goes while its test or save waits: the task writes nothing
    // into it afterwards (ASan sees any late write) and stores nothing.
    void sheetGoesWhileATaskWaits_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("test") << false;
        QTest::newRow("save") << true;
    }

    // The delayed request decides where the task is caught: the health check for a test, the
    // engine's PATCH for a save. Either answer is held back for 800 ms.
    void sheetGoesWhileATaskWaits()
    {
        QFETCH(bool, saving);
        if (saving)
            m_engine.delayNext(u"PATCH"_qs, u"/config"_qs, 800);
        else
            m_cloud.script(u"GET"_qs, u"/health"_qs, 0, QByteArray(), 800);
        Sheet s = sheet(m_dir.filePath(u"gone"_qs));
        s.model->setEndpoint(endpoint());
        s.model->setApiKey(m_key);
        if (saving)
            s.model->getStarted();
        else
            s.model->test();
        // A save runs the health check first, so its flag comes up later and has to be waited for;
        // the testing flag is set as soon as test() returns.
        if (saving)
            QTRY_VERIFY_WITH_TIMEOUT(s.model->isSaving(), 20000);
        else
            QVERIFY(s.model->isTesting());
        s.model.reset();
        // 1500 ms is longer than the 800 ms delay, so the late answer falls due while the event
        // loop still runs and a task that had not stopped would show itself.
        QTest::qWait(1500);
        // The record outlives the model through its shared pointer, so a pair stored after the
        // sheet had gone would be seen here.
        QVERIFY(s.stored->pairs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSetupSheetModel)
#include "tst_setup_sheet_model.moc"
