/*
 * Builds a synthetic session file in memory, writes it to a temporary home and times how long the
 * history takes to return the newest 200 messages. Two benchmarks share one loader: one file is
 * bounded by bytes, the other by turns. Each file is generated and written once, before timing
 * starts, so the timed loop holds just the load and its check. Memory is reported beside the time
 * as process-wide peaks, which carry over from one benchmark to the next.
 */
#include "engine/history/SessionHistory.h"
#include "platform/AtomicFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace {

constexpr qint64 kTargetBytes = 50LL * 1024 * 1024;

// Linux gives ru_maxrss in KiB, hence the division by 1024. It is a high-water mark that never
// falls, so a load shows up in it only where it exceeds every earlier peak.
double peakRssMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A long working session: questions, replies with tool calls, and tool
// results of a few kilobytes each, until the file holds about `targetBytes`
// or `maxTurns` turns of four messages.
QByteArray bigSessionFile(qint64 targetBytes = kTargetBytes, int maxTurns = INT_MAX)
{
    // 20 bytes repeated 150 times make a 3,000-byte tool result, the bulk of each turn.
    const QByteArray output = QByteArray("line of tool output ").repeated(150);
    QByteArray messages;
    QByteArray meta;
    // The cast comes before the multiplication because the default INT_MAX turns times 3300 would
    // overflow an int.
    messages.reserve(std::min<qint64>(targetBytes, qint64(maxTurns) * 3300) + 65536);
    int turn = 0;
    // Only the messages count towards the target; the metadata comes on top.
    while (messages.size() < targetBytes && turn < maxTurns) {
        const QByteArray n = QByteArray::number(turn);
        const QByteArray stamp = "{\"timestamp\":\"2025-03-01T09:30:15.250Z\"},";
        messages += "{\"role\":\"user\",\"content\":\"Question number " + n
                + " about the build\"},"
                  "{\"role\":\"assistant\",\"content\":[{\"type\":\"text\",\"text\":\"Checking "
                + n + "\"},{\"type\":\"tool_use\",\"id\":\"call-" + n
                + "\",\"name\":\"bash\",\"input\":{\"command\":\"make -j8 target" + n
                + "\",\"timeout\":30}}]},"
                  "{\"role\":\"user\",\"content\":[{\"type\":\"tool_result\",\"tool_use_id\":"
                  "\"call-"
                + n + "\",\"content\":\"" + output
                + "\"}]},"
                  "{\"role\":\"assistant\",\"content\":\"Build "
                + n + " is done.\"},";
        // One stamp for each of the turn's four messages keeps both arrays the same length.
        meta += stamp + stamp + stamp + stamp;
        ++turn;
    }
    // Drops the trailing comma of each array, which JSON does not allow.
    messages.chop(1);
    meta.chop(1);
    return "{\"id\":\"big\",\"title\":\"Big session\",\"created_at\":\"2025-03-01T09:30:15Z\","
           "\"updated_at\":\"2025-03-02T09:30:15Z\",\"messages\":["
            + messages + "],\"message_meta\":[" + meta + "]}";
}

void loadNewest200(benchmark::State &state, const QByteArray &body)
{
    QTemporaryDir home;
    qint64 fileBytes = 0;
    {
        const QByteArray &bytes = body;
        fileBytes = bytes.size();
        vantor::platform::writeFileAtomically(home.filePath(QStringLiteral("sessions/big.json")),
                                              bytes);
    }
    // The caller's body stays in memory during the loads, so this baseline already includes it.
    const double rssBefore = peakRssMb();
    const vantor::SessionHistory history(home.path());
    vantor::SessionHistory::WindowArguments window;
    window.limit = 200;
    window.includeDeliverables = true;
    qint64 total = 0;
    for (auto _ : state) {
        const auto result =
                history.loadMessagesBlocking(QStringLiteral("big"), std::nullopt, window);
        if (result.messages.size() != 200)
            state.SkipWithError("window is not 200 messages");
        total = result.totalCount;
        benchmark::DoNotOptimize(result);
    }
    state.counters["file_mb"] = double(fileBytes) / (1024.0 * 1024.0);
    state.counters["transcript_messages"] = double(total);
    state.counters["peak_rss_mb_before_load"] = rssBefore;
    state.counters["peak_rss_mb"] = peakRssMb();
}
void BM_LoadNewest200Of50MB(benchmark::State &state)
{
    loadNewest200(state, bigSessionFile());
}
BENCHMARK(BM_LoadNewest200Of50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window benchmark's long conversation: 10,000 messages, about 7.5 MB.
void BM_LoadNewest200Of10kMessages(benchmark::State &state)
{
    // The turn limit ends this file first: 2,500 turns of four messages give 10,000.
    loadNewest200(state, bigSessionFile(kTargetBytes, 2500));
}
BENCHMARK(BM_LoadNewest200Of10kMessages)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
