// The native message list: estimating 10,000 mixed messages (CJK, 3,000-byte
// bodies, 20-block markdown) must stay under 20 ms, since the table asks for
// every row's height; measuring a 20-block message again at a new width
// reuses its layouts and must stay under 2 ms.
#include "chat/messagelist/MarkdownBlocksView.h"
#include "chat/messagelist/MessageHeightEstimate.h"

#include "BenchSupport.h"

#include <QGuiApplication>

namespace {

// Builds four rounds of five blocks (heading, paragraph, list, code fence, table), 20 in all.
QString twentyBlocks()
{
    QStringList blocks;
    for (int i = 0; i < 4; ++i) {
        blocks << QStringLiteral("## Section %1").arg(i)
               << QStringLiteral("A paragraph with **bold** and *italic* words and a "
                                 "[link](https://example.org/%1).")
                          .arg(i)
               << QStringLiteral("- one\n- two\n- three")
               << QStringLiteral("```cpp\nint x = %1;\nreturn x;\n```").arg(i)
               << QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |");
    }
    // The blank line keeps neighbours apart: after a single newline, the list's last item would
    // not be closed off from what follows.
    return blocks.join(QStringLiteral("\n\n"));
}

// Parallel lists: rendered[i] belongs to messages[i] and is nullopt for a message without
// markdown, so both must grow together.
struct MixedConversation
{
    QList<vantor::Message> messages;
    QList<std::optional<vantor::ParsedMarkdown>> rendered;
};

// Kinds follow i % 4, so 10,000 messages hold 2,500 of each. Authors follow i % 2, so the CJK and
// short texts are "local" and the long and markdown ones "agent-a".
MixedConversation mixedConversation(int size)
{
    MixedConversation c;
    // Parsed once, ahead of the timed loop, so the figure holds estimating alone.
    const vantor::ParsedMarkdown markdown = vantor::ParsedMarkdown::parse(twentyBlocks());
    const QString cjk = QString(400, QChar(0x4E2D));
    const QString long3000 = QString(3000, u'x');
    for (int i = 0; i < size; ++i) {
        vantor::Message m;
        m.id = QStringLiteral("m%1").arg(i);
        m.author.id = i % 2 == 0 ? QStringLiteral("local") : QStringLiteral("agent-a");
        std::optional<vantor::ParsedMarkdown> parsed;
        switch (i % 4) {
        case 0:
            m.content = cjk;
            break;
        case 1:
            m.content = long3000;
            break;
        case 2:
            m.content = QStringLiteral("A short line of text");
            break;
        default:
            m.content = markdown.source;
            parsed = markdown;
        }
        c.messages.append(m);
        c.rendered.append(parsed);
    }
    return c;
}

void BM_EstimateMixedMessages(benchmark::State &state)
{
    const MixedConversation c = mixedConversation(int(state.range(0)));
    for (auto _ : state) {
        double total = 0;
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            vantor::MessageHeightEstimate::Inputs inputs;
            // Inputs gets pointers into c, which is const and outlives the loop, so they stay
            // valid.
            inputs.message = &c.messages.at(i);
            inputs.tableWidth = 820;
            inputs.rendered = c.rendered.at(i) ? &*c.rendered.at(i) : nullptr;
            total += vantor::MessageHeightEstimate::estimatedHeight(inputs);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_EstimateMixedMessages)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RemeasureAtNewWidth(benchmark::State &state)
{
    vantor::MarkdownBlocksView view;
    view.setBlocks(vantor::ParsedMarkdown::parse(twentyBlocks()).blocks);
    double width = 600;
    // This first measuring happens untimed, and the count is taken after it, so layouts made here
    // are left out of the counter.
    view.fittingHeight(width);
    const qsizetype made = view.layoutsCreated();
    for (auto _ : state) {
        // Each pass must ask for a width other than the last one: 600 from above, then 601, 600,
        // 601.
        width = width == 600 ? 601 : 600;
        benchmark::DoNotOptimize(view.fittingHeight(width));
    }
    // Summed over all passes; 0 means that each one reused the existing layouts.
    state.counters["layoutsMade"] = double(view.layoutsCreated() - made);
}
BENCHMARK(BM_RemeasureAtNewWidth)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication<QGuiApplication>(argc, argv);
}
