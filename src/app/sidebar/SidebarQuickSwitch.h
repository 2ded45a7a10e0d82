#pragma once

#include "chat/sidebar/ProjectEntityGrouping.h"
#include "chat/sidebar/SessionListOrganization.h"
#include "chat/sidebar/SessionProjectGrouping.h"
#include "chat/sidebar/SessionRow.h"
#include "chat/sidebar/SessionTimeGrouping.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor {

// Quick switch: the first nine rows the list draws get the numbers 1 to 9,
// and Ctrl+digit opens the row that holds the digit.
namespace SidebarQuickSwitchPlanner {

inline constexpr int maxSlots = 9;

// The list's layout of one pass.
struct Input
{
    SessionListOrganization organization = SessionListOrganization::singleList;
    bool pinnedExpanded = true;
    bool inProgressExpanded = true;
    bool recentExpanded = true;
    QList<SessionRow> inProgress;
    QList<SessionRow> recent;
    QSet<QString> awaitingApprovalIDs;
    QList<SessionProjectGroup> projectGroups;
    QList<ProjectEntityGroup> entityGroups;
    QList<SessionTimeGroup> timeGroups;
    // Stored open group: none opens the first, "" closes all.
    std::optional<QString> expandedProjectID;
    std::optional<QString> expandedEntityID;
    std::optional<QString> expandedTimeBucket;
};

// The session id -> number map.
using SlotMap = QHash<QString, int>;

// The open group among the ids in display order: a stored "" opens none, a
// stored id that is listed opens that one, anything else the first.
std::optional<QString> openGroupID(const std::optional<QString> &stored, const QStringList &ids);

// Appends to `plan` (up to nine rows) the rows of one section that `keep`
// accepts: in-progress rows awaiting approval, the other in-progress rows,
// then the recent rows.
void appendSectionRows(QList<SessionRow> &plan, const QList<SessionRow> &inProgress,
                       const QList<SessionRow> &recent, const QSet<QString> &awaitingApprovalIDs,
                       const std::function<bool(const SessionRow &)> &keep);

// At most nine rows, in number order.
QList<SessionRow> plan(const Input &input);

// Numbers the first nine rows 1, 2, 3 ... by id; an id listed twice keeps
// its later number.
SlotMap slotMap(const QList<SessionRow> &rows);

QVariantMap toVariant(const SlotMap &slotNumbers);

} // namespace SidebarQuickSwitchPlanner

// Turns a slot number into the selection of its row. The list refreshes its
// three fields on every pass; a key press acts on the latest values.
class SidebarQuickSwitchActivator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The slot map of the planned rows, by session id, for the rows' badges
    // and the shortcut buttons.
    Q_PROPERTY(QVariantMap slotNumbers READ slotsVariant NOTIFY rowsChanged)
    // The numbers in use, ascending.
    Q_PROPERTY(QList<int> usedSlots READ usedSlots NOTIFY rowsChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)

public:
    explicit SidebarQuickSwitchActivator(QObject *parent = nullptr);

    const QList<SessionRow> &rows() const { return m_rows; }
    void setRows(QList<SessionRow> rows);
    // Does nothing until the list sets it.
    void setSelect(std::function<void(const SessionRow &)> select);
    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled);

    // Main thread only.
    Q_INVOKABLE void activate(int slot);

    QVariantMap slotsVariant() const;
    QList<int> usedSlots() const;

signals:
    void rowsChanged();
    void isEnabledChanged();
    // Alongside `select`: the id of the row a key press chose, for views.
    void activated(const QString &sessionID);

private:
    QList<SessionRow> m_rows;
    std::function<void(const SessionRow &)> m_select = [](const SessionRow &) {};
    bool m_isEnabled = false;
};

} // namespace vantor
