// Browser sign-in against morvane-stub and orlo-stub, with a test opener in
// the browser's place: it reads the authorization address and requests its
// redirect_uri with a code and a state, as Google's page would.

#include "app/signin/AuthError.h"
#include "app/signin/AuthViewModel.h"
#include "app/signin/EngineCredentialHandOff.h"
#include "app/signin/OAuthLoopbackServer.h"
#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/CloudCredentials.h"
#include "engine/client/DaemonClient.h"
#include "platform/Defaults.h"
#include "platform/SecretStore.h"
#include "support/QueuedWork.h"
#include "support/RequestBodies.h"
#include "support/StubCloudProcess.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <map>
#include <mutex>
#include <set>

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubCloudProcess;
using vantor::test::StubEngineProcess;
using State = AuthViewModel::State;

namespace {

// Runs Google sign-in through AuthViewModel from its start to its final state and compares what it
// left behind: the requests recorded by the stubs, the key handed on, the keyring items and the
// defaults. The init function gives each test a new in-memory keyring, credentials, defaults and
// browser, and environment() ties them to the model. A test changes one of these pieces first,
// then signIn starts the attempt and waits for it to end. The keyring takes a lock in each of its
// methods and can be told to refuse writes to chosen items. The profile name tests use the same
// environment but need no browser.
class MemoryStore final : public platform::BlockingSecretStore
{
public:
    using Key = std::pair<QString, QString>;

    // An item that was never written gives nullopt, which differs from an item holding empty
    // bytes.
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        const std::lock_guard lock(mutex);
        const auto it = items.find({service, account});
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    void write(const QString &service, const QString &account, const QByteArray &secret) override
    {
        const std::lock_guard lock(mutex);
        // The refusal applies to one pair of service and account, so other items can still be
        // written. It is thrown before the assignment, so a value stored earlier stays as it was.
        if (failing.count({service, account}))
            throw platform::SecretStoreError(platform::SecretStoreError::Reason::locked,
                                             u"The keyring is locked"_qs);
        items[{service, account}] = secret;
    }
    void remove(const QString &service, const QString &account) override
    {
        const std::lock_guard lock(mutex);
        items.erase({service, account});
    }
    // Looks up an account under the app's service. It must not take the mutex itself, since read
    // locks it and a std::mutex can't be locked twice by one thread.
    std::optional<QString> item(const QString &account)
    {
        const std::optional<QByteArray> found = read(StoredCloudCredentials::appService, account);
        return found ? std::optional(QString::fromUtf8(*found)) : std::nullopt;
    }

    // Guards both containers inside the methods. The tests also fill items and failing directly
    // without it, which they do while no attempt is running.
    std::mutex mutex;
    std::map<Key, QByteArray> items;
    std::set<Key> failing;
};

// Text that isn't a JSON object gives an empty object, so a malformed body shows up as a failed
// comparison in the caller.
QJsonObject parsed(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// What the test's browser does with the authorization address: the query
// it sends back (the address's own state in place of "{state}"), or
// nothing at all.
struct Browser
{
    QString callbackQuery = u"code=g-code&state={state}"_qs;
    // When false, the address is still noted but no callback is sent, which leaves the attempt
    // waiting until it times out or is cancelled.
    bool responds = true;
    QList<QUrl> opened;
    QNetworkAccessManager network;

    void open(const QUrl &address)
    {
        // Noted before the check on responds, so tests can wait for the browser to be opened even
        // when it stays silent.
        opened.append(address);
        if (!responds)
            return;
        const QUrlQuery query(address);
        const QString state = query.queryItemValue(u"state"_qs, QUrl::FullyDecoded);
        QString callback = callbackQuery;
        // A query without the placeholder goes out unchanged, which is how a callback with no
        // state at all is made.
        callback.replace(u"{state}"_qs, state);
        const QUrl target(query.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded) + u"/?"_qs
                          + callback);
        // The request is sent from the event loop, after this function has returned. The listening
        // side is thus free to accept it, although it runs in the same process.
        QNetworkReply *reply = network.get(QNetworkRequest(target));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
};

// The texts are taken by value because a coroutine can outlive its caller's arguments, while its
// own copies last until it ends.
QCoro::Task<> handOffTo(int port, StoredCloudCredentials *credentials, QString endpoint,
                        QString key)
{
    EngineCredentialHandOff handOff;
    handOff.client = std::make_shared<DaemonClient>(port);
    handOff.credentials = credentials;
    // Awaited here and not simply returned, because handOff is a local of this coroutine and has
    // to stay alive until the push has finished.
    QCoro::Task<> pushing = handOff.pushCredentialsToEngine(endpoint, key);
    co_await std::move(pushing);
}

// An exception thrown in the coroutine body is kept in the task and comes out where the task is
// awaited, as a failed hand-off would. An empty function means success.
QCoro::Task<> pushed(std::function<void()> failure)
{
    if (failure)
        failure();
    co_return;
}

} // namespace

class TestBrowserSignIn : public QObject
{
    Q_OBJECT

    StubCloudProcess m_cloud;
    StubEngineProcess m_engine;
    // One folder lasts for the whole run, so the files of each test are kept apart by the number
    // in m_code.
    QTemporaryDir m_dir;
    // Declared before the credentials, which are built on this store, so that it is destroyed
    // after them.
    std::unique_ptr<MemoryStore> m_store;
    std::unique_ptr<StoredCloudCredentials> m_credentials;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<Browser> m_browser;
    // Pairs of endpoint and key that reached the recording hand-off. It stays empty when a test
    // uses the real one.
    QList<std::pair<QString, QString>> m_pushed;
    std::function<void()> m_pushFailure;
    // Raised by one in init. It goes into the file names and into the authorization code, and the
    // account name follows from that code, so each test signs in as someone new.
    int m_code = 0;

    // The slash at the end is removed because this text is compared exactly with the stored
    // endpoint and with the hint in error messages.
    QString endpoint() const { return m_cloud.baseUrl().toString(QUrl::StripTrailingSlash); }

    // The environment holds plain pointers to the fixture's current objects, so it has to be made
    // anew in each test and not kept past it. With realHandOff the key goes to the stub engine
    // over a client; otherwise it is just recorded.
    AuthViewModel::Environment environment(bool realHandOff = false)
    {
        AuthViewModel::Environment env;
        env.credentials = m_credentials.get();
        env.defaults = m_defaults.get();
        env.openUrl = [this](const QUrl &url) { m_browser->open(url); };
        if (realHandOff) {
            env.pushCredentials = [this](QString endpoint, QString key) {
                return handOffTo(m_engine.port(), m_credentials.get(), endpoint, key);
            };
        } else {
            env.pushCredentials = [this](QString endpoint, QString key) {
                // The pair is recorded before the failure is raised, so it is in the list even
                // when the hand-off then fails.
                m_pushed.append({endpoint, key});
                return pushed(m_pushFailure);
            };
        }
        // Shorter than the 15 seconds signIn waits, so a lost callback ends as an error of the
        // model with its own message, not as a bare timeout of the test.
        env.callbackTimeoutSeconds = 10;
        return env;
    }

    // Runs one attempt to its end (a state other than loading).
    void signIn(AuthViewModel &model)
    {
        QList<State> seen;
        // Connected before the start, because loading may be set and left again within the call
        // itself. The first state seen is then still loading.
        const QMetaObject::Connection watching = connect(&model, &AuthViewModel::stateChanged, this,
                                                         [&] { seen.append(model.state()); });
        model.startGoogleSignIn();
        // An attempt refused before any request may end before the start
        // returns; it still went through loading first.
        QCOMPARE(seen.value(0), State::loading);
        QTRY_VERIFY_WITH_TIMEOUT(model.state() != State::loading, 15000);
        // The lambda writes to a local list, and knownAccountKeepsItsKey calls this function twice
        // on one model, so the connection ends with the attempt.
        disconnect(watching);
    }

    // Adds the hint that errors carry when the endpoint is on this computer. Given an empty string
    // it returns the hint alone, which exchangeFailures uses to check how a message ends.
    QString hinted(const QString &message) const
    {
        return message + u" (endpoint: "_qs + endpoint()
                + u"; local Cloud Google OAuth may be missing)"_qs;
    }

    // The endpoint item is left out of this check because init itself puts it in the keyring. The
    // list of pushed keys says something just for the recording hand-off.
    void verifyNothingStored()
    {
        QVERIFY(m_pushed.isEmpty());
        QVERIFY(!m_store->item(StoredCloudCredentials::apiKeyAccount));
        QVERIFY(!m_defaults->string(u"userEmail"_qs));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cloud.start());
        QVERIFY(m_engine.start());
        // The path of the CA file is taken from the started stub and has to be set before the
        // first request to it.
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
    }

    void init()
    {
        // Requests and scripted answers left by an earlier test would falsify the counts here, so
        // both stubs are reset before each test and each data row.
        m_cloud.reset();
        m_engine.reset();
        m_store = std::make_unique<MemoryStore>();
        // The stub is this attempt's cloud.
        m_store->items[{StoredCloudCredentials::appService,
                        StoredCloudCredentials::endpointAccount}] = endpoint().toUtf8();
        // The number goes up in this statement, so the lines after it use the new value. The first
        // test has engine-1, defaults-1.ini and g-code-1.
        m_credentials = std::make_unique<StoredCloudCredentials>(
                m_dir.filePath(u"engine-%1"_qs.arg(++m_code)), *m_store,
                StoredCloudCredentials::Switches {false, true});
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"defaults-%1.ini"_qs.arg(m_code)));
        m_browser = std::make_unique<Browser>();
        // The call to arg fills %1 alone. The {state} part stays in the text until the browser
        // knows the state of the attempt.
        m_browser->callbackQuery = u"code=g-code-%1&state={state}"_qs.arg(m_code);
        m_pushed.clear();
        m_pushFailure = nullptr;
    }

    void googleSignInHandsTheKeyToTheEngine()
    {
        // The real hand-off is used here, so the key has to arrive at the stub engine and not just
        // in m_pushed.
        AuthViewModel model(environment(true));
        QSignalSpy changes(&model, &AuthViewModel::stateChanged);
        signIn(model);
        QCOMPARE(model.errorText(), QString());
        QCOMPARE(model.state(), State::idle);
        QCOMPARE(changes.size(), 2); // loading, then idle

        // The authorization address: Google's page with the items in order.
        QCOMPARE(m_browser->opened.size(), 1);
        const QUrl address = m_browser->opened.first();
        QCOMPARE(address.toString(QUrl::RemoveQuery),
                 AuthViewModel::defaultAuthorizationEndpoint().toString());
        const auto items = QUrlQuery(address).queryItems(QUrl::FullyDecoded);
        QStringList names;
        for (const auto &item : items)
            names.append(item.first);
        // The list is compared whole, so a missing, an extra or a moved item fails.
        QCOMPARE(names,
                 (QStringList {u"client_id"_qs, u"redirect_uri"_qs, u"response_type"_qs,
                               u"scope"_qs, u"access_type"_qs, u"prompt"_qs, u"state"_qs}));
        const QUrlQuery query(address);
        QCOMPARE(query.queryItemValue(u"client_id"_qs), u"stub-google-client-id"_qs);
        const QString redirect = query.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded);
        // The first part of the pattern covers ports 8000 to 8099 and the second adds 8100, the
        // same range that noFreePort occupies. The end anchor also rules out a path after the
        // port.
        QVERIFY2(QRegularExpression(u"^http://127\\.0\\.0\\.1:(80\\d\\d|8100)$"_qs)
                         .match(redirect)
                         .hasMatch(),
                 qPrintable(redirect));
        QCOMPARE(query.queryItemValue(u"scope"_qs, QUrl::FullyDecoded), u"email profile openid"_qs);
        QCOMPARE(query.queryItemValue(u"state"_qs).size(), 36);

        // The exchange carried the code, the redirect address and the id.
        const QJsonArray registers = m_cloud.requests(u"/api/v1/auth/register"_qs);
        // One code may be exchanged once. The redirect address in the body has to be the very one
        // from the authorization address, so the value read above is compared and not a fixed
        // text.
        QCOMPARE(registers.size(), 1);
        QCOMPARE(parsed(registers.first().toObject().value(u"body").toString()),
                 (QJsonObject {{u"provider"_qs, u"google"_qs},
                               {u"code"_qs, u"g-code-%1"_qs.arg(m_code)},
                               {u"redirect_uri"_qs, redirect},
                               {u"client_id"_qs, u"stub-google-client-id"_qs}}));
        // A new account's answer has no key: one was made with the token.
        const QJsonObject created = m_cloud.lastRequest(u"/api/v1/auth/api-keys"_qs);
        QVERIFY(test::requestHeaders(created)
                        .value(u"authorization")
                        .toString()
                        .startsWith(u"Bearer at_"));
        QCOMPARE(parsed(created.value(u"body").toString()),
                 (QJsonObject {{u"name"_qs, u"Vantor Dadeziz"_qs},
                               {u"description"_qs, u"Auto-created from Vantor Dadeziz login"_qs}}));

        // That key reached the engine and the stores.
        const std::optional<QString> key = m_store->item(StoredCloudCredentials::apiKeyAccount);
        // The key is read from the keyring first and then compared with what the engine got, which
        // proves that both hold the same one.
        QVERIFY(key && key->startsWith(u"mk_"));
        const QJsonObject adopted = m_engine.lastRequest(u"/local/auth/adopt-key"_qs);
        QCOMPARE(parsed(adopted.value(u"body").toString()).value(u"api_key").toString(), *key);
        QCOMPARE(m_store->item(StoredCloudCredentials::endpointAccount), std::optional(endpoint()));
        QCOMPARE(m_defaults->string(u"userEmail"_qs),
                 std::optional(u"google-g-code-%1@example.test"_qs.arg(m_code)));
        QCOMPARE(m_defaults->string(u"userName"_qs),
                 std::optional(u"google-g-code-%1"_qs.arg(m_code)));
        QCOMPARE(m_defaults->string(u"userPlanTier"_qs), std::optional(u"free"_qs));
        // The listener is gone once the attempt has ended, so its port is free for the next one.
        QVERIFY(!model.loopbackServer());
    }

    void knownAccountKeepsItsKey()
    {
        // The second sign-in of the same Google identity: its answer has the
        // key, so none is created.
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.errorText(), QString());
        QCOMPARE(model.state(), State::idle);
        // The key from the first sign-in. Both attempts send the same code, since m_code does not
        // change within a test, and so they belong to one account.
        const QString first = m_pushed.value(0).second;
        // Forgets the creation of the key in the first attempt, so the check for an empty list at
        // the end speaks of the second attempt alone.
        m_cloud.clearRequests();
        signIn(model);
        QCOMPARE(model.state(), State::idle);
        QCOMPARE(m_pushed.size(), 2);
        QCOMPARE(m_pushed.at(1).second, first);
        QVERIFY(m_cloud.requests(u"/api/v1/auth/api-keys"_qs).isEmpty());
    }

    void callbackOutcomes_data()
    {
        QTest::addColumn<QString>("callback");
        QTest::addColumn<QString>("message");
        QTest::newRow("denied") << u"error=access_denied&state={state}"_qs
                                << u"Google login denied: access_denied"_qs;
        // A refusal that carries no state is reported as a mismatch and not as a denial, so the
        // state has to be checked before the error is read.
        QTest::newRow("denied without state")
                << u"error=access_denied"_qs << u"OAuth state mismatch"_qs;
        // If the state were abc, the callback would carry abcx. A comparison that only looked at
        // the beginning would let it through.
        QTest::newRow("state off by one character")
                << u"code=c&state={state}x"_qs << u"OAuth state mismatch"_qs;
        QTest::newRow("no code") << u"state={state}"_qs << u"Missing authorization code"_qs;
    }
    void callbackOutcomes()
    {
        QFETCH(QString, callback);
        QFETCH(QString, message);
        m_browser->callbackQuery = callback;
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.state(), State::error);
        QCOMPARE(model.errorText(), message);
        // Nothing went to the cloud's exchange, the engine or the stores.
        QVERIFY(m_cloud.requests(u"/api/v1/auth/register"_qs).isEmpty());
        verifyNothingStored();
    }

    void exchangeFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusal with a message")
                << 401 << QByteArray(R"({"error":"invalid_grant","message":"Code expired"})")
                << u"Code expired"_qs;
        QTest::newRow("refusal without JSON")
                << 401 << QByteArray("<html>no</html>") << u"Login failed (HTTP 401)"_qs;
        QTest::newRow("refusal without message")
                << 401 << QByteArray(R"({"error":"invalid_grant"})")
                << u"Login failed (HTTP 401)"_qs;
        // The status is a success but one required field is absent. The expected text ends in a
        // colon and a space, which tells the test to compare the start, the field's name and the
        // hint, since the wording between them isn't fixed here.
        QTest::newRow("answer without refresh_token")
                << 200 << QByteArray(R"({"user_id":"u","tenant_id":"t","access_token":"a",
                    "expires_in":1,"api_key":"k","is_new_user":false,
                    "user":{"email":"e@x.test","username":"e"}})")
                << u"Login failed: "_qs;
    }
    void exchangeFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // Replaces the stub's normal answer for this one address. The sign-in steps before it
        // still get real answers.
        m_cloud.script(u"POST"_qs, u"/api/v1/auth/register"_qs, status, body);
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.state(), State::error);
        // The stub is on this computer: every such message gets the hint.
        if (message.endsWith(u": "))
            QVERIFY2(model.errorText().startsWith(message)
                             && model.errorText().contains(u"refresh_token")
                             && model.errorText().endsWith(hinted(QString())),
                     qPrintable(model.errorText()));
        else
            QCOMPARE(model.errorText(), hinted(message));
        verifyNothingStored();
    }

    void clientIdUnavailable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"x"})");
        // An id made of spaces and a line break has to count as missing, just like an absent one.
        QTest::newRow("blank id") << 200 << QByteArray(R"({"google_dadeziz_client_id":"  \n"})");
        QTest::newRow("no id") << 200 << QByteArray(R"({})");
    }
    void clientIdUnavailable()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_cloud.script(u"GET"_qs, u"/api/v1/auth/config"_qs, status, body);
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.errorText(), AuthError(AuthError::Case::loginConfigUnavailable).message());
        // The comparison above ties the text to its error case, and this one pins the wording
        // itself.
        QCOMPARE(model.errorText(), qtTrId("无法获取登录配置,请稍后重试"));
        // Without a client id there is no address to open, so the attempt must end before the
        // browser is reached.
        QVERIFY(m_browser->opened.isEmpty());
    }

    void secondPressWhileLoadingIsIgnored()
    {
        // A silent browser keeps the attempt in loading for as long as the test needs it.
        m_browser->responds = false;
        AuthViewModel model(environment());
        model.startGoogleSignIn();
        model.startGoogleSignIn();
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 20000);
        // Pressing again is tried at two moments: right after the start, and here once the browser
        // is open. An unchanged generation shows that the later press began no new attempt.
        const quint64 attempt = model.attemptGeneration();
        model.startGoogleSignIn();
        QCOMPARE(model.attemptGeneration(), attempt);
        // Lets work that a wrongly accepted press had queued come to light before the counts are
        // compared.
        test::runQueuedWork();
        QCOMPARE(m_browser->opened.size(), 1);
        QCOMPARE(m_cloud.requests(u"/api/v1/auth/config"_qs).size(), 1);
        model.cancel();
    }

    void noCallbackTimesOut()
    {
        m_browser->responds = false;
        auto env = environment();
        // One second in place of the usual ten keeps the test short and is well within the wait of
        // signIn.
        env.callbackTimeoutSeconds = 1;
        AuthViewModel model(env);
        signIn(model);
        QCOMPARE(model.errorText(), u"Login failed: Authentication timed out"_qs);
        QVERIFY(!model.loopbackServer());
        verifyNothingStored();
    }

    void noFreePort()
    {
        // The sockets are kept until the test returns. If they were let go earlier, the ports
        // would be free again when the model looks for one.
        std::vector<std::unique_ptr<QTcpServer>> held;
        // Both ends are included, which makes 101 ports.
        for (quint32 port = 8000; port <= 8100; ++port) {
            auto server = std::make_unique<QTcpServer>();
            // A port another program on the machine holds is taken as well.
            if (server->listen(QHostAddress::LocalHost, quint16(port)))
                held.push_back(std::move(server));
            else
                QCOMPARE(server->serverError(), QAbstractSocket::AddressInUseError);
        }
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.errorText(),
                 u"Login failed: No available port for OAuth callback (8000-8100 all in use)"_qs);
        QVERIFY(m_browser->opened.isEmpty());
    }

    // A sign-out while the browser is open: the callback that comes later
    // finds nobody listening and changes nothing.
    void cancelledAttemptIsDropped()
    {
        m_browser->responds = false;
        AuthViewModel model(environment());
        model.startGoogleSignIn();
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 20000);
        QVERIFY(model.loopbackServer());
        // Read before the cancel, since the server is gone afterwards and the port couldn't be
        // asked for.
        const quint16 port = model.loopbackServer()->actualPort();
        model.cancel();
        QCOMPARE(model.state(), State::idle);
        // Gives anything left of the dropped attempt time to act before the checks that nothing
        // changed.
        QTest::qWait(100);
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        // The connection itself has to fail, which shows that the listener was closed and not
        // merely told to ignore the callback.
        QVERIFY(!late.waitForConnected(1000));
        QCOMPARE(model.state(), State::idle);
        QVERIFY(m_cloud.requests(u"/api/v1/auth/register"_qs).isEmpty());
        verifyNothingStored();
    }

    void unencryptedEndpointIsRefused()
    {
        // Replaces the stub's address set by init. The scheme is plain http and the host is not
        // this computer, and the attempt must end before a browser is opened.
        m_store->items[{StoredCloudCredentials::appService,
                        StoredCloudCredentials::endpointAccount}] = "http://cloud.example.test";
        AuthViewModel model(environment());
        signIn(model);
        QVERIFY2(model.errorText().startsWith(u"Login failed: "), qPrintable(model.errorText()));
        QVERIFY(model.errorText().contains(u"http://cloud.example.test"));
        QVERIFY(m_browser->opened.isEmpty());
        verifyNothingStored();
    }

    void handOffFailure()
    {
        // The error has the form the daemon client throws, and its message is what the user must
        // see after the prefix.
        m_pushFailure = [] {
            throw DaemonAuthError::daemon(u"invalid_api_key"_qs, u"The key was refused"_qs, 400);
        };
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.errorText(), hinted(u"Login failed: The key was refused"_qs));
        // The keyring must not hold a key the engine refused. The shared check for nothing stored
        // can't be used here, because the recording hand-off notes the pair before it throws.
        QVERIFY(!m_store->item(StoredCloudCredentials::apiKeyAccount));
        QVERIFY(!m_defaults->string(u"userEmail"_qs));
    }

    // A key the keyring refused would be gone at the next start.
    void storeFailureFailsTheAttempt()
    {
        // Just the key's item refuses to be written. The endpoint can still be read, so the
        // attempt gets as far as storing the key.
        m_store->failing.insert(
                {StoredCloudCredentials::appService, StoredCloudCredentials::apiKeyAccount});
        AuthViewModel model(environment());
        signIn(model);
        QCOMPARE(model.state(), State::error);
        QVERIFY2(model.errorText().startsWith(u"Login failed: "), qPrintable(model.errorText()));
        // The account's address must not be left in the defaults, or the app would show someone as
        // signed in without a stored key.
        QVERIFY(!m_defaults->string(u"userEmail"_qs));
    }

    void updateProfileName()
    {
        const QString key = m_cloud.addAccount(u"name%1@example.test"_qs.arg(m_code), u"pw"_qs);
        m_store->items[{StoredCloudCredentials::appService,
                        StoredCloudCredentials::apiKeyAccount}] = key.toUtf8();
        // The blanks and the line break around the name are there to be trimmed. The result, the
        // defaults and the request body must each have the trimmed form.
        const QString name =
                test::wait(AuthViewModel::updateProfileName(u"  Ann Lee \n"_qs, environment()));
        QCOMPARE(name, u"Ann Lee"_qs);
        QCOMPARE(m_defaults->string(u"userDisplayName"_qs), std::optional(u"Ann Lee"_qs));
        const QJsonObject sent = m_cloud.lastRequest(u"/api/v1/auth/me"_qs);
        QCOMPARE(sent.value(u"method").toString(), u"PATCH"_qs);
        QCOMPARE(parsed(sent.value(u"body").toString()),
                 (QJsonObject {{u"name"_qs, u"Ann Lee"_qs}}));
        QCOMPARE(test::requestHeaders(sent).value(u"x-api-key").toString(), key);
    }

    void updateProfileNameUsesTheFileKeyBehindAMask()
    {
        const QString key = m_cloud.addAccount(u"mask%1@example.test"_qs.arg(m_code), u"pw"_qs);
        // The keyring holds a mask of asterisks in place of a key. It must not be sent as one, so
        // the key from the config file written next has to be used.
        m_store->items[{StoredCloudCredentials::appService,
                        StoredCloudCredentials::apiKeyAccount}] = "***";
        m_credentials->writeConfigFile(u"api_key: "_qs + key + u"\n"_qs);
        m_cloud.script(u"PATCH"_qs, u"/api/v1/auth/me"_qs, 200,
                       R"({"user_id":"u","email":"e@x.test","username":"e"})");
        const QString name = test::wait(AuthViewModel::updateProfileName(u"Bo"_qs, environment()));
        // An answer without a name: the name asked for is in effect.
        QCOMPARE(name, u"Bo"_qs);
        QCOMPARE(test::requestHeaders(m_cloud.lastRequest(u"/api/v1/auth/me"_qs))
                         .value(u"x-api-key")
                         .toString(),
                 key);
    }

    void updateProfileNameFailures()
    {
        // Returns the case of the AuthError thrown, or nullopt when the call succeeds, so a
        // missing failure shows as a failed comparison. The environment is made on each call and
        // works on the keyring as it is then.
        auto failure = [this](const QString &name) -> std::optional<AuthError::Case> {
            try {
                test::wait(AuthViewModel::updateProfileName(name, environment()));
            } catch (const AuthError &error) {
                return error.errorCase();
            }
            return std::nullopt;
        };
        // No key is stored at this point either, so this result also shows that the name is
        // checked before the credentials.
        QCOMPARE(failure(u" \n "_qs), std::optional(AuthError::Case::invalidProfileName));
        QCOMPARE(failure(u"Ann"_qs), std::optional(AuthError::Case::missingCredentials));
        // Now the endpoint is missing as well as the key, and the endpoint is what gets reported,
        // so it is looked at first.
        m_store->items.clear();
        QCOMPARE(failure(u"Ann"_qs), std::optional(AuthError::Case::invalidURL));
        // The three failures above are found locally, so the cloud must not have heard of them.
        QVERIFY(m_cloud.requests(u"/api/v1/auth/me"_qs).isEmpty());

        m_store->items[{StoredCloudCredentials::appService,
                        StoredCloudCredentials::endpointAccount}] = endpoint().toUtf8();
        // A key in the keyring that the stub has no account for. This time the request does go out
        // and the failure comes from the answer.
        m_store->items[{StoredCloudCredentials::appService,
                        StoredCloudCredentials::apiKeyAccount}] = "mk_unknown";
        // Written out instead of using the lambda because the message is compared too, and the
        // lambda keeps just the case.
        try {
            test::wait(AuthViewModel::updateProfileName(u"Ann"_qs, environment()));
            QFAIL("no failure");
        } catch (const AuthError &error) {
            QCOMPARE(error.errorCase(), AuthError::Case::profileUpdateFailed);
            QCOMPARE(error.message(), u"Invalid credentials"_qs);
        }
    }
};

// Nothing here draws a window, so a core application is enough. Its event loop still carries the
// network traffic and the timers.
QTEST_GUILESS_MAIN(TestBrowserSignIn)
#include "tst_browser_sign_in.moc"
