#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor::island {

// When the island panel opens and closes. A plain value: the controller feeds
// it the facts (pointer over the island, pinned, pending requests, a voice
// call) and its timer expiries, and carries out the effects each input
// answers with, in order. Between the resting phases the panel waits in
// `expanding` for the pointer to arrive (the grace period) and in
// `collapsing` for a reason to stay open (the shrink delay); both draw it
// expanded.
struct IslandPresence
{
    enum class Phase { collapsed, expanding, expanded, collapsing };
    enum class Effect {
        showExpanded,
        showCollapsed,
        startGrace,
        cancelGrace,
        startShrink,
        cancelShrink
    };
    using Effects = QList<Effect>;

    // How long the pointer has to reach a panel opened from the pill, and how
    // long a panel waits before it closes.
    static constexpr int graceMs = 300;
    static constexpr int shrinkMs = 550;

    Phase phase = Phase::collapsed;
    bool pointerEngaged = false;
    bool pinned = false;
    bool hasPending = false;
    bool voiceCallActive = false;
    // Hovering the pill opens nothing until the pointer has left it once.
    bool suppressPillExpand = false;

    static QString phaseName(Phase phase);
    static std::optional<Phase> phaseNamed(const QString &name);

    // Expanding or expanded: the whole panel takes the pointer.
    bool isOpen() const { return phase == Phase::expanding || phase == Phase::expanded; }

    Effects expandFromPill();
    Effects clearPillSuppression();
    Effects setPointerEngaged(bool engaged);
    Effects setPinned(bool pinned);
    Effects setHasPending(bool pending);
    Effects setVoiceCallActive(bool active);
    Effects graceElapsed();
    Effects shrinkElapsed();
    // The user hid the pending requests: the panel closes even under the pointer.
    Effects dismissPending();

    friend bool operator==(const IslandPresence &, const IslandPresence &) = default;

private:
    bool nothingHoldsItOpen() const
    {
        return !pointerEngaged && !pinned && !hasPending && !voiceCallActive;
    }
    Effects openedByAReason();
    Effects closeWhenNothingHoldsIt();
};

} // namespace vantor::island
