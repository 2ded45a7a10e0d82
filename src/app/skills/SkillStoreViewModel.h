#pragma once

#include "app/skills/SkillStoreError.h"
#include "app/skills/StoreLoadRunner.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/MarketplaceRecords.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <exception>
#include <memory>
#include <optional>

namespace vantor::app {

// What the end of an install run means.
struct StoreInstallEnd
{
    // Success, or the engine's 409 (the skill is there already).
    bool installed = false;
    // The error to show; none for a cancellation.
    std::optional<SkillStoreError> error;

    // A failed run's exception, classified.
    static StoreInstallEnd fromFailure(const std::exception_ptr &failure);
};

// The public skill marketplace of the Skills page: the search text (loaded
// 300 ms after the last change), the page on show with its figures, the
// loading and failure flags, the installs that run (one per slug), the entry
// whose details are open and the last install error. Main thread only; its
// tasks never keep it alive.
class SkillStoreViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(qint64 page READ page NOTIFY pageChanged)
    Q_PROPERTY(qint64 pageSize READ pageSize NOTIFY pageSizeChanged)
    Q_PROPERTY(qint64 totalPages READ totalPages NOTIFY pageSizeChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)

public:
    static constexpr qint64 debounceMs = 300;
    static constexpr qint64 initialPageSize = 20;

    explicit SkillStoreViewModel(std::shared_ptr<DaemonClient> client,
                                 platform::Clock &clock = platform::Clock::system(),
                                 QObject *parent = nullptr);
    ~SkillStoreViewModel() override;

    const QString &query() const { return m_query; }
    // Stores the text and (re)starts the countdown to loading page 1, on
    // every assignment, equal or not.
    void setQuery(const QString &text);
    MarketplaceSort sort() const { return m_sort; }
    const QList<MarketplaceEntry> &entries() const { return m_entries; }
    qint64 total() const { return m_total; }
    qint64 page() const { return m_page; }
    qint64 pageSize() const { return m_pageSize; }
    // 1 for no entries or no page size; otherwise whole pages, rounded up.
    qint64 totalPages() const;
    static qint64 totalPages(qint64 total, qint64 pageSize);
    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    const QSet<QString> &installingSlugs() const { return m_installingSlugs; }
    const std::optional<MarketplaceEntryDetail> &selectedDetail() const { return m_selectedDetail; }
    void setSelectedDetail(std::optional<MarketplaceEntryDetail> detail);
    const std::optional<SkillStoreError> &lastError() const { return m_lastError; }
    void setLastError(std::optional<SkillStoreError> error);
    bool hasInstallTask(const QString &slug) const { return m_installTasks.contains(slug); }
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }

    // Cancels the running load and loads `page` (not silent).
    Q_INVOKABLE void loadPage(qint64 page);
    // Loads one page and applies it; a silent fetch shows no loading state
    // and a failed one changes nothing. `token`: the load task's, when it is
    // one.
    QCoro::Task<> fetchPage(qint64 page, bool silent, std::shared_ptr<StoreTaskToken> token = {});
    // Starts installing one listing, cancelling the slug's earlier run.
    Q_INVOKABLE void install(const QString &slug);
    // The person calls the slug's install off: the row reads as not
    // installing at once and the run reports nothing. The engine has no
    // route that stops an install, and it may carry out a request whose
    // client went away, so the request is left to answer: a skill it
    // installed is uninstalled again (unless the slug is being installed
    // anew by then), and the page on show is read again, so that the row
    // shows what the engine holds.
    Q_INVOKABLE void cancelInstall(const QString &slug);
    // The first entry with the slug, and an open detail of it.
    void setInstalled(const QString &slug, bool installed);

Q_SIGNALS:
    void queryChanged();
    void entriesChanged();
    void totalChanged();
    void pageChanged();
    void pageSizeChanged();
    void isLoadingChanged();
    void loadFailedChanged();
    void installingSlugsChanged();
    void selectedDetailChanged();
    void lastErrorChanged();
    void installTasksChanged();
    // A page fetch ended, applied or not (tests wait on it).
    void fetchEnded();
    void installEnded(const QString &slug);
    // The engine installed it, as asked (not withdrawn nor replaced).
    void installSucceeded(const QString &slug);

private:
    struct InstallSlot
    {
        std::shared_ptr<StoreTaskToken> token;
        QUuid id;
        // Aborts the run's request.
        std::shared_ptr<DaemonClient::DataTaskCapturingDelegate> request;
    };
    // Marks the slot's run cancelled and aborts its request.
    static void stop(const InstallSlot &slot);
    static QCoro::Task<>
    runInstall(QPointer<SkillStoreViewModel> self, QString slug, QUuid id, quint64 start,
               std::shared_ptr<StoreTaskToken> token,
               std::shared_ptr<DaemonClient::DataTaskCapturingDelegate> request);
    // After an install: the open detail of the slug read again, then the
    // page on show, silently.
    QCoro::Task<> refreshAfterInstall(QString slug);
    void finishInstall(const QString &slug, const QUuid &id);
    void setEntries(QList<MarketplaceEntry> entries);
    void setTotal(qint64 total);
    void setPage(qint64 page);
    void setPageSize(qint64 size);
    void setLoading(bool loading);
    void setLoadFailed(bool failed);

    std::shared_ptr<DaemonClient> m_client;
    platform::Clock &m_clock;
    QString m_query;
    MarketplaceSort m_sort = MarketplaceSort::downloads;
    QList<MarketplaceEntry> m_entries;
    qint64 m_total = 0;
    qint64 m_page = 1;
    qint64 m_pageSize = initialPageSize;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    QSet<QString> m_installingSlugs;
    std::optional<MarketplaceEntryDetail> m_selectedDetail;
    std::optional<SkillStoreError> m_lastError;
    platform::ScheduledCall m_queryDebounce;
    QHash<QString, InstallSlot> m_installTasks;
    // Installs started by slug, so a called-off run knows whether the slug
    // was installed anew after it.
    QHash<QString, quint64> m_installStarts;
    StoreLoadRunner m_loadTask;
};

} // namespace vantor::app
