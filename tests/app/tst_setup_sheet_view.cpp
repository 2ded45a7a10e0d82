// The server-setup sheet in a window: the enabling rule on its buttons, the
// result line after a failed test and its removal by an edit, and the two
// ways out (its close button and Escape). With VANTOR_GALLERY_SHOTS naming a
// folder, `pictures` writes the sheet after a failed test, light and dark.
#include "app/shell/AppSetup.h"
#include "app/signin/SetupSheetModel.h"
#include "design/theme/Theme.h"

#include "support/VisibleItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// Loads the setup sheet from a short piece of QML into a real window and works it with simulated
// clicks and key presses, reading the outcome from named items and from the sheet's model. One
// helper object per test owns engine, window and sheet, and its constructor waits until the sheet
// has opened. Tests mix real input with direct calls on the model, so both directions between
// fields and model are covered.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::app::SetupSheetModel;
using namespace Qt::StringLiterals;

class TestSetupSheetView : public QObject
{
    Q_OBJECT

    struct Shown
    {
        // Members are destroyed in reverse order of declaration: the sheet goes first, then the
        // window showing it, then the engine that made it.
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QObject> sheet;
        SetupSheetModel *model = nullptr;

        Shown()
        {
            engine.addImportPath(u"qrc:/"_s);
            window.resize(700, 640);
            window.setColor(design::Theme::shared().vdSurfaceSecondary());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport Vantor.App\nSetupSheet { visible: true }",
                              QUrl(u"qrc:/sheet.qml"_s));
            // The parent is set before creation completes, so the sheet already belongs to this
            // window when `visible: true` takes effect.
            sheet.reset(component.createWithInitialProperties(
                    {{u"parent"_s, QVariant::fromValue<QObject *>(window.contentItem())}}));
            QVERIFY2(sheet, qPrintable(component.errorString()));
            model = sheet->property("model").value<SetupSheetModel *>();
            QVERIFY(model);
            // Clicks are aimed at item positions, so input starts only after the sheet reports
            // itself opened. The 20 seconds are an upper limit, not a fixed delay.
            QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        }
        QQuickItem *item(const QString &name) { return test::visibleItem(&window, name); }
        bool enabled(const QString &name) { return item(name)->isEnabled(); }
        void click(const QString &name)
        {
            QQuickItem *target = item(name);
            QVERIFY2(target, qPrintable(name));
            QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(target));
        }
        // The click gives the field the focus; the keys are then sent to the window, which passes
        // them to the focused item. Characters go through Latin-1, so the text must stay within
        // that set.
        void typeInto(const QString &name, const QString &text)
        {
            click(name);
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
    };

private Q_SLOTS:
    // The result line is compared with its English wording, so the language is fixed before the
    // first sheet is made.
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_s}); }

    void buttonsResultLineAndEdits()
    {
        Shown s;
        QCOMPARE(s.sheet->property("width").toReal(), 420.0);
        // The built-in endpoint, no key: both buttons off.
        QVERIFY(!s.enabled(u"setupTestButton"_s));
        QVERIFY(!s.enabled(u"setupGetStartedButton"_s));
        s.typeInto(u"setupKeyField"_s, u"mk_key"_s);
        QCOMPARE(s.model->apiKey(), u"mk_key"_s);
        QVERIFY(s.enabled(u"setupTestButton"_s));
        QVERIFY(s.enabled(u"setupGetStartedButton"_s));
        // The key field masks what it holds.
        QVERIFY(s.item(u"setupKeyField"_s)->property("displayText").toString() != u"mk_key"_s);

        // A bad address fails at once and shows its line until an edit.
        s.model->setEndpoint(u"localhost:8080"_s);
        // The reverse of the typing above: a change made in the model has to appear in the field.
        QCOMPARE(s.item(u"setupEndpointField"_s)->property("text").toString(), u"localhost:8080"_s);
        s.click(u"setupTestButton"_s);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"setupResult"_s), 20000);
        QCOMPARE(s.item(u"setupResultText"_s)->property("text").toString(), u"Invalid URL"_s);
        // A failed test leaves the buttons on, so the user can try again.
        QVERIFY(s.model->buttonsEnabled());
        QVERIFY(s.enabled(u"setupTestButton"_s));
        s.typeInto(u"setupKeyField"_s, u"2"_s);
        QVERIFY(!s.item(u"setupResult"_s));

        // Blank endpoint: off again.
        s.model->setEndpoint(u"   "_s);
        // The key is still filled in, so the three spaces alone turn the button off: a blank
        // endpoint counts as none.
        QVERIFY(!s.enabled(u"setupTestButton"_s));
    }

    void closeButtonAndEscapeSkip()
    {
        Shown s;
        QSignalSpy skipped(s.sheet.get(), SIGNAL(skipped()));
        s.click(u"setupCloseButton"_s);
        QCOMPARE(skipped.size(), 1);
        // The sheet reports the skip but stays up, which is why this field can still be clicked.
        // Escape is then pressed from inside a text field and must count as the second skip.
        s.click(u"setupEndpointField"_s);
        QTest::keyClick(&s.window, Qt::Key_Escape);
        QCOMPARE(skipped.size(), 2);
        // Nothing else closes it: a click outside leaves it up.
        QTest::mouseClick(&s.window, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s.sheet->property("visible").toBool());
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void pictures()
    {
        QFETCH(bool, dark);
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (shots.isEmpty())
            QSKIP("VANTOR_GALLERY_SHOTS names no folder");
        // Set before the window is made, because the constructor reads the window colour from the
        // theme only once.
        design::Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        Shown s;
        s.model->setEndpoint(u"http://example.com"_s);
        s.model->setApiKey(u"mk_secret"_s);
        s.click(u"setupTestButton"_s);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"setupResult"_s), 20000);
        QTest::qWait(300);
        const QImage picture = s.window.grabWindow();
        QVERIFY(picture.save(QDir(shots).filePath(dark ? u"setup-sheet-dark.png"_s
                                                       : u"setup-sheet-light.png"_s)));
        design::Theme::shared().setAppearanceOverride(-1);
    }
};

QTEST_MAIN(TestSetupSheetView)
#include "tst_setup_sheet_view.moc"
