#pragma once

#include "cloud/records/ProfileRecords.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace vantor::app {

// The language of the onboarding labels and of the first prompt. These
// texts are fixed constants in all three languages; none of them goes
// through the string tables.
enum class OnboardingLanguage { chinese, japanese, english };

// The localizations the application's string tables were resolved to for
// `preferredLanguages` (the language override, else the desktop's
// languages): the first of them that is English, Japanese or Chinese, as
// "en", "ja" or "zh-Hans"; "en" when none is.
QStringList onboardingBundleLocalizations(const QStringList &preferredLanguages);

// The first of `bundleLocalizations`, else of `systemLanguages`, else "en",
// lower-cased: "zh..." is Chinese, "ja..." Japanese, anything else English.
OnboardingLanguage onboardingLanguage(const QStringList &bundleLocalizations,
                                      const QStringList &systemLanguages);
// The same for the application as it runs now: read anew on every call,
// since the language override can change while it runs.
OnboardingLanguage onboardingLanguage();

// One row of the role table: the wire key, its labels and the symbol of its
// card.
struct OnboardingRoleRow
{
    QString key;
    QString chinese;
    QString japanese;
    QString english;
    QString symbol;
};

// The ten roles in card order; the last one is "other".
const QList<OnboardingRoleRow> &onboardingRoleTable();
// The row of `key` (exact, case-sensitive); the "other" row for any key not
// in the table.
const OnboardingRoleRow &onboardingRoleRow(const QString &key);

// The kinds of work a user can ask help with, and `unknown` for a key that
// names none of them.
enum class UseCaseKind {
    docsPPT,
    research,
    dataProcessing,
    coding,
    macAutomation,
    calendarScheduling,
    unknown
};

// "docs_ppt", "research", ... "unknown".
QString useCaseRawValue(UseCaseKind kind);
// The kind of a raw value; `unknown` for any other text.
UseCaseKind useCaseKind(const QString &rawValue);

// One row of the use-case table.
struct OnboardingUseCaseRow
{
    UseCaseKind kind;
    QString chinese;
    QString japanese;
    QString english;
    QString symbol; // empty for `unknown`
};

// The six use-case options in card order (`unknown` is no option).
const QList<OnboardingUseCaseRow> &onboardingUseCaseTable();

// The role's label; for the "other" row the custom text, trimmed, whenever
// it is not blank.
QString onboardingRoleLabel(const OnboardingRoleRow &row, const QString &customText,
                            OnboardingLanguage language);
QString onboardingUseCaseLabel(UseCaseKind kind, OnboardingLanguage language);
// The card symbol of a role key; "ellipsis" for "other" and unknown keys.
QString onboardingRoleIcon(const QString &roleKey);
// One line for the labels: up to three joined with ", ", then how many
// there are ("等 5 类工作", "など 5 種類") or how many more (", and 2 more").
QString onboardingUseCaseSummary(const QStringList &labels, OnboardingLanguage language);

// The ten first-prompt templates.
enum class OnboardingPromptTemplate {
    productResearch,
    spreadsheet,
    scheduling,
    coding,
    pageResearch,
    documentDrafting,
    desktopAutomation,
    documentTask,
    customerFollowUp,
    general
};

// A template's three lines.
struct OnboardingPromptLines
{
    QString opening;
    QString task;
    QString setup;

    bool operator==(const OnboardingPromptLines &) const = default;
};

// The template the first rule that holds picks, the rules tested in order;
// use cases count by membership, `unknown` matches none.
OnboardingPromptTemplate onboardingPromptTemplateKind(const OnboardingRoleRow &row,
                                                      const QList<UseCaseKind> &kinds);
OnboardingPromptLines onboardingPromptTemplate(const OnboardingRoleRow &row,
                                               const QList<UseCaseKind> &kinds,
                                               OnboardingLanguage language);
OnboardingPromptLines onboardingPromptLines(OnboardingPromptTemplate kind,
                                            OnboardingLanguage language);

// The onboarding questionnaire's answers, as sent to the cloud and handed
// to the window.
struct OnboardingSetupProfile
{
    QString role;           // a role key; any other text counts as "other"
    QString roleCustom;     // trimmed; empty for every role but "other"
    QStringList useCases;   // use-case keys in table order
    QString useCasesCustom; // trimmed

    // The wire form: these four with "onboarding_completed" true.
    OnboardingUpdate wireForm() const;

    // The first chat message of the user's first task: the template's
    // opening, the context line (role and use cases), the note and extra
    // need when there are any, the template's task and setup lines and the
    // two reply lines, joined with "\n" and no line feed at the end.
    QString firstPrompt(OnboardingLanguage language) const;

    bool operator==(const OnboardingSetupProfile &) const = default;
};

} // namespace vantor::app

Q_DECLARE_METATYPE(vantor::app::OnboardingSetupProfile)
