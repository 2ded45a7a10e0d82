/*
 * Delivers an endpoint and key to the engine by trying routes in order of preference: the
 * adopt-key call, then a configuration patch with a reload, then a direct write of the
 * configuration file. A later route runs only after the one before it has failed, and for
 * adopt-key only after certain kinds of failure. The object holds no state of its own beyond the
 * optional client and credential store, so both coroutines resolve these at the time of the call.
 */
#include "app/signin/EngineCredentialHandOff.h"

#include "cloud/credentials/CloudCredentialError.h"
#include "cloud/credentials/CloudCredentials.h"
#include "cloud/credentials/ConfigYaml.h"
#include "engine/client/DaemonClient.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>

VANTOR_DEFINE_LOG(lcHandOff, "credentials")

namespace vantor::app {

namespace {

void logHandOff(const QString &message, const QString &reason)
{
    qCInfo(lcHandOff).noquote() << platform::LogLine(QStringLiteral("credentials"), message)
                                           .kv(u"reason", reason)
                                           .text();
}

} // namespace

std::shared_ptr<DaemonClient> EngineCredentialHandOff::engine() const
{
    // Without a given client, a push that falls back uses two clients, one for adopt-key and a
    // second for the configuration.
    return client ? client : std::make_shared<DaemonClient>();
}

StoredCloudCredentials &EngineCredentialHandOff::store() const
{
    return credentials ? *credentials : StoredCloudCredentials::shared();
}

QCoro::Task<> EngineCredentialHandOff::pushCredentialsToEngine(QString endpoint, QString key) const
{
    // Held in the coroutine frame, so the client lives across the suspension below.
    const std::shared_ptr<DaemonClient> daemon = engine();
    try {
        // Only the key travels on this route; the endpoint matters only to the fallback.
        QCoro::Task<AuthSnapshot> adopting = daemon->adoptKey(key);
        co_await std::move(adopting);
        co_return;
    } catch (const DaemonAuthError &error) {
        // For example, a daemon error with status 404 falls back, while one with status 401 is
        // rethrown.
        const bool fallBack = error.errorCase() == DaemonAuthError::Case::network
                || error.errorCase() == DaemonAuthError::Case::platformUnsupported
                || (error.errorCase() == DaemonAuthError::Case::daemon
                    && error.httpStatus() == 404);
        if (!fallBack)
            throw;
        logHandOff(QStringLiteral("adopt-key refused, using the configuration"), error.code());
    }
    // Awaited after the handler because C++ does not allow co_await inside a catch block.
    co_await saveCredentialsToEngineConfig(std::move(endpoint), std::move(key));
}

QCoro::Task<> EngineCredentialHandOff::saveCredentialsToEngineConfig(QString endpoint,
                                                                     QString key) const
{
    // Refused before anything is sent: the engine writes these into its file.
    if (!ConfigYaml::isWritableValue(endpoint) || !ConfigYaml::isWritableValue(key)) {
        throw CloudCredentialError(CloudCredentialError::Reason::invalidValue,
                                   QStringLiteral("The endpoint or key holds a control character"));
    }
    const std::shared_ptr<DaemonClient> daemon = engine();
    bool viaEngine = false;
    try {
        GlobalConfig patch;
        patch.endpoint = endpoint;
        patch.apiKey = key;
        QCoro::Task<> patching = daemon->patchConfig(std::move(patch));
        co_await std::move(patching);
        QCoro::Task<ReloadResponse> reloading = daemon->reloadConfig();
        co_await std::move(reloading);
        // Set only after both calls succeed: an accepted patch whose reload failed still leads to
        // the file being written.
        viaEngine = true;
    } catch (const std::exception &error) {
        logHandOff(QStringLiteral("configuration route failed, writing the file"),
                   QString::fromUtf8(error.what()));
    }
    if (viaEngine)
        co_return;

    StoredCloudCredentials &credentials = store();
    const QString path = credentials.configFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw CloudCredentialError(CloudCredentialError::Reason::file,
                                   QStringLiteral("Cannot create %1").arg(folder));
    }
    QString text;
    // A missing file is no error; the text then starts empty.
    if (QFileInfo::exists(path)) {
        const std::optional<QString> read = credentials.readConfigFile();
        if (!read) {
            throw CloudCredentialError(CloudCredentialError::Reason::file,
                                       QStringLiteral("%1 cannot be read").arg(path));
        }
        text = *read;
    }
    // The second call works on the first one's output, so both values reach the file in a single
    // write.
    text = ConfigYaml::upsertConfigYAMLValue(text, QStringLiteral("endpoint"), endpoint);
    text = ConfigYaml::upsertConfigYAMLValue(text, QStringLiteral("api_key"), key);
    credentials.writeConfigFile(text);
    try {
        QCoro::Task<ReloadResponse> reloading = daemon->reloadConfig();
        co_await std::move(reloading);
    } catch (const std::exception &) {
        // The file is in place; the engine reads it when it starts.
    }
}

} // namespace vantor::app
