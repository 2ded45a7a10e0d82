#pragma once

#include "design/models/KeyedListModel.h"
#include "engine/records/ScheduleRecords.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The selected schedule as the detail pane reads it; a default value while
// nothing is selected. The inline editor takes the whole value and reads the
// record from it.
struct ScheduleDetailState
{
    Q_GADGET
    QML_VALUE_TYPE(scheduleDetailState)
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(QString prompt READ prompt)
    Q_PROPERTY(bool enabled READ enabled)
    // "Stateful" or "Fresh run", translated.
    Q_PROPERTY(QString runMode MEMBER runMode)

public:
    Schedule schedule;
    QString runMode;

    QString id() const { return schedule.id; }
    QString prompt() const { return schedule.prompt; }
    bool enabled() const { return schedule.enabled; }

    bool operator==(const ScheduleDetailState &) const = default;
};

// One piece of the detail's meta line.
struct ScheduleMetaItem
{
    QString text;
    // "text", "separator" or "repair".
    QString kind = QStringLiteral("text");

    bool operator==(const ScheduleMetaItem &) const = default;
};

// The selected schedule's meta line, keyed by place: the line is short and
// its pieces repeat (the separators), so a changed piece changes in place.
class ScheduleMetaListModel : public design::RowListModel<ScheduleMetaItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schedules page's state fills the meta line")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        TextRole = Qt::UserRole + 1,
        KindRole,
        // The next piece is a separator: the line draws it at this piece's
        // end, so that a wrapped line never starts with a separator alone.
        SeparatorFollowsRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<ScheduleMetaItem> rows);
};

} // namespace vantor::app
