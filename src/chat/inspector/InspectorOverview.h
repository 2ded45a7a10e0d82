#pragma once

#include "chat/inspector/TaskBriefing.h"
#include "design/theme/ColorTheme.h"
#include "engine/records/DaemonWorkPlan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {

struct InspectorOverviewState;

// What the inspector's Overview tab shows, computed from its inputs.
struct InspectorOverview
{
    struct Status
    {
        QString label;
        QString symbol;
        design::ColorToken tint = design::ColorToken::vdTextSecondary;
        bool operator==(const Status &) const = default;
    };
    enum class StepMark { complete, inProgress, notStarted };
    struct PlanStep
    {
        // The step's place in the plan: equal texts are still two rows.
        qsizetype position = 0;
        QString content;
        StepMark mark = StepMark::notStarted;
        bool operator==(const PlanStep &) const = default;
    };
    struct Plan
    {
        QList<PlanStep> steps;
        bool stopped = false;
        qint64 completed = 0;
        qint64 total = 0;
        // The filled "WorkPlan.StoppedAfter", for a stopped plan only.
        QString stoppedText;
        // When it was last updated, relative to now; empty without a valid time.
        QString updateText;
        QString explanation;
        bool operator==(const Plan &) const = default;
    };

    Status status;
    QString agentName;
    qint64 artifactCount = 0;
    qint64 sourceCount = 0;
    std::optional<Plan> plan;
    QString folderText;
    QString sessionText;

    // Steps reading "complete" (or the engine's "completed") are done,
    // "in_progress" is under way; any other status has not started.
    static StepMark stepMark(const QString &status);
    static Status statusFor(const TaskInspectorContext &context);
    // "3 minutes ago" in the current language.
    static QString relativeUpdateText(const QDateTime &updated, const QDateTime &now);
    static InspectorOverview make(const TaskInspectorContext &context,
                                  const std::optional<DaemonWorkPlan> &workPlan,
                                  const QDateTime &now);

    // For QML: the same values, flattened; the plan's steps go to their own model.
    InspectorOverviewState state() const;
};

// The Overview tab's values as its view reads them. The tint is a theme
// colour's name; the plan's fields are empty or false without a plan.
struct InspectorOverviewState
{
    Q_GADGET
    QML_VALUE_TYPE(inspectorOverviewState)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel)
    Q_PROPERTY(QString statusSymbol MEMBER statusSymbol)
    Q_PROPERTY(QString statusTint MEMBER statusTint)
    Q_PROPERTY(QString agentName MEMBER agentName)
    Q_PROPERTY(qint64 artifactCount MEMBER artifactCount)
    Q_PROPERTY(qint64 sourceCount MEMBER sourceCount)
    Q_PROPERTY(QString folderText MEMBER folderText)
    Q_PROPERTY(QString sessionText MEMBER sessionText)
    Q_PROPERTY(bool hasPlan MEMBER hasPlan)
    Q_PROPERTY(bool planStopped MEMBER planStopped)
    Q_PROPERTY(QString planStoppedText MEMBER planStoppedText)
    Q_PROPERTY(QString planUpdateText MEMBER planUpdateText)
    Q_PROPERTY(QString planExplanation MEMBER planExplanation)

public:
    QString statusLabel;
    QString statusSymbol;
    QString statusTint;
    QString agentName;
    qint64 artifactCount = 0;
    qint64 sourceCount = 0;
    QString folderText;
    QString sessionText;
    bool hasPlan = false;
    bool planStopped = false;
    QString planStoppedText;
    QString planUpdateText;
    QString planExplanation;

    bool operator==(const InspectorOverviewState &) const = default;
};

} // namespace vantor
