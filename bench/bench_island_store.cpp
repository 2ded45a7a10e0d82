// The island store's flush: 20 merged updates applied to a state of 28 rows
// (20 working, 8 finished), then the display order; and the streaming load
// of 20 sessions each receiving 1,000 updates a second, counting the
// changes of the rows per session per second.
#include "island/store/IslandStateStore.h"

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using vantor::IslandActivityUpdate;
using vantor::island::IslandStateStore;

IslandActivityUpdate update(int session, int step)
{
    IslandActivityUpdate u;
    u.sessionID = QStringLiteral("session-%1").arg(session);
    u.title = QStringLiteral("Task %1").arg(session);
    u.line = QStringLiteral("Reading file %1").arg(step);
    u.taskCompleted = step;
    u.taskTotal = 1000;
    return u;
}

struct Setup
{
    QTemporaryDir dir;
    vantor::platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    vantor::platform::ManualClock clock;
    IslandStateStore store {defaults, clock};

    Setup()
    {
        for (int s = 0; s < 28; ++s)
            store.updateActivity(update(s, 0));
        for (int s = 20; s < 28; ++s)
            store.markSessionDone(QStringLiteral("session-%1").arg(s), QStringLiteral("Done"),
                                  std::nullopt, std::nullopt);
    }
};

void flushAndOrder(benchmark::State &state)
{
    Setup setup;
    int step = 1;
    for (auto _ : state) {
        for (int s = 0; s < 20; ++s)
            setup.store.updateActivity(update(s, step));
        ++step;
        setup.clock.advance(IslandStateStore::flushDelayMs);
        benchmark::DoNotOptimize(setup.store.state().orderedSessions());
    }
}
BENCHMARK(flushAndOrder)->Unit(benchmark::kMicrosecond);

// One simulated second per iteration: an update of every session each
// millisecond.
void streamingSecond(benchmark::State &state)
{
    Setup setup;
    int changes = 0;
    QObject::connect(&setup.store, &IslandStateStore::stateChanged, [&changes] { ++changes; });
    int step = 1;
    for (auto _ : state) {
        changes = 0;
        for (int ms = 0; ms < 1000; ++ms) {
            for (int s = 0; s < 20; ++s)
                setup.store.updateActivity(update(s, step));
            ++step;
            setup.clock.advance(1);
        }
        // Every change carries all sessions' merged updates at once.
        state.counters["changesPerSessionPerSecond"] = changes;
        if (changes > 4)
            state.SkipWithError("more than four changes per session per second");
    }
}
BENCHMARK(streamingSecond)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
