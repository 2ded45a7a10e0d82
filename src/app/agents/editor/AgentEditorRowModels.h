#pragma once

#include "app/agents/editor/AgentEditorForm.h"
#include "design/models/KeyedListModel.h"
#include "engine/agents/AgentRecords.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The agent editor's command rows, keyed by the command's id: typing in a
// row changes that row where it is, an added or removed command inserts or
// removes one row, so the other rows keep their fields and the keyboard.
class AgentCommandListModel : public design::KeyedRowsModel<agenteditor::CommandEntry>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agent editor fills its command rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // The command's id, as removeCommand and setCommandName take it.
        EntryIDRole = Qt::UserRole + 1,
        NameRole,
        ContentRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const agenteditor::CommandEntry &row) const override;
};

struct WatchEntryRow
{
    QString entryID;
    QString path;
    // Empty for none.
    QString glob;

    bool operator==(const WatchEntryRow &) const = default;
};

// The agent editor's watched folders, keyed by the entry's id: a chosen
// folder or a typed glob changes that row where it is.
class WatchEntryListModel : public design::KeyedRowsModel<WatchEntryRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agent editor fills its watch rows")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // The entry's id, as removeWatchEntry and setWatchGlob take it.
        EntryIDRole = Qt::UserRole + 1,
        // The folder, empty until one is chosen.
        PathRole,
        GlobRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<WatchEntry> &entries);

private:
    QString keyOf(const WatchEntryRow &row) const override { return row.entryID; }
};

struct SkillRow
{
    QString name;
    QString description;
    // The picker draws a divider under every row but the last; known from
    // the rows, a row's height does not wait for the view's own count.
    bool isLast = false;

    bool operator==(const SkillRow &) const = default;
};

// Installed skills as the agent editor lists them (its chips, its picker's
// rows), keyed by the skill's name: a switch or a search keeps the rows that
// stay.
class SkillListModel : public design::KeyedRowsModel<SkillRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agent editor fills its skill rows")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        NameRole = Qt::UserRole + 1,
        DescriptionRole,
        IsLastRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    void setRows(const QList<SkillSummary> &skills);

Q_SIGNALS:
    void countChanged();

private:
    QString keyOf(const SkillRow &row) const override { return row.name; }
};

} // namespace vantor::app
