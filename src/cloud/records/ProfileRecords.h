#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vantor {

// The onboarding members of the "/api/v1/auth/me" answer, read the snake-case
// way; every other member is ignored.
struct OnboardingMeResponse
{
    struct Onboarding
    {
        bool completed = false; // required when "onboarding" is present
    };

    std::optional<Onboarding> onboarding;
    std::optional<bool> onboardingCompleted; // "onboarding_completed"

    static OnboardingMeResponse fromJson(const json::Reader &reader);

    // The nested flag wins; else the flat one; nothing when neither is there.
    std::optional<bool> completed() const;
};

// The questionnaire answers. All five keys are always written, and
// "onboarding_completed" is always true.
struct OnboardingUpdate
{
    QString role;
    QString roleCustom;
    QStringList useCases;
    QString useCasesCustom;

    QJsonObject toJson() const;
};

// One of the preset avatar images an agent can show.
struct AvatarPreset
{
    QString id;   // "a-01" ... "a-20"
    QString name; // "Avatar 1" ... "Avatar 20"
    QUrl url;

    AvatarPreset(QString id, QString name, QUrl url);

    // The twenty presets, in order.
    static const QList<AvatarPreset> &all();
    // Their ids "a-01" ... "a-20"; an exact, case-sensitive membership test.
    static const QSet<QString> &presetIDs();

    friend bool operator==(const AvatarPreset &, const AvatarPreset &) = default;
};

} // namespace vantor
