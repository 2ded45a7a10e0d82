// Merging the in-memory transcript with the one read back from disk: two
// 5,000-message transcripts that share their start and end and differ in a
// middle of the given size on each side. A 1,000-message middle is the largest
// the table method takes (1,000,000 cells); a larger one uses the linear
// fallback.
#include "chat/planners/TranscriptMergePlanner.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int transcriptSize = 5000;

// Keys of equal length, like the message ids they stand for, so that a
// mismatch is not decided by the length alone.
QString key(const char *side, int i)
{
    return QStringLiteral("%1-8C1F2E3A-5B7D-4E60-9A1B-%2")
            .arg(QLatin1StringView(side))
            .arg(i, 12, 10, QLatin1Char('0'));
}

// State and disk transcripts differing in `middle` messages in the middle;
// every tenth message of the middle is shared, so the table has work to do.
std::pair<QStringList, QStringList> transcripts(int middle)
{
    const int head = (transcriptSize - middle) / 2;
    QStringList state;
    QStringList disk;
    state.reserve(transcriptSize);
    disk.reserve(transcriptSize);
    for (int i = 0; i < transcriptSize; ++i) {
        if (i < head || i >= head + middle) {
            state.append(key("same", i));
            disk.append(key("same", i));
        } else if (i % 10 == 0) {
            state.append(key("both", i));
            disk.append(key("both", i));
        } else {
            state.append(key("stat", i));
            disk.append(key("disk", i));
        }
    }
    return {state, disk};
}

void mergeTranscripts(benchmark::State &state)
{
    const auto [stateKeys, diskKeys] = transcripts(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::TranscriptMergePlanner::plan(stateKeys, diskKeys));
    state.counters["cells"] = double(state.range(0)) * double(state.range(0));
}

} // namespace

BENCHMARK(mergeTranscripts)
        ->Arg(100)
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
