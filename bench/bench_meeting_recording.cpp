// The meeting track path: the capture side's hand-off (tryEnqueue), the
// writer loop over an hour of audio, and conversion of 44.1 kHz buffers.

#include "meeting/recording/BoundedAudioQueue.h"
#include "meeting/recording/CAFTrackWriter.h"
#include "meeting/recording/CaptureAccounting.h"
#include "meeting/recording/TrackRecorder.h"
#include "support/WaitTask.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <thread>
#include <time.h>
#include <vector>

using namespace vantor::meeting;

// ---- allocation counting: only calls made while a thread counts

namespace {
// Per thread, so a producer switches counting on for its own calls only. The total below is shared
// by all threads and therefore atomic.
thread_local bool t_counting = false;
std::atomic<qint64> g_allocations {0};
} // namespace

// Replaces the global operator for the whole program. The default new[] forwards here, so arrays
// are counted too, but memory taken straight from malloc is not. A size of 0 becomes 1 because
// malloc(0) may return null, which must not be taken for a failure.
void *operator new(std::size_t size)
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Has to release with free, as the memory comes from malloc above. The sized form below is
// replaced as well, so both kinds of delete match.
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The phase follows from first, the position of the buffer's first frame in the whole signal, so
// consecutive buffers continue one 440 Hz wave without a jump.
PCMBuffer sine(const PCMFormat &format, quint32 frames, qint64 first)
{
    auto buffer = PCMBuffer::create(format, frames);
    buffer->setFrameLength(frames);
    for (quint32 i = 0; i < frames; ++i) {
        const auto v = float(
                0.5 * std::sin(2 * std::numbers::pi * 440 * double(first + i) / format.sampleRate));
        for (int c = 0; c < format.channelCount; ++c) {
            // Interleaved samples share plane 0: in stereo, frame 3 of channel 1 lands at 3 * 2 +
            // 1 = 7. Otherwise each channel has its own plane, indexed by frame.
            if (format.interleaved)
                buffer->data(0)[i * quint32(format.channelCount) + quint32(c)] = v;
            else
                buffer->data(c)[i] = v;
        }
    }
    // The explicit move is needed, since *buffer is not a local variable that the return would
    // move by itself.
    return std::move(*buffer);
}

// Processor time of the calling thread alone, without time spent waiting. Two readings can only be
// subtracted when both come from the same thread.
double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Two producers enqueue 48 kHz mono chunks of 480 frames (1920 bytes) into the
// track queue while nobody dequeues: the first 300 fit the 3 s budget, the
// rest are refused. Every call is timed on its own.
void BM_TryEnqueueStalledConsumer(benchmark::State &state)
{
    using Queue = BoundedAudioQueue<CapturedAudioChunk, std::optional<TrackCaptureSnapshot>>;
    constexpr int rounds = 50;
    constexpr int callsPerProducer = 2000;
    // Must exceed what one producer can get accepted. The queue takes 576,000 / 1,920 = 300 chunks
    // in all, so even if one producer wins every place, its index stops at 300, within its 320
    // chunks.
    constexpr int pool = 320;
    std::vector<qint64> latencies;
    latencies.reserve(size_t(rounds) * 2 * callsPerProducer);
    qint64 accepted = 0;
    g_allocations = 0;

    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            Queue queue(1024, 576000);
            std::vector<CapturedAudioChunk> chunks[2];
            std::vector<qint64> timings[2];
            // The chunks and the timing slots are made before the producers start, so neither
            // their allocations nor their cost fall into the counted section.
            for (auto &c : chunks) {
                c.reserve(pool);
                for (int i = 0; i < pool; ++i)
                    c.push_back(CapturedAudioChunk {AudioChunkMeta {TrackSource::mic, quint64(i), 0,
                                                                    i * 480, 480, std::nullopt},
                                                    0, sine({48000, 1, false}, 480, i * 480)});
            }
            for (auto &t : timings)
                t.resize(callsPerProducer);
            std::atomic<int> ready {0};
            std::atomic<qint64> taken {0};
            auto producer = [&](int index) {
                size_t next = 0;
                ready.fetch_add(1);
                // Spins until both producers are here, so that they contend for the queue from the
                // first call.
                while (ready.load() < 2) { }
                t_counting = true;
                for (int call = 0; call < callsPerProducer; ++call) {
                    const auto start = std::chrono::steady_clock::now();
                    const bool ok = queue.tryEnqueue(std::move(chunks[index][next]), 1920);
                    const auto end = std::chrono::steady_clock::now();
                    timings[index][size_t(call)] =
                            std::chrono::duration_cast<std::chrono::nanoseconds>(end - start)
                                    .count();
                    // Moves on only after an accepted chunk. A refused call offers the same
                    // element again, so the refusals use up no chunks.
                    if (ok)
                        ++next;
                }
                t_counting = false;
                taken.fetch_add(qint64(next));
            };
            std::thread a(producer, 0);
            std::thread b(producer, 1);
            a.join();
            b.join();
            accepted += taken;
            for (auto &t : timings)
                latencies.insert(latencies.end(), t.begin(), t.end());
        }
    }
    std::sort(latencies.begin(), latencies.end());
    // Takes the sorted value at the truncated index q * (n - 1). With 50 * 2 * 2,000 = 200,000
    // timings, 0.99 gives 197,999.01 and so index 197,999. The list must not be empty.
    const auto at = [&](double q) {
        return double(latencies[size_t(q * double(latencies.size() - 1))]);
    };
    state.counters["calls"] = double(latencies.size());
    state.counters["accepted"] = double(accepted);
    state.counters["p50_ns"] = at(0.50);
    state.counters["p99_ns"] = at(0.99);
    state.counters["max_ns"] = at(1.0);
    state.counters["allocations"] = double(g_allocations.load());
    if (g_allocations.load() != 0)
        state.SkipWithError("tryEnqueue allocated");
}
BENCHMARK(BM_TryEnqueueStalledConsumer)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counts the frames the writer loop has written and the writer thread's
// processing (CPU) time, which it reads when the loop closes the file.
class TimedWriter final : public TrackPCMWriting
{
public:
    // Takes the first CPU reading here and the second in close(), so both have to run on the same
    // thread. The two references point at variables of the benchmark, which must outlive this
    // writer.
    TimedWriter(std::unique_ptr<TrackPCMWriting> inner, std::atomic<qint64> &written,
                double &cpuSeconds)
        : m_inner(std::move(inner))
        , m_written(written)
        , m_cpuSeconds(cpuSeconds)
        , m_start(threadCpuSeconds())
    {
    }
    quint32 write(const PCMBuffer &buffer, qint64 expected) override
    {
        const quint32 n = m_inner->write(buffer, expected);
        // Adds one per buffer, whatever number of frames was written, because the producer
        // compares this count with its buffer index. The release pairs with the producer's
        // acquire.
        m_written.fetch_add(1, std::memory_order_release);
        return n;
    }
    void writeSilence(qint64 frames) override { m_inner->writeSilence(frames); }
    void close() override
    {
        m_inner->close();
        // Read after the inner writer has closed, so the work of finishing the file is included.
        m_cpuSeconds = threadCpuSeconds() - m_start;
    }

private:
    std::unique_ptr<TrackPCMWriting> m_inner;
    std::atomic<qint64> &m_written;
    double &m_cpuSeconds;
    double m_start;
};

// One hour of 48 kHz mono in 10 ms buffers through a track recorder into a
// CAF file. The producer keeps the queue from overflowing, so every chunk is
// written; the figure is the writer thread's processing time.
void BM_WriterLoopOneHour(benchmark::State &state)
{
    // 360,000 buffers of 10 ms are 3,600 s, one hour.
    constexpr qint64 buffers = 360000;
    QTemporaryDir dir;
    const PCMBuffer buffer = sine({48000, 1, false}, 480, 0);
    double cpuSeconds = 0;
    std::atomic<qint64> written {0};
    for (auto _ : state) {
        written = 0;
        TrackRecorderConfiguration config;
        config.fileURL = QUrl::fromLocalFile(dir.filePath(QStringLiteral("mic.caf")));
        config.writerFactory = [&](const QUrl &url, const PCMFormat &format) {
            return std::make_unique<TimedWriter>(makeCAFTrackWriter(url, format), written,
                                                 cpuSeconds);
        };
        TrackRecorder recorder(std::move(config));
        vantor::test::wait(recorder.prepare({48000, 1, false}));
        for (qint64 i = 0; i < buffers; ++i) {
            // Waits while more than 200 buffers are unwritten, which bounds the backlog at about 2
            // s of audio. Without the wait the producer, which only hands over a ready buffer,
            // could run far ahead of the writer.
            while (i - written.load(std::memory_order_acquire) > 200)
                std::this_thread::yield();
            // Both parts of the timestamp advance in step, 10,000,000 ns and 480 frames per
            // buffer, so the stream has no gaps: buffer 100 is at 1 s and frame 48,000.
            recorder.append(buffer, CaptureTimestamp {quint64(i) * 10000000, i * 480});
        }
        const TrackRecording recording =
                vantor::test::wait(recorder.finish(recorder.stop(std::nullopt)));
        if (!recording.usable || recording.clock.totalFrames != buffers * 480)
            state.SkipWithError("the hour was not recorded whole");
    }
    state.counters["writer_cpu_s"] = cpuSeconds;
    state.counters["audio_s"] = double(buffers) / 100;
}
// The writing happens on another thread, so wall time is reported in place of the calling thread's
// CPU time. One iteration already covers the full hour.
BENCHMARK(BM_WriterLoopOneHour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// 441-frame buffers of 44.1 kHz stereo, each written as 480 frames: one
// conversion context serves the whole run.
void BM_Convert441At44k(benchmark::State &state)
{
    QTemporaryDir dir;
    const PCMFormat format {44100, 2, true};
    // 100 buffers of 441 frames make exactly one second, which holds 440 whole periods of the
    // tone. Going from the last buffer back to the first therefore continues the wave smoothly.
    std::vector<PCMBuffer> input;
    for (int i = 0; i < 100; ++i)
        input.push_back(sine(format, 441, qint64(i) * 441));
    CAFTrackWriter writer(QUrl::fromLocalFile(dir.filePath(QStringLiteral("system.caf"))), format);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer.write(input[next], 480));
        next = (next + 1) % input.size();
    }
    state.counters["converters_built"] = writer.convertersBuilt();
    state.SetItemsProcessed(state.iterations());
    // A second converter would mean that the measured writes include set-up cost, so the run is
    // marked as failed.
    if (writer.convertersBuilt() != 1)
        state.SkipWithError("the converter was rebuilt");
    writer.close();
}
BENCHMARK(BM_Convert441At44k);

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}
