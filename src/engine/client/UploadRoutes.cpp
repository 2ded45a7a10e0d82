/*
 * Lists published uploads page by page and deletes one by id. The paging values are brought into
 * range before they reach the URL, and both calls decode the engine's answer into a record.
 */
#include "engine/client/DaemonClient.h"

#include <algorithm>

namespace vantor {

QueryItems DaemonClient::uploadsQuery(qint64 limit, qint64 offset,
                                      const std::optional<QString> &kind)
{
    // Out-of-range paging is corrected silently instead of refused: limit 0 becomes 1, limit 500
    // becomes 100, and offset -5 becomes 0.
    QueryItems items {{u"limit"_qs, QString::number(std::clamp<qint64>(limit, 1, 100))},
                      {u"offset"_qs, QString::number(std::max<qint64>(offset, 0))}};
    // No kind and an empty kind both mean no filter.
    if (kind && !kind->isEmpty())
        items.append({u"kind"_qs, *kind});
    return items;
}

QCoro::Task<PublishedUploadsList> DaemonClient::listUploads(qint64 limit, qint64 offset,
                                                            std::optional<QString> kind) const
{
    co_return co_await getURL<PublishedUploadsList>(
            makeURL(EnginePath(u"/uploads"), uploadsQuery(limit, offset, kind)));
}

QCoro::Task<PublishedUploadDeletion> DaemonClient::deleteUpload(QString id) const
{
    // One segment: an id holding "/" cannot reach another route, and "." or
    // ".." is refused before anything is sent.
    EngineRequest request = plainRequest("DELETE", makeURL(EnginePath(u"/uploads") / id));
    request.timeout = requestTimeout;
    const EngineAnswer answer = co_await checked(std::move(request));
    co_return engine::decodeBody<PublishedUploadDeletion>(answer.body);
}

} // namespace vantor
