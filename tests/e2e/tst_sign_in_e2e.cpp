// Sign-in end to end: the application's supervisor starts a stand-in engine
// whose user is signed out; the window shows the welcome screen. E-mail
// sign-in: a wrong password shows the bad-credentials line; signing in moves
// the engine through "logging_in" and "bootstrapping_key" to "signed_in",
// each sent as "auth_state_changed", and the window shows the application.
// Google sign-in, with a test opener in the browser's place that requests
// the authorization address's redirect_uri with a code and the state: the
// key from morvane-stub is adopted by the engine, kept with the endpoint in
// the keyring and the profile in the defaults. Sign-up leads to the verify
// screen, whose resend starts the count and whose Back returns to the
// welcome screen and takes the engine out of the sign-up. Forgot password
// leads to the reset screen and on to sign-in prefilled. An engine whose
// state route answers 503 "platform_unsupported" gets the browser sign-in
// screen.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/connectors/IntegrationsViewModel.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/navigation/NavigationShell.h"
#include "app/shell/AppSetup.h"
#include "app/signin/DaemonAuthSession.h"
#include "cloud/client/MorvaneClient.h"
#include "cloud/credentials/CloudCredentials.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "support/KeyringDaemon.h"
#include "support/StubCloudProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using vantor::test::visibleItem;
using vantor::test::wait;

namespace {

// The browser's place: what the desktop is asked to open over https. For
// the authorization address it requests the redirect_uri with a code and
// the address's own state, as Google's page would; it contacts nothing else.
class TestBrowser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    QNetworkAccessManager network;

public Q_SLOTS:
    void open(const QUrl &address)
    {
        opened.append(address);
        const QUrlQuery query(address);
        const QString redirect = query.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded);
        if (!redirect.startsWith(u"http://127.0.0.1:"))
            return;
        const QUrl target(redirect + u"/?code=g-code&state="_qs
                          + query.queryItemValue(u"state"_qs, QUrl::FullyEncoded));
        QNetworkReply *reply = network.get(QNetworkRequest(target));
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
};

} // namespace

class TestSignInE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    int m_port = 0;
    int m_controlPort = 0;
    test::StubEngineProcess m_stub;
    test::StubCloudProcess m_cloud;
    test::KeyringDaemon m_keyring;
    TestBrowser m_browser;
    test::MainWindowUnderTest m_main;

    app::RootView &rootView() { return m_main.rootView(); }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_main.window, c.toLatin1());
    }
    // The items under `target`'s centre, topmost first at each level: what a
    // click there reaches.
    QString itemsAt(QQuickItem *target)
    {
        if (!target)
            return u"no button"_qs;
        const QPointF point = target->mapToScene(QPointF(target->width(), target->height()) / 2);
        QStringList chain;
        for (QQuickItem *item = m_main.window->contentItem(); item;) {
            QString name = QString::fromLatin1(item->metaObject()->className()) + u':'
                    + item->objectName();
            // A popup's item names the popup it shows.
            if (QObject *owner = item->parent(); owner && owner != item->parentItem())
                name += u" of "_qs + QString::fromLatin1(owner->metaObject()->className()) + u':'
                        + owner->objectName();
            chain << name;
            const QPointF local = item->mapFromScene(point);
            item = item->childAt(local.x(), local.y());
        }
        return chain.join(u" > "_qs);
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        // A screen that just appeared may not be laid out yet: its rows and
        // columns place their children when the window is next drawn, and a
        // click at an unplaced button's centre lands beside it. Drawing the
        // window once lays out every item first.
        (void)m_main.window->grabWindow();
        QTest::mouseClick(m_main.window, Qt::LeftButton, {}, test::centreOf(target));
    }
    void openSignedOut()
    {
        m_port = test::freePort();
        m_controlPort = test::freePort();
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_port));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(m_controlPort));
        qputenv("ORLO_STUB_ENGINE_HOME", m_home.filePath(u"engine"_qs).toUtf8());
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        m_stub.attach(m_port, m_controlPort);
        m_main.engineSignedIn = false;
        QVERIFY(m_main.open(test::quickSupervisorOptions(), this));
    }

private Q_SLOTS:
    QQuickItem *shown(const char *name)
    {
        return visibleItem(m_main.window, QString::fromLatin1(name));
    }
    void typeInto(const char *field, const QString &text)
    {
        QQuickItem *item = shown(field);
        QVERIFY(item);
        item->forceActiveFocus();
        type(text);
    }

    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
        QVERIFY(m_keyring.start());
        QVERIFY(m_cloud.start());
        qputenv("VANTOR_CLOUD_TEST_CA", m_cloud.caFile().toUtf8());
        // The cloud is the stand-in, through the engine's shared file.
        QVERIFY(QDir().mkpath(platform::Paths::engineHome()));
        QFile config(platform::Paths::engineHome() + u"/config.yaml"_qs);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("endpoint: " + m_cloud.baseUrl().toString(QUrl::StripTrailingSlash).toUtf8()
                     + "\n");
        config.close();
        QDesktopServices::setUrlHandler(u"https"_qs, &m_browser, "open");
        QDesktopServices::setUrlHandler(u"mailto"_qs, &m_browser, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"https"_qs);
        QDesktopServices::unsetUrlHandler(u"mailto"_qs);
    }

    void init()
    {
        // Nothing a failed case stored carries over.
        StoredCloudCredentials::shared().clearStoredCredentials(platform::Defaults::standard());
    }

    void cleanup()
    {
        m_main.close();
        qunsetenv("ORLO_STUB_AUTH_SCRIPT");
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_port), 10000);
    }

    void signsInThroughTheEnginesStates()
    {
        qputenv("ORLO_STUB_AUTH_SCRIPT",
                R"({"login_steps":["logging_in","bootstrapping_key","signed_in"],)"
                R"("step_delay_ms":300})");
        openSignedOut();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"welcomeView"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::SignInGate);
        QVERIFY(!visibleItem(m_main.window, u"chatScreen"_qs));
        QVERIFY(!visibleItem(m_main.window, u"navigationShell"_qs));
        click(shown("welcomeEmailButton"));
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"signInView"_qs), 20000);

        // An account to sign in with, made and verified on the engine.
        auto engine = std::make_shared<DaemonClient>(m_port);
        wait(engine->registerAccount(u"me@example.com"_qs, u"password1"_qs));
        m_stub.controlCall("POST", u"/control/auth/verify"_qs, R"({"email":"me@example.com"})");
        app::DaemonAuthSession *session = rootView().authSession();
        QVERIFY(session);
        QTRY_COMPARE_WITH_TIMEOUT(session->observedState(), AuthState::SignedOut, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"signInView"_qs), 20000);

        QList<AuthState> states;
        QStringList stamps;
        connect(session, &app::DaemonAuthSession::snapshotChanged, this, [&] {
            states.append(session->observedState());
            stamps.append(session->lastSeenUpdatedAt());
        });

        // A wrong password first.
        QQuickItem *emailField = visibleItem(m_main.window, u"signInEmailField"_qs);
        QVERIFY(emailField);
        emailField->forceActiveFocus();
        type(u"me@example.com"_qs);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        type(u"not-it"_qs);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"badCredentialsError"_qs), 10000);
        // A refusal changes no state (late events of the sign-up may still
        // arrive, all signed out).
        for (AuthState state : std::as_const(states))
            QCOMPARE(state, AuthState::SignedOut);
        QCOMPARE(session->observedState(), AuthState::SignedOut);
        states.clear();
        stamps.clear();

        // Then the right one.
        QQuickItem *password = visibleItem(m_main.window, u"signInPasswordField"_qs);
        password->forceActiveFocus();
        QTest::keySequence(m_main.window, QKeySequence::SelectAll);
        type(u"password1"_qs);
        QVERIFY(!visibleItem(m_main.window, u"badCredentialsError"_qs));
        click(visibleItem(m_main.window, u"signInSubmit"_qs));
        // Signed in: the shell, on Home.
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"navigationShell"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::Shell);
        // The hidden sign-in screens keep no keyboard focus: the window's
        // shortcuts and typed keys are not theirs any more.
        const QQuickItem *focused = m_main.window->activeFocusItem();
        QVERIFY2(!focused || focused->isVisible(), qPrintable(focused->objectName()));
        QCOMPARE(states,
                 (QList<AuthState> {AuthState::LoggingIn, AuthState::BootstrappingKey,
                                    AuthState::SignedIn}));
        // Each state came with a stamp of its own, and each was also sent
        // on the event stream with that stamp.
        QCOMPARE(QSet<QString>(stamps.begin(), stamps.end()).size(), 3);
        const QJsonObject eventState =
                QJsonDocument::fromJson(m_stub.controlCall("GET", u"/control/events/state"_qs))
                        .object();
        QVERIFY(eventState.value(u"last_id"_qs).toInteger() >= 5);
        QCOMPARE(session->transportCycles(), 1);
        QCOMPARE(session->snapshot()->user->email, u"me@example.com"_qs);

        // Signing out: the engine signs out too and the sign-in screen is back.
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"signInView"_qs), 15000);
        QCOMPARE(rootView().content(), app::RootView::Content::SignInGate);
        QVERIFY(!rootView().morvaneClient());
        QCOMPARE(wait(engine->getAuthState()).state, AuthState::SignedOut);
    }

    void unsupportedStateRouteMeansLegacyMode()
    {
        qputenv("ORLO_STUB_AUTH_SCRIPT", R"({"state_unsupported":true})");
        openSignedOut();
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"loginView"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::BrowserLogin);
        QVERIFY(rootView().authSession()->legacyMode());
        QVERIFY(!rootView().authSession()->snapshot());
        QVERIFY(rootView().authSession()->isSubscribed());
        QVERIFY(!visibleItem(m_main.window, u"signInView"_qs));
        QVERIFY(!visibleItem(m_main.window, u"welcomeView"_qs));
        QVERIFY(shown("loginGoogleButton")->isEnabled());
    }

    // An engine without e-mail sign-in: the browser sign-in screen's button
    // signs in, and sign-in is no longer needed once the key is stored.
    void legacyEngineSignsInThroughTheBrowser()
    {
        qputenv("ORLO_STUB_AUTH_SCRIPT", R"({"state_unsupported":true})");
        openSignedOut();
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginGoogleButton"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(rootView().authSession()->isBootstrapped(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginGoogleButton")->isEnabled(), 10000);
        m_browser.opened.clear();
        // The browser opens halfway through the sign-in: until then "not
        // loading" could still be the state from before the click. A click
        // a busy window did not take is repeated while the button still
        // waits for one and the sign-in has not begun. The engine runs
        // without a cloud key yet, so the setup check ends with the server
        // setup sheet over the screen, sooner or later (a busy machine's
        // check ended before the first click): it is closed, as a user
        // would, before the click.
        QDeadlineTimer deadline(60000);
        while (m_browser.opened.isEmpty() && !deadline.hasExpired()) {
            if (rootView().showSetup()) {
                if (QQuickItem *close = visibleItem(m_main.window, u"setupCloseButton"_qs))
                    click(close);
                (void)QTest::qWaitFor([&] { return !rootView().showSetup(); }, 2000);
                continue;
            }
            QQuickItem *button = visibleItem(m_main.window, u"loginGoogleButton"_qs);
            if (button && button->isEnabled()
                && rootView().authVM().state() != app::AuthViewModel::State::loading)
                click(button);
            (void)QTest::qWaitFor([&] { return !m_browser.opened.isEmpty(); }, 5000);
        }
        // What it did instead: the screen's state and text, and whether the
        // sign-in asked the cloud for its configuration.
        QVERIFY2(m_browser.opened.size() == 1,
                 qPrintable(u"the click did not start the sign-in; state %1, the screen says "
                            u"\"%2\", %3 configuration requests; at the button's centre: %4"_qs
                                    .arg(int(rootView().authVM().state()))
                                    .arg(rootView().authVM().errorText())
                                    .arg(m_cloud.requests(u"/api/v1/auth/config"_qs).size())
                                    .arg(itemsAt(
                                            visibleItem(m_main.window, u"loginGoogleButton"_qs)))));
        QTRY_VERIFY_WITH_TIMEOUT(rootView().authVM().state() != app::AuthViewModel::State::loading,
                                 30000);
        QCOMPARE(rootView().authVM().errorText(), QString());
        QCOMPARE(rootView().authVM().state(), app::AuthViewModel::State::idle);
        QTRY_VERIFY_WITH_TIMEOUT(!rootView().needsLogin(), 10000);
        QVERIFY(!shown("loginView"));
        QCOMPARE(m_browser.opened.size(), 1);
        QVERIFY(test::KeyringDaemon::lookup(StoredCloudCredentials::appService, u"api_key"_qs));
        Q_EMIT platform::AppNotifications::shared().vdSignOut();
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginView"), 15000);
        QVERIFY(!test::KeyringDaemon::lookup(StoredCloudCredentials::appService, u"api_key"_qs));
    }

    void googleSignInAdoptsTheKey()
    {
        // The engine reports the account of the key it adopted; both it and
        // the sign-in flow write the profile, which must agree.
        qputenv("ORLO_STUB_AUTH_SCRIPT", R"({"key_account_email":"google-g-code@example.test"})");
        openSignedOut();
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(rootView().authSession()->isBootstrapped(), 10000);
        m_browser.opened.clear();
        click(shown("welcomeGoogleButton"));
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"navigationShell"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::Shell);
        // The browser was shown Google's page, never anything else.
        QCOMPARE(m_browser.opened.size(), 1);
        QCOMPARE(m_browser.opened.first().host(), u"accounts.google.com"_qs);
        // The key the cloud made reached the engine, the keyring and the
        // defaults.
        const QJsonArray keys = m_cloud.requests(u"/api/v1/auth/api-keys"_qs);
        QCOMPARE(keys.size(), 1);
        const QJsonObject adopted =
                QJsonDocument::fromJson(m_stub.lastRequest(u"/local/auth/adopt-key"_qs)
                                                .value(u"body"_qs)
                                                .toString()
                                                .toUtf8())
                        .object();
        const QString key = adopted.value(u"api_key"_qs).toString();
        QVERIFY(key.startsWith(u"mk_"));
        QCOMPARE(wait(std::make_shared<DaemonClient>(m_port)->getAuthState()).state,
                 AuthState::SignedIn);
        // The engine's signed-in event may show the shell before the sign-in
        // flow has stored the key and the profile: both follow within moments.
        QTRY_VERIFY_WITH_TIMEOUT(rootView().authVM().state() == app::AuthViewModel::State::idle,
                                 10000);
        QCOMPARE(test::KeyringDaemon::lookup(StoredCloudCredentials::appService, u"api_key"_qs),
                 std::optional<QByteArray>(key.toUtf8()));
        QCOMPARE(test::KeyringDaemon::lookup(StoredCloudCredentials::appService, u"endpoint"_qs),
                 std::optional<QByteArray>(
                         m_cloud.baseUrl().toString(QUrl::StripTrailingSlash).toUtf8()));
        // The profile arrives by its own request, beside the page loads'.
        QTRY_COMPARE_WITH_TIMEOUT(platform::Defaults::standard().string(u"userEmail"_qs),
                                  std::optional<QString>(u"google-g-code@example.test"_qs), 15000);
        // A channel list the cloud refuses with 401 signs the window out
        // through the connectors model (for the next case too), the WeCom
        // poll stopped first. The page's own load may still run with the
        // window's client; the refusal is there for it as well.
        app::IntegrationsViewModel &integrations = *m_main.host->shell()->integrationsVM();
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setAPIKey(key));
        integrations.setMorvaneClient(std::make_shared<MorvaneClient>(m_cloud.baseUrl(), auth));
        const app::IntegrationTaskHandle poll;
        integrations.setWeComPollingTask(poll);
        m_cloud.failNext(u"GET"_qs, u"/api/v1/channels/wecom/installs"_qs, 401,
                         R"({"error":"unauthorized"})", 2);
        wait(integrations.refreshWeComBots(false, false));
        QVERIFY(poll.isCancelled());
        QCOMPARE(integrations.error(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!rootView().morvaneClient(), 15000);
        m_cloud.clearFailures();
    }

    void signUpVerifyResendAndBack()
    {
        openSignedOut();
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(rootView().authSession()->isBootstrapped(), 10000);
        click(shown("welcomeCreateAccountButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signUpView"), 20000);
        typeInto("signUpEmailField", u"fresh@example.com"_qs);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        type(u"Fresh"_qs);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        type(u"goodpass1"_qs);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        type(u"goodpass1"_qs);
        QCOMPARE(shown("signUpStrength")->property("text").toString(),
                 qtTrId("Auth.SignUp.Password.Strength.OK"));
        QTest::keyClick(m_main.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shown("checkEmailVerifyView"), 10000);
        QCOMPARE(rootView().authSession()->observedState(), AuthState::PendingVerification);
        QVERIFY(shown("checkEmailBody")
                        ->property("text")
                        .toString()
                        .contains(u"fresh@example.com"));

        click(shown("resendChip"));
        QTRY_COMPARE_WITH_TIMEOUT(rootView().emailAuthVM()->resendCooldownSeconds(), 60, 10000);
        QCOMPARE(shown("resendChip")->property("title").toString(),
                 qtTrId("Auth.CheckEmail.Resend.Cooldown").arg(60));
        QVERIFY(!shown("resendChip")->isEnabled());
        QVERIFY(!shown("resendError"));
        QCOMPARE(m_stub.requests(u"/local/auth/resend-verification"_qs).size(), 1);

        click(shown("checkEmailBack"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 10000);
        QCOMPARE(m_stub.requests(u"/local/auth/sign-out"_qs).size(), 1);
        QCOMPARE(wait(std::make_shared<DaemonClient>(m_port)->getAuthState()).state,
                 AuthState::SignedOut);
    }

    void forgotPasswordThenSignInPrefilled()
    {
        openSignedOut();
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 30000);
        click(shown("welcomeEmailButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        click(shown("forgotPasswordLink"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("forgotPasswordView"), 20000);
        typeInto("forgotEmailField", u"lost@example.com"_qs);
        QTest::keyClick(m_main.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shown("checkEmailResetView"), 10000);
        QVERIFY(!shown("resendChip"));
        click(shown("openMailAppChip"));
        QCOMPARE(m_browser.opened.last(), QUrl(u"mailto:"_qs));
        click(shown("checkEmailContinue"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        QCOMPARE(shown("signInEmailField")->property("text").toString(), u"lost@example.com"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInPasswordField")->hasActiveFocus(), 20000);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestSignInE2e)
#include "tst_sign_in_e2e.moc"
