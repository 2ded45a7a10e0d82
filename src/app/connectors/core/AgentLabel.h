#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QString>

namespace vantor::app {

// An agent as the connectors' pickers and pills name it: the fixed default
// entry by the localized "Default" (the word the pills use for it), every
// other agent, and a default agent given a name of its own, by its display
// name.
QString connectorAgentLabel(const DaemonChatViewModelTypes::AgentItem &agent);

} // namespace vantor::app
