#pragma once

#include <QString>

#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// The stored cloud endpoint and API key (the shared configuration file and
// the secret store). Every read may touch a file or the secret store, so
// callers run them off the GUI thread.
class CloudCredentials
{
public:
    virtual ~CloudCredentials() = default;

    // A usable endpoint and API key are stored.
    virtual bool hasCloudCredentials() const = 0;
    virtual std::optional<QString> resolveCloudEndpoint() const = 0;
    virtual std::optional<QString> storedAPIKey() const = 0;
    virtual std::optional<QString> configFileAPIKey() const = 0;
    // Removes the stored credentials and the profile defaults.
    virtual void clearStoredCredentials(platform::Defaults &defaults) = 0;

    // The profile defaults that sign-out removes.
    static void removeProfileDefaults(platform::Defaults &defaults);
};

// Until sign-in and server setup exist: reports "signed in" (credentials
// present) with no endpoint and no key stored, unless a test sets other
// answers; counts the clears.
class StandInCloudCredentials : public CloudCredentials
{
public:
    static StandInCloudCredentials &shared();

    bool hasCloudCredentials() const override { return signedIn; }
    std::optional<QString> resolveCloudEndpoint() const override { return endpoint; }
    std::optional<QString> storedAPIKey() const override { return apiKey; }
    std::optional<QString> configFileAPIKey() const override { return configFileKey; }
    void clearStoredCredentials(platform::Defaults &defaults) override;

    bool signedIn = true;
    std::optional<QString> endpoint;
    std::optional<QString> apiKey;
    std::optional<QString> configFileKey;
    int clears = 0;
};

} // namespace vantor::app
