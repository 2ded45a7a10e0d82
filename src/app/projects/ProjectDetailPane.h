#pragma once

#include "app/projects/MoveToProjectSheet.h"
#include "app/projects/ProjectDetailState.h"
#include "app/projects/ProjectSessionListModel.h"
#include "app/projects/ProjectSessionRowModel.h"
#include "app/shell/TaskWindowRequest.h"
#include "chat/model/DaemonChatViewModel.h"
#include "design/feedback/ToastManager.h"
#include "engine/projects/ProjectAppearanceStore.h"
#include "engine/projects/ProjectsStore.h"
#include "engine/records/ProjectRecords.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::app {

// What a cut of a long text shows: the whole text, or its first `limit`
// user-perceived characters and "…".
struct TextPreview
{
    bool isLong = false;
    QString text;
};

// One project's page without its drawing: the header, the task entry that
// starts a new session inside the project (with the folder chosen for it),
// the instructions and memory, and the project's sessions with their open,
// pin, rename, move and delete. The sessions are the page's own paged list
// over its own engine client; renaming, pinning, moving and deleting go
// through the shared chat session model. The delete, pin, rename and move
// tasks run to their end when the page is gone and then change nothing of
// it. Main thread only.
class ProjectDetailPane : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::DaemonChatViewModel *daemonViewModel READ daemonViewModel WRITE
                       setDaemonViewModel NOTIFY daemonViewModelChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    // The project to show, looked up in the catalogue and followed there.
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY projectChanged)
    // The shown project; a default value before the catalogue has it.
    Q_PROPERTY(vantor::app::ProjectDetailState project READ projectForView NOTIFY projectChanged)
    Q_PROPERTY(vantor::app::ProjectSessionListModel *listModel READ listModel CONSTANT)
    Q_PROPERTY(QString taskText READ taskText WRITE setTaskText NOTIFY taskTextChanged)
    Q_PROPERTY(bool canSubmitTask READ canSubmitTask NOTIFY taskTextChanged)
    Q_PROPERTY(QString pickedFolder READ pickedFolderText NOTIFY pickedFolderChanged)
    // The folder's last path component, for the chip.
    Q_PROPERTY(QString pickedFolderName READ pickedFolderName NOTIFY pickedFolderChanged)
    // The count beside "Projects.Detail.ChatsHeader".
    Q_PROPERTY(qint64 chatsCount READ chatsCount NOTIFY chatsChanged)
    // 0 the rows, 1 progress, 2 the load error with Retry, 3 no chats.
    Q_PROPERTY(int chatsState READ chatsState NOTIFY chatsChanged)
    // The rows in the list's order, changed in place as the list changes.
    Q_PROPERTY(vantor::app::ProjectSessionRowModel *sessionRows READ sessionRows CONSTANT)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY renameTextChanged)
    Q_PROPERTY(bool hasRenameTarget READ hasRenameTarget NOTIFY renameTargetChanged)
    Q_PROPERTY(bool hasDeleteTarget READ hasDeleteTarget NOTIFY deleteTargetChanged)
    // The open move sheet, null while none is.
    Q_PROPERTY(vantor::app::MoveToProjectSheet *moveSheet READ moveSheet NOTIFY moveTargetChanged)

public:
    // The longest instructions or memory shown whole while collapsed.
    static constexpr int bubblePreviewLimit = 400;

    struct Environment
    {
        // None: the engine client of the engine's port.
        std::shared_ptr<ProjectSessionListing> listing;
        // None: the application's shared stores.
        ProjectsStore *store = nullptr;
        ProjectAppearanceStore *appearance = nullptr;
        // None: the shared task-window coordinator.
        std::function<void(const TaskWindowRequest &)> openTask;
        // None: the system clock; the rows' relative times count from it.
        std::function<QDateTime()> now;
    };

    explicit ProjectDetailPane(QObject *parent = nullptr);
    explicit ProjectDetailPane(Environment env, QObject *parent = nullptr);
    ~ProjectDetailPane() override;

    DaemonChatViewModel *daemonViewModel() const { return m_model; }
    void setDaemonViewModel(DaemonChatViewModel *model);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);

    const std::optional<ProjectEntity> &project() const { return m_project; }
    // A new project record; a new id reloads the sessions while shown.
    void setProject(const ProjectEntity &project);
    QString projectID() const
    {
        return m_followedID.isEmpty() && m_project ? m_project->id : m_followedID;
    }
    void setProjectID(const QString &id);
    ProjectDetailState projectForView() const;
    ProjectSessionListModel *listModel() const { return m_listModel; }

    const QString &taskText() const { return m_taskText; }
    void setTaskText(const QString &text);
    bool canSubmitTask() const { return !m_taskText.trimmed().isEmpty(); }
    const std::optional<QString> &pickedFolder() const { return m_pickedFolder; }
    QString pickedFolderText() const { return m_pickedFolder.value_or(QString()); }
    QString pickedFolderName() const;
    qint64 chatsCount() const;
    int chatsState() const;
    ProjectSessionRowModel *sessionRows() { return &m_sessionRows; }

    const QString &renameText() const { return m_renameText; }
    void setRenameText(const QString &text);
    const std::optional<DaemonSession> &renameTarget() const { return m_renameTarget; }
    bool hasRenameTarget() const { return m_renameTarget.has_value(); }
    const std::optional<DaemonSession> &sessionDeleteTarget() const { return m_deleteTarget; }
    bool hasDeleteTarget() const { return m_deleteTarget.has_value(); }
    const std::optional<DaemonSession> &moveTarget() const { return m_moveTarget; }
    MoveToProjectSheet *moveSheet() const { return m_moveSheet; }

    // ---- The page on screen: the first load, and a load on every new project.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return m_isShown; }

    // ---- The task entry.
    Q_INVOKABLE void submitTask();
    // Return or Enter in the task editor: true when it started the task,
    // false to let the editor break the line (Shift held, or a blank entry).
    Q_INVOKABLE bool handleTaskKeyPress(int modifiers);
    // The folder panel's accepted choice; only a local folder is kept.
    Q_INVOKABLE void chooseFolder(const QUrl &folder);

    // ---- The chats section.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void showMore();

    // ---- A row's actions, by session id.
    Q_INVOKABLE void openSession(const QString &sessionID);
    Q_INVOKABLE void togglePin(const QString &sessionID);
    Q_INVOKABLE void beginRename(const QString &sessionID);
    Q_INVOKABLE void beginMove(const QString &sessionID);
    Q_INVOKABLE void beginDelete(const QString &sessionID);

    // ---- The dialogs.
    Q_INVOKABLE void confirmRename();
    void confirmRename(const DaemonSession &session);
    Q_INVOKABLE void cancelRename();
    Q_INVOKABLE void confirmDelete();
    void confirmDelete(const DaemonSession &session);
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void closeMoveSheet();
    // The move sheet's report of a finished move.
    void sessionMoved(const DaemonSession &session, const QString &targetProjectID);

    // The first `limit` user-perceived characters of `text` and "…" when it
    // has more; reads only as far as the cut.
    static TextPreview textPreview(const QString &text, int limit);
    Q_INVOKABLE QVariantMap bubblePreview(const QString &text, int limit) const;

Q_SIGNALS:
    void daemonViewModelChanged();
    void toastChanged();
    void projectChanged();
    void taskTextChanged();
    void pickedFolderChanged();
    void chatsChanged();
    void renameTextChanged();
    void renameTargetChanged();
    void deleteTargetChanged();
    void moveTargetChanged();

private:
    void refreshSessionRows();
    static QCoro::Task<> runPin(QPointer<ProjectDetailPane> pane,
                                QPointer<DaemonChatViewModel> model, DaemonSession session);
    static QCoro::Task<> runRenameOutcome(QPointer<ProjectDetailPane> pane,
                                          QCoro::Task<bool> renaming, DaemonSession session,
                                          QString newTitle);
    static QCoro::Task<> runDelete(QPointer<ProjectDetailPane> pane,
                                   QPointer<DaemonChatViewModel> model,
                                   QPointer<ProjectsStore> store, DaemonSession session);
    static QCoro::Task<> runCatalogueRefresh(QPointer<ProjectsStore> store);

    ProjectsStore &store() const;
    ProjectAppearanceStore &appearance() const;
    std::optional<DaemonSession> listedSession(const QString &sessionID) const;
    void startLoad();
    void followStore();
    void setRenameTarget(std::optional<DaemonSession> session);
    void setDeleteTarget(std::optional<DaemonSession> session);

    Environment m_env;
    ProjectSessionListModel *m_listModel = nullptr;
    ProjectSessionRowModel m_sessionRows;
    QPointer<DaemonChatViewModel> m_model;
    QPointer<design::ToastManager> m_toast;
    std::optional<ProjectEntity> m_project;
    // The catalogue id the page follows, set from QML.
    QString m_followedID;
    bool m_isShown = false;
    QString m_taskText;
    std::optional<QString> m_pickedFolder;
    QString m_renameText;
    std::optional<DaemonSession> m_renameTarget;
    std::optional<DaemonSession> m_deleteTarget;
    std::optional<DaemonSession> m_moveTarget;
    QPointer<MoveToProjectSheet> m_moveSheet;
};

} // namespace vantor::app
