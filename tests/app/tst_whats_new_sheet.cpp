// The release-notes sheet in a window over a real WhatsNewController, with
// the presenter's dismissal handler: the ten notes of an upgrade inside the
// fixed size, the empty sheet, "Got it", Return, Escape, its name for a screen
// reader, the controller hiding the sheet itself (acknowledged once each
// time), and the locale's dates.
#include "app/shell/AppSetup.h"
#include "app/updates/ReleaseNote.h"
#include "app/updates/WhatsNewController.h"
#include "app/updates/WhatsNewSheetText.h"
#include "platform/Defaults.h"

#include "support/KeyboardChecks.h"
#include "support/VisibleItem.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::app::ReleaseNote;
using vantor::app::WhatsNewController;
using vantor::app::WhatsNewSheetText;

namespace {

// The sheet as the main window presents it: shown while the controller
// presents, acknowledged whenever it closed.
const char *const sheetDocument = R"(
import QtQuick
import Vantor.App
WhatsNewSheet {
    property int dismissals: 0
    visible: controller ? controller.isPresented : false
    onDismissed: {
        dismissals += 1
        controller.isPresented = false
        controller.acknowledge()
    }
}
)";

int acknowledgements(const WhatsNewController &controller)
{
    return int(controller.recordedCalls().count(QStringLiteral("acknowledge")));
}

} // namespace

class TestWhatsNewSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    struct Harness
    {
        std::unique_ptr<platform::Defaults> defaults;
        std::unique_ptr<WhatsNewController> controller;
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QObject> sheet;

        Harness(const QString &defaultsFile, QList<ReleaseNote> catalog)
            : defaults(std::make_unique<platform::Defaults>(defaultsFile))
        {
            controller = std::make_unique<WhatsNewController>(
                    defaults.get(), [catalog] { return catalog; },
                    [] { return std::optional<qint64>(70); }, true);
            engine.addImportPath(QStringLiteral("qrc:/"));
            window.resize(800, 640);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QQmlComponent component(&engine);
            component.setData(sheetDocument, QUrl(QStringLiteral("qrc:/sheet.qml")));
            sheet.reset(component.createWithInitialProperties(
                    {{QStringLiteral("parent"),
                      QVariant::fromValue<QObject *>(window.contentItem())},
                     {QStringLiteral("controller"),
                      QVariant::fromValue<QObject *>(controller.get())}}));
            QVERIFY2(sheet, qPrintable(component.errorString()));
        }
        bool shown() { return sheet->property("visible").toBool(); }
        int dismissals() { return sheet->property("dismissals").toInt(); }
        QQuickItem *item(const QString &name) { return test::visibleItem(&window, name); }
        void clickGotIt()
        {
            QQuickItem *button = item(QStringLiteral("whatsNewGotIt"));
            QVERIFY(button);
            QTest::mouseClick(&window, Qt::LeftButton, {}, test::centreOf(button));
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installTranslations(*QCoreApplication::instance(), {QStringLiteral("en")});
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    QString nextDefaults() { return m_dir.filePath(QStringLiteral("d%1.ini").arg(++m_files)); }

    // Stored build 60, current 70: ten notes, newest first, scrolling
    // inside 420 x 460 between a fixed header and footer.
    void tenNotesScrollInsideTheSheet()
    {
        Harness h(nextDefaults(), ReleaseNote::catalog());
        h.defaults->setValue(QLatin1String(WhatsNewController::lastShownBuildKey),
                             QStringLiteral("60"));
        h.controller->evaluate();
        QCOMPARE(h.controller->pending().size(), 10);
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        QCOMPARE(h.sheet->property("width").toReal(), 420.0);
        QCOMPARE(h.sheet->property("height").toReal(), 460.0);

        QQuickItem *notes = h.item(QStringLiteral("whatsNewNotes"));
        QVERIFY(notes);
        const QList<QQuickItem *> versions =
                test::itemsNamed(notes, QStringLiteral("whatsNewVersion"));
        QCOMPARE(versions.size(), 10);
        QCOMPARE(versions.first()->property("text").toString(), QStringLiteral("0.4.9"));
        QQuickItem *date = h.item(QStringLiteral("whatsNewDate"));
        QCOMPARE(date->property("text").toString(), QStringLiteral("Aug 24, 2026"));

        QTRY_VERIFY_WITH_TIMEOUT(notes->property("contentHeight").toReal() > notes->height(),
                                 20000);
        // Header and footer stay inside the sheet.
        QQuickItem *header = h.item(QStringLiteral("whatsNewHeader"));
        QQuickItem *gotIt = h.item(QStringLiteral("whatsNewGotIt"));
        const qreal top = header->mapToScene({0, 0}).y();
        QVERIFY(gotIt->mapToScene({0, 0}).y() + gotIt->height() < top + 460);

        h.clickGotIt();
        QTRY_VERIFY_WITH_TIMEOUT(!h.shown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(h.dismissals(), 1, 20000);
        QCOMPARE(acknowledgements(*h.controller), 1);
        QCOMPARE(h.defaults->value(QLatin1String(WhatsNewController::lastShownBuildKey)).toString(),
                 QStringLiteral("70"));
    }

    void emptySheetStillCloses()
    {
        Harness h(nextDefaults(), {});
        h.controller->showAll();
        QVERIFY(h.controller->pending().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        for (const char *name :
             {"whatsNewHeader", "whatsNewTopDivider", "whatsNewBottomDivider", "whatsNewGotIt"})
            QVERIFY2(h.item(QString::fromLatin1(name)), name);
        QVERIFY(!h.item(QStringLiteral("whatsNewVersion")));
        h.clickGotIt();
        QTRY_COMPARE_WITH_TIMEOUT(h.dismissals(), 1, 20000);
        QCOMPARE(acknowledgements(*h.controller), 1);
    }

    // Return and Enter act as "Got it"; Escape closes the sheet the same
    // way, as it closes every sheet.
    void keysActAsGotIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void keysActAsGotIt()
    {
        QFETCH(int, key);
        Harness h(nextDefaults(), ReleaseNote::catalog());
        h.controller->showAll();
        QCOMPARE(h.controller->pending().size(), 11);
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        QTest::keyClick(&h.window, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(!h.shown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(h.dismissals(), 1, 20000);
        QCOMPARE(acknowledgements(*h.controller), 1);
    }

    // Opened from a control with the keyboard (the account menu's entry),
    // the sheet takes the keyboard on "Got it", ringed and read as a named
    // button; Tab and Shift+Tab stay on it rather than reach the page behind;
    // Space presses it, and however it closes the keyboard goes back to the
    // control it came from.
    void keyboardStaysOnTheSheetAndGoesBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space on Got it") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void keyboardStaysOnTheSheetAndGoesBack()
    {
        QFETCH(int, key);
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        Harness h(nextDefaults(), ReleaseNote::catalog());
        QQmlComponent openerComponent(&h.engine);
        openerComponent.setData("import Vantor.Design\nVdButton { text: \"What's New\" }",
                                QUrl(QStringLiteral("qrc:/opener.qml")));
        std::unique_ptr<QQuickItem> opener(qobject_cast<QQuickItem *>(openerComponent.create()));
        QVERIFY2(opener, qPrintable(openerComponent.errorString()));
        opener->setParentItem(h.window.contentItem());
        h.window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(h.window.isActive(), 20000);
        opener->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(vantor::test::ownRingShows(opener.get()));

        h.controller->showAll();
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        QQuickItem *gotIt = h.item(QStringLiteral("whatsNewGotIt"));
        QTRY_COMPARE_WITH_TIMEOUT(h.window.activeFocusItem(), gotIt, 20000);
        QVERIFY(vantor::test::ownRingShows(gotIt));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(gotIt);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), qtTrId("Got it"));
        for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            QTest::keyClick(&h.window, Qt::Key_Tab, modifiers);
            QCOMPARE(h.window.activeFocusItem(), gotIt);
            QVERIFY(vantor::test::ownRingShows(gotIt));
        }

        QTest::keyClick(&h.window, Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT(!h.shown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(h.dismissals(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(h.window.activeFocusItem(), opener.get(), 20000);
        QVERIFY(vantor::test::ownRingShows(opener.get()));
    }

    // Ten notes are more than the sheet shows: with the keyboard on "Got
    // it", the arrows, Page Up and Page Down, Home and End scroll them.
    void notesScrollFromTheKeyboard()
    {
        Harness h(nextDefaults(), ReleaseNote::catalog());
        h.window.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(h.window.isActive(), 20000);
        h.controller->showAll();
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        QQuickItem *gotIt = h.item(QStringLiteral("whatsNewGotIt"));
        QTRY_COMPARE_WITH_TIMEOUT(h.window.activeFocusItem(), gotIt, 20000);
        auto *notes = h.item(QStringLiteral("whatsNewNotes"))
                              ->property("contentItem")
                              .value<QQuickItem *>();
        QVERIFY(notes);
        QTRY_VERIFY_WITH_TIMEOUT(notes->property("contentHeight").toReal() > notes->height(),
                                 20000);
        const auto top = [&] { return notes->property("contentY").toReal(); };
        const qreal lowest = notes->property("contentHeight").toReal() - notes->height();
        QCOMPARE(top(), 0.0);
        QTest::keyClick(&h.window, Qt::Key_Down);
        const qreal line = top();
        QVERIFY(line > 0);
        QTest::keyClick(&h.window, Qt::Key_PageDown);
        QVERIFY(top() > 2 * line);
        QTest::keyClick(&h.window, Qt::Key_End);
        QCOMPARE(top(), lowest);
        QTest::keyClick(&h.window, Qt::Key_Down);
        QCOMPARE(top(), lowest);
        QTest::keyClick(&h.window, Qt::Key_PageUp);
        QVERIFY(top() < lowest);
        QTest::keyClick(&h.window, Qt::Key_Up);
        QTest::keyClick(&h.window, Qt::Key_Home);
        QCOMPARE(top(), 0.0);
        QCOMPARE(h.window.activeFocusItem(), gotIt);
        QVERIFY(h.shown());
    }

    // A screen reader calls the sheet by its title: the title of the page
    // the sheet shows as, which names it.
    void namedByItsTitle()
    {
        Harness h(nextDefaults(), ReleaseNote::catalog());
        h.controller->showAll();
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        auto *content = h.sheet->property("contentItem").value<QQuickItem *>();
        QVERIFY(content && content->parentItem());
        QCOMPARE(content->parentItem()->property("title").toString(), qtTrId("What's New"));
    }

    // The controller hides the sheet itself: still one acknowledgement, and
    // again for the next presentation.
    void hiddenByTheControllerIsAcknowledgedOnce()
    {
        Harness h(nextDefaults(), ReleaseNote::catalog());
        h.controller->showAll();
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        h.controller->setPresented(false);
        QTRY_COMPARE_WITH_TIMEOUT(h.dismissals(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(acknowledgements(*h.controller), 1, 20000);
        h.controller->showAll();
        QTRY_VERIFY_WITH_TIMEOUT(h.sheet->property("opened").toBool(), 20000);
        h.clickGotIt();
        QTRY_COMPARE_WITH_TIMEOUT(h.dismissals(), 2, 20000);
        QCOMPARE(acknowledgements(*h.controller), 2);
    }

    void noteDatesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("Aug 24, 2026");
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("24.08.2026");
        QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << QStringLiteral("2026/08/24");
    }

    void noteDatesFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The note's date at local midnight, as the views receive it.
        const QDateTime midnight(QDate(2026, 8, 24), QTime(0, 0));
        QCOMPARE(WhatsNewSheetText::noteDate(midnight, locale), text);
        // The same day when it arrives as UTC midnight, whatever the zone.
        const QDateTime utcMidnight(QDate(2026, 8, 24), QTime(0, 0), Qt::UTC);
        QCOMPARE(WhatsNewSheetText::noteDate(utcMidnight, locale), text);
        QCOMPARE(WhatsNewSheetText::noteDate(QDateTime(), locale), QString());
    }
};

QTEST_MAIN(TestWhatsNewSheet)
#include "tst_whats_new_sheet.moc"
