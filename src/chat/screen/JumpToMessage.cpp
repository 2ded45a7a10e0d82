/*
 * Brings the transcript page to a given message, asked for by the model's scroll anchor, a direct
 * call or an application notification. A message already in the model's list is scrolled to at
 * once; for another, its id is recorded as pending and a coroutine loads history until it arrives.
 * Scripts reach the page through scrollPage, which does nothing while no page is attached.
 */
#include "chat/screen/JumpToMessage.h"

#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/PaneTasks.h"
#include "chat/transcript/MessageNavigation.h"
#include "chat/transcript/MessageWebViewModel.h"
#include "platform/AppNotifications.h"

#include <QCoreApplication>
#include <QEvent>

namespace vantor {

namespace {

const QEvent::Type kScrollTriggerEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr auto kScrollToBottomAnchor = QLatin1StringView("_scroll-to-bottom");

// Loads history until the message is there; a failure ends the pending jump
// unless a newer jump replaced it meanwhile.
QCoro::Task<> completePendingJump(QPointer<DaemonChatViewModel> model, QPointer<JumpToMessage> jump,
                                  QString messageID)
{
    // The parameters are held by value in the coroutine, so the id and both guarded pointers
    // outlive the caller's scope across the wait.
    QCoro::Task<bool> loading = model->sessionWindows()->loadJumpTarget(messageID);
    bool loaded = false;
    try {
        loaded = co_await std::move(loading);
    } catch (const std::exception &error) {
        // An exception leaves loaded false, so it ends the jump just as a load that returns false
        // does.
        PaneTasks::logFailure("load a jump target", error);
    }
    // The model may have been destroyed during the wait; the guarded pointer is then null. The
    // jump object is checked separately below, as it can go on its own.
    if (!model)
        co_return;
    // If A is loading and the user jumps to B, A's failure finds B pending and leaves it alone.
    if (!loaded && model->sessionWindows()->pendingJumpMessageID() == messageID)
        model->sessionWindows()->setPendingJumpMessageID(std::nullopt);
    if (jump)
        Q_EMIT jump->pendingJumpLoadFinished(messageID, loaded);
}

} // namespace

JumpToMessage::JumpToMessage(DaemonChatViewModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

JumpToMessage::~JumpToMessage() = default;

void JumpToMessage::setWebViewModel(MessageWebViewModel *model)
{
    // A page given through setPage stays in place whatever web view model is set later.
    if (!m_pageFromTests)
        m_page = model ? std::make_shared<CoordinatorTranscriptPage>(model) : nullptr;
}

void JumpToMessage::setPage(std::shared_ptr<TranscriptPage> page)
{
    m_page = std::move(page);
    m_pageFromTests = true;
}

TranscriptPage *JumpToMessage::attachedPage() const
{
    return m_page && m_page->isAttached() ? m_page.get() : nullptr;
}

void JumpToMessage::setFollowsScrollTrigger(bool follows)
{
    // Dropping the old connection first keeps repeated calls from stacking handlers.
    disconnect(m_triggerConnection);
    if (!follows || !m_model)
        return;
    m_triggerConnection =
            connect(m_model, &DaemonChatViewModel::scrollTriggerChanged, this, [this] {
                // Several trigger changes before the event is delivered lead to one scroll, which
                // uses the anchor found at delivery.
                if (m_triggerPosted)
                    return;
                m_triggerPosted = true;
                // Low priority: behind the events already posted for this turn,
                // the messages pane's reactions among them.
                QCoreApplication::postEvent(this, new QEvent(kScrollTriggerEvent),
                                            Qt::LowEventPriority);
            });
}

bool JumpToMessage::event(QEvent *event)
{
    if (event->type() != kScrollTriggerEvent)
        return QObject::event(event);
    // Cleared before the handling, so a trigger raised during it posts a new event instead of
    // being lost.
    m_triggerPosted = false;
    handleScrollTrigger();
    return true;
}

void JumpToMessage::setAcceptsProcessCommands(bool accepts)
{
    m_acceptsProcessCommands = accepts;
    disconnect(m_notificationConnection);
    if (accepts)
        m_notificationConnection = connect(&platform::AppNotifications::shared(),
                                           &platform::AppNotifications::vdScrollToMessage, this,
                                           &JumpToMessage::handleScrollToMessage);
}

void JumpToMessage::handleScrollTrigger()
{
    if (!m_model)
        return;
    const std::optional<QString> anchor = m_model->takeScrollAnchor();
    // The bottom marker is not a message id, so no script is sent for it.
    if (!anchor || *anchor == kScrollToBottomAnchor)
        return;
    scrollPage(*anchor);
}

void JumpToMessage::jumpToMessage(const QString &messageID)
{
    if (messageID.isEmpty() || !m_model)
        return;
    for (const Message &message : m_model->messages()) {
        if (message.id == messageID) {
            scrollPage(messageID);
            return;
        }
    }
    // The id is recorded before the task starts, because the coroutine runs up to its first
    // suspension inside the call and later compares against this value.
    m_model->sessionWindows()->setPendingJumpMessageID(messageID);
    PaneTasks::start(completePendingJump(m_model, this, messageID), "complete a jump");
}

void JumpToMessage::scrollPage(const QString &messageID)
{
    if (TranscriptPage *page = attachedPage())
        page->callJS(TranscriptScripts::scrollToMessage(messageID));
}

void JumpToMessage::handleScrollToMessage(const QVariantMap &userInfo)
{
    if (const std::optional<QString> id = MessageNavigation::messageID(userInfo))
        jumpToMessage(*id);
}

} // namespace vantor
