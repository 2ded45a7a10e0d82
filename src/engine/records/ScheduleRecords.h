#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One schedule: a prompt sent to an agent whenever a five-field cron
// expression fires. Identified by its id.
struct Schedule
{
    QString id;
    QString agent;
    QString cron;
    QString prompt;
    bool enabled = false;
    QString syncStatus;
    QDateTime createdAt;
    std::optional<bool> stateful;
    // The engine reports the broadcast mode as a flag; requests send a text.
    std::optional<bool> broadcast;
    std::optional<QString> createdFromSource;

    static Schedule fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const Schedule &) const = default;
};

// The body of POST "/schedules": "cron" and "prompt" always, the others
// only when they have a value.
struct CreateScheduleRequest
{
    std::optional<QString> agent;
    QString cron;
    QString prompt;
    std::optional<bool> stateful;
    std::optional<QString> broadcast;
    std::optional<QString> createdFromSource;

    QJsonObject toJson() const;
    bool operator==(const CreateScheduleRequest &) const = default;
};

// The body of PATCH "/schedules/<id>": only the values given ({} for none).
struct UpdateScheduleRequest
{
    std::optional<QString> cron;
    std::optional<QString> prompt;
    std::optional<bool> enabled;
    std::optional<bool> stateful;
    std::optional<QString> broadcast;

    QJsonObject toJson() const;
    bool operator==(const UpdateScheduleRequest &) const = default;
};

struct ScheduleLastRunTurn
{
    QString role;
    QString text;

    static ScheduleLastRunTurn fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ScheduleLastRunTurn &) const = default;
};

// The most recent run of one schedule.
struct ScheduleLastRun
{
    std::optional<QDateTime> lastRunAt;
    QString sessionId;
    QString agentName;
    QList<ScheduleLastRunTurn> turns;

    static ScheduleLastRun fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ScheduleLastRun &) const = default;
};

// The answer of GET "/schedules"; one bad schedule fails the list.
struct SchedulesListResponse
{
    QList<Schedule> schedules;
    static SchedulesListResponse fromJson(const json::Reader &reader);
};

} // namespace vantor
