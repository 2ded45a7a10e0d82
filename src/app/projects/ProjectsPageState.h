#pragma once

#include "app/projects/ProjectDetailState.h"
#include "app/projects/ProjectListModel.h"
#include "engine/records/ProjectRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonChatViewModel;
class ProjectAppearanceStore;
class ProjectsStore;
} // namespace vantor
namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// The projects page without its drawing: what it shows for the store's
// state, the search and the list it leaves, the selection with its keyboard
// steps and unsaved-changes guard, the inline editor and the create sheet,
// and the delete with its confirmation. The projects are the store's; the
// page keeps only ids. Main thread only; its tasks hold it weakly.
class ProjectsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_PROPERTY(vantor::DaemonChatViewModel *daemonViewModel READ daemonViewModel WRITE
                       setDaemonViewModel NOTIFY daemonViewModelChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString selectedProjectID READ selectedProjectIDText NOTIFY selectionChanged)
    Q_PROPERTY(QString editingProjectID READ editingProjectIDText NOTIFY editingChanged)
    Q_PROPERTY(bool editorIsDirty READ editorIsDirty NOTIFY editingChanged)
    Q_PROPERTY(bool showUnsavedAlert READ showUnsavedAlert NOTIFY unsavedAlertChanged)
    Q_PROPERTY(bool isAddingNew READ isAddingNew WRITE setAddingNew NOTIFY isAddingNewChanged)
    Q_PROPERTY(bool hasDeleteTarget READ hasDeleteTarget NOTIFY deleteTargetChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deleteTargetChanged)
    Q_PROPERTY(QString deleteTargetID READ deleteTargetID NOTIFY deleteTargetChanged)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY isDeletingChanged)
    // 0 nothing (unsupported), 1 the split, 2 progress, 3 empty state, 4 failure.
    Q_PROPERTY(int contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY contentStateChanged)
    Q_PROPERTY(bool isCatalogReady READ isCatalogReady NOTIFY contentStateChanged)
    // The visible projects, kept equal to rowList() whenever rowsChanged.
    Q_PROPERTY(vantor::app::ProjectListModel *rows READ rowsModel CONSTANT)
    // The selected project; a default value without one.
    Q_PROPERTY(vantor::app::ProjectDetailState selectedProject READ selectedProjectForView NOTIFY
                       selectionChanged)
    Q_PROPERTY(bool hasSelectedProject READ hasSelectedProject NOTIFY selectionChanged)
    Q_PROPERTY(bool showsInlineEditor READ showsInlineEditor NOTIFY selectionChanged)
    Q_PROPERTY(bool showsEditButton READ showsEditButton NOTIFY selectionChanged)

public:
    struct Environment
    {
        // None: the application's shared stores.
        ProjectsStore *store = nullptr;
        ProjectAppearanceStore *appearance = nullptr;
        // What the chat side forgets of a deleted project; none: the chat
        // model's removeProjectSessionsLocally.
        std::function<void(const QString &)> forgetProject;
    };

    explicit ProjectsPageState(QObject *parent = nullptr);
    explicit ProjectsPageState(Environment env, QObject *parent = nullptr);
    ~ProjectsPageState() override;

    DaemonChatViewModel *daemonViewModel() const;
    void setDaemonViewModel(DaemonChatViewModel *model);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<QString> &selectedProjectID() const { return m_selectedProjectID; }
    QString selectedProjectIDText() const { return m_selectedProjectID.value_or(QString()); }
    const std::optional<QString> &editingProjectID() const { return m_editingProjectID; }
    QString editingProjectIDText() const { return m_editingProjectID.value_or(QString()); }
    bool editorIsDirty() const { return m_editorIsDirty; }
    const std::optional<QString> &pendingSelectionID() const { return m_pendingSelectionID; }
    bool showUnsavedAlert() const { return m_showUnsavedAlert; }
    bool isAddingNew() const { return m_isAddingNew; }
    void setAddingNew(bool adding);
    const std::optional<ProjectEntity> &deleteTarget() const { return m_deleteTarget; }
    bool hasDeleteTarget() const { return m_deleteTarget.has_value(); }
    QString deleteMessage() const;
    QString deleteTargetID() const { return m_deleteTarget ? m_deleteTarget->id : QString(); }
    bool isDeleting() const { return m_isDeleting; }

    // ---- Derived, computed when read.
    QList<ProjectEntity> filteredProjects() const;
    QStringList visibleProjectIDs() const;
    std::optional<ProjectEntity> selectedProject() const;
    bool isCatalogReady() const;
    int contentState() const;
    QString failureMessage() const;
    // The visible projects as the list shows them.
    QList<ProjectListRow> rowList() const;
    ProjectListModel *rowsModel() { return &m_rowsModel; }
    ProjectDetailState selectedProjectForView() const;
    bool hasSelectedProject() const { return selectedProject().has_value(); }
    bool showsInlineEditor() const;
    bool showsEditButton() const;

    // The projects whose name or else description holds the trimmed query,
    // ignoring case; all of them for an empty query.
    static QList<ProjectEntity> filterProjects(const QList<ProjectEntity> &projects,
                                               const QString &search);

    // ---- Operations.
    // The page came on screen: a selection at once, then a refresh and again.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void retry();
    void ensureSelection();
    Q_INVOKABLE void requestSelection(const QString &id);
    // The empty text: the selected project.
    Q_INVOKABLE void beginEditing(const QString &id = QString());
    void beginEditing(const std::optional<ProjectEntity> &project);
    Q_INVOKABLE void moveSelection(int offset);
    void handleProjectIDsChange(const QStringList &ids);
    // The unsaved-changes alert's two buttons.
    Q_INVOKABLE void discardChanges();
    Q_INVOKABLE void keepEditing();
    Q_INVOKABLE void requestDelete(const QString &id);
    void requestDelete(const ProjectEntity &project);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    QCoro::Task<> performDelete(ProjectEntity project);

    // The inline editor's signals, with the id of the project it edits: an
    // editor that is no longer the one open (a save landing after Cancel)
    // is not listened to.
    Q_INVOKABLE void inlineEditorSaved(const QString &editorProjectID);
    Q_INVOKABLE void inlineEditorCancelled(const QString &editorProjectID);
    Q_INVOKABLE void inlineEditorDirtyChanged(const QString &editorProjectID, bool dirty);
    // A save of the inline editor started or ended: while it runs, another
    // project asked for waits for its end (it cannot be called back).
    Q_INVOKABLE void inlineEditorSavingChanged(const QString &editorProjectID, bool saving);
    Q_INVOKABLE void inlineEditorDeleteRequested(const QString &editorProjectID);
    // The create sheet's; ignored once the sheet is no longer up.
    Q_INVOKABLE void sheetSaved(const QString &savedProjectID);
    Q_INVOKABLE void sheetCancelled();

    QCoro::Task<> startTaskForTest()
    {
        m_startToken = std::make_shared<int>(0);
        return runStart(this, m_startToken);
    }

Q_SIGNALS:
    void daemonViewModelChanged();
    void toastChanged();
    void searchTextChanged();
    void selectionChanged();
    void editingChanged();
    void unsavedAlertChanged();
    void isAddingNewChanged();
    void deleteTargetChanged();
    void isDeletingChanged();
    void contentStateChanged();
    void rowsChanged();
    // A start task ran to its end (tests).
    void startEnded();
    void deleteEnded(bool deleted);

private:
    static QCoro::Task<> runStart(QPointer<ProjectsPageState> self, std::shared_ptr<int> token);
    static QCoro::Task<> runRefresh(QPointer<ProjectsStore> store);

    ProjectsStore *store() const;
    ProjectAppearanceStore *appearance() const;
    void storeProjectsChanged();
    void setSelectedProjectID(std::optional<QString> id);
    void setEditing(std::optional<QString> id, bool dirty);
    void setPendingSelectionID(std::optional<QString> id);
    // The dirty inline editor is not left for `id` without the person's
    // answer, nor while its save runs.
    void holdSelection(const QString &id);
    void reopenKeptEdit();
    void inlineEditorClosed();
    void setShowUnsavedAlert(bool show);
    void setDeleteTarget(std::optional<ProjectEntity> target);
    void setDeleting(bool deleting);
    void forget(const QString &projectID);

    Environment m_env;
    ProjectListModel m_rowsModel;
    QPointer<DaemonChatViewModel> m_daemonViewModel;
    QPointer<design::ToastManager> m_toast;
    QString m_searchText;
    std::optional<QString> m_selectedProjectID;
    std::optional<QString> m_editingProjectID;
    bool m_editorIsDirty = false;
    std::optional<QString> m_pendingSelectionID;
    bool m_editorIsSaving = false;
    // m_pendingSelectionID waits for the inline editor's save, not for an
    // answer.
    bool m_selectionAfterSave = false;
    bool m_showUnsavedAlert = false;
    bool m_isAddingNew = false;
    std::optional<ProjectEntity> m_deleteTarget;
    bool m_isDeleting = false;
    QStringList m_lastProjectIDs;
    int m_lastContentState = -1;
    // A new token for every start; a stop drops it, so its task ends quietly.
    std::shared_ptr<int> m_startToken;
};

} // namespace vantor::app
