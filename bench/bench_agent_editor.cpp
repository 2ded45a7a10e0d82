// The agent editor's per-keystroke and per-save work: the skill picker's
// search over 2,000 installed skills with 200-character descriptions
// (budget: under 2 ms per keystroke) and the configuration patch of one save
// (13 operations) applied to a stored configuration of 200 members (budget:
// under 50 µs). Each benchmark reports its mean per iteration and fails when
// it exceeds its budget.
#include "app/agents/editor/AgentEditorForm.h"
#include "engine/agents/AgentConfigCoordinator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace vantor;
using namespace vantor::app;

namespace {

QList<SkillSummary> manySkills()
{
    QList<SkillSummary> skills;
    skills.reserve(2000);
    const QString words = u"reads writes files tables charts pages notes mail calendar code "_qs;
    for (int i = 0; i < 2000; ++i) {
        QString description;
        while (description.size() < 200)
            description += words.mid((i * 7 + description.size()) % 40, 20);
        description.truncate(200);
        skills.append(SkillSummary {u"skill-%1"_qs.arg(i, 4, 10, QChar(u'0')), description});
    }
    return skills;
}

// Fails the benchmark when its mean per iteration exceeded `budget`; the
// mean is also reported as a counter.
template<typename Clock = std::chrono::steady_clock>
void checkBudget(benchmark::State &state, typename Clock::duration spent,
                 std::chrono::nanoseconds budget, benchmark::IterationCount minimumIterations)
{
    // The first short runs only warm the caches up.
    if (state.iterations() < minimumIterations)
        return;
    const auto mean = std::chrono::duration_cast<std::chrono::nanoseconds>(spent)
            / static_cast<qint64>(state.iterations());
    state.counters["mean_us"] = double(mean.count()) / 1000;
    if (mean > budget)
        state.SkipWithError("over budget");
}

} // namespace

// One keystroke: the list is filtered again, with queries that match many,
// few and no skills, through the index the picker keeps for the list.
static void BM_SkillPickerFilter2000(benchmark::State &state)
{
    const QList<SkillSummary> skills = manySkills();
    const agenteditor::SkillSearchIndex index(skills);
    const QStringList queries {u"r"_qs,      u"re"_qs,         u"rea"_qs,
                               u"CHARTS"_qs, u" skill-19 "_qs, u"nothing matches"_qs};
    qsizetype i = 0;
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QList<SkillSummary> kept = index.filter(skills, queries[i++ % queries.size()]);
        benchmark::DoNotOptimize(kept.size());
        spent += std::chrono::steady_clock::now() - start;
    }
    checkBudget(state, spent, std::chrono::milliseconds(2), 20);
}
BENCHMARK(BM_SkillPickerFilter2000)->Unit(benchmark::kMicrosecond);

// A save's patch: cwd, tools, mcp_servers, auto_approve, watch, heartbeat
// and the seven model settings under "agent".
static void BM_AgentConfigPatchSave(benchmark::State &state)
{
    JSONValue::Object stored;
    for (int i = 0; i < 200; ++i)
        stored.insert(u"member_%1"_qs.arg(i),
                      JSONValue(JSONValue::Object {{u"value"_qs, JSONValue(qint64(i))},
                                                   {u"name"_qs, JSONValue(u"n"_qs)}}));
    const JSONValue config(stored);
    using Op = AgentConfigPatchOperation;
    const QList<Op> operations {
            Op::set({u"cwd"_qs}, JSONValue(u"/home/ann/src"_qs)),
            Op::set({u"tools"_qs},
                    JSONValue(JSONValue::Object {
                            {u"deny"_qs,
                             JSONValue(JSONValue::Array {JSONValue(u"bash"_qs),
                                                         JSONValue(u"grep"_qs)})}})),
            Op::remove({u"mcp_servers"_qs}),
            Op::set({u"auto_approve"_qs}, JSONValue(false)),
            Op::set({u"watch"_qs},
                    JSONValue(JSONValue::Array {JSONValue(
                            JSONValue::Object {{u"path"_qs, JSONValue(u"/home/ann/notes"_qs)},
                                               {u"glob"_qs, JSONValue(u"*.md"_qs)}})})),
            Op::set({u"heartbeat"_qs},
                    JSONValue(JSONValue::Object {{u"every"_qs, JSONValue(u"30m"_qs)},
                                                 {u"model"_qs, JSONValue(u"small"_qs)}})),
            Op::remove({u"agent"_qs, u"model"_qs}),
            Op::set({u"agent"_qs, u"model_tier"_qs}, JSONValue(u"large"_qs)),
            Op::set({u"agent"_qs, u"effort_tier"_qs}, JSONValue(u"xhigh"_qs)),
            Op::remove({u"agent"_qs, u"response_detail"_qs}),
            Op::set({u"agent"_qs, u"language"_qs}, JSONValue(u"日本語"_qs)),
            Op::remove({u"agent"_qs, u"max_iterations"_qs}),
            Op::remove({u"agent"_qs, u"temperature"_qs}),
    };
    std::chrono::steady_clock::duration spent {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const JSONValue patched = AgentConfigPatch::apply(operations, config);
        benchmark::DoNotOptimize(patched.isObject());
        spent += std::chrono::steady_clock::now() - start;
    }
    checkBudget(state, spent, std::chrono::microseconds(50), 1000);
}
BENCHMARK(BM_AgentConfigPatchSave)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
