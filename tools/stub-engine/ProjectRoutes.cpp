#include "ProjectRoutes.h"
#include "StubRequest.h"

#include <mutex>

namespace stub {

namespace {

class Projects
{
public:
    void install(StubEngine &engine)
    {
        auto &api = engine.api();
        api.Get("/projects", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            reply(res, 200, json {{"projects", m_projects}});
        });
        api.Post("/projects",
                 [this](const httplib::Request &req, httplib::Response &res) { create(req, res); });
        const auto one = [this](const httplib::Request &req, httplib::Response &res) {
            project(req, res);
        };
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
                    m_projects = body["projects"];
                    reply(res, 200, json {{"ok", true}});
                });
    }

private:
    static bool optionalText(const json &body, const char *key)
    {
        return !body.contains(key) || body[key].is_string();
    }

    void create(const httplib::Request &req, httplib::Response &res)
    {
        const json body = jsonBody(req);
        if (!body.is_object() || textMember(body, "name").empty()) {
            reply(res, 400, json {{"error", "name is required"}});
            return;
        }
        for (const char *key : {"description", "color", "instructions"}) {
            if (!optionalText(body, key)) {
                reply(res, 400, json {{"error", std::string(key) + " must be a string"}});
                return;
            }
        }
        std::lock_guard lock(m_mutex);
        const std::string now = isoNow();
        json project {{"id", "proj-" + std::to_string(++m_nextID)},
                      {"name", body["name"]},
                      {"description", body.value("description", "")},
                      {"color", body.value("color", "blue")},
                      {"created_at", now},
                      {"updated_at", now},
                      {"session_count", 0}};
        if (body.contains("instructions"))
            project["instructions"] = body["instructions"];
        m_projects.push_back(project);
        reply(res, 201, project);
    }

    void project(const httplib::Request &req, httplib::Response &res)
    {
        const std::vector<std::string> segments = rawSegments(req);
        if (segments.size() != 2) {
            reply(res, 404, json {{"error", "no such route"}});
            return;
        }
        std::lock_guard lock(m_mutex);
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
            reply(res, 200, *found);
            return;
        }
        if (req.method == "DELETE") {
            if (!req.has_param("confirm") || req.get_param_value("confirm") != "true") {
                reply(res, 400, json {{"error", "confirm=true is required"}});
                return;
            }
            m_projects.erase(found);
            reply(res, 200, json {{"status", "deleted"}});
            return;
        }
        const json body = jsonBody(req);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected a JSON object"}});
            return;
        }
        for (const auto &[key, value] : body.items()) {
            const bool known = key == "name" || key == "description" || key == "color"
                    || key == "instructions" || key == "memory";
            if (!known || !value.is_string()) {
                reply(res, 400, json {{"error", "cannot change " + key}});
                return;
            }
            (*found)[key] = value;
        }
        (*found)["updated_at"] = isoNow();
        reply(res, 200, *found);
    }

    std::mutex m_mutex;
    json m_projects = json::array();
    int m_nextID = 0;
};

} // namespace

void installProjectRoutes(StubEngine &engine)
{
    // Lives as long as the process: the servers' handlers refer to it.
    static auto *projects = new Projects();
    projects->install(engine);
}

} // namespace stub
