// Every text of every section of the main window reads as it is drawn, in
// both appearances, over the stand-in engine with a task, a schedule (its row
// selected), a project and published files: each shown text's colour, with
// the opacities applied where it is used, laid over what is drawn under it,
// meets 4.5:1 (3:1 large), as support/DrawnContrast.h measures it. The web
// views' pages (the transcript, a file's preview) draw with their own styles
// and are not read here.

#include "MainWindowUnderTest.h"
#include "WebViewTestMain.h"
#include "app/navigation/NavigationShell.h"
#include "app/navigation/ShellSection.h"
#include "app/shell/AppSetup.h"
#include "app/tasks/TaskSurfaceStore.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/theme/Theme.h"
#include "engine/projects/ProjectsStore.h"
#include "support/DrawnContrast.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using app::ShellSection;
using vantor::test::centreOf;
using vantor::test::visibleItem;

namespace {

constexpr int kUiTimeoutMs = 20000;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestDrawnContrastE2E : public QObject
{
    Q_OBJECT

    test::MainWindowUnderTest m_main;
    test::StubEngineProcess m_engine;
    QQuickWindow *m_window = nullptr;

    app::NavigationShell &shell() { return *m_main.host->shell(); }
    DaemonChatViewModel &model() { return *app::TaskSurfaceStore::shared().daemonViewModel(); }
    QQuickItem *item(const QString &name) { return visibleItem(m_window, name); }

    // The section drawn, its texts as they stay.
    bool settle()
    {
        return QQuickTest::qWaitForPolish(m_window, kUiTimeoutMs)
                && test::waitUntilDrawnSteady(m_window, kUiTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_main.launchOverStandIn(m_engine, this));
        m_window = m_main.window;
        m_window->resize(1400, 900);
        // As the application's own supervisor does: the engine's status
        // says that it keeps projects.
        connect(m_main.supervisor, &DaemonManager::statusRead, &ProjectsStore::shared(),
                &ProjectsStore::applyDaemonStatus);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"navigationShell"_qs), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(model().selectedAgent().has_value(), kUiTimeoutMs);
        // A task of today, a schedule, a project and files published from
        // the task.
        m_engine.controlCall("POST", u"/control/sessions"_qs,
                             compact({{u"id"_qs, u"s-contrast"_qs},
                                      {u"title"_qs, u"Water the plants"_qs},
                                      {u"turns"_qs,
                                       QJsonArray {QJsonObject {{u"user"_qs, u"Water them"_qs},
                                                                {u"reply"_qs, u"Done"_qs}}}}}));
        m_engine.controlCall(
                "POST", u"/control/schedules"_qs,
                compact({{u"schedules"_qs,
                          QJsonArray {
                                  QJsonObject {{u"id"_qs, u"sch-1"_qs},
                                               {u"agent"_qs, QString()},
                                               {u"cron"_qs, u"0 9 * * *"_qs},
                                               {u"prompt"_qs, u"Morning digest"_qs},
                                               {u"enabled"_qs, true},
                                               {u"sync_status"_qs, u"synced"_qs},
                                               {u"created_at"_qs, u"2026-01-01T00:00:00Z"_qs}},
                                  QJsonObject {{u"id"_qs, u"sch-2"_qs},
                                               {u"agent"_qs, QString()},
                                               {u"cron"_qs, u"0 8 * * 1"_qs},
                                               {u"prompt"_qs, u"Weekly report"_qs},
                                               {u"enabled"_qs, false},
                                               {u"sync_status"_qs, u"synced"_qs},
                                               {u"created_at"_qs, u"2026-01-01T00:00:01Z"_qs}}}}}));
        QTRY_VERIFY_WITH_TIMEOUT(ProjectsStore::shared().isSupported(), kUiTimeoutMs);
        m_engine.apiCall("POST", u"/projects"_qs,
                         compact({{u"name"_qs, u"Allotment"_qs},
                                  {u"description"_qs, u"Beds and paths"_qs}}));
        QJsonArray uploads;
        for (int i = 0; i < 3; ++i) {
            const QString name = u"notes-%1.html"_qs.arg(i);
            uploads.append(QJsonObject {{u"id"_qs, u"u%1"_qs.arg(i)},
                                        {u"url"_qs, u"/files/u%1/%2"_qs.arg(i).arg(name)},
                                        {u"filename"_qs, name},
                                        {u"content_type"_qs, u"text/html"_qs},
                                        {u"size"_qs, 2000 + i},
                                        {u"created_at"_qs, u"2026-01-02T03:04:05Z"_qs},
                                        {u"metadata"_qs,
                                         QJsonObject {{u"session_id"_qs, u"s-contrast"_qs},
                                                      {u"agent"_qs, u"default"_qs}}}});
        }
        m_engine.controlCall("POST", u"/control/uploads"_qs,
                             QJsonDocument(uploads).toJson(QJsonDocument::Compact));
    }

    void cleanupTestCase()
    {
        design::Theme::shared().setAppearanceOverride(-1);
        m_main.delegate->applicationWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!test::answers(m_main.port), 10000);
        m_window = nullptr;
        m_main.close();
        m_main.delegate.reset();
    }

    void everySectionReads_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void everySectionReads()
    {
        QFETCH(int, appearance);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        QStringList faults;
        for (ShellSection section : app::shellsection::allCases()) {
            shell().selectSection(section);
            QVERIFY2(settle(), qPrintable(app::shellsection::rawValue(section)));
            // The schedules' list with a row selected, the task list with
            // its task.
            if (section == ShellSection::schedules) {
                QQuickItem *list = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((list = item(u"schedulesList"_qs))
                                                 && list->property("count").toInt() == 2,
                                         kUiTimeoutMs);
                QTRY_VERIFY_WITH_TIMEOUT(item(u"scheduleDetail"_qs), kUiTimeoutMs);
                QVERIFY(settle());
            }
            if (section == ShellSection::projects) {
                QTRY_VERIFY_WITH_TIMEOUT(item(u"projectsPage"_qs), kUiTimeoutMs);
                QVERIFY(settle());
            }
            if (section == ShellSection::publishedFiles) {
                QTRY_VERIFY_WITH_TIMEOUT(item(u"publishedRow-u0"_qs), kUiTimeoutMs);
                QVERIFY(settle());
            }
            for (const QString &fault : test::drawnContrastFaults(m_window))
                faults.append(app::shellsection::rawValue(section) + u": "_qs + fault);
            if (qEnvironmentVariableIsSet("VANTOR_SHOT_DIR"))
                m_window->grabWindow().save(u"%1/%2-%3.png"_qs.arg(
                        qEnvironmentVariable("VANTOR_SHOT_DIR"),
                        app::shellsection::rawValue(section).replace(u' ', u'-'),
                        QString::number(appearance)));
        }
        faults.removeDuplicates();
        // Each on a line of its own: a failure's message is cut short.
        for (const QString &fault : std::as_const(faults))
            qInfo().noquote() << "does not read:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }

    // A sheet a section opens reads as drawn too: the New Project sheet, in
    // both appearances.
    void sheetsRead_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("sheet");
        for (const int appearance : {0, 1}) {
            const char *look = appearance ? "dark" : "light";
            QTest::addRow("New Project, %s", look)
                    << appearance << int(ShellSection::projects) << u"projectsNewButton"_qs
                    << u"projectSheetEditor"_qs;
        }
    }
    void sheetsRead()
    {
        QFETCH(int, appearance);
        QFETCH(int, section);
        QFETCH(QString, opener);
        QFETCH(QString, sheet);
        const auto still = test::motionReducedIn(*m_main.engine);
        design::Theme::shared().setAppearanceOverride(appearance);
        shell().selectSection(ShellSection(section));
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = item(opener)) && button->isEnabled(), kUiTimeoutMs);
        QVERIFY(settle());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, test::centreOf(button));
        QQuickItem *shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shown = item(sheet)), kUiTimeoutMs);
        QVERIFY(settle());
        QVERIFY(test::drawnTexts(m_window, shown).size() >= 5);
        const QStringList faults = test::drawnContrastFaults(m_window, shown);
        for (const QString &fault : faults)
            qInfo().noquote() << "does not read:" << fault;
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!item(sheet), kUiTimeoutMs);
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts do not read"_qs.arg(faults.size())));
    }
};

VANTOR_WEB_VIEW_TEST_MAIN(TestDrawnContrastE2E)
#include "tst_drawn_contrast_e2e.moc"
