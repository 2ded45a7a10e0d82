#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QVariantList>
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
    // The row's buttons, each a map of name (the action for
    // MeetingsPageModel::trigger) and title.
    QVariantList actions;

    bool operator==(const MeetingJobListRow &) const = default;
};

// The Meetings page's jobs, oldest first, keyed by job id.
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

private:
    QString keyOf(const MeetingJobListRow &row) const override { return row.id; }
};

} // namespace vantor::app
