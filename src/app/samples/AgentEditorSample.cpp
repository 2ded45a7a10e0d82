/*
 * Fills two agent editors through their setters, one for a named agent and one for the default
 * agent. Each gets the same engine features first, then its values, and last a snapshot of the
 * form as it then stands. The accessors lend out pointers that the sample keeps owning. The edit
 * method changes the named editor's prompt after its snapshot, so the form and the snapshot then
 * differ.
 */
#include "app/samples/AgentEditorSample.h"

#include "app/agents/editor/AgentEditorViewModel.h"

#include <QDir>
#include <QUuid>

namespace vantor::app {

using agenteditor::ApprovalMode;
using agenteditor::ToolsMode;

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
    const QList<SkillSummary> skills {
            {u"csv-tables"_qs, u"Reads and writes spreadsheets and CSV tables"_qs},
            {u"pdf-reader"_qs, u"Reads PDF files and answers questions about them"_qs},
            {u"slides"_qs, u"Builds slide decks from an outline"_qs},
            {u"web-search"_qs, u"Searches the web and cites its sources"_qs},
    };
    named.setAvailableSkillNames(skills);
    // Both names come from the list above, so two of the four skills are attached.
    named.setAttachedSkillNames({u"pdf-reader"_qs, u"web-search"_qs});
    named.setAllMCPServerNames({u"github"_qs, u"linear"_qs});
    named.setMcpInherit(false);
    named.setEnabledMCPServers({u"github"_qs});
    named.setModelTier(u"large"_qs);
    named.setEffortTier(u"xhigh"_qs);
    named.setResponseLanguage(QString());
    named.setToolsMode(ToolsMode::deny);
    named.setToolsList(u"bash, grep"_qs);
    named.setApprovalMode(ApprovalMode::alwaysAsk);
    named.setCommands({{QUuid::createUuid(), u"deploy"_qs, u"Ship it"_qs}});
    // The first entry carries no pattern, the second one is given "*.md".
    named.setWatchEntries({WatchEntry(QDir::homePath(), std::nullopt),
                           WatchEntry(QDir::homePath() + u"/src/site"_qs, u"*.md"_qs)});
    named.setHeartbeatEnabled(true);
    named.setHeartbeatActiveHours(u"09:00-22:00"_qs);
    named.setHeartbeatModel(u"small"_qs);
    named.setHeartbeatChecklist(u"Check CI"_qs);
    // Has to stay last: a setter called after it would leave the form different from its snapshot
    // before anyone edits it.
    named.setSnapshot(named.currentFormSnapshot());

    AgentEditorViewModel &general = *m_default;
    enableFeatures(general);
    general.setIsDefaultAgent(true);
    general.setAgentName(u"Default"_qs);
    general.setAvailableSkillNames(skills);
    // The default agent names what is off rather than what is on: one of four skills here, one of
    // two servers below.
    general.setDisabledSkillNames({u"slides"_qs});
    general.setAllMCPServerNames({u"github"_qs, u"linear"_qs});
    general.setMcpDefaultAgentDisabled({u"linear"_qs});
    general.setSnapshot(general.currentFormSnapshot());
}

// Defaulted here because the header only forward-declares the view model, and unique_ptr needs the
// complete type to delete it.
AgentEditorSample::~AgentEditorSample() = default;

AgentEditorViewModel *AgentEditorSample::namedAgent() const
{
    return m_named.get();
}

AgentEditorViewModel *AgentEditorSample::defaultAgent() const
{
    return m_default.get();
}

// Appends to the current prompt and leaves the snapshot alone; a second call adds the line again.
void AgentEditorSample::editNamedAgent()
{
    m_named->setPrompt(m_named->prompt() + u"\nKeep every draft under a page."_qs);
}

} // namespace vantor::app
