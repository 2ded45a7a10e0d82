// The per-turn event loop under a fast stream: one simulated second of
// 10,000 deltas (the model's clock advances 0.1 ms per delta) through the
// loop of a turn on screen while a cloud sub-agent runs, so every delta
// carries a new activity line. Reported per second of stream: how often the
// observed status changed and how many markdown pre-parses started; the
// throttles allow about 7 and 2. Also the bounded append filling the
// 8,000,000-byte buffer in 1 KB pieces (linear: the byte count is kept), and
// the cost of parsing a full buffer's markdown, which a pre-parse pays.
#include "BenchSupport.h"

#include "chat/model/DaemonChatViewModel.h"
#include "design/markdown/ParsedMarkdown.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using vantor::DaemonChatViewModel;
using vantor::SSEEvent;

void deltasThroughTheLoop(benchmark::State &state)
{
    constexpr int deltasPerSecond = 10000;
    double statusChanges = 0;
    double preparses = 0;
    qint64 seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        vantor::platform::Defaults defaults(dir.filePath(QStringLiteral("d.ini")));
        vantor::platform::ManualClock clock;
        DaemonChatViewModel model(nullptr, nullptr, nullptr, nullptr,
                                  DaemonChatViewModel::Environment {&defaults, &clock, {}, {}});
        DaemonChatViewModel::AgentItem agent;
        agent.id = agent.name = agent.displayName = QStringLiteral("writer");
        model.setSelectedAgent(agent);
        model.setCurrentSessionID(QStringLiteral("s"));
        vantor::TurnContext turn;
        turn.agentAtSend = agent;
        turn.loopKey = turn.streamKey = QStringLiteral("session:s");
        turn.token = QUuid::createUuid();
        turn.candidateKeys = {turn.loopKey};
        model.streamRegistry()->setStreamingToken(turn.loopKey, turn.token);
        model.streamRegistry()->startPreparse(turn.loopKey, turn.token, clock.monotonicMs());
        DaemonChatViewModel::StreamingStatus status;
        status.toolStatuses.append(
                DaemonChatViewModel::ToolStatusEntry::create(QStringLiteral("cloud_delegate")));
        model.setStreamingStatus(status);
        const qint64 changesBefore = model.turnRunner()->streamingStatusUpdateCount();
        const qint64 preparsesBefore = model.turnRunner()->preparseStartCount();
        state.ResumeTiming();

        for (int i = 0; i < deltasPerSecond; ++i) {
            clock.advance(i % 10 == 0 ? 1 : 0); // 0.1 ms per delta on average
            SSEEvent event {SSEEvent::Delta {QStringLiteral("word %1 \n  > step %1\n").arg(i)}};
            auto applied = model.turnRunner()->dispatchTurnEvent(turn, std::move(event));
            benchmark::DoNotOptimize(applied);
        }

        state.PauseTiming();
        statusChanges += model.turnRunner()->streamingStatusUpdateCount() - changesBefore;
        preparses += model.turnRunner()->preparseStartCount() - preparsesBefore;
        ++seconds;
        state.ResumeTiming();
    }
    state.counters["status_changes_per_s"] = statusChanges / double(seconds);
    state.counters["preparses_per_s"] = preparses / double(seconds);
    state.counters["deltas_per_s_of_cpu"] = benchmark::Counter(
            double(deltasPerSecond) * double(seconds), benchmark::Counter::kIsRate);
}
BENCHMARK(deltasThroughTheLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void fillTheDeltaBuffer(benchmark::State &state)
{
    const QString piece(1024, QLatin1Char('x'));
    for (auto _ : state) {
        QString buffer;
        qsizetype bytes = 0;
        while (bytes < DaemonChatViewModel::deltaBufferLimit)
            DaemonChatViewModel::appendCappedText(piece, buffer, bytes);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(fillTheDeltaBuffer)->Unit(benchmark::kMillisecond);

void preparseAFullBuffer(benchmark::State &state)
{
    QString text;
    const QString paragraph = QStringLiteral(
            "## Findings\n\nThe **quarterly** numbers show [growth](https://example.org) in "
            "three regions; see `report.md`.\n\n- first point\n- second point\n\n");
    while (text.size() + paragraph.size() <= DaemonChatViewModel::deltaBufferLimit)
        text += paragraph;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::ParsedMarkdown::parse(text));
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(preparseAFullBuffer)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}
