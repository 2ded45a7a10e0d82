#pragma once

// The connectors page's model as the page tests use it: the engine's default
// client, no browser, polls paced by the test's clock, signed in to a
// stand-in cloud.

#include "app/connectors/IntegrationsViewModel.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "engine/client/DaemonClient.h"
#include "platform/Clock.h"
#include "support/WaitTask.h"

#include <QUrl>

#include <chrono>
#include <memory>

namespace vantor::test {

// Opens nothing: the page's links are the tests' to check, not a browser's.
class NullOpener final : public app::IntegrationURLOpening
{
public:
    void open(const QUrl &) override { }
};

inline std::unique_ptr<app::IntegrationsViewModel>
signedInConnectorsModel(platform::Clock &clock, const QUrl &cloud, const QString &key)
{
    using namespace std::chrono_literals;
    auto model = std::make_unique<app::IntegrationsViewModel>(
            std::make_shared<DaemonClient>(), std::make_shared<NullOpener>(),
            std::make_shared<app::ContinuousIntegrationSleeper>(clock), 200, 3000ms);
    auto auth = std::make_shared<AuthManager>();
    wait(auth->setBearerToken(key));
    model->setMorvaneClient(std::make_shared<MorvaneClient>(cloud, auth));
    return model;
}

} // namespace vantor::test
