/*
 * Times three depths of handling a server-sent event stream: parsing alone, parsing with decoding
 * into daemon events, and parsing with decoding into turn events that go into a bounded buffer.
 * The bodies are built in memory before the timed loops, and each iteration starts with a new
 * parser stream and an empty list, so no state carries over. All three send their body through
 * feedInChunks. Each then checks its count against kEvents, so a run that loses records ends in an
 * error and not in a flattering time.
 */
#include "core/SSEParser.h"
#include "engine/client/DaemonClient.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/TurnStream.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

namespace {

// Sets the number of records built, the space reserved, the count expected back and the items
// reported, so these stay in step.
constexpr int kEvents = 100000;

// A recorded-like stream of reply deltas, fed in network-sized chunks.
QByteArray deltaStream()
{
    QByteArray body;
    for (int i = 0; i < kEvents; ++i) {
        body += "id: " + QByteArray::number(i) + "\n";
        body += "event: delta\n";
        // The raw literals leave the JSON string open around the number: for 7 the line reads
        // data: {"text":"token 7 of the reply"}. The two newlines come from an ordinary literal,
        // and the blank line they make ends the record.
        body += R"(data: {"text":"token )" + QByteArray::number(i)
                + R"( of the reply"})"
                  "\n\n";
    }
    return body;
}

QByteArray assistantTextStream()
{
    QByteArray body;
    for (int i = 0; i < kEvents; ++i) {
        body += "id: " + QByteArray::number(i) + "\n";
        body += "event: assistant_text\n";
        body += R"(data: {"text":"token )" + QByteArray::number(i)
                + R"( of the reply","agent":"main","session_id":"s-1"})"
                  "\n\n";
    }
    return body;
}

void feedInChunks(vantor::SSEParser::Stream &stream, const QByteArray &body,
                  QList<vantor::SSEParser::Event> &out)
{
    // Cuts fall wherever 16 KiB ends, not between records, so the parser also has to carry a
    // partial record from one feed to the next.
    constexpr qsizetype kChunk = 16 * 1024;
    for (qsizetype i = 0; i < body.size(); i += kChunk)
        stream.feed(QByteArrayView(body).sliced(i, std::min(kChunk, body.size() - i)), out);
    stream.finish(out);
}

} // namespace

static void BM_ParseDeltaStream(benchmark::State &state)
{
    const QByteArray body = deltaStream();
    for (auto _ : state) {
        vantor::SSEParser::Stream stream;
        QList<vantor::SSEParser::Event> events;
        events.reserve(kEvents);
        feedInChunks(stream, body, events);
        if (events.size() != kEvents)
            state.SkipWithError("wrong event count");
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseDeltaStream)->Unit(benchmark::kMillisecond);

// Parsing and decoding as the global stream does for each event.
static void BM_ParseAndDecodeGlobalStream(benchmark::State &state)
{
    const QByteArray body = assistantTextStream();
    // Read once, so the loop times decoding and not the system clock.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        vantor::SSEParser::Stream stream;
        QList<vantor::SSEParser::Event> events;
        events.reserve(kEvents);
        feedInChunks(stream, body, events);
        qsizetype decoded = 0;
        for (const auto &event : events)
            decoded += vantor::decodeDaemonEvent(event.event, event.data, now).has_value();
        if (decoded != kEvents)
            state.SkipWithError("wrong decoded count");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ParseAndDecodeGlobalStream)->Unit(benchmark::kMillisecond);

// A turn's reply stream as its reader handles it: parse, decode every record
// into a turn event and add it to the consumer's bounded buffer.
static void BM_ParseAndDecodeTurnStream(benchmark::State &state)
{
    const QByteArray body = deltaStream();
    for (auto _ : state) {
        vantor::SSEParser::Stream stream;
        QList<vantor::SSEParser::Event> records;
        records.reserve(kEvents);
        feedInChunks(stream, body, records);
        vantor::SSEEventStream events(vantor::DaemonClient::streamRetentionLimit);
        qsizetype decoded = 0;
        for (const auto &record : records) {
            std::optional<vantor::SSEEvent> event =
                    vantor::DaemonClient::decodeStreamEvent(record.event, record.data);
            // A record that does not decode is left uncounted and shows up as a mismatch after the
            // loop.
            if (!event)
                continue;
            ++decoded;
            vantor::DaemonClient::yieldRetainingCritical(
                    events, std::move(*event), vantor::DaemonClient::streamRetentionLimit);
        }
        // Nothing consumes the buffer, so of the 100,000 events added only 4,096 are expected to
        // remain. The number is written out here and does not follow streamRetentionLimit.
        if (decoded != kEvents || events.bufferedCount() != 4096)
            state.SkipWithError("wrong decoded count");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseAndDecodeTurnStream)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
