// Sign-in end to end: the application's supervisor starts a stand-in engine
// whose user is signed out; the window shows the sign-in screen; a wrong
// password shows the bad-credentials line; signing in moves the engine
// through "logging_in" and "bootstrapping_key" to "signed_in", each sent as
// "auth_state_changed", and the window shows the application. An engine
// whose state route answers 503 "platform_unsupported" sets legacy mode.
#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/launch/ComposerKeyMonitor.h"
#include "app/shell/AppSetup.h"
#include "app/signin/DaemonAuthSession.h"
#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using vantor::test::visibleItem;
using vantor::test::wait;

class TestSignInE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    int m_port = 0;
    int m_controlPort = 0;
    test::StubEngineProcess m_stub;
    test::MainWindowUnderTest m_main;

    app::RootView &rootView() { return m_main.rootView(); }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_main.window, c.toLatin1());
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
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
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        app::ComposerKeyMonitor::installForApplication();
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
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"signInView"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::SignInGate);
        QVERIFY(!visibleItem(m_main.window, u"chatScreen"_qs));
        QVERIFY(!visibleItem(m_main.window, u"navigationShell"_qs));

        // An account to sign in with, made and verified on the engine.
        auto engine = std::make_shared<DaemonClient>(m_port);
        wait(engine->registerAccount(u"me@example.com"_qs, u"password1"_qs));
        m_stub.controlCall("POST", u"/control/auth/verify"_qs, R"({"email":"me@example.com"})");
        app::DaemonAuthSession *session = rootView().authSession();
        QVERIFY(session);
        QTRY_COMPARE_WITH_TIMEOUT(session->observedState(), AuthState::SignedOut, 10000);
        QTRY_VERIFY(visibleItem(m_main.window, u"signInView"_qs));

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
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_main.window, u"legacySignInNotice"_qs), 30000);
        QCOMPARE(rootView().content(), app::RootView::Content::BrowserLogin);
        QVERIFY(rootView().authSession()->legacyMode());
        QVERIFY(!rootView().authSession()->snapshot());
        QVERIFY(rootView().authSession()->isSubscribed());
        QVERIFY(!visibleItem(m_main.window, u"signInView"_qs));
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestSignInE2e)
#include "tst_sign_in_e2e.moc"
