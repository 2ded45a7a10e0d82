#pragma once

#include "chat/transcript/CardActions.h"

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QVariantMap>

namespace vantor {

// Sample requests for the design gallery's page of the approval and question
// cards (--gallery-cards), with an action that takes every answer after a
// short wait and checks that already report the "answered-…" requests, so
// that both the forms and "Response sent" can be seen.
class ChatCardSamples : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(vantor::ApprovalAction *approvalAction READ approvalAction CONSTANT)
    Q_PROPERTY(vantor::ApprovalResolvedCheck *approvalResolvedCheck READ approvalResolvedCheck
                       CONSTANT)
    Q_PROPERTY(vantor::QuestionAction *questionAction READ questionAction CONSTANT)
    Q_PROPERTY(vantor::QuestionResolvedCheck *questionResolvedCheck READ questionResolvedCheck
                       CONSTANT)

public:
    explicit ChatCardSamples(QObject *parent = nullptr);

    // "described" (a shell command with the agent's description),
    // "computer_use", "email" (details that open by themselves),
    // "fresh" (cannot be always allowed); an "answered-" prefix gives the
    // same request already answered.
    Q_INVOKABLE QVariantMap approval(const QString &name) const;
    // "multi" (several choices, a recommended option, "Other…"), "single"
    // (with a preview and a description) or "pair" (two questions); an
    // "answered-" prefix gives the same request already answered.
    Q_INVOKABLE QVariantMap question(const QString &name) const;

    ApprovalAction *approvalAction() const { return m_approvalAction; }
    ApprovalResolvedCheck *approvalResolvedCheck() const { return m_approvalCheck; }
    QuestionAction *questionAction() const { return m_questionAction; }
    QuestionResolvedCheck *questionResolvedCheck() const { return m_questionCheck; }

private:
    bool isAnswered(const QString &requestID) const;

    QSet<QString> m_answered;
    ApprovalAction *m_approvalAction = nullptr;
    ApprovalResolvedCheck *m_approvalCheck = nullptr;
    QuestionAction *m_questionAction = nullptr;
    QuestionResolvedCheck *m_questionCheck = nullptr;
};

} // namespace vantor
