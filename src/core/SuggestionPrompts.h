#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The built-in prompt catalogue: the composer's placeholder hints, the
// example prompts grouped by the capability each one shows off, the
// schedules page's example lines, and the ready-made agents, skills and
// schedules the creation screens start from. Plain data with no instances and no
// mutable state: every list is built once, on first use, from any thread,
// and never changes afterwards.
namespace vantor::SuggestionPrompts {

// A text of the catalogue's "Prompts" table. The application keeps one
// id-based table per language, so the table's keys are translation ids of
// it; none of them is used outside the catalogue. The text is resolved when
// it is shown or sent, in the language installed at that moment, and falls
// back to the English default where no installed table has the key.
struct LocalizedText
{
    QByteArray key;
    QString englishDefault;

    QString resolved() const;

    bool operator==(const LocalizedText &) const = default;
};

// What a suggestion shows off. The raw values are the case names.
enum class Capability {
    schedule,
    browser,
    data,
    writing,
    deepResearch,
    swarm,
    computerControl,
    localFiles
};

// Every capability, from `schedule` to `localFiles`.
const QList<Capability> &allCapabilities();
QString rawValue(Capability capability);
// Exact and case-sensitive: "deepresearch" or "Schedule" build nothing.
std::optional<Capability> capabilityFromRaw(QStringView raw);

// What using a suggestion does. Every built-in pool entry sends its prompt.
enum class SuggestionAction { sendPrompt, openClaudeImport, openEpisodicMemory };

// One offered prompt.
struct Suggestion
{
    // Stable: readers key suggestions by it, and no two pool entries share one.
    QString id;
    QString icon;
    QStringList additionalIcons;
    LocalizedText title;
    std::optional<LocalizedText> subtitle;
    // The message sent when the suggestion is used, exactly as it reads (an
    // engine command such as "/research quick" or "/dag" included).
    LocalizedText prompt;
    SuggestionAction action = SuggestionAction::sendPrompt;
    std::optional<QString> connectionID;
    std::optional<Capability> capability;
    bool betaBadge = false;

    bool operator==(const Suggestion &) const = default;
};

// The composer's eight placeholder hints, in order.
const QList<LocalizedText> &placeholders();
// The same, resolved for the language installed now.
QStringList resolvedPlaceholders();

// The pools, never empty: the home dashboard opens its feature cards with
// the first entry of the schedule, deep-research, swarm and computer-control
// pools.
const QList<Suggestion> &schedulePool();
const QList<Suggestion> &browserPool();
const QList<Suggestion> &dataPool();
const QList<Suggestion> &writingPool();
const QList<Suggestion> &deepResearchPool();
const QList<Suggestion> &swarmPool();
const QList<Suggestion> &computerControlPool();
const QList<Suggestion> &localFilesPool();

// Every pool's entries, pool after pool in the order of the capabilities.
const QList<Suggestion> &allPoolPrompts();

// The schedules page's three examples; the first opens its create-in-chat
// conversation.
const QList<LocalizedText> &scheduleExamples();

// A built-in starting point of the agent-creation sheet: picking it names
// the new agent after `displayName`, creating the agent gives it
// `systemPrompt`.
struct AgentTemplate
{
    QString id;
    LocalizedText displayName;
    LocalizedText summary;
    LocalizedText systemPrompt;
    QString iconSystemName;

    bool operator==(const AgentTemplate &) const = default;
};

// A built-in starting point of the skill editor. Its id is also the
// proposed skill name, so it keeps the skill name rule.
struct SkillTemplate
{
    QString id;
    LocalizedText displayName;
    LocalizedText summary;
    LocalizedText skillDescription;
    LocalizedText prompt;
    QString iconSystemName;

    bool operator==(const SkillTemplate &) const = default;
};

// One of the schedule editor's quick starts: a five-field cron expression
// (minute, hour, day of month, month, day of week) and the message it runs.
struct ScheduleTemplate
{
    QString id;
    LocalizedText label;
    QString cron;
    LocalizedText prompt;
    QString iconSystemName;

    bool operator==(const ScheduleTemplate &) const = default;
};

// The five of each, in the order their screens offer them.
const QList<AgentTemplate> &agentTemplates();
const QList<SkillTemplate> &skillTemplates();
const QList<ScheduleTemplate> &scheduleTemplates();

// The first messages of the chats in which the assistant helps build an
// agent or a skill. The skill one keeps its "[task]" for the user to replace.
const LocalizedText &agentSeedPrompt();
const LocalizedText &skillSeedPrompt();

// The three example lines of an empty installed-skills list.
const QList<LocalizedText> &skillExamples();

// The first message of the chat that reconciles a new skill with the
// installed one of the same name, resolved in the language installed now.
// These texts live only in the string tables: without a table the text is
// the key itself. The arguments are put in as they are, so a "%1" typed into
// a description stays literal.
// An uploaded skill: the installed name and the upload's local path.
QString skillComparePrompt(const QString &existingName, const QUrl &uploadedFile);
// A skill typed into the editor: the installed name, then the typed
// description and prompt (the typed name is the installed one).
QString skillComparePrompt(const QString &existingName, const QString &description,
                           const QString &prompt);

} // namespace vantor::SuggestionPrompts
