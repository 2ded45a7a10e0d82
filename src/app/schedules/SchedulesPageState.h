#pragma once

#include "app/schedules/ScheduleDetailState.h"
#include "app/schedules/ScheduleListModel.h"
#include "app/schedules/ScheduleSessionListModel.h"
#include "app/schedules/SchedulesViewModel.h"
#include "app/shell/TaskWindowRequest.h"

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
class DaemonManager;
class EventStreamClient;
} // namespace vantor
namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// The status filter of the schedules list, in the order of its chips.
enum class ScheduleListFilter { all, active, paused };

// The schedules page without its drawing: the search text and status filter
// with the list they leave, the selection and inline-editing flow with its
// unsaved-changes guard, the delete confirmation, the new-schedule sheet, the
// start and sessions loads, and the model's messages turned into toasts. The
// selection itself lives in the model only. Main thread only; its tasks hold
// it weakly, and the create and delete tasks finish without it.
class SchedulesPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_MOC_INCLUDE("engine/supervisor/DaemonManager.h")
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    // The cloud client's base address, empty without one: the start task's key.
    Q_PROPERTY(QString cloudKey READ cloudKey WRITE setCloudKey NOTIFY cloudKeyChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    Q_PROPERTY(vantor::app::SchedulesViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // 0 all, 1 active, 2 paused.
    Q_PROPERTY(int filter READ filterIndex WRITE setFilterIndex NOTIFY filterChanged)
    Q_PROPERTY(bool isAddingNew READ isAddingNew WRITE setAddingNew NOTIFY isAddingNewChanged)
    // Why the sheet's last Create failed, shown in the sheet; empty while
    // none did since the sheet opened.
    Q_PROPERTY(QString createError READ createError NOTIFY createErrorChanged)
    Q_PROPERTY(QString editingScheduleID READ editingScheduleIDText NOTIFY editingChanged)
    Q_PROPERTY(bool editorIsDirty READ editorIsDirty WRITE setEditorIsDirty NOTIFY editingChanged)
    Q_PROPERTY(bool showUnsavedAlert READ showUnsavedAlert NOTIFY unsavedAlertChanged)
    Q_PROPERTY(QString deleteTarget READ deleteTargetText WRITE setDeleteTargetText NOTIFY
                       deleteTargetChanged)
    // 0 spinner, 1 split view, 2 empty state, 3 the list could not be read.
    Q_PROPERTY(int contentState READ contentState NOTIFY contentStateChanged)
    // The filtered list, kept equal to rowList() whenever rowsChanged.
    Q_PROPERTY(vantor::app::ScheduleListModel *rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // The selected schedule; a default value without one.
    Q_PROPERTY(vantor::app::ScheduleDetailState selectedSchedule READ selectedScheduleForView NOTIFY
                       selectionChanged)
    // The selected schedule's meta line, kept equal to metaItems() of it.
    Q_PROPERTY(vantor::app::ScheduleMetaListModel *selectedMetaItems READ selectedMetaItemsModel
                       CONSTANT)
    Q_PROPERTY(bool showsEditButton READ showsEditButton NOTIFY selectionChanged)
    // 0 filter unavailable, 1 loading, 2 error, 3 list, 4 none.
    Q_PROPERTY(int sessionsState READ sessionsState NOTIFY sessionsViewChanged)
    // The selected schedule's sessions in the model's order, kept equal to
    // sessionRowList() as the sessions change.
    Q_PROPERTY(vantor::app::ScheduleSessionListModel *sessionRows READ sessionRowsModel CONSTANT)
    Q_PROPERTY(QStringList examples READ examples CONSTANT)

public:
    struct Environment
    {
        // None: the engine on its usual port.
        std::shared_ptr<DaemonClient> client;
        platform::Clock *clock = nullptr;
        // Waits for the engine; none: the supervisor's wait.
        std::function<QCoro::Task<bool>(double seconds)> readiness;
        // The engine's events; none: the supervisor's stream.
        EventStreamClient *eventStream = nullptr;
        // None: the shared task-window coordinator.
        std::function<void(const TaskWindowRequest &)> openTask;
    };

    // An inline edit the engine refused after its page had gone: the
    // refusal is told in the window's notices, and the values go back into
    // the schedule's editor when the page shows again.
    struct KeptEdit
    {
        QString scheduleID;
        QString cron;
        QString prompt;
        bool stateful = false;
        std::optional<QString> broadcast;
    };
    static std::optional<KeptEdit> &keptEdit();

    explicit SchedulesPageState(QObject *parent = nullptr);
    explicit SchedulesPageState(Environment env, QObject *parent = nullptr);
    ~SchedulesPageState() override;

    DaemonManager *daemonManager() const;
    void setDaemonManager(DaemonManager *manager);
    const QString &cloudKey() const { return m_cloudKey; }
    void setCloudKey(const QString &key);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);
    SchedulesViewModel *viewModel() const { return m_viewModel.get(); }

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    ScheduleListFilter filter() const { return m_filter; }
    void setFilter(ScheduleListFilter filter);
    int filterIndex() const { return int(m_filter); }
    void setFilterIndex(int index);
    bool isAddingNew() const { return m_isAddingNew; }
    void setAddingNew(bool adding);
    const QString &createError() const { return m_createError; }
    const std::optional<QString> &editingScheduleID() const { return m_editingScheduleID; }
    QString editingScheduleIDText() const { return m_editingScheduleID.value_or(QString()); }
    bool editorIsDirty() const { return m_editorIsDirty; }
    void setEditorIsDirty(bool dirty);
    const std::optional<QString> &pendingSelectionID() const { return m_pendingSelectionID; }
    bool pendingEditAfterSwitch() const { return m_pendingEditAfterSwitch; }
    bool showUnsavedAlert() const { return m_showUnsavedAlert; }
    const std::optional<QString> &deleteTarget() const { return m_deleteTarget; }
    QString deleteTargetText() const { return m_deleteTarget.value_or(QString()); }
    void setDeleteTargetText(const QString &id);

    // ---- Derived, computed when read.
    QList<Schedule> filteredSchedules() const;
    QStringList filteredScheduleIDs() const;
    std::optional<Schedule> selectedSchedule() const;
    int contentState() const;
    // The filtered schedules as the list shows them.
    QList<ScheduleListRow> rowList() const;
    ScheduleListModel *rowsModel() { return &m_rowsModel; }
    bool hasSelection() const { return selectedSchedule().has_value(); }
    ScheduleDetailState selectedScheduleForView() const;
    ScheduleMetaListModel *selectedMetaItemsModel() { return &m_selectedMetaItems; }
    bool showsEditButton() const;
    int sessionsState() const;
    QList<ScheduleSessionListRow> sessionRowList() const;
    // The selected schedule's meta line as of now; empty without a selection.
    QList<ScheduleMetaItem> selectedMetaItemList() const;
    ScheduleSessionListModel *sessionRowsModel() { return &m_sessionRowsModel; }
    QStringList examples() const;

    // The schedules `filter` keeps that match the trimmed `search`, in order.
    static QList<Schedule> filterSchedules(const QList<Schedule> &schedules,
                                           ScheduleListFilter filter, const QString &search);
    // The whole query inside the title, the prompt, the timetable text or the
    // agent, ignoring case.
    static bool matchesSearch(const Schedule &schedule, const QString &query);
    // The cron sentence, or the raw expression it is not one of the six shapes.
    static QString timingText(const QString &cron);
    // The agent as the list and the detail name it.
    static QString scheduleAgentLabel(const Schedule &schedule, const QList<DaemonAgent> &agents);
    // The detail's meta line; the next run is worked out from `now`.
    static QList<ScheduleMetaItem>
    metaItems(const Schedule &schedule, const QList<DaemonAgent> &agents, const QDateTime &now);

    // The prompt bubble's text: { isLong, preview } where a prompt of more
    // than `limit` user-perceived characters is long and previews as its
    // first `limit` characters and "…".
    Q_INVOKABLE static QVariantMap bubblePreview(const QString &prompt, int limit);

    // ---- Operations.
    // The page came on screen: the start and sessions tasks begin.
    Q_INVOKABLE void start();
    // The page goes away: its tasks and the event subscription end.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void requestSelection(const QString &id);
    // The empty text: the selected schedule.
    Q_INVOKABLE void beginEditing(const QString &id = QString());
    Q_INVOKABLE void moveSelection(int delta);
    Q_INVOKABLE void discardAndSwitch();
    // The values of the edit kept for the schedule `id` (cron, prompt,
    // stateful, broadcast), handed over once; empty when none is kept.
    Q_INVOKABLE QVariantMap takeKeptEdit(const QString &id);
    Q_INVOKABLE void cancelSwitch();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void createInChat();
    Q_INVOKABLE void createManually() { setAddingNew(true); }
    // The sheet's Create: the sheet stays up until the engine took it.
    Q_INVOKABLE void saveNew(const QVariant &agent, const QString &cron, const QString &prompt,
                             bool stateful, const QVariant &broadcast);
    // The inline editor's Save: the editor stays until the engine took it.
    Q_INVOKABLE void saveInline(const QString &cron, const QString &prompt, bool stateful,
                                const QVariant &broadcast);
    Q_INVOKABLE void cancelInline();
    Q_INVOKABLE void toggle(const QString &id);
    // The detail's switch: a toggle only when `enabled` differs.
    Q_INVOKABLE void setEnabledFromSwitch(bool enabled);
    Q_INVOKABLE void refreshSessions();
    // Reads the list again (the failure state's Try Again).
    Q_INVOKABLE void retryLoad();
    Q_INVOKABLE void openSession(const QString &sessionID);

    QCoro::Task<> startTaskForTest() { return runStart(this, m_startToken); }

Q_SIGNALS:
    void daemonManagerChanged();
    void cloudKeyChanged();
    void toastChanged();
    void searchTextChanged();
    void filterChanged();
    void isAddingNewChanged();
    void createErrorChanged();
    void editingChanged();
    void unsavedAlertChanged();
    void deleteTargetChanged();
    void contentStateChanged();
    void rowsChanged();
    void selectionChanged();
    void sessionsViewChanged();
    // A start task ran to its end (tests).
    void startEnded();
    // A create from the sheet or an inline update ended (tests).
    void saveEnded(bool saved);

private:
    void wireModel();
    void setEditing(std::optional<QString> id, bool dirty);
    void setShowUnsavedAlert(bool showing);
    void setDeleteTarget(std::optional<QString> id);
    void setPending(std::optional<QString> id, bool editAfter);
    bool holdSwitchWhileSaving(const QString &id, bool editAfter);
    // Opens the editor of the schedule whose refused edit is kept.
    void reopenKeptEdit();
    void switchToPending();
    void schedulesMoved();
    void announceSaveMessage();
    void announceError();
    void setCreateError(QString text);
    void restartStart();
    void restartSessions();
    QCoro::Task<bool> waitForEngine(double seconds);
    EventStreamClient *eventStream() const;

    static QCoro::Task<> runStart(QPointer<SchedulesPageState> self, std::shared_ptr<bool> token);
    static QCoro::Task<> runCreate(QPointer<SchedulesPageState> self,
                                   std::shared_ptr<SchedulesViewModel> model,
                                   CreateScheduleRequest request);
    static QCoro::Task<> runUpdate(QPointer<SchedulesPageState> self,
                                   std::shared_ptr<SchedulesViewModel> model, QString id,
                                   UpdateScheduleRequest request);
    static QCoro::Task<> runDelete(std::shared_ptr<SchedulesViewModel> model, QString id);

    Environment m_env;
    ScheduleListModel m_rowsModel;
    ScheduleSessionListModel m_sessionRowsModel;
    ScheduleMetaListModel m_selectedMetaItems;
    QPointer<DaemonManager> m_daemonManager;
    QString m_cloudKey;
    QPointer<design::ToastManager> m_toast;
    std::shared_ptr<SchedulesViewModel> m_viewModel;
    QString m_searchText;
    ScheduleListFilter m_filter = ScheduleListFilter::all;
    bool m_isAddingNew = false;
    // A create from the sheet is on its way: its failure shows in the sheet.
    bool m_creating = false;
    QString m_createError;
    std::optional<QString> m_editingScheduleID;
    bool m_editorIsDirty = false;
    std::optional<QString> m_pendingSelectionID;
    bool m_pendingEditAfterSwitch = false;
    // The inline editor's save runs; a switch asked for meanwhile waits.
    bool m_savingInline = false;
    bool m_switchAfterSave = false;
    bool m_showUnsavedAlert = false;
    std::optional<QString> m_deleteTarget;
    QStringList m_scheduleIDs;
    bool m_started = false;
    // The keyed tasks' tokens: set true to cancel.
    std::shared_ptr<bool> m_startToken = std::make_shared<bool>(false);
};

} // namespace vantor::app
