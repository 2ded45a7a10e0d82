/*
 * Holds the global agent settings form, loads it from the engine and saves it back. Edits go into
 * m_form, while m_snapshot keeps the last state agreed with the engine; the dirty flag is the
 * difference between the two, and without a snapshot nothing can be saved. Loading clears the
 * snapshot, reads instructions and config, then sets it again. Saving writes instructions and a
 * config patch, reads the config back to see what the engine kept, asks for a reload and builds
 * the next snapshot from the answer. Both run as coroutines that check after a wait whether the
 * model still exists before touching it.
 */
#include "app/agents/settings/GlobalAgentSettingsModel.h"

#include "design/feedback/ToastManager.h"
#include "engine/records/EngineCapabilities.h"
#include "voice/call/ZopDeveloperRoutingModel.h"

#include <QVariantMap>

#include <exception>
#include <utility>

namespace vantor::app {

VANTOR_DEFINE_LOG(lcGlobalAgentSettings, "globalagentsettings")

namespace globalsettings {

namespace {

const QString kOpenAI = QStringLiteral("OpenAI");
const QString kXAI = QStringLiteral("xAI");
const QString kAnthropic = QStringLiteral("Anthropic");
// Marks a model whose provider can't be told from its ID. The comparisons use this untranslated
// text; exactModelProviderLabel translates it for display.
const QString kConfigured = QStringLiteral("Configured");
// Must stay equal to the Haiku ID in exactModelOptions, since providerEffortLabel compares the
// form's model with it.
const QString kHaiku = QStringLiteral("claude-haiku-4-5-20251001");
// Used in both directions: a config without a value loads as 25, and a form holding 25 leaves the
// field unset when sent.
constexpr qint64 kDefaultMaxIterations = 25;

// ASCII is decided without a Unicode category lookup. Beyond it, space separators such as U+00A0
// and U+3000 count, while line separators such as U+2028 do not, as their category differs.
bool isHorizontalSpace(QChar c)
{
    if (c.unicode() < 0x80)
        return c.unicode() == u' ' || c.unicode() == u'\t';
    return c.category() == QChar::Separator_Space;
}

} // namespace

const QList<ExactModelOption> &exactModelOptions()
{
    // The order here is the order within each provider's group in the menu. The provider must be
    // one of the three that modelMenuEntries walks, or the option would not be listed under its
    // name.
    static const QList<ExactModelOption> options {
            {u"claude-haiku-4-5-20251001"_qs, u"Claude Haiku 4.5"_qs, kAnthropic},
            {u"claude-sonnet-5"_qs, u"Claude Sonnet 5"_qs, kAnthropic},
            {u"claude-opus-5"_qs, u"Claude Opus 5"_qs, kAnthropic},
            {u"gpt-5.6-luna"_qs, u"GPT-5.6 Luna"_qs, kOpenAI},
            {u"gpt-5.6-terra"_qs, u"GPT-5.6 Terra"_qs, kOpenAI},
            {u"gpt-5.6-sol"_qs, u"GPT-5.6 Sol"_qs, kOpenAI},
            {u"grok-4.6"_qs, u"Grok 4.6"_qs, kXAI},
    };
    return options;
}

// Goes by prefix alone, so IDs outside the built-in list are recognised too: "openai:test" gives
// OpenAI and "grok-9" gives xAI. The match is case-sensitive.
QString inferredProvider(const QString &modelID)
{
    if (modelID.startsWith(u"gpt-") || modelID.startsWith(u"openai:"))
        return kOpenAI;
    if (modelID.startsWith(u"grok-") || modelID.startsWith(u"xai:"))
        return kXAI;
    if (modelID.startsWith(u"claude-") || modelID.startsWith(u"anthropic:"))
        return kAnthropic;
    return kConfigured;
}

// Translates the form's effort tier into OpenAI's wording, with the top two tiers depending on the
// model family. "openai:gpt-5.6-sol" with "max" loses its 7-character prefix, matches the family
// and gives "max"; "gpt-5" with "max" gives "high". An empty or unknown effort gives "default".
QString openAIEffort(const QString &modelID, const QString &effort)
{
    QStringView id(modelID);
    if (id.startsWith(u"openai:"))
        id = id.mid(7);
    // The dash in the prefix keeps an ID such as "gpt-5.60" out of the family.
    const bool gpt56 = id == u"gpt-5.6" || id.startsWith(u"gpt-5.6-");
    if (effort == u"low")
        return u"low"_qs;
    if (effort == u"high")
        return u"medium"_qs;
    if (effort == u"xhigh")
        return gpt56 ? u"xhigh"_qs : u"high"_qs;
    if (effort == u"max")
        return gpt56 ? u"max"_qs : u"high"_qs;
    return u"default"_qs;
}

// Above "low", each tier lands one name lower: "high" becomes "medium", "xhigh" becomes "high" and
// "max" becomes "xhigh". The model plays no part here, unlike in openAIEffort.
QString xAIEffort(const QString &effort)
{
    if (effort == u"low")
        return u"low"_qs;
    if (effort == u"high")
        return u"medium"_qs;
    if (effort == u"xhigh")
        return u"high"_qs;
    if (effort == u"max")
        return u"xhigh"_qs;
    return u"default"_qs;
}

// Splits the text at LF, CR or CR LF, trims each line and drops blank ones; order and duplicates
// stay. " git \r\n\r\nls" gives "git" and "ls". Text with no entry gives nullopt rather than an
// empty list, and makeConfigPatch relies on that difference.
std::optional<QStringList> accessListEntries(const QString &text)
{
    // Plain code units and inline tests: this runs on every save over lists
    // that may hold thousands of lines.
    QStringList entries;
    // The pointers refer to the text's own buffer, so they hold only while `text` is alive and
    // unchanged; each entry is copied out of it.
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = data + text.size();
    const auto isSpace = [](char16_t c) {
        return c == u' ' || c == u'\t' || (c >= 0x80 && isHorizontalSpace(QChar(c)));
    };
    const char16_t *line = data;
    // The bound includes `end` so that empty text, or text ending in a line break, still makes one
    // last pass; that pass finds an empty line and leaves at the `stop == end` test.
    while (line <= end) {
        const char16_t *stop = line;
        while (stop < end && *stop != u'\n' && *stop != u'\r')
            ++stop;
        const char16_t *first = line;
        const char16_t *last = stop;
        while (first < last && isSpace(*first))
            ++first;
        while (last > first && isSpace(last[-1]))
            --last;
        if (last > first)
            entries.append(QString(reinterpret_cast<const QChar *>(first), last - first));
        if (stop == end)
            break;
        // CR LF is one line end.
        line = stop + ((*stop == u'\r' && stop + 1 < end && stop[1] == u'\n') ? 2 : 1);
    }
    if (entries.isEmpty())
        return std::nullopt;
    return entries;
}

// The inverse of accessListEntries for display. A missing list and an empty one both become empty
// text.
QString accessListText(const std::optional<QStringList> &entries)
{
    return entries ? entries->join(u'\n') : QString();
}

// Missing, empty and unrecognised values all become "balanced", so a detail read back after a save
// can be compared directly with the form's value.
QString responseDetailOrDefault(const std::optional<QString> &detail)
{
    const QString normalized =
            AgentModelConfig::normalizedResponseDetail(detail.value_or(QString()));
    return normalized.isEmpty() ? u"balanced"_qs : normalized;
}

namespace {

// "fast" or "default" for an exact OpenAI route, else the empty text.
QString expectedServiceTier(const FormSnapshot &form)
{
    // The tier follows the provider inferred from the ID, so "gpt-5.6-sol" with fast processing
    // off expects "default", while a Claude model or a disabled exact route expects the empty
    // text.
    if (form.exactModelEnabled && inferredProvider(form.exactModel) == kOpenAI)
        return form.fastProcessing ? u"fast"_qs : u"default"_qs;
    return {};
}

// The form keeps a model ID even while the exact route is off, so the switch has to be consulted
// here; empty text stands for no exact route.
QString sentModel(const FormSnapshot &form)
{
    return form.exactModelEnabled ? form.exactModel : QString();
}

} // namespace

// Turns the form into the agent part of a config. Iterations of 25 and a temperature of 0 stay
// unset, matching what applyLoadedConfig fills in for missing values. Response detail and service
// tier are set only when the engine announces the matching capability.
AgentModelConfig makeAgentModelConfig(const FormSnapshot &form, const QSet<QString> &tokens)
{
    AgentModelConfig config;
    config.model = sentModel(form);
    if (form.maxIterations != kDefaultMaxIterations)
        config.maxIterations = form.maxIterations;
    if (form.temperature != 0)
        config.temperature = form.temperature;
    config.effortTier = form.effort;
    if (tokens.contains(EngineCapability::agentResponseDetail.toString()))
        config.responseDetail = form.responseDetail;
    if (tokens.contains(EngineCapability::agentServiceTier.toString()))
        config.serviceTier = expectedServiceTier(form);
    config.language = form.language;
    return config;
}

// Builds the patch that save() sends. Instructions are not part of it, as they have a call of
// their own.
GlobalConfig makeConfigPatch(const FormSnapshot &form, const std::optional<FormSnapshot> &saved,
                             const QSet<QString> &tokens)
{
    const auto list = [&saved](const QString &text,
                               QString FormSnapshot::*field) -> std::optional<QStringList> {
        std::optional<QStringList> entries = accessListEntries(text);
        // Tells clearing a list apart from never having had one. With "git\nls" saved and an empty
        // field now, the patch carries an empty list; with nothing saved either, the field stays
        // unset.
        if (!entries && saved && accessListEntries((*saved).*field))
            return QStringList();
        return entries;
    };
    PermissionsConfig permissions;
    permissions.allowedCommands = list(form.allowedCommands, &FormSnapshot::allowedCommands);
    permissions.allowedDirs = list(form.allowedDirs, &FormSnapshot::allowedDirs);
    permissions.networkAllowlist = list(form.networkAllowlist, &FormSnapshot::networkAllowlist);
    DaemonSettings daemon;
    daemon.autoApprove = form.autoApprove;

    GlobalConfig patch;
    patch.modelTier = form.model;
    patch.permissions = permissions;
    patch.agent = makeAgentModelConfig(form, tokens);
    patch.daemon = daemon;
    return patch;
}

} // namespace globalsettings

using namespace globalsettings;

GlobalAgentSettingsModel::GlobalAgentSettingsModel(QObject *parent)
    : GlobalAgentSettingsModel(DaemonClient(engine::enginePort()), nullptr, parent)
{
}

GlobalAgentSettingsModel::GlobalAgentSettingsModel(DaemonClient client,
                                                   voice::ZopDeveloperRoutingModel *voiceRouting,
                                                   QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_voiceRouting(voiceRouting)
{
    // A routing model passed without a parent is adopted and will be deleted with this object; one
    // that already has a parent keeps it. With none passed, a child is created here.
    if (!m_voiceRouting)
        m_voiceRouting = new voice::ZopDeveloperRoutingModel(this);
    else if (!m_voiceRouting->parent())
        m_voiceRouting->setParent(this);
    // Filled once here because no formChanged has been emitted yet; afterwards the connection
    // below rebuilds the rows on each form change, as the configured model may enter or leave the
    // list.
    m_modelMenu.setRows(modelMenuEntries());
    connect(this, &GlobalAgentSettingsModel::formChanged, this,
            [this] { m_modelMenu.setRows(modelMenuEntries()); });
}

GlobalAgentSettingsModel::~GlobalAgentSettingsModel() = default;

// Shared path of the plain setters. An equal value emits nothing; otherwise the form is changed
// first, so that listeners of formChanged read the new value, and the dirty flag is brought up to
// date last.
template<typename T>
void GlobalAgentSettingsModel::setField(T FormSnapshot::*field, T value)
{
    if (m_form.*field == value)
        return;
    m_form.*field = std::move(value);
    Q_EMIT formChanged();
    syncDirtyFlag();
}

void GlobalAgentSettingsModel::setInstructions(const QString &value)
{
    setField(&FormSnapshot::instructions, value);
}
void GlobalAgentSettingsModel::setModel(const QString &value)
{
    setField(&FormSnapshot::model, value);
}
void GlobalAgentSettingsModel::setEffort(const QString &value)
{
    setField(&FormSnapshot::effort, value);
}
void GlobalAgentSettingsModel::setResponseDetail(const QString &value)
{
    setField(&FormSnapshot::responseDetail, value);
}
void GlobalAgentSettingsModel::setExactModelEnabled(bool value)
{
    setField(&FormSnapshot::exactModelEnabled, value);
}
// Does not go through setField because two fields may change together: leaving OpenAI also
// switches fast processing off, and listeners should see both under one formChanged.
void GlobalAgentSettingsModel::setExactModel(const QString &value)
{
    if (m_form.exactModel == value)
        return;
    m_form.exactModel = value;
    if (inferredProvider(value) != kOpenAI)
        m_form.fastProcessing = false;
    Q_EMIT formChanged();
    syncDirtyFlag();
}
void GlobalAgentSettingsModel::setFastProcessing(bool value)
{
    setField(&FormSnapshot::fastProcessing, value);
}
void GlobalAgentSettingsModel::setMaxIterations(qint64 value)
{
    setField(&FormSnapshot::maxIterations, value);
}
// NaN never equals itself, so storing NaN twice emits formChanged both times.
void GlobalAgentSettingsModel::setTemperature(double value)
{
    // Stored as given, NaN included; only an identical value is no change.
    if (m_form.temperature == value)
        return;
    m_form.temperature = value;
    Q_EMIT formChanged();
    syncDirtyFlag();
}
void GlobalAgentSettingsModel::setAutoApprove(bool value)
{
    setField(&FormSnapshot::autoApprove, value);
}
void GlobalAgentSettingsModel::setAllowedCommands(const QString &value)
{
    setField(&FormSnapshot::allowedCommands, value);
}
void GlobalAgentSettingsModel::setAllowedDirs(const QString &value)
{
    setField(&FormSnapshot::allowedDirs, value);
}
void GlobalAgentSettingsModel::setNetworkAllowlist(const QString &value)
{
    setField(&FormSnapshot::networkAllowlist, value);
}
void GlobalAgentSettingsModel::setResponseLanguage(const QString &value)
{
    setField(&FormSnapshot::language, value);
}

void GlobalAgentSettingsModel::setIsDirty(bool dirty)
{
    if (m_isDirty == dirty)
        return;
    m_isDirty = dirty;
    Q_EMIT isDirtyChanged();
}

// Before start() a new trigger is only remembered, since the first load is start()'s to make.
// Afterwards each change of the trigger loads again, replacing the form's contents.
void GlobalAgentSettingsModel::setReloadTrigger(const QString &trigger)
{
    if (m_reloadTrigger == trigger)
        return;
    m_reloadTrigger = trigger;
    Q_EMIT reloadTriggerChanged();
    if (m_started)
        load();
}

void GlobalAgentSettingsModel::setDaemonManager(DaemonManager *manager)
{
    if (m_daemonManager == manager)
        return;
    // The old manager's signal has to be cut first, or its later changes would overwrite the state
    // taken from the new one.
    disconnect(m_capabilityConnection);
    m_daemonManager = manager;
    if (DaemonManager *supervisor = manager) {
        m_capabilityConnection =
                connect(supervisor, &DaemonManager::capabilityStateChanged, this,
                        [this, supervisor] { setCapabilityState(supervisor->capabilityState()); });
        // The signal reports only later changes, so the current state is read once by hand. With a
        // null manager this is skipped and the last known capabilities stay.
        setCapabilityState(supervisor->capabilityState());
    }
    Q_EMIT daemonManagerChanged();
}

// The tokens decide which fields are sent and checked, and the observed-status flag is part of
// canSave, hence the recheck at the end.
void GlobalAgentSettingsModel::setCapabilityState(DaemonCapabilityState state)
{
    if (m_capabilities == state)
        return;
    m_capabilities = std::move(state);
    Q_EMIT capabilitiesChanged();
    emitCanSave();
}

design::ToastManager *GlobalAgentSettingsModel::toast() const
{
    return m_toast.data();
}

void GlobalAgentSettingsModel::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

// Without a snapshot there is nothing to compare with, so the form counts as unchanged while a
// load runs or after one has failed.
bool GlobalAgentSettingsModel::hasUnsavedChanges() const
{
    return m_snapshot && !(*m_snapshot == m_form);
}

// Being dirty is not required: an unchanged form may be saved too. Whoever changes one of these
// four inputs must call emitCanSave afterwards, or the property goes stale.
bool GlobalAgentSettingsModel::canSave() const
{
    return !m_isLoading && !m_isSaving && m_snapshot && m_capabilities.hasObservedSuccessfulStatus;
}

bool GlobalAgentSettingsModel::supportsResponseDetail() const
{
    return m_capabilities.tokens.contains(EngineCapability::agentResponseDetail.toString());
}

bool GlobalAgentSettingsModel::supportsServiceTier() const
{
    return m_capabilities.tokens.contains(EngineCapability::agentServiceTier.toString());
}

void GlobalAgentSettingsModel::syncDirtyFlag()
{
    setIsDirty(hasUnsavedChanges());
}

// Leaves the dirty flag alone; callers follow with syncDirtyFlag() once the form and the snapshot
// are both in place.
void GlobalAgentSettingsModel::setSnapshot(std::optional<FormSnapshot> snapshot)
{
    m_snapshot = std::move(snapshot);
    Q_EMIT snapshotChanged();
    emitCanSave();
}

void GlobalAgentSettingsModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
    emitCanSave();
}

void GlobalAgentSettingsModel::setIsSaving(bool value)
{
    if (m_isSaving == value)
        return;
    m_isSaving = value;
    Q_EMIT isSavingChanged();
    emitCanSave();
}

// canSave is computed from several fields, so the last announced value is remembered and the
// signal goes out only when the result flips. Replacing the snapshot during a save, for instance,
// emits nothing, because saving already holds it at false.
void GlobalAgentSettingsModel::emitCanSave()
{
    const bool now = canSave();
    if (now == m_lastCanSave)
        return;
    m_lastCanSave = now;
    Q_EMIT canSaveChanged();
}

void GlobalAgentSettingsModel::showError(const QString &text) const
{
    if (m_toast)
        m_toast->showError(text);
}

void GlobalAgentSettingsModel::showError(const std::exception_ptr &failure) const
{
    // By the failure's class: an engine that is down reads as such, in the
    // person's language, whatever words its client gave the failure.
    if (m_toast)
        m_toast->showError(design::ErrorPresenter::present(failure));
}

void GlobalAgentSettingsModel::showNotice(const QString &text) const
{
    if (m_toast)
        m_toast->show(text);
}

// An ID outside the built-in list is shown as it stands.
QString GlobalAgentSettingsModel::exactModelDisplayName() const
{
    for (const ExactModelOption &option : exactModelOptions())
        if (option.id == m_form.exactModel)
            return option.name;
    return m_form.exactModel;
}

// The list is asked first and the prefix only for IDs it lacks. Only the "Configured" marker is
// translated; provider names are shown untranslated.
QString GlobalAgentSettingsModel::exactModelProviderLabel() const
{
    for (const ExactModelOption &option : exactModelOptions())
        if (option.id == m_form.exactModel)
            return option.provider;
    const QString provider = inferredProvider(m_form.exactModel);
    return provider == kConfigured ? qtTrId("Configured") : provider;
}

// The stored tier "high" is shown as "Balanced" and "xhigh" as "Deep". Empty or unknown values
// read as "Default".
QString GlobalAgentSettingsModel::effortTierLabel() const
{
    const QString &effort = m_form.effort;
    if (effort == u"low")
        return qtTrId("Effort.Light");
    if (effort == u"high")
        return qtTrId("Balanced");
    if (effort == u"xhigh")
        return qtTrId("Deep");
    if (effort == u"max")
        return qtTrId("Max");
    return qtTrId("Default");
}

QString GlobalAgentSettingsModel::providerEffortLabel() const
{
    // Tested before the effort, so this model shows the same note whichever tier is picked.
    if (m_form.exactModel == kHaiku)
        return qtTrId("Model default; Haiku does not expose effort");
    if (m_form.effort.isEmpty())
        return qtTrId("Provider default");
    const QString provider = inferredProvider(m_form.exactModel);
    if (provider == kOpenAI)
        return u"OpenAI "_qs + openAIEffort(m_form.exactModel, m_form.effort);
    if (provider == kXAI)
        return u"xAI "_qs + xAIEffort(m_form.effort);
    return u"Anthropic "_qs + m_form.effort;
}

bool GlobalAgentSettingsModel::exactModelIsOpenAI() const
{
    return inferredProvider(m_form.exactModel) == kOpenAI;
}

// Groups the options by provider, and the flag on each entry is true just for the first of its
// group. A model outside the list is added as a group of its own, so the current choice still has
// a row: "gpt-5.6" gives the seven listed rows plus one under "Configured".
QList<ModelMenuEntry> GlobalAgentSettingsModel::modelMenuEntries() const
{
    QList<ModelMenuEntry> entries;
    bool listed = false;
    for (const QString &provider : {kAnthropic, kOpenAI, kXAI}) {
        bool first = true;
        for (const ExactModelOption &option : exactModelOptions()) {
            if (option.provider != provider)
                continue;
            listed = listed || option.id == m_form.exactModel;
            // Provider names are shown as they are, never translated.
            entries.append({provider, option.id, option.name, std::exchange(first, false)});
        }
    }
    if (!listed && !m_form.exactModel.isEmpty())
        entries.append({qtTrId("Configured"), m_form.exactModel, m_form.exactModel, true});
    return entries;
}

AgentModelConfig GlobalAgentSettingsModel::makeAgentModelConfig() const
{
    return globalsettings::makeAgentModelConfig(m_form, m_capabilities.tokens);
}

// ---- Loading.

void GlobalAgentSettingsModel::start()
{
    // Further calls do nothing; later loads come from load() itself or from a changed reload
    // trigger.
    if (m_started)
        return;
    m_started = true;
    load();
}

QCoro::Task<> GlobalAgentSettingsModel::load()
{
    // A newer load makes every older one stop writing.
    const quint64 generation = ++m_loadGeneration;
    // The coroutine starts running at once, so the snapshot is already cleared and the loading
    // flag set by the time this call returns to its caller.
    QCoro::Task<> running = runLoad(generation);
    co_await std::move(running);
}

// Copies the engine's config over the form, with a default for each missing field, and emits at
// most one formChanged. It starts from the current form so that the instructions, which runLoad
// has stored before this call, are kept.
void GlobalAgentSettingsModel::applyLoadedConfig(const GlobalConfig &config)
{
    const AgentModelConfig agent = config.agent.value_or(AgentModelConfig());
    const PermissionsConfig permissions = config.permissions.value_or(PermissionsConfig());
    const DaemonSettings daemon = config.daemon.value_or(DaemonSettings());
    FormSnapshot form = m_form;

    form.model = config.modelTier.value_or(u"medium"_qs);

    const QString engineEffort = agent.effortTier.value_or(QString());
    form.effort = AgentModelConfig::normalizedEffortTier(engineEffort);
    // A difference means the engine sent a tier this form does not know. It is logged, and the
    // normalised value is what the form shows.
    if (form.effort != engineEffort)
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] Unknown effort_tier %1 from daemon — picker falls back to inherit"_qs
                           .arg(engineEffort);

    const QString engineDetail = agent.responseDetail.value_or(QString());
    const QString detail = AgentModelConfig::normalizedResponseDetail(engineDetail);
    // An absent detail is normal and goes unlogged; only a value that was sent and not recognised
    // is reported.
    if (!engineDetail.isEmpty() && detail.isEmpty())
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] Unknown response_detail %1 from daemon — picker falls back to balanced"_qs
                           .arg(engineDetail);
    form.responseDetail = detail.isEmpty() ? u"balanced"_qs : detail;

    const QString engineModel = agent.model.value_or(QString());
    form.exactModelEnabled = !engineModel.isEmpty();
    // The field is given a model even when the engine names none, so that switching the exact
    // route on has a choice to start from. Until then sentModel ignores it.
    form.exactModel = engineModel.isEmpty() ? u"claude-sonnet-5"_qs : engineModel;

    const QString engineTier = agent.serviceTier.value_or(QString());
    const QString serviceTier = AgentModelConfig::normalizedServiceTier(engineTier);
    if (serviceTier != engineTier)
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] Unknown service_tier %1 from daemon — Fast processing falls back to off"_qs
                           .arg(engineTier);
    // A "fast" tier stored beside a model of another provider is shown as off, the same rule that
    // setExactModel keeps.
    form.fastProcessing = inferredProvider(form.exactModel) == kOpenAI && serviceTier == u"fast";

    form.language = agent.language.value_or(QString());
    form.maxIterations = agent.maxIterations.value_or(kDefaultMaxIterations);
    form.temperature = agent.temperature.value_or(0);
    form.autoApprove = daemon.autoApprove.value_or(false);
    form.allowedCommands = accessListText(permissions.allowedCommands);
    form.allowedDirs = accessListText(permissions.allowedDirs);
    form.networkAllowlist = accessListText(permissions.networkAllowlist);
    if (!(form == m_form)) {
        m_form = std::move(form);
        Q_EMIT formChanged();
    }
}

QCoro::Task<> GlobalAgentSettingsModel::runLoad(quint64 generation)
{
    // The model may be destroyed while a read is pending. The guarded pointer is tested before the
    // generation, which must not be read through a dead object.
    QPointer<Self> self(this);
    const auto current = [&self, generation] {
        return self && self->m_loadGeneration == generation;
    };
    // A copy of its own, so that the calls do not reach through the model after a wait.
    const DaemonClient client = m_client;

    // Without a snapshot saving is blocked and the dirty flag drops, so a half-loaded form can
    // neither be sent nor count as edited.
    setSnapshot(std::nullopt);
    syncDirtyFlag();
    setIsLoading(true);

    // Both reads start now; the instructions are taken first.
    QCoro::Task<std::optional<QString>> instructionsRead = client.getInstructions();
    QCoro::Task<GlobalConfig> configRead = client.getConfig();

    std::exception_ptr failure;
    std::optional<QString> instructions;
    try {
        instructions = co_await std::move(instructionsRead);
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<GlobalConfig> config;
    if (failure) {
        // The other read is let to end and its outcome dropped.
        try {
            co_await std::move(configRead);
        } catch (...) {
        }
    } else {
        // Returns without clearing the loading flag, which belongs to the newer load by now.
        if (!current())
            co_return;
        // The instructions appear before the config has arrived. If the config read then fails
        // they stay in the form, but with no snapshot, so saving remains blocked until a load
        // succeeds.
        m_form.instructions = instructions.value_or(QString());
        Q_EMIT formChanged();
        try {
            config = co_await std::move(configRead);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!current())
        co_return;
    if (failure) {
        showError(failure);
        setIsLoading(false);
        co_return;
    }

    // The config is set whenever no failure was caught, which the branch above has made sure of.
    applyLoadedConfig(*config);
    // Taken after the form is filled, so the two are equal and the sync below finds nothing
    // unsaved. The loading flag falls last, and that is when canSave can turn true.
    setSnapshot(m_form);
    syncDirtyFlag();
    setIsLoading(false);
}

// ---- Saving.

void GlobalAgentSettingsModel::startSave()
{
    // For callers that do not wait: the task is dropped, and the coroutine carries on by itself.
    save();
}

// Runs instructions, patch, read-back and reload strictly in turn. A failure in any of them shows
// the error, clears the saving flag and leaves the snapshot as it was; steps already done are not
// undone. If the patch fails, the engine already has the new instructions, yet the form still
// shows them as unsaved.
QCoro::Task<> GlobalAgentSettingsModel::save()
{
    if (!canSave())
        co_return;
    QPointer<Self> self(this);
    const DaemonClient client = m_client;
    // The save works from the form as it stood when Save was pressed: edits
    // made while it runs stay unsaved changes.
    const FormSnapshot sent = m_form;
    // Copied because a changed reload trigger can start a load during the save and clear
    // m_snapshot, while the patch still needs the old lists to recognise a cleared one.
    const std::optional<FormSnapshot> saved = m_snapshot;
    setIsSaving(true);

    // Usable after any wait, as it does nothing once the model is gone.
    const auto fail = [&self](const std::exception_ptr &error) {
        if (!self)
            return;
        self->showError(error);
        self->setIsSaving(false);
    };
    // Reads the tokens afresh on each call, since the capabilities may change while the save
    // waits; a destroyed model yields an empty set.
    const auto tokens = [&self] { return self ? self->m_capabilities.tokens : QSet<QString>(); };

    try {
        // Empty instructions are sent as no value rather than as an empty string.
        QCoro::Task<> writing = client.setInstructions(
                sent.instructions.isEmpty() ? std::nullopt
                                            : std::optional<QString>(sent.instructions));
        co_await std::move(writing);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    // This test follows each wait, because the code after it reads members again.
    if (!self)
        co_return;

    try {
        QCoro::Task<> patching =
                client.patchConfig(makeConfigPatch(sent, saved, m_capabilities.tokens));
        co_await std::move(patching);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;

    GlobalConfig received;
    try {
        // The patch call's success does not show which values were kept, so the config is read
        // back and compared with what was sent.
        QCoro::Task<GlobalConfig> reading = client.getConfig();
        received = co_await std::move(reading);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;

    const std::optional<AgentModelConfig> agent = received.agent.optional();
    const std::optional<QString> receivedTier = received.modelTier.optional();
    const std::optional<QString> receivedModelRaw = agent ? agent->model : std::nullopt;
    const QString receivedModel = receivedModelRaw.value_or(QString());
    const std::optional<QString> receivedServiceTier = agent ? agent->serviceTier : std::nullopt;
    const std::optional<QString> receivedDetail = agent ? agent->responseDetail : std::nullopt;
    const QString modelSent = sentModel(sent);
    const QString expectedTier = expectedServiceTier(sent);

    const bool tierKept = receivedTier.value_or(QString()) == sent.model;
    // Two different but non-empty IDs mean the engine renamed the model, as with
    // "openai:gpt-5.6-sol" sent and "gpt-5.6-sol" received. This is logged and is not treated as a
    // rejection.
    const bool aliasCanonicalized =
            !modelSent.isEmpty() && !receivedModel.isEmpty() && modelSent != receivedModel;
    // True when just one side names a model: the engine dropped the one sent, or still holds one
    // although the exact route was switched off.
    bool routeRejected = modelSent.isEmpty() != receivedModel.isEmpty();
    // Compared only if the engine supports tiers. With "fast" sent and no tier received, the empty
    // text differs from "fast" and the route counts as rejected.
    if (tokens().contains(EngineCapability::agentServiceTier.toString())
        && AgentModelConfig::normalizedServiceTier(receivedServiceTier.value_or(QString()))
                != expectedTier)
        routeRejected = true;
    const bool detailRejected = tokens().contains(EngineCapability::agentResponseDetail.toString())
            && responseDetailOrDefault(receivedDetail) != sent.responseDetail;

    ReloadResponse reload;
    try {
        // Asked for even when a value was rejected, since the rest of the patch may have been
        // kept.
        QCoro::Task<ReloadResponse> reloading = client.reloadConfig();
        reload = co_await std::move(reloading);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;

    // Several rejections can occur in one save, so they are gathered and shown as one toast, a
    // line each.
    QStringList messages;
    if (!tierKept) {
        const QString message =
                qtTrId("Daemon doesn't support model tier yet. Update Orlo and restart.");
        messages.append(message);
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] %1 (sent=%2, received=%3)"_qs.arg(
                           message, sent.model, platform::orNil(receivedTier));
    }
    if (routeRejected) {
        const QString message = qtTrId("Saved, but the engine did not accept the developer route.");
        messages.append(message);
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] %1 (model sent=%2 received=%3, service_tier sent=%4 received=%5)"_qs
                           .arg(message, modelSent, platform::orNil(receivedModelRaw), expectedTier,
                                platform::orNil(receivedServiceTier));
    }
    if (detailRejected) {
        messages.append(qtTrId("ResponseDetail.SaveRejected"));
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] response_detail was not persisted (sent=%1 received=%2)"_qs
                           .arg(sent.responseDetail, platform::orNil(receivedDetail));
    }
    if (aliasCanonicalized)
        qCInfo(lcGlobalAgentSettings).noquote()
                << u"[GlobalAgentSettings] Engine canonicalized model alias (sent=%1, received=%2)"_qs
                           .arg(modelSent, receivedModel);

    // Rejections take precedence: with any message present, neither the restart notice nor the
    // plain confirmation is shown.
    if (!messages.isEmpty())
        showError(messages.join(u'\n'));
    else if (reload.restartRequired.value_or(false))
        showNotice(qtTrId("Saved. Restart required: %1")
                           .arg(reload.restartReason ? *reload.restartReason
                                                     : qtTrId("configuration changed")));
    else
        showNotice(qtTrId("Agent settings saved"));

    // The new snapshot holds what the engine kept of the route, so a value
    // it dropped stays an unsaved change; everything else enters as sent.
    FormSnapshot next = sent;
    // With "high" sent and nothing received, the snapshot gets the empty text while the form keeps
    // "high", so the form stays dirty.
    if (!tierKept)
        next.model = receivedTier.value_or(QString());
    // Taken from the engine's answer without a capability check; an answer with no agent section
    // counts as no effort set.
    next.effort = AgentModelConfig::normalizedEffortTier(
            agent ? agent->effortTier.value_or(QString()) : QString());
    // Without the capability the detail was never sent, so the answer says nothing about it and
    // the value from the form stands.
    if (tokens().contains(EngineCapability::agentResponseDetail.toString()))
        next.responseDetail = responseDetailOrDefault(receivedDetail);
    next.exactModelEnabled = !receivedModel.isEmpty();
    // When the engine kept no model, the sent ID stays here and only the enabled flag differs from
    // the form.
    if (!receivedModel.isEmpty())
        next.exactModel = receivedModel;
    if (tokens().contains(EngineCapability::agentServiceTier.toString()))
        next.fastProcessing = inferredProvider(next.exactModel) == kOpenAI
                && AgentModelConfig::normalizedServiceTier(receivedServiceTier.value_or(QString()))
                        == u"fast";
    // An alias the engine canonicalised shows as the engine's identifier,
    // unless the user has picked another model meanwhile.
    if (aliasCanonicalized && m_form.exactModel == sent.exactModel) {
        // The form takes the engine's ID before the snapshot is compared with it; otherwise the
        // rename alone would show as an unsaved change.
        m_form.exactModel = receivedModel;
        if (inferredProvider(receivedModel) != kOpenAI)
            m_form.fastProcessing = false;
        Q_EMIT formChanged();
    }
    setSnapshot(next);
    syncDirtyFlag();
    // Cleared last, so that canSave turns true only once the new snapshot and the dirty flag are
    // in place.
    setIsSaving(false);
}

} // namespace vantor::app
