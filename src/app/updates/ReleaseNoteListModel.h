#pragma once

#include "design/models/KeyedListModel.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One release's notes as the sheet shows them.
struct ReleaseNoteRow
{
    qint64 build = 0;
    QString version;
    QDate date;
    QStringList highlights;

    bool operator==(const ReleaseNoteRow &) const = default;
};

// The release-notes sheet's notes, newest first, keyed by build and version.
class ReleaseNoteListModel : public design::KeyedRowsModel<ReleaseNoteRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The release-notes controller fills its notes")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        BuildRole = Qt::UserRole + 1,
        VersionRole,
        DateRole,
        HighlightsRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<ReleaseNoteRow> rows);

private:
    QString keyOf(const ReleaseNoteRow &row) const override;
};

} // namespace vantor::app
