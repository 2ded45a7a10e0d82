/*
 * Flattens the sidebar's sessions and groups into one list of keyed entries and serves them as a
 * Qt list model. New inputs or a change of view state compose the whole list again, and the result
 * is compared with the old one by key, so that the unchanged ends keep their delegates. The same
 * inputs and state feed the quick switch plan, and the inputs decide which group is open, from
 * which scrolling and a group's first load follow. Actions come back by entry key, are looked up
 * in the current entries and end in a callback of the inputs or a change of view state. The open
 * group is not kept here: a tap reports it, and the list changes once new inputs arrive.
 */
#include "app/sidebar/SessionGroupList.h"

#include "app/sidebar/SessionRowSupport.h"
#include "chat/composer/CommandHoldMonitor.h"

#include <QMetaObject>

#include <algorithm>

namespace vantor {

namespace {

using Entry = SessionGroupListEntry;
using Kind = SessionGroupListEntry::Kind;
using RowStyle = SessionGroupListEntry::RowStyle;

// Fills the count into a translated title. The placeholder is "%lld" and not Qt's "%1", so arg()
// would not find it. Where no translation is loaded, qtTrId returns the key itself, and
// "Tasks.Group.Pinned.%lld" with 3 becomes "Tasks.Group.Pinned.3".
QString countedTitle(const char *key, qint64 count)
{
    return qtTrId(key).replace(QStringLiteral("%lld"), QString::number(count));
}

// The folder group as a map for QML. A missing directory or full path becomes an empty string, so
// the view cannot tell missing from empty.
QVariantMap folderGroupVariant(const SessionProjectGroup &group)
{
    return {{QStringLiteral("id"), group.id},
            {QStringLiteral("cwd"), group.cwd.value_or(QString())},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("fullPath"), group.fullPath.value_or(QString())},
            {QStringLiteral("sessionCount"), group.sessionCount},
            {QStringLiteral("isPinned"), group.isPinned}};
}

QVariantMap projectGroupVariant(const ProjectEntityGroup &group)
{
    return {{QStringLiteral("id"), group.id},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("colorName"), group.colorName.value_or(QString())},
            {QStringLiteral("sessionCount"), group.sessionCount}};
}

// The kind's name for the view. Both the kind role and the entry map take it from here, so the two
// agree.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::sectionHeader:
        return QStringLiteral("section");
    case Kind::folderHeader:
        return QStringLiteral("folder");
    case Kind::projectHeader:
        return QStringLiteral("project");
    case Kind::dateHeader:
        return QStringLiteral("date");
    case Kind::row:
        return QStringLiteral("row");
    case Kind::loadMore:
        return QStringLiteral("loadMore");
    case Kind::loadError:
        return QStringLiteral("loadError");
    }
    // The switch has no default, so a compiler can warn when a new kind is not handled; this line
    // only serves a value outside the enum.
    return {};
}

// Splits a group's in-progress rows into running and awaiting approval, in that order. The two add
// up to the in-progress count: five rows with two in the set give {3, 2}. Recent rows are not
// counted, even when the set contains them.
template<typename Group>
std::pair<int, int> runningAndAwaiting(const Group &group, const QSet<QString> &awaiting)
{
    int awaitingCount = 0;
    for (const SessionRow &row : group.inProgress) {
        if (awaiting.contains(row.id))
            ++awaitingCount;
    }
    return {int(group.inProgress.size()) - awaitingCount, awaitingCount};
}

// The ids in display order, as the rule for the open group takes them.
QStringList folderIDs(const QList<SessionProjectGroup> &groups)
{
    QStringList ids;
    ids.reserve(groups.size());
    for (const SessionProjectGroup &group : groups)
        ids << group.id;
    return ids;
}

QStringList projectIDs(const QList<ProjectEntityGroup> &groups)
{
    QStringList ids;
    ids.reserve(groups.size());
    for (const ProjectEntityGroup &group : groups)
        ids << group.id;
    return ids;
}

// Date groups have no id of their own; the bucket's raw value stands in for it, in header keys and
// in the stored open bucket alike.
QStringList bucketIDs(const QList<SessionTimeGroup> &groups)
{
    QStringList ids;
    ids.reserve(groups.size());
    for (const SessionTimeGroup &group : groups)
        ids << rawValue(group.bucket);
    return ids;
}

// Builds the entries of one pass.
class Composer
{
public:
    // Holds references to both arguments, so it must not outlive them; compose() uses it within a
    // single call.
    Composer(const SessionGroupList::Inputs &inputs, const SessionGroupList::ViewState &state)
        : in(inputs)
        , state(state)
    {
    }

    // Filled in display order by the section methods and moved out at the end.
    QList<Entry> entries;

    void sectionHeader(const QString &id, const QString &title, bool expanded)
    {
        Entry e;
        e.kind = Kind::sectionHeader;
        // The id comes back in a tap, where it selects the section to fold, so the ids used here
        // and in tapEntry() have to match.
        e.key = QStringLiteral("section:") + id;
        e.sectionID = id;
        e.title = title;
        e.isExpanded = expanded;
        entries.append(std::move(e));
    }

    // One row stack: the rows of one style with one pair of predicates.
    void rowList(const QString &block, const QList<SessionRow> &rows, RowStyle style,
                 const std::function<bool(const SessionRow &)> &isSelected,
                 const std::function<bool(const SessionRow &)> &isAwaiting)
    {
        for (const SessionRow &row : rows) {
            // Asked once for each row, as three flags below depend on it. Without the callback no
            // row can be deleted, renamed or moved.
            const bool deletable = in.canDelete && in.canDelete(row);
            Entry e;
            e.kind = Kind::row;
            // The block keeps the key unique when a session is listed twice: a pinned one can show
            // as "row:pinned:s1" and as "row:folder:f1:s1". The style is left out, so a row that
            // goes from in progress to recent within a block keeps its key.
            e.key = QStringLiteral("row:") + block + u':' + row.id;
            e.row = row;
            e.style = style;
            e.isSelected = isSelected(row);
            e.isAwaitingApproval = isAwaiting(row);
            // Narrows the approval flag: a row outside the approval state is not marked as
            // awaiting an answer, even if its id is in the answer set.
            e.isAwaitingAnswer = e.isAwaitingApproval && in.awaitingAnswerIDs.contains(row.id);
            // The set may name a session by its display target or by its row id, and either one
            // marks the row.
            e.isUnreadable = in.unreadableIDs.contains(row.displayTarget)
                    || in.unreadableIDs.contains(row.id);
            // An in-progress row offers no delete, whatever the callback says. Rename and move are
            // narrower still: they need a recent row that can be deleted, which rules out drafts.
            e.showsDelete = style != RowStyle::inProgress && deletable;
            e.isEditing = state.editingRowID && *state.editingRowID == row.id;
            e.canRename = style == RowStyle::recent && deletable;
            e.canMoveToProject = style == RowStyle::recent && in.canMoveToProject && deletable;
            entries.append(std::move(e));
        }
    }

    // Sessions and drafts are matched against separate selected ids, so a draft row does not light
    // up for a selected session. With nothing selected no row matches.
    bool selectedSession(const SessionRow &row) const
    {
        return in.selectedSessionID && *in.selectedSessionID == row.id;
    }
    bool selectedDraft(const SessionRow &row) const
    {
        return in.selectedDraftID && *in.selectedDraftID == row.id;
    }
    bool awaitingBySet(const SessionRow &row) const
    {
        return in.awaitingApprovalIDs.contains(row.id);
    }

    // Awaiting in-progress rows, the other in-progress rows, drafts, recent.
    void rowBlock(const QString &block, const QList<SessionRow> &drafts,
                  const QList<SessionRow> &inProgress, const QList<SessionRow> &recent)
    {
        // The split keeps the given order within each half: a, b, c, d with b and d awaiting
        // becomes b, d, a, c.
        QList<SessionRow> awaiting;
        QList<SessionRow> running;
        for (const SessionRow &row : inProgress)
            (awaitingBySet(row) ? awaiting : running).append(row);
        const auto session = [this](const SessionRow &r) { return selectedSession(r); };
        const auto draft = [this](const SessionRow &r) { return selectedDraft(r); };
        // The split above has already asked the set, so each half gets a constant answer. Drafts
        // in a block are not marked as awaiting, while recent rows still ask the set.
        const auto always = [](const SessionRow &) { return true; };
        const auto never = [](const SessionRow &) { return false; };
        const auto bySet = [this](const SessionRow &r) { return awaitingBySet(r); };
        rowList(block, awaiting, RowStyle::inProgress, session, always);
        rowList(block, running, RowStyle::inProgress, session, never);
        rowList(block, drafts, RowStyle::draft, draft, never);
        rowList(block, recent, RowStyle::recent, session, bySet);
    }

    void loadMoreButton(const QString &key, const QString &label, const QString &image,
                        bool loading, bool centered, Entry::Action action, const QString &groupID)
    {
        Entry e;
        e.kind = Kind::loadMore;
        e.key = key;
        e.label = label;
        e.systemImage = image;
        e.isLoading = loading;
        e.isCentered = centered;
        e.action = action;
        e.groupID = groupID;
        entries.append(std::move(e));
    }

    // Both the single list and the date groups use this button under one fixed key. That stays
    // unique because a pass composes one organisation and adds the button at most once.
    void loadEarlierButton()
    {
        const bool loading = in.isLoadingMore;
        loadMoreButton(QStringLiteral("footer:loadEarlier"),
                       qtTrId(loading ? "Sessions.LoadingMore" : "Sessions.LoadEarlier"),
                       loading ? QString() : QStringLiteral("arrow.down"), loading, true,
                       Entry::Action::loadMore, {});
    }

    // The foot of an open folder or project group.
    void groupLoadFooter(const QString &prefix, const QString &id, bool hasMore, bool loading,
                         const std::optional<QString> &error, Entry::Action action)
    {
        // Without more to load there is no footer at all, and a stored error stays hidden too.
        if (!hasMore)
            return;
        const QString key = QStringLiteral("footer:") + prefix + id;
        // While a load is running its button shows the progress, and the error of the previous
        // attempt is held back until that load ends.
        if (error && !loading) {
            Entry e;
            e.kind = Kind::loadError;
            // The message has a key of its own, while the button below keeps "footer:" plus the
            // group in every state. When the message appears or goes, the button and the entries
            // after it can therefore keep their delegates.
            e.key = QStringLiteral("error:") + prefix + id;
            e.message = *error;
            e.groupID = id;
            entries.append(std::move(e));
            loadMoreButton(key, qtTrId("Retry"), QStringLiteral("arrow.clockwise"), false, false,
                           action, id);
            return;
        }
        loadMoreButton(key, qtTrId(loading ? "Sessions.LoadingMore" : "Sessions.ShowMore"),
                       loading ? QString() : QStringLiteral("chevron.down"), loading, false, action,
                       id);
    }

    // Pinned rows of the in-progress and recent lists, above whatever organisation is chosen.
    // Drafts take no part, neither in the count nor in the rows.
    void pinnedSection()
    {
        const int count = SessionGroupList::pinnedCount(in);
        if (count < 1)
            return;
        // The header is added before the fold is checked, so a folded section still shows its
        // count and can be opened again.
        sectionHeader(QStringLiteral("pinned"), countedTitle("Tasks.Group.Pinned.%lld", count),
                      state.pinnedExpanded);
        if (!state.pinnedExpanded)
            return;
        QList<SessionRow> inProgress;
        QList<SessionRow> recent;
        for (const SessionRow &row : in.inProgress) {
            if (row.isPinned)
                inProgress.append(row);
        }
        for (const SessionRow &row : in.recent) {
            if (row.isPinned)
                recent.append(row);
        }
        rowBlock(QStringLiteral("pinned"), {}, inProgress, recent);
    }

    // The list without groups: an in-progress section, then drafts and recent rows together.
    // Pinned rows are left out because the section above has them, even while that section is
    // folded.
    void singleList()
    {
        QList<SessionRow> inProgress;
        QList<SessionRow> recent;
        for (const SessionRow &row : in.inProgress) {
            if (!row.isPinned)
                inProgress.append(row);
        }
        for (const SessionRow &row : in.recent) {
            if (!row.isPinned)
                recent.append(row);
        }
        const auto session = [this](const SessionRow &r) { return selectedSession(r); };
        const auto draft = [this](const SessionRow &r) { return selectedDraft(r); };
        const auto bySet = [this](const SessionRow &r) { return awaitingBySet(r); };
        if (!inProgress.isEmpty()) {
            sectionHeader(QStringLiteral("active"),
                          countedTitle("Tasks.Group.Active.%lld", inProgress.size()),
                          state.inProgressExpanded);
            // The given order: rows awaiting approval do not move first here.
            if (state.inProgressExpanded)
                rowList(QStringLiteral("active"), inProgress, RowStyle::inProgress, session, bySet);
        }
        // Drafts alone are enough for the section to appear; with neither drafts nor recent rows
        // there is no header.
        if (!in.drafts.isEmpty() || !recent.isEmpty()) {
            sectionHeader(QStringLiteral("recent"), qtTrId("Tasks.Group.Recent"),
                          state.recentExpanded);
            if (state.recentExpanded) {
                // Drafts and recent rows share a block name, so their keys differ only as long as
                // a draft and a session do not have the same id.
                rowList(QStringLiteral("recent"), in.drafts, RowStyle::draft, draft, bySet);
                rowList(QStringLiteral("recent"), recent, RowStyle::recent, session, bySet);
            }
        }
        // Outside the section check, so older sessions can be loaded while the recent section is
        // folded or missing.
        if (in.showLoadMore)
            loadEarlierButton();
    }

    // Paging of one organisation's groups, by group id.
    struct GroupPaging
    {
        // References to the functions in the inputs, not copies, so this struct must not outlive
        // them. An empty function is allowed: it counts as no more pages, not loading, or no
        // error.
        const std::function<bool(const QString &)> &hasMore;
        const std::function<bool(const QString &)> &isLoading;
        const std::function<std::optional<QString>(const QString &)> &loadError;
        Entry::Action loadMore;
    };

    // The groups of one organisation: a header each, and under the open one
    // its rows and its paging footer.
    template<typename Group>
    void groupsWithHeaders(const QList<Group> &groups, const std::optional<QString> &open,
                           Kind headerKind, GroupScrollAnchor::Kind anchorKind,
                           const QString &prefix, QVariantMap (*variant)(const Group &),
                           const GroupPaging &paging)
    {
        for (const Group &group : groups) {
            // With no open group, each header is composed as closed.
            const bool isOpen = open && *open == group.id;
            // Counted for closed groups too, since the header is all that is seen of them.
            const auto [running, awaiting] = runningAndAwaiting(group, in.awaitingApprovalIDs);
            Entry e;
            e.kind = headerKind;
            // Built through the anchor, so that a scroll request for this group finds the header
            // under exactly the same key.
            e.key = GroupScrollAnchor {anchorKind, group.id}.entryKey();
            e.groupID = group.id;
            e.title = group.title;
            e.isExpanded = isOpen;
            // The group's own total, not the number of rows at hand: with paging, more sessions
            // may exist than are loaded.
            e.count = group.sessionCount;
            e.runningCount = running;
            e.awaitingCount = awaiting;
            e.group = variant(group);
            entries.append(std::move(e));
            if (!isOpen)
                continue;
            rowBlock(prefix + group.id, group.drafts, group.inProgress, group.recent);
            // Reached for the open group alone, so the paging functions are not asked about closed
            // ones.
            groupLoadFooter(prefix, group.id, paging.hasMore && paging.hasMore(group.id),
                            paging.isLoading && paging.isLoading(group.id),
                            paging.loadError ? paging.loadError(group.id) : std::nullopt,
                            paging.loadMore);
        }
    }

    // Mind the names: what is a folder here is called "project" in the inputs and in the anchor
    // kind, while a project is called "entity". The prefix goes into the row and footer keys and
    // keeps a folder apart from a project with the same id.
    void folderGroups()
    {
        groupsWithHeaders(in.projectGroups,
                          SessionGroupList::effectiveExpandedGroupID(in.expandedProjectID,
                                                                     folderIDs(in.projectGroups)),
                          Kind::folderHeader, GroupScrollAnchor::Kind::project,
                          QStringLiteral("folder:"), &folderGroupVariant,
                          {in.projectHasMore, in.projectIsLoading, in.projectLoadError,
                           Entry::Action::loadMoreProject});
    }

    void projectGroups()
    {
        groupsWithHeaders(in.entityGroups,
                          SessionGroupList::effectiveExpandedGroupID(in.expandedEntityID,
                                                                     projectIDs(in.entityGroups)),
                          Kind::projectHeader, GroupScrollAnchor::Kind::projectEntity,
                          QStringLiteral("project:"), &projectGroupVariant,
                          {in.entityHasMore, in.entityIsLoading, in.entityLoadError,
                           Entry::Action::loadMoreEntity});
    }

    // Date groups have a loop of their own because they are known by bucket and have no paging for
    // each group: older sessions are loaded for the list as a whole.
    void dateGroups()
    {
        const QStringList keys = bucketIDs(in.timeGroups);
        const std::optional<QString> open =
                SessionGroupList::effectiveExpandedGroupID(in.expandedTimeBucket, keys);
        for (const SessionTimeGroup &group : in.timeGroups) {
            const QString raw = rawValue(group.bucket);
            const bool isOpen = open && *open == raw;
            const auto [running, awaiting] = runningAndAwaiting(group, in.awaitingApprovalIDs);
            Entry e;
            e.kind = Kind::dateHeader;
            e.key = GroupScrollAnchor {GroupScrollAnchor::Kind::timeBucket, raw}.entryKey();
            e.groupID = raw;
            e.title = group.title;
            e.isExpanded = isOpen;
            // Counted from the rows at hand, so the number can grow as earlier sessions are
            // loaded.
            e.count = group.drafts.size() + group.inProgress.size() + group.recent.size();
            e.runningCount = running;
            e.awaitingCount = awaiting;
            entries.append(std::move(e));
            if (!isOpen)
                continue;
            rowBlock(QStringLiteral("date:") + raw, group.drafts, group.inProgress, group.recent);
            // Earlier sessions continue the last bucket, so the button stands under that one, and
            // only while it is open. The keys cannot be empty here, as the loop is running over
            // their groups.
            if (in.showLoadMore && raw == keys.last())
                loadEarlierButton();
        }
    }

private:
    const SessionGroupList::Inputs &in;
    const SessionGroupList::ViewState &state;
};

} // namespace

// The key of the group header that an anchor points to. The kind is part of it, so a folder "x"
// and a project "x" give "group:folder:x" and "group:project:x".
QString GroupScrollAnchor::entryKey() const
{
    switch (kind) {
    case Kind::project:
        return QStringLiteral("group:folder:") + id;
    case Kind::projectEntity:
        return QStringLiteral("group:project:") + id;
    case Kind::timeBucket:
        return QStringLiteral("group:date:") + id;
    }
    return {};
}

SessionGroupList::SessionGroupList(QObject *parent)
    : QAbstractListModel(parent)
    , m_commandHold(new CommandHoldMonitor(this))
    , m_activator(new SidebarQuickSwitchActivator(this))
{
    // Reads the callback from the inputs at the moment of the switch, so new inputs need no new
    // connection.
    m_activator->setSelect([this](const SessionRow &row) {
        if (m_inputs.onSelect)
            m_inputs.onSelect(row);
    });
    // quickSwitchRevealed() depends on the monitor, so its change has to be passed on as a change
    // of this model.
    connect(m_commandHold, &CommandHoldMonitor::isRevealedChanged, this,
            &SessionGroupList::quickSwitchChanged);
}

SessionGroupList::~SessionGroupList() = default;

// Decides which group counts as open, from the stored id and the ids on show. Composing, taps,
// scrolling and the first load all go through here; if one of them used the stored id directly, it
// could act on another group than the one drawn open.
std::optional<QString>
SessionGroupList::effectiveExpandedGroupID(const std::optional<QString> &stored,
                                           const QStringList &groupIDs)
{
    // Quick switch plans with the same rule.
    return SidebarQuickSwitchPlanner::openGroupID(stored, groupIDs);
}

int SessionGroupList::pinnedCount(const Inputs &inputs)
{
    const auto pinned = [](const SessionRow &row) { return row.isPinned; };
    return int(std::count_if(inputs.inProgress.cbegin(), inputs.inProgress.cend(), pinned)
               + std::count_if(inputs.recent.cbegin(), inputs.recent.cend(), pinned));
}

// The open group as a scroll target, or nothing when no group is open. The single list has no
// groups and so no anchor.
std::optional<GroupScrollAnchor> SessionGroupList::currentGroupAnchor(const Inputs &inputs)
{
    using AK = GroupScrollAnchor::Kind;
    const auto anchor = [](AK kind,
                           const std::optional<QString> &open) -> std::optional<GroupScrollAnchor> {
        if (!open)
            return std::nullopt;
        return GroupScrollAnchor {kind, *open};
    };
    switch (inputs.organization) {
    case SessionListOrganization::byFolder:
        return anchor(AK::project,
                      effectiveExpandedGroupID(inputs.expandedProjectID,
                                               folderIDs(inputs.projectGroups)));
    case SessionListOrganization::byProject:
        return anchor(
                AK::projectEntity,
                effectiveExpandedGroupID(inputs.expandedEntityID, projectIDs(inputs.entityGroups)));
    case SessionListOrganization::byDate:
        return anchor(
                AK::timeBucket,
                effectiveExpandedGroupID(inputs.expandedTimeBucket, bucketIDs(inputs.timeGroups)));
    case SessionListOrganization::singleList:
        return std::nullopt;
    }
    return std::nullopt;
}

// Works from its two arguments alone and touches no member. The pinned section comes first in each
// organisation.
QList<SessionGroupListEntry> SessionGroupList::compose(const Inputs &inputs, const ViewState &state)
{
    Composer composer(inputs, state);
    composer.pinnedSection();
    switch (inputs.organization) {
    case SessionListOrganization::byFolder:
        composer.folderGroups();
        break;
    case SessionListOrganization::byProject:
        composer.projectGroups();
        break;
    case SessionListOrganization::byDate:
        composer.dateGroups();
        break;
    case SessionListOrganization::singleList:
        composer.singleList();
        break;
    }
    // The explicit move is needed: a member of a local object would be copied on return.
    return std::move(composer.entries);
}

// Stores the inputs first, since all three steps read them from the member. The entries are
// rebuilt before the open group is followed, so a scroll looks up its header in the list that
// belongs to these inputs.
void SessionGroupList::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    recompose();
    refreshQuickSwitch();
    followOpenGroup();
}

void SessionGroupList::recompose()
{
    applyEntries(compose(m_inputs, m_state));
}

void SessionGroupList::applyEntries(QList<SessionGroupListEntry> next)
{
    // The entries both ends share keep their delegates; only the middle is
    // replaced, and changed values in the shared parts are announced.
    const qsizetype oldSize = m_entries.size();
    // For example, old A, B, C, D and new A, X, D share one entry at each end: rows 1 to 2 are
    // removed, then row 1 is inserted. An entry that moves within the middle is removed and
    // inserted anew.
    const qsizetype newSize = next.size();
    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_entries[prefix].key == next[prefix].key)
        ++prefix;
    qsizetype suffix = 0;
    // Bounded by what the prefix has left over, so no entry is counted at both ends. Two lists
    // with equal keys give a full prefix and an empty suffix.
    while (suffix < oldSize - prefix && suffix < newSize - prefix
           && m_entries[oldSize - 1 - suffix].key == next[newSize - 1 - suffix].key)
        ++suffix;

    // Changes are collected before the old values are overwritten, but announced only at the end.
    QList<int> changedOld; // indexes in the old list of kept entries that changed
    for (qsizetype i = 0; i < prefix; ++i) {
        if (!(m_entries[i] == next[i]))
            changedOld << int(i);
    }
    // Kept as positions in the new list, because the removal and insertion below shift the tail.
    // The head does not move, so its indexes hold in both lists.
    QList<int> changedSuffixNew;
    for (qsizetype i = 0; i < suffix; ++i) {
        if (!(m_entries[oldSize - 1 - i] == next[newSize - 1 - i]))
            changedSuffixNew << int(newSize - 1 - i);
    }

    const qsizetype oldMiddle = oldSize - prefix - suffix;
    const qsizetype newMiddle = newSize - prefix - suffix;
    // An empty middle must skip the calls: Qt takes an inclusive last row, which would then lie
    // before the first.
    if (oldMiddle > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + oldMiddle - 1));
        m_entries.remove(prefix, oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, int(prefix), int(prefix + newMiddle - 1));
        // Makes room with empty entries and fills them before the insertion is closed, so views
        // that read the new rows on the signal find their values.
        m_entries.insert(prefix, newMiddle, SessionGroupListEntry {});
        for (qsizetype i = 0; i < newMiddle; ++i)
            m_entries[prefix + i] = next[prefix + i];
        endInsertRows();
    }
    // Row count and keys already match here, so this only brings in the changed values of the kept
    // entries.
    m_entries = std::move(next);
    // Rebuilt in full, since any insertion or removal shifts the indexes behind it. With a
    // repeated key the last entry would win, so keys have to be unique.
    m_indexByKey.clear();
    m_indexByKey.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_indexByKey.insert(m_entries[i].key, int(i));
    // Sent only now, when both the list and the key index are new, because a handler may read
    // either at once.
    for (int i : std::as_const(changedOld))
        Q_EMIT dataChanged(index(i), index(i));
    for (int i : std::as_const(changedSuffixNew))
        Q_EMIT dataChanged(index(i), index(i));
}

// Plans the quick switch rows from the same groups and folds as the entries. It has to run after
// each change of either, or the slots would no longer match what is on show.
void SessionGroupList::refreshQuickSwitch()
{
    SidebarQuickSwitchPlanner::Input plan;
    plan.organization = m_inputs.organization;
    plan.pinnedExpanded = m_state.pinnedExpanded;
    plan.inProgressExpanded = m_state.inProgressExpanded;
    plan.recentExpanded = m_state.recentExpanded;
    plan.inProgress = m_inputs.inProgress;
    plan.recent = m_inputs.recent;
    plan.awaitingApprovalIDs = m_inputs.awaitingApprovalIDs;
    plan.projectGroups = m_inputs.projectGroups;
    plan.entityGroups = m_inputs.entityGroups;
    plan.timeGroups = m_inputs.timeGroups;
    plan.expandedProjectID = m_inputs.expandedProjectID;
    plan.expandedEntityID = m_inputs.expandedEntityID;
    plan.expandedTimeBucket = m_inputs.expandedTimeBucket;
    QList<SessionRow> rows = SidebarQuickSwitchPlanner::plan(plan);
    // Taken before the rows are moved into the activator below.
    const QVariantMap slotNumbers =
            SidebarQuickSwitchPlanner::toVariant(SidebarQuickSwitchPlanner::slotMap(rows));
    // Quick switch rests while a title is being edited, whatever the inputs allow.
    const bool active = m_inputs.isQuickSwitchEnabled && !m_state.editingRowID;
    m_activator->setRows(std::move(rows));
    m_activator->setEnabled(active);
    // The rows are handed over on each pass, as their content may change while the slots stay
    // equal; the signal is kept for a visible difference.
    if (slotNumbers != m_quickSwitchSlots || active != m_quickSwitchActive) {
        m_quickSwitchSlots = slotNumbers;
        m_quickSwitchActive = active;
        Q_EMIT quickSwitchChanged();
    }
}

bool SessionGroupList::quickSwitchRevealed() const
{
    return m_quickSwitchActive && m_commandHold && m_commandHold->isRevealed();
}

// Compares the open group with that of the previous pass and asks for a scroll when it changed.
// The group may change through a tap, new data or another organisation; all are treated alike.
void SessionGroupList::followOpenGroup()
{
    const std::optional<GroupScrollAnchor> anchor = currentGroupAnchor(m_inputs);
    if (!m_anchorSeen) {
        // The first value asks for nothing.
        m_anchorSeen = true;
        m_currentAnchor = anchor;
    } else if (anchor != m_currentAnchor) {
        const std::optional<GroupScrollAnchor> old = m_currentAnchor;
        m_currentAnchor = anchor;
        requestGroupScroll(old, anchor);
    }
    // Runs on each pass, also when the group is unchanged; the remembered key there keeps it from
    // asking twice.
    requestInitialGroupLoad();
}

void SessionGroupList::requestGroupScroll(const std::optional<GroupScrollAnchor> &oldAnchor,
                                          const std::optional<GroupScrollAnchor> &newAnchor)
{
    // Also covers both being empty, so at least one anchor is set below and the old one can be
    // read when there is no new one.
    if (oldAnchor == newAnchor)
        return;
    // Opening scrolls to the opened group; closing the open one to the header
    // just closed.
    const GroupScrollAnchor target = newAnchor ? *newAnchor : *oldAnchor;
    // A fresh id for each request, so that two requests for the same group can still be told
    // apart.
    const QUuid id = QUuid::createUuid();
    m_groupScrollRequest = GroupScrollRequest {id, target};
    Q_EMIT groupScrollRequestChanged();
    // One yield; a newer request meanwhile replaces this one.
    QMetaObject::invokeMethod(
            this, [this, id] { performGroupScroll(id); }, Qt::QueuedConnection);
}

void SessionGroupList::performGroupScroll(QUuid requestID)
{
    // A newer request has replaced this one and has a queued call of its own.
    if (!m_groupScrollRequest || m_groupScrollRequest->id != requestID)
        return;
    // Looked up now and not when requested, since passes in between may have moved the header. If
    // it has gone, nothing scrolls.
    const int at = indexOfKey(m_groupScrollRequest->anchor.entryKey());
    if (at >= 0)
        Q_EMIT scrollToEntryRequested(at);
}

// Asks for the first page of an open folder or project group, once each time the open group
// changes while the list is shown. Date groups and the single list have no such load.
void SessionGroupList::requestInitialGroupLoad()
{
    if (!m_shown)
        return;
    const bool folders = m_inputs.organization == SessionListOrganization::byFolder;
    const bool projects = m_inputs.organization == SessionListOrganization::byProject;
    if (!folders && !projects) {
        // Forgotten, so that coming back to folders or projects asks again even for the same
        // group.
        m_initialLoadKey.reset();
        return;
    }
    const std::optional<QString> open = folders
            ? effectiveExpandedGroupID(m_inputs.expandedProjectID,
                                       folderIDs(m_inputs.projectGroups))
            : effectiveExpandedGroupID(m_inputs.expandedEntityID,
                                       projectIDs(m_inputs.entityGroups));
    // Organisation and open group in one string: open "f1" ends in "1f1", nothing open ends in
    // "0". The leading digit keeps an open group with an empty id apart from none.
    const QString key = rawValue(m_inputs.organization) + u'\n'
            + (open ? QStringLiteral("1") + *open : QStringLiteral("0"));
    if (m_initialLoadKey == key)
        return;
    // Stored even when nothing is open: closing a group and opening it again are then two changes,
    // and the second asks again.
    m_initialLoadKey = key;
    if (!open)
        return;
    // A task of its own: it runs after this pass and only while the open
    // group is still the one it was started for.
    const QString id = *open;
    QMetaObject::invokeMethod(
            this,
            [this, key, id, folders] {
                // The list may have been hidden or another group opened since this call was
                // queued.
                if (m_initialLoadKey != key || !m_shown)
                    return;
                // The callbacks are read from the inputs of this moment, while the organisation is
                // the captured one, which the key has just confirmed. A missing check counts as no
                // load needed.
                if (folders) {
                    if (m_inputs.projectNeedsInitialLoad && m_inputs.projectNeedsInitialLoad(id)
                        && m_inputs.onLoadMoreProject)
                        m_inputs.onLoadMoreProject(id);
                } else if (m_inputs.entityNeedsInitialLoad && m_inputs.entityNeedsInitialLoad(id)
                           && m_inputs.onLoadMoreEntity) {
                    m_inputs.onLoadMoreEntity(id);
                }
            },
            Qt::QueuedConnection);
}

// Repeated calls do nothing. The flag has to be set before the load is requested, because the
// request gives up while the list is hidden. That is also how a group opened by an earlier pass
// gets its load.
void SessionGroupList::shown()
{
    if (m_shown)
        return;
    m_shown = true;
    m_commandHold->start();
    requestInitialGroupLoad();
}

void SessionGroupList::hidden()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_commandHold->stop();
    // The next shown() then asks again for the group that is open, even if it is the same one.
    m_initialLoadKey.reset();
}

// Gives -1 for an unknown key, such as that of an entry a later pass has dropped.
int SessionGroupList::indexOfKey(const QString &key) const
{
    return m_indexByKey.value(key, -1);
}

// Gives the first match from the top, so a session listed under the pinned section and again in
// its group is found in the pinned section. The kind is checked because entries of other kinds
// carry an empty row.
int SessionGroupList::indexOfRow(const QString &sessionID) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const SessionGroupListEntry &e = m_entries.at(i);
        if (e.kind == SessionGroupListEntry::Kind::row && e.row.id == sessionID)
            return int(i);
    }
    return -1;
}

// The pointer goes into the current entries and lasts until the next pass, so callers copy what
// they need before running a callback.
const SessionGroupListEntry *SessionGroupList::entry(const QString &key) const
{
    const int at = indexOfKey(key);
    return at < 0 ? nullptr : &m_entries[at];
}

// Points into the inputs and is valid until they are replaced.
const SessionProjectGroup *SessionGroupList::folderGroup(const QString &id) const
{
    for (const SessionProjectGroup &group : m_inputs.projectGroups) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

const ProjectEntityGroup *SessionGroupList::projectGroup(const QString &id) const
{
    for (const ProjectEntityGroup &group : m_inputs.entityGroups) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

// Starts or ends the editing of one row; none ends it. The entries are composed again because each
// row carries its own editing flag, and quick switch follows because it rests during a rename. The
// open group cannot change through this.
void SessionGroupList::setEditingRowID(std::optional<QString> id)
{
    if (m_state.editingRowID == id)
        return;
    m_state.editingRowID = std::move(id);
    recompose();
    refreshQuickSwitch();
    Q_EMIT editingRowIDChanged();
}

// Handles the press that comes before a click. Drafts and entries other than rows are passed over.
void SessionGroupList::pressEntry(const QString &key)
{
    const SessionGroupListEntry *found = entry(key);
    if (!found || found->kind != Kind::row || found->style == RowStyle::draft)
        return;
    // Copied: the callback may bring new inputs.
    const SessionRow row = found->row;
    if (m_inputs.onPress)
        m_inputs.onPress(row);
}

// The one entry point for a click on any entry. Sections fold here at once, whereas group headers
// only report the wanted group and change when new inputs bring it back.
void SessionGroupList::tapEntry(const QString &key)
{
    const SessionGroupListEntry *found = entry(key);
    if (!found)
        return;
    // Copied: every callback may bring new inputs.
    const SessionGroupListEntry e = *found;
    switch (e.kind) {
    case Kind::row:
        if (e.style == RowStyle::draft) {
            if (m_inputs.onSelectDraft)
                m_inputs.onSelectDraft(e.row);
        } else if (m_inputs.onSelect) {
            m_inputs.onSelect(e.row);
        }
        return;
    case Kind::sectionHeader:
        // Any section other than these two is the recent one.
        if (e.sectionID == u"pinned")
            m_state.pinnedExpanded = !m_state.pinnedExpanded;
        else if (e.sectionID == u"active")
            m_state.inProgressExpanded = !m_state.inProgressExpanded;
        else
            m_state.recentExpanded = !m_state.recentExpanded;
        recompose();
        refreshQuickSwitch();
        return;
    case Kind::folderHeader: {
        // Recomputed from the stored value now: the tap never opens a second group.
        const auto open = effectiveExpandedGroupID(m_inputs.expandedProjectID,
                                                   folderIDs(m_inputs.projectGroups));
        // An empty string asks for no open group. With "f1" open, a tap on "f1" sends an empty
        // string and a tap on "f2" sends "f2"; with none open the comparison fails and the tapped
        // id is sent.
        if (m_inputs.onSetExpandedProject)
            m_inputs.onSetExpandedProject(open == e.groupID ? QString() : e.groupID);
        return;
    }
    case Kind::projectHeader: {
        const auto open = effectiveExpandedGroupID(m_inputs.expandedEntityID,
                                                   projectIDs(m_inputs.entityGroups));
        if (m_inputs.onSetExpandedEntity)
            m_inputs.onSetExpandedEntity(open == e.groupID ? QString() : e.groupID);
        return;
    }
    case Kind::dateHeader: {
        const auto open = effectiveExpandedGroupID(m_inputs.expandedTimeBucket,
                                                   bucketIDs(m_inputs.timeGroups));
        // The id sent is the bucket's raw value, the form in which the open bucket is stored.
        if (m_inputs.onSetExpandedTimeBucket)
            m_inputs.onSetExpandedTimeBucket(open == e.groupID ? QString() : e.groupID);
        return;
    }
    case Kind::loadMore:
        // One kind covers all paging buttons, and the action picks the callback. The retry button
        // under an error carries the same action, so retrying is an ordinary load.
        switch (e.action) {
        case SessionGroupListEntry::Action::loadMoreProject:
            if (m_inputs.onLoadMoreProject)
                m_inputs.onLoadMoreProject(e.groupID);
            return;
        case SessionGroupListEntry::Action::loadMoreEntity:
            if (m_inputs.onLoadMoreEntity)
                m_inputs.onLoadMoreEntity(e.groupID);
            return;
        case SessionGroupListEntry::Action::loadMore:
            if (m_inputs.onLoadMore)
                m_inputs.onLoadMore();
            return;
        case SessionGroupListEntry::Action::none:
            return;
        }
        return;
    // The message itself does nothing; its retry button is the entry below it.
    case Kind::loadError:
        return;
    }
}

namespace {

// Runs an action for a row entry and ignores missing keys and other kinds. The row is a copy and
// survives new inputs, but the entry is still a reference into the list: an action must read its
// flags before it calls anything that composes again.
template<typename Fn>
void withRow(const SessionGroupListEntry *found, Fn &&fn)
{
    if (!found || found->kind != SessionGroupListEntry::Kind::row)
        return;
    const SessionRow row = found->row;
    fn(row, *found);
}

} // namespace

void SessionGroupList::deleteRow(const QString &key)
{
    withRow(entry(key), [this](const SessionRow &row, const SessionGroupListEntry &e) {
        // The flag is checked here as well as in the view, so a call for an in-progress row has no
        // effect.
        if (e.showsDelete && m_inputs.onDelete)
            m_inputs.onDelete(row);
    });
}

void SessionGroupList::beginRename(const QString &key)
{
    withRow(entry(key), [this](const SessionRow &row, const SessionGroupListEntry &e) {
        // Sets the row's id and not the entry's key, so a session listed twice is put into editing
        // in both places.
        if (e.canRename)
            setEditingRowID(row.id);
    });
}

void SessionGroupList::commitRename(const QString &key, const QString &title)
{
    // The entry is left unused on purpose: ending the edit composes the list again, after which
    // only the copied row may be read.
    withRow(entry(key), [this, &title](const SessionRow &row, const SessionGroupListEntry &) {
        // Out of editing first, so the pass that the rename brings shows the
        // row as a plain row.
        setEditingRowID(std::nullopt);
        if (m_inputs.onRename)
            m_inputs.onRename(row, title);
    });
}

void SessionGroupList::cancelRename(const QString &key)
{
    withRow(entry(key), [this](const SessionRow &row, const SessionGroupListEntry &) {
        // A late cancel from a row that is no longer edited must not end the rename of another;
        // after a commit it does nothing.
        if (m_state.editingRowID == row.id)
            setEditingRowID(std::nullopt);
    });
}

// Pinning depends on no flag of the entry, so it is passed on for a row of any style. The entries
// stay as they are until new inputs show the result.
void SessionGroupList::togglePin(const QString &key)
{
    withRow(entry(key), [this](const SessionRow &row, const SessionGroupListEntry &) {
        if (m_inputs.onTogglePin)
            m_inputs.onTogglePin(row);
    });
}

void SessionGroupList::toggleFavorite(const QString &key)
{
    withRow(entry(key), [this](const SessionRow &row, const SessionGroupListEntry &) {
        if (m_inputs.onToggleFavorite)
            m_inputs.onToggleFavorite(row);
    });
}

void SessionGroupList::moveToProject(const QString &key)
{
    withRow(entry(key), [this](const SessionRow &row, const SessionGroupListEntry &e) {
        // The flag already includes the inputs' permission to move, the recent style and the right
        // to delete.
        if (e.canMoveToProject && m_inputs.onMoveToProject)
            m_inputs.onMoveToProject(row);
    });
}

void SessionGroupList::toggleGroupPin(const QString &key)
{
    const SessionGroupListEntry *found = entry(key);
    // Only folder groups can be pinned; a project header is ignored.
    if (!found || found->kind != Kind::folderHeader || !m_inputs.onToggleProjectPin)
        return;
    // Copied, because the callback may replace the entries that the pointer refers to.
    const QString id = found->groupID;
    m_inputs.onToggleProjectPin(id);
}

// Takes the group from the inputs by its id, since the entry holds only a map made for the view.
// The group is copied before the callback, which may bring new inputs. A group that has gone, or
// an entry of another kind, does nothing.
void SessionGroupList::newSessionInGroup(const QString &key)
{
    const SessionGroupListEntry *found = entry(key);
    if (!found)
        return;
    if (found->kind == Kind::folderHeader) {
        if (const SessionProjectGroup *group = folderGroup(found->groupID)) {
            const SessionProjectGroup copy = *group;
            if (m_inputs.onNewSessionInProject)
                m_inputs.onNewSessionInProject(copy);
        }
    } else if (found->kind == Kind::projectHeader) {
        if (const ProjectEntityGroup *group = projectGroup(found->groupID)) {
            const ProjectEntityGroup copy = *group;
            if (m_inputs.onNewSessionInEntityProject)
                m_inputs.onNewSessionInEntityProject(copy);
        }
    }
}

// Asked from the inputs on each call and not stored in the entry, so a changed avatar alone does
// not make a row count as changed. Anything but a row gets an empty agent.
AvatarAgent SessionGroupList::agentIconOf(const QString &key) const
{
    const SessionGroupListEntry *found = entry(key);
    if (!found || found->kind != Kind::row || !m_inputs.agentIcon)
        return {};
    return m_inputs.agentIcon(found->row);
}

int SessionGroupList::rowCount(const QModelIndex &parent) const
{
    // A flat list: its items have no children, as Qt expects of a list model.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SessionGroupList::data(const QModelIndex &index, int role) const
{
    // A view may still ask with an index from before a removal.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return {};
    const SessionGroupListEntry &e = m_entries[index.row()];
    switch (role) {
    case KindRole:
        return kindName(e.kind);
    case KeyRole:
        return e.key;
    case EntryRole:
        return entryToVariant(e);
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionGroupList::roleNames() const
{
    // The names the QML delegates bind to; the key role is exposed as "entryKey".
    return {{KindRole, "kind"}, {KeyRole, "entryKey"}, {EntryRole, "entry"}};
}

// The entry as a map for the view, with just the fields its kind uses, so the others read as
// undefined in QML. The action of a paging button is left out, because a tap comes back by key and
// finds it in the entry.
QVariantMap SessionGroupList::entryToVariant(const SessionGroupListEntry &e)
{
    QVariantMap map {{QStringLiteral("kind"), kindName(e.kind)}, {QStringLiteral("key"), e.key}};
    switch (e.kind) {
    case Kind::sectionHeader:
    case Kind::folderHeader:
    case Kind::projectHeader:
    case Kind::dateHeader:
        map.insert(QStringLiteral("sectionID"), e.sectionID);
        map.insert(QStringLiteral("title"), e.title);
        map.insert(QStringLiteral("isExpanded"), e.isExpanded);
        map.insert(QStringLiteral("groupID"), e.groupID);
        map.insert(QStringLiteral("count"), e.count);
        map.insert(QStringLiteral("runningCount"), e.runningCount);
        map.insert(QStringLiteral("awaitingCount"), e.awaitingCount);
        map.insert(QStringLiteral("group"), e.group);
        break;
    case Kind::row:
        map.insert(QStringLiteral("row"), SidebarRowSupport::rowToVariant(e.row));
        // Passed as a number, so the view depends on the order of the style enum.
        map.insert(QStringLiteral("style"), int(e.style));
        map.insert(QStringLiteral("isSelected"), e.isSelected);
        map.insert(QStringLiteral("isAwaitingApproval"), e.isAwaitingApproval);
        map.insert(QStringLiteral("isAwaitingAnswer"), e.isAwaitingAnswer);
        map.insert(QStringLiteral("isUnreadable"), e.isUnreadable);
        map.insert(QStringLiteral("showsDelete"), e.showsDelete);
        map.insert(QStringLiteral("isEditing"), e.isEditing);
        map.insert(QStringLiteral("canRename"), e.canRename);
        map.insert(QStringLiteral("canMoveToProject"), e.canMoveToProject);
        break;
    case Kind::loadMore:
    case Kind::loadError:
        map.insert(QStringLiteral("label"), e.label);
        map.insert(QStringLiteral("systemImage"), e.systemImage);
        map.insert(QStringLiteral("isLoading"), e.isLoading);
        map.insert(QStringLiteral("isCentered"), e.isCentered);
        map.insert(QStringLiteral("message"), e.message);
        map.insert(QStringLiteral("groupID"), e.groupID);
        break;
    }
    return map;
}

} // namespace vantor
