#pragma once

#include "engine/client/DaemonClient.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/ZopConfig.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace vantor::voice {

// The developer override of the voice call's route: the routing mode, the
// OpenAI and Qwen model and voice, checked against the engine's realtime
// catalogue, and saved as a patch of only what changed through the shared
// voice configuration apply. GUI thread only; a load or save that finds one
// of its own kind running returns at once.
class ZopDeveloperRoutingModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QString openAIModel READ openAIModel WRITE setOpenAIModel NOTIFY openAIModelChanged)
    Q_PROPERTY(QString openAIVoice READ openAIVoice WRITE setOpenAIVoice NOTIFY openAIVoiceChanged)
    Q_PROPERTY(QString qwenModel READ qwenModel WRITE setQwenModel NOTIFY qwenModelChanged)
    Q_PROPERTY(QString qwenVoice READ qwenVoice WRITE setQwenVoice NOTIFY qwenVoiceChanged)
    Q_PROPERTY(bool hasCatalog READ hasCatalog NOTIFY catalogChanged)
    // The routing modes, and {models, voices} of "openai" and "qwen" (null
    // for a provider the catalogue lacks).
    Q_PROPERTY(QStringList providerModes READ providerModes NOTIFY catalogChanged)
    Q_PROPERTY(QVariant openAICatalog READ openAICatalog NOTIFY catalogChanged)
    Q_PROPERTY(QVariant qwenCatalog READ qwenCatalog NOTIFY catalogChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // Null when there is none.
    Q_PROPERTY(QVariant errorMessage READ errorMessageValue NOTIFY errorMessageChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(bool noChanges READ noChanges NOTIFY noChangesChanged)

public:
    // Writes a voice configuration patch into the engine (and restarts what
    // must restart); throws on failure.
    using Apply = std::function<QCoro::Task<>(ZopConfig)>;

    static constexpr QStringView defaultProvider = u"auto";
    static constexpr QStringView defaultOpenAIVoice = u"marin";
    static constexpr QStringView defaultQwenVoice = u"Tina";

    // An engine client on the engine endpoint, saving through
    // ZopConfigApplier::apply with the live supervisor.
    explicit ZopDeveloperRoutingModel(QObject *parent = nullptr);
    ZopDeveloperRoutingModel(DaemonClient client, Apply apply, QObject *parent = nullptr);
    ~ZopDeveloperRoutingModel() override;

    const QString &provider() const { return m_provider; }
    void setProvider(const QString &value);
    const QString &openAIModel() const { return m_openAIModel; }
    void setOpenAIModel(const QString &value);
    const QString &openAIVoice() const { return m_openAIVoice; }
    void setOpenAIVoice(const QString &value);
    const QString &qwenModel() const { return m_qwenModel; }
    void setQwenModel(const QString &value);
    const QString &qwenVoice() const { return m_qwenVoice; }
    void setQwenVoice(const QString &value);

    const std::optional<ZopRealtimeCatalog> &catalog() const { return m_catalog; }
    bool hasCatalog() const { return m_catalog.has_value(); }
    QStringList providerModes() const;
    QVariant openAICatalog() const { return providerCatalog(u"openai"); }
    QVariant qwenCatalog() const { return providerCatalog(u"qwen"); }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QVariant errorMessageValue() const;
    bool saved() const { return m_saved; }
    bool noChanges() const { return m_noChanges; }

    // The route as last loaded or saved.
    const QString &loadedProvider() const { return m_loadedProvider; }
    const QString &loadedOpenAIModel() const { return m_loadedOpenAIModel; }
    const QString &loadedOpenAIVoice() const { return m_loadedOpenAIVoice; }
    const QString &loadedQwenModel() const { return m_loadedQwenModel; }
    const QString &loadedQwenVoice() const { return m_loadedQwenVoice; }

    // Never throw: outcomes land in the properties.
    QCoro::Task<> load();
    QCoro::Task<> save();
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startSave();

Q_SIGNALS:
    void providerChanged();
    void openAIModelChanged();
    void openAIVoiceChanged();
    void qwenModelChanged();
    void qwenVoiceChanged();
    void catalogChanged();
    void isLoadingChanged();
    void isSavingChanged();
    void errorMessageChanged();
    void savedChanged();
    void noChangesChanged();

private:
    QVariant providerCatalog(QStringView key) const;
    void setCatalog(std::optional<ZopRealtimeCatalog> catalog);
    void setIsLoading(bool value);
    void setIsSaving(bool value);
    void setErrorMessage(std::optional<QString> value);
    void setSaved(bool value);
    void setNoChanges(bool value);
    void failLoad(const QString &message);
    void copyRouteToLoaded();

    DaemonClient m_client;
    Apply m_apply;
    QString m_provider {defaultProvider.toString()};
    QString m_openAIModel {ZopRealtimeModels::defaultOpenAIModel};
    QString m_openAIVoice {defaultOpenAIVoice.toString()};
    QString m_qwenModel {ZopRealtimeModels::defaultQwenModel};
    QString m_qwenVoice {defaultQwenVoice.toString()};
    std::optional<ZopRealtimeCatalog> m_catalog;
    bool m_isLoading = false;
    bool m_isSaving = false;
    std::optional<QString> m_errorMessage;
    bool m_saved = false;
    bool m_noChanges = false;
    QString m_loadedProvider {defaultProvider.toString()};
    QString m_loadedOpenAIModel;
    QString m_loadedOpenAIVoice;
    QString m_loadedQwenModel;
    QString m_loadedQwenVoice;
};

} // namespace vantor::voice
