#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// The seven yes/no facts a task's presentation is derived from.
struct TaskPresentationSignals
{
    bool awaitsApproval = false;
    bool awaitsInput = false;
    bool hasFailure = false;
    bool isRunning = false;
    bool isQueued = false;
    bool hasUnreviewedResult = false;
    bool isScheduled = false;

    bool operator==(const TaskPresentationSignals &) const = default;
};

// Where a task is listed. Raw values are the case names.
struct TaskPresentationBucket
{
    enum Value { attention, active, results, upcoming, history };

    constexpr TaskPresentationBucket(Value v = attention)
        : value(v)
    {
    }
    constexpr operator Value() const { return value; }

    QString rawValue() const;
    // Exact, case-sensitive match of a case name.
    static std::optional<TaskPresentationBucket> fromRawValue(QStringView raw);
    static QList<TaskPresentationBucket> allCases();

    Value value;
};

// How a task is shown. Raw values are the case names.
struct TaskPresentationState
{
    enum Value {
        needsApproval,
        needsInput,
        failed,
        running,
        queued,
        readyForReview,
        scheduled,
        completed
    };

    constexpr TaskPresentationState(Value v = completed)
        : value(v)
    {
    }
    constexpr operator Value() const { return value; }

    TaskPresentationBucket bucket() const;
    // Ordering rank; not the declaration order: a result waiting for review
    // sorts before running and queued work.
    int sortRank() const;
    bool awaitsUser() const;
    // Also true for readyForReview, which lives in the results bucket.
    bool wantsAttention() const;
    bool isFinished() const;

    QString rawValue() const;
    static std::optional<TaskPresentationState> fromRawValue(QStringView raw);
    static QList<TaskPresentationState> allCases();

    Value value;
};

namespace TaskPresentationPlanner {
// The first true signal, in order of precedence, decides; none gives completed.
TaskPresentationState state(const TaskPresentationSignals &signalValues);
} // namespace TaskPresentationPlanner

} // namespace vantor
