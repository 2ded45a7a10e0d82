// The integrations model's MCP part: its state, the rows written back as
// engine entries, their change signatures, the choice of servers a save
// waits for, the enable watcher, the save, the load and the status refresh.

#include "app/connectors/mcp/model/IntegrationsMCP.h"

#include "design/feedback/ErrorPresenter.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Error.h"
#include "platform/LogRedaction.h"

#include <QPointer>

#include <algorithm>

namespace vantor::app {

namespace {

// Control characters keep the joined parts apart: the single argument "a b" stays "a b", while the
// two arguments "a" and "b" are joined with U+0001 between them, so the two lists give different
// signatures.
constexpr QChar kPartSeparator(u'\u0002');
constexpr QChar kItemSeparator(u'\u0001');

// The match is exact, and a name the engine did not report counts as not connected. The word
// "enabled" is not enough here, although isPlaywrightActive accepts it.
bool isConnected(const QMap<QString, QString> &status, const QString &name)
{
    const auto it = status.constFind(name);
    return it != status.cend() && *it == u"connected";
}

// A merge patch that switches one server and keeps every other field of
// its stored entry: no nulls, no other member.
GlobalConfig oneServerSwitchPatch(const QString &name, bool disabled)
{
    MCPServerEntry entry;
    entry.disabled = disabled;
    GlobalConfig patch;
    patch.mcpServers = MCPServerMap {{name, entry}};
    return patch;
}

// What a switch came to: `reload` is set once both the patch and the reload went through,
// otherwise `failure` holds the exception that stopped them.
struct EngineSwitchOutcome
{
    std::optional<ReloadResponse> reload;
    std::exception_ptr failure;
};

// The one-server patch, then a reload to apply it; the engine client is
// held for the whole exchange.
QCoro::Task<EngineSwitchOutcome> switchServerInEngine(std::shared_ptr<DaemonClient> engine,
                                                      QString name, bool disabled)
{
    EngineSwitchOutcome outcome;
    // Failures are caught and handed back as a value, so that each caller can first check that the
    // model still exists before it rolls back or reports.
    try {
        GlobalConfig patch = oneServerSwitchPatch(name, disabled);
        auto patching = engine->patchConfig(std::move(patch));
        // The patch has to be finished before the reload that applies it. If it throws, the reload
        // is not asked for.
        co_await std::move(patching);
        auto reloading = engine->reloadConfig();
        outcome.reload = co_await std::move(reloading);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// "Failed to enable NAME: " or "Failed to disable NAME: " and the failure.
QString switchFailureText(bool enable, const QString &name, const std::exception_ptr &failure)
{
    //: An MCP server could not be switched on; its name and the failure follow.
    const QString verb = enable
            ? qtTrId("Failed to enable ")
            //: An MCP server could not be switched off; its name and the failure follow.
            : qtTrId("Failed to disable ");
    return verb + name + QStringLiteral(": ") + describeError(failure);
}

// Why the engine did not do what it was asked: its own words when it gave a
// reason, else the words of the failure's kind (the engine not running, the
// network down). The engine's words may quote the address it refused, with
// its password or token: those are masked as in the list.
QString engineReason(const std::exception_ptr &failure)
{
    QString reason;
    try {
        // Rethrowing is how the type behind the pointer is found. The pointer must not be null, so
        // callers check it first.
        std::rethrow_exception(failure);
    } catch (const DaemonClientError &error) {
        reason = platform::maskSecrets(error.text().trimmed());
    } catch (...) {
    }
    // A reason that is blank after trimming counts as none, as does an exception of another type:
    // both fall back to the presenter's title.
    return reason.isEmpty() ? design::ErrorPresenter::present(failure).title : reason;
}

} // namespace

IntegrationsMCP::IntegrationsMCP(Host &host, std::shared_ptr<DaemonClient> engine,
                                 std::shared_ptr<IntegrationSleeping> sleeper, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_daemonClient(std::move(engine))
    , m_integrationSleeper(std::move(sleeper))
{
}

// The enable watches are cancelled through their handles. The apply poll needs no cancel here,
// because its QPointer turns null and it returns after its next wait.
IntegrationsMCP::~IntegrationsMCP()
{
    // Watches still sleeping notice at their next step and end quietly.
    for (const IntegrationTaskHandle &watch : std::as_const(m_enableTasks))
        watch.cancel();
}

// ---- Observable state.

namespace {

// The two setter rules: most values notify only when they change; the rows,
// the server information and the enabling sets notify on every write.
template<typename T>
void assignIfChanged(IntegrationsMCP *part, T &field, T value, void (IntegrationsMCP::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    // The signal goes out after the write, so a slot that reads the property back gets the new
    // value.
    Q_EMIT(part->*changed)();
}

template<typename T>
void assignAndNotify(IntegrationsMCP *part, T &field, T value, void (IntegrationsMCP::*changed)())
{
    field = std::move(value);
    Q_EMIT(part->*changed)();
}

} // namespace

// Notifies even when the rows are equal to the old ones, so callers that may have nothing to
// change check that first, as setMCPServerRowDisabled does.
void IntegrationsMCP::setMcpServers(QList<MCPServerItem> value)
{
    assignAndNotify(this, m_mcpServers, std::move(value), &IntegrationsMCP::mcpServersChanged);
}

void IntegrationsMCP::setMcpStatus(QMap<QString, QString> value)
{
    assignIfChanged(this, m_mcpStatus, std::move(value), &IntegrationsMCP::mcpStatusChanged);
}

void IntegrationsMCP::setIsSavingMCP(bool value)
{
    assignIfChanged(this, m_isSavingMCP, std::move(value), &IntegrationsMCP::isSavingMCPChanged);
}

void IntegrationsMCP::setMcpServerInfoMap(QMap<QString, MCPServerInfo> value)
{
    assignAndNotify(this, m_mcpServerInfoMap, std::move(value),
                    &IntegrationsMCP::mcpServerInfoMapChanged);
}

void IntegrationsMCP::setPendingAuthConfirmServerName(std::optional<QString> value)
{
    assignIfChanged(this, m_pendingAuthConfirmServerName, std::move(value),
                    &IntegrationsMCP::pendingAuthConfirmServerNameChanged);
}

void IntegrationsMCP::setEnablingServers(QSet<QString> value)
{
    assignAndNotify(this, m_enablingServers, std::move(value),
                    &IntegrationsMCP::enablingServersChanged);
}

void IntegrationsMCP::setEnablingTimedOutServers(QSet<QString> value)
{
    assignAndNotify(this, m_enablingTimedOutServers, std::move(value),
                    &IntegrationsMCP::enablingTimedOutServersChanged);
}

void IntegrationsMCP::setApplyingServers(QSet<QString> value)
{
    assignIfChanged(this, m_applyingServers, std::move(value),
                    &IntegrationsMCP::applyingServersChanged);
}

void IntegrationsMCP::setApplyFailedServers(QSet<QString> value)
{
    assignIfChanged(this, m_applyFailedServers, std::move(value),
                    &IntegrationsMCP::applyFailedServersChanged);
}

bool IntegrationsMCP::isPlaywrightConfigured() const
{
    return std::any_of(m_mcpServers.cbegin(), m_mcpServers.cend(), [](const MCPServerItem &item) {
        return item.name == u"playwright" && !item.disabled;
    });
}

// A missing status reads as an empty string and so counts as inactive. Only the status is asked
// here; whether a row is switched on is the matter of isPlaywrightConfigured.
bool IntegrationsMCP::isPlaywrightActive() const
{
    const QString status = m_mcpStatus.value(QStringLiteral("playwright"));
    return status == u"connected" || status == u"enabled";
}

// ---- Rows and the waits on their connection.

QMap<QString, MCPServerEntry> IntegrationsMCP::mcpServerEntries(const QList<MCPServerItem> &rows)
{
    // Rows without a name and built-in rows are left out, so a save does not write them. The map
    // is keyed by name: of two rows called "a", the later one's entry stays.
    QMap<QString, MCPServerEntry> entries;
    for (const MCPServerItem &row : rows) {
        if (row.name.isEmpty() || row.isBuiltin)
            continue;
        MCPServerEntry entry = row.configEntry();
        entries.insert(row.name, std::move(entry));
    }
    return entries;
}

// Text that is equal for two entries exactly when a save need not wait for the server again. Unset
// and default fields read the same: no `disabled` and `disabled` false both give "false".
QString IntegrationsMCP::mcpEntrySignature(const std::optional<MCPServerEntry> &entry)
{
    // A present entry's text has seven part separators, so it can't equal this word. A server that
    // is new therefore counts as changed.
    if (!entry)
        return QStringLiteral("<absent>");
    // The map holds its keys in ascending text order, whatever order the
    // engine wrote them in.
    QStringList pairs;
    if (entry->env)
        for (auto it = entry->env->cbegin(); it != entry->env->cend(); ++it)
            pairs.append(it.key() + u'=' + it.value());
    // The order and number of the parts must stay fixed, since texts are compared whole. Written
    // with | and , for the two separators, command "npx" with the arguments "-y" and "pkg" gives
    // "npx|-y,pkg||||false||false".
    const QStringList parts {
            entry->command.value_or(QString()),
            entry->args.value_or(QStringList()).join(kItemSeparator),
            pairs.join(kItemSeparator),
            entry->type.value_or(QString()),
            entry->url.value_or(QString()),
            entry->disabled.value_or(false) ? QStringLiteral("true") : QStringLiteral("false"),
            entry->context.value_or(QString()),
            entry->keepAlive.value_or(false) ? QStringLiteral("true") : QStringLiteral("false"),
    };
    return parts.join(kPartSeparator);
}

// Names that are new or whose signature differs. Removed servers are not reported, as there is no
// connection to wait for: from {a, b} to {a with another url, c} the result is {a, c}.
QSet<QString> IntegrationsMCP::changedMCPServerNames(const QMap<QString, MCPServerEntry> &previous,
                                                     const QMap<QString, MCPServerEntry> &current)
{
    QSet<QString> changed;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const auto before = previous.constFind(it.key());
        const std::optional<MCPServerEntry> old =
                before == previous.cend() ? std::nullopt : std::optional(*before);
        if (mcpEntrySignature(old) != mcpEntrySignature(*it))
            changed.insert(it.key());
    }
    return changed;
}

// The servers a save still has to wait for, in row order. With a, b and c changed, a connected and
// b disabled, only c is returned.
QStringList IntegrationsMCP::pendingApplyServerNames(const QList<MCPServerItem> &servers,
                                                     const QMap<QString, QString> &status,
                                                     const QSet<QString> &changed)
{
    QStringList names;
    for (const MCPServerItem &server : servers)
        if (!server.name.isEmpty() && !server.disabled && !server.isBuiltin
            && changed.contains(server.name) && !isConnected(status, server.name))
            names.append(server.name);
    return names;
}

// A name missing from the status goes on waiting, just like one with another status. Names are
// taken from the given set alone, so the result can only be smaller or equal.
QSet<QString> IntegrationsMCP::stillConnectingServers(const QSet<QString> &names,
                                                      const QMap<QString, QString> &status)
{
    QSet<QString> waiting;
    for (const QString &name : names)
        if (!isConnected(status, name))
            waiting.insert(name);
    return waiting;
}

void IntegrationsMCP::setMcpStatusIfChanged(QMap<QString, QString> status)
{
    if (status != m_mcpStatus)
        setMcpStatus(std::move(status));
}

// Marks the server as enabling and watches it without sending the engine a patch. enableMCPServer
// is the way that switches the server in the engine first.
void IntegrationsMCP::startEnableWatch(const QString &name)
{
    QSet<QString> enabling = m_enablingServers;
    enabling.insert(name);
    setEnablingServers(std::move(enabling));
    trackEnabling(name);
}

void IntegrationsMCP::trackEnabling(const QString &name)
{
    // The old watch has to be cancelled before its handle is replaced in the map. Otherwise two
    // watches would run for one name and the older could still time out and switch the row off.
    cancelEnableWatch(name);
    // Stored before the watch starts, because the watch looks its handle up by name and goes by
    // that one for its whole run.
    m_enableTasks.insert(name, IntegrationTaskHandle());
    // The watch holds the model weakly and takes the handle just stored.
    watchMCPServerEnable(name);
}

void IntegrationsMCP::cancelEnableWatch(const QString &name)
{
    const auto it = m_enableTasks.constFind(name);
    if (it == m_enableTasks.cend())
        return;
    // The watch keeps its own copy of the handle and sees the cancel there after its current wait.
    // Removing the map entry alone would not stop it.
    it->cancel();
    m_enableTasks.remove(name);
}

// Polls the status until the server is connected or the attempts run out. Success takes the name
// out of both sets; running out marks it timed out, switches its row off and tells the engine to
// disable it.
QCoro::Task<> IntegrationsMCP::watchMCPServerEnable(QString name)
{
    // The model can be destroyed during any wait. After each co_await this pointer is checked
    // before a member is touched, and what the waits themselves need is copied into locals.
    QPointer<IntegrationsMCP> self(this);
    // Lets the watch also be started directly, without trackEnabling. It then gets a handle of its
    // own, which cancelEnableWatch can find.
    if (!m_enableTasks.contains(name))
        m_enableTasks.insert(name, IntegrationTaskHandle());
    const IntegrationTaskHandle task = m_enableTasks.value(name);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;

    for (int polls = 0; polls < enableWatchAttempts; ++polls) {
        // The wait comes before the read, so the first status is asked for one interval after the
        // start and a server has the full number of intervals to connect.
        co_await sleeper->sleep(enableWatchInterval, this);
        if (!self || task.isCancelled())
            co_return;
        std::optional<ConfigStatusResponse> status;
        try {
            auto statusRead = engine->getConfigStatus();
            status = co_await std::move(statusRead);
        } catch (...) {
            // A failed read is one more miss.
        }
        if (!self || task.isCancelled())
            co_return;
        // A failed read uses up an attempt, so an engine that does not answer can't keep the watch
        // going for ever.
        if (!status)
            continue;
        setMcpStatusIfChanged(status->mcpServers.value_or(QMap<QString, QString>()));
        if (isConnected(m_mcpStatus, name)) {
            QSet<QString> enabling = m_enablingServers;
            enabling.remove(name);
            setEnablingServers(std::move(enabling));
            QSet<QString> timedOut = m_enablingTimedOutServers;
            timedOut.remove(name);
            setEnablingTimedOutServers(std::move(timedOut));
            // The setters above emit signals, and a slot may have started a newer watch for this
            // name. Its handle must stay in the map, so only this watch's own is removed.
            if (m_enableTasks.value(name) == task)
                m_enableTasks.remove(name);
            co_return;
        }
    }
    if (!self || task.isCancelled())
        co_return;

    // The attempts ran out. The enabling mark gives way to the timed-out mark, and the row goes
    // back to off so that the switch does not show a server that never connected.
    QSet<QString> enabling = m_enablingServers;
    enabling.remove(name);
    setEnablingServers(std::move(enabling));
    QSet<QString> timedOut = m_enablingTimedOutServers;
    timedOut.insert(name);
    setEnablingTimedOutServers(std::move(timedOut));
    QList<MCPServerItem> rows = m_mcpServers;
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&name](const MCPServerItem &item) { return item.name == name; });
    if (row != rows.end()) {
        row->disabled = true;
        setMcpServers(std::move(rows));
    }
    if (m_enableTasks.value(name) == task)
        m_enableTasks.remove(name);

    // The engine is told to disable it too; failures are ignored.
    auto exchange = switchServerInEngine(engine, name, true);
    const EngineSwitchOutcome outcome = co_await std::move(exchange);
    if (!self || !outcome.reload)
        co_return;
    setMcpStatusIfChanged(outcome.reload->mcpServers.value_or(QMap<QString, QString>()));
}

// ---- Switching single servers.

void IntegrationsMCP::setMCPServerRowDisabled(const QString &name, bool disabled)
{
    QList<MCPServerItem> rows = m_mcpServers;
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&name](const MCPServerItem &item) { return item.name == name; });
    // Setting the rows notifies on every write, so an unknown name or an unchanged switch returns
    // before that.
    if (row == rows.end() || row->disabled == disabled)
        return;
    row->disabled = disabled;
    setMcpServers(std::move(rows));
}

// Asks the user first only if the row requires authorization, is switched off and is not known to
// be authorized. In other cases, such as a retry of a row that is already on, enabling starts at
// once.
void IntegrationsMCP::requestEnableMCPServer(const QString &name)
{
    const auto row = std::find_if(m_mcpServers.cbegin(), m_mcpServers.cend(),
                                  [&name](const MCPServerItem &item) { return item.name == name; });
    if (row == m_mcpServers.cend())
        return;
    const auto info = m_mcpServerInfoMap.constFind(name);
    // Without server information, or with the field unset, the server counts as not authorized, so
    // the question is asked rather than skipped.
    const bool authorized = info != m_mcpServerInfoMap.cend() && info->authorized.value_or(false);
    if (row->requiresAuth && row->disabled && !authorized) {
        setPendingAuthConfirmServerName(name);
        return;
    }
    // The task is not awaited. QCoro starts it at once, so the row is already switched when this
    // method returns and the engine's answer comes later.
    enableMCPServer(name);
}

// Switches the row first, then the engine, then watches for the connection. If the engine fails,
// the row and the enabling mark are taken back, while an earlier timed-out mark stays cleared.
QCoro::Task<> IntegrationsMCP::enableMCPServer(QString name)
{
    QPointer<IntegrationsMCP> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    // The switch follows the user before the engine answers.
    setMCPServerRowDisabled(name, false);
    QSet<QString> enabling = m_enablingServers;
    enabling.insert(name);
    setEnablingServers(std::move(enabling));
    QSet<QString> timedOut = m_enablingTimedOutServers;
    timedOut.remove(name);
    setEnablingTimedOutServers(std::move(timedOut));

    auto exchange = switchServerInEngine(engine, name, false);
    const EngineSwitchOutcome outcome = co_await std::move(exchange);
    if (!self)
        co_return;
    const std::optional<ReloadResponse> &reload = outcome.reload;
    const std::exception_ptr &failure = outcome.failure;
    if (!reload) {
        QSet<QString> stillEnabling = m_enablingServers;
        stillEnabling.remove(name);
        setEnablingServers(std::move(stillEnabling));
        setMCPServerRowDisabled(name, true);
        // A cancelled request rolls back in the same way but is not shown to the user as a
        // failure.
        if (failure && !isCancelledRequest(failure))
            m_host.setFailure(switchFailureText(true, name, failure), failure);
        co_return;
    }
    setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));
    // Watching starts only once the engine has reloaded. Even if that answer already says
    // "connected", the name leaves the enabling set at the watch's first poll that confirms it.
    trackEnabling(name);
}

QCoro::Task<> IntegrationsMCP::disableMCPServer(QString name)
{
    QPointer<IntegrationsMCP> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    // The watch has to stop before anything else: left running, it could mark a server as timed
    // out that the user has just switched off.
    cancelEnableWatch(name);
    QSet<QString> enabling = m_enablingServers;
    enabling.remove(name);
    setEnablingServers(std::move(enabling));
    QSet<QString> timedOut = m_enablingTimedOutServers;
    timedOut.remove(name);
    setEnablingTimedOutServers(std::move(timedOut));
    setMCPServerRowDisabled(name, true);

    auto exchange = switchServerInEngine(engine, name, true);
    const EngineSwitchOutcome outcome = co_await std::move(exchange);
    if (!self)
        co_return;
    const std::optional<ReloadResponse> &reload = outcome.reload;
    const std::exception_ptr &failure = outcome.failure;
    // Unlike in enableMCPServer, the row is not switched back here: it stays off and the failure
    // is reported.
    if (!reload) {
        if (failure && !isCancelledRequest(failure))
            m_host.setFailure(switchFailureText(false, name, failure), failure);
        co_return;
    }
    setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));
}

// ---- Saving the configuration and following what it changed.

QCoro::Task<> IntegrationsMCP::saveMCPConfig()
{
    // One save runs at a time. A call during a save only leaves a mark and returns, so its task
    // ends before its rows are written. Three such calls in one round lead to a single further
    // round.
    if (m_isSavingMCP) {
        m_mcpSavePending = true;
        co_return;
    }
    QPointer<IntegrationsMCP> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    setIsSavingMCP(true);
    do {
        // Cleared before the rows are read. A call that comes during the waits below sets it again
        // and so gets a round with the newer rows.
        m_mcpSavePending = false;
        const QMap<QString, MCPServerEntry> entries = mcpServerEntries(m_mcpServers);
        // Whole entries, so that a field or variable the user cleared is
        // cleared in the engine too, and null for servers that are gone.
        MCPServerReplacementMap whole;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            MCPServerReplacement replacement {it.value(), {}};
            // With variables A and B known to the engine and only A left in the row, the key list
            // holds both A and B: it is made from the engine's last known entry, not from the
            // difference.
            const auto known = m_engineUserMCPEntries.constFind(it.key());
            if (known != m_engineUserMCPEntries.cend() && known->env)
                replacement.removedEnvKeys = known->env->keys();
            whole.insert(it.key(), std::move(replacement));
        }
        // Only entries known to be the user's get a null, so built-in servers are not removed.
        // Renaming a to b sends b as a whole entry and a as null.
        for (auto it = m_engineUserMCPEntries.cbegin(); it != m_engineUserMCPEntries.cend(); ++it)
            if (!entries.contains(it.key()))
                whole.insert(it.key(), std::nullopt);
        GlobalConfig patch;
        // With no rows to write and none to remove the patch stays empty, but it is still sent and
        // the reload still follows.
        if (!whole.isEmpty())
            patch.mcpServerReplacements = std::move(whole);

        std::optional<ReloadResponse> reload;
        std::exception_ptr failure;
        try {
            co_await engine->patchConfig(std::move(patch));
            // If the model went away during the patch, the reload is skipped and the check below
            // ends the task.
            if (self)
                reload = co_await engine->reloadConfig();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure || !reload) {
            // A set value means that the last round failed, even when the text is empty. Success
            // resets it.
            m_lastMCPSaveFailure = failure ? engineReason(failure) : QString();
            if (failure && !isCancelledRequest(failure) && !m_saveFailuresHeld)
                m_host.setFailure(describeError(failure), failure);
            // In a do loop this jumps to the condition, so a save asked for meanwhile is still
            // tried. The last saved entries stay untouched, and the next success counts its
            // changes from the last good save.
            continue;
        }
        m_lastMCPSaveFailure.reset();

        setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));
        const QString browserWord = m_mcpStatus.value(u"playwright"_qs);
        if (browserWord == u"connected" || browserWord == u"enabled")
            m_host.setBrowserSetupState({BrowserSetupState::Kind::connected, {}});
        // Has to be worked out before the next line overwrites the entries it compares with.
        const QSet<QString> changed = changedMCPServerNames(m_lastSavedEntries, entries);
        m_lastSavedEntries = entries;
        m_engineUserMCPEntries = entries;
        // Goes by the rows as they are now, not by the copy that was sent, so a server switched
        // off during the waits is not waited for.
        const QStringList pending = pendingApplyServerNames(m_mcpServers, m_mcpStatus, changed);
        // Called with an empty set too, which ends a poll left over from an earlier save.
        trackApplying(QSet<QString>(pending.cbegin(), pending.cend()));

        QString message;
        // A needed restart takes precedence over the connecting messages. Otherwise no pending
        // server gives "Saved and applied", one is named, and three are given as a number.
        if (reload->restartRequired.value_or(false))
            message = qtTrId("Saved. Restart required: %1")
                              .arg(reload->restartReason.value_or(qtTrId("configuration changed")));
        else if (pending.size() == 1)
            message = qtTrId("Saved. Connecting to %1…").arg(pending.first());
        else if (pending.size() > 1)
            message = qtTrId("Saved. Connecting to %n servers…", int(pending.size()));
        else
            message = qtTrId("Saved and applied");
        m_host.setSaveMessage(message);
    } while (m_mcpSavePending);
    // Stays true across all rounds, so that calls made between them are still gathered by the mark
    // instead of starting a second loop.
    setIsSavingMCP(false);
    co_await m_host.loadChromeProfile();
}

// Follows one set of servers at a time: the new set replaces the old one and its poll. Servers
// tried again lose their failed mark, the others keep theirs.
void IntegrationsMCP::trackApplying(QSet<QString> servers)
{
    if (m_applyTask)
        m_applyTask->cancel();
    QSet<QString> failed = m_applyFailedServers;
    for (const QString &name : servers)
        failed.remove(name);
    setApplyingServers(servers);
    setApplyFailedServers(std::move(failed));
    if (servers.isEmpty()) {
        m_applyTask.reset();
        return;
    }
    // A fresh handle for each poll, so that cancelling the previous one does not touch this one.
    const IntegrationTaskHandle task;
    m_applyTask = task;
    pollApplyingServers(std::move(servers), task);
}

// Ends when the servers are all connected or the polls run out, whichever is first. The names
// still waiting then move from the applying set to the failed set.
QCoro::Task<> IntegrationsMCP::pollApplyingServers(QSet<QString> servers,
                                                   IntegrationTaskHandle task)
{
    QPointer<IntegrationsMCP> self(this);
    const std::shared_ptr<IntegrationSleeping> sleeper = m_integrationSleeper;
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    QSet<QString> remaining = std::move(servers);
    for (int polls = 0;;) {
        co_await sleeper->sleep(applyPollInterval, this);
        if (!self || task.isCancelled())
            co_return;
        std::optional<ConfigStatusResponse> status;
        try {
            auto statusRead = engine->getConfigStatus();
            status = co_await std::move(statusRead);
        } catch (...) {
            // A failed read counts as a poll and changes nothing.
        }
        if (!self || task.isCancelled())
            co_return;
        if (status) {
            setMcpStatusIfChanged(status->mcpServers.value_or(QMap<QString, QString>()));
            // The set only shrinks: a server seen connected once is done, even if a later status
            // shows it otherwise.
            remaining = stillConnectingServers(remaining, m_mcpStatus);
            setApplyingServers(remaining);
            if (remaining.isEmpty()) {
                m_applyTask.reset();
                co_return;
            }
        }
        // Counted after the read, so a connection found by the last poll still counts as success.
        // With a limit of 3, the servers missing after the third poll are marked failed; a failed
        // read uses up a poll as well.
        if (++polls >= m_applyPollTicks) {
            setApplyingServers({});
            setApplyFailedServers(m_applyFailedServers + remaining);
            m_applyTask.reset();
            co_return;
        }
    }
}

// ---- Reading the configuration and the statuses.

QCoro::Task<IntegrationsMCP::ConfigRead> IntegrationsMCP::readMCPConfig()
{
    // Only the configuration is essential. If it can't be read, the rows stay as they were and the
    // failure is shown; if only the status can't be read, the rows are built with the server
    // information from before.
    QPointer<IntegrationsMCP> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<GlobalConfig> config;
    std::exception_ptr failure;
    try {
        config = co_await engine->getEffectiveConfig();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return ConfigRead::cancelled;
    if (failure) {
        // A cancelled read reports nothing and leaves an earlier load failure in place.
        if (isCancelledRequest(failure))
            co_return ConfigRead::cancelled;
        m_host.setFailure(qtTrId("Failed to load MCP config: ") + describeError(failure), failure);
        // The list says so in place of the servers.
        setMcpLoadFailure(qtTrId("Failed to load MCP config: ") + engineReason(failure));
        co_return ConfigRead::failed;
    }
    std::optional<ConfigStatusResponse> status;
    try {
        status = co_await engine->getConfigStatus();
    } catch (...) {
        // The rows still come; the statuses stay as they were.
    }
    if (!self)
        co_return ConfigRead::cancelled;
    // Must come before the entries are sorted and the rows are built, as both look up this map.
    if (status && status->mcpServerInfo)
        setMcpServerInfoMap(*status->mcpServerInfo);
    // What a later save has to remove when its row is gone.
    m_engineUserMCPEntries.clear();
    if (config->mcpServers)
        for (auto it = config->mcpServers->cbegin(); it != config->mcpServers->cend(); ++it) {
            const auto info = m_mcpServerInfoMap.constFind(it.key());
            const bool builtin = info != m_mcpServerInfoMap.cend() && info->builtin.value_or(false);
            // Null entries and built-in servers are kept out, because saveMCPConfig sends a null
            // for each name in this map that no longer has an entry to write.
            if (it.value() && !builtin)
                m_engineUserMCPEntries.insert(it.key(), *it.value());
        }
    // Cleared before the rows are set, so that listeners to the new rows no longer find the old
    // failure.
    setMcpLoadFailure(std::nullopt);
    setMcpServers(buildMCPServerItems(*config, m_mcpServerInfoMap));
    if (status)
        setMcpStatusIfChanged(status->mcpServers.value_or(QMap<QString, QString>()));
    co_return ConfigRead::read;
}

void IntegrationsMCP::setMcpLoadFailure(std::optional<QString> failure)
{
    if (failure == m_mcpLoadFailure)
        return;
    m_mcpLoadFailure = std::move(failure);
    Q_EMIT mcpLoadFailureChanged();
}

// The result of the read is not needed here, since readMCPConfig reports its own failures. The
// loading flag goes down after success, failure and cancel alike, unless the model is gone.
QCoro::Task<> IntegrationsMCP::loadMCPConfig()
{
    QPointer<IntegrationsMCP> self(this);
    m_host.setIsLoading(true);
    co_await readMCPConfig();
    if (self)
        m_host.setIsLoading(false);
}

// Asks for a reload rather than a plain status read, so the engine goes through its configuration
// again and answers with the statuses that result.
QCoro::Task<> IntegrationsMCP::refreshMCPStatus()
{
    QPointer<IntegrationsMCP> self(this);
    const std::shared_ptr<DaemonClient> engine = m_daemonClient;
    std::optional<ReloadResponse> reload;
    std::exception_ptr failure;
    try {
        auto reloading = engine->reloadConfig();
        reload = co_await std::move(reloading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (reload) {
        setMcpStatusIfChanged(reload->mcpServers.value_or(QMap<QString, QString>()));
        if (m_mcpStatus.value(u"playwright"_qs) == u"needs_setup")
            m_host.setBrowserSetupState({BrowserSetupState::Kind::needsSetup, {}});
        // Both the row and the status must agree: a "connected" status with the row switched off
        // does not mark the browser as set up. This can't clash with the check above, as
        // "needs_setup" is not an active status.
        if (isPlaywrightConfigured() && isPlaywrightActive())
            m_host.setBrowserSetupState({BrowserSetupState::Kind::connected, {}});
    } else {
        // A cancelled refresh stops here, before the Chrome steps. After any other failure they
        // still run, as they do not need the reload's answer.
        if (isCancelledRequest(failure))
            co_return;
        m_host.setFailure(qtTrId("Failed to refresh MCP status: ") + describeError(failure),
                          failure);
    }
    co_await m_host.refreshChromeStatus();
    // The wait above may have outlived the model, and the next call reaches the host through a
    // member.
    if (!self)
        co_return;
    co_await m_host.loadChromeProfile();
}

} // namespace vantor::app
