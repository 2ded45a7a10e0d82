#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "chat/model/ChatModelTypes.h"
#include "chat/sidebar/SessionRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace vantor::app {

using PaletteAgent = DaemonChatViewModelTypes::AgentItem;

// One command the shell offers in the palette; the shell dispatches on `id`.
struct PaletteCommand
{
    QString id;
    QString title;
    QString subtitle;
    QString systemImage;
    QStringList searchTerms;
    bool isSuggested = false;

    bool operator==(const PaletteCommand &) const = default;
};

// One row of the palette.
struct PaletteItem
{
    enum class Kind { taskSearch, command, agent, session };

    Kind kind = Kind::taskSearch;
    QString query; // taskSearch: the trimmed query
    PaletteCommand command;
    PaletteAgent agent;
    SessionReference session;

    static PaletteItem taskSearch(QString query);
    static PaletteItem fromCommand(PaletteCommand command);
    static PaletteItem fromAgent(PaletteAgent agent);
    static PaletteItem fromSession(SessionReference session);

    // "task-search", "command-<id>", "agent-<id>", "session-<id>": unique
    // across kinds.
    QString id() const;
    QString title() const;
    QString subtitle() const;
    QString badge() const;
    // "taskSearch", "command", "agent" or "session".
    QString kindName() const;
    // An icon table name; empty for agents, which show their avatar.
    QString iconName() const;
    // The agent as its avatar takes it; unset for the other kinds.
    AvatarAgent avatarAgent() const;

    bool operator==(const PaletteItem &) const = default;
};

// The palette's list: the task-search entry while a typed query has no
// results yet, then matching (or suggested) commands, then matching agents,
// then the search results, or the recent sessions for a blank query; never
// more than `limit` entries.
QList<PaletteItem> makePaletteItems(const QString &query,
                                    const std::optional<QList<SessionReference>> &searchResults,
                                    const QList<PaletteCommand> &commands,
                                    const QList<PaletteAgent> &agents,
                                    const QList<SessionReference> &sessions, int limit = 10);

} // namespace vantor::app
