#pragma once

#include "chat/screen/QueueNoticeRows.h"
#include "chat/screen/QueueNoticeTexts.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <qcorotask.h>

namespace vantor {

class DaemonChatViewModel;

// What the queue notices above the composer show for the conversation on
// screen, followed as the chat session model changes, and the actions of a
// queued draft's row.
//
// externalMessages: the channel messages waiting for the current session, in
//   store order (QueueExternalMessageModel).
// queuedDrafts: the drafts queued under the conversation's scope key, in
//   queue order (QueuedDraftListModel).
// Both change row by row as the queues change, never by a reset.
// texts: the notices' texts in the locale's language, read when the lists
//   change (see QueueNoticeTexts).
class QueueNoticeFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("chat/model/DaemonChatViewModel.h")
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(vantor::QueueExternalMessageModel *externalMessages READ externalMessages CONSTANT)
    Q_PROPERTY(vantor::QueuedDraftListModel *queuedDrafts READ queuedDrafts CONSTANT)
    Q_PROPERTY(vantor::QueueNoticeTexts texts READ texts NOTIFY textsChanged)

public:
    explicit QueueNoticeFeed(QObject *parent = nullptr);

    DaemonChatViewModel *viewModel() const;
    void setViewModel(DaemonChatViewModel *viewModel);
    QueueExternalMessageModel *externalMessages() { return &m_externalMessages; }
    QueuedDraftListModel *queuedDrafts() { return &m_queuedDrafts; }
    QueueNoticeTexts texts() const { return m_texts; }

    // The row's edit: takes the draft out of the queue and, unless the engine
    // already had it, puts it back into the composer. Runs as a task of its
    // own; the row goes with the draft.
    Q_INVOKABLE void editDraft(const QString &draftID);
    // The row's remove: drops the draft from the queue and retracts it.
    Q_INVOKABLE void retractDraft(const QString &draftID);
    // The pop-queue flag for a screen with this feed's drafts.
    Q_INVOKABLE void syncComposerKeyState(bool ownsComposerKeyState, bool composerFocused) const;

    // The same actions, awaitable (tests).
    static QCoro::Task<> editDraftTask(QPointer<DaemonChatViewModel> model, QString draftID);
    static QCoro::Task<> retractDraftTask(QPointer<DaemonChatViewModel> model, QString draftID);

Q_SIGNALS:
    void viewModelChanged();
    void textsChanged();

private:
    void refreshExternal();
    void refreshDrafts();
    void refreshTexts();

    QPointer<DaemonChatViewModel> m_viewModel;
    QueueExternalMessageModel m_externalMessages;
    QueuedDraftListModel m_queuedDrafts;
    QueueNoticeTexts m_texts;
};

} // namespace vantor
