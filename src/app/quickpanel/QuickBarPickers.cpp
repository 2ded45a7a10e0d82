/*
 * Produces the text on the agent picker's trigger and the item for its default agent row. A
 * targeted session wins over a chosen agent, and a chosen agent wins over the default title.
 */
#include "app/quickpanel/QuickBarPickers.h"

#include <QTextBoundaryFinder>

namespace vantor::app::QuickBarPickers {

QString cutSessionTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("\u2026");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() != -1) {
        ++count;
        // The cut is remembered at the 16th boundary but used only once a 17th character turns up,
        // so a title of exactly 16 comes back whole. It is a position in UTF-16 units, as left()
        // expects, not a count of characters.
        if (count == titleLimit)
            cut = finder.position();
        if (count > titleLimit)
            return trimmed.left(cut) + QStringLiteral("\u2026");
    }
    return trimmed;
}

QString triggerTitle(const std::optional<DaemonSession> &targetSession,
                     const std::optional<QString> &selectedAgent, const QList<DaemonAgent> &agents,
                     const QString &defaultTitle)
{
    if (targetSession)
        return cutSessionTitle(targetSession->title);
    if (!selectedAgent)
        return defaultTitle;
    for (const DaemonAgent &agent : agents)
        if (agent.name == *selectedAgent)
            return agent.displayName.value_or(agent.name);
    return *selectedAgent;
}

DaemonChatViewModelTypes::AgentItem defaultAgentItem()
{
    return DaemonChatViewModelTypes::AgentItem::defaultAgent();
}

} // namespace vantor::app::QuickBarPickers
