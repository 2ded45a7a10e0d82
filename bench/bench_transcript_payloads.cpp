// The transcript's full reload: building the page's payloads of a session
// window (up to 200 messages, every tenth with a tool block of eight runs)
// and writing them as one JSON document. The writer is set beside Qt's own
// (QJsonDocument of the same members), which sorts keys, writes a
// non-finite number as null without a word and does not escape "/"; the
// figures show what writing by hand costs or saves.

#include "chat/transcript/MessagePayloadBuilder.h"
#include "chat/transcript/WebPayloads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0), Qt::UTC);

// Builds the same messages on every run. Indices ending in 9 get a tool block, so 200 messages
// hold 20 blocks with 160 runs, while a single message, index 0, has none.
QList<Message> messages(int count)
{
    QList<Message> out;
    for (int i = 0; i < count; ++i) {
        Message m;
        // Padding to twelve digits gives all ids the same length, so message size does not drift
        // with the index.
        m.id = QStringLiteral("8C1F2E3A-5B7D-4E60-9A1B-%1").arg(i, 12, 10, QLatin1Char('0'));
        m.channelID = QStringLiteral("session:8C1F2E3A-5B7D-4E60-9A1B-000000000000");
        m.author = i % 2 ? User {"agent-main", "Main", std::nullopt, false}
                         : User {"local", "You", std::nullopt, false};
        // The text holds quotes, slashes, newlines and a code fence, so the writers meet
        // characters that need escaping and not just plain runs.
        m.content = QStringLiteral("Here is what I found in /home/user/project/src: the "
                                   "\"parser\" needs a fix.\n\n```cpp\nint main() {}\n```\n")
                            .repeated(4);
        m.timestamp = t0.addSecs(i);
        if (i % 10 == 9) {
            ToolBlockSnapshot block {QStringLiteral("b%1").arg(i), {}, t0, t0.addSecs(9), {}};
            for (int t = 0; t < 8; ++t) {
                // Elapsed times rise from 0 to 1.75 seconds in steps of 0.25, so zero, whole and
                // fractional numbers all get written.
                block.tools.append({QStringLiteral("t%1").arg(t), "file_read",
                                    ToolRunStatus::completed, 0.25 * t, false,
                                    QStringLiteral("{\"path\":\"/home/user/a.txt\"}"),
                                    QString(400, u'x'), std::nullopt});
            }
            m.toolBlock = block;
        }
        out.append(m);
    }
    return out;
}

QList<WebMessagePayload> payloads(int count)
{
    const MessagePayloadBuilder builder;
    QList<WebMessagePayload> out;
    for (const Message &m : messages(count))
        out.append(builder.messagePayload(m));
    return out;
}

// Lists the members by hand, so a member added to the payload must be added here too or the two
// writers no longer do the same work. Citations, attachments, annotations and resources are
// written as empty arrays whatever the payload holds.
QJsonObject qtObject(const WebMessagePayload &p)
{
    QJsonObject o {{"id", p.id},
                   {"channelID", p.channelID},
                   {"authorID", p.authorID},
                   {"authorName", p.authorName},
                   {"content", p.content},
                   {"timestamp", p.timestamp.toString(Qt::ISODate)},
                   {"isHuman", p.isHuman},
                   {"canRetry", p.canRetry},
                   {"canBranch", p.canBranch},
                   {"citations", QJsonArray()},
                   {"approvalResolved", p.approvalResolved},
                   {"questionResolved", p.questionResolved},
                   {"attachments", QJsonArray()},
                   {"conversationAnnotations", QJsonArray()},
                   {"annotationCountLabel", p.annotationCountLabel},
                   {"resources", QJsonArray()}};
    // The key is left out altogether for a message without a tool block; it is not written as
    // null.
    if (p.toolBlock) {
        QJsonArray tools;
        // Elapsed, args and preview are dereferenced without a test, as is endedAt below. This
        // therefore suits only payloads made from messages(), which gives every run a time,
        // arguments and a 400-character text, and every block an end.
        for (const WebToolEntryPayload &e : p.toolBlock->tools) {
            tools.append(QJsonObject {{"id", e.id},
                                      {"name", e.name},
                                      {"friendlyName", e.friendlyName},
                                      {"status", e.status},
                                      {"elapsed", *e.elapsed},
                                      {"isError", e.isError},
                                      {"args", *e.args},
                                      {"preview", *e.preview}});
        }
        o.insert("toolBlock",
                 QJsonObject {{"id", p.toolBlock->id},
                              {"tools", tools},
                              {"startedAt", p.toolBlock->startedAt.toString(Qt::ISODate)},
                              {"endedAt", p.toolBlock->endedAt->toString(Qt::ISODate)},
                              {"isRunning", p.toolBlock->isRunning},
                              {"totalElapsed", p.toolBlock->totalElapsed}});
    }
    return o;
}

void buildPayloads(benchmark::State &state)
{
    // The messages are made before the loop, so only the conversion to payloads is timed.
    const QList<Message> window = messages(int(state.range(0)));
    const MessagePayloadBuilder builder;
    for (auto _ : state) {
        QList<WebMessagePayload> out;
        out.reserve(window.size());
        for (const Message &m : window)
            out.append(builder.messagePayload(m));
        benchmark::DoNotOptimize(out);
    }
}

void writePayloads(benchmark::State &state)
{
    const QList<WebMessagePayload> window = payloads(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        // The conversion to UTF-8 is timed as well, because Qt's writer below already returns
        // UTF-8 bytes; both measurements thus end at the same kind of result.
        const QByteArray utf8 = webPayloadsJSON(window).toUtf8();
        bytes = utf8.size();
        benchmark::DoNotOptimize(utf8);
    }
    // The window never changes, so the size of the last document stands for every iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void writePayloadsWithQt(benchmark::State &state)
{
    const QList<WebMessagePayload> window = payloads(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        // The object tree is rebuilt in each iteration because Qt can only write from one; its
        // cost belongs to this way of writing.
        QJsonArray array;
        for (const WebMessagePayload &p : window)
            array.append(qtObject(p));
        const QByteArray utf8 = QJsonDocument(array).toJson(QJsonDocument::Compact);
        bytes = utf8.size();
        benchmark::DoNotOptimize(utf8);
    }
    // Bytes are those of this writer's own output, which can differ in length from the other's for
    // the same window. Time per iteration is the fairer comparison.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

} // namespace

// One message shows the fixed cost without any tool block; 200 is the full window.
BENCHMARK(buildPayloads)->Arg(1)->Arg(200);
BENCHMARK(writePayloads)->Arg(1)->Arg(200);
BENCHMARK(writePayloadsWithQt)->Arg(1)->Arg(200);
BENCHMARK_MAIN();
