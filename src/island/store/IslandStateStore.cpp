#include "island/store/IslandStateStore.h"

#include "platform/Defaults.h"

#include <algorithm>
#include <cmath>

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

void IslandStateStore::setZopVoice(std::optional<ZopVoiceState> voice, double level)
{
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    if (m_zopVoice == voice && m_zopVoiceLevel == clamped)
        return;
    m_zopVoice = voice;
    m_zopVoiceLevel = clamped;
    Q_EMIT zopVoiceChanged();
}

void IslandStateStore::failWorkingSessions(const QString &line)
{
    m_calls.append(QStringLiteral("failWorkingSessions:") + line);
}

} // namespace vantor::island
