#include "app/navigation/PaletteSessionSearch.h"

#include "engine/client/PaletteSearchClient.h"
#include "engine/history/SessionScope.h"


namespace vantor::app {

QCoro::Task<QList<SessionReference>> PaletteSessionSearch::search(QString query,
                                                                  bool allScopes) const
{
    const std::shared_ptr<const PaletteSearchClient> keep = client;
    if (!keep)
        co_return QList<SessionReference> {};
    QList<SearchResult> results;
    try {
        // Two statements, not a conditional: co_await inside ?: is unsafe here.
        if (allScopes)
            results = co_await keep->searchAllSessions(query);
        else
            results = co_await keep->searchSessions(std::nullopt, query);
    } catch (...) {
        // Whatever went wrong, the palette lists no sessions for this search.
        co_return QList<SessionReference> {};
    }
    QList<SessionReference> references;
    for (const SearchResult &result : SearchResult::firstOfEachSession(results)) {
        references.append(
                {result.sessionId, result.sessionTitle, SessionScope::fromAgent(result.agent)});
    }
    co_return references;
}

} // namespace vantor::app
