/*
 * Reads the port from the environment on each call and builds the loopback base URL, falling back
 * to the default for text, zero or 65536.
 */
#include "engine/client/EngineEndpoint.h"

#include <QByteArray>

namespace vantor::engine {

int enginePort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("VANTOR_ENGINE_PORT", &ok);
    if (ok && port > 0 && port < 65536)
        return port;
    return kDefaultEnginePort;
}

QUrl engineBaseUrl(int port)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    return url;
}

} // namespace vantor::engine
