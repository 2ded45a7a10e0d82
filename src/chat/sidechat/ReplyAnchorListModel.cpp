/*
 * Serves a list of passages to QML delegates through named roles and replaces that list as a
 * whole. A replacement that differs from the current rows is followed by a signal, so the bound
 * count and first text are read again.
 */
#include "chat/sidechat/ReplyAnchorListModel.h"

namespace vantor {

QVariant ReplyAnchorListModel::data(const QModelIndex &index, int role) const
{
    const MessageTextAnchor *anchor = rowAt(index);
    if (!anchor)
        return {};
    switch (role) {
    case AnchorIDRole:
        return anchor->id;
    case MessageIDRole:
        return anchor->messageId;
    case Qt::DisplayRole:
    case SelectedTextRole:
        return anchor->selectedText;
    case ReplyRole:
        // A missing note and an empty note both read as an empty string here; HasReplyRole tells
        // them apart.
        return anchor->reply.value_or(QString());
    case HasReplyRole:
        return anchor->reply.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> ReplyAnchorListModel::roleNames() const
{
    return {{AnchorIDRole, "anchorId"},
            {MessageIDRole, "messageId"},
            {SelectedTextRole, "selectedText"},
            {ReplyRole, "reply"},
            {HasReplyRole, "hasReply"}};
}

QString ReplyAnchorListModel::firstSelectedText() const
{
    return m_rows.isEmpty() ? QString() : m_rows.first().selectedText;
}

void ReplyAnchorListModel::setAnchors(QList<MessageTextAnchor> anchors)
{
    if (anchors == m_rows)
        return;
    setRows(std::move(anchors));
    Q_EMIT anchorsChanged();
}

} // namespace vantor
