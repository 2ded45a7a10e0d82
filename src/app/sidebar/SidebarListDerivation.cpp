/*
 * Turns the chat model, the inbox and the projects store into the sidebar's rows and groups.
 * derive calls sidebarRows first, which builds the in-progress and recent lists and narrows them
 * by source and then by status; the rows that remain are grouped by folder, project or date, or
 * left as one list. Rows are identified by the registry's pending key, so ids that arrive in
 * another form are widened or converted before they are compared with a row's id. Result marks are
 * the exception and are matched on the session's own id.
 */
#include "app/sidebar/SidebarListDerivation.h"

#include "engine/history/MessagesInboxViewModel.h"
#include "engine/history/SessionIdentityRegistry.h"
#include "engine/projects/ProjectsStore.h"

#include <algorithm>

namespace vantor::SidebarListDerivation {

namespace {

QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// Works on its own copy of the list and keeps the order of the rows that stay.
QList<SessionRow> sourceFiltered(QList<SessionRow> rows, ChannelBucket filter)
{
    if (filter == ChannelBucket::all)
        return rows;
    rows.removeIf([filter](const SessionRow &row) { return !passesSourceFilter(row, filter); });
    return rows;
}

bool isPinnedSession(const DaemonSession &session)
{
    return session.pinned.value_or(false);
}

// A folder gets a group if an unpinned listed session, a row left after filtering, or (with no
// project filter) a project option names it. A folder whose rows were all filtered out can
// therefore still show as an empty group.
QList<SessionProjectGroup> folderGroups(const DaemonChatViewModel &model, const SidebarRows &rows)
{
    QSet<QString> sessionKeys;
    for (const DaemonSession &session : model.sidebarSessions()->sidebarSessionPager().sessions) {
        // A pinned session does not bring in its folder here; the key may still come from the
        // buckets or the options.
        if (!isPinnedSession(session))
            sessionKeys.insert(SessionProjectGrouping::folderKey(session.cwd));
    }
    QHash<QString, SessionProjectGrouping::Accumulator> buckets;
    SessionProjectGrouping::accumulate(rows.drafts, SessionRowList::drafts, buckets);
    SessionProjectGrouping::accumulate(rows.inProgress, SessionRowList::inProgress, buckets);
    SessionProjectGrouping::accumulate(rows.recent, SessionRowList::recent, buckets);

    // Holds pointers rather than copies, so the options must stay in place until the last group is
    // built.
    QHash<QString, const SessionProjectOption *> optionsByID;
    for (const SessionProjectOption &option : model.sidebarSessions()->sessionProjectOptions())
        optionsByID.insert(option.id, &option);

    // Names are worked out against the option and bucket keys together. With a project filter set,
    // the options still count here although they add no groups of their own below.
    QSet<QString> among;
    among.reserve(optionsByID.size() + buckets.size());
    for (auto it = optionsByID.cbegin(); it != optionsByID.cend(); ++it)
        among.insert(it.key());
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it)
        among.insert(it.key());

    QSet<QString> keys = sessionKeys;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it)
        keys.insert(it.key());
    // A project filter keeps out the options that have neither a listed unpinned session nor a
    // row.
    if (!model.sidebarSessions()->sidebarProjectFilterID()) {
        for (auto it = optionsByID.cbegin(); it != optionsByID.cend(); ++it)
            keys.insert(it.key());
    }

    // Stands in for a missing bucket, so that rowsOfKey can be a reference in both cases and no
    // rows are copied to compute the figures.
    const SessionProjectGrouping::Accumulator empty;
    QList<SessionProjectGroup> groups;
    groups.reserve(keys.size());
    for (const QString &key : std::as_const(keys)) {
        const SessionProjectOption *option = optionsByID.value(key);
        const auto bucket = buckets.constFind(key);
        const SessionProjectGrouping::Accumulator &rowsOfKey =
                bucket == buckets.cend() ? empty : *bucket;
        SessionProjectGroup group;
        group.id = key;
        // The group for unlinked sessions has no folder, so its cwd and fullPath keep their
        // defaults and only its id carries the key.
        if (key != SessionProjectGrouping::unlinkedProjectKey) {
            group.cwd = key;
            group.fullPath = key;
        }
        group.title = option ? option->title : SessionProjectGrouping::displayName(key, among);
        // Takes the later of the rows' activity and the option's own time; distantPast lets the
        // rows decide when the key has no option.
        group.latestActivity =
                std::max(SessionProjectGrouping::latestActivity(
                                 rowsOfKey.drafts, rowsOfKey.inProgress, rowsOfKey.recent),
                         option ? option->updatedAt : distantPast());
        // The option may count more sessions than there are rows here: an option with 12 and 3
        // rows gives 12, while no option and 3 rows gives 3.
        group.sessionCount = std::max<qint64>(option ? option->sessionCount : 0, rowsOfKey.size());
        group.isPinned = model.sidebarSessions()->pinnedProjectIDs().contains(key);
        group.drafts = rowsOfKey.drafts;
        group.inProgress = rowsOfKey.inProgress;
        group.recent = rowsOfKey.recent;
        groups.append(std::move(group));
    }

    // The keys leave the hash set in no set order, so what the user sees rests on this sort:
    // pinned folders first, then the latest activity, then the title.
    const QCollator collator = SessionProjectGrouping::nameCollator();
    std::stable_sort(groups.begin(), groups.end(),
                     [&collator](const SessionProjectGroup &a, const SessionProjectGroup &b) {
                         if (a.isPinned != b.isPinned)
                             return a.isPinned;
                         if (a.latestActivity != b.latestActivity)
                             return a.latestActivity > b.latestActivity;
                         return collator.compare(a.title, b.title) < 0;
                     });
    return groups;
}

// Groups by project id in the same way as folderGroups does by folder, but takes the known
// projects from the store. With a null store the map stays empty, and groups still arise from the
// sessions and the rows.
QList<ProjectEntityGroup> projectGroups(const DaemonChatViewModel &model, const SidebarRows &rows,
                                        const ProjectsStore *projects)
{
    QSet<QString> keys;
    for (const DaemonSession &session : model.sidebarSessions()->sidebarSessionPager().sessions) {
        if (!isPinnedSession(session))
            keys.insert(ProjectEntityGrouping::projectKey(session.projectId));
    }
    QHash<QString, ProjectEntityGrouping::Accumulator> buckets;
    ProjectEntityGrouping::accumulate(rows.drafts, SessionRowList::drafts, buckets);
    ProjectEntityGrouping::accumulate(rows.inProgress, SessionRowList::inProgress, buckets);
    ProjectEntityGrouping::accumulate(rows.recent, SessionRowList::recent, buckets);
    // Added after the session keys so that a row whose session is not in the pager, such as a
    // pending one, still finds its group.
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it)
        keys.insert(it.key());

    QHash<QString, ProjectEntity> projectsByID;
    if (projects) {
        for (const ProjectEntity &project : projects->projects()) {
            // The first project with an id wins; a plain insert would let a later duplicate
            // replace it.
            if (!projectsByID.contains(project.id))
                projectsByID.insert(project.id, project);
        }
    }
    // Projects without sessions or rows are offered only while no project filter is set.
    if (!model.sidebarSessions()->sidebarProjectFilterID()) {
        for (auto it = projectsByID.cbegin(); it != projectsByID.cend(); ++it)
            keys.insert(it.key());
    }

    QList<ProjectEntityGroup> groups;
    groups.reserve(keys.size());
    for (const QString &key : std::as_const(keys))
        groups.append(ProjectEntityGrouping::makeGroup(key, buckets, projectsByID));

    // Unlike the folder groups, these have no pinned rank: activity decides, then the title.
    const QCollator collator = SessionProjectGrouping::nameCollator();
    std::stable_sort(groups.begin(), groups.end(),
                     [&collator](const ProjectEntityGroup &a, const ProjectEntityGroup &b) {
                         if (a.latestActivity != b.latestActivity)
                             return a.latestActivity > b.latestActivity;
                         return collator.compare(a.title, b.title) < 0;
                     });
    return groups;
}

QList<SessionTimeGroup> timeGroups(const SidebarRows &rows, const SidebarViewInputs &view)
{
    // The reference date is invalid until a view sets it; the clock then stands in, so a pass
    // never works from an invalid date.
    const QDateTime reference = view.timeGroupingReferenceDate.isValid()
            ? view.timeGroupingReferenceDate
            : QDateTime::currentDateTime();
    const SessionTimeGrouping::BucketBoundaries boundaries(reference, view.timeZone);
    QHash<SessionTimeBucket, SessionTimeGrouping::Accumulator> buckets;
    SessionTimeGrouping::accumulate(rows.drafts, SessionRowList::drafts, boundaries, buckets);
    SessionTimeGrouping::accumulate(rows.inProgress, SessionRowList::inProgress, boundaries,
                                    buckets);
    SessionTimeGrouping::accumulate(rows.recent, SessionRowList::recent, boundaries, buckets);
    QList<SessionTimeGroup> groups;
    // Walks the fixed bucket list, not the hash, so the groups come out in that list's order.
    // Buckets without rows are skipped, so no date heading stands empty.
    for (SessionTimeBucket bucket : allSessionTimeBuckets()) {
        const auto it = buckets.constFind(bucket);
        if (it == buckets.cend() || it->size() == 0)
            continue;
        groups.append(
                SessionTimeGroup {bucket, title(bucket), it->drafts, it->inProgress, it->recent});
    }
    return groups;
}

} // namespace

namespace {

// Every id in its own, pending-key and resolved forms.
QSet<QString> inEveryForm(const QSet<QString> &ids, const DaemonChatViewModel &model)
{
    const SessionIdentityRegistry &registry = *model.sessionIdentityRegistry();
    QSet<QString> all;
    // Room for three forms an id; equal forms fall together in the set. If an id's pending key is
    // "p1" and its resolved form is the id "s1" itself, the set gets "s1" and "p1".
    all.reserve(ids.size() * 3);
    for (const QString &id : std::as_const(ids)) {
        all.insert(id);
        // An empty id is kept as it is but not looked up in the registry.
        if (id.isEmpty())
            continue;
        all.insert(registry.pendingKey(id));
        all.insert(registry.resolvedID(id));
    }
    return all;
}

} // namespace

QSet<QString> awaitingApprovalIDs(const DaemonChatViewModel &model,
                                  const MessagesInboxViewModel *inbox)
{
    QSet<QString> ids = model.engineEvents()->awaitingApprovalRowIDs();
    if (inbox) {
        for (const TodoItem &todo : inbox->todos()) {
            if (todo.sessionID)
                ids.insert(*todo.sessionID);
        }
    }
    return inEveryForm(ids, model);
}

// The set arithmetic runs on the ids as the model reports them, and the other forms are added
// last. With questions a, b and c, an approval on b, and a and b awaiting, b is removed for its
// approval and c for no longer awaiting, which leaves a.
QSet<QString> awaitingAnswerIDs(const DaemonChatViewModel &model)
{
    QSet<QString> asked;
    for (const QString &row : model.engineEvents()->questionRequestRowIDs())
        asked.insert(row);
    for (const QString &row : model.engineEvents()->approvalRequestRowIDs())
        asked.remove(row);
    asked.intersect(model.engineEvents()->awaitingApprovalRowIDs());
    return inEveryForm(asked, model);
}

// One sign of activity is enough. The sets may hold a session under its own, its resolved or its
// pending id, so testing a single form could miss a running session and list it as recent.
bool isSessionActive(const DaemonSession &session, const DaemonChatViewModel &model)
{
    const SessionIdentityRegistry &registry = *model.sessionIdentityRegistry();
    const QString resolved = registry.resolvedID(session.id);
    const std::optional<QString> pending = registry.pendingID(session.id);
    if (model.runningSessionIDs().contains(resolved)
        || model.runningSessionIDs().contains(session.id))
        return true;
    if (pending && model.runningPendingSessionIDs().contains(*pending))
        return true;
    if (model.engineEvents()->hasBackgroundActivity(resolved))
        return true;
    // The streaming flag names no session, so it counts only for the one that is current.
    if (model.currentSessionID() && *model.currentSessionID() == session.id
        && model.streamingActive())
        return true;
    // A session that waits for the user counts as active even if no run set holds it.
    // filterRowsByStatus relies on this, as it looks for awaiting rows only among those in
    // progress.
    const auto &awaiting = model.engineEvents()->awaitingApprovalRowIDs();
    return awaiting.contains(resolved) || awaiting.contains(session.id)
            || (pending && awaiting.contains(*pending));
}

// The row carries two ids. Its id is the pending key, which selection and awaiting checks use;
// displayTarget is the session's own id, which the result marks use. Swapping them would break
// those matches for a bound session.
SessionRow makeRow(const DaemonSession &session, bool isInProgress,
                   const SessionIdentityRegistry &registry)
{
    SessionRow row;
    row.id = registry.pendingKey(session.id);
    row.displayTarget = session.id;
    row.title = session.title;
    row.cwd = session.cwd;
    row.bucket = classifyChannelBucket(session.source);
    // A session that was never updated is placed by its creation time.
    row.lastEventAt = session.updatedAt.value_or(session.createdAt);
    row.isInProgress = isInProgress;
    // Unset flags count as false.
    row.isPinned = session.pinned.value_or(false);
    row.isFavorite = session.favorite.value_or(false);
    row.kind = session.kind;
    row.agent = session.agent;
    row.projectID = session.projectId;
    return row;
}

// Fields a pending session does not supply, such as the agent and kind, keep the row's defaults.
SessionRow makePendingRow(const DaemonChatViewModel::PendingSession &pending,
                          const SessionIdentityRegistry &registry)
{
    SessionRow row;
    row.id = registry.pendingKey(pending.id);
    row.displayTarget = pending.id;
    row.title = pending.title;
    row.cwd = pending.cwd;
    row.projectID = pending.projectID;
    // As direct, the row passes the `all`, `direct` and `other` filters and is dropped by the
    // slack, wecom and scheduled ones.
    row.bucket = ChannelBucket::direct;
    row.lastEventAt = pending.createdAt;
    // sidebarRows calls this only for sessions in the running pending set.
    row.isInProgress = true;
    return row;
}

bool passesSourceFilter(const SessionRow &row, ChannelBucket filter)
{
    switch (filter) {
    case ChannelBucket::all:
        return true;
    // Favourites cut across the channels, so the row's bucket plays no part.
    case ChannelBucket::favorite:
        return row.isFavorite;
    case ChannelBucket::other:
        return row.bucket == ChannelBucket::direct || row.bucket == ChannelBucket::other;
    case ChannelBucket::slack:
    case ChannelBucket::wecom:
    case ChannelBucket::scheduled:
    case ChannelBucket::direct:
        break;
    }
    return row.bucket == filter;
}

// Sets both marks on each row, so marks from before are overwritten. It must run before
// filterRowsByStatus, which reads them.
QList<SessionRow> markResultRows(QList<SessionRow> rows, const QSet<QString> &unreadIDs,
                                 const QSet<QString> &partialIDs)
{
    for (SessionRow &row : rows) {
        row.hasUnreadResult = unreadIDs.contains(row.displayTarget);
        row.hasPartialResult = partialIDs.contains(row.displayTarget);
    }
    return rows;
}

// The three narrower filters share no row: one in progress falls under needsAttention if it awaits
// the user and under inProgress if not, and a recent one under needsAttention if it has a result
// mark and under completed if not. Drafts stay only with `all` and `inProgress`.
StatusFilteredRows filterRowsByStatus(QList<SessionRow> drafts, QList<SessionRow> inProgress,
                                      QList<SessionRow> recent,
                                      const QSet<QString> &awaitingApprovalIDs,
                                      SidebarSessionStatusFilter filter)
{
    const auto awaiting = [&](const SessionRow &row) {
        return awaitingApprovalIDs.contains(row.id);
    };
    const auto hasResult = [](const SessionRow &row) {
        return row.hasUnreadResult || row.hasPartialResult;
    };
    switch (filter) {
    case SidebarSessionStatusFilter::all:
        break;
    case SidebarSessionStatusFilter::needsAttention:
        drafts.clear();
        inProgress.removeIf([&](const SessionRow &row) { return !awaiting(row); });
        recent.removeIf([&](const SessionRow &row) { return !hasResult(row); });
        break;
    case SidebarSessionStatusFilter::inProgress:
        inProgress.removeIf(awaiting);
        recent.clear();
        break;
    case SidebarSessionStatusFilter::completed:
        drafts.clear();
        inProgress.clear();
        recent.removeIf(hasResult);
        break;
    }
    return {std::move(drafts), std::move(inProgress), std::move(recent)};
}

// The steps depend on each other: pending rows come before listed sessions, so that a session is
// not shown twice, and the in-progress list is finished before the recent one, which leaves out
// what is already there.
SidebarRows sidebarRows(const DaemonChatViewModel &model, const MessagesInboxViewModel *inbox)
{
    const SessionIdentityRegistry &registry = *model.sessionIdentityRegistry();
    const QList<DaemonSession> &sessions = model.sidebarSessions()->sidebarSessionPager().sessions;
    // Without an inbox there is no source filter.
    const ChannelBucket sourceFilter = inbox ? inbox->channelFilter() : ChannelBucket::all;

    SidebarRows result;
    // These two sets hold the ids as the model gives them and are taken before the filters, so
    // they also name sessions that get no row.
    result.pendingSessionIDs.reserve(model.pendingSessions().size());
    for (const auto &pending : model.pendingSessions())
        result.pendingSessionIDs.insert(pending.id);
    result.listedSessionIDs.reserve(sessions.size());
    for (const DaemonSession &session : sessions)
        result.listedSessionIDs.insert(session.id);
    result.awaitingApprovalIDs = awaitingApprovalIDs(model, inbox);
    result.awaitingAnswerIDs = awaitingAnswerIDs(model);

    QList<SessionRow> inProgress;
    QSet<QString> pendingRowIDs;
    const auto &agentFilter = model.sidebarSessions()->sidebarAgentFilter();
    // A pending row carries no agent to compare, so these rows are shown only when no agent is
    // chosen or the chosen one has an empty id.
    if (!agentFilter || agentFilter->id.isEmpty()) {
        for (const auto &pending : model.pendingSessions()) {
            if (model.runningPendingSessionIDs().contains(pending.id)) {
                inProgress.append(makePendingRow(pending, registry));
                pendingRowIDs.insert(pending.id);
            }
        }
    }
    for (const DaemonSession &session : sessions) {
        // If pending "p1" has a row and is bound to "s1", then "s1" is skipped; both rows would
        // stand for one conversation. When the agent filter kept the pending rows out,
        // pendingRowIDs is empty and an active "s1" gets its own row.
        const std::optional<QString> pendingTwin = registry.pendingID(session.id);
        if (pendingTwin && pendingRowIDs.contains(*pendingTwin))
            continue; // shown through its pending row
        // A bound session whose turn went on under the engine's id is not
        // left out: its row carries the pending id, so it keeps its identity
        // and its selection while the turn runs.
        if (isSessionActive(session, model))
            inProgress.append(makeRow(session, true, registry));
    }
    // An active session dropped here is missing from inProgressIDs and may be built again as a
    // recent row; the same filter then drops it there, as its source has not changed.
    inProgress = sourceFiltered(std::move(inProgress), sourceFilter);

    QSet<QString> inProgressIDs;
    inProgressIDs.reserve(inProgress.size());
    for (const SessionRow &row : std::as_const(inProgress))
        inProgressIDs.insert(row.id);
    QList<SessionRow> recent;
    recent.reserve(sessions.size());
    for (const DaemonSession &session : sessions) {
        // The second test uses the pending key because inProgressIDs holds row ids, not session
        // ids.
        if (registry.pendingID(session.id)
            || inProgressIDs.contains(registry.pendingKey(session.id)))
            continue;
        recent.append(makeRow(session, false, registry));
    }
    // Only recent rows need marks, since the status filter asks about results for them alone.
    // Marking after the source filter spares the rows that are dropped anyway.
    recent = markResultRows(sourceFiltered(std::move(recent), sourceFilter),
                            toSet(model.sessionResultMarks()->completedUnreadSessionIDs()),
                            toSet(model.sessionResultMarks()->partialSessionIDs()));

    // The awaiting set already includes pending keys, the form in which the rows carry their ids.
    // The drafts go in empty and so come out empty.
    StatusFilteredRows filtered = filterRowsByStatus(
            {}, std::move(inProgress), std::move(recent), result.awaitingApprovalIDs,
            model.sidebarSessions()->sidebarStatusFilter());
    result.drafts = std::move(filtered.drafts);
    result.inProgress = std::move(filtered.inProgress);
    result.recent = std::move(filtered.recent);
    return result;
}

SidebarDerivation derive(const DaemonChatViewModel &model, const MessagesInboxViewModel *inbox,
                         const ProjectsStore *projects, const SidebarViewInputs &view)
{
    // The selected agent is read only so that a change of it repeats the
    // pass; the owner's observation covers that.
    SidebarDerivation result;
    result.rows = sidebarRows(model, inbox);
    result.organization = model.sidebarSessions()->effectiveSessionListOrganization();
    // Without highlighting both ids stay unset, so a change of selection alone does not alter
    // them.
    if (view.highlightsSelection) {
        const SessionIdentityRegistry &registry = *model.sessionIdentityRegistry();
        // The current id goes through pendingKey as the rows' ids do; the raw id would miss the
        // row of a bound session. With no current session, the pending one's local id serves as
        // both the selection and the draft.
        if (model.currentSessionID())
            result.selectedSessionID = registry.pendingKey(*model.currentSessionID());
        else
            result.selectedSessionID = model.currentPendingSessionLocalID();
        result.selectedDraftID = model.currentPendingSessionLocalID();
    }
    // One group list at most is filled and the others stay empty; a single list is shown straight
    // from the rows.
    switch (result.organization) {
    case SessionListOrganization::byFolder:
        result.folderGroups = folderGroups(model, result.rows);
        break;
    case SessionListOrganization::byProject:
        result.projectGroups = projectGroups(model, result.rows, projects);
        break;
    case SessionListOrganization::byDate:
        result.timeGroups = timeGroups(result.rows, view);
        break;
    case SessionListOrganization::singleList:
        break;
    }
    return result;
}

} // namespace vantor::SidebarListDerivation
