#pragma once

#include "chat/model/ObservedProperty.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The automation browser as the chat screen shows it, one per chat session
// model, which owns it: whether it runs and whether its window shows (read
// from the engine; an unreadable status shows neither), and why the last
// toggle of its window failed.
//
// Who calls it: the browser pill and tests through the model's
// browserStatus(); the model refreshes it when a turn uses a browser tool.
// It reaches the engine through the model's client.
class ChatBrowserStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isBrowserVisible READ isBrowserVisible NOTIFY isBrowserVisibleChanged)
    Q_PROPERTY(bool isChromeRunning READ isChromeRunning NOTIFY isChromeRunningChanged)

public:
    using OptionalString = std::optional<QString>;

    explicit ChatBrowserStatus(DaemonChatViewModel &model);
    ~ChatBrowserStatus() override;

    VD_OBSERVED(ChatBrowserStatus, bool, isBrowserVisible, IsBrowserVisible) = false;
    VD_OBSERVED(ChatBrowserStatus, bool, isChromeRunning, IsChromeRunning) = false;
    VD_OBSERVED(ChatBrowserStatus, OptionalString, browserToggleError, BrowserToggleError);

public:
    QCoro::Task<> refreshChromeStatus();
    // Shows or hides the browser's window, then reads the status again.
    QCoro::Task<> toggleBrowserVisibility();

Q_SIGNALS:
    void isBrowserVisibleChanged();
    void isChromeRunningChanged();
    void browserToggleErrorChanged();

private:
    DaemonChatViewModel &m_model;
};

} // namespace vantor
