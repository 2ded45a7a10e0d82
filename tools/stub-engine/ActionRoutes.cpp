#include "ActionRoutes.h"

#include "TurnScripts.h"

#include "KeptFiles.h"
#include "SessionFiles.h"
#include "StubEngine.h"

#include <deque>
#include <fstream>
#include <mutex>
#include <set>

namespace stub {

namespace {

namespace fs = std::filesystem;

struct ActionState
{
    std::mutex mutex;
    std::set<std::string> committed;
    std::deque<json> sideChatAnswers;
};

ActionState &state()
{
    static ActionState shared;
    return shared;
}

std::string textOf(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isPlainName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".."
            && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

fs::path sessionFile(const std::string &agent, const std::string &id)
{
    if (agent.empty())
        return engineHome() / "sessions" / (id + ".json");
    return engineHome() / "agents" / agent / "sessions" / (id + ".json");
}

json readSessionFile(const std::string &agent, const std::string &id)
{
    if (!isPlainName(id) || (!agent.empty() && !isPlainName(agent)))
        return json();
    std::ifstream in(sessionFile(agent, id));
    if (!in)
        return json();
    json session = json::parse(in, nullptr, false);
    return session.is_object() ? session : json();
}

std::string messageText(const json &message)
{
    if (!message.is_object())
        return {};
    const auto content = message.find("content");
    if (content == message.end())
        return textOf(message, "text");
    if (content->is_string())
        return content->get<std::string>();
    std::string joined;
    if (content->is_array()) {
        for (const json &block : *content) {
            if (block.is_object() && textOf(block, "type") == "text")
                joined += (joined.empty() ? "" : "\n") + textOf(block, "text");
        }
    }
    return joined;
}

json sideChatSteps(const json &body)
{
    json steps = json::array();
    std::string reply;
    for (const json &delta : body.value("deltas", json::array())) {
        if (!delta.is_string())
            continue;
        steps.push_back({{"event", "delta"}, {"data", {{"text", delta}}}});
        reply += delta.get<std::string>();
    }
    // A tool call that waits for the user's decision on the approval route.
    if (body.contains("approval") && body["approval"].is_object()) {
        const json &approval = body["approval"];
        const std::string id = textOf(approval, "request_id").empty()
                ? "side-ap-1"
                : textOf(approval, "request_id");
        const std::string tool =
                textOf(approval, "tool").empty() ? "bash" : textOf(approval, "tool");
        steps.push_back({{"event", "approval"},
                         {"data",
                          {{"request_id", id},
                           {"tool", tool},
                           {"args", textOf(approval, "args")},
                           {"flags", json::array()}}}});
        steps.push_back({{"await_answer", id}, {"timeout_ms", 30000}});
    }
    if (body.contains("tool") && body["tool"].is_object()) {
        const json &tool = body["tool"];
        const std::string name = textOf(tool, "name").empty() ? "read_file" : textOf(tool, "name");
        json running {{"tool", name}, {"status", "running"}, {"tool_use_id", "side-tool-1"}};
        if (tool.contains("args"))
            running["args"] = textOf(tool, "args");
        steps.push_back({{"event", "tool"}, {"data", running}});
        steps.push_back({{"event", "tool"},
                         {"data",
                          {{"tool", name},
                           {"status", "complete"},
                           {"elapsed", 0.2},
                           {"tool_use_id", "side-tool-1"}}}});
    }
    if (body.contains("error") && body["error"].is_string())
        steps.push_back({{"event", "error"}, {"data", {{"error", body["error"]}}}});
    if (body.contains("done")) {
        const std::string done = body["done"].is_string() ? body["done"].get<std::string>() : reply;
        steps.push_back({{"event", "done"},
                         {"data", {{"reply", done}, {"session_id", "side"}, {"agent", "main"}}}});
    }
    return steps;
}

} // namespace

void installActionRoutes(StubEngine &engine)
{
    engine.api().Post("/inject/retract", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("client_message_id")
            || !body["client_message_id"].is_string()) {
            reply(res, 400, json {{"error", "client_message_id is required"}});
            return;
        }
        const std::string id = textOf(body, "client_message_id");
        // Taken back from the turns unless one took it in already.
        const bool taken = liveTurns().retract(id) == LiveTurns::Retract::alreadyCommitted;
        std::lock_guard lock(state().mutex);
        const bool committed = taken || state().committed.count(id) > 0;
        reply(res, 200, json {{"status", committed ? "already_committed" : "retracted"}});
    });

    engine.control().Post(
            "/control/inject/commit", [](const httplib::Request &req, httplib::Response &res) {
                const json body = json::parse(req.body, nullptr, false);
                const std::string id =
                        body.is_object() ? textOf(body, "client_message_id") : std::string();
                if (id.empty()) {
                    reply(res, 400, json {{"error", "client_message_id is required"}});
                    return;
                }
                std::lock_guard lock(state().mutex);
                state().committed.insert(id);
                reply(res, 200, json {{"ok", true}});
            });
    engine.control().Post("/control/side-chat/answer",
                          [](const httplib::Request &req, httplib::Response &res) {
                              const json body = json::parse(req.body, nullptr, false);
                              if (!body.is_object()) {
                                  reply(res, 400, json {{"error", "expected a JSON object"}});
                                  return;
                              }
                              std::lock_guard lock(state().mutex);
                              state().sideChatAnswers.push_back(sideChatSteps(body));
                              reply(res, 200, json {{"ok", true}});
                          });
}

json takeSideChatAnswer()
{
    std::lock_guard lock(state().mutex);
    if (state().sideChatAnswers.empty())
        return json();
    json steps = std::move(state().sideChatAnswers.front());
    state().sideChatAnswers.pop_front();
    return steps;
}

std::vector<std::pair<size_t, std::string>> searchableTexts(const json &session)
{
    std::vector<std::pair<size_t, std::string>> texts;
    json messages = session.value("messages", json::array());
    if (!messages.is_array() || messages.empty()) {
        // No file reads as null, on which value() would throw.
        const json file = readSessionFile(textOf(session, "agent"), textOf(session, "id"));
        messages = file.is_object() ? file.value("messages", json::array()) : json::array();
    }
    if (!messages.is_array())
        return texts;
    for (size_t i = 0; i < messages.size(); ++i)
        texts.emplace_back(i, messageText(messages[i]));
    return texts;
}

bool writeForkSessionFile(const json &source, const json &fork, long count)
{
    const std::string agent = textOf(fork, "agent");
    const std::string id = textOf(fork, "id");
    json file = readSessionFile(textOf(source, "agent"), textOf(source, "id"));
    if (!file.is_object() || !isPlainName(id) || (!agent.empty() && !isPlainName(agent)))
        return false;
    for (const char *key : {"messages", "message_meta"}) {
        json kept = json::array();
        for (const json &entry : file.value(key, json::array())) {
            if (long(kept.size()) >= count)
                break;
            kept.push_back(entry);
        }
        file[key] = kept;
    }
    file["id"] = id;
    file["title"] = textOf(fork, "title");
    return writeJsonAtomically(sessionFile(agent, id), file);
}

} // namespace stub
