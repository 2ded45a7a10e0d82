#pragma once

#include "core/UrlPath.h"

#include <QUrl>

namespace vantor {

// The engine's routes are built like every other route path.
using EnginePath = UrlPath;

// `base` with the path replaced by `path` and the query by `items` (none when
// empty). Throws DaemonClientError (serverError, status 0) for a path that is
// not sendable.
QUrl buildEngineUrl(const QUrl &base, const EnginePath &path, const QueryItems &items = {});

} // namespace vantor
