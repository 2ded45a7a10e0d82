/*
 * Stands in for the credential store with public fields that a test sets before the call and reads
 * after it.
 */
#pragma once

#include "cloud/credentials/CloudCredentials.h"

namespace vantor::test {

// Stored credentials as a test sets them; counts the clears and the
// sign-ins noted.
class FakeCloudCredentials : public CloudCredentials
{
public:
    bool hasCloudCredentials() const override { return signedIn; }
    std::optional<QString> resolveCloudEndpoint() const override { return endpoint; }
    std::optional<QString> storedAPIKey() const override { return apiKey; }
    std::optional<QString> configFileAPIKey() const override { return configFileKey; }
    void clearStoredSecrets() override
    {
        // The endpoint survives a clear; only the sign-in flag and both keys go.
        ++clears;
        signedIn = false;
        apiKey.reset();
        configFileKey.reset();
    }
    // Only counts: signedIn stays as the test left it, even after a clear.
    void noteSignedIn() override { ++signIns; }

    bool signedIn = true;
    std::optional<QString> endpoint;
    std::optional<QString> apiKey;
    std::optional<QString> configFileKey;
    int clears = 0;
    int signIns = 0;
};

} // namespace vantor::test
