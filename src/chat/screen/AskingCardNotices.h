#pragma once

#include "core/Message.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vantor {

class DaemonChatViewModel;

// What a card that asks the user (an approval, a question) says to a screen
// reader as it comes, in the words the native cards announce themselves
// with: who wants to run what, and the tool and its command; the questions
// with their headers. For the web transcript, whose page a screen reader
// does not hear change: the chat screen reads the cards out from the model's
// messages. Each request is told once in the process, also when the chat
// screen and its notices are made anew (a new task opened while an
// answered card's conversation is still the model's); one already answered
// is not told. GUI thread only.
class AskingCardNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::DaemonChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    // Off while the native transcript shows: its cards tell themselves.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit AskingCardNotices(QObject *parent = nullptr);

    DaemonChatViewModel *viewModel() const { return m_model; }
    void setViewModel(DaemonChatViewModel *model);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The words of each card among `messages` that asks and has not been
    // told (its request id not in `told`, which takes it) nor answered.
    static QStringList newlyAsked(const QList<Message> &messages,
                                  const QSet<QString> &answeredApprovals,
                                  const QSet<QString> &answeredQuestions, QSet<QString> &told);
    // What a card says as it comes.
    static QString approvalWords(const ApprovalInfo &approval, const QString &agentName);
    static QString questionWords(const QuestionInfo &question);

Q_SIGNALS:
    void viewModelChanged();
    void activeChanged();
    // A card that asks has come: its words, for the announcer.
    void asked(const QString &words);

private:
    void check();

    QPointer<DaemonChatViewModel> m_model;
    bool m_active = true;
};

} // namespace vantor
