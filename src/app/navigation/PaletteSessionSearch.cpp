#include "app/navigation/PaletteSessionSearch.h"

#include "engine/client/PaletteSearchClient.h"
#include "engine/history/SessionScope.h"

#include <QSet>

namespace vantor::app {

QCoro::Task<QList<SessionReference>> PaletteSessionSearch::search(QString query,
                                                                  bool allScopes) const
{
    const std::shared_ptr<const PaletteSearchClient> keep = client;
    if (!keep)
        co_return {};
    QList<SearchResult> results;
    try {
        results = allScopes ? co_await keep->searchAllSessions(query)
                            : co_await keep->searchSessions(std::nullopt, query);
    } catch (...) {
        // Whatever went wrong, the palette lists no sessions for this search.
        co_return {};
    }
    QList<SessionReference> references;
    QSet<QString> taken;
    for (const SearchResult &result : std::as_const(results)) {
        if (taken.contains(result.sessionId))
            continue;
        taken.insert(result.sessionId);
        references.append(
                {result.sessionId, result.sessionTitle, SessionScope::fromAgent(result.agent)});
    }
    co_return references;
}

} // namespace vantor::app
