// Markdown hot paths: parsing one large reply, and preparing a history window
// of messages through the cache (parsed on the thread pool).
#include "design/markdown/MarkdownCache.h"
#include "design/markdown/ParsedMarkdown.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Repeats the unit until the text has at least the asked size, so it may overshoot by up to one
// unit. The size is counted in UTF-16 units, not encoded bytes.
QString reply(qsizetype bytes)
{
    const QString unit =
            u"## Heading\n\nSome *emphasis*, **strong**, `code` and a "
            u"[link](https://e.example/x).\n\n- item one\n- item two\n\n1. first\n"
            u"2. second\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n```cpp\nint x = 1;\n```\n\n"
            u"> quoted line\n\n"_qs;
    QString text;
    while (text.size() < bytes)
        text += unit;
    return text;
}

void parseOneMegabyteReply(benchmark::State &state)
{
    const QString text = reply(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::ParsedMarkdown::parse(text));
}
BENCHMARK(parseOneMegabyteReply)->Unit(benchmark::kMillisecond);

void prepare200Messages(benchmark::State &state)
{
    int argc = 0;
    // waitFor() below runs a local event loop, which needs an application object, and
    // BENCHMARK_MAIN creates none.
    QCoreApplication app(argc, nullptr);
    const QString text = reply(2000);
    for (auto _ : state) {
        // A new cache each time, so no message is already prepared.
        vantor::MarkdownCache cache;
        QList<vantor::MessageCacheEntry> entries;
        for (int i = 0; i < 200; ++i)
            entries.append({u"m"_qs + QString::number(i), text});
        // Blocks until the preparation has finished, so the work on the pool's threads counts in
        // the wall time.
        QCoro::waitFor(cache.prepare(std::move(entries)));
    }
}
BENCHMARK(prepare200Messages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
