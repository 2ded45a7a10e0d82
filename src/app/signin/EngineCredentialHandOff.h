#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace vantor {
class DaemonClient;
class StoredCloudCredentials;
} // namespace vantor

namespace vantor::app {

// Hands a fresh cloud credential to the engine. The engine's own route
// (adopt-key) first; an engine that is not reachable, does not offer local
// sign-in, or does not know the route (404) gets it through its
// configuration instead. Every other refusal goes to the caller as the
// DaemonAuthError it is.
struct EngineCredentialHandOff
{
    // A new client per call unless one is given (tests).
    std::shared_ptr<DaemonClient> client;
    // Where the file fallback writes; the application's by default.
    StoredCloudCredentials *credentials = nullptr;

    QCoro::Task<> pushCredentialsToEngine(QString endpoint, QString key) const;
    // PATCH /config with the endpoint and key, then a reload. When either
    // fails the file itself is written ("endpoint" above "api_key", mode
    // 0600) and a reload asked once more, its outcome ignored. Throws
    // CloudCredentialError when the folder or file cannot be written, when a
    // value holds a control character, or when the file is there but
    // unreadable (it is the engine's and is not replaced blindly).
    QCoro::Task<> saveCredentialsToEngineConfig(QString endpoint, QString key) const;

private:
    std::shared_ptr<DaemonClient> engine() const;
    StoredCloudCredentials &store() const;
};

} // namespace vantor::app
