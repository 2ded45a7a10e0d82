#include "island/store/IslandStateStore.h"

#include "platform/Defaults.h"

namespace vantor::island {

IslandStateStore &IslandStateStore::shared()
{
    static auto *store = new IslandStateStore(platform::Defaults::standard());
    return *store;
}

IslandStateStore::IslandStateStore(platform::Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_islandEnabled(defaults.boolValue(QString::fromLatin1(enabledKey), false))
{
}

void IslandStateStore::setIslandEnabled(bool enabled)
{
    if (m_islandEnabled == enabled)
        return;
    m_islandEnabled = enabled;
    m_defaults.setValue(QString::fromLatin1(enabledKey), enabled);
    Q_EMIT islandEnabledChanged();
}

void IslandStateStore::failWorkingSessions(const QString &line)
{
    m_calls.append(QStringLiteral("failWorkingSessions:") + line);
}

} // namespace vantor::island
