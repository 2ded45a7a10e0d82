#pragma once

#include <QString>
#include <QStringList>

namespace vantor::platform {
class Defaults;
}

namespace vantor::SkillRecommendationProtocol {

// The user-defaults key of the desktop device identifier.
inline constexpr char deviceIDDefaultsKey[] = "vantor.dadeziz.consumer-device-id";

// The desktop device identifier, a lower-case UUID text, computed once per process.
QString deviceID();
// The stored identifier when it is a UUID, otherwise a new one that is stored.
QString deviceIDFrom(platform::Defaults &defaults);

// The tokens this build understands of the skill-recommendation protocol.
QStringList consumerCapabilities();

} // namespace vantor::SkillRecommendationProtocol
