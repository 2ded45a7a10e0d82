/*
 * Turns the sidebar's current settings into the rows of the organize-and-filter menu and writes
 * the user's choices back. Data runs in a circle: a choice arrives as a raw string, is parsed and
 * handed to the chat model or the inbox, and their change signals come back as `changed`, which
 * rebuilds the row lists. The choosing functions therefore leave the rows alone. Model and inbox
 * are both reached through the one sidebar pointer, so without a sidebar a choice does nothing and
 * the lists take their empty or default form.
 */
#include "app/sidebar/SessionListControls.h"

#include "app/sidebar/DaemonSidebarView.h"
#include "chat/model/DaemonChatViewModel.h"
#include "engine/history/MessagesInboxViewModel.h"
#include "engine/projects/ProjectsStore.h"

#include <QCoroTask>

namespace vantor {

namespace {

// Gives a translation id, not a text; organizeItems() passes it to qtTrId. The switch has no
// default, so a compiler that warns about unhandled enumerators points at an organisation missing
// here.
const char *organizationTitleKey(SessionListOrganization organization)
{
    switch (organization) {
    case SessionListOrganization::byProject:
        return "Sidebar.Organize.ByProject";
    case SessionListOrganization::byFolder:
        return "Sidebar.Organize.ByFolder";
    case SessionListOrganization::byDate:
        return "Sidebar.Organize.ByDate";
    case SessionListOrganization::singleList:
        return "Sidebar.Organize.SingleList";
    }
    return "";
}

const char *statusTitleKey(SidebarSessionStatusFilter status)
{
    switch (status) {
    case SidebarSessionStatusFilter::all:
        return "Sidebar.Status.All";
    case SidebarSessionStatusFilter::needsAttention:
        return "Sidebar.Status.NeedsAttention";
    case SidebarSessionStatusFilter::inProgress:
        return "Sidebar.Status.InProgress";
    case SidebarSessionStatusFilter::completed:
        return "Sidebar.Status.Completed";
    }
    return "";
}

// The agent filter through its observed setter (it reloads nothing itself),
// then the project and status filters, one persist and one reload.
QCoro::Task<> clearModelFilters(QPointer<DaemonChatViewModel> model)
{
    model->sidebarSessions()->setSidebarAgentFilter(std::nullopt);
    // The setter by ID, not the setSidebarProjectFilter that chooseProject() calls: the one reload
    // comes at the end.
    if (model->sidebarSessions()->sidebarProjectFilterID())
        model->sidebarSessions()->setSidebarProjectFilterID(std::nullopt);
    if (model->sidebarSessions()->sidebarStatusFilter() != SidebarSessionStatusFilter::all)
        model->sidebarSessions()->setSidebarStatusFilter(SidebarSessionStatusFilter::all);
    model->sidebarSessions()->persistSidebarPreferences();
    // A QCoro task starts at once, so the setters and the persist have already run inside
    // clearFilters() when this first suspends. The model is not touched after the wait, when it
    // may be gone.
    co_await model->sidebarSessions()->reloadSidebarSessions();
}

} // namespace

QVariant SidebarMenuListModel::data(const QModelIndex &index, int role) const
{
    const SidebarMenuItem *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ValueRole:
        return row->value;
    case Qt::DisplayRole:
    case TitleRole:
        return row->title;
    case CheckedRole:
        return row->checked;
    case IsPinnedRole:
        return row->isPinned;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarMenuListModel::roleNames() const
{
    // QML binds to these names at run time, so a renamed one breaks delegates without a build
    // error. The checked field goes out as "isChecked".
    return {{ValueRole, "value"},
            {TitleRole, "title"},
            {CheckedRole, "isChecked"},
            {IsPinnedRole, "isPinned"}};
}

void SidebarMenuListModel::setRows(QList<SidebarMenuItem> rows)
{
    // Taken before the base class replaces the rows. A check that moves from one of four rows to
    // another leaves the count silent; four rows becoming three announce it.
    const qsizetype before = m_rows.size();
    KeyedRowsModel::setRows(std::move(rows));
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

SessionListControls::SessionListControls(QObject *parent)
    : QObject(parent)
{
    // The lists first, so that whoever follows `changed` reads them new.
    connect(this, &SessionListControls::changed, this, &SessionListControls::refreshRows,
            Qt::DirectConnection);
    // No sidebar is set yet: three lists come out empty, while the sources already show their six
    // rows with "all" checked.
    refreshRows();
}

void SessionListControls::refreshRows()
{
    m_organizeRows.setRows(organizeItems());
    m_projectRows.setRows(projectItems());
    m_statusRows.setRows(statusItems());
    m_sourceRows.setRows(sourceItems());
}

void SessionListControls::setSidebar(DaemonSidebarView *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    // Cut by stored handle, so a former model or inbox no longer triggers `changed`, while the
    // constructor's own connection to refreshRows() stays.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_sidebar = sidebar;
    // model() is non-null only with a sidebar set, which is why `sidebar` is dereferenced below
    // without a check of its own.
    if (DaemonChatViewModel *m = model()) {
        using M = DaemonChatViewModel;
        using S = ChatSidebarSessions;
        // The list needs signals of one pointer type, that is the same class and signature; others
        // are connected one by one, as below.
        for (auto signal : {&S::sessionListOrganizationChanged, &S::sidebarProjectFilterIDChanged,
                            &S::sessionProjectOptionsChanged, &S::sidebarStatusFilterChanged,
                            &S::sidebarAgentFilterChanged})
            m_connections << connect(m->sidebarSessions(), signal, this,
                                     &SessionListControls::changed);
        m_connections << connect(m, &M::supportsFolderGroupingChanged, this,
                                 &SessionListControls::changed);
        m_connections << connect(&m->projectsStore(), &ProjectsStore::isSupportedChanged, this,
                                 &SessionListControls::changed);
        // organizeItems() asks the sidebar's store, which may be another object than the model's.
        // When both are the same, a second connection would emit `changed` twice for one change.
        if (&sidebar->projects() != &m->projectsStore())
            m_connections << connect(&sidebar->projects(), &ProjectsStore::isSupportedChanged, this,
                                     &SessionListControls::changed);
    }
    if (MessagesInboxViewModel *box = inbox())
        m_connections << connect(box, &MessagesInboxViewModel::channelFilterChanged, this,
                                 &SessionListControls::changed);
    // Both go out for a null sidebar too, which empties the model's lists. The rows are rebuilt by
    // `changed`, so a handler of sidebarChanged still reads the old ones.
    Q_EMIT sidebarChanged();
    Q_EMIT changed();
}

DaemonChatViewModel *SessionListControls::model() const
{
    // The QPointer clears itself when the sidebar is destroyed, so callers get null then and must
    // check for it.
    return m_sidebar ? &m_sidebar->model() : nullptr;
}

MessagesInboxViewModel *SessionListControls::inbox() const
{
    return m_sidebar ? m_sidebar->inbox() : nullptr;
}

bool SessionListControls::hasActiveFilters() const
{
    const DaemonChatViewModel *m = model();
    if (!m)
        return false;
    // Without an inbox the source counts as unfiltered; the other three filters still decide.
    const MessagesInboxViewModel *box = inbox();
    return m->sidebarSessions()->sidebarAgentFilter().has_value()
            || m->sidebarSessions()->sidebarProjectFilterID().has_value()
            || m->sidebarSessions()->sidebarStatusFilter() != SidebarSessionStatusFilter::all
            || (box && box->channelFilter() != ChannelBucket::all);
}

QList<SidebarMenuItem> SessionListControls::organizeItems() const
{
    const DaemonChatViewModel *m = model();
    if (!m)
        return {};
    // The organisation in force can differ from the stored one, and the check follows the one in
    // force. With neither projects nor folder grouping supported, just the date and single-list
    // rows remain.
    const SessionListOrganization effective =
            m->sidebarSessions()->effectiveSessionListOrganization();
    QList<SidebarMenuItem> items;
    const auto add = [&](SessionListOrganization organization) {
        items.append({rawValue(organization), qtTrId(organizationTitleKey(organization)),
                      organization == effective});
    };
    if (m_sidebar->projects().isSupported())
        add(SessionListOrganization::byProject);
    if (m->supportsFolderGrouping())
        add(SessionListOrganization::byFolder);
    add(SessionListOrganization::byDate);
    add(SessionListOrganization::singleList);
    return items;
}

bool SessionListControls::showsProjectMenu() const
{
    const DaemonChatViewModel *m = model();
    return m && m->supportsFolderGrouping();
}

bool SessionListControls::allProjectsChecked() const
{
    const DaemonChatViewModel *m = model();
    return m && !m->sidebarSessions()->sidebarProjectFilterID();
}

QList<SidebarMenuItem> SessionListControls::projectItems() const
{
    const DaemonChatViewModel *m = model();
    if (!m)
        return {};
    QList<SidebarMenuItem> items;
    // The filter is an optional compared with a plain string: while it is unset no project is
    // checked, not even one with an empty id, and allProjectsChecked() is true instead.
    for (const SessionProjectOption &option : m->sidebarSessions()->sessionProjectOptions())
        items.append({option.id, option.title,
                      m->sidebarSessions()->sidebarProjectFilterID() == option.id,
                      option.isPinned});
    return items;
}

QList<SidebarMenuItem> SessionListControls::statusItems() const
{
    const DaemonChatViewModel *m = model();
    if (!m)
        return {};
    QList<SidebarMenuItem> items;
    for (SidebarSessionStatusFilter status : allSidebarSessionStatusFilters())
        items.append({rawValue(status), qtTrId(statusTitleKey(status)),
                      status == m->sidebarSessions()->sidebarStatusFilter()});
    return items;
}

QList<SidebarMenuItem> SessionListControls::sourceItems() const
{
    const MessagesInboxViewModel *box = inbox();
    // A missing inbox reads as "all", so the rows exist without one. If the inbox filters on the
    // direct bucket, which has no row here, no row is checked.
    const ChannelBucket current = box ? box->channelFilter() : ChannelBucket::all;
    QList<SidebarMenuItem> items;
    for (ChannelBucket bucket :
         {ChannelBucket::all, ChannelBucket::favorite, ChannelBucket::slack, ChannelBucket::wecom,
          ChannelBucket::scheduled, ChannelBucket::other})
        items.append({rawValue(bucket), localizedTitle(bucket), bucket == current});
    return items;
}

void SessionListControls::chooseOrganization(const QString &raw)
{
    DaemonChatViewModel *m = model();
    const std::optional<SessionListOrganization> chosen = sessionListOrganizationFromRawValue(raw);
    // Because the stored value is compared, not the one in force, a checked row can still have an
    // effect: with by-folder stored and the single list in force, choosing the single list stores
    // it.
    if (!m || !chosen || *chosen == m->sidebarSessions()->sessionListOrganization())
        return;
    m->sidebarSessions()->setSessionListOrganization(*chosen);
    m->sidebarSessions()->persistSidebarPreferences();
}

void SessionListControls::chooseAllProjects()
{
    if (DaemonChatViewModel *m = model())
        m->sidebarSessions()->setSidebarProjectFilter(std::nullopt);
}

void SessionListControls::chooseProject(const QString &folderID)
{
    // Not compared with the current filter, so choosing the checked project again goes through the
    // model once more.
    if (DaemonChatViewModel *m = model())
        m->sidebarSessions()->setSidebarProjectFilter(folderID);
}

void SessionListControls::chooseStatus(const QString &raw)
{
    DaemonChatViewModel *m = model();
    const std::optional<SidebarSessionStatusFilter> chosen =
            sidebarSessionStatusFilterFromRawValue(raw);
    if (!m || !chosen || *chosen == m->sidebarSessions()->sidebarStatusFilter())
        return;
    m->sidebarSessions()->setSidebarStatusFilter(*chosen);
    m->sidebarSessions()->persistSidebarPreferences();
}

void SessionListControls::chooseSource(const QString &raw)
{
    MessagesInboxViewModel *box = inbox();
    const std::optional<ChannelBucket> chosen = channelBucketFromString(raw);
    // An unknown string parses to nothing and is dropped. The direct bucket does parse, so it is
    // refused by name to match the rows offered.
    if (box && chosen && *chosen != ChannelBucket::direct)
        box->setChannelFilter(*chosen);
}

void SessionListControls::clearFilters()
{
    DaemonChatViewModel *m = model();
    if (!m)
        return;
    if (MessagesInboxViewModel *box = inbox())
        box->setChannelFilter(ChannelBucket::all);
    // The returned task is dropped on purpose of no one waiting for the reload: the coroutine
    // finishes by itself, and the rows follow through the change signals.
    clearModelFilters(m);
}

} // namespace vantor
