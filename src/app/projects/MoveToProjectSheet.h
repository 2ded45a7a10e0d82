#pragma once

#include "app/projects/MoveToProjectRowModel.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/ProjectRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantor::app {

// The sheet that files one session under a project, moves it to another or
// takes it out of its project: the search over the catalogue, the rows it
// lists with the current one marked, and the move through the chat session
// model. The catalogue is read from the store on every use, so the rows fill
// in when a refresh lands while the sheet is open. A move runs to its end
// even when the sheet is gone; it then only reports through the callbacks,
// which the presenter guards. Main thread only.
class MoveToProjectSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that presents it")
    Q_PROPERTY(QString sessionTitle READ sessionTitle CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY isMovingChanged)
    // Why the last move failed, in a person's words; empty after a success
    // and while a new move runs.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The list from the top, changed in place as the query and the
    // catalogue change.
    Q_PROPERTY(vantor::app::MoveToProjectRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool showsNoMatches READ showsNoMatches NOTIFY rowsChanged)

public:
    struct Environment
    {
        // None: the application's shared stores.
        ProjectsStore *store = nullptr;
        ProjectAppearanceStore *appearance = nullptr;
        // None: no toast is shown.
        design::ToastManager *toast = nullptr;
        // Called once after a successful move with the target project id
        // (empty: out of its project).
        std::function<void(const QString &)> onMoved;
        // Closes the sheet.
        std::function<void()> dismiss;
    };

    MoveToProjectSheet(DaemonSession session, DaemonChatViewModel *model, Environment env,
                       QObject *parent = nullptr);

    const DaemonSession &session() const { return m_session; }
    QString sessionTitle() const { return m_session.title; }
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    bool isMoving() const { return m_isMoving; }
    const QString &errorText() const { return m_errorText; }

    // The projects of the store that the trimmed query finds in the name or
    // the description (ignoring letter case), in the store's order; all of
    // them for a blank query.
    QList<ProjectEntity> filteredProjects() const;
    static QList<ProjectEntity> filterProjects(const QList<ProjectEntity> &projects,
                                               const QString &query);
    MoveToProjectRowModel *rows() { return &m_rows; }
    bool showsNoMatches() const;

    // Files the session under the target (empty: no project). The current
    // project only closes the sheet; otherwise nothing happens while a move
    // is in flight.
    Q_INVOKABLE void move(const QString &targetProjectID);
    // The sheet came on screen: the catalogue is refreshed.
    Q_INVOKABLE void shown();
    // The close button; ignored while a move is in flight.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void queryChanged();
    void isMovingChanged();
    void errorTextChanged();
    void rowsChanged();

private:
    struct MoveContext
    {
        QPointer<MoveToProjectSheet> sheet;
        DaemonSession session;
        QPointer<DaemonChatViewModel> model;
        QPointer<ProjectsStore> store;
        QPointer<design::ToastManager> toast;
        std::function<void(const QString &)> onMoved;
        std::function<void()> dismiss;
    };
    static QCoro::Task<> runMove(MoveContext context, QString target);
    static QCoro::Task<> runRefresh(QPointer<ProjectsStore> store);

    ProjectsStore &store() const;
    ProjectAppearanceStore &appearance() const;
    QString currentProjectID() const { return m_session.projectId.value_or(QString()); }
    void setMoving(bool value);
    void setErrorText(const QString &text);
    void refreshRows();

    DaemonSession m_session;
    QPointer<DaemonChatViewModel> m_model;
    Environment m_env;
    QPointer<design::ToastManager> m_toast;
    QString m_query;
    QString m_errorText;
    bool m_isMoving = false;
    MoveToProjectRowModel m_rows;
};

} // namespace vantor::app
