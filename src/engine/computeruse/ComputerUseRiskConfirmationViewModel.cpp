/*
 * Drives one risk confirmation from a marker to the user's recorded answer. create() checks the
 * marker, load() fetches the announced intent and publishes its presentation, and allow() or
 * deny() posts the answer through submit(). The status is the shared guard: each operation sets it
 * before waiting on the service and, on resuming, drops its result if the status has changed
 * meanwhile. Marker expiry is read from the injected clock on demand, so nothing here moves to
 * expired until an operation or expireIfNeeded() looks.
 */
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"

#include "engine/computeruse/ComputerUseRiskConfirmationServing.h"
#include "engine/computeruse/RiskConfirmationErrors.h"

#include <QPointer>

namespace vantor {

namespace {

using RiskWireError = ComputerUseRiskConfirmationWireError;
using ServiceError = ComputerUseRiskConfirmationServiceError;
using Decision = ConsequentialRiskDecisionRequestV1::Decision;

// The intent is gone or past its time: the engine will not act on it.
bool isExpiryFailure(const std::exception_ptr &failure)
{
    // Rethrowing is how the stored exception's type is recovered. The pointer must not be null;
    // both callers of applyFailure reach it only after a catch block has filled it.
    try {
        std::rethrow_exception(failure);
    } catch (const ServiceError &error) {
        return error.kind() == ServiceError::Kind::IntentUnavailable
                || error.kind() == ServiceError::Kind::IntentExpired;
    } catch (const RiskWireError &error) {
        return error.kind() == RiskWireError::Kind::Expired;
    } catch (...) {
        return false;
    }
}

} // namespace

QString rawValue(ComputerUseRiskConfirmationStatus status)
{
    switch (status) {
    case ComputerUseRiskConfirmationStatus::idle:
        return QStringLiteral("idle");
    case ComputerUseRiskConfirmationStatus::loading:
        return QStringLiteral("loading");
    case ComputerUseRiskConfirmationStatus::ready:
        return QStringLiteral("ready");
    case ComputerUseRiskConfirmationStatus::submitting:
        return QStringLiteral("submitting");
    case ComputerUseRiskConfirmationStatus::allowed:
        return QStringLiteral("allowed");
    case ComputerUseRiskConfirmationStatus::denied:
        return QStringLiteral("denied");
    case ComputerUseRiskConfirmationStatus::expired:
        return QStringLiteral("expired");
    case ComputerUseRiskConfirmationStatus::failed:
        return QStringLiteral("failed");
    case ComputerUseRiskConfirmationStatus::invalidated:
        return QStringLiteral("invalidated");
    }
    return {};
}

// ---- Presentation

using Summary = ConsequentialRiskPresentation::Summary;

// The summary kinds share one set of fields. Only a purchase carries an amount and a currency; the
// other two leave them at 0 and empty.
Summary Summary::send(QString destinationKind, QString destinationLabel)
{
    return {Case::send, std::move(destinationKind), std::move(destinationLabel), 0, {}};
}

Summary Summary::deleteObject(QString objectKind, QString objectLabel)
{
    return {Case::deleteObject, std::move(objectKind), std::move(objectLabel), 0, {}};
}

Summary Summary::purchase(QString merchantLabel, QString itemLabel, qint64 amountMinor,
                          QString currency)
{
    return {Case::purchase, std::move(merchantLabel), std::move(itemLabel), amountMinor,
            std::move(currency)};
}

// The kind selects which optional detail is read, and a kind whose own detail is absent throws.
// The caller therefore gets either a complete presentation or none.
ConsequentialRiskPresentation
ConsequentialRiskPresentation::fromDetail(const ConsequentialRiskDetailV1 &detail)
{
    ConsequentialRiskPresentation presentation;
    presentation.appName = detail.target.appName;
    presentation.kind = detail.kind;
    switch (detail.kind) {
    case ConsequentialRiskKindV1::Send:
        if (!detail.sendDetail)
            throw RiskWireError::invalidTaggedUnion();
        presentation.summary = Summary::send(detail.sendDetail->destinationKind,
                                             detail.sendDetail->destinationLabel);
        break;
    case ConsequentialRiskKindV1::Delete:
        if (!detail.deleteDetail)
            throw RiskWireError::invalidTaggedUnion();
        presentation.summary = Summary::deleteObject(detail.deleteDetail->objectKind,
                                                     detail.deleteDetail->objectLabel);
        break;
    case ConsequentialRiskKindV1::Purchase:
        if (!detail.purchaseDetail)
            throw RiskWireError::invalidTaggedUnion();
        presentation.summary = Summary::purchase(
                detail.purchaseDetail->merchantLabel, detail.purchaseDetail->itemLabel,
                detail.purchaseDetail->amountMinor, detail.purchaseDetail->currency);
        break;
    }
    return presentation;
}

// ---- Creation

std::unique_ptr<ComputerUseRiskConfirmationViewModel> ComputerUseRiskConfirmationViewModel::create(
        ConsequentialRiskMarkerV1 marker, QString expectedTargetBundleID,
        QString expectedTargetAppName,
        std::shared_ptr<const ComputerUseRiskConfirmationServing> service,
        std::function<QDateTime()> now, QObject *parent)
{
    const QDateTime at = now();
    // Throws for a marker that does not validate at this moment, so no view model starts out with
    // one. Later checks read the clock again.
    marker.validate(at);
    if (expectedTargetBundleID.isEmpty() || expectedTargetAppName.isEmpty())
        throw RiskWireError::invalidField(QStringLiteral("activity.target_bundle_id/target_app_name"));
    return std::unique_ptr<ComputerUseRiskConfirmationViewModel>(
            new ComputerUseRiskConfirmationViewModel(
                    std::move(marker), std::move(expectedTargetBundleID),
                    std::move(expectedTargetAppName), std::move(service), std::move(now), parent));
}

ComputerUseRiskConfirmationViewModel::ComputerUseRiskConfirmationViewModel(
        ConsequentialRiskMarkerV1 marker, QString bundleID, QString appName,
        std::shared_ptr<const ComputerUseRiskConfirmationServing> service,
        std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_marker(std::move(marker))
    , m_expectedTargetBundleID(std::move(bundleID))
    , m_expectedTargetAppName(std::move(appName))
    , m_service(std::move(service))
    , m_now(std::move(now))
{
}

// ---- Reading

bool ComputerUseRiskConfirmationViewModel::isMarkerLive() const
{
    // Liveness is computed afresh on each call and no signal announces a change. Two calls in a
    // row can differ when the expiry falls between them.
    try {
        m_marker.validate(m_now());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool ComputerUseRiskConfirmationViewModel::canAllow() const
{
    // Ready is reached only after the fetched detail has been validated and matched against the
    // expected target, so nothing can be allowed before its details were available to show.
    return m_status == Status::ready && isMarkerLive();
}

bool ComputerUseRiskConfirmationViewModel::canDeny() const
{
    // Refusing is always safe, so details that could not be had or checked
    // (failed) never leave the person without a way to say no; a failed
    // deny can be sent again.
    return !m_terminalDecision
            && (m_status == Status::idle || m_status == Status::loading
                || m_status == Status::ready || m_status == Status::failed)
            && isMarkerLive();
}

// ---- Operations

void ComputerUseRiskConfirmationViewModel::expireIfNeeded()
{
    // A post in flight is left alone, since its reply decides the outcome. A recorded decision is
    // likewise not replaced by expiry.
    if (m_terminalDecision || m_status == Status::submitting || isMarkerLive())
        return;
    // The presentation goes before the status changes, so a statusChanged handler does not find
    // old details beside the expired status.
    setPresentation(std::nullopt);
    setStatus(Status::expired);
}

// Also cuts off a running load() or submit(): the changed status makes them discard their result
// on resuming. A decision already posted is not recalled. After a recorded decision only the
// presentation is cleared, and the allowed or denied status stays.
void ComputerUseRiskConfirmationViewModel::invalidate()
{
    setPresentation(std::nullopt);
    if (!m_terminalDecision && m_status != Status::invalidated)
        setStatus(Status::invalidated);
}

QCoro::Task<> ComputerUseRiskConfirmationViewModel::load()
{
    // Only the first call from idle fetches. A failed load cannot be repeated on this object;
    // denying is what remains possible.
    if (m_status != Status::idle)
        co_return;
    expireIfNeeded();
    if (m_status != Status::idle)
        co_return;
    setStatus(Status::loading);

    // The object may be destroyed while the coroutine is suspended, so its members may be touched
    // afterwards only once this pointer proves non-null. The copied shared pointer keeps the
    // service alive for the whole call.
    QPointer<ComputerUseRiskConfirmationViewModel> self(this);
    std::shared_ptr<const ComputerUseRiskConfirmationServing> service = m_service;
    std::optional<ConsequentialRiskDetailV1> detail;
    std::exception_ptr failure;
    try {
        QCoro::Task<ConsequentialRiskDetailV1> fetch = service->fetchRiskIntent(m_marker, m_now());
        detail = co_await std::move(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first because the other two conditions read members. A deny() made
    // while loading has already moved the status on, so a detail arriving late is ignored and
    // cannot bring back ready.
    if (!self || m_status != Status::loading || m_terminalDecision)
        co_return;
    if (detail) {
        try {
            // The clock is read again because the marker may have expired during the fetch.
            detail->validate(m_now(), m_marker);
            // Both the bundle id and the name must equal what the caller expected; one difference,
            // even in letter case, ends in failed instead of ready.
            if (detail->target.bundleID != m_expectedTargetBundleID
                || detail->target.appName != m_expectedTargetAppName)
                throw RiskWireError::markerMismatch();
            // Built before anything is published, because fromDetail can throw. Setting it before
            // ready lets a statusChanged handler find the details in place.
            ConsequentialRiskPresentation presentation =
                    ConsequentialRiskPresentation::fromDetail(*detail);
            setPresentation(std::move(presentation));
            setStatus(Status::ready);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    applyFailure(failure);
}

QCoro::Task<> ComputerUseRiskConfirmationViewModel::allow()
{
    // Expiry is applied first so that a late click shows as expired instead of being silently
    // ignored.
    expireIfNeeded();
    if (m_status != Status::ready || !isMarkerLive() || m_terminalDecision)
        co_return;
    QCoro::Task<> posting = submit(Decision::Allow);
    co_await std::move(posting);
}

QCoro::Task<> ComputerUseRiskConfirmationViewModel::deny()
{
    expireIfNeeded();
    // Unlike allow(), this needs no loaded details: idle, loading and failed are accepted too, as
    // long as the marker is live.
    if (!canDeny() || m_terminalDecision)
        co_return;
    QCoro::Task<> posting = submit(Decision::Deny);
    co_await std::move(posting);
}

QCoro::Task<> ComputerUseRiskConfirmationViewModel::submit(Decision decision)
{
    // Set before the post starts, so a second allow() or deny() made during the wait fails its
    // status check and no second answer is sent.
    setStatus(Status::submitting);
    QPointer<ComputerUseRiskConfirmationViewModel> self(this);
    std::shared_ptr<const ComputerUseRiskConfirmationServing> service = m_service;
    std::optional<ConsequentialRiskDecisionResponseV1> response;
    std::exception_ptr failure;
    try {
        // The clock itself is passed, not a time, so that the service can read it when the reply
        // arrives.
        QCoro::Task<ConsequentialRiskDecisionResponseV1> post =
                service->submitRiskDecision(m_marker.intentID, decision, m_now);
        response = co_await std::move(post);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_status != Status::submitting || m_terminalDecision)
        co_return;
    if (response) {
        try {
            // A reply counts only if it validates for this intent and this decision; otherwise
            // nothing is recorded and the failure path runs.
            response->validate(m_marker.intentID, decision, m_now());
            setPresentation(std::nullopt);
            const TerminalDecision terminal = decision == Decision::Allow
                    ? TerminalDecision::allowed
                    : TerminalDecision::denied;
            // Recorded before the status changes, so handlers of statusChanged already see the
            // decision.
            setTerminalDecision(terminal);
            setStatus(terminal == TerminalDecision::allowed ? Status::allowed : Status::denied);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    applyFailure(failure);
}

void ComputerUseRiskConfirmationViewModel::applyFailure(const std::exception_ptr &failure)
{
    setPresentation(std::nullopt);
    // The marker is checked as well as the error: a network failure reported after the marker ran
    // out gives expired, while the same failure with a live marker gives failed, from which deny()
    // can be tried again.
    setStatus(isExpiryFailure(failure) || !isMarkerLive() ? Status::expired : Status::failed);
}

// ---- Observed state

void ComputerUseRiskConfirmationViewModel::setStatus(Status status)
{
    // Setting the same value emits nothing, so handlers run only on real changes.
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void ComputerUseRiskConfirmationViewModel::setPresentation(
        std::optional<ConsequentialRiskPresentation> presentation)
{
    if (m_presentation == presentation)
        return;
    m_presentation = std::move(presentation);
    Q_EMIT presentationChanged();
}

void ComputerUseRiskConfirmationViewModel::setTerminalDecision(TerminalDecision decision)
{
    // While no decision is set the comparison is false, so the first one is stored and announced.
    if (m_terminalDecision == decision)
        return;
    m_terminalDecision = decision;
    Q_EMIT terminalDecisionChanged();
}

} // namespace vantor
