#pragma once

#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/records/EngineConfig.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::app {

// The Computer Control part of the Permissions pane that lives in the
// engine: whether the computer-use tool is always allowed, and the app
// blocks the user saved in the engine's app policy, which can be cleared.
// A change shows at once and goes back when the engine refuses it. Tasks
// that outlive the pane find the model gone and write nothing.
class ComputerUsePermissionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool alwaysAllowed READ alwaysAllowed NOTIFY changed)
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(QStringList savedBlocks READ savedBlocks NOTIFY changed)
    Q_PROPERTY(bool isClearing READ isClearing NOTIFY changed)

public:
    using LoadConfig = std::function<QCoro::Task<GlobalConfig>()>;
    using SetAlwaysAllow = std::function<QCoro::Task<>(bool)>;
    using LoadPolicy = std::function<QCoro::Task<ComputerUseAppPolicySnapshot>()>;
    using Revoke = std::function<QCoro::Task<ComputerUseAppPolicySnapshot>(QString)>;

    // For QML: the engine's routes on a client of the pane's own, and a
    // fresh read whenever any part of the application changes the setting.
    explicit ComputerUsePermissionModel(QObject *parent = nullptr);
    ComputerUsePermissionModel(LoadConfig loadConfig, SetAlwaysAllow setAlwaysAllow,
                               LoadPolicy loadPolicy, Revoke revoke, QObject *parent = nullptr);

    bool alwaysAllowed() const { return m_alwaysAllowed; }
    bool isUpdating() const { return m_isUpdating; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QStringList savedBlocks() const { return m_savedBlocks; }
    bool isClearing() const { return m_isClearing; }

    // The user's own blocks, in the engine's order.
    static QStringList userBlocks(const ComputerUseAppPolicySnapshot &policy);

    QCoro::Task<> loadPermission();
    QCoro::Task<> setAlwaysAllowed(bool allowed);
    QCoro::Task<> loadSavedBlocks();
    QCoro::Task<> clearSavedBlocks();

    // For QML: the same, started and left to run.
    Q_INVOKABLE void load();
    Q_INVOKABLE void reloadPermission();
    Q_INVOKABLE void changeAlwaysAllowed(bool allowed);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    LoadConfig m_loadConfig;
    SetAlwaysAllow m_setAlwaysAllow;
    LoadPolicy m_loadPolicy;
    Revoke m_revoke;
    bool m_alwaysAllowed = false;
    bool m_isUpdating = false;
    std::optional<QString> m_errorMessage;
    QStringList m_savedBlocks;
    bool m_isClearing = false;
};

} // namespace vantor::app
