#pragma once

#include "core/Json.h"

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

    static DaemonWorkPlan fromJson(const json::Reader &reader);
    bool operator==(const DaemonWorkPlan &) const = default;
};

} // namespace vantor
