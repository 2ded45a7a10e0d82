#pragma once

#include "engine/records/ProjectRecords.h"

#include <QCoroTask>
#include <QList>

namespace vantor {

// Where the projects store reads the engine's project catalogue from; the
// engine client lists them with its project route. Failures are thrown.
class ProjectCatalogListing
{
public:
    virtual ~ProjectCatalogListing() = default;
    virtual QCoro::Task<QList<ProjectEntity>> listProjects() const = 0;
};

} // namespace vantor
