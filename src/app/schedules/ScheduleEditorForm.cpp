/*
 * Holds the editable fields of a schedule, judges whether they can be saved and hands out the
 * arguments for saving. A field's setter ignores an equal value; otherwise it stores the new one,
 * emits its own signal and calls fieldChanged, which reports a flipped canSave and, once a
 * snapshot exists, the dirty state. setSchedule only replaces the record: loadFromSchedule copies
 * it into the fields and takes the snapshot that later edits are compared with. The agent and
 * broadcast menus are row models refilled when the choice or list behind them changes, while the
 * templates are filled once.
 */
#include "app/schedules/ScheduleEditorForm.h"

#include "app/schedules/CronPattern.h"
#include "core/CronSyntax.h"
#include "core/SuggestionPrompts.h"

#include <QCoreApplication>

#include <algorithm>

namespace vantor::app {

namespace schedule_editor_detail {
namespace {

// Spaces and tabs only: a prompt of line breaks counts as written.
bool hasTextBesideSpacesAndTabs(const QString &text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t')
            return true;
    return false;
}

} // namespace
} // namespace schedule_editor_detail

QString rawValue(BroadcastChoice choice)
{
    switch (choice) {
    case BroadcastChoice::autoChoice:
        return u"auto"_qs;
    case BroadcastChoice::on:
        return u"on"_qs;
    case BroadcastChoice::off:
        return u"off"_qs;
    }
    return u"auto"_qs;
}

std::optional<BroadcastChoice> broadcastChoiceFromRaw(QStringView raw)
{
    if (raw == u"auto")
        return BroadcastChoice::autoChoice;
    if (raw == u"on")
        return BroadcastChoice::on;
    if (raw == u"off")
        return BroadcastChoice::off;
    return std::nullopt;
}

// An unset flag stays a third state of its own: unset gives autoChoice, true gives on and false
// gives off.
BroadcastChoice broadcastChoiceFor(const std::optional<bool> &flag)
{
    if (!flag)
        return BroadcastChoice::autoChoice;
    return *flag ? BroadcastChoice::on : BroadcastChoice::off;
}

const QSet<QString> &imChannelSources()
{
    static const QSet<QString> sources {u"slack"_qs, u"teams"_qs, u"feishu"_qs,  u"lark"_qs,
                                        u"line"_qs,  u"wecom"_qs, u"telegram"_qs};
    return sources;
}

ScheduleEditorForm::ScheduleEditorForm(QObject *parent)
    : QObject(parent)
{
    m_agentEntries.setRows(agentEntries());
    // The chips show no summary.
    QList<design::TemplateChoice> templates;
    for (const SuggestionPrompts::ScheduleTemplate &entry : SuggestionPrompts::scheduleTemplates())
        templates.append({entry.id, entry.label.resolved(), QString(), entry.iconSystemName});
    m_templates.setRows(std::move(templates));
    m_broadcastChoices.setRows(broadcastChoices(m_broadcast));
    connect(this, &ScheduleEditorForm::broadcastChanged, this,
            [this] { m_broadcastChoices.setRows(broadcastChoices(m_broadcast)); });
    connect(this, &ScheduleEditorForm::agentChanged, this, [this] {
        m_agentEntries.setRows(agentEntries());
        Q_EMIT agentLabelChanged();
    });
}

// ---- Inputs.

void ScheduleEditorForm::setSchedule(std::optional<Schedule> schedule)
{
    if (schedule == m_schedule)
        return;
    // The section's visibility is derived from the schedule and the gate, so it is read before and
    // after the write and signalled only when the answer flips.
    const bool showedBroadcast = showsBroadcastSection();
    m_schedule = std::move(schedule);
    Q_EMIT scheduleChanged();
    if (showedBroadcast != showsBroadcastSection())
        Q_EMIT showsBroadcastSectionChanged();
}

void ScheduleEditorForm::setAgents(QList<DaemonAgent> agents)
{
    m_agents = std::move(agents);
    // Rows first: agentLabel takes its text from them, so a listener to agentLabelChanged would
    // otherwise read the old names. m_agent is kept even when the new list lacks it.
    m_agentEntries.setRows(agentEntries());
    Q_EMIT agentsChanged();
    Q_EMIT agentLabelChanged();
}

void ScheduleEditorForm::setSupportsBroadcastGate(bool supported)
{
    if (supported == m_supportsBroadcastGate)
        return;
    const bool showedBroadcast = showsBroadcastSection();
    m_supportsBroadcastGate = supported;
    Q_EMIT supportsBroadcastGateChanged();
    if (showedBroadcast != showsBroadcastSection())
        Q_EMIT showsBroadcastSectionChanged();
}

// ---- Fields.

void ScheduleEditorForm::setAgent(const QString &agent)
{
    if (agent == m_agent)
        return;
    // Has to be read before the write, since fieldChanged finds a flip by comparing the old answer
    // with the new one.
    const bool before = canSave();
    m_agent = agent;
    Q_EMIT agentChanged();
    fieldChanged(before);
}

void ScheduleEditorForm::setCron(const QString &cron)
{
    if (cron == m_cron)
        return;
    const bool before = canSave();
    m_cron = cron;
    Q_EMIT cronChanged();
    fieldChanged(before);
}

void ScheduleEditorForm::setPrompt(const QString &prompt)
{
    if (prompt == m_prompt)
        return;
    const bool before = canSave();
    m_prompt = prompt;
    Q_EMIT promptChanged();
    fieldChanged(before);
}

void ScheduleEditorForm::setStateful(bool stateful)
{
    if (stateful == m_stateful)
        return;
    const bool before = canSave();
    m_stateful = stateful;
    Q_EMIT statefulChanged();
    fieldChanged(before);
}

void ScheduleEditorForm::setBroadcast(BroadcastChoice choice)
{
    if (choice == m_broadcast)
        return;
    const bool before = canSave();
    m_broadcast = choice;
    Q_EMIT broadcastChanged();
    fieldChanged(before);
}

void ScheduleEditorForm::setBroadcastRaw(const QString &raw)
{
    // A raw value other than auto, on or off leaves the choice as it was.
    if (const std::optional<BroadcastChoice> choice = broadcastChoiceFromRaw(raw))
        setBroadcast(*choice);
}

void ScheduleEditorForm::fieldChanged(bool canSaveBefore)
{
    if (canSaveBefore != canSave())
        Q_EMIT canSaveChanged();
    // Sent after each edit, not only when the state flips; typing the one edited field back to its
    // loaded value reports false again.
    if (m_initial)
        Q_EMIT dirtyReported(isDirty());
}

// ---- Rules.

QString ScheduleEditorForm::cronPreview() const
{
    const std::optional<CronPattern> pattern = CronPattern::parse(m_cron);
    return pattern ? pattern->localizedText() : QString();
}

QString ScheduleEditorForm::cronError() const
{
    using namespace schedule_editor_detail;
    if (!hasTextBesideSpacesAndTabs(m_cron))
        return {};
    return CronPattern::syntaxError(m_cron);
}

bool ScheduleEditorForm::canSave() const
{
    using namespace schedule_editor_detail;
    // The cron text needs its own blank test because cronError is empty for blank text as well as
    // for a valid expression. With "0 9 * * *" and a prompt of two spaces the result is false.
    return hasTextBesideSpacesAndTabs(m_cron) && hasTextBesideSpacesAndTabs(m_prompt)
            && cronError().isEmpty();
}

bool ScheduleEditorForm::showsBroadcastSection() const
{
    // An unset source hides the section, as does one outside the set; the match is exact, letter
    // case included.
    return m_supportsBroadcastGate && m_schedule && m_schedule->createdFromSource
            && imChannelSources().contains(*m_schedule->createdFromSource);
}

bool ScheduleEditorForm::isDirty() const
{
    return m_initial && snapshot() != *m_initial;
}

ScheduleEditorForm::Snapshot ScheduleEditorForm::snapshot() const
{
    // Dirtiness covers just these five fields: one added to the form but not here could be edited
    // without isDirty noticing.
    return {m_agent, m_cron, m_prompt, m_stateful, m_broadcast};
}

void ScheduleEditorForm::loadFromSchedule()
{
    // Loading is not an edit: nothing is reported until the snapshot is taken.
    m_initial.reset();
    // The setters still emit their own change signals, but fieldChanged holds back dirtyReported
    // while m_initial is unset. Without a schedule the fields keep their present values, and those
    // become the baseline.
    if (m_schedule) {
        setAgent(m_schedule->agent);
        setCron(m_schedule->cron);
        setPrompt(m_schedule->prompt);
        // A missing stateful flag loads as false, so the form cannot tell the two apart; a missing
        // broadcast flag keeps its own state, autoChoice.
        setStateful(m_schedule->stateful.value_or(false));
        setBroadcast(broadcastChoiceFor(m_schedule->broadcast));
    }
    m_initial = snapshot();
    Q_EMIT dirtyReported(false);
}

void ScheduleEditorForm::applyTemplate(int index)
{
    const QList<SuggestionPrompts::ScheduleTemplate> &all = SuggestionPrompts::scheduleTemplates();
    // The index follows the order of scheduleTemplates, the list the constructor filled
    // m_templates from; one outside it changes nothing. A valid one overwrites cron and prompt and
    // leaves the other fields alone.
    if (index < 0 || index >= all.size())
        return;
    const SuggestionPrompts::ScheduleTemplate &chosen = all[index];
    setCron(chosen.cron);
    setPrompt(chosen.prompt.resolved());
}

void ScheduleEditorForm::disappear()
{
    // Only the report is cleared: fields and snapshot stay, so isDirty may still answer true.
    Q_EMIT dirtyReported(false);
}

ScheduleEditorForm::SaveArguments ScheduleEditorForm::saveArguments() const
{
    SaveArguments out;
    if (!m_agent.isEmpty())
        out.agent = m_agent;
    // The blanks a paste brings around the fields are not the schedule's.
    out.cron = vantor::cron::trimmedCronExpression(m_cron);
    out.prompt = m_prompt;
    out.stateful = m_stateful;
    // Left unset while the section is hidden, so a choice that is not on show is not passed on.
    if (showsBroadcastSection())
        out.broadcast = rawValue(m_broadcast);
    return out;
}

QVariantList ScheduleEditorForm::saveArgumentsForView() const
{
    const SaveArguments arguments = saveArguments();
    // Values are told apart by position, so an unset agent or broadcast is filled with an invalid
    // QVariant instead of being dropped; cron stays at index 1 either way.
    return {arguments.agent ? QVariant(*arguments.agent) : QVariant(), arguments.cron,
            arguments.prompt, arguments.stateful,
            arguments.broadcast ? QVariant(*arguments.broadcast) : QVariant()};
}

// ---- For the view.

ScheduleDetailState ScheduleEditorForm::scheduleForView() const
{
    ScheduleDetailState out;
    if (m_schedule)
        out.schedule = *m_schedule;
    return out;
}

void ScheduleEditorForm::setScheduleFromView(const ScheduleDetailState &schedule)
{
    // An empty id marks the default value that stands for no schedule, which is also what
    // scheduleForView gives when none is set.
    if (schedule.schedule.id.isEmpty())
        setSchedule(std::nullopt);
    else
        setSchedule(schedule.schedule);
}

bool ScheduleEditorForm::agentIsDefault() const
{
    // The engine stores a schedule made for the default agent under that
    // agent's id, "default", which no agent of the list carries.
    if (m_agent.isEmpty())
        return true;
    if (m_agent != u"default")
        return false;
    // With agents "a" and "b", the name "default" means the default agent; if the list did hold an
    // agent called "default", that agent's own entry would be the selected one.
    return std::none_of(m_agents.cbegin(), m_agents.cend(),
                        [this](const DaemonAgent &agent) { return agent.name == m_agent; });
}

QList<ScheduleAgentEntry> ScheduleEditorForm::agentEntries() const
{
    QList<ScheduleAgentEntry> out {{QString(), qtTrId("(default)"), agentIsDefault()}};
    for (const DaemonAgent &agent : m_agents)
        out.append({agent.name, agent.displayName.value_or(agent.name), agent.name == m_agent});
    return out;
}

QString ScheduleEditorForm::agentLabel() const
{
    // The default entry has an empty name, so a stored "default" finds it through agentIsDefault.
    // Another name that the list lacks falls through and is shown as stored.
    for (const ScheduleAgentEntry &entry : m_agentEntries.rows())
        if (entry.name == m_agent || (entry.name.isEmpty() && agentIsDefault()))
            return entry.label;
    return m_agent;
}

QList<design::PickerOption> ScheduleEditorForm::broadcastChoices(BroadcastChoice chosen)
{
    const auto choice = [chosen](QString title, BroadcastChoice value) {
        return design::PickerOption {std::move(title), rawValue(value), value == chosen};
    };
    return {choice(qtTrId("Auto (smart default)"), BroadcastChoice::autoChoice),
            choice(qtTrId("Force broadcast"), BroadcastChoice::on),
            choice(qtTrId("Force silent"), BroadcastChoice::off)};
}

QString ScheduleEditorForm::broadcastLabel() const
{
    const QString chosen = broadcastRaw();
    for (const design::PickerOption &choice : m_broadcastChoices.rows()) {
        if (choice.value == chosen)
            return choice.title;
    }
    return {};
}

} // namespace vantor::app
