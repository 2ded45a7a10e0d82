#pragma once

#include "chat/avatars/AvatarAgent.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The agent the agents page's detail pane shows, as the pane reads it; unset
// while none is selected.
struct SelectedAgentState
{
    Q_GADGET
    QML_VALUE_TYPE(selectedAgentState)
    Q_PROPERTY(bool isSet MEMBER isSet)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString displayName MEMBER displayName)
    // The list's avatar reference; empty when the agent has none.
    Q_PROPERTY(QString avatar MEMBER avatar)
    // The string ID of the kind badge; empty for an agent without one.
    Q_PROPERTY(QString badge MEMBER badge)
    // The agent as its avatar takes it; unset while none is selected.
    Q_PROPERTY(vantor::AvatarAgent avatarAgent MEMBER avatarAgent)

public:
    bool isSet = false;
    QString id;
    QString displayName;
    QString avatar;
    QString badge;
    AvatarAgent avatarAgent;

    bool operator==(const SelectedAgentState &) const = default;
};

} // namespace vantor::app
