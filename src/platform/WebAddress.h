#pragma once

#include <QString>
#include <QUrl>

namespace vantor::platform {

// "localhost" or a loopback address literal (127.0.0.0/8, ::1), in any case.
bool isLoopbackHost(const QString &host);

// An address the desktop's browser may be given: absolute https, or http to
// this computer (the stand-in servers); no other scheme.
bool isOpenableWebAddress(const QUrl &url);

} // namespace vantor::platform
