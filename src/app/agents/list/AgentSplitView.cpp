/*
 * Holds the agents page's state: the agent list, the selection, the open editor and the questions
 * waiting for an answer. Selection and open editor change through writeSelection and
 * writeEditingAgent; moves that would lose typed text first pass holdLeavingEditor, which can park
 * them until a save ends or the user decides. Changes that affect loading reach restartTasks,
 * which compares load triggers with the ones last started and runs a coroutine for those that
 * differ. Loads start only between appear and disappear, and generation numbers let late detail
 * and capacity results be dropped.
 */
#include "app/agents/list/AgentSplitView.h"

#include "app/agents/editor/AgentEditorFiles.h"
#include "app/agents/editor/AgentEditorSupport.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "app/agents/list/AgentPagePresentation.h"
#include "app/shell/NewSessionPayload.h"
#include "core/SuggestionPrompts.h"
#include "engine/agents/AgentEditorClient.h"
#include "engine/agents/AgentRecords.h"
#include "engine/records/SkillRecords.h"
#include "engine/rpc/PoolCall.h"
#include "platform/AppNotifications.h"
#include "platform/Paths.h"

#include <QCollator>
#include <QCoroFuture>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace vantor::app {

using namespace agenteditor;

namespace {

const QString kSplitName = QStringLiteral("name");

// No text becomes an invalid QVariant, so QML can tell it from an empty text. For the selected id
// that matters: an empty id is the default agent, an absent one is no selection.
QVariant splitOptionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

AgentSplitView::AgentSplitView(QObject *parent)
    : AgentSplitView(std::make_shared<DaemonAgentEditorClient>(DaemonClient()),
                     platform::Paths::engineHome(), parent)
{
}

AgentSplitView::AgentSplitView(std::shared_ptr<AgentEditorClient> detailClient, QString engineHome,
                               QObject *parent)
    : QObject(parent)
    , m_detailClient(std::move(detailClient))
    , m_engineHome(std::move(engineHome))
{
    // The rows are filled once by hand because no signal has fired yet. They also depend on the
    // default capacity, since the default agent's row shows its counts, so both signals rebuild
    // them.
    refreshListRows();
    connect(this, &AgentSplitView::listChanged, this, &AgentSplitView::refreshListRows);
    connect(this, &AgentSplitView::defaultCapacityChanged, this, &AgentSplitView::refreshListRows);
}

AgentSplitView::~AgentSplitView() = default;

// ---- Inputs.

void AgentSplitView::setAgents(QList<AgentItem> agents)
{
    // An equal list stops here, so a source that reports the same agents again causes no signals
    // and no reload.
    if (m_agents == agents)
        return;
    QStringList oldIDs;
    for (const AgentItem &agent : std::as_const(m_agents))
        oldIDs.append(agent.id);
    m_agents = std::move(agents);
    QStringList newIDs;
    for (const AgentItem &agent : std::as_const(m_agents))
        newIDs.append(agent.id);
    // A removal question about an agent that has left the list is withdrawn, so it can't be
    // confirmed later.
    if (m_pendingRemoval && !agentWithID(m_pendingRemoval->id)) {
        m_pendingRemoval.reset();
        emit pendingRemovalChanged();
    }
    // The selection is announced even if its id stays the same, because the selected agent's name,
    // avatar or badge may have changed with the list.
    emit agentsChanged();
    emit listChanged();
    emit summaryChanged();
    emit selectionChanged();
    // Only a change in the ids or their order touches the selection; a renamed display name does
    // not. ensureValidSelection goes first and closes the editor of a vanished agent, so the sync
    // then finds nothing to follow. Before the page appears both are left to appear().
    if (m_appeared && oldIDs != newIDs) {
        ensureValidSelection();
        syncSelectionFromEditingAgent();
    }
    restartTasks();
}

void AgentSplitView::setAgentEditorVM(AgentEditorViewModel *editor)
{
    if (m_editor == editor)
        return;
    // Without this the replaced editor would go on reporting its writes and saves to the page.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor) {
        connect(m_editor, &AgentEditorViewModel::agentWritten, this,
                &AgentSplitView::editorWroteAgent);
        // The signal fires when a save starts as well as when it ends; only the end may release a
        // parked move.
        connect(m_editor, &AgentEditorViewModel::isSavingChanged, this, [this] {
            if (m_editor && !m_editor->isSaving())
                editorSaveEnded();
        });
    }
    emit agentEditorVMChanged();
}

void AgentSplitView::editorWroteAgent(const QString &agentName, bool defaultAgent)
{
    // The editor still on that agent reports the save itself (editorSaved).
    // One left meanwhile (Back, another agent) reports nothing, and the page
    // shows what the engine now holds.
    const EditingAgent written =
            defaultAgent ? EditingAgent::defaultAgent() : EditingAgent::named(agentName);
    if (m_editingAgent == written)
        return;
    emit saved();
    ++m_detailReloadCounter;
    ++m_defaultCapacityReloadCounter;
    restartTasks();
}

void AgentSplitView::setCapabilityState(DaemonCapabilityState state)
{
    if (m_capabilityState == state)
        return;
    m_capabilityState = std::move(state);
    // While the page is hidden the state is only stored; appear() hands it to the editor.
    if (m_appeared)
        applyCapabilities();
}

void AgentSplitView::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    m_morvaneClient = std::move(client);
    // The open editor too: its save goes through the page's client.
    if (m_editor && m_editingAgent)
        m_editor->setMorvaneClient(m_morvaneClient);
}

void AgentSplitView::setEditingAgent(std::optional<EditingAgent> agent)
{
    writeEditingAgent(std::move(agent));
}

// The one place that changes which agent is edited. Opening an editor pulls the selection along,
// closing one leaves it. It asks nothing about unsaved changes, so callers that must ask do so
// beforehand.
void AgentSplitView::writeEditingAgent(std::optional<EditingAgent> agent)
{
    if (m_editingAgent == agent)
        return;
    m_editingAgent = std::move(agent);
    emit editingAgentChanged();
    if (m_appeared)
        syncSelectionFromEditingAgent();
    restartTasks();
}

void AgentSplitView::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    emit listChanged();
}

void AgentSplitView::setFilter(AgentListFilter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit filterChanged();
    emit listChanged();
}

QString AgentSplitView::filterName() const
{
    return m_filter == AgentListFilter::official ? QStringLiteral("official")
                                                 : QStringLiteral("all");
}

// An unknown name leaves the filter as it is.
void AgentSplitView::setFilterName(const QString &name)
{
    if (name == u"official")
        setFilter(AgentListFilter::official);
    else if (name == u"all")
        setFilter(AgentListFilter::all);
}

QStringList AgentSplitView::filterNames()
{
    return {QStringLiteral("all"), QStringLiteral("official")};
}

// ---- Derived.

std::optional<AgentSplitView::AgentItem> AgentSplitView::agentWithID(const QString &id) const
{
    for (const AgentItem &agent : m_agents) {
        if (agent.id == id)
            return agent;
    }
    return std::nullopt;
}

std::optional<AgentSplitView::AgentItem> AgentSplitView::selectedAgent() const
{
    return m_selectedID ? agentWithID(*m_selectedID) : std::nullopt;
}

// The default agent is the one whose id is empty.
std::optional<AgentSplitView::AgentItem> AgentSplitView::defaultAgent() const
{
    return agentWithID(QString());
}

// Sorted by display name in the user's locale, ignoring case: "beta", "Alpha" gives "Alpha",
// "beta". The sort is stable, so agents with equal names keep the order of the agent list.
QList<AgentSplitView::AgentItem> AgentSplitView::namedAgents() const
{
    QList<AgentItem> named;
    for (const AgentItem &agent : m_agents) {
        if (!agent.id.isEmpty())
            named.append(agent);
    }
    QCollator collator {QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(named.begin(), named.end(),
                     [&collator](const AgentItem &a, const AgentItem &b) {
                         return collator.compare(a.displayName, b.displayName) < 0;
                     });
    return named;
}

// An agent has to pass both the filter and the search. The search is trimmed and matches any part
// of the display name: " view " finds "Code Reviewer".
QList<AgentSplitView::AgentItem> AgentSplitView::filteredAgents() const
{
    const QString search = m_searchText.trimmed();
    QList<AgentItem> kept;
    for (const AgentItem &agent : namedAgents()) {
        if (m_filter == AgentListFilter::official && !agent.isBuiltin)
            continue;
        if (!search.isEmpty() && !agent.displayName.contains(search, Qt::CaseInsensitive))
            continue;
        kept.append(agent);
    }
    return kept;
}

// The default agent leads the list whatever the filter says, and drops out as soon as the search
// holds more than white space, even if its name would match.
QList<AgentSplitView::AgentItem> AgentSplitView::listEntries() const
{
    QList<AgentItem> entries;
    if (m_searchText.trimmed().isEmpty()) {
        if (std::optional<AgentItem> fallback = defaultAgent())
            entries.append(std::move(*fallback));
    }
    entries.append(filteredAgents());
    return entries;
}

// Arrow keys follow these ids, so they move through the rows as shown, with search and filter
// applied.
QStringList AgentSplitView::navigableIDs() const
{
    QStringList ids;
    for (const AgentItem &agent : listEntries())
        ids.append(agent.id);
    return ids;
}

bool AgentSplitView::canEditSelection() const
{
    return !m_editingAgent && selectedAgent().has_value();
}

AgentSplitView::DetailFace AgentSplitView::detailFace() const
{
    // The editor shows as soon as it is asked for, also for an agent that
    // the next agent list brings.
    if (m_editingAgent)
        return DetailFace::editor;
    return selectedAgent() ? DetailFace::detail : DetailFace::empty;
}

QString AgentSplitView::detailFaceName() const
{
    switch (detailFace()) {
    case DetailFace::editor:
        return QStringLiteral("editor");
    case DetailFace::detail:
        return QStringLiteral("detail");
    case DetailFace::empty:
        break;
    }
    return QStringLiteral("empty");
}

AgentWorkforceSummary AgentSplitView::workforceSummary() const
{
    return AgentWorkforceSummary::from(m_agents, m_defaultCapacity);
}

// Equal triggers mean that nothing has to be loaded again. Raising the counter makes {"a", 0} into
// {"a", 1}, which forces a reload while the selection stays on "a".
AgentSplitView::DetailLoadTrigger AgentSplitView::detailLoadTrigger() const
{
    return {m_selectedID, m_detailReloadCounter};
}

// The ids are part of the trigger, so an agent that comes, goes or changes place reloads the
// capacity, while a new display name alone does not.
AgentSplitView::DefaultCapacityLoadTrigger AgentSplitView::defaultCapacityLoadTrigger() const
{
    QStringList ids;
    for (const AgentItem &agent : m_agents)
        ids.append(agent.id);
    return {ids, m_defaultCapacityReloadCounter};
}

// Three states have to stay apart: no id for a closed editor, an empty id for the default agent,
// and the name for any other agent.
AgentSplitView::EditorLoadTrigger AgentSplitView::editorLoadTrigger() const
{
    std::optional<QString> id;
    if (m_editingAgent)
        id = m_editingAgent->kind == EditingAgent::Kind::defaultAgent ? QString()
                                                                      : m_editingAgent->name;
    return {id, m_reloadCounter};
}

// ---- Selection.

void AgentSplitView::writeSelection(std::optional<QString> id, bool closesEditor)
{
    if (m_selectedID == id)
        return;
    m_selectedID = std::move(id);
    emit selectionChanged();
    // This already runs restartTasks when an editor was open. The second run below finds equal
    // triggers and starts nothing, but is needed when no editor was open.
    if (closesEditor)
        writeEditingAgent(std::nullopt);
    restartTasks();
}

void AgentSplitView::requestSelection(const QString &id)
{
    if (m_selectedID == id)
        return;
    if (holdLeavingEditor(Leaving::select, id))
        return;
    writeSelection(id, true);
}

// Returns true when the move is parked and the caller must not make it now. The move is kept as a
// destination and three flags, at most one of them set; none set means a plain selection. A later
// move overwrites a parked one, so the last wish counts.
bool AgentSplitView::holdLeavingEditor(Leaving leaving, const std::optional<QString> &destination)
{
    if (!m_editingAgent || !m_editor || !m_editor->hasUnsavedChanges())
        return false;
    m_switchDestinationID = destination;
    m_switchOpensEditor = leaving == Leaving::edit;
    m_switchToGlobalSettings = leaving == Leaving::globalSettings;
    m_switchToCreate = leaving == Leaving::create;
    // During a save there is no question yet, since a successful save leaves nothing to lose.
    // editorSaveEnded picks the move up again.
    if (m_editor->isSaving()) {
        m_switchAfterSave = true;
        return true;
    }
    // If the question is already showing, only its destination has changed and no second signal is
    // sent.
    if (!m_showSwitchAlert) {
        m_showSwitchAlert = true;
        emit switchAlertChanged();
    }
    return true;
}

// The save that a move waited for has ended: saved, the editor has closed
// and the move is made; refused, what was typed is still there, and the
// move is asked about as any other.
void AgentSplitView::editorSaveEnded()
{
    // Saves that no move waited for end here. Clearing the mark at once also keeps one parked move
    // from being made twice.
    if (!std::exchange(m_switchAfterSave, false))
        return;
    const std::optional<QString> destination = std::exchange(m_switchDestinationID, std::nullopt);
    const Leaving leaving = takeLeaving();
    // The selection may have reached the destination while the save ran; then there is nothing
    // left to do.
    if (leaving == Leaving::select && destination && m_selectedID == destination)
        return;
    // After a refused save the changes are still unsaved and the editor is no longer saving, so
    // this call parks the move again and shows the question.
    if (holdLeavingEditor(leaving, destination))
        return;
    carryOut(leaving, destination);
}

AgentSplitView::Leaving AgentSplitView::takeLeaving()
{
    // All three flags are read and cleared before the choice. Exchanging them inside the
    // conditional would skip the later ones once an earlier one was set.
    const bool global = std::exchange(m_switchToGlobalSettings, false);
    const bool create = std::exchange(m_switchToCreate, false);
    const bool edit = std::exchange(m_switchOpensEditor, false);
    return global    ? Leaving::globalSettings
            : create ? Leaving::create
            : edit   ? Leaving::edit
                     : Leaving::select;
}

// Makes a move that was parked. Create and global settings close the editor before their signal
// goes out, so listeners find none open. Selecting and editing need a destination and do nothing
// without one.
void AgentSplitView::carryOut(Leaving leaving, const std::optional<QString> &destination)
{
    switch (leaving) {
    case Leaving::create:
        writeEditingAgent(std::nullopt);
        emit create();
        return;
    case Leaving::globalSettings:
        writeEditingAgent(std::nullopt);
        emit globalSettings();
        return;
    case Leaving::edit:
        if (destination)
            editAgent(*destination);
        return;
    case Leaving::select:
        if (destination)
            writeSelection(*destination, true);
        return;
    }
}

void AgentSplitView::openGlobalSettings()
{
    if (holdLeavingEditor(Leaving::globalSettings, std::nullopt))
        return;
    emit globalSettings();
}

void AgentSplitView::openCreate()
{
    if (holdLeavingEditor(Leaving::create, std::nullopt))
        return;
    emit create();
}

// Steps through the visible rows and stops at both ends: with three rows, going down from index 2
// gives 3, clamped to 2, and requestSelection ignores the unchanged id. When a search hides the
// selected agent, down takes the first row and up the last.
void AgentSplitView::moveSelection(int offset)
{
    const QStringList ids = navigableIDs();
    if (ids.isEmpty())
        return;
    const qsizetype index = ids.indexOf(m_selectedID.value_or(QString()));
    QString target;
    if (index >= 0)
        target = ids.at(std::clamp<qsizetype>(index + offset, 0, ids.size() - 1));
    else
        target = offset > 0 ? ids.first() : ids.last();
    requestSelection(target);
}

// Up and Down count as handled even at the end of the list, where the selection can't move.
bool AgentSplitView::handleKey(int key)
{
    if (key == Qt::Key_Up) {
        moveSelection(-1);
        return true;
    }
    if (key == Qt::Key_Down) {
        moveSelection(1);
        return true;
    }
    return false;
}

// Keeps a selection whose agent still exists. Otherwise it falls back to the default agent, then
// to the first agent in the list's own order, not the sorted one. An empty list clears the
// selection.
void AgentSplitView::ensureValidSelection()
{
    if (m_selectedID && agentWithID(*m_selectedID))
        return;
    std::optional<QString> candidate;
    if (defaultAgent())
        candidate = QString();
    else if (!m_agents.isEmpty())
        candidate = m_agents.first().id;
    // Filling an empty selection leaves an open editor alone (the shell may
    // have opened it before the page came); moving off a vanished agent
    // closes its editor.
    writeSelection(candidate, m_selectedID.has_value());
}

// Moves the selection to the agent being edited. Named agents are matched by name, not id. If the
// list doesn't have the agent yet, the selection stays, and setAgents tries again once the ids
// change.
void AgentSplitView::syncSelectionFromEditingAgent()
{
    if (!m_editingAgent)
        return;
    std::optional<AgentItem> target;
    if (m_editingAgent->kind == EditingAgent::Kind::defaultAgent) {
        target = defaultAgent();
    } else {
        for (const AgentItem &agent : std::as_const(m_agents)) {
            if (agent.name == m_editingAgent->name) {
                target = agent;
                break;
            }
        }
    }
    // The editor must stay open here: passing true would close the very editor the selection is
    // following.
    if (target && m_selectedID != target->id)
        writeSelection(target->id, false);
}

void AgentSplitView::editSelectedAgent()
{
    const std::optional<AgentItem> agent = selectedAgent();
    if (!agent)
        return;
    writeEditingAgent(agent->id.isEmpty() ? EditingAgent::defaultAgent()
                                          : EditingAgent::named(agent->name));
}

void AgentSplitView::editAgent(const QString &id)
{
    const std::optional<AgentItem> agent = agentWithID(id);
    if (!agent)
        return;
    // Another agent's unsaved changes are asked about first; after Discard
    // the editor opens on this one.
    if (m_selectedID != id && holdLeavingEditor(Leaving::edit, id))
        return;
    // The selection moves first and leaves the editor alone, so the sync inside writeEditingAgent
    // finds it already in place.
    writeSelection(id, false);
    writeEditingAgent(agent->id.isEmpty() ? EditingAgent::defaultAgent()
                                          : EditingAgent::named(agent->name));
}

// An id that is no longer in the list sends no signal. The same holds for the variant with a
// prompt.
void AgentSplitView::startChatWith(const QString &id)
{
    if (const std::optional<AgentItem> agent = agentWithID(id))
        emit startChat(agentToVariant(*agent));
}

void AgentSplitView::startChatWithPromptFor(const QString &id, const QString &prompt)
{
    if (const std::optional<AgentItem> agent = agentWithID(id))
        emit startChatWithPrompt(agentToVariant(*agent), prompt);
}

// The request doesn't use a signal of the page: it goes out through the shared AppNotifications,
// with the seed prompt filled in and autoSend off.
void AgentSplitView::createInChat()
{
    NewSessionPayload payload;
    payload.prompt = SuggestionPrompts::agentSeedPrompt().resolved();
    payload.autoSend = false;
    emit platform::AppNotifications::shared().vdNewSession(QVariant::fromValue(payload));
}

// Destination and kind of move are taken out before any signal is sent, so a listener that calls
// cancelSwitch as the alert closes can't wipe them.
void AgentSplitView::discardAndSwitch()
{
    const std::optional<QString> destination = std::exchange(m_switchDestinationID, std::nullopt);
    const Leaving leaving = takeLeaving();
    m_switchAfterSave = false;
    if (m_showSwitchAlert) {
        m_showSwitchAlert = false;
        emit switchAlertChanged();
    }
    // The editor has to be closed before the move is made. editAgent asks holdLeavingEditor again,
    // and with the discarded editor still open the same question would come back.
    writeEditingAgent(std::nullopt);
    carryOut(leaving, destination);
}

// Forgets the parked move and leaves editor and selection untouched. This also covers a move
// waiting for a save: once its mark is cleared, the end of that save moves nothing.
void AgentSplitView::cancelSwitch()
{
    m_switchDestinationID.reset();
    m_switchOpensEditor = false;
    m_switchToGlobalSettings = false;
    m_switchToCreate = false;
    m_switchAfterSave = false;
    if (m_showSwitchAlert) {
        m_showSwitchAlert = false;
        emit switchAlertChanged();
    }
}

// ---- The editor's actions.

void AgentSplitView::editorBack()
{
    const bool hadChanges = m_editor && m_editor->hasUnsavedChanges();
    writeEditingAgent(std::nullopt);
    if (hadChanges) {
        ++m_reloadCounter;
        restartTasks();
    }
}

void AgentSplitView::editorDeleted()
{
    // A copy, because the next line clears the member and the name is still needed below.
    const std::optional<EditingAgent> edited = m_editingAgent;
    writeEditingAgent(std::nullopt);
    // The default agent can't be deleted; its editor only closes.
    if (!edited || edited->kind == EditingAgent::Kind::defaultAgent)
        return;
    AgentItem agent;
    agent.id = edited->name;
    agent.name = edited->name;
    for (const AgentItem &item : std::as_const(m_agents)) {
        if (item.name == edited->name) {
            agent = item;
            break;
        }
    }
    emit deleteAgent(agentToVariant(agent));
}

// Both counters go up before the editor closes, so the restart caused by closing already sees
// them. The last restartTasks covers the case where no editor was open and writeEditingAgent
// returned early.
void AgentSplitView::editorSaved()
{
    emit saved();
    ++m_detailReloadCounter;
    ++m_defaultCapacityReloadCounter;
    writeEditingAgent(std::nullopt);
    restartTasks();
}

void AgentSplitView::reloadDetail()
{
    ++m_detailReloadCounter;
    restartTasks();
}

void AgentSplitView::reloadDefaultCapacity()
{
    ++m_defaultCapacityReloadCounter;
    restartTasks();
}

// ---- Removal.

bool AgentSplitView::canRemove(const QVariant &agent)
{
    const AgentItem item = agentFromVariant(agent);
    return !item.id.isEmpty() && (!item.isBuiltin || item.isOverride);
}

// Keeps a copy of the agent for the question, and returns false, asking nothing, if the id is
// unknown or the agent can't be removed.
bool AgentSplitView::requestRemoval(const QString &id)
{
    const std::optional<AgentItem> agent = agentWithID(id);
    if (!agent || !canRemove(agentToVariant(*agent)))
        return false;
    m_pendingRemoval = agent;
    emit pendingRemovalChanged();
    return true;
}

void AgentSplitView::confirmRemoval()
{
    if (!m_pendingRemoval)
        return;
    // The question is taken down before the deletion goes out. If a listener changes the agent
    // list right away, setAgents finds nothing pending, and a second confirmation does nothing.
    const AgentItem agent = *std::exchange(m_pendingRemoval, std::nullopt);
    emit pendingRemovalChanged();
    emit deleteAgent(agentToVariant(agent));
}

void AgentSplitView::cancelRemoval()
{
    if (!m_pendingRemoval)
        return;
    m_pendingRemoval.reset();
    emit pendingRemovalChanged();
}

// ---- Lifecycle.

void AgentSplitView::applyCapabilities()
{
    if (m_editor)
        m_editor->applyEngineCapabilities(m_capabilityState.hasObservedSuccessfulStatus,
                                          m_capabilityState.tokens);
}

// Catches up on what was held back while the page was hidden: the capabilities, a valid selection
// and the loads. The fallback selection comes before the sync, so an agent already open in the
// editor has the last word.
void AgentSplitView::appear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    applyCapabilities();
    ensureValidSelection();
    syncSelectionFromEditingAgent();
    restartTasks();
}

// Raising the generations makes running detail and capacity loads drop their results. Clearing the
// triggers makes the next appear() load everything again, even with the same selection. What was
// loaded before stays in place until then.
void AgentSplitView::disappear()
{
    if (!m_appeared)
        return;
    m_appeared = false;
    ++m_detailGeneration;
    ++m_capacityGeneration;
    ++m_editorGeneration;
    m_detailTrigger.reset();
    m_capacityTrigger.reset();
    m_editorTrigger.reset();
}

void AgentSplitView::restartTasks()
{
    // The face is compared and announced even while the page is hidden; only the loads below wait
    // for appear().
    const DetailFace face = detailFace();
    const bool canEdit = canEditSelection();
    if (face != m_lastFace || canEdit != m_lastCanEdit) {
        m_lastFace = face;
        m_lastCanEdit = canEdit;
        emit detailFaceChanged();
    }
    if (!m_appeared)
        return;
    const DetailLoadTrigger detail = detailLoadTrigger();
    if (m_detailTrigger != detail) {
        // The trigger is stored before the load starts. The load sends signals before its first
        // wait, and a listener that leads back here would otherwise start the same load again.
        m_detailTrigger = detail;
        loadDetail(++m_detailGeneration);
    }
    const DefaultCapacityLoadTrigger capacity = defaultCapacityLoadTrigger();
    if (m_capacityTrigger != capacity) {
        m_capacityTrigger = capacity;
        loadDefaultCapacity(++m_capacityGeneration);
    }
    const EditorLoadTrigger editor = editorLoadTrigger();
    if (m_editorTrigger != editor) {
        m_editorTrigger = editor;
        loadEditor(++m_editorGeneration);
    }
}

// ---- Loading tasks.

void AgentSplitView::setDetail(std::optional<AgentDetailSnapshot> snapshot, bool loading,
                               std::optional<QString> error)
{
    if (m_detailSnapshot == snapshot && m_detailIsLoading == loading && m_detailError == error)
        return;
    m_detailIsLoading = loading;
    m_detailError = std::move(error);
    m_detailSnapshot = std::move(snapshot);
    emit detailChanged();
}

namespace {

// The default agent's memory, after moving an old memory file into place;
// both on the editor's file threads.
QCoro::Task<QString> readDefaultMemory(QString engineHome)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto migrate = [engineHome, now] {
        migrateLegacyDefaultMemory(engineHome, now);
        return true;
    };
    QFuture<PoolOutcome<bool>> migrating = runOnPool(&agentEditorFilePool(), migrate);
    // The outcome isn't looked at: if the move fails, the read below still takes place.
    co_await migrating;
    auto read = [engineHome] { return readDefaultMemoryFile(engineHome).text; };
    QFuture<PoolOutcome<QString>> reading = runOnPool(&agentEditorFilePool(), read);
    PoolOutcome<QString> memory = co_await reading;
    // A failed read gives an empty text, so callers can't tell it from having no memory.
    co_return memory.error ? QString() : std::move(*memory.value);
}

} // namespace

QCoro::Task<> AgentSplitView::loadDetail(quint64 generation)
{
    // The page may be destroyed while the load waits. After a co_await only self is used, and
    // cancelled() tests it before anything else.
    QPointer<AgentSplitView> self(this);
    const auto cancelled = [&self, generation] {
        return !self || self->m_detailGeneration != generation;
    };
    const std::optional<AgentItem> agent = selectedAgent();
    if (!agent) {
        setDetail(std::nullopt, false, std::nullopt);
        co_return;
    }
    setDetail(std::nullopt, true, std::nullopt);
    const QString id = agent->id;
    // cancelled() comes first, which also makes sure self is still there when the selection is
    // read.
    const auto current = [&self, &cancelled, &id] {
        return !cancelled() && self->m_selectedID == id;
    };

    if (!id.isEmpty()) {
        // The load holds its own share of the client, which keeps it alive during the request even
        // if the page goes away.
        const std::shared_ptr<AgentEditorClient> client = m_detailClient;
        std::optional<AgentDetail> detail;
        std::exception_ptr failure;
        try {
            QCoro::Task<AgentDetail> asking = client->agentDetail(agent->name);
            detail = co_await std::move(asking);
        } catch (...) {
            // The exception is kept rather than handled here, so that a superseded load doesn't
            // show its error over the newer one.
            failure = std::current_exception();
        }
        if (!current())
            co_return;
        // A superseded or cancelled load leaves the loading mark to the load
        // that replaced it.
        if (detail)
            self->setDetail(AgentDetailSnapshot::fromDetail(*agent, *detail), false, std::nullopt);
        else
            self->setDetail(std::nullopt, false, descriptionOf(failure));
    } else {
        QCoro::Task<QString> reading = readDefaultMemory(m_engineHome);
        const QString memory = co_await std::move(reading);
        if (!current())
            co_return;
        self->setDetail(AgentDetailSnapshot::forDefaultAgent(*agent, memory), false, std::nullopt);
    }
}

QCoro::Task<> AgentSplitView::loadDefaultCapacity(quint64 generation)
{
    QPointer<AgentSplitView> self(this);
    const auto cancelled = [&self, generation] {
        return !self || self->m_capacityGeneration != generation;
    };
    // Without a default agent the capacity is cleared, and announced only if there was one.
    if (!defaultAgent()) {
        if (m_defaultCapacity) {
            m_defaultCapacity.reset();
            emit defaultCapacityChanged();
            emit summaryChanged();
        }
        co_return;
    }
    const std::shared_ptr<AgentEditorClient> client = m_detailClient;
    // The memory read and the skills request run side by side.
    QCoro::Task<QString> reading = readDefaultMemory(m_engineHome);
    std::optional<QList<SkillSummary>> skills;
    try {
        QCoro::Task<QList<SkillSummary>> listing = client->listSkills();
        // If the request fails, skills stays unset and the count below keeps its initial value;
        // the memory is still awaited and shown.
        skills = co_await std::move(listing);
    } catch (...) {
    }
    const QString memory = co_await std::move(reading);
    if (cancelled())
        co_return;
    AgentDefaultCapacity capacity;
    if (skills) {
        // A skill counts unless it is expressly disabled for the default agent: with unset, false
        // and true, two of three count.
        capacity.skills =
                std::count_if(skills->cbegin(), skills->cend(), [](const SkillSummary &s) {
                    return !s.defaultAgentDisabled.value_or(false);
                });
    }
    // A memory of nothing but white space counts as none.
    capacity.hasMemory = !memory.trimmed().isEmpty();
    capacity.commands = 0;
    if (self->m_defaultCapacity == capacity)
        co_return;
    self->m_defaultCapacity = capacity;
    emit self->defaultCapacityChanged();
    // The workforce summary is computed from the capacity too, so it has to be announced along
    // with it.
    emit self->summaryChanged();
}

QCoro::Task<> AgentSplitView::loadEditor(quint64 generation)
{
    Q_UNUSED(generation);
    // A copy in the coroutine's frame: the name passed to the load stays valid while it runs, even
    // if the page moves on to another agent.
    const std::optional<EditingAgent> edited = m_editingAgent;
    const QPointer<AgentEditorViewModel> editor = m_editor;
    if (!edited || !editor)
        co_return;
    editor->setMorvaneClient(m_morvaneClient);
    // The view model drops the results of a load that a newer one superseded.
    if (edited->kind == EditingAgent::Kind::defaultAgent) {
        QCoro::Task<> loading = editor->loadDefaultAgent();
        co_await std::move(loading);
    } else {
        QCoro::Task<> loading = editor->load(edited->name);
        co_await std::move(loading);
    }
}

// ---- For QML.

AgentSplitView::AgentItem AgentSplitView::agentFromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    AgentItem agent;
    agent.id = map.value(QStringLiteral("id")).toString();
    agent.name = map.value(kSplitName).toString();
    agent.displayName = map.value(QStringLiteral("displayName")).toString();
    const QVariant avatar = map.value(QStringLiteral("avatar"));
    if (avatar.isValid() && !avatar.isNull())
        agent.avatar = avatar.toString();
    agent.hasMemory = map.value(QStringLiteral("hasMemory")).toBool();
    agent.isBuiltin = map.value(QStringLiteral("isBuiltin")).toBool();
    agent.isOverride = map.value(QStringLiteral("isOverride")).toBool();
    agent.commandCount = map.value(QStringLiteral("commandCount")).toLongLong();
    agent.skillCount = map.value(QStringLiteral("skillCount")).toLongLong();
    return agent;
}

// The keys must match those agentFromVariant reads; one renamed on one side only would silently
// come back as an empty value.
QVariantMap AgentSplitView::agentToVariant(const AgentItem &agent)
{
    return {{QStringLiteral("id"), agent.id},
            {kSplitName, agent.name},
            {QStringLiteral("displayName"), agent.displayName},
            {QStringLiteral("avatar"), splitOptionalText(agent.avatar)},
            {QStringLiteral("hasMemory"), agent.hasMemory},
            {QStringLiteral("isBuiltin"), agent.isBuiltin},
            {QStringLiteral("isOverride"), agent.isOverride},
            {QStringLiteral("commandCount"), agent.commandCount},
            {QStringLiteral("skillCount"), agent.skillCount}};
}

void AgentSplitView::setAgentSource(AgentItemListModel *source)
{
    if (m_agentSource == source)
        return;
    // The old source is cut off first, or its later changes would overwrite the new source's
    // agents.
    disconnect(m_agentSourceConnection);
    m_agentSource = source;
    if (source)
        m_agentSourceConnection = connect(source, &AgentItemListModel::agentsChanged, this,
                                          [this, source] { setAgents(source->agents()); });
    emit agentSourceChanged();
    // The current agents are taken over at once instead of waiting for the next change. Without a
    // source the list becomes empty.
    setAgents(source ? source->agents() : QList<AgentItem> {});
}

// Follows a manager's state from now on and takes its present state at once. Unlike the agent
// source, setting none keeps the last known state.
void AgentSplitView::setCapabilitySource(DaemonManager *source)
{
    if (m_capabilitySource == source)
        return;
    disconnect(m_capabilityConnection);
    m_capabilitySource = source;
    if (DaemonManager *manager = source) {
        m_capabilityConnection =
                connect(manager, &DaemonManager::capabilityStateChanged, this,
                        [this, manager] { setCapabilityState(manager->capabilityState()); });
        setCapabilityState(manager->capabilityState());
    }
    emit capabilitySourceChanged();
}

AgentEditTarget AgentSplitView::editingAgentValue() const
{
    if (!m_editingAgent)
        return {};
    return m_editingAgent->kind == EditingAgent::Kind::defaultAgent
            ? AgentEditTarget::defaultAgent()
            : AgentEditTarget::named(m_editingAgent->name);
}

// isOpen decides first, then isDefault; the name is read only for an open, named target. This
// mirrors editingAgentValue.
void AgentSplitView::setEditingAgentValue(const AgentEditTarget &value)
{
    if (!value.isOpen)
        setEditingAgent(std::nullopt);
    else if (value.isDefault)
        setEditingAgent(EditingAgent::defaultAgent());
    else
        setEditingAgent(EditingAgent::named(value.name));
}

QVariant AgentSplitView::selectedIDValue() const
{
    return splitOptionalText(m_selectedID);
}

SelectedAgentState AgentSplitView::selectedAgentValue() const
{
    const std::optional<AgentItem> agent = selectedAgent();
    if (!agent)
        return {.badge = AgentPagePresentation::badgeID(AgentItem {})};
    return {.isSet = true,
            .id = agent->id,
            .displayName = agent->displayName,
            .avatar = agent->avatar.value_or(QString()),
            .badge = AgentPagePresentation::badgeID(*agent),
            .avatarAgent = AvatarAgent::of(*agent)};
}

void AgentSplitView::refreshListRows()
{
    QList<AgentListEntry> rows;
    for (AgentItem &agent : listEntries()) {
        // The counts are read before the next statement moves the agent into its row.
        const AgentPagePresentation::RowCounts counts =
                AgentPagePresentation::rowCounts(agent, m_defaultCapacity);
        rows.append({std::move(agent), counts});
    }
    m_listRows.setRows(std::move(rows));
}

QVariant AgentSplitView::detailSnapshotValue() const
{
    return m_detailSnapshot ? QVariant(m_detailSnapshot->toVariant()) : QVariant();
}

QVariant AgentSplitView::detailErrorValue() const
{
    return splitOptionalText(m_detailError);
}

QVariant AgentSplitView::defaultCapacityValue() const
{
    // Null until the capacity is loaded, which is different from a capacity of zero.
    if (!m_defaultCapacity)
        return QVariant();
    return QVariantMap {{QStringLiteral("skills"), m_defaultCapacity->skills},
                        {QStringLiteral("commands"), m_defaultCapacity->commands},
                        {QStringLiteral("hasMemory"), m_defaultCapacity->hasMemory}};
}

QVariant AgentSplitView::pendingRemovalValue() const
{
    if (!m_pendingRemoval)
        return QVariant();
    // The agent's own map plus the texts of the question. An overridden built-in agent is reset to
    // its original definition, any other is deleted for good, and the button and message follow
    // that choice.
    QVariantMap map = agentToVariant(*m_pendingRemoval);
    const bool reset = m_pendingRemoval->isOverride;
    map.insert(QStringLiteral("confirmLabel"), reset ? qtTrId("Reset") : qtTrId("Delete"));
    map.insert(QStringLiteral("message"),
               reset ? qtTrId("This will remove your customizations and restore the builtin "
                              "agent definition.")
                     : qtTrId("This agent and its configuration will be permanently removed."));
    return map;
}

} // namespace vantor::app
