// The home dashboard's hot paths: a burst of engine events into the view
// model (10,000 end with 200 entries, under 20 ms), the preview of a 1 MiB
// reply (under 20 ms), and the feed's and the overview's work per draw over
// 260 entries (under 1 ms).
#include "app/dashboard/DashboardEventFeed.h"
#include "app/dashboard/DashboardOperationalOverview.h"
#include "app/dashboard/DashboardSuggestionEngine.h"
#include "app/dashboard/DashboardViewModel.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <limits>

using namespace vantor;
using namespace vantor::app;

namespace {

// Cycles through four kinds of event, so 10,000 events hold 2,500 of each. An approval request and
// its resolution are neighbours: i = 2 asks as "r2" and i = 3 resolves "r" + (3 - 1), the same ID.
// With a count divisible by four, no request is left without its resolution.
QList<DaemonEvent> burst(int count)
{
    QList<DaemonEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            events.append({DaemonEvent::AgentReply {u"writer"_qs, u"slack"_qs, u"s-1"_qs,
                                                    u"Finished **the report** with [a link](x)"_qs,
                                                    std::nullopt, std::nullopt}});
            break;
        case 1: {
            DaemonEvent::MessageReceived m;
            m.agent = u"writer"_qs;
            m.source = u"wecom"_qs;
            m.sender = u"Sam"_qs;
            m.text = u"Can you check the deploy?"_qs;
            events.append({m});
            break;
        }
        case 2: {
            DaemonEvent::ApprovalRequest r;
            r.requestID = u"r" + QString::number(i);
            r.tool = u"shell"_qs;
            events.append({r});
            break;
        }
        default:
            events.append({DaemonEvent::ApprovalResolved {u"r" + QString::number(i - 1), {}, {}}});
        }
    }
    return events;
}

void eventBurst(benchmark::State &state)
{
    // Built once, outside the timed loop, so that making the strings and events is not measured.
    const QList<DaemonEvent> events = burst(10000);
    platform::ManualClock clock;
    for (auto _ : state) {
        // A new model for each iteration starts without entries from the one before. Its
        // construction and destruction are therefore part of the measured time, and nothing here
        // advances the clock between events.
        DashboardViewModel model(clock);
        for (const DaemonEvent &event : events)
            model.handle(event);
        benchmark::DoNotOptimize(model.recentActivity().size());
    }
}
BENCHMARK(eventBurst)->Unit(benchmark::kMillisecond);

void previewOfALongReply(benchmark::State &state)
{
    // Grows in whole units until it holds at least 1024 * 1024 UTF-16 units, so the text may end a
    // little over that size. The emphasis, link, code span and CR LF repeat all the way through,
    // so the markup is not limited to the start.
    QString reply;
    while (reply.size() < 1024 * 1024)
        reply +=
                u"## Section\n**Bold** text with a [link](https://example.com/a) and `code`.\r\n"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(DashboardActivityText::plainPreview(reply, 110));
}
BENCHMARK(previewOfALongReply)->Unit(benchmark::kMillisecond);

void feedPerDraw(benchmark::State &state)
{
    platform::ManualClock clock;
    QList<DashboardActivityItem> items;
    for (int i = 0; i < 260; ++i) {
        DashboardActivityItem item;
        item.id = QString::number(i);
        item.text = u"agent-0a1b2c replied to agent-ffffff about item "_qs + item.id;
        // Items lie 15 minutes apart going back in time. The last one is 259 * 900 = 233,100 s
        // old, about 2.7 days, so the list spans several calendar days for the grouping.
        item.timestamp = clock.now().addSecs(-i * 900);
        // Needs allCases() to hold at least six entries, as at() must not be given an index past
        // the end.
        item.type = dashboardeventtype::allCases().at(i % 6);
        item.bucket = i % 2 ? ChannelBucket::slack : ChannelBucket::direct;
        item.sessionScope = SessionScope::named(i % 3 ? u"writer"_qs : u"agent-0a1b2c"_qs);
        items.append(item);
    }
    DashboardFeedFilters filters;
    filters.channel = ChannelBucket::other;
    const DashboardEventFeed::DisplayNames names {{u"agent-0a1b2c"_qs, u"Scout"_qs}};
    for (auto _ : state) {
        const QList<DashboardEventFeed::DayGroup> groups = DashboardEventFeed::groups(
                DashboardEventFeed::filteredItems(items, filters), clock.now());
        const DashboardActivitySections sections =
                DashboardActivitySections::make(items, std::numeric_limits<qsizetype>::max());
        // The lengths are summed and joined with the section count in one value handed to
        // DoNotOptimize, so the compiler can't drop the text replacement or the sections as unused
        // work.
        qsizetype length = 0;
        for (const DashboardEventFeed::DayGroup &group : groups)
            for (const DashboardActivityItem &item : group.items)
                length += DashboardEventFeed::replacingAgentIDs(item.text, names).size();
        benchmark::DoNotOptimize(length + sections.results.size());
    }
}
BENCHMARK(feedPerDraw)->Unit(benchmark::kMicrosecond);

// One refresh of the suggestion engine over the whole catalogue, with a few
// dismissed cards (budget: 0.2 ms).
void suggestionRefresh(benchmark::State &state)
{
    // Declared before the defaults and the store, so it is destroyed after them and the directory
    // exists for as long as they do.
    QTemporaryDir dir;
    platform::Defaults defaults(dir.filePath(u"bench.ini"_qs));
    DismissedCardStore store(defaults);
    // Both cards are dismissed before the engine is built, so no refresh sees a store without
    // them.
    store.dismiss(u"setup.slack"_qs);
    store.dismiss(u"feature.buildAgent"_qs);
    DashboardCard::Inputs inputs;
    // Fixed answers stand in for the machine's state: memory off, no home directory found, no
    // environment variable set, every capability available. The cards under test then don't depend
    // on where the benchmark runs.
    inputs.memoryEnabled = [] { return false; };
    inputs.claudeHomeExists = [] { return false; };
    inputs.environment = [](const char *) { return std::optional<QString>(); };
    inputs.capabilityStatus = [](Capability) { return CapabilityStatus::available(); };
    DashboardSuggestionEngine engine(DashboardCard::catalog(inputs), store);
    for (auto _ : state) {
        engine.refresh();
        benchmark::DoNotOptimize(engine.visibleCards().size());
    }
}
BENCHMARK(suggestionRefresh)->Unit(benchmark::kMicrosecond);

// What the page derives at each render from 200 stored items and 20 running
// tasks: the activity list the views take, the lanes and the agent names
// (budget: 5 ms).
void pageRender(benchmark::State &state)
{
    // Read once, so the ages of the stored and running items relative to each other stay the same
    // through all iterations.
    const QDateTime now = QDateTime::currentDateTime();
    QList<DashboardActivityItem> stored;
    for (int i = 0; i < 200; ++i) {
        DashboardActivityItem item;
        item.id = QString::number(i);
        item.icon = u"checkmark.circle"_qs;
        item.text = u"Reply number %1 from agent-%2"_qs.arg(i).arg(i % 20);
        item.timestamp = now.addSecs(-60 * i);
        // The cast is unchecked, so the enumeration has to cover the values 0 to 5.
        item.type = DashboardEventType(i % 6);
        item.sessionID = u"s-%1"_qs.arg(i);
        // i % 20 gives each of the 20 agents ten stored items. The IDs "agent-0" to "agent-19"
        // match those of the running tasks and the keys of the name table below, so a change to
        // one range has to be made in all three.
        item.sessionScope = SessionScope::named(u"agent-%1"_qs.arg(i % 20));
        stored.append(item);
    }
    QList<DashboardViewModel::ActiveTaskSnapshot> running;
    DashboardAgentNames names;
    for (int i = 0; i < 20; ++i) {
        running.append({u"run-%1"_qs.arg(i), u"Task %1"_qs.arg(i), now.addSecs(-i),
                        SessionScope::named(u"agent-%1"_qs.arg(i)), std::nullopt, std::nullopt});
        names.byName.insert(u"agent-%1"_qs.arg(i), u"Agent %1"_qs.arg(i));
    }
    DashboardOverviewModel overview;
    // Set before the first setItems() call, since that call builds the lanes and the names should
    // be in place by then.
    overview.setAgentDisplayNames(names);
    for (auto _ : state) {
        QList<DashboardActivityItem> items;
        // Room for the 20 running tasks plus the 200 stored items, so the appends below don't
        // reallocate. Raise it together with those counts.
        items.reserve(220);
        for (const auto &snapshot : running)
            items.append(DashboardViewModel::runningTaskItem(snapshot));
        // The running tasks go in first and the stored items follow, which keeps the newest stored
        // reply right after the running block.
        items.append(stored);
        overview.setItems(items);
        // Setting the items builds the lanes.
        benchmark::DoNotOptimize(overview.lanesModel()->rowCount());
    }
}
BENCHMARK(pageRender)->Unit(benchmark::kMillisecond);

} // namespace

// The application object is created before any benchmark runs and outlives them all. Initialize()
// takes the library's own flags out of argv before the run starts.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
