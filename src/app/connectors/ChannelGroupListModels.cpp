/*
 * Feeds nested channel lists to QML: a workspace row hands out a model of its channels or chats,
 * whose rows hand out the option models of their menus. Data enters at the top through setRows(),
 * which fills the child models by row key, passes the rows to the base and then drops the children
 * whose keys have gone. A child with children of its own does the same one level down, so one call
 * refreshes the whole tree.
 */
#include "app/connectors/ChannelGroupListModels.h"

namespace vantor::app {

// ---- Menu choices.

QVariant ChannelOptionListModel::data(const QModelIndex &index, int role) const
{
    const ChannelOptionRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ValueRole:
        return row->value;
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case ChoosableRole:
        return row->choosable;
    case CurrentRole:
        return row->current;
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

// ---- Slack.

SlackChannelListModel::SlackChannelListModel(QObject *parent)
    : KeyedRowsModel(parent)
    , m_options(this)
{
}

QVariant SlackChannelListModel::data(const QModelIndex &index, int role) const
{
    const SlackChannelRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ChannelIdRole:
        return row->channelId;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case IsMemberRole:
        return row->isMember;
    case HasAgentRole:
        return row->hasAgent;
    case AgentLabelRole:
        return row->agentLabel;
    case OptionsRole:
        // The pointer is wrapped with its own type so that QML sees a model object. The lookup
        // uses channelId directly and so relies on keyOf() returning the same field; a key without
        // a child model gives null.
        return QVariant::fromValue(m_options.at(row->channelId));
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

// With C1 and C2 shown and C2 and C3 coming in, C2's option model is refilled and stays the same
// object, C3 gets a new one, and C1's is released at the end. An empty list releases them all.
void SlackChannelListModel::setRows(QList<SlackChannelRow> rows)
{
    QSet<QString> keys;
    for (const SlackChannelRow &row : std::as_const(rows)) {
        // Two rows with the same key would share one option model, and the later row's options
        // would be the ones it was last filled with.
        m_options.fill(keyOf(row), row.options);
        keys.insert(keyOf(row));
    }
    // The children are filled by now, so a delegate made during this call finds its option model.
    // The rows are moved only after the loop has read them, and the base is named because a plain
    // setRows() would call this method again.
    KeyedRowsModel::setRows(std::move(rows));
    // Runs last, since the old rows, and the delegates bound to their children, are in place until
    // the base has the new list.
    m_options.keepOnly(keys);
}

SlackWorkspaceListModel::SlackWorkspaceListModel(QObject *parent)
    : KeyedRowsModel(parent)
    , m_channels(this)
{
}

QVariant SlackWorkspaceListModel::data(const QModelIndex &index, int role) const
{
    const SlackWorkspaceRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case WorkspaceIdRole:
        return row->workspaceId;
    case Qt::DisplayRole:
    case TeamNameRole:
        return row->teamName;
    case LoadedRole:
        return row->loaded;
    case ChannelsRole:
        return QVariant::fromValue(m_channels.at(row->workspaceId));
    case ChannelCountRole:
        // Counted from the row itself, the same list that filled the child model; the cast gives
        // QML a plain int instead of Qt's wider size type.
        return int(row->channels.size());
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
    QSet<QString> keys;
    for (const SlackWorkspaceRow &row : std::as_const(rows)) {
        // Calls SlackChannelListModel::setRows() on the child, so the agent options of each
        // channel are refreshed before this workspace's row changes.
        m_channels.fill(keyOf(row), row.channels);
        keys.insert(keyOf(row));
    }
    KeyedRowsModel::setRows(std::move(rows));
    m_channels.keepOnly(keys);
}

// ---- Lark/Feishu.

FeishuChatListModel::FeishuChatListModel(QObject *parent)
    : KeyedRowsModel(parent)
    , m_replyOptions(this)
    , m_agentOptions(this)
{
}

QVariant FeishuChatListModel::data(const QModelIndex &index, int role) const
{
    const FeishuChatRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ChatIdRole:
        return row->chatId;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case HasAgentRole:
        return row->hasAgent;
    case ReplyMenuWidthRole:
        return row->replyMenuWidth;
    case ReplyLabelRole:
        return row->replyLabel;
    case ReplyOptionsRole:
        // Both menus are looked up by the same chat id but in separate collections, so the reply
        // modes and the agents of a chat never mix.
        return QVariant::fromValue(m_replyOptions.at(row->chatId));
    case AgentLabelRole:
        return row->agentLabel;
    case AgentOptionsRole:
        return QVariant::fromValue(m_agentOptions.at(row->chatId));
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
    QSet<QString> keys;
    for (const FeishuChatRow &row : std::as_const(rows)) {
        // Both collections are filled for every chat, even one without an agent, whose lists may
        // be empty; neither lookup in data() then returns null for a listed chat.
        m_replyOptions.fill(keyOf(row), row.replyOptions);
        m_agentOptions.fill(keyOf(row), row.agentOptions);
        keys.insert(keyOf(row));
    }
    KeyedRowsModel::setRows(std::move(rows));
    // Each collection must be pruned on its own, or the menus of departed chats would stay until
    // this model is destroyed.
    m_replyOptions.keepOnly(keys);
    m_agentOptions.keepOnly(keys);
}

FeishuWorkspaceListModel::FeishuWorkspaceListModel(QObject *parent)
    : KeyedRowsModel(parent)
    , m_chats(this)
{
}

QVariant FeishuWorkspaceListModel::data(const QModelIndex &index, int role) const
{
    const FeishuWorkspaceRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case WorkspaceIdRole:
        return row->workspaceId;
    case Qt::DisplayRole:
    case AppNameRole:
        return row->appName;
    case LoadedRole:
        return row->loaded;
    case ChatsRole:
        return QVariant::fromValue(m_chats.at(row->workspaceId));
    case ChatCountRole:
        return int(row->chats.size());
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
    QSet<QString> keys;
    for (const FeishuWorkspaceRow &row : std::as_const(rows)) {
        // Reaches FeishuChatListModel::setRows(), which in turn fills both menus of each chat.
        m_chats.fill(keyOf(row), row.chats);
        keys.insert(keyOf(row));
    }
    KeyedRowsModel::setRows(std::move(rows));
    m_chats.keepOnly(keys);
}

} // namespace vantor::app
