#pragma once

#include "chat/transcript/CardActions.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace vantor {

class DaemonChatViewModel;

// What the chat screen hands to the approval and question cards it shows:
// actions that answer through the chat session model and report whether
// the engine took the answer, and checks that report a request answered
// while its answer is on its way or once it was taken. The checks announce
// a change whenever the model's messages change or an answer ends. An
// answer already on its way still ends when the model or this host is gone;
// it then counts as not taken.
class ChatCardHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    Q_PROPERTY(vantor::ApprovalAction *approvalAction READ approvalAction CONSTANT)
    Q_PROPERTY(vantor::ApprovalResolvedCheck *approvalResolvedCheck READ approvalResolvedCheck
                       CONSTANT)
    Q_PROPERTY(vantor::QuestionAction *questionAction READ questionAction CONSTANT)
    Q_PROPERTY(vantor::QuestionResolvedCheck *questionResolvedCheck READ questionResolvedCheck
                       CONSTANT)

public:
    explicit ChatCardHost(QObject *parent = nullptr);

    DaemonChatViewModel *viewModel() const { return m_model; }
    void setViewModel(DaemonChatViewModel *model);

    ApprovalAction *approvalAction() const { return m_approvalAction; }
    ApprovalResolvedCheck *approvalResolvedCheck() const { return m_approvalCheck; }
    QuestionAction *questionAction() const { return m_questionAction; }
    QuestionResolvedCheck *questionResolvedCheck() const { return m_questionCheck; }

Q_SIGNALS:
    void viewModelChanged();

private:
    void announce();

    QPointer<DaemonChatViewModel> m_model;
    ApprovalAction *m_approvalAction = nullptr;
    ApprovalResolvedCheck *m_approvalCheck = nullptr;
    QuestionAction *m_questionAction = nullptr;
    QuestionResolvedCheck *m_questionCheck = nullptr;
};

} // namespace vantor
