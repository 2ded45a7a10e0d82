/*
 * Puts hand-made activity entries first through the static functions that filter, group and label
 * them, then through the feed and overview models that present them to a view. The entries come
 * from entry(), and their times lie around one fixed date; the model tests set a manual clock to
 * noon of that date, so day sections and relative times do not depend on when the tests run. Each
 * test builds its own entries and models, so the tests share no state and can run alone. Some
 * expected labels are raw keys such as Dashboard.Feed.Yesterday, as no translation is loaded here.
 */
#include "app/dashboard/DashboardEventFeed.h"
#include "app/dashboard/DashboardFeedModel.h"
#include "app/dashboard/DashboardOperationalOverview.h"
#include "platform/Clock.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

using Item = DashboardActivityItem;
using Feed = DashboardEventFeed;

// The id doubles as the text, and without a time the timestamp is invalid, which is enough for the
// filter tests. An argument written as {} does not select the default given here: it
// value-initialises the parameter, so a caller that needs completed or direct has to name it or
// leave off the trailing arguments.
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

// Keeps the list's order, so a comparison with the result checks the order of the entries as well
// as which ones are there.
QStringList ids(const QList<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out << i.id;
    return out;
}

// Noon of a day in the system time zone.
const QDate kToday(2026, 5, 14);
// Day sections are split at local midnight, so the times are built in local time. A UTC time close
// to midnight would fall on a neighbouring day in many zones.
QDateTime localAt(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::LocalTime);
}

} // namespace

// Qt Test pairs a slot whose name ends in _data with the slot of the same name without it, and
// runs that one once per row.
class TestDashboardFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entry in the direct bucket has no filter row of its own here: it is expected under all
    // and, together with the entries of the other bucket, under other.
    void channelFilter_data()
    {
        // The column names and types have to match the QFETCH calls in channelFilter(), which look
        // the values up by name at run time.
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
        // Agent and type stay unset, so the channel alone decides what is shown.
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
        // With nothing set the filters let all five through, the default and unknown scopes
        // included.
        QCOMPARE(Feed::filteredItems(items, filters).size(), 5);
        // The three entries made without a scope argument, or with one left at its default, belong
        // to scout. The unknown scope matches neither this filter nor the empty one below.
        filters.agent = u"scout"_qs;
        QCOMPARE(ids(Feed::filteredItems(items, filters)),
                 (QStringList {u"named"_qs, u"failedWeCom"_qs, u"failedSlack"_qs}));
        // An empty name is a filter of its own and selects the default agent. No filter at all is
        // the unset optional, which is why the agent is cleared with reset() further down and not
        // with an empty string.
        filters.agent = u""_qs;
        QCOMPARE(ids(Feed::filteredItems(items, filters)), QStringList {u"default"_qs});
        filters.agent = u"Scout"_qs; // exact, case-sensitive
        QVERIFY(Feed::filteredItems(items, filters).isEmpty());
        filters.agent.reset();
        // The filters are combined: failed alone would keep both the WeCom and the Slack failure,
        // and the channel then leaves the first.
        filters.type = DashboardEventType::failed;
        filters.channel = ChannelBucket::wecom;
        QCOMPARE(ids(Feed::filteredItems(items, filters)), QStringList {u"failedWeCom"_qs});
    }

    void daySections()
    {
        const QDateTime now = localAt(kToday, QTime(12, 0));
        // Two entries sit right at the edges: 00:00 today still counts as today, and 23:59:59 the
        // evening before as yesterday. The list is not in time order, so a section that sorted its
        // entries newest first would show.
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
        // The sections come in the order today, yesterday, earlier, although the first entry given
        // belongs to the last of them.
        QCOMPARE(groups.size(), 3);
        QVERIFY(!groups.at(0).day);
        // Items keep their given order inside a section.
        QCOMPARE(ids(groups.at(0).items), (QStringList {u"firstOfToday"_qs, u"laterToday"_qs}));
        QCOMPARE(groups.at(1).day, u"Dashboard.Feed.Yesterday"_qs);
        QCOMPARE(ids(groups.at(1).items), QStringList {u"lastOfYesterday"_qs});
        QCOMPARE(groups.at(2).day, u"Dashboard.Feed.Earlier"_qs);
        // Earlier takes whatever is neither today nor yesterday, so an entry dated tomorrow lands
        // there beside the one from nine days ago.
        QCOMPARE(ids(groups.at(2).items), (QStringList {u"tomorrow"_qs, u"old"_qs}));
        // Only today's: one section without heading.
        const QList<Feed::DayGroup> today = Feed::groups({items.at(2)}, now);
        QCOMPARE(today.size(), 1);
        QVERIFY(!today.first().day);
        // No entries give no sections at all, not an empty one for today.
        QVERIFY(Feed::groups({}, now).isEmpty());
    }

    // An id is "agent-" with exactly six lower-case hexadecimal digits. A seventh digit or upper
    // case prevents the match, while letters in front do not: in "xagent-0a1b2c" the x stays and
    // the rest is replaced.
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
        // The second name has 5 characters and stands for an id of 12, so in the "lengths" row the
        // later id moves from index 14 to 7. Positions found in the unreplaced text would be wrong
        // there if applied from front to back without a correction. The name also looks like
        // back-references, which must not be expanded.
        const Feed::DisplayNames names {{u"agent-0a1b2c"_qs, u"Scout"_qs},
                                        {u"agent-111111"_qs, u"$1 \\0"_qs}};
        QCOMPARE(Feed::replacingAgentIDs(text, names), replaced);
        // With an empty map the text has to come back unchanged in all the rows, ids included.
        QCOMPARE(Feed::replacingAgentIDs(text, {}), text);
    }

    void labels()
    {
        const Feed::DisplayNames names {{u"scout"_qs, u"Scout"_qs}};
        QCOMPARE(Feed::agentLabel(SessionScope::named(u"scout"_qs), names), u"Scout"_qs);
        // Without a display name the id itself is the label.
        QCOMPARE(Feed::agentLabel(SessionScope::named(u"other"_qs), names), u"other"_qs);
        QCOMPARE(Feed::agentLabel(SessionScope::defaultScope(), names),
                 u"Dashboard.AgentPicker.DefaultLabel"_qs);
        // An unknown scope has no label at all, unlike the default scope, so callers have to
        // handle the empty optional.
        QVERIFY(!Feed::agentLabel(SessionScope::unknown(), names));
        // The menu label takes a plain string instead of a scope, so blank names and the word
        // DEFAULT in capitals have to be recognised as the default agent.
        for (const QString &name : {u"DEFAULT"_qs, u"  "_qs, u""_qs})
            QCOMPARE(Feed::agentMenuLabel(name, names), u"Dashboard.AgentPicker.DefaultLabel"_qs);
        // The spaces are trimmed before the lookup, and the fallback below uses the trimmed name
        // as well.
        QCOMPARE(Feed::agentMenuLabel(u" scout "_qs, names), u"Scout"_qs);
        QCOMPARE(Feed::agentMenuLabel(u" other "_qs, names), u"other"_qs);
        QCOMPARE(Feed::typeLabel(DashboardEventType::inProgress),
                 u"Dashboard.EventType.inProgress"_qs);
        const QString twelveHour = Feed::timeText(localAt(kToday, QTime(15, 7)),
                                                  QLocale(QLocale::English, QLocale::UnitedStates));
        // Just the start and the end are compared, because the space before PM differs between
        // versions of the locale data and may be a narrow no-break space.
        QVERIFY2(twelveHour.startsWith(u"3:07") && twelveHour.endsWith(u"PM"),
                 qPrintable(twelveHour));
        QCOMPARE(Feed::timeText(localAt(kToday, QTime(15, 7)), QLocale(QLocale::German)),
                 u"15:07"_qs);
    }

    // The view's form: menus, titles, the empty state and the rows.
    void feedModel()
    {
        // Declared before the model because setClock() is given its address: locals are destroyed
        // in reverse order, so the clock outlives the model.
        platform::ManualClock clock(localAt(kToday, QTime(12, 0)));
        DashboardFeedModel model;
        model.setClock(&clock);
        // hasItems() goes by the entries before filtering, showsEmptyState() by what is left after
        // it. Both describe an empty feed here; they part further down, where filters hide every
        // entry.
        QVERIFY(!model.hasItems());
        QVERIFY(model.showsEmptyState());
        // The tester follows the model's signals and reports inconsistent ones as test failures.
        // It is attached before the first entries are set, so those insertions are checked too.
        const QAbstractItemModelTester rowsTester(
                model.rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester agentsTester(
                model.agentOptionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.rowList().isEmpty());
        // A menu without a choice shows its general title; once a filter is set, the title is the
        // label of the chosen option.
        QCOMPARE(model.typeMenuTitle(), u"Dashboard.Feed.FilterType"_qs);
        QCOMPARE(model.channelMenuTitle(), u"Dashboard.Feed.FilterChannel"_qs);

        Item first = entry(u"a"_qs, DashboardEventType::failed, ChannelBucket::slack,
                           SessionScope::named(u"agent-0a1b2c"_qs), localAt(kToday, QTime(9, 0)));
        first.text = u"agent-0a1b2c failed"_qs;
        model.setItems({first,
                        entry(u"b"_qs, DashboardEventType::completed, ChannelBucket::direct,
                              SessionScope::unknown(), localAt(kToday.addDays(-1), QTime(9, 0)))});
        // The names are set after the entries, and the rows have to pick them up all the same:
        // "agent-0a1b2c failed" is shown as "Scout failed".
        model.setAgentDisplayNames({{{u"agent-0a1b2c"_qs, u"Scout"_qs}}});
        model.setAgents({u"agent-0a1b2c"_qs, u"agent-0a1b2c"_qs});
        QVERIFY(model.hasItems());
        // Today's entry without a heading, yesterday's under its day.
        const QList<DashboardFeedRow> rows = model.rowList();
        QCOMPARE(model.rowsModel()->rows(), rows);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().text, u"Scout failed"_qs);
        QCOMPARE(rows.first().agentDisplay, u"Scout"_qs);
        // startsDay marks the first row of a section even when there is no heading, so a row can
        // start a day while its day text is empty.
        QVERIFY(rows.first().startsDay);
        QCOMPARE(rows.first().day, QString());
        // The second entry has an unknown scope, which gives an empty agent label in the row.
        QVERIFY(rows.last().agentDisplay.isEmpty());
        QVERIFY(rows.last().startsDay);
        QVERIFY(!rows.last().day.isEmpty());
        const QModelIndex last = model.rowsModel()->index(1);
        QCOMPARE(last.data(DashboardFeedRowListModel::ItemIDRole).toString(), u"b"_qs);
        QCOMPARE(last.data(DashboardFeedRowListModel::ItemRole).value<Item>(),
                 model.items().last());
        QCOMPARE(last.data(DashboardFeedRowListModel::DayRole).toString(), rows.last().day);

        // The fixed menus: "All" and each type; each channel bucket.
        DashboardMenuOptionListModel *types = model.typeOptionsModel();
        DashboardMenuOptionListModel *channels = model.channelOptionsModel();
        const QAbstractItemModelTester typeTester(
                types, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester channelTester(
                channels, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(types->rowCount(), 7);
        // In the type menu "All" carries an empty string. The agent menu cannot do the same, since
        // an empty string there means the default agent, so its "All" carries a null value
        // instead.
        QCOMPARE(types->index(0).data(DashboardMenuOptionListModel::ValueRole).toString(),
                 QString());
        QCOMPARE(types->index(1).data(DashboardMenuOptionListModel::ValueRole).toString(),
                 dashboardeventtype::rawValue(dashboardeventtype::allCases().first()));
        QCOMPARE(types->rows(), DashboardFeedModel::typeOptions());
        QCOMPARE(channels->rowCount(), 5);
        QCOMPARE(channels->rows(), DashboardFeedModel::channelOptions());
        // Listed twice, offered twice: entries are by position.
        DashboardMenuOptionListModel *agents = model.agentOptionsModel();
        // Three rows are "All" and the same agent two times.
        QCOMPARE(agents->rowCount(), 3);
        QVERIFY(agents->index(0).data(DashboardMenuOptionListModel::ValueRole).isNull());
        QCOMPARE(agents->index(2).data(DashboardMenuOptionListModel::LabelRole).toString(),
                 u"Scout"_qs);
        QCOMPARE(agents->index(2).data(DashboardMenuOptionListModel::ValueRole).toString(),
                 u"agent-0a1b2c"_qs);

        model.setTypeFilter(u"failed"_qs);
        QCOMPARE(model.typeMenuTitle(), u"Dashboard.EventType.failed"_qs);
        model.setAgentFilter(u"agent-0a1b2c"_qs);
        QCOMPARE(model.agentMenuTitle(), u"Scout"_qs);
        // Type and agent still match the first entry, but it came through Slack, so the WeCom
        // filter hides the last row.
        model.setChannelFilter(u"wecom"_qs);
        QCOMPARE(model.channelMenuTitle(), u"WeCom"_qs);
        // Filters that exclude everything keep the filter row and show the empty state.
        QVERIFY(model.hasItems());
        QVERIFY(model.showsEmptyState());
        model.setChannelFilter(u"all"_qs);
        QVERIFY(!model.showsEmptyState());
        // Null lifts the agent filter while an empty string selects the default agent, so the
        // getter has to return the two as different values.
        model.setAgentFilter(QVariant());
        QVERIFY(model.agentFilter().isNull());
        model.setAgentFilter(u""_qs);
        QCOMPARE(model.agentFilter(), QVariant(u""_qs));
    }

    // The feed's rows, its agent menu and the lanes are models whose rows
    // change where they are: a changed item changes its row only, a filter
    // removes and gives back rows, a renamed agent changes its menu entry;
    // never a reset, so the views keep their delegates.
    void listRowsChangeInPlace()
    {
        // Both models below get this clock's address, so it is declared ahead of them.
        platform::ManualClock clock(localAt(kToday, QTime(12, 0)));
        DashboardFeedModel feed;
        feed.setClock(&clock);
        QList<Item> items {entry(u"a"_qs, DashboardEventType::failed, ChannelBucket::slack,
                                 SessionScope::named(u"scout"_qs), localAt(kToday, QTime(9, 0))),
                           entry(u"b"_qs, DashboardEventType::completed, ChannelBucket::direct,
                                 SessionScope::unknown(), localAt(kToday, QTime(8, 0))),
                           entry(u"c"_qs, DashboardEventType::completed, ChannelBucket::direct,
                                 SessionScope::unknown(),
                                 localAt(kToday.addDays(-1), QTime(8, 0)))};
        feed.setItems(items);
        feed.setAgents({u"scout"_qs, u"writer"_qs});
        DashboardFeedRowListModel *rows = feed.rowsModel();
        DashboardMenuOptionListModel *agents = feed.agentOptionsModel();
        const QAbstractItemModelTester rowsTester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester agentsTester(
                agents, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Hides the free function of the same name and reads the ids through the model's rows and
        // roles, so it shows what a view would see.
        const auto ids = [rows] {
            QStringList out;
            for (int row = 0; row < rows->rowCount(); ++row)
                out.append(rows->index(row).data(DashboardFeedRowListModel::ItemIDRole).toString());
            return out;
        };
        QCOMPARE(ids(), (QStringList {u"a"_qs, u"b"_qs, u"c"_qs}));

        // The spies are created after the first entries are in, so their counts cover nothing but
        // the changes made below.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        items[1].text = u"done again"_qs;
        feed.setItems(items);
        // The whole list is set again, but a and c are equal to what was there, so b alone is
        // announced. In the next line the first at(0) picks the signal and the second its first
        // argument, the top left index.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(rows->index(1).data(DashboardFeedRowListModel::TextRole).toString(),
                 u"done again"_qs);

        feed.setTypeFilter(u"failed"_qs);
        QCOMPARE(ids(), QStringList {u"a"_qs});
        // An empty string is the value of "All" in the type menu and lifts the filter.
        feed.setTypeFilter(QString());
        QCOMPARE(ids(), (QStringList {u"a"_qs, u"b"_qs, u"c"_qs}));
        // These are counts of signals, not of rows: b and c leave in two removals and come back in
        // two insertions. Taking both out as one range would give 1.
        QCOMPARE(removed.size(), 2);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(resets.size(), 0);

        QSignalSpy agentsChanged(agents, &QAbstractItemModel::dataChanged);
        QSignalSpy agentsReset(agents, &QAbstractItemModel::modelReset);
        feed.setAgentDisplayNames({{{u"writer"_qs, u"Writer"_qs}}});
        // Row 0 is "All" and row 1 is scout, which has no display name before or after, so the
        // entry for writer in row 2 is the one that changes.
        QCOMPARE(agentsChanged.size(), 1);
        QCOMPARE(agentsChanged.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(agents->index(2).data(DashboardMenuOptionListModel::LabelRole).toString(),
                 u"Writer"_qs);
        QCOMPARE(agentsReset.size(), 0);

        // A toggled lane changes in place; the other lanes stay as they were.
        DashboardOverviewModel overview;
        overview.setClock(&clock);
        overview.setItems(items);
        DashboardLaneListModel *lanes = overview.lanesModel();
        const QAbstractItemModelTester lanesTester(
                lanes, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The lanes are attention, active and results, in that order. Active is listed although
        // none of the three entries falls into it.
        QCOMPARE(lanes->rowCount(), 3);
        QSignalSpy lanesChanged(lanes, &QAbstractItemModel::dataChanged);
        QSignalSpy lanesReset(lanes, &QAbstractItemModel::modelReset);
        overview.toggleLane(u"results"_qs);
        QCOMPARE(lanesChanged.size(), 1);
        QCOMPARE(lanesChanged.at(0).at(0).value<QModelIndex>().row(), 2);
        QVERIFY(lanes->index(2).data(DashboardLaneListModel::ExpandedRole).toBool());

        // A lane's entries are a model of their own, the same for the lane's
        // life: a changed item changes its entry only.
        auto *results = lanes->index(2)
                                .data(DashboardLaneListModel::EntriesRole)
                                .value<DashboardLaneEntryListModel *>();
        QVERIFY(results);
        // The role and the lookup by id have to return the same object, not two models with equal
        // content; a view holding one would miss the changes announced by the other.
        QCOMPARE(results, lanes->entries(u"results"_qs));
        const QAbstractItemModelTester entriesTester(
                results, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(results->rowCount(), 2);
        QCOMPARE(results->index(0).data(DashboardLaneEntryListModel::ItemIDRole).toString(),
                 u"b"_qs);
        QSignalSpy entryChanged(results, &QAbstractItemModel::dataChanged);
        QSignalSpy entriesReset(results, &QAbstractItemModel::modelReset);
        QSignalSpy entriesRemoved(results, &QAbstractItemModel::rowsRemoved);
        // The entry c is third in the list but second in the results lane, after b, so the change
        // is expected in row 1. The failed entry a is in the attention lane.
        items[2].text = u"done the day before"_qs;
        overview.setItems(items);
        QCOMPARE(entryChanged.size(), 1);
        QCOMPARE(entryChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(results->index(1).data(DashboardLaneEntryListModel::TextRole).toString(),
                 u"done the day before"_qs);
        // Sizes cannot be negative, so a sum of 0 means that none of the three signals was sent.
        QCOMPARE(entriesRemoved.size() + entriesReset.size() + lanesReset.size(), 0);
    }

    void overviewLanes()
    {
        platform::ManualClock clock(localAt(kToday, QTime(12, 0)));
        QList<Item> items;
        // The failures lie one to seven minutes before the clock's time, f0 being the newest.
        for (int i = 0; i < 7; ++i)
            items << entry(u"f" + QString::number(i), DashboardEventType::failed,
                           ChannelBucket::direct, SessionScope::named(u"scout"_qs),
                           clock.now().addSecs(-60 * (i + 1)));
        Item loose = entry(u"loose"_qs, DashboardEventType::completed, ChannelBucket::direct,
                           SessionScope::unknown(), clock.now().addSecs(-7200));
        // A copy that differs in id and session but has the same timestamp. It is given after
        // loose and still expected before it in the results lane, so the given order does not
        // settle a tie.
        Item anonymous = loose;
        anonymous.id = u"anonymous"_qs;
        anonymous.sessionID = u"s-9"_qs;
        items << loose << anonymous;

        DashboardOverviewModel model;
        model.setClock(&clock);
        model.setItems(items);
        model.setAgentDisplayNames({{{u"scout"_qs, u"Scout"_qs}}});
        QVERIFY(model.hasContent());
        // laneList() is read into a copy, which does not follow later changes; after the toggle
        // below both lanes and attention have to be read again.
        QList<DashboardLaneRow> lanes = model.laneList();
        QCOMPARE(model.lanesModel()->rows(), lanes);
        QCOMPARE(lanes.size(), 3);
        DashboardLaneRow attention = lanes.at(0);
        QCOMPARE(attention.id, u"attention"_qs);
        // The count is the total of the lane, while a collapsed lane lists its first four entries.
        QCOMPARE(attention.count, 7);
        QCOMPARE(attention.entries.size(), 4);
        QVERIFY(attention.showsToggle);
        QCOMPARE(attention.toggleText, u"More"_qs);
        // The separator depends on the entries shown, not on those in the lane: the fourth has
        // none although three more are hidden.
        QVERIFY(!attention.entries.last().showsSeparator);
        QVERIFY(attention.entries.first().showsSeparator);
        // The entry f0 is 60 seconds old by the manual clock, which gives the singular form; 7200
        // seconds give "2 hours ago" below.
        QCOMPARE(attention.entries.first().meta, u"Scout · 1 minute ago"_qs);

        model.toggleLane(u"attention"_qs);
        lanes = model.laneList();
        QCOMPARE(model.lanesModel()->rows(), lanes);
        attention = lanes.at(0);
        QCOMPARE(attention.entries.size(), 7);
        QCOMPARE(attention.toggleText, u"Collapse"_qs);
        QCOMPARE(model.expandedLaneIDs(), QStringList {u"attention"_qs});

        const DashboardLaneRow active = lanes.at(1);
        // An empty lane keeps its place with a count of 0, so results stays at index 2.
        QCOMPARE(active.count, 0);
        QVERIFY(!active.showsToggle);
        const QList<DashboardLaneEntry> results = lanes.at(2).entries;
        QCOMPARE(results.size(), 2);
        // Unknown scope and no session: not openable, no agent label.
        QCOMPARE(results.at(0).key(), u"anonymous"_qs);
        QVERIFY(results.at(0).openable);
        QVERIFY(!results.at(1).openable);
        QVERIFY(results.at(1).agentLabel.isEmpty());
        QCOMPARE(results.at(1).meta, u"2 hours ago"_qs);

        // A lane of exactly the limit has no toggle.
        model.setItems(items.mid(0, 4));
        // The lane was expanded above and not collapsed since, so the toggle depends on the number
        // of entries: four fit the limit and leave nothing to hide.
        QVERIFY(!model.laneList().at(0).showsToggle);
        model.setItems({});
        QVERIFY(!model.hasContent());
    }
};

// The models are tested through their data and signals without a view, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestDashboardFeed)
#include "tst_dashboard_feed.moc"
