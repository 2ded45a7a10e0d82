#pragma once

#include "chat/model/ChatModelTypes.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonStatus.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::app::QuickBarPickers {

// The most user-perceived characters of a session title on the agent
// picker's trigger before it is cut.
constexpr int titleLimit = 16;

// The trigger's form of a session title: trimmed, "…" when nothing is left,
// and cut to 16 user-perceived characters plus "…" when longer.
QString cutSessionTitle(const QString &title);

// What the agent picker's trigger reads: the targeted session's cut title,
// else `defaultTitle` without a chosen agent, else the chosen agent's
// display name (its name without one, the chosen name when it is not
// listed).
QString triggerTitle(const std::optional<DaemonSession> &targetSession,
                     const std::optional<QString> &selectedAgent, const QList<DaemonAgent> &agents,
                     const QString &defaultTitle);

// The avatar view's item of the default agent's row: id and name "" and the
// display name "Default" (another agent's row is `AgentItem::of`).
DaemonChatViewModelTypes::AgentItem defaultAgentItem();

} // namespace vantor::app::QuickBarPickers
