#pragma once

#include "engine/records/DaemonSession.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// The two session searches the command palette runs; the engine client
// answers both with its "/sessions/search" route. Failures are thrown.
class PaletteSearchClient
{
public:
    virtual ~PaletteSearchClient() = default;
    // "q" and, only when given, "agent".
    virtual QCoro::Task<QList<SearchResult>> searchSessions(std::optional<QString> agent,
                                                            QString query) const = 0;
    // "q" and "scope=all".
    virtual QCoro::Task<QList<SearchResult>> searchAllSessions(QString query) const = 0;
};

} // namespace vantor
