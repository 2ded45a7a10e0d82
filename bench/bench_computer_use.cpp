// The strict risk scan and the activity event path, on a 1 KB event and a
// 1 MB one, beside a plain QJsonDocument parse of the same bytes: the scan
// should cost at most about twice the parse and grow linearly.

#include "core/Json.h"
#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/computeruse/RiskConfirmationCodec.h"
#include "engine/computeruse/StrictJSONScanner.h"
#include "engine/streams/DaemonEvent.h"

#include <QJsonDocument>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

#include <benchmark/benchmark.h>

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-06-15T12:00:00Z"), Qt::ISODate);

// An activity event with a live marker, padded to about `size` bytes with a
// member the reader ignores (strings with escapes, numbers, nesting).
QByteArray activityEvent(qsizetype size)
{
    QByteArray text =
            "{\"schema_version\":1,\"coordinator_instance_id\":\"c1\",\"revision\":42,"
            "\"lease_id\":\"lease-1\",\"session_id\":\"s1\",\"action_id\":\"a1\","
            "\"action_kind\":\"click\",\"lease_state\":\"active\",\"action_phase\":\"acting\","
            "\"pointer\":{\"display_id\":1,\"topology_id\":\"t\",\"topology_generation\":3,"
            "\"x\":120.5,\"y\":-40.25,\"coordinate_space\":\"quartz_global_points\"},"
            "\"consequential_risk\":{\"schema_version\":1,\"required\":true,\"kind\":\"send\","
            "\"intent_id\":\"cri_WlpaWlpaWlpaWlpaWlpaWg\",\"expires_at\":\"2025-06-15T12:04:00Z\"},"
            "\"ts\":\"2025-06-15T12:00:00Z\",\"extra\":[";
    for (int i = 0; text.size() < size - 80; ++i) {
        if (i > 0)
            text += ',';
        text += "{\"name\":\"item \\u00e9 " + QByteArray::number(i)
                + "\",\"value\":" + QByteArray::number(i * 0.25) + ",\"tags\":[\"a\",\"b\\n\"]}";
    }
    return text + "]}";
}

void setBytes(benchmark::State &state, const QByteArray &bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_QJsonDocumentParse(benchmark::State &state)
{
    const QByteArray bytes = activityEvent(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    setBytes(state, bytes);
}

void BM_StrictScan(benchmark::State &state)
{
    const QByteArray bytes = activityEvent(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::StrictJSONScanner::scanDocument(
                bytes, false, {}, QStringLiteral("consequential_risk")));
    setBytes(state, bytes);
}

void BM_ValidateActivityRiskMember(benchmark::State &state)
{
    const QByteArray bytes = activityEvent(state.range(0));
    for (auto _ : state)
        vantor::ComputerUseRiskConfirmationCodec::validateActivityRiskMemberJSON(bytes, kNow);
    setBytes(state, bytes);
}

void BM_DecodeActivityEvent(benchmark::State &state)
{
    const QByteArray bytes = activityEvent(state.range(0));
    const QString name = QStringLiteral("computer_use.activity");
    for (auto _ : state) {
        const auto event = vantor::decodeDaemonEvent(name, QByteArrayView(bytes), kNow);
        if (!event || event->kind() != vantor::DaemonEvent::Kind::ComputerUseActivity)
            state.SkipWithError("the event did not decode");
        benchmark::DoNotOptimize(event);
    }
    setBytes(state, bytes);
}

} // namespace

BENCHMARK(BM_QJsonDocumentParse)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_StrictScan)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_ValidateActivityRiskMember)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_DecodeActivityEvent)->Arg(1 << 10)->Arg(1 << 20);

namespace {

// A policy of 10,000 sorted entries (about 600 KB): the pre-scan and the full
// decode should stay within twice the strict reader's plain parse.
// BM_AppPolicyDecode is the whole read, its pre-scan included (on the parsed
// form; the policy is the engine's own form); BM_AppPolicyPreScan is the byte
// walk that documents of other shapes, and ones the reader refuses, go
// through, and BM_AppPolicyPreScanParsed the check on the parsed form alone.
// Adding the pre-scan to the decode counts it twice.
QByteArray largeAppPolicy()
{
    QByteArray text = "{\"schema_version\":1,\"revision\":9,\"entries\":[";
    for (int i = 0; i < 10000; ++i) {
        if (i > 0)
            text += ',';
        text += "{\"bundle_id\":\"com.example.app" + QByteArray::number(100000 + i)
                + "\",\"decision\":\"blocked\",\"source\":\"user\"}";
    }
    return text + "]}";
}

void BM_AppPolicyReaderParse(benchmark::State &state)
{
    const QByteArray bytes = largeAppPolicy();
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::json::parseObject(bytes));
    setBytes(state, bytes);
}

void BM_AppPolicyPreScan(benchmark::State &state)
{
    const QByteArray bytes = largeAppPolicy();
    for (auto _ : state)
        vantor::StrictJSONScanner::scanAppPolicyDocument(bytes);
    setBytes(state, bytes);
}

void BM_AppPolicyPreScanParsed(benchmark::State &state)
{
    const QByteArray bytes = largeAppPolicy();
    const vantor::json::Reader parsed = vantor::json::parseObject(bytes);
    for (auto _ : state)
        vantor::StrictJSONScanner::scanAppPolicyDocument(bytes, parsed);
    setBytes(state, bytes);
}

void BM_AppPolicyDecode(benchmark::State &state)
{
    const QByteArray bytes = largeAppPolicy();
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::decodeAppPolicySnapshot(bytes));
    setBytes(state, bytes);
}

// This thread's processor time: a neighbour that takes the core away for a
// while stops this clock, where a wall clock would charge it to one side.
std::chrono::nanoseconds threadTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The target as one figure: the pre-scan and decode of the policy over the
// reader's plain parse of the same bytes, both timed in every iteration, so
// that a neighbour slowing the machine slows both sides alike. The counter
// "x_reader_parse" is that ratio (target: at most 2).
void BM_AppPolicyDecodeOverReaderParse(benchmark::State &state)
{
    const QByteArray bytes = largeAppPolicy();
    std::chrono::nanoseconds parse {0};
    std::chrono::nanoseconds decode {0};
    for (auto _ : state) {
        // Each result is let go after its side's time is taken: what a
        // caller does with the snapshot later is not the decode's cost.
        auto start = threadTime();
        std::optional<vantor::json::Reader> reader = vantor::json::parseObject(bytes);
        benchmark::DoNotOptimize(reader);
        parse += threadTime() - start;
        reader.reset();
        start = threadTime();
        std::optional<vantor::ComputerUseAppPolicySnapshot> snapshot =
                vantor::decodeAppPolicySnapshot(bytes);
        benchmark::DoNotOptimize(snapshot);
        decode += threadTime() - start;
        snapshot.reset();
    }
    state.counters["x_reader_parse"] =
            double(decode.count()) / double(std::max<qint64>(1, parse.count()));
    state.counters["decode_ms"] = double(decode.count()) / 1e6 / double(state.iterations());
    state.counters["parse_ms"] = double(parse.count()) / 1e6 / double(state.iterations());
}

} // namespace

BENCHMARK(BM_AppPolicyReaderParse);
BENCHMARK(BM_AppPolicyPreScan);
BENCHMARK(BM_AppPolicyPreScanParsed);
BENCHMARK(BM_AppPolicyDecode);
BENCHMARK(BM_AppPolicyDecodeOverReaderParse);

BENCHMARK_MAIN();
