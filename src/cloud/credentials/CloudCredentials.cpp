/*
 * Looks up, stores and clears the cloud endpoint and API key across the configuration file, the
 * application's secret items and the engine's secret items. Lookups go from the file to the
 * application's items and then, for the key alone, to the engine's; a key found there is written
 * back through storeCloudCredentials, so a const lookup can change the store. Reading helpers turn
 * a failure into "nothing", while writing helpers throw CloudCredentialError. Two atomic flags
 * carry state between calls: m_engineFailed stops engine reads after a failure, and
 * m_importBlocked keeps a signed-out key from coming back.
 */
#include "cloud/credentials/CloudCredentials.h"

#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/ConfigYaml.h"
#include "core/AutomatedRun.h"
#include "core/Capabilities.h"
#include "core/GoKeyringValueCodec.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QUrl>

VANTOR_DEFINE_LOG(lcCredentials, "credentials")

namespace vantor {

namespace {

const QString kEndpointKey = QStringLiteral("endpoint");
const QString kApiKeyKey = QStringLiteral("api_key");

// Non-empty, valid UTF-8 text.
std::optional<QString> utf8Text(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the data an error instead of waiting for
    // more bytes. ConvertInitialBom keeps a leading byte order mark as a character of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(data);
    if (utf8.hasError() || text.isEmpty())
        return std::nullopt;
    return text;
}

bool hasScheme(const QString &endpoint)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

// The line carries the account name and the store's reason, never the value that was read or
// written. Keep it so when adding fields, because the values here are credentials.
void logLine(const QString &message, const QString &account, const QString &reason)
{
    qCWarning(lcCredentials).noquote() << platform::LogLine(QStringLiteral("credentials"), message)
                                                  .kv(u"account", account)
                                                  .kv(u"reason", reason)
                                                  .text();
}

// The configuration file a run names for itself (an absolute path), or
// nothing: then the engine's shared file holds the credential.
QString runConfigFile()
{
    // An unset variable reads as a null string, which fails the test for "/" just as a relative
    // path does. Both Switches::process and shared call this function, so the fileOnly switch and
    // the file path agree.
    const QString path = qEnvironmentVariable("VANTOR_CLOUD_CONFIG");
    return path.startsWith(u'/') ? path : QString();
}

} // namespace

void CloudCredentials::removeProfileDefaults(platform::Defaults &defaults)
{
    // These are the keys storeUserProfile writes. A key added there must be added here too, or it
    // outlives the sign-out.
    for (const char *key :
         {"userEmail", "userName", "userDisplayName", "userPictureURL", "userPlanTier"})
        defaults.remove(QString::fromLatin1(key));
}

StoredCloudCredentials::Switches StoredCloudCredentials::Switches::process()
{
    // The values fill the struct by position: unitTestRun, automationRun, fileOnly. Reordering its
    // members would silently swap the switches, since all three are bool.
    return {isUnitTestRun(), isAutomationRun(), !runConfigFile().isEmpty()};
}

// `configFile` and `switches.fileOnly` are independent here: a file name alone redirects the file
// but leaves the secret items in use. The caller has to set both to get a run that touches the
// file only.
StoredCloudCredentials::StoredCloudCredentials(QString engineHome,
                                               platform::BlockingSecretStore &store,
                                               Switches switches, QString configFile)
    : m_engineHome(std::move(engineHome))
    , m_configFile(std::move(configFile))
    , m_store(store)
    , m_switches(switches)
{
}

StoredCloudCredentials &StoredCloudCredentials::shared()
{
    // Built once, on the first call, so the environment is read at that moment. The object is
    // never deleted, which keeps the reference valid for threads still running while the process
    // exits.
    static auto *credentials = new StoredCloudCredentials(platform::Paths::engineHome(),
                                                          platform::BlockingSecretStore::system(),
                                                          Switches::process(), runConfigFile());
    return *credentials;
}

// ---- The configuration file.

QString StoredCloudCredentials::configFilePath() const
{
    if (!m_configFile.isEmpty())
        return m_configFile;
    return m_engineHome + QStringLiteral("/config.yaml");
}

std::optional<QString> StoredCloudCredentials::readConfigFile() const
{
    // An existing empty file gives an empty text, not nothing. Callers rely on the difference:
    // clearStoredSecrets writes only when a text came back, and so never creates the file.
    QFile file(configFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // readAll returns the bytes it got before an error. Without this check a partial text could be
    // written back by clearStoredSecrets and cut off the engine's lines.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // The byte order mark stays in the text, so a file that is read, edited and written back keeps
    // it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(data);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

void StoredCloudCredentials::writeConfigFile(const QString &text) const
{
    // The file holds the API key: the owner alone reads it.
    if (const std::optional<QString> failure = platform::tryWriteFileAtomically(
                configFilePath(), text.toUtf8(), QFile::ReadOwner | QFile::WriteOwner)) {
        throw CloudCredentialError(CloudCredentialError::Reason::file, *failure);
    }
}

std::optional<QString> StoredCloudCredentials::configFileAPIKey() const
{
    const std::optional<QString> text = readConfigFile();
    if (!text)
        return std::nullopt;
    return ConfigYaml::configYAMLValue(kApiKeyKey, *text);
}

// ---- The application's items.

std::optional<QString> StoredCloudCredentials::keychainString(const QString &account) const
{
    // A switched-off store, a missing item, an unreadable value and a failed read all come back as
    // nothing. Callers can't tell them apart; only the failed read leaves a log line.
    if (m_switches.unitTestRun || m_switches.fileOnly)
        return std::nullopt;
    try {
        const std::optional<QByteArray> data = m_store.read(appService, account);
        return data ? utf8Text(*data) : std::nullopt;
    } catch (const platform::SecretStoreError &error) {
        logLine(QStringLiteral("read failed"), account, error.message());
        return std::nullopt;
    }
}

void StoredCloudCredentials::setKeychainString(const QString &account, const QString &value)
{
    // Returning without an exception counts as success for the caller, although nothing was
    // stored.
    if (m_switches.unitTestRun || m_switches.fileOnly)
        return;
    try {
        m_store.write(appService, account, value.toUtf8());
    } catch (const platform::SecretStoreError &error) {
        logLine(QStringLiteral("write failed"), account, error.message());
        throw CloudCredentialError(CloudCredentialError::Reason::secretStore, error.message());
    }
    // Reached only after a successful write. Storing the endpoint does not lift the block, since
    // it says nothing about a new sign-in.
    if (account == apiKeyAccount)
        m_importBlocked = false;
}

void StoredCloudCredentials::deleteKeychainItem(const QString &account)
{
    if (m_switches.unitTestRun || m_switches.fileOnly)
        return;
    try {
        m_store.remove(appService, account);
    } catch (const platform::SecretStoreError &error) {
        // Swallowed after logging, so that deleteKeychainCredentials still goes on to the endpoint
        // when the key can't be removed.
        logLine(QStringLiteral("delete failed"), account, error.message());
    }
}

void StoredCloudCredentials::deleteKeychainCredentials()
{
    if (m_switches.unitTestRun || m_switches.fileOnly)
        return;
    deleteKeychainItem(apiKeyAccount);
    deleteKeychainItem(endpointAccount);
}

// ---- The engine's items.

EngineKeychainRead StoredCloudCredentials::engineKeychainItem(const QString &service,
                                                              const QString &account) const
{
    std::optional<QByteArray> data;
    try {
        data = m_store.read(service, account);
    } catch (const platform::SecretStoreError &error) {
        // Locked, refused, no Secret Service, no answer: all the same here.
        logLine(QStringLiteral("engine item unreadable"), account, error.message());
        // Only a store error is a failure, which engineKeychainAPIKey latches. Empty, non-UTF-8 or
        // undecodable data below is reported as missing, so one odd item does not stop the engine
        // reads for good.
        return EngineKeychainRead::failure();
    }
    if (!data)
        return EngineKeychainRead::missing();
    const std::optional<QString> text = utf8Text(*data);
    if (!text)
        return EngineKeychainRead::missing();
    const std::optional<QString> decoded = GoKeyringValueCodec::decode(*text);
    if (!decoded)
        return EngineKeychainRead::missing();
    return EngineKeychainRead::found(*decoded);
}

std::optional<QString> StoredCloudCredentials::engineKeychainAPIKey() const
{
    // Checked before the lock, so a blocked or switched-off lookup never waits behind a slow
    // store. unitTestRun plays no part here; it covers the application's own items.
    if (m_switches.automationRun || m_switches.fileOnly || m_importBlocked)
        return std::nullopt;
    // Held across all the reads below. A second caller waits here, then sees the latch on the next
    // line and leaves without asking the store again.
    QMutexLocker lock(&m_engineReads);
    if (m_engineFailed)
        return std::nullopt;
    using Kind = EngineKeychainRead::Kind;
    // Nothing means the read failed and the latch is now set; a missing item is still returned as
    // a result. Call it only with m_engineReads held.
    const auto readOrLatch = [this](const QString &service,
                                    const QString &account) -> std::optional<EngineKeychainRead> {
        EngineKeychainRead read = engineKeychainItem(service, account);
        if (read.kind == Kind::failure) {
            m_engineFailed = true;
            return std::nullopt;
        }
        return read;
    };
    // The first item names the account of the second: if it holds "u1", the key is looked up under
    // account "u1" of the key service.
    const std::optional<EngineKeychainRead> user =
            readOrLatch(engineStateService, engineCurrentUserAccount);
    if (!user)
        return std::nullopt;
    if (user->kind == Kind::value) {
        const std::optional<EngineKeychainRead> key = readOrLatch(engineKeyService, user->value);
        if (!key)
            return std::nullopt;
        if (key->kind == Kind::value && key->value != maskedKey)
            return key->value;
    }
    // Tried when there is no current user, or when that user's key is missing or masked. A failed
    // read has already returned above and never gets this far.
    const std::optional<EngineKeychainRead> legacy =
            readOrLatch(engineKeyService, engineLegacyAccount);
    if (!legacy || legacy->kind != Kind::value || legacy->value == maskedKey)
        return std::nullopt;
    return legacy->value;
}

// ---- Lookups.

std::optional<QString> StoredCloudCredentials::resolveCloudEndpoint() const
{
    const std::optional<QString> text = readConfigFile();
    if (!text)
        return keychainString(endpointAccount);
    const std::optional<QString> file = ConfigYaml::configYAMLValue(kEndpointKey, *text);
    if (!file)
        return keychainString(endpointAccount);
    // With a loopback endpoint L in the file and S stored, the result is L. With a remote endpoint
    // R in the file it is S, and R only when nothing is stored or the items are switched off.
    if (MorvaneEndpoint::isLoopback(*file))
        return file;
    if (std::optional<QString> stored = keychainString(endpointAccount))
        return stored;
    return file;
}

std::optional<QString> StoredCloudCredentials::storedAPIKey() const
{
    // With fileOnly set both sources are closed and the result is nothing, even if the file has a
    // key; that one is reached through configFileAPIKey.
    if (std::optional<QString> own = keychainString(apiKeyAccount); own && *own != maskedKey)
        return own;
    return copyEngineKey();
}

std::optional<QString> StoredCloudCredentials::copyEngineKey() const
{
    const std::optional<QString> engine = engineKeychainAPIKey();
    if (!engine || *engine == maskedKey)
        return std::nullopt;
    try {
        // The copy is the application's own from now on.
        const_cast<StoredCloudCredentials *>(this)->storeCloudCredentials(*engine);
    } catch (const CloudCredentialError &) {
        // Logged by the write; the key is still usable for this call.
    }
    return engine;
}

bool StoredCloudCredentials::hasCloudCredentials() const
{
    if (const std::optional<QString> text = readConfigFile()) {
        const std::optional<QString> endpoint = ConfigYaml::configYAMLValue(kEndpointKey, *text);
        const std::optional<QString> key = ConfigYaml::configYAMLValue(kApiKeyKey, *text);
        // The file counts only when it has both halves, and then no secret item is read. A file
        // with an endpoint but the key "***" falls through to the stores.
        if (endpoint && hasScheme(*endpoint) && key && *key != maskedKey)
            return true;
    }
    const std::optional<QString> endpoint = resolveCloudEndpoint();
    if (!endpoint || !hasScheme(*endpoint))
        return false;
    // Not a pure query: when the key is found in the engine's item, this call also copies it into
    // the application's.
    return storedAPIKey().has_value();
}

void StoredCloudCredentials::storeCloudCredentials(const QString &key)
{
    const QString trimmedKey = key.trimmed();
    // Compared after trimming, so " *** " is dropped as well and a stored key is not overwritten
    // by the mask.
    if (trimmedKey.isEmpty() || trimmedKey == maskedKey)
        return;
    // An endpoint known only from the file is thereby copied into the application's item. The key
    // is written first: if that throws, the endpoint item is untouched, whereas a failure of the
    // second write leaves the new key stored.
    const QString endpoint = resolveCloudEndpoint().value_or(QString()).trimmed();
    setKeychainString(apiKeyAccount, trimmedKey);
    if (!endpoint.isEmpty())
        setKeychainString(endpointAccount, endpoint);
    // Needed when setKeychainString returned early because of a switch and so did not lift the
    // block itself.
    m_importBlocked = false;
}

void StoredCloudCredentials::storeUserProfile(platform::Defaults &defaults,
                                              const AuthLoginUser &user,
                                              const std::optional<QString> &tier) const
{
    defaults.setValue(QStringLiteral("userEmail"), user.email);
    defaults.setValue(QStringLiteral("userName"), user.username);
    // A missing name or tier leaves the earlier value in place, while a missing or empty picture
    // removes it, so that no outdated picture link stays behind.
    if (user.name)
        defaults.setValue(QStringLiteral("userDisplayName"), *user.name);
    if (user.picture && !user.picture->isEmpty())
        defaults.setValue(QStringLiteral("userPictureURL"), *user.picture);
    else
        defaults.remove(QStringLiteral("userPictureURL"));
    if (tier)
        defaults.setValue(QStringLiteral("userPlanTier"), *tier);
}

void StoredCloudCredentials::clearStoredSecrets()
{
    // First: a key lookup racing the clean-up must not copy the engine's key
    // back in.
    m_importBlocked = true;
    deleteKeychainCredentials();
    // Only the "api_key" lines go. A failed write is logged and not thrown, so
    // clearStoredCredentials still reaches the profile defaults.
    if (const std::optional<QString> text = readConfigFile()) {
        try {
            writeConfigFile(ConfigYaml::removingConfigYAMLKey(*text, kApiKeyKey));
        } catch (const CloudCredentialError &error) {
            logLine(QStringLiteral("config file not cleared"), kApiKeyKey, error.message());
        }
    }
}

void StoredCloudCredentials::noteSignedIn()
{
    // Lifts only the sign-out's block. Engine reads stay off if m_engineFailed is set, as nothing
    // resets that latch.
    m_importBlocked = false;
}

QString StoredCloudCredentials::endpointHintMessage(const QString &message, const QString &endpoint)
{
    if (!MorvaneEndpoint::isLoopback(endpoint))
        return message;
    return message + QStringLiteral(" (endpoint: ") + endpoint
            + QStringLiteral("; local Cloud Google OAuth may be missing)");
}

} // namespace vantor
