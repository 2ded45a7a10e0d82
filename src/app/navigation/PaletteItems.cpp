/*
 * Builds the command palette's rows from a query and the candidate lists, and derives what a row
 * shows from its kind. Each factory sets the kind and fills just the payload that kind uses; the
 * accessors switch on the kind and read only that payload, so the two must stay in step.
 * makePaletteItems filters the candidates and wraps them through the factories.
 */
#include "app/navigation/PaletteItems.h"

#include <QCoreApplication>

namespace vantor::app {

PaletteItem PaletteItem::taskSearch(QString query)
{
    PaletteItem item;
    item.kind = Kind::taskSearch;
    item.query = std::move(query);
    return item;
}

PaletteItem PaletteItem::fromCommand(PaletteCommand command)
{
    PaletteItem item;
    item.kind = Kind::command;
    item.command = std::move(command);
    return item;
}

PaletteItem PaletteItem::fromAgent(PaletteAgent agent)
{
    PaletteItem item;
    item.kind = Kind::agent;
    item.agent = std::move(agent);
    return item;
}

PaletteItem PaletteItem::fromSession(SessionReference session)
{
    PaletteItem item;
    item.kind = Kind::session;
    item.session = std::move(session);
    return item;
}

// The prefix keeps equal ids of different kinds apart: "x" gives "command-x" for a command and
// "agent-x" for an agent. The task search has a fixed id, so its row keeps its key while the query
// changes.
QString PaletteItem::id() const
{
    switch (kind) {
    case Kind::taskSearch:
        return u"task-search"_qs;
    case Kind::command:
        return u"command-"_qs + command.id;
    case Kind::agent:
        return u"agent-"_qs + agent.id;
    case Kind::session:
        return u"session-"_qs + session.id;
    }
    return {};
}

QString PaletteItem::title() const
{
    switch (kind) {
    case Kind::taskSearch:
        // The translated text needs a %1 marker, or arg() has nowhere to put the query.
        return qtTrId("CommandPalette.SearchTasks.Format").arg(query);
    case Kind::command:
        return command.title;
    case Kind::agent:
        return agent.displayName;
    case Kind::session:
        return session.title;
    }
    return {};
}

QString PaletteItem::subtitle() const
{
    switch (kind) {
    case Kind::taskSearch:
        return qtTrId("CommandPalette.SearchTasks.Subtitle");
    case Kind::command:
        return command.subtitle;
    case Kind::agent:
        return qtTrId("Agent");
    case Kind::session:
        return qtTrId("Task");
    }
    return {};
}

QString PaletteItem::badge() const
{
    switch (kind) {
    case Kind::taskSearch:
        return qtTrId("Search");
    case Kind::command:
        return qtTrId("Action");
    case Kind::agent:
        return qtTrId("Agent");
    case Kind::session:
        return qtTrId("Task");
    }
    return {};
}

QString PaletteItem::kindName() const
{
    // Indexed by the enum's value, so the order must follow Kind: Kind::agent is 2 and gives
    // "agent". A new kind needs its name here at the same position.
    static const char16_t *const kinds[] = {u"taskSearch", u"command", u"agent", u"session"};
    return QString::fromUtf16(kinds[int(kind)]);
}

QString PaletteItem::iconName() const
{
    switch (kind) {
    case Kind::taskSearch:
        return u"magnifyingglass"_qs;
    case Kind::command:
        return command.systemImage;
    case Kind::agent:
        return {};
    case Kind::session:
        return u"checklist"_qs;
    }
    return {};
}

AvatarAgent PaletteItem::avatarAgent() const
{
    return kind == Kind::agent ? AvatarAgent::of(agent) : AvatarAgent();
}

namespace {

bool matches(const QString &text, const QString &needle)
{
    return text.contains(needle, Qt::CaseInsensitive);
}

// Any one hit in the title, subtitle or a search term is enough. An empty needle would match
// everything, so the caller handles a blank query before coming here.
bool commandMatches(const PaletteCommand &command, const QString &needle)
{
    if (matches(command.title, needle) || matches(command.subtitle, needle))
        return true;
    for (const QString &term : command.searchTerms) {
        if (matches(term, needle))
            return true;
    }
    return false;
}

} // namespace

QList<PaletteItem> makePaletteItems(const QString &query,
                                    const std::optional<QList<SessionReference>> &searchResults,
                                    const QList<PaletteCommand> &commands,
                                    const QList<PaletteAgent> &agents,
                                    const QList<SessionReference> &sessions, int limit)
{
    const QString t = query.trimmed();
    QList<PaletteItem> items;
    // Recomputed on each call from the rows added so far, and held at 0 once the list is full.
    // Earlier groups therefore use up the space of later ones: with limit 10, a task-search row
    // and 6 commands leave 3 places for agents, and 3 matching agents leave none for sessions.
    const auto room = [&] { return std::max<qsizetype>(limit - items.size(), 0); };
    // Unset results mean no answer yet; a set but empty list is an answer, and drops this row.
    if (!t.isEmpty() && !searchResults)
        items.append(PaletteItem::taskSearch(t));
    for (const PaletteCommand &command : commands) {
        if (room() == 0)
            break;
        if (t.isEmpty() ? command.isSuggested : commandMatches(command, t))
            items.append(PaletteItem::fromCommand(command));
    }
    for (const PaletteAgent &agent : agents) {
        if (room() == 0)
            break;
        if (t.isEmpty() || matches(agent.displayName, t))
            items.append(PaletteItem::fromAgent(agent));
    }
    // Results win whenever they are set, even for a blank query. A typed query still without
    // results has no source, so unfiltered recent sessions don't show up among matches. The
    // pointer avoids copying either list, and both outlive the call.
    const QList<SessionReference> *source =
            searchResults ? &*searchResults : (t.isEmpty() ? &sessions : nullptr);
    if (source) {
        for (const SessionReference &session : *source) {
            if (room() == 0)
                break;
            items.append(PaletteItem::fromSession(session));
        }
    }
    return items;
}

} // namespace vantor::app
