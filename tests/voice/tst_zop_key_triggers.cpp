// The voice triggers on a real X server (Xvfb): xdotool's Alt double taps,
// Esc and a recorded custom shortcut reach the key monitor, the detector and
// the controller's call flow; key-up through detectable auto-repeat; a grab
// another client holds is reported.
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/KeyMonitor.h"
#include "platform/X11Input.h"
#include "voice/call/ZopController.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

using namespace vantor;
using namespace vantor::voice;
using platform::KeyEvent;

namespace {

// A Qt message handler is a plain function without a user pointer, so the list it fills has to be
// reachable from here. It stays null until initTestCase() points it at the class's list.
QStringList *capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

// Keeps the bare message text and then passes the message on, so that QtTest's own handler still
// sees it.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (capturedLines)
        capturedLines->append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// Runs xdotool with `arguments`; false when it fails.
bool xdotool(const QStringList &arguments)
{
    // A program that does not start, runs past 10 s or ends with a nonzero code gives false, which
    // the callers turn into a test failure.
    QProcess process;
    process.start(u"xdotool"_qs, arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

} // namespace

// Keys come from xdotool, a separate X client, and reach this process through the server, so a
// test has to wait for them. The captured lines are not cleared between tests; a contains() check
// therefore also finds lines from earlier in the run.
class TestZopKeyTriggers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_lines;

private Q_SLOTS:
    void initTestCase()
    {
        capturedLines = &m_lines;
        // The handler returned here is QtTest's. The ignoreMessage() call in the last test works
        // because capture() forwards to it.
        previousHandler = qInstallMessageHandler(capture);
        if (QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty())
            QFAIL("xdotool is not installed (scripts/packages.txt)");
        QVERIFY(platform::X11Input::shared());
        QVERIFY(platform::X11Input::shared()->xinputOpcode() != 0);
        QVERIFY(platform::isAccessibilityTrusted());
    }

    void rawKeys()
    {
        platform::KeyMonitor monitor;
        QVERIFY(monitor.start());
        // Fixes the source, so the test cannot pass through some other way of reading keys.
        QVERIFY(monitor.source() == platform::KeyMonitor::Source::x11Raw);
        QList<std::pair<KeyEvent::Key, bool>> seen;
        connect(&monitor, &platform::KeyMonitor::keyEvent, this, [&](const KeyEvent &event) {
            if (event.key != KeyEvent::Key::other)
                seen << std::pair(event.key, event.pressed);
        });
        QVERIFY(xdotool({u"key"_qs, u"Alt_L"_qs, u"Escape"_qs, u"ISO_Level3_Shift"_qs}));

        using P = std::pair<KeyEvent::Key, bool>;
        // xdotool presses and releases the keys one after the other, so three keys make six
        // entries. ISO_Level3_Shift has to be reported as the right Alt key.
        const QList<P> expected {
                P {KeyEvent::Key::leftAlt, true},  P {KeyEvent::Key::leftAlt, false},
                P {KeyEvent::Key::escape, true},   P {KeyEvent::Key::escape, false},
                P {KeyEvent::Key::rightAlt, true}, P {KeyEvent::Key::rightAlt, false}};
        QTRY_VERIFY_WITH_TIMEOUT(seen == expected, 20000);
        // Each press once, although the raw events include our own keys.
        QTest::qWait(100);
        // The comparison above passes at the first moment the list matches. An event delivered
        // twice could arrive just after that, so the size is checked again after a pause.
        QCOMPARE(seen.size(), 6);
        monitor.stop();
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        // That nothing arrives cannot be polled for, so the test gives a stray event 200 ms to
        // show up.
        QTest::qWait(200);
        QCOMPARE(seen.size(), 6);
    }

    void controllerTriggers()
    {
        platform::GlobalShortcuts shortcuts;
        ZopUIState ui;
        ZopController::Options options;
        // The lock lies in the test's own temporary folder, apart from one the application itself
        // may hold.
        options.lockPath = m_dir.filePath(u"zop-owner.lock"_qs);
        // The controller gets a bare pointer, so the shortcuts object is declared first and
        // outlives it.
        options.shortcuts = &shortcuts;
        ZopController controller(ui, options);
        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(controller.didInstallRuntimeWiring(), 20000);
        controller.setEnabled(true);
        controller.applyTriggerKey(u"left_option"_qs);
        controller.armTriggerMonitor(OptionSide::left);
        // X11 has no accessibility gate: other applications' keys arrive.
        QVERIFY(m_lines.contains(
                u"[ZopController] monitors armed; keys of other windows reach them (X11 input)=true"_qs));
        QVERIFY(controller.triggerMonitor()->source() == platform::KeyMonitor::Source::x11Raw);
        // Reads the recorded calls afresh each time, which lets the retrying comparisons below see
        // calls made while they wait.
        const auto countOf = [&](const QString &call) {
            return controller.recordedCalls().count(call);
        };

        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"80"_qs, u"Alt_L"_qs, u"Alt_L"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(countOf(u"toggleCall"_qs), 1, 20000);
        // The right key (Alt_R or ISO_Level3_Shift; the server's map here
        // has the latter) does not count on the left side.
        QTest::qWait(500);
        // The half second before this keeps these taps from pairing with the left ones, so that a
        // count of 1 afterwards speaks for the right key alone.
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"80"_qs, u"ISO_Level3_Shift"_qs,
                         u"ISO_Level3_Shift"_qs}));
        QTest::qWait(300);
        QCOMPARE(countOf(u"toggleCall"_qs), 1);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(countOf(u"requestEndCall"_qs), 1, 20000);
        QVERIFY(m_lines.contains(u"[ZopMonitor] Esc received (Escape)"_qs));

        // The recorded custom shortcut, grabbed while voice is on.
        shortcuts.setCombination(
                zopToggleShortcutName,
                platform::KeyCombination {Qt::ControlModifier | Qt::AltModifier, Qt::Key_K});
        // The combination is set before the switch to custom, so that the switch has something to
        // grab.
        controller.applyTriggerKey(u"custom"_qs);
        QVERIFY(shortcuts.isGrabbed(zopToggleShortcutName));
        QCOMPARE(ui.customShortcut(), u"Ctrl+Alt+K"_qs);
        QCOMPARE(platform::Defaults::standard()
                         .value(platform::GlobalShortcuts::defaultsKey(zopToggleShortcutName))
                         .toString(),
                 u"Ctrl+Alt+K"_qs);
        // Later checks count from here: one press makes before + 1, the press under Num Lock
        // before + 2, and the remaining keys must leave it there.
        const int before = countOf(u"toggleCall"_qs);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(countOf(u"toggleCall"_qs), before + 1, 20000);
        // With Num Lock on the grab still matches.
        QVERIFY(xdotool({u"key"_qs, u"Num_Lock"_qs}));
        // X matches a grab against the exact modifier state, and Num Lock counts as a modifier. A
        // grab for Ctrl+Alt+K alone would miss this press.
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(countOf(u"toggleCall"_qs), before + 2, 20000);
        // Num Lock is a state of the server and not of this test, so it is switched back for the
        // keys that follow.
        QVERIFY(xdotool({u"key"_qs, u"Num_Lock"_qs}));
        // Plain K, or another modifier set, is not the shortcut.
        QVERIFY(xdotool({u"key"_qs, u"ctrl+k"_qs}));
        QTest::qWait(300);
        QCOMPARE(countOf(u"toggleCall"_qs), before + 2);

        controller.applyTriggerKey(u"off"_qs);
        QVERIFY(!shortcuts.isGrabbed(zopToggleShortcutName));
        // With the trigger off, neither the shortcut nor the Alt double tap may start a call, so
        // both are tried before the count is read.
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"80"_qs, u"Alt_L"_qs, u"Alt_L"_qs}));
        QTest::qWait(300);
        QCOMPARE(countOf(u"toggleCall"_qs), before + 2);
        controller.disarmTriggerMonitor();
    }

    void keyUpAndRefusedGrabs()
    {
        platform::GlobalShortcuts shortcuts;
        const QString name = u"quickPanel"_qs;
        shortcuts.registerName(name, platform::KeyCombination {Qt::MetaModifier, Qt::Key_J});
        int downs = 0, ups = 0;
        shortcuts.onKeyDown(name, [&] { ++downs; });
        shortcuts.onKeyUp(name, [&] { ++ups; });
        // Qt's Meta modifier is shown as Super, the name xdotool uses for it below.
        QCOMPARE(shortcuts.printableText(name), u"Super+J"_qs);
        // Registering a name and its callbacks does not grab the key yet; that waits for enable().
        QVERIFY(xdotool({u"key"_qs, u"super+j"_qs}));
        QTest::qWait(200);
        QCOMPARE(downs, 0); // not enabled yet
        shortcuts.enable(name);
        QVERIFY(shortcuts.isGrabbed(name));
        // Held for a while: the server repeats the key, yet one down, one up.
        QVERIFY(xdotool({u"keydown"_qs, u"super+j"_qs}));
        // Long enough for the server's auto-repeat to begin. Plain X repeats arrive as release and
        // press pairs, which would raise both counters; with detectable auto-repeat the release
        // comes once, at the end.
        QTest::qWait(800);
        QVERIFY(xdotool({u"keyup"_qs, u"super+j"_qs}));
        // The release is the last event, so once it has been counted the number of presses is
        // final.
        QTRY_COMPARE_WITH_TIMEOUT(ups, 1, 20000);
        QCOMPARE(downs, 1);

        // Another client holds Super+L: our grab is refused and reported.
        int screen = 0;
        // A second connection is a second client to the server. A key grab is refused when another
        // client holds the same combination, so this one must not share our connection.
        xcb_connection_t *other = xcb_connect(nullptr, &screen);
        QVERIFY(!xcb_connection_has_error(other));
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 'l');
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        // The checked call waits for the server's verdict and gives null on success. The other
        // client's grab is thus in force before ours is tried.
        QVERIFY(!xcb_request_check(other,
                                   xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_4, codes[0],
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        // xcb-keysyms allocates the list of key codes with malloc and leaves it to the caller to
        // free.
        std::free(codes);
        xcb_key_symbols_free(symbols);
        QSignalSpy failed(&shortcuts, &platform::GlobalShortcuts::grabFailed);
        const QString taken = u"taken"_qs;
        shortcuts.registerName(taken, platform::KeyCombination {Qt::MetaModifier, Qt::Key_L});
        // Must come before the warning is logged. It also makes the test fail if the warning never
        // appears.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"hotkeys: grab refused name=taken.*"_qs));
        shortcuts.enable(taken);
        // No wait comes before this, so the refusal has to be reported within enable() itself.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), taken);
        QVERIFY(!shortcuts.isGrabbed(taken));
        // The server drops a client's grabs when its connection closes, so Super+L is free again
        // afterwards.
        xcb_disconnect(other);
    }
};

QTEST_MAIN(TestZopKeyTriggers)
#include "tst_zop_key_triggers.moc"
