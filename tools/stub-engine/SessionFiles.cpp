#include "SessionFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>

namespace stub {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::mutex fileMutex;

// One path component: not empty, not "." or "..", no "/", "\" or NUL.
bool isPlainName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".."
            && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string timeText(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buffer, int(ms));
    return out;
}

std::string nowText()
{
    return timeText(std::chrono::system_clock::now());
}

// The first line of the user's text, at most 60 bytes, not cut inside a
// UTF-8 sequence.
std::string titleFrom(const std::string &text)
{
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > 60) {
        size_t cut = 60;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line.resize(cut);
    }
    return line.empty() ? std::string("New session") : line;
}

bool writeAtomically(const fs::path &path, const json &value)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return false;
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << value.dump(2);
        if (!out)
            return false;
    }
    fs::rename(temporary, path, error);
    return !error;
}

fs::path sessionPath(const fs::path &home, const std::string &agent, const std::string &id)
{
    if (agent.empty())
        return home / "sessions" / (id + ".json");
    return home / "agents" / agent / "sessions" / (id + ".json");
}

std::string textOf(const json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The sessions this stand-in wrote, for its session list: reading every file
// for it would parse the large ones that tests and benchmarks place there
// on every list. {"<agent>": {"<id>": summary}}, "" for the default folder.
fs::path indexPath(const fs::path &home)
{
    return home / ".stub-session-index.json";
}

// Writes a session's file and notes it in the index. Under fileMutex.
bool writeSession(const fs::path &home, const std::string &agent, const std::string &id,
                  const json &session)
{
    if (!writeAtomically(sessionPath(home, agent, id), session))
        return false;
    json index;
    if (std::ifstream in(indexPath(home)); in) {
        index = json::parse(in, nullptr, false);
        if (!index.is_object())
            index = json::object();
    } else {
        index = json::object();
    }
    const std::string created = textOf(session, "created_at");
    const std::string updated = textOf(session, "updated_at");
    const auto messages = session.find("messages");
    json summary {{"id", id},
                  {"title", textOf(session, "title")},
                  {"created_at", created.empty() ? updated : created},
                  {"msg_count",
                   messages != session.end() && messages->is_array() ? messages->size() : 0}};
    if (!updated.empty())
        summary["updated_at"] = updated;
    if (!agent.empty())
        summary["agent"] = agent;
    if (!index[agent].is_object())
        index[agent] = json::object();
    index[agent][id] = std::move(summary);
    return writeAtomically(indexPath(home), index);
}

bool appendTurn(const fs::path &home, const std::string &agent, const std::string &sessionId,
                const std::string &userText, const std::string &replyText, const std::string &title,
                const KeptSteps &steps = {})
{
    if (!isPlainName(sessionId) || (!agent.empty() && !isPlainName(agent)))
        return false;
    std::lock_guard lock(fileMutex);
    const fs::path path = sessionPath(home, agent, sessionId);
    json session;
    if (std::ifstream in(path); in) {
        session = json::parse(in, nullptr, false);
        if (session.is_discarded() || !session.is_object())
            session = json();
    }
    const auto began = std::chrono::system_clock::now();
    const std::string now = timeText(began);
    if (!session.is_object()) {
        session = json {{"id", sessionId},
                        {"title", title.empty() ? titleFrom(userText) : title},
                        {"messages", json::array()},
                        {"message_meta", json::array()},
                        {"created_at", now}};
    } else if (!title.empty()) {
        session["title"] = title;
    }
    json &messages = session["messages"];
    json &meta = session["message_meta"];
    messages.push_back(json {{"role", "user"}, {"content", userText}});
    meta.push_back(json {{"timestamp", now}});
    // The call's result comes its time later; the reply with it.
    const std::string ended = steps.withTool
            ? timeText(began
                       + std::chrono::milliseconds(
                               std::llround(std::max(0.0, steps.toolSeconds) * 1000)))
            : now;
    json said = json::array();
    if (!steps.interimText.empty())
        said.push_back(json {{"type", "text"}, {"text", steps.interimText}});
    if (steps.withTool) {
        json input = json::parse(steps.toolInput, nullptr, false);
        said.push_back(json {{"type", "tool_use"},
                             {"id", steps.toolUseId},
                             {"name", steps.toolName},
                             {"input", input.is_object() ? input : json::object()}});
    }
    if (!said.empty()) {
        messages.push_back(json {{"role", "assistant"}, {"content", said}});
        meta.push_back(json {{"timestamp", now}});
    }
    if (steps.withTool) {
        messages.push_back(json {{"role", "user"},
                                 {"content",
                                  json::array({json {{"type", "tool_result"},
                                                     {"tool_use_id", steps.toolUseId},
                                                     {"content", steps.toolResult}}})}});
        meta.push_back(json {{"timestamp", ended}});
    }
    messages.push_back(
            json {{"role", "assistant"},
                  {"content", json::array({json {{"type", "text"}, {"text", replyText}}})}});
    meta.push_back(json {{"timestamp", ended}});
    session["updated_at"] = ended;
    return writeSession(home, agent, sessionId, session);
}

} // namespace

fs::path engineHome()
{
    if (const char *home = std::getenv("ORLO_STUB_ENGINE_HOME"); home && *home)
        return home;
    const char *home = std::getenv("HOME");
    return fs::path(home ? home : "/nonexistent") / ".morvane";
}

std::vector<json> sessionFileSummaries(const fs::path &engineHome)
{
    std::vector<json> out;
    std::lock_guard lock(fileMutex);
    std::ifstream in(indexPath(engineHome));
    const json index = json::parse(in, nullptr, false);
    if (!index.is_object())
        return out;
    for (const auto &[agent, sessions] : index.items()) {
        if (!sessions.is_object())
            continue;
        for (const auto &[id, summary] : sessions.items()) {
            // Gone since (a test removed it): not listed.
            if (summary.is_object() && fs::exists(sessionPath(engineHome, agent, id)))
                out.push_back(summary);
        }
    }
    return out;
}

bool recordTurn(const fs::path &engineHome, const std::string &agent, const std::string &sessionId,
                const std::string &userText, const std::string &replyText, const KeptSteps &steps)
{
    return appendTurn(engineHome, agent, sessionId, userText, replyText, {}, steps);
}

void recordControlSession(const json &body)
{
    const auto turns = body.find("turns");
    if (turns == body.end() || !turns->is_array())
        return;
    const std::string id = textOf(body, "id");
    const std::string agent = textOf(body, "agent");
    const std::string title = textOf(body, "title");
    const fs::path home = engineHome();
    for (const json &turn : *turns) {
        if (!turn.is_object())
            continue;
        appendTurn(home, agent, id, textOf(turn, "user"), textOf(turn, "reply"), title);
    }
}

bool rewriteFromMessage(const fs::path &engineHome, const std::string &agent,
                        const std::string &sessionId, long long messageIndex,
                        const std::string &userText, const std::string &replyText,
                        const KeptSteps &steps)
{
    if (!isPlainName(sessionId) || (!agent.empty() && !isPlainName(agent)) || messageIndex < 0)
        return false;
    {
        std::lock_guard lock(fileMutex);
        const fs::path path = sessionPath(engineHome, agent, sessionId);
        std::ifstream in(path);
        if (!in)
            return false;
        json session = json::parse(in, nullptr, false);
        if (session.is_discarded() || !session.is_object() || !session["messages"].is_array()
            || size_t(messageIndex) > session["messages"].size())
            return false;
        json &messages = session["messages"];
        messages.erase(messages.begin() + messageIndex, messages.end());
        if (session["message_meta"].is_array() && session["message_meta"].size() > messages.size())
            session["message_meta"].erase(session["message_meta"].begin() + messageIndex,
                                          session["message_meta"].end());
        if (!writeAtomically(path, session))
            return false;
    }
    return appendTurn(engineHome, agent, sessionId, userText, replyText, {}, steps);
}

bool appendControlMessages(const json &body)
{
    const std::string id = textOf(body, "id");
    const std::string agent = textOf(body, "agent");
    const auto messages = body.find("messages");
    if (!isPlainName(id) || (!agent.empty() && !isPlainName(agent)) || messages == body.end()
        || !messages->is_array())
        return false;
    std::lock_guard lock(fileMutex);
    const fs::path path = sessionPath(engineHome(), agent, id);
    std::ifstream in(path);
    if (!in)
        return false;
    json session = json::parse(in, nullptr, false);
    if (session.is_discarded() || !session.is_object() || !session["messages"].is_array())
        return false;
    if (!session["message_meta"].is_array())
        session["message_meta"] = json::array();
    // Each appended message's time lines up with it.
    while (session["message_meta"].size() < session["messages"].size())
        session["message_meta"].push_back(json::object());
    const std::string now = nowText();
    for (const json &message : *messages) {
        if (!message.is_object())
            return false;
        const std::string role = textOf(message, "role");
        const std::string content = textOf(message, "content");
        if (role == "user")
            session["messages"].push_back(json {{"role", role}, {"content", content}});
        else
            session["messages"].push_back(
                    json {{"role", role.empty() ? std::string("assistant") : role},
                          {"content", json::array({json {{"type", "text"}, {"text", content}}})}});
        session["message_meta"].push_back(json {{"timestamp", now}});
    }
    session["updated_at"] = now;
    return writeSession(engineHome(), agent, id, session);
}

} // namespace stub
