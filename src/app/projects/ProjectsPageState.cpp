/*
 * Holds the state behind the projects page: which project is selected, edited or about to be
 * deleted, and what the search leaves visible. Store and appearance signals come in, are turned
 * into the page's own signals, and rowsChanged refills the row model. Choosing another project
 * passes through requestSelection(), which holds the choice while unsaved edits are open; the
 * alert's answer or the end of a save then settles it. Coroutines watch the page through weak
 * pointers, since it may be destroyed while they wait.
 */
#include "app/projects/ProjectsPageState.h"
#include "app/projects/ProjectEditor.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/RelativeDate.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/DaemonClientError.h"
#include "platform/RelativeTimeTicker.h"

#include <QLocale>

namespace vantor::app {

namespace {

// Keeps the order, so comparing two results also notices a reorder.
QStringList idsOf(const QList<ProjectEntity> &projects)
{
    QStringList ids;
    ids.reserve(projects.size());
    for (const ProjectEntity &project : projects)
        ids.append(project.id);
    return ids;
}

} // namespace

ProjectsPageState::ProjectsPageState(QObject *parent)
    : ProjectsPageState(Environment {}, parent)
{
}

ProjectsPageState::ProjectsPageState(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    ProjectsStore *s = store();
    // Taken before the signals are connected, so the first change is compared with what the store
    // held at construction.
    m_lastProjectIDs = idsOf(s->projects());
    m_lastContentState = contentState();
    connect(s, &ProjectsStore::projectsChanged, this, &ProjectsPageState::storeProjectsChanged);
    // Emits even when the number stays the same: two failures in a row both give 4, yet their
    // messages can differ.
    auto contentMayChange = [this] {
        const int state = contentState();
        // The phase and support feed only what is shown, not the list.
        m_lastContentState = state;
        Q_EMIT contentStateChanged();
    };
    connect(s, &ProjectsStore::catalogPhaseChanged, this, contentMayChange);
    connect(s, &ProjectsStore::isSupportedChanged, this, contentMayChange);
    ProjectAppearanceStore *look = appearance();
    connect(look, &ProjectAppearanceStore::iconNamesChanged, this, &ProjectsPageState::rowsChanged);
    // Colors feed the selected project's details as well as the rows, so both signals go out; an
    // icon change above emits only rowsChanged.
    connect(look, &ProjectAppearanceStore::customColorsChanged, this, [this] {
        Q_EMIT rowsChanged();
        Q_EMIT selectionChanged();
    });
    // Every rowsChanged rebuilds the model's rows, so the code that changes a row's input only has
    // to emit the signal.
    connect(this, &ProjectsPageState::rowsChanged, this,
            [this] { m_rowsModel.setRows(rowList()); });
    // The rows' "updated 5 minutes ago" moves on while they show.
    connect(&platform::RelativeTimeTicker::shared(), &platform::RelativeTimeTicker::ticked, this,
            [this] { m_rowsModel.setRows(rowList()); });
    // Nothing has emitted rowsChanged yet, so the first fill is made by hand.
    m_rowsModel.setRows(rowList());
}

ProjectsPageState::~ProjectsPageState() = default;

ProjectsStore *ProjectsPageState::store() const
{
    // An injected store takes the place of the shared one; the appearance store below works the
    // same way.
    return m_env.store ? m_env.store : &ProjectsStore::shared();
}

ProjectAppearanceStore *ProjectsPageState::appearance() const
{
    return m_env.appearance ? m_env.appearance : &ProjectAppearanceStore::shared();
}

DaemonChatViewModel *ProjectsPageState::daemonViewModel() const
{
    return m_daemonViewModel.data();
}

void ProjectsPageState::setDaemonViewModel(DaemonChatViewModel *model)
{
    if (model == m_daemonViewModel)
        return;
    m_daemonViewModel = model;
    Q_EMIT daemonViewModelChanged();
}

design::ToastManager *ProjectsPageState::toast() const
{
    return m_toast.data();
}

void ProjectsPageState::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

void ProjectsPageState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    // Only the rows follow the search. The selected project stays selected even when the search
    // hides it.
    m_searchText = text;
    Q_EMIT searchTextChanged();
    Q_EMIT rowsChanged();
}

void ProjectsPageState::setAddingNew(bool adding)
{
    if (adding == m_isAddingNew)
        return;
    m_isAddingNew = adding;
    Q_EMIT isAddingNewChanged();
}

QString ProjectsPageState::deleteMessage() const
{
    if (!m_deleteTarget)
        return {};
    return qtTrId("Projects.Delete.Message").arg(m_deleteTarget->name);
}

QList<ProjectEntity> ProjectsPageState::filterProjects(const QList<ProjectEntity> &projects,
                                                       const QString &search)
{
    // Spaces around the query do not count: " web " finds "Website". A query of spaces alone keeps
    // every project.
    const QString query = search.trimmed();
    if (query.isEmpty())
        return projects;
    QList<ProjectEntity> kept;
    for (const ProjectEntity &project : projects) {
        if (project.name.contains(query, Qt::CaseInsensitive)
            || project.description.contains(query, Qt::CaseInsensitive))
            kept.append(project);
    }
    return kept;
}

QList<ProjectEntity> ProjectsPageState::filteredProjects() const
{
    return filterProjects(store()->projects(), m_searchText);
}

QStringList ProjectsPageState::visibleProjectIDs() const
{
    return idsOf(filteredProjects());
}

std::optional<ProjectEntity> ProjectsPageState::selectedProject() const
{
    // The result is also empty when the store no longer knows the selected id, so callers must
    // check it.
    if (!m_selectedProjectID)
        return std::nullopt;
    return store()->project(*m_selectedProjectID);
}

bool ProjectsPageState::isCatalogReady() const
{
    // Projects already at hand count as ready, even while a refresh runs or after it failed.
    const ProjectsStore *s = store();
    return s->isSupported()
            && (!s->projects().isEmpty()
                || s->catalogPhase().kind() == ProjectsCatalogPhase::Kind::loaded);
}

int ProjectsPageState::contentState() const
{
    // 0 is unsupported, 1 has projects, 2 is waiting, 3 is loaded but empty and 4 is failed.
    // Projects win over the phase: with five listed and a failed refresh the state is 1, not 4.
    const ProjectsStore *s = store();
    if (!s->isSupported())
        return 0;
    if (!s->projects().isEmpty())
        return 1;
    switch (s->catalogPhase().kind()) {
    case ProjectsCatalogPhase::Kind::idle:
    case ProjectsCatalogPhase::Kind::loading:
        return 2;
    case ProjectsCatalogPhase::Kind::loaded:
        return 3;
    case ProjectsCatalogPhase::Kind::failed:
        return 4;
    }
    return 2;
}

QString ProjectsPageState::failureMessage() const
{
    const ProjectsStore *s = store();
    const ProjectsCatalogPhase &phase = s->catalogPhase();
    if (phase.kind() != ProjectsCatalogPhase::Kind::failed)
        return QString();
    // The engine's own reason when it gave one ("disk full"), not the
    // wire's "Daemon error (500): " before it.
    if (const std::exception_ptr failure = s->lastFailure()) {
        // An exception_ptr can only be inspected by throwing it again. Any other kind of error, or
        // a blank text, falls through to the phase's message.
        try {
            std::rethrow_exception(failure);
        } catch (const DaemonClientError &error) {
            if (error.errorCase() == DaemonClientError::Case::serverError
                && !error.text().trimmed().isEmpty())
                return error.text().trimmed();
        } catch (...) {
        }
    }
    return phase.message();
}

QList<ProjectListRow> ProjectsPageState::rowList() const
{
    const ProjectAppearanceStore *look = appearance();
    // One moment is used for all rows, so equal update times read the same.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ProjectListRow> list;
    for (const ProjectEntity &project : filteredProjects()) {
        list.append({
                .id = project.id,
                .name = project.name,
                .description = project.description,
                .chatCount = qtTrId("Projects.Card.ChatCount", int(project.sessionCount)),
                .updated = project.updatedAt.isValid()
                        ? RelativeDate::format(project.updatedAt, now)
                        : QString(),
                .tint = look->color(project.id, project.color),
                .glyph = ProjectIcons::glyph(look->icon(project.id)),
                .isSelected = m_selectedProjectID == project.id,
        });
    }
    return list;
}

ProjectDetailState ProjectsPageState::selectedProjectForView() const
{
    // With no selected project the view gets a default-made state instead of an optional.
    const auto project = selectedProject();
    return project ? ProjectDetailState::of(*project, *appearance()) : ProjectDetailState {};
}

bool ProjectsPageState::showsInlineEditor() const
{
    // The editor shows only while the edited project is also the selected one and still in the
    // store.
    const auto project = selectedProject();
    return project && m_editingProjectID == project->id;
}

bool ProjectsPageState::showsEditButton() const
{
    return isCatalogReady() && !m_editingProjectID && selectedProject().has_value();
}

void ProjectsPageState::start()
{
    // Selection and kept edit are settled before the refresh, from what the store already holds,
    // and again after it. The kept edit comes second because it may replace the selection just
    // made.
    ensureSelection();
    reopenKeptEdit();
    // A new token drops the previous one, so an earlier start that is still waiting ends without
    // touching the page.
    m_startToken = std::make_shared<int>(0);
    runStart(this, m_startToken);
}

void ProjectsPageState::stop()
{
    // The refresh itself is not cancelled; only the steps after it are skipped.
    m_startToken.reset();
}

QCoro::Task<> ProjectsPageState::runStart(QPointer<ProjectsPageState> self,
                                          std::shared_ptr<int> token)
{
    // The coroutine gives up its own share of the token, leaving the page as the owner. Otherwise
    // the token could never expire while the refresh runs.
    std::weak_ptr<int> alive = token;
    token.reset();
    if (!self)
        co_return;
    QPointer<ProjectsStore> store = self->store();
    QCoro::Task<> refreshing = store->refresh();
    co_await refreshing;
    if (!self || alive.expired())
        co_return;
    self->ensureSelection();
    self->reopenKeptEdit();
    Q_EMIT self->startEnded();
}

void ProjectsPageState::retry()
{
    // Needs no follow-up of its own: the outcome reaches the page through the store signals
    // connected in the constructor.
    runRefresh(store());
}

QCoro::Task<> ProjectsPageState::runRefresh(QPointer<ProjectsStore> store)
{
    if (!store)
        co_return;
    QCoro::Task<> refreshing = store->refresh();
    co_await refreshing;
}

void ProjectsPageState::storeProjectsChanged()
{
    const QStringList ids = idsOf(store()->projects());
    // Emitted even when the ids are the same, because a rename or a new description changes what
    // the rows and details show.
    Q_EMIT rowsChanged();
    Q_EMIT selectionChanged();
    if (contentState() != m_lastContentState) {
        m_lastContentState = contentState();
        Q_EMIT contentStateChanged();
    }
    // A rename stops here; an added, removed or moved project goes on to have the selection and
    // editor checked.
    if (ids == m_lastProjectIDs)
        return;
    m_lastProjectIDs = ids;
    handleProjectIDsChange(ids);
}

void ProjectsPageState::ensureSelection()
{
    // An existing selection is left alone. Otherwise the first visible project is taken, or the
    // first of all when the search hides every one; an empty store leaves none.
    if (m_selectedProjectID)
        return;
    const QList<ProjectEntity> visible = filteredProjects();
    if (!visible.isEmpty()) {
        setSelectedProjectID(visible.first().id);
        return;
    }
    const QList<ProjectEntity> &all = store()->projects();
    setSelectedProjectID(all.isEmpty() ? std::nullopt : std::optional<QString>(all.first().id));
}

void ProjectsPageState::requestSelection(const QString &id)
{
    if (m_selectedProjectID == id)
        return;
    // Unsaved edits hold the request back; a clean editor is simply closed.
    if (m_editingProjectID && m_editorIsDirty) {
        holdSelection(id);
        return;
    }
    setEditing(std::nullopt, false);
    setSelectedProjectID(id);
}

// An edit the engine refused after the person had left the page comes back
// as they left it: the project selected, its editor open on what they typed,
// with the refusal.
void ProjectsPageState::reopenKeptEdit()
{
    if (m_editingProjectID)
        return;
    // The first kept edit whose project the store knows is opened. It is marked dirty, so choosing
    // another project asks before dropping it.
    for (const QString &id : ProjectEditor::keptEditProjectIDs()) {
        if (!store()->project(id))
            continue;
        setSelectedProjectID(id);
        setEditing(id, true);
        return;
    }
}

void ProjectsPageState::holdSelection(const QString &id)
{
    // The wish is remembered first, then waits on one of two things. During a save no alert
    // appears: success selects the project in inlineEditorClosed(), and refusal brings the alert
    // in inlineEditorSavingChanged(). Otherwise the alert is shown now.
    setPendingSelectionID(id);
    if (m_editorIsSaving) {
        m_selectionAfterSave = true;
        return;
    }
    setShowUnsavedAlert(true);
}

void ProjectsPageState::beginEditing(const QString &id)
{
    // An empty id means the project already selected, while an id the store does not know does
    // nothing.
    if (id.isEmpty()) {
        beginEditing(std::optional<ProjectEntity>());
        return;
    }
    if (const auto project = store()->project(id))
        beginEditing(project);
}

void ProjectsPageState::beginEditing(const std::optional<ProjectEntity> &project)
{
    if (project && m_selectedProjectID != project->id) {
        if (m_editingProjectID && m_editorIsDirty) {
            // After "Discard" the project is selected, not opened.
            holdSelection(project->id);
            return;
        }
        // The old editor is closed before the selection moves, so the two never point at different
        // projects during the switch.
        setEditing(std::nullopt, false);
        setSelectedProjectID(project->id);
    }
    const std::optional<QString> id =
            project ? std::optional<QString>(project->id) : m_selectedProjectID;
    if (!id)
        return;
    setEditing(id, false);
}

void ProjectsPageState::moveSelection(int offset)
{
    const QStringList ids = visibleProjectIDs();
    if (ids.isEmpty())
        return;
    const qsizetype count = ids.size();
    // With A, B, C visible and B selected, an offset of 5 gives 6, clamped to 2, so C. If the
    // selection is hidden or absent, a positive offset starts at the first project and any other
    // at the last.
    const qsizetype found = m_selectedProjectID ? ids.indexOf(*m_selectedProjectID) : -1;
    qsizetype next = 0;
    if (found >= 0)
        next = std::clamp<qsizetype>(found + offset, 0, count - 1);
    else
        next = offset > 0 ? 0 : count - 1;
    // Goes through the same guard as a click, so moving away also respects unsaved edits.
    requestSelection(ids[next]);
}

void ProjectsPageState::handleProjectIDsChange(const QStringList &ids)
{
    // An editor whose project is gone closes without asking, even when dirty. The lost selection
    // is then cleared, because ensureSelection() only acts when there is none.
    if (m_editingProjectID && !ids.contains(*m_editingProjectID))
        setEditing(std::nullopt, false);
    if (m_selectedProjectID && !ids.contains(*m_selectedProjectID))
        setSelectedProjectID(std::nullopt);
    ensureSelection();
}

void ProjectsPageState::discardChanges()
{
    setShowUnsavedAlert(false);
    m_selectionAfterSave = false;
    // The editor closes before the held project is selected. With none held, the page just leaves
    // editing.
    setEditing(std::nullopt, false);
    if (m_pendingSelectionID) {
        // Copied out because the next call empties the optional it came from.
        const QString id = *m_pendingSelectionID;
        setPendingSelectionID(std::nullopt);
        setSelectedProjectID(id);
    }
}

void ProjectsPageState::keepEditing()
{
    setShowUnsavedAlert(false);
    m_selectionAfterSave = false;
    // The held project is forgotten, so a later save does not jump to it.
    setPendingSelectionID(std::nullopt);
}

void ProjectsPageState::requestDelete(const QString &id)
{
    if (const auto project = store()->project(id))
        requestDelete(*project);
}

void ProjectsPageState::requestDelete(const ProjectEntity &project)
{
    setDeleteTarget(project);
}

void ProjectsPageState::confirmDelete()
{
    // The alert goes away at once; the delete runs with the project it showed.
    if (!m_deleteTarget)
        return;
    // Copied before the target is cleared, since clearing it destroys the stored project.
    const ProjectEntity project = *m_deleteTarget;
    setDeleteTarget(std::nullopt);
    performDelete(project);
}

void ProjectsPageState::cancelDelete()
{
    setDeleteTarget(std::nullopt);
}

QCoro::Task<> ProjectsPageState::performDelete(ProjectEntity project)
{
    // One delete at a time: a second request during the first is dropped.
    if (m_isDeleting)
        co_return;
    setDeleting(true);
    // The page, both stores and the toast may each go away during the await, so each is held
    // weakly and checked again afterwards.
    QPointer<ProjectsPageState> self(this);
    QPointer<ProjectsStore> s = store();
    QPointer<ProjectAppearanceStore> look = appearance();
    QPointer<design::ToastManager> toast = m_toast;
    const QString id = project.id;
    bool deleted = false;
    if (s) {
        QCoro::Task<bool> deleting = s->deleteProject(id);
        deleted = co_await deleting;
    }
    if (deleted) {
        // The project is gone on the engine: its traces go whether or not
        // the page is still up.
        if (look)
            look->removeAppearance(id);
        if (self) {
            // The editor and selection are cleared only if they still point at this project, as
            // the person may have moved on while it was deleted.
            self->forget(id);
            if (self->m_editingProjectID == id)
                self->setEditing(std::nullopt, false);
            if (self->m_selectedProjectID == id)
                self->setSelectedProjectID(std::nullopt);
        }
        if (toast)
            toast->show(qtTrId("Projects.Delete.Toast"));
    } else if (s && s->lastError() && toast) {
        toast->showError(design::ErrorPresenter::present(*s->lastError(), s->lastFailure()));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike. The busy flag falls before deleteEnded, so a
    // listener to that signal may start another delete.
    self->setDeleteTarget(std::nullopt);
    self->setDeleting(false);
    // The store dropped the project before its list changed here, so the
    // selection follows the ids now.
    self->ensureSelection();
    Q_EMIT self->deleteEnded(deleted);
}

void ProjectsPageState::forget(const QString &projectID)
{
    // An injected handler replaces the default removal of the project's sessions; it does not run
    // in addition to it.
    if (m_env.forgetProject) {
        m_env.forgetProject(projectID);
        return;
    }
    if (m_daemonViewModel)
        m_daemonViewModel->sessionActions()->removeProjectSessionsLocally(projectID);
}

void ProjectsPageState::inlineEditorSaved(const QString &editorProjectID)
{
    // A late signal from an editor of another project is ignored; the handlers below for
    // cancelling, saving and dirty changes check the same.
    if (m_editingProjectID != editorProjectID)
        return;
    inlineEditorClosed();
}

void ProjectsPageState::inlineEditorCancelled(const QString &editorProjectID)
{
    if (m_editingProjectID != editorProjectID)
        return;
    inlineEditorClosed();
}

// Saved (or with nothing to save): a project asked for while it saved is
// selected now.
void ProjectsPageState::inlineEditorClosed()
{
    setEditing(std::nullopt, false);
    // The flag is cleared whatever happens next, so one save can trigger at most one held
    // selection.
    if (!std::exchange(m_selectionAfterSave, false) || !m_pendingSelectionID)
        return;
    const QString id = *m_pendingSelectionID;
    setPendingSelectionID(std::nullopt);
    setSelectedProjectID(id);
}

void ProjectsPageState::inlineEditorSavingChanged(const QString &editorProjectID, bool saving)
{
    if (m_editingProjectID != editorProjectID || saving == m_editorIsSaving)
        return;
    // holdSelection() reads this flag to decide between waiting for the save and showing the
    // alert.
    m_editorIsSaving = saving;
    // Refused: what was typed is still there, and the project asked for
    // meanwhile is asked about as any other.
    if (!saving && std::exchange(m_selectionAfterSave, false) && m_pendingSelectionID
        && m_editingProjectID && m_editorIsDirty)
        setShowUnsavedAlert(true);
}

void ProjectsPageState::inlineEditorDirtyChanged(const QString &editorProjectID, bool dirty)
{
    if (m_editingProjectID != editorProjectID)
        return;
    // The id stays the same, so only editingChanged can follow.
    setEditing(m_editingProjectID, dirty);
}

void ProjectsPageState::inlineEditorDeleteRequested(const QString &editorProjectID)
{
    // Opens the same confirmation as any other delete; nothing is removed yet.
    requestDelete(editorProjectID);
}

void ProjectsPageState::sheetSaved(const QString &savedProjectID)
{
    // A save that arrives after the sheet was closed must not move the selection.
    if (!m_isAddingNew)
        return;
    setAddingNew(false);
    setSelectedProjectID(savedProjectID);
}

void ProjectsPageState::sheetCancelled()
{
    setAddingNew(false);
}

void ProjectsPageState::setSelectedProjectID(std::optional<QString> id)
{
    if (id == m_selectedProjectID)
        return;
    m_selectedProjectID = std::move(id);
    // Both signals are needed: the details follow the selection, and each row carries its own
    // isSelected.
    Q_EMIT selectionChanged();
    Q_EMIT rowsChanged();
}

void ProjectsPageState::setEditing(std::optional<QString> id, bool dirty)
{
    if (id == m_editingProjectID && dirty == m_editorIsDirty)
        return;
    // Worked out before the member is overwritten, because the comparison needs the old id.
    const bool idChanged = id != m_editingProjectID;
    // The saving flag belonged to the previous editor; left set, it would make holdSelection()
    // wait for a save that is not this editor's.
    if (idChanged)
        m_editorIsSaving = false;
    m_editingProjectID = std::move(id);
    m_editorIsDirty = dirty;
    Q_EMIT editingChanged();
    if (idChanged)
        Q_EMIT selectionChanged();
}

void ProjectsPageState::setPendingSelectionID(std::optional<QString> id)
{
    // Emits no signal, unlike the other setters here; the alert has its own flag and signal.
    m_pendingSelectionID = std::move(id);
}

void ProjectsPageState::setShowUnsavedAlert(bool show)
{
    if (show == m_showUnsavedAlert)
        return;
    m_showUnsavedAlert = show;
    Q_EMIT unsavedAlertChanged();
}

void ProjectsPageState::setDeleteTarget(std::optional<ProjectEntity> target)
{
    // Clearing an already empty target is quiet, so confirmDelete() and the end of performDelete()
    // can both do it.
    if (target == m_deleteTarget)
        return;
    m_deleteTarget = std::move(target);
    Q_EMIT deleteTargetChanged();
}

void ProjectsPageState::setDeleting(bool deleting)
{
    if (deleting == m_isDeleting)
        return;
    m_isDeleting = deleting;
    Q_EMIT isDeletingChanged();
}

} // namespace vantor::app
