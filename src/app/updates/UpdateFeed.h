#pragma once

#include "app/updates/UpdateBackend.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace vantor::app {

// One release as the update feed announces it: a JSON object with
// "version" (shown to the user), "build" (a positive integer), "url" (the
// archive, https; plain http only on loopback), "sha256" (64 hexadecimal
// digits) and "signature" (base64 of the Ed25519 signature of the archive's
// bytes). Nothing is offered before the archive matches both.
struct UpdateFeedEntry
{
    QString version;
    qint64 build = 0;
    QUrl url;
    QByteArray sha256;    // 32 bytes
    QByteArray signature; // 64 bytes

    // Error codes of our own domain.
    static constexpr int malformedFeed = 1002;
    static constexpr int digestMismatch = 1003;
    static constexpr int badSignature = 1004;

    // An address the feed or its archive may have: https, or plain http on
    // loopback.
    static bool isAcceptableAddress(const QUrl &url);

    // Throws UpdateError(malformedFeed) on anything but the form above.
    static UpdateFeedEntry parse(const QByteArray &json);

    // Throws UpdateError(digestMismatch or badSignature) unless `archive` is
    // the announced one, signed by the key (32 raw Ed25519 public-key bytes).
    void verifyArchive(const QByteArray &archive, const QByteArray &publicKey) const;
};

} // namespace vantor::app
