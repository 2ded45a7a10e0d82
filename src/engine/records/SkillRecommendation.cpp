/*
 * Reads a skill recommendation with its items and answers questions about it: when it expires,
 * what a continue status text means, and whether an identifier keeps to a narrow ASCII set. The
 * expiry stays text in the record and is parsed anew on each call, so a malformed one does not
 * surface until expiryDate returns nothing.
 */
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

namespace vantor {

std::optional<QDateTime> SkillRecommendation::expiryDate() const
{
    return json::tryParseEngineDate(expiresAt);
}

bool SkillRecommendation::isExpired(const QDateTime &now) const
{
    const std::optional<QDateTime> expiry = expiryDate();
    // An expiry equal to `now` already counts as expired; an unparsable one gives false, so
    // callers that must tell the two apart need expiryDate.
    return expiry && *expiry <= now;
}

std::optional<SkillRecommendationContinueStatus> skillRecommendationContinueStatus(QStringView raw)
{
    if (raw == u"accepted")
        return SkillRecommendationContinueStatus::accepted;
    if (raw == u"completed")
        return SkillRecommendationContinueStatus::completed;
    return std::nullopt;
}

bool containsDisallowedIDCharacters(QStringView text)
{
    // Decoding to UTF-32 first judges a surrogate pair as one character rather than two halves.
    for (const char32_t scalar : text.toUcs4()) {
        const bool allowed = (scalar >= U'a' && scalar <= U'z')
                || (scalar >= U'A' && scalar <= U'Z') || (scalar >= U'0' && scalar <= U'9')
                || scalar == U'-' || scalar == U'_';
        if (!allowed)
            return true;
    }
    return false;
}

} // namespace vantor
