// The Permissions pane's calendar row end to end: orlo-stub as the engine
// on the desktop RPC channel, the application's one consent behind both the
// channel and the row. Grant asks the question over the window; Allow lets
// the stand-in's next calendar call through, Deny has it refused.

#include "app/settings/CalendarPermissionsViewModel.h"
#include "app/shell/AppSetup.h"
#include "app/shell/CalendarConsentDialog.h"
#include "calendar/provider/CalendarAuthorization.h"
#include "calendar/provider/CalendarProvider.h"
#include "calendar/store/CalendarStore.h"
#include "engine/rpc/DadezizRPCService.h"
#include "engine/rpc/UnixSocketClient.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include "support/InlineQml.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The statically linked QML modules are named here so that the linker keeps them. The test builds
// its tab from inline QML text that imports Vantor.App, and without these references that import
// could fail at run time although the program links.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

// The test holds no pointer to the consent box, so it looks through the application's top-level
// widgets. The first visible message box is returned, or null when there is none. A hidden box is
// passed over, which lets the same call wait for a question and later show that none is open.
QMessageBox *openQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestCalendarPermissionsE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // English texts are installed before the rows run, because the test compares words shown in
    // the window, such as the button's "Requesting…".
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void grantAsksAndTheEngineFollows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("allow") << u"allow"_qs;
        QTest::newRow("deny") << u"deny"_qs;
        // Closed without an answer: a refusal.
        QTest::newRow("close") << u"close"_qs;
    }
    void grantAsksAndTheEngineFollows()
    {
        QFETCH(QString, answer);
        // Only "allow" counts as consent. The rows "deny" and "close" both give false here and so
        // share the expected status "denied" and the whole refusal branch below.
        const bool allow = answer == u"allow";
        const QString status = allow ? u"granted"_qs : u"denied"_qs;
        QTemporaryDir dir;
        const QString socket = dir.filePath(u"daemon.sock"_qs);
        const QString pidfile = dir.filePath(u"daemon.pid"_qs);
        test::StubEngineProcess stub;
        QVERIFY(stub.start({u"--rpc-socket"_qs, socket, u"--rpc-pidfile"_qs, pidfile}));
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));

        // These locals are declared in the order they depend on each other. C++ destroys them in
        // reverse, so the service goes before the provider, and the provider before the consent
        // and the store it was built with.
        calendar::CalendarStore store(dir.filePath(u"calendars"_qs));
        platform::Defaults defaults(dir.filePath(u"settings.ini"_qs));
        CalendarConsentDialog prompt;
        // This one consent object goes both to the provider that serves the engine's calls and to
        // the view model behind the window. That is why an answer given in the window changes what
        // the next engine call receives.
        calendar::ConsentCalendarAuthorization consent(defaults, prompt);
        calendar::CalendarProvider provider(store, consent, platform::Clock::system());
        DadezizRPCService service(std::make_unique<UnixSocketClient>(socket),
                                  DadezizRPCMethodDispatcher(provider, {}), pidfile, u"1.0.0"_qs,
                                  3.0, platform::Clock::system());
        test::wait(service.start());
        QVERIFY2(service.isOnline(), qPrintable(service.lastErrorText()));
        const auto listEvents = [&stub] {
            const QJsonObject body {{u"method"_qs, u"calendar.list_events"_qs},
                                    {u"params"_qs,
                                     QJsonObject {{u"start"_qs, u"2026-03-01T00:00:00Z"_qs},
                                                  {u"end"_qs, u"2026-03-31T00:00:00Z"_qs}}}};
            return QJsonDocument::fromJson(
                           stub.controlCall("POST", u"/control/rpc/call"_qs,
                                            QJsonDocument(body).toJson(QJsonDocument::Compact)))
                    .object();
        };

        CalendarPermissionsViewModel model(consent);
        // The tab is created from QML text with no model handed to it, so the model is put in the
        // shared slot before the item is built.
        CalendarPermissionsViewModel::setShared(&model);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(760, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QQuickItem> tab(test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.App\nPermissionsTab { anchors.fill: parent }"_qs,
                window.contentItem()));
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"grant_calendar"_qs), 20000);
        QCOMPARE(model.status(), u"not_determined"_qs);

        QQuickItem *grant = test::visibleItem(&window, u"grant_calendar"_qs);
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(grant));
        QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 20000);
        // The click has returned while the box is still open, so the state between question and
        // answer can be checked here: the model is requesting and the button says so.
        QVERIFY(model.isRequesting());
        QCOMPARE(grant->property("text").toString(), u"Requesting…"_qs);
        QMessageBox *box = openQuestion();
        // The button is chosen by role and not by its caption, so the wording of the dialog can
        // change without touching this step.
        const QMessageBox::ButtonRole role =
                allow ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        if (answer == u"close") {
            box->close();
        } else {
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == role)
                    button->click();
            }
        }
        // The answer is given, but the model may finish its request later in the event loop. The
        // status is read only after the requesting flag has dropped.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isRequesting(), 20000);
        QCOMPARE(model.status(), status);

        const QJsonObject listed = listEvents();
        if (allow) {
            QVERIFY2(listed.value(u"ok"_qs).toBool(), QJsonDocument(listed).toJson().constData());
            QVERIFY(test::visibleItem(&window, u"granted_calendar"_qs));
        } else {
            QVERIFY(!listed.value(u"ok"_qs).toBool());
            QCOMPARE(listed.value(u"error"_qs).toObject().value(u"code"_qs).toString(),
                     u"calendar_permission_denied"_qs);
            QCOMPARE(test::visibleItem(&window, u"calendarStatusText"_qs)
                             ->property("text")
                             .toString(),
                     u"Denied — press Grant to allow access"_qs);
            // The refusal lives in the application only: Grant asks again.
            QQuickItem *again = test::visibleItem(&window, u"grant_calendar"_qs);
            QVERIFY(again);
            QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(again));
            QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 20000);
            QMessageBox *second = openQuestion();
            for (QAbstractButton *button : second->buttons()) {
                if (second->buttonRole(button) == QMessageBox::AcceptRole)
                    button->click();
            }
            QTRY_COMPARE_WITH_TIMEOUT(model.status(), u"granted"_qs, 20000);
            QVERIFY(listEvents().value(u"ok"_qs).toBool());
        }
        // No second question was asked on the engine's behalf.
        QVERIFY(!openQuestion());
        // The tab is destroyed first, so no item of it is left when the shared model becomes null.
        // The model itself is a local and ends with this function.
        tab.reset();
        CalendarPermissionsViewModel::setShared(nullptr);
        service.stop();
        // Runs the event loop briefly while the provider, consent and store still exist, so that
        // work queued by the stop can finish before they are destroyed.
        QTest::qWait(20);
    }
};

QTEST_MAIN(TestCalendarPermissionsE2E)
#include "tst_calendar_permissions_e2e.moc"
