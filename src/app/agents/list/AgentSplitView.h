#pragma once

#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentDetailSnapshot.h"
#include "app/agents/list/AgentEditTarget.h"
#include "app/agents/list/AgentItemListModel.h"
#include "app/agents/list/AgentListModel.h"
#include "app/agents/list/AgentWorkforceSummary.h"
#include "app/agents/list/SelectedAgentState.h"
#include "chat/model/ChatModelTypes.h"
#include "engine/supervisor/DaemonManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantor {
class AgentEditorClient;
class MorvaneClient;
} // namespace vantor

namespace vantor::app {

// The agents page: the list of agents with its search and filter, the
// selection with its keyboard steps and the guard that keeps unsaved editor
// changes from being lost when the selection moves, and the three loading
// tasks of the detail column (the selected agent's detail, the default
// agent's capacity, the editor's form). The navigation shell builds it, owns
// the editor request and the editor's view model, and carries out what leaves
// the page (chat, create, delete, global settings, the reload after a save)
// through the signals.
class AgentSplitView : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentSplitModel)

    // Inputs.
    // The agents in the chat model's order, followed as they change; none
    // lists no agent.
    Q_PROPERTY(vantor::app::AgentItemListModel *agents READ agentSource WRITE setAgentSource NOTIFY
                       agentSourceChanged)
    Q_PROPERTY(vantor::app::AgentEditorViewModel *agentEditorVM READ agentEditorVM WRITE
                       setAgentEditorVM NOTIFY agentEditorVMChanged)
    // The supervisor, which publishes the engine's capability state.
    Q_PROPERTY(vantor::DaemonManager *capabilitySource READ capabilitySource WRITE
                       setCapabilitySource NOTIFY capabilitySourceChanged)
    // {"kind": "named"|"default", "name"}, or null while no editor is open.
    Q_PROPERTY(vantor::app::AgentEditTarget editingAgent READ editingAgentValue WRITE
                       setEditingAgentValue NOTIFY editingAgentChanged)

    // Page state.
    Q_PROPERTY(QVariant selectedID READ selectedIDValue NOTIFY selectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(AgentListFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    // The filter as "all" or "official", for the views' chips; `filterNames`
    // lists every case in order.
    Q_PROPERTY(QString filterName READ filterName WRITE setFilterName NOTIFY filterChanged)
    Q_PROPERTY(QStringList filterNames READ filterNames CONSTANT)
    Q_PROPERTY(bool showSwitchAlert READ showSwitchAlert NOTIFY switchAlertChanged)
    Q_PROPERTY(QVariant detailSnapshot READ detailSnapshotValue NOTIFY detailChanged)
    Q_PROPERTY(bool detailIsLoading READ detailIsLoading NOTIFY detailChanged)
    Q_PROPERTY(QVariant detailError READ detailErrorValue NOTIFY detailChanged)
    Q_PROPERTY(QVariant defaultCapacity READ defaultCapacityValue NOTIFY defaultCapacityChanged)

    // Derived.
    Q_PROPERTY(vantor::app::SelectedAgentState selectedAgent READ selectedAgentValue NOTIFY
                       selectionChanged)
    // The list's rows, changed in place as the agents, the search, the filter
    // and the default agent's capacity change.
    Q_PROPERTY(vantor::app::AgentListModel *listRows READ listRowsModel CONSTANT)
    Q_PROPERTY(QStringList navigableIDs READ navigableIDs NOTIFY listChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editingAgentChanged)
    // The toolbar's Edit: no editor open and an agent selected.
    Q_PROPERTY(bool canEditSelection READ canEditSelection NOTIFY detailFaceChanged)
    Q_PROPERTY(DetailFace detailFace READ detailFace NOTIFY detailFaceChanged)
    // The same as "empty", "detail" or "editor", for the views.
    Q_PROPERTY(QString detailFaceName READ detailFaceName NOTIFY detailFaceChanged)
    Q_PROPERTY(vantor::app::AgentWorkforceSummary workforceSummary READ workforceSummary NOTIFY
                       summaryChanged)
    // The agent a row's delete waits to have confirmed; null while none is.
    Q_PROPERTY(QVariant pendingRemoval READ pendingRemovalValue NOTIFY pendingRemovalChanged)

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    struct EditingAgent
    {
        enum class Kind { named, defaultAgent };
        Kind kind = Kind::named;
        // Empty for the default agent.
        QString name;

        static EditingAgent named(QString name) { return {Kind::named, std::move(name)}; }
        static EditingAgent defaultAgent() { return {Kind::defaultAgent, {}}; }
        bool operator==(const EditingAgent &) const = default;
    };

    enum class AgentListFilter { all, official };
    Q_ENUM(AgentListFilter)

    // What the detail column shows.
    enum class DetailFace { empty, detail, editor };
    Q_ENUM(DetailFace)

    // The identity of each loading task: a new value cancels the running
    // task and starts another.
    struct DetailLoadTrigger
    {
        std::optional<QString> id;
        int counter = 0;
        bool operator==(const DetailLoadTrigger &) const = default;
    };
    struct DefaultCapacityLoadTrigger
    {
        QStringList agentIDs;
        int counter = 0;
        bool operator==(const DefaultCapacityLoadTrigger &) const = default;
    };
    struct EditorLoadTrigger
    {
        // The edited agent's id ("" for the default agent) while an editor
        // is open.
        std::optional<QString> id;
        int counter = 0;
        bool operator==(const EditorLoadTrigger &) const = default;
    };

    // Asks the engine on its configured port.
    explicit AgentSplitView(QObject *parent = nullptr);
    AgentSplitView(std::shared_ptr<AgentEditorClient> detailClient, QString engineHome,
                   QObject *parent = nullptr);
    ~AgentSplitView() override;

    // ---- Inputs.
    const QList<AgentItem> &agents() const { return m_agents; }
    void setAgents(QList<AgentItem> agents);
    AgentEditorViewModel *agentEditorVM() const { return m_editor; }
    void setAgentEditorVM(AgentEditorViewModel *editor);
    const DaemonCapabilityState &capabilityState() const { return m_capabilityState; }
    void setCapabilityState(DaemonCapabilityState state);
    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);
    const std::optional<EditingAgent> &editingAgent() const { return m_editingAgent; }
    void setEditingAgent(std::optional<EditingAgent> agent);

    // ---- Page state.
    const std::optional<QString> &selectedID() const { return m_selectedID; }
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    AgentListFilter filter() const { return m_filter; }
    void setFilter(AgentListFilter filter);
    QString filterName() const;
    void setFilterName(const QString &name);
    static QStringList filterNames();
    const std::optional<QString> &switchDestinationID() const { return m_switchDestinationID; }
    bool showSwitchAlert() const { return m_showSwitchAlert; }
    const std::optional<AgentDetailSnapshot> &detailSnapshot() const { return m_detailSnapshot; }
    bool detailIsLoading() const { return m_detailIsLoading; }
    const std::optional<QString> &detailError() const { return m_detailError; }
    int detailReloadCounter() const { return m_detailReloadCounter; }
    const std::optional<AgentDefaultCapacity> &defaultCapacity() const { return m_defaultCapacity; }
    int defaultCapacityReloadCounter() const { return m_defaultCapacityReloadCounter; }
    int reloadCounter() const { return m_reloadCounter; }

    // ---- Derived, from the state of the moment.
    std::optional<AgentItem> selectedAgent() const;
    std::optional<AgentItem> defaultAgent() const;
    // Without the default agent, by display name (localized, case-insensitive,
    // stable).
    QList<AgentItem> namedAgents() const;
    // The filter, then the trimmed search on the display name.
    QList<AgentItem> filteredAgents() const;
    // The default agent first while nothing is searched, whatever the filter.
    QList<AgentItem> listEntries() const;
    QStringList navigableIDs() const;
    bool isEditing() const { return m_editingAgent.has_value(); }
    bool canEditSelection() const;
    DetailFace detailFace() const;
    QString detailFaceName() const;
    AgentWorkforceSummary workforceSummary() const;
    const std::optional<AgentItem> &pendingRemoval() const { return m_pendingRemoval; }

    DetailLoadTrigger detailLoadTrigger() const;
    DefaultCapacityLoadTrigger defaultCapacityLoadTrigger() const;
    EditorLoadTrigger editorLoadTrigger() const;

    // ---- Operations.
    // The one way the user moves the selection (a row, the arrow keys): with
    // an editor open on unsaved changes it asks first.
    Q_INVOKABLE void requestSelection(const QString &id);
    // One keyboard step: -1 up, +1 down.
    Q_INVOKABLE void moveSelection(int offset);
    // A key press on the page: the arrow keys move the selection and always
    // count as handled, even when the selection cannot move.
    Q_INVOKABLE bool handleKey(int key);
    void ensureValidSelection();
    void syncSelectionFromEditingAgent();
    Q_INVOKABLE void editSelectedAgent();
    // A row's Edit: selects the agent without the guard and opens its editor.
    Q_INVOKABLE void editAgent(const QString &id);
    // A row's or the pane's chat; with a prompt from a starter card.
    Q_INVOKABLE void startChatWith(const QString &id);
    Q_INVOKABLE void startChatWithPromptFor(const QString &id, const QString &prompt);
    // Opens a new chat that helps build an agent, its seed prompt not sent.
    Q_INVOKABLE void createInChat();
    // "Global Defaults" and the menu's "Create manually": each asks first
    // when the open editor has changes (the new agent's editor would take
    // the place of this one).
    Q_INVOKABLE void openGlobalSettings();
    Q_INVOKABLE void openCreate();
    // The "Unsaved Changes" alert's buttons.
    Q_INVOKABLE void discardAndSwitch();
    Q_INVOKABLE void cancelSwitch();
    // The editor's three actions.
    Q_INVOKABLE void editorBack();
    Q_INVOKABLE void editorDeleted();
    Q_INVOKABLE void editorSaved();
    // A row's delete or reset, confirmed first: only for agents that are not
    // built in or are overrides, never the default agent.
    Q_INVOKABLE bool requestRemoval(const QString &id);
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE static bool canRemove(const QVariant &agent);
    // The page came on screen / went away: the reactions and the tasks run
    // only in between.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

    // Reloads on demand (a save elsewhere).
    void reloadDetail();
    // Counts the default agent's skills and memory again: the page shows
    // again after the skills may have changed elsewhere (installed, removed,
    // switched off on the Skills page).
    Q_INVOKABLE void reloadDefaultCapacity();

    // ---- For QML.
    static AgentItem agentFromVariant(const QVariant &value);
    static QVariantMap agentToVariant(const AgentItem &agent);
    AgentItemListModel *agentSource() const { return m_agentSource; }
    void setAgentSource(AgentItemListModel *source);
    DaemonManager *capabilitySource() const { return m_capabilitySource; }
    void setCapabilitySource(DaemonManager *source);
    AgentEditTarget editingAgentValue() const;
    void setEditingAgentValue(const AgentEditTarget &value);
    QVariant selectedIDValue() const;
    SelectedAgentState selectedAgentValue() const;
    AgentListModel *listRowsModel() { return &m_listRows; }
    QVariant detailSnapshotValue() const;
    QVariant detailErrorValue() const;
    QVariant defaultCapacityValue() const;
    QVariant pendingRemovalValue() const;

signals:
    void agentSourceChanged();
    void agentsChanged();
    void agentEditorVMChanged();
    void capabilitySourceChanged();
    void editingAgentChanged();
    void selectionChanged();
    void searchTextChanged();
    void filterChanged();
    void listChanged();
    void switchAlertChanged();
    void detailChanged();
    void defaultCapacityChanged();
    void detailFaceChanged();
    void summaryChanged();
    void pendingRemovalChanged();

    // What the shell carries out.
    void globalSettings();
    void create();
    void deleteAgent(const QVariant &agent);
    void startChat(const QVariant &agent);
    void startChatWithPrompt(const QVariant &agent, const QString &prompt);
    void saved();

private:
    enum class Leaving { select, edit, globalSettings, create };
    // Whether leaving the open editor for `destination` has to wait: for the
    // person's answer to "Unsaved Changes", or for a save under way to end
    // (it cannot be called back, so no Discard is offered meanwhile).
    bool holdLeavingEditor(Leaving leaving, const std::optional<QString> &destination);
    void editorSaveEnded();
    // The move waiting behind the alert or the save, taken.
    Leaving takeLeaving();
    void carryOut(Leaving leaving, const std::optional<QString> &destination);
    std::optional<AgentItem> agentWithID(const QString &id) const;
    // Writes the selection; `closesEditor` for the user's moves, which end
    // an open editor.
    void writeSelection(std::optional<QString> id, bool closesEditor);
    void writeEditingAgent(std::optional<EditingAgent> agent);
    void editorWroteAgent(const QString &agentName, bool defaultAgent);
    void applyCapabilities();
    void restartTasks();
    void setDetail(std::optional<AgentDetailSnapshot> snapshot, bool loading,
                   std::optional<QString> error);
    QCoro::Task<> loadDetail(quint64 generation);
    QCoro::Task<> loadDefaultCapacity(quint64 generation);
    QCoro::Task<> loadEditor(quint64 generation);
    void refreshListRows();

    QList<AgentItem> m_agents;
    QPointer<AgentItemListModel> m_agentSource;
    QMetaObject::Connection m_agentSourceConnection;
    AgentListModel m_listRows;
    QPointer<AgentEditorViewModel> m_editor;
    QPointer<DaemonManager> m_capabilitySource;
    QMetaObject::Connection m_capabilityConnection;
    DaemonCapabilityState m_capabilityState;
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    std::optional<EditingAgent> m_editingAgent;

    std::optional<QString> m_selectedID;
    QString m_searchText;
    AgentListFilter m_filter = AgentListFilter::all;
    std::optional<QString> m_switchDestinationID;
    // The waiting agent opens in the editor once the changes are discarded.
    bool m_switchOpensEditor = false;
    // What waits is the global settings, or the New Agent sheet, not an agent.
    bool m_switchToGlobalSettings = false;
    bool m_switchToCreate = false;
    // The move waits for the editor's save to end before it is asked about.
    bool m_switchAfterSave = false;
    bool m_showSwitchAlert = false;
    std::shared_ptr<AgentEditorClient> m_detailClient;
    QString m_engineHome;
    std::optional<AgentDetailSnapshot> m_detailSnapshot;
    bool m_detailIsLoading = false;
    std::optional<QString> m_detailError;
    int m_detailReloadCounter = 0;
    std::optional<AgentDefaultCapacity> m_defaultCapacity;
    int m_defaultCapacityReloadCounter = 0;
    int m_reloadCounter = 0;
    std::optional<AgentItem> m_pendingRemoval;

    bool m_appeared = false;
    // The trigger each task last started with, and the task's generation: a
    // task whose generation is no longer current counts as cancelled.
    std::optional<DetailLoadTrigger> m_detailTrigger;
    std::optional<DefaultCapacityLoadTrigger> m_capacityTrigger;
    std::optional<EditorLoadTrigger> m_editorTrigger;
    quint64 m_detailGeneration = 0;
    quint64 m_capacityGeneration = 0;
    quint64 m_editorGeneration = 0;
    DetailFace m_lastFace = DetailFace::empty;
    bool m_lastCanEdit = false;
};

} // namespace vantor::app
