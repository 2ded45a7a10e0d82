#pragma once

#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/UploadRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

namespace vantor::app {

// What the published files page offers to narrow the list by, in the order
// the filter menu shows them. `sessionShare` and `other` are asked of the
// engine; `html`, `image` and `pdf` only narrow the page already loaded.
enum class PublishedFileFilter { all, sessionShare, html, image, pdf, other };

namespace PublishedFileFilters {
// All six, in menu order.
QList<PublishedFileFilter> all();
// The identifier: "all", "sessionShare", "html", "image", "pdf", "other".
QString rawValue(PublishedFileFilter filter);
std::optional<PublishedFileFilter> fromRawValue(QStringView raw);
// The menu label in the current language.
QString title(PublishedFileFilter filter);
// The engine's "kind" query, none for the local filters and `all`.
std::optional<QString> kindQuery(PublishedFileFilter filter);
// The lower-case content-type prefix of a local filter.
std::optional<QString> contentTypePrefix(PublishedFileFilter filter);
} // namespace PublishedFileFilters

// Why a visible load failed. Equal by case and message.
class PublishedFilesLoadError
{
public:
    enum class Case { generic, unauthorized, cloudNotConfigured, cloudUnavailable };

    static PublishedFilesLoadError generic(QString message) { return {Case::generic, message}; }
    static PublishedFilesLoadError of(Case errorCase) { return {errorCase, {}}; }
    // 401 unauthorized; 503 "not configured" (any letter case) or otherwise
    // unavailable; any other refusal generic with the engine's words; any
    // other failure generic with its description.
    static PublishedFilesLoadError from(const std::exception_ptr &failure);

    Case errorCase() const { return m_case; }
    const QString &text() const { return m_text; }
    // The text of the page's error view, in the current language.
    QString message() const;

    bool operator==(const PublishedFilesLoadError &) const = default;

private:
    PublishedFilesLoadError(Case errorCase, QString text)
        : m_case(errorCase)
        , m_text(std::move(text))
    {
    }
    Case m_case;
    QString m_text;
};

// The published files page's model: one page of what agents published, the
// engine's total, paging, filter and search, the load error, the previewed
// upload and the deletions under way. At most one load is current; one that
// was replaced applies nothing. Main thread only; its tasks hold it weakly.
class PublishedFilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the published files page")
    Q_PROPERTY(qint64 totalCount READ totalCount NOTIFY totalCountChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString loadErrorMessage READ loadErrorMessage NOTIFY loadErrorChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY pageSizeChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QString filter READ filterRawValue NOTIFY filterChanged)
    Q_PROPERTY(bool hasNextPage READ hasNextPage NOTIFY pagingChanged)

public:
    static constexpr std::array<int, 3> pageSizeOptions {20, 50, 100};

    // A model with its own engine client on the engine endpoint.
    explicit PublishedFilesViewModel(QObject *parent = nullptr);
    explicit PublishedFilesViewModel(DaemonClient client, QObject *parent = nullptr);

    const QList<PublishedUpload> &uploads() const { return m_uploads; }
    qint64 totalCount() const { return m_totalCount; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<PublishedFilesLoadError> &loadError() const { return m_loadError; }
    QString loadErrorMessage() const { return m_loadError ? m_loadError->message() : QString(); }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    const QString &searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    PublishedFileFilter filter() const { return m_filter; }
    QString filterRawValue() const { return PublishedFileFilters::rawValue(m_filter); }
    const std::optional<PublishedUpload> &pendingDelete() const { return m_pendingDelete; }
    void setPendingDelete(std::optional<PublishedUpload> upload);
    const QSet<QString> &deletingIds() const { return m_deletingIds; }
    const std::optional<PublishedUpload> &previewing() const { return m_previewing; }
    void setPreviewing(std::optional<PublishedUpload> upload);
    // Where toasts go; none shows none.
    void setToast(design::ToastManager *toast) { m_toast = toast; }
    bool hasLoadTask() const { return m_loadID.has_value(); }

    // Replaces the current load; returns when this one has ended. Never throws.
    QCoro::Task<> load(bool silent = false);
    // The rows the page shows: the page's uploads whose file name holds the
    // search text (any letter case) and whose type fits a local filter.
    QList<PublishedUpload> visibleUploads() const;
    static QList<PublishedUpload> filterUploads(const QList<PublishedUpload> &uploads,
                                                const QString &searchQuery,
                                                PublishedFileFilter filter);
    // Loads page 0 only when the engine's kind query changes.
    QCoro::Task<> setFilter(PublishedFileFilter filter);
    // 20, 50 or 100; page 0 of the new size.
    QCoro::Task<> setPageSize(int size);
    // A negative page is page 0.
    QCoro::Task<> goToPage(int page);
    bool hasNextPage() const;
    // Closes the preview of the same upload and asks for confirmation.
    void requestDelete(const PublishedUpload &upload);
    // Deletes the pending upload at once from the list and then in the
    // engine; a refusal puts it back where it was.
    QCoro::Task<> confirmDelete();

    // The text of a failed deletion's toast.
    static QString deleteErrorMessage(const std::exception_ptr &failure);
    // The deletion toast's minutes: the seconds divided by 60, rounded up,
    // at least 1.
    static qint64 evictionMinutes(qint64 seconds);

    Q_INVOKABLE void startLoad() { load(false); }
    Q_INVOKABLE void startGoToPage(int page) { goToPage(page); }

Q_SIGNALS:
    void uploadsChanged();
    void totalCountChanged();
    void isLoadingChanged();
    void loadErrorChanged();
    void pageChanged();
    void pageSizeChanged();
    void searchQueryChanged();
    void filterChanged();
    void pagingChanged();
    void pendingDeleteChanged();
    void deletingIdsChanged();
    void previewingChanged();

private:
    static QCoro::Task<> runLoad(QPointer<PublishedFilesViewModel> self, bool silent, QUuid id);
    void finishLoad(bool silent, const QUuid &id);
    bool isCurrentLoad(const QUuid &id) const { return m_loadID == id; }
    void setUploads(QList<PublishedUpload> uploads);
    void setTotalCount(qint64 count);
    void setIsLoading(bool loading);
    void setLoadError(std::optional<PublishedFilesLoadError> error);
    void setPage(int page);
    void setDeleting(const QString &id, bool deleting);

    DaemonClient m_client;
    QList<PublishedUpload> m_uploads;
    qint64 m_totalCount = 0;
    bool m_isLoading = false;
    std::optional<PublishedFilesLoadError> m_loadError;
    int m_page = 0;
    int m_pageSize = 20;
    QString m_searchQuery;
    PublishedFileFilter m_filter = PublishedFileFilter::all;
    std::optional<PublishedUpload> m_pendingDelete;
    QSet<QString> m_deletingIds;
    std::optional<PublishedUpload> m_previewing;
    std::optional<QUuid> m_loadID;
    QPointer<design::ToastManager> m_toast;
};

} // namespace vantor::app
