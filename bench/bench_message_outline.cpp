// The conversation outline's turns of a long conversation: 10,000 messages,
// each user message followed by a tool message and two replies (the last
// one shown). Derived on every change of the list, so it must stay well
// under 2 ms.
#include "chat/outline/MessageOutline.h"

#include <benchmark/benchmark.h>

namespace {

QList<vantor::Message> outlineConversation(int size)
{
    QList<vantor::Message> list;
    list.reserve(size);
    for (int i = 0; i < size; ++i) {
        vantor::Message m;
        m.id = QStringLiteral("session-%1").arg(i);
        m.author.id = i % 4 == 0 ? QStringLiteral("local") : QStringLiteral("agent-main");
        if (i % 4 == 1)
            m.toolBlock = vantor::ToolBlockSnapshot {};
        else
            m.content = QStringLiteral("Message %1 with a few words of text").arg(i);
        list.append(m);
    }
    return list;
}

void BM_OutlineTurns(benchmark::State &state)
{
    const QList<vantor::Message> messages = outlineConversation(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::MessageOutline::turns(messages));
}
BENCHMARK(BM_OutlineTurns)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
