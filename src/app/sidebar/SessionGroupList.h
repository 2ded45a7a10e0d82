#pragma once

#include "app/sidebar/SidebarQuickSwitch.h"
#include "chat/avatars/AvatarAgent.h"
#include "chat/composer/CommandHoldMonitor.h"
#include "chat/sidebar/ProjectEntityGrouping.h"
#include "chat/sidebar/SessionListOrganization.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SessionRow.h"
#include "chat/sidebar/SessionTimeGrouping.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor {

// The identity of a group header and the target of a scroll.
struct GroupScrollAnchor
{
    enum class Kind { project, projectEntity, timeBucket };
    Kind kind = Kind::project;
    QString id;

    // The key of the header entry that carries this anchor.
    QString entryKey() const;
    bool operator==(const GroupScrollAnchor &) const = default;
};

// One line of the flattened list: a section header, a group header, a row
// or a footer. The list view draws one delegate per entry, so only the
// entries in view are built.
struct SessionGroupListEntry
{
    enum class Kind {
        sectionHeader, // the pinned, Active and Recent headers
        folderHeader,
        projectHeader,
        dateHeader,
        row,
        loadMore,  // show more, loading, retry and load earlier
        loadError, // the message above a retry button
    };
    enum class RowStyle { draft, inProgress, recent };

    Kind kind = Kind::row;
    // Unique within one composition; stays the same while the entry does.
    QString key;

    // Section and group headers.
    QString sectionID; // "pinned", "active", "recent"
    QString title;
    bool isExpanded = false;
    QString groupID;
    qint64 count = 0;
    int runningCount = 0;
    int awaitingCount = 0;
    // The group itself, as the header views read it.
    QVariantMap group;

    // Rows.
    SessionRow row;
    RowStyle style = RowStyle::recent;
    bool isSelected = false;
    bool isAwaitingApproval = false;
    // What it waits on is a question's answer.
    bool isAwaitingAnswer = false;
    // Its conversation's file could not be read.
    bool isUnreadable = false;
    bool showsDelete = false;
    bool isEditing = false;
    bool canRename = false;
    bool canMoveToProject = false;

    // Footers.
    QString label;
    QString systemImage;
    bool isLoading = false;
    bool isCentered = false;
    QString message;
    enum class Action { none, loadMoreProject, loadMoreEntity, loadMore };
    Action action = Action::none;

    bool operator==(const SessionGroupListEntry &) const = default;
};

// The scrolling body of the task sidebar, as a flat list model: it composes
// the pinned section, the single list's sections or the grouped contents
// from the inputs the sidebar view hands it on every pass, keeps the little
// presentation state of its own (open sections, the row being retitled, the
// latest scroll request), wires quick switch to the visible rows and asks
// for an open folder or project group's first page. Every change goes out
// through the inputs' functions. Main thread only.
class SessionGroupList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sidebar view")
    Q_PROPERTY(QVariantMap quickSwitchSlots READ quickSwitchSlots NOTIFY quickSwitchChanged)
    Q_PROPERTY(bool quickSwitchRevealed READ quickSwitchRevealed NOTIFY quickSwitchChanged)
    Q_PROPERTY(bool isQuickSwitchActive READ isQuickSwitchActive NOTIFY quickSwitchChanged)
    Q_PROPERTY(SidebarQuickSwitchActivator *activator READ activator CONSTANT)
    Q_PROPERTY(QString editingRowID READ editingRowIDText NOTIFY editingRowIDChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, EntryRole };

    struct Inputs
    {
        bool isQuickSwitchEnabled = true;
        QList<SessionRow> drafts;
        QList<SessionRow> inProgress;
        QList<SessionRow> recent;
        QList<SessionProjectGroup> projectGroups;
        QList<ProjectEntityGroup> entityGroups;
        QList<SessionTimeGroup> timeGroups;
        SessionListOrganization organization = SessionListOrganization::singleList;
        std::optional<QString> expandedProjectID;
        std::optional<QString> expandedEntityID;
        std::optional<QString> expandedTimeBucket;
        std::function<void(const QString &)> onSetExpandedProject;
        std::function<void(const QString &)> onSetExpandedEntity;
        std::function<void(const QString &)> onSetExpandedTimeBucket;
        std::function<void(const QString &)> onToggleProjectPin;
        std::function<bool(const QString &)> projectHasMore;
        std::function<bool(const QString &)> projectNeedsInitialLoad;
        std::function<bool(const QString &)> projectIsLoading;
        std::function<std::optional<QString>(const QString &)> projectLoadError;
        std::function<void(const QString &)> onLoadMoreProject;
        std::function<bool(const QString &)> entityHasMore;
        std::function<bool(const QString &)> entityNeedsInitialLoad;
        std::function<bool(const QString &)> entityIsLoading;
        std::function<std::optional<QString>(const QString &)> entityLoadError;
        std::function<void(const QString &)> onLoadMoreEntity;
        std::function<void(const SessionProjectGroup &)> onNewSessionInProject;
        std::function<void(const ProjectEntityGroup &)> onNewSessionInEntityProject;
        std::optional<QString> selectedSessionID;
        std::optional<QString> selectedDraftID;
        QSet<QString> awaitingApprovalIDs;
        // Of those, the rows that wait on a question only.
        QSet<QString> awaitingAnswerIDs;
        // The sessions whose file could not be read (by the engine's id).
        QSet<QString> unreadableIDs;
        std::function<bool(const SessionRow &)> canDelete;
        std::function<void(const SessionRow &)> onSelectDraft;
        std::function<void(const SessionRow &)> onSelect;
        // A press on a stored session's row, before the release opens it.
        std::function<void(const SessionRow &)> onPress;
        std::function<void(const SessionRow &)> onDelete;
        std::function<void(const SessionRow &, const QString &)> onRename;
        std::function<void(const SessionRow &)> onTogglePin;
        std::function<void(const SessionRow &)> onToggleFavorite;
        bool canMoveToProject = false;
        std::function<void(const SessionRow &)> onMoveToProject;
        // The avatar a row shows, its display name the avatar's tooltip;
        // unset for none.
        std::function<AvatarAgent(const SessionRow &)> agentIcon;
        bool showLoadMore = false;
        bool isLoadingMore = false;
        std::function<void()> onLoadMore;
    };

    // The list's own state, which survives every new set of inputs.
    struct ViewState
    {
        bool inProgressExpanded = true;
        bool recentExpanded = true;
        bool pinnedExpanded = true;
        std::optional<QString> editingRowID;
    };

    struct GroupScrollRequest
    {
        QUuid id;
        GroupScrollAnchor anchor;
        bool operator==(const GroupScrollRequest &) const = default;
    };

    explicit SessionGroupList(QObject *parent = nullptr);
    ~SessionGroupList() override;

    // ---- Pure rules, public for the tests.

    // "" opens none; a listed id opens that group; anything else the first.
    static std::optional<QString> effectiveExpandedGroupID(const std::optional<QString> &stored,
                                                           const QStringList &groupIDs);
    static int pinnedCount(const Inputs &inputs);
    static std::optional<GroupScrollAnchor> currentGroupAnchor(const Inputs &inputs);
    // The whole flattened sequence for one pass.
    static QList<SessionGroupListEntry> compose(const Inputs &inputs, const ViewState &state);

    // ---- The list.

    // A new pass of the sidebar: recomposes the entries (changing only the
    // entries that differ), refreshes quick switch and follows the open group.
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }
    const QList<SessionGroupListEntry> &entries() const { return m_entries; }
    const ViewState &viewState() const { return m_state; }
    const std::optional<GroupScrollRequest> &groupScrollRequest() const
    {
        return m_groupScrollRequest;
    }
    // The index of an entry by key; -1 when absent.
    Q_INVOKABLE int indexOfKey(const QString &key) const;
    // The index of the row of a session; -1 when none shows it (its group
    // is closed).
    Q_INVOKABLE int indexOfRow(const QString &sessionID) const;

    // The view appears and disappears: the Ctrl-hold monitor and the first
    // page of an open group follow it.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();
    bool isShown() const { return m_shown; }
    CommandHoldMonitor *commandHold() const { return m_commandHold; }

    // ---- What the entries' views report, by entry key.
    Q_INVOKABLE void tapEntry(const QString &key);
    Q_INVOKABLE void pressEntry(const QString &key);
    Q_INVOKABLE void deleteRow(const QString &key);
    Q_INVOKABLE void beginRename(const QString &key);
    Q_INVOKABLE void commitRename(const QString &key, const QString &title);
    Q_INVOKABLE void cancelRename(const QString &key);
    Q_INVOKABLE void togglePin(const QString &key);
    Q_INVOKABLE void toggleFavorite(const QString &key);
    Q_INVOKABLE void moveToProject(const QString &key);
    Q_INVOKABLE void toggleGroupPin(const QString &key);
    Q_INVOKABLE void newSessionInGroup(const QString &key);
    Q_INVOKABLE vantor::AvatarAgent agentIconOf(const QString &key) const;

    QVariantMap quickSwitchSlots() const { return m_quickSwitchSlots; }
    bool quickSwitchRevealed() const;
    bool isQuickSwitchActive() const { return m_quickSwitchActive; }
    SidebarQuickSwitchActivator *activator() const { return m_activator; }
    QString editingRowIDText() const { return m_state.editingRowID.value_or(QString()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QVariantMap entryToVariant(const SessionGroupListEntry &entry);

signals:
    void quickSwitchChanged();
    void editingRowIDChanged();
    // After the one yield of a scroll request that no newer one replaced:
    // the view puts this entry at its top edge.
    void scrollToEntryRequested(int index);
    void groupScrollRequestChanged();

private:
    void recompose();
    void applyEntries(QList<SessionGroupListEntry> next);
    void refreshQuickSwitch();
    void followOpenGroup();
    void requestGroupScroll(const std::optional<GroupScrollAnchor> &oldAnchor,
                            const std::optional<GroupScrollAnchor> &newAnchor);
    void performGroupScroll(QUuid requestID);
    void requestInitialGroupLoad();
    void setEditingRowID(std::optional<QString> id);
    const SessionGroupListEntry *entry(const QString &key) const;
    // The group of a header entry, from the current inputs.
    const SessionProjectGroup *folderGroup(const QString &id) const;
    const ProjectEntityGroup *projectGroup(const QString &id) const;

    Inputs m_inputs;
    ViewState m_state;
    QList<SessionGroupListEntry> m_entries;
    QHash<QString, int> m_indexByKey;
    std::optional<GroupScrollAnchor> m_currentAnchor;
    bool m_anchorSeen = false;
    std::optional<GroupScrollRequest> m_groupScrollRequest;
    // Organisation and open group of the last initial-load check.
    std::optional<QString> m_initialLoadKey;
    bool m_shown = false;
    QPointer<CommandHoldMonitor> m_commandHold;
    SidebarQuickSwitchActivator *m_activator = nullptr;
    QVariantMap m_quickSwitchSlots;
    bool m_quickSwitchActive = false;
};

} // namespace vantor
