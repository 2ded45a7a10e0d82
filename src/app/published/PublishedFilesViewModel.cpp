/*
 * Holds the state behind a paged list of uploads: fetching one page at a time, narrowing it, and
 * deleting entries before the engine has confirmed. Filter, page-size and page changes update
 * their fields first and then go through load, which reads those fields to build the request, so
 * the order matters. Each load takes a fresh id, and only the load whose id is still stored may
 * change rows, total or error. Private setters compare before they assign, so a signal means a
 * real change. Coroutines check a weak pointer after waiting on the engine, since the object may
 * be gone by then.
 */
#include "app/published/PublishedFilesViewModel.h"

#include "engine/records/DaemonClientError.h"
#include "platform/Error.h"

#include <QCoroTimer>

namespace vantor::app {

namespace {

// One filter's facts in one place, so identifier, label and narrowing rule cannot drift apart. An
// empty kind or prefix means the filter does not narrow in that way; no row sets both.
struct FilterRow
{
    PublishedFileFilter filter;
    QStringView raw;
    const char *titleKey;
    QStringView kind;
    QStringView prefix;
};

// The order of the rows is the order all() returns. The first row is also the fallback of rowOf,
// so it should stay the one that narrows nothing.
constexpr FilterRow filterRows[] = {
        {PublishedFileFilter::all, u"all", QT_TRID_NOOP("PublishedFiles.Filter.All"), {}, {}},
        {PublishedFileFilter::sessionShare,
         u"sessionShare",
         QT_TRID_NOOP("PublishedFiles.Filter.Kind.SessionShare"),
         u"session_share",
         {}},
        {PublishedFileFilter::html,
         u"html",
         QT_TRID_NOOP("PublishedFiles.Filter.Type.HTML"),
         {},
         u"text/html"},
        {PublishedFileFilter::image,
         u"image",
         QT_TRID_NOOP("PublishedFiles.Filter.Type.Image"),
         {},
         u"image/"},
        {PublishedFileFilter::pdf,
         u"pdf",
         QT_TRID_NOOP("PublishedFiles.Filter.Type.PDF"),
         {},
         u"application/pdf"},
        {PublishedFileFilter::other,
         u"other",
         QT_TRID_NOOP("PublishedFiles.Filter.Kind.Other"),
         u"other",
         {}},
};

// Returns a reference into the static table, valid for the whole run. A value without a row gets
// the first one, so callers need no null check.
const FilterRow &rowOf(PublishedFileFilter filter)
{
    for (const FilterRow &row : filterRows) {
        if (row.filter == filter)
            return row;
    }
    return filterRows[0];
}

// The refusal's status and words, when the failure is the engine's refusal.
std::optional<std::pair<int, QString>> refusalOf(const std::exception_ptr &failure)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so an absent failure leaves here.
    if (!failure)
        return std::nullopt;
    // Rethrowing is how the type behind an exception_ptr is reached. Whatever is not a server
    // refusal, other client errors included, falls through to nullopt, and the callers then use
    // describeError.
    try {
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &error) {
        if (error.errorCase() == DaemonClientError::Case::serverError)
            return std::pair {error.status(), error.text()};
    } catch (...) {
    }
    return std::nullopt;
}

// The toast must not be null; confirmDelete tests its weak pointer before calling.
void showErrorText(design::ToastManager *toast, const QString &message)
{
    // Already the user's words: shown as they are, not classified again.
    design::PresentedError presented;
    presented.title = message;
    toast->showError(presented);
}

} // namespace

// ---- Filters

QList<PublishedFileFilter> PublishedFileFilters::all()
{
    QList<PublishedFileFilter> filters;
    for (const FilterRow &row : filterRows)
        filters.append(row.filter);
    return filters;
}

QString PublishedFileFilters::rawValue(PublishedFileFilter filter)
{
    return rowOf(filter).raw.toString();
}

// Matches the identifier exactly, letter case included; an unknown one gives nullopt rather than a
// default filter.
std::optional<PublishedFileFilter> PublishedFileFilters::fromRawValue(QStringView raw)
{
    for (const FilterRow &row : filterRows) {
        if (row.raw == raw)
            return row.filter;
    }
    return std::nullopt;
}

QString PublishedFileFilters::title(PublishedFileFilter filter)
{
    return qtTrId(rowOf(filter).titleKey);
}

std::optional<QString> PublishedFileFilters::kindQuery(PublishedFileFilter filter)
{
    const QStringView kind = rowOf(filter).kind;
    return kind.isEmpty() ? std::nullopt : std::optional<QString>(kind.toString());
}

std::optional<QString> PublishedFileFilters::contentTypePrefix(PublishedFileFilter filter)
{
    const QStringView prefix = rowOf(filter).prefix;
    return prefix.isEmpty() ? std::nullopt : std::optional<QString>(prefix.toString());
}

// ---- Load errors

PublishedFilesLoadError PublishedFilesLoadError::from(const std::exception_ptr &failure)
{
    if (const auto refusal = refusalOf(failure)) {
        const auto &[status, message] = *refusal;
        if (status == 401)
            return of(Case::unauthorized);
        // One status covers two situations that only the engine's wording tells apart: a 503 whose
        // text holds "Not Configured" becomes cloudNotConfigured, any other 503 cloudUnavailable.
        if (status == 503)
            return of(message.contains(u"not configured", Qt::CaseInsensitive)
                              ? Case::cloudNotConfigured
                              : Case::cloudUnavailable);
        return generic(message);
    }
    return generic(describeError(failure));
}

// The text is looked up on each call instead of being stored, so it follows the current language.
// Only the generic case uses m_text.
QString PublishedFilesLoadError::message() const
{
    switch (m_case) {
    case Case::unauthorized:
        return qtTrId("PublishedFiles.Error.Unauthorized");
    case Case::cloudNotConfigured:
        return qtTrId("PublishedFiles.Error.NotConfigured");
    case Case::cloudUnavailable:
        return qtTrId("PublishedFiles.Error.CloudUnavailable");
    case Case::generic:
        break;
    }
    return qtTrId("PublishedFiles.Error.GenericFormat").arg(m_text);
}

// ---- The model

PublishedFilesViewModel::PublishedFilesViewModel(QObject *parent)
    : PublishedFilesViewModel(DaemonClient(), parent)
{
}

PublishedFilesViewModel::PublishedFilesViewModel(DaemonClient client, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

void PublishedFilesViewModel::setSearchQuery(const QString &query)
{
    if (m_searchQuery == query)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
    Q_EMIT uploadsChanged(); // the visible rows
}

void PublishedFilesViewModel::setPendingDelete(std::optional<PublishedUpload> upload)
{
    if (m_pendingDelete == upload)
        return;
    m_pendingDelete = std::move(upload);
    Q_EMIT pendingDeleteChanged();
}

void PublishedFilesViewModel::setPreviewing(std::optional<PublishedUpload> upload)
{
    if (m_previewing == upload)
        return;
    m_previewing = std::move(upload);
    Q_EMIT previewingChanged();
}

void PublishedFilesViewModel::setUploads(QList<PublishedUpload> uploads)
{
    if (m_uploads == uploads)
        return;
    m_uploads = std::move(uploads);
    Q_EMIT uploadsChanged();
}

// Whether a next page exists depends on the total, so the paging signal goes out as well.
void PublishedFilesViewModel::setTotalCount(qint64 count)
{
    if (m_totalCount == count)
        return;
    m_totalCount = count;
    Q_EMIT totalCountChanged();
    Q_EMIT pagingChanged();
}

void PublishedFilesViewModel::setIsLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void PublishedFilesViewModel::setLoadError(std::optional<PublishedFilesLoadError> error)
{
    if (m_loadError == error)
        return;
    m_loadError = std::move(error);
    Q_EMIT loadErrorChanged();
}

void PublishedFilesViewModel::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
    Q_EMIT pagingChanged();
}

// Does nothing when the id is already in the wanted state, so repeated calls emit no signal.
void PublishedFilesViewModel::setDeleting(const QString &id, bool deleting)
{
    if (m_deletingIds.contains(id) == deleting)
        return;
    if (deleting)
        m_deletingIds.insert(id);
    else
        m_deletingIds.remove(id);
    Q_EMIT deletingIdsChanged();
}

// A QCoro task starts running at the call, so the new id is stored before the caller continues,
// and callers may drop the returned task.
QCoro::Task<> PublishedFilesViewModel::load(bool silent)
{
    const QUuid id = QUuid::createUuid();
    // The load this one replaces finds another id when it resumes and drops
    // what it got.
    m_loadID = id;
    co_await runLoad(QPointer<PublishedFilesViewModel>(this), silent, id);
}

// Static with a weak pointer, so that nothing touches a released model after a suspension.
QCoro::Task<> PublishedFilesViewModel::runLoad(QPointer<PublishedFilesViewModel> self, bool silent,
                                               QUuid id)
{
    // Started from the event loop: a model released before then loads nothing.
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await turn;
    // Several loads requested in the same turn collapse here: only the newest id passes, and the
    // others end without sending a request.
    if (!self || !self->isCurrentLoad(id))
        co_return;
    if (!silent) {
        self->setIsLoading(true);
        self->setLoadError(std::nullopt);
    }
    // Client and query values are copied into the coroutine before the wait, so the request
    // depends neither on the model staying alive nor on later changes. Page 3 at size 50 gives
    // offset 150, widened to 64 bits before multiplying.
    const DaemonClient client = self->m_client;
    const qint64 limit = self->m_pageSize;
    const qint64 offset = qint64(self->m_page) * self->m_pageSize;
    const std::optional<QString> kind = PublishedFileFilters::kindQuery(self->m_filter);
    std::optional<PublishedUploadsList> list;
    std::exception_ptr failure;
    try {
        QCoro::Task<PublishedUploadsList> request = client.listUploads(limit, offset, kind);
        list = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Checked again because a newer load may have started during the request. A failed silent load
    // changes nothing here, so the rows already shown stay; a failed visible one clears them and
    // sets the error.
    if (self->isCurrentLoad(id)) {
        if (list) {
            self->setUploads(std::move(list->uploads));
            self->setTotalCount(list->totalCount);
            self->setLoadError(std::nullopt);
        } else if (!silent) {
            self->setLoadError(PublishedFilesLoadError::from(failure));
            self->setUploads({});
            self->setTotalCount(0);
        }
    }
    self->finishLoad(silent, id);
}

void PublishedFilesViewModel::finishLoad(bool silent, const QUuid &id)
{
    Q_UNUSED(silent)
    if (!isCurrentLoad(id))
        return;
    // The current load lowers the indicator, silent or not: a silent load
    // that replaced a visible one would otherwise leave it up for good.
    setIsLoading(false);
    // With no id stored, no earlier load can count as current, and hasLoadTask turns false.
    m_loadID.reset();
}

QList<PublishedUpload> PublishedFilesViewModel::visibleUploads() const
{
    return filterUploads(m_uploads, m_searchQuery, m_filter);
}

// Keeps the order of the uploads. An empty search matches every name, and filters without a prefix
// pass every type, since kind filters are applied by the engine's query. The prefix "image/" keeps
// "image/png".
QList<PublishedUpload> PublishedFilesViewModel::filterUploads(const QList<PublishedUpload> &uploads,
                                                              const QString &searchQuery,
                                                              PublishedFileFilter filter)
{
    const std::optional<QString> prefix = PublishedFileFilters::contentTypePrefix(filter);
    QList<PublishedUpload> rows;
    rows.reserve(uploads.size());
    for (const PublishedUpload &upload : uploads) {
        if (!searchQuery.isEmpty() && !upload.filename.contains(searchQuery, Qt::CaseInsensitive))
            continue;
        if (prefix && !upload.contentType.startsWith(*prefix, Qt::CaseInsensitive))
            continue;
        rows.append(upload);
    }
    return rows;
}

QCoro::Task<> PublishedFilesViewModel::setFilter(PublishedFileFilter filter)
{
    if (filter == m_filter)
        co_return;
    // Compared before m_filter is overwritten. Going from html to image leaves the query empty on
    // both sides, so page and rows stay; going from all to sessionShare changes it and needs a new
    // load.
    const bool kindChanges =
            PublishedFileFilters::kindQuery(filter) != PublishedFileFilters::kindQuery(m_filter);
    m_filter = filter;
    Q_EMIT filterChanged();
    Q_EMIT uploadsChanged(); // the visible rows
    if (!kindChanges)
        co_return;
    setPage(0);
    co_await load(false);
}

QCoro::Task<> PublishedFilesViewModel::setPageSize(int size)
{
    // A size outside the offered ones is ignored, which also keeps m_pageSize above zero for the
    // division in confirmDelete.
    if (std::find(pageSizeOptions.begin(), pageSizeOptions.end(), size) == pageSizeOptions.end()
        || size == m_pageSize)
        co_return;
    m_pageSize = size;
    Q_EMIT pageSizeChanged();
    Q_EMIT pagingChanged();
    setPage(0);
    co_await load(false);
}

QCoro::Task<> PublishedFilesViewModel::goToPage(int page)
{
    const int target = std::max(page, 0);
    // Staying on the same page loads nothing, so a reload of the current page has to call load
    // directly.
    if (target == m_page)
        co_return;
    setPage(target);
    co_await load(false);
}

bool PublishedFilesViewModel::hasNextPage() const
{
    // Pages count from 0: at size 20, page 0 has a next page with a total of 21 but not with 20.
    // The product is computed in 64 bits.
    return (qint64(m_page) + 1) * m_pageSize < m_totalCount;
}

void PublishedFilesViewModel::requestDelete(const PublishedUpload &upload)
{
    if (m_previewing && m_previewing->id == upload.id)
        setPreviewing(std::nullopt);
    setPendingDelete(upload);
}

qint64 PublishedFilesViewModel::evictionMinutes(qint64 seconds)
{
    // Covers zero and negative values too. Above that a remainder adds a minute: 61 gives 2, 120
    // gives 2, 121 gives 3.
    if (seconds <= 60)
        return 1;
    return seconds / 60 + (seconds % 60 ? 1 : 0);
}

// Removes the row first and asks the engine afterwards, remembering the position so that a failure
// can undo it.
QCoro::Task<> PublishedFilesViewModel::confirmDelete()
{
    if (!m_pendingDelete)
        co_return;
    // Copied before the pending value is cleared, because the rest of the coroutine needs it.
    // Clearing it at once makes a second confirmation return without effect.
    const PublishedUpload upload = *m_pendingDelete;
    setPendingDelete(std::nullopt);
    setDeleting(upload.id, true);
    std::optional<qsizetype> index;
    // The whole record is compared, not just the id. If it is not listed, index stays empty and a
    // failure puts no row back.
    if (const qsizetype at = m_uploads.indexOf(upload); at >= 0) {
        index = at;
        QList<PublishedUpload> rest = m_uploads;
        rest.removeAt(at);
        setUploads(std::move(rest));
    }
    setTotalCount(std::max<qint64>(m_totalCount - 1, 0));

    QPointer<PublishedFilesViewModel> self(this);
    const DaemonClient client = m_client;
    std::optional<PublishedUploadDeletion> deletion;
    std::exception_ptr failure;
    try {
        QCoro::Task<PublishedUploadDeletion> request = client.deleteUpload(upload.id);
        deletion = co_await std::move(request);
    } catch (...) {
        // The failure is kept for later because co_await is not allowed inside a catch handler,
        // and the recovery below has to wait for a load.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (deletion) {
        // The two-argument form of arg replaces both places in one pass, so a "%2" within a file
        // name is not taken for a placeholder.
        if (m_toast)
            m_toast->show(
                    qtTrId("PublishedFiles.Delete.SuccessFormat")
                            .arg(upload.filename,
                                 QString::number(evictionMinutes(deletion->cdnEvictionSeconds))));
        setDeleting(upload.id, false);
        // The last row of a later page went: show the last page that still
        // holds rows rather than an empty one.
        if (m_uploads.isEmpty() && m_page > 0 && m_totalCount > 0) {
            // With size 20 on page 2 and a total now at 40, (40 - 1) / 20 gives page 1; without
            // the subtraction it would give the empty page 2. If the total still reaches the
            // current page, that page is loaded again.
            const int lastPage = int((m_totalCount - 1) / m_pageSize);
            if (lastPage < m_page)
                co_await goToPage(lastPage);
            else
                co_await load(false);
        }
        co_return;
    }
    if (index) {
        QList<PublishedUpload> restored = m_uploads;
        // The list may have become shorter during the wait, so the position is capped: index 5 in
        // a list of 3 rows inserts at the end.
        restored.insert(std::min(*index, restored.size()), upload);
        setUploads(std::move(restored));
    }
    setTotalCount(m_totalCount + 1);
    if (m_toast)
        showErrorText(m_toast, deleteErrorMessage(failure));
    // A silent load then brings the rows in line with the engine without raising the indicator; if
    // it fails too, the restored row stays. The id keeps its deleting mark until that load has
    // ended.
    co_await load(true);
    if (self)
        setDeleting(upload.id, false);
}

QString PublishedFilesViewModel::deleteErrorMessage(const std::exception_ptr &failure)
{
    // Unlike the load errors, every 503 gets the same text here, and 404 has its own. Failures
    // that are not refusals use their general description.
    if (const auto refusal = refusalOf(failure)) {
        switch (refusal->first) {
        case 401:
            return qtTrId("PublishedFiles.Delete.Error.Unauthorized");
        case 404:
            return qtTrId("PublishedFiles.Delete.Error.NotFound");
        case 503:
            return qtTrId("PublishedFiles.Delete.Error.CloudUnavailable");
        default:
            return qtTrId("PublishedFiles.Delete.Error.Format").arg(refusal->second);
        }
    }
    return describeError(failure);
}

} // namespace vantor::app
