#pragma once

#include "engine/records/DaemonSession.h"

#include <QCoroTask>
#include <QString>

namespace vantor {

// One page of a project's sessions to ask for.
struct ProjectSessionPageRequest
{
    qint64 limit = 0;
    qint64 offset = 0;
    QString projectID;
};

// Where a project's paged session list reads from; the engine client answers
// with its session-page route (scope "all", no project folder). Failures are
// thrown.
class ProjectSessionListing
{
public:
    virtual ~ProjectSessionListing() = default;
    virtual QCoro::Task<SessionPage> listSessionsPage(ProjectSessionPageRequest request) const = 0;
};

} // namespace vantor
