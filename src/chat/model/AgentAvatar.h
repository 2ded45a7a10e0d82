#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// An agent's avatar reference, read after trimming, first form that matches:
// absent or blank; a heart reference "vantor-heart://<n>" (scheme exactly so,
// n a signed decimal 64-bit integer) choosing palette entry n; a preset id
// "a-01" ... "a-20"; an http or https image address; anything else. Every
// form but the image address shows the generated face. Pure functions.

// The generated face of one agent.
struct AgentGeneratedAvatarStyle
{
    QColor iconColor;
    QColor containerColor;
    QString monogram; // empty or one user-perceived character
    bool operator==(const AgentGeneratedAvatarStyle &) const = default;
};

// The image address of the fourth form, else nothing.
std::optional<QUrl> agentAvatarRemoteURL(const std::optional<QString> &avatar);
// The index of a heart reference, else nothing.
std::optional<qint64> agentHeartAvatarIndex(const std::optional<QString> &avatar);
// The first of name, id and display name that is not blank (trimmed); the
// display name as given when all three are blank.
QString agentAvatarSeedName(const QString &name, const QString &id, const QString &displayName);
// The face of `agent` under the reference in force (which may differ from
// the agent's own). The default agent (empty id) gets the heart colours.
AgentGeneratedAvatarStyle
agentGeneratedAvatarStyle(const DaemonChatViewModelTypes::AgentItem &agent,
                          const std::optional<QString> &avatar);

// sRGB (1.0, 0.70, 0.78), opaque: the last stop of the agent detail card's
// gradient.
QColor agentBlush();

} // namespace vantor
