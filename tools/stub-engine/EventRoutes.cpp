/*
 * Keeps one numbered event log, in memory and in a file with one JSON object per line, and streams
 * it to clients as server-sent events. The control handlers and the publisher given to
 * setEventPublisher append under the log's mutex, flush the file and then wake the waiting
 * streams. Each stream holds its own cursor, the last sequence number it sent, and reads what
 * follows it in batches. The log is loaded before the routes are installed, so numbering goes on
 * from the stored events.
 */
#include "EventRoutes.h"

#include "GlobalEvents.h"
#include "StubEngine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <memory>

namespace stub {

namespace {

struct StoredEvent
{
    int64_t seq = 0;
    std::string idLine; // the text after "id: "; empty: no id line
    std::string name;
    std::string data;
};

// Shared through one shared_ptr by the publisher, the control handlers and the open streams. Once
// the routes are installed, the mutex guards the deque, the counters and the output stream.
struct EventLog
{
    std::mutex mutex;
    std::condition_variable changed;
    // Sorted by rising seq, which the binary search in the stream handler relies on: append adds
    // at the back and drops from the front.
    std::deque<StoredEvent> events;
    int64_t lastSeq = 0;
    // Raised by the close route. A stream remembers the value it started with and ends when the
    // two differ, so a stream opened after a close is not touched by it.
    uint64_t closeGeneration = 0;
    int open = 0;
    int64_t connections = 0;
    std::filesystem::path file;
    std::ofstream out;

    // Limits memory only: dropped events stay in the file, and a client resuming from before the
    // oldest kept event starts at that one.
    static constexpr size_t kMaxKept = 250000;

    // Runs before the log is shared, so it takes no lock. A line that does not parse, such as one
    // cut short by a kill, is skipped. lastSeq becomes the highest number found: after 1, 2 and 5
    // the next event gets 6.
    void load()
    {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.is_object())
                continue;
            StoredEvent e {j.value("seq", int64_t(0)), j.value("id", std::string()),
                           j.value("event", std::string()), j.value("data", std::string())};
            lastSeq = std::max(lastSeq, e.seq);
            events.push_back(std::move(e));
        }
        out.open(file, std::ios::app);
    }

    // Caller holds the mutex.
    int64_t append(std::string name, std::string data, std::optional<std::string> id)
    {
        StoredEvent e;
        e.seq = ++lastSeq;
        // No id gives the sequence number, while an empty one is stored and later suppresses the
        // id line. Resuming compares with seq, whatever the id line says.
        e.idLine = id ? *id : std::to_string(e.seq);
        e.name = std::move(name);
        e.data = std::move(data);
        // Flushed before the control request answers: a killed stub keeps
        // every event it announced.
        out << json {{"seq", e.seq}, {"id", e.idLine}, {"event", e.name}, {"data", e.data}}.dump()
            << '\n';
        events.push_back(std::move(e));
        // A loop because load() does not trim, so the first append after a restart may have
        // several events to drop.
        while (events.size() > kMaxKept)
            events.pop_front();
        return lastSeq;
    }

    // Each line of the data needs its own "data: " prefix, since a newline ends the field: two
    // lines a and b become "data: a" and "data: b". Empty data still gives one such line, and the
    // closing blank line makes the client dispatch the event.
    static void render(const StoredEvent &e, std::string &out)
    {
        if (!e.idLine.empty())
            out += "id: " + e.idLine + "\n";
        out += "event: " + e.name + "\n";
        size_t start = 0;
        while (true) {
            const size_t end = e.data.find('\n', start);
            out += "data: " + e.data.substr(start, end - start) + "\n";
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        out += "\n";
    }
};

std::string dataText(const json &value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Appends the events of one control request; answers the sequence numbers.
json appendFrom(EventLog &log, const json &body)
{
    json ids = json::array();
    // Appends as it goes, so entries before a malformed one stay in the log although the request
    // answers 400. Null means malformed; an empty "events" list gives an empty array and succeeds.
    auto one = [&](const json &e) {
        if (!e.is_object() || !e.contains("event") || !e["event"].is_string())
            return false;
        std::optional<std::string> id;
        if (e.contains("id") && e["id"].is_string())
            id = e["id"].get<std::string>();
        ids.push_back(log.append(e["event"].get<std::string>(),
                                 dataText(e.value("data", json::object())), id));
        return true;
    };
    if (body.contains("events") && body["events"].is_array()) {
        for (const auto &e : body["events"])
            if (!one(e))
                return nullptr;
    } else if (!one(body)) {
        return nullptr;
    }
    return ids;
}

} // namespace

void installEventRoutes(StubEngine &engine)
{
    auto log = std::make_shared<EventLog>();
    log->file = engine.options().dataDir / "events.jsonl";
    log->load();
    // The stand-in's own work announces itself on the stream (GlobalEvents.h).
    setEventPublisher([log](const std::string &name, const std::string &data) {
        {
            std::lock_guard lock(log->mutex);
            log->append(name, data, std::nullopt);
            log->out.flush();
        }
        log->changed.notify_all();
    });
    ApiServer &api = engine.api();

    api.Get("/events", [log, &api](const httplib::Request &req, httplib::Response &res) {
        int64_t cursor;
        uint64_t generation;
        {
            std::lock_guard lock(log->mutex);
            // Without last_event_id a client gets only what comes after it connected; 0 replays
            // everything kept. A value that std::stoll rejects counts as none given.
            cursor = log->lastSeq;
            if (req.has_param("last_event_id")) {
                try {
                    cursor = std::stoll(req.get_param_value("last_event_id"));
                } catch (...) {
                    cursor = log->lastSeq;
                }
            }
            generation = log->closeGeneration;
            ++log->open;
            ++log->connections;
        }
        log->changed.notify_all();
        res.set_header("Cache-Control", "no-cache");
        res.set_chunked_content_provider(
                "text/event-stream",
                [log, &api, cursor, generation, idleSince = std::chrono::steady_clock::now()](
                        size_t, httplib::DataSink &sink) mutable {
                    std::string batch;
                    bool end = false;
                    {
                        std::unique_lock lock(log->mutex);
                        // Ends on a new event, a close or after 50 ms. The timeout is needed
                        // because a stopped server is noticed only by asking is_running() after a
                        // wakeup, and the ping below is timed by these wakeups too.
                        log->changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
                            return log->lastSeq > cursor || log->closeGeneration != generation;
                        });
                        end = log->closeGeneration != generation || !api.is_running();
                        // Finds the first event above the cursor: with 3 to 8 kept, cursor 5
                        // starts at 6 and cursor 1 starts at 3.
                        auto it = std::upper_bound(
                                log->events.begin(), log->events.end(), cursor,
                                [](int64_t seq, const StoredEvent &e) { return seq < e.seq; });
                        // The limit of 512 bounds the batch and the time the mutex is held. The
                        // cursor is captured by a mutable lambda, so it carries over to the next
                        // call.
                        for (int n = 0; it != log->events.end() && n < 512; ++it, ++n) {
                            EventLog::render(*it, batch);
                            cursor = it->seq;
                        }
                    }
                    // A quiet stream writes a comment now and then: only a
                    // write notices a client that has gone, and the open count
                    // tests wait on must drop soon after it does.
                    const auto now = std::chrono::steady_clock::now();
                    if (batch.empty() && !end && now - idleSince > std::chrono::milliseconds(250))
                        batch = ": ping\n";
                    // Written after the mutex is released, so a slow client does not hold up
                    // appends or other streams.
                    if (!batch.empty()) {
                        idleSince = now;
                        if (!sink.write(batch.data(), batch.size()))
                            return false;
                    }
                    // An ending stream first sends what is pending. With 1200 events left it
                    // writes 512, 512 and 176, and the next call, finding nothing, finishes the
                    // response.
                    if (end && batch.empty()) {
                        sink.done();
                        return true;
                    }
                    return sink.is_writable();
                },
                [log](bool) {
                    {
                        std::lock_guard lock(log->mutex);
                        --log->open;
                    }
                    log->changed.notify_all();
                });
    });

    httplib::Server &control = engine.control();
    control.Post("/control/events/emit",
                 [log](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     json ids;
                     {
                         std::lock_guard lock(log->mutex);
                         ids = body.is_object() ? appendFrom(*log, body) : json();
                         log->out.flush();
                     }
                     log->changed.notify_all();
                     if (ids.is_null())
                         reply(res, 400,
                               json {{"error", "expected {event, data[, id]} or {events: [...]}"}});
                     else
                         reply(res, 200, json {{"ids", ids}});
                 });
    control.Post("/control/events/flood",
                 [log](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || !body.contains("count")
                         || !body["count"].is_number_integer() || !body.contains("event")
                         || !body["event"].is_string()) {
                         reply(res, 400, json {{"error", "expected {count, event, data}"}});
                         return;
                     }
                     const int64_t count = body["count"].get<int64_t>();
                     const std::string name = body["event"].get<std::string>();
                     const std::string data = dataText(body.value("data", json::object()));
                     int64_t first = 0, last = 0;
                     {
                         std::lock_guard lock(log->mutex);
                         // One lock spans the loop, so the numbers are consecutive: after event 10
                         // a count of 3 answers first 11 and last 13. A count of zero or less
                         // appends nothing and answers 0 for both.
                         for (int64_t i = 0; i < count; ++i) {
                             last = log->append(name, data, std::nullopt);
                             if (i == 0)
                                 first = last;
                         }
                         log->out.flush();
                     }
                     log->changed.notify_all();
                     reply(res, 200, json {{"first", first}, {"last", last}});
                 });
    // A well-formed skill recommendation offer, with the members given in
    // the body replacing its own (null removes one).
    control.Post("/control/events/skill-recommendation",
                 [log](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     json offer {{"schema_version", 1},
                                 {"recommendation_id", "rec-1"},
                                 {"session_id", "stub-session-1"},
                                 {"turn_id", "turn-1"},
                                 {"catalog_revision", "rev-1"},
                                 {"state", "offered"},
                                 {"items",
                                  json::array({{{"catalog_id", "cat-1"},
                                                {"slug", "web-search"},
                                                {"source", "official"},
                                                {"display_name", "Web search"},
                                                {"capability_summary", "Searches the web"}}})},
                                 {"reason_code", "missing_capability"},
                                 {"continuation_token", "token-1"},
                                 {"expires_at", "2099-01-01T00:00:00Z"}};
                     // A merge patch goes into nested objects but replaces arrays whole, so a body
                     // with "items" must give the complete list. A body that is not a JSON object
                     // leaves the offer as it is.
                     if (body.is_object())
                         offer.merge_patch(body);
                     int64_t id = 0;
                     {
                         std::lock_guard lock(log->mutex);
                         id = log->append("skill.recommendation.v1", offer.dump(), std::nullopt);
                         log->out.flush();
                     }
                     log->changed.notify_all();
                     reply(res, 200, json {{"ids", json::array({id})}});
                 });
    control.Post("/control/events/close", [log](const httplib::Request &, httplib::Response &res) {
        {
            std::lock_guard lock(log->mutex);
            // Streams end themselves on their next wakeup, so this request may be answered before
            // they have closed.
            ++log->closeGeneration;
        }
        log->changed.notify_all();
        reply(res, 200, json {{"ok", true}});
    });
    control.Get("/control/events/state", [log](const httplib::Request &, httplib::Response &res) {
        // "open" falls when a stream's response is released, while "connections" counts since this
        // process started and does not fall.
        std::lock_guard lock(log->mutex);
        reply(res, 200,
              json {{"open", log->open},
                    {"connections", log->connections},
                    {"last_id", log->lastSeq}});
    });
}

} // namespace stub
