// The memory atlas's graph build on a large memory: 100,000 facts over 20,000
// entities, a tenth of them merged, a fifth inactive and some duplicates.
// Budget: under a second per build, peak memory under four times the files.
#include "engine/memory/MemoryAtlasGraphBuilder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int kEntities = 20000;
constexpr int kFacts = 100000;

// Resident memory from /proc/self/status ("VmRSS" now, "VmHWM" its peak), in MB.
double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Starts the peak over again from what is resident now, so that writing the
// input files (whose bytes this process held) does not hide the build's peak.
double resetPeakMb()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusMb("VmRSS");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

qint64 writeLargeMemory(const QString &dir)
{
    QByteArray registry = "{\"entities\":{";
    for (int i = 0; i < kEntities; ++i) {
        const QByteArray n = QByteArray::number(i);
        registry += (i ? "," : "") + QByteArray("\"e") + n + "\":{\"entity_type\":\"Type"
                + QByteArray::number(i % 12) + "\",\"canonical_label\":\"Entity number " + n
                + "\",\"scope\":\"work\""
                + (i % 10 == 9 ? ",\"merged_into\":\"e" + QByteArray::number(i - 1) + '"'
                               : QByteArray())
                + '}';
    }
    registry += "}}";
    QByteArray facts = "[";
    for (int i = 0; i < kFacts; ++i) {
        const int head = (i * 7919) % kEntities;
        const int tail = (i * 104729 + 1) % kEntities;
        facts += (i ? "," : "") + QByteArray("{\"status\":\"")
                + (i % 5 == 0 ? "superseded" : "active") + "\",\"head\":\"e"
                + QByteArray::number(head) + "\",\"tail\":\"e" + QByteArray::number(tail)
                + "\",\"relation\":\"rel" + QByteArray::number(i % 40)
                + "\",\"support_count\":" + QByteArray::number(i % 9)
                + ",\"distinct_session_count\":2,\"event_date\":\"2026-0"
                + QByteArray::number(1 + i % 9) + "-1" + QByteArray::number(i % 10) + "\"}";
    }
    facts += ']';
    writeAll(dir + QStringLiteral("/entity_registry.json"), registry);
    writeAll(dir + QStringLiteral("/fact_view.json"), facts);
    return registry.size() + facts.size();
}

void BM_MemoryGraphBuild(benchmark::State &state)
{
    QTemporaryDir dir;
    const qint64 bytes = writeLargeMemory(dir.path());
    double growthMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double baseMb = resetPeakMb();
        state.ResumeTiming();
        auto result = vantor::MemoryAtlasGraphBuilder::build(QUrl::fromLocalFile(dir.path()));
        if (!result.isReady())
            state.SkipWithError("the large memory did not build");
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        growthMb = std::max(growthMb, statusMb("VmHWM") - baseMb);
        state.ResumeTiming();
    }
    const double filesMb = double(bytes) / (1024.0 * 1024.0);
    state.counters["files_mb"] = filesMb;
    state.counters["peak_growth_mb"] = growthMb;
    state.counters["peak_over_files"] = filesMb > 0 ? growthMb / filesMb : 0;
}
BENCHMARK(BM_MemoryGraphBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
