#include "chat/sidechat/ReplyAnchorListModel.h"

namespace vantor {

int ReplyAnchorListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_anchors.size());
}

QVariant ReplyAnchorListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MessageTextAnchor &anchor = m_anchors.at(index.row());
    switch (role) {
    case AnchorIDRole:
        return anchor.id;
    case MessageIDRole:
        return anchor.messageId;
    case Qt::DisplayRole:
    case SelectedTextRole:
        return anchor.selectedText;
    case ReplyRole:
        return anchor.reply.value_or(QString());
    case HasReplyRole:
        return anchor.reply.has_value();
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
    return m_anchors.isEmpty() ? QString() : m_anchors.first().selectedText;
}

void ReplyAnchorListModel::setAnchors(QList<MessageTextAnchor> anchors)
{
    if (anchors == m_anchors)
        return;
    replaceRows(m_anchors, std::move(anchors), [](const MessageTextAnchor &a) { return a.id; });
    Q_EMIT anchorsChanged();
}

} // namespace vantor
