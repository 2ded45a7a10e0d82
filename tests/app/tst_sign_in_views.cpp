// The sign-in and forgot-password screens in the gate, driven by keys and
// clicks against orlo-stub, the form controls' rules, and the Caps Lock
// monitor through its reader; what a screen reader calls the three screens'
// fields and the Tab order through them (the sign-up screen's too).

#include "app/shell/AppSetup.h"
#include "app/signin/AuthGateModel.h"
#include "app/signin/DaemonAuthSession.h"
#include "app/signin/SignInControls.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"

#include "support/InlineQml.h"
#include "support/KeyboardChecks.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Drives one QML gate, built once in initTestCase() and shared by the tests that follow, through a
// shown window with synthetic keys and clicks while a stub engine process answers its requests. A
// test puts the gate on a screen through its route path, fills the view model or the view's own
// properties, acts on items found by object name, then checks those items, the view model's state,
// the routes or the requests the stub recorded. init() runs before each test function and each
// data row, so a test must set up whatever else it needs. Answers come asynchronously, hence the
// polling with a 20-second limit.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using test::itemNamed;
using test::StubEngineProcess;
using test::wait;

namespace {

// One stop of Tab through a screen: the control's object name, its role and
// the translation id of its name.
struct TabStop
{
    // Compared with focusedName(), so it must be the name of the item that takes the keyboard or
    // of its nearest named ancestor.
    QString objectName;
    QAccessible::Role role;
    // Kept as an id and turned into text with qtTrId() only when the stop is checked. It points at
    // a string literal, so nothing owns or frees it.
    const char *nameId;
};

// What the reader installed in initTestCase() reports; a global, so the reader needs no captures.
// Changing it tells nobody: the monitor takes the new value only when it next reads, so a test
// must then bring the screen back or send the Caps Lock key's event.
bool g_capsLock = false;
// False makes the reader answer with no value at all, whatever g_capsLock holds.
bool g_capsReadable = true;

} // namespace

// Lets a list of stops be a column of test data, since addColumn() and QFETCH() carry values by
// their metatype. The macro specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<TabStop>)

class TestSignInViews : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: members go in reverse order, and the session and view
    // model that talk to the stub are gone before its process is.
    StubEngineProcess m_stub;
    std::unique_ptr<DaemonAuthSession> m_session;
    // Built on the session's client and a plain pointer to the session, so it must stay declared
    // after m_session in order to be destroyed before it.
    std::unique_ptr<EmailAuthViewModel> m_vm;
    // A child of the test object, which deletes it; that is why this one is a plain pointer.
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Set once and never rebuilt. Tests hide and show this one item instead, so whatever a test
    // leaves in its views can be seen by the next unless init() resets it.
    QQuickItem *m_gate = nullptr;
    // Taken from the gate's own "gate" property, so changing its path changes the screen on show.
    AuthGateModel *m_gateModel = nullptr;

    // Searches again on every call instead of keeping pointers, because screens can come and go
    // with the routes. Being found says nothing about being shown, so callers ask isVisible() too,
    // and test for null first where the screen may not exist yet.
    QQuickItem *find(const char *name) const
    {
        return itemNamed(m_window->contentItem(), QString::fromLatin1(name));
    }
    QQuickItem *signInView() const { return find("signInView"); }
    // The gate's routes, top last.
    QList<AuthGateRoute> routes() const { return m_gateModel->path()->routes(); }
    // The press goes to the window at the target's centre, so it is delivered by position like a
    // real one and an item lying on top would get it. A missing or hidden target records a failure
    // and returns from this helper only; the calling test goes on to its next line.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, test::centreOf(target));
    }
    // The keys go to the window and land in whatever has the focus, so the caller must place the
    // keyboard first. Each character is sent as Latin-1, and one outside that range becomes zero,
    // so keep the text plain.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    // The control with the keyboard by its name: the nearest named item
    // from the one that has it outwards.
    QString focusedName() const
    {
        for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem())
            if (!item->objectName().isEmpty())
                return item->objectName();
        // Empty when nothing has the keyboard or nothing from there outwards is named; no expected
        // stop is empty, so a comparison then fails.
        return {};
    }
    // A missing item or interface gives a marker text, so the comparison fails with something
    // readable where a null pointer would end the whole run.
    static QString accessibleName(QQuickItem *item)
    {
        QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : u"(missing)"_qs;
    }
    // Shows one of the gate's screens.
    void showRoute(const QString &route)
    {
        // Any string other than "signUp" and "forgot" falls through to the sign-in screen. The
        // view's name below is chosen by the same rule, so a new route must be added to both.
        const AuthGateRoute shown = route == u"signUp" ? AuthGateRoute::signUp()
                : route == u"forgot"                   ? AuthGateRoute::forgotPassword()
                                                       : AuthGateRoute::signIn();
        // The path becomes this one route, whatever was stacked before, so nothing lies between
        // the screen and the welcome screen.
        m_gateModel->path()->replace({shown});
        const char *view = route == u"signUp" ? "signUpView"
                : route == u"forgot"          ? "forgotPasswordView"
                                              : "signInView";
        // The view may be created only after the path changes, so the lookup is repeated on every
        // poll and checked for null before its visibility is asked.
        QTRY_VERIFY_WITH_TIMEOUT(find(view) && find(view)->isVisible(), 20000);
    }
    // Shows any screen of the gate's stack ("welcome" for none), its
    // submit button enabled.
    void showFilledScreen(const QString &screen)
    {
        if (screen == u"welcome") {
            m_gateModel->path()->replace({});
            QTRY_VERIFY_WITH_TIMEOUT(find("welcomeView")->isVisible(), 20000);
            return;
        }
        if (screen == u"reset") {
            // Goes straight to the route that a finished reset request leads to. No request is
            // sent; the address is only carried by the route.
            m_gateModel->path()->replace({AuthGateRoute::checkEmailReset(u"a@b.c"_qs)});
            QTRY_VERIFY_WITH_TIMEOUT(
                    find("checkEmailResetView") && find("checkEmailResetView")->isVisible(), 20000);
            return;
        }
        // The sign-in fields live in the view model, so they can be filled before any screen
        // shows. The sign-up and forgot-password forms keep their text in properties of their
        // views, which are therefore set only after showRoute() has made sure the view is there.
        m_vm->setSignInEmail(u"a@b.c"_qs);
        m_vm->setSignInPassword(u"pw"_qs);
        showRoute(screen);
        if (screen == u"signUp") {
            QQuickItem *form = find("signUpView");
            form->setProperty("email", u"a@b.c"_qs);
            form->setProperty("fullName", u"A"_qs);
            // Both passwords are the same, so the form starts without a mismatch;
            // confirmationReadsTheMismatch() relies on that and then changes only the
            // confirmation.
            form->setProperty("password", u"password1"_qs);
            form->setProperty("passwordConfirm", u"password1"_qs);
        } else if (screen == u"forgot") {
            find("forgotPasswordView")->setProperty("email", u"a@b.c"_qs);
        }
    }

    // Shows the sign-in screen afresh, as the gate does when it appears.
    void reappear()
    {
        // Appearing is triggered by the change of visibility, so hiding first is needed even when
        // the gate already shows. A prefilled address and the Caps Lock state are taken up before
        // this returns, while the focus may settle later, which is why tests poll for it.
        m_gate->setVisible(false);
        m_gate->setVisible(true);
    }

private Q_SLOTS:
    // The order matters: translations come before the gate loads and before the data functions
    // call qtTrId(), and the Caps Lock reader comes before the gate exists. When a check here
    // fails, Qt Test runs none of the test functions, so they may use the members set here without
    // testing them for null.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        // Takes the place of reading the real keyboard, so the state of the key on the machine
        // running the tests has no influence.
        CapsLockMonitor::setDefaultReader([]() -> std::optional<bool> {
            if (!g_capsReadable)
                return std::nullopt;
            return g_capsLock;
        });
        // The client is given the port the stub listens on, so the stub must have been started
        // first.
        m_session = std::make_unique<DaemonAuthSession>(
                std::make_shared<DaemonClient>(m_stub.port()), nullptr);
        m_vm = std::make_unique<EmailAuthViewModel>(m_session->client(), m_session.get());
        // Installed before the QML engine exists, so warnings from loading the gate are collected
        // along with those from the tests.
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        // The QML modules are linked in statically by the plugin imports at the top of the file;
        // the resource root is added as a place to look for them.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 700);
        m_window->show();
        // Keys, clicks and focus need a window that is really up, so a run in which it never
        // appears ends here and not in puzzling failures later.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // As in every window of the application: the keyboard is kept on a
        // control that shows (a screen holding it while a request is sent
        // gives it back to the field it was taken from).
        design::keepFocusShowing(m_window.get());
        // As large as the window, so a control's centre lies inside the window and click() can
        // reach it.
        m_gate = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nAuthGateView { width: 900; height: 700 }"_qs,
                m_window->contentItem(), this,
                {{u"emailVM"_qs, QVariant::fromValue(static_cast<QObject *>(m_vm.get()))}});
        QVERIFY(m_gate);
        // value() gives null when the property is missing or of another type, which the next check
        // turns into a failure.
        m_gateModel = m_gate->property("gate").value<AuthGateModel *>();
        QVERIFY(m_gateModel);
        // A verified account to sign in with.
        wait(m_session->client()->registerAccount(u"user@example.com"_qs, u"password1"_qs));
        // Verified through the stub's control path, so no mail has to be followed. The sign-in
        // tests use this address, and the "address taken" row tries to sign it up a second time.
        m_stub.controlCall("POST", u"/control/auth/verify"_qs, R"({"email":"user@example.com"})");
    }

    // A single QML warning at any point of the run fails it here, and the comparison with an empty
    // string prints the collected text.
    void cleanupTestCase()
    {
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // Showing the gate again comes last, because the screen reads the values reset above as it
    // appears: with the e-mail empty the keyboard goes to the e-mail field, and Caps Lock reads as
    // off.
    void init()
    {
        // Tests compare the number of recorded requests with 0 or 1, so each must start without
        // those of the one before.
        m_stub.reset();
        m_gateModel->path()->replace({AuthGateRoute::signIn()});
        m_vm->setSignInEmail({});
        m_vm->setSignInPassword({});
        m_vm->resetSignInState();
        g_capsLock = false;
        g_capsReadable = true;
        reappear();
    }

    // The server-setup sheet's two fields each go by the label beside them,
    // for a screen reader; the key's masking keeps it named too.
    void setupSheetFieldsAreNamed()
    {
        // The helper returns an item, so the sheet is wrapped in a plain Item and reached through
        // the alias. The holder deletes both when the test ends, on an early return as well.
        std::unique_ptr<QQuickItem> holder(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\n"
                "Item { property alias sheet: sheet; SetupSheet { id: sheet } }"_qs,
                m_window->contentItem(), this));
        QVERIFY(holder);
        // open() is called by name because the C++ side knows the sheet only as a QObject; the
        // call returns false, and fails the test, if it cannot be made.
        QVERIFY(QMetaObject::invokeMethod(holder->property("sheet").value<QObject *>(), "open"));
        QQuickItem *endpoint = nullptr;
        // The search starts at the window's content and not at the holder, and is repeated until
        // the field shows. The assignment inside the condition keeps the item for the checks
        // below.
        QTRY_VERIFY_WITH_TIMEOUT(
                (endpoint = test::visibleItem(m_window->contentItem(), u"setupEndpointField"_qs)),
                20000);
        QQuickItem *key = test::visibleItem(m_window->contentItem(), u"setupKeyField"_qs);
        QVERIFY(key);
        QCOMPARE(QAccessible::queryAccessibleInterface(endpoint)->text(QAccessible::Name),
                 qtTrId("Endpoint URL"));
        QCOMPARE(QAccessible::queryAccessibleInterface(key)->text(QAccessible::Name),
                 qtTrId("API Key"));
        QCOMPARE(key->property("accessibleName").toString(), qtTrId("API Key"));
    }

    // Together the rows pin a loose rule: blanks around the text do not count, there is one
    // at-sign with something before it, and the domain has a dot that is neither its first nor its
    // last character. Doubled dots, blanks inside and letters beyond ASCII are accepted.
    void emailShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"a@b.c"_qs << true;
        QTest::newRow("surrounding blanks") << u" a@b.c \n"_qs << true;
        QTest::newRow("spaces only") << u"   "_qs << false;
        QTest::newRow("no at-sign") << u"ab.c"_qs << false;
        QTest::newRow("two at-signs in a row") << u"a@@b.c"_qs << false;
        QTest::newRow("two at-signs") << u"a@b@c.d"_qs << false;
        QTest::newRow("empty local part") << u"@b.c"_qs << false;
        QTest::newRow("domain without dot") << u"a@b"_qs << false;
        QTest::newRow("domain starts with dot") << u"a@.b"_qs << false;
        QTest::newRow("domain ends with dot") << u"a@b."_qs << false;
        // Only the ends of the domain matter for dots: "b..c" begins with b and ends with c, so it
        // passes, while ".b" and "b." do not.
        QTest::newRow("two dots in the middle") << u"a@b..c"_qs << true;
        QTest::newRow("space in the local part") << u"a b@c.d"_qs << true;
        QTest::newRow("non-ascii") << u"ü@bü.de"_qs << true;
    }

    void emailShape()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidEmail(text), valid);
    }

    // The rows follow one order of choice: a code the form knows gives its translated text and the
    // message is ignored; any other code shows the engine's message; an empty message falls back
    // to the generic text. The message "m" is a marker: where it is expected, the form has no text
    // of its own for that code.
    void errorTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("signIn");
        QTest::addColumn<QString>("forgot");
        const QString generic = qtTrId("Auth.Error.Generic");
        QTest::newRow("rate limited")
                << u"rate_limited"_qs << u"m"_qs << qtTrId("Auth.Error.RateLimit")
                << qtTrId("Auth.Error.RateLimit");
        QTest::newRow("network") << u"network"_qs << u"m"_qs << qtTrId("Auth.Error.Network")
                                 << qtTrId("Auth.Error.Network");
        // The same code ends differently on the two forms: sign-in has a text for it, while
        // forgot-password shows "Boom" as it came. In the next row the message is empty, so
        // forgot-password falls back to the generic text.
        QTest::newRow("server, mapped only on sign-in")
                << u"server_error"_qs << u"Boom"_qs << qtTrId("Auth.Error.Server") << u"Boom"_qs;
        QTest::newRow("server without message")
                << u"server_error"_qs << QString() << qtTrId("Auth.Error.Server") << generic;
        // One row per code, named after it. On sign-in all three share one text; the
        // forgot-password form has none for them and shows "m".
        for (const char *code :
             {"keychain_write_failed", "keychain_read_failed", "api_key_bootstrap_failed"})
            QTest::newRow(code) << QString::fromLatin1(code) << u"m"_qs
                                << qtTrId("Auth.Error.KeychainOrBootstrap") << u"m"_qs;
        QTest::newRow("email disabled: the engine's words")
                << u"email_disabled"_qs << u"Off"_qs << u"Off"_qs << u"Off"_qs;
        QTest::newRow("unsupported platform")
                << u"platform_unsupported"_qs << u"Email login is not available on this system."_qs
                << u"Email login is not available on this system."_qs
                << u"Email login is not available on this system."_qs;
        QTest::newRow("unknown, empty") << u"what"_qs << QString() << generic << generic;
    }

    void errorTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, signIn);
        QFETCH(QString, forgot);
        QCOMPARE(signInErrorText(code, message), signIn);
        QCOMPARE(forgotPasswordErrorText(code, message), forgot);
        // qtTrId() returns the id itself when a translation is missing, and then both sides of the
        // comparisons above would be the same id and pass. This check makes a missing sign-in text
        // fail.
        QVERIFY(!signIn.startsWith(u"Auth."));
    }

    // The password is not trimmed as the e-mail is: three spaces count as one, and only an empty
    // password holds the button back.
    void submitRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no dot in domain") << u"a@b"_qs << u"pw"_qs << false;
        QTest::newRow("empty password") << u"a@b.c"_qs << QString() << false;
        QTest::newRow("password of spaces") << u"a@b.c"_qs << u"   "_qs << true;
    }

    void submitRule()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        m_vm->setSignInEmail(email);
        m_vm->setSignInPassword(password);
        QQuickItem *button = find("signInSubmit");
        QCOMPARE(button->isEnabled(), enabled);
        // Return in the password field sends only what may be sent.
        find("signInPasswordField")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/local/auth/login"_qs).size(), enabled ? 1 : 0,
                                  20000);
        // A row that did send waits for its answer, so that the reply does not arrive in the
        // middle of the next test.
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->signInState().isSubmitting(), 20000);
    }

    // The keyboard goes to the first field still to be filled: the e-mail while it is empty, as
    // init() leaves it, and the password once an address is there.
    void focusOnAppearing()
    {
        reappear();
        QTRY_VERIFY_WITH_TIMEOUT(find("signInEmailField")->hasActiveFocus(), 20000);
        m_vm->setSignInEmail(u"kept@example.com"_qs);
        reappear();
        QTRY_VERIFY_WITH_TIMEOUT(find("signInPasswordField")->hasActiveFocus(), 20000);
        // A prefilled address replaces the kept one; an empty one leaves it.
        signInView()->setProperty("prefilledEmail", u"pre@example.com"_qs);
        reappear();
        QCOMPARE(m_vm->signInEmail(), u"pre@example.com"_qs);
        signInView()->setProperty("prefilledEmail", QString());
        m_vm->setSignInEmail(u"other@example.com"_qs);
        reappear();
        QCOMPARE(m_vm->signInEmail(), u"other@example.com"_qs);
    }

    // A field is known by its label, never by its example text, and a
    // password field has a name too.
    void fieldsAreNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("field");
        // Holds translation ids, not texts; the test translates them just before comparing. The
        // e-mail label's id is the same on all three screens.
        QTest::addColumn<QString>("label");
        QTest::newRow("sign-in e-mail")
                << u"signIn"_qs << u"signInEmailField"_qs << u"Auth.SignUp.Email"_qs;
        QTest::newRow("sign-in password")
                << u"signIn"_qs << u"signInPasswordField"_qs << u"Auth.SignUp.Password"_qs;
        QTest::newRow("sign-up e-mail")
                << u"signUp"_qs << u"signUpEmailField"_qs << u"Auth.SignUp.Email"_qs;
        QTest::newRow("sign-up full name")
                << u"signUp"_qs << u"signUpNameField"_qs << u"Auth.SignUp.FullName"_qs;
        QTest::newRow("sign-up password")
                << u"signUp"_qs << u"signUpPasswordField"_qs << u"Auth.SignUp.Password"_qs;
        QTest::newRow("sign-up confirmation")
                << u"signUp"_qs << u"signUpConfirmField"_qs << u"Auth.SignUp.PasswordConfirm"_qs;
        QTest::newRow("reset e-mail")
                << u"forgot"_qs << u"forgotEmailField"_qs << u"Auth.SignUp.Email"_qs;
    }
    void fieldsAreNamedByTheirLabels()
    {
        QFETCH(QString, route);
        QFETCH(QString, field);
        QFETCH(QString, label);
        showRoute(route);
        QCOMPARE(accessibleName(find(field.toLatin1().constData())),
                 qtTrId(label.toLatin1().constData()));
    }

    // The sign-up screen's eye is a button named for what it does next.
    void showPasswordIsAButton()
    {
        showRoute(u"signUp"_qs);
        QQuickItem *toggle = find("signUpShowPasswordButton");
        QVERIFY(toggle);
        // The interface is fetched once and asked again after each press; it reads the name from
        // the live item, so the same pointer gives the changed text.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(toggle);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), qtTrId("Auth.SignUp.ShowPassword"));
        toggle->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(find("signUpView")->property("showPassword").toBool(), 20000);
        QCOMPARE(face->text(QAccessible::Name), qtTrId("Auth.SignUp.HidePassword"));
        // The focus is set anew so that the second press does not depend on where the first one
        // left it. This press also hides the password again on a screen that other tests use.
        toggle->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!find("signUpView")->property("showPassword").toBool(), 20000);
        find("signUpPasswordField")->forceActiveFocus();
    }

    // Tab goes through a screen as it is filled in: on the sign-in screen
    // the e-mail, the password, then (Sign in dimmed while the form is
    // empty) the links, "Forgot password?" first though it is drawn over
    // the password field, so that the password typed after the e-mail goes
    // into its field; on the sign-up screen the password's eye before the
    // confirmation.
    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("sign-in") << u"signIn"_qs
                                 << QStringList {u"signInEmailField"_qs, u"signInPasswordField"_qs,
                                                 u"forgotPasswordLink"_qs, u"signUpLink"_qs};
        QTest::newRow("sign-up") << u"signUp"_qs
                                 << QStringList {u"signUpEmailField"_qs, u"signUpNameField"_qs,
                                                 u"signUpPasswordField"_qs,
                                                 u"signUpShowPasswordButton"_qs,
                                                 u"signUpConfirmField"_qs};
    }
    void tabFollowsTheScreen()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, order);
        showRoute(route);
        // Given with the Tab reason, so the first control is entered as Tab itself would enter it.
        find(order.first().toLatin1().constData())->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(focusedName(), order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QCOMPARE(focusedName(), order.at(i));
        }
        // The walk forward ended on the last stop, so the way back starts one before it: with four
        // stops it checks 2, 1 and 0.
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(m_window.get(), Qt::Key_Backtab);
            QCOMPARE(focusedName(), order.at(i));
        }
    }

    // Tab goes through each screen of the gate as it reads, top to bottom
    // (the sign-in screen's links after Sign in), every stop a control with its role and name and
    // the focus ring around it, and on from the last back to the first; Shift+Tab the other way.
    void tabPathThroughEachScreen_data()
    {
        QTest::addColumn<QString>("screen");
        // Each list has to be complete and in order, because its size tells the walk when it
        // should be back at the first stop. A control added to one of these screens needs its own
        // entry at its place.
        QTest::addColumn<QList<TabStop>>("stops");
        const auto button = QAccessible::Button;
        const auto link = QAccessible::Link;
        const auto field = QAccessible::EditableText;
        QTest::newRow("welcome")
                << u"welcome"_qs
                << QList<TabStop> {
                           {u"welcomeGoogleButton"_qs, button, "Auth.Welcome.SignInGoogle"},
                           {u"welcomeEmailButton"_qs, button, "Auth.Welcome.SignInEmail"},
                           {u"welcomeCreateAccountButton"_qs, button, "Auth.Welcome.CreateAccount"},
                   };
        // The submit button is a stop here, unlike in tabFollowsTheScreen(), because
        // showFilledScreen() fills the form and so enables it; Tab passes over a disabled control.
        QTest::newRow("sign-in") << u"signIn"_qs
                                 << QList<TabStop> {
                                            {u"authStackBack"_qs, button, "Auth.Back"},
                                            {u"signInEmailField"_qs, field, "Auth.SignUp.Email"},
                                            {u"signInPasswordField"_qs, field,
                                             "Auth.SignUp.Password"},
                                            {u"signInSubmit"_qs, button, "Auth.SignIn.Submit"},
                                            {u"forgotPasswordLink"_qs, link, "Auth.SignIn.Forgot"},
                                            {u"signUpLink"_qs, link, "Auth.SignIn.NoAccount"},
                                    };
        QTest::newRow("sign-up")
                << u"signUp"_qs
                << QList<TabStop> {
                           {u"authStackBack"_qs, button, "Auth.Back"},
                           {u"signUpEmailField"_qs, field, "Auth.SignUp.Email"},
                           {u"signUpNameField"_qs, field, "Auth.SignUp.FullName"},
                           {u"signUpPasswordField"_qs, field, "Auth.SignUp.Password"},
                           {u"signUpShowPasswordButton"_qs, button, "Auth.SignUp.ShowPassword"},
                           {u"signUpConfirmField"_qs, field, "Auth.SignUp.PasswordConfirm"},
                           {u"signUpSubmit"_qs, button, "Auth.SignUp.Submit"},
                           {u"signUpHaveAccount"_qs, link, "Auth.SignIn.NoAccount.HaveAccount"},
                   };
        // On this screen and the next the way back is the last stop, not the first as on sign-in
        // and sign-up.
        QTest::newRow("forgot password")
                << u"forgot"_qs
                << QList<TabStop> {
                           {u"forgotEmailField"_qs, field, "Auth.SignUp.Email"},
                           {u"forgotSubmit"_qs, button, "Auth.Forgot.Submit"},
                           {u"forgotBackButton"_qs, button, "Auth.Back"},
                   };
        QTest::newRow("reset mail sent")
                << u"reset"_qs
                << QList<TabStop> {
                           {u"openMailAppChip"_qs, button, "Auth.OpenMailApp"},
                           {u"checkEmailContinue"_qs, button, "Auth.CheckEmail.Reset.Continue"},
                           {u"checkEmailBackButton"_qs, button, "Auth.Back"},
                   };
    }
    void tabPathThroughEachScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QList<TabStop>, stops);
        showFilledScreen(screen);
        // The walk counts from the first stop, so the keyboard must already be there when it
        // begins.
        find(stops.first().objectName.toLatin1().constData())->forceActiveFocus(Qt::TabFocusReason);
        // Checks the stop with the given index. A failed check returns from this lambda only; the
        // failure is recorded, and the walk itself decides whether to go on.
        const auto check = [&](qsizetype i) {
            const TabStop &stop = stops.at(i);
            QCOMPARE(focusedName(), stop.objectName);
            // Role and name are read from the very item that has the keyboard, not from the named
            // ancestor focusedName() may have found, since the focused item is the one a screen
            // reader announces.
            QQuickItem *focused = m_window->activeFocusItem();
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            QVERIFY(face);
            QCOMPARE(face->role(), stop.role);
            QCOMPARE(face->text(QAccessible::Name), qtTrId(stop.nameId));
            // A field shows the keyboard in its own outline.
            if (stop.role != QAccessible::EditableText)
                QVERIFY2(vantor::test::ringShowsWithin(focused), qPrintable(stop.objectName));
        };
        test::walkTabPathBothWays(m_window.get(), stops.size(), check);
    }

    // Return presses the welcome screen's buttons as Space does.
    void returnPressesTheWelcomeButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opens");
        QTest::newRow("e-mail") << u"welcomeEmailButton"_qs << u"signInView"_qs;
        QTest::newRow("create account") << u"welcomeCreateAccountButton"_qs << u"signUpView"_qs;
    }
    void returnPressesTheWelcomeButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, opens);
        showFilledScreen(u"welcome"_qs);
        find(button.toLatin1().constData())->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find(opens.toLatin1().constData())
                                         && find(opens.toLatin1().constData())->isVisible(),
                                 20000);
        // The path was empty before the key, so one press must leave exactly one route; two would
        // mean that the press was handled twice.
        QCOMPARE(m_gateModel->path()->routes().size(), 1);
    }

    // An error sent back after Return in a form is read out as it shows,
    // and the keyboard goes back to the field it concerns, whose
    // description is the error; the sign-up form's mismatch is its
    // confirmation field's description.
    void errorsAreReadAtTheirField_data()
    {
        // "error" names the item that appears and "field" the one that must end up with the
        // keyboard, which need not be the field where Return was pressed.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("sign-in, wrong password")
                << u"signIn"_qs << u"badCredentialsError"_qs << u"signInPasswordField"_qs
                << qtTrId("Auth.SignIn.Error.BadCredentials");
        QTest::newRow("sign-in, engine refuses")
                << u"signIn"_qs << u"signInGeneralError"_qs << u"signInPasswordField"_qs
                << qtTrId("Auth.Error.RateLimit");
        QTest::newRow("reset mail refused")
                << u"forgot"_qs << u"forgotError"_qs << u"forgotEmailField"_qs
                << qtTrId("Auth.Error.RateLimit");
        QTest::newRow("sign-up, address taken")
                << u"signUp"_qs << u"signUpEmailTaken"_qs << u"signUpEmailField"_qs
                << qtTrId("Auth.SignUp.Error.EmailTaken");
    }
    void errorsAreReadAtTheirField()
    {
        QFETCH(QString, screen);
        QFETCH(QString, error);
        QFETCH(QString, field);
        QFETCH(QString, text);
        // Comes before the lines below, because it fills the forms with its own values and would
        // overwrite theirs.
        showFilledScreen(screen);
        QQuickItem *last = nullptr;
        if (screen == u"signIn") {
            m_vm->setSignInEmail(u"user@example.com"_qs);
            m_vm->setSignInPassword(u"wrong-one"_qs);
            // Only this row has its answer set in advance: the next login gets 429 whatever was
            // typed. In the other sign-in row the stub itself refuses the wrong password.
            if (error == u"signInGeneralError")
                m_stub.failNext(u"POST"_qs, u"/local/auth/login"_qs, 429,
                                R"({"error":"rate_limited","message":"Slow down"})");
            last = find("signInPasswordField");
        } else if (screen == u"forgot") {
            m_stub.failNext(u"POST"_qs, u"/local/auth/forgot-password"_qs, 429,
                            R"({"error":"rate_limited"})");
            last = find("forgotEmailField");
        } else {
            // This address was registered in initTestCase(), so the engine refuses to sign it up
            // again.
            find("signUpView")->setProperty("email", u"user@example.com"_qs);
            last = find("signUpConfirmField");
        }
        last->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        // The error item exists while hidden, so it is looked up once and then only its visibility
        // is polled.
        QQuickItem *shown = find(error.toLatin1().constData());
        QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible(), 20000);
        QQuickItem *line = shown;
        // For this error the named item is a container, and its first child is the line that
        // carries the alert role and the text. The order of the children in that item therefore
        // matters here.
        if (error == u"signUpEmailTaken")
            line = shown->childItems().first();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(line);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::AlertMessage);
        QCOMPARE(face->text(QAccessible::Name), text);
        // Polled, because the keyboard returns only after the answer has been dealt with. For the
        // taken address it ends on the e-mail field, although Return was pressed in the
        // confirmation.
        QTRY_COMPARE_WITH_TIMEOUT(focusedName(), field, 20000);
        QAccessibleInterface *focused =
                QAccessible::queryAccessibleInterface(m_window->activeFocusItem());
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Description), text);
    }

    void confirmationReadsTheMismatch()
    {
        showFilledScreen(u"signUp"_qs);
        QQuickItem *confirm = find("signUpConfirmField");
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(confirm);
        QVERIFY(face);
        // Both passwords are still "password1" here, so the description must be empty. This shows
        // that the text found below comes from the change to "password2" and was not there all
        // along.
        QCOMPARE(face->text(QAccessible::Description), QString());
        find("signUpView")->setProperty("passwordConfirm", u"password2"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find("signUpMismatch")->isVisible(), 20000);
        QCOMPARE(face->text(QAccessible::Description), qtTrId("Auth.SignUp.PasswordMismatch"));
    }

    void wrongPasswordShowsTheBadCredentialsLine()
    {
        reappear();
        QTRY_VERIFY_WITH_TIMEOUT(find("signInEmailField")->hasActiveFocus(), 20000);
        type(u"user@example.com"_qs);
        // Return in the e-mail field only moves on.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find("signInPasswordField")->hasActiveFocus(), 20000);
        // Checked once the focus has moved on, so the Return in the e-mail field has been handled
        // by then and is known to have sent nothing.
        QCOMPARE(m_stub.requests(u"/local/auth/login"_qs).size(), 0);
        type(u"wrong-one"_qs);
        // The text was typed with real key events, so this also shows that the fields pass what is
        // typed on to the view model.
        QCOMPARE(m_vm->signInEmail(), u"user@example.com"_qs);
        QCOMPARE(m_vm->signInPassword(), u"wrong-one"_qs);
        // The general error line never shows on the way, not for a moment
        // (a screen reader heard an empty alert before the line).
        QSignalSpy generalShown(find("signInGeneralError"), &QQuickItem::visibleChanged);
        click(find("signInSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(find("badCredentialsError")->isVisible(), 20000);
        QVERIFY(!find("signInGeneralError")->isVisible());
        // The spy counts every change of visibility. A line that came up and went away again would
        // count two, although the check above finds it hidden.
        QCOMPARE(generalShown.count(), 0);
        QCOMPARE(m_vm->signInErrorCode(), u"invalid_credentials"_qs);
        // Typing removes it.
        find("signInPasswordField")->forceActiveFocus();
        type(u"x"_qs);
        // Checked without waiting: the edit itself removes the line, with no answer from the
        // engine needed.
        QVERIFY(!find("badCredentialsError")->isVisible());
    }

    // The password is the right one, so the prepared 429 is the only reason for the refusal. The
    // line must then show the translated text for the code and not the engine's "Slow down".
    void generalErrorLine()
    {
        m_stub.failNext(u"POST"_qs, u"/local/auth/login"_qs, 429,
                        R"({"error":"rate_limited","message":"Slow down"})");
        m_vm->setSignInEmail(u"user@example.com"_qs);
        m_vm->setSignInPassword(u"password1"_qs);
        click(find("signInSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(find("signInGeneralError")->isVisible(), 20000);
        QCOMPARE(find("signInGeneralError")->property("text").toString(),
                 qtTrId("Auth.Error.RateLimit"));
        // A long message of the engine's wraps inside the form's column.
        m_vm->setSignInState(EmailAuthViewModel::FormState::error(
                u"email_disabled"_qs, QString(u"Email sign-in is switched off "_qs).repeated(8)));
        QQuickItem *line = find("signInGeneralError");
        // The code has no text of its own, so the engine's words show: 30 characters repeated 8
        // times make 240, too long for one line of the column. A height over 30 tells that the
        // text wrapped.
        QTRY_VERIFY_WITH_TIMEOUT(line->height() > 30, 20000);
        // The button spans the form's column and so gives its width; the extra 1 allows for
        // rounding.
        QVERIFY(line->width() <= find("signInSubmit")->width() + 1);
        // An unverified address shows nothing here: the gate presents it.
        m_vm->setSignInState(
                EmailAuthViewModel::FormState::error(u"email_not_verified"_qs, u"Verify"_qs));
        QVERIFY(!find("signInGeneralError")->isVisible());
        QVERIFY(!find("badCredentialsError")->isVisible());
    }

    // The sign-in form reached anew after a confirmed sign-up, or for
    // another address, shows no refusal of an earlier attempt; leaving the
    // pending sign-up also drops the password typed before it.
    void earlierAttemptIsGone_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("passwordKept");
        QTest::newRow("confirmed, sign in") << u"confirmed"_qs << false;
        QTest::newRow("prefilled with another address") << u"prefilled"_qs << true;
    }
    void earlierAttemptIsGone()
    {
        QFETCH(QString, way);
        QFETCH(bool, passwordKept);
        m_vm->setSignInEmail(u"old@example.com"_qs);
        m_vm->setSignInPassword(u"wrong-one"_qs);
        // Set directly on the view model, with no request, so the refusal is there without waiting
        // for the stub.
        m_vm->setSignInState(
                EmailAuthViewModel::FormState::error(u"invalid_credentials"_qs, u"Wrong"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(find("badCredentialsError")->isVisible(), 20000);
        // The gate shows the check-e-mail screen meanwhile.
        m_gate->setVisible(false);
        // Waits for the pending sign-up to be left before the route changes, so the password is
        // already gone when the form appears. The other row skips this and keeps "wrong-one".
        if (way == u"confirmed")
            wait(m_vm->leavePendingSignUp());
        // Replaced while the gate is hidden, so the new address is already in the route when the
        // form appears and takes it up.
        m_gateModel->path()->replace({AuthGateRoute::signIn(u"new@example.com"_qs)});
        m_gate->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(signInView() && signInView()->isVisible(), 20000);
        QCOMPARE(find("signInEmailField")->property("text").toString(), u"new@example.com"_qs);
        QVERIFY(!find("badCredentialsError")->isVisible());
        // The error must be gone from the view model and not merely be hidden by the view, or it
        // could show again later.
        QCOMPARE(m_vm->signInState(), EmailAuthViewModel::FormState::idle());
        QCOMPARE(find("signInPasswordField")->property("text").toString(),
                 passwordKept ? u"wrong-one"_qs : QString());
    }

    // The terms notice under the welcome and browser sign-in screens is
    // plain text (no link, no Tab stop), read as easily as any other text:
    // 4.5:1 against the gate's background, light and dark.
    void termsNoticeReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void termsNoticeReads()
    {
        QFETCH(int, appearance);
        design::Theme &theme = design::Theme::shared();
        theme.setAppearanceOverride(appearance);
        // The theme is shared by the whole process. The guard puts the override back on every way
        // out, including the early return of a failed check, so later tests do not run in this
        // row's appearance.
        auto restore = qScopeGuard([&] { theme.setAppearanceOverride(-1); });
        showFilledScreen(u"welcome"_qs);
        // The browser sign-in screen is built separately in the same window, since
        // showFilledScreen() has no way to it; it is deleted when the row ends.
        std::unique_ptr<QQuickItem> login(test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nLoginView { width: 900; height: 700 }"_qs,
                m_window->contentItem(), this));
        QVERIFY(login);
        const auto srgb = [](const QColor &c) {
            return design::SrgbColor {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
        };
        // Read after the override is set, so it is the background of the appearance under test.
        const design::SrgbColor background = srgb(theme.vdSurface());
        for (QQuickItem *notice :
             {find("welcomeTerms"), itemNamed(login.get(), u"loginTerms"_qs)}) {
            QVERIFY(notice && notice->isVisible());
            const design::SrgbColor text = srgb(notice->property("color").value<QColor>());
            const double a = text.alpha;
            // The text colour may be partly transparent, so the contrast is taken from the colour
            // really seen, the text laid over the background. Black at an alpha of 0.6 on white
            // gives 0 * 0.6 + 1 * 0.4 = 0.4 in each channel, a grey with less contrast than black.
            const design::SrgbColor seen {text.red * a + background.red * (1 - a),
                                          text.green * a + background.green * (1 - a),
                                          text.blue * a + background.blue * (1 - a), 1};
            const double ratio = design::contrastRatio(seen, background);
            QVERIFY2(ratio >= 4.5, qPrintable(u"%1: %2:1"_qs.arg(notice->objectName()).arg(ratio)));
            QVERIFY(!notice->activeFocusOnTab());
            // Plain text may have no accessibility interface at all, which is fine here; only one
            // that calls itself a link fails.
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(notice))
                QVERIFY(face->role() != QAccessible::Link);
        }
    }

    void returnWhileSubmittingSendsOnce()
    {
        // Holds the answer back for 400 ms, so the second Return falls while the first request is
        // still under way.
        m_stub.delayNext(u"POST"_qs, u"/local/auth/login"_qs, 400);
        m_vm->setSignInEmail(u"user@example.com"_qs);
        m_vm->setSignInPassword(u"nope"_qs);
        find("signInPasswordField")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->signInState().isSubmitting(), 20000);
        QVERIFY(find("signInSubmit")->property("isBusy").toBool());
        QVERIFY(!find("signInSubmit")->isEnabled());
        // The field may have lost the keyboard while the form was sending, so it is given back;
        // otherwise the second Return might not reach the form at all.
        find("signInPasswordField")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->signInState().isSubmitting(), 20000);
        // Counted only after the form has stopped submitting, so a second request started by the
        // second Return would be among those recorded.
        QCOMPARE(m_stub.requests(u"/local/auth/login"_qs).size(), 1);
    }

    void capsLockWarning()
    {
        QQuickItem *warning = find("capsLockWarning");
        QVERIFY(!warning->isVisible());
        // Engaged before the screen appears: shown at once.
        g_capsLock = true;
        reappear();
        QVERIFY(warning->isVisible());
        // Released: the Caps Lock key's own event reads it again.
        g_capsLock = false;
        // Sent straight to the window and handled before sendEvent() returns, so the next check
        // needs no waiting. The event only prompts a new reading; the state itself comes from
        // g_capsLock.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &release);
        QVERIFY(!warning->isVisible());
        // Nothing readable: no warning.
        g_capsLock = true;
        // g_capsLock is true at this point, so a hidden warning can only come from the missing
        // reading.
        g_capsReadable = false;
        reappear();
        QVERIFY(!warning->isVisible());
        // Hidden screen: not followed any more.
        g_capsReadable = true;
        reappear();
        QVERIFY(warning->isVisible());
        m_gate->setVisible(false);
        g_capsLock = false;
        QKeyEvent again(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &again);
        auto *monitor = signInView()->property("capsLock").value<CapsLockMonitor *>();
        QVERIFY(monitor);
        QVERIFY(!monitor->isFollowing());
        // The key now reads as off and its event was sent, yet the monitor still says on: the
        // proof that it did not read again while the screen was hidden.
        QVERIFY(monitor->isOn());
        m_gate->setVisible(true);
    }

    void forgotPassword()
    {
        // The delay of 400 ms leaves time to press Return again and change the field while the
        // request runs.
        m_stub.delayNext(u"POST"_qs, u"/local/auth/forgot-password"_qs, 400);
        click(find("forgotPasswordLink"));
        QQuickItem *forgot = find("forgotPasswordView");
        QTRY_VERIFY_WITH_TIMEOUT(forgot->isVisible(), 20000);
        QVERIFY(!signInView()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(find("forgotEmailField")->hasActiveFocus(), 20000);
        QVERIFY(!find("forgotSubmit")->isEnabled());
        type(u" who@example.com "_qs);
        // The blanks around the address do not spoil its shape, so the form can be sent as typed.
        QVERIFY(find("forgotSubmit")->isEnabled());
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->forgotState().isSubmitting(), 20000);
        // Return again while it runs, and a changed field: one request, and
        // the gate is handed the address that was sent.
        find("forgotEmailField")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        type(u"x"_qs);
        // Three routes: sign-in, forgot-password and, on top, the check-e-mail screen.
        QTRY_COMPARE_WITH_TIMEOUT(routes().size(), 3, 20000);
        // The route keeps the address exactly as it stood when Return was pressed: with its
        // blanks, and without the "x" typed while the request ran. The request body checked below
        // carries the trimmed form.
        QCOMPARE(routes().last(), AuthGateRoute::checkEmailReset(u" who@example.com "_qs));
        QTRY_VERIFY_WITH_TIMEOUT(find("checkEmailResetView")->isVisible(), 20000);
        QCOMPARE(m_stub.requests(u"/local/auth/forgot-password"_qs).size(), 1);
        // The stub keeps the body as text inside its record of the request, so it is parsed as
        // JSON a second time to reach the address.
        const QJsonObject body =
                QJsonDocument::fromJson(m_stub.lastRequest(u"/local/auth/forgot-password"_qs)
                                                .value(u"body"_qs)
                                                .toString()
                                                .toUtf8())
                        .object();
        QCOMPARE(body.value(u"email"_qs).toString(), u"who@example.com"_qs);
    }

    void forgotPasswordErrorsAndBack()
    {
        m_gateModel->forgotPassword();
        QQuickItem *forgot = find("forgotPasswordView");
        QTRY_VERIFY_WITH_TIMEOUT(forgot->isVisible(), 20000);
        forgot->setProperty("email", u"who@example.com"_qs);
        m_stub.failNext(u"POST"_qs, u"/local/auth/forgot-password"_qs, 429,
                        R"({"error":"rate_limited"})");
        click(find("forgotSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(find("forgotError")->isVisible(), 20000);
        QCOMPARE(find("forgotError")->property("text").toString(), qtTrId("Auth.Error.RateLimit"));
        // A refused request must not move on, so the form is still the top route and the address
        // can be sent again.
        QCOMPARE(routes().last(), AuthGateRoute::forgotPassword());
        // Coming back removes an old error.
        click(find("forgotBack"));
        QTRY_VERIFY_WITH_TIMEOUT(signInView()->isVisible(), 20000);
        QCOMPARE(routes(), QList<AuthGateRoute> {AuthGateRoute::signIn()});
        m_gateModel->forgotPassword();
        QTRY_VERIFY_WITH_TIMEOUT(find("forgotPasswordView")->isVisible(), 20000);
        // The error came from the view model's state, which outlives the screen, so it has to be
        // cleared when the form is opened again; the next line checks that state itself.
        QVERIFY(!find("forgotError")->isVisible());
        QCOMPARE(m_vm->forgotState(), EmailAuthViewModel::FormState::idle());
    }

    // Back while the reset mail is being requested: the request goes on, and
    // once it has gone out the check-e-mail screen says so for the address sent.
    void forgotPasswordBackWhileSending()
    {
        m_gateModel->forgotPassword();
        QQuickItem *forgot = find("forgotPasswordView");
        QTRY_VERIFY_WITH_TIMEOUT(forgot->isVisible(), 20000);
        forgot->setProperty("email", u"late@example.com"_qs);
        // Long enough to go back and see the sign-in screen with the request still running; with a
        // quick answer the check after going back would find it finished.
        m_stub.delayNext(u"POST"_qs, u"/local/auth/forgot-password"_qs, 1500);
        click(find("forgotSubmit"));
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->forgotState().isSubmitting(), 20000);
        click(find("forgotBack"));
        QTRY_VERIFY_WITH_TIMEOUT(signInView()->isVisible(), 20000);
        // Leaving the screen does not cancel the request, since its state belongs to the view
        // model and not to the view.
        QVERIFY(m_vm->forgotState().isSubmitting());
        QTRY_VERIFY_WITH_TIMEOUT(!m_vm->forgotState().isSubmitting(), 20000);
        // The check-e-mail route goes on top of the sign-in screen the user went back to, so there
        // are two routes, where forgotPassword() ends with three. The extra parentheses keep the
        // commas inside the braces from splitting the macro's arguments.
        QTRY_COMPARE_WITH_TIMEOUT(
                routes(),
                (QList<AuthGateRoute> {AuthGateRoute::signIn(),
                                       AuthGateRoute::checkEmailReset(u"late@example.com"_qs)}),
                20000);
        QTRY_VERIFY_WITH_TIMEOUT(find("checkEmailResetView")->isVisible(), 20000);
    }
};

// Supplies the main() that creates the application and runs the private slots. The include after
// it brings in moc's code, which is needed here because a class with Q_OBJECT is declared in a
// .cpp file.
QTEST_MAIN(TestSignInViews)
#include "tst_sign_in_views.moc"
