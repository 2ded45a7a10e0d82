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
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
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
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.startAsEngine(m_home.path()));
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.resize(1000, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        WarningCollector::install();
    }

    void init()
    {
        m_stub.reset();
        WarningCollector::clear();
    }

    void cleanup() { QVERIFY2(WarningCollector::isEmpty(), qPrintable(WarningCollector::text())); }

    // Opening the pane draws at once and asks the engine three times for
    // its configuration (tab, memory, suggestion) and once for its status.
    void openingAsksTheEngineOnce()
    {
        m_stub.hold(u"config"_qs, u"GET"_qs, u"/config"_qs);
        std::unique_ptr<QQuickItem> view(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nSettingsView { anchors.fill: parent }"_qs,
                m_window.contentItem(), nullptr, {{u"selectedPane"_qs, u"general"_qs}}));
        QVERIFY(view);
        QVERIFY(test::visibleItem(view.get(), u"appearanceSection"_qs));
        QVERIFY(test::visibleItem(view.get(), u"episodicMemoryRow"_qs)
                || test::visibleItem(view.get(), u"episodicMemoryUnavailableRow"_qs));
        QVERIFY(test::visibleItem(view.get(), u"engineStatusRow"_qs));
        m_stub.release(u"config"_qs);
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
        test::runQueuedWork();
        QCOMPARE(count(u"GET"_qs, u"/config"_qs), 3);
        QCOMPARE(count(u"GET"_qs, u"/status"_qs), 1);
        QVERIFY(count(u"PATCH"_qs, u"/config"_qs) == 0);
    }

    void firstRunSheetKeys()
    {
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
        QVERIFY(note->width() <= 460 - 48 + 0.5);
    }

    // The island rows follow the island's store both ways; the display
    // picker needs two screens. The account row shows the initial without a
    // name, and Sign Out goes through its confirmation.
    void islandAndAccountRows()
    {
        QTemporaryDir dir;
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
        QMetaObject::invokeMethod(sounds, "toggled", Q_ARG(bool, false));
        QVERIFY(island.soundMuted());
        QCOMPARE(defaults.value(u"islandSoundMuted"_qs).toBool(), true);
        QVERIFY(!sounds->property("checked").toBool());

        // Turned off elsewhere: the indented rows go at once, values kept.
        island.setIslandEnabled(false);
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
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
        QCOMPARE(view->property("signOuts").toInt(), 0);
        QMetaObject::invokeMethod(signOut, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        QMetaObject::invokeMethod(alert, "confirmed");
        QCOMPARE(view->property("signOuts").toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
        platform::Defaults::standard().remove(u"userEmail"_qs);
        platform::Defaults::standard().remove(u"userDisplayName"_qs);
    }

    // Recording and clearing the custom shortcut tell the voice controller;
    // picking a mode does not.
    void recorderAnnouncesChanges()
    {
        TriggerConfig config;
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        QVERIFY(!config.recordShortcut(config.customShortcutName(), Qt::Key_K, 0));
        QVERIFY(!config.recordShortcut(config.customShortcutName(), Qt::Key_Control,
                                       Qt::ControlModifier));
        QCOMPARE(changed.count(), 0);
        QVERIFY(config.recordShortcut(config.customShortcutName(), Qt::Key_K,
                                      int(Qt::ControlModifier | Qt::AltModifier)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(config.shortcutText(config.customShortcutName()).isEmpty(), false);
        config.clearShortcut(config.customShortcutName());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(config.shortcutText(config.customShortcutName()), QString());
    }
};

QTEST_MAIN(TestGeneralSettingsView)
#include "tst_general_settings_view.moc"
