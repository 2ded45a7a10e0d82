#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantor::platform {
class Defaults;
}

namespace vantor::SkillRecommendationProtocol {

// The one protocol token this build announces.
inline constexpr char installRecommendationCapability[] = "skill_install_recommendation_v1";
inline constexpr char deviceIDHeader[] = "X-Vantor-Dadeziz-Device-ID";
inline constexpr char capabilitiesHeader[] = "X-Vantor-Consumer-Capabilities";

// The user-defaults key of the desktop device identifier.
inline constexpr char deviceIDDefaultsKey[] = "vantor.dadeziz.consumer-device-id";

// The desktop device identifier, a lower-case UUID text, computed once per process.
QString deviceID();
// The stored identifier when it is a UUID, otherwise a new one that is stored.
QString deviceIDFrom(platform::Defaults &defaults);

// The tokens this build understands of the skill-recommendation protocol.
QStringList consumerCapabilities();
// The capabilities header's value: the tokens joined with ", ".
QByteArray capabilitiesHeaderValue();

} // namespace vantor::SkillRecommendationProtocol
