#pragma once

#include "app/connectors/core/IntegrationTaskHandle.h"
#include "app/connectors/core/IntegrationsTypes.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace vantor::app {

// The app integrations' side of the integrations model, a part the model
// owns (`IntegrationsViewModel::apps`). It owns the catalogue of providers
// with their address rules, the engine's connections and their flow states,
// the list, evidence and tool-sync generations, the address sheet's state
// and the connect, reconnect and disconnect flows with the broker. The
// page's messages stay the model's: the part reaches them through its
// `Host`.
//
// Who calls it: the integrations model, which forwards every operation and
// property of its own to this part and re-announces its signals, and the
// views through the model. Its tasks hold the part weakly: one still running
// when the part is gone ends without touching anything; the connect attempt
// is cancelled with it.
class IntegrationsApps : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
            QList<IntegrationConnection> integrations READ integrations NOTIFY integrationsChanged)
    Q_PROPERTY(QHash<QString, IntegrationFlowState> integrationFlowStates READ integrationFlowStates
                       NOTIFY integrationFlowStatesChanged)
    Q_PROPERTY(std::optional<QString> connectingIntegrationProvider READ
                       connectingIntegrationProvider NOTIFY connectingIntegrationProviderChanged)
    Q_PROPERTY(bool integrationsUnsupported READ integrationsUnsupported NOTIFY
                       integrationsUnsupportedChanged)
    Q_PROPERTY(std::optional<IntegrationProvider> connectParamProvider READ connectParamProvider
                       NOTIFY connectParamProviderChanged)
    Q_PROPERTY(QString connectParamValue READ connectParamValue NOTIFY connectParamValueChanged)
    Q_PROPERTY(std::optional<QString> connectParamFieldError READ connectParamFieldError NOTIFY
                       connectParamFieldErrorChanged)
    Q_PROPERTY(std::optional<QString> connectParamFormError READ connectParamFormError NOTIFY
                       connectParamFormErrorChanged)
    Q_PROPERTY(std::optional<QString> connectParamFormErrorDetail READ connectParamFormErrorDetail
                       NOTIFY connectParamFormErrorDetailChanged)
    Q_PROPERTY(std::optional<bool> supportsConnectParams READ supportsConnectParams NOTIFY
                       supportsConnectParamsChanged)
    Q_PROPERTY(QSet<QString> disconnectingProviders READ disconnectingProviders NOTIFY
                       disconnectingProvidersChanged)

public:
    // What the part asks of the model that owns it; the model outlives it.
    class Host
    {
    public:
        virtual void setError(std::optional<QString> value) = 0;
        virtual void setFailure(const QString &text, const std::exception_ptr &failure) = 0;
        virtual void setSaveMessage(std::optional<QString> value) = 0;

    protected:
        ~Host() = default;
    };

    // `pollAttempts` and `pollInterval` pace the wait for an authorization.
    IntegrationsApps(Host &host, std::shared_ptr<IntegrationBrokerClient> broker,
                     std::shared_ptr<IntegrationURLOpening> opener,
                     std::shared_ptr<IntegrationSleeping> sleeper, int pollAttempts,
                     std::chrono::milliseconds pollInterval, QObject *parent = nullptr);
    ~IntegrationsApps() override;

    // ---- Observable state. The connections, the flow states and the
    // disconnecting set announce every write; the others only real changes.
    const QList<IntegrationConnection> &integrations() const { return m_integrations; }
    void setIntegrations(QList<IntegrationConnection> value);
    const QHash<QString, IntegrationFlowState> &integrationFlowStates() const
    {
        return m_integrationFlowStates;
    }
    void setIntegrationFlowStates(QHash<QString, IntegrationFlowState> value);
    const std::optional<QString> &connectingIntegrationProvider() const
    {
        return m_connectingIntegrationProvider;
    }
    void setConnectingIntegrationProvider(std::optional<QString> value);
    const bool &integrationsUnsupported() const { return m_integrationsUnsupported; }
    void setIntegrationsUnsupported(bool value);
    const std::optional<IntegrationProvider> &connectParamProvider() const
    {
        return m_connectParamProvider;
    }
    void setConnectParamProvider(std::optional<IntegrationProvider> value);
    const QString &connectParamValue() const { return m_connectParamValue; }
    void setConnectParamValue(QString value);
    const std::optional<QString> &connectParamFieldError() const
    {
        return m_connectParamFieldError;
    }
    void setConnectParamFieldError(std::optional<QString> value);
    const std::optional<QString> &connectParamFormError() const { return m_connectParamFormError; }
    void setConnectParamFormError(std::optional<QString> value);
    const std::optional<QString> &connectParamFormErrorDetail() const
    {
        return m_connectParamFormErrorDetail;
    }
    void setConnectParamFormErrorDetail(std::optional<QString> value);
    const std::optional<bool> &supportsConnectParams() const { return m_supportsConnectParams; }
    void setSupportsConnectParams(std::optional<bool> value);
    const QSet<QString> &disconnectingProviders() const { return m_disconnectingProviders; }
    void setDisconnectingProviders(QSet<QString> value);

    // ---- Plain storage.
    bool connectParamIsReconnect() const { return m_connectParamIsReconnect; }
    const std::optional<XConnectPOSTSettlement> &xConnectPOSTSettlement() const
    {
        return m_xConnectPOSTSettlement;
    }
    const QUuid &integrationConnectID() const { return m_integrationConnectID; }
    quint64 integrationListGeneration() const { return m_integrationListGeneration; }

    // ---- App integrations: the catalogue and the address rules.

    // The 22 providers in the order they are shown.
    static const QList<IntegrationProvider> &integrationProviders();
    static std::optional<IntegrationProvider> integrationProvider(const QString &id);
    // A pasted address reduced to the bare store, org or site name; never
    // fails (what it cannot reduce comes back for the validation to refuse).
    static QString normalizedSubdomain(const QString &text, const IntegrationSubdomainSpec &spec);
    // The field error of a normalised address, translated: "Required", or
    // the rule's format error; none when it is accepted.
    static std::optional<QString> subdomainFieldError(const QString &address,
                                                      const IntegrationSubdomainSpec &spec);

    // ---- App integrations: status lines and flow states.

    // The row's status line by the first rule that applies.
    static QString integrationStatusText(const QString &provider,
                                         const std::optional<IntegrationConnection> &connection,
                                         const std::optional<IntegrationFlowState> &state,
                                         bool isDisconnecting, bool needsEngineUpdate);
    // The ids whose evidence counter differs from `snapshot` (missing
    // counting as 0 on both sides).
    QSet<QString> providersWithChangedEvidence(const QSet<QString> &ids,
                                               const QHash<QString, quint64> &snapshot) const;
    // The stored state, else the one the provider's connection implies.
    std::optional<IntegrationFlowState> integrationFlowState(const QString &provider) const;
    // Stores, replaces or (with none) removes; an equal state writes nothing.
    void setIntegrationFlowState(std::optional<IntegrationFlowState> state,
                                 const QString &provider);
    // The first connection of the provider in `integrations`.
    std::optional<IntegrationConnection> integrationConnection(const QString &provider) const;

    // ---- App integrations: the list and the tool refresh.

    // Lists the connections and merges the answer with what changed
    // locally meanwhile; only the latest of overlapping refreshes applies
    // its answer. True when `integrations` reflects the engine or newer
    // local changes; a 404 marks the engine as without a broker.
    QCoro::Task<bool> refreshIntegrations();
    // The connection first, then every other connection of other providers.
    void upsertIntegration(const IntegrationConnection &connection);
    void removeIntegration(const QString &connectionID, const QString &provider);
    // Asks the engine to refresh its integration tools; only the latest
    // refresh of the provider writes its outcome.
    QCoro::Task<> syncIntegrationTools(QString provider, IntegrationToolRefreshContext context);
    enum class GenerationTable { evidence, toolSync };
    void bumpIntegrationGeneration(const QString &provider, GenerationTable table);
    quint64 nextToolSyncGeneration(const QString &provider);
    // Flow states from a list (the connecting provider left alone); the
    // providers whose tools are to be refreshed, in order.
    QStringList reconcileIntegrationFlowStates(const QList<IntegrationConnection> &list);
    bool connectionEvidenceChanged(const QString &provider,
                                   const QHash<QString, quint64> &snapshot) const;
    bool anyConnectionEvidenceChanged(const QHash<QString, quint64> &snapshot) const;
    const QHash<QString, quint64> &integrationConnectionEvidenceGenerations() const
    {
        return m_integrationConnectionEvidenceGenerations;
    }
    const QHash<QString, quint64> &integrationToolSyncGenerations() const
    {
        return m_integrationToolSyncGenerations;
    }
    const QMap<QString, QString> &integrationPendingConnectionIDs() const
    {
        return m_integrationPendingConnectionIDs;
    }
    const std::optional<IntegrationTaskHandle> &integrationConnectTask() const
    {
        return m_integrationConnectTask;
    }

    // ---- App integrations: connect parameters and refusals.

    // Opens the address sheet's state (not for a provider being
    // disconnected, nor one whose rule the engine cannot take).
    void presentConnectParams(const IntegrationProvider &provider, bool isReconnect);
    // Closes it when it is open for that provider.
    void dismissConnectParams(const QString &provider);
    // The sheet's Continue and Return: nothing while any integration
    // connects or no provider with a rule is shown; else the errors are
    // cleared and either one is set or the connect starts with the
    // normalised address as "subdomain".
    void submitConnectParam();
    // Continue's enabling: a non-blank address and no connect under way.
    bool canSubmitConnectParam() const;
    // The shown provider is the one connecting.
    bool isConnectingConnectParamProvider() const;
    bool connectParamsUnsupported(const IntegrationProvider &provider) const;
    // What the integration row tells the status line: the provider needs an
    // address and the engine is known not to take one.
    bool needsEngineUpdateToConnect(const IntegrationProvider &provider) const
    {
        return connectParamsUnsupported(provider);
    }
    // The engine's capability list: unknown, or the tokens it holds.
    void updateConnectParamsSupport(bool known, const QSet<QString> &tokens);
    // A refused connect with parameters as a field error, a form error with
    // detail, or the page's error.
    QCoro::Task<> handleIntegrationConnectError(IntegrationConnectError error, QString provider);
    // Messages are cut at 200 characters, details at 500 ("…" added).
    void reportIntegrationConnectFailure(const QString &provider, const QString &message,
                                         const std::optional<QString> &detail);
    static QString integrationConnectStatusMessage(int status);

    // ---- App integrations: connecting.

    // The reconnect entry: the address sheet first for a provider with an
    // address rule, else a start (reconciling first, except for "x").
    void connectIntegration(const QString &provider);
    // Starts an attempt; ignored while another provider connects, a
    // restart for the same one.
    void startIntegrationConnect(const QString &provider, QMap<QString, QString> params,
                                 bool isReconnect);
    void cancelIntegrationConnect(const QString &provider);
    // ---- App integrations: disconnecting.
    // Removes the listed connection with that id at once and deletes it in
    // the broker (an answer 404 or 410 counts as gone), dropping the
    // provider's connect attempt; for "x" it first waits for the connect
    // request in flight and deletes the connection that request made too.
    // Then the tools are refreshed without the provider. A refused delete
    // puts the connection back and shows why in `error`. An id not listed,
    // or a provider already disconnecting, does nothing.
    QCoro::Task<> disconnectIntegration(QString connectionID);
    void endIntegrationDisconnect(const QString &provider);
    // The attempt's task is not cancelled and it is still the current one
    // of that provider.
    bool isCurrentIntegrationConnect(const QUuid &connectID, const QString &provider,
                                     const IntegrationTaskHandle &task) const;

Q_SIGNALS:
    void integrationsChanged();
    void integrationFlowStatesChanged();
    void connectingIntegrationProviderChanged();
    void integrationsUnsupportedChanged();
    void connectParamProviderChanged();
    void connectParamValueChanged();
    void connectParamFieldErrorChanged();
    void connectParamFormErrorChanged();
    void connectParamFormErrorDetailChanged();
    void supportsConnectParamsChanged();
    void disconnectingProvidersChanged();

private:
    enum class IntegrationPreflightResult { proceed, completed, stopped };
    QCoro::Task<> runIntegrationConnect(QUuid connectID, IntegrationTaskHandle task,
                                        std::optional<XConnectPOSTSettlement> carried,
                                        QString provider, bool isReconnect,
                                        QMap<QString, QString> params);
    QCoro::Task<> endIntegrationConnectWithFailure(std::exception_ptr failure, QUuid connectID,
                                                   IntegrationTaskHandle task, QString provider);
    QCoro::Task<IntegrationPreflightResult>
    reconcileBeforeConnect(QString provider, QUuid connectID, IntegrationTaskHandle task);
    QCoro::Task<IntegrationPreflightResult>
    adoptExistingConnection(IntegrationConnection connection, QString provider, QUuid connectID,
                            IntegrationTaskHandle task);
    QCoro::Task<IntegrationConnectResponse> postIntegrationConnect(QString provider,
                                                                   QMap<QString, QString> params);
    QCoro::Task<> completeIntegrationConnection(QString provider,
                                                std::optional<IntegrationConnection> connection,
                                                QUuid connectID, IntegrationTaskHandle task);
    // Only the attempt whose id is still current empties the connecting
    // provider and the task.
    void finishIntegrationConnect(const QUuid &connectID);
    // Ends the provider's connect attempt, if it is the connecting one,
    // without writing a flow state; false when it was not connecting.
    bool dropIntegrationConnect(const QString &provider);

    Host &m_host;
    const std::shared_ptr<IntegrationBrokerClient> m_integrationClient;
    const std::shared_ptr<IntegrationURLOpening> m_integrationURLOpener;
    const std::shared_ptr<IntegrationSleeping> m_integrationSleeper;
    const int m_integrationPollAttempts;
    const std::chrono::milliseconds m_integrationPollInterval;
    QList<IntegrationConnection> m_integrations {};
    QHash<QString, IntegrationFlowState> m_integrationFlowStates {};
    std::optional<QString> m_connectingIntegrationProvider {};
    bool m_integrationsUnsupported = false;
    std::optional<IntegrationProvider> m_connectParamProvider {};
    QString m_connectParamValue {};
    std::optional<QString> m_connectParamFieldError {};
    std::optional<QString> m_connectParamFormError {};
    std::optional<QString> m_connectParamFormErrorDetail {};
    std::optional<bool> m_supportsConnectParams {};
    QSet<QString> m_disconnectingProviders {};
    std::optional<IntegrationTaskHandle> m_integrationConnectTask;
    std::optional<XConnectPOSTSettlement> m_xConnectPOSTSettlement;
    QUuid m_integrationConnectID = QUuid::createUuid();
    QMap<QString, QString> m_integrationPendingConnectionIDs;
    quint64 m_integrationListGeneration = 0;
    QHash<QString, quint64> m_integrationConnectionEvidenceGenerations;
    QHash<QString, quint64> m_integrationToolSyncGenerations;
    bool m_connectParamIsReconnect = false;
};

} // namespace vantor::app
