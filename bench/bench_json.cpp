/*
 * Times three JSON helpers on small fixed inputs: parsing an engine date, reading a session-like
 * object and converting a name to snake case.
 */
#include "core/Json.h"

#include <benchmark/benchmark.h>

static void BM_EngineDate(benchmark::State &state)
{
    const QString text = QStringLiteral("2025-01-02T03:04:05.678Z");
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::json::parseEngineDate(text));
}
BENCHMARK(BM_EngineDate);

static void BM_ReadSessionLikeObject(benchmark::State &state)
{
    // The two raw literals join into one object. Its updated_at has no fraction, unlike the date
    // in BM_EngineDate.
    const QByteArray body =
            R"({"id":"s-1","agent":"main","title":"Plan a trip","msg_count":42,)"
            R"("created_at":"2025-01-02T03:04:05.678Z","updated_at":"2025-01-02T03:04:06Z"})";
    for (auto _ : state) {
        // Parsing sits inside the loop, so the figure covers it and three field reads.
        const vantor::json::Reader r(vantor::json::parseObject(body));
        benchmark::DoNotOptimize(r.string(u"id"));
        benchmark::DoNotOptimize(r.int64(u"msg_count"));
        benchmark::DoNotOptimize(r.engineDate(u"updated_at"));
    }
}
BENCHMARK(BM_ReadSessionLikeObject);

static void BM_SnakeCase(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::json::toSnakeCase(u"consumerCapabilitiesURLValue"));
}
BENCHMARK(BM_SnakeCase);

BENCHMARK_MAIN();
