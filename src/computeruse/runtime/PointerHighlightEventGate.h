#pragma once

#include "engine/streams/DaemonEvent.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

enum class PointerHighlightKind { click, press, move };

// Pairs the start ("running") and end ("completed", "denied") of each
// "computer_use" tool call in the engine's raw tool-status events, and says
// when a completed call should flash a pointer highlight, and of which kind.
// Used only for engines that send no authoritative computer-use activity.
// Calls with a tool-use id are paired by id, calls without one first in,
// first out. An end that cannot be paired means events were missed: every
// pending call is forgotten. Main thread only.
class PointerHighlightEventGate
{
public:
    struct PendingAction
    {
        // Absent when the call's arguments named no highlightable action.
        std::optional<PointerHighlightKind> kind;
        bool operator==(const PendingAction &) const = default;
    };

    // A kind means: flash a highlight of this kind now.
    std::optional<PointerHighlightKind> handle(const DaemonEvent &event);
    void reset();

    const QHash<QString, PendingAction> &pendingByToolUseID() const { return m_pendingByToolUseID; }
    const QList<PendingAction> &legacyPending() const { return m_legacyPending; }

    // The kind named by the call's arguments ({"action": "click" | "press" |
    // "move"}, compared exactly); anything else, or arguments that do not
    // decode, gives none.
    static std::optional<PointerHighlightKind> decodeKind(const std::optional<QString> &arguments);

private:
    // Not found is the outer absence; a found entry may itself have no kind.
    std::optional<PendingAction> takePending(const std::optional<QString> &toolUseID);

    QHash<QString, PendingAction> m_pendingByToolUseID;
    QList<PendingAction> m_legacyPending;
};

} // namespace vantor
