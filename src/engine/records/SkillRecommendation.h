#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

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

    // `expiresAt` as an internet date-time, with fractional seconds or
    // without; nothing when it does not parse.
    std::optional<QDateTime> expiryDate() const;
    // The expiry is at or before `now`; never for an expiry that does not parse.
    bool isExpired(const QDateTime &now) const;
};

// How the engine answered a continue without a stream.
enum class SkillRecommendationContinueStatus { accepted, completed };
// Exactly "accepted" or "completed".
std::optional<SkillRecommendationContinueStatus> skillRecommendationContinueStatus(QStringView raw);

// True when `text` holds a character other than ASCII letters, digits, "-"
// and "_" (false for the empty text).
bool containsDisallowedIDCharacters(QStringView text);

} // namespace vantor
