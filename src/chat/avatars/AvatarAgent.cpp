#include "chat/avatars/AvatarAgent.h"

namespace vantor {

AvatarAgent AvatarAgent::of(const AgentItem &agent)
{
    // Only what the face is made of, so that a change of the agent's other
    // fields (counts, flags) leaves its avatar's value as it was.
    AgentItem face;
    face.id = agent.id;
    face.name = agent.name;
    face.displayName = agent.displayName;
    face.avatar = agent.avatar;
    AvatarAgent value;
    value.m_agent = std::move(face);
    return value;
}

AvatarAgent AvatarAgent::of(const std::optional<AgentItem> &agent)
{
    return agent ? of(*agent) : AvatarAgent();
}

} // namespace vantor
