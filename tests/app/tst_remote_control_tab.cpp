// The Remote Control pane against the stand-in engine: a code whose QR code
// reads back as the pairing link, a phone that claims it, the revoke through
// the dialog, an expiring code and the engine going away while the pane
// polls.

#include "app/settings/RemotePairingViewModel.h"
#include "app/shell/AppSetup.h"
#include "platform/Paths.h"
#include "support/InlineQml.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Clicks through the pairing pane in a real window while a separate stub process plays the engine.
// The stub is started once and shared by all tests, whereas init() and cleanup() build and destroy
// the QML engine, the window and the pane around each of them. Tests script the stub's next
// answers before the click that triggers the request, then poll the pane's model and visible texts
// until the result arrives. Qt Test runs the slots in the order they are declared, and
// engineStopsDuringPoll() has to stay last because it stops the stub.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;

namespace {

// Gives an empty string when no such item is visible, so it can be polled while the pane is still
// changing.
QString shownText(QQuickItem *root, const QString &name)
{
    QQuickItem *item = test::visibleItem(root, name);
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestRemoteControlTab : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // These three are new for every test: init() creates them and cleanup() deletes them.
    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_tab = nullptr;

    // Read from the pane at each call and not stored, because leavingMidRequest() replaces the
    // pane and its model.
    RemotePairingViewModel *model() const
    {
        return m_tab->property("model").value<RemotePairingViewModel *>();
    }

    // A failed QVERIFY2 leaves only this helper. The failure is recorded, but the calling test
    // goes on with its next line.
    void click(const QString &name)
    {
        QQuickItem *item = test::visibleItem(m_window, name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY2(item->isEnabled(), qPrintable(name));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, test::centreOf(item));
    }

    // With VANTOR_TEST_SHOTS set, the window is kept there as a PNG.
    void saveShot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("VANTOR_TEST_SHOTS");
        // Saving does not create the directory; it has to exist already.
        if (!dir.isEmpty())
            m_window->grabWindow().save(dir + u'/' + name + u".png"_qs);
    }

    // The QR code as zbarimg reads it from the grabbed window.
    QString decodedQr()
    {
        // Removed with its contents on return, so the picture does not outlive the call.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"pane.png"_qs);
        if (!m_window->grabWindow().save(file))
            return {};
        QProcess zbar;
        // Needs the zbarimg program in the search path. With --raw it prints the bare content
        // without naming the kind of code. If it cannot start, waitForFinished() fails and the
        // empty result fails the comparison in the test.
        zbar.start(u"zbarimg"_qs, {u"--raw"_qs, u"-q"_qs, file});
        if (!zbar.waitForFinished(10000))
            return {};
        // The output ends with a line break that is not part of the link.
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.startAsEngine(platform::Paths::engineHome()));
    }

    void init()
    {
        // The stub outlives the single test, so what an earlier one left there is cleared before
        // the pane exists.
        m_stub.reset();
        m_stub.controlCall("DELETE", u"/control/remote"_qs);
        m_engine = new QQmlEngine;
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = new QQuickWindow;
        m_window->resize(720, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_tab = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nRemoteControlTab { width: 720; height: 900 }"_qs,
                m_window->contentItem());
        QVERIFY(m_tab);
    }

    void cleanup()
    {
        // The pane goes first, then its window, and the QML engine last, as objects it created
        // should not outlive it. A null m_tab is fine here, since deleting null does nothing.
        delete m_tab;
        m_tab = nullptr;
        delete m_window;
        delete m_engine;
        // Requests still under way finish against a model that is gone.
        QTest::qWait(50);
    }

    void pairClaimAndRevoke()
    {
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(m_window, u"noPairedPhone"_qs), 20000);
        click(u"pairButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model()->stateName(), u"code"_qs, 20000);
        // The code is chosen on the engine's side, so the test takes it from the model and checks
        // that the text and the QR code agree with it.
        const QString code = model()->code();
        QCOMPARE(shownText(m_tab, u"pairingCodeText"_qs), code);
        // Just the start is compared, as the time that follows keeps running.
        QVERIFY(shownText(m_tab, u"expiryLine"_qs).startsWith(u"Expires in "_qs));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(m_window, u"pairingQRCode"_qs), 20000);
        QCOMPARE(decodedQr(), u"vantor://remote-pair?code="_qs + code);
        saveShot(u"remote-control-code"_qs);

        // The phone claims the code; the poll shows it within 3 s.
        m_stub.controlCall(
                "POST", u"/control/remote/claim"_qs,
                "{\"display_name\":\"  \",\"platform\":\"iOS\",\"app_version\":\"1.2\"}");
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(m_window, u"pairedDeviceTitle"_qs), 10000);
        // The claim sent a display name of two blanks, so the title falls back to a name for the
        // phone.
        QCOMPARE(shownText(m_tab, u"pairedDeviceTitle"_qs), u"iPhone"_qs);
        QCOMPARE(shownText(m_tab, u"pairedDeviceSubtitle"_qs), u"iOS \u00B7 App 1.2"_qs);
        saveShot(u"remote-control-paired"_qs);
        // The button stays visible but is disabled while a phone is paired.
        QVERIFY(!test::visibleItem(m_window, u"pairButton"_qs)->isEnabled());

        // A refused revoke keeps the phone and says why.
        m_stub.failNext("POST", u"/remote/revoke"_qs, 500, "{\"error\":\"pairing locked\"}");
        click(u"revokeButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(m_window, u"confirmRevokeButton"_qs), 20000);
        click(u"confirmRevokeButton"_qs);
        // The engine's reason has to be part of the text, which may say more around it.
        QTRY_VERIFY_WITH_TIMEOUT(
                shownText(m_tab, u"pairingsErrorText"_qs).contains(u"pairing locked"_qs), 20000);
        QVERIFY(test::visibleItem(m_window, u"pairedDeviceTitle"_qs));

        click(u"revokeButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(m_window, u"confirmRevokeButton"_qs), 20000);
        click(u"confirmRevokeButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model()->stateName(), u"idle"_qs, 20000);
        QVERIFY(!model()->hasPairedControllers());
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(m_window, u"noPairedPhone"_qs), 20000);
        QVERIFY(!test::visibleItem(m_window, u"codeCard"_qs));
        // A poll after the revoke does not bring the phone back.
        QTest::qWait(3500);
        // The wait of 3.5 s is longer than the polling interval of 3 s, so at least one more poll
        // had its chance.
        QVERIFY(!model()->hasPairedControllers());
    }

    void codeExpires()
    {
        // Two seconds have to be enough for the test to see the state "code" before it turns into
        // "expired", yet short enough to wait for.
        const QString soon = QDateTime::currentDateTimeUtc().addSecs(2).toString(Qt::ISODateWithMs);
        m_stub.controlCall("POST", u"/control/remote/code"_qs,
                           QByteArray("{\"code\":\"654321\",\"expires_at\":\"") + soon.toUtf8()
                                   + "\"}");
        click(u"pairButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model()->stateName(), u"code"_qs, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(m_tab, u"expiryLine"_qs), u"Code expired"_qs, 10000);
        // An expired code is still on show, but it can no longer be copied.
        QVERIFY(!test::visibleItem(m_window, u"copyCodeButton"_qs)->isEnabled());
    }

    // The pane goes while the engine is still answering.
    void leavingMidRequest()
    {
        // The 800 ms hold the answer back until the pane is gone. The wait of 1200 ms below then
        // lets it arrive with no pane there.
        m_stub.delayNext("POST", u"/remote/pairing-code"_qs, 800);
        click(u"pairButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model()->stateName(), u"loading"_qs, 20000);
        delete m_tab;
        // Cleared at once, so cleanup() does not delete the old pane again if creating the new one
        // fails.
        m_tab = nullptr;
        QTest::qWait(1200);
        m_tab = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nRemoteControlTab { width: 720; height: 900 }"_qs,
                m_window->contentItem());
        QVERIFY(m_tab);
        // The new pane has a model of its own, which the late answer to the old one must not have
        // moved out of idle.
        QCOMPARE(model()->stateName(), u"idle"_qs);
    }

    // Last: the engine stops while a code is live; the poll reports it.
    void engineStopsDuringPoll()
    {
        click(u"pairButton"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(model()->stateName(), u"code"_qs, 20000);
        m_stub.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!shownText(m_tab, u"pairingsErrorText"_qs).isEmpty(), 20000);
        // A failed poll is reported beside the code and does not take the code away.
        QCOMPARE(model()->stateName(), u"code"_qs);
    }
};

// Grabbing a window and clicking in it need the GUI application this macro sets up.
QTEST_MAIN(TestRemoteControlTab)
#include "tst_remote_control_tab.moc"
