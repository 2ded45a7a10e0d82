#pragma once

#include "chat/transcript/WebPayloads.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The passages selected in a transcript, in their order, keyed by anchor id,
// as the anchor chip lists them: a row keeps its delegate (and the editing
// of its reply) while other passages come and go.
class ReplyAnchorListModel : public design::KeyedRowsModel<MessageTextAnchor>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The passages' owner fills the list")
    Q_PROPERTY(int count READ count NOTIFY anchorsChanged)
    // The first passage's text; empty without passages.
    Q_PROPERTY(QString firstSelectedText READ firstSelectedText NOTIFY anchorsChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AnchorIDRole = Qt::UserRole + 1,
        MessageIDRole,
        SelectedTextRole,
        // Empty without a reply note.
        ReplyRole,
        HasReplyRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }
    QString firstSelectedText() const;

    const QList<MessageTextAnchor> &anchors() const { return m_rows; }
    void setAnchors(QList<MessageTextAnchor> anchors);

Q_SIGNALS:
    void anchorsChanged();

private:
    // The passages change only through setAnchors, which tells the chip.
    using KeyedRowsModel::setRows;

    QString keyOf(const MessageTextAnchor &row) const override { return row.id; }
};

} // namespace vantor
