/*
 * Holds the bar's state (prompt text, attachments, chosen agent and session, recent sessions, open
 * windows) and turns a submit into a request for a task window. Lists and window shots come from
 * the engine through coroutines that run on after their caller has returned, so each looks at a
 * QPointer before it touches the object again after a wait. Choosing an agent drops the target
 * session and reloads the recent list; whether a target session is set then decides if submit
 * starts a new session or resumes one. Window capture runs one at a time and ends in
 * finishWindowCapture on success and failure alike. Effects outside the object go through the
 * environment's functions and the optional on... callbacks.
 */
#include "app/quickpanel/QuickPanelViewModel.h"

#include "app/quickpanel/QuickBarPickers.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "chat/avatars/AgentAvatarImages.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "platform/ClockSleep.h"
#include "platform/Log.h"
#include "platform/Thumbnails.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcQuickPanel, "quickpanel")

namespace {

// Forwards the engine interface to a DaemonClient. Each method copies the shared pointer into its
// coroutine first, so the client outlives a suspended call even when this adapter is destroyed
// meanwhile.
class ClientEngine final : public QuickPanelEngine
{
public:
    explicit ClientEngine(std::shared_ptr<DaemonClient> client)
        : m_client(std::move(client))
    {
    }
    QCoro::Task<QList<DaemonAgent>> listAgents() override
    {
        const std::shared_ptr<DaemonClient> client = m_client;
        co_return co_await client->listAgents();
    }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString> agent) override
    {
        const std::shared_ptr<DaemonClient> client = m_client;
        co_return co_await client->listSessions(std::move(agent));
    }
    QCoro::Task<QByteArray> captureWindow(qint32 pid, QString appName,
                                          std::optional<QString> windowTitle) override
    {
        const std::shared_ptr<DaemonClient> client = m_client;
        // A pid of 0 or below is sent as none, which leaves the application name and window title
        // to identify the window.
        co_return co_await client->captureWindow(pid > 0 ? std::optional<int>(pid) : std::nullopt,
                                                 std::move(appName), std::move(windowTitle));
    }
    QCoro::Task<> requestPermission(QString permission) override
    {
        const std::shared_ptr<DaemonClient> client = m_client;
        co_await client->requestPermission(std::move(permission));
    }

private:
    std::shared_ptr<DaemonClient> m_client;
};

// How a failed window capture shows: a message key, or nothing.
enum class CaptureOutcome { windowUnavailable, endpointMissing, denied, engineStarting, failed };

// Rethrows the stored exception to sort it by type, so it must be given a non-null pointer. Errors
// of the client with no case of their own, and exceptions of other types, end as failed.
CaptureOutcome outcomeOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &error) {
        switch (error.errorCase()) {
        case DaemonClientError::Case::windowNotFound:
            return CaptureOutcome::windowUnavailable;
        case DaemonClientError::Case::screenshotEndpointUnavailable:
            return CaptureOutcome::endpointMissing;
        case DaemonClientError::Case::screenRecordingDenied:
            return CaptureOutcome::denied;
        default:
            return CaptureOutcome::failed;
        }
    } catch (const DaemonTransportError &error) {
        // Only a transport timeout counts as the engine still starting; other transport errors are
        // plain failures.
        return error.isTimeout() ? CaptureOutcome::engineStarting : CaptureOutcome::failed;
    } catch (...) {
        return CaptureOutcome::failed;
    }
}

bool isWindowNotFound(const std::exception_ptr &failure)
{
    return outcomeOf(failure) == CaptureOutcome::windowUnavailable;
}

} // namespace

std::shared_ptr<QuickPanelEngine> QuickPanelEngine::overClient(std::shared_ptr<DaemonClient> client)
{
    return std::make_shared<ClientEngine>(std::move(client));
}

QuickPanelViewModel::QuickPanelViewModel(QObject *parent)
    : QuickPanelViewModel(Environment {}, parent)
{
}

// Fills in the six environment entries used below when they are left empty, so later code calls
// them without a check. The on... callbacks get no default and are tested at each call.
QuickPanelViewModel::QuickPanelViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (!m_env.engine)
        m_env.engine = QuickPanelEngine::overClient(std::make_shared<DaemonClient>());
    if (!m_env.clock)
        m_env.clock = &platform::Clock::system();
    if (!m_env.runningApplications)
        m_env.runningApplications = [] { return platform::desktopWindows(); };
    if (!m_env.activateApplication)
        m_env.activateApplication = [](qint32 pid) { platform::activateProcessWindow(pid); };
    if (!m_env.openTaskWindow)
        m_env.openTaskWindow = [](const TaskWindowRequest &request) {
            TaskWindowCoordinator::shared().open(request);
        };
    if (!m_env.openSettings)
        m_env.openSettings = [](int pane) {
            Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant(pane));
        };
    // The trigger title is computed from the target session, the selected agent and the agent
    // list, so a change in one of the three must also announce the title.
    for (auto changed :
         {&QuickPanelViewModel::targetSessionChanged, &QuickPanelViewModel::selectedAgentChanged,
          &QuickPanelViewModel::agentsChanged})
        connect(this, changed, this, &QuickPanelViewModel::triggerTitleChanged);
}

QuickPanelViewModel::~QuickPanelViewModel() = default;

void QuickPanelViewModel::setText(const QString &text)
{
    // Setting the same text again emits nothing, which stops a field bound in both directions from
    // echoing its own change.
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void QuickPanelViewModel::setErrorMessage(const std::optional<QString> &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void QuickPanelViewModel::setErrorMessageText(const QString &text)
{
    // Empty text stands for no message, so clearing the text removes the error rather than showing
    // a blank one.
    setErrorMessage(text.isEmpty() ? std::nullopt : std::optional(text));
}

void QuickPanelViewModel::setBarVisible(bool visible)
{
    if (m_barVisible == visible)
        return;
    m_barVisible = visible;
    Q_EMIT barVisibleChanged();
}

// An agent without a display name is shown under its plain name; the name stays the key that
// chooseAgent takes.
QList<QuickBarAgentRow> QuickPanelViewModel::agentRows() const
{
    QList<QuickBarAgentRow> rows;
    rows.reserve(m_agents.size());
    for (const DaemonAgent &agent : m_agents)
        rows.append({agent.name, agent.displayName.value_or(agent.name),
                     AvatarAgent::of(DaemonChatViewModelTypes::AgentItem::of(agent))});
    return rows;
}

AvatarAgent QuickPanelViewModel::defaultAgentItem() const
{
    return AvatarAgent::of(QuickBarPickers::defaultAgentItem());
}

QString QuickPanelViewModel::triggerTitle() const
{
    //: The agent picker's title while the default agent is chosen.
    return QuickBarPickers::triggerTitle(m_targetSession, m_selectedAgent, m_agents,
                                         qtTrId("quickbar.defaultAgent"));
}

QImage QuickPanelViewModel::iconOfApp(const QString &name) const
{
    // Several windows of one application share its name; the first in the sorted list supplies the
    // icon. An unknown name gives a null image.
    for (const PickableApp &app : m_runningApps)
        if (app.name == name)
            return app.icon;
    return {};
}

void QuickPanelViewModel::chooseAgent(const QVariant &name)
{
    // Null or undefined from QML means the default agent, held as no selection. An empty string is
    // not treated that way and is passed on as a name.
    if (name.isNull() || !name.isValid())
        selectAgent(std::nullopt);
    else
        selectAgent(name.toString());
}

void QuickPanelViewModel::chooseSession(const QString &id)
{
    for (const DaemonSession &session : m_recent)
        if (session.id == id) {
            // Copied because selecting emits signals, and a handler that replaces m_recent would
            // leave a reference into the old list dangling.
            const DaemonSession chosen = session;
            selectSession(chosen);
            return;
        }
}

void QuickPanelViewModel::setForeground(const std::optional<ForegroundHint> &foreground)
{
    // There is no equality check here, so setting the same application again still signals.
    m_foreground = foreground;
    Q_EMIT foregroundChanged();
}

// Replaces the sessions and the rows built from them together, so an id taken from a row can be
// found again by chooseSession.
void QuickPanelViewModel::setRecent(QList<DaemonSession> recent)
{
    m_recent = std::move(recent);
    QList<RecentSessionRow> rows;
    rows.reserve(m_recent.size());
    for (const DaemonSession &session : std::as_const(m_recent))
        rows.append({session.id, session.title});
    m_recentRows.setRows(std::move(rows));
    Q_EMIT recentChanged();
}

void QuickPanelViewModel::setTargetSession(std::optional<DaemonSession> session)
{
    m_targetSession = std::move(session);
    Q_EMIT targetSessionChanged();
}

void QuickPanelViewModel::requestComposerFocus()
{
    // The C++ callback wins over the handler set from QML; with neither in place the request does
    // nothing.
    if (composerFocusRequested)
        composerFocusRequested();
    else if (m_focusHandler.isCallable())
        m_focusHandler.call();
}

void QuickPanelViewModel::setComposerFocusHandler(const QJSValue &handler)
{
    m_focusHandler = handler;
}

void QuickPanelViewModel::beginRegionCapture()
{
    if (onBeginRegionCapture)
        onBeginRegionCapture();
}

void QuickPanelViewModel::contentResized()
{
    if (onContentResize)
        onContentResize();
}

QString QuickPanelViewModel::trimmedPrompt(const QString &text)
{
    return text.trimmed();
}

// Resets what belongs to one use of the bar: text, error, target session and attachments. The
// selected agent and the foreground application are kept.
void QuickPanelViewModel::prepare(const std::optional<QString> &prefill)
{
    setText(prefill.value_or(QString()));
    setErrorMessage(std::nullopt);
    setTargetSession(std::nullopt);
    m_attachments.removeAll();
}

void QuickPanelViewModel::refreshRunningApps()
{
    QList<PickableApp> apps;
    const qint32 own = qint32(QCoreApplication::applicationPid());
    for (const platform::DesktopApplication &app : m_env.runningApplications()) {
        // The bar is about the person's other windows, never this
        // application's own (its main window, the island, the bar).
        if (!app.name || (app.pid != 0 && app.pid == own))
            continue;
        apps.append({app.pid, *app.name, app.bundleID, app.icon, app.window, app.title});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // By application, then by title; equal ones keep the desktop's order.
    std::stable_sort(apps.begin(), apps.end(),
                     [&collator](const PickableApp &a, const PickableApp &b) {
                         // Case is ignored, so "files" and "Files" tie here and the title decides
                         // between them.
                         if (const int byName = collator.compare(a.name, b.name))
                             return byName < 0;
                         return collator.compare(a.title, b.title) < 0;
                     });
    QStringList key;
    // The key covers what identifies a row: pid 412, name Files, window 77 and title Home give
    // "412:Files:77:Home". A changed title therefore rebuilds the list, as does a change in order.
    key.reserve(apps.size());
    for (const PickableApp &app : apps)
        key.append(QString::number(app.id) + u':' + app.name + u':' + QString::number(app.window)
                   + u':' + app.title);
    // Icons alone never re-render the list.
    if (key == m_runningAppsKey)
        return;
    m_runningAppsKey = key;
    m_runningApps = std::move(apps);
    QList<RunningAppRow> rows;
    rows.reserve(m_runningApps.size());
    for (const PickableApp &app : std::as_const(m_runningApps)) {
        QString icon;
        if (!app.icon.isNull()) {
            // Small enough to travel as an address; encoded only when the
            // list changes.
            icon = ThumbnailGenerator::pngDataAddress(
                    app.icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        rows.append({app.id, app.name, app.bundleID, icon, app.window, app.title});
    }
    m_runningAppRows.setRows(std::move(rows));
    Q_EMIT runningAppsChanged();
}

QCoro::Task<> QuickPanelViewModel::loadAgents()
{
    QPointer<QuickPanelViewModel> self(this);
    const std::shared_ptr<QuickPanelEngine> engine = m_env.engine;
    QList<DaemonAgent> agents;
    try {
        agents = co_await engine->listAgents();
    } catch (...) {
        // No message: the bar simply offers the default agent.
        agents.clear();
    }
    // The object may have been destroyed during the wait; up to here only locals in the coroutine
    // frame have been used.
    if (!self)
        co_return;
    m_agents = std::move(agents);
    m_agentRows.setRows(agentRows());
    Q_EMIT agentsChanged();
    // Awaited as part of this task, so whoever awaits loadAgents resumes only once the recent
    // sessions have been dealt with too.
    co_await loadRecentFor(std::nullopt);
}

QCoro::Task<> QuickPanelViewModel::loadRecent()
{
    return loadRecentFor(std::nullopt);
}

// Loads the sessions of the agent selected at the moment of the call. The task number comes from
// selectAgent; the other callers pass none and rely on the agent comparison alone.
QCoro::Task<> QuickPanelViewModel::loadRecentFor(std::optional<quint64> task)
{
    QPointer<QuickPanelViewModel> self(this);
    // Remembered before the wait, so the reply can be compared with the selection in force when it
    // arrives.
    const std::optional<QString> agent = m_selectedAgent;
    const std::shared_ptr<QuickPanelEngine> engine = m_env.engine;
    std::optional<QList<DaemonSession>> sessions;
    try {
        sessions = co_await engine->listSessions(agent);
    } catch (...) {
        sessions.reset();
    }
    if (!self)
        co_return;
    // Cancelled: a newer selection started its own load.
    if (task && *task != self->m_recentTask)
        co_return;
    // A newer selection owns the list.
    if (self->m_selectedAgent != agent)
        co_return;
    QList<DaemonSession> recent;
    // A failed load leaves the list empty, so it replaces the old sessions just as an empty reply
    // would. A reply shorter than the limit is taken whole.
    if (sessions)
        recent = sessions->mid(0, recentLimit);
    self->setRecent(std::move(recent));
}

void QuickPanelViewModel::selectAgent(const std::optional<QString> &name)
{
    // Done before the equality check, so picking the current agent again still leaves a chosen
    // session and returns to starting a new one.
    setTargetSession(std::nullopt);
    if (name == m_selectedAgent)
        return;
    m_selectedAgent = name;
    Q_EMIT selectedAgentChanged();
    // Emptied at once so that the previous agent's sessions cannot be picked while the new load is
    // under way.
    setRecent({});
    // The selection must already be set, because the coroutine reads it as soon as it is called.
    // The returned task is dropped; the load carries on by itself.
    loadRecentFor(++m_recentTask);
}

void QuickPanelViewModel::selectSession(const DaemonSession &session)
{
    setTargetSession(session);
    requestComposerFocus();
}

void QuickPanelViewModel::startNewSession()
{
    setTargetSession(std::nullopt);
    setText(QString());
    m_attachments.removeAll();
    requestComposerFocus();
}

void QuickPanelViewModel::askAboutApp(qint32 pid, const QString &name, const QString &bundleID)
{
    // Kept for submit, which sends this application along when it starts a new session.
    setForeground(ForegroundHint {pid, name, bundleID});
    //: The prompt the bar fills in to ask about an application; %1 is its name.
    setText(qtTrId("quickbar.ax.prompt %1").arg(name));
    requestComposerFocus();
}

void QuickPanelViewModel::captureWindow(qint32 pid, const QString &appName,
                                        const QString &windowTitle)
{
    // Refuses a second capture while one runs, and does nothing once the engine has been found to
    // lack the capture endpoint.
    if (m_captureWindowUnavailable || m_isCapturingWindow)
        return;
    // Set before the coroutine starts, since that runs at once up to its first wait and
    // finishWindowCapture must be what clears the flag.
    m_isCapturingWindow = true;
    Q_EMIT isCapturingWindowChanged();
    setErrorMessage(std::nullopt);
    runWindowCapture(pid, appName,
                     windowTitle.isEmpty() ? std::nullopt : std::optional(windowTitle));
}

// Takes its strings by value because the coroutine outlives the caller's arguments. They are
// copied, not moved, into the first attempt, as the second needs them again.
QCoro::Task<QByteArray> QuickPanelViewModel::captureWithRetry(qint32 pid, QString appName,
                                                              std::optional<QString> windowTitle)
{
    QPointer<QuickPanelViewModel> self(this);
    const std::shared_ptr<QuickPanelEngine> engine = m_env.engine;
    platform::Clock *clock = m_env.clock;
    std::exception_ptr first;
    try {
        co_return co_await engine->captureWindow(pid, appName, windowTitle);
    } catch (...) {
        // Stored rather than handled here: C++ does not allow co_await inside a catch block, and
        // the retry has to wait.
        first = std::current_exception();
    }
    // Only a missing window is worth a second try; other failures go straight to the caller, as
    // does the first one when the object is gone.
    if (!isWindowNotFound(first) || !self)
        std::rethrow_exception(first);
    // The window may be minimised or on another desktop: bring it up and
    // ask once more.
    self->m_env.activateApplication(pid);
    co_await platform::ClockSleep(*clock, captureRetryDelayMs);
    // From the wait onwards only locals are used, so no further check of the object is needed. A
    // second failure is thrown to runWindowCapture.
    co_return co_await engine->captureWindow(pid, appName, windowTitle);
}

QCoro::Task<> QuickPanelViewModel::runWindowCapture(qint32 pid, QString appName,
                                                    std::optional<QString> windowTitle)
{
    QPointer<QuickPanelViewModel> self(this);
    std::optional<QByteArray> data;
    std::exception_ptr failure;
    try {
        data = co_await captureWithRetry(pid, appName, std::move(windowTitle));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (data) {
        self->m_attachments.addImage(*data, appName + QStringLiteral(".png"),
                                     QStringLiteral("image/png"));
    } else {
        // Handled after the catch block because the denied case has to await. Reaching this branch
        // means no data arrived, so failure is set.
        switch (outcomeOf(failure)) {
        case CaptureOutcome::windowUnavailable:
            //: A window capture found no window of the application.
            self->setErrorMessage(qtTrId("quickbar.error.windowUnavailable"));
            break;
        case CaptureOutcome::endpointMissing:
            if (!self->m_captureWindowUnavailable) {
                // Remembered so that later captureWindow calls return at once; no error text is
                // shown for this case.
                self->m_captureWindowUnavailable = true;
                Q_EMIT self->captureWindowUnavailableChanged();
            }
            break;
        case CaptureOutcome::denied: {
            const std::shared_ptr<QuickPanelEngine> engine = self->m_env.engine;
            try {
                co_await engine->requestPermission(QStringLiteral("screen_recording"));
            } catch (...) {
                // The settings pane explains what to do either way.
            }
            // Asking for the permission was a second wait, so the object must be checked again
            // before its environment is used.
            if (!self)
                co_return;
            self->m_env.openSettings(permissionsPane);
            break;
        }
        case CaptureOutcome::engineStarting:
            //: A window capture timed out while the engine was still starting.
            self->setErrorMessage(qtTrId("quickbar.error.engineStarting"));
            break;
        case CaptureOutcome::failed:
            //: A window capture failed for another reason.
            self->setErrorMessage(qtTrId("quickbar.error.screenshotFailed"));
            break;
        }
        qCInfo(lcQuickPanel).noquote()
                << platform::LogLine(u"quickpanel"_qs, u"window capture failed"_qs)
                           .kv(u"pid", qint64(pid));
    }
    // Reached by each path on which the object still exists, including the one that opened the
    // settings; otherwise the capturing flag would block further captures.
    self->finishWindowCapture();
}

void QuickPanelViewModel::finishWindowCapture()
{
    m_isCapturingWindow = false;
    Q_EMIT isCapturingWindowChanged();
    if (onRequestBarKey)
        onRequestBarKey();
}

// Works in two steps: with text or attachments present the first press clears them, and the next
// one dismisses the bar. Both answer true, so the key is taken either way.
bool QuickPanelViewModel::handleEscape()
{
    if (m_text.isEmpty() && m_attachments.isEmpty()) {
        if (onDismiss)
            onDismiss();
        return true;
    }
    setText(QString());
    m_attachments.removeAll();
    return true;
}

void QuickPanelViewModel::submit()
{
    const QString trimmed = trimmedPrompt(m_text);
    // Attachments alone are enough to send: a prompt of only spaces is trimmed to nothing but
    // still goes out with an image, while without one the call does nothing.
    if (trimmed.isEmpty() && m_attachments.isEmpty())
        return;
    // Built before the dismiss callback runs, so the payload does not depend on what that callback
    // does to the attachments.
    const AttachmentState::SendPayload payload = m_attachments.makeSendPayload(trimmed);
    const std::optional<QList<ContentBlockPayload>> blocks =
            payload.contentBlocks.isEmpty() ? std::nullopt : std::optional(payload.contentBlocks);
    if (onDismiss)
        onDismiss();

    TaskWindowRequest request;
    request.id = QUuid::createUuid();
    if (!m_targetSession) {
        request.intent = TaskWindowRequest::Intent::newSession;
        request.sessionScope = SessionScope::unknown();
        NewSessionPayload newPayload;
        newPayload.prompt = trimmed;
        newPayload.autoSend = true;
        // No selected agent travels as an empty name.
        newPayload.agentName = m_selectedAgent.value_or(QString());
        // The foreground application is sent only with a new session; a resumed one goes without
        // it.
        if (m_foreground) {
            newPayload.foregroundPID = m_foreground->pid;
            newPayload.foregroundApp = m_foreground->appName;
            newPayload.foregroundBundleID = m_foreground->bundleId;
        }
        request.newSessionInput = NewSessionInput {newPayload, payload.attachments, blocks};
    } else {
        request.intent = TaskWindowRequest::Intent::resumeSession;
        request.sessionID = m_targetSession->id;
        // The scope follows the selected agent, not the session. This fits sessions picked from
        // the recent list, since that list is loaded for the selected agent and selectAgent clears
        // the target.
        request.sessionScope = m_selectedAgent ? SessionScope::named(*m_selectedAgent)
                                               : SessionScope::defaultScope();
        request.autoSendText = trimmed;
        request.autoSendAttachments = payload.attachments;
        request.autoSendContentBlocks = blocks;
    }
    m_env.openTaskWindow(request);
}

} // namespace vantor::app
