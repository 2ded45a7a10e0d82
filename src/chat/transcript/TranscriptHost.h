#pragma once

#include "chat/transcript/MessageWebViewModel.h"
#include "core/Message.h"

#include <QObject>

#include <optional>

namespace vantor {

// The least the chat screen needs of a transcript until it exists: owns one
// MessageWebViewModel, patches its page from a conversation's messages with
// the message-list update planner, re-announces the page's reports and runs
// the resync commands when the transcript is shown. GUI thread only.
class TranscriptHost : public QObject
{
    Q_OBJECT

public:
    explicit TranscriptHost(platform::Clock &clock = platform::Clock::system(),
                            QObject *parent = nullptr);

    // A MessageWebView item over this model shows the page.
    MessageWebViewModel &model() { return *m_model; }

    // Brings the page to `messages` (oldest first): a full reload, appends,
    // updates or a prepend, as the planner decides. `sessionLoadGeneration`
    // is the conversation's; a changed one always reloads in full.
    void showMessages(const QList<Message> &messages, qint64 sessionLoadGeneration,
                      const std::optional<QString> &scrollTarget = std::nullopt,
                      bool forceFullReload = false);

    // The message pane is shown again: theme, full reload, repaint and the
    // two flags, when the page is ready.
    void resync(bool isStreaming, bool showsProcessingIndicator);

    // The owner's retry of a failed page.
    void retry();
    // Signing out (also on vdSignOut): the view goes, the transcript is
    // emptied.
    void tearDown();

    // The transcript's theme for the application's current appearance.
    void rebuildTheme();

Q_SIGNALS:
    // The page rendered a full reload; -1 when it gave no generation.
    void rendered(qint64 generation);
    void documentLoadFailureChanged(bool failed);
    void ready();

private:
    MessageWebViewModel *m_model;
    std::optional<qint64> m_shownGeneration;
};

} // namespace vantor
