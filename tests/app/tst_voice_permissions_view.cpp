// The Voice and Permissions panes on screen against the stand-in engine:
// what each Voice control sends and in which order, the agents, the fast
// effort row over the engine's capabilities, the How to use rows by
// trigger, the instructions editor and the warning; the Permissions pane's
// scripted statuses, always-allow with its rollback, the saved blocks of a
// policy with user and built-in entries, an engine that is down, and the
// keyboard staying where the microphone's Grant and Turn Off trade places.

#include "app/shell/AppSetup.h"
#include "app/shell/MicrophoneConsent.h"
#include "design/models/OptionListModel.h"
#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/KeyMonitor.h"
#include "platform/MicrophoneAccess.h"
#include "support/InlineQml.h"
#include "support/KeyboardChecks.h"
#include "support/SegmentGroup.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"
#include "voice/call/ZopUIState.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Q_IMPORT_QML_PLUGIN pulls in statically linked QML modules; without it the linker may drop them
// and the imports in the inline QML would fail.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::WarningCollector;

// One stub engine, one QML engine and one window serve the whole run, while the panes are made and
// destroyed inside each test. Process-wide objects such as ZopUIState, Defaults and
// MicrophoneAccess are shared as well, so a test that depends on their state sets it first.
class TestVoicePermissionsView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Members are destroyed in reverse order: the window goes first, then the QML engine, then the
    // stub, and the temporary home directory last.
    StubEngineProcess m_stub;
    QQmlEngine m_engine;
    QQuickWindow m_window;

    // Builds a pane by its QML type name, for example "VoiceTab { width: 900; height: 1400 }", as
    // a child of the window's content so that real mouse and key events reach it. The caller owns
    // the pane, which leaves the window when the pointer goes out of scope. Callers check the
    // result for null before using it.
    std::unique_ptr<QQuickItem> open(const QString &pane)
    {
        std::unique_ptr<QQuickItem> view(
                test::createInlineItem(m_engine,
                                       u"import QtQuick\nimport Vantor.App\n"_qs + pane
                                               + u" { width: 900; height: 1400 }"_qs,
                                       m_window.contentItem()));
        return view;
    }

    // Lists the recorded requests as "METHOD path" in the order the stub returns them. The match
    // is by prefix, so "/config" also takes in "/config/reload", and "/permissions" takes in
    // "/permissions/always-allow".
    QStringList calls(const QString &prefix)
    {
        QStringList out;
        for (const QJsonValue &value : m_stub.requests()) {
            const QJsonObject request = value.toObject();
            const QString path = request[u"path"_qs].toString();
            if (path.startsWith(prefix))
                out.append(request[u"method"_qs].toString() + u' ' + path);
        }
        return out;
    }

    // Returns the parsed bodies of the PATCH requests to /config, in the stub's order. The body is
    // recorded as text, and one that is not a JSON object comes back as an empty object, so it
    // shows up as a mismatch in a comparison.
    QList<QJsonObject> patches()
    {
        QList<QJsonObject> out;
        for (const QJsonValue &value : m_stub.requests(u"/config"_qs)) {
            const QJsonObject request = value.toObject();
            if (request[u"method"_qs].toString() == u"PATCH"_qs)
                out.append(
                        QJsonDocument::fromJson(request[u"body"_qs].toString().toUtf8()).object());
        }
        return out;
    }

    // The items shown below `root`, itself included.
    static QList<QQuickItem *> shownItems(QQuickItem *root)
    {
        // A hidden item ends the walk there, because its children cannot be on screen either. A
        // parent comes before its children in the result, and a null root gives an empty list.
        QList<QQuickItem *> found;
        if (!root || !root->isVisible())
            return found;
        found.append(root);
        for (QQuickItem *child : root->childItems())
            found.append(shownItems(child));
        return found;
    }

    // An item that is missing and an item without a text property both give an empty string, so
    // comparing with an empty string does not prove that the item exists.
    static QString text(QQuickItem *root, const QString &name)
    {
        QQuickItem *item = test::itemNamed(root, name);
        return item ? item->property("text").toString() : QString();
    }

private Q_SLOTS:
    // Translations come first because the tests compare English wording. The window must be
    // exposed before mouse clicks are sent to it. The warning collector is installed last, after
    // the setup has finished. If a check fails here, Qt Test skips the test functions.
    void initTestCase()
    {
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.startAsEngine(m_home.path()));
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.resize(900, 1400);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        WarningCollector::install();
    }

    // Runs before every test function and every data row, so requests and warnings of one case do
    // not count in the next.
    void init()
    {
        m_stub.reset();
        WarningCollector::clear();
    }

    // Runs after the test function has returned, when its local panes are already destroyed, so a
    // warning raised while a pane is torn down fails the test too.
    void cleanup() { QVERIFY2(WarningCollector::isEmpty(), qPrintable(WarningCollector::text())); }

    // Every control sends its one field, each patch followed by its
    // reload, in the order of the changes; Auto-detect sends null.
    void voiceControlsPatchInOrder()
    {
        // The agents are made before the pane opens, so that its first load finds them. One has no
        // display name and is listed by its name, the other is listed as "Two".
        m_stub.controlCall("POST", u"/control/agents"_qs, R"({"name":"a1"})");
        m_stub.controlCall("POST", u"/control/agents"_qs, R"({"name":"a2","display_name":"Two"})");
        auto view = open(u"VoiceTab"_qs);
        QVERIFY(view);
        auto *model = view->property("model").value<QObject *>();
        QVERIFY(model);
        auto *agentOptions = model->property("agentOptions").value<QAbstractItemModel *>();
        QVERIFY(agentOptions);
        // Three rows are the default entry and the two agents; the list arrives asynchronously.
        QTRY_VERIFY_WITH_TIMEOUT(agentOptions->rowCount() >= 3, 20000);
        QStringList agentTitles;
        for (int row = 0; row < agentOptions->rowCount(); ++row)
            agentTitles.append(agentOptions->index(row, 0)
                                       .data(design::OptionListModel::TitleRole)
                                       .toString());
        QVERIFY(agentTitles.startsWith(u"Default"_qs));
        QVERIFY(agentTitles.contains(u"a1"_qs));
        QVERIFY(agentTitles.contains(u"Two"_qs));
        // Drops the requests made while the pane was loading, so that the lists compared below
        // hold nothing but what the steps cause.
        m_stub.clearRequests();
        // Pairs of a model method and its argument. "bargeInControl" is the exception: it is the
        // object name of a control, and its value is the segment to choose. An empty language
        // stands for Auto-detect.
        const QList<std::pair<const char *, QVariant>> steps {
                {"setVoice", u"cedar"_qs},
                {"setLanguage", u"ja"_qs},
                {"setLanguage", QString()},
                {"setAgent", u"a2"_qs},
                // Through its control: the first segment finishes, then listens.
                {"bargeInControl", 0},
                {"setMicDevice", u"m1"_qs},
                {"setAudioProcessing", u"clean_device"_qs},
                {"setUsesGlobalPersona", false}};
        for (const auto &[method, value] : steps) {
            if (qstrcmp(method, "bargeInControl") == 0) {
                auto *control = view->findChild<QQuickItem *>(u"bargeInControl"_qs);
                QVERIFY(control);
                // Segment 1 is selected at the start, so choosing segment 0 is a real change, and
                // it arrives as barge_in false.
                QCOMPARE(control->property("selectedIndex").toInt(), 1);
                // Its segments are read in the group of the label beside it.
                QCOMPARE(test::segmentsGroupName(control), qtTrId("Voice.BargeIn.Label"));
                QVERIFY(QMetaObject::invokeMethod(control, "choose", Q_ARG(QVariant, value)));
                continue;
            }
            // invokeMethod finds a method by its argument types and does not unpack a QVariant for
            // a bool or QString parameter, so the value is passed in its own type.
            if (value.typeId() == QMetaType::Bool)
                QVERIFY(QMetaObject::invokeMethod(model, method, Q_ARG(bool, value.toBool())));
            else
                QVERIFY(QMetaObject::invokeMethod(model, method, Q_ARG(QString, value.toString())));
        }
        // One patch for each of the eight steps, none merged with its neighbour: the two language
        // changes stay apart, first "ja" and then null. The switch away from the global persona
        // arrives as the persona source "custom".
        const QList<QJsonObject> expected {
                QJsonObject {{u"zop"_qs, QJsonObject {{u"voice"_qs, u"cedar"_qs}}}},
                QJsonObject {{u"zop"_qs, QJsonObject {{u"language"_qs, u"ja"_qs}}}},
                QJsonObject {{u"zop"_qs, QJsonObject {{u"language"_qs, QJsonValue::Null}}}},
                QJsonObject {{u"zop"_qs, QJsonObject {{u"agent"_qs, u"a2"_qs}}}},
                QJsonObject {{u"zop"_qs, QJsonObject {{u"barge_in"_qs, false}}}},
                QJsonObject {{u"zop"_qs, QJsonObject {{u"mic_device"_qs, u"m1"_qs}}}},
                QJsonObject {
                        {u"zop"_qs, QJsonObject {{u"audio_processing"_qs, u"clean_device"_qs}}}},
                QJsonObject {{u"zop"_qs, QJsonObject {{u"persona_source"_qs, u"custom"_qs}}}}};
        QTRY_COMPARE_WITH_TIMEOUT(patches(), expected, 20000);
        // Eight patches give sixteen entries, alternating PATCH and reload. Since the prefix takes
        // in every request under /config, a patch sent before the previous reload, or a stray read
        // of the configuration, would break the match.
        QStringList expectedCalls;
        for (int i = 0; i < expected.size(); ++i)
            expectedCalls << u"PATCH /config"_qs << u"POST /config/reload"_qs;
        QTRY_COMPARE_WITH_TIMEOUT(calls(u"/config"_qs), expectedCalls, 20000);
        // The editor and its Save show with custom instructions.
        QVERIFY(test::visibleItem(view.get(), u"personaEditor"_qs));
        // Save is on screen but disabled, as no instructions have been typed here.
        QQuickItem *save = test::visibleItem(view.get(), u"savePersonaButton"_qs);
        QVERIFY(save);
        QVERIFY(!save->isEnabled());
        QCOMPARE(text(view.get(), u"audioProcessingPicker"_qs), u"Clean device input"_qs);
        // The disconnected device keeps a selection.
        QCOMPARE(text(view.get(), u"micPicker"_qs), QString()); // the row itself has no text
        // The device "m1" set above is not among those found, so the model keeps it as its last
        // row, and micTitle shows the same words.
        const auto *mic = model->property("micOptions").value<design::OptionListModel *>();
        QVERIFY(mic);
        QCOMPARE(
                mic->index(mic->rowCount() - 1).data(design::OptionListModel::TitleRole).toString(),
                u"Selected device (disconnected)"_qs);
        QCOMPARE(model->property("micTitle").toString(), u"Selected device (disconnected)"_qs);
        // Back to the defaults for the next test.
        QMetaObject::invokeMethod(model, "setUsesGlobalPersona", Q_ARG(bool, true));
        // Waits for the ninth patch to reach the stub; leaving earlier would destroy the pane
        // while the change might still be on its way.
        QTRY_COMPARE_WITH_TIMEOUT(patches().size(), expected.size() + 1, 20000);
    }

    // The How to use rows follow the trigger set elsewhere.
    void usageRowsFollowTheTrigger()
    {
        // The pane opens before the trigger changes, so the rows have to follow a change made
        // while they are on screen.
        auto view = open(u"VoiceTab"_qs);
        QVERIFY(view);
        auto &ui = voice::ZopUIState::shared();
        ui.updateTrigger(u"left_option"_qs, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"usageTrigger"_qs), 20000);
        QCOMPARE(text(view.get(), u"usageTrigger"_qs), u"Trigger: Double-tap left Alt"_qs);
        QVERIFY(test::visibleItem(view.get(), u"usageInterrupt"_qs));
        QVERIFY(test::visibleItem(view.get(), u"usageMic"_qs));
        QVERIFY(test::visibleItem(view.get(), u"usageEnd"_qs));
        // The microphone row is there with and without a trigger; what changes is its effect text,
        // which names the trigger here and the mic icon once the trigger is off.
        QCOMPARE(test::itemNamed(view.get(), u"usageMic"_qs)->property("effect").toString(),
                 u"Press the trigger during a call"_qs);
        ui.updateTrigger(u"off"_qs, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view.get(), u"usageTrigger"_qs), 20000);
        QVERIFY(!test::visibleItem(view.get(), u"usageInterrupt"_qs));
        QCOMPARE(test::itemNamed(view.get(), u"usageMic"_qs)->property("effect").toString(),
                 u"Click the mic icon during a call"_qs);
        // A custom trigger without a recorded shortcut is no trigger.
        ui.updateTrigger(u"custom"_qs, QString());
        // The row was already hidden by "off"; this checks that "custom" with an empty shortcut
        // does not bring it back.
        QVERIFY(!test::visibleItem(view.get(), u"usageInterrupt"_qs));
    }

    // The fast effort switch follows the engine's capability token as the
    // supervisor reads it, without reopening the pane.
    void fastEffortFollowsTheEngine()
    {
        // Declared before the view and therefore destroyed after it, since the view is given a
        // pointer to this manager.
        DaemonManager manager;
        auto view = open(u"VoiceTab"_qs);
        QVERIFY(view);
        view->setProperty("daemonManager", QVariant::fromValue<QObject *>(&manager));
        // Before the first status read the capability is unknown: the switch is disabled though it
        // shows as checked, and the footer says that the check is under way.
        QQuickItem *toggle = test::visibleItem(view.get(), u"fastEffortSwitch"_qs);
        QVERIFY(toggle);
        QVERIFY(!toggle->isEnabled());
        QVERIFY(toggle->property("checked").toBool());
        QCOMPARE(text(view.get(), u"fastEffortFooter"_qs),
                 u"Checking whether the engine offers fast responses…"_qs);
        m_stub.controlCall("POST", u"/control/capabilities"_qs,
                           R"({"zop_fast_profile_v1": false})");
        // waitFor runs an event loop until the refresh has finished. The footer is still polled
        // afterwards, because the pane takes up the result on its own.
        QCoro::waitFor(manager.refreshEngineStatus());
        QTRY_COMPARE_WITH_TIMEOUT(
                text(view.get(), u"fastEffortFooter"_qs),
                u"The running engine does not offer fast responses. Update the engine to "
                u"use them."_qs,
                20000);
        QVERIFY(!toggle->isEnabled());
        m_stub.controlCall("POST", u"/control/capabilities"_qs, R"({"zop_fast_profile_v1": true})");
        QCoro::waitFor(manager.refreshEngineStatus());
        QTRY_VERIFY_WITH_TIMEOUT(toggle->isEnabled(), 20000);
        // Withdraws the capability again, so that the stub is not left offering it when the test
        // ends.
        m_stub.controlCall("POST", u"/control/capabilities"_qs,
                           R"({"zop_fast_profile_v1": false})");
    }

    // The warning shows exactly where the shortcuts' trust answers false;
    // its button asks for the Permissions pane.
    void accessibilityWarning()
    {
        auto view = open(u"VoiceTab"_qs);
        QVERIFY(view);
        // Whether the application is trusted depends on the machine running the test, so the check
        // ties the warning to the actual answer and does not demand one of the two.
        const bool trusted = platform::isAccessibilityTrusted();
        QCOMPARE(test::visibleItem(view.get(), u"accessibilityWarning"_qs) != nullptr, !trusted);
        QSignalSpy asked(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdOpenPermissionsSettings);
        // Looked up by name and not by visibility, because on a trusted machine the warning is
        // hidden. For the same reason the clicked signal is invoked directly: a mouse click could
        // not reach a hidden button.
        QQuickItem *button = test::itemNamed(view.get(), u"openPermissionsButton"_qs);
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(asked.count(), 1);
    }

    // Scripted statuses, a policy with user and built-in entries, and
    // always-allow switched on: the notification, then the read again.
    void permissionsAgainstTheEngine()
    {
        // Despite its name, failNext also scripts successful answers: here status 200 with this
        // body for the next 50 reads, so that repeated reads by the pane see the same statuses.
        m_stub.failNext(u"GET"_qs, u"/permissions"_qs, 200,
                        R"({"screen_recording":"denied","accessibility":"granted"})", 50);
        // A client separate from the pane writes the two user entries, and each write is waited
        // for before the pane opens and reads the policy.
        DaemonClient client(m_stub.port());
        QCoro::waitFor(
                client.setComputerUseAppPolicy(u"a.b"_qs, ComputerUseAppPolicyDecision::Blocked));
        QCoro::waitFor(
                client.setComputerUseAppPolicy(u"e.f"_qs, ComputerUseAppPolicyDecision::Ask));
        auto view = open(u"PermissionsTab"_qs);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"savedBlocksRow"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"grant_screen_recording"_qs),
                                 20000);
        // Accessibility: granted by the engine; the check mark needs this
        // application's trust too.
        const bool trusted = platform::isAccessibilityTrusted();
        QCOMPARE(test::visibleItem(view.get(), u"granted_accessibility"_qs) != nullptr, trusted);
        QCOMPARE(test::visibleItem(view.get(), u"grant_accessibility"_qs) != nullptr, !trusted);
        // The entry for "e.f" is set to Ask and the built-in entries are not the user's, so the
        // blocked "a.b" alone is counted.
        QCOMPARE(text(view.get(), u"savedBlocksCount"_qs), u"1 user-saved blocks"_qs);
        QVERIFY(!test::visibleItem(view.get(), u"permissionError"_qs));

        // The spy has to be connected before the click, or the notification could pass unseen.
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdComputerUsePermissionChanged);
        m_stub.clearRequests();
        QQuickItem *toggle = test::visibleItem(view.get(), u"alwaysAllowSwitch"_qs);
        QVERIFY(toggle);
        // A real mouse click at the switch's centre also proves that nothing covers it and that it
        // lies inside the window.
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(toggle));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 20000);
        QCOMPARE(changed.first().first().toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(calls(u"/config"_qs).contains(u"GET /config"_qs), 20000);
        // value(0) gives an empty string when no request was made, so the comparison fails with a
        // message where an index would stop the program.
        QCOMPARE(calls(u"/permissions/always-allow"_qs).value(0),
                 u"POST /permissions/always-allow"_qs);

        // Clear revokes the user's block; the row goes without a re-read.
        m_stub.clearRequests();
        QQuickItem *clear = test::visibleItem(view.get(), u"clearBlocksButton"_qs);
        QVERIFY(clear);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(clear));
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view.get(), u"savedBlocksRow"_qs), 20000);
        // The full list is compared: a single DELETE and no GET after it shows that the pane
        // dropped the row by itself.
        QCOMPARE(calls(u"/local/computer-use/app-policy"_qs),
                 QStringList {u"DELETE /local/computer-use/app-policy"_qs});
        // Clear revoked the block but not the Ask entry, so that one is removed here to keep it
        // out of later tests.
        QCoro::waitFor(client.removeComputerUseAppPolicy(u"e.f"_qs));
    }

    // Always-allow answered with the wrong status: the switch returns.
    void alwaysAllowWrongStatusRollsBack()
    {
        // The answer has status code 200, but its body says "removed" to a request to switch on.
        // Success therefore has to be judged by the body and not by the code alone.
        m_stub.failNext(u"POST"_qs, u"/permissions/always-allow"_qs, 200,
                        R"({"status":"removed"})");
        auto view = open(u"PermissionsTab"_qs);
        QVERIFY(view);
        QQuickItem *toggle = test::visibleItem(view.get(), u"alwaysAllowSwitch"_qs);
        QVERIFY(toggle);
        // Waits until the pane has sent its policy request before the switch is read and clicked.
        QTRY_VERIFY_WITH_TIMEOUT(calls(u"/local/computer-use/app-policy"_qs).size() == 1, 20000);
        // The starting position depends on what the stub holds at this point, so it is read and
        // not assumed.
        const bool before = toggle->property("checked").toBool();
        if (before) {
            // Off first, so that the scripted answer meets a switch-on.
            QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(toggle));
            QTRY_VERIFY_WITH_TIMEOUT(!toggle->property("checked").toBool() && toggle->isEnabled(),
                                     20000);
        }
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(toggle));
        // The switch has to be enabled again, so that the user can retry, and off, as it was
        // before the click.
        QTRY_VERIFY_WITH_TIMEOUT(toggle->isEnabled(), 20000);
        QVERIFY(!toggle->property("checked").toBool());
        QCOMPARE(text(view.get(), u"computerUseErrorText"_qs),
                 u"Could not update the Computer Use permission"_qs);
    }

    // The engine down: three probes a second apart, both messages, no
    // blocks row.
    void engineDown()
    {
        // Three failures match the three expected probes of /permissions. The other two paths are
        // given five, which leaves room for repeated reads.
        m_stub.failNext(u"GET"_qs, u"/permissions"_qs, 503, R"({"error":"down"})", 3);
        m_stub.failNext(u"GET"_qs, u"/config"_qs, 503, R"({"error":"down"})", 5);
        m_stub.failNext(u"GET"_qs, u"/local/computer-use/app-policy"_qs, 503, R"({"error":"down"})",
                        5);
        auto view = open(u"PermissionsTab"_qs);
        QVERIFY(view);
        // Probes a second apart mean that the message takes about two seconds at least; the long
        // timeout leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"permissionError"_qs), 20000);
        QCOMPARE(text(view.get(), u"permissionErrorText"_qs),
                 u"Engine not reachable — start it first, then refresh"_qs);
        // count compares whole strings, so requests to longer paths under /permissions are not
        // counted. A fourth probe would make this 4 and fail.
        QCOMPARE(calls(u"/permissions"_qs).count(u"GET /permissions"_qs), 3);
        QTRY_COMPARE_WITH_TIMEOUT(
                text(view.get(), u"computerUseErrorText"_qs),
                u"Computer Use permission unavailable — update or restart the engine"_qs, 20000);
        QVERIFY(!test::visibleItem(view.get(), u"savedBlocksRow"_qs));
        // The microphone answer is kept by the application itself and not by the engine, so its
        // row stays when the engine is down.
        QVERIFY(test::visibleItem(view.get(), u"microphoneRow"_qs));
    }

    // The microphone question in the window: the first need asks, Enter
    // allows, and the answer is on disk; the Permissions row shows the kept
    // answer and changes it both ways.
    void microphoneConsentIsAskedKeptAndChanged()
    {
        using platform::MicrophoneAccess;
        const QString key = QString::fromLatin1(MicrophoneAccess::consentKey);
        platform::Defaults &defaults = platform::Defaults::standard();
        // Forgets an earlier answer; with one on record access would be settled at once and no
        // question would appear.
        defaults.remove(key);
        MicrophoneAccess &access = MicrophoneAccess::shared();
        app::MicrophoneConsent &consent = app::MicrophoneConsent::shared();
        // Questions from the shared access object now go to the shared consent object, which the
        // dialog below presents.
        access.setAsker(&consent);
        // Without a sound input the state is restricted and there is nothing to ask, so the test
        // is skipped and not failed.
        if (access.authorization() == platform::MicrophoneAuthorization::restricted)
            QSKIP("the sound server here reports no microphone");

        std::unique_ptr<QQuickItem> dialogHost(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nItem { MicrophoneConsentDialog {} }"_qs,
                m_window.contentItem()));
        QVERIFY(dialogHost);
        // The dialog exists but stays hidden until something needs the microphone. It is searched
        // for in the whole window, wherever its content is placed.
        QVERIFY(!test::visibleItem(&m_window, u"microphoneConsentAllow"_qs));
        // An empty optional means no answer yet, which keeps a pending question apart from a
        // refusal.
        std::optional<bool> answer;
        // The coroutine reaches its captures through the lambda object, so the lambda is a named
        // local that outlives the suspension; a temporary would be gone before the answer arrives.
        auto asking = [&]() -> QCoro::Task<> { answer = co_await access.requestAccess(); };
        // A QCoro task starts at once and keeps running though the returned task is dropped. The
        // call comes back at the first suspension, while the question is still open.
        asking();
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(&m_window, u"microphoneConsentAllow"_qs), 20000);
        QVERIFY(consent.asking());
        // Key events need the window active, so that Enter arrives at the dialog's focused button.
        m_window.requestActivate();
        QTest::keyClick(&m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answer, std::optional<bool>(true), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(&m_window, u"microphoneConsentAllow"_qs),
                                 20000);
        // A second Defaults object opened on the same file reads what was written to disk, not the
        // values the shared object holds in memory.
        QCOMPARE(platform::Defaults(defaults.filePath()).value(key), QVariant(u"granted"_qs));
        // Asked no more.
        answer.reset();
        asking();
        // Compared without waiting: with an answer on record the coroutine runs to its end inside
        // the call. A question would have left the optional empty here.
        QCOMPARE(answer, std::optional<bool>(true));
        QVERIFY(!consent.asking());
        // The dialog is gone before the pane opens, so Turn Off and Grant below have to change the
        // answer without it.
        dialogHost.reset();

        auto view = open(u"PermissionsTab"_qs);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"granted_microphone"_qs), 20000);
        QCOMPARE(text(view.get(), u"microphoneStatus"_qs),
                 qtTrId("Permissions.Microphone.Allowed"));
        QQuickItem *turnOff = test::visibleItem(view.get(), u"revoke_microphone"_qs);
        QVERIFY(turnOff);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(turnOff));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"grant_microphone"_qs), 20000);
        QCOMPARE(platform::Defaults(defaults.filePath()).value(key), QVariant(u"denied"_qs));
        QCOMPARE(text(view.get(), u"microphoneStatus"_qs), qtTrId("Permissions.Microphone.Denied"));
        // The refusal text is filled while access is denied and empties again once it is granted.
        QVERIFY(!consent.refusal().isEmpty());
        // A refusal is kept: nobody is asked.
        answer.reset();
        asking();
        QCOMPARE(answer, std::optional<bool>(false));
        QVERIFY(!consent.asking());
        // The button can be used without a null check, because the wait after Turn Off has already
        // seen it on screen.
        QTest::mouseClick(&m_window, Qt::LeftButton, {},
                          test::centreOf(test::visibleItem(view.get(), u"grant_microphone"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"granted_microphone"_qs), 20000);
        QCOMPARE(platform::Defaults(defaults.filePath()).value(key), QVariant(u"granted"_qs));
        QVERIFY(consent.refusal().isEmpty());
    }
    // Each status and button of the Permissions pane stands in its own row,
    // level with the row's words and over none of them: also in a pane made
    // with the settings page that opens on it (as a link to the pane opens
    // it), whose rows were laid out while the page was getting its width.
    void permissionStatusesStayInTheirRows_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("widths");
        // The sources leave their brace open; the test appends the width and closes it, giving for
        // example "PermissionsTab { height: 900; width: 900 }".
        const QString page = u"SettingsView { selectedPane: \"permissions\"; height: 900"_qs;
        const QString pane = u"PermissionsTab { height: 900"_qs;
        QTest::newRow("settings opened on the pane") << page << QList<int> {900};
        QTest::newRow("settings opened on the pane, then narrowed")
                << page << QList<int> {900, 560};
        QTest::newRow("pane alone") << pane << QList<int> {900};
        // The first width belongs to the created source and the later ones are set afterwards, so
        // this pane is first laid out with no width at all.
        QTest::newRow("pane made before its width") << pane << QList<int> {0, 900};
        QTest::newRow("pane narrowed and widened") << pane << QList<int> {900, 420, 1100};
    }
    void permissionStatusesStayInTheirRows()
    {
        QFETCH(QString, source);
        QFETCH(QList<int>, widths);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\n%1; width: %2 }"_qs.arg(source).arg(
                        widths.first()),
                m_window.contentItem()));
        QVERIFY(view);
        // No permissions are scripted here, so this waits for the stub's own answer and for the
        // status that follows from it.
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"granted_screen_recording"_qs),
                                 20000);
        // The widths are set one after another without returning to the event loop, so 900, 420,
        // 1100 ends at 1100 with no settled layout in between.
        for (int width : widths.mid(1))
            view->setWidth(width);
        // Each control and the title of its row, in the order of the rows.
        const QList<std::pair<QString, QString>> controls {
                {u"grant_calendar"_qs, qtTrId("Calendar")},
                {u"granted_microphone"_qs, qtTrId("Microphone")},
                {u"revoke_microphone"_qs, qtTrId("Microphone")},
                {u"grant_microphone"_qs, qtTrId("Microphone")},
                {u"granted_screen_recording"_qs, qtTrId("Screen Recording")},
                {u"grant_screen_recording"_qs, qtTrId("Screen Recording")},
                {u"granted_accessibility"_qs, qtTrId("Accessibility")},
                {u"grant_accessibility"_qs, qtTrId("Accessibility")},
                {u"alwaysAllowSwitch"_qs, qtTrId("Always Allow Computer Use")}};
        // Each title once, in row order. The order matters, because a row is taken to end where
        // the next title begins.
        QStringList titles;
        for (const auto &[name, title] : controls)
            if (!titles.contains(title))
                titles.append(title);
        // Items have different parents, so their boxes are compared in scene coordinates.
        const auto sceneBox = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // Collects the faults as text and asserts nothing itself, so it can be run again and again
        // until the layout settles, and the last list explains a failure. The items are gathered
        // anew on each run because their boxes move.
        const auto problems = [&] {
            QStringList found;
            QList<QQuickItem *> texts;
            QHash<QString, QRectF> titleBoxes;
            for (QQuickItem *item : shownItems(view.get())) {
                // The class is tested by name because QQuickText is not in Qt's public headers;
                // inherits also accepts types built on it.
                if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty())
                    continue;
                texts.append(item);
                const QString text = item->property("text").toString();
                // If the same words are shown twice, the later item in the walk replaces the
                // earlier one.
                if (titles.contains(text))
                    titleBoxes.insert(text, sceneBox(item));
            }
            int placed = 0;
            for (const auto &[name, title] : controls) {
                QQuickItem *control = test::visibleItem(view.get(), name);
                if (!control)
                    continue;
                ++placed;
                const QRectF box = sceneBox(control);
                // A row reaches from the top of its title to the top of the next. With titles at
                // 100 and 160, a control centred at 130 is in its row and one at 170 is reported.
                // The last row has no next title and is given 200.
                const qreal top = titleBoxes.value(title).top();
                const int next = titles.indexOf(title) + 1;
                const qreal bottom =
                        next < titles.size() ? titleBoxes.value(titles[next]).top() : top + 200;
                // The centre is tested and not the edges, because a button taller than its title
                // may stick out above it.
                if (box.center().y() < top || box.center().y() >= bottom)
                    found.append(u"%1 at %2, outside its row (%3..%4)"_qs.arg(name)
                                         .arg(box.center().y())
                                         .arg(top)
                                         .arg(bottom));
                // A control's own label lies inside it and is left out. Boxes that merely touch do
                // not intersect.
                for (QQuickItem *text : texts)
                    if (!control->isAncestorOf(text) && sceneBox(text).intersects(box))
                        found.append(
                                u"%1 over \"%2\""_qs.arg(name, text->property("text").toString()));
            }
            // Microphone, Screen Recording, Accessibility and the always-allow switch account for
            // at least four controls. Without this floor an empty pane would have no faults and
            // would pass.
            if (placed < 4)
                found.append(u"only %1 statuses shown"_qs.arg(placed));
            return found;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(problems().isEmpty(), qPrintable(problems().join(u"\n"_qs)),
                                  20000);
    }
    // Grant and Turn Off of the microphone take each other's place: pressed
    // from the keys, the keyboard stays in that place, on the button that
    // took it, its ring showing, both ways.
    void microphoneAnswerKeepsTheKeyboard()
    {
        using platform::MicrophoneAccess;
        // Without a kept answer the pane starts on Grant, where the two rounds below begin.
        platform::Defaults::standard().remove(QString::fromLatin1(MicrophoneAccess::consentKey));
        MicrophoneAccess::shared().setAsker(&app::MicrophoneConsent::shared());
        if (MicrophoneAccess::shared().authorization()
            == platform::MicrophoneAuthorization::restricted)
            QSKIP("the sound server here reports no microphone");
        auto view = open(u"PermissionsTab"_qs);
        QVERIFY(view);
        m_window.requestActivate();
        // An inactive window gives no item active focus, so the key presses and the focus checks
        // depend on this.
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        QQuickItem *grant = nullptr;
        // The assignment inside the condition keeps the item that the successful try found; the
        // extra parentheses mark it as intended.
        QTRY_VERIFY_WITH_TIMEOUT((grant = test::visibleItem(view.get(), u"grant_microphone"_qs)),
                                 20000);
        // The Tab reason makes this count as focus from the keyboard, which is when a focus ring
        // is expected to show.
        grant->forceActiveFocus(Qt::TabFocusReason);
        // Focus is not set again inside the loop, so the second Space reaches Turn Off only if
        // that button really took over the keyboard. The first round goes from Grant to Turn Off,
        // the second back.
        for (const QString &next : {u"revoke_microphone"_qs, u"grant_microphone"_qs}) {
            QTest::keyClick(&m_window, Qt::Key_Space);
            QQuickItem *button = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((button = test::visibleItem(view.get(), next)), 20000);
            // The focus may move a moment after the new button appears, so it is polled and not
            // compared once.
            QTRY_COMPARE_WITH_TIMEOUT(m_window.activeFocusItem(), button, 20000);
            QVERIFY2(test::ownRingShows(button), qPrintable(next));
        }
    }
};

// This needs a full GUI application, since it opens a window and sends it mouse and key events.
QTEST_MAIN(TestVoicePermissionsView)
#include "tst_voice_permissions_view.moc"
