/*
 * Turns tool-status events into at most one highlight kind per finished call. A "running" event
 * decodes the action and stores it, because the arguments of the end event are not read.
 * "completed" takes the stored entry out again and returns its kind, while "denied" takes it out
 * and returns nothing.
 */
#include "computeruse/runtime/PointerHighlightEventGate.h"

#include "core/Json.h"

namespace vantor {

std::optional<PointerHighlightKind> PointerHighlightEventGate::handle(const DaemonEvent &event)
{
    const auto *status = event.as<DaemonEvent::ToolStatus>();
    if (!status || status->name != u"computer_use")
        return std::nullopt;
    std::optional<QString> toolUseID = status->toolUseId;
    // An empty id counts as no id; as a hash key it would let such calls overwrite one another.
    if (toolUseID && toolUseID->isEmpty())
        toolUseID.reset();

    if (status->status == u"running") {
        const PendingAction pending {decodeKind(status->args)};
        if (toolUseID)
            m_pendingByToolUseID.insert(*toolUseID, pending);
        else
            m_legacyPending.append(pending);
        return std::nullopt;
    }
    if (status->status == u"completed") {
        const std::optional<PendingAction> pending = takePending(toolUseID);
        if (!pending) {
            reset();
            return std::nullopt;
        }
        // The entry is already taken out at this point, so a failed call flashes nothing and later
        // calls still pair correctly.
        if (status->isError)
            return std::nullopt;
        // May still be empty: a call started with the action "scroll" is paired but has no kind.
        return pending->kind;
    }
    if (status->status == u"denied") {
        if (!takePending(toolUseID))
            reset();
        return std::nullopt;
    }
    return std::nullopt;
}

void PointerHighlightEventGate::reset()
{
    m_pendingByToolUseID.clear();
    m_legacyPending.clear();
}

std::optional<PointerHighlightKind>
PointerHighlightEventGate::decodeKind(const std::optional<QString> &arguments)
{
    if (!arguments)
        return std::nullopt;
    QString text;
    try {
        const std::optional<QString> action =
                json::parseObject(arguments->toUtf8()).optString(u"action");
        if (!action)
            return std::nullopt;
        text = *action;
    } catch (const json::DecodeError &) {
        // Arguments that are not an object, or an action that is not text.
        return std::nullopt;
    }
    if (text == u"click")
        return PointerHighlightKind::click;
    if (text == u"press")
        return PointerHighlightKind::press;
    if (text == u"move")
        return PointerHighlightKind::move;
    return std::nullopt;
}

std::optional<PointerHighlightEventGate::PendingAction>
PointerHighlightEventGate::takePending(const std::optional<QString> &toolUseID)
{
    if (toolUseID) {
        const auto it = m_pendingByToolUseID.find(*toolUseID);
        if (it == m_pendingByToolUseID.end())
            return std::nullopt;
        const PendingAction pending = it.value();
        m_pendingByToolUseID.erase(it);
        return pending;
    }
    if (m_legacyPending.isEmpty())
        return std::nullopt;
    // Oldest start first: if click and then move start without ids, the first end gets click.
    return m_legacyPending.takeFirst();
}

} // namespace vantor
