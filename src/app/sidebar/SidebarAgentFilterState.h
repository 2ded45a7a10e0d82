#pragma once

#include "chat/avatars/AvatarAgent.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The agent the sidebar's session list is filtered by, as the filter button
// reads it; unset while the list shows all agents.
struct SidebarAgentFilterState
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarAgentFilterState)
    Q_PROPERTY(bool isSet MEMBER isSet)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString displayName MEMBER displayName)
    // The agent's avatar; unset while the list shows all agents.
    Q_PROPERTY(vantor::AvatarAgent avatarAgent MEMBER avatarAgent)

public:
    bool isSet = false;
    QString id;
    QString displayName;
    AvatarAgent avatarAgent;

    bool operator==(const SidebarAgentFilterState &) const = default;
};

} // namespace vantor
