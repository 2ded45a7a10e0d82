// The detail column's routing: the page, title, pane and toast queue of
// every section, and the title lookup over the loaded sessions.
#include "app/navigation/DetailRouting.h"
#include "app/shell/AppSetup.h"
#include "engine/records/DaemonSession.h"

#include <QCoreApplication>
#include <QTest>

using namespace vantor;
using namespace vantor::app;
using namespace Qt::StringLiterals;

using Pane = std::optional<IntegrationsPane>;
using Settings = std::optional<SettingsPane>;
// Tests two lookups: detailRoute(), which turns a section and a flag for project support into a
// page, optional panes, a title and the use of toasts, and sessionTitle(), which searches a list
// of sessions. The rows carry the expected fields and route() compares them one by one; the title
// has no column, as it is worked out from the section. Both functions get their input as
// arguments, so no window or engine is built. QtTest carries column values as QVariant, so the
// optional pane types are declared as metatypes here.
Q_DECLARE_METATYPE(Pane)
Q_DECLARE_METATYPE(Settings)

class TestDetailRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed before the first row, so both sides of the title comparison are read with the same
    // table.
    void initTestCase() { installTranslations(*QCoreApplication::instance(), {u"en"_s}); }

    void route_data()
    {
        QTest::addColumn<ShellSection>("section");
        // Whether projects are supported. It is true in one row alone, where it decides between
        // the projects page and the empty one.
        QTest::addColumn<bool>("projects");
        QTest::addColumn<DetailPage>("page");
        // At most one of the two panes is set: this one on the integrations page, the next on the
        // settings page, and neither elsewhere.
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("toasts");
        using S = ShellSection;
        using P = DetailPage;
        // A row's values must have the exact type of their column, so the unset panes are typed
        // variables and not std::nullopt.
        const Pane none;
        const Settings noSettings;
        QTest::newRow("dashboard")
                << S::dashboard << false << P::dashboard << none << noSettings << false;
        QTest::newRow("tasks") << S::messages << false << P::chat << none << noSettings << false;
        QTest::newRow("meetings") << S::meetings << false << P::meetings << none << noSettings
                                  << false;
        QTest::newRow("customize: empty")
                << S::customize << false << P::empty << none << noSettings << false;
        QTest::newRow("memory atlas")
                << S::memoryAtlas << false << P::memoryAtlas << none << noSettings << false;
        QTest::newRow("agents") << S::agents << false << P::agents << none << noSettings << false;
        // Toasts are expected for published files, supported projects and the settings sections;
        // the other rows expect none.
        QTest::newRow("artifacts")
                << S::publishedFiles << false << P::publishedFiles << none << noSettings << true;
        QTest::newRow("skills") << S::skills << false << P::skills << none << noSettings << false;
        QTest::newRow("schedules")
                << S::schedules << false << P::schedules << none << noSettings << false;
        QTest::newRow("projects supported")
                << S::projects << true << P::projects << none << noSettings << true;
        // Without support the same section loses its toasts as well as its page.
        QTest::newRow("projects unsupported: empty")
                << S::projects << false << P::empty << none << noSettings << false;
        // Three sections share the integrations page, so the pane is what tells them apart.
        QTest::newRow("connectors") << S::connectors << false << P::integrations
                                    << Pane(IntegrationsPane::connectors) << noSettings << false;
        QTest::newRow("browser") << S::browser << false << P::integrations
                                 << Pane(IntegrationsPane::browser) << noSettings << false;
        QTest::newRow("mcp") << S::mcpServers << false << P::integrations
                             << Pane(IntegrationsPane::mcp) << noSettings << false;
        // The settings sections likewise share one page, and each has to name its own pane.
        QTest::newRow("general") << S::settingsGeneral << false << P::settings << none
                                 << Settings(SettingsPane::general) << true;
        QTest::newRow("advanced on its own pane")
                << S::settingsAdvanced << false << P::settings << none
                << Settings(SettingsPane::advanced) << true;
        QTest::newRow("permissions") << S::settingsPermissions << false << P::settings << none
                                     << Settings(SettingsPane::permissions) << true;
        QTest::newRow("billing") << S::settingsBilling << false << P::settings << none
                                 << Settings(SettingsPane::billing) << true;
        QTest::newRow("voice") << S::settingsVoice << false << P::settings << none
                               << Settings(SettingsPane::voice) << true;
        QTest::newRow("meeting settings") << S::settingsMeetings << false << P::settings << none
                                          << Settings(SettingsPane::meetings) << true;
        QTest::newRow("remote") << S::settingsRemote << false << P::settings << none
                                << Settings(SettingsPane::remote) << true;
    }
    void route()
    {
        QFETCH(ShellSection, section);
        QFETCH(bool, projects);
        QFETCH(DetailPage, page);
        QFETCH(Pane, pane);
        QFETCH(Settings, settings);
        QFETCH(bool, toasts);
        const DetailRoute route = detailRoute(section, projects);
        QCOMPARE(route.page, page);
        QCOMPARE(route.integrationsPane, pane);
        QCOMPARE(route.settingsPane, settings);
        QCOMPARE(route.usesToasts, toasts);
        // Tasks has an empty window title; every other section its own.
        if (section == ShellSection::messages)
            QCOMPARE(route.title, QString());
        else
            QCOMPARE(route.title, shellsection::title(section));
        // Backs up the comparison above: if title() gave an empty string for a section, both sides
        // would agree and the missing title would pass.
        QVERIFY(section == ShellSection::messages || !route.title.isEmpty());
    }

    void sessionTitleLookup()
    {
        // Sets the id and the title alone; the other fields keep their defaults.
        auto session = [](const QString &id, const QString &title) {
            DaemonSession s;
            s.id = id;
            s.title = title;
            return s;
        };
        // s1 is in the list twice, so the lookup has to settle on one of them: the first match
        // wins and "Later copy" must not come back.
        const QList<DaemonSession> sessions {session(u"s1"_s, u"Quarterly report"_s),
                                             session(u"s2"_s, u""_s),
                                             session(u"s1"_s, u"Later copy"_s)};
        QCOMPARE(sessionTitle(sessions, u"s1"_s), std::optional(u"Quarterly report"_s));
        // A session with an empty title has a title: the empty one.
        QCOMPARE(sessionTitle(sessions, u"s2"_s), std::optional(QString()));
        // Ids are matched with case, so S1 does not find s1.
        QCOMPARE(sessionTitle(sessions, u"S1"_s), std::nullopt);
        // An unknown id gives an unset result, which a caller can tell from the empty title of s2.
        // The empty list below gives the same.
        QCOMPARE(sessionTitle(sessions, u"s3"_s), std::nullopt);
        QCOMPARE(sessionTitle({}, u"s1"_s), std::nullopt);
    }
};

// Supplies the application object that initTestCase() dereferences.
QTEST_MAIN(TestDetailRouting)
#include "tst_detail_routing.moc"
