#pragma once

#include "app/published/PublishedArtifactPresentation.h"
#include "app/published/PublishedFileActions.h"
#include "app/published/PublishedFileListModel.h"
#include "app/published/PublishedFilePreview.h"
#include "app/published/PublishedFilePreviewKind.h"
#include "app/published/PublishedFilePreviewModel.h"
#include "app/published/PublishedFileQuickLookController.h"
#include "app/published/PublishedFilesViewModel.h"
#include "app/shell/TaskWindowRequest.h"
#include "design/models/OptionListModel.h"

#include <QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The published files page without its drawing: which content state shows,
// the rows and the preview panel's facts, the paging bar, the preview
// panel's width with its resize drag, and the page's operations (select,
// close, the first automatic preview, open the task, delete with its
// confirmation, appear and tear-down). It owns the page's model and the
// preview's web-view loader for the page's whole life. Main thread only;
// its tasks hold it weakly.
class PublishedFilesPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_PROPERTY(vantor::app::PublishedFilesViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(vantor::app::PublishedFilePreviewModel *previewModel READ previewModel CONSTANT)
    Q_PROPERTY(vantor::app::PublishedFileQuickLookController *quickLook READ quickLook CONSTANT)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    // sessionID -> the session's title or undefined.
    Q_PROPERTY(QJSValue sessionTitleLookup READ sessionTitleLookupValue WRITE
                       setSessionTitleLookupValue NOTIFY sessionTitleLookupChanged)
    Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY panelWidthChanged)
    Q_PROPERTY(int contentState READ contentState NOTIFY contentChanged)
    Q_PROPERTY(bool showsPagination READ showsPagination NOTIFY contentChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY contentChanged)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY contentChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY contentChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY contentChanged)
    Q_PROPERTY(QString filterTitle READ filterTitle NOTIFY contentChanged)
    // The filter menu's entries, the current one selected; valued by the
    // filters' raw values.
    Q_PROPERTY(vantor::design::OptionListModel *filterItems READ filterItemRows CONSTANT)
    Q_PROPERTY(QString pageSizeText READ pageSizeText NOTIFY contentChanged)
    // The page-size menu's entries, the current one selected; valued by
    // the sizes.
    Q_PROPERTY(vantor::design::OptionListModel *pageSizeItems READ pageSizeItemRows CONSTANT)
    // The listed files, changed in place as the page, the filter, the
    // search and the files' operations change.
    Q_PROPERTY(vantor::app::PublishedFileListModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(vantor::app::PublishedFilePreview preview READ preview NOTIFY previewChanged)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY panelWidthChanged)
    Q_PROPERTY(bool hasPendingDelete READ hasPendingDelete NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QString pendingDeleteFilename READ pendingDeleteFilename NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QUrl logoUrl READ logoUrl CONSTANT)

public:
    // The content area's states, in the order they are tested.
    enum ContentState { ErrorState, LoadingState, ListState, FilteredEmptyState, EmptyState };
    Q_ENUM(ContentState)

    static constexpr double listMinWidth = 320;
    static constexpr double previewPanelMinWidth = 360;
    static constexpr double previewPanelMaxWidth = 800;
    static constexpr double previewPanelDefaultWidth = 520;
    static inline const QString previewPanelWidthKey =
            QStringLiteral("publishedFiles.previewPanelWidth");

    struct Environment
    {
        // None: the engine client on the engine's port.
        std::optional<DaemonClient> client;
        // None: the standard settings.
        platform::Defaults *defaults = nullptr;
        // None: the shared task window coordinator.
        std::function<void(const TaskWindowRequest &)> openTask;
        // None: the QtWebEngine view.
        PublishedFilePreviewModel::DriverFactory webDriver;
        // The file actions' folders, file manager, opener and clipboard.
        PublishedFileActions::Environment actions;
    };

    explicit PublishedFilesPageState(QObject *parent = nullptr);
    explicit PublishedFilesPageState(Environment env, QObject *parent = nullptr);
    ~PublishedFilesPageState() override;

    PublishedFilesViewModel *viewModel() const { return m_viewModel; }
    PublishedFilePreviewModel *previewModel() const { return m_previewModel; }
    PublishedFileActions *actions() const { return m_actions; }
    PublishedFileQuickLookController *quickLook() const { return m_actions->quickLookController(); }
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);
    QJSValue sessionTitleLookupValue() const { return m_lookupValue; }
    void setSessionTitleLookupValue(const QJSValue &lookup);
    void setSessionTitleLookup(SessionTitleLookup lookup);
    const SessionTitleLookup &sessionTitleLookup() const { return m_lookup; }

    // ---- The panel's width.
    double pageWidth() const { return m_pageWidth; }
    void setPageWidth(double width);
    // The persisted width: 520 when absent, 0 when not a number.
    double storedPanelWidth() const;
    const std::optional<double> &livePanelWidth() const { return m_livePanelWidth; }
    // The largest width the page allows the panel at width W.
    static double allowedMaximum(double pageWidth);
    // The panel's width at W for the live or else the stored width.
    static double panelWidthFor(double pageWidth, std::optional<double> live, double stored);
    double panelWidth() const;
    // The resize handle's four callbacks.
    Q_INVOKABLE double dragOrigin() const;
    Q_INVOKABLE double clampPanelWidth(double width) const;
    Q_INVOKABLE void updatePanelWidth(double width);
    Q_INVOKABLE void commitPreviewPanelWidth();

    // ---- What the page shows.
    int contentState() const;
    // The first state that applies: an error, loading with nothing loaded,
    // the list or nothing matching for a loaded page, and for an empty page
    // nothing matching under a filter or else the empty state.
    static ContentState contentStateFor(bool hasError, bool isLoading, bool hasUploads,
                                        bool hasVisibleRows, bool filterIsAll);
    bool showsPagination() const;
    QString pageText() const;
    bool previousEnabled() const { return m_viewModel->page() >= 1; }
    bool nextEnabled() const { return m_viewModel->hasNextPage(); }
    QString errorMessage() const { return m_viewModel->loadErrorMessage(); }
    QString filterTitle() const;
    QList<design::PickerOption> filterItems() const;
    design::OptionListModel *filterItemRows() { return &m_filterItems; }
    QString pageSizeText() const;
    QList<design::PickerOption> pageSizeItems() const;
    design::OptionListModel *pageSizeItemRows() { return &m_pageSizeItems; }
    const QList<PublishedFileListRow> &rows() const { return m_rows.rows(); }
    PublishedFileListModel *rowsModel() { return &m_rows; }
    bool hasPreview() const { return m_viewModel->previewing().has_value(); }
    PublishedFilePreview preview() const;
    bool hasPendingDelete() const { return m_viewModel->pendingDelete().has_value(); }
    QString pendingDeleteFilename() const;
    QUrl logoUrl() const;
    const QSet<QString> &downloadingIds() const { return m_actions->downloadingIds(); }
    bool didAutoOpenInitialPreview() const { return m_didAutoOpenInitialPreview; }

    // One row's facts (tile, texts, flags), as the row view reads them.
    PublishedFileListRow rowFor(const PublishedUpload &upload, const QDateTime &now) const;
    // A thumbnail address the row may load: http or https only.
    static QUrl thumbnailSource(const std::optional<QString> &thumbnailUrl);
    // "48.2 KB", "1.5 MB", "2.0 GB": 1000-based, never plain bytes.
    static QString formatSize(qint64 bytes);

    // ---- Operations.
    // The page came on screen: the model gets the toast, a first load when
    // nothing (not even an error) is there, then the first automatic preview.
    Q_INVOKABLE void appear();
    QCoro::Task<> appearTask();
    // The page left the screen: the web view goes, the preview closes.
    Q_INVOKABLE void tearDown();
    void autoOpenInitialPreview();
    void select(const PublishedUpload &upload);
    Q_INVOKABLE void select(const QString &id);
    // Up or Down on the row of `id`: the file listed above (`step` -1) or
    // below (1) it is previewed; past either end nothing changes.
    Q_INVOKABLE void selectBeside(const QString &id, int step);
    // Where the file `id` stands in the list, or -1.
    Q_INVOKABLE int rowIndexOf(const QString &id) const;
    Q_INVOKABLE void closePreview();
    // The panel came on screen or shows another file.
    Q_INVOKABLE void loadPreview();
    void openTask(const PublishedUpload &upload);
    Q_INVOKABLE void openTask(const QString &id);
    void requestDelete(const PublishedUpload &upload);
    Q_INVOKABLE void requestDelete(const QString &id);
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void chooseFilter(const QString &raw);
    Q_INVOKABLE void choosePageSize(int size);
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void setSearchText(const QString &text);
    // The file actions of a listed or previewed file.
    Q_INVOKABLE void copyLink(const QString &id);
    Q_INVOKABLE void openInBrowser(const QString &id);
    Q_INVOKABLE void startQuickLook(const QString &id);
    Q_INVOKABLE void revealInFinder(const QString &id);
    Q_INVOKABLE void download(const QString &id);

Q_SIGNALS:
    void toastChanged();
    void contentChanged();
    void sessionTitleLookupChanged();
    void previewChanged();
    void panelWidthChanged();
    void pendingDeleteChanged();
    // An appearing task ran to its end (tests).
    void appearEnded();

private:
    static QCoro::Task<> runAppear(QPointer<PublishedFilesPageState> self,
                                   std::shared_ptr<int> token);
    platform::Defaults &defaults() const;
    std::optional<PublishedUpload> uploadWithID(const QString &id) const;
    void rebuildRows();
    void loadEnded();

    Environment m_env;
    PublishedFilesViewModel *m_viewModel;
    PublishedFilePreviewModel *m_previewModel;
    QPointer<design::ToastManager> m_toast;
    QJSValue m_lookupValue;
    SessionTitleLookup m_lookup;
    double m_pageWidth = 0;
    std::optional<double> m_livePanelWidth;
    PublishedFileActions *m_actions;
    bool m_didAutoOpenInitialPreview = false;
    PublishedFileListModel m_rows;
    design::OptionListModel m_filterItems;
    design::OptionListModel m_pageSizeItems;
    // A new token for every appearance; the tear-down drops it.
    std::shared_ptr<int> m_appearToken;
};

} // namespace vantor::app
