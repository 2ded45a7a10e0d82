/*
 * Plays the preview and apply steps of a migration with canned answers that a test can replace
 * through the control server. The handlers share one MigrateState under its mutex. A preview
 * answers the stored document, with the next scripted plan id put in when there are any; apply
 * answers the stored result. Nothing is written to disk, so a new start has the defaults below.
 */
#include "MigrateRoutes.h"
#include "StubRequest.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace stub {

namespace {

struct MigrateState
{
    std::mutex mutex;
    // Answered as it stands until a test replaces it. Its counts agree with the default result
    // below: two skills to import and two completed, one skill conflict and one skipped.
    json preview = {
            {"plan_id", "plan-1"},
            {"plan_hash", "h1"},
            {"expires_at", "2030-01-01T00:00:00.000Z"},
            {"source_paths_symbolic",
             {{"claude_home", "~/.claude"},
              {"claude_user_config", "~/.claude.json"},
              {"target", "~/.orlo"}}},
            {"target_path_symbolic", "~/.orlo"},
            {"summary",
             {{"skills", {{"to_import", 2}, {"to_skip_conflict", 1}}},
              {"agents", {{"to_import", 1}, {"to_skip_conflict", 0}}},
              {"commands", {{"to_import", 0}, {"to_skip_conflict", 0}}},
              {"global_rules", {{"to_import", 1}, {"to_skip_conflict", 0}}},
              {"mcp_servers",
               {{"to_import", 2}, {"to_skip_conflict", 0}, {"missing_env_keys", {"API_KEY"}}}}}},
            {"items", json::object()},
            {"conflicts", {{{"category", "skills"}, {"name", "review"}, {"reason", "exists"}}}},
    };
    json result = {
            {"result", "applied"},
            {"imported",
             {{"skills", {{"completed", 2}, {"planned", 2}}},
              {"agents", {{"completed", 1}, {"planned", 1}}},
              {"commands", {{"completed", 0}, {"planned", 0}}},
              {"global_rules", {{"completed", true}, {"planned", true}}},
              {"mcp_servers", {{"completed", 2}, {"planned", 2}}}}},
            {"skipped", {{{"category", "skills"}, {"name", "review"}, {"reason", "exists"}}}},
    };
    // Plan ids for successive previews. While this is empty, a preview keeps the plan_id of its
    // own document.
    std::vector<std::string> plans;
    // Counts the previews answered from `plans` and may run past its end; the reader limits it to
    // the last entry.
    size_t nextPlan = 0;
};

} // namespace

void installMigrateRoutes(StubEngine &engine)
{
    auto state = std::make_shared<MigrateState>();
    auto &api = engine.api();
    api.Post("/migrate/claude-code/preview",
             [state](const httplib::Request &, httplib::Response &res) {
                 std::lock_guard lock(state->mutex);
                 // A copy, so that the plan id put in below does not change the stored document.
                 json preview = state->preview;
                 if (!state->plans.empty()) {
                     preview["plan_id"] =
                             state->plans[std::min(state->nextPlan, state->plans.size() - 1)];
                     ++state->nextPlan;
                 }
                 reply(res, 200, preview);
             });
    api.Post("/migrate/claude-code/apply",
             [state](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // A body that is not JSON parses to a discarded value and is refused here as
                 // well. Only the presence of a text plan_id matters; its value does not affect
                 // the answer.
                 if (!body.is_object() || !body.contains("plan_id")
                     || !body["plan_id"].is_string()) {
                     reply(res, 400,
                           json {{"error", "bad_request"}, {"message", "plan_id is required"}});
                     return;
                 }
                 std::lock_guard lock(state->mutex);
                 reply(res, 200, state->result);
             });
    engine.control().Post("/control/migrate",
                          [state](const httplib::Request &req, httplib::Response &res) {
                              const json body = json::parse(req.body, nullptr, false);
                              if (!body.is_object()) {
                                  reply(res, 400, json {{"error", "expected an object"}});
                                  return;
                              }
                              std::lock_guard lock(state->mutex);
                              // Each member is optional, and one of the wrong type is ignored
                              // without an error. An accepted object replaces the stored one
                              // whole, so members it leaves out are gone from later answers.
                              if (body.contains("preview") && body["preview"].is_object())
                                  state->preview = body["preview"];
                              if (body.contains("result") && body["result"].is_object())
                                  state->result = body["result"];
                              if (body.contains("plans") && body["plans"].is_array()) {
                                  // An empty list ends the scripting, and previews go back to the
                                  // plan_id in their document.
                                  state->plans.clear();
                                  for (const json &plan : body["plans"])
                                      if (plan.is_string())
                                          state->plans.push_back(plan.get<std::string>());
                                  // A new list starts at its first id, however many previews were
                                  // answered before.
                                  state->nextPlan = 0;
                              }
                              reply(res, 200, json {{"ok", true}});
                          });
}

} // namespace stub
