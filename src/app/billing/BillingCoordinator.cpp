#include "app/billing/BillingCoordinator.h"

#include "cloud/client/MorvaneClient.h"

namespace vantor::app {

BillingCoordinator::BillingCoordinator(QObject *parent)
    : QObject(parent)
{
}

void BillingCoordinator::setClient(std::shared_ptr<MorvaneClient> client)
{
    m_client = std::move(client);
    m_calls.append(u"setClient:"_qs + (m_client ? m_client->baseURL().toString() : u"none"_qs));
}

QCoro::Task<> BillingCoordinator::refreshBillingInfo()
{
    m_calls.append(u"refreshBillingInfo"_qs);
    co_return;
}

QCoro::Task<> BillingCoordinator::loadPlanCatalog()
{
    m_calls.append(u"loadPlanCatalog"_qs);
    co_return;
}

void BillingCoordinator::handleDeepLink(const QUrl &url)
{
    m_calls.append(u"handleDeepLink:"_qs + url.toString());
}

} // namespace vantor::app
