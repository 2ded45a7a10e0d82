/*
 * Keeps one derivation of the sidebar's list in step with the models. Each watched signal and each
 * changed view input leads to invalidate, which queues a single recompute; that runs the whole
 * derivation again and emits derivationChanged only if the result differs. A burst of signals thus
 * costs one pass, and readers see the earlier result until the event loop reaches it.
 */
#include "app/sidebar/SidebarListDeriver.h"

#include "engine/history/MessagesInboxViewModel.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/projects/ProjectsStore.h"

namespace vantor {

SidebarListDeriver::SidebarListDeriver(DaemonChatViewModel &model, MessagesInboxViewModel *inbox,
                                       ProjectsStore *projects, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_inbox(inbox)
    , m_projects(projects)
{
    using M = DaemonChatViewModel;
    // This object is the connection's context, so the connections end with it.
    const auto watch = [this](auto *sender, auto signal) {
        connect(sender, signal, this, &SidebarListDeriver::invalidate);
    };
    // The signals in one braced list must have the same pointer type; one with other arguments or
    // from another class needs its own watch call.
    for (auto signal : {&M::pendingSessionsChanged, &M::runningPendingSessionIDsChanged,
                        &M::runningSessionIDsChanged, &M::currentSessionIDChanged,
                        &M::currentPendingSessionLocalIDChanged, &M::streamingActiveChanged,
                        &M::selectedAgentChanged, &M::supportsFolderGroupingChanged})
        watch(&m_model, signal);
    for (auto signal : {&ChatSessionResultMarks::completedUnreadSessionIDsChanged,
                        &ChatSessionResultMarks::partialSessionIDsChanged})
        watch(m_model.sessionResultMarks(), signal);
    for (auto signal : {&ChatEngineEvents::awaitingApprovalRowIDsChanged,
                        &ChatEngineEvents::backgroundActivitySessionIDsChanged})
        watch(m_model.engineEvents(), signal);
    using S = ChatSidebarSessions;
    for (auto signal : {&S::sidebarSessionPagerChanged, &S::sidebarAgentFilterChanged,
                        &S::sidebarStatusFilterChanged, &S::sidebarProjectFilterIDChanged,
                        &S::sessionProjectOptionsChanged, &S::pinnedProjectIDsChanged,
                        &S::sessionListOrganizationChanged})
        watch(m_model.sidebarSessions(), signal);
    watch(m_model.sessionIdentityRegistry(), &SessionIdentityRegistry::mappingChanged);
    if (inbox) {
        watch(inbox, &MessagesInboxViewModel::todosChanged);
        watch(inbox, &MessagesInboxViewModel::channelFilterChanged);
    }
    // A null inbox or store is just not watched; derive accepts null for both.
    if (projects) {
        watch(projects, &ProjectsStore::projectsChanged);
        watch(projects, &ProjectsStore::isSupportedChanged);
    }
    // The organisation in force falls back when the model's own store stops
    // supporting projects.
    if (&m_model.projectsStore() != projects)
        watch(&m_model.projectsStore(), &ProjectsStore::isSupportedChanged);
    // Called directly, not queued, so the derivation is ready when the constructor returns. Nobody
    // can be connected yet to hear the signal of this pass, so an owner has to read the first
    // result itself.
    recompute();
}

void SidebarListDeriver::setHighlightsSelection(bool highlights)
{
    if (m_view.highlightsSelection == highlights)
        return;
    m_view.highlightsSelection = highlights;
    invalidate();
}

// An invalid date makes timeGroups use the clock at each pass.
void SidebarListDeriver::setTimeGroupingReferenceDate(const QDateTime &date)
{
    if (m_view.timeGroupingReferenceDate == date)
        return;
    m_view.timeGroupingReferenceDate = date;
    invalidate();
}

void SidebarListDeriver::setTimeZone(const QTimeZone &zone)
{
    if (m_view.timeZone == zone)
        return;
    m_view.timeZone = zone;
    invalidate();
}

// The flag lets only one call wait at a time. Queuing lets a group of related model changes finish
// first, so the pass does not run between them.
void SidebarListDeriver::invalidate()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &SidebarListDeriver::recompute, Qt::QueuedConnection);
}

void SidebarListDeriver::recompute()
{
    // Cleared before the work, so that a change signalled during the pass or by a listener of
    // derivationChanged queues another pass and is not lost.
    m_scheduled = false;
    ++m_passCount;
    SidebarDerivation next =
            SidebarListDerivation::derive(m_model, m_inbox.data(), m_projects.data(), m_view);
    // The first pass is always stored and announced, even if it equals the empty derivation held
    // from the start.
    if (next == m_derivation && m_passCount > 1)
        return;
    m_derivation = std::move(next);
    Q_EMIT derivationChanged();
}

} // namespace vantor
