#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One session a schedule ran, as the detail pane lists it.
struct ScheduleSessionListRow
{
    QString id;
    QString title;
    // "Last run: …", translated.
    QString lastRun;

    bool operator==(const ScheduleSessionListRow &) const = default;
};

// The selected schedule's sessions in the engine's order, keyed by session id.
class ScheduleSessionListModel : public design::KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedules page's state fills its sessions")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        SessionIDRole = Qt::UserRole + 1,
        TitleRole,
        LastRunRole,
    };
    Q_ENUM(Role)

    using design::KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ScheduleSessionListRow> &rows() const { return m_rows; }
    void setRows(QList<ScheduleSessionListRow> rows);

private:
    QList<ScheduleSessionListRow> m_rows;
};

} // namespace vantor::app
