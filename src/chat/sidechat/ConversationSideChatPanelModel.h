#pragma once

#include "core/Message.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

class ConversationSideChatState;
class DaemonChatViewModel;
class MessageWebViewModel;

// The side chat panel's logic: it keeps the panel's web transcript in step
// with the side chat state by patches, sends the composer's draft, answers
// the approval card and takes a handed-back question into an empty field.
// The view (ConversationSideChatPanel.qml) only draws it. GUI thread only;
// the chat screen owns the state, the chat model and the transcript model,
// which outlive the panel.
class ConversationSideChatPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
            vantor::ConversationSideChatState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(vantor::DaemonChatViewModel *chatModel READ chatModel WRITE setChatModel NOTIFY
                       chatModelChanged)
    Q_PROPERTY(vantor::MessageWebViewModel *webViewModel READ webViewModel WRITE setWebViewModel
                       NOTIFY webViewModelChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(QString selectionCountTitle READ selectionCountTitle NOTIFY stateAnchorsChanged)

public:
    explicit ConversationSideChatPanelModel(QObject *parent = nullptr);
    ~ConversationSideChatPanelModel() override;

    ConversationSideChatState *state() const { return m_state; }
    void setState(ConversationSideChatState *state);
    DaemonChatViewModel *chatModel() const { return m_chatModel; }
    void setChatModel(DaemonChatViewModel *model);
    MessageWebViewModel *webViewModel() const { return m_webViewModel; }
    void setWebViewModel(MessageWebViewModel *model);

    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft);
    // The trimmed draft is not empty (a running question shows stop instead).
    bool canSend() const;
    QString selectionCountTitle() const;

    // The panel came on screen: the transcript model takes the state's
    // records and streaming flag, and a ready page loads them.
    Q_INVOKABLE void appear();
    // Return and the send button: the trimmed draft goes to the state's
    // send, and the field empties at once. Nothing while a question runs.
    Q_INVOKABLE void sendDraft();
    // The approval card's decision ("allow" or "deny") for the request it
    // showed; the card goes when the engine accepted it and the state still
    // holds that request.
    Q_INVOKABLE void answerApproval(const QString &requestID, const QString &tool,
                                    const QString &args, const QString &decision);

Q_SIGNALS:
    void stateChanged();
    void chatModelChanged();
    void webViewModelChanged();
    void draftChanged();
    void canSendChanged();
    void stateAnchorsChanged();

private:
    void applyWebMessageChange();
    void applySendingChange();
    void takeRestoredDraft();
    void announceCanSend();

    QPointer<ConversationSideChatState> m_state;
    QPointer<DaemonChatViewModel> m_chatModel;
    QPointer<MessageWebViewModel> m_webViewModel;
    QList<QMetaObject::Connection> m_stateConnections;
    QString m_draft;
    bool m_canSend = false;
    bool m_appeared = false;
    // The records the page was last brought to.
    QList<Message> m_shownMessages;
};

} // namespace vantor
