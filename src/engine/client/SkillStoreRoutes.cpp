// Skill upload, the official skills and the public marketplace.

#include "engine/client/DaemonClient.h"

#include "core/Multipart.h"

namespace vantor {

namespace {

// Looked for in uploadSkill before general validation, so that a name clash gets its own error
// type.
constexpr int skillConflictStatus = 409;

} // namespace

// Wraps the archive as the single part "file" of a multipart body. The boundary passed in must be
// the one announced in the request's Content-Type, or the receiver cannot find the part.
QByteArray DaemonClient::skillUploadBody(const QByteArray &boundary, const QByteArray &data,
                                         const QString &fileName)
{
    return multipartBody(
            boundary, {{"file", multipartFileName(fileName), QByteArray("application/zip"), data}});
}

QCoro::Task<SkillSummary>
DaemonClient::uploadSkill(QByteArray data, QString fileName, bool force,
                          std::shared_ptr<DataTaskCapturingDelegate> delegate) const
{
    QueryItems items;
    // Without force the parameter is absent, not "false".
    if (force)
        items.append({u"force"_qs, u"true"_qs});
    // A fresh UUID per upload makes it practically impossible for the boundary to occur inside the
    // archive's bytes, and its characters need no quoting in the header.
    const QByteArray boundary = json::newUuidString().toUtf8();
    EngineRequest request = plainRequest("POST", makeURL(EnginePath(u"/skills/upload"), items));
    request.timeout = requestTimeout;
    request.headers.append({"Content-Type", "multipart/form-data; boundary=" + boundary});
    // Built from the same boundary as the header above; changing one without the other breaks the
    // upload.
    request.body = skillUploadBody(boundary, data, fileName);
    data.clear(); // the body holds the only copy the send needs
    request.delegate = std::move(delegate);
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries
    // in co_await expressions.
    QCoro::Task<EngineAnswer> sending = exchange(std::move(request));
    const EngineAnswer answer = co_await sending;
    // Tested before validate so the caller can catch SkillAlreadyExistsError and, for instance,
    // ask whether to repeat the upload with force.
    if (answer.response.isHttp && answer.response.statusCode == skillConflictStatus)
        throw SkillAlreadyExistsError::fromJson(engine::parseEngineObject(answer.body));
    // Has to run before decoding, so that an error answer is not read as a skill summary.
    validate(answer.body, answer.response);
    co_return engine::decodeBody<SkillSummary>(answer.body);
}

QCoro::Task<QList<DownloadableSkill>> DaemonClient::listDownloadableSkills() const
{
    const EnginePath path(u"/skills/downloadable");
    QCoro::Task<DownloadableSkillsResponse> reading = get<DownloadableSkillsResponse>(path);
    const DownloadableSkillsResponse response = co_await reading;
    co_return response.skills;
}

QCoro::Task<SkillSummary> DaemonClient::installSkill(QString name) const
{
    const EnginePath path = EnginePath(u"/skills/install") / name;
    // No body is passed: the skill's name in the path says all there is to say.
    QCoro::Task<SkillSummary> installing = postDecoding<SkillSummary>(path);
    co_return co_await installing;
}

// Page, size and sort are sent as given, without range checks. The search text is added only when
// it is non-empty: page 2, size 20 and "pdf" give page=2, size=20, the sort's raw value and q=pdf.
QueryItems DaemonClient::marketplaceQuery(qint64 page, qint64 size, MarketplaceSort sort,
                                          const std::optional<QString> &query)
{
    QueryItems items {{u"page"_qs, QString::number(page)},
                      {u"size"_qs, QString::number(size)},
                      {u"sort"_qs, rawValue(sort)}};
    if (query && !query->isEmpty())
        items.append({u"q"_qs, *query});
    return items;
}

// Header names are compared without regard to case, as HTTP requires. The first match decides,
// even if the header is repeated; "TRUE" counts as stale, while "1" or a missing header does not.
bool DaemonClient::isCacheStale(const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    for (const auto &[name, value] : headers) {
        if (name.compare("X-Cache-Stale", Qt::CaseInsensitive) == 0)
            return value.toLower() == "true";
    }
    return false;
}

QCoro::Task<MarketplaceListResult> DaemonClient::listMarketplace(qint64 page, qint64 size,
                                                                 MarketplaceSort sort,
                                                                 std::optional<QString> query) const
{
    const QUrl url =
            makeURL(EnginePath(u"/skills/marketplace"), marketplaceQuery(page, size, sort, query));
    // The response is fetched along with the decoded list because staleness is told in a header,
    // not in the body.
    QCoro::Task<std::pair<MarketplaceListResponse, EngineResponse>> reading =
            getWithResponse<MarketplaceListResponse>(url);
    const std::pair<MarketplaceListResponse, EngineResponse> answered = co_await reading;
    co_return MarketplaceListResult {answered.first, isCacheStale(answered.second.headers)};
}

QCoro::Task<MarketplaceEntryDetail> DaemonClient::marketplaceEntry(QString slug) const
{
    const EnginePath path = EnginePath(u"/skills/marketplace/entry") / slug;
    QCoro::Task<MarketplaceEntryDetail> reading = get<MarketplaceEntryDetail>(path);
    co_return co_await reading;
}

// Installs by slug with a bodyless write request. It is built here instead of through postDecoding
// so that the caller's delegate can be attached before sending.
QCoro::Task<SkillSummary>
DaemonClient::installMarketplaceSkill(QString slug,
                                      std::shared_ptr<DataTaskCapturingDelegate> delegate) const
{
    const EnginePath path = EnginePath(u"/skills/marketplace/install") / slug;
    EngineRequest request = writeRequest("POST", makeURL(path), std::nullopt);
    // Must happen before the request is moved into checked; afterwards the request no longer
    // belongs to this function.
    request.delegate = std::move(delegate);
    QCoro::Task<EngineAnswer> installing = checked(std::move(request));
    const EngineAnswer answer = co_await installing;
    co_return engine::decodeBody<SkillSummary>(answer.body);
}

} // namespace vantor
