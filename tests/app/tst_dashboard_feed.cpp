#include "app/dashboard/DashboardEventFeed.h"
#include "app/dashboard/DashboardFeedModel.h"
#include "app/dashboard/DashboardOperationalOverview.h"
#include "platform/Clock.h"

#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

using Item = DashboardActivityItem;
using Feed = DashboardEventFeed;

Item entry(const QString &id, DashboardEventType type = DashboardEventType::completed,
           ChannelBucket bucket = ChannelBucket::direct,
           SessionScope scope = SessionScope::named(u"scout"_qs), QDateTime at = {})
{
    Item out;
    out.id = id;
    out.icon = u"checkmark.circle"_qs;
    out.text = id;
    out.type = type;
    out.bucket = bucket;
    out.sessionScope = std::move(scope);
    out.timestamp = at;
    return out;
}

QStringList ids(const QList<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out << i.id;
    return out;
}

// Noon of a day in the system time zone.
const QDate kToday(2026, 5, 14);
QDateTime localAt(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::LocalTime);
}

} // namespace

class TestDashboardFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelFilter_data()
    {
        QTest::addColumn<ChannelBucket>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << ChannelBucket::all
                             << QStringList {u"d"_qs, u"o"_qs, u"s"_qs, u"w"_qs, u"sch"_qs};
        QTest::newRow("other takes direct")
                << ChannelBucket::other << QStringList {u"d"_qs, u"o"_qs};
        QTest::newRow("slack") << ChannelBucket::slack << QStringList {u"s"_qs};
        QTest::newRow("scheduled") << ChannelBucket::scheduled << QStringList {u"sch"_qs};
    }

    void channelFilter()
    {
        QFETCH(ChannelBucket, filter);
        QFETCH(QStringList, shown);
        const QList<Item> items {
                entry(u"d"_qs, {}, ChannelBucket::direct), entry(u"o"_qs, {}, ChannelBucket::other),
                entry(u"s"_qs, {}, ChannelBucket::slack), entry(u"w"_qs, {}, ChannelBucket::wecom),
                entry(u"sch"_qs, {}, ChannelBucket::scheduled)};
        DashboardFeedFilters filters;
        filters.channel = filter;
        QCOMPARE(ids(Feed::filteredItems(items, filters)), shown);
    }

    void agentAndTypeFilters()
    {
        const QList<Item> items {
                entry(u"named"_qs), entry(u"default"_qs, {}, {}, SessionScope::defaultScope()),
                entry(u"unknown"_qs, {}, {}, SessionScope::unknown()),
                entry(u"failedWeCom"_qs, DashboardEventType::failed, ChannelBucket::wecom),
                entry(u"failedSlack"_qs, DashboardEventType::failed, ChannelBucket::slack)};
        DashboardFeedFilters filters;
        QCOMPARE(Feed::filteredItems(items, filters).size(), 5);
        filters.agent = u"scout"_qs;
        QCOMPARE(ids(Feed::filteredItems(items, filters)),
                 (QStringList {u"named"_qs, u"failedWeCom"_qs, u"failedSlack"_qs}));
        filters.agent = u""_qs;
        QCOMPARE(ids(Feed::filteredItems(items, filters)), QStringList {u"default"_qs});
        filters.agent = u"Scout"_qs; // exact, case-sensitive
        QVERIFY(Feed::filteredItems(items, filters).isEmpty());
        filters.agent.reset();
        filters.type = DashboardEventType::failed;
        filters.channel = ChannelBucket::wecom;
        QCOMPARE(ids(Feed::filteredItems(items, filters)), QStringList {u"failedWeCom"_qs});
    }

    void daySections()
    {
        const QDateTime now = localAt(kToday, QTime(12, 0));
        const QList<Item> items {
                entry(u"tomorrow"_qs, {}, {}, SessionScope::named(u"scout"_qs),
                      localAt(kToday.addDays(1), QTime(0, 0))),
                entry(u"lastOfYesterday"_qs, {}, {}, SessionScope::named(u"scout"_qs),
                      localAt(kToday.addDays(-1), QTime(23, 59, 59))),
                entry(u"firstOfToday"_qs, {}, {}, SessionScope::named(u"scout"_qs),
                      localAt(kToday, QTime(0, 0))),
                entry(u"old"_qs, {}, {}, SessionScope::named(u"scout"_qs),
                      localAt(kToday.addDays(-9), QTime(8, 0))),
                entry(u"laterToday"_qs, {}, {}, SessionScope::named(u"scout"_qs),
                      localAt(kToday, QTime(11, 0))),
        };
        const QList<Feed::DayGroup> groups = Feed::groups(items, now);
        QCOMPARE(groups.size(), 3);
        QVERIFY(!groups.at(0).day);
        // Items keep their given order inside a section.
        QCOMPARE(ids(groups.at(0).items), (QStringList {u"firstOfToday"_qs, u"laterToday"_qs}));
        QCOMPARE(groups.at(1).day, u"Dashboard.Feed.Yesterday"_qs);
        QCOMPARE(ids(groups.at(1).items), QStringList {u"lastOfYesterday"_qs});
        QCOMPARE(groups.at(2).day, u"Dashboard.Feed.Earlier"_qs);
        QCOMPARE(ids(groups.at(2).items), (QStringList {u"tomorrow"_qs, u"old"_qs}));
        // Only today's: one section without heading.
        const QList<Feed::DayGroup> today = Feed::groups({items.at(2)}, now);
        QCOMPARE(today.size(), 1);
        QVERIFY(!today.first().day);
        QVERIFY(Feed::groups({}, now).isEmpty());
    }

    void replacingAgentIDs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replaced");
        QTest::newRow("twice") << u"agent-0a1b2c and agent-0a1b2c"_qs << u"Scout and Scout"_qs;
        QTest::newRow("seventh digit") << u"agent-0a1b2c3"_qs << u"agent-0a1b2c3"_qs;
        QTest::newRow("upper case") << u"agent-0A1B2C"_qs << u"agent-0A1B2C"_qs;
        QTest::newRow("glued to letters") << u"xagent-0a1b2c"_qs << u"xScout"_qs;
        QTest::newRow("not in the map") << u"agent-ffffff"_qs << u"agent-ffffff"_qs;
        // Names of other lengths keep later ranges in place; names go in literally.
        QTest::newRow("lengths") << u"agent-111111, agent-0a1b2c."_qs << u"$1 \\0, Scout."_qs;
    }

    void replacingAgentIDs()
    {
        QFETCH(QString, text);
        QFETCH(QString, replaced);
        const Feed::DisplayNames names {{u"agent-0a1b2c"_qs, u"Scout"_qs},
                                        {u"agent-111111"_qs, u"$1 \\0"_qs}};
        QCOMPARE(Feed::replacingAgentIDs(text, names), replaced);
        QCOMPARE(Feed::replacingAgentIDs(text, {}), text);
    }

    void labels()
    {
        const Feed::DisplayNames names {{u"scout"_qs, u"Scout"_qs}};
        QCOMPARE(Feed::agentLabel(SessionScope::named(u"scout"_qs), names), u"Scout"_qs);
        QCOMPARE(Feed::agentLabel(SessionScope::named(u"other"_qs), names), u"other"_qs);
        QCOMPARE(Feed::agentLabel(SessionScope::defaultScope(), names),
                 u"Dashboard.AgentPicker.DefaultLabel"_qs);
        QVERIFY(!Feed::agentLabel(SessionScope::unknown(), names));
        for (const QString &name : {u"DEFAULT"_qs, u"  "_qs, u""_qs})
            QCOMPARE(Feed::agentMenuLabel(name, names), u"Dashboard.AgentPicker.DefaultLabel"_qs);
        QCOMPARE(Feed::agentMenuLabel(u" scout "_qs, names), u"Scout"_qs);
        QCOMPARE(Feed::agentMenuLabel(u" other "_qs, names), u"other"_qs);
        QCOMPARE(Feed::typeLabel(DashboardEventType::inProgress),
                 u"Dashboard.EventType.inProgress"_qs);
        const QString twelveHour = Feed::timeText(localAt(kToday, QTime(15, 7)),
                                                  QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(twelveHour.startsWith(u"3:07") && twelveHour.endsWith(u"PM"),
                 qPrintable(twelveHour));
        QCOMPARE(Feed::timeText(localAt(kToday, QTime(15, 7)), QLocale(QLocale::German)),
                 u"15:07"_qs);
    }

    // The view's form: menus, titles, the empty state and the rows.
    void feedModel()
    {
        platform::ManualClock clock(localAt(kToday, QTime(12, 0)));
        DashboardFeedModel model;
        model.setClock(&clock);
        QVERIFY(!model.hasItems());
        QVERIFY(model.showsEmptyState());
        QVERIFY(model.groups().isEmpty());
        QCOMPARE(model.typeMenuTitle(), u"Dashboard.Feed.FilterType"_qs);
        QCOMPARE(model.channelMenuTitle(), u"Dashboard.Feed.FilterChannel"_qs);

        Item first = entry(u"a"_qs, DashboardEventType::failed, ChannelBucket::slack,
                           SessionScope::named(u"agent-0a1b2c"_qs), localAt(kToday, QTime(9, 0)));
        first.text = u"agent-0a1b2c failed"_qs;
        model.setItems(toVariantList(
                {first,
                 entry(u"b"_qs, DashboardEventType::completed, ChannelBucket::direct,
                       SessionScope::unknown(), localAt(kToday.addDays(-1), QTime(9, 0)))}));
        model.setAgentDisplayNames({{u"agent-0a1b2c"_qs, u"Scout"_qs}});
        model.setAgents({u"agent-0a1b2c"_qs, u"agent-0a1b2c"_qs});
        QVERIFY(model.hasItems());
        const QVariantList groups = model.groups();
        QCOMPARE(groups.size(), 2);
        const QVariantMap row = groups.first().toMap()[u"rows"_qs].toList().first().toMap();
        QCOMPARE(row[u"text"_qs].toString(), u"Scout failed"_qs);
        QCOMPARE(row[u"agentDisplay"_qs].toString(), u"Scout"_qs);
        QVERIFY(groups.last()
                        .toMap()[u"rows"_qs]
                        .toList()
                        .first()
                        .toMap()[u"agentDisplay"_qs]
                        .isNull());

        QCOMPARE(model.typeOptions().size(), 7);
        QCOMPARE(model.channelOptions().size(), 5);
        // Listed twice, offered twice: entries are by position.
        QCOMPARE(model.agentOptions().size(), 3);
        QVERIFY(model.agentOptions().first().toMap()[u"value"_qs].isNull());

        model.setTypeFilter(u"failed"_qs);
        QCOMPARE(model.typeMenuTitle(), u"Dashboard.EventType.failed"_qs);
        model.setAgentFilter(u"agent-0a1b2c"_qs);
        QCOMPARE(model.agentMenuTitle(), u"Scout"_qs);
        model.setChannelFilter(u"wecom"_qs);
        QCOMPARE(model.channelMenuTitle(), u"WeCom"_qs);
        // Filters that exclude everything keep the filter row and show the empty state.
        QVERIFY(model.hasItems());
        QVERIFY(model.showsEmptyState());
        model.setChannelFilter(u"all"_qs);
        QVERIFY(!model.showsEmptyState());
        model.setAgentFilter(QVariant());
        QVERIFY(model.agentFilter().isNull());
        model.setAgentFilter(u""_qs);
        QCOMPARE(model.agentFilter(), QVariant(u""_qs));
    }

    void overviewLanes()
    {
        platform::ManualClock clock(localAt(kToday, QTime(12, 0)));
        QList<Item> items;
        for (int i = 0; i < 7; ++i)
            items << entry(u"f" + QString::number(i), DashboardEventType::failed,
                           ChannelBucket::direct, SessionScope::named(u"scout"_qs),
                           clock.now().addSecs(-60 * (i + 1)));
        Item loose = entry(u"loose"_qs, DashboardEventType::completed, ChannelBucket::direct,
                           SessionScope::unknown(), clock.now().addSecs(-7200));
        Item anonymous = loose;
        anonymous.id = u"anonymous"_qs;
        anonymous.sessionID = u"s-9"_qs;
        items << loose << anonymous;

        DashboardOverviewModel model;
        model.setClock(&clock);
        model.setItems(toVariantList(items));
        model.setAgentDisplayNames({{u"scout"_qs, u"Scout"_qs}});
        QVERIFY(model.hasContent());
        QVariantList lanes = model.lanesForView();
        QCOMPARE(lanes.size(), 3);
        QVariantMap attention = lanes.at(0).toMap();
        QCOMPARE(attention[u"id"_qs].toString(), u"attention"_qs);
        QCOMPARE(attention[u"count"_qs].toInt(), 7);
        QCOMPARE(attention[u"rows"_qs].toList().size(), 4);
        QVERIFY(attention[u"showsToggle"_qs].toBool());
        QCOMPARE(attention[u"toggleText"_qs].toString(), u"More"_qs);
        QVERIFY(!attention[u"rows"_qs].toList().last().toMap()[u"showsSeparator"_qs].toBool());
        QVERIFY(attention[u"rows"_qs].toList().first().toMap()[u"showsSeparator"_qs].toBool());
        QCOMPARE(attention[u"rows"_qs].toList().first().toMap()[u"meta"_qs].toString(),
                 u"Scout · 1 minute ago"_qs);

        model.toggleLane(u"attention"_qs);
        lanes = model.lanesForView();
        attention = lanes.at(0).toMap();
        QCOMPARE(attention[u"rows"_qs].toList().size(), 7);
        QCOMPARE(attention[u"toggleText"_qs].toString(), u"Collapse"_qs);
        QCOMPARE(model.expandedLaneIDs(), QStringList {u"attention"_qs});

        const QVariantMap active = lanes.at(1).toMap();
        QCOMPARE(active[u"count"_qs].toInt(), 0);
        QVERIFY(!active[u"showsToggle"_qs].toBool());
        const QVariantList results = lanes.at(2).toMap()[u"rows"_qs].toList();
        QCOMPARE(results.size(), 2);
        // Unknown scope and no session: not openable, no agent label.
        QCOMPARE(results.at(0).toMap()[u"item"_qs].toMap()[u"id"_qs].toString(), u"anonymous"_qs);
        QVERIFY(results.at(0).toMap()[u"openable"_qs].toBool());
        QVERIFY(!results.at(1).toMap()[u"openable"_qs].toBool());
        QVERIFY(results.at(1).toMap()[u"agentLabel"_qs].isNull());
        QCOMPARE(results.at(1).toMap()[u"meta"_qs].toString(), u"2 hours ago"_qs);

        // A lane of exactly the limit has no toggle.
        model.setItems(toVariantList(items.mid(0, 4)));
        QVERIFY(!model.lanesForView().at(0).toMap()[u"showsToggle"_qs].toBool());
        model.setItems({});
        QVERIFY(!model.hasContent());
    }
};

QTEST_GUILESS_MAIN(TestDashboardFeed)
#include "tst_dashboard_feed.moc"
