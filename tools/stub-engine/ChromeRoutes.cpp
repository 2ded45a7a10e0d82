/*
 * Keeps a pretend browser's running and visible flags in memory and serves them over HTTP. The
 * show and hide routes change the flags, the status route reads them, and a control route lets a
 * test set them directly. The handlers share one state object behind a mutex, and a visible
 * browser is always a running one.
 */
#include "ChromeRoutes.h"

#include "StubRequest.h"

#include <memory>
#include <mutex>

namespace stub {

namespace {

struct ChromeState
{
    // Guards the three flags below. status() locks it itself and it is not recursive, so a caller
    // must have released it first.
    std::mutex mutex;
    bool running = false;
    bool visible = false;
    // The visibility probe failed: "visible" then means nothing.
    bool probeError = false;

    json status()
    {
        std::lock_guard lock(mutex);
        return {{"running", running}, {"visible", visible}, {"probe_error", probeError}};
    }
};

} // namespace

void installChromeRoutes(StubEngine &engine)
{
    // Each handler holds its own shared pointer, so the state outlives this function.
    auto state = std::make_shared<ChromeState>();
    ApiServer &api = engine.api();
    api.Get("/chrome/status", [state](const httplib::Request &, httplib::Response &res) {
        reply(res, 200, state->status());
    });
    api.Post("/chrome/show", [state](const httplib::Request &, httplib::Response &res) {
        {
            std::lock_guard lock(state->mutex);
            state->running = state->visible = true;
        }
        reply(res, 200, json {{"ok", true}});
    });
    api.Post("/chrome/hide", [state](const httplib::Request &, httplib::Response &res) {
        {
            // Hiding leaves `running` as it is.
            std::lock_guard lock(state->mutex);
            state->visible = false;
        }
        res.status = 200;
    });

    engine.control().Post("/control/chrome",
                          [state](const httplib::Request &req, httplib::Response &res) {
                              const json body = jsonBody(req);
                              if (!body.is_object()) {
                                  reply(res, 400, json {{"error", "expected a JSON object"}});
                                  return;
                              }
                              {
                                  std::lock_guard lock(state->mutex);
                                  if (body.contains("running") && body["running"].is_boolean())
                                      state->running = body["running"].get<bool>();
                                  if (body.contains("visible") && body["visible"].is_boolean())
                                      state->visible = body["visible"].get<bool>();
                                  // Applied after both fields, so {"running": false, "visible":
                                  // true} ends with both false.
                                  if (!state->running)
                                      state->visible = false;
                                  // Unlike the other two, this flag falls back to false when the
                                  // body leaves it out.
                                  state->probeError = body.value("probe_error", false) == true;
                              }
                              // Outside the block above, because status() would deadlock on a
                              // mutex still held here.
                              reply(res, 200, state->status());
                          });
}

} // namespace stub
