/*
 * Drives the sheet that files a chat session under a project or under none. The rows are derived
 * from the store's projects, the custom colours, the query and the session's current project, and
 * are rebuilt whenever rowsChanged fires. A move runs as a coroutine on a context handed to it:
 * success notifies, closes the sheet and refreshes the catalogue, while failure leaves it open
 * with a reason. While the move runs, searching, closing and further moves are ignored.
 */
#include "app/projects/MoveToProjectSheet.h"

#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"

namespace vantor::app {

MoveToProjectSheet::MoveToProjectSheet(DaemonSession session, DaemonChatViewModel *model,
                                       Environment env, QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
    , m_model(model)
    , m_env(std::move(env))
    , m_toast(m_env.toast)
{
    connect(&store(), &ProjectsStore::projectsChanged, this, &MoveToProjectSheet::rowsChanged);
    connect(&appearance(), &ProjectAppearanceStore::customColorsChanged, this,
            &MoveToProjectSheet::rowsChanged);
    // Store, colour and query changes all meet in rowsChanged, so this one connection keeps the
    // row model current. The direct call below fills it the first time.
    connect(this, &MoveToProjectSheet::rowsChanged, this, &MoveToProjectSheet::refreshRows);
    refreshRows();
}

ProjectsStore &MoveToProjectSheet::store() const
{
    return m_env.store ? *m_env.store : ProjectsStore::shared();
}

ProjectAppearanceStore &MoveToProjectSheet::appearance() const
{
    return m_env.appearance ? *m_env.appearance : ProjectAppearanceStore::shared();
}

void MoveToProjectSheet::setQuery(const QString &query)
{
    // The query is frozen during a move, so typing cannot change the rows under the running
    // choice.
    if (m_isMoving || query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    Q_EMIT rowsChanged();
}

QList<ProjectEntity> MoveToProjectSheet::filterProjects(const QList<ProjectEntity> &projects,
                                                        const QString &query)
{
    // Only the outer blanks are dropped: " road map " looks for "road map" as one piece, in the
    // name or the description. A blank query keeps the whole list.
    const QString needle = query.trimmed();
    if (needle.isEmpty())
        return projects;
    QList<ProjectEntity> out;
    for (const ProjectEntity &project : projects) {
        // Letter case is ignored, accents are not: "cafe" does not find "café".
        if (project.name.contains(needle, Qt::CaseInsensitive)
            || project.description.contains(needle, Qt::CaseInsensitive))
            out.append(project);
    }
    return out;
}

QList<ProjectEntity> MoveToProjectSheet::filteredProjects() const
{
    return filterProjects(store().projects(), m_query);
}

void MoveToProjectSheet::refreshRows()
{
    QList<MoveToProjectRow> rows;
    const QString current = currentProjectID();
    // The "no project" row appears only while nothing is searched for; a query of spaces counts as
    // nothing, as in filterProjects. Its empty id is also the target that takes a session out of
    // its project.
    if (m_query.trimmed().isEmpty())
        rows.append({QString(), qtTrId("Projects.Picker.NoProject"), QString(), QColor(),
                     current.isEmpty(), true});
    for (const ProjectEntity &project : filteredProjects())
        rows.append({project.id, project.name, project.description,
                     appearance().color(project.id, project.color), project.id == current, false});
    m_rows.setRows(std::move(rows));
}

bool MoveToProjectSheet::showsNoMatches() const
{
    // An empty query does not count as a failed search, even when there are no projects at all.
    return !m_query.isEmpty() && filteredProjects().isEmpty();
}

void MoveToProjectSheet::move(const QString &targetProjectID)
{
    if (m_isMoving)
        return;
    // Choosing the project the session is already in needs no request and simply closes the sheet.
    if (targetProjectID == currentProjectID()) {
        if (m_env.dismiss)
            m_env.dismiss();
        return;
    }
    setErrorText(QString());
    setMoving(true);
    // runMove works from this context and reads no member of the sheet, since the sheet may be
    // gone before the move ends.
    runMove(MoveContext {this, m_session, m_model, &store(), m_toast, m_env.onMoved, m_env.dismiss},
            targetProjectID);
}

QCoro::Task<> MoveToProjectSheet::runMove(MoveContext context, QString target)
{
    bool moved = false;
    // Without a model nothing is sent, and the failure branch below reports the general message.
    if (context.model) {
        QCoro::Task<bool> moving =
                context.model->sessionActions()->moveSessionToProject(context.session, target);
        moved = co_await std::move(moving);
    }
    // Unlocked before the outcome is handled, so that after a failure the user can choose again or
    // close.
    if (context.sheet)
        context.sheet->setMoving(false);
    if (!moved) {
        // The sheet stays open with the reason, for another choice or Close.
        // The chat screen may have shown and cleared the model's error by now.
        const QString reason =
                context.model && !context.model->sessionActions()->sessionActionFailure().isEmpty()
                ? context.model->sessionActions()->sessionActionFailure()
                //% "Couldn't move this conversation. Try again."
                : qtTrId("Couldn't move this conversation. Try again.");
        if (context.sheet)
            context.sheet->setErrorText(reason);
        // The toast comes in addition to the sheet's text, and only while the model still holds an
        // error. value_or evaluates its fallback even when a presentation exists, so the error
        // must be tested first.
        if (context.model && context.model->error() && context.toast)
            context.toast->showError(context.model->errorPresentation().value_or(
                    design::ErrorPresenter::present(*context.model->error())));
        co_return;
    }
    if (context.onMoved)
        context.onMoved(target);
    if (context.toast) {
        if (target.isEmpty()) {
            context.toast->show(qtTrId("Projects.Move.RemovedToast"));
        } else {
            // The name may be unknown to the store; the toast then shows the project id in its
            // place.
            const std::optional<QString> name =
                    context.store ? context.store->projectName(target) : std::nullopt;
            context.toast->show(qtTrId("Projects.Move.MovedToast").arg(name.value_or(target)));
        }
    }
    if (context.dismiss)
        context.dismiss();
    // Both projects' counts changed: the catalogue is fetched again, so that
    // the projects page and an open project learn of the move wherever it
    // was made.
    if (context.store)
        runRefresh(context.store);
}

void MoveToProjectSheet::shown()
{
    // The rows already show the store's present list; fresh projects arrive through
    // projectsChanged.
    runRefresh(&store());
}

QCoro::Task<> MoveToProjectSheet::runRefresh(QPointer<ProjectsStore> store)
{
    // Nothing follows the refresh here: the rows follow the store's list.
    if (store) {
        QCoro::Task<> refreshing = store->refresh();
        co_await std::move(refreshing);
    }
}

void MoveToProjectSheet::close()
{
    // Closing is refused until the move has ended; a successful move calls dismiss itself.
    if (m_isMoving)
        return;
    if (m_env.dismiss)
        m_env.dismiss();
}

void MoveToProjectSheet::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void MoveToProjectSheet::setMoving(bool value)
{
    if (value == m_isMoving)
        return;
    m_isMoving = value;
    Q_EMIT isMovingChanged();
}

} // namespace vantor::app
