/*
 * Judges hosts and URLs by their text alone: https passes with any host, plain http only with a
 * loopback one.
 */
#include "platform/WebAddress.h"

#include <QHostAddress>

namespace vantor::platform {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    // Parses address literals without a name lookup; any other name gives a null address.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isOpenableWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

} // namespace vantor::platform
