/*
 * Joins the view model, the web preview and the file actions into the state the published files
 * page shows. Changes in the view model or the actions rebuild the rows or are passed on as this
 * class's own signals; user operations go the other way, often by id, looked up and handed to the
 * part that does the work. Appearing loads the list if needed and may open the first visible file;
 * tearing down ends an appearance still waiting. The preview panel's width is kept here too: a
 * live value during a drag, stored on commit, clamped when shown.
 */
#include "app/published/PublishedFilesPageState.h"

#include "app/shell/TaskWindowCoordinator.h"
#include "core/RelativeDate.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/DesignBundle.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/RelativeTimeTicker.h"

#include <QLocale>
#include <QTimer>

#include <cmath>

namespace vantor::app {

VANTOR_DEFINE_LOG(publishedPageLog, "published")

namespace {

// The tile of a file without a usable thumbnail: its symbol and colour name
// ("purple", "blue", "red", "orange" or "secondary").
std::pair<QString, QString> kindTileOf(PublishedFilePreviewKind kind, const QString &contentType)
{
    switch (kind) {
    case PublishedFilePreviewKind::image:
        return {QStringLiteral("photo"), QStringLiteral("purple")};
    case PublishedFilePreviewKind::html:
        return {QStringLiteral("globe"), QStringLiteral("blue")};
    case PublishedFilePreviewKind::pdf:
        return {QStringLiteral("doc.richtext"), QStringLiteral("red")};
    case PublishedFilePreviewKind::unsupported:
        break;
    }
    // Only lower-cased: "TEXT/CSV" is text, " text/plain" is not.
    if (contentType.toLower().startsWith(u"text/"))
        return {QStringLiteral("doc.text"), QStringLiteral("orange")};
    return {QStringLiteral("doc"), QStringLiteral("secondary")};
}

bool isWebURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

PublishedFilesPageState::PublishedFilesPageState(QObject *parent)
    : PublishedFilesPageState(Environment(), parent)
{
}

// The view model, the preview model and the actions are built from m_env, so m_env has to stay
// declared before them: members are initialised in declaration order, and env itself has been
// moved from by then.
PublishedFilesPageState::PublishedFilesPageState(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_viewModel(new PublishedFilesViewModel(m_env.client ? *m_env.client : DaemonClient(), this))
    , m_previewModel(new PublishedFilePreviewModel(m_env.webDriver, this))
    , m_actions(new PublishedFileActions(m_env.actions, this))
{
    connect(m_actions, &PublishedFileActions::downloadingIdsChanged, this,
            &PublishedFilesPageState::rebuildRows);
    PublishedFilesViewModel *model = m_viewModel;
    // The menus' entries follow the content (the current filter and page
    // size, the language of their titles).
    m_filterItems.setRows(filterItems());
    m_pageSizeItems.setRows(pageSizeItems());
    // The first entries are set by hand above because nothing has been emitted yet; from here on
    // each contentChanged replaces them.
    connect(this, &PublishedFilesPageState::contentChanged, this, [this] {
        m_filterItems.setRows(filterItems());
        m_pageSizeItems.setRows(pageSizeItems());
    });
    const auto content = [this] { Q_EMIT contentChanged(); };
    // Rows first: contentState() counts m_rows, so listeners told earlier would judge the new
    // uploads by the old rows.
    connect(model, &PublishedFilesViewModel::uploadsChanged, this, [this] {
        rebuildRows();
        Q_EMIT contentChanged();
    });
    connect(model, &PublishedFilesViewModel::deletingIdsChanged, this,
            &PublishedFilesPageState::rebuildRows);
    // The rows' ages move on while they show.
    connect(&platform::RelativeTimeTicker::shared(), &platform::RelativeTimeTicker::ticked, this,
            &PublishedFilesPageState::rebuildRows);
    connect(model, &PublishedFilesViewModel::previewingChanged, this, [this] {
        rebuildRows();
        Q_EMIT previewChanged();
    });
    connect(model, &PublishedFilesViewModel::isLoadingChanged, this, content);
    connect(model, &PublishedFilesViewModel::loadErrorChanged, this, content);
    connect(model, &PublishedFilesViewModel::pagingChanged, this, content);
    connect(model, &PublishedFilesViewModel::pageSizeChanged, this, content);
    connect(model, &PublishedFilesViewModel::filterChanged, this, content);
    connect(model, &PublishedFilesViewModel::pendingDeleteChanged, this,
            &PublishedFilesPageState::pendingDeleteChanged);
    // After the model has finished its own bookkeeping for the load.
    connect(model, &PublishedFilesViewModel::isLoadingChanged, this,
            &PublishedFilesPageState::loadEnded, Qt::QueuedConnection);
    connect(model, &PublishedFilesViewModel::uploadsChanged, this,
            &PublishedFilesPageState::loadEnded, Qt::QueuedConnection);
    connect(&defaults(), &platform::Defaults::changed, this, [this](const QString &key) {
        if (key == previewPanelWidthKey)
            Q_EMIT panelWidthChanged();
    });
}

PublishedFilesPageState::~PublishedFilesPageState() = default;

platform::Defaults &PublishedFilesPageState::defaults() const
{
    return m_env.defaults ? *m_env.defaults : platform::Defaults::standard();
}

design::ToastManager *PublishedFilesPageState::toast() const
{
    return m_toast.data();
}

void PublishedFilesPageState::setToast(design::ToastManager *toast)
{
    if (m_toast == toast)
        return;
    m_toast = toast;
    // The actions take the toast at once; the view model gets it in runAppear().
    m_actions->setToast(toast);
    Q_EMIT toastChanged();
}

void PublishedFilesPageState::setSessionTitleLookupValue(const QJSValue &lookup)
{
    m_lookupValue = lookup;
    Q_EMIT sessionTitleLookupChanged();
    // A value that cannot be called removes the lookup in force, so titles no longer come from it.
    if (!lookup.isCallable()) {
        setSessionTitleLookup({});
        return;
    }
    setSessionTitleLookup([lookup](const QString &sessionID) -> std::optional<QString> {
        QJSValue function = lookup;
        const QJSValue answer = function.call({QJSValue(sessionID)});
        // Undefined, null or a thrown error, which call() returns as an error object, is not a
        // string and means that no title is known.
        if (answer.isString())
            return answer.toString();
        return std::nullopt;
    });
}

void PublishedFilesPageState::setSessionTitleLookup(SessionTitleLookup lookup)
{
    m_lookup = std::move(lookup);
    // Titles are written into the rows, while preview() looks them up on each read and needs just
    // the signal.
    rebuildRows();
    Q_EMIT previewChanged();
}

// ---- The panel's width.

void PublishedFilesPageState::setPageWidth(double width)
{
    if (qFuzzyCompare(m_pageWidth, width))
        return;
    m_pageWidth = width;
    Q_EMIT panelWidthChanged();
}

double PublishedFilesPageState::storedPanelWidth() const
{
    const platform::Defaults &store = defaults();
    // A missing key alone gives the default width. The result is not clamped, so callers pass it
    // through panelWidthFor() or clampPanelWidth().
    if (!store.contains(previewPanelWidthKey))
        return previewPanelDefaultWidth;
    bool ok = false;
    const double width = store.value(previewPanelWidthKey).toDouble(&ok);
    // Something that is no number reads as no width at all: the narrowest panel.
    return ok && std::isfinite(width) ? width : 0;
}

// The list keeps listMinWidth as long as the page has room for it. On a page too narrow for both
// minimums the inner max picks the panel's own minimum and the list gives way; on a wide page the
// outer min stops at previewPanelMaxWidth.
double PublishedFilesPageState::allowedMaximum(double pageWidth)
{
    return std::min(std::max(previewPanelMinWidth, pageWidth - listMinWidth), previewPanelMaxWidth);
}

// A live width from a drag wins over the stored one. The clamp uses the page width of the moment,
// so narrowing the page shrinks the panel without changing either value, and widening it brings
// the width back.
double PublishedFilesPageState::panelWidthFor(double pageWidth, std::optional<double> live,
                                              double stored)
{
    const double current = live.value_or(stored);
    return std::min(allowedMaximum(pageWidth), std::max(current, previewPanelMinWidth));
}

double PublishedFilesPageState::panelWidth() const
{
    return panelWidthFor(m_pageWidth, m_livePanelWidth, storedPanelWidth());
}

double PublishedFilesPageState::dragOrigin() const
{
    // The persisted width, never the live one.
    return clampPanelWidth(storedPanelWidth());
}

double PublishedFilesPageState::clampPanelWidth(double width) const
{
    return std::min(allowedMaximum(m_pageWidth), std::max(width, previewPanelMinWidth));
}

void PublishedFilesPageState::updatePanelWidth(double width)
{
    if (m_livePanelWidth == width)
        return;
    // Kept as given: the clamp is applied on reading, and the store is written on commit.
    m_livePanelWidth = width;
    Q_EMIT panelWidthChanged();
}

void PublishedFilesPageState::commitPreviewPanelWidth()
{
    if (!m_livePanelWidth)
        return;
    // The live value is cleared before the write, so a listener that answers the store's change
    // already reads the stored width. A commit without any update before it returns above and
    // leaves the store untouched.
    const double width = *std::exchange(m_livePanelWidth, std::nullopt);
    defaults().setValue(previewPanelWidthKey, width);
    Q_EMIT panelWidthChanged();
}

// ---- What the page shows.

int PublishedFilesPageState::contentState() const
{
    const PublishedFilesViewModel &model = *m_viewModel;
    return contentStateFor(model.loadError().has_value(), model.isLoading(),
                           !model.uploads().isEmpty(), m_rows.rowCount() > 0,
                           model.filter() == PublishedFileFilter::all);
}

// The order of the tests decides. An error hides even a list already loaded; loading shows only
// while there are no uploads, so a refresh keeps its rows. With uploads loaded but no visible row,
// as when a search matches nothing, the result is FilteredEmptyState. Without uploads, the filter
// tells an empty page from a filter that found nothing.
PublishedFilesPageState::ContentState
PublishedFilesPageState::contentStateFor(bool hasError, bool isLoading, bool hasUploads,
                                         bool hasVisibleRows, bool filterIsAll)
{
    if (hasError)
        return ErrorState;
    if (isLoading && !hasUploads)
        return LoadingState;
    if (hasUploads)
        return hasVisibleRows ? ListState : FilteredEmptyState;
    // The search text plays no part on an empty page.
    return filterIsAll ? EmptyState : FilteredEmptyState;
}

bool PublishedFilesPageState::showsPagination() const
{
    // An empty page has no paging controls, which is why loadEnded() moves off one while files
    // remain.
    return !m_viewModel->uploads().isEmpty() && !m_viewModel->loadError();
}

QString PublishedFilesPageState::pageText() const
{
    // Pages count from 0 in the view model and from 1 on screen.
    return qtTrId("PublishedFiles.Pagination.CurrentPageFormat").arg(m_viewModel->page() + 1);
}

QString PublishedFilesPageState::filterTitle() const
{
    return PublishedFileFilters::title(m_viewModel->filter());
}

QList<design::PickerOption> PublishedFilesPageState::filterItems() const
{
    QList<design::PickerOption> items;
    for (const PublishedFileFilter filter : PublishedFileFilters::all())
        items.append({.title = PublishedFileFilters::title(filter),
                      .value = PublishedFileFilters::rawValue(filter),
                      .isSelected = filter == m_viewModel->filter()});
    return items;
}

QString PublishedFilesPageState::pageSizeText() const
{
    return qtTrId("PublishedFiles.PageSize.OptionFormat").arg(m_viewModel->pageSize());
}

QList<design::PickerOption> PublishedFilesPageState::pageSizeItems() const
{
    QList<design::PickerOption> items;
    for (const int size : PublishedFilesViewModel::pageSizeOptions)
        items.append({.title = qtTrId("PublishedFiles.PageSize.OptionFormat").arg(size),
                      .value = QString::number(size),
                      .isSelected = size == m_viewModel->pageSize()});
    return items;
}

PublishedFilePreview PublishedFilesPageState::preview() const
{
    const std::optional<PublishedUpload> &upload = m_viewModel->previewing();
    if (!upload)
        return {};
    const PublishedArtifactPresentation presentation =
            PublishedArtifactPresentation::make(*upload, m_lookup);
    const PublishedFilePreviewKind kind = PublishedFilePreviewKinds::from(*upload);
    PublishedFilePreview preview;
    preview.id = upload->id;
    preview.url = upload->url;
    preview.filename = upload->filename;
    preview.displayTitle = presentation.displayTitle;
    preview.typeLabel = presentation.typeLabel;
    // A missing agent and one with an empty name both give an empty string; hasAgent tells them
    // apart.
    preview.agentName = presentation.agentName.value_or(QString());
    preview.hasAgent = presentation.agentName.has_value();
    preview.hasSession = presentation.sessionID.has_value();
    preview.dateText = QLocale().toString(upload->createdAt.toLocalTime(), QLocale::ShortFormat);
    preview.kind = PublishedFilePreviewKinds::rawValue(kind);
    preview.isSupported = kind != PublishedFilePreviewKind::unsupported;
    return preview;
}

QString PublishedFilesPageState::pendingDeleteFilename() const
{
    const std::optional<PublishedUpload> &upload = m_viewModel->pendingDelete();
    return upload ? upload->filename : QString();
}

QUrl PublishedFilesPageState::logoUrl() const
{
    return design::DesignBundle::imageUrl(QStringLiteral("AppLogo"));
}

QUrl PublishedFilesPageState::thumbnailSource(const std::optional<QString> &thumbnailUrl)
{
    if (!thumbnailUrl || thumbnailUrl->isEmpty())
        return {};
    const QUrl url(*thumbnailUrl, QUrl::StrictMode);
    // Only the web: a thumbnail of any other scheme would read local files
    // or resources on an address the cloud chose.
    return isWebURL(url) ? url : QUrl();
}

QString PublishedFilesPageState::formatSize(qint64 bytes)
{
    // One formatter for every row, made on first use.
    static const QLocale locale;
    // Units are powers of 1000, and a negative size counts as 0. 1500000 bytes read as 1.5 MB and
    // 500 as 0.5 KB. The unit is chosen before rounding, so 999999 bytes stay in KB and round to a
    // thousand of them.
    const double value = double(std::max<qint64>(bytes, 0));
    if (value < 1e6)
        return locale.toString(value / 1e3, 'f', 1) + QStringLiteral(" KB");
    if (value < 1e9)
        return locale.toString(value / 1e6, 'f', 1) + QStringLiteral(" MB");
    return locale.toString(value / 1e9, 'f', 1) + QStringLiteral(" GB");
}

PublishedFileListRow PublishedFilesPageState::rowFor(const PublishedUpload &upload,
                                                     const QDateTime &now) const
{
    const PublishedArtifactPresentation presentation =
            PublishedArtifactPresentation::make(upload, m_lookup);
    const PublishedFilePreviewKind kind = PublishedFilePreviewKinds::from(upload);
    const QUrl thumbnail = thumbnailSource(upload.thumbnailUrl);

    // A shared session shows the logo even when it has a thumbnail. An image whose thumbnail
    // address was refused keeps the kind tile, so symbol and colour are filled in for each row.
    QString tile = QStringLiteral("kind");
    if (upload.kind == QStringLiteral("session_share"))
        tile = QStringLiteral("logo");
    else if (kind == PublishedFilePreviewKind::image && !thumbnail.isEmpty())
        tile = QStringLiteral("thumbnail");
    const auto [symbol, colorName] = kindTileOf(kind, upload.contentType);

    const bool deleting = m_viewModel->deletingIds().contains(upload.id);
    const bool downloading = m_actions->downloadingIds().contains(upload.id);
    QString note;
    // A file can be in both sets; the note then tells of the removal.
    if (deleting)
        note = qtTrId("PublishedFiles.Row.Removing");
    else if (downloading)
        note = qtTrId("PublishedFiles.Row.Downloading");
    const std::optional<PublishedUpload> &previewing = m_viewModel->previewing();

    PublishedFileListRow row;
    row.id = upload.id;
    row.displayTitle = presentation.displayTitle;
    row.typeLabel = presentation.typeLabel;
    row.sizeText = formatSize(upload.size);
    row.ageText = RelativeDate::format(upload.createdAt, now);
    row.agentName = presentation.agentName.value_or(QString());
    row.hasAgent = presentation.agentName.has_value();
    row.hasSession = presentation.sessionID.has_value();
    row.tile = tile;
    row.tileSymbol = symbol;
    row.tileColor = colorName;
    row.thumbnailUrl = thumbnail;
    row.isDeleting = deleting;
    row.isDownloading = downloading;
    row.isSelected = previewing && previewing->id == upload.id;
    row.note = note;
    row.showsDownload = kind == PublishedFilePreviewKind::unsupported;
    return row;
}

void PublishedFilesPageState::rebuildRows()
{
    // One moment for the whole pass, so files of the same age get the same text.
    const QDateTime now = QDateTime::currentDateTime();
    QList<PublishedFileListRow> rows;
    for (const PublishedUpload &upload : m_viewModel->visibleUploads())
        rows.append(rowFor(upload, now));
    m_rows.setRows(std::move(rows));
}

std::optional<PublishedUpload> PublishedFilesPageState::uploadWithID(const QString &id) const
{
    for (const PublishedUpload &upload : m_viewModel->uploads()) {
        if (upload.id == id)
            return upload;
    }
    // The previewed file may have left the loaded page, for example after paging, while the
    // operations of its panel still have to find it.
    if (const auto &previewing = m_viewModel->previewing(); previewing && previewing->id == id)
        return previewing;
    return std::nullopt;
}

// ---- Operations.

void PublishedFilesPageState::appear()
{
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    appearTask();
}

QCoro::Task<> PublishedFilesPageState::appearTask()
{
    // Each appearance gets its own token, which replaces the last. The coroutine holds a shared
    // copy, so the old address cannot be reused for a later token and the comparison after the
    // wait stays reliable.
    m_appearToken = std::make_shared<int>(0);
    return runAppear(this, m_appearToken);
}

QCoro::Task<> PublishedFilesPageState::runAppear(QPointer<PublishedFilesPageState> self,
                                                 std::shared_ptr<int> token)
{
    self->m_viewModel->setToast(self->toast());
    self->m_actions->setToast(self->toast());
    PublishedFilesViewModel *model = self->m_viewModel;
    // Coming back to a list already loaded requests nothing, and an earlier error is left for
    // retry(); both go straight on to the step after the wait.
    if (model->uploads().isEmpty() && !model->loadError()) {
        QCoro::Task<> loading = model->load(false);
        co_await std::move(loading);
    }
    // Torn down (or shown again) meanwhile: this appearance is over.
    if (!self || self->m_appearToken != token)
        co_return;
    self->autoOpenInitialPreview();
    Q_EMIT self->appearEnded();
}

void PublishedFilesPageState::tearDown()
{
    // Done first, so that an appearance still waiting for its load finds another token and does
    // not open a preview on a page that is gone.
    m_appearToken.reset();
    m_previewModel->teardown();
    m_viewModel->setPreviewing(std::nullopt);
    m_actions->tearDown();
}

void PublishedFilesPageState::autoOpenInitialPreview()
{
    // Opens a file at most once in the life of this object: tearDown() does not reset the flag.
    // The flag is set just before a file is opened, so an empty list leaves the chance to a later
    // appearance, and a file picked during the load is not replaced.
    if (m_didAutoOpenInitialPreview || m_viewModel->previewing())
        return;
    const QList<PublishedUpload> visible = m_viewModel->visibleUploads();
    if (visible.isEmpty())
        return;
    m_didAutoOpenInitialPreview = true;
    select(visible.constFirst());
}

void PublishedFilesPageState::select(const PublishedUpload &upload)
{
    // This records the choice; loadPreview() is what hands the address to the web view.
    m_viewModel->setPreviewing(upload);
    // Whatever the web view still shows of the previous file goes at once.
    if (PublishedFilePreviewKinds::from(upload) == PublishedFilePreviewKind::unsupported)
        m_previewModel->stop();
}

void PublishedFilesPageState::select(const QString &id)
{
    if (const auto upload = uploadWithID(id))
        select(*upload);
}

int PublishedFilesPageState::rowIndexOf(const QString &id) const
{
    const QList<PublishedFileListRow> &list = rows();
    for (qsizetype at = 0; at < list.size(); ++at) {
        if (list.at(at).id == id)
            return int(at);
    }
    return -1;
}

void PublishedFilesPageState::selectBeside(const QString &id, int step)
{
    const int at = rowIndexOf(id);
    const int next = at + step;
    // An id not among the rows gives -1, and a step of 1 would then make next 0 and pick the first
    // row; the test on at prevents that. Past either end nothing is selected, so there is no
    // wrapping round.
    if (at >= 0 && next >= 0 && next < rows().size())
        select(rows().at(next).id);
}

void PublishedFilesPageState::closePreview()
{
    m_previewModel->stop();
    m_viewModel->setPreviewing(std::nullopt);
}

void PublishedFilesPageState::loadPreview()
{
    const std::optional<PublishedUpload> &upload = m_viewModel->previewing();
    if (!upload)
        return;
    const QUrl url(upload->url, QUrl::StrictMode);
    const bool supported =
            PublishedFilePreviewKinds::from(*upload) != PublishedFilePreviewKind::unsupported;
    if (supported && isWebURL(url))
        m_previewModel->load(url);
    else if (supported)
        // The view stays on screen for this kind: it must not go on showing
        // the previous file under this one's header.
        m_previewModel->stopAndBlank();
    else
        m_previewModel->stop();
}

void PublishedFilesPageState::openTask(const PublishedUpload &upload)
{
    const PublishedArtifactPresentation presentation = PublishedArtifactPresentation::make(upload);
    if (!presentation.sessionID)
        return;
    const TaskWindowRequest request = TaskWindowRequest::resumeSession(
            *presentation.sessionID, SessionScope::fromAgent(presentation.agentName));
    if (m_env.openTask)
        m_env.openTask(request);
    else
        TaskWindowCoordinator::shared().open(request);
}

void PublishedFilesPageState::openTask(const QString &id)
{
    if (const auto upload = uploadWithID(id))
        openTask(*upload);
}

void PublishedFilesPageState::requestDelete(const PublishedUpload &upload)
{
    // The preview stops as soon as removal is asked for, before the user has answered;
    // confirmDelete() or cancelDelete() settles the request.
    if (const auto &previewing = m_viewModel->previewing();
        previewing && previewing->id == upload.id)
        m_previewModel->stop();
    m_viewModel->requestDelete(upload);
}

void PublishedFilesPageState::requestDelete(const QString &id)
{
    if (const auto upload = uploadWithID(id))
        requestDelete(*upload);
}

void PublishedFilesPageState::cancelDelete()
{
    m_viewModel->setPendingDelete(std::nullopt);
}

void PublishedFilesPageState::confirmDelete()
{
    m_viewModel->confirmDelete();
}

void PublishedFilesPageState::chooseFilter(const QString &raw)
{
    if (const auto filter = PublishedFileFilters::fromRawValue(raw))
        m_viewModel->setFilter(*filter);
}

void PublishedFilesPageState::choosePageSize(int size)
{
    m_viewModel->setPageSize(size);
}

void PublishedFilesPageState::previousPage()
{
    m_viewModel->goToPage(m_viewModel->page() - 1);
}

void PublishedFilesPageState::nextPage()
{
    m_viewModel->goToPage(m_viewModel->page() + 1);
}

void PublishedFilesPageState::retry()
{
    m_viewModel->load(false);
}

void PublishedFilesPageState::setSearchText(const QString &text)
{
    m_viewModel->setSearchQuery(text);
}

void PublishedFilesPageState::loadEnded()
{
    // A later page that came back empty while files remain (the last ones
    // of it deleted, here or elsewhere) would leave the user on a page
    // without rows or paging: go to the last page that holds files.
    const PublishedFilesViewModel &model = *m_viewModel;
    // A running load or deletion means that the counts are not final yet. Page 0 and a total of 0
    // are left alone, since there is no earlier page with files to go to.
    if (model.hasLoadTask() || !model.deletingIds().isEmpty() || model.loadError()
        || !model.uploads().isEmpty() || model.page() <= 0 || model.totalCount() <= 0)
        return;
    // With 40 files at 20 a page and page 2 empty, (40 - 1) / 20 is 1, so page 1 is opened. With
    // 41 files the result is 2, the present page, and the test below keeps it from being requested
    // over and over.
    const int lastPage = int((model.totalCount() - 1) / model.pageSize());
    if (lastPage < model.page())
        m_viewModel->goToPage(lastPage);
}

void PublishedFilesPageState::copyLink(const QString &id)
{
    // An id that matches no known file is ignored, here and in the operations below.
    if (const auto upload = uploadWithID(id))
        m_actions->copyLink(*upload);
}

void PublishedFilesPageState::openInBrowser(const QString &id)
{
    if (const auto upload = uploadWithID(id))
        m_actions->openInBrowser(*upload);
}

void PublishedFilesPageState::startQuickLook(const QString &id)
{
    if (const auto upload = uploadWithID(id))
        m_actions->startQuickLook(*upload);
}

void PublishedFilesPageState::revealInFinder(const QString &id)
{
    if (const auto upload = uploadWithID(id))
        m_actions->revealInFileManager(*upload);
}

void PublishedFilesPageState::download(const QString &id)
{
    // The start and end of a download come back through downloadingIdsChanged, which rebuilds the
    // rows with or without the note.
    if (const auto upload = uploadWithID(id))
        m_actions->download(*upload);
}

} // namespace vantor::app
