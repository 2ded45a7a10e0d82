#include "app/connectors/IntegrationsViewModel.h"

#include "cloud/client/MorvaneClient.h"

namespace vantor::app {

IntegrationsViewModel::IntegrationsViewModel(QObject *parent)
    : QObject(parent)
{
}

void IntegrationsViewModel::setMorvaneClient(std::shared_ptr<MorvaneClient> client)
{
    m_morvaneClient = std::move(client);
    m_calls.append(u"setMorvaneClient:"_qs
                   + (m_morvaneClient ? m_morvaneClient->baseURL().toString() : u"none"_qs));
}

QCoro::Task<> IntegrationsViewModel::load()
{
    m_calls.append(u"load"_qs);
    co_return;
}

QCoro::Task<> IntegrationsViewModel::handleSlackCallback(QUrl url)
{
    m_calls.append(u"handleSlackCallback:"_qs + url.toString());
    co_return;
}

QCoro::Task<> IntegrationsViewModel::handleFeishuCallback(QUrl url)
{
    m_calls.append(u"handleFeishuCallback:"_qs + url.toString());
    co_return;
}

void IntegrationsViewModel::applyCapabilityState(bool available)
{
    m_calls.append(u"applyCapabilityState:"_qs + (available ? u"true"_qs : u"false"_qs));
}

void IntegrationsViewModel::setSupportsConnectParams(std::optional<bool> supports)
{
    if (m_supportsConnectParams == supports)
        return;
    m_supportsConnectParams = supports;
    m_calls.append(u"supportsConnectParams:"_qs
                   + (!supports           ? u"none"_qs
                              : *supports ? u"true"_qs
                                          : u"false"_qs));
}

void IntegrationsViewModel::stopPolling()
{
    m_calls.append(u"stopPolling"_qs);
}

} // namespace vantor::app
