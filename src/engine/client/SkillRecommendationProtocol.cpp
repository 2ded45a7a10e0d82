/*
 * Supplies the device identifier and the capabilities text for skill recommendations. The
 * identifier is read from the user defaults, or created and stored there, and then kept for the
 * life of the process.
 */
#include "engine/client/SkillRecommendationProtocol.h"

#include "platform/Defaults.h"

#include <QUuid>

namespace vantor::SkillRecommendationProtocol {

QString deviceIDFrom(platform::Defaults &defaults)
{
    const QString key = QString::fromLatin1(deviceIDDefaultsKey);
    if (const auto stored = defaults.string(key)) {
        const QUuid uuid = QUuid::fromString(*stored);
        // QUuid also takes the braced form; only the plain 36-character text counts.
        if (!uuid.isNull() && stored->size() == 36)
            return stored->toLower();
    }
    // Reached for a missing or unusable value alike; the new identifier overwrites what was
    // stored.
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    defaults.setValue(key, fresh);
    defaults.sync();
    return fresh;
}

QString deviceID()
{
    // Initialised once even if threads race here; a later change in the defaults goes unnoticed
    // until restart.
    static const QString value = deviceIDFrom(platform::Defaults::standard());
    return value;
}

QStringList consumerCapabilities()
{
    return {QString::fromLatin1(installRecommendationCapability)};
}

QByteArray capabilitiesHeaderValue()
{
    return consumerCapabilities().join(QStringLiteral(", ")).toUtf8();
}

} // namespace vantor::SkillRecommendationProtocol
