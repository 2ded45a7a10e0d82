/*
 * Reads projects from the engine's JSON, writes them back, and builds the body of a project
 * update. A whole project always writes its dates and session count, whereas a patch writes just
 * the fields that hold a value. The list answer passes every element through
 * ProjectEntity::fromJson.
 */
#include "engine/records/ProjectRecords.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineDateValue;
using engine::engineReader;

ProjectEntity ProjectEntity::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    ProjectEntity p;
    p.id = r.string(u"id");
    p.name = r.string(u"name");
    p.description = r.string(u"description");
    p.color = r.string(u"color");
    p.instructions = r.optString(u"instructions");
    p.memory = r.optString(u"memory");
    p.createdAt = r.engineDate(u"created_at");
    p.updatedAt = r.engineDate(u"updated_at");
    p.sessionCount = r.int64(u"session_count");
    return p;
}

QJsonObject ProjectEntity::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"name", name);
    o.insert(u"description", description);
    o.insert(u"color", color);
    json::insertIfPresent(o, u"instructions", instructions);
    json::insertIfPresent(o, u"memory", memory);
    // QJsonValue cannot be built from a QDateTime directly, so both dates go through
    // engineDateValue, the counterpart of the engineDate reads in fromJson.
    o.insert(u"created_at", engineDateValue(createdAt));
    o.insert(u"updated_at", engineDateValue(updatedAt));
    o.insert(u"session_count", sessionCount);
    return o;
}

// Presence decides, not content: a patch with only the name "Docs" gives {"name":"Docs"}.
QJsonObject ProjectUpdatePatch::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"name", name);
    json::insertIfPresent(o, u"description", description);
    json::insertIfPresent(o, u"color", color);
    json::insertIfPresent(o, u"instructions", instructions);
    json::insertIfPresent(o, u"memory", memory);
    return o;
}

ProjectListResponse ProjectListResponse::fromJson(const json::Reader &r)
{
    return {r.readableObjectList<ProjectEntity>(u"projects", &ProjectEntity::fromJson, u"project")};
}

} // namespace vantor
