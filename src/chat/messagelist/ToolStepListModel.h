#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One call of a message's run of tool calls, as its step row shows it.
struct ToolStepRow
{
    // The call's id; the rows' key.
    QString id;
    QString name;
    // "running", "stopped" (its block closed before its result came),
    // "error", "denied" or "" once done.
    QString state;
    // What the call works on (toolArgumentReading of core/ToolLabels.h), and
    // whether it is a command, a path or an address (drawn as code) rather
    // than words.
    QString detail;
    bool detailIsCode = false;
    // "0.4s", "2m 5s"; empty while it runs.
    QString elapsed;

    bool operator==(const ToolStepRow &) const = default;
};

// The calls of one message's tool block, in the block's order, keyed by the
// call's id (by its place for a call without one).
class ToolStepListModel : public design::KeyedRowsModel<ToolStepRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A message row's state fills its steps")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        StepIDRole = Qt::UserRole + 1,
        NameRole,
        StepStateRole,
        DetailRole,
        DetailIsCodeRole,
        ElapsedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<ToolStepRow> rows);

private:
    QString keyOf(const ToolStepRow &row) const override { return row.id; }
};

} // namespace vantor
