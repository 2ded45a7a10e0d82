#pragma once

#include "engine/records/ClaudeMigrateRecords.h"

#include <QCoroTask>

namespace vantor {

// The engine's two import routes, as the import model calls them.
// DaemonClient answers them; tests give their own.
class ClaudeMigrationClient
{
public:
    virtual ~ClaudeMigrationClient() = default;
    virtual QCoro::Task<ClaudeMigratePreview> previewClaudeMigration() const = 0;
    virtual QCoro::Task<ClaudeMigrateApplyResult> applyClaudeMigration(QString planId) const = 0;
};

} // namespace vantor
