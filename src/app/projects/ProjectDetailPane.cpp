/*
 * Keeps a project page in step with one catalogue record and its paged session list, and turns row
 * actions into requests to the chat session model. A store change runs through followStore to
 * setProject, which may start a load; the list's signals then rebuild the rows and announce the
 * chats. Rename, delete and move hold a copy of their target session while the dialog is open. The
 * requests run in static coroutines with weak pointers, checked before the page is touched again.
 * The list is corrected before the catalogue refreshes, so the new count causes no second load.
 */
#include "app/projects/ProjectDetailPane.h"

#include "app/shell/TaskWindowCoordinator.h"
#include "chat/model/DaemonChatViewModel.h"
#include "core/RelativeDate.h"
#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/client/EngineEndpoint.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/RelativeTimeTicker.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace vantor::app {

namespace {

std::shared_ptr<ProjectSessionListing> listingOrEngine(std::shared_ptr<ProjectSessionListing> given)
{
    if (given)
        return given;
    return std::make_shared<DaemonClient>(engine::enginePort());
}

} // namespace

ProjectDetailPane::ProjectDetailPane(QObject *parent)
    : ProjectDetailPane(Environment {}, parent)
{
}

ProjectDetailPane::ProjectDetailPane(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    // Needs m_env in place, since the listing comes from it. As a child, the list goes with the
    // page.
    m_listModel = new ProjectSessionListModel(listingOrEngine(m_env.listing), this);
    // The rows are rebuilt before the signal, so a reader of chatsState or chatsCount finds them
    // current.
    connect(m_listModel, &ProjectSessionListModel::sessionsChanged, this, [this] {
        refreshSessionRows();
        Q_EMIT chatsChanged();
    });
    // "12 seconds ago" moves on while the rows show.
    connect(&platform::RelativeTimeTicker::shared(), &platform::RelativeTimeTicker::ticked, this,
            &ProjectDetailPane::refreshSessionRows);
    // These change the count or the state but not the rows, so they are only passed on.
    for (auto signal :
         {&ProjectSessionListModel::totalCountChanged, &ProjectSessionListModel::isLoadingChanged,
          &ProjectSessionListModel::loadErrorChanged})
        connect(m_listModel, signal, this, &ProjectDetailPane::chatsChanged);
    // Also covers an id set before the catalogue holds its record: the page fills in on a later
    // change.
    connect(&store(), &ProjectsStore::projectsChanged, this, &ProjectDetailPane::followStore);
    // Icons and colours live outside the project record, which stays equal when they change; the
    // signal makes QML build projectForView again.
    connect(&appearance(), &ProjectAppearanceStore::iconNamesChanged, this,
            &ProjectDetailPane::projectChanged);
    connect(&appearance(), &ProjectAppearanceStore::customColorsChanged, this,
            &ProjectDetailPane::projectChanged);
}

ProjectDetailPane::~ProjectDetailPane() = default;

ProjectsStore &ProjectDetailPane::store() const
{
    return m_env.store ? *m_env.store : ProjectsStore::shared();
}

ProjectAppearanceStore &ProjectDetailPane::appearance() const
{
    return m_env.appearance ? *m_env.appearance : ProjectAppearanceStore::shared();
}

// ---- Inputs.

void ProjectDetailPane::setDaemonViewModel(DaemonChatViewModel *model)
{
    if (model == m_model)
        return;
    // Tasks already running keep the model they were started with.
    m_model = model;
    Q_EMIT daemonViewModelChanged();
}

design::ToastManager *ProjectDetailPane::toast() const
{
    return m_toast.data();
}

void ProjectDetailPane::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

void ProjectDetailPane::setProject(const ProjectEntity &project)
{
    // A catalogue change that leaves this record equal ends here, with no signal and no load.
    if (m_project == project)
        return;
    const bool newID = !m_project || m_project->id != project.id;
    // The engine counts a different number of sessions than the list holds:
    // one was filed here or taken away elsewhere (the sidebar's move, a
    // deletion in another window), so the list is fetched again. The page's
    // own moves and deletions correct the list first and fetch nothing.
    const std::optional<qint64> &listed = m_listModel->totalCount();
    // Example: the record goes from 5 to 6 while the list's total is 5, so the list is fetched.
    // After a deletion made here the total is already 4 when the record drops from 5 to 4, so
    // nothing is. Without a total, or during a load, there is nothing settled to compare. Must be
    // worked out before m_project is replaced.
    const bool countMoved = !newID && m_project->sessionCount != project.sessionCount && listed
            && *listed != project.sessionCount && !m_listModel->isLoading();
    m_project = project;
    Q_EMIT projectChanged();
    // The count falls back to the record's own number while the list has no total, so a new record
    // can change it.
    Q_EMIT chatsChanged();
    if ((newID || countMoved) && m_isShown)
        startLoad();
}

void ProjectDetailPane::setProjectID(const QString &id)
{
    // The same id is looked up again as long as its record is not the one shown.
    if (id == m_followedID && m_project && m_project->id == id)
        return;
    m_followedID = id;
    followStore();
}

void ProjectDetailPane::followStore()
{
    // With an empty id the page follows nothing and keeps the project it last had.
    if (m_followedID.isEmpty())
        return;
    // A project that left the catalogue stays as it was last seen.
    if (const std::optional<ProjectEntity> found = store().project(m_followedID))
        setProject(*found);
}

ProjectDetailState ProjectDetailPane::projectForView() const
{
    return m_project ? ProjectDetailState::of(*m_project, appearance()) : ProjectDetailState {};
}

// ---- Loading.

void ProjectDetailPane::appear()
{
    // A repeated call loads nothing; coming back after disappear() loads again.
    if (m_isShown)
        return;
    m_isShown = true;
    startLoad();
}

void ProjectDetailPane::disappear()
{
    // A running load is not stopped; the flag only keeps setProject from starting another.
    m_isShown = false;
}

void ProjectDetailPane::startLoad()
{
    if (!m_project)
        return;
    // A new load replaces the running one: the list drops the older answer
    // by its generation, and an earlier project's rows are emptied first.
    m_listModel->startLoad(m_project->id);
}

void ProjectDetailPane::refresh()
{
    // Unlike startLoad, a refresh gives way to a load already running.
    if (!m_project || m_listModel->isLoading())
        return;
    m_listModel->startLoad(m_project->id);
}

void ProjectDetailPane::showMore()
{
    // The list ignores it while a page is being fetched.
    m_listModel->startLoadMore();
}

// ---- The chats section.

qint64 ProjectDetailPane::chatsCount() const
{
    // The list's total comes first because it follows removals made here before the catalogue
    // does.
    if (const std::optional<qint64> &total = m_listModel->totalCount())
        return *total;
    return m_project ? m_project->sessionCount : 0;
}

int ProjectDetailPane::chatsState() const
{
    // The order of the tests matters: listed rows win over a running or failed load, so a refresh
    // over 20 rows stays at 0. Progress also wins over an earlier error, so a retry shows 1, not
    // 2.
    if (!m_listModel->sessions().isEmpty())
        return 0;
    if (m_listModel->isLoading())
        return 1;
    if (m_listModel->loadError())
        return 2;
    return 3;
}

void ProjectDetailPane::refreshSessionRows()
{
    // Read once, so that all rows of one pass count from the same moment.
    const QDateTime now = m_env.now ? m_env.now() : QDateTime::currentDateTimeUtc();
    QList<ProjectSessionRow> rows;
    rows.reserve(m_listModel->sessions().size());
    for (const DaemonSession &session : m_listModel->sessions()) {
        // Only the last change is told; a session without one shows no time.
        rows.append(
                {session.id, session.title, session.pinned.value_or(false),
                 session.updatedAt ? RelativeDate::format(*session.updatedAt, now) : QString()});
    }
    m_sessionRows.setRows(std::move(rows));
}

// Returns a copy, which stays valid when the list changes. An id no longer listed gives nullopt,
// and the row actions then do nothing.
std::optional<DaemonSession> ProjectDetailPane::listedSession(const QString &sessionID) const
{
    for (const DaemonSession &session : m_listModel->sessions()) {
        if (session.id == sessionID)
            return session;
    }
    return std::nullopt;
}

// ---- The task entry.

void ProjectDetailPane::setTaskText(const QString &text)
{
    if (text == m_taskText)
        return;
    m_taskText = text;
    Q_EMIT taskTextChanged();
}

void ProjectDetailPane::submitTask()
{
    const QString prompt = m_taskText.trimmed();
    if (prompt.isEmpty() || !m_project)
        return;
    // The prompt is already copied, so the entry can be emptied before the window opens.
    setTaskText(QString());
    NewSessionInput input;
    input.payload.prompt = prompt;
    input.payload.autoSend = true;
    input.payload.agentName = QString();
    // The choice is not reset afterwards, so the next task starts in the same folder.
    input.payload.cwd = m_pickedFolder;
    input.payload.projectID = m_project->id;
    const TaskWindowRequest request = TaskWindowRequest::newSession(std::move(input));
    if (m_env.openTask)
        m_env.openTask(request);
    else
        TaskWindowCoordinator::shared().open(request);
}

bool ProjectDetailPane::handleTaskKeyPress(int modifiers)
{
    // Only Shift keeps Return a line break; other modifiers are not looked at.
    if ((modifiers & Qt::ShiftModifier) || !canSubmitTask())
        return false;
    submitTask();
    return true;
}

void ProjectDetailPane::chooseFolder(const QUrl &folder)
{
    if (!folder.isLocalFile())
        return;
    // Cleaning turns "/work/app/" into "/work/app", so both spellings count as the same choice and
    // the last component is "app" rather than empty.
    const QString path = QDir::cleanPath(folder.toLocalFile());
    if (path.isEmpty() || path == m_pickedFolder)
        return;
    m_pickedFolder = path;
    Q_EMIT pickedFolderChanged();
}

QString ProjectDetailPane::pickedFolderName() const
{
    if (!m_pickedFolder)
        return {};
    // The root "/" has no last component, so the path itself is shown.
    const QString name = QFileInfo(*m_pickedFolder).fileName();
    return name.isEmpty() ? *m_pickedFolder : name;
}

// ---- Row actions.

void ProjectDetailPane::openSession(const QString &sessionID)
{
    const std::optional<DaemonSession> session = listedSession(sessionID);
    if (!session)
        return;
    const TaskWindowRequest request = TaskWindowRequest::resumeSession(
            session->id, SessionScope::fromAgent(session->agent), session->title);
    if (m_env.openTask)
        m_env.openTask(request);
    else
        TaskWindowCoordinator::shared().open(request);
}

void ProjectDetailPane::togglePin(const QString &sessionID)
{
    if (const std::optional<DaemonSession> session = listedSession(sessionID))
        runPin(this, m_model, *session);
}

// Takes its arguments by value, because it runs on after the caller has returned. The row changes
// only once the pin is stored, unlike a rename, which shows at once.
QCoro::Task<> ProjectDetailPane::runPin(QPointer<ProjectDetailPane> pane,
                                        QPointer<DaemonChatViewModel> model, DaemonSession session)
{
    if (!model)
        co_return;
    // The pin is toggled from its value at the click, and the row later gets the opposite of that
    // same value: false or unset becomes true.
    QCoro::Task<bool> pinning = model->sessionActions()->togglePinned(session);
    const bool stored = co_await std::move(pinning);
    // A refused change leaves the row; the chat model reports it.
    if (!stored || !pane)
        co_return;
    // The row as listed now, so a title that changed meanwhile stays.
    if (const std::optional<DaemonSession> listed = pane->listedSession(session.id))
        pane->m_listModel->replaceSession(listed->withPinned(!session.pinned.value_or(false)));
}

void ProjectDetailPane::beginRename(const QString &sessionID)
{
    const std::optional<DaemonSession> session = listedSession(sessionID);
    if (!session)
        return;
    // Set before the target, so the dialog finds the title in place when hasRenameTarget turns
    // true.
    setRenameText(session->title);
    setRenameTarget(session);
}

void ProjectDetailPane::beginMove(const QString &sessionID)
{
    const std::optional<DaemonSession> session = listedSession(sessionID);
    if (!session)
        return;
    // An earlier sheet is replaced. Deleting it later is needed in case one of its own calls is
    // still on the stack.
    if (m_moveSheet)
        m_moveSheet->deleteLater();
    m_moveTarget = session;
    // A move can finish after the page is gone, so both callbacks hold it weakly.
    QPointer<ProjectDetailPane> self(this);
    MoveToProjectSheet::Environment env;
    env.store = &store();
    env.appearance = &appearance();
    env.toast = m_toast;
    env.onMoved = [self, moved = *session](const QString &target) {
        if (self)
            self->sessionMoved(moved, target);
    };
    env.dismiss = [self] {
        if (self)
            self->closeMoveSheet();
    };
    m_moveSheet = new MoveToProjectSheet(*session, m_model, std::move(env), this);
    // This signal also notifies moveSheet, so it goes out once target and sheet are both set.
    Q_EMIT moveTargetChanged();
}

void ProjectDetailPane::beginDelete(const QString &sessionID)
{
    if (const std::optional<DaemonSession> session = listedSession(sessionID))
        setDeleteTarget(session);
}

// ---- Dialogs.

void ProjectDetailPane::setRenameText(const QString &text)
{
    if (text == m_renameText)
        return;
    m_renameText = text;
    Q_EMIT renameTextChanged();
}

void ProjectDetailPane::setRenameTarget(std::optional<DaemonSession> session)
{
    // Clearing twice signals once. Setting a target signals even for the same session, as the two
    // are not compared.
    if (!session && !m_renameTarget)
        return;
    m_renameTarget = std::move(session);
    Q_EMIT renameTargetChanged();
}

void ProjectDetailPane::setDeleteTarget(std::optional<DaemonSession> session)
{
    if (!session && !m_deleteTarget)
        return;
    m_deleteTarget = std::move(session);
    Q_EMIT deleteTargetChanged();
}

void ProjectDetailPane::confirmRename()
{
    if (m_renameTarget)
        confirmRename(*m_renameTarget);
}

void ProjectDetailPane::confirmRename(const DaemonSession &session)
{
    const QString title = m_renameText.trimmed();
    // Example: "  Plan " trims to "Plan"; if that is the title already, no request is made and the
    // dialog just closes. A blank entry or a missing model ends the same way.
    if (!title.isEmpty() && title != session.title && m_model) {
        // The request gets the session with its former title; the row then shows the new one
        // without waiting for the answer.
        QCoro::Task<bool> renaming = m_model->sessionActions()->renameSession(session, title);
        m_listModel->replaceSession(session.withTitle(title));
        runRenameOutcome(this, std::move(renaming), session, title);
    }
    // Has to stay last: the session may be a reference to the stored target, which this destroys.
    setRenameTarget(std::nullopt);
}

// The row shows the new title while this waits, so a success changes nothing. Example: A to B is
// refused after a later rename to C; the row reads C, not B, and A is not brought back.
QCoro::Task<> ProjectDetailPane::runRenameOutcome(QPointer<ProjectDetailPane> pane,
                                                  QCoro::Task<bool> renaming, DaemonSession session,
                                                  QString newTitle)
{
    const bool renamed = co_await std::move(renaming);
    if (renamed || !pane)
        co_return;
    // The refused title goes, unless a newer rename shows its own by now.
    const std::optional<DaemonSession> listed = pane->listedSession(session.id);
    if (listed && listed->title == newTitle)
        pane->m_listModel->replaceSession(listed->withTitle(session.title));
}

void ProjectDetailPane::cancelRename()
{
    // The typed text stays behind; beginRename overwrites it.
    setRenameTarget(std::nullopt);
}

void ProjectDetailPane::confirmDelete()
{
    if (m_deleteTarget)
        confirmDelete(*m_deleteTarget);
}

void ProjectDetailPane::confirmDelete(const DaemonSession &session)
{
    // The coroutine copies the session, which may be the stored target cleared below.
    runDelete(this, m_model, &store(), session);
    // The confirmation closes before the engine answers.
    setDeleteTarget(std::nullopt);
}

QCoro::Task<> ProjectDetailPane::runDelete(QPointer<ProjectDetailPane> pane,
                                           QPointer<DaemonChatViewModel> model,
                                           QPointer<ProjectsStore> store, DaemonSession session)
{
    if (!model)
        co_return;
    QCoro::Task<bool> deleting = model->sessionActions()->deleteSession(session);
    // A refusal leaves the row; the chat model reports it.
    if (!co_await std::move(deleting))
        co_return;
    // With the page gone only this step is skipped; the catalogue is still refreshed.
    if (pane)
        pane->m_listModel->removeSession(session.id);
    // The projects list's session counts follow.
    co_await runCatalogueRefresh(store);
}

void ProjectDetailPane::cancelDelete()
{
    setDeleteTarget(std::nullopt);
}

void ProjectDetailPane::closeMoveSheet()
{
    // A second close, say from the sheet and then the page, finds nothing and stays silent.
    if (!m_moveTarget && !m_moveSheet)
        return;
    m_moveTarget.reset();
    if (m_moveSheet)
        m_moveSheet->deleteLater();
    // The sheet lives on until the event loop deletes it, so the pointer is cleared by hand;
    // otherwise QML would still read it as open.
    m_moveSheet = nullptr;
    Q_EMIT moveTargetChanged();
}

void ProjectDetailPane::sessionMoved(const DaemonSession &session, const QString &targetProjectID)
{
    // A move to the shown project keeps the row. An empty target, meaning no project, differs from
    // its id, so the row goes.
    if (m_project && targetProjectID == m_project->id)
        return;
    m_listModel->removeSession(session.id);
    runCatalogueRefresh(&store());
}

QCoro::Task<> ProjectDetailPane::runCatalogueRefresh(QPointer<ProjectsStore> store)
{
    // The store is held weakly across the wait for a deletion, so it is checked again here.
    if (!store)
        co_return;
    QCoro::Task<> refreshing = store->refresh();
    co_await std::move(refreshing);
}

// ---- Text bubbles.

TextPreview ProjectDetailPane::textPreview(const QString &text, int limit)
{
    // A negative limit counts as 0, where any text at all is cut down to the ellipsis.
    limit = std::max(limit, 0);
    if (limit == 0)
        return text.isEmpty() ? TextPreview {false, text}
                              : TextPreview {true, QString(QChar(0x2026))};
    // A user-perceived character is rarely more than a few code units: read a
    // window of the text, and widen it only when it held too few characters.
    qsizetype window = qsizetype(limit) * 4 + 16;
    // For a limit of 400 the first window is 400 * 4 + 16 = 1616 code units, the next 3232, each
    // read from the start. Doubling ends the loop at the latest when the whole text fits.
    for (;;) {
        const bool whole = window >= text.size();
        const QStringView part = whole ? QStringView(text) : QStringView(text).left(window);
        // Inside a window, a boundary counts only while the whole code point
        // after it is inside too: the window's own end is no boundary.
        const qsizetype lastTrusted = whole ? part.size() : part.size() - 2;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
        int count = 0;
        qsizetype position = 0;
        // Example: a window of 1616 units trusts boundaries up to 1614. If it ends between a
        // letter and its combining accent, the finder reports 1616, which is refused, so the
        // letter is not counted without its accent.
        while ((position = finder.toNextBoundary()) >= 0 && position <= lastTrusted) {
            if (++count == limit) {
                // With limit 3, "abc" reaches its third boundary at its end and is returned whole;
                // "abcd" reaches it at 3 of 4 and becomes "abc…".
                if (position >= text.size())
                    return {false, text};
                return {true, text.left(position) + QChar(0x2026)};
            }
        }
        // All of the text was read and held fewer characters than the limit.
        if (whole)
            return {false, text};
        window *= 2;
    }
}

QVariantMap ProjectDetailPane::bubblePreview(const QString &text, int limit) const
{
    // TextPreview is a plain struct without properties QML could read, so its fields go out as a
    // map.
    const TextPreview preview = textPreview(text, limit);
    return {{u"isLong"_qs, preview.isLong}, {u"preview"_qs, preview.text}};
}

} // namespace vantor::app
