#pragma once

#include "computeruse/runtime/ComputerUseActivityStore.h"
#include "engine/computeruse/ComputerUseActivity.h"

#include <QString>

#include <optional>

namespace vantor {

// What the status item, its control panel and the live preview say about the
// activity under way, or the last one known while the engine's feed is
// interrupted: the wire enumerations turned into short labels, a headline and
// a one-line description. Pure; every call looks its texts up again in the
// current language.
struct ComputerUseStatusItemPresentation
{
    ComputerUseActivity activity;
    // Who asked: a channel or device label.
    QString source;
    // Absent when unknown or empty.
    std::optional<QString> targetBundleID;
    // Never empty.
    QString targetApp;
    QString action;
    QString mode;
    // Built from a degraded feed: the data may be stale.
    bool isDegraded = false;

    // Nothing for idle, nor for degraded without a last known activity.
    static std::optional<ComputerUseStatusItemPresentation>
    make(const ComputerUseActivityPresentation &activityPresentation);

    QString title() const;
    // The item's tool tip and accessible text.
    QString detail() const;

    static QString sourceKindLabel(const std::optional<ComputerUseSourceKind> &kind);
    static QString actionKindLabel(const std::optional<ComputerUseActionKind> &kind);
    static QString executionLaneLabel(const std::optional<ComputerUseExecutionLane> &lane,
                                      bool foregroundFallback);
    // " · ": joins the pieces of a description; not translated.
    static QString separator();

    bool operator==(const ComputerUseStatusItemPresentation &) const = default;
};

} // namespace vantor
