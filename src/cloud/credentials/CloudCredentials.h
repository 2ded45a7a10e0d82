#pragma once

#include "cloud/records/SignInRecords.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <optional>

namespace vantor::platform {
class BlockingSecretStore;
class Defaults;
} // namespace vantor::platform

namespace vantor {

// The stored cloud endpoint and API key, as the window and the meeting jobs
// look them up. Every read may touch a file or the secret store, so callers
// run them off the GUI thread.
class CloudCredentials
{
public:
    virtual ~CloudCredentials() = default;

    // A usable endpoint and API key are stored.
    virtual bool hasCloudCredentials() const = 0;
    virtual std::optional<QString> resolveCloudEndpoint() const = 0;
    virtual std::optional<QString> storedAPIKey() const = 0;
    virtual std::optional<QString> configFileAPIKey() const = 0;
    // Sign-out's clean-up of the stores: the application's items and the
    // file's key. Blocks on the secret store: not on the GUI thread.
    virtual void clearStoredSecrets() = 0;
    // The stores, then the profile defaults (the defaults' thread).
    void clearStoredCredentials(platform::Defaults &defaults)
    {
        clearStoredSecrets();
        removeProfileDefaults(defaults);
    }
    // The engine reports a completed sign-in: its key may be taken over again
    // after a sign-out's clean-up.
    virtual void noteSignedIn() = 0;

    // The profile defaults that sign-out removes.
    static void removeProfileDefaults(platform::Defaults &defaults);
};

// What one read of an engine secret item found.
struct EngineKeychainRead
{
    enum class Kind { value, missing, failure };

    Kind kind = Kind::missing;
    QString value; // with `value`

    static EngineKeychainRead found(QString text) { return {Kind::value, std::move(text)}; }
    static EngineKeychainRead missing() { return {Kind::missing, {}}; }
    static EngineKeychainRead failure() { return {Kind::failure, {}}; }
    bool operator==(const EngineKeychainRead &) const = default;
};

// The credential kept in three places: the configuration file shared with the
// engine (~/.morvane/config.yaml, keys "endpoint" and "api_key"), the
// application's two secret items (service "run.morvane.quillmar", accounts
// "api_key" and "endpoint") and the engine's own items, which are only read.
//
// A loopback endpoint in the file wins over the stored one; otherwise the
// stored one wins. The key comes from the application's item, else from the
// engine's (copied into the application's), never "***", the masked key.
//
// Under a unit test the application's items are neither read nor written;
// under automation the engine's are not read. A run given a configuration
// file of its own (VANTOR_CLOUD_CONFIG, as scripts/run does for its stand-in
// cloud) reads and writes that file in place of ~/.morvane/config.yaml and
// touches no secret item at all, so the person's stored credential is
// neither sent to that cloud nor changed. The first failed read of an
// engine item stops every later one for the life of this object (the
// application has one), so a locked keyring is asked once. After
// clearStoredCredentials no engine key is taken over until a sign-in stores
// one (storeCloudCredentials, setKeychainString of the key, noteSignedIn):
// the engine may still hold the key of a sign-out whose engine call failed.
//
// Every operation may run on any thread but the GUI thread (the secret
// store blocks).
class StoredCloudCredentials : public CloudCredentials
{
public:
    struct Switches
    {
        bool unitTestRun = false;
        bool automationRun = false;
        // The configuration file alone holds the credential: no secret item
        // is read or written.
        bool fileOnly = false;
        // The process's own (core/AutomatedRun.h, VANTOR_CLOUD_CONFIG).
        static Switches process();
    };

    static inline const QString appService = QStringLiteral("run.morvane.quillmar");
    static inline const QString apiKeyAccount = QStringLiteral("api_key");
    static inline const QString endpointAccount = QStringLiteral("endpoint");
    static inline const QString engineStateService = QStringLiteral("ai.vantor.daemon.state");
    static inline const QString engineCurrentUserAccount = QStringLiteral("current_user_id");
    static inline const QString engineKeyService = QStringLiteral("ai.vantor.daemon.api_key");
    static inline const QString engineLegacyAccount = QStringLiteral("legacy");
    static inline const QString maskedKey = QStringLiteral("***");

    // `engineHome` holds config.yaml unless `configFile` names another file;
    // `store` must outlive this object.
    StoredCloudCredentials(QString engineHome, platform::BlockingSecretStore &store,
                           Switches switches, QString configFile = {});
    // The application's: the engine's home (or VANTOR_CLOUD_CONFIG), the
    // session's Secret Service and the process's switches.
    static StoredCloudCredentials &shared();

    // ---- The configuration file.
    QString configFilePath() const;
    // The whole file as UTF-8; nothing when missing, unreadable or not UTF-8.
    std::optional<QString> readConfigFile() const;
    // Replaces the file atomically, mode 0600. Throws CloudCredentialError(file).
    void writeConfigFile(const QString &text) const;
    // The file's "api_key" as written, "***" included.
    std::optional<QString> configFileAPIKey() const override;

    // ---- The application's items.
    std::optional<QString> keychainString(const QString &account) const;
    // One call that replaces the item. Throws CloudCredentialError(secretStore).
    void setKeychainString(const QString &account, const QString &value);
    // A failed removal is logged.
    void deleteKeychainItem(const QString &account);
    void deleteKeychainCredentials();

    // ---- The engine's items.
    // One read; ignores the switches and the latch.
    EngineKeychainRead engineKeychainItem(const QString &service, const QString &account) const;
    std::optional<QString> engineKeychainAPIKey() const;
    bool engineReadsLatched() const { return m_engineFailed.load(); }
    bool engineImportBlocked() const { return m_importBlocked.load(); }

    // ---- Lookups.
    std::optional<QString> resolveCloudEndpoint() const override;
    std::optional<QString> storedAPIKey() const override;
    bool hasCloudCredentials() const override;
    // The trimmed key, with the endpoint now in force beside it; nothing for
    // an empty or masked key. Throws CloudCredentialError(secretStore).
    void storeCloudCredentials(const QString &key);
    void storeUserProfile(platform::Defaults &defaults, const AuthLoginUser &user,
                          const std::optional<QString> &tier) const;
    // Both application items and the file's "api_key" (never creating the
    // file). The engine's items and the file's endpoint stay.
    void clearStoredSecrets() override;
    void noteSignedIn() override;

    // The message with a hint for a loopback endpoint.
    static QString endpointHintMessage(const QString &message, const QString &endpoint);

private:
    std::optional<QString> copyEngineKey() const;

    QString m_engineHome;
    QString m_configFile;
    platform::BlockingSecretStore &m_store;
    Switches m_switches;
    mutable std::atomic_bool m_engineFailed {false};
    std::atomic_bool m_importBlocked {false};
    // The engine's items are read by one caller at a time, so a failure is
    // latched before anyone else asks.
    mutable QMutex m_engineReads;
};

} // namespace vantor
