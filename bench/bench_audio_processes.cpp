// The audio process observer's refresh over a busy sound server: 200
// clients with 400 streams (a sink input and a source output each, some
// corked, some recording a monitor) folded into processes and made into the
// observer's snapshot (under 2 ms). The server's round trips are not part of
// the figure: a stock server takes at most 64 clients.

#include "meeting/capture/AudioProcessObserver.h"
#include "platform/AudioActivity.h"

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

platform::AudioServerListing busyServer()
{
    constexpr quint32 clients = 200;
    constexpr quint32 monitors = 8;
    platform::AudioServerListing listing;
    for (quint32 index = 0; index < clients; ++index) {
        // Two clients per process for a quarter of them.
        const qint32 pid = qint32(1000 + (index % 4 == 3 ? index - 1 : index));
        listing.clients[index] = {pid,
                                  index % 2 ? QStringLiteral("us.zoom.xos")
                                            : QStringLiteral("org.example.player%1").arg(index)};
        listing.sinkInputs.push_back({index, index % 3, index % 5 == 0});
        listing.sourceOutputs.push_back({index, index % 16, index % 7 == 0});
    }
    for (quint32 source = 0; source < monitors; ++source)
        listing.monitorSources.insert(source * 2);
    return listing;
}

void BM_RefreshBusyServer(benchmark::State &state)
{
    const platform::AudioServerListing listing = busyServer();
    for (auto _ : state) {
        const meeting::AudioProcessSnapshot snapshot =
                meeting::soundServerProcessSnapshot(platform::foldClientProcesses(listing));
        benchmark::DoNotOptimize(snapshot.states().constData());
    }
    state.counters["processes"] =
            double(meeting::soundServerProcessSnapshot(platform::foldClientProcesses(listing))
                           .states()
                           .size());
}
BENCHMARK(BM_RefreshBusyServer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
