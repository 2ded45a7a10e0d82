/*
 * Scripts the steps of turns that call tools or ask the person something, and keeps the answers
 * that such turns wait for. An approval or question gets a fresh request id, which goes into its
 * record, into the wait step after it and into the turn's answered calls. noteRequestAnswered
 * stores a posted answer under that id, and awaitAnswer, on the thread playing the turn, polls the
 * same store until it finds it. The store is shared by all turns and guarded by answersMutex.
 */
#include "TurnEventWords.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace stub {

namespace {

using json = nlohmann::json;

std::mutex answersMutex;
// Request id and the answer's body.
std::deque<std::pair<std::string, json>> answers;
std::atomic<int> nextRequest {1};

// An engine's request ids do not come back after a restart: a window that
// remembers an answer by its id must never take a new request for it. The
// start's time sets them apart.
const std::string &runToken()
{
    // Built once, on first use, and the same from then on; the language makes this initialisation
    // safe when several turns start together.
    static const std::string token = [] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
        char text[24];
        std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(ms.count()));
        return std::string(text);
    }();
    return token;
}

// With the token "ff" the first approval is "ap-ff-1" and a question after it "qu-ff-2": both
// kinds draw on one counter. It is atomic, so turns scripted at the same time still get different
// numbers.
std::string nextRequestID(const char *prefix)
{
    return std::string(prefix) + runToken() + "-" + std::to_string(nextRequest++);
}

// Takes the lock for one look only, so a waiting turn does not keep noteRequestAnswered from
// storing the answer it waits for.
bool isAnswered(const std::string &requestId)
{
    std::lock_guard lock(answersMutex);
    return std::any_of(answers.cbegin(), answers.cend(),
                       [&](const auto &answer) { return answer.first == requestId; });
}

json toolStep(const char *name, const char *status, const char *useId)
{
    return {{"event", "tool"},
            {"data", {{"tool", name}, {"status", status}, {"tool_use_id", useId}}}};
}

} // namespace

void addApprovalSteps(TurnShape &turn)
{
    const std::string id = nextRequestID("ap-");
    turn.extraSteps.push_back({{"event", "approval"},
                               {"data",
                                {{"request_id", id},
                                 {"tool", "bash"},
                                 {"args", "{\"command\":\"ls\"}"},
                                 {"flags", json::array()}}}});
    // The wait follows the record, so the client has the request id before the turn stops for it.
    // An answer that comes before the wait begins is not lost: it is already stored and the wait
    // ends at once.
    turn.extraSteps.push_back({{"await_answer", id}, {"timeout_ms", answerWaitMs}});
    // Every call has an id of its own, as a real engine's have.
    const std::string useId = "tu-bash-" + id.substr(3);
    // The call is listed under both ids: the request id finds the person's answer, the use id ties
    // the call to its tool steps. Dropping the three characters of "ap-" turns "ap-ff-1" into
    // "tu-bash-ff-1".
    turn.answeredCalls.push_back(
            {AnsweredCall::approval, id, "bash", useId, json {{"command", "ls"}}});
    // A real engine answers the decision before the tool it allowed has run;
    // without a pause the stand-in's turn could end before its own reply to
    // the decision left.
    turn.extraSteps.push_back({{"delay_ms", 400}});
    turn.extraSteps.push_back(toolStep("bash", "running", useId.c_str()));
    turn.extraSteps.push_back(toolStep("bash", "completed", useId.c_str()));
}

namespace {

void addQuestion(TurnShape &turn, bool allowOther)
{
    const std::string id = nextRequestID("qu-");
    json question = {{"id", "q1"},
                     {"header", "Colour"},
                     {"question", "Which colour should the chart use?"},
                     {"multi_select", false},
                     {"options", json::array({{{"label", "Red"}}, {{"label", "Blue"}}})}};
    // The member is left out, not set to false, when only the listed options may be chosen.
    if (allowOther)
        question["allow_other"] = true;
    turn.extraSteps.push_back(
            {{"event", "question"},
             {"data", {{"request_id", id}, {"questions", json::array({question})}}}});
    turn.extraSteps.push_back({{"await_answer", id}, {"timeout_ms", answerWaitMs}});
    // The question tool's input as the engine keeps it: its texts.
    turn.answeredCalls.push_back({AnsweredCall::question, id, "ask_user_question",
                                  "tu-question-" + id.substr(3),
                                  json {{"header", question["header"]},
                                        {"question", question["question"]},
                                        {"options", "Red, Blue"}}});
}

} // namespace

void addQuestionSteps(TurnShape &turn)
{
    addQuestion(turn, false);
}

void addQuestionWithOtherSteps(TurnShape &turn)
{
    addQuestion(turn, true);
}

// Nothing here waits for the person, so the records play straight through. Both tool steps carry
// the use id "tu-cloud", which marks them as the start and end of one call; the progress in
// between goes from 1 of 3 to 3 of 3.
void addCloudSteps(TurnShape &turn)
{
    turn.extraSteps.push_back(toolStep("cloud_delegate", "running", "tu-cloud"));
    turn.extraSteps.push_back({{"event", "cloud_agent"},
                               {"data",
                                {{"agent_id", "researcher"},
                                 {"status", "started"},
                                 {"message", "[researcher] Reading the sources"}}}});
    turn.extraSteps.push_back(
            {{"event", "cloud_progress"}, {"data", {{"completed", 1}, {"total", 3}}}});
    turn.extraSteps.push_back({{"event", "cloud_plan"},
                               {"data",
                                {{"type", "research"},
                                 {"content", "1. Collect sources\n2. Compare\n3. Summarise"},
                                 {"needs_review", false}}}});
    turn.extraSteps.push_back(
            {{"event", "cloud_progress"}, {"data", {{"completed", 3}, {"total", 3}}}});
    turn.extraSteps.push_back(
            {{"event", "cloud_agent"},
             {"data", {{"agent_id", "researcher"}, {"status", "completed"}, {"message", ""}}}});
    turn.extraSteps.push_back(toolStep("cloud_delegate", "completed", "tu-cloud"));
}

void noteRequestAnswered(const json &body)
{
    // A body without a text "request_id" could never be matched to a waiting turn, so it is
    // dropped without an error.
    if (!body.is_object() || !body.contains("request_id") || !body["request_id"].is_string())
        return;
    std::lock_guard lock(answersMutex);
    answers.emplace_back(body["request_id"].get<std::string>(), body);
    // The 257th answer pushes out the oldest, which bounds the store in a long run; answerOf gives
    // null for a request dropped this way.
    if (answers.size() > 256)
        answers.pop_front();
}

json answerOf(const std::string &requestId)
{
    std::lock_guard lock(answersMutex);
    // Searched from the newest end, so when a request was answered twice the later body counts.
    for (auto it = answers.crbegin(); it != answers.crend(); ++it)
        if (it->first == requestId)
            return it->second;
    return json();
}

void awaitAnswer(const json &step, const std::function<bool()> &keepWaiting)
{
    const std::string id = step.value("await_answer", std::string());
    const auto until = std::chrono::steady_clock::now()
            + std::chrono::milliseconds(step.value("timeout_ms", 30000));
    // Looks again every 10 ms, so an answer or a cancelled turn is noticed about that soon. The
    // steady clock keeps the time limit right when the system time is changed. The caller is not
    // told which condition ended the wait; answerOf tells whether an answer came.
    while (std::chrono::steady_clock::now() < until && !isAnswered(id) && keepWaiting())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace stub
