/*
 * Builds the flat snapshot the detail pane reads and turns it into a map for the views. A named
 * agent comes through fromDetail, which fills gaps in the engine's record with fixed fallbacks;
 * the default agent comes through forDefaultAgent, which takes its profile from
 * DefaultAgentProfile. Both leave fields without a source at their defaults, and
 * hasConfigurationContent relies on those defaults to tell whether there is anything to show.
 * toVariant runs last and resolves the localized texts, so its map has to be built again after a
 * language change.
 */
#include "app/agents/list/AgentDetailSnapshot.h"

#include "app/agents/list/DefaultAgentProfile.h"
#include "engine/agents/AgentRecords.h"

#include <QVariantList>

#include <algorithm>

namespace vantor::app {

namespace {

// UTF-16 code units order surrogate pairs below U+E000..U+FFFF; the scalar
// values do not.
QList<uint> snapshotScalarsOf(const QString &text)
{
    // Composing first gives an accented letter the same key whether it came as one code point or
    // as a letter with a combining mark.
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

QVariant snapshotOptionalText(const std::optional<QString> &text)
{
    // No text becomes an invalid variant while an empty text stays a string, so the views can
    // still tell the two apart.
    return text ? QVariant(*text) : QVariant();
}

QString snapshotApprovalModeName(agenteditor::ApprovalMode mode)
{
    // These names are what AgentPagePresentation::approvalText compares with; a name changed only
    // here would be shown as inherited.
    switch (mode) {
    case agenteditor::ApprovalMode::alwaysApprove:
        return QStringLiteral("alwaysApprove");
    case agenteditor::ApprovalMode::alwaysAsk:
        return QStringLiteral("alwaysAsk");
    case agenteditor::ApprovalMode::inherit:
        break;
    }
    return QStringLiteral("inherit");
}

} // namespace

QString AgentDetailSnapshot::normalizedModelTier(const QString &tier)
{
    if (tier.isEmpty() || tier == u"medium" || tier == u"large")
        return tier;
    return QString();
}

QStringList AgentDetailSnapshot::sortedNames(QStringList names)
{
    // Each key is computed once up front, since normalizing inside the comparison would repeat the
    // work many times per name.
    QList<std::pair<QList<uint>, QString>> keyed;
    keyed.reserve(names.size());
    // The braces evaluate from left to right, so the key is read from the name before the name is
    // moved away.
    for (QString &name : names)
        keyed.append({snapshotScalarsOf(name), std::move(name)});
    // Only the keys are compared, and the stable sort keeps names with equal keys in their
    // incoming order. For example, "b", "a", "B" becomes "B", "a", "b", and a name comes before a
    // longer one that starts with it.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    out.reserve(keyed.size());
    for (auto &entry : keyed)
        out.append(std::move(entry.second));
    return out;
}

AgentDetailSnapshot AgentDetailSnapshot::fromDetail(const AgentItem &item,
                                                    const AgentDetail &detail)
{
    AgentDetailSnapshot snapshot;
    snapshot.id = item.id;
    // The fallback applies only when the display name is absent; one that is present but empty is
    // kept.
    snapshot.displayName = detail.displayName.value_or(detail.name);
    snapshot.avatar = detail.avatar;
    snapshot.isDefaultAgent = false;
    snapshot.prompt = detail.prompt;
    snapshot.memory = detail.memory.value_or(QString());
    if (detail.skills) {
        QStringList names;
        for (const AgentSkill &skill : *detail.skills)
            names.append(skill.name);
        // Absent skills and an empty list both end as an empty list, so the pane doesn't tell them
        // apart.
        snapshot.attachedSkillNames = sortedNames(std::move(names));
    }
    if (detail.config) {
        if (const std::optional<AgentModelConfig> &model = detail.config->agent) {
            // A missing tier and an unknown one both end up empty here, so neither counts as
            // configuration later.
            snapshot.modelTier = normalizedModelTier(model->modelTier.value_or(QString()));
            // The optional is copied as it is, because none and empty mean different things for
            // the reply language.
            snapshot.responseLanguage = model->language;
        }
        // Three states come out of an optional bool: true gives alwaysApprove, false gives
        // alwaysAsk, and an absent value leaves inherit in place.
        if (detail.config->autoApprove)
            snapshot.approvalMode = *detail.config->autoApprove ? ApprovalMode::alwaysApprove
                                                                : ApprovalMode::alwaysAsk;
    }
    // Only the command names are kept, as the keys of the engine's map; what they map to is not
    // carried over.
    if (detail.commands)
        snapshot.commandNames = sortedNames(detail.commands->keys());
    snapshot.category = detail.category;
    snapshot.profileDescription = detail.description;
    snapshot.guidePrompts = detail.guidePrompts.value_or(QList<GuidePrompt>());
    snapshot.examples = detail.examples.value_or(QList<AgentExample>());
    return snapshot;
}

AgentDetailSnapshot AgentDetailSnapshot::forDefaultAgent(const AgentItem &item,
                                                         const QString &memory)
{
    // Avatar, prompt, skills, model tier, reply language, approval mode and commands are not set
    // here and keep their empty or inherit defaults.
    AgentDetailSnapshot snapshot;
    snapshot.id = item.id;
    snapshot.displayName = item.displayName;
    snapshot.isDefaultAgent = true;
    snapshot.memory = memory;
    snapshot.category = DefaultAgentProfile::category();
    snapshot.profileDescription = DefaultAgentProfile::profileDescription();
    snapshot.guidePrompts = DefaultAgentProfile::guidePrompts();
    snapshot.examples = DefaultAgentProfile::examples();
    return snapshot;
}

bool AgentDetailSnapshot::hasConfigurationContent() const
{
    // A named agent whose only setting is autoApprove = false has alwaysAsk, which differs from
    // inherit, so it counts as having content.
    return isDefaultAgent || !prompt.isEmpty() || !memory.isEmpty() || !attachedSkillNames.isEmpty()
            || !modelTier.isEmpty() || responseLanguage.has_value()
            || approvalMode != ApprovalMode::inherit || !commandNames.isEmpty();
}

QVariantMap AgentDetailSnapshot::toVariant() const
{
    // Texts resolved for the language of the moment; a turn's absent text
    // and an empty one alike become empty, as the views show neither.
    QVariantList exampleMaps;
    for (const AgentExample &example : examples) {
        QVariantList turns;
        for (const ExampleTurn &turn : example.turns) {
            // Absent tool runs leave this list empty, so the views can go through it without a
            // check.
            QVariantList runs;
            if (turn.toolRuns) {
                for (const ToolRunSummary &run : *turn.toolRuns)
                    runs.append(QVariantMap {{QStringLiteral("tool"), run.tool},
                                             {QStringLiteral("summary"), run.summary.resolved()}});
            }
            turns.append(QVariantMap {
                    {QStringLiteral("role"), turn.role},
                    {QStringLiteral("text"), turn.text ? turn.text->resolved() : QString()},
                    {QStringLiteral("markdown"),
                     turn.markdown ? turn.markdown->resolved() : QString()},
                    {QStringLiteral("toolRuns"), runs}});
        }
        exampleMaps.append(QVariantMap {
                {QStringLiteral("title"), example.title ? example.title->resolved() : QString()},
                {QStringLiteral("turns"), turns}});
    }
    QVariantList prompts;
    for (const GuidePrompt &guide : guidePrompts)
        prompts.append(QVariantMap {{QStringLiteral("title"), guide.title.resolved()},
                                    {QStringLiteral("prompt"), guide.prompt.resolved()}});
    // One title per example in the same order, with an empty text for a missing title, so an index
    // here fits the examples list too.
    QVariantList exampleTitles;
    for (const AgentExample &example : examples)
        exampleTitles.append(example.title ? example.title->resolved() : QString());
    // The views look these values up by key, so a renamed key has to be renamed there as well. An
    // absent category or description gives an invalid variant, not an empty text.
    return {
            {QStringLiteral("id"), id},
            {QStringLiteral("displayName"), displayName},
            {QStringLiteral("avatar"), snapshotOptionalText(avatar)},
            {QStringLiteral("isDefaultAgent"), isDefaultAgent},
            {QStringLiteral("prompt"), prompt},
            {QStringLiteral("memory"), memory},
            {QStringLiteral("attachedSkillNames"), attachedSkillNames},
            {QStringLiteral("modelTier"), modelTier},
            {QStringLiteral("responseLanguage"), snapshotOptionalText(responseLanguage)},
            {QStringLiteral("approvalMode"), snapshotApprovalModeName(approvalMode)},
            {QStringLiteral("commandNames"), commandNames},
            {QStringLiteral("categoryCode"), category ? QVariant(category->code) : QVariant()},
            {QStringLiteral("categoryLabel"),
             category ? QVariant(category->label.resolved()) : QVariant()},
            {QStringLiteral("profileDescription"),
             profileDescription ? QVariant(profileDescription->resolved()) : QVariant()},
            {QStringLiteral("guidePrompts"), prompts},
            {QStringLiteral("exampleTitles"), exampleTitles},
            {QStringLiteral("examples"), exampleMaps},
            {QStringLiteral("hasConfigurationContent"), hasConfigurationContent()},
    };
}

} // namespace vantor::app
