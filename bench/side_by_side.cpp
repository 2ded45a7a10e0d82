// The side-by-side set: the project's decoding paths and the parsers a user
// would otherwise pick, on the same bytes with the same chunking. Prints one
// "RESULT <workload> <variant> <nanoseconds>" line per measurement (the best
// of several runs); scripts/bench adds the Node peer and prints the ratios.
//
//   bench_side_by_side --write-inputs DIR   writes the stream bodies for the Node peer
//   bench_side_by_side [FILTER]             runs the workloads whose name contains FILTER
//   bench_side_by_side --floor-open FILE    times the simdjson floor's open of FILE
#include "core/Json.h"
#include "core/SSEParser.h"
#include "design/markdown/ParsedMarkdown.h"
#include "engine/client/DaemonClient.h"
#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/history/SessionHistory.h"
#include "engine/streams/DaemonEvent.h"
#include "engine/streams/TurnStream.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The number of records in each generated body and of objects in the reader set. The stream checks
// compare their counts with it, so a lost or extra event aborts the run.
constexpr int kEvents = 100000;
// Bytes handed over per feed. Each record of the global body is longer than 64 bytes, so the
// smallest size makes the parser carry partial records from one feed to the next.
const QList<qsizetype> kChunks {64, 1024, 4096, 16384, 0}; // 0: the whole body at once

// Gives the last part of a workload's name: 4096 becomes "4096" as in sse/4096, and 0 becomes
// "whole" as in sse/whole.
QString chunkName(qsizetype chunk)
{
    return chunk == 0 ? u"whole"_qs : QString::number(chunk);
}

// Best of `runs` timings of `work`, in nanoseconds.
double bestOf(int runs, const std::function<void()> &work)
{
    // Far above a real timing, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        best = std::min(best, ns);
    }
    return best;
}

// The same for two sides measured in one process, their runs alternating:
// a neighbour that slows the core for a while slows both alike, instead of
// whichever side ran then.
std::pair<double, double> bestOfAlternating(int runs, const std::function<void()> &first,
                                            const std::function<void()> &second)
{
    double a = 1e300;
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        // bestOf with one run is a single timing, so the order is first, second, first, second,
        // and the minimum is kept here for each side.
        a = std::min(a, bestOf(1, first));
        b = std::min(b, bestOf(1, second));
    }
    return {a, b};
}

// The value is mostly nanoseconds, but the session memory lines pass a ratio scaled by 1000,
// because the format prints whole numbers.
void report(const QString &workload, const char *variant, double value)
{
    std::printf("RESULT %s %s %.0f\n", qPrintable(workload), variant, value);
    // Output to a pipe is buffered in blocks. Flushing each line hands on the results already
    // measured even if a later qFatal aborts the process.
    std::fflush(stdout);
}

// --- Stream bodies --------------------------------------------------------------

// The global stream as the engine writes it: a mix of the frequent events,
// snake_case keys.
QByteArray globalStream()
{
    QByteArray body;
    // Reserves 22 MB up front to spare most regrowth. It is only a capacity, so the body may end
    // up shorter or longer.
    body.reserve(kEvents * 220);
    for (int i = 0; i < kEvents; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray name;
        QByteArray data;
        // The remainder fixes the mix: of 100,000 events, 40,000 are assistant_text, 20,000 are
        // tool_status, and message_received, usage, notification and work_plan.updated get 10,000
        // each.
        switch (i % 10) {
        case 0:
        case 2:
        case 4:
        case 6:
            name = "assistant_text";
            data = R"({"text":"token )" + n
                    + R"( of the reply","agent":"main","session_id":"s-1"})";
            break;
        case 1:
        case 5:
            name = "tool_status";
            data = R"({"tool":"bash","status":"running","elapsed":1.5,"is_error":false,)"
                   R"("args":"ls -la","preview":"total 0","tool_use_id":"call-)"
                    + n + R"(","session_id":"s-1"})";
            break;
        case 3:
            name = "message_received";
            data = R"({"agent":"main","source":"slack","sender":"ann","session_id":"s-1",)"
                   R"("message_id":"m-)"
                    + n + R"(","text":"hello )" + n + R"(","queued":false})";
            break;
        case 7:
            name = "usage";
            data = R"({"input_tokens":1200,"output_tokens":345,"cache_read_tokens":10,)"
                   R"("cache_write_tokens":0,"cost_usd":0.0123,"llm_calls":2,"model":"m-large",)"
                   R"("session_id":"s-1"})";
            break;
        case 8:
            name = "notification";
            data = R"({"title":"Done","body":"Task )" + n
                    + R"( finished","session_id":"s-1","agent":"main","source":"cron","sound":true})";
            break;
        // Only remainder 9 gets here. The event number serves as the plan's revision, written as a
        // JSON number and not as a string.
        default:
            name = "work_plan.updated";
            data = R"({"session_id":"s-1","plan_id":"p-1","run_id":"r-1","revision":)" + n
                    + R"(,"lifecycle":"active","steps":[{"content":"Step one","status":"completed"},)"
                      R"({"content":"Step two","status":"in_progress"}],)"
                      R"("updated_at":"2025-01-02T03:04:05Z","completed":1,"total":2})";
            break;
        }
        // The empty line after the data is what ends a server-sent event, so the last record needs
        // it as much as the others.
        body += "id: " + n + "\nevent: " + name + "\ndata: " + data + "\n\n";
    }
    return body;
}

// A turn's reply: deltas.
QByteArray turnStream()
{
    QByteArray body;
    body.reserve(kEvents * 64);
    for (int i = 0; i < kEvents; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Record 7 carries the id 7, the event name delta and the data {"text":"token 7 of the
        // reply"}.
        body += "id: " + n + "\nevent: delta\ndata: " + R"({"text":"token )" + n
                + R"( of the reply"})" + "\n\n";
    }
    return body;
}

// The relay's run-event stream: ids and data lines, no event names (the
// relay's dialect names them "message").
QByteArray remoteStream()
{
    QByteArray body;
    body.reserve(kEvents * 160);
    for (int i = 0; i < kEvents; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The number appears three times: as the stream's id, as the numeric event_id inside the
        // JSON, and in the payload's text.
        body += "id: " + n
                + "\ndata: " + R"({"host_id":"h1","type":"delta","run_id":"r-1","event_id":)" + n
                + R"(,"payload":{"text":"token )" + n + R"( of the reply"}})" + "\n\n";
    }
    return body;
}

// The body through the parser in chunks, each event handed to `sink` as the
// parser completes it (as the turn stream reads its body, without ids).
template<typename Sink>
void feedInChunks(const QByteArray &body, qsizetype chunk, Sink &&sink,
                  vantor::SSEParser::Stream::Ids ids = vantor::SSEParser::Stream::Ids::Keep)
{
    // One parser serves the whole body, since a record may begin in one chunk and end in a later
    // one. It is built anew per call, so a timed run inherits nothing from the run before.
    vantor::SSEParser::Stream stream(ids);
    // The parser offers the event as an rvalue, but the named parameter is an lvalue, so the sink
    // sees it by reference and nothing is moved out here.
    const vantor::SSEParser::Stream::EventSink onEvent = [&](vantor::SSEParser::Event &&event) {
        sink(event);
    };
    // Chunk 0 becomes the body's full size, giving a single feed. An empty body would make the
    // step 0, but then the loop below is not entered at all.
    const qsizetype step = chunk == 0 ? body.size() : chunk;
    // The last slice is cut to what remains: a body of 10,000 bytes in chunks of 4096 is fed as
    // 4096, 4096 and 1808 bytes.
    for (qsizetype i = 0; i < body.size(); i += step)
        stream.feed(QByteArrayView(body).sliced(i, std::min(step, body.size() - i)), onEvent);
    // Passes the same sink, so an event handed over only at the end of input is counted like the
    // others.
    stream.finish(onEvent);
}

void streams(const QString &filter)
{
    // Leaves before the three large bodies are built when no stream workload is wanted. A filter
    // gets past if it is empty, is a piece of the family names such as "glob", or begins with a
    // family's prefix, as "turn/4096" does.
    if (!filter.isEmpty() && !QStringLiteral("sse/ global/ turn/ remote/").contains(filter)
        && !(filter.startsWith(u"sse/") || filter.startsWith(u"global/")
             || filter.startsWith(u"turn/") || filter.startsWith(u"remote/")))
        return;
    const QByteArray global = globalStream();
    const QByteArray turn = turnStream();
    const QByteArray remote = remoteStream();
    // Read once, so the clock call stays out of the timed loop and the decodes all get the same
    // time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const qsizetype chunk : kChunks) {
        const QString name = chunkName(chunk);
        // Matching is by substring: "sse/" selects all five chunk sizes, "sse/1" selects 1024 and
        // 16384, and an empty filter matches everything.
        if (QString(u"sse/" + name).contains(filter)) {
            qsizetype count = 0;
            report(u"sse/" + name, "ours", bestOf(7, [&] {
                       // Reset inside the timed work, because bestOf calls it seven times and the
                       // check below expects the count of one run.
                       count = 0;
                       feedInChunks(global, chunk, [&](const auto &) { ++count; });
                   }));
            // Runs after the timing, so it adds nothing to the result. It sees the count left by
            // the last of the seven runs.
            if (count != kEvents)
                qFatal("sse: %lld events", qlonglong(count));
        }
        if (QString(u"remote/" + name).contains(filter)) {
            qsizetype count = 0;
            report(u"remote/" + name, "ours", bestOf(7, [&] {
                       count = 0;
                       // This stream is built from a dialect, whereas feedInChunks builds its own
                       // from the id setting, so the chunk loop is repeated here.
                       vantor::SSEParser::Stream stream(vantor::SSEParser::Dialect::Remote);
                       const vantor::SSEParser::Stream::EventSink onEvent =
                               [&](vantor::SSEParser::Event &&) { ++count; };
                       const qsizetype step = chunk == 0 ? remote.size() : chunk;
                       for (qsizetype i = 0; i < remote.size(); i += step)
                           stream.feed(QByteArrayView(remote).sliced(
                                               i, std::min(step, remote.size() - i)),
                                       onEvent);
                       stream.finish(onEvent);
                   }));
            if (count != kEvents)
                qFatal("remote: %lld events", qlonglong(count));
        }
        if (QString(u"global/" + name).contains(filter)) {
            qsizetype decoded = 0;
            report(u"global/" + name, "ours", bestOf(7, [&] {
                       decoded = 0;
                       feedInChunks(global, chunk, [&](const vantor::SSEParser::Event &event) {
                           // has_value adds 1 for a decoded event and 0 otherwise, so a single
                           // event the decoder turns down makes the check below fail.
                           decoded += vantor::decodeDaemonEvent(event.event, event.data, now)
                                              .has_value();
                       });
                   }));
            if (decoded != kEvents)
                qFatal("global: %lld decoded", qlonglong(decoded));
        }
        if (QString(u"turn/" + name).contains(filter)) {
            qsizetype decoded = 0;
            report(u"turn/" + name, "ours", bestOf(7, [&] {
                       decoded = 0;
                       // Created inside the timed work, so each run begins with an empty event
                       // stream and pays for building and destroying it.
                       vantor::SSEEventStream events(vantor::DaemonClient::streamRetentionLimit);
                       // Ids can be dropped for this body, because the decoding below uses only a
                       // record's event name and data.
                       feedInChunks(
                               turn, chunk,
                               [&](const vantor::SSEParser::Event &record) {
                                   std::optional<vantor::SSEEvent> event =
                                           vantor::DaemonClient::decodeStreamEvent(record.event,
                                                                                   record.data);
                                   // A record that decodes to nothing is skipped without being
                                   // counted, so it shows up as a shortfall in the check after the
                                   // timing.
                                   if (!event)
                                       return;
                                   ++decoded;
                                   // Handing the event to the stream is part of the measured path.
                                   // The limit is the same one the stream was built with.
                                   vantor::DaemonClient::yieldRetainingCritical(
                                           events, std::move(*event),
                                           vantor::DaemonClient::streamRetentionLimit);
                               },
                               vantor::SSEParser::Stream::Ids::Drop);
                   }));
            if (decoded != kEvents)
                qFatal("turn: %lld decoded", qlonglong(decoded));
        }
    }
}

// --- json::Reader against QJsonDocument on event objects -----------------------------

QList<QByteArray> toolStatusObjects()
{
    // Built before the timing starts. Object 7 has the tool_use_id "call-7" and the revision 7, so
    // the objects all differ.
    QList<QByteArray> objects;
    for (int i = 0; i < kEvents; ++i)
        objects.append(R"({"tool":"bash","status":"running","elapsed":1.5,"is_error":false,)"
                       R"("args":"ls -la","preview":"total 0","tool_use_id":"call-)"
                       + QByteArray::number(i) + R"(","session_id":"s-1","revision":)"
                       + QByteArray::number(i) + "}");
    return objects;
}

// Both decoders fill this same struct, so each pays for producing the same nine values and not
// just for parsing the bytes.
struct ToolStatus
{
    QString tool, status, args, preview, toolUseId, sessionId;
    double elapsed = 0;
    bool isError = false;
    quint64 revision = 0;
};

void reader(const QString &filter)
{
    // The test asks whether the fixed name contains the filter, so an empty filter or "reader"
    // runs this set and "reader/events/x" does not.
    if (!QStringLiteral("reader/events").contains(filter))
        return;
    const QList<QByteArray> objects = toolStatusObjects();
    qint64 sink = 0;
    // Parses each object and reads its fields through the strict reader. tool, status and revision
    // are read without a fallback; the other fields become empty, 0 or false when their optional
    // holds nothing.
    const auto ours = [&] {
        for (const QByteArray &bytes : objects) {
            const vantor::json::Reader r(vantor::json::parseObject(bytes));
            ToolStatus s {r.string(u"tool"),
                          r.string(u"status"),
                          r.optString(u"args").value_or(QString()),
                          r.optString(u"preview").value_or(QString()),
                          r.optString(u"tool_use_id").value_or(QString()),
                          r.optString(u"session_id").value_or(QString()),
                          r.optNumber(u"elapsed").value_or(0),
                          r.optBool(u"is_error").value_or(false),
                          r.uint64(u"revision")};
            // Uses a string and a number of each result, so the compiler cannot drop the decoding
            // as dead work. Both sides add the same amounts.
            sink += s.toolUseId.size() + qint64(s.revision);
        }
    };
    const auto qjson = [&] {
        for (const QByteArray &bytes : objects) {
            const QJsonObject o = QJsonDocument::fromJson(bytes).object();
            // Gives the QJsonDocument side a type check for its strings: a string passes, a
            // missing or null value becomes an empty string, and another type aborts. Without it,
            // toString would quietly turn a number into an empty string.
            const auto text = [&](QLatin1StringView key) {
                const QJsonValue v = o.value(key);
                if (!v.isString() && !v.isUndefined() && !v.isNull())
                    qFatal("type");
                return v.toString();
            };
            ToolStatus s {text(QLatin1StringView("tool")),
                          text(QLatin1StringView("status")),
                          text(QLatin1StringView("args")),
                          text(QLatin1StringView("preview")),
                          text(QLatin1StringView("tool_use_id")),
                          text(QLatin1StringView("session_id")),
                          o.value(QLatin1StringView("elapsed")).toDouble(),
                          o.value(QLatin1StringView("is_error")).toBool(),
                          quint64(o.value(QLatin1StringView("revision")).toInteger())};
            sink += s.toolUseId.size() + qint64(s.revision);
        }
    };
    const auto [oursNs, qjsonNs] = bestOfAlternating(7, ours, qjson);
    report(u"reader/events"_qs, "ours", oursNs);
    report(u"reader/events"_qs, "qjson", qjsonNs);
    // Gives sink a visible use. The revisions alone add up to about 5 billion per pass, so the sum
    // is nowhere near 42 and nothing is printed.
    if (sink == 42)
        std::puts("");
}

// --- App policy ------------------------------------------------------------------

// The computer-use app policy of 10,000 sorted entries (about 600 KB): its
// pre-scan and decode beside the strict reader's plain parse of the same
// bytes (target: at most twice the parse).
void appPolicy(const QString &filter)
{
    if (!QStringLiteral("apppolicy/10k").contains(filter))
        return;
    // The bytes are assembled by hand once, and both sides then read this same array.
    QByteArray bytes = "{\"schema_version\":1,\"revision\":9,\"entries\":[";
    for (int i = 0; i < 10000; ++i) {
        if (i > 0)
            bytes += ',';
        // Starting at 100000 keeps the numbers six digits wide, from app100000 to app109999, so
        // the order of the strings is the order of the numbers and the entries come out sorted.
        bytes += "{\"bundle_id\":\"com.example.app" + QByteArray::number(100000 + i)
                + "\",\"decision\":\"blocked\",\"source\":\"user\"}";
    }
    bytes += "]}";
    // Best of 15 runs of each side in turn; each result is let go after its
    // side's time is taken, as what a caller does with the snapshot later is
    // not the decode's cost.
    qsizetype sink = 0;
    double oursNs = 1e300;
    double readerNs = 1e300;
    // bestOf does not fit here: a result local to its work function would be destroyed before the
    // clock is read, and the freeing would be timed as well.
    for (int run = 0; run < 15; ++run) {
        auto start = Clock::now();
        // Held in an optional so that reset can free the result at a chosen point, after this
        // side's time is taken and before the other side starts.
        std::optional<vantor::json::Reader> parsed = vantor::json::parseObject(bytes);
        readerNs = std::min(readerNs,
                            std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        sink += parsed->size();
        parsed.reset();
        start = Clock::now();
        std::optional<vantor::ComputerUseAppPolicySnapshot> snapshot =
                vantor::decodeAppPolicySnapshot(bytes);
        oursNs = std::min(oursNs,
                          std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        sink += snapshot->entries.size();
        snapshot.reset();
    }
    report(u"apppolicy/10k"_qs, "ours", oursNs);
    report(u"apppolicy/10k"_qs, "reader", readerNs);
    if (sink == 42)
        std::puts("");
}

// --- Session open ------------------------------------------------------------------

// A long working session: questions, replies with tool calls, and tool
// results of a few kilobytes each; four messages per turn.
QByteArray sessionFile(int turns)
{
    // The phrase is 20 bytes long, so each tool result holds 3,000 bytes. These results make up
    // most of the file: 15,477 turns carry about 46 MB of them.
    const QByteArray output = QByteArray("line of tool output ").repeated(150);
    QByteArray messages;
    QByteArray meta;
    for (int turn = 0; turn < turns; ++turn) {
        const QByteArray n = QByteArray::number(turn);
        // Ends with a comma, as each message below does, so the pieces can simply be appended and
        // one comma removed at the end.
        const QByteArray stamp = "{\"timestamp\":\"2025-03-01T09:30:15.250Z\"},";
        // One turn is a question, a reply that calls a tool, the tool's result and a closing
        // reply. The id "call-" plus the turn's number ties the result to its call.
        messages += "{\"role\":\"user\",\"content\":\"Question number " + n
                + " about the build\"},"
                  "{\"role\":\"assistant\",\"content\":[{\"type\":\"text\",\"text\":\"Checking "
                + n + "\"},{\"type\":\"tool_use\",\"id\":\"call-" + n
                + "\",\"name\":\"bash\",\"input\":{\"command\":\"make -j8 target" + n
                + "\",\"timeout\":30}}]},"
                  "{\"role\":\"user\",\"content\":[{\"type\":\"tool_result\",\"tool_use_id\":"
                  "\"call-"
                + n + "\",\"content\":\"" + output
                + "\"}]},"
                  "{\"role\":\"assistant\",\"content\":\"Build "
                + n + " is done.\"},";
        // Four stamps for the turn's four messages. message_meta must keep one entry per message
        // in the same order, because floorOpen pairs the two arrays by position.
        meta += stamp + stamp + stamp + stamp;
    }
    // Removes the comma after the last element, which JSON does not allow.
    messages.chop(1);
    meta.chop(1);
    return "{\"id\":\"big\",\"title\":\"Big session\",\"created_at\":\"2025-03-01T09:30:15Z\","
           "\"updated_at\":\"2025-03-02T09:30:15Z\",\"messages\":["
            + messages + "],\"message_meta\":[" + meta + "]}";
}

// The floor: a simdjson DOM parse of the file's bytes and the newest 200
// messages built from it (role, text, and the blocks' type, text, tool name,
// id and result).
struct FloorBlock
{
    // Fields a block lacks stay empty. text holds either a text block's text or a tool result's
    // content.
    QString type, text, name, id, toolUseId;
};
// Content that is a plain string goes into text and leaves blocks empty; content that is a list
// goes into blocks and leaves text empty.
struct FloorMessage
{
    QString role, text;
    QList<FloorBlock> blocks;
    QString timestamp;
};

// Returns an empty string when the element is not a string, as get then reports an error. The view
// points into the parser's memory, so the conversion to a QString is what lets the text outlive
// the parser.
QString str(simdjson::dom::element e)
{
    std::string_view v;
    if (e.get(v))
        return {};
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

QList<FloorMessage> floorOpen(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("floor: cannot open");
    const QByteArray bytes = file.readAll();
    // The parser owns the parsed document, and the elements and arrays below merely refer to it,
    // so it has to live until the last string is copied out.
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(bytes.constData(), size_t(bytes.size())).get(doc))
        qFatal("floor: parse");
    simdjson::dom::array messages = doc["messages"].get_array().value();
    simdjson::dom::array meta = doc["message_meta"].get_array().value();
    const size_t count = messages.size();
    QList<FloorMessage> out;
    out.reserve(200);
    // Both arrays walked once, to the first of the newest 200.
    auto messageIt = messages.begin();
    auto metaIt = meta.begin();
    // Steps over the older messages without building anything: with 10,000 messages it passes
    // 9,800.
    for (size_t i = 0; i < count - 200; ++i) {
        ++messageIt;
        ++metaIt;
    }
    // Only the end of the messages is tested, so message_meta must have at least as many entries.
    // The result runs from the oldest of the window to the newest.
    for (; messageIt != messages.end(); ++messageIt, ++metaIt) {
        simdjson::dom::element m = *messageIt;
        FloorMessage message;
        message.role = str(m["role"]);
        message.timestamp = str((*metaIt)["timestamp"]);
        simdjson::dom::element content = m["content"];
        if (content.is_string()) {
            message.text = str(content);
        } else {
            for (simdjson::dom::element b : content.get_array()) {
                // The type is read without an error test, so a block must have one. The keys below
                // depend on the kind of block, and a missing one is seen through error() and
                // skipped.
                FloorBlock block {str(b["type"]), {}, {}, {}, {}};
                if (auto t = b["text"]; !t.error())
                    block.text = str(t.value());
                if (auto t = b["name"]; !t.error())
                    block.name = str(t.value());
                if (auto t = b["id"]; !t.error())
                    block.id = str(t.value());
                if (auto t = b["tool_use_id"]; !t.error())
                    block.toolUseId = str(t.value());
                // A tool result keeps its output under "content". Only a string is taken over; a
                // list there leaves the text as it is.
                if (auto t = b["content"]; !t.error() && t.is_string())
                    block.text = str(t.value());
                message.blocks.append(block);
            }
        }
        out.append(message);
    }
    return out;
}

// Resident memory of this process now and at its peak, in bytes.
std::pair<double, double> residentBytes()
{
    double rss = 0;
    double peak = 0;
    // This is Linux's per-process status. If it cannot be read, the loop does not run and both
    // values stay 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 can match only at the start of the line. stod then skips the
        // blanks after the six-character label and stops at the unit, so "VmRSS: 2048 kB" becomes
        // 2,097,152 bytes.
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::stod(line.substr(6)) * 1024.0;
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stod(line.substr(6)) * 1024.0;
    }
    return {rss, peak};
}

// The session opens, by the project and by the floor; `home` holds
// sessions/big.json.
void openOurs(const QString &home)
{
    // A new history object for each open, so nothing held in the object itself carries over
    // between timed runs.
    const vantor::SessionHistory history(home);
    vantor::SessionHistory::WindowArguments window;
    // The same window as the floor's newest 200, so the two sides return equally many messages.
    window.limit = 200;
    window.includeDeliverables = true;
    const auto result = history.loadMessagesBlocking(u"big"_qs, std::nullopt, window);
    if (result.messages.size() != 200)
        qFatal("session: window is not 200 messages");
}

// The size check stands inside the timed work, as it does in openOurs, and costs next to nothing
// beside the parse.
void openFloor(const QString &home)
{
    if (floorOpen(home + u"/sessions/big.json"_qs).size() != 200)
        qFatal("floor: not 200 messages");
}

// `--first ours|floor HOME`: one open in a fresh process, so that no memory
// freed earlier (and still resident) or buffer kept from an earlier open
// serves it: prints the peak resident memory the open added to the process,
// in bytes, and the time it took, in nanoseconds.
int firstOpenMain(const QString &variant, const QString &home)
{
    // Taken before the open, so that what the process already uses can be subtracted from the
    // peak.
    const double before = residentBytes().first;
    {
        // Writing 5 resets the recorded peak to the present resident size. The temporary stream
        // closes at the end of the statement, so the write has reached the kernel before the open
        // begins.
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    }
    // Exactly one run, as a second would find memory and buffers left by the first.
    const double ns = bestOf(1, [&] {
        if (variant == u"ours")
            openOurs(home);
        else
            openFloor(home);
    });
    // firstOpen reads these two numbers back in this order. With 20 MB resident before and a peak
    // of 95 MB, the first is 75 MB in bytes.
    std::printf("%.0f %.0f\n", residentBytes().second - before, ns);
    return 0;
}

// The first open of a session in a process: the larger peak memory and the
// shorter time of `runs` fresh runs of this program.
struct FirstOpen
{
    // The starting values suit how they are updated: 0 gives way to the first maximum and 1e300 to
    // the first minimum.
    double peakBytes = 0;
    double ns = 1e300;
};
FirstOpen firstOpen(const char *variant, const QString &home, int runs)
{
    FirstOpen first;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        // Starts this same program again, where main passes "--first" on to firstOpenMain.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--first"_qs, QString::fromLatin1(variant), home});
        // Waits without a time limit. A child that cannot start, or that ends with another code
        // than 0, stops the whole benchmark.
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("first open: the measuring run failed");
        // simplified drops the trailing newline, so the split gives exactly two fields.
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        if (fields.size() != 2)
            qFatal("first open: unexpected output");
        first.peakBytes = std::max(first.peakBytes, fields[0].toDouble());
        first.ns = std::min(first.ns, fields[1].toDouble());
    }
    return first;
}

void sessions(const QString &filter)
{
    // Both counts are multiples of four, so dividing by four messages per turn loses nothing:
    // 15,477 and 2,500 turns.
    for (const int messages : {61908, 10000}) {
        const QString workload = u"session/" + QString::number(messages);
        // Tested before the file is built. The /memory and /first results are printed together
        // with their session and are not selected separately.
        if (!workload.contains(filter))
            continue;
        // Removed with its contents at the end of each pass, so only one of the large files is on
        // disk at a time.
        QTemporaryDir home;
        const QString path = home.filePath(u"sessions/big.json"_qs);
        qint64 fileBytes = 0;
        {
            // The bytes live only in this block, so they are freed before the opens are timed.
            // Just their size is kept, for the memory ratio.
            const QByteArray bytes = sessionFile(messages / 4);
            fileBytes = bytes.size();
            vantor::platform::writeFileAtomically(path, bytes);
        }
        const auto ours = [&] { openOurs(home.path()); };
        const auto floor = [&] { openFloor(home.path()); };
        const FirstOpen oursFirst = firstOpen("ours", home.path(), 3);
        const FirstOpen floorFirst = firstOpen("floor", home.path(), 3);
        // Memory is given in thousandths of the file's size: a peak of 120 MB for a 48 MB file
        // prints as 2500.
        report(workload + u"/memory", "ours", oursFirst.peakBytes / double(fileBytes) * 1000.0);
        report(workload + u"/memory", "floor", floorFirst.peakBytes / double(fileBytes) * 1000.0);
        report(workload + u"/first", "ours", oursFirst.ns);
        report(workload + u"/first", "floor", floorFirst.ns);
        // Repeated opens inside this process, which may reuse memory from earlier runs, unlike the
        // /first figures taken in fresh processes.
        report(workload, "ours", bestOf(5, ours));
        report(workload, "floor", bestOf(5, floor));
    }
}

// --- Markdown ---------------------------------------------------------------------

QString markdownUnit(int variant)
{
    // The number goes into the heading, link, bold text, code and quote, so units with different
    // numbers are different texts with the same structure.
    const QString n = QString::number(variant);
    return u"## Heading " + n
            + u"\n\nSome *emphasis*, **strong**, `code` and a [link](https://e.example/"_qs + n
            + u") with ~~struck~~ words in a longer sentence that runs on for a while.\n\n"
              u"- item one with **bold "_qs
            + n
            + u"**\n- item two\n\n1. first\n2. second\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
              u"```cpp\nint x = "_qs
            + n + u";\n```\n\n> quoted line " + n + u"\n\n";
}

// Appends whole units until the size is reached, so the text can run over by part of a unit. The
// size counts characters, which here equals UTF-8 bytes, since the units are plain ASCII.
QString markdownText(qsizetype bytes, int variant)
{
    QString text;
    int i = 0;
    while (text.size() < bytes)
        text += markdownUnit(variant * 1000 + i++);
    return text;
}

void cmarkToHtml(const QByteArray &utf8)
{
    cmark_parser *parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    // The extensions must be attached before the text is fed. They are looked up by name, which
    // works only once they have been registered, as markdown() does first.
    for (const char *name : {"table", "strikethrough", "autolink"})
        cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
    cmark_parser_feed(parser, utf8.constData(), size_t(utf8.size()));
    cmark_node *document = cmark_parser_finish(parser);
    // The renderer takes the extension list from the parser, so the parser is freed only after
    // this call.
    char *html = cmark_render_html(document, CMARK_OPT_DEFAULT,
                                   cmark_parser_get_syntax_extensions(parser));
    // The HTML is a buffer the caller owns, separate from the document, so it is released by
    // itself.
    free(html);
    cmark_node_free(document);
    cmark_parser_free(parser);
}

void markdown(const QString &filter)
{
    // Has to come before the first cmarkToHtml, or the lookup by name would find no extensions.
    cmark_gfm_core_extensions_ensure_registered();
    if (QStringLiteral("markdown/1MB").contains(filter)) {
        const QString text = markdownText(1 << 20, 0);
        const QByteArray utf8 = text.toUtf8();
        // Each side gets its text in the form it takes, with the UTF-8 conversion done beforehand.
        // Ours ends with the parsed form, while the cmark side also renders HTML.
        report(u"markdown/1MB"_qs, "ours",
               bestOf(5, [&] { (void)vantor::ParsedMarkdown::parse(text); }));
        report(u"markdown/1MB"_qs, "cmark", bestOf(5, [&] { cmarkToHtml(utf8); }));
    }
    if (QStringLiteral("markdown/100x5KB").contains(filter)) {
        QStringList texts;
        QList<QByteArray> utf8;
        for (int i = 0; i < 100; ++i) {
            texts.append(markdownText(5000, i + 1));
            utf8.append(texts.last().toUtf8());
        }
        // One timing covers all 100 texts, so the reported value is for the whole set and not for
        // one text.
        report(u"markdown/100x5KB"_qs, "ours", bestOf(5, [&] {
                   for (const QString &text : texts)
                       (void)vantor::ParsedMarkdown::parse(text);
               }));
        report(u"markdown/100x5KB"_qs, "cmark", bestOf(5, [&] {
                   for (const QByteArray &bytes : utf8)
                       cmarkToHtml(bytes);
               }));
    }
}

void writeInputs(const QString &dir)
{
    // Creates the directory and any missing parents, and does nothing if it is already there.
    QDir().mkpath(dir);
    vantor::platform::writeFileAtomically(dir + u"/global.sse", globalStream());
    vantor::platform::writeFileAtomically(dir + u"/turn.sse", turnStream());
    vantor::platform::writeFileAtomically(dir + u"/remote.sse", remoteStream());
    // Session homes for profiling one open by hand (--peak ours|floor HOME).
    for (const int messages : {61908, 10000})
        vantor::platform::writeFileAtomically(dir + u"/session-" + QString::number(messages)
                                                      + u"/sessions/big.json",
                                              sessionFile(messages / 4));
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the arguments are read, and firstOpen later needs it for the path of this
    // program.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The special modes are handled before the filter, so a child started by firstOpen does its
    // one open and returns without running any workload.
    if (args.size() == 3 && args.first() == u"--first")
        return firstOpenMain(args.at(1), args.at(2));
    // `--floor-open FILE`: the floor's open of a session file, best of 5, in
    // nanoseconds (the window benchmark's floor for the same file).
    if (args.size() == 2 && args.first() == u"--floor-open") {
        const QString path = args.at(1);
        std::printf("%.0f\n", bestOf(5, [&] { (void)floorOpen(path); }));
        return 0;
    }
    if (args.size() == 2 && args.first() == u"--write-inputs") {
        writeInputs(args.at(1));
        return 0;
    }
    // Without an argument this is an empty string, which each name contains, so everything runs.
    const QString filter = args.value(0);
    streams(filter);
    reader(filter);
    sessions(filter);
    markdown(filter);
    appPolicy(filter);
    // Failed checks abort through qFatal, so reaching this line means that the checks of the
    // selected workloads held.
    return 0;
}
