/*
 * Keeps one page of marketplace listings and the installs started from it, and reports changes
 * through Qt signals. A query assignment counts down to loadPage(1), which runs fetchPage under a
 * token; the fetch applies the engine's answer through setters that emit only on a change.
 * install() files a slot in m_installTasks and starts runInstall, whose token later tells a
 * replaced run from a withdrawn one. A finished install and a withdrawn one both end in
 * refreshAfterInstall, which fetches silently and without a token. The coroutines hold the model
 * through a QPointer and have to test it before touching the model after a co_await.
 */
#include "app/skills/SkillStoreViewModel.h"

#include "platform/Error.h"
#include "platform/Log.h"

#include <QCoroTimer>

#include <cmath>

namespace vantor::app {

VANTOR_DEFINE_LOG(skillStoreLog, "skills")

StoreInstallEnd StoreInstallEnd::fromFailure(const std::exception_ptr &failure)
{
    // Tested first, so that a cancellation is not reported as a failure: the default value has
    // installed false and no error, and runInstall then shows nothing.
    if (isCancelledRequest(failure))
        return {};
    try {
        // Rethrowing is how the type inside an exception_ptr is reached. A client error of another
        // case falls out of the if below and ends at the generic text, as any foreign exception
        // does.
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &e) {
        if (e.errorCase() == DaemonClientError::Case::serverError) {
            // With installed true, a 409 takes the success path of runInstall: the row is marked
            // and installSucceeded goes out. A 404, in contrast, becomes an error through
            // fromStatus.
            if (e.status() == 409)
                return {true, std::nullopt};
            return {false, SkillStoreError::fromStatus(e.status(), e.text())};
        }
    } catch (...) {
    }
    //: A skill from the store or the official list could not be installed.
    return {false, SkillStoreError::other(qtTrId("Install failed"))};
}

SkillStoreViewModel::SkillStoreViewModel(std::shared_ptr<DaemonClient> client,
                                         platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_clock(clock)
{
}

SkillStoreViewModel::~SkillStoreViewModel()
{
    // The countdown's callback captures this, so none may stay pending past the model.
    m_queryDebounce.cancel();
}

// ---- Properties.

void SkillStoreViewModel::setQuery(const QString &text)
{
    if (text != m_query) {
        m_query = text;
        Q_EMIT queryChanged();
    }
    // Every assignment restarts the countdown, equal text or not.
    m_queryDebounce.cancel();
    // The callback carries no text: the fetch reads m_query when the countdown ends. Typing "a"
    // and then "ab" within 300 ms loads once, for "ab".
    m_queryDebounce = m_clock.callAfter(debounceMs, this, [this] { loadPage(1); });
}

qint64 SkillStoreViewModel::totalPages(qint64 total, qint64 pageSize)
{
    if (pageSize <= 0 || total <= 0)
        return 1;
    // Divided as doubles, since an integer division would drop the remainder before ceil sees it:
    // 41 entries at 20 a page give 2.05 and so 3 pages, 40 give exactly 2.
    return static_cast<qint64>(std::ceil(double(total) / double(pageSize)));
}

qint64 SkillStoreViewModel::totalPages() const
{
    return totalPages(m_total, m_pageSize);
}

void SkillStoreViewModel::setEntries(QList<MarketplaceEntry> entries)
{
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
}

void SkillStoreViewModel::setTotal(qint64 total)
{
    if (total == m_total)
        return;
    m_total = total;
    Q_EMIT totalChanged();
    Q_EMIT pageSizeChanged(); // totalPages follows
}

void SkillStoreViewModel::setPage(qint64 page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void SkillStoreViewModel::setPageSize(qint64 size)
{
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    Q_EMIT pageSizeChanged();
}

void SkillStoreViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void SkillStoreViewModel::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    Q_EMIT loadFailedChanged();
}

void SkillStoreViewModel::setSelectedDetail(std::optional<MarketplaceEntryDetail> detail)
{
    if (detail == m_selectedDetail)
        return;
    m_selectedDetail = std::move(detail);
    Q_EMIT selectedDetailChanged();
}

void SkillStoreViewModel::setLastError(std::optional<SkillStoreError> error)
{
    // An equal error emits nothing, so whoever shows an error has to set this back to empty for
    // the next identical one to be noticed.
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void SkillStoreViewModel::setInstalled(const QString &slug, bool installed)
{
    for (MarketplaceEntry &entry : m_entries) {
        if (entry.slug == slug) {
            entry.installed = installed;
            Q_EMIT entriesChanged();
            break;
        }
    }
    if (m_selectedDetail && m_selectedDetail->slug == slug) {
        // The change is made on a copy and handed to the setter. Written in place, the detail
        // would compare equal to itself there and selectedDetailChanged would not go out.
        MarketplaceEntryDetail detail = *m_selectedDetail;
        detail.installed = installed;
        setSelectedDetail(std::move(detail));
    }
}

// ---- Pages.

void SkillStoreViewModel::loadPage(qint64 page)
{
    m_loadTask.start(this,
                     [page](SkillStoreViewModel &model, std::shared_ptr<StoreTaskToken> token) {
                         return model.fetchPage(page, false, std::move(token));
                     });
}

QCoro::Task<> SkillStoreViewModel::fetchPage(qint64 page, bool silent,
                                             std::shared_ptr<StoreTaskToken> token)
{
    QPointer<SkillStoreViewModel> self(this);
    if (!silent) {
        setLoading(true);
        setLoadFailed(false);
    }
    // This copy in the coroutine's frame keeps the client alive while the request runs, even if
    // the model is deleted meanwhile.
    const std::shared_ptr<DaemonClient> client = m_client;
    std::exception_ptr failure;
    std::optional<MarketplaceListResult> result;
    try {
        QCoro::Task<MarketplaceListResult> listing =
                client->listMarketplace(page, m_pageSize, m_sort, m_query);
        result = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Only loads started by loadPage bring a token; a fetch without one counts as cancelled only
    // when its request failed as a cancelled request.
    const bool cancelled = token && token->cancelled;
    if (cancelled || (failure && isCancelledRequest(failure))) {
        // A newer load replaced this one: its answer, whatever it is, must
        // not replace the newer one's, and the newer one owns isLoading.
        if (!silent && !cancelled)
            setLoading(false);
    } else if (result) {
        // Page and size come from the answer, not from what was asked, and the size taken over
        // here is the one the next request sends.
        setEntries(result->payload.skills);
        setTotal(result->payload.total);
        setPage(result->payload.page);
        setPageSize(result->payload.size);
        if (!silent)
            setLoading(false);
    } else if (!silent) {
        // A failed visible load empties the list, and with a total of 0 totalPages reads 1. Page
        // and page size keep their last values. A silent failure skips all this and leaves the
        // list on show.
        setLoadFailed(true);
        setEntries({});
        setTotal(0);
        setLoading(false);
    }
    Q_EMIT fetchEnded();
}

// ---- Installs.

void SkillStoreViewModel::stop(const InstallSlot &slot)
{
    // Set before the abort, so the run finds itself cancelled however soon the aborted request
    // ends.
    slot.token->cancelled = true;
    if (slot.request)
        slot.request->cancel();
}

void SkillStoreViewModel::install(const QString &slug)
{
    // The old slot is not erased here: the insert below replaces it under the same slug, and its
    // run is then held off by the id check in finishInstall.
    if (const auto found = m_installTasks.constFind(slug); found != m_installTasks.cend())
        stop(*found);
    m_installingSlugs.insert(slug);
    Q_EMIT installingSlugsChanged();
    Q_EMIT entriesChanged();
    const QUuid id = QUuid::createUuid();
    auto token = std::make_shared<StoreTaskToken>();
    auto request = std::make_shared<DaemonClient::DataTaskCapturingDelegate>();
    m_installTasks.insert(slug, InstallSlot {token, id, request});
    Q_EMIT installTasksChanged();
    // Counts the starts of this slug. If run 1 is called off and run 2 started, run 1 later finds
    // 2 instead of its own 1 and leaves the skill installed for run 2.
    const quint64 start = ++m_installStarts[slug];
    // The returned task is dropped and the run goes on by itself, so everything it needs is passed
    // by value.
    runInstall(QPointer<SkillStoreViewModel>(this), slug, id, start, token, request);
}

void SkillStoreViewModel::cancelInstall(const QString &slug)
{
    if (const auto found = m_installTasks.find(slug); found != m_installTasks.end()) {
        // Not aborted: its answer tells whether there is an install to
        // take back.
        found->token->withdrawn = true;
        // Both flags are needed: cancelled stops a run that has not sent its request yet,
        // withdrawn steers one that has.
        found->token->cancelled = true;
        // With the slot gone there is nothing left to finish, which is why the withdrawn branch of
        // runInstall does not call finishInstall.
        m_installTasks.erase(found);
        Q_EMIT installTasksChanged();
    }
    m_installingSlugs.remove(slug);
    Q_EMIT installingSlugsChanged();
    Q_EMIT entriesChanged();
}

void SkillStoreViewModel::finishInstall(const QString &slug, const QUuid &id)
{
    // Only the current run of the slug ends its install: an older run that a
    // newer one replaced leaves the slug installing.
    const auto found = m_installTasks.find(slug);
    if (found == m_installTasks.end() || found->id != id)
        return;
    m_installTasks.erase(found);
    Q_EMIT installTasksChanged();
    m_installingSlugs.remove(slug);
    Q_EMIT installingSlugsChanged();
    Q_EMIT entriesChanged();
}

QCoro::Task<> SkillStoreViewModel::refreshAfterInstall(QString slug)
{
    QPointer<SkillStoreViewModel> self(this);
    const std::shared_ptr<DaemonClient> client = m_client;
    if (m_selectedDetail && m_selectedDetail->slug == slug) {
        std::optional<MarketplaceEntryDetail> fresh;
        try {
            QCoro::Task<MarketplaceEntryDetail> reading = client->marketplaceEntry(slug);
            // A failed read is swallowed and leaves the open detail as it was; the page is still
            // fetched afterwards.
            fresh = co_await reading;
        } catch (...) {
        }
        if (!self)
            co_return;
        if (fresh)
            setSelectedDetail(std::move(fresh));
    }
    QCoro::Task<> refreshing = fetchPage(m_page, true);
    co_await refreshing;
}

QCoro::Task<>
SkillStoreViewModel::runInstall(QPointer<SkillStoreViewModel> self, QString slug, QUuid id,
                                quint64 start, std::shared_ptr<StoreTaskToken> token,
                                std::shared_ptr<DaemonClient::DataTaskCapturingDelegate> request)
{
    // Gives the event loop one turn before anything is sent, so an install called off or replaced
    // within the same turn never reaches the engine.
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await turn;
    if (!self || token->cancelled) {
        if (self)
            Q_EMIT self->installEnded(slug);
        // The slot needs no care here: cancelInstall has erased it, or a newer run has put its own
        // in its place.
        co_return;
    }
    const std::shared_ptr<DaemonClient> client = self->m_client;
    // Success is the starting value and only the catch replaces it. After a 409 end.installed is
    // true too, but made stays empty, and that difference decides below whether there is a skill
    // to take back.
    StoreInstallEnd end {true, std::nullopt};
    std::optional<SkillSummary> made;
    try {
        QCoro::Task<SkillSummary> installing =
                client->installMarketplaceSkill(slug, std::move(request));
        made = co_await installing;
    } catch (...) {
        end = StoreInstallEnd::fromFailure(std::current_exception());
    }
    // Looked at before cancelled: cancelInstall sets both flags, and a withdrawn run still has
    // work to do where a replaced one has none.
    if (token->withdrawn) {
        // Called off by the person. Only a skill this run installed is taken
        // back (a 409 found it there before); not when the slug is being
        // installed anew, which the person asked for since.
        const bool installedAnew = !self || self->m_installStarts.value(slug) != start;
        if (made && !installedAnew) {
            try {
                QCoro::Task<> removing = client->deleteSkill(made->name);
                co_await removing;
                qCInfo(skillStoreLog) << "skills: cancelled install taken back" << slug;
            } catch (const std::exception &e) {
                qCWarning(skillStoreLog)
                        << "skills: cancelled install not taken back" << slug << describeError(e);
            }
        }
        // The row shows what the engine holds now; nothing is reported.
        if (self) {
            QCoro::Task<> refreshing = self->refreshAfterInstall(slug);
            co_await refreshing;
        }
        if (self)
            Q_EMIT self->installEnded(slug);
        co_return;
    }
    if (!self)
        co_return;
    if (token->cancelled) {
        // Replaced by a newer run of the slug, which reports for both.
    } else if (end.installed) {
        // Marks the row and an open detail at once; the refresh then brings what the engine holds.
        self->setInstalled(slug, true);
        QCoro::Task<> refreshing = self->refreshAfterInstall(slug);
        co_await refreshing;
        if (!self)
            co_return;
        Q_EMIT self->installSucceeded(slug);
    } else if (end.error) {
        self->setLastError(end.error);
    }
    // Failed, cancelled and replaced runs come through here as well. For a replaced one the id no
    // longer matches, so the slug goes on reading as installing.
    self->finishInstall(slug, id);
    Q_EMIT self->installEnded(slug);
}

} // namespace vantor::app
