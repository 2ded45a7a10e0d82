// Whether the automation browser runs and shows, and the person's toggle of
// its window.

#include "chat/model/ChatBrowserStatus.h"

#include "chat/model/DaemonChatViewModel.h"
#include "engine/client/DaemonClient.h"
#include "platform/Error.h"

#include <QPointer>

namespace vantor {

ChatBrowserStatus::ChatBrowserStatus(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatBrowserStatus::~ChatBrowserStatus() = default;

QCoro::Task<> ChatBrowserStatus::refreshChromeStatus()
{
    QPointer<ChatBrowserStatus> self(this);
    // Stays empty when the read throws, which is how the code below tells a failure from an
    // answer.
    std::optional<ChromeStatus> status;
    try {
        status = co_await m_model.client().chromeStatus();
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    if (!status) {
        setIsChromeRunning(false);
        setIsBrowserVisible(false);
        co_return;
    }
    setIsChromeRunning(status->running);
    setIsBrowserVisible(status->visible);
}

QCoro::Task<> ChatBrowserStatus::toggleBrowserVisibility()
{
    QPointer<ChatBrowserStatus> self(this);
    // Cleared first, so a toggle that succeeds leaves no message from an earlier one.
    setBrowserToggleError(std::nullopt);
    try {
        // The direction comes from the last status read, not from a fresh one.
        if (m_isBrowserVisible)
            co_await m_model.client().hideChrome();
        else
            co_await m_model.client().showChrome();
    } catch (const std::exception &error) {
        if (self)
            setBrowserToggleError(describeError(error));
    }
    // Runs after a failed toggle too, so the flags show what the engine reports rather than what
    // was asked for.
    if (self)
        co_await refreshChromeStatus();
}

} // namespace vantor
