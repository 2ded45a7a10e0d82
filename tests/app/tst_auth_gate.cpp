// The sign-in gate and the screens it shows, against orlo-stub: the content
// the engine's sign-in state picks, the path of e-mail screens above the
// welcome screen and what each screen's actions do to it, leaving a pending
// sign-up, the sign-up form (strength line, submit rule, where the engine's
// refusals show, a second Return while it runs), the check-e-mail screen in
// both modes with the resend countdown, and the welcome and browser sign-in
// screens following the browser sign-in model.

#include "app/shell/AppSetup.h"
#include "app/signin/AuthGateModel.h"
#include "app/signin/AuthViewModel.h"
#include "app/signin/DaemonAuthSession.h"
#include "app/signin/SignInControls.h"
#include "app/signin/SignUpRules.h"
#include "cloud/credentials/CloudCredentials.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"

#include "support/InlineQml.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Runs one real gate view in one window for the whole program, with a stub engine process behind
// the session and the form model. Tests steer it from several sides: snapshots put into the
// session choose the content, the gate's path chooses the stacked screen, the view models take
// states directly, and mouse and key events go through the window. Results are read back from
// items found by object name, from the models and from the stub's request log. All fixtures are
// built once in initTestCase() and shared, so init() must bring back whatever a test or data row
// can leave behind. Time for the countdown moves only when a test advances the manual clock, while
// engine answers are real and have to be waited for.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using test::StubEngineProcess;
using FormState = EmailAuthViewModel::FormState;
using Route = AuthGateRoute;

namespace {

// The path as text: "signIn()", "signIn(a@b.c)", "signUp", "forgot",
// "reset(a@b.c)".
QStringList describe(const QList<Route> &routes)
{
    // The text form lets a whole path be compared in one QCOMPARE, and a failure then prints both
    // paths readably. Order is bottom of the stack first, so a path of signIn() and signUp() gives
    // "signIn(-)", "signUp".
    QStringList out;
    for (const Route &route : routes) {
        switch (route.kind) {
        case Route::Kind::signIn:
            // An absent address prints as a dash and an empty one as nothing: Route::signIn()
            // gives "signIn(-)", Route::signIn(QString()) gives "signIn()". The two are different
            // routes, as pathActions() checks at its end.
            out.append(u"signIn("_qs + route.email.value_or(u"-"_qs) + u')');
            break;
        case Route::Kind::signUp:
            out.append(u"signUp"_qs);
            break;
        case Route::Kind::forgotPassword:
            out.append(u"forgot"_qs);
            break;
        case Route::Kind::checkEmailReset:
            out.append(u"reset("_qs + route.email.value_or(QString()) + u')');
            break;
        }
    }
    return out;
}

// Records what the application asks the desktop to open.
class Opener : public QObject
{
    Q_OBJECT
public:
    // In order of arrival and from two sources: the browser sign-in's openUrl hook and the
    // desktop's mailto handler. init() empties it, so a test sees only its own requests.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this slot by the name given as text in initTestCase(), so the name
    // and the single QUrl parameter have to stay in step with that call.
    void open(const QUrl &url) { opened.append(url); }
};

// The stub's log keeps a request's body as JSON text inside the request's own object, so it takes
// a second parse. A body that isn't a JSON object yields an empty object, and comparisons on it
// then fail with a plain message.
QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(u"body"_qs).toString().toUtf8()).object();
}

} // namespace

// Members are destroyed in reverse order of declaration, and several hold plain pointers to
// earlier ones: the browser model to the credentials, the form model to the clock and the session.
// Keep each owner above the members that are given its address.
class TestAuthGate : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Holds the config.yaml that initTestCase() writes, so the credentials work from a folder of
    // this run and not from the user's own.
    QTemporaryDir m_home;
    // Moved by hand, so a countdown of a minute takes no real time. It serves both the form model
    // and the toasts and therefore stands before them.
    platform::ManualClock m_clock;
    std::unique_ptr<StoredCloudCredentials> m_credentials;
    std::unique_ptr<DaemonAuthSession> m_session;
    std::unique_ptr<EmailAuthViewModel> m_vm;
    std::unique_ptr<AuthViewModel> m_authVM;
    std::unique_ptr<design::ToastManager> m_toasts;
    // Plain pointer because the test object is its QObject parent. It is deleted in the base
    // destructor, after the members held by unique_ptr are gone.
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_view = nullptr;
    QQuickItem *m_login = nullptr;
    // The view's own model, read from its "gate" property. Calls made here and clicks on the
    // screens therefore act on the same path.
    AuthGateModel *m_gate = nullptr;
    // Watches the path of screens through every push, pop and replacement.
    std::unique_ptr<QAbstractItemModelTester> m_pathTester;
    Opener m_opener;
    // Never reset, so each sign-up in the run uses a new address. signUpOnEngine() and
    // signUpSendsOnceAndEndsOnTheVerifyScreen() both count on it.
    int m_accounts = 0;
    // Grows with every apply(), so two snapshots in a row differ even when their state and address
    // are the same.
    int m_stamp = 0;

    // Gives null for an item that doesn't exist as well as for one that is hidden, so a bare truth
    // test answers "is this on screen now". The search covers the whole window, and therefore both
    // the gate view and the login view.
    QQuickItem *shown(const char *name) const
    {
        return test::visibleInTree(m_window->contentItem(), QString::fromLatin1(name));
    }
    // Unlike shown(), this doesn't ask whether the item is visible. Used to reach a field for
    // focus or to read its properties.
    QQuickItem *find(const char *name) const
    {
        return test::itemNamed(m_window->contentItem(), QString::fromLatin1(name));
    }
    // Goes through the window at the item's centre, so the item must really be hit there and its
    // own enabled state counts. A failing QVERIFY returns from this helper only: the test is
    // marked failed, but the caller runs on.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(target));
    }
    // Keys go to whichever item has the focus. A character outside Latin-1 would become a zero
    // byte in toLatin1(), so texts typed this way have to stay plain.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    // Real key events are used because some tests depend on the form noticing an edit. The field
    // isn't emptied first, so the text adds to what is already there.
    void typeInto(const char *field, const QString &text)
    {
        QQuickItem *item = shown(field);
        QVERIFY(item);
        item->forceActiveFocus();
        type(text);
    }
    // A snapshot of `state` with a stamp of its own.
    void apply(AuthState state, const QString &pendingEmail = {})
    {
        // Puts the state straight into the session without asking the engine. Screens for states
        // such as LoggingIn can so be held for as long as a test needs them, while the stub knows
        // nothing of the change.
        AuthSnapshot snapshot;
        snapshot.state = state;
        snapshot.pendingEmail = pendingEmail;
        snapshot.updatedAt = QString::number(++m_stamp);
        m_session->apply(snapshot);
    }
    // A sign-up on the stand-in engine through the form model: the engine
    // then waits for the new address to be confirmed.
    QString signUpOnEngine()
    {
        // Calls the model directly, so the form's submit rule and the path play no part: the path
        // is still what the test left it. The wait returns once the sign-up task has ended, so
        // callers may look for the verify screen at once.
        const QString email = u"new%1@example.com"_qs.arg(++m_accounts);
        test::wait(m_vm->signUp(email, u"password1"_qs, u"New"_qs));
        return email;
    }
    QQuickItem *signUpView() const { return shown("signUpView"); }
    // Makes sign-up the only route, whatever was there before, without passing the welcome screen.
    void showSignUp() { m_gate->path()->replace({Route::signUp()}); }
    QString colourName(const char *token) const
    {
        // The colour as text with its alpha, to compare with an item's colour in the same form. A
        // failure then prints two readable values.
        return design::Theme::shared().property(token).value<QColor>().name(QColor::HexArgb);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The stub comes first because the session's client further down needs its port.
        QVERIFY(m_stub.start());
        QVERIFY(m_home.isValid());
        // Has to happen before the views are made and before data functions run, since many of
        // their rows call qtTrId() for the expected text. Qt Test calls initTestCase() ahead of
        // all of them.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // The browser sign-in's cloud is a loopback port nobody answers on.
        QTcpServer closed;
        // Listening without a port number lets the system choose a free one. Once the socket is
        // closed a connection to that number is refused, which is how
        // googleButtonStartsTheAttempt() gets its failure without any network.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 deadPort = closed.serverPort();
        closed.close();
        QFile config(m_home.filePath(u"config.yaml"_qs));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Written and closed before the credentials are built on this folder, so the endpoint is
        // on disk by the time it can be read.
        config.write("endpoint: http://127.0.0.1:" + QByteArray::number(deadPort) + "\n");
        config.close();
        m_credentials = std::make_unique<StoredCloudCredentials>(
                m_home.path(), platform::BlockingSecretStore::system(),
                StoredCloudCredentials::Switches {true, true});
        AuthViewModel::Environment browser;
        browser.credentials = m_credentials.get();
        // Records the address where the application would open a browser, so no test run starts
        // one.
        browser.openUrl = [this](const QUrl &url) { m_opener.open(url); };
        browser.firstPort = 18700;
        browser.lastPort = 18710;
        m_authVM = std::make_unique<AuthViewModel>(std::move(browser));

        m_session = std::make_unique<DaemonAuthSession>(
                std::make_shared<DaemonClient>(m_stub.port()), nullptr);
        EmailAuthViewModel::Environment form;
        form.clock = &m_clock;
        // Fixed, so the language sent with a resend is "en" on every machine.
        // resendStartsTheCountdown() compares the whole request body and relies on this.
        form.systemLanguage = [] { return u"en"_qs; };
        // Shares the session's client, so requests from the form and from the session reach the
        // same stub and land in the same log.
        m_vm = std::make_unique<EmailAuthViewModel>(m_session->client(), m_session.get(), form);
        m_toasts = std::make_unique<design::ToastManager>(m_clock);
        // From here on a mailto address ends in m_opener and no mail program starts. The handler
        // is global to the process and is taken back in cleanupTestCase().
        QDesktopServices::setUrlHandler(u"mailto"_qs, &m_opener, "open");

        // Installed before the QML engine exists, so warnings from loading the views are collected
        // along with those from later bindings.
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 760);
        m_window->show();
        // Mouse, focus and key events in the tests need a window that is really up, so nothing
        // goes on until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto object = [](QObject *o) { return QVariant::fromValue(o); };
        // The view gets the very objects the tests hold. Setting a state on a model here is
        // therefore the same as the application doing it, and no test needs a second view except
        // noticeIsTold().
        m_view = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nAuthGateView { width: 900; height: 760 }"_qs,
                m_window->contentItem(), this,
                {{u"session"_qs, object(m_session.get())},
                 {u"emailVM"_qs, object(m_vm.get())},
                 {u"authVM"_qs, object(m_authVM.get())},
                 {u"toastManager"_qs, object(m_toasts.get())}});
        QVERIFY(m_view);
        m_gate = m_view->property("gate").value<AuthGateModel *>();
        QVERIFY(m_gate);
        // In QtTest mode a breach of the item model rules, such as a wrong row count in a removal,
        // fails whichever test is running at that moment.
        m_pathTester = std::make_unique<QAbstractItemModelTester>(
                m_gate->path(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A second screen on the same browser sign-in model, in the same place as the gate view.
        // It starts hidden, and followTheBrowserSignIn() shows one of the two at a time.
        m_login = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nLoginView { width: 900; height: 760; "
                u"visible: false }"_qs,
                m_window->contentItem(), this, {{u"authVM"_qs, object(m_authVM.get())}});
        QVERIFY(m_login);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"mailto"_qs);
        test::WarningCollector::uninstall();
        // Covers the whole run, views' creation included. A QML warning raised in any test shows
        // up here and not in the test that caused it, so look at the text to find the source.
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    void init()
    {
        // init() runs before every data row, not just once for each test function. The stub's
        // reset comes first so that a failure or delay planned by one row can't meet the next one.
        m_stub.reset();
        // Leaves the session without a snapshot. The "no snapshot" row of
        // contentFollowsTheSnapshot() needs exactly that, because it applies nothing itself.
        m_session->reset();
        // With no snapshot and no routes the gate shows the welcome screen, the starting point for
        // tests that begin with a click there.
        m_gate->path()->replace({});
        m_authVM->setState(AuthViewModel::State::idle);
        m_vm->resetSignUpState();
        // Ends a countdown still running from an earlier test. failedResendShowsTheError() stops
        // at 60 seconds, for example, and a disabled resend chip would carry over from it.
        m_vm->startResendCooldown(0);
        m_opener.opened.clear();
        // Some tests hide the gate view or show the login view. Without this the next lookups by
        // name would find nothing, or items of the wrong screen.
        m_view->setVisible(true);
        m_login->setVisible(false);
    }

    // ---- Content by the engine's state.

    void contentFollowsTheSnapshot_data()
    {
        // An int and not an AuthState, so that one value is free to mean that no snapshot is
        // applied.
        QTest::addColumn<int>("state"); // -1: no snapshot
        QTest::addColumn<QString>("visibleItem");
        QTest::addColumn<QString>("text");
        QTest::newRow("no snapshot") << -1 << u"welcomeView"_qs << QString();
        QTest::newRow("signed out") << int(AuthState::SignedOut) << u"welcomeView"_qs << QString();
        // The address is part of the expected text, so it has to be the one
        // contentFollowsTheSnapshot() puts into its snapshot.
        QTest::newRow("pending verification")
                << int(AuthState::PendingVerification) << u"checkEmailVerifyView"_qs
                << qtTrId("Auth.CheckEmail.Verify.Body").arg(u"wait@example.com"_qs);
        QTest::newRow("logging in") << int(AuthState::LoggingIn) << u"authLoadingView"_qs
                                    << qtTrId("Auth.Loading.SigningIn");
        QTest::newRow("bootstrapping the key")
                << int(AuthState::BootstrappingKey) << u"authLoadingView"_qs
                << qtTrId("Auth.Loading.BootstrappingKey");
        // An empty item name means that none of the gate's three contents may be visible: after
        // sign-in the gate shows nothing of its own.
        QTest::newRow("signed in") << int(AuthState::SignedIn) << QString() << QString();
    }

    void contentFollowsTheSnapshot()
    {
        QFETCH(int, state);
        QFETCH(QString, visibleItem);
        QFETCH(QString, text);
        // Whatever the path holds.
        m_gate->path()->replace({Route::signIn(), Route::forgotPassword()});
        // Row -1 skips this and keeps the empty session from init(). The other rows pass the
        // address in every state, though only the pending one shows it.
        if (state >= 0)
            apply(AuthState(state), u"wait@example.com"_qs);
        const QStringList contents {u"authNavigationStack"_qs, u"checkEmailVerifyView"_qs,
                                    u"authLoadingView"_qs};
        for (const QString &name : contents) {
            // The welcome screen lives inside the navigation stack, so a row expecting
            // "welcomeView" expects the stack and neither of the other two. For the signed-in row
            // all three come out false.
            const bool expected = visibleItem == name
                    || (name == u"authNavigationStack" && visibleItem == u"welcomeView");
            QCOMPARE(bool(shown(name.toLatin1().constData())), expected);
        }
        if (visibleItem == u"welcomeView") {
            // The stack shows the top route, not the welcome screen.
            QVERIFY(shown("forgotPasswordView"));
            // Taking the routes away brings the welcome screen back at once, without a wait,
            // because nothing but the path was covering it.
            m_gate->path()->replace({});
            QVERIFY(shown("welcomeView"));
        }
        if (visibleItem == u"checkEmailVerifyView")
            QCOMPARE(shown("checkEmailBody")->property("text").toString(), text);
        if (visibleItem == u"authLoadingView")
            QCOMPARE(shown("authLoadingText")->property("text").toString(), text);
        // Rows that ended on the welcome screen have just cleared the path, hence 0. In the other
        // rows the two routes set at the start must still be there: a change of state never edits
        // the path here.
        QCOMPARE(describe(m_gate->path()->routes()).size(), visibleItem == u"welcomeView" ? 0 : 2);
    }

    // Why the person is asked to sign in shows above the welcome and e-mail
    // screens, not over the progress of a sign-in.
    void noticeAboveTheScreens()
    {
        apply(AuthState::SignedOut);
        QVERIFY(!shown("signInNotice"));
        const QString notice = u"Your session has expired — please sign in again"_qs;
        m_view->setProperty("notice", notice);
        QVERIFY(shown("signInNotice"));
        m_gate->signInWithEmail();
        QVERIFY(shown("signInView"));
        QVERIFY(shown("signInNotice"));
        // The notice property stays set all along. It is hidden by the state alone and comes back
        // with SignedOut without being set again.
        apply(AuthState::LoggingIn);
        QVERIFY(!shown("signInNotice"));
        apply(AuthState::SignedOut);
        QVERIFY(shown("signInNotice"));
        // init() doesn't touch the notice, so the test clears it for those that follow.
        m_view->setProperty("notice", QString());
        QVERIFY(!shown("signInNotice"));
    }

    // The notice is told to a screen reader as it shows, also by screens
    // first made by the session's end, which show it from the start.
    void noticeIsTold()
    {
        const QString notice = u"Your session has expired — please sign in again"_qs;
        // Reads what the announcer has spoken, found through its visible notice item. A missing or
        // hidden item gives an empty string and not a crash, which lets QTRY_COMPARE ask again
        // until the text arrives.
        const auto told = [](QQuickItem *screens) {
            QQuickItem *said = test::itemNamed(screens, u"vdAnnouncerNotice"_qs);
            return said && said->isVisible() ? said->parentItem()->property("spoken").toString()
                                             : QString();
        };
        apply(AuthState::SignedOut);
        m_view->setProperty("notice", notice);
        QCOMPARE(told(m_view), notice);
        m_view->setProperty("notice", QString());

        auto object = [](QObject *o) { return QVariant::fromValue(o); };
        // Both views fill the same area and use the same models. The first is hidden so that only
        // the new one is on screen.
        m_view->setVisible(false);
        // Here the notice is among the values given at creation, where the first view had it set
        // later. No change of the property follows, so the announcement has to come from the
        // starting value.
        QQuickItem *made = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nAuthGateView { width: 900; height: 760 }"_qs,
                m_window->contentItem(), this,
                {{u"session"_qs, object(m_session.get())},
                 {u"emailVM"_qs, object(m_vm.get())},
                 {u"authVM"_qs, object(m_authVM.get())},
                 {u"toastManager"_qs, object(m_toasts.get())},
                 {u"notice"_qs, notice}});
        QVERIFY(made);
        QTRY_COMPARE(told(made), notice);
        // The shared window would otherwise keep a second set of items with the same object names,
        // and lookups in later tests could find the wrong one.
        delete made;
    }

    // Other content over a stack of routes leaves the stack, and the
    // screens in it, as they were.
    void snapshotChangesKeepThePath()
    {
        // Two routes, signIn(-) below and signUp on top, so the later comparison covers the part
        // of the stack that isn't visible as well.
        m_gate->signInWithEmail();
        m_gate->switchToSignUp();
        QQuickItem *form = signUpView();
        QVERIFY(form);
        // Typed text lives in the screen and not in the path, so it tells a kept screen from one
        // that was built again for the same route.
        typeInto("signUpNameField", u"Kept"_qs);
        apply(AuthState::PendingVerification, u"p@example.com"_qs);
        QVERIFY(shown("checkEmailVerifyView"));
        apply(AuthState::LoggingIn);
        QCOMPARE(shown("authLoadingText")->property("text").toString(),
                 qtTrId("Auth.Loading.SigningIn"));
        apply(AuthState::BootstrappingKey);
        QCOMPARE(shown("authLoadingText")->property("text").toString(),
                 qtTrId("Auth.Loading.BootstrappingKey"));
        apply(AuthState::SignedIn);
        QVERIFY(!shown("authLoadingView") && !shown("authNavigationStack"));
        apply(AuthState::SignedOut);
        QCOMPARE(describe(m_gate->path()->routes()), (QStringList {u"signIn(-)"_qs, u"signUp"_qs}));
        // Compares the pointers: the same item has to come back, not an equal one. Together with
        // the kept name this shows that the stack was only hidden in the meantime.
        QCOMPARE(signUpView(), form);
        QCOMPARE(form->property("fullName").toString(), u"Kept"_qs);
    }

    // ---- The path and the screens' actions.

    void pathActions_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("welcome: e-mail")
                << QStringList {u"welcome.email"_qs} << QStringList {u"signIn(-)"_qs};
        QTest::newRow("sign-up's switch replaces the stack")
                << QStringList {u"welcome.create"_qs, u"signUp.signIn"_qs}
                << QStringList {u"signIn(-)"_qs};
        QTest::newRow("sign-up's switch with the typed address")
                << QStringList {u"welcome.email"_qs, u"signIn.signUp"_qs,
                                u"signUp.signIn: T@x.io"_qs}
                << QStringList {u"signIn( T@x.io)"_qs};
        QTest::newRow("back from forgot password")
                << QStringList {u"welcome.email"_qs, u"signIn.forgot"_qs, u"back"_qs}
                << QStringList {u"signIn(-)"_qs};
        QTest::newRow("back with an empty path") << QStringList {u"back"_qs} << QStringList {};
        QTest::newRow("reset mail sent")
                << QStringList {u"welcome.email"_qs, u"signIn.forgot"_qs, u"forgot.sent:r@x.io"_qs}
                << QStringList {u"signIn(-)"_qs, u"forgot"_qs, u"reset(r@x.io)"_qs};
        // Three routes become one. The address leaves the reset route and is prefilled in a new
        // signIn, so the old signIn(-) at the bottom mustn't remain.
        QTest::newRow("reset: continue")
                << QStringList {u"welcome.email"_qs, u"signIn.forgot"_qs, u"forgot.sent:r@x.io"_qs,
                                u"reset.continue"_qs}
                << QStringList {u"signIn(r@x.io)"_qs};
        QTest::newRow("reset: back") << QStringList {u"welcome.email"_qs, u"signIn.forgot"_qs,
                                                     u"forgot.sent:r@x.io"_qs, u"back"_qs}
                                     << QStringList {u"signIn(-)"_qs, u"forgot"_qs};
    }

    void pathActions()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, path);
        for (const QString &action : std::as_const(actions)) {
            // Takes everything after the first colon, and an empty string where there is none.
            // Because of that, the sign-up switch asks for the colon itself: without one it passes
            // an invalid QVariant, meaning no address, and not an empty one.
            const QString argument = action.section(u':', 1);
            const QString name = action.section(u':', 0, 0);
            if (name == u"welcome.email")
                m_gate->signInWithEmail();
            else if (name == u"welcome.create")
                m_gate->createAccount();
            else if (name == u"signIn.forgot")
                m_gate->forgotPassword();
            else if (name == u"signIn.signUp")
                m_gate->switchToSignUp();
            else if (name == u"signUp.signIn")
                m_gate->switchToSignIn(action.contains(u':') ? QVariant(argument) : QVariant());
            else if (name == u"forgot.sent")
                m_gate->resetMailSent(argument);
            else if (name == u"reset.continue")
                m_gate->continueAfterReset();
            else if (name == u"back")
                m_gate->back();
            else
                QFAIL(qPrintable(action));
        }
        QCOMPARE(describe(m_gate->path()->routes()), path);
        // An absent prefilled address is not the empty one.
        QVERIFY(!(Route::signIn() == Route::signIn(QString())));
    }

    // The screens' own links reach the path.
    void screensLeadThroughThePath()
    {
        // Each click is followed by a wait for the next screen, because the link clicked next
        // belongs to that screen and has to be visible first.
        click(shown("welcomeEmailButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        click(shown("forgotPasswordLink"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("forgotPasswordView"), 20000);
        click(shown("forgotBack"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        click(shown("signUpLink"));
        QTRY_VERIFY_WITH_TIMEOUT(signUpView(), 20000);
        // The route below is already signIn, yet the path ends with a single one: the switch
        // replaces the stack and doesn't put another sign-in on top.
        click(shown("signUpHaveAccount"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        QCOMPARE(describe(m_gate->path()->routes()), QStringList {u"signIn(-)"_qs});
        m_gate->path()->replace({});
        click(shown("welcomeCreateAccountButton"));
        QTRY_VERIFY_WITH_TIMEOUT(signUpView(), 20000);
        QCOMPARE(describe(m_gate->path()->routes()), QStringList {u"signUp"_qs});
    }

    // Every stacked screen has a way back: its own link or the stack's back
    // button, and Escape, one screen at a time.
    void backAndEscapeStepBack()
    {
        click(shown("welcomeEmailButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        click(shown("authStackBack"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 20000);
        QCOMPARE(m_gate->path()->routes().size(), 0);

        click(shown("welcomeEmailButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        click(shown("forgotPasswordLink"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("forgotPasswordView"), 20000);
        // This screen brings its own back link, used in screensLeadThroughThePath(), so the
        // stack's button is hidden here and there is one way back on view, not two.
        QVERIFY(!shown("authStackBack"));
        // With signIn and forgot on the path, the first Escape must stop at sign-in and the second
        // at the welcome screen. The wait between them keeps both presses from landing on the same
        // screen.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 20000);
        QCOMPARE(m_gate->path()->routes().size(), 0);

        click(shown("welcomeCreateAccountButton"));
        QTRY_VERIFY_WITH_TIMEOUT(signUpView(), 20000);
        click(shown("authStackBack"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("welcomeView"), 20000);
        // On the welcome screen Escape has nothing to leave.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(shown("welcomeView"));
    }

    // ---- Leaving a pending sign-up.

    void verifyBackLeavesThePendingSignUp()
    {
        // Puts a route on the path first, so that the count of 0 after the click shows a real
        // removal.
        m_gate->createAccount();
        const QString email = signUpOnEngine();
        QCOMPARE(m_session->observedState(), AuthState::PendingVerification);
        QVERIFY(shown("checkEmailVerifyView"));
        QVERIFY(shown("checkEmailBody")->property("text").toString().contains(email));
        click(shown("checkEmailBack"));
        // The path first, then the engine.
        QCOMPARE(m_gate->path()->count(), 0);
        // The request is sent after the path is already empty and is answered by another process,
        // so it is waited for. The session changes to SignedOut only after that.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/local/auth/sign-out"_qs).size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_session->observedState(), AuthState::SignedOut, 20000);
        QVERIFY(shown("welcomeView"));
    }

    void verifyContinueOpensSignInPrefilled()
    {
        const QString email = signUpOnEngine();
        QVERIFY(shown("checkEmailVerifyView"));
        click(shown("checkEmailContinue"));
        // The new route is there right after the click, still hidden under the verify screen,
        // because the state is pending until the engine has signed out.
        QCOMPARE(describe(m_gate->path()->routes()), QStringList {u"signIn("_qs + email + u')'});
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        QCOMPARE(m_vm->signInEmail(), email);
        // Needs no wait: the sign-in screen could only appear once the sign-out had been answered,
        // so its request is in the log by now.
        QCOMPARE(m_stub.requests(u"/local/auth/sign-out"_qs).size(), 1);
    }

    void failedSignOutChangesNothing()
    {
        signUpOnEngine();
        m_stub.failNext(u"POST"_qs, u"/local/auth/sign-out"_qs, 500, R"({"error":"server_error"})");
        // Kept whole and not just as a state, so that a change of the address or the stamp would
        // be noticed too.
        const std::optional<AuthSnapshot> before = m_session->snapshot();
        click(shown("checkEmailBack"));
        QCOMPARE(m_gate->path()->count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/local/auth/sign-out"_qs).size(), 1, 20000);
        // A request in the stub's log doesn't yet mean that its refusal was handled on this side,
        // so pending work runs before the snapshot is compared.
        test::runQueuedWork();
        QCOMPARE(m_session->snapshot(), before);
        QVERIFY(shown("checkEmailVerifyView"));
    }

    // ---- The sign-up screen.

    void strengthLine_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("colour");
        QTest::newRow("empty") << QString() << int(SignUpRules::Empty)
                               << u"Auth.SignUp.Password.Strength.Hint"_qs << u"vdTextSecondary"_qs;
        // Seven characters with letters, digits and a symbol: length is judged before the mix, so
        // the answer is TooShort and none of the missing ones.
        QTest::newRow("seven") << u"abc12!x"_qs << int(SignUpRules::TooShort)
                               << u"Auth.SignUp.Password.Strength.TooShort"_qs
                               << u"vdDestructive"_qs;
        QTest::newRow("digits and a symbol")
                << u"12345678!"_qs << int(SignUpRules::MissingLetter)
                << u"Auth.SignUp.Password.Strength.MissingLetter"_qs << u"vdDestructive"_qs;
        // Ten characters, long enough, with blanks between the letters. A blank doesn't count as a
        // symbol, otherwise this row would be Ok like the next one.
        QTest::newRow("letters and spaces")
                << u"abc def gh"_qs << int(SignUpRules::MissingDigit)
                << u"Auth.SignUp.Password.Strength.MissingDigit"_qs << u"vdDestructive"_qs;
        // Eight characters is the shortest length accepted here, and a symbol serves in place of a
        // digit.
        QTest::newRow("letters and a symbol")
                << u"abcdefg!"_qs << int(SignUpRules::Ok) << u"Auth.SignUp.Password.Strength.OK"_qs
                << u"vdWarning"_qs;
        QTest::newRow("eleven of all three")
                << u"abcdefgh1!x"_qs << int(SignUpRules::Ok)
                << u"Auth.SignUp.Password.Strength.OK"_qs << u"vdWarning"_qs;
        // One character more than the row above with the same mix: "abcdefgh1!x" has 11 and is Ok,
        // "abcdefgh1!xy" has 12 and is Strong. The pair fixes the limit from both sides.
        QTest::newRow("twelve of all three")
                << u"abcdefgh1!xy"_qs << int(SignUpRules::Strong)
                << u"Auth.SignUp.Password.Strength.Strong"_qs << u"vdSuccess"_qs;
    }

    void strengthLine()
    {
        QFETCH(QString, password);
        QFETCH(int, level);
        QFETCH(QString, key);
        QFETCH(QString, colour);
        // Every row starts from a fresh path, so the form is empty and the row without a password
        // sees the hint without typing anything.
        showSignUp();
        QVERIFY(signUpView());
        if (!password.isEmpty())
            typeInto("signUpPasswordField", password);
        QQuickItem *line = shown("signUpStrength");
        QCOMPARE(line->property("level").toInt(), level);
        QCOMPARE(line->property("text").toString(), qtTrId(key.toLatin1().constData()));
        QCOMPARE(line->property("color").value<QColor>().name(QColor::HexArgb),
                 colourName(colour.toLatin1().constData()));
        // Every line of it stays inside the form's column, wrapping there.
        QList<QQuickItem *> parts = line->childItems();
        // Walks the whole tree below the line with a worklist, since the text that could stick out
        // may be nested at any depth. Children are added before the visibility check; those of a
        // hidden item are hidden too and get skipped in turn.
        while (!parts.isEmpty()) {
            QQuickItem *part = parts.takeLast();
            parts += part->childItems();
            if (!part->isVisible())
                continue;
            // Mapped into the line's own coordinates, so that the offsets of all parents in
            // between are counted. The half pixel allowed below takes up rounding in the layout.
            const QRectF box =
                    part->mapRectToItem(line, QRectF(0, 0, part->width(), part->height()));
            QVERIFY2(box.right() <= line->width() + 0.5,
                     qPrintable(u"%1 > %2"_qs.arg(box.right()).arg(line->width())));
            QVERIFY2(box.bottom() <= line->height() + 0.5,
                     qPrintable(u"%1 %2 > %3"_qs.arg(part->objectName())
                                        .arg(box.bottom())
                                        .arg(line->height())));
        }
    }

    void submitRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("mismatch");
        const QString good = u"abcdefg1"_qs;
        QTest::newRow("complete") << u"a@b.io"_qs << u"Al"_qs << good << good << true << false;
        QTest::newRow("blanks around the e-mail")
                << u" a@b.io "_qs << u"Al"_qs << good << good << true << false;
        QTest::newRow("name of spaces")
                << u"a@b.io"_qs << u"   "_qs << good << good << false << false;
        // An empty confirmation blocks the form but shows no mismatch: the person hasn't typed
        // there yet. The next row, with text that differs only in case, both blocks and complains.
        QTest::newRow("empty confirmation")
                << u"a@b.io"_qs << u"Al"_qs << good << QString() << false << false;
        QTest::newRow("confirmation in another case")
                << u"a@b.io"_qs << u"Al"_qs << good << u"ABCDEFG1"_qs << false << true;
        // 18 times four characters is 72, and the last one makes 73. The mix is as strong as the
        // rule asks, so only the length can be what refuses it.
        const QString longStrong = u"Aa1!"_qs.repeated(18) + u'x';
        QTest::newRow("73 characters, strong")
                << u"a@b.io"_qs << u"Al"_qs << longStrong << longStrong << false << false;
        QTest::newRow("weak password")
                << u"a@b.io"_qs << u"Al"_qs << u"abcdefgh"_qs << u"abcdefgh"_qs << false << false;
    }

    void submitRule()
    {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, enabled);
        QFETCH(bool, mismatch);
        showSignUp();
        QQuickItem *form = signUpView();
        QVERIFY(form);
        // Set as properties and not typed, since only the finished combination matters here and
        // not the way to it.
        form->setProperty("email", email);
        form->setProperty("fullName", name);
        form->setProperty("password", password);
        form->setProperty("passwordConfirm", confirm);
        QCOMPARE(shown("signUpSubmit") != nullptr, true);
        QCOMPARE(shown("signUpSubmit")->isEnabled(), enabled);
        QCOMPARE(bool(shown("signUpMismatch")), mismatch);
        // Return in the confirmation sends only what may be sent.
        find("signUpConfirmField")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/local/auth/register"_qs).size(),
                                  enabled ? 1 : 0, 20000);
        // The request must be over before the row ends, or its answer would arrive in the middle
        // of the next row, after init() has reset everything.
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->signUpInFlight(), 20000);
        if (enabled) {
            const QJsonObject body = bodyOf(m_stub.lastRequest(u"/local/auth/register"_qs));
            QCOMPARE(body.value(u"email"_qs).toString(), email.trimmed());
            QCOMPARE(body.value(u"name"_qs).toString(), name);
        }
    }

    void engineRefusalsShowAtTheirField_data()
    {
        // The message "m" is a marker: rows that expect one of the application's own texts would
        // fail if the engine's words came through. An empty expected text means that only the
        // place is checked.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::newRow("taken") << u"email_taken"_qs << u"m"_qs << u"signUpEmailTaken"_qs
                               << QString();
        QTest::newRow("registered")
                << u"already_registered"_qs << u"m"_qs << u"signUpEmailTaken"_qs << QString();
        QTest::newRow("invalid e-mail")
                << u"invalid_email"_qs << u"m"_qs << u"signUpInvalidEmail"_qs
                << qtTrId("Auth.SignUp.Error.InvalidEmail");
        // One of two cases where the engine's own message is shown. The other is a code the
        // application doesn't know, in the last row; without a message that one falls back to the
        // generic text.
        QTest::newRow("invalid user name: the engine's words")
                << u"invalid_username"_qs << u"Name is odd"_qs << u"signUpInvalidUsername"_qs
                << u"Name is odd"_qs;
        QTest::newRow("weak password") << u"weak_password"_qs << u"m"_qs << u"signUpWeakPassword"_qs
                                       << qtTrId("Auth.SignUp.Error.WeakPassword");
        QTest::newRow("rate limited") << u"rate_limited"_qs << u"m"_qs << u"signUpGeneralError"_qs
                                      << qtTrId("Auth.Error.RateLimit");
        QTest::newRow("network") << u"network"_qs << u"m"_qs << u"signUpGeneralError"_qs
                                 << qtTrId("Auth.Error.Network");
        QTest::newRow("server") << u"server_error"_qs << u"m"_qs << u"signUpGeneralError"_qs
                                << qtTrId("Auth.Error.Server");
        QTest::newRow("e-mail disabled") << u"email_disabled"_qs << u"m"_qs
                                         << u"signUpGeneralError"_qs << qtTrId("Auth.Error.Server");
        QTest::newRow("unknown, empty") << u"what"_qs << QString() << u"signUpGeneralError"_qs
                                        << qtTrId("Auth.Error.Generic");
        QTest::newRow("unknown, with a message")
                << u"what"_qs << u"Said so"_qs << u"signUpGeneralError"_qs << u"Said so"_qs;
    }

    void engineRefusalsShowAtTheirField()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, where);
        QFETCH(QString, text);
        showSignUp();
        QVERIFY(signUpView());
        // The refusal goes straight into the form model, so no request is sent and codes the stub
        // might never answer with can be covered.
        m_vm->setSignUpState(FormState::error(code, message));
        // Goes through all five places and not just the expected one, so an error that shows twice
        // fails as well.
        for (const char *slot : {"signUpEmailTaken", "signUpInvalidEmail", "signUpInvalidUsername",
                                 "signUpWeakPassword", "signUpGeneralError"})
            QCOMPARE(bool(shown(slot)), where == QLatin1String(slot));
        // The general line carries its words in "text", the lines at the fields in "message",
        // hence the two ways of reading below.
        QQuickItem *line = shown(where.toLatin1().constData());
        if (where == u"signUpGeneralError")
            QCOMPARE(line->property("text").toString(), text);
        else if (!text.isEmpty())
            QCOMPARE(line->property("message").toString(), text);
    }

    // Typing in the e-mail or the password removes an error; the name and
    // the confirmation do not.
    void typingResetsTheError()
    {
        showSignUp();
        QVERIFY(signUpView());
        const FormState refused = FormState::error(u"rate_limited"_qs, QString());
        m_vm->setSignUpState(refused);
        typeInto("signUpNameField", u"n"_qs);
        typeInto("signUpConfirmField", u"c"_qs);
        // Both fields have been typed in by now, so one comparison covers the name and the
        // confirmation.
        QCOMPARE(m_vm->signUpState(), refused);
        typeInto("signUpEmailField", u"e"_qs);
        QCOMPARE(m_vm->signUpState(), FormState::idle());
        // The e-mail field has just cleared the error, so it is set again; otherwise the password
        // field would have nothing to remove.
        m_vm->setSignUpState(refused);
        typeInto("signUpPasswordField", u"p"_qs);
        QCOMPARE(m_vm->signUpState(), FormState::idle());
        // Shown afresh, an old error is gone too.
        m_vm->setSignUpState(refused);
        m_view->setVisible(false);
        m_view->setVisible(true);
        QCOMPARE(m_vm->signUpState(), FormState::idle());
    }

    void takenAddressLeadsToSignInWithIt()
    {
        showSignUp();
        QQuickItem *form = signUpView();
        QVERIFY(form);
        // The leading blank and the capitals show that the address travels as typed into the route
        // and the sign-in field. Trimming happens on sending, as submitRule() checks.
        typeInto("signUpEmailField", u" Typed@Example.com"_qs);
        // Only after the typing, because an edit of the e-mail removes the error and with it the
        // link clicked next.
        m_vm->setSignUpState(FormState::error(u"email_taken"_qs, u"Taken"_qs));
        click(shown("signUpGoToSignIn"));
        QCOMPARE(describe(m_gate->path()->routes()),
                 QStringList {u"signIn( Typed@Example.com)"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(shown("signInView"), 20000);
        QCOMPARE(m_vm->signInEmail(), u" Typed@Example.com"_qs);
    }

    void visibilitySwitchesBothFields()
    {
        showSignUp();
        QQuickItem *form = signUpView();
        // The two texts differ in their last character, so the checks further down would notice if
        // switching copied one field into the other.
        typeInto("signUpPasswordField", u"secret1!"_qs);
        typeInto("signUpConfirmField", u"secret1?"_qs);
        QQuickItem *password = find("signUpPasswordField");
        QQuickItem *confirm = find("signUpConfirmField");
        // Taken as found and compared later, which keeps the test free of any particular echo mode
        // value.
        const int hidden = password->property("echoMode").toInt();
        QCOMPARE(confirm->property("echoMode").toInt(), hidden);
        click(shown("signUpShowPassword"));
        QVERIFY(form->property("showPassword").toBool());
        QVERIFY(password->property("echoMode").toInt() != hidden);
        QCOMPARE(confirm->property("echoMode").toInt(), password->property("echoMode").toInt());
        QCOMPARE(password->property("text").toString(), u"secret1!"_qs);
        QCOMPARE(confirm->property("text").toString(), u"secret1?"_qs);
        click(shown("signUpShowPassword"));
        QCOMPARE(password->property("echoMode").toInt(), hidden);
    }

    // Return again while the request runs sends nothing, even after typing
    // took the busy look away; the answer leads to the verify screen.
    void signUpSendsOnceAndEndsOnTheVerifyScreen()
    {
        showSignUp();
        QQuickItem *form = signUpView();
        const QString email = u"once%1@example.com"_qs.arg(++m_accounts);
        form->setProperty("email", email);
        form->setProperty("fullName", u"Once"_qs);
        form->setProperty("password", u"password1"_qs);
        form->setProperty("passwordConfirm", u"password1"_qs);
        // Holds the answer back long enough for the typing and the second Return to fall into the
        // running request.
        m_stub.delayNext(u"POST"_qs, u"/local/auth/register"_qs, 500);
        find("signUpConfirmField")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QVERIFY(m_vm->signUpState().isSubmitting());
        QVERIFY(shown("signUpSubmit")->property("isBusy").toBool());
        // The edit puts the form's state back to idle, as in typingResetsTheError(). The same
        // character goes into both fields, so they still match and it is the running request, not
        // the submit rule, that has to stop the second Return.
        typeInto("signUpPasswordField", u"9"_qs);
        typeInto("signUpConfirmField", u"9"_qs);
        QVERIFY(!m_vm->signUpState().isSubmitting());
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shown("checkEmailVerifyView"), 20000);
        // Counted only after the verify screen is up, so a second request sent by the later Return
        // would have had time to appear.
        QCOMPARE(m_stub.requests(u"/local/auth/register"_qs).size(), 1);
        QVERIFY(shown("checkEmailBody")->property("text").toString().contains(email));
        // Signing up leaves its route on the path. The verify screen covers the stack because of
        // the state, not because a route was pushed.
        QCOMPARE(describe(m_gate->path()->routes()), QStringList {u"signUp"_qs});
    }

    // ---- The check-e-mail screen.

    void resetModeHasNoResend()
    {
        // Sets up the path that the forgot-password way would lead to, without asking the engine
        // for a reset mail.
        m_gate->path()->replace({Route::signIn(), Route::forgotPassword(),
                                 Route::checkEmailReset(u"r@example.com"_qs)});
        QVERIFY(shown("checkEmailResetView"));
        QCOMPARE(shown("checkEmailTitle")->property("text").toString(),
                 qtTrId("Auth.CheckEmail.Reset.Title"));
        QCOMPARE(shown("checkEmailBody")->property("text").toString(),
                 qtTrId("Auth.CheckEmail.Reset.Body").arg(u"r@example.com"_qs));
        QVERIFY(shown("openMailAppChip"));
        QVERIFY(!shown("resendChip"));
        QVERIFY(!shown("verifiedDivider"));
        QCOMPARE(shown("checkEmailContinue")->property("title").toString(),
                 qtTrId("Auth.CheckEmail.Reset.Continue"));
        // The mail application opens on "mailto:" alone.
        click(shown("openMailAppChip"));
        QCOMPARE(m_opener.opened, QList<QUrl> {QUrl(u"mailto:"_qs)});
        click(shown("checkEmailContinue"));
        QCOMPARE(describe(m_gate->path()->routes()), QStringList {u"signIn(r@example.com)"_qs});
    }

    void resendStartsTheCountdown()
    {
        signUpOnEngine();
        QQuickItem *chip = shown("resendChip");
        QVERIFY(chip);
        QVERIFY(shown("verifiedDivider"));
        QCOMPARE(chip->property("title").toString(), qtTrId("Auth.CheckEmail.Resend.Button"));
        // Toasts from earlier tests aren't cleared by init(), so the checks work with the
        // difference and not with a fixed number.
        const int toasts = m_toasts->count();
        click(chip);
        // Pressed again while the request runs: nothing more is sent.
        QVERIFY(m_vm->resendInFlight());
        QVERIFY(!chip->isEnabled());
        // Called on the model because the chip is already disabled: the model has to refuse by
        // itself and not rely on the button.
        m_vm->resendVerificationMail();
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->resendCooldownSeconds(), 60, 20000);
        QCOMPARE(m_stub.requests(u"/local/auth/resend-verification"_qs).size(), 1);
        const QJsonObject body = bodyOf(m_stub.lastRequest(u"/local/auth/resend-verification"_qs));
        // The whole body is compared, so any extra field fails the test. The address isn't sent;
        // the language comes from the fixed systemLanguage above.
        QCOMPARE(body, (QJsonObject {{u"language"_qs, u"en"_qs}}));
        QCOMPARE(chip->property("title").toString(),
                 qtTrId("Auth.CheckEmail.Resend.Cooldown").arg(60));
        QVERIFY(!chip->isEnabled());
        QCOMPARE(chip->property("tint").value<QColor>().name(QColor::HexArgb),
                 colourName("vdTextSecondary"));
        QCOMPARE(m_toasts->count(), toasts + 1);
        QCOMPARE(m_toasts->data(m_toasts->index(m_toasts->count() - 1),
                                design::ToastManager::MessageRole)
                         .toString(),
                 qtTrId("Auth.CheckEmail.Resend.Toast"));
        QVERIFY(!shown("resendError"));
        // During the count a resend sends nothing.
        m_vm->resendVerificationMail();
        // One second of manual time takes the count from 60 to 59, and the 59000 below use up the
        // rest: 60000 in all, which ends at exactly 0 and enables the chip again.
        m_clock.advance(1000);
        QCOMPARE(chip->property("title").toString(),
                 qtTrId("Auth.CheckEmail.Resend.Cooldown").arg(59));
        m_clock.advance(59000);
        QCOMPARE(m_vm->resendCooldownSeconds(), 0);
        QCOMPARE(chip->property("title").toString(), qtTrId("Auth.CheckEmail.Resend.Button"));
        QVERIFY(chip->isEnabled());
        QCOMPARE(chip->property("tint").value<QColor>().name(QColor::HexArgb),
                 colourName("vdTextPrimary"));
        // Checked last so that it covers both extra calls, the one during the request and the one
        // during the count.
        QCOMPARE(m_stub.requests(u"/local/auth/resend-verification"_qs).size(), 1);
    }

    // A refused resend says so and shows no success notice; the count
    // still starts.
    void failedResendShowsTheError()
    {
        signUpOnEngine();
        // Applies to the next matching request only, so the second attempt further down succeeds
        // without any more setup.
        m_stub.failNext(u"POST"_qs, u"/local/auth/resend-verification"_qs, 429,
                        R"({"error":"rate_limited","message":"Slow"})");
        const int toasts = m_toasts->count();
        click(shown("resendChip"));
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->resendCooldownSeconds(), 60, 20000);
        QVERIFY(shown("resendError"));
        QCOMPARE(shown("resendError")->property("text").toString(), qtTrId("Auth.Error.RateLimit"));
        QCOMPARE(m_toasts->count(), toasts);
        // The next attempt takes the error away while it runs.
        m_clock.advance(60000);
        // Works only because the clock has run the count out; during it the chip is disabled. The
        // error must be gone straight after the click, before any answer.
        click(shown("resendChip"));
        QVERIFY(!shown("resendError"));
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->resendCooldownSeconds(), 60, 20000);
        QVERIFY(!shown("resendError"));
    }

    // ---- The welcome and browser sign-in screens.

    void followTheBrowserSignIn_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("idle") << int(AuthViewModel::State::idle) << QString();
        QTest::newRow("loading") << int(AuthViewModel::State::loading) << QString();
        QTest::newRow("error") << int(AuthViewModel::State::error)
                               << u"Google login denied: access_denied"_qs;
    }

    void followTheBrowserSignIn()
    {
        QFETCH(int, state);
        QFETCH(QString, message);
        m_authVM->setState(AuthViewModel::State(state), message);
        const bool loading = state == int(AuthViewModel::State::loading);
        // Both screens show the same model but lie in the same place, so exactly one is visible in
        // each round and lookups by name stay with it.
        for (bool login : {false, true}) {
            m_view->setVisible(!login);
            m_login->setVisible(login);
            const QStringList buttons = login
                    ? QStringList {u"loginGoogleButton"_qs}
                    : QStringList {u"welcomeGoogleButton"_qs, u"welcomeEmailButton"_qs,
                                   u"welcomeCreateAccountButton"_qs};
            for (const QString &name : buttons)
                QCOMPARE(shown(name.toLatin1().constData())->isEnabled(), !loading);
            QCOMPARE(bool(shown(login ? "loginWaitingRow" : "welcomeWaitingRow")), loading);
            QQuickItem *error = shown(login ? "loginError" : "welcomeError");
            // Only the error row has a message, so in the idle and loading rows the line must be
            // absent, not just empty.
            QCOMPARE(bool(error), !message.isEmpty());
            if (error)
                QCOMPARE(error->property("text").toString(), message);
        }
        // While an attempt runs the e-mail paths stay shut.
        m_login->setVisible(false);
        m_view->setVisible(true);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          test::centreOf(shown("welcomeEmailButton")));
        // Loading leaves the path empty because the button is disabled. Idle and error both open
        // sign-in by e-mail: a failed browser attempt doesn't shut the other way.
        QCOMPARE(m_gate->path()->count(), loading ? 0 : 1);
    }

    void longErrorWrapsCentred()
    {
        m_authVM->setState(AuthViewModel::State::error,
                           QString(u"The sign-in could not finish "_qs).repeated(6));
        QQuickItem *error = shown("welcomeError");
        QVERIFY(error->width() <= 300);
        // The bounded width above and this height belong together: a long text kept narrow can
        // only grow downwards. The height is waited for, as layout may follow later than the text.
        QTRY_VERIFY_WITH_TIMEOUT(error->height() > 30, 20000);
    }

    // The Google button starts an attempt in the shared model; its failure
    // shows on the screen.
    void googleButtonStartsTheAttempt()
    {
        // Collects every state on the way, since loading may be over before a check from outside
        // could see it.
        QList<AuthViewModel::State> seen;
        connect(m_authVM.get(), &AuthViewModel::stateChanged, this,
                [&] { seen.append(m_authVM->state()); });
        click(shown("welcomeGoogleButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_authVM->state(), AuthViewModel::State::error, 10000);
        QCOMPARE(seen.value(0), AuthViewModel::State::loading);
        QVERIFY(shown("welcomeError"));
        QCOMPARE(shown("welcomeError")->property("text").toString(), m_authVM->errorText());
        // The attempt fails at the unreachable cloud before there is any address to open, so the
        // browser hook must not have been called.
        QVERIFY(m_opener.opened.isEmpty());
        // The lambda holds a reference to the local list, while the connection is tied to the test
        // object, which lives on. Left connected, the next setState() in init() would write to a
        // list that is gone.
        disconnect(m_authVM.get(), nullptr, this, nullptr);
    }
};

// Both classes with Q_OBJECT are declared in this source file and not in a header, so the moc
// output has to be included below, after their definitions.
QTEST_MAIN(TestAuthGate)
#include "tst_auth_gate.moc"
