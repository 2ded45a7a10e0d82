/*
 * Serves create, list, change and delete of schedules over HTTP and keeps each one as a record on
 * disk. install() loads the kept records before it registers any route; afterwards every handler
 * works on the in-memory list under one mutex. Create, update and delete change the disk first and
 * memory only when that succeeded, so a failed write leaves the list as it was. The control route
 * replaces the list and the last runs directly, to set up a test.
 */
#include "ScheduleRoutes.h"

#include "CronCheck.h"
#include "KeptFiles.h"
#include "StubRequest.h"

#include <algorithm>
#include <mutex>

namespace stub {

namespace {

const char *const kFolder = "schedules";

// The least a record must have to be handled here. It filters what is read back at start and
// decides which seeded entries are written to disk.
bool isSchedule(const json &schedule)
{
    return schedule.is_object() && !textMember(schedule, "id").empty() && schedule.contains("cron")
            && schedule["cron"].is_string() && schedule.contains("prompt")
            && schedule["prompt"].is_string();
}

class Schedules
{
public:
    void install(StubEngine &engine)
    {
        // The schedules kept by earlier runs, in the order they were made.
        for (json &schedule : readKeptRecords(kFolder, isSchedule)) {
            // Continues the numbering past the kept records, so a new schedule does not take an
            // old one's id. If the highest number found is 7, the next create makes "sch-8".
            m_next = std::max(m_next, idNumber(textMember(schedule, "id")));
            m_schedules.push_back(std::move(schedule));
        }
        // The times are compared as text, which follows time as long as they share one fixed-width
        // ISO form. Records with equal times keep the order they were read in.
        std::stable_sort(m_schedules.begin(), m_schedules.end(), [](const json &a, const json &b) {
            return textMember(a, "created_at") < textMember(b, "created_at");
        });
        auto &api = engine.api();
        api.Get("/schedules", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            reply(res, 200, json {{"schedules", m_schedules}});
        });
        api.Post("/schedules",
                 [this](const httplib::Request &req, httplib::Response &res) { create(req, res); });
        // One handler serves all three methods, since each must first find the schedule. The
        // pattern's ".+" also matches a slash, so "/last-run" paths arrive here too.
        const auto one = [this](const httplib::Request &req, httplib::Response &res) {
            schedule(req, res);
        };
        api.Get(R"(/schedules/.+)", one);
        api.Patch(R"(/schedules/.+)", one);
        api.Delete(R"(/schedules/.+)", one);
        engine.control().Post(
                "/control/schedules", [this](const httplib::Request &req, httplib::Response &res) {
                    const json body = jsonBody(req);
                    if (!body.is_object()) {
                        reply(res, 400, json {{"error", "expected an object"}});
                        return;
                    }
                    std::lock_guard lock(m_mutex);
                    if (body.contains("schedules") && body["schedules"].is_array()) {
                        // The old records leave the disk as well; otherwise they would come back
                        // beside the seeded ones at the next start.
                        for (const json &old : m_schedules)
                            removeKeptRecord(kFolder, textMember(old, "id"));
                        // Taken without a check, so a test can list odd entries. Those that fail
                        // isSchedule live in memory only and are gone after a restart.
                        m_schedules = body["schedules"];
                        for (const json &schedule : m_schedules)
                            if (isSchedule(schedule))
                                writeKeptRecord(kFolder, textMember(schedule, "id"), schedule);
                    }
                    // Replaces all runs at once. They are not written to disk.
                    if (body.contains("last_runs") && body["last_runs"].is_object())
                        m_lastRuns = body["last_runs"];
                    reply(res, 200, json {{"ok", true}});
                });
    }

private:
    // On failure the 500 answer is already set, so the caller only has to return without touching
    // memory.
    static bool keep(httplib::Response &res, const json &schedule)
    {
        if (writeKeptRecord(kFolder, textMember(schedule, "id"), schedule))
            return true;
        reply(res, 500, json {{"error", "cannot store the schedule"}});
        return false;
    }

    // Expects the string that badMember has checked: "" and "off" give false, any other text, such
    // as "on", gives true.
    static bool broadcastFlag(const json &value) { return value != "" && value != "off"; }

    // A cron text the engine would not run: 400 with the engine's error
    // body, and true. Only for a body whose "cron" is a string.
    static bool refusedCron(const json &body, httplib::Response &res)
    {
        // An update may leave the cron out and keep the present one; create has already required
        // it by this point.
        if (!body.contains("cron"))
            return false;
        QString why;
        if (stubCronAccepts(QString::fromStdString(body["cron"].get<std::string>()), &why))
            return false;
        reply(res, 400, json {{"error", why.toStdString()}, {"code", "invalid_cron"}});
        return true;
    }

    // A bad member's name, or the empty text when every given member has
    // its type.
    static std::string badMember(const json &body)
    {
        // A member given as null counts as bad too, since null is neither a string nor a boolean.
        for (const char *text : {"agent", "cron", "prompt", "broadcast", "created_from_source"})
            if (body.contains(text) && !body[text].is_string())
                return text;
        for (const char *flag : {"enabled", "stateful"})
            if (body.contains(flag) && !body[flag].is_boolean())
                return flag;
        return {};
    }

    void create(const httplib::Request &req, httplib::Response &res)
    {
        const json body = jsonBody(req);
        // The order matters: `contains` only makes sense on an object, and badMember must pass
        // before refusedCron reads the cron as a string. "enabled" is refused because a new
        // schedule always starts enabled.
        if (!body.is_object() || !body.contains("cron") || !body.contains("prompt")
            || !badMember(body).empty() || body.contains("enabled")) {
            reply(res, 400, json {{"error", "expected {cron, prompt, ...}"}});
            return;
        }
        if (refusedCron(body, res))
            return;
        std::lock_guard lock(m_mutex);
        // The number is used up even when storing fails below, which leaves a gap in the ids but
        // does not give one out twice.
        json schedule {{"id", "sch-" + std::to_string(++m_next)},
                       {"agent", body.value("agent", "default")},
                       {"cron", body["cron"]},
                       {"prompt", body["prompt"]},
                       {"enabled", true},
                       {"sync_status", "synced"},
                       {"created_at", isoNow()}};
        if (body.contains("stateful"))
            schedule["stateful"] = body["stateful"];
        // Optional members appear in the record only when they were given; "broadcast" comes in as
        // text and is kept as a flag.
        if (body.contains("broadcast"))
            schedule["broadcast"] = broadcastFlag(body["broadcast"]);
        if (body.contains("created_from_source"))
            schedule["created_from_source"] = body["created_from_source"];
        if (!keep(res, schedule))
            return;
        m_schedules.push_back(schedule);
        reply(res, 201, schedule);
    }

    void schedule(const httplib::Request &req, httplib::Response &res)
    {
        const std::vector<std::string> segments = rawSegments(req);
        // Held to the end of the request, because `found` points into m_schedules and would dangle
        // if another request changed the list.
        std::lock_guard lock(m_mutex);
        json *found = nullptr;
        size_t index = 0;
        // The size test stands in the loop's condition, so segments[1] is not read when the path
        // has no id; `found` then stays null and the answer is 404.
        for (; segments.size() >= 2 && index < m_schedules.size(); ++index) {
            if (textMember(m_schedules[index], "id") == segments[1]) {
                found = &m_schedules[index];
                break;
            }
        }
        if (!found) {
            reply(res, 404, json {{"error", "schedule not found"}, {"code", "schedule_not_found"}});
            return;
        }
        if (segments.size() == 3 && segments[2] == "last-run" && req.method == "GET")
            return lastRun(req, res, segments[1]);
        // A single schedule cannot be read by itself, so a plain GET is an unknown route, as is
        // any deeper path. What remains is PATCH or DELETE.
        if (segments.size() != 2 || req.method == "GET")
            return unknownRoute(res);
        if (req.method == "DELETE") {
            if (!req.has_param("confirm") || req.get_param_value("confirm") != "true") {
                reply(res, 400, json {{"error", "confirm=true is required"}});
                return;
            }
            // The record goes first: were it to stay on disk, the schedule would return at the
            // next start.
            if (!removeKeptRecord(kFolder, segments[1])) {
                reply(res, 500, json {{"error", "cannot remove the schedule"}});
                return;
            }
            m_schedules.erase(m_schedules.begin() + static_cast<std::ptrdiff_t>(index));
            res.status = 204;
            return;
        }
        const json body = jsonBody(req);
        // The agent and the source are fixed when the schedule is made, so an update naming either
        // is refused whole instead of being applied in part.
        if (!body.is_object() || !badMember(body).empty() || body.contains("agent")
            || body.contains("created_from_source")) {
            reply(res, 400, json {{"error", "unexpected update"}});
            return;
        }
        if (refusedCron(body, res))
            return;
        // The edits go to a copy, so the listed schedule changes only after the new version is on
        // disk. Members that the body leaves out keep their values.
        json changed = *found;
        for (const char *key : {"cron", "prompt", "enabled", "stateful"})
            if (body.contains(key))
                changed[key] = body[key];
        if (body.contains("broadcast"))
            changed["broadcast"] = broadcastFlag(body["broadcast"]);
        if (!keep(res, changed))
            return;
        *found = changed;
        reply(res, 200, *found);
    }

    // Runs under m_mutex, which schedule() holds when it calls this; locking again here would
    // deadlock.
    void lastRun(const httplib::Request &req, httplib::Response &res, const std::string &id)
    {
        const std::string text = req.has_param("max_turns") ? req.get_param_value("max_turns") : "";
        // Digits only: an empty value, a sign or a space gives 400 before the conversion below.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            reply(res, 400, json {{"error", "max_turns is required"}});
            return;
        }
        if (!m_lastRuns.contains(id)) {
            reply(res, 404, json {{"error", "no run yet"}});
            return;
        }
        // A copy, so that shortening the turns leaves the seeded run whole for a later request
        // with a larger max_turns.
        json run = m_lastRuns[id];
        const size_t wanted = std::stoul(text);
        // Keeps the newest turns: of five with max_turns=2, those at index 3 and 4 remain. With 0
        // the list becomes empty; a run with no more turns than wanted is passed on as it is.
        if (run.contains("turns") && run["turns"].is_array() && run["turns"].size() > wanted) {
            json kept = json::array();
            for (size_t i = run["turns"].size() - wanted; i < run["turns"].size(); ++i)
                kept.push_back(run["turns"][i]);
            run["turns"] = kept;
        }
        reply(res, 200, run);
    }

    // Guards the three members below once the routes are installed.
    std::mutex m_mutex;
    json m_schedules = json::array();
    json m_lastRuns = json::object();
    long long m_next = 0;
};

} // namespace

void installScheduleRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers refer to it.
    static auto *schedules = new Schedules();
    schedules->install(engine);
}

} // namespace stub
