// The session share sheet as a view over its model: header, content and
// footer by state, the keyboard's default and cancel actions, the show task
// and its open-sheet mark, Retry, and Revoke through the confirmation against
// orlo-stub. VANTOR_GALLERY_SHOTS names a folder to write what it looks like
// into, light and dark.

#include "ChatModelFixture.h"
#include "app/shell/AppSetup.h"
#include "chat/sharing/SessionShareViewModel.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Statically linked QML plugins have to be imported by name, or the engine can't load the types of
// their modules.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using namespace vantor::chattest;
using vantor::design::Theme;
using vantor::test::centreOf;
using vantor::test::visibleItem;

namespace {

// Builds a record with a fixed, non-empty task ID. The upload ID is left at its default, so a test
// that revokes has to fill it in itself.
ShareTaskState record(SharePhase phase, std::optional<QString> url = {},
                      std::optional<QString> error = {})
{
    ShareTaskState s;
    s.taskID = u"task-1"_qs;
    s.phase = phase;
    s.url = std::move(url);
    s.error = std::move(error);
    return s;
}

// Long enough to need more than one line in a sheet 520 wide.
const QString kLink = u"https://share.example.invalid/s/up-42-a-rather-long-link-that-wraps"_qs;

} // namespace

// Engine, window and stub are made once and shared by the tests, while show() builds a new chat
// model, view model and sheet each time. The usual path is to show a sheet, wait for the keyboard
// or the footer to settle, send real key or mouse events to the window, then check the sheet, the
// model and what the stub received.
class TestSessionShareSheet : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // The engine is a child of this object, and QObject deletes children after the members are
    // gone, so the window is destroyed before the engine.
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<test::StubEngineProcess> m_stub;

    // Member order matters: destruction runs upwards, so the sheet goes before the view model it
    // shows, and that goes before the fixture whose share tasks it uses.
    struct Shown
    {
        // Held by pointer so that returning a Shown by value moves the pointer and leaves the
        // fixture where it is; the view model keeps working with its share tasks.
        std::unique_ptr<Fixture> fixture = std::make_unique<Fixture>();
        std::unique_ptr<SessionShareViewModel> model;
        std::unique_ptr<QQuickItem> sheet;
    };

    // A sheet over a model whose chat model holds `held` once it is shown
    // (the show task's own start then gives way to it), or before it is
    // shown when `before`.
    Shown show(const QString &session, std::optional<ShareTaskState> held,
               design::ToastManager *toast = nullptr, bool before = false)
    {
        Shown s;
        // Stored ahead of the view model and the sheet, so the show task already finds a share
        // under way.
        if (held && before)
            s.fixture->model.shareTasks()->storeShareTaskState(session, *held);
        s.model = std::make_unique<SessionShareViewModel>(
                session, std::nullopt, s.fixture->model.shareTasks(), DaemonClient(m_stub->port()));
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/Chat/sharing/SessionShareSheet.qml"_qs));
        // Passed as initial properties so that they are set before the component completes;
        // setting them afterwards would let the sheet start without a model.
        QVariantMap initial {{u"viewModel"_qs, QVariant::fromValue(s.model.get())},
                             {u"toast"_qs, QVariant::fromValue(toast)}};
        // The unique_ptr owns the root item. The cast gives null if creation failed or the root is
        // no item, and the caller then gets a Shown without a sheet.
        s.sheet.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial)));
        if (!s.sheet) {
            qWarning().noquote() << component.errorString();
            return s;
        }
        // This is the visual parent and doesn't take ownership. It has to come before
        // forceActiveFocus(), because an item outside a window can't receive its keyboard focus.
        s.sheet->setParentItem(m_window->contentItem());
        s.sheet->setWidth(s.sheet->implicitWidth());
        s.sheet->setHeight(s.sheet->implicitHeight());
        s.sheet->forceActiveFocus();
        // Stored after the sheet is up, so the tests that take this path also check that a visible
        // sheet follows a change in the table.
        if (held && !before)
            s.fixture->model.shareTasks()->storeShareTaskState(session, *held);
        return s;
    }
    QString textOf(const char *name)
    {
        QQuickItem *item = visibleItem(m_window.get(), QLatin1StringView(name));
        // An item that isn't visible yields a marker text, so a comparison fails with a readable
        // value instead of dereferencing null.
        return item ? item->property("text").toString() : u"<missing>"_qs;
    }
    QStringList footer()
    {
        // Gives the visible buttons in the fixed order of the list below, not by their position on
        // screen. Cutting the 12 letters of "sessionShare" turns "sessionShareCancel" into
        // "Cancel".
        QStringList shown;
        for (const char *name : {"sessionShareCancel", "sessionShareClose", "sessionShareRevoke",
                                 "sessionShareOpen", "sessionShareCopy", "sessionShareSettings",
                                 "sessionShareRetry", "sessionShareDone"}) {
            if (visibleItem(m_window.get(), QLatin1StringView(name)))
                shown.append(QString::fromLatin1(name).mid(12));
        }
        return shown;
    }
    void click(const char *name)
    {
        // The footer lays its buttons out anew after a change of state.
        QTest::qWait(50);
        // Looked up after the wait, so that the click lands on the button's final position.
        QQuickItem *item = visibleItem(m_window.get(), QLatin1StringView(name));
        QVERIFY2(item, name);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
    }
    void picture(const QString &name)
    {
        // Without the variable no pictures are taken and the test goes on at once, without the
        // waits below.
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (shots.isEmpty())
            return;
        for (const bool dark : {false, true}) {
            Theme::shared().setAppearanceOverride(dark ? 1 : 0);
            m_window->setColor(Theme::shared().property("vdSurfaceSecondary").value<QColor>());
            // Gives the window time to draw the changed theme before it is grabbed.
            QTest::qWait(300);
            QVERIFY(m_window->grabWindow().save(QDir(shots).filePath(
                    u"session-share-%1-%2.png"_qs.arg(name, dark ? u"dark"_qs : u"light"_qs))));
        }
        // Back to the light appearance set in initTestCase(), so that the following tests don't
        // run in dark.
        Theme::shared().setAppearanceOverride(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the rows are built: qtTrId() returns the bare ID when no translation is
        // loaded, and the expected titles are looked up through it.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // Set once the stub runs, so that it names the port in use. The view models made by show()
        // get the same port directly through their DaemonClient.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
        // Installed before the engine exists, so that warnings from loading QML count as well;
        // cleanup() fails the test if there are any.
        test::WarningCollector::install();
        Theme::shared().setAppearanceOverride(0);
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(600, 360);
        m_window->show();
        // Key presses, clicks and grabs need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase()
    {
        test::WarningCollector::uninstall();
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }
    void init()
    {
        // Runs before each test and each data row. Checks such as "no requests" or "exactly two
        // requests" depend on starting from a stub without earlier traffic.
        m_stub->reset();
        test::WarningCollector::clear();
    }
    void cleanup()
    {
        // Runs after each test and data row, so a warning is charged to the one that caused it.
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    void showsTheState_data()
    {
        QTest::addColumn<ShareTaskState>("held");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        // Compared for the running phases alone; the 0.1 in the finished and failed rows is
        // filler. An empty `picture` means that no picture is taken.
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("picture");
        const QStringList loading {u"Cancel"_qs};
        // The four running phases share icon, title and the single Cancel button and differ in the
        // bar: 0.1, 0.4, 0.7, 0.92.
        QTest::newRow("accepted") << record(SharePhase::accepted) << u"arrow.up.circle"_qs
                                  << qtTrId("Session.Share.Sheet.Title.Loading") << loading << 0.1
                                  << u"loading"_qs;
        QTest::newRow("rendering")
                << record(SharePhase::rendering) << u"arrow.up.circle"_qs
                << qtTrId("Session.Share.Sheet.Title.Loading") << loading << 0.4 << QString();
        QTest::newRow("uploading")
                << record(SharePhase::uploading) << u"arrow.up.circle"_qs
                << qtTrId("Session.Share.Sheet.Title.Loading") << loading << 0.7 << QString();
        QTest::newRow("listing") << record(SharePhase::listing) << u"arrow.up.circle"_qs
                                 << qtTrId("Session.Share.Sheet.Title.Loading") << loading << 0.92
                                 << QString();
        QTest::newRow("success") << record(SharePhase::completed, kLink)
                                 << u"checkmark.circle.fill"_qs
                                 << qtTrId("Session.Share.Sheet.Title.Success")
                                 << QStringList {u"Close"_qs, u"Revoke"_qs, u"Open"_qs, u"Copy"_qs}
                                 << 0.1 << u"link"_qs;
        // The error text picks the kind of failure. "unauthorized" asks for an account, so the
        // footer offers Settings in place of Retry.
        QTest::newRow("account required")
                << record(SharePhase::failed, {}, u"unauthorized"_qs)
                << u"person.crop.circle.badge.exclamationmark"_qs
                << qtTrId("Session.Share.Sheet.Title.AccountRequired")
                << QStringList {u"Close"_qs, u"Settings"_qs} << 0.1 << u"account-required"_qs;
        QTest::newRow("not found") << record(SharePhase::failed, {}, u"session not found"_qs)
                                   << u"exclamationmark.triangle.fill"_qs
                                   << qtTrId("Session.Share.Sheet.Title.NotFound")
                                   << QStringList {u"Close"_qs} << 0.1 << QString();
        // The bare status "413" is enough to be recognised as too large. Like "not found", it
        // offers nothing but Close.
        QTest::newRow("too large")
                << record(SharePhase::failed, {}, u"413"_qs) << u"exclamationmark.triangle.fill"_qs
                << qtTrId("Session.Share.Sheet.Title.TooLarge") << QStringList {u"Close"_qs} << 0.1
                << QString();
        // A cancelled record carries no error text, yet it is shown as a failure that can be
        // retried, and showsTheState() expects a message from the model for it.
        QTest::newRow("restarted")
                << record(SharePhase::cancelled) << u"exclamationmark.triangle.fill"_qs
                << qtTrId("Session.Share.Sheet.Title.Failed")
                << QStringList {u"Close"_qs, u"Retry"_qs} << 0.1 << QString();
    }
    void showsTheState()
    {
        QFETCH(ShareTaskState, held);
        QFETCH(QString, icon);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(double, progress);
        QFETCH(QString, picture);
        // The record arrives while the sheet is already visible, so each row checks an update and
        // not just the first drawing.
        Shown s = show(u"s"_qs, held);
        QVERIFY(s.sheet);
        QCOMPARE(s.sheet->implicitWidth(), 520.0);
        QCOMPARE(visibleItem(m_window.get(), u"sessionShareIcon"_qs)->property("name").toString(),
                 icon);
        QCOMPARE(textOf("sessionShareTitle"), title);
        QCOMPARE(footer(), buttons);
        // The body has three forms: link and note when completed, the bar while running, and the
        // error message for the remaining phases, failed and cancelled.
        if (held.phase == SharePhase::completed) {
            QCOMPARE(textOf("sessionShareLink"), kLink);
            QCOMPARE(textOf("sessionShareSanitizedNote"),
                     qtTrId("Session.Share.Sheet.Body.SanitizedNote"));
        } else if (!isTerminal(held.phase)) {
            QCOMPARE(visibleItem(m_window.get(), u"sessionShareProgress"_qs)
                             ->property("value")
                             .toDouble(),
                     progress);
        } else {
            QCOMPARE(textOf("sessionShareError"), s.model->state().error->localizedMessage());
        }
        // The fetched column hides the method of the same name, hence `this->`.
        if (!picture.isEmpty())
            this->picture(picture);
    }

    // Where the keyboard is: on the state's button, its default action's
    // first, never on the sheet itself (a screen reader would hear nothing).
    QString keyboardOn()
    {
        // Empty when nothing has the focus. QtTest doesn't run this slot as a test, since it calls
        // slots that return void.
        QQuickItem *item = m_window->activeFocusItem();
        return item ? item->objectName() : QString();
    }

    void keyboard()
    {
        {
            // Each sheet lives in its own scope, so it has left the window before the next one is
            // shown and can't take its keys.
            Shown s = show(u"s"_qs, record(SharePhase::completed, kLink));
            // `dismissed` is declared in QML and has no C++ member pointer, so the spy needs the
            // string form.
            QSignalSpy dismissed(s.sheet.get(), SIGNAL(dismissed()));
            // A known text beforehand proves that the link found later was put there by the key
            // press.
            QGuiApplication::clipboard()->setText(u"before"_qs);
            // The focus follows the state with a delay. A key sent earlier would reach whatever
            // held the focus before.
            QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"sessionShareCopy"_qs, 20000);
            QTest::keyClick(m_window.get(), Qt::Key_Return);
            QCOMPARE(QGuiApplication::clipboard()->text(), kLink);
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
            // Return copied without closing: the single dismissal is the one from Escape.
            QCOMPARE(dismissed.size(), 1);
        }
        // A failure that asks for an account: Return opens the settings, Escape is its
        // Close (the sheet goes, the settings stay shut).
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            Shown s = show(u"s"_qs, record(SharePhase::failed, {}, u"cloud disabled"_qs));
            QSignalSpy dismissed(s.sheet.get(), SIGNAL(dismissed()));
            QSignalSpy settings(&platform::AppNotifications::shared(),
                                &platform::AppNotifications::vdOpenSettings);
            QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"sessionShareSettings"_qs, 20000);
            QTest::keyClick(m_window.get(), key);
            // Return gives one settings signal and Escape none, while the sheet is dismissed once
            // in both cases.
            QCOMPARE(settings.size(), key == Qt::Key_Return ? 1 : 0);
            QCOMPARE(dismissed.size(), 1);
        }
        // While the share starts the keyboard is on Cancel, the one button:
        // Return presses it as Space does, and Escape is Cancel too. Either
        // calls the share off: its record leaves the table, its later
        // progress shows nowhere, and the clipboard keeps what it held.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            Shown s = show(u"s"_qs, record(SharePhase::accepted));
            QSignalSpy dismissed(s.sheet.get(), SIGNAL(dismissed()));
            QGuiApplication::clipboard()->setText(u"before"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"sessionShareCancel"_qs, 20000);
            QTest::keyClick(m_window.get(), key);
            QCOMPARE(dismissed.size(), 1);
            QVERIFY(!s.fixture->model.shareTasks()->shareTaskStates().contains(u"s"_qs));
            QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_qs);
        }
    }

    // Shown: the open-sheet mark and no second start of a running share;
    // gone: the mark goes too.
    void showTaskMarksTheSession()
    {
        // The last argument stores the running share before the sheet is shown; stored later, the
        // show task would find nothing and start a share of its own.
        Shown s = show(u"s"_qs, record(SharePhase::rendering), nullptr, true);
        QVERIFY(s.fixture->model.shareTasks()->sessionsWithActiveShareSheet().contains(u"s"_qs));
        // Just the sheet is destroyed. The view model and the fixture live on, so the mark has to
        // go with the sheet itself.
        s.sheet.reset();
        QVERIFY(!s.fixture->model.shareTasks()->sessionsWithActiveShareSheet().contains(u"s"_qs));
        QVERIFY(m_stub->requests().isEmpty());
    }

    // Retry (by Return) clears the failure and starts a new share.
    void retryStartsAgain()
    {
        // The stub has to know the session before it is shared.
        m_stub->controlCall("POST", u"/control/sessions"_qs,
                            QJsonDocument(QJsonObject {{u"id"_qs, u"sheet-retry"_qs},
                                                       {u"title"_qs, u"Notes"_qs}})
                                    .toJson(QJsonDocument::Compact));
        Shown s = show(u"sheet-retry"_qs, record(SharePhase::failed, {}, u"render failed"_qs));
        QCOMPARE(footer(), (QStringList {u"Close"_qs, u"Retry"_qs}));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        // Checked right after the key press, without a wait: the sheet is back to loading before
        // the new share has finished.
        QCOMPARE(s.model->state().kind, SessionShareState::Case::loading);
        // Two requests: one from the show task, which found no record when the sheet appeared, and
        // one from Retry.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/sheet-retry/share"_qs).size(), 2,
                                  20000);
        // value() returns a default record with an empty task ID while the key is absent, so the
        // wait ends when the table holds a record with an ID.
        QTRY_VERIFY_WITH_TIMEOUT(!s.fixture->model.shareTasks()
                                          ->shareTaskStates()
                                          .value(u"sheet-retry"_qs)
                                          .taskID.isEmpty(),
                                 20000);
    }

    // Revoke asks first; Cancel keeps the link, Revoke retracts it.
    void revokeThroughTheConfirmation()
    {
        m_stub->controlCall("POST", u"/control/sessions"_qs,
                            QJsonDocument(QJsonObject {{u"id"_qs, u"sheet-revoke"_qs},
                                                       {u"title"_qs, u"Notes"_qs}})
                                    .toJson(QJsonDocument::Compact));
        // Makes a real share on the stub first, so that the revocation refers to an upload the
        // stub knows.
        const SessionShareResult made =
                test::wait(DaemonClient(m_stub->port()).shareSession(u"sheet-revoke"_qs));
        ShareTaskState done = record(SharePhase::completed, made.url);
        done.uploadId = made.uploadId;
        // Declared before the sheet that points to it, so it is destroyed after it.
        design::ToastManager toasts;
        Shown s = show(u"sheet-revoke"_qs, done, &toasts);
        click("sessionShareRevoke");
        QVERIFY(s.model->pendingRetractConfirm());
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window.get(), u"retractConfirmRevoke"_qs), 20000);
        QCOMPARE(textOf("retractConfirmTitle"), qtTrId("Session.Share.Retract.Confirm.Title"));
        picture(u"confirmation"_qs);
        click("retractConfirmCancel");
        QTRY_VERIFY_WITH_TIMEOUT(!s.model->pendingRetractConfirm(), 20000);
        // Cancel has merely closed the question: the state is still success, so the link is kept
        // and Revoke can be pressed again.
        QCOMPARE(s.model->state().kind, SessionShareState::Case::success);

        click("sessionShareRevoke");
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_window.get(), u"retractConfirmRevoke"_qs), 20000);
        // Holding back the reply keeps the sheet in the state between asking and done long enough
        // for the next two checks to see it.
        m_stub->delayNext(u"DELETE"_qs, u"/sessions/sheet-revoke/share"_qs, 300);
        click("retractConfirmRevoke");
        QTRY_COMPARE_WITH_TIMEOUT(footer(), QStringList {u"Cancel"_qs}, 20000);
        // A revocation under way can't be called off: Cancel is the one button shown, but it is
        // disabled.
        QVERIFY(!visibleItem(m_window.get(), u"sessionShareCancel"_qs)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(s.model->state().kind, SessionShareState::Case::retracted, 20000);
        // The request must name the upload made above, not just the session.
        QCOMPARE(m_stub->lastRequest(u"/sessions/sheet-revoke/share"_qs)[u"target"_qs].toString(),
                 u"/sessions/sheet-revoke/share?upload_id="_qs + made.uploadId);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItem(m_window.get(), u"retractConfirmRevoke"_qs), 20000);
        QCOMPARE(textOf("sessionShareTitle"), qtTrId("Session.Share.Sheet.Title.Retracted"));
        QCOMPARE(footer(), QStringList {u"Done"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(keyboardOn(), u"sessionShareDone"_qs, 20000);
        // Created this late, the spy counts from the revoked state on. The sheet merely announces
        // its dismissal and stays until its owner removes it, so the Escape after Return still
        // reaches it and brings the count to 2.
        QSignalSpy dismissed(s.sheet.get(), SIGNAL(dismissed()));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(dismissed.size(), 1);
        // Escape closes the revoked link's sheet as it closes the ready link's.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(dismissed.size(), 2);
    }
};

// Windows, focus and the clipboard need a GUI application object, so this is the full main and not
// the GUI-less one.
QTEST_MAIN(TestSessionShareSheet)
#include "tst_session_share_sheet.moc"
