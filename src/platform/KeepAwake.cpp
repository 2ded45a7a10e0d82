#include "platform/KeepAwake.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

VANTOR_DEFINE_LOG(lcKeepAwake, "keep-awake")

namespace vantor::platform {

namespace {

constexpr int kInhibitTimeoutMs = 5000;

} // namespace

KeepAwakeManager &KeepAwakeManager::shared()
{
    static KeepAwakeManager *instance = new KeepAwakeManager(QDBusConnection::systemBus());
    return *instance;
}

KeepAwakeManager::KeepAwakeManager(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

void KeepAwakeManager::setEnabled(bool enabled)
{
    m_wanted = enabled;
    if (enabled) {
        if (!m_token.isValid() && !m_requestInFlight)
            begin();
    } else {
        release();
    }
}

void KeepAwakeManager::begin()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // "idle" is what guards automatic suspend of an idle machine.
    call << QStringLiteral("idle") << QStringLiteral("Vantor Dadeziz") << QString::fromUtf8(reason)
         << QStringLiteral("block");
    m_requestInFlight = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kInhibitTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_requestInFlight = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (reply.isError()) {
            qCWarning(lcKeepAwake).noquote() << LogLine(u"keep-awake"_qs, u"inhibit failed"_qs)
                                                        .kv(u"error", reply.error().message());
            return;
        }
        // Turned off while the request was on its way: dropping the
        // descriptor releases the inhibitor again.
        if (!m_wanted)
            return;
        m_token = reply.value();
        if (m_token.isValid())
            Q_EMIT heldChanged(true);
    });
}

void KeepAwakeManager::release()
{
    if (!m_token.isValid())
        return;
    // The copy in QDBusUnixFileDescriptor is the only one: resetting it closes it.
    m_token = QDBusUnixFileDescriptor();
    Q_EMIT heldChanged(false);
}

} // namespace vantor::platform
