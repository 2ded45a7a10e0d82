#include "app/connectors/ChannelGroupListModels.h"

namespace vantor::app {

namespace {

template<typename Row, typename KeyOf>
QSet<QString> keysOf(const QList<Row> &rows, KeyOf keyOf)
{
    QSet<QString> keys;
    for (const Row &row : rows)
        keys.insert(keyOf(row));
    return keys;
}

bool isRowOf(const QAbstractItemModel &model, const QModelIndex &index)
{
    return model.checkIndex(index,
                            QAbstractItemModel::CheckIndexOption::IndexIsValid
                                    | QAbstractItemModel::CheckIndexOption::ParentIsInvalid);
}

} // namespace

// ---- Menu choices.

int ChannelOptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChannelOptionListModel::data(const QModelIndex &index, int role) const
{
    if (!isRowOf(*this, index))
        return {};
    const ChannelOptionRow &row = m_rows.at(index.row());
    switch (role) {
    case ValueRole:
        return row.value;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case ChoosableRole:
        return row.choosable;
    case CurrentRole:
        return row.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelOptionListModel::roleNames() const
{
    return {{ValueRole, "value"},
            {LabelRole, "label"},
            {ChoosableRole, "choosable"},
            {CurrentRole, "current"}};
}

void ChannelOptionListModel::setRows(QList<ChannelOptionRow> rows)
{
    replaceRows(m_rows, std::move(rows), [](const ChannelOptionRow &row) { return row.value; });
}

// ---- Slack.

SlackChannelListModel::SlackChannelListModel(QObject *parent)
    : design::KeyedListModel(parent)
    , m_options(this)
{
}

int SlackChannelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SlackChannelListModel::data(const QModelIndex &index, int role) const
{
    if (!isRowOf(*this, index))
        return {};
    const SlackChannelRow &row = m_rows.at(index.row());
    switch (role) {
    case ChannelIdRole:
        return row.channelId;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case IsMemberRole:
        return row.isMember;
    case HasAgentRole:
        return row.hasAgent;
    case AgentLabelRole:
        return row.agentLabel;
    case OptionsRole:
        return QVariant::fromValue(m_options.at(row.channelId));
    default:
        return {};
    }
}

QHash<int, QByteArray> SlackChannelListModel::roleNames() const
{
    return {{ChannelIdRole, "channelId"},   {NameRole, "name"},
            {IsMemberRole, "isMember"},     {HasAgentRole, "hasAgent"},
            {AgentLabelRole, "agentLabel"}, {OptionsRole, "options"}};
}

void SlackChannelListModel::setRows(QList<SlackChannelRow> rows)
{
    const auto keyOf = [](const SlackChannelRow &row) { return row.channelId; };
    for (const SlackChannelRow &row : std::as_const(rows))
        m_options.fill(keyOf(row), row.options);
    const QSet<QString> keys = keysOf(rows, keyOf);
    replaceRows(m_rows, std::move(rows), keyOf);
    m_options.keepOnly(keys);
}

SlackWorkspaceListModel::SlackWorkspaceListModel(QObject *parent)
    : design::KeyedListModel(parent)
    , m_channels(this)
{
}

int SlackWorkspaceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SlackWorkspaceListModel::data(const QModelIndex &index, int role) const
{
    if (!isRowOf(*this, index))
        return {};
    const SlackWorkspaceRow &row = m_rows.at(index.row());
    switch (role) {
    case WorkspaceIdRole:
        return row.workspaceId;
    case Qt::DisplayRole:
    case TeamNameRole:
        return row.teamName;
    case LoadedRole:
        return row.loaded;
    case ChannelsRole:
        return QVariant::fromValue(m_channels.at(row.workspaceId));
    case ChannelCountRole:
        return int(row.channels.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> SlackWorkspaceListModel::roleNames() const
{
    return {{WorkspaceIdRole, "workspaceId"},
            {TeamNameRole, "teamName"},
            {LoadedRole, "loaded"},
            {ChannelsRole, "channels"},
            {ChannelCountRole, "channelCount"}};
}

void SlackWorkspaceListModel::setRows(QList<SlackWorkspaceRow> rows)
{
    const auto keyOf = [](const SlackWorkspaceRow &row) { return row.workspaceId; };
    for (const SlackWorkspaceRow &row : std::as_const(rows))
        m_channels.fill(keyOf(row), row.channels);
    const QSet<QString> keys = keysOf(rows, keyOf);
    replaceRows(m_rows, std::move(rows), keyOf);
    m_channels.keepOnly(keys);
}

// ---- Lark/Feishu.

FeishuChatListModel::FeishuChatListModel(QObject *parent)
    : design::KeyedListModel(parent)
    , m_replyOptions(this)
    , m_agentOptions(this)
{
}

int FeishuChatListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FeishuChatListModel::data(const QModelIndex &index, int role) const
{
    if (!isRowOf(*this, index))
        return {};
    const FeishuChatRow &row = m_rows.at(index.row());
    switch (role) {
    case ChatIdRole:
        return row.chatId;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case HasAgentRole:
        return row.hasAgent;
    case ReplyMenuWidthRole:
        return row.replyMenuWidth;
    case ReplyLabelRole:
        return row.replyLabel;
    case ReplyOptionsRole:
        return QVariant::fromValue(m_replyOptions.at(row.chatId));
    case AgentLabelRole:
        return row.agentLabel;
    case AgentOptionsRole:
        return QVariant::fromValue(m_agentOptions.at(row.chatId));
    default:
        return {};
    }
}

QHash<int, QByteArray> FeishuChatListModel::roleNames() const
{
    return {{ChatIdRole, "chatId"},         {NameRole, "name"},
            {HasAgentRole, "hasAgent"},     {ReplyMenuWidthRole, "replyMenuWidth"},
            {ReplyLabelRole, "replyLabel"}, {ReplyOptionsRole, "replyOptions"},
            {AgentLabelRole, "agentLabel"}, {AgentOptionsRole, "agentOptions"}};
}

void FeishuChatListModel::setRows(QList<FeishuChatRow> rows)
{
    const auto keyOf = [](const FeishuChatRow &row) { return row.chatId; };
    for (const FeishuChatRow &row : std::as_const(rows)) {
        m_replyOptions.fill(keyOf(row), row.replyOptions);
        m_agentOptions.fill(keyOf(row), row.agentOptions);
    }
    const QSet<QString> keys = keysOf(rows, keyOf);
    replaceRows(m_rows, std::move(rows), keyOf);
    m_replyOptions.keepOnly(keys);
    m_agentOptions.keepOnly(keys);
}

FeishuWorkspaceListModel::FeishuWorkspaceListModel(QObject *parent)
    : design::KeyedListModel(parent)
    , m_chats(this)
{
}

int FeishuWorkspaceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FeishuWorkspaceListModel::data(const QModelIndex &index, int role) const
{
    if (!isRowOf(*this, index))
        return {};
    const FeishuWorkspaceRow &row = m_rows.at(index.row());
    switch (role) {
    case WorkspaceIdRole:
        return row.workspaceId;
    case Qt::DisplayRole:
    case AppNameRole:
        return row.appName;
    case LoadedRole:
        return row.loaded;
    case ChatsRole:
        return QVariant::fromValue(m_chats.at(row.workspaceId));
    case ChatCountRole:
        return int(row.chats.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> FeishuWorkspaceListModel::roleNames() const
{
    return {{WorkspaceIdRole, "workspaceId"},
            {AppNameRole, "appName"},
            {LoadedRole, "loaded"},
            {ChatsRole, "chats"},
            {ChatCountRole, "chatCount"}};
}

void FeishuWorkspaceListModel::setRows(QList<FeishuWorkspaceRow> rows)
{
    const auto keyOf = [](const FeishuWorkspaceRow &row) { return row.workspaceId; };
    for (const FeishuWorkspaceRow &row : std::as_const(rows))
        m_chats.fill(keyOf(row), row.chats);
    const QSet<QString> keys = keysOf(rows, keyOf);
    replaceRows(m_rows, std::move(rows), keyOf);
    m_chats.keepOnly(keys);
}

} // namespace vantor::app
