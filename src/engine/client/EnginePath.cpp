/*
 * Refuses an unsendable path before building anything, then swaps path and query on a copy of the
 * base.
 */
#include "engine/client/EnginePath.h"

#include "engine/records/DaemonClientError.h"

namespace vantor {

QUrl buildEngineUrl(const QUrl &base, const EnginePath &path, const QueryItems &items)
{
    if (!path.isSendable())
        throw DaemonClientError::serverError(
                0, QStringLiteral("Invalid path segment in ") + path.segments().join(u'/'));
    QUrl url = base;
    url.setPath(path.encoded(), QUrl::TolerantMode);
    // A null string removes the query altogether, so no bare "?" is left.
    if (items.isEmpty())
        url.setQuery(QString());
    else
        url.setQuery(encodeQuery(items), QUrl::TolerantMode);
    return url;
}

} // namespace vantor
