/*
 * Serves project records from a JSON array in memory, backed by one kept record for each valid
 * project. Installing loads and sorts the kept records, then registers handlers that share the
 * list under one mutex. Create, change and delete go to the kept record first and touch the list
 * only once that succeeds, so a storage failure leaves the list as it was. Session counts are not
 * tracked here but looked up whenever a project is listed, read or changed.
 */
#include "ProjectRoutes.h"
#include "EngineRoutes.h"
#include "KeptFiles.h"
#include "StubRequest.h"

#include <algorithm>

#include <mutex>

namespace stub {

namespace {

const char *const kFolder = "projects";

// The least a record needs to be stored: a non-empty id and a name that is a string, even an empty
// one. The control route still lists records that fail this, but does not write them.
bool isProject(const json &project)
{
    return project.is_object() && !textMember(project, "id").empty() && project.contains("name")
            && project["name"].is_string();
}

class Projects
{
public:
    // Loads without the lock, which works because the handlers are registered only afterwards.
    void install(StubEngine &engine)
    {
        // The projects kept by earlier runs, oldest first.
        for (json &project : readKeptRecords(kFolder, isProject)) {
            // Raises the counter to the highest number among the kept ids; create() increments
            // before use, so after 7 comes proj-8. The id must be read before the record is moved
            // away on the next line.
            m_nextID = std::max(m_nextID, idNumber(textMember(project, "id")));
            m_projects.push_back(std::move(project));
        }
        // Compares the times as text, which gives time order as long as they share one fixed-width
        // format. Stability keeps equal times in the order they were read.
        std::stable_sort(m_projects.begin(), m_projects.end(), [](const json &a, const json &b) {
            return textMember(a, "created_at") < textMember(b, "created_at");
        });
        auto &api = engine.api();
        api.Get("/projects", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            json projects = json::array();
            for (const json &project : m_projects)
                projects.push_back(withCount(project));
            reply(res, 200, json {{"projects", projects}});
        });
        api.Post("/projects",
                 [this](const httplib::Request &req, httplib::Response &res) { create(req, res); });
        const auto one = [this](const httplib::Request &req, httplib::Response &res) {
            project(req, res);
        };
        // The pattern also matches deeper paths such as "/projects/a/b"; project() turns those
        // away by counting segments.
        api.Get(R"(/projects/.+)", one);
        api.Put(R"(/projects/.+)", one);
        api.Delete(R"(/projects/.+)", one);
        engine.control().Post(
                "/control/projects", [this](const httplib::Request &req, httplib::Response &res) {
                    const json body = jsonBody(req);
                    if (!body.is_object() || !body.contains("projects")
                        || !body["projects"].is_array()) {
                        reply(res, 400, json {{"error", "expected {projects: [...]}"}});
                        return;
                    }
                    std::lock_guard lock(m_mutex);
                    // The old records go before the new ones are written; the other way round, an
                    // id found in both lists would lose its new record.
                    for (const json &project : m_projects)
                        removeKeptRecord(kFolder, textMember(project, "id"));
                    m_projects = json::array();
                    for (const json &project : body["projects"]) {
                        m_projects.push_back(project);
                        if (isProject(project))
                            writeKeptRecord(kFolder, textMember(project, "id"), project);
                    }
                    reply(res, 200, json {{"ok", true}});
                });
    }

private:
    // The project as answered: its count of sessions is the sessions' own.
    static json withCount(const json &project)
    {
        // Works on a copy, so the looked-up count reaches the answer but not the stored project. A
        // project without sessions has no entry and gets 0.
        json out = project;
        const auto counts = projectSessionCounts();
        const auto found = counts.find(textMember(project, "id"));
        out["session_count"] = found == counts.end() ? 0 : found->second;
        return out;
    }

    // On failure the 500 is already in the response, so callers just return without changing the
    // list.
    static bool keep(httplib::Response &res, const json &project)
    {
        if (writeKeptRecord(kFolder, textMember(project, "id"), project))
            return true;
        reply(res, 500, json {{"error", "cannot store the project"}});
        return false;
    }

    static bool optionalText(const json &body, const char *key)
    {
        // A missing member passes, but an explicit null does not, since null is no string.
        return !body.contains(key) || body[key].is_string();
    }

    void create(const httplib::Request &req, httplib::Response &res)
    {
        const json body = jsonBody(req);
        // Trimming serves only this test; the name is stored as sent, outer spaces included.
        if (!body.is_object() || trimmed(textMember(body, "name")).empty()) {
            reply(res, 400, json {{"error", "name is required"}});
            return;
        }
        for (const char *key : {"description", "color", "instructions"}) {
            if (!optionalText(body, key)) {
                reply(res, 400, json {{"error", std::string(key) + " must be a string"}});
                return;
            }
        }
        // Held from the choice of the id to the push, so ids stay distinct and list order follows
        // creation order.
        std::lock_guard lock(m_mutex);
        const std::string now = isoNow();
        // The number is used up even if storing fails, so the next attempt gets a higher one. Both
        // times come from one reading of the clock and start out equal.
        json project {{"id", "proj-" + std::to_string(++m_nextID)},
                      {"name", body["name"]},
                      {"description", body.value("description", "")},
                      {"color", body.value("color", "blue")},
                      {"created_at", now},
                      {"updated_at", now},
                      {"session_count", 0}};
        // Stored only when sent, unlike description and color, which fall back to "" and "blue".
        if (body.contains("instructions"))
            project["instructions"] = body["instructions"];
        if (!keep(res, project))
            return;
        m_projects.push_back(project);
        reply(res, 201, project);
    }

    void project(const httplib::Request &req, httplib::Response &res)
    {
        const std::vector<std::string> segments = rawSegments(req);
        if (segments.size() != 2)
            return unknownRoute(res);
        std::lock_guard lock(m_mutex);
        // The first match wins, which matters when the control route has put in repeated ids.
        auto found = m_projects.end();
        for (auto it = m_projects.begin(); it != m_projects.end(); ++it) {
            if (textMember(*it, "id") == segments[1]) {
                found = it;
                break;
            }
        }
        if (found == m_projects.end()) {
            reply(res, 404, json {{"error", "project not found"}, {"code", "project_not_found"}});
            return;
        }
        if (req.method == "GET") {
            reply(res, 200, withCount(*found));
            return;
        }
        if (req.method == "DELETE") {
            if (!req.has_param("confirm") || req.get_param_value("confirm") != "true") {
                reply(res, 400, json {{"error", "confirm=true is required"}});
                return;
            }
            // Copied because erase() invalidates the iterator, while the sessions still have to be
            // released by this id afterwards.
            const std::string id = textMember(*found, "id");
            if (!removeKeptRecord(kFolder, id)) {
                reply(res, 500, json {{"error", "cannot remove the project"}});
                return;
            }
            m_projects.erase(found);
            // Its sessions stay, in no project.
            clearSessionProject(id);
            reply(res, 200, json {{"status", "deleted"}});
            return;
        }
        const json body = jsonBody(req);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected a JSON object"}});
            return;
        }
        // Edits a copy so that a refusal halfway changes nothing: {"color": "red", "id": "x"} sets
        // the color in the copy, then fails on the id, and the project keeps its old color.
        json changed = *found;
        for (const auto &[key, value] : body.items()) {
            // Members outside this list, such as id and created_at, cannot be changed. "memory"
            // can be set here although create() does not take it. As values must be strings, a
            // member can be emptied but not removed, and name not even emptied.
            const bool known = key == "name" || key == "description" || key == "color"
                    || key == "instructions" || key == "memory";
            if (!known || !value.is_string()) {
                reply(res, 400, json {{"error", "cannot change " + key}});
                return;
            }
            if (key == "name" && trimmed(value.get<std::string>()).empty()) {
                reply(res, 400, json {{"error", "name is required"}});
                return;
            }
            changed[key] = value;
        }
        // Even an empty object counts as a change and moves this time.
        changed["updated_at"] = isoNow();
        if (!keep(res, changed))
            return;
        *found = changed;
        reply(res, 200, withCount(*found));
    }

    // Guards the list and the counter in all handlers.
    std::mutex m_mutex;
    json m_projects = json::array();
    long long m_nextID = 0;
};

} // namespace

// Meant to be called once: a second call would load the kept records into the same list again.
void installProjectRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers refer to it.
    static auto *projects = new Projects();
    projects->install(engine);
}

} // namespace stub
