#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// Where a published file came from; every member may be missing.
struct PublishedUploadMetadata
{
    std::optional<QString> sessionId;
    std::optional<QString> agent;
    std::optional<QString> title;

    static PublishedUploadMetadata fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const PublishedUploadMetadata &) const = default;
};

// A file an agent published to the cloud. Equal when all fields are equal
// (the publication time by instant).
struct PublishedUpload
{
    QString id;
    // The file's public address.
    QString url;
    QString filename;
    // A MIME type, possibly with parameters.
    QString contentType;
    qint64 size = 0;
    // "session_share" marks a conversation shared as a link.
    std::optional<QString> kind;
    std::optional<PublishedUploadMetadata> metadata;
    QDateTime createdAt;
    std::optional<QString> thumbnailUrl;

    static PublishedUpload fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const PublishedUpload &) const = default;
};

// One page of the published files, with the count over all pages.
struct PublishedUploadsList
{
    QList<PublishedUpload> uploads;
    qint64 totalCount = 0;

    static PublishedUploadsList fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const PublishedUploadsList &) const = default;
};

// The engine's answer to a deletion: cached copies live on for
// `cdnEvictionSeconds`.
struct PublishedUploadDeletion
{
    bool deleted = false;
    QString id;
    qint64 cdnEvictionSeconds = 0;

    static PublishedUploadDeletion fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const PublishedUploadDeletion &) const = default;
};

} // namespace vantor
