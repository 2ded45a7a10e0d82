#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// One message of a mock-up as it is drawn.
struct ConnectorMessageRow
{
    // Its place in the sample conversation, the row's key: the messages
    // have no identity of their own, so another connector's conversation
    // changes the rows in place.
    QString position;
    QString author;
    QString body;
    bool isVantor = false;
    QString avatarLetter;

    bool operator==(const ConnectorMessageRow &) const = default;
};

// The messages of one mock-up in their order.
class ConnectorMessageListModel : public design::KeyedRowsModel<ConnectorMessageRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The connector preview fills its mock-ups' messages")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AuthorRole = Qt::UserRole + 1,
        BodyRole,
        IsVantorRole,
        AvatarLetterRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const ConnectorMessageRow &row) const override { return row.position; }
};

} // namespace vantor::app
