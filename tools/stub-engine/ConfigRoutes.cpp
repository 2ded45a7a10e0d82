#include "ConfigRoutes.h"

#include "KeptFiles.h"
#include "StubEngine.h"
#include "StubRequest.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// The voice routes the stand-in offers until a test scripts others.
json defaultRealtimeCatalog()
{
    return json {{"provider_modes", {"auto", "openai", "qwen"}},
                 {"providers",
                  {{"openai",
                    {{"models", {"gpt-realtime-2.1", "gpt-realtime-2.1-mini"}},
                     {"voices", {"marin", "cedar"}},
                     {"default_model", "gpt-realtime-2.1"},
                     {"default_voice", "marin"}}},
                   {"qwen",
                    {{"models", {"qwen3.5-omni-flash-realtime", "qwen3.5-omni-plus-realtime"}},
                     {"voices", {"Tina", "Cherry", "Serena"}},
                     {"default_model", "qwen3.5-omni-flash-realtime"},
                     {"default_voice", "Tina"}}}}}};
}

// Removes a member named by a dotted path ("agent.model"); a missing
// member or section is no error.
void eraseMember(json &config, const std::string &path)
{
    json *node = &config;
    std::string::size_type start = 0;
    for (;;) {
        const auto dot = path.find('.', start);
        const std::string key = path.substr(start, dot == std::string::npos ? dot : dot - start);
        if (!node->is_object())
            return;
        if (dot == std::string::npos) {
            node->erase(key);
            return;
        }
        const auto next = node->find(key);
        if (next == node->end())
            return;
        node = &*next;
        start = dot + 1;
    }
}

const char *const kConfigFile = "config.json";

// Why the engine refuses the MCP servers of a configuration change, or
// nothing: a server given a command needs one that is not blank (the editor
// takes a command of blanks as filled in; the engine could not start it).
std::optional<std::string> mcpRefusal(const json &patch)
{
    const auto servers = patch.find("mcp_servers");
    if (servers == patch.end() || servers->is_null())
        return std::nullopt;
    if (!servers->is_object())
        return std::string("mcp_servers must be an object");
    for (const auto &[name, entry] : servers->items()) {
        if (entry.is_null())
            continue;
        if (!entry.is_object())
            return "MCP server \"" + name + "\" must be an object";
        const auto command = entry.find("command");
        if (command == entry.end() || command->is_null())
            continue;
        if (!command->is_string() || trimmed(command->get<std::string>()).empty())
            return "MCP server \"" + name + "\" needs a command to start it";
    }
    return std::nullopt;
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

// The always-allow list's writer, once the routes are installed.
std::function<bool(const std::string &, bool)> alwaysAllow;

} // namespace

bool setToolAlwaysAllowed(const std::string &tool, bool allowed)
{
    return alwaysAllow && alwaysAllow(tool, allowed);
}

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
        // Members every PATCH loses once applied, as an older engine that
        // does not know them (POST /control/config/drop-after-patch).
        std::vector<std::string> droppedMembers;
        // Members every PATCH then ends with, as an engine that renames a
        // model alias: dotted path to value.
        std::map<std::string, json> replacedMembers;
        // The reload's answer in place of its own, while set
        // (POST /control/config/reload-answer).
        std::optional<json> reloadAnswer;
        // The voice status of GET /config/status: the catalogue, or none
        // (null), or no voice status at all (POST /control/config/zop-status).
        json realtimeCatalog = defaultRealtimeCatalog();
        bool omitZopStatus = false;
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
    // What earlier runs kept: the stored configuration (MCP servers among
    // it), the instructions and the default agent's disabled servers.
    const json kept = readKeptDocument(kConfigFile, json::object(),
                                       [](const json &value) { return value.is_object(); });
    if (kept.contains("global") && kept["global"].is_object())
        state->config = kept["global"];
    if (kept.contains("instructions") && kept["instructions"].is_string())
        state->instructions = kept["instructions"].get<std::string>();
    if (kept.contains("mcp_default_agent_disabled")
        && kept["mcp_default_agent_disabled"].is_array())
        for (const json &server : kept["mcp_default_agent_disabled"])
            if (server.is_string())
                state->defaultDisabled.insert(server.get<std::string>());
    state->applied = restartPart(state->config);
    // Under the state's lock.
    const auto keep = [state]() {
        json document {{"global", state->config},
                       {"mcp_default_agent_disabled", state->defaultDisabled}};
        if (state->instructions)
            document["instructions"] = *state->instructions;
        return writeKeptDocument(kConfigFile, document);
    };
    alwaysAllow = [state, keep](const std::string &tool, bool allowed) {
        std::lock_guard lock(state->mutex);
        json &permissions = state->config["permissions"];
        if (!permissions.is_object())
            permissions = json::object();
        json &tools = permissions["always_allow_tools"];
        if (!tools.is_array())
            tools = json::array();
        json kept = json::array();
        for (const json &name : tools)
            if (!(name.is_string() && name.get<std::string>() == tool))
                kept.push_back(name);
        if (allowed)
            kept.push_back(tool);
        tools = std::move(kept);
        return keep();
    };
    ApiServer &api = engine.api();

    api.Get("/config", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200,
              json {{"global", state->config}, {"effective", effectiveOf(state->config)}});
    });
    // A JSON merge patch (RFC 7396): null removes a member.
    api.Patch("/config", [state, keep](const httplib::Request &req, httplib::Response &res) {
        const json body = parseObject(req, res);
        if (body.is_null())
            return;
        if (const auto refusal = mcpRefusal(body)) {
            reply(res, 400, json {{"error", *refusal}});
            return;
        }
        std::lock_guard lock(state->mutex);
        state->config.merge_patch(body);
        for (const std::string &member : state->droppedMembers)
            eraseMember(state->config, member);
        for (const auto &[member, value] : state->replacedMembers) {
            std::string pointer = "/" + member;
            for (char &c : pointer)
                if (c == '.')
                    c = '/';
            state->config[json::json_pointer(pointer)] = value;
        }
        if (!keep()) {
            reply(res, 500, json {{"error", "cannot store the configuration"}});
            return;
        }
        reply(res, 200, json {{"status", "updated"}});
    });
    api.Get("/config/status", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        const json states = state->states();
        json info = json::object();
        for (const auto &item : states.items())
            info[item.key()] = json {{"builtin", false}, {"display_name", item.key()}};
        json answer {{"mcp_servers", states},
                     {"mcp_server_info", info},
                     {"mcp_default_agent_disabled", state->defaultDisabled}};
        if (!state->omitZopStatus) {
            // The stored route as the voice engine reports it.
            json zop = json::object();
            const auto stored = state->config.find("zop");
            if (stored != state->config.end() && stored->is_object())
                for (const char *key : {"provider", "model", "voice", "qwen_model", "qwen_voice"})
                    if (stored->contains(key))
                        zop[key] = (*stored)[key];
            if (!state->realtimeCatalog.is_null())
                zop["realtime_catalog"] = state->realtimeCatalog;
            answer["zop"] = zop;
        }
        reply(res, 200, answer);
    });
    api.Post("/config/reload", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        if (state->reloadAnswer) {
            reply(res, 200, *state->reloadAnswer);
            return;
        }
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
    api.Put("/instructions", [state, keep](const httplib::Request &req, httplib::Response &res) {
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
        if (!keep()) {
            reply(res, 500, json {{"error", "cannot store the instructions"}});
            return;
        }
        reply(res, 200, json {{"status", "updated"}});
    });
    const auto defaultDisabled = [state, keep](bool add) {
        return [state, add, keep](const httplib::Request &req, httplib::Response &res) {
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
            if (!keep()) {
                reply(res, 500, json {{"error", "cannot store the configuration"}});
                return;
            }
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
    // {"members": ["model_tier", "agent.model", ...], "set": {"agent.model":
    // value}}: every PATCH from now on stores its body, then loses these
    // members and takes these values; an empty list and no "set" stop it.
    engine.control().Post("/control/config/drop-after-patch",
                          [state](const httplib::Request &req, httplib::Response &res) {
                              const json body = parseObject(req, res);
                              if (body.is_null())
                                  return;
                              if (!body.contains("members") || !body["members"].is_array()) {
                                  reply(res, 400, json {{"error", "expected {members}"}});
                                  return;
                              }
                              std::vector<std::string> members;
                              for (const json &member : body["members"])
                                  if (member.is_string())
                                      members.push_back(member.get<std::string>());
                              std::map<std::string, json> replaced;
                              if (body.contains("set") && body["set"].is_object())
                                  for (const auto &[member, value] : body["set"].items())
                                      replaced[member] = value;
                              std::lock_guard lock(state->mutex);
                              state->droppedMembers = std::move(members);
                              state->replacedMembers = std::move(replaced);
                              reply(res, 200, json {{"ok", true}});
                          });
    // {"restart_required": true, "restart_reason": "R"}: what POST
    // /config/reload answers from now on ("status" "reloaded" added);
    // {} goes back to the stand-in's own answer.
    engine.control().Post("/control/config/reload-answer",
                          [state](const httplib::Request &req, httplib::Response &res) {
                              const json body = parseObject(req, res);
                              if (body.is_null())
                                  return;
                              std::lock_guard lock(state->mutex);
                              if (body.empty()) {
                                  state->reloadAnswer.reset();
                              } else {
                                  json answer {{"status", "reloaded"}};
                                  answer.update(body);
                                  state->reloadAnswer = answer;
                              }
                              reply(res, 200, json {{"ok", true}});
                          });
    // {"catalog": {...} | null} sets the realtime catalogue of the voice
    // status (null: a voice status without one); {"omit": true} leaves the
    // voice status out; {"reset": true} restores the default catalogue.
    engine.control().Post("/control/config/zop-status",
                          [state](const httplib::Request &req, httplib::Response &res) {
                              const json body = parseObject(req, res);
                              if (body.is_null())
                                  return;
                              std::lock_guard lock(state->mutex);
                              if (body.value("reset", false) == true) {
                                  state->realtimeCatalog = defaultRealtimeCatalog();
                                  state->omitZopStatus = false;
                              }
                              if (body.contains("catalog"))
                                  state->realtimeCatalog = body["catalog"];
                              if (body.contains("omit"))
                                  state->omitZopStatus = body.value("omit", false) == true;
                              reply(res, 200, json {{"ok", true}});
                          });
    api.Post("/mcp/default-disabled", defaultDisabled(true));
    api.Delete("/mcp/default-disabled", defaultDisabled(false));
}

} // namespace stub
