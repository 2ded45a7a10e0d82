#pragma once

#include "chat/screen/TranscriptPage.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace vantor {

class DaemonChatViewModel;
class MessageWebViewModel;

// The chat screen's jumps to one message of the transcript: the model's
// one-shot scroll anchor (in-conversation search), the outline's
// "vdScrollToMessage" and the inspector's jump. A message that is not loaded
// yet becomes the model's pending jump while earlier history loads; the
// messages pane completes it when the page of history holding it arrives.
// GUI thread only.
class JumpToMessage : public QObject
{
    Q_OBJECT

public:
    explicit JumpToMessage(DaemonChatViewModel *model, QObject *parent = nullptr);
    ~JumpToMessage() override;

    // The transcript page model in use (the host's, else the screen's own).
    void setWebViewModel(MessageWebViewModel *model);
    // Tests hand in a page that records its calls.
    void setPage(std::shared_ptr<TranscriptPage> page);

    // Every change of the model's scrollTrigger runs handleScrollTrigger
    // later in the same turn of the event loop, after the messages pane's
    // reactions to changes made together with it: a full reload that takes
    // the anchor scrolls there itself, and this reaction then finds none.
    void setFollowsScrollTrigger(bool follows);
    // Only the screen created with acceptsProcessCommands obeys the outline's
    // "vdScrollToMessage".
    void setAcceptsProcessCommands(bool accepts);
    bool acceptsProcessCommands() const { return m_acceptsProcessCommands; }

    void handleScrollTrigger();
    void jumpToMessage(const QString &messageID);
    void scrollPage(const QString &messageID);
    // "vdScrollToMessage": a text "messageID" jumps; any other shape is
    // ignored.
    void handleScrollToMessage(const QVariantMap &userInfo);

Q_SIGNALS:
    // A pending jump's history load answered (for tests and diagnostics).
    void pendingJumpLoadFinished(const QString &messageID, bool loaded);

protected:
    bool event(QEvent *event) override;

private:
    TranscriptPage *attachedPage() const;

    QPointer<DaemonChatViewModel> m_model;
    std::shared_ptr<TranscriptPage> m_page;
    bool m_pageFromTests = false;
    bool m_acceptsProcessCommands = false;
    bool m_triggerPosted = false;
    QMetaObject::Connection m_triggerConnection;
    QMetaObject::Connection m_notificationConnection;
};

} // namespace vantor
