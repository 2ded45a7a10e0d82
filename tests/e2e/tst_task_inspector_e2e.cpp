// The task inspector end to end: the chat-screen sample's inspector turn
// (an approval left open, a work plan, cited sources, an image served from
// this computer, a markdown report and a spreadsheet) over the stand-in
// engine; Ctrl+Shift+R shows the overview, Artifacts both grids, the image
// opens the gallery, the report renders, the image goes into the composer
// and "show in file manager" reaches the file manager on the bus.
#include "ChatScreenWindow.h"
#include "app/samples/ChatScreenInspectorSample.h"
#include "chat/inspector/ResourcesInspectorModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/TaskInspectorHost.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/Clock.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QDBusConnection>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using vantor::test::visibleItem;

namespace {

class MockFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

} // namespace

class TestTaskInspectorE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engineHome;
    std::unique_ptr<test::StubEngineProcess> m_stub;
    test::ChatScreenWindow m_screen;
    std::unique_ptr<EventStreamClient> m_events;

private Q_SLOTS:
    void initTestCase()
    {
        m_stub = test::startChatScreenEngine(m_engineHome.path());
        QVERIFY(m_stub);
        QVERIFY(m_screen.open(m_engineHome.path()));
        m_events = std::make_unique<EventStreamClient>(m_stub->baseUrl(), u"device"_qs,
                                                       platform::Clock::system());
        m_screen.model().engineEvents()->subscribeToEngineEvents(m_events.get());
        QVERIFY(m_stub->startEventStream([this] { m_events->start(); }, 1, true));
    }
    void cleanupTestCase()
    {
        if (m_events)
            m_events->shutdown();
        m_screen.close();
    }

    void inspectorTurn()
    {
        QDBusConnection service =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"mock-file-manager"_qs);
        MockFileManager fileManager;
        QVERIFY(service.registerObject(u"/org/freedesktop/FileManager1"_qs, &fileManager,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(u"org.freedesktop.FileManager1"_qs));

        DaemonChatView *view = m_screen.view;
        test::wait(app::playInspectorSample(&m_screen.model(), m_stub->controlPort(),
                                            m_screen.window, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(
                view->cachedResources().isEmpty()
                        && m_screen.model().deliverables()->allSessionResources().size() >= 3,
                30000);

        // Ctrl+Shift+R: the overview.
        // A busy machine can deliver the keys before the window is active,
        // and they are then lost: press them again until the overview shows.
        for (int attempt = 0; attempt < 5 && !view->showResourcesInspector(); ++attempt) {
            m_screen.window->requestActivate();
            QTest::keyClick(m_screen.window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
            (void)QTest::qWaitFor([view] { return view->showResourcesInspector(); }, 3000);
        }
        QVERIFY(view->showResourcesInspector());
        TaskInspectorHost *host = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((host = m_screen.window->findChild<TaskInspectorHost *>()), 20000);
        ResourcesInspectorModel &panel = *host->inspector();
        QTRY_COMPARE_WITH_TIMEOUT(panel.overview().status.label, u"Needs approval"_qs, 20000);
        QCOMPARE(panel.overview().artifactCount, 2);
        QCOMPARE(panel.overview().sourceCount, 2);
        QVERIFY(panel.overview().plan);
        QCOMPARE(panel.overview().plan->steps.size(), 4);
        QCOMPARE(panel.decisions().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_screen.window, u"decisionRow"_qs), 20000);

        // Artifacts: both grids.
        panel.setSelectedSection(InspectorSection::artifacts);
        QTRY_COMPARE_WITH_TIMEOUT(panel.grid()->rowTitle(0), u"Deliverables"_qs, 20000);
        QCOMPARE(panel.deliverables().size(), 2);
        QCOMPARE(panel.images().size(), 1);

        // The image opens the gallery, and its full picture comes from this computer.
        const QString imageID = panel.images().first().id;
        panel.handleCardTap(imageID);
        QQuickItem *picture = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picture = visibleItem(m_screen.window, u"previewImage"_qs)),
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("loadState").toString(), u"full"_qs, 20000);
        panel.setSelectedResourceID(std::nullopt);

        // The report renders.
        panel.openResource(u"report"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(m_screen.window, u"deliverablePreviewPane"_qs), 20000);
        DeliverablePreviewModel &preview = *panel.deliverablePreviewModel();
        QTRY_VERIFY_WITH_TIMEOUT(!preview.isLoading() && preview.loadedKey() == u"report"_qs,
                                 60000);
        QCOMPARE(preview.loadErrorText(), QString());

        // Show in file manager.
        panel.showInFileManager(u"sheet"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(fileManager.shown.size(), 1, 20000);
        QVERIFY(QUrl(fileManager.shown[0].value(0)).toLocalFile().endsWith(u"/signups.xlsx"));

        // Paste: the inspector goes and the image lands in the composer.
        panel.pasteToComposer(imageID);
        QTRY_VERIFY_WITH_TIMEOUT(!view->showResourcesInspector(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(view->composerFocused(), 20000);
        QQuickItem *chip = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chip = visibleItem(m_screen.window, u"chipName"_qs)), 15000);
        QCOMPARE(chip->property("text").toString(), u"signups.png"_qs);

        service.unregisterService(u"org.freedesktop.FileManager1"_qs);
        QDBusConnection::disconnectFromBus(u"mock-file-manager"_qs);
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestTaskInspectorE2E)
#include "tst_task_inspector_e2e.moc"
