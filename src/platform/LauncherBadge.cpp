#include "platform/LauncherBadge.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace vantor::platform {

LauncherBadge::LauncherBadge(const QDBusConnection &bus, QString desktopFile)
    : m_bus(bus)
    , m_desktopFile(std::move(desktopFile))
{
}

bool LauncherBadge::setCount(qint64 count)
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QString::fromLatin1(interfaceName),
                                                     QStringLiteral("Update"));
    const QVariantMap properties {
            {QStringLiteral("count"), QVariant::fromValue<qint64>(qMax<qint64>(0, count))},
            {QStringLiteral("count-visible"), count > 0}};
    signal << appUri() << properties;
    return m_bus.send(signal);
}

} // namespace vantor::platform
