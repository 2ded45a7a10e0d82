#pragma once

#include "chat/transcript/CardActions.h"
#include "chat/transcript/RequestCardModel.h"
#include "core/ApprovalArguments.h"
#include "core/Message.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace vantor {

// The decisions of the approval card (ApprovalCardView.qml): its words, what
// it reveals of the call, the three decisions with their one-submission
// guard, and whether it shows its buttons or "Response sent".
//
// A description the agent wrote never stands in for what will run: whenever
// there is one, the raw command is shown with it, in a disclosure that is
// open from the start. The e-mail tools' details open the same way. The
// user may close it.
//
// After a decision the card shows "Response sent" while the action runs.
// Then the buttons come back unless the engine took the answer or the check
// reports the request answered. GUI thread only.
class ApprovalCardModel : public vantor::RequestCardModel
{
    Q_OBJECT
    QML_ELEMENT

    // The request, in its JSON form ("requestID", "tool", "args", "flags").
    Q_PROPERTY(QVariantMap info READ infoValue WRITE setInfoValue NOTIFY infoChanged)
    Q_PROPERTY(QString agentName READ agentName WRITE setAgentName NOTIFY infoChanged)
    Q_PROPERTY(vantor::ApprovalAction *approvalAction READ approvalAction WRITE setApprovalAction
                       NOTIFY approvalActionChanged)
    Q_PROPERTY(vantor::ApprovalResolvedCheck *resolvedCheck READ resolvedCheck WRITE
                       setResolvedCheck NOTIFY resolvedCheckChanged)

    Q_PROPERTY(QString requestID READ requestID NOTIFY infoChanged)
    Q_PROPERTY(QString header READ header NOTIFY infoChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY infoChanged)
    Q_PROPERTY(QString toolName READ toolName NOTIFY infoChanged)
    Q_PROPERTY(QString displayLabel READ displayLabel NOTIFY infoChanged)
    Q_PROPERTY(bool showsDisclosure READ showsDisclosure NOTIFY infoChanged)
    Q_PROPERTY(QString disclosureLabel READ disclosureLabel NOTIFY infoChanged)
    Q_PROPERTY(QString command READ command NOTIFY infoChanged)
    Q_PROPERTY(QString denyLabel READ denyLabel NOTIFY infoChanged)
    Q_PROPERTY(QString allowOnceLabel READ allowOnceLabel NOTIFY infoChanged)
    Q_PROPERTY(QString alwaysAllowLabel READ alwaysAllowLabel NOTIFY infoChanged)
    Q_PROPERTY(bool alwaysAllowDisabled READ alwaysAllowDisabled NOTIFY infoChanged)
    Q_PROPERTY(QString alwaysAllowDisabledHelp READ alwaysAllowDisabledHelp CONSTANT)
    Q_PROPERTY(bool isCommandExpanded READ isCommandExpanded WRITE setCommandExpanded NOTIFY
                       commandExpandedChanged)

public:
    static constexpr auto denyDecision = "deny";
    static constexpr auto allowDecision = "allow";
    static constexpr auto alwaysAllowDecision = "always_allow";

    explicit ApprovalCardModel(QObject *parent = nullptr);

    void setInfo(const ApprovalInfo &info);
    const ApprovalInfo &info() const { return m_info; }
    QVariantMap infoValue() const;
    void setInfoValue(const QVariantMap &value);
    QString agentName() const { return m_agentName; }
    void setAgentName(const QString &name);
    ApprovalAction *approvalAction() const { return m_action; }
    void setApprovalAction(ApprovalAction *action);
    ApprovalResolvedCheck *resolvedCheck() const
    {
        return static_cast<ApprovalResolvedCheck *>(check());
    }
    void setResolvedCheck(ApprovalResolvedCheck *check);

    QString requestID() const { return m_info.requestID; }
    QString header() const;
    QString detail() const;
    QString toolName() const { return m_info.tool; }
    // The agent's description when it gave one, else the command itself.
    QString displayLabel() const;
    bool showsDisclosure() const;
    QString disclosureLabel() const;
    // What the disclosure holds: the raw command or the details.
    QString command() const;
    QString denyLabel() const;
    QString allowOnceLabel() const;
    QString alwaysAllowLabel() const;
    bool alwaysAllowDisabled() const { return m_info.isAlwaysAllowDisabled(); }
    static QString alwaysAllowDisabledHelp();

    bool isCommandExpanded() const { return m_commandExpanded; }
    void setCommandExpanded(bool expanded);

    // One click on a decision. Ignored (false) while a decision is in
    // flight, for an unknown decision, and for "always_allow" when the
    // request cannot be saved so. Otherwise hands it to the action (true).
    Q_INVOKABLE bool decide(const QString &decision);

Q_SIGNALS:
    void infoChanged();
    void approvalActionChanged();
    void commandExpandedChanged();
    // A decision was handed to the action, and later its result.
    void decisionStarted(const QString &decision);
    void decisionFinished(const QString &decision, bool taken);

protected:
    QString currentRequestID() const override { return m_info.requestID; }

private:
    friend struct ApprovalCardTask;
    void finishDecision(const QString &decision, bool taken);

    ApprovalInfo m_info;
    QString m_agentName;
    QPointer<ApprovalAction> m_action;
    ParsedApprovalArgs m_parsed;
    bool m_commandExpanded = false;
};

} // namespace vantor
