// The files a conversation's turns produced, as the chat screen lists them:
// tied to the reply that ends their turn, completed by what a read of the
// session finds, and grouped by message for the transcript.

#include "chat/model/ChatDeliverables.h"

#include "chat/model/DaemonChatViewModel.h"

#include <QSet>

#include <algorithm>

namespace vantor {

ChatDeliverables::ChatDeliverables(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatDeliverables::~ChatDeliverables() = default;

// ---- A finished turn.

void ChatDeliverables::attachLiveDeliverables(const QString &messageID, const QString &sessionID)
{
    const auto stored = m_liveDeliverables.constFind(sessionID);
    if (stored == m_liveDeliverables.cend())
        return;
    // Works on a copy; the map changes only through updateLiveDeliverables, once the whole list is
    // ready.
    QList<SessionResource> resources = *stored;
    bool changed = false;
    for (SessionResource &resource : resources) {
        // A file already tied to a message keeps it, so a later turn in the same session claims
        // only the files still without one.
        if (!resource.messageID.isEmpty())
            continue;
        resource.messageID = messageID;
        changed = true;
    }
    if (!changed)
        return;
    updateLiveDeliverables([&](DeliverableMap &map) { map.insert(sessionID, resources); });
    // Raised after the map holds the new list, so whoever reacts to the tick reads current data.
    // The early returns leave it alone when nothing changed.
    setDeliverableTick(m_deliverableTick + 1);
}

QList<SessionResource> ChatDeliverables::currentLiveDeliverables() const
{
    if (!m_model.currentSessionID())
        return {};
    // A session without an entry gives an empty list.
    return m_liveDeliverables.value(*m_model.currentSessionID());
}

// ---- Deliverables a read of a session finds.

void ChatDeliverables::applyReloadedDeliverables(const QList<ReloadedDeliverable> &deliverables,
                                                 const QString &sessionID,
                                                 const QHash<QString, QString> &anchors)
{
    if (deliverables.isEmpty())
        return;
    QList<SessionResource> live = m_liveDeliverables.value(sessionID);
    bool changed = false;
    for (const ReloadedDeliverable &reloaded : deliverables) {
        const auto anchor = anchors.constFind(reloaded.toolUseID);
        // Session "s1" with anchor "7" gives "s1-7". A tool use without an anchor gives an empty
        // id, which attachLiveDeliverables can still fill in later.
        const QString messageID =
                anchor == anchors.cend() ? QString() : QString(sessionID + u'-' + *anchor);
        // Matching by resource id lets the same session be read repeatedly without listing a file
        // twice. Files added earlier in this loop are searched too, so a duplicate within one read
        // also collapses.
        const auto found = std::find_if(live.begin(), live.end(), [&](const SessionResource &r) {
            return r.id == reloaded.resource.id;
        });
        if (found != live.end()) {
            // A read that found no anchor must not erase a known message, but a different anchor
            // replaces it.
            if (!messageID.isEmpty() && found->messageID != messageID) {
                found->messageID = messageID;
                changed = true;
            }
            continue;
        }
        SessionResource added = reloaded.resource;
        added.messageID = messageID;
        live.append(std::move(added));
        changed = true;
    }
    if (!changed)
        return;
    updateLiveDeliverables([&](DeliverableMap &map) { map.insert(sessionID, live); });
    setDeliverableTick(m_deliverableTick + 1);
}

QList<SessionResource> ChatDeliverables::currentSessionDeliverables() const
{
    if (!m_model.currentSessionID())
        return {};
    return m_liveDeliverables.value(*m_model.currentSessionID());
}

QHash<QString, QList<SessionResource>> ChatDeliverables::resourcesByMessage() const
{
    QHash<QString, QList<SessionResource>> grouped;
    for (const SessionResource &resource : currentSessionDeliverables()) {
        // Files not yet tied to a message are left out here; allSessionResources still lists them.
        if (!resource.messageID.isEmpty())
            grouped[resource.messageID].append(resource);
    }
    return grouped;
}

QList<SessionResource> ChatDeliverables::allSessionResources() const
{
    // What the transcript yields comes first and wins: a deliverable with the same id is skipped,
    // and the remaining ones follow in their stored order.
    QList<SessionResource> resources = SessionResourceExtractor::extract(m_model.messages());
    QSet<QString> ids;
    for (const SessionResource &resource : std::as_const(resources))
        ids.insert(resource.id);
    for (const SessionResource &resource : currentSessionDeliverables()) {
        if (!ids.contains(resource.id))
            resources.append(resource);
    }
    return resources;
}

} // namespace vantor
