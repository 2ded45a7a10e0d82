#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// Keys of every record here are the field names ("toolUseId", "startedAt").
// Points in time travel in the enclosing record's date form; the cloud's chat
// records use seconds since 2001-01-01, hence the default.

// The state of one tool call.
enum class ToolRunStatus { running, completed, denied };

QString toolRunStatusText(ToolRunStatus status);
// Exact, case-sensitive: "Completed" or "failed" give none.
std::optional<ToolRunStatus> toolRunStatusFromText(QStringView text);

// One tool call of a block. Replaced whole, never edited.
struct ToolEntrySnapshot
{
    QString id;
    QString name;
    ToolRunStatus status = ToolRunStatus::running;
    // In the unit the engine's tool event carries; neither converted nor interpreted.
    std::optional<double> elapsed;
    bool isError = false;
    std::optional<QString> args;
    std::optional<QString> preview;
    std::optional<QString> toolUseId;

    static ToolEntrySnapshot read(const json::Reader &reader);
    static ToolEntrySnapshot fromJson(const QJsonObject &object)
    {
        return read(json::Reader(object));
    }
    QJsonObject toJson() const;
    // An `elapsed` that is not a number equals nothing, itself included.
    bool operator==(const ToolEntrySnapshot &) const = default;
};

// One sub-agent of work delegated to the cloud.
struct CloudAgentRow
{
    QString id;
    QString status;
    QString message;
    QDateTime startedAt;
    QDateTime lastUpdate;

    static CloudAgentRow read(const json::Reader &reader,
                              json::DateForm dates = json::DateForm::ReferenceSeconds);
    static CloudAgentRow fromJson(const QJsonObject &object,
                                  json::DateForm dates = json::DateForm::ReferenceSeconds)
    {
        return read(json::Reader(object), dates);
    }
    QJsonObject toJson(json::DateForm dates = json::DateForm::ReferenceSeconds) const;
    bool operator==(const CloudAgentRow &) const = default;
};

// Progress of work delegated to the cloud. A missing or null "agents" reads as
// an empty list; "agents" is always written.
struct CloudProgressSnapshot
{
    QList<CloudAgentRow> agents;
    std::optional<qint64> taskCompleted;
    std::optional<qint64> taskTotal;
    std::optional<QString> planType;
    std::optional<QString> planContent;
    std::optional<bool> planNeedsReview;
    std::optional<QString> activityLine;

    static CloudProgressSnapshot read(const json::Reader &reader,
                                      json::DateForm dates = json::DateForm::ReferenceSeconds);
    static CloudProgressSnapshot fromJson(const QJsonObject &object,
                                          json::DateForm dates = json::DateForm::ReferenceSeconds)
    {
        return read(json::Reader(object), dates);
    }
    QJsonObject toJson(json::DateForm dates = json::DateForm::ReferenceSeconds) const;
    bool operator==(const CloudProgressSnapshot &) const = default;
};

// A run of consecutive tool calls shown as one block.
struct ToolBlockSnapshot
{
    QString id;
    QList<ToolEntrySnapshot> tools;
    QDateTime startedAt;
    // Absent while the block runs.
    std::optional<QDateTime> endedAt;
    std::optional<CloudProgressSnapshot> cloudProgress;

    bool isInProgress() const { return !endedAt.has_value(); }
    // Sum of the entries' `elapsed`, in list order, skipping entries without one.
    double totalElapsed() const;

    static ToolBlockSnapshot read(const json::Reader &reader,
                                  json::DateForm dates = json::DateForm::ReferenceSeconds);
    static ToolBlockSnapshot fromJson(const QJsonObject &object,
                                      json::DateForm dates = json::DateForm::ReferenceSeconds)
    {
        return read(json::Reader(object), dates);
    }
    QJsonObject toJson(json::DateForm dates = json::DateForm::ReferenceSeconds) const;
    // Entry by entry: QList's own comparison would take a shared copy as equal
    // without looking, while an entry whose `elapsed` is NaN equals nothing.
    bool operator==(const ToolBlockSnapshot &other) const;
};

} // namespace vantor
