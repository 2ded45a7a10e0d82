// The tray item's card: its derived texts (display version, account row),
// the forms of its voice, meeting and update rows, and where each row's
// action goes.
#include "app/quickpanel/QuickPanelController.h"
#include "app/shell/MenuBarCard.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/WindowCoordination.h"
#include "app/updates/UpdaterViewModel.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using vantor::app::MenuBarCard;
using Phase = meeting::MeetingController::Phase;

// Covers the card in two ways. Data-driven tests feed the static helpers one input per row, while
// rowActions walks a single live card through its rows in sequence. The voice, meeting,
// notification, coordinator and quick panel objects are shared by the whole process, so a step
// that changes one either puts it back or measures against a value taken just before. Services are
// checked through the calls they record and the signals they emit.
class TestMenuBarCard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // An invalid QVariant stands for an unknown version, since a plain string column could not
    // tell it from an empty one. The rows fix the rule: the text shown is the first non-empty
    // piece between hyphens, so "1.4.0-beta.2" gives "1.4.0" and "-rc1" gives "rc1". "--" has no
    // such piece and comes back whole.
    void displayVersion_data()
    {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<QVariant>("shown");
        QTest::newRow("pre-release") << QVariant(u"1.4.0-beta.2"_qs) << QVariant(u"1.4.0"_qs);
        QTest::newRow("plain") << QVariant(u"2.0.1"_qs) << QVariant(u"2.0.1"_qs);
        QTest::newRow("leading hyphen") << QVariant(u"-rc1"_qs) << QVariant(u"rc1"_qs);
        QTest::newRow("hyphens only") << QVariant(u"--"_qs) << QVariant(u"--"_qs);
        QTest::newRow("unknown") << QVariant() << QVariant();
    }
    void displayVersion()
    {
        QFETCH(QVariant, version);
        QFETCH(QVariant, shown);
        const auto in = version.isValid() ? std::optional(version.toString()) : std::nullopt;
        const auto out = app::MenuBarStatus::displayVersionFor(in);
        // Presence is compared before the text. QCOMPARE leaves the test on a mismatch, so a
        // missing result is reported here rather than skipped by the check below.
        QCOMPARE(out.has_value(), shown.isValid());
        if (out)
            QCOMPARE(*out, shown.toString());
    }

    // The name wins over the e-mail unless it is absent or empty. A single space counts as a name
    // and is shown untrimmed. The last row expects a null QString rather than an empty literal,
    // because accountLabel() reads null as "no label at all".
    void accountLabel_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("email");
        QTest::addColumn<QString>("label");
        QTest::newRow("name") << QVariant(u"Ada"_qs) << QVariant(u"ada@x.io"_qs) << u"Ada"_qs;
        QTest::newRow("empty name: e-mail")
                << QVariant(u""_qs) << QVariant(u"ada@x.io"_qs) << u"ada@x.io"_qs;
        QTest::newRow("no name: e-mail")
                << QVariant() << QVariant(u"ada@x.io"_qs) << u"ada@x.io"_qs;
        QTest::newRow("untrimmed") << QVariant(u" "_qs) << QVariant() << u" "_qs;
        QTest::newRow("neither: no row") << QVariant(u""_qs) << QVariant(u""_qs) << QString();
    }
    void accountLabel()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, email);
        QFETCH(QString, label);
        // Each row gets a settings file named after its tag, so a name or e-mail stored by one row
        // cannot show up in the next.
        platform::Defaults defaults(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())));
        if (name.isValid())
            defaults.setValue(u"userDisplayName"_qs, name);
        if (email.isValid())
            defaults.setValue(u"userEmail"_qs, email);
        MenuBarCard card(defaults, nullptr, true);
        QCOMPARE(card.accountLabel(), label);
        // QCOMPARE treats null and empty strings as equal, so the line above cannot tell "no row"
        // from an empty label. The optional returned by accountLabelFor settles it.
        QCOMPARE(MenuBarCard::accountLabelFor(defaults).has_value(), !label.isNull());
    }

    // The phase travels as an int because meetingFormFor takes one. Availability is decided first,
    // so even a running recording reads as unavailable. Sealing and finalizing share one form, and
    // idle, done and error all offer a new start.
    void meetingForm_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("form");
        QTest::newRow("unavailable wins") << false << int(Phase::recording) << u"unavailable"_qs;
        QTest::newRow("recording") << true << int(Phase::recording) << u"recording"_qs;
        QTest::newRow("sealing") << true << int(Phase::sealing) << u"finalizing"_qs;
        QTest::newRow("finalizing") << true << int(Phase::finalizing) << u"finalizing"_qs;
        QTest::newRow("idle") << true << int(Phase::idle) << u"start"_qs;
        QTest::newRow("done") << true << int(Phase::done) << u"start"_qs;
        QTest::newRow("error") << true << int(Phase::error) << u"start"_qs;
    }
    void meetingForm()
    {
        QFETCH(bool, available);
        QFETCH(int, phase);
        QFETCH(QString, form);
        QCOMPARE(MenuBarCard::meetingFormFor(available, phase), form);
    }

    // Each row's action reaches its service; the card follows their state.
    void rowActions()
    {
        platform::Defaults defaults(m_dir.filePath(u"actions"_qs));
        defaults.setValue(u"userEmail"_qs, u"ada@x.io"_qs);
        app::UpdaterViewModel updater;
        island::IslandStateStore island(defaults);
        MenuBarCard card(defaults, &updater, true, &island);
        QList<int> forwarded;
        // The replacement runs the continuation at once, so the signals it leads to can be checked
        // on the next line. Each call adds one entry, and the three openers below must therefore
        // leave three.
        card.openInMainWindow = [&](std::function<void()> then) {
            forwarded.append(1);
            then();
        };
        bool terminated = false;
        card.terminate = [&] { terminated = true; };

        auto &notifications = platform::AppNotifications::shared();
        QSignalSpy links(&notifications, &platform::AppNotifications::vdDeepLink);
        QSignalSpy settings(&notifications, &platform::AppNotifications::vdOpenSettings);
        card.openHome();
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.at(0).at(0).toUrl(), QUrl(u"quillmar://dashboard"_qs));
        card.openSettings();
        card.openAccount();
        QCOMPARE(settings.size(), 2);
        // Both calls emit the same signal and differ in its argument: openSettings sends an
        // invalid variant, meaning no tab, while openAccount sends tab 0.
        QVERIFY(!settings.at(0).at(0).isValid());
        QCOMPARE(settings.at(1).at(0), QVariant(0));
        QCOMPARE(forwarded.size(), 3);

        // The voice row: no row while voice is off; start only when the
        // controller is enabled; end while in a call.
        auto &ui = voice::ZopUIState::shared();
        // Two separate switches are involved. The UI state's flag decides whether the row is
        // shown, and the controller's flag decides whether a call may start.
        auto &zop = voice::ZopController::shared();
        QVERIFY(!card.showsVoiceRow());
        QSignalSpy voice(&card, &MenuBarCard::voiceChanged);
        ui.setEnabled(true);
        QVERIFY(card.showsVoiceRow());
        QVERIFY(!voice.isEmpty());
        // The controller is shared, so the disabled case is judged by an unchanged call count and
        // not by an empty list.
        const qsizetype calls = zop.recordedCalls().size();
        card.toggleVoiceCall(false);
        QCOMPARE(zop.recordedCalls().size(), calls);
        zop.setEnabled(true);
        card.toggleVoiceCall(false);
        QCOMPARE(zop.recordedCalls().constLast(), u"toggleCall"_qs);
        // Starting already counts as being in a call, so the row must offer to end it before the
        // connection is up. Passing true to toggleVoiceCall then asks for the end instead of
        // another toggle.
        ui.setPhase(voice::ZopCallState::starting);
        QVERIFY(card.inCall());
        card.toggleVoiceCall(true);
        QCOMPARE(zop.recordedCalls().constLast(), u"requestEndCall"_qs);
        // Phase and both switches go back to their off values, because these shared objects
        // outlive the card.
        ui.setPhase(voice::ZopCallState::idle);
        ui.setEnabled(false);
        zop.setEnabled(false);

        // The meeting row follows the controller's phase.
        auto &meeting = meeting::MeetingController::shared();
        QCOMPARE(card.meetingForm(), u"start"_qs);
        card.startMeeting();
        QVERIFY(meeting.recordedCalls().contains(u"startManualMeetingRecording"_qs));
        // Created after startMeeting, so the single signal expected below belongs to the phase
        // change alone.
        QSignalSpy meetingChanged(&card, &MenuBarCard::meetingChanged);
        meeting.setPhase(Phase::recording);
        QCOMPARE(meetingChanged.size(), 1);
        QCOMPARE(card.meetingForm(), u"recording"_qs);
        card.stopMeeting();
        QVERIFY(meeting.recordedCalls().contains(u"requestMeetingStop"_qs));
        meeting.setPhase(Phase::idle);

        // The island's checkmark flips at once.
        const bool before = island.islandEnabled();
        card.toggleIsland();
        QCOMPARE(card.islandEnabled(), !before);
        card.toggleIsland();
        QCOMPARE(card.islandEnabled(), before);

        // Updates: check only when the updater can; install when ready.
        QVERIFY(!card.updateReady());
        QVERIFY(!card.canCheckForUpdates());
        card.checkForUpdates();
        QVERIFY(!updater.recordedCalls().contains(u"requestUpdateCheck"_qs));
        updater.setCanCheckForUpdates(true);
        card.checkForUpdates();
        QVERIFY(updater.recordedCalls().contains(u"requestUpdateCheck"_qs));
        bool installed = false;
        // The callback given with the offer is what installUpdate must run. It has to run within
        // that call, since the flag is checked straight afterwards.
        updater.offerUpdate(u"1.5.0"_qs, [&] { installed = true; });
        QVERIFY(card.updateReady());
        QCOMPARE(card.pendingUpdateVersion(), u"1.5.0"_qs);
        card.installUpdate();
        QVERIFY(installed);

        // The card's opener replaces the stored one; a card without one
        // leaves it alone.
        auto &coordinator = app::MainWindowCoordinator::shared();
        QStringList opened;
        // With no opener of its own the card must keep this one, so the first call logs "before".
        // Once the card has an opener, registering replaces this one instead of adding to it, and
        // the second call logs "card" alone.
        coordinator.openMainWindow = [&] { opened.append(u"before"_qs); };
        card.registerMainWindowOpener();
        coordinator.openMainWindow();
        card.mainWindowOpener = [&] { opened.append(u"card"_qs); };
        card.registerMainWindowOpener();
        coordinator.openMainWindow();
        QCOMPARE(opened, (QStringList {u"before"_qs, u"card"_qs}));
        // The stored lambda refers to the local list above. Left in the shared coordinator, it
        // would point to a destroyed object once this test returns.
        coordinator.openMainWindow = {};

        // Quit hides the quick panel first.
        app::QuickPanelController::shared().viewModel().setBarVisible(true);
        card.quit();
        QVERIFY(terminated);
        QVERIFY(!app::QuickPanelController::shared().viewModel().barVisible());
    }
};

// Runs on a QCoreApplication, without a GUI. The moc file is included below because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestMenuBarCard)
#include "tst_menu_bar_card.moc"
