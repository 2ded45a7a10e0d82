/*
 * Moves the panel between its four phases and answers each input with the effects the caller has
 * to run; no timer or window is touched here. The setters ignore an unchanged fact, otherwise
 * store it and then decide from the phase: a lost reason goes through closeWhenNothingHoldsIt.
 * Closing takes two inputs, first the one that sets collapsing and returns startShrink, then
 * shrinkElapsed. The phase has already changed when the effects are returned, so dropping them
 * would leave the display and timers behind it.
 */
#include "island/panel/IslandPresence.h"

namespace vantor::island {

using Phase = IslandPresence::Phase;
using Effect = IslandPresence::Effect;
using Effects = IslandPresence::Effects;

QString IslandPresence::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::collapsed:
        return QStringLiteral("collapsed");
    case Phase::expanding:
        return QStringLiteral("expanding");
    case Phase::expanded:
        return QStringLiteral("expanded");
    case Phase::collapsing:
        return QStringLiteral("collapsing");
    }
    return {};
}

std::optional<Phase> IslandPresence::phaseNamed(const QString &name)
{
    // A phase missing from this list could not be read back from its name; an unknown name gives
    // nullopt.
    for (Phase phase : {Phase::collapsed, Phase::expanding, Phase::expanded, Phase::collapsing}) {
        if (phaseName(phase) == name)
            return phase;
    }
    return std::nullopt;
}

Effects IslandPresence::expandFromPill()
{
    // A hover during the shrink delay reopens the panel too, but only to expanding, so the grace
    // period decides again.
    if ((phase != Phase::collapsed && phase != Phase::collapsing) || suppressPillExpand)
        return {};
    phase = Phase::expanding;
    return {Effect::cancelShrink, Effect::showExpanded, Effect::startGrace};
}

Effects IslandPresence::clearPillSuppression()
{
    suppressPillExpand = false;
    return {};
}

// A pending request or a call opens the panel straight to expanded.
Effects IslandPresence::openedByAReason()
{
    if (phase == Phase::expanded)
        return {};
    phase = Phase::expanded;
    return {Effect::cancelShrink, Effect::cancelGrace, Effect::showExpanded};
}

Effects IslandPresence::closeWhenNothingHoldsIt()
{
    // An expanding panel is left alone here: graceElapsed makes that decision when its timer runs
    // out.
    if (phase != Phase::expanded || !nothingHoldsItOpen())
        return {};
    phase = Phase::collapsing;
    return {Effect::startShrink};
}

Effects IslandPresence::setPointerEngaged(bool engaged)
{
    if (pointerEngaged == engaged)
        return {};
    pointerEngaged = engaged;
    if (!engaged)
        return closeWhenNothingHoldsIt();
    if (phase == Phase::expanding) {
        phase = Phase::expanded;
        return {Effect::cancelGrace};
    }
    if (phase == Phase::collapsing) {
        phase = Phase::expanded;
        return {Effect::cancelShrink};
    }
    return {};
}

Effects IslandPresence::setPinned(bool value)
{
    if (pinned == value)
        return {};
    pinned = value;
    if (!value)
        return closeWhenNothingHoldsIt();
    // Pinning keeps an opening or closing panel open; it opens nothing.
    if (phase == Phase::expanding) {
        phase = Phase::expanded;
        return {Effect::cancelGrace};
    }
    if (phase == Phase::collapsing) {
        phase = Phase::expanded;
        return {Effect::cancelShrink, Effect::showExpanded};
    }
    return {};
}

Effects IslandPresence::setHasPending(bool pending)
{
    if (hasPending == pending)
        return {};
    hasPending = pending;
    return pending ? openedByAReason() : closeWhenNothingHoldsIt();
}

Effects IslandPresence::setVoiceCallActive(bool active)
{
    if (voiceCallActive == active)
        return {};
    voiceCallActive = active;
    return active ? openedByAReason() : closeWhenNothingHoldsIt();
}

Effects IslandPresence::graceElapsed()
{
    // A late timer of another phase changes nothing.
    if (phase != Phase::expanding)
        return {};
    // A fact set while collapsed counts here: pinned, then opened from the pill, the panel stays
    // expanded without the pointer arriving.
    if (!nothingHoldsItOpen()) {
        phase = Phase::expanded;
        return {};
    }
    phase = Phase::collapsing;
    return {Effect::startShrink};
}

Effects IslandPresence::shrinkElapsed()
{
    // A shrink timer that fires after the panel was reopened must not close it.
    if (phase != Phase::collapsing)
        return {};
    phase = Phase::collapsed;
    // The pill under a resting pointer must not reopen what just closed.
    suppressPillExpand = pointerEngaged;
    return {Effect::showCollapsed};
}

Effects IslandPresence::dismissPending()
{
    // Cleared directly, so a following setHasPending(false) does nothing, while
    // setHasPending(true) opens the panel again.
    hasPending = false;
    // The pointer is left out of this test. With it resting on the panel, expanded goes to
    // collapsing, and shrinkElapsed then sets suppressPillExpand.
    if (pinned || voiceCallActive)
        return {};
    if (phase == Phase::expanding) {
        phase = Phase::collapsing;
        return {Effect::cancelGrace, Effect::startShrink};
    }
    if (phase == Phase::expanded) {
        phase = Phase::collapsing;
        return {Effect::startShrink};
    }
    return {};
}

} // namespace vantor::island
