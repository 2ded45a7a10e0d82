#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace vantor::app {

// The language of the onboarding texts.
enum class OnboardingLanguage { english, japanese, chinese };

// From the preferred languages: the first Chinese or Japanese one wins,
// English otherwise.
OnboardingLanguage onboardingLanguage(const QStringList &preferredLanguages);

// The onboarding questionnaire's answers. The questionnaire is not built
// yet; its completion hands the window these answers.
struct OnboardingSetupProfile
{
    QString role;
    QString roleCustom;
    QStringList useCases;
    QString useCasesCustom;

    // The first chat message of a new account: who the person is and what
    // they want help with, in `language`.
    QString firstPrompt(OnboardingLanguage language) const;

    bool operator==(const OnboardingSetupProfile &) const = default;
};

} // namespace vantor::app

Q_DECLARE_METATYPE(vantor::app::OnboardingSetupProfile)
