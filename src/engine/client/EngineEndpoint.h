#pragma once

#include <QUrl>

namespace vantor::engine {

// The engine listens on this loopback port.
inline constexpr int kDefaultEnginePort = 7533;

// The port every engine client talks to. The one place that reads the
// override VANTOR_ENGINE_PORT, which tests set to point the whole application
// at a stand-in engine on a free port; an invalid value is ignored.
int enginePort();

// "http://127.0.0.1:<port>" with an empty path.
QUrl engineBaseUrl(int port = enginePort());

} // namespace vantor::engine
