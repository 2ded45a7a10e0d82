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
    // Appended piece by piece: chains of + build lazily and may keep
    // references to temporaries of a conditional.
    QByteArray registry = "{\"entities\":{";
    for (int i = 0; i < kEntities; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i)
            registry.append(',');
        registry.append("\"e").append(n).append("\":{\"entity_type\":\"Type");
        registry.append(QByteArray::number(i % 12))
                .append("\",\"canonical_label\":\"Entity number ");
        registry.append(n).append("\",\"scope\":\"work\"");
        if (i % 10 == 9)
            registry.append(",\"merged_into\":\"e").append(QByteArray::number(i - 1)).append('"');
        registry.append('}');
    }
    registry.append("}}");
    QByteArray facts = "[";
    for (int i = 0; i < kFacts; ++i) {
        // In 64 bits: i * 104729 leaves the int range a fifth of the way in.
        const qint64 head = (qint64(i) * 7919) % kEntities;
        const qint64 tail = (qint64(i) * 104729 + 1) % kEntities;
        if (i)
            facts.append(',');
        facts.append("{\"status\":\"").append(i % 5 == 0 ? "superseded" : "active");
        facts.append("\",\"head\":\"e").append(QByteArray::number(head));
        facts.append("\",\"tail\":\"e").append(QByteArray::number(tail));
        facts.append("\",\"relation\":\"rel").append(QByteArray::number(i % 40));
        facts.append("\",\"support_count\":").append(QByteArray::number(i % 9));
        facts.append(",\"distinct_session_count\":2,\"event_date\":\"2026-0");
        facts.append(QByteArray::number(1 + i % 9)).append("-1").append(QByteArray::number(i % 10));
        facts.append("\"}");
    }
    facts.append(']');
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
