/*
 * Maps published files, their origin metadata, pages of them and deletion answers between engine
 * JSON and structs. A page decodes each upload through PublishedUpload::fromJson, which in turn
 * hands a nested metadata object to its own reader; toJson nests the same way. Publication times
 * pass through the engine date helpers in both directions, so the two sides must stay paired.
 */
#include "engine/records/UploadRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

using engine::engineDateValue;
using engine::engineReader;

PublishedUploadMetadata PublishedUploadMetadata::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Positional, with three members of the same type: keep the order of the struct.
    return {r.optString(u"session_id"), r.optString(u"agent"), r.optString(u"title")};
}

QJsonObject PublishedUploadMetadata::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"session_id", sessionId);
    json::insertIfPresent(o, u"agent", agent);
    json::insertIfPresent(o, u"title", title);
    return o;
}

PublishedUpload PublishedUpload::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    PublishedUpload u;
    u.id = r.string(u"id");
    u.url = r.string(u"url");
    u.filename = r.string(u"filename");
    u.contentType = r.string(u"content_type");
    u.size = r.int64(u"size");
    u.kind = r.optString(u"kind");
    // Metadata is set whenever the object is there, even if all three of its fields are absent;
    // toJson then writes an empty object rather than dropping the key.
    if (const std::optional<json::Reader> metadata = r.optObject(u"metadata"))
        u.metadata = PublishedUploadMetadata::fromJson(*metadata);
    u.createdAt = r.engineDate(u"created_at");
    u.thumbnailUrl = r.optString(u"thumbnail_url");
    return u;
}

QJsonObject PublishedUpload::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"url", url);
    o.insert(u"filename", filename);
    o.insert(u"content_type", contentType);
    o.insert(u"size", size);
    json::insertIfPresent(o, u"kind", kind);
    if (metadata)
        o.insert(u"metadata", metadata->toJson());
    // The time is a QDateTime in the record, so it needs converting back to a JSON value, unlike
    // the plain fields around it.
    o.insert(u"created_at", engineDateValue(createdAt));
    json::insertIfPresent(o, u"thumbnail_url", thumbnailUrl);
    return o;
}

PublishedUploadsList PublishedUploadsList::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    PublishedUploadsList list;
    list.uploads = r.readableObjectList<PublishedUpload>(u"uploads", &PublishedUpload::fromJson,
                                                         u"published file");
    // Taken from the reply, not from the length of `uploads`: with 20 entries on a page and 57 in
    // all, this is 57.
    list.totalCount = r.int64(u"total_count");
    return list;
}

QJsonObject PublishedUploadsList::toJson() const
{
    QJsonArray uploadsJson;
    for (const PublishedUpload &upload : uploads)
        uploadsJson.append(upload.toJson());
    return {{u"uploads"_qs, uploadsJson}, {u"total_count"_qs, totalCount}};
}

PublishedUploadDeletion PublishedUploadDeletion::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.boolean(u"deleted"), r.string(u"id"), r.int64(u"cdn_eviction_seconds")};
}

QJsonObject PublishedUploadDeletion::toJson() const
{
    return {{u"deleted"_qs, deleted},
            {u"id"_qs, id},
            {u"cdn_eviction_seconds"_qs, cdnEvictionSeconds}};
}

} // namespace vantor
