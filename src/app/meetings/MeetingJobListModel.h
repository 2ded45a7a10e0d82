#pragma once

#include "design/models/KeyedListModel.h"
#include "design/models/OptionListModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One job of the Meetings page's list, as its row shows it.
struct MeetingJobListRow
{
    QString id;
    QString createdText;
    QString stateText;
    // Empty without an error to show.
    QString errorText;
    // Empty unless the capture's coverage wants a look.
    QString coverageNote;
    QString icon;
    // The icon's tone: "accent", "destructive", "secondary" or "success".
    QString tone;
    bool showsProgress = false;
    bool showsReveal = false;
    // The row's buttons: the title, and as the value the action's name for
    // MeetingsPageModel::trigger.
    QList<design::PickerOption> actions;

    bool operator==(const MeetingJobListRow &) const = default;
};

// The Meetings page's jobs, oldest first, keyed by job id; each row owns
// its buttons' model (`actions`), which lives as long as the row and changes
// in place with it.
class MeetingJobListModel : public design::KeyedRowsModel<MeetingJobListRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Meetings page fills its list")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        JobIDRole = Qt::UserRole + 1,
        CreatedTextRole,
        StateTextRole,
        ErrorTextRole,
        CoverageNoteRole,
        IconRole,
        ToneRole,
        ShowsProgressRole,
        ShowsRevealRole,
        ActionsRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<MeetingJobListRow> rows);
    // Null for a job the list does not hold.
    design::OptionListModel *actionsOf(const QString &id) const { return m_actions.value(id); }

private:
    QString keyOf(const MeetingJobListRow &row) const override { return row.id; }

    QHash<QString, design::OptionListModel *> m_actions;
};

} // namespace vantor::app
