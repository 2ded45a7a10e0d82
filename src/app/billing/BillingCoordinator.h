#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace vantor {
class MorvaneClient;
}

namespace vantor::app {

// Plans and credits. Until billing exists it keeps its cloud client and
// records the calls made on it; a billing link only asks for a refresh.
class BillingCoordinator : public QObject
{
    Q_OBJECT

public:
    explicit BillingCoordinator(QObject *parent = nullptr);

    const std::shared_ptr<MorvaneClient> &client() const { return m_client; }
    void setClient(std::shared_ptr<MorvaneClient> client);

    QCoro::Task<> refreshBillingInfo();
    QCoro::Task<> loadPlanCatalog();
    void handleDeepLink(const QUrl &url);

    // "setClient:<base address or none>", "refreshBillingInfo", "loadPlanCatalog",
    // "handleDeepLink:<url>".
    const QStringList &recordedCalls() const { return m_calls; }

private:
    std::shared_ptr<MorvaneClient> m_client;
    QStringList m_calls;
};

} // namespace vantor::app
