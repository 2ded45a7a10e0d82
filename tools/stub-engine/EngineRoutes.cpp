/*
 * Serves the engine's status, permissions, browser profile, agents and sessions over HTTP, with
 * control routes through which a test seeds records or changes answers. Agents and sessions live
 * as JSON files in two folders of the data directory and are read again per request, so handlers
 * work on a copy and write it back. Session records are completed from summaries of the session
 * files under the engine home, which turns write. sessionRoute and agentRoute split the raw path,
 * take the one mutex and call helpers that rely on it being held. The free functions at the end
 * work once installEngineRoutes has set the two globals they read.
 */
#include "EngineRoutes.h"
#include "ActionRoutes.h"
#include "GlobalEvents.h"
#include "KeptFiles.h"
#include "SessionFiles.h"
#include "StubRequest.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace stub {

namespace {

namespace fs = std::filesystem;

std::string hexName(const std::string &id)
{
    return hexFileName(id);
}

// A missing, unreadable or malformed file gives a null value and no exception: the stream yields
// no valid text, the parser is told not to throw, and its discarded result is turned into null.
// Callers therefore test is_object() before they use what they get.
json readJsonFile(const fs::path &path)
{
    std::ifstream in(path);
    json value = json::parse(in, nullptr, false);
    return value.is_discarded() ? json() : value;
}

bool writeJsonFile(const fs::path &path, const json &value)
{
    return writeJsonAtomically(path, value);
}

// The records of a folder, one a file; a file that is no record with a text
// `key` ("id", "name") is logged and skipped, and left as it is.
std::vector<json> readFolder(const fs::path &folder, const char *key)
{
    // A folder that does not exist is no error here: with the error_code overload the iterator
    // starts at its end and the result is empty.
    std::vector<json> out;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json")
            continue;
        json value = readJsonFile(entry.path());
        // What passes this test has a non-empty text under `key`, which later code relies on: the
        // search reads session["id"] and agentDetail reads stored["name"] without checking again.
        if (value.is_object() && value.contains(key) && value[key].is_string()
            && !value[key].get<std::string>().empty()) {
            out.push_back(std::move(value));
            continue;
        }
        std::cerr << "orlo-stub: skipping " << entry.path().string() << ": "
                  << (value.is_object() ? std::string("no \"") + key + "\"" : "not JSON")
                  << " (the file is left as it is)" << std::endl;
    }
    return out;
}

// A lenient read: a member that is missing or holds something other than text comes back as an
// empty string, so callers need one emptiness test for both cases.
std::string text(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string lower(std::string value)
{
    // The cast to unsigned char matters, since std::tolower is undefined for negative values and
    // bytes of UTF-8 letters are negative where char is signed. The text keeps its length, which
    // markedSnippet depends on.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return value;
}

// The engine's snippet: ">>>" before and "<<<" after each match of the
// (lower-cased) query, found without regard to ASCII letter case.
std::string markedSnippet(const std::string &body, const std::string &query)
{
    // Matches are looked for in the folded copy but cut from `body`, so the snippet keeps the
    // original letters. This works because both have the same byte offsets. With the query "plan",
    // "Plan a plan" becomes ">>>Plan<<< a >>>plan<<<": hits at 0 and 7, `at` moving to 4 and then
    // 11.
    const std::string folded = lower(body);
    std::string out;
    size_t at = 0;
    // The test for an empty query ends the loop at once. An empty text is found at any position,
    // so `at` would otherwise stay where it is and the loop would not end.
    for (size_t hit = folded.find(query); !query.empty() && hit != std::string::npos;
         hit = folded.find(query, at)) {
        out += body.substr(at, hit - at);
        out += ">>>";
        out += body.substr(hit, query.size());
        out += "<<<";
        at = hit + query.size();
    }
    out += body.substr(at);
    return out;
}

// The list form of a stored session: everything but its messages and suggestion.
json listForm(const json &session)
{
    // Works on a copy, since the caller's record is still needed whole. The internal marker goes
    // too, along with the work plan, so a list row stays small and shows nothing the engine would
    // not answer.
    json out = session;
    out.erase("_from_session_file");
    out.erase("messages");
    out.erase("suggestion");
    out.erase("work_plan");
    return out;
}

// An absent parameter and an empty one look the same here. Code that must tell them apart, such as
// the filters in sessionsMatching, asks has_param first.
std::string param(const httplib::Request &req, const char *name)
{
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

void notFound(httplib::Response &res, const std::string &message)
{
    reply(res, 404, json {{"error", message}});
}

// Also the answer when the session exists but belongs to an agent other than the one asked for, so
// a client sees one code for both.
void sessionNotFound(httplib::Response &res)
{
    reply(res, 404, json {{"error", "session not found"}, {"code", "session_not_found"}});
}

// Marks a record made from a session file's summary: its list row follows
// the file, which grows with every turn. Never answered.
const char *const kFromFile = "_from_session_file";

// Takes its argument by value: the caller's record keeps the marker, and so does the file it was
// written to, where takeFileSummary looks for it on the next read.
json answered(json session)
{
    session.erase(kFromFile);
    return session;
}

// What a session's list row takes from its file's summary: what the record
// lacks, and for a record made from the file its last change and count.
void takeFileSummary(json &record, const json &summary)
{
    // A session that has not changed since it was made may lack "updated_at"; its creation time
    // then counts as its last change.
    const auto when = [](const json &session) {
        return text(session, "updated_at").empty() ? text(session, "created_at")
                                                   : text(session, "updated_at");
    };
    // The times are compared as text, which is enough while both sides use the same ISO form. A
    // record made by a test or by a request carries no marker, so its own time and count stand
    // even when the file is newer.
    if (record.value(kFromFile, false) && when(summary) > when(record)) {
        record["updated_at"] = when(summary);
        if (summary.contains("msg_count"))
            record["msg_count"] = summary["msg_count"];
    }
    // Fills gaps without overwriting, so a value set on the record wins over the file's. That is
    // why the newer count of a marked record has to be assigned in the block above and not left to
    // this loop.
    for (const char *key : {"created_at", "msg_count", "agent", "cwd"})
        if (!record.contains(key) && summary.contains(key))
            record[key] = summary[key];
}

// The agent's display name as the engine takes it: a display-name code and
// its text when it is refused.
std::optional<std::pair<std::string, std::string>> displayNameRefusal(const std::string &name)
{
    // Trimmed before any check, so a name of blanks is refused as missing and blanks around a name
    // do not count towards its length.
    const std::string kept = trimmed(name);
    if (kept.empty())
        return std::pair {std::string("display_name_required"),
                          std::string("display name is required")};
    // Characters, not bytes.
    size_t characters = 0;
    // Counts the bytes that do not continue a UTF-8 character; continuation bytes have the bit
    // pattern 10xxxxxx. "Zoë" takes four bytes, the last of them a continuation byte, so it counts
    // as three characters.
    for (unsigned char c : kept)
        characters += (c & 0xC0) != 0x80;
    if (characters > 64)
        return std::pair {std::string("display_name_too_long"),
                          std::string("display name is longer than 64 characters")};
    // Refuses control characters, DEL and both slashes. Bytes from 0x80 up pass, so letters
    // outside ASCII are accepted.
    for (unsigned char c : kept)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return std::pair {std::string("display_name_invalid_chars"),
                              std::string("display name holds characters it cannot hold")};
    return std::nullopt;
}

const char *const kChromeProfileFile = "chrome-profile.json";

// What a current engine reports it can do: every token the application
// asks about, so that a person reaches each feature on the stand-in.
// ORLO_STUB_CAPABILITIES (tokens separated by commas) reports those instead,
// for tests written against an engine that offers only some.
json currentCapabilities()
{
    // Read anew for each status answer. A variable that is set replaces the whole built-in list,
    // even when it names no token: the answer is then an empty list, not the default one.
    if (const char *listed = std::getenv("ORLO_STUB_CAPABILITIES"); listed) {
        json tokens = json::array();
        std::stringstream in(listed);
        // Blanks around a token are trimmed and blank entries dropped, so "a, ,b" gives the two
        // tokens "a" and "b".
        for (std::string token; std::getline(in, token, ',');)
            if (!trimmed(token).empty())
                tokens.push_back(trimmed(token));
        return tokens;
    }
    return json::array(
            {"agent_default_cwd_v1", "default_agent_skill_denylist", "per_agent_mcp_scope",
             "agent_response_detail_v1", "agent_service_tier_v1", "sessions_scope_all",
             "session_projects_v1", "conversation_context_actions_v1", "schedule_broadcast_gate",
             "schedule_session_filter_v1", "project_entity_v1", "computer_use_control_v1",
             "computer_use_topology_v1", "computer_use_risk_confirmation_v1",
             "computer_use_preview_v1", "message_idempotency_receipt_v2",
             "integration_connect_body_v1", "zop_fast_profile_v1", "zop_realtime_provider_v1"});
}

// Owns the state behind the routes. The handlers it registers capture `this` as a plain pointer,
// so the object has to outlive the servers. changeSession, forkSession and agentPart run with
// m_mutex already held by their callers; std::mutex is not recursive, so they must not lock it
// again.
class Routes
{
public:
    explicit Routes(StubEngine &engine)
        : m_engine(engine)
    {
        m_sessions = engine.options().dataDir / "sessions";
        m_agents = engine.options().dataDir / "agents";
        // The missing folder, not a missing file, marks a first start. A "main" agent that was
        // deleted later is therefore not made again on the next start, because deleting it leaves
        // the folder in place.
        if (!fs::exists(m_agents))
            writeJsonFile(m_agents / hexName("main"),
                          json {{"name", "main"},
                                {"display_name", "Main"},
                                {"builtin", true},
                                {"override", false},
                                {"has_memory", true},
                                {"has_config", false},
                                {"command_count", 0},
                                {"skill_count", 0}});
        fs::create_directories(m_sessions);
        // The automation browser's profile choice as an earlier run left it.
        m_chromeProfile = readKeptDocument(
                kChromeProfileFile,
                json {{"mode", "auto"},
                      {"detected_profile", "Default"},
                      {"effective_profile", "Default"},
                      {"refresh_required", false},
                      {"profiles", json::array({profile("Default", "Person 1")})}},
                [](const json &value) { return value.is_object() && value.contains("mode"); });
    }

    static json profile(const std::string &name, const std::string &display)
    {
        return {{"name", name},         {"display_name", display}, {"exists", true},
                {"is_last_used", true}, {"is_configured", false},  {"is_effective", true}};
    }

    void install()
    {
        auto &api = m_engine.api();
        api.Get("/status", [this](const httplib::Request &, httplib::Response &res) {
            // Measured on the steady clock, in seconds with a fraction, so a change of the system
            // time does not make the uptime jump.
            const double uptime =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started)
                            .count();
            json status {{"is_connected", true},
                         {"active_agent", "main"},
                         {"uptime", uptime},
                         {"version", ORLO_STUB_VERSION},
                         {"memory", {{"provider", "builtin"}}},
                         {"capabilities", currentCapabilities()}};
            std::lock_guard lock(m_mutex);
            // Overrides go over the defaults member by member. {"version": {"omit": true}} removes
            // the version from the answer, while {"version": null} reports it as null. They come
            // before the capability switches, which therefore act on an overridden list; if the
            // override leaves no list, the switches have no effect.
            for (const auto &[key, value] : m_statusOverride.items()) {
                if (value.is_object() && value.contains("omit"))
                    status.erase(key);
                else
                    status[key] = value;
            }
            // Tokens switched on or off one by one (POST /control/capabilities).
            if (!m_switchedCapabilities.empty() && status.contains("capabilities")
                && status["capabilities"].is_array()) {
                // Tokens with a switch are first taken out, whichever way they are switched, and
                // those switched on are then appended. This keeps a token that was already listed
                // from appearing twice: ["a","b"] with a off, b on and c on becomes ["b","c"].
                json kept = json::array();
                for (const json &token : status["capabilities"])
                    if (!token.is_string()
                        || !m_switchedCapabilities.count(token.get<std::string>()))
                        kept.push_back(token);
                for (const auto &[token, on] : m_switchedCapabilities)
                    if (on)
                        kept.push_back(token);
                status["capabilities"] = kept;
            }
            reply(res, 200, status);
        });
        api.Get("/permissions", [](const httplib::Request &, httplib::Response &res) {
            reply(res, 200, json {{"screen_recording", "granted"}, {"accessibility", "granted"}});
        });
        // Nothing is stored: GET /permissions goes on reporting both permissions as granted,
        // whatever is requested here. The requested name is echoed without being checked against
        // known ones.
        api.Post("/permissions/request", [](const httplib::Request &req, httplib::Response &res) {
            const json body = json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("permission")
                || !body["permission"].is_string()) {
                reply(res, 400, json {{"error", "permission is required"}});
                return;
            }
            reply(res, 200,
                  json {{"permission", body["permission"]},
                        {"status", "requires_settings"},
                        {"message", "Grant it in the system settings"}});
        });
        api.Get("/chrome/profile", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            reply(res, 200, m_chromeProfile);
        });
        api.Post("/chrome/profile", [this](const httplib::Request &req, httplib::Response &res) {
            const json body = json::parse(req.body, nullptr, false);
            // The parser returns a discarded value for malformed text instead of throwing. That
            // value is no object, so bad JSON ends up with an empty mode and the same 400 as an
            // unknown mode. The handlers below rely on the same behaviour.
            const std::string mode = body.is_object() ? text(body, "mode") : std::string();
            if (mode != "auto" && mode != "explicit") {
                reply(res, 400, json {{"error", "mode must be auto or explicit"}});
                return;
            }
            std::lock_guard lock(m_mutex);
            m_chromeProfile["mode"] = mode;
            // Choosing "explicit" without naming a profile drops an earlier choice as well, so a
            // configured profile from a previous request does not linger.
            if (mode == "explicit" && body.contains("profile"))
                m_chromeProfile["configured_profile"] = body["profile"];
            else
                m_chromeProfile.erase("configured_profile");
            // A changed choice counts as not yet applied: the flag stays set, also across a
            // restart through the kept file, until POST /chrome/profile/refresh clears it.
            m_chromeProfile["refresh_required"] = true;
            writeKeptDocument(kChromeProfileFile, m_chromeProfile);
            reply(res, 200, m_chromeProfile);
        });
        // The whole profile state the /chrome/profile routes start from
        // from now on, as the engine would report it.
        m_engine.control().Post(
                "/control/chrome/profile",
                [this](const httplib::Request &req, httplib::Response &res) {
                    const json body = json::parse(req.body, nullptr, false);
                    if (!body.is_object() || !body.contains("mode")) {
                        reply(res, 400, json {{"error", "expected a profile state with mode"}});
                        return;
                    }
                    std::lock_guard lock(m_mutex);
                    // Replaces the state whole and in memory, without writing the kept file. The
                    // state reaches the disk with the next profile change or refresh, which writes
                    // everything it then holds.
                    m_chromeProfile = body;
                    reply(res, 200, json {{"ok", true}});
                });
        api.Post("/chrome/profile/refresh",
                 [this](const httplib::Request &, httplib::Response &res) {
                     // The refresh finishes within the request: the answer already says "ready",
                     // with no state in between for a client to poll. The clone's source is the
                     // effective profile, or "Default" when the state names none.
                     std::lock_guard lock(m_mutex);
                     m_chromeProfile["refresh_required"] = false;
                     m_chromeProfile["clone_status"] = "ready";
                     m_chromeProfile["last_clone_source"] =
                             m_chromeProfile.value("effective_profile", "Default");
                     writeKeptDocument(kChromeProfileFile, m_chromeProfile);
                     reply(res, 200, m_chromeProfile);
                 });
        api.Get("/agents", [this](const httplib::Request &, httplib::Response &res) {
            auto agents = readFolder(m_agents, "name");
            // The counts are those of what each agent holds.
            for (json &agent : agents) {
                // Recomputed for the answer because a record stored through /control/agents is
                // kept as it was sent and may lack a count or carry one that does not fit. A
                // missing or malformed list counts as 0.
                agent["skill_count"] = agent.contains("skills") && agent["skills"].is_array()
                        ? agent["skills"].size()
                        : 0;
                agent["command_count"] = agent.contains("commands") && agent["commands"].is_object()
                        ? agent["commands"].size()
                        : 0;
            }
            // A directory is read in no particular order; sorting by name makes the answer the
            // same from call to call.
            std::sort(agents.begin(), agents.end(), [](const json &a, const json &b) {
                return text(a, "name") < text(b, "name");
            });
            reply(res, 200, json {{"agents", agents}});
        });
        api.Get("/sessions", [this](const httplib::Request &req, httplib::Response &res) {
            listSessions(req, res);
        });
        // Registered ahead of the pattern for /sessions/.+, which matches this path too. The
        // server takes the first handler that matches, so in the other order "search" would be
        // read as a session's id.
        api.Get("/sessions/search",
                [this](const httplib::Request &req, httplib::Response &res) { search(req, res); });
        // Routes below an identifier are read from the raw path, segment by segment.
        api.Get(R"(/sessions/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            sessionRoute(req, res);
        });
        // GET and POST below /agents go through sessionRoute because a session can be addressed
        // under its agent there; it hands other agent paths on to agentRoute. PUT and DELETE have
        // no such form and go to agentRoute directly.
        api.Get(R"(/agents/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            sessionRoute(req, res);
        });
        api.Post(R"(/sessions/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            sessionRoute(req, res);
        });
        api.Post(R"(/agents/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            sessionRoute(req, res);
        });
        api.Patch(R"(/sessions/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            sessionRoute(req, res);
        });
        api.Delete(R"(/sessions/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            sessionRoute(req, res);
        });
        api.Put(R"(/agents/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            agentRoute(req, res);
        });
        api.Delete(R"(/agents/.+)", [this](const httplib::Request &req, httplib::Response &res) {
            agentRoute(req, res);
        });
        api.Post("/agents", [this](const httplib::Request &req, httplib::Response &res) {
            createAgent(req, res);
        });
        api.Post("/local/screenshot/window",
                 [](const httplib::Request &req, httplib::Response &res) { capture(req, res); });
    }

    void installControl()
    {
        auto &control = m_engine.control();
        // What GET /status reports from now on: "capabilities", "version",
        // "uptime" (or any other member) as given, null included; a member
        // set to {"omit": true} is left out; {"reset": true} alone restores
        // the defaults.
        control.Post("/control/status",
                     [this](const httplib::Request &req, httplib::Response &res) {
                         const json body = json::parse(req.body, nullptr, false);
                         if (!body.is_object()) {
                             reply(res, 400, json {{"error", "expected a JSON object"}});
                             return;
                         }
                         std::lock_guard lock(m_mutex);
                         // "reset" works alone. Sent with other members it is an ordinary override
                         // and is merged with them. The merge is shallow and adds up over calls: a
                         // member given again replaces its earlier value whole, and members not
                         // mentioned keep their override.
                         if (body.value("reset", false) == true && body.size() == 1)
                             m_statusOverride = json::object();
                         else
                             m_statusOverride.update(body);
                         reply(res, 200, json {{"ok", true}});
                     });
        // {"token": true|false, ...}: GET /status lists each token given true
        // and leaves out each given false, on top of the rest of its answer
        // ("schedule_broadcast_gate", "schedule_session_filter_v1", ...);
        // {"reset": true} alone forgets every switch.
        control.Post("/control/capabilities",
                     [this](const httplib::Request &req, httplib::Response &res) {
                         const json body = json::parse(req.body, nullptr, false);
                         if (!body.is_object()) {
                             reply(res, 400, json {{"error", "expected {token: bool}"}});
                             return;
                         }
                         std::lock_guard lock(m_mutex);
                         if (body.value("reset", false) == true && body.size() == 1) {
                             m_switchedCapabilities.clear();
                         } else {
                             // Switches add up over calls and the last value for a token wins. A
                             // value that is not true or false is passed over without an error.
                             for (const auto &[token, on] : body.items())
                                 if (on.is_boolean())
                                     m_switchedCapabilities[token] = on.get<bool>();
                         }
                         reply(res, 200, json {{"ok", true}});
                     });
        // A session as the engine stores it, with optional "messages" ([{"text"}])
        // and "suggestion" ({"text", "suggested_at_unix"}).
        control.Post("/control/sessions",
                     [this](const httplib::Request &req, httplib::Response &res) {
                         const json body = json::parse(req.body, nullptr, false);
                         if (!body.is_object() || text(body, "id").empty()) {
                             reply(res, 400, json {{"error", "expected a session with an id"}});
                             return;
                         }
                         // The body is stored as sent and replaces a record with the same id
                         // whole; nothing but the id is checked. Unlike a record made from a
                         // turn's file, it has no marker unless the body brings one, so its own
                         // time and count stay in force.
                         writeJsonFile(m_sessions / hexName(text(body, "id")), body);
                         recordControlSession(body);
                         reply(res, 200, json {{"ok", true}});
                     });
        control.Post(
                "/control/sessions/append",
                [](const httplib::Request &req, httplib::Response &res) {
                    const json body = json::parse(req.body, nullptr, false);
                    if (!body.is_object() || !appendControlMessages(body)) {
                        reply(res, 400, json {{"error", "expected messages of a stored session"}});
                        return;
                    }
                    reply(res, 200, json {{"ok", true}});
                });
        // {"drop_model_settings": ["model_tier", ...]}: from now on an agent
        // update keeps and echoes none of these members of "config.agent";
        // an empty list ends it.
        control.Post("/control/agent-echo",
                     [this](const httplib::Request &req, httplib::Response &res) {
                         const json body = json::parse(req.body, nullptr, false);
                         // For a body that is no object the iterator is just a filler. The
                         // condition below tests is_object() first and stops there, so it is not
                         // compared or dereferenced in that case.
                         const auto keys =
                                 body.is_object() ? body.find("drop_model_settings") : body.end();
                         if (!body.is_object() || keys == body.end() || !keys->is_array()) {
                             reply(res, 400, json {{"error", "expected {drop_model_settings}"}});
                             return;
                         }
                         std::lock_guard lock(m_mutex);
                         // The new list replaces the old one instead of extending it, which is how
                         // an empty list ends the dropping.
                         m_droppedModelSettings.clear();
                         for (const json &key : *keys) {
                             if (key.is_string())
                                 m_droppedModelSettings.push_back(key.get<std::string>());
                         }
                         reply(res, 200, json {{"ok", true}});
                     });
        control.Post("/control/agents",
                     [this](const httplib::Request &req, httplib::Response &res) {
                         const json body = json::parse(req.body, nullptr, false);
                         if (!body.is_object() || text(body, "name").empty()) {
                             reply(res, 400, json {{"error", "expected an agent with a name"}});
                             return;
                         }
                         writeJsonFile(m_agents / hexName(text(body, "name")), body);
                         reply(res, 200, json {{"ok", true}});
                     });
    }

    // Files a conversation that a turn made under a project, as a move to
    // the project would: its record is made from the file's summary.
    bool fileUnderProject(const std::string &sessionId, const std::string &projectId)
    {
        std::lock_guard lock(m_mutex);
        const fs::path file = m_sessions / hexName(sessionId);
        // A record that cannot be parsed comes back as null and is treated like a missing one: it
        // is made again from the session file's summary.
        json session = fs::exists(file) ? readJsonFile(file) : json();
        if (!session.is_object()) {
            session = sessionFileSummary(engineHome(), sessionId);
            if (!session.is_object())
                return false;
            // Without the marker the new record would freeze the time and count of this moment.
            // With it, takeFileSummary keeps the list row moving as later turns extend the file.
            session[kFromFile] = true;
        }
        session["project_id"] = projectId;
        return writeJsonFile(file, session);
    }

private:
    std::vector<json> sessionsMatching(const httplib::Request &req) const
    {
        // Lifts the agent filter and nothing else; the folder, schedule and project filters below
        // still apply with scope=all.
        const bool all = param(req, "scope") == "all";
        // The sessions made here, and those that only turns made: their
        // files under the engine home.
        std::vector<json> sessions = readFolder(m_sessions, "id");
        // Keeps positions, not pointers or references, because the push_back below can move the
        // vector's elements to new memory. Should two records carry the same id, emplace keeps the
        // first.
        std::map<std::string, size_t> known;
        for (size_t i = 0; i < sessions.size(); ++i)
            known.emplace(text(sessions[i], "id"), i);
        // A file without a record becomes a session of its own, and one with a record only
        // completes it, so a conversation known from both places is listed once.
        for (json &summary : sessionFileSummaries(engineHome())) {
            const auto found = known.find(text(summary, "id"));
            if (found == known.end())
                sessions.push_back(std::move(summary));
            else
                takeFileSummary(sessions[found->second], summary);
        }
        std::vector<json> out;
        for (auto &session : sessions) {
            // The filters ask whether the parameter is present, not whether it has text.
            // "project_id=" with nothing after it therefore selects the sessions that belong to no
            // project, since text() gives an empty string for a missing member.
            if (!all && req.has_param("agent") && text(session, "agent") != param(req, "agent"))
                continue;
            if (req.has_param("project_cwd") && text(session, "cwd") != param(req, "project_cwd"))
                continue;
            if (req.has_param("schedule_id")
                && text(session, "schedule_id") != param(req, "schedule_id"))
                continue;
            if (req.has_param("project_id")
                && text(session, "project_id") != param(req, "project_id"))
                continue;
            out.push_back(std::move(session));
        }
        // Newest first; the ISO texts compare in time order.
        std::sort(out.begin(), out.end(), [](const json &a, const json &b) {
            const std::string ta =
                    text(a, "updated_at").empty() ? text(a, "created_at") : text(a, "updated_at");
            const std::string tb =
                    text(b, "updated_at").empty() ? text(b, "created_at") : text(b, "updated_at");
            // Equal times are ordered by id. Without this the order of such sessions could differ
            // between two requests, and a client reading page by page could miss one or see it
            // twice.
            return ta != tb ? ta > tb : text(a, "id") < text(b, "id");
        });
        return out;
    }

    void listSessions(const httplib::Request &req, httplib::Response &res) const
    {
        const std::vector<json> matching = sessionsMatching(req);
        // Built from all matching sessions, not from the page that is sent, so the counts do not
        // depend on offset and limit. Being a map, it also puts the folders in order of their
        // path.
        std::map<std::string, std::pair<std::string, int>> folders;
        // One summary per folder; sessions without a folder share the empty one.
        for (const auto &session : matching) {
            const std::string cwd = text(session, "cwd");
            // The first session of a folder creates the entry with an empty time and a count of 0.
            // An empty text sorts before any other, so std::max below needs no special first case.
            auto &[updated, count] = folders[cwd];
            const std::string when = text(session, "updated_at").empty()
                    ? text(session, "created_at")
                    : text(session, "updated_at");
            updated = std::max(updated, when);
            ++count;
        }
        const long total = long(matching.size());
        long offset = 0;
        // Without a limit the page reaches to the end. Negative numbers are raised to 0, and atol
        // reads text that is no number as 0, so "limit=abc" gives an empty page, not an error.
        long limit = total;
        if (req.has_param("offset"))
            offset = std::max(0L, std::atol(param(req, "offset").c_str()));
        if (req.has_param("limit"))
            limit = std::max(0L, std::atol(param(req, "limit").c_str()));
        json page = json::array();
        // With 5 sessions, offset 2 and limit 2 send the third and fourth, and has_more is true as
        // 4 < 5. Offset 4 sends the last one, and has_more is false as 6 is not below 5. An offset
        // past the end gives an empty page.
        for (long i = offset; i < total && i < offset + limit; ++i)
            page.push_back(listForm(matching[size_t(i)]));
        json projects = json::array();
        for (const auto &[cwd, summary] : folders)
            projects.push_back({{"cwd", cwd},
                                {"updated_at", summary.first},
                                {"session_count", summary.second}});
        reply(res, 200,
              json {{"sessions", page},
                    {"projects", projects},
                    {"total", total},
                    {"has_more", offset + limit < total}});
    }

    void search(const httplib::Request &req, httplib::Response &res) const
    {
        const std::string query = lower(param(req, "q"));
        json results = json::array();
        // The search takes the same filters as the list and goes through the sessions in the same
        // order, so hits in recently changed sessions come first.
        for (const auto &session : sessionsMatching(req)) {
            for (const auto &[i, body] : searchableTexts(session)) {
                // An empty query finds nothing. A session with several matching texts gives one
                // result per text, told apart by "msg_index".
                if (query.empty() || lower(body).find(query) == std::string::npos)
                    continue;
                json hit {{"session_id", session["id"]},
                          {"session_title", text(session, "title")},
                          {"snippet", markedSnippet(body, query)},
                          {"msg_index", i}};
                for (const char *key : {"cwd", "updated_at", "agent"})
                    if (session.contains(key))
                        hit[key] = session[key];
                results.push_back(hit);
            }
        }
        reply(res, 200, json {{"results", results}});
    }

    // /sessions/<id>, /sessions/<id>/suggestion[/accept],
    // /agents/<agent>/sessions/<id>/suggestion[/accept]
    void sessionRoute(const httplib::Request &req, httplib::Response &res)
    {
        std::vector<std::string> segments = rawSegments(req);
        std::string agent;
        if (segments.size() >= 3 && segments[0] == "agents" && segments[2] == "sessions") {
            agent = segments[1];
            // Drops the agent's two segments so that both forms are handled alike from here on:
            // agents/main/sessions/42/suggestion becomes sessions/42/suggestion, with "main" kept
            // in `agent`.
            segments.erase(segments.begin(), segments.begin() + 2);
        } else if (segments.size() >= 2 && segments[0] == "agents") {
            // Must return before the lock below is taken. agentRoute locks the same mutex itself,
            // and a second lock in one thread would hang the request.
            return agentRoute(req, res);
        } else if (!segments.empty() && segments[0] == "agents") {
            return unknownRoute(res);
        }
        if (segments.size() < 2 || segments[0] != "sessions")
            return unknownRoute(res);
        // Applies to an agent named in the path. One named in the query is not looked up; if it
        // does not fit the session, the answer is the session's own 404.
        if (!agent.empty() && !fs::exists(m_agents / hexName(agent))) {
            reply(res, 404, json {{"error", "agent not found"}, {"code", "agent_not_found"}});
            return;
        }
        const fs::path file = m_sessions / hexName(segments[1]);
        // Held until the request is answered, so that reading the record, changing the copy and
        // writing it back form one step. Two PATCH requests for one session could otherwise each
        // start from the old record and lose a change.
        std::lock_guard lock(m_mutex);
        json session = fs::exists(file) ? readJsonFile(file) : json();
        // A conversation that turns made is one like any other: its record
        // is made from its file's summary when an attribute changes.
        const json summary = sessionFileSummary(engineHome(), segments[1]);
        if (!session.is_object() && summary.is_object()) {
            // Nothing is written at this point. A GET leaves a conversation made by turns without
            // a record; one appears on disk when a change, a reset or an accepted suggestion
            // stores this copy.
            session = summary;
            session[kFromFile] = true;
        } else if (session.is_object() && summary.is_object())
            takeFileSummary(session, summary);
        // The agent in the path takes precedence over the one in the query. A session that names
        // no agent matches whichever agent is asked for.
        const std::string wantedAgent = agent.empty() ? param(req, "agent") : agent;
        if (!session.is_object()
            || (!wantedAgent.empty() && session.contains("agent")
                && text(session, "agent") != wantedAgent))
            return sessionNotFound(res);

        if (segments.size() == 2 && req.method == "GET") {
            reply(res, 200, answered(session));
            return;
        }
        if (segments.size() == 2 && req.method == "PATCH")
            return changeSession(req, res, file, session);
        if (segments.size() == 2 && req.method == "DELETE") {
            std::error_code error;
            // Removing a file that does not exist sets no error, so a conversation without a
            // record passes as well and its session file is removed below. That file has to go
            // too: its summary would otherwise bring the session back into the list.
            fs::remove(file, error);
            if (error) {
                reply(res, 500, json {{"error", "cannot delete the session"}});
                return;
            }
            removeSessionFile(engineHome(), segments[1]);
            reply(res, 200, json {{"status", "deleted"}});
            return;
        }
        if (segments.size() == 3 && segments[2] == "fork" && req.method == "POST")
            return forkSession(req, res, session);
        if (segments.size() == 3 && segments[2] == "reset" && req.method == "POST") {
            // Empties the conversation but keeps the id, title, project and marks, so the session
            // stays in its place for the client.
            session["messages"] = json::array();
            session["msg_count"] = 0;
            writeJsonFile(file, session);
            reply(res, 200, json {{"status", "reset"}});
            return;
        }
        const bool suggestion = segments.size() >= 3 && segments[2] == "suggestion";
        const bool accept = segments.size() == 4 && segments[3] == "accept";
        if (suggestion && segments.size() == 3 && req.method == "GET") {
            if (!session.contains("suggestion"))
                return notFound(res, "no suggestion");
            reply(res, 200, session["suggestion"]);
            return;
        }
        if (suggestion && accept && req.method == "POST") {
            if (!session.contains("suggestion"))
                return notFound(res, "no suggestion");
            // A copy, because the next line destroys the original. The suggestion is used up by
            // accepting it: a second accept, or a GET afterwards, answers 404.
            const json taken = session["suggestion"];
            session.erase("suggestion");
            writeJsonFile(file, session);
            reply(res, 200,
                  json {{"text", taken.value("text", "")},
                        {"suggestion", taken.value("text", "")},
                        {"suggested_at_unix", taken.value("suggested_at_unix", 0)}});
            return;
        }
        unknownRoute(res);
    }

    // PATCH /sessions/<id>: the title, the project, the pin and the favourite mark.
    static void changeSession(const httplib::Request &req, httplib::Response &res,
                              const fs::path &file, json &session)
    {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || body.empty()) {
            reply(res, 400, json {{"error", "expected a JSON object with changes"}});
            return;
        }
        // The whole body is checked before the first member is set, so a request is taken as a
        // whole or refused. {"title": "A", "pinned": "yes"} answers 400 for "pinned" and leaves
        // the title as it was.
        for (const auto &[key, value] : body.items()) {
            const bool known = ((key == "title" || key == "project_id") && value.is_string())
                    || ((key == "pinned" || key == "favorite") && value.is_boolean());
            if (!known) {
                reply(res, 400, json {{"error", "cannot change " + key}});
                return;
            }
        }
        for (const auto &[key, value] : body.items()) {
            // An empty project takes the session out of its project.
            if (key == "project_id" && value.get<std::string>().empty())
                session.erase(key);
            else
                session[key] = value;
        }
        // Stored before anything else learns of the change. When the write fails, the session file
        // keeps its title and no event goes out.
        if (!writeJsonFile(file, session)) {
            reply(res, 500, json {{"error", "cannot store the session"}});
            return;
        }
        // The title is held in two places, the record and the session file, and both are set here.
        // The event below is published for a title; changes of the project, the pin or the
        // favourite mark publish nothing.
        if (body.contains("title"))
            setSessionFileTitle(engineHome(), text(session, "id"), text(body, "title"));
        if (body.contains("title"))
            publishEvent("session_title_updated",
                         {{"session_id", text(session, "id")}, {"title", body["title"]}});
        reply(res, 200, answered(session));
    }

    // The starter prompts of an agent stored without its own.
    static json defaultGuidePrompts()
    {
        // Texts are keyed by language code. They are used when the stored agent has no
        // "guide_prompts" member; an agent stored with an empty list is described with that empty
        // list.
        return json::array(
                {{{"title", {{"en", "Plan my day"}, {"de", "Meinen Tag planen"}}},
                  {"prompt",
                   {{"en", "Help me plan my day."}, {"de", "Hilf mir, meinen Tag zu planen."}}}}});
    }

    // The engine's whole description of a stored agent.
    static json agentDetail(const json &stored)
    {
        // Needs a record with a "name", because reading a missing member of a constant object is
        // undefined. Note the different word: the record says "override", the answer "overridden".
        json detail {{"name", stored["name"]},
                     {"prompt", stored.value("prompt", "")},
                     {"builtin", stored.value("builtin", false)},
                     {"overridden", stored.value("override", false)},
                     {"guide_prompts",
                      stored.contains("guide_prompts") ? stored["guide_prompts"]
                                                       : defaultGuidePrompts()}};
        // Optional members are left out when they are missing or null, so a client finds a member
        // here only if it has a value.
        for (const char *key : {"display_name", "avatar", "memory", "config", "commands", "skills",
                                "category", "description", "examples"})
            if (stored.contains(key) && !stored[key].is_null())
                detail[key] = stored[key];
        return detail;
    }

    // POST /agents: a new agent named after its display name.
    void createAgent(const httplib::Request &req, httplib::Response &res)
    {
        const json body = json::parse(req.body, nullptr, false);
        // The prompt has to be text but may be empty; the display name is checked more strictly
        // just below.
        if (!body.is_object() || !body.contains("prompt") || !body["prompt"].is_string()) {
            reply(res, 400, json {{"error", "display_name and prompt are required"}});
            return;
        }
        if (const auto refusal = displayNameRefusal(text(body, "display_name"))) {
            reply(res, 400, json {{"error", refusal->second}, {"code", refusal->first}});
            return;
        }
        // Trimmed first, so outer blanks do not turn into hyphens: " My Helper " becomes
        // "my-helper". Display names that differ in letter case or in blank against hyphen lead to
        // the same name, and the second of them is refused with 409.
        std::string name = lower(trimmed(text(body, "display_name")));
        std::replace(name.begin(), name.end(), ' ', '-');
        // Covers both the test for an existing file and the write. Two requests for the same name
        // could otherwise both find it free, and the later one would overwrite the first.
        std::lock_guard lock(m_mutex);
        const fs::path file = m_agents / hexName(name);
        if (fs::exists(file)) {
            reply(res, 409,
                  json {{"error", "display name is taken"}, {"code", "display_name_taken"}});
            return;
        }
        json stored = body;
        // Set after copying the body, so a "name" sent by the client has no effect and the
        // record's name agrees with its file.
        stored["name"] = name;
        stored["has_config"] = stored.contains("config");
        stored["skill_count"] =
                body.contains("skills") && body["skills"].is_array() ? body["skills"].size() : 0;
        stored["command_count"] = body.contains("commands") && body["commands"].is_object()
                ? body["commands"].size()
                : 0;
        if (!writeJsonFile(file, stored)) {
            reply(res, 500, json {{"error", "cannot store the agent"}});
            return;
        }
        reply(res, 201, agentDetail(stored));
    }

    // POST /sessions/<id>/fork: a new session holding the messages up to the index.
    void forkSession(const httplib::Request &req, httplib::Response &res, const json &session)
    {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("message_index")
            || !body["message_index"].is_number_integer()) {
            reply(res, 400, json {{"error", "message_index is required"}});
            return;
        }
        for (const char *key : {"agent", "target_agent"}) {
            if (body.contains(key) && (!body[key].is_string() || body[key].empty())) {
                reply(res, 400, json {{"error", std::string(key) + " must not be empty"}});
                return;
            }
        }
        // Starts from the complete record, so the branch keeps attributes such as the folder and
        // the project. The original is a constant reference and stays as it is.
        json fork = session;
        // The counter is raised under the caller's lock, so two forks made at the same time get
        // different ids. The first fork of "s1" is "s1-fork-1"; the counter is shared by all
        // sessions, so a fork of "s2" after it is "s2-fork-2".
        fork["id"] = text(session, "id") + "-fork-" + std::to_string(++m_forks);
        fork["title"] = "Fork of " + text(session, "title");
        // The word "default" means no change: the branch stays with the original's agent, as it
        // does when no target is given.
        if (body.contains("target_agent") && body["target_agent"] != "default")
            fork["agent"] = body["target_agent"];
        const auto index = body["message_index"].get<long>();
        json messages = json::array();
        // The branch keeps the messages before the index: the chosen answer
        // is the last of them.
        for (const auto &message : session.value("messages", json::array())) {
            // With index 2 the messages 0 and 1 are kept. An index of 0 or below keeps none, and
            // one beyond the end keeps them all without an error.
            if (long(messages.size()) >= index)
                break;
            messages.push_back(message);
        }
        fork["messages"] = messages;
        writeJsonFile(m_sessions / hexName(text(fork, "id")), fork);
        // The branch also gets a session file, made from the original and the same index, so that
        // it exists in both places a session is read from.
        writeForkSessionFile(session, fork, index);
        reply(res, 200, json {{"session_id", fork["id"]}, {"title", fork["title"]}});
    }

    // /agents/<name>: GET the agent's description; PUT stores the members it is
    // sent ("config": null removes the configuration); DELETE (confirm=true).
    // /agents/<name>/config, /commands/<command>, /skills/<skill>: PUT and DELETE.
    void agentRoute(const httplib::Request &req, httplib::Response &res)
    {
        const std::vector<std::string> segments = rawSegments(req);
        if (segments.size() < 2 || segments[0] != "agents")
            return unknownRoute(res);
        const fs::path file = m_agents / hexName(segments[1]);
        // Held through agentPart as well, so that reading, changing and writing an agent's record
        // form one step.
        std::lock_guard lock(m_mutex);
        json stored = fs::exists(file) ? readJsonFile(file) : json();
        if (!stored.is_object()) {
            reply(res, 404, json {{"error", "agent not found"}, {"code", "agent_not_found"}});
            return;
        }
        if (segments.size() > 2)
            return agentPart(req, res, segments, file, stored);
        if (req.method == "DELETE") {
            // Deleting needs the explicit confirm=true in the query; the file is left alone
            // without it.
            if (param(req, "confirm") != "true") {
                reply(res, 400, json {{"error", "confirm=true is required"}});
                return;
            }
            fs::remove(file);
            reply(res, 200, json {{"status", "deleted"}});
            return;
        }
        if (req.method == "PUT") {
            const json body = json::parse(req.body, nullptr, false);
            if (!body.is_object()) {
                reply(res, 400, json {{"error", "expected an agent update"}});
                return;
            }
            if (body.contains("display_name") && !body["display_name"].is_null()) {
                // A display name that is not text is checked as an empty one, so {"display_name":
                // 5} is refused with "display_name_required". A null skips the check and removes
                // the display name in the loop below.
                const auto refusal = displayNameRefusal(
                        body["display_name"].is_string() ? body["display_name"].get<std::string>()
                                                         : std::string());
                if (refusal) {
                    reply(res, 400, json {{"error", refusal->second}, {"code", refusal->first}});
                    return;
                }
            }
            // This list decides what an update can change. Members outside it, such as "name" or
            // "builtin", are ignored without an error, so an update cannot make the record
            // disagree with its file name.
            for (const char *key :
                 {"display_name", "prompt", "avatar", "memory", "config", "commands", "skills",
                  "category", "description", "guide_prompts", "examples"}) {
                if (!body.contains(key))
                    continue;
                // Three cases: a member that is absent stays as stored, null removes it, and any
                // other value replaces the stored one whole, without merging nested objects.
                if (body[key].is_null())
                    stored.erase(key);
                else
                    stored[key] = body[key];
            }
            // Computed after the loop, because the loop may just have added or removed the
            // configuration.
            stored["has_config"] = stored.contains("config");
            // The counts the list answers are those of what the agent holds.
            if (body.contains("skills"))
                stored["skill_count"] = stored.contains("skills") && stored["skills"].is_array()
                        ? stored["skills"].size()
                        : 0;
            if (body.contains("commands"))
                stored["command_count"] =
                        stored.contains("commands") && stored["commands"].is_object()
                        ? stored["commands"].size()
                        : 0;
            // An engine that does not know some model settings neither keeps
            // nor echoes them.
            if (stored.contains("config") && stored["config"].is_object()) {
                // A reference into the record, so the members vanish both from what is written and
                // from the answer. This runs on the stored configuration, so a PUT that changes
                // only the prompt also removes members that were kept earlier.
                json &config = stored["config"];
                if (config.contains("agent") && config["agent"].is_object()) {
                    for (const std::string &key : m_droppedModelSettings)
                        config["agent"].erase(key);
                }
            }
            writeJsonFile(file, stored);
        } else if (req.method != "GET") {
            return unknownRoute(res);
        }
        // GET and PUT share this answer. After a PUT it describes the updated record, which lets a
        // client see what was kept of its update.
        reply(res, 200, agentDetail(stored));
    }

    static void agentPart(const httplib::Request &req, httplib::Response &res,
                          const std::vector<std::string> &segments, const fs::path &file,
                          json &stored)
    {
        const std::string &part = segments[2];
        const bool put = req.method == "PUT";
        if (!put && req.method != "DELETE")
            return unknownRoute(res);
        // The body matters for PUT alone; a DELETE goes by its path, so whatever body it carries
        // is not parsed.
        const json body = put ? json::parse(req.body, nullptr, false) : json();
        if (put && !body.is_object()) {
            reply(res, 400, json {{"error", "expected a JSON object"}});
            return;
        }
        if (part == "config" && segments.size() == 3) {
            if (put)
                stored["config"] = body;
            else
                stored.erase("config");
            // True after a PUT and false after a DELETE, which is just what happened to the member
            // above.
            stored["has_config"] = put;
        } else if (part == "commands" && segments.size() == 4) {
            // Looking up a missing member adds it as null, which the next check turns into an
            // empty object. This touches the caller's copy only: the early returns below skip the
            // write, so a refused request leaves the file unchanged.
            json &commands = stored["commands"];
            if (!commands.is_object())
                commands = json::object();
            if (put && (!body.contains("content") || !body["content"].is_string())) {
                reply(res, 400, json {{"error", "content is required"}});
                return;
            }
            if (put)
                commands[segments[3]] = body["content"];
            else if (commands.erase(segments[3]) == 0)
                return notFound(res, "command not found");
            stored["command_count"] = commands.size();
        } else if (part == "skills" && segments.size() == 4) {
            json &skills = stored["skills"];
            if (!skills.is_array())
                skills = json::array();
            // The name stands in the path and in the body. If they could differ, the removal below
            // would take out one skill and the new entry would carry the name of another.
            if (put && text(body, "name") != segments[3]) {
                reply(res, 400, json {{"error", "the skill's name must match the path"}});
                return;
            }
            // Replacing and deleting share the removal. A PUT then appends the new skill, so a
            // replaced one moves to the end: [a, b, c] with a PUT of b becomes [a, c, b]. For a
            // DELETE an unchanged size shows that there was nothing to remove.
            const auto before = skills.size();
            skills.erase(
                    std::remove_if(skills.begin(), skills.end(),
                                   [&](const json &s) { return text(s, "name") == segments[3]; }),
                    skills.end());
            if (put)
                skills.push_back(body);
            else if (skills.size() == before)
                return notFound(res, "skill not found");
            stored["skill_count"] = skills.size();
        } else {
            return unknownRoute(res);
        }
        writeJsonFile(file, stored);
        reply(res, 200, json {{"ok", true}});
    }

    static void capture(const httplib::Request &req, httplib::Response &res)
    {
        if (!checkLocalPresence(req, res))
            return;
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected a JSON object"}});
            return;
        }
        // The window title "missing" is how a test asks for the failure. Any other title, or none,
        // gets the picture.
        if (text(body, "window_title") == "missing") {
            reply(res, 404, json {{"error", "no such window"}, {"code", "window_not_found"}});
            return;
        }
        // An 8-byte PNG signature stands in for the picture.
        reply(res, 200, json {{"image_base64", "iVBORw0KGgo="}, {"width", 1}, {"height", 1}});
    }

    StubEngine &m_engine;
    fs::path m_sessions;
    fs::path m_agents;
    // Guards the members below that change after construction, and makes the read, change and
    // write of a record one step in the handlers that take it.
    mutable std::mutex m_mutex;
    json m_chromeProfile;
    json m_statusOverride = json::object();
    // Token to on or off. A token that is not in the map is reported as the rest of the status
    // answer has it.
    std::map<std::string, bool> m_switchedCapabilities;
    // Names of members of "config.agent" that an agent update takes out before it stores the
    // record; see /control/agent-echo.
    std::vector<std::string> m_droppedModelSettings;
    int m_forks = 0;
    // Set when the object is made, so the reported uptime counts from the installation of the
    // routes.
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

// Set by installEngineRoutes for the free functions below, which have no Routes object at hand.
// Until then the path is empty, the folder loops find nothing, and fileSessionUnderProject answers
// false because the pointer is null.
fs::path sessionRecords;
Routes *installedRoutes = nullptr;

} // namespace

void installEngineRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers refer to it.
    static auto *routes = new Routes(engine);
    sessionRecords = engine.options().dataDir / "sessions";
    installedRoutes = routes;
    routes->install();
    routes->installControl();
}

bool fileSessionUnderProject(const std::string &sessionId, const std::string &projectId)
{
    // An empty project is refused here, because storing one would leave a "project_id" that means
    // no project. The pointer is tested first, so a call before installation gives false.
    return installedRoutes && !projectId.empty()
            && installedRoutes->fileUnderProject(sessionId, projectId);
}

std::map<std::string, int> projectSessionCounts()
{
    // Reading the records is enough: a conversation without a record has no project, since putting
    // it under one is what makes the record. Projects without sessions have no entry in the map,
    // so a caller has to take a missing one as 0.
    std::map<std::string, int> counts;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(sessionRecords, error)) {
        if (entry.path().extension() != ".json")
            continue;
        const json session = readJsonFile(entry.path());
        if (session.is_object() && !text(session, "project_id").empty())
            ++counts[text(session, "project_id")];
    }
    return counts;
}

void clearSessionProject(const std::string &projectId)
{
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(sessionRecords, error)) {
        if (entry.path().extension() != ".json")
            continue;
        json session = readJsonFile(entry.path());
        if (!session.is_object() || text(session, "project_id") != projectId)
            continue;
        // Removes the member instead of emptying it, as a PATCH with an empty project does, so
        // both ways leave the same kind of record. The sessions themselves stay.
        session.erase("project_id");
        writeJsonFile(entry.path(), session);
    }
}

} // namespace stub
