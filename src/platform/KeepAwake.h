#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace vantor::platform {

// Holds logind's idle inhibitor while the keep-awake setting is on, so the
// machine does not suspend while idle; the display may still dim and sleep,
// and a suspend the user asks for still happens. The inhibitor lasts as long
// as we keep the file descriptor logind hands back; closing it releases it.
class KeepAwakeManager : public QObject
{
    Q_OBJECT

public:
    static constexpr char reason[] = "Vantor: prevent computer sleep while running";

    // The process-wide instance on the system bus.
    static KeepAwakeManager &shared();

    // Talks to logind on `bus` (tests pass a bus with a mock logind).
    explicit KeepAwakeManager(const QDBusConnection &bus, QObject *parent = nullptr);

    // Idempotent in both directions: enabling twice holds one inhibitor,
    // disabling without one does nothing.
    void setEnabled(bool enabled);

    bool isEnabled() const { return m_wanted; }
    // True while the inhibitor's descriptor is held.
    bool isHeld() const { return m_token.isValid(); }

Q_SIGNALS:
    void heldChanged(bool held);

private:
    void begin();
    void release();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_token;
    bool m_wanted = false;
    bool m_requestInFlight = false;
};

} // namespace vantor::platform
