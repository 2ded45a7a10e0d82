#pragma once

#include "engine/records/DaemonStatus.h"

#include <QStringView>

#include <optional>

namespace vantor {

// The capability tokens the application tests on the engine's status. A token
// is compared as a whole, case-sensitively (DaemonStatus::hasCapability); the
// same words with another version suffix are another token.
namespace EngineCapability {
inline constexpr QStringView agentDefaultCWD = u"agent_default_cwd_v1";
inline constexpr QStringView defaultAgentSkillDenylist = u"default_agent_skill_denylist";
inline constexpr QStringView perAgentMCPScope = u"per_agent_mcp_scope";
inline constexpr QStringView agentResponseDetail = u"agent_response_detail_v1";
inline constexpr QStringView agentServiceTier = u"agent_service_tier_v1";
inline constexpr QStringView sessionsScopeAll = u"sessions_scope_all";
inline constexpr QStringView sessionProjects = u"session_projects_v1";
inline constexpr QStringView conversationContextActions = u"conversation_context_actions_v1";
inline constexpr QStringView scheduleBroadcastGate = u"schedule_broadcast_gate";
inline constexpr QStringView scheduleSessionFilter = u"schedule_session_filter_v1";
inline constexpr QStringView projectEntity = u"project_entity_v1";
inline constexpr QStringView computerUseControl = u"computer_use_control_v1";
inline constexpr QStringView computerUseTopology = u"computer_use_topology_v1";
inline constexpr QStringView computerUseRiskConfirmation = u"computer_use_risk_confirmation_v1";
inline constexpr QStringView computerUsePreview = u"computer_use_preview_v1";
inline constexpr QStringView messageIdempotencyReceipt = u"message_idempotency_receipt_v2";
inline constexpr QStringView integrationConnectBody = u"integration_connect_body_v1";
inline constexpr QStringView zopFastProfile = u"zop_fast_profile_v1";
inline constexpr QStringView zopRealtimeProvider = u"zop_realtime_provider_v1";
} // namespace EngineCapability

// One named token: `name`, and whether a status lists it (never without a
// status). Screens that test the supervisor's remembered token set take the
// token from `name`.
template<const QStringView &Token>
struct NamedCapability
{
    static constexpr QStringView name = Token;
    static bool isSupported(const std::optional<DaemonStatus> &status)
    {
        return status && status->hasCapability(name.toString());
    }
};

using AgentServiceTierCapability = NamedCapability<EngineCapability::agentServiceTier>;
using AgentResponseDetailCapability = NamedCapability<EngineCapability::agentResponseDetail>;
using ConversationContextActionsCapability =
        NamedCapability<EngineCapability::conversationContextActions>;
using IntegrationConnectBodyCapability = NamedCapability<EngineCapability::integrationConnectBody>;
using ZopFastProfileCapability = NamedCapability<EngineCapability::zopFastProfile>;
using ZopRealtimeProviderCapability = NamedCapability<EngineCapability::zopRealtimeProvider>;

} // namespace vantor
