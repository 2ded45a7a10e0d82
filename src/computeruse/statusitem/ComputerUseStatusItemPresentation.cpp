/*
 * Turns one activity snapshot into the short texts shown for it. make() rejects snapshots with
 * nothing to show and fixes the source, app, action and mode labels at that moment; title() and
 * detail() later build their sentences from those labels, the kept activity and the degraded flag.
 * qtTrId returns the id itself when no translation is found, so the English ids double as fallback
 * text.
 */
#include "computeruse/statusitem/ComputerUseStatusItemPresentation.h"

#include "computeruse/runtime/ComputerUsePointerHighlighter.h"

namespace vantor {

std::optional<ComputerUseStatusItemPresentation>
ComputerUseStatusItemPresentation::make(const ComputerUseActivityPresentation &activityPresentation)
{
    using Case = ComputerUseActivityPresentation::Case;
    // The second test also covers a degraded feed with no last activity, and it makes the
    // dereference below valid.
    if (activityPresentation.kind == Case::idle || !activityPresentation.activity)
        return std::nullopt;
    const ComputerUseActivity &a = *activityPresentation.activity;
    ComputerUseStatusItemPresentation p;
    p.activity = a;
    p.isDegraded = activityPresentation.kind == Case::degraded;
    // A label that is present but empty counts as missing and gives way to the kind's label.
    p.source = a.sourceLabel && !a.sourceLabel->isEmpty() ? *a.sourceLabel
                                                          : sourceKindLabel(a.sourceKind);
    if (a.targetBundleId && !a.targetBundleId->isEmpty())
        p.targetBundleID = *a.targetBundleId;
    //% "Unknown app"
    p.targetApp = a.targetAppName && !a.targetAppName->isEmpty() ? *a.targetAppName
                                                                 : qtTrId("Unknown app");
    p.action = actionKindLabel(a.actionKind);
    p.mode = executionLaneLabel(a.executionLane, a.foregroundFallback.value_or(false));
    return p;
}

QString ComputerUseStatusItemPresentation::separator()
{
    return QStringLiteral(" \u00B7 ");
}

QString ComputerUseStatusItemPresentation::title() const
{
    using Lease = ComputerUseLeaseState::Case;
    // Tested before the lease state, which may be out of date once the feed is interrupted.
    if (isDegraded)
        //% "Computer Use interrupted"
        return qtTrId("Computer Use interrupted");
    switch (activity.leaseState.value()) {
    case Lease::RequestingApproval:
        //% "Waiting for approval"
        return qtTrId("Waiting for approval");
    case Lease::Active:
        //% "Vantor is controlling this computer"
        return qtTrId("Vantor is controlling this computer");
    case Lease::Paused:
        //% "Computer Use paused"
        return qtTrId("Computer Use paused");
    case Lease::Stopping:
        //% "Stopping Computer Use…"
        return qtTrId("Stopping Computer Use…");
    // Listed without a default branch, so the compiler can warn when a new lease state is not
    // handled here.
    case Lease::Terminal:
    case Lease::Unknown:
        break;
    }
    //% "Computer Use is active"
    return qtTrId("Computer Use is active");
}

QString ComputerUseStatusItemPresentation::detail() const
{
    if (isDegraded)
        //% "Computer Use connection interrupted"
        return qtTrId("Computer Use connection interrupted") + separator() + mode;
    // arg() runs before mode is appended, so a percent sequence in mode is left alone. An active
    // lease on "Editor" with no lane gives "Vantor is controlling Editor · Foreground"; a paused
    // one gives "Computer Use paused · Editor · Foreground".
    if (activity.leaseState.rawValue() == u"active")
        //% "Vantor is controlling %1"
        return qtTrId("Vantor is controlling %1").arg(targetApp) + separator() + mode;
    return title() + separator() + targetApp + separator() + mode;
}

QString
ComputerUseStatusItemPresentation::sourceKindLabel(const std::optional<ComputerUseSourceKind> &kind)
{
    using Source = ComputerUseSourceKind::Case;
    if (!kind)
        //% "Unknown source"
        return qtTrId("Unknown source");
    switch (kind->value()) {
    case Source::Dadeziz:
        //% "Dadeziz"
        return qtTrId("Dadeziz");
    case Source::Slack:
        return QStringLiteral("Slack");
    case Source::Wechat:
        return QStringLiteral("WeChat");
    case Source::Mobile:
        //% "Mobile"
        return qtTrId("Mobile");
    case Source::Background:
        //% "Background"
        return qtTrId("Background");
    case Source::Unknown:
        break;
    }
    // An unrecognised kind shows its wire text; "Unknown source" is kept for an absent kind.
    return kind->rawValue();
}

QString
ComputerUseStatusItemPresentation::actionKindLabel(const std::optional<ComputerUseActionKind> &kind)
{
    return computerUseActionLabel(kind);
}

QString ComputerUseStatusItemPresentation::executionLaneLabel(
        const std::optional<ComputerUseExecutionLane> &lane, bool foregroundFallback)
{
    using Lane = ComputerUseExecutionLane::Case;
    // The fallback outranks the lane: BackgroundSemantic with the flag set still reads "Foreground
    // fallback".
    if (foregroundFallback)
        //% "Foreground fallback"
        return qtTrId("Foreground fallback");
    if (!lane)
        //% "Foreground"
        return qtTrId("Foreground");
    switch (lane->value()) {
    case Lane::Foreground:
        return qtTrId("Foreground");
    case Lane::BackgroundSemantic:
    case Lane::BackgroundKeyboard:
        return qtTrId("Background");
    case Lane::Unknown:
        break;
    }
    return lane->rawValue();
}

} // namespace vantor
