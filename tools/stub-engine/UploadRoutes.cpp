#include "UploadRoutes.h"
#include "StubRequest.h"

#include <algorithm>
#include <mutex>

namespace stub {

namespace {

std::mutex uploadsMutex;

json upload(const std::string &id, const std::string &filename, const std::string &type, long size,
            const std::string &kind, const std::string &createdAt)
{
    json u {{"id", id},
            {"url", "https://files.example.invalid/" + id + "/" + filename},
            {"filename", filename},
            {"content_type", type},
            {"size", size},
            {"created_at", createdAt}};
    if (!kind.empty())
        u["kind"] = kind;
    return u;
}

std::vector<json> &uploads()
{
    static std::vector<json> list {
            upload("upl-report", "quarterly-report.html", "text/html; charset=utf-8", 48211, "",
                   "2026-01-05T09:30:00.250Z"),
            upload("upl-chart", "revenue-chart.png", "image/png", 120433, "",
                   "2026-01-04T16:02:11Z"),
            upload("upl-paper", "Research Notes.pdf", "application/pdf", 882190, "other",
                   "2026-01-03T08:15:42.5Z"),
    };
    return list;
}

long long integerParam(const httplib::Request &req, const char *name, long long fallback)
{
    if (!req.has_param(name))
        return fallback;
    try {
        return std::stoll(req.get_param_value(name));
    } catch (...) {
        return fallback;
    }
}

} // namespace

void recordPublishedUpload(const json &item)
{
    std::lock_guard lock(uploadsMutex);
    uploads().insert(uploads().begin(), item);
}

void forgetPublishedUpload(const std::string &id)
{
    std::lock_guard lock(uploadsMutex);
    std::erase_if(uploads(), [&](const json &u) { return textMember(u, "id") == id; });
}

void installUploadRoutes(StubEngine &engine)
{
    engine.api().Get("/uploads", [](const httplib::Request &req, httplib::Response &res) {
        const long long limit = integerParam(req, "limit", 20);
        const long long offset = integerParam(req, "offset", 0);
        if (limit < 1 || limit > 100 || offset < 0) {
            reply(res, 400, json {{"error", "limit must be 1..100 and offset at least 0"}});
            return;
        }
        const std::string kind = req.has_param("kind") ? req.get_param_value("kind") : "";
        std::lock_guard lock(uploadsMutex);
        std::vector<json> matching;
        for (const json &u : uploads())
            if (kind.empty() || textMember(u, "kind") == kind)
                matching.push_back(u);
        json page = json::array();
        for (long long i = offset; i < offset + limit && i < (long long)matching.size(); ++i)
            page.push_back(matching[size_t(i)]);
        reply(res, 200, json {{"uploads", page}, {"total_count", matching.size()}});
    });
    engine.api().Delete(
            R"(/uploads/(.+))", [](const httplib::Request &req, httplib::Response &res) {
                const std::string id = rawSegments(req).back();
                std::lock_guard lock(uploadsMutex);
                const auto found =
                        std::find_if(uploads().begin(), uploads().end(),
                                     [&](const json &u) { return textMember(u, "id") == id; });
                if (found == uploads().end()) {
                    reply(res, 404, json {{"error", "upload not found"}});
                    return;
                }
                uploads().erase(found);
                reply(res, 200,
                      json {{"deleted", true}, {"id", id}, {"cdn_eviction_seconds", 300}});
            });
    engine.control().Post("/control/uploads",
                          [](const httplib::Request &req, httplib::Response &res) {
                              const json body = json::parse(req.body, nullptr, false);
                              if (!body.is_array()) {
                                  reply(res, 400, json {{"error", "expected an array"}});
                                  return;
                              }
                              std::lock_guard lock(uploadsMutex);
                              uploads().assign(body.begin(), body.end());
                              reply(res, 200, json {{"ok", true}});
                          });
}

} // namespace stub
