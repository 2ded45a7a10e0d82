// The voice-call pill's rules: texts, hints, glyphs, the microphone control
// and the glow in each phase of a call, and the clicks it forwards to the
// voice controller, read from the shared voice state and the island store.

#include "app/dashboard/DashboardVoiceCallPill.h"
#include "app/shell/AppSetup.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"
#include "support/FrameDrawn.h"
#include "support/WarningCollector.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Checks the pill at three levels. Table-driven cases fill a plain Pill::Inputs and compare what
// the static functions return for it; one case drives the model by changing a ZopUIState and an
// IslandStateStore and counts its callbacks; the view cases load the QML element into a real
// window through PillWindow and step through the phases. State flows from the two stores through
// the model to the view, and clicks leave by the three callbacks. The imports link the static QML
// plugins into the test, so that an engine can resolve Vantor.App.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using Pill = DashboardVoiceCallPill;
using island::ZopVoiceState;
using voice::ZopCallState;

namespace {

// Inputs for a running call with the other fields at their defaults, so a test sets just the
// fields it is about.
Pill::Inputs onCall()
{
    Pill::Inputs in;
    in.phase = ZopCallState::onCall;
    return in;
}

} // namespace

// The pill in a window of its own, over a voice state of its own.
struct PillWindow
{
    // Members are built from top to bottom and destroyed in reverse. The directory must exist
    // before defaults takes a path in it, and the model follows ui and island, so both come before
    // it. The window in made goes first at the end, while the engine and the model its bindings
    // read are still alive.
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(u"s.ini"_qs)};
    island::IslandStateStore island {defaults};
    voice::ZopUIState ui;
    DashboardVoiceCallPillModel model {ui, &island, {[] {}, [] {}, [](bool) {}}};
    QQmlEngine engine;
    // Owns the created window; window and pill below are plain pointers into it and stay null
    // until show() has run.
    std::unique_ptr<QObject> made;
    QQuickWindow *window = nullptr;
    QQuickItem *pill = nullptr;
    QString error;

    // Shown in a window `width` wide; false (with the reason in `error`) when
    // it could not be made.
    bool show(int width)
    {
        // Enabled before the pill gets its model, so the first bindings that read the model
        // already see it enabled.
        ui.setEnabled(true);
        engine.addImportPath(u"qrc:/"_qs);
        QQmlComponent component(&engine);
        // The document is built in memory so that the width can be a parameter. The alias makes
        // the inner element readable from C++ as the window's property "pill". The URL opens no
        // file; it is the base for relative addresses and the name shown in error messages.
        component.setData("import QtQuick\nimport Vantor.App\n"
                          "Window { width: "
                                  + QByteArray::number(width)
                                  + "; height: 120; property alias pill: pill\n"
                                    "  DashboardVoiceCallPill { id: pill; x: 10; y: 10 } }",
                          QUrl(u"qrc:/test/PillWindow.qml"_qs));
        made.reset(component.createWithInitialProperties({}));
        window = qobject_cast<QQuickWindow *>(made.get());
        // Copied out here, as the component that holds the messages ends with this function.
        error = component.errorString();
        pill = window ? window->property("pill").value<QQuickItem *>() : nullptr;
        if (!pill)
            return false;
        // The element exists without a model until this line. It gets a plain pointer; the model
        // stays a member of this struct.
        pill->setProperty("model", QVariant::fromValue<QObject *>(&model));
        window->show();
        // A window that never gets exposed also gives false, and error says nothing of that case:
        // it holds the component's messages alone.
        return QTest::qWaitForWindowExposed(window);
    }
    // The next frame drawn, its bindings and painting run.
    bool drawn() { return vantor::test::waitForFrameDrawn(window, 60000); }
};

// Apart from the English table, cases share no state: each builds its own inputs, model or window.
// QtTest runs a slot once for each row of its _data namesake.
class TestDashboardVoicePill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are English, so that table is installed before the first case.
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void statusTexts_data()
    {
        // Phase and voice travel as ints and are cast back in the test. The row names give the
        // meaning: phases 0 to 3 are idle, starting, on call and stopping; voices 0 to 2 are
        // listening, thinking and speaking.
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("micOff");
        QTest::addColumn<int>("voice"); // -1 none
        QTest::addColumn<QString>("expected");
        QTest::newRow("idle") << 0 << false << -1 << u"Talk to Default Agent"_qs;
        QTest::newRow("starting") << 1 << false << 0 << u"Connecting…"_qs;
        QTest::newRow("mic off wins over speaking") << 2 << true << 2 << u"On call · Mic off"_qs;
        QTest::newRow("listening") << 2 << false << 0 << u"On call · Listening"_qs;
        QTest::newRow("speaking") << 2 << false << 2 << u"On call · Responding"_qs;
        QTest::newRow("thinking") << 2 << false << 1 << u"On call · Thinking"_qs;
        // A call whose voice state is not known must read like one that is thinking.
        QTest::newRow("no voice state") << 2 << false << -1 << u"On call · Thinking"_qs;
        QTest::newRow("stopping") << 3 << false << 0 << u"Ending…"_qs;
    }
    void statusTexts()
    {
        QFETCH(int, phase);
        QFETCH(bool, micOff);
        QFETCH(int, voice);
        QFETCH(QString, expected);
        Pill::Inputs in;
        in.phase = ZopCallState(phase);
        in.micOff = micOff;
        // A negative number leaves voice as Inputs made it, which is how a row says that no voice
        // state is known.
        if (voice >= 0)
            in.voice = ZopVoiceState(voice);
        QCOMPARE(Pill::statusText(in), expected);
    }

    void hints_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("micOff");
        QTest::addColumn<bool>("taskPending");
        QTest::addColumn<int>("voice");
        QTest::addColumn<QString>("label");    // "" none
        QTest::addColumn<QString>("expected"); // "" none
        // One label serves all rows that have one. hint() puts it in front of the action, so idle
        // gives this text followed by " to start a call".
        const QString tap = u"Double-tap left ⌥"_qs;
        QTest::newRow("idle, no label") << 0 << false << false << -1 << QString() << QString();
        QTest::newRow("idle, label")
                << 0 << false << false << -1 << tap << u"Double-tap left ⌥ to start a call"_qs;
        QTest::newRow("starting") << 1 << false << false << 0 << tap << QString();
        QTest::newRow("mic off, label") << 2 << true << false << 0 << tap
                                        << u"Double-tap left ⌥ or click the mic to restore"_qs;
        // A pending task and a speaking voice are set as well, yet the restore hint wins: mic off
        // is decided before them.
        QTest::newRow("mic off, no label")
                << 2 << true << true << 2 << QString() << u"Click the mic to restore"_qs;
        QTest::newRow("speaking, label")
                << 2 << false << false << 2 << tap
                << u"Double-tap left ⌥ to interrupt · Esc to end the call"_qs;
        QTest::newRow("listening, label")
                << 2 << false << true << 0 << tap
                << u"Double-tap left ⌥ to turn the mic off · Esc to end the call"_qs;
        QTest::newRow("task pending, no label")
                << 2 << false << true << 0 << QString()
                << u"Click the mic to turn it off · Esc to end the call"_qs;
        // Speaking with no task pending offers no microphone toggle to click, so Esc is the one
        // action left to name.
        QTest::newRow("speaking, no label")
                << 2 << false << false << 2 << QString() << u"Esc to end the call"_qs;
        QTest::newRow("stopping") << 3 << false << false << 0 << tap << QString();
    }
    void hints()
    {
        QFETCH(int, phase);
        QFETCH(bool, micOff);
        QFETCH(bool, taskPending);
        QFETCH(int, voice);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        Pill::Inputs in;
        in.phase = ZopCallState(phase);
        in.micOff = micOff;
        in.taskPending = taskPending;
        if (voice >= 0)
            in.voice = ZopVoiceState(voice);
        // An empty cell leaves the optional unset, which selects the wording without a trigger.
        if (!label.isEmpty())
            in.triggerLabel = label;
        QCOMPARE(Pill::hint(in).value_or(QString()), expected);
        // value_or() above cannot tell an unset hint from an empty one; this requires an unset one
        // when there is nothing to say.
        QCOMPARE(Pill::hint(in).has_value(), !expected.isEmpty());
    }

    void controlsAndGlyphs()
    {
        Pill::Inputs in;
        QVERIFY(Pill::showsLeadingGlyph(in));
        QCOMPARE(Pill::micControl(in), Pill::MicControl::none);
        in.phase = ZopCallState::starting;
        // Connecting without a known voice: no glyph (leading padding 13).
        QVERIFY(!Pill::showsLeadingGlyph(in));
        in.voice = ZopVoiceState::listening;
        QVERIFY(Pill::showsLeadingGlyph(in));

        in = onCall();
        // The steps below build on each other, so their order matters. Speaking without barge-in
        // gives paused, barge-in changes that to none, a pending task changes it to toggle, and
        // with the task gone again mic off alone still gives toggle.
        in.voice = ZopVoiceState::speaking;
        in.bargeIn = false;
        QCOMPARE(Pill::micControl(in), Pill::MicControl::paused);
        in.bargeIn = true;
        QCOMPARE(Pill::micControl(in), Pill::MicControl::none);
        in.taskPending = true;
        QCOMPARE(Pill::micControl(in), Pill::MicControl::toggle);
        in.taskPending = false;
        in.micOff = true;
        QCOMPARE(Pill::micControl(in), Pill::MicControl::toggle);
    }

    void glow_data()
    {
        // The level is limited to 0 to 1 and mapped to 0.05 + 0.09 × level: 0.5 gives 0.095, 3 is
        // cut to 1 and gives 0.14, and -2 is raised to 0 and gives 0.05.
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("expected");
        QTest::newRow("0") << 0.0 << 0.05;
        QTest::newRow("negative") << -2.0 << 0.05;
        QTest::newRow("0.5") << 0.5 << 0.095;
        QTest::newRow("3") << 3.0 << 0.14;
        // NaN compares false with both bounds, so a plain clamp would pass it on to the opacity.
        // It has to count as level 0.
        QTest::newRow("not a number") << std::nan("") << 0.05;
    }
    void glow()
    {
        QFETCH(double, level);
        QFETCH(double, expected);
        Pill::Inputs in = onCall();
        in.level = level;
        QVERIFY(qAbs(Pill::glowOpacity(in) - expected) < 1e-9);
        // From here each step sets one cause that puts the glow out and resets the one before it,
        // so no check passes because of an earlier cause.
        in.reduceMotion = true;
        QCOMPARE(Pill::glowOpacity(in), 0.0);
        in.reduceMotion = false;
        in.micOff = true;
        QCOMPARE(Pill::glowOpacity(in), 0.0);
        in.micOff = false;
        in.phase = ZopCallState::starting;
        QCOMPARE(Pill::glowOpacity(in), 0.0);
    }

    void modelFollowsStateAndForwardsClicks()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"s.ini"_qs));
        island::IslandStateStore island(defaults);
        voice::ZopUIState ui;
        // Declared before the model, whose callbacks hold references to them.
        int starts = 0, ends = 0;
        QList<bool> mics;
        DashboardVoiceCallPillModel model(
                ui, &island, {[&] { ++starts; }, [&] { ++ends; }, [&](bool off) { mics << off; }});
        QSignalSpy changes(&model, &DashboardVoiceCallPillModel::changed);
        ui.updateTrigger(u"off"_qs, std::nullopt);
        QCOMPARE(model.hintText(), QString());
        QVERIFY(!model.enabled());
        ui.setEnabled(true);
        QVERIFY(model.enabled());
        // Bindings on the model refresh through this signal, so a state change without it would
        // not reach the view.
        QVERIFY(!changes.isEmpty());
        QCOMPARE(model.statusText(), u"Talk to Default Agent"_qs);
        QVERIFY(model.agent().isSet());
        // The default agent has an empty id and still counts as set, so an empty id must not be
        // read as "no agent".
        QCOMPARE(model.agent().id(), QString());
        QCOMPARE(model.agent().displayName(), u"Default"_qs);
        // Idle: a click starts a call.
        model.handleTap();
        QCOMPARE(starts, 1);
        // Starting: a click ends the call being set up.
        ui.setPhase(ZopCallState::starting);
        model.handleTap();
        QCOMPARE(ends, 1);
        // On a call and stopping the pill takes no clicks.
        ui.setPhase(ZopCallState::onCall);
        QVERIFY(!model.tapActive());
        model.handleTap();
        ui.setPhase(ZopCallState::stopping);
        model.handleTap();
        QCOMPARE(starts, 1);
        QCOMPARE(ends, 1);
        // The island's voice shows as it changes.
        ui.setPhase(ZopCallState::onCall);
        // Drops the signals of the phase change, so the check below sees those caused by the
        // island alone.
        changes.clear();
        island.setZopVoice(ZopVoiceState::listening, 0.5);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(model.statusText(), u"On call · Listening"_qs);
        QVERIFY(qAbs(model.glowOpacity() - 0.095) < 1e-9);
        // The trigger is still off and no task is pending, so just the Esc part of the hint
        // remains.
        QCOMPARE(model.hintText(), u"Esc to end the call"_qs);
        ui.setMicOff(true);
        model.toggleMic();
        // The callback receives the wanted mic-off value, the opposite of the one in ui: the
        // microphone is off, so toggling passes false.
        QCOMPARE(mics, QList<bool> {false});
        model.endCall();
        // endCall() uses the same callback as a click while connecting, which takes the count from
        // 1 to 2.
        QCOMPARE(ends, 2);
    }

    // The pill and its hint as wide as the wider of them, in each phase and
    // with each hint: a call's status shows whole in the capsule (it was
    // cut to "On call · …" with room to spare, the pill kept at the width it
    // had before the call), and no hint runs out past the pill's sides.
    void statusAndHintShowWhole_data()
    {
        // Hints with and without a label differ in length, so the widths are checked against both.
        QTest::addColumn<QString>("triggerKey");
        QTest::newRow("with a trigger") << u"leftAlt"_qs;
        QTest::newRow("without one") << QString();
    }
    void statusAndHintShowWhole()
    {
        QFETCH(QString, triggerKey);
        PillWindow shown;
        shown.ui.updateTrigger(triggerKey, std::nullopt);
        // 600 leaves plenty of room, so a cut text would come from the pill's own width and not
        // from the window's edge.
        QVERIFY2(shown.show(600), qPrintable(shown.error));
        QQuickItem *pill = shown.pill;
        // Finds an item by its objectName below the pill. A missing name gives null, which the
        // loop checks before it uses the items.
        const auto named = [pill](const char *name) {
            return pill->findChild<QQuickItem *>(QString::fromLatin1(name));
        };
        shown.island.setZopVoice(ZopVoiceState::listening, 0.5);
        // Idle comes twice: the second round checks the pill after a call, when a width kept from
        // the call could still be in force.
        for (const ZopCallState phase : {ZopCallState::idle, ZopCallState::starting,
                                         ZopCallState::onCall, ZopCallState::idle}) {
            shown.ui.setPhase(phase);
            QVERIFY(shown.drawn());
            QQuickItem *capsule = named("voicePillCapsule");
            QQuickItem *status = named("voicePillStatus");
            QQuickItem *hint = named("voicePillHint");
            QVERIFY(capsule && status && hint);
            const QString what = u"phase %1"_qs.arg(int(phase));
            // Retried, because the text can be laid out again after the frame; the width checks
            // run once it has settled.
            QTRY_VERIFY2(!status->property("truncated").toBool(), qPrintable(what));
            QVERIFY2(capsule->width() <= pill->width() + 0.5, qPrintable(what));
            // contentWidth is the width of the text itself, which can exceed the item's width when
            // it overflows, so both are held to the pill's. The half pixel allows for fractional
            // widths.
            if (hint->isVisible())
                QVERIFY2(hint->width() <= pill->width() + 0.5
                                 && hint->property("contentWidth").toReal() <= pill->width() + 0.5,
                         qPrintable(what));
        }
    }

    // The pill drawn through a call, the island's sprite in it: Qt reports
    // nothing wrong with the view on the way.
    void viewDrawsEveryPhaseQuietly()
    {
        // Installed before the window is made and removed after the inner block has destroyed it,
        // so warnings from loading and from teardown are collected too.
        test::WarningCollector::install();
        {
            PillWindow shown;
            QVERIFY2(shown.show(400), qPrintable(shown.error));
            for (const ZopCallState phase : {ZopCallState::starting, ZopCallState::onCall,
                                             ZopCallState::stopping, ZopCallState::idle}) {
                shown.ui.setPhase(phase);
                // With a known voice the leading glyph shows while connecting too, so it is
                // painted from the first phase on.
                shown.island.setZopVoice(ZopVoiceState::listening, 0.5);
                // Each phase drawn once, so its bindings and its painting run.
                QVERIFY(shown.drawn());
            }
        }
        test::WarningCollector::uninstall();
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }
};

// Creates an application object with GUI support, which the windows above need.
QTEST_MAIN(TestDashboardVoicePill)
#include "tst_dashboard_voice_pill.moc"
