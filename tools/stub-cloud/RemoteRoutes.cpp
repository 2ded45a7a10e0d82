// The remote relay: hosts paired to the account, relayed engine reads, runs
// with their approvals, pairing claims, ephemeral uploads and the run-event
// stream of a host. Runs announce themselves on the stream; tests script a
// connection's bytes instead through the control port.

#include "StubCloud.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace stubcloud {

namespace {

// Serves the relay's HTTP routes from one in-memory Relay that the handlers share through a
// shared_ptr. The account routes first pass the account check under the cloud's mutex, let it go,
// and then work under the relay's own mutex; the upload route needs only the first. Starting or
// cancelling a run and answering an approval append events to a log per host, and the event stream
// replays that log from the client's cursor and then follows it. The control routes ask for no
// account: they plant pairing codes, queue scripted stream answers, count open streams and reset
// the state.
struct RelayEvent
{
    // Taken from Relay::nextSeq, which starts at 1, so a cursor of 0 lies before all events.
    long long seq = 0;
    std::string data; // the JSON text of the event
};

// A connection's scripted answer: a status, or bytes written as given.
struct StreamScript
{
    // Only 400 and above is sent as a status. With anything lower the writes are streamed and this
    // number is not used.
    int status = 200;
    // One entry is handled per call of the content provider. An empty entry sends no bytes but
    // still costs its delay.
    std::vector<std::string> writes;
    bool oneBytePerWrite = false;
    // Waited before each entry, the first included, and not between the single bytes of an entry.
    int delayMs = 0;
    // After the writes: "done" ends the body, "drop" closes the connection
    // without ending it, "stay" keeps it open and quiet until the client goes.
    std::string end = "done";
};

// The mutex guards all the other fields. host() and publish() take no lock themselves, because
// their callers already hold this non-recursive mutex; call them only with it held.
struct Relay
{
    std::mutex mutex;
    // Signalled when an event is published and when a stream opens or closes. A waiter learns
    // nothing from the signal itself and has to look at the state again.
    std::condition_variable changed;
    json hosts = json::array();
    std::map<std::string, std::string> codes;              // pairing code -> host id
    std::map<std::string, json> runs;                      // by run id
    std::map<std::string, json> approvals;                 // by run id + "/" + request id
    // Kept in ascending seq order and not trimmed until the reset, so a client can resume from any
    // earlier id.
    std::map<std::string, std::vector<RelayEvent>> events; // by host id
    // By host id. Each script serves one connection, the oldest first.
    std::map<std::string, std::deque<StreamScript>> scripts;
    // One counter for all hosts, so the ids within one host's log may have gaps. The reset leaves
    // it running: a client that still holds an old cursor would otherwise skip the new events as
    // already seen.
    long long nextSeq = 1;
    // Raised for each event connection that passes the account check and lowered by its closing
    // callback. The reset must not zero it, since streams still open will count themselves down
    // later.
    int openStreams = 0;

    // Walks the array and returns a pointer into it, or nullptr for an unknown id. Adding a host
    // may move the elements, so don't keep the pointer across a push_back or after the lock is
    // released.
    json *host(const std::string &id)
    {
        for (auto &h : hosts)
            if (h.value("id", "") == id)
                return &h;
        return nullptr;
    }
    // Stamps the event with its host and number, stores it as text and wakes the streams. The
    // event is taken by value so the stamps go into a private copy. On a fresh relay the first run
    // produces event_id 1, 2 and 3.
    void publish(const std::string &hostId, json event)
    {
        const long long seq = nextSeq++;
        event["host_id"] = hostId;
        event["event_id"] = seq;
        // The first event for a host creates its log. The same seq is kept beside the text so a
        // stream can compare it with its cursor without parsing JSON.
        events[hostId].push_back({seq, event.dump()});
        changed.notify_all();
    }
};

// Only the id, the device id and the pairing time vary: "host-1" gets the device "device-host-1".
// A new host starts online and with remote control enabled.
json defaultHost(const std::string &id)
{
    return {{"id", id},
            {"device_id", "device-" + id},
            {"display_name", "Work laptop"},
            {"platform", "linux"},
            {"online", true},
            {"daemon_version", "1.0.0"},
            {"capabilities", json::array({"remote_session_timeline_v1"})},
            {"remote_control_supported", true},
            {"remote_enabled", true},
            {"paired_at", nowIso(false)}};
}

// The host engine's answers to the relayed reads.
std::optional<json> relayedAnswer(const std::string &path)
{
    // The query is ignored: "/sessions?limit=5" is looked up as "/sessions". Without a "?" find
    // gives npos and substr keeps the whole path.
    const std::string bare = path.substr(0, path.find('?'));
    if (bare == "/agents")
        return json {{"agents",
                      json::array({{{"name", "main"},
                                    {"display_name", "Main"},
                                    {"builtin", true},
                                    {"command_count", 2}},
                                   {{"name", "bot"}, {"override", true}}})}};
    if (bare == "/sessions")
        return json {{"sessions",
                      json::array({{{"id", "s 1"},
                                    {"title", "First"},
                                    {"msg_count", 2},
                                    {"in_progress", false}}})}};
    // rfind with position 0 can match only at the start, so this is a prefix test. It comes after
    // the exact "/sessions" case, which has no trailing slash and does not match here.
    if (bare.rfind("/sessions/", 0) == 0) {
        // 10 is the length of "/sessions/". The rest is percent-decoded, so "/sessions/s%201"
        // gives "s 1", the id in the list above; false keeps a "+" as it is.
        const std::string id = httplib::detail::decode_url(bare.substr(10), false);
        // Any id gets the same two messages. One has its content as a plain string and the other
        // as an array of typed parts, so a client meets both forms.
        return json {
                {"id", id},
                {"title", "First"},
                {"messages",
                 json::array({{{"role", "user"}, {"content", "hello"}},
                              {{"role", "assistant"},
                               {"content", json::array({{{"type", "text"}, {"text", "hi"}}})}}})},
                {"has_more", false}};
    }
    // The rpc route turns this into a 404.
    return std::nullopt;
}

} // namespace

// The handlers hold the cloud by reference, so it must outlive both servers' use of them. The
// relay lives as long as some handler or open stream still holds its shared_ptr.
void installRemoteRoutes(StubCloud &cloud)
{
    auto relay = std::make_shared<Relay>();
    relay->hosts.push_back(defaultHost("host-1"));

    cloud.api().Get("/api/v1/remote/hosts",
                    [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                        {
                            // The inner scope ends this lock before the relay's is taken, so the
                            // two mutexes are never held together and cannot deadlock through
                            // their order. On a refusal the handler returns at once and leaves the
                            // response as requireAccount left it. The other relay routes repeat
                            // this pattern.
                            std::lock_guard lock(cloud.mutex());
                            if (!cloud.requireAccount(req, res))
                                return;
                        }
                        std::lock_guard lock(relay->mutex);
                        reply(res, 200, json {{"hosts", relay->hosts}});
                    });

    cloud.api().Post(
            R"(/api/v1/remote/hosts/([^/]+)/rpc)",
            [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                {
                    std::lock_guard lock(cloud.mutex());
                    if (!cloud.requireAccount(req, res))
                        return;
                }
                // With exceptions turned off a malformed body parses to a discarded value, which
                // is not an object, so the check below answers it with 400.
                const json body = json::parse(req.body, nullptr, false);
                if (!body.is_object() || body.value("method", "") != "GET" || !body.contains("path")
                    || !body["path"].is_string()) {
                    reply(res, 400, json {{"error", "invalid_request"}, {"message", "bad rpc"}});
                    return;
                }
                std::lock_guard lock(relay->mutex);
                // Only the host's presence is checked. Its online and remote_enabled fields play
                // no part in the answer.
                if (!relay->host(req.matches[1])) {
                    reply(res, 404, json {{"error", "not_found"}, {"message", "No such host"}});
                    return;
                }
                if (const auto answer = relayedAnswer(body["path"].get<std::string>()))
                    reply(res, 200, *answer);
                else
                    reply(res, 404, json {{"error", "not_found"}, {"message", "No such route"}});
            });

    cloud.api().Post(
            "/api/v1/remote/pairings/claim",
            [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                {
                    std::lock_guard lock(cloud.mutex());
                    if (!cloud.requireAccount(req, res))
                        return;
                }
                const json body = json::parse(req.body, nullptr, false);
                std::lock_guard lock(relay->mutex);
                // A body that is not an object counts as an empty code.
                const std::string code = body.is_object() ? body.value("code", "") : "";
                const auto it = relay->codes.find(code);
                if (it == relay->codes.end()) {
                    reply(res, 404, json {{"error", "invalid_code"}, {"message", "Unknown code"}});
                    return;
                }
                json *host = relay->host(it->second);
                // Claiming for a host already in the list reuses its entry instead of adding a
                // second one. For a new host the pointer is taken after the push_back, which may
                // have moved the array's elements.
                if (!host) {
                    relay->hosts.push_back(defaultHost(it->second));
                    host = &relay->hosts.back();
                }
                // A code works once. The erase has to come after the last use of it->second,
                // because the iterator is invalid from here on.
                relay->codes.erase(it);
                // The controller exists only in this answer; the relay keeps no record of it.
                json controller {{"id", lower(newUuid())},
                                 {"controller_device_id", body.value("controller_device_id", "")},
                                 {"paired_at", nowIso(false)}};
                if (body.contains("controller_display_name"))
                    controller["display_name"] = body["controller_display_name"];
                reply(res, 200, json {{"host", *host}, {"controller", controller}});
            });

    cloud.api().Post(R"(/api/v1/remote/hosts/([^/]+)/revoke)",
                     [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                         {
                             std::lock_guard lock(cloud.mutex());
                             if (!cloud.requireAccount(req, res))
                                 return;
                         }
                         std::lock_guard lock(relay->mutex);
                         json *host = relay->host(req.matches[1]);
                         // A revoked host is marked and not removed, so later listings still show
                         // it, with remote_enabled false. Revoking it again only renews the time.
                         if (!host) {
                             reply(res, 404, json {{"error", "not_found"}, {"message", "nope"}});
                             return;
                         }
                         (*host)["remote_enabled"] = false;
                         (*host)["revoked_at"] = nowIso(false);
                         reply(res, 200, json {{"host", *host}});
                     });

    cloud.api().Post(
            R"(/api/v1/remote/hosts/([^/]+)/runs)",
            [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                {
                    std::lock_guard lock(cloud.mutex());
                    if (!cloud.requireAccount(req, res))
                        return;
                }
                const json body = json::parse(req.body, nullptr, false);
                // All three fields must be present with the right type, though files may be an
                // empty array. new_session is checked but does not influence the run; the session
                // comes from session_id alone.
                if (!body.is_object() || !body.contains("text") || !body["text"].is_string()
                    || !body.contains("files") || !body["files"].is_array()
                    || !body.contains("new_session") || !body["new_session"].is_boolean()) {
                    reply(res, 400, json {{"error", "invalid_request"}, {"message", "bad run"}});
                    return;
                }
                const std::string hostId = req.matches[1];
                std::lock_guard lock(relay->mutex);
                if (!relay->host(hostId)) {
                    reply(res, 404, json {{"error", "not_found"}, {"message", "No such host"}});
                    return;
                }
                const std::string runId = "run-" + lower(randomToken(8));
                // A session named by the client is kept. Otherwise one is derived from the run, so
                // "run-x" gets "session-run-x".
                const std::string sessionId = body.value("session_id", "session-" + runId);
                relay->runs[runId] = json {{"run_id", runId},
                                           {"host_id", hostId},
                                           {"status", "running"},
                                           {"session_id", sessionId},
                                           {"started_at", nowIso(false)}};
                // The fixed id does not clash between runs because the approval's key starts with
                // the run id, as in "run-x/req-1".
                const std::string requestId = "req-1";
                relay->approvals[runId + "/" + requestId] = json {{"run_id", runId},
                                                                  {"host_id", hostId},
                                                                  {"request_id", requestId},
                                                                  {"status", "pending"}};
                // The run and its approval are stored first and the three events follow under the
                // same lock. Their numbers are therefore consecutive, and a client that reacts to
                // one finds the run in place. The stream may deliver them before the 201 below
                // reaches the caller.
                relay->publish(hostId,
                               {{"type", "run_started"},
                                {"run_id", runId},
                                {"session_id", sessionId},
                                {"payload", {{"text", body["text"]}, {"files", body["files"]}}}});
                relay->publish(hostId,
                               {{"type", "delta"},
                                {"run_id", runId},
                                {"payload", {{"text", "Working on it"}}}});
                // The script of a run stops here. Its status stays "running" until the cancel
                // route changes it; resolving the approval does not.
                relay->publish(hostId,
                               {{"type", "approval_required"},
                                {"run_id", runId},
                                {"request_id", requestId},
                                {"payload", {{"tool", "bash"}, {"args", "ls"}}}});
                reply(res, 201, json {{"run_id", runId}});
            });

    cloud.api().Get(R"(/api/v1/remote/runs/([^/]+))",
                    [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                        {
                            std::lock_guard lock(cloud.mutex());
                            if (!cloud.requireAccount(req, res))
                                return;
                        }
                        std::lock_guard lock(relay->mutex);
                        const auto it = relay->runs.find(req.matches[1]);
                        if (it == relay->runs.end()) {
                            reply(res, 404, json {{"error", "not_found"}, {"message", "nope"}});
                            return;
                        }
                        reply(res, 200, json {{"run", it->second}});
                    });

    cloud.api().Post(R"(/api/v1/remote/runs/([^/]+)/cancel)",
                     [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                         {
                             std::lock_guard lock(cloud.mutex());
                             if (!cloud.requireAccount(req, res))
                                 return;
                         }
                         std::lock_guard lock(relay->mutex);
                         const auto it = relay->runs.find(req.matches[1]);
                         if (it == relay->runs.end()) {
                             reply(res, 404, json {{"error", "not_found"}, {"message", "nope"}});
                             return;
                         }
                         // The present status is not examined, so a repeated cancel renews
                         // ended_at and publishes another "done". The run's approval is left as it
                         // was.
                         it->second["status"] = "cancelled";
                         it->second["ended_at"] = nowIso(false);
                         it->second["terminal_payload"] = json {{"reason", "cancelled"}};
                         relay->publish(it->second["host_id"],
                                        {{"type", "done"},
                                         {"run_id", it->first},
                                         {"payload", {{"status", "cancelled"}}}});
                         // Not JSON: the client must not read it.
                         res.status = 202;
                         res.set_content("accepted", "text/plain");
                     });

    cloud.api().Post(
            R"(/api/v1/remote/runs/([^/]+)/approvals/([^/]+))",
            [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                {
                    std::lock_guard lock(cloud.mutex());
                    if (!cloud.requireAccount(req, res))
                        return;
                }
                const json body = json::parse(req.body, nullptr, false);
                const std::string decision = body.is_object() ? body.value("decision", "") : "";
                // Checked before the lookup, so a wrong decision for an unknown run gives 400 and
                // not 404.
                if (decision != "allow" && decision != "deny") {
                    reply(res, 400, json {{"error", "invalid_request"}, {"message", "decision"}});
                    return;
                }
                std::lock_guard lock(relay->mutex);
                // Rebuilds the key that the runs route stored. The regex matches are turned into
                // strings first because a sub_match has no operator+. Neither part can contain a
                // slash, so the joined key is unambiguous.
                const auto it = relay->approvals.find(std::string(req.matches[1]) + "/"
                                                      + std::string(req.matches[2]));
                if (it == relay->approvals.end()) {
                    reply(res, 404, json {{"error", "not_found"}, {"message", "nope"}});
                    return;
                }
                // The entry stays in the map, so a later decision replaces the earlier one and is
                // announced again.
                it->second["status"] = "resolved";
                it->second["decision"] = decision;
                it->second["resolved_at"] = nowIso(false);
                // The event says that the request is resolved but not how; the decision itself is
                // only in the reply to this call.
                relay->publish(it->second["host_id"],
                               {{"type", "approval_resolved"},
                                {"run_id", it->second["run_id"]},
                                {"request_id", it->second["request_id"]}});
                reply(res, 200, json {{"approval", it->second}});
            });

    cloud.api().Post("/api/v1/uploads/ephemeral",
                     [&cloud](const httplib::Request &req, httplib::Response &res) {
                         // Held for the whole handler here, since no relay state is used and no
                         // second lock follows.
                         std::lock_guard lock(cloud.mutex());
                         if (!cloud.requireAccount(req, res))
                             return;
                         // Exactly one part is accepted and it must be named "file". Two parts of
                         // that name are refused as well, by the count.
                         if (!req.is_multipart_form_data() || req.files.size() != 1
                             || !req.has_file("file")) {
                             reply(res, 400,
                                   json {{"error", "invalid_request"},
                                         {"message", "expected one file part"}});
                             return;
                         }
                         const auto file = req.get_file_value("file");
                         const std::string id = lower(newUuid());
                         // The content is measured and then dropped. The answer echoes the part's
                         // name and type and gives a URL with a fresh id.
                         reply(res, 201,
                               json {{"url", cloud.origin() + "/ephemeral/" + id},
                                     {"filename", file.filename},
                                     {"size", file.content.size()},
                                     {"content_type", file.content_type}});
                     });

    // The run events of one host, chunked: every event after "last_event_id",
    // then new ones as they come, until the client goes. A scripted answer
    // for the host takes the connection instead.
    cloud.api().Get("/api/v1/remote/events",
                    [&cloud, relay](const httplib::Request &req, httplib::Response &res) {
                        {
                            std::lock_guard lock(cloud.mutex());
                            if (!cloud.requireAccount(req, res))
                                return;
                        }
                        // Not checked against the known hosts: an unknown or absent id opens a
                        // stream that carries only pings until something is published under that
                        // id.
                        const std::string hostId = req.get_param_value("host_id");
                        // 0 replays the whole log. After a first run with events 1 to 3,
                        // last_event_id=2 sends only event 3. Text that is no number, or one too
                        // large for stoll, falls back to 0.
                        long long cursor = 0;
                        if (req.has_param("last_event_id")) {
                            try {
                                cursor = std::stoll(req.get_param_value("last_event_id"));
                            } catch (...) {
                                cursor = 0;
                            }
                        }
                        std::optional<StreamScript> script;
                        {
                            std::lock_guard lock(relay->mutex);
                            // Taking the script and removing it under one lock keeps two
                            // connections from getting the same one. It is copied out because the
                            // queue's entry is gone after the pop.
                            auto &queue = relay->scripts[hostId];
                            if (!queue.empty()) {
                                script = queue.front();
                                queue.pop_front();
                            }
                            // Counted before the kind of answer is chosen, so each path below must
                            // run closed exactly once.
                            ++relay->openStreams;
                        }
                        relay->changed.notify_all();
                        // The two streaming answers hand this to httplib, which calls it when the
                        // response is over; the success flag is ignored. It locks the relay's
                        // mutex, so it must not be called while that is held.
                        const auto closed = [relay](bool) {
                            {
                                std::lock_guard lock(relay->mutex);
                                --relay->openStreams;
                            }
                            relay->changed.notify_all();
                        };
                        if (script && script->status >= 400) {
                            // No content provider is installed on this path, so nothing else would
                            // lower the count.
                            closed(true);
                            reply(res, script->status, json {{"error", "scripted"}});
                            return;
                        }
                        res.set_header("Cache-Control", "no-cache");
                        if (script) {
                            // httplib calls the provider again and again until it reports done or
                            // returns false. The lambda owns its copy of the script and is mutable
                            // so that the position survives from call to call.
                            res.set_chunked_content_provider(
                                    "text/event-stream",
                                    [script = *script,
                                     at = size_t(0)](size_t, httplib::DataSink &sink) mutable {
                                        if (at < script.writes.size()) {
                                            const std::string &bytes = script.writes[at++];
                                            if (script.delayMs > 0)
                                                std::this_thread::sleep_for(
                                                        std::chrono::milliseconds(script.delayMs));
                                            if (script.oneBytePerWrite) {
                                                // Each byte goes out as a chunk of its own with a
                                                // short pause after it, so "id" arrives as two
                                                // pieces. A reader then has to cope with lines and
                                                // multi-byte characters cut at any point.
                                                for (const char c : bytes) {
                                                    if (!sink.write(&c, 1))
                                                        return false;
                                                    std::this_thread::sleep_for(
                                                            std::chrono::microseconds(200));
                                                }
                                            } else if (!bytes.empty()
                                                       && !sink.write(bytes.data(), bytes.size())) {
                                                return false;
                                            }
                                            return true;
                                        }
                                        // Reached once the writes are used up. done() sends the
                                        // closing chunk, so the client sees a complete body.
                                        if (script.end == "done") {
                                            sink.done();
                                            return true;
                                        }
                                        if (script.end == "drop")
                                            return false; // no last chunk: the body breaks off
                                        // Silent, until the client gives up.
                                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                        // Polls about ten times a second and ends the connection
                                        // once the socket no longer takes data. Any end value
                                        // other than "done" and "drop" lands here.
                                        return sink.is_writable();
                                    },
                                    closed);
                            return;
                        }
                        // The cursor is captured by value and moves forward between calls, so each
                        // connection keeps its own place in the log.
                        res.set_chunked_content_provider(
                                "text/event-stream",
                                [relay, hostId, cursor](size_t, httplib::DataSink &sink) mutable {
                                    std::string batch;
                                    {
                                        // Held only while the batch is collected. Writing happens
                                        // after the scope, so a slow client does not block the
                                        // other routes.
                                        std::unique_lock lock(relay->mutex);
                                        // There is no predicate, so an early or false wake-up just
                                        // leads to another scan. An event published between two
                                        // calls is not lost: it stays in the log, and the wait
                                        // delays it by about 50 ms at most.
                                        relay->changed.wait_for(lock,
                                                                std::chrono::milliseconds(50));
                                        for (const RelayEvent &e : relay->events[hostId]) {
                                            if (e.seq <= cursor)
                                                continue;
                                            // One server-sent event: an id line, a data line and
                                            // the blank line that ends it. dump() escapes line
                                            // breaks inside strings, so the JSON fits on a single
                                            // data line.
                                            batch += "id: " + std::to_string(e.seq)
                                                    + "\ndata: " + e.data + "\n\n";
                                            // Moved before the write is known to succeed. A failed
                                            // write ends this connection, and the client resumes
                                            // from the last id it received itself.
                                            cursor = e.seq;
                                        }
                                    }
                                    // A line starting with a colon is a comment that event-stream
                                    // readers skip. Sending it when there is no news lets a write
                                    // fail, and so reveals a client that has gone.
                                    if (batch.empty())
                                        batch = ": ping\n";
                                    if (!sink.write(batch.data(), batch.size()))
                                        return false;
                                    return sink.is_writable();
                                },
                                closed);
                    });

    httplib::Server &control = cloud.control();
    // {"code","host_id"}: a code the next claim may use.
    control.Post("/control/remote/pairing-codes",
                 [relay](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || !body.contains("code")) {
                         reply(res, 400, json {{"error", "expected {code, host_id}"}});
                         return;
                     }
                     std::lock_guard lock(relay->mutex);
                     // Planting the same code again replaces its host. The default "host-2" is not
                     // in the initial list, so claiming such a code adds a host.
                     relay->codes[body["code"].get<std::string>()] =
                             body.value("host_id", "host-2");
                     reply(res, 200, json {{"ok", true}});
                 });
    // {"host_id","status","writes":[text...],"repeat","repeat_write",
    // "one_byte_per_write","delay_ms","end":"done"|"drop"|"stay"}: the next event connection of
    // that host answers so.
    control.Post("/control/remote/events/script",
                 [relay](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || !body.contains("host_id")) {
                         reply(res, 400, json {{"error", "expected {host_id, ...}"}});
                         return;
                     }
                     StreamScript script;
                     script.status = body.value("status", 200);
                     // The listed writes come first and the repeated ones after them: writes ["a"]
                     // with repeat 3 and repeat_write "b" gives a, b, b, b.
                     for (const auto &w : body.value("writes", json::array()))
                         script.writes.push_back(w.get<std::string>());
                     // A flood: "repeat" copies of one write.
                     if (body.contains("repeat") && body.contains("repeat_write"))
                         for (int i = 0; i < body["repeat"].get<int>(); ++i)
                             script.writes.push_back(body["repeat_write"].get<std::string>());
                     script.oneBytePerWrite = body.value("one_byte_per_write", false);
                     script.delayMs = body.value("delay_ms", 0);
                     script.end = body.value("end", "done");
                     // Taken only now, since the script is still local while it is being filled.
                     std::lock_guard lock(relay->mutex);
                     // Appended, so several scripts answer successive connections in the order
                     // they were posted. The host need not exist.
                     relay->scripts[body["host_id"].get<std::string>()].push_back(script);
                     reply(res, 200, json {{"ok", true}});
                 });
    // {"open": n}: event connections open right now.
    control.Get("/control/remote/events/open",
                [relay](const httplib::Request &, httplib::Response &res) {
                    // A client that has left is counted until its provider next notices, so the
                    // number can lag behind for a moment.
                    std::lock_guard lock(relay->mutex);
                    reply(res, 200, json {{"open", relay->openStreams}});
                });
    control.Delete("/control/remote", [relay](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(relay->mutex);
        // Drops claimed hosts and undoes a revocation by starting again from the one host present
        // at start-up.
        relay->hosts = json::array({defaultHost("host-1")});
        relay->codes.clear();
        relay->runs.clear();
        relay->approvals.clear();
        // Streams already open stay connected and carry on with whatever is published next for
        // their host.
        relay->events.clear();
        relay->scripts.clear();
        reply(res, 200, json {{"ok", true}});
    });
}

} // namespace stubcloud
