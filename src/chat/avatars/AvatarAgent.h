#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor {

// What an avatar view draws an agent from: the names its generated face is
// seeded with and its avatar reference. Unset: no agent, the grey face.
struct AvatarAgent
{
    Q_GADGET
    QML_VALUE_TYPE(avatarAgent)
    Q_PROPERTY(bool isSet READ isSet)
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(QString displayName READ displayName)

public:
    using AgentItem = DaemonChatViewModelTypes::AgentItem;

    AvatarAgent() = default;
    // The avatar of `agent` (the default agent too: it has its own face).
    static AvatarAgent of(const AgentItem &agent);
    static AvatarAgent of(const std::optional<AgentItem> &agent);

    bool isSet() const { return m_agent.has_value(); }
    QString id() const { return m_agent ? m_agent->id : QString(); }
    QString displayName() const { return m_agent ? m_agent->displayName : QString(); }
    // The agent with only the fields its face reads; none when unset.
    const std::optional<AgentItem> &agent() const { return m_agent; }

    bool operator==(const AvatarAgent &) const = default;

private:
    std::optional<AgentItem> m_agent;
};

} // namespace vantor
