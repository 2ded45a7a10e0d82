// The settings for all agents, per keystroke and per save: the unsaved-
// changes test against a snapshot with 1 MB of instructions that differ only
// in the last character (budget: under 0.5 ms) and the access list of
// 10,000 lines made into entries (budget: under 5 ms). Each benchmark reports
// its mean per iteration and fails when it exceeds its budget.
#include "app/agents/settings/GlobalAgentSettingsModel.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace vantor;
using namespace vantor::app::globalsettings;

namespace {

void checkBudget(benchmark::State &state, std::chrono::steady_clock::duration spent,
                 std::chrono::nanoseconds budget, benchmark::IterationCount minimumIterations)
{
    if (state.iterations() < minimumIterations)
        return;
    const auto mean = std::chrono::duration_cast<std::chrono::nanoseconds>(spent)
            / static_cast<qint64>(state.iterations());
    state.counters["mean_us"] = double(mean.count()) / 1000;
    if (mean > budget)
        state.SkipWithError("over budget");
}

} // namespace

// One keystroke at the end of 1 MB of instructions: the form and the
// snapshot hold separate texts, so the comparison reads all of them.
static void BM_UnsavedChanges1MB(benchmark::State &state)
{
    FormSnapshot saved;
    saved.instructions = QString(512 * 1024, u'a');
    FormSnapshot form = saved;
    form.instructions.detach();
    form.instructions[form.instructions.size() - 1] = u'b';
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool changed = !(saved == form);
        benchmark::DoNotOptimize(changed);
        spent += std::chrono::steady_clock::now() - start;
    }
    checkBudget(state, spent, std::chrono::microseconds(500), 100);
}
BENCHMARK(BM_UnsavedChanges1MB)->Unit(benchmark::kMicrosecond);

// A list of 10,000 lines with spaces, tabs, blank lines and CR LF endings.
static void BM_AccessListEntries10000(benchmark::State &state)
{
    QString text;
    for (int i = 0; i < 10000; ++i) {
        switch (i % 4) {
        case 0:
            text += u"  git status %1 \n"_qs.arg(i);
            break;
        case 1:
            text += u"\t/home/ann/projects/%1\r\n"_qs.arg(i);
            break;
        case 2:
            text += u" \n"_qs;
            break;
        default:
            text += u"*.example-%1.com\n"_qs.arg(i);
        }
    }
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<QStringList> entries = accessListEntries(text);
        benchmark::DoNotOptimize(entries->size());
        spent += std::chrono::steady_clock::now() - start;
    }
    checkBudget(state, spent, std::chrono::milliseconds(5), 20);
}
BENCHMARK(BM_AccessListEntries10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
