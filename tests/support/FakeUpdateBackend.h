#pragma once

#include "app/updates/UpdateBackend.h"

#include <QStringList>

namespace vantor::test {

// An update backend that records what it is asked and reports what a test
// tells it to through the delegate the view model gave it.
class FakeUpdateBackend : public app::UpdateBackend
{
public:
    app::UpdateBackendDelegate delegate;
    bool canCheck = true;
    bool automatic = true;
    QStringList calls;

    void setDelegate(app::UpdateBackendDelegate d) override { delegate = std::move(d); }
    void start() override { calls << QStringLiteral("start"); }
    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticDownloadsEnabled() const override { return automatic; }
    void setAutomaticDownloadsEnabled(bool enabled) override
    {
        automatic = enabled;
        calls << QStringLiteral("automatic %1").arg(enabled);
        Q_EMIT automaticDownloadsEnabledChanged();
    }
    void checkInBackground() override { calls << QStringLiteral("background"); }
    void checkInteractively() override { calls << QStringLiteral("interactive"); }

    void ready(const QString &display, const QString &version, app::UpdateInstallAction install)
    {
        if (delegate.willInstallOnQuit)
            delegate.willInstallOnQuit({display, version}, std::move(install));
    }
};

} // namespace vantor::test
