#pragma once

#include "app/settings/ComputerUsePermissionModel.h"
#include "app/settings/PermissionsSheetModel.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantor::app {

// The Permissions pane as a whole: the engine's statuses and requests (the
// same probe and retries as the first-run sheet), the Computer Control
// settings, this application's own accessibility trust and the Grant
// buttons' running requests.
//
// Trust: on X11 any client may read and send input, so there is nothing for
// the person to grant and the trust answers true; without an X11 display
// (a Wayland session, no display) it answers false, the Accessibility row
// keeps its Grant button and Grant opens the desktop's accessibility
// settings where there are any. The microphone row is the application's own
// consent (MicrophoneConsent), not the engine's.
class PermissionsTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::PermissionsSheetModel *engine READ engine CONSTANT)
    Q_PROPERTY(vantor::app::ComputerUsePermissionModel *computerUse READ computerUse CONSTANT)
    Q_PROPERTY(QString appAccessibility READ appAccessibility NOTIFY changed)
    Q_PROPERTY(QString accessibilityStatus READ accessibilityStatus NOTIFY changed)
    Q_PROPERTY(QStringList requesting READ requestingList NOTIFY changed)

public:
    using TrustCheck = std::function<bool()>;
    using RequestTrust = std::function<void()>;

    // For QML: the engine's routes on clients of the pane's own, the trust
    // of this display, and a refresh whenever the application becomes
    // active.
    explicit PermissionsTabModel(QObject *parent = nullptr);
    // Takes ownership of both models.
    PermissionsTabModel(PermissionsSheetModel *engine, ComputerUsePermissionModel *computerUse,
                        TrustCheck trust, RequestTrust requestTrust, QObject *parent = nullptr);

    PermissionsSheetModel *engine() const { return m_engine; }
    ComputerUsePermissionModel *computerUse() const { return m_computerUse; }
    // "granted" or "denied" once read; "unknown" before.
    QString appAccessibility() const { return m_appAccessibility; }
    // Granted only when the engine and this application both are.
    QString accessibilityStatus() const;
    bool isRequesting(const QString &permission) const { return m_requesting.contains(permission); }
    QStringList requestingList() const;

    void refreshLocalStatuses();
    // The appearance task: local statuses, the engine probe, the
    // always-allow setting, the saved blocks, one after the other; it
    // stops when the pane goes.
    QCoro::Task<> appear();
    QCoro::Task<> requestAccessibility();

    Q_INVOKABLE void appeared();
    void applicationBecameActive();
    // A Grant button: marks the permission as requesting at once and runs
    // its request to the end, even when the pane goes meanwhile. A second
    // press while it runs does nothing.
    Q_INVOKABLE void grant(const QString &permission);

Q_SIGNALS:
    void changed();

private:
    PermissionsSheetModel *m_engine;
    ComputerUsePermissionModel *m_computerUse;
    TrustCheck m_trust;
    RequestTrust m_requestTrust;
    QString m_appAccessibility = u"unknown"_qs;
    QSet<QString> m_requesting;
};

} // namespace vantor::app
