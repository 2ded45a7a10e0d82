#include "ConfigRoutes.h"

#include "StubEngine.h"

#include <memory>
#include <mutex>

namespace stub {

void installConfigRoutes(StubEngine &engine)
{
    struct State
    {
        std::mutex mutex;
        json config = json::object();
    };
    auto state = std::make_shared<State>();
    httplib::Server &api = engine.api();

    api.Get("/config", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200, json {{"global", state->config}});
    });
    api.Patch("/config", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected a JSON object"}});
            return;
        }
        std::lock_guard lock(state->mutex);
        for (const auto &[key, value] : body.items()) {
            json &section = state->config[key];
            if (value.is_object() && section.is_object())
                section.update(value);
            else
                section = value;
        }
        reply(res, 200, json {{"status", "updated"}});
    });
}

} // namespace stub
