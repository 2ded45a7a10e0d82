// The engine sign-in session, the e-mail form model and the hand-off of a
// fresh credential, against orlo-stub and without it.

#include "app/signin/DaemonAuthSession.h"
#include "app/signin/EngineCredentialHandOff.h"
#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/CloudCredentials.h"
#include "engine/client/DaemonClient.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/SecretStore.h"

#include "support/FreePort.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using test::StubEngineProcess;
using test::wait;
using FormState = EmailAuthViewModel::FormState;

namespace {

// Fills in just the state and the stamp. Leaving the stamp out gives an empty one, which the
// session treats apart: it is applied without being compared, as stampRule shows.
AuthSnapshot snapshot(AuthState state, const QString &stamp = {})
{
    AuthSnapshot out;
    out.state = state;
    out.updatedAt = stamp;
    return out;
}

// No secret store in these tests: only the file is written.
class NoStore final : public platform::BlockingSecretStore
{
public:
    // Answers that nothing is stored, so whatever a test later finds about a credential has to
    // come from the config file or from the requests the stub recorded.
    std::optional<QByteArray> read(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void write(const QString &, const QString &, const QByteArray &) override { }
    void remove(const QString &, const QString &) override { }
};

} // namespace

// One stub process and one temporary directory serve the whole run, while sessions, streams and
// forms are built afresh inside the tests. The slots in the first part feed snapshots straight
// into a session; the later ones send real requests to the stub or to a closed port.
class TestSignInSession : public QObject
{
    Q_OBJECT

private:
    StubEngineProcess m_stub;
    // Lives as long as the test object, so the rows of a data-driven test see each other's files.
    // Tests that write here use their own names below it.
    QTemporaryDir m_dir;
    // Builds a new client per call, with the port read at that moment, so it may be called only
    // once the stub has started.
    std::shared_ptr<DaemonClient> client() const
    {
        return std::make_shared<DaemonClient>(m_stub.port());
    }
    // Returns a stream that has not been started. Sessions get it as a raw pointer, so the caller
    // must declare the stream before the session: locals are destroyed in reverse order, and the
    // stream then outlives its user.
    std::unique_ptr<EventStreamClient> events() const
    {
        return std::make_unique<EventStreamClient>(m_stub.baseUrl(), u"test-device"_qs,
                                                   platform::Clock::system());
    }
    void script(const QByteArray &body)
    {
        m_stub.controlCall("POST", u"/control/auth/script"_qs, body);
    }
    // Creates an account that can sign in. Registration alone leaves it pending verification, so a
    // control call stands in for the mailed confirmation. The registration is awaited first
    // because the account must exist before that call names it.
    void registerVerified(const QString &email, const QString &password)
    {
        wait(client()->registerAccount(email, password));
        m_stub.controlCall("POST", u"/control/auth/verify"_qs,
                           QJsonDocument(QJsonObject {{u"email"_qs, email}}).toJson());
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip all the test functions, so a stub that does not start
    // shows up as one failure.
    void initTestCase() { QVERIFY(m_stub.start()); }
    // Qt Test runs this before each test function and again before each data row. Tests that
    // expect exactly one request on a route depend on starting from a reset stub.
    void init()
    {
        m_stub.reset();
        script(R"({"login_steps":[],"adopt_key":"ok","step_delay_ms":150})");
        // Awaited, so that no sign-out is still under way when the test body begins.
        wait(client()->signOutFull());
    }

    // ---- The session's own rules, without an engine.

    void stampRule()
    {
        // Neither a client nor a stream is needed to apply snapshots, which lets the stamp rule be
        // checked with no engine involved.
        DaemonAuthSession session(nullptr, nullptr);
        QSignalSpy changed(&session, &DaemonAuthSession::snapshotChanged);
        // A route result and its event with the same stamp: once.
        session.apply(snapshot(AuthState::LoggingIn, u"s1"_qs));
        session.apply(snapshot(AuthState::LoggingIn, u"s1"_qs));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(session.appliedCount(), 1u);
        // An older stamp is applied: stamps are compared, never ordered.
        session.apply(snapshot(AuthState::SignedOut, u"s0"_qs));
        QCOMPARE(session.observedState(), AuthState::SignedOut);
        // Empty stamps are always applied.
        session.apply(snapshot(AuthState::LoggingIn));
        // This stamp equals the one before it, as both are empty, yet the snapshot is applied.
        // Equality therefore counts as a repeat only for stamps that hold something.
        session.apply(snapshot(AuthState::BootstrappingKey));
        QCOMPARE(session.observedState(), AuthState::BootstrappingKey);
        // Five calls, four applied: s1, s0 and the two without a stamp; the second s1 was dropped.
        // The last empty stamp also replaced s0 as the one remembered.
        QCOMPARE(session.appliedCount(), 4u);
        QCOMPARE(session.lastSeenUpdatedAt(), QString());
    }

    // The caller notes appliedCount before sending a request and hands it back with the answer.
    // The session can then tell whether events overtook that answer while it was on its way.
    void routeResultAfterItsLaterEventsIsDropped()
    {
        DaemonAuthSession session(nullptr, nullptr);
        // Before and after its event: one consistent snapshot either way.
        const quint64 sent = session.appliedCount();
        session.apply(snapshot(AuthState::LoggingIn, u"a"_qs));        // event
        session.apply(snapshot(AuthState::BootstrappingKey, u"b"_qs)); // event
        // The count went from 0 to 2 since the request, so the answer is stale. The stamp rule
        // alone would not catch it: the last stamp is b, so a looks new and would take the session
        // back to LoggingIn.
        QVERIFY(!session.applyRouteResult(snapshot(AuthState::LoggingIn, u"a"_qs), sent));
        QCOMPARE(session.observedState(), AuthState::BootstrappingKey);

        const quint64 again = session.appliedCount();
        // Nothing was applied since the count was noted, so this answer is taken and the count
        // goes from 2 to 3. The event that follows has the same stamp c and is dropped, leaving 3.
        QVERIFY(session.applyRouteResult(snapshot(AuthState::SignedIn, u"c"_qs), again));
        session.apply(snapshot(AuthState::SignedIn, u"c"_qs)); // its event, after it
        QCOMPARE(session.appliedCount(), again + 1);
        // A reset in between drops a result that was on its way.
        const quint64 beforeReset = session.appliedCount();
        session.reset();
        // No event came in between here, so the reset by itself has to make the noted count
        // invalid. Otherwise a late answer could bring back a session that was just cleared.
        QVERIFY(!session.applyRouteResult(snapshot(AuthState::SignedIn, u"d"_qs), beforeReset));
        QVERIFY(!session.snapshot());
    }

    // A cycle belongs to the change into SignedIn, not to each snapshot that says SignedIn. Stamp
    // 3 is new but changes no state, so the count stays at 1; signing out and in again makes it 2.
    void transportCycleOnEnteringSignedIn()
    {
        auto stream = events();
        DaemonAuthSession session(nullptr, stream.get());
        session.apply(snapshot(AuthState::BootstrappingKey, u"1"_qs));
        QCOMPARE(session.transportCycles(), 0);
        session.apply(snapshot(AuthState::SignedIn, u"2"_qs));
        session.apply(snapshot(AuthState::SignedIn, u"3"_qs));
        QCOMPARE(session.transportCycles(), 1);
        // The test never starts the stream itself, so it can be running only through what the
        // session did. The start is not immediate, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(stream->isRunning(), 20000);
        session.apply(snapshot(AuthState::SignedOut, u"4"_qs));
        session.apply(snapshot(AuthState::SignedIn, u"5"_qs));
        QCOMPARE(session.transportCycles(), 2);
        stream->shutdown();
    }

    // Applying a snapshot also makes sure there is a subscription. Once the stream ends it, the
    // next snapshot opens a new one, and the generation number tells the two apart.
    void subscriptionEndsAndIsRenewed()
    {
        auto stream = events();
        DaemonAuthSession session(nullptr, stream.get());
        session.apply(snapshot(AuthState::SignedOut, u"1"_qs));
        QVERIFY(session.isSubscribed());
        QCOMPARE(session.subscriptionGeneration(), 1);
        stream->shutdown();
        // The session learns of the end through the event loop, not within shutdown(), so this has
        // to be polled. Applying the next snapshot too early would find the old subscription still
        // in place and renew nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!session.isSubscribed(), 20000);
        session.apply(snapshot(AuthState::SignedOut, u"2"_qs));
        QVERIFY(session.isSubscribed());
        QCOMPARE(session.subscriptionGeneration(), 2);
    }

    // A reset forgets the snapshot, the stamp and the subscription, but keeps the legacy mode and
    // the generation number. Since that number is not set back, the next subscription gets 2 and
    // cannot be mistaken for the first.
    void resetWhileSubscribed()
    {
        auto stream = events();
        DaemonAuthSession session(nullptr, stream.get());
        session.setLegacyMode(true);
        session.apply(snapshot(AuthState::SignedIn, u"x"_qs));
        QVERIFY(session.isSubscribed());
        session.reset();
        QVERIFY(!session.isSubscribed());
        QVERIFY(!session.snapshot());
        QCOMPARE(session.lastSeenUpdatedAt(), QString());
        QVERIFY(session.legacyMode());
        QCOMPARE(session.subscriptionGeneration(), 1);
        // The stamp was forgotten: the same snapshot applies again.
        session.apply(snapshot(AuthState::SignedIn, u"x"_qs));
        QVERIFY(session.snapshot());
        QCOMPARE(session.subscriptionGeneration(), 2);
        stream->shutdown();
    }

    // ---- Against the stand-in engine.

    void bootstrap_data()
    {
        // Status 0 means that no failure is queued and the stub answers by itself.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<bool>("hasSnapshot");
        QTest::newRow("answers") << 0 << QByteArray() << false << true;
        // Legacy mode needs both the 503 and this error code. The last row has the same status
        // with another code and must leave the mode off, as must a 404.
        QTest::newRow("503 platform_unsupported")
                << 503 << QByteArray(R"({"error":"platform_unsupported"})") << true << false;
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"not_found"})") << false << false;
        QTest::newRow("503 otherwise")
                << 503 << QByteArray(R"({"error":"busy"})") << false << false;
    }

    void bootstrap()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, legacy);
        QFETCH(bool, hasSnapshot);
        if (status)
            m_stub.failNext(u"GET"_qs, u"/local/auth/state"_qs, status, body);
        auto stream = events();
        DaemonAuthSession session(client(), stream.get());
        // Refusals do not surface as exceptions here: bootstrap() completes in all the rows, and
        // the outcome is read from the session.
        wait(session.bootstrap());
        QCOMPARE(session.legacyMode(), legacy);
        QCOMPARE(session.snapshot().has_value(), hasSnapshot);
        // Expected after failed answers too, so that a state missed at the start can still arrive
        // as an event.
        QVERIFY(session.isSubscribed());
        stream->shutdown();
    }

    // An engine that cannot be reached says nothing about what it supports, so legacy mode stays
    // off. The subscription is set up all the same, ready for an engine that comes up later.
    void bootstrapWithoutEngine()
    {
        auto stream = events();
        DaemonAuthSession session(std::make_shared<DaemonClient>(vantor::test::closedPort()),
                                  stream.get());
        wait(session.bootstrap());
        QVERIFY(!session.legacyMode());
        QVERIFY(!session.snapshot());
        QVERIFY(session.isSubscribed());
        stream->shutdown();
    }

    void scriptedSignInArrivesAsEvents()
    {
        // The account is registered in lower case and without spaces, while the form below is
        // given the address with both. The sign-in must still find it.
        registerVerified(u"steps@example.com"_qs, u"password1"_qs);
        script(R"({"login_steps":["logging_in","bootstrapping_key","signed_in"],)"
               R"("step_delay_ms":150})");
        auto stream = events();
        stream->start();
        DaemonAuthSession session(client(), stream.get());
        wait(session.bootstrap());
        QTRY_VERIFY_WITH_TIMEOUT(stream->lastEventID().has_value() || session.isSubscribed(),
                                 20000);
        // Recording begins after bootstrap(), so the snapshot fetched there does not appear in the
        // list.
        QList<AuthState> seen;
        connect(&session, &DaemonAuthSession::snapshotChanged, this,
                [&] { seen.append(session.observedState()); });
        EmailAuthViewModel form(session.client(), &session);
        wait(form.signIn(u" Steps@Example.com "_qs, u"password1"_qs));
        QCOMPARE(form.signInState(), FormState::idle());
        // The form is idle as soon as the login request is answered, but the scripted steps follow
        // 150 ms apart, so the final state has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(session.observedState(), AuthState::SignedIn, 10000);
        // Exactly three entries: the login answer and the event for the same step must not both be
        // applied, or a state would appear twice.
        QCOMPARE(seen,
                 (QList<AuthState> {AuthState::LoggingIn, AuthState::BootstrappingKey,
                                    AuthState::SignedIn}));
        QCOMPARE(session.transportCycles(), 1);
        QVERIFY(session.snapshot()->user);
        QCOMPARE(session.snapshot()->user->email, u"steps@example.com"_qs);
        stream->shutdown();
    }

    // ---- The form model.

    void signInFailures_data()
    {
        // Status 0 lets the stub judge the login itself. The other rows show where the text comes
        // from: a message in the body is passed on, a known code without one gets a fixed
        // sentence, and a body with no code falls back to server_error with the HTTP status in the
        // text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << 0 << QByteArray() << u"invalid_credentials"_qs
                                        << u"Wrong e-mail or password."_qs;
        QTest::newRow("401 without a body") << 401 << QByteArray("{}") << u"server_error"_qs
                                            << u"Authentication request failed (HTTP 401)"_qs;
        QTest::newRow("503 platform_unsupported")
                << 503 << QByteArray(R"({"error":"platform_unsupported"})")
                << u"platform_unsupported"_qs << u"Email login is not available on this system."_qs;
        QTest::newRow("rate limited")
                << 429 << QByteArray(R"({"error":"rate_limited","message":"Slow"})")
                << u"rate_limited"_qs << u"Slow"_qs;
    }

    void signInFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        if (status)
            m_stub.failNext(u"POST"_qs, u"/local/auth/login"_qs, status, body);
        DaemonAuthSession session(client(), nullptr);
        // Plants a known stamp, so that the last check can prove a failed sign-in left the
        // session's snapshot alone.
        session.apply(snapshot(AuthState::SignedOut, u"before"_qs));
        EmailAuthViewModel form(session.client(), &session);
        wait(form.signIn(u"nobody@example.com"_qs, u"wrong-password"_qs));
        QCOMPARE(form.signInState(), FormState::error(code, message));
        QCOMPARE(session.lastSeenUpdatedAt(), u"before"_qs);
    }

    void signInWithoutEngineIsANetworkError()
    {
        DaemonAuthSession session(std::make_shared<DaemonClient>(vantor::test::closedPort()),
                                  nullptr);
        EmailAuthViewModel form(session.client(), &session);
        wait(form.signIn(u"a@b.c"_qs, u"x"_qs));
        QCOMPARE(form.signInState().kind, FormState::Kind::error);
        // A failed connection has no HTTP status or body to take a code from, so the form supplies
        // its own. The wording is not pinned, only that there is some.
        QCOMPARE(form.signInState().code, u"network"_qs);
        QVERIFY(!form.signInState().message.isEmpty());
    }

    void aSecondSubmitWhileSubmittingIsIgnored()
    {
        // Holds the first login open for 300 ms, long enough for the second submit to fall inside
        // it.
        m_stub.delayNext(u"POST"_qs, u"/local/auth/login"_qs, 300);
        DaemonAuthSession session(client(), nullptr);
        EmailAuthViewModel form(session.client(), &session);
        auto first = form.signIn(u"x@y.z"_qs, u"p"_qs);
        // Checked before the event loop runs again: signIn() must enter the submitting state
        // within the call itself, or a quick second click would slip through.
        QVERIFY(form.signInState().isSubmitting());
        auto second = form.signIn(u"x@y.z"_qs, u"p"_qs);
        // The ignored submit still returns a task that completes. The single recorded request
        // shows it sent nothing, and the first submit's error still reaches the form.
        wait(std::move(second));
        wait(std::move(first));
        QCOMPARE(m_stub.requests(u"/local/auth/login"_qs).size(), 1);
        QCOMPARE(form.signInState().code, u"invalid_credentials"_qs);
    }

    // Order matters to whoever watches the form: once it turns idle, the session must already hold
    // the new state. The slot therefore notes the form's state at the moment the snapshot is
    // applied.
    void signUpAppliesBeforeIdle()
    {
        DaemonAuthSession session(client(), nullptr);
        EmailAuthViewModel form(session.client(), &session);
        // Stays empty if the signal never comes, which makes the comparison below fail instead of
        // passing on a default state.
        std::optional<FormState> stateAtApply;
        connect(&session, &DaemonAuthSession::snapshotChanged, this,
                [&] { stateAtApply = form.signUpState(); });
        wait(form.signUp(u"new@example.com"_qs, u"password1"_qs, QString()));
        QCOMPARE(stateAtApply, std::optional(FormState::submitting()));
        QCOMPARE(form.signUpState(), FormState::idle());
        QCOMPARE(session.observedState(), AuthState::PendingVerification);
        const QJsonObject body =
                QJsonDocument::fromJson(m_stub.lastRequest(u"/local/auth/register"_qs)
                                                .value(u"body"_qs)
                                                .toString()
                                                .toUtf8())
                        .object();
        // An empty name is left out of the request rather than sent as an empty string.
        QVERIFY(!body.contains(u"name"_qs));
    }

    void forgotPasswordPassesTheAddressSent()
    {
        DaemonAuthSession session(client(), nullptr);
        EmailAuthViewModel form(session.client(), &session);
        QSignalSpy sent(&form, &EmailAuthViewModel::forgotPasswordSent);
        QSignalSpy applied(&session, &DaemonAuthSession::snapshotChanged);
        wait(form.forgotPassword(u" Who@Example.com "_qs));
        QCOMPARE(form.forgotState(), FormState::idle());
        QCOMPARE(sent.count(), 1);
        // The signal carries the address as typed, with its spaces and capitals, not a tidied form
        // of it.
        QCOMPARE(sent.first().first().toString(), u" Who@Example.com "_qs);
        // Asking for a reset mail does not change who is signed in, so the session must not see a
        // snapshot.
        QCOMPARE(applied.count(), 0);
        m_stub.failNext(u"POST"_qs, u"/local/auth/forgot-password"_qs, 429,
                        R"({"error":"rate_limited","message":"Later"})");
        wait(form.forgotPassword(u"who@example.com"_qs));
        QCOMPARE(form.forgotState(), FormState::error(u"rate_limited"_qs, u"Later"_qs));
        QCOMPARE(sent.count(), 1);
    }

    // Resetting an idle form changes nothing, the first error notifies, its repeat does not, and
    // the new message c does. That makes 2, and shows that the message takes part in the
    // comparison and not just the code.
    void equalStateDoesNotNotify()
    {
        EmailAuthViewModel form(nullptr, nullptr);
        QSignalSpy changed(&form, &EmailAuthViewModel::signInStateChanged);
        form.resetSignInState();
        form.setSignInState(FormState::error(u"a"_qs, u"b"_qs));
        form.setSignInState(FormState::error(u"a"_qs, u"b"_qs));
        form.setSignInState(FormState::error(u"a"_qs, u"c"_qs));
        QCOMPARE(changed.count(), 2);
    }

    void cooldown()
    {
        // Time moves only through advance(), so the test does not really wait. The clock is
        // declared before the form because the form works with a pointer to it.
        platform::ManualClock clock;
        EmailAuthEnvironment env;
        env.clock = &clock;
        EmailAuthViewModel form(nullptr, nullptr, env);
        QSignalSpy changed(&form, &EmailAuthViewModel::resendCooldownSecondsChanged);
        form.startResendCooldown(60);
        QCOMPARE(form.resendCooldownSeconds(), 60);
        clock.advance(10000);
        QCOMPARE(form.resendCooldownSeconds(), 50);
        // A second cooldown restarts the count; one countdown runs.
        form.startResendCooldown(60);
        QCOMPARE(form.resendCooldownSeconds(), 60);
        // One pending call means the first countdown was replaced. Had both gone on, the seconds
        // would drop twice as fast.
        QCOMPARE(clock.pendingCalls(), 1);
        clock.advance(1000);
        QCOMPARE(form.resendCooldownSeconds(), 59);
        changed.clear();
        clock.advance(120000);
        QCOMPARE(form.resendCooldownSeconds(), 0);
        // From 59 down to 0 there are 59 changes, one per second. The other 61 of the 120 seconds
        // add none: the countdown stops at 0 and leaves no call pending.
        QCOMPARE(changed.count(), 59);
        QCOMPARE(clock.pendingCalls(), 0);
        form.startResendCooldown(0);
        QCOMPARE(form.resendCooldownSeconds(), 0);
        QCOMPARE(clock.pendingCalls(), 0);
    }

    void preferredLanguage_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        // A setting wins over the system language even when it is not supported: fr gives en,
        // although the system says ja. Case is ignored, and both Chinese variants listed here map
        // to zh-CN.
        QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"en"_qs << u"zh-CN"_qs;
        QTest::newRow("ja") << u"ja"_qs << u"en"_qs << u"ja-JP"_qs;
        QTest::newRow("fr") << u"fr"_qs << u"ja"_qs << u"en"_qs;
        QTest::newRow("EN") << u"EN"_qs << u"ja"_qs << u"en"_qs;
        QTest::newRow("ZH upper") << u"ZH-hant"_qs << u"en"_qs << u"zh-CN"_qs;
        QTest::newRow("no setting, Japanese system") << QString() << u"ja"_qs << u"ja-JP"_qs;
        QTest::newRow("no setting, no system language") << QString() << QString() << u"en"_qs;
    }

    void preferredLanguage()
    {
        QFETCH(QString, setting);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        platform::Defaults defaults(m_dir.filePath(u"lang.ini"_qs));
        // The rows share one file, so a row without a setting must remove the key; otherwise it
        // would read the value left by the row before.
        if (setting.isEmpty())
            defaults.remove(u"appLanguage"_qs);
        else
            defaults.setValue(u"appLanguage"_qs, setting);
        EmailAuthEnvironment env;
        env.defaults = &defaults;
        // Replaces the system's language, so the result does not depend on the machine that runs
        // the test.
        env.systemLanguage = [system] { return system; };
        EmailAuthViewModel form(nullptr, nullptr, env);
        QCOMPARE(form.preferredLanguage(), expected);
    }

    // ---- The hand-off of a fresh credential.

    void handOff_data()
    {
        QTest::addColumn<QByteArray>("adoptKey");
        // Tells whether the row expects the second route, a config patch followed by a reload,
        // after the adopt request was turned down.
        QTest::addColumn<bool>("patched");
        QTest::newRow("adopted") << QByteArray("ok") << false;
        QTest::newRow("404 falls back") << QByteArray("not_found") << true;
        QTest::newRow("platform unsupported falls back")
                << QByteArray("platform_unsupported") << true;
    }

    void handOff()
    {
        QFETCH(QByteArray, adoptKey);
        QFETCH(bool, patched);
        // Puts the row's answer into the script; for the first row this gives {"adopt_key":"ok"}.
        script(R"({"adopt_key":")" + adoptKey + R"("})");
        NoStore store;
        StoredCloudCredentials credentials(m_dir.filePath(u"handoff"_qs), store, {});
        EngineCredentialHandOff handOff {client(), &credentials};
        wait(handOff.pushCredentialsToEngine(u"https://cloud.example"_qs, u"sk-1"_qs));
        QCOMPARE(m_stub.requests(u"/local/auth/adopt-key"_qs).size(), 1);
        QCOMPARE(m_stub.requests(u"/config"_qs).size(), patched ? 1 : 0);
        QCOMPARE(m_stub.requests(u"/config/reload"_qs).size(), patched ? 1 : 0);
        // In all three rows the engine took the credential over HTTP, so no copy may be left in
        // the file.
        QVERIFY(!QFile::exists(credentials.configFilePath()));
        if (patched) {
            const QJsonObject body =
                    QJsonDocument::fromJson(
                            m_stub.lastRequest(u"/config"_qs).value(u"body"_qs).toString().toUtf8())
                            .object();
            QCOMPARE(body.value(u"endpoint"_qs).toString(), u"https://cloud.example"_qs);
            QCOMPARE(body.value(u"api_key"_qs).toString(), u"sk-1"_qs);
        }
    }

    // A fallback is meant for engines that lack the adopt route. A 401 is a verdict on the key
    // itself, so it is thrown to the caller, and the same key must not reach the config by another
    // way.
    void otherRefusalsGoToTheCaller()
    {
        m_stub.failNext(u"POST"_qs, u"/local/auth/adopt-key"_qs, 401,
                        R"({"error":"invalid_api_key","message":"No"})");
        NoStore store;
        StoredCloudCredentials credentials(m_dir.filePath(u"refused"_qs), store, {});
        EngineCredentialHandOff handOff {client(), &credentials};
        try {
            wait(handOff.pushCredentialsToEngine(u"https://cloud.example"_qs, u"sk-1"_qs));
            QFAIL("a 401 was not passed on");
        } catch (const DaemonAuthError &error) {
            QCOMPARE(error.httpStatus(), 401);
            QCOMPARE(error.code(), u"invalid_api_key"_qs);
        }
        QCOMPARE(m_stub.requests(u"/config"_qs).size(), 0);
    }

    void fileFallback_data()
    {
        QTest::addColumn<bool>("engineRunning");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("stopped engine, no folder")
                << false << QByteArray("<none>")
                << QByteArray("endpoint: \"https://c\"\napi_key: \"k\\\"1\"\n");
        // The api_key line is replaced where it stands, the missing endpoint is added at the end,
        // the unrelated model line stays, and the trailing blank line goes.
        QTest::newRow("patch refused, engine's keys kept")
                << true << QByteArray("model: m\napi_key: old\n\n")
                << QByteArray("model: m\napi_key: \"k\\\"1\"\nendpoint: \"https://c\"\n");
    }

    void fileFallback()
    {
        QFETCH(bool, engineRunning);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // The row's name serves as its folder, which keeps the two rows' files apart.
        const QString home = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        NoStore store;
        StoredCloudCredentials credentials(home, store, {});
        // The file object ends with this block, which flushes and closes it before the hand-off
        // reads or rewrites the same path.
        if (before != "<none>") {
            QDir().mkpath(home);
            QFile file(credentials.configFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        std::shared_ptr<DaemonClient> daemon = engineRunning
                ? client()
                : std::make_shared<DaemonClient>(vantor::test::closedPort());
        if (engineRunning)
            m_stub.failNext(u"PATCH"_qs, u"/config"_qs, 500, R"({"error":"boom"})");
        // With the adopt route answering not_found, the running engine is next offered the patch,
        // which the queued 500 refuses. Only then is the file written. In the other row the closed
        // port rules out both requests.
        script(R"({"adopt_key":"not_found"})");
        EngineCredentialHandOff handOff {daemon, &credentials};
        wait(handOff.pushCredentialsToEngine(u"https://c"_qs, u"k\"1"_qs));
        QFile file(credentials.configFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
        // The mask covers the user, group and other bits, so equality also proves that group and
        // others have no access to the key. The next check does the same for the owner bits.
        QCOMPARE(file.permissions() & 0x0fff, QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QFile::permissions(credentials.configFilePath()) & 0xf000,
                 QFile::ReadOwner | QFile::WriteOwner);
        // The engine did not write this file itself, so it has to be told to read it again.
        if (engineRunning)
            QCOMPARE(m_stub.requests(u"/config/reload"_qs).size(), 1);
    }

    // The config has one entry per line. A line feed inside the key would end its line and turn
    // the rest, here a model entry, into a setting of its own.
    void controlCharactersAreRefusedBeforeAnythingIsSent()
    {
        NoStore store;
        StoredCloudCredentials credentials(m_dir.filePath(u"control"_qs), store, {});
        // With the port closed, a value that passed the check would go on to the file, as in
        // fileFallback. The missing file at the end thus shows that the refusal came first.
        EngineCredentialHandOff handOff {std::make_shared<DaemonClient>(vantor::test::closedPort()),
                                         &credentials};
        try {
            wait(handOff.saveCredentialsToEngineConfig(u"https://c"_qs, u"k\nmodel: evil"_qs));
            QFAIL("a line feed was written");
        } catch (const CloudCredentialError &error) {
            QCOMPARE(error.reason(), CloudCredentialError::Reason::invalidValue);
        }
        QVERIFY(!QFile::exists(credentials.configFilePath()));
    }
};

// Needs no display, but still provides the application object whose event loop the network calls
// and timers run on.
QTEST_GUILESS_MAIN(TestSignInSession)
#include "tst_sign_in_session.moc"
