// The first-run permissions sheet against the stand-in engine: it waits for
// the engine, shows the statuses, grants, shows the hint and continues.

#include "app/settings/PermissionsSheetModel.h"
#include "app/shell/AppSetup.h"
#include "platform/Paths.h"
#include "support/InlineQml.h"
#include "support/SheetName.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Drives the permissions sheet in a real window: it clicks buttons found by name and checks both
// the sheet's model and the items on screen. The imports link the static QML plugins in, so that
// the sheet's inline source can resolve its modules. One stub engine process, started before the
// test method, answers over the engine home folder. The flow is one ordered chain: a scripted
// first status, a grant that leads to the hint, a refresh that clears it, then the button that
// completes the sheet.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;

class TestPermissionsSheet : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;

    // A missing item fails here with its name as the message, before centreOf would be given a
    // null pointer.
    static void click(QQuickWindow &window, const QString &name)
    {
        QQuickItem *item = test::visibleItem(&window, name);
        QVERIFY2(item, qPrintable(name));
        QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(item));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any QML is built, because the button texts below are compared in English.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.startAsEngine(platform::Paths::engineHome()));
    }

    void grantShowsTheHintThenContinues()
    {
        // With status 200 this scripts one ordinary answer, not a failure. It is queued before the
        // sheet exists, so the sheet's first read gets it.
        m_stub.failNext("GET", u"/permissions"_qs, 200,
                        "{\"screen_recording\":\"denied\",\"accessibility\":\"granted\"}");
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(900, 760);
        window.show();
        // Clicks and the window grab need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QObject> sheet(test::createInlineItem(
                engine, u"import QtQuick\nimport Vantor.App\nPermissionsSheet { }"_qs,
                window.contentItem()));
        if (!sheet) {
            // A popup is not an item: build it as an object.
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport Vantor.App\nPermissionsSheet { }",
                              QUrl(u"qrc:/sheet.qml"_qs));
            // The parent is passed at creation, so the popup already belongs to the window when it
            // is made visible.
            sheet.reset(component.createWithInitialProperties(
                    {{u"parent"_qs, QVariant::fromValue<QObject *>(window.contentItem())}}));
        }
        QVERIFY(sheet);
        QCOMPARE(test::sheetName(sheet.get()), qtTrId("System Permissions"));
        QSignalSpy completed(sheet.get(), SIGNAL(completed()));
        sheet->setProperty("visible", true);
        auto *model = sheet->property("model").value<PermissionsSheetModel *>();
        QVERIFY(model);
        // The answer arrives asynchronously, so this line waits. Both statuses come from that one
        // answer, so accessibility is compared below without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(model->screenRecording(), u"denied"_qs, 20000);
        QVERIFY(!model->waitingForEngine());
        QCOMPARE(model->accessibility(), u"granted"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"grant_screen_recording"_qs), 20000);
        QVERIFY(test::visibleItem(&window, u"permissionGranted_accessibility"_qs));
        // The same button reads "Get Started" at the end, once both permissions are granted.
        QCOMPARE(test::visibleItem(&window, u"permissionsDoneButton"_qs)->property("text"),
                 QVariant(u"Skip for Now"_qs));

        // The stand-in answers "requires_settings": the hint, no probe.
        click(window, u"grant_screen_recording"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&window, u"screenRecordingSettingsHint"_qs),
                                 20000);
        const QString dir = qEnvironmentVariable("VANTOR_TEST_SHOTS");
        if (!dir.isEmpty())
            window.grabWindow().save(dir + u"/permissions-sheet.png"_qs);

        // Back from the settings: the stand-in reads both granted.
        click(window, u"refreshPermissionsButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(model->allGranted(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&window, u"screenRecordingSettingsHint"_qs),
                                 20000);
        QCOMPARE(test::visibleItem(&window, u"permissionsDoneButton"_qs)->property("text"),
                 QVariant(u"Get Started"_qs));
        click(window, u"permissionsDoneButton"_qs);
        QCOMPARE(completed.count(), 1);
    }
};

QTEST_MAIN(TestPermissionsSheet)
#include "tst_permissions_sheet.moc"
