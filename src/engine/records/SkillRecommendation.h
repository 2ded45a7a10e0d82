#pragma once

#include "core/Json.h"

#include <QList>
#include <QString>

namespace vantor {

// One recommended skill.
struct SkillRecommendationItem
{
    QString catalogID;
    QString slug;
    QString source;
    QString displayName;
    QString capabilitySummary;

    bool operator==(const SkillRecommendationItem &) const = default;
};

// The engine's in-chat offer of skills that fit the current turn. Every key is
// required. Read from an object whose keys are field names
// (engine/EngineKeys.h): "recommendation_id" arrives as "recommendationId".
struct SkillRecommendation
{
    qint64 schemaVersion = 0;
    QString recommendationID;
    QString sessionID;
    QString turnID;
    QString catalogRevision;
    QString state;
    QList<SkillRecommendationItem> items;
    QString reasonCode;
    QString continuationToken;
    QString expiresAt;

    static SkillRecommendation fromJson(const json::Reader &reader);
    bool operator==(const SkillRecommendation &) const = default;
};

} // namespace vantor
