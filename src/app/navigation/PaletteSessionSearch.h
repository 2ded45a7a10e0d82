#pragma once

#include "chat/sidebar/SessionRow.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace vantor {
class PaletteSearchClient;
}

namespace vantor::app {

// The palette's task search: the engine's sessions matching a text, each
// session once (the first hit wins; the engine answers one hit per matching
// message). Never fails: a stopped engine or a refused search gives an
// empty list.
struct PaletteSessionSearch
{
    // Kept alive by the search while it runs.
    std::shared_ptr<const PaletteSearchClient> client;

    QCoro::Task<QList<SessionReference>> search(QString query, bool allScopes) const;
};

} // namespace vantor::app
