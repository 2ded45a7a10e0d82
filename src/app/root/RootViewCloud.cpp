// The root view's cloud client, setup check and onboarding gate.
#include "app/root/RootView.h"

#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "cloud/credentials/CloudCredentials.h"
#include "core/Capabilities.h"
#include "platform/ClockSleep.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/WorkerPool.h"

#include <QCoroFuture>
#include <QLocale>
#include <QQmlEngine>
#include <QtConcurrent>

// The category itself is defined in RootView.cpp; both files log under it.
VANTOR_DECLARE_LOG(lcRootView)

namespace vantor::app {

namespace {

// The key the configuration file shows in place of a stored one.
const QString kMaskedKey = QStringLiteral("***");

QString trimmed(const MergeField<QString> &field)
{
    // A missing value and one of blanks only both come out empty, so the resolver below treats
    // them alike as not given.
    return field.value_or(QString()).trimmed();
}

} // namespace

std::optional<QUrl> RootView::cloudBaseUrl(const QString &endpoint)
{
    // Turns the refusal into an empty result, so callers can test it without handling exceptions;
    // other exception types still pass through.
    try {
        return MorvaneEndpoint::checkedBaseUrl(endpoint);
    } catch (const CloudEndpointError &) {
        return std::nullopt;
    }
}

QCoro::Task<RootView::CloudSettings>
RootView::resolveCloudSettings(std::optional<GlobalConfig> config)
{
    // The two settings have opposite precedence: the engine's configuration wins for the endpoint
    // but comes last for the key.
    const QString configEndpoint = config ? trimmed(config->endpoint) : QString();
    const QString configKey = config ? trimmed(config->apiKey) : QString();
    CloudCredentials *credentials = m_env.credentials;
    // Captures the strings by value and the credentials pointer, but not the view, because it may
    // run on a pool thread after the view has gone. The credentials object must outlive the read.
    auto resolve = [credentials, configEndpoint, configKey] {
        CloudSettings settings;
        settings.endpoint = configEndpoint.isEmpty()
                ? credentials->resolveCloudEndpoint().value_or(QString()).trimmed()
                : configEndpoint;
        // The stored key wins, then the file's unless it is masked, then the configuration's. With
        // nothing stored, "***" in the file and "k1" in the configuration, the result is "k1". A
        // masked configuration key can still come through; configureCloudClient() rejects it.
        if (const std::optional<QString> stored = credentials->storedAPIKey())
            settings.apiKey = *stored;
        else if (const std::optional<QString> file = credentials->configFileAPIKey();
                 file && *file != kMaskedKey)
            settings.apiKey = *file;
        else
            settings.apiKey = configKey;
        settings.apiKey = settings.apiKey.trimmed();
        return settings;
    };
    if (!m_env.readOffThread)
        co_return resolve();
    QFuture<CloudSettings> read = QtConcurrent::run(&platform::workerPool(), resolve);
    CloudSettings settings = co_await read;
    co_return settings;
}

QCoro::Task<bool> RootView::configureCloudClient(std::optional<GlobalConfig> config)
{
    QPointer<RootView> self(this);
    // Taken before the first wait and compared after each one. If it was 3 here and a sign-out
    // made it 4, the result is dropped and the current client left alone. Only unusable settings
    // remove the client, and true means that a new one is installed.
    const quint64 generation = m_signInGeneration;
    QCoro::Task<CloudSettings> resolving = resolveCloudSettings(std::move(config));
    const CloudSettings settings = co_await std::move(resolving);
    if (!self)
        co_return false;
    // A sign-out (or a newer sign-in) meanwhile: this client is no longer
    // wanted.
    if (generation != m_signInGeneration)
        co_return false;
    // The key travels only encrypted or to this computer.
    const std::optional<QUrl> base = cloudBaseUrl(settings.endpoint);
    if (!base || settings.apiKey.isEmpty() || settings.apiKey == kMaskedKey) {
        // Only an endpoint that was given and refused is logged; having none is an ordinary state.
        if (!settings.endpoint.isEmpty() && !base) {
            qCWarning(lcRootView).noquote()
                    << platform::LogLine(QStringLiteral("root-view"),
                                         QStringLiteral("cloud endpoint refused"))
                               .text();
        }
        setMorvaneClient(nullptr);
        co_return false;
    }
    auto auth = std::make_shared<AuthManager>();
    QCoro::Task<> keyed = auth->setAPIKey(settings.apiKey);
    // The key is set before the client is published, so nobody gets a client without one. This is
    // a second wait, so the view and the generation are checked again.
    co_await std::move(keyed);
    if (!self || generation != m_signInGeneration)
        co_return false;
    setMorvaneClient(std::make_shared<MorvaneClient>(*base, std::move(auth)));
    co_return true;
}

void RootView::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    // Also covers clearing when there is no client, which then emits nothing.
    if (m_morvaneClient == client)
        return;
    m_morvaneClient = std::move(client);
    // A new handle for a new client; the old one goes with its client.
    std::unique_ptr<MorvaneClientHandle> previous = std::move(m_cloudClientHandle);
    if (m_morvaneClient)
        m_cloudClientHandle = std::make_unique<MorvaneClientHandle>(m_morvaneClient);
    // The unique_ptr owns the handle; without this the QML engine could take ownership and delete
    // it as well.
    if (m_cloudClientHandle)
        QQmlEngine::setObjectOwnership(m_cloudClientHandle.get(), QQmlEngine::CppOwnership);
    // The previous handle is a local that is destroyed only when this function returns, so
    // directly connected bindings have moved to the new one before the old goes.
    Q_EMIT changed();
}

QCoro::Task<> RootView::checkSetup()
{
    QPointer<RootView> self(this);
    if (m_didCheckSetup)
        co_return;
    // With a session outside legacy mode the outcome is ignored: a missing client does not open
    // the server setup sheet, and the check counts as made once the attempt ends.
    if (m_authSession && !m_authSession->legacyMode()) {
        QCoro::Task<bool> configured = configureCloudClient();
        co_await std::move(configured);
        if (self)
            assign(m_didCheckSetup, true);
        co_return;
    }
    // Set before the reads, so a second call during them returns at once. It is taken back below
    // if every read fails.
    assign(m_didCheckSetup, true);
    std::optional<GlobalConfig> config;
    // Five reads with a pause of 1000 ms between them, so four pauses: an engine that keeps
    // failing is given up after 4 s plus the time of the reads.
    for (int read = 1; read <= configReads; ++read) {
        try {
            QCoro::Task<GlobalConfig> reading = m_env.readConfig();
            config = co_await std::move(reading);
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (config)
            break;
        if (read < configReads) {
            co_await platform::ClockSleep(*m_env.clock, configRetryPauseMs, this);
            if (!self)
                co_return;
        }
    }
    if (!config) {
        // Silent: the next engine-state change checks again.
        assign(m_didCheckSetup, false);
        co_return;
    }
    QCoro::Task<bool> configured = configureCloudClient(std::move(config));
    const bool built = co_await std::move(configured);
    if (self && !built)
        assign(m_showSetup, true);
}

void RootView::handleSetupCompleted()
{
    assign(m_showSetup, false);
    // Without this the check after the restart would return at once.
    assign(m_didCheckSetup, false);
    setupCompletedTask();
}

QCoro::Task<> RootView::setupCompletedTask()
{
    QPointer<RootView> self(this);
    // Allows 2 s for the stop and 10 s for the engine to become ready. A restart that fails brings
    // the setup sheet back, and the permissions sheet does not open.
    QCoro::Task<bool> restarting =
            m_env.engine->restartAfterConfigChange(restartStopSeconds, restartReadySeconds);
    const bool restarted = co_await std::move(restarting);
    if (!self)
        co_return;
    if (!restarted) {
        assign(m_didCheckSetup, false);
        assign(m_showSetup, true);
        co_return;
    }
    QCoro::Task<> checked = checkSetup();
    co_await std::move(checked);
    if (self)
        assign(m_showPermissions, true);
}

QCoro::Task<> RootView::checkOnboardingGate()
{
    QPointer<RootView> self(this);
    // This copy keeps the client alive through the fetch, even if a sign-out replaces the member
    // meanwhile.
    std::shared_ptr<MorvaneClient> client = m_morvaneClient;
    if (!client) {
        QCoro::Task<bool> configured = configureCloudClient();
        co_await std::move(configured);
        if (!self)
            co_return;
        client = m_morvaneClient;
    }
    if (!client) {
        // Without a client there is nobody to ask; leaving the gate unchecked would hold back
        // readiness for good.
        assign(m_onboardingGateChecked, true);
        co_return;
    }
    std::optional<bool> completed;
    try {
        QCoro::Task<std::optional<bool>> fetching = m_env.fetchOnboarding(client);
        completed = co_await std::move(fetching);
    } catch (const std::exception &) {
        completed.reset();
    }
    if (!self)
        co_return;
    // An empty optional equals neither false nor true, so an unknown answer passes both branches
    // and changes nothing.
    if (completed == false) {
        assign(m_needsOnboarding, true);
    } else if (completed == true) {
        // Written before the flags are assigned, so the evaluations they cause already see the
        // completion.
        m_env.defaults->setValue(QStringLiteral("onboardingCompleted"), true);
        assign(m_needsOnboarding, false);
    }
    // Nothing known (no answer, no cloud): no questionnaire, unless it shows
    // already (a session that expired on its Done, signed in again): it stays
    // with the answers given, and only the cloud saying that the account has
    // finished it takes it away.
    assign(m_onboardingGateChecked, true);
}

void RootView::completeOnboarding(const OnboardingSetupProfile &profile)
{
    assign(m_needsOnboarding, false);
    m_env.defaults->setValue(QStringLiteral("onboardingCompleted"), true);
    // Needed because writing the default notifies nobody here, and the assignment above evaluated
    // before it was stored, or not at all if the flag was already false.
    evaluateDerivedChanges();
    NewSessionPayload payload;
    payload.prompt = profile.firstPrompt(
            onboardingLanguage(onboardingBundleLocalizations(m_env.preferredLanguages()),
                               QLocale::system().uiLanguages()));
    payload.autoSend = true;
    payload.agentName = QString();
    NewSessionInput input;
    input.payload = std::move(payload);
    completeOnboardingTask(TaskWindowRequest::newSession(std::move(input)));
}

QCoro::Task<> RootView::completeOnboardingTask(TaskWindowRequest request)
{
    // The request is held by value in the coroutine and survives the wait; if the view goes
    // meanwhile, no task window opens.
    QPointer<RootView> self(this);
    // One turn of the event loop first, so the questionnaire leaves before
    // the new task opens.
    co_await platform::ClockSleep(*m_env.clock, 0, this);
    if (self)
        m_env.openTaskWindow(request);
}

} // namespace vantor::app
