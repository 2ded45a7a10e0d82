#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One step of an agent's work plan.
struct DaemonWorkPlanStep
{
    QString content; // the step's wording
    QString status;  // "completed", "in_progress", ...

    static DaemonWorkPlanStep fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const DaemonWorkPlanStep &) const = default;
};

// The engine's record of an agent's work plan.
struct DaemonWorkPlan
{
    QString planId;
    std::optional<QString> runId;
    quint64 revision = 0;
    QString lifecycle;
    std::optional<QString> closeReason;
    std::optional<QString> explanation;
    QList<DaemonWorkPlanStep> steps;
    std::optional<QString> updatedAt;

    // The agent tool through which plans are published; the chat keeps its
    // calls apart from ordinary tool calls.
    static inline const QString setWorkPlanToolName = QStringLiteral("set_work_plan");

    // Steps whose status is exactly "completed".
    qsizetype completedStepCount() const;
    // `updatedAt` as an internet date-time, with or without fractional
    // seconds; absent when missing or in any other form.
    std::optional<QDateTime> updatedDate() const;

    static DaemonWorkPlan fromJson(const json::Reader &reader);
    // The wire form: snake_case keys, optional keys only when set.
    QJsonObject toJson() const;
    bool operator==(const DaemonWorkPlan &) const = default;
};

} // namespace vantor
