#pragma once

#include "app/quickpanel/QuickBarAgentListModel.h"
#include "app/quickpanel/RecentSessionListModel.h"
#include "app/quickpanel/RunningAppListModel.h"
#include "app/shell/TaskWindowRequest.h"
#include "chat/composer/AttachmentState.h"
#include "engine/records/DaemonSession.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/EngineControlRecords.h"
#include "platform/Clock.h"
#include "platform/DesktopWindows.h"

#include <QImage>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
}

namespace vantor::app {

// One window of a running application the bar can point at.
struct PickableApp
{
    // The process; 0 when the window does not tell it.
    qint32 id = 0;
    QString name;
    // Empty when the application has none.
    QString bundleID;
    QImage icon;
    // The window and its title (empty without one).
    std::uint32_t window = 0;
    QString title;
    bool operator==(const PickableApp &other) const
    {
        return id == other.id && name == other.name && bundleID == other.bundleID
                && window == other.window && title == other.title;
    }
};

// What the bar asks of the engine. Failures are thrown as the client's
// errors (DaemonClientError, DaemonTransportError).
class QuickPanelEngine
{
public:
    virtual ~QuickPanelEngine() = default;
    virtual QCoro::Task<QList<DaemonAgent>> listAgents() = 0;
    // None: the default agent.
    virtual QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString> agent) = 0;
    // The PNG of the application's window: the one with that title when
    // one is given, else the one the engine picks. Pid 0: none known.
    virtual QCoro::Task<QByteArray> captureWindow(qint32 pid, QString appName,
                                                  std::optional<QString> windowTitle) = 0;
    virtual QCoro::Task<> requestPermission(QString permission) = 0;

    // Over a client of the engine's port (its own capture connection).
    static std::shared_ptr<QuickPanelEngine> overClient(std::shared_ptr<DaemonClient> client);
};

// The state behind the quick bar: the typed text, the chosen agent and the
// session to continue, the pending attachments, the application the request
// is about, the running applications and the error line. It lists agents and
// recent sessions, captures windows through the engine and hands a submitted
// request to the main window; it never sends the prompt itself. One for the
// application's life; GUI thread only.
class QuickPanelViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quick panel controller makes the one quick panel model")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText WRITE setErrorMessageText NOTIFY
                       errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(bool barVisible READ barVisible NOTIFY barVisibleChanged)
    Q_PROPERTY(QString selectedAgent READ selectedAgentText NOTIFY selectedAgentChanged)
    Q_PROPERTY(int recentCount READ recentCount NOTIFY recentChanged)
    Q_PROPERTY(bool hasTargetSession READ hasTargetSession NOTIFY targetSessionChanged)
    Q_PROPERTY(vantor::AttachmentState *attachmentState READ attachmentState CONSTANT)
    Q_PROPERTY(bool captureWindowUnavailable READ captureWindowUnavailable NOTIFY
                       captureWindowUnavailableChanged)
    Q_PROPERTY(bool isCapturingWindow READ isCapturingWindow NOTIFY isCapturingWindowChanged)
    Q_PROPERTY(int runningAppCount READ runningAppCount NOTIFY runningAppsChanged)
    // For the pickers: the agents' rows (name, title and the avatar view's
    // map), the windows of the running applications, the recent sessions'
    // rows; the list models change in place.
    Q_PROPERTY(vantor::app::QuickBarAgentListModel *agentRows READ agentRowModel CONSTANT)
    Q_PROPERTY(vantor::AvatarAgent defaultAgentItem READ defaultAgentItem CONSTANT)
    Q_PROPERTY(vantor::app::RecentSessionListModel *recentRows READ recentRows CONSTANT)
    Q_PROPERTY(QString targetSessionId READ targetSessionId NOTIFY targetSessionChanged)
    Q_PROPERTY(bool hasSelectedAgent READ hasSelectedAgent NOTIFY selectedAgentChanged)
    Q_PROPERTY(QString triggerTitle READ triggerTitle NOTIFY triggerTitleChanged)
    Q_PROPERTY(vantor::app::RunningAppListModel *runningAppRows READ runningAppRows CONSTANT)

public:
    static constexpr int recentLimit = 5;
    // How long an activated application gets to bring its window up before
    // the second capture.
    static constexpr qint64 captureRetryDelayMs = 550;
    // The settings pane of the permissions.
    static constexpr int permissionsPane = 2;

    struct Environment
    {
        // None: a client of the engine's port.
        std::shared_ptr<QuickPanelEngine> engine;
        platform::Clock *clock = nullptr;
        // The windows the picker offers; none: the desktop's
        // (platform::desktopWindows). This process's own are left out.
        std::function<QList<platform::DesktopApplication>()> runningApplications;
        // Brings the process's window forward; none: platform::activateProcessWindow.
        std::function<void(qint32 pid)> activateApplication;
        // None: TaskWindowCoordinator::shared().open.
        std::function<void(const TaskWindowRequest &)> openTaskWindow;
        // None: vdOpenSettings with the pane.
        std::function<void(int pane)> openSettings;
    };

    explicit QuickPanelViewModel(QObject *parent = nullptr);
    QuickPanelViewModel(Environment environment, QObject *parent = nullptr);
    ~QuickPanelViewModel() override;

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &message);
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    // An empty text clears the error line.
    void setErrorMessageText(const QString &text);
    bool hasError() const { return m_errorMessage.has_value(); }
    bool barVisible() const { return m_barVisible; }
    void setBarVisible(bool visible);

    const QList<DaemonAgent> &agents() const { return m_agents; }
    const std::optional<QString> &selectedAgent() const { return m_selectedAgent; }
    QString selectedAgentText() const { return m_selectedAgent.value_or(QString()); }
    const QList<DaemonSession> &recent() const { return m_recent; }
    int recentCount() const { return int(m_recent.size()); }
    const std::optional<DaemonSession> &targetSession() const { return m_targetSession; }
    bool hasTargetSession() const { return m_targetSession.has_value(); }
    AttachmentState *attachmentState() { return &m_attachments; }
    const std::optional<ForegroundHint> &foreground() const { return m_foreground; }
    void setForeground(const std::optional<ForegroundHint> &foreground);
    bool captureWindowUnavailable() const { return m_captureWindowUnavailable; }
    bool isCapturingWindow() const { return m_isCapturingWindow; }
    const QList<PickableApp> &runningApps() const { return m_runningApps; }
    int runningAppCount() const { return int(m_runningApps.size()); }
    const QStringList &runningAppsKey() const { return m_runningAppsKey; }
    QList<QuickBarAgentRow> agentRows() const;
    QuickBarAgentListModel *agentRowModel() { return &m_agentRows; }
    AvatarAgent defaultAgentItem() const;
    RecentSessionListModel *recentRows() { return &m_recentRows; }
    QString targetSessionId() const { return m_targetSession ? m_targetSession->id : QString(); }
    bool hasSelectedAgent() const { return m_selectedAgent.has_value(); }
    // What the agent picker's trigger reads.
    QString triggerTitle() const;
    RunningAppListModel *runningAppRows() { return &m_runningAppRows; }
    // The icon of the first running application named `name`; null without.
    QImage iconOfApp(const QString &name) const;

    // Callbacks; each runs only when set.
    std::function<void()> onDismiss;
    std::function<void()> onBeginRegionCapture;
    std::function<void()> onContentResize;
    std::function<void()> onRequestBarKey;
    std::function<void()> composerFocusRequested;

    // Text = prefill (or empty); error, target session and attachments cleared.
    void prepare(const std::optional<QString> &prefill);
    // Rebuilds runningApps; publishes only when the pids or names changed.
    void refreshRunningApps();
    QCoro::Task<> loadAgents();
    QCoro::Task<> loadRecent();
    void selectAgent(const std::optional<QString> &name);
    void selectSession(const DaemonSession &session);
    Q_INVOKABLE void startNewSession();
    Q_INVOKABLE void askAboutApp(qint32 pid, const QString &name, const QString &bundleID);
    // With a title: that window of the application.
    Q_INVOKABLE void captureWindow(qint32 pid, const QString &appName,
                                   const QString &windowTitle = QString());
    // The pickers' rows: an agent's name, or null or undefined for the
    // default agent; a recent session by id (an id no longer listed does
    // nothing).
    Q_INVOKABLE void chooseAgent(const QVariant &name);
    Q_INVOKABLE void chooseSession(const QString &id);
    // Clears the input, or closes the bar when there is none. Always true.
    Q_INVOKABLE bool handleEscape();
    Q_INVOKABLE void submit();

    // For the view: the callbacks behind its buttons and its count handler.
    Q_INVOKABLE void beginRegionCapture();
    Q_INVOKABLE void contentResized();
    // The view stores its focus request (a QML function) here.
    Q_INVOKABLE void setComposerFocusHandler(const QJSValue &handler);

    // The form of `text` the bar sends: whitespace and line breaks trimmed.
    static QString trimmedPrompt(const QString &text);

Q_SIGNALS:
    void textChanged();
    void errorMessageChanged();
    void barVisibleChanged();
    void agentsChanged();
    void selectedAgentChanged();
    void recentChanged();
    void targetSessionChanged();
    void foregroundChanged();
    void captureWindowUnavailableChanged();
    void isCapturingWindowChanged();
    void runningAppsChanged();
    void triggerTitleChanged();

private:
    QCoro::Task<> loadRecentFor(std::optional<quint64> task);
    QCoro::Task<> runWindowCapture(qint32 pid, QString appName, std::optional<QString> windowTitle);
    QCoro::Task<QByteArray> captureWithRetry(qint32 pid, QString appName,
                                             std::optional<QString> windowTitle);
    void finishWindowCapture();
    void setRecent(QList<DaemonSession> recent);
    void setTargetSession(std::optional<DaemonSession> session);
    void requestComposerFocus();

    Environment m_env;
    QString m_text;
    std::optional<QString> m_errorMessage;
    bool m_barVisible = false;
    QList<DaemonAgent> m_agents;
    std::optional<QString> m_selectedAgent;
    QList<DaemonSession> m_recent;
    RecentSessionListModel m_recentRows;
    QuickBarAgentListModel m_agentRows;
    std::optional<DaemonSession> m_targetSession;
    AttachmentState m_attachments;
    std::optional<ForegroundHint> m_foreground;
    bool m_captureWindowUnavailable = false;
    bool m_isCapturingWindow = false;
    QList<PickableApp> m_runningApps;
    // The load of recent sessions that selectAgent started; a newer one
    // takes its number, which is how the older one learns it was cancelled.
    quint64 m_recentTask = 0;
    QStringList m_runningAppsKey;
    RunningAppListModel m_runningAppRows;
    QJSValue m_focusHandler;
};

} // namespace vantor::app
