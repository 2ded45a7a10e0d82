// The shortcut recorder on a private X server, where another client of the
// display already holds the combination recorded: the recording is kept and
// the recorder says why it does nothing.

#include "app/settings/TriggerConfig.h"
#include "app/shell/AppSetup.h"
#include "platform/GlobalShortcuts.h"
#include "support/InlineQml.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

// Runs the shortcut recorder end to end on X11: a second xcb connection grabs Ctrl+Alt+J first,
// then simulated clicks and key presses record that same combination in a QML recorder placed in
// m_window. The outcome is read from several sides: TriggerConfig's texts, the state in
// GlobalShortcuts, the refusal line on screen and the accessible description. The single test is
// one fixed sequence (refused, replaced by a free combination, refused again, switched off), and
// each stage starts from the state the previous one left. initTestCase has to show and activate
// the window first, because the key events go to it.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::WarningCollector;

class TestShortcutRecorderGrab : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;

private Q_SLOTS:
    void initTestCase()
    {
        // The grab made through raw xcb can only collide with the application's own grab when both
        // talk to an X server, so any other platform fails here at once.
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.resize(600, 300);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        // Installed last, so warnings raised while the window comes up are not collected and
        // cannot disturb the checks on the collector's text.
        WarningCollector::install();
    }

    void heldElsewhereIsToldAndKept()
    {
        QAccessible::setActive(true);
        // QVERIFY and QCOMPARE return from the function on failure, so the undoing steps are scope
        // guards, which also run on those early returns.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        // Another client of the display holds Ctrl+Alt+J on the root window.
        int screen = 0;
        xcb_connection_t *other = xcb_connect(nullptr, &screen);
        QVERIFY(!xcb_connection_has_error(other));
        // The X server drops a client's passive grabs when its connection closes, so the
        // connection has to stay open through all the stages below.
        const auto disconnect = qScopeGuard([other] { xcb_disconnect(other); });
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 'j');
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        // xcb_request_check waits for the server's answer and returns null on success, so the
        // combination is surely taken before the recorder asks for it.
        QVERIFY(!xcb_request_check(
                other,
                xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                     codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        std::free(codes);
        xcb_key_symbols_free(symbols);

        const QString name = u"heldElsewhereTest"_qs;
        platform::GlobalShortcuts &shortcuts = platform::GlobalShortcuts::shared();
        shortcuts.registerName(name);
        shortcuts.enable(name);
        const auto forget = qScopeGuard([&] {
            shortcuts.setCombination(name, std::nullopt);
            shortcuts.disable(name);
        });
        TriggerConfig config;
        QSignalSpy problems(&config, &TriggerConfig::grabProblemChanged);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\n"
                u"ShortcutRecorder { shortcutName: 'heldElsewhereTest'; purpose: 'Test:' }"_qs,
                m_window.contentItem()));
        QVERIFY(view);
        // The starting point: no refusal is shown before anything is recorded, so its later
        // appearance comes from the recording.
        QVERIFY(!test::visibleItem(view.get(), u"shortcutRecorderRefusal"_qs));

        QQuickItem *field = test::visibleItem(view.get(), u"shortcutRecorderField"_qs);
        QVERIFY(field);
        // Recorded from the keys, as a person does.
        const auto record = [&](Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(
                    &m_window, Qt::LeftButton, {},
                    field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
            // The prompt shows that the field is recording; a key sent before that would not be
            // taken as a shortcut.
            QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), u"Type Shortcut"_qs,
                                      20000);
            QTest::keyClick(&m_window, Qt::Key_J, modifiers);
        };

        // Kept, and told why it does nothing: on screen, in the recorder's
        // description and as it comes.
        record(Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!config.shortcutText(name).isEmpty(), 20000);
        QVERIFY2(WarningCollector::text().contains(u"grab refused"),
                 qPrintable(WarningCollector::text()));
        // Emptied after the expected warning, so that the isEmpty() check at the end is not failed
        // by it.
        WarningCollector::clear();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(shortcuts.grabProblem(name),
                 platform::GlobalShortcuts::GrabProblem::heldElsewhere);
        const QString keys = config.shortcutText(name);
        const QString problem = config.grabProblem(name);
        QVERIFY2(problem.contains(keys) && problem.startsWith(u"Another application"),
                 qPrintable(problem));
        QQuickItem *line = nullptr;
        // The assignment sits inside the polled condition, so line holds the item found by the
        // successful try.
        QTRY_VERIFY_WITH_TIMEOUT(
                (line = test::visibleItem(view.get(), u"shortcutRecorderRefusal"_qs)), 20000);
        QCOMPARE(line->property("text").toString(), problem);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), keys, 20000);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
                 problem);

        // Another combination that works takes the words away; so does a
        // shortcut switched off.
        record(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(config.grabProblem(name), QString(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view.get(), u"shortcutRecorderRefusal"_qs),
                                 20000);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
                 QString());
        record(Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!config.grabProblem(name).isEmpty(), 20000);
        // Drops whatever the second refusal logged; the last check then covers the switching off
        // alone.
        WarningCollector::clear();
        shortcuts.disable(name);
        QCOMPARE(config.grabProblem(name), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view.get(), u"shortcutRecorderRefusal"_qs),
                                 20000);
        QVERIFY(WarningCollector::isEmpty());
    }
};

QTEST_MAIN(TestShortcutRecorderGrab)
#include "tst_shortcut_recorder_grab.moc"
