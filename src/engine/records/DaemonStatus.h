#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

struct MemoryRepairNeeded
{
    std::optional<QString> compatibility;
    std::optional<QString> subCode;
    std::optional<QString> bundleVersion;

    static MemoryRepairNeeded fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MemoryRepairNeeded &) const = default;
};

struct MemoryStatusDetail
{
    std::optional<qint64> restartAttempts;
    std::optional<MemoryRepairNeeded> repairNeeded;

    static MemoryStatusDetail fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MemoryStatusDetail &) const = default;
};

// State of the engine's memory engine.
struct MemoryStatus
{
    QString provider;
    std::optional<QString> reason;
    std::optional<MemoryStatusDetail> detail;

    // The memory engine's binary must be repaired before it can run again.
    bool isQztBinaryTooOld() const;

    static MemoryStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MemoryStatus &) const = default;
};

// The engine's answer to "/status".
struct DaemonStatus
{
    bool isConnected = false;
    std::optional<QString> activeAgent;
    double uptime = 0;
    std::optional<QString> version;
    std::optional<MemoryStatus> memory;
    std::optional<QStringList> capabilities;

    // True when the engine lists this capability token: whole text, exact
    // case, no trimming. No list, or an empty one, supports nothing.
    bool hasCapability(QStringView token) const;

    static DaemonStatus fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

// One agent as the engine lists it. Every field but the name falls back to a
// default when absent or null.
struct DaemonAgent
{
    QString name;
    std::optional<QString> displayName;
    std::optional<QString> avatar;
    bool builtin = false;
    bool isOverride = false;
    bool hasMemory = false;
    bool hasConfig = false;
    qint64 commandCount = 0;
    qint64 skillCount = 0;

    bool isBuiltinWithoutOverride() const { return builtin && !isOverride; }

    static DaemonAgent fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
};

struct AgentsResponse
{
    QList<DaemonAgent> agents;
    static AgentsResponse fromJson(const json::Reader &reader);
};

} // namespace vantor
