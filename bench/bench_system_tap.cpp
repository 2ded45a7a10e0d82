// The system-audio route's IO cycle: mixing eight 1024-frame inputs into one
// cycle (under 20 µs, no allocation) and a whole cycle handed to a sink.

#include "meeting/capture/SystemAudioTap.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace vantor::meeting;

namespace {
// Being per thread, the flag limits the count to allocations made by the thread that runs the
// benchmark loop.
thread_local bool t_tapCounting = false;
std::atomic<qint64> g_tapAllocations {0};
} // namespace

// Replaces the global operator new for the whole program, so allocations inside the mixer and the
// context are seen too. A size of 0 asks for one byte, because malloc(0) may return null and that
// would be taken for a failure.
void *operator new(std::size_t size)
{
    if (t_tapCounting)
        g_tapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
// The compiler may call this sized form instead of the plain one; both must release with free,
// since the memory came from malloc.
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Does next to nothing with a buffer, so the time measured is that of the context handing it over.
struct NullSink final : RecordingSink
{
    QCoro::Task<> prepare(PCMFormat) override { co_return; }
    void markRouteTransition(quint64) override { }
    void updateFormat(const PCMFormat &) override { }
    void append(const PCMBuffer &buffer, std::optional<CaptureTimestamp>) override
    {
        benchmark::DoNotOptimize(buffer.data(0));
    }
    void recordFailure(const TrackRecordingFailure &) override { }
};

void BM_MixEightInputs(benchmark::State &state)
{
    constexpr quint32 frames = 1024;
    SystemTapMixer mixer(frames, 8);
    std::vector<int> inputSlots;
    for (int i = 0; i < 8; ++i)
        inputSlots.push_back(*mixer.addInput());
    std::vector<float> samples(frames, 0.01f);
    std::vector<float> cycle(frames);
    // Both benchmarks share the counter, and a benchmark function may run several times. Resetting
    // it here also leaves out the setup's allocations.
    g_tapAllocations = 0;
    t_tapCounting = true;
    for (auto _ : state) {
        for (const int input : inputSlots)
            mixer.write(input, samples.data(), frames);
        mixer.mixCycle(cycle.data());
        benchmark::DoNotOptimize(cycle.data());
    }
    // Counting stops before the counters map is touched, as inserting there allocates. The figure
    // is a total over all iterations, not per cycle.
    t_tapCounting = false;
    state.counters["allocations"] = double(g_tapAllocations.load());
}
BENCHMARK(BM_MixEightInputs)->Unit(benchmark::kMicrosecond);

void BM_CycleToSink(benchmark::State &state)
{
    constexpr quint32 frames = 1024;
    SystemTapIOContext context({48000, 1, false}, frames, std::make_shared<NullSink>());
    std::vector<float> cycle(frames, 0.01f);
    const AudioTimeStamp time {0, 1,
                               AudioTimeStamp::sampleTimeValid | AudioTimeStamp::hostTimeValid};
    context.handleCycle(cycle.data(), frames, time); // the first-cycle line
    g_tapAllocations = 0;
    t_tapCounting = true;
    for (auto _ : state)
        context.handleCycle(cycle.data(), frames, time);
    t_tapCounting = false;
    state.counters["allocations"] = double(g_tapAllocations.load());
}
BENCHMARK(BM_CycleToSink)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
