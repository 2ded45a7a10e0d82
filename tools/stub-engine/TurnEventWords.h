#pragma once

#include "TurnScripts.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace stub {

// Prompt words of the default turn that exercise a turn's tool, cloud,
// approval and question events (entries of promptWords()):
//
//   [approval]  an "approval" record for the tool "bash" (request id
//               "ap-<start>-<n>", not repeated by a later start), then the turn waits (at most answerWaitMs) until
//               POST /approval names that request, then runs the tool
//   [question]  a "question" record (request id "qu-<start>-<n>") with one question
//               that has a header and two options, then the turn waits (at
//               most answerWaitMs) until POST /question names that request
//   [question-other]  the same question, which also takes an answer of the
//               person's own
//
// A person takes a while to answer, and a test on a busy machine too: the
// turn waits as long as its client stays, up to two minutes.
inline constexpr int answerWaitMs = 120000;
//   [cloud]     a "cloud_delegate" tool call with cloud_agent, cloud_progress
//               and cloud_plan records in between
void addApprovalSteps(TurnShape &turn);
void addQuestionSteps(TurnShape &turn);
void addQuestionWithOtherSteps(TurnShape &turn);
void addCloudSteps(TurnShape &turn);

// Answers the desktop posted to /approval and /question: their "request_id"
// and the answer are remembered (the newest 256).
void noteRequestAnswered(const nlohmann::json &body);
// The answer posted for a request (the whole body), or null.
nlohmann::json answerOf(const std::string &requestId);

// The step {"await_answer": "<request id>", "timeout_ms": N}: waits until the
// request was answered, N ms passed (30000 without N) or `keepWaiting` says
// no (the client left, the turn was cancelled).
void awaitAnswer(const nlohmann::json &step, const std::function<bool()> &keepWaiting);

} // namespace stub
