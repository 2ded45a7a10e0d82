#pragma once

#include "design/models/OptionListModel.h"
#include "engine/records/DaemonStatus.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/ZopConfig.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AudioDevices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// The Voice pane's state: a copy of the engine's voice section, loaded each
// time the pane comes into view, and the one path every change takes: the
// field changes here at once and goes to the engine alone. Only the on/off
// switch has a saving state and goes back when its change is refused.
class VoiceTabModel : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    QML_ELEMENT
    Q_PROPERTY(bool voiceEnabled READ voiceEnabled WRITE setVoiceEnabled NOTIFY changed)
    Q_PROPERTY(QString voice READ voice NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString agent READ agent NOTIFY changed)
    Q_PROPERTY(bool fastEffort READ fastEffort NOTIFY changed)
    Q_PROPERTY(bool bargeIn READ bargeIn NOTIFY changed)
    Q_PROPERTY(QString micDevice READ micDevice NOTIFY changed)
    Q_PROPERTY(QString speakerDevice READ speakerDevice NOTIFY changed)
    Q_PROPERTY(QString audioProcessing READ audioProcessing NOTIFY changed)
    Q_PROPERTY(bool isLoadingVoiceEnabled READ isLoadingVoiceEnabled NOTIFY changed)
    Q_PROPERTY(bool isSavingVoiceEnabled READ isSavingVoiceEnabled NOTIFY changed)
    Q_PROPERTY(QString customPersonaDraft READ customPersonaDraft WRITE setCustomPersonaDraft NOTIFY
                       changed)
    Q_PROPERTY(QStringList agentNames READ agentNames NOTIFY changed)
    // The Behavior rows: the pickers' options (changed in place), what each
    // shows, the fast effort row's state and footer key.
    Q_PROPERTY(vantor::design::OptionListModel *voiceOptions READ voiceOptionRows CONSTANT)
    Q_PROPERTY(QString selectedVoice READ selectedVoice NOTIFY changed)
    Q_PROPERTY(QString selectedVoiceTitle READ selectedVoiceTitle NOTIFY changed)
    Q_PROPERTY(vantor::design::OptionListModel *agentOptions READ agentOptionRows CONSTANT)
    Q_PROPERTY(QString agentTitle READ agentTitle NOTIFY changed)
    Q_PROPERTY(bool fastEffortAvailable READ fastEffortAvailable NOTIFY changed)
    Q_PROPERTY(QString fastEffortFooterKey READ fastEffortFooterKey NOTIFY changed)
    // The voice trigger's label, empty when no trigger is set.
    Q_PROPERTY(QString triggerLabel READ triggerLabel NOTIFY changed)
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       changed)
    // Where a change the engine refused after the pane had gone is told.
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY changed)
    // Audio Devices, Instructions and Advanced: the device pickers' options
    // ({title, value}), the instructions toggle and Save, the processing
    // value shown and both tips' texts, and the keyboard shortcuts' trust.
    // The device pickers' choices, the stored device marked, and its title.
    Q_PROPERTY(vantor::design::OptionListModel *micOptions READ micOptionRows CONSTANT)
    Q_PROPERTY(QString micTitle READ micTitle NOTIFY changed)
    Q_PROPERTY(vantor::design::OptionListModel *speakerOptions READ speakerOptionRows CONSTANT)
    Q_PROPERTY(QString speakerTitle READ speakerTitle NOTIFY changed)
    Q_PROPERTY(bool accessibilityTrusted READ accessibilityTrusted NOTIFY changed)
    Q_PROPERTY(bool usesGlobalPersona READ usesGlobalPersona NOTIFY changed)
    Q_PROPERTY(bool canSavePersona READ canSavePersona NOTIFY changed)
    Q_PROPERTY(QString selectedAudioProcessing READ selectedAudioProcessing NOTIFY changed)
    Q_PROPERTY(QString personaTipText READ personaTipText NOTIFY changed)
    Q_PROPERTY(QString audioProcessingTipText READ audioProcessingTipText NOTIFY changed)

public:
    using LoadConfig = std::function<QCoro::Task<GlobalConfig>()>;
    using LoadAgents = std::function<QCoro::Task<QList<DaemonAgent>>()>;
    using Apply = std::function<QCoro::Task<>(ZopConfig)>;
    using ListDevices = std::function<QList<platform::AudioDeviceInfo>(platform::AudioScope)>;
    using TrustCheck = std::function<bool()>;

    // For QML: a new engine client for the loads, the application's voice
    // configuration applier with the given engine supervisor.
    explicit VoiceTabModel(QObject *parent = nullptr);
    VoiceTabModel(LoadConfig loadConfig, LoadAgents loadAgents, Apply apply,
                  QObject *parent = nullptr);

    const ZopConfig &zop() const { return m_zop; }
    bool voiceEnabled() const { return m_zop.enabled.value_or(true); }
    void setVoiceEnabled(bool on);
    QString voice() const { return m_zop.voice.value_or(u"marin"_qs); }
    QString language() const { return m_zop.language.value_or(QString()); }
    QString agent() const { return m_zop.agent.value_or(QString()); }
    bool fastEffort() const { return m_zop.fastEffort.value_or(true); }
    bool bargeIn() const { return m_zop.bargeInEnabled(); }
    QString micDevice() const { return m_zop.micDevice.value_or(QString()); }
    QString speakerDevice() const { return m_zop.speakerDevice.value_or(QString()); }
    QString audioProcessing() const { return m_zop.audioProcessing.value_or(u"auto"_qs); }
    bool isLoadingVoiceEnabled() const { return m_isLoadingVoiceEnabled; }
    bool isSavingVoiceEnabled() const { return m_isSavingVoiceEnabled; }
    QString customPersonaDraft() const { return m_customPersonaDraft; }
    void setCustomPersonaDraft(const QString &draft);
    QStringList agentNames() const;

    static const QStringList &builtInVoices();
    // The stored voice in lower case when it is none of the built-in ones.
    std::optional<QString> extraVoiceOption() const;
    QList<design::PickerOption> voiceOptions() const;
    QString selectedVoice() const { return voice().toLower(); }
    QString selectedVoiceTitle() const;
    QList<design::PickerOption> agentOptions() const;
    QString agentTitle() const;
    design::OptionListModel *voiceOptionRows() { return &m_voiceOptionRows; }
    design::OptionListModel *agentOptionRows() { return &m_agentOptionRows; }
    // Set from the engine supervisor's capability state, which the model
    // follows while it is set.
    void setCapabilityState(const DaemonCapabilityState &state);
    bool fastEffortAvailable() const;
    QString triggerLabel() const { return m_triggerLabel; }
    void setTriggerLabel(const QString &label);
    QString fastEffortFooterKey() const;
    DaemonManager *daemonManager() const { return m_daemonManager; }
    void setDaemonManager(DaemonManager *manager);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);

    // The load: the voice section, then the agents. A field the user
    // changed since the load began keeps the user's value.
    QCoro::Task<> loadVoiceSettings();
    Q_INVOKABLE void load();
    // One field's change: shown at once, sent alone; a refusal only
    // reports (no rollback).
    void applyPartialChange(const ZopConfig &change);
    Q_INVOKABLE void setVoice(const QString &voice);
    Q_INVOKABLE void setLanguage(const QString &language);
    Q_INVOKABLE void setAgent(const QString &agent);
    Q_INVOKABLE void setFastEffort(bool on);
    Q_INVOKABLE void setBargeIn(bool on);
    QCoro::Task<> saveVoiceEnabled(bool on, bool previous);

    // Where the device lists and the trust come from (by default none and
    // trusted; the QML pane reads the sound server and the display).
    void setSystemSources(ListDevices listDevices, TrustCheck trustCheck);
    // Re-reads the trust and both device lists; run when the pane appears
    // and whenever the application becomes active. A stored device that
    // went away stays stored.
    Q_INVOKABLE void refreshSystemState();
    const QList<platform::AudioDeviceInfo> &inputDevices() const { return m_inputDevices; }
    const QList<platform::AudioDeviceInfo> &outputDevices() const { return m_outputDevices; }
    bool accessibilityTrusted() const { return m_accessibilityTrusted; }
    // Automatic (""), each device by uid, and the disconnected option when
    // the selection names no listed device; the selection's option marked.
    static QList<design::PickerOption>
    devicePickerOptions(const QList<platform::AudioDeviceInfo> &devices, const QString &selection);
    QList<design::PickerOption> micOptions() const
    {
        return devicePickerOptions(m_inputDevices, micDevice());
    }
    QList<design::PickerOption> speakerOptions() const
    {
        return devicePickerOptions(m_outputDevices, speakerDevice());
    }
    design::OptionListModel *micOptionRows() { return &m_micOptionRows; }
    design::OptionListModel *speakerOptionRows() { return &m_speakerOptionRows; }
    QString micTitle() const;
    QString speakerTitle() const;
    Q_INVOKABLE void setMicDevice(const QString &uid);
    Q_INVOKABLE void setSpeakerDevice(const QString &uid);
    bool usesGlobalPersona() const { return m_zop.personaSource != u"custom"_qs; }
    Q_INVOKABLE void setUsesGlobalPersona(bool global);
    // Save is offered while the draft differs from the stored text, exactly.
    bool canSavePersona() const;
    Q_INVOKABLE void savePersona();
    QString selectedAudioProcessing() const;
    Q_INVOKABLE void setAudioProcessing(const QString &value);
    QString personaTipText() const;
    QString audioProcessingTipText() const;
    // Asks the main window for the Permissions pane.
    Q_INVOKABLE void openPermissionsSettings();

Q_SIGNALS:
    void changed();
    // A refused change: the error's description, for the toast (told
    // through `toast` itself once the pane is gone).
    void failed(const QString &message);

private:
    void merge(const ZopConfig &change);

    LoadConfig m_loadConfig;
    LoadAgents m_loadAgents;
    Apply m_apply;
    DaemonManager *m_daemonManager = nullptr;
    QPointer<design::ToastManager> m_toast;
    ZopConfig m_zop;
    QList<DaemonAgent> m_agents;
    design::OptionListModel m_voiceOptionRows;
    design::OptionListModel m_agentOptionRows;
    design::OptionListModel m_micOptionRows;
    design::OptionListModel m_speakerOptionRows;
    DaemonCapabilityState m_capabilityState;
    QString m_triggerLabel;
    QMetaObject::Connection m_capabilityConnection;
    QString m_customPersonaDraft;
    ListDevices m_listDevices;
    TrustCheck m_trustCheck;
    QList<platform::AudioDeviceInfo> m_inputDevices;
    QList<platform::AudioDeviceInfo> m_outputDevices;
    bool m_accessibilityTrusted = true;
    bool m_isLoadingVoiceEnabled = true;
    bool m_isSavingVoiceEnabled = false;
    // Fields written since the running load began, by wire key.
    QSet<QString> m_changedSinceLoad;
};

} // namespace vantor::app
