#pragma once

#include "engine/computeruse/ConsequentialRisk.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

class ComputerUseRiskConfirmationServing;

enum class ComputerUseRiskConfirmationStatus {
    idle,
    loading,
    ready,
    submitting,
    allowed,
    denied,
    expired,
    failed,
    invalidated,
};
QString rawValue(ComputerUseRiskConfirmationStatus status);

enum class ComputerUseRiskTerminalDecision { allowed, denied };

// What the user is shown of one consequential action, carried exactly as the
// engine sent it; wording and formatting are the views' business.
struct ConsequentialRiskPresentation
{
    struct Summary
    {
        enum class Case { send, deleteObject, purchase };
        Case kind = Case::send;
        // send: destination kind and label; delete: object kind and label;
        // purchase: merchant and item labels.
        QString first;
        QString second;
        // purchase only.
        qint64 amountMinor = 0;
        QString currency;

        static Summary send(QString destinationKind, QString destinationLabel);
        static Summary deleteObject(QString objectKind, QString objectLabel);
        static Summary purchase(QString merchantLabel, QString itemLabel, qint64 amountMinor,
                                QString currency);
        bool operator==(const Summary &) const = default;
    };

    QString appName;
    ConsequentialRiskKindV1 kind = ConsequentialRiskKindV1::Send;
    Summary summary;

    // Throws invalidTaggedUnion when the detail of the intent's kind is absent.
    static ConsequentialRiskPresentation fromDetail(const ConsequentialRiskDetailV1 &detail);
    bool operator==(const ConsequentialRiskPresentation &) const = default;
};

// One confirmation of a consequential action the engine holds back: loads the
// intent's detail, checks it names the application the activity named, posts
// the user's allow or deny and records the outcome. Every outcome after
// creation is a status; a completion that finds the model no longer in the
// status it left changes nothing. Main thread only.
class ComputerUseRiskConfirmationViewModel : public QObject
{
    Q_OBJECT
    // rawValue of the status: "idle", "loading", ... "invalidated".
    Q_PROPERTY(QString status READ statusText NOTIFY statusChanged)
    Q_PROPERTY(bool canAllow READ canAllow NOTIFY statusChanged)
    Q_PROPERTY(bool canDeny READ canDeny NOTIFY statusChanged)
    Q_PROPERTY(bool hasPresentation READ hasPresentation NOTIFY presentationChanged)

public:
    using Status = ComputerUseRiskConfirmationStatus;
    using TerminalDecision = ComputerUseRiskTerminalDecision;

    // Checks the marker against `now` (read once) and the expected target;
    // throws ComputerUseRiskConfirmationWireError, and then no model exists.
    static std::unique_ptr<ComputerUseRiskConfirmationViewModel>
    create(ConsequentialRiskMarkerV1 marker, QString expectedTargetBundleID,
           QString expectedTargetAppName,
           std::shared_ptr<const ComputerUseRiskConfirmationServing> service,
           std::function<QDateTime()> now, QObject *parent = nullptr);

    const ConsequentialRiskMarkerV1 &marker() const { return m_marker; }
    const QString &expectedTargetBundleID() const { return m_expectedTargetBundleID; }
    const QString &expectedTargetAppName() const { return m_expectedTargetAppName; }
    Status status() const { return m_status; }
    QString statusText() const { return rawValue(m_status); }
    const std::optional<ConsequentialRiskPresentation> &presentation() const
    {
        return m_presentation;
    }
    bool hasPresentation() const { return m_presentation.has_value(); }
    const std::optional<TerminalDecision> &terminalDecision() const { return m_terminalDecision; }

    // The marker passes its rules against the clock now.
    bool isMarkerLive() const;
    bool canAllow() const;
    bool canDeny() const;

    // Never throw.
    QCoro::Task<> load();
    QCoro::Task<> allow();
    QCoro::Task<> deny();
    // Expires a confirmation whose marker lapsed. A decision being posted is
    // left to its reply (the route's own time-out bounds it); the check runs
    // again when the reply is handled.
    Q_INVOKABLE void expireIfNeeded();
    Q_INVOKABLE void invalidate();

Q_SIGNALS:
    void statusChanged();
    void presentationChanged();
    void terminalDecisionChanged();

private:
    ComputerUseRiskConfirmationViewModel(
            ConsequentialRiskMarkerV1 marker, QString bundleID, QString appName,
            std::shared_ptr<const ComputerUseRiskConfirmationServing> service,
            std::function<QDateTime()> now, QObject *parent);

    QCoro::Task<> submit(ConsequentialRiskDecisionRequestV1::Decision decision);
    void applyFailure(const std::exception_ptr &failure);
    void setStatus(Status status);
    void setPresentation(std::optional<ConsequentialRiskPresentation> presentation);
    void setTerminalDecision(TerminalDecision decision);

    ConsequentialRiskMarkerV1 m_marker;
    QString m_expectedTargetBundleID;
    QString m_expectedTargetAppName;
    Status m_status = Status::idle;
    std::optional<ConsequentialRiskPresentation> m_presentation;
    std::optional<TerminalDecision> m_terminalDecision;
    std::shared_ptr<const ComputerUseRiskConfirmationServing> m_service;
    std::function<QDateTime()> m_now;
};

} // namespace vantor
