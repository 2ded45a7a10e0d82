// The General pane on screen against the stand-in engine: what opening it
// asks of the engine, the first-run sheet's keys and width, and the voice
// trigger chooser's recorder.

#include "app/settings/GeneralTabModel.h"
#include "app/settings/TriggerConfig.h"
#include "app/shell/AppSetup.h"
#include "island/store/IslandStateStore.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "support/InlineQml.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/SegmentGroup.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::WarningCollector;

// Members are destroyed in reverse order: the window goes first, then the QML engine, then the
// engine process, and last the temporary home that process was started in. Keep a new member after
// whatever it depends on.
class TestGeneralSettingsView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    StubEngineProcess m_stub;
    QQmlEngine m_engine;
    QQuickWindow m_window;

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any QML is loaded, because later checks compare what is shown and read
        // aloud with English text.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.startAsEngine(m_home.path()));
        // The modules linked in above have their files in the resource system, so the QML engine
        // must look there to resolve the imports of the inline snippets.
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.resize(1000, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        // Being exposed is not enough: key clicks and active focus depend on the window being the
        // active one, so the whole run stops here if activation fails.
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        WarningCollector::install();
    }

    void init()
    {
        m_stub.reset();
        WarningCollector::clear();
    }

    // Runs after each test, and after each data row, so a warning is charged to the row that
    // caused it.
    void cleanup() { QVERIFY2(WarningCollector::isEmpty(), qPrintable(WarningCollector::text())); }

    // Opening the pane draws at once and asks the engine three times for
    // its configuration (tab, memory, suggestion) and once for its status.
    // The theme picker is read by its label.
    void openingAsksTheEngineOnce()
    {
        // Held before the page exists, so the configuration cannot be answered while the rows
        // below are looked up. They use plain checks with no waiting, which is how the test shows
        // that drawing does not depend on the reply.
        m_stub.hold(u"config"_qs, u"GET"_qs, u"/config"_qs);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSettingsView { anchors.fill: parent }"_qs,
                m_window.contentItem(), nullptr, {{u"selectedPane"_qs, u"general"_qs}}));
        QVERIFY(view);
        QVERIFY(test::visibleItem(view.get(), u"appearanceSection"_qs));
        // A screen reader reads the theme's segments in the group of the
        // label beside them.
        QCOMPARE(test::segmentsGroupName(test::visibleItem(view.get(), u"appThemeControl"_qs)),
                 qtTrId("Theme"));
        // Either row will do: with the configuration still held, the test only asks that the
        // memory setting has some row on screen.
        QVERIFY(test::visibleItem(view.get(), u"episodicMemoryRow"_qs)
                || test::visibleItem(view.get(), u"episodicMemoryUnavailableRow"_qs));
        QVERIFY(test::visibleItem(view.get(), u"engineStatusRow"_qs));
        m_stub.release(u"config"_qs);
        // Counts logged requests matching both method and path exactly. Each match adds a bool, so
        // two GETs and one PATCH of the same path give 2 for GET and 1 for PATCH.
        auto count = [this](const QString &method, const QString &path) {
            int n = 0;
            for (const QJsonValue &value : m_stub.requests(path)) {
                const QJsonObject request = value.toObject();
                n += request[u"method"_qs].toString() == method
                        && request[u"path"_qs].toString() == path;
            }
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, u"/config"_qs), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count(u"GET"_qs, u"/status"_qs), 1, 20000);
        // The waits above end as soon as the counts reach 3 and 1, so a fourth request still
        // queued would go unnoticed. Running the queued work and comparing again catches it.
        test::runQueuedWork();
        QCOMPARE(count(u"GET"_qs, u"/config"_qs), 3);
        QCOMPARE(count(u"GET"_qs, u"/status"_qs), 1);
        // Opening the pane must only read: a control that wrote its initial value back would show
        // up here as a PATCH.
        QVERIFY(count(u"PATCH"_qs, u"/config"_qs) == 0);
    }

    void firstRunSheetKeys()
    {
        // The host item counts the sheet's two signals in plain properties, and its alias makes
        // the sheet reachable from C++, where it is handled as a plain QObject by property and
        // method name.
        std::unique_ptr<QQuickItem> host(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport QtQuick.Controls\nimport Vantor.App\n"
                u"Item { id: host; anchors.fill: parent\n"
                u"  property int cancels: 0\n property int confirms: 0\n"
                u"  property alias sheet: s\n"
                u"  EpisodicMemoryFirstRunSheet { id: s; storageNote: \"Stored at ~/x/. Disable "
                u"anytime in Settings.\"\n"
                u"    onCancelled: host.cancels++\n onConfirmed: host.confirms++ } }"_qs,
                m_window.contentItem()));
        QVERIFY(host);
        auto *sheet = host->property("sheet").value<QObject *>();
        QVERIFY(sheet);
        QMetaObject::invokeMethod(sheet, "open");
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        QCOMPARE(sheet->property("width").toDouble(), 460.0);
        // Escape is sent first on purpose. It only raises the cancel signal and leaves the sheet
        // up, so the Return that follows still reaches it and confirms once.
        QTest::keyClick(&m_window, Qt::Key_Escape);
        QCOMPARE(host->property("cancels").toInt(), 1);
        QCOMPARE(host->property("confirms").toInt(), 0);
        QTest::keyClick(&m_window, Qt::Key_Return);
        QCOMPARE(host->property("confirms").toInt(), 1);
        // The sheet does not close itself.
        QVERIFY(sheet->property("visible").toBool());
        // The benefit rows wrap inside the width.
        QQuickItem *note = test::visibleItem(host.get(), u"firstRunStorageNote"_qs);
        QVERIFY(note);
        // The limit works out at 412.5: 412 for the text and half a pixel of slack for fractional
        // layout widths. A note that did not wrap would be wider.
        QVERIFY(note->width() <= 460 - 48 + 0.5);
    }

    // The island rows follow the island's store both ways; the display
    // picker needs two screens. The account row shows the initial without a
    // name, and Sign Out goes through its confirmation.
    void islandAndAccountRows()
    {
        QTemporaryDir dir;
        // The island's settings live in a file of this test's own, so they start from their
        // defaults. The account keys below go to the standard store instead, which is why they are
        // removed by hand.
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        island::IslandStateStore island(defaults);
        GeneralTabModel::setSharedIslandStore(&island);
        platform::Defaults::standard().remove(u"userDisplayName"_qs);
        platform::Defaults::standard().setValue(u"userEmail"_qs, u"ann@example.com"_qs);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nGeneralSettingsPage { anchors.fill: parent\n"
                u"  property int signOuts: 0\n  onSignOut: signOuts++ }"_qs,
                m_window.contentItem()));
        // The page has taken its store by now, as the checks below show. The shared pointer is
        // cleared so that no later page can pick up a store that dies with this function; the view
        // is declared after the store and so is destroyed before it.
        GeneralTabModel::setSharedIslandStore(nullptr);
        QVERIFY(view);
        QVERIFY(test::visibleItem(view.get(), u"quickPanelHotkeyRecorder"_qs));
        QVERIFY(test::visibleItem(view.get(), u"islandShowRow"_qs));
        QVERIFY(test::visibleItem(view.get(), u"islandSoundsRow"_qs));
        QVERIFY(test::visibleItem(view.get(), u"islandHideNotificationsRow"_qs));
        // One screen here: no picker, whatever was chosen.
        island.setIslandDisplayID(7);
        QVERIFY(!test::visibleItem(view.get(), u"islandDisplayRow"_qs));

        // The sounds switch on is "islandSoundMuted" false.
        QQuickItem *sounds = test::visibleItem(view.get(), u"islandSoundsRow"_qs);
        QVERIFY(sounds->property("checked").toBool());
        // Raises the row's own signal as its switch would. The row then has to change through the
        // store: false becomes muted true, is written to the settings, and comes back as
        // unchecked.
        QMetaObject::invokeMethod(sounds, "toggled", Q_ARG(bool, false));
        QVERIFY(island.soundMuted());
        QCOMPARE(defaults.value(u"islandSoundMuted"_qs).toBool(), true);
        QVERIFY(!sounds->property("checked").toBool());

        // Turned off elsewhere: the indented rows go at once, values kept.
        island.setIslandEnabled(false);
        // No waiting here: the rows must be gone by the time the setter returns. The checks after
        // it show that hiding them did not reset the mute or the display number 7.
        QVERIFY(!test::visibleItem(view.get(), u"islandSoundsRow"_qs));
        QVERIFY(!test::visibleItem(view.get(), u"islandHideNotificationsRow"_qs));
        QVERIFY(island.soundMuted());
        QCOMPARE(island.islandDisplayID(), 7u);
        QQuickItem *show = test::visibleItem(view.get(), u"islandShowRow"_qs);
        QMetaObject::invokeMethod(show, "toggled", Q_ARG(bool, true));
        QVERIFY(island.islandEnabled());
        QVERIFY(test::visibleItem(view.get(), u"islandSoundsRow"_qs));

        // No name: the initial "U", only the pencil; the e-mail line.
        QQuickItem *avatar = test::visibleItem(view.get(), u"accountAvatar"_qs);
        QVERIFY(avatar);
        QCOMPARE(avatar->property("name").toString(), u"U"_qs);
        QVERIFY(!test::visibleItem(view.get(), u"accountDisplayName"_qs));
        QVERIFY(test::visibleItem(view.get(), u"accountEditName"_qs));
        QCOMPARE(test::visibleItem(view.get(), u"accountEmail"_qs)->property("text").toString(),
                 u"ann@example.com"_qs);
        // The name is written straight to the settings with the page open, so this also checks
        // that the page follows a change it did not make itself.
        platform::Defaults::standard().setValue(u"userDisplayName"_qs, u"Ann"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(view.get(), u"accountDisplayName"_qs), 20000);
        QCOMPARE(avatar->property("name").toString(), u"Ann"_qs);

        // Sign Out asks first; Cancel changes nothing, Sign Out signs out.
        QQuickItem *signOut = test::visibleItem(view.get(), u"accountSignOut"_qs);
        QVERIFY(signOut);
        QMetaObject::invokeMethod(signOut, "clicked");
        QObject *alert = view->findChild<QObject *>(u"signOutAlert"_qs);
        QVERIFY(alert);
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        QMetaObject::invokeMethod(alert, "cancelled");
        // Waits until the alert is fully gone before asking again, so that the next wait for it to
        // open cannot be met by the first opening.
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
        QCOMPARE(view->property("signOuts").toInt(), 0);
        QMetaObject::invokeMethod(signOut, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        QMetaObject::invokeMethod(alert, "confirmed");
        // Read straight after the confirmation, before the alert has finished closing: signing out
        // does not wait for the alert to go.
        QCOMPARE(view->property("signOuts").toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
        platform::Defaults::standard().remove(u"userEmail"_qs);
        platform::Defaults::standard().remove(u"userDisplayName"_qs);
    }

    // The name editor closed from the keys gives the keyboard back to the
    // pencil that opened it (its ring shows), rather than to the page's first
    // control.
    void nameEditorGivesTheKeyboardBack_data()
    {
        // One row for each way of closing the editor; the text is matched in the test body, where
        // anything other than return or escape takes the Cancel path.
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("Return, name unchanged") << u"return"_qs;
        QTest::newRow("Escape") << u"escape"_qs;
        QTest::newRow("Space on Cancel") << u"cancel"_qs;
    }
    void nameEditorGivesTheKeyboardBack()
    {
        QFETCH(QString, closedBy);
        platform::Defaults::standard().setValue(u"userDisplayName"_qs, u"Ann"_qs);
        // A failed check returns from the function at once, so the name is removed by a guard
        // rather than by a last line that might not be reached.
        const auto unnamed =
                qScopeGuard([] { platform::Defaults::standard().remove(u"userDisplayName"_qs); });
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nGeneralSettingsPage { anchors.fill: parent }"_qs,
                m_window.contentItem()));
        QVERIFY(view);
        // The pencil's button: what Tab stops at on the pencil.
        QQuickItem *pencil = nullptr;
        for (QQuickItem *child : test::itemNamed(view.get(), u"accountEditName"_qs)->childItems())
            if (child->activeFocusOnTab())
                pencil = child;
        QVERIFY(pencil);
        // The Tab reason makes this count as keyboard focus, as if the person had tabbed to the
        // pencil; Space then presses it and opens the editor.
        pencil->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&m_window, Qt::Key_Space);
        QQuickItem *field = nullptr;
        // The lookup is repeated inside the wait, since the field does not exist until the editor
        // opens; the assignment keeps the item that was finally found.
        QTRY_VERIFY_WITH_TIMEOUT((field = test::visibleItem(view.get(), u"accountNameField"_qs)),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
                 qtTrId("Edit display name"));
        if (closedBy == u"return") {
            QTest::keyClick(&m_window, Qt::Key_Return);
        } else if (closedBy == u"escape") {
            QTest::keyClick(&m_window, Qt::Key_Escape);
        } else {
            test::visibleItem(view.get(), u"accountCancelName"_qs)
                    ->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&m_window, Qt::Key_Space);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(view.get(), u"accountNameField"_qs), 20000);
        // Compared without waiting, so the focus must already be back on the very same button when
        // the field disappears.
        QCOMPARE(m_window.activeFocusItem(), pencil);
    }

    // The restart alert of a language chosen in the picker, by the pointer
    // or by the keys, gives the keyboard to the picker as it closes, not
    // back to the control that had it when the page opened.
    void restartAlertGivesTheKeyboardToThePicker_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("pointer") << false;
        QTest::newRow("keys") << true;
    }
    void restartAlertGivesTheKeyboardToThePicker()
    {
        QFETCH(bool, byKeys);
        // With no language stored, picking English is a real change, which is what raises the
        // restart alert. The guard puts that state back however the test ends.
        platform::Defaults::standard().remove(u"appLanguage"_qs);
        const auto systemLanguage =
                qScopeGuard([] { platform::Defaults::standard().remove(u"appLanguage"_qs); });
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nGeneralSettingsPage { anchors.fill: parent }"_qs,
                m_window.contentItem()));
        QVERIFY(view);
        QQuickItem *theme = test::visibleItem(view.get(), u"appThemeControl"_qs);
        QQuickItem *picker = test::visibleItem(view.get(), u"languagePicker"_qs);
        QVERIFY(theme && picker);
        // Where the page put the keyboard as it opened.
        theme->forceActiveFocus(Qt::OtherFocusReason);
        auto *menu = picker->property("menu").value<QObject *>();
        QVERIFY(menu);
        if (byKeys) {
            // Asking for the first child by value gives null when there are none, so a changed
            // picker fails the next check instead of crashing.
            QQuickItem *trigger = picker->childItems().value(0);
            QVERIFY(trigger);
            trigger->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&m_window, Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
            QTest::keyClick(&m_window, Qt::Key_Down);
            QTest::keyClick(&m_window, Qt::Key_Return);
        } else {
            QVERIFY(test::waitSettled(picker));
            QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(picker));
            QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
            // Looked up from the window, not the view: an open menu is drawn in the window's
            // overlay, outside the page's own item tree.
            QQuickItem *english = test::visibleItem(&m_window, u"language_en"_qs);
            // A click is aimed at a position computed beforehand, so the item must have stopped
            // moving or the press could land beside it.
            QVERIFY(english && test::waitSettled(english));
            QTest::mouseClick(&m_window, Qt::LeftButton, {}, test::centreOf(english));
        }
        QObject *alert = view->findChild<QObject *>(u"languageRestartAlert"_qs);
        QVERIFY(alert);
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        QTest::keyClick(&m_window, Qt::Key_Return); // OK has the keyboard
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
        QQuickItem *focused = m_window.activeFocusItem();
        QVERIFY(focused);
        QCOMPARE(focused->parentItem(), picker);
        // Compares two truths: after the keys the focus reason must be Tab, and after the pointer
        // it must be anything but Tab, so that only keyboard users get keyboard-style focus back.
        QCOMPARE(focused->property("focusReason").toInt() == int(Qt::TabFocusReason), byKeys);
    }

    // Recording and clearing the custom shortcut tell the voice controller;
    // picking a mode does not.
    // A shortcut button is read with what its shortcut is for, then the
    // keys (or what pressing it does while none is recorded).
    void recordersSayWhatTheyAreFor()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        TriggerConfig config;
        // Starts with nothing recorded, so the recorder must offer to record. The page's recorder
        // and this object see the same stored shortcut, which lets the test read back through it
        // what was typed on screen.
        config.clearShortcut(config.customShortcutName());
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport QtQuick.Layouts\nimport Vantor.App\n"
                u"ColumnLayout { anchors.fill: parent\n"
                u"  GeneralSettingsPage { Layout.fillWidth: true; Layout.preferredHeight: 600 }\n"
                u"  TriggerConfigView { objectName: 'voiceTrigger'; title: 'Voice'; mode: "
                u"'custom' } }"_qs,
                m_window.contentItem()));
        QVERIFY(view);
        // Both recorders contain a field of the same name, so the holder is found first and the
        // field inside it. A missing item gives a marker text rather than a crash, so a wait can
        // keep trying and a failure says what was absent.
        const auto nameOf = [&](const QString &recorder) {
            QQuickItem *holder = test::visibleItem(view.get(), recorder);
            QQuickItem *field =
                    holder ? test::visibleItem(holder, u"shortcutRecorderField"_qs) : nullptr;
            QAccessibleInterface *face =
                    field ? QAccessible::queryAccessibleInterface(field) : nullptr;
            return face ? face->text(QAccessible::Name) : u"<no recorder>"_qs;
        };
        // The quick panel's shortcut is left as it is, so the expected name is built from whatever
        // is stored, or from the prompt when nothing is.
        const QString keys = config.shortcutText(u"toggleQuickPanel"_qs);
        QCOMPARE(nameOf(u"quickPanelHotkeyRecorder"_qs),
                 u"Quick panel hotkey: "_qs + (keys.isEmpty() ? u"Record Shortcut"_qs : keys));
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(u"triggerShortcutRecorder"_qs),
                                  u"Voice call shortcut: Record Shortcut"_qs, 20000);
        // Recorded from the keys, as a person does.
        QQuickItem *voiceField =
                test::visibleItem(test::visibleItem(view.get(), u"triggerShortcutRecorder"_qs),
                                  u"shortcutRecorderField"_qs);
        QVERIFY(voiceField);
        QTest::mouseClick(
                &m_window, Qt::LeftButton, {},
                voiceField->mapToScene(QPointF(voiceField->width() / 2, voiceField->height() / 2))
                        .toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(u"triggerShortcutRecorder"_qs),
                                  u"Voice call shortcut: Type Shortcut"_qs, 20000);
        // A key without Ctrl, Alt or Super is refused with the reason shown,
        // and the recorder goes on recording.
        QQuickItem *voiceRecorder = test::visibleItem(view.get(), u"triggerShortcutRecorder"_qs);
        QTest::keyClick(&m_window, Qt::Key_V);
        QQuickItem *refusal = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (refusal = test::visibleItem(voiceRecorder, u"shortcutRecorderRefusal"_qs)), 20000);
        QCOMPARE(refusal->property("text").toString(), TriggerConfig::refusalOf(Qt::Key_V, 0));
        QCOMPARE(QAccessible::queryAccessibleInterface(voiceField)->text(QAccessible::Description),
                 TriggerConfig::refusalOf(Qt::Key_V, 0));
        QCOMPARE(nameOf(u"triggerShortcutRecorder"_qs), u"Voice call shortcut: Type Shortcut"_qs);
        QVERIFY(config.shortcutText(config.customShortcutName()).isEmpty());
        // Return is a key as the others are while recording, not a press
        // of the recorder that says nothing.
        voiceRecorder->setProperty("refusal", QString());
        // The first refusal is cleared and seen to go before Return is pressed; left in place, it
        // would satisfy the next wait even if Return had been ignored.
        QTRY_VERIFY_WITH_TIMEOUT(!test::visibleItem(voiceRecorder, u"shortcutRecorderRefusal"_qs),
                                 20000);
        QTest::keyClick(&m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(
                (refusal = test::visibleItem(voiceRecorder, u"shortcutRecorderRefusal"_qs)), 20000);
        QCOMPARE(refusal->property("text").toString(), TriggerConfig::refusalOf(Qt::Key_Return, 0));
        QCOMPARE(nameOf(u"triggerShortcutRecorder"_qs), u"Voice call shortcut: Type Shortcut"_qs);
        QTest::keyClick(&m_window, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        // The expected text is read from the settings on every try. Until the combination is
        // stored it ends after the colon, which does not match the recorder's prompt, so the wait
        // ends only when the two agree.
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(u"triggerShortcutRecorder"_qs),
                                  u"Voice call shortcut: "_qs
                                          + config.shortcutText(config.customShortcutName()),
                                  20000);
        QVERIFY(!test::visibleItem(voiceRecorder, u"shortcutRecorderRefusal"_qs));
        config.clearShortcut(config.customShortcutName());
    }

    void recorderAnnouncesChanges()
    {
        TriggerConfig config;
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        // Two attempts that must store nothing: a letter with no modifier, and Control pressed by
        // itself. Neither may send the change signal.
        QVERIFY(!config.recordShortcut(config.customShortcutName(), Qt::Key_K, 0));
        QVERIFY(!config.recordShortcut(config.customShortcutName(), Qt::Key_Control,
                                       Qt::ControlModifier));
        QCOMPARE(changed.count(), 0);
        // What the person is told of each: a key alone or with Shift alone
        // needs a modifier; a modifier alone is a combination on its way,
        // and a combination taken is told nothing.
        const QString needs = TriggerConfig::refusalOf(Qt::Key_K, 0);
        QVERIFY(!needs.isEmpty());
        QCOMPARE(TriggerConfig::refusalOf(Qt::Key_K, int(Qt::ShiftModifier)), needs);
        // An empty reason does not mean a shortcut was stored: Control alone gets no message here,
        // yet recording it was turned down above. Use the result of recording to know whether it
        // was taken.
        QCOMPARE(TriggerConfig::refusalOf(Qt::Key_Control, int(Qt::ControlModifier)), QString());
        QCOMPARE(TriggerConfig::refusalOf(Qt::Key_K, int(Qt::ControlModifier | Qt::AltModifier)),
                 QString());
        QVERIFY(config.recordShortcut(config.customShortcutName(), Qt::Key_K,
                                      int(Qt::ControlModifier | Qt::AltModifier)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(config.shortcutText(config.customShortcutName()).isEmpty(), false);
        config.clearShortcut(config.customShortcutName());
        // Clearing counts as a change too, so the total goes from 1 to 2; listeners hear of a
        // removed shortcut as they do of a new one.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(config.shortcutText(config.customShortcutName()), QString());
    }
};

// The generated main creates the application before the test object, which matters because the
// object holds a window and a QML engine as plain members.
QTEST_MAIN(TestGeneralSettingsView)
#include "tst_general_settings_view.moc"
