/*
 * Keeps a local copy of the engine's voice section for the pane and sends each edit to the engine
 * as a configuration holding just the edited field. Most setters go through applyPartialChange,
 * which merges the field into the copy, emits changed and then starts a detached coroutine; the
 * on/off switch takes its own path because it can roll back. The one signal, changed, also
 * rebuilds the four option lists, so every write to the state has to be followed by it. Coroutines
 * hold the model by QPointer and test it after each wait, as the pane may close meanwhile.
 */
#include "app/settings/VoiceTabModel.h"

#include "design/feedback/ToastManager.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/EngineCapabilities.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/Error.h"
#include "platform/KeyMonitor.h"
#include "voice/call/ZopConfigApply.h"
#include "voice/call/ZopUIState.h"

#include <QGuiApplication>
#include <QPointer>

namespace vantor::app {

namespace {

// The fields a change carries, by wire key, each copied by `take` from a
// change onto a configuration.
template<typename F>
void forEachVoiceField(F &&visit)
{
    // These keys are also the entries of m_changedSinceLoad, and code that inserts "enabled" or
    // "language" by hand relies on the same spelling. A field left out here would still be sent,
    // but neither shown at once nor protected from a running load.
    visit(u"enabled"_qs, &ZopConfig::enabled);
    visit(u"agent"_qs, &ZopConfig::agent);
    visit(u"voice"_qs, &ZopConfig::voice);
    visit(u"language"_qs, &ZopConfig::language);
    visit(u"mic_device"_qs, &ZopConfig::micDevice);
    visit(u"speaker_device"_qs, &ZopConfig::speakerDevice);
    visit(u"audio_processing"_qs, &ZopConfig::audioProcessing);
    visit(u"barge_in"_qs, &ZopConfig::bargeIn);
    visit(u"persona_source"_qs, &ZopConfig::personaSource);
    visit(u"custom_persona"_qs, &ZopConfig::customPersona);
    visit(u"fast_effort"_qs, &ZopConfig::fastEffort);
}

} // namespace

VoiceTabModel::VoiceTabModel(QObject *parent)
    : VoiceTabModel({}, {}, {}, parent)
{
    // Both loaders share this client. A running load holds a copy of its loader, so the client
    // outlives the model until the load ends.
    auto client = std::make_shared<DaemonClient>();
    m_loadConfig = [client]() { return client->getConfig(); };
    m_loadAgents = [client]() { return client->listAgents(); };
    QPointer<VoiceTabModel> self(this);
    m_apply = [self](ZopConfig change) -> QCoro::Task<> {
        // Looked up at each call, since the manager is set only after construction.
        DaemonManager *manager = self ? self->m_daemonManager : nullptr;
        return voice::ZopConfigApplier::apply(std::move(change), manager);
    };
    // The How to use section follows a trigger changed elsewhere.
    auto &ui = voice::ZopUIState::shared();
    // Set directly rather than through setTriggerLabel: nobody can be listening for changed yet.
    m_triggerLabel = ui.triggerLabelText();
    connect(&ui, &voice::ZopUIState::triggerLabelChanged, this,
            [this] { setTriggerLabel(voice::ZopUIState::shared().triggerLabelText()); });
    // Devices from the sound server, trust from the display. The service
    // answers from its last event, so its first lists can arrive after the
    // pane appeared: a change of the lists reads them again.
    auto &audio = platform::AudioDeviceService::shared();
    // This only stores the sources. The device lists stay empty and the trust stays true until
    // refreshSystemState runs.
    setSystemSources([&audio](platform::AudioScope scope) { return audio.devices(scope); },
                     &platform::isAccessibilityTrusted);
    // Queued, so the lists are read from the event loop and not from inside the service's own
    // emit.
    connect(&audio, &platform::AudioDeviceService::devicesChanged, this,
            &VoiceTabModel::refreshSystemState, Qt::QueuedConnection);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        refreshSystemState();
                });
    }
}

void VoiceTabModel::setTriggerLabel(const QString &label)
{
    // Worth the test, as each changed rebuilds all option lists and makes QML read every property
    // again.
    if (m_triggerLabel == label)
        return;
    m_triggerLabel = label;
    Q_EMIT changed();
}

VoiceTabModel::VoiceTabModel(LoadConfig loadConfig, LoadAgents loadAgents, Apply apply,
                             QObject *parent)
    : QObject(parent)
    , m_loadConfig(std::move(loadConfig))
    , m_loadAgents(std::move(loadAgents))
    , m_apply(std::move(apply))
{
    const auto refreshOptions = [this] {
        m_voiceOptionRows.setRows(voiceOptions());
        m_agentOptionRows.setRows(agentOptions());
        m_micOptionRows.setRows(micOptions());
        m_speakerOptionRows.setRows(speakerOptions());
    };
    // Fills the lists before any signal: with nothing loaded, the device pickers hold just the
    // automatic option, marked.
    refreshOptions();
    // Connected here, ahead of any outside listener. Qt calls direct slots in connection order, so
    // the rows are already new when a binding on changed reads micTitle or speakerTitle.
    connect(this, &VoiceTabModel::changed, this, refreshOptions);
}

QStringList VoiceTabModel::agentNames() const
{
    QStringList names;
    for (const DaemonAgent &agent : m_agents)
        names.append(agent.name);
    return names;
}

void VoiceTabModel::setDaemonManager(DaemonManager *manager)
{
    if (m_daemonManager == manager)
        return;
    m_daemonManager = manager;
    // Without this the former manager would go on overwriting the capability state of the new one.
    disconnect(m_capabilityConnection);
    if (DaemonManager *daemon = manager) {
        m_capabilityConnection =
                connect(daemon, &DaemonManager::capabilityStateChanged, this,
                        [this, daemon] { setCapabilityState(daemon->capabilityState()); });
        // Assigned directly, so that the single changed below covers both the manager and its
        // state.
        m_capabilityState = daemon->capabilityState();
    }
    Q_EMIT changed();
}

const QStringList &VoiceTabModel::builtInVoices()
{
    // Entries must be lower case, because selectedVoice and extraVoiceOption lower the stored
    // value before comparing. The order is the picker's order.
    static const QStringList voices {u"marin"_qs, u"cedar"_qs, u"coral"_qs, u"ash"_qs};
    return voices;
}

std::optional<QString> VoiceTabModel::extraVoiceOption() const
{
    // A stored "Marin" becomes "marin", which is built in, so there is no extra option; "My Voice"
    // gives "my voice".
    const QString stored = m_zop.voice.value_or(QString()).toLower();
    if (stored.isEmpty() || builtInVoices().contains(stored))
        return std::nullopt;
    return stored;
}

namespace {

// "my voice" -> "My Voice": each word's first letter up, the rest down.
QString capitalizedWords(const QString &text)
{
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar &c : out) {
        // Only white space starts a new word: "my-voice" becomes "My-voice".
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            c = c.toUpper();
        wordStart = false;
    }
    return out;
}

} // namespace

QList<design::PickerOption> VoiceTabModel::voiceOptions() const
{
    QList<design::PickerOption> options;
    for (const QString &value : builtInVoices())
        options.append({capitalizedWords(value), value});
    // Gives a stored voice outside the built-in list a row of its own, so the picker can still
    // show it as selected.
    if (const auto extra = extraVoiceOption())
        options.append({capitalizedWords(*extra), *extra});
    return options;
}

QString VoiceTabModel::selectedVoiceTitle() const
{
    const QString selected = selectedVoice();
    for (const design::PickerOption &option : voiceOptions())
        if (option.value == selected)
            return option.title;
    return {};
}

QList<design::PickerOption> VoiceTabModel::agentOptions() const
{
    // The empty value matches what agent() returns when none is stored, so that case shows as the
    // default.
    QList<design::PickerOption> options {{qtTrId("Default"), QString()}};
    for (const DaemonAgent &agent : m_agents)
        options.append({agent.displayName.value_or(agent.name), agent.name});
    return options;
}

QString VoiceTabModel::agentTitle() const
{
    const QString chosen = agent();
    for (const design::PickerOption &option : agentOptions())
        if (option.value == chosen)
            return option.title;
    // Reached when the stored agent is not in the list, as between the configuration's arrival and
    // the agents'.
    return {};
}

void VoiceTabModel::setCapabilityState(const DaemonCapabilityState &state)
{
    if (m_capabilityState == state)
        return;
    m_capabilityState = state;
    Q_EMIT changed();
}

bool VoiceTabModel::fastEffortAvailable() const
{
    return m_capabilityState.tokens.contains(EngineCapability::zopFastProfile.toString());
}

QString VoiceTabModel::fastEffortFooterKey() const
{
    if (fastEffortAvailable())
        return u"Voice.FastEffort.Footer"_qs;
    // Separates an engine that answered without the token from one whose status has not been seen
    // yet.
    return m_capabilityState.hasObservedSuccessfulStatus ? u"Voice.FastEffort.UnavailableFooter"_qs
                                                         : u"Voice.FastEffort.CheckingFooter"_qs;
}

void VoiceTabModel::merge(const ZopConfig &change)
{
    if (change.clearsLanguage && !change.language) {
        m_zop.language.reset();
        // Recorded like a written value, so a running load keeps the language cleared.
        m_changedSinceLoad.insert(u"language"_qs);
    }
    forEachVoiceField([&](const QString &key, auto member) {
        // Tests whether the field is present, not its value: a fastEffort of false is still
        // copied.
        if (change.*member) {
            m_zop.*member = change.*member;
            m_changedSinceLoad.insert(key);
        }
    });
    Q_EMIT changed();
}

QCoro::Task<> VoiceTabModel::loadVoiceSettings()
{
    QPointer<VoiceTabModel> self(this);
    // Keys from before this load are dropped; from here on, merge and setVoiceEnabled collect the
    // ones this load must not overwrite.
    m_changedSinceLoad.clear();
    const LoadConfig loadConfig = m_loadConfig;
    const LoadAgents loadAgents = m_loadAgents;
    std::optional<GlobalConfig> config;
    try {
        QCoro::Task<GlobalConfig> loading = loadConfig();
        config = co_await loading;
    } catch (const std::exception &) {
        // Nothing shown: the controls keep their effective values.
    }
    if (!self)
        co_return;
    if (config && config->zop) {
        ZopConfig loaded = *config->zop;
        // What the user changed meanwhile is newer than the engine's copy.
        forEachVoiceField([&](const QString &key, auto member) {
            // For example, voice switched off during the wait: "enabled" is in the set, so the
            // false in m_zop replaces the engine's true.
            if (m_changedSinceLoad.contains(key))
                loaded.*member = m_zop.*member;
        });
        m_zop = loaded;
        // The draft restarts from the stored text, so canSavePersona is false right after a load.
        m_customPersonaDraft = m_zop.customPersona.value_or(QString());
    }
    // Ended on failure too, or the switch would stay in its loading state.
    m_isLoadingVoiceEnabled = false;
    // Shows the configuration without waiting for the agents.
    Q_EMIT changed();
    QList<DaemonAgent> agents;
    try {
        QCoro::Task<QList<DaemonAgent>> listing = loadAgents();
        agents = co_await listing;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // A failed listing leaves this empty, and the picker then offers only the default.
    m_agents = std::move(agents);
    Q_EMIT changed();
}

void VoiceTabModel::load()
{
    // The dropped task does not stop the load; a QCoro coroutine runs on by itself.
    loadVoiceSettings();
}

void VoiceTabModel::applyPartialChange(const ZopConfig &change)
{
    // Merging comes first, so the controls show the new value before the engine is asked.
    merge(change);
    // Not tied to the pane: a change is applied even when the pane goes,
    // and a refusal is told then in the window's notices.
    QPointer<VoiceTabModel> self(this);
    const Apply apply = m_apply;
    // Everything is passed as a parameter and nothing captured: parameters are copied into the
    // coroutine's frame, while captures would die with this temporary lambda at the first wait.
    [](Apply apply, ZopConfig change, QPointer<VoiceTabModel> self,
       QPointer<design::ToastManager> toast) -> QCoro::Task<> {
        QString failure;
        try {
            QCoro::Task<> applying = apply(change);
            co_await applying;
            co_return;
        } catch (const std::exception &error) {
            failure = describeError(error);
        }
        // Chosen when the refusal arrives, not when the change was made. The merged value stays in
        // the copy either way.
        if (self)
            Q_EMIT self->failed(failure);
        else if (toast)
            toast->showError(failure);
    }(apply, change, self, m_toast);
}

design::ToastManager *VoiceTabModel::toast() const
{
    return m_toast.data();
}

void VoiceTabModel::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT changed();
}

void VoiceTabModel::setVoice(const QString &voice)
{
    // Fields left unset are skipped by merge, which is what makes the change partial. The setters
    // below work the same way.
    ZopConfig change;
    change.voice = voice;
    applyPartialChange(change);
}

void VoiceTabModel::setLanguage(const QString &language)
{
    ZopConfig change;
    // Auto-detect is no stored language: an explicit clear, so that a
    // language the engine holds does not come back with the next load.
    if (language.isEmpty())
        change.clearsLanguage = true;
    else
        change.language = language;
    applyPartialChange(change);
}

void VoiceTabModel::setAgent(const QString &agent)
{
    ZopConfig change;
    // The default agent is sent as an empty text that counts as present, unlike the language,
    // which is cleared by a flag.
    change.agent = agent;
    applyPartialChange(change);
}

void VoiceTabModel::setFastEffort(bool on)
{
    ZopConfig change;
    change.fastEffort = on;
    applyPartialChange(change);
}

void VoiceTabModel::setBargeIn(bool on)
{
    ZopConfig change;
    change.bargeIn = on;
    applyPartialChange(change);
}

void VoiceTabModel::setVoiceEnabled(bool on)
{
    // An unset value reads as true, so switching on what was never stored sends nothing.
    const bool previous = voiceEnabled();
    if (on == previous)
        return;
    // Written here instead of through merge, so that the value, the key and the saving flag are
    // all in place before the one changed.
    m_zop.enabled = on;
    m_changedSinceLoad.insert(u"enabled"_qs);
    m_isSavingVoiceEnabled = true;
    Q_EMIT changed();
    saveVoiceEnabled(on, previous);
}

QCoro::Task<> VoiceTabModel::saveVoiceEnabled(bool on, bool previous)
{
    QPointer<VoiceTabModel> self(this);
    const Apply apply = m_apply;
    ZopConfig change;
    change.enabled = on;
    QString failure;
    // Kept apart from the text, since an error's description might be empty.
    bool ok = false;
    try {
        QCoro::Task<> applying = apply(change);
        co_await applying;
        ok = true;
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    if (!ok) {
        // Restored before failed is emitted, so a listener already reads the old value.
        m_zop.enabled = previous;
        Q_EMIT failed(failure);
    }
    m_isSavingVoiceEnabled = false;
    Q_EMIT changed();
}

void VoiceTabModel::setSystemSources(ListDevices listDevices, TrustCheck trustCheck)
{
    m_listDevices = std::move(listDevices);
    m_trustCheck = std::move(trustCheck);
}

void VoiceTabModel::refreshSystemState()
{
    // Without a check, as in a model built from plain functions, the trust counts as given.
    m_accessibilityTrusted = m_trustCheck ? m_trustCheck() : true;
    m_inputDevices = m_listDevices ? m_listDevices(platform::AudioScope::input)
                                   : QList<platform::AudioDeviceInfo>();
    m_outputDevices = m_listDevices ? m_listDevices(platform::AudioScope::output)
                                    : QList<platform::AudioDeviceInfo>();
    Q_EMIT changed();
}

QList<design::PickerOption>
VoiceTabModel::devicePickerOptions(const QList<platform::AudioDeviceInfo> &devices,
                                   const QString &selection)
{
    // One option ends up marked for any selection: this one when it is empty, the device with that
    // uid, or the disconnected entry. With "usb-1" stored and no devices, the list is automatic
    // and then disconnected, the latter marked and still holding "usb-1".
    QList<design::PickerOption> options {
            {qtTrId("Voice.Devices.Auto"), QString(), selection.isEmpty()}};
    bool listed = false;
    for (const platform::AudioDeviceInfo &device : devices) {
        options.append({device.name, device.uid, device.uid == selection});
        listed = listed || device.uid == selection;
    }
    if (!selection.isEmpty() && !listed)
        options.append({qtTrId("Voice.Devices.Disconnected"), selection, true});
    return options;
}

namespace {

QString markedTitle(const QList<design::PickerOption> &options)
{
    for (const design::PickerOption &option : options) {
        if (option.isSelected)
            return option.title;
    }
    return {};
}

} // namespace

QString VoiceTabModel::micTitle() const
{
    // Reads the built rows rather than the configuration, so it is current only after changed has
    // refreshed them.
    return markedTitle(m_micOptionRows.rows());
}

QString VoiceTabModel::speakerTitle() const
{
    return markedTitle(m_speakerOptionRows.rows());
}

void VoiceTabModel::setMicDevice(const QString &uid)
{
    ZopConfig change;
    change.micDevice = uid;
    applyPartialChange(change);
}

void VoiceTabModel::setSpeakerDevice(const QString &uid)
{
    ZopConfig change;
    change.speakerDevice = uid;
    applyPartialChange(change);
}

void VoiceTabModel::setUsesGlobalPersona(bool global)
{
    // Carries the source alone; the custom text stays stored and returns when the user switches
    // back.
    ZopConfig change;
    change.personaSource = global ? u"global"_qs : u"custom"_qs;
    applyPartialChange(change);
}

void VoiceTabModel::setCustomPersonaDraft(const QString &draft)
{
    if (m_customPersonaDraft == draft)
        return;
    // Local only: nothing reaches the engine before savePersona.
    m_customPersonaDraft = draft;
    Q_EMIT changed();
}

bool VoiceTabModel::canSavePersona() const
{
    // No stored text and an empty one count as the same.
    return m_customPersonaDraft != m_zop.customPersona.value_or(QString());
}

void VoiceTabModel::savePersona()
{
    if (!canSavePersona())
        return;
    ZopConfig change;
    change.customPersona = m_customPersonaDraft;
    // The merge makes the draft equal to the stored text, so Save is withdrawn at once, before the
    // engine answers.
    applyPartialChange(change);
}

QString VoiceTabModel::selectedAudioProcessing() const
{
    const QString stored = m_zop.audioProcessing.value_or(QString());
    // An empty stored value reads as "auto" here, while audioProcessing() passes it on as it is.
    return stored.isEmpty() ? u"auto"_qs : stored;
}

void VoiceTabModel::setAudioProcessing(const QString &value)
{
    ZopConfig change;
    change.audioProcessing = value;
    applyPartialChange(change);
}

QString VoiceTabModel::personaTipText() const
{
    return usesGlobalPersona() ? qtTrId("Voice.Persona.Footer.Global")
                               : qtTrId("Voice.Persona.Footer.Custom");
}

QString VoiceTabModel::audioProcessingTipText() const
{
    const QString value = selectedAudioProcessing();
    if (value == u"mac_voice"_qs)
        return qtTrId("Voice.AudioProcessing.Footer.MacVoice");
    if (value == u"clean_device"_qs)
        return qtTrId("Voice.AudioProcessing.Footer.CleanDevice");
    // Any value without a text of its own also ends here.
    return qtTrId("Voice.AudioProcessing.Footer.Auto");
}

void VoiceTabModel::openPermissionsSettings()
{
    Q_EMIT platform::AppNotifications::shared().vdOpenPermissionsSettings();
}

} // namespace vantor::app
