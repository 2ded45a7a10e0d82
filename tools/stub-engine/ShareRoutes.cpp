/*
 * Serves the share endpoints of stored sessions: publishing a link, listing links, polling a share
 * task and taking a link back. Handlers that need the session resolve it first, and the lookup
 * itself answers 404 when there is none. A synchronous share publishes within the request, while
 * an asynchronous one registers a task that a background thread moves through its phases,
 * announcing each on the event stream. Publishing and retracting both rewrite the kept document
 * and update the published files, so links and the upload counter carry over to the next start.
 * Tasks live in memory only.
 */
#include "ShareRoutes.h"
#include "GlobalEvents.h"
#include "KeptFiles.h"
#include "SessionFiles.h"
#include "StubRequest.h"
#include "UploadRoutes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace stub {

namespace {

namespace fs = std::filesystem;

const char *const kSharesFile = "shares.json";

// One mutex covers the tasks, the links and both counters, since request handlers and task threads
// all reach them. The handlers and threads hold `this`, so an instance must outlive them.
class Shares
{
public:
    explicit Shares(fs::path sessions)
        : m_sessions(std::move(sessions))
    {
        // The links earlier runs published, by session.
        const json kept = readKeptDocument(kSharesFile, json::object(),
                                           [](const json &value) { return value.is_object(); });
        // A missing "shares" member reads as an empty object; below, a value that is not a list,
        // or an entry that is not an object, is skipped without losing the rest.
        const json shares = kept.value("shares", json::object());
        for (const auto &[session, list] : shares.items())
            if (list.is_array())
                for (const json &entry : list)
                    if (entry.is_object())
                        m_shares[session].push_back(entry);
        // Numbering goes on from the kept count: with 7 kept, the next share is up-8. Starting
        // again at 0 would give new links the ids of kept ones.
        if (kept.contains("uploads") && kept["uploads"].is_number_integer())
            m_uploads = kept["uploads"].get<int>();
    }

    void install(StubEngine &engine)
    {
        auto &api = engine.api();
        api.Post(R"(/sessions/([^/]+)/share)",
                 [this](const httplib::Request &req, httplib::Response &res) { start(req, res); });
        api.Delete(
                R"(/sessions/([^/]+)/share)",
                [this](const httplib::Request &req, httplib::Response &res) { retract(req, res); });
        api.Get(R"(/sessions/([^/]+)/shares)",
                [this](const httplib::Request &req, httplib::Response &res) {
                    const std::string session = sessionOf(req, res);
                    if (session.empty())
                        return;
                    std::lock_guard lock(m_mutex);
                    json list = json::array();
                    // Indexing creates an empty list for a session without shares, so the answer
                    // is an empty array; keep() leaves such lists out of the document.
                    for (const auto &entry : m_shares[session])
                        list.push_back(entry);
                    reply(res, 200, json {{"shares", list}});
                });
        api.Get(R"(/sessions/([^/]+)/share/tasks/([^/]+))",
                [this](const httplib::Request &req, httplib::Response &res) {
                    const std::vector<std::string> segments = rawSegments(req);
                    std::lock_guard lock(m_mutex);
                    // For /sessions/s1/share/tasks/share-task-3 the last segment is the task and
                    // segment 1 the session. A task asked for under another session gets the same
                    // 404 as an unknown one.
                    const auto found = m_tasks.find(segments.back());
                    if (found == m_tasks.end()
                        || textMember(found->second, "session_id") != segments[1]) {
                        reply(res, 404, json {{"error", "share task not found"}});
                        return;
                    }
                    reply(res, 200, found->second);
                });
    }

private:
    // The stored session's id, or "" after answering 404.
    std::string sessionOf(const httplib::Request &req, httplib::Response &res,
                          json *stored = nullptr) const
    {
        const std::vector<std::string> segments = rawSegments(req);
        const std::string id = segments.size() > 1 ? segments[1] : "";
        std::ifstream in(m_sessions / hexFileName(id));
        // With exceptions off, a missing or malformed file gives a discarded value, which is not
        // an object, so both cases go on to the engine home.
        json session = json::parse(in, nullptr, false);
        if (!session.is_object())
            session = conversationFile(
                    id, req.has_param("agent") ? req.get_param_value("agent") : std::string());
        if (!session.is_object()) {
            reply(res, 404, json {{"error", "session not found"}});
            return {};
        }
        if (stored)
            *stored = session;
        return segments[1];
    }

    // A conversation held with the stand-in, from its session file in the
    // engine home (SessionFiles.h); a discarded value when there is none.
    static json conversationFile(const std::string &id, const std::string &agent)
    {
        // The id and agent become parts of a path, so a slash, "." or ".." is refused before the
        // path is built. An empty agent is allowed and selects the default folder.
        const auto plain = [](const std::string &name) {
            return !name.empty() && name != "." && name != ".."
                    && name.find('/') == std::string::npos;
        };
        if (!plain(id) || (!agent.empty() && !plain(agent)))
            return json::value_t::discarded;
        const fs::path folder = agent.empty() ? engineHome() / "sessions"
                                              : engineHome() / "agents" / agent / "sessions";
        std::ifstream in(folder / (id + ".json"));
        return json::parse(in, nullptr, false);
    }

    // A finished share of `session`, kept in its list.
    json publish(const std::string &session)
    {
        // The caller holds m_mutex. The counter only grows, even when a share is retracted, so an
        // upload id is not given out twice.
        const int n = ++m_uploads;
        const std::string upload = "up-" + std::to_string(n);
        const std::string url = "https://share.example.invalid/s/" + upload;
        m_shares[session].push_back({{"upload_id", upload},
                                     {"url", url},
                                     {"filename", session + ".html"},
                                     {"created_at", isoNow()}});
        // Comes after both the counter and the list have changed, because it writes the two
        // together.
        keep();
        // The shared page is a published file of its own, which this
        // stand-in serves, so that its preview shows a page.
        recordPublishedUpload({{"id", upload},
                               {"url", "/files/" + upload + "/" + session + ".html"},
                               {"filename", session + ".html"},
                               {"content_type", "text/html"},
                               {"size", 2048 + n},
                               {"kind", "session_share"},
                               {"metadata", {{"session_id", session}}},
                               {"created_at", isoNow()}});
        // The size matches the one recorded for the published file: the third upload reports 2051
        // in both places.
        return json {{"url", url},
                     {"key", "shares/" + upload + ".html"},
                     {"size", 2048 + n},
                     {"upload_id", upload},
                     {"summary_fallback", false}};
    }

    void start(const httplib::Request &req, httplib::Response &res)
    {
        json stored;
        const std::string session = sessionOf(req, res, &stored);
        if (session.empty())
            return;
        // A missing parameter becomes "" and is refused like any other value, so the caller must
        // choose one of the two modes.
        const std::string async = req.has_param("async") ? req.get_param_value("async") : "";
        if (async != "true" && async != "false") {
            reply(res, 400, json {{"error", "async must be true or false"}});
            return;
        }
        const std::string agent = req.has_param("agent") ? req.get_param_value("agent") : "";
        // The session's title selects the failing path: "My unshareable notes" fails, while
        // "Unshareable" does not, as the search is case-sensitive.
        const bool fails = textMember(stored, "title").find("unshareable") != std::string::npos;
        std::lock_guard lock(m_mutex);
        if (async == "false") {
            if (fails) {
                reply(res, 500, json {{"error", "render failed"}});
                return;
            }
            reply(res, 200, publish(session));
            return;
        }
        const std::string task = "share-task-" + std::to_string(++m_taskCount);
        m_tasks[task] = {{"task_id", task},     {"session_id", session},  {"agent", agent},
                         {"phase", "accepted"}, {"created_at", isoNow()}, {"updated_at", isoNow()}};
        reply(res, 202,
              json {{"task_id", task},
                    {"session_id", session},
                    {"agent", agent},
                    {"phase", "accepted"},
                    {"status", "accepted"}});
        // The thread copies the ids because the handler's locals are gone by the time it uses
        // them.
        std::thread([this, task, session, fails] { advance(task, session, fails); }).detach();
    }

    // Takes about 30 ms a phase, so some 120 ms to "completed". The lock is taken after the sleep
    // and dropped at the end of each pass, which lets polls see the phases in between.
    void advance(const std::string &task, const std::string &session, bool fails)
    {
        for (const char *phase : {"rendering", "uploading", "listing", "completed"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::lock_guard lock(m_mutex);
            json &state = m_tasks[task];
            state["updated_at"] = isoNow();
            // A failing share renders first and fails when it uploads.
            if (fails && std::string(phase) != "rendering") {
                // A failing task goes accepted, rendering, failed, and returns before publish(),
                // so it leaves no link and uses no upload number.
                state["phase"] = "failed";
                state["error"] = "render failed";
                announce(state);
                return;
            }
            state["phase"] = phase;
            if (std::string(phase) == "completed") {
                // Publishing comes before the announcement, so the "completed" event already
                // carries the url and upload id.
                const json result = publish(session);
                state["url"] = result["url"];
                state["upload_id"] = result["upload_id"];
            }
            announce(state);
        }
    }

    // The task's progress on the global event stream.
    static void announce(const json &state)
    {
        json event {{"task_id", state["task_id"]},
                    {"session_id", state["session_id"]},
                    {"agent", state["agent"]},
                    {"phase", state["phase"]}};
        // These exist only once a task has ended, so earlier events go out without them.
        for (const char *key : {"url", "upload_id", "error"})
            if (state.contains(key))
                event[key] = state[key];
        // Runs with m_mutex held; the mutex is not recursive, so nothing called from here on this
        // thread may lock it again.
        publishEvent("share_progress", event);
    }

    void retract(const httplib::Request &req, httplib::Response &res)
    {
        const std::string session = sessionOf(req, res);
        if (session.empty())
            return;
        if (!req.has_param("upload_id")) {
            reply(res, 400, json {{"error", "upload_id is required"}});
            return;
        }
        const std::string upload = req.get_param_value("upload_id");
        std::lock_guard lock(m_mutex);
        auto &shares = m_shares[session];
        for (auto it = shares.begin(); it != shares.end(); ++it) {
            if (textMember(*it, "upload_id") == upload) {
                // Erasing invalidates the iterator, and the loop is left by the return below
                // without using it again.
                shares.erase(it);
                keep();
                forgetPublishedUpload(upload);
                reply(res, 200,
                      json {{"deleted", true}, {"id", upload}, {"cdn_eviction_seconds", 300}});
                return;
            }
        }
        reply(res, 404, json {{"error", "share not found"}});
    }

    // Under m_mutex: the published links, for the next start.
    void keep() const
    {
        json shares = json::object();
        for (const auto &[session, list] : m_shares)
            if (!list.empty())
                shares[session] = list;
        // The count is stored apart from the lists because they can shrink: after three shares and
        // one retraction two entries remain, yet the next id must be up-4.
        writeKeptDocument(kSharesFile, json {{"shares", shares}, {"uploads", m_uploads}});
    }

    fs::path m_sessions;
    std::mutex m_mutex;
    // By task id. Finished tasks stay, so their outcome can still be polled.
    std::map<std::string, json> m_tasks;
    std::map<std::string, std::vector<json>> m_shares;
    int m_taskCount = 0;
    int m_uploads = 0;
};

} // namespace

// The instance is built on the first call, with that engine's data folder; a later call would
// install the same instance, sharing its links and tasks, on another engine.
void installShareRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers and tasks refer to it.
    static auto *shares = new Shares(engine.options().dataDir / "sessions");
    shares->install(engine);
}

} // namespace stub
