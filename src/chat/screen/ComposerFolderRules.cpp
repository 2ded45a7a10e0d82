/*
 * Works out which working folder the composer shows, whether an ad hoc folder may become the
 * agent's default, and where a revert lands, reading the chat model anew on each call and keeping
 * nothing. The last two rules share one lookup of the named agent's default-folder state. Two
 * coroutines refresh a projects store and swallow what it throws.
 */
#include "chat/screen/ComposerFolderRules.h"

#include "engine/agents/AgentConfigCoordinator.h"
#include "engine/projects/ProjectsStore.h"

namespace vantor {

namespace ComposerFolderRules {

namespace {

using Origin = DaemonChatViewModel::WorkFolderOrigin;

// The selected named agent's cached default-folder state; none without a
// named agent or a coordinator.
std::optional<PersistedAgentCWDState> namedAgentState(const DaemonChatViewModel &model)
{
    const std::optional<DaemonChatViewModel::AgentItem> &agent = model.selectedAgent();
    if (!agent || agent->id.isEmpty() || !model.agentConfigCoordinator())
        return std::nullopt;
    return model.agentConfigCoordinator()->state(agent->name);
}

} // namespace

Selection shownSelection(const DaemonChatViewModel &model)
{
    const Selection &selection = model.workFolderSelection();
    if (!model.isInConversation())
        return selection;
    return {selection.path.value_or(model.defaultWorkFolderPath()), Origin::resumedSession};
}

bool canSetDefault(const DaemonChatViewModel &model)
{
    const Selection &selection = model.workFolderSelection();
    if (!model.supportsAgentDefaultCWD() || !selection.path || selection.origin != Origin::adHoc)
        return false;
    const std::optional<PersistedAgentCWDState> state = namedAgentState(model);
    // A loaded state without a path differs from the chosen folder, so a first default can be set.
    // A state that is not loaded yet refuses, as there is nothing to compare with.
    return state && state->isLoaded() && state->path() != selection.path;
}

Selection revertedSelection(const DaemonChatViewModel &model)
{
    const std::optional<PersistedAgentCWDState> state = namedAgentState(model);
    if (state && state->isLoaded() && state->path())
        return {state->path(), Origin::agentDefault};
    return {model.defaultWorkFolderPath(), Origin::standard};
}

} // namespace ComposerFolderRules

QCoro::Task<> refreshProjectsStore(QPointer<ProjectsStore> store)
{
    // The pointer is guarded because the store may already be gone when the task starts; that ends
    // the task quietly.
    if (!store)
        co_return;
    // The store keeps its own failure state; nothing reaches the caller.
    try {
        QCoro::Task<> refreshing = store->refresh();
        co_await std::move(refreshing);
    } catch (...) {
    }
}

QCoro::Task<> refreshSharedProjectsStore()
{
    return refreshProjectsStore(&ProjectsStore::shared());
}

} // namespace vantor
