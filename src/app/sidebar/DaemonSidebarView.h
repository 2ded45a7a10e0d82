#pragma once

#include "app/projects/MoveToProjectSheet.h"
#include "app/sidebar/SessionGroupList.h"
#include "app/sidebar/SidebarAgentFilterState.h"
#include "app/sidebar/SidebarAgentListModel.h"
#include "app/sidebar/SidebarListDeriver.h"
#include "app/sidebar/SidebarTaskToken.h"
#include "chat/model/DaemonChatViewModel.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class MessagesInboxViewModel;
class ProjectsStore;
namespace design {
class ToastManager;
}

// The display title of a channel bucket: the service's own name for Slack
// and WeCom in every language, a localized key for the others.
QString localizedTitle(ChannelBucket bucket);

// The task sidebar of the chat screen: it derives the rows and groups from
// the chat session model, hands them to the grouped list with the handlers
// of every row, group and paging action, chooses which of its four states
// shows, and runs the tasks of its appearance (the start-up load of agents
// and sessions with its watchdog, the organisation's catalogue refresh or
// day check). It keeps no session data of its own. Main thread only.
class DaemonSidebarView : public QObject
{
    Q_OBJECT
    // The QML view of the same name draws it.
    QML_NAMED_ELEMENT(DaemonSidebar)
    QML_UNCREATABLE("made by the root view's host")
    Q_PROPERTY(int listState READ listStateValue NOTIFY listStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listStateChanged)
    Q_PROPERTY(vantor::SessionGroupList *list READ list CONSTANT)
    Q_PROPERTY(bool isSearchEnabled READ isSearchEnabled WRITE setSearchEnabled NOTIFY
                       isSearchEnabledChanged)
    Q_PROPERTY(bool highlightsSelection READ highlightsSelection WRITE setHighlightsSelection NOTIFY
                       highlightsSelectionChanged)
    Q_PROPERTY(bool isQuickSwitchEnabled READ isQuickSwitchEnabled WRITE setQuickSwitchEnabled
                       NOTIFY isQuickSwitchEnabledChanged)
    Q_PROPERTY(bool showsDeleteAlert READ showsDeleteAlert NOTIFY sessionToDeleteChanged)
    // The title of the task the delete question asks about.
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY sessionToDeleteChanged)
    // Its id, for the row the keyboard goes on to once it is gone.
    Q_PROPERTY(QString deleteSessionID READ deleteSessionID NOTIFY sessionToDeleteChanged)
    Q_PROPERTY(QString sessionToMoveID READ sessionToMoveID NOTIFY sessionToMoveChanged)
    Q_PROPERTY(QString sessionToMoveTitle READ sessionToMoveTitle NOTIFY sessionToMoveChanged)
    // The open move sheet, null while none is.
    Q_PROPERTY(
            vantor::app::MoveToProjectSheet *moveSheet READ moveSheet NOTIFY sessionToMoveChanged)
    Q_PROPERTY(QDateTime timeGroupingReferenceDate READ timeGroupingReferenceDate NOTIFY
                       timeGroupingReferenceDateChanged)
    // The search field's text: the model's, through its observed setter.
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool isSearchFocused READ isSearchFocused WRITE setSearchFocused NOTIFY
                       isSearchFocusedChanged)
    // The agent filter's inputs: its rows (all agents, then the model's
    // agents in its order), and its filter agent (a map as the avatar view
    // takes it, or null for all).
    Q_PROPERTY(vantor::SidebarAgentListModel *agents READ agentRows CONSTANT)
    Q_PROPERTY(vantor::SidebarAgentFilterState agentFilter READ agentFilterForViews NOTIFY
                       agentFilterChanged)

public:
    enum class ListState { loading, error, searchResults, list };
    Q_ENUM(ListState)

    struct Environment
    {
        DaemonChatViewModel *model = nullptr;
        MessagesInboxViewModel *inbox = nullptr;
        // The catalogue of projects; the shared store when absent.
        ProjectsStore *projects = nullptr;
        platform::Clock *clock = nullptr;
        // Brings the chat pane forward; the open and new-session actions call it first.
        std::function<void()> onNavigateToChat;
        // The system's time zone identifier, read by the day check.
        std::function<QByteArray()> systemTimeZoneID;
    };

    // The start-up task's pauses between agent loads, and its watchdog.
    static constexpr int maxAgentLoads = 8;
    static constexpr qint64 maxAgentRetryPauseMs = 15'000;
    static constexpr qint64 agentLoadWatchdogMs = 8'000;
    static constexpr qint64 dayCheckIntervalMs = 60'000;
    // The pause after the load numbered `attempt` (0-based), when it failed.
    static qint64 agentRetryPauseMs(int attempt);

    explicit DaemonSidebarView(Environment environment, QObject *parent = nullptr);
    ~DaemonSidebarView() override;

    DaemonChatViewModel &model() const { return *m_model; }
    SidebarListDeriver &deriver() const { return *m_deriver; }
    SessionGroupList *list() const { return m_list; }
    ProjectsStore &projects() const;
    // The source filter's owner; may be absent.
    MessagesInboxViewModel *inbox() const;
    platform::Clock &clock() const { return m_clock; }

    ListState listState() const;
    int listStateValue() const { return int(listState()); }
    QString errorText() const;
    // The error placeholder's "Try Again": the agents when they could not be
    // read, then the list.
    Q_INVOKABLE void tryAgain();

    bool isSearchEnabled() const { return m_isSearchEnabled; }
    void setSearchEnabled(bool enabled);
    bool highlightsSelection() const { return m_highlightsSelection; }
    void setHighlightsSelection(bool highlights);
    bool isQuickSwitchEnabled() const { return m_isQuickSwitchEnabled; }
    void setQuickSwitchEnabled(bool enabled);
    // Where the pin and favourite notices go; none shows no notice.
    void setToastManager(design::ToastManager *toast);
    Q_INVOKABLE void setToastManagerObject(QObject *toast);
    void setOnNavigateToChat(std::function<void()> navigate);

    // The view comes on screen and goes: the organisation and start-up tasks
    // belong to one appearance.
    SidebarAgentListModel *agentRows() { return &m_agentRows; }
    SidebarAgentFilterState agentFilterForViews() const;
    // A pick of the agent filter: an agent map, or null for all agents. The
    // model filters and reloads unless the agent is the current one.
    Q_INVOKABLE void selectAgentFilter(const QVariant &agent);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isAppeared() const { return m_appeared; }

    // ---- Row actions.
    void openRow(const SessionRow &row);
    // What a press on a session's row does: its newest messages are read
    // while the button is held, for the open its release makes.
    void readRowAhead(const SessionRow &row);
    // What a click on a session's row does, from the row's session alone.
    void openSession(const QString &sessionID, const SessionScope &scope,
                     const std::optional<QString> &title);
    void readSessionAhead(const QString &sessionID, const SessionScope &scope);
    void openDraft(const SessionRow &row);
    void newSessionInFolder(const SessionProjectGroup &group);
    void newSessionInProject(const ProjectEntityGroup &group);
    bool canDelete(const SessionRow &row) const;
    void requestDelete(const SessionRow &row);
    void rename(const SessionRow &row, const QString &title);
    void togglePin(const SessionRow &row);
    void toggleFavorite(const SessionRow &row);
    void requestMove(const SessionRow &row);
    // The row's avatar: { agent, helpText }.
    DaemonChatViewModel::AgentItem agentIconAgent(const SessionRow &row) const;

    // ---- The delete alert and the move sheet.
    const std::optional<DaemonSession> &sessionToDelete() const { return m_sessionToDelete; }
    bool showsDeleteAlert() const { return m_sessionToDelete.has_value(); }
    QString deleteTitle() const { return m_sessionToDelete ? m_sessionToDelete->title : QString(); }
    QString deleteSessionID() const
    {
        return m_sessionToDelete ? m_sessionToDelete->id : QString();
    }
    Q_INVOKABLE void confirmDelete();
    // Cancel, or any other way the alert closes.
    Q_INVOKABLE void dismissDeleteAlert();
    const std::optional<DaemonSession> &sessionToMove() const { return m_sessionToMove; }
    QString sessionToMoveID() const;
    QString sessionToMoveTitle() const;
    app::MoveToProjectSheet *moveSheet() const { return m_moveSheet; }
    Q_INVOKABLE void closeMoveSheet();

    QString searchQuery() const;
    void setSearchQuery(const QString &text);
    bool isSearchFocused() const { return m_isSearchFocused; }
    void setSearchFocused(bool focused);
    // A search hit chosen: the chat pane comes forward and the hit's session
    // opens with the search text; the text and the results stay.
    void openSearchResult(const SearchResult &result);

    // The agent filter's choice; none for all agents.
    void selectAgentFilter(std::optional<DaemonChatViewModel::AgentItem> agent);

    QDateTime timeGroupingReferenceDate() const { return m_referenceDate; }

    // The inputs of the next pass, as the list gets them.
    SessionGroupList::Inputs listInputs();

signals:
    void listStateChanged();
    void agentFilterChanged();
    void isSearchEnabledChanged();
    void highlightsSelectionChanged();
    void isQuickSwitchEnabledChanged();
    void sessionToDeleteChanged();
    // What a screen reader is told of a change the list shows without a
    // word of its own: a task deleted, a task renamed (once it is done).
    void announced(const QString &words);
    void sessionToMoveChanged();
    void timeGroupingReferenceDateChanged();
    void searchQueryChanged();
    void isSearchFocusedChanged();

public:
    // Cancellation of one task of the view's appearance.
    using TaskToken = SidebarTaskToken;

private:
    QCoro::Task<> tryAgainTask();
    QCoro::Task<> startupTask(std::shared_ptr<TaskToken> token);
    QCoro::Task<> agentLoadWatchdog(std::shared_ptr<TaskToken> token);
    QCoro::Task<> organizationTask(std::shared_ptr<TaskToken> token);
    void restartOrganizationTask();
    std::shared_ptr<TaskToken> newToken();
    void scheduleListPass();
    void passList();
    void setReferenceDate(const QDateTime &date);
    QByteArray systemZoneID() const;
    std::optional<DaemonSession> lookUpSession(const SessionRow &row) const;
    QCoro::Task<> toggleMark(DaemonSession session, bool pin);
    QCoro::Task<> deleteAndTell(DaemonSession session);
    QCoro::Task<> renameAndTell(DaemonSession session, QString title);
    // A session the engine has not confirmed yet: it opens from memory.
    bool isPending(const QString &sessionID) const;

    QPointer<DaemonChatViewModel> m_model;
    QPointer<MessagesInboxViewModel> m_inbox;
    QPointer<ProjectsStore> m_projects;
    platform::Clock &m_clock;
    std::function<void()> m_onNavigateToChat;
    std::function<QByteArray()> m_systemTimeZoneID;
    QPointer<design::ToastManager> m_toast;
    SidebarListDeriver *m_deriver = nullptr;
    SessionGroupList *m_list = nullptr;
    SidebarAgentListModel m_agentRows;
    bool m_isSearchEnabled = true;
    bool m_highlightsSelection = true;
    bool m_isQuickSwitchEnabled = true;
    bool m_appeared = false;
    bool m_isSearchFocused = false;
    bool m_passScheduled = false;
    bool m_initialLoadRunning = false;
    ListState m_lastState = ListState::loading;
    QDateTime m_referenceDate;
    std::optional<DaemonSession> m_sessionToDelete;
    std::optional<DaemonSession> m_sessionToMove;
    QPointer<app::MoveToProjectSheet> m_moveSheet;
    std::shared_ptr<TaskToken> m_startupToken;
    std::shared_ptr<TaskToken> m_organizationToken;
    // Every token of a task that may still run, released at destruction.
    std::vector<std::weak_ptr<TaskToken>> m_tokens;
    SessionListOrganization m_organizationOfTask = SessionListOrganization::byDate;
};

} // namespace vantor
