/*
 * Reduces a task's signals to one presentation state, then derives its bucket, sort rank and flags
 * from that state. The planner's state() picks the first signal that applies, so a task with
 * several signals still has one state. States and buckets also convert to and from raw names, with
 * the name tables indexed by the enum value.
 */
#include "chat/planners/TaskPresentationPlanner.h"

namespace vantor {

namespace {

// The position in each table is the enum value, so a reordered or inserted enumerator needs the
// same change here; otherwise names shift or the index runs past the end.
const char *const bucketNames[] = {"attention", "active", "results", "upcoming", "history"};
const char *const stateNames[] = {"needsApproval", "needsInput",     "failed",    "running",
                                  "queued",        "readyForReview", "scheduled", "completed"};

} // namespace

QString TaskPresentationBucket::rawValue() const
{
    return QString::fromLatin1(bucketNames[value]);
}

std::optional<TaskPresentationBucket> TaskPresentationBucket::fromRawValue(QStringView raw)
{
    // Compares against the names rawValue() produces, so matching is exact and case-sensitive, and
    // a bucket left out of allCases() cannot be parsed.
    for (const TaskPresentationBucket bucket : allCases()) {
        if (raw == bucket.rawValue())
            return bucket;
    }
    return std::nullopt;
}

QList<TaskPresentationBucket> TaskPresentationBucket::allCases()
{
    return {attention, active, results, upcoming, history};
}

TaskPresentationBucket TaskPresentationState::bucket() const
{
    switch (value) {
    case needsApproval:
    case needsInput:
    case failed:
        return TaskPresentationBucket::attention;
    case running:
    case queued:
        return TaskPresentationBucket::active;
    case readyForReview:
        return TaskPresentationBucket::results;
    case scheduled:
        return TaskPresentationBucket::upcoming;
    case completed:
        return TaskPresentationBucket::history;
    }
    return TaskPresentationBucket::history;
}

int TaskPresentationState::sortRank() const
{
    // The rank differs from the order of checks in state(): readyForReview sorts ahead of running,
    // yet a task that is running and has an unreviewed result is shown as running, with rank 4
    // rather than 3.
    switch (value) {
    case needsApproval:
        return 0;
    case needsInput:
        return 1;
    case failed:
        return 2;
    case readyForReview:
        return 3;
    case running:
        return 4;
    case queued:
        return 5;
    case scheduled:
        return 6;
    case completed:
        return 7;
    }
    return 7;
}

bool TaskPresentationState::awaitsUser() const
{
    return value == needsApproval || value == needsInput;
}

bool TaskPresentationState::wantsAttention() const
{
    // Wider than the attention bucket: readyForReview counts here although it belongs to results.
    return value == needsApproval || value == needsInput || value == failed
            || value == readyForReview;
}

bool TaskPresentationState::isFinished() const
{
    return value == failed || value == completed;
}

QString TaskPresentationState::rawValue() const
{
    return QString::fromLatin1(stateNames[value]);
}

std::optional<TaskPresentationState> TaskPresentationState::fromRawValue(QStringView raw)
{
    for (const TaskPresentationState state : allCases()) {
        if (raw == state.rawValue())
            return state;
    }
    return std::nullopt;
}

QList<TaskPresentationState> TaskPresentationState::allCases()
{
    return {needsApproval, needsInput,     failed,    running,
            queued,        readyForReview, scheduled, completed};
}

TaskPresentationState TaskPresentationPlanner::state(const TaskPresentationSignals &s)
{
    // The order of these checks is the precedence. Waiting on the user hides a failure, and a
    // failure hides a run in progress.
    if (s.awaitsApproval)
        return TaskPresentationState::needsApproval;
    if (s.awaitsInput)
        return TaskPresentationState::needsInput;
    if (s.hasFailure)
        return TaskPresentationState::failed;
    if (s.isRunning)
        return TaskPresentationState::running;
    if (s.isQueued)
        return TaskPresentationState::queued;
    if (s.hasUnreviewedResult)
        return TaskPresentationState::readyForReview;
    if (s.isScheduled)
        return TaskPresentationState::scheduled;
    // No signal at all also ends here, so a task with every flag false is shown as completed.
    return TaskPresentationState::completed;
}

} // namespace vantor
