#pragma once

#include "app/schedules/ScheduleAgentEntryListModel.h"
#include "app/schedules/ScheduleAgentList.h"
#include "app/schedules/ScheduleDetailState.h"
#include "design/models/OptionListModel.h"
#include "design/models/TemplateListModel.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/ScheduleRecords.h"

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vantor::app {

// Where results of a schedule made from a messaging conversation go.
// The raw values are what the engine is sent.
enum class BroadcastChoice { autoChoice, on, off };

QString rawValue(BroadcastChoice choice);
std::optional<BroadcastChoice> broadcastChoiceFromRaw(QStringView raw);
// The choice a schedule's broadcast flag stands for: absent is auto.
BroadcastChoice broadcastChoiceFor(const std::optional<bool> &flag);

// The sources of schedules made from a messaging conversation.
const QSet<QString> &imChannelSources();

// The state of the schedule editor's form: the five fields, what the form
// was loaded with, and the rules built on them (the cron preview, the
// broadcast section, whether it can be saved, whether it differs from what
// it was loaded with). The editor view binds to it; it talks to no engine.
class ScheduleEditorForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Inputs: the schedule edited (the detail pane's ScheduleDetailState, whose
    // record the form reads; the default value, without an id, when creating),
    // the agents offered, the engine's broadcast gate.
    Q_PROPERTY(vantor::app::ScheduleDetailState schedule READ scheduleForView WRITE
                       setScheduleFromView NOTIFY scheduleChanged)
    Q_PROPERTY(vantor::app::ScheduleAgentList agents READ agentsForView WRITE setAgentsFromView
                       NOTIFY agentsChanged)
    Q_PROPERTY(bool supportsBroadcastGate READ supportsBroadcastGate WRITE setSupportsBroadcastGate
                       NOTIFY supportsBroadcastGateChanged)
    // The fields.
    Q_PROPERTY(QString agent READ agent WRITE setAgent NOTIFY agentChanged)
    Q_PROPERTY(QString cron READ cron WRITE setCron NOTIFY cronChanged)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(bool stateful READ stateful WRITE setStateful NOTIFY statefulChanged)
    Q_PROPERTY(QString broadcast READ broadcastRaw WRITE setBroadcastRaw NOTIFY broadcastChanged)
    // Derived.
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY scheduleChanged)
    Q_PROPERTY(QString cronPreview READ cronPreview NOTIFY cronChanged)
    Q_PROPERTY(QString cronError READ cronError NOTIFY cronChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool showsBroadcastSection READ showsBroadcastSection NOTIFY
                       showsBroadcastSectionChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY dirtyReported)
    // The agent menu: "(default)" with the empty name first, then each
    // agent's display name (else its name), selecting its name; the form's
    // agent's entry is selected.
    Q_PROPERTY(
            vantor::app::ScheduleAgentEntryListModel *agentEntries READ agentEntriesModel CONSTANT)
    // The chosen agent's entry label, else its name.
    Q_PROPERTY(QString agentLabel READ agentLabel NOTIFY agentLabelChanged)
    // The starting points, in the catalogue's order (applyTemplate takes
    // the row).
    Q_PROPERTY(vantor::design::TemplateListModel *templates READ templateRows CONSTANT)
    // The broadcast picker's choices, the form's marked, and its label.
    Q_PROPERTY(vantor::design::OptionListModel *broadcastChoices READ broadcastChoiceRows CONSTANT)
    Q_PROPERTY(QString broadcastLabel READ broadcastLabel NOTIFY broadcastChanged)

public:
    explicit ScheduleEditorForm(QObject *parent = nullptr);

    // ---- Inputs.
    const std::optional<Schedule> &schedule() const { return m_schedule; }
    void setSchedule(std::optional<Schedule> schedule);
    const QList<DaemonAgent> &agents() const { return m_agents; }
    void setAgents(QList<DaemonAgent> agents);
    bool supportsBroadcastGate() const { return m_supportsBroadcastGate; }
    void setSupportsBroadcastGate(bool supported);

    // ---- Fields.
    const QString &agent() const { return m_agent; }
    void setAgent(const QString &agent);
    const QString &cron() const { return m_cron; }
    void setCron(const QString &cron);
    const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    bool stateful() const { return m_stateful; }
    void setStateful(bool stateful);
    BroadcastChoice broadcast() const { return m_broadcast; }
    void setBroadcast(BroadcastChoice choice);
    QString broadcastRaw() const { return rawValue(m_broadcast); }
    void setBroadcastRaw(const QString &raw);

    // ---- Rules.
    bool isEditing() const { return m_schedule.has_value(); }
    // The sentence of a describable cron text; empty otherwise.
    QString cronPreview() const;
    // Why cron would not run the cron text; empty while it would, and
    // while the field holds nothing but spaces and tabs.
    QString cronError() const;
    // Cron and prompt hold more than spaces and tabs, and cron would run
    // the cron text.
    bool canSave() const;
    // Only for an existing schedule from a messaging conversation, and
    // only when the engine has the broadcast gate.
    bool showsBroadcastSection() const;
    // The form differs from what it was loaded with.
    bool isDirty() const;

    // First display: the schedule's values (nothing for a new one), taken
    // as the loaded state; reports not dirty.
    Q_INVOKABLE void loadFromSchedule();
    // The template's cron and its prompt in the installed language.
    Q_INVOKABLE void applyTemplate(int index);
    // The editor goes away: reports not dirty.
    Q_INVOKABLE void disappear();

    // What Create/Save hands on: agent (none for the default), cron and
    // prompt as typed, stateful, and the broadcast value only while the
    // section shows.
    struct SaveArguments
    {
        std::optional<QString> agent;
        QString cron;
        QString prompt;
        bool stateful = false;
        std::optional<QString> broadcast;
        bool operator==(const SaveArguments &) const = default;
    };
    SaveArguments saveArguments() const;
    // The same as a list for the view: [agent or null, cron, prompt,
    // stateful, broadcast or null].
    Q_INVOKABLE QVariantList saveArgumentsForView() const;

    // The edited schedule as a detail value, its run mode left empty.
    ScheduleDetailState scheduleForView() const;
    // A value without an id: no schedule, the form creates one.
    void setScheduleFromView(const ScheduleDetailState &schedule);
    ScheduleAgentList agentsForView() const { return {m_agents}; }
    void setAgentsFromView(const ScheduleAgentList &agents) { setAgents(agents.agents); }
    QList<ScheduleAgentEntry> agentEntries() const;
    ScheduleAgentEntryListModel *agentEntriesModel() { return &m_agentEntries; }
    QString agentLabel() const;
    design::TemplateListModel *templateRows() { return &m_templates; }
    // The three choices, `chosen` marked.
    static QList<design::PickerOption> broadcastChoices(BroadcastChoice chosen);
    design::OptionListModel *broadcastChoiceRows() { return &m_broadcastChoices; }
    QString broadcastLabel() const;

Q_SIGNALS:
    void scheduleChanged();
    void agentsChanged();
    void supportsBroadcastGateChanged();
    void agentChanged();
    void agentLabelChanged();
    void cronChanged();
    void promptChanged();
    void statefulChanged();
    void broadcastChanged();
    void canSaveChanged();
    void showsBroadcastSectionChanged();
    // Whether the form differs from its loaded state, after every change of
    // a field once it was loaded, and false when it goes away.
    void dirtyReported(bool dirty);

private:
    struct Snapshot
    {
        QString agent;
        QString cron;
        QString prompt;
        bool stateful = false;
        BroadcastChoice broadcast = BroadcastChoice::autoChoice;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const;
    // After a field changed: the derived values and the dirty report.
    void fieldChanged(bool canSaveBefore);
    // The agent is the engine's default one, by its empty name or its id.
    bool agentIsDefault() const;

    std::optional<Schedule> m_schedule;
    QList<DaemonAgent> m_agents;
    ScheduleAgentEntryListModel m_agentEntries;
    design::TemplateListModel m_templates;
    design::OptionListModel m_broadcastChoices;
    bool m_supportsBroadcastGate = false;
    QString m_agent;
    QString m_cron;
    QString m_prompt;
    bool m_stateful = false;
    BroadcastChoice m_broadcast = BroadcastChoice::autoChoice;
    std::optional<Snapshot> m_initial;
};

} // namespace vantor::app
