#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <utility>

namespace vantor {

// What the approval and question cards are handed by the view that hosts
// them. A card never talks to the engine: it passes its decision to an
// action and learns from a check whether its request still needs an answer.
// The host sets the callables from C++; QML only passes the objects along.

// Answers one tool-approval request. The handler gets the request id and
// the decision ("deny", "allow" or "always_allow") and reports whether the
// engine took it. A handler that throws counts as not taken.
class ApprovalAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Installed by the host from C++")

public:
    using Handler = std::function<QCoro::Task<bool>(QString requestID, QString decision)>;

    explicit ApprovalAction(Handler handler = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }
    const Handler &handler() const { return m_handler; }

private:
    Handler m_handler;
};

// One question's answer as the engine takes it: the question's id and the
// values chosen or typed.
using QuestionAnswerList = QList<std::pair<QString, QStringList>>;

// Answers one question request: the request id, the action ("answer") and
// one entry per question. Reports whether the engine took the answer.
class QuestionAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Installed by the host from C++")

public:
    using Handler = std::function<QCoro::Task<bool>(QString requestID, QString action,
                                                    QuestionAnswerList answers)>;

    explicit QuestionAction(Handler handler = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }
    const Handler &handler() const { return m_handler; }

private:
    Handler m_handler;
};

// Tells whether a request needs no answer from a card any more (answered,
// or an answer on its way). The host emits `changed` whenever the answer
// may differ; the cards then ask again.
class RequestResolvedCheck : public QObject
{
    Q_OBJECT

public:
    using Checker = std::function<bool(const QString &requestID)>;

    explicit RequestResolvedCheck(Checker checker = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_checker(std::move(checker))
    {
    }
    bool isResolved(const QString &requestID) const { return m_checker && m_checker(requestID); }

Q_SIGNALS:
    void changed();

private:
    Checker m_checker;
};

class ApprovalResolvedCheck : public RequestResolvedCheck
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Installed by the host from C++")

public:
    using RequestResolvedCheck::RequestResolvedCheck;
};

class QuestionResolvedCheck : public RequestResolvedCheck
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Installed by the host from C++")

public:
    using RequestResolvedCheck::RequestResolvedCheck;
};

} // namespace vantor
