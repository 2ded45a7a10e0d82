/*
 * Fills two editor view models with fixed sample values, one for a named agent and one for the
 * default agent, and hands them out as QObject pointers. Each constructor block switches the
 * features on, sets the values and takes the snapshot last, so both forms start equal to their
 * snapshots.
 */
#include "app/agents/AgentEditorSample.h"

#include "app/agents/AgentEditorViewModel.h"

#include <QDir>

namespace vantor::app {

namespace {

void enableFeatures(AgentEditorViewModel &editor)
{
    editor.applyEngineCapabilities(true,
                                   {u"default_agent_skill_denylist"_qs, u"per_agent_mcp_scope"_qs,
                                    u"agent_default_cwd_v1"_qs, u"agent_response_detail_v1"_qs});
}

} // namespace

AgentEditorSample::AgentEditorSample(QObject *parent)
    : QObject(parent)
    , m_named(std::make_unique<AgentEditorViewModel>())
    , m_default(std::make_unique<AgentEditorViewModel>())
{
    AgentEditorViewModel &named = *m_named;
    enableFeatures(named);
    named.setAgentName(u"writer"_qs);
    named.setDisplayName(u"Writer"_qs);
    named.setLoadedDisplayName(u"Writer"_qs);
    named.setCwd(QDir::homePath());
    named.setPrompt(u"You write clear, short drafts.\nAsk before you publish anything."_qs);
    named.setMemory(u"Ann prefers British spelling."_qs);
    named.setCurrentAvatarURL(u"vantor-heart://4"_qs);
    // Must stay after the setters above: a value set below this line would count as a difference
    // from the snapshot.
    named.setSnapshot(named.currentFormSnapshot());

    AgentEditorViewModel &general = *m_default;
    enableFeatures(general);
    general.setIsDefaultAgent(true);
    general.setAgentName(u"Default"_qs);
    general.setSnapshot(general.currentFormSnapshot());
}

AgentEditorSample::~AgentEditorSample() = default;

QObject *AgentEditorSample::namedAgent() const
{
    // The sample keeps ownership, so the pointer is valid only while the sample lives.
    return m_named.get();
}

QObject *AgentEditorSample::defaultAgent() const
{
    return m_default.get();
}

void AgentEditorSample::editNamedAgent()
{
    // No new snapshot is taken, so the form now differs from its stored one; a second call appends
    // the line again.
    m_named->setPrompt(m_named->prompt() + u"\nKeep every draft under a page."_qs);
}

} // namespace vantor::app
