#include "app/settings/PermissionsTabModel.h"

#include "app/settings/TriggerConfig.h"
#include "engine/client/DaemonClient.h"
#include "platform/DesktopSettingsPanel.h"
#include "platform/KeyMonitor.h"

#include <QGuiApplication>
#include <QPointer>

namespace vantor::app {

namespace {

PermissionsSheetModel *makeEngineModel()
{
    auto client = std::make_shared<DaemonClient>();
    return new PermissionsSheetModel(
            [client]() { return client->permissions(); },
            [client](QString permission) { return client->requestPermission(permission); },
            platform::Clock::system());
}

} // namespace

PermissionsTabModel::PermissionsTabModel(QObject *parent)
    : PermissionsTabModel(
            makeEngineModel(), new ComputerUsePermissionModel(), &platform::isAccessibilityTrusted,
            [] {
                const platform::DesktopSettingsPanel panel;
                TriggerConfig::requestAccessibilityPermission(QGuiApplication::platformName(),
                                                              panel);
            },
            parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationBecameActive();
                });
    }
}

PermissionsTabModel::PermissionsTabModel(PermissionsSheetModel *engine,
                                         ComputerUsePermissionModel *computerUse, TrustCheck trust,
                                         RequestTrust requestTrust, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_computerUse(computerUse)
    , m_trust(std::move(trust))
    , m_requestTrust(std::move(requestTrust))
{
    m_engine->setParent(this);
    m_computerUse->setParent(this);
    connect(m_engine, &PermissionsSheetModel::changed, this, &PermissionsTabModel::changed);
}

QString PermissionsTabModel::accessibilityStatus() const
{
    return m_engine->accessibility() == u"granted"_qs && m_appAccessibility == u"granted"_qs
            ? u"granted"_qs
            : u"unknown"_qs;
}

QStringList PermissionsTabModel::requestingList() const
{
    QStringList names(m_requesting.begin(), m_requesting.end());
    names.sort();
    return names;
}

void PermissionsTabModel::refreshLocalStatuses()
{
    const QString trust = m_trust && m_trust() ? u"granted"_qs : u"denied"_qs;
    if (trust == m_appAccessibility)
        return;
    m_appAccessibility = trust;
    Q_EMIT changed();
}

QCoro::Task<> PermissionsTabModel::appear()
{
    QPointer<PermissionsTabModel> self(this);
    refreshLocalStatuses();
    QCoro::Task<> probing = m_engine->refresh();
    co_await probing;
    if (!self)
        co_return;
    QCoro::Task<> permission = m_computerUse->loadPermission();
    co_await permission;
    if (!self)
        co_return;
    QCoro::Task<> blocks = m_computerUse->loadSavedBlocks();
    co_await blocks;
}

void PermissionsTabModel::appeared()
{
    appear();
}

void PermissionsTabModel::applicationBecameActive()
{
    refreshLocalStatuses();
    if (!m_engine->isProbing())
        m_engine->refresh();
    m_computerUse->loadPermission();
}

QCoro::Task<> PermissionsTabModel::requestAccessibility()
{
    QPointer<PermissionsTabModel> self(this);
    if (m_requestTrust)
        m_requestTrust();
    refreshLocalStatuses();
    QCoro::Task<> requesting = m_engine->requestPermission(u"accessibility"_qs);
    co_await requesting;
}

void PermissionsTabModel::grant(const QString &permission)
{
    if (m_requesting.contains(permission))
        return;
    m_requesting.insert(permission);
    Q_EMIT changed();
    [](QPointer<PermissionsTabModel> self, QString permission) -> QCoro::Task<> {
        // The engine model belongs to this one: a request whose pane went
        // finds its model gone and writes nothing.
        if (permission == u"accessibility"_qs) {
            QCoro::Task<> requesting = self->requestAccessibility();
            co_await requesting;
        } else {
            QCoro::Task<> requesting = self->m_engine->requestPermission(permission);
            co_await requesting;
        }
        if (!self)
            co_return;
        self->m_requesting.remove(permission);
        Q_EMIT self->changed();
    }(QPointer<PermissionsTabModel>(this), permission);
}

} // namespace vantor::app
