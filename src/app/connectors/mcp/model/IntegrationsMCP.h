#pragma once

#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"
#include "engine/records/EngineConfig.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
} // namespace vantor

namespace vantor::app {

// The MCP servers' side of the integrations model, a part the model owns
// (`IntegrationsViewModel::mcp`). It owns the rows read from the engine's
// configuration, their statuses and server information, the save with its
// apply poll, the enable watches and the confirmation a server's
// authorization asks for. The page-wide loading flag, the page's messages
// and the automation browser stay the model's: the part reaches them
// through its `Host`.
//
// Who calls it: the integrations model, which forwards every operation and
// property of its own to this part and re-announces its signals, and the
// views through the model. Its tasks hold the part weakly: one still running
// when the part is gone ends without touching anything; the enable watches
// are cancelled with it.
class IntegrationsMCP : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<MCPServerItem> mcpServers READ mcpServers NOTIFY mcpServersChanged)
    Q_PROPERTY(QMap<QString, QString> mcpStatus READ mcpStatus NOTIFY mcpStatusChanged)
    Q_PROPERTY(bool isSavingMCP READ isSavingMCP NOTIFY isSavingMCPChanged)
    Q_PROPERTY(QMap<QString, MCPServerInfo> mcpServerInfoMap READ mcpServerInfoMap NOTIFY
                       mcpServerInfoMapChanged)
    Q_PROPERTY(std::optional<QString> pendingAuthConfirmServerName READ pendingAuthConfirmServerName
                       NOTIFY pendingAuthConfirmServerNameChanged)
    Q_PROPERTY(QSet<QString> enablingServers READ enablingServers NOTIFY enablingServersChanged)
    Q_PROPERTY(QSet<QString> enablingTimedOutServers READ enablingTimedOutServers NOTIFY
                       enablingTimedOutServersChanged)
    Q_PROPERTY(QSet<QString> applyingServers READ applyingServers NOTIFY applyingServersChanged)
    // What the last configuration read said when it could not read the
    // servers: what failed and why (the engine's words when it gave a
    // reason); none once a read has read them.
    Q_PROPERTY(
            std::optional<QString> mcpLoadFailure READ mcpLoadFailure NOTIFY mcpLoadFailureChanged)
    Q_PROPERTY(QSet<QString> applyFailedServers READ applyFailedServers NOTIFY
                       applyFailedServersChanged)

public:
    // What the part asks of the model that owns it; the model outlives it.
    class Host
    {
    public:
        virtual void setIsLoading(bool value) = 0;
        virtual void setFailure(const QString &text, const std::exception_ptr &failure) = 0;
        virtual void setSaveMessage(std::optional<QString> value) = 0;
        // The automation browser's state, status and profile, which follow
        // the "playwright" server's status.
        virtual void setBrowserSetupState(BrowserSetupState value) = 0;
        virtual QCoro::Task<> refreshChromeStatus() = 0;
        virtual QCoro::Task<> loadChromeProfile() = 0;

    protected:
        ~Host() = default;
    };

    IntegrationsMCP(Host &host, std::shared_ptr<DaemonClient> engine,
                    std::shared_ptr<IntegrationSleeping> sleeper, QObject *parent = nullptr);
    ~IntegrationsMCP() override;

    // ---- Observable state. The rows, the server information and the
    // enabling sets announce every write; the others only real changes.
    const QList<MCPServerItem> &mcpServers() const { return m_mcpServers; }
    void setMcpServers(QList<MCPServerItem> value);
    const QMap<QString, QString> &mcpStatus() const { return m_mcpStatus; }
    void setMcpStatus(QMap<QString, QString> value);
    const bool &isSavingMCP() const { return m_isSavingMCP; }
    // Why the last pass of the last save failed (the engine did not take
    // the servers, or did not reload them): the engine's own words, else
    // those of the failure's kind; none when it succeeded. What the editor
    // that asked for the save waits to hear.
    const std::optional<QString> &lastMCPSaveFailure() const { return m_lastMCPSaveFailure; }
    // While held, a failed save is not told through the model's error: the
    // editor that waits for it tells it where it was asked for.
    void setSaveFailuresHeld(bool held) { m_saveFailuresHeld = held; }
    void setIsSavingMCP(bool value);
    const QMap<QString, MCPServerInfo> &mcpServerInfoMap() const { return m_mcpServerInfoMap; }
    void setMcpServerInfoMap(QMap<QString, MCPServerInfo> value);
    const std::optional<QString> &pendingAuthConfirmServerName() const
    {
        return m_pendingAuthConfirmServerName;
    }
    void setPendingAuthConfirmServerName(std::optional<QString> value);
    const QSet<QString> &enablingServers() const { return m_enablingServers; }
    void setEnablingServers(QSet<QString> value);
    const QSet<QString> &enablingTimedOutServers() const { return m_enablingTimedOutServers; }
    void setEnablingTimedOutServers(QSet<QString> value);
    const QSet<QString> &applyingServers() const { return m_applyingServers; }
    void setApplyingServers(QSet<QString> value);
    const QSet<QString> &applyFailedServers() const { return m_applyFailedServers; }
    void setApplyFailedServers(QSet<QString> value);
    // Writes the statuses only when they differ.
    void setMcpStatusIfChanged(QMap<QString, QString> status);

    // ---- Plain storage.
    const QMap<QString, MCPServerEntry> &lastSavedEntries() const { return m_lastSavedEntries; }
    int applyPollTicks() const { return m_applyPollTicks; }
    bool mcpSavePending() const { return m_mcpSavePending; }

    // ---- Derived values.

    // A "playwright" server that is not disabled / whose status is
    // "connected" or "enabled".
    bool isPlaywrightConfigured() const;
    bool isPlaywrightActive() const;

    // ---- Rows and the waits on their connection.

    // The rows as engine entries: unnamed and built-in rows skipped.
    static QMap<QString, MCPServerEntry> mcpServerEntries(const QList<MCPServerItem> &rows);
    // Eight parts joined by U+0002; "<absent>" for none. Absent and empty
    // texts, absent and false flags, and any order of the environment sign
    // alike.
    static QString mcpEntrySignature(const std::optional<MCPServerEntry> &entry);
    // Names of `current` whose signature differs from `previous`'s.
    static QSet<QString> changedMCPServerNames(const QMap<QString, MCPServerEntry> &previous,
                                               const QMap<QString, MCPServerEntry> &current);
    // Named, enabled, not built-in, changed and not yet "connected", in the
    // rows' order.
    static QStringList pendingApplyServerNames(const QList<MCPServerItem> &servers,
                                               const QMap<QString, QString> &status,
                                               const QSet<QString> &changed);
    static QSet<QString> stillConnectingServers(const QSet<QString> &names,
                                                const QMap<QString, QString> &status);
    // Marks `name` as enabling, cancels its earlier watcher and starts a new
    // one, kept until it ends.
    void startEnableWatch(const QString &name);
    void cancelEnableWatch(const QString &name);
    bool hasEnableWatch(const QString &name) const { return m_enableTasks.contains(name); }
    // Reads the status every 3 seconds (the sleeper's clock), 40 times at
    // most: "connected" clears the marks; otherwise the server times out, its
    // row and engine entry are disabled (a merge patch carrying only
    // "disabled": true) and the engine reloads. Failures count as misses.
    QCoro::Task<> watchMCPServerEnable(QString name);
    static constexpr std::chrono::milliseconds enableWatchInterval {3000};
    static constexpr int enableWatchAttempts = 40;

    // ---- The configuration.

    // Writes every named user row as a whole entry (each field it lacks as
    // null) and every user server the engine held at the last load or save
    // that is no longer a row as null, then reloads: statuses from the
    // answer, the changed and not yet connected servers followed by the
    // apply poll, the outcome in `saveMessage` (failures in `error`).
    // Requests during a save make exactly one more pass.
    QCoro::Task<> saveMCPConfig();
    // Follows `servers` (replacing what was followed): a status poll every
    // 3 seconds, 40 at most; those still not connected then move to
    // `applyFailedServers`. An empty set only stops the poll.
    void trackApplying(QSet<QString> servers);
    static constexpr std::chrono::milliseconds applyPollInterval {3000};
    const std::optional<IntegrationTaskHandle> &applyTask() const { return m_applyTask; }
    // The user servers of the engine's configuration as of the last load or
    // successful save.
    const QMap<QString, MCPServerEntry> &engineUserMCPEntries() const
    {
        return m_engineUserMCPEntries;
    }

    // Switching one server on or off from its card, by the first row of
    // that name (none: nothing happens). A disabled server that needs an
    // authorization the engine does not report as granted asks first
    // (`pendingAuthConfirmServerName`); otherwise the enable starts.
    void requestEnableMCPServer(const QString &name);
    // The row turns on at once; a merge patch carrying only "disabled":
    // false, then a reload and the enabling watch. A failure turns the row
    // off again and says why in `error`.
    QCoro::Task<> enableMCPServer(QString name);
    // Stops the server's watch and turns its row off at once; a merge patch
    // carrying only "disabled": true, then a reload. The row stays off when
    // that fails.
    QCoro::Task<> disableMCPServer(QString name);
    // Starts the enabling watch of one server, replacing a running one; the
    // watch holds the part weakly.
    void trackEnabling(const QString &name);

    // Reads the effective configuration and the MCP statuses: rows (new
    // ids, sorted by name), statuses and server information. A failed
    // status read keeps the statuses and information; a failed
    // configuration read sets `error` unless it was cancelled. Raises
    // `isLoading` while it runs; never fails to its caller.
    QCoro::Task<> loadMCPConfig();
    // Makes the engine reload and takes the statuses from that answer (a
    // "playwright" reported "needs_setup" sets the browser setup state to
    // needsSetup; a configured and active one to connected), then refreshes
    // the browser's status and profile (not after a cancelled reload).
    QCoro::Task<> refreshMCPStatus();
    // How the configuration read of a load ended: read, failed (the failure
    // is shown), or called off (nothing shown: the load ends there).
    enum class ConfigRead { read, failed, cancelled };
    // The configuration and status reads of a load.
    QCoro::Task<ConfigRead> readMCPConfig();
    const std::optional<QString> &mcpLoadFailure() const { return m_mcpLoadFailure; }

Q_SIGNALS:
    void mcpServersChanged();
    void mcpStatusChanged();
    void isSavingMCPChanged();
    void mcpServerInfoMapChanged();
    void pendingAuthConfirmServerNameChanged();
    void enablingServersChanged();
    void enablingTimedOutServersChanged();
    void applyingServersChanged();
    void applyFailedServersChanged();
    void mcpLoadFailureChanged();

private:
    void setMcpLoadFailure(std::optional<QString> failure);

    QCoro::Task<> pollApplyingServers(QSet<QString> servers, IntegrationTaskHandle task);
    void setMCPServerRowDisabled(const QString &name, bool disabled);

    Host &m_host;
    const std::shared_ptr<DaemonClient> m_daemonClient;
    const std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    QList<MCPServerItem> m_mcpServers {};
    QMap<QString, QString> m_mcpStatus {};
    bool m_isSavingMCP = false;
    std::optional<QString> m_lastMCPSaveFailure;
    bool m_saveFailuresHeld = false;
    QMap<QString, MCPServerInfo> m_mcpServerInfoMap {};
    std::optional<QString> m_pendingAuthConfirmServerName {};
    QSet<QString> m_enablingServers {};
    QSet<QString> m_enablingTimedOutServers {};
    QSet<QString> m_applyingServers {};
    QSet<QString> m_applyFailedServers {};
    std::optional<QString> m_mcpLoadFailure {};
    bool m_mcpSavePending = false;
    QHash<QString, IntegrationTaskHandle> m_enableTasks;
    std::optional<IntegrationTaskHandle> m_applyTask;
    QMap<QString, MCPServerEntry> m_lastSavedEntries;
    int m_applyPollTicks = 40;
    QMap<QString, MCPServerEntry> m_engineUserMCPEntries;
};

} // namespace vantor::app
