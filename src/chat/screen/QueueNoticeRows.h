#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// A channel message waiting for the current session, as its notice row shows
// it: the label and text already in their shown forms.
struct QueueExternalMessageRow
{
    QString id;
    QString source;
    QString label;
    QString text;

    bool operator==(const QueueExternalMessageRow &) const = default;
};

// The channel messages of the external queue notice, in store order, keyed by
// the message's id.
class QueueExternalMessageModel : public design::KeyedRowsModel<QueueExternalMessageRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The queue notice feed fills its lists")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        MessageIDRole = Qt::UserRole + 1,
        // The channel as the engine names it.
        SourceRole,
        // The channel's name as shown ("Slack").
        LabelRole,
        // The message's text as the row shows it (see queueNoticeRowText).
        TextRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const QueueExternalMessageRow &row) const override { return row.id; }
};

// A draft queued under the conversation's scope key.
struct QueuedDraftRowData
{
    QString id;
    QString text;
    QString displayText;

    bool operator==(const QueuedDraftRowData &) const = default;
};

// The drafts of the queued-drafts notice, in queue order, keyed by the
// draft's id.
class QueuedDraftListModel : public design::KeyedRowsModel<QueuedDraftRowData>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The queue notice feed fills its lists")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        DraftIDRole = Qt::UserRole + 1,
        // The draft as it will be sent.
        TextRole,
        // What the row shows of it (see queuedDraftDisplayText).
        DisplayTextRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const QueuedDraftRowData &row) const override { return row.id; }
};

} // namespace vantor
