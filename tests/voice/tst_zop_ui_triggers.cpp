// The voice interface state with its trigger label, the trigger modes and
// Alt sides, the double-tap detector, the double-tap monitor over key events
// and the key monitor's in-application filter.
#include "app/shell/AppSetup.h"
#include "platform/KeyMonitor.h"
#include "voice/call/ZopTriggers.h"
#include "voice/call/ZopUIState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace vantor;
using namespace vantor::voice;
using platform::KeyEvent;

// Needed for the optional shortcut and label columns of triggerLabel_data.
Q_DECLARE_METATYPE(std::optional<QString>)
using TapPresses = QList<std::pair<bool, double>>;
// The macro takes a single argument, and the comma inside std::pair<bool, double> would split it
// in two. The alias hides that comma.
Q_DECLARE_METATYPE(TapPresses)

namespace {

// The display name is made to differ from the id and the name, so the title "Talk to WRITER"
// proves that callTitle uses the display name.
ZopAgentItem agent(const QString &name)
{
    ZopAgentItem item;
    item.id = item.name = name;
    item.displayName = name.toUpper();
    return item;
}

} // namespace

// The tests run from the plain state object down to real key events sent to a window. Time comes
// from literal seconds or from a ManualClock, so no test has to wait.
class TestZopUITriggers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. Labels and titles are compared as English text, so the
    // language must be fixed first.
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    // These are the values in force before any configuration arrives. Barge-in starts on, and with
    // no bound agent the title names the default one.
    void freshState()
    {
        ZopUIState ui;
        QVERIFY(ui.phase() == ZopCallState::idle);
        QVERIFY(!ui.enabled());
        QCOMPARE(ui.triggerKey(), u"left_option"_qs);
        QCOMPARE(ui.customShortcut(), std::nullopt);
        QVERIFY(!ui.taskPending());
        QVERIFY(!ui.micOff());
        QVERIFY(ui.bargeIn());
        QCOMPARE(ui.boundAgent(), std::nullopt);
        QCOMPARE(ui.triggerLabel(), u"Double-tap left Alt"_qs);
        QCOMPARE(ui.callTitle(), u"Talk to Default Agent"_qs);
    }

    // An expected label of none means that there is no trigger to show, which is not the same as
    // an empty text.
    void triggerLabel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("shortcut");
        QTest::addColumn<std::optional<QString>>("label");
        const std::optional<QString> none;
        QTest::newRow("left") << u"left_option"_qs << none
                              << std::optional(u"Double-tap left Alt"_qs);
        // The recorded shortcut is ignored unless the key is custom.
        QTest::newRow("right") << u"right_option"_qs << std::optional(u"Ctrl+K"_qs)
                               << std::optional(u"Double-tap right Alt"_qs);
        QTest::newRow("custom") << u"custom"_qs << std::optional(u"Super+Shift+Space"_qs)
                                << std::optional(u"Super+Shift+Space"_qs);
        QTest::newRow("custom, none recorded") << u"custom"_qs << none << none;
        // An empty shortcut counts as none recorded, so the label is missing rather than blank.
        QTest::newRow("custom, empty") << u"custom"_qs << std::optional(QString()) << none;
        QTest::newRow("off") << u"off"_qs << std::optional(u"Ctrl+K"_qs) << none;
        QTest::newRow("other case") << u"Left_Option"_qs << none << none;
        // The key either_option has no label here, although parseOptionSide below does recognise
        // it.
        QTest::newRow("either") << u"either_option"_qs << none << none;
    }
    void triggerLabel()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, shortcut);
        QFETCH(std::optional<QString>, label);
        ZopUIState ui;
        ui.updateTrigger(key, shortcut);
        QCOMPARE(ui.triggerLabel(), label);
    }

    void changesAreAnnouncedOnce()
    {
        ZopUIState ui;
        QSignalSpy phase(&ui, &ZopUIState::phaseChanged);
        ui.setPhase(ZopCallState::starting);
        // Setting the current phase again is silent. The starting phase already counts as being in
        // a call.
        ui.setPhase(ZopCallState::starting);
        QCOMPARE(phase.size(), 1);
        QVERIFY(ui.inCall());

        QSignalSpy bound(&ui, &ZopUIState::boundAgentChanged);
        ui.setBoundAgent(agent(u"writer"_qs));
        // This is a second, separately built item with equal contents, so agents are compared by
        // value.
        ui.setBoundAgent(agent(u"writer"_qs));
        QCOMPARE(bound.size(), 1);
        QCOMPARE(ui.callTitle(), u"Talk to WRITER"_qs);
        ZopAgentItem other = agent(u"writer"_qs);
        other.skillCount = 3; // any of the nine fields counts
        ui.setBoundAgent(other);
        QCOMPARE(bound.size(), 2);
        ui.setBoundAgent(std::nullopt);
        // Unbinding when nothing is bound is silent as well: the count goes from 2 to 3 for two
        // calls.
        ui.setBoundAgent(std::nullopt);
        QCOMPARE(bound.size(), 3);

        // The spies are attached while the key is still left_option, so the first update changes
        // both the key and the shortcut.
        QSignalSpy key(&ui, &ZopUIState::triggerKeyChanged);
        QSignalSpy shortcut(&ui, &ZopUIState::customShortcutChanged);
        QSignalSpy label(&ui, &ZopUIState::triggerLabelChanged);
        ui.updateTrigger(u"custom"_qs, u"Ctrl+K"_qs);
        QCOMPARE(key.size(), 1);
        QCOMPARE(shortcut.size(), 1);
        // Only the shortcut changes now; the key signal stays at one.
        ui.updateTrigger(u"custom"_qs, std::nullopt);
        QCOMPARE(key.size(), 1);
        QCOMPARE(shortcut.size(), 2);
        // The label text changed twice, from the Alt text to Ctrl+K and then to none, yet three
        // signals are expected. That equals one for each key or shortcut change: two from the
        // first call and one from the second.
        QCOMPARE(label.size(), 3);
        ui.updateTrigger(u"custom"_qs, std::nullopt);
        QCOMPARE(shortcut.size(), 2);

        QSignalSpy task(&ui, &ZopUIState::taskPendingChanged);
        QSignalSpy mic(&ui, &ZopUIState::micOffChanged);
        // The two flags are compared separately. The first call changes only the pending flag, the
        // second only the microphone flag, and the third changes nothing.
        ui.setTaskState(true, false);
        ui.setTaskState(true, true);
        ui.setTaskState(true, true);
        QCOMPARE(task.size(), 1);
        QCOMPARE(mic.size(), 1);
        QSignalSpy barge(&ui, &ZopUIState::bargeInChanged);
        // Barge-in is already true in a fresh state, so only the following call emits a signal.
        ui.setBargeIn(true);
        ui.setBargeIn(false);
        QCOMPARE(barge.size(), 1);
    }

    // Each mode has a raw value and a configuration key, and both must lead back to it. They
    // differ for the Alt modes, such as doubleTapLeft and left_option, and coincide for custom and
    // off.
    void triggerModes()
    {
        const QList<HotkeyTriggerMode> modes = allHotkeyTriggerModes();
        QStringList raw, labels, keys;
        for (const HotkeyTriggerMode mode : modes) {
            raw << rawValue(mode);
            labels << label(mode);
            keys << triggerKey(mode);
            QVERIFY(hotkeyTriggerModeFromRawValue(rawValue(mode)) == mode);
            QVERIFY(hotkeyTriggerModeForKey(triggerKey(mode)) == mode);
        }
        // The order of the list is checked too, since the three lists are filled in the order of
        // allHotkeyTriggerModes.
        QCOMPARE(
                raw,
                (QStringList {u"doubleTapLeft"_qs, u"doubleTapRight"_qs, u"custom"_qs, u"off"_qs}));
        QCOMPARE(labels,
                 (QStringList {u"Double-tap Left Alt"_qs, u"Double-tap Right Alt"_qs,
                               u"Custom Shortcut"_qs, u"Off"_qs}));
        QCOMPARE(keys,
                 (QStringList {u"left_option"_qs, u"right_option"_qs, u"custom"_qs, u"off"_qs}));
        // A missing or unrecognised key falls back to the left double tap. An unknown raw value
        // gives nothing instead, as the wrongly cased "Custom" shows.
        QVERIFY(hotkeyTriggerModeForKey(std::nullopt) == HotkeyTriggerMode::doubleTapLeft);
        QVERIFY(hotkeyTriggerModeForKey(u"either_option"_qs) == HotkeyTriggerMode::doubleTapLeft);
        QVERIFY(hotkeyTriggerModeFromRawValue(u"Custom"_qs) == std::nullopt);

        QVERIFY(parseOptionSide(u"left_option"_qs) == OptionSide::left);
        QVERIFY(parseOptionSide(u"right_option"_qs) == OptionSide::right);
        QVERIFY(parseOptionSide(u"either_option"_qs) == OptionSide::either);
        // Keys that name no side, custom and off included, still give left. The side alone
        // therefore cannot tell whether the double tap is switched on.
        QVERIFY(parseOptionSide(u"custom"_qs) == OptionSide::left);
        QVERIFY(parseOptionSide(u"off"_qs) == OptionSide::left);
        QVERIFY(parseOptionSide(std::nullopt) == OptionSide::left);
        QVERIFY(rawValue(OptionSide::either) == u"either"_qs);
    }

    // Presses as (right key?, seconds); the double taps they make.
    void detector_data()
    {
        // The side is carried as an int and cast back in detector. Each press has one expected
        // answer, so both lists in a row have the same length.
        QTest::addColumn<int>("side");
        QTest::addColumn<TapPresses>("presses");
        QTest::addColumn<QList<bool>>("taps");
        const int left = int(OptionSide::left), right = int(OptionSide::right),
                  either = int(OptionSide::either);
        using Presses = QList<std::pair<bool, double>>;
        // The gap of 0.4 equals the window and still counts.
        QTest::newRow("window is inclusive")
                << left << Presses {{false, 0.0}, {false, 0.4}} << QList<bool> {false, true};
        // The press at 0.41 comes too late but is kept as a new first press, so the one at 0.7,
        // only 0.29 later, completes a pair.
        QTest::newRow("just outside starts over")
                << left << Presses {{false, 0.0}, {false, 0.41}, {false, 0.7}}
                << QList<bool> {false, false, true};
        // The pair at 0.2 uses up both presses. The press at 0.35 is only 0.15 later, yet it has
        // no partner and merely opens the next pair.
        QTest::newRow("a third press starts a new pair")
                << left << Presses {{false, 0.0}, {false, 0.2}, {false, 0.35}}
                << QList<bool> {false, true, false};
        // The right press at 0.1 leaves the waiting left press alone, so the last gap is measured
        // from 0.0 and is 0.3.
        QTest::newRow("the other side neither counts nor cancels")
                << left << Presses {{false, 0.0}, {true, 0.1}, {false, 0.3}}
                << QList<bool> {false, false, true};
        QTest::newRow("right side") << right << Presses {{false, 0.0}, {true, 0.1}, {true, 0.2}}
                                    << QList<bool> {false, false, true};
        // The two presses may come from different keys when either side is accepted.
        QTest::newRow("either side")
                << either << Presses {{false, 0.0}, {true, 0.3}} << QList<bool> {false, true};
        // The gap is 1.0 minus 5.0, which is -4.0. That is not above the window, so the presses
        // pair.
        QTest::newRow("clock went back")
                << left << Presses {{false, 5.0}, {false, 1.0}} << QList<bool> {false, true};
    }
    void detector()
    {
        QFETCH(int, side);
        QFETCH(TapPresses, presses);
        QFETCH(QList<bool>, taps);
        // A fresh detector for each row keeps a press left waiting in one row from pairing in the
        // next.
        OptionDoubleTapDetector detector(OptionSide(side), 0.4);
        QList<bool> got;
        for (const auto &[right, at] : presses)
            got << detector.registerOptionDown(right, at);
        QCOMPARE(got, taps);
    }

    void detectorEquality()
    {
        OptionDoubleTapDetector a(OptionSide::left, 0.4), b(OptionSide::left, 0.4);
        QVERIFY(a == b);
        // The waiting press is part of the compared state, so the two differ until b has seen the
        // same press.
        a.registerOptionDown(false, 1.0);
        QVERIFY(!(a == b));
        b.registerOptionDown(false, 1.0);
        QVERIFY(a == b);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        OptionDoubleTapDetector c(OptionSide::left, nan);
        // NaN is unequal even to itself, so a detector with such a window does not equal itself.
        QVERIFY(!(c == c));
        QVERIFY(!c.registerOptionDown(false, 0.0));
        QVERIFY(!c.registerOptionDown(false, 0.1)); // a window that is no number pairs nothing
    }

    void monitorOverKeyEvents()
    {
        platform::ManualClock clock;
        int taps = 0, escapes = 0;
        // The callbacks refer to the local counters and the monitor follows later changes of the
        // clock, so these locals are declared first and outlive it.
        ModifierDoubleTapMonitor monitor(
                OptionDoubleTapDetector(OptionSide::left, 0.4), [&] { ++taps; }, [&] { ++escapes; },
                clock);
        // Events go straight into the monitor, which handles them although it has not been started
        // yet.
        const auto key = [&](KeyEvent::Key k, bool pressed, bool repeat = false) {
            monitor.handleKeyEvent({k, pressed, repeat, 0});
        };
        // Alt held while Shift goes down and up, and its own repeats: one
        // press only.
        key(KeyEvent::Key::leftAlt, true);
        key(KeyEvent::Key::other, true);
        key(KeyEvent::Key::other, false);
        key(KeyEvent::Key::leftAlt, true, true);
        // Neither the other key going up nor the auto-repeat has ended the hold.
        QVERIFY(monitor.optionWasDown());
        clock.advance(100);
        key(KeyEvent::Key::rightAlt, true); // another Alt while one is held
        key(KeyEvent::Key::rightAlt, false);
        QCOMPARE(taps, 0);
        key(KeyEvent::Key::leftAlt, false);
        QVERIFY(!monitor.optionWasDown());
        // Released and pressed again: the second press.
        clock.advance(100);
        // The clock counts milliseconds while the window is in seconds. This press comes at 200
        // ms, 0.2 s after the first one at 0, so it completes the pair.
        key(KeyEvent::Key::leftAlt, true);
        key(KeyEvent::Key::leftAlt, false);
        QCOMPARE(taps, 1);
        // An ordinary key between two presses does not cancel the first.
        clock.advance(1000);
        key(KeyEvent::Key::leftAlt, true);
        key(KeyEvent::Key::leftAlt, false);
        key(KeyEvent::Key::other, true);
        key(KeyEvent::Key::other, false);
        // The two presses are 300 ms apart, which is inside the 0.4 s window.
        clock.advance(300);
        key(KeyEvent::Key::leftAlt, true);
        key(KeyEvent::Key::leftAlt, false);
        QCOMPARE(taps, 2);
        key(KeyEvent::Key::escape, true);
        // A held Escape repeats, but only its first press runs the action.
        key(KeyEvent::Key::escape, true, true);
        key(KeyEvent::Key::escape, false);
        QCOMPARE(escapes, 1);

        // Arming twice installs one source; stop and start again re-arms.
        QVERIFY(!monitor.isArmed());
        monitor.start();
        QVERIFY(monitor.isArmed());
        const auto source = monitor.source();
        // This expects a run in which the keys come from the application's own windows.
        QVERIFY(source == platform::KeyMonitor::Source::applicationFilter);
        monitor.start();
        QVERIFY(monitor.source() == source);
        monitor.stop();
        QVERIFY(!monitor.isArmed());
        // The test ends with the monitor armed, so its destructor runs in that state.
        monitor.start();
        QVERIFY(monitor.isArmed());
    }

    // The escape action is an empty function, and calling an empty std::function throws. The
    // monitor has to check for it before the call.
    void escapeWithoutAnActionIsQuiet()
    {
        platform::ManualClock clock;
        int taps = 0;
        ModifierDoubleTapMonitor monitor(
                OptionDoubleTapDetector(OptionSide::left, 0.4), [&] { ++taps; }, {}, clock);
        // This must be set before the event is sent. The pattern matches any text, so a single
        // warning fails the test.
        QTest::failOnWarning(QRegularExpression(u".*"_qs));
        monitor.handleKeyEvent({KeyEvent::Key::escape, true, false, 0});
        QCOMPARE(taps, 0);
    }

    // Without an X11 display the keys come from the application's own
    // windows; a monitor that is dropped while armed stops.
    void applicationFilter()
    {
        QWindow window;
        window.resize(100, 100);
        window.show();
        platform::ManualClock clock;
        int taps = 0, escapes = 0;
        // Held by pointer so that the test can destroy the monitor while it is still armed.
        auto monitor = std::make_unique<ModifierDoubleTapMonitor>(
                OptionDoubleTapDetector(OptionSide::left, 0.4), [&] { ++taps; }, [&] { ++escapes; },
                clock);
        monitor->start();
        const auto send = [&](QEvent::Type type, Qt::Key key, quint32 keysym, bool repeat = false) {
            // The keysym goes into the native virtual key. Qt::Key_Alt is the same for both Alt
            // keys, so only this value tells left from right.
            QKeyEvent event(type, key, Qt::NoModifier, 0, keysym, 0, QString(), repeat);
            // sendEvent delivers before it returns, so the counters can be checked at once without
            // running the event loop.
            QCoreApplication::sendEvent(&window, &event);
        };
        send(QEvent::KeyPress, Qt::Key_Alt, 0xffe9);
        send(QEvent::KeyRelease, Qt::Key_Alt, 0xffe9);
        clock.advance(200);
        send(QEvent::KeyPress, Qt::Key_Alt, 0xffe9);
        send(QEvent::KeyRelease, Qt::Key_Alt, 0xffe9);
        QCOMPARE(taps, 1);
        send(QEvent::KeyPress, Qt::Key_Escape, 0xff1b);
        // Here a held key arrives as a release and a press, both marked as repeats. Counting that
        // press would make two escapes instead of one.
        send(QEvent::KeyRelease, Qt::Key_Escape, 0xff1b, true); // auto-repeat pair
        send(QEvent::KeyPress, Qt::Key_Escape, 0xff1b, true);
        send(QEvent::KeyRelease, Qt::Key_Escape, 0xff1b);
        QCOMPARE(escapes, 1);
        // After this, a key event must no longer reach the callbacks, so the next Escape leaves
        // the count at 1.
        monitor.reset();
        send(QEvent::KeyPress, Qt::Key_Escape, 0xff1b);
        QCOMPARE(escapes, 1);
    }

    void keyNames()
    {
        QVERIFY(platform::KeyMonitor::keyOf(0xffe9) == KeyEvent::Key::leftAlt);
        QVERIFY(platform::KeyMonitor::keyOf(0xffea) == KeyEvent::Key::rightAlt);
        // Two different keysyms, 0xffea and 0xfe03, are both reported as the right Alt.
        QVERIFY(platform::KeyMonitor::keyOf(0xfe03) == KeyEvent::Key::rightAlt);
        QVERIFY(platform::KeyMonitor::keyOf(0xff1b) == KeyEvent::Key::escape);
        QVERIFY(platform::KeyMonitor::keyOf('a') == KeyEvent::Key::other);
        // No display: nothing to trust.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QVERIFY(!platform::isAccessibilityTrusted());
    }
};

// The tests create a QWindow, so a core application would not be enough here.
QTEST_MAIN(TestZopUITriggers)
#include "tst_zop_ui_triggers.moc"
