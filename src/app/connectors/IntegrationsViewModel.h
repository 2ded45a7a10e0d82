#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace vantor {
class MorvaneClient;
}

namespace vantor::app {

// The messaging-channel and integration state behind the connectors page.
// Until the channel connections exist it keeps its cloud client and records
// the calls made on it; a sign-in return is accepted only by the flow that
// started it, and none is started yet.
class IntegrationsViewModel : public QObject
{
    Q_OBJECT

public:
    explicit IntegrationsViewModel(QObject *parent = nullptr);

    const std::shared_ptr<MorvaneClient> &morvaneClient() const { return m_morvaneClient; }
    void setMorvaneClient(std::shared_ptr<MorvaneClient> client);

    QCoro::Task<> load();
    QCoro::Task<> handleSlackCallback(QUrl url);
    QCoro::Task<> handleFeishuCallback(QUrl url);
    void applyCapabilityState(bool available);
    void stopPolling();
    // Whether the engine takes connect parameters: unknown until an engine
    // status has been seen. Written only when it changes.
    const std::optional<bool> &supportsConnectParams() const { return m_supportsConnectParams; }
    void setSupportsConnectParams(std::optional<bool> supports);

    // "setMorvaneClient:<base address or none>", "load", "handleSlackCallback:<url>",
    // "handleFeishuCallback:<url>", "applyCapabilityState:<true|false>", "stopPolling",
    // "supportsConnectParams:<none|true|false>".
    const QStringList &recordedCalls() const { return m_calls; }

private:
    std::shared_ptr<MorvaneClient> m_morvaneClient;
    std::optional<bool> m_supportsConnectParams;
    QStringList m_calls;
};

} // namespace vantor::app
