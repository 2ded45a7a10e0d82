/*
 * Loads a voice route from the engine, lets it be edited, and saves the edits. load reads the
 * engine status, then the stored configuration, and settles each route field against the catalogue
 * it received. save compares the current picks with the m_loaded fields and hands the difference
 * to the injected apply. Those m_loaded fields are the baseline for that comparison and move only
 * at the end of a successful load or apply. save does nothing without a catalogue, so a load has
 * to have delivered one first.
 */
#include "voice/call/ZopDeveloperRoutingModel.h"

#include "engine/records/EngineCapabilities.h"
#include "engine/supervisor/DaemonManager.h"
#include "voice/call/ZopConfigApply.h"

#include <QPointer>
#include <QVariantMap>

namespace vantor::voice {

namespace {

// `stored` when the list names it, else the catalogue's default, else ours.
QString pickListed(const std::optional<QString> &stored, const ZopRealtimeProviderCatalog *entry,
                   bool voices, const QString &fallback)
{
    // Without an entry there is no list to check against, so even a stored value gives way to the
    // fallback.
    if (!entry)
        return fallback;
    const std::optional<QStringList> &listed = voices ? entry->voices : entry->models;
    // An absent list counts as not naming the value. With stored "a", listed {"b", "c"} and a
    // catalogue default of "b", the result is "b".
    if (stored && listed && listed->contains(*stored))
        return *stored;
    const std::optional<QString> &catalogDefault =
            voices ? entry->defaultVoice : entry->defaultModel;
    return catalogDefault ? *catalogDefault : fallback;
}

// The pointer refers into the catalogue passed in, so it is good only while that catalogue lives
// unchanged. Null covers both a missing provider map and a missing key.
const ZopRealtimeProviderCatalog *entryOf(const ZopRealtimeCatalog &catalog, QStringView key)
{
    if (!catalog.providers)
        return nullptr;
    const auto found = catalog.providers->constFind(key.toString());
    return found == catalog.providers->constEnd() ? nullptr : &found.value();
}

// Tells the setters whether anything changed, so that writing back an equal value emits nothing
// and a two-way binding settles.
template<typename T>
bool store(T &field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

ZopDeveloperRoutingModel::ZopDeveloperRoutingModel(QObject *parent)
    : ZopDeveloperRoutingModel(
            DaemonClient(engine::enginePort()),
            [](ZopConfig config) {
                // The supervisor is looked up at each apply, not when the model is built, so a
                // save uses the one current at that moment.
                return ZopConfigApplier::apply(std::move(config), DaemonManager::current());
            },
            parent)
{
}

ZopDeveloperRoutingModel::ZopDeveloperRoutingModel(DaemonClient client, Apply apply,
                                                   QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_apply(std::move(apply))
{
}

ZopDeveloperRoutingModel::~ZopDeveloperRoutingModel() = default;

void ZopDeveloperRoutingModel::setProvider(const QString &value)
{
    if (store(m_provider, value))
        Q_EMIT providerChanged();
}
void ZopDeveloperRoutingModel::setOpenAIModel(const QString &value)
{
    if (store(m_openAIModel, value))
        Q_EMIT openAIModelChanged();
}
void ZopDeveloperRoutingModel::setOpenAIVoice(const QString &value)
{
    if (store(m_openAIVoice, value))
        Q_EMIT openAIVoiceChanged();
}
void ZopDeveloperRoutingModel::setQwenModel(const QString &value)
{
    if (store(m_qwenModel, value))
        Q_EMIT qwenModelChanged();
}
void ZopDeveloperRoutingModel::setQwenVoice(const QString &value)
{
    if (store(m_qwenVoice, value))
        Q_EMIT qwenVoiceChanged();
}

QStringList ZopDeveloperRoutingModel::providerModes() const
{
    return m_catalog && m_catalog->providerModes ? *m_catalog->providerModes : QStringList();
}

QVariant ZopDeveloperRoutingModel::providerCatalog(QStringView key) const
{
    if (!m_catalog)
        return {};
    const ZopRealtimeProviderCatalog *entry = entryOf(*m_catalog, key);
    if (!entry)
        return {};
    // Missing lists become empty ones, which keeps a provider without lists distinct from a
    // provider that is absent.
    return QVariantMap {{u"models"_qs, entry->models.value_or(QStringList())},
                        {u"voices"_qs, entry->voices.value_or(QStringList())}};
}

QVariant ZopDeveloperRoutingModel::errorMessageValue() const
{
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

void ZopDeveloperRoutingModel::setCatalog(std::optional<ZopRealtimeCatalog> catalog)
{
    // Every assignment is announced: a reload may bring an equal catalogue.
    m_catalog = std::move(catalog);
    Q_EMIT catalogChanged();
}

void ZopDeveloperRoutingModel::setIsLoading(bool value)
{
    if (store(m_isLoading, value))
        Q_EMIT isLoadingChanged();
}

void ZopDeveloperRoutingModel::setIsSaving(bool value)
{
    if (store(m_isSaving, value))
        Q_EMIT isSavingChanged();
}

void ZopDeveloperRoutingModel::setErrorMessage(std::optional<QString> value)
{
    if (store(m_errorMessage, std::move(value)))
        Q_EMIT errorMessageChanged();
}

void ZopDeveloperRoutingModel::setSaved(bool value)
{
    if (store(m_saved, value))
        Q_EMIT savedChanged();
}

void ZopDeveloperRoutingModel::setNoChanges(bool value)
{
    if (store(m_noChanges, value))
        Q_EMIT noChangesChanged();
}

// Dropping the catalogue makes save refuse until a later load succeeds; the picks and their
// baseline stay as they were. Loading ends last, so observers of that signal already see the
// message.
void ZopDeveloperRoutingModel::failLoad(const QString &message)
{
    setErrorMessage(message);
    setCatalog(std::nullopt);
    setIsLoading(false);
}

void ZopDeveloperRoutingModel::copyRouteToLoaded()
{
    m_loadedProvider = m_provider;
    m_loadedOpenAIModel = m_openAIModel;
    m_loadedOpenAIVoice = m_openAIVoice;
    m_loadedQwenModel = m_qwenModel;
    m_loadedQwenVoice = m_qwenVoice;
}

void ZopDeveloperRoutingModel::startLoad()
{
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle.
    load();
}

void ZopDeveloperRoutingModel::startSave()
{
    save();
}

QCoro::Task<> ZopDeveloperRoutingModel::load()
{
    if (m_isLoading)
        co_return;
    // The model may be destroyed while a call is awaited, so self is tested after each await
    // before any member is touched.
    QPointer<ZopDeveloperRoutingModel> self(this);
    // The client outlives its calls even when the section's page goes away.
    const DaemonClient client = m_client;
    setIsLoading(true);
    setSaved(false);
    setNoChanges(false);
    setErrorMessage(std::nullopt);

    // Left empty when the call throws, which is how the failure is recognised once the handler is
    // done.
    std::optional<DaemonStatus> status;
    QString failure;
    try {
        QCoro::Task<DaemonStatus> reading = client.status();
        status = co_await std::move(reading);
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    if (!status) {
        failLoad(failure);
        co_return;
    }
    if (!ZopRealtimeProviderCapability::isSupported(status)) {
        failLoad(qtTrId("zop.developer.routing.unsupported"));
        co_return;
    }

    std::optional<ConfigStatusResponse> configStatus;
    try {
        QCoro::Task<ConfigStatusResponse> reading = client.getConfigStatus();
        configStatus = co_await std::move(reading);
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    if (!configStatus) {
        failLoad(failure);
        co_return;
    }
    if (!configStatus->zop || !configStatus->zop->realtimeCatalog) {
        failLoad(qtTrId("zop.developer.routing.catalog_unavailable"));
        co_return;
    }

    const ZopConfigStatus &stored = *configStatus->zop;
    // The entry pointers taken below refer into this local copy, so they do not depend on
    // m_catalog staying put.
    const ZopRealtimeCatalog catalog = *stored.realtimeCatalog;
    setCatalog(catalog);
    const QStringList modes = catalog.providerModes.value_or(QStringList());
    // A stored mode missing from the list, or a missing list, gives "auto"; that default is not
    // itself checked against the list.
    setProvider(stored.provider && modes.contains(*stored.provider) ? *stored.provider
                                                                    : defaultProvider.toString());
    const ZopRealtimeProviderCatalog *openAI = entryOf(catalog, u"openai");
    const ZopRealtimeProviderCatalog *qwen = entryOf(catalog, u"qwen");
    setOpenAIModel(pickListed(stored.model, openAI, false, ZopRealtimeModels::defaultOpenAIModel));
    setOpenAIVoice(pickListed(stored.voice, openAI, true, defaultOpenAIVoice.toString()));
    setQwenModel(pickListed(stored.qwenModel, qwen, false, ZopRealtimeModels::defaultQwenModel));
    setQwenVoice(pickListed(stored.qwenVoice, qwen, true, defaultQwenVoice.toString()));
    // The baseline takes the settled values, not the stored ones. If a stored voice was replaced
    // by "marin", both sides hold "marin" and an untouched save compares them as equal.
    copyRouteToLoaded();
    setIsLoading(false);
}

QCoro::Task<> ZopDeveloperRoutingModel::save()
{
    if (!m_catalog || m_isSaving)
        co_return;
    QPointer<ZopDeveloperRoutingModel> self(this);
    setIsSaving(true);
    setSaved(false);
    setNoChanges(false);
    setErrorMessage(std::nullopt);

    // What is sent is also what becomes the loaded route: a pick made while
    // the apply runs stays a change for the next save.
    const QString provider = m_provider;
    const QString openAIModel = m_openAIModel;
    const QString openAIVoice = m_openAIVoice;
    const QString qwenModel = m_qwenModel;
    const QString qwenVoice = m_qwenVoice;
    const std::optional<ZopConfig> patch = ZopConfig::routingPatch(
            provider, m_loadedProvider, openAIModel, m_loadedOpenAIModel, openAIVoice,
            m_loadedOpenAIVoice, qwenModel, m_loadedQwenModel, qwenVoice, m_loadedQwenVoice);
    // No patch means there is nothing to send, so apply is not called and noChanges is set instead
    // of saved.
    if (!patch) {
        setNoChanges(true);
        setIsSaving(false);
        co_return;
    }

    // A copy in the coroutine's frame keeps the callable and its captures alive across the await,
    // even if the model goes away.
    const Apply apply = m_apply;
    // Optional rather than a plain string, so an error with an empty text still counts as a
    // failure.
    std::optional<QString> failure;
    try {
        QCoro::Task<> applying = apply(*patch);
        co_await std::move(applying);
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    // The baseline is left alone here, so the same difference is still pending for the next save.
    if (failure) {
        setErrorMessage(*failure);
        setIsSaving(false);
        co_return;
    }
    // copyRouteToLoaded would not do here: it reads the live picks, which may have moved on during
    // the await.
    m_loadedProvider = provider;
    m_loadedOpenAIModel = openAIModel;
    m_loadedOpenAIVoice = openAIVoice;
    m_loadedQwenModel = qwenModel;
    m_loadedQwenVoice = qwenVoice;
    setSaved(true);
    // Cleared after the outcome is set, so a save started from a savedChanged handler still finds
    // this one running and returns.
    setIsSaving(false);
}

} // namespace vantor::voice
