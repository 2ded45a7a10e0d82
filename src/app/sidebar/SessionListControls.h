#pragma once

#include "design/models/KeyedListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

class DaemonChatViewModel;
class DaemonSidebarView;
class MessagesInboxViewModel;
class ProjectsStore;

// One item of the organize-and-filter menu.
struct SidebarMenuItem
{
    // The raw value of the choice (organisation, status, source) or the
    // folder key of a project.
    QString value;
    QString title;
    bool checked = false;
    // Projects only.
    bool isPinned = false;
    bool operator==(const SidebarMenuItem &) const = default;
};

// One of the menu's lists, keyed by the items' values. The menus read it when
// they are built (SidebarMenuRows), not as it changes.
class SidebarMenuListModel : public design::KeyedRowsModel<SidebarMenuItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The organize-and-filter controls fill their menus")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ValueRole = Qt::UserRole + 1,
        TitleRole,
        CheckedRole,
        IsPinnedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<SidebarMenuItem> rows);

Q_SIGNALS:
    void countChanged();

private:
    QString keyOf(const SidebarMenuItem &row) const override { return row.value; }
};

// What the organize-and-filter menu shows and what its items do. Everything
// is read afresh from the chat model, the inbox's source filter and the
// projects store, so the checks and the button's tint follow every change,
// wherever it comes from. Organisation, status and source act at once and
// reload nothing; a project and Clear filters reload the sessions through the
// model. Main thread only.
class SessionListControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DaemonSidebarView *sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)
    // The lists below, refreshed in place on every change, before `changed`.
    Q_PROPERTY(vantor::SidebarMenuListModel *organizeItems READ organizeRows CONSTANT)
    Q_PROPERTY(bool showsProjectMenu READ showsProjectMenu NOTIFY changed)
    Q_PROPERTY(bool allProjectsChecked READ allProjectsChecked NOTIFY changed)
    Q_PROPERTY(vantor::SidebarMenuListModel *projectItems READ projectRows CONSTANT)
    Q_PROPERTY(vantor::SidebarMenuListModel *statusItems READ statusRows CONSTANT)
    Q_PROPERTY(vantor::SidebarMenuListModel *sourceItems READ sourceRows CONSTANT)

public:
    explicit SessionListControls(QObject *parent = nullptr);

    DaemonSidebarView *sidebar() const { return m_sidebar; }
    void setSidebar(DaemonSidebarView *sidebar);

    // An agent, project or status filter, or a source other than all. The
    // organisation is not a filter.
    bool hasActiveFilters() const;
    // By project only while the engine keeps projects, by folder only with
    // folder grouping; checked on the organisation in force.
    QList<SidebarMenuItem> organizeItems() const;
    bool showsProjectMenu() const;
    bool allProjectsChecked() const;
    QList<SidebarMenuItem> projectItems() const;
    QList<SidebarMenuItem> statusItems() const;
    // Six sources: the direct bucket is not offered.
    QList<SidebarMenuItem> sourceItems() const;
    SidebarMenuListModel *organizeRows() { return &m_organizeRows; }
    SidebarMenuListModel *projectRows() { return &m_projectRows; }
    SidebarMenuListModel *statusRows() { return &m_statusRows; }
    SidebarMenuListModel *sourceRows() { return &m_sourceRows; }

    // Compared with the stored organisation: a change is stored and
    // persisted.
    Q_INVOKABLE void chooseOrganization(const QString &raw);
    Q_INVOKABLE void chooseAllProjects();
    Q_INVOKABLE void chooseProject(const QString &folderID);
    Q_INVOKABLE void chooseStatus(const QString &raw);
    // Writes the inbox's source filter only.
    Q_INVOKABLE void chooseSource(const QString &raw);
    // The one sort order: always checked, changes nothing.
    Q_INVOKABLE void chooseSortRecent() { }
    // The source at once; then agent, project and status, one persist and
    // one reload. The organisation stays.
    Q_INVOKABLE void clearFilters();

signals:
    void sidebarChanged();
    void changed();

private:
    DaemonChatViewModel *model() const;
    MessagesInboxViewModel *inbox() const;
    void refreshRows();

    QPointer<DaemonSidebarView> m_sidebar;
    SidebarMenuListModel m_organizeRows;
    SidebarMenuListModel m_projectRows;
    SidebarMenuListModel m_statusRows;
    SidebarMenuListModel m_sourceRows;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vantor
