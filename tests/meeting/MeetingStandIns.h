#pragma once

// What the meeting tests that run against the stand-ins share: the stored
// cloud credential pointing at morvane-stub, and a tone played into a sink
// of the private sound server.

#include "cloud/credentials/CloudCredentials.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cmath>
#include <numbers>
#include <optional>

namespace vantor::meeting::test {

// The stored credential as the sign-in left it: the stand-in's address and
// key.
class FixedCloudCredentials final : public CloudCredentials
{
public:
    QString endpoint;
    QString key;
    bool hasCloudCredentials() const override { return true; }
    std::optional<QString> resolveCloudEndpoint() const override { return endpoint; }
    std::optional<QString> storedAPIKey() const override { return key; }
    std::optional<QString> configFileAPIKey() const override { return std::nullopt; }
    void clearStoredSecrets() override { }
    void noteSignedIn() override { }
};

// Plays a second of a 440 Hz stereo tone into `sink` of `server` with
// pacat; true once it played.
inline bool playTestTone(const QString &server, const QString &sink)
{
    QByteArray samples;
    for (int i = 0; i < 44100; ++i) {
        const auto value = float(0.3 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
        samples.append(reinterpret_cast<const char *>(&value), sizeof value);
        samples.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    QProcess pacat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), server);
    pacat.setProcessEnvironment(environment);
    pacat.start(QStringLiteral("pacat"),
                {QStringLiteral("--device=") + sink, QStringLiteral("--format=float32le"),
                 QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                 QStringLiteral("--raw")});
    if (!pacat.waitForStarted(5000))
        return false;
    pacat.write(samples);
    pacat.closeWriteChannel();
    return pacat.waitForFinished(10000) && pacat.exitCode() == 0;
}

} // namespace vantor::meeting::test
