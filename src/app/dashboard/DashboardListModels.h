#pragma once

#include "app/dashboard/DashboardActivity.h"
#include "design/models/KeyedListModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The home page's lists as list models whose rows change where they are, so
// the cards, the feed's rows and the lanes keep their delegates.

// One suggestion card as its tile shows it.
struct DashboardCardRow
{
    Q_GADGET
    QML_VALUE_TYPE(dashboardCardRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool hasSubtitle MEMBER hasSubtitle)
    Q_PROPERTY(QString iconKind MEMBER iconKind)
    Q_PROPERTY(QString iconName MEMBER iconName)
    Q_PROPERTY(QString iconUrl MEMBER iconUrl)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(QString badgeText MEMBER badgeText)

public:
    QString id;
    QString title;
    QString subtitle;
    bool hasSubtitle = false;
    // "symbol" or "asset".
    QString iconKind;
    QString iconName;
    // The asset's artwork; empty for a symbol.
    QString iconUrl;
    // A colour token name, or "brand".
    QString tint;
    // The badge's raw value, or empty.
    QString badge;
    QString badgeText;

    bool operator==(const DashboardCardRow &) const = default;
};

// The page's card row (and the setup cards shown under it), keyed by card id.
class DashboardCardListModel : public design::KeyedRowsModel<DashboardCardRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard page fills its cards")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        CardIDRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        HasSubtitleRole,
        IconKindRole,
        IconNameRole,
        IconUrlRole,
        TintRole,
        BadgeRole,
        BadgeTextRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const DashboardCardRow &row) const override { return row.id; }
};

// One entry of the activity feed. The feed's day sections are flattened:
// the first entry of a day other than today carries the section's heading.
struct DashboardFeedRow
{
    // The activity item, as the feed's select reports it.
    DashboardActivityItem item;
    QString text;
    // Empty without an agent label.
    QString agentDisplay;
    QString time;
    // The day's heading; empty for today.
    QString day;
    // The first entry of its day.
    bool startsDay = false;

    QString key() const { return item.id; }
    bool operator==(const DashboardFeedRow &) const = default;
};

// The feed's entries through the filters, today's first, keyed by item id.
class DashboardFeedRowListModel : public design::KeyedRowsModel<DashboardFeedRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The activity feed fills its rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ItemIDRole = Qt::UserRole + 1,
        ItemRole,
        TextRole,
        AgentDisplayRole,
        TimeRole,
        DayRole,
        StartsDayRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const DashboardFeedRow &row) const override { return row.key(); }
};

// One entry of a filter menu: its label and the filter value it sets.
struct DashboardMenuOption
{
    QString label;
    // A string, or null for "every".
    QVariant value;

    bool operator==(const DashboardMenuOption &) const = default;
};

// A filter menu's entries, keyed by position: the same value may be offered
// twice.
class DashboardMenuOptionListModel : public design::RowListModel<DashboardMenuOption>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The activity feed fills its menus")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        LabelRole = Qt::UserRole + 1,
        ValueRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keyed by position: an entry's label or value changes in place, the
    // tail grows or shrinks.
    void setRows(QList<DashboardMenuOption> rows) { replaceRowsByPosition(std::move(rows)); }
};

// One entry of an overview lane.
struct DashboardLaneEntry
{
    // The activity item, as the lane's select reports it.
    DashboardActivityItem item;
    QString text;
    // The agent label, a middle dot and the relative time.
    QString meta;
    // Empty without an agent label.
    QString agentLabel;
    bool openable = false;
    // A line under it: not the lane's last shown entry.
    bool showsSeparator = false;

    QString key() const { return item.id; }
    bool operator==(const DashboardLaneEntry &) const = default;
};

// A lane's shown entries, keyed by item id.
class DashboardLaneEntryListModel : public design::KeyedRowsModel<DashboardLaneEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The operational overview fills its lanes")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ItemIDRole = Qt::UserRole + 1,
        ItemRole,
        TextRole,
        MetaRole,
        AgentLabelRole,
        OpenableRole,
        ShowsSeparatorRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const DashboardLaneEntry &row) const override { return row.key(); }
};

// One lane of the operational overview.
struct DashboardLaneRow
{
    QString id;
    QString title;
    QString icon;
    // The icon's colour token name.
    QString iconColor;
    QString emptyText;
    // Every item of the lane, shown or not.
    int count = 0;
    bool expanded = false;
    bool showsToggle = false;
    QString toggleText;
    QString toggleIcon;
    // The shown entries.
    QList<DashboardLaneEntry> entries;

    bool operator==(const DashboardLaneRow &) const = default;
};

// The overview's three lanes, keyed by lane id. Each lane's entries are a
// model of their own, kept for the lane's id, so a lane's rows change in
// place too.
class DashboardLaneListModel : public design::KeyedRowsModel<DashboardLaneRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The operational overview fills its lanes")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        LaneIDRole = Qt::UserRole + 1,
        TitleRole,
        IconRole,
        IconColorRole,
        EmptyTextRole,
        CountRole,
        ExpandedRole,
        ShowsToggleRole,
        ToggleTextRole,
        ToggleIconRole,
        // The lane's DashboardLaneEntryListModel.
        EntriesRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<DashboardLaneRow> rows);
    // The entries of the lane `laneID` (made on first use).
    DashboardLaneEntryListModel *entries(const QString &laneID);

private:
    QString keyOf(const DashboardLaneRow &row) const override { return row.id; }
    QHash<QString, DashboardLaneEntryListModel *> m_entries;
};

} // namespace vantor::app
