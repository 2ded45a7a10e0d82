#include "engine/records/SkillRecommendation.h"

namespace vantor {

namespace {

SkillRecommendationItem itemFromJson(const json::Reader &r)
{
    return {r.string(u"catalogId"), r.string(u"slug"), r.string(u"source"),
            r.string(u"displayName"), r.string(u"capabilitySummary")};
}

} // namespace

SkillRecommendation SkillRecommendation::fromJson(const json::Reader &r)
{
    return {r.int64(u"schemaVersion"),
            r.string(u"recommendationId"),
            r.string(u"sessionId"),
            r.string(u"turnId"),
            r.string(u"catalogRevision"),
            r.string(u"state"),
            r.objectList<SkillRecommendationItem>(u"items", &itemFromJson),
            r.string(u"reasonCode"),
            r.string(u"continuationToken"),
            r.string(u"expiresAt")};
}

} // namespace vantor
