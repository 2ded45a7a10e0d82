#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One of the engine's projects: a named group of sessions.
struct ProjectEntity
{
    QString id;
    QString name;
    QString description;
    // One of the project theme colour names.
    QString color;
    std::optional<QString> instructions;
    std::optional<QString> memory;
    QDateTime createdAt;
    QDateTime updatedAt;
    qint64 sessionCount = 0;

    static ProjectEntity fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ProjectEntity &) const = default;
};

// The changes of one project update: only the fields that have a value are
// sent (an empty text is sent as an empty text); no values sends {}.
struct ProjectUpdatePatch
{
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;
    std::optional<QString> instructions;
    std::optional<QString> memory;

    bool isEmpty() const { return !name && !description && !color && !instructions && !memory; }
    QJsonObject toJson() const;
    bool operator==(const ProjectUpdatePatch &) const = default;
};

// The answer of GET "/projects".
struct ProjectListResponse
{
    QList<ProjectEntity> projects;
    static ProjectListResponse fromJson(const json::Reader &reader);
};

} // namespace vantor
