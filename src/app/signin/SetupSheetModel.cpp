/*
 * Holds the setup sheet's fields, busy flags and last result, and runs its two actions as
 * coroutines. The test sends an authorised GET to the endpoint's health address; the save first
 * repeats that test and, only if it succeeds, hands the pair to the engine and then to the
 * application's own store on a worker thread. State changes go through the setters, setResult()
 * and setBusy(), which emit the matching signals. The model can be destroyed during any wait, so
 * each coroutine checks a QPointer to it before touching members again.
 */
#include "app/signin/SetupSheetModel.h"

#include "app/signin/EngineCredentialHandOff.h"
#include "cloud/client/CloudTransport.h"
#include "cloud/credentials/CloudCredentials.h"
#include "cloud/records/MorvaneClientError.h"
#include "core/Capabilities.h"
#include "engine/client/DaemonClient.h"
#include "platform/WorkerPool.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

namespace vantor::app {

namespace {

// Whitespace and line ends at either end go.
QString trimmedField(const QString &text)
{
    return text.trimmed();
}

SetupSheetModel::TestResult failure(QString message)
{
    return {false, std::move(message)};
}

// The checked store of a signed-in credential: both application items, each
// write refused loudly.
void storeInApplicationItems(const QString &endpoint, const QString &key)
{
    StoredCloudCredentials &credentials = StoredCloudCredentials::shared();
    // If this write throws, the endpoint item is left as it was.
    credentials.setKeychainString(StoredCloudCredentials::apiKeyAccount, key);
    credentials.setKeychainString(StoredCloudCredentials::endpointAccount, endpoint);
}

} // namespace

SetupSheetModel::SetupSheetModel(QObject *parent)
    : SetupSheetModel(Environment {}, parent)
{
}

SetupSheetModel::SetupSheetModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_endpoint(MorvaneEndpoint::development)
{
    // Filled in once here so that the save can call it without a check; the other environment
    // members stay null and are resolved when used.
    if (!m_env.storeAppCredentials)
        m_env.storeAppCredentials = storeInApplicationItems;
}

SetupSheetModel::~SetupSheetModel() = default;

void SetupSheetModel::setEndpoint(const QString &endpoint)
{
    if (endpoint == m_endpoint)
        return;
    // Taken before the change: the value is computed from the fields, so the old one cannot be
    // recovered later.
    const bool wasEnabled = buttonsEnabled();
    m_endpoint = endpoint;
    Q_EMIT endpointChanged();
    // The earlier result was for the earlier endpoint and no longer applies.
    setResult(std::nullopt);
    if (wasEnabled != buttonsEnabled())
        Q_EMIT buttonsEnabledChanged();
}

void SetupSheetModel::setApiKey(const QString &apiKey)
{
    if (apiKey == m_apiKey)
        return;
    const bool wasEnabled = buttonsEnabled();
    m_apiKey = apiKey;
    Q_EMIT apiKeyChanged();
    // canSubmit shares the endpoint's signal.
    Q_EMIT endpointChanged();
    setResult(std::nullopt);
    if (wasEnabled != buttonsEnabled())
        Q_EMIT buttonsEnabledChanged();
}

bool SetupSheetModel::canSubmit() const
{
    return !trimmedField(m_endpoint).isEmpty() && !trimmedField(m_apiKey).isEmpty();
}

QString SetupSheetModel::resultMessage() const
{
    if (!m_result)
        return {};
    return m_result->success ? qtTrId("Connected successfully") : m_result->message;
}

void SetupSheetModel::setResult(std::optional<TestResult> result)
{
    // Only empty to empty is silent; replacing one result with another notifies even if the two
    // are equal.
    if (!m_result && !result)
        return;
    m_result = std::move(result);
    Q_EMIT resultChanged();
}

// Sets both flags together under one signal. A caller that changes one passes the other's current
// value along.
void SetupSheetModel::setBusy(bool testing, bool saving)
{
    if (testing == m_isTesting && saving == m_isSaving)
        return;
    const bool wasEnabled = buttonsEnabled();
    m_isTesting = testing;
    m_isSaving = saving;
    Q_EMIT busyChanged();
    if (wasEnabled != buttonsEnabled())
        Q_EMIT buttonsEnabledChanged();
}

// An endpoint ending in "/v1//" gives an address ending in "/v1/health". For "///" both scans meet
// at 3, the base is empty, and the bare "/health" is refused for having no scheme.
std::optional<QUrl> SetupSheetModel::healthUrl(const QString &endpoint)
{
    QString base = trimmedField(endpoint);
    qsizetype start = 0;
    while (start < base.size() && base.at(start) == u'/')
        ++start;
    qsizetype end = base.size();
    while (end > start && base.at(end - 1) == u'/')
        --end;
    base = base.mid(start, end - start);
    const QUrl url(base + QStringLiteral("/health"), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool SetupSheetModel::sendsKeyInTheClear(const QUrl &url)
{
    // https is false whatever the host; http is false only for a loopback address.
    return url.scheme().compare(u"http", Qt::CaseInsensitive) == 0
            && !MorvaneEndpoint::isLoopback(url.toString());
}

void SetupSheetModel::test()
{
    if (!buttonsEnabled())
        return;
    // The returned task is dropped: a QCoro task starts running when called and goes on without
    // its handle. The guard above belongs to the button actions, as runTest() does not check it.
    runTest();
}

void SetupSheetModel::getStarted()
{
    if (!buttonsEnabled())
        return;
    runGetStarted();
}

QCoro::Task<> SetupSheetModel::runTest()
{
    // Turns null when the model is destroyed, which this coroutine's frame may outlive.
    QPointer<SetupSheetModel> self(this);
    setBusy(true, m_isSaving);
    setResult(std::nullopt);

    const std::optional<QUrl> url = healthUrl(m_endpoint);
    if (!url) {
        setResult(failure(qtTrId("Invalid URL")));
        setBusy(false, m_isSaving);
        co_return;
    }
    // Checked before the key is put into a header, so a refused address receives no request at
    // all.
    if (sendsKeyInTheClear(*url)) {
        setResult(failure(qtTrId("Use an https:// address for a remote server")));
        setBusy(false, m_isSaving);
        co_return;
    }

    cloud::Request request;
    request.verb = "GET";
    request.url = *url;
    request.timeout = std::chrono::milliseconds(kHealthTimeoutMs);
    // The key is copied into the request, so edits made while it runs do not affect it.
    request.headers.append({"Authorization", "Bearer " + trimmedField(m_apiKey).toUtf8()});
    TransferSession &session = m_env.session ? *m_env.session : TransferSession::shared();

    TestResult outcome;
    try {
        QCoro::Task<cloud::Answer> exchanging = cloud::exchange(session, std::move(request));
        const cloud::Answer answer = co_await std::move(exchanging);
        const cloud::Response &response = answer.response;
        // A 204 passes and a 401 or 403 blames the key; a 302, a 500 or an answer that is not HTTP
        // counts as unexpected.
        if (response.isHttp && response.statusCode >= 200 && response.statusCode <= 299)
            outcome = {true, {}};
        else if (response.isHttp && (response.statusCode == 401 || response.statusCode == 403))
            outcome = failure(qtTrId("Invalid API key"));
        else
            outcome = failure(qtTrId("Unexpected response"));
    } catch (const CloudTransportError &error) {
        outcome = failure(error.isTimeout() ? qtTrId("The request timed out.") : error.message());
    } catch (const std::exception &error) {
        outcome = failure(describeError(error));
    }
    if (!self)
        co_return;
    // Published before the busy flag drops, so the outcome is already in place when the buttons
    // come back.
    setResult(std::move(outcome));
    setBusy(false, m_isSaving);
}

QCoro::Task<> SetupSheetModel::runGetStarted()
{
    QPointer<SetupSheetModel> self(this);
    QCoro::Task<> testing = runTest();
    co_await std::move(testing);
    // The test reports through m_result and not through a return value. self comes first in the
    // condition because m_result belongs to the model.
    if (!self || !m_result || !m_result->success)
        co_return;

    setBusy(m_isTesting, true);
    // One trimmed copy serves both destinations, so the engine and the application get the same
    // pair even if the fields are edited meanwhile.
    const QString endpoint = trimmedField(m_endpoint);
    const QString key = trimmedField(m_apiKey);
    const std::function<void(const QString &, const QString &)> store = m_env.storeAppCredentials;

    std::optional<QString> saveFailure;
    try {
        EngineCredentialHandOff handOff;
        handOff.client = m_env.engine;
        handOff.credentials = m_env.credentials;
        // Goes straight to the configuration route, without trying adopt-key, because the endpoint
        // has to be handed over too.
        QCoro::Task<> saving = handOff.saveCredentialsToEngineConfig(endpoint, key);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        // Kept as text for now: the model may be gone, and reporting has to wait for the check
        // below.
        saveFailure = describeError(error);
    }
    if (!self)
        co_return;

    // The application's own stored endpoint wins over the file's unless the
    // file's is on this computer: it takes the pair too, or the application
    // would keep talking to the old server.
    if (!saveFailure) {
        // The store runs off the model's thread so it does not block it. The lambda holds only
        // copies and never the model, and turns an exception into text so that both steps report
        // failure the same way.
        QFuture<std::optional<QString>> storing = QtConcurrent::run(
                &platform::workerPool(), [store, endpoint, key]() -> std::optional<QString> {
                    try {
                        store(endpoint, key);
                        return std::nullopt;
                    } catch (const std::exception &error) {
                        return describeError(error);
                    }
                });
        saveFailure = co_await storing;
        if (!self)
            co_return;
    }

    // Either step's failure replaces the successful test result. When the second one failed, the
    // engine already has the new pair; nothing is rolled back.
    if (saveFailure) {
        setResult(failure(qtTrId("Save failed: %1").arg(*saveFailure)));
        setBusy(m_isTesting, false);
        co_return;
    }
    // A handler may delete the model while this signal is being delivered, hence the check after
    // it. The busy flag is still set at this point, so the buttons stay disabled during the
    // handlers.
    Q_EMIT completed();
    if (self)
        setBusy(m_isTesting, false);
}

} // namespace vantor::app
