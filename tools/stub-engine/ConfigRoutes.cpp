#include "ConfigRoutes.h"

#include "StubEngine.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace stub {

namespace {

// What the engine reports as in force besides what is stored.
json effectiveOf(const json &stored)
{
    json effective {{"model_tier", "medium"}, {"mcp_servers", json::object()}};
    effective.merge_patch(stored);
    return effective;
}

// The state word of every configured MCP server.
json serverStates(const json &config)
{
    json states = json::object();
    const auto servers = config.find("mcp_servers");
    if (servers == config.end() || !servers->is_object())
        return states;
    for (const auto &[name, entry] : servers->items()) {
        const bool disabled = entry.is_object() && entry.value("disabled", false);
        states[name] = disabled ? "disabled" : "connected";
    }
    return states;
}

// The part of the configuration that only a restart applies.
json restartPart(const json &config)
{
    return json {{"endpoint", config.value("endpoint", json())},
                 {"api_key", config.value("api_key", json())}};
}

json parseObject(const httplib::Request &req, httplib::Response &res)
{
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) {
        reply(res, 400, json {{"error", "expected a JSON object"}});
        return json();
    }
    return body;
}

} // namespace

void installConfigRoutes(StubEngine &engine)
{
    struct State
    {
        std::mutex mutex;
        json config = json::object();
        json applied = restartPart(json::object()); // as of the last reload
        std::optional<std::string> instructions;
        std::set<std::string> defaultDisabled;
        // Scripted status words per server: each read of the states takes
        // the next one; the last stays.
        std::map<std::string, std::deque<std::string>> scriptedWords;
        json states()
        {
            json words = serverStates(config);
            for (auto &[name, queue] : scriptedWords) {
                if (queue.empty())
                    continue;
                words[name] = queue.front();
                if (queue.size() > 1)
                    queue.pop_front();
            }
            return words;
        }
    };
    auto state = std::make_shared<State>();
    httplib::Server &api = engine.api();

    api.Get("/config", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200,
              json {{"global", state->config}, {"effective", effectiveOf(state->config)}});
    });
    // A JSON merge patch (RFC 7396): null removes a member.
    api.Patch("/config", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = parseObject(req, res);
        if (body.is_null())
            return;
        std::lock_guard lock(state->mutex);
        state->config.merge_patch(body);
        reply(res, 200, json {{"status", "updated"}});
    });
    api.Get("/config/status", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        const json states = state->states();
        json info = json::object();
        for (const auto &item : states.items())
            info[item.key()] = json {{"builtin", false}, {"display_name", item.key()}};
        reply(res, 200,
              json {{"mcp_servers", states},
                    {"mcp_server_info", info},
                    {"mcp_default_agent_disabled", state->defaultDisabled}});
    });
    api.Post("/config/reload", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        const json now = restartPart(state->config);
        json answer {{"status", "reloaded"}, {"mcp_servers", state->states()}};
        answer["restart_required"] = now != state->applied;
        if (now != state->applied)
            answer["restart_reason"] = "endpoint or API key changed";
        state->applied = now;
        reply(res, 200, answer);
    });
    api.Get("/instructions", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        json answer = json::object();
        if (state->instructions)
            answer["content"] = *state->instructions;
        reply(res, 200, answer);
    });
    api.Put("/instructions", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = parseObject(req, res);
        if (body.is_null())
            return;
        const auto content = body.find("content");
        if (content != body.end() && !content->is_string() && !content->is_null()) {
            reply(res, 400, json {{"error", "content must be text"}});
            return;
        }
        std::lock_guard lock(state->mutex);
        if (content != body.end() && content->is_string())
            state->instructions = content->get<std::string>();
        else
            state->instructions.reset();
        reply(res, 200, json {{"status", "updated"}});
    });
    const auto defaultDisabled = [state](bool add) {
        return [state, add](const httplib::Request &req, httplib::Response &res) {
            const json body = parseObject(req, res);
            if (body.is_null())
                return;
            const auto server = body.find("server");
            if (server == body.end() || !server->is_string()
                || server->get<std::string>().empty()) {
                reply(res, 400, json {{"error", "expected a server name"}});
                return;
            }
            std::lock_guard lock(state->mutex);
            if (add)
                state->defaultDisabled.insert(server->get<std::string>());
            else
                state->defaultDisabled.erase(server->get<std::string>());
            reply(res, 200, json {{"mcp_default_agent_disabled", state->defaultDisabled}});
        };
    };
    // {"server", "words": [...]}: the status words the next reads of the
    // states report for that server, one per read, the last one kept; an
    // empty list goes back to the configuration's own word.
    engine.control().Post("/control/config/mcp-status",
                          [state](const httplib::Request &req, httplib::Response &res) {
                              const json body = parseObject(req, res);
                              if (body.is_null())
                                  return;
                              if (!body.contains("server") || !body["server"].is_string()
                                  || !body.contains("words") || !body["words"].is_array()) {
                                  reply(res, 400, json {{"error", "expected {server, words}"}});
                                  return;
                              }
                              std::deque<std::string> words;
                              for (const json &word : body["words"])
                                  if (word.is_string())
                                      words.push_back(word.get<std::string>());
                              std::lock_guard lock(state->mutex);
                              state->scriptedWords[body["server"].get<std::string>()] =
                                      std::move(words);
                              reply(res, 200, json {{"ok", true}});
                          });
    api.Post("/mcp/default-disabled", defaultDisabled(true));
    api.Delete("/mcp/default-disabled", defaultDisabled(false));
}

} // namespace stub
