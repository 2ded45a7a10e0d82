/*
 * Feeds one settings pane from four replaceable functions: read the config, set the always-allow
 * switch, read the app policy and revoke one policy entry. Each task copies what it needs, awaits
 * the engine, then checks through a QPointer that the model still lives before it writes members
 * and emits changed(). The QML entry points start these tasks without waiting;
 * changeAlwaysAllowed() and clear() do nothing while their busy flag is up. An accepted change of
 * the switch is broadcast application-wide, which makes the models built for QML read the setting
 * again.
 */
#include "app/settings/ComputerUsePermissionModel.h"

#include "engine/client/DaemonClient.h"
#include "platform/AppNotifications.h"

#include <QPointer>

namespace vantor::app {

ComputerUsePermissionModel::ComputerUsePermissionModel(QObject *parent)
    : ComputerUsePermissionModel({}, {}, {}, {}, parent)
{
    // The delegated constructor got empty functions, so they are filled here. All four share one
    // client, which lives at least as long as the last copy of any of them, also a copy inside a
    // suspended task.
    auto client = std::make_shared<DaemonClient>();
    m_loadConfig = [client]() { return client->getConfig(); };
    m_setAlwaysAllow = [client](bool allow) { return client->setComputerUseAlwaysAllow(allow); };
    m_loadPolicy = [client]() { return client->computerUseAppPolicy(); };
    m_revoke = [client](QString bundleID) {
        return client->removeComputerUseAppPolicy(std::move(bundleID));
    };
    connect(&platform::AppNotifications::shared(),
            &platform::AppNotifications::vdComputerUsePermissionChanged, this,
            [this](bool) { reloadPermission(); });
}

ComputerUsePermissionModel::ComputerUsePermissionModel(LoadConfig loadConfig,
                                                       SetAlwaysAllow setAlwaysAllow,
                                                       LoadPolicy loadPolicy, Revoke revoke,
                                                       QObject *parent)
    : QObject(parent)
    , m_loadConfig(std::move(loadConfig))
    , m_setAlwaysAllow(std::move(setAlwaysAllow))
    , m_loadPolicy(std::move(loadPolicy))
    , m_revoke(std::move(revoke))
{
}

QStringList ComputerUsePermissionModel::userBlocks(const ComputerUseAppPolicySnapshot &policy)
{
    QStringList blocks;
    for (const ComputerUseAppPolicyEntry &entry : policy.entries)
        if (entry.decision == ComputerUseAppPolicyDecision::Blocked
            && entry.source == ComputerUseAppPolicySource::User)
            blocks.append(entry.bundleID);
    return blocks;
}

QCoro::Task<> ComputerUsePermissionModel::loadPermission()
{
    QPointer<ComputerUsePermissionModel> self(this);
    // A copy in the coroutine's frame: the function and the client it captures survive even if the
    // model is destroyed during the wait.
    const LoadConfig loadConfig = m_loadConfig;
    std::optional<GlobalConfig> config;
    try {
        QCoro::Task<GlobalConfig> loading = loadConfig();
        config = co_await loading;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    if (config) {
        // No permissions section or no tool list counts as not allowed. A failed read leaves the
        // last known value and only sets the message.
        const auto &tools = config->permissions ? config->permissions->alwaysAllowTools
                                                : std::optional<QStringList>();
        m_alwaysAllowed = tools && tools->contains(u"computer_use"_qs);
        m_errorMessage.reset();
    } else {
        m_errorMessage =
                qtTrId("Computer Use permission unavailable — update or restart the engine");
    }
    Q_EMIT changed();
}

QCoro::Task<> ComputerUsePermissionModel::setAlwaysAllowed(bool allowed)
{
    QPointer<ComputerUsePermissionModel> self(this);
    const bool previous = m_alwaysAllowed;
    m_alwaysAllowed = allowed;
    m_isUpdating = true;
    Q_EMIT changed();
    const SetAlwaysAllow setAlwaysAllow = m_setAlwaysAllow;
    bool ok = false;
    try {
        QCoro::Task<> setting = setAlwaysAllow(allowed);
        co_await setting;
        ok = true;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    m_isUpdating = false;
    if (ok) {
        // Set again because a reload that ran during the wait may have put the engine's earlier
        // value back.
        m_alwaysAllowed = allowed;
        m_errorMessage.reset();
        Q_EMIT changed();
        // Reaches this model too when it was built for QML, so its own change is followed by a
        // fresh read.
        Q_EMIT platform::AppNotifications::shared().vdComputerUsePermissionChanged(allowed);
        co_return;
    }
    m_alwaysAllowed = previous;
    m_errorMessage = qtTrId("Could not update the Computer Use permission");
    Q_EMIT changed();
}

QCoro::Task<> ComputerUsePermissionModel::loadSavedBlocks()
{
    QPointer<ComputerUsePermissionModel> self(this);
    const LoadPolicy loadPolicy = m_loadPolicy;
    std::optional<ComputerUseAppPolicySnapshot> policy;
    try {
        QCoro::Task<ComputerUseAppPolicySnapshot> loading = loadPolicy();
        policy = co_await loading;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // A failed read keeps the list already shown: emptying it would make
    // blocks the engine still holds look cleared.
    if (policy) {
        m_savedBlocks = userBlocks(*policy);
        Q_EMIT changed();
    }
}

QCoro::Task<> ComputerUsePermissionModel::clearSavedBlocks()
{
    QPointer<ComputerUsePermissionModel> self(this);
    m_isClearing = true;
    Q_EMIT changed();
    // A copy, since a reload during one of the waits may replace m_savedBlocks while the loop
    // runs.
    const QStringList blocks = m_savedBlocks;
    const Revoke revoke = m_revoke;
    bool failed = false;
    for (const QString &bundleID : blocks) {
        try {
            QCoro::Task<ComputerUseAppPolicySnapshot> revoking = revoke(bundleID);
            (void)co_await revoking;
        } catch (const std::exception &) {
            failed = true;
        }
        // Stops at the first refusal: with a, b and c saved and b refused, a is revoked, c was
        // never tried, and the reload below brings the list back in line with the engine.
        if (failed || !self)
            break;
    }
    if (!self)
        co_return;
    if (failed) {
        m_errorMessage = qtTrId("Could not clear saved Computer Use app blocks");
        Q_EMIT changed();
        // loadSavedBlocks() leaves m_errorMessage alone, so the failure text stays visible.
        QCoro::Task<> reading = loadSavedBlocks();
        co_await reading;
        if (!self)
            co_return;
    } else {
        m_savedBlocks.clear();
        m_errorMessage.reset();
    }
    m_isClearing = false;
    Q_EMIT changed();
}

void ComputerUsePermissionModel::load()
{
    [](QPointer<ComputerUsePermissionModel> self) -> QCoro::Task<> {
        QCoro::Task<> permission = self->loadPermission();
        co_await permission;
        if (!self)
            co_return;
        QCoro::Task<> blocks = self->loadSavedBlocks();
        co_await blocks;
    }(QPointer<ComputerUsePermissionModel>(this));
}

void ComputerUsePermissionModel::reloadPermission()
{
    loadPermission();
}

void ComputerUsePermissionModel::changeAlwaysAllowed(bool allowed)
{
    if (!m_isUpdating)
        setAlwaysAllowed(allowed);
}

void ComputerUsePermissionModel::clear()
{
    if (!m_isClearing)
        clearSavedBlocks();
}

} // namespace vantor::app
