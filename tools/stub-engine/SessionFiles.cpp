/*
 * Stores conversations as JSON files under an engine home, with an index of short summaries beside
 * them. Lookups go through the index to learn which agent's folder holds a session. Turns are
 * written by writeTurn, which reads the stored file, cuts and appends messages, and lets
 * writeSession store the file and then its summary. A turn can be written in stages:
 * recordAcceptedMessage or recordEditedMessage hands back a position in `since`, and
 * recordTurnSince replaces whatever stands from there on. One mutex covers each read-change-write
 * as a whole.
 */
#include "SessionFiles.h"

#include "KeptFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace stub {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Held from reading a file to writing it back, so that two writers cannot each start from the same
// old content and lose a change. It is not recursive: helpers marked "Under fileMutex" must not
// lock it again.
std::mutex fileMutex;

// One path component: not empty, not "." or "..", no "/", "\" or NUL.
bool isPlainName(const std::string &name)
{
    // The length 3 is given because the set contains a NUL; built from the bare literal, the
    // string would end before it.
    return !name.empty() && name != "." && name != ".."
            && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string timeText(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part of a second that strftime cannot print; it is added below with three digits, so 5
    // ms reads ".005Z".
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

// The first line of the user's text. A line longer than 60 bytes is cut
// after its last whole word that fits (or, with no space, at 60 bytes, not
// inside a UTF-8 sequence) and ends in an ellipsis, so that a title never
// reads as if the person had stopped mid-sentence.
std::string titleFrom(const std::string &text)
{
    // Without a line break `find` gives npos, and substr then takes the whole text.
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > 60) {
        // UTF-8 continuation bytes have the form 10xxxxxx. The cut moves back until it stands at
        // the start of a character: with a three-byte character at 59 to 61 it goes from 60 to 59,
        // and the character is left out whole.
        size_t cut = 60;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        // The search includes position `cut` itself, so a word that ends right before it is kept.
        // A space at position 0 does not count, as cutting there would leave nothing.
        const size_t space = line.rfind(' ', cut);
        if (space != std::string::npos && space > 0)
            cut = space;
        line.resize(cut);
        // Drops spaces and punctuation before the ellipsis: "first, second," ends as "first,
        // second…".
        while (!line.empty() && std::string(" ,;:.-").find(line.back()) != std::string::npos)
            line.pop_back();
        line += "\xE2\x80\xA6"; // …
    }
    // Also reached when the text begins with a line break, since its first line is then empty.
    return line.empty() ? std::string("New session") : line;
}

bool writeAtomically(const fs::path &path, const json &value)
{
    return writeJsonAtomically(path, value);
}

// An empty agent stands for the default folder: id "s1" gives sessions/s1.json, and with agent
// "writer" agents/writer/sessions/s1.json.
fs::path sessionPath(const fs::path &home, const std::string &agent, const std::string &id)
{
    if (agent.empty())
        return home / "sessions" / (id + ".json");
    return home / "agents" / agent / "sessions" / (id + ".json");
}

// A missing member and one that is not a string both read as empty text, so callers need not tell
// them apart.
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
    // Lies directly in the home, outside the folders that rebuiltIndex scans, so it is not taken
    // for a session.
    return home / ".stub-session-index.json";
}

json summaryOf(const std::string &agent, const std::string &id, const json &session);

// The session files of the engine home, read once when the index of them
// cannot be read: every file that reads as a session, the others logged and
// left alone.
json rebuiltIndex(const fs::path &home)
{
    json index = json::object();
    const auto addFolder = [&](const fs::path &folder, const std::string &agent) {
        std::error_code error;
        // With the error code a missing folder gives an empty walk instead of an exception.
        for (const auto &entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            const json session = json::parse(in, nullptr, false);
            // The id comes from the file's name, not from an "id" inside it, because sessionPath
            // later builds the path from this key.
            const std::string id = entry.path().stem().string();
            if (!session.is_object() || !session.contains("messages")
                || !session["messages"].is_array()) {
                std::cerr << "orlo-stub: skipping " << entry.path().string()
                          << ": not a session file (the file is left as it is)" << std::endl;
                continue;
            }
            // The agent's entry comes into being with its first session, so folders without a
            // valid session file leave no trace in the index.
            index[agent][id] = summaryOf(agent, id, session);
        }
    };
    addFolder(home / "sessions", "");
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(home / "agents", error)) {
        const std::string agent = entry.path().filename().string();
        // The folder "_builtin" is passed over and its sessions are not listed.
        if (entry.is_directory() && agent != "_builtin")
            addFolder(entry.path() / "sessions", agent);
    }
    return index;
}

// The index; rebuilt from the files when it is there but cannot be read.
// Under fileMutex.
json readIndex(const fs::path &home)
{
    std::ifstream in(indexPath(home));
    // No index means no sessions known: nothing is rebuilt, and files placed there by hand stay
    // unlisted. Only an index that exists but holds no JSON object leads to the scan.
    if (!in)
        return json::object();
    json index = json::parse(in, nullptr, false);
    if (index.is_object())
        return index;
    std::cerr << "orlo-stub: cannot read " << indexPath(home).string()
              << "; listing the session files found instead" << std::endl;
    index = rebuiltIndex(home);
    // Saved at once, so the next read finds a usable index and need not parse every session file
    // again.
    writeAtomically(indexPath(home), index);
    return index;
}

json summaryOf(const std::string &agent, const std::string &id, const json &session)
{
    const std::string created = textOf(session, "created_at");
    const std::string updated = textOf(session, "updated_at");
    const auto messages = session.find("messages");
    // msg_count counts stored entries, tool results among them, not turns. The creation time falls
    // back to the last update; an empty update time, agent or cwd is left out instead of being
    // listed as "".
    json summary {{"id", id},
                  {"title", textOf(session, "title")},
                  {"created_at", created.empty() ? updated : created},
                  {"msg_count",
                   messages != session.end() && messages->is_array() ? messages->size() : 0}};
    if (!updated.empty())
        summary["updated_at"] = updated;
    if (!agent.empty())
        summary["agent"] = agent;
    if (const std::string cwd = textOf(session, "cwd"); !cwd.empty())
        summary["cwd"] = cwd;
    return summary;
}

// Writes a session's file and notes it in the index. Under fileMutex.
bool writeSession(const fs::path &home, const std::string &agent, const std::string &id,
                  const json &session, std::string *why = nullptr)
{
    // The file goes first, so the index does not gain an entry for a session that could not be
    // stored.
    if (!writeJsonAtomically(sessionPath(home, agent, id), session, why))
        return false;
    json index = readIndex(home);
    // Indexing creates a null entry for a new agent; that, or a value of a wrong type, is turned
    // into an object before a key is set in it.
    if (!index[agent].is_object())
        index[agent] = json::object();
    index[agent][id] = summaryOf(agent, id, session);
    return writeJsonAtomically(indexPath(home), index, why);
}

// An input that is not an object, such as the discarded result of a failed parse, is stored as {}.
json toolUse(const std::string &id, const std::string &name, const json &input)
{
    return json {{"type", "tool_use"},
                 {"id", id},
                 {"name", name},
                 {"input", input.is_object() ? input : json::object()}};
}

json toolResult(const std::string &id, const std::string &result, bool isError)
{
    json block {{"type", "tool_result"}, {"tool_use_id", id}, {"content", result}};
    // "is_error" is written only for a failed call; a result without it counts as a success.
    if (isError)
        block["is_error"] = true;
    return block;
}

// Its result is always false, so a caller can report and leave in one statement. `failure` may be
// null when nobody wants the reason.
bool fail(KeepFailure *failure, KeepFailure::Kind kind, const std::string &reason)
{
    if (failure)
        *failure = KeepFailure {kind, reason};
    return false;
}

// The session's file as it is, for a write that adds to it: null when there
// is none. False, with `failure` filled, when it is there but does not read
// as a session (a folder that cannot be listed counts as that too): the
// write must not take its place. Under fileMutex.
bool readForWrite(const fs::path &path, json &session, KeepFailure *failure)
{
    std::error_code error;
    // `exists` gives false both for a missing file and for a failed check; only the error code
    // tells them apart. Taking the second for a new session would let a write replace a file that
    // is there.
    const bool exists = fs::exists(path, error);
    session = json();
    if (!exists && !error)
        return true;
    std::string why = error ? error.message() : std::string();
    if (!error) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            why = "cannot open it";
        } else {
            session = json::parse(in, nullptr, false);
            // Absent or null lists are accepted, since writeTurn makes arrays of them. A list of
            // another type is refused, because turning it into an array would lose what it held.
            const auto wrongType = [&](const char *key) {
                return session.contains(key) && !session[key].is_null() && !session[key].is_array();
            };
            if (session.is_discarded())
                why = "not JSON";
            else if (!session.is_object() || wrongType("messages") || wrongType("message_meta"))
                why = "not a session";
        }
    }
    if (why.empty())
        return true;
    std::cerr << "orlo-stub: cannot read " << path.string() << " (" << why
              << "); the turn is not kept (the file is left as it is)" << std::endl;
    // Drops the partly read or discarded value, so the caller is not left with content from a file
    // that was refused.
    session = json();
    return fail(failure, KeepFailure::unreadable,
                "the conversation's stored file cannot be read (" + why
                        + "); nothing was kept and the file is left as it is");
}

// Which part of a turn one write keeps.
struct TurnWrite
{
    // Only the person's message, as the turn is taken.
    bool messageOnly = false;
    // What followed the message, in place of the messages from here on (what
    // an earlier write kept of the same turn); -1: the write adds the
    // message itself first.
    long long since = -1;
    // An edit: the messages from here on give way to the edited message.
    long long cutAt = -1;
};

// Every kind of turn write ends up here: a whole turn, only the person's message, an edit, or what
// followed a message. All checks come before the first change, and the session is altered in
// memory only until written() stores it.
bool writeTurn(const fs::path &home, const std::string &agent, const std::string &sessionId,
               const std::string &userText, const std::string &replyText, const std::string &title,
               const KeptSteps &steps, TurnWrite how, long long *since = nullptr,
               KeepFailure *failure = nullptr)
{
    // Checked before any path is built, since both names become parts of one.
    if (!isPlainName(sessionId) || (!agent.empty() && !isPlainName(agent)))
        return fail(failure, KeepFailure::invalid, "the session id is not a plain name");
    std::lock_guard lock(fileMutex);
    const fs::path path = sessionPath(home, agent, sessionId);
    json session;
    if (!readForWrite(path, session, failure))
        return false;
    // 0 for a session that does not exist yet, so the range checks below work without a special
    // case.
    const size_t count =
            session.is_object() && session.contains("messages") && session["messages"].is_array()
            ? session["messages"].size()
            : 0;
    if ((how.since >= 0 || how.cutAt >= 0) && !session.is_object())
        return fail(failure, KeepFailure::missing, "the conversation has no stored file");
    // Equal to `count` is allowed: it is the normal case where the message was stored and nothing
    // has followed it yet.
    if (how.since >= 0 && size_t(how.since) > count)
        return fail(failure, KeepFailure::missing,
                    "the conversation no longer holds the turn's message");
    // An index equal to `count` cuts nothing, and the edited message is simply added at the end.
    if (how.cutAt >= 0 && size_t(how.cutAt) > count)
        return fail(failure, KeepFailure::invalid,
                    "message_index is past the conversation's messages");
    // Two times are in use: `at`, when the turn began, marks the message and the first call; `now`
    // marks the write itself and the injected messages.
    const auto began = steps.began.value_or(std::chrono::system_clock::now());
    const std::string now = nowText();
    const std::string at = timeText(began);
    if (!session.is_object()) {
        // A new session is named by the given title or else by the person's first line. An
        // existing one keeps its title unless another is given.
        session = json {{"id", sessionId},
                        {"title", title.empty() ? titleFrom(userText) : title},
                        {"messages", json::array()},
                        {"message_meta", json::array()},
                        {"created_at", at}};
    } else if (!title.empty()) {
        session["title"] = title;
    }
    if (!steps.cwd.empty())
        session["cwd"] = steps.cwd;
    // Indexing an absent member yields null, so this covers a missing list as well as a null one.
    if (!session["messages"].is_array())
        session["messages"] = json::array();
    if (!session["message_meta"].is_array())
        session["message_meta"] = json::array();
    // The references stay valid when "updated_at" is added later, because the library's default
    // object is a std::map, whose insertions do not move other entries.
    json &messages = session["messages"];
    json &meta = session["message_meta"];
    // Entry i of the meta list belongs to message i. Missing entries are filled with {}: with four
    // messages and one entry, three are added, and the times pushed from here on line up.
    while (meta.size() < messages.size())
        meta.push_back(json::object());
    // Cuts both lists at the same place to keep them in step. With six messages and `from` 3, the
    // entries 0 to 2 remain.
    const auto cut = [&](long long from) {
        messages.erase(messages.begin() + from, messages.end());
        if (meta.size() > size_t(from))
            meta.erase(meta.begin() + from, meta.end());
    };
    // For an edit the old message and everything after it go; the edited message, added below,
    // then lands at that same index.
    if (how.cutAt >= 0)
        cut(how.cutAt);
    if (how.since >= 0)
        cut(how.since);
    if (how.since < 0) {
        // A message with attachments is a text block and the attachments'
        // blocks.
        if (steps.userBlocks.is_array() && !steps.userBlocks.empty()) {
            json content = json::array({json {{"type", "text"}, {"text", userText}}});
            for (const json &block : steps.userBlocks)
                content.push_back(block);
            messages.push_back(json {{"role", "user"}, {"content", content}});
        } else {
            messages.push_back(json {{"role", "user"}, {"content", userText}});
        }
        meta.push_back(json {{"timestamp", at}});
    }
    // The position right after the person's message: with four stored messages the new one is at
    // index 4 and this gives 5. It is set before the write, so it only has meaning when the
    // function returns true.
    if (since)
        *since = static_cast<long long>(messages.size());
    std::string why;
    // Captures by reference, so it stores the session as it stands at the moment of the call,
    // after the update time is set.
    const auto written = [&] {
        if (writeSession(home, agent, sessionId, session, &why))
            return true;
        std::cerr << "orlo-stub: cannot store " << path.string() << " (" << why
                  << "); the turn is not kept" << std::endl;
        return fail(failure, KeepFailure::unwritable, "cannot store the session: " + why);
    };
    // The turn has only been taken: no reply or tool steps are added yet, and recordTurnSince
    // brings them later.
    if (how.messageOnly) {
        session["updated_at"] = now;
        return written();
    }
    // The messages taken into the turn, in the engine's form of them, after
    // the groups of calls said before them.
    size_t groups = 0;
    // Only moves forward, so an injected message is written once, however often inject() is
    // called.
    size_t injected = 0;
    // Without `all` it stops at the first message whose afterGroups is still ahead, so the list is
    // expected in rising order. With values 0 and 1, the first is written before any call and the
    // second once `groups` has reached 1. With `all` the rest follows regardless.
    const auto inject = [&](bool all) {
        for (; injected < steps.injections.size()
             && (all || steps.injections[injected].afterGroups <= groups);
             ++injected) {
            messages.push_back(
                    json {{"role", "user"},
                          {"content",
                           std::string(kInjectedMessagePrefix) + steps.injections[injected].text}});
            meta.push_back(json {{"timestamp", now}});
        }
    };
    inject(false);
    // The call's result comes its time later; the reply with it.
    const bool resulted = steps.withTool && steps.toolFinished;
    // Never between a call and its result: before a call still under way.
    if (steps.withTool && !resulted)
        inject(true);
    // A call's length moves its result: 2.34 seconds put it 2340 ms after the start. A negative
    // length counts as 0, and without a finished call the start time is used.
    const std::string ended = resulted ? timeText(began
                                                  + std::chrono::milliseconds(std::llround(
                                                          std::max(0.0, steps.toolSeconds) * 1000)))
                                       : at;
    // Text said before the call and the call itself form one assistant message, so they take one
    // meta entry together.
    json said = json::array();
    if (!steps.interimText.empty())
        said.push_back(json {{"type", "text"}, {"text", steps.interimText}});
    if (steps.withTool) {
        json input = json::parse(steps.toolInput, nullptr, false);
        said.push_back(toolUse(steps.toolUseId, steps.toolName, input));
    }
    if (!said.empty()) {
        messages.push_back(json {{"role", "assistant"}, {"content", said}});
        meta.push_back(json {{"timestamp", at}});
    }
    // A tool's result is stored in a message of role "user" and refers to its call by tool_use_id,
    // so it has to follow that call directly.
    if (resulted) {
        messages.push_back(json {
                {"role", "user"},
                {"content", json::array({toolResult(steps.toolUseId, steps.toolResult, false)})}});
        meta.push_back(json {{"timestamp", ended}});
    }
    // Text without a call also makes a group. For a call still under way nothing is left to inject
    // here, as all of it went in before the call.
    if (!said.empty()) {
        ++groups;
        inject(false);
    }
    // Each later call (an approval's, a question's) and what came of it; one
    // still waiting for the person has no result yet.
    for (const KeptCall &call : steps.calls) {
        // Puts every waiting message ahead of the open call, so none can come between it and a
        // result stored later.
        if (!call.answered)
            inject(true);
        messages.push_back(
                json {{"role", "assistant"},
                      {"content", json::array({toolUse(call.toolUseId, call.name, call.input)})}});
        meta.push_back(json {{"timestamp", ended}});
        // An open call is not counted as a group, because nothing has come of it yet.
        if (!call.answered)
            continue;
        messages.push_back(json {
                {"role", "user"},
                {"content", json::array({toolResult(call.toolUseId, call.result, call.isError)})}});
        meta.push_back(json {{"timestamp", ended}});
        ++groups;
        inject(false);
    }
    // The rest before the reply, which the client shows after them.
    inject(true);
    const auto reply = [&](const std::string &text) {
        messages.push_back(
                json {{"role", "assistant"},
                      {"content", json::array({json {{"type", "text"}, {"text", text}}})}});
        meta.push_back(json {{"timestamp", ended}});
    };
    // A turn under way has the reply as far as it came; a stopped one ends
    // with the engine's mark, after the reply as far as it came.
    if (!replyText.empty() || (!steps.stopped && !steps.inProgress))
        reply(replyText);
    // Three endings are possible. A finished turn gets its reply even when that is empty; a turn
    // in progress gets one only if there is text. A stopped turn gets the mark as a separate
    // message, after the partial reply if there was any.
    if (steps.stopped && !steps.inProgress)
        reply(kCancelledBeforeResponse);
    // For a finished turn this is the moment of its last step, which may differ from the time of
    // writing.
    session["updated_at"] = steps.inProgress ? now : ended;
    return written();
}

} // namespace

fs::path engineHome()
{
    // A variable that is set but empty counts as unset.
    if (const char *home = std::getenv("ORLO_STUB_ENGINE_HOME"); home && *home)
        return home;
    // Without HOME the path lies under a folder that is not expected to exist, so lookups simply
    // find no sessions.
    const char *home = std::getenv("HOME");
    return fs::path(home ? home : "/nonexistent") / ".morvane";
}

std::vector<json> sessionFileSummaries(const fs::path &engineHome)
{
    std::vector<json> out;
    std::lock_guard lock(fileMutex);
    const json index = readIndex(engineHome);
    // The library walks objects in key order, so the default folder "" comes first, then the
    // agents by name, each with its sessions by id.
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

json sessionFileSummary(const fs::path &engineHome, const std::string &sessionId)
{
    std::lock_guard lock(fileMutex);
    const json index = readIndex(engineHome);
    for (const auto &[agent, sessions] : index.items()) {
        if (!sessions.is_object() || !sessions.contains(sessionId))
            continue;
        // An entry whose file is gone is passed over and the search goes on, as another agent may
        // hold the same id. Only the index is read, not the session file itself.
        if (sessions[sessionId].is_object()
            && fs::exists(sessionPath(engineHome, agent, sessionId)))
            return sessions[sessionId];
    }
    return json();
}

json sessionFileContent(const fs::path &engineHome, const std::string &sessionId)
{
    if (!isPlainName(sessionId))
        return json();
    std::lock_guard lock(fileMutex);
    const json index = readIndex(engineHome);
    for (const auto &[agent, sessions] : index.items()) {
        if (!sessions.is_object() || !sessions.contains(sessionId)
            || (!agent.empty() && !isPlainName(agent)))
            continue;
        // The first folder that lists the id decides: if its file does not read as an object, the
        // result is null and no other folder is tried.
        std::ifstream in(sessionPath(engineHome, agent, sessionId));
        json session = json::parse(in, nullptr, false);
        return session.is_object() ? session : json();
    }
    return json();
}

bool setSessionFileTitle(const fs::path &engineHome, const std::string &sessionId,
                         const std::string &title)
{
    if (!isPlainName(sessionId))
        return false;
    std::lock_guard lock(fileMutex);
    const json index = readIndex(engineHome);
    for (const auto &[agent, sessions] : index.items()) {
        if (!sessions.is_object() || !sessions.contains(sessionId)
            || (!agent.empty() && !isPlainName(agent)))
            continue;
        std::ifstream in(sessionPath(engineHome, agent, sessionId));
        json session = json::parse(in, nullptr, false);
        if (!session.is_object())
            return false;
        // Only the title changes; "updated_at" stays, so a rename does not look like a new turn.
        // writeSession renews the title in the index as well.
        session["title"] = title;
        return writeSession(engineHome, agent, sessionId, session);
    }
    return false;
}

bool removeSessionFile(const fs::path &engineHome, const std::string &sessionId)
{
    if (!isPlainName(sessionId))
        return false;
    std::lock_guard lock(fileMutex);
    json index = readIndex(engineHome);
    bool found = false;
    // Does not stop at the first match: the id is removed from every agent that lists it.
    for (auto &[agent, sessions] : index.items()) {
        if (!sessions.is_object() || !sessions.contains(sessionId))
            continue;
        if (!agent.empty() && !isPlainName(agent))
            continue;
        std::error_code error;
        // The error is not looked at, so the entry also leaves the index when its file was already
        // gone. The function's result tells whether the index knew the session.
        fs::remove(sessionPath(engineHome, agent, sessionId), error);
        sessions.erase(sessionId);
        found = true;
    }
    // One write after the loop covers all removed entries; without a match the index file is left
    // alone.
    if (found)
        writeAtomically(indexPath(engineHome), index);
    return found;
}

bool recordTurn(const fs::path &engineHome, const std::string &agent, const std::string &sessionId,
                const std::string &userText, const std::string &replyText, const KeptSteps &steps,
                KeepFailure *failure)
{
    // The default TurnWrite has both positions at -1 and so appends the message and everything
    // after it in one write.
    return writeTurn(engineHome, agent, sessionId, userText, replyText, steps.title, steps, {},
                     nullptr, failure);
}

bool recordAcceptedMessage(const fs::path &engineHome, const std::string &agent,
                           const std::string &sessionId, const std::string &userText,
                           const KeptSteps &steps, long long *since, KeepFailure *failure)
{
    TurnWrite how;
    // First of two stages: the message is on disk before the reply exists. Pass the value from
    // `since` to recordTurnSince to finish the turn.
    how.messageOnly = true;
    return writeTurn(engineHome, agent, sessionId, userText, {}, steps.title, steps, how, since,
                     failure);
}

bool recordEditedMessage(const fs::path &engineHome, const std::string &agent,
                         const std::string &sessionId, long long messageIndex,
                         const std::string &userText, const KeptSteps &steps, long long *since,
                         KeepFailure *failure)
{
    // Has to be refused here: in TurnWrite a negative cutAt means "no cut", and the edit would be
    // appended as a new message.
    if (messageIndex < 0)
        return fail(failure, KeepFailure::invalid, "message_index is negative");
    TurnWrite how;
    how.messageOnly = true;
    how.cutAt = messageIndex;
    return writeTurn(engineHome, agent, sessionId, userText, {}, steps.title, steps, how, since,
                     failure);
}

bool recordTurnSince(const fs::path &engineHome, const std::string &agent,
                     const std::string &sessionId, long long since, const std::string &replyText,
                     const KeptSteps &steps, KeepFailure *failure)
{
    // A negative value would make writeTurn add a message of its own, and here that message would
    // be empty.
    if (since < 0)
        return fail(failure, KeepFailure::invalid, "no turn to keep");
    TurnWrite how;
    // May be called repeatedly with the same value as the turn grows: each write drops what the
    // one before it stored after the message and puts the fuller version there.
    how.since = since;
    return writeTurn(engineHome, agent, sessionId, {}, replyText, steps.title, steps, how, nullptr,
                     failure);
}

void recordControlSession(const json &body)
{
    const auto turns = body.find("turns");
    // A body without a list of turns is left without effect, not treated as an error.
    if (turns == body.end() || !turns->is_array())
        return;
    const std::string id = textOf(body, "id");
    const std::string agent = textOf(body, "agent");
    const std::string title = textOf(body, "title");
    const fs::path home = engineHome();
    for (const json &turn : *turns) {
        if (!turn.is_object())
            continue;
        KeptSteps kept;
        kept.title = title;
        // Each turn is a write of its own, so the turns before a failing one stay stored. A
        // missing "user" or "reply" is kept as empty text, and without an id writeTurn refuses the
        // turn.
        recordTurn(home, agent, id, textOf(turn, "user"), textOf(turn, "reply"), kept);
    }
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
    // Messages are only added to a session that already has a file; none is created here.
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
        // Returns before anything is written, so one entry that is not an object leaves the stored
        // file without any of the batch.
        if (!message.is_object())
            return false;
        const std::string role = textOf(message, "role");
        const std::string content = textOf(message, "content");
        // Follows the two forms writeTurn stores: a person's text as a plain string, other roles
        // as a list with one text block. An absent role counts as "assistant".
        if (role == "user")
            session["messages"].push_back(json {{"role", role}, {"content", content}});
        else
            session["messages"].push_back(
                    json {{"role", role.empty() ? std::string("assistant") : role},
                          {"content", json::array({json {{"type", "text"}, {"text", content}}})}});
        session["message_meta"].push_back(json {{"timestamp", now}});
    }
    // The whole batch shares one time, which is also the session's last update.
    session["updated_at"] = now;
    return writeSession(engineHome(), agent, id, session);
}

} // namespace stub
